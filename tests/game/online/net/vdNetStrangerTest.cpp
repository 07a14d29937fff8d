/*
 * Drives several network modules in one process under a hand-advanced clock, while an extra socket
 * sends them forged, malformed or excessive datagrams. The session tests mix that traffic with
 * small messages from the members and compare exact totals afterwards, so a lost message and a
 * wrongly accepted one both show as a wrong count. Where the order of datagrams in a socket or the
 * work of a single tick matters, a test advances one machine's clock and pumps it alone instead of
 * ticking the whole net. The join tests write requests byte by byte, since the address inside a
 * request has to agree with the endpoint it is sent from.
 */
#include "NetMachines.h"

#include <cstring>
#include <functional>
#include <string>

using namespace nettest;

// A stranger on the loopback network attacks real sessions through the machines' own sockets: what it
// sends is refused, and the members' own messages all arrive.

namespace {

constexpr u8 kFree = 3;  // a slot nobody holds

/// A star (0) or mesh (1) session of machines 0-2, open to joins or playing, and a fourth machine that may
/// join the open one later.
struct Session {
    // Four slots and two joiners beside the host leave slot 3, kFree, unheld. Passing false for
    // isPlaying keeps the state that forming the session left, which a later join needs.
    explicit Session(u8 mode, bool isPlaying = true) : net(4) {
        EXPECT_TRUE(net.formSession(4, 2, mode));
        for (u32 i = 0; i < 3; ++i) {
            if (isPlaying)
                vdNet::setState(net[i].module(), vdNet::StatePlaying);
            // Recorded before the settling run, so a state that changes during that run also fails
            // isIntact.
            mState[i] = net[i].module().mState;
        }
        net.run(0.2f);
        // Emptied after settling, so that receivedFrom counts only what a test sends itself.
        for (u32 i = 0; i < 3; ++i)
            net[i].mReceived.clear();
    }
    /// Member `from` sends `count` numbered game messages, reliably or not, one a tick.
    void sendGame(u32 from, u32 count, bool reliable, const std::function<void()>& eachTick = {}) {
        for (u32 n = 0; n < count; ++n) {
            // Byte 0 is the sender, which receivedFrom matches. The number follows low byte first:
            // message 300 would be 44, 1.
            const u8 payload[4] = {u8(from), u8(n), u8(n >> 8), u8(reliable)};
            net[from].with([&] {
                return reliable ? vdNet::sendReliable(payload, sizeof(payload))
                                : vdNet::sendUnreliable(payload, sizeof(payload));
            });
            // Runs after the member's message was handed over and before the tick, so hostile
            // datagrams and that message compete within the same tick.
            if (eachTick)
                eachTick();
            net.tick();
        }
    }
    /// Game messages machine `to` received from member `from`.
    u32 receivedFrom(u32 to, u32 from) {
        u32 count = 0;
        // Matches on the exact size and the first payload byte. The stranger's forged game data
        // {1, 0, 0, 0} fits both, so accepting one, or delivering a message twice, pushes member
        // 1's total above the expected count.
        for (const auto& m : net[to].mReceived)
            count += m.size() == vdNet::kHeaderSize + 4 && m[vdNet::kHeaderSize] == from;
        return count;
    }
    /// Machine `i` is still in its session of three.
    bool isIntact(u32 i) {
        const vdNet::Module& m = net[i].module();
        return m.mState == mState[i] && m.mMemberCount == 3 && m.mUsedSlots == 3;
    }

