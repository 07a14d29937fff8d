/*
 * Checks when and how many particles a VFR generator emits, and with that the record pool it draws
 * from and the arc-length tables of path motion. Apart from the pool test, which works on a bare
 * Generator over a stack buffer, the tests describe generators with VfrEntry, turn them into a
 * named effect list and read the generators of the unit that plays it. The timing tests call
 * vfrEmitCount once per step, and that call also moves the generator's clock, so an expected
 * vector is a run of consecutive steps. Flags that depend on the timing are read after the run.
 */
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

/// The emission counts of `steps` steps of the unit's first generator.
std::vector<u32> counts(uEffectVFR& unit, u32 steps) {
    // The unit keeps its state between calls, so a second call would carry on after the last step
    // and not start again.
    std::vector<u32> out;
    for (u32 i = 0; i < steps; ++i)
        out.push_back(vfrEmitCount(*unit.getGenerator(0), unit));
    return out;
}

}  // namespace

TEST(EffectVFRPool, takesAndFreesRecordsThroughItsTwoLists) {
    alignas(16) u8 memory[3 * 96] = {};
    U::Generator g;
    // Only the first 96 of the 288 bytes are in use here. With one record the head and the tail of
    // the active list are the same, so freeing it has to clear both.
    vfrInitPool(g, memory, 96, 1);
    EXPECT_EQ(g.mParticleMax, 1u);
    EXPECT_EQ(g.mGenFlags, U::GenRunning | U::GenDrawable);
    EXPECT_EQ(g.mType, U::kUnitGeneratorType);
    EXPECT_EQ(g.mTripleA, ZeVector3(1, 1, 1));
    U::Particle* only = vfrTakeParticle(g);
    ASSERT_EQ(reinterpret_cast<u8*>(only), memory);
    EXPECT_EQ(only->mAlive, 1u);
    EXPECT_EQ(vfrTakeParticle(g), nullptr) << "a pool of one";
    // The free returns the active record that followed the freed one, null at the end of the list,
    // so a walk over the list can go on after a removal.
    EXPECT_EQ(vfrFreeParticle(g, only), nullptr);
    EXPECT_EQ(g.mpActiveHead, nullptr);
    EXPECT_EQ(g.mpActiveTail, nullptr);
    EXPECT_EQ(vfrTakeParticle(g), only) << "given back";

    // Byte 0x50 lies inside the first 96-byte record, so it must be 0 again once that record has
    // been taken.
    memory[0x50] = 0xAB;
    vfrInitPool(g, memory, 96, 3);
    // The two counters differ so that a birth number shows its source: a is taken before
    // DrawNumberByStep is set and gets 4, b after it and gets 9.
    g.mEmitCount = 4;
    g.mStepCount = 9;
    U::Particle* a = vfrTakeParticle(g);
    g.mDrawFlags |= U::DrawNumberByStep;
    U::Particle* b = vfrTakeParticle(g);
    U::Particle* c = vfrTakeParticle(g);
    EXPECT_EQ(a->mIndex, 0u);
    EXPECT_EQ(c->mIndex, 2u);
    EXPECT_EQ(memory[0x50], 0u) << "cleared to the record size";
    EXPECT_EQ(a->mBirthNo, 4u);
    EXPECT_EQ(b->mBirthNo, 9u) << "numbered by step";
    EXPECT_EQ(vfrFreeParticle(g, b), c);
    EXPECT_EQ(a->mpNext, c);
    EXPECT_EQ(c->mpPrev, a);
    EXPECT_EQ(g.mpFreeHead, b);
    // Records are freed to the tail and taken from the head: b was freed before c, so b comes out
    // first, still with the index of its slot.
    EXPECT_EQ(vfrFreeParticle(g, c), nullptr);
    EXPECT_EQ(g.mpActiveTail, a);
    EXPECT_EQ(g.mpFreeTail, c);
    EXPECT_EQ(vfrTakeParticle(g), b) << "the free list in order";
    EXPECT_EQ(b->mIndex, 1u) << "the index survives the clear";
}

TEST_F(EffectVFRTest, oneShotGeneratorsEmitOnceAfterTheirDelay) {
    VfrEntry e = endlessEntry();
    e.mSpawnMode = 1;
    e.delay(3, 0);
    uEffectVFR* unit = playing(list("once", {e}));
    EXPECT_EQ(counts(*unit, 6), (std::vector<u32>{0, 0, 0, 1, 0, 0}));
    const U::Generator& g = *unit->getGenerator(0);
    EXPECT_TRUE(g.mGenFlags & U::GenFinishing);
    EXPECT_EQ(g.getEmitState(), u32(U::EmitFinished));
    // Three of the six steps pass in the delay, which leaves 3 on the clock.
    EXPECT_EQ(g.mFrame, 3u) << "the clock runs from the emission on";
}

