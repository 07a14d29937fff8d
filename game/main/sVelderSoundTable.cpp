/*
 * Keeps two tables of sound requests and plays from them the sounds of contacts, footsteps and
 * ground ticks. The tables hold resource keys, not references; findTableRequest turns a slot back
 * into a request, which its callers release after the play call. A packed type word names the
 * table in its low byte and the request's number in the next byte. The contact functions work out
 * that word and a gain for each body, and playContactSides decides which sides sound. Footsteps
 * and ticks are attached to a joint instead of a fixed position.
 */
#include "cCharacterState.h"
#include "rSoundRequest.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sVelderSound.h"
#include "uModel.h"

#include <cmath>

namespace {

constexpr u32 kFlagMagma = 0x2000;
constexpr s32 kMagmaSlot = 19;
constexpr u32 kNoSoundJoint = 255;
constexpr f32 kFootstepVolume = 0.8f;
constexpr f32 kTickRayReach = 100.0f;
constexpr s32 kTickFullLevel = 196;

// A key of zero marks an empty slot.
u64 sSeTable0[sVelderSound::kSeTable0Num] = {};
sVelderSound::SeTable1Slot sSeTable1[sVelderSound::kSeTable1Num];

/// The table-1 slot of a human's footsteps by its model number.
u32 humanSlot(u16 id) {
    switch (id) {
    case 4:
    case 65:
        return 2;
    case 64:
    case 67:
        return 1;
    case 66:
        return 3;
    case 96:
    case 98:
    case 100:
        return 4;
    case 97:
    case 99:
        return 5;
    case 101:
        return 6;
    case 102:
        return 8;
    case 112:
        return 9;
    case 113:
        return 10;
    case 114:
        return 11;
    case 115:
        return 12;
    // Model numbers without a case of their own share slot 0.
    default:
        return 0;
    }
}

/// 1 − (m + 1) / (m v + 1).
f32 contactGain(f32 mass, f32 speed) { return 1.0f - (mass + 1.0f) / (mass * speed + 1.0f); }

/// The masses' sum truncated to an unsigned integer; out of range counts as the largest.
u32 massSum(f32 a, f32 b) {
    const f32 sum = a + b;
    // The test is negated so that a NaN sum is caught too. A sum of -1 or less within the range
    // wraps to a huge unsigned value and so also counts as heavy.
    if (!(sum > -2147483648.0f && sum < 2147483648.0f))
        return ~0u;
    return u32(s32(sum));
}

u32 sizeStep(u32 mass) { return mass < 100 ? 0 : (mass < 300 ? 1 : 2); }

}  // namespace

// Returns the low half of the new key, or 0 if nothing was stored. A slot whose resource is still
// loaded keeps it; a key whose resource is gone is overwritten.
u32 sVelderSound::registerSeTable(u64& slot, rSoundRequest* request) {
    if (!request)
        return 0;
    cSystemLock guard(*this);
    sResource* resources = sResource::spInstance;
    if (slot != 0 && resources) {
        if (cResource* kept = resources->getResourceById(slot)) {
            // The lookup hands out a reference, given back at once because only the resource's
            // existence matters here.
            kept->release();
            return 0;
        }
    }
    // The key comes from the class and the path, so registering does not keep the request loaded.
    slot = sResource::makeKey(&rSoundRequest::sClassRecord, request->getPath());
    return u32(slot);
}

u32 sVelderSound::registerSeTable0(u32 index, rSoundRequest* request) {
    return index < kSeTable0Num ? registerSeTable(sSeTable0[index], request) : 0;
}

u32 sVelderSound::registerSeTable1(u32 index, rSoundRequest* request) {
    return index < kSeTable1Num ? registerSeTable(sSeTable1[index].mKey, request) : 0;
}

u64 sVelderSound::getSeTable0Key(u32 index) { return index < kSeTable0Num ? sSeTable0[index] : 0; }

sVelderSound::SeTable1Slot* sVelderSound::getSeTable1() { return sSeTable1; }