    NetMachines net;
    s32 mState[3] = {};
    Stranger stranger;
};

// Takes an ordinary message, adds the reliable flag to its kind and overwrites four header bytes
// at offset 4 with the sequence. Even a message without payload must therefore be at least eight
// bytes long.
std::vector<u8> reliable(u8 kind, u8 sender, u32 sequence, const std::vector<u8>& payload = {}) {
    std::vector<u8> m = message(kind | vdNet::kTypeReliable, sender, payload);
    vdNet::writeAt<u32>(m.data() + 4, sequence);
    return m;
}

// Describes a member with four slots in use. A machine that took this over would fail isIntact,
// which expects three.
std::vector<u8> memberInfo(u8 index) {
    vdNet::MemberInfo info;
    info.mIndex = index;
    info.mUsedSlots = 4;
    info.mUserId = info.mSecondUserId = 0x5555;
    std::vector<u8> payload(vdNet::kMemberInfoSize);
    info.write(payload.data());
    return payload;
}

/// Acknowledgements among what came back.
u32 acksIn(const std::vector<std::vector<u8>>& datagrams) {
    u32 acks = 0;
    // Byte 20 is the kind of the first message: an 18-byte prefix, then offset 2 in the message
    // header. The size test comes first because a shorter datagram has no such byte.
    for (const auto& d : datagrams)
        acks += d.size() > 18 + 2 && (d[18 + 2] & vdNet::kTypeKind) == vdNet::KindAck;
    return acks;
}

}  // namespace

// Each attack runs in a fresh star and a fresh mesh session, so a slot or sequence disturbed by
// one case cannot influence the next. After the attack the members exchange messages, and a fourth
// machine then joins to show that the free slot is still free.
TEST(vdNetStranger, messagesInTheNameOfASlotAreTakenOnlyFromThatSlotsAddress) {
    struct Attack {
        const char* name;
        // Built anew for each round, because a reliable message needs the next sequence number to
        // look like a continuing channel. The unreliable attacks ignore the argument.
        std::function<std::vector<u8>(u32 sequence)> datagram;
    };
    const Attack attacks[] = {
        {"a member announcing its own leave",
         [](u32 n) {
             return datagram({reliable(vdNet::KindPeerLeft, 1, n, {1, 0})});
         }},
        {"a free slot naming each member gone",
         [](u32) {
             // The first payload byte names the member said to be gone, so this one datagram tries
             // to remove 0, 1 and 2 together.
             return datagram({message(vdNet::KindPeerLeft, kFree, {0, 0}),
                              message(vdNet::KindPeerLeft, kFree, {1, 0}),
                              message(vdNet::KindPeerLeft, kFree, {2, 0})});
         }},
        {"the host naming a member gone",
         [](u32) {
             return datagram({message(vdNet::KindPeerLeft, 0, {2, 0})});
         }},
        {"the host closing", [](u32) { return datagram({message(vdNet::KindHostCloses, 0, {})}); }},
        {"a free slot describing itself",
         [](u32 n) { return datagram({reliable(vdNet::KindMemberInfo, kFree, n, memberInfo(kFree))}); }},
        {"the host describing a free slot",
         [](u32 n) { return datagram({reliable(vdNet::KindMemberInfo, 0, n, memberInfo(kFree))}); }},
        {"reliable keep-alives of a free slot",
         [](u32 n) {
             // Sends the kind both ways: the reliable one would advance the slot's receive
             // sequence and draw an acknowledgement, and both are checked below.
             return datagram(
                 {reliable(vdNet::KindKeepAlive, kFree, n), message(vdNet::KindKeepAlive, kFree, {})});
         }},
        {"game data of a member",
         [](u32) {
             return datagram({message(vdNet::KindGameData, 1, {1, 0, 0, 0})});
         }},
        {"game data of a free slot",
         [](u32 n) {
             return datagram({reliable(vdNet::KindGameData, kFree, n, {1, 0, 0, 0})});
         }},
    };
    for (const u8 mode : {0, 1}) {
        for (const Attack& attack : attacks) {
            SCOPED_TRACE(std::string(mode ? "mesh: " : "star: ") + attack.name);
            Session s(mode, false);
            // Three times, the sequence moving on: a free slot's channel would advance each time.
            for (u32 round = 0; round < 3; ++round) {
                const std::vector<u8> bytes = attack.datagram(round);
                // Every member gets the same bytes, including the one whose slot is named, so
                // machine 1 also sees a message that claims to come from itself.
                for (u32 i = 0; i < 3; ++i)
                    s.stranger.send(s.net[i], bytes);
                s.net.tick();
            }
            s.sendGame(1, 20, true);
            s.sendGame(2, 20, false);
            // Leaves time for the last messages and any resends to arrive before the totals are
            // compared.
            s.net.run(0.5f);
            for (u32 i = 0; i < 3; ++i) {
                EXPECT_TRUE(s.isIntact(i)) << "machine " << i;
                // A channel that had accepted the reliable sequences 0, 1 and 2 would no longer
                // stand at zero.
                EXPECT_EQ(s.net[i].module().mPeer[kFree].mReceiveSequence, 0u) << "machine " << i;
            }
            EXPECT_EQ(acksIn(s.stranger.received()), 0u);
            for (u32 to = 0; to < 3; ++to) {
                // A sender does not receive its own messages, hence zero on its own machine and
                // all 20 on the two others.
                EXPECT_EQ(s.receivedFrom(to, 1), to == 1 ? 0u : 20u) << "machine " << to;
                EXPECT_EQ(s.receivedFrom(to, 2), to == 2 ? 0u : 20u) << "machine " << to;
            }
            // The slot the stranger named is there for the next joiner.
            ASSERT_EQ(s.net.startJoin(3), 0);
            s32 joined = 0;
            // The poll answers 0 while the join is still under way, so the first other value ends
            // the wait and is kept for the check.
            EXPECT_TRUE(s.net.runUntil([&] { return (joined = s.net.pollJoin(3)) != 0; }, 3.0f));
            EXPECT_EQ(joined, 1);
            EXPECT_EQ(s.net[3].module().mMyIndex, kFree);
        }
    }
}

