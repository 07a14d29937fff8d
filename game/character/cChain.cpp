/*
 * Swings runs of model joints as point masses. Setting a chain up allocates one point per joint
 * number, links each bound point to the bound one before it and takes its rest offset at the
 * model's current scale; `move` does nothing until then. Each `move` hands the points to
 * `chain_points::step` with three callbacks that place anchors, apply the spring and orient the
 * joints, so the results land in the model's joint matrices. `cChain2` shares the defaults and the
 * offset arithmetic but has no step of its own.
 */
#include "cChain.h"

#include "SimArray.h"
#include "ZeProperty.h"

ZE_CLASS_DEFINE_ALIGNED(cChain, ZeObject, Unit, 32)
ZE_CLASS_DEFINE_ALIGNED(cChain::Joint, ZeObject, Unit, 32)
ZE_CLASS_DEFINE(cChain2, ZeObject, Default)
ZE_CLASS_DEFINE(cChain2::Joint, ZeObject, Default)

namespace {

// Per step, a free point 10 units from its rest position is moved 4.8 toward it, before the length
// passes correct the distance.
constexpr f32 kDefaultSpring = 0.48f;
constexpr f32 kDefaultPull = 0.5f;
constexpr f32 kDefaultLength = 5.0f;
constexpr u8 kDefaultLoop = 10;
constexpr u16 kChainWeakLink = ZeProperty::FlagReadOnly | ZeProperty::FlagReference;

ZeVector3 scaledBy(const ZeVector3& v, const ZeVector3& scale) {
    return ZeVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z);
}

ZeMatrix fixedRotation(const ZeVector3& rotation, u8 order) {
    ZeMatrix m;
    if (order == cChain::kRotOrderYXZ)
        m.setRotationYXZ(rotation);
    else
        m.setRotationXYZ(rotation);
    return m;
}

}  // namespace

// The range check doubles as the root test: a parent number at or above the joint count selects
// the unit's matrix. The qualified call takes `uCoord`'s version even where `uModel` overrides it.
const ZeMatrix& chain_points::parentFrame(const uModel& model, const uModel::Joint& joint) {
    if (joint.mParent < model.getJointNum())
        return model.getJoints()[joint.mParent].mWorldMat;
    return *model.uCoord::getWorldMatrix(-1);
}

// Chain joint.

void cChain::Joint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mOld", P::TypeVector3, 0, this, &mOld));
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mSpd", P::TypeVector3, 0, this, &mSpd));
    // Goes through the setter so that an edited rotation also recomputes `mOfs`; writing the field
    // alone would leave the spring pulling toward the old rest position.
    list.add(P("mRot", P::TypeVector3, 0, this, zePropertyGetter<&Joint::getRot>,
               zePropertySetter<&Joint::setRotValue>));
    list.add(P("mOfs", P::TypeVector3, P::FlagReadOnly, this, &mOfs));
    list.add(P("mJntBaseOfs", P::TypeVector3, P::FlagReadOnly, this, &mJntBaseOfs));
    list.add(P("mLength", P::TypeF32, P::FlagReadOnly, this, &mLength));
    list.add(P("mpJnt", P::TypeClassRef, kChainWeakLink, this, &mpJnt));
    list.add(P("mpParent", P::TypeClassRef, kChainWeakLink, this, &mpParent));
    list.add(P("mpChild", P::TypeClassRef, kChainWeakLink, this, &mpChild));
}

void cChain::Joint::bind(uModel::Joint* joint, Joint* parent, Joint* child, const ZeVector3& scale) {
    mpJnt = joint;
    mpParent = parent;
    mpChild = child;
    // The scale is the one in force at set-up: an offset of (0, 2, 0) at scale 1.5 gives a link
    // length of 3, kept until the next bind.
    mJntBaseOfs = scaledBy(joint->mOffset, scale);
    mLength = length(mJntBaseOfs);
    setRot(ZeVector3(), mRotOrder, mReverse);
}

void cChain::Joint::setRot(const ZeVector3& rotation, u8 order, u8 reverse) {
    mRotOrder = order;
    mReverse = reverse;
    mRot = rotation;
    mOfs = transformVector(mJntBaseOfs, fixedRotation(mRot, mRotOrder));
}

void cChain::Joint::applySpring(f32 factor) { chain_points::spring(*this, factor, mReverse); }

void cChain::Joint::updateMatrix() { chain_points::orient(*this, mReverse); }

void cChain::Joint::placeAnchor(const ZeMatrix& frame) {
    if (!mpJnt)
        return;
    ZeMatrix rotation = frame;
    // Without its translation the frame only turns the fixed rotation; the position row is written
    // separately below.
    rotation.setRow(3, ZeVector3(), 1.0f);
    ZeMatrix world = fixedRotation(mRot, mRotOrder) * rotation;
    world.setRow(3, transformPoint(mpJnt->mOffset, frame), 1.0f);
    mpJnt->mWorldMat = world;
}

// Chain.

cChain::~cChain() { releaseJoints(); }

void cChain::releaseJoints() {
    simArrayDestroy(mpJnt);
    mpJnt = nullptr;
}

void cChain::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mNum", P::TypeU8, 0, this, &mNum));
    list.add(P("mOfsNum", P::TypeU8, 0, this, &mOfsNum));
    // `mNum` keeps the requested count even when the allocation failed, so the element count has
    // to follow the pointer.
    list.add(P("mpJnt", P::TypeClass, P::FlagArray, this, static_cast<void*>(mpJnt), mpJnt ? mNum : 0));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mSpring", P::TypeF32, 0, this, &mSpring));
    list.add(P("mPull", P::TypeF32, 0, this, &mPull));
    list.add(P("mSlowRate", P::TypeF32, 0, this, &mSlowRate));
    list.add(P("mLoop", P::TypeU8, 0, this, &mLoop));
    list.add(P("mEntry", P::TypeBool, P::FlagReadOnly, this, &mEntry));
    list.add(P("mInit", P::TypeBool, P::FlagReadOnly, this, &mInit));
}

