/*
 * Follows a session from both ends on simulated machines: creating it, joining it, being refused,
 * and answering searches and data queries. Most tests let machine 0 host and drive the others
 * through NetMachines, then compare the module's own fields with the fake platform's session and
 * with the datagrams and handler calls that were recorded. Failures are provoked by dropping one
 * kind of message or by changing the host after the session has formed. Timing matters throughout:
 * requests go out and limits expire in ticks, so a test runs the net before it looks at the
 * outcome.
 */
#include "NetMachines.h"

#include <cstring>
#include <optional>

using namespace nettest;

namespace {

// The new id is dropped here; tests that need it read the module's mSessionId.
s32 create(NetMachine& machine, u32 members, const void* data = nullptr, u32 size = 0) {
    return machine.with([&] {
        u8 id[8];
        return vdNet::createSession(id, members, data, size);
    });
}

/// Starts machine `i` joining and ticks until its join is decided; joinSession's last answer.
s32 join(NetMachines& net, u32 i, f32 seconds = 3.0f) {
    // A join that cannot even start is reported like one that failed.
    if (net.startJoin(i) != 0)
        return -1;
    // Stays 0 if the seconds pass without a decision, so a caller expecting 1 or -1 fails on a
    // join that hangs.
    s32 result = 0;
    net.runUntil([&] { return (result = net.pollJoin(i)) != 0; }, seconds);
    return result;
}

}  // namespace

// Compares the slot split in the module with the one in the platform's session, so the two cannot
// drift apart unnoticed.
TEST(vdNetSession, createSessionHostsAtMostSixteenWithTheModesSlots) {
    struct Case {
        const char* name;
        s32 serverMode;
        u32 privateWanted;
        u32 members;
        u8 maximum;
        u32 publicSlots;
        u32 privateSlots;
        // 1 if the host's own user sits in a private slot.
        u32 ownPrivate;
    };
    // System link cuts 20 members to 16 and ignores the private wish. In server mode 4 private
    // wanted of 3 members becomes 3 private and 0 public, which puts the host itself in a private
    // slot. With 2 wanted, 1 public slot is left and the host takes that.
    const Case cases[] = {
        {"system link", 0, 16, 20, 16, 16, 0, 0},
        {"server mode, more private wanted than members", 1, 4, 3, 3, 0, 3, 1},
        {"server mode, some private", 1, 2, 3, 3, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMachine machine(0x2000);
        machine.start();
        // Mode and private slots are set before creating, since createSession works out the split
        // from them.
        machine.with([&] {
            vdNet::setServerMode(c.serverMode);
            vdNet::setPrivateSlots(c.privateWanted);
        });
        ASSERT_EQ(create(machine, c.members), 0);
        const vdNet::Module& m = machine.module();
        EXPECT_EQ(m.mState, vdNet::StateHosting);
        EXPECT_EQ(m.mMaxMembers, c.maximum);
        EXPECT_EQ(m.mPublicSlots, c.publicSlots);
        EXPECT_EQ(m.mPrivateSlots, c.privateSlots);
        EXPECT_EQ(m.mOwnPrivate, c.ownPrivate);
        const FwLiveNet::Session* session = machine.live().getSession(m.mSessionHandle);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->mPublicSlots, c.publicSlots);
        ASSERT_EQ(session->mMembers.size(), 1u) << "the own user is in";
        EXPECT_EQ(session->mMembers[0].mIsPrivate, c.ownPrivate != 0);
        EXPECT_EQ(std::memcmp(m.mSessionId, session->mInfo.mSessionId.mBytes, 8), 0);
        EXPECT_EQ(machine.live().getAdvertisement().mIsAdvertised, c.serverMode != 0)
            << "server mode advertises on the locator";
        // The refusal comes while the first session is still hosted.
        EXPECT_EQ(create(machine, 2), -1) << "one session at a time";
    }
}

// The 8-byte id and the 16-byte key are published as three 64-bit properties, the key in two
// halves.
TEST(vdNetSession, aServerAdvertisesTheLiveSessionsIdAndKeyAsItsThreeKeyProperties) {
    NetMachine machine(0x2000);
    machine.start();
    machine.with([] { vdNet::setServerMode(1); });
    ASSERT_EQ(create(machine, 4), 0);
    const vdNet::Module& m = machine.module();
    const FwLiveSessionInfo& info = m.mSessionInfo;
    // If both keys were equal, the checks below could not tell which of them was advertised.
    ASSERT_NE(std::memcmp(info.mKey.mBytes, m.mRegisteredKey.mBytes, 16), 0)
        << "the server's own key is another";
    // An entry must match in both id and type. A missing one gives an empty optional, which is
    // reported apart from a wrong value.
    const auto valueOf = [&](u32 id) {
        for (u32 i = 0; i < m.mPropertyCount; ++i) {
            if (m.mProperties[i].mId == id && m.mProperties[i].mValue.mType == FwLiveData::Int64)
                return std::optional<s64>(m.mProperties[i].mValue.mInt64);
        }
        return std::optional<s64>();
    };
    const struct {
        u32 id;
        const u8* bytes;
    } cases[] = {
        {0x2000821B, info.mSessionId.mBytes},
        {0x2000821C, info.mKey.mBytes},
        {0x2000821D, info.mKey.mBytes + 8},
    };
    for (const auto& c : cases) {
        const std::optional<s64> value = valueOf(c.id);
        ASSERT_TRUE(value.has_value()) << std::hex << c.id;
        // Compares memory, not numbers: the bytes must lie in the property in the same order as in
        // the id or key.
        EXPECT_EQ(std::memcmp(&*value, c.bytes, 8), 0) << std::hex << c.id;
    }
}

