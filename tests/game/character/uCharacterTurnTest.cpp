/*
 * Pins down how a character turns, aims and steps, in angle units of 4096 to a full turn where yaw
 * 0 faces +z and 1024 faces +x. Most tests take a fighter from running(), which stands at the
 * origin unless given a position, then turn or move it and read the result through yaw12Of or the
 * fighter's own getters. Some methods multiply their step by the frame delta held in mpMain and
 * the raw ones do not, so tests that tell them apart set the delta first. In several tests the
 * calls build on the rotation left by earlier ones, so their order matters.
 */
#include "FighterTestSupport.h"
#include "GameShared.h"
#include "ZeAngle.h"

#include <cmath>

namespace {

/// The facing of a quaternion as a 12-bit yaw, 0..4095.
s32 yaw12Of(const ZeQuaternion& q) {
    // Row 2 is the rotated Z axis, so x over z gives yaw 0 for +z and a quarter turn for +x. The
    // mask comes after rounding, so -1024 reads as 3072 and a full 4096 reads as 0.
    const ZeVector3 z = quatToMatrix(q).row(2);
    return s32(std::lround(std::atan2(z.x, z.z) * kZeAnglePerRadian)) & 0xFFF;
}

// Compares component by component, so q and -q differ here although they are the same rotation. A
// tolerance of 0 demands equal components, which is how the tests prove that nothing was turned.
bool sameQuat(const ZeQuaternion& a, const ZeQuaternion& b, f32 tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
}

}  // namespace

TEST_F(CharacterTest, turnsStopAtTheirStepScaledOrRawAndAnswerWhetherTheGoalWasReached) {
    const ZeVector3 east(1000, 0, 0);
    const struct {
        const char* mpWhat;
        // Rows meant to tell scaled from raw steps need a value other than 1, because at 1 both
        // give the same yaw.
        f32 mFrameStep;
        bool mHasTarget;
        bool (*mpTurn)(uCharacter&, const ZeVector3&);
        // False does not always mean a turn is under way: without a target or an active hit the
        // answer is false with no turn, while without a local player it is true.
        bool mReached;
        s32 mYaw;  // after the turn
    } kCases[] = {
        {"straight ahead", 2.0f, false,
         [](uCharacter& c, const ZeVector3&) {
             return c.turnToward({0, 0, 500}, 64, 0);
         },
         true, 0},
        {"scaled at frame step 2", 2.0f, false,
         [](uCharacter& c, const ZeVector3& p) { return c.turnToward(p, 64, 0); }, false, 128},
        {"raw at frame step 2", 2.0f, false,
         [](uCharacter& c, const ZeVector3& p) { return c.turnTowardRaw(p, 64, 0); }, false, 64},
        {"a step that reaches", 1.0f, false,
         [](uCharacter& c, const ZeVector3& p) { return c.turnToward(p, 2000, 0); }, true, 1024},
        {"an offset turns the goal, unscaled", 2.0f, false,
         [](uCharacter& c, const ZeVector3& p) { return c.turnToward(p, 2000, -512); }, true, 512},
        {"from another point", 1.0f, false,
         [](uCharacter& c, const ZeVector3& p) {
             // From (1000, 0, -1000) to p at (1000, 0, 0) the direction is +z, which the fighter
             // already faces, so the goal counts as reached at once. Measured from the fighter's
             // own place, p would lie at 1024.
             return c.turnTowardFrom({1000, 0, -1000}, p, 2000, 0);
         },
         true, 0},
        {"from a point, raw", 2.0f, false,
         [](uCharacter& c, const ZeVector3& p) {
             return c.turnTowardFromRaw({0, 0, 1}, p, 32, 0);
         },
         false, 32},
        {"no target: no turn", 1.0f, false,
         [](uCharacter& c, const ZeVector3&) { return c.turnTowardTarget(2000, 0); }, false, 0},
        {"the target, raw", 2.0f, true,
         [](uCharacter& c, const ZeVector3&) { return c.turnTowardTarget(64, 0); }, false, 64},
        {"the target, scaled", 2.0f, true,
         [](uCharacter& c, const ZeVector3&) { return c.turnTowardTargetScaled(64, 0); }, false, 128},
        {"no local player", 1.0f, false,
         [](uCharacter& c, const ZeVector3&) { return c.turnTowardPlayer(64, 0); }, true, 0},
        {"no active hit", 1.0f, false, [](uCharacter& c, const ZeVector3&) { return c.turnTowardHit(64); },
         false, 0},
    };
    TestFighter* fighter = running();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        mpMain->mIsUseTurbo = c.mFrameStep == 1.0f;
        mpMain->setDelta(c.mFrameStep);
        // Starting every row unrotated keeps the rows independent, so mYaw is the whole turn made
        // by that row's call.
        fighter->setQuat(ZeQuaternion::identity());
        // The fighter serves as its own non-null target. Its own position gives no direction to
        // turn in, so the expected turn toward +x has to come from mTargetPos, which is filled in
        // for the rows without a target too.
        fighter->mpTarget = c.mHasTarget ? fighter : nullptr;
        fighter->mTargetPos = east;
        const ZeQuaternion before = fighter->getQuat();
        EXPECT_EQ(c.mpTurn(*fighter, east), c.mReached);
        EXPECT_NEAR(yaw12Of(fighter->getQuat()), c.mYaw, 1);
        // A yaw within one unit of 0 could hide a tiny turn, so these rows also require the
        // quaternion to be exactly what it was.
        if (c.mYaw == 0) {
            EXPECT_TRUE(sameQuat(fighter->getQuat(), before, 0.0f)) << "unchanged";
        }
    }
    fighter->mpTarget = nullptr;

    // The static form turns any quaternion by the scaled step.
    mpMain->mIsUseTurbo = true;
    // The delta is still 1 from the last table row, so the scaled step stays 100 out of the 1024
    // needed and the goal is not reached.
    ZeQuaternion q = ZeQuaternion::identity();
    EXPECT_FALSE(uCharacter::turnTowardQuat(q, {}, east, 100, 0));
    EXPECT_NEAR(yaw12Of(q), 100, 1);
}

