// The mech's sound and effect requests: joint sounds and loops, cockpit voices and warnings, the blast,
// death-explosion and shock-wave shells, the enemy light, the damage smoke and a few shared routines.
#include "GameMath.h"
#include "GameShared.h"
#include "RigantModel.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uRigant.h"
#include "uShellEffectA3.h"
#include "uVelderEffectEdit.h"

#include <cmath>
#include <new>

namespace {

// updateWarning reloads this on each call whose check holds, so a warning must fail for this much
// frame step before its voice is heard. With a step of 1 the voice comes on the 150th failing
// call.
constexpr f32 kWarnDelay = 150.0f;
// How far above the mech the vertical search for the water surface starts. Both the going-down
// blast and the death explosion place their splash at the crossing it finds.
constexpr f32 kRigantSurfaceProbe = 10000.0f;
constexpr f32 kRigantLowLife = 0.3f;
constexpr f32 kBubbleInterval = 8.0f;
// Used both as the index into the joint map and as the joint the smoke and bubble effects are
// requested on.
constexpr u32 kSmokeJoint = 2;
constexpr u8 kRigantBlastKind = 9;
constexpr const char* kRigantBladeBank = "RG\\RG07\\RG_0700";

// Builds one table row at compile time. The row starts value-initialised, so a field that has no
// parameter here keeps its default.
constexpr cShellA3Param rigantBlast(s32 damage, s16 shrink, s16 blown, s16 stop, s16 back, f32 speed,
                                    s16 muteki, u64 attribute, u32 level, f32 first, f32 radius) {
    cShellA3Param row{};
    row.mParam.Point = damage;
    row.mParam.ShrinkPoint = shrink;
    row.mParam.BlownPoint = blown;
    row.mParam.HitStopTimer = stop;
    row.mParam.HitBackTimer = back;
    row.mParam.HitBackSpeed = speed;
    row.mParam.MutekiTimer = muteki;
    row.mParam.Attribute = attribute;
    row.mParam.DestructionLevel = level;
    row.mMoveTimer = first;
    row.mHitRadius = radius;
    return row;
}

// Rows are chosen by position, so their order must hold: requestDeathExplosion ends in row 4
// (damage 1000, radius 500), and a landing takes row 7 (300, radius 200) or, for model 0x33, row 8
// (2000, radius 1100). Add new rows at the end.
constexpr cShellA3Param kBlastRecords[] = {
    rigantBlast(1200, 1000, 1000, 8, 10, 3.0f, 25, 0x20, 0x200, 10.0f, 300.0f),
    rigantBlast(1800, 2000, 2000, 8, 10, 3.0f, 25, 0x20, 0x200, 10.0f, 500.0f),
    rigantBlast(1800, 5000, 4500, 0, 8, 20.0f, 25, 0x20, 0x40, 10.0f, 600.0f),
    rigantBlast(0, 0, 0, 0, 0, 0.0f, 0, 0x40031, 0x10, 130.0f, 350.0f),
    rigantBlast(1000, 3000, 3000, 0, 8, 20.0f, 25, 0x23, 0x40, 10.0f, 500.0f),
    rigantBlast(0, 0, 0, 0, 0, 0.0f, 0, 0x20, 0x200, 10.0f, 1200.0f),
    rigantBlast(0, 0, 0, 0, 0, 0.0f, 0, 0x20, 0x40, 10.0f, 1200.0f),
    rigantBlast(300, 800, 1000, 6, 10, 3.0f, 25, 0x20, 0x200, 10.0f, 200.0f),
    rigantBlast(2000, 5000, 10000, 6, 10, 3.0f, 25, 0x20, 0x200, 10.0f, 1100.0f),
};
constexpr u32 kBlastRecordNum = sizeof(kBlastRecords) / sizeof(kBlastRecords[0]);

// Models in this table speak from sound 111 upward in playCommonVoice and those in kVoiceTableB
// from 96. A model in neither table stays silent there.
constexpr u8 kVoiceTableA[] = {0x00, 0x03, 0x07, 0x08, 0x13, 0x30, 0x40, 0x41, 0x42, 0x50, 0x53, 0x80};
constexpr u8 kVoiceTableB[] = {0x01, 0x04, 0x05, 0x06, 0x16, 0x20, 0x31, 0x32, 0x33, 0x34,
                               0x37, 0x51, 0x54, 0x55, 0x56, 0x66, 0x81, 0x82, 0x84, 0xE0};

// The table's length comes from its type, so ids can be added to either voice table without
// touching a count.
template <size_t N>
bool listed(const u8 (&table)[N], u8 id) {
    for (u8 entry : table) {
        if (entry == id)
            return true;
    }
    return false;
}

/// The depth count of the bubbles at `point`: 12 deep, else 0.06 × the depth of a surface more than 20
/// above; 0 without one.
u32 bubbleCount(const ZeVector3& point) {
    cGameAreas* area = rigant_model::areas();
    if (!area)
        return 0;
    if (area->isDeepUnderWater(point))
        return 12;
    // The segment runs from kSmokeProbe above the point down to the point, so only a surface in
    // that span can count.
    ZeVector3 cross;
    if (!area->getWaterCrossing(cross, point + ZeVector3(0.0f, uRigant::kSmokeProbe, 0.0f), point))
        return 0;
    const f32 depth = cross.y - point.y;
    // The product is cut to a whole number: a depth of 50 gives 3 and one of 110 gives 6. Because
    // of the limit at 20 a nonzero answer is at least 1, as 21 gives 1.26 and so 1.
    return depth > 20.0f ? u32(depth * 0.06f) : 0;
}

}  // namespace

