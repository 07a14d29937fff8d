// The filters' screen passes of the Direct3D 9 program on its device: texel centres on pixel centres, so a
// one-pixel pattern copies exactly, and the drawn target fill.
#include "RenderExecuteTest.h"
#include "uFilter.h"

namespace {

using namespace exectest;

constexpr u32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

/// Red where x + y is even, blue elsewhere.
u32 checker(u32 x, u32 y) { return (x + y) % 2 == 0 ? kRed : kBlue; }

class FilterPixels9 : public Execute {
protected:
    /// A `side` x `side` target holding the one-pixel checkerboard.
    cTrans::Texture* checkerboard(cTrans& trans, s32 side) {
        cTrans::Texture* board = target(u32(side), u32(side));
        trans.setRenderTarget(board, nullptr, 0, 0, 0, -1, -1);
        for (s32 y = 0; y < side; ++y) {
            for (s32 x = 0; x < side; ++x)
                colourQuad(trans, {x, y, x + 1, y + 1}, checker(u32(x), u32(y)));
        }
        return board;
    }
};

TEST_F(FilterPixels9, copiesPutEveryTexelOnItsPixel) {
    // The image plane's first pass reads through the linear sampler, which blends neighbours unless the
    // coordinates sit on texel centres.
    struct Case {
        const char* mName;
        u32 mTechnique;
        cTrans::Rect mSource;
        s32 mSide;  // of the copy
    } const cases[] = {{"the whole board", tCvFilterStandard, {0, 0, 16, 16}, 16},
                       {"an inner square", tCvFilterStandard, {3, 5, 11, 13}, 8},
                       {"the whole board, filtered", tCvFilterImagePlane, {0, 0, 16, 16}, 16},
                       {"an inner square, filtered", tCvFilterImagePlane, {3, 5, 11, 13}, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        cTrans& trans = begin();
        cTrans::Texture* board = checkerboard(trans, 16);
        cTrans::Texture* copy = target(u32(c.mSide), u32(c.mSide));
        trans.setRenderTarget(copy, nullptr, 0, 0, 0, -1, -1);
        trans.setTechnique(c.mTechnique, 0);
        trans.setVector(gCvTextureColor, {1.0f, 1.0f, 1.0f, 1.0f});
        uFilter::bindPair(trans, 0, board);
        drawScreenPass(trans, {0, 0, c.mSide, c.mSide}, c.mSource, 16, 16, uFilter::kScreenRaster,
                       uFilter::kBlendOff, uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
        execute();
        const Picture picture = read(*copy);
        ASSERT_EQ(picture.mWidth, u32(c.mSide));
        u32 wrong = 0;
        for (u32 y = 0; y < picture.mHeight; ++y) {
            for (u32 x = 0; x < picture.mWidth; ++x)
                wrong += closeTo(picture.at(x, y), checker(x + u32(c.mSource.x0), y + u32(c.mSource.y0)), 0)
                             ? 0
                             : 1;
        }
        EXPECT_EQ(wrong, 0u) << std::hex << picture.at(0, 0) << " " << picture.at(1, 0);
        releaseTargets();
    }
}

TEST_F(FilterPixels9, aTargetFillCoversTheWholeTexture) {
    cTrans& trans = begin();
    cTrans::Texture* texture = target(8, 4);
    trans.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, 0xFF00FF00, 1.0f, 0);
    trans.setViewport({0, 0, 2, 2});  // the fill takes the texture's own viewport
    uFilter::fillTarget(trans, texture, 0xFFFF0000);
    execute();
    const Picture picture = read(*texture);
    ASSERT_EQ(picture.mTexel.size(), 32u);
    for (u32 i = 0; i < 32; ++i)
        EXPECT_EQ(picture.mTexel[i], 0xFFFF0000u) << i;
    releaseTargets();
}

}  // namespace
