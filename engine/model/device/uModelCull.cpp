// The model unit's frustum tests, view depth, depth keys and level of detail.
#include "ZeFrustum.h"
#include "ZeShapes.h"
#include "rModel.h"
#include "sShader.h"
#include "uModel.h"

namespace {

constexpr s32 kInsideAll = 63;
constexpr s32 kOutside = -1;
constexpr u32 kScaled = uModel::RenderInfo::CullScaled;
constexpr u32 kRotated = uModel::RenderInfo::CullRotated;

/// The sphere against the planes not yet in `mask`: -1 when wholly outside one, else `mask` with the
/// planes it lies wholly inside.
s32 sphereMask(const cTrans::Block& block, const ZeVector3& centre, f32 radius, s32 mask) {
    for (u32 i = 0; i < kZeFrustumSideNum; ++i) {
        if (mask & (1 << i))
            continue;
        const f32 s = block.mPlane[i].distance(centre);
        if (s < -radius)
            return kOutside;
        if (s >= radius)
            mask |= 1 << i;
    }
    return mask;
}

/// The axis-aligned box against the planes not yet in `mask`.
s32 boxMask(const cTrans::Block& block, const ZeVector3& lo, const ZeVector3& hi, s32 mask) {
    const ZeVector3 centre = (lo + hi) * 0.5f;
    const ZeVector3 half = hi - centre;
    for (u32 i = 0; i < kZeFrustumSideNum; ++i) {
        if (mask & (1 << i))
            continue;
        const ZePlane& plane = block.mPlane[i];
        const f32 e = plane.distance(centre);
        const f32 r = zeAbs(plane.nx) * half.x + zeAbs(plane.ny) * half.y + zeAbs(plane.nz) * half.z;
        if (e + r < 0.0f)
            return kOutside;
        if (e - r > 0.0f)
            mask |= 1 << i;
    }
    return mask;
}

/// The oriented box of a bound record placed by `world` against the planes not yet in `mask`.
s32 orientedBoxMask(const cTrans::Block& block, const rModel::Bound& bound, const ZeMatrix& world, s32 mask) {
    ZeMatrix box;
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            box.m[r][c] = bound.mObb[r][c];
    }
    box = box * world;
    for (u32 i = 0; i < kZeFrustumSideNum; ++i) {
        if (mask & (1 << i))
            continue;
        const ZePlane& plane = block.mPlane[i];
        const ZeVector3 n = plane.normal();
        const f32 t0 = dot(n, box.row(0)), t1 = dot(n, box.row(1)), t2 = dot(n, box.row(2));
        const f32 t3 = plane.distance(box.row(3));
        const f32 r =
            bound.mExtent[0] * zeAbs(t0) + bound.mExtent[1] * zeAbs(t1) + bound.mExtent[2] * zeAbs(t2);
        if (t3 + r < 0.0f)
            return kOutside;
        if (t3 - r > 0.0f)
            mask |= 1 << i;
    }
    return mask;
}

ZeVector3 boundCentre(const rModel::Bound& bound) {
    return {bound.mSphere[0], bound.mSphere[1], bound.mSphere[2]};
}

/// The bound records of a primitive and their count; none for a primitive the model lacks.
const rModel::Bound* primitiveBounds(const rModel* model, u32 primitive, u32& num) {
    const rModel::Bound* bounds =
        model && primitive < model->getPrimitiveNum() ? model->getPrimitiveBounds(primitive) : nullptr;
    num = bounds ? model->getPrimitives()[primitive].mBoundNum : 0;
    return bounds;
}

/// The LOD of a view depth between the model's near and far distances.
u32 lodByDepth(s32 depth, const rModel& model) {
    if (depth > model.getFarLod())
        return 4;
    return depth > model.getNearLod() ? 2 : 1;
}

}  // namespace

s32 uModel::cullTest(const cTrans* ctx) const {
    const u32 level = mRenderInfo.getVFCullLevel();
    if (level == 0)
        return kInsideAll;
    const cTrans::Block& block = ctx->getBlock();
    s32 mask = sphereMask(block, ZeVector3(mBoundingSphere.x, mBoundingSphere.y, mBoundingSphere.z),
                          mBoundingSphere.w, 0);
    if (mask <= 0)
        return mask;
    if (mask != kInsideAll)
        mask = boxMask(block, mBoundingBoxMin, mBoundingBoxMax, mask);
    return mask > 0 && level == 1 ? kInsideAll : mask;
}

