/*
 * Loads the game's sound resources and plays, stops, counts and pauses sound effects through the
 * sSoundN engine it owns. Play calls adjust the request number and volume for the local player's
 * character, then pass the engine a callback that can refresh a voice while it sounds. move() runs
 * the frame: listeners, water state and volume levels come first, then the generator, sequence
 * players and channels, and the engine's own step last. The system bank table is static data, so
 * its resource words must be cleared when this object goes away.
 */
#include "sVelderSound.h"

#include "cCharacterState.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "rReverb.h"
#include "rSoundCurveSet.h"
#include "rSoundDirectionalSet.h"
#include "rSoundRequest.h"
#include "rSoundSeg.h"
#include "rSoundSeq.h"
#include "rSoundStreamRequest.h"
#include "rSoundWed.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sResource.h"
#include "sSeGenerator.h"
#include "sSoundN.h"
#include "sVelderMain.h"
#include "uCamera.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(sVelderSound, cSystem, System)

sVelderSound* sVelderSound::spInstance = nullptr;
// Held apart from the bank table: loadSystem01 fills it and releaseSystem01 drops it.
rSoundRequest* sVelderSound::spSystem01 = nullptr;

namespace {

// The two status bits are tested in sVelderMain's mStatusFlag, the two config bits in
// sInfoManager's mConfigChange.
constexpr u32 kStatusMusicOff = 0x80000;
constexpr u32 kStatusSeOff = 0x100000;
constexpr u32 kConfigMusic = 0x80;
constexpr u32 kConfigSe = 0x100;
constexpr u32 kSystemSequenceStop = sVelderMain::SystemPauseScreen;
constexpr u32 kFlagPlainSound = 0x20000;
constexpr u8 kGroupCreature = 3;
constexpr u8 kLocalControl = 1;
constexpr u32 kStageAllSe = 0x151;
constexpr f32 kCreatureScale = 0.8f;
constexpr f32 kDryEmitterScale = 0.2f;
constexpr f32 kWetEmitterScale = 0.05f;
constexpr u32 kSoundPathSize = 256;

// Loops over this table stop at the BankEnd row, so that row must stay last. The last field starts
// at 0 and receives the loaded resource as an integer.
sVelderSound::Bank sBankTable[] = {
    {sVelderSound::BankSe, "SYSTEM\\SYSTEM_00\\SYSTEM_00", 0},
    {sVelderSound::BankSystem01, "SYSTEM\\SYSTEM_01\\SYSTEM_01", 0},
    {sVelderSound::BankSe, "HM_COMMON\\HM_COMMON_00\\HM_COMMON_00", 0},
    {sVelderSound::BankSe, "RG_COMMON\\RG_COMMON", 0},
    {sVelderSound::BankSe, "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00", 0},
    {sVelderSound::BankSe, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 0},
    {sVelderSound::BankReverb, "REVS_0000", 0},
    {sVelderSound::BankCurveSet, "VRL_000100", 0},
    {sVelderSound::BankCurveSet, "VRL_001100", 0},
    {sVelderSound::BankCurveSet, "VRL_008400", 0},
    {sVelderSound::BankCurveSet, "VRL_840000", 0},
    {sVelderSound::BankCurveSet, "VRL_840100", 0},
    {sVelderSound::BankCurveSet, "VRL_841100", 0},
    {sVelderSound::BankCurveSet, "VRL_848400", 0},
    {sVelderSound::BankCurveSet, "VRL_000000", 0},
    {sVelderSound::BankDirectionalSet, "DIRECT_CURV_SET", 0},
    {sVelderSound::BankEnd, "", 0},
};

/// Words up to 255 are shared-table indices of rows not loaded yet.
constexpr uintptr_t kIndexMax = 255;

// A word of 7 is an index and yields null; only a word above 255 is cast to a pointer. Releasing a
// row without this test would dereference an index.
cResource* bankResource(const sVelderSound::Bank& row) {
    return row.mResource > kIndexMax ? reinterpret_cast<cResource*>(row.mResource) : nullptr;
}

// Returns the unit's character only when it has the given group, is under local control and lacks
// the plain-sound flag; otherwise null. Both the number marking and the creature volume rule
// depend on it.
const cCharacterState* localSoundCharacter(const ZeObject* unit, u8 group) {
    const cCharacterState* character = cCharacterState::of(unit);
    if (!character || character->mGroup != group || character->mControlStatus != kLocalControl ||
        (character->mUCharFlag0 & kFlagPlainSound))
        return nullptr;
    return character;
}

// Passed to the engine by plays that give no position, where playSeAt and playSeJoint pass
// updateVoicePosition.
void noEnd(uintptr_t) {}

}  // namespace

