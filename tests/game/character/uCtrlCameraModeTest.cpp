/*
 * Drives the camera through its modes one frame at a time and checks where the camera, its target
 * and the aim end up. A test gets a running camera from follow, or builds one by hand where
 * positions must be set before the set-up, then selects a mode and steps. The aim runs from
 * mCenterPos to mSightPos, while the unit behind the camera holds the camera and target positions
 * that come out. Turns and transitions run for a set time and fall back to following by
 * themselves; the config singleton steers the set-up and the lock search.
 */
#include "CameraTestSupport.h"
#include "GameShared.h"
#include "cPlayer.h"
#include "sInfoManager.h"

#include <cmath>

class CameraModeTest : public CameraTest {
protected:
    void SetUp() override {
        // The config sits in a singleton that tests write to, so these values are put back before
        // each test rather than after it.
        CameraTest::SetUp();
        sInfoManager::spInstance->mConfig.mTmpData.mCamSpeed = 10;
        sInfoManager::spInstance->mConfig.mTmpData.mCamType = 0;
        sInfoManager::spInstance->mConfigChange = 0;
    }
};

TEST_F(CameraModeTest, aTurnStartsOnlyFromFollowingAndWithoutFramesTurnsInOneFrame) {
    TestHuman* human = nullptr;
    // follow also fills in human, so the pointer may start as null.
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    camera->mMode = uCtrlCamera::ModeLava;
    camera->startTurn(10.0f, 0.5f, false);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeLava));

    camera->mMode = uCtrlCamera::ModeFollow;
    const f32 before = yawOf(camera->mSightPos - camera->mCenterPos);
    // A time of 0 is raised to 1, which gives the turn one frame to run in: that step makes the
    // whole 0.5 rad and also returns the mode to following.
    camera->startTurn(0.0f, 0.5f, false);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeTurn));
    EXPECT_EQ(camera->mRot.Time, 1.0f);
    step(camera);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeFollow));
    EXPECT_NEAR(yawOf(camera->mSightPos - camera->mCenterPos) - before, 0.5f, 1e-3f)
        << "no target: the offset";
}

TEST_F(CameraModeTest, theYawLimitTurnsTheAimBackOntoTheNearerLimitAndEndsATurn) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    // The 30 is the full width in degrees, so the aim may go 15 to either side of the base. With
    // null passed, the base comes out as the camera's own yaw.
    camera->setRotLimit(true, nullptr, 30);
    EXPECT_NEAR(camera->mRotLimitBase, 0.0f, 1e-4f) << "the camera looks along +z";
    EXPECT_EQ(camera->getRotLimitDiff(), 30);
    const struct {
        f32 mYaw, mLimited;
    } cases[] = {{170.0f, 15.0f}, {-100.0f, -15.0f}, {10.0f, 10.0f}, {-190.0f, 15.0f}};
    for (const auto& c : cases) {
        camera->mSightPos = camera->mCenterPos +
                            ZeVector3(std::sin(c.mYaw * kDegree), 0.0f, std::cos(c.mYaw * kDegree)) * 300.0f;
        // The return value tells whether the aim was moved: 10 is inside and gives false. A yaw of
        // -190 is the same direction as 170 once wrapped, so both end on +15 and not on the limit
        // that the sign suggests.
        EXPECT_EQ(camera->applyRotLimit(), c.mYaw != c.mLimited) << "yaw " << c.mYaw;
        EXPECT_NEAR(yawOf(camera->mSightPos - camera->mCenterPos), c.mLimited * kDegree, 1e-4f)
            << "yaw " << c.mYaw;
    }
    // The last case left the aim on the +15 limit. This turn asks for 2 rad over 30 frames, about
    // 3.8 degrees a frame, so it runs into the limit at once and has to end long before its time
    // is up.
    camera->startTurn(30.0f, 2.0f, false);
    ASSERT_EQ(camera->mMode, u32(uCtrlCamera::ModeTurn));
    for (u32 frame = 0; frame < 3 && camera->mMode == uCtrlCamera::ModeTurn; ++frame)
        step(camera);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeFollow)) << "the clamp ends the turn";
    EXPECT_LE(std::fabs(yawOf(camera->mSightPos - camera->mCenterPos)), 15.0f * kDegree + 1e-3f);
}

