#include "uActorModel.h"

#include "ZeProperty.h"
#include "rModelMontage.h"

ZE_CLASS_DEFINE(uActorModel, uModel, Unit)
ZE_CLASS_DEFINE(uActorModel::Constraint, ZeObject, Default)

namespace {

using P = ZeProperty;
constexpr u16 kGroup = P::FlagNoWrite | P::FlagSection;

}  // namespace

uActorModel::Constraint::~Constraint() {
    if (Joint* joint = hookedJoint(); joint && joint->mpConstraint == this)
        joint->mpConstraint = nullptr;
}

void uActorModel::Constraint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using C = Constraint;
    list.add(P("mParentJntNo", P::TypeU32, 0, this, &mParentJntNo));
    list.add(P("mJntNo", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&C::getJntNo>,
               zePropertySetter<&C::setJntNo>));
}

uModel::Joint* uActorModel::Constraint::hookedJoint() const {
    return mpOwner && mJntNo < kNoJointNo ? mpOwner->getJoint(mJntNo) : nullptr;
}

void uActorModel::Constraint::setJntNo(u32 no) {
    // Only its own hook is taken off: a joint that a later constraint took keeps that one.
    if (Joint* joint = hookedJoint(); joint && joint->mpConstraint == this)
        joint->mpConstraint = nullptr;
    mJntNo = no;
    if (Joint* joint = hookedJoint())
        joint->mpConstraint = this;
}

void uActorModel::Constraint::apply(Joint& joint, uModel& model) {
    const auto* parent = zeCast<uCoord>(model.getParent());
    if (!parent)
        return;
    if (const ZeMatrix* matrix = parent->getWorldMatrix(s32(mParentJntNo)))
        joint.mWorldMat = *matrix;
}

uActorModel::uActorModel() {
    for (Constraint& constraint : mConstraint)
        constraint.mpOwner = this;
    for (Motion& layer : mMotion)
        layer.mAttr = kLayerAttr;
}

uActorModel::~uActorModel() { setMontage(nullptr); }

void uActorModel::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    list.add(P("mOffsetPos", P::TypeVector3, 0, this, &mOffsetPos));
    list.add(P("Montage", P::TypeGroup, kGroup, this));
    ZeProperty montage;
    montage.initCustom(this, "mpMontage", "resource", &mpMontage, 0, 0);
    list.add(montage);
    list.add(P("mMontageNo", P::TypeU32, 0, this, &mMontageNo));
    list.add(P("Constraint", P::TypeGroup, kGroup, this));
    list.add(P("mConstraint", P::TypeClass, P::FlagArray, this, &mConstraint[0], kConstraintNum));
}

void uActorModel::setMontage(cResource* montage) {
    if (montage)
        montage->addRef();
    if (mpMontage)
        mpMontage->release();
    mpMontage = montage;
}

void uActorModel::move() {
    mShape.update(getDeltaTime());
    updateMotion();
    // The matrices carry the offset; the logical position does not.
    setPos(getPos() + mOffsetPos);
    updateLocalMatrix();
    updateWorldMatrix();
    setPos(getPos() - mOffsetPos);
#if ZE_DX10
    if (const auto* montage = zeCast<rModelMontage>(mpMontage))
        montage->apply(*this, mMontageNo);
#endif
}
