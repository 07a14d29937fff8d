// The birth rules that every variable-frame-rate particle type shares (channels from their tracks or ranges,
// colours, the texture pattern, the draw key, the closing steps) and the births of every type but the
// custom one, and the custom type's birth as `uEffectVFR` defines it.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectTextureLookup.h"
#include "cModelData.h"
#include "rEffectAnim.h"
#include "sEffectVFR.h"

#include <algorithm>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

// Used negated as the lower limit of values that may be negative, such as a sprite's angle; it is
// close to the largest f32, so it cuts off nothing in practice.
constexpr f32 kNoLimit = 3.4e38f;

U::Track floatTrack(const G& g, u32 offset) {
    return vfrFindTrack(g.mTypeParam, offset, kEffectFloatKeySize);
}

// A range is two floats in a row in the type block, so `at` = 24 reads the bounds at 24 and 28.
f32 channelRange(U& unit, const G& g, u32 at) {
    return unit.randomRange(vfrRead<f32>(g.mTypeParam, at), vfrRead<f32>(g.mTypeParam, at + 4));
}

// Part of the layout the types share: the track offset at 20 and the range at 24. Flag 0x04 marks
// an intensity whose track goes on after birth.
f32 birthIntensity(U& unit, const G& g, P& p, f32& random) {
    return vfrBirthValue(unit, g, p, vfrRead<u16>(g.mTypeParam, 20), 24, random, 0x04, 0.0f,
                         kVfrIntensityMax);
}

// The shared size layout: track offset at 22, range at 32 and range of the change at 40. Flag 0x01
// marks a constant change and 0x40 a running track.
f32 birthSize(U& unit, const G& g, P& p, f32& delta) {
    return vfrBirthGrowing(unit, g, p, vfrRead<u16>(g.mTypeParam, 22), 32, 40, delta, 0x01, 0x40, 0.0f);
}

/// The second colour of a two-colour type: its own rule when the switch is on, else the first colour.
u32 birthSecondColor(U& unit, const G& g, P& p, bool isOn, u32 track, u32 pairAt, u32 first, f32& random) {
    // With the switch off the first colour is repeated and `random` stays unwritten, since no
    // track will be evaluated for the second one.
    return isOn ? vfrBirthColor(unit, g, p, track, pairAt, random, 0x10) : first;
}

void setBoth(f32 (&slots)[2], f32 v) { slots[0] = slots[1] = v; }

u32 faded(u32 color, const G& g, f32 fade) {
    u32 out = 0;
    return vfrFadeColor(color, out, g, fade);
}

/// Both stored colours of a two-colour type, the second by `birthSecondColor`, and every colour slot faded.
template <class TwoColourParticle>
void birthTwoColours(U& unit, const G& g, TwoColourParticle& p, f32 fade, bool isOn, u32 track, u32 pairAt) {
    // The first colour has to come first because the second may copy it. The stored pair stays
    // unfaded; the fade goes into the drawing slots, which start out equal.
    p.mStoredColor[0] =
        vfrBirthColor(unit, g, p, vfrRead<u16>(g.mTypeParam, 50), 56, p.mColorRandom[0], 0x08);
    p.mStoredColor[1] =
        birthSecondColor(unit, g, p, isOn, track, pairAt, p.mStoredColor[0], p.mColorRandom[1]);
    for (auto& pair : p.mColor) {
        pair[0] = faded(p.mStoredColor[0], g, fade);
        pair[1] = faded(p.mStoredColor[1], g, fade);
    }
}

/// The strip set-up of a strip birth from the type block's mode byte at `modeAt`, N at `modeAt` + 1, the
/// sub-mode and count-options bytes and the mode block.
void stripSetup(U& unit, G& g, P& p, u32 modeAt, u32 subAt, u32 blockAt, const ZeVector3& dir, u32 flags,
                const U::EmitRecord& record) {
    const ZeByteSpan& t = g.mTypeParam;
    vfrStripSetup(unit, g, p, vfrRead<u8>(t, modeAt + 1), vfrRead<u8>(t, modeAt), vfrRead<u8>(t, subAt),
                  vfrRead<u8>(t, subAt + 1), vfrSubBlock(t, blockAt, 0), dir, flags, record);
}

void setBothRows(ZeVector3 (&rows)[2][3], const ZeMatrix& m) {
    vfrSetRows(rows[0], m);
    vfrSetRows(rows[1], m);
}

/// The pattern of the types that take one only from a pattern set: the mirror bits always, the rest of the
/// record and its position only with the set. The pattern flags for the draw key.
u16 birthPatternIfSet(U& unit, const G& g, P& p, U::PatternRecord& pattern, f32& random, f32 (&slots)[2]) {
    // Returns before it touches the record, the random value or the slots. A caller that reads the
    // position afterwards has to initialise it, as vfrGenerateTrail does.
    if (!vfrHasPatternSet(g))
        return vfrRandomMirror(g.mTypeParam, unit);
    setBoth(slots, vfrBirthPattern(unit, g, p, pattern, random, false));
    return pattern.mFlags;
}

/// The rotation of an oriented birth, with the angles towards the emission direction when asked for.
void birthRotation(U& unit, const G& g, P& p, u32 track, u32 valueAt, u32 deltaAt, const ZeVector3& dir,
                   u32 flags, u32 order, u32 axis, ZeVector3 (&slots)[2], f32 (&delta)[3]) {
    ZeVector3 rotation;
    vfrBirthVector(unit, g, p, track, valueAt, deltaAt, 0x80, rotation, delta);
    // The angles towards the direction are added to the rolled rotation, so a range around zero
    // acts as scatter about the emission direction.
    if (flags & U::ParticleTurnAngles)
        rotation += vfrDirToAngles(dir, flags, unit, g, order, axis);
    slots[0] = slots[1] = rotation;
}

}  // namespace

