/*
 * Describes authored directional curves, values over an angle, to the property system that the
 * document helpers use for loading and saving. It also picks the one of the four curves that is in
 * effect.
 */
#include "rSoundDirectionalCurveXml.h"

#include "SoundFile.h"
#include "ZeProperty.h"

ZE_CLASS_DEFINE(rSoundDirectionalCurveXml, cResource, Resource)
ZE_CLASS_DEFINE(rSoundDirectionalCurveXml::Element, ZeObject, Resource)
ZE_CLASS_DEFINE(rSoundDirectionalCurveXml::Curve, ZeObject, Resource)

namespace {

constexpr const char* kDirectionalCurveDocument = "SoundDirectionalCurve";

}  // namespace

void rSoundDirectionalCurveXml::Element::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mAngle", P::TypeF32, 0, this, &mAngle));
    list.add(P("mValue", P::TypeF32, 0, this, &mValue));
}

void rSoundDirectionalCurveXml::Curve::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mEnable", P::TypeBool, 0, this, &mEnable));
    list.add(P("mZeroRadianValue", P::TypeF32, 0, this, &mZeroRadianValue));
    list.add(P("mPiRadianValue", P::TypeF32, 0, this, &mPiRadianValue));
    list.add(P("mElements", P::TypeClass, 0, this, &mElements));
}

// Curves are made up front and owned by the array, so each starts at 1 for both end values with no
// points, before a document is read.
rSoundDirectionalCurveXml::rSoundDirectionalCurveXml() {
    mAttr = kSoundAttrXml;
    mCurves.setAutoDelete(true);
    for (u32 i = 0; i < kCurveNum; ++i)
        mCurves.add(new Curve);
}

void rSoundDirectionalCurveXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mCurves", ZeProperty::TypeClass, 0, this, &mCurves));
}

bool rSoundDirectionalCurveXml::load(ZeStream& stream) {
    return soundLoadDocument(stream, kDirectionalCurveDocument, this);
}

bool rSoundDirectionalCurveXml::save(ZeStream& stream) {
    return soundSaveDocument(stream, kDirectionalCurveDocument, this);
}

// Clears points only: the first curve's end values and the other three curves stay, so an enabled
// fourth curve remains in effect.
void rSoundDirectionalCurveXml::unload() {
    if (Curve* first = getCurve(0))
        first->mElements.clear();
}

// The flag of the fourth curve alone decides; the first is returned whatever its own flag says.
const rSoundDirectionalCurveXml::Curve* rSoundDirectionalCurveXml::getEffectiveCurve() const {
    const Curve* fourth = getCurve(3);
    return fourth && fourth->mEnable ? fourth : getCurve(0);
}
