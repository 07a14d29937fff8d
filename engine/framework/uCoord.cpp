/*
 * Builds a unit's matrices from its position, quaternion and scale, under a parent if it has one.
 * The world matrix is made from the stored local one, so the local update has to come first, and a
 * parent has to be updated before its children. Euler angles are not stored but converted from and
 * to the quaternion.
 */
#include "uCoord.h"

#include "ZeProperty.h"
#include "ZeShapes.h"

ZE_CLASS_DEFINE_EX(uCoord, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

uCoord::DestroyHook uCoord::spDestroyHook = nullptr;

uCoord::~uCoord() {
    // The derived parts of the unit are already destroyed here, so a hook can rely on no more than
    // the pointer and this class's own members.
    if (spDestroyHook)
        spDestroyHook(this);
}

void uCoord::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kDocument = P::FlagKind2 | P::FlagKind0;
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, kDocument, this, &mPos));
    list.add(P("mAngle", P::TypeVector3, P::FlagNoWrite, this, zePropertyGetter<&uCoord::getAngle>,
               zePropertySetter<&uCoord::setAngle>));
    list.add(P("mScale", P::TypeVector3, kDocument, this, &mScale));
    list.add(P("mQuat", P::TypeQuaternion, kDocument, this, &mQuat));
    list.add(P("mOrder", P::TypeU32, 0, this, &mOrder));
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, &mpParent));
    list.addGroupEnd(this);
}

void uCoord::updateLocalMatrix() {
    mLocalMatrix = quatToMatrix(mQuat);
    mLocalMatrix.setRow(3, mPos, 1.0f);
}

void uCoord::updateWorldMatrix() {
    // Reads the parent itself, so the parent must still exist. Once the link is dropped, mPos
    // counts as a world position.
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
    // Scales the three axis rows and leaves the translation alone. Children inherit the scale
    // through the parent's matrix: under a parent scaled by 2, a child at x = 3 lies 6 away.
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
    // A quaternion and its negative are the same rotation; keeping w at or above zero settles on
    // one of them.
    if (mQuat.w < 0.0f)
        mQuat = ZeQuaternion(-mQuat.x, -mQuat.y, -mQuat.z, -mQuat.w);
}

void uCoord::setAngleY(f32 angle) {
    // The other two angles are recovered from the quaternion and may differ from those last set.
    ZeVector3 angles = getAngle();
    angles.y = angle;
    setAngle(angles);
}

// The corner order decides the side: (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and swapping the last
// two turns it round.
ZeVector3 triangleNormal(const ZeTriangle& triangle) {
    return normalize(cross(triangle.p1 - triangle.p0, triangle.p2 - triangle.p0));
}
