/*
 * Runs the whole camera controller against placed test characters, from option flags and view
 * changes to the final eye, target and fire target. Most tests obtain a camera with follow,
 * advance it with step, and read either the controller's fields or the camera unit it steers. The
 * settings live in the shared sInfoManager: a test writes an option and raises its change bit, and
 * the controller picks it up on the next step and clears the bit. Frame counts matter throughout,
 * because blends, holds and shakes end on exact steps. Some tests call a single stage directly so
 * that the values they planted are not recomputed first.
 */
#include "CameraTestSupport.h"
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sSoundN.h"
#include "uEnvMap.h"

#include <cmath>

namespace {

// Both helpers return references into the shared manager, so assigning to them changes what the
// controller reads. Changing an option alone is not enough for a running camera; the matching bit
// in configChange must be set too.
cInfoConfig::Options& options() { return sInfoManager::spInstance->mConfig.mTmpData; }
u32& configChange() { return sInfoManager::spInstance->mConfigChange; }

}  // namespace

// Puts the shared settings back to known values before every test, since tests here leave others
// behind, such as speed 24, type 9 and the foreign bit 0x200. Speed 10, type 0 and no reverse are
// the basis for the distances and views expected below, and the cleared change bits keep an old
// request from firing on the first step.
class CameraControlTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        options().mCamSpeed = 10;
        options().mCamType = 0;
        options().mIsCamReverse = 0;
        configChange() = 0;
    }
};

TEST_F(CameraControlTest, theSlotsControllerMakesItsCameraOnLineNineAndANegativePlayerNone) {
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    slot->createControllers(0);
    uCtrlCamera* camera = slot->mpCtrlCam;
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->mpCam, nullptr);
    EXPECT_TRUE(zeCast<uVelderCamera>(camera->mpCam));
    EXPECT_EQ(camera->mDefaultFov, 50.0f);
    EXPECT_EQ(sUnit::spInstance->getLine(9).getTop(), camera->mpCam);
    EXPECT_EQ(camera->mMode, u32(uCtrlCamera::ModeFollow));

    uCtrlCamera nobody(-1);
    EXPECT_EQ(nobody.mMode, u32(uCtrlCamera::ModeInactive));
    EXPECT_EQ(nobody.createCamera(), nullptr);
    auto* human = place<TestHuman>(12, {});
    // The controller now has a model but still no camera, so move has to turn back before its
    // set-up; mCamInit staying false shows that it did.
    nobody.mpModel = human;
    nobody.move();
    EXPECT_FALSE(nobody.mCamInit) << "no camera, no update";
    uCtrlCamera unused(16);
    EXPECT_EQ(unused.createCamera(), nullptr) << "there is no slot 16";
}

TEST_F(CameraControlTest, aKilledModelIsDroppedAndNothingFurtherHappens) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera);
    const ZeVector3 position = unit(camera).mCameraPos;
    human->kill();
    // The model is moved after being killed, so a controller that still followed it would carry
    // the camera along to x 1000 and fail the position check.
    human->setPos({1000.0f, 0.0f, 0.0f});
    step(camera, 3);
    EXPECT_EQ(camera->mpModel, nullptr);
    EXPECT_EQ(unit(camera).mCameraPos, position);
}

// With eye and target on one vertical line the view has no horizontal direction to derive a yaw
// from. A step therefore keeps them at least 1 apart on the ground plane, and getCameraPosTarget,
// asked without a step, shifts the target 0.1 along +z. That gives such a view the angle 0, the
// direction of +z.
TEST_F(CameraControlTest, theCameraNeverLooksStraightUpOrDown) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    camera->setFixedView({0.0f, 900.0f, 0.0f}, {0.0f, 100.0f, 0.0f});
    step(camera);
    const ZeVector3 position = unit(camera).mCameraPos;
    EXPECT_GE(flatLength(position - unit(camera).mTargetPos), 1.0f - 1e-4f);

    unit(camera).mCameraPos = {0.0f, 900.0f, 0.0f};
    unit(camera).mTargetPos = {0.0f, 100.0f, 0.0f};
    ZeVector3 p, t;
    camera->getCameraPosTarget(p, t);
    EXPECT_TRUE(nearVec(t, ZeVector3(0.0f, 100.0f, 0.1f), 1e-5f));
    EXPECT_EQ(camera->getCameraAngleY(), 0);
    // Angles count 4096 to a turn from +z, so a target straight toward +x reads 1024.
    unit(camera).mTargetPos = {100.0f, 900.0f, 0.0f};
    EXPECT_NEAR(camera->getCameraAngleY(), 1024, 1) << "a quarter turn toward +x";
}

