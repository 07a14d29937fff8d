/*
 * Wraps one non-blocking IPv4 UDP socket of Winsock. Opening starts the library, binds the socket
 * and records its handle with the address and port it really got; sending, receiving and waiting
 * then work on that handle. Callers give and get addresses and ports in host byte order, and
 * Winsock errors come back as the class's own result codes.
 */
#include "FwUdpSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

namespace {

// The socket library is started once for the process, with the first socket.
bool startSockets() {
    // The static is initialised on the first call, even with several threads racing, and keeps its
    // answer: a failed start is not tried again.
    static const bool sStarted = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return sStarted;
}

SOCKET socketOf(intptr_t handle) { return SOCKET(handle); }

}  // namespace

bool FwUdpSocket::open(u32 address, u16 port) {
    // Dropping the old socket first means that a failed open leaves the object closed, not on its
    // former port.
    close();
    if (!startSockets())
        return false;
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return false;
    BOOL exclusive = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof(exclusive));
    // A datagram refused by its destination must not fail the next receive.
    DWORD off = FALSE;
    DWORD bytes = 0;
    WSAIoctl(s, _WSAIOW(IOC_VENDOR, 12), &off, sizeof(off), nullptr, 0, &bytes, nullptr, nullptr);
    u_long nonBlocking = 1;
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    local.sin_port = htons(port);
    int size = sizeof(local);
    // getsockname() overwrites the requested address with the bound one, so asking for port 0
    // still records the port the system picked.
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0 ||
        bind(s, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        closesocket(s);
        return false;
    }
    mHandle = intptr_t(s);
    mAddress = ntohl(local.sin_addr.s_addr);
    mPort = ntohs(local.sin_port);
    return true;
}

void FwUdpSocket::close() {
    if (mHandle != kNone)
        closesocket(socketOf(mHandle));
    mHandle = kNone;
    mAddress = 0;
    mPort = 0;
}

bool FwUdpSocket::setBroadcast(bool on) {
    const BOOL value = on ? TRUE : FALSE;
    return isOpen() && setsockopt(socketOf(mHandle), SOL_SOCKET, SO_BROADCAST,
                                  reinterpret_cast<const char*>(&value), sizeof(value)) == 0;
}

s32 FwUdpSocket::sendTo(const void* data, u32 size, u32 address, u16 port) {
    if (!isOpen())
        return ResultFailed;
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(port);
    const int sent = sendto(socketOf(mHandle), static_cast<const char*>(data), int(size), 0,
                            reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    if (sent >= 0)
        return sent;
    switch (WSAGetLastError()) {
    // The send queue is full for now; the same datagram may be sent again later.
    case WSAEWOULDBLOCK:
    case WSAENOBUFS:
        return ResultWouldBlock;
    case WSAEHOSTUNREACH:
    case WSAENETUNREACH:
    case WSAEADDRNOTAVAIL:
        return ResultUnreachable;
    default:
        return ResultFailed;
    }
}

s32 FwUdpSocket::receiveFrom(void* buffer, u32 size, u32& address, u16& port) {
    if (!isOpen())
        return ResultFailed;
    sockaddr_in from = {};
    int fromSize = sizeof(from);
    const int received = recvfrom(socketOf(mHandle), static_cast<char*>(buffer), int(size), 0,
                                  reinterpret_cast<sockaddr*>(&from), &fromSize);
    s32 result = received;
    if (received < 0) {
        switch (WSAGetLastError()) {
        case WSAEMSGSIZE:
            // The datagram was larger than the buffer: its first `size` bytes are there and the
            // rest is lost, so it counts as a full read.
            result = s32(size);
            break;
        case WSAEWOULDBLOCK:
        // A reported refusal carries no data, so it reads as an empty queue, with `address` and
        // `port` left alone.
        case WSAECONNRESET:
            return ResultWouldBlock;
        default:
            return ResultFailed;
        }
    }
    address = ntohl(from.sin_addr.s_addr);
    port = ntohs(from.sin_port);
    return result;
}

bool FwUdpSocket::waitReadable(u32 milliseconds) {
    if (!isOpen())
        return false;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socketOf(mHandle), &set);
    // Split into seconds and microseconds: 1500 ms gives 1 and 500,000.
    timeval limit = {long(milliseconds / 1000), long(milliseconds % 1000 * 1000)};
    // Winsock ignores the first argument. A timeout (0) and an error (-1) both answer false.
    return select(0, &set, nullptr, nullptr, &limit) > 0;
}
