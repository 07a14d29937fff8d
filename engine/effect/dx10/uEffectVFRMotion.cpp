// The motion modes of the variable-frame-rate particles at birth, and the placements of the modes that carry
// a particle along a path, a chain, an offset or an axis.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectPathLength.h"
#include "rEffectStrip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

// The word at 0x04 packs two 4-bit codes: the axis in bits 8 to 11 and the angle order in bits 12
// to 15. A word of 0x2100 gives axis 1 and order 2.
u32 axisCode(const G& g) { return (vfrRead<u32>(g.mMotionParam, 0x04) >> 8) & 15; }
u32 angleOrder(const G& g) { return (vfrRead<u32>(g.mMotionParam, 0x04) >> 12) & 15; }

// Reads three interleaved pairs of bounds, so a triple at 0x10 takes its first component from 0x10
// and 0x14, the next from 0x18 and 0x1c, and ends just before 0x28. The draws are made in
// component order.
ZeVector3 rangedTriple(uEffectVFR& unit, const ZeByteSpan& b, u32 at) {
    ZeVector3 v;
    for (u32 c = 0; c < 3; ++c)
        v[c] = unit.randomRange(vfrRead<f32>(b, at + 8 * c), vfrRead<f32>(b, at + 8 * c + 4));
    return v;
}

/// A vector track in its form (header bit 8: the ranged keys with three integer draws, else three fractions),
/// the draws kept in `stored`.
ZeVector3 evalVectorTrack(uEffectVFR& unit, const G& g, const P& p, const U::Track& track, u32 (&stored)[3]) {
    const u32 time = vfrTrackTimeP(track, unit, g, p);
    if (track.mHeader & 0x100) {
        for (u32& word : stored)
            word = unit.randomWord();
        return vfrEvalTrackVector4(track, time, stored);
    }
    ZeVector3 fractions;
    for (u32 c = 0; c < 3; ++c) {
        fractions[c] = unit.random();
        // The bits of the float are copied, not its value converted: a fraction of 0.5 is kept as
        // 0x3F000000. Whoever reads the draws back has to know which form the track had, which is
        // why callers record MotionDirRanged.
        std::memcpy(&stored[c], &fractions[c], 4);
    }
    return vfrEvalTrackVector3(track, time, fractions);
}

/// The speed from its track (flag 0x40 when it follows it) or its range.
void initSpeed(uEffectVFR& unit, const G& g, const P& p, U::MotionPart& m) {
    const ZeByteSpan& b = g.mMotionParam;
    const U::Track track = vfrFindTrack(b, vfrRead<u16>(b, 0x3a), kEffectFloatKeySize);
    if (track) {
        // The draw is kept beside the speed so that the track can be evaluated again later with
        // the same random choice. A birth-only track is evaluated just here and leaves
        // MotionSpeedTrack unset.
        m.mSpeedRandom = unit.random();
        m.mSpeed = vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), m.mSpeedRandom);
        if (!track.isBirthOnly())
            m.mMotionFlags |= U::MotionSpeedTrack;
    } else {
        m.mSpeed = unit.randomRange(vfrRead<f32>(b, 0x28), vfrRead<f32>(b, 0x2c));
    }
}