// The character walks 10 units a frame along x while the camera looks along z. Eye distances are
// measured from the centre of the same step, so the eye must move with the centre without lag: 360
// away and all of it along -z. The looked-at target alone may trail, by no more than 80 from the
// aim point.
TEST_F(CameraControlTest, walkingStraightKeepsTheCameraBehindAtTheViewDistance) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    for (u32 frame = 0; frame < 20; ++frame) {
        human->setPos({f32(frame) * 10.0f, 0.0f, 0.0f});
        step(camera);
        const ZeVector3 centre = camera->mCenterPos;
        EXPECT_NEAR(length(unit(camera).mCameraPos - centre), 360.0f, 0.05f) << "frame " << frame;
        EXPECT_NEAR(unit(camera).mCameraPos.z - centre.z, -360.0f, 0.05f) << "behind, frame " << frame;
        EXPECT_LE(length(unit(camera).mTargetPos - camera->mSightPos), 80.0f + 0.05f) << "frame " << frame;
    }
}

TEST_F(CameraControlTest, theTargetLagsAtMostTheMarginAndFollowsADownwardAimAtOnce) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    for (u32 frame = 0; frame < 10; ++frame) {
        camera->mSightCtrl.mPadX = 32767;
        step(camera);
        EXPECT_LE(length(unit(camera).mTargetPos - camera->mSightPos), 80.0f + 0.5f) << "frame " << frame;
    }
    // An aim put below the centre's plane pulls the target down with it.
    camera->mSightPos = camera->mCenterPos + ZeVector3(0.0f, -200.0f, 223.6f);
    step(camera);
    EXPECT_LT(unit(camera).mTargetPos.y, camera->mCenterPos.y - 100.0f);

    // Speed group 2 allows no lag at all.
    options().mCamSpeed = 16;
    configChange() |= uCtrlCamera::kChangeSpeed;
    camera->mSightCtrl.mPadX = 32767;
    step(camera, 3);
    EXPECT_TRUE(nearVec(unit(camera).mTargetPos, camera->mSightPos, 0.05f));
    EXPECT_EQ(configChange() & uCtrlCamera::kChangeSpeed, 0u);
}

TEST_F(CameraControlTest, theBlowBackKickDecaysBackOntoTheAimSphere) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 21);  // past the set-up's zoom blend, whose re-aim would hold the aim
    const ZeVector3 rest = camera->mSightPos;
    // The kick pushes the aim up by as much as 60 and runs for 4 frames, one of them in the next
    // step and three after it. The aim is brought back to 300 from the centre even while the kick
    // is active, so it swings over the sphere and does not leave it.
    camera->mBlowBack = {0.0f, 60.0f, 0.0f};
    camera->mBlowBackTime = camera->mBlowBackTimeMax = 4.0f;
    step(camera);
    EXPECT_GT(camera->mSightPos.y, rest.y + 10.0f);
    EXPECT_NEAR(length(camera->mSightPos - camera->mCenterPos), 300.0f, 0.05f);
    step(camera, 3);
    EXPECT_EQ(camera->mBlowBackTime, 0.0f);
    EXPECT_NEAR(length(camera->mSightPos - camera->mCenterPos), 300.0f, 0.05f);
}

