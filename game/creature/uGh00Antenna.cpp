// The feelers of the two-clawed creature: two spring chains over model joints 44-59.
#include "GameShared.h"
#include "ZeProperty.h"
#include "uGh00.h"

ZE_CLASS_DEFINE(uGh00::Antenna, ZeObject, Unit)
ZE_CLASS_DEFINE(uGh00::Antenna::Joint, ZeObject, Unit)

namespace {

using Antenna = uGh00::Antenna;

constexpr u16 kGh00WeakLink = ZeProperty::FlagReadOnly | ZeProperty::FlagReference;
constexpr u8 kAttrDriven = 0x01;  // of a model joint: its pose comes from outside the motion

// The rest angles of one feeler (X, Y, Z in radians); the second mirrors Y and Z.
const ZeVector3 kRestAngles[Antenna::kChainLength] = {
    {0.4886922f, -0.06981317f, 0.40142575f},
    {0.5235988f, 0.0f, 0.0f},
    {0.34906587f, 0.0f, 0.0f},
    {-0.5235988f, 0.0f, 0.0f},
    {-0.5235988f, 0.0f, 0.0f},
    {-0.2617994f, 0.0f, 0.0f},
    {0.2617994f, 0.0f, 0.0f},
    {0.2617994f, 0.0f, 0.0f},
};

ZeVector3 gh00UnitOrSelf(const ZeVector3& v) { return length(v) < kTiny ? v : normalize(v); }

}  // namespace

// Joint.

void uGh00::Antenna::Joint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mOld", P::TypeVector3, 0, this, &mOld));
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mSpd", P::TypeVector3, 0, this, &mSpd));
    list.add(P("mRot", P::TypeVector3, 0, this, zePropertyGetter<&Joint::getRot>,
               zePropertySetter<&Joint::setRot>));
    list.add(P("mOfs", P::TypeVector3, P::FlagReadOnly, this, &mOfs));
    list.add(P("mJntBaseOfs", P::TypeVector3, P::FlagReadOnly, this, &mJntBaseOfs));
    list.add(P("mLength", P::TypeF32, P::FlagReadOnly, this, &mLength));
    list.add(P("mpJnt", P::TypeClassRef, kGh00WeakLink, this, &mpJnt));
    list.add(P("mpParent", P::TypeClassRef, kGh00WeakLink, this, &mpParent));
    list.add(P("mpChild", P::TypeClassRef, kGh00WeakLink, this, &mpChild));
}

void uGh00::Antenna::Joint::setRot(const ZeVector3& angles) {
    ZeMatrix rotation = ZeMatrix::identity();
    rotation.setRotationXYZ(angles);
    mRot = angles;
    mOfs = transformVector(mJntBaseOfs, rotation);
}

const ZeMatrix& uGh00::Antenna::Joint::getModelParentMatrix() const {
    const uModel::Joint* joints = mpModel->getJoints();
    if (mpJnt->mParent != uModel::kNoJoint && mpJnt->mParent < mpModel->getJointNum())
        return joints[mpJnt->mParent].mWorldMat;
    return *mpModel->getWorldMatrix(-1);
}

void uGh00::Antenna::Joint::springToRest(f32 rate) {
    if (!mpParent)
        return;
    const ZeVector3 rest = transformPoint(mOfs, mpParent->mpJnt->mWorldMat);
    mPos += (rest - mPos) * rate;
    orientModelJoint();
}

void uGh00::Antenna::Joint::orientModelJoint() {
    if (!mpParent)
        return;
    const ZeVector3 d = gh00UnitOrSelf(mpParent->mPos - mPos);
    const ZeVector3 x = gh00UnitOrSelf(cross(mpParent->mpJnt->mWorldMat.row(1), d));
    const ZeVector3 y = gh00UnitOrSelf(cross(d, x));
    ZeMatrix& world = mpJnt->mWorldMat;
    world.setRow(0, x, 0.0f);
    world.setRow(1, y, 0.0f);
    world.setRow(2, d, 0.0f);
    world.setRow(3, mPos, 1.0f);
}

// Antenna.

void uGh00::Antenna::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mJnt", P::TypeClass, P::FlagArray, this, &mJnt[0], kJointNum));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mSpring", P::TypeF32, 0, this, &mSpring));
    list.add(P("mPull", P::TypeF32, 0, this, &mPull));
    list.add(P("mSlowRate", P::TypeF32, 0, this, &mSlowRate));
    list.add(P("mLoop", P::TypeU8, 0, this, &mLoop));
    list.add(P("mEntry", P::TypeBool, P::FlagReadOnly, this, &mEntry));
    list.add(P("mInit", P::TypeBool, P::FlagReadOnly, this, &mInit));
}

