// The image plane in the Direct3D 9 program: coordinates on pixel centres over the texture's device size, so
// that a texture the device rounds up to powers of two shows only its picture.
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uImagePlaneFilter.h"

#include <d3d9.h>

namespace {

/// A texture resource over a device texture of the test's.
class PlaneTexture : public rTexture {
public:
    explicit PlaneTexture(cTrans::TextureBase* texture) {
        mpTexture = texture;
        mWidth = s32(texture->getWidth());
        mHeight = s32(texture->getHeight());
    }
};

}  // namespace

TEST_F(FilterTest, theImagePlaneMapsThePictureOfTheDeviceTexture) {
    // The 640 x 480 picture over the 1280 x 720 viewport: half a pixel is du texels across and dv down.
    constexpr f32 du = 0.5f * 640 / 1280, dv = 0.5f * 480 / 720;
    struct Case {
        const char* mName;
        bool mPow2;
        f32 mScale;
        f32 mU0, mV0, mU1, mV1;  // the first coordinates at the top-left and bottom-right corners
    } const cases[] = {
        {"as created", false, 1.0f, du / 640, dv / 480, (640 + du) / 640, (480 + dv) / 480},
        {"rounded to 1024 x 512", true, 1.0f, du / 1024, dv / 512, (640 + du) / 1024, (480 + dv) / 512},
        {"twice the size", false, 2.0f, 0.25f + du / 2 / 640, 0.25f + dv / 2 / 480, 0.75f + du / 2 / 640,
         0.75f + dv / 2 / 480},
        {"twice the size, rounded", true, 2.0f, (0.25f + du / 2 / 640) * 0.625f,
         (0.25f + dv / 2 / 480) * 0.9375f, (0.75f + du / 2 / 640) * 0.625f, (0.75f + dv / 2 / 480) * 0.9375f},
    };
    ZePropertyList caps;
    mpRender->registerProperties(caps);
    ZeProperty* pow2 = caps.find("TexturePow2");
    ASSERT_NE(pow2, nullptr);
    const s32 kept = pow2->getInteger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        pow2->setInteger(c.mPow2 ? 1 : 0);
        // Two levels: the device rounds only textures with mipmaps.
        auto* device = new cTrans::Texture(640, 480, 2, D3DFMT_A8R8G8B8, 0, 0);
        pow2->setInteger(kept);
        EXPECT_EQ(device->getSurfaceSize().w, c.mPow2 ? 1024u : 640u);
        auto* texture = new PlaneTexture(device);
        auto plane = makeFilter<uImagePlaneFilter>("uImagePlaneFilter");
        plane->setTexture(texture);
        plane->mScale = {c.mScale, c.mScale};
        cTrans& trans = scene();
        plane->draw(&trans);
        const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
        ASSERT_EQ(draws.size(), 1u);
        const auto& draw = record<cTrans::DrawRecord>(draws[0]);
        EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangleStrip | 2u << 8);
        ScreenQuad quad;
        readQuad(draw, quad);
        EXPECT_NEAR(quad[0].mU, c.mU0, 1e-6f);
        EXPECT_NEAR(quad[0].mV, c.mV0, 1e-6f);
        EXPECT_NEAR(quad[3].mU, c.mU1, 1e-6f);
        EXPECT_NEAR(quad[3].mV, c.mV1, 1e-6f);
        plane.reset();
        texture->release();  // and the device texture with it
    }
}
