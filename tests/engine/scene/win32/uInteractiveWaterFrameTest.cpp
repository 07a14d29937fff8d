// The interactive water's simulation on the device through real frames: the cleared state maps and the
// border waves spreading in from the top edge, read back from the height map.
#include "FilterFrame.h"
#include "cTransTexture.h"
#include "sShaderNames.h"
#include "uInteractiveWater.h"

#include <algorithm>
#include <cmath>
#include <cstring>

class InteractiveWaterFrame : public FilterFrame {
protected:
    void SetUp() override {
        FilterFrame::SetUp();
        mpWater = place(new uInteractiveWater);
    }
    /// `frames` frames with the water's frame step before each.
    void run(u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            mpWater->move();
            step();
        }
        mpRender->waitRender();
    }
    /// The R32 map read back.
    std::vector<f32> map(const cTrans::Texture* texture) {
        const std::vector<u8> bytes = readBack(texture->getTexture(0), 0, 512 * 4, 512);
        std::vector<f32> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }

    uInteractiveWater* mpWater = nullptr;
};

TEST_F(InteractiveWaterFrame, theInitClearsTheStateAndBorderWavesStayNearTheBorder) {
    run(2);
    for (const cTrans::Texture* texture : {mpWater->getHeightTexture(), mpWater->getVelocityTexture()}) {
        const std::vector<f32> values = map(texture);
        ASSERT_EQ(values.size(), 512u * 512);
        f32 largest = 0.0f;
        for (f32 v : values)
            largest = std::max(largest, std::fabs(v));
        EXPECT_EQ(largest, 0.0f) << "cleared";
    }
    mpWater->mWaveHeight = 2.0f;
    run(10);
    const std::vector<f32> heights = map(mpWater->getHeightTexture());
    ASSERT_EQ(heights.size(), 512u * 512);
    f32 border = 0.0f;
    for (u32 x = 40; x < 90; ++x)
        border = std::max(border, std::fabs(heights[3 * 512 + x]));
    EXPECT_GT(border, 0.0f) << "the top border's waves";
    EXPECT_EQ(heights[256 * 512 + 256], 0.0f) << "the centre is still";
}

namespace {

/// In the mirror passes, a horizontal quad at height `mHeight` over x and z from -200 to 200 in `mColour`
/// (at the surfaces' half scale). Direct3D 10 draws it only while it lies on the side of the surface that
/// the pass's clip plane keeps, as a clipping surface shader would keep it; Direct3D 9 always draws it, and
/// the device's user clip plane cuts it.
class ClippedQuad : public cUnit {
public:
    ClippedQuad(f32 height, u32 colour) : mHeight(height), mColour(colour) {}
    void draw(cTrans* trans) override {
        const cTrans::Block& block = trans->getBlock();
        if ((block.mFlags & 0xFF) != 2)
            return;
        constexpr f32 kCorner[4][2] = {{-200, -200}, {-200, 200}, {200, -200}, {200, 200}};
        const auto* plane =
            ZE_DX10 ? reinterpret_cast<const ZeVector4*>(trans->getSlot(gCvClipPlane)) : nullptr;
        uFilter::ScreenVertex strip[4];
        for (u32 i = 0; i < 4; ++i) {
            const ZeVector3 p(kCorner[i][0], mHeight, kCorner[i][1]);
            if (plane && p.x * plane->x + p.y * plane->y + p.z * plane->z + plane->w < 0.0f)
                return;
            const ZeMatrix& m = block.mViewProj;
            const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
            const ZeVector3 clip = transformPoint(p, m);
            strip[i] = {clip.x / w, clip.y / w, clip.z / w, uFilter::vertexColour(mColour), 0, 0, 0, 0};
        }
        trans->setTechnique(tCvScreenClear, 0);
        trans->getBlock().mDrawState = 0x07C842A3;  // depth test and write, no culling
        trans->getBlock().mBlend = uFilter::kBlendOff;
        uFilter::drawStrip(*trans, strip);
    }
    f32 mHeight;
    u32 mColour;
};

}  // namespace

TEST_F(InteractiveWaterFrame, theReflectionHoldsWhatLiesAboveTheSurfaceAndTheRefractionWhatLiesBelow) {
    place(new ClippedQuad(100.0f, 0xFF800000))->setTransMode(2);
    place(new ClippedQuad(-100.0f, 0xFF000080))->setTransMode(2);
    mEye.mCameraPos = {0.0f, 500.0f, 600.0f};
    mEye.mTargetPos = {0.0f, 0.0f, 0.0f};
    mpWater->mPos = {0.0f, 0.0f, 0.0f};
    run(3);
    read();
    auto centre = [&](const cTrans::Texture* texture) {
        const std::vector<u8> texels = readBack(texture->getTexture(0), 0, 512 * 4, 512);
        EXPECT_EQ(texels.size(), 512u * 512 * 4);
        const u8* p = texels.size() == 512u * 512 * 4 ? &texels[(256 * 512 + 256) * 4] : nullptr;
        return p ? Rgb{p[0], p[1], p[2]} : Rgb{-1, -1, -1};
    };
    const Rgb reflected = centre(mpWater->getReflectionTexture());
    EXPECT_GT(reflected.r, 100) << "the red quad above the surface, mirrored";
    EXPECT_LT(reflected.b, 10) << "not the blue one below";
    const Rgb refracted = centre(mpWater->getRefractionTexture());
    EXPECT_GT(refracted.b, 100) << "the blue quad below the surface";
    EXPECT_LT(refracted.r, 10) << "not the red one above";
#if ZE_DX10
    // Direct3D 9 draws nothing into the depth map.
    const std::vector<f32> depth = map(mpWater->getDepthTexture());
    ASSERT_EQ(depth.size(), 512u * 512);
    EXPECT_GT(depth[256 * 512 + 256], 0.0f) << "the refraction's depth of the blue quad";
    EXPECT_LT(depth[256 * 512 + 256], 1.0f);
    EXPECT_EQ(depth[5 * 512 + 256], 1.0f) << "nothing drawn at the top";
#endif
    const Rgb surface = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(surface.r + surface.b, 20) << "the surface drawn over the cleared view";
}