// Usable before create() too, because the flag block is skipped while the pointer is null. The 16
// flag bytes go to 1, not 0, unlike the other fields.
void sVelderSound::SeHandle::reset() {
    if (mpFlag)
        std::memset(mpFlag, 1, 16);
    mIsActive = 0;
    mVolume = 0;
    mSemitones = 0;
    mCents = 0;
    mMask = 0;
    mPrevMask = 0;
}

// The allocation comes before reset() so that the new flag bytes get their starting value of 1.
// The old pointer is overwritten, so an existing block must go through destroy() first.
void sVelderSound::SeHandle::create() {
    constexpr u32 kResourceHeap = 0;
    mpFlag = static_cast<u8*>(sVelderMain::heapAlloc(kResourceHeap, 16, 64));
    reset();
}

// reset() writes to the flag block and so has to run before the free. Nulling the pointer
// afterwards lets a later reset() skip it.
void sVelderSound::SeHandle::destroy() {
    constexpr u32 kResourceHeap = 0;
    reset();
    sVelderMain::heapFree(kResourceHeap, mpFlag);
    mpFlag = nullptr;
}

// The engine must exist before reset(), which sets its active listener and limiter.
sVelderSound::sVelderSound() {
    mIsMultiThread = 1;
    spInstance = this;
    mpSoundN = new sSoundN(false);
    mpGenerator = new sSeGenerator;
    reset();
}

// Players, music and bank resources are let go while the engine still exists; the engine itself is
// deleted last.
sVelderSound::~sVelderSound() {
    for (u32 i = 0; i < kPlayerNum; ++i)
        stopSequencePlayer(i);
    releaseAllBgm();
    releaseSystem01();
    for (Bank* row = getBankTable(); row->mKind != BankEnd; ++row) {
        if (cResource* resource = bankResource(*row))
            resource->release();
        // The table outlives this object, so a word left here would be a stale pointer for the
        // next instance.
        row->mResource = 0;
    }
    cResource::replaceRef(mpReverb);
    // The generator stops its voices while the engine's sound system still runs.
    delete mpGenerator;
    mpGenerator = nullptr;
    delete mpSoundN;
    mpSoundN = nullptr;
    // The test keeps this destructor from clearing the pointer if another instance has since set
    // it.
    if (spInstance == this)
        spInstance = nullptr;
}

// Every channel, listener offset, curve and sequence player back to its start; the bank rows forget their
// resources.
void sVelderSound::reset() {
    mChannelIndex = 0;
    for (Channel& channel : mChannel)
        channel = Channel();
    mPauseSwitch = 0;
    mListenerOffset[0] = 0.0f;
    mListenerOffset[1] = 100.0f;
    mListenerOffset[2] = 200.0f;
    mListenerOffset[3] = -150.0f;
    if (mpSoundN) {
        mpSoundN->setActiveListener(0);
        mpSoundN->setLimitter(0.9f, 1.0f);
    }
    mRestorePreset = 0;
    mSavedPreset = 0;
    for (u32 i = 0; i < 3; ++i) {
        mCurveId[i] = 0;
        mPrevCurveId[i] = 0;
    }
    mpCurveLookup = nullptr;
    mIsListenerUnderWater = 0;
    mIsUnderWaterLatched = 0;
    mClaimCount = 0;
    for (SequencePlayer& player : mPlayer)
        player = SequencePlayer();
    // Words are zeroed without a release, so references to loaded banks have to be given up before
    // this runs, as the destructor does.
    for (Bank* row = getBankTable(); row->mKind != BankEnd; ++row)
        row->mResource = 0;
}

// Sequence players are stopped before the engine they play through is cleaned up.
void sVelderSound::cleanup() {
    stopAllSequencePlayers();
    if (mpSoundN)
        mpSoundN->cleanup();
}

