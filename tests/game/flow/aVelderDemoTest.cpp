/*
 * Checks how the front-end area picks its flow and music from the demo type, hands over to the
 * game area and sets up its state on entry. The fixture swaps the area's flow factories for
 * CountingFlow, so the tests can tell a kept flow from a replaced one by pointer, move count and
 * number of destructions. They write mDemoType in the area manager, run one frame and look at the
 * result. The init test works without the fixture and calls the phase on an area of its own.
 */
#include "aVelderDemo.h"
#include "VelderSoundFixture.h"
#include "cDemoBase.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sStorage.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

/// A flow that counts its frames and its destructions.
class CountingFlow : public cDemoBase {
public:
    // Counted in a static, since the object itself is gone when the test looks.
    ~CountingFlow() override { ++sDeleted; }
    void move() override { ++mMoves; }
    u32 mMoves = 0;
    static u32 sDeleted;
};
u32 CountingFlow::sDeleted = 0;

cDemoBase* makeFlow() { return new CountingFlow; }

/// The front-end area over the sound front end, with test flows for every flow type that has one.
class FrontEndTest : public VelderSoundTest {
protected:
    void SetUp() override {
        VelderSoundTest::SetUp();
        // The factory table is static and shared with the rest of the program, so it is saved
        // before the test entries go in and copied back in TearDown.
        std::copy(std::begin(aVelderDemo::sFlowCreate), std::end(aVelderDemo::sFlowCreate), mSaved);
        writeBgm(0x21);
        writeBgm(1);
        // Type 1 is left alone, because a test relies on it having no flow.
        for (u32 type : {0u, 2u, 3u, 5u, 6u})
            aVelderDemo::sFlowCreate[type] = makeFlow;
        // The static count carries over from test to test, so it starts again here.
        CountingFlow::sDeleted = 0;
        mpAreas = sAreaManager::getInstance();
        mpAreas->mDemoType = 0;
        for (u32 i = 0; i < 20 && !(mpAreas->getDemoArea() && mpAreas->getDemoArea()->mpFlow); ++i) {
            // Asks for area 2 only while another area is running; during a change the loop just
            // goes on stepping.
            if (mpAreas->mAreaIdx != 2 && mpAreas->mState == sAreaBase::StateRun)
                mpAreas->jump(2);
            frame();
        }
    }
    void TearDown() override {
        std::copy(std::begin(mSaved), std::end(mSaved), aVelderDemo::sFlowCreate);
        VelderSoundTest::TearDown();
    }
    void frame() {
        // The areas step first, so music chosen by a new flow type has been asked for before the
        // fixture's own frame runs.
        mpAreas->move();
        frames(1);
    }
    aVelderDemo* area() const { return mpAreas->getDemoArea(); }

    sAreaManager* mpAreas = nullptr;
    aVelderDemo::FlowCreate mSaved[aVelderDemo::kFlowTypeNum] = {};
};

TEST_F(FrontEndTest, theSameFlowTypeKeepsItsFlowAndAnotherMakesANewOneTheNextFrame) {
    ASSERT_NE(area(), nullptr);
    // Kept for comparison: the same pointer and no destruction after the next frame mean that the
    // flow was not made again.
    cDemoBase* title = area()->mpFlow;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(mpSound->getBgmNumber(aVelderDemo::kBgmChannel), 0x21) << "the title's music";
    mpAreas->mDemoType = 0;
    frame();
    EXPECT_EQ(area()->mpFlow, title);
    EXPECT_EQ(CountingFlow::sDeleted, 0u);
    EXPECT_GT(static_cast<CountingFlow*>(title)->mMoves, 1u) << "moved every frame";

    // One frame does the whole change: the old flow is deleted, the new one exists and its music
    // has replaced the title's.
    mpAreas->mDemoType = 3;
    frame();
    EXPECT_EQ(CountingFlow::sDeleted, 1u);
    EXPECT_NE(area()->mpFlow, nullptr);
    EXPECT_EQ(area()->mFlowType, 3);
    EXPECT_EQ(mpSound->getBgmNumber(aVelderDemo::kBgmChannel), 1);
    // Types 3 and 5 share music 1, so the number alone would not reveal a restart; the flags are
    // compared as well.
    const u32 flags = mpSound->getBgmFlags(aVelderDemo::kBgmChannel);
    mpAreas->mDemoType = 5;
    frame();
    EXPECT_EQ(mpSound->getBgmNumber(aVelderDemo::kBgmChannel), 1);
    EXPECT_EQ(mpSound->getBgmFlags(aVelderDemo::kBgmChannel), flags) << "music 1 plays on, not restarted";

    mpAreas->mDemoType = 1;
    frame();
    EXPECT_EQ(area()->mpFlow, nullptr) << "type 1 has no flow";
    EXPECT_FALSE(mpSound->isBgmPlaying(aVelderDemo::kBgmChannel)) << "and no music";
}

