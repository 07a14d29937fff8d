// The emission schedule of the variable-frame-rate generators (one-shot and cycling spawns with their delay,
// intervals, pauses and reduced rate) and the motion records kept per generator: the arc-length table of a
// path.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "EffectPathLength.h"
#include "rEffectStrip.h"
#include "sEffectVFR.h"

#include <algorithm>
#include <cstring>

namespace {

using G = uEffectVFR::Generator;

// Byte offsets into the generator's common block. The rate, cycle, interval and pause entries hold
// a u16 base with a u16 range two bytes after it, and the two steps are floats. The rate track
// entry holds the offset of a key track in the same block, 0 when there is none.
constexpr u32 kRateBase = 0xa8;
constexpr u32 kCycleBase = 0xac;
constexpr u32 kIntervalBase = 0xb0;
constexpr u32 kPauseBase = 0xb4;
constexpr u32 kIntervalStep = 0xb8;
constexpr u32 kPauseStep = 0xbc;
constexpr u32 kRateTrack = 0x140;

// Both schedules fall through from here into their delay state within the same step, so a wait of
// 0 emits on the first step and a wait of 3 gives three empty steps before the emitting one.
void startSchedule(G& g) {
    g.mFrame = g.mStepCount = g.mEmitCount = 0;
    g.mEmitCounter = g.mWait;
    g.setEmitState(uEffectVFR::EmitDelay);
}

/// Counts one step of an interval or pause down; true when it has run out. A length of 0 runs out at once.
bool countDown(G& g) {
    // Testing before the decrement keeps the unsigned counter from wrapping at 0.
    if (g.mEmitCounter != 0)
        --g.mEmitCounter;
    return g.mEmitCounter == 0;
}

// A repeat count of 0 on entry means endless cycling, so it has to be tested before the decrement.
// A count of 2 starts one more cycle after the first and finishes after the second.
void endCycle(G& g) {
    if (g.mEmitRepeat == 0) {
        g.setEmitState(uEffectVFR::EmitCycle);
        return;
    }
    if (--g.mEmitRepeat == 0) {
        g.mGenFlags |= uEffectVFR::GenFinishing;
        g.setEmitState(uEffectVFR::EmitFinished);
    } else {
        g.setEmitState(uEffectVFR::EmitCycle);
    }
}

/// `mEmitCounter` from a base and range, ramped by a step when the step is not 0.
void scheduleLength(uEffectVFR& unit, G& g, u32 baseAt, u32 stepAt, f32& ramp) {
    // A step of 0 rolls a fresh length each time. Otherwise the length walks from one end of the
    // range to the other: base 10, range 4, step 1.5 gives 10, 11, 13, then 14 from there on.
    const u32 base = vfrRead<u16>(g.mCommon, baseAt), range = vfrRead<u16>(g.mCommon, baseAt + 2);
    const f32 step = vfrRead<f32>(g.mCommon, stepAt);
    if (step == 0.0f) {
        g.mEmitCounter = u16(unit.randomRangeInt(base, range));
        return;
    }
    const f32 v = ramp + f32(base);
    // Written as a negated comparison so that a NaN also lands on the base. Neither clamped branch
    // advances the ramp, so it rests one step beyond the limit and cannot drift further.
    if (!(v >= f32(base))) {
        g.mEmitCounter = u16(base);
    } else if (v > f32(base + range)) {
        g.mEmitCounter = u16(base + range);
    } else {
        g.mEmitCounter = u16(u32(v));  // base + range may pass the counter's range
        ramp += step;
    }
}

}  // namespace

