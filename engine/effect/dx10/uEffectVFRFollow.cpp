// The once-per-frame passes of the variable-frame-rate effect unit: the follow pass that keeps carried
// generators' particles on their generators between steps, the after-step pass that feeds what the particles
// drive (the radial blur, light units, path tables, trail heads) at the draw fraction, and the sleep pass.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectPrim.h"
#include "sEffectVFR.h"

#include <algorithm>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

/// Every particle re-placed without a direction.
void replaceAll(U& unit, G& g) {
    for (P* p = g.mpActiveHead; p; p = p->mpNext)
        vfrReplaceParticle(*p, g, unit, nullptr);
}

/// A strip type: every particle re-placed and, in strip modes 1 and 4, its points laid again (only for
/// re-placed particles when `onlyMoved`).
void followStrip(U& unit, G& g, u32 wordAt, u32 blockAt, bool onlyMoved) {
    // The low byte holds the strip mode and the next byte the number handed on to the point-laying
    // routines.
    const u32 word = vfrRead<u32>(g.mTypeParam, wordAt);
    const u8 mode = u8(word), n = u8(word >> 8);
    if (mode != 1 && mode != 4) {
        replaceAll(unit, g);
        return;
    }
    const ZeByteSpan block = vfrSubBlock(g.mTypeParam, blockAt, 0);
    for (P* p = g.mpActiveHead; p; p = p->mpNext) {
        ZeVector3 dir;
        const u32 flags = vfrReplaceParticle(*p, g, unit, &dir);
        // Bit 0x800 reports a particle that was moved. It can come from the re-placing or already
        // be set in the generator's particle flags, which are part of the result.
        if (onlyMoved && !(flags & 0x800))
            continue;
        if (mode == 1)
            vfrPlaceStripPoints(g, unit, *p, n, block, dir, flags, true);
        else
            vfrPlaceStripLine(g, unit, *p, n, block, dir, flags, true);
    }
}

/// An oriented type: every particle re-placed, then the rows of its previous and current slots rebuilt.
template <class T, class Build>
void followOriented(U& unit, G& g, Build build) {
    // `T` must be the particle type the generator really holds, since the cast is unchecked. The
    // type switch in vfrFollowGenerators guarantees the pairing.
    for (P* base = g.mpActiveHead; base; base = base->mpNext) {
        auto& p = static_cast<T&>(*base);
        ZeVector3 dir;
        const u32 flags = vfrReplaceParticle(p, g, unit, &dir);
        const u32 k = p.mState & 1;
        // Both slots are rebuilt, the previous one first, because the draws blend between them.
        // Refreshing just one would mix an old orientation with a new one.
        for (u32 s : {k ^ 1, k})
            vfrSetRows(p.mOrient[s], build(p, s, dir, flags));
    }
}

}  // namespace

// The follow pass.

u32 vfrShiftParticle(P& p, const G& g) {
    // Moves a carried particle by the distance its generator moved, so mPosDelta must be up to
    // date before this runs. A particle with neither carry flag is left alone and reports 0.
    auto& m = vfrBlockAt<U::MotionPart>(p, g.mMotionOfs);
    if (!(m.mMotionFlags & (U::MotionCarriedOnce | U::MotionCarriedAlways)))
        return 0;
    // The one-time flag is used up by this shift, while a particle marked as always carried keeps
    // its own flag and moves again on the next pass.
    m.mMotionFlags &= ~u16(U::MotionCarriedOnce);
    // Every position slot gets the same offset, so the difference between the slots, and with it
    // the blended motion, is unchanged.
    for (ZeVector4& pos : p.mPos) {
        pos.x += g.mPosDelta.x;
        pos.y += g.mPosDelta.y;
        pos.z += g.mPosDelta.z;
    }
    return 0x800;
}

