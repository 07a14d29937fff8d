/*
 * Checks the wing flaps and the motion layers of the flight. A flap holds a phase that steps on
 * with each update and is turned into an angle between two limits, which is written to the first
 * joint of its range. The phase part needs no joints, so most tests run without a model, and one
 * fixture binds a 64-joint chain to read the written rotations. The motion tests set the blend
 * direction, flight velocity and state by hand, call setFlightMotion() and read motion numbers and
 * weights from the three layers.
 */
#include "GameShared.h"
#include "GharlRig.h"
#include "ZeProperty.h"
#include "uGh08.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using WingFlap = uGh08::WingFlap;

// EXPECT does not stop here, so a wrong name is reported first and the caller then receives null.
ZeProperty* entry(ZePropertyList& list, const char* name) {
    ZeProperty* property = list.find(name);
    EXPECT_NE(property, nullptr) << name;
    return property;
}

TEST(Gh08WingFlap, aModelSetsUpOnlyTheFlapsWhoseEndJointItHas) {
    struct Case {
        u32 mJointNum;
        bool mIsSet[uGh08::kWingFlapNum];
    };
    // A flap is set up when its end joint is below the joint count. Flap 5 ends at joint 51, so 52
    // joints are just enough and 51 are one too few.
    const Case cases[] = {
        {40, {true, true, false, true, false, false}},   {64, {true, true, true, true, true, true}},
        {52, {true, true, true, true, true, true}},      {51, {true, true, true, true, true, false}},
        {0, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const auto creature = std::make_unique<uGh08>();
        creature->setupWingFlaps(c.mJointNum);
        for (u32 i = 0; i < uGh08::kWingFlapNum; ++i)
            EXPECT_EQ(creature->mWingFlap[i].mIsInit, c.mIsSet[i]) << c.mJointNum << " joints, flap " << i;
    }
    const auto creature = std::make_unique<uGh08>();
    creature->setupWingFlaps(64);
    const WingFlap& flap = creature->mWingFlap[5];
    EXPECT_EQ(flap.mStartJntNo, 48u);
    EXPECT_EQ(flap.mEndJntNo, 51u);
    EXPECT_FLOAT_EQ(flap.mRadY, -20.0f * kDegree);
    EXPECT_FLOAT_EQ(flap.mRadMin, -15.0f * kDegree);
    EXPECT_FLOAT_EQ(flap.mRateNow, -270.0f * kDegree);
    // In radians; it is -174 degrees, 6 short of a half turn. The first update takes -270 to -444
    // degrees, which wraps to -84.
    EXPECT_FLOAT_EQ(flap.mRateAdd, -3.0368729f);
}

// A step close to half a turn throws the angle from one side of its range to the other, while the
// small remainder lets the beat drift slowly.
TEST(Gh08WingFlap, theBeatNearlyReversesEveryFrameWithinItsLimits) {
    const auto owner = std::make_unique<uGh08>();  // no model: the phases run, no joint is written
    uModel& none = *owner;
    for (u32 i : {0u, 3u}) {
        WingFlap flap;
        flap.setup(i);
        f32 previous = flap.getAngle(flap.mRateNow);
        f32 lastStep = 0.0f;
        u32 reversals = 0;
        for (u32 frame = 0; frame < 100; ++frame) {
            flap.update(none);
            // The starting phase may lie outside this range, as flap 5 with -270 degrees does, so
            // the wrap has to work from the first update on.
            EXPECT_GE(flap.mRateNow, -kZePi) << i;
            EXPECT_LE(flap.mRateNow, kZePi) << i;
            const f32 angle = flap.getAngle(flap.mRateNow);
            // The margin covers float rounding at the turning points.
            EXPECT_GE(angle, flap.mRadMin - 1.0e-6f) << i;
            EXPECT_LE(angle, flap.mRadMax + 1.0e-6f) << i;
            const f32 step = angle - previous;
            // Two steps in opposite directions have a negative product. The first frame has no
            // earlier step and cannot count, so 99 is the most that 100 frames can give.
            reversals += step * lastStep < 0.0f ? 1 : 0;
            lastStep = step;
            previous = angle;
        }
        EXPECT_GT(reversals, 85u) << i;
    }
    WingFlap idle;  // never set up: no phase change
    // The step is set to 1 so that an update which ignored mIsInit would show in the phase.
    idle.mRateAdd = 1.0f;
    idle.update(none);
    EXPECT_EQ(idle.mRateNow, 0.0f);
}

TEST(Gh08WingFlap, thePageReadsAPhaseBackAsTheFlapAngleOfThatPhase) {
    WingFlap flap;
    flap.setup(0);  // -45 to 15 degrees
    ZePropertyList list;
    flap.registerProperties(list);
    EXPECT_NEAR(entry(list, "mRadY")->getF32(), -20.0f, 1.0e-4f);
    struct Case {
        const char* mName;
        f32 mWritten;
        f32 mRead;
    };
    // A written phase is a place in the range, and the whole range of 60 degrees is one full turn.
    // Both ends, -45 and 15, are therefore the same phase and read as the lower limit, while the
    // middle, -15, is the half turn and reads as 15. The change of mRadMax stands last because it
    // alters the range the other cases rely on.
    for (const Case& c :
         {Case{"mRateNow", -45.0f, -45.0f}, Case{"mRateNow", 15.0f, -45.0f}, Case{"mRateNow", -15.0f, 15.0f},
          Case{"mRateInit", -15.0f, 15.0f}, Case{"mRateAdd", 12.5f, 12.5f}, Case{"mRadMax", 30.0f, 30.0f}}) {
        ZeProperty* property = entry(list, c.mName);
        property->setF32(c.mWritten);
        EXPECT_NEAR(property->getF32(), c.mRead, 1.0e-3f) << c.mName << " " << c.mWritten;
    }
    // Equal limits have no phase: phase 0, the angle of the lower limit, no step.
    entry(list, "mRadMax")->setF32(-45.0f);
    // The conversion to a phase divides by the width of the range, which is 0 now.
    entry(list, "mRateNow")->setF32(10.0f);
    EXPECT_EQ(flap.mRateNow, 0.0f);
    EXPECT_NEAR(entry(list, "mRateNow")->getF32(), -45.0f, 1.0e-3f);
    entry(list, "mRateAdd")->setF32(10.0f);
    EXPECT_EQ(flap.mRateAdd, 0.0f);
}

/// A bound test creature on a 64-joint chain.
class Gh08WingFlapModel : public GharlResourceTest {
protected:
    // A flap works on any uModel, so the simple test creature is enough as long as it has the
    // joints.
    void SetUp() override {
        GharlResourceTest::SetUp();
        writeCommon();
        writeMember(false);
        writeModel(TestGharl::kModel, 64);
        mpCreature = static_cast<TestGharl*>(place(new TestGharl));
        frame();
        ASSERT_EQ(mpCreature->getState(), cUnit::StateAlive);
        ASSERT_EQ(mpCreature->getJointNum(), 64u);
    }
    void TearDown() override {
        // The creature is removed while the game set up by the base class still exists.
        remove(mpCreature);
        GharlResourceTest::TearDown();
    }
    TestGharl* mpCreature = nullptr;
};

TEST_F(Gh08WingFlapModel, theFirstJointTakesTheBeatAndTheRestOfTheRangeStaysStraight) {
    // A recognizable unit rotation (0.36 + 0.64 = 1) on the joints 28 to 31 and on the first one
    // beyond, so both a missing write and one too many would show.
    for (u32 n = 28; n <= 32; ++n)
        mpCreature->getJoint(n)->mQuat = ZeQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
    WingFlap flap;
    flap.setup(0);
    flap.update(*mpCreature);
    ZeMatrix expected = ZeMatrix::identity();
    // Read after the update, so the phase is the one the joint was written with.
    expected.setRotationXYZ(ZeVector3(0.0f, flap.mRadY, flap.getAngle(flap.mRateNow)));
    const ZeQuaternion want = matrixToQuat(expected);
    const ZeQuaternion got = mpCreature->getJoint(28)->mQuat;
    // A quaternion and its negative are the same rotation, so the sign of the product is ignored.
    EXPECT_NEAR(std::fabs(dot(want, got)), 1.0f, 1.0e-5f);
    for (u32 n = 29; n <= 31; ++n) {
        const ZeQuaternion q = mpCreature->getJoint(n)->mQuat;
        EXPECT_EQ(q.w, 1.0f) << n;
        EXPECT_EQ(q.y, 0.0f) << n;
    }
    EXPECT_EQ(mpCreature->getJoint(32)->mQuat.y, 0.6f);  // outside the range
}

TEST(Gh08FlightMotion, theLayersFollowTheAngleBetweenFacingAndFlight) {
    struct Case {
        const char* mName;
        ZeVector3 mBlend;
        ZeVector3 mFlight;
        u32 mLayer0;
        u32 mLayer1;
        f32 mWeight1;
    };
    // Layer 0 changes from motion 16 to 17 when the flight is no longer ahead, and layer 1 takes
    // 19 or 18 for the side. Its weight is the angle from straight ahead or straight back over 90
    // degrees. Where the blend direction already equals the flight there is nothing to turn; the
    // fifth case is 90 degrees off and gets 6 in one call, so its weight is 6 / 90.
    const Case cases[] = {
        {"ahead", {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 100.0f}, 16, 19, 0.0f},
        {"back", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -100.0f}, 17, 19, 0.0f},
        {"right", {1.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, 17, 19, 1.0f},
        {"left", {-1.0f, 0.0f, 0.0f}, {-100.0f, 0.0f, 0.0f}, 17, 18, 1.0f},
        {"six degrees a call", {0.0f, 0.0f, 1.0f}, {100.0f, 0.0f, 0.0f}, 16, 19, 6.0f / 90.0f},
        {"no horizontal flight", {0.0f, 0.0f, 1.0f}, {0.0f, 50.0f, 0.0f}, 16, 19, 0.0f},
    };
    for (const Case& c : cases) {
        const auto creature = std::make_unique<uGh08>();
        creature->mBlendVec = c.mBlend;
        creature->mFly.mMoveVec = c.mFlight;
        creature->setFlightMotion(false);
        EXPECT_EQ(creature->getMotion(0).getMotionNo(), c.mLayer0) << c.mName;
        EXPECT_EQ(creature->getMotion(1).getMotionNo(), c.mLayer1) << c.mName;
        EXPECT_NEAR(creature->getMotion(1).mBlend, c.mWeight1, 1.0e-4f) << c.mName;
        EXPECT_EQ(creature->getMotion(2).getMotionNo(), 0u) << c.mName;
    }
    const auto creature = std::make_unique<uGh08>();
    creature->mBlendVec = ZeVector3(1.0f, 0.0f, 0.0f);
    creature->setFlightMotion(true);  // the facing at once, a fresh blend
    EXPECT_EQ(creature->mBlendVec, ZeVector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(creature->getMotion(0).mInterFrame, 30.0f);
}

TEST(Gh08FlightMotion, theHoverLayerFadesOutAtSeventyPercentOfTheSpeedRange) {
    using Fly = uGh08::Fly;
    struct Case {
        u32 mState;
        f32 mSpeed;
        f32 mWeight;
    };
    // The numbers fit a range of 80 to 200 for the normal flight: 80 + 0.7 * 120 = 164 is the end
    // of the fade, and 122 lies halfway with (122 - 80) / 84 = 0.5. For the dash a range of 20 to
    // 400 ends the fade at 20 + 0.7 * 380 = 286. A hover keeps full weight at any of these speeds.
    for (const Case& c : {Case{Fly::StateMove, 164.0f, 0.0f}, Case{Fly::StateMove, 200.0f, 0.0f},
                          Case{Fly::StateMove, 122.0f, 0.5f}, Case{Fly::StateMove, 50.0f, 1.0f},
                          Case{Fly::StateDash, 286.0f, 0.0f}, Case{Fly::StateDash, 20.0f, 1.0f},
                          Case{Fly::StateHover, 200.0f, 1.0f}}) {
        const auto creature = std::make_unique<uGh08>();
        creature->mFly.mRno = c.mState;
        // Both speeds get the same value, so a row holds for whichever one its state reads.
        creature->mFly.mSpdNow = creature->mFly.mHighSpdNow = c.mSpeed;
        creature->setFlightMotion(true);
        EXPECT_NEAR(creature->getMotion(2).mBlend, c.mWeight, 1.0e-4f) << c.mState << " at " << c.mSpeed;
    }
}

TEST(Gh08FlightMotion, theFlapsBeatOnlyInFlappingFlight) {
    const auto creature = std::make_unique<uGh08>();
    creature->setupWingFlaps(64);
    const f32 phase = creature->mWingFlap[0].mRateNow;
    creature->afterJointUpdate();
    // Outside the flapping flight the wing draw pass is requested and the phases rest; the flag
    // reverses both.
    EXPECT_NE(creature->mDrawPassReq & uGh08::kDrawPassWing, 0);
    EXPECT_EQ(creature->mWingFlap[0].mRateNow, phase);
    creature->mMomentFlag |= uGh08::kMomentFlapping;
    creature->afterJointUpdate();
    EXPECT_EQ(creature->mDrawPassReq & uGh08::kDrawPassWing, 0);
    EXPECT_NE(creature->mWingFlap[0].mRateNow, phase);
    // The timer went from 0 to -1 and was raised by 9 in this first flapping frame.
    EXPECT_EQ(creature->mFlapSeTimer, 8.0f);
}

}  // namespace
