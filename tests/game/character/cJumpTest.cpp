/*
 * Drives the jump state through its phases by hand: move advances speed and height by one frame,
 * and checkGround then decides from a contact word or a ground probe whether the character stands,
 * lands or falls. The caller owns the height and passes it in, while speed, phase, timer and flags
 * stay in the object from one call to the next, so the order of steps within a test matters. The
 * probe tests build small floors and ramps, and the collision world must be alive during the call,
 * since without one the probe finds nothing.
 */
#include "cJump.h"
#include "CharacterTestSupport.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A plane through the origin rising along +Z by `degrees`, 200 wide, its normal (0, cos, −sin).
SbcBuilder ramp(f32 degrees) {
    // Half the rise over a half length of 100: about 57.7 at 30 degrees and 274.7 at 70. The
    // corner order below makes the normal point up.
    const f32 t = std::tan(degrees * kDegree) * 100.0f;
    SbcBuilder builder;
    builder.addPart();
    builder.addQuad({-100, -t, -100}, {-100, t, 100}, {100, t, 100}, {100, -t, -100});
    return builder;
}

/// A 20-wide floor at height `y` under (x, 0).
SbcBuilder floorAt(f32 x, f32 y) {
    SbcBuilder builder;
    builder.addPart();
    // The fourth argument is half the width, so a floor at x = 500 covers 490 to 510 and leaves
    // the origin without ground.
    addFloor(builder, x, 0.0f, 10.0f, y);
    return builder;
}

}  // namespace

TEST(Jump, theDefaultsAndThePublishedList) {
    cJump jump;
    EXPECT_EQ(jump.mRno, 1u);
    EXPECT_EQ(jump.mSpd + jump.mSpdOld + jump.mGravity + jump.mJumpPeakHeight + jump.mFallContinueTimer +
                  jump.mOldHeight,
              0.0f);
    EXPECT_FALSE(jump.mMomentLand || jump.mLandAddGravity || jump.mInsuranceAbyss || jump.mFallFlag);
    using P = ZeProperty;
    const struct {
        const char* name;
        u16 type;
    } expected[] = {{"Rno", P::TypeU32},
                    {"mSpd", P::TypeF32},
                    {"mSpdOld", P::TypeF32},
                    {"mGravity", P::TypeF32},
                    {"mJumpPeakHeight", P::TypeF32},
                    {"mMomentLand", P::TypeBool},
                    {"mLandAddGravity", P::TypeBool},
                    {"mFallContinueTimer", P::TypeF32},
                    {"mInsuranceAbyss", P::TypeBool}};
    ZePropertyList list;
    jump.registerProperties(list);
    const ZeProperty* entry = list.first();
    for (const auto& e : expected) {
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_EQ(std::string(entry->getName()), e.name);
        EXPECT_EQ(entry->getType(), e.type) << e.name;
        entry = entry->getNewer();
    }
    EXPECT_EQ(entry, nullptr);
}

TEST(Jump, aJumpRisesFallsFromItsPeakAndLandsForOneFrame) {
    cJump jump;
    jump.mRno = cJump::PhaseRise;
    jump.mSpd = 70.0f;
    jump.mGravity = -2.15f;
    f32 height = 0.0f;
    f32 expectedHeight = 0.0f;
    f32 speed = 70.0f;
    u32 fallFrame = 0;
    f32 peakBefore = 0.0f;
    for (u32 frame = 1; frame <= 40; ++frame) {
        const f32 before = height;
        jump.move(height, false);
        // Gravity is added to the speed before the speed is added to the height, so the first
        // frame rises by 67.85, not 70.
        speed += -2.15f;
        expectedHeight += speed;
        ASSERT_NEAR(height, expectedHeight, 1e-3f) << "frame " << frame;
        if (jump.mRno == cJump::PhaseFall && fallFrame == 0) {
            fallFrame = frame;
            peakBefore = before;
        }
        // A ground contact while rising is ignored.
        EXPECT_FALSE(jump.checkGround(0, 0, jump.mRno == cJump::PhaseRise ? 1 : 0, {}, {}, {}, nullptr, ~0u));
    }
    // After 32 frames the speed is 70 - 32 * 2.15 = 1.2, and the next frame makes it -0.95.
    EXPECT_EQ(fallFrame, 33u) << "the first frame the speed turns negative";
    EXPECT_FLOAT_EQ(jump.mJumpPeakHeight, peakBefore) << "the height before that frame's update";
    // The sum of the 32 rising frames: 2240 - 1135.2 = 1104.8.
    EXPECT_NEAR(jump.mJumpPeakHeight, 70.0f * 32 - 2.15f * 32 * 33 / 2, 1e-3f);

    // The contact while falling lands with the landing moment for exactly one frame.
    EXPECT_FALSE(jump.checkGround(0, 0, 1, {}, {}, {}, nullptr, ~0u));
    EXPECT_EQ(jump.mRno, u32(cJump::PhaseGround));
    EXPECT_TRUE(jump.mMomentLand);
    EXPECT_EQ(jump.mSpd, -2.15f) << "the speed restarts at the gravity";
    // The landing moment is cleared by move, not by checkGround, so it can be seen from the
    // landing until the next frame's update. This call also gives the phase loop below a cleared
    // flag to start from.
    jump.move(height, false);
    EXPECT_FALSE(jump.mMomentLand);

    // Landing from phases 0 and 1 never sets it.
    for (u32 phase : {0u, 1u}) {
        jump.mRno = phase;
        jump.checkGround(0, 0, 2, {}, {}, {}, nullptr, ~0u);
        EXPECT_FALSE(jump.mMomentLand) << "phase " << phase;
        EXPECT_EQ(jump.mRno, u32(cJump::PhaseGround));
    }
    // Phase 4 keeps the height whatever the speed.
    jump.mRno = cJump::PhaseOff;
    jump.mSpd = -150.0f;
    height = 33.0f;
    jump.move(height, false);
    EXPECT_EQ(height, 33.0f);
    EXPECT_EQ(jump.mSpd, -150.0f);
    EXPECT_FALSE(jump.checkGround(0, 0, 1, {}, {}, {}, nullptr, ~0u));
    EXPECT_EQ(jump.mRno, u32(cJump::PhaseOff));
}

