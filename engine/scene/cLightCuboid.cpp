/*
 * Works out the middle, size, matrix and fade weight of an oriented box from six face distances, a
 * centre and a rotation. Opposite faces may differ, so mCenter need not be the middle; the matrix
 * is built from the adjusted centre instead. The weight is taken in the box's unit space, through
 * the inverse of that matrix.
 */
#include "cLightCuboid.h"

#include <cmath>

namespace {

/// `v` as a row vector through the upper 3x3 of `m`.
ZeVector3 rotate(const ZeMatrix& m, const ZeVector3& v) {
    return m.row(0) * v.x + m.row(1) * v.y + m.row(2) * v.z;
}

ZeVector3 transformPoint(const ZeMatrix& m, const ZeVector3& p) { return rotate(m, p) + m.row(3); }

}  // namespace

ZeVector3 cLightCuboid::getHalfExtent() const {
    return ZeVector3((mRightFace + mLeftFace) * 0.5f, (mTopFace + mBottomFace) * 0.5f,
                     (mBackFace + mFrontFace) * 0.5f);
}

ZeVector3 cLightCuboid::getAdjustedCenter() const {
    const ZeVector3 offset((mRightFace - mLeftFace) * 0.5f, (mTopFace - mBottomFace) * 0.5f,
                           (mBackFace - mFrontFace) * 0.5f);
    return rotate(quatToMatrix(mQuat), offset) + mCenter;
}

// The centre has to move first: once opposite faces are equal the offset is zero. Right 300 and
// left 100 shift the centre by 100 along local X and leave both faces at 200.
void cLightCuboid::adjustCenter() {
    mCenter = getAdjustedCenter();
    mTopFace = mBottomFace = (mTopFace + mBottomFace) * 0.5f;
    mFrontFace = mBackFace = (mFrontFace + mBackFace) * 0.5f;
    mLeftFace = mRightFace = (mLeftFace + mRightFace) * 0.5f;
}

ZeVector3 cLightCuboid::getAngle() const { return quatToMatrix(mQuat).getEulerZXY(); }

void cLightCuboid::setAngle(const ZeVector3& angles) {
    ZeMatrix rotation;
    rotation.setRotationZXY(angles);
    ZeQuaternion q = matrixToQuat(rotation);
    // q and -q are the same rotation, so the flip changes only the stored form.
    if (q.w < 0.0f)
        q = ZeQuaternion(-q.x, -q.y, -q.z, -q.w);
    mQuat = q;
}

ZeMatrix cLightCuboid::defaultBoxMatrix() {
    ZeMatrix box;
    box.m[0][0] = box.m[1][1] = box.m[2][2] = 500.0f;
    box.m[3][3] = 1.0f;
    return box;
}

ZeMatrix cLightCuboid::getBoxMatrix() const {
    const ZeVector3 half = getHalfExtent();
    const ZeMatrix rotation = quatToMatrix(mQuat);
    ZeMatrix box;
    box.setRow(0, rotation.row(0) * half.x, 0.0f);
    box.setRow(1, rotation.row(1) * half.y, 0.0f);
    box.setRow(2, rotation.row(2) * half.z, 0.0f);
    box.setRow(3, getAdjustedCenter(), 1.0f);
    return box;
}

// Has to run after mDecayStart changes, and needs each start below 1. A start of 0.8 gives a scale
// of 5.
void cLightCuboid::updateDecayScale() {
    mDecayScale = ZeVector3(1.0f / (1.0f - mDecayStart.x), 1.0f / (1.0f - mDecayStart.y),
                            1.0f / (1.0f - mDecayStart.z));
}

f32 cLightCuboid::getDecayWeight(const ZeMatrix& inverse, const ZeVector3& position) const {
    const ZeVector3 l = transformPoint(inverse, position);
    const f32 local[3] = {l.x, l.y, l.z};
    const f32 start[3] = {mDecayStart.x, mDecayStart.y, mDecayStart.z};
    const f32 scale[3] = {mDecayScale.x, mDecayScale.y, mDecayScale.z};
    f32 result = 1.0f;
    for (u32 axis = 0; axis < 3; ++axis) {
        // The clamp to 1 stops a factor at 0 outside the box. With start 0.8 and scale 5, a local
        // 0.9 gives 1 - 5 * 0.1 = 0.5; two such axes give 0.25.
        const f32 a = std::min(std::fabs(local[axis]), 1.0f);
        result *= 1.0f - scale[axis] * std::max(a - start[axis], 0.0f);
    }
    return result;
}

ZeSphere cLightCuboid::boundingSphere(const ZeMatrix& box) {
    const ZeVector3 c = box.translation();
    return sphereAt(c, length(transformPoint(box, ZeVector3(1.0f, 1.0f, 1.0f)) - c));
}
