/*
 * Builds a charge while the trigger is held, then fires one bolt whose type, motion, sound, heat
 * and flash depend on whether the charge was full. mChargeLevel is 0 for none, 1 while building
 * and 2 when full; fire and fireMuzzle read it, so both must run before finishSustainedShot clears
 * it. mShotState is a step counter that updateSustainedShot and finishSustainedShot each use in
 * their own way, and fire resets it so that the second starts from its first step. Three flags
 * remember which charge sounds were started, and onChargeCancel uses them to stop only those.
 */
#include "uWp46.h"

#include "GameShared.h"
#include "cResMan.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uShellEffect02.h"
#include "uVelderEffectEdit.h"

ZE_CLASS_DEFINE_EX(uWp46, uWeapon, Unit, 0x04460000, 0)
cResMan uWp46::sResMan;

namespace {

constexpr u8 kWp46Effects[] = {0x1B, 0x00, 0x00, 0x02, 0x1C, 0x00, 0x00, 0x02, 0x1E, 0x00, 0x00, 0x02, 0x20,
                               0x00, 0x00, 0x02, 0x55, 0x00, 0x00, 0x02, 0x56, 0x00, 0x00, 0x02, 0x59, 0x00,
                               0x00, 0x02, 0x5B, 0x00, 0x00, 0x02, 0x57, 0x00, 0x00, 0x02, 0x58, 0x00, 0x00,
                               0x02, 0x5C, 0x00, 0x00, 0x02, 0x5E, 0x00, 0x00, 0x02, 0x5E, 0x01, 0x00, 0x05,
                               0x71, 0x01, 0x00, 0x05, 0x72, 0x01, 0x00, 0x05, 0x73, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp46Files = {"wp46",
                                                "model\\wp\\wp46\\wp46",
                                                "motion\\wp\\wp46\\wp46",
                                                "collision\\wp\\wp46\\wp46",
                                                "WP\\WP_4600\\WP_4600",
                                                nullptr,
                                                kWp46Effects,
                                                sizeof(kWp46Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp46Standard = {
    2, 0, 3,  2, "Laser-Rifle", 2,     1,  40, 20000.0f, 0.0f, 500000, 500000, 0x17FFF, -1, -1, -1, 60, 5,
    0, 0, 80, 3, 65000,         40000, 15, 0,  1};

/// The parts, muzzle and move-direction joints and effects of one way of holding the rifle.
struct Wp46HoldSet {
    u32 mFirstPart;
    u32 mLastPart;
    s16 mMuzzle;
    u8 mMoveDir;
    u32 mCharge;
    u32 mWetComplete;
    u32 mMuzzleFlash;
    u32 mChargedFlash;
};
// Indexed by getHoldSide(), so the side must be 0 to 2. The part ranges do not overlap.
constexpr Wp46HoldSet kWp46HoldSets[3] = {{24, 36, 26, 18, 0x200001B, 0x5000173, 0x200001E, 0x2000020},
                                          {0, 11, 8, 1, 0x2000055, 0x5000171, 0x2000059, 0x200005B},
                                          {12, 23, 17, 10, 0x2000057, 0x5000172, 0x200005C, 0x200005E}};
constexpr u32 kKeepAttr = 4;

}  // namespace

// Four identical records and a fifth that changes only the shot interval, to 27.
const cWeaponParam uWp46::kParam[cWeaponParam::RecordNum] = {
    kWp46Standard,
    kWp46Standard,
    kWp46Standard,
    kWp46Standard,
    withChanges(kWp46Standard, [](cWeaponParam& r) { r.ShootInterval = 27; }),
};

uWp46::uWp46() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp46::~uWp46() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uShellEffect02::releaseResources(9);
        uShellEffect02::releaseResources(15);
    });
}

void uWp46::registerProperties(ZePropertyList& list) {
    registerHeatClassPage(list, "Wp46", "Wp46 Param", sResMan, mIsOverHeat, mOverHeatGage);
}