// Birth of a free-flying particle: its world direction from the angle track or the ranged angles (turned
// by the emission direction), its speed, acceleration, gravity (times the world's y scale unless option 0x2)
// and fall. Sets `dir` to the flight direction and flags it valid and in world space.
u32 initFree(uEffectVFR& unit, G& g, P& p, ZeVector3& dir, u32 flags, bool hasAccelVec) {
    const ZeByteSpan& b = g.mMotionParam;
    U::MotionFree& m = vfrMotionOf<U::MotionFree>(g, p);
    const u8 options = vfrRead<u8>(b, 0x00);
    // Assigned before the direction and speed are set up, since both of those only add bits to the
    // flags.
    m.mMotionFlags = 0;
    if (g.mDrawFlags & U::DrawCarried)
        m.mMotionFlags = U::MotionCarriedOnce | ((options & 0x8) ? U::MotionCarriedAlways : 0);
    ZeVector3 way;
    const U::Track angles = vfrFindTrack(b, vfrRead<u16>(b, 0x38), kEffectVectorKeySize);
    if (angles) {
        const ZeVector3 a = evalVectorTrack(unit, g, p, angles, m.mDirRandom);
        if (!angles.isBirthOnly())
            m.mMotionFlags |= U::MotionDirTrack | ((angles.mHeader & 0x100) ? U::MotionDirRanged : 0);
        // Zero flags make vfrMotionDirToWorld skip its blend, so a direction from the angle track
        // ignores the emission direction. Only the ranged angles below are mixed with it.
        way = vfrMotionDirToWorld(g, unit, a, {}, 0);
    } else {
        way = vfrMotionDirToWorld(g, unit, rangedTriple(unit, b, 0x10), dir, flags);
    }
    initSpeed(unit, g, p, m);
    m.mAccel = unit.randomRange(vfrRead<f32>(b, 0x40), vfrRead<f32>(b, 0x44));
    m.mGravity = unit.randomRange(vfrRead<f32>(b, 0x30), vfrRead<f32>(b, 0x34)) *
                 ((options & 0x2) ? 1.0f : g.mWorldScale.y);
    vfrStartFall(unit, g, p, m, vfrFindTrack(b, vfrRead<u16>(b, 0x3c), kEffectFloatKeySize));
    // The direction still carries the generator's scale and is not normalized here, so the scale
    // also affects the speed. With an identity matrix, a way of (0, 0, 1), a z scale of 2 and a
    // speed of 3, the velocity is (0, 0, 6).
    m.mVelocity = way * m.mSpeed;
    if (hasAccelVec)
        m.mAccelVec = way * m.mAccel;
    dir = way;
    return U::ParticleDirValid | U::ParticleWorldDir;
}

/// The shared birth of modes 3 to 6 up to the release countdown; the mode's angle slot and record are
/// written by the caller's layout.
void initWay(uEffectVFR& unit, G& g, P& p, U::MotionPart& m) {
    const ZeByteSpan& b = g.mMotionParam;
    // This assignment drops all earlier flags, so initWay has to run before initAngle, which adds
    // the turn bits.
    m.mMotionFlags = U::MotionOnWay;
    // Mode 5 gets no speed, acceleration or distance here. vfrInitMotionOffset reads the word at
    // 0x70 as a track offset, where the other modes have the lower bound of the starting distance.
    if (g.mMotionMode != 5) {
        initSpeed(unit, g, p, m);
        m.mAccel = unit.randomRange(vfrRead<f32>(b, 0x48), vfrRead<f32>(b, 0x4c));
        // Both slots start at the same distance, so the slot chosen by the particle's state does
        // not matter at birth.
        m.mDistance[0] = m.mDistance[1] = unit.randomRange(vfrRead<f32>(b, 0x70), vfrRead<f32>(b, 0x74));
    }
}

// Sets the particle's turn angles and decides whether placements apply them. MotionTurned stays
// off for a zero angle that cannot change, which spares finalPlacement the matrix. A track that
// goes on after birth sets it even when the first angle is zero, because a later value may turn
// the particle.
void initAngle(uEffectVFR& unit, const G& g, const P& p, U::MotionPart& m, ZeVector3& angle) {
    const ZeByteSpan& b = g.mMotionParam;
    const U::Track track = vfrFindTrack(b, vfrRead<u16>(b, 0x38), kEffectVectorKeySize);
    if (track) {
        angle = evalVectorTrack(unit, g, p, track, m.mDirRandom);
        if (!track.isBirthOnly())
            m.mMotionFlags |=
                U::MotionTurned | U::MotionDirTrack | ((track.mHeader & 0x100) ? U::MotionDirRanged : 0);
        else if (angle != ZeVector3())
            m.mMotionFlags |= U::MotionTurned;
    } else {
        angle = rangedTriple(unit, b, 0x10);
        if (angle != ZeVector3())
            m.mMotionFlags |= U::MotionTurned;
    }
}

// Fills the 16-bit countdown from a track or an integer range. The track value is clamped before
// narrowing: 70000 becomes 65535 instead of wrapping to 4464, and -5 becomes 0. The track time is
// taken without the particle, unlike that of the speed and angle tracks.
void initRelease(uEffectVFR& unit, const G& g, U::MotionPart& m) {
    const ZeByteSpan& b = g.mMotionParam;
    const U::Track track = vfrFindTrack(b, vfrRead<u16>(b, 0x42), kEffectIntKeySize);
    if (track)
        m.mMotionInt = u16(
            std::clamp(vfrEvalTrackInt(track, vfrTrackTime(track, unit, g), unit.randomWord()), 0, 0xFFFF));
    else
        m.mMotionInt = u16(unit.randomRangeInt(vfrRead<u16>(b, 0x44), vfrRead<u16>(b, 0x46)));
}

