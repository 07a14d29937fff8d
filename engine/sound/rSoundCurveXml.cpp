/*
 * Describes authored distance curves to the property system, through which the document helpers
 * read and write them. It also chooses which of the four curves counts when a curve set is baked.
 */
#include "rSoundCurveXml.h"

#include "SoundFile.h"
#include "ZeProperty.h"

ZE_CLASS_DEFINE(rSoundCurveXml, cResource, Resource)
ZE_CLASS_DEFINE(rSoundCurveXml::Element, ZeObject, Resource)
ZE_CLASS_DEFINE(rSoundCurveXml::Curve, ZeObject, Resource)

namespace {

constexpr const char* kCurveDocument = "SoundCurve";

}  // namespace

void rSoundCurveXml::Element::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mDistance", P::TypeF32, 0, this, &mDistance));
    list.add(P("mValue", P::TypeF32, 0, this, &mValue));
}

void rSoundCurveXml::Curve::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mEnable", P::TypeBool, 0, this, &mEnable));
    list.add(P("mMaxDistance", P::TypeF32, 0, this, &mMaxDistance));
    list.add(P("mMinValue", P::TypeF32, 0, this, &mMinValue));
    list.add(P("mMaxValue", P::TypeF32, 0, this, &mMaxValue));
    list.add(P("mElements", P::TypeClass, 0, this, &mElements));
}

// The four curves exist from construction, so a resource that has read no document still yields a
// default curve.
rSoundCurveXml::rSoundCurveXml() {
    mAttr = kSoundAttrXml;
    mCurves.setAutoDelete(true);
    for (u32 i = 0; i < kCurveNum; ++i)
        mCurves.add(new Curve);
}

void rSoundCurveXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mCurves", ZeProperty::TypeClass, 0, this, &mCurves));
}

bool rSoundCurveXml::load(ZeStream& stream) { return soundLoadDocument(stream, kCurveDocument, this); }

bool rSoundCurveXml::save(ZeStream& stream) { return soundSaveDocument(stream, kCurveDocument, this); }

// The first curve keeps its maximum distance and end values, and the other curves keep their
// points too.
void rSoundCurveXml::unload() {
    if (Curve* first = getCurve(0))
        first->mElements.clear();
}

// Only the fourth curve's flag (index 3) is looked at; enabling or disabling the first has no
// effect here.
const rSoundCurveXml::Curve* rSoundCurveXml::getEffectiveCurve() const {
    const Curve* fourth = getCurve(3);
    return fourth && fourth->mEnable ? fourth : getCurve(0);
}