bool vfrHasPatternSet(const G& g) {
    return g.mpEntryRes && zeCast<rEffectAnim>(g.mpEntryRes->mpAnim) != nullptr;
}

// The same entry member serves as pattern set or as model source, depending on the kind of
// resource it holds.
const cModelData* vfrGeneratorModel(const G& g) {
    return g.mpEntryRes && g.mpEntryRes->mpAnim ? effectModelData(g.mpEntryRes->mpAnim) : nullptr;
}

// Returns 0 when there is no model. The mask keeps the upper four bits free, since the result
// becomes the base of the frame word to which birthScroll adds its bits.
u32 vfrFindModelPrimitive(const G& g, u32 frame) {
    const cModelData* model = vfrGeneratorModel(g);
    return model ? model->findPrimitive(frame) & 0x0FFFFFFF : 0;
}

// Birth rules.

f32 vfrBirthValue(U& unit, const G& g, P& p, u32 track, u32 rangeAt, f32& random, u32 trackFlag, f32 lo,
                  f32 hi) {
    // A track takes precedence over the range. `random` is written just in that case, and the flag
    // is set when the track keeps running, so that the flag and the stored random value belong
    // together. The limits apply to track values; a range value is returned as rolled.
    if (const U::Track keys = floatTrack(g, track)) {
        random = unit.random();
        const f32 v = std::clamp(vfrEvalTrackFloat(keys, vfrTrackTimeP(keys, unit, g, p), random), lo, hi);
        if (!keys.isBirthOnly())
            p.mFlags |= trackFlag;
        return v;
    }
    return channelRange(unit, g, rangeAt);
}

f32 vfrBirthGrowing(U& unit, const G& g, P& p, u32 track, u32 rangeAt, u32 deltaAt, f32& delta, u32 deltaFlag,
                    u32 trackFlag, f32 lo) {
    // There are three outcomes. A running track gives the value and leaves its random value in
    // `delta`. A birth-only track gives the value, and the change comes from the range at
    // `deltaAt`. Without a track both come from ranges. The flags tell which meaning `delta` has.
    f32 v = 0.0f;
    if (const U::Track keys = floatTrack(g, track)) {
        const f32 r = unit.random();
        v = std::max(lo, vfrEvalTrackFloat(keys, vfrTrackTimeP(keys, unit, g, p), r));
        if (!keys.isBirthOnly()) {
            delta = r;
            p.mFlags |= trackFlag;
            // Leaves before the change is rolled, which would overwrite the random value just
            // stored in `delta`.
            return v;
        }
    } else {
        v = channelRange(unit, g, rangeAt);
    }
    delta = channelRange(unit, g, deltaAt);
    // A change of exactly 0 sets no flag. Callers that pass 0 as the flag get the change in
    // `delta` but no mark on the particle.
    if (delta != 0.0f)
        p.mFlags |= deltaFlag;
    return v;
}

u32 vfrBirthColor(U& unit, const G& g, P& p, u32 track, u32 pairAt, f32& random, u32 trackFlag) {
    const ZeByteSpan& t = g.mTypeParam;
    if (const U::Track keys = vfrFindTrack(t, track, kEffectColorKeySize)) {
        random = unit.random();
        const u32 color = vfrEvalTrackFloat2(keys, vfrTrackTimeP(keys, unit, g, p), random);
        if (!keys.isBirthOnly())
            p.mFlags |= trackFlag;
        return color;
    }
    // Without a track the colour is picked from two stored ones, in the way given by the low five
    // bits at 48. `random` is left alone.
    const u32 pair[2] = {vfrRead<u32>(t, pairAt), vfrRead<u32>(t, pairAt + 4)};
    u32 out = 0;
    return vfrRandomColor(unit, pair, u8(vfrRead<u16>(t, 48) & 0x1F), out);
}

u32 vfrPatternCellNum(const G& g, u32 number) {
    const auto* anim = g.mpEntryRes ? zeCast<rEffectAnim>(g.mpEntryRes->mpAnim) : nullptr;
    return anim ? anim->getCellNum(number) : 0;
}

f32 vfrBirthPattern(U& unit, const G& g, P& p, U::PatternRecord& pattern, f32& random, bool fixed) {
    const ZeByteSpan& t = g.mTypeParam;
    // The fixed form takes flags and pattern number straight from the block; the other one rolls
    // the mirror bits, and further down rolls the number between the bytes at 66 and 67.
    u16 flags = fixed ? vfrRead<u16>(t, 64) : vfrRandomMirror(t, unit);
    f32 position = 0.0f, speed = vfrRead<f32>(t, 72);
    // A lambda, so the start cell is rolled just on the paths that use it.
    auto startCell = [&] { return f32(unit.randomRangeInt(vfrRead<u16>(t, 68), vfrRead<u16>(t, 70))); };
    if (const U::Track keys = floatTrack(g, vfrRead<u16>(t, 52))) {
        random = unit.random();
        const f32 v = vfrEvalTrackFloat(keys, vfrTrackTimeP(keys, unit, g, p), random);
        // This bit decides what the track drives. When set, the track gives the speed and the
        // start cell is rolled; when clear, the track gives the position itself.
        if (vfrRead<u16>(t, 48) & 0x100) {
            position = startCell();
            speed = std::max(0.0f, v);
        } else {
            // The inner max keeps the upper limit from falling below the lower one, which
            // std::clamp does not allow.
            position = std::clamp(v, 0.0f, std::max(0.0f, vfrRead<f32>(t, 76)));
        }
        // A track that runs on after birth is marked twice, on the particle and in the pattern
        // record; the record's flags also go into the draw key.
        if (!keys.isBirthOnly()) {
            p.mFlags |= 0x20;
            flags |= 0x8001;
        }
    } else {
        position = startCell();
    }
    const u32 number =
        fixed ? vfrRead<u8>(t, 66) : unit.randomRangeInt(vfrRead<u8>(t, 66), vfrRead<u8>(t, 67));
    // The count is stored in 16 bits, so 70000 cells become 65535 instead of wrapping to 4464.
    const u32 cells = std::min<u32>(vfrPatternCellNum(g, number), 0xFFFF);
    pattern.mFlags = flags;
    pattern.mNumber = u16(number);
    pattern.mCellNum = u16(cells);
    // A pattern without cells rests in cell 0.
    pattern.mLastCell = u16(cells != 0 ? cells - 1 : 0);
    pattern.mPosition = position;
    pattern.mSpeed = speed;
    return position;
}

