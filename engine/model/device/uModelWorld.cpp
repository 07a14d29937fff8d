// The model unit's move, its joint matrices, world update and bounds.
#include "rFurTable.h"
#include "rModel.h"
#include "sShader.h"
#include "uModel.h"

#include <xmmintrin.h>

namespace {

constexpr f32 kRowEpsilon = 1.1920929e-7f;
constexpr u32 kFlagScaled = uModel::RenderInfo::CullScaled;
constexpr u32 kFlagRotated = uModel::RenderInfo::CullRotated;

/// An axis-aligned box grown by spheres.
struct BoundsBox {
    void extend(const ZeVector3& p, f32 r) {
        const ZeVector3 radius(r, r, r);
        mMin = minimum(mMin, p - radius);
        mMax = maximum(mMax, p + radius);
    }
    ZeVector3 centre() const { return (mMin + mMax) * 0.5f; }

    ZeVector3 mMin{kZeFloatMax, kZeFloatMax, kZeFloatMax};
    ZeVector3 mMax{-kZeFloatMax, -kZeFloatMax, -kZeFloatMax};
};

/// (rotation of `q`, translation `t`) * `parent` without building the local matrix: its last column is
/// (0, 0, 0, 1), so each row takes three products.
void composeJoint(ZeMatrix& out, const ZeQuaternion& q, const ZeVector3& t, const ZeMatrix& parent) {
    const f32 xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const f32 xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const f32 wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const f32 rows[4][3] = {{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)},
                            {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)},
                            {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)},
                            {t.x, t.y, t.z}};
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            out.m[i][j] = rows[i][0] * parent.m[0][j] + rows[i][1] * parent.m[1][j] +
                          rows[i][2] * parent.m[2][j] + (i == 3 ? parent.m[3][j] : 0.0f);
    }
}

/// A joint's world position in the three lanes of a vector (the fourth holds the matrix's 1).
__m128 jointPos(const uModel::Joint& joint) { return _mm_loadu_ps(joint.mWorldMat.m[3]); }

/// The box of every joint's position (and, unscaled, its parent's) grown by the joint's radius, and the
/// sphere around the box's centre that reaches every joint: four lanes at a time, in the same float
/// operations as one joint at a time. Even and odd joints grow boxes of their own, joined at the end, so
/// that one joint's minimum and maximum need not wait for the joint's before it.
void jointBounds(const uModel::Joint* joints, u32 jointNum, const rModel::Joint* records, bool scaled,
                 BoundsBox& box, ZeVector4& sphere) {
    f32 radius[cModelData::kJointMax];  // the model file holds no more joints
    __m128 lo[2] = {_mm_set1_ps(kZeFloatMax), _mm_set1_ps(kZeFloatMax)};
    __m128 hi[2] = {_mm_set1_ps(-kZeFloatMax), _mm_set1_ps(-kZeFloatMax)};
    const auto extend = [&](u32 j, __m128& boxLo, __m128& boxHi) {
        const uModel::Joint& joint = joints[j];
        radius[j] =
            scaled ? records[j].mRadius * uModel::largestRowLength(joint.mWorldMat) : records[j].mRadius;
        const __m128 r = _mm_set1_ps(radius[j]);
        const __m128 p = jointPos(joint);
        __m128 jointLo = _mm_sub_ps(p, r), jointHi = _mm_add_ps(p, r);
        if (!scaled && joint.mParent < jointNum) {
            const __m128 q = jointPos(joints[joint.mParent]);
            jointLo = _mm_min_ps(jointLo, _mm_sub_ps(q, r));
            jointHi = _mm_max_ps(jointHi, _mm_add_ps(q, r));
        }
        boxLo = _mm_min_ps(boxLo, jointLo);
        boxHi = _mm_max_ps(boxHi, jointHi);
    };
    u32 j = 0;
    for (; j + 2 <= jointNum; j += 2) {
        extend(j, lo[0], hi[0]);
        extend(j + 1, lo[1], hi[1]);
    }
    if (j < jointNum)
        extend(j, lo[0], hi[0]);
    lo[0] = _mm_min_ps(lo[0], lo[1]);
    hi[0] = _mm_max_ps(hi[0], hi[1]);
    alignas(16) f32 l[4], h[4];
    _mm_store_ps(l, lo[0]);
    _mm_store_ps(h, hi[0]);
    box.mMin = ZeVector3(l[0], l[1], l[2]);
    box.mMax = ZeVector3(h[0], h[1], h[2]);
    const ZeVector3 centre = box.centre();

    const __m128 cx = _mm_set1_ps(centre.x), cy = _mm_set1_ps(centre.y), cz = _mm_set1_ps(centre.z);
    __m128 reach = _mm_setzero_ps();
    for (j = 0; j + 4 <= jointNum; j += 4) {
        __m128 x = jointPos(joints[j]), y = jointPos(joints[j + 1]), z = jointPos(joints[j + 2]),
               w = jointPos(joints[j + 3]);
        _MM_TRANSPOSE4_PS(x, y, z, w);
        const __m128 dx = _mm_sub_ps(x, cx), dy = _mm_sub_ps(y, cy), dz = _mm_sub_ps(z, cz);
        const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        reach = _mm_max_ps(reach, _mm_add_ps(_mm_sqrt_ps(d2), _mm_loadu_ps(&radius[j])));
    }
    alignas(16) f32 lanes[4];
    _mm_store_ps(lanes, reach);
    f32 largest = 0.0f;
    for (f32 lane : lanes)
        largest = lane > largest ? lane : largest;
    for (; j < jointNum; ++j) {
        const f32 r = length(joints[j].mWorldMat.translation() - centre) + radius[j];
        largest = r > largest ? r : largest;
    }
    sphere = ZeVector4(centre.x, centre.y, centre.z, largest);
}

}  // namespace

