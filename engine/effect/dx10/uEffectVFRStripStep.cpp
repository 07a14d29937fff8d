// The steps of a strip particle's point area by its strip mode: the position history, the placed point
// table, the history bent towards the emission point, the chain of nodes, the straight line, and the curve
// and orientation records of mode 5.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

// Copies bytes instead of casting the pointer, so a vector can be read from any offset of a record
// without an alignment demand. `valueAt` does the same for single values.
ZeVector3 readVector(const u8* at) {
    f32 v[3];
    std::memcpy(v, at, sizeof(v));
    return {v[0], v[1], v[2]};
}

template <class T>
T valueAt(const u8* at) {
    T v;
    std::memcpy(&v, at, sizeof(T));
    return v;
}

// Cells are 16 bytes apart, but only the first 12 are read.
ZeVector3 cell(const u8* base, size_t i) { return readVector(base + 16 * i); }
/// Shifts the position list at 32 x N one entry back and puts the current position first.
void shiftHistory(u8* block, u32 n, const ZeVector3& at) {
    u8* list = block + 32 * size_t(n);
    if (n > 1)
        std::memmove(list + 16, list, 16 * size_t(n - 1));
    vfrSetCell(list, 0, at);
}

/// A keyed vector of a head record: the track relative to the delta field's random values, else the previous
/// slot plus the delta.
ZeVector3 keyedStep(const U& unit, const G& g, const P& p, u32 track, bool followsTrack, const u8* head,
                    u32 slotsAt, u32 deltaAt) {
    // The low bit of the state selects the slot of this step, and the other slot holds the
    // previous step's value.
    const u32 k = p.mState & 1;
    const ZeVector3 delta = readVector(head + deltaAt);
    // On a track the value is evaluated afresh from the stored fractions and does not build on the
    // previous slot. If the track cannot be found, the current slot is returned unchanged.
    if (followsTrack) {
        if (const U::Track keys = vfrFindTrack(g.mTypeParam, track, kEffectVectorKeySize))
            return vfrEvalTrackVector3(keys, vfrTrackTimeP(keys, unit, g, p), delta);
        return readVector(head + slotsAt + 12 * k);
    }
    // With state 5 the current slot is 1, so slot 0 is read: 30 with a delta of 2 gives 32. The
    // next step reads that 32 from slot 1 and gives 34. This relies on the state's low bit
    // flipping between steps.
    return readVector(head + slotsAt + 12 * (k ^ 1)) + delta;
}

/// A curve tangent of a step: from the motion direction under its option, else from its track or the stored
/// raw tangent, scaled under its option or turned by `frame`.
ZeVector3 stepCurveTangent(const U& unit, const G& g, const P& p, const ZeByteSpan& b, u8* record, u32 n,
                           const ZeVector3& dir, u32 flags, const ZeMatrix& frame) {
    // The option bits and record offsets must match those used at birth in `curveTangent`.
    const u8 options = vfrRead<u8>(b, 0);
    const u8 follow = n == 0 ? 0x04 : 0x08, scaled = n == 0 ? 0x01 : 0x02;
    const u16 trackFlag = n == 0 ? 0x10 : 0x20;
    u8* raw = record + (n == 0 ? 96 : 108);
    if ((flags & U::ParticleDirValid) && (options & follow)) {
        if (flags & U::ParticleWorldDir)
            return vfrComponentMul(dir, n == 0 ? g.mWorldScale : g.mScale);
        // Keeping the raw direction lets a later step without a valid direction go on from the
        // last one, unless the tangent has its own track.
        vfrPutVector(raw, dir);
        return (options & scaled) ? vfrComponentMul(dir, g.mScale) : transformVector(dir, frame);
    }
    if (valueAt<u16>(record + 80) & trackFlag) {
        const U::Track keys = vfrFindTrack(g.mTypeParam, vfrRead<u32>(b, 120 + 4 * n), kEffectVectorKeySize);
        if (keys) {
            const ZeVector3 angles = vfrEvalTrackVector3(keys, vfrTrackTimeP(keys, unit, g, p),
                                                         readVector(record + (n == 0 ? 120 : 132)));
            // The track result replaces the raw tangent. Without a track the raw value of an
            // earlier step or of the birth stays and is merely transformed again below, so the
            // tangent still follows changes of the generator's matrix or scale.
            vfrPutVector(raw, vfrAxisDirection(angles, vfrRead<u8>(b, 5 + 2 * n), vfrRead<u8>(b, 4 + 2 * n)));
        }
    }
    const ZeVector3 tangent = readVector(raw);
    return (options & scaled) ? vfrComponentMul(tangent, g.mScale) : transformVector(tangent, frame);
}