// The valid entries are 0 to 8; a larger one gives null, and spawnBlast hands that null straight
// to the shell's constructor.
const cShellA3Param* uRigant::getBlastRecord(u32 entry) {
    return entry < kBlastRecordNum ? &kBlastRecords[entry] : nullptr;
}

// Plays a sound of the bank called `bank` on one of the mech's joints. A missing sound service or
// a null bank makes it do nothing.
void uRigant::playNamedSe(const char* bank, s32 se, s32 joint, f32 param) {
    sVelderSound* sound = sounds();
    if (!sound || !bank)
        return;
    sound->playSeByNameJoint(bank, se, this, this, joint, this, 1);
    // -1 means "leave the parameter alone". The exact float comparison works because callers pass
    // the literal -1.0f; 0.0f is a real value and is sent on.
    if (param != -1.0f)
        sound->setSeParam14ByName(bank, se, this, param, 1);
}

void uRigant::playBankSeAtJoint(rSoundRequest* bank, s32 se, s32 joint, f32 param) {
    sVelderSound* sound = sounds();
    if (!sound || !bank)
        return;
    sound->playSeJoint(bank, se, this, this, joint, this, 1);
    if (param != -1.0f)
        sound->setSeParam14(bank, se, this, param, 1);
}

// Starts a looping sound and marks its slot, which stopNamedLoopSe needs in order to stop it. The
// mark does not depend on the sound having really started. A `flag` outside the slots still plays,
// but leaves no mark to stop it by.
void uRigant::playNamedLoopSe(u32 flag, const char* bank, s32 se, s32 joint, f32 param) {
    playNamedSe(bank, se, joint, param);
    if (flag < kLoopSeNum)
        mIsLoopSe[flag] = 1;
}

// Shares the slots of playNamedLoopSe, so a loop by name and a loop by bank pointer must not use
// the same `flag` at once.
void uRigant::playBankLoopSe(u32 flag, rSoundRequest* bank, s32 se, s32 joint, f32 param) {
    playBankSeAtJoint(bank, se, joint, param);
    if (flag < kLoopSeNum)
        mIsLoopSe[flag] = 1;
}