TEST_F(CharacterTest, theHitRecordTurnsAndMeasuresTowardWhereTheHitCameFrom) {
    TestFighter* fighter = running();
    // An assertion rather than an expectation, because the next line dereferences mpDmgInfo.
    ASSERT_TRUE(fighter->mHit.init(fighter, 1, true));
    cHit::DmgInfo& info = *fighter->mHit.mpDmgInfo;
    info.DmgVec = ZeVector3(-10, 0, 0);  // pushed toward -x: the hit came from +x
    // DmgVec is already set here, so the 0 shows that Flag alone decides whether the record
    // counts. The same 0 is also the answer when facing the hit, as the last check shows.
    EXPECT_EQ(fighter->getHitAngle(), 0) << "no active record";
    info.Flag = true;
    EXPECT_EQ(fighter->getHitAngle(), 1024);
    EXPECT_EQ(fighter->getAngleFromDir(ZeVector3(10, 0, 0)), 4096 - 1024) << "from -x, masked";
    EXPECT_FALSE(fighter->turnTowardHit(512));
    EXPECT_NEAR(yaw12Of(fighter->getQuat()), 512, 1);
    // Only 512 units remain, so the step of 1024 is cut short at the goal instead of carrying the
    // yaw on to 1536.
    EXPECT_TRUE(fighter->turnTowardHit(1024));
    EXPECT_NEAR(yaw12Of(fighter->getQuat()), 1024, 1);
    EXPECT_EQ(fighter->getHitAngle(), 0) << "facing it";
}