// The expected heights add up to 185 for the human and 0 for the mech. The side offsets are
// positive along the camera's right axis, which is why x is compared with the negated value.
TEST_F(CameraControlTest, theShoulderViewOffsetsTheCentreByFamily) {
    const struct {
        bool mMech;
        f32 mSide, mHeight;  // the centre's offset along the camera's right axis and its height
    } cases[] = {{false, 100.0f, 185.0f - 70.0f + 70.0f}, {true, 200.0f, -200.0f + 200.0f}};
    for (const auto& c : cases) {
        uCtrlCamera* camera = nullptr;
        if (c.mMech) {
            TestMech* mech = nullptr;
            camera = follow(mech);
        } else {
            TestHuman* human = nullptr;
            camera = follow(human);
        }
        step(camera, 2);
        // Looking along +z, the camera's right axis is -x.
        unit(camera).mCameraPos = {0.0f, 0.0f, -500.0f};
        unit(camera).mTargetPos = {};
        camera->mIsTarskView = true;
        // followModel is called by itself because a whole step would move the eye and target just
        // written, and with them the right axis that the expected offset relies on.
        camera->followModel(0);
        EXPECT_NEAR(camera->mCenterPos.x, -c.mSide, 0.05f) << "mech " << c.mMech;
        EXPECT_NEAR(camera->mCenterPos.y, c.mHeight, 0.05f) << "mech " << c.mMech;
        EXPECT_NEAR(camera->mCenterPos.z, 0.0f, 0.05f) << "mech " << c.mMech;
    }
}

TEST_F(CameraControlTest, theOptionsReachTheControllerAndClearTheirChangeBits) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    auto* weapon = place<TestWeapon>(12, {});
    human->mpWp[0] = weapon;
    // A zoom level other than 0 makes the reset visible. The step without change bits must leave
    // it at 2, so the later 0 can only come from the options being applied.
    weapon->mZoomLevel = 2;
    step(camera);
    EXPECT_EQ(weapon->mZoomLevel, 2);
    options().mIsCamReverse = 3;
    options().mCamSpeed = 12;
    options().mCamType = 1;
    configChange() |=
        uCtrlCamera::kChangeReverse | uCtrlCamera::kChangeSpeed | uCtrlCamera::kChangeType | 0x200;
    step(camera);
    EXPECT_EQ(camera->mSightCtrl.mReversePad, 3u);
    EXPECT_FLOAT_EQ(camera->mSightCtrl.mSpdBase, 0.023f);
    EXPECT_FLOAT_EQ(camera->mSightCtrl.mSpdMax, 0.048f);
    EXPECT_EQ(configChange(), 0x200u) << "only the camera's bits";
    EXPECT_EQ(weapon->mZoomLevel, 0) << "the human's weapon zoom";
    EXPECT_EQ(camera->mViewCtrl.mView, 0u);
    EXPECT_EQ(camera->mViewCtrl.mTimerMax, 20.0f);
    // The step that applied the options already counts as the first of the 20 blend frames, so 19
    // more finish it.
    step(camera, 19);
    EXPECT_FLOAT_EQ(camera->mViewCtrl.mParamNow.PosDist, 200.0f) << "the near view after 20 frames";

    // Out-of-range options change nothing.
    const f32 base = camera->mSightCtrl.mSpdBase;
    options().mCamSpeed = 24;
    // The two bad values are handled differently: speed 24 lies past the last option, 23, and
    // leaves the speeds alone, while type 9 is taken as type 0 and so moves the view from the near
    // one back to the far one.
    options().mCamType = 9;
    configChange() |= uCtrlCamera::kChangeSpeed | uCtrlCamera::kChangeType;
    step(camera);
    EXPECT_EQ(camera->mSightCtrl.mSpdBase, base);
    EXPECT_EQ(camera->mViewCtrl.mView, 1u) << "type 9 behaves as 0: the far view";
}