void vfrBirthKey(const G& g, u32 (&key)[2], u16 patternFlags) {
    // Takes three four-bit fields from the upper half: 0x05230000 gives 3, 2 and 5, from bit 16
    // upwards.
    const u32 word = vfrRead<u32>(g.mTypeParam, 16);
    key[0] = key[1] = 0;
    vfrPackKey(u8((word >> 16) & 15), u16(g.mPrimFlags), key[0], u8((word >> 20) & 15), u8((word >> 24) & 15),
               patternFlags);
    // Done after the packing, so the low five bits of a newborn's key are zero whatever was packed
    // there.
    key[0] &= ~31u;
}

void vfrBirthClose(U& unit, G& g, P& p, u32* colors, u32 count, f32* draw, bool rotation) {
    const ZeByteSpan& t = g.mTypeParam;
    // The axis pair needs both the caller's consent and a rotation block; an offset of 0 means the
    // particle has none.
    if (rotation && g.mRotOfs != 0)
        vfrInitAxisPair(vfrSubBlock(t, vfrRead<u16>(t, 54), 16), reinterpret_cast<u8*>(&p) + g.mRotOfs,
                        g.mMatrix);
    // The hook receives pointers into slot 0 and may change colours and draw values. It therefore
    // has to run after they are filled in, and the births copy slot 0 to slot 1 once this returns.
    if (g.mDrawFlags & U::DrawHookMask)
        unit.onParticleHook(g, colors, count, draw, &p.mPos[0]);
}

// Plain births.

void vfrGenerateSprite(U& unit, G& g, P& base, f32 fade) {
    // The cast is unchecked. It relies on the birth table being indexed by the generator's type,
    // so the pool must hold particles of that same type.
    auto& p = static_cast<U::SpriteParticle&>(base);
    const f32 position = vfrBirthPattern(unit, g, p, p.mPattern, p.mPatternRandom, false);
    setBoth(p.mPatternPos, position);
    // The key contains the mirror bits, so the pattern has to be rolled before it.
    vfrBirthKey(g, p.mKey, p.mPattern.mFlags);
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    p.mStoredColor = vfrBirthColor(unit, g, p, vfrRead<u16>(g.mTypeParam, 50), 56, p.mColorRandom, 0x08);
    p.mColor[0] = p.mColor[1] = faded(p.mStoredColor, g, fade);
    const f32 size = birthSize(unit, g, p, p.mSizeDelta);
    setBoth(p.mSize, size);
    // The change flag is 0, so a constant angular speed is stored without marking the particle.
    // The lower limit lets negative angles through.
    const f32 angle = vfrBirthGrowing(unit, g, p, vfrRead<u32>(g.mTypeParam, 384), 352, 360, p.mAngleSpeed, 0,
                                      0x2000, -kNoLimit);
    const f32 fourth = channelRange(unit, g, 368);
    p.mFourthDelta = channelRange(unit, g, 376);
    if (p.mFourthDelta != 0.0f)
        p.mFlags |= 0x1000;
    // The drawn size includes the generator's particle scale, while mSize keeps the plain one: a
    // size of 3 at scale 2 draws as 6.
    for (ZeVector4& d : p.mDraw)
        d = {p.mIntensity, size * g.mParticleScale, angle, fourth};
    vfrBirthClose(unit, g, p, &p.mColor[0], 1, &p.mDraw[0].x, true);
    // Carries the hook's changes to intensity and colour over to the second slot, so the two slots
    // agree on the first frame.
    p.mDraw[1].x = p.mDraw[0].x;
    p.mColor[1] = p.mColor[0];
}

void vfrGenerateGpuParticle(U& unit, G& g, P& base, f32 fade) {
    auto& p = static_cast<U::GpuParticle&>(base);
    // Uses the fixed pattern form, so pattern number and flags are the same for the whole
    // generator; the start cell is still rolled unless a track gives the position.
    setBoth(p.mPatternPos, vfrBirthPattern(unit, g, p, p.mPattern, p.mPatternRandom, true));
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    // The hook works on this copy, which leaves mIntensity as it was rolled.
    setBoth(p.mDrawIntensity, p.mIntensity);
    p.mStoredColor = vfrBirthColor(unit, g, p, vfrRead<u16>(g.mTypeParam, 50), 56, p.mColorRandom, 0x08);
    p.mColor[0] = p.mColor[1] = faded(p.mStoredColor, g, fade);
    const f32 size = birthSize(unit, g, p, p.mSizeDelta);
    setBoth(p.mSize, size);
    setBoth(p.mScaledSize, size * g.mParticleScale);
    vfrBirthClose(unit, g, p, &p.mColor[0], 1, &p.mDrawIntensity[0], false);
    p.mDrawIntensity[1] = p.mDrawIntensity[0];
    p.mColor[1] = p.mColor[0];
}