// The first 16 bytes of mUserData are the prefix, so of 1200 bytes given 984 are kept, and 16 +
// 984 makes the size of 1000.
TEST(vdNetSession, theUserDataIsKeptAfterItsPrefixUpTo984Bytes) {
    NetMachine machine(0x2000);
    machine.start();
    std::vector<u8> data(1200);
    // Neighbouring bytes differ by 7 even where the value wraps, so the data moved by one byte
    // differs at every position and the replacement below is sure to show.
    for (u32 i = 0; i < data.size(); ++i)
        data[i] = u8(i * 7);
    ASSERT_EQ(create(machine, 4, data.data(), 1200), 0);
    const vdNet::Module& m = machine.module();
    EXPECT_EQ(m.mUserDataSize, 1000u);
    EXPECT_EQ(std::memcmp(m.mUserData + 16, data.data(), 984), 0);
    // Replacing it needs the same size.
    machine.with([&] {
        // The size to match is the one kept after the cut, 984, and not the 1200 first given.
        EXPECT_EQ(vdNet::setSessionData(0, 0, data.data() + 1, 983), -1);
        EXPECT_EQ(vdNet::setSessionData(0, 0, data.data() + 1, 984), 0);
    });
    EXPECT_EQ(std::memcmp(m.mUserData + 16, data.data() + 1, 984), 0);
}

// Every machine must hold the same picture, so the checks run on the host and on both joiners.
TEST(vdNetSession, joinersLearnTheSessionAndEachOther) {
    NetMachines net(3);
    // Three slots for a host and two joiners: the session is exactly full, which is why no open
    // slot is left at the end.
    ASSERT_TRUE(net.formSession(3, 2));
    for (u32 i = 0; i < 3; ++i) {
        const vdNet::Module& m = net[i].module();
        SCOPED_TRACE(i);
        EXPECT_EQ(m.mMyIndex, s32(i));
        EXPECT_EQ(m.mHostIndex, 0);
        EXPECT_EQ(m.mMemberCount, 3);
        EXPECT_EQ(m.mUsedSlots, 3);
        EXPECT_EQ(std::memcmp(m.mSessionId, net[0].module().mSessionId, 8), 0);
        // Includes the machine's own index, which counts as connected too.
        for (s32 peer = 0; peer < 3; ++peer) {
            EXPECT_TRUE(net[i].with([peer] { return vdNet::isPeerConnected(peer); })) << peer;
            u64 id = 0;
            net[i].with([&] { vdNet::getPeerUserId(peer, id); });
            // User ids are 0x1000 plus the machine's number, and machines join in order, so the
            // peer index gives the expected id.
            EXPECT_EQ(id, 0x1000u + u32(peer)) << peer;
        }
        // Adds up the join calls alone; a repeated announcement would push the sum above 2.
        u32 joins = 0;
        for (const HandlerCall& call : net[i].mCalls)
            joins += call.mIsJoin;
        EXPECT_EQ(joins, 2u) << "every other machine was announced once";
        const FwLiveNet::Session* session = net[i].live().getSession(m.mSessionHandle);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->mMembers.size(), 3u) << "the LIVE session holds every member";
    }
    // Starts at 9 so that the 0 expected below must have been written by the call.
    u32 open = 0, openPrivate = 0, own = 9;
    net[0].with([&] { vdNet::getOpenSlots(open, openPrivate, own); });
    EXPECT_EQ(open, 0u);
    EXPECT_EQ(openPrivate, 0u);
    EXPECT_EQ(own, 0u);
}

