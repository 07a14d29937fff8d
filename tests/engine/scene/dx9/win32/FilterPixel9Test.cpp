// The filters' screen passes of the Direct3D 9 program on its device: texel centres on pixel centres, so a
// one-pixel pattern copies exactly, and the drawn target fill.
#include "RenderExecuteTest.h"
#include "rTexture.h"
#include "uBlurFilter.h"
#include "uContrastFilter.h"
#include "uCrossFadeFilter.h"
#include "uFilter.h"
#include "uHSVFilter.h"
#include "uImagePlaneFilter.h"
#include "uLevelCorrectFilter.h"
#include "uRadialBlurFilter.h"

#include <functional>
#include <memory>

namespace {

using namespace exectest;

// Alpha is in the top byte, then red, green and blue, so channel reads red with a shift of 16 and
// blue with 0.
constexpr u32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;

/// A texture resource over a device texture of the test's.
class Pixel9Texture : public rTexture {
public:
    // The texture must not be null, as its size is read at once. The size is copied here and does
    // not follow later changes.
    explicit Pixel9Texture(cTrans::TextureBase* texture) {
        mpTexture = texture;
        mWidth = s32(texture->getWidth());
        mHeight = s32(texture->getHeight());
    }
};

/// Red where x + y is even, blue elsewhere.
u32 checker(u32 x, u32 y) { return (x + y) % 2 == 0 ? kRed : kBlue; }

// Tests record into the cTrans from begin, and pixels are there to read only after execute has
// played the recording. The filters find their scene through the block, so a test fills in
// mpSceneTexture and mViewportRect before calling draw. Targets made with target are given back by
// releaseTargets, at the end of a test or of each case in a loop.
class FilterPixels9 : public Execute {
protected:
    /// A `side` x `side` target holding the one-pixel checkerboard.
    cTrans::Texture* checkerboard(cTrans& trans, s32 side) {
        cTrans::Texture* board = target(u32(side), u32(side));
        // The board is still the render target on return, so the caller has to bind another one
        // before sampling from it.
        trans.setRenderTarget(board, nullptr, 0, 0, 0, -1, -1);
        for (s32 y = 0; y < side; ++y) {
            // One quad per texel, 256 for a side of 16, so the pattern does not depend on texture
            // sampling.
            for (s32 x = 0; x < side; ++x)
                colourQuad(trans, {x, y, x + 1, y + 1}, checker(u32(x), u32(y)));
        }
        return board;
    }
    /// A scene texture of the main colour target's size, its viewport `kBars` holding four bars: red, grey
    /// 64, 128 and 192.
    cTrans& bars(cTrans::Texture*& screen) {
        // The recording is begun here and handed back, so a caller of bars must not call begin
        // itself.
        cTrans& trans = begin();
        const sRender::Size size = mpRender->getBackBufferSize();
        cTrans::Texture* texture = target(u32(size.w), u32(size.h));
        trans.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
        const u32 colours[4] = {0xFFFF0000, 0xFF404040, 0xFF808080, 0xFFC0C0C0};
        // Bar i covers x from 16 * i to 16 * i + 16: bar 2 is 32 to 48, and the four together fill
        // the 64 pixels of kBars.
        for (s32 i = 0; i < 4; ++i)
            colourQuad(trans, {i * 16, 0, i * 16 + 16, 8}, colours[i]);
        cTrans::Block& block = trans.getBlock();
        // The scene is larger than this rectangle, which lets a test see whether a filter draws
        // beyond its viewport.
        block.mViewportRect = kBars;
        block.mpSceneTexture = texture;
        block.mTargetWidth = size.w;
        block.mTargetHeight = size.h;
        trans.setViewport(kBars);
        screen = texture;
        return trans;
    }
    static constexpr cTrans::Rect kBars = {0, 0, 64, 8};
};

TEST_F(FilterPixels9, copiesPutEveryTexelOnItsPixel) {
    // The image plane's first pass reads through the linear sampler, which blends neighbours unless the
    // coordinates sit on texel centres.
    struct Case {
        const char* mName;
        u32 mTechnique;
        // The inner square starts at an uneven offset, so a pass that ignored the source origin on
        // one axis would swap the two colours at every texel.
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
        // The 16 by 16 is the size of the board being read, not of the copy, so it stays the same
        // when the source is an 8 by 8 part.
        drawScreenPass(trans, {0, 0, c.mSide, c.mSide}, c.mSource, 16, 16, uFilter::kScreenRaster,
                       uFilter::kBlendOff, uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
        execute();
        const Picture picture = read(*copy);
        ASSERT_EQ(picture.mWidth, u32(c.mSide));
        // Mismatches are counted, so a bad copy gives one failure instead of up to 256. With a
        // tolerance of 0 a slightly blended texel counts too. The expected colour is taken at the
        // source position: copy texel (0, 0) of the inner square is checker(3, 5), whose sum 8 is
        // even, so red.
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
    // Green marks the texels the fill fails to reach. If it obeyed the 2 by 2 viewport set next,
    // only 4 of the 32 would turn red.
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

TEST_F(FilterPixels9, theColourFiltersRecolourThePictureAsInTheOtherProgram) {
    struct Case {
        const char* mName;
        // Returns a new filter that the caller owns; the loop puts it straight into a unique_ptr.
        std::function<uFilter*()> mMake;
        u32 mBar[4];  // red, grey 64, 128, 192 after the filter
    } const cases[] = {
        {"hue turned half a turn",
         [] {
             auto* f = new uHSVFilter;
             // Half a turn takes red to its opposite, cyan. The greys have no hue and must come
             // back unchanged.
             f->mShiftHue = 180.0f;
             return f;
         },
         {0xFF00FFFF, 0xFF404040, 0xFF808080, 0xFFC0C0C0}},
        {"contrast about the middle",
         [] {
             auto* f = new uContrastFilter;
             // The expected bars follow a slope of two about 128: 64 becomes 0, 128 stays, and 192
             // becomes 256 and is clamped to 255. Red is already at the ends of the range and
             // stays there.
             f->mContrast = 0.5f;
             return f;
         },
         {0xFFFF0000, 0xFF000000, 0xFF808080, 0xFFFFFFFF}},
        {"black point at 128",
         [] {
             auto* f = new uLevelCorrectFilter;
             // The range from 0.5 to 1 is stretched to the full scale: 192 becomes (192 - 127.5) /
             // 127.5 * 255 = 129, or 0x81. The 128 bar lands at about 1, which the tolerance of 2
             // accepts as black.
             f->mInBlack = {0.5f, 0.5f, 0.5f, 1.0f};
             return f;
         },
         {0xFFFF0000, 0xFF000000, 0xFF000000, 0xFF818181}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        cTrans::Texture* screen = nullptr;
        cTrans& trans = bars(screen);
        // Declared outside the draw call so that the filter is still alive when execute plays what
        // it recorded.
        const std::unique_ptr<uFilter> filter(c.mMake());
        filter->draw(&trans);
        execute();
        const Picture picture = read(*screen);
        // Samples the middle of each bar, x = 8, 24, 40 and 56, clear of the edges between
        // neighbours.
        for (u32 i = 0; i < 4; ++i)
            EXPECT_TRUE(closeTo(picture.at(i * 16 + 8, 4), c.mBar[i], 2))
                << "bar " << i << ": " << std::hex << picture.at(i * 16 + 8, 4);
        EXPECT_EQ(picture.at(100, 4), 0u) << "outside the viewport";
        releaseTargets();
    }
}

TEST_F(FilterPixels9, theBlurFilterSpreadsASquareOverTheWholeScene) {
    cTrans& trans = begin();
    const sRender::Size size = mpRender->getBackBufferSize();
    const cTrans::Rect whole = {0, 0, size.w, size.h};
    cTrans::Texture* screen = target(u32(size.w), u32(size.h));
    cTrans::Texture* depth = target(u32(size.w), u32(size.h));
    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
    const s32 cx = size.w / 2, cy = size.h / 2;
    // The square is 80 by 40, so its right edge is at cx + 40 and the pixel checked at cx + 44 was
    // black before the blur.
    colourQuad(trans, {cx - 40, cy - 20, cx + 40, cy + 20}, 0xFFFFFFFF);
    cTrans::Block& block = trans.getBlock();
    block.mViewportRect = whole;
    block.mpSceneTexture = screen;
    block.mpSceneDepth = depth;
    block.mTargetWidth = size.w;
    block.mTargetHeight = size.h;
    trans.setViewport(whole);
    uBlurFilter blur;
    blur.mBlendOp = 0;  // the blurred picture replaces the scene
    blur.draw(&trans);
    execute();
    const Picture picture = read(*screen);
    EXPECT_GT(channel(picture.at(u32(cx), u32(cy)), 16), 200) << "the middle stays bright";
    const s32 beside = channel(picture.at(u32(cx + 44), u32(cy)), 16);
    EXPECT_GT(beside, 10) << "spread past the edge";
    EXPECT_LT(beside, 200);
    EXPECT_LT(channel(picture.at(100, 100), 16), 2) << "far away stays black";
    // The square and the background are both without colour, so blue must equal red exactly after
    // the blur.
    EXPECT_EQ(channel(picture.at(u32(cx + 44), u32(cy)), 0), beside) << "grey, as the square";
    releaseTargets();
}

TEST_F(FilterPixels9, theImagePlaneShowsItsQuadrantsAndTurnsThem) {
    // A 64 x 64 picture over the 64 x 64 viewport: red, green over blue, white quadrants. Its coordinates
    // carry half a texel of the picture, so pictures much smaller than the viewport land shifted.
    auto* texels = new cTrans::Texture(64, 64, 1, D3DFMT_A8R8G8B8, cTrans::Element::FlagManaged, 0);
    // Rows are stepped by the pitch that lock returns, which may be larger than the 256 bytes of
    // 64 texels.
    u32 pitch = 0;
    auto* bytes = static_cast<u8*>(texels->lock(pitch));
    ASSERT_NE(bytes, nullptr);
    const u32 four[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (u32 y = 0; y < 64; ++y) {
        // Dividing by 32 picks the quadrant: x = 10, y = 40 reads four[1][0], which is blue.
        for (u32 x = 0; x < 64; ++x)
            std::memcpy(bytes + y * pitch + x * 4, &four[y / 32][x / 32], 4);  // B, G, R, A in memory
    }
    texels->unlock();
    auto* picture = new Pixel9Texture(texels);
    struct Case {
        f32 mAngle;
        u32 mQuadrant[4];  // top left, top right, bottom left, bottom right
    } const cases[] = {{0.0f, {kRed, kGreen, kBlue, kWhite}}, {90.0f, {kGreen, kWhite, kRed, kBlue}}};
    // At 90 degrees the picture is turned a quarter counter-clockwise: the green of the top right
    // moves to the top left and the red there moves to the bottom left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mAngle);
        cTrans& trans = begin();
        cTrans::Texture* screen = target(64, 64);
        cTrans::Block& block = trans.getBlock();
        block.mViewportRect = {0, 0, 64, 64};
        block.mpSceneTexture = screen;
        uImagePlaneFilter plane;
        plane.setTexture(picture);
        plane.mAngle = c.mAngle;
        // As the plane covers the whole viewport and replaces what is there, the screen needs no
        // clear beforehand.
        plane.mSrcBlend = 2;  // one, zero: the picture replaces the scene
        plane.mDstBlend = 1;
        plane.draw(&trans);
        execute();
        const Picture shown = read(*screen);
        // The centres of the quadrants, away from the seams where linear sampling mixes two
        // colours.
        const u32 at[4][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
        for (u32 q = 0; q < 4; ++q)
            EXPECT_TRUE(closeTo(shown.at(at[q][0], at[q][1]), c.mQuadrant[q], 2))
                << "quadrant " << q << ": " << std::hex << shown.at(at[q][0], at[q][1]);
        releaseTargets();
    }
    // Released only after the loop, because the planes of both cases use the same picture.
    picture->release();
}

TEST_F(FilterPixels9, theRadialBlurSmearsAlongTheRayAndKeepsTheCentre) {
    cTrans& trans = begin();
    const sRender::Size size = mpRender->getBackBufferSize();
    const cTrans::Rect whole = {0, 0, size.w, size.h};
    cTrans::Texture* screen = target(u32(size.w), u32(size.h));
    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
    const s32 cx = size.w / 2, cy = size.h / 2;
    colourQuad(trans, {cx - 2, cy - 2, cx + 2, cy + 2}, kWhite);
    // A second dot 400 pixels right of the centre. The reads out to cx + 420 need a back buffer
    // wider than 840 pixels.
    colourQuad(trans, {cx + 398, cy - 2, cx + 402, cy + 2}, kWhite);
    cTrans::Block& block = trans.getBlock();
    block.mViewportRect = whole;
    block.mpSceneTexture = screen;
    block.mTargetWidth = size.w;
    block.mTargetHeight = size.h;
    trans.setViewport(whole);
    uRadialBlurFilter blur;
    // A pixel gathers from further out on its own ray. The one at cx + 380 therefore picks up the
    // dot 20 pixels beyond it, while the one at cx + 420 would have to look inward and stays
    // black. Near the centre the reach shrinks to almost nothing, so the middle dot keeps its
    // shape.
    blur.mBlurWidth = 0.1f;  // samples away from the centre: the smear reaches toward it
    blur.draw(&trans);
    execute();
    const Picture picture = read(*screen);
    // The dots are white on black, so one channel is enough to measure the smear.
    auto red = [&](s32 x, s32 y) { return channel(picture.at(u32(x), u32(y)), 16); };
    EXPECT_GT(red(cx, cy), 250) << "the centre dot";
    EXPECT_EQ(red(cx - 8, cy), 0) << "around the centre dot";
    EXPECT_GT(red(cx + 380, cy), 8) << "toward the centre";
    EXPECT_EQ(red(cx + 420, cy), 0) << "not away from it";
    EXPECT_EQ(red(cx + 400, cy - 12), 0) << "not across the row";
    releaseTargets();
}

TEST_F(FilterPixels9, theCrossFadeMixesTheFrozenFrameIntoTheLiveOne) {
    const sRender::Size size = mpRender->getBackBufferSize();
    const cTrans::Rect whole = {0, 0, size.w, size.h};
    // Made once outside the loop because both frames draw to it; the targets are released only
    // after the last read.
    cTrans::Texture* screen = target(u32(size.w), u32(size.h));
    uCrossFadeFilter fade;
    ASSERT_NE(fade.mpTexture, nullptr);
    fade.mBlend = 0.5f;
    // A red frame frozen, then a blue one shown with it half over.
    const u32 frames[2] = {kRed, kBlue};
    for (u32 frame = 0; frame < 2; ++frame) {
        cTrans& trans = begin();
        trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
        // The second frame clears the whole screen to blue, so red in the final picture can only
        // come from the frame the filter kept.
        trans.addClear(nullptr, cTrans::ClearColour, frames[frame], 1.0f, 0);
        cTrans::Block& block = trans.getBlock();
        block.setPassKind(cTrans::Block::PassMain);  // the scene pass
        block.mViewportRect = whole;
        block.mpSceneTexture = screen;
        trans.setViewport(whole);
        // Capturing is on for the red frame alone. Left on for the second, it would replace the
        // kept picture with the blue one.
        fade.mCapture = frame == 0;
        fade.draw(&trans);
        execute();
    }
    const Picture picture = read(*screen);
    // Half of red over half of blue is 127.5 in both channels, so 0x80 each with no green.
    EXPECT_TRUE(closeTo(picture.at(u32(size.w / 2), u32(size.h / 2)), 0xFF800080, 2))
        << std::hex << picture.at(u32(size.w / 2), u32(size.h / 2));
    releaseTargets();
}

}  // namespace
