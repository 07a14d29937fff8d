/*
 * Checks the helpers shared by the draws (sort keys, axis bases, fade axes, fade curves) as plain
 * values, then runs the sprite and GPU particle routines and reads back the vertices or points
 * they wrote. Particles hold two slots: the step routines read the previous one and the Lerp
 * routines blend from it to the current one, so tests fill the slots differently to tell the two
 * apart. Most depth figures follow from a camera at z = 10 looking down -z, which makes the depth
 * of a point 10 - z. The last test goes through the unit's own `draw`, where the draw type picks
 * the routine.
 */
#include "VfrDrawFixture.h"
#include "VfrGpuParticleDraw.h"
#include "VfrSpriteDraw.h"
#include "ZeAngle.h"
#include "rTexture.h"
#include "sGpuParticle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

// A quarter turn, which a sprite vertex stores as 1024, so a whole turn is 4096 units.
constexpr f32 kHalfPi = 1.57079637f;

ZeVector3 rowOf(const ZeMatrix& m, u32 r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

}  // namespace

// The order of the rules matters. Option 7 yields the depth 10 - 4 = 6 although flag 0x1 is set;
// without an option the same flag yields -1, which leaves the key to each primitive. Flag 0x2
// keeps the low half of the fixed key, 0x10033 becoming 0x33. Flag 0x100 measures the unit at z =
// 0 instead of the point, giving 10. Depth 10 - 20 = -10 stays negative unless 0x40 clamps it, and
// 10010 is capped at 4094, which keeps 4095 free for mode 5.
TEST_F(VfrDrawTest, sortKeysByOptionFlagsAndDepth) {
    // Called for the unit it leaves in `mpUnit`; the generator itself is not used.
    generator(0);
    mpUnit->setPos({0, 0, 0});
    // The camera at z = 10 looks down -z: the depth of a point is 10 - z.
    const struct {
        const char* mName;
        u32 mOption, mFlags, mFixed;
        f32 mZ;
        s32 mKey;
        bool mHasOptionRecord;
    } cases[] = {
        {"an option record leaves the per-primitive key out", 7, 0x1, 0, 4, 6, true},
        {"per-primitive", 0, 0x1, 0, 4, -1, false},
        {"fixed, low 16 bits", 0, 0x2, 0x10033, 4, 0x33, false},
        {"depth", 0, 0x0, 0, 4, 6, false},
        {"the unit's position", 0, 0x100, 0, 4, 10, false},
        {"behind the plane", 0, 0x0, 0, 20, -10, false},
        {"behind the plane, clamped", 0, 0x40, 0, 20, 0, false},
        {"far away: at most 4094", 0, 0x0, 0, -10000, 4094, false},
    };
    for (const auto& c : cases) {
        camera({0, 0, 10});
        sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, mpUnit);
        // Taken after `begin`, so only the memory used by the key call is counted: 16 bytes when
        // an option record is written.
        const u32 used = mTrans.getUsed();
        EXPECT_EQ(vfrSortKey(batch, {0, 0, c.mZ}, c.mOption, *mpUnit, c.mFlags, c.mFixed), c.mKey) << c.mName;
        EXPECT_EQ(mTrans.getUsed() - used, c.mHasOptionRecord ? 16u : 0u) << c.mName;
    }
    // Batch key 5 (sub-scene 0, mode 5) sorts last.
    camera({0, 0, 10});
    mTrans.setKey(0);
    sPrim::Batch& batch = *mpPrim->begin(&mTrans, 5, mpUnit);
    // Mode 5 wins over the fixed key: flag 0x2 would otherwise return 9.
    EXPECT_EQ(vfrSortKey(batch, {0, 0, 4}, 0, *mpUnit, 0x2, 9), 4095);
}