void uGh00::Antenna::setup(uModel& creature) {
    mGravity = 0.0f;
    mSpring = 0.48f;
    mPull = 0.5f;
    mSlowRate = 0.0f;
    mLoop = 10;
    mEntry = mInit = false;
    const ZeVector3& scale = creature.getScale();
    for (u32 i = 0; i < kJointNum; ++i) {
        Joint& joint = mJnt[i];
        joint.mOld = joint.mPos = joint.mSpd = joint.mRot = joint.mOfs = joint.mJntBaseOfs = ZeVector3();
        joint.mLength = 0.0f;
        joint.mpParent = joint.mpChild = nullptr;
        joint.mpModel = &creature;
        joint.mpJnt = creature.getJoint(kFirstModelJoint + i);
        if (!joint.mpJnt)
            continue;
        joint.mpJnt->mAttr |= kAttrDriven;
        const bool isRoot = i % kChainLength == 0;
        if (!isRoot && isBound(mJnt[i - 1])) {
            joint.mpParent = &mJnt[i - 1];
            mJnt[i - 1].mpChild = &joint;
        }
        const ZeVector3& local = joint.mpJnt->mTrans;
        joint.mJntBaseOfs = ZeVector3(local.x * scale.x, local.y * scale.y, local.z * scale.z);
        joint.mLength = length(joint.mJntBaseOfs);
        joint.setRot(ZeVector3());
        const ZeVector3& rest = kRestAngles[i % kChainLength];
        joint.setRot(i < kChainLength ? rest : ZeVector3(rest.x, -rest.y, -rest.z));
    }
}

void uGh00::Antenna::placeRoot(Joint& joint) const {
    const ZeMatrix& parent = joint.getModelParentMatrix();
    ZeMatrix rotation = ZeMatrix::identity();
    rotation.setRotationXYZ(joint.mRot);
    ZeMatrix world = rotation * parent;
    world.setRow(3, transformPoint(joint.mpJnt->mTrans, parent), 1.0f);
    joint.mpJnt->mWorldMat = world;
}

void uGh00::Antenna::constrainLengths() {
    for (u32 pass = 0; pass < mLoop; ++pass) {
        for (Joint& joint : mJnt) {
            Joint* parent = joint.mpParent;
            if (!parent)
                continue;
            const ZeVector3 v = joint.mPos - parent->mPos;
            const f32 len = length(v);
            const ZeVector3 dir = len < kTiny ? v : v * (1.0f / len);
            const f32 error = len - joint.mLength;
            if (parent->mpParent) {
                joint.mPos -= dir * (error * (1.0f - mPull));
                parent->mPos += dir * (error * mPull);
            } else {
                joint.mPos -= dir * error;
            }
        }
    }
}

void uGh00::Antenna::orientAll(const ZeVector3& scale) {
    for (Joint& joint : mJnt) {
        if (!joint.mpParent)
            continue;
        joint.orientModelJoint();
        ZeMatrix& world = joint.mpJnt->mWorldMat;
        for (u32 r = 0; r < 3; ++r)
            world.setRow(r, world.row(r) * scale[r], 0.0f);
    }
}

void uGh00::Antenna::update(uModel& creature) {
    if (!mEntry)
        return;
    mEntry = false;
    if (!mInit) {
        mInit = true;
        for (Joint& joint : mJnt) {
            if (!isBound(joint))
                continue;
            joint.mPos = joint.mOld = joint.mpJnt->mWorldMat.translation();
            joint.mSpd = ZeVector3();
        }
        return;
    }
    for (Joint& joint : mJnt) {
        if (isBound(joint) && !joint.mpParent)
            placeRoot(joint);
    }
    for (Joint& joint : mJnt) {
        if (!isBound(joint))
            continue;
        joint.mOld = joint.mPos;
        if (joint.mpParent) {
            joint.mSpd.y += mGravity;
            joint.mSpd = joint.mSpd * mSlowRate;
            joint.mPos += joint.mSpd;
        } else {
            joint.mPos = joint.mOld = joint.mpJnt->mWorldMat.translation();
            joint.mSpd = ZeVector3();
        }
    }
    for (Joint& joint : mJnt)
        joint.springToRest(mSpring);
    constrainLengths();
    for (Joint& joint : mJnt) {
        if (isBound(joint))
            joint.mSpd = joint.mPos - joint.mOld;
    }
    orientAll(creature.getScale());
    for (Joint& joint : mJnt) {
        if (isBound(joint))
            joint.mpJnt->setMatrix(joint.mpJnt->mWorldMat * inverse(joint.getModelParentMatrix()));
    }
}

void uGh00::Antenna::settle(uModel& creature) {
    for (Joint& joint : mJnt) {
        if (isBound(joint) && !joint.mpParent)
            placeRoot(joint);
    }
    for (Joint& joint : mJnt)
        joint.springToRest(mSpring);
    constrainLengths();
    orientAll(creature.getScale());
    for (Joint& joint : mJnt)
        joint.mSpd = ZeVector3();
}

void uGh00::Antenna::makeLimp() {
    for (Joint& joint : mJnt)
        joint.setRot(ZeVector3());
    mGravity = -5.0f;
    mSpring = 0.4f;
    mSlowRate = 0.4f;
}

void uGh00::Antenna::relax(u32 first) {
    for (u32 i = first; i < first + kChainLength; ++i)
        mJnt[i].setRot(ZeVector3());
}