TEST_F(CharacterTest, anglesToPointsAndDirectionsFollowTheFacing) {
    TestFighter* fighter = running({100, 0, 100});
    EXPECT_EQ(fighter->getDirAngle(), 0) << "unrotated";
    const struct {
        const char* mpWhat;
        ZeVector3 mPoint;
        // Size of the turn from the facing to the point, from 0 to 2048. The signed form has the
        // same size and is positive toward +x, and the differing heights in the table change
        // neither.
        u32 mGap;
        s32 mSigned;
        f32 mWorldYaw;
    } kCases[] = {
        {"ahead", {100, 0, 600}, 0, 0, 0.0f},
        {"to +x", {600, 50, 100}, 1024, 1024, kPi / 2},
        {"to -x", {-400, -50, 100}, 1024, -1024, -kPi / 2},
        {"behind, on the -z side", {100, 0, -400}, 2048, 2047, kPi},
        {"the position itself", {100, 0, 100}, 0, 0, kPi / 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        EXPECT_NEAR(f32(fighter->getAngleTo(c.mPoint)), f32(c.mGap), 1.0f);
        EXPECT_NEAR(f32(std::abs(fighter->getSignedAngleTo(c.mPoint))), f32(std::abs(c.mSigned)), 1.0f);
        // The product is negative only when the signs disagree, which the comparison of absolute
        // values above cannot notice. Rows expecting 0 pass with either sign.
        EXPECT_TRUE(fighter->getSignedAngleTo(c.mPoint) * c.mSigned >= 0) << "sign";
        EXPECT_NEAR(fighter->getAngleToPos(c.mPoint), c.mWorldYaw, 1e-5f);
    }
    fighter->setYawDegrees(90.0f);
    EXPECT_NEAR(fighter->getDirAngle(), 1024, 1);
    // The same kind of point gave 1024 while unrotated, so the gap is measured from the current
    // facing and not from +z.
    EXPECT_EQ(fighter->getAngleTo({600, 0, 100}), 0u);
    fighter->setYawDegrees(-90.0f);
    EXPECT_NEAR(fighter->getDirAngle(), 3072, 1) << "masked to 0..4095";

    // The yaw difference wraps once into -π..π.
    fighter->setYawDegrees(170.0f);
    // Target minus facing is -340 degrees, which one added turn brings to 20. The next check, 160
    // - 170 = -10, is already in range and stays as it is.
    EXPECT_NEAR(fighter->getAngleYDiff(-170.0f * 0.017453292f), 20.0f * 0.017453292f, 1e-4f);
    EXPECT_NEAR(fighter->getAngleYDiff(160.0f * 0.017453292f), -10.0f * 0.017453292f, 1e-4f);
}

TEST_F(CharacterTest, turnsAboutOneAxisAndTheirSignedAngles) {
    TestFighter* fighter = running();
    const ZeVector3 left(-1000, 0, 0);
    const ZeVector3 right(1000, 0, 0);
    // About Y the facing Z turns toward the point: positive to +x, negative to -x.
    EXPECT_NEAR(fighter->getSignedAngleAboutAxis(1, 2, right), kPi / 2, 1e-5f);
    EXPECT_NEAR(fighter->getSignedAngleAboutAxis(1, 2, left), -kPi / 2, 1e-5f);
    EXPECT_NEAR(fighter->getSignedAngleAboutAxis(1, 2, {300, 800, 300}), kPi / 4, 1e-5f) << "height dropped";
    // A positive turn about X carries Z toward -y, so a point above and ahead gives a negative
    // angle.
    EXPECT_NEAR(fighter->getSignedAngleAboutAxis(0, 2, {0, 1000, 1000}), -kPi / 4, 1e-5f) << "about X";

    EXPECT_FALSE(fighter->rotateTowardPointAboutAxis(1, 2, right, 0.5f, 0.0f));
    EXPECT_NEAR(fighter->getSignedAngleAboutAxis(1, 2, right), kPi / 2 - 0.5f, 1e-5f);
    // About 1.07 radians remain after the first step of 0.5, so a step of 2 reaches the point and
    // stops there.
    EXPECT_TRUE(fighter->rotateTowardPointAboutAxis(1, 2, right, 2.0f, 0.0f));
    EXPECT_NEAR(fighter->getDirAngle(), 1024, 1);
    // An offset aims a turned reference: the facing ends short of the point by it.
    EXPECT_TRUE(fighter->rotateTowardPointAboutAxis(1, 2, {0, 0, 1000}, 3.0f, 0.5f));
    EXPECT_NEAR(fighter->getSignedAngleAboutAxis(1, 2, {0, 0, 1000}), 0.5f, 1e-4f);
}

TEST_F(CharacterTest, aYawStepsTowardItsTargetAndLandsExactlyOnIt) {
    const struct {
        f32 mYaw, mTarget;
        // In 4096ths of a turn, while the yaws are radians: 0.1 radians is about 65 units, so a
        // step of 100 arrives and one of 10 does not.
        s32 mStep;
        bool mReached;
        f32 mAfter;
    } kCases[] = {
        {0.0f, 0.1f, 100, true, 0.1f},   {0.0f, 0.1f, 10, false, 10 * kZeAngleStep},
        {3.0f, -3.0f, 200, true, -3.0f},  // 184 units across the half turn
        {0.5f, 0.2f, 200, true, 0.2f},   {0.5f, -0.5f, 64, false, 0.5f - 64 * kZeAngleStep},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mTarget);
        f32 yaw = c.mYaw;
        EXPECT_EQ(uCharacter::stepYawToward(yaw, c.mTarget, c.mStep), c.mReached);
        if (c.mReached) {
            // Exact equality holds only if arrival stores the target itself. Crossing the half
            // turn from 3.0 must give -3.0, not the equivalent 3.28.
            EXPECT_EQ(yaw, c.mTarget) << "exactly";
        } else {
            EXPECT_NEAR(yaw, c.mAfter, 1e-4f);
        }
    }
}

