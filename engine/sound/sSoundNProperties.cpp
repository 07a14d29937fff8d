/*
 * Publishes the sound system's settings as named properties, and holds the small accessors that
 * link them to the system. Plain values are bound to their fields, while settings with side
 * effects go through a getter and a setter. Where the underlying function takes a whole group of
 * values, the setter fills in the current ones and changes just its own, so one edit leaves the
 * rest of the group alone. The speaker angles, the voice and quality setup and the reverb record
 * all work this way.
 */
#include "ZeProperty.h"
#include "rSoundCurveSet.h"
#include "rSoundDirectionalSet.h"
#include "sSoundN.h"
#include "sSoundNEqualizer.h"
#include "sSoundNReverb.h"

namespace {

// For entries bound straight to a field; the next constant is for entries that go through a getter
// and setter.
constexpr u16 kReadOnly = 0x03;
constexpr u16 kReadOnlyAccessor = 0x83;

}  // namespace

// `Index` follows the argument order of `setSpeakerAngles`: left front, right front, left rear,
// right rear. Starting from the stored angles rather than the azimuths means the other three come
// out unchanged, as they are already clamped. A left front of 0.7 is stored as 0.5.
template <u32 Index>
void sSoundN::setSpeakerAngleOf(f32 angle) {
    f32 angles[4] = {mSpeakerAngle[0], mSpeakerAngle[1], mSpeakerAngle[2], mSpeakerAngle[3]};
    angles[Index] = angle;
    setSpeakerAngles(angles[0], angles[1], angles[2], angles[3]);
}

// In half turns, 0.25 is 45 degrees and 0.75 is 135 degrees from straight ahead, a square layout.
// The cast is not checked at run time, so the owner must be an sSoundN; registration passes
// `this`.
void sSoundN::onDefaultAngles(ZeObject* owner, u32) {
    static_cast<sSoundN*>(owner)->setSpeakerAngles(0.25f, 0.25f, 0.75f, 0.75f);
}

// The fronts stand at 30 degrees (0.1666667 * 180) and the rears at 110 degrees (0.611111 * 180).
// The azimuths become 682 and 1365 in front, 3868 and 2275 at the rear.
void sSoundN::onItuAngles(ZeObject* owner, u32) {
    static_cast<sSoundN*>(owner)->setSpeakerAngles(0.1666667f, 0.1666667f, 0.611111f, 0.611111f);
}

cResource* sSoundN::getCurveSetResource() const { return mpCurveSet; }

cResource* sSoundN::getDirectionalSetResource() const { return mpDirectionalSet; }

// The property list deals in plain cResource pointers, so the set is cast to its own type before
// it is passed on.
void sSoundN::setCurveSetProperty(cResource* set) { setCurveSet(zeCast<rSoundCurveSet>(set)); }

void sSoundN::setDirectionalSetProperty(cResource* set) {
    setDirectionalSet(zeCast<rSoundDirectionalSet>(set));
}

// The five setters from here on share one pattern: all six settings go to `reconfigure`, five of
// them as they stand. The last three arguments are all bools, so swapping two of them would still
// compile; keep the order category EQ, master EQ, voice low-pass.
void sSoundN::setSeVoiceNumProperty(u32 count) {
    reconfigure(count, mStreamVoiceNum, mReverbQuality, mIsCategoryEq, mIsMasterEq, mIsVoiceLowPass);
}

void sSoundN::setStreamVoiceNumProperty(u32 count) {
    reconfigure(mSeVoiceNum, count, mReverbQuality, mIsCategoryEq, mIsMasterEq, mIsVoiceLowPass);
}

void sSoundN::setVoiceLowPassProperty(bool on) {
    reconfigure(mSeVoiceNum, mStreamVoiceNum, mReverbQuality, mIsCategoryEq, mIsMasterEq, on);
}

void sSoundN::setReverbQualityProperty(u32 quality) {
    reconfigure(mSeVoiceNum, mStreamVoiceNum, quality, mIsCategoryEq, mIsMasterEq, mIsVoiceLowPass);
}