// Clears the translation row and leaves the other rows as they are, so any scale in them remains.
ZeMatrix rotationOf(const ZeMatrix& m) {
    ZeMatrix r = m;
    r.setRow(3, {}, 1.0f);
    return r;
}

}  // namespace

// An offset of 0 means that the generator has no type block, so nothing fits. Callers run this
// check before they take the block's address.
bool vfrStripFits(U& unit, const G& g, u64 bytes) {
    return g.mTypeOfs != 0 && bytes <= vfrTypeBlockSize(unit, g.mTypeParam, g.mType);
}

// Counterpart of `setupStripCustom`: modes without a case of their own step as a position history,
// with the same 48 bytes per point.
void U::updateStripCustom(Generator& g, Particle& p, u32 n, u8) {
    if (vfrStripFits(*this, g, 48 * u64(n)))
        vfrStripStepHistory(*this, g, p, n);
}

// Steps a strip particle's points by its mode; false ends the particle. A mode steps only when its records
// fit the type block sized at set-up (else the strip stays as it is); mode 4 ends the particle when its
// changing length shrinks to zero.
bool vfrStripStep(U& unit, G& g, P& p, u32 word, u8 subMode, u8 countOptions, const ZeByteSpan& b,
                  const ZeVector3& dir, u32 flags) {
    // The low byte of the word is the mode and the next byte the point count, so 0x0A04 is mode 4
    // with 10 points. A strip therefore steps at most 255 points.
    const u8 mode = u8(word);
    const u32 n = (word >> 8) & 0xFF;
    const u64 lists = 32 * u64(n);
    switch (mode) {
    case 0:
        if (vfrStripFits(unit, g, lists + 16 * u64(n)))
            vfrStripStepHistory(unit, g, p, n);
        return true;
    case 1:
        if (vfrStripFits(unit, g, lists + 72))
            vfrStripStepRanges(unit, g, p, n, b, dir, flags);
        return true;
    case 2:
        if (vfrStripFits(unit, g, lists + 16 * u64(n) + 32))
            vfrStripStepBend(unit, g, p, n);
        return true;
    case 3:
        if (vfrStripFits(unit, g, ((lists + 15) & ~u64(15)) + sizeof(U::Shape) + lists))
            vfrStripStepShape(unit, g, p, n, flags, dir, b);
        return true;
    case 4:
        // A record that does not fit returns true and keeps the particle. Only a strip that was
        // really stepped can end it.
        return !vfrStripFits(unit, g, lists + 48) || vfrStripStepSized(unit, g, p, n, b, dir, flags);
    case 5:
        // Raises the same flag as the birth does, whenever the unit reports a chain reset, even if
        // the record does not fit.
        if (unit.isChainResetFlag())
            p.mFlags |= 0x800;
        if (subMode == 0 && vfrStripFits(unit, g, 176))
            vfrStripStepCurve(unit, g, p, n, b, countOptions, dir, flags);
        else if (subMode == 1 && vfrStripFits(unit, g, 80))
            vfrStripStepOrient(unit, g, p, b, dir, flags);
        else if (subMode == 2 && vfrStripFits(unit, g, 96))
            vfrStripStepOrientCounted(unit, g, p, b, dir, flags);
        return true;
    default:
        unit.updateStripCustom(g, p, n, mode);
        return true;
    }
}