bool uWp46::requestResources() {
    // The two shell types requested here, 9 and 15, are the base types fire builds on and the ones
    // the destructor releases.
    return requestClassResources(sResMan, kWp46Files) && uShellEffect02::requestResources(9) &&
           uShellEffect02::requestResources(15);
}

bool uWp46::bindResources() { return requestResources() && applyClassResources(sResMan, kWp46Files); }

void uWp46::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
    mShotState = ShotIdle;
    // Cleared so that onChargeCancel does not try to stop sounds this weapon has not started.
    mIsChargeSe = 0;
    mIsCompleteSe = 0;
    mIsCompleteLoopSe = 0;
}

void uWp46::onNetCreate() {
    for (u8 type : {10, 13, 16})
        registerParamTable(&uShellEffect02::getRow(type).mParam);
}

void uWp46::onDrop() {
    uWeapon::onDrop();
    mShotState = ShotIdle;
    mChargeLevel = 0;
    hideAllParts();
    // Ends at part 35, while hold set 0 runs to 36, so part 36 is shown only when equipped.
    setPartsDisp(true, 24, 35);
}

void uWp46::onEquip() {
    uWeapon::onEquip();
    mShotState = ShotIdle;
    mChargeLevel = 0;
    mFTimer1 = 1.0f;
    hideAllParts();
    const Wp46HoldSet& set = kWp46HoldSets[getHoldSide()];
    setPartsDisp(true, set.mFirstPart, set.mLastPart);
    mMuzzleJntNo = set.mMuzzle;
    mMoveDirJntNo = set.mMoveDir;
}

// A new charge: the charge glow on the hand's side and the charge sounds.
void uWp46::beginSustainedShot() {
    mShotState = ShotIdle;
    mFTimer1 = 1.0f;
    mChargeLevel = 0;
    const u32 side = getHoldSide();
    // Only a hand on side 0, under player control and outside online play, counts as not remote;
    // this sets one argument of the glow request.
    const bool remote = side != 0 || sNetwork::isOnlinePlay() || mControlStatus != ControlPlayer;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind2(kWp46HoldSets[side].mCharge, nullptr, nullptr, this, 0, kChargeSynchro,
                                    remote ? 1 : 0, 0, 18, -1);
    // The glow was requested with this same flag, so the request and this call must keep using one
    // bit.
    setSynchroFlag(kChargeSynchro);
    playChargeSePair(11);
    // Records that sounds 11 and 12 need stopping; onChargeCancel checks it.
    mIsChargeSe = 1;
}

// While the trigger is held the charge builds; once full, the charged glow, sound and motion play once,
// and motion 7 follows when that motion ends.
void uWp46::updateSustainedShot() {
    const bool charged = holdCharge(kChargeLimit, kChargedTime);
    mReaction = charged ? 3 : 4;
    mChargeLevel = charged ? 2 : 1;
    // Leaving ShotIdle here is what makes the full-charge effects play once, since the charge
    // stays at level 2 on the following frames. In this method ShotReleased means that motion 5 is
    // running and ShotRecovering that motion 7 has taken over.
    if (mShotState == ShotIdle && mChargeLevel == 2) {
        mShotState = ShotReleased;
        requestMuzzleEffect(0x200001C, false, kChargeSynchro);
        ZeVector3 muzzle;
        if (isMuzzleUnderWater(muzzle)) {
            if (sVelderEffect* effects = sVelderEffect::getInstance())
                effects->requestEffectKind5(kWp46HoldSets[getHoldSide()].mWetComplete, &muzzle, nullptr, this,
                                            0, 0, 0, 18, -1);
        }
        playChargeSePair(13);
        mIsCompleteSe = 1;
        mIsCompleteLoopSe = 1;
        startMotion(5, 0.0f, kKeepAttr);
    } else if (mShotState == ShotReleased && (getMotion(0).mState & Motion::StateEndPassed)) {
        mShotState = ShotRecovering;
        startMotion(7, 5.0f, 0);
    }
}

