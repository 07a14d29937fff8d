// The television filter: its two passes with their parameters and band quads, the rolling band and the
// bursts drawn from the engine's generator.
#include "uTVNoiseFilter.h"
#include "FilterTestContext.h"
#include "ZeRandom.h"
#include "rTexture.h"
#include "sShaderNames.h"

// The noise is drawn into the main colour target and resolved into the screen texture. The band is
// then blended straight onto that texture, so the resolve has to come between the two: a later one
// would copy over the band.
TEST_F(FilterTest, theTelevisionDrawsItsNoisePassThenTheBandStraightIntoTheScreen) {
    auto tv = makeFilter<uTVNoiseFilter>("uTVNoiseFilter");
    tv->mNoisyUVOffset = {0.25f, 0.5f, 0.0f};
    tv->mShockNoise = {0.1f, 0.2f, 0.3f, 0.4f};
    tv->mVSyncBlankColor = {0.0f, 0.0f, 1.0f, 1.0f};
    // The band position is in units of a 720-high screen, counted from the bottom, and stays so
    // although the viewport here is 360 high.
    tv->mBlankPos = 100.0f;
    cTrans& trans = scene();
    trans.getBlock().mViewportRect = {0, 0, 640, 360};
    tv->draw(&trans);
    ASSERT_EQ(types(),
              (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw, cTrans::CommandResolve,
                                cTrans::CommandRenderTarget, cTrans::CommandDraw, cTrans::CommandDraw}));
    EXPECT_EQ(viewsOf(record<cTrans::TargetRecord>(0)), 0u) << "the main colour target first";
    const auto& noise = record<cTrans::DrawRecord>(1);
    EXPECT_EQ(passOf(noise, tCvFilterTVNoise), 0);
    EXPECT_EQ(noise.mBlend, uFilter::kBlendOff);
    expectVector(vector(gCvTVNoiseUVOffset), {0.25f, 0.5f, 0, 0}, "offset");
    expectVector(vector(gCvTVNoiseScanline), {1.0f, 0.5f, 0, 0}, "scanline");
    expectVector(vector(gCvTVNoisePower), {0.15f, 0.15f * 0.25f, 1.0f, 0.25f}, "powers");
    expectVector(vector(gCvTVNoiseHVSync), {0.1f, 0.2f, 0.3f, 0.4f}, "burst");
    expectVector(vector(gCvTVNoiseBlankWidth), {1.2f, 1.2f, 0, 0}, "blank widths");
    expectVector(vector(gCvTVNoiseBlankColor), {0, 0, 1, 1}, "blank colour");
    EXPECT_EQ(trans.getSlot(TVNoiseSampler),
              reinterpret_cast<uintptr_t>(tv->mpTVNoiseTexture->getTexture()->getView()));
    EXPECT_EQ(trans.getSlot(TVMaskSampler),
              reinterpret_cast<uintptr_t>(tv->mpTVMaskTexture->getTexture()->getView()));
    FilterTest::ScreenQuad quad;
    readQuad(noise, quad);
    // The mask coordinates run to 1280 / 4 = 320 and 720 / 4 = 180, so the mask repeats across the
    // screen instead of being stretched over it.
    EXPECT_FLOAT_EQ(quad[3].mS, 1280.0f / 4) << "one mask texel per pixel";
    EXPECT_FLOAT_EQ(quad[3].mT, 720.0f / 4);
    // The Direct3D 9 program's coordinates are on texel centres, half a texel on.
    EXPECT_FLOAT_EQ(quad[3].mU, 0.5f + (ZE_DX10 ? 0.0f : 0.5f / 1280)) << "the viewport's part of the screen";
    EXPECT_EQ(record<cTrans::ResolveRecord>(2).mpTarget, mpScreen);
    EXPECT_EQ(viewsOf(record<cTrans::TargetRecord>(3)), 1u) << "then the screen texture itself";

    // The band: the core from the position up half its size, the tail fading over the other half.
    const u32 band = 32u << 24;
    // The band is 360 high, so its halves are 180 each: the core covers 100 to 280 and the tail
    // 280 to 460. The core keeps alpha 32 at both edges, while the tail goes from 32 to 0 and so
    // meets the core without a visible step.
    const struct {
        f32 mBottom, mTop;
        u32 mBottomColour, mTopColour;
    } expected[2] = {{100.0f, 280.0f, band, band}, {280.0f, 460.0f, band, 0}};
    for (u32 q = 0; q < 2; ++q) {
        SCOPED_TRACE(q == 0 ? "core" : "tail");
        const auto& draw = record<cTrans::DrawRecord>(4 + q);
        EXPECT_EQ(passOf(draw, tCvFilterTVNoise), 1);
        EXPECT_EQ(draw.mBlend, 0x02A20625u);
        EXPECT_EQ(draw.mDrawState, uFilter::kScreenRaster);
        readQuad(draw, quad);
        // Screen heights become clip coordinates with y upward: 100 gives 2 * 100 / 720 - 1, about
        // -0.722, and 280 gives about -0.222.
        const f32 bottom = 2.0f * expected[q].mBottom / 720.0f - 1.0f,
                  top = 2.0f * expected[q].mTop / 720.0f - 1.0f;
        // The corners come as bottom left, top left, bottom right, top right, the order of a
        // triangle strip. The colour and coordinate arrays below must follow the same order.
        const f32 x[4] = {-1, -1, 1, 1}, y[4] = {bottom, top, bottom, top};
        const u32 colour[4] = {expected[q].mBottomColour, expected[q].mTopColour, expected[q].mBottomColour,
                               expected[q].mTopColour};
        const f32 s[4] = {0, 0, 1, 1}, t[4] = {0, 1, 0, 1};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(quad[i].mX, x[i]) << i;
            EXPECT_FLOAT_EQ(quad[i].mY, y[i]) << i;
            EXPECT_EQ(quad[i].mColour, colour[i]) << i;
            EXPECT_EQ(quad[i].mU, s[i]) << i;
            EXPECT_EQ(quad[i].mV, t[i]) << i;
            EXPECT_EQ(quad[i].mS, s[i]) << i;
            EXPECT_EQ(quad[i].mT, t[i]) << i;
        }
    }
    expectVector(vector(gCvViewportSizeInv), {1.0f / 640, 1.0f / 360, 640, 360}, "the band's viewport");

    // Without a mask the second coordinates run to (2, 2); without the band nothing follows the copy back.
    cResource::replaceRef(tv->mpTVMaskTexture);
    // Turning the band off removes its two draws and nothing else: the resolve and the switch to
    // the screen texture are still recorded, so a later filter finds the same target either way.
    tv->mEnableBlankScan = false;
    tv->draw(&scene());
    ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw,
                                         cTrans::CommandResolve, cTrans::CommandRenderTarget}));
    readQuad(record<cTrans::DrawRecord>(1), quad);
    EXPECT_EQ(quad[3].mS, 2.0f);
    EXPECT_EQ(quad[3].mT, 2.0f);
}

