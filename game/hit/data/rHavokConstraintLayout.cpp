/*
 * Describes one body of a jointed chain to the property system, together with the constraint to
 * its parent, and writes the table in binary form. Each record publishes the addresses of its own
 * fields under fixed names, so access through the list works on that record directly. The binary
 * save is shared with the XML twin, which calls it for its native output.
 */
#include "rHavokConstraintLayout.h"

ZE_CLASS_DEFINE(rHavokConstraintLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rHavokConstraintLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rHavokConstraintLayoutXml, rHavokConstraintLayout, Resource)

bool rHavokConstraintLayout::save(ZeStream& stream) {
    // The class record is named outright because the XML twin also gets here, with itself as
    // `this`, and the file must carry the binary class's name.
    return ZeSerializer().saveBinary(stream, kForm.mVersion, this, ZeSerializer::KindDefault, &sClassRecord);
}

void rHavokConstraintLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("p->mShape", P::TypeU32, 0, this, &mShape));
    // Signed, since a negative value means that the body sits on no joint.
    list.add(P("p->mReference", P::TypeS8, 0, this, &mReference));
    list.add(P("p->mSetPos", P::TypeVector3, 0, this, &mSetPos));
    list.add(P("p->mSize", P::TypeVector3, 0, this, &mSize));
    list.add(P("p->mSize2", P::TypeVector3, 0, this, &mSize2));
    list.add(P("p->mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("p->mMass", P::TypeF32, 0, this, &mMass));
    list.add(P("p->mLinearDamping", P::TypeF32, 0, this, &mLinearDamping));
    list.add(P("p->mAngularDamping", P::TypeF32, 0, this, &mAngularDamping));
    list.add(P("p->mFriction", P::TypeF32, 0, this, &mFriction));
    list.add(P("p->mRestitution", P::TypeF32, 0, this, &mRestitution));
    list.add(P("p->mConstraint", P::TypeU32, 0, this, &mConstraint));
    list.add(P("p->mParent", P::TypeS8, 0, this, &mParent));
    list.add(P("p->mPivot", P::TypeVector3, 0, this, &mPivot));
    list.add(P("p->mAxis", P::TypeVector3, 0, this, &mAxis));
    list.add(P("p->mTwistAxis", P::TypeVector3, 0, this, &mTwistAxis));
    list.add(P("p->mPlaneAxis", P::TypeVector3, 0, this, &mPlaneAxis));
    list.add(P("p->mMaxFriction", P::TypeF32, 0, this, &mMaxFriction));
    list.add(P("p->mAngularMin", P::TypeF32, 0, this, &mAngularMin));
    list.add(P("p->mAngularMax", P::TypeF32, 0, this, &mAngularMax));
    list.add(P("p->mConeMin", P::TypeF32, 0, this, &mConeMin));
    list.add(P("p->mConeMax", P::TypeF32, 0, this, &mConeMax));
    list.add(P("p->mPlaneMin", P::TypeF32, 0, this, &mPlaneMin));
    list.add(P("p->mPlaneMax", P::TypeF32, 0, this, &mPlaneMax));
    list.add(P("p->mTwistMin", P::TypeF32, 0, this, &mTwistMin));
    list.add(P("p->mTwistMax", P::TypeF32, 0, this, &mTwistMax));
    static constexpr const char* kReferenceName[8] = {
        "p->mReferenceList[0]", "p->mReferenceList[1]", "p->mReferenceList[2]", "p->mReferenceList[3]",
        "p->mReferenceList[4]", "p->mReferenceList[5]", "p->mReferenceList[6]", "p->mReferenceList[7]"};
    static constexpr const char* kParentName[8] = {
        "p->mParentList[0]", "p->mParentList[1]", "p->mParentList[2]", "p->mParentList[3]",
        "p->mParentList[4]", "p->mParentList[5]", "p->mParentList[6]", "p->mParentList[7]"};
    // The two lists are published in pairs: i = 3 adds mReferenceList[3] and then mParentList[3],
    // the seventh and eighth of these sixteen entries. Both are signed because negative values
    // carry meaning. Zero is joint 0, not an end mark, so a list shorter than eight needs -1 in
    // its first unused slot.
    for (u32 i = 0; i < 8; ++i) {
        list.add(P(kReferenceName[i], P::TypeS8, 0, this, &mReferenceList[i]));
        list.add(P(kParentName[i], P::TypeS8, 0, this, &mParentList[i]));
    }
}
