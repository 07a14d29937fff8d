/*
 * Drives the flight state machine on its own, without a stage or a model. The fixture holds one
 * flight together with the position and rotation that move() changes in place, so successive runs
 * continue a single path frame by frame. A test either calls a start method or writes state,
 * velocity and speed straight into the fields, then steps the flight and checks where it has got
 * to. Part of the tuning is static and shared by all flights, so a changed value acts on whatever
 * is stepped after it.
 */
#include "GameMath.h"
#include "TestGharl.h"
#include "ZeProperty.h"
#include "uGh08.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using Fly = uGh08::Fly;

const ZeQuaternion kLevel = ZeQuaternion::identity();  // facing +Z, upright

/// The flight with the class-wide tuning restored after each test.
class Gh08Fly : public testing::Test {
protected:
    // Static tuning outlives mFly, so the values are copied before the test body can change them.
    void SetUp() override {
        mSavedTackleEndTimerMax = Fly::mTackleEndTimerMax;
        mSavedHomingInterval = Fly::mHomingInterval;
    }
    void TearDown() override {
        Fly::mTackleEndTimerMax = mSavedTackleEndTimerMax;
        Fly::mHomingInterval = mSavedHomingInterval;
    }
    // Position and rotation carry over between calls: run(1) followed by run(49) is the same
    // flight as run(50).
    void run(u32 frames, const uCharacter* target = nullptr) {
        for (u32 i = 0; i < frames; ++i)
            mFly.move(mPos, mQuat, target);
    }
    /// Heading +Z at `speed`.
    void cruise(f32 speed) {
        // Velocity and scalar speed are separate fields and have to agree. State, timers and
        // destination keep their values.
        mFly.mMoveVec = ZeVector3(0.0f, 0.0f, speed);
        mFly.mSpdNow = speed;
    }

    Fly mFly;
    ZeVector3 mPos;
    ZeQuaternion mQuat = kLevel;
    f32 mSavedTackleEndTimerMax = 0.0f;
    f32 mSavedHomingInterval = 0.0f;
};

// The result is in radians; tests that think in degrees convert it themselves.
f32 angleOf(const ZeVector3& a, const ZeVector3& b) { return angleBetween(a, b); }

TEST_F(Gh08Fly, isRegisteredAtTheTopWithItsTuningPageAndFields) {
    const ZeClassInfo* record = ZeClassInfo::findByName("uGh08::Fly");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getParent(), &ZeClassInfo::top());
    EXPECT_EQ(record->getId(), ZeClassInfo::hashName("uGh08::Fly"));
    ZeObject* made = record->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(zeCast<Fly>(made)->mSpdNow, 10.0f);
    EXPECT_EQ(zeCast<Fly>(made)->mMoveVec.y, 10.0f);
    EXPECT_EQ(zeCast<Fly>(made)->mHighSpdNow, 20.0f);
    delete made;

    ZePropertyList list;
    mFly.registerProperties(list);
    // Joining the names with commas lets one search check both presence and order. An entry with
    // an empty name shows up as two commas in a row.
    std::string names;
    for (u32 i = 0; i < list.count(); ++i)
        names += std::string(list.at(i)->getName()) + ",";
    EXPECT_NE(names.find("uGh08::Fly static,uGh08::Normal Move,mSpdMax,"), std::string::npos) << names;
    EXPECT_NE(names.find("mMoveToWaitSubSpd,,uGh08::High Speed Move,mHighSpdMax,"), std::string::npos);
    EXPECT_NE(names.find("mTackleEndTimerMax,,,mDestination,mMoveVec,mRno,"), std::string::npos);
    EXPECT_NE(names.find("mTackleEndTimer,mIsThrough,mInSlow,mInStop,"), std::string::npos);
    EXPECT_EQ(names.find("mMoveTimer,"), std::string::npos);
    // This is the peak speed of the hover's bob: a sine 264 high over 120 frames gives 264 * 2 *
    // pi / 120 = 13.82.
    EXPECT_NEAR(Fly::getWaitSpeed(), 13.82f, 0.01f);
}

TEST_F(Gh08Fly, aFarFlightAcceleratesToTheTopThenDecaysAndKeepsTheFloor) {
    // Even 320 frames at the top speed of 200 cover only 64000 units, so the destination's rings
    // are not reached and the speed depends on flight time alone.
    mFly.moveTo(ZeVector3(0.0f, 0.0f, 1.0e6f));
    mFly.mMoveVec = ZeVector3(0.0f, 0.0f, 10.0f);
    run(60);
    EXPECT_FLOAT_EQ(mFly.mSpdNow, 200.0f);
    run(120);  // 180 frames of flight
    EXPECT_FLOAT_EQ(mFly.mSpdNow, 200.0f);
    // The decay begins after frame 180 and has to take off 190 within these 40 frames, at least
    // 4.75 a frame.
    run(40);
    EXPECT_FLOAT_EQ(mFly.mSpdNow, 10.0f);
    run(100);
    EXPECT_FLOAT_EQ(mFly.mSpdNow, 10.0f);
    EXPECT_FLOAT_EQ(length(mFly.mMoveVec), 10.0f);
    EXPECT_FALSE(mFly.mIsThrough);
    EXPECT_EQ(mFly.mRno, Fly::StateMove);
}