void sSoundN::setCategoryEqProperty(bool on) {
    reconfigure(mSeVoiceNum, mStreamVoiceNum, mReverbQuality, on, mIsMasterEq, mIsVoiceLowPass);
}

// The reverb fields read unit 0's working values and write the record, which is then applied.

f32 sSoundN::getReverbInitialDelayTime() const { return mpReverb[0]->getPreDelay() * 0.001f; }
// The three times are scaled by 0.001 on reading, so a working value of 1500 shows as 1.5. The
// setters store the given number in the record without scaling.
f32 sSoundN::getReverbReverbDelayTime() const { return mpReverb[0]->getReverbDelay() * 0.001f; }
f32 sSoundN::getReverbTime() const { return mpReverb[0]->getReverbTime() * 0.001f; }
// Cuts off the fraction: a working size of 12.7 reads as 12, and writing that back stores 12.0.
u32 sSoundN::getReverbRoomSize() const { return u32(mpReverb[0]->getRoomSize()); }
f32 sSoundN::getReverbDensity() const { return mpReverb[0]->getDensity(); }
f32 sSoundN::getReverbERFRBalance() const { return mpReverb[0]->getERFRBalance(); }
f32 sSoundN::getReverbHighDamp() const { return mpReverb[0]->getHighDamp(); }
// Unlike its neighbours this reads the record, not unit 0, so it shows the number last stored
// there.
u32 sSoundN::getReverbDiffusion() const { return mpReverbParam->mDiffusion; }
f32 sSoundN::getReverbOutputLevel() const { return mpReverb[0]->getLevel(); }

// The member pointer is a template argument, so each float field gets its own setter of the plain
// one-value form that a property needs. The change is made on a copy, and `applyReverbParam`
// receives the complete record with the other fields as they were.
template <f32 sSoundN::ReverbParam::*Field>
void sSoundN::setReverbField(f32 value) {
    ReverbParam param = *mpReverbParam;
    param.*Field = value;
    applyReverbParam(param);
}

// Has its own setter because the property is a whole number while the record holds a float.
void sSoundN::setReverbRoomSize(u32 size) {
    ReverbParam param = *mpReverbParam;
    param.mRoomSize = f32(size);
    applyReverbParam(param);
}

// The field is not a float, so `setReverbField` cannot take it.
void sSoundN::setReverbDiffusion(u32 milliseconds) {
    ReverbParam param = *mpReverbParam;
    param.mDiffusion = milliseconds;
    applyReverbParam(param);
}

