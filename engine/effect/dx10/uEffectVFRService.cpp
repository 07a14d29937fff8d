// The services the variable-frame-rate particles use: key tracks and their time sources, the emission
// direction and force, ground collision with its hit effects, sampling of the bound point set, and the
// direction and block routines.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "ZeShapes.h"
#include "rEffectStrip.h"
#include "sCollision.h"
#include "sEffectVFR.h"
#include "sUnit.h"

#include <algorithm>
#include <cstring>

namespace {

using G = uEffectVFR::Generator;

// The collision block.
constexpr u32 kStopMode = 0x00;
// Added to the particle's radius on each call while it is marked as growing; a negative value
// shrinks it.
constexpr u32 kGrowth = 0x04;
constexpr u32 kRadius = 0x08;
// An amount on top of `kRadius`, not the limit itself: the largest radius is the sum of the two.
constexpr u32 kRadiusMax = 0x0c;
// A group or material of 0, here and in the stop pair, means the unit's own value is used for the
// hit effect.
constexpr u32 kBounceGroup = 0x10;
constexpr u32 kBounceMaterial = 0x14;
constexpr u32 kStopGroup = 0x18;
constexpr u32 kStopMaterial = 0x1c;
constexpr u32 kModeWord = 0x20;  // bits 0-3 bounce axis, 4-7 bounce order, 8-11 stop axis, 12-15 stop order
// When not 0, these bytes have the unit's own bounce or stop handler called as well.
constexpr u32 kBounceHook = 0x22;
constexpr u32 kStopHook = 0x23;

// The point-set sampling word (common +0xd0).
constexpr u32 kSampleSequential = 0x100;
// The sequential bit is tested first and wins if both are set; with neither, the choice is random.
constexpr u32 kSampleReverse = 0x200;
constexpr u32 kSampleClosed = 0x800;
constexpr u32 kSampleCentre = 0x1000;
constexpr u32 kSampleAnyList = 0x2000;
constexpr u32 kSampleThroughJoint = 0x4000;

// The state takes the low two bits; the remaining flags in the byte are kept.
void setMotionState(uEffectVFR::Motion& motion, u8 state) {
    motion.mCollideFlags = u8((motion.mCollideFlags & ~3) | state);
}

struct PartSize {
    u32 mPoints = 0;
    u32 mTriangles = 0;
};

// A failed query reads as an empty part, so callers need only test for 0.
PartSize partSize(const rEffectStrip& strip, u32 part) {
    PartSize size;
    if (!strip.getPartSize(part, size.mPoints, size.mTriangles))
        size = {};
    return size;
}

}  // namespace

// Key tracks.

uEffectVFR::Track vfrFindTrack(const ZeByteSpan& block, u32 offset, u32 keySize) {
    // Here an offset of 0 means that there is no track, whereas `vfrReadTrack` would read a header
    // at 0.
    return offset != 0 ? vfrReadTrack(block, offset, keySize) : uEffectVFR::Track();
}

// A track is a 32-bit header, with the key count in its low byte, followed directly by the keys.
// If the header cannot be read, the count is 0 or the keys run past the block, an empty track
// comes back and the evaluators return their default.
uEffectVFR::Track vfrReadTrack(const ZeByteSpan& block, u32 offset, u32 keySize) {
    uEffectVFR::Track track;
    u32 header = 0;
    if (!block.read(offset, header))
        return track;
    const u32 count = header & 0xFF;
    // Widened to 64 bits so that the product of count and key size cannot wrap and slip past the
    // bounds test.
    if (count == 0 || !block.contains(offset + 4, u64(count) * keySize))
        return track;
    track.mHeader = header;
    // The keys are not copied, so the block's data has to outlive the track.
    track.mpKeys = block.data() + offset + 4;
    return track;
}