TEST(Jump, theRiseHoldTerminalSpeedAbyssFlagAndStuckRule) {
    cJump jump;
    jump.mRno = cJump::PhaseRise;
    jump.mSpd = 1.0f;
    jump.mGravity = -2.15f;
    f32 height = 0.0f;
    // Gravity would take the speed to 1 - 2.15 = -1.15 and start the fall. With the second
    // argument true it is held at 0.5 and the rise goes on.
    jump.move(height, true);
    EXPECT_EQ(jump.mSpd, 0.5f);
    EXPECT_EQ(jump.mRno, u32(cJump::PhaseRise));
    EXPECT_EQ(height, 0.5f);

    // At terminal speed the timer counts frame steps; the 301st sets the abyss flag, the next move clears it.
    jump.mRno = cJump::PhaseFall;
    jump.mSpd = -200.0f;
    height = 0.0f;
    // Far above the current height, so the first frame looks like a real drop and the stuck rule
    // checked below does not end the fall.
    jump.mOldHeight = 1000.0f;
    for (u32 frame = 1; frame <= 301; ++frame) {
        jump.move(height, false);
        // Each frame gravity takes the speed to -202.15 and the limit brings it back to -200;
        // passing the limit is what makes the timer count.
        ASSERT_EQ(jump.mSpd, -200.0f);
        ASSERT_EQ(jump.mFallContinueTimer, f32(frame));
        // The flag needs a timer above 300, so frame 300 must still read false.
        ASSERT_EQ(jump.mInsuranceAbyss, frame == 301) << "frame " << frame;
    }
    // Without gravity the speed stays at exactly -200 and no longer passes the limit, so both the
    // timer and the flag are reset.
    jump.mGravity = 0.0f;
    jump.move(height, false);
    EXPECT_FALSE(jump.mInsuranceAbyss);
    EXPECT_EQ(jump.mFallContinueTimer, 0.0f) << "at exactly -200 the timer restarts";

    // Falling at -90 while the height barely changes: the character is held up and stands.
    jump.mRno = cJump::PhaseFall;
    jump.mSpd = -90.0f;
    height = 50.0f;
    // The last height is 45 and the current one 50: a rise of 5 where a speed of -90 should have
    // given a drop of 90.
    jump.mOldHeight = 45.0f;
    jump.move(height, false);
    EXPECT_EQ(jump.mRno, u32(cJump::PhaseGround));
    // The same fall with the height dropping as it should keeps falling.
    jump.mRno = cJump::PhaseFall;
    height = 50.0f;
    // From 140 to 50 is a drop of 90, a full frame at that speed.
    jump.mOldHeight = 140.0f;
    jump.move(height, false);
    EXPECT_EQ(jump.mRno, u32(cJump::PhaseFall));
}