// Chooses the four points for cubic segment `i` and sets `span` to the gap between them, 0 to 2,
// that is the segment itself.
void vfrCubicWindow(u32 i, u32 n, bool closed, u32 (&index)[4], u32& span) {
    if (n == 0) {
        index[0] = index[1] = index[2] = index[3] = 0;
        span = 0;
        return;
    }
    // A ring starts one point before the segment, which puts the segment in the middle gap: n 5, i
    // 0 gives 4, 0, 1, 2. Adding n before subtracting 1 avoids an unsigned underflow at i 0.
    if (closed) {
        for (u32 k = 0; k < 4; ++k)
            index[k] = (i + n - 1 + k) % n;
        span = 1;
        return;
    }
    // With n 3 and i 0 the clamp gives 0, 0, 1, 2, so the segment still sits in the middle gap.
    // The arithmetic is signed because the first index can be -1.
    if (n < 4) {
        // Short open paths repeat their end points rather than read past them.
        for (u32 k = 0; k < 4; ++k)
            index[k] = u32(std::clamp<s64>(s64(i) - 1 + k, 0, s64(n) - 1));
        span = 1;
        return;
    }
    // The window slides but stays inside the path, and `span` takes up the difference. For n 6, i
    // 0 uses points 0 to 3 with span 0, i 2 uses 1 to 4 with span 1, and i 4 uses 2 to 5 with span
    // 2.
    const u32 first = std::min(i == 0 ? 0 : i - 1, n - 4);
    for (u32 k = 0; k < 4; ++k)
        index[k] = first + k;
    span = i - first;
}

void vfrResetEmission(G& g) {
    // `vfrEmitCount` hands this index to the unit, so the rolls after a reset start from the seed
    // again.
    g.mRandomIndex = g.mSeed;
    g.mIntervalRamp = g.mPauseRamp = 0.0f;
    // A negative step ramps downward, so its ramp has to begin at the full range for the first
    // length to be base + range. Ramps with a positive step begin at 0.
    if (g.mSpawnMode == 2) {
        if (vfrRead<f32>(g.mCommon, kIntervalStep) < 0.0f)
            g.mIntervalRamp = f32(vfrRead<u16>(g.mCommon, kIntervalBase + 2));
        if (vfrRead<f32>(g.mCommon, kPauseStep) < 0.0f)
            g.mPauseRamp = f32(vfrRead<u16>(g.mCommon, kPauseBase + 2));
    }
    const bool hold = (g.mEmitMode == 1 || g.mEmitMode == 2) && (vfrRead<u16>(g.mEmitParam, 0x0c) & 1);
    g.mDrawFlags = hold ? g.mDrawFlags | uEffectVFR::DrawHold : g.mDrawFlags & ~u32(uEffectVFR::DrawHold);
    // State 0 makes the next `vfrStepMotionRecord` do the first-time set-up again.
    g.setMotionRecordState(0);
}

// The per-step entry of a generator. The schedule runs between the follow and the update of the
// generator, and the motion record is stepped last. A spawn mode other than 1 or 2 emits nothing
// but still goes through the other steps.
u32 vfrEmitCount(G& g, uEffectVFR& unit) {
    // `vfrUpdateGeneratorDir` writes the slot this bit names, so flipping it once per step leaves
    // the direction of the step before in the other slot.
    g.mDrawFlags ^= uEffectVFR::DrawDirSlot;
    // Has to precede the schedule, whose rolls go through the unit.
    unit.useRandomIndex(&g.mRandomIndex);
    unit.onFollowGenerator(g);
    const u32 n = g.mSpawnMode == 1 ? vfrEmitOnce(g) : g.mSpawnMode == 2 ? vfrEmitCycles(g, unit) : 0;
    unit.updateGenerator(g);
    if (g.mpMotionRecord)
        vfrStepMotionRecord(g, unit, false);
    return n;
}

// The single-shot schedule: one particle after the start delay, then the generator is finishing. `mFrame`
// counts from the emitting step on, not during the delay.
u32 vfrEmitOnce(G& g) {
    switch (g.getEmitState()) {
    case uEffectVFR::EmitStart:
        startSchedule(g);
        [[fallthrough]];
    case uEffectVFR::EmitDelay:
        if (g.mEmitCounter != 0) {
            --g.mEmitCounter;
            return 0;
        }
        g.setEmitState(uEffectVFR::EmitEmitting);
        [[fallthrough]];
    case uEffectVFR::EmitEmitting:
        // Set on the emitting step itself, so the generator already counts as finishing when its
        // one particle is returned.
        g.mGenFlags |= uEffectVFR::GenFinishing;
        ++g.mFrame;
        g.setEmitState(uEffectVFR::EmitFinished);
        return 1;
    // The frame keeps counting after the emission because `vfrTrackTime` uses it as the default
    // time of key tracks.
    case uEffectVFR::EmitFinished:
        ++g.mFrame;
        return 0;
    default:
        return 0;
    }
}

