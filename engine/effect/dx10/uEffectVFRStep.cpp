// The motion step of a variable-frame-rate particle by its generator's motion mode, with the releases of the
// modes that carry it along a curve, and the envelope step of its fade.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectKeyTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

void setSlotPos(P& p, u32 slot, const ZeVector3& v) {
    p.mPos[slot & 1] = {v.x, v.y, v.z, p.mPos[slot & 1].w};
}

u32 motionState(const U::Motion& m) { return m.mCollideFlags & 3; }

/// The track time one step back: the age minus 1 for a track read by the particle's age.
u32 previousTime(const U::Track& track, const U& unit, const G& g, const P& p) {
    // At age 0 there is no earlier time to go back to. A track read by another source gets its
    // current time.
    const u32 t = vfrTrackTimeP(track, unit, g, p);
    return track.source() == 0 && p.mAge != 0 ? t - 1 : t;
}

ZeVector3 fractionsOf(const u32 (&words)[3]) {
    ZeVector3 v;
    for (u32 c = 0; c < 3; ++c)
        std::memcpy(&v[c], &words[c], 4);
    return v;
}

/// The direction track's angles at `time` in the form the birth chose.
ZeVector3 dirTrackAt(const U::Track& track, const U::MotionPart& m, u32 time) {
    // `mDirRandom` is read two ways, as raw words for the ranged form and as the bits of three
    // floats otherwise, so the flag has to match what was stored at birth.
    return (m.mMotionFlags & U::MotionDirRanged)
               ? vfrEvalTrackVector4(track, time, m.mDirRandom)
               : vfrEvalTrackVector3(track, time, fractionsOf(m.mDirRandom));
}

U::Track dirTrack(const G& g) {
    const ZeByteSpan& b = g.mMotionParam;
    return vfrFindTrack(b, vfrRead<u16>(b, 0x38), kEffectVectorKeySize);
}

U::Track speedTrack(const G& g) {
    const ZeByteSpan& b = g.mMotionParam;
    return vfrFindTrack(b, vfrRead<u16>(b, 0x3a), kEffectFloatKeySize);
}

U::Track fallTrack(const G& g) {
    const ZeByteSpan& b = g.mMotionParam;
    return vfrFindTrack(b, vfrRead<u16>(b, 0x3c), kEffectFloatKeySize);
}

U::Track offsetTrack(const G& g) {
    const ZeByteSpan& b = g.mMotionParam;
    return vfrFindTrack(b, vfrRead<u32>(b, 0x70), kEffectVectorKeySize);
}

f32 motionRange(U& unit, const G& g, u32 at) {
    return unit.randomRange(vfrRead<f32>(g.mMotionParam, at), vfrRead<f32>(g.mMotionParam, at + 4));
}

/// Gravity and fall speed of a particle set free (both release forms).
void releaseFall(U& unit, G& g, P& p, U::MotionPart& m) {
    const ZeByteSpan& b = g.mMotionParam;
    m.mGravity = motionRange(unit, g, 0x30);
    if (!(vfrRead<u8>(b, 0x00) & 0x2))
        m.mGravity *= g.mWorldScale.y;
    vfrStartFall(unit, g, p, m, fallTrack(g));
}

