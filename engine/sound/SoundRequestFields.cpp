/*
 * Publishes an element's shared fields as named properties and collects the speaker sets that
 * elements refer to. The register functions append to the caller's list, each entry pairing a name
 * and a type tag with the address of this object's own member, so the entries refer to this one
 * instance. gatherSpeakerSet builds a list without duplicates, and findSpeakerSet turns an
 * element's reference into a position in that list.
 */
#include "SoundRequestFields.h"

#include "ZeProperty.h"
#include "rSoundSpeakerSetXml.h"

namespace {

// Entry i names mFreeArea[i], so the order here and the count of 8 have to follow that array.
constexpr const char* kFreeAreaNames[8] = {"mFreeArea00", "mFreeArea01", "mFreeArea02", "mFreeArea03",
                                           "mFreeArea04", "mFreeArea05", "mFreeArea06", "mFreeArea07"};

}  // namespace

void SoundRequestFields::registerIdentity(ZePropertyList& list, ZeObject* owner) {
    using P = ZeProperty;
    // The tag has to agree with the member's declared type, as TypeU8 does for the u8 mGlobal;
    // change both together.
    list.add(P("mGlobal", P::TypeU8, 0, owner, &mGlobal));
    list.add(P("mID_1", P::TypeS16, 0, owner, &mID_1));
    list.add(P("mID_2", P::TypeS16, 0, owner, &mID_2));
    list.add(P("mID_3", P::TypeS16, 0, owner, &mID_3));
    list.add(P("mPriority", P::TypeU8, 0, owner, &mPriority));
    list.add(P("mPrioMode", P::TypeU8, 0, owner, &mPrioMode));
    list.add(P("mLimit", P::TypeU32, 0, owner, &mLimit));
    list.add(P("mLink", P::TypeS16, 0, owner, &mLink));
}

void SoundRequestFields::registerMix(ZePropertyList& list, ZeObject* owner) {
    using P = ZeProperty;
    list.add(P("mPan", P::TypeS16, 0, owner, &mPan));
    list.add(P("mPitchShift", P::TypeS32, 0, owner, &mPitchShift));
    list.add(P("mReverbSend", P::TypeU32, 0, owner, &mReverbSend));
    list.add(P("mLFESend", P::TypeU32, 0, owner, &mLFESend));
    list.add(P("mRandomReqNo", P::TypeU32, 0, owner, &mRandomReqNo));
    list.add(P("mDelayTimer", P::TypeU32, 0, owner, &mDelayTimer));
    list.add(P("mBookingTimer", P::TypeU32, 0, owner, &mBookingTimer));
    list.add(P("mCenterVolume", P::TypeU32, 0, owner, &mCenterVolume));
    list.add(P("mVolumeCurveID", P::TypeS32, 0, owner, &mVolumeCurveID));
    list.add(P("mReverbCurveID", P::TypeS32, 0, owner, &mReverbCurveID));
    list.add(P("mLFECurveID", P::TypeS32, 0, owner, &mLFECurveID));
    list.add(P("mDirectionalCurveID", P::TypeS32, 0, owner, &mDirectionalCurveID));
    list.add(P("mEqNo", P::TypeS16, 0, owner, &mEqNo));
    list.add(P("mEqReverbNo", P::TypeS16, 0, owner, &mEqReverbNo));
    list.add(P("mInteriorDistance", P::TypeF32, 0, owner, &mInteriorDistance));
    list.add(P("mDopplerScaler", P::TypeF32, 0, owner, &mDopplerScaler));
}

void SoundRequestFields::registerFree(ZePropertyList& list, ZeObject* owner) {
    using P = ZeProperty;
    for (u32 i = 0; i < 8; ++i)
        list.add(P(kFreeAreaNames[i], P::TypeS32, 0, owner, &mFreeArea[i]));
    list.add(P("mRandomVolumeMax", P::TypeS16, 0, owner, &mRandomVolumeMax));
    list.add(P("mRandomVolumeMin", P::TypeS16, 0, owner, &mRandomVolumeMin));
    list.add(P("mRandomPitchMax", P::TypeS16, 0, owner, &mRandomPitchMax));
    list.add(P("mRandomPitchMin", P::TypeS16, 0, owner, &mRandomPitchMin));
}

void SoundRequestFields::registerTail(ZePropertyList& list, ZeObject* owner) {
    list.addResource(owner, "mpSpeakerSet", &mpSpeakerSet);
    list.add(ZeProperty("mComment", ZeProperty::TypeString, 0, owner, &mComment));
}

// setNum is both the count and the next free slot, so sets needs room for one more entry. When two
// elements share a set, the second call finds it already listed and changes nothing. The list
// holds plain pointers; no reference is counted here.
void SoundRequestFields::gatherSpeakerSet(const rSoundSpeakerSetXml** sets, u32& setNum) const {
    const auto* set = zeCast<rSoundSpeakerSetXml>(mpSpeakerSet);
    if (set && findSpeakerSet(sets, setNum) < 0)
        sets[setNum++] = set;
}

s32 SoundRequestFields::findSpeakerSet(const rSoundSpeakerSetXml* const* sets, u32 setNum) const {
    const auto* set = zeCast<rSoundSpeakerSetXml>(mpSpeakerSet);
    // Testing set in the loop condition lets an element without a speaker set fall through to -1.
    for (u32 k = 0; set && k < setNum; ++k) {
        if (sets[k] == set)
            return s32(k);
    }
    return -1;
}