// At 200 a frame the flight needs about 15 frames to cover the 3000 units, so 80 frames are enough
// to pass through the ring and out on the far side.
TEST_F(Gh08Fly, leavingTheSlowRingKeepsTheSpeedUntilTheNextMoveTo) {
    mFly.moveTo(ZeVector3(0.0f, 0.0f, 3000.0f));
    cruise(200.0f);
    bool wasOutside = false;
    for (u32 i = 0; i < 80; ++i) {
        const f32 before = mFly.mSpdNow;
        // Sampled before the step, because the rule concerns a frame that begins outside the ring
        // after passing through it.
        const bool isOutside = mFly.mIsThrough && !mFly.mInSlow;
        run(1);
        if (isOutside) {
            wasOutside = true;
            EXPECT_EQ(mFly.mSpdNow, before) << "frame " << i;
        }
    }
    // Without this the loop could pass with no frame having met the condition.
    EXPECT_TRUE(wasOutside);
    EXPECT_TRUE(mFly.mIsThrough);
    mFly.moveTo(ZeVector3(0.0f, 0.0f, 1.0e6f));
    EXPECT_FALSE(mFly.mIsThrough);
    EXPECT_EQ(mFly.mMoveTimer, 0.0f);
}

// Velocity and destination are exactly opposite, so the two alone give no axis to turn about. The
// flight has to pick the vertical plane, which is why x stays at 0 while y rises.
TEST_F(Gh08Fly, aDestinationStraightBehindPullsUpIntoALoop) {
    mFly.moveTo(ZeVector3(0.0f, 0.0f, -20000.0f));
    cruise(100.0f);
    mFly.mMoveTimer = 0.0f;
    run(1);
    EXPECT_GT(mFly.mMoveVec.y, 0.0f);
    EXPECT_EQ(mFly.mMoveVec.x, 0.0f);
    f32 highest = 0.0f;
    // The loop stops once the flight heads clearly back along -Z; the 200 frames are a bound for a
    // turn that does not finish.
    for (u32 i = 0; i < 200 && mFly.mMoveVec.z > -50.0f; ++i) {
        run(1);
        highest = std::max(highest, mPos.y);
    }
    EXPECT_LT(mFly.mMoveVec.z, -50.0f);  // turned round
    EXPECT_GT(highest, 1000.0f);
    EXPECT_NEAR(mPos.x, 0.0f, 1.0e-3f);
}

TEST_F(Gh08Fly, aSlowFlightInsideTheStopRingBrakesIntoAHover) {
    mFly.moveTo(ZeVector3(0.0f, 0.0f, 200.0f));
    cruise(10.0f);
    // Set by hand, since the flight starts inside the ring and has not flown through it.
    mFly.mIsThrough = true;
    run(1);
    EXPECT_EQ(mFly.mRno, Fly::StateBrake);
    run(60);
    EXPECT_EQ(mFly.mRno, Fly::StateHover);
    EXPECT_EQ(mFly.mAdjustRadiusNow, 1.0f);
}

// A bob cycle lasts 120 frames, so a wait time of 0 starts on the upward half and 60, half a cycle
// later, on the downward half. Starting at the wrong one would reverse the motion with a jerk when
// the brake hands over.
TEST_F(Gh08Fly, theHoverBobContinuesInTheVerticalDirectionTheBrakeEndedIn) {
    struct Case {
        f32 rise;
        f32 waitTime;
    };
    for (const Case& c : {Case{10.0f, 0.0f}, Case{-10.0f, 60.0f}}) {
        mFly = Fly();
        mPos = ZeVector3();
        mFly.mRno = Fly::StateBrake;
        mFly.mMoveVec = ZeVector3(0.0f, c.rise, 30.0f);
        mFly.mSpdNow = 20.0f;
        // Stops on the frame that enters the hover, before the bob has advanced mWaitTime.
        for (u32 i = 0; i < 60 && mFly.mRno == Fly::StateBrake; ++i)
            run(1);
        ASSERT_EQ(mFly.mRno, Fly::StateHover) << c.rise;
        EXPECT_EQ(mFly.mWaitTime, c.waitTime);
        // The brake ends at the bob's own peak speed, so the speed does not jump either.
        EXPECT_NEAR(length(mFly.mMoveVec), Fly::getWaitSpeed(), 1.0e-3f);
        const f32 y = mPos.y;
        run(1);
        EXPECT_EQ(mPos.y > y, c.rise > 0.0f) << c.rise;
    }
}