// Following, the aim is carried with the centre and then kicked back onto the sphere around it; turning,
// it is kicked onto the sphere first and the centre's move carries it off after.
TEST_F(CameraModeTest, theTurnKicksTheAimBeforeTheCentreCarriesIt) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 21);  // past the set-up's zoom blend, whose re-aim would hold the aim
    const struct {
        u32 mMode;
        bool mKickFirst;
    } cases[] = {{uCtrlCamera::ModeFollow, false}, {uCtrlCamera::ModeTurn, true}};
    for (const auto& c : cases) {
        camera->mMode = c.mMode;
        // With no angle and no added offset, only the kick and the centre's move act on the aim. A
        // time of 10 keeps the turn from ending within the single step.
        camera->mRot.Rad = 0.0f;
        camera->mRot.Add = {};
        camera->mRot.Time = 10.0f;
        camera->mBlowBack = {0.0f, 60.0f, 0.0f};
        camera->mBlowBackTime = camera->mBlowBackTimeMax = 4.0f;
        const ZeVector3 rest = camera->mSightPos;
        const ZeVector3 centre = camera->mCenterPos;
        human->setPos(human->getPos() + ZeVector3(80.0f, 0.0f, 0.0f));
        step(camera);
        ASSERT_EQ(camera->mMode, c.mMode);
        const ZeVector3 carry = camera->mCenterPos - centre;
        ASSERT_NEAR(carry.x, 80.0f, 1e-3f);
        // This proves that the kick took place; an aim that was only carried along would keep its
        // height.
        EXPECT_GT(camera->mSightPos.y, rest.y + 10.0f) << "mode " << c.mMode;
        // In a turn the carry of 80 along x was added after the kick, so it is taken off before
        // measuring. Both modes are measured from the centre's new position.
        const ZeVector3 kicked = c.mKickFirst ? camera->mSightPos - carry : camera->mSightPos;
        EXPECT_NEAR(length(kicked - camera->mCenterPos), camera->mTgtDist, 0.05f) << "mode " << c.mMode;
    }
}

TEST_F(CameraModeTest, theAbyssViewApproachesTenAFrameAndStopsAtFifteen) {
    TestHuman* human = nullptr;
    // The flag goes in through follow because the set-up picks the mode from it; no step is needed
    // for the mode to show.
    uCtrlCamera* camera = follow(human, {}, uCharacter::Flag0Abyss);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeAbyss));
    EXPECT_TRUE(camera->mIsAbyss);
    step(camera);
    const ZeVector3 look = human->getPos() + camera->mFollowTgtOfs;
    f32 h = flatLength(unit(camera).mCameraPos - look);
    // The start must be far enough out for whole steps of 10 to be seen before the stop at 15.
    ASSERT_GT(h, 40.0f);
    for (u32 frame = 0; frame < 60; ++frame) {
        step(camera);
        const f32 now = flatLength(unit(camera).mCameraPos - look);
        // The last step is shortened: from 22 the next distance is 15, not 12, and from then on it
        // stays there.
        EXPECT_NEAR(now, std::fmax(h - 10.0f, 15.0f), 1e-2f) << "frame " << frame;
        h = now;
    }
    EXPECT_NEAR(h, 15.0f, 1e-2f);
    EXPECT_TRUE(nearVec(unit(camera).mTargetPos, look, 1e-3f));
}

TEST_F(CameraModeTest, aFixedViewKeepsTheCameraWhileThePadMovesTheAimAroundItsTarget) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    const ZeVector3 position(300.0f, 200.0f, -300.0f), target(0.0f, 100.0f, 0.0f);
    EXPECT_EQ(camera->setFixedView(position, target), target);
    // One step lets the fixed view take hold, so that the aim read next can be compared with the
    // aim after the pad has moved it.
    step(camera);
    const ZeVector3 aim = camera->mSightPos;
    camera->mSightCtrl.mPadX = 32767;
    step(camera);
    EXPECT_EQ(unit(camera).mCameraPos, position);
    EXPECT_EQ(unit(camera).mTargetPos, target);
    EXPECT_EQ(camera->mCenterPos, target);
    EXPECT_FALSE(nearVec(camera->mSightPos, aim, 1.0f));
    EXPECT_NEAR(length(camera->mSightPos - target), camera->mTgtDist, 1.0f);
}

