// The step drivers of the variable-frame-rate generators and the birth of a particle: its fade envelope,
// its point on the emission shape, its direction and placement, and its motion header.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "EffectPrim.h"
#include "sEffectVFR.h"
#include "sUnit.h"

#include <algorithm>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

constexpr f32 kTwoPi = 2.0f * kZePi;

// The birth table stores one signature, so these wrappers adapt the shorter routines to it. They
// drop the direction, the particle flags and the emission record; a type born through one of them
// has to be moved out of this group before its routine can use those.
void customBirth(uEffectVFR& unit, G& g, P& p, f32 fade, const ZeVector3&, u32, const U::EmitRecord&) {
    unit.customBirth(g, p, fade);
}

void spriteBirth(U& unit, G& g, P& p, f32 fade, const ZeVector3&, u32, const U::EmitRecord&) {
    vfrGenerateSprite(unit, g, p, fade);
}

void gpuBirth(U& unit, G& g, P& p, f32 fade, const ZeVector3&, u32, const U::EmitRecord&) {
    vfrGenerateGpuParticle(unit, g, p, fade);
}

void blurBirth(U& unit, G& g, P& p, f32 fade, const ZeVector3&, u32, const U::EmitRecord&) {
    vfrGenerateRadialBlur(p, unit, g, fade);
}

// Drops the fade as well, so a value particle starts at full value whatever its envelope says.
void valueBirth(U&, G& g, P& p, f32, const ZeVector3&, u32, const U::EmitRecord&) { vfrGenerateValue(p, g); }

void screenRectBirth(U& unit, G& g, P& p, f32 fade, const ZeVector3&, u32, const U::EmitRecord&) {
    vfrGenerateScreenRect(unit, g, p, fade);
}

/// A birth that takes no emission record.
template <void (*Birth)(U&, G&, P&, f32, const ZeVector3&, u32)>
void orientedBirth(U& unit, G& g, P& p, f32 fade, const ZeVector3& dir, u32 flags, const U::EmitRecord&) {
    Birth(unit, g, p, fade, dir, flags);
}

// The per-particle routine is a template argument, which gives each type a plain function of the
// list signature that fits in the update table.
template <VfrParticleUpdate Update>
void listOf(U& unit, G& g) {
    vfrUpdateParticleList(unit, g, Update);
}

void customUpdate(U& unit, G& g, P& p) { unit.customUpdate(g, p); }

// The types' birth and update routines.
constexpr VfrBirth kBirth[U::kGeneratorTypeNum] = {&spriteBirth,
                                                   &vfrGenerateRibbon,
                                                   &orientedBirth<&vfrGeneratePolygon>,
                                                   &vfrGenerateLineStrip,
                                                   &vfrGenerateLine,
                                                   &orientedBirth<&vfrGenerateModel>,
                                                   &orientedBirth<&vfrGenerateShape>,
                                                   &screenRectBirth,
                                                   &gpuBirth,
                                                   &blurBirth,
                                                   &orientedBirth<&vfrGenerateLight>,
                                                   &valueBirth,
                                                   &vfrGenerateRibbon,
                                                   &vfrGenerateLineStrip,
                                                   &vfrGenerateLine,
                                                   &orientedBirth<&vfrGenerateTrail>,
                                                   &customBirth};
// Indexed by the generator type in the same order as kBirth, so a new type needs its entry at the
// same place in both tables. Slots 12 to 14 reuse the ribbon, line strip and line routines of
// slots 1, 3 and 4. Slots 9 and 11 take the whole list themselves instead of one particle at a
// time.
constexpr VfrUpdate kUpdate[U::kGeneratorTypeNum] = {
    &listOf<&vfrUpdateSprite>,    &listOf<&vfrUpdateRibbon>,     &listOf<&vfrUpdatePolygon>,
    &listOf<&vfrUpdateLineStrip>, &listOf<&vfrUpdateLine>,       &listOf<&vfrUpdateModel>,
    &listOf<&vfrUpdateShape>,     &listOf<&vfrUpdateScreenRect>, &listOf<&vfrUpdateGpuParticle>,
    &vfrUpdateRadialBlurList,     &listOf<&vfrUpdateLight>,      &vfrUpdateValueList,
    &listOf<&vfrUpdateRibbon>,    &listOf<&vfrUpdateLineStrip>,  &listOf<&vfrUpdateLine>,
    &listOf<&vfrUpdateTrail>,     &listOf<&customUpdate>};

