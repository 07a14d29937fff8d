#include "sCamera.h"

#include <gtest/gtest.h>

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
