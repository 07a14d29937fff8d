/*
 * Runs a gun that charges while its trigger is held and fires one homing bolt on release.
 * beginSustainedShot resets the charge, updateSustainedShot raises mChargeLevel, and fire turns
 * that level into a weak or strong bolt and moves mRno3 on to the end step. finishSustainedShot
 * then needs two calls to return to idle. mChargeStep serves both the charging phase and the
 * shot's end, so fire must zero it in between.
 */
#include "uWp03.h"

#include "GameShared.h"
#include "cResMan.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uShellEffect04.h"

ZE_CLASS_DEFINE_EX(uWp03, uWeapon, Unit, 0x04030000, 0)
cResMan uWp03::sResMan;

namespace {

constexpr u8 kWp03Effects[] = {0x40, 0x00, 0x00, 0x02, 0x08, 0x00, 0x00, 0x02, 0x41, 0x00,
                               0x00, 0x02, 0x42, 0x00, 0x00, 0x02, 0x42, 0x00, 0x00, 0x02,
                               0x43, 0x00, 0x00, 0x02, 0x9A, 0x01, 0x00, 0x05};
// The third entry is null because this gun has no motion file. The second sound bank is the one
// wp06 loads as its first.
constexpr uWeapon::ClassResources kWp03Files = {"wp03",
                                                "model\\wp\\wp03\\wp03",
                                                nullptr,
                                                "collision\\wp\\wp03\\wp03",
                                                "WP\\WP_0300\\WP_0300",
                                                "WP\\WP_0600\\WP_0600",
                                                kWp03Effects,
                                                sizeof(kWp03Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp03Standard = {2,     0,      9,      2, "Energy-Gun", 2,     1,  10, 8000.0f,
                                        12.0f, 100000, 100000, 0, -1,           -1,    -1, 0,  10,
                                        0,     0,      50,     1, 55000,        35000, 10, 0,  2};

}  // namespace

// Records 0 and 3 are the plain standard; the others change nothing but ShootInterval. Position
// selects the record, so the order matters.
const cWeaponParam uWp03::kParam[cWeaponParam::RecordNum] = {
    kWp03Standard,
    withChanges(kWp03Standard, [](cWeaponParam& r) { r.ShootInterval = 13; }),
    withChanges(kWp03Standard, [](cWeaponParam& r) { r.ShootInterval = 24; }),
    kWp03Standard,
    withChanges(kWp03Standard, [](cWeaponParam& r) { r.ShootInterval = 3; }),
};

uWp03::uWp03() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp03::~uWp03() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uShellEffect04::releaseResources(0);
        uShellEffect04::releaseResources(3);
    });
}

void uWp03::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp03", "Wp03 Param", sResMan);
}

bool uWp03::requestResources() {
    // The chain stops at the first request that fails. Types 0 and 3 are the weak and strong
    // bolts, and the destructor gives back the same two.
    return requestClassResources(sResMan, kWp03Files) && uShellEffect04::requestResources(0) &&
           uShellEffect04::requestResources(3);
}

bool uWp03::bindResources() { return requestResources() && applyClassResources(sResMan, kWp03Files); }

void uWp03::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 1;
    mChargeStep = 0;
    mChargeSeStep = 0;
    mpDistanceScoreTable = kDistanceScores;
    mpAngleScoreTable = kAngleScores;
}

void uWp03::clearSlotLock() {
    uCharacter* holder = getHolderChar();
    // Without an enabled holder there is no lock to clear, and the call does nothing.
    if (holder && holder->isEnable())
        holder->clearMultiLock(getSlotNo());
}

void uWp03::onDrop() {
    uWeapon::onDrop();
    clearSlotLock();
}

void uWp03::onEquip() {
    uWeapon::onEquip();
    clearSlotLock();
}

bool uWp03::isHolderRemote() const {
    const uCharacter* holder = getHolderChar();
    // Online this is true even for the local player's own gun, and a gun without a holder also
    // counts as remote.
    return sNetwork::isOnlinePlay() || !holder || holder->mControlStatus != ControlPlayer;
}