void sVelderSound::move() {
    if (mpSoundN) {
        mpSoundN->setSpeakerAngles(0.166667f, 0.166667f, 0.611111f, 0.611111f);
        mpSoundN->setActiveListener(0);
        mpSoundN->setLimitter(0.9f, 1.0f);
    }
    // Listeners are placed before the generator and the engine step, so both run with this frame's
    // camera.
    updateListeners();
    stepUnderWater();
    updateLevels();
    if (mpGenerator)
        mpGenerator->move();
    const sVelderMain* main = sVelderMain::getInstance();
    // Sequences hold their place while the pause-screen bit is set or pauseAll() has set
    // mPauseSwitch. Channels and the engine still step.
    if (!(main && (main->mSystemFlag & kSystemSequenceStop)) && mPauseSwitch == 0)
        stepSequencePlayers();
    updateChannels();
    if (mpSoundN)
        mpSoundN->move();
}

sVelderSound::Bank* sVelderSound::getBankTable() { return sBankTable; }

// Builds "prefix\name" in a 256-byte buffer, so a longer path is cut to 255 characters. On failure
// the out pointer is set to null and the result is false. On success the caller has a reference to
// release.
bool sVelderSound::load(const ZeClassInfo* record, const char* prefix, const char* name, cResource** out) {
    char path[kSoundPathSize];
    std::snprintf(path, sizeof(path), "%s\\%s", prefix, name);
    // The load runs outside the lock, which covers just the pointer store below.
    cResource* resource = velderLoadOptional(record, path, sResource::RequestLoad);
    {
        cSystemLock guard(*this);
        *out = resource;
    }
    return resource != nullptr;
}

bool sVelderSound::loadSe(const char* name, rSoundRequest** out) { return loadAs("SoundN\\se", name, out); }

bool sVelderSound::loadWed(const char* name, cResource** out) {
    return load(&rSoundWed::sClassRecord, "SoundN\\rave", name, out);
}

bool sVelderSound::loadRrd(const char* name, cResource** out) {
    return load(&rSoundRrd::sClassRecord, "SoundN\\rave", name, out);
}

bool sVelderSound::loadSeq(const char* name, rSoundSeq** out) { return loadAs("SoundN\\seq", name, out); }

bool sVelderSound::loadSeg(const char* name, cResource** out) {
    return load(&rSoundSeg::sClassRecord, "tool\\SoundN\\seg", name, out);
}

bool sVelderSound::loadBgm(const char* name, rSoundStreamRequest** out) {
    return loadAs("SoundN\\BGM", name, out);
}

bool sVelderSound::loadCurveSet(const char* name, rSoundCurveSet** out) {
    const bool found = loadAs("SoundN\\CDP", name, out);
    // A failed load leaves the engine's current curve set in place.
    if (found && mpSoundN)
        mpSoundN->setCurveSet(*out);
    return found;
}

bool sVelderSound::loadDirectionalSet(const char* name, rSoundDirectionalSet** out) {
    const bool found = loadAs("SoundN\\CDP", name, out);
    if (found && mpSoundN)
        mpSoundN->setDirectionalSet(*out);
    return found;
}

// A preset of -1 just loads the resource. Any other value also makes it the current reverb and
// selects that preset.
bool sVelderSound::loadReverb(const char* name, rReverb** out, s32 preset) {
    const bool found = loadAs("SoundN\\rev", name, out);
    if (found && preset != -1) {
        {
            // The extra reference belongs to mpReverb, so the caller can release its own without
            // taking the active reverb away.
            cSystemLock guard(*this);
            (*out)->addRef();
            cResource::replaceRef(mpReverb, *out);
        }
        selectReverb(preset);
    }
    return found;
}