/// Sets a particle of modes 3 to 6 free along its last displacement `d`.
void release(U& unit, G& g, P& p, const ZeVector3& d) {
    auto& m = vfrMotionOf<U::MotionFree>(g, p);
    const ZeByteSpan& b = g.mMotionParam;
    const f32 len = length(d);
    // A displacement near 0 has no usable direction, so it is passed on as it is instead of being
    // divided by its length.
    const ZeVector3 n = len < kZeEpsilon ? d : d * (1.0f / len);
    const u8 mode = vfrRead<u8>(b, 0x40);
    // Motion mode 5 has no speed while on its curve, so speed and acceleration are set up here,
    // the speed from its track if there is one; modes 3, 4 and 6 bring theirs along. `mode` 1
    // keeps the last pace, 2 a configured or carried speed, and other values start from rest. With
    // `d` = (0, 3, 4) modes 3, 4 and 6 get velocity (0, 3, 4) under 1, and (0, 1.2, 1.6) under 2
    // with a carried speed of 2.
    if (g.mMotionMode == 5) {
        const U::Track speed = speedTrack(g);
        if (speed) {
            m.mSpeedRandom = unit.random();
            m.mSpeed = vfrEvalTrackFloat(speed, vfrTrackTimeP(speed, unit, g, p), m.mSpeedRandom);
            if (!speed.isBirthOnly())
                m.mMotionFlags |= U::MotionSpeedTrack;
        } else {
            m.mSpeed = mode == 1 ? len : mode == 2 ? motionRange(unit, g, 0x28) : 0.0f;
        }
        m.mAccel = motionRange(unit, g, 0x48);
        releaseFall(unit, g, p, m);
        m.mVelocity = n * m.mSpeed;
    } else {
        if (mode == 1) {
            m.mSpeed = len;
            m.mVelocity = d;
        } else if (mode == 2) {
            m.mVelocity = n * m.mSpeed;
        } else {
            m.mSpeed = 0.0f;
            m.mVelocity = {};
        }
        releaseFall(unit, g, p, m);
    }
    m.mAccelVec = n * m.mAccel;
    // With `MotionOnWay` gone, `moveOnCurve` hands the particle to `vfrMoveAccel` from the next
    // step on.
    m.mMotionFlags &= ~u16(U::MotionOnWay);
}

/// The skeleton of modes 3 to 6; `place(slot, offset, pos)` is the mode's placement, `advance(k)` its step
/// along the curve.
template <class Place, class Advance>
u32 moveOnCurve(U& unit, G& g, P& p, ZeVector3* dir, bool placing, Place place, Advance advance) {
    auto& m = vfrMotionOf<U::MotionPart>(g, p);
    if (!(m.mMotionFlags & U::MotionOnWay))
        return vfrMoveAccel(unit, g, p, dir);
    const u32 k = p.mState & 1;
    ZeVector3 prev = vfrSlotPos(p, k ^ 1), cur = vfrSlotPos(p, k);
    u32 bits = 0;
    const bool isOffset = g.mMotionMode == 5;
    ZeVector3 offset;
    const U::Track offsets = isOffset ? offsetTrack(g) : U::Track();
    // Each mode keeps its angles in its own struct, the one its placement is handed, so the
    // direction track must write through the matching pointer.
    auto* angle = isOffset             ? &vfrMotionOf<U::MotionOffset>(g, p).mAngle
                  : g.mMotionMode == 4 ? &vfrMotionOf<U::MotionTrail>(g, p).mAngle
                  : g.mMotionMode == 3 ? &vfrMotionOf<U::MotionPath>(g, p).mAngle
                                       : &vfrMotionOf<U::MotionAxis>(g, p).mAngle;
    auto& om = vfrMotionOf<U::MotionOffset>(g, p);
    if (offsets) {
        u32 code = 0;
        offset = vfrEvalTrackVector3(offsets, vfrTrackTimeP(offsets, unit, g, p),
                                     {om.mOffsetRandom[0], om.mOffsetRandom[1], om.mOffsetRandom[2]}, &code);
        // Bit 0x400 drives the end options further down; for an offset track, code 3 raises it
        // here.
        if (code == 3)
            bits = 0x400;
    }
    const U::Track dirs = dirTrack(g);
    const bool isCarried = (g.mDrawFlags & U::DrawCarried) != 0;
    if (isCarried) {
        // A carried particle has its previous position placed anew against the curve as it is now.
        // The angles are switched to the previous time for that and then put back, since the
        // current placement may not refresh them.
        const ZeVector3 kept = *angle;
        if ((m.mMotionFlags & U::MotionDirTrack) && dirs)
            *angle = dirTrackAt(dirs, m, previousTime(dirs, unit, g, p));
        ZeVector3 before;
        if (offsets)
            before = vfrEvalTrackVector3(offsets, previousTime(offsets, unit, g, p),
                                         {om.mOffsetRandom[0], om.mOffsetRandom[1], om.mOffsetRandom[2]});
        place(k ^ 1, before, prev);
        *angle = kept;
    }
    if (placing) {
        bits |= place(k, offset, cur) | 0x800;
    } else {
        if ((m.mMotionFlags & U::MotionDirTrack) && dirs)
            *angle = dirTrackAt(dirs, m, vfrTrackTimeP(dirs, unit, g, p));
        if (!isOffset && (m.mMotionFlags & U::MotionSpeedTrack)) {
            if (const U::Track speed = speedTrack(g))
                m.mSpeed = vfrEvalTrackFloat(speed, vfrTrackTimeP(speed, unit, g, p), m.mSpeedRandom);
        }
        // The advance fills the distance of slot `k` before the placement is asked for that slot.
        // The acceleration is added afterwards and counts from the next step: speed 2 with 0.5
        // moves by 2, then by 2.5. A live speed track overwrites the sum.
        advance(k);
        if (!isOffset)
            m.mSpeed += m.mAccel;
        bits |= place(k, offset, cur);
        if (motionState(m) == U::MotionColliding && !(vfrRead<u32>(g.mCollision, 0) & 0x800)) {
            ZeVector3 delta = cur - prev;
            bits |= vfrCollideParticle(cur, unit, g, m, prev, cur - prev, delta);
        }
        const u32 word = vfrRead<u32>(g.mMotionParam, 0x40);
        if (bits & 0x400) {
            // Leaving here skips the slot writes, so the particle ends at the position
            // `vfrMotionStep` copied from the previous slot.
            if (word & 0x200)
                return bits | 0x1;
            if (word & 0x400)
                bits |= 0x2;
        }
        // `mMotionInt` counts the steps left on the curve: from 3 it takes three steps to reach 0
        // and the fourth releases. Option 0x100 zeroes it when 0x400 is raised, so the release
        // comes in that same step.
        if ((word & 0xFF) != 0) {
            if ((bits & 0x400) && (word & 0x100))
                m.mMotionInt = 0;
            if (m.mMotionInt != 0)
                --m.mMotionInt;
            else
                release(unit, g, p, cur - prev);
        }
    }
    if (isCarried)
        setSlotPos(p, k ^ 1, prev);
    setSlotPos(p, k, cur);
    if (dir)
        *dir = vfrUnitOrSelf(cur - prev);
    return bits | 0x180;
}

