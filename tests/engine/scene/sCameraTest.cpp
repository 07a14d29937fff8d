/*
 * Drives the camera system frame by frame without a renderer and compares the viewport state it
 * leaves behind. A test attaches a free camera to a viewport, changes the screen, mode, camera or
 * pause state, calls move() and then reads back the region, matrices and frustum planes. Those
 * results are refreshed by move(), so a change made after it shows only at the next call. The
 * fixture's one system is shared by all viewports of a test, and the default attributes decide
 * which viewport has a region: viewport 0 starts with some, the others with none.
 */
#include "sCamera.h"
#include "CameraTestSupport.h"
#include "FwTestMain.h"
#include "ZeShapes.h"
#include "uFreeCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

/// The camera system on a 1280 x 720 screen, without a renderer.
class CameraSystemTest : public testing::Test {
protected:
    CameraSystemTest() { mSystem.setScreenRect({0, 0, 1280, 720}); }

    /// A camera at the origin looking down -z: view = identity, 90 degrees, aspect 1, near 1, far 100.
    void lookDownZ(uFreeCamera& camera) {
        // The target sits one unit ahead on -z, which makes the view matrix the identity. With 90
        // degrees and aspect 1 the side planes lie as far from the axis as the depth, so at z =
        // -10 the volume spans x and y from -10 to 10.
        camera.mCameraPos = {0.0f, 0.0f, 0.0f};
        camera.mTargetPos = {0.0f, 0.0f, -1.0f};
        camera.mFov = 90.0f;
        camera.mNearPlane = 1.0f;
        camera.mFarPlane = 100.0f;
    }

    sCamera mSystem;
};

bool equalRects(const cRenderViewport::Rect& a, const cRenderViewport::Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Camera, isTheRenderersCameraWhileItLives) {
    {
        // The inner scope ends the camera's life before the last two checks, which expect both
        // instance pointers to be cleared by then.
        sCamera camera;
        ASSERT_EQ(cRenderCamera::spInstance, &camera);
        ASSERT_EQ(sCamera::spInstance, &camera);
        // Setting the rectangle through the base pointer and reading it from the derived object
        // shows that both names reach the same state.
        cRenderCamera::spInstance->setScreenRect({0, 0, 1280, 720});
        EXPECT_EQ(camera.getScreenRect().right, 1280);
        EXPECT_EQ(camera.getScreenRect().bottom, 720);
    }
    EXPECT_EQ(cRenderCamera::spInstance, nullptr);
    EXPECT_EQ(sCamera::spInstance, nullptr);
}

TEST(Camera, viewportsStartWithTheirDefaults) {
    sCamera camera;
    for (u32 i = 0; i < cRenderCamera::kViewportNum; ++i) {
        SCOPED_TRACE(i);
        const sCamera::Viewport& viewport = camera.getViewport(i);
        // Only viewport 0 starts with attributes. The others have no region source until a test
        // gives them one.
        EXPECT_EQ(viewport.mAttr, i == 0 ? 0x497u : 0u);
        EXPECT_TRUE(viewport.mActive);
        EXPECT_EQ(viewport.mNo, i);
        // Scene numbers run against the viewport numbers: viewport 0 gets 7, viewport 1 gets 6.
        EXPECT_EQ(viewport.mSceneNo, 7 - i);
        EXPECT_EQ(viewport.mMode, 0);
        EXPECT_EQ(viewport.mClearColor, 0xFF404040u);
        EXPECT_EQ(viewport.mClearZ, 1.0f);
        EXPECT_EQ(viewport.mClearStencil, 0u);
        EXPECT_EQ(viewport.mFogColor.x, 1.0f);
        EXPECT_EQ(viewport.mFogColor.w, 0.0f);
        EXPECT_EQ(viewport.mFogStart, 1000.0f);
        EXPECT_EQ(viewport.mFogEnd, 30000.0f);
        EXPECT_EQ(viewport.mFogPlaneDir.y, 1.0f);
        EXPECT_EQ(viewport.mFogPlaneWidth, 0.0f);
        EXPECT_EQ(viewport.mpCamera, nullptr);
    }
    EXPECT_STREQ(sCamera::Viewport::sClassRecord.getName(), "sCamera::Viewport");
    ZePropertyList list;
    camera.getViewport(0).registerProperties(list);
    EXPECT_EQ(list.find("mNo")->getFlags(), ZeProperty::FlagReadOnly | ZeProperty::FlagNoWrite);
    EXPECT_EQ(list.find("mpCamera")->getObjectClass(), &uCamera::sClassRecord);
    EXPECT_TRUE(list.find("mpRenderTarget")->isAccessor());
}

