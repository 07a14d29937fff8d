// The geometric routines the variable-frame-rate particles share: orientation matrices, strip point
// placement, trail edges and history, the packed draw key, and the shape chains with their relaxation.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectRope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

/// The key sizes of a shape's spacing, first force and second force tracks.
constexpr u32 kShapeKeySize[3] = {kEffectFloatKeySize, kEffectVectorKeySize, kEffectVectorKeySize};

void store(f32 (&out)[3], const ZeVector3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

/// The turn of the axis onto the emission direction, its rows scaled by the particle scale per axis.
ZeMatrix directionTurn(const G& g, const U& unit, u32 axisCode, const ZeVector3& dir, u32 flags) {
    // Normalized after the turn into world space, so a scale held in `mMatrix` does not reach the
    // alignment.
    const ZeVector3 d = normalize((flags & U::ParticleWorldDir) ? dir : transformVector(dir, g.mMatrix));
    ZeMatrix t = quatToMatrix(effectAlignQuat(effectAxisVector(axisCode), d));
    const ZeVector3 scale = unit.getParticle3DScale() * g.mParticleScale;
    for (u32 row = 0; row < 3; ++row) {
        for (u32 c = 0; c < 3; ++c)
            t.m[row][c] *= scale[row];
    }
    return t;
}

// The order of the tests decides: a particle in its local frame ignores the generator, then a
// missing axis code or an invalid direction falls back to the generator's local matrix. `local`
// stands on the left, so it acts first and the frame after it.
ZeMatrix frameOf(const ZeMatrix& local, const G& g, const U& unit, u32 axisCode, const ZeVector3& dir,
                 u32 flags) {
    if (flags & U::ParticleLocalFrame)
        return local;
    if (axisCode == U::kNoAxis || !(flags & U::ParticleDirValid))
        return local * g.mLocalMatrix;
    return local * directionTurn(g, unit, axisCode, dir, flags);
}

void scaleRows(ZeMatrix& m, const ZeVector3& scale) {
    for (u32 row = 0; row < 3; ++row) {
        for (u32 c = 0; c < 4; ++c)
            m.m[row][c] *= scale[row];
    }
}

/// The blend of the first and second force at `t` along the chain by the blend factor `k`.
void blendWeights(f32 t, f32 k, f32& a, f32& b) {
    // The weights add up to 1. With `k` = 0.5 they run linearly from the first force at the root
    // to the second at the tip. With `k` = 0.25 the first is 1 - 0.5t, still 0.5 at the tip; with
    // `k` = 0.75 the second is 0.5 + 0.5t, already 0.5 at the root. At 0 or 1 a single force rules
    // the whole chain.
    a = 1.0f - t;
    b = t;
    if (k < 0.5f) {
        a = (1.0f - 2.0f * k) * t + (1.0f - t);
        b = 1.0f - a;
    } else if (k > 0.5f) {
        b = (2.0f * k - 1.0f) * (1.0f - t) + t;
        a = 1.0f - b;
    }
}

/// One relaxation pass; the force at node i is `forceAt(i)`, the wind `wind` x (factor x i) when given.
template <class ForceAt>
void relax(u32 table, U::Shape& shape, f32 rest, const ZeVector3* wind, ForceAt forceAt) {
    shape.mLength = effectRelaxChain(shape.positions(table), shape.velocities(), shape.mNodeNum, rest,
                                     shape.mStiffness, shape.mDamping, wind, shape.mWind, forceAt);
}

f32 nodeParam(u32 i, f32 k1) { return k1 > 0.0f ? f32(i) / k1 : 0.0f; }

}  // namespace

// Orientation.

ZeMatrix vfrOrientMatrix(const ZeVector3& angles, const G& g, f32 size, const U& unit, u32 order,
                         u32 axisCode, const ZeVector3& dir, u32 flags) {
    ZeMatrix local = effectEulerToMatrix(order, angles);
    scaleRows(local, {size, size, size});
    return frameOf(local, g, unit, axisCode, dir, flags);
}