/// The placement fraction of a birth among `spacing` + 1 evenly spaced places, or a draw without a
/// spacing (a count whose successor wraps counts as none).
f32 placeFraction(uEffectVFR& unit, u32 spacing, u32 birth) {
    // With 0xFFFFFFFF, spacing + 1 would wrap to 0 and the modulo below would divide by zero.
    if (spacing == 0 || spacing == 0xFFFFFFFF)
        return unit.random();
    // A spacing of 4 gives five places: births 0 to 4 land on 0, 0.25, 0.5, 0.75 and 1, and birth
    // 5 starts again at 0.
    return f32(birth % (spacing + 1)) / f32(spacing);
}

/// 1 - sin(r x pi / 2) of a draw: the radial spread of the cylinders and the shell.
f32 radialSpread(uEffectVFR& unit) { return 1.0f - effectSin(unit.random() * kZeHalfPi); }

}  // namespace

// A type past the table gives null, which vfrEmitParticle tests before it calls; such a particle
// is placed but gets no type-specific values.
VfrBirth vfrBirthRoutine(u32 type) { return type < U::kGeneratorTypeNum ? kBirth[type] : nullptr; }

VfrUpdate vfrUpdateRoutine(u32 type) { return type < U::kGeneratorTypeNum ? kUpdate[type] : nullptr; }

// Step drivers.

bool vfrStepGenerator(G& g, uEffectVFR& unit) {
    const u32 n = vfrEmitCount(g, unit);
    if (n > 0) {
        // Birth i gets the fraction i / n, so four births get 0, 0.25, 0.5 and 0.75. vfrShapePoint
        // uses it to spread the births of one step along the generator's movement.
        const f32 step = 1.0f / f32(n);
        for (u32 i = 0; i < n; ++i) {
            // An empty pool skips the births left in the step.
            P* p = vfrTakeParticle(g);
            if (!p)
                break;
            vfrEmitParticle(unit, g, *p, f32(i) * step, nullptr);
            // Counts the births that got a particle, while mStepCount below goes up once for a
            // step that asked for births, even when the pool was empty from the start.
            ++g.mEmitCount;
        }
        ++g.mStepCount;
    }
    if (g.mDrawFlags & U::DrawDirPair)
        vfrUpdateGeneratorDir(g);
    // Cleared before the update and tested after it, so the list update has to count the living
    // particles anew. With no active particle the update is skipped and the count stays 0.
    g.mParticleNum = 0;
    if (g.mpActiveHead) {
        if (VfrUpdate update = vfrUpdateRoutine(g.mType))
            update(unit, g);
    }
    // Written after the births because vfrShapePoint still needs the position of the step before
    // to spread them.
    g.mPrevPos = g.getPos();
    if (g.mParticleNum != 0)
        return true;
    // Reached with no particles left. A finishing generator stops running and drawing here and
    // reports false; one that is not finishing reports true, since it may still emit in a later
    // step. While particles remain, the return above keeps a finishing generator going.
    if (g.mGenFlags & U::GenFinishing) {
        g.mGenFlags &= ~u16(U::GenRunning | U::GenDrawable);
        return false;
    }
    return true;
}