/// The generator-space offset `o` at the emission point `e`, on the bound resource when there is one.
ZeVector3 finalPlacement(uEffectVFR& unit, G& g, ZeVector3 o, const ZeVector3& angle, u16 motionFlags,
                         U::EmitRecord& record) {
    // The turn comes first, so the angles rotate only the offset and not the emission point that
    // is added to it afterwards.
    if (motionFlags & U::MotionTurned)
        o = transformVector(o, effectEulerToMatrix(angleOrder(g), angle));
    if (g.mpEntryRes && g.mpEntryRes->mpStrip)
        return vfrPlaceOnBoundResource(o, unit, g, record);
    // The emission point and the offset are summed before scaling. A point of (1, 0, 0) and an
    // offset of (0, 2, 0) at scale 2 give (2, 4, 0), which the generator's matrix then takes to
    // its final place.
    return transformPoint(vfrComponentMul(record.mPoint + o, g.mScale), g.mMatrix);
}

/// The placement `place` at the particle's distance in slot `k`; with flag 0x10000 also aimed at the place
/// one step further on, the direction then valid and in world space.
template <class M, class Place>
u32 placeAimed(M& m, u32 k, u32 flags, ZeVector3& pos, ZeVector3& dir, Place place) {
    if (!(flags & U::ParticleAxis))
        return place(pos);
    // The distance is saved because a placement may write back a wrapped or clamped one. The place
    // ahead is sampled first, so that the state left in the slot belongs to the real position. Its
    // result bits are dropped, so running out one step ahead does not count for this one. At
    // distance 3 and speed 0.5 the places are taken at 3.5, then at 3.
    const f32 d = m.mDistance[k];
    m.mDistance[k] = d + m.mSpeed;
    ZeVector3 ahead;
    place(ahead);
    m.mDistance[k] = d;
    const u32 bits = place(pos);
    dir = normalize(ahead - pos);
    return bits | flags | U::ParticleDirValid | U::ParticleWorldDir;
}

}  // namespace

ZeVector3 vfrMotionDirToWorld(const G& g, uEffectVFR& unit, const ZeVector3& angles, const ZeVector3& dir,
                              u32 flags) {
    // Turns angles into a world direction and, when `dir` is valid, mixes that in by a random
    // share b: 0 keeps the particle's own direction, 1 takes `dir`. The share is drawn only in
    // that case, so the flags also decide how many random numbers are used.
    const ZeVector3 way = vfrAxisDirection(angles, angleOrder(g), axisCode(g));
    if (!(flags & U::ParticleDirValid))
        return transformVector(vfrComponentMul(way, g.mScale), g.mMatrix);
    const f32 b = unit.randomRange(vfrRead<f32>(g.mCommon, 0xd8), vfrRead<f32>(g.mCommon, 0xdc));
    // A world-space `dir` is mixed after the particle's own direction has gone to world space, and
    // the sum is not normalized. Otherwise `dir` is in the generator's space, where the mix is
    // normalized first and then scaled and transformed.
    if (flags & U::ParticleWorldDir) {
        const ZeVector3 w = transformVector(vfrComponentMul(way, g.mScale), g.mMatrix);
        return w * (1.0f - b) + vfrComponentMul(dir, g.mWorldScale) * b;
    }
    const ZeVector3 u = normalize(way * (1.0f - b) + dir * b);
    return transformVector(vfrComponentMul(u, g.mScale), g.mMatrix);
}

// Free flight that also keeps the acceleration as a vector along the birth direction.
u32 vfrInitMotionAccel(uEffectVFR& unit, G& g, P& p, ZeVector3& dir, u32 flags) {
    return initFree(unit, g, p, dir, flags, true);
}

// Free flight without the acceleration vector: the scalar acceleration is still drawn, but
// mAccelVec is not written.
u32 vfrInitMotionVelocity(uEffectVFR& unit, G& g, P& p, ZeVector3& dir, u32 flags) {
    return initFree(unit, g, p, dir, flags, false);
}