TEST_F(CameraSystemTest, regionsFollowTheModeOverTheScreenOrStayEmptyWithoutASource) {
    using Rect = cRenderViewport::Rect;
    const Rect set = {10, 20, 30, 40};
    const struct {
        u8 mode;
        Rect screen;  // with attribute 0x1
        Rect none;    // without a source
    } cases[] = {
        {0, {0, 0, 1280, 720}, {0, 0, 0, 0}},
        {1, set, set},
        {2, {0, 0, 1280, 360}, {0, 0, 0, 0}},
        {3, {0, 360, 1280, 720}, {0, 0, 0, 0}},
        {4, {0, 0, 640, 720}, {0, 0, 0, 0}},
        {5, {640, 0, 1280, 720}, {0, 0, 0, 0}},
        {6, {0, 0, 640, 360}, {0, 0, 0, 0}},
        {7, {0, 360, 640, 720}, {0, 0, 0, 0}},
        {8, {640, 0, 1280, 360}, {0, 0, 0, 0}},
        {9, {640, 360, 1280, 720}, {0, 0, 0, 0}},
        {10, set, set},
        {12, set, set},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (u32 i : {1u, 2u}) {
            sCamera::Viewport& viewport = mSystem.getViewport(i);
            // Viewport 1 takes the screen as its source and viewport 2 has none, so one move()
            // checks both columns of the table.
            viewport.mAttr = i == 1 ? u32(sCamera::AttrFullScreen) : 0u;
            ZePropertyList list;
            viewport.registerProperties(list);
            list.find("mMode")->setU8(c.mode);
            // The region is written again for each case because move() replaces it in the derived
            // modes. Modes 1, 10 and 12 must hand these values back untouched, while in the others
            // a leftover 10, 20, 30, 40 would fail the comparison.
            list.find("mRegion")->setValue(&set);
        }
        mSystem.move();
        EXPECT_TRUE(equalRects(mSystem.getViewport(1).mRegion, c.screen));
        EXPECT_TRUE(equalRects(mSystem.getViewport(2).mRegion, c.none));
    }
    // Midpoints truncate toward zero.
    mSystem.setScreenRect({0, 0, 1281, 721});
    // 1281 / 2 gives 640 and 721 / 2 gives 360. The far edges stay at 1281 and 721, so the bottom
    // right quarter is the one that receives the odd pixel.
    mSystem.getViewport(1).mMode = sCamera::ModeBottomRight;
    mSystem.move();
    EXPECT_TRUE(equalRects(mSystem.getViewport(1).mRegion, {640, 360, 1281, 721}));
}

TEST_F(CameraSystemTest, automaticAspectFollowsTheRegionAndKeepsTheCameraWithoutHeight) {
    uFreeCamera camera;
    mSystem.setCamera(0, &camera);
    mSystem.move();
    EXPECT_FLOAT_EQ(camera.mAspect, 1280.0f / 720.0f);
    ZeMatrix proj;
    // The projection is fetched after move() has written the new aspect. A viewport matrix taken
    // before that write would not match it.
    camera.getProjMatrix(&proj);
    EXPECT_TRUE(equalMatrices(mSystem.getViewport(0).mProj, proj));

    mSystem.setScreenRect({0, 0, 1280, 0});
    // With a height of 0 the ratio 1280 / 0 has no usable value. The aspect is set to 3 first so
    // that a kept value can be told from the earlier 1280 / 720.
    camera.mAspect = 3.0f;
    mSystem.move();
    EXPECT_EQ(camera.mAspect, 3.0f);
}

TEST_F(CameraSystemTest, aKilledCameraGivesItsMatricesOnceMoreThenIsDroppedWithThePlanesKept) {
    uFreeCamera camera;
    lookDownZ(camera);
    mSystem.setCamera(3, &camera);
    EXPECT_EQ(mSystem.getCamera(3), &camera);
    mSystem.move();
    sCamera::Viewport& viewport = mSystem.getViewport(3);
    ZePlane planes[6];
    // The planes are copied because viewport is a reference to the live state, which later moves
    // update in place.
    std::copy(std::begin(viewport.mFrustum), std::end(viewport.mFrustum), planes);

    // The camera moves before it is killed, so its last view differs from the first one. That
    // separates the matrices, which must follow, from the planes, which must stay those of the old
    // position.
    camera.mCameraPos = {50.0f, 0.0f, 0.0f};
    camera.mTargetPos = {50.0f, 0.0f, -1.0f};
    camera.kill();
    mSystem.move();
    ZeMatrix view;
    camera.getViewMatrix(&view);
    EXPECT_TRUE(equalMatrices(viewport.mView, view));
    EXPECT_EQ(mSystem.getCamera(3), nullptr);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(std::memcmp(&viewport.mFrustum[i], &planes[i], sizeof(ZePlane)), 0) << i;

    // Without a camera: identities, nothing visible, the planes of the last camera.
    mSystem.move();
    EXPECT_TRUE(equalMatrices(viewport.mView, ZeMatrix::identity()));
    EXPECT_TRUE(equalMatrices(viewport.mProj, ZeMatrix::identity()));
    // The previous view is the one the killed camera gave last, since the matrices shift by one on
    // this move.
    EXPECT_TRUE(equalMatrices(viewport.mPrevView, view));
    // The kept planes still enclose this sphere, which lies on the axis at depth 10. The false
    // answer therefore comes from the absent camera and not from the plane test.
    EXPECT_FALSE(mSystem.isSphereVisible(3, sphereAt({0.0f, 0.0f, -10.0f}, 1.0f)));
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(std::memcmp(&viewport.mFrustum[i], &planes[i], sizeof(ZePlane)), 0) << i;
}