void cChain::setupRange(uModel& model, u8 count, u8 first, const ZeVector3* rotations, u8 order, u8 reverse) {
    setup(model, count, first, nullptr, rotations, order, reverse);
}

void cChain::setupList(uModel& model, u8 count, const u8* list, const ZeVector3* rotations, u8 order,
                       u8 reverse) {
    setup(model, count, 0, list, rotations, order, reverse);
}

void cChain::setup(uModel& model, u8 count, u8 first, const u8* list, const ZeVector3* rotations, u8 order,
                   u8 reverse) {
    releaseJoints();
    mOfsNum = first;
    mNum = count;
    mRotOrder = order;
    mReverse = reverse;
    mpJnt = simArrayCreate<Joint>(count);
    if (!mpJnt)
        return;
    mGravity = 0.0f;
    mSpring = kDefaultSpring;
    mPull = kDefaultPull;
    // The step multiplies the speed by this after adding gravity, so at 0 neither has an effect:
    // free points move by spring and length passes alone until the owner raises it.
    mSlowRate = 0.0f;
    mLoop = kDefaultLoop;
    mEntry = false;
    mInit = false;
    const ZeVector3& scale = model.getScale();
    for (u32 i = 0; i < count; ++i) {
        Joint& joint = mpJnt[i];
        joint.mRotOrder = order;
        joint.mReverse = reverse;
        // Range numbers wrap at 8 bits: `first` 250 with `i` 10 asks for joint 4.
        uModel::Joint* modelJoint = model.getJoint(list ? list[i] : u32(first + i) & 0xFF);
        if (modelJoint) {
            modelJoint->mAttr |= 0x1;  // driven from outside
            // A point after an unbound one gets no parent and so becomes an anchor. With joints 3,
            // none, 5, 6, points 0 and 2 are anchors and only the last one swings.
            Joint* parent = i > 0 && mpJnt[i - 1].mpJnt ? &mpJnt[i - 1] : nullptr;
            joint.bind(modelJoint, parent, i + 1 < count ? &mpJnt[i + 1] : nullptr, scale);
        }
        // Repeats the call made in `bind`, which derived `mOfs` with a zero rotation;
        // `mJntBaseOfs` must already be set.
        joint.setRot(rotations ? rotations[i] : ZeVector3(), order, reverse);
    }
}

void cChain::move(uModel& model) {
    if (!mpJnt)
        return;
    // Parents come before children in the array, so when a point is sprung its parent's matrix is
    // already this step's. The last callback orients again because the length passes move points
    // after the spring.
    chain_points::step(
        *this, mpJnt, mNum, model,
        [&model](Joint& joint) { joint.placeAnchor(chain_points::parentFrame(model, *joint.mpJnt)); },
        [this](Joint& joint) { joint.applySpring(mSpring); }, [](Joint& joint) { joint.updateMatrix(); });
}

// Single joint.

void cChain2::Joint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mOld", P::TypeVector3, 0, this, &mOld));
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mSpd", P::TypeVector3, 0, this, &mSpd));
    list.add(P("mRot", P::TypeVector3, 0, this, zePropertyGetter<&Joint::getRot>,
               zePropertySetter<&Joint::setRot>));
    list.add(P("mOfs", P::TypeVector3, P::FlagReadOnly, this, &mOfs));
    list.add(P("mJntBaseOfs", P::TypeVector3, P::FlagReadOnly, this, &mJntBaseOfs));
    list.add(P("mpJnt", P::TypeClassRef, kChainWeakLink, this, &mpJnt));
}

void cChain2::Joint::setRot(const ZeVector3& rotation) {
    mRot = rotation;
    mOfs = transformVector(mJntBaseOfs, fixedRotation(mRot, 0));
}

void cChain2::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mJntNo", P::TypeU8, 0, this, &mJntNo));
    list.add(P("mJnt", P::TypeClass, 0, this, &mJnt));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mSpring", P::TypeF32, 0, this, &mSpring));
    list.add(P("mPull", P::TypeF32, 0, this, &mPull));
    list.add(P("mSlowRate", P::TypeF32, 0, this, &mSlowRate));
    list.add(P("mLength", P::TypeF32, 0, this, &mLength));
    list.add(P("mLoop", P::TypeU8, 0, this, &mLoop));
    list.add(P("mEntry", P::TypeBool, P::FlagReadOnly, this, &mEntry));
    list.add(P("mInit", P::TypeBool, P::FlagReadOnly, this, &mInit));
}

void cChain2::setup(uModel& model, u8 jointNo, const ZeVector3* rotation) {
    mJntNo = jointNo;
    mGravity = 0.0f;
    mSpring = kDefaultSpring;
    mSlowRate = 0.0f;
    mPull = kDefaultPull;
    mLength = kDefaultLength;
    mLoop = kDefaultLoop;
    mEntry = false;
    mInit = false;
    mJnt.mpJnt = model.getJoint(jointNo);
    // Has to precede `setRot`, which derives `mOfs` from it. An unbound joint gets a zero offset
    // instead of a read through the null pointer.
    mJnt.mJntBaseOfs = mJnt.mpJnt ? scaledBy(mJnt.mpJnt->mOffset, model.getScale()) : ZeVector3();
    mJnt.setRot(ZeVector3());
    mJnt.setRot(rotation ? *rotation : ZeVector3());
}
