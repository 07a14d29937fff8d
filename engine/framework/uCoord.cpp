#include "uCoord.h"

#include "ZeShapes.h"

ZE_CLASS_DEFINE_EX(uCoord, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

void uCoord::updateLocalMatrix() {
    mLocalMatrix = quatToMatrix(mQuat);
    mLocalMatrix.setRow(3, mPos, 1.0f);
}

void uCoord::updateWorldMatrix() {
    const u32 parentState = mpParent ? mpParent->getState() : StateNone;
    const bool parentLive = parentState == StateCreated || parentState == StateAlive;
    const uCoord* parent = parentLive ? zeCast<uCoord>(mpParent) : nullptr;
    if (!parent) {
        mpParent = nullptr;
        mWorldMatrix = mLocalMatrix;
    } else if (mParentNo < 0) {
        mWorldMatrix = mLocalMatrix * parent->mWorldMatrix;
    } else {
        mWorldMatrix = mLocalMatrix * *parent->getWorldMatrix(mParentNo);
    }
    for (u32 i = 0; i < 3; ++i) {
        for (u32 j = 0; j < 4; ++j)
            mWorldMatrix.m[i][j] *= mScale[i];
    }
}

const ZeMatrix* uCoord::getWorldMatrix(s32) const { return &mWorldMatrix; }

ZeVector3 uCoord::getAngle() const { return quatToMatrix(mQuat).getEuler(mOrder); }

void uCoord::setAngle(const ZeVector3& angles) {
    ZeMatrix rotation;
    rotation.setRotation(mOrder, angles);
    mQuat = matrixToQuat(rotation);
    if (mQuat.w < 0.0f)
        mQuat = ZeQuaternion(-mQuat.x, -mQuat.y, -mQuat.z, -mQuat.w);
}

void uCoord::setAngleY(f32 angle) {
    ZeVector3 angles = getAngle();
    angles.y = angle;
    setAngle(angles);
}

ZeVector3 triangleNormal(const ZeTriangle& triangle) {
    return normalize(cross(triangle.p1 - triangle.p0, triangle.p2 - triangle.p0));
}
