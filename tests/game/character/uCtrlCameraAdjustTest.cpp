/*
 * Checks how stage faces, physics bodies and object contacts cut short the camera's distance and
 * the height of the centre it looks from. A test places a character, runs setup on a fresh
 * adjuster and calls adjust, which keeps the shortened length in the adjuster; for the camera's
 * position, apply must follow to move the camera. Object contacts take another path: updateCheck
 * enters or withdraws the check's capsule, and readContact turns a contact into a length that
 * adjust then obeys. Stages are cleared inside the loops, so one case's faces cannot block the
 * next.
 */
#include "CameraTestSupport.h"

namespace {

using Centre = uCtrlCamera::CenterAdjust;
using Pos = uCtrlCamera::PosAdjust;

/// A slab 10 thick whose underside is at `height`.
SbcBuilder slab(f32 height) {
    SbcBuilder builder;
    builder.addPart();
    // The false flag turns this face downwards, towards a centre that rises from the feet; the
    // face added next closes the slab's top.
    CameraTest::addFloorTo(builder, height, 500.0f, false);
    CameraTest::addFloorTo(builder, height + 10.0f, 500.0f, true);
    return builder;
}

SbcBuilder wall(f32 depth, bool facingMinusZ) {
    SbcBuilder builder;
    builder.addPart();
    CameraTest::addWallTo(builder, depth, 500.0f, facingMinusZ);
    return builder;
}

}  // namespace

TEST_F(CameraTest, aCeilingDropsTheCentreAtOnceAndItRisesTenAFrameOnceGone) {
    const struct {
        f32 mCeiling;
        f32 mHeight;  // the centre's height over the feet
    } cases[] = {{100.0f, 61.01f}, {60.0f, 50.0f}};
    for (const auto& c : cases) {
        auto* human = place<TestHuman>(12, {});
        addCameraStage(slab(c.mCeiling));
        Centre adjust;
        adjust.setup(human);
        // Starting at the full length makes the drop visible in a single call; from a shorter
        // length the result could come from the slow rise instead.
        adjust.mLenMax = adjust.mLenNow = 185.0f;
        ZeVector3 centre(0.0f, 185.0f, 0.0f);
        adjust.adjust(human, centre, 1.0f, false);
        // The ceiling at 100 leaves a gap of 38.99. The same gap under 60 would put the centre at
        // about 21, so the 50 there is the minimum length at work.
        EXPECT_NEAR(centre.y, c.mHeight, 0.02f) << "ceiling " << c.mCeiling;
        EXPECT_TRUE(adjust.mIsAdjust);
        clearStage();
        for (u32 frame = 1; frame <= 3; ++frame) {
            // adjust overwrites centre, so the wanted height is put back before each call, while
            // the shortened length lives on in the adjuster. After the ceiling at 100 the three
            // frames give 71.01, 81.01 and 91.01.
            centre = {0.0f, 185.0f, 0.0f};
            adjust.adjust(human, centre, 1.0f, false);
            EXPECT_NEAR(centre.y, c.mHeight + 10.0f * f32(frame), 0.02f) << "ceiling " << c.mCeiling;
        }
        human->kill();
    }
}

TEST_F(CameraTest, aCrouchingHumanWantsALowerCentreAndLowerStillWhenZoomed) {
    auto* human = place<TestHuman>(12, {});
    human->mStatus |= 1u << 9;
    const struct {
        f32 mZoom;
        bool mSniper;
        f32 mWanted;
    } cases[] = {{1.0f, false, 140.0f}, {2.0f, false, 115.0f}, {1.0f, true, 115.0f}};
    for (const auto& c : cases) {
        Centre adjust;
        adjust.setup(human);
        adjust.mLenMax = adjust.mLenNow = 185.0f;
        ZeVector3 centre(0.0f, 185.0f, 0.0f);
        adjust.adjust(human, centre, c.mZoom, c.mSniper);
        // mLenCheckMax takes the goal at once, but the centre moves by one step: 185 - 10 = 175,
        // whether the goal is 140 or 115.
        EXPECT_EQ(adjust.mLenCheckMax, c.mWanted);
        EXPECT_NEAR(centre.y, 175.0f, 1e-3f) << "it sinks by 10 a frame";
    }
    // Bit 9 is cleared first so that the raised limit below, 180 for a maximum of 160, comes from
    // the other flag alone.
    human->mStatus &= ~(1u << 9);
    human->mMomentFlag |= 1u << 21;
    Centre jumping;
    jumping.setup(human);
    jumping.mLenMax = 160.0f;
    ZeVector3 centre(0.0f, 160.0f, 0.0f);
    jumping.adjust(human, centre, 1.0f, false);
    EXPECT_EQ(jumping.mLenCheckMax, 180.0f);
}

