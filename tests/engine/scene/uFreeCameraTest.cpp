/*
 * Checks the free camera's matrices and properties, and how it flies from pad input. The fixture
 * writes a raw pad record, sets the delta time and runs one move(); the tests then compare the
 * eye, target and up vector, or the matrices built from them. The default camera looks along world
 * +z with +y up, so its right axis is world -x and sideways results carry a minus sign. Positions
 * carry over from one step to the next, which is why the loops reset them first.
 */
#include "uFreeCamera.h"
#include "CameraTestSupport.h"
#include "TestPadDriver.h"
#include "sPad.h"
#include "uCoord.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The turn for one stick step per unit of delta time, in radians.
constexpr f32 kThirdDegree = 0.017453292f * 0.33333334f;

/// A free camera flown with pad 0, whose record the tests write frame by frame.
class FreeCameraTest : public testing::Test {
protected:
    FreeCameraTest() {
        // The driver is set up before the pad system is built on it. The camera is given only a
        // pad number, so it finds the pad system by itself, and mpPad has to exist while move()
        // runs.
        mDriver.mHasPad = false;
        mpPad = std::make_unique<sPad>(mDriver);
        mCamera.mControlPad = 0;
    }

    /// One move with the pad record as given.
    void step(u32 buttons, s32 lx, s32 ly, s32 rx, s32 ry, f32 deltaTime = 1.0f) {
        // The record is overwritten as a whole, so nothing held in an earlier step lingers. The
        // delta time must be in place before move() reads it.
        sPad::Pad& pad = mpPad->getPad(0);
        pad.mButtons.On = buttons;
        pad.Lx = lx;
        pad.Ly = ly;
        pad.Rx = rx;
        pad.Ry = ry;
        setDeltaTime(mCamera, deltaTime);
        mCamera.move();
    }
    ZeVector3 direction() const { return normalize(mCamera.mTargetPos - mCamera.mCameraPos); }

    TestPadDriver mDriver;
    // Declared after the driver it refers to, and therefore destroyed before it.
    std::unique_ptr<sPad> mpPad;
    uFreeCamera mCamera;
};

/// The angle between two unit vectors, in radians.
f32 angleBetween(const ZeVector3& a, const ZeVector3& b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    return std::acos(std::fmin(1.0f, std::fmax(-1.0f, dot(a, b))));
}

TEST(CameraConventions, theDefaultCameraLooksAlongZFromItsEyeWithDepthFromNearToFar) {
    uFreeCamera camera;
    ZeMatrix view;
    ZeMatrix proj;
    EXPECT_EQ(camera.getViewMatrix(&view), &view);
    EXPECT_EQ(camera.getProjMatrix(&proj), &proj);
    // The default target is 700 in front of the eye, and in view space forward is -z.
    expectNear(transformPoint({0.0f, 200.0f, 0.0f}, view), {0.0f, 0.0f, -700.0f});

    // The planes are at 16 and 4,000,000. Depth is z / w, which must run from 0 at the near plane
    // to 1 at the far one.
    const ZeVector4 nearClip = transform4({0.0f, 0.0f, -16.0f}, proj);
    const ZeVector4 farClip = transform4({0.0f, 0.0f, -4000000.0f}, proj);
    EXPECT_NEAR(nearClip.z / nearClip.w, 0.0f, 1e-6f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-6f);
    // World +x is screen left when looking along +z with +y up.
    EXPECT_LT(transform4(transformPoint({100.0f, 200.0f, 0.0f}, view), proj).x, 0.0f);
    // The default field of view is 40 degrees from top to bottom, so the scale is the cotangent of
    // half of it.
    EXPECT_NEAR(proj.m[1][1], 1.0f / std::tan(20.0f * 0.017453292f), 1e-5f);

    // An aspect of 2 halves the horizontal scale, which means the default is 1. The vertical scale
    // does not depend on it.
    camera.mAspect = 2.0f;
    ZeMatrix wide;
    camera.getProjMatrix(&wide);
    EXPECT_FLOAT_EQ(wide.m[0][0], proj.m[0][0] * 0.5f);
    EXPECT_EQ(wide.m[1][1], proj.m[1][1]);
}