void vfrStripStepHistory(U&, G& g, P& p, u32 n) {
    u8* block = vfrTypeBlockOf(g, p);
    const ZeVector3 at = vfrSlotPos(p, p.mState);
    // The current position enters the history first, so point 0 always comes out as a zero offset.
    shiftHistory(block, n, at);
    const u8* list = block + 32 * size_t(n);
    u8* points = block + 16 * size_t(n) * (p.mState & 1);
    // Points are offsets from the particle. After moving from 10 to 12 the list holds 12, 10 and
    // the points become 0, -2. Only the list of the current parity is written; the other keeps the
    // previous step.
    for (u32 i = 0; i < n; ++i)
        vfrSetCell(points, i, cell(list, i) - at);
}

void vfrStripStepRanges(U& unit, G& g, P& p, u32 n, const ZeByteSpan& b, const ZeVector3& dir, u32 flags) {
    u8* head = vfrTypeBlockOf(g, p) + 32 * size_t(n);
    const u32 k = p.mState & 1;
    // The scale and angles of this step must be in their slots before the points are placed. Flag
    // 0x200 marks a scale track and 0x80 an angle track, as set at birth.
    vfrPutVector(head + 12 * k, keyedStep(unit, g, p, vfrRead<u32>(b, 104), p.mFlags & 0x200, head, 0, 24));
    vfrPutVector(head + 36 + 12 * k,
                 keyedStep(unit, g, p, vfrRead<u32>(b, 108), p.mFlags & 0x80, head, 36, 60));
    vfrPlaceStripPoints(g, unit, p, n, b, dir, flags, (g.mDrawFlags & U::DrawCarried) != 0);
}

void vfrStripStepBend(U& unit, G& g, P& p, u32 n) {
    u8* block = vfrTypeBlockOf(g, p);
    const ZeVector3 at = vfrSlotPos(p, p.mState);
    shiftHistory(block, n, at);
    auto& record = *reinterpret_cast<U::EmitRecord*>(block + 48 * size_t(n));
    ZeVector3 target;
    if (g.mpEntryRes && g.mpEntryRes->mpStrip) {
        // The path sampling works on a local copy of the emission point, which may come back moved
        // along the path.
        ZeVector3 point = record.mPoint, way;
        const bool isWorld =
            vfrSamplePath(way, g, unit, point, record, 0, false) && vfrSampleInWorld(unit, g);
        // A sample already in world space is used as it is. Otherwise the point goes through the
        // generator's scale and then its matrix, as does the plain emission point below.
        target = isWorld ? point : transformPoint(vfrComponentMul(point, g.mScale), g.mMatrix);
    } else {
        target = transformPoint(vfrComponentMul(record.mPoint, g.mScale), g.mMatrix);
    }
    const u8* list = block + 32 * size_t(n);
    u8* points = block + 16 * size_t(n) * (p.mState & 1);
    for (u32 i = 1; i + 1 < n; ++i) {
        // The squared weight keeps the front of the strip close to its history and pulls the rear
        // to the target. With n = 5 the inner points get weights 0.0625, 0.25 and 0.5625.
        const f32 t = f32(i) / f32(n - 1), w = t * t;
        vfrSetCell(points, i, cell(list, i) * (1.0f - w) + target * w - at);
    }
    // The two ends are set directly: the first on the particle, the last on the target. A strip of
    // one point gets just the target.
    if (n > 1)
        vfrSetCell(points, 0, {});
    if (n > 0)
        vfrSetCell(points, n - 1, target - at);
}