TEST(vdNetStranger, aDatagramWhoseLengthsDoNotFitItIsDroppedAloneAndWhatArrivedBeforeItStays) {
    for (const u8 mode : {0, 1}) {
        SCOPED_TRACE(mode ? "mesh" : "star");
        Session s(mode);
        for (u32 n = 0; n < 10; ++n) {
            // Same layout as in sendGame, with 1 as the sender, so receivedFrom counts these
            // messages too.
            const u8 payload[4] = {1, u8(n), 0, 1};
            s.net[1].with([&] { return vdNet::sendReliable(payload, sizeof(payload)); });
            // Machine 1's datagram waits in machine 0's socket; the stranger's comes after it.
            s.net[1].mNow += kTickMs;
            s.net[1].pump();
            std::vector<u8> bad = datagram({message(vdNet::KindGameData, 1, {1, 2, 3, 4, 5, 6, 7, 8})});
            // The payload holds eight bytes, so a length of nine claims one more than was sent.
            bad[1] = 9;  // one byte past the datagram
            s.stranger.send(s.net[0], bad);
            s.net.run(0.3f);
        }
        EXPECT_EQ(s.receivedFrom(0, 1), 10u);
        EXPECT_EQ(s.net[0].module().mReceiveCount, 0u);
    }
}

