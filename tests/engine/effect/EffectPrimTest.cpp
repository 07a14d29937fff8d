/*
 * Tests stepping through animation frame tables and the small helpers for texture cells, colours,
 * ranges and positions. The first test loads a table built in memory, starts one cursor at several
 * places and compares what each step returns and where it lands. The cursor keeps its state
 * between runs, so the step counts within one start add up. The second test needs no table and
 * checks plain values.
 */
#include "EffectPrim.h"
#include "EffectFileBuilder.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace effect_file;

namespace {

// Pattern in the low 16 bits, flags in bits 16 to 23, jump distance in the top byte.
u32 frame(u16 pattern, u8 flags, u8 jump = 0) { return pattern | u32(flags) << 16 | u32(jump) << 24; }

struct Step {
    bool mResult;
    u32 mEntry;
};

/// The cursor's answers and entries over `steps` steps.
std::vector<Step> run(EffectPatternCursor& cursor, const rEffectAnimation& table, u32 steps) {
    std::vector<Step> out;
    for (u32 i = 0; i < steps; ++i) {
        const bool result = effectPatternStep(cursor, table);
        out.push_back({result, cursor.mEntry});
    }
    return out;
}

// Must stay in the namespace of Step, where argument-dependent lookup finds it when vectors are
// compared.
bool operator==(const Step& a, const Step& b) { return a.mResult == b.mResult && a.mEntry == b.mEntry; }

}  // namespace

TEST(EffectPattern, cursorsHoldJumpAndStopInsideTheTable) {
    ScopedLoadHeaps heaps;
    AnimationDesc d;
    d.mPatterns = {{}};
    // Animation 0: entries 0-2 forward, entry 2 jumps back by 2; animation 1 starts at entry 3: an end mark
    // on a forward jump; entry 4 holds 1 step more and jumps back 9 (outside the table).
    d.mSeqTable = {0, 3, 4};
    d.mFrames = {frame(0, 1), frame(0, 0), frame(0, 0x40, 2), frame(0, 0x40 | 0x80), frame(0, 0x41, 9)};
    rEffectAnimation table;
    ASSERT_TRUE(loadBytes(table, buildAnimation(d)));

    EffectPatternCursor cursor;
    effectPatternStart(cursor, table, 0, 0, 0x80);
    EXPECT_EQ(cursor.mHold, 2u);
    // Hold 1 at the start: two steps; entry 1 has hold 0 after a move: 256 steps.
    auto steps = run(cursor, table, 2);
    EXPECT_EQ(steps.back().mEntry, 1u);
    steps = run(cursor, table, 256);
    EXPECT_EQ(steps[254].mEntry, 1u);
    EXPECT_EQ(steps[255].mEntry, 2u);
    // Entry 2 also has hold 0, so 255 steps leave the cursor there and the 256th takes the jump: 2
    // - 2 = 0.
    run(cursor, table, 255);
    EXPECT_EQ(run(cursor, table, 1).back().mEntry, 0u) << "the forward jump goes back by its distance";

    effectPatternStart(cursor, table, 1, 0, 0x80);
    // False marks only the step that reaches the end; later steps return true again without
    // moving, just as a holding step does.
    EXPECT_EQ(run(cursor, table, 3), (std::vector<Step>{{false, 3}, {true, 3}, {true, 3}}));
    EXPECT_EQ(cursor.mMode, 0x40u);

    // Entry 2 carries a jump of 2, yet in reverse the cursor goes to its neighbour 1, not to 0.
    effectPatternStart(cursor, table, 0, 2, 0x81);  // reverse from entry 2
    EXPECT_EQ(run(cursor, table, 1).back().mEntry, 1u);

    effectPatternStart(cursor, table, 2, 0, 0x80);
    EXPECT_EQ(run(cursor, table, 3), (std::vector<Step>{{true, 4}, {false, 4}, {true, 4}})) << "jump outside";

    // Animation 3 is past the three sequences and start 9 past the five entries: the cursor is
    // stopped at once and reads entry 0.
    for (const auto& [anim, start] : {std::pair{3u, 0u}, {0u, 9u}}) {
        effectPatternStart(cursor, table, anim, start, 0x80);
        EXPECT_EQ(cursor.mMode & 0xC0u, 0x40u) << anim << " " << start;
        EXPECT_EQ(effectPatternEntry(cursor, table), table.getFrameEntry(0));
        EXPECT_TRUE(effectPatternStep(cursor, table));
    }
    EffectPatternCursor idle{};
    EXPECT_TRUE(effectPatternStep(idle, table)) << "not playing";
}

TEST(EffectPattern, cellsColoursAndRanges) {
    rEffectAnimation::Pattern cell{};
    cell.mX = 10;
    cell.mY = 20;
    cell.mW = 4;
    cell.mH = 8;
    EffectPrimVertex v[4] = {};
    struct Case {
        u32 mFlags;
        bool mTurned;
        f32 mU[4], mV[4];
    };
    for (const Case& c : {Case{0, false, {10, 14, 10, 14}, {20, 20, 28, 28}},
                          Case{4 | 8, false, {14, 10, 14, 10}, {28, 28, 20, 20}},
                          Case{2, true, {14, 14, 10, 10}, {20, 28, 20, 28}}}) {
        EXPECT_EQ(effectPatternUV(v, 1.0f, 1.0f, cell, c.mFlags), c.mTurned);
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].mU, c.mU[i]) << c.mFlags << " " << i;
            EXPECT_EQ(v[i].mV, c.mV[i]) << c.mFlags << " " << i;
        }
    }
    EXPECT_EQ(effectLerpColor(0x00000000, 0xFF804020, 0.5f), 0x7F402010u);
    // Doubling would take each colour channel to 510, beyond a byte; none of that may carry into
    // alpha.
    EXPECT_EQ(effectLerpColorKeepAlpha(0x80000000, 0x80FFFFFF, 2.0f) >> 24, 0x80u);
    // Differing alphas are still blended: half of 0xFF, truncated, is 0x7F.
    EXPECT_EQ(effectLerpColorKeepAlpha(0x00000000, 0xFF000000, 0.5f) >> 24, 0x7Fu);
    const u8 range[4] = {10, 0, 5, 3};
    EXPECT_EQ(effectRandomInRange(range, 7), 10u);
    // The spread is inclusive: 3 gives four values from 5 to 8, and 7 picks 8.
    EXPECT_EQ(effectRandomInRange2(range, 7), 5u + 7 % 4);
    EXPECT_NEAR(effectCos(0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(effectCos(3.1415927f), -1.0f, 1e-6f);

    uEffectEdit::Particle particle{};
    particle.mCur = 1;
    particle.mPos[0] = {0.0f, 0.0f, 0.0f};
    particle.mPos[1] = {4.0f, 8.0f, 0.0f};
    // Slot 1 is current, so a quarter of the way runs from slot 0 towards it; the opposite order
    // would give 3 and 6.
    const ZeVector3 half = effectParticleLerpPos(particle, 0.25f);
    EXPECT_FLOAT_EQ(half.x, 1.0f);
    EXPECT_FLOAT_EQ(half.y, 2.0f);
}
