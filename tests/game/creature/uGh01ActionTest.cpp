/*
 * Exercises single steps of the creature's action and mode handlers by writing its state fields
 * directly and then calling the handler by hand. The first call enters the step and sets up speed,
 * timer or heading; further calls each stand for one frame. Results are read back from the
 * creature's own fields, so each case builds a fresh creature and no state carries over. Tests
 * that expect exact rolled values call fixRandom before they create one.
 */
#include "GharlRig.h"
#include "uGh01.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// The winged creature with the main object's random generator.
class Gh01Action : public GharlResourceTest {
protected:
    void fixRandom() { mpMain->mSystemFlag |= sVelderMain::SystemBenchmark; }
    static std::unique_ptr<uGh01> makeCreature() {
        auto creature = std::make_unique<uGh01>();
        creature->setState(cUnit::StateAlive);
        return creature;
    }
};

TEST_F(Gh01Action, aFlightEndsReturnedWithinItsRadiusAndNotWhenTimedOutOrBlocked) {
    // One flight: mAction goes into mRno2, and the last two fields decide both the expected
    // mIsReturn and the expected frame count.
    struct Case {
        u8 mAction;
        f32 mDistance;  // of the target point, straight ahead
        bool mIsBlocked;
        bool mIsReturn;
    };
    const Case cases[] = {
        {3, 399.0f, false, true},  {4, 399.0f, false, true}, {3, 450.0f, false, false},
        {5, 499.0f, false, true},  {6, 499.0f, false, true}, {5, 350.0f, true, false},
        {7, 499.0f, false, false},  // wandering picks new points near the generator
    };
    for (const Case& c : cases) {
        auto creature = makeCreature();
        // Starts at the opposite of the expected value, so a flight that never writes the flag
        // fails the check.
        creature->mIsReturn = !c.mIsReturn;
        creature->mTargetPoint = ZeVector3(0.0f, 0.0f, c.mDistance);
        creature->mGeneratorPos = ZeVector3(0.0f, 0.0f, 100000.0f);
        creature->mRno2 = c.mAction;
        creature->dispatchAction();
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy) << int(c.mAction);
        // Raised only after the entering call, so the block meets a flight already under way. Its
        // target at 350 is nearer than the 499 that action 5 reaches, which leaves the block as
        // the reason for not returning.
        if (c.mIsBlocked)
            creature->mScrAdj.mHitFlag = 1;
        u32 frames = 0;
        // The entering call is not counted. The cap of 300 lies above the expected 210, so a
        // flight that never ends stops here and fails the count instead of hanging the test.
        while ((creature->mStatus & uGharl::kStatusBusy) && frames < 300) {
            creature->dispatchAction();
            ++frames;
        }
        EXPECT_EQ(creature->mIsReturn, c.mIsReturn) << int(c.mAction) << " at " << c.mDistance;
        EXPECT_EQ(frames, c.mIsReturn || c.mIsBlocked ? 1u : 210u) << int(c.mAction) << " at " << c.mDistance;
    }
}

TEST_F(Gh01Action, fixedRandomValuesLaunchAtSeventeenRolledTenDegreesAndHoverFor190Frames) {
    fixRandom();
    auto creature = makeCreature();
    creature->setTrans(false);  // as its release leaves it
    creature->setPos(ZeVector3(0.0f, 100.0f, 0.0f));
    creature->mRno2 = 12;
    creature->dispatchAction();
    EXPECT_NEAR(length(creature->mSpd), 17.0f, 1.0e-4f);
    EXPECT_NEAR(creature->mSpd.y, 17.0f, 1.0e-4f) << "straight out of the generator below";
    // A turn by an angle about Y stores the sine of half that angle in the quaternion's y, so ten
    // degrees gives sin(5°), about 0.0872. The absolute value accepts either direction of roll.
    EXPECT_NEAR(std::fabs(creature->getQuat().y), std::sin(5.0f * 0.017453292f), 1.0e-5f);
    EXPECT_TRUE(creature->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(creature->isDrawEnable());
    auto hover = makeCreature();
    hover->mRno2 = 1;
    hover->dispatchAction();
    EXPECT_EQ(hover->mFTimer0, 190.0f);
}

TEST_F(Gh01Action, aKnockBackPlaysAMotionOfItsTableWhateverTheHitAngle) {
    auto creature = makeCreature();
    creature->mRno1 = 3;
    creature->mRno2 = 0;
    creature->modeHandler3();
    EXPECT_EQ(creature->mRno3, 1);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseFall));
    EXPECT_EQ(creature->mSpd, ZeVector3(0.0f, 0.0f, 20.0f)) << "no hit: pushed along +Z";
    // The first call only started the fall; these ten frames must be enough to bring the jump to
    // its off phase.
    for (u32 frame = 0; frame < 10; ++frame)
        creature->modeHandler3();
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseOff));
}

TEST_F(Gh01Action, aKnockBackFromStraightBehindTakesTheFirstMotionOfItsTable) {
    fixRandom();
    auto creature = makeCreature();
    // Must succeed before mpDmgInfo is dereferenced below, hence the assert.
    ASSERT_TRUE(creature->mHit.init(creature.get(), 1, true));
    cHit::DmgInfo& info = *creature->mHit.mpDmgInfo;
    info.Flag = true;
    info.DmgVec = ZeVector3(0.0f, 0.0f, 1.0f);
    ASSERT_EQ(creature->getHitAngle(), 2048) << "the signed angle is -2048";
    creature->mRno1 = 3;
    creature->mRno2 = 0;
    creature->modeHandler3();
    // The speed below equals the push without a hit, so this motion check is what shows that the
    // hit angle was used.
    EXPECT_TRUE(creature->isPlaying(96));
    EXPECT_EQ(creature->mSpd, ZeVector3(0.0f, 0.0f, 20.0f)) << "pushed along the hit";
}

TEST_F(Gh01Action, anAmbushFacesAwayFromItsGeneratorAndKeepsItsHeadingWhenAtIt) {
    struct Case {
        ZeVector3 mGenerator;
        ZeVector3 mHeading;  // before the ambush
        ZeVector3 mExpected;
    };
    // In the second case the generator offset is zero and gives no direction, so the old heading
    // must survive.
    const Case cases[] = {
        {ZeVector3(0.0f, 0.0f, -100.0f), ZeVector3(1.0f, 0.0f, 0.0f), ZeVector3(0.0f, 0.0f, 1.0f)},
        {ZeVector3(0.0f, 0.0f, 0.0f), ZeVector3(1.0f, 0.0f, 0.0f), ZeVector3(1.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        auto creature = makeCreature();
        creature->mGeneratorPos = c.mGenerator;
        creature->mMoveVec = c.mHeading;
        creature->mRno1 = 1;
        creature->mRno2 = 3;
        creature->modeHandler1();
        EXPECT_EQ(creature->mRno3, 1);
        EXPECT_NEAR(length(creature->mMoveVec - c.mExpected), 0.0f, 1.0e-5f) << c.mGenerator.z;
        // Row 2 is the forward axis; comparing it too catches a rotation that disagrees with
        // mMoveVec.
        const ZeVector3 forward = quatToMatrix(creature->getQuat()).row(2);
        EXPECT_NEAR(length(forward - c.mExpected), 0.0f, 1.0e-5f) << c.mGenerator.z;
    }
}

}  // namespace