void uWp03::beginSustainedShot() {
    // Step 0 arms the one-time full-charge branch in updateSustainedShot.
    mChargeStep = 0;
    mFTimer1 = 1.0f;
    mChargeLevel = 0;
    requestMuzzleEffect(0x2000040, isHolderRemote(), kChargeSynchro);
    setSynchroFlag(kChargeSynchro);
    playClassSe(10, mMuzzleJntNo);
    mChargeSeStep = 1;
}

// While the trigger is held the charge builds; once strong, the full-charge glow and sounds play once.
void uWp03::updateSustainedShot() {
    const bool strong = holdCharge(kChargeLimit, kStrongCharge);
    mReaction = strong ? 2 : 1;
    // Level 1 is reached on the first held update, but fire treats levels 0 and 1 alike: both give
    // the weak bolt.
    mChargeLevel = strong ? 2 : 1;
    if (strong && mChargeStep == 0) {
        mChargeStep = 1;
        requestMuzzleEffect(kFullChargeEffect, isHolderRemote(), kChargeSynchro);
        playClassSe(11, mMuzzleJntNo);
        playClassSe(12, mMuzzleJntNo);
        mChargeSeStep = 2;
    }
}

void uWp03::onChargeCancel() {
    if (mChargeSeStep == 2)
        stopClassSe(12);
    if (mChargeSeStep == 1 || mChargeSeStep == 2)
        stopClassSe(10);
    // Zeroing the step makes a repeated call harmless. That happens on a normal shot, where fire
    // calls this and finishSustainedShot calls it again.
    mChargeSeStep = 0;
}

// After the release the charge sounds stop and the level is kept; the next frame the charge and the
// slot's lock are cleared and the gun idles.
void uWp03::finishSustainedShot() {
    // fire leaves mChargeStep at 0, so the first call lands here and sets it to 1; the second call
    // falls through to the clean-up.
    if (mChargeStep == 0) {
        mChargeStep = 1;
        onChargeCancel();
        mLastChargeLevel = mChargeLevel;
        return;
    }
    mChargeStep = 0;
    mChargeLevel = 0;
    clearSlotLock();
    mRno3 = StepIdle;
}

// One bolt, strong at charge level 2, homing on the slot's lock and paid from the holder's energy; a
// holder without enough energy fires nothing.
void uWp03::fire() {
    ZeVector3 from;
    getAimPos(from);
    // Both steps are set before the energy check, so a refused shot still runs through the end
    // step and back to idle.
    mChargeStep = 0;
    mRno3 = StepSustainEnd;
    const bool strong = mChargeLevel == 2;
    // At charge level 2 with net mode 1 the type is 3 + 1 = 4; a weak shot in the same mode is
    // type 1.
    const u8 type = u8((strong ? 3 : 0) + getNetMode());
    onChargeCancel();
    uCharacter* holder = getHolderChar();
    if (!holder || isRefusedForEnergy(*holder))
        return;
    cUnit* target = nullptr;
    s32 joint = -1;
    takeSlotLock(*holder, target, joint);
    ZeVector3 to;
    spreadShot(to, from, mTargetPos, 0);
    // A bolt that could not be made costs no energy and shows no flash, which is why the payment
    // comes last.
    if (!shootBolt(type, from, to, target, joint))
        return;
    requestMuzzleEffect(strong ? 0x2000043 : 0x2000042, isMuzzleRemoteVariant());
    if (mMuzzleJntNo >= 0)
        playClassSe(strong ? 1 : 0, mMuzzleJntNo);
    consumeChargeEnergy(holder);
}

void uWp03::onNetCreate() {
    // These are the weak and strong types that fire computes when the net mode is 1.
    for (u8 type : {1, 4})
        registerParamTable(&uShellEffect04::getRow(type).mParam);
}