// Stops the loop only if its slot is marked, so repeated calls are harmless and return false. The
// result is true when a mark was cleared, even if there was no sound service or bank to pass the
// stop to.
bool uRigant::stopNamedLoopSe(u32 flag, const char* bank, s32 se, ZeObject* unit) {
    if (flag >= kLoopSeNum || mIsLoopSe[flag] != 1)
        return false;
    if (sVelderSound* sound = sounds(); sound && bank)
        sound->stopSeByNameOfUnit(bank, se, unit);
    mIsLoopSe[flag] = 0;
    return true;
}

// Follows the same slot rule as stopNamedLoopSe, with the bank given by pointer. `unit` should be
// the object the loop was started on, which is the mech itself for playBankLoopSe.
bool uRigant::stopBankLoopSe(u32 flag, rSoundRequest* bank, s32 se, ZeObject* unit) {
    if (flag >= kLoopSeNum || mIsLoopSe[flag] != 1)
        return false;
    if (sVelderSound* sound = sounds(); sound && bank)
        sound->stopSeOfUnit(bank, se, unit);
    mIsLoopSe[flag] = 0;
    return true;
}

// The common bank is taken from the mech's loaded resource set, so before the set has its item the
// call is silent.
void uRigant::playCommonSe(s32 se, s32 joint) {
    if (mpResMan && mpResMan->getItem())
        playBankSeAtJoint(mpResMan->getSound(kCommonSoundSlot), se, joint, -1.0f);
}

void uRigant::playCommonSeAt(s32 se, const ZeVector3& position) {
    sVelderSound* sound = sounds();
    if (sound && mpResMan && mpResMan->getItem()) {
        if (rSoundRequest* bank = mpResMan->getSound(kCommonSoundSlot))
            sound->playSeAt(bank, se, this, position, this, 1);
    }
}

// Model 0x07 answers any hit with sound 113 of its own bank and ignores `se`; the other models
// play `se` from the common bank.
void uRigant::playHitSe(s32 se, s32 joint) {
    if (mId == 0x07)
        playNamedSe(kRigantBladeBank, 113, joint, -1.0f);
    else
        playCommonSe(se, joint);
}

void uRigant::playCommonVoice(u32 n) {
    if (n >= 15)
        return;
    s32 se = -1;
    if (listed(kVoiceTableA, mId))
        se = s32(111 + n);
    else if (listed(kVoiceTableB, mId))
        se = s32(96 + n);
    // Joint -1 names no joint of the mech, and the 0.0f is sent as the sound's parameter because
    // only -1 suppresses it.
    if (se >= 0)
        playNamedSe(kCommonBank, se, -1, 0.0f);
}

// One warning slot. While `ok` holds, the slot is rearmed and its delay kept full; once it fails,
// the voice is spoken a single time after the delay has run out. A short dip that recovers within
// the delay is never spoken.
void uRigant::updateWarning(u32 index, bool ok, u32 voice) {
    if (ok) {
        mIsWarned[index] = false;
        mWarnTimer[index] = kWarnDelay;
    } else if (mWarnTimer[index] <= 0.0f && !mIsWarned[index]) {
        mIsWarned[index] = true;
        playCommonVoice(voice);
    }
}

// Each frame while piloted: the pilot's warnings as life falls under a half and a fifth and energy under
// 500, each once until it recovers; model 0x07 also speaks its line once.
void uRigant::updateWarningVoices() {
    // The delays run down before the piloted test, so they also pass while nobody is in the mech.
    // The slots themselves are only judged and rearmed while it is piloted.
    const f32 step = frameStep();
    for (f32& timer : mWarnTimer) {
        if (timer > 0.0f)
            timer -= step;
    }
    if (!(mStatus & kStatusPiloted))
        return;
    // A maximum of zero gives a ratio of 0, which counts as low life and avoids the division.
    const f32 ratio = mLifeMax > 0.0f ? mLife / mLifeMax : 0.0f;
    updateWarning(0, ratio >= 0.5f, 3);
    // Slots 0 and 1 are independent: a fall from 60% to 10% in one blow fails both, and both
    // voices are requested on the same call after the delay.
    updateWarning(1, ratio >= 0.2f, 4);
    updateWarning(2, mEnergy >= 500.0f, 5);
    if (mId == 0x07 && !mIsWarnedOnce) {
        mIsWarnedOnce = true;
        playCommonVoice(13);
    }
}