void vfrGenerateRadialBlur(P& base, U& unit, G& g, f32 fade) {
    auto& p = static_cast<U::BlurParticle&>(base);
    sEffectVFR* system = sEffectVFR::spInstance;
    // An address may be used again by a later particle, so the frame count goes with it to tell
    // the two apart.
    p.mIdentity = reinterpret_cast<uintptr_t>(&p);
    p.mTimer = system ? system->getFrameCount() : 0;
    if (system && system->requestRadialBlur(g.mTypeParam, &unit, p.mIdentity, p.mTimer))
        setBoth(p.mStrength, fade);
    else
        p.mAlive = 0;
}

void vfrGenerateValue(P& base, G& g) {
    auto& p = static_cast<U::ValueParticle&>(base);
    // The collision block, when there is one, replaces the values of the type block. In both the
    // limit is stored as a distance from the start: start 2 and distance 3 give mMax = 5.
    if (!g.mCollision.empty()) {
        const ZeByteSpan& c = g.mCollision;
        p.mCurrent = vfrRead<f32>(c, 8);
        p.mDelta = vfrRead<f32>(c, 4);
        p.mMax = vfrRead<f32>(c, 12) + p.mCurrent;
    } else {
        const ZeByteSpan& t = g.mTypeParam;
        p.mCurrent = vfrRead<f32>(t, 48);
        p.mDelta = vfrRead<f32>(t, 56);
        p.mMax = vfrRead<f32>(t, 52) + p.mCurrent;
    }
    if (p.mDelta != 0.0f)
        p.mFlags |= 0x1000;
    // The scale is applied just to the published value; mCurrent, mDelta and mMax stay in unscaled
    // units.
    setBoth(p.mValue, p.mCurrent * g.mParticleScale);
}

// Strip births.

void vfrGenerateRibbon(U& unit, G& g, P& base, f32 fade, const ZeVector3& dir, u32 flags,
                       const U::EmitRecord& record) {
    auto& p = static_cast<U::RibbonParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const f32 position = vfrBirthPattern(unit, g, p, p.mPattern, p.mPatternRandom, false);
    vfrBirthKey(g, p.mKey, p.mPattern.mFlags);
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    // The low four bits at 354 switch the second colour on; its track offset is at 400 and its
    // pair at 360.
    birthTwoColours(unit, g, p, fade, (vfrRead<u8>(t, 354) & 15) != 0, vfrRead<u32>(t, 400), 360);
    const f32 size = birthSize(unit, g, p, p.mSizeDelta);
    setBoth(p.mSize, size);
    p.mWidth[0] =
        vfrBirthGrowing(unit, g, p, vfrRead<u32>(t, 404), 368, 376, p.mWidthDelta[0], 0x1000, 0x4000, 0.0f);
    // The second width has its own rule when the low four bits at 356 are set. Otherwise it copies
    // the first width and its change, and its own flags 0x2000 and 0x8000 stay clear.
    if (vfrRead<u8>(t, 356) & 15) {
        p.mWidth[1] = vfrBirthGrowing(unit, g, p, vfrRead<u32>(t, 408), 384, 392, p.mWidthDelta[1], 0x2000,
                                      0x8000, 0.0f);
    } else {
        p.mWidth[1] = p.mWidth[0];
        p.mWidthDelta[1] = p.mWidthDelta[0];
    }
    // The drawn widths combine three factors: scale 2, size 3 and width 0.5 give 3.
    const f32 scaled = g.mParticleScale * size;
    for (ZeVector4& d : p.mDraw)
        d = {p.mIntensity, scaled * p.mWidth[0], scaled * p.mWidth[1], position};
    stripSetup(unit, g, p, 352, 358, 416, dir, flags, record);
    vfrBirthClose(unit, g, p, &p.mColor[0][0], 2, &p.mDraw[0].x, true);
    // Follows vfrBirthClose so that slot 1 gets what the hook left in slot 0; the colours are
    // copied for the same reason.
    p.mDraw[1].x = p.mDraw[0].x;
    std::memcpy(p.mColor[1], p.mColor[0], sizeof(p.mColor[0]));
}

namespace {

/// The birth of a line type whose block holds at `at` its strip word, then the colour flags byte at +2, the
/// second colour's track at +4, the sub-mode at +6, the second colour pair at +8 and the mode block at +16;
/// the pattern first, for the type that has one.
template <class T>
void generateLineType(U& unit, G& g, T& p, f32 fade, const ZeVector3& dir, u32 flags,
                      const U::EmitRecord& record, u32 at) {
    const ZeByteSpan& t = g.mTypeParam;
    u16 patternFlags = 0;
    // Decided at compile time by whether the particle type has an mPattern member. A type without
    // one packs its key with pattern flags of 0.
    if constexpr (requires { p.mPattern; }) {
        setBoth(p.mPatternPos, vfrBirthPattern(unit, g, p, p.mPattern, p.mPatternRandom, false));
        patternFlags = p.mPattern.mFlags;
    }
    vfrBirthKey(g, p.mKey, patternFlags);
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    setBoth(p.mDrawIntensity, p.mIntensity);
    // With `at` = 352 the switch is read at 354, the track at 356 and the pair at 360, and the
    // strip set-up reads its sub-mode at 358 and its mode block at 368.
    birthTwoColours(unit, g, p, fade, (vfrRead<u8>(t, at + 2) & 15) != 0, vfrRead<u16>(t, at + 4), at + 8);
    setBoth(p.mSize, birthSize(unit, g, p, p.mSizeDelta));
    stripSetup(unit, g, p, at, at + 6, at + 16, dir, flags, record);
    vfrBirthClose(unit, g, p, &p.mColor[0][0], 2, &p.mDrawIntensity[0], false);
    p.mDrawIntensity[1] = p.mDrawIntensity[0];
    std::memcpy(p.mColor[1], p.mColor[0], sizeof(p.mColor[0]));
}

}  // namespace