TEST(vdNetStranger, underAFloodOf375KilobytesASecondEveryMembersMessageArrives) {
    struct Flood {
        const char* name;
        std::vector<u8> datagram;
        u32 perTick;
    };
    std::vector<std::vector<u8>> keepAlives;
    for (u32 i = 0; i < 41; ++i)
        keepAlives.push_back(message(vdNet::KindKeepAlive, kFree, {}));
    const Flood floods[] = {
        {"keep-alives of a free slot", datagram(keepAlives), 8},
        {"empty datagrams", {}, 180},
    };
    // Each tick's flood is more than the stranger's whole burst, so the shares are spent from the first tick
    // on and every later one repeats it: the ticks of 30 messages a member are over a second of clock, a
    // whole refill of every share.
    const u32 messages = 30;
    for (const u8 mode : {0, 1}) {
        for (const Flood& flood : floods) {
            SCOPED_TRACE(std::string(mode ? "mesh: " : "star: ") + flood.name);
            Session s(mode);
            u32 bytes = 0;
            // Passed to sendGame as the work of each tick. Each of the three machines gets the
            // whole flood, and bytes adds up all of it; the 28 are the IPv4 header of 20 bytes and
            // the UDP header of 8, so an empty datagram has a cost as well.
            const auto blast = [&] {
                for (u32 k = 0; k < flood.perTick; ++k) {
                    for (u32 i = 0; i < 3; ++i)
                        bytes += s.stranger.send(s.net[i], flood.datagram) + 28;
                }
            };
            s.sendGame(1, messages, true, blast);
            s.sendGame(2, messages, false, blast);
            // The flood has stopped here; this second lets outstanding reliable messages be resent
            // before counting, and adds nothing to bytes.
            s.net.run(1.0f);
            // Per machine: what the stranger put on the network toward it, per second of clock.
            EXPECT_GE(f32(bytes) / 3.0f / (2.0f * messages * kTickMs * 0.001f), 375.0f * 1024.0f * 0.98f);
            for (u32 i = 0; i < 3; ++i) {
                EXPECT_TRUE(s.isIntact(i)) << "machine " << i;
                // Proves that the limit was really reached; with a weaker flood the message totals
                // below would hold without testing it.
                EXPECT_GT(s.net[i].live().getFloodCount(), 0u) << "machine " << i;
            }
            for (u32 to = 0; to < 3; ++to) {
                EXPECT_EQ(s.receivedFrom(to, 1), to == 1 ? 0u : messages) << "machine " << to;
                EXPECT_EQ(s.receivedFrom(to, 2), to == 2 ? 0u : messages) << "machine " << to;
            }
        }
    }
}

TEST(vdNetStranger, aMachineNamedGoneSendsItsNoticeAtOnceWithoutWaitingForItsQueues) {
    Session s(1);
    // Machine 1 has fifteen datagrams' worth queued for each peer.
    const std::vector<u8> payload(999, 0x77);
    for (u32 n = 0; n < 15; ++n)
        s.net[1].with([&] { return vdNet::sendUnreliable(payload.data(), u32(payload.size())); });
    // Machine 2 names it gone.
    const u8 notice[vdNet::kPeerLeftSize] = {1, 0};
    // Queued for peer 1 alone, so machine 0 gets no word from machine 2 here and has to hear of
    // the departure from machine 1 itself.
    s.net[2].with([&] { vdNet::queueReliableTo(s.net[2].module(), 1, vdNet::KindPeerLeft, notice, 2); });
    s.net[2].mNow += kTickMs;
    s.net[2].pump();
    // Cleared just before the one pump that reads the notice, so the counts below cover that pump
    // only.
    s.net[1].mSent.clear();
    s.net[1].mNow += kTickMs;
    s.net[1].pump();
    EXPECT_EQ(s.net[1].module().mState, vdNet::StateClosed);
    EXPECT_EQ(s.net[1].module().mError, vdNet::ErrorAnnouncedGone);
    u32 notices = 0;
    for (const Sent& sent : s.net[1].mSent)
        notices += sent.kind() == vdNet::KindPeerLeft;
    EXPECT_EQ(notices, 2u) << "one to each peer";
    // Two peers with a notice, one queued datagram and one acknowledgement each make six, far
    // below the thirty that emptying both queues would take.
    EXPECT_LE(s.net[1].mSent.size(), 6u) << "a queued datagram and an acknowledgement at most beside them";
    s.net.tick();
    for (u32 i : {0u, 2u})
        EXPECT_EQ(s.net[i].module().mPeer[1].mState, -1) << "machine " << i << " heard it at once";
}