u32 vfrTrackTime(const uEffectVFR::Track& track, const uEffectVFR& unit, const G& g) {
    switch (track.source()) {
    case 2:
        return unit.getTimer();
    case 3:
        // A unit without a parent effect falls back to its own timer.
        return unit.getParentEffect() ? unit.getParentEffect()->getTimer() : unit.getTimer();
    case 4:
        return sEffectVFR::spInstance ? sEffectVFR::spInstance->getFrameCount() : 0;
    default:
        return g.mFrame;
    }
}

u32 vfrTrackTimeP(const uEffectVFR::Track& track, const uEffectVFR& unit, const G& g,
                  const uEffectVFR::Particle& p) {
    const u32 source = track.source();
    // Source 1 reaches the default of `vfrTrackTime` and gives the generator's frame. Source 0, or
    // one above 4, uses the particle's age, where the generator version would use the frame.
    return source >= 1 && source <= 4 ? vfrTrackTime(track, unit, g) : p.mAge;
}

s32 vfrEvalTrackInt(const uEffectVFR::Track& track, u32 frame, u32 r) {
    return track ? effectEvalKeyInt(track.mpKeys, track.count(), track.isLoop(), track.interpolation(), frame,
                                    r)
                 : 0;
}

f32 vfrEvalTrackFloat(const uEffectVFR::Track& track, u32 frame, f32 x) {
    return track ? effectEvalKeyFloat(track.mpKeys, track.count(), track.isLoop(), track.interpolation(),
                                      frame, x)
                 : 0.0f;
}

// Despite its name this evaluates colour keys: the four result bytes are packed into the returned
// word in memory order.
u32 vfrEvalTrackFloat2(const uEffectVFR::Track& track, u32 frame, f32 x) {
    if (!track)
        return 0;
    u8 bytes[4] = {};
    effectEvalKeyColor(bytes, track.mpKeys, track.count(), track.isLoop(), track.interpolation(), frame, x);
    u32 colour = 0;
    std::memcpy(&colour, bytes, 4);
    return colour;
}

ZeVector3 vfrEvalTrackVector3(const uEffectVFR::Track& track, u32 frame, const ZeVector3& fractions,
                              u32* code) {
    ZeVector3 out;
    if (track)
        effectEvalKeyVector3(out, track.mpKeys, track.count(), track.isLoop(), track.interpolation(), frame,
                             fractions, code);
    return out;
}

// Evaluates angle keys, with three random words instead of the fractions used by the vector
// version.
ZeVector3 vfrEvalTrackVector4(const uEffectVFR::Track& track, u32 frame, const u32 (&r)[3]) {
    ZeVector3 out;
    if (track)
        effectEvalKeyAngle(out, track.mpKeys, track.count(), track.isLoop(), track.interpolation(), frame, r);
    return out;
}

// Emission direction and force.

bool uEffectVFR::getEmitDir(const Generator& g, const ZeVector3& pos, ZeVector3& dir) {
    // Mode 1 points away from the origin and mode 2 back toward it, both scaled per axis, so the
    // result need not have unit length. With position (0, 5, 0) and a y scale of 2, mode 1 gives
    // (0, 2, 0). Other modes except 0 return true with a zero direction.
    const u8 mode = vfrRead<u8>(g.mCommon, 0xcd);
    dir = {};
    if (mode == 0)
        return false;
    if (mode == 1 || mode == 2) {
        const ZeVector3 n = normalize(pos);
        dir = {n.x * g.mScale.x, n.y * g.mScale.y, n.z * g.mScale.z};
        if (mode == 2)
            dir = -dir;
    }
    return true;
}

u32 uEffectVFR::applyForce(const Generator& g, const Motion& motion, ZeVector3& pos) {
    // The force acts only when the low four bits of the word are 1, and it moves the position
    // directly. The return value is 0 either way.
    if ((vfrRead<u32>(g.mMotionParam, 4) & 15) == 1)
        pos += g.mForce * motion.mMotionValue;
    return 0;
}

// Ground collision.