// Steps an effect whose births are whole child units instead of pool particles. It makes and
// configures the children; their particle is born and moved later by vfrStepChild, which reads the
// birth number and fraction stored here. The unit must have a generator 0.
void vfrStepHost(uEffectVFR& unit) {
    G& g = *unit.getGenerator(0);
    const ZeByteSpan& c = g.mCommon;
    const u32 n = vfrEmitCount(g, unit);
    const u32 cursor = g.mRandomIndex;
    // A step without births skips the loop, and the test keeps the division away from zero.
    const f32 step = n > 0 ? 1.0f / f32(n) : 0.0f;
    const u32 word = vfrRead<u32>(c, 0x70);
    // Two four-bit fields: a word ending in 0x53 gives order 3 and axis 5. The axis value kNoAxis
    // selects a stored quaternion instead of a direction.
    const u32 order = word & 15, axis = (word >> 4) & 15;
    // Children move after their host; a host on the last line (or on none) keeps them on the last line.
    const u32 line = std::min<u32>(unit.getMoveLine() + 1, sUnit::kLineNum - 1);
    for (u32 i = 0; i < n; ++i) {
        // A child that cannot be made or put on a line skips the step's remaining ones too: nothing that
        // refused it changes within the step.
        uEffectVFR* child = unit.createChild();
        if (!child)
            break;
        if (!sUnit::spInstance || !sUnit::spInstance->addUnit(line, child)) {
            // No move line took the child, so nothing else would delete it.
            delete child;
            break;
        }
        child->setDeltaTimeCoef(unit.getDeltaTimeCoef());
        child->setScale(unit.getScale());
        child->setParticleScale(unit.getParticleScale());
        child->setParticle3DScale(unit.getParticle3DScale());
        child->setLoopFrame(unit.getChildLoopFrame());
        child->setLifeFrame(unit.getChildLifeFrame());
        child->setWaitFrame(unit.getChildWaitFrame());
        // The stored quaternion counts just for kNoAxis. With an axis the child starts from the
        // identity and gets its orientation from the axis type and the host's direction set
        // further down.
        const ZeQuaternion turn = axis == U::kNoAxis
                                      ? ZeQuaternion(vfrRead<f32>(c, 0x40), vfrRead<f32>(c, 0x44),
                                                     vfrRead<f32>(c, 0x48), vfrRead<f32>(c, 0x4c))
                                      : ZeQuaternion::identity();
        // With a parent and a strip in the entry the child is attached to the host's parent, not
        // to the host, using the offset and index from the common block. Otherwise it is placed at
        // the host's current position.
        if (unit.getParent() && g.mpEntryRes && g.mpEntryRes->mpStrip) {
            const ZeVector3 offset = {vfrRead<f32>(c, 0x30), vfrRead<f32>(c, 0x34), vfrRead<f32>(c, 0x38)};
            child->attachTo(turn, unit.getParent(), offset, vfrRead<s32>(c, 0x3c), order);
        } else {
            child->placeAt(turn, unit.getPos(), order);
        }
        if (axis == U::kNoAxis) {
            child->setAxisType(U::kNoAxis);
        } else {
            child->setAxisType(axis);
            child->setDir(unit.getDir());
        }
        child->setGroupBits(unit.getGroupBits());
        child->setMaterialBits(unit.getMaterialBits());
        child->setParentEffect(&unit);
        // By emit count the children of a step are numbered in sequence: cursor 10 and mEmitCount
        // 3 give 13, 14, 15. By step count they share one number, because mStepCount does not
        // change until the loop is over.
        const u32 birth = cursor + ((g.mDrawFlags & U::DrawNumberByStep) ? g.mStepCount : g.mEmitCount);
        child->setChildBirthNo(birth);
        // A number above 0x7FFFFFFF would be negative as a signed value, so the random index
        // restarts at 0 there.
        child->setRandomIndex(s32(birth) < 0 ? 0 : birth);
        child->setChildBirthFraction(f32(i) * step);
        child->setEffectList(unit.getEffectList());
        // Adds the generator's pass bits to the mode the child already has; the mask keeps the
        // other draw flags out.
        child->setTransMode(u8(child->getTransMode() | (g.mDrawFlags & U::DrawPassMask)));
        child->setKillNo(unit.getKillNo());
        ++g.mEmitCount;
    }
    if (n > 0)
        ++g.mStepCount;
    g.mPrevPos = g.getPos();
    // Reports no movement just when three things hold together: no birth in this step, no child
    // alive and the generator finishing. Dropping the child test would let the host end while its
    // children still refer to it.
    unit.setGeneratorMoveNum(n == 0 && unit.getChildAliveNum() == 0 && (g.mGenFlags & U::GenFinishing) ? 0
                                                                                                       : 1);
}