TEST(vdNetStranger, acceptedJoinersThatNeverAnswerLeaveTheRealJoinerItsSlot) {
    NetMachines net(2);
    Stranger stranger;
    ASSERT_TRUE(net.formSession(4, 0));
    const FwLiveSessionInfo info = net[0].sessionInfo();
    // Three requests of machines that never answer, each from its own machine id and naming itself.
    for (u64 k = 1; k <= 3; ++k) {
        vdNet::JoinRequest request;
        const u16 port = stranger.port();
        // The first six address bytes are the IPv4 address and the port, high byte first: port
        // 0x1234 becomes 0x12, 0x34. The eight bytes after them hold the machine id, also high
        // byte first, and must match the id the datagram is sent with.
        const u8 address[6] = {127, 0, 0, 1, u8(port >> 8), u8(port)};
        std::memcpy(request.mAddress.mBytes, address, 6);
        for (u32 i = 0; i < 8; ++i)
            request.mAddress.mBytes[6 + i] = u8((Stranger::kMachineId + k) >> (56 - 8 * i));
        request.mUserId = request.mSecondUserId = 0x9000 + k;
        request.mKeyId = info.mSessionId;
        // The buffer has the size of an accept, so the answer need not be larger than the request,
        // which is the rule the last test checks.
        std::vector<u8> payload(vdNet::kJoinAcceptSize);
        request.write(payload.data());
        stranger.send(net[0], datagram({message(vdNet::KindJoinRequest, vdNet::kNoIndex, payload)}),
                      Stranger::kMachineId + k);
        net.tick();
    }
    u32 accepts = 0;
    for (const auto& d : stranger.received())
        accepts += d.size() > 20 && (d[20] & vdNet::kTypeKind) == vdNet::KindJoinAccept;
    EXPECT_EQ(accepts, 3u) << "every free slot was given";
    // A request naming another machine's address: that machine is sent nothing, and no slot is held.
    Stranger victim;
    // Sent from the stranger's socket but naming the victim's port. Neither of them may get an
    // answer, or the host could be made to send to a third machine.
    vdNet::JoinRequest claim;
    const u16 victimPort = victim.port();
    const u8 elsewhere[6] = {127, 0, 0, 1, u8(victimPort >> 8), u8(victimPort)};
    std::memcpy(claim.mAddress.mBytes, elsewhere, 6);
    claim.mAddress.mBytes[6] = 0x77;
    claim.mUserId = claim.mSecondUserId = 0x9100;
    claim.mKeyId = info.mSessionId;
    std::vector<u8> claimed(vdNet::kJoinAcceptSize);
    claim.write(claimed.data());
    stranger.send(net[0], datagram({message(vdNet::KindJoinRequest, vdNet::kNoIndex, claimed)}),
                  Stranger::kMachineId + 4);
    net.tick();
    EXPECT_TRUE(victim.received().empty());
    EXPECT_TRUE(stranger.received().empty());
    // Slots 1 to 3 still belong to users 0x9001 to 0x9003, so the claim of user 0x9100 displaced
    // nobody.
    for (u32 i = 1; i < 4; ++i)
        EXPECT_EQ(net[0].module().mLivePeer[i].mSecondUserId, 0x9000u + i) << "slot " << i;
    ASSERT_EQ(net.startJoin(1), 0);
    s32 joined = 0;
    ASSERT_TRUE(net.runUntil([&] { return (joined = net.pollJoin(1)) != 0; }, 3.0f));
    EXPECT_EQ(joined, 1);
    // Two are the host and the real joiner; the accepted machines that stayed silent are not
    // counted as members.
    EXPECT_TRUE(net.runUntil([&] { return net[0].module().mMemberCount == 2; }, 1.0f))
        << "and the host counts it";
}

