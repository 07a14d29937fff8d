/*
 * Plays ribbons, rope ribbons, textured line trails and lens flares from generated set data and
 * checks the extra data stored behind their particles. Each test patches an element block; play
 * sets a unit up from it and makes the first step, which emits the particle, and the caller owns
 * the unit. Colours, widths and trail points are kept in two slots, the current step's chosen by
 * the low bit of mCur and the previous step's in the other.
 */
#include "EffectRibbon.h"
#include "EffectLensFlare.h"
#include "EffectRope.h"
#include "EffectTrail.h"
#include "EffectUnitFixture.h"

using namespace effect_test;
using namespace effect_file;

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

/// A ribbon (or line trail) block of `type` with a trail of four points, emitting one particle in its first
/// step.
std::string ribbonBlock(u8 type) {
    BlockDesc d;
    d.mType = type;
    d.mNames = {{192, "cells"}};
    std::string block = elementBlock(d);
    block[ElementParam::kTrailPointNum] = 4;
    effectEmitOne(block);
    // Both values of a pair are equal, so the result does not depend on which one is used; head
    // and tail differ so that a test can tell where a colour came from.
    putValue<u32>(block, ElementParam::kColorPair, 0xFFFF0000);
    putValue<u32>(block, ElementParam::kColorPair + 4, 0xFFFF0000);
    putValue<u32>(block, 0x128, 0xFF00FF00);  // tail colour pair
    putValue<u32>(block, 0x12C, 0xFF00FF00);
    if (type != 3)
        putValue<f32>(block, 0x130, 2.0f);  // head width
    return block;
}

class EffectRibbonTest : public EffectUnitTest {
protected:
    void SetUp() override {
        EffectUnitTest::SetUp();
        AnimationDesc cells;
        cells.mPatterns = {{}};
        // Animation 1 starts at frame 1, whose upper half is 0xC0; the line trail test selects it
        // to begin on an end mark.
        cells.mSeqTable = {0, 1};
        cells.mFrames = {31u << 16, (0x40u | 0x80u) << 16};
        write("cells", "efa", buildAnimation(cells));
    }
    std::unique_ptr<uEffectEdit> play(const std::string& name, const std::string& block) {
        auto unit = std::make_unique<uEffectEdit>();
        EXPECT_TRUE(unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, setData(name, block))) << name;
        unit->move();
        return unit;
    }
};

TEST_F(EffectRibbonTest, ribbonsKeepTheirColoursAndDieWhenBothWidthsRunOut) {
    using EffectRibbon::part;
    std::string shrinking = ribbonBlock(1);
    putValue<f32>(shrinking, 0x140, -1.0f);  // head speed; the tail follows with width mode 0
    auto unit = play("shrinking", shrinking);
    Particle* p = unit->getElement(0)->mpActiveTop;
    ASSERT_NE(p, nullptr);
    const u32 c = p->mCur & 1;
    // Head width 2 with speed -1 is 1 after the creating step, while the other slot still holds
    // the starting 2. The next step brings both widths to 0.
    EXPECT_FLOAT_EQ(part(*p).mState[c].mHeadWidth, 1.0f);
    EXPECT_FLOAT_EQ(part(*p).mState[c].mTailWidth, 1.0f);
    EXPECT_FLOAT_EQ(part(*p).mState[c ^ 1].mHeadWidth, 2.0f) << "the previous step";
    EXPECT_EQ(part(*p).mColor[c][0], 0xFFFF0000u);
    EXPECT_EQ(part(*p).mColor[c][1], 0xFFFF0000u) << "tail colour mode 0: the head colour";
    const EffectTrailArea area = effectTrailArea(*unit->getElement(0), *p, 4, 0);
    for (u32 i = 0; i < 4; ++i)
        expectNear(area.mpSlot[c][i], {}, "a new trail is one point");
    unit->move();
    EXPECT_EQ(unit->getElement(0)->mpActiveTop, nullptr) << "both widths 0: dies";

    std::string tailed = ribbonBlock(13);
    tailed[0x120] = 1;  // tail colour mode
    // This assignment destroys the first unit, so p must be fetched again before it is used.
    unit = play("tailed", tailed);
    p = unit->getElement(0)->mpActiveTop;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(part(*p).mColor[p->mCur & 1][1], 0xFF00FF00u);
    EXPECT_FLOAT_EQ(part(*p).mState[p->mCur & 1].mHeadWidth, 2.0f) << "still widths";
    const auto* attitude =
        reinterpret_cast<const ZeVector4*>(reinterpret_cast<const u8*>(p) + unit->getElement(0)->mExt2Offset);
    EXPECT_EQ(attitude[0].x, 1.0f) << "the attitude record's base axis +X";
}

TEST_F(EffectRibbonTest, ropeRibbonsHangTheirRopeIntoTheTrail) {
    std::string rope = ribbonBlock(6);
    putValue<f32>(rope, EffectRopeParam::kInElementBlock + EffectRopeParam::kLength, 3.0f);
    rope[EffectRopeParam::kInElementBlock + EffectRopeParam::kAttitudeA + 12] = 3;  // -Y
    rope[EffectRopeParam::kInElementBlock + EffectRopeParam::kAttitudeA + 13] = 6;
    auto unit = play("rope", rope);
    Particle* p = unit->getElement(0)->mpActiveTop;
    ASSERT_NE(p, nullptr);
    const EffectTrailArea area = effectTrailArea(*unit->getElement(0), *p, 4, 3);
    // Four points make three segments, so a rope of length 3 puts them 1 apart, at y = 0, -1, -2
    // and -3. Both slots are laid out at creation.
    for (u32 s = 0; s < 2; ++s)
        for (u32 i = 0; i < 4; ++i)
            expectNear(area.mpSlot[s][i], {0, -f32(i), 0}, "the rope in the trail");
    EXPECT_FLOAT_EQ(effectParticleRope(*unit->getElement(0), *p).mTotal, 3.0f);
}