f32 uModel::rowLength(const ZeMatrix& m, u32 row) {
    return zeSqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2] +
                  m.m[row][3] * m.m[row][3]);
}

f32 uModel::largestRowLength(const ZeMatrix& m) {
    const f32 l0 = rowLength(m, 0), l1 = rowLength(m, 1), l2 = rowLength(m, 2);
    const f32 l01 = l0 > l1 ? l0 : l1;
    return l01 > l2 ? l01 : l2;
}

void uModel::Joint::getMatrix(ZeMatrix& out) const {
    out = quatToMatrix(mQuat);
    out.setRow(3, mTrans, 1.0f);
}

void uModel::Joint::setMatrix(const ZeMatrix& matrix) {
    mTrans = matrix.translation();
    mQuat = matrixToQuat(matrix);
}

void uModel::move() {
    // Start the frame's scattered reads early: the stream-out record and the joints the local pass reads
    // first.
    __builtin_prefetch(mpSOInfo);
    const char* joints = reinterpret_cast<const char*>(mpJoint);
    for (u32 line = 0; line < sizeof(Joint) * (mJointNum < 4 ? mJointNum : 4); line += 64)
        __builtin_prefetch(joints + line);
    mShape.update(getDeltaTime());
    updateMotion();
    updateLocalMatrix();
    updateWorldMatrix();
}

void uModel::getJointWorldPos(ZeVector3& out, u32 jointNo) const {
    const Joint* joint = getJoint(jointNo);
    out = joint ? joint->mWorldMat.translation() : ZeVector3();
}

ZeMatrix& uModel::getJointMatrix(ZeMatrix& out, u32 jointNo) const {
    const Joint* joint = getJoint(jointNo);
    out = joint ? joint->mWorldMat : ZeMatrix::identity();
    return out;
}

ZeMatrix& uModel::getJointRotation(ZeMatrix& out, u32 jointNo) const {
    const Joint* joint = getJoint(jointNo);
    out = joint ? quatToMatrix(joint->mQuat) : ZeMatrix::identity();
    return out;
}

