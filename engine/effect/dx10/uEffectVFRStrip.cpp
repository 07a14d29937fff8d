// Random mirroring and colours of the variable-frame-rate births, colour fading, and the set-up of a strip
// particle's point area by its strip mode.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"

#include <algorithm>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

// A range takes 8 bytes, low value first and high value 4 bytes on, so the components of a ranged
// vector lie 8 bytes apart.
f32 range(uEffectVFR& unit, const ZeByteSpan& b, u32 at) {
    return unit.randomRange(vfrRead<f32>(b, at), vfrRead<f32>(b, at + 4));
}

/// A keyed vector with its deltas: from the vector track (three fractions, z first) or from six
/// range draws (value x, delta x, value y, ...). `trackFlag` goes into the particle's flags when the track
/// drives the values every step.
void keyedVector(uEffectVFR& unit, const G& g, P& p, u32 trackOffset, const ZeByteSpan& b, u32 valueAt,
                 u32 deltaAt, u32 trackFlag, ZeVector3& value, ZeVector3& delta) {
    // The track is looked up in the generator's own type parameter, while the ranges come from
    // `b`, which a caller may set to another block.
    const U::Track track = vfrFindTrack(g.mTypeParam, trackOffset, kEffectVectorKeySize);
    if (track) {
        ZeVector3 fractions;
        // The z, y, x order decides which random number goes to which component. Reordering these
        // draws changes the result for the same random sequence.
        fractions.z = unit.random();
        fractions.y = unit.random();
        fractions.x = unit.random();
        value = vfrEvalTrackVector3(track, vfrTrackTimeP(track, unit, g, p), fractions);
        // A birth-only track gives just the starting value. The change per step still comes from
        // the delta ranges, and the track flag stays clear so that the steps add the delta instead
        // of reading the track.
        if (track.isBirthOnly()) {
            for (u32 c = 0; c < 3; ++c)
                delta[c] = range(unit, b, deltaAt + 8 * c);
        } else {
            // Here `delta` holds no change but the random fractions. The steps hand them back to
            // the track evaluation, so the particle keeps its own variation along the keys, and
            // `trackFlag` tells them which meaning applies.
            delta = fractions;
            p.mFlags |= trackFlag;
        }
        return;
    }
    // Value and delta draws alternate per component, so the order is value x, delta x, value y,
    // delta y, value z, delta z.
    for (u32 c = 0; c < 3; ++c) {
        value[c] = range(unit, b, valueAt + 8 * c);
        delta[c] = range(unit, b, deltaAt + 8 * c);
    }
}

/// One curve tangent: from the emission direction, else from its angles through its axis; scaled by
/// the generator scale or turned by `frame`.
ZeVector3 curveTangent(uEffectVFR& unit, const G& g, P& p, const ZeByteSpan& b, u32 n, const ZeVector3& dir,
                       u32 flags, const ZeMatrix& frame, u8* record, u16& curveFlags) {
    // `n` is 0 for the start tangent and 1 for the end tangent. It selects the option bits, the
    // block offsets and the record fields, and the step function repeats the same selection.
    const u8 options = vfrRead<u8>(b, 0);
    const u8 follow = n == 0 ? 0x04 : 0x08, scaled = n == 0 ? 0x01 : 0x02;
    u8* raw = record + (n == 0 ? 96 : 108);
    if ((flags & U::ParticleDirValid) && (options & follow)) {
        if (flags & U::ParticleWorldDir)
            return vfrComponentMul(dir, n == 0 ? g.mWorldScale : g.mScale);
        // The direction is stored before scaling or turning, because the step applies the
        // generator's current scale or matrix to the raw value again.
        vfrPutVector(raw, dir);
        return (options & scaled) ? vfrComponentMul(dir, g.mScale) : transformVector(dir, frame);
    }
    ZeVector3 angles;
    const U::Track track = vfrFindTrack(g.mTypeParam, vfrRead<u32>(b, 120 + 4 * n), kEffectVectorKeySize);
    if (track) {
        ZeVector3 fractions;
        fractions.z = unit.random();
        fractions.y = unit.random();
        fractions.x = unit.random();
        angles = vfrEvalTrackVector3(track, vfrTrackTimeP(track, unit, g, p), fractions);
        if (!track.isBirthOnly()) {
            // The fractions go to 120 or 132 and the matching flag to 0x10 or 0x20. The step
            // evaluates the track again only when it finds that flag, so the two must be set
            // together.
            vfrPutVector(record + (n == 0 ? 120 : 132), fractions);
            curveFlags |= n == 0 ? 0x10 : 0x20;
        }
    } else {
        // Three ranges of 8 bytes make 24 bytes per tangent: 56 to 79 for the start and 80 to 103
        // for the end.
        const u32 at = n == 0 ? 56 : 80;
        for (u32 c = 0; c < 3; ++c)
            angles[c] = range(unit, b, at + 8 * c);
    }
    // The two selector bytes are at 5 and 4 for the start tangent, and at 7 and 6 for the end
    // tangent.
    const ZeVector3 tangent = vfrAxisDirection(angles, vfrRead<u8>(b, 5 + 2 * n), vfrRead<u8>(b, 4 + 2 * n));
    vfrPutVector(raw, tangent);
    return (options & scaled) ? vfrComponentMul(tangent, g.mScale) : transformVector(tangent, frame);
}

