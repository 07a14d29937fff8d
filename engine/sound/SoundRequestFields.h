#pragma once
// The fields that sound request and stream request elements share, with their defaults, their published
// entries and their copy into a native record.
#include "ZeText.h"

#include <cstring>

class ZeObject;
class ZePropertyList;
class cResource;
class rSoundSpeakerSetXml;

struct SoundRequestFields {
    /// Publishes "mGlobal" to "mLimit" and "mLink" for `owner`.
    void registerIdentity(ZePropertyList& list, ZeObject* owner);
    /// Publishes "mPan" to "mDopplerScaler".
    void registerMix(ZePropertyList& list, ZeObject* owner);
    /// Publishes "mFreeArea00" to "mFreeArea07" and the four random spreads.
    void registerFree(ZePropertyList& list, ZeObject* owner);
    /// Publishes "mpSpeakerSet" and "mComment".
    void registerTail(ZePropertyList& list, ZeObject* owner);

    /// Adds the element's speaker set to the first `setNum` of `sets` unless it is there already or the
    /// element holds none.
    void gatherSpeakerSet(const rSoundSpeakerSetXml** sets, u32& setNum) const;
    /// The position of the element's speaker set in the first `setNum` of `sets`, or -1.
    s32 findSpeakerSet(const rSoundSpeakerSetXml* const* sets, u32 setNum) const;

    /// Copies the shared fields into a native record of either table.
    template <class Record>
    void copyTo(Record& record) const;

    u8 mGlobal = 0;
    s16 mID_1 = 0;
    s16 mID_2 = 0;
    s16 mID_3 = 0;
    u8 mPriority = 0;
    u8 mPrioMode = 1;
    u32 mLimit = 0;
    s16 mLink = -1;
    s16 mPan = -1;
    s32 mPitchShift = 0;  // cents
    u32 mReverbSend = 0;
    u32 mLFESend = 0;
    u32 mRandomReqNo = 0;
    u32 mDelayTimer = 0;    // milliseconds
    u32 mBookingTimer = 0;  // milliseconds
    u32 mCenterVolume = 127;
    s32 mVolumeCurveID = -1;
    s32 mReverbCurveID = -1;
    s32 mLFECurveID = -1;
    s32 mDirectionalCurveID = -1;
    s16 mEqNo = -1;
    s16 mEqReverbNo = -1;
    f32 mInteriorDistance = 0.0f;
    f32 mDopplerScaler = 0.0f;
    s32 mFreeArea[8] = {};
    s16 mRandomVolumeMax = 0;
    s16 mRandomVolumeMin = 0;
    s16 mRandomPitchMax = 0;
    s16 mRandomPitchMin = 0;
    cResource* mpSpeakerSet = nullptr;  // counted reference to an rSoundSpeakerSetXml
    ZeText mNote;
    ZeText mComment;
};

template <class Record>
void SoundRequestFields::copyTo(Record& record) const {
    record.mGlobal = mGlobal;
    record.mID[0] = mID_1;
    record.mID[1] = mID_2;
    record.mID[2] = mID_3;
    record.mPriority = mPriority;
    record.mPrioMode = mPrioMode;
    record.mLimit = mLimit;
    record.mLink = mLink;
    record.mPan = mPan;
    record.mPitchShift = mPitchShift;
    record.mReverbSend = mReverbSend;
    record.mLFESend = mLFESend;
    record.mRandomReqNo = mRandomReqNo;
    record.mDelayTimer = mDelayTimer;
    record.mBookingTimer = mBookingTimer;
    record.mCenterVolume = mCenterVolume;
    record.mVolumeCurveID = mVolumeCurveID;
    record.mReverbCurveID = mReverbCurveID;
    record.mLFECurveID = mLFECurveID;
    record.mDirectionalCurveID = mDirectionalCurveID;
    record.mEqNo = mEqNo;
    record.mEqReverbNo = mEqReverbNo;
    record.mInteriorDistance = mInteriorDistance;
    record.mDopplerScaler = mDopplerScaler;
    std::memcpy(record.mFreeArea, mFreeArea, sizeof(mFreeArea));
    record.mRandomVolumeMax = mRandomVolumeMax;
    record.mRandomVolumeMin = mRandomVolumeMin;
    record.mRandomPitchMax = mRandomPitchMax;
    record.mRandomPitchMin = mRandomPitchMin;
}