ZeMatrix vfrOrientMatrixScaled(const U& unit, const ZeVector3& scale, u32 order, u32 axisCode,
                               const ZeVector3& dir, u32 flags, const G& g, const ZeVector3& angles) {
    ZeMatrix local = effectEulerToMatrix(order, angles);
    // Matters only for uneven scales. With scale (2, 1, 1) and a quarter turn about z, the row
    // form doubles the particle's own x axis, which then lies along y; the column form doubles
    // whatever lies along x after the turn.
    if (g.mDrawFlags & U::DrawScaleAfterRotation) {
        // R x S: each column scaled.
        for (u32 row = 0; row < 3; ++row) {
            for (u32 c = 0; c < 3; ++c)
                local.m[row][c] *= scale[c];
        }
    } else {
        scaleRows(local, scale);
    }
    return frameOf(local, g, unit, axisCode, dir, flags);
}

ZeVector3 vfrDirToAngles(const ZeVector3& dir, u32 flags, const U& unit, const G& g, u32 order,
                         u32 axisCode) {
    const ZeMatrix frame = axisCode != U::kNoAxis && (flags & U::ParticleDirValid)
                               ? directionTurn(g, unit, axisCode, dir, flags)
                               : g.mLocalMatrix;
    return effectQuatToEuler(matrixToQuat(frame), order);
}

// Strip points.

void vfrPlaceStripPoints(const G& g, const U& unit, P& p, u32 n, const ZeByteSpan& modeBlock,
                         const ZeVector3& dir, u32 flags, bool bothStates) {
    if (g.mTypeOfs == 0)
        return;
    u8* block = vfrTypeBlockOf(g, p);
    // The block opens with two states of `n` cells, 16 bytes each. The head behind them holds a
    // scale vector per state at 0 and 12 and an angle vector per state at 36 and 48. With `n` = 4
    // the head starts at byte 128 and the angles of state 1 at 176.
    const u8* head = block + 32 * size_t(n);
    const u32 word = vfrRead<u32>(modeBlock, 96);
    for (u32 pass = 0; pass < (bothStates ? 2u : 1u); ++pass) {
        // Pass 0 handles the current state and pass 1 the other one: with `mState` odd, 1 and then
        // 0.
        const u32 s = (p.mState & 1) ^ pass;
        f32 e[3];
        std::memcpy(e, head + 12 * s, sizeof(e));
        const ZeVector3 scale = ZeVector3(e[0], e[1], e[2]) * p.mSize[s];
        f32 a[3];
        std::memcpy(a, head + 36 + 12 * s, sizeof(a));
        const ZeMatrix m = vfrOrientMatrixScaled(unit, scale, (word >> 4) & 15, (word >> 8) & 15, dir, flags,
                                                 g, {a[0], a[1], a[2]});
        // The points go through the matrix as vectors and the particle position is not added, so
        // the cells hold offsets from the particle.
        for (u32 i = 0; i < n; ++i)
            vfrSetCell(block, size_t(s) * n + i, transformVector(vfrVectorAt(modeBlock, 112 + 16 * i), m));
    }
}

// Same cell layout as `vfrPlaceStripPoints`, but the points are computed instead of read, and the
// head differs: angles per state at 0 and 12, then one length per state at 36 and 40.
void vfrPlaceStripLine(const G& g, const U& unit, P& p, u32 n, const ZeByteSpan& modeBlock,
                       const ZeVector3& dir, u32 flags, bool bothStates) {
    if (g.mTypeOfs == 0)
        return;
    u8* block = vfrTypeBlockOf(g, p);
    const u8* head = block + 32 * size_t(n);
    const u32 word = vfrRead<u32>(modeBlock, 48);
    const ZeVector3 axis = effectAxisVector(word & 15);
    for (u32 pass = 0; pass < (bothStates ? 2u : 1u); ++pass) {
        const u32 s = (p.mState & 1) ^ pass;
        f32 a[3], len = 0.0f;
        std::memcpy(a, head + 12 * s, sizeof(a));
        std::memcpy(&len, head + 36 + 4 * s, sizeof(len));
        const ZeMatrix m = vfrOrientMatrix({a[0], a[1], a[2]}, g, p.mSize[s], unit, (word >> 4) & 15,
                                           (word >> 8) & 15, dir, flags);
        // A one-point line has no spacing.
        const f32 step = n > 1 ? len / f32(n - 1) : 0.0f;
        // The first point sits on the particle and the last at the full length: `len` = 8 with `n`
        // = 5 gives 0, 2, 4, 6, 8 along the axis, before the matrix applies the size.
        for (u32 i = 0; i < n; ++i)
            vfrSetCell(block, size_t(s) * n + i, transformVector(axis * (step * f32(i)), m));
    }
}

