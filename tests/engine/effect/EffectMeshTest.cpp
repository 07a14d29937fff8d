// Mesh particles (type 10): the uniform scale and its speed, dimensions and heights over the steps, and the
// colour seed curves 2 and 19 share.
#include "EffectMesh.h"
#include "EffectUnitFixture.h"

using namespace effect_test;
using namespace effect_file;

namespace {

using Particle = uEffectEdit::Particle;

/// A ring block emitting one particle in its first step: scale `scale`, radius A 2 growing by `speed`,
/// heights 1; `sizeD` bytes of key table.
std::string meshBlock(f32 scale, f32 speed, u32 sizeD = 0) {
    BlockDesc d;
    d.mType = 10;
    d.mSizeD = sizeD;
    std::string b = elementBlock(d);
    effectEmitOne(b);
    // The colour test compares the draws of two units, so their blocks carry the same seed.
    putValue<s32>(b, ElementParam::kRandomSeed, 0);
    putValue<u16>(b, EffectMesh::kDivisions, 4);
    putValue<u16>(b, EffectMesh::kLastDivision, 3);
    putValue<f32>(b, 0xc0, scale);
    putValue<f32>(b, 0x190, 2.0f);
    putValue<f32>(b, 0x1a0, speed);
    putValue<f32>(b, 0x1b0, 1.0f);
    putValue<f32>(b, 0x1b8, 1.0f);
    return b;
}

// Plays mesh blocks whose setup must succeed. The first step is made inside play, so step counts
// in the tests include it.
class MeshTest : public EffectUnitTest {
protected:
    uEffectEdit* play(const std::string& name, const std::string& block) {
        rEffectSetData* data = setData(name, block);
        EXPECT_NE(data, nullptr);
        uEffectEdit* unit = addUnit();
        EXPECT_TRUE(unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        unit->move();
        return unit;
    }
};

TEST_F(MeshTest, scalesDieAtZeroOnlyWhileTheyMoveAndOnlyRadiiGrow) {
    uEffectEdit* dead = play("negative", meshBlock(-2.0f, 0.0f));
    EXPECT_EQ(dead->getElement(0)->mCreateCount, 1u);
    EXPECT_EQ(dead->getElement(0)->mpActiveTop, nullptr) << "a negative scale with speed 0 dies at once";

    // Scale 0 with radius speed 0.25: the speed belongs to the radius, and the scale itself does
    // not move.
    uEffectEdit* kept = play("zero", meshBlock(0.0f, 0.25f));
    kept->move();
    kept->move();
    ASSERT_NE(kept->getElement(0)->mpActiveTop, nullptr) << "speed 0 keeps even a scale of 0";
    const Particle& p = *kept->getElement(0)->mpActiveTop;
    EXPECT_EQ(p.mPtclFlag & EffectMesh::FlagScaleMoves, 0u);
    EXPECT_EQ(EffectMesh::part(p).mScale[p.mCur], 0.0f);
    const EffectMesh::Dimensions& d = EffectMesh::part(p).mDimensions[p.mCur];
    // One step in play and two here: 2 + 3 x 0.25 = 2.75.
    EXPECT_EQ(d.mRadiusA, 2.75f) << "three steps of 0.25";
    EXPECT_EQ(d.mHeightA, 1.0f) << "heights never change";
    EXPECT_EQ(d.mHeightB, 1.0f);
    MeshShape shape;
    effectMeshShape(shape, p);
    EXPECT_EQ(shape.mRadiusA, 2.5f) << "the shape shows the previous step";
    effectMeshShapeLerp(shape, p, 0.5f);
    // Half way between the previous 2.5 and the current 2.75.
    EXPECT_EQ(shape.mRadiusA, 2.625f);
}

TEST_F(MeshTest, colourBSharesColourAsSeedOnlyWhileCurveTwoIsAnimated) {
    // Curves 2 and 19 of one key each; the table's 20 entries come first.
    constexpr u32 kTable = 20 * 4, kCurve = 8 + 12;
    // Builds the same block twice, differing only in the hold byte of curve 2. The key table takes
    // 80 bytes of entries and two curves of 20 bytes each, 120 in all.
    auto block = [&](u8 hold) {
        std::string b = meshBlock(1.0f, 0.0f, kTable + 2 * kCurve);
        b[ElementParam::kLayoutRow] = 1;
        b[EffectMesh::kGradientMode] = 1;
        // Must describe the same type and table size as meshBlock does, or the offset of the key
        // table would not match the block.
        BlockDesc d;
        d.mType = 10;
        d.mSizeD = kTable + 2 * kCurve;
        const u32 at = blockLayout(d).mD;
        // Entries count from the table's start: curve 2 lies at 80 and curve 19 at 100.
        putValue<u32>(b, at + 2 * 4, kTable);
        putValue<u32>(b, at + 19 * 4, kTable + kCurve);
        for (u32 curve : {kTable, kTable + kCurve})
            putValue<u16>(b, at + curve, 1);
        // Byte 6 of the curve's header marks it as held.
        b[at + kTable + 6] = char(hold);
        return b;
    };
    uEffectEdit* animated = play("animated", block(0));
    uEffectEdit* held = play("held", block(1));
    const Particle* a = animated->getElement(0)->mpActiveTop;
    const Particle* h = held->getElement(0)->mpActiveTop;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(a->mPtclFlag & (EffectMesh::FlagColorCurve | EffectMesh::FlagColorBCurve),
              EffectMesh::FlagColorCurve | EffectMesh::FlagColorBCurve);
    EXPECT_EQ(h->mPtclFlag & (EffectMesh::FlagColorCurve | EffectMesh::FlagColorBCurve),
              u32(EffectMesh::FlagColorBCurve));
    // While curve 2 is animated, curve 19 reuses the seed drawn for it. Held, curve 2 leaves no
    // seed to share and curve 19 takes a later number of the sequence.
    EXPECT_NE(EffectMesh::part(*a).mSeeds.mColor, EffectMesh::part(*h).mSeeds.mColor)
        << "a held curve 2 lets curve 19 draw its own";
    // The held unit drew one float more: every later draw is one further on.
    EXPECT_EQ(held->getElement(0)->mRandomIndex, animated->getElement(0)->mRandomIndex + 1);
}

TEST_F(MeshTest, texturedMeshesDieAtTheEndMarkOfTheirAnimationOnlyWhileItPlays) {
    AnimationDesc cells;
    cells.mPatterns = {{}};
    // Animation 0 starts at frame 0 and animation 1 at frame 1, so the second one begins directly
    // on the end mark.
    cells.mSeqTable = {0, 1};
    cells.mFrames = {31u << 16, (0x40u | 0x80u) << 16};  // a long hold; an end mark
    write("meshcells", "efa", buildAnimation(cells));
    for (const u8 mode : {u8(0x80), u8(0)}) {
        std::string b = meshBlock(1.0f, 0.0f);
        b[EffectMesh::kKind] = 1;
        // Ten bytes are the nine letters and their terminator.
        std::memcpy(b.data() + 0x120, "meshcells", 10);
        b[0x11c] = 1;  // the animation that starts on its end mark
        b[0x168] = char(mode);
        // The mode is part of the name, so each pass of the loop has a set of its own.
        uEffectEdit* unit = play("ending" + std::to_string(mode), b);
        // The particle was born in both modes, so an empty list below means that the end mark
        // killed it.
        EXPECT_EQ(unit->getElement(0)->mCreateCount, 1u);
        EXPECT_EQ(unit->getElement(0)->mpActiveTop == nullptr, mode != 0)
            << "pattern mode " << u32(mode) << ": a stopped animation keeps its frame";
    }
}

}  // namespace
