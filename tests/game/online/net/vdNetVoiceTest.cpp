/*
 * Feeds bytes to one machine's simulated microphone and counts how many of them another machine's
 * voice engine played under the speaker's user id. Most tests start from a session whose talkers
 * are already registered, then change one condition, such as a privilege, the link or a packet's
 * bytes, and compare the played count. The talker limit and the packet checks call the module
 * directly, without going through a socket.
 */
#include "NetMachines.h"

#include <cstring>

using namespace nettest;

// Voice between two machines of one session: the engine's microphone is fed on one, and what the other's
// engine played shows what arrived.

namespace {

/// Host 0 and client 1 in a session, both with a headset and their local talker registered.
struct Voice {
    // Registration takes two ticks: the first registers the local talker that setVoiceUser asked
    // for, and only then is a refresh requested and a second tick run. The privilege applies to
    // the host alone; the other machines get 0.
    explicit Voice(u32 hostPrivilege = 0, u32 count = 2) : net(count) {
        for (u32 i = 0; i < count; ++i)
            net[i].live().config().mHasHeadset = true;
        EXPECT_TRUE(net.formSession(count, count - 1));
        for (u32 i = 0; i < count; ++i) {
            vdNet::Module& m = net[i].module();
            m.mCommunicationPrivilege = i == 0 ? hostPrivilege : 0;
            vdNet::setVoiceUser(m, 0);
        }
        net.tick();
        for (u32 i = 0; i < count; ++i) {
            EXPECT_TRUE(net[i].module().mLocalTalker[0].mIsRegistered);
            net[i].with([] { vdNet::requestVoiceRefresh(); });
        }
        net.tick();
    }
    // Has to agree with the user ids the machines were created with, since the engine's played
    // count is looked up by this id.
    u64 userOf(u32 i) { return 0x1000u + i; }
    /// Bytes machine `to`'s engine played of machine `from`'s voice.
    u32 played(u32 from, u32 to) { return net[to].live().voice().getPlayed(userOf(from)); }
    void speak(u32 i, u32 bytes) {
        std::vector<u8> voice(bytes, u8(0x30 + i));
        net[i].live().voice().feed(voice.data(), bytes);
    }
    NetMachines net;
};

}  // namespace

TEST(vdNetVoice, voiceCrossesBothWaysAndTheTalkingAnswerLastsTheSendInterval) {
    Voice v;
    v.speak(0, 80);  // more than 70 collected: sent at once
    v.net.tick();
    v.net.tick();
    EXPECT_EQ(v.played(0, 1), 80u);
    EXPECT_TRUE(v.net[1].with([] { return vdNet::isTalking(0); }));
    v.speak(1, 30);  // a small collection waits for the send interval
    v.net.run(0.3f);
    EXPECT_EQ(v.played(1, 0), 30u);
    // Talking for the send interval after the last packet, then not.
    bool stillTalking = true;
    // Starts from true and ends at the first false answer, so running into the one-second limit
    // leaves it true and fails the check.
    v.net.runUntil([&] { return !(stillTalking = v.net[1].with([] { return vdNet::isTalking(0); })); }, 1.0f);
    EXPECT_FALSE(stillTalking);
    // Index 16 is past the peers 0 to 15 and has to answer false.
    EXPECT_FALSE(v.net[1].with([] { return vdNet::isTalking(16); }));
}

