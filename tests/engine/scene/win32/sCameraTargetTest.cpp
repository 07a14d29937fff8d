/*
 * Checks what a viewport does with the render target it is given: the references it holds, the
 * depth texture it takes from the renderer's temporary pool, and the region that move() works out
 * from the target's size. Targets are set both directly and through the property list. The counts
 * are exact, so the order of sets, releases and pool compaction in a test matters.
 */
#include "RenderTestDevice.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rShader.h"
#include "rTexture.h"
#include "sCamera.h"

namespace {

class CameraTargetTest : public RenderTest {
protected:
    /// A 256 x 128 render-target texture resource with one reference, the caller's.
    static rRenderTargetTexture* makeTarget() {
        auto* target = new rRenderTargetTexture;
        EXPECT_TRUE(target->createTarget(1, rTexture::Kind2D, 28, 256, 128, false));
        return target;
    }
};

TEST_F(CameraTargetTest, aRenderTargetHoldsOneReferenceAndOnePooledDepthTextureOfItsSize) {
    sRender& render = create();
    sCamera camera;
    rRenderTargetTexture* target = makeTarget();
    sCamera::Viewport& viewport = camera.getViewport(2);

    // Setting the same target twice must neither add a second reference nor take a second depth
    // texture, hence the counts of 2 and 1 below.
    viewport.setRenderTarget(target);
    viewport.setRenderTarget(target);
    EXPECT_EQ(target->getRefCount(), 2);
    ASSERT_NE(viewport.mpSceneZBuffer, nullptr);
    EXPECT_EQ(render.getTempTextureNum(), 1u);
    EXPECT_STREQ(render.getTempTextureRecord(0)->mPoolName, "sCamera::Viewport");
    EXPECT_STREQ(render.getTempTextureRecord(0)->mName, "SceneZBuffer");
    EXPECT_EQ(viewport.mpSceneZBuffer->getWidth(), 256u);
    EXPECT_EQ(viewport.mpSceneZBuffer->getHeight(), 128u);
    EXPECT_EQ(viewport.mpSceneZBuffer->getFormat(), 41u);
    EXPECT_EQ(viewport.mpSceneZBuffer->getRefCount(), 2);  // the pool's and the viewport's

    // The region comes from the target's device texture.
    viewport.mMode = sCamera::ModeRight;
    camera.move();
    // The right half of a target 256 wide runs from 128 to 256, at the full height of 128.
    EXPECT_EQ(viewport.mRegion.left, 128);
    EXPECT_EQ(viewport.mRegion.right, 256);
    EXPECT_EQ(viewport.mRegion.bottom, 128);

    // A plain pointer without a reference. It can be read after the viewport lets go because the
    // pool still holds one, but not once compaction has emptied the pool.
    const cTrans::Texture* depth = viewport.mpSceneZBuffer;
    viewport.setRenderTarget(nullptr);
    EXPECT_EQ(target->getRefCount(), 1);
    EXPECT_EQ(viewport.mpSceneZBuffer, nullptr);
    EXPECT_EQ(depth->getRefCount(), 1);
    render.compactTempTextures();
    EXPECT_EQ(render.getTempTextureNum(), 0u);

    // The same through the property, where a resource that is no texture counts as none; the viewport's
    // reference goes with the camera system.
    ZePropertyList list;
    viewport.registerProperties(list);
    list.find("mpRenderTarget")->setPointer(target);
    EXPECT_EQ(target->getRefCount(), 2);
    EXPECT_EQ(list.find("mpRenderTarget")->getPointer(), target);
    rShader notTexture;
    // A shader replaces the texture set before, so the viewport ends up empty and the old target
    // loses its reference. The shader is a local object and is not kept.
    list.find("mpRenderTarget")->setPointer(&notTexture);
    EXPECT_EQ(viewport.getRenderTarget(), nullptr);
    EXPECT_EQ(target->getRefCount(), 1);
    viewport.setRenderTarget(target);
    target->release();
}

TEST_F(CameraTargetTest, aTargetWithoutADeviceTextureCountsAsEmptyAndGetsNoDepthTexture) {
    sRender& render = create();
    sCamera camera;
    // Created but never loaded or made a target, so there is no size to take a region or a depth
    // texture from.
    auto* target = new rTexture;
    sCamera::Viewport& viewport = camera.getViewport(1);
    viewport.setRenderTarget(target);
    EXPECT_EQ(viewport.mpSceneZBuffer, nullptr);
    EXPECT_EQ(render.getTempTextureNum(), 0u);
    camera.move();
    EXPECT_EQ(viewport.mRegion.right, 0);
    EXPECT_EQ(viewport.mRegion.bottom, 0);
    viewport.setRenderTarget(nullptr);
    target->release();
}

TEST_F(CameraTargetTest, theScreenRectangleFollowsTheRenderersBackBuffer) {
    sRender& render = create(640, 480);
    sCamera camera;
    camera.move();
    // No setScreenRect() call comes before this: move() alone takes the size from the renderer.
    EXPECT_EQ(camera.getScreenRect().right, render.getBackBufferSize().w);
    EXPECT_EQ(camera.getScreenRect().bottom, render.getBackBufferSize().h);
    EXPECT_EQ(camera.getViewport(0).mRegion.right, render.getBackBufferSize().w);
}

}  // namespace