// Returns the generator's particle flags with extra bits for what happened to this particle. `dir`
// is passed on to the move routines only; the early returns and modes 1 and 2 leave it as the
// caller had it.
u32 vfrReplaceParticle(P& p, G& g, U& unit, ZeVector3* dir) {
    const u32 flags = g.mParticleFlags;
    // A mode without a motion block has nothing at mMotionOfs, so this must be checked before the
    // block is read.
    if (vfrMotionBlockSize(g.mMotionMode) == 0)
        return flags;
    const auto& motion = vfrBlockAt<U::Motion>(p, g.mMotionOfs);
    // The low two bits hold the motion state. A stopped particle keeps its place and adds no bits;
    // an ended one also keeps its place but reports bit 0x1.
    const u32 state = motion.mCollideFlags & 3;
    if (state == U::MotionStopped)
        return flags;
    if (state == U::MotionEnded)
        return flags | 0x1;
    // Modes 0 to 2 are settled before the on-way test below: mode 0 reports a move every time, and
    // vfrShiftParticle checks its own carry flags for modes 1 and 2.
    switch (g.mMotionMode) {
    case 0:
        return flags | vfrMoveFixed(unit, g, p, dir, true) | 0x800;
    case 1:
    case 2:
        return flags | vfrShiftParticle(p, g);
    default:
        break;
    }
    // The remaining modes move a particle only while it is on its way. Modes 3, 4 and 5 have their
    // own routine, and any higher mode is treated as an axis motion.
    if (!(static_cast<const U::MotionPart&>(motion).mMotionFlags & U::MotionOnWay))
        return flags;
    switch (g.mMotionMode) {
    case 3:
        return flags | vfrMovePath(unit, g, p, dir, true);
    case 4:
        return flags | vfrMoveTrail(unit, g, p, dir, true);
    case 5:
        return flags | vfrMoveOffset(unit, g, p, dir, true);
    default:
        return flags | vfrMoveAxis(unit, g, p, dir, true);
    }
}

// Ribbons lay their points again just for particles reported as moved, unlike the two line types
// below, which do so for each particle.
void vfrFollowRibbon(G& g, U& unit) { followStrip(unit, g, 0x160, 0x1a0, true); }

// Shares the ribbon's mode word at 0x160, but its point block starts at 0x170 instead of 0x1a0.
void vfrFollowLineStrip(G& g, U& unit) { followStrip(unit, g, 0x160, 0x170, false); }

void vfrFollowLine(G& g, U& unit) { followStrip(unit, g, 0x40, 0x50, false); }

void vfrFollowPolygon(G& g, U& unit) {
    // The two orientation settings are the four-bit fields at bits 4 and 8. The word's place and
    // its field positions differ for each oriented type, so they cannot be shared.
    const u32 word = vfrRead<u32>(g.mTypeParam, 0x190);
    followOriented<U::PolygonParticle>(
        unit, g, [&](U::PolygonParticle& p, u32 s, const ZeVector3& dir, u32 flags) {
            return vfrOrientMatrix(p.mRotation[s], g, p.mSize[s], unit, (word >> 4) & 15, (word >> 8) & 15,
                                   dir, flags);
        });
}

void vfrFollowModel(G& g, U& unit) {
    // Here the fields sit at bits 0 and 4, and the size is multiplied by the scale of the same
    // slot before the matrix is built.
    const u32 word = vfrRead<u32>(g.mTypeParam, 0xe0);
    followOriented<U::ModelParticle>(
        unit, g, [&](U::ModelParticle& p, u32 s, const ZeVector3& dir, u32 flags) {
            return vfrOrientMatrixScaled(unit, p.mScale[s] * p.mSize[s], word & 15, (word >> 4) & 15, dir,
                                         flags, g, p.mRotation[s]);
        });
}

void vfrFollowShape(G& g, U& unit) {
    // Shapes use the fields at bits 8 and 12, with the same slot-wise product of scale and size as
    // models.
    const u32 word = vfrRead<u32>(g.mTypeParam, 0x160);
    followOriented<U::ShapeParticle>(
        unit, g, [&](U::ShapeParticle& p, u32 s, const ZeVector3& dir, u32 flags) {
            return vfrOrientMatrixScaled(unit, p.mScale[s] * p.mSize[s], (word >> 8) & 15, (word >> 12) & 15,
                                         dir, flags, g, p.mRotation[s]);
        });
}

