#include "CollisionTestSupport.h"
#include "GameMath.h"
#include "GameShared.h"
#include "VelderTestMain.h"
#include "VelderTreeTestSupport.h"
#include "cPlayer.h"
#include "sApp.h"
#include "sAreaManager.h"
#include "uCamera.h"
#include "uCtrlCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// A camera unit that stands where the test puts it.
class StillCamera : public uCamera {
public:
    ZeMatrix* getViewMatrix(ZeMatrix* out) const override {
        *out = ZeMatrix::identity();
        return out;
    }
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override {
        *out = ZeMatrix::identity();
        return out;
    }
};

/// The direction of `length` that X and Y angles from draws u1 and u2 give: the Z axis of the XYZ
/// rotation, (cos x sin y, −sin x, cos x cos y).
ZeVector3 directionOf(u32 draw1, u32 draw2, f32 length) {
    const f32 x = f32(draw1) / 4294967296.0f * (2.0f * kPi) - kPi;
    const f32 y = f32(draw2) / 4294967296.0f * (2.0f * kPi) - kPi;
    return ZeVector3(std::cos(x) * std::sin(y), -std::sin(x), std::cos(x) * std::cos(y)) * length;
}

/// The main object on its test clock, without a renderer: the device tests of this program leave their
/// window behind, and these tests draw nothing.
VelderTestMain* makeMain() {
    sApp::spMainWindow = nullptr;
    return new VelderTestMain;
}

}  // namespace

TEST(GameMathWorld, aBounceMirrorsTheBallAboveTheFloorWithItsVelocityReflectedAndScaled) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 10, 0.0f, false, 0x400);
    builder.addPart();
    addFloor(builder, 0, 0, 10, -5.0f, false, 0x100);  // an attribute the bounce does not look at
    MeshRef mesh = loadMesh(builder);
    {
        ZeVector3 position(0, 1, 0), velocity(0, -2, 0);
        EXPECT_FALSE(bounceOnCollision(position, velocity, 0.5f)) << "no collision system";
        EXPECT_TRUE(position == ZeVector3(0, 1, 0) && velocity == ZeVector3(0, -2, 0));
    }
    sCollision system;
    ASSERT_NE(system.addList(mesh.get(), 1, false), nullptr);
    const struct {
        const char* mWhat;
        ZeVector3 mPosition, mVelocity;
        bool mHit;
        ZeVector3 mNewPosition, mNewVelocity;
    } cases[] = {
        {"falling through", {0, 1, 0}, {0, -2, 0}, true, {0, 0.5f, 0}, {0, 1, 0}},
        {"slanted through", {0, 1, 0}, {1, -2, 0}, true, {0.75f, 0.5f, 0}, {0.5f, 1, 0}},
        {"deep through", {2, 4, 3}, {0, -8, 0}, true, {2, 2, 3}, {0, 4, 0}},
        {"falling short", {0, 3, 0}, {0, -2, 0}, false, {0, 3, 0}, {0, -2, 0}},
        {"sideways above", {0, 1, 0}, {5, 0, 0}, false, {0, 1, 0}, {5, 0, 0}},
        {"beside the floor", {20, 1, 0}, {0, -2, 0}, false, {20, 1, 0}, {0, -2, 0}},
        {"through a floor of another attribute", {0, -4, 0}, {0, -2, 0}, false, {0, -4, 0}, {0, -2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        ZeVector3 position = c.mPosition, velocity = c.mVelocity;
        EXPECT_EQ(bounceOnCollision(position, velocity, 0.5f), c.mHit);
        EXPECT_TRUE(nearVector(position, c.mNewPosition, 1e-5f));
        EXPECT_TRUE(nearVector(velocity, c.mNewVelocity, 1e-5f));
    }
}

TEST(GameMathWorld, theCameraFadeGrowsLinearlyBetweenNearAndFar) {
    ZeVector3 point(0, 0, 0);
    u8 value = 7;
    f32 factor = 7.0f;
    EXPECT_FALSE(getCameraDistanceFade(value, factor, point, 100, 20, 0, 200))
        << "no main object, no players";
    auto* main = makeMain();
    sAreaManager::getInstance()->move();  // the first move makes the player slots
    cPlayer::resetAll();
    EXPECT_FALSE(getCameraDistanceFade(value, factor, point, 100, 20, 0, 200)) << "no local player";
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(getCameraDistanceFade(value, factor, point, 100, 20, 0, 200)) << "no camera controller";
    EXPECT_EQ(value, 7);
    EXPECT_EQ(factor, 7.0f);
    slot->createControllers(0);
    ASSERT_NE(slot->getCtrlCam(), nullptr);
    StillCamera camera;
    camera.mCameraPos = ZeVector3(10, 0, 0);
    slot->mpCtrlCam->mpCam = &camera;

    const struct {
        ZeVector3 mPoint;
        f32 mFar, mNear;
        u8 mFarValue, mNearValue;
        bool mAnswer;
        f32 mFactor;
        u8 mValue;
    } cases[] = {
        {{10, 5, 0}, 100, 20, 0, 200, true, 0.0f, 200},      // inside near
        {{10, 0, 20}, 100, 20, 0, 200, true, 0.0f, 200},     // at near
        {{10, 60, 0}, 100, 20, 0, 200, true, 0.5f, 100},     // half way
        {{10, 0, -85}, 100, 20, 0, 200, true, 0.8125f, 37},  // 37.5, truncated
        {{40, 40, 0}, 100, 20, 255, 55, true, 0.375f, 130},  // growing toward far
        {{110, 0, 0}, 100, 20, 0, 200, false, 0.0f, 0},      // at far
        {{10, 500, 0}, 100, 20, 0, 200, false, 0.0f, 0},     // beyond far
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mPoint.x << ", " << c.mPoint.y << ", " << c.mPoint.z);
        value = 7;
        factor = 7.0f;
        EXPECT_EQ(getCameraDistanceFade(value, factor, c.mPoint, c.mFar, c.mNear, c.mFarValue, c.mNearValue),
                  c.mAnswer);
        EXPECT_EQ(value, c.mAnswer ? c.mValue : 7);
        EXPECT_NEAR(factor, c.mAnswer ? c.mFactor : 7.0f, 1e-6f);
    }
    // Without a camera unit the controller's camera stands at the origin.
    slot->mpCtrlCam->mpCam = nullptr;
    EXPECT_TRUE(getCameraDistanceFade(value, factor, ZeVector3(0, 0, 60), 100, 20, 0, 200));
    EXPECT_EQ(value, 100);
    // A controller whose end was requested is no longer live.
    slot->mpCtrlCam->kill();
    EXPECT_FALSE(getCameraDistanceFade(value, factor, point, 100, 20, 0, 200));
    delete main;
}

