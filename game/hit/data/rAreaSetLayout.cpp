/*
 * Publishes the fields of an area record under fixed names and registers the table's classes. The
 * selectors for shape, check and success come first, then the parameters of the checks and of the
 * success actions, and last the geometry. Many names match those noted on the fields of
 * rAreaHitLayout, but this record has three more object-set numbers and publishes no stage data,
 * filter or continue fields.
 */
#include "rAreaSetLayout.h"

ZE_CLASS_DEFINE(rAreaSetLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rAreaSetLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rAreaSetLayoutXml, rAreaSetLayout, Resource)

void rAreaSetLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    // The base's properties go in ahead of the record's own.
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("SHAPE", P::TypeU32, 0, this, &mShape));
    list.add(P("CHECK", P::TypeU32, 0, this, &mCheck));
    list.add(P("SUCCESS", P::TypeU32, 0, this, &mSuccess));
    list.add(P("CHECK TARGET ANGLE", P::TypeF32, 0, this, &mTargetAngle));
    // The double space is part of the published name; closing it up would publish a different one.
    list.add(P("CHECK RANGE  ANGLE", P::TypeF32, 0, this, &mRangeAngle));
    list.add(P("CHECK TRIGGER", P::TypeU32, 0, this, &mTrigger));
    list.add(P("CHECK FLAG1 CTRL", P::TypeU8, 0, this, &mFlag1Ctrl));
    list.add(P("CHECK FLAG1 KIND", P::TypeU8, 0, this, &mFlag1Kind));
    // Flag numbers are 16-bit, 0 to 65535, while their control and kind are single bytes. The type
    // given here must match the member's width.
    list.add(P("CHECK FLAG1 NO", P::TypeU16, 0, this, &mFlag1No));
    list.add(P("CHECK FLAG2 CTRL", P::TypeU8, 0, this, &mFlag2Ctrl));
    list.add(P("CHECK FLAG2 KIND", P::TypeU8, 0, this, &mFlag2Kind));
    list.add(P("CHECK FLAG2 NO", P::TypeU16, 0, this, &mFlag2No));
    list.add(P("SUCCESS MESSAGE KIND", P::TypeU32, 0, this, &mMessageKind));
    list.add(P("SUCCESS MESSAGE NO", P::TypeU32, 0, this, &mMessageNo));
    list.add(P("SUCCESS MESSAGE FLAG", P::TypeU32, 0, this, &mMessageFlag));
    list.add(P("SUCCESS AREA JUMP NO", P::TypeU32, 0, this, &mAreaJumpNo));
    list.add(P("SUCCESS AREA JUMP SET", P::TypeU8, 0, this, &mAreaJumpSet));
    // The two trailing spaces belong to the name as well.
    list.add(P("SUCCESS AREA JUMP POS  ", P::TypeVector3, 0, this, &mAreaJumpPos));
    list.add(P("SUCCESS AREA JUMP ANGLE", P::TypeVector3, 0, this, &mAreaJumpAngle));
    list.add(P("SUCCESS STAGE NO", P::TypeU32, 0, this, &mStageNo));
    list.add(P("SUCCESS EVENT NO", P::TypeU32, 0, this, &mEventNo));
    list.add(P("SUCCESS PUPPET NO", P::TypeU32, 0, this, &mPuppetNo));
    list.add(P("SUCCESS ITEM KIND", P::TypeU32, 0, this, &mItemKind));
    list.add(P("SUCCESS FLAG1 CTRL", P::TypeU8, 0, this, &mSuccessFlag1Ctrl));
    list.add(P("SUCCESS FLAG1 KIND", P::TypeU8, 0, this, &mSuccessFlag1Kind));
    list.add(P("SUCCESS FLAG1 NO", P::TypeU16, 0, this, &mSuccessFlag1No));
    list.add(P("OBJ SET NO", P::TypeU16, 0, this, &mObjSetNo));
    // The second to fourth numbers are signed, unlike the first, so they can hold negative values.
    list.add(P("OBJ SET NO2", P::TypeS16, 0, this, &mObjSetNo2));
    list.add(P("OBJ SET NO3", P::TypeS16, 0, this, &mObjSetNo3));
    list.add(P("OBJ SET NO4", P::TypeS16, 0, this, &mObjSetNo4));
    list.add(P("OBJ SET CTRL", P::TypeU16, 0, this, &mObjSetCtrl));
    list.add(P("p->mPosY", P::TypeF32, 0, this, &mPosY));
    list.add(P("p->mHeight", P::TypeF32, 0, this, &mHeight));
    list.add(P("p->mRadius", P::TypeF32, 0, this, &mRadius));
    // Each corner is a property of its own, not an element of an array property, so the index is
    // fixed in the name.
    list.add(P("p->mSetPos0", P::TypeVector3, 0, this, &mSetPos[0]));
    list.add(P("p->mSetPos1", P::TypeVector3, 0, this, &mSetPos[1]));
    list.add(P("p->mSetPos2", P::TypeVector3, 0, this, &mSetPos[2]));
    list.add(P("p->mSetPos3", P::TypeVector3, 0, this, &mSetPos[3]));
}
