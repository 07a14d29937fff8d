/*
 * Fills in the fixed data of two creature forms built on uGh00, plus the behaviour that sets the
 * second one apart. A resource request hands a form's file table to gharl_model, and that table
 * also names the effect ids and spawn sets that go with the model. Apart from its resources, uGh80
 * behaves as uGh00 does, while uGhA0 installs its own record, attacks and stage adjuster on
 * construction. Its step handler then looks for lava under the claws and under the body, and
 * answers with effects and a sound.
 */
#include "uGhA0.h"
#include "GameShared.h"

#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uOmKamaBreakParts.h"
#include "uOmKamaIceBreak.h"
#include "uShellModelB8.h"

ZE_CLASS_DEFINE_EX(uGh80, uGh00, Unit, uGh80::kClassId, 0)
ZE_CLASS_DEFINE_EX(uGhA0, uGh00, Unit, uGhA0::kClassId, 0)

cResMan uGh80::sResMan;
cResMan uGhA0::sResMan;

namespace {

// Kept at namespace scope because the file table stores a pointer into this array, not a copy.
constexpr auto kEffects80 = packEffectIds(uGh00::kEffectIds);

constexpr u32 kEffectIdsA0[] = {
    0x00000033, 0x00000034, 0x00000035, 0x00000036, 0x00000037, 0x0400003B, 0x0400003C, 0x0400003D,
    0x0400003E, 0x0400003F, 0x04000040, 0x04000041, 0x04000043, 0x04000044, 0x04000045, 0x04000046,
    0x04000047, 0x04000048, 0x04000049, 0x0400004A, 0x0400004B, 0x0500000C, 0x07000000, 0x07000001,
    0x07000002, 0x07000003, 0x08000000, 0x08000001, 0x08000002, 0x08000003, 0x08000004, 0x08000005,
    0x08000006, 0x08000007, 0x05000112, 0x05000110, 0x05000111, 0x04000042, 0x0900000A, 0x0900000B,
    0x0900000C, 0x0900000D, 0x0A000012, 0x0A000013, 0x0A000014, 0x0A000015, 0x0A000016, 0x0A000017,
    0x0A000018, 0x0A000019, 0x0200004D, 0x0200004E, 0x060000F2, 0x060000F3, 0x060000F4, 0x060000F5,
    0x0400011C, 0x04000166, 0x04000183, 0x04000184, 0x04000185, 0x04000186, 0x04000187, 0x04000188,
    0x00000117, 0x00000118, 0x00000119};
static_assert(sizeof(kEffectIdsA0) / sizeof(kEffectIdsA0[0]) == 67, "the player form's 67 effect ids");
constexpr auto kEffectsA0 = packEffectIds(kEffectIdsA0);

// The skin's four object sets; the player's form adds its shot's.
bool (*const kGhA0SpawnRequest[])() = {
    gharl_model::requestSpawnSet<uOm4007>, gharl_model::requestSpawnSet<uOm4008>,
    gharl_model::requestSpawnSet<uOm4016>, gharl_model::requestSpawnSet<uOm4021>,
    gharl_model::requestSpawnSet<uShellModelB8>};
// Entry k releases the set that entry k of the request list loads, so edit both lists together.
void (*const kGhA0SpawnRelease[])() = {&uOm4007::releaseResources, &uOm4008::releaseResources,
                                       &uOm4016::releaseResources, &uOm4021::releaseResources,
                                       &uShellModelB8::releaseResources};
// Both forms pass the same two lists, and only this count keeps uGh80 from reaching index 4. The
// shot's set must therefore stay last.
constexpr u32 kSpawnNum80 = 4;
constexpr u32 kSpawnNumA0 = 5;

constexpr CameraViewParam kCameraViews[uGhA0::kCameraViewNum] = {
    {350.0f, 350.0f, 300.0f, 0.0f, 480.0f},
    {910.0f, 910.0f, 300.0f, 0.0f, 470.0f},
    {350.0f, 0.0f, 300.0f, 0.0f, 480.0f},
    {910.0f, 0.0f, 300.0f, 0.0f, 470.0f},
};

constexpr u32 kClawJoints[] = {41, 37};
constexpr u32 kClawLavaEffect = 0x04000187;
constexpr u32 kStandLavaEffect = 0x04000188;
constexpr s32 kGhA0MagmaSe = 2;

}  // namespace