// Samples a target point from six floats at `paramsAt` and two words at `typeAt`. The birth number
// is passed along, so the sample can depend on the particle's place in the birth order.
ZeVector3 shapeTarget(uEffectVFR& unit, const G& g, const P& p, const ZeByteSpan& b, u32 paramsAt,
                      u32 typeAt) {
    f32 params[6];
    for (u32 i = 0; i < 6; ++i)
        params[i] = vfrRead<f32>(b, paramsAt + 4 * i);
    return vfrShapeSample(params, unit, vfrRead<u32>(b, typeAt), vfrRead<u32>(b, typeAt + 4), g.mTripleC,
                          p.mBirthNo);
}

}  // namespace

// Opens `keyedVector` to code outside this file, with the type parameter serving both as the
// track's block and as the source of the ranges. The delta goes through a local vector because the
// caller keeps it as a plain array.
void vfrBirthVector(uEffectVFR& unit, const G& g, P& p, u32 track, u32 valueAt, u32 deltaAt, u32 trackFlag,
                    ZeVector3& value, f32 (&delta)[3]) {
    ZeVector3 d;
    keyedVector(unit, g, p, track, g.mTypeParam, valueAt, deltaAt, trackFlag, value, d);
    for (u32 c = 0; c < 3; ++c)
        delta[c] = d[c];
}

// Mirroring and colours.

u16 vfrRandomMirror(const ZeByteSpan& typeBlock, uEffectVFR& unit) {
    // Bit 0x800 permits a random 0x200, and bit 0x400 a random 0x100. A result bit that is already
    // set stays set. With 0xC00 and an odd then an even random word, the result is 0xE00. A word
    // is drawn only for a permitted toss, so the number of draws depends on the flags.
    u16 flags = vfrRead<u16>(typeBlock, 64);
    if ((flags & 0x800) && (unit.randomWord() & 1))
        flags |= 0x200;
    if ((flags & 0x400) && (unit.randomWord() & 1))
        flags |= 0x100;
    return flags;
}

// Mixes two packed colours channel by channel. Channels whose bit is clear keep the first colour,
// and with no channel bit set the function returns before it draws a random number.
u32 vfrRandomColor(uEffectVFR& unit, const u32 (&pair)[2], u8 bits, u32& out) {
    out = pair[0];
    if (!(bits & 0x0F))
        return out;
    u8 first[4], second[4], mixed[4];
    std::memcpy(first, &pair[0], 4);
    std::memcpy(second, &pair[1], 4);
    std::memcpy(mixed, &pair[0], 4);
    // Without bit 0x10 this one draw serves all selected channels, so the result lies on the
    // straight blend between both colours.
    f32 x = unit.random();
    // Channel bits 1, 2, 4, 8: blue, green, red, alpha; bit 0x10 draws anew after each colour channel.
    const struct { u8 mBit, mByte; } channels[] = {{1, 2}, {2, 1}, {4, 0}, {8, 3}};
    for (const auto& c : channels) {
        if (!(bits & c.mBit))
            continue;
        // `x` is the weight of the first colour, and the fraction is cut off. With 200 in the
        // first, 100 in the second and x = 0.25, the channel becomes 75 + 50 = 125.
        mixed[c.mByte] = u8(s32((1.0f - x) * f32(second[c.mByte]) + x * f32(first[c.mByte])));
        // An unselected channel has already been skipped, so it uses up no draw. With bits 0x19,
        // blue takes the first number and alpha the second.
        if ((bits & 0x10) && c.mBit != 8)
            x = unit.random();
    }
    std::memcpy(&out, mixed, 4);
    return out;
}