// One row of the system bank table, by its kind's folder and loader; the resource goes into the row.
bool sVelderSound::loadBank(Bank& row) {
    // Loads into a local first, then stores the pointer as an integer. A failed load stores 0,
    // which bankResource reads as nothing loaded.
    auto plain = [&](const ZeClassInfo* record, const char* prefix) {
        cResource* resource = nullptr;
        const bool found = load(record, prefix, row.mName, &resource);
        row.mResource = reinterpret_cast<uintptr_t>(resource);
        return found;
    };
    switch (row.mKind) {
    // The two table kinds pass the row's word itself to their loaders, which may leave a table
    // index there instead of a pointer.
    case BankSeTable1:
        return loadSeTable1(row.mName, &row.mResource);
    case BankSeTable0:
        return loadSeTable0(row.mName, &row.mResource);
    case BankSe:
    case BankSe6:
        return plain(&rSoundRequest::sClassRecord, "SoundN\\se");
    case BankCurveSet: {
        rSoundCurveSet* set = nullptr;
        const bool found = loadCurveSet(row.mName, &set);
        row.mResource = reinterpret_cast<uintptr_t>(set);
        return found;
    }
    case BankWed:
        return plain(&rSoundWed::sClassRecord, "SoundN\\rave");
    case BankRrd:
        return plain(&rSoundRrd::sClassRecord, "SoundN\\rave");
    case BankSeq:
        return plain(&rSoundSeq::sClassRecord, "SoundN\\seq");
    case BankSeg:
        return plain(&rSoundSeg::sClassRecord, "tool\\SoundN\\seg");
    case BankBgm:
        return plain(&rSoundStreamRequest::sClassRecord, "SoundN\\BGM");
    case BankReverb: {
        rReverb* set = nullptr;
        // Preset 0 makes the reverb active at once, so afterwards both the row and mpReverb hold a
        // reference.
        const bool found = loadReverb(row.mName, &set, 0);
        row.mResource = reinterpret_cast<uintptr_t>(set);
        return found;
    }
    case BankDirectionalSet: {
        rSoundDirectionalSet* set = nullptr;
        const bool found = loadDirectionalSet(row.mName, &set);
        row.mResource = reinterpret_cast<uintptr_t>(set);
        return found;
    }
    // BankSystem01 ends here: its row stays empty because loadSystem01 handles that bank
    // separately.
    default:
        return false;
    }
}

// Can be called again, since a row's old resource is released before its reload. The result is
// true even when single rows fail to load.
bool sVelderSound::loadSystemBanks() {
    for (Bank* row = getBankTable(); row->mKind != BankEnd; ++row) {
        if (cResource* resource = bankResource(*row)) {
            resource->release();
            row->mResource = 0;
        }
        // Eight bytes include the terminator, so just the exact name "unknown" is skipped;
        // "unknown_1" would still be loaded.
        if (std::memcmp(row->mName, "unknown", 8) != 0)
            loadBank(*row);
    }
    return true;
}

void sVelderSound::loadSystem01() {
    releaseSystem01();
    loadSe("SYSTEM\\SYSTEM_01\\SYSTEM_01", &spSystem01);
}

void sVelderSound::releaseSystem01() { cResource::replaceRef(spSystem01); }

// Maps percent to the engine's 0-127 scale and drops the fraction: 50 becomes 63.5 and is stored
// as 63.
void sVelderSound::setSeLevel(s32 percent) {
    if (mpSoundN)
        mpSoundN->setMasterVolume(0, u32(s32(f32(percent) * 0.01f * 127.0f)));
}

// Truncates a second time, so a level set as 50 reads back as 49 (63 / 127 = 0.496). Keep the
// percent itself, as updateLevels does with mSeLevel, rather than feeding this result back.
s32 sVelderSound::getSeLevel() const {
    return mpSoundN ? s32(f32(mpSoundN->getMasterVolume(0)) * (1.0f / 127.0f) * 100.0f) : 0;
}

void sVelderSound::setMusicLevel(s32 percent) {
    if (!mpSoundN)
        return;
    // Music drives master volumes 1 and 2 with one value; getMusicLevel reads back volume 1 alone.
    const u32 volume = u32(s32(f32(percent) * 0.01f * 127.0f));
    mpSoundN->setMasterVolume(1, volume);
    mpSoundN->setMasterVolume(2, volume);
}

s32 sVelderSound::getMusicLevel() const {
    return mpSoundN ? s32(f32(mpSoundN->getMasterVolume(1)) * (1.0f / 127.0f) * 100.0f) : 0;
}

// Gives the position after updateListeners has moved it along the view, not the camera's own.
// Without an engine or with an index out of range, a default vector comes back.
ZeVector3 sVelderSound::getListenerPosition(u32 index) const {
    if (!mpSoundN || index >= kListenerNum)
        return {};
    return mpSoundN->getListener(index).mMatrix.translation();
}

void sVelderSound::resetSeLock() {
    cSystemLock guard(*this);
    mClaimCount = 0;
}