// Moves the single particle that carries a child unit, with the parameters of the host's generator
// 0. The birth runs first if it is still pending, then one motion step for each step of the frame,
// then the unit is put between the last two positions. Without a host, a particle or a host
// generator nothing happens.
void vfrStepChild(uEffectVFR& unit) {
    uEffectVFR* host = unit.getParentEffect();
    P* p = unit.getChildParticle();
    if (!host || !p || host->getGeneratorNum() == 0)
        return;
    G& g = *host->getGenerator(0);
    u32 flags = 0;
    ZeVector3 dir;
    if (unit.getModeFlags() & U::ModeChildBirth) {
        p->mpPrev = p->mpNext = nullptr;
        p->mAge = 0;
        // The birth routines only set bits in the lower half and do not clear them, so bits left
        // there would switch on changes the new particle did not ask for. The upper half is kept.
        p->mFlags &= ~0xFFFFu;
        // Has to be set before vfrEmitParticle, which places the particle on the shape by this
        // number.
        p->mBirthNo = unit.getChildBirthNo();
        p->mAlive = 1;
        p->mState = 0;
        flags = vfrEmitParticle(unit, g, *p, unit.getChildBirthFraction(), &dir);
        unit.markChildBorn();
    }
    for (u32 s = 0; s < unit.getStepNum(); ++s) {
        // Bit 0 of mState names the current one of the two position slots. Flipping it before the
        // motion step turns the last position into the previous one.
        p->mState ^= 1;
        ++p->mAge;
        flags |= vfrMotionStep(g, *p, unit, &dir);
        // The first step that ends the particle has the child's generators finish, once.
        if ((flags & 0x1) && (unit.getModeFlags() & U::ModeChildFirstStep)) {
            unit.finish();
            unit.clearChildFirstStep();
        }
    }
    // Blends from the previous slot to the current one: from 2 to 6 at a rate of 0.25 gives 3. If
    // no step ran since the birth, both slots hold the birth position and the blend returns it
    // unchanged.
    const u32 cur = p->mState & 1;
    const ZeVector4& from = p->mPos[cur ^ 1];
    const ZeVector4& to = p->mPos[cur];
    const f32 t = unit.getTimeInterpolationRate();
    unit.setPos({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t});
    unit.composeChildMatrix(g, flags, dir);
}

// The birth of a particle.