// Trails.

void vfrTrailEdges(u32 flags, const ZeVector3& dir, const U& unit, const G& g, U::TrailParticle& p, u32 s) {
    const ZeByteSpan& t = g.mTypeParam;
    const u32 word = vfrRead<u32>(t, 356);
    const ZeMatrix m =
        vfrOrientMatrix(p.mRotation[s], g, p.mSize[s], unit, (word >> 4) & 15, (word >> 8) & 15, dir, flags);
    const ZeVector3 v = transformVector(effectAxisVector(word & 15), m);
    const f32 w = p.mDraw[s].y, pivot = vfrRead<f32>(t, 364);
    const ZeVector3 pos = {p.mPos[s].x, p.mPos[s].y, p.mPos[s].z};
    // The pivot splits the width around the position: with `w` = 4, a pivot of 0.5 puts the edges
    // at +2 and -2 along `v`, a pivot of 0 at +4 and 0. The matrix has already put the particle
    // size into `v`.
    p.mEdge[s][0] = pos + v * ((1.0f - pivot) * w);
    p.mEdge[s][1] = pos + v * (-(pivot * w));
}

namespace {

u32 historyLength(const G& g) { return vfrRead<u8>(g.mTypeParam, 352); }

u8* historyOf(const G& g, U::TrailParticle& p) { return g.mTypeOfs != 0 ? vfrTypeBlockOf(g, p) : nullptr; }

}  // namespace

// Collapses the trail onto one place: state 1 and the history cells get the edges of state 0, so
// no segment is left reaching back to an earlier position.
void vfrTrailReset(const ZeVector3& dir, u32 flags, U::TrailParticle& p, const G& g, const U& unit) {
    vfrTrailEdges(flags, dir, unit, g, p, 0);
    p.mEdge[1][0] = p.mEdge[0][0];
    p.mEdge[1][1] = p.mEdge[0][1];
    const u32 h = historyLength(g);
    if (u8* history = historyOf(g, p)) {
        for (u32 i = 0; i < h; ++i) {
            vfrSetCell(history, i, p.mEdge[0][0]);
            vfrSetCell(history, h + i, p.mEdge[0][1]);
        }
    }
    p.mHistoryNum = 0;
}

void vfrTrailStep(U::TrailParticle& p, const G& g, const U& unit, const ZeVector3& dir, u32 flags) {
    // The reset empties the history count and the step then goes on, so this step's edges become
    // the first entry.
    if (unit.isChainResetFlag())
        vfrTrailReset(dir, flags, p, g, unit);
    const u32 s = p.mState & 1;
    vfrTrailEdges(flags, dir, unit, g, p, s);
    // The motion step can rewrite the previous position of a carried particle too, so the edges of
    // that state are derived again.
    if (g.mDrawFlags & U::DrawCarried)
        vfrTrailEdges(flags, dir, unit, g, p, s ^ 1);
    const u32 h = historyLength(g);
    u8* history = historyOf(g, p);
    // With `h` = 0 the unsigned `h - 1` below would wrap into a huge move size.
    if (!history || h == 0)
        return;
    // Each row shifts by one cell and drops its oldest; the ranges overlap, hence memmove. With
    // `h` = 4 cells 0-2 move to 1-3 and cells 4-6 to 5-7, which frees cells 0 and 4 for the new
    // edges.
    std::memmove(history + 16, history, 16 * size_t(h - 1));
    std::memmove(history + 16 * size_t(h + 1), history + 16 * size_t(h), 16 * size_t(h - 1));
    vfrSetCell(history, 0, p.mEdge[s][0]);
    vfrSetCell(history, h, p.mEdge[s][1]);
    if (p.mHistoryNum < h)
        ++p.mHistoryNum;
}

// The draw key.