// One step of a generator's cycle schedule; returns how many particles it emits this step. After the
// start delay it runs a random number of cycles, each an emitting interval then a pause, and counts
// `mFrame` from its first emitting step on.
u32 vfrEmitCycles(G& g, uEffectVFR& unit) {
    // The states fall through on purpose: with no delay, the first call rolls the cycle count,
    // loads the interval and emits, all in one step.
    switch (g.getEmitState()) {
    case uEffectVFR::EmitStart:
        startSchedule(g);
        // A restarted schedule must not inherit a pending skip or an odd remainder from the run
        // before.
        g.mDrawFlags &= ~u32(uEffectVFR::DrawHalveSkip | uEffectVFR::DrawHalveOdd);
        [[fallthrough]];
    case uEffectVFR::EmitDelay:
        if (g.mEmitCounter != 0) {
            --g.mEmitCounter;
            return 0;
        }
        // Rolled once per schedule, not per cycle. A roll of 0 makes `endCycle` repeat without
        // end.
        g.mEmitRepeat = u16(unit.randomRangeInt(vfrRead<u16>(g.mCommon, kCycleBase),
                                                vfrRead<u16>(g.mCommon, kCycleBase + 2)));
        g.setEmitState(uEffectVFR::EmitCycle);
        [[fallthrough]];
    case uEffectVFR::EmitCycle:
        // Entered at the start of each cycle, so each one gets its own interval length, and its
        // first emission falls in this same step.
        vfrEmitInterval(unit, g);
        g.setEmitState(uEffectVFR::EmitEmitting);
        [[fallthrough]];
    case uEffectVFR::EmitEmitting: {
        u32 count = 0;
        // The track is looked up only when the generator has its random word, which the evaluation
        // below needs. Without a track the count is rolled from the base and range.
        const uEffectVFR::Track rate =
            (g.mGenFlags & uEffectVFR::GenRandomWord)
                ? vfrFindTrack(g.mCommon, vfrRead<u32>(g.mCommon, kRateTrack), kEffectIntKeySize)
                : uEffectVFR::Track();
        // A key value below 0 is raised to 0 before the cast, which would otherwise turn it into a
        // huge count.
        if (rate)
            count = u32(std::max(0, vfrEvalTrackInt(rate, vfrTrackTime(rate, unit, g), g.mRandomWord)));
        else
            count = unit.randomRangeInt(vfrRead<u16>(g.mCommon, kRateBase),
                                        vfrRead<u16>(g.mCommon, kRateBase + 2));
        // With effect volume low, a decreasing unit halves each count; after an odd count the next one
        // gets one more than its half, and a count below two skips the next step's emission.
        const sEffectVFR* system = sEffectVFR::spInstance;
        // Counts of 5, 5, 5, 5 become 2, 3, 2, 3, and counts of 1, 1, 1, 1 become 1, 0, 1, 0, so
        // about half is emitted over time.
        if (unit.isDecreaseMode() && system && system->isEffectVolumeLow()) {
            if (g.mDrawFlags & uEffectVFR::DrawHalveSkip) {
                g.mDrawFlags &= ~u32(uEffectVFR::DrawHalveSkip);
                count = 0;
            } else if (count < 2) {
                // The count itself goes out unchanged; the saving is made on the following step.
                g.mDrawFlags |= uEffectVFR::DrawHalveSkip;
            } else if (g.mDrawFlags & uEffectVFR::DrawHalveOdd) {
                g.mDrawFlags &= ~u32(uEffectVFR::DrawHalveOdd);
                count = count / 2 + 1;
            } else {
                if (count & 1)
                    g.mDrawFlags |= uEffectVFR::DrawHalveOdd;
                count /= 2;
            }
        }
        // Counted after the emission has been worked out, so an interval of 3 emits on three
        // steps, and intervals of 0 and 1 both emit on one.
        if (!countDown(g)) {
            ++g.mFrame;
            return count;
        }
        // The pause is loaded on the last emitting step. A pause of 0 ends the cycle right here,
        // and the next cycle then emits on the very next step; a pause of 2 gives two empty steps.
        vfrEmitPause(unit, g);
        if (g.mEmitCounter != 0)
            g.setEmitState(uEffectVFR::EmitPausing);
        else
            endCycle(g);
        ++g.mFrame;
        return count;
    }
    case uEffectVFR::EmitPausing:
        if (countDown(g))
            endCycle(g);
        ++g.mFrame;
        return 0;
    case uEffectVFR::EmitFinished:
        ++g.mFrame;
        return 0;
    default:
        return 0;
    }
}