// The GPU keys follow the same rules, but the plane comes from the submission record and the point
// from row 3 of the generator's matrix: (0, 0, -1, 10) against z = 4 gives 10 - 4 = 6. Mode 0x15
// is keyed like mode 5.
TEST_F(VfrDrawTest, gpuKeysFromTheSubmissionRecordsPlane) {
    U::Generator& g = generator(0);
    mpUnit->setPos({0, 0, 0});
    g.mMatrix.setRow(3, {0, 0, 4}, 1.0f);
    sGpuParticle::Batch record;
    record.mpTrans = &mTrans;
    record.mSortPlane = {0, 0, -1, 10};
    const struct {
        u32 mMode, mFlags;
        f32 mGeneratorZ;
        s32 mKey;
    } cases[] = {{5, 0x0, 4, 4095}, {6, 0x2, 4, 0x21}, {6, 0x0, 4, 6},         {6, 0x100, 4, 10},
                 {6, 0x0, 20, -10}, {6, 0x40, 20, 0},  {6, 0x0, -10000, 4094}, {0x15, 0x0, 4, 4095}};
    for (const auto& c : cases) {
        // The flags word starts at offset 4 of the type parameters, low byte first, so 0x100 is
        // written as 1 at offset 5. Offset 16 holds the fixed key, which only the 0x2 case
        // returns.
        const_cast<u8*>(g.mTypeParam.data())[4] = u8(c.mFlags);
        const_cast<u8*>(g.mTypeParam.data())[5] = u8(c.mFlags >> 8);
        const_cast<u8*>(g.mTypeParam.data())[16] = 0x21;
        g.mMatrix.setRow(3, {0, 0, c.mGeneratorZ}, 1.0f);
        record.mMode = c.mMode;
        EXPECT_EQ(vfrGpuDepthKey(record, g, *mpUnit), c.mKey)
            << c.mMode << " " << c.mFlags << " " << c.mGeneratorZ;
    }
}