u32 vfrEmitParticle(uEffectVFR& unit, G& g, P& p, f32 fraction, ZeVector3* dirOut) {
    // Emit modes 1 and 2 start an envelope and 3 and 4 a curve; the other modes leave the particle
    // at full strength. The fade is not applied here but handed to the type's birth at the end.
    f32 fade = 1.0f;
    if (g.mEmitMode == 1 || g.mEmitMode == 2)
        fade = vfrInitFadeEnvelope(unit, g, p);
    else if (g.mEmitMode == 3 || g.mEmitMode == 4)
        fade = vfrInitFadeCurve(unit, g, p);
    ZeVector3 local;
    // The animated shape takes no birth fraction, so its births are not spread along the
    // generator's movement.
    const bool isPoint = (g.mGenFlags & U::GenAnimatedShape)
                             ? vfrShapePointAnimated(unit, g, p.mBirthNo, local)
                             : vfrShapePoint(g, unit, p.mBirthNo, fraction, local);
    ZeVector3 dir;
    bool isDir = unit.getEmitDir(g, local, dir);
    U::EmitRecord record = {};
    record.mPoint = local;

    // Without a shape point the particle starts at the generator's position. Otherwise the local
    // point is scaled first and then taken through the generator's matrix.
    ZeVector3 pos = isPoint ? transformPoint(vfrComponentMul(local, g.mScale), g.mMatrix) : g.getPos();
    bool isWorld = false;
    ZeVector3 sample, sampleDir;
    // A strip path, when it yields a sample, replaces the shape's position. Bit 0x400 at 0xd0
    // keeps the emission direction instead of the path's own.
    if (g.mpEntryRes && g.mpEntryRes->mpStrip &&
        vfrSamplePath(sampleDir, g, unit, sample, record, p.mBirthNo, true)) {
        const bool keepsDir = (vfrRead<u32>(g.mCommon, 0xd0) & 0x400) != 0;
        isWorld = vfrSampleInWorld(unit, g);
        if (isWorld) {
            pos = sample;
            if (!keepsDir) {
                dir = sampleDir;
                isDir = true;
            } else if (isDir) {
                // The particle is flagged as having a world direction, so a kept direction, which
                // is still in the generator's space, has to be turned to match.
                dir = transformVector(dir, g.mMatrix);
            }
        } else {
            const ZeVector3 scaled = vfrComponentMul(sample, g.mScale);
            pos = transformPoint(scaled, g.mMatrix);
            if (keepsDir) {
                // The point has moved from the shape onto the path, so the direction is worked out
                // again from the new point.
                isDir = unit.getEmitDir(g, scaled, dir);
            } else {
                dir = sampleDir;
                isDir = true;
            }
        }
    }
    u32 flags = g.mParticleFlags | (isDir ? u32(U::ParticleDirValid) : 0u) |
                (isWorld ? u32(U::ParticleWorldDir) : 0u);
    // The header comes before the mode's own set-up, which shares the particle's motion block with
    // it.
    vfrInitMotionHeader(unit, g, p);
    switch (g.mMotionMode) {
    case 0:
        // Mode 0 keeps the emission record directly behind the motion header, so the block must
        // have room for both.
        std::memcpy(reinterpret_cast<u8*>(&p) + g.mMotionOfs + sizeof(U::Motion), &record, sizeof(record));
        break;
    case 1:
        flags |= vfrInitMotionAccel(unit, g, p, dir, flags);
        break;
    case 2:
        flags |= vfrInitMotionVelocity(unit, g, p, dir, flags);
        break;
    case 3:
        flags |= vfrInitMotionPath(unit, g, p, record, pos, dir, flags);
        break;
    case 4:
        flags |= vfrInitMotionTrail(unit, g, p, record, pos);
        break;
    case 5:
        flags |= vfrInitMotionOffset(unit, g, p, record, pos);
        break;
    case 6:
        flags |= vfrInitMotionAxis(unit, g, p, record, pos, dir, flags);
        break;
    default:
        break;
    }
    // Both slots get the same point, so a newborn particle has no movement to interpolate. This
    // has to precede the type's birth, whose closing step hands mPos to the particle hook.
    p.mPos[0] = p.mPos[1] = {pos.x, pos.y, pos.z, 0.0f};
    if (VfrBirth birth = vfrBirthRoutine(g.mType))
        birth(unit, g, p, fade, dir, flags, record);
    if (dirOut)
        *dirOut = dir;
    return flags;
}

// Emission shape.