void vfrPackKey(u8 a, u16 key, u32& word, u8 b, u8 c, u16 patternFlags) {
    // The pattern flags are added to the key, so they land on their own bits 13 to 15 only while
    // `key` stays below 0x2000.
    u32 k = key;
    k += (patternFlags & 0x200) ? 0x4000 : 0;
    k += (patternFlags & 0x100) ? 0x2000 : 0;
    k += (patternFlags & 0x1000) ? 0x8000 : 0;
    // From the top: `b` in bits 28-31, `a` in 24-27, the key in 8-23, `c` in 5-7, and the old low
    // five bits of `word` kept. Bits of `b` above its low four are shifted out. With b = 1, a = 2,
    // key 0x123, pattern flag 0x100, c = 3 and low bits 0, the key becomes 0x2123 and the word
    // 0x12212360.
    word = ((((((u32(b) << 4) | (a & 15u)) << 16) | k) * 8 | (c & 7u)) << 5) | (word & 31u);
}

// Shapes.

void vfrShapeInitParticle(U::Shape& shape, G& g, U& unit, P& p, const ZeByteSpan& params, u16 nodeNum,
                          const ZeVector3& dir, u32 flags) {
    shape.mShapeFlags = 0;
    shape.mNodeNum = nodeNum;
    const u16 trackFlags[3] = {U::Shape::FlagSpacingTrack, U::Shape::FlagForceTrack,
                               U::Shape::FlagForce2Track};
    f32* times[3] = {&shape.mSpacingTime, &shape.mForceTime[0], &shape.mForceTime[1]};
    for (u32 i = 0; i < 3; ++i) {
        const u32 offset = vfrRead<u32>(params, 116 + 4 * i);
        if (offset == 0)
            continue;
        const U::Track track = vfrFindTrack(g.mTypeParam, offset, kShapeKeySize[i]);
        *times[i] = f32(vfrTrackTimeP(track, unit, g, p));
        // Time and flag have to be in place before `vfrShapeBuild`, which evaluates a track at its
        // stored time when its flag is set.
        shape.mShapeFlags |= trackFlags[i];
    }
    vfrShapeBuild(unit, g, shape, params, {p.mPos[0].x, p.mPos[0].y, p.mPos[0].z}, dir, flags);
}

void vfrShapeInitGenerator(U::Shape& shape, G& g, U& unit) {
    const ZeByteSpan& m = g.mMotionParam;
    shape.mShapeFlags = U::Shape::FlagGenerator;
    shape.mNodeNum = vfrRead<u8>(m, 120);
    const u16 trackFlags[3] = {U::Shape::FlagSpacingTrack, U::Shape::FlagForceTrack,
                               U::Shape::FlagForce2Track};
    f32* times[3] = {&shape.mSpacingTime, &shape.mForceTime[0], &shape.mForceTime[1]};
    for (u32 i = 0; i < 3; ++i) {
        // The shape parameters begin at byte 128 of the motion block, so 244 here is the field at
        // 116 that the build reads from the sub-block. The track offsets themselves count from the
        // start of the whole block.
        const u32 offset = vfrRead<u32>(m, 244 + 4 * i);
        if (offset == 0)
            continue;
        const U::Track track = vfrFindTrack(m, offset, kShapeKeySize[i]);
        *times[i] = f32(vfrTrackTime(track, unit, g));
        shape.mShapeFlags |= trackFlags[i];
    }
    // Without `ParticleDirValid` in the flags the follow options have no effect, so the direction
    // passed is not used and the forces come from their angles.
    vfrShapeBuild(unit, g, shape, vfrSubBlock(m, 128, 128), g.getPos(), {0, 0, 1}, 0);
}