// Each bound sphere is carried by its joint's world matrix. At cull level 3 a sphere that straddles a
// plane is tried again as an oriented box. The result is the planes every bound not outside lies within;
// -1 when all are outside.
s32 uModel::cullPrimitive(const cTrans* ctx, u32 primitive, s32 mask) const {
    if (mask == kInsideAll)
        return kInsideAll;
    u32 boundNum = 0;
    const rModel::Bound* bounds = primitiveBounds(mpModel, primitive, boundNum);
    const cTrans::Block& block = ctx->getBlock();
    const bool scaled = (mRenderInfo.mVFCullLevel & kScaled) != 0;
    const bool refine = mRenderInfo.getVFCullLevel() == 3;
    s32 result = kOutside;
    for (u32 b = 0; b < boundNum; ++b) {
        const rModel::Bound& bound = bounds[b];
        if (bound.mJoint >= mJointNum)
            continue;
        const ZeMatrix& joint = mpJoint[bound.mJoint].mWorldMat;
        const f32 radius = scaled ? bound.mSphere[3] * uModel::largestRowLength(joint) : bound.mSphere[3];
        s32 record = sphereMask(block, transformPoint(boundCentre(bound), joint), radius, mask);
        if (refine && record > 0 && record < kInsideAll)
            record = orientedBoxMask(block, bound, joint, record);
        if (record != kOutside)
            result &= record;
    }
    return result;
}

// As `cullPrimitive` for a model without joints, with the unit's world matrix. At cull level 3 a unit that
// is neither scaled nor rotated tests its bound boxes moved by the unit's position rather than spheres.
s32 uModel::cullPrimitiveRigid(const cTrans* ctx, u32 primitive, s32 mask) const {
    if (mask == kInsideAll)
        return kInsideAll;
    u32 boundNum = 0;
    const rModel::Bound* bounds = primitiveBounds(mpModel, primitive, boundNum);
    const cTrans::Block& block = ctx->getBlock();
    const ZeMatrix& world = *uCoord::getWorldMatrix(-1);
    const bool transformed = (mRenderInfo.mVFCullLevel & (kScaled | kRotated)) != 0;
    const bool refine = mRenderInfo.getVFCullLevel() == 3;
    s32 result = kOutside;
    for (u32 b = 0; b < boundNum; ++b) {
        const rModel::Bound& bound = bounds[b];
        s32 record;
        if (refine && !transformed) {
            const ZeVector3 move = world.translation();
            record = boxMask(block, ZeVector3(bound.mMin[0], bound.mMin[1], bound.mMin[2]) + move,
                             ZeVector3(bound.mMax[0], bound.mMax[1], bound.mMax[2]) + move, mask);
        } else {
            const f32 radius =
                transformed ? bound.mSphere[3] * uModel::largestRowLength(world) : bound.mSphere[3];
            record = sphereMask(block, transformPoint(boundCentre(bound), world), radius, mask);
        }
        if (refine && record > 0 && record < kInsideAll)
            record = orientedBoxMask(block, bound, world, record);
        if (record != kOutside)
            result &= record;
    }
    return result;
}

s32 uModel::getViewDepth(const cTrans* ctx, const ZeVector3& point) {
    const cTrans::Block& block = ctx->getBlock();
    const ZeMatrix& v = block.mView;
    const f32 z = point.x * v.m[0][2] + point.y * v.m[1][2] + point.z * v.m[2][2] + v.m[3][2];
    const f32 scaled = z * block.mDepthScale;
    // Truncated toward zero, kept within 32 bits.
    if (!(scaled > -2147483520.0f))
        return scaled != scaled ? 0 : 2147483647;
    if (!(scaled < 2147483520.0f))
        return -2147483647;
    return -s32(scaled);
}

u32 uModel::getDepthKey(s32 depth) {
    const s32 index = depth >= kDepthIndexMax ? kDepthIndexMax : (depth < 0 ? 0 : depth);
    return u32(kDepthIndexMax + 1 - index) * 256;
}

u32 uModel::getBiasedDepthKey(s32 depth) const {
    const s64 key = s64(getDepthKey(depth)) + 256 * s64(mRenderInfo.mPriorityBias);
    return key <= 0 ? 0 : (key >= 0xFFF00 ? 0xFFF00u : u32(key));
}

u32 uModel::getLod(s32 depth) const {
    if (mRenderInfo.mLOD >= 0)
        return u32(mRenderInfo.mLOD);
    const sShader* shader = sShader::spInstance;
    if (!mpModel || (shader && shader->getObjectDetail() == 0))
        return 4;
    return lodByDepth(depth, *mpModel);
}

// The detail level of each part that has a record, by the view depth of the record's centre in world
// space, or the unit's fixed level when it has one; parts without a record are `kNoPartLod`.
void uModel::getPartLods(const cTrans* ctx, u8 (&table)[kPartLodNum]) const {
    for (u8& lod : table)
        lod = kNoPartLod;
    if (!mpModel)
        return;
    const ZeMatrix& world = *uCoord::getWorldMatrix(-1);
    for (u32 i = 0; i < mpModel->getPartLodNum(); ++i) {
        const rModel::PartLod& record = mpModel->getPartLods()[i];
        if (record.mPart >= kPartLodNum)
            continue;
        if (mRenderInfo.mLOD >= 0) {
            table[record.mPart] = u8(mRenderInfo.mLOD);
            continue;
        }
        const ZeVector3 centre(record.mCenter[0], record.mCenter[1], record.mCenter[2]);
        table[record.mPart] = u8(lodByDepth(getViewDepth(ctx, transformPoint(centre, world)), *mpModel));
    }
}