bool sVelderSound::loadSeTable(u32 table, const char* name, uintptr_t* word) {
    // The word carries the slot index in and the request's pointer out, so the index must be read
    // before the word is overwritten.
    const u32 index = u32(*word);
    rSoundRequest* request = nullptr;
    const bool found = loadSe(name, &request);
    if (found)
        table == 0 ? registerSeTable0(index, request) : registerSeTable1(index, request);
    *word = reinterpret_cast<uintptr_t>(request);
    return found;
}

bool sVelderSound::loadSeTable0(const char* name, uintptr_t* word) { return loadSeTable(0, name, word); }

bool sVelderSound::loadSeTable1(const char* name, uintptr_t* word) { return loadSeTable(1, name, word); }

// A non-null result carries a reference that the caller must release. Only the low bytes of
// `index` and `type` count, and tables 0 and 2 read the same array.
rSoundRequest* sVelderSound::findTableRequest(s32 index, u32 type) {
    const u32 table = type & 0xFF;
    const u32 slot = u32(index) & 0xFF;
    u64 key = 0;
    if (table == 1) {
        if (slot >= kSeTable1Num)
            return nullptr;
        key = sSeTable1[slot].mKey;
    } else if (table == 0 || table == 2) {
        key = sSeTable0[slot];
    } else {
        return nullptr;
    }
    sResource* resources = sResource::spInstance;
    if (key == 0 || !resources)
        return nullptr;
    return zeCast<rSoundRequest>(resources->getResourceById(key));
}

void sVelderSound::playSeTable0At(s32 index, s32 no, const void* emitter, const ZeVector3& position) {
    // Turned away here because findTableRequest would take -1 as slot 255.
    if (index == -1)
        return;
    rSoundRequest* request = findTableRequest(index, 0);
    if (!request)
        return;
    if (!isMuted() && mpSoundN)
        mpSoundN->playAt(request, no + 6, emitter, position, updateVoicePosition, 0);
    request->release();
}

// A type of 0x0301 plays number 3 of table 1. The returned pointer carries no reference of its
// own; null means that the slot gave no request.
rSoundRequest* sVelderSound::playSeFromTable(s32 index, u32 type, f32 volume, const ZeVector3& position) {
    rSoundRequest* request = findTableRequest(index, type);
    if (!request)
        return nullptr;
    const s32 number = s32((type >> 8) & 0xFF);
    if (mpSoundN) {
        if (!isMuted())
            mpSoundN->playAt(request, number, this, position, updateVoicePosition, 0);
        mpSoundN->scaleVolume(request, number, this, volume);
        mpSoundN->setFloatParam(request, number, this, 0.0f);
    }
    request->release();
    return request;
}

// The emitter is the key under which the voice is started and its volume scaled; the place comes
// from the joint of `attach`. The result carries no reference, as in playSeFromTable.
rSoundRequest* sVelderSound::playSeFromTableJoint(s32 index, u32 type, f32 volume, const void* emitter,
                                                  uCoord* attach, s32 joint) {
    rSoundRequest* request = findTableRequest(index, type);
    if (!request)
        return nullptr;
    const s32 number = s32((type >> 8) & 0xFF);
    if (mpSoundN) {
        if (!isMuted())
            mpSoundN->playAttached(request, number, emitter, attach, joint, updateVoicePosition, 0);
        mpSoundN->scaleVolume(request, number, emitter, volume);
    }
    request->release();
    return request;
}

// A mesh side sounds as the surface and the other side as the impact; between two bodies only the side of
// `ownMaterial` sounds.
void sVelderSound::playContactSides(const sHavok::ContactRecord& contact, u32 ownMaterial, u32 impact,
                                    f32 gainA, f32 gainB) {
    // As a type word this is number 0 of table 2.
    constexpr u32 kSurface = 2;
    u32 typeA = 0;
    u32 typeB = 0;
    bool playA = true;
    bool playB = true;
    // Bit 0 marks side A as the mesh and bit 1 side B; if both are set, A is taken as the mesh.
    if (contact.mMeshFlags & 1) {
        typeA = kSurface;
        typeB = impact;
    } else if (contact.mMeshFlags & 2) {
        typeA = impact;
        // If both bodies have this material only A sounds, so one contact does not play the same
        // impact twice. If neither has it, the contact is silent.
        typeB = kSurface;
    } else if (ownMaterial == contact.mMaterialA) {
        typeA = impact;
        playB = false;
    } else if (ownMaterial == contact.mMaterialB) {
        typeB = impact;
        playA = false;
    } else {
        return;
    }
    if (playA)
        playSeFromTable(s32(contact.mMaterialA), typeA, gainA, contact.mPosition);
    if (playB)
        playSeFromTable(s32(contact.mMaterialB), typeB, gainB, contact.mPosition);
}