// Runs at birth and again from `vfrShapeStep` on a chain reset. It draws the random values, lays
// the nodes out along the forces relative to the root, then relaxes them a set number of passes.
void vfrShapeBuild(U& unit, G& g, U::Shape& shape, const ZeByteSpan& params, const ZeVector3& root,
                   const ZeVector3& dir, u32 flags) {
    const bool isGenerator = (shape.mShapeFlags & U::Shape::FlagGenerator) != 0;
    const ZeMatrix frame = isGenerator ? vfrGeneratorScaledMatrix(g) : g.mLocalMatrix;
    const f32 lengthScale = isGenerator ? length(g.mWorldScale) * g.mMotionScale : g.mParticleScale;
    // A generator shape keeps two position tables and `DrawDirSlot` names the one being worked on;
    // a particle shape uses table 0.
    const u32 table = isGenerator ? ((g.mDrawFlags & U::DrawDirSlot) ? 1 : 0) : 0;
    const ZeByteSpan& trackBlock = isGenerator ? g.mMotionParam : g.mTypeParam;
    const u32 k = shape.mNodeNum;
    // A chain of one node has no segment to space out.
    const f32 k1 = k > 1 ? f32(k - 1) : 0.0f;
    // Chain totals become shares per segment: 8 over five nodes is 2. A single node gives 0.
    auto perSegment = [&](f32 v) { return k1 > 0.0f ? v / k1 : 0.0f; };
    auto range = [&](u32 at) {
        return unit.randomRange(vfrRead<f32>(params, at), vfrRead<f32>(params, at + 4));
    };
    // Bits 0x01 and 0x02 scale the first and second force by `mScale` instead of turning it by the
    // frame, 0x04 and 0x08 let them follow the emission direction, 0x10 turns the wind on.
    const u32 options = vfrRead<u32>(params, 0);

    if (shape.mShapeFlags & U::Shape::FlagSpacingTrack) {
        const f32 r = unit.random();
        const U::Track track = vfrFindTrack(trackBlock, vfrRead<u32>(params, 116), kEffectFloatKeySize);
        shape.mSpacing = std::max(0.0f, perSegment(vfrEvalTrackFloat(track, u32(shape.mSpacingTime), r)));
        // `mSpacingDelta` has two uses. While the track stays live it keeps the random fraction,
        // so that each step reads the same curve; otherwise it is a change per step, marked by
        // `FlagSpacingDelta`.
        if (!track.isBirthOnly()) {
            shape.mSpacingDelta = r;
        } else {
            shape.mSpacingDelta = perSegment(range(16));
            if (shape.mSpacingDelta != 0.0f)
                shape.mShapeFlags |= U::Shape::FlagSpacingDelta;
            // A birth-only track has done its work, so its flag goes and `vfrShapeStep` no longer
            // evaluates it.
            shape.mShapeFlags &= ~u16(U::Shape::FlagSpacingTrack);
        }
    } else {
        shape.mSpacing = std::max(0.0f, perSegment(range(8)));
        shape.mSpacingDelta = perSegment(range(16));
        if (shape.mSpacingDelta != 0.0f)
            shape.mShapeFlags |= U::Shape::FlagSpacingDelta;
    }
    shape.mBlend = range(24);
    shape.mStrength = range(32);
    shape.mDamping = range(40);
    shape.mStiffness = range(48);
    // The relaxation multiplies the factor by the node index, so a share per segment gives the
    // last node the full value.
    shape.mWind = (options & 0x10) ? perSegment(range(104)) : 0.0f;

    // A force: from the emission direction, or from its angles (track or ranges) through its axis.
    auto force = [&](u32 n) {
        const u32 followBit = n == 0 ? 0x04 : 0x08, scaleBit = n == 0 ? 0x01 : 0x02;
        const u16 trackFlag = n == 0 ? U::Shape::FlagForceTrack : U::Shape::FlagForce2Track;
        if ((flags & U::ParticleDirValid) && (options & followBit)) {
            if (flags & U::ParticleWorldDir)
                return vfrComponentMul(dir, n == 0 ? g.mWorldScale : g.mScale);
            // Kept unturned, so that a later step without a valid direction can turn it by the
            // frame of that step.
            store(shape.mForceLocal[n], dir);
            return (options & scaleBit) ? vfrComponentMul(dir, g.mScale) : transformVector(dir, frame);
        }
        ZeVector3 angles;
        if (shape.mShapeFlags & trackFlag) {
            ZeVector3 fractions;
            // Separate statements pin the draw order to z, y, x; as arguments of one call it would
            // be unspecified.
            fractions.z = unit.random();
            fractions.y = unit.random();
            fractions.x = unit.random();
            const U::Track track =
                vfrFindTrack(trackBlock, vfrRead<u32>(params, 120 + 4 * n), kEffectVectorKeySize);
            angles = vfrEvalTrackVector3(track, u32(shape.mForceTime[n]), fractions);
            // A live track needs the same fractions at each step, or the force would jump between
            // random variants. A birth-only track loses its flag, and the steps go on with the
            // stored `mForceLocal`.
            if (!track.isBirthOnly())
                store(shape.mForceRandom[n], fractions);
            else
                shape.mShapeFlags &= ~trackFlag;
        } else {
            const u32 at = n == 0 ? 56 : 80;
            angles.x = range(at);
            angles.y = range(at + 8);
            angles.z = range(at + 16);
        }
        const ZeVector3 raw =
            vfrAxisDirection(angles, vfrRead<u8>(params, 5 + 2 * n), vfrRead<u8>(params, 4 + 2 * n));
        store(shape.mForceLocal[n], raw);
        return (options & scaleBit) ? vfrComponentMul(raw, g.mScale) : transformVector(raw, frame);
    };
    ZeVector3 first = force(0);
    store(shape.mForce, first);
    store(shape.mRoot, root);

    const f32 rest = shape.mSpacing * lengthScale;
    ZeVector3* velocity = shape.velocities();
    ZeVector3* pos = shape.positions(table);
    const u32 passes = vfrRead<u16>(params, 112);
    const bool windy = (options & 0x10) != 0;
    // With a blend of exactly 0 the second force has no weight, so it is not computed and draws no
    // random numbers.
    if (shape.mBlend == 0.0f) {
        const ZeVector3 u = normalize(first) * rest;
        for (u32 i = 0; i < k; ++i) {
            pos[i] = u * f32(i);
            velocity[i] = {};
        }
        shape.mLength = k1 * rest;
        const ZeVector3 pull = first * shape.mStrength;
        for (u32 i = 0; i < passes; ++i) {
            if (windy)
                vfrShapeRelaxWind(table, shape, pull, rest, g.mForce);
            else
                vfrShapeRelax(table, shape, pull, rest);
        }
    } else {
        ZeVector3 second = force(1);
        const ZeVector3 u1 = normalize(first) * rest, u2 = normalize(second) * rest;
        ZeVector3 at;
        for (u32 i = 0; i < k; ++i) {
            // The position is stored before it advances, so each segment takes the blend at its
            // starting node. Blended segments can be shorter than `rest`: equal weights of two
            // perpendicular directions give about 0.71 of it.
            pos[i] = at;
            velocity[i] = {};
            f32 a = 0.0f, b = 0.0f;
            blendWeights(nodeParam(i, k1), shape.mBlend, a, b);
            at += u1 * a + u2 * b;
        }
        first *= shape.mStrength;
        second *= shape.mStrength;
        for (u32 i = 0; i < passes; ++i) {
            if (windy)
                vfrShapeRelax2Wind(table, shape, first, second, rest, g.mForce);
            else
                vfrShapeRelax2(table, shape, first, second, rest);
        }
        shape.mShapeFlags |= U::Shape::FlagTwoForces;
    }
    // The first step copies the other table into its working one, so both have to hold the built
    // chain, whichever one `DrawDirSlot` then selects.
    if (isGenerator)
        std::memcpy(shape.positions(table ^ 1), pos, sizeof(ZeVector3) * k);
}