uEffectVFR* vfrSpawnHitEffect(const ZeVector3& pos, uEffectVFR& unit, rEffectList* list, u32 groupBits,
                              u32 materialBits, const ZeVector3& dir, u32 order, u32 axisType) {
    uEffectVFR* child = unit.createChild();
    if (!child)
        return nullptr;
    // The child must be added before it is started. If adding fails it still belongs to this
    // function and is deleted; after that point it must not be.
    if (!sUnit::spInstance || !sUnit::spInstance->addUnit(unit.getMoveLine(), child)) {
        delete child;
        return nullptr;
    }
    child->startAtDir(order, pos, list, groupBits, materialBits, dir, axisType);
    // The child takes over the parent's time rate, scales and kill number, so it plays at the same
    // speed and size.
    child->setDeltaTimeCoef(unit.getDeltaTimeCoef());
    child->setScale(unit.getScale());
    child->setParticleScale(unit.getParticleScale());
    child->setKillNo(unit.getKillNo());
    return child;
}

// Tests a particle's move against the collision world, its segment stretched by the particle's radius at
// both ends. A hit bounces while bounces are left (with the entry's first child effect), else the stop mode
// ends the motion, stops it on the surface or lets it fly on (with the second). After a hit the next step
// skips the test.
u32 vfrCollideParticle(ZeVector3& pos, uEffectVFR& unit, G& g, uEffectVFR::Motion& motion,
                       const ZeVector3& oldPos, const ZeVector3& velocity, ZeVector3& delta) {
    // Returns 0 when nothing was hit and 1 when the radius shrank away. A hit has 0x10 set, with
    // 0x20 added for a bounce, or the stop mode in bits 2 and 3 and its extra flag in bit 1.
    const ZeByteSpan& k = g.mCollision;
    if (k.empty())
        return 0;
    // A growing radius stops at its most; one that shrinks below zero ends the particle.
    if (motion.mCollideFlags & uEffectVFR::kMotionGrowing) {
        motion.mCollideRadius += vfrRead<f32>(k, kGrowth);
        if (motion.mCollideRadius < 0.0f)
            return 1;
        const f32 most = vfrRead<f32>(k, kRadius) + vfrRead<f32>(k, kRadiusMax);
        if (motion.mCollideRadius > most) {
            motion.mCollideRadius = most;
            motion.mCollideFlags &= ~uEffectVFR::kMotionGrowing;
        }
    }
    // Taken after the growth and before the wait, so the radius keeps changing on steps that skip
    // the test. The stored radius stays unscaled.
    const f32 r = g.mParticleScale * motion.mCollideRadius;
    if (motion.mCollideWait != 0) {
        --motion.mCollideWait;
        return 0;
    }
    const sCollision* collision = sCollision::spInstance;
    const sEffectVFR* system = sEffectVFR::spInstance;
    if (!collision || !system)
        return 0;
    const ZeVector3 d = normalize(delta);
    ZeVector3 hit;
    ZePlane plane;
    const u32* filter = system->getCollisionFilter();
    // With a radius of 2, a move from x 0 to x 10 is tested from -2 to 12, so the particle's rim
    // meets the surface rather than its centre.
    if (!collision->checkSegment(ZeLineSegment(oldPos - d * r, pos + d * r), &hit, &plane, nullptr, filter[0],
                                 filter[1]))
        return 0;
    const ZeVector3 n = plane.normal();
    const rEffectList::EffectListRefs* refs = g.mpEntryRes;
    const u16 modeWord = vfrRead<u16>(k, kModeWord);
    u32 result = 0;
    if (motion.mBounceNum != 0) {
        const ZeVector3 v = normalize(velocity);
        // Mirrors the unit direction at the surface: v (0.6, -0.8, 0) against the normal (0, 1, 0)
        // gives q -1.6 and the result (0.6, 0.8, 0). The speed and the bounce factor are
        // multiplied in afterwards.
        const f32 q = 2.0f * dot(n, v);
        // The 0.1 keeps the bounced particle clear of the surface.
        pos = hit + n * (r + 0.1f);
        delta = (v - n * q) * (length(velocity) * motion.mBounce);
        --motion.mBounceNum;
        if (refs && refs->mpChildList[0]) {
            const u32 group = vfrRead<u32>(k, kBounceGroup), material = vfrRead<u32>(k, kBounceMaterial);
            vfrSpawnHitEffect(hit, unit, refs->mpChildList[0], group ? group : unit.getGroupBits(),
                              material ? material : unit.getBounceMaterial(hit), n, (modeWord >> 4) & 15,
                              modeWord & 15);
        }
        if (vfrRead<u8>(k, kBounceHook))
            unit.onCollisionBounce(k, hit, 1);
        result = 0x20;
    } else {
        const u8 stop = vfrRead<u8>(k, kStopMode);
        // Modes 0 and 1 put the particle on the surface at its scaled radius. Mode 2 leaves the
        // position as moved, and mode 3 changes neither position nor state.
        switch (stop & 3) {
        case 0:
            pos = hit + n * r;
            setMotionState(motion, uEffectVFR::MotionEnded);
            break;
        case 1:
            pos = hit + n * r;
            setMotionState(motion, uEffectVFR::MotionStopped);
            break;
        case 2:
            setMotionState(motion, uEffectVFR::MotionFlying);
            break;
        default:
            break;
        }
        // Spawned in all four stop modes, including the one where the particle flies on.
        if (refs && refs->mpChildList[1]) {
            const u32 group = vfrRead<u32>(k, kStopGroup), material = vfrRead<u32>(k, kStopMaterial);
            vfrSpawnHitEffect(hit, unit, refs->mpChildList[1], group ? group : unit.getGroupBits(),
                              material ? material : unit.getStopMaterial(hit), n, (modeWord >> 12) & 15,
                              (modeWord >> 8) & 15);
        }
        // A stop byte of 5 is mode 1 with the extra flag: 4 + 2, returned as 0x16.
        result = (stop & 3) * 4u + ((stop & 4) ? 2 : 0);
        if (vfrRead<u8>(k, kStopHook))
            unit.onCollisionStop(k, hit, 1);
    }
    motion.mCollideWait = 1;
    return result | 0x10;
}

