/*
 * Runs a beam rifle that charges while the trigger is held and fires on release. The charge phase
 * raises the level to 1 and then 2, the shot reads that level for its beam, motion, sound and
 * heat, and the finishing phase clears it and waits out the recovery. One state variable serves
 * both the charge and the finishing phase with different meanings, so whatever moves from one to
 * the other must reset it to ShotIdle. Two flags remember which charge sounds were started, so
 * that they can be stopped at any point.
 */
#include "uWp42.h"

#include "GameShared.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uShellEffect02.h"
#include "uVelderEffectEdit.h"

ZE_CLASS_DEFINE_EX(uWp42, uWeapon, Unit, 0x04420000, 0)
cResMan uWp42::sResMan;

namespace {

constexpr u8 kWp42Effects[] = {0x08, 0x00, 0x00, 0x02, 0x09, 0x00, 0x00, 0x02, 0x0A, 0x00, 0x00,
                               0x02, 0x0C, 0x00, 0x00, 0x02, 0x5A, 0x01, 0x00, 0x05, 0x65, 0x01,
                               0x00, 0x05, 0x66, 0x01, 0x00, 0x05, 0x67, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp42Files = {"wp42",
                                                "model\\wp\\wp42\\wp42",
                                                "motion\\wp\\wp42\\wp42",
                                                "collision\\wp\\wp42\\wp42",
                                                "WP\\WP_4200\\WP_4200",
                                                nullptr,
                                                kWp42Effects,
                                                sizeof(kWp42Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp42Standard = {
    2, 0, 3,  2, "Laser-Rifle", 2,     1,  40, 20000.0f, 0.0f, 500000, 500000, 0x17FFF, -1, -1, -1, 60, 8,
    0, 0, 50, 3, 65000,         30000, 12, 0,  1};

/// The parts, muzzle and move-direction joints and the wet charge effect of one way of holding the rifle.
struct Wp42HoldSet {
    // Read as bits, the rows are separate blocks: 0 to 8, 9 to 17 and 18 to 25.
    u64 mParts;
    s16 mMuzzle;
    u8 mMoveDir;
    u32 mWetCharge;
};
constexpr Wp42HoldSet kWp42HoldSets[3] = {
    {0x3FC0000, 17, 23, 0x5000165}, {0x1FF, 3, 0, 0x5000166}, {0x3FE00, 9, 8, 0x5000167}};

}  // namespace

const cWeaponParam uWp42::kParam[cWeaponParam::RecordNum] = {
    kWp42Standard,
    kWp42Standard,
    kWp42Standard,
    kWp42Standard,
    withChanges(kWp42Standard, [](cWeaponParam& r) { r.ShootInterval = 27; }),
};

uWp42::uWp42() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp42::~uWp42() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        // 0 and 6 are the bases of the normal and the charged beam types in fire(), and the same
        // two that requestResources() asks for.
        uShellEffect02::releaseResources(0);
        uShellEffect02::releaseResources(6);
    });
}

void uWp42::registerProperties(ZePropertyList& list) {
    registerHeatClassPage(list, "Wp42", "Wp42 Param", sResMan, mIsOverHeat, mOverHeatGage);
}

bool uWp42::requestResources() {
    return requestClassResources(sResMan, kWp42Files) && uShellEffect02::requestResources(0) &&
           uShellEffect02::requestResources(6);
}

bool uWp42::bindResources() { return requestResources() && applyClassResources(sResMan, kWp42Files); }

void uWp42::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
    mShotState = ShotIdle;
    mIsChargeSe = 0;
    mIsFullChargeSe = 0;
}

void uWp42::onNetCreate() {
    // Types 1 and 7 are what fire() gets from its bases 0 and 6 when getNetMode() is 1.
    for (u8 type : {1, 4, 7})
        registerParamTable(&uShellEffect02::getRow(type).mParam);
}

void uWp42::onDrop() {
    uWeapon::onDrop();
    mShotState = ShotIdle;
    mChargeLevel = 0;
    hideAllParts();
    showParts(kWp42HoldSets[0].mParts);
}

void uWp42::onEquip() {
    uWeapon::onEquip();
    mShotState = ShotIdle;
    mFTimer1 = 1.0f;
    mChargeLevel = 0;
    // Everything is hidden first, so that the parts of an earlier hold do not stay visible beside
    // the new ones.
    hideAllParts();
    const Wp42HoldSet& set = kWp42HoldSets[getHoldSide()];
    showParts(set.mParts);
    mMuzzleJntNo = set.mMuzzle;
    mMoveDirJntNo = set.mMoveDir;
}

void uWp42::beginSustainedShot() {
    mShotState = ShotIdle;
    // The charge timer starts at 1, and updateSustainedShot() passes kChargedTime, 60, as the time
    // at which it is full.
    mFTimer1 = 1.0f;
    mChargeLevel = 0;
    requestMuzzleEffect(0x2000008, isNotLocalSoldier(), kChargeSynchro);
    setSynchroFlag(kChargeSynchro);
    playChargeSePair(11);
    mIsChargeSe = 1;
}

