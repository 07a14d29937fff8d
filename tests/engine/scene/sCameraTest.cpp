#include "sCamera.h"

#include <gtest/gtest.h>

#include <string>

TEST(Camera, isTheRenderersCameraWhileItLives) {
    {
        sCamera camera;
        ASSERT_EQ(cRenderCamera::spInstance, &camera);
        cRenderCamera::spInstance->setScreenRect({0, 0, 1280, 720});
        EXPECT_EQ(camera.getScreenRect().right, 1280);
        EXPECT_EQ(camera.getScreenRect().bottom, 720);
    }
    EXPECT_EQ(cRenderCamera::spInstance, nullptr);
    EXPECT_EQ(sCamera::spInstance, nullptr);
}

TEST(Camera, viewportsStartWithTheirDefaultsAndTheDrawnOnesTakeTheScreen) {
    sCamera camera;
    camera.getViewport(3).mAttr = 0x1;
    camera.setScreenRect({0, 0, 640, 360});
    for (u32 i = 0; i < cRenderCamera::kViewportNum; ++i) {
        SCOPED_TRACE(i);
        const sCamera::Viewport& viewport = camera.getViewport(i);
        EXPECT_EQ(viewport.mAttr, i == 0 ? 0x497u : i == 3 ? 0x1u : 0u);
        EXPECT_TRUE(viewport.mActive);
        EXPECT_EQ(viewport.mNo, i);
        EXPECT_EQ(viewport.mSceneNo, 7 - i);
        EXPECT_EQ(viewport.mClearColor, 0xFF404040u);
        EXPECT_EQ(viewport.mClearZ, 1.0f);
        EXPECT_EQ(viewport.mFogColor.x, 1.0f);
        EXPECT_EQ(viewport.mFogColor.w, 0.0f);
        EXPECT_EQ(viewport.mFogStart, 1000.0f);
        EXPECT_EQ(viewport.mFogEnd, 30000.0f);
        EXPECT_EQ(viewport.mView.m[3][3], 1.0f);
        EXPECT_EQ(viewport.mRegion.right, (i == 0 || i == 3) ? 640 : 0);
    }
    EXPECT_EQ(std::string(sCamera::Viewport::sClassRecord.getName()), "sCamera::Viewport");
}