u32 vfrInitMotionPath(uEffectVFR& unit, G& g, P& p, const U::EmitRecord& record, ZeVector3& pos,
                      ZeVector3& dir, u32 flags) {
    U::MotionPath& m = vfrMotionOf<U::MotionPath>(g, p);
    initWay(unit, g, p, m);
    m.mPathParam[0] = m.mPathParam[1] = 0.0f;
    // The record has to be in place before placeAimed runs, because the placement reads the
    // emission point from this copy and not from the argument.
    m.mEmitRecord = record;
    initAngle(unit, g, p, m, m.mAngle);
    initRelease(unit, g, m);
    const u32 k = p.mState & 1;
    // Each placement starts the path's cursor from the path's start.
    return placeAimed(m, k, flags, pos, dir, [&](ZeVector3& at) {
        m.mPathParam[k] = 0.0f;
        return vfrPlaceOnPath(unit, g, m, at, k);
    });
}

// Keeps just the emission point, not the whole record, since the trail placement never samples the
// bound resource. It is not aimed either, so no direction is produced.
u32 vfrInitMotionTrail(uEffectVFR& unit, G& g, P& p, const U::EmitRecord& record, ZeVector3& pos) {
    U::MotionTrail& m = vfrMotionOf<U::MotionTrail>(g, p);
    initWay(unit, g, p, m);
    m.mEmitPoint = record.mPoint;
    initAngle(unit, g, p, m, m.mAngle);
    initRelease(unit, g, m);
    return vfrPlaceOnTrail((g.mDrawFlags & U::DrawDirSlot) ? 1 : 0, g, m, pos, p.mState & 1);
}

u32 vfrInitMotionOffset(uEffectVFR& unit, G& g, P& p, const U::EmitRecord& record, ZeVector3& pos) {
    const ZeByteSpan& b = g.mMotionParam;
    U::MotionOffset& m = vfrMotionOf<U::MotionOffset>(g, p);
    initWay(unit, g, p, m);
    m.mEmitRecord = record;
    initAngle(unit, g, p, m, m.mAngle);
    ZeVector3 offset;
    const U::Track track = vfrFindTrack(b, vfrRead<u32>(b, 0x70), kEffectVectorKeySize);
    if (track) {
        ZeVector3 fractions;
        for (u32 c = 0; c < 3; ++c)
            fractions[c] = m.mOffsetRandom[c] = unit.random();
        offset = vfrEvalTrackVector3(track, vfrTrackTimeP(track, unit, g, p), fractions);
    }
    initRelease(unit, g, m);
    vfrPlaceAtOffset(offset, m, unit, g, pos);
    return 0;
}

u32 vfrInitMotionAxis(uEffectVFR& unit, G& g, P& p, const U::EmitRecord& record, ZeVector3& pos,
                      ZeVector3& dir, u32 flags) {
    U::MotionAxis& m = vfrMotionOf<U::MotionAxis>(g, p);
    initWay(unit, g, p, m);
    m.mEmitRecord = record;
    initAngle(unit, g, p, m, m.mAngle);
    initRelease(unit, g, m);
    const u32 k = p.mState & 1;
    return placeAimed(m, k, flags, pos, dir,
                      [&](ZeVector3& at) { return vfrPlaceOnAxis(m, k, unit, g, at); });
}

// Placements.