// Only the model is this form's own; motion and collision come from gh00.
const GharlModelFiles uGh80::sFiles = {0,
                                       "model\\gh\\gh00\\gh80",
                                       "motion\\gh\\gh00\\gh00_mot",
                                       "collision\\gh\\gh00\\gh00",
                                       "GH\\GH_0000\\GH_0000",
                                       kEffects80.data(),
                                       u32(kEffects80.size()),
                                       kGhA0SpawnRequest,
                                       kGhA0SpawnRelease,
                                       kSpawnNum80};

// The reverse of uGh80: the gh00 model is kept, while motion and collision are this form's own.
const GharlModelFiles uGhA0::sFiles = {0,
                                       "model\\gh\\gh00\\gh00",
                                       "motion\\gh\\gha0\\gha0_mot",
                                       "collision\\gh\\gha0\\gha0",
                                       "GH\\GH_0000\\GH_A0",
                                       kEffectsA0.data(),
                                       u32(kEffectsA0.size()),
                                       kGhA0SpawnRequest,
                                       kGhA0SpawnRelease,
                                       kSpawnNumA0};

// Starts from the uGh00 record, so a field not set here follows any change made there.
const cCharParamData uGhA0::sParam = [] {
    cCharParamData r = uGh00::makeParam();
    r.mLifeMax = 33000;
    r.mEnergyMax = 350;
    r.mDestructionLevel = 96119;
    r.mShrinkPointMax = 25000;
    r.mShrinkPointRecover = 2500;
    r.mBlownPointMax = 30000;
    r.mBlownPointRecover = 5000;
    for (u32 i = 0; i < 4; ++i)
        r.mPartsLife[i] = 33000;
    r.mDefeatScore = 0;
    r.mSecondScore = 0;
    for (u16& score : r.mPartsBreakScore)
        score = 0;
    return r;
}();

// Rows are positional. A row beyond kAttackNum fails to compile, but a missing one is silently
// zero-filled.
const cHitParamRecord uGhA0::sAttack[kAttackNum] = {
    playerAttack(1500, 0, 0x8000006, 2048),
    playerAttack(1200, 0, 0x8000006, 2048),
    playerAttack(1500, 0, 0x8000006, 2048),
    playerAttack(1000, 100, 0x2, 2048),
    playerAttack(1500, 0, 0x8000006, 2048),
    playerAttack(2000, 0, 0x6, 0x80000000),
    playerAttack(2000, 10, 0x100000006, 256),
    playerAttack(1000, 10, 0x2, 2048),
    playerAttack(1500, 10, 0x6, 2048),
    playerAttack(1200, 10, 0x6, 2048),
    uGh00::attackRecord(0, 0, 0, 0, 0, 0.0f, 0, 0, 0x6, 2048),
};

uGhA0::uGhA0() {
    // The base constructors run first, and uGharl's points mpResMan at the common set, so this
    // assignment has to come afterwards.
    mpResMan = &sResMan;
    mScrAdj.setup(240.0f, 1.0f, ZeVector3(0.0f, 0.0f, 80.0f), getCollisionMask(), 1);
    applyCharParam(&sParam);
    setAttackParams(sAttack, kAttackNum);
}

const CameraViewParam* uGhA0::getCameraViewTable(u32& count) const {
    count = kCameraViewNum;
    return kCameraViews;
}

// The two lava checks are independent: a claw can touch lava while the body flag is clear, and the
// reverse.
void uGhA0::onStepTick() {
    sVelderEffect* effects = sVelderEffect::getInstance();
    const f32 depth = isArmored() ? 2.0f : 1.0f;
    for (u32 joint : kClawJoints) {
        const Joint* claw = getJoint(joint);
        sHavok* physics = sHavok::spInstance;
        if (!claw || !physics)
            continue;
        const ZeVector3 at = claw->mWorldMat.translation();
        ZeVector3 hit;
        // The ray starts well above the claw, so a claw sunk below the surface still finds it.
        // Unarmoured it runs from 200 above to 10 below the joint; armoured, from 400 above to 20
        // below.
        const s32 body = physics->castRay(&hit, at + ZeVector3(0.0f, 200.0f * depth, 0.0f),
                                          at - ZeVector3(0.0f, 10.0f * depth, 0.0f));
        if (body == kLavaBody && effects)
            effects->requestEffectKind4(kClawLavaEffect, kLavaBody, &hit, nullptr, nullptr, 0, 0, 0, 0);
    }
    if (!(mUCharFlag0 & kFlag0InLava))
        return;
    if (effects)
        effects->requestEffectKind4(kStandLavaEffect, kLavaBody, &mLavaPos, nullptr, nullptr, 0, 0, 0, 0);
    // Outside the effects check, so the sound still plays when there is no effect manager.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kMagmaBank, kGhA0MagmaSe, this, mLavaPos, nullptr, 0);
}