// The rate is 1, the interval 2 and the pause 3, so a period takes five steps: 1, 1, 0, 0, 0. A
// limited generator is finishing by the end of its run, while the endless one is still not
// finishing after twelve steps.
TEST_F(EffectVFRTest, cyclingGeneratorsEmitThroughIntervalsAndPauses) {
    const struct {
        const char* mName;
        u16 mCycles;
        std::vector<u32> mCounts;
        bool mIsFinishing;
    } cases[] = {
        {"one cycle", 1, {1, 1, 0, 0, 0, 0, 0}, true},
        {"endless", 0, {1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1}, false},
        {"two cycles", 2, {1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0}, true},
    };
    u32 n = 0;
    for (const auto& c : cases) {
        VfrEntry e;
        e.rate(1, 0).cycles(c.mCycles, 0).interval(2, 0).pause(3, 0);
        uEffectVFR* unit = playing(list("cycles" + std::to_string(n++), {e}));
        EXPECT_EQ(counts(*unit, u32(c.mCounts.size())), c.mCounts) << c.mName;
        EXPECT_EQ((unit->getGenerator(0)->mGenFlags & U::GenFinishing) != 0, c.mIsFinishing) << c.mName;
    }
    uEffectVFR* unit = nullptr;
    VfrEntry zero;
    // The period is four steps here: the one emitting step that is left of the interval, then the
    // pause of 3.
    zero.rate(1, 0).cycles(0, 0).interval(0, 0).pause(3, 0);
    unit = playing(list("zeroInterval", {zero}));
    EXPECT_EQ(counts(*unit, 8), (std::vector<u32>{1, 0, 0, 0, 1, 0, 0, 0})) << "an interval of 0 is one step";
    VfrEntry gapless;
    // With an interval of 1 and no pause each step starts a new period, and no step may be lost at
    // the change.
    gapless.rate(2, 0).cycles(0, 0).interval(1, 0).pause(0, 0);
    unit = playing(list("gapless", {gapless}));
    EXPECT_EQ(counts(*unit, 4), (std::vector<u32>{2, 2, 2, 2})) << "endless periods without a pause";
}

TEST_F(EffectVFRTest, reducedEffectsHalveTheRatesOfDecreasingUnits) {
    mpSystem->setEffectVolume(0);
    // Two neighbouring steps add up to the full rate: 3 gives 1 + 2, 1 gives 1 + 0 and 4 gives 2 +
    // 2. An odd rate therefore loses nothing to rounding.
    for (const auto& [rate, expected] : {std::pair<u16, std::vector<u32>>{3, {1, 2, 1, 2, 1, 2}},
                                         {1, {1, 0, 1, 0, 1, 0}},
                                         {4, {2, 2, 2, 2, 2, 2}}}) {
        VfrEntry e = endlessEntry();
        e.rate(rate, 0);
        // The unit is built by hand because the decrease mode is to be set before the effect list
        // arrives.
        uEffectVFR* unit = addUnit();
        unit->setDecreaseMode(true);
        unit->setEffectList(list("reduced" + std::to_string(rate), {e}));
        EXPECT_EQ(counts(*unit, 6), expected) << rate;
    }
    // The unit still has its decrease mode, so the halving needs both the mode and the system's
    // setting of 0.
    mpSystem->setEffectVolume(1);
    VfrEntry e = endlessEntry();
    e.rate(3, 0);
    uEffectVFR* unit = addUnit();
    unit->setDecreaseMode(true);
    unit->setEffectList(list("full", {e}));
    EXPECT_EQ(counts(*unit, 3), (std::vector<u32>{3, 3, 3})) << "only with the reduced-effects switch";
}

TEST_F(EffectVFRTest, rampedIntervalsClimbOrFallToTheirLimit) {
    // The values run between 10 and 10 + 20 = 30. A positive step starts at the low end and a
    // negative one at the high end, and both stay at the limit they reach.
    for (const auto& [step, expected] : {std::pair<f32, std::vector<u32>>{5.0f, {10, 15, 20, 25, 30, 30}},
                                         {-5.0f, {30, 25, 20, 15, 10, 10}}}) {
        VfrEntry e = endlessEntry();
        e.interval(10, 20, step).pause(10, 20, step);
        uEffectVFR* unit = playing(list(step > 0 ? "up" : "down", {e}));
        U::Generator& g = *unit->getGenerator(0);
        std::vector<u32> intervals, pauses;
        for (u32 i = 0; i < 6; ++i) {
            // Both calls write mEmitCounter, so it is read after each of them. As the calls
            // alternate and both sequences still come out whole, the two ramps keep separate
            // progress.
            vfrEmitInterval(*unit, g);
            intervals.push_back(g.mEmitCounter);
            vfrEmitPause(*unit, g);
            pauses.push_back(g.mEmitCounter);
        }
        EXPECT_EQ(intervals, expected) << step;
        EXPECT_EQ(pauses, expected) << step;
    }
}

