/*
 * Drives the camera's stick-to-aim calculation on its own, with no camera unit or character behind
 * it. Tests write raw pad values into a SightControl, call update through aimOnce, and compare the
 * returned aim point or the speed left in the object. Acceleration state lives in that object
 * between calls, so the order of calls on one Sight matters, while the aim point is carried on
 * only where a test feeds it back in. Two tests also switch flags on the shared sVelderPad
 * instance and put them back before checking their results.
 */
#include "CameraTestSupport.h"
#include "sVelderPad.h"

#include <cmath>

namespace {

using Sight = uCtrlCamera::SightControl;

// The centre is raised to y 100, so code that mistook the world origin for the centre would give
// visibly different points.
const ZeVector3 kCentre(0.0f, 100.0f, 0.0f);
constexpr f32 kRadius = 500.0f;

/// One aim frame with the stick at (x, y) and the camera axes of the identity.
ZeVector3 aimOnce(Sight& sight, s32 x, s32 y, ZeVector3 start = kCentre + ZeVector3(0.0f, 0.0f, -kRadius)) {
    // update moves the point it is given. start is a by-value copy, so the result is handed back
    // through the return value and the caller's vector stays as it was.
    sight.mPadX = x;
    sight.mPadY = y;
    sight.update(ZeMatrix::identity(), start, kCentre, kRadius, 1.0f);
    return start;
}

/// Holds the stick fully right for `frames` frames; the speed after each.
std::vector<f32> holdRight(Sight& sight, u32 frames) {
    std::vector<f32> speeds;
    for (u32 i = 0; i < frames; ++i) {
        // Every call starts from the default point again, so the aim does not travel over the
        // frames; only the speed and acceleration state inside sight build up.
        aimOnce(sight, 32767, 0);
        speeds.push_back(sight.mSpdNow);
    }
    return speeds;
}

}  // namespace

// A deflection of (3000, -2000) has a length of about 3606, inside the dead zone. The acceleration
// fields are filled with leftovers of an earlier hold first, because on a fresh object the reset
// could not be told from doing nothing. A mMoveDirOld of -1 stands for no previous direction.
TEST_F(CameraTest, aStickInsideTheDeadZoneMovesNothingAndResetsTheAcceleration) {
    Sight sight;
    sight.applySpeed(10);
    sight.mAccelTime = 5.0f;
    sight.mSpdNow = 0.03f;
    sight.mMoveDirOld = 1024;
    const ZeVector3 start = kCentre + ZeVector3(0.0f, 0.0f, -kRadius);
    EXPECT_TRUE(nearVec(aimOnce(sight, 3000, -2000), start, 1e-3f));
    EXPECT_EQ(sight.mAccelTime, 0.0f);
    EXPECT_EQ(sight.mSpdNow, sight.mSpdBase);
    EXPECT_EQ(sight.mMoveDirOld, -1);
    EXPECT_FALSE(sight.mPadMoveFlag);
}

TEST_F(CameraTest, theSpeedOptionsOfTheFirstGroupNeverChangeTheSpeed) {
    for (u32 index = 0; index < 8; ++index) {
        Sight sight;
        sight.applySpeed(index);
        EXPECT_FALSE(sight.mAccelFlag) << "speed " << index;
        // The comparison is exact on purpose: with mAccelFlag off not even one small step may be
        // added during the 30 frames.
        for (f32 speed : holdRight(sight, 30))
            ASSERT_EQ(speed, sight.mSpdBase) << "speed " << index;
    }
}

// The numbers for option 8 are a base of 0.009, a step of 0.001 and a maximum of 0.034. The climb
// therefore takes 25 frames: after the release, frames 0 to 14 stay at the base, frame 15 gives
// 0.010 and frame 39 reaches 0.034.
TEST_F(CameraTest, aHeldStickAcceleratesAfterItsHoldTimeUntilTheMaximum) {
    Sight sight;
    sight.applySpeed(8);
    EXPECT_TRUE(sight.mAccelFlag);
    sight.mSpdNow = sight.mSpdBase;
    // Right after the option the hold time is already full: the first hold accelerates at once.
    EXPECT_NEAR(holdRight(sight, 1)[0], 0.009f + 0.001f, 1e-6f);

    // Letting the stick go empties the hold time as well as the speed, so the second hold has to
    // wait 15 frames where the first one did not.
    aimOnce(sight, 0, 0);
    EXPECT_EQ(sight.mSpdNow, 0.009f);
    const std::vector<f32> speeds = holdRight(sight, 60);
    for (u32 i = 0; i < 15; ++i)
        EXPECT_EQ(speeds[i], 0.009f) << "frame " << i;
    for (u32 i = 15; i < 40; ++i)
        EXPECT_NEAR(speeds[i], 0.009f + 0.001f * f32(i - 14), 1e-5f) << "frame " << i;
    EXPECT_NEAR(speeds[59], 0.034f, 1e-6f) << "held at the maximum";
}