TEST_F(Gh08Fly, aHoverCycleEndsInTheNormalFlight) {
    mFly.moveTo(ZeVector3(0.0f, 0.0f, 5000.0f));
    mFly.resumeMove();
    EXPECT_FALSE(mFly.isMoving());
    run(30);
    EXPECT_GT(mPos.y, 250.0f);  // a quarter cycle up: 264 at the top
    // Frame 119 is one short of the cycle: 264 * sin(357 degrees) is about -14, hence the margin
    // of 20. The next frame completes it and hands over to the normal flight.
    run(89);
    EXPECT_EQ(mFly.mRno, Fly::StateHoverMove);
    EXPECT_LT(std::fabs(mPos.y), 20.0f);  // back near the start
    run(1);
    EXPECT_TRUE(mFly.isMoving());
}

TEST_F(Gh08Fly, theDashArrivesOnlyOnceSlowedEvenPastItsDestination) {
    mFly.mHighSpdNow = 400.0f;
    mFly.dashTo(ZeVector3(0.0f, 0.0f, 500.0f));
    run(1);
    // The dash loses 50 before it moves: 400 - 50 = 350. The second frame adds 300 and reaches
    // 650, beyond the destination at 500, yet the dash goes on because it is still too fast to
    // arrive.
    EXPECT_FLOAT_EQ(mPos.z, 350.0f);
    EXPECT_EQ(mFly.mRno, Fly::StateDash);
    run(1);
    EXPECT_GT(mPos.z, 500.0f);  // on through
    run(10);
    EXPECT_EQ(mFly.mRno, Fly::StateHover);
    // Arrival puts the position exactly on the destination, which takes back the overshoot, and
    // the dash speed returns to its starting value.
    EXPECT_EQ(mPos.z, 500.0f);
    EXPECT_EQ(mFly.mHighSpdNow, 20.0f);
}

// The direction to the destination has no length here, so normalizing it without a check would
// give NaN.
TEST_F(Gh08Fly, aDashStartedAtItsDestinationHoldsAndArrives) {
    mPos = ZeVector3(10.0f, 20.0f, 30.0f);
    mFly.dashTo(mPos);
    run(1);
    EXPECT_EQ(mFly.mRno, Fly::StateHover);
    EXPECT_EQ(mPos, ZeVector3(10.0f, 20.0f, 30.0f));
    EXPECT_FALSE(std::isnan(mFly.mMoveVec.y));
}

TEST_F(Gh08Fly, homingTurnsOneDegreeAFrameAndGivesUpBeyondEightyDegrees) {
    struct Case {
        f32 degrees;
        f32 turned;
    };
    // 45 and 79 degrees lie within the limit and turn by the full degree, 85 lies beyond it and
    // keeps its heading, and 0.5 turns only by what is left, without overshooting.
    for (const Case& c : {Case{45.0f, 1.0f}, Case{79.0f, 1.0f}, Case{85.0f, 0.0f}, Case{0.5f, 0.5f}}) {
        mFly = Fly();
        mPos = ZeVector3();
        mQuat = kLevel;
        const f32 a = c.degrees * kZePi / 180.0f;
        mFly.mDestination = ZeVector3(std::sin(a), 0.0f, std::cos(a)) * 5000.0f;
        // With no target the destination written above stays in force.
        mFly.startHoming(mPos, mQuat, nullptr);
        EXPECT_EQ(mFly.mRno, Fly::StateHomingWait);
        EXPECT_EQ(mFly.mSpdNow, 0.0f);
        mFly.startHomingDash();
        EXPECT_FLOAT_EQ(length(mFly.mMoveVec), 500.0f);
        const ZeVector3 before = mFly.mMoveVec;
        run(1);
        EXPECT_NEAR(angleOf(before, mFly.mMoveVec) * 180.0f / kZePi, c.turned, 0.02f) << c.degrees;
        // The dash starts at 500 and gains 2 a frame, also when it does not turn.
        EXPECT_FLOAT_EQ(length(mFly.mMoveVec), 502.0f);
        // The creature faces its velocity.
        EXPECT_LT(angleOf(quatToMatrix(mQuat).row(2), mFly.mMoveVec), 1.0e-3f) << c.degrees;
    }
}