// While the trigger is held the charge builds; once full, the charged glow, sounds and motion play once,
// and motion 7 follows when that motion ends.
void uWp42::updateSustainedShot() {
    // The level is 1 from the first held update and 2 once charged; it does not return to 0 until
    // the shot is finished or the charge is dropped.
    const bool charged = holdCharge(kChargedTime, kChargedTime);
    mReaction = charged ? 3 : 4;
    mChargeLevel = charged ? 2 : 1;
    // ShotIdle here means that the full charge has not been announced yet. Leaving that state is
    // what keeps the effect, sounds and motion 5 from starting again on each later update.
    if (mShotState == ShotIdle && mChargeLevel > 1) {
        mShotState = ShotReleased;
        requestMuzzleEffect(0x2000009, isChargeRemote(), kChargeSynchro);
        ZeVector3 muzzle;
        if (isMuzzleUnderWater(muzzle)) {
            playWaterSeAt(muzzle);
            if (sVelderEffect* effects = sVelderEffect::getInstance())
                effects->requestEffectKind5(kWp42HoldSets[getHoldSide()].mWetCharge, &muzzle, nullptr, this,
                                            0, 0, 0, 18, -1);
        }
        playChargeSePair(13);
        mIsFullChargeSe = 1;
        startMotion(5);
    } else if (mShotState == ShotReleased && (getMotion(0).mState & Motion::StateEndPassed)) {
        mShotState = ShotRecovering;
        startMotion(7, 5.0f);
    }
}

void uWp42::onChargeCancel() {
    // The flags make a second call harmless: finishSustainedShot() calls this after the release
    // even if the charge sounds were stopped before.
    if (mIsChargeSe) {
        stopClassSe(11);
        stopClassSe(12);
        mIsChargeSe = 0;
    }
    if (mIsFullChargeSe) {
        stopClassSe(13);
        stopClassSe(14);
        stopClassSe(21);
        mIsFullChargeSe = 0;
    }
}

// After the release: the charge sounds stop and the level is kept; the next frame the charge and the
// holder's locks are cleared; the charged shot's motion then holds from frame 7, and once the recovery time
// is over the rifle returns to its stance (through motion 6 after a charged shot).
void uWp42::finishSustainedShot() {
    switch (mShotState) {
    case ShotIdle:
        mShotState = ShotReleased;
        onChargeCancel();
        // The level is cleared in the next step, but the last step still needs it to choose the
        // closing motion.
        mLastChargeLevel = mChargeLevel;
        break;
    case ShotReleased:
        mShotState = ShotRecovering;
        // Waits one call after the release because fireMuzzle() also reads the level: a flash
        // requested after this gets the normal id.
        mChargeLevel = 0;
        if (uCharacter* holder = getHolderChar())
            holder->clearMultiLock(getSlotNo());
        break;
    default: {
        Motion& layer = getMotion(0);
        // Motion 8 is the one fire() starts for a charged shot. Setting the bit again on later
        // updates changes nothing.
        if (layer.getMotionNo() == 8 && layer.mFrame >= 7.0f)
            layer.mAttr |= 1u << 4;
        if (mRecoverTimer > 0.0f)
            mRecoverTimer -= frameStep();
        // Tested again after the subtraction, so the update that uses up the timer also ends the
        // recovery. With a frame step of 1, the 60 set by fire() lasts 60 passes through this
        // case, after the two calls spent in the steps above.
        if (mRecoverTimer > 0.0f)
            break;
        mRno3 = StepIdle;
        mShotState = ShotIdle;
        if (mLastChargeLevel < 2)
            startMotion(0, 5.0f);
        else
            startMotion(6);
        break;
    }
    }
}

void uWp42::cancelCharge() {
    mShotState = ShotIdle;
    cancelHeldCharge(mRecoverTimer);
}

// One beam toward the aim: a normal beam up to charge level 1, a charged one that heats the gauge more at
// level 2; the recovery time starts with it.
void uWp42::fire() {
    // These three are set before the holder is checked, so a shot that finds no holder still goes
    // through the finishing phase and does not leave the rifle in its charge phase. ShotIdle makes
    // finishSustainedShot() begin at its first step.
    mShotState = ShotIdle;
    mRno3 = StepSustainEnd;
    mRecoverTimer = kRecoverTime;
    u8 type = 0;
    f32 heat = kNormalHeat;
    if (mChargeLevel <= 1) {
        type = u8(getNetMode());
        startMotion(1);
    } else if (mChargeLevel == 2) {
        type = u8(6 + getNetMode());
        startMotion(8);
        heat = kChargedHeat;
    }
    ZeVector3 from;
    getAimPos(from);
    uCharacter* holder = takeEnergyHolder();
    // Leaves before any heat is added; only a beam that could not be allocated still heats the
    // gauge.
    if (!holder)
        return;
    ZeVector3 to;
    spreadShot(to, from, mTargetPos, getHoldSide());
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect02))) {
        auto* beam = new (memory) uShellEffect02(from, to, holder, getParent(), type);
        playClassSe(mChargeLevel == 2 ? 2 : 0);
        // The id and control status are filled in before the beam is handed to the unit list.
        beam->mNetUniqueId = takeShotIds(1);
        beam->mControlStatus = mControlStatus;
        sUnit::spInstance->addUnit(kShotLine, beam);
    }
    addHeat(mOverHeatGage, mIsOverHeat, heat);
}

void uWp42::fireMuzzle() { requestMuzzleEffect(mChargeLevel == 2 ? 0x200000C : 0x200000A, isChargeRemote()); }