// From an identity basis, modes 2, 3 and 4 come back with row 1, 2 and 0 negated. Modes 0 and 7
// must leave the matrix alone; their rows have lengths 2, 3 and 5, so a stray normalisation would
// show.
TEST(VfrDrawFrame, axisBasisKeepsOneWorldAxis) {
    const struct {
        u32 mMode;
        ZeVector3 mRows[3];  // in
        ZeVector3 mExpected[3];
    } cases[] = {
        {3, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
        {2, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
        {4, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        // The reference row along the axis: the third row takes its place.
        {2, {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
        {7, {{0, 2, 0}, {3, 0, 0}, {0, 0, 5}}, {{0, 2, 0}, {3, 0, 0}, {0, 0, 5}}},
        {0, {{0, 2, 0}, {3, 0, 0}, {0, 0, 5}}, {{0, 2, 0}, {3, 0, 0}, {0, 0, 5}}},
    };
    for (const auto& c : cases) {
        ZeMatrix m = ZeMatrix::identity();
        for (u32 r = 0; r < 3; ++r)
            m.setRow(r, c.mRows[r], 0.0f);
        vfrAxisBasis(c.mMode, m);
        for (u32 r = 0; r < 3; ++r)
            for (u32 k = 0; k < 3; ++k)
                EXPECT_NEAR(rowOf(m, r)[k], c.mExpected[r][k], 1e-6f) << "mode " << c.mMode << " row " << r;
    }
}

// The axes are blended by component and not normalised. With slot 0 current and t = 0.5, the
// particle's (0, 2, 0) and (0, 0, 1) give (0, 1, 0.5); at t = 0 the result is the previous slot
// alone.
TEST(VfrDrawFrame, fadeAxesTakeThePreviousSlotsBlendedTowardsTheCurrentOnes) {
    U::Generator g{};
    g.mWorldDir[0] = {1, 0, 0};
    g.mWorldDir[1] = {0, 1, 0};
    // Raw bytes stand in for a pool particle: the rotation block starts at offset 128 and its two
    // axes lie 16 and 32 bytes into it.
    alignas(16) u8 record[256] = {};
    g.mParticleSize = sizeof(record);
    g.mRotOfs = 128;
    const ZeVector3 particleAxes[2] = {{0, 0, 1}, {0, 2, 0}};
    std::memcpy(record + 128 + 16, &particleAxes[0], sizeof(ZeVector3));
    std::memcpy(record + 128 + 32, &particleAxes[1], sizeof(ZeVector3));
    auto& p = *reinterpret_cast<U::Particle*>(record);
    const struct {
        const char* mName;
        u32 mCurrent;  // the generator's and the particle's current slot
        f32 mT;
        ZeVector3 mGenerator, mParticle;
    } cases[] = {
        {"current slot 0: the step path takes slot 1", 0, 0.0f, {0, 1, 0}, {0, 2, 0}},
        {"current slot 0, halfway", 0, 0.5f, {0.5f, 0.5f, 0}, {0, 1, 0.5f}},
        {"current slot 1: the step path takes slot 0", 1, 0.0f, {1, 0, 0}, {0, 0, 1}},
        {"current slot 1, a quarter of the way", 1, 0.25f, {0.75f, 0.25f, 0}, {0, 0.5f, 0.75f}},
    };
    for (const auto& c : cases) {
        // The current slot is kept in two places, a draw flag for the generator and `mState` for
        // the particle, and both must be switched for a case to be consistent.
        g.mDrawFlags = c.mCurrent ? u32(U::DrawDirSlot) : 0u;
        p.mState = u8(c.mCurrent);
        EXPECT_EQ(vfrGeneratorFadeAxis(g, c.mT), c.mGenerator) << c.mName;
        EXPECT_EQ(vfrParticleFadeAxis(g, p, c.mT), c.mParticle) << c.mName;
    }
    // Offset 0 means the particle has no rotation block, so this change has to come after the
    // cases that read one.
    g.mRotOfs = 0;
    EXPECT_EQ(vfrParticleFadeAxis(g, p, 0.0f), ZeVector3()) << "no rotation block: no axis";
}

// Kind 1 rises over the whole life. Kind 2 rises over the span and falls over the rest: step 2 of
// 4 gives 0.5, and step 7 gives (10 - 7) / (10 - 4) = 0.5. Kind 3 waits for the span and then
// rises, (7 - 4) / 6 = 0.5. Kind 4 rises over the span and holds 1. Kinds 0 and 9, and curve 9,
// give 0.
TEST(VfrDrawFrame, fadeCurveKindsAndShapes) {
    const f32 diagonal = std::sin(3.14159265f / 4.0f);
    const struct {
        u32 mN, mLast, mCurve, mKind, mSpan;
        f32 mFactor;
    } cases[] = {
        {0, 10, 0, 2, 4, 0.0f},     {2, 10, 0, 2, 4, 0.5f},
        {4, 10, 0, 2, 4, 1.0f},     {7, 10, 0, 2, 4, 0.5f},
        {10, 10, 0, 2, 4, 0.0f},    {10, 10, 1, 1, 0, 1.0f},
        {5, 10, 1, 1, 0, diagonal}, {5, 10, 2, 1, 0, 1.0f - diagonal},
        {5, 10, 3, 1, 0, 0.5f},     {5, 10, 9, 1, 0, 0.0f},
        {5, 10, 0, 0, 0, 0.0f},     {4, 10, 0, 3, 4, 0.0f},
        {7, 10, 0, 3, 4, 0.5f},     {10, 10, 3, 3, 4, 1.0f},
        {2, 10, 0, 4, 4, 0.5f},     {5, 10, 2, 4, 4, 1.0f},
        {3, 10, 0, 9, 4, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(vfrFadeCurve(c.mN, c.mLast, c.mCurve, c.mKind, c.mSpan), c.mFactor, 1e-6f)
            << c.mN << "/" << c.mLast << " curve " << c.mCurve << " kind " << c.mKind;
    EXPECT_EQ(vfrFadeCurve(10, 10, 1, 1, 0), 1.0f) << "exactly at the end";
    // Half of the life is an eighth of a turn, entry 512 of the sine table. The comparison is
    // exact, so the curve must read the table and not compute a sine.
    EXPECT_EQ(vfrFadeCurve(5, 10, 1, 1, 0), gZeSinTable[512]);
}

TEST_F(VfrDrawTest, anEmptySpriteGeneratorOpensItsBatchWithTheTextureSet) {
    U::Generator& g = generator(0);
    rTexture texture;
    auto& refs = const_cast<rEffectList::EffectListRefs&>(*g.mpEntryRes);
    refs.mpTexture[0] = &texture;
    EXPECT_TRUE(draw(&vfrDrawSprites, g).empty());
    // The list is held until `TearDown`, longer than this local texture lives, so the pointer must
    // not stay in it.
    refs.mpTexture[0] = nullptr;
    const sPrim::Batch& batch = mpPrim->getBatch(0);
    EXPECT_EQ(batch.getTrans(), &mTrans);
    EXPECT_EQ(batch.getTextureSet(), mpPrim->getTextureSetId(&texture, nullptr, nullptr));
    // Without this the check above would also pass if every texture set had the same id.
    EXPECT_NE(batch.getTextureSet(), mpPrim->getTextureSetId(nullptr, nullptr, nullptr));
}

// The step cases read slot 1: size 1.5 * 256 = 384 and cell 3 at texel 3 * 8 = 24. Halfway, the
// size is 1.75 * 256 = 448, and the pattern position between 3 and 5 is cell 4, at texel 32.
TEST_F(VfrDrawTest, spritesTakeThePreviousSlotOrTheBlendAndTheirCell) {
    U::Generator& g = generator(0, [](VfrEntry& e) { e.type<u32>(12, 0x1234).type<u8>(3, 0x5A); });
    const struct {
        const char* mName;
        f32 mRotation;
        bool mIsLerp;
        ZeVector3 mPos;
        s16 mTurn;
        u16 mSize;
        s16 mU;
    } cases[] = {
        {"step: the previous slot", kHalfPi, false, {1, 2, 3}, 1024, 384, 24},
        {"step, turned the other way", -kHalfPi, false, {1, 2, 3}, -1024, 384, 24},
        {"halfway", kHalfPi, true, {2, 3, 4}, 1024, 448, 32},
    };
    for (const auto& c : cases) {
        // The list runs 30 steps a second at 60 frames, so a frame is half a step and the unit
        // reaches this fraction within a few moves.
        if (c.mIsLerp)
            fraction(0.5f);
        // The generator is shared by the cases, so the last case's particle has to go for exactly
        // one record to be queued.
        while (g.mpActiveHead)
            vfrFreeParticle(g, g.mpActiveHead);
        auto& p = particle<U::SpriteParticle>(g);
        p.mPos[1] = {1, 2, 3, 0};  // previous
        p.mPos[0] = {3, 4, 5, 0};
        p.mDraw[1] = {1.5f, 2.0f, c.mRotation, 0.5f};
        p.mDraw[0] = {2.0f, 2.0f, c.mRotation, 0.5f};
        p.mColor[1] = p.mColor[0] = 0x80FF2010;
        p.mPattern = {0x1, 0, 8, 7, 0.0f, 1.0f};
        p.mPatternPos[1] = 3.0f;
        p.mPatternPos[0] = 5.0f;
        p.mKey[0] = 0x4;
        camera({0, 0, 10});
        const auto records = draw(c.mIsLerp ? &vfrDrawSpritesLerp : &vfrDrawSprites, g);
        ASSERT_EQ(records.size(), 1u) << c.mName;
        const sPrim::Vertex& v = records[0]->getVertices()[0];
        EXPECT_EQ(records[0]->mFlags & 0x1F, 4u) << c.mName;
        EXPECT_EQ(ZeVector3(v.x, v.y, v.z), c.mPos) << c.mName;
        EXPECT_EQ(v.mColour, 0x80FF2010u) << c.mName << ": the particle's bytes unchanged";
        EXPECT_EQ(v.mUV[0], c.mU) << c.mName << ": the cell's left texel";
        EXPECT_EQ(v.mUV[2], 0x1234) << c.mName;
        EXPECT_EQ(u16(v.mUV[3]), c.mSize) << c.mName << ": the first scalar in 8.8";
        s16 scale, turn;
        std::memcpy(&scale, v.mOptions, 2);
        std::memcpy(&turn, v.mOptions + 2, 2);
        EXPECT_EQ(scale, 512) << c.mName << ": the second scalar";
        EXPECT_EQ(turn, c.mTurn) << c.mName;
        EXPECT_EQ(v.mExtra[2], 8) << c.mName << ": the fourth scalar's byte";
        EXPECT_EQ(v.mExtra[3], 0x5A) << c.mName;
    }
}

// The 16-texel cell spans four offset units. Centred, that is -2 to 2; with the anchor at (4, 12)
// the left edge is -4 / 4 = -1, the right (16 - 4) / 4 = 3, the top 12 / 4 = 3 and the bottom (12
// - 16) / 4 = -1.
TEST_F(VfrDrawTest, anchoredSpritesHangFromTheirAnchorTexel) {
    // A 16 x 16 cell; corner offsets are in quarter texels from the particle's position.
    const struct {
        const char* mName;
        u32 mFlags;
        s32 mLeft, mRight, mTop, mBottom;
    } cases[] = {
        {"centred on the position", 0x0, -2, 2, 2, -2},
        {"the anchor texel (4, 12) on the position", 0x10000, -1, 3, 3, -1},
    };
    for (const auto& c : cases) {
        U::Generator& g =
            generator(0, [&c](VfrEntry& e) { e.type<u32>(4, c.mFlags).type<s32>(80, 4).type<s32>(84, 12); });
        auto& p = particle<U::SpriteParticle>(g, {0, 0, 0});
        p.mDraw[0] = p.mDraw[1] = {1, 1, 0, 1};
        // The second value picks set 1, the 16 x 16 cells.
        p.mPattern = {0, 1, 4, 3, 0.0f, 0.0f};
        p.mKey[0] = 0x4;
        camera({0, 0, 10});
        const auto records = draw(&vfrDrawSprites, g);
        ASSERT_EQ(records.size(), 1u) << c.mName;
        const sPrim::Vertex* v = records[0]->getVertices();
        // Offsets are stored as bytes biased by 128, so -2 is held as 126. Vertex 0 is the top
        // left corner and vertex 3 the bottom right.
        EXPECT_EQ(s32(v[0].mExtra[0]) - 128, c.mLeft) << c.mName;
        EXPECT_EQ(s32(v[0].mExtra[1]) - 128, c.mTop) << c.mName;
        EXPECT_EQ(s32(v[3].mExtra[0]) - 128, c.mRight) << c.mName;
        EXPECT_EQ(s32(v[3].mExtra[1]) - 128, c.mBottom) << c.mName;
    }
}

// Flags 0x41 ask for a key per sprite and for clamping. The depths are 6, -10 and 9; the negative
// one is dropped instead of clamped to 0, so the two survivors take queue items 0 and 1.
TEST_F(VfrDrawTest, perSpriteKeysDropSpritesBehindThePlane) {
    U::Generator& g = generator(0, [](VfrEntry& e) { e.type<u32>(4, 0x41); });
    for (f32 z : {4.0f, 20.0f, 1.0f})
        particle<U::SpriteParticle>(g, {0, 0, z}).mKey[0] = 0x4;
    const auto records = draw(&vfrDrawSprites, g);
    ASSERT_EQ(records.size(), 2u) << "the sprite behind the camera is dropped whatever 0x40 says";
    EXPECT_EQ(keyOf(0), 6u);
    EXPECT_EQ(keyOf(1), 9u);
}

TEST_F(VfrDrawTest, fadedSpritesScaleTheirAlpha) {
    // Fade block at 0x1C0: a near ramp from 0 to 20 units.
    const auto fadeAt = [](u8 flags) {
        // Byte 2 turns fading on and the word at 0x36 holds the fade block's offset. The flags are
        // captured by value because the returned setup runs after `fadeAt` has ended.
        return [flags](VfrEntry& e) {
            e.type<u8>(2, 1).type<u16>(0x36, 0x1C0).type<u32>(0x1C0, flags);
            e.type<f32>(0x1D0, 0.0f)
                .type<f32>(0x1D4, 20.0f)
                .type<f32>(0x1D8, 100.0f)
                .type<f32>(0x1DC, 200.0f);
            e.type<f32>(0x1E4, 3.5f);
        };
    };
    const struct {
        const char* mName;
        u8 mFlags;
        bool mOcclusionOn;
        std::vector<u32> mAlpha;  // of the sprites queued
    } cases[] = {
        {"one factor from the generator", 0x10, true, {127, 127, 127}},
        {"one factor per particle; the one at the camera fades to 0", 0x14, true, {127, 63}},
        {"occlusion records while they are off", 0x12, false, {}},
        {"occlusion records", 0x12, true, {127, 127, 127}},
    };
    for (const auto& c : cases) {
        mpSystem->setOcclusionParticleTrans(c.mOcclusionOn);
        U::Generator& g = generator(0, fadeAt(c.mFlags));
        // An entry of type 0 is drawn as type 16 once its fade block is on.
        EXPECT_EQ(g.mDrawType, 16) << c.mName;
        for (f32 z : {0.0f, 5.0f, 10.0f}) {
            auto& p = particle<U::SpriteParticle>(g, {0, 0, z});
            p.mColor[0] = p.mColor[1] = 0xFF808080;
            p.mKey[0] = 0x2004;
        }
        camera({0, 0, 10});
        const auto records = draw(&vfrDrawFadedSprites, g);
        std::vector<u32> alpha;
        for (const sPrim::Record* r : records)
            alpha.push_back(r->getVertices()[0].mColour >> 24);
        EXPECT_EQ(alpha, c.mAlpha) << c.mName;
        if (c.mFlags & 0x2 && !records.empty()) {
            uintptr_t words[2];
            // `mOptions` is an offset from the frame base, not a pointer. Two words lie there, and
            // the second is the address of the probe: a position with the occlusion value in w.
            std::memcpy(words, mTrans.getFrameBase() + records[0]->mOptions, sizeof(words));
            const auto* probe = reinterpret_cast<const ZeVector4*>(words[1]);
            ASSERT_NE(probe, nullptr);
            EXPECT_EQ(probe->z, 0.0f) << c.mName << ": the first particle's position";
            EXPECT_EQ(probe->w, 3.5f) << c.mName << ": the occlusion value";
        }
    }
}

TEST_F(VfrDrawTest, gpuParticlesWriteTheirPointsOnceAndSubmitEveryDraw) {
    // This has to exist before the generator is made, because the generator takes its list from
    // the current renderer.
    GpuListRenderer renderer;
    U::Generator& g = generator(8, [](VfrEntry& e) { e.mTypeBlock.name(144, "cells"); });
    alignas(16) std::array<VfrGpuPoint, 4> points{};
    sGpuParticle::List& list = renderer.mList;
    ASSERT_EQ(g.mpGpuBuffer, &list);
    list.mpData = reinterpret_cast<u8*>(points.data());
    list.mCount = u32(points.size());
    list.mFill = 0;
    g.mpGpuBuffer = &list;
    for (f32 x : {1.0f, 2.0f}) {
        auto& p = particle<U::GpuParticle>(g, {x, 0, 0});
        // Only slot 1 is filled from here on, as the step routine reads the previous slot.
        p.mColor[1] = 0x80FF2010;
        p.mScaledSize[1] = x == 1.0f ? 1.5f : 300.0f;
        p.mDrawIntensity[1] = 0.25f;
        p.mPattern = {0, 0, 8, 7, 0.0f, 0.0f};
        p.mPatternPos[1] = 3.0f;
    }
    draw(&vfrDrawGpuParticles, g);
    EXPECT_EQ(points[0].x, 1.0f);
    EXPECT_EQ(points[0].mColour, 0x80FF2010u) << "the particle's red, green, blue, alpha bytes";
    EXPECT_EQ(points[0].mSize, 384);
    // The size is 8.8 fixed point in 16 bits: 300 * 256 = 76800 wraps to 11264, while 1.5 becomes
    // 384.
    EXPECT_EQ(points[1].mSize, u16(300 * 256)) << "the low 16 bits of the product";
    EXPECT_EQ(points[0].mCell, 3);
    EXPECT_EQ(points[0].mValue, 64);
    EXPECT_EQ(points[0].mCorner[0], 0x8001);
    EXPECT_EQ(points[0].mCorner[1], 0x8001);
    // A marker the next draw would overwrite if it wrote the points again.
    points[0].x = 99.0f;
    draw(&vfrDrawGpuParticlesLerp, g);
    EXPECT_EQ(points[0].x, 99.0f) << "the second draw of the frame does not write";
    // Contexts share a ring of submission records, picked by context index modulo the ring's size.
    const sGpuParticle::Batch& record = list.mBatch[mTrans.getIndex() % sGpuParticle::kBatchNum];
    EXPECT_EQ(record.mpTrans, &mTrans) << "every draw fills its context's submission record";
    EXPECT_EQ(record.mPatternY, 0);
    EXPECT_EQ(record.mCellSize, 8u);
    EXPECT_EQ(record.mCellsPerRow, 8u);
    EXPECT_EQ(record.mCellNum, 8u);
    g.mpGpuBuffer = nullptr;
    EXPECT_NO_FATAL_FAILURE(draw(&vfrDrawGpuParticles, g)) << "no list: nothing";
}

namespace {

/// A renderer whose views draw every pass without planes on job 0.
class AllPassRenderer : public cEffectRenderer {
public:
    // Takes the place of the current renderer for its lifetime; the destructor puts the earlier
    // one back, so nested renderers must end in reverse order.
    AllPassRenderer() : mpSaved(spInstance) { spInstance = this; }
    ~AllPassRenderer() override { spInstance = mpSaved; }
    View getView(cTrans*) const override { return {0xFF, nullptr, 0}; }
    u32 getModeWord() const override { return 1; }
    void drawElement(uEffectEdit&, cTrans*, uEffectEdit::Element&, u8*, bool) override {}

private:
    cEffectRenderer* mpSaved;
};

}  // namespace

TEST_F(VfrDrawTest, theUnitsDrawTakesTheTypesRoutineAndCodesWithoutOneQueueNothing) {
    AllPassRenderer renderer;
    U::Generator& g = generator(0, [](VfrEntry& e) { e.type<u8>(0, 0xFF); });
    auto& p = particle<U::SpriteParticle>(g, {0, 0, 0});
    p.mDraw[0] = p.mDraw[1] = {1, 1, 0, 1};
    p.mKey[0] = 0x4;
    const struct {
        u8 mCode;
        u32 mRecords;
    } cases[] = {{0, 1}, {9, 0}, {10, 0}, {11, 0}, {27, 0}, {16, 1}};
    for (const auto& c : cases) {
        // Overwriting the draw type sends one and the same particle through each code, so a
        // difference in the count comes from the code alone.
        g.mDrawType = c.mCode;
        // Starts the batch from zero, since the count read below covers everything queued since
        // the reset.
        camera({0, 0, 10});
        mpUnit->draw(&mTrans);
        EXPECT_EQ(mpPrim->getBatch(0).getCount(), c.mRecords) << "code " << int(c.mCode);
    }
}