// Widening the field of view from 50 to 70 also draws the eye closer, to 0.7 of its distance: 360
// x 0.7 = 252. Both take effect in the call itself, with no step between, and switching off must
// restore the exact old values. A character without a view table cannot enter the mode.
TEST_F(CameraControlTest, theWideViewWidensAndRestoresTheFieldOfView) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 2);
    camera->setWideViewOn();
    EXPECT_TRUE(camera->mIsWideView);
    EXPECT_EQ(camera->mDefaultFov, 70.0f);
    EXPECT_EQ(unit(camera).mFov, 70.0f);
    EXPECT_FLOAT_EQ(camera->mPosDist, 252.0f);
    camera->setWideViewOff();
    EXPECT_FALSE(camera->mIsWideView);
    EXPECT_EQ(camera->mDefaultFov, 50.0f);
    EXPECT_EQ(camera->mPosDist, 360.0f);

    TestCreature* creature = nullptr;
    uCtrlCamera* other = follow(creature);
    other->setWideViewOn();
    EXPECT_FALSE(other->mIsWideView) << "no view table";
}

TEST_F(CameraControlTest, aMechGetsTheNearViewWhenFiringAndTheFarViewWhenJumping) {
    TestMech* mech = nullptr;
    uCtrlCamera* camera = follow(mech);
    step(camera);
    EXPECT_EQ(camera->mViewCtrl.mView, 1u);
    // The request is raised for one step only, so the near view that lasts afterwards is the
    // controller's own hold. Counting that step, 1 + 19 + 70 = 90 steps keep view 0 and the 91st
    // goes back to view 1 with a slow blend of 50 frames.
    mech->mShotReq = 1;
    step(camera);
    mech->mShotReq = 0;
    EXPECT_EQ(camera->mViewCtrl.mView, 0u);
    step(camera, 19);
    EXPECT_FLOAT_EQ(camera->mViewCtrl.mParamNow.PosDist, 260.0f);
    step(camera, 70);
    EXPECT_EQ(camera->mViewCtrl.mView, 0u) << "held 90 frames after the last shot request";
    step(camera);
    EXPECT_EQ(camera->mViewCtrl.mView, 1u);
    EXPECT_EQ(camera->mViewCtrl.mTimerMax, 50.0f);

    // A second shot starts a new hold, and the rising jump on the very next step must win over it.
    // The blend of 30 frames instead of 50 tells this path from a hold that simply ran out.
    mech->mShotReq = 1;
    step(camera);
    mech->mShotReq = 0;
    mech->mJump.mRno = cJump::PhaseRise;
    step(camera);
    EXPECT_EQ(camera->mViewCtrl.mView, 1u);
    EXPECT_EQ(camera->mViewCtrl.mTimerMax, 30.0f);
}

// Zooming moves the eye toward the character, so an aim point left on its sphere would drift
// across the screen. With the character still and the pad idle, the aim is reset each frame so
// that the direction from the new eye matches the direction to the old point. At zoom 2 the field
// of view ends at 50 / 2 = 25.
TEST_F(CameraControlTest, aZoomStandingStillKeepsThePointUnderTheCrossHair) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 3);
    const ZeVector3 point = camera->mSightPos;
    camera->setZoom(2.0f, false, false, 10.0f, false);
    for (u32 frame = 0; frame < 10; ++frame) {
        step(camera);
        const ZeVector3 eye = unit(camera).mCameraPos;
        EXPECT_TRUE(nearVec(normalize(camera->mSightPos - eye), normalize(point - eye), 1e-3f))
            << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(unit(camera).mFov, 25.0f);

    EXPECT_FALSE(camera->mZoomCtrl.mIsAdjustFire);

    // With the pad moving the aim the zoom asks to re-target instead.
    camera->setZoom(1.0f, false, false, 10.0f, false);
    step(camera);
    // The pad moves in the middle of the zoom. The player's own aiming takes precedence, so the
    // old point is given up; the yaw of the aim must differ from it by more than 0.01 radians.
    camera->mSightCtrl.mPadX = 32767;
    step(camera);
    EXPECT_TRUE(camera->mZoomCtrl.mIsAdjustFire);
    EXPECT_GT(std::fabs(yawOf(camera->mSightPos - camera->mCenterPos) - yawOf(point - camera->mCenterPos)),
              0.01f);
}