// Each case builds up ten steps of speed and then turns the stick once. A dropped speed reads as
// base plus one step, not base, because the same frame already accelerates again. Of the forward
// turns, 60 units (about 5.3 degrees) keep the speed and 95 (about 8.3 degrees) lose it, whereas
// backwards even 10 units are enough.
TEST_F(CameraTest, turningTheStickFartherThanTheLimitOrBackwardsDropsTheSpeed) {
    // Full right is direction 1024; the turns in 4096 units a turn.
    const struct {
        f32 mTurn;
        bool mDrops;
    } cases[] = {{60.0f, false}, {95.0f, true}, {-10.0f, true}};
    for (const auto& c : cases) {
        Sight sight;
        sight.applySpeed(8);
        sight.mAdjustLoop = 1;  // the direction is taken after the curve
        holdRight(sight, 10);
        ASSERT_GT(sight.mSpdNow, sight.mSpdBase);
        // 651.8986 is 4096 / (2 pi), which turns direction units into radians. Sine goes to x and
        // cosine to y, so direction 0 is stick up and 1024 is stick right.
        const f32 angle = (1024.0f + c.mTurn) / 651.8986f;
        aimOnce(sight, s32(std::sin(angle) * 32767.0f), s32(std::cos(angle) * 32767.0f));
        EXPECT_EQ(sight.mSpdNow == sight.mSpdBase + sight.mAccel, c.mDrops) << "turn " << c.mTurn;
    }
}

// Bit 0 of the option flips y and bit 1 flips x, so 3 flips both. The wanted point comes from an
// unreversed Sight fed with stick values whose signs are already changed.
TEST_F(CameraTest, theReverseOptionInvertsTheAxes) {
    const struct {
        u32 mReverse;
        s32 mSignX, mSignY;
    } cases[] = {{1, 1, -1}, {2, -1, 1}, {3, -1, -1}};
    for (const auto& c : cases) {
        Sight plain, reversed;
        plain.mAccelFlag = reversed.mAccelFlag = false;
        reversed.mReversePad = c.mReverse;
        const ZeVector3 want = aimOnce(plain, 20000 * c.mSignX, 15000 * c.mSignY);
        EXPECT_TRUE(nearVec(aimOnce(reversed, 20000, 15000), want, 1e-3f)) << "reverse " << c.mReverse;
    }
}

TEST_F(CameraTest, theAimNeverRisesAboveFortyFiveDegreesOverTheCentre) {
    Sight sight;
    sight.applySpeed(23);
    ZeVector3 aim = kCentre + ZeVector3(0.0f, 0.0f, -kRadius);
    // Here the aim is fed back frame after frame, so it climbs until the limit stops it. With
    // radius 500 the highest point is 500 x 0.7071 = 353.55 above the centre. The checks after the
    // loop make sure that it really arrives there and is still 500 from the centre.
    for (u32 i = 0; i < 120; ++i) {
        sight.mPadY = 32767;
        sight.update(ZeMatrix::identity(), aim, kCentre, kRadius, 1.0f);
        ASSERT_LE(aim.y - kCentre.y, 0.70710678f * kRadius + 1e-2f) << "frame " << i;
    }
    EXPECT_NEAR(aim.y - kCentre.y, 0.70710678f * kRadius, 1e-2f);
    EXPECT_NEAR(length(aim - kCentre), kRadius, 1e-2f);
}

