/*
 * Feeds the effect draw routines parameter blocks and particle records whose values are out of
 * range, then a command memory too small for the sprites, and checks what is still queued. Both
 * tests build a generator, fill particles by hand and hand one routine to the fixture's `draw`,
 * which returns the records that call added. A bad primitive must cost only itself: the record
 * count is exact in the first test, and the memory around the command buffer must stay untouched
 * in the second.
 */
#include "VfrCurveRibbonDraw.h"
#include "VfrDrawFixture.h"
#include "VfrPlaneQuadDraw.h"
#include "VfrSpriteDraw.h"
#include "VfrTrailDraw.h"

#include <gtest/gtest.h>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

TEST_F(VfrDrawTest, badParameterBlocksAndRecordsDropPrimitivesSafely) {
    using Setup = std::function<void(VfrEntry&)>;
    using Fill = std::function<void(U::Generator&, U::Particle&)>;
    // Both slots get the same scalars, so the step routine and the blending one see the same
    // sprite and one filler serves both.
    const auto sprite = [](U::Generator&, U::Particle& q) {
        auto& p = static_cast<U::SpriteParticle&>(q);
        p.mDraw[0] = p.mDraw[1] = {1, 1, 0, 1};
        p.mKey[0] = 0x4;
    };
    const auto line = [](U::Generator&, U::Particle& q) { static_cast<U::LineParticle&>(q).mKey[0] = 0x1; };
    // The history lies `mTypeOfs` bytes into the particle's own record. Two runs of four points
    // are written, at x = 0, 10, 20 and 30 in each, so the points that do exist are valid and only
    // the count is wrong.
    const auto ribbon = [](U::Generator& g, U::Particle& q) {
        auto& p = static_cast<U::TrailParticle&>(q);
        p.mHistoryNum = 200;  // beyond the capacity
        auto* history = reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        for (u32 i = 0; i < 4; ++i)
            history[i] = history[4 + i] = {f32(10 * i), 0, 0, 0};
    };
    // `mSetup` changes the entry before the list is built, `mFill` the particle afterwards;
    // `mRecords` is the exact number of records expected.
    const struct {
        const char* mName;
        u8 mType;
        Setup mSetup;
        Fill mFill;
        VfrDraw mRoutine;
        bool mHasSlice;
        u32 mRecords;
    } cases[] = {
        {"sprite flags with every bit", 0, [](VfrEntry& e) { e.type<u32>(4, 0xFFFFFFFF).type<u32>(8, ~0u); },
         sprite, &vfrDrawSprites, false, 1},
        {"a fade block past the block", 0, [](VfrEntry& e) { e.type<u8>(2, 1).type<u16>(0x36, 0xFFF0); },
         sprite, &vfrDrawFadedSpritesLerp, false, 1},
        {"a pattern set beyond the animation",
         0,
         {},
         [&](U::Generator& g, U::Particle& q) {
             // Starting from the good sprite leaves the set number as the only bad value: "cells"
             // has sets 0 and 1.
             sprite(g, q);
             static_cast<U::SpriteParticle&>(q).mPattern.mNumber = 99;
         },
         &vfrDrawSprites,
         false,
         0},
        {"a cell beyond its set's count",
         0,
         {},
         [&](U::Generator& g, U::Particle& q) {
             sprite(g, q);
             auto& p = static_cast<U::SpriteParticle&>(q);
             // Set 0 has eight cells and set 1 four, so cell 20 is outside both; with equal slots
             // a blend would not bring it back in.
             p.mPatternPos[0] = p.mPatternPos[1] = 20.0f;
         },
         &vfrDrawSprites,
         false,
         0},
        {"a strip of 255 points", 4, [](VfrEntry& e) { e.type<u8>(0x41, 255).type<u32>(4, ~0u); }, line,
         &vfrDrawTrailPlainLinesLerp, true, 0},
        {"a strip without a slice", 4, [](VfrEntry& e) { e.type<u8>(0x41, 4); }, line,
         &vfrDrawTrailPlainLines, false, 0},
        {"a ribbon counting more points than it holds", 15,
         [](VfrEntry& e) { e.type<u8>(0x160, 4).type<u8>(0x163, 2); }, ribbon, &vfrDrawCurveRibbons, true, 6},
        {"a plane quad of every plane, pivot and axis bit", 2,
         [](VfrEntry& e) { e.type<u32>(400, 0x00FFFFFF).type<u32>(4, ~0u); },
         [](U::Generator&, U::Particle& q) { static_cast<U::PolygonParticle&>(q).mFacing = 0xFF; },
         &vfrDrawFadedPlaneQuads, false, 1},
    };
    for (const auto& c : cases) {
        U::Generator& g = generator(c.mType, c.mSetup);
        c.mFill(g, particle<U::Particle>(g));
        mSlice.fill(0xA5);
        camera({0, 0, 10});
        const auto records = draw(c.mRoutine, g, c.mHasSlice ? slice() : nullptr);
        EXPECT_EQ(records.size(), c.mRecords) << c.mName;
        EXPECT_LE(mTrans.getUsed(), mTrans.getSize()) << c.mName;
        if (!c.mHasSlice) {
            // The routine was given a null slice, so the fill pattern must survive.
            EXPECT_EQ(mSlice[0], 0xA5) << c.mName << ": no slice, nothing written";
        }
    }
}

TEST_F(VfrDrawTest, aFullBatchBudgetDropsPrimitivesWithoutWritingPastTheMemory) {
    U::Generator& g = generator(0);
    for (u32 i = 0; i < 4; ++i) {
        auto& p = particle<U::SpriteParticle>(g, {0, 0, 0});
        p.mDraw[0] = p.mDraw[1] = {1, 1, 0, 1};
        p.mKey[0] = 0x4;
    }
    // Command memory for about two sprites, the rest of the buffer a guard.
    std::fill(mMemory.begin(), mMemory.end(), u8(0x5A));
    // The context gets bytes 256 to 767 only. It is set up by hand because `camera` would give it
    // the whole buffer again and leave no guard.
    mTrans.setCommandMemory(mMemory.data() + 256, 512, mMemory.data(), nullptr, nullptr, 0, 0, nullptr,
                            nullptr, 0, 0);
    mTrans.resetScene(2, 0);
    mTrans.getBlock().mDepthScale = 1.0f;
    // The batches must forget what they queued for the earlier context before the counting draw.
    mpPrim->resetFrame();
    const auto records = draw(&vfrDrawSprites, g);
    EXPECT_LT(records.size(), 4u);
    for (u32 i = 0; i < 256; ++i)
        ASSERT_EQ(mMemory[i], 0x5A) << "before the memory: " << i;
    for (u32 i = 256 + 512; i < 2048; ++i)
        ASSERT_EQ(mMemory[i], 0x5A) << "after the memory: " << i;
}