// Picks the above-water burst by model. The request for 0xE0 carries no position, unlike the other
// two, so `position` is not used for it.
void uRigant::requestBodyBlast(sVelderEffect& effect, const ZeVector3& position) {
    if (mId == 0x06 || mId == 0x16 || mId == 0x56 || mId == 0x66)
        effect.requestEffect(10, &position, nullptr, this, 0, 0, 0, kEffectLine);
    else if (mId == 0xE0)
        effect.requestEffect(191, nullptr, nullptr, this, 255, 0, 0, kEffectLine);
    else
        effect.requestEffect(9, &position, nullptr, this, 0, 0, 0, kEffectLine);
}

// The blast as a mech goes down: under water a burst with its splash at the surface, else the body blast;
// none over an abyss or when `skip`.
void uRigant::requestBlastEffect(bool skip, u32 kind) {
    (void)kind;
    if ((mUCharFlag0 & kFlag0Abyss) || skip)
        return;
    sVelderEffect* effect = effects();
    cGameAreas* area = rigant_model::areas();
    // Without the effect service the function leaves here, so the splash sound is not played
    // either.
    if (!effect)
        return;
    const ZeVector3 position = getPos();
    // Being under water at all is enough here, while requestDeathExplosion asks for deep water.
    // The same wreck in shallow water therefore gives the water burst here and the fireball there.
    if (area && area->hasWater() && area->isUnderWater(position)) {
        ZeVector3 surface;
        // The search goes straight down from far above to the mech. If no crossing is found, the
        // splash and its sound are left out but the burst at the mech still plays.
        if (area->getWaterCrossing(surface, position + ZeVector3(0.0f, kRigantSurfaceProbe, 0.0f),
                                   position)) {
            effect->requestEffect(294, &surface, nullptr, nullptr, 0, 0, 0, kEffectLine);
            if (sVelderSound* sound = sounds())
                sound->playSeByNameAt(kWaterBank, 27, this, surface, this, 0);
        }
        effect->requestEffect(309, &position, nullptr, this, 0, 0, 0, kEffectLine);
        return;
    }
    requestBodyBlast(*effect, position);
}

// The wreck's explosion: deep under water a burst with its splash at the surface, else the fireball (neither
// over an abyss); then always the explosion sound and its blast.
void uRigant::requestDeathExplosion() {
    sVelderEffect* effect = effects();
    sVelderSound* sound = sounds();
    cGameAreas* area = rigant_model::areas();
    const ZeVector3 position = getPos();
    const bool abyss = (mUCharFlag0 & kFlag0Abyss) != 0;
    // The abyss flag is tested first and rules out both the water burst and the fireball. The
    // sound and blast at the end lie outside this choice, so they happen in each case.
    if (!abyss && area && area->isDeepUnderWater(position)) {
        ZeVector3 surface;
        if (area->getWaterCrossing(surface, position + ZeVector3(0.0f, kRigantSurfaceProbe, 0.0f),
                                   position)) {
            if (effect)
                effect->requestEffect(294, &surface, nullptr, nullptr, 0, 0, 0, kEffectLine);
            if (sound)
                sound->playSeByNameAt(kWaterBank, 21, this, surface, this, 0);
        }
        if (effect)
            effect->requestEffect(293, &position, nullptr, nullptr, 0, 0, 0, kEffectLine);
        if (sound)
            sound->playSeByNameAt(kWaterBank, 24, this, position, this, 0);
    } else if (!abyss && effect) {
        effect->requestEffect(8, &position, nullptr, nullptr, 0, 0, 0, kEffectLine);
    }
    if (sound)
        sound->playSeByNameAt(kWeaponBank, 27, this, position, this, 0);
    spawnBlastShell();
}