u32 vfrPlaceOnPath(uEffectVFR& unit, G& g, U::MotionPath& m, ZeVector3& pos, u32 k) {
    const ZeByteSpan& b = g.mMotionParam;
    const u32 word = vfrRead<u32>(b, 0x78);
    const uCoord* parent = zeCast<uCoord>(unit.getParent());
    const bool throughJoint = parent && (word & 0x4000) && (unit.getUnitState() & U::UnitModelParent);
    if (throughJoint)
        m.mPathParam[k] = 0.0f;
    // The table holds running arc lengths, `samples` entries for each segment, and its last entry
    // is the path's total length. The lookup turns a distance into `h`, a fractional index from 0
    // to `end`. Without a table or with zero length, `h` stays 0 and the distance is left alone.
    u32 samples = 0, segments = 0, points = 0;
    vfrPathTableSize(g, samples, segments, points);
    const bool closed = (word & 0x800) != 0;
    const u32 end = samples * segments;
    const f32* table = reinterpret_cast<const f32*>(g.mpMotionRecord);
    const f32 total = table && end != 0 ? table[end - 1] : 0.0f;
    f32 d = m.mDistance[k];
    f32 h0 = m.mPathParam[k];
    f32 h = 0.0f;
    u32 result = 0;
    if (total > 0.0f) {
        // A closed path wraps the distance into one lap: with a total of 10, a distance of 23
        // becomes 3 and -3 becomes 7. The cursor restarts at 0 because the old one belongs to the
        // distance before the wrap.
        if (closed) {
            if (d < 0.0f) {
                const f32 q = std::trunc(-d / total);
                d = total - (-d - q * total);
                h0 = 0.0f;
            } else if (d >= total) {
                const f32 q = std::trunc(d / total);
                d = d - q * total;
                h0 = 0.0f;
            }
            h = effectArcLookup(table, end, d, h0);
        } else if (d >= total) {
            h = f32(end);
            result = 0x400;
        } else if (d >= 0.0f) {
            h = effectArcLookup(table, end, d, h0);
        }
    }
    m.mDistance[k] = d;
    m.mPathParam[k] = h;

    const rEffectStrip* path = g.mpEntryRes ? g.mpEntryRes->mpMoveStrip : nullptr;
    const u32 part = vfrRead<u16>(b, 0x7a);
    const ZeVector3& scale = g.mMotionVec;
    ZeVector3 point, dir;
    if (path && points != 0) {
        // When `end` is 0, `h` is 0 too and this test fails, so the divisions by `samples` below
        // never see a zero.
        if (h < f32(end)) {
            const u32 i = u32(h);
            const u32 segment = i / samples;
            // With 8 samples a segment, an `h` of 19.5 falls in segment 2, and the fraction along
            // it is (3 + 0.5) / 8 = 0.4375.
            const f32 f = (f32(i % samples) + (h - f32(i))) / f32(samples);
            const u32 next = (segment + 1) % points, after = (segment + 2) % points;
            switch (word & 0xFF) {
            case 1:
                path->evalLinearLocal(part, segment, next, f, scale, point, dir);
                break;
            case 2:
                // On an open path `after` wraps to a lower index when no point follows `next`.
                // With 4 points, segment 2 has next 3 and after 0, so this last stretch is drawn
                // straight instead of bending towards the first point.
                if (!closed && next >= after)
                    path->evalLinearLocal(part, segment, next, f, scale, point, dir);
                else
                    path->evalHermiteLocal(part, segment, next, after, f, scale, point, dir);
                break;
            case 3: {
                u32 index[4], span = 0;
                vfrCubicWindow(segment, points, closed, index, span);
                path->evalCubicLocal(part, index, span, f, scale, point, dir);
                break;
            }
            default:
                break;
            }
        } else {
            path->evalLinearLocal(part, points - 1, points - 1, 0.0f, scale, point, dir);
        }
    }
    if (throughJoint) {
        // A negative joint number means the unit's own parent number, taken as at least 0. This
        // route uses the joint's matrix alone: the turn, the emission point and the generator's
        // matrix are not applied.
        s32 jointNo = vfrRead<s32>(g.mCommon, 0x3c);
        if (jointNo < 0)
            jointNo = std::max(0, unit.getParentNo());
        pos = transformPoint(point, *parent->getWorldMatrix(jointNo));
    } else {
        pos = finalPlacement(unit, g, point, m.mAngle, m.mMotionFlags, m.mEmitRecord);
    }
    return result;
}

u32 vfrPlaceOnTrail(u32 table, G& g, U::MotionTrail& m, ZeVector3& pos, u32 k) {
    const ZeVector3 root = g.getPos();
    auto* shape = reinterpret_cast<U::Shape*>(g.mpMotionRecord);
    // The node count is limited to what the shape holds. With no shape or no nodes the particle
    // sits at the generator position plus the emission offset.
    const u32 nodes = shape ? std::min<u32>(vfrRead<u8>(g.mMotionParam, 0x78), shape->mNodeNum) : 0;
    ZeVector3 point = root;
    u32 result = 0;
    if (nodes != 0) {
        const ZeVector3* at = shape->positions(table & 1);
        const f32 d = m.mDistance[k];
        if (d < shape->mLength) {
            f32 sum = 0.0f;
            ZeVector3 last;
            bool isFound = false;
            for (u32 j = 0; j + 1 < nodes && !isFound; ++j) {
                const ZeVector3 v = at[j + 1] - at[j];
                last = v;
                const f32 c = sum + length(v);
                // Nodes that coincide add no length and are skipped, which also keeps the division
                // below from having a zero divisor.
                if (c <= sum)
                    continue;
                if (c > d) {
                    // Node positions are relative to the generator, hence the added root. With
                    // segments 2 and 3 long, a distance of 3.5 lies (3.5 - 2) / (5 - 2) = 0.5
                    // along the second.
                    point = at[j] + root + v * ((d - sum) / (c - sum));
                    isFound = true;
                }
                sum = c;
            }
            if (!isFound)
                point = at[nodes - 1] + root + last;
        } else {
            point = at[nodes - 1] + root;
            result = 0x400;
        }
    }
    const ZeVector3 emission = transformVector(vfrComponentMul(m.mEmitPoint, g.mScale), g.mMatrix);
    // The shape is tested as well because the turn below reads its first force.
    if (!(m.mMotionFlags & U::MotionTurned) || !shape) {
        pos = point + emission;
        return result;
    }
    // Turned about the generator position: into the generator's frame, by the angles and by the turn of the
    // motion axis onto the chain's first force.
    ZeMatrix frame = g.mMatrix;
    // Clearing the translation row leaves only the generator's axes to be undone by the inverse;
    // the pivot is handled by subtracting and adding the root.
    frame.setRow(3, {}, 1.0f);
    const ZeVector3 force = normalize({shape->mForce[0], shape->mForce[1], shape->mForce[2]});
    const ZeVector3 axis = effectAxisVector((vfrRead<u32>(g.mMotionParam, 0x04) >> 8) & 15);
    const ZeMatrix turn = inverse(frame) *
                          effectEulerToMatrix((vfrRead<u32>(g.mMotionParam, 0x04) >> 12) & 15, m.mAngle) *
                          quatToMatrix(effectAlignQuat(axis, force));
    // The emission offset is added after the turn, so it is not rotated with the chain.
    pos = root + transformVector(point - root, turn) + emission;
    return result;
}

