#include "VelderTestMain.h"
#include "ZeThread.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

// The network thread moves whichever network system and rule mediator the instance pointers name, so
// these stand in for the main object's own once it has been built.

namespace {

std::atomic<u32> sNetworkMoves = 0;
std::atomic<u32> sMediatorMoves = 0;
std::atomic<u32> sOutOfOrder = 0;
std::atomic<bool> sNetworkMoved = false;  // since the mediator's last move
std::atomic<u32> sAfterDelete = 0;
std::atomic<u32> sClockReads = 0;  // the layer reads its clock once per pump

u32 countingClock(void*) {
    ++sClockReads;
    return 0;
}

class CountingNetwork : public sVelderNetwork {
public:
    void move() override {
        ++sNetworkMoves;
        sNetworkMoved = true;
        if (!sAreaManager::spInstance)
            ++sAfterDelete;
    }
};

class CountingMediator : public sNetRuleMediator {
public:
    void move() override {
        // The network system moves first in every tick; in the first tick this mediator sees, the network may
        // have moved before the counting one was made.
        if (!sNetworkMoved.exchange(false) && mHasMoved)
            ++sOutOfOrder;
        mHasMoved = true;
        ++sMediatorMoves;
    }

private:
    bool mHasMoved = false;
};

/// Polls `done` every millisecond until it holds; gives up after ten seconds.
template <class Done>
void waitUntil(Done done) {
    for (u32 waited = 0; waited < 10000 && !done(); ++waited)
        ZeOsThread::sleep(1);
}

void resetCounts() {
    sNetworkMoves = 0;
    sMediatorMoves = 0;
    sOutOfOrder = 0;
    sNetworkMoved = false;
    sAfterDelete = 0;
    sClockReads = 0;
    vdNet::state() = vdNet::State{};
}

}  // namespace

TEST(VelderMainNetwork, theThreadMovesTheNetworkThenTheMediatorEveryPeriodAndEndsBeforeTheSystemsGo) {
    resetCounts();
    struct Reading {
        bool running = false;
        u32 network = 0;
        u32 mediator = 0;
        u32 limit = 0;  // the most ticks the time taken allows
        u32 afterDestruction = 0;
    } r;
    {
        auto* main = zeCast<sVelderMain>(sVelderMain::sClassRecord.create());
        r.running = main->isNetworkThreadRunning();
        CountingNetwork network;
        CountingMediator mediator;
        // A busy machine may tick slower, never faster than 60 times a second.
        const u32 networkStart = sNetworkMoves;
        const u32 mediatorStart = sMediatorMoves;
        const auto start = std::chrono::steady_clock::now();
        waitUntil([&] { return sMediatorMoves - mediatorStart >= 30; });
        r.network = sNetworkMoves - networkStart;
        r.mediator = sMediatorMoves - mediatorStart;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        r.limit = u32(ms.count() * 60 / 1000) + 2;
        delete main;
        const u32 atDestruction = sNetworkMoves;
        ZeOsThread::sleep(100);
        r.afterDestruction = sNetworkMoves - atDestruction;
    }
    EXPECT_TRUE(r.running);
    EXPECT_GE(r.mediator, 30u);
    EXPECT_LE(r.network, r.limit);
    EXPECT_LE(r.mediator, r.network + 1);
    EXPECT_GE(r.mediator + 1, r.network);
    EXPECT_EQ(sOutOfOrder.load(), 0u);
    EXPECT_EQ(sAfterDelete.load(), 0u);
    EXPECT_EQ(r.afterDestruction, 0u);
}

