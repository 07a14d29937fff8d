// The feelers of the two-clawed creature: two spring chains over model joints 44-59.
#include "ZeProperty.h"
#include "cChain.h"
#include "uGh00.h"

// Runs two spring chains of eight joints each over the model's joints and exposes their state as
// properties. setup() has to come first: it binds each joint to its model joint, links the
// neighbours and stores the scaled offsets that setRot() turns. After that update() advances the
// chains through the shared chain_points helpers, while settle() goes through its stages once and
// leaves no speed behind. makeLimp() and relax() change only the rest shape and settings, so their
// effect appears with the next update() or settle().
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

}  // namespace

// Joint.

void uGh00::Antenna::Joint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mOld", P::TypeVector3, 0, this, &mOld));
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mSpd", P::TypeVector3, 0, this, &mSpd));
    // Goes through the accessors because a write has to recompute mOfs too; a plain pointer to
    // mRot would leave the offset stale. mOfs itself is read-only for the same reason.
    list.add(P("mRot", P::TypeVector3, 0, this, zePropertyGetter<&Joint::getRot>,
               zePropertySetter<&Joint::setRot>));
    list.add(P("mOfs", P::TypeVector3, P::FlagReadOnly, this, &mOfs));
    list.add(P("mJntBaseOfs", P::TypeVector3, P::FlagReadOnly, this, &mJntBaseOfs));
    list.add(P("mLength", P::TypeF32, P::FlagReadOnly, this, &mLength));
    list.add(P("mpJnt", P::TypeClassRef, kGh00WeakLink, this, &mpJnt));
    list.add(P("mpParent", P::TypeClassRef, kGh00WeakLink, this, &mpParent));
    list.add(P("mpChild", P::TypeClassRef, kGh00WeakLink, this, &mpChild));
}

// Keeps mRot and mOfs in step. Zero angles give back mJntBaseOfs unchanged, and since a rotation
// keeps lengths, mLength stays valid for any angles.
void uGh00::Antenna::Joint::setRot(const ZeVector3& angles) {
    ZeMatrix rotation = ZeMatrix::identity();
    rotation.setRotationXYZ(angles);
    mRot = angles;
    mOfs = transformVector(mJntBaseOfs, rotation);
}

// Dereferences both pointers, so the joint must be bound to a model joint.
const ZeMatrix& uGh00::Antenna::Joint::getModelParentMatrix() const {
    return chain_points::parentFrame(*mpModel, *mpJnt);
}

void uGh00::Antenna::Joint::springToRest(f32 rate) { chain_points::spring(*this, rate, false); }

void uGh00::Antenna::Joint::orientModelJoint() { chain_points::orient(*this, false); }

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

// Both feelers bound to the creature's joints: each chain's joints linked where the model has them, their
// rest offsets taken at the creature's scale and their rest angles set, the second feeler's mirrored.
void uGh00::Antenna::setup(uModel& creature) {
    // These values also undo makeLimp(): gravity goes from -5 back to 0, the spring from 0.4 to
    // 0.48 and the slow rate from 0.4 to 0.
    mGravity = 0.0f;
    mSpring = 0.48f;
    mPull = 0.5f;
    mSlowRate = 0.0f;
    mLoop = 10;
    mEntry = mInit = false;
    const ZeVector3& scale = creature.getScale();
    for (u32 i = 0; i < kJointNum; ++i) {
        Joint& joint = mJnt[i];
        // Everything is reset before the test for the model joint, so a joint the model lacks
        // keeps no links, offset or length from an earlier binding.
        joint.mOld = joint.mPos = joint.mSpd = joint.mRot = joint.mOfs = joint.mJntBaseOfs = ZeVector3();
        joint.mLength = 0.0f;
        joint.mpParent = joint.mpChild = nullptr;
        joint.mpModel = &creature;
        joint.mpJnt = creature.getJoint(kFirstModelJoint + i);
        if (!joint.mpJnt)
            continue;
        joint.mpJnt->mAttr |= kAttrDriven;
        const bool isRoot = i % kChainLength == 0;
        // The previous joint is already bound because the loop runs upwards. Where the model lacks
        // a joint the chain breaks: the next one found has no parent and settle() places it as a
        // root.
        if (!isRoot && isBound(mJnt[i - 1])) {
            joint.mpParent = &mJnt[i - 1];
            mJnt[i - 1].mpChild = &joint;
        }
        const ZeVector3& local = joint.mpJnt->mTrans;
        joint.mJntBaseOfs = ZeVector3(local.x * scale.x, local.y * scale.y, local.z * scale.z);
        joint.mLength = length(joint.mJntBaseOfs);
        joint.setRot(ZeVector3());
        const ZeVector3& rest = kRestAngles[i % kChainLength];
        // Joint 8 starts the second feeler and takes row 0 as about (0.489, 0.070, -0.401).
        joint.setRot(i < kChainLength ? rest : ZeVector3(rest.x, -rest.y, -rest.z));
    }
}

// The rotation goes on the left so that the joint turns in its own frame before the parent's is
// applied. Row 3 is then replaced by the joint's translation carried through the parent, which
// fixes the root to the model.
void uGh00::Antenna::placeRoot(Joint& joint) const {
    const ZeMatrix& parent = joint.getModelParentMatrix();
    ZeMatrix rotation = ZeMatrix::identity();
    rotation.setRotationXYZ(joint.mRot);
    ZeMatrix world = rotation * parent;
    world.setRow(3, transformPoint(joint.mpJnt->mTrans, parent), 1.0f);
    joint.mpJnt->mWorldMat = world;
}

void uGh00::Antenna::constrainLengths() { chain_points::constrainLengths(mJnt, kJointNum, mLoop, mPull); }

void uGh00::Antenna::orientAll(const ZeVector3& scale) {
    chain_points::orientScaled(mJnt, kJointNum, scale, [](Joint& joint) { joint.orientModelJoint(); });
}

// mSpring is read when the callback runs, so a change made by makeLimp() needs no new setup().
void uGh00::Antenna::update(uModel& creature) {
    chain_points::step(
        *this, mJnt, kJointNum, creature, [this](Joint& joint) { placeRoot(joint); },
        [this](Joint& joint) { joint.springToRest(mSpring); },
        [](Joint& joint) { joint.orientModelJoint(); });
}

// The order matters: roots are placed first because the chains hang from them, the springs then
// move the joints, the length pass restores the spacing, and only the final positions give the
// orientations. Speeds are cleared last so that the next update() starts from stillness.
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

// Zero angles take the curl out of both feelers, while the gravity and the weaker spring let them
// hang.
void uGh00::Antenna::makeLimp() {
    for (Joint& joint : mJnt)
        joint.setRot(ZeVector3());
    mGravity = -5.0f;
    mSpring = 0.4f;
    mSlowRate = 0.4f;
}

// Covers one feeler: first is 0 or kChainLength, and the range must end within kJointNum. Unlike
// makeLimp() it leaves gravity and spring alone.
void uGh00::Antenna::relax(u32 first) {
    for (u32 i = first; i < first + kChainLength; ++i)
        mJnt[i].setRot(ZeVector3());
}