// Point-set sampling.

bool vfrSampleInWorld(const uEffectVFR& unit, const G& g) {
    // True when `vfrSamplePath` puts its result through the parent's joint. The cast is tested
    // here because that function then uses the parent without a check of its own.
    return (unit.getUnitState() & uEffectVFR::UnitModelParent) &&
           (vfrRead<u32>(g.mCommon, 0xd0) & kSampleThroughJoint) && zeCast<uCoord>(unit.getParent());
}

// On the first call for a particle the place on the strip is chosen and kept in `record`; later
// calls evaluate that same place again, so the particle follows changes in scale or joint. False
// means there is nothing to sample.
bool vfrSamplePath(ZeVector3& dir, G& g, uEffectVFR& unit, ZeVector3& pos, uEffectVFR::EmitRecord& record,
                   u32 birth, bool first) {
    const rEffectStrip* strip = g.mpEntryRes ? g.mpEntryRes->mpStrip : nullptr;
    if (!strip || strip->getPartsNum() == 0)
        return false;
    const ZeByteSpan& c = g.mCommon;
    const u32 word = vfrRead<u32>(c, 0xd0);
    const u32 mode = word & 0xFF;
    const bool closed = (word & kSampleClosed) != 0;
    const u32 lists = strip->getPartsNum();
    auto spansOf = [&](u32 list) {
        const u32 points = partSize(*strip, list).mPoints;
        return closed ? points : points == 0 ? 0 : points - 1;
    };
    // The count must not be 0, which the callers check first. Reverse order with 5 choices maps
    // births 0, 1, 5 to 4, 3, 4.
    auto pick = [&](u32 count) -> u32 {
        if (word & kSampleSequential)
            return birth % count;
        if (word & kSampleReverse)
            return count - 1 - birth % count;
        return unit.randomWord() % count;
    };
    auto anyList = [&] {
        return (word & kSampleAnyList) ? unit.randomWord() % lists : u32(vfrRead<u16>(c, 0xd2));
    };

    if (first) {
        switch (mode) {
        case 0: {
            record.mList = anyList();
            const u32 points = partSize(*strip, record.mList).mPoints;
            if (points == 0)
                return false;
            record.mIndex = pick(points);
            break;
        }
        case 1:
        case 2:
        case 3: {
            // When not 0, this many evenly spaced places are used. `x` is the place in spans: its
            // whole part becomes the span and the rest the position within it.
            const u32 emitPoints = vfrRead<u32>(c, 0xd4);
            f32 x = 0.0f;
            if (emitPoints != 0) {
                const u32 k = pick(emitPoints);
                if (word & kSampleAnyList) {
                    // The places are spread over all lists. With 8 places and 4 lists, place 5
                    // gives 2.5: list 2, halfway along it, which is x 2.5 if that list has 5
                    // spans.
                    const f32 at = f32(k) * f32(lists) / f32(emitPoints);
                    record.mList = std::min(u32(at), lists - 1);
                    x = (at - f32(record.mList)) * f32(spansOf(record.mList));
                } else {
                    record.mList = vfrRead<u16>(c, 0xd2);
                    const u32 points = partSize(*strip, record.mList).mPoints;
                    // A ring stops one step short of its start, so no place is doubled. An open
                    // list reaches both ends: 5 points and 9 places put place 3 at 12 / 8 = 1.5.
                    // The last place is set directly, which also avoids dividing by 0 when there
                    // is only one.
                    if (closed)
                        x = f32(k) * f32(points) / f32(emitPoints);
                    else if (k + 1 >= emitPoints)
                        x = f32(spansOf(record.mList));
                    else
                        x = f32(k) * f32(points == 0 ? 0 : points - 1) / f32(emitPoints - 1);
                }
                const u32 spans = spansOf(record.mList);
                if (spans == 0)
                    return false;
                // The far end of an open list gives x equal to the span count; it is held in the
                // last span with a position of 1.
                record.mIndex = std::min(u32(x), spans - 1);
                record.mU = x - f32(record.mIndex);
            } else {
                record.mList = anyList();
                const u32 spans = spansOf(record.mList);
                if (spans == 0)
                    return false;
                record.mIndex = pick(spans);
                record.mU = (word & kSampleCentre) ? 0.5f : unit.random();
            }
            break;
        }
        case 4: {
            // A randomly chosen list may have no triangles, in which case the configured list is
            // tried before giving up.
            record.mList = anyList();
            if (partSize(*strip, record.mList).mTriangles == 0)
                record.mList = vfrRead<u16>(c, 0xd2);
            const u32 triangles = partSize(*strip, record.mList).mTriangles;
            if (triangles == 0)
                return false;
            record.mIndex = pick(triangles);
            if (word & kSampleCentre) {
                record.mU = record.mV = 1.0f / 3.0f;
            } else {
                // Scaling the second weight by what the first leaves keeps the third, 1 - u - v,
                // from falling below 0.
                record.mU = unit.random();
                record.mV = (1.0f - record.mU) * unit.random();
            }
            break;
        }
        default:
            return false;
        }
    }

    const ZeVector3& scale = g.mTripleC;
    const u32 list = record.mList;
    const u32 points = partSize(*strip, list).mPoints;
    bool sampled = false;
    switch (mode) {
    case 0:
        // A span of one point is the point itself, scaled, with its direction.
        sampled = strip->evalLinearLocal(list, record.mIndex, record.mIndex, 0.0f, scale, pos, dir);
        break;
    case 1:
    case 2:
    case 3: {
        // Also guards the remainders below, which would divide by 0 for an empty list.
        if (points == 0)
            break;
        const u32 span = record.mIndex;
        const u32 next = closed ? (span + 1) % points : span + 1;
        // The last span of an open list has no point after its end, so the Hermite mode treats it
        // as a straight line, just as `vfrPathLengths` measures it.
        const bool wraps = !closed && span + 2 >= points;
        if (mode == 1 || (mode == 2 && wraps)) {
            sampled = strip->evalLinearLocal(list, span, next, record.mU, scale, pos, dir);
        } else if (mode == 2) {
            sampled = strip->evalHermiteLocal(list, span, next, closed ? (span + 2) % points : span + 2,
                                              record.mU, scale, pos, dir);
        } else {
            u32 index[4], at = 0;
            vfrCubicWindow(span, points, closed, index, at);
            sampled = strip->evalCubicLocal(list, index, at, record.mU, scale, pos, dir);
        }
        break;
    }
    case 4:
        sampled = strip->evalTriangleLocal(
            list, record.mIndex, {1.0f - record.mU - record.mV, record.mU, record.mV}, scale, pos, dir);
        break;
    default:
        break;
    }
    if (!sampled)
        return false;
    // Added before the joint transform, so the particle's own offset turns and moves with the
    // joint.
    pos += record.mPoint;
    if (vfrSampleInWorld(unit, g)) {
        s32 jointNo = vfrRead<s32>(c, 0x3c);
        if (jointNo < 0)
            jointNo = std::max(0, unit.getParentNo());
        const ZeMatrix& joint = *zeCast<uCoord>(unit.getParent())->getWorldMatrix(jointNo);
        pos = transformPoint(pos, joint);
        // Turned as a vector, not a point, so the joint's position does not enter the direction.
        dir = transformVector(dir, joint);
    }
    return true;
}