void sSoundN::registerProperties(ZePropertyList& list) {
    // The base class registers first, so its entries come before the ones below.
    cSystem::registerProperties(list);
    using P = ZeProperty;
    using S = sSoundN;
    list.addResource(this, "mpSoundCurveSet", zePropertyGetter<&S::getCurveSetResource>,
                     zePropertySetter<&S::setCurveSetProperty>);
    list.addResource(this, "mpSoundDirectionalSet", zePropertyGetter<&S::getDirectionalSetResource>,
                     zePropertySetter<&S::setDirectionalSetProperty>);
    // Bound to the field itself, so an edit runs no code here. Voices whose own listener index is
    // out of range use the new value at their next update.
    list.add(P("mActiveListeningIndex", P::TypeU32, 0, this, &mActiveListener));
    list.add(P("ListeningPosition", P::TypeMatrix44, 0, this, zePropertyGetter<&S::getListeningPosition>,
               zePropertySetter<&S::setListeningPosition>));
    // Read directly by the Doppler step, so an edit takes effect at a voice's next distance
    // update.
    list.add(P("mSonicSpeed", P::TypeF32, 0, this, &mSonicSpeed));

    // A getter has no argument for an index, so the index is fixed as a template argument and each
    // volume gets its own pair. Entries added before the matching `addGroupEnd` belong to the
    // group; keep the two calls paired.
    list.addGroup(this, "Volume");
    list.add(P("SeMasterVol", P::TypeU32, 0, this, zePropertyGetter<&S::getMasterVolumeOf<0>>,
               zePropertySetter<&S::setMasterVolumeOf<0>>));
    list.add(P("BgmMasterVol", P::TypeU32, 0, this, zePropertyGetter<&S::getMasterVolumeOf<1>>,
               zePropertySetter<&S::setMasterVolumeOf<1>>));
    list.add(P("EnvMasterVol", P::TypeU32, 0, this, zePropertyGetter<&S::getMasterVolumeOf<2>>,
               zePropertySetter<&S::setMasterVolumeOf<2>>));
    list.add(P("VoiceMasterVol", P::TypeU32, 0, this, zePropertyGetter<&S::getMasterVolumeOf<3>>,
               zePropertySetter<&S::setMasterVolumeOf<3>>));
    list.addGroupEnd(this);
    // Turns the loudness tables on or off for the final gains; it stands outside the Volume group.
    list.add(P("CorrectVolume", P::TypeBool, 0, this, zePropertyGetter<&S::isCorrectVolume>,
               zePropertySetter<&S::setCorrectVolume>));

    list.addGroup(this, "Doppler");
    list.add(P("DopplerMasterScaler", P::TypeF32, 0, this, zePropertyGetter<&S::getDopplerMasterScaler>,
               zePropertySetter<&S::setDopplerMasterScaler>));
    list.addGroupEnd(this);

    // Editing one angle recomputes all four azimuths and directions. The template numbers must
    // follow the order of `mSpeakerAngle`, left before right and front before rear.
    list.addGroup(this, "SpeakerAngle");
    list.add(P("LeftFront", P::TypeF32, 0, this, zePropertyGetter<&S::getSpeakerAngleOf<0>>,
               zePropertySetter<&S::setSpeakerAngleOf<0>>));
    list.add(P("RightFront", P::TypeF32, 0, this, zePropertyGetter<&S::getSpeakerAngleOf<1>>,
               zePropertySetter<&S::setSpeakerAngleOf<1>>));
    list.add(P("LeftRear", P::TypeF32, 0, this, zePropertyGetter<&S::getSpeakerAngleOf<2>>,
               zePropertySetter<&S::setSpeakerAngleOf<2>>));
    list.add(P("RightRear", P::TypeF32, 0, this, zePropertyGetter<&S::getSpeakerAngleOf<3>>,
               zePropertySetter<&S::setSpeakerAngleOf<3>>));
    // Events carry a handler in place of a value; these two overwrite all four angles at once.
    list.add(P("Default", P::TypeEvent, 10, this, &S::onDefaultAngles));
    list.add(P("ITU-R", P::TypeEvent, 10, this, &S::onItuAngles));
    list.addGroupEnd(this);

    list.addGroup(this, "Device");
    // Marked read-only although a setter is supplied.
    list.add(P("DeviceEnable", P::TypeBool, kReadOnlyAccessor, this, zePropertyGetter<&S::isDeviceEnable>,
               zePropertySetter<&S::setDeviceEnable>));
    list.addGroupEnd(this);

    list.addGroup(this, "Caps");
    // Each row pairs a DirectSound capability name with its bit, so name and mask must be changed
    // together. The rows are in order of name, not of bit. The mask is a template argument, which
    // makes every flag a separate getter and setter.
    const struct {
        const char* mpName;
        P::Getter mpGetter;
        P::Setter mpSetter;
    } bits[] = {
        {"DSCAPS_CERTIFIED", zePropertyGetter<&S::getCapsBit<0x40>>, zePropertySetter<&S::setCapsBit<0x40>>},
        {"DSCAPS_CONTINUOUSRATE", zePropertyGetter<&S::getCapsBit<0x10>>,
         zePropertySetter<&S::setCapsBit<0x10>>},
        {"DSCAPS_EMULDRIVER", zePropertyGetter<&S::getCapsBit<0x20>>, zePropertySetter<&S::setCapsBit<0x20>>},
        {"DSCAPS_PRIMARY16BIT", zePropertyGetter<&S::getCapsBit<0x8>>, zePropertySetter<&S::setCapsBit<0x8>>},
        {"DSCAPS_PRIMARY8BIT", zePropertyGetter<&S::getCapsBit<0x4>>, zePropertySetter<&S::setCapsBit<0x4>>},
        {"DSCAPS_PRIMARYMONO", zePropertyGetter<&S::getCapsBit<0x1>>, zePropertySetter<&S::setCapsBit<0x1>>},
        {"DSCAPS_PRIMARYSTEREO", zePropertyGetter<&S::getCapsBit<0x2>>,
         zePropertySetter<&S::setCapsBit<0x2>>},
        {"DSCAPS_SECONDARY16BIT", zePropertyGetter<&S::getCapsBit<0x800>>,
         zePropertySetter<&S::setCapsBit<0x800>>},
        {"DSCAPS_SECONDARY8BIT", zePropertyGetter<&S::getCapsBit<0x400>>,
         zePropertySetter<&S::setCapsBit<0x400>>},
        {"DSCAPS_SECONDARYMONO", zePropertyGetter<&S::getCapsBit<0x100>>,
         zePropertySetter<&S::setCapsBit<0x100>>},
        {"DSCAPS_SECONDARYSTEREO", zePropertyGetter<&S::getCapsBit<0x200>>,
         zePropertySetter<&S::setCapsBit<0x200>>},
    };
    for (const auto& bit : bits)
        list.add(P(bit.mpName, P::TypeBool, kReadOnlyAccessor, this, bit.mpGetter, bit.mpSetter));
    // Pairs each name with the address of a field in `mCaps`. The array is gone when this method
    // returns, but the field addresses stay valid as long as the object lives, and the names are
    // string literals.
    const struct {
        const char* mpName;
        u32* mpField;
    } numbers[] = {
        {"MinSecondarySampleRate", &mCaps.mMinSecondarySampleRate},
        {"MaxSecondarySampleRate", &mCaps.mMaxSecondarySampleRate},
        {"PrimaryBuffers", &mCaps.mPrimaryBuffers},
        {"MaxHwMixingAllBuffers", &mCaps.mMaxHwMixingAllBuffers},
        {"MaxHwMixingStaticBuffers", &mCaps.mMaxHwMixingStaticBuffers},
        {"MaxHwMixingStreamingBuffers", &mCaps.mMaxHwMixingStreamingBuffers},
        {"FreeHwMixingAllBuffers", &mCaps.mFreeHwMixingAllBuffers},
        {"FreeHwMixingStaticBuffers", &mCaps.mFreeHwMixingStaticBuffers},
        {"FreeHwMixingStreamingBuffers", &mCaps.mFreeHwMixingStreamingBuffers},
        {"MaxHw3DAllBuffers", &mCaps.mMaxHw3DAllBuffers},
        {"MaxHw3DStaticBuffers", &mCaps.mMaxHw3DStaticBuffers},
        {"MaxHw3DStreamingBuffers", &mCaps.mMaxHw3DStreamingBuffers},
        {"FreeHw3DAllBuffers", &mCaps.mFreeHw3DAllBuffers},
        {"FreeHw3DStaticBuffers", &mCaps.mFreeHw3DStaticBuffers},
        {"FreeHw3DStreamingBuffers", &mCaps.mFreeHw3DStreamingBuffers},
        {"TotalHwMemBytes", &mCaps.mTotalHwMemBytes},
        {"FreeHwMemBytes", &mCaps.mFreeHwMemBytes},
        {"MaxContigFreeHwMemBytes", &mCaps.mMaxContigFreeHwMemBytes},
        {"UnlockTransferRateHwBuffers", &mCaps.mUnlockTransferRateHwBuffers},
        {"PlayCpuOverheadSwBuffers", &mCaps.mPlayCpuOverheadSwBuffers},
    };
    // Bound straight to fields, hence the read-only flag for entries without accessors.
    for (const auto& number : numbers)
        list.add(P(number.mpName, P::TypeU32, kReadOnly, this, number.mpField));
    list.addGroupEnd(this);

    list.addGroup(this, "Limitter");
    list.add(P("mLimitterThreshold", P::TypeF32, 0, this, &mLimitterThreshold));
    list.add(P("mLimitterResponseRate", P::TypeF32, 0, this, &mLimitterResponseRate));
    // Shown for watching only, while the threshold and response rate above can be edited.
    list.add(P("mCurrentLimitterScale", P::TypeF32, kReadOnly, this, &mCurrentLimitterScale));
    list.addGroupEnd(this);

    // Every setter in this group ends in `reconfigure`, so changing several entries runs it once
    // for each. Master EQ has no entry here; its current setting is passed along.
    list.addGroup(this, "Quality");
    list.add(P("SeVoiceNum", P::TypeU32, 0, this, zePropertyGetter<&S::getSeVoiceNum>,
               zePropertySetter<&S::setSeVoiceNumProperty>));
    list.add(P("StreamVoiceNum", P::TypeU32, 0, this, zePropertyGetter<&S::getStreamVoiceNum>,
               zePropertySetter<&S::setStreamVoiceNumProperty>));
    list.add(P("VoiceLPF", P::TypeBool, 0, this, zePropertyGetter<&S::isVoiceLowPass>,
               zePropertySetter<&S::setVoiceLowPassProperty>));
    list.add(P("ReverbQuality", P::TypeU32, 0, this, zePropertyGetter<&S::getReverbQuality>,
               zePropertySetter<&S::setReverbQualityProperty>));
    list.add(P("CategoryEQ", P::TypeBool, 0, this, zePropertyGetter<&S::isCategoryEq>,
               zePropertySetter<&S::setCategoryEqProperty>));
    list.addGroupEnd(this);

    // Apart from diffusion, each entry reads from unit 0 and writes through the record, so after
    // an edit it shows what the unit holds, not simply the number typed in.
    list.addGroup(this, "Reverb");
    list.add(P("ReverbInitialDelayTime", P::TypeF32, 0, this, zePropertyGetter<&S::getReverbInitialDelayTime>,
               zePropertySetter<&S::setReverbField<&ReverbParam::mInitialDelayTime>>));
    list.add(P("ReverbReverbDelayTime", P::TypeF32, 0, this, zePropertyGetter<&S::getReverbReverbDelayTime>,
               zePropertySetter<&S::setReverbField<&ReverbParam::mReverbDelayTime>>));
    list.add(P("ReverbTime", P::TypeF32, 0, this, zePropertyGetter<&S::getReverbTime>,
               zePropertySetter<&S::setReverbField<&ReverbParam::mReverbTime>>));
    list.add(P("ReverbRoomSize", P::TypeU32, 0, this, zePropertyGetter<&S::getReverbRoomSize>,
               zePropertySetter<&S::setReverbRoomSize>));
    list.add(P("ReverbDensity", P::TypeF32, 0, this, zePropertyGetter<&S::getReverbDensity>,
               zePropertySetter<&S::setReverbField<&ReverbParam::mDensity>>));
    list.add(P("ReverbERFRBalance", P::TypeF32, 0, this, zePropertyGetter<&S::getReverbERFRBalance>,
               zePropertySetter<&S::setReverbField<&ReverbParam::mERFRBalance>>));
    list.add(P("ReverbHighDamp", P::TypeF32, 0, this, zePropertyGetter<&S::getReverbHighDamp>,
               zePropertySetter<&S::setReverbField<&ReverbParam::mHighDamp>>));
    list.add(P("ReverbDiffusion", P::TypeU32, 0, this, zePropertyGetter<&S::getReverbDiffusion>,
               zePropertySetter<&S::setReverbDiffusion>));
    list.add(P("ReverbOutputLevel", P::TypeF32, 0, this, zePropertyGetter<&S::getReverbOutputLevel>,
               zePropertySetter<&S::setReverbField<&ReverbParam::mOutputLevel>>));
    list.addGroupEnd(this);

    // The equalizer pointers are read when this method runs, so the units should be in place
    // before registration.
    list.add(P("mMasterEQ", P::TypeClass, 0, this, mpMasterEq));
    // Array entries need their length: one unit per category, and a second set for the reverb
    // sends.
    list.add(P("mCategoryEQUnit", P::TypeClass, P::FlagArray, this, mpCategoryEq, kCategoryNum));
    list.add(P("mCategoryEQReverbUnit", P::TypeClass, P::FlagArray, this, mpCategorySendEq, kCategoryNum));
}