ZeVector3 vfrShapeSample(const f32 (&s)[6], uEffectVFR& unit, u32 type, u32 spacing, const ZeVector3& scale,
                         u32 birth) {
    const f32 t = placeFraction(unit, spacing, birth);
    ZeVector3 v;
    switch (type) {
    case 1:
        // Maps the fraction to the full width of the box: with s[0] = 3, a fraction of 0.25 gives
        // -1.5. Boxes read entries 0, 2 and 4 as half extents and ignore the others.
        v.x = (2.0f * t - 1.0f) * s[0];
        v.y = (2.0f * unit.random() - 1.0f) * s[2];
        v.z = (2.0f * unit.random() - 1.0f) * s[4];
        break;
    case 2:
        v.x = (2.0f * unit.random() - 1.0f) * s[0];
        v.y = (2.0f * t - 1.0f) * s[2];
        v.z = (2.0f * unit.random() - 1.0f) * s[4];
        break;
    case 3:
        v.x = (2.0f * unit.random() - 1.0f) * s[0];
        v.y = (2.0f * unit.random() - 1.0f) * s[2];
        v.z = (2.0f * t - 1.0f) * s[4];
        break;
    case 4:
    case 5:
    case 6: {
        // For the rings the six values are pairs of a base and an extra length for each axis. The
        // ring's own axis scales its extra by a plain draw, the two others by the shared radial
        // spread: base 2, extra 1 and w 0.5 give a radius of 2.5. A spacing of 4 steps the angle
        // by 90 degrees.
        const f32 theta = t * kTwoPi;
        const f32 w = radialSpread(unit);
        const f32 r2 = unit.random();
        const f32 c = effectCos(theta), sn = effectSin(theta);
        if (type == 4)
            v = {s[0] + r2 * s[1], (s[2] + w * s[3]) * c, (s[4] + w * s[5]) * sn};
        else if (type == 5)
            v = {(s[0] + w * s[1]) * sn, s[2] + r2 * s[3], (s[4] + w * s[5]) * c};
        else
            v = {(s[0] + w * s[1]) * c, (s[2] + w * s[3]) * sn, s[4] + r2 * s[5]};
        break;
    }
    case 7: {
        // The longitude is drawn while the latitude follows the placement: a fraction of 0 is the
        // +y pole, 0.5 the equator and 1 the -y pole.
        const f32 theta = unit.random() * kTwoPi;
        const f32 phi = t * kZePi;
        const f32 w = radialSpread(unit);
        const f32 r3 = unit.random();
        v = {(s[0] + w * s[1]) * effectSin(theta) * effectSin(phi), (s[2] + r3 * s[3]) * effectCos(phi),
             (s[4] + w * s[5]) * effectCos(theta) * effectSin(phi)};
        break;
    }
    default:
        break;
    }
    return vfrComponentMul(v, scale);
}

bool vfrShapePoint(G& g, uEffectVFR& unit, u32 birth, f32 fraction, ZeVector3& point) {
    const ZeByteSpan& c = g.mCommon;
    const u8 type = vfrRead<u8>(c, 0xcc);
    bool isValid = type != 0;
    point = {};
    if (isValid) {
        f32 params[6];
        for (u32 i = 0; i < 6; ++i)
            params[i] = vfrRead<f32>(c, 0x90 + 4 * i);
        point = vfrShapeSample(params, unit, type, vfrRead<u32>(c, 0xd4), g.mTripleC, birth);
    }
    // Adds the spread along a movement: mode 1 reaches back to the previous position, mode 2
    // towards the base matrix. A fraction of 0 adds nothing and 0.75 goes three quarters of the
    // way. Both return true even without a shape, so the caller transforms the point.
    switch (vfrRead<u8>(c, 0xcf)) {
    case 1:
        point += (g.mPrevPos - g.getPos()) * fraction;
        return true;
    case 2:
        point += (g.mBaseMatrix.translation() - g.getPos()) * fraction;
        return true;
    default:
        return isValid;
    }
}