TEST_F(CharacterTest, theMoveDirectionTowardAPointIsItsUnitDirectionAndStaysAtThePoint) {
    TestFighter* fighter = running(ZeVector3(10.0f, 0.0f, 0.0f));
    fighter->setMoveDirTo(ZeVector3(10.0f, 30.0f, 40.0f));
    // The offset (0, 30, 40) has length 50, giving (0, 0.6, 0.8). Height counts here, unlike in
    // the yaw angles.
    EXPECT_TRUE(nearVec(fighter->mMoveVec, ZeVector3(0.0f, 0.6f, 0.8f), 1e-6f));
    fighter->setMoveDirTo(ZeVector3(10.0f, 0.0f, 0.0f));
    // A zero offset cannot be normalised, so the earlier direction is kept.
    EXPECT_TRUE(nearVec(fighter->mMoveVec, ZeVector3(0.0f, 0.6f, 0.8f), 1e-6f))
        << "no direction at the point";
}

TEST_F(CharacterTest, theRotationsAndStepsAlongTheOwnAxes) {
    TestFighter* fighter = running();
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    fighter->rotateY(256);
    // 256 times the delta of 2 gives 512; the raw 512 below adds to it unscaled, reaching 1024.
    // The moves after that are scaled too: 10 becomes 20 and 5 becomes 10.
    EXPECT_NEAR(fighter->getDirAngle(), 512, 1) << "scaled";
    fighter->rotateYRaw(512);
    EXPECT_NEAR(fighter->getDirAngle(), 1024, 1);
    // Facing +x: forward is +x and the side axis -z.
    fighter->moveForward(10.0f);
    EXPECT_TRUE(nearVec(fighter->getPos(), ZeVector3(20, 0, 0), 1e-3f));
    fighter->moveSide(5.0f);
    EXPECT_TRUE(nearVec(fighter->getPos(), ZeVector3(20, 0, -10), 1e-3f));
    // About the own X axis, raw: the facing pitches and the yaw stays.
    fighter->rotateAboutAxis(0, 512);
    const ZeVector3 facing = quatToMatrix(fighter->getQuat()).row(2);
    // An eighth of a turn shows the step is raw, since doubling it would point the facing straight
    // up or down. The absolute value leaves the pitch direction open.
    EXPECT_NEAR(std::fabs(facing.y), std::sin(512 * kZeAngleStep), 1e-5f);
    EXPECT_NEAR(fighter->getDirAngle(), 1024, 1);

    // Axes past Z turn nothing and measure nothing.
    const ZeQuaternion before = fighter->getQuat();
    fighter->rotateAboutAxis(3, 512);
    fighter->rotateBodyKeepJoint(7, 512);
    // The first call has a bad turning axis and the second a bad reference axis, so each argument
    // is tested alone. The fighter is at (20, 0, -10), so the origin is a real direction and the
    // refusal comes from the index.
    EXPECT_FALSE(fighter->rotateTowardPointAboutAxis(3, 2, {}, 1.0f, 0.0f));
    EXPECT_FALSE(fighter->rotateTowardPointAboutAxis(1, 9, {}, 1.0f, 0.0f));
    EXPECT_EQ(fighter->getSignedAngleAboutAxis(1, 3, {}), 0.0f);
    EXPECT_TRUE(sameQuat(fighter->getQuat(), before, 0.0f));
}