void vfrEmitInterval(uEffectVFR& unit, G& g) {
    scheduleLength(unit, g, kIntervalBase, kIntervalStep, g.mIntervalRamp);
}

// Intervals and pauses share `mEmitCounter`, since only one of them runs at a time, but each has
// its own ramp and so advances separately.
void vfrEmitPause(uEffectVFR& unit, G& g) { scheduleLength(unit, g, kPauseBase, kPauseStep, g.mPauseRamp); }

// The first call after a reset builds the record and later calls refresh it. State 1 is reached
// even when the motion mode has nothing to build.
void vfrStepMotionRecord(G& g, uEffectVFR& unit, bool skipShapeStep) {
    const u32 state = g.getMotionRecordState();
    // The same storage holds a shape in motion mode 4 and a table of floats in mode 3, so the mode
    // must be checked before the pointer is used.
    auto* shape = reinterpret_cast<uEffectVFR::Shape*>(g.mpMotionRecord);
    if (state == 0) {
        if (g.mMotionMode == 3)
            vfrPathLengths(unit, g, true);
        else if (g.mMotionMode == 4 && shape)
            vfrShapeInitGenerator(*shape, g, unit);
        g.setMotionRecordState(1);
    } else if (state == 1) {
        if (g.mMotionMode == 3)
            vfrPathLengths(unit, g, false);
        else if (g.mMotionMode == 4 && shape && !skipShapeStep)
            vfrShapeStepGenerator(g, unit, *shape);
    }
}

// Path lengths.

void vfrPathTableSize(const G& g, u32& samples, u32& segments, u32& points) {
    const rEffectStrip* path = g.mpEntryRes ? g.mpEntryRes->mpMoveStrip : nullptr;
    u32 triangles = 0;
    points = 0;
    if (!path || !path->getPartSize(vfrRead<u16>(g.mMotionParam, 0x7a), points, triangles))
        points = 0;
    const bool closed = (vfrRead<u32>(g.mMotionParam, 0x78) & 0x800) != 0;
    samples = vfrRead<u32>(g.mMotionParam, 0x7c);
    // Five points make five segments when closed and four when open. The test for 0 keeps the
    // unsigned subtraction from wrapping.
    segments = closed ? points : points == 0 ? 0 : points - 1;
}

