#pragma once
// A live session of three machines of the network layer on loopback, each with its own module, UDP port
// and manual clock, that a sequence of datagrams is fed to: through the LIVE layer's real entry point,
// under the machine id of a stranger or of a member, between ticks in which the members play and talk.
#include "vdNetModule.h"

#include <memory>
#include <vector>

class FuzzNetSession {
public:
    static constexpr u32 kMachineNum = 3;
    static constexpr u32 kRecordMax = 64;  // records of one input
    /// What a record does, by its first byte's low two bits.
    enum Op : u8 {
        OpDatagram,  // a network-layer datagram to the socket of port 1000 (the rest of the byte: the source)
        OpRaw,       // a datagram of the LIVE layer, header included
        OpTicks,     // ticks of the session (the rest of the byte: how many, less one)
        OpSend,      // a member's game message (the rest of the byte: the member and reliability)
    };

    static FuzzNetSession& instance();

    /// Runs one input: the first byte chooses the mode (star or mesh) and the machine the datagrams go
    /// to; then records of an op byte, a 16-bit length (big-endian) and that many bytes. Aborts when the
    /// layer's own bounds no longer hold.
    void run(const u8* data, u32 size);

    /// Inputs of the fuzz target made with the protocol's builders.
    struct Seed {
        const char* mpName;
        std::vector<u8> mBytes;
    };
    static std::vector<Seed> seeds();

private:
    struct Machine;

    FuzzNetSession();
    ~FuzzNetSession();
    /// Machine 0 hosts in `mode`, machines 1 and 2 join; false when one did not get in.
    bool form(u8 mode);
    void tick();
    /// A datagram to `target` as its real socket would deliver it, from the endpoint and machine id that
    /// `source` names (0-2 the members, any other a stranger).
    void inject(u32 target, u8 protocol, const u8* payload, u32 size, u8 source);
    void check() const;

    std::vector<std::unique_ptr<Machine>> mMachines;
};
