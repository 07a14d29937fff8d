/*
 * Gives a drawn particle its pattern, size and trail colours at birth, then advances them in each
 * step. Birth code takes a value from an element curve when there is one, otherwise from a random
 * pick in the parameter block, and records in `mPtclFlag` what a later step has to recompute. The
 * trail step reads those flags back and evaluates its curves with the seed kept from birth, so
 * birth must run first and the caller must hold on to the seed. Slot colours are derived last,
 * from the unfaded pair.
 */
#include "EffectParticleInit.h"

#include "EffectCurve.h"
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectMotion.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "SetDataRefs.h"

#include <algorithm>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

// Curves and the particle flags they set.
constexpr u32 kTailColorCurve = 19;
constexpr u32 kHeadColorFlag = 0x8;
constexpr u32 kTailColorFlag = 0x10;

u32 curveTime(const u8* curve, const Particle& particle, const uEffectEdit& unit, const Element& element) {
    return effectCurveTime(curve, particle, unit, element);
}

}  // namespace

// An element without a set entry has no table, so callers must test for null before they start or
// step a cursor.
const rEffectAnimation* effectPatternTable(const Element& element) {
    return element.mpSetEntry ? zeCast<rEffectAnimation>(element.mpSetEntry->mpAnim) : nullptr;
}

// Writes only `key[0]`; `key[1]` keeps what the caller had in it.
u8 effectInitPattern(uEffectEdit& unit, const Element& element, EffectPatternCursor& cursor, u32 (&key)[2]) {
    const u8* block = element.mpParam;
    u32 anim = 0, frame = 0;
    if (const u8* curve = effectGetCurve(element, ElementParam::kAnimCurve, EffectCurve::kU16KeySize)) {
        // The curve chooses only the animation, so the frame stays 0. The block's byte caps the
        // result: with a highest animation of 5, a curve value of 9 gives 5.
        const u32 r = unit.randInt();
        anim = std::min<u32>(effectCurveU16(curve, effectKeyTime(curve, element, unit), u16(r)),
                             block[EffectPatternField::kAnimMax]);
    } else {
        // Animation and frame take separate draws, so one does not determine the other.
        anim = effectBytePick(block, EffectPatternField::kAnimBase, unit.randInt());
        frame = effectBytePick(block, EffectPatternField::kFrameBase, unit.randInt());
    }
    const u8 mode =
        u8(unit.randomizeParams(block[EffectPatternField::kMode], block[EffectPatternField::kModeMask]));
    // With no table to play, the cursor is filled by hand as already finished: the playing bit is
    // cleared and the finished bit set, whatever mode was drawn.
    if (const rEffectAnimation* table = effectPatternTable(element))
        effectPatternStart(cursor, *table, anim, frame, mode);
    else
        cursor = {0, u8(anim), u8(frame),
                  u8((mode & ~(EffectPatternCursor::ModePlaying | EffectPatternCursor::ModeFinished)) |
                     EffectPatternCursor::ModeFinished),
                  0};
    key[0] = effectPackKey(mode, block[ElementParam::kKeyBytes], block[ElementParam::kKeyBytes + 1],
                           block[ElementParam::kKeyBytes + 2], mode, element.mPrimFlag & 0xFFFF);
    return mode;
}

// The order matters: the fade takes the move's flags, and the pattern obeys the fade's. If the
// move ends the particle, `fade` and `result` are left unwritten.
bool effectStepMoveFade(uEffectEdit& unit, Element& element, Particle& particle, EffectPatternCursor* cursor,
                        f32& fade, u32& result) {
    const u32 moved = unit.moveParticle(element, particle);
    if (moved & uEffectEdit::StepEnd)
        return false;
    fade = 1.0f;
    result = unit.getFadeRate(element, particle, fade, moved);
    if (result & uEffectEdit::StepEnd)
        return false;
    if (!cursor)
        return true;
    // Playing is cleared before the cursor is stepped, so the stop already counts in this step.
    if (result & 0x4)
        cursor->mMode &= ~EffectPatternCursor::ModePlaying;
    // A missing table does not end the particle; with one, the cursor's step decides.
    const rEffectAnimation* table = effectPatternTable(element);
    return !table || effectPatternStep(*cursor, *table);
}

void effectBirthHook(uEffectEdit& unit, const u8* block, u32 (&colour)[2], f32 (&value)[2],
                     const ZeVector3& pos) {
    // Hook number 0 means no hook and leaves both slots alone. Otherwise slot 1 is overwritten
    // after the call, so both slots carry the hooked result.
    if (const u8 hook = block[ElementParam::kHookNo]) {
        unit.colorHook(hook, &colour[0], 1, value[0], pos);
        colour[1] = colour[0];
        value[1] = value[0];
    }
}