namespace {

// Creates a blast shell 10 above the mech's position from the given table row and puts it in the
// shell line. Returns null, with nothing added, when no memory is left for the unit.
uShellEffectA3* spawnBlast(uRigant& mech, u32 record) {
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3));
    if (!memory)
        return nullptr;
    // The same point is passed for both positions the constructor takes.
    const ZeVector3 point = mech.getPos() + ZeVector3(0.0f, 10.0f, 0.0f);
    auto* shell = new (memory) uShellEffectA3(point, point, &mech, nullptr, uRigant::getBlastRecord(record),
                                              kRigantBlastKind, 0, 0, uShellEffectA3::kOwnRadius);
    // The shell takes the mech's control status before it joins the unit list, so it is already
    // marked with the mech's side when the list first holds it.
    shell->mControlStatus = mech.mControlStatus;
    sUnit::spInstance->addUnit(kShellLine, shell);
    return shell;
}

}  // namespace

// The blast of a wreck: row 4, with pad row 3 and a camera quake. spawnBlastRecord gives a shell
// alone, without the vibration and quake.
void uRigant::spawnBlastShell() {
    spawnBlast(*this, 4);
    requestPadVibration(3);
    requestCameraQuake(true);
}

void uRigant::spawnBlastRecord(u32 entry) { spawnBlast(*this, entry); }

void uRigant::spawnLandingShock() { spawnBlast(*this, mId == 0x33 ? 8 : 7); }

// A landing: the mech stops on its landing motion, and `variant` picks the dust (water, lava or ground, and
// model 0x33's big landing) and the footprints; the pad vibrates on row `padRow`, and a shock wave and the
// camera's quake follow.
void uRigant::playLandingSequence(u32 variant, u32 padRow) {
    // The speed is cleared first so that nothing left from the fall carries into the landing
    // motion.
    mSpd = ZeVector3();
    playMotion(getLandingMotion(), 0, false);
    sVelderEffect* effect = effects();
    cGameAreas* area = rigant_model::areas();
    const ZeVector3 position = getPos();
    // Only the dust depends on this bit. A `variant` of 0 still stops the mech, plays the motion,
    // vibrates the pad and spawns the shock wave.
    if (effect && (variant & LandingDust)) {
        // LandingShallow lowers the demand from deep water to any water. Without it a landing in
        // shallow water falls through to the lava or ground dust.
        const bool water = area && ((variant & LandingShallow) ? area->isUnderWater(position)
                                                               : area->isDeepUnderWater(position));
        // The order of the tests is the priority: model 0x33's big landing beats water, water
        // beats lava, and the ground dust is what remains.
        if (mId == 0x33 && (variant & LandingBig)) {
            effect->requestEffectKind4(0x400001C, 0, &position, nullptr, nullptr, 0, 0, 0, kEffectLine);
        } else if (water) {
            // Water and lava pass a fixed variation number, while the ground dust below passes the
            // material of the floor the mech stands on.
            effect->requestEffectKind4(0x400011F, 33, &position, nullptr, nullptr, 0, 0, 0, kEffectLine);
        } else if ((variant & LandingLava) && (mUCharFlag0 & kFlag0Lava)) {
            // The dust and its sound go to mLavaPos rather than to the mech's own position.
            effect->requestEffectKind4(0x4000162, 19, &mLavaPos, nullptr, nullptr, 0, 0, 0, kEffectLine);
            if (sVelderSound* sound = sounds())
                sound->playSeByNameAt(kMagmaBank, 8, this, mLavaPos, this, 0);
        } else {
            effect->requestEffectKind4(0x4000004, mScrAdj.mFloorMaterial, &position, nullptr, nullptr, 0, 0,
                                       0, kEffectLine);
        }
    }
    if (variant & LandingFeet) {
        requestGroundEffect(0x70000000, 0x4000003, getFootJointL(), getFootEffectScale());
        requestGroundEffect(0x70000001, 0x4000003, getFootJointR(), getFootEffectScale());
    }
    requestPadVibration(padRow);
    spawnLandingShock();
    requestCameraQuake(true);
}

