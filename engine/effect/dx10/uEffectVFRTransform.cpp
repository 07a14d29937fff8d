// The variable-frame-rate effect unit's transform: following a parent unit or joint, turning towards a
// direction, the placements and start operations, and every generator's matrix from its common block.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"

#include <cmath>

namespace {

// Places an effect unit in the world and derives its generators' matrices from that place. While a
// parent is followed, mQuat and mOfs are relative to it and mPos is the resulting world position;
// without one, mQuat and mPos are world values. updateWorldMatrix turns them into mRotTransMatrix,
// which carries no mScale, and composeWorldMatrix adds mScale to give mWorldMatrix. The start
// operations seed the same fields, so the unit has a place before its first update.
// updateGenerator builds on mRotTransMatrix and mScale, so these must be current when it runs.
constexpr f32 kRowMin = 1.1920929e-7f;  // 2^-23

/// Rotation rows of `rotation` times `frame`; the frame's position row is kept.
ZeMatrix turnedBy(const ZeMatrix& rotation, const ZeMatrix& frame) {
    ZeMatrix r = rotation;
    // With the position row cleared to (0, 0, 0, 1), the product's row 3 is exactly the frame's; a
    // leftover translation would be added to it.
    r.setRow(3, {}, 1.0f);
    return r * frame;
}

f32 rowLength(const ZeMatrix& m, u32 row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2] +
                     m.m[row][3] * m.m[row][3]);
}

/// Divides rows 0-2 by their four-component length, leaving rows shorter than 2^-23 alone.
void normalizeRows(ZeMatrix& m) {
    for (u32 row = 0; row < 3; ++row) {
        const f32 len = rowLength(m, row);
        // A row scaled to zero has no direction to recover, and dividing by its length would fill
        // the matrix with NaN.
        if (len < kRowMin)
            continue;
        for (u32 c = 0; c < 4; ++c)
            m.m[row][c] /= len;
    }
}

ZeQuaternion quatAt(const ZeByteSpan& block, u32 offset) {
    return {vfrRead<f32>(block, offset), vfrRead<f32>(block, offset + 4), vfrRead<f32>(block, offset + 8),
            vfrRead<f32>(block, offset + 12)};
}

bool isModelUnit(const cUnit* unit) {
    // The class lookup runs once, on the first call, and its result is kept for later calls.
    static const ZeClassInfo* const model = ZeClassInfo::findByName("uModel");
    return unit && model && ZeClassInfo::isKindOf(unit, model);
}

}  // namespace

// Following the parent.

bool uEffectVFR::isParentLive() const { return getParent() && getParent()->isEnable(); }

// Gives null when there is no live parent or it is not a uCoord, and callers then treat the
// placement as world space. A negative joint number selects the parent's own matrix.
const ZeMatrix* uEffectVFR::getParentMatrix() const {
    const uCoord* parent = isParentLive() ? zeCast<uCoord>(getParent()) : nullptr;
    if (!parent)
        return nullptr;
    return getParentNo() < 0 ? &parent->getOwnWorldMatrix() : parent->getWorldMatrix(getParentNo());
}

void uEffectVFR::takeRotTrans() {
    mQuat = matrixToQuat(mRotTransMatrix);
    mPos = mRotTransMatrix.translation();
}

void uEffectVFR::composeWorldMatrix() {
    // Scaling whole rows stretches the unit along its own axes: a mScale of (2, 1, 1) doubles row
    // 0 only. The result goes to a separate matrix, so the scale does not build up from frame to
    // frame.
    for (u32 row = 0; row < 3; ++row) {
        for (u32 c = 0; c < 4; ++c)
            mWorldMatrix.m[row][c] = mRotTransMatrix.m[row][c] * mScale[row];
    }
    mWorldMatrix.setRow(3, mRotTransMatrix.translation(), 1.0f);
}

