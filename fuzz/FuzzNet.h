#pragma once
// A machine of the network layer whose LIVE layer has no socket of the system: datagrams are handed to it
// as its real socket would hand them over, and what it sends goes nowhere. Beside it, a LIVE layer of its
// own, listening for probes and probing two hosts, takes the QoS datagrams.
#include "vdNetModule.h"

#include <vector>

class FuzzNetMachine {
public:
    /// The states a first byte chooses, in order.
    enum Kind : u8 {
        Listening,
        Hosting,
        Joining,
        StarClient,
        MeshMember,
        Probing,
        Searching,
        Querying,
        StartingHost,
        StartingClient,
        JoinedClient,
        VoiceMember,
        KindCount
    };
    /// The nonce of the search and the query the machine runs.
    static constexpr u8 kNonce[8] = {0x4E, 1, 2, 3, 4, 5, 6, 7};

    static FuzzNetMachine& instance();

    /// Resets the layer and brings it into the state `choice` names (modulo the kinds).
    void prepare(u8 choice);
    /// Takes one real datagram: the LIVE layer's header check and sockets, then the network layer's receive
    /// tick without the socket read and the state's step. `source` chooses the peer whose address it comes
    /// from (modulo four: three peers, or the address the LIVE layer gave it).
    void receive(const u8* datagram, u32 size, u8 source);

    /// Inputs of the fuzz target made with the protocol's builders: every state with the messages it takes.
    struct Seed {
        const char* mpName;
        std::vector<u8> mBytes;
    };
    static std::vector<Seed> seeds();

private:
    FuzzNetMachine();

    /// Brings the layer into a star session as member `index` of three (the host 0 and members 1 and 2).
    void formStar(u32 index);

    vdNet::Module mModule;
    FwLiveNet mProber;
    u8 mQueryBuffer[64] = {};
    Kind mKind = Listening;
};

/// A machine-order message of the network layer: its header and payload.
std::vector<u8> fuzzNetMessage(u8 type, u8 sender, const std::vector<u8>& payload);