TEST_F(FrontEndTest, typeSevenEntersTheGameAreaAndTheExitReleasesTheMusic) {
    ASSERT_NE(area(), nullptr);
    // An unusual parameter, to show that the jump resets the type to 0 but passes the parameter on
    // unchanged.
    mpAreas->mDemoParam = 9;
    mpAreas->mDemoType = aVelderDemo::kFlowJump;
    frame();
    EXPECT_EQ(mpAreas->mDemoType, 0);
    EXPECT_EQ(mpAreas->mDemoParam, 9);
    EXPECT_EQ(mpAreas->mNextAreaIdx, 3u);
    // The jump only names the next area; the change itself takes a few more frames.
    for (u32 i = 0; i < 6 && !mpAreas->getGameArea(); ++i)
        frame();
    EXPECT_NE(mpAreas->getGameArea(), nullptr);
    EXPECT_FALSE(mpSound->getBgmFlags(aVelderDemo::kBgmChannel) & sVelderSound::ChannelBound)
        << "channel 2 released";
}

TEST(FrontEndInit, theFirstStartKeepsTheArchivesAndLaterEntriesReleaseThem) {
    std::unique_ptr<VelderTestMain> main = std::make_unique<VelderTestMain>();
    sDvdQueue* queue = sDvdQueue::spInstance;
    sStorage* storage = sStorage::spInstance;
    ASSERT_NE(queue, nullptr);
    ASSERT_NE(storage, nullptr);
    // Joins the flags of all slots, so it is true as soon as one slot is in use, whichever it is.
    const auto requested = [&] {
        u32 flags = 0;
        for (u32 i = 0; i < sDvdQueue::kSlotNum; ++i)
            flags |= queue->getSlot(i).mFlags;
        return (flags & sDvdQueue::SlotInUse) != 0;
    };
    // A first start has no user yet (-1) and keeps the requested archive; a later entry has user 1
    // and drops it.
    const struct {
        bool mFirstStart;
        s32 mUser;
        bool mKept;
    } cases[] = {{true, -1, true}, {false, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFirstStart);
        ASSERT_TRUE(queue->requestTitleArchive());
        main->mSystemFlag = c.mFirstStart ? 0x4000 : 0;
        storage->mUserIndex = c.mUser;
        // Values init has to overwrite, or, for the context, leave alone: without a user the 7
        // stays, with one it becomes 0.
        vdNet::state().mNotifyFlags = 0x123;
        vdNet::state().mPresenceUser = -1;
        vdNet::state().mPresenceContext = 7;
        aVelderDemo area;
        // A step other than 0, so that the reset is visible.
        area.mRno = 5;
        ASSERT_TRUE(area.initPhase());
        EXPECT_EQ(requested(), c.mKept);
        EXPECT_EQ(main->mSystemFlag, 0x1000000u) << "the first-start bit goes, the loading bit comes";
        EXPECT_EQ(area.mRno, 0u);
        EXPECT_EQ(area.mFlowType, 9);
        EXPECT_EQ(vdNet::state().mNotifyFlags, 0u);
        EXPECT_EQ(vdNet::state().mPresenceUser, c.mUser);
        EXPECT_EQ(vdNet::state().mPresenceContext, c.mUser == -1 ? 7u : 0u);
        // The first case leaves its archive in the queue; released here, it cannot be mistaken for
        // the second case's.
        queue->releaseAllArchives();
    }
    storage->mUserIndex = -1;
}

}  // namespace
