#include "RenderTestDevice.h"
#include "ZeProperty.h"
#include "cResource.h"
#include "cTransTexture.h"
#include "sCamera.h"

namespace {

/// A texture resource as the renderer's texture classes publish one: its device texture behind the
/// class reference "mpTexture".
class rTargetFixture : public cResource {
    ZE_CLASS(rTargetFixture, cResource)
public:
    rTargetFixture() = default;
    ~rTargetFixture() override {
        if (mpTexture && sRender::spInstance)
            sRender::spInstance->releaseElement(mpTexture);
    }
    void registerProperties(ZePropertyList& list) override {
        cResource::registerProperties(list);
        list.add(ZeProperty("mpTexture", ZeProperty::TypeClassRef, 7, this, &mpTexture));
    }

    cTrans::Texture* mpTexture = nullptr;
};

ZE_CLASS_DEFINE(rTargetFixture, cResource, Resource)

class CameraTargetTest : public RenderTest {};

}  // namespace

TEST_F(CameraTargetTest, aRenderTargetHoldsOneReferenceAndOnePooledDepthTextureOfItsSize) {
    sRender& render = create();
    sCamera camera;
    auto* target = new rTargetFixture;
    target->mpTexture = new cTrans::Texture(256, 128, 1, 28, cTrans::Element::FlagRenderTarget, 0);
    sCamera::Viewport& viewport = camera.getViewport(2);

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
    EXPECT_EQ(viewport.mRegion.left, 128);
    EXPECT_EQ(viewport.mRegion.right, 256);
    EXPECT_EQ(viewport.mRegion.bottom, 128);

    const cTrans::Texture* depth = viewport.mpSceneZBuffer;
    viewport.setRenderTarget(nullptr);
    EXPECT_EQ(target->getRefCount(), 1);
    EXPECT_EQ(viewport.mpSceneZBuffer, nullptr);
    EXPECT_EQ(depth->getRefCount(), 1);
    render.compactTempTextures();
    EXPECT_EQ(render.getTempTextureNum(), 0u);

    // The same through the property; the viewport's reference goes with the camera system.
    ZePropertyList list;
    viewport.registerProperties(list);
    list.find("mpRenderTarget")->setPointer(target);
    EXPECT_EQ(target->getRefCount(), 2);
    EXPECT_EQ(list.find("mpRenderTarget")->getPointer(), target);
    target->release();
    EXPECT_EQ(target->getRefCount(), 1);
}

TEST_F(CameraTargetTest, aTargetWithoutADeviceTextureCountsAsEmptyAndGetsNoDepthTexture) {
    sRender& render = create();
    sCamera camera;
    auto* target = new rTargetFixture;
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
    EXPECT_EQ(camera.getScreenRect().right, render.getBackBufferSize().w);
    EXPECT_EQ(camera.getScreenRect().bottom, render.getBackBufferSize().h);
    EXPECT_EQ(camera.getViewport(0).mRegion.right, render.getBackBufferSize().w);
}