/// Modes 1 and 2 after their velocity: mode 1 adds the acceleration vector, mode 2 scales by its factor.
u32 moveFree(U& unit, G& g, P& p, ZeVector3* dir, bool isAccel) {
    auto& m = vfrMotionOf<U::MotionFree>(g, p);
    const ZeByteSpan& b = g.mMotionParam;
    const u32 k = p.mState & 1;
    // `vfrMotionStep` has already copied the previous position into this slot, so this is the
    // starting point. The step moves by the velocity left from the last one; the velocity changes
    // below count from the next.
    const ZeVector3 old = vfrSlotPos(p, k);
    const ZeVector3 d = {m.mVelocity.x, m.mVelocity.y - m.mFallSpeed, m.mVelocity.z};
    ZeVector3 next = old + d;
    u32 bits = 0x180;
    if (dir)
        *dir = vfrUnitOrSelf(d);
    if (vfrRead<u8>(b, 0x04) & 15)
        bits = unit.applyForce(g, m, next) | 0x180;
    // A direction track rebuilds the velocity from scratch, so what acceleration added before is
    // lost; a speed track alone keeps the heading and changes only the length.
    if (m.mMotionFlags & U::MotionDirTrack) {
        if (const U::Track dirs = dirTrack(g)) {
            const ZeVector3 way =
                vfrMotionDirToWorld(g, unit, dirTrackAt(dirs, m, vfrTrackTimeP(dirs, unit, g, p)), {}, 0);
            if (m.mMotionFlags & U::MotionSpeedTrack) {
                if (const U::Track speed = speedTrack(g))
                    m.mSpeed = vfrEvalTrackFloat(speed, vfrTrackTimeP(speed, unit, g, p), m.mSpeedRandom);
            }
            m.mVelocity = way * m.mSpeed;
        }
    } else if (m.mMotionFlags & U::MotionSpeedTrack) {
        if (const U::Track speed = speedTrack(g)) {
            m.mSpeed = vfrEvalTrackFloat(speed, vfrTrackTimeP(speed, unit, g, p), m.mSpeedRandom);
            m.mVelocity = vfrUnitOrSelf(m.mVelocity) * m.mSpeed;
        }
    }
    if (m.mMotionFlags & U::MotionFallTrack) {
        if (const U::Track fall = fallTrack(g))
            m.mFallSpeed =
                vfrEvalTrackFloat(fall, vfrTrackTimeP(fall, unit, g, p), m.mFallRandom) * g.mWorldScale.y;
    }
    if (isAccel)
        m.mVelocity += m.mAccelVec;
    else
        m.mVelocity *= m.mAccel;
    // The fall speed is held apart from the velocity, so mode 2's factor does not slow the fall.
    m.mFallSpeed += m.mGravity;
    if (motionState(m) == U::MotionColliding) {
        ZeVector3 d2 = {m.mVelocity.x, m.mVelocity.y - m.mFallSpeed, m.mVelocity.z};
        const u32 hit = vfrCollideParticle(next, unit, g, m, old, d, d2);
        bits |= hit;
        // `d2` was built with the fall speed folded into its y, so once it becomes the velocity
        // the fall has to restart at 0 or it would count twice.
        if (hit & 0x20) {
            m.mVelocity = d2;
            m.mFallSpeed = 0.0f;
        }
    }
    setSlotPos(p, k, next);
    return bits;
}

}  // namespace