void vfrGenerateLineStrip(U& unit, G& g, P& base, f32 fade, const ZeVector3& dir, u32 flags,
                          const U::EmitRecord& record) {
    generateLineType(unit, g, static_cast<U::LineStripParticle&>(base), fade, dir, flags, record, 352);
}

void vfrGenerateLine(U& unit, G& g, P& base, f32 fade, const ZeVector3& dir, u32 flags,
                     const U::EmitRecord& record) {
    // A type with an mPattern could not use this base: vfrBirthPattern reads bytes 64 to 79, which
    // here hold the strip word, the second colour and the start of the mode block.
    generateLineType(unit, g, static_cast<U::LineParticle&>(base), fade, dir, flags, record, 64);
}

// Oriented births.

void vfrGeneratePolygon(U& unit, G& g, P& base, f32 fade, const ZeVector3& dir, u32 flags) {
    auto& p = static_cast<U::PolygonParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    // The fields start at bit 4: 0x0350 gives order 5 and axis 3. Model and shape keep the same
    // two fields at other bits.
    const u32 word = vfrRead<u32>(t, 400);
    const u32 order = (word >> 4) & 15, axis = (word >> 8) & 15;
    const f32 position = vfrBirthPattern(unit, g, p, p.mPattern, p.mPatternRandom, false);
    vfrBirthKey(g, p.mKey, p.mPattern.mFlags);
    // The facing is derived from the rolled mirror bits, so it has to follow the pattern.
    vfrPolygonFacing(p.mPattern.mFlags, p.mFacing, p.mFacingSecondary);
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    p.mStoredColor = vfrBirthColor(unit, g, p, vfrRead<u16>(t, 50), 56, p.mColorRandom, 0x08);
    p.mColor[0] = p.mColor[1] = faded(p.mStoredColor, g, fade);
    const f32 size = birthSize(unit, g, p, p.mSizeDelta);
    setBoth(p.mSize, size);
    birthRotation(unit, g, p, vfrRead<u32>(t, 404), 352, 376, dir, flags, order, axis, p.mRotation,
                  p.mRotationDelta);
    const f32 width =
        vfrBirthGrowing(unit, g, p, vfrRead<u32>(t, 408), 416, 432, p.mWidthDelta, 0x1000, 0x4000, 0.0f);
    const f32 height =
        vfrBirthGrowing(unit, g, p, vfrRead<u32>(t, 412), 424, 440, p.mHeightDelta, 0x2000, 0x8000, 0.0f);
    // Width and height are stored without the size, which goes into the orientation matrix below
    // instead.
    for (ZeVector4& d : p.mDraw)
        d = {p.mIntensity, width, height, position};
    // Needs the finished rotation, so it comes after birthRotation, which may have added the
    // angles of the emission direction.
    setBothRows(p.mOrient, vfrOrientMatrix(p.mRotation[0], g, size, unit, order, axis, dir, flags));
    vfrBirthClose(unit, g, p, &p.mColor[0], 1, &p.mDraw[0].x, true);
    p.mDraw[1].x = p.mDraw[0].x;
    p.mColor[1] = p.mColor[0];
}

void vfrGenerateTrail(U& unit, G& g, P& base, f32 fade, const ZeVector3& dir, u32 flags) {
    auto& p = static_cast<U::TrailParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const u32 word = vfrRead<u32>(t, 356);
    // Zeroed because birthPatternIfSet leaves it alone when the entry has no pattern set, and the
    // draw vector below reads it either way.
    f32 position[2] = {};
    const u16 patternFlags = birthPatternIfSet(unit, g, p, p.mPattern, p.mPatternRandom, position);
    vfrBirthKey(g, p.mKey, patternFlags);
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    birthTwoColours(unit, g, p, fade, ((vfrRead<u32>(t, 352) >> 8) & 15) != 0, vfrRead<u16>(t, 358), 368);
    setBoth(p.mSize, birthSize(unit, g, p, p.mSizeDelta));
    birthRotation(unit, g, p, vfrRead<u16>(t, 360), 384, 408, dir, flags, (word >> 4) & 15, (word >> 8) & 15,
                  p.mRotation, p.mRotationDelta);
    const f32 width =
        vfrBirthGrowing(unit, g, p, vfrRead<u16>(t, 362), 432, 440, p.mWidthDelta, 0x1000, 0x4000, 0.0f);
    for (ZeVector4& d : p.mDraw)
        d = {p.mIntensity, width, 0.0f, position[0]};
    // Gets the particle once its size, rotation and draw values are in place, and runs ahead of
    // the closing hook.
    vfrTrailReset(dir, flags, p, g, unit);
    vfrBirthClose(unit, g, p, &p.mColor[0][0], 2, &p.mDraw[0].x, true);
    p.mDraw[1].x = p.mDraw[0].x;
    std::memcpy(p.mColor[1], p.mColor[0], sizeof(p.mColor[0]));
}