TEST_F(EffectVFRTest, theRateTrackCountsWithTheGeneratorsRandomWord) {
    VfrEntry e = endlessEntry();
    // The keys at 0, 2 and 4 hold 1, 3 and 5. Step 1 lies halfway between the first two and gives
    // 2, and step 5 is past the last key and keeps 5.
    e.commonTrack(0x140, vfrTrack({intKey(0, 1, 0), intKey(2, 3, 0), intKey(4, 5, 0)}, 1));
    uEffectVFR* unit = playing(list("rateTrack", {e}));
    EXPECT_TRUE(unit->getGenerator(0)->mGenFlags & U::GenRandomWord);
    EXPECT_EQ(counts(*unit, 6), (std::vector<u32>{1, 2, 3, 4, 5, 5})) << "the clock before each count";
}

TEST_F(EffectVFRTest, pathTablesHoldTheArcLengthsOfTheirPaths) {
    auto strip = [&](const std::string& name, const std::vector<ZeVector3>& points) {
        StripPart part;
        for (const ZeVector3& p : points)
            part.mPoints.push_back(stripPoint(p, {0, 1, 0}));
        hold<rEffectStrip>(name, "efs", buildStrip({part}));
    };
    strip("square", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    strip("two", {{0, 0, 0}, {10, 0, 0}});
    strip("three", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // In mWord the low bits choose the curve and 0x800 closes the path. On collinear points a
    // curve is as long as its chords, 10 per segment, so the ends are known exactly. The rounded
    // square has no such simple length, so its mEnds is empty and bounds are tested instead.
    const struct {
        const char* mName;
        const char* mPath;
        u32 mWord, mSamples;
        std::vector<f32> mEnds;  // the running length at the end of each segment
    } cases[] = {
        {"closed polyline", "square", 0x801, 1, {10, 20, 30, 40}},
        {"open polyline", "square", 0x001, 1, {10, 20, 30}},
        {"closed Hermite", "square", 0x802, 8, {}},
        {"open cubic of two points", "two", 0x003, 8, {10}},
        {"open cubic of three points", "three", 0x003, 8, {10, 20}},
        {"open Hermite of three points", "three", 0x002, 4, {10, 20}},
    };
    u32 n = 0;
    for (const auto& c : cases) {
        VfrEntry e = endlessEntry();
        e.mMotionMode = 3;
        e.path(c.mPath).motion<u32>(0x78, c.mWord).motion<u32>(0x7c, c.mSamples);
        for (u32 i = 0; i < 3; ++i)
            e.motion<f32>(0x50 + 8 * i, 1.0f);
        e.motion<f32>(0x68, 1.0f);
        uEffectVFR* unit = playing(list("path" + std::to_string(n++), {e}));
        const U::Generator& g = *unit->getGenerator(0);
        ASSERT_NE(g.mpMotionRecord, nullptr) << c.mName;
        EXPECT_EQ(g.mMotionVec, ZeVector3(1, 1, 1));
        // The table is read after one frame, when the record's state has become 1.
        frame(*unit);
        EXPECT_EQ(g.getMotionRecordState(), 1u) << c.mName;
        const f32* table = reinterpret_cast<const f32*>(g.mpMotionRecord);
        // A segment owns mSamples entries and its last one holds the length so far: with 8
        // samples, entries 7 and 15 hold 10 and 20.
        for (size_t s = 0; s < c.mEnds.size(); ++s)
            EXPECT_NEAR(table[(s + 1) * c.mSamples - 1], c.mEnds[s], 1e-3f) << c.mName << " segment " << s;
        if (c.mEnds.empty()) {
            // A closed Hermite square: four rounded sides, each longer than the chord.
            for (u32 s = 0; s < 4; ++s)
                EXPECT_GT(table[(s + 1) * 8 - 1], 10.0f * (s + 1)) << c.mName;
            for (u32 i = 1; i < 32; ++i)
                EXPECT_GT(table[i], table[i - 1]) << c.mName << " entry " << i;
        }
    }
}

TEST_F(EffectVFRTest, endTypeOneAnswersTrueWithoutTouchingTheGenerators) {
    uEffectVFR* unit = playing(list("byType", {endlessEntry()}));
    const U::Generator& g = *unit->getGenerator(0);
    // g refers to the live generator, so the old values have to be copied before endByType runs.
    const u32 draw = g.mDrawFlags;
    const u16 flags = g.mGenFlags;
    unit->setEndType(1);
    EXPECT_TRUE(unit->endByType());
    EXPECT_EQ(g.mDrawFlags, draw);
    EXPECT_EQ(g.mGenFlags, flags);
    unit->setEndType(3);
    EXPECT_FALSE(unit->endByType());
    EXPECT_EQ(g.mGenFlags, flags);
    // Type 0 comes last because it changes the flags that the checks for types 1 and 3 compare.
    unit->setEndType(0);
    EXPECT_FALSE(unit->endByType());
    EXPECT_TRUE(g.mGenFlags & U::GenFinishing);
}