TEST_F(CameraTest, mechsAndCreaturesUseTheirOwnSpheresAndACreatureTheHigherMinimum) {
    auto* mech = place<TestMech>(12, {});
    auto* creature = place<TestCreature>(12, {});
    const struct {
        uCharacter* mWho;
        f32 mCentreRadius, mPosRadius, mLenMin;
    } cases[] = {{mech, 20.0f, 50.0f, 50.0f}, {creature, 50.0f, 75.0f, 150.0f}};
    for (const auto& c : cases) {
        Centre centreAdjust;
        centreAdjust.setup(c.mWho);
        ZeVector3 centre(0.0f, 180.0f, 0.0f);
        centreAdjust.adjust(c.mWho, centre, 1.0f, false);
        EXPECT_EQ(centreAdjust.mRadiusCheck, c.mCentreRadius);
        EXPECT_EQ(centreAdjust.mLenMin, c.mLenMin);
        Pos posAdjust;
        posAdjust.setup(c.mWho, 400.0f);
        posAdjust.adjust(c.mWho, {0.0f, 180.0f, 0.0f}, {0.0f, 180.0f, -500.0f});
        EXPECT_EQ(posAdjust.mRadiusCheck, c.mPosRadius);
    }
    Centre again;
    // setup leaves 50 even for a creature. The 150 seen above is written by adjust, so mLenMin
    // holds the creature's value only after adjust has run.
    again.setup(creature);
    EXPECT_EQ(again.mLenMin, 50.0f) << "until the next set-up";
}

TEST_F(CameraTest, aWallBehindTheCentreStopsTheCameraAtTheContact) {
    auto* human = place<TestHuman>(12, {});
    uVelderCamera camera;
    const ZeVector3 centre(0.0f, 150.0f, 0.0f);
    // The target lies towards -z from the centre, so the camera goes to the opposite side, +z,
    // where the wall stands with its face to the centre.
    camera.mTargetPos = {0.0f, 150.0f, -500.0f};
    const struct {
        f32 mWall;
        f32 mDistance;
    } cases[] = {{200.0f, 174.99f}, {40.0f, 50.0f}};
    for (const auto& c : cases) {
        addCameraStage(wall(c.mWall, true));
        Pos adjust;
        adjust.setup(human, 400.0f);
        adjust.adjust(human, centre, camera.mTargetPos);
        EXPECT_TRUE(adjust.mIsAdjust);
        adjust.apply(&camera, centre, 400.0f);
        // The wall at 200 stops the camera 25.01 short of it. At 40 the same gap would leave about
        // 15, so the minimum of 50 holds instead.
        EXPECT_NEAR(camera.mCameraPos.z, c.mDistance, 0.02f) << "wall at " << c.mWall;
        clearStage();
        // apply uses the length that the last adjust found, so the cleared stage counts only after
        // this call. The distance goes back to 400 in one call, unlike the centre's rise of 10 a
        // frame.
        adjust.adjust(human, centre, camera.mTargetPos);
        adjust.apply(&camera, centre, 400.0f);
        EXPECT_TRUE(nearVec(camera.mCameraPos, ZeVector3(0.0f, 150.0f, 400.0f), 1e-3f)) << "wall gone";
        // No new adjust is needed here: apply takes the smaller of the adjusted length, still 400,
        // and the distance it is given.
        adjust.apply(&camera, centre, 300.0f);
        EXPECT_TRUE(nearVec(camera.mCameraPos, ZeVector3(0.0f, 150.0f, 300.0f), 1e-3f)) << "a shorter view";
    }
}