// Fills the record with running distances along the path, `c` entries per segment. A path that
// follows a model joint is measured anew on each call, as the joint can deform it; a static path
// is measured only on the first.
void vfrPathLengths(uEffectVFR& unit, G& g, bool first) {
    if (!g.mpMotionRecord)
        return;
    u32 c = 0, m = 0, n = 0;
    vfrPathTableSize(g, c, m, n);
    const u32 word = vfrRead<u32>(g.mMotionParam, 0x78);
    const bool closed = (word & 0x800) != 0;
    f32* table = reinterpret_cast<f32*>(g.mpMotionRecord);
    const size_t entries = size_t(c) * m;
    const uCoord* parent = zeCast<uCoord>(unit.getParent());
    // The copied points begin at the next multiple of 16 after the table: 10 entries take 40
    // bytes, so the points start at byte 48.
    const size_t tableBytes = (4 * entries + 15) & ~size_t(15);
    // The copy area exists when the set-up saw the model parent.
    const bool followsModel = (unit.getUnitState() & uEffectVFR::UnitModelParent) && (word & 0x4000) &&
                              parent && g.mMotionRecordSize >= tableBytes + 16 * size_t(n);
    ZeVector3* points = nullptr;
    if (followsModel) {
        points = reinterpret_cast<ZeVector3*>(g.mpMotionRecord + tableBytes);
    } else {
        if (!first)
            return;
        // A static path needs its points only while measuring, so they go into this job's work
        // slice. The product is checked in 64 bits because the slice size is passed in 32.
        const sEffectVFR* system = sEffectVFR::spInstance;
        points = n != 0 && system && u64(n) * 16 <= 0xFFFFFFFF
                     ? reinterpret_cast<ZeVector3*>(system->getWorkSlice(vfrJobIndex(), n * 16))
                     : nullptr;
        // Without room for the points the table is zeroed, so that readers find defined lengths.
        if (!points) {
            std::fill(table, table + entries, 0.0f);
            return;
        }
    }
    const rEffectStrip* path = g.mpEntryRes->mpMoveStrip;
    const u32 part = vfrRead<u16>(g.mMotionParam, 0x7a);
    rEffectStrip::Place place;
    place.mScale = g.mMotionVec;
    const ZeMatrix* joint = nullptr;
    if (followsModel) {
        s32 jointNo = vfrRead<s32>(g.mCommon, 0x3c);
        if (jointNo < 0)
            jointNo = std::max(0, unit.getParentNo());
        joint = parent->getWorldMatrix(jointNo);
    }
    for (u32 i = 0; i < n; ++i) {
        // Scale and joint are applied before anything is measured, so the lengths are those of the
        // path as placed.
        path->getPointPos(part, i, place, points[i]);
        if (joint)
            points[i] = transformPoint(points[i], *joint);
    }

    f32 running = 0.0f;
    switch (word & 0xFF) {
    // Straight segments use one entry each, the distance from the start to the segment's end.
    // Points at 0, 3 and 7 on a line give 3, 7, and closing the path adds 14.
    case 1:
        if (c == 0)
            break;
        for (u32 i = 0; i + 1 < n; ++i) {
            running += length(points[i + 1] - points[i]);
            table[i] = running;
        }
        if (closed && n != 0)
            table[n - 1] = running + length(points[0] - points[n - 1]);
        break;
    case 2: {
        if (n < 2 || c == 0)
            break;
        // Each curved segment needs the point after its end as well, so the loop stops one segment
        // early and the last is handled apart.
        for (u32 i = 0; i + 2 < n; ++i)
            running =
                vfrHermiteLengths(points[i], points[i + 1], points[i + 2], c, table + size_t(c) * i, running);
        const u32 last = n - 2;
        if (closed) {
            running = vfrHermiteLengths(points[last], points[last + 1], points[0], c,
                                        table + size_t(c) * last, running);
            vfrHermiteLengths(points[last + 1], points[0], points[1], c, table + size_t(c) * (last + 1),
                              running);
        } else {
            // The last open segment has no point after it and is measured as a straight line in
            // even parts. A length of 8 after 20 with `c` 4 gives 22, 24, 26, 28.
            const f32 d = length(points[last + 1] - points[last]);
            for (u32 j = 0; j < c; ++j)
                table[size_t(c) * last + j] = running + d * f32(j + 1) / f32(c);
        }
        break;
    }
    case 3: {
        if (c == 0)
            break;
        const u32 segments = closed ? n : n == 0 ? 0 : n - 1;
        for (u32 i = 0; i < segments; ++i) {
            u32 index[4], span = 0;
            vfrCubicWindow(i, n, closed, index, span);
            const ZeVector3 window[4] = {points[index[0]], points[index[1]], points[index[2]],
                                         points[index[3]]};
            // The returned total is fed into the next segment, which keeps the distances
            // increasing across the whole path.
            running = vfrCubicLengths(window, span, table + size_t(c) * i, running, c);
        }
        break;
    }
    default:
        break;
    }
}
#endif