// A birth point in the generator's shape when the shape's extents come from a vector track at the
// generator's track time; scaled by `mTripleC`. Types 1-3 are boxes spaced along x, y or z, 4-6 rings about
// x, y or z and 7 a sphere by its latitude. False when the shape type is 0 (no shape).
bool vfrShapePointAnimated(uEffectVFR& unit, G& g, u32 birth, ZeVector3& point) {
    const ZeByteSpan& c = g.mCommon;
    const u8 type = vfrRead<u8>(c, 0xcc);
    point = {};
    if (type == 0)
        return false;
    const f32 t = placeFraction(unit, vfrRead<u32>(c, 0xd4), birth);
    const U::Track track = vfrFindTrack(c, vfrRead<u32>(c, 0x144), kEffectVectorKeySize);
    auto at = [&](const ZeVector3& fractions) {
        return vfrEvalTrackVector3(track, vfrTrackTime(track, unit, g), fractions);
    };
    ZeVector3 v;
    switch (type) {
    case 1:
    case 2:
    case 3: {
        // Boxes read the track with zero fractions, and the draws then place the point between the
        // negative and positive extent. At t = 1 the spaced coordinate lies on the positive face.
        const ZeVector3 d = at({});
        const f32 r1 = 2.0f * unit.random() - 1.0f, r2 = 2.0f * unit.random() - 1.0f, e = 2.0f * t - 1.0f;
        v = type == 1   ? ZeVector3(e * d.x, r1 * d.y, r2 * d.z)
            : type == 2 ? ZeVector3(r1 * d.x, e * d.y, r2 * d.z)
                        : ZeVector3(r1 * d.x, r2 * d.y, e * d.z);
        break;
    }
    case 4:
    case 5:
    case 6: {
        const f32 theta = t * kTwoPi;
        // The spread goes to the track as the fraction of both radial components and r2 as that of
        // the axial one; the angle is applied to the extents afterwards.
        const f32 w = radialSpread(unit);
        const f32 r2 = unit.random();
        const f32 c0 = effectCos(theta), s0 = effectSin(theta);
        if (type == 4) {
            const ZeVector3 d = at({r2, w, w});
            v = {d.x, c0 * d.y, s0 * d.z};
        } else if (type == 5) {
            const ZeVector3 d = at({w, r2, w});
            v = {s0 * d.x, d.y, c0 * d.z};
        } else {
            const ZeVector3 d = at({w, w, r2});
            v = {c0 * d.x, s0 * d.y, d.z};
        }
        break;
    }
    case 7: {
        const f32 theta = unit.random() * kTwoPi;
        const f32 phi = t * kZePi;
        const f32 w = radialSpread(unit);
        const f32 r3 = unit.random();
        const ZeVector3 d = at({w, r3, w});
        v = {effectSin(theta) * effectSin(phi) * d.x, effectCos(phi) * d.y,
             effectCos(theta) * effectSin(phi) * d.z};
        break;
    }
    default:
        break;
    }
    point = vfrComponentMul(v, g.mTripleC);
    return true;
}

// Fade envelope.

