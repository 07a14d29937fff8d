// GPU sprites (type 9): the list the element build asks for, the sizes and their curves, and the points the
// draw writes.
#include "EffectGpuSprite.h"
#include "EffectUnitFixture.h"

#include <array>

using namespace effect_test;

namespace {

using Particle = uEffectEdit::Particle;

/// Hands out one list, or none, and counts the releases.
class FakeGpuRenderer : public cEffectRenderer {
public:
    // Registers the fake as the renderer instance, and the destructor clears it again. The fixture
    // holds it as a member, so it is in place before SetUp and the first build run.
    FakeGpuRenderer() { spInstance = this; }
    ~FakeGpuRenderer() override { spInstance = nullptr; }
    View getView(cTrans*) const override { return {}; }
    u32 getModeWord() const override { return 0; }
    void drawElement(uEffectEdit&, cTrans*, uEffectEdit::Element&, u8*, bool) override {}
    void* createGpuList(u32 capacity) override {
        // The capacity is noted before the refusal is decided, so a value left at 0 proves that no
        // list was asked for at all.
        mCapacity = capacity;
        // The handle is the address of a member, which lets a test compare it by identity with
        // what the element stored.
        return mRefuse ? nullptr : &mList;
    }
    // A foreign pointer counts 100, so a count of 1 means one release and of the right list.
    void releaseGpuList(void* list) override { mReleased += list == &mList ? 1 : 100; }

    bool mRefuse = false;
    u32 mCapacity = 0;
    u32 mReleased = 0;
    u32 mList = 0;
};

/// A type 9 block over pattern table "cells" emitting one particle in its first step, with the size base
/// and rate given.
std::string gpuBlock(f32 size, f32 rate, u32 sizeD = 0) {
    BlockDesc d;
    d.mType = 9;
    d.mNames = {{192, "cells"}};
    d.mSizeD = sizeD;
    std::string b = elementBlock(d);
    // The capacity that the build passes on to createGpuList; the build test expects this 6 back.
    setAt<u16>(b, ElementParam::kParticleMax, 6);
    setAt<u16>(b, ElementParam::kBurstRange, 1);
    setAt<u16>(b, ElementParam::kPeriodRange, 1);
    setAt<u16>(b, ElementParam::kRepeatRange, 1);
    // Both ends of the colour pair are equal, so the particle's colour does not depend on how the
    // pair is blended.
    setAt<u32>(b, ElementParam::kColorPair, 0x80FF2010);
    setAt<u32>(b, ElementParam::kColorPair + 4, 0x80FF2010);
    setAt<f32>(b, ElementParam::kWaveValue, 1.5f);
    setAt<f32>(b, EffectGpuSprite::kSize, size);
    setAt<f32>(b, EffectGpuSprite::kSizeRate, rate);
    return b;
}

// Each test starts with the renderer registered and the table "cells" written, because the blocks
// of gpuBlock name that table and the build reads its pattern list.
class GpuSpriteTest : public EffectUnitTest {
protected:
    void SetUp() override {
        EffectUnitTest::SetUp();
        writeCells(3);
    }
    /// Patterns 0-3, animation 0 holding pattern 1; one pattern list whose first pattern is `first`.
    void writeCells(u16 first) {
        AnimationDesc cells;
        cells.mPatterns = {{}, {}, {}, {}};
        cells.mSeqTable = {0};
        // The low half names the pattern, here 1, and the high half holds the frame's timing.
        cells.mFrames = {1u | 31u << 16};
        std::array<u8, 16> list{};
        // Cells per row, cell count, cell size and first pattern, stored from byte 8 of the
        // 16-byte list record.
        const u16 words[4] = {2, 4, 8, first};
        std::memcpy(list.data() + 8, words, 8);
        cells.mPatLists = {list};
        write("cells", "efa", buildAnimation(cells));
    }
    // Builds a unit from the block and makes its first step, so a particle born there has been
    // updated once on return. The setup's result is not checked here, since some tests play blocks
    // whose build is meant to fail.
    uEffectEdit* play(const std::string& name, const std::string& block) {
        rEffectSetData* data = setData(name, block);
        EXPECT_NE(data, nullptr);
        uEffectEdit* unit = addUnit();
        unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data);
        unit->move();
        return unit;
    }
    // The head of element 0's active list, null once its last particle has died.
    static Particle* live(const uEffectEdit& unit) { return unit.getElement(0)->mpActiveTop; }

    FakeGpuRenderer mRenderer;
};