// Places the unit each frame by its parent: the offset `mOfs` in the parent's frame and the rotation turned
// by it (relation 2 keeps the rotation unturned, relation 3 ignores the frame). When the parent dies the unit
// keeps its last place and runs `mEndType`: finish (0), ask for the end (1) or hold off (2).
void uEffectVFR::updateWorldMatrix() {
    const ZeMatrix rotation = quatToMatrix(mQuat);
    if (isParentLive()) {
        const ZeMatrix* frame = mRelationType == 3 ? nullptr : getParentMatrix();
        if (frame) {
            mRotTransMatrix = turnedBy(rotation, *frame);
            // mOfs stays in the parent's space and mPos is recomputed from it, so repeated updates
            // do not drift.
            mPos = transformPoint(mOfs, *frame);
            if (mRelationType == 2)
                mRotTransMatrix = rotation;
            mRotTransMatrix.setRow(3, mPos, 1.0f);
        } else {
            mRotTransMatrix = rotation;
            mRotTransMatrix.setRow(3, mPos, 1.0f);
        }
        if (!isParentUsable() && endByType())
            mModeFlags |= ModeEndRequest;
    } else if (getParent()) {
        // Clearing the parent makes the next update take the last branch, so the end action runs
        // once. mQuat was relative to the parent until now; takeRotTrans replaces it with the
        // world rotation of the last frame, without which the unit would snap to its local
        // rotation on the next update.
        setParent(nullptr);
        takeRotTrans();
        switch (mEndType) {
        case 0:
            finish();
            break;
        case 1:
            mModeFlags |= ModeEndRequest;
            break;
        case 2:
            keepHoldOff();
            break;
        default:
            break;
        }
    } else {
        mRotTransMatrix = rotation;
        mRotTransMatrix.setRow(3, mPos, 1.0f);
    }
    composeWorldMatrix();
}

const ZeMatrix* uEffectVFR::getWorldMatrix(s32 jointNo) const {
    // Joint numbers of an effect unit are generator indices, so a child can hang on a single
    // generator. With three generators, 0 to 2 give their matrices, while 3 or -1 falls back to
    // the unit's matrix.
    if (jointNo >= 0 && u32(jointNo) < mGeneratorNum)
        return &mpGenerator[jointNo].mMatrix;
    return &mWorldMatrix;
}

void uEffectVFR::setCarriedFlags() {
    const bool hasFrame = getParent() || mpParentEffect;
    for (u32 i = 0; i < mGeneratorNum; ++i) {
        Generator& g = mpGenerator[i];
        // Bit 0x4 of the motion block asks to follow, but counts only while a parent or parent
        // effect exists; hence setParent refreshes these flags. The particle updates read
        // DrawCarried to rebuild the previous slot's orientation as well as the current one.
        const bool follows = (vfrRead<u8>(g.mMotionParam, 0) & 0x4) && hasFrame;
        if (follows || (g.mGenFlags & GenDrawnMask))
            g.mDrawFlags |= DrawCarried;
        else
            g.mDrawFlags &= ~u32(DrawCarried);
    }
}

void uEffectVFR::setParent(cUnit* parent) {
    // The joint number is kept here; attachTo and placeAt set theirs with a second call to the
    // base class.
    uCoord::setParent(parent, getParentNo());
    if (isModelUnit(parent))
        mUnitState |= UnitModelParent;
    else
        mUnitState &= ~UnitModelParent;
    setCarriedFlags();
}

void uEffectVFR::setDir(const ZeVector3& dir) {
    mDir = dir;
    // A zero direction is remembered in mDir but leaves the rotation as it was, since it cannot be
    // normalised.
    if (dir == ZeVector3())
        return;
    ZeVector3 d = dir;
    // updateWorldMatrix turns mQuat by the parent's frame again, so the world direction is first
    // brought into that frame; otherwise the parent's rotation would count twice.
    if (const ZeMatrix* frame = getParentMatrix())
        d = transformVector(d, inverse(*frame));
    d = normalize(d);
    const ZeVector3 axis = effectAxisVector(mAxisType);
    if (axis == ZeVector3())
        return;
    mQuat = effectAlignQuat(axis, d);
}

void uEffectVFR::setAxisType(u32 type) {
    mAxisType = u8(type);
    // The new axis is turned towards the direction already stored, so the caller need not pass it
    // again.
    if (mAxisType != kNoAxis)
        setDir(mDir);
}

void uEffectVFR::composeChildMatrix(const Generator& g, u32 flags, const ZeVector3& dir) {
    ZeMatrix turn = mRotTransMatrix;
    // With an axis type the turn comes from mQuat, refreshed when the particle has a valid
    // direction and otherwise left from the last one. Without an axis type mRotTransMatrix is both
    // input and output, so it must hold the local turn on entry.
    if (mAxisType != kNoAxis) {
        if (flags & ParticleDirValid)
            setDir((flags & ParticleWorldDir) ? dir : transformVector(dir, g.mMatrix));
        turn = quatToMatrix(mQuat);
    }
    mRotTransMatrix = turn * g.mMatrix;
    // The product's translation is discarded: the position is mPos, which must be set before this
    // call.
    mRotTransMatrix.setRow(3, mPos, 1.0f);
    composeWorldMatrix();
}

// Placement and start.