// The emit mode decides what fading means: modes 1 and 3 scale the alpha byte, modes 2 and 4 scale
// the three colour bytes and leave alpha alone, and other modes pass the colour through.
u32 vfrFadeColor(u32 color, u32& out, const G& g, f32 factor) {
    u8 bytes[4];
    std::memcpy(bytes, &color, 4);
    // The clamp comes before the narrowing to a byte, which would otherwise wrap. 200 times 1.5
    // gives 300 and is stored as 255, and a negative product becomes 0.
    auto faded = [&](u8 v) { return u8(std::clamp(s32(f32(v) * factor), 0, 255)); };
    switch (g.mEmitMode) {
    case 1:
    case 3:
        bytes[3] = faded(bytes[3]);
        break;
    case 2:
    case 4:
        for (u32 c = 0; c < 3; ++c)
            bytes[c] = faded(bytes[c]);
        break;
    default:
        break;
    }
    std::memcpy(&out, bytes, 4);
    return out;
}

// Strip set-up.

void vfrStripAtPosition(P& p, const G& g, u32 n) {
    if (g.mTypeOfs == 0)
        return;
    u8* block = vfrTypeBlockOf(g, p);
    // The block holds three lists of `n` cells of 16 bytes: two point lists, one per state parity,
    // then the position history. With n = 4 they start at 0, 64 and 128 and end at 192. Points are
    // offsets from the particle, so zeros with a history full of the birth position make a strip
    // collapsed onto the particle.
    const ZeVector3 at = vfrSlotPos(p, p.mState);
    for (u32 i = 0; i < n; ++i) {
        vfrSetCell(block, i, {});
        vfrSetCell(block, n + i, {});
        vfrSetCell(block, 2 * size_t(n) + i, at);
    }
}

// Modes that `vfrStripSetup` does not handle itself arrive here and are laid out like mode 0,
// under the same size check.
void uEffectVFR::setupStripCustom(Generator& g, Particle& p, u32 n, u8) {
    if (vfrStripFits(*this, g, 48 * u64(n)))
        vfrStripAtPosition(p, g, n);
}

void vfrStripWithEmission(P& p, const G& g, u32 n, const U::EmitRecord& record) {
    vfrStripAtPosition(p, g, n);
    // The emission record follows the three lists, which is why mode 2 asks for 32 bytes more than
    // mode 0. Bytes 12 to 15 of the record are not copied. The bend step later reads the emission
    // point from here.
    u8* at = vfrTypeBlockOf(g, p) + 48 * size_t(n);
    const u8* words = reinterpret_cast<const u8*>(&record);
    std::memcpy(at, words, 12);
    std::memcpy(at + 16, words + 16, 16);
}

void vfrStripFromRanges(uEffectVFR& unit, G& g, P& p, u32 n, const ZeByteSpan& b, const ZeVector3& dir,
                        u32 flags) {
    // The 72-byte head behind the two point lists holds the scale slots at 0 and 12, the scale
    // delta at 24, the angle slots at 36 and 48, and the angle delta at 60.
    u8* head = vfrTypeBlockOf(g, p) + 32 * size_t(n);
    ZeVector3 scale, scaleDelta, angles, angleDelta;
    keyedVector(unit, g, p, vfrRead<u32>(b, 104), b, 0, 24, 0x200, scale, scaleDelta);
    // Both slots get the birth value, so the first step finds a valid previous value whichever
    // parity the particle starts on.
    vfrPutVector(head, scale);
    vfrPutVector(head + 12, scale);
    vfrPutVector(head + 24, scaleDelta);
    keyedVector(unit, g, p, vfrRead<u32>(b, 108), b, 48, 72, 0x80, angles, angleDelta);
    const u32 word = vfrRead<u32>(b, 96);
    // The turn towards the direction is added to the starting angles alone; the delta is left as
    // drawn.
    if (flags & U::ParticleTurnAngles)
        angles += vfrDirToAngles(dir, flags, unit, g, (word >> 4) & 15, (word >> 8) & 15);
    vfrPutVector(head + 36, angles);
    vfrPutVector(head + 48, angles);
    vfrPutVector(head + 60, angleDelta);
    // The points are laid last, once the head is filled. Birth passes true as the last argument,
    // whereas the step passes the generator's `DrawCarried` state.
    vfrPlaceStripPoints(g, unit, p, n, b, dir, flags, true);
}