TEST_F(GpuSpriteTest, theBuildTakesAListOfTheElementsCapacityAndGivesItBack) {
    uEffectEdit* unit = play("plain", gpuBlock(2.0f, 0.0f));
    ASSERT_TRUE(unit->isBuilt());
    EXPECT_EQ(unit->getElement(0)->mpGpuEmitter, &mRenderer.mList);
    EXPECT_EQ(mRenderer.mCapacity, 6u);
    unit->freeElements();
    EXPECT_EQ(mRenderer.mReleased, 1u) << "the list is marked for release once";

    mRenderer.mRefuse = true;
    unit = play("refused", gpuBlock(2.0f, 0.0f));
    EXPECT_NE(unit->getEditFlag() & uEffectEdit::EditGpuFailed, 0u) << "no list: the element ends the unit";
    EXPECT_FALSE(unit->isBuilt());

    // Lists are granted again, so that the next failure can only come from the pattern table.
    mRenderer.mRefuse = false;
    AnimationDesc bare;
    bare.mPatterns = {{}};
    bare.mSeqTable = {0};
    bare.mFrames = {31u << 16};
    write("bare", "efa", buildAnimation(bare));
    std::string block = gpuBlock(2.0f, 0.0f);
    // Six bytes, the literal's own terminator included, cover the whole of "cells" and its
    // terminator.
    std::memcpy(block.data() + 192, "bare\0", 6);
    // Clears the 6 left by the earlier builds, which would otherwise hide whether a list was
    // requested.
    mRenderer.mCapacity = 0;
    unit = play("bare", block);
    EXPECT_FALSE(unit->isBuilt()) << "an animation without pattern lists is refused";
    EXPECT_EQ(unit->getEditFlag() & uEffectEdit::EditGpuFailed, 0u);
    EXPECT_EQ(mRenderer.mCapacity, 0u) << "no list was asked for";
}

TEST_F(GpuSpriteTest, sizesGrowByTheirRateAndDieAtZero) {
    uEffectEdit* unit = play("negative", gpuBlock(-3.0f, 0.0f));
    // The count shows that the particle was born, so the empty list below means death and not a
    // missing birth.
    EXPECT_EQ(unit->getElement(0)->mCreateCount, 1u);
    EXPECT_EQ(live(*unit), nullptr) << "a start size of -3 becomes 0 that moves by 0: dead at its update";
    uEffectEdit::Element& element = *unit->getElement(0);
    // The played particle is already gone, so a fresh one is initialised by hand to look at its
    // starting state.
    Particle* particle = unit->takeParticle(element);
    ASSERT_NE(particle, nullptr);
    // With the flags cleared, FlagSizeMoves can only have been set by initGpuSprite.
    particle->mPtclFlag = 0;
    unit->initGpuSprite(element, *particle, 1.0f);
    EXPECT_EQ(EffectGpuSprite::part(*particle).mSize[0], 0.0f);
    EXPECT_EQ(EffectGpuSprite::part(*particle).mSize[1], 0.0f);
    // The flag is set although the rate is 0, because only a moving size is tested against zero at
    // the update.
    EXPECT_EQ(particle->mPtclFlag & EffectGpuSprite::FlagSizeMoves, EffectGpuSprite::FlagSizeMoves);

    unit = play("shrinking", gpuBlock(3.0f, -1.0f));
    ASSERT_NE(live(*unit), nullptr);
    // The step made in play has already applied the rate: 3 - 1 = 2.
    EXPECT_EQ(EffectGpuSprite::part(*live(*unit)).mSize[live(*unit)->mCur], 2.0f);
    unit->move();
    EXPECT_EQ(EffectGpuSprite::part(*live(*unit)).mSize[live(*unit)->mCur], 1.0f);
    unit->move();
    EXPECT_EQ(live(*unit), nullptr) << "1 - 1 is not above 0";

    unit = play("still", gpuBlock(3.0f, 0.0f));
    unit->move();
    ASSERT_NE(live(*unit), nullptr);
    EXPECT_EQ(live(*unit)->mPtclFlag & EffectGpuSprite::FlagSizeMoves, 0u);
    EXPECT_EQ(EffectGpuSprite::part(*live(*unit)).mSize[0], 3.0f);
    EXPECT_EQ(EffectGpuSprite::part(*live(*unit)).mSize[1], 3.0f);
}