TEST_F(FilterTest, theBandFallsByItsSpeedAndRestartsAtTheTopOnceBelowItsSize) {
    auto tv = makeFilter<uTVNoiseFilter>("uTVNoiseFilter");
    // Each move takes 144 off the position. At -288 the 360-high band still reaches up to 72 and
    // is drawn; the next step would be -432, below -360 and wholly off the screen, so the position
    // goes back to 720.
    const f32 drawn[] = {0.0f, -144.0f, -288.0f, 720.0f};
    for (u32 frame = 0; frame < 4; ++frame) {
        // The first frame is drawn without a move, so the list begins with the position a new
        // filter starts at.
        if (frame > 0)
            tv->move();
        tv->draw(&scene());
        const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
        ASSERT_EQ(draws.size(), 3u);
        FilterTest::ScreenQuad quad;
        // Of the three draws the first is the noise, so the second is the band's core, whose first
        // corner is its bottom edge.
        readQuad(record<cTrans::DrawRecord>(draws[1]), quad);
        EXPECT_FLOAT_EQ(quad[0].mY, 2.0f * drawn[frame] / 720.0f - 1.0f) << "frame " << frame;
        EXPECT_EQ(tv->mBlankPos, drawn[frame]) << "frame " << frame;
    }
}

TEST(Filter, theTelevisionDrawsItsRandomNumbersInAFixedOrder) {
    uTVNoiseFilter tv;
    // The factor is 2 to the power -32, which brings a 32-bit draw into the range 0 to 1. It has
    // to match the filter's own scaling bit for bit, as the results are compared exactly.
    auto uniform = [](ZeRandom& r) { return f32(r.next()) * 2.3283064e-10f; };
    // No burst ever starts at frequency 0: the offset's two draws and the chance's one each frame.
    for (u32 frame = 0; frame < 4; ++frame) {
        // The generator is copied before the move, so the copy replays the same numbers without
        // advancing the one the filter uses.
        ZeRandom copy = gZeRandom;
        tv.move();
        // The first number drawn goes to y and the second to x. They are drawn in separate
        // declarators because the order of evaluation between function arguments is not fixed.
        const f32 u1 = uniform(copy), u2 = uniform(copy);
        uniform(copy);
        EXPECT_EQ(tv.mNoisyUVOffset.x, u2);
        EXPECT_EQ(tv.mNoisyUVOffset.y, u1);
        EXPECT_EQ(tv.mShockFrames, 0u);
        expectVector(tv.mShockNoise, {0, 0, 0, 0}, "no burst");
        // Peeking through a second copy leaves the engine's generator where it was. Equal next
        // values show that the move took as many draws as were replayed here.
        ZeRandom next = gZeRandom;
        EXPECT_EQ(next.next(), copy.next()) << "three draws a frame";
    }
    // At frequency 1 a burst starts on every frame none runs; its frames run down with three draws each.
    tv.mShockNoiseFreq = 1.0f;
    tv.mHSyncNoiseAmplitude = 10.0f;
    tv.mVSyncNoiseAmplitude = 20.0f;
    tv.mShockDetailReduction = 2.0f;
    // With the random offset off, its two draws are not made at all, so the sequences replayed
    // below begin with the chance or the burst's own numbers.
    tv.mRandomUVOffset = false;
    tv.mNoisyUVOffset = {0.125f, 0.25f, 0.0f};
    u32 starts = 0;
    for (u32 frame = 0; frame < 40; ++frame) {
        ZeRandom copy = gZeRandom;
        // The count is read before the move, as the move itself lowers it or starts a new burst
        // and would hide which branch was taken.
        const u32 running = tv.mShockFrames;
        tv.move();
        EXPECT_EQ(tv.mNoisyUVOffset.x, 0.125f) << "kept as set";
        // A running burst scales the two sync values chosen at its start: x jitters between 0 and
        // the full value, while y and z vary by up to a tenth above theirs. With u2 = 0.5, y is
        // 1.05 times mShockVSync.
        if (running > 0) {
            const f32 u1 = uniform(copy), u2 = uniform(copy), u3 = uniform(copy);
            EXPECT_EQ(tv.mShockNoise.x, u1 * tv.mShockHSync);
            EXPECT_EQ(tv.mShockNoise.y, (1.0f + 0.1f * u2) * tv.mShockVSync);
            EXPECT_EQ(tv.mShockNoise.z, (1.0f + 0.1f * u3) * 2.0f);
            EXPECT_EQ(tv.mShockFrames, running - 1);
            continue;
        }
        ++starts;
        uniform(copy);  // the chance, below 1
        // The length is the low four bits of one raw draw, so 0 to 15. A length of 0 is allowed
        // and simply lets the next frame start another burst.
        EXPECT_EQ(tv.mShockFrames, copy.next() & 0xF);
        const f32 u1 = uniform(copy), u2 = uniform(copy), u3 = uniform(copy);
        // The doubling and subtraction turn 0 to 1 into -1 to 1, so with amplitude 10 a draw of
        // 0.75 gives 5 and one of 0.25 gives -5.
        EXPECT_EQ(tv.mShockHSync, (2.0f * u1 - 1.0f) * 10.0f);
        EXPECT_EQ(tv.mShockVSync, (2.0f * u2 - 1.0f) * 20.0f);
        expectVector(tv.mShockNoise, {0, 0, 0, u3}, "the burst's start");
    }
    // This bound holds for whatever numbers come up: the longest burst takes its starting frame
    // and 15 more, so starts fall at frames 0, 16 and 32 at the latest, which makes three within
    // 40 frames.
    EXPECT_GT(starts, 2u);
}