TEST_F(CameraSystemTest, pauseFreezesThePreviousMatricesWhileTheCurrentOnesFollow) {
    FwTestMain main;
    uFreeCamera camera;
    mSystem.setCamera(0, &camera);
    mSystem.move();
    const ZeMatrix first = mSystem.getViewport(0).mView;
    const struct {
        bool mainPause;
        bool stepping;
        bool cameraPause;
        bool frozen;
    } cases[] = {{false, false, false, false},
                 {true, false, false, true},
                 {true, true, false, false},
                 {false, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        main.setPause(c.mainPause);
        if (c.stepping)
            main.skipFrame();
        mSystem.mPause = c.cameraPause;
        // Both matrices are saved ahead of the move: an unfrozen move turns the current view into
        // the previous one, a frozen one leaves the previous view alone.
        const ZeMatrix before = mSystem.getViewport(0).mView;
        const ZeMatrix prevBefore = mSystem.getViewport(0).mPrevView;
        camera.mCameraPos.x += 10.0f;
        mSystem.move();
        ZeMatrix view;
        camera.getViewMatrix(&view);
        EXPECT_TRUE(equalMatrices(mSystem.getViewport(0).mView, view));
        // Counted from the starting x, the second case moves the camera from 10 to 20. Frozen, the
        // previous view is still that of offset 0; unfrozen it would be that of offset 10.
        EXPECT_TRUE(equalMatrices(mSystem.getViewport(0).mPrevView, c.frozen ? prevBefore : before));
    }
    EXPECT_FALSE(equalMatrices(mSystem.getViewport(0).mView, first));
}

TEST_F(CameraSystemTest, frustumPlanesBoundTheViewVolumeInTheirOrder) {
    uFreeCamera camera;
    lookDownZ(camera);
    // Viewport 1 has no region source, so its height is 0 and the camera keeps aspect 1. Viewport
    // 0 would widen it to 1280 / 720 and tilt the right and left planes.
    mSystem.setCamera(1, &camera);
    mSystem.move();
    const ZePlane* planes = mSystem.getViewport(1).mFrustum;
    // Inside flags per plane: right, left, top, bottom, far, near.
    const struct {
        // At depth 10 the half width is 10, so 20 fails exactly one side plane and the corner
        // point 9, 9 passes them all. Depths 200 and 0.5 lie beyond far 100 and before near 1.
        ZeVector3 point;
        bool inside[6];
    } cases[] = {
        {{0, 0, -10}, {true, true, true, true, true, true}},
        {{20, 0, -10}, {false, true, true, true, true, true}},
        {{-20, 0, -10}, {true, false, true, true, true, true}},
        {{0, 20, -10}, {true, true, false, true, true, true}},
        {{0, -20, -10}, {true, true, true, false, true, true}},
        {{0, 0, -200}, {true, true, true, true, false, true}},
        {{0, 0, -0.5f}, {true, true, true, true, true, false}},
        {{9, 9, -10}, {true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        for (u32 i = 0; i < 6; ++i) {
            EXPECT_NEAR(length(planes[i].normal()), 1.0f, 1e-5f);
            // Normals point into the volume, so a distance of zero or more means inside.
            EXPECT_EQ(dot(planes[i].normal(), c.point) + planes[i].dist >= 0.0f, c.inside[i]) << i;
        }
    }
    expectNear(planes[kZeFrustumRight].normal(), normalize({-1.0f, 0.0f, -1.0f}), 1e-5f);
    EXPECT_NEAR(planes[kZeFrustumFar].dist, 100.0f, 1e-2f);

    // A sphere exactly its radius outside the far plane still counts; a hair smaller does not.
    const ZeVector3 center(0.0f, 0.0f, -110.0f);
    const ZePlane& far = planes[kZeFrustumFar];
    // The radius is computed from the stored plane, about 110 - 100 = 10. A literal 10 could miss
    // the exact boundary, because the plane's distance is only known to within 0.01.
    const f32 touching = -(dot(far.normal(), center) + far.dist);
    EXPECT_TRUE(mSystem.isSphereVisible(1, sphereAt(center, touching)));
    EXPECT_FALSE(mSystem.isSphereVisible(1, sphereAt(center, std::nextafter(touching, 0.0f))));
    EXPECT_TRUE(mSystem.isSphereVisible(1, sphereAt({0.0f, 0.0f, -50.0f}, 1.0f)));
    // The same sphere is visible in viewport 1, but viewport 2 has no camera and so shows nothing.
    EXPECT_FALSE(mSystem.isSphereVisible(2, sphereAt({0.0f, 0.0f, -50.0f}, 1.0f)));
}

TEST_F(CameraSystemTest, cleanupDetachesEveryCamera) {
    uFreeCamera camera;
    for (u32 i = 0; i < cRenderCamera::kViewportNum; ++i)
        mSystem.setCamera(i, &camera);
    mSystem.cleanup();
    for (u32 i = 0; i < cRenderCamera::kViewportNum; ++i)
        EXPECT_EQ(mSystem.getCamera(i), nullptr);
}

}  // namespace