void vfrShapeRelax(u32 table, U::Shape& shape, const ZeVector3& force, f32 rest) {
    relax(table, shape, rest, nullptr, [&](u32) { return force; });
}

void vfrShapeRelaxWind(u32 table, U::Shape& shape, const ZeVector3& force, f32 rest, const ZeVector3& wind) {
    relax(table, shape, rest, &wind, [&](u32) { return force; });
}

// The weights depend on the node's place along the chain, so the force is worked out per node
// instead of being one constant as in `vfrShapeRelax`.
void vfrShapeRelax2(u32 table, U::Shape& shape, const ZeVector3& force, const ZeVector3& force2, f32 rest) {
    const f32 k1 = shape.mNodeNum > 1 ? f32(shape.mNodeNum - 1) : 0.0f;
    relax(table, shape, rest, nullptr, [&](u32 i) {
        f32 a = 0.0f, b = 0.0f;
        blendWeights(nodeParam(i, k1), shape.mBlend, a, b);
        return force * a + force2 * b;
    });
}

void vfrShapeRelax2Wind(u32 table, U::Shape& shape, const ZeVector3& force, const ZeVector3& force2, f32 rest,
                        const ZeVector3& wind) {
    const f32 k1 = shape.mNodeNum > 1 ? f32(shape.mNodeNum - 1) : 0.0f;
    relax(table, shape, rest, &wind, [&](u32 i) {
        f32 a = 0.0f, b = 0.0f;
        blendWeights(nodeParam(i, k1), shape.mBlend, a, b);
        return force * a + force2 * b;
    });
}