// Direction, matrix and block routines.

ZeVector3 vfrAxisDirection(const ZeVector3& angles, u32 order, u32 axisCode) {
    return transformVector(effectAxisVector(axisCode), effectEulerToMatrix(order, angles));
}

// Scales each of the first three rows by its own factor and leaves the fourth row as it is.
ZeMatrix vfrGeneratorScaledMatrix(const G& g) {
    ZeMatrix m = g.mMatrix;
    for (u32 row = 0; row < 3; ++row) {
        for (u32 col = 0; col < 4; ++col)
            m.m[row][col] *= g.mWorldScale[row];
    }
    return m;
}

namespace {

ZeVector3 subBlockAxis(const ZeByteSpan& dirBlock) {
    // Bits 8 to 11 select the axis and bits 12 to 15 the rotation order; the angles follow the
    // header. A header of 0x2300 means axis 3 and order 2.
    const u32 header = vfrRead<u32>(dirBlock, 0);
    return vfrAxisDirection(vfrVectorAt(dirBlock, 4), (header >> 12) & 15, (header >> 8) & 15);
}

// Cells lie 16 bytes apart, but only the first 12 bytes are read.
ZeVector3 cellAt(const u8* block, u32 cell) {
    f32 v[3];
    std::memcpy(v, block + 16 * cell, sizeof(v));
    return {v[0], v[1], v[2]};
}

}  // namespace

