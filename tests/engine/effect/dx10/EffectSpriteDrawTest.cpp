/*
 * Plays sprite blocks and compares the queued records with the state of the particles behind them.
 * A plain draw shows the previous step, while an interpolating draw blends from it towards the
 * current step by the unit's rate. The tests also cover view fades, sprites that are hidden but
 * keep ageing, and particles of one element that differ in mirroring or cell.
 */
#include "EffectSpriteDraw.h"
#include "EffectDrawFixture.h"
#include "EffectSprite.h"
#include "SetDataRefs.h"

using namespace effect_test;

// Defines the class whose units play returns. The quad and trail tests use uTestLerpEffect as
// well, without a definition of their own.
ZE_CLASS_DEFINE(uTestLerpEffect, uEffectEdit, Unit)

namespace {

class EffectSpriteDraw : public EffectDrawTest {
protected:
    /// A sprite block (type 0 or 12) of scale and intensity 1.
    static std::string sprite(u8 type) {
        std::string b = block(type);
        putValue<f32>(b, 0x120, 1.0f);
        putValue<f32>(b, 0x130, 1.0f);
        return b;
    }
};

TEST_F(EffectSpriteDraw, thePlainDrawShowsThePreviousStepAndPivotsOnRequest) {
    std::string turning = sprite(0);
    // The turn starts at 100 and grows by 5 a step. After play the plain draw still shows 100, and
    // after one more move it shows 105.
    putValue<s16>(turning, 0x118, 100);
    putValue<s16>(turning, 0x11C, 5);
    uTestLerpEffect& unit = play(turning);
    std::vector<const sPrim::Record*> drawn = draw(unit);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(turn(*drawn[0]), 100);
    EXPECT_EQ(drawn[0]->getVertices()[0].mColour, recordColour(0xFF204060));
    EXPECT_EQ(mpPrim->getBatch(0).getItems()[0].mKey >> 8 & 0xFFF, 9u) << "the fixed key";
    EXPECT_EQ(drawn[0]->mTextureSet, 0u) << "texture set 5 of two: untextured";
    unit.setRate(0.0f);
    const std::vector<const sPrim::Record*> same = draw(unit, true);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(std::memcmp(same[0]->getVertices(), drawn[0]->getVertices(), 4 * sizeof(sPrim::Vertex)), 0)
        << "interpolating at fraction 0 draws the previous step";
    // 100 + 0.58 x 5 = 102.9, a fraction chosen so that truncating and rounding give different
    // results.
    unit.setRate(0.58f);
    const std::vector<const sPrim::Record*> between = draw(unit, true);
    ASSERT_EQ(between.size(), 1u);
    EXPECT_EQ(turn(*between[0]), 102) << "102.9 truncated";
    unit.move();
    drawn = draw(unit);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(turn(*drawn[0]), 105);

    // Key flag bit 2 hangs the 8 x 16 cell from its offsets (8, -4) negated.
    std::string hung = sprite(0);
    // 0x24 combines bit 0x4, the pivot, with 0x20, which selects the fixed key.
    putValue<u32>(hung, ElementParam::kDrawFlag, 0x24);
    drawn = draw(play(hung));
    ASSERT_EQ(drawn.size(), 1u);
    const u8 corners[8] = {130, 129, 132, 129, 130, 125, 132, 125};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[0]->getVertices()[i].mExtra[0], corners[2 * i]) << i;
        EXPECT_EQ(drawn[0]->getVertices()[i].mExtra[1], corners[2 * i + 1]) << i;
    }
}

TEST_F(EffectSpriteDraw, facingSpritesFadeByDistanceAndAngle) {
    // The attitude is +x; the eye on +x looks straight at it, the eye on +y from the side.
    const ViewFadeCase cases[] = {
        {"a quarter of the fade distance", {25, 0, 0}, 0.0f, 100.0f, 191},
        {"at the fade distance", {100, 0, 0}, 0.0f, 100.0f, -1},
        {"facing the eye", {25, 0, 0}, 3.14159265f, 0.0f, 255},
        {"sideways", {0, 25, 0}, 3.14159265f, 0.0f, -1},
    };
    ASSERT_NO_FATAL_FAILURE(
        expectViewFades(sprite(12), 0x140, 0x144, cases, [&](uEffectEdit& u) { return draw(u); }));
}

TEST_F(EffectSpriteDraw, hiddenElementsStillAge) {
    std::string occluded = sprite(12);
    occluded[0x148] = 1;
    mpEffect->setOcclusionParticleTrans(false);
    uTestLerpEffect& unit = play(occluded);
    EXPECT_TRUE(draw(unit).empty()) << "the occlusion switch is off";
    // mWork counts the steps a particle has lived. It must advance by one even though the draw
    // queued nothing.
    const u32 age = unit.getElement(0)->mpActiveTop->mWork;
    unit.move();
    EXPECT_EQ(unit.getElement(0)->mpActiveTop->mWork, age + 1);

    uTestLerpEffect& bare = play(sprite(0));
    ASSERT_NE(bare.getElement(0)->mpActiveTop, nullptr);
    // The set entry is reached through a pointer to const, hence the cast. Its table pointer is
    // saved, and put back at the end so that the entry is left as it was found.
    auto& entry = const_cast<SetDataRefs&>(*bare.getElement(0)->mpSetEntry);
    cResource* table = entry.mpAnim;
    entry.mpAnim = nullptr;
    EXPECT_TRUE(draw(bare).empty()) << "no pattern table";
    bare.move();
    EXPECT_NE(bare.getElement(0)->mpActiveTop, nullptr) << "its particles live on";
    entry.mpAnim = table;
}

TEST_F(EffectSpriteDraw, eachParticleShowsItsOwnMirroringAndCell) {
    // Four particles of one element: the second mirrors U, the third has no cell, the fourth is plain again.
    std::string four = sprite(0);
    putValue<u16>(four, ElementParam::kBurstRange, 4);
    uTestLerpEffect& unit = play(four);
    std::vector<uEffectEdit::Particle*> particles;
    for (uEffectEdit::Particle* p = unit.getElement(0)->mpActiveTop; p; p = p->mpNext)
        particles.push_back(p);
    ASSERT_EQ(particles.size(), 4u);
    // The changes go straight into the particles, since a block setting would apply to the whole
    // element. The third particle's entry lies outside the pattern table and must be skipped
    // without ending the loop over the rest.
    EffectSprite::part(*particles[1]).mKey[0] |= 0x200000;
    EffectSprite::part(*particles[2]).mCursor.mEntry = 1000;
    const std::vector<const sPrim::Record*> drawn = draw(unit);
    ASSERT_EQ(drawn.size(), 3u);
    // The mirrored U edges are 8 - 1 = 7 and 0 - 1 = -1. The last record must be plain again,
    // which fails if the flag of one particle carries over to the next.
    const s16 plain[8] = {0, 0, 8, 0, 0, 16, 8, 16}, mirrored[8] = {7, 0, -1, 0, 7, 16, -1, 16};
    const s16* expected[3] = {plain, mirrored, plain};
    for (u32 r = 0; r < 3; ++r) {
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(drawn[r]->getVertices()[i].mUV[0], expected[r][2 * i]) << r << " " << i;
            EXPECT_EQ(drawn[r]->getVertices()[i].mUV[1], expected[r][2 * i + 1]) << r << " " << i;
        }
    }
}

}  // namespace