// Birth of a sized strip (mode 4): its turn angles and their per-step change, its length from the length
// track (never below 0) or the mode block's range, and the length's change (the track's random draw while
// the track runs), all kept after the `n` point records; then its points laid along the line.
void vfrStripSized(uEffectVFR& unit, G& g, P& p, u32 n, const ZeByteSpan& b, const ZeVector3& dir,
                   u32 flags) {
    // The head takes 48 bytes: angle slots at 0 and 12, the angle delta at 24, length slots at 36
    // and 40, and the length delta at 44.
    u8* head = vfrTypeBlockOf(g, p) + 32 * size_t(n);
    ZeVector3 angles, angleDelta;
    keyedVector(unit, g, p, vfrRead<u32>(b, 72), b, 0, 24, 0x80, angles, angleDelta);
    const u32 word = vfrRead<u32>(b, 48);
    if (flags & U::ParticleTurnAngles)
        angles += vfrDirToAngles(dir, flags, unit, g, (word >> 4) & 15, (word >> 8) & 15);
    vfrPutVector(head, angles);
    vfrPutVector(head + 12, angles);
    vfrPutVector(head + 24, angleDelta);
    f32 len = 0.0f, delta = 0.0f;
    const U::Track track = vfrFindTrack(g.mTypeParam, vfrRead<u32>(b, 76), kEffectFloatKeySize);
    if (track) {
        const f32 r = unit.random();
        len = std::max(0.0f, vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), r));
        if (track.isBirthOnly()) {
            delta = range(unit, b, 64);
            // Flag 0x02 makes the step add the delta and test for the end. A zero delta leaves it
            // clear, so a constant length never ends the particle through that test.
            if (delta != 0.0f)
                p.mFlags |= 0x02;
        } else {
            delta = r;
            p.mFlags |= 0x100;
        }
    } else {
        len = range(unit, b, 56);
        delta = range(unit, b, 64);
        if (delta != 0.0f)
            p.mFlags |= 0x02;
    }
    vfrPut(head + 36, len);
    vfrPut(head + 40, len);
    vfrPut(head + 44, delta);
    vfrPlaceStripLine(g, unit, p, n, b, dir, flags, true);
}

void vfrStripFromShape(P& p, u32 flags, uEffectVFR& unit, G& g, u32 n, const ZeByteSpan& b,
                       const ZeVector3& dir) {
    u8* block = vfrTypeBlockOf(g, p);
    // The shape starts behind the two point lists, on a multiple of 16 bytes. The step computes
    // the same address, so both expressions must change together.
    auto* shape = reinterpret_cast<U::Shape*>(block + ((32 * size_t(n) + 15) & ~size_t(15)));
    vfrShapeInitParticle(*shape, g, unit, p, b, u16(n), dir, flags);
    // The nodes exist only after the shape is initialised. They are copied into both point lists,
    // so either parity shows the birth shape.
    const ZeVector3* nodes = shape->positions(0);
    for (u32 i = 0; i < n; ++i) {
        vfrSetCell(block, i, nodes[i]);
        vfrSetCell(block, n + i, nodes[i]);
    }
}