// Three machines are in the session when machine 3 tries, and each row leaves a single reason to
// refuse it.
TEST(vdNetSession, refusedJoinersReportWhy) {
    struct Case {
        const char* name;
        u32 members;  // of the session machine 0 hosts
        bool isClosed;
        bool isSameUser;  // the joiner has the user id of a member
        s32 error;
    };
    // With 4 slots one is still free, so only the closed flag or the doubled user id stands in the
    // way. With 3 slots the session is full.
    const Case cases[] = {
        {"closed to joins", 4, true, false, vdNet::ErrorClosed},
        {"full", 3, false, false, vdNet::ErrorFull},
        {"already a member", 4, false, true, vdNet::ErrorMember},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMachines net(4);
        // 0x1001 is the user id of machine 1, which is already a member by then.
        if (c.isSameUser)
            net[3].live().config().mUserId = 0x1001;
        ASSERT_TRUE(net.formSession(c.members, 2));
        // Closed only after forming, or machines 1 and 2 could not have joined.
        net[0].module().mIsClosed = c.isClosed;
        net[3].mSent.clear();
        EXPECT_EQ(join(net, 3), -1);
        EXPECT_EQ(net[3].module().mError, c.error);
        EXPECT_EQ(net[3].module().mState, vdNet::StateListening);
        EXPECT_EQ(net[0].module().mMemberCount, 3) << "the host kept its members";
    }
}

// The request is dropped on its way, so the joiner has nothing but its own time limit to end the
// attempt.
TEST(vdNetSession, aLostJoinRequestFailsFiveSecondsAfterItWasSent) {
    NetMachines net(2);
    // Drops just this kind; the rest of the traffic still passes. A lost datagram is still
    // recorded in mSent, which is where its send time is read below.
    net[1].mLose = [](const Sent& sent) { return sent.kind() == vdNet::KindJoinRequest; };
    ASSERT_EQ(create(net[0], 4), 0);
    net.tick();
    ASSERT_EQ(net.startJoin(1), 0);
    // Watches the module's fields instead of polling the join, so the clock stops at the tick that
    // gave up. An index of 0 or more would mean the join went through.
    ASSERT_TRUE(
        net.runUntil([&] { return net[1].module().mMyIndex >= 0 || net[1].module().mStep == 2; }, 7.0f));
    ASSERT_EQ(net[1].module().mError, vdNet::ErrorNoAnswer);
    const Sent& request = net[1].mSent.back();
    ASSERT_EQ(request.kind(), vdNet::KindJoinRequest);
    // The limit must be exceeded, not just reached, and is noticed within one tick after that.
    EXPECT_GT(net[1].mNow - request.mTime, 5000u);
    EXPECT_LE(net[1].mNow - request.mTime, 5000u + kTickMs);
    EXPECT_EQ(net.pollJoin(1), -1);
    EXPECT_EQ(net[1].module().mState, vdNet::StateListening);
}

// The joiner believes it is in, while the host still holds a slot for it and waits. That slot must
// not stay taken for good.
TEST(vdNetSession, aJoinerThatNeverConfirmsIsReleasedAfterFiveSeconds) {
    NetMachines net(2);
    net[1].mLose = [](const Sent& sent) { return sent.kind() == vdNet::KindJoined; };
    ASSERT_EQ(create(net[0], 4), 0);
    net.tick();
    ASSERT_EQ(join(net, 1), 1);
    const vdNet::Module& host = net[0].module();
    ASSERT_EQ(host.mLivePeer[1].mLiveState, 1) << "accepted, waiting for Joined";
    // Four slots less the host and the one held for the joiner; releasing it brings the count back
    // to 3.
    EXPECT_EQ(host.mOpenPublic, 2u);
    EXPECT_TRUE(host.mPeerVoice[1].mIsRegistered) << "its voice is registered with the accept";
    // Just past the five-second limit.
    net.run(5.1f);
    EXPECT_EQ(host.mLivePeer[1].mLiveState, 0);
    EXPECT_EQ(host.mOpenPublic, 3u) << "its slot is free again";
    EXPECT_FALSE(host.mPeerVoice[1].mIsRegistered);
    // With no buffer given, the call is used for its count alone.
    EXPECT_EQ(net[0].live().voice().getTalkers(nullptr, 0), 0u);
    EXPECT_EQ(host.mMemberCount, 1);
}