// The character stands still, so any difference left at the end would come from the shake. Its
// offset is kept in mQuakeAddPos and must be taken out again in full, otherwise every shake would
// shift the view a little. Doppler is turned off meanwhile, as the fast jolts of the listener
// would bend the pitch of sounds.
TEST_F(CameraControlTest, theShakeMovesTheCameraAndLeavesItExactlyWhereItWas) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera, 3);
    const ZeVector3 position = unit(camera).mCameraPos;
    const ZeVector3 target = unit(camera).mTargetPos;
    sSoundN* sound = sSoundN::spInstance;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getDopplerMasterScaler(), 1.0f);
    camera->addQuake({20.0f, 0.0f, 0.0f}, 1.0f, 4.0f, true);
    step(camera);
    EXPECT_GT(length(unit(camera).mCameraPos - position), 5.0f);
    EXPECT_FALSE(camera->mQuakeAddPos == ZeVector3());
    EXPECT_EQ(sound->getDopplerMasterScaler(), 0.0f) << "no Doppler while shaking";
    // The shake was given 4 frames; together with the step above this makes five, so the last one
    // runs with no shake left and brings the offset to zero.
    step(camera, 4);
    EXPECT_EQ(camera->mQuakeAddPos, ZeVector3());
    EXPECT_EQ(sound->getDopplerMasterScaler(), 1.0f);
    EXPECT_TRUE(nearVec(unit(camera).mCameraPos, position, 1e-3f));
    EXPECT_TRUE(nearVec(unit(camera).mTargetPos, target, 1e-3f));
}

TEST_F(CameraControlTest, theAimRayResultBecomesTheFireTarget) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    step(camera);
    EXPECT_EQ(camera->mFireTgt, camera->mSightPos) << "nothing hit: the aim point";
    cHit other;
    ASSERT_TRUE(other.init(human, 1, false));
    cHitTree::Node* partner = other.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeSphere);
    ASSERT_NE(partner, nullptr);
    partner->setPoint(0, {7.0f, 8.0f, 9.0f});
    partner->updateShape();
    cHitTree::Node* ray = camera->mHit.getNode(0);
    ASSERT_NE(ray, nullptr);
    partner->mScriptNo = 42;
    partner->mScriptTgt = {4.0f, 5.0f, 6.0f};
    // Three kinds of hit, each told by a different point. A script node gives its own target and
    // number but no unit. A node with an owner gives the contact point (1, 2, 3) and that unit.
    // Without an owner the target is the position of the struck node itself, (7, 8, 9).
    const struct {
        u8 mIsScript;
        cUnit* mOwner;
        ZeVector3 mTarget;
        cUnit* mUnit;
        u32 mHitScr;
    } cases[] = {{1, human, {4.0f, 5.0f, 6.0f}, nullptr, 42},
                 {0, human, {1.0f, 2.0f, 3.0f}, human, 0},
                 {0, nullptr, {7.0f, 8.0f, 9.0f}, nullptr, 0}};
    for (const auto& c : cases) {
        partner->mIsScript = c.mIsScript;
        partner->mpUnit = c.mOwner;
        // The hit is written straight into the ray's node and only move3 is run, so the result is
        // evaluated as planted, with no collision pass in between.
        ray->mResult = true;
        ray->getAtckParam()->mpDmgNode = partner;
        ray->getAtckParam()->mPos = {1.0f, 2.0f, 3.0f};
        camera->move3();
        SCOPED_TRACE(testing::Message()
                     << "script " << int(c.mIsScript) << " owner " << (c.mOwner != nullptr));
        EXPECT_TRUE(nearVec(camera->mFireTgt, c.mTarget, 1e-4f));
        EXPECT_EQ(camera->mpFireUnit, c.mUnit);
        EXPECT_EQ(camera->mFireHitScr, c.mHitScr);
    }
    ray->mResult = false;
    camera->move3();
    EXPECT_EQ(camera->mpFireUnit, nullptr);
}