// The offset is scaled by the motion vector before the turn and the final placement. There is no
// distance to run out in this mode, so the result is always 0.
u32 vfrPlaceAtOffset(const ZeVector3& offset, U::MotionOffset& m, uEffectVFR& unit, G& g, ZeVector3& pos) {
    pos = finalPlacement(unit, g, vfrComponentMul(offset, g.mMotionVec), m.mAngle, m.mMotionFlags,
                         m.mEmitRecord);
    return 0;
}

u32 vfrPlaceOnAxis(U::MotionAxis& m, u32 k, uEffectVFR& unit, G& g, ZeVector3& pos) {
    const ZeByteSpan& b = g.mMotionParam;
    const f32 limit = g.mMotionScale * vfrRead<f32>(b, 0x78);
    f32 d = m.mDistance[k];
    u32 result = 0;
    // Leaving the range from 0 to the limit reports 0x400, while a distance exactly at the limit
    // does not. The distance is then clamped, unless the release word has both a nonzero low byte
    // and bit 0x100. With a limit of 10, a distance of 12 becomes 10 in the first case and stays
    // 12 in the second.
    if (d < 0.0f || d > limit) {
        result = 0x400;
        const u32 release = vfrRead<u32>(b, 0x40);
        if (!((release & 0xFF) && (release & 0x100)))
            d = d < 0.0f ? 0.0f : limit;
    }
    m.mDistance[k] = d;
    pos = finalPlacement(unit, g, effectAxisVector(axisCode(g)) * d, m.mAngle, m.mMotionFlags, m.mEmitRecord);
    return result;
}

ZeVector3 vfrPlaceOnBoundResource(const ZeVector3& o, uEffectVFR& unit, G& g, U::EmitRecord& record) {
    ZeVector3 point, normal;
    // If the resource gives no sample, the particle falls back to the same placement that
    // finalPlacement uses for an unbound generator.
    if (!vfrSamplePath(normal, g, unit, point, record, 0, false))
        return transformPoint(vfrComponentMul(record.mPoint + o, g.mScale), g.mMatrix);
    const bool keepsFrame = (vfrRead<u32>(g.mCommon, 0xd0) & 0x400) != 0;
    // Turns the motion axis onto the sampled normal, so the offset follows the surface or path
    // direction. Bit 0x400 at 0xd0 keeps the offset in the generator's frame instead.
    const ZeMatrix q = quatToMatrix(effectAlignQuat(effectAxisVector(axisCode(g)), normalize(normal)));
    // A world-space sample must not go through the generator's matrix again, so only the offset is
    // scaled and turned before being added. A local sample is added to the offset first, and the
    // sum is scaled and transformed as one.
    if (vfrSampleInWorld(unit, g)) {
        const ZeVector3 scaled = vfrComponentMul(o, g.mScale);
        return point + transformVector(scaled, keepsFrame ? g.mMatrix : q);
    }
    const ZeVector3 turned = keepsFrame ? o : transformVector(o, q);
    return transformPoint(vfrComponentMul(point + turned, g.mScale), g.mMatrix);
}
#endif