void vfrFollowLight(G& g, U& unit) {
    // Only kind 1 has a direction to maintain through its spot record. Other lights just need new
    // positions.
    if (((vfrRead<u32>(g.mTypeParam, 0x34) >> 8) & 15) != 1) {
        replaceAll(unit, g);
        return;
    }
    const u32 word = vfrRead<u32>(g.mTypeParam, 0x6c);
    // The axis depends on the type parameters alone, so one vector serves the whole list.
    const ZeVector3 axis = effectAxisVector(word & 15);
    for (P* p = g.mpActiveHead; p; p = p->mpNext) {
        ZeVector3 dir;
        const u32 flags = vfrReplaceParticle(*p, g, unit, &dir);
        auto& spot = vfrBlockAt<U::SpotRecord>(*p, g.mTypeOfs);
        const u32 k = p->mState & 1;
        for (u32 s : {k ^ 1, k}) {
            const ZeMatrix m = vfrOrientMatrix(spot.mAngle[s], g, p->mSize[s], unit, (word >> 4) & 15,
                                               (word >> 8) & 15, dir, flags);
            // The direction is the fixed axis turned by the slot's own matrix, and it is kept per
            // slot so that it can be blended like the position.
            spot.mDir[s] = transformVector(axis, m);
        }
    }
}

void vfrFollowTrail(G& g, U& unit) {
    for (P* base = g.mpActiveHead; base; base = base->mpNext) {
        auto& p = static_cast<U::TrailParticle&>(*base);
        ZeVector3 dir;
        const u32 flags = vfrReplaceParticle(p, g, unit, &dir);
        const u32 k = p.mState & 1;
        // Both slots' edges are laid again from the new position, because vfrInterpTrailHead later
        // blends the head between them.
        vfrTrailEdges(flags, dir, unit, g, p, k ^ 1);
        vfrTrailEdges(flags, dir, unit, g, p, k);
    }
}

// Gives type 16 the same plain treatment as the types without a case in vfrFollowGenerators: new
// positions and no direction.
void uEffectVFR::customFollow(Generator& g) { replaceAll(*this, g); }

// Runs on frames without a whole step (and in sync-update mode from `move3`), so that carried particles
// keep up with a moving unit; the type picks how each generator's particles are re-placed.
void vfrFollowGenerators(U& unit) {
    for (u32 i = 0; i < unit.getGeneratorNum(); ++i) {
        G& g = *unit.getGenerator(i);
        unit.useRandomIndex(&g.mRandomIndex);
        unit.onFollowGenerator(g);
        // Read after the hook and before the update, so the delta covers just the movement made by
        // updateGenerator. A move in x from 10 to 10.5 leaves 0.5 for vfrShiftParticle to add.
        const ZeVector3 from = g.getPos();
        unit.updateGenerator(g);
        g.mPosDelta = g.getPos() - from;
        // Tested after the update, so generators that are not running or not carried still get a
        // fresh position and delta; only their particles are skipped.
        if (!(g.mGenFlags & U::GenRunning) || !(g.mDrawFlags & U::DrawCarried))
            continue;
        // The shared motion record is stepped before the particles are re-placed, so that they see
        // this frame's record.
        if (g.mpMotionRecord)
            vfrStepMotionRecord(g, unit, true);
        switch (g.mType) {
        case 1:
            vfrFollowRibbon(g, unit);
            break;
        case 2:
            vfrFollowPolygon(g, unit);
            break;
        case 3:
            vfrFollowLineStrip(g, unit);
            break;
        case 4:
            vfrFollowLine(g, unit);
            break;
        case 5:
            vfrFollowModel(g, unit);
            break;
        case 6:
            vfrFollowShape(g, unit);
            break;
        case 10:
            vfrFollowLight(g, unit);
            break;
        case 15:
            vfrFollowTrail(g, unit);
            break;
        case 16:
            unit.customFollow(g);
            break;
        default:
            replaceAll(unit, g);
            break;
        }
    }
}

// The after-step pass.