// Only the claim that finds the count at zero gets true, but refused claims are counted as well.
// After three calls, three unlockSe() calls are needed before the next lockSe() succeeds.
bool sVelderSound::lockSe() {
    cSystemLock guard(*this);
    return mClaimCount++ == 0;
}

bool sVelderSound::unlockSe() {
    cSystemLock guard(*this);
    // The count stops at zero, so a surplus unlock is harmless and also returns true.
    if (mClaimCount > 0)
        --mClaimCount;
    return mClaimCount == 0;
}

bool sVelderSound::isMuted() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && (main->mStatusFlag & kStatusMute);
}

// Sets bit 0x80 for the local player's mech when markLocal is exactly 1: number 5 becomes 0x85.
// Later calls on that voice must arrive at the same number, so volume and count calls mark it the
// same way.
s32 sVelderSound::markNumber(s32 no, const ZeObject* unit, s32 markLocal) {
    return markLocal == 1 && localSoundCharacter(unit, cCharacterState::GroupMech) ? (no | 0x80) : no;
}

// Scales the volume to 0.8 by looking the voice up through request, number and emitter. It
// therefore follows the play call and needs the number already marked.
void sVelderSound::applyCreatureRule(rSoundRequest* request, s32 no, const void* emitter,
                                     const ZeObject* owner) {
    if (mpSoundN && localSoundCharacter(owner, kGroupCreature))
        mpSoundN->scaleVolume(request, no, emitter, kCreatureScale);
}

// The result is null when the bank can't be loaded; otherwise the caller must release it.
rSoundRequest* sVelderSound::findSe(const char* name) {
    char path[kSoundPathSize];
    std::snprintf(path, sizeof(path), "SoundN\\se\\%s", name);
    return static_cast<rSoundRequest*>(
        velderLoadOptional(&rSoundRequest::sClassRecord, path, sResource::RequestLoad));
}

void sVelderSound::playSe(rSoundRequest* request, s32 no, const void* emitter, ZeObject* owner,
                          s32 markLocal) {
    if (isMuted() || !mpSoundN)
        return;
    // Marked once here so that the play and the creature rule below address the same voice.
    no = markNumber(no, owner, markLocal);
    mpSoundN->play(request, no, emitter, noEnd, reinterpret_cast<uintptr_t>(owner));
    applyCreatureRule(request, no, emitter, owner);
}

void sVelderSound::playSeAt(rSoundRequest* request, s32 no, const void* emitter, const ZeVector3& position,
                            ZeObject* owner, s32 markLocal) {
    if (isMuted() || !mpSoundN)
        return;
    no = markNumber(no, owner, markLocal);
    // The owner travels as the callback's argument, which updateVoicePosition compares with the
    // generator to recognise its voices.
    mpSoundN->playAt(request, no, emitter, position, updateVoicePosition, reinterpret_cast<uintptr_t>(owner));
    applyCreatureRule(request, no, emitter, owner);
}

void sVelderSound::playSeJoint(rSoundRequest* request, s32 no, const void* emitter, uCoord* object, s32 joint,
                               ZeObject* owner, s32 markLocal) {
    if (isMuted() || !mpSoundN)
        return;
    no = markNumber(no, owner, markLocal);
    mpSoundN->playAttached(request, no, emitter, object, joint, updateVoicePosition,
                           reinterpret_cast<uintptr_t>(owner));
    applyCreatureRule(request, no, emitter, owner);
}

void sVelderSound::playSeByName(const char* name, s32 no, const void* emitter, ZeObject* owner,
                                s32 markLocal) {
    // Tested before findSe so that a muted call doesn't load a bank for nothing.
    if (isMuted())
        return;
    if (rSoundRequest* request = findSe(name)) {
        playSe(request, no, emitter, owner, markLocal);
        request->release();
    }
}

void sVelderSound::playSeByNameAt(const char* name, s32 no, const void* emitter, const ZeVector3& position,
                                  ZeObject* owner, s32 markLocal) {
    if (isMuted())
        return;
    if (rSoundRequest* request = findSe(name)) {
        playSeAt(request, no, emitter, position, owner, markLocal);
        request->release();
    }
}

void sVelderSound::playSeByNameJoint(const char* name, s32 no, const void* emitter, uCoord* object, s32 joint,
                                     ZeObject* owner, s32 markLocal) {
    if (isMuted())
        return;
    if (rSoundRequest* request = findSe(name)) {
        playSeJoint(request, no, emitter, object, joint, owner, markLocal);
        request->release();
    }
}

