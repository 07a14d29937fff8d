/*
 * Wraps one non-blocking IPv4 UDP socket. Opening binds it and replaces any socket already held;
 * sending and receiving turn errno values into the class's result codes, and waitReadable supplies
 * the waiting that those calls do not do. Addresses and ports are in host byte order at the
 * interface and are swapped here.
 */
#include "FwUdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

bool FwUdpSocket::open(u32 address, u16 port) {
    close();
    const int s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s < 0)
        return false;
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    local.sin_port = htons(port);
    socklen_t size = sizeof(local);
    // With port 0 the system picks one, and getsockname reads the actual port back into `local`.
    // The handle is stored only after all three steps succeed, so a failed open leaves the object
    // closed.
    if (fcntl(s, F_SETFL, fcntl(s, F_GETFL, 0) | O_NONBLOCK) != 0 ||
        bind(s, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        ::close(s);
        return false;
    }
    mHandle = s;
    mAddress = ntohl(local.sin_addr.s_addr);
    mPort = ntohs(local.sin_port);
    return true;
}

// May be called repeatedly, since the handle is reset after closing.
void FwUdpSocket::close() {
    if (mHandle != kNone)
        ::close(int(mHandle));
    mHandle = kNone;
    mAddress = 0;
    mPort = 0;
}

bool FwUdpSocket::setBroadcast(bool on) {
    const int value = on ? 1 : 0;
    return isOpen() && setsockopt(int(mHandle), SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) == 0;
}

s32 FwUdpSocket::sendTo(const void* data, u32 size, u32 address, u16 port) {
    if (!isOpen())
        return ResultFailed;
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(port);
    const ssize_t sent =
        sendto(int(mHandle), data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    if (sent >= 0)
        return s32(sent);
    // A full queue may clear by itself, so it is kept apart from a destination that cannot be
    // reached.
    switch (errno) {
    case EAGAIN:
    case ENOBUFS:
        return ResultWouldBlock;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EADDRNOTAVAIL:
    case EACCES:
        return ResultUnreachable;
    default:
        return ResultFailed;
    }
}

s32 FwUdpSocket::receiveFrom(void* buffer, u32 size, u32& address, u16& port) {
    if (!isOpen())
        return ResultFailed;
    sockaddr_in from = {};
    socklen_t fromSize = sizeof(from);
    const ssize_t received =
        recvfrom(int(mHandle), buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (received < 0)
        return errno == EAGAIN || errno == ECONNREFUSED ? ResultWouldBlock : ResultFailed;
    address = ntohl(from.sin_addr.s_addr);
    port = ntohs(from.sin_port);
    // An empty datagram gives 0, which is not a failure.
    return s32(received);
}

bool FwUdpSocket::waitReadable(u32 milliseconds) {
    if (!isOpen())
        return false;
    pollfd entry = {int(mHandle), POLLIN, 0};
    // Both a timeout (0) and an error (-1) come out as false.
    return poll(&entry, 1, int(milliseconds)) > 0;
}
