/*
 * Publishes the fields of a scene-box layout by name and copies its contents from one layout to
 * another. The record handling comes from the cLayoutResource base; what is added here is the pair
 * of grid points, which belong to the layout as a whole and not to a record. A new field therefore
 * needs an entry in the matching register function, and a new layout-wide one also needs a line in
 * copyInfoList.
 */
#include "rSceneBoxLayout.h"

ZE_CLASS_DEFINE(rSceneBoxLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rSceneBoxLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rSceneBoxLayoutXml, rSceneBoxLayout, Resource)

void rSceneBoxLayout::registerLayoutProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mGridPoint0", P::TypeVector3, 0, this, &mGridPoint0));
    list.add(P("mGridPoint1", P::TypeVector3, 0, this, &mGridPoint1));
}

bool rSceneBoxLayout::copyInfoList(const rSceneBoxLayout& other) {
    mGridPoint0 = other.mGridPoint0;
    mGridPoint1 = other.mGridPoint1;
    // The base's name is required: unqualified, the call would find this function again and
    // recurse without end. The grid points are already copied by now, even if the records then
    // fail to copy.
    return cLayoutResource::copyInfoList(other);
}

void rSceneBoxLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("PRIORITY", P::TypeU32, 0, this, &mPriority));
    list.add(P("SHAPE", P::TypeU32, 0, this, &mShape));
    list.add(P("CHECK", P::TypeU32, 0, this, &mCheck));
    list.add(P("SUCCESS", P::TypeU32, 0, this, &mSuccess));
    list.add(P("CHECK TARGET ANGLE", P::TypeF32, 0, this, &mTargetAngle));
    // The two spaces before ANGLE are part of the published name; closing them up would publish a
    // different one.
    list.add(P("CHECK RANGE  ANGLE", P::TypeF32, 0, this, &mRangeAngle));
    list.add(P("CHECK TRIGGER", P::TypeU32, 0, this, &mTrigger));
    // The type tag must match the member's width: CTRL and KIND are one byte each, NO is two.
    list.add(P("CHECK FLAG1 CTRL", P::TypeU8, 0, this, &mFlag1Ctrl));
    list.add(P("CHECK FLAG1 KIND", P::TypeU8, 0, this, &mFlag1Kind));
    list.add(P("CHECK FLAG1 NO", P::TypeU16, 0, this, &mFlag1No));
    list.add(P("CHECK FLAG2 CTRL", P::TypeU8, 0, this, &mFlag2Ctrl));
    list.add(P("CHECK FLAG2 KIND", P::TypeU8, 0, this, &mFlag2Kind));
    list.add(P("CHECK FLAG2 NO", P::TypeU16, 0, this, &mFlag2No));
    list.add(P("SUCCESS WEATHER TYPE SCROLL", P::TypeU32, 0, this, &mWeatherTypeScroll));
    list.add(P("SUCCESS WEATHER TYPE GENERATOR", P::TypeU32, 0, this, &mWeatherTypeGenerator));
    list.add(P("SUCCESS FOG START", P::TypeF32, 0, this, &mFogStart));
    list.add(P("SUCCESS FOG END", P::TypeF32, 0, this, &mFogEnd));
    list.add(P("SUCCESS FOG COLOR", P::TypeVector4, 0, this, &mFogColor));
    // A packed word, unlike the fog colour's four floats: 0xFF204080 is alpha FF, red 20, green
    // 40, blue 80.
    list.add(P("SUCCESS EFFECT COLOR", P::TypeColor, 0, this, &mEffectColor));
    list.add(P("SUCCESS EFFECT INTENSITY", P::TypeF32, 0, this, &mEffectIntensity));
    list.add(P("SUCCESS EFFECT RATE", P::TypeF32, 0, this, &mEffectRate));
    list.add(P("SUCCESS WIND FORCE", P::TypeF32, 0, this, &mWindForce));
    list.add(P("SUCCESS WIND DIRECTION", P::TypeVector3, 0, this, &mWindDirection));
    list.add(P("SUCCESS WEATHER TIMER FIX", P::TypeU8, 0, this, &mWeatherTimerFix));
    list.add(P("SUCCESS WEATHER TIMER", P::TypeU32, 0, this, &mWeatherTimer));
    list.add(P("SUCCESS WEATHER TIMER MAX", P::TypeU32, 0, this, &mWeatherTimerMax));
    list.add(P("SUCCESS WEATHER TIMER MIN", P::TypeU32, 0, this, &mWeatherTimerMin));
    list.add(P("SUCCESS LIGHT COLOR", P::TypeColor, 0, this, &mLightColor));
    list.add(P("SUCCESS LIGHT DIRECTION", P::TypeVector3, 0, this, &mLightDirection));
    list.add(P("SUCCESS OBJ LIGHT COLOR", P::TypeColor, 0, this, &mObjLightColor));
    list.add(P("p->mPosY", P::TypeF32, 0, this, &mPosY));
    list.add(P("p->mHeight", P::TypeF32, 0, this, &mHeight));
    list.add(P("p->mRadius", P::TypeF32, 0, this, &mRadius));
    // All four points are published whatever mShape is, though a sphere takes its centre from the
    // first alone.
    list.add(P("p->mSetPos0", P::TypeVector3, 0, this, &mSetPos[0]));
    list.add(P("p->mSetPos1", P::TypeVector3, 0, this, &mSetPos[1]));
    list.add(P("p->mSetPos2", P::TypeVector3, 0, this, &mSetPos[2]));
    list.add(P("p->mSetPos3", P::TypeVector3, 0, this, &mSetPos[3]));
}
