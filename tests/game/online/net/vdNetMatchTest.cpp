/*
 * Takes sessions through the start of a match, its arbitration, its statistics and its end,
 * checking the state of each machine and the messages it sent. `sentMessages` splits the recorded
 * datagrams into single messages, so a test can ask whether and in which order kinds went out; a
 * test notes the size of `mSent` first, to leave out the joining. The last test stops all pumping
 * and feeds messages by hand, running one step of the state machine after each.
 */
#include "NetMachines.h"

#include "FwLiveNet.h"

#include <cstring>

using namespace nettest;

namespace {

/// The kinds of every message in the datagrams a machine sent from `from` on, in order, each with the
/// first byte after its 5th payload byte (a `MemberInfo`'s peer index).
struct SentMessage {
    u8 mKind = 0;
    // Payload byte at offset 4, or 0 when the payload has fewer than five bytes, so a 0 means
    // something only for a kind known to be long enough.
    u8 mIndex = 0;
};
// A resent datagram is recorded again, so the same message can appear more than once in the
// result.
std::vector<SentMessage> sentMessages(const NetMachine& machine, size_t from) {
    std::vector<SentMessage> out;
    for (size_t d = from; d < machine.mSent.size(); ++d) {
        const std::vector<u8>& bytes = machine.mSent[d].mBytes;
        // Steps from header to header: payloads of 2 and 8 bytes put the messages at 0 and 26, and
        // the walk ends at 58. It also ends when less than a header is left.
        for (size_t at = 0; at + vdNet::kHeaderSize <= bytes.size();) {
            // The recorded bytes are in wire order, high byte first: 01 02 gives 258.
            const u32 length = u32(bytes[at] << 8 | bytes[at + 1]);
            SentMessage sent;
            sent.mKind = bytes[at + 2] & vdNet::kTypeKind;
            if (length > 4 && at + vdNet::kHeaderSize + 4 < bytes.size())
                sent.mIndex = bytes[at + vdNet::kHeaderSize + 4];
            out.push_back(sent);
            at += vdNet::kHeaderSize + length;
        }
    }
    return out;
}

bool hasKind(const std::vector<SentMessage>& sent, u8 kind) {
    for (const SentMessage& s : sent) {
        if (s.mKind == kind)
            return true;
    }
    return false;
}

s32 startMatch(NetMachine& host) {
    return host.with([] { return vdNet::startMatch(); });
}

// Looks at the first `count` machines only, so a test can leave out a stopped one at the end.
bool allPlaying(NetMachines& net, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        if (net[i].module().mState != vdNet::StatePlaying)
            return false;
    }
    return true;
}

}  // namespace

TEST(vdNetMatch, aMemberThatNeverAnswersTheCountCheckIsDroppedFiveSecondsAfterTheStart) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    // Stopped after it has joined: the host still counts it as a member and waits for its answer.
    net[2].mIsStopped = true;
    const f32 start = net[0].clock();
    ASSERT_EQ(startMatch(net[0]), 0);
    EXPECT_EQ(net[0].module().mState, vdNet::StateStarting);
    f32 dropped = -1.0f;
    // The result is not used; the checks below say more clearly what went wrong. The condition is
    // asked before each tick, so it also serves to note the drop, to within 21 ms.
    net.runUntil(
        [&] {
            // A peer that is there has state 1. The test on `dropped` keeps the first moment and
            // not the last.
            if (dropped < 0.0f && net[0].module().mPeer[2].mState != 1)
                dropped = net[0].clock();
            return allPlaying(net, 2);
        },
        10.0f);
    ASSERT_GE(dropped, 0.0f);
    EXPECT_GE(dropped - start, 5.0f);
    EXPECT_LT(dropped - start, 5.2f);
    EXPECT_TRUE(allPlaying(net, 2)) << "the others still start";
    // One bit for each member: 0x3 is members 0 and 1, where all three would give 0x7.
    EXPECT_EQ(net[1].module().mStartMask, 0x3u);
    EXPECT_EQ(net[0].module().mStartMask, 0x3u);
    EXPECT_TRUE(net[1].with([] { return vdNet::isStartMember(0) && !vdNet::isStartMember(2); }));
}