TEST_F(CameraControlTest, theEnvironmentMapOnLineThirtyIsPlacedByType) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    auto* map = new uEnvMap;
    map->setState(cUnit::StateAlive);
    ASSERT_TRUE(sUnit::spInstance->addUnit(30, map));
    step(camera);
    ASSERT_EQ(camera->mpEnvMap, map);
    const struct {
        u32 mType;
        u8 mNotUse;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}};
    for (const auto& c : cases) {
        camera->mEnvMapType = c.mType;
        step(camera);
        EXPECT_EQ(map->mIsNotUse, c.mNotUse) << "type " << c.mType;
        if (c.mType == 0)
            continue;
        EXPECT_EQ(map->mpParent, human);
        // A model at the origin without joints: its space is the world's.
        const ZeVector3 want = c.mType == 2 ? camera->mCenterOfs : unit(camera).mCameraPos;
        EXPECT_TRUE(nearVec(map->mCenterPos, want, 1e-3f)) << "type " << c.mType;
    }
}

TEST_F(CameraControlTest, badOptionsAndPropertyWritesAreRefused) {
    TestHuman* human = nullptr;
    uCtrlCamera* camera = follow(human);
    const struct {
        u16 mWrite;
        u16 mRead;
    } cases[] = {{0, 0}, {360, 360}, {31, 30}};
    // The limit is stored as half its value, so an odd number loses one: 31 becomes 15 and reads
    // back as 30.
    for (const auto& c : cases) {
        camera->setRotLimitDiff(c.mWrite);
        EXPECT_EQ(camera->getRotLimitDiff(), c.mRead) << "write " << c.mWrite;
    }
    camera->mSightCtrl.mAdjustLoop = 0x102;
    camera->mSightCtrl.mPadX = 20000;
    camera->mJntNo = 254;
    step(camera, 2);
    EXPECT_NEAR(length(camera->mSightPos - camera->mCenterPos), 300.0f, 0.05f)
        << "joint 254 of no model: its position";
    camera->setModel(human, 255, 99, 1);
    EXPECT_EQ(camera->mViewCtrl.mView, 1u) << "a view beyond the table is refused";
    // The camera unit can die before its controller, so the next step has to let go of the pointer
    // and not use it again.
    unit(camera).kill();
    step(camera);
    EXPECT_EQ(camera->mpCam, nullptr);
}