TEST(Jump, theGroundProbeReachesItsLengthByType) {
    struct Case {
        const char* name;
        u8 type, kind;
        f32 floorY;   // under the first position
        // As 0 means none, a floor at height 0 cannot be asked for under the second position.
        f32 secondY;  // a floor under the second position instead; 0 for none
        bool found;
    };
    // The pairs sit one unit either side of a reach: 100 for type 0, 50 for type 1, 150 for type
    // 2. Type 3 depends on the kind: 799 is found for 160, but 101 is already too far for 165.
    // Kind 162 also finds a floor above the position, which type 0 does not, and of 160 and 161
    // only 161 looks under the second position.
    const Case cases[] = {
        {"type 0 at 99", 0, 0, -99.0f, 0, true},
        {"type 0 at 101", 0, 0, -101.0f, 0, false},
        {"type 1 at 49", 1, 0, -49.0f, 0, true},
        {"type 1 at 51", 1, 0, -51.0f, 0, false},
        {"type 2 at 149", 2, 0, -149.0f, 0, true},
        {"type 2 at 151", 2, 0, -151.0f, 0, false},
        {"type 3 kind 160 at 799", 3, 160, -799.0f, 0, true},
        {"type 3 kind 164 at 801", 3, 164, -801.0f, 0, false},
        {"type 3 kind 165 at 101", 3, 165, -101.0f, 0, false},
        {"type 3 kind 162 above", 3, 162, 150.0f, 0, true},
        {"type 0 above", 0, 0, 5.0f, 0, false},
        {"kind 161 under the second position", 3, 161, 0, -500.0f, true},
        {"kind 160 under the second position", 3, 160, 0, -500.0f, false},
    };
    const ZeVector3 position(0.0f, 0.0f, 0.0f);
    const ZeVector3 second(500.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case and gone at the end of the pass, so floors do not mix and the
        // last check after the loop runs with no world.
        StaticWorld world(c.secondY != 0.0f ? floorAt(500.0f, c.secondY) : floorAt(0.0f, c.floorY));
        cJump jump;
        ZePlane plane;
        const u32 flags = jump.probeGround(plane, position, second, c.type, c.kind, ~0u);
        // Either of the two low bits counts as ground found.
        EXPECT_EQ((flags & 0x3) != 0, c.found) << flags;
        if (c.found) {
            EXPECT_NEAR(plane.ny, 1.0f, 1e-5f);
        }
    }
    cJump jump;
    ZePlane plane;
    EXPECT_EQ(jump.probeGround(plane, position, second, 0, 0, ~0u), 0u) << "no collision system";
}

TEST(Jump, standingOnTheGroundGivesItsPlaneLeaningAtMostSixtyDegrees) {
    const struct {
        f32 degrees;
        // The 70 degree ramp is steeper than the limit, so its plane comes back at 60: ny = 0.5
        // and nz about -0.866, in the same direction as the slope.
        f32 leaning;
    } slopes[] = {{0.0f, 0.0f}, {30.0f, 30.0f}, {70.0f, 60.0f}};
    const ZeVector3 position(0.0f, 1.0f, 0.0f);
    for (const auto& s : slopes) {
        SCOPED_TRACE(s.degrees);
        StaticWorld world(ramp(s.degrees));
        cJump jump;
        ZePlane plane;
        EXPECT_TRUE(jump.checkGround(0, 0, 0, position, position, ZeVector3(0, -1, 0), &plane, ~0u));
        const f32 a = s.leaning * kDegree;
        EXPECT_NEAR(plane.nx, 0.0f, 1e-5f);
        EXPECT_NEAR(plane.ny, std::cos(a), 1e-5f);
        EXPECT_NEAR(plane.nz, -std::sin(a), 1e-5f);
        // The plane is moved to pass through the position, not through the ramp: with y = 1 the
        // distance is -1 on flat ground and -0.5 at the limit.
        EXPECT_NEAR(plane.dist, -(plane.ny * position.y), 1e-5f) << "through the position";
        EXPECT_TRUE(jump.mLandAddGravity) << "not moving up";
        // The plane pointer may be null when the caller needs just the answer and the flags.
        EXPECT_TRUE(jump.checkGround(0, 0, 0, position, position, ZeVector3(0, 1, 0), nullptr, ~0u));
        EXPECT_FALSE(jump.mLandAddGravity) << "moving up";
        EXPECT_EQ(jump.mRno, u32(cJump::PhaseGround));
    }

    // Without floor under it the character starts to fall.
    StaticWorld world(floorAt(0.0f, -300.0f));
    cJump jump;
    jump.mFallContinueTimer = 5.0f;
    EXPECT_FALSE(jump.checkGround(0, 0, 0, position, position, {}, nullptr, ~0u));
    EXPECT_EQ(jump.mRno, u32(cJump::PhaseFall));
    EXPECT_EQ(jump.mFallContinueTimer, 0.0f);
    // A negative contact word with bit 1 restarts the terminal-speed timer.
    jump.mFallContinueTimer = 5.0f;
    // Bit 1 alone landed the character in the phase loop of the jump test; with the sign bit set
    // as well it restarts the timer and the fall goes on.
    jump.checkGround(0, 0, s32(0x80000002), position, position, {}, nullptr, ~0u);
    EXPECT_EQ(jump.mFallContinueTimer, 0.0f);
    EXPECT_EQ(jump.mRno, u32(cJump::PhaseFall)) << "a negative word does not land";
}