TEST(vdNetMatch, arbitrationMessagesTravelOnlyForArbitratedMatches) {
    for (const s32 type : {0, 1}) {
        SCOPED_TRACE(type);
        NetMachines net(3);
        // Set on every machine before the session is formed, so that all of them go into it with
        // the same type.
        for (u32 i = 0; i < 3; ++i)
            net[i].with([type] { vdNet::setMatchType(type); });
        ASSERT_TRUE(net.formSession(3, 2));
        const size_t hostFrom = net[0].mSent.size();
        const size_t clientFrom = net[1].mSent.size();
        ASSERT_EQ(startMatch(net[0]), 0);
        ASSERT_TRUE(net.runUntil([&] { return allPlaying(net, 3); }, 10.0f));
        const auto host = sentMessages(net[0], hostFrom);
        const auto client = sentMessages(net[1], clientFrom);
        EXPECT_EQ(hasKind(host, vdNet::KindArbitrationNonce), type != 0);
        EXPECT_EQ(hasKind(host, vdNet::KindArbitrationDone), type != 0);
        EXPECT_EQ(hasKind(client, vdNet::KindArbitrationResult), type != 0);
        for (u32 i = 0; i < 3; ++i) {
            // Checked for both types, since the LIVE session has to be started exactly once with
            // or without arbitration.
            const FwLiveNet::Session* session = net[i].live().getSession(net[i].module().mSessionHandle);
            ASSERT_NE(session, nullptr);
            EXPECT_EQ(session->mStarts, 1u) << "machine " << i << " started the LIVE match";
        }
    }
}

TEST(vdNetMatch, aClientThatFailsArbitrationOrHearsNoNonceFailsWithError10) {
    struct Case {
        const char* name;
        bool isClientFailing;  // its registration fails
        bool isHostSilent;     // the host never goes on from its count check
    };
    const Case cases[] = {{"registration fails", true, false}, {"no nonce", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMachines net(2);
        for (u32 i = 0; i < 2; ++i)
            net[i].with([] { vdNet::setMatchType(1); });
        ASSERT_TRUE(net.formSession(2, 1));
        // Set on the client alone, so its own registration fails while the host's is left as it
        // is.
        net[1].live().config().mFailArbitration = c.isClientFailing;
        ASSERT_EQ(startMatch(net[0]), 0);
        // The client must have seen the start before the host falls silent; stopped earlier, it
        // would simply stay in its joined state and never time out.
        if (c.isHostSilent) {
            // The host sent its start and stops before its nonce.
            net.runUntil([&] { return net[1].module().mState == vdNet::StateStarting; }, 3.0f);
            net[0].mIsStopped = true;
        }
        // Both cases share this limit. The result is ignored because the next check reports the
        // state the client really ended in.
        net.runUntil([&] { return net[1].module().mState == vdNet::StateFailed; }, 8.0f);
        EXPECT_EQ(net[1].module().mState, vdNet::StateFailed);
        EXPECT_EQ(net[1].module().mError, vdNet::ErrorMatchStart);
    }
}

TEST(vdNetMatch, aDifferingCountMakesTheHostDescribeEveryMemberBeforeTheStart) {
    for (const bool differs : {false, true}) {
        SCOPED_TRACE(differs ? "a count differs" : "counts equal");
        NetMachines net(3);
        ASSERT_TRUE(net.formSession(3, 2));
        if (differs)
            net[2].module().mMemberCount = 2;  // it missed one member
        // Taken before the start, so that member info sent while the session formed is not
        // mistaken for the host's answer to a differing count.
        const size_t from = net[0].mSent.size();
        ASSERT_EQ(startMatch(net[0]), 0);
        ASSERT_TRUE(net.runUntil([&] { return allPlaying(net, 3); }, 10.0f));
        const auto sent = sentMessages(net[0], from);
        // The first of each, over every datagram: the host describes the members before it starts.
        s32 described[3] = {-1, -1, -1};
        s32 started = -1;
        // Positions run over the datagrams to both clients together. Only the first of each is
        // kept, as a resend would otherwise move it behind the start.
        for (s32 at = 0; at < s32(sent.size()); ++at) {
            const SentMessage& s = sent[size_t(at)];
            if (s.mKind == vdNet::KindStartMatch && started < 0)
                started = at;
            if (s.mKind == vdNet::KindMemberInfo && s.mIndex < 3 && described[s.mIndex] < 0)
                described[s.mIndex] = at;
        }
        // With equal counts both entries stay at -1, which is below any position, so this comes
        // out true without meaning anything; it is therefore checked only when a count differs.
        const bool describedBeforeStart = described[1] < started && described[2] < started;
        EXPECT_GE(started, 0);
        EXPECT_LT(described[0], 0) << "not the host itself";
        EXPECT_EQ(described[1] >= 0, differs);
        EXPECT_EQ(described[2] >= 0, differs);
        if (differs) {
            EXPECT_TRUE(describedBeforeStart);
        }
    }
}

TEST(vdNetMatch, endingTwiceStaysBetweenMatchesLockedToTheFilledSlots) {
    NetMachines net(2);
    // Four slots for two members, so that shrinking to the filled slots and growing back can be
    // seen.
    ASSERT_TRUE(net.formSession(4, 1));
    ASSERT_EQ(startMatch(net[0]), 0);
    ASSERT_TRUE(net.runUntil([&] { return allPlaying(net, 2); }, 10.0f));
    vdNet::Module& m = net[0].module();
    // The second call must succeed without ending the LIVE match again, so `mEnds` stays at 1 and
    // the slots at 2.
    for (u32 call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(net[0].with([] { return vdNet::endMatch(); }), 1);
        EXPECT_EQ(m.mState, vdNet::StateBetweenMatches);
        EXPECT_EQ(m.mIsLocked, 1);
        const FwLiveNet::Session* session = net[0].live().getSession(m.mSessionHandle);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->mEnds, 1u);
        EXPECT_EQ(session->mPublicSlots, 2u) << "shrunk to the filled slots";
    }
    net.run(0.5f);
    EXPECT_EQ(m.mState, vdNet::StateBetweenMatches) << "the member step runs between matches";
    // Undoes what ending did: the lock is lifted and the public slots go from 2 back to 4, so
    // others can join before the next match.
    net[0].with([] { vdNet::nextMatch(); });
    EXPECT_EQ(m.mState, vdNet::StateHosting);
    EXPECT_EQ(m.mIsLocked, 0);
    EXPECT_EQ(net[0].live().getSession(m.mSessionHandle)->mPublicSlots, 4u);
    // The client ends and goes on by itself. It returns to the step of a client that has joined,
    // from where it can take a second start.
    EXPECT_EQ(net[1].with([] { return vdNet::endMatch(); }), 1);
    net[1].with([] { vdNet::nextMatch(); });
    EXPECT_EQ(net[1].module().mState, vdNet::StateJoining);
    EXPECT_EQ(net[1].module().mStep, 3);
    // A second match starts with the same members.
    ASSERT_EQ(startMatch(net[0]), 0);
    EXPECT_TRUE(net.runUntil([&] { return allPlaying(net, 2); }, 10.0f));
    EXPECT_EQ(net[0].with([] { return vdNet::endMatch(); }), 1);
    // A machine outside `net`, started but in no session, so both calls must refuse.
    NetMachine alone(0x3000);
    alone.start();
    EXPECT_EQ(alone.with([] { return vdNet::endMatch(); }), -1) << "no session";
    EXPECT_EQ(alone.with([] { return vdNet::startMatch(); }), -1);
}

