#pragma once
// A system UDP socket that never blocks: the LIVE layer carries every machine's traffic over one of them.
#include "ZeTypes.h"

class FwUdpSocket {
public:
    /// Results below 0 of the send and receive calls.
    enum Result : s32 {
        ResultWouldBlock = -1,   // nothing waiting, or no room to send now
        ResultUnreachable = -2,  // the system refused the destination
        ResultFailed = -3,
    };

    FwUdpSocket() = default;
    ~FwUdpSocket() { close(); }
    FwUdpSocket(const FwUdpSocket&) = delete;
    FwUdpSocket& operator=(const FwUdpSocket&) = delete;

    /// Binds a new socket to `address`:`port` (host order; 0 for any); false when the system refuses.
    bool open(u32 address, u16 port);
    void close();
    bool isOpen() const { return mHandle != kNone; }
    /// The bound address and port, host order.
    u32 getAddress() const { return mAddress; }
    u16 getPort() const { return mPort; }
    bool setBroadcast(bool on);
    /// Bytes sent, or a Result.
    s32 sendTo(const void* data, u32 size, u32 address, u16 port);
    /// One datagram into `buffer`: its size (a longer one is cut to `size`), or a Result; the source in
    /// host order.
    s32 receiveFrom(void* buffer, u32 size, u32& address, u16& port);
    /// True when a datagram waits or arrives within `milliseconds`.
    bool waitReadable(u32 milliseconds);

private:
    static constexpr intptr_t kNone = -1;

    intptr_t mHandle = kNone;
    u32 mAddress = 0;
    u16 mPort = 0;
};