void vfrInitGeneratorDir(G& g, const ZeByteSpan& dirBlock) {
    if (dirBlock.empty())
        return;
    g.mLocalDir = subBlockAxis(dirBlock);
    // Both slots start out equal, so the first step sees no turn between the previous and the
    // current direction.
    g.mWorldDir[0] = g.mWorldDir[1] = transformVector(g.mLocalDir, g.mMatrix);
    g.mDrawFlags |= uEffectVFR::DrawDirPair;
}

void vfrUpdateGeneratorDir(G& g) {
    // Turns the local direction afresh instead of the last result, so rounding does not build up
    // over the steps.
    g.mWorldDir[(g.mDrawFlags & uEffectVFR::DrawDirSlot) ? 1 : 0] = transformVector(g.mLocalDir, g.mMatrix);
}

// Cell 0 keeps the unturned axis as the source for `vfrRotateToSlot`; cells 1 and 2 are the two
// turned states, equal at first.
void vfrInitAxisPair(const ZeByteSpan& dirBlock, u8* rotBlock, const ZeMatrix& matrix) {
    const ZeVector3 local = dirBlock.empty() ? ZeVector3() : subBlockAxis(dirBlock);
    vfrSetCell(rotBlock, 0, local);
    vfrSetCell(rotBlock, 1, transformVector(local, matrix));
    vfrSetCell(rotBlock, 2, transformVector(local, matrix));
}