// With `signRule`, a side whose gain is not positive takes the other side's positive one: 0.5 and
// -2 become 0.5 and 0.5. Two gains that are not positive stay as they are.
void sVelderSound::contactGains(const sHavok::ContactRecord& contact, bool signRule, f32& gainA, f32& gainB) {
    // For a positive mass the gain is zero at speed 1, below zero under that and near 1 at high
    // speed. Mass 1 at speed 3 gives 1 - 2/4 = 0.5.
    gainA = contactGain(contact.mMassA, length(contact.mLinearVelocityA));
    gainB = contactGain(contact.mMassB, length(contact.mLinearVelocityB));
    if (signRule && (gainA > 0.0f) != (gainB > 0.0f)) {
        if (gainA > 0.0f)
            gainB = gainA;
        else
            gainA = gainB;
    }
}

// Exactly one step since the last report selects group 4, and eleven or more select group 0, or 1
// after more than two hits. Zero and 2 to 10 steps are silent. A negative count turns huge as
// unsigned and is treated as a long pause.
void sVelderSound::playImpactSe(const sHavok::ContactRecord& contact, u32 ownMaterial, f32 volumeScale) {
    const u32 steps = u32(contact.mStepsSinceReport);
    u32 base = 0;
    if (steps == 1)
        base = 4;
    else if (steps >= 11)
        base = contact.mHitCount > 2 ? 1 : 0;
    else
        return;
    const f32 speed = length(contact.mLinearVelocityA) + length(contact.mLinearVelocityB);
    // The negated comparison also silences a NaN speed.
    if (!(speed >= 200.0f))
        return;
    f32 gainA = 0.0f;
    f32 gainB = 0.0f;
    contactGains(contact, true, gainA, gainB);
    // Each group has three numbers by mass. Group 1 with a mass sum of 150 gives 3 * 1 + 1 = 4, so
    // the type's low byte selects table 0 and its next byte number 4.
    const u32 size = 3 * base + sizeStep(massSum(contact.mMassA, contact.mMassB));
    playContactSides(contact, ownMaterial, size << 8 | 0x80000000u, gainA * volumeScale, gainB * volumeScale);
}

// Differs from playImpactSe in its lower speed limit and in ignoring steps and hits, so it uses
// only the numbers 0 to 2.
void sVelderSound::playShellImpactSe(const sHavok::ContactRecord& contact, u32 ownMaterial, f32 volumeScale) {
    const f32 speed = length(contact.mLinearVelocityA) + length(contact.mLinearVelocityB);
    if (!(speed >= 100.0f))
        return;
    f32 gainA = 0.0f;
    f32 gainB = 0.0f;
    contactGains(contact, true, gainA, gainB);
    const u32 size = sizeStep(massSum(contact.mMassA, contact.mMassB));
    playContactSides(contact, ownMaterial, size << 8 | 0x80000000u, gainA * volumeScale, gainB * volumeScale);
}

// Takes the number from speed and hits instead of mass: a single hit gives at most 1, while two
// hits at 1200 give 1 and at 1500 give 2. The gains skip the sign rule, so a slow side may keep
// one below zero.
void sVelderSound::playShellModelImpactSe(const sHavok::ContactRecord& contact, u32 ownMaterial) {
    const s32 steps = contact.mStepsSinceReport;
    if (steps >= 1 && steps <= 5)
        return;
    f32 gainA = 0.0f;
    f32 gainB = 0.0f;
    contactGains(contact, false, gainA, gainB);
    const f32 speed = length(contact.mLinearVelocityA) + length(contact.mLinearVelocityB);
    u32 size = 0;
    if (contact.mHitCount <= 1)
        size = speed >= 1000.0f ? 1 : 0;
    else
        size = speed < 1000.0f ? 0 : (speed < 1500.0f ? 1 : 2);
    playContactSides(contact, ownMaterial, size << 8 | 0x80000000u, gainA, gainB);
}