// Stops whichever charge sounds are playing.
void uWp46::onChargeCancel() {
    // Each flag is cleared after its sounds are stopped, so a repeated call does nothing.
    if (mIsChargeSe) {
        stopClassSe(11);
        stopClassSe(12);
        mIsChargeSe = 0;
    }
    if (mIsCompleteSe) {
        stopClassSe(13);
        mIsCompleteSe = 0;
    }
    if (mIsCompleteLoopSe) {
        stopClassSe(14);
        stopClassSe(21);
        mIsCompleteLoopSe = 0;
    }
}

// After the release: the charge sounds stop and the level is kept, the next frame the charge is cleared,
// and once the recovery time is over the rifle returns to its stance.
void uWp46::finishSustainedShot() {
    // First frame: the level is copied before it is cleared, because the closing motion below
    // still depends on it.
    if (mShotState == ShotIdle) {
        mShotState = ShotReleased;
        onChargeCancel();
        mLastChargeLevel = mChargeLevel;
        return;
    }
    // Second frame: there is no return here, so the recovery timer already starts counting down in
    // this same frame.
    if (mShotState == ShotReleased) {
        mShotState = ShotRecovering;
        mChargeLevel = 0;
        clearHolderChargeLevel();
    }
    mRecoverTimer -= frameStep();
    if (mRecoverTimer > 0.0f)
        return;
    mRno3 = StepIdle;
    mShotState = ShotIdle;
    // A shot below full charge goes back to motion 0, a full one to motion 6. mChargeLevel is
    // already 0 by now, hence the saved copy.
    if (mLastChargeLevel < 2)
        startMotion(0, 5.0f, 0);
    else
        startMotion(6, 0.0f, kKeepAttr);
}

void uWp46::cancelCharge() {
    // The step counter returns to its start so the next sustained step does not resume halfway.
    mShotState = ShotIdle;
    cancelHeldCharge(mRecoverTimer);
}

// One bolt toward the aim, charged or normal, heating the gauge by its kind; the recovery starts with it.
void uWp46::fire() {
    // State and recovery time are set before the holder is checked, so a shot without a holder
    // still passes through recovery instead of leaving the weapon stuck in its firing step.
    mShotState = ShotIdle;
    mRno3 = StepSustainEnd;
    mRecoverTimer = kRecoverTime;
    const bool charged = mChargeLevel == 2;
    // The net mode is added to the base type: mode 0 gives 9 or 15, mode 1 gives 10 or 16. The
    // last two are among the rows registered in onNetCreate.
    const u8 type = u8((charged ? 15 : 9) + getNetMode());
    startMotion(charged ? 8 : 1, 0.0f, kKeepAttr);
    ZeVector3 muzzle;
    getMuzzlePos(muzzle);
    // With no holder there is no bolt, no sound and no heat, though the fire motion has already
    // started.
    uCharacter* holder = takeEnergyHolder();
    if (!holder)
        return;
    ZeVector3 to;
    spreadShot(to, muzzle, mTargetPos, getHoldSide());
    // A failed allocation skips the bolt, its sound and its shot id, but the heat below is still
    // added.
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect02))) {
        auto* bolt = new (memory) uShellEffect02(muzzle, to, holder, getParent(), type);
        playClassSe(charged ? 2 : 0);
        bolt->mNetUniqueId = takeShotIds(1);
        bolt->mControlStatus = mControlStatus;
        sUnit::spInstance->addUnit(kShotLine, bolt);
    }
    addHeat(mOverHeatGage, mIsOverHeat, charged ? kChargedHeat : kNormalHeat);
}

void uWp46::fireMuzzle() {
    const u32 side = getHoldSide();
    const Wp46HoldSet& set = kWp46HoldSets[side];
    const bool remote = side != 0 || sNetwork::isOnlinePlay() || mControlStatus != ControlPlayer;
    // Needs the charge level of the shot just fired; once finishSustainedShot has cleared it, the
    // normal flash would be chosen.
    requestMuzzleEffect(mChargeLevel == 2 ? set.mChargedFlash : set.mMuzzleFlash, remote);
}