TEST(vdNetMatch, aMatchWritesAtMostOneHundredStatisticsViews) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    ASSERT_EQ(startMatch(net[0]), 0);
    ASSERT_TRUE(net.runUntil([&] { return allPlaying(net, 2); }, 10.0f));
    // All 60 views point at this one property, so it has to outlive every `writeStats` call below.
    FwLiveProperty property;
    property.mId = kFwLiveStatsRating;
    property.mValue.mType = FwLiveData::Int64;
    property.mValue.mInt64 = 5;
    std::vector<FwLiveStatsWrite> views(60, FwLiveStatsWrite{7, 1, &property});
    const vdNet::Module& m = net[0].module();
    // 60 views fit. Another 60 would make 120, and the call is refused whole, not cut down to the
    // 40 left; it changes no count. Then 40 are taken, because 60 + 40 reaches 100 without passing
    // it.
    EXPECT_EQ(net[0].with([&] { return vdNet::writeStats(1, 60, views.data()); }), 1);
    EXPECT_EQ(net[0].with([&] { return vdNet::writeStats(1, 60, views.data()); }), -1);
    EXPECT_EQ(net[0].live().getSession(m.mSessionHandle)->mViewsWritten, 60u) << "only the first call";
    EXPECT_EQ(m.mStatsViews, 60u);
    EXPECT_EQ(m.mStatsCalls, 1u);
    EXPECT_EQ(net[0].with([&] { return vdNet::writeStats(1, 40, views.data()); }), 1) << "100 in all";
    EXPECT_EQ(net[0].with([&] { return vdNet::writeStats(16, 1, views.data()); }), -1) << "no such peer";
}