bool vfrStripStepSized(U& unit, G& g, P& p, u32 n, const ZeByteSpan& b, const ZeVector3& dir, u32 flags) {
    u8* head = vfrTypeBlockOf(g, p) + 32 * size_t(n);
    const u32 k = p.mState & 1;
    vfrPutVector(head + 12 * k, keyedStep(unit, g, p, vfrRead<u32>(b, 72), p.mFlags & 0x80, head, 0, 24));
    const f32 delta = valueAt<f32>(head + 44);
    // With neither length flag set, this slot still holds the birth length, because both slots
    // started equal.
    f32 len = valueAt<f32>(head + 36 + 4 * k);
    if (p.mFlags & 0x100) {
        // A tracked length stops at 0 and does not end the particle, unlike the changing length
        // below.
        if (const U::Track keys = vfrFindTrack(g.mTypeParam, vfrRead<u32>(b, 76), kEffectFloatKeySize))
            len = std::max(0.0f, vfrEvalTrackFloat(keys, vfrTrackTimeP(keys, unit, g, p), delta));
    } else if (p.mFlags & 0x02) {
        // A length of 10 with a delta of -3 gives 7, 4 and 1, and the fourth step reaches -2 and
        // returns false. That happens before the slot is written or any point is placed.
        len = valueAt<f32>(head + 36 + 4 * (k ^ 1)) + delta;
        if (len <= 0.0f)
            return false;
    }
    vfrPut(head + 36 + 4 * k, len);
    vfrPlaceStripLine(g, unit, p, n, b, dir, flags, (g.mDrawFlags & U::DrawCarried) != 0);
    return true;
}

void vfrStripStepShape(U& unit, G& g, P& p, u32 n, u32 flags, const ZeVector3& dir, const ZeByteSpan& b) {
    u8* block = vfrTypeBlockOf(g, p);
    auto& shape = *reinterpret_cast<U::Shape*>(block + ((32 * size_t(n) + 15) & ~size_t(15)));
    // The shape's times are updated first, so the nodes copied below belong to this step.
    vfrShapeSetTimes(g, shape, unit, p, b, dir, flags);
    const ZeVector3* nodes = shape.positions(0);
    u8* points = block + 16 * size_t(n) * (p.mState & 1);
    // The shape may have fewer nodes than the strip has points. The cells beyond them keep their
    // earlier contents.
    const u32 copied = std::min<u32>(n, shape.mNodeNum);
    for (u32 i = 0; i < copied; ++i)
        vfrSetCell(points, i, nodes[i]);
}

void vfrStripStepCurve(U& unit, G& g, P& p, u32 n, const ZeByteSpan& b, u8 options, const ZeVector3& dir,
                       u32 flags) {
    u8* record = vfrTypeBlockOf(g, p);
    const u32 k = p.mState & 1;
    u16 curveFlags = valueAt<u16>(record + 80);
    if (options & 0x03) {
        // A stored count of 2 lets the tangent follow for two more steps, and the third finds 0
        // and clears its bit. The flags are written back at the end, so the tangent stays frozen.
        const u16 count = valueAt<u16>(record + 76);
        if (count != 0)
            vfrPut<u16>(record + 76, u16(count - 1));
        else
            curveFlags &= (options & 0x01) ? ~u16(0x40) : ~u16(0x80);
    }
    const f32 previous = valueAt<f32>(record + 64 + 4 * (k ^ 1));
    f32 len = valueAt<f32>(record + 64 + 4 * k);
    const f32 delta = valueAt<f32>(record + 72);
    if (!(options & 0x04)) {
        if (curveFlags & 0x08) {
            if (const U::Track keys = vfrFindTrack(g.mTypeParam, vfrRead<u32>(b, 116), kEffectFloatKeySize))
                len = std::max(0.0f, vfrEvalTrackFloat(keys, vfrTrackTimeP(keys, unit, g, p), delta));
        } else if (curveFlags & 0x04) {
            // A shrinking curve stops at length 0 and lives on, whereas a sized strip ends its
            // particle there.
            len = std::max(0.0f, previous + delta);
        }
    } else if ((curveFlags & 0xC0) == 0xC0) {
        const f32 d = length(vfrBaseRotate(g, readVector(record + 160)) - vfrSlotPos(p, p.mState)) + delta;
        // A one-point curve has no threshold: it takes the distance at once.
        const bool isNear = n <= 1 || std::fabs(d - previous) < d / f32(n - 1);
        len = isNear ? d : previous + valueAt<f32>(record + 144) * (d - previous);
    }
    vfrPut(record + 64 + 4 * k, len);
    // A frozen tangent is not written, so its two slots keep what they last held.
    if (curveFlags & 0x40)
        vfrPutVector(record + 16 * k,
                     stepCurveTangent(unit, g, p, b, record, 0, dir, flags, rotationOf(g.mLocalMatrix)));
    if (curveFlags & 0x80)
        vfrPutVector(record + 32 + 16 * k,
                     stepCurveTangent(unit, g, p, b, record, 1, dir, flags, rotationOf(g.mBaseMatrix)));
    vfrPut(record + 80, curveFlags);
}