// Ignores the mute state and also skips the creature volume rule, but the number is still marked
// for a local mech.
void sVelderSound::playSeByNameAlways(const char* name, s32 no, const void* emitter, ZeObject* owner,
                                      s32 markLocal) {
    if (!mpSoundN)
        return;
    if (rSoundRequest* request = findSe(name)) {
        mpSoundN->play(request, markNumber(no, owner, markLocal), emitter, noEnd,
                       reinterpret_cast<uintptr_t>(owner));
        request->release();
    }
}

// The emitter serves both as the voice's key and as the unit checked for marking. Pass the
// unmarked number with the markLocal value used for the play.
void sVelderSound::setSeVolume(rSoundRequest* request, s32 no, ZeObject* emitter, f32 factor, s32 markLocal) {
    if (mpSoundN)
        mpSoundN->scaleVolume(request, markNumber(no, emitter, markLocal), emitter, factor);
}

void sVelderSound::setSeParam14(rSoundRequest* request, s32 no, ZeObject* emitter, f32 value, s32 markLocal) {
    if (mpSoundN)
        mpSoundN->setFloatParam(request, markNumber(no, emitter, markLocal), emitter, value);
}

void sVelderSound::setSeVolumeByName(const char* name, s32 no, ZeObject* emitter, f32 factor, s32 markLocal) {
    if (isMuted())
        return;
    if (rSoundRequest* request = findSe(name)) {
        setSeVolume(request, no, emitter, factor, markLocal);
        request->release();
    }
}

void sVelderSound::setSeParam14ByName(const char* name, s32 no, ZeObject* emitter, f32 value, s32 markLocal) {
    if (isMuted())
        return;
    if (rSoundRequest* request = findSe(name)) {
        setSeParam14(request, no, emitter, value, markLocal);
        request->release();
    }
}

void sVelderSound::countVoice(uintptr_t self) { ++reinterpret_cast<sVelderSound*>(self)->mVoiceCount; }

// The engine calls countVoice for the matching voices, and each call adds one to mVoiceCount. That
// member is scratch space for one count at a time, so it is zeroed first; without an engine the
// result is 0.
s32 sVelderSound::countSe(rSoundRequest* request, s32 no, ZeObject* emitter, s32 markLocal) {
    mVoiceCount = 0;
    if (mpSoundN)
        mpSoundN->forEachVoice(request, markNumber(no, emitter, markLocal), emitter, countVoice,
                               reinterpret_cast<uintptr_t>(this));
    return mVoiceCount;
}

void sVelderSound::stopAllSe() {
    // A null request, number -1 and anyOwner() act as wildcards here and in the calls below.
    if (mpSoundN)
        mpSoundN->stop(nullptr, -1, sSoundN::anyOwner());
}

void sVelderSound::pauseAll() {
    // Set even without an engine, because move() reads it to hold the sequence players.
    mPauseSwitch = 1;
    if (!mpSoundN)
        return;
    mpSoundN->pause(nullptr, -1, sSoundN::anyOwner());
    // Streams take a separate queued command, whose argument is 0 to pause and 1 to resume.
    mpSoundN->queueStreamRequest(nullptr, -1, sSoundN::anyOwner(), {}, sSoundN::CommandPause, 0, nullptr, 0);
}

void sVelderSound::resumeAll() {
    mPauseSwitch = 0;
    if (!mpSoundN)
        return;
    mpSoundN->resume(nullptr, -1, sSoundN::anyOwner());
    mpSoundN->queueStreamRequest(nullptr, -1, sSoundN::anyOwner(), {}, sSoundN::CommandPause, 1, nullptr, 0);
}

void sVelderSound::stopSe(rSoundRequest* request, s32 no, const void* emitter) {
    if (mpSoundN)
        mpSoundN->stop(request, no, emitter);
}

// A mech's sound may have started with or without the local mark, so both numbers are stopped: 5
// stops 5 and 0x85. The play-time conditions are not checked again, since control may have changed
// in between.
void sVelderSound::stopSeOfUnit(rSoundRequest* request, s32 no, ZeObject* unit) {
    if (!mpSoundN)
        return;
    const cCharacterState* character = cCharacterState::of(unit);
    if (character && character->mGroup == cCharacterState::GroupMech) {
        mpSoundN->stop(request, no & 0x7F, unit);
        mpSoundN->stop(request, no | 0x80, unit);
        return;
    }
    mpSoundN->stop(request, no, unit);
}