// Runs the enemy light as a latch: the effect is requested once when an enemy starts piloting, and
// leaving that state clears the latch so the next enemy pilot gets a new request.
void uRigant::updateEnemyLight() {
    if (!(mStatus & kStatusPiloted) || mControlStatus != ControlEnemy) {
        mIsEnemyLightOn = false;
        return;
    }
    if (!mIsEnemyLightOn) {
        mIsEnemyLightOn = true;
        const s32 id = getEnemyLightEffectId();
        if (id != kNoEffect) {
            if (sVelderEffect* effect = effects())
                effect->requestEffectKind5(u32(id), nullptr, nullptr, this, 0, kSynchroEnemyLight, 0,
                                           kEffectLine, -1);
        }
    }
    // Raised on each call while the light is on, not just on the first, since the effect was
    // requested with this same bit. The early return above leaves it unset by this function.
    mSynchroFlag |= kSynchroEnemyLight;
}

// Each frame: below low life the body smokes from its smoke joint, or gives off bubbles under water; the
// smoke starts again when it crosses the water's surface.
void uRigant::updateDamageSmoke() {
    // The position of the mech stands in for models whose joint map has no smoke joint (0xFF).
    ZeVector3 point = getPos();
    const u8* map = getJointMap();
    if (map && map[kSmokeJoint] != 0xFF)
        getJointWorldPos(point, kSmokeJoint);
    cGameAreas* area = rigant_model::areas();
    mIsUnderWater = area && area->isUnderWater(point);
    // With a maximum of 1000 the damage shows below 300. A maximum of zero never counts as low.
    const bool low = mLifeMax > 0.0f && mLife < mLifeMax * kRigantLowLife;
    sVelderEffect* effect = effects();
    if (!low) {
        mIsDamageSynchroEffect = false;
    } else if (!mIsDamageSynchroEffect) {
        // The latch is set even under water, where nothing is requested yet; the bubbles then
        // begin on a later call through the last branch.
        mIsDamageSynchroEffect = true;
        if (!mIsUnderWater) {
            if (effect) {
                effect->requestEffect(5, nullptr, nullptr, this, kSmokeJoint, kSynchroDamage, 0, kEffectLine);
                effect->requestEffect(6, nullptr, nullptr, this, kSmokeJoint, kSynchroDamage, 0, kEffectLine);
            }
            mSynchroFlag |= kSynchroDamage;
        }
    } else if (mIsUnderWater != mIsUnderWaterOld) {
        mIsDamageSynchroEffect = false;
    } else if (!mIsUnderWater) {
        mSynchroFlag |= kSynchroDamage;
    } else {
        // The timer is tested before the step is added, so with a step of 1 bubbles come on each
        // eighth call. It restarts even when the count is 0, so a point too near the surface is
        // tried again only after a full interval.
        if (mBubbleTimer >= kBubbleInterval) {
            const u32 count = bubbleCount(point);
            if (effect && count > 0) {
                effect->requestEffect(310, nullptr, nullptr, this, kSmokeJoint, 0, count, kEffectLine);
                effect->requestEffect(311, nullptr, nullptr, this, kSmokeJoint, 0, count, kEffectLine);
            }
            mBubbleTimer = 0.0f;
        }
        mBubbleTimer += frameStep();
    }
    // Must stay last: the crossing test above compares against the state of the previous call.
    mIsUnderWaterOld = mIsUnderWater;
}

// Gives the lava effect and sound at mLavaPos, and does nothing for a mech that is not in lava.
void uRigant::onWaitLoop() {
    if (!(mUCharFlag0 & kFlag0Lava))
        return;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(0x4000165, 19, &mLavaPos, nullptr, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sounds())
        sound->playSeByNameAt(kMagmaBank, 2, this, mLavaPos, this, 0);
}

