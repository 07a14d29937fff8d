// The television filter in the Direct3D 9 program: the noise pass on texel centres, the band as two
// two-primitive strips in the device's colour word, the mask's tiling.
#include "FilterTestContext.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uTVNoiseFilter.h"

#include <d3d9.h>

namespace {

/// A texture resource over a device texture of the test's.
class MaskTexture : public rTexture {
public:
    // Width, height and texture pointer are copied once from the texture given, so the resource
    // reports the real size without loading a file.
    explicit MaskTexture(cTrans::TextureBase* texture) {
        mpTexture = texture;
        mWidth = s32(texture->getWidth());
        mHeight = s32(texture->getHeight());
    }
};

}  // namespace

// Each case draws the filter once and reads the recorded commands back: the noise quad comes
// first, then the band's two strips when the band is enabled. Position and alpha don't change the
// count, so a band wholly below the bottom or fully transparent still records three draws.
TEST_F(FilterTest, theTelevisionBandIsTwoStripsOfTwoPrimitivesAndTheNoisePassSamplesTexelCentres) {
    struct Case {
        const char* mName;
        f32 mPosition;  // pixels above the bottom; the band is 360 pixels high
        u8 mAlpha;
        bool mBand;
    } const cases[] = {{"the band at 100", 100.0f, 32, true},
                       {"exactly its size below the bottom", -360.0f, 32, true},
                       {"transparent", 100.0f, 0, true},
                       {"no band", 100.0f, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        auto tv = makeFilter<uTVNoiseFilter>("uTVNoiseFilter");
        tv->mBlankPos = c.mPosition;
        tv->mBlankAlpha = c.mAlpha;
        tv->mEnableBlankScan = c.mBand;
        cTrans& trans = scene();
        trans.getBlock().mViewportRect = {0, 0, 640, 360};
        tv->draw(&trans);
        const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
        ASSERT_EQ(draws.size(), c.mBand ? 3u : 1u);
        ScreenQuad quad;
        readQuad(record<cTrans::DrawRecord>(draws[0]), quad);
        // Half a texel is added to the right edge: the viewport covers 640 of 1280 texels, so u is
        // 640 / 1280 plus 0.5 / 1280.
        EXPECT_FLOAT_EQ(quad[3].mU, 640.5f / 1280) << "the viewport's part, on texel centres";
        EXPECT_EQ(tv->mBlankPos, c.mPosition) << "kept";
        for (u32 q = 1; q < draws.size(); ++q) {
            const auto& draw = record<cTrans::DrawRecord>(draws[q]);
            // The type sits in the low byte and the primitive count starts at bit 8, so 2u << 8
            // means two triangles.
            EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangleStrip | 2u << 8);
            readQuad(draw, quad);
            // The strips are stacked 180 pixels apart. At position 100 they start at 100 and 280,
            // which in clip space over 720 rows is about -0.722 and -0.222.
            const f32 bottom = c.mPosition + 180.0f * f32(q - 1);
            EXPECT_FLOAT_EQ(quad[0].mY, 2.0f * bottom / 720.0f - 1.0f) << q;
            EXPECT_EQ(quad[0].mColour, u32(c.mAlpha) << 24) << "0xAARRGGBB, black " << q;
        }
    }
}

TEST_F(FilterTest, theTelevisionMaskRepeatsOncePerMaskSizedBlockOfPixels) {
    auto tv = makeFilter<uTVNoiseFilter>("uTVNoiseFilter");
    auto* mask = new MaskTexture(new cTrans::Texture(256, 256, 1, D3DFMT_A8R8G8B8, 0, 0));
    cResource::replaceRef(tv->mpTVMaskTexture, mask);
    tv->draw(&scene());
    ScreenQuad quad;
    readQuad(record<cTrans::DrawRecord>(itemsOf(cTrans::CommandDraw)[0]), quad);
    // The repeat counts are the scene size over the mask size: 1280 / 256 is 5 across and 720 /
    // 256 is 2.8125 down, so the mask keeps its pixel scale and is cut off at the edge.
    EXPECT_FLOAT_EQ(quad[3].mS, 5.0f);
    EXPECT_FLOAT_EQ(quad[3].mT, 2.8125f);
}