TEST(VelderMainNetwork, aPumpFailureIsRecordedOnceAndLaterTicksSkipThePump) {
    struct Case {
        s32 code;
        bool recorded;
    };
    const Case cases[] = {{5, true}, {vdNet::kErrorHostLeft, false}};
    struct Reading {
        bool error = false;
        s32 code = 0;
        u32 pumps = 0;  // pump calls over the last seven ticks
        u32 movesAfter = 0;
    } reading[2];
    for (u32 i = 0; i < 2; ++i) {
        resetCounts();
        auto* main = zeCast<sVelderMain>(sVelderMain::sClassRecord.create());
        {
            CountingNetwork network;
            CountingMediator mediator;
            vdNet::Module& layer = vdNet::programModule();
            {
                // The layer fails with the case's error.
                vdNet::Lock lock;
                layer.mLive.setClock(countingClock, nullptr);
                layer.mError = cases[i].code;
                layer.mState = vdNet::StateFailed;
            }
            // The second tick from now starts after the failure was set.
            const u32 set = sMediatorMoves;
            waitUntil([set] { return sMediatorMoves >= set + 2; });
            const u32 moves = sMediatorMoves;
            const u32 pumps = sClockReads;
            waitUntil([moves] { return sMediatorMoves >= moves + 7; });
            reading[i] = {network.mErrorOccured, network.mError, sClockReads - pumps, sMediatorMoves - moves};
            delete main;
            layer.mLive.setClock(nullptr, nullptr);
        }
    }
    vdNet::state() = vdNet::State{};
    // A failure other than "host left" is recorded once: no later tick pumps again.
    EXPECT_TRUE(reading[0].error);
    EXPECT_EQ(reading[0].code, 5);
    EXPECT_EQ(reading[0].pumps, 0u);
    EXPECT_GT(reading[0].movesAfter, 3u);
    EXPECT_FALSE(reading[1].error);
    EXPECT_EQ(reading[1].code, 0);
    EXPECT_GT(reading[1].pumps, 5u);
    EXPECT_GT(reading[1].movesAfter, 3u);
}

TEST(VelderMainNetwork,
     theStallTimerRunsWhileTheFileQueueIsBusyAndTheFrameClockStandsAndEndsTheSessionAt1000) {
    auto main = std::make_unique<VelderTestMain>();
    main->mIsUseTurbo = true;  // a step of one frame
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    sDvdQueue* queue = sDvdQueue::spInstance;
    ASSERT_NE(network, nullptr);
    ASSERT_NE(queue, nullptr);
    vdNet::Module module;
    vdNet::ScopedModule scope(module);
    module.mState = vdNet::StatePlaying;
    module.mMemberCount = module.mUsedSlots = 2;
    module.mMaxMembers = 16;
    module.mMyIndex = module.mHostIndex = 0;
    module.mPeer[1].mState = 1;
    // A frame's clock is the time its previous frame read; the first reading only starts the timer.
    main->frame(1.0);
    main->frame(1.0);
    network->move();  // takes the frame clock
    for (u32 i = 0; i < 5; ++i)
        network->move();
    EXPECT_EQ(network->mStallTimer, 0.0f) << "the file queue is idle";

    ASSERT_TRUE(queue->requestTitleArchive());
    queue->move();
    ASSERT_TRUE(queue->isBusy());
    for (u32 i = 0; i < 5; ++i)
        network->move();
    EXPECT_EQ(network->mStallTimer, 5.0f);
    // The queue finds no such archive and goes idle: the timer stays.
    for (u32 i = 0; i < 100 && queue->isBusy(); ++i)
        queue->move();
    ASSERT_FALSE(queue->isBusy());
    network->move();
    EXPECT_EQ(network->mStallTimer, 5.0f);
    ASSERT_TRUE(queue->requestTitleArchive());
    queue->move();
    ASSERT_TRUE(queue->isBusy());
    network->move();
    EXPECT_EQ(network->mStallTimer, 6.0f);
    main->frame(1.0);
    ASSERT_TRUE(queue->isBusy());
    network->move();
    EXPECT_EQ(network->mStallTimer, 0.0f) << "the clock moved";

    for (u32 i = 0; i < 999; ++i)
        network->move();
    EXPECT_EQ(network->mStallTimer, 999.0f);
    EXPECT_EQ(module.mMemberCount, 2);
    network->move();
    EXPECT_EQ(module.mMemberCount, 0) << "the session ends";
}
