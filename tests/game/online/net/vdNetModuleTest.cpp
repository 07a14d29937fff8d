#include "NetMachines.h"

#include <cstring>

using namespace nettest;

TEST(vdNetModule, initStartsTheNetworkAndShutdownStopsIt) {
    NetMachine machine(0x2000);
    machine.start();
    vdNet::Module& m = machine.module();
    EXPECT_EQ(m.mState, vdNet::StateIdle);
    EXPECT_EQ(m.mMyIndex, -1);
    EXPECT_EQ(m.mUsedSlots, -1);
    EXPECT_TRUE(machine.live().isStarted());
    EXPECT_EQ(machine.live().getSystemLinkPort(), 3074);
    EXPECT_TRUE(machine.live().isLocatorStarted());
    EXPECT_STREQ(machine.live().getLocatorName(), "LocatorV1.48560001.RTP.*");
    FwLiveAddress address;
    EXPECT_EQ(machine.live().getTitleAddress(address), u32(kFwLiveAddressKnown));
    // Socket A carries the protocol on port 1000, socket B voice on 1001: the ports are taken.
    ASSERT_GE(m.mSocketA, 0);
    ASSERT_GE(m.mSocketB, 0);
    const s32 probe = machine.live().socketCreate(2, 2, 17);
    ASSERT_GE(probe, 0);
    for (const u16 port : {vdNet::kGamePort, vdNet::kVoicePort}) {
        EXPECT_EQ(machine.live().socketBind(probe, {2, FwLiveNet::swap16(port), 0}), kFwLiveSocketError);
        EXPECT_EQ(machine.live().lastError(), kFwLiveErrAddressInUse) << port;
    }
    machine.live().socketClose(probe);

    machine.with([] { vdNet::shutdown(); });
    EXPECT_EQ(m.mState, vdNet::StateOff);
    EXPECT_FALSE(machine.live().isStarted());
    EXPECT_EQ(machine.pump(), 0) << "the pump does nothing while off";
}