TEST_F(GpuSpriteTest, aSizeCurveWithANegativeRateIsTheCurvePlusTheRateEachStep) {
    // Curve 6: one key of value 5; the table's entries for curves 0-6 come first.
    std::string block = gpuBlock(1.0f, -1.0f, 7 * 4 + 8 + 12);
    // The layout is computed from a descriptor with the same type, name and table size as the one
    // in gpuBlock. If the two differed, mD would point outside the key table and the curve would
    // be written over other data.
    const u32 d = blockLayout([] {
                      BlockDesc desc;
                      desc.mType = 9;
                      desc.mNames = {{192, "cells"}};
                      desc.mSizeD = 7 * 4 + 8 + 12;
                      return desc;
                  }())
                      .mD;
    // Entry 6 holds the curve's offset from the start of the table, 28, just behind the seven
    // entries of 4 bytes.
    setAt<u32>(block, d + 6 * 4, 7 * 4);
    setAt<u16>(block, d + 28, 1);
    // The key follows the curve's 8-byte header and its value follows the 4-byte frame, so the 5
    // lands at table byte 40.
    setAt<f32>(block, d + 28 + 8 + 4, 5.0f);
    uEffectEdit* unit = play("curved", block);
    for (u32 step = 0; step < 3; ++step) {
        ASSERT_NE(live(*unit), nullptr) << step;
        // 5 - 1 = 4 in each step. A rate that accumulated would give 4, 3, 2, and the block's own
        // base size 1 plays no part.
        EXPECT_EQ(EffectGpuSprite::part(*live(*unit)).mSize[live(*unit)->mCur], 4.0f) << step;
        unit->move();
    }
}

TEST_F(GpuSpriteTest, pointsHoldThePreviousStateAndTheCellFromTheListsFirstPattern) {
    writeCells(3);
    uEffectEdit* unit = play("points", gpuBlock(2.5f, 0.5f));
    const uEffectEdit::Element& element = *unit->getElement(0);
    ASSERT_NE(live(*unit), nullptr);
    EffectGpuSprite::PatternList list;
    ASSERT_TRUE(effectGpuPatternList(element, list));
    EXPECT_EQ(list.mPerRow, 2u);
    EXPECT_EQ(list.mCellNum, 4u);
    EXPECT_EQ(list.mCellSize, 8u);
    EXPECT_EQ(list.mFirstPattern, 3u);

    std::array<u8, 2 * EffectGpuSprite::kSlotSize> out{};
    // There is room for two points but one particle lives, so the result is 1.
    ASSERT_EQ(effectWriteGpuPoints(*unit, element, list.mFirstPattern, out.data(), 2, false), 1u);
    const Particle& p = *live(*unit);
    // The slot that mCur does not select holds the state before the last step.
    const ZeVector3 pos = p.mPos[p.mCur ^ 1];
    f32 xyz[3];
    std::memcpy(xyz, out.data(), 12);
    EXPECT_EQ(xyz[0], pos.x);
    EXPECT_EQ(xyz[1], pos.y);
    EXPECT_EQ(xyz[2], pos.z);
    const u8 colour[4] = {0xFF, 0x20, 0x10, 0x80};  // red, green, blue, alpha
    const u8 argb[4] = {0x10, 0x20, 0xFF, 0x80};    // the ARGB word as it is
    EXPECT_EQ(std::memcmp(out.data() + 12, ZE_DX10 ? colour : argb, 4), 0);
    u16 words[3];
    std::memcpy(words, out.data() + 16, 6);
    // One step has brought the current size to 3.0, which would read 768; 640 shows that the
    // previous slot was written.
    EXPECT_EQ(words[0], 640u) << "the previous size 2.5 x 256";
    EXPECT_EQ(out[18], 0u);
    // The cell is a byte, so 1 - 3 = -2 is stored as 254.
    EXPECT_EQ(out[19], 254u) << "pattern 1 less the first pattern 3 wraps";
    EXPECT_EQ(words[2], 384u) << "the value 1.5 x 256";
    s16 corner[2];
    std::memcpy(corner, out.data() + 24, 4);
    EXPECT_EQ(corner[0], -32767);
    EXPECT_EQ(corner[1], -32767);
    EXPECT_EQ(out[28] | out[29] | out[30] | out[31], 0);

    std::array<u8, 2 * EffectGpuSprite::kSlotSize> lerped{};
    EXPECT_EQ(effectWriteGpuPoints(*unit, element, list.mFirstPattern, lerped.data(), 2, true), 1u);
    u16 size;
    std::memcpy(&size, lerped.data() + 16, 2);
    const f32 t = unit->getTimeInterpolationRate();
    // With t = 0.5, for example, the size is 2.75 and the stored word 704.
    EXPECT_EQ(size, u16((2.5f + 0.5f * t) * 256.0f)) << "the size between the previous and the current step";
    EXPECT_EQ(effectWriteGpuPoints(*unit, element, 0, lerped.data(), 0, false), 0u) << "no room, no points";
}

}  // namespace