void vfrApplyRadialBlur(G& g, U& unit) {
    sEffectVFR* system = sEffectVFR::spInstance;
    if (!system)
        return;
    const f32 t = unit.getTimeInterpolationRate();
    for (P* base = g.mpActiveHead; base; base = base->mpNext) {
        const auto& p = static_cast<const U::BlurParticle&>(*base);
        // The parameter block, unit, identity and timer are the same four values that
        // vfrReleaseRadialBlurList passes to cancel the blur. Position and strength are blended at
        // the draw fraction.
        system->updateRadialBlur(g.mTypeParam, &unit, p.mIdentity, p.mTimer, vfrLerpPos(p, t),
                                 vfrLerpSlots(p.mStrength, p, t));
    }
}

namespace {

/// The path step of one path type, with its sub-mode byte and mode block where the type keeps them.
void stepPaths(U& unit, G& g, u32 subModeAt, u32 blockAt) {
    // Shapes each particle's path between its head and a target. Without a path table there is
    // nowhere to store points, and the whole generator is skipped.
    if (!g.mpPathTable)
        return;
    const ZeByteSpan block = vfrSubBlock(g.mTypeParam, blockAt, 0);
    const u8 subMode = vfrRead<u8>(g.mTypeParam, subModeAt);
    const f32 t = unit.getTimeInterpolationRate(), r = unit.getStepRate();
    for (P* p = g.mpActiveHead; p; p = p->mpNext) {
        // The table is indexed by the particle's own index and not by its place in the active
        // list, so a record stays with its particle when the list changes.
        auto& record = reinterpret_cast<U::PathRecord*>(g.mpPathTable)[p->mIndex];
        // A record without points is skipped, as is a zero type offset, which would make the block
        // below overlap the start of the particle.
        if (!record.mpPoints || record.mPointNum == 0 || g.mTypeOfs == 0)
            continue;
        u8* x = reinterpret_cast<u8*>(p) + g.mTypeOfs;
        const ZeVector3 h = vfrLerpPos(*p, t);
        const u32 s = p->mState & 1;
        auto target = [&](u32 at) {
            ZeVector3 v;
            // Copies three floats from a byte offset in the type block. The stored target is
            // relative to the generator and is brought over by its base matrix.
            std::memcpy(&v.x, x + at, 12);
            return transformPoint(v, g.mBaseMatrix);
        };
        // Sub-mode 0 is a rope simulated from frame to frame with its target at 0xa0. Sub-modes 1
        // and 2 shape a bow toward a target at 0x40, and other values leave the points untouched.
        switch (subMode) {
        case 0: {
            const ZeVector3 a = target(0xa0);
            if (vfrRead<u8>(block, 0) & 0x10) {
                // The force is scaled by the step rate, so the wind follows the amount of time
                // this frame covers.
                const ZeVector3 w = g.mForce * r;
                // On the particle itself, 0x800 asks for the rope to be reset; it is not the moved
                // bit returned by vfrReplaceParticle. The reset runs once, the bit is cleared, and
                // the normal step follows in the same frame.
                if (p->mFlags & 0x800) {
                    vfrResetRopeWind(record, x, h, a, s, t, w);
                    p->mFlags &= ~0x800u;
                }
                vfrStepRopeWind(record, x, h, a, s, t, r, w);
            } else {
                if (p->mFlags & 0x800) {
                    vfrResetRope(record, x, h, a, s, t);
                    p->mFlags &= ~0x800u;
                }
                vfrStepRope(record, x, h, a, s, t, r);
            }
            break;
        }
        case 1:
            vfrShapeBow(s, target(0x40), h, t, record, block, x);
            break;
        case 2:
            vfrShapeJaggedBow(record, block, x, h, target(0x40), s, t);
            break;
        default:
            break;
        }
    }
}

}  // namespace

// The sub-mode byte lies six bytes after the mode word that the follow pass reads, and the block
// offset is the same one. This holds for the two path types below as well.
void vfrStepPathRibbon(U& unit, G& g) { stepPaths(unit, g, 0x166, 0x1a0); }

void vfrStepPathLineStrip(U& unit, G& g) { stepPaths(unit, g, 0x166, 0x170); }

void vfrStepPathLine(U& unit, G& g) { stepPaths(unit, g, 0x46, 0x50); }

