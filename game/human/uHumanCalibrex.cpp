// The player's self-repair: when it starts, how it turns energy into life and when it cools down.
#include "GameShared.h"
#include "uHuman.h"

#include "cGameAreas.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

namespace {

enum CalibrexState : u32 { CalibrexIdle = 0, CalibrexBoot = 1, CalibrexHeal = 2, CalibrexCool = 3 };

constexpr u32 kSynchroStarted = 1u << 3;
constexpr u32 kSynchroFastHeal = 1u << 5;
constexpr u32 kSystemTrialKeep = sVelderMain::SystemKeepLifeEnergy;
constexpr u32 kAttackLethal = 1u << 28;
constexpr f32 kBootTime = 10.0f;  // frames
constexpr f32 kDecTime = 2.0f;
constexpr f32 kLowLife = 0.3f;
constexpr f32 kRescueInvincible = 60.0f;  // frames
constexpr u32 kStartSound = 32;

/// Trial battle while the player keeps life and energy.
bool isTrialKeep() {
    const sVelderMain* main = sVelderMain::getInstance();
    return cGameAreas::isTrialBattle() && main && (main->mSystemFlag & kSystemTrialKeep);
}

bool isSpecialMode() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && main->mSpCharMode != 0;
}

}  // namespace

bool uHuman::calibrexNeedsHeal() const {
    return mControlStatus == ControlPlayer && !sNetwork::isOnlinePlay() && !isTrialKeep() &&
           !isSpecialMode() && !isDeadState() && mLifeMax > 0.0f && mLife / mLifeMax < 1.0f &&
           mEnergy != 0.0f;
}

// Starts healing; the glow effects and the start sound play only once per repair.
void uHuman::calibrexStart() {
    mCalibrexRno = CalibrexHeal;
    mCalibrexDecTimer = kDecTime;
    mCalibrexLifeOdd = mCalibrexEnergyOdd = 0.0f;
    if (mSynchroFlag & kSynchroStarted)
        return;
    if (sVelderEffect* effects = sVelderEffect::getInstance()) {
        effects->requestEffectKind5(0x5000006, nullptr, nullptr, this, 255, 32, 0, 0, 0);
        effects->requestEffectKind5(0x5000005, nullptr, nullptr, this, 255, 8, 0, 0, 0);
    }
    mSynchroFlag |= kSynchroFastHeal;
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
        sound->playSeAt(mpResMan->getSound(kSoundSlotCommon), kStartSound, this, getPos(), this, 0);
    mSynchroFlag |= kSynchroStarted;
}

// One frame of the player's self-repair: energy turns into life, at a lower cost and rate while the life
// is low, with the fractions left from the last frame; false once the life is full or it cannot heal.
bool uHuman::calibrexTick() {
    if (isDeadState() || mControlStatus != ControlPlayer || mEnergy == 0.0f ||
        (!sNetwork::isOnlinePlay() && isTrialKeep()))
        return false;
    const bool low = mLifeMax <= 0.0f || mLife / mLifeMax < kLowLife;
    f32 cost = low ? (mCalibrexEnergyOdd + 1.0f) * 0.5f : mCalibrexEnergyOdd + 3.5f;
    f32 gain = low ? mCalibrexLifeOdd + 2.0f : mCalibrexLifeOdd + 7.0f;
    const sVelderMain* main = sVelderMain::getInstance();
    if (main && !main->mIsUseTurbo) {
        cost *= main->getDeltaTime();
        gain *= main->getDeltaTime();
    }
    addEnergy(-cost);
    mCalibrexEnergyOdd = 0.0f;
    mCalibrexDecTimer = kDecTime;
    addLife(gain);
    mCalibrexLifeOdd = 0.0f;
    if (s32(mLife) == s32(mLifeMax))
        return false;
    if (low)
        mSynchroFlag |= kSynchroFastHeal;
    mSynchroFlag |= kSynchroStarted;
    return true;
}

// The self-repair waits for a need, boots up for `kBootTime` frames, heals until full or out of energy,
// and cools down before it can start again.
void uHuman::updateCalibrex() {
    switch (mCalibrexRno) {
    case CalibrexIdle:
        if (calibrexNeedsHeal()) {
            mCalibrexRno = CalibrexBoot;
            mCalibrexBootTimer = kBootTime;
        }
        break;
    case CalibrexBoot:
        mCalibrexBootTimer -= frameStep();
        if (mCalibrexBootTimer <= 0.0f)
            calibrexStart();
        break;
    case CalibrexHeal:
        if (!calibrexTick()) {
            mCalibrexRno = CalibrexCool;
            mCalibrexIdleTimer = 0.0f;
        }
        break;
    default:
        mCalibrexIdleTimer -= frameStep();
        if (mCalibrexIdleTimer <= 0.0f)
            mCalibrexRno = CalibrexIdle;
        break;
    }
}

// A hit that would have killed the player offline: with energy left and the life above the low share
// before it, the player keeps one point of life, turns invulnerable for a moment and starts to repair.
bool uHuman::calibrexRescue(f32 oldLife, const cHitParam& attack) {
    if (attack.mParam.Attribute & kAttackLethal)
        return false;
    if (mControlStatus != ControlPlayer || sNetwork::isOnlinePlay() || isSpecialMode() || mLifeMax <= 0.0f ||
        oldLife / mLifeMax < kLowLife || mEnergy == 0.0f)
        return false;
    calibrexStart();
    mLife = 1.0f;
    mMutekiTimer += kRescueInvincible;
    return true;
}