// The random fraction is kept so that later steps read the same variant of the curve; only a track
// that is not birth-only sets the flag for them.
void vfrStartFall(U& unit, const G& g, const P& p, U::MotionPart& m, const U::Track& fall) {
    if (fall) {
        m.mFallRandom = unit.random();
        m.mFallSpeed =
            vfrEvalTrackFloat(fall, vfrTrackTimeP(fall, unit, g, p), m.mFallRandom) * g.mWorldScale.y;
        if (!fall.isBirthOnly())
            m.mMotionFlags |= U::MotionFallTrack;
    } else {
        m.mFallSpeed = 0.0f;
    }
}

u32 vfrMotionStep(G& g, P& p, U& unit, ZeVector3* dir) {
    const u32 flags = g.mParticleFlags;
    const u32 k = p.mState & 1;
    // The current slot starts from the previous position, so a stopped particle or an unknown mode
    // stays where it was.
    p.mPos[k] = p.mPos[k ^ 1];
    const U::Motion& m = vfrMotionOf<U::Motion>(g, p);
    switch (motionState(m)) {
    case U::MotionStopped:
        return flags;
    case U::MotionEnded:
        return flags | 0x1;
    default:
        break;
    }
    switch (g.mMotionMode) {
    case 0:
        return flags | vfrMoveFixed(unit, g, p, dir, false);
    case 1:
        return flags | vfrMoveAccel(unit, g, p, dir);
    case 2:
        return flags | vfrMoveVelocity(unit, g, p, dir);
    case 3:
        return flags | vfrMovePath(unit, g, p, dir, false);
    case 4:
        return flags | vfrMoveTrail(unit, g, p, dir, false);
    case 5:
        return flags | vfrMoveOffset(unit, g, p, dir, false);
    case 6:
        return flags | vfrMoveAxis(unit, g, p, dir, false);
    default:
        return flags;
    }
}

u32 vfrMoveFixed(U& unit, G& g, P& p, ZeVector3* dir, bool place) {
    auto& m = vfrMotionOf<U::Motion>(g, p);
    auto& record = *reinterpret_cast<U::EmitRecord*>(reinterpret_cast<u8*>(&m) + sizeof(U::Motion));
    const u32 k = p.mState & 1;
    const ZeVector3 old = vfrSlotPos(p, k);
    ZeVector3 pos;
    u32 bits = 0;
    if (g.mpEntryRes && g.mpEntryRes->mpStrip) {
        ZeVector3 point = record.mPoint, way;
        const bool sampled = vfrSamplePath(way, g, unit, point, record, 0, false);
        const bool isWorld = sampled && vfrSampleInWorld(unit, g);
        // A point sampled in world space is taken as it is; otherwise the generator's scale and
        // matrix place it. Bit 0x100 is added only in the world case.
        pos = isWorld ? point : transformPoint(vfrComponentMul(point, g.mScale), g.mMatrix);
        bits = isWorld ? 0x180 : 0x80;
        if (dir)
            *dir = way;
    } else {
        pos = transformPoint(vfrComponentMul(record.mPoint, g.mScale), g.mMatrix);
    }
    setSlotPos(p, k, pos);
    // Both slots get the same point, so a fixed particle shows no displacement between its states
    // even when the generator moves.
    setSlotPos(p, k ^ 1, pos);
    if (place)
        return bits | 0x800;
    if (motionState(m) == U::MotionColliding) {
        // The collision works on copies: its result bits are returned, but the particle stays on
        // its emission point.
        ZeVector3 at = pos, delta = pos - old;
        bits |= vfrCollideParticle(at, unit, g, m, old, pos - old, delta);
    }
    return bits;
}