namespace {

/// The model's frame at birth and its speed (or the frame track's random value); the particle flags of the
/// frame animation.
void birthFrame(U& unit, const G& g, U::ModelParticle& p) {
    const ZeByteSpan& t = g.mTypeParam;
    const u32 word = vfrRead<u32>(t, 224);
    const bool plays = (vfrRead<u8>(t, 236) & 1) != 0;
    const U::Track track = vfrFindTrack(t, vfrRead<u16>(t, 52), kEffectFloatKeySize);
    // Without a track the start frame is picked from the packed word and the speed is the stored
    // constant; the flags 0x3000 are set when the animation plays.
    if (!track) {
        p.mFrame = f32(vfrPickPacked(word, unit.randomWord()));
        p.mFrameSpeed = vfrRead<f32>(t, 232);
        if (plays)
            p.mFlags |= 0x3000;
        return;
    }
    const f32 random = unit.random();
    const f32 v = vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), random);
    if (vfrRead<u16>(t, 48) & 0x100) {
        p.mFrame = f32(vfrPickPacked(word, unit.randomWord()));
        // The field has two uses. A birth-only track stores its speed here, not below 0; a running
        // track stores its random value, and flag 0x20 tells the two apart.
        p.mFrameSpeed = track.isBirthOnly() ? std::max(0.0f, v) : random;
        if (!track.isBirthOnly())
            p.mFlags |= 0x20;
        if (plays)
            p.mFlags |= 0x3000;
        return;
    }
    // Here the track gives the frame itself, held between 0 and the limit at 228; a negative limit
    // counts as 0.
    p.mFrame = std::clamp(v, 0.0f, std::max(0.0f, vfrRead<f32>(t, 228)));
    // A running track takes precedence over playing: the 0x3000 flags are not set, even with the
    // play bit on.
    if (!track.isBirthOnly()) {
        p.mFlags |= 0x20;
        p.mFrameSpeed = random;
    } else if (plays) {
        p.mFlags |= 0x3000;
        p.mFrameSpeed = vfrRead<f32>(t, 232);
    }
}

/// One scroll axis at birth: its speed from the track (or the track's random value) or the range, and the
/// frame word's on and negative bits.
void birthScroll(U& unit, const G& g, U::ModelParticle& p, u32 trackAt, u32 rangeAt, u32 trackFlag, u32 onBit,
                 u32 negativeBit, f32& speed) {
    const ZeByteSpan& t = g.mTypeParam;
    f32 v = 0.0f;
    if (const U::Track track = vfrFindTrack(t, vfrRead<u32>(t, trackAt), kEffectFloatKeySize)) {
        const f32 random = unit.random();
        v = vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), random);
        if (!track.isBirthOnly()) {
            // With a running track `speed` holds a random value and says nothing about the real
            // speed, so the scroll is switched on here without looking at it.
            p.mFlags |= trackFlag;
            p.mFrameWord |= onBit;
            speed = random;
        } else {
            speed = v;
        }
    } else {
        v = speed = channelRange(unit, g, rangeAt);
    }
    if (speed != 0.0f)
        p.mFrameWord |= onBit;
    // Tests v, the speed at birth, and not `speed`, which may hold the track's random value and
    // then carries no sign.
    if (v < 0.0f)
        p.mFrameWord |= negativeBit;
}

}  // namespace

void vfrGenerateModel(U& unit, G& g, P& base, f32 fade, const ZeVector3& dir, u32 flags) {
    auto& p = static_cast<U::ModelParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const u32 word = vfrRead<u32>(t, 224);
    const u32 order = word & 15, axis = (word >> 4) & 15;
    birthFrame(unit, g, p);
    // Needs the frame from birthFrame. The max guards the cast, since converting a negative float
    // to an unsigned integer is undefined.
    p.mFrameWord = vfrFindModelPrimitive(g, u32(std::max(0.0f, p.mFrame)));
    vfrBirthKey(g, p.mKey, 0);
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    setBoth(p.mDrawIntensity, p.mIntensity);
    p.mStoredColor = vfrBirthColor(unit, g, p, vfrRead<u16>(t, 50), 56, p.mColorRandom, 0x08);
    p.mColor[0] = p.mColor[1] = faded(p.mStoredColor, g, fade);
    const f32 size = birthSize(unit, g, p, p.mSizeDelta);
    setBoth(p.mSize, size);
    ZeVector3 scale;
    vfrBirthVector(unit, g, p, vfrRead<u32>(t, 260), 128, 152, 0x200, scale, p.mScaleDelta);
    p.mScale[0] = p.mScale[1] = scale;
    birthRotation(unit, g, p, vfrRead<u32>(t, 256), 176, 200, dir, flags, order, axis, p.mRotation,
                  p.mRotationDelta);
    // Scale and size go into the matrix together: a scale of (1, 2, 1) with a size of 3 is passed
    // as (3, 6, 3).
    setBothRows(p.mOrient,
                vfrOrientMatrixScaled(unit, scale * size, order, axis, dir, flags, g, p.mRotation[0]));
    p.mScrollU[0] = p.mScrollU[1] = p.mScrollV[0] = p.mScrollV[1] = 0.0f;
    // The scroll bits are only ever added by birthScroll, so they have to start out clear. With
    // the scroll switch off they stay clear, and the speeds are then not written.
    p.mFrameWord &= 0x0FFFFFFF;
    if (vfrRead<u8>(t, 236) & 0x10) {
        birthScroll(unit, g, p, 264, 240, 0x4000, U::ModelParticle::FrameScrollU,
                    U::ModelParticle::FrameNegativeU, p.mScrollSpeedU);
        birthScroll(unit, g, p, 268, 248, 0x8000, U::ModelParticle::FrameScrollV,
                    U::ModelParticle::FrameNegativeV, p.mScrollSpeedV);
    }
    vfrBirthClose(unit, g, p, &p.mColor[0], 1, &p.mDrawIntensity[0], true);
    p.mDrawIntensity[1] = p.mDrawIntensity[0];
    p.mColor[1] = p.mColor[0];
}