void sVelderSound::stopSeNo(rSoundRequest* request, s32 no) {
    if (mpSoundN)
        mpSoundN->stop(request, no, sSoundN::anyOwner());
}

// Number -1 covers the request's whole range of numbers, but just for this emitter.
void sVelderSound::stopUnitSe(rSoundRequest* request, const void* emitter) {
    if (mpSoundN)
        mpSoundN->stop(request, -1, emitter);
}

void sVelderSound::stopAllUnitSe(const void* emitter) {
    if (mpSoundN)
        mpSoundN->stop(nullptr, -1, emitter);
}

// Unlike the plays by name, the stops by name don't test the mute state, so a sound started
// earlier can still be ended while muted.
void sVelderSound::stopSeByName(const char* name, s32 no, const void* emitter) {
    if (rSoundRequest* request = findSe(name)) {
        stopSe(request, no, emitter);
        request->release();
    }
}

void sVelderSound::stopSeByNameOfUnit(const char* name, s32 no, ZeObject* unit) {
    if (rSoundRequest* request = findSe(name)) {
        stopSeOfUnit(request, no, unit);
        request->release();
    }
}

void sVelderSound::stopSeByNameAll(const char* name, s32 no) {
    if (rSoundRequest* request = findSe(name)) {
        stopSeNo(request, no);
        request->release();
    }
}

// Runs once per voice visited by forEachVoice and reads the engine's current voice. It uses
// mpSoundN unchecked because stopFlaggedSeOfUnit has already tested it.
void sVelderSound::stopIfFlagged(uintptr_t self) {
    sSoundN* sound = reinterpret_cast<sVelderSound*>(self)->mpSoundN;
    if (sound->getCurrentFreeArea(0) == 1)
        sound->stop(zeCast<rSoundRequest>(sound->getCurrentResource()), sound->getCurrentRequestNo(),
                    sound->getCurrentOwner());
}

void sVelderSound::stopFlaggedSe() { stopFlaggedSeOfUnit(sSoundN::anyOwner()); }

// The flag turns a repeated pause into a no-op, and resumeAllSe acts only when it is set. Unlike
// pauseAll, this leaves mPauseSwitch and the streams alone, so sequence players keep stepping.
void sVelderSound::pauseAllSe() {
    cSystemLock guard(*this);
    if (mIsAllSePaused || !mpSoundN)
        return;
    mpSoundN->pause(nullptr, -1, sSoundN::anyOwner());
    mIsAllSePaused = 1;
}

void sVelderSound::resumeAllSe() {
    cSystemLock guard(*this);
    if (!mIsAllSePaused || !mpSoundN)
        return;
    mpSoundN->resume(nullptr, -1, sSoundN::anyOwner());
    mIsAllSePaused = 0;
}

void sVelderSound::stopFlaggedSeOfUnit(const void* emitter) {
    if (mpSoundN)
        mpSoundN->forEachVoice(nullptr, -1, emitter, stopIfFlagged, reinterpret_cast<uintptr_t>(this));
}

// An inactive handle stops nothing. For an active one, the emitter's sounds of the whole request
// end, not a single number, and then the handle returns to its start values.
void sVelderSound::stopSeHandle(rSoundRequest* request, const void* emitter, SeHandle& handle) {
    if (!handle.mIsActive)
        return;
    stopUnitSe(request, emitter);
    handle.reset();
}

// Sequence players stop for any stage, while sound effects are cut just on stage 0x151 (337).
void sVelderSound::stopStageSound() {
    stopAllSequencePlayers();
    if (cMissionStage::getStageNo() == kStageAllSe)
        stopAllSe();
}

void sVelderSound::stopAllSound() {
    stopAllSequencePlayers();
    stopAllSe();
}

// Voices are stopped before the resources they may be playing from are released.
void sVelderSound::shutdownSound() {
    stopAllSe();
    releaseSystem01();
    releaseAllBgm();
}

// Brings listener and water state up to date outside the frame step. updateUnderWater() is called
// here directly, which move() itself doesn't do.
void sVelderSound::refreshListener() {
    updateListeners();
    updateUnderWater();
    stepUnderWater();
}