TEST(GameMathWorld, randomDirectionsDrawTheMainGeneratorUnlessRandomNumbersAreFixed) {
    ZeVector3 out;
    randomDirection(out, 3.0f);
    EXPECT_TRUE(nearVector(out, ZeVector3(0, 0, 3), 1e-5f)) << "without a main object: both angles π";
    auto* main = makeMain();
    main->reseed(sVelderMain::kSeedStart);
    ZeRandom reference(sVelderMain::kSeedStart);
    ZeVector3 previous;
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        randomDirection(out, 4.0f);
        const u32 first = reference.next();
        const u32 second = reference.next();
        EXPECT_TRUE(nearVector(out, directionOf(first, second, 4.0f), 1e-5f));
        EXPECT_NEAR(length(out), 4.0f, 1e-5f);
        EXPECT_FALSE(out == previous);
        previous = out;
    }
    main->setSystemFlag(sVelderMain::SystemBenchmark);
    ZeVector3 fixed;
    randomDirection(fixed, 2.0f);
    EXPECT_TRUE(nearVector(fixed, ZeVector3(0, 0, 2), 1e-5f));
    for (u32 i = 0; i < 3; ++i) {
        randomDirection(out, 2.0f);
        EXPECT_TRUE(out == fixed) << i;
    }

    // Scatter points: the local direction in the look-at frame from the origin, scaled by the distance
    // and the factor, plus the (fixed) random direction of the radius.
    const struct {
        ZeVector3 mTarget, mOrigin, mDirection;
        ZeVector3 mPoint;
    } cases[] = {
        {{0, 0, 10}, {0, 0, 0}, {0, 0, 2}, {0, 0, 7}},
        {{0, 0, 10}, {0, 0, 0}, {3, 0, 0}, {5, 0, 2}},
        {{11, 1, 1}, {1, 1, 1}, {0, 0, 1}, {6, 1, 3}},
        {{11, 1, 1}, {1, 1, 1}, {1, 0, 0}, {1, 1, -2}},
    };
    for (const auto& c : cases) {
        ZeVector3 direction = c.mDirection;
        getScatterPoint(out, c.mTarget, c.mOrigin, direction, 0.5f, 2.0f);
        EXPECT_TRUE(nearVector(out, c.mPoint, 1e-5f));
        EXPECT_TRUE(nearVector(direction, normalize(c.mDirection), 1e-6f)) << "normalised in place";
    }
    delete main;
}

TEST(GameMathWorld, framesAreSkippedByTheVariableFrameTimer) {
    EXPECT_FALSE(skipThisFrame(3, 0, 0)) << "no main object: frame 0";
    auto* main = makeMain();
    const struct {
        u32 mBase, mExtra, mRange;
        u32 mPeriod;  // 0: never skipped
    } cases[] = {
        {0, 5, 0, 0}, {0, 8, 4, 0}, {3, 7, 4, 6}, {5, 0, 0, 5}, {1, 9, 0, 1}, {0, 9, 5, 4}, {2, 3, 10, 5},
    };
    for (const auto& c : cases) {
        for (u32 frame = 0; frame <= 24; ++frame) {
            SCOPED_TRACE(testing::Message()
                         << c.mBase << ", " << c.mExtra << ", " << c.mRange << " at " << frame);
            main->mSystemTimerVF = f32(frame) + 0.7f;  // only the whole part counts
            const bool expected = c.mPeriod != 0 && frame % c.mPeriod != 0;
            EXPECT_EQ(skipThisFrame(c.mBase, c.mExtra, c.mRange), expected);
        }
    }
    delete main;
}

// At two frames a step an odd timer never lands on an even period: the frame whose step reached a
// multiple passes instead, once a period, as at one frame a step.
TEST(GameMathWorld, aStepOfTwoFramesStillPassesOnceAPeriod) {
    auto* main = makeMain();
    const struct {
        u32 mPeriod;
        f32 mStart, mStep;
        std::vector<u32> mPassed;  // the whole timer values that are not skipped
    } cases[] = {
        {6, 1.0f, 2.0f, {7, 13, 19, 25}},
        {8, 1.0f, 2.0f, {9, 17, 25}},
        {5, 0.0f, 2.0f, {0, 6, 10, 16, 20}},
        {6, 0.5f, 1.5f, {0, 6, 12, 18, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "period " << c.mPeriod << " from " << c.mStart << " by " << c.mStep);
        std::vector<u32> passed;
        main->mSystemTimerVFStep = c.mStep;
        for (f32 t = c.mStart; t < 26.0f; t += c.mStep) {
            main->mSystemTimerVF = t;
            if (!skipThisFrame(c.mPeriod, 0, 0))
                passed.push_back(u32(t));
        }
        EXPECT_EQ(passed, c.mPassed);
    }
    delete main;
}