// Birth of a shape particle: pattern and key, intensity, two colours, size, scale and rotation with their
// changes, four growing values, and its orientation matrix (scaled by size times scale) in both slots.
void vfrGenerateShape(U& unit, G& g, P& base, f32 fade, const ZeVector3& dir, u32 flags) {
    auto& p = static_cast<U::ShapeParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const u32 word = vfrRead<u32>(t, 352);
    // For shapes the fields start at bit 8: 0x3500 gives order 5 and axis 3.
    const u32 order = (word >> 8) & 15, axis = (word >> 12) & 15;
    const u16 patternFlags = birthPatternIfSet(unit, g, p, p.mPattern, p.mPatternRandom, p.mPatternPos);
    vfrBirthKey(g, p.mKey, patternFlags);
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    setBoth(p.mDrawIntensity, p.mIntensity);
    birthTwoColours(unit, g, p, fade, (vfrRead<u8>(t, 354) & 15) != 0, vfrRead<u16>(t, 560), 360);
    const f32 size = birthSize(unit, g, p, p.mSizeDelta);
    setBoth(p.mSize, size);
    ZeVector3 scale;
    vfrBirthVector(unit, g, p, vfrRead<u16>(t, 564), 384, 408, 0x200, scale, p.mScaleDelta);
    p.mScale[0] = p.mScale[1] = scale;
    birthRotation(unit, g, p, vfrRead<u16>(t, 562), 432, 456, dir, flags, order, axis, p.mRotation,
                  p.mRotationDelta);
    // The change of each value lies 16 bytes behind its range, so the entries come in two
    // interleaved groups: 480 and 488 with changes at 496 and 504, then 512 and 520 with changes
    // at 528 and 536.
    constexpr u32 kValueAt[4] = {480, 488, 512, 520};
    ZeVector4 values;
    // Track offsets lie at 566, 568, 570 and 572, and running tracks set 0x1000, 0x2000, 0x4000
    // and 0x8000 in turn. The change flag is 0, so a constant change leaves no mark on the
    // particle.
    for (u32 i = 0; i < 4; ++i)
        values[i] = vfrBirthGrowing(unit, g, p, vfrRead<u16>(t, 566 + 2 * i), kValueAt[i], kValueAt[i] + 16,
                                    p.mValueDelta[i], 0, 0x1000u << i, -kNoLimit);
    p.mValues[0] = p.mValues[1] = values;
    setBothRows(p.mOrient,
                vfrOrientMatrixScaled(unit, scale * size, order, axis, dir, flags, g, p.mRotation[0]));
    vfrBirthClose(unit, g, p, &p.mColor[0][0], 2, &p.mDrawIntensity[0], true);
    p.mDrawIntensity[1] = p.mDrawIntensity[0];
    std::memcpy(p.mColor[1], p.mColor[0], sizeof(p.mColor[0]));
}

// Screen rectangles and lights.

void vfrGenerateScreenRect(U& unit, G& g, P& base, f32 fade) {
    auto& p = static_cast<U::ScreenRectParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const u32 word = vfrRead<u32>(t, 48);
    vfrBirthKey(g, p.mKey, 0);
    p.mIntensity = birthIntensity(unit, g, p, p.mIntensityRandom);
    setBoth(p.mDrawIntensity, p.mIntensity);
    // The fade is stored on its own, as this type rolls no colour that could take it.
    setBoth(p.mFade, fade);
    ZeVector3 angles;
    if (const U::Track track = vfrFindTrack(t, vfrRead<u16>(t, 52), kEffectVectorKeySize)) {
        // The three values are kept so that a running track can be evaluated with the same ones
        // again. They are drawn from the last component to the first; changing that order would
        // swap which draw each angle gets.
        p.mDirRandom[2] = unit.random();
        p.mDirRandom[1] = unit.random();
        p.mDirRandom[0] = unit.random();
        angles = vfrEvalTrackVector3(track, vfrTrackTimeP(track, unit, g, p),
                                     {p.mDirRandom[0], p.mDirRandom[1], p.mDirRandom[2]});
        if (!track.isBirthOnly())
            p.mFlags |= 0x80;
    } else {
        // The three angle ranges lie at 56, 64 and 72.
        for (u32 c = 0; c < 3; ++c)
            angles[c] = channelRange(unit, g, 56 + 8 * c);
    }
    const ZeVector3 local = vfrAxisDirection(angles, (word >> 12) & 15, (word >> 8) & 15);
    p.mLocalDir[0] = p.mLocalDir[1] = local;
    p.mWorldDir[0] = p.mWorldDir[1] = transformVector(local, g.mMatrix);
    setBoth(p.mSize, birthSize(unit, g, p, p.mSizeDelta));
    // The low byte of the word at 48 is the number of words. The type block holds them twice, one
    // set for each slot, so it needs room for 2 x n.
    const u32 n = word & 0xFF;
    u32* words = reinterpret_cast<u32*>(vfrTypeBlockOf(g, p));
    // The words lie 32 bytes apart in the type block, so the third is read at 324.
    for (u32 i = 0; i < n; ++i)
        words[i] = vfrRead<u32>(t, 260 + 32 * i);
    if (g.mDrawFlags & U::DrawHookMask)
        unit.onParticleHook(g, words, n, &p.mDrawIntensity[0], &p.mPos[0]);
    // Copies the first set behind itself after the hook, so both sets carry its changes.
    std::memcpy(words + n, words, 4 * size_t(n));
}

