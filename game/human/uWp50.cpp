#include "uWp50.h"
#include "GameShared.h"
#include "uShellModelB2.h"

#include "cResMan.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uOm8201.h"
#include "uShellModel.h"

ZE_CLASS_DEFINE_EX(uWp50, uWeapon, Unit, 0x04500000, 0)
cResMan uWp50::sResMan;

namespace {

constexpr u8 kWp50Effects[] = {0x16, 0x00, 0x00, 0x02, 0xE7, 0x00, 0x00, 0x05, 0xE8, 0x00, 0x00,
                               0x05, 0x5F, 0x00, 0x00, 0x02, 0x60, 0x00, 0x00, 0x02, 0x61, 0x00,
                               0x00, 0x02, 0x62, 0x00, 0x00, 0x02, 0x73, 0x00, 0x00, 0x02, 0x74,
                               0x00, 0x00, 0x02, 0x8D, 0x01, 0x00, 0x05, 0x8E, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp50Files = {"wp50",
                                                "model\\wp\\wp50\\wp50",
                                                "motion\\wp\\wp50\\wp50",
                                                nullptr,
                                                "WP\\WP_5000\\WP_5000",
                                                nullptr,
                                                kWp50Effects,
                                                sizeof(kWp50Effects),
                                                true,
                                                0};
constexpr cWeaponParam kWp50Standard = {3,    0,      22,     2,       "Cannon", 0,     1,  105, 15000.0f,
                                        0.0f, 500000, 500000, 0x17FFF, 15,       1,     15, 75,  10,
                                        0,    0,      100,    3,       65000,    40000, 20, 1,   0};

}  // namespace

const cWeaponParam uWp50::kParam[cWeaponParam::RecordNum] = {
    kWp50Standard, withChanges(kWp50Standard, [](cWeaponParam& r) { r.Range = 40000.0f; }),   kWp50Standard,
    kWp50Standard, withChanges(kWp50Standard, [](cWeaponParam& r) { r.ShootInterval = 70; }),
};

uWp50::uWp50() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp50::~uWp50() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellModelB2::releaseResources(0);
    });
}

bool uWp50::requestResources() {
    return requestClassResources(sResMan, kWp50Files) && uShellModelB2::requestResources(0);
}

bool uWp50::bindResources() {
    return requestResources() && applyClassResources(sResMan, kWp50Files) &&
           loadHit("collision\\wp\\wp50\\wp50");
}

void uWp50::initRoutine() {
    uWeapon::initRoutine();
    mUCharFlag1 &= ~Flag1Alive;
    ++mRno0;
    mReloadRno = 0;
}

namespace {

constexpr u64 kMainParts = 0xFF00;   // parts 8-15
constexpr u64 kOtherParts = 0x00FF;  // parts 0-7
constexpr f32 kShellShowFrames = 22.0f;

bool isFullCannonModel(u8 id) { return id == 0x04 || id == 0x54; }

}  // namespace

void uWp50::setShellParts(bool show) {
    const u32 first = mHandType == 1 ? 18 : 16;
    setPartsDisp(first, show);
    setPartsDisp(first + 1, show);
}

void uWp50::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    showParts(kMainParts);
}

void uWp50::updateHeld() {
    uWeapon::updateHeld();
    const Motion& layer = getMotion(0);
    if (layer.getMotionNo() == 0 && (layer.mState & Motion::StateEndPassed))
        setShellParts(false);
}

// Taken into a hand: the parts and muzzle of that hand's side; models without the full cannon hide two
// more parts.
void uWp50::onEquip() {
    const uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    uWeapon::onEquip();
    hideAllParts();
    const bool main = mHandType == 1;
    showParts(main ? kMainParts : kOtherParts);
    mMuzzleJntNo = main ? 16 : 7;
    mMoveDirJntNo = main ? 9 : 0;
    if (!isFullCannonModel(holder->mId)) {
        hidePart(main ? 14 : 6);
        hidePart(main ? 15 : 7);
    }
}

void uWp50::startReload() {
    uWeapon::startReload();
    setMotion(0, kReloadMotion, 0.0f, 0.0f, mBaseMotSpd, 0);
    mReloadStep = 0;
    mFTimer0 = 0.0f;
    setPartsDisp(mHandType == 1 ? 18 : 17, true);
}

// After the opening motion ends the shells show once `kShellShowFrames` have passed, and the closing
// motion plays.
void uWp50::updateReload() {
    uWeapon::updateReload();
    const Motion& layer = getMotion(0);
    switch (mReloadStep) {
    case 0:
        if (layer.mState & Motion::StateEndPassed)
            mReloadStep = 1;
        break;
    case 1:
        mFTimer0 += frameStep();
        if (mFTimer0 >= kShellShowFrames)
            mReloadStep = 2;
        break;
    case 2:
        setShellParts(true);
        setMotion(0, 3, 0.0f, 0.0f, mBaseMotSpd, 0);
        mReloadStep = 3;
        break;
    case 3:
        if (layer.mState & Motion::StateEndPassed)
            mReloadStep = 4;
        break;
    default:
        break;
    }
}

s32 uWp50::getShotSeNo() const {
    const uCharacter* holder = getHolderChar();
    if (!holder || holder->mControlStatus != ControlPlayer || holder->isPuppet())
        return 0;
    return mHandType == 1 ? 17 : 16;
}

// One shell toward the aim with the shot motion and sound; the reload starts over.
void uWp50::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    ZeVector3 from, to;
    getAimPos(from);
    setMotion(0, 1, 0.0f, 0.0f, mBaseMotSpd, 0);
    spreadShot(to, from, mTargetPos, mHandType == 1 ? 1 : 2);
    if (auto* shell = new uShellModelB2(from, to, holder, getParent(), getNetMode())) {
        shell->setControlStatus(mControlStatus);
        sUnit::spInstance->addUnit(kShotLine, shell);
        playClassSeAt(getShotSeNo(), from);
        shell->setPartsDisp(1, false);
    }
    mReloadRno = 0;
}

void uWp50::fireMuzzle() {
    ZeVector3 muzzle;
    const bool main = mHandType == 1;
    if (isMuzzleUnderWater(muzzle))
        requestMuzzleEffect(main ? 0x2000073 : 0x2000074, false);
    else
        requestMuzzleEffect(main ? 0x200005F : 0x2000061,
                            sNetwork::isOnlinePlay() || mControlStatus != ControlPlayer);
}

void uWp50::ejectCartridge() {
    const bool main = mHandType == 1;
    setShellParts(false);
    ejectDebris(main ? 14 : 15, main ? 17 : 8);
}

void uWp50::startCartridge() {
    mCartridgeNum = 1;
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
}

void uWp50::playReloadSound() {
    const uCharacter* holder = getHolderChar();
    const uCharacter* first = holder ? holder->mpWp[0] : nullptr;
    const bool second = mOwnerKind == OwnerMech && mHandType == 0 && first && first->mId == 0x50;
    playClassSe(second ? 6 : 5);
}

void uWp50::playMotion(u32 /*motion*/) {
    ZeVector3 muzzle;
    const bool main = mHandType == 1;
    if (isMuzzleUnderWater(muzzle)) {
        playWaterSeAt(muzzle);
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind5(main ? 0x500018D : 0x500018E, &muzzle, nullptr, this, 0, 0, 0, 18,
                                        -1);
    } else if (sVelderEffect* effects = sVelderEffect::getInstance()) {
        effects->requestEffectKind2(main ? 0x2000060 : 0x2000062, &muzzle, nullptr, this, 0, 0, 0, 0, 18, -1);
    }
}