// Shape steps.

namespace {

/// A force direction of a step: along the motion direction under its option, else from its angle track or
/// the stored one, scaled by the generator scale under its option or turned by `frame`.
ZeVector3 stepForce(const G& g, U::Shape& shape, const ZeByteSpan& params, const ZeByteSpan& trackBlock,
                    const ZeMatrix& frame, const ZeVector3& dir, u32 flags, u32 n) {
    const u32 options = vfrRead<u8>(params, 0);
    const u32 followBit = n == 0 ? 0x04 : 0x08, scaleBit = n == 0 ? 0x01 : 0x02;
    const u16 trackFlag = n == 0 ? U::Shape::FlagForceTrack : U::Shape::FlagForce2Track;
    if ((flags & U::ParticleDirValid) && (options & followBit)) {
        if (n == 0)
            return (flags & U::ParticleWorldDir) ? vfrComponentMul(dir, g.mWorldScale)
                   : (options & scaleBit)        ? vfrComponentMul(dir, g.mScale)
                                                 : transformVector(dir, frame);
        return ((flags & U::ParticleWorldDir) || (options & scaleBit)) ? vfrComponentMul(dir, g.mScale)
                                                                       : transformVector(dir, frame);
    }
    if (shape.mShapeFlags & trackFlag) {
        const U::Track track =
            vfrFindTrack(trackBlock, vfrRead<u32>(params, 120 + 4 * n), kEffectVectorKeySize);
        if (track) {
            const f32* r = shape.mForceRandom[n];
            const ZeVector3 angles = vfrEvalTrackVector3(track, u32(shape.mForceTime[n]), {r[0], r[1], r[2]});
            store(shape.mForceLocal[n],
                  vfrAxisDirection(angles, vfrRead<u8>(params, 5 + 2 * n), vfrRead<u8>(params, 4 + 2 * n)));
        }
    }
    // The raw direction is turned anew at each step, so the force follows the frame even when its
    // angles are fixed.
    const f32* raw = shape.mForceLocal[n];
    const ZeVector3 local = {raw[0], raw[1], raw[2]};
    return (options & scaleBit) ? vfrComponentMul(local, g.mScale) : transformVector(local, frame);
}

}  // namespace