f32 vfrInitFadeEnvelope(uEffectVFR& unit, G& g, P& p) {
    // An offset of 0 means the particle has no fade block; it is then shown at full strength and
    // nothing is written.
    if (g.mEmitOfs == 0)
        return 1.0f;
    const ZeByteSpan& b = g.mEmitParam;
    U::FadeEnvelope& e = vfrBlockAt<U::FadeEnvelope>(p, g.mEmitOfs);
    e.mFadeIn = u16(unit.randomRangeInt(vfrRead<u16>(b, 0x0), vfrRead<u16>(b, 0x2)));
    // Bit 0 is not part of the track offset: a stored 0x41 gives 0x20. Stored values 0 and 1 both
    // mean no track, and the hold comes from the range.
    const u32 holdTrack = vfrRead<u16>(b, 0xc) >> 1;
    if (holdTrack != 0) {
        const u32 r = unit.randomWord();
        const U::Track track = vfrFindTrack(b, holdTrack, kEffectIntKeySize);
        // Limits the track's value before the narrowing; 65536 would otherwise become a hold of 0.
        e.mHold = u16(std::clamp(vfrEvalTrackInt(track, vfrTrackTimeP(track, unit, g, p), r), 0, 0xFFFF));
    } else {
        e.mHold = u16(unit.randomRangeInt(vfrRead<u16>(b, 0x4), vfrRead<u16>(b, 0x6)));
    }
    e.mFadeOut = u16(unit.randomRangeInt(vfrRead<u16>(b, 0x8), vfrRead<u16>(b, 0xa)));
    e.mSustainCount = vfrRead<u16>(b, 0xe);
    e.mSustain = (g.mDrawFlags & U::DrawHold) ? 1 : 0;
    // Starts in the first phase that has a length: fade-in from 0, else the hold at full strength,
    // else the fade-out. With all three lengths at 0 the particle begins in the fade-out with a
    // count of 1.
    if (e.mFadeIn != 0) {
        e.mPhase = 0;
        e.mCount = 0;
        e.mFade = 0.0f;
    } else if (e.mHold != 0) {
        e.mPhase = 1;
        e.mCount = e.mHold;
        e.mFade = 1.0f;
    } else {
        e.mPhase = 2;
        e.mCount = e.mFadeOut != 0 ? e.mFadeOut : 1;
        e.mFade = 1.0f;
    }
    return e.mFade;
}

f32 vfrInitFadeCurve(uEffectVFR& unit, G& g, P& p) {
    // Without a block the curve starts at 0, unlike the envelope, which starts at 1.
    if (g.mEmitOfs == 0)
        return 0.0f;
    U::FadeCurve& curve = vfrBlockAt<U::FadeCurve>(p, g.mEmitOfs);
    // The draw is kept in the particle beside the fade it produced. The flag below is set only for
    // a track that goes on changing after birth.
    curve.mFadeRandom = unit.random();
    const U::Track track = vfrReadTrack(g.mEmitParam, 0, kEffectFloatKeySize);
    curve.mFade =
        std::max(0.0f, vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), curve.mFadeRandom));
    if (track && !track.isBirthOnly())
        p.mFlags |= U::ParticleFadeCurve;
    return curve.mFade;
}

// Motion header.

void vfrInitMotionHeader(uEffectVFR& unit, G& g, P& p) {
    // A motion mode with no block has no header, and writing one would land on other particle
    // data.
    if (vfrMotionBlockSize(g.mMotionMode) == 0)
        return;
    U::Motion& m = vfrBlockAt<U::Motion>(p, g.mMotionOfs);
    const ZeByteSpan& k = g.mCollision;
    m.mCollideFlags &= 0x03;
    // An empty collision span makes the particle fly with its collision values at zero; otherwise
    // it starts as colliding.
    if (!k.empty()) {
        m.mCollideFlags = u8((m.mCollideFlags & ~3) | U::MotionColliding);
        m.mCollideWait = vfrRead<u16>(k, 0x2);
        m.mBounceNum = u8(unit.randomRangeInt(vfrRead<u16>(k, 0x24), vfrRead<u16>(k, 0x26)));
        // The strength is drawn just for a particle that can bounce, so one without bounces uses
        // up no draw here.
        m.mBounce = m.mBounceNum != 0 ? unit.randomRange(vfrRead<f32>(k, 0x28), vfrRead<f32>(k, 0x2c)) : 0.0f;
        m.mCollideRadius = vfrRead<f32>(k, 0x8);
        if (vfrRead<f32>(k, 0x4) != 0.0f)
            m.mCollideFlags |= U::kMotionGrowing;
    } else {
        m.mCollideFlags = u8((m.mCollideFlags & ~3) | U::MotionFlying);
        m.mCollideWait = 0;
        m.mBounceNum = 0;
        m.mBounce = 0.0f;
        m.mCollideRadius = 0.0f;
    }
    m.mMotionValue = unit.randomRange(vfrRead<f32>(g.mMotionParam, 0x8), vfrRead<f32>(g.mMotionParam, 0xc));
}
#endif