void uEffectVFR::attachTo(const ZeQuaternion& rotation, cUnit* parent, const ZeVector3& offset, s32 jointNo,
                          u32 order) {
    mQuat = rotation;
    // The class's own setParent updates the model flag and the carried flags; the base call after
    // it only adds the joint number. Both must precede getParentMatrix, which reads the parent and
    // the joint.
    setParent(parent);
    uCoord::setParent(parent, jointNo);
    mOfs = offset;
    const ZeMatrix turn = quatToMatrix(rotation);
    if (const ZeMatrix* frame = getParentMatrix()) {
        mRotTransMatrix = turnedBy(turn, *frame);
        mPos = transformPoint(offset, *frame);
    } else {
        mPos = offset;
        mRotTransMatrix = turn;
    }
    mRotTransMatrix.setRow(3, mPos, 1.0f);
    composeWorldMatrix();
    mOrder = order;
}

void uEffectVFR::placeAt(const ZeQuaternion& rotation, const ZeVector3& pos, u32 order) {
    mQuat = rotation;
    setParent(nullptr);
    uCoord::setParent(nullptr, -1);
    mOfs = {};
    mPos = pos;
    mRotTransMatrix = quatToMatrix(rotation);
    mRotTransMatrix.setRow(3, pos, 1.0f);
    composeWorldMatrix();
    mOrder = order;
}

void uEffectVFR::placeByMatrix(const ZeMatrix& matrix, u32 order) {
    mRotTransMatrix = matrix;
    // The matrix is taken over unchanged, so mScale enters only when composeWorldMatrix next runs.
    // takeRotTrans then fills mQuat and mPos, from which later updates rebuild the place.
    mWorldMatrix = matrix;
    mOfs = {};
    takeRotTrans();
    mOrder = order;
}

void uEffectVFR::startCommon(rEffectList* list, u32 groupBits, u32 materialBits) {
    mGroupBits = groupBits;
    mMaterialBits = materialBits;
    mpParentEffect = nullptr;
    mRandomIndex = 0;
    setEffectList(list);
}

void uEffectVFR::startAttached(u32 order, s32 jointNo, const ZeVector3& offset, rEffectList* list,
                               u32 groupBits, u32 materialBits, const ZeQuaternion& rotation, cUnit* parent) {
    attachTo(rotation, parent, offset, jointNo, order);
    startCommon(list, groupBits, materialBits);
    mAxisType = kNoAxis;
}

void uEffectVFR::startAt(u32 order, const ZeVector3& pos, rEffectList* list, u32 groupBits, u32 materialBits,
                         const ZeQuaternion& rotation) {
    placeAt(rotation, pos, order);
    startCommon(list, groupBits, materialBits);
    mAxisType = kNoAxis;
}

void uEffectVFR::startByMatrix(u32 order, rEffectList* list, u32 groupBits, u32 materialBits,
                               const ZeMatrix& matrix) {
    placeByMatrix(matrix, order);
    startCommon(list, groupBits, materialBits);
    mAxisType = kNoAxis;
}

void uEffectVFR::startAttachedDir(u32 order, s32 jointNo, const ZeVector3& offset, rEffectList* list,
                                  u32 groupBits, u32 materialBits, const ZeVector3& dir, cUnit* parent,
                                  u32 axisType) {
    // The order matters: setDir needs the parent and joint to convert the direction, and mAxisType
    // to know which axis to turn. It changes mQuat but no matrix, so the turn shows from the next
    // matrix update.
    attachTo(ZeQuaternion::identity(), parent, offset, jointNo, order);
    mAxisType = u8(axisType);
    setDir(dir);
    startCommon(list, groupBits, materialBits);
}

void uEffectVFR::startAtDir(u32 order, const ZeVector3& pos, rEffectList* list, u32 groupBits,
                            u32 materialBits, const ZeVector3& dir, u32 axisType) {
    // placeAt drops the parent first, so setDir takes the direction as a world direction.
    placeAt(ZeQuaternion::identity(), pos, order);
    mAxisType = u8(axisType);
    setDir(dir);
    startCommon(list, groupBits, materialBits);
}

// The generator's transform.