TEST_F(CameraTest, aFirstPersonViewPutsTheCameraOnTheCentreWithTheCapsuleOff) {
    auto* human = place<TestHuman>(12, {});
    uVelderCamera camera;
    camera.mTargetPos = {0.0f, 150.0f, -500.0f};
    Pos adjust;
    adjust.setup(human, 400.0f);
    ASSERT_NE(adjust.mObjAdj.getNode(0), nullptr);
    // This first pass at full length shows that the capsule was entered before; without it the
    // false at the end would prove no change.
    adjust.updateCheck(&camera, {0.0f, 150.0f, 0.0f});
    EXPECT_TRUE(adjust.mObjAdj.getNode(0)->mEntry);
    adjust.mLenMax = 0.0f;
    adjust.adjust(human, {0.0f, 150.0f, 0.0f}, camera.mTargetPos);
    EXPECT_EQ(adjust.mAdjustPos, ZeVector3(0.0f, 150.0f, 0.0f));
    adjust.updateCheck(&camera, {0.0f, 150.0f, 0.0f});
    EXPECT_FALSE(adjust.mObjAdj.getNode(0)->mEntry);
}

TEST_F(CameraTest, aPhysicsBodyBetweenCentreAndCameraCutsTheDistanceToItsHit) {
    addPhysicsFloor(255, 0, 0, 0);
    auto* human = place<TestHuman>(12, {});
    const struct {
        ZeVector3 mCentre;
        f32 mLength;
    } cases[] = {
        {{500.0f, 100.0f, 0.0f}, 100.0f}, {{500.0f, 5.0f, 0.0f}, 10.0f}, {{-500.0f, 100.0f, 0.0f}, 400.0f}};
    for (const auto& c : cases) {
        Pos adjust;
        adjust.setup(human, 400.0f);
        adjust.mRadius = 1.0f;  // the ray starts above the floor
        // The target is 400 above the centre, so the ray runs straight down. From y = 100 it is
        // cut to 100; from y = 5 the result is held at 10; at x = -500 it meets nothing and keeps
        // the full 400.
        adjust.adjust(human, c.mCentre, c.mCentre + ZeVector3(0.0f, 400.0f, 0.0f));
        EXPECT_NEAR(adjust.mLenNow, c.mLength, 0.5f) << "centre " << c.mCentre.x << ", " << c.mCentre.y;
    }
}

TEST_F(CameraTest, theObjectChecksContactLimitsTheDistance) {
    auto* human = place<TestHuman>(12, {});
    Pos adjust;
    adjust.setup(human, 400.0f);
    // The contact is written by hand, with no collision pass. Its length is that of the vector: 72
    // * 72 + 96 * 96 = 14400, whose root is 120.
    adjust.mObjAdj.mAdjNum = 1;
    adjust.mObjAdj.mAdjVec = {0.0f, 72.0f, 96.0f};
    adjust.readContact();
    EXPECT_FLOAT_EQ(adjust.mObjLen, 120.0f);
    adjust.adjust(human, {0.0f, 150.0f, 0.0f}, {0.0f, 150.0f, -500.0f});
    EXPECT_FLOAT_EQ(adjust.mLenNow, 120.0f);
    // mAdjVec still holds the old vector, so it is the count alone that decides whether a contact
    // applies.
    adjust.mObjAdj.mAdjNum = 0;
    adjust.readContact();
    EXPECT_EQ(adjust.mObjLen, 400.0f);

    Centre centre;
    centre.setup(human);
    centre.mObjAdj.mAdjNum = 1;
    centre.mObjAdj.mAdjVec = {0.0f, 30.0f, 0.0f};
    centre.readContact();
    EXPECT_EQ(centre.mObjLen, 50.0f) << "at least the minimum";
    centre.mObjAdj.mAdjNum = 0;
    centre.readContact();
    EXPECT_EQ(centre.mObjLen, 230.0f);
}

TEST_F(CameraTest, aSphereIsBlockedOnlyByAFaceTurnedAgainstItsDirection) {
    const struct {
        bool mFacingMinusZ;
        f32 mWall;
        bool mBlocked;
    } cases[] = {{true, 10.0f, true}, {false, 10.0f, false}, {true, 50.0f, false}};
    for (const auto& c : cases) {
        addCameraStage(wall(c.mWall, c.mFacingMinusZ));
        // The second point gives a direction, not the end of a sweep: the wall at 50 lies before z
        // = 100 and still does not block, because it is outside the radius of 20 around the start.
        EXPECT_EQ(uCtrlCamera::sphereBlocked({}, {0.0f, 0.0f, 100.0f}, 20.0f), c.mBlocked)
            << "facing -z " << c.mFacingMinusZ << " at " << c.mWall;
        clearStage();
    }
}