void vfrStripCurve(uEffectVFR& unit, G& g, P& p, u32 n, const ZeByteSpan& b, u8 countOptions,
                   const ZeVector3& dir, u32 flags) {
    // Mode 5 records start at the block itself, with no point lists in front. That is why their
    // size checks are fixed numbers that do not grow with `n`.
    u8* record = vfrTypeBlockOf(g, p);
    // Bit 0x40 keeps the start tangent updating in the steps and bit 0x80 the end tangent. Both
    // begin set.
    u16 curveFlags = 0xC0;
    vfrPut<u16>(record + 82, vfrRead<u16>(b, 112));
    if (countOptions & 0x03) {
        // Option bits 0x01 and 0x02 limit how many steps one end keeps following. A draw of 0
        // freezes it at birth: the start tangent under 0x01, otherwise the end tangent.
        const u16 segments = u16(unit.randomRangeInt(vfrRead<u16>(b, 128), vfrRead<u16>(b, 130)));
        vfrPut(record + 76, segments);
        if (segments == 0)
            curveFlags &= (countOptions & 0x01) ? ~u16(0x40) : ~u16(0x80);
    }
    const ZeVector3 target = shapeTarget(unit, g, p, b, 144, 168);
    vfrPutVector(record + 160, target);
    f32 len = 0.0f, delta = 0.0f;
    if (countOptions & 0x04) {
        delta = range(unit, b, 136);
        // Under option 0x04 the length is the distance from the particle to the target, and
        // `delta` is a fixed amount on top of it, not a change per step.
        len = length(vfrBaseRotate(g, target) - vfrSlotPos(p, p.mState)) + delta;
        const u32 count = unit.randomRangeInt(vfrRead<u16>(b, 132), vfrRead<u16>(b, 134));
        // This is the share of the remaining distance that a step closes: a count of 3 gives 0.25.
        // Widening to 64 bits before adding 1 keeps the largest count from wrapping to a division
        // by zero.
        vfrPut(record + 144, 1.0f / f32(u64(count) + 1));
    } else {
        const U::Track track = vfrFindTrack(g.mTypeParam, vfrRead<u32>(b, 116), kEffectFloatKeySize);
        if (track) {
            const f32 r = unit.random();
            len = std::max(0.0f, vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), r));
            if (track.isBirthOnly()) {
                delta = range(unit, b, 16);
                // Curve flag 0x04 means that the delta is added in each step, and 0x08 that it is
                // the random draw for the length track. With neither, the length stays constant.
                if (delta != 0.0f)
                    curveFlags |= 0x04;
            } else {
                delta = r;
                curveFlags |= 0x08;
            }
        } else {
            len = std::max(0.0f, range(unit, b, 8));
            delta = range(unit, b, 16);
            if (delta != 0.0f)
                curveFlags |= 0x04;
        }
    }
    vfrPut(record + 64, len);
    vfrPut(record + 68, len);
    vfrPut(record + 72, delta);
    for (u32 i = 0; i < 3; ++i)
        vfrPut(record + 84 + 4 * i, range(unit, b, 32 + 8 * i));
    // A one-point strip has no spacing.
    const f32 spacing = (vfrRead<u8>(b, 0) & 0x10) ? range(unit, b, 104) : 0.0f;
    // The spacing is shared among the n - 1 gaps, so 12 over four points gives 4. The range is
    // drawn whatever `n` is.
    vfrPut(record + 148, n > 1 ? spacing / f32(n - 1) : 0.0f);
    // Both calls may add track flags to `curveFlags`, so the flags are written to the record only
    // after the second one.
    const ZeVector3 start = curveTangent(unit, g, p, b, 0, dir, flags, g.mLocalMatrix, record, curveFlags);
    vfrPutVector(record, start);
    vfrPutVector(record + 16, start);
    const ZeVector3 end = curveTangent(unit, g, p, b, 1, dir, flags, g.mBaseMatrix, record, curveFlags);
    vfrPutVector(record + 32, end);
    vfrPutVector(record + 48, end);
    vfrPut(record + 80, curveFlags);
}