// Starts a light particle at birth: attaches its light, keyed by the particle's address and the frame, then
// rolls its intensity, colour, size and two reaches (times the size and the particle scale). A spot light
// (light kind 1) also gets its turned direction and two cone values. The particle dies when no light
// attaches.
void vfrGenerateLight(U& unit, G& g, P& base, f32 fade, const ZeVector3& dir, u32 flags) {
    auto& p = static_cast<U::LightParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const sEffectVFR* system = sEffectVFR::spInstance;
    p.mIdentity = reinterpret_cast<uintptr_t>(&p);
    p.mTimer = system ? system->getFrameCount() : 0;
    // Cleared before the attempt, so a particle whose light is refused does not keep a value from
    // an earlier life.
    p.mLight = 0;
    if (!vfrAttachLight(unit, p, t)) {
        p.mAlive = 0;
        return;
    }
    p.mIntensityValue = birthIntensity(unit, g, p, p.mIntensityRandom);
    setBoth(p.mIntensity, p.mIntensityValue);
    // Written out here because vfrBirthColor reads its pick mode at 48, while a light keeps it at
    // 52, with the track at 54 and the pair at 56.
    if (const U::Track keys = vfrFindTrack(t, vfrRead<u16>(t, 54), kEffectColorKeySize)) {
        p.mColorRandom = unit.random();
        p.mStoredColor = vfrEvalTrackFloat2(keys, vfrTrackTimeP(keys, unit, g, p), p.mColorRandom);
        if (!keys.isBirthOnly())
            p.mFlags |= 0x08;
    } else {
        const u32 pair[2] = {vfrRead<u32>(t, 56), vfrRead<u32>(t, 60)};
        u32 out = 0;
        p.mStoredColor = vfrRandomColor(unit, pair, u8(vfrRead<u8>(t, 52) & 0x1F), out);
    }
    p.mColor[0] = p.mColor[1] = faded(p.mStoredColor, g, fade);
    const f32 size = birthSize(unit, g, p, p.mSizeDelta);
    setBoth(p.mSize, size);
    p.mReachAValue = channelRange(unit, g, 64);
    p.mReachBValue = channelRange(unit, g, 80);
    p.mReachADelta = channelRange(unit, g, 72);
    p.mReachBDelta = channelRange(unit, g, 88);
    // One flag covers both reaches, so a change in either marks the pair.
    if (p.mReachADelta != 0.0f || p.mReachBDelta != 0.0f)
        p.mFlags |= 0x1000;
    const f32 scaled = size * g.mParticleScale;
    setBoth(p.mReachA, p.mReachAValue * scaled);
    setBoth(p.mReachB, p.mReachBValue * scaled);
    if (((vfrRead<u32>(t, 52) >> 8) & 15) == 1) {
        auto& spot = vfrBlockAt<U::SpotRecord>(p, g.mTypeOfs);
        // The word's upper half is the angle track's offset, read again at 110. The lower half
        // holds, from bit 0, the light's axis, the order and the orientation axis, four bits each.
        const u32 word = vfrRead<u32>(t, 108);
        ZeVector3 angles;
        vfrBirthVector(unit, g, p, vfrRead<u16>(t, 110), 112, 136, 0x80, angles, spot.mAngleDelta);
        spot.mAngle[0] = spot.mAngle[1] = angles;
        const ZeMatrix m =
            vfrOrientMatrix(angles, g, size, unit, (word >> 4) & 15, (word >> 8) & 15, dir, flags);
        // Turns the chosen axis by the rolled orientation; the result starts out equal in both
        // slots.
        spot.mDir[0] = spot.mDir[1] = transformVector(effectAxisVector(word & 15), m);
        const f32 coneA = channelRange(unit, g, 160), coneB = channelRange(unit, g, 176);
        spot.mConeADelta = channelRange(unit, g, 168);
        spot.mConeBDelta = channelRange(unit, g, 184);
        // Both cones share one flag, as the reaches do, but a separate bit, so each pair can
        // change without the other.
        if (spot.mConeADelta != 0.0f || spot.mConeBDelta != 0.0f)
            p.mFlags |= 0x2000;
        setBoth(spot.mConeA, coneA);
        setBoth(spot.mConeB, coneB);
    }
    vfrBirthClose(unit, g, p, &p.mColor[0], 1, &p.mIntensity[0], false);
    p.mIntensity[1] = p.mIntensity[0];
    p.mColor[1] = p.mColor[0];
}

// The custom type.

void uEffectVFR::customBirth(Generator& g, Particle& base, f32 fade) {
    // Reached through the wrapper of the same name in the birth table, which passes neither
    // direction nor record, so this birth cannot depend on them.
    auto& p = static_cast<CustomParticle&>(base);
    const u16 patternFlags = birthPatternIfSet(*this, g, p, p.mPattern, p.mPatternRandom, p.mPatternPos);
    vfrBirthKey(g, p.mKey, patternFlags);
    p.mIntensity = birthIntensity(*this, g, p, p.mIntensityRandom);
    setBoth(p.mDrawIntensity, p.mIntensity);
    p.mStoredColor = vfrBirthColor(*this, g, p, vfrRead<u16>(g.mTypeParam, 50), 56, p.mColorRandom, 0x08);
    p.mColor[0] = p.mColor[1] = faded(p.mStoredColor, g, fade);
    // mSizeValue keeps the plain size and mSize the one times the particle scale, whereas the
    // sprite's mSize holds the plain one.
    p.mSizeValue = birthSize(*this, g, p, p.mSizeDelta);
    setBoth(p.mSize, p.mSizeValue * g.mParticleScale);
    vfrBirthClose(*this, g, p, &p.mColor[0], 1, &p.mDrawIntensity[0], true);
    p.mDrawIntensity[1] = p.mDrawIntensity[0];
    p.mColor[1] = p.mColor[0];
}
#endif
