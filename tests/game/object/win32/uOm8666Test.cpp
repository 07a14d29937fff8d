/*
 * Covers two props: a glass one that plays a named timeline until it is destroyed, and a metal one
 * that falls as a single physics body and then fades. The glass owns its timeline as a separate
 * unit on another line, so several tests check which of the two ends first and that the prop's
 * pointer is cleared in time. Helpers write the files, place the prop and run its first frames;
 * placeGlass stops before those frames for the test that has to intervene.
 */
#include "uOm8666.h"
#include "../OmTestRig.h"
#include "ZeFullHeap.h"
#include "rSchedulerWriter.h"
#include "uOm866a.h"
#include "uScheduler.h"

#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8666Test : public OmTestRig {
protected:
    void TearDown() override {
        takeEffects(uOm::kEffectLine);
        // Timelines are units of their own and can still be on their line when a test ends, so
        // they are unlinked and deleted here, before the rig goes down.
        while (cUnit* unit = sUnit::spInstance->getLine(uOm8666::kTimelineLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        OmTestRig::TearDown();
    }
    /// The glass prop placed with user word 0 = `word` and not yet run; the timeline "om8666_03" exists.
    uOm8666* placeGlass(u32 word) {
        writeModel("model\\om\\om8647\\om8666", 2);
        writeCollision("collision\\om\\om8666\\om8666");
        mpBank = writeSound("OM\\OM_8666\\OM_8666", 13);
        writeSound("MT\\MT_GLASS\\MT_GLASS", 1);
        writeEffects({0x0500018B, 320});
        rSchedulerWriter timeline;
        timeline.mFrameNum = 100;
        writeFile("tool\\missione0\\om8666_03", "sdl", timeline.build());
        uOm8666* prop = place<uOm8666>(kAt);
        // Has to be set before the prop's first frame, because the word chooses the timeline file
        // to load: 3 stands for "om8666_03".
        prop->mUserWork[0] = word;
        return prop;
    }
    /// The glass placed with user word 0 = `word`, after its first two frames.
    uOm8666* glass(u32 word) {
        uOm8666* prop = placeGlass(word);
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        return prop;
    }
    /// The metal prop after its first two frames; with `isBodyless` its layout makes no body.
    uOm866a* metal(bool isBodyless = false) {
        writeModel("model\\om\\om8647\\om866a");
        writeCollision("collision\\om\\om866a\\om866a");
        // One more than the glass's 13, as this prop plays number 13 on contacts besides number 12
        // at its break.
        mpBank = writeSound("OM\\OM_866A\\OM_866A", 14);
        if (isBodyless)
            writeShapelessLayout("tool\\Havok\\LinkCollision\\om866a");
        else
            writeBoxLayout("tool\\Havok\\LinkCollision\\om866a", {20.0f, 20.0f, 20.0f}, 5.0f);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        writeEffects({331});
        uOm866a* prop = place<uOm866a>(kAt);
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        return prop;
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8666Test, theGlassPlaysItsNamedTimelineAndStopsItWhenDestroyedButStays) {
    uOm8666* prop = glass(3);
    // Kept in a local, because the prop clears its own pointer at the break while the unit still
    // has to be examined.
    uScheduler* timeline = prop->mpScheduler;
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getMoveLine(), uOm8666::kTimelineLine);
    ASSERT_NE(timeline->getResource(), nullptr);
    EXPECT_STREQ(timeline->getResource()->getPath(), "tool\\missione0\\om8666_03");
    EXPECT_FALSE(timeline->isPause());
    const f32 before = timeline->getFrameF();
    frame(3);
    EXPECT_GT(timeline->getFrameF(), before) << "it advances every frame";

    prop->requestAction(4, 0);
    frame(1);
    // Read after a single frame, while the unit is marked for removal but still exists.
    EXPECT_EQ(timeline->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(prop->mpScheduler, nullptr);
    EXPECT_FALSE(prop->isPartsDisp(1));
    EXPECT_TRUE(prop->mHit.mSleep);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(320)});
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
    // Long enough to show that no end timer runs: unlike the metal prop, the broken glass is not
    // removed.
    frame(300);
    EXPECT_TRUE(isOnLine(prop)) << "broken, it stays";
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_TRUE(takeSounds().empty()) << "the break plays once";
}

TEST_F(Om8666Test, withoutRoomForItsTimelineUnitTheGlassStandsWithoutOne) {
    uOm8666* prop = placeGlass(3);
    // Its first frame's start, its files bound while there is room.
    prop->setState(cUnit::StateAlive);
    // Called by hand so that the start happens outside the block below; with the heap already
    // full, loading the files could fail as well and hide the case meant here.
    prop->init();
    {
        // Holds the unit heap full to the end of the block, so the frames that would create the
        // timeline find no room for it.
        ZeFullHeap full(ZeHeapSlot::Unit);
        frame(2);
    }
    EXPECT_TRUE(prop->isEnable());
    EXPECT_EQ(prop->mpScheduler, nullptr);
    EXPECT_EQ(sUnit::spInstance->getLine(uOm8666::kTimelineLine).getTop(), nullptr);
}