// Plain squaring would turn -0.5 into 0.25 and reverse the stick, so the sign is kept: -0.25. An
// exponent of 0 returns the value unchanged, and 0x102 acts like 2, so the upper bits must not
// take part.
TEST_F(CameraTest, signedPowerKeepsTheSign) {
    const struct {
        u32 mN;
        f32 mX, mWant;
    } cases[] = {
        {2, -0.5f, -0.25f}, {3, -0.5f, -0.125f}, {1, -0.7f, -0.7f}, {0, 0.3f, 0.3f}, {0x102, 0.5f, 0.25f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Sight::signedPower(c.mN, c.mX), c.mWant) << c.mN << ", " << c.mX;
}

TEST_F(CameraTest, normalizedStickValuesAreClampedUnlessThePcInputIsOn) {
    sVelderPad* pad = sVelderPad::spVelderInstance;
    ASSERT_NE(pad, nullptr);
    Sight sight;
    f32 x = 0.0f, y = 0.0f, magnitude = 0.0f;
    // The dead zone is cut off before dividing: (-32768 + 5000) / (32768 - 5000) is exactly -1.
    sight.normalizePad(-32768.0f, 0.0f, 5000.0f, x, y, magnitude);
    EXPECT_FLOAT_EQ(x, -1.0f) << "negative values divide by 32768 - dz";
    sight.normalizePad(80000.0f, 0.0f, 0.0f, x, y, magnitude);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(magnitude, 1.0f);
    pad->mIsNowPcInput = true;
    sight.normalizePad(80000.0f, 0.0f, 0.0f, x, y, magnitude);
    // The pad object is shared by all tests, so the flag goes back before the expectations run.
    pad->mIsNowPcInput = false;
    EXPECT_FLOAT_EQ(x, 80000.0f / 32767.0f);
    EXPECT_FLOAT_EQ(magnitude, 80000.0f / 32767.0f);
}

TEST_F(CameraTest, theMouseAimFlagRemovesTheDeadZoneAndTheCurve) {
    sVelderPad* pad = sVelderPad::spVelderInstance;
    ASSERT_NE(pad, nullptr);
    Sight stick, mouse;
    stick.applySpeed(16);
    mouse.applySpeed(16);
    // Without acceleration both calls on this object turn at one speed, so the ratio of the two
    // distances depends on the stick value alone.
    mouse.mAccelFlag = false;
    const ZeVector3 start = kCentre + ZeVector3(0.0f, 0.0f, -kRadius);
    EXPECT_TRUE(nearVec(aimOnce(stick, 4000, 0), start, 1e-3f)) << "inside the dead zone";
    pad->mIsMouse2StickNative = true;
    const ZeVector3 small = aimOnce(mouse, 4000, 0);
    const ZeVector3 half = aimOnce(mouse, 16384, 0);
    pad->mIsMouse2StickNative = false;
    EXPECT_FALSE(nearVec(small, start, 1e-3f));
    // Without the cubic curve half the stick turns about half as far as a stick four times smaller times
    // four.
    EXPECT_NEAR((half.x - start.x) / (small.x - start.x), 16384.0f / 4000.0f, 0.05f);
}

// The first line runs at x 1000, twice the radius away from the centre, and the output point must
// keep its old value. The second passes through the centre from z 1000 to z -1000; of its two
// crossings the far one, z -500, is wanted.
TEST_F(CameraTest, aRayThatMissesTheSphereLeavesThePointAndAHitLandsOnIt) {
    Sight sight;
    ZeVector3 point(1.0f, 2.0f, 3.0f);
    sight.rayToSphere({1000.0f, 100.0f, 0.0f}, point, kCentre, {1000.0f, 100.0f, 1000.0f}, kRadius);
    EXPECT_EQ(point, ZeVector3(1.0f, 2.0f, 3.0f));
    sight.rayToSphere({0.0f, 100.0f, 1000.0f}, point, kCentre, {0.0f, 100.0f, -1000.0f}, kRadius);
    EXPECT_TRUE(nearVec(point, ZeVector3(0.0f, 100.0f, -500.0f), 1e-2f))
        << "where the line leaves the sphere";
}

TEST_F(CameraTest, theStickTurnsTheAimByTheSummedHalfAngleRotation) {
    // The expected offsets from the rule itself: yaw h = -x D about the up axis, pitch v = y D about the
    // right axis, their half-angle quaternions summed and used as a rotation matrix.
    const auto expected = [](f32 x, f32 y, f32 d, const ZeVector3& offset) {
        const f32 h = -x * d, v = y * d;
        const f32 qx = std::sin(v * 0.5f), qy = std::sin(h * 0.5f), qz = 0.0f;
        // The sum is deliberately left unnormalized, since that sets the size of the turn. For a
        // full right stick and D 0.05, qy is about -0.025 and qw about 2, so the offset (0, 0,
        // -500) becomes roughly (50, 0, -499.4): about 0.1 radians, twice D.
        const f32 qw = std::cos(h * 0.5f) + std::cos(v * 0.5f);
        const f32 m[3][3] = {
            {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qw * qz), 2 * (qx * qz - qw * qy)},
            {2 * (qx * qy - qw * qz), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qw * qx)},
            {2 * (qx * qz + qw * qy), 2 * (qy * qz - qw * qx), 1 - 2 * (qx * qx + qy * qy)},
        };
        return ZeVector3(offset.x * m[0][0] + offset.y * m[1][0] + offset.z * m[2][0],
                         offset.x * m[0][1] + offset.y * m[1][1] + offset.z * m[2][1],
                         offset.x * m[0][2] + offset.y * m[1][2] + offset.z * m[2][2]);
    };
    const struct { s32 mX, mY; } cases[] = {{32767, 0}, {-32767, 0}, {0, 16384}, {16384, -16384}};
    for (const auto& c : cases) {
        Sight sight;
        sight.mAccelFlag = false;
        sight.mAdjustLoop = 1;
        sight.mSpdBase = 0.05f;
        const ZeVector3 offset(0.0f, 0.0f, -kRadius);
        const ZeVector3 got = aimOnce(sight, c.mX, c.mY, kCentre + offset) - kCentre;
        // normalizePad divides negative values by 32768, here all are divided by 32767. On a move
        // of 50 units that differs by about 0.0015, well within the tolerance of 0.01.
        const ZeVector3 want = expected(f32(c.mX) / 32767.0f, f32(c.mY) / 32767.0f, 0.05f, offset);
        EXPECT_TRUE(nearVec(got, want, 1e-2f)) << c.mX << ", " << c.mY;
        if (c.mY == 0) {
            EXPECT_EQ(got.x > 0.0f, c.mX > 0) << "a stick to the right turns the aim to the camera's right";
        }
    }
}