void vfrRotateToSlot(const ZeMatrix& rows, u8* rotBlock, u32 state) {
    // Only the lowest bit of the state counts, so a state of 5 writes cell 2.
    vfrSetCell(rotBlock, 1 + (state & 1), transformVector(cellAt(rotBlock, 0), rows));
}

ZeVector3 vfrBaseRotate(const G& g, const ZeVector3& v) { return transformVector(v, g.mBaseMatrix); }

void vfrRebaseTrail(u32 index, ZeVector4* trail, u32 count) {
    // For index 1 and count 4 the base is entry 8, and entries 9 to 12 are made relative to it.
    // Entry 12 is also the base for index 2, so the order of calls matters. The base itself and
    // the w values stay unchanged.
    const size_t at = size_t(index + 1) * count;
    const ZeVector4 base = trail[at];
    for (u32 j = 1; j <= count; ++j) {
        trail[at + j].x -= base.x;
        trail[at + j].y -= base.y;
        trail[at + j].z -= base.z;
    }
}

void vfrPolygonFacing(u32 options, u8& code, u8& secondary) {
    const bool b8 = (options & 0x100) != 0, b9 = (options & 0x200) != 0;
    const u8 b12 = (options & 0x1000) ? 1 : 0;
    // Bits 8 and 9 choose a pair of codes: neither gives 0, bit 9 alone 2, bit 8 alone 4, both 6;
    // bit 12 then adds 1. Options of 0x1200 give code 3, with a secondary of 0xFF.
    code = !b8 && !b9 ? b12 : b9 && !b8 ? u8(2 + b12) : b8 && !b9 ? u8(4 + b12) : u8(6 + b12);
    secondary = code >= 2 && code <= 5 ? 0xFF : 0;
}

u32 vfrMeshPointCount(const G& g) {
    const rEffectStrip* path = g.mpEntryRes ? g.mpEntryRes->mpMoveStrip : nullptr;
    if (!path)
        return 0;
    const u32 points = partSize(*path, vfrRead<u16>(g.mMotionParam, 0x7a)).mPoints;
    const bool closed = (vfrRead<u32>(g.mMotionParam, 0x78) & 0x800) != 0;
    const u32 used = closed ? points : points == 0 ? 0 : points - 1;
    return vfrRead<u16>(g.mMotionParam, 0x7c) * used;
}

u32 vfrMeshPointBytes(const G& g) {
    // Four bytes per entry, rounded up to 16, so 10 entries need 48 bytes. The sum is done in 64
    // bits because the rounding can pass 32, and the result is then capped at the largest multiple
    // of 16 that fits.
    const u64 bytes = (4 * u64(vfrMeshPointCount(g) & 0x3FFFFFFF) + 15) & ~u64(15);
    return u32(std::min<u64>(bytes, 0xFFFFFFF0));
}

ZeByteSpan vfrFadeBlock(const ZeByteSpan& typeBlock) {
    return vfrSubBlock(typeBlock, vfrRead<u16>(typeBlock, 0x36), 0x24);
}

u32 vfrPickPacked(u32 word, u32 random) {
    // Both ends of the spread are included: start 5, spread 3 and random 10 give 5 + 10 % 4 = 7.
    const u32 start = (word >> 12) & 0x3FF, spread = word >> 22;
    return spread == 0 ? start : start + random % (spread + 1);
}
#endif