bool sVelderSound::releaseResource(cResource* resource) {
    if (resource)
        resource->release();
    return true;
}

// Places the listeners along the view of camera 0, at their offsets from it. Without a camera or
// an engine they keep their last matrices.
void sVelderSound::updateListeners() {
    sCamera* cameras = sCamera::spInstance;
    if (!cameras || !mpSoundN)
        return;
    const uCamera* camera = cameras->getCamera(0);
    if (!camera)
        return;
    for (u32 i = 0; i < kListenerNum; ++i) {
        ZeMatrix view;
        camera->getViewMatrix(&view);
        ZeMatrix matrix = inverse(view);
        // The camera looks down its -z axis: "along the view" is against row 2.
        const f32 w = -mListenerOffset[i];
        const f32* r2 = matrix.m[2];
        const f32* r3 = matrix.m[3];
        // For a plain rotation and translation the fourth components are 0 and 1, so the divisor
        // is 1. The fallback scale of 1 avoids dividing by zero.
        const f32 divisor = w * r2[3] + r3[3];
        const f32 scale = divisor != 0.0f ? 1.0f / divisor : 1.0f;
        const ZeVector3 position((w * r2[0] + r3[0]) * scale, (w * r2[1] + r3[1]) * scale,
                                 (w * r2[2] + r3[2]) * scale);
        // Only the position row is replaced, so the listener keeps the camera's orientation.
        matrix.setRow(3, position, 1.0f);
        mpSoundN->setListenerMatrix(i, matrix);
    }
}

void sVelderSound::updateLevels() {
    sVelderMain* main = sVelderMain::getInstance();
    sInfoManager* info = sInfoManager::spInstance;
    const u32 status = main ? main->mStatusFlag : 0;
    // The change bit is consumed only while music is on. A new volume chosen while it is off stays
    // pending and is taken up when the status bit clears.
    if (!(status & kStatusMusicOff) && info && (info->mConfigChange & kConfigMusic)) {
        mMusicLevel = s32(info->mConfig.mTmpData.mBgmVolume);
        info->mConfigChange &= ~kConfigMusic;
    }
    // Sent on every call, so the old level returns by itself once the status bit clears.
    setMusicLevel((status & kStatusMusicOff) ? 0 : mMusicLevel);
    // Returning here leaves the effect change bit set, so that change too waits until effects are
    // on again.
    if (status & kStatusSeOff) {
        setSeLevel(0);
        return;
    }
    if (info && (info->mConfigChange & kConfigSe)) {
        mSeLevel = s32(info->mConfig.mTmpData.mSeVolume);
        info->mConfigChange &= ~kConfigSe;
    }
    setSeLevel(mSeLevel);
}

void sVelderSound::updateVoicePosition(uintptr_t owner) {
    sSoundN* sound = sSoundN::spInstance;
    if (!sound)
        return;
    const sSeGenerator* generator = sSeGenerator::spInstance;
    // For the generator's voices the owner key is itself the address of a position, so the voice
    // is moved to wherever that vector now points.
    if (generator && owner == reinterpret_cast<uintptr_t>(generator)) {
        const auto* key = static_cast<const ZeVector3*>(sound->getCurrentOwner());
        if (key)
            sound->setPosition(zeCast<rSoundRequest>(sound->getCurrentResource()),
                               sound->getCurrentRequestNo(), key, *key);
    }
    const ZeVector3 position = sound->getCurrentPosition();
    // Without a generator there is no occlusion, and the factor starts at 1.
    f32 factor = generator ? generator->getOcclusion(position) : 1.0f;
    const cGameAreas* areas = cGameAreas::getInstance();
    const bool emitterUnderWater = areas && areas->hasWater() && areas->isUnderWater(position);
    const sVelderSound* self = spInstance;
    // Sound crossing the water surface is muffled, more so from below it.
    const bool listenerUnderWater = self && self->mIsListenerUnderWater;
    // With an occlusion of 0.5, a dry sound heard under water gets 0.1 and an underwater sound
    // heard from the air 0.025. When both are on the same side, the factor stays 0.5.
    if (listenerUnderWater && !emitterUnderWater)
        factor *= kDryEmitterScale;
    else if (!listenerUnderWater && emitterUnderWater)
        factor *= kWetEmitterScale;
    sound->setCurrentVolumeScale(factor);
}