// The first row is answered, and each other row changes one thing about it, so a missing reply has
// a single cause.
TEST(vdNetSession, theHostAnswersASearchOnlyWhenItCouldTakeTheSearcher) {
    struct Case {
        const char* name;
        u32 filter;
        bool isClosed;
        s32 liveMode;
        u32 members;
        u32 size;
        bool isAnswered;
    };
    // A session for 1 member is filled by its host. The last row sends the bare request size: a
    // request has to be padded to the reply's size to get an answer.
    const Case cases[] = {
        {"open", 5, false, 0, 4, vdNet::kSearchReplySize, true},
        {"another filter", 6, false, 0, 4, vdNet::kSearchReplySize, false},
        {"closed to joins", 5, true, 0, 4, vdNet::kSearchReplySize, false},
        {"matchmaking mode", 5, false, 1, 4, vdNet::kSearchReplySize, false},
        {"no public slot left", 5, false, 0, 1, vdNet::kSearchReplySize, false},
        {"a request smaller than the reply", 5, false, 0, 4, vdNet::kSearchRequestSize, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMachines net(2);
        net[0].with([&] {
            vdNet::setSearchFilter(5);
            vdNet::setLiveMode(c.liveMode);
        });
        ASSERT_EQ(create(net[0], c.members), 0);
        // Set on the finished session, as creating it comes first.
        net[0].module().mIsClosed = c.isClosed;
        net.tick();
        // Eight nonce bytes, then the filter at offset 8; what follows stays zero and pads the
        // request.
        u8 request[vdNet::kSearchReplySize] = {9, 9, 9, 9, 9, 9, 9, 9};
        vdNet::writeAt<u32>(request + 8, c.filter);
        net[1].with([&] {
            vdNet::enterIdle();
            vdNet::queueControl(vdNet::current(), vdNet::KindSearchRequest, request, c.size, true);
        });
        // Forgets what the host sent before, so a reply found below belongs to this request.
        net[0].mSent.clear();
        net.run(0.1f);
        bool answered = false;
        for (const Sent& sent : net[0].mSent)
            answered = answered || sent.kind() == vdNet::KindSearchReply;
        EXPECT_EQ(answered, c.isAnswered);
    }
}

// Run once with room for the data and once without. The query's spare bytes set how much the host
// may send back.
TEST(vdNetSession, theHostAnswersASessionDataQueryWithItsUserDataAsFarAsTheQueryHasRoom) {
    const char data[] = "rules of the match";
    // The text takes 19 bytes with its terminator, so the replies are 24 + 16 + 19 = 59 and 24 +
    // 16 + 0 = 40 bytes long.
    for (const u32 room : {u32(sizeof(data)), 0u}) {
        SCOPED_TRACE(room ? "a query with room for the data" : "a query without room");
        NetMachines net(2);
        ASSERT_EQ(create(net[0], 4, data, sizeof(data)), 0);
        net.tick();
        u8 query[vdNet::kSessionDataQuerySize + sizeof(data)] = {};
        // The session id comes first, then eight bytes the host must send back unchanged.
        std::memcpy(query, net[0].module().mSessionId, 8);
        std::memset(query + 8, 0x77, 8);
        vdNet::Module& asker = net[1].module();
        net[1].with([&] {
            vdNet::enterIdle();
            asker.mReplyAddress = 0;
            const FwLiveSessionInfo info = net[0].sessionInfo();
            // The asker is not a member, so it registers the session's key and resolves the host's
            // address itself before it can send directly.
            net[1].live().registerKey(info.mSessionId, info.mKey);
            net[1].live().addressToInAddr(info.mHostAddress, info.mSessionId, asker.mReplyAddress);
            vdNet::sendDirect(asker, vdNet::KindSessionDataQuery, query, vdNet::kSessionDataQuerySize + room);
        });
        net.run(0.1f);
        const Sent* reply = nullptr;
        // Keeps the last reply of this kind, or null if there was none.
        for (const Sent& sent : net[0].mSent)
            reply = sent.kind() == vdNet::KindSessionDataReply ? &sent : reply;
        ASSERT_NE(reply, nullptr);
        ASSERT_EQ(reply->mBytes.size(), 24u + 16u + room) << "no larger than the query";
        EXPECT_EQ(std::memcmp(reply->mBytes.data() + 24 + 8, query + 8, 8), 0) << "the query is echoed";
        // Data begins after the 24 bytes ahead of the payload and the 16 echoed ones. With room 0
        // this compares nothing and holds.
        EXPECT_EQ(std::memcmp(reply->mBytes.data() + 40, data, room), 0);
    }
}

// The handler is given a member count, which must already include the machine it announces.
TEST(vdNetSession, theJoinHandlersCountTheJoinerIn) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(4, 2));
    // Gives the count from the first join call about that joiner. 0 means no such call, which no
    // expectation below accepts.
    const auto membersAt = [&net](u32 machine, s32 joiner) {
        for (const HandlerCall& call : net[machine].mCalls) {
            if (call.mIsJoin && call.mPeer == joiner)
                return call.mMembers;
        }
        return 0u;
    };
    EXPECT_EQ(membersAt(0, 1), 2u) << "the host, hearing of the first joiner";
    EXPECT_EQ(membersAt(0, 2), 3u);
    EXPECT_EQ(membersAt(1, 2), 3u) << "a member, hearing of the next";
    EXPECT_EQ(membersAt(1, 0), 2u) << "a joiner, hearing of the host once it is in";
    // Machine 2 enters a session of three but hears of the host first: itself and the host make 2.
    EXPECT_EQ(membersAt(2, 0), 2u) << "the other members come after it";
}