u32 vfrMoveAccel(U& unit, G& g, P& p, ZeVector3* dir) { return moveFree(unit, g, p, dir, true); }

u32 vfrMoveVelocity(U& unit, G& g, P& p, ZeVector3* dir) { return moveFree(unit, g, p, dir, false); }

u32 vfrMovePath(U& unit, G& g, P& p, ZeVector3* dir, bool place) {
    auto& m = vfrMotionOf<U::MotionPath>(g, p);
    return moveOnCurve(
        unit, g, p, dir, place,
        [&](u32 slot, const ZeVector3&, ZeVector3& out) { return vfrPlaceOnPath(unit, g, m, out, slot); },
        [&](u32 k) {
            m.mDistance[k] = m.mDistance[k ^ 1] + m.mSpeed;
            // Forward motion carries the path parameter over from the other slot; a negative speed
            // restarts it at 0.
            m.mPathParam[k] = m.mSpeed < 0.0f ? 0.0f : m.mPathParam[k ^ 1];
        });
}

u32 vfrMoveTrail(U& unit, G& g, P& p, ZeVector3* dir, bool place) {
    auto& m = vfrMotionOf<U::MotionTrail>(g, p);
    const u32 half = (g.mDrawFlags & U::DrawDirSlot) ? 1 : 0;
    const u32 k = p.mState & 1;
    return moveOnCurve(
        unit, g, p, dir, place,
        [&](u32 slot, const ZeVector3&, ZeVector3& out) {
            // The half swaps with `DrawDirSlot`: the current slot is placed with this step's half,
            // the previous slot with the other.
            return vfrPlaceOnTrail(slot == k ? half : half ^ 1, g, m, out, slot);
        },
        [&](u32 at) { m.mDistance[at] = m.mDistance[at ^ 1] + m.mSpeed; });
}

u32 vfrMoveOffset(U& unit, G& g, P& p, ZeVector3* dir, bool place) {
    auto& m = vfrMotionOf<U::MotionOffset>(g, p);
    // The position comes from the offset evaluated for the wanted time, with no distance to keep,
    // so the advance is empty.
    return moveOnCurve(
        unit, g, p, dir, place,
        [&](u32, const ZeVector3& offset, ZeVector3& out) {
            return vfrPlaceAtOffset(offset, m, unit, g, out);
        },
        [](u32) {});
}

u32 vfrMoveAxis(U& unit, G& g, P& p, ZeVector3* dir, bool place) {
    auto& m = vfrMotionOf<U::MotionAxis>(g, p);
    return moveOnCurve(
        unit, g, p, dir, place,
        [&](u32 slot, const ZeVector3&, ZeVector3& out) { return vfrPlaceOnAxis(m, slot, unit, g, out); },
        [&](u32 k) { m.mDistance[k] = m.mDistance[k ^ 1] + m.mSpeed; });
}

// The envelope step.

u32 vfrEnvelopeStep(u32 flags, P& p, f32& fade, U& unit, G& g) {
    // Emit modes other than 1 to 4 have no fade: the factor is 1 and the flags pass unchanged.
    switch (g.mEmitMode) {
    case 1:
    case 2:
        return vfrStepFadeEnvelope(flags, g, p, fade);
    case 3:
    case 4:
        return vfrStepFadeCurve(g, p, unit, fade, flags);
    default:
        fade = 1.0f;
        return flags;
    }
}