// Each frame while piloted: the player's mech takes the precise ground contact and no area group (model 0x31
// on the bridge stage also collides with the bridge); an enemy's returns to its placed group.
void uRigant::updateAreaGroup() {
    // Bits 8 to 19 of the stage number are compared, so 0x10612 matches as 0x106 and the low byte
    // does not matter.
    const bool bridgeStage = mId == 0x31 && ((cMissionStage::mMissionStageNo >> 8) & 0xFFF) == 0x106;
    constexpr u32 kBridgeAttr = 1u << 14;
    if (mControlStatus == ControlPlayer) {
        mAreaGroup = -1;
        mScrAdj.mPreciseCheck = true;
        if (bridgeStage)
            mScrAdj.mCollisionAttr |= kBridgeAttr;
        return;
    }
    // A control status that is neither player nor enemy gets the plain contact but keeps its area
    // group and bridge bit as they were.
    mScrAdj.mPreciseCheck = false;
    if (mControlStatus == ControlEnemy) {
        mAreaGroup = mAreaGroupOrg;
        // Takes back the bit the player branch added, so a mech that passes from player to enemy
        // stops colliding with the bridge.
        if (bridgeStage)
            mScrAdj.mCollisionAttr &= ~kBridgeAttr;
    }
}

// Turns two joints to face along the line between them, both with the same frame; `kind` says which of
// their axes follows the line and which stays up.
void uRigant::alignJointPair(u32 kind, u32 jointA, u32 jointB) {
    Joint* a = getJoint(jointA);
    Joint* b = getJoint(jointB);
    if (!a || !b)
        return;
    // Both positions are read before either matrix is written, so each joint keeps its place and
    // only its orientation changes.
    ZeVector3 posA, posB;
    getJointWorldPos(posA, jointA);
    getJointWorldPos(posB, jointB);
    // The line points from joint B to joint A, so swapping the two arguments turns the frame
    // around.
    ZeVector3 d = posA - posB;
    ZeVector3 up(0.0f, 1.0f, 0.0f);
    ZeMatrix frame = ZeMatrix::identity();
    switch (kind) {
    case 0:
        makeBasisYZ(frame, d, up);
        break;
    case 1:
        makeBasisFromAxes(frame, d, up);
        break;
    case 0x10:
        makeBasisXY(frame, d, up);
        break;
    case 0x20:
    case 0x21:
        makeBasisXZ(frame, d, up);
        break;
    case 0x11:
        makeBasisZX(frame, d, up);
        break;
    // An unknown `kind` leaves the identity, so both joints lose their rotation and stand along
    // the world axes.
    default:
        break;
    }
    // Row 3 holds the translation. The frame is copied into joint A before the row is overwritten
    // for joint B, so the two share the rotation and differ only in position.
    frame.setRow(3, posA, 1.0f);
    a->mWorldMat = frame;
    frame.setRow(3, posB, 1.0f);
    b->mWorldMat = frame;
}

// The strafe's blend of `direction` in the mech's own frame: `front` and `side` its shares, and bit 1 or 2
// (ahead or behind) with 4 or 8 (the negative or positive side); 16 alone for no direction.
u32 uRigant::getMoveDirWeights(const ZeVector3& direction, f32& front, f32& side) const {
    // The factor is 2π/4096, so a direction angle of 1024 is a quarter turn. The negative sign
    // undoes the mech's own turn and brings the direction into its frame.
    const f32 yaw = -f32(getDirAngle()) * 0.0015339808f;
    const f32 c = std::cos(yaw);
    const f32 s = std::sin(yaw);
    const f32 x = c * direction.x + s * direction.z;
    const f32 z = -s * direction.x + c * direction.z;
    // A component of exactly 0 takes the 2 or the 4, but its share is then 0, so that bit carries
    // no weight.
    const u32 flags = (z > 0.0f ? 1u : 2u) | (x > 0.0f ? 8u : 4u);
    const f32 sum = std::fabs(z) + std::fabs(x);
    if (sum != 0.0f) {
        // The shares add up to 1: with the mech at angle 0, a direction of (1, 0, 3) gives front
        // 0.75, side 0.25 and flags 9.
        front = std::fabs(z) / sum;
        side = std::fabs(x) / sum;
        return flags;
    }
    // No direction would divide by zero, so both shares are set to 1 and callers must look at the
    // 16 first.
    front = side = 1.0f;
    return 16;
}