void vfrShapeStep(U& unit, G& g, U::Shape& shape, const ZeByteSpan& params, const ZeVector3& root,
                  const ZeVector3& dir, u32 flags) {
    // The rebuild has just stored this root, so the step that follows gives node 0 no
    // displacement.
    if (unit.isChainResetFlag())
        vfrShapeBuild(unit, g, shape, params, root, dir, flags);
    const bool isGenerator = (shape.mShapeFlags & U::Shape::FlagGenerator) != 0;
    const u32 k = shape.mNodeNum;
    if (k == 0)
        return;
    ZeMatrix frame = isGenerator ? g.mMatrix : g.mLocalMatrix;
    frame.setRow(3, {}, 1.0f);
    const f32 lengthScale = isGenerator ? length(g.mWorldScale) * g.mMotionScale : g.mParticleScale;
    const ZeByteSpan& trackBlock = isGenerator ? g.mMotionParam : g.mTypeParam;
    u32 table = 0;
    if (isGenerator) {
        // The working table starts from the other one's last step.
        table = (g.mDrawFlags & U::DrawDirSlot) ? 1 : 0;
        // Only positions come in two tables; the velocities are a single set and carry straight
        // on.
        std::memcpy(shape.positions(table), shape.positions(table ^ 1), sizeof(ZeVector3) * k);
    }
    const f32 k1 = k > 1 ? f32(k - 1) : 0.0f;
    if (shape.mShapeFlags & U::Shape::FlagSpacingTrack) {
        const U::Track track = vfrFindTrack(trackBlock, vfrRead<u32>(params, 116), kEffectFloatKeySize);
        if (track) {
            const f32 v = vfrEvalTrackFloat(track, u32(shape.mSpacingTime), shape.mSpacingDelta);
            shape.mSpacing = std::max(0.0f, k1 > 0.0f ? v / k1 : 0.0f);
        }
    } else if (shape.mShapeFlags & U::Shape::FlagSpacingDelta) {
        // Clamped so that a shrinking chain stops at 0: a spacing of 0.3 with a delta of -0.2 goes
        // to 0.1 and then 0.
        shape.mSpacing = std::max(0.0f, shape.mSpacing + shape.mSpacingDelta);
    }
    ZeVector3* pos = shape.positions(table);
    // The nodes are relative to the old root, so putting node 0 at the root's displacement moves
    // the head alone and leaves the others behind for the relaxation to act on. If the root goes
    // from 10 to 12, node 0 starts at 2. `mRoot` may be overwritten only after the subtraction.
    pos[0] = root - ZeVector3(shape.mRoot[0], shape.mRoot[1], shape.mRoot[2]);
    store(shape.mRoot, root);
    ZeVector3 first = stepForce(g, shape, params, trackBlock, frame, dir, flags, 0);
    store(shape.mForce, first);
    first *= shape.mStrength;
    const f32 rest = shape.mSpacing * lengthScale;
    const bool windy = (vfrRead<u8>(params, 0) & 0x10) != 0;
    if (shape.mBlend == 0.0f) {
        if (windy)
            vfrShapeRelaxWind(table, shape, first, rest, g.mForce);
        else
            vfrShapeRelax(table, shape, first, rest);
    } else {
        const ZeVector3 second =
            stepForce(g, shape, params, trackBlock, frame, dir, flags, 1) * shape.mStrength;
        if (windy)
            vfrShapeRelax2Wind(table, shape, first, second, rest, g.mForce);
        else
            vfrShapeRelax2(table, shape, first, second, rest);
    }
    // The nodes relative to the first one again.
    const ZeVector3 base = pos[0];
    // `base` is a copy, because the first pass of the loop sets `pos[0]` itself to 0.
    for (u32 i = 0; i < k; ++i)
        pos[i] -= base;
}

// Brings the track times up to date and then steps. The root is the position in the current slot,
// so the particle's motion for this step must be done first.
void vfrShapeSetTimes(G& g, U::Shape& shape, U& unit, P& p, const ZeByteSpan& params, const ZeVector3& dir,
                      u32 flags) {
    const ZeByteSpan& t = g.mTypeParam;
    auto timeOf = [&](u32 i) {
        const U::Track track = vfrFindTrack(t, vfrRead<u32>(params, 116 + 4 * i), kShapeKeySize[i]);
        return f32(vfrTrackTimeP(track, unit, g, p));
    };
    if (shape.mShapeFlags & U::Shape::FlagSpacingTrack)
        shape.mSpacingTime = timeOf(0);
    // The forces are tested by their offset, not their flag, so the time of a birth-only track is
    // refreshed as well; `stepForce` reads it only with the flag set.
    if (vfrRead<u32>(params, 120) != 0)
        shape.mForceTime[0] = timeOf(1);
    if (vfrRead<u32>(params, 124) != 0)
        shape.mForceTime[1] = timeOf(2);
    vfrShapeStep(unit, g, shape, params,
                 {p.mPos[p.mState & 1].x, p.mPos[p.mState & 1].y, p.mPos[p.mState & 1].z}, dir, flags);
}

void vfrShapeStepGenerator(G& g, U& unit, U::Shape& shape) {
    const ZeByteSpan& m = g.mMotionParam;
    f32* times[3] = {&shape.mSpacingTime, &shape.mForceTime[0], &shape.mForceTime[1]};
    for (u32 i = 0; i < 3; ++i) {
        const u32 offset = vfrRead<u32>(m, 244 + 4 * i);
        if (offset != 0)
            *times[i] = f32(vfrTrackTime(vfrFindTrack(m, offset, kShapeKeySize[i]), unit, g));
    }
    // The same sub-block and flags as at birth, so a chain reset inside the step rebuilds from the
    // same parameters.
    vfrShapeStep(unit, g, shape, vfrSubBlock(m, 128, 128), g.getPos(), {0, 0, 1}, 0);
}
#endif
