// The mech's deaths: the standard death with its blast, delay, explosion and report.
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sVelderSound.h"
#include "uRigant.h"

namespace {

constexpr f32 kDeathStartTimer = 5.0f;
constexpr f32 kStillDeathFrames = 60.0f;
constexpr s32 kBossSe = 83;
constexpr s32 kDeathSe = 84;
constexpr s32 kTrialBattle = 2;

bool isOnline() {
    const sNetwork* network = sNetwork::spInstance;
    return network && network->isSession();
}

bool isTrialBattle() {
    const sAreaManager* areas = sAreaManager::getInstance();
    return areas && areas->mGameMode == kTrialBattle;
}

}  // namespace

bool uRigant::isBossDeath() const { return (mStatus & kStatusReportDefeat) && (mId == 0x40 || mId == 0x41); }

void uRigant::stopDeathMusic() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(-1, 0, 30, 1);
}

void uRigant::reportDefeat() {
    if (sInfoManager* info = sInfoManager::spInstance)
        info->addBossDefeat();
}

bool uRigant::dieStandard() {
    const bool motion = hasDeathMotion7();
    const bool boss = isBossDeath();
    if (mRno3 <= 3)
        mFTimer0 -= getFrameStep();
    if (mRno3 != 4 && mJump.mMomentLand && (mStatus & kStatusPiloted))
        requestCamQuakeAt(ZeVector3(0.0f, 1.0f, 0.0f), 15, 100.0f, getPos(), 3, 500.0f);
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        startDeathMotion();
        mFTimer0 = kDeathStartTimer;
        if (!motion)
            mFTimer1 = kStillDeathFrames;
        requestBlastEffect(boss, 0);
        if (mId == 0x33 || mId == 0x41)
            playCommonSeAt(kBossSe, getPos());
        playCommonSeAt(kDeathSe, getPos());
        if ((mStatus & kStatusReportDefeat) &&
            (mId == 0x13 || mId == 0x30 || mId == 0x33 || mId == 0x40 || mId == 0x41))
            stopDeathMusic();
        return false;
    case 1:
        if (!(motion ? isLayer0Ended() : tickTimer1()))
            return false;
        mFTimer1 = getDeathDelay();
        mRno3 = 2;
        if (boss && mId == 0x40 && (isOnline() || !isTrialBattle())) {
            reportDefeat();
            mRno3 = 5;
        }
        return false;
    case 2:
        if (!tickTimer1())
            return false;
        requestDeathExplosion();
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem()) {
            if (rSoundRequest* bank = mpResMan->getSound(kCommonSoundSlot))
                sound->stopSeOfUnit(bank, kBossSe, this);
        }
        mFTimer0 = getDeathWait();
        mRno3 = 3;
        return false;
    case 3:
        if (mFTimer0 > 0.0f)
            return false;
        if (boss || (mStatus & kStatusReportDefeat))
            reportDefeat();
        mRno3 = boss ? 5 : 4;
        if (!isOnline() && isTrialBattle()) {
            dropPickups(ZeVector3(), mpCharParam ? f32(mpCharParam->mDieEnergyValue) : 0.0f);
            finishDeath();
        }
        return false;
    case 4:
        return true;
    default:
        return false;
    }
}