// `seed` is written only on the curve path; a picked size leaves the caller's value in place.
f32 effectBirthSize(uEffectEdit& unit, const Element& element, Particle& particle, u32 curveNo, u32 offset,
                    u32 curveFlag, u32 movesFlag, f32& seed) {
    f32 size;
    if (const u8* curve = effectGetCurve(element, curveNo, EffectCurve::kFloatKeySize)) {
        seed = unit.randFloat();
        size = effectCurveFloat(curve, curveTime(curve, particle, unit, element), seed);
        particle.mPtclFlag |= effectHeldFlag(curve, curveFlag);
    } else {
        size = effectFloatPick(element.mpParam, offset, unit.randFloat());
    }
    // Applies to curve and pick alike: -0.5 becomes 0 with `movesFlag` set, while an exact 0 does
    // not set the flag.
    if (size < 0.0f) {
        size = 0.0f;
        particle.mPtclFlag |= movesFlag;
    }
    return size;
}

f32 effectBirthSizeSpeed(uEffectEdit& unit, const Element& element, Particle& particle, u32 curveNo,
                         u32 offset, u32 curveFlag, u32 movesFlag, f32& seed) {
    // A curve sets `movesFlag` even when its value at birth is 0, since a later key may differ.
    if (const u8* curve = effectGetCurve(element, curveNo, EffectCurve::kFloatKeySize)) {
        seed = unit.randFloat();
        const f32 speed = effectCurveFloat(curve, curveTime(curve, particle, unit, element), seed);
        particle.mPtclFlag |= effectHeldFlag(curve, curveFlag) | movesFlag;
        return speed;
    }
    const f32 speed = effectFloatPick(element.mpParam, offset, unit.randFloat());
    // A picked speed of either sign counts as moving; only exactly 0 leaves the flag unset.
    if (speed != 0.0f)
        particle.mPtclFlag |= movesFlag;
    return speed;
}

EffectTrailColors effectInitTrailColors(uEffectEdit& unit, const Element& element, Particle& particle,
                                        u32 tailOffset, f32& seed) {
    using EffectCurve::kColorKeySize;
    const u8* block = element.mpParam;
    EffectTrailColors colors = {};
    colors.mHead = effectBirthColor(unit, element, particle, seed, kHeadColorFlag);
    if (block[tailOffset] == 0) {
        colors.mTail = colors.mHead;
    } else if (const u8* curve = effectGetCurve(element, kTailColorCurve, kColorKeySize)) {
        // Both curves share one seed. If the head curve is still to be read in later steps, a new
        // draw here would change the head's colour, so its seed is reused.
        if (!(particle.mPtclFlag & kHeadColorFlag))
            seed = unit.randFloat();
        effectCurveColor(curve, curveTime(curve, particle, unit, element), seed, colors.mTail);
        particle.mPtclFlag |= effectHeldFlag(curve, kTailColorFlag);
    } else {
        const u32 pair[2] = {read<u32>(block, tailOffset + 8), read<u32>(block, tailOffset + 12)};
        colors.mTail = unit.randomColor(pair, block[ElementParam::kColorRandomMask]);
    }
    return colors;
}

// Colours whose flag is not set keep the value they already had in `colors`.
void effectStepTrailColors(uEffectEdit& unit, const Element& element, Particle& particle, u32 tailOffset,
                           f32 seed, EffectTrailColors& colors) {
    using EffectCurve::kColorKeySize;
    if (particle.mPtclFlag & kHeadColorFlag) {
        if (const u8* curve = effectGetCurve(element, ElementParam::kColorCurve, kColorKeySize))
            effectCurveColor(curve, curveTime(curve, particle, unit, element), seed, colors.mHead);
        // Must follow the head's update, or the tail would copy the previous step's colour. It is
        // needed only when the head changes, as birth already made the two equal.
        if (element.mpParam[tailOffset] == 0)
            colors.mTail = colors.mHead;
    }
    if (particle.mPtclFlag & kTailColorFlag) {
        if (const u8* curve = effectGetCurve(element, kTailColorCurve, kColorKeySize))
            effectCurveColor(curve, curveTime(curve, particle, unit, element), seed, colors.mTail);
    }
}

// Fades into `slot` and leaves `colors` untouched, so fading does not build up from one step to
// the next.
void effectTrailSlotColors(const Element& element, u32 tailOffset, const EffectTrailColors& colors,
                           bool faded, f32 fade, u32 (&slot)[2]) {
    slot[0] = faded ? uEffectEdit::fadeColor(element, colors.mHead, fade) : colors.mHead;
    slot[1] = element.mpParam[tailOffset] == 0
                  ? slot[0]
                  : (faded ? uEffectEdit::fadeColor(element, colors.mTail, fade) : colors.mTail);
}

ZeVector4 effectAttitudeDirection(const uEffectEdit& unit, const Element& element, u32 offset) {
    const u8* record = element.mpParam + offset;
    // The three angles are signed 16-bit values, 4 bytes apart, scaled by `kEffectAngleUnit`; the
    // Euler record follows them at byte 12.
    const ZeVector3 angles(f32(read<s16>(record, 0)) * kEffectAngleUnit,
                           f32(read<s16>(record, 4)) * kEffectAngleUnit,
                           f32(read<s16>(record, 8)) * kEffectAngleUnit);
    const ZeVector3 d = effectEulerDir(angles, read<EffectEulerRecord>(record, 12),
                                       effectUseElementDir(unit, element), element.mWorldDir, nullptr);
    // A w of 0 makes this a direction in homogeneous coordinates, which a matrix's translation
    // does not shift.
    return {d.x, d.y, d.z, 0.0f};
}