TEST(vdNetMatch, startMessagesFromTheWrongSenderOrCutShortAreIgnored) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    for (u32 i = 0; i < 3; ++i)
        net[i].mIsStopped = true;
    // Does by hand what a pump would do: takes the datagram, sorts it and runs one step. The step
    // is chosen after the sorting, so a start message is handled by `joinStep`, and `startStep`
    // first runs in a later call.
    const auto take = [&](u32 i, const std::vector<u8>& bytes, u32 from) {
        vdNet::Module& m = net[i].module();
        net[i].with([&] {
            vdNet::takeDatagram(m, bytes.data(), u32(bytes.size()), from, vdNet::kGamePort);
            vdNet::walkReceived(m);
            if (m.mState == vdNet::StateStarting)
                vdNet::startStep(m);
            else
                vdNet::joinStep(m);
        });
    };
    const u8 check = vdNet::KindMemberCountCheck | vdNet::kTypeBroadcast;
    // The host counting answers.
    vdNet::Module& host = net[0].module();
    ASSERT_EQ(startMatch(net[0]), 0);
    net[0].with([&] { vdNet::startStep(host); });
    // A single step brings the host to where it collects the answers; taking messages sooner would
    // test a different step.
    ASSERT_EQ(host.mStep, 4);
    const u32 fromOne = host.mLivePeer[1].mInAddress;
    const u32 fromTwo = host.mLivePeer[2].mInAddress;
    struct Case {
        const char* name;
        std::vector<u8> datagram;
        u32 from;
    };
    // All of these name the host's own count, 3. They run before the true answer and on the same
    // host, so one that was wrongly taken would show in `mCountChecked`.
    const Case ignoredByHost[] = {
        {"a member's answer from another member's address", datagram({message(check, 1, {0, 3})}), fromTwo},
        {"from a slot nobody holds", datagram({message(check, 5, {0, 3})}), fromOne},
        {"cut short", datagram({message(check, 1, {0})}), fromOne},
    };
    for (const Case& c : ignoredByHost) {
        SCOPED_TRACE(c.name);
        take(0, c.datagram, c.from);
        EXPECT_EQ(host.mLivePeer[1].mCountChecked, 0u);
        EXPECT_EQ(host.mState, vdNet::StateStarting);
    }
    // Answers 2 where the host counts 3, so the answer is accepted and yet clears
    // `mAllCountsEqual`.
    take(0, datagram({message(check, 1, {0, 2})}), fromOne);
    EXPECT_EQ(host.mLivePeer[1].mCountChecked, 1u) << "the true answer counts";
    EXPECT_EQ(host.mAllCountsEqual, 0) << "with its own count";

    // A client waiting for the start.
    vdNet::Module& client = net[1].module();
    const u32 fromHost = client.mLivePeer[0].mInAddress;
    std::vector<u8> mask(4, 0);
    // Bits 0, 1 and 2: all three members take part.
    mask[0] = 7;
    take(1, datagram({message(vdNet::KindStartMatch, 2, mask)}), fromHost);
    EXPECT_EQ(client.mState, vdNet::StateJoining) << "only the host starts the match";
    take(1, datagram({message(vdNet::KindStartMatch, 0, {7, 0})}), fromHost);
    EXPECT_EQ(client.mState, vdNet::StateJoining) << "cut short";
    // Set just before the valid start, so that the client goes into arbitration and stops at step
    // 1 instead of playing at once.
    client.mMatchType = 1;
    take(1, datagram({message(vdNet::KindStartMatch, 0, mask)}), fromHost);
    ASSERT_EQ(client.mState, vdNet::StateStarting);
    EXPECT_EQ(client.mStartMask, 7u);
    net[1].with([&] { vdNet::startStep(client); });
    ASSERT_EQ(client.mStep, 1) << "waiting for the nonce";
    const std::vector<u8> nonce(8, 0x31);
    // Every one comes from the host's address, so the sender index, the length or the kind has to
    // be the reason for ignoring it.
    const Case ignoredByClient[] = {
        {"a nonce from another member", datagram({message(vdNet::KindArbitrationNonce, 2, nonce)}), fromHost},
        {"a nonce cut short", datagram({message(vdNet::KindArbitrationNonce, 0, {1, 2, 3, 4})}), fromHost},
        {"the done of a step not reached", datagram({message(vdNet::KindArbitrationDone, 0, {})}), fromHost},
        {"a result meant for the host", datagram({message(vdNet::KindArbitrationResult, 0, {0, 0, 0, 0})}),
         fromHost},
    };
    for (const Case& c : ignoredByClient) {
        SCOPED_TRACE(c.name);
        take(1, c.datagram, c.from);
        EXPECT_EQ(client.mState, vdNet::StateStarting);
        EXPECT_EQ(client.mStep, 1);
    }
    take(1, datagram({message(vdNet::KindArbitrationNonce, 0, nonce)}), fromHost);
    EXPECT_EQ(client.mStep, 2) << "registered and answered";
    // Eight equal bytes read the same in either byte order, so this checks that the whole nonce
    // arrived, not how it was converted.
    EXPECT_EQ(client.mSessionNonce, 0x3131313131313131u);
}