// Birth of an oriented strip (mode 5, sub-mode 1): turned to face the emission direction when the mode block
// asks and the direction is valid, else by its own angles; keeps the direction in both slots, the angles,
// their change, a random length and the shape's target.
void vfrStripOrient(const ZeVector3& dir, uEffectVFR& unit, G& g, P& p, const ZeByteSpan& b, u32 flags) {
    u8* record = vfrTypeBlockOf(g, p);
    const u32 word = vfrRead<u32>(b, 48);
    // Each selector takes four bits. A word of 0x3210 gives axis 0, order 1 and mode 2, and its
    // next four bits, 3, are stored in the record further down.
    const u32 axis = word & 15, order = (word >> 4) & 15, mode = (word >> 8) & 15;
    ZeVector3 stored, angles, delta;
    if (mode != U::kNoAxis && (flags & U::ParticleDirValid)) {
        ZeVector3 turnTo = dir;
        if (flags & U::ParticleWorldDir) {
            ZeMatrix local = g.mLocalMatrix;
            // The translation row is cleared before inverting, so the inverse turns the direction
            // without shifting it.
            local.setRow(3, {}, 1.0f);
            const ZeVector3 inFrame = transformVector(dir, inverse(local));
            stored = vfrComponentMul(inFrame, g.mWorldScale);
            turnTo = normalize(inFrame);
        } else {
            stored = transformVector(dir, g.mLocalMatrix);
        }
        // The angles are those of the rotation that brings the chosen axis onto the direction,
        // expressed in the chosen order.
        angles = effectQuatToEuler(effectAlignQuat(effectAxisVector(axis), turnTo), order);
        for (u32 c = 0; c < 3; ++c)
            delta[c] = range(unit, b, 24 + 8 * c);
    } else {
        keyedVector(unit, g, p, vfrRead<u32>(b, 52), b, 0, 24, 0x80, angles, delta);
        stored = transformVector(vfrAxisDirection(angles, order, axis), g.mLocalMatrix);
    }
    vfrPutVector(record, stored);
    vfrPutVector(record + 16, stored);
    vfrPutVector(record + 32, angles);
    vfrPutVector(record + 44, delta);
    u16 low = 0;
    std::memcpy(&low, record + 60, 2);
    // Only the low four bits of this half-word are replaced; the others keep what the block
    // already held.
    vfrPut<u16>(record + 60, u16((low & ~15u) | ((word >> 12) & 15)));
    vfrPut<u16>(record + 62, 0);
    vfrPut(record + 56, range(unit, b, 56));
    vfrPutVector(record + 64, shapeTarget(unit, g, p, b, 64, 88));
}

void vfrStripOrientCounted(const ZeVector3& dir, uEffectVFR& unit, G& g, P& p, const ZeByteSpan& b,
                           u32 flags) {
    // The plain orientation set-up must run first, because it clears the flags at 62 to which bit
    // 1 is added below.
    vfrStripOrient(dir, unit, g, p, b, flags);
    u8* record = vfrTypeBlockOf(g, p);
    vfrPut(record + 80, range(unit, b, 96));
    vfrPut(record + 84, g.mRandomIndex);
    vfrPut(record + 88, unit.randomRangeInt(vfrRead<u16>(b, 104), vfrRead<u16>(b, 106)));
    u16 orientFlags = 0;
    std::memcpy(&orientFlags, record + 62, 2);
    vfrPut<u16>(record + 62, u16(orientFlags | 1));
}

// Lays out a strip particle's `n` points at its birth. As in the step, a mode whose records do not fit the
// type block sized at set-up leaves the strip unset.
void vfrStripSetup(uEffectVFR& unit, G& g, P& p, u32 n, u8 mode, u8 subMode, u8 countOptions,
                   const ZeByteSpan& b, const ZeVector3& dir, u32 flags, const U::EmitRecord& record) {
    // The sizes are computed in 64 bits, so a large `n` cannot wrap and slip past the size check.
    const u64 lists = 32 * u64(n);
    switch (mode) {
    case 0:
        if (vfrStripFits(unit, g, lists + 16 * u64(n)))
            vfrStripAtPosition(p, g, n);
        break;
    case 1:
        if (vfrStripFits(unit, g, lists + 72))
            vfrStripFromRanges(unit, g, p, n, b, dir, flags);
        break;
    case 2:
        if (vfrStripFits(unit, g, lists + 16 * u64(n) + 32))
            vfrStripWithEmission(p, g, n, record);
        break;
    case 3:
        if (vfrStripFits(unit, g, ((lists + 15) & ~u64(15)) + sizeof(U::Shape) + lists))
            vfrStripFromShape(p, flags, unit, g, n, b, dir);
        break;
    case 4:
        if (vfrStripFits(unit, g, lists + 48))
            vfrStripSized(unit, g, p, n, b, dir, flags);
        break;
    case 5:
        // The flag is set before the size checks, so a mode 5 particle carries it even when its
        // record does not fit.
        p.mFlags |= 0x800;
        if (subMode == 0 && vfrStripFits(unit, g, 176))
            vfrStripCurve(unit, g, p, n, b, countOptions, dir, flags);
        else if (subMode == 1 && vfrStripFits(unit, g, 80))
            vfrStripOrient(dir, unit, g, p, b, flags);
        else if (subMode == 2 && vfrStripFits(unit, g, 96))
            vfrStripOrientCounted(dir, unit, g, p, b, flags);
        break;
    default:
        unit.setupStripCustom(g, p, n, mode);
        break;
    }
}
#endif