TEST_F(CameraControlTest, theClassesAreRegisteredAndThePublishedPagesAreClosed) {
    using P = ZeProperty;
    const char* const names[] = {
        "uCtrlCamera::ChangePos",    "uCtrlCamera::Quake",        "uCtrlCamera::QuakeControl",
        "uCtrlCamera::SightControl", "uCtrlCamera::ViewControl",  "uCtrlCamera::ZoomControl",
        "uCtrlCamera::TransControl", "uCtrlCamera::CenterAdjust", "uCtrlCamera::PosAdjust"};
    for (const char* name : names) {
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        ASSERT_NE(record, nullptr) << name;
        // create hands over a new object that the caller owns, hence the delete; deleting null is
        // allowed, so a failed create is merely reported.
        ZeObject* object = record->create();
        EXPECT_NE(object, nullptr) << name;
        delete object;
    }
    EXPECT_EQ(ZeClassInfo::findById(0x10100000), &uCtrlCamera::sClassRecord);
    auto* made = zeCast<uCtrlCamera>(uControl::create(uControl::TypeCamera));
    ASSERT_NE(made, nullptr);
    delete made;

    uCtrlCamera::ViewControl view;
    ZePropertyList viewList;
    view.registerProperties(viewList);
    ASSERT_NE(viewList.find("mParamOld.CheckDist"), nullptr);
    EXPECT_EQ(viewList.find("mParamOld.CheckDist")->getFlags(), u16(P::FlagReadOnly));
    EXPECT_EQ(viewList.find("mParamNow.CenterOfsY")->getFlags(), 0u);
    EXPECT_EQ(viewList.find("mParamNext.PosDist")->getFlags(), u16(P::FlagReadOnly));
    uCtrlCamera::QuakeControl quake;
    ZePropertyList quakeList;
    quake.registerProperties(quakeList);
    EXPECT_NE(quakeList.find("mQuake[15]"), nullptr);
    uCtrlCamera::SightControl sight;
    ZePropertyList sightList;
    sight.registerProperties(sightList);
    EXPECT_STREQ(sightList.at(sightList.count() - 1)->getName(), "mPadMoveFlag")
        << "mIsPadHalf is not published";

    uCtrlCamera camera(0);
    ZePropertyList list;
    camera.registerProperties(list);
    // Page markers work like brackets. The depth may not fall below 0 at any entry, which would be
    // an end without a begin, and has to finish at 0, or later entries would land inside a page
    // left open.
    s32 depth = 0;
    for (u32 i = 0; i < list.count(); ++i) {
        depth += list.at(i)->getType() == P::TypePageBegin ? 1 : 0;
        depth -= list.at(i)->getType() == P::TypePageEnd ? 1 : 0;
        ASSERT_GE(depth, 0) << "entry " << i;
    }
    EXPECT_EQ(depth, 0);
    const ZeProperty* diff = list.find("mRotLimitDiff");
    ASSERT_NE(diff, nullptr);
    const u16 written = 90;
    // Writing through the property must have the same effect as the setter: 90 is read back as 90
    // and also arrives in mRotLimitHalf as 45 degrees in radians.
    const_cast<ZeProperty*>(diff)->setValue(&written);
    u16 read = 0;
    EXPECT_TRUE(diff->getValue(&read));
    EXPECT_EQ(read, 90);
    EXPECT_NEAR(camera.mRotLimitHalf, 45.0f * kDegree, 1e-6f);
}

// The water is placed 10 below the eye. Unblocked, the view rises by 10 to stand 20 above the
// surface; with a floor 5 below the eye it goes down by 30, which is 20 under the surface. Eye and
// target shift together so that the view does not tilt.
TEST_F(CameraControlTest, nearTheWaterTheViewShiftsTwentyAboveOrBelowWhenBlocked) {
    sAreaManager* areas = sAreaManager::getInstance();
    // The jump needs several passes before the area exists, so it is driven until one appears, for
    // 12 passes at most; the assertion after the loop catches the case that it never does.
    for (u32 frame = 0; frame < 12 && !areas->getGameArea(); ++frame) {
        areas->jump(3);
        areas->move();
    }
    ASSERT_NE(areas->getGameArea(), nullptr);
    const struct {
        bool mBlocked;
        f32 mShift;  // of the camera's height, the water 10 below it
    } cases[] = {{false, 10.0f}, {true, -30.0f}};
    for (const auto& c : cases) {
        TestHuman* human = nullptr;
        uCtrlCamera* camera = follow(human);
        step(camera, 3);
        // The two collision adjustments are switched off so that the added floor can affect only
        // the water rule. One step without them then gives the reference height.
        camera->mPosAdj.mIsCheck = false;
        camera->mCenterAdj.mIsCheck = false;
        step(camera);
        const f32 height = unit(camera).mCameraPos.y;
        setStageWater(true, height - 10.0f);
        if (c.mBlocked) {
            SbcBuilder builder;
            builder.addPart();
            addFloorTo(builder, height - 5.0f, 2000.0f, true);
            addCameraStage(builder);
        }
        step(camera);
        EXPECT_NEAR(unit(camera).mCameraPos.y, height + c.mShift, 1e-3f) << "blocked " << c.mBlocked;
        EXPECT_NEAR(unit(camera).mTargetPos.y - camera->mCenterPos.y, 0.0f, 1.0f) << "the whole view shifts";
        // Water, stage and character outlive the loop body, so they are removed before the next
        // case measures its own height.
        setStageWater(false);
        clearStage();
        human->kill();
    }
}