void uEffectVFR::updateGenerator(Generator& g) {
    const ZeByteSpan& c = g.mCommon;
    const bool blend = (mUnitState & UnitInterpolating) != 0;
    auto trackOf = [&](u32 flag, u32 at) {
        return (g.mGenFlags & flag) ? vfrFindTrack(c, vfrRead<u32>(c, at), kEffectVectorKeySize) : Track();
    };
    auto animated = [&](const Track& track, const ZeVector3& triple) {
        u32 u = vfrTrackTime(track, *this, g);
        // For source 1 the sample starts one step earlier, so blending runs from the previous step
        // to the current one. The zero check keeps the unsigned time from wrapping.
        if (track.source() == 1 && u != 0)
            --u;
        const ZeVector3 v = vfrEvalTrackVector3(track, u, triple);
        if (!blend)
            return v;
        // Blends linearly towards the next step: values 10 and 14 at a rate of 0.25 give 11.
        return v + (vfrEvalTrackVector3(track, u + 1, triple) - v) * mTimeInterpolationRate;
    };

    const Track scaleTrack = trackOf(GenRawTripleA, 0x13c);
    const Track moveTrack = trackOf(GenRawTripleB, 0x148);
    const Track turnTrack = trackOf(GenRawTripleD, 0x14c);
    // Must come before the first call of place, whose mode 0 reads g.mScale.
    g.mScale = vfrComponentMul(mScale, scaleTrack ? animated(scaleTrack, g.mTripleA) : g.mTripleA);
    const ZeVector3 t = moveTrack ? animated(moveTrack, g.mTripleB) : vfrVectorAt(c, 0x30);
    // One word packs several choices: bits 0-3 go to the Euler conversion, 8-11 are the placement
    // mode, 20-23 the base matrix's mode, and bit 24 asks for unit rows. For example, 0x01200302
    // means 2, mode 3, base mode 2 and unit rows on.
    const u32 placement = vfrRead<u32>(c, 0x70);
    const ZeMatrix rotation =
        turnTrack ? quatToMatrix(effectEulerToQuat(animated(turnTrack, g.mTripleD), placement & 15))
                  : quatToMatrix(quatAt(c, 0x40));

    const uCoord* parent = zeCast<uCoord>(getParent());
    auto frameFor = [&](s32 jointNo) -> ZeMatrix {
        if (parent && jointNo >= 0)
            return *parent->getWorldMatrix(jointNo);
        return mRotTransMatrix;
    };
    // Mode 3 ignores the frame and uses turn and offset as they are. The other modes put the
    // offset through the frame: mode 0 multiplies it by the generator's scale first, so (1, 0, 0)
    // at scale 2 becomes (2, 0, 0), and mode 2 keeps the turn free of the frame's rotation.
    auto place = [&](const ZeMatrix& turn, ZeVector3 offset, u32 mode, s32 jointNo, bool unitRows) {
        ZeMatrix m = turn;
        if (mode == 3) {
            m.setRow(3, offset, 1.0f);
            return m;
        }
        if (mode == 0)
            offset = vfrComponentMul(offset, g.mScale);
        ZeMatrix frame = parent ? frameFor(jointNo) : mRotTransMatrix;
        // The frame is a copy, so the parent's joint matrix is untouched. Unit rows remove the
        // parent's scale from the offset as well as from the axes.
        if (parent && unitRows)
            normalizeRows(frame);
        m = turnedBy(turn, frame);
        m.setRow(3, transformPoint(offset, frame), 1.0f);
        if (mode == 2) {
            const ZeVector3 pos = m.translation();
            m = turn;
            m.setRow(3, pos, 1.0f);
        }
        return m;
    };

    ZeMatrix m = place(rotation, t, (placement >> 8) & 15, vfrRead<s32>(c, 0x3c), (placement >> 24) & 1);
    // The lengths must be measured before normalizeRows makes them 1. A frame scaled by 2 with a
    // generator scale of 1.5 gives a world scale of 3.
    for (u32 row = 0; row < 3; ++row)
        g.mWorldScale[row] = rowLength(m, row) * g.mScale[row];
    normalizeRows(m);
    g.mMatrix = m;

    f32 size = mParticleScale * g.mRandomScalar;
    ZeVector3 axes = mParticle3DScale * size;
    if (g.mDrawFlags & DrawWorldSizeScale) {
        // axes already contains the unscaled size, so size is adjusted only afterwards. The axes
        // are scaled one by one, the single size by their mean: a world scale of (1, 2, 3) doubles
        // it.
        axes = vfrComponentMul(axes, g.mWorldScale);
        size *= (g.mWorldScale.x + g.mWorldScale.y + g.mWorldScale.z) * 0.33333334f;
    }
    g.mParticleScale = size;
    for (u32 row = 0; row < 3; ++row) {
        for (u32 col = 0; col < 4; ++col)
            g.mLocalMatrix.m[row][col] = m.m[row][col] * axes[row];
    }
    // The position row is copied unscaled, so particle size does not move the generator.
    for (u32 col = 0; col < 4; ++col)
        g.mLocalMatrix.m[3][col] = m.m[3][col];

    if (g.mDrawFlags & DrawBaseMatrix) {
        ZeMatrix base = place(quatToMatrix(quatAt(c, 0x60)), vfrVectorAt(c, 0x50), (placement >> 20) & 15,
                              vfrRead<s32>(c, 0x5c), false);
        normalizeRows(base);
        g.mBaseMatrix = base;
    } else {
        // Without a base placement of its own the generator's matrix stands in, so mBaseMatrix is
        // set on both paths.
        g.mBaseMatrix = g.mMatrix;
    }
}
#endif