// Steps a particle's fade envelope one step: a linear fade in over `mFadeIn` steps, a hold, then a linear
// fade out; adds 0x40 while fading and 0x1 once ended. While the generator holds (`DrawHold`) a sustaining
// particle stays in its hold until its sustain count runs out; flag 0x2 drops the sustain.
u32 vfrStepFadeEnvelope(u32 flags, G& g, P& p, f32& fade) {
    if (g.mEmitOfs == 0) {
        fade = 1.0f;
        return flags;
    }
    auto& e = *reinterpret_cast<U::FadeEnvelope*>(reinterpret_cast<u8*>(&p) + g.mEmitOfs);
    // Cleared before `sustains` is worked out, so dropping the sustain takes effect in this same
    // step.
    if (flags & 0x2)
        e.mSustain &= ~1u;
    const bool sustains = (g.mDrawFlags & U::DrawHold) && (e.mSustain & 1);
    // Without a fade out the phase goes to 3 with the fade still at 1; the end flag follows on the
    // next step.
    auto afterHold = [&] {
        if (e.mFadeOut != 0) {
            e.mPhase = 2;
            e.mCount = e.mFadeOut;
        } else {
            e.mPhase = 3;
        }
    };
    switch (e.mPhase) {
    case 0:
        // Counted up before use: from 0, `mFadeIn` = 4 gives 0.25, 0.5, 0.75 and then 1; a fade in
        // of 0 reaches 1 at once.
        ++e.mCount;
        if (e.mCount < e.mFadeIn) {
            e.mFade = f32(e.mCount) / f32(e.mFadeIn);
        } else {
            e.mFade = 1.0f;
            if (e.mHold != 0) {
                e.mPhase = 1;
                e.mCount = e.mHold;
            } else if (sustains) {
                // A count of 1 keeps the hold phase open, because a count of 0 there means that
                // the hold is over.
                e.mPhase = 1;
                e.mCount = 1;
            } else {
                afterHold();
            }
        }
        flags |= 0x40;
        break;
    case 1:
        // While sustained, `mCount` stands still and resumes if the sustain is dropped. A
        // `mSustainCount` of 0 sets no limit; one that runs down to 0 ends the hold at once.
        if (sustains) {
            if (e.mSustainCount != 0 && --e.mSustainCount == 0)
                e.mCount = 0;
        } else if (e.mCount != 0) {
            --e.mCount;
        }
        if (e.mCount == 0)
            afterHold();
        break;
    case 2:
        if (e.mCount != 0)
            --e.mCount;
        // `mFadeOut` = 4 gives 0.75, 0.5, 0.25 and then 0, with the end flag in the same step as
        // the 0.
        if (e.mCount != 0) {
            e.mFade = f32(e.mCount) / f32(std::max<u16>(e.mFadeOut, 1));
            flags |= 0x40;
        } else {
            e.mFade = 0.0f;
            e.mPhase = 3;
            flags |= 0x1;
        }
        break;
    default:
        flags |= 0x1;
        break;
    }
    fade = e.mFade;
    return flags;
}

u32 vfrStepFadeCurve(G& g, P& p, U& unit, f32& fade, u32 flags) {
    const U::Track track = vfrReadTrack(g.mEmitParam, 0, kEffectFloatKeySize);
    if (!track || g.mEmitOfs == 0) {
        fade = 0.0f;
        return flags | 0x1;
    }
    auto& c = *reinterpret_cast<U::FadeCurve*>(reinterpret_cast<u8*>(&p) + g.mEmitOfs);
    // Without this flag the fade last stored is handed out unchanged.
    if (p.mFlags & U::ParticleFadeCurve) {
        const u32 t = vfrTrackTimeP(track, unit, g, p);
        c.mFade = std::max(0.0f, vfrEvalTrackFloat(track, t, c.mFadeRandom));
        flags |= 0x40;
        u32 last = 0;
        std::memcpy(&last, track.mpKeys + size_t(track.count() - 1) * kEffectFloatKeySize, 4);
        // The end needs all three: no loop, the last key's time reached, and a fade of exactly 0,
        // which the clamp above also gives for negative values. A curve that stops at 0.2 does not
        // end the particle here.
        if (!track.isLoop() && t >= last && c.mFade == 0.0f)
            flags |= 0x1;
    }
    fade = c.mFade;
    return flags;
}
#endif