TEST(CameraConventions, cameraPropertiesArePublishedInTheirOwnOrderAfterTheUnits) {
    uFreeCamera camera;
    ZePropertyList list;
    camera.registerProperties(list);
    std::vector<std::string> names;
    // Walks from the "Camera" entry towards newer ones, so the names come out in the order of
    // registration.
    for (ZeProperty* entry = list.find("Camera"); entry; entry = entry->getNewer())
        names.emplace_back(entry->getName());
    const std::vector<std::string> expected = {
        "Camera",   "mCameraPos", "mTargetPos", "mCameraUp", "mNearPlane",  "mFarPlane",
        "mFov",     "mAspect",    "",           "Coord",     "mpParent",    "mParentNo",
        "mpTarget", "mTargetNo",  "",           "Control",   "mControlPad", "mControlSpeed"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(list.find("mpParent")->getFlags(), ZeProperty::FlagReference);
    EXPECT_EQ(list.find("mpParent")->getObjectClass(), &cUnit::sClassRecord);
    // The base class has a record but cannot be created from it. The derived one can, and the
    // caller owns the object.
    EXPECT_EQ(uCamera::sClassRecord.create(), nullptr);
    auto* made = zeCast<uFreeCamera>(uFreeCamera::sClassRecord.create());
    ASSERT_NE(made, nullptr);
    // -1 stands for no pad and no parent number.
    EXPECT_EQ(made->mControlPad, -1);
    EXPECT_EQ(made->mParentNo, -1);
    delete made;
}

TEST_F(FreeCameraTest, stickStepsAreWholeTruncatedDivisionsBy8191) {
    // Division drops the fraction towards zero: 16381 / 8191 is just under 2 and counts as 1.
    // Anything from -8190 to 8190 gives 0, a dead zone of the same size on both sides.
    const struct {
        s32 stick;
        f32 steps;
    } cases[] = {{8190, 0}, {8191, 1}, {16381, 1}, {16382, 2}, {32767, 4}, {-8190, 0}, {-16382, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stick);
        mCamera.mCameraPos = {0.0f, 200.0f, -700.0f};
        mCamera.mTargetPos = {0.0f, 200.0f, 0.0f};
        step(0, c.stick, c.stick, 0, 0);
        // The camera's right axis is world -x; two units per step, on both eye and target.
        expectNear(mCamera.mCameraPos, {-2.0f * c.steps, 200.0f + 2.0f * c.steps, -700.0f});
        expectNear(mCamera.mTargetPos, {-2.0f * c.steps, 200.0f + 2.0f * c.steps, 0.0f});
    }
}

TEST_F(FreeCameraTest, pressedRightStickMovesForwardByTenTimesTheForwardSpeed) {
    mCamera.mControlSpeed = {5.0f, 5.0f, 3.0f};
    // Stick 8191 is one step: 1 × 10 × 3 × delta time 2 = 60.
    step(uFreeCamera::ButtonForward, 32767, 8191, 0, 0, 2.0f);
    // One step forward (+z) at 10 x 3 per unit of delta time; the horizontal stick is ignored.
    expectNear(mCamera.mCameraPos, {0.0f, 200.0f, -700.0f + 60.0f});
    expectNear(mCamera.mTargetPos, {0.0f, 200.0f, 60.0f});
    // One step back with delta time 1 takes 30 off the 60 reached before.
    step(uFreeCamera::ButtonForward, 0, -8191, 0, 0, 1.0f);
    expectNear(mCamera.mCameraPos, {0.0f, 200.0f, -700.0f + 30.0f});
}

TEST_F(FreeCameraTest, shoulderButtonsSpeedUpMotionButNotTurning) {
    // The two buttons multiply: 4 × 4 = 16, so one step to the side covers 32 units with both
    // held.
    const struct {
        u32 buttons;
        f32 factor;
    } cases[] = {{0, 1},
                 {uFreeCamera::ButtonFast, 4},
                 {uFreeCamera::ButtonFaster, 4},
                 {uFreeCamera::ButtonFast | uFreeCamera::ButtonFaster, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        mCamera.mCameraPos = {0.0f, 0.0f, 0.0f};
        mCamera.mTargetPos = {0.0f, 0.0f, 100.0f};
        step(c.buttons, 8191, 0, 0, 0);
        EXPECT_NEAR(mCamera.mCameraPos.x, -2.0f * c.factor, 1e-4f);
        // Taken after the sideways move, so that the angle measures the turn alone. It stays a
        // third of a degree whatever is held.
        const ZeVector3 before = direction();
        step(c.buttons, 0, 0, 8191, 0);
        EXPECT_NEAR(angleBetween(before, direction()), kThirdDegree, 1e-4f);
    }
}

TEST_F(FreeCameraTest, translationKeepsTheViewDirection) {
    // A slanted view, so that motion along all the camera's axes is mixed in world space.
    mCamera.mTargetPos = {300.0f, 50.0f, 400.0f};
    const ZeVector3 before = direction();
    step(0, 20000, -30000, 0, 0, 1.5f);
    step(uFreeCamera::ButtonForward | uFreeCamera::ButtonFast, 0, 32767, 0, 0, 0.5f);
    expectNear(direction(), before, 1e-5f);
    // Without this the test would also pass for a camera that never moved.
    EXPECT_GT(length(mCamera.mCameraPos - ZeVector3(0.0f, 200.0f, -700.0f)), 10.0f);
}

TEST_F(FreeCameraTest, rightStickUpLooksUpAndRightTurnsRightAboutTheEye) {
    // Two steps × delta time 3 × a third of a degree = 2 degrees. The target swings around the
    // eye, so the eye and the distance of 700 stay as they were.
    step(0, 0, 0, 0, 16382, 3.0f);
    const ZeVector3 up = direction();
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(std::asin(up.y), 2.0f * 3.0f * kThirdDegree, 1e-4f);
    expectNear(mCamera.mCameraPos, {0.0f, 200.0f, -700.0f});
    EXPECT_NEAR(length(mCamera.mTargetPos - mCamera.mCameraPos), 700.0f, 1e-2f);
    EXPECT_GT(mCamera.mCameraUp.y, 0.99f);
    EXPECT_LT(mCamera.mCameraUp.z, 0.0f);  // the up vector turns with the view

    // The pitch above tilted both target and up vector; they are put back so that the turn is
    // measured on a level view.
    mCamera.mTargetPos = {0.0f, 200.0f, 0.0f};
    mCamera.mCameraUp = {0.0f, 1.0f, 0.0f};
    step(0, 0, 0, 8191, 0);
    // Screen right is world -x for this camera.
    EXPECT_LT(direction().x, 0.0f);
    EXPECT_NEAR(std::asin(-direction().x), kThirdDegree, 1e-4f);
}

TEST_F(FreeCameraTest, aViewAlongTheUpVectorHardlyPitches) {
    mCamera.mCameraPos = {0.0f, 0.0f, 0.0f};
    mCamera.mTargetPos = {0.0f, 100.0f, 0.0f};
    // With the view parallel to the up vector their cross product vanishes, which leaves no axis
    // to pitch about.
    step(0, 0, 0, 0, 32767, 10.0f);
    expectNear(mCamera.mTargetPos, {0.0f, 100.0f, 0.0f}, 1e-4f);

    mCamera.mTargetPos = {0.0f, 0.0f, 100.0f};
    // The same input on a level view: 4 steps × 10 × a third of a degree is about 13.3 degrees,
    // which lifts a target 100 away by about 23.
    step(0, 0, 0, 0, 32767, 10.0f);
    EXPECT_GT(mCamera.mTargetPos.y, 10.0f);
}

TEST_F(FreeCameraTest, padNumbersThePadSystemDoesNotHaveAndNegativeOnesDoNothing) {
    for (const s32 pad : {-1, 2, 7}) {
        SCOPED_TRACE(pad);
        mCamera.mControlPad = pad;
        step(uFreeCamera::ButtonFast, 32767, 32767, 32767, 32767);
        // Tolerance 0: the points must not change at all.
        expectNear(mCamera.mCameraPos, {0.0f, 200.0f, -700.0f}, 0.0f);
        expectNear(mCamera.mTargetPos, {0.0f, 200.0f, 0.0f}, 0.0f);
    }
}

TEST_F(FreeCameraTest, parentAndTargetUnitsCarryThePointsUntilTheyDie) {
    auto parent = std::make_unique<uCoord>();
    parent->setPos({1000.0f, 0.0f, 0.0f});
    // The local matrix comes first because the world matrix is made from it. No scene runs here to
    // update them.
    parent->updateLocalMatrix();
    parent->updateWorldMatrix();
    auto target = std::make_unique<uCoord>();
    target->setPos({0.0f, 0.0f, 5000.0f});
    target->updateLocalMatrix();
    target->updateWorldMatrix();
    // No pad, so the steps below change nothing but the links.
    mCamera.mControlPad = -1;
    mCamera.mpParent = parent.get();

    ZeMatrix view;
    mCamera.getViewMatrix(&view);
    // Both points ride on the parent without a target unit.
    expectNear(transformPoint({1000.0f, 200.0f, 0.0f}, view), {0.0f, 0.0f, -700.0f});
    mCamera.mpTarget = target.get();
    mCamera.getViewMatrix(&view);
    // The eye rides on the parent at (1000, 200, -700) and the target point on the target unit at
    // (0, 200, 5000), about 5787 apart.
    expectNear(transformPoint({0.0f, 200.0f, 5000.0f}, view),
               {0.0f, 0.0f, -length({-1000.0f, 0.0f, 5700.0f})}, 1e-1f);

    parent->kill();
    // The link is gone by the end of the next move. The target unit is still alive and stays
    // linked.
    step(0, 0, 0, 0, 0);
    EXPECT_EQ(mCamera.mpParent, nullptr);
    EXPECT_EQ(mCamera.mpTarget, target.get());
    // A unit that is only dying is dropped just like a killed one.
    target->setState(cUnit::StateDying);
    step(0, 0, 0, 0, 0);
    EXPECT_EQ(mCamera.mpTarget, nullptr);
    mCamera.getViewMatrix(&view);
    expectNear(transformPoint({0.0f, 200.0f, 0.0f}, view), {0.0f, 0.0f, -700.0f});

    // A unit without a world matrix carries nothing.
    cUnit plain;
    mCamera.mpParent = &plain;
    mCamera.getViewMatrix(&view);
    expectNear(transformPoint({0.0f, 200.0f, 0.0f}, view), {0.0f, 0.0f, -700.0f});
}

}  // namespace
