/*
 * Turns the sound bits of a character's motion into sounds at its joints. A compact list of runs
 * is expanded at compile time into a table indexed by sound id, whose entries pack bank, Doppler
 * level, number and joint. playJointSounds looks up each set bit there, hands the joint's position
 * to playJointWater, and then plays the magma sound, the character's own sound or both.
 */
#include "cCharacterState.h"
#include "cGameAreas.h"
#include "cResMan.h"
#include "sSoundN.h"
#include "sVelderSound.h"
#include "uModel.h"

#include <array>

namespace {

constexpr u32 kMagmaFlag = 0x2000;
constexpr const char* kJointWaterSe = "EF\\EF_WATER\\EF_WATER";
constexpr const char* kJointMagmaSe = "MT\\MT_MAGMA\\MT_MAGMA";

/// The Doppler scaler of each level index.
constexpr f32 kDopplerLevel[16] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f,  0.6f,  0.7f,
                                   0.8f, 0.9f, 1.0f, 2.5f, 5.0f, 10.0f, 20.0f, 40.0f};

/// `count` ids from `first` with the same bank byte, joint byte and numbers rising by `step`.
struct JointSoundRun {
    u16 mFirst;
    u16 mCount;
    // The low four bits pick the bank and the high four the Doppler level: 0xA0 is bank 0 at level
    // 10, a scaler of 1.0.
    u8 mA;
    u8 mB;
    u8 mStep;
    // The low six bits are the joint; 0x80 plays at the joint's position instead of through
    // playSeJoint.
    u8 mC;
};

constexpr JointSoundRun kRuns[] = {
    {0, 9, 0xA0, 0, 1, 0},        // bank 0 numbers 0-8 at level 1.0
    {9, 1, 0xA0, 10, 0, 0},       //
    {10, 6, 0xA0, 20, 1, 0},      // numbers 20-25
    {97, 1, 0x03, 8, 0, 0xC0},    // bank 3 at the position of joint 0
    {6190, 10, 0x00, 190, 1, 0},  // numbers 190-199
};

constexpr std::array<sVelderSound::JointSound, sVelderSound::kJointSoundNum> buildJointSounds() {
    std::array<sVelderSound::JointSound, sVelderSound::kJointSoundNum> table{};
    for (const JointSoundRun& run : kRuns)
        for (u32 i = 0; i < run.mCount; ++i)
            table[run.mFirst + i] = {run.mA, u8(run.mB + i * run.mStep), run.mC};
    return table;
}

constexpr std::array<sVelderSound::JointSound, sVelderSound::kJointSoundNum> kJointSounds =
    buildJointSounds();

}  // namespace

sVelderSound::JointSound sVelderSound::getJointSound(u32 id) {
    return id < kJointSoundNum ? kJointSounds[id] : JointSound{};
}

// Each frame the sound bits 16-31 of the motion change, every bit set plays its joint sound at the joint,
// with the water's sounds there too. On magma every joint sound also plays the magma sound, which alone
// serves a human.
void sVelderSound::playJointSounds(cCharacterState* character) {
    if (!character)
        return;
    const u32 bits = character->mMotSeqBits;
    // The whole word is compared, so a change in the low half also replays the sounds whose bits
    // are still set.
    if (bits == 0 || bits == character->mMotSeqBitsOld)
        return;
    uModel* model = character->asModel();
    for (u32 k = 16; k < 32; ++k) {
        if (!(bits >> k & 1))
            continue;
        // Bit 16 reads entry 0 and bit 31 entry 15, so the list needs 16 entries. With no list, id
        // 0 is used and still plays.
        const u32 id = character->mpMotionSoundId ? character->mpMotionSoundId[k - 16] : 0;
        if (id >= kJointSoundNum)
            continue;
        const JointSound entry = kJointSounds[id];
        const u32 jointNo = entry.mC & 0x3F;
        if (!character->isJointSoundAllowed(jointNo))
            continue;
        const uModel::Joint* joint = model->getJoint(jointNo);
        if (!joint)
            continue;
        const ZeVector3 at = joint->mWorldMat.translation();
        const f32 doppler = kDopplerLevel[entry.mA >> 4];
        // Comes before the magma branch, whose `continue` would otherwise cost a human the water
        // sounds.
        playJointWater(character, at);
        if (character->mUCharFlag0 & kMagmaFlag) {
            playSeByNameAt(kJointMagmaSe, 8, model, at, model, 1);
            setSeParam14ByName(kJointMagmaSe, 8, model, doppler, 0);
            if (character->mGroup == cCharacterState::GroupHuman)
                continue;
        }
        rSoundRequest* request =
            character->mpResMan ? character->mpResMan->getSound(entry.mA & 0xF) : nullptr;
        if (!request)
            continue;
        if (entry.mC & 0x80)
            playSeAt(request, entry.mB, model, at, model, 1);
        else
            playSeJoint(request, entry.mB, model, model, s32(jointNo), model, 1);
        if (mpSoundN)
            mpSoundN->setFloatParam(request, markNumber(entry.mB, model, 1), model, doppler);
    }
}

void sVelderSound::playJointWater(cCharacterState* character, const ZeVector3& at) {
    const cGameAreas* areas = cGameAreas::getInstance();
    if (!areas || !areas->hasWater())
        return;
    uModel* model = character->asModel();
    const f32 feet = model->getPos().y;
    const bool mech = character->mGroup == cCharacterState::GroupMech;
    f32 top = 170.0f;
    // The mask ignores bits 0x10 and 0x40, so ids 0x06 and 0x16 both get 150.
    if (mech)
        top = (character->mId & 0xAF) == 0 ? 450.0f : ((character->mId & 0xAF) == 6 ? 150.0f : 350.0f);
    // Splash, surface and under-water numbers with the heights they take from the crossing.
    const s32 splash = mech ? 63 : 61, surface = mech ? 10 : 0, under = mech ? 12 : 2;
    const f32 splashAbove = mech ? 100.0f : 70.0f, splashRaise = mech ? 30.0f : 20.0f;
    auto play = [&](s32 no, const ZeVector3& position) {
        if (!mech) {
            playSeByNameAt(kJointWaterSe, no, model, position, model, 1);
        } else if (!isMuted() && mpSoundN) {
            rSoundRequest* request = findSe(kJointWaterSe);
            if (!request)
                return;
            mpSoundN->playAt(request, no, model, position, updateVoicePosition, 0);
            request->release();
        }
    };
    ZeVector3 crossing;
    // Looks for the surface from `top` above the feet down to the feet, in line with the joint.
    if (areas->getWaterCrossing(crossing, ZeVector3(at.x, feet + top, at.z), ZeVector3(at.x, feet, at.z))) {
        if (crossing.y > feet + splashAbove) {
            // Raised in place, so the two sounds below move too. With human feet at 0, a surface
            // at 80 puts the splash at 100, the surface sound at 120 and the under-water one at
            // 50; a surface at 60 gives no splash, then 80 and 10.
            crossing.y += splashRaise;
            play(splash, crossing);
        }
        play(surface, ZeVector3(crossing.x, crossing.y + 20.0f, crossing.z));
        play(under, ZeVector3(crossing.x, crossing.y - 50.0f, crossing.z));
    } else if (areas->isUnderWater(at)) {
        // No surface was crossed within the span, so only the under-water sound plays, at the
        // joint itself.
        play(under, at);
    }
}
