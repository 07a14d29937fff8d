/*
 * Implements a weapon whose flame is one lasting effect, while separate bullets do the hitting.
 * beginSustainedShot resets the steps, updateSustainedShot lights the flame and keeps it burning,
 * and finishSustainedShot or cancelCharge puts it out. fire ties the two together by setting
 * mFlameTime back to zero, so steady shots hold off the time limit. The effect follows a bit in
 * mSynchroFlag, and the sounds come in pairs: loop 0 ends with tail 2, loop 1 with tail 3.
 */
#include "uWp0F.h"

#include "GameShared.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp0F, uWeapon, Unit, 0x040F0000, 0)
cResMan uWp0F::sResMan;

namespace {

constexpr u8 kWp0FEffects[] = {0x3F, 0x00, 0x00, 0x02, 0x64, 0x00, 0x00, 0x02,
                               0x99, 0x01, 0x00, 0x05, 0xFB, 0x00, 0x00, 0x06};
constexpr uWeapon::ClassResources kWp0FFiles = {"Wp0F",
                                                "model\\wp\\Wp0F\\Wp0F",
                                                "motion\\wp\\Wp0F\\Wp0f",
                                                "collision\\wp\\Wp0F\\Wp0f",
                                                "WP\\WP_0F00\\WP_0F00",
                                                nullptr,
                                                kWp0FEffects,
                                                sizeof(kWp0FEffects),
                                                false,
                                                0};
constexpr cWeaponParam kWp0FStandard = {4,    0,      1,      1, "Burner", 1,     1,  4,  1500.0f,
                                        0.0f, 100000, 100000, 0, -1,       -1,    -1, 40, 10,
                                        0,    0,      10,     0, 25000,    25000, 6,  0,  1};

}  // namespace

const cWeaponParam uWp0F::kParam[cWeaponParam::RecordNum] = {
    kWp0FStandard,
    withChanges(kWp0FStandard, [](cWeaponParam& r) { r.Range = 2000.0f; }),
    withChanges(kWp0FStandard, [](cWeaponParam& r) { r.Range = 1000.0f; }),
    withChanges(kWp0FStandard, [](cWeaponParam& r) { r.Range = 1000.0f; }),
    withChanges(kWp0FStandard, [](cWeaponParam& r) { r.Range = 1000.0f; }),
};

uWp0F::uWp0F() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp0F::~uWp0F() {
    stopClassSounds();
    // Type 27 is the number used for the request, the bullets and the registered record as well,
    // so all of them have to change together.
    releaseResourcesOnce(&sResMan, [] { uShellEffect00::releaseResources(27); });
}

void uWp0F::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp0F", "Wp0F Param", sResMan);
}

bool uWp0F::requestResources() {
    return requestClassResources(sResMan, kWp0FFiles) && uShellEffect00::requestResources(27);
}

bool uWp0F::bindResources() { return requestResources() && applyClassResources(sResMan, kWp0FFiles); }

void uWp0F::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 1;
    mChargeLevel = 0;
}

void uWp0F::onNetCreate() { registerParamTable(&uShellEffect00::getRow(27).mParam); }

s32 uWp0F::getLoopSound() const {
    const auto* parent = zeCast<uCharacter>(getParent());
    return isLocalPlayer(parent) ? 0 : 1;
}

void uWp0F::fire() {
    if (!getHolderChar())
        return;
    // Restarts the burn limit. A call without a holder has returned before this and does not
    // prolong the flame.
    mFlameTime = 0.0f;
    ZeVector3 from, to;
    aimAtTarget(from, to);
    const bool local = mControlStatus == ControlPlayer;
    // Only a player-controlled weapon takes a shot id; other shots pass 0.
    shootBullet(27, from, to, local, local ? takeShotIds(1) : 0);
}

void uWp0F::beginSustainedShot() {
    mFlameStep = 0;
    mSynchroFlag = 0;
    mFlameTime = 0.0f;
}

// The flame lights a frame after the trigger, with its loop sound (the previous tail sound cut), then
// burns while the holder has energy and holds the trigger, up to a time limit, paying energy each frame; a
// puppet's flame burns for a set time.
void uWp0F::updateSustainedShot() {
    switch (mFlameStep) {
    case 0:
        mFlameStep = 1;
        break;
    case 1: {
        // The step moves on even when there is no effect manager, so the effect is requested once
        // a burn and not retried.
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind6(0x60000FB, nullptr, nullptr, this, 0, kFlameSynchro, 0, 18, -1);
        setSynchroFlag(kFlameSynchro);
        mFlameStep = 2;
        sVelderSound* sound = sVelderSound::spInstance;
        if (mMuzzleJntNo >= 0 && getParent() && sound && sResMan.getItem()) {
            const s32 loop = getLoopSound();
            // The tail of an earlier burn may still be sounding, and would overlap the new loop.
            sound->stopSeNo(sResMan.getSound(0), loop + 2);
            playClassSe(loop, mMuzzleJntNo);
        }
        break;
    }
    default: {
        uCharacter* holder = getHolderChar();
        if (!holder) {
            mRno3 = StepSustainEnd;
            return;
        }
        // Energy is paid before the test below, so a payment that empties the holder ends the
        // flame in this same update.
        consumeChargeEnergy(holder);
        mFlameTime += frameStep();
        // A puppet's flame goes by time alone, not by energy or trigger. With a frame step of 1.0
        // and no further shot, a local flame still burns at 19 and ends at 20, and a puppet's
        // burns at 29 and ends at 30.
        const bool burning = holder->isPuppet()
                                 ? mFlameTime < kPuppetFlameTime
                                 : holder->mEnergy != 0.0f && (holder->mStatus & kTriggerStatus) &&
                                       mFlameTime <= kLocalFlameTime;
        if (burning)
            setSynchroFlag(kFlameSynchro);
        else
            mRno3 = StepSustainEnd;
        break;
    }
    }
}

void uWp0F::finishSustainedShot() {
    // Clearing the flag puts the effect out; the tail sound then needs a muzzle joint and a parent
    // to play from.
    mSynchroFlag = 0;
    mFlameStep = 0;
    mRno3 = StepIdle;
    if (mMuzzleJntNo >= 0 && getParent())
        playClassSe(getLoopSound() + 2, mMuzzleJntNo);
}

// A cancelled flame goes out at once, with its tail sound if the loop was still playing.
void uWp0F::cancelCharge() {
    // The state is cleared before the sound checks, so the flame goes out even when no sound can
    // be played.
    mStatus &= ~kStatusCharging;
    mRno3 = StepIdle;
    mFlameStep = 0;
    mSynchroFlag = 0;
    sVelderSound* sound = sVelderSound::spInstance;
    if (mMuzzleJntNo < 0 || !getParent() || !sound || !sResMan.getItem())
        return;
    const s32 loop = getLoopSound();
    // A burn cancelled before its loop began has nothing to count, and so gets no tail sound.
    if (sound->countSe(sResMan.getSound(0), loop, this, 0) > 0)
        playClassSe(loop + 2, mMuzzleJntNo);
}
