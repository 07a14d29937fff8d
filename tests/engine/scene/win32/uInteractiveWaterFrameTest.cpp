// The interactive water's simulation on the device through real frames: the cleared state maps and the
// border waves spreading in from the top edge, read back from the height map.
#include "ClippedQuad.h"
#include "FilterFrame.h"
#include "cTransTexture.h"
#include "sShaderNames.h"
#include "uInteractiveWater.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Runs one water through whole frames and reads its maps back as floats. A texel (x, y) of a map
// is at y * 512 + x.
class InteractiveWaterFrame : public FilterFrame {
protected:
    void SetUp() override {
        FilterFrame::SetUp();
        mpWater = place(new uInteractiveWater);
    }
    /// `frames` frames with the water's frame step before each.
    void run(u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            // The move comes before the frame, so the frame draws the strips and drops which that
            // move wrote.
            mpWater->move();
            step();
        }
        // The maps are read straight after run, so the frames still under way have to finish
        // first.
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
        // Checked before the maximum is taken, since an empty read-back would also give 0 and pass
        // as cleared.
        ASSERT_EQ(values.size(), 512u * 512);
        f32 largest = 0.0f;
        for (f32 v : values)
            largest = std::max(largest, std::fabs(v));
        EXPECT_EQ(largest, 0.0f) << "cleared";
    }
    // The two frames before this had no waves and so no drops, which is why an update after the
    // clear still left zeros. From here each move adds border drops.
    mpWater->mWaveHeight = 2.0f;
    run(10);
    const std::vector<f32> heights = map(mpWater->getHeightTexture());
    ASSERT_EQ(heights.size(), 512u * 512);
    f32 border = 0.0f;
    // A border drop at y 0.99 lies at row (1 - 0.99) / 2 * 512 = 2.56, and one at x -0.75 at
    // column 64, so row 3 from 40 to 89 passes beside it.
    for (u32 x = 40; x < 90; ++x)
        border = std::max(border, std::fabs(heights[3 * 512 + x]));
    EXPECT_GT(border, 0.0f) << "the top border's waves";
    EXPECT_EQ(heights[256 * 512 + 256], 0.0f) << "the centre is still";
}

TEST_F(InteractiveWaterFrame, theReflectionHoldsWhatLiesAboveTheSurfaceAndTheRefractionWhatLiesBelow) {
    place(new ClippedQuad(100.0f, 0xFF800000))->setTransMode(2);
    place(new ClippedQuad(-100.0f, 0xFF000080))->setTransMode(2);
    // The eye must be off the surface plane, because with the eye in it the mirrors are not drawn.
    mEye.mCameraPos = {0.0f, 500.0f, 600.0f};
    mEye.mTargetPos = {0.0f, 0.0f, 0.0f};
    mpWater->mPos = {0.0f, 0.0f, 0.0f};
    // The first frame only clears the state and draws no surface; the later ones do.
    run(3);
    read();
    auto centre = [&](const cTrans::Texture* texture) {
        const std::vector<u8> texels = readBack(texture->getTexture(0), 0, 512 * 4, 512);
        EXPECT_EQ(texels.size(), 512u * 512 * 4);
        // A read-back of the wrong size gives -1 in each channel, which fails the checks for more
        // than 100 instead of reading out of bounds.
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
    // Row 5 keeps the far value 1.0, so the smaller depth at the centre must come from the quad.
    EXPECT_EQ(depth[5 * 512 + 256], 1.0f) << "nothing drawn at the top";
#endif
    const Rgb surface = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(surface.r + surface.b, 20) << "the surface drawn over the cleared view";
}