TEST_F(CameraModeTest, aFixedTargetClosesTwentyPercentOfItsDistanceAFrame) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    const ZeVector3 fixed(500.0f, 150.0f, 800.0f);
    camera->setFixedTarget(fixed);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeFixedTarget));
    f32 gap = length(unit(camera).mTargetPos - fixed);
    for (u32 frame = 0; frame < 5; ++frame) {
        step(camera);
        const f32 now = length(unit(camera).mTargetPos - fixed);
        // Each frame is compared with the one before it, so small errors do not add up. A gap of
        // 100 would shrink to 80, 64 and then 51.2.
        EXPECT_NEAR(now, gap * 0.8f, 0.05f) << "frame " << frame;
        gap = now;
    }
}

TEST_F(CameraModeTest, theLockTargetIsTheNearestCharacterInsideTheLimits) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    // A level aim from the origin along +z makes a candidate's angle to the aim equal to the yaw
    // passed to `at` below.
    camera->mCenterPos = {};
    camera->mSightPos = {0.0f, 0.0f, 300.0f};
    ZeVector3 target;
    // When nobody qualifies, the first argument comes back as the angle. The followed human is
    // already there, so this also shows that it is not taken as a target.
    EXPECT_FLOAT_EQ(camera->findLockTarget(0.25f, 30.0f * kDegree, 40.0f * kDegree, 500.0f, &target), 0.25f)
        << "none";
    const auto at = [](f32 yaw, f32 distance, f32 height) {
        return ZeVector3(std::sin(yaw * kDegree) * distance, height, std::cos(yaw * kDegree) * distance);
    };
    place<TestHuman>(12, at(60.0f, 500.0f, 0.0f));     // outside the yaw limit
    place<TestHuman>(12, at(5.0f, 400.0f, 800.0f));    // above the pitch limit and the height threshold
    place<TestHuman>(12, at(-10.0f, 2000.0f, 0.0f));   // inside, farther
    place<TestHuman>(12, at(20.0f, 1000.0f, 300.0f));  // inside, the nearest
    // Distance decides, not angle: the human at 1000 and 20 degrees wins over the one at 2000 and
    // 10 degrees. Its height of 300 is a pitch of about 17 degrees, within the limit of 40,
    // whereas 800 up at a distance of 400 is about 63.
    const f32 angle = camera->findLockTarget(0.0f, 30.0f * kDegree, 40.0f * kDegree, 500.0f, &target);
    EXPECT_NEAR(angle, 20.0f * kDegree, 1e-4f);
    EXPECT_TRUE(nearVec(target, at(20.0f, 1000.0f, 300.0f), 1e-3f));
}

TEST_F(CameraModeTest, theLavaViewLandsFiveAboveABodyOfTheLavaKind) {
    addPhysicsFloor(0, 19, 0, 0);
    TestHuman* human = place<TestHuman>(12, {100.0f, 0.0f, 500.0f});
    // The camera is not taken from follow because its positions have to be written after
    // createCamera and before setupForChar. The lava flag must also be on the human by then, since
    // the set-up chooses the mode from it.
    auto* camera = new uCtrlCamera(0);
    ASSERT_TRUE(sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera));
    ASSERT_NE(camera->createCamera(), nullptr);
    unit(camera).mCameraPos = {100.0f, -300.0f, 500.0f};
    unit(camera).mTargetPos = {100.0f, -300.0f, 900.0f};
    human->mUCharFlag0 |= uCharacter::Flag0Lava;
    camera->setupForChar(human, 255, 0.0f);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeLava));
    EXPECT_TRUE(camera->mIsLava);
    step(camera);
    // The camera started at y = -300, below the body, and one step brings it 5 above the surface
    // at 0 while x and z stay as they were.
    EXPECT_TRUE(nearVec(unit(camera).mCameraPos, ZeVector3(100.0f, 5.0f, 500.0f), 0.5f));
    EXPECT_EQ(camera->mSightPos, unit(camera).mTargetPos);
}

TEST_F(CameraModeTest, aTransitionReturnsToFollowingWhenItsChangeEnds) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    // Moving the camera far off gives the transition a distance to cover; left in place, the
    // closing check could hold without any change.
    unit(camera).mCameraPos = {1000.0f, 500.0f, 1000.0f};
    camera->startTransition(5.0f);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeTransition));
    // Four of the five frames leave the mode alone. The fifth step finishes the change and
    // switches the mode within that same step.
    step(camera, 4);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeTransition));
    step(camera);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeFollow));
    EXPECT_NEAR(length(unit(camera).mCameraPos - camera->mCenterPos), camera->mViewCtrl.mParamNow.PosDist,
                0.05f);
}

