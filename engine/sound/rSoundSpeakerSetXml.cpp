/*
 * Loads and saves a speaker set as an XML document and manages its directional curves.
 * registerProperties binds names to the members, and load and save pass the object itself to the
 * document helpers. The curve slots are counted references: setCurve swaps one, and the destructor
 * empties them through it.
 */
#include "rSoundSpeakerSetXml.h"

#include "SoundFile.h"
#include "ZeProperty.h"
#include "rSoundDirectionalCurveXml.h"

ZE_CLASS_DEFINE(rSoundSpeakerSetXml, cResource, Resource)

rSoundSpeakerSetXml::rSoundSpeakerSetXml() { mAttr = kSoundAttrXml; }

rSoundSpeakerSetXml::~rSoundSpeakerSetXml() {
    // All six slots are emptied whatever mSpeakerSetting says, since a slot beyond the speakers in
    // use can still hold a reference.
    for (u32 i = 0; i < kSpeakerMax; ++i)
        setCurve(i, nullptr);
}

void rSoundSpeakerSetXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mCoordinate", P::TypeU32, 0, this, &mCoordinate));
    list.add(P("mSpeakerSetting", P::TypeU32, 0, this, &mSpeakerSetting));
    list.add(P("mSpeakerPosition", P::TypeVector3, P::FlagArray, this, &mSpeakerPosition[0], kSpeakerMax));
    list.add(
        P("mSpeakerOrientation", P::TypeVector3, P::FlagArray, this, &mSpeakerOrientation[0], kSpeakerMax));
    list.addResource(this, "mpDirectionalCurve", &mpDirectionalCurve[0], P::FlagArray, kSpeakerMax);
}

bool rSoundSpeakerSetXml::load(ZeStream& stream) { return soundLoadDocument(stream, nullptr, this); }

bool rSoundSpeakerSetXml::save(ZeStream& stream) {
    return soundSaveDocument(stream, "SoundSpeakerSet", this);
}

// Setting 1 is one speaker, 2 two and 3 six; any other setting has none.
u32 rSoundSpeakerSetXml::getSpeakerNum() const {
    switch (mSpeakerSetting) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 6;
    default:
        return 0;
    }
}

rSoundDirectionalCurveXml* rSoundSpeakerSetXml::getCurve(u32 speaker) const {
    // The slots are typed as plain cResource, so the kind is checked on the way out. An index of 6
    // or more gives null without touching the array.
    return speaker < kSpeakerMax ? zeCast<rSoundDirectionalCurveXml>(mpDirectionalCurve[speaker]) : nullptr;
}

// A speaker of 6 or more is ignored, and then no reference to the curve is taken.
void rSoundSpeakerSetXml::setCurve(u32 speaker, rSoundDirectionalCurveXml* curve) {
    if (speaker < kSpeakerMax)
        soundHold(mpDirectionalCurve[speaker], curve);
}