// Once a frame: each trail's head edge is set between its two slots at the draw fraction. On a carried
// generator running several steps a frame, the points laid this frame move with the head as well.
void vfrInterpTrailHead(G& g, U& unit) {
    // The number of points along one edge. The second edge's points follow directly after the
    // first edge's, so n is also the distance between partners.
    const u32 n = vfrRead<u8>(g.mTypeParam, 0x160);
    if (n == 0 || g.mTypeOfs == 0)
        return;
    const bool carried = (g.mDrawFlags & U::DrawCarried) && unit.getStepRate() > 1.0f;
    // Limited to n so that the loop below stays inside each edge.
    const u32 moved = std::min<u32>(unit.getStepNum(), n);
    const f32 t = unit.getTimeInterpolationRate();
    for (P* base = g.mpActiveHead; base; base = base->mpNext) {
        auto& p = static_cast<U::TrailParticle&>(*base);
        auto* points = reinterpret_cast<ZeVector3*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        ZeVector3* seconds = points + n;
        // The old head has to be saved before it is overwritten, since the later points move by
        // the difference.
        const ZeVector3 oldPoint = points[0], oldSecond = seconds[0];
        const u32 k = p.mState & 1;
        points[0] = lerp(p.mEdge[k ^ 1][0], p.mEdge[k][0], t);
        seconds[0] = lerp(p.mEdge[k ^ 1][1], p.mEdge[k][1], t);
        if (!carried)
            continue;
        const ZeVector3 d1 = points[0] - oldPoint, d2 = seconds[0] - oldSecond;
        // Starts at 1 because the head is already in place. With three steps this frame and n =
        // 16, points 1 and 2 move along and the older ones stay where they were laid.
        for (u32 i = 1; i < moved; ++i) {
            points[i] += d1;
            seconds[i] += d2;
        }
    }
}

// Being carried is not required here, unlike in the follow pass: each running generator of a
// listed type is handled.
void vfrAfterSteps(U& unit) {
    for (u32 i = 0; i < unit.getGeneratorNum(); ++i) {
        G& g = *unit.getGenerator(i);
        if (!(g.mGenFlags & U::GenRunning))
            continue;
        switch (g.mType) {
        case 9:
            vfrApplyRadialBlur(g, unit);
            break;
        case 10:
            vfrApplyLights(unit, g);
            break;
        case 12:
            vfrStepPathRibbon(unit, g);
            break;
        case 13:
            vfrStepPathLineStrip(unit, g);
            break;
        case 14:
            vfrStepPathLine(unit, g);
            break;
        case 15:
            vfrInterpTrailHead(g, unit);
            break;
        case 16:
            unit.afterStepsCustom(g);
            break;
        default:
            break;
        }
    }
}

// The sleep pass.

void vfrReleaseRadialBlurList(G& g, U& unit) {
    sEffectVFR* system = sEffectVFR::spInstance;
    for (P* base = g.mpActiveHead; base; base = base->mpNext) {
        auto& p = static_cast<U::BlurParticle&>(*base);
        if (system)
            system->cancelRadialBlur(g.mTypeParam, &unit, p.mIdentity, p.mTimer);
        // Set even when the system is gone and nothing could be cancelled, so the particle is
        // marked either way.
        p.mFlags |= 0x1000;
    }
}

void vfrSleepGenerators(U& unit) {
    for (u32 i = 0; i < unit.getGeneratorNum(); ++i) {
        G& g = *unit.getGenerator(i);
        if (!(g.mGenFlags & U::GenRunning) || !g.mpActiveHead)
            continue;
        switch (g.mType) {
        case 9:
            vfrReleaseRadialBlurList(g, unit);
            break;
        case 10:
            // Each particle's light reference is zeroed so that none is kept through the sleep. No
            // light is called from this loop.
            for (P* p = g.mpActiveHead; p; p = p->mpNext)
                static_cast<U::LightParticle*>(p)->mLight = 0;
            break;
        case 16:
            unit.sleepCustom(g);
            break;
        default:
            break;
        }
    }
}
#endif