// Each step an oriented strip turns to the emission direction again when the mode block asks and the
// direction is valid, else its angles follow their track or change by their delta; the direction goes into
// the current slot.
void vfrStripStepOrient(U& unit, G& g, P& p, const ZeByteSpan& b, const ZeVector3& dir, u32 flags) {
    u8* record = vfrTypeBlockOf(g, p);
    const u32 word = vfrRead<u32>(b, 48);
    const u32 axis = word & 15, order = (word >> 4) & 15, mode = (word >> 8) & 15;
    const ZeMatrix local = rotationOf(g.mLocalMatrix);
    ZeVector3 stored;
    if (mode != U::kNoAxis && (flags & U::ParticleDirValid)) {
        ZeVector3 turnTo = dir;
        if (flags & U::ParticleWorldDir) {
            // The world direction is brought into the generator's local frame before alignment.
            // The inverse may change its length, so it is made a unit vector again.
            turnTo = vfrUnitOrSelf(transformVector(dir, rotationOf(inverse(local))));
            stored = vfrComponentMul(dir, g.mWorldScale);
        } else {
            stored = transformVector(dir, local);
        }
        // The angles have a single slot, which is overwritten here. If the direction later becomes
        // invalid, the branch below turns on from these angles.
        vfrPutVector(record + 32, effectQuatToEuler(effectAlignQuat(effectAxisVector(axis), turnTo), order));
    } else {
        ZeVector3 angles = readVector(record + 32);
        const ZeVector3 delta = readVector(record + 44);
        const U::Track keys = (p.mFlags & 0x80)
                                  ? vfrFindTrack(g.mTypeParam, vfrRead<u32>(b, 52), kEffectVectorKeySize)
                                  : U::Track();
        // On a track, `delta` holds the random fractions and the result replaces the old angles.
        // Without one, it is the change added to them in this step.
        angles = keys ? vfrEvalTrackVector3(keys, vfrTrackTimeP(keys, unit, g, p), delta) : angles + delta;
        vfrPutVector(record + 32, angles);
        stored = transformVector(vfrAxisDirection(angles, order, axis), local);
    }
    vfrPutVector(record + 16 * (p.mState & 1), stored);
}

void vfrStripStepOrientCounted(U& unit, G& g, P& p, const ZeByteSpan& b, const ZeVector3& dir, u32 flags) {
    vfrStripStepOrient(unit, g, p, b, dir, flags);
    u8* record = vfrTypeBlockOf(g, p);
    const u32 count = valueAt<u32>(record + 88);
    // The countdown is tested before it is lowered. A draw of 3 passes three steps, and the fourth
    // draws a new count and raises bit 1, while a draw of 0 does so again on the next step.
    if (count != 0) {
        vfrPut<u32>(record + 88, count - 1);
        return;
    }
    vfrPut<u32>(record + 88, unit.randomRangeInt(vfrRead<u16>(b, 104), vfrRead<u16>(b, 106)));
    vfrPut<u16>(record + 62, u16(valueAt<u16>(record + 62) | 1));
}
#endif