TEST_F(EffectRibbonTest, texturedLineTrailsDieAtTheEndMarkOfTheirAnimation) {
    for (const u8 mode : {u8(0x80), u8(0)}) {
        std::string line = ribbonBlock(3);
        line[0x110] = 1;  // the animation that starts on its end mark
        line[0x114] = char(mode);
        auto unit = play("line" + std::to_string(mode), line);
        // Mode 0x80 ends the particle in its first step; mode 0 plays the same animation and keeps
        // it.
        EXPECT_EQ(unit->getElement(0)->mpActiveTop == nullptr, mode != 0) << "pattern mode " << u32(mode);
    }
}

TEST_F(EffectRibbonTest, lensFlaresTakeTheirColoursFromTheRecordsThatFit) {
    BlockDesc d;
    d.mType = 7;
    d.mSizeE = 64;
    d.mNames = {{192, "cells"}};
    std::string flare = elementBlock(d);
    effectEmitOne(flare);
    flare[0x100] = 5;  // only two records fit in section E
    // Section E is last in the block and holds 64 / 32 = 2 records, so the count of 5 is cut to 2.
    // The first record's colour ends up at index 0 and that of the second, 32 bytes on, at index
    // 1.
    const u32 e = u32(flare.size()) - 64;
    putValue<u32>(flare, e, 0x80112233);
    putValue<u32>(flare, e + 32, 0xFF445566);
    auto unit = play("flare", flare);
    Element& element = *unit->getElement(0);
    EXPECT_EQ(EffectLensFlare::flareCount(element.mpParam), 2u);
    EXPECT_GE(u32(element.mParticleSize), element.mExtOffset + 2u * 2u * 4u) << "two colours per slot";
    Particle* p = element.mpActiveTop;
    ASSERT_NE(p, nullptr);
    for (u32 s = 0; s < 2; ++s) {
        EXPECT_EQ(EffectLensFlare::colors(element, *p, s)[0], 0x80112233u) << s;
        EXPECT_EQ(EffectLensFlare::colors(element, *p, s)[1], 0xFF445566u) << s;
        EXPECT_FLOAT_EQ(EffectLensFlare::part(*p).mFade[s], 1.0f);
        EXPECT_EQ(EffectLensFlare::part(*p).mAttitude[s].x, 1.0f) << "the attitude record's base axis +X";
    }
}

TEST_F(EffectRibbonTest, ropeRibbonsWithAnAnimatedLengthChangeItEveryStep) {
    // Curve 16 (the rope length) by the particle's age, read every step: 3 at age 0 to 13 at age 10.
    std::string table(17 * 4, '\0');
    // The table starts with 17 offsets of 4 bytes, so the curve lies at 68, and entry 16, at byte
    // 64, points to it. Its 8-byte header begins with 2, matching the two keys that follow, each a
    // frame and two values in 12 bytes: 68 + 8 + 24 = 100 bytes in all.
    const u32 at = u32(table.size());
    std::memcpy(table.data() + 16 * 4, &at, 4);
    std::string curve(8, '\0');
    curve[0] = 2;
    table += curve;
    for (const u32 frame : {0u, 10u}) {
        const f32 key[2] = {3.0f + f32(frame), 0.0f};
        table.append(reinterpret_cast<const char*>(&frame), 4);
        table.append(reinterpret_cast<const char*>(key), 8);
    }
    BlockDesc d;
    d.mType = 6;
    d.mNames = {{192, "cells"}};
    // The size has to be given before the block is built, so that section D has room for the table
    // copied in below.
    d.mSizeD = u32(table.size());
    std::string rope = elementBlock(d);
    rope[ElementParam::kTrailPointNum] = 4;
    rope[ElementParam::kLayoutRow] = 1;
    effectEmitOne(rope);
    putValue<u32>(rope, ElementParam::kKeyTableSize, d.mSizeD);
    std::memcpy(rope.data() + blockLayout(d).mD, table.data(), table.size());
    auto unit = play("animated", rope);
    Particle* p = unit->getElement(0)->mpActiveTop;
    ASSERT_NE(p, nullptr);
    const EffectRope& state = effectParticleRope(*unit->getElement(0), *p);
    EXPECT_TRUE(state.mFlags & EffectRope::FlagAnimatedLength);
    f32 last = state.mSegment;
    for (u32 k = 0; k < 3; ++k) {
        unit->move();
        ASSERT_EQ(unit->getElement(0)->mpActiveTop, p);
        // The length is 3 + age, shared by the three segments between four points: at age 3 a
        // segment is 6 / 3 = 2.
        EXPECT_FLOAT_EQ(state.mSegment, (3.0f + f32(p->mWork)) / 3.0f) << "age " << p->mWork;
        EXPECT_GT(state.mSegment, last);
        last = state.mSegment;
    }
}

}  // namespace