TEST(vdNetVoice, privilegesFriendsAndTheGamesSwitchDecideWhoHears) {
    struct Case {
        const char* name;
        u32 privilege;     // the host's communication privilege
        bool isFriend;     // the client is the host's friend
        u32 voiceAllowed;  // the host lets the client hear it
        bool clientHears;  // the host's voice reaches the client
        bool hostHears;    // the client's voice is played on the host
        s32 priority;      // the host's playback priority of the client
    };
    // Hearing and priority are separate results. In the row of the client that is not a friend,
    // its voice still reaches the host's engine and is counted as played, while its playback
    // priority is -1.
    const Case cases[] = {
        {"allowed", 0, false, 1, true, true, 0},
        {"blocked", 2, false, 1, false, false, 0},
        {"friends only, not a friend", 1, false, 1, false, true, -1},
        {"friends only, a friend", 1, true, 1, true, true, 0},
        {"the game's switch off", 0, false, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMachines* net = nullptr;
        Voice v(c.privilege);
        net = &v.net;
        if (c.isFriend) {
            // The session is already formed when the friend is added, so a refresh and a tick are
            // needed before the list counts.
            FwLiveFriend buddy;
            buddy.mXuid = v.userOf(1);
            (*net)[0].live().config().mFriends.push_back(buddy);
            (*net)[0].with([] { vdNet::requestVoiceRefresh(); });
            net->tick();
        }
        (*net)[0].with([&] { vdNet::setVoiceEnabled(1, c.voiceAllowed); });
        // Taken after the switch is set, so the search below sees only datagrams sent under the
        // case's own conditions.
        const size_t sentBefore = (*net)[0].mSent.size();
        v.speak(0, 80);
        v.speak(1, 80);
        net->run(0.3f);
        EXPECT_EQ(v.played(0, 1) != 0, c.clientHears);
        EXPECT_EQ(v.played(1, 0) != 0, c.hostHears);
        EXPECT_EQ((*net)[0].live().voice().getPlaybackPriority(v.userOf(1), 0), c.priority);
        if (!c.clientHears) {
            for (size_t i = sentBefore; i < (*net)[0].mSent.size(); ++i) {
                const auto& bytes = (*net)[0].mSent[i].mBytes;
                // A voice packet begins with 4 and 0, followed by the speaker's index, which is 0
                // for the host. Six bytes is the length of its header.
                EXPECT_FALSE(bytes.size() >= 6 && bytes[0] == 4 && bytes[1] == 0 && bytes[2] == 0)
                    << "no voice packet left the host";
            }
        }
    }
}

// The 80 bytes are above the 70 that are sent at once, so the failing pump has something due. The
// host is then marked as stopped, and only the client runs on to play it.
TEST(vdNetVoice, theTickThatFindsTheLinkDownStillSendsTheVoiceCollected) {
    Voice v;
    v.speak(0, 80);
    v.net[0].live().setLink(0);
    EXPECT_EQ(v.net[0].pump(), -1);
    EXPECT_EQ(v.net[0].module().mState, vdNet::StateFailed);
    v.net[0].mIsStopped = true;
    v.net.run(0.1f);
    EXPECT_EQ(v.played(0, 1), 80u);
}

TEST(vdNetVoice, hostingAndJoiningRestartTheVoiceSendTimer) {
    NetMachines net(2);
    // Moves the clock well past its start, so a send time left from before the session would be
    // smaller than the value noted next.
    net.run(2.0f);
    const u32 before = net[0].mNow;
    ASSERT_TRUE(net.formSession(2, 1));
    for (u32 i = 0; i < 2; ++i)
        EXPECT_GE(net[i].module().mLastVoiceSend, before) << i;
}

// The limit is on the number of registered talkers and not on the index: peer 15 is refused while
// fifteen others are held, and accepted once peer 3 has gone.
TEST(vdNetVoice, aSixteenthRemoteTalkerIsNotRegistered) {
    NetMachine machine(0x2000);
    machine.start();
    vdNet::Module& m = machine.module();
    for (s32 peer = 0; peer < 16; ++peer) {
        m.mLivePeer[peer].mUserId = 0x7000u + u32(peer);
        vdNet::registerTalker(m, peer);
    }
    EXPECT_EQ(m.mRemoteCount, 15u);
    EXPECT_EQ(machine.live().voice().getTalkers(nullptr, 0), 15u);
    EXPECT_FALSE(m.mPeerVoice[15].mIsRegistered);
    vdNet::unregisterTalker(m, 3);
    EXPECT_EQ(m.mRemoteCount, 14u);
    EXPECT_EQ(machine.live().voice().getTalkers(nullptr, 0), 14u);
    vdNet::registerTalker(m, 15);
    EXPECT_TRUE(m.mPeerVoice[15].mIsRegistered) << "room again";
}

TEST(vdNetVoice, packetsWithABadLengthOrAForgedSenderAreDropped) {
    Voice v;
    vdNet::Module& m = v.net[1].module();
    const u32 hostAddress = m.mLivePeer[0].mInAddress;
    struct Case {
        const char* name;
        std::vector<u8> packet;
        u32 from;
        u32 played;
    };
    // A six-byte header and three bytes of voice. Byte 2 is the speaker's index, and bytes 4 and 5
    // are the length, high byte first: 0, 3 means three bytes.
    const std::vector<u8> good = {4, 0, 0, 0, 0, 3, 7, 7, 7};
    const Case cases[] = {
        {"whole", good, hostAddress, 3},
        {"the length past the datagram", {4, 0, 0, 0, 0, 4, 7, 7, 7}, hostAddress, 0},
        {"a length of 65535", {4, 0, 0, 0, 0xFF, 0xFF, 7}, hostAddress, 0},
        {"shorter than its header", {4, 0, 0, 0, 0}, hostAddress, 0},
        {"from another address", good, hostAddress + 0x01000000u, 0},
        {"naming the own machine", {4, 0, 1, 0, 0, 1, 7}, hostAddress, 0},
        {"naming a peer past the table", {4, 0, 200, 0, 0, 1, 7}, hostAddress, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The played count keeps growing over the cases, so each one is judged by its difference:
        // 3 for the whole packet and 0 for the others.
        const u32 before = v.played(0, 1);
        vdNet::takeVoicePacket(m, c.packet.data(), u32(c.packet.size()), c.from);
        EXPECT_EQ(v.played(0, 1) - before, c.played);
    }
}