// A human plays its own step, by running and the marked foot; then a human's or a mech's (by running and the
// foot's side) step on the surface sounds, magma overriding the surface.
void sVelderSound::playFootstepSe(uCharacter* character, u32 footJoint, s32 surfaceSlot) {
    if (!character)
        return;
    const cCharacterState* unit = cCharacterState::of(character);
    uModel* model = cCharacterState::asModel(character);
    if (unit->mUCharFlag0 & kFlagMagma)
        surfaceSlot = kMagmaSlot;
    // The joint is the low byte alone, and 255 stands for a foot without sound.
    const u32 joint = footJoint & 0xFF;
    if (joint == kNoSoundJoint || !unit->hasModelJoint(joint))
        return;
    const bool running =
        cCharacterState::isFighter(model) && unit->mRno0 == 1 && unit->mRno1 == 0 && unit->mRno2 == 2;
    u32 surface = 0;
    if (unit->mGroup == cCharacterState::GroupHuman) {
        const u32 slot = humanSlot(unit->mId);
        const s32 marked = sSeTable1[slot].mMarkedJoint;
        // Bit 1 of the variant is running and bit 0 the marked foot. A running step on the marked
        // foot is variant 3: number 3 of table 1 for the step, then number 19 of table 2 for the
        // surface.
        const u32 variant = (running ? 2 : 0) + (marked != -1 && u32(marked) == joint ? 1 : 0);
        playSeFromTableJoint(s32(slot), variant << 8 | 1, kFootstepVolume, character, model, s32(joint));
        surface = (variant + 16) << 8 | 2;
    } else if (unit->mGroup == cCharacterState::GroupMech) {
        // A mech uses the numbers 21 to 24; the lowest bit of its joint number tells the feet
        // apart, so running on an odd joint gives 24.
        surface = (21 + ((running ? 2 : 0) | (footJoint & 1))) << 8 | 2;
    } else {
        return;
    }
    // A slot of -1 means no surface sound, but magma has already replaced it above.
    if (surfaceSlot != -1)
        playSeFromTableJoint(surfaceSlot, surface, kFootstepVolume, character, model, s32(joint));
}

void sVelderSound::playGroundTickSe(s32 level, u32& counter, uintptr_t offset, uCharacter* unit, s32 joint) {
    // The emitter key is an address inside the unit, so that one unit can tick from several places.
    const void* emitter = reinterpret_cast<const u8*>(unit) + offset;
    if (level == 0) {
        // Above the highest threshold of 60, so the first call with a level other than zero ticks
        // at once.
        counter = 100;
    } else {
        const u32 threshold = level < 128 ? 15 : (level < 256 ? 30 : (level < 512 ? 45 : 60));
        if (counter > threshold) {
            // Restarting at 1 with a threshold of 15, the counter needs fifteen calls to reach 16
            // and ticks on the sixteenth.
            counter = 1;
            const u32 number = level < 256 ? 9 : 10;
            const ZeMatrix* matrix = unit ? cCharacterState::asModel(unit)->getWorldMatrix(joint) : nullptr;
            const ZeVector3 at = matrix ? matrix->translation() : ZeVector3();
            sHavok* havok = sHavok::spInstance;
            // The ray runs from 100 above the joint to 100 below it, and the low byte of its
            // result is the table 0 slot. Without sHavok the -1 becomes slot 255.
            const s32 hit = havok ? havok->castRay(nullptr, at + ZeVector3(0.0f, kTickRayReach, 0.0f),
                                                   at - ZeVector3(0.0f, kTickRayReach, 0.0f))
                                  : -1;
            playSeFromTableJoint(hit & 0xFF, number << 8, 1.0f, emitter, cCharacterState::asModel(unit),
                                 joint);
        } else {
            ++counter;
        }
    }
    // Runs on every call and not just on a tick, so a voice still sounding follows the level.
    // Level 98 gives 98 / 196 * 127 = 63.5, truncated to 63; from 196 up the volume is left alone.
    if (level < kTickFullLevel && mpSoundN)
        mpSoundN->setVolume(nullptr, -1, emitter, s32(f32(level) * (1.0f / 196.0f) * 127.0f));
}