TEST(vdNetModule, setNetModeKeepsOnlyTheThreeModes) {
    NetMachine machine(0x2000);
    machine.start();
    struct Case {
        u8 mode;
        s32 answer;
        u8 kept;
    };
    const Case cases[] = {{1, 0, 1}, {2, 0, 2}, {0, 0, 0}, {3, 1, 0}, {255, 253, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(machine.with([&] { return vdNet::setNetMode(c.mode); }), c.answer) << int(c.mode);
        EXPECT_EQ(machine.module().mNetMode, c.kept) << int(c.mode);
    }
}

TEST(vdNetModule, configurationIsStoredAsAsked) {
    NetMachine machine(0x2000);
    machine.start();
    vdNet::Module& m = machine.module();
    machine.with([] { vdNet::setPrivateSlots(20); });
    EXPECT_EQ(m.mPrivateSlotsWanted, 16u);
    machine.with([] { vdNet::setPrivateSlots(4); });
    EXPECT_EQ(m.mPrivateSlotsWanted, 4u);
    machine.with([] { vdNet::setLiveMode(1); });
    EXPECT_EQ(m.mVoiceInterval, 200u);
    machine.with([] { vdNet::setLiveMode(0); });
    EXPECT_EQ(m.mVoiceInterval, 100u);
    // The match type sets the user's game-type context: 1 for a player match.
    u32 context = 9;
    machine.with([] { vdNet::setMatchType(0); });
    ASSERT_TRUE(machine.live().getContext(0, 0x800A, context));
    EXPECT_EQ(context, 1u);
    machine.with([] { vdNet::setMatchType(1); });
    ASSERT_TRUE(machine.live().getContext(0, 0x800A, context));
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(machine.with([] { return vdNet::getMatchType(); }), 1);
}

TEST(vdNetModule, theFirstErrorIsKept) {
    NetMachines net(2);
    // A join whose request never arrives fails with error 14; the link going down later does not replace it.
    net[1].mLose = [](const Sent& sent) { return sent.kind() == vdNet::KindJoinRequest; };
    net.tick();
    ASSERT_TRUE(net[0].with([] {
        u8 id[8];
        return vdNet::createSession(id, 4, nullptr, 0) == 0;
    }));
    net.tick();
    ASSERT_EQ(net.startJoin(1), 0);
    ASSERT_TRUE(net.runUntil([&] { return net[1].module().mError != 0; }, 6.0f));
    EXPECT_EQ(net[1].module().mError, vdNet::ErrorNoAnswer);
    net[1].live().setLink(0);
    EXPECT_EQ(net[1].pump(), -1);
    EXPECT_EQ(net[1].module().mState, vdNet::StateFailed);
    EXPECT_EQ(net[1].with([] { return vdNet::getErrorCode(); }), vdNet::ErrorNoAnswer);
    net[1].live().setLink(1);
    EXPECT_EQ(net[1].pump(), -1) << "a tick that begins failed reports it";
}

TEST(vdNetModule, enterIdleListensOnlyFromIdleAndClosed) {
    NetMachine machine(0x2000);
    machine.start();
    struct Case {
        s32 from;
        s32 to;
    };
    const Case cases[] = {{vdNet::StateIdle, vdNet::StateListening},
                          {vdNet::StateClosed, vdNet::StateListening},
                          {vdNet::StatePlaying, vdNet::StatePlaying},
                          {vdNet::StateFailed, vdNet::StateFailed},
                          {vdNet::StateHosting, vdNet::StateHosting}};
    for (const Case& c : cases) {
        vdNet::setState(machine.module(), c.from);
        machine.with([] { vdNet::enterIdle(); });
        EXPECT_EQ(machine.module().mState, c.to) << c.from;
    }
}

TEST(vdNetModule, resetWhilePlayingLeavesTheLiveSessionAndEveryPeer) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    net.setState(vdNet::StatePlaying);
    NetMachine& client = net[1];
    vdNet::Module& m = client.module();
    ASSERT_EQ(m.mMemberCount, 3);
    ASSERT_EQ(client.live().getSessionCount(), 1u);
    const u32 hostAddress = m.mLivePeer[0].mInAddress;
    m.mError = vdNet::ErrorSend;
    client.with([] { vdNet::reset(); });
    EXPECT_EQ(m.mState, vdNet::StateIdle);
    EXPECT_EQ(m.mError, 0);
    EXPECT_EQ(client.live().getSessionCount(), 0u);
    EXPECT_EQ(client.live().getConnectStatus(hostAddress), u32(kFwLiveConnectLost))
        << "the host's address released";
    EXPECT_EQ(m.mMyIndex, -1);
    EXPECT_EQ(m.mMemberCount, 0);
    EXPECT_EQ(m.mUsedSlots, -1);
    for (u32 i = 0; i < vdNet::kPeerMax; ++i) {
        EXPECT_EQ(m.mPeer[i].mState, 0) << i;
        EXPECT_EQ(m.mPeer[i].mReliableCount + m.mPeer[i].mUnreliableCount, 0u) << i;
        EXPECT_EQ(m.mLivePeer[i].mUserId, 0u) << i;
    }
    const u8 zero[8] = {};
    EXPECT_EQ(std::memcmp(m.mSessionId, zero, 8), 0);
}

namespace {

bool sWasHeld = false;

void peekSemaphore(s32) {
    ZeSemaphore semaphore;
    sWasHeld = semaphore.open(vdNet::kSemaphoreName) && !semaphore.wait(0);
}

}  // namespace

TEST(vdNetModule, theSemaphoreIsHeldWhileAHandlerRunsAndFreeBetweenTicks) {
    NetMachines net(2);
    net[0].with([] { vdNet::setPeerJoinedHandler(peekSemaphore); });
    ASSERT_TRUE(net.formSession(2, 1));
    EXPECT_TRUE(sWasHeld) << "the peer-joined handler runs inside the pump";
    ZeSemaphore semaphore;
    ASSERT_TRUE(semaphore.open(vdNet::kSemaphoreName));
    ASSERT_TRUE(semaphore.wait(0)) << "never held across ticks";
    semaphore.release();
}