TEST(vdNetStranger, aTickReadsABoundedNumberOfDatagramsAndTheRestWaitForTheNext) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    net[1].mReceived.clear();
    // Three hundred small datagrams from the host's own endpoint, within its share.
    const FwLiveAddress host = net[0].module().mLivePeer[0].mAddress;
    // The 18-byte prefix is written by hand: ten fixed bytes, the host's machine id at offset 10,
    // and the game message from offset 18 on.
    u8 real[18 + vdNet::kHeaderSize + 4] = {'H', 'V', 'L', 'N', 1, 17, 0x03, 0xE8, 0x03, 0xE8};
    std::memcpy(real + 10, host.mBytes + 6, 8);
    const std::vector<u8> game = datagram({message(vdNet::KindGameData, 0, {1, 2, 3, 4})});
    std::memcpy(real + 18, game.data(), game.size());
    // Handed straight to the live layer with the host's address and port as the source, so all 300
    // are waiting before the pump.
    for (u32 i = 0; i < 300; ++i)
        net[1].live().takeReal(real, sizeof(real), kLoopback, u16(host.mBytes[4] << 8 | host.mBytes[5]));
    net[1].mNow += kTickMs;
    net[1].pump();
    EXPECT_EQ(net[1].mReceived.size(), vdNet::kReadsPerTick);
    net[1].mNow += kTickMs;
    net[1].pump();
    // Two pumps have to be enough for all 300, so this holds only while kReadsPerTick is between
    // 150 and 300.
    EXPECT_EQ(net[1].mReceived.size(), 300u);
}

TEST(vdNetStranger, noAnswerToAStrangerIsLargerThanItsRequest) {
    NetMachines net(1);
    Stranger stranger;
    // Large session data makes the answer to the session-data query the one most likely to outgrow
    // its request.
    std::vector<u8> data(900, 0x44);
    ASSERT_TRUE(net[0].with([&] {
        u8 id[8];
        return vdNet::createSession(id, 4, data.data(), u32(data.size())) == 0;
    }));
    net.tick();
    const FwLiveSessionInfo info = net[0].sessionInfo();
    vdNet::JoinRequest join;
    join.mKeyId = info.mSessionId;
    join.mUserId = join.mSecondUserId = 0x9100;
    const u16 port = stranger.port();
    const u8 address[6] = {127, 0, 0, 1, u8(port >> 8), u8(port)};
    std::memcpy(join.mAddress.mBytes, address, 6);
    for (u32 i = 0; i < 8; ++i)
        join.mAddress.mBytes[6 + i] = u8(Stranger::kMachineId >> (56 - 8 * i));
    std::vector<u8> joinPayload(vdNet::kJoinRequestSize);
    join.write(joinPayload.data());
    std::vector<u8> query(info.mSessionId.mBytes, info.mSessionId.mBytes + 8);
    query.resize(vdNet::kSessionDataQuerySize);
    std::vector<u8> search(vdNet::kSearchRequestSize);
    std::vector<u8> probe(info.mSessionId.mBytes, info.mSessionId.mBytes + 8);
    probe.resize(18);
    struct Request {
        const char* name;
        u8 protocol;
        std::vector<u8> payload;
    };
    const Request requests[] = {
        {"a session-data query", 17,
         datagram({message(vdNet::KindSessionDataQuery, vdNet::kNoIndex, query)})},
        {"a join request of its protocol's size", 17,
         datagram({message(vdNet::KindJoinRequest, vdNet::kNoIndex, joinPayload)})},
        {"a search", 17,
         datagram({message(vdNet::KindSearchRequest | vdNet::kTypeBroadcast, vdNet::kNoIndex, search)})},
        {"a probe", 1, probe},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        const u32 sent =
            stranger.sendRaw(net[0], r.protocol, r.protocol == 17 ? vdNet::kGamePort : 0, r.payload);
        net.tick();
        u32 answers = 0;
        for (const auto& d : stranger.received()) {
            ++answers;
            EXPECT_LE(d.size(), sent);
        }
        // With one answer at most, and that one no larger than the request, the total sent back
        // cannot exceed what was received. No answer at all also passes.
        EXPECT_LE(answers, 1u);
    }
}