TEST_F(CameraModeTest, theOffsetAndFacingViewsPlaceTheCameraByTheModel) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human, {50.0f, 0.0f, 50.0f});
    step(camera, 2);
    camera->mMode = uCtrlCamera::ModeOffsetFollow;
    camera->mFollowPosOfs = {0.0f, 300.0f, -400.0f};
    camera->mFollowTgtOfs = {0.0f, 100.0f, 0.0f};
    step(camera);
    // Both offsets are added to the human's position, for example z = 50 - 400 = -350, and the
    // view lands there in one step without blending.
    EXPECT_EQ(unit(camera).mCameraPos, ZeVector3(50.0f, 300.0f, -350.0f));
    EXPECT_EQ(unit(camera).mTargetPos, ZeVector3(50.0f, 100.0f, 50.0f));

    camera->mMode = uCtrlCamera::ModeFacing;
    human->setQuat({0.0f, 0.7071068f, 0.0f, 0.7071068f});  // facing +x
    step(camera);
    const ZeVector3 aim = camera->mSightPos - camera->mCenterPos;
    EXPECT_NEAR(aim.x, camera->mTgtDist, 0.05f);
    EXPECT_NEAR(aim.z, 0.0f, 0.05f);
}

TEST_F(CameraModeTest, theAutoLockOptionWidensTheTurnsSearchAndLevelBringsTheAimLevel) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    camera->mCenterPos = {};
    camera->mSightPos = {0.0f, 100.0f, 300.0f};
    // This human is 20 degrees off the aim, beyond the search made without the option. The wider
    // search finds it and spreads the angle over the turn: 20 / 4 = 5 degrees a frame. Online the
    // option has no effect.
    place<TestHuman>(12, {std::sin(20.0f * kDegree) * 800.0f, 0.0f, std::cos(20.0f * kDegree) * 800.0f});
    const struct {
        u8 mAutoLock;
        bool mOnline;
        f32 mRad;  // per frame over 4 frames
    } cases[] = {{0, false, 0.0f}, {1, false, 5.0f * kDegree}, {1, true, 0.0f}};
    for (const auto& c : cases) {
        sInfoManager::spInstance->mConfig.mTmpData.mIsAutoLock = c.mAutoLock;
        setOnline(c.mOnline);
        // startTurn works only from following and leaves the mode at ModeTurn, so the mode is put
        // back for each case. No step is run, so the aim stays the same for all three.
        camera->mMode = uCtrlCamera::ModeFollow;
        camera->startTurn(4.0f, 0.0f, true);
        EXPECT_NEAR(camera->mRot.Rad, c.mRad, 1e-4f)
            << "auto lock " << u32(c.mAutoLock) << " online " << c.mOnline;
        // Levelling spreads the aim's height over the centre across the turn: -100 / 4 = -25 a
        // frame, whether or not a target was found.
        EXPECT_TRUE(nearVec(camera->mRot.Add, ZeVector3(0.0f, -25.0f, 0.0f), 1e-4f));
    }
    setOnline(false);
    camera->startTurn(4.0f, 0.0f, false);
    EXPECT_EQ(camera->mRot.Add, ZeVector3());
}

TEST_F(CameraModeTest, cameraTypeTwoSetsUpHumansInTheSniperStateAndMechsNear) {
    // The type must be written before follow, because the set-up reads it.
    sInfoManager::spInstance->mConfig.mTmpData.mCamType = 2;
    TestHuman* human = nullptr;
    uCtrlCamera* humanCamera = follow(human);
    EXPECT_TRUE(humanCamera->mZoomCtrl.mIsSniperMode);
    EXPECT_TRUE(humanCamera->isSniperView());
    EXPECT_EQ(humanCamera->mViewCtrl.mView, 4u);
    EXPECT_TRUE(humanCamera->mTransCtrl.mIsHideLock);

    TestMech* mech = nullptr;
    uCtrlCamera* mechCamera = follow(mech);
    EXPECT_FALSE(mechCamera->isSniperView());
    EXPECT_EQ(mechCamera->mViewCtrl.mView, 0u);
    EXPECT_EQ(mechCamera->mViewCtrl.mTimerMax, 20.0f);
    sInfoManager::spInstance->mConfig.mTmpData.mCamType = 0;
}