TEST_F(Gh08Fly, theHomingPointFollowsTheTargetEveryFrameWithIntervalZero) {
    TestGharl target;
    target.mGroup = uCharacter::GroupCreature;
    target.setPos(ZeVector3(0.0f, 0.0f, 3000.0f));
    mFly.startHoming(mPos, mQuat, &target);
    // The aim is 750 above a creature and 730 above a human, measured here from the target's own
    // height of 0 because there is no ground.
    EXPECT_EQ(mFly.mDestination, ZeVector3(0.0f, 750.0f, 3000.0f));
    target.setPos(ZeVector3(100.0f, 0.0f, 3000.0f));
    run(1, &target);
    EXPECT_EQ(mFly.mDestination, ZeVector3(100.0f, 750.0f, 3000.0f));
    EXPECT_EQ(mPos, ZeVector3());  // the wind-up does not move
    target.mGroup = uCharacter::GroupHuman;
    target.setPos(ZeVector3(200.0f, 0.0f, 3000.0f));
    run(1, &target);
    EXPECT_EQ(mFly.mDestination, ZeVector3(200.0f, 730.0f, 3000.0f));

    Fly::mHomingInterval = 3.0f;
    mFly.startHoming(mPos, mQuat, &target);
    target.setPos(ZeVector3(300.0f, 0.0f, 3000.0f));
    run(1, &target);  // refreshes, then waits three frames
    EXPECT_EQ(mFly.mDestination.x, 300.0f);
    target.setPos(ZeVector3(400.0f, 0.0f, 3000.0f));
    // The three waiting frames keep the old point at 300 although the target has moved on; the
    // fourth takes 400.
    run(3, &target);
    EXPECT_EQ(mFly.mDestination.x, 300.0f);
    run(1, &target);
    EXPECT_EQ(mFly.mDestination.x, 400.0f);
}

TEST_F(Gh08Fly, theRecoilDriftsBackSlowingAndWithoutLengthHoldsForever) {
    cruise(500.0f);
    mFly.startRecoil();
    run(1);
    // The drift runs against the +Z heading and at far less than the cruising speed of 500.
    EXPECT_FLOAT_EQ(mPos.z, -147.0f);
    run(49);
    EXPECT_EQ(mFly.mRno, Fly::StateHover);
    EXPECT_EQ(mFly.mTackleEndTimer, 0.0f);

    // A length of 0 means no drift and no end: the state is still the recoil after 500 frames, ten
    // times what the first one took.
    Fly::mTackleEndTimerMax = 0.0f;
    mPos = ZeVector3();
    cruise(500.0f);
    mFly.startRecoil();
    run(500);
    EXPECT_EQ(mFly.mRno, Fly::StateRecoil);
    EXPECT_EQ(mPos, ZeVector3());
}

TEST_F(Gh08Fly, aZeroVelocityStaysZeroInsteadOfDividing) {
    for (u32 state : {u32(Fly::StateMove), u32(Fly::StateBrake), u32(Fly::StateRecoil)}) {
        mFly = Fly();
        mPos = ZeVector3();
        mFly.mDestination = ZeVector3(0.0f, 0.0f, 5000.0f);
        mFly.mRno = state;
        // The state is written directly, without startRecoil(), so the recoil's timer needs a
        // running value of its own.
        mFly.mTackleEndTimer = 20.0f;
        mFly.mMoveVec = ZeVector3();
        run(1);
        EXPECT_FALSE(std::isnan(mPos.x) || std::isnan(mPos.y) || std::isnan(mPos.z)) << state;
        EXPECT_FALSE(std::isnan(mFly.mMoveVec.y)) << state;
    }
}

TEST_F(Gh08Fly, theUprightCorrectionTurnsTenDegreesAFrame) {
    rotateQuatZ(mQuat, 0.5f);
    mFly.mRno = Fly::StateHover;
    run(1);
    // 0.5 radians is 28.65 degrees, so one frame leaves 18.65. The next leaves 8.65 and the one
    // after takes the rest, well within the three frames run below.
    EXPECT_NEAR(angleOf(quatToMatrix(mQuat).row(1), ZeVector3(0.0f, 1.0f, 0.0f)), 0.5f - 0.1745329f, 1.0e-4f);
    run(3);
    EXPECT_NEAR(angleOf(quatToMatrix(mQuat).row(1), ZeVector3(0.0f, 1.0f, 0.0f)), 0.0f, 1.0e-3f);
    mFly.mRno = 99;  // an unknown state does nothing
    // Tilted again so that a correction would have something to change; the bytes are compared
    // because not even rounding may differ.
    rotateQuatZ(mQuat, 0.5f);
    const ZeQuaternion before = mQuat;
    run(1);
    EXPECT_EQ(std::memcmp(&before, &mQuat, sizeof(mQuat)), 0);
}

}  // namespace