TEST_F(Om8666Test, aWordNamingNoFileMakesNoTimelineAndTheStageKillTakesTheTimelineWithIt) {
    // Placing writes a file for 03 alone, so 7 is a number in range of the name but without a
    // file.
    for (const u32 word : {0u, 7u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(word);
        uOm8666* prop = glass(word);
        EXPECT_EQ(prop->mpScheduler, nullptr);
        EXPECT_EQ(sUnit::spInstance->getLine(uOm8666::kTimelineLine).getTop(), nullptr);
        // Breaking must work without a timeline to stop.
        prop->requestAction(4, 0);
        frame(1);
        EXPECT_FALSE(prop->isPartsDisp(1));
        prop->kill();
        frame(3);
    }
    uOm8666* prop = glass(3);
    uScheduler* timeline = prop->mpScheduler;
    ASSERT_NE(timeline, nullptr);
    prop->kill();
    // Checked without a frame in between: the kill of the prop passes the request on at once.
    EXPECT_EQ(timeline->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(prop->mpScheduler, nullptr);
}

TEST_F(Om8666Test, aTimelineOutlivesAKillOfItsLineWhileThePropHoldsItAndEndsWithTheProp) {
    uOm8666* prop = glass(3);
    uScheduler* timeline = prop->mpScheduler;
    ASSERT_NE(timeline, nullptr);
    sUnit::spInstance->killLine(uOm8666::kTimelineLine);
    // A line that is moved normally deletes its killed units, so three passes would expose a
    // timeline that did not hold out.
    for (u32 pass = 0; pass < 3; ++pass)
        sUnit::spInstance->moveLine(uOm8666::kTimelineLine);  // the prop does not move meanwhile
    EXPECT_EQ(sUnit::spInstance->getLine(uOm8666::kTimelineLine).getTop(), timeline)
        << "not deleted under the prop's pointer";
    EXPECT_EQ(timeline->getState(), cUnit::StateAlive);
    prop->kill();
    // Once its owner is killed, the timeline no longer resists and takes the request.
    EXPECT_EQ(timeline->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(prop->mpScheduler, nullptr);
}

TEST_F(Om8666Test, theMetalPropFallsAsOneBodyAndIsSilentDuringItsFade) {
    uOm866a* prop = metal();
    prop->requestAction(4, 0);
    frame(1);
    ASSERT_NE(prop->mpHavokBody, nullptr);
    EXPECT_TRUE(prop->mHit.mSleep);
    EXPECT_TRUE(prop->mObjAdj.mSleep);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(331)});
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
    // The timer starts at 150 and is lowered in the same frame as the break.
    EXPECT_EQ(prop->mFTimer0, 149.0f) << "the first count in the break's frame";

    // The contact effect's file is added now, for the contacts reported by hand below.
    writeEffects({0x040000B7});
    sHavok::ContactRecord contact;
    contact.mPosition = ZeVector3(0.0f, 10.0f, 0.0f);
    contact.mLinearVelocityA = ZeVector3(0.0f, -500.0f, 0.0f);
    contact.mContactKind = 2;
    // Two conditions are tested at their edges: a contact counts from the fifth step after the
    // last report, and while at least 20 frames are left. 4 steps fail the first, 19 frames the
    // second; 5 steps with 20 frames pass both.
    const struct {
        const char* mpName;
        s32 mSteps;
        f32 mTimer;
        Plays mPlays;
        size_t mEffects;
    } contacts[] = {
        {"four steps after the last", 4, 100.0f, {}, 0},
        {"twenty frames left", 5, 20.0f, {{mpBank, 13}}, 1},
        {"during the fade", 5, 19.0f, {}, 0},
    };
    for (const auto& c : contacts) {
        SCOPED_TRACE(c.mpName);
        contact.mStepsSinceReport = c.mSteps;
        prop->mFTimer0 = c.mTimer;
        prop->onPhysicsContact(&contact, 0);
        EXPECT_EQ(takeSounds(), c.mPlays);
        EXPECT_EQ(takeEffects(uOm::kEffectLine),
                  std::vector<std::string>(c.mEffects, effectFile(0x040000B7)));
    }
    // The contact cases overwrote the timer, so it is put back to its value after the break's
    // frame.
    prop->mFTimer0 = 149.0f;
    // Leaves 1 on the timer: 149 - 148. The prop is nearly transparent but not finished until the
    // next frame, the 150th.
    frame(148);
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_LT(prop->mOmTransparency, 0.2f);
    frame(1);
    EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled) << "150 frames with the break's own";
}

TEST_F(Om8666Test, theMetalPropWithoutABodyKeepsItsPlaceAndStillEndsAfter150Frames) {
    // The layout exists but yields no body, which differs from a missing file: the prop still
    // starts and stands.
    uOm866a* prop = metal(true);
    const u32 before = bodyNum();
    prop->requestAction(4, 0);
    frame(1);
    EXPECT_EQ(prop->mpHavokBody, nullptr);
    EXPECT_EQ(bodyNum(), before);
    frame(148);
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
    // Compared exactly, because with no body to follow the position must not change at all. The
    // end comes from the timer alone, at 1 + 148 + 1 = 150 frames.
    EXPECT_EQ(prop->getPos(), kAt);
    frame(1);
    EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled);
}