// After the local poses are set: keeps the previous world matrix in `mPrevWorldMat`, builds each joint's
// world matrix from its parent's (a parent's is used as already built), flags a scaled or rotated unit for
// culling, and ends with the bounds.
void uModel::updateWorldMatrix() {
    mPrevWorldMat = *uCoord::getWorldMatrix(-1);
    if (!isTrans())
        mRenderInfo.mMotionBlurWait = 2;
    uCoord::updateWorldMatrix();
    const ZeMatrix& world = *uCoord::getWorldMatrix(-1);

    // With scale tracks on any layer, a parent's scale is taken out of its rows and applied to the child's
    // rows and offset instead.
    u32 layerAttr = 0;
    for (u32 i = 0; i < mBlendNum; ++i)
        layerAttr |= mMotion[i].mAttr;
    const bool scaleMode = (layerAttr & Motion::AttrScale) != 0;

    for (u32 j = 0; j < mJointNum; ++j) {
        Joint& joint = mpJoint[j];
        const bool hasParent = joint.mParent < mJointNum;
        if (!scaleMode) {
            composeJoint(joint.mWorldMat, joint.mQuat, joint.mTrans,
                         hasParent ? mpJoint[joint.mParent].mWorldMat : world);
            if (joint.mpConstraint)
                joint.mpConstraint->apply(joint, *this);
            continue;
        }
        ZeMatrix local;
        joint.getMatrix(local);
        // A root joint's parent is the unit, whose scale it takes the same way.
        ZeMatrix normal = hasParent ? mpJoint[joint.mParent].mWorldMat : world;
        f32 lengths[3];
        for (u32 r = 0; r < 3; ++r) {
            lengths[r] = uModel::rowLength(normal, r);
            if (lengths[r] >= kRowEpsilon) {
                for (f32& value : normal.m[r])
                    value /= lengths[r];
            }
            local.setRow(r, local.row(r) * (joint.mScale[r] * lengths[r]), 0.0f);
        }
        local.setRow(
            3,
            ZeVector3(joint.mTrans.x * lengths[0], joint.mTrans.y * lengths[1], joint.mTrans.z * lengths[2]),
            1.0f);
        joint.mWorldMat = local * normal;
        if (joint.mpConstraint)
            joint.mpConstraint->apply(joint, *this);
    }

    // A diagonal that differs from the row lengths means the unit's matrix rotates.
    const f32 sx = rowLength(world, 0), sy = rowLength(world, 1), sz = rowLength(world, 2);
    u32 flags = 0;
    if ((sx - 1.0f) * (sx - 1.0f) + (sy - 1.0f) * (sy - 1.0f) + (sz - 1.0f) * (sz - 1.0f) > 0.0001f ||
        (mJointNum > 0 && scaleMode))
        flags |= kFlagScaled;
    const f32 dx = sx - world.m[0][0], dy = sy - world.m[1][1], dz = sz - world.m[2][2];
    if (dx * dx + dy * dy + dz * dz != 0.0f)
        flags |= kFlagRotated;
    mRenderInfo.mVFCullLevel = (mRenderInfo.mVFCullLevel & RenderInfo::CullLevelMask) | flags;
    mRenderInfo.mSOActive = 0;
#if ZE_DX10
    updateStreamOut();
#endif

#if ZE_DX10
    const sShader* shader = sShader::spInstance;
    const auto* furTable = shader && mpModel ? zeCast<rFurTable>(shader->getFurTable()) : nullptr;
    if (const rFurTable::FurTable* entry = furTable ? furTable->findTable(getUnitName()) : nullptr) {
        const bool show = shader->getFurQuality() != 1;
        for (u32 part = 0; part < rFurTable::FurTable::kPartNum; ++part) {
            if (entry->isHidePart(part))
                setPartsDisp(part, show);
        }
    }
#endif
    updateBounds();
}

// The world box and sphere. Without joints they come from the model's own box and sphere;
// with stream-out from the primitives' bound spheres on their joints; otherwise from the joints.
void uModel::updateBounds() {
    if (!mpModel)
        return;
    const ZeMatrix& world = *uCoord::getWorldMatrix(-1);
    BoundsBox box;
    if (mJointNum == 0) {
        const ZeVector4& sphere = mpModel->getSphere();
        const ZeVector3 centre = transformPoint(ZeVector3(sphere.x, sphere.y, sphere.z), world);
        const ZeVector3& scale = getScale();
        f32 largest = scale.x > scale.y ? scale.x : scale.y;
        largest = largest > scale.z ? largest : scale.z;
        mBoundingSphere = ZeVector4(centre.x, centre.y, centre.z, sphere.w * largest);
        const ZeVector3& lo = mpModel->getBoxMin();
        const ZeVector3& hi = mpModel->getBoxMax();
        for (u32 corner = 0; corner < 8; ++corner) {
            const ZeVector3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
            box.extend(transformPoint(p, world), 0.0f);
        }
        mBoundingBoxMin = box.mMin;
        mBoundingBoxMax = box.mMax;
        return;
    }

    const bool scaled = (mRenderInfo.mVFCullLevel & kFlagScaled) != 0;
    if (mRenderInfo.mSOActive) {
        for (u32 p = 0; p < mpModel->getPrimitiveNum(); ++p) {
            const rModel::Primitive& primitive = mpModel->getPrimitives()[p];
            const rModel::Bound* bounds = mpModel->getPrimitiveBounds(p);
            if (!bounds || !isPartsDisp(primitive.mPart))
                continue;
            for (u32 b = 0; b < primitive.mBoundNum; ++b) {
                const rModel::Bound& bound = bounds[b];
                if (bound.mJoint >= mJointNum)
                    continue;
                const ZeMatrix& jointWorld = mpJoint[bound.mJoint].mWorldMat;
                const ZeVector3 centre = transformPoint(
                    ZeVector3(bound.mSphere[0], bound.mSphere[1], bound.mSphere[2]), jointWorld);
                box.extend(centre, scaled ? bound.mSphere[3] * uModel::largestRowLength(jointWorld)
                                          : bound.mSphere[3]);
            }
        }
        const ZeVector3 centre = box.centre();
        const f32 radius = length(box.mMax - box.mMin) * 0.5f;
        mBoundingSphere = ZeVector4(centre.x, centre.y, centre.z, radius);
    } else {
        jointBounds(mpJoint, mJointNum, mpModel->getJoints(), scaled, box, mBoundingSphere);
    }
    mBoundingBoxMin = box.mMin;
    mBoundingBoxMax = box.mMax;
}
