// The tone-map filter in the Direct3D 9 program: float luminance targets of the device's formats, the small
// ones filled by drawing, and the composite keys as in the other program; the filters' own textures over a
// device reset.
#include "ToneMapFixture.h"
#include "sShaderNames.h"
#include "uCrossFadeFilter.h"
#include "uFeedbackBlurFilter.h"

#include <d3d9.h>

namespace {

// Adds nothing to FilterTest; it gives these tests a suite name of their own.
class ToneMap9 : public FilterTest {};

TEST_F(ToneMap9, theLuminanceTargetsAreFloatTexturesOfTheDevice) {
    ToneMap f;
    // Rows follow the index order of getLuminance. The loop below runs to LuminanceNum, so the
    // table needs a row for each index; a new target needs a new row here.
    const struct {
        u32 mSize, mFormat;
    } luminance[] = {{256, D3DFMT_R32F},  {64, D3DFMT_G32R32F}, {16, D3DFMT_G32R32F}, {4, D3DFMT_G32R32F},
                     {1, D3DFMT_G32R32F}, {1, D3DFMT_G32R32F},  {1, D3DFMT_G32R32F}};
    for (u32 i = 0; i < uToneMapFilter::LuminanceNum; ++i) {
        const cTrans::Texture* texture = f->getLuminance(i);
        ASSERT_NE(texture, nullptr) << i;
        ASSERT_NE(texture->getView(), nullptr) << "made on the device " << i;
        D3DSURFACE_DESC desc = {};
        // Level 0 is described by the device itself, so size, format, usage and pool are checked
        // as created and not as the engine's wrapper records them.
        static_cast<IDirect3DTexture9*>(texture->getView())->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, luminance[i].mSize) << i;
        EXPECT_EQ(u32(desc.Format), luminance[i].mFormat) << i;
        EXPECT_EQ(desc.Usage, u32(D3DUSAGE_RENDERTARGET)) << i;
        EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT) << i;
    }
}

// The first frame carries a pending fill request, the second has none, and the ClearAverage event
// raises it again. The three frames therefore expect six fills, none, then six.
TEST_F(ToneMap9, theFirstDrawClearsTheLargeLuminanceTargetAndFillsTheSmallOnesInTheClearColour) {
    ToneMap f;
    // Every byte differs, so a swapped channel in the vertex colour would show up in the
    // comparison below.
    f->mClearColor = 0xFF804020;
    drawFrame(*f);
    // Before the first pass of the picture: the 256 x 256 target cleared, then six fills of tCvScreenClear.
    const std::vector<u32> clears = itemsOf(cTrans::CommandClear);
    ASSERT_FALSE(clears.empty());
    EXPECT_EQ(record<cTrans::ClearRecord>(clears[0]).mColour, 0xFF000000u) << "the 256 x 256 target";
    const std::vector<u32> fills = drawsOf(tCvScreenClear);
    ASSERT_EQ(fills.size(), 6u);
    // The order in which the targets are filled, which is not their index order: 1, 4, 16 and 64
    // climb back up the chain, then the two remaining 1 x 1 targets follow.
    const u32 sizes[6] = {1, 4, 16, 64, 1, 1};
    for (u32 i = 0; i < 6; ++i) {
        const auto& fill = record<cTrans::DrawRecord>(fills[i]);
        EXPECT_EQ(fill.mpViewport->mRect[0], (cTrans::Rect{0, 0, s32(sizes[i]), s32(sizes[i])})) << i;
        // Item numbers are positions in the command list, so the item just before a fill must be
        // the one that binds its target. Any command recorded between the two would break this
        // check.
        const auto& into = record<cTrans::TargetRecord>(fills[i] - 1);
        EXPECT_EQ(into.mType, cTrans::CommandRenderTarget) << i;
        EXPECT_EQ(into.mWidth, sizes[i]) << i;
        u32 colour = 0;
        // Reads the colour of the fill's first vertex: the stream's offset, plus the base vertex
        // times the 24-byte stride, plus 12 bytes to pass the three position floats.
        std::memcpy(&colour,
                    mVertices.data() + fill.mpStream->mSource[0].mOffset + u32(fill.mBaseVertex) * 24 + 12,
                    4);
        EXPECT_EQ(colour, 0xFF804020u) << i;
    }
    // Item numbers grow in recording order, so this proves that the large target is cleared before
    // the first small fill.
    EXPECT_LT(clears[0], fills[0]);
    drawFrame(*f);
    EXPECT_TRUE(drawsOf(tCvScreenClear).empty()) << "no fill without a request";
    f["ClearAverage"].callEvent();
    drawFrame(*f);
    EXPECT_EQ(drawsOf(tCvScreenClear).size(), 6u) << "the luminance requested again";
}

// Each case builds a new filter, so flags and scales don't carry over from the case before. The
// pass is read from the select key left after the frame, which works because the composite is the
// last to set it.
TEST_F(ToneMap9, theCompositeKeyFollowsTheModeAndTheGlareAsInTheOtherProgram) {
    struct Case {
        const char* mWhat;
        u32 mSet, mClear, mHdr;
        f32 mBloom, mGhost, mStar;
        u32 mPass;
    } const cases[] = {
        {"automatic with all glare", 0, 0, 3, 1.2f, 1.0f, 1.0f, 58 + 8 + 7},
        {"manual", uToneMapFilter::FlagManual, uToneMapFilter::FlagMaxLuminance, 3, 0, 0, 0, 26},
        {"HDR mode 0", 0, 0, 0, 0, 0, 0, 90},
        {"HDR mode 0 with bloom", 0, 0, 0, 1.2f, 0, 0, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        ToneMap f;
        // Bits are set first and cleared second, so a flag named in both masks would end up
        // cleared. The manual case uses both: it turns FlagManual on and FlagMaxLuminance off.
        f->mFlags = (f->mFlags | c.mSet) & ~c.mClear;
        f["BloomScale"].setF32(c.mBloom);
        f["GhostScale"].setF32(c.mGhost);
        f["StarScale"].setF32(c.mStar);
        drawFrame(*f, c.mHdr);
        EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, c.mPass);
        bool measured = false;
        for (u32 item : itemsOf(cTrans::CommandDraw)) {
            const s32 pass = passOf(record<cTrans::DrawRecord>(item), tCvFilterToneMap);
            // Passes 0 to 6 of the technique are the luminance measurement. The lower bound
            // matters too, since a draw of another technique must not count when passOf gives a
            // negative value.
            measured |= pass >= 0 && pass <= 6;
        }
        // Measurement is expected only with a non-zero HDR mode and without the manual flag, so of
        // the four cases just the first one measures.
        EXPECT_EQ(measured, c.mHdr != 0 && !(c.mSet & uToneMapFilter::FlagManual));
    }
}

TEST_F(ToneMap9, aWindowedSizeChangeRestoresTheFiltersTexturesAndTheyDrawAgain) {
    ToneMap f;
    auto fade = makeFilter<uCrossFadeFilter>("uCrossFadeFilter");
    auto feedback = makeFilter<uFeedbackBlurFilter>("uFeedbackBlurFilter");
    ASSERT_NE(fade->mpTexture, nullptr);
    ASSERT_NE(feedback->mpTempTexture, nullptr);
    // Taken before the mode change, so the later comparison proves that a device reset really took
    // place; without one, the texture checks would pass on untouched textures.
    const u32 resets = mpRender->getResetCount();
    mpRender->changeDisplayMode(false, 800, 600, true);
    reset();
    ASSERT_GT(mpRender->getResetCount(), resets);
    for (u32 i = 0; i < uToneMapFilter::LuminanceNum; ++i)
        EXPECT_NE(f->getLuminance(i)->getView(), nullptr) << "luminance target " << i;
    // These two textures follow the screen size, unlike the luminance targets, so after the reset
    // they must be both present and 800 wide.
    for (const cTrans::Texture* texture : {fade->mpTexture, feedback->mpTempTexture}) {
        ASSERT_NE(texture->getView(), nullptr);
        D3DSURFACE_DESC desc = {};
        static_cast<IDirect3DTexture9*>(texture->getView())->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 800u) << "the screen's new size";
        EXPECT_EQ(u32(desc.Format), u32(D3DFMT_A8R8G8B8));
    }
    drawFrame(*f);
    EXPECT_EQ(drawsOf(tCvScreenClear).size(), 6u) << "the small targets filled again";
    // 73 is 58 + 8 + 7, the key that the automatic case with all glare expects, so the filter
    // picks the same composite after the reset.
    EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, 73u) << "the composite";
    mpRender->changeDisplayMode(false, 640, 480, true);
    reset();
}

}  // namespace
