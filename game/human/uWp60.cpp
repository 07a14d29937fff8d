/*
 * Runs a mech arm weapon that drives out one short-range stake per shot and lets the spent case go
 * during the reload, not at the shot. `fire` takes the aim, starts the shot motion and hands the
 * stake to `shootBullet`. `startCartridge` zeroes the case count, `startReload` rewinds a small
 * step counter, and `updateReload` walks that counter and raises the count once enough frames have
 * passed. The resources sit in one static manager: `bindResources` requests them before it applies
 * them to the weapon, and the destructor gives them back.
 */
#include "uWp60.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "sVelderMain.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp60, uWeapon, Unit, 0x04600000, 0)
cResMan uWp60::sResMan;

namespace {

constexpr u8 kWp60Effects[] = {0x81, 0x00, 0x00, 0x02, 0x82, 0x00, 0x00, 0x02, 0xB9, 0x01,
                               0x00, 0x05, 0xBA, 0x01, 0x00, 0x05, 0x99, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp60Files = {"Wp60",
                                                "model\\wp\\Wp60\\Wp60",
                                                "motion\\wp\\Wp60\\Wp60",
                                                "collision\\wp\\Wp60\\Wp60",
                                                "WP\\WP_6000\\WP_6000",
                                                nullptr,
                                                kWp60Effects,
                                                sizeof(kWp60Effects),
                                                true,
                                                0};
constexpr cWeaponParam kWp60Standard = {
    6, 0, 7, 2, "Pile Bunker", 0,     1,  90, 1500.0f, 0.0f, 500000, 500000, 0, 3, 1, 10, 90, 10,
    0, 0, 0, 3, 65000,         40000, 12, 0,  1};

// `high` fills the upper half of the 64-bit word above the fixed 0x30, so 0x401 gives
// 0x40100000030. The cast to u64 has to come before the shift, because a 32-bit value can't be
// shifted by 32.
constexpr cHitParamRecord wp60ArmAttack(s32 point, u32 high) {
    return {point, 100, 1000, 4, 2, 2.0f, 3, 0, 0, u64(high) << 32 | 0x30, 0x100, 0.0f};
}

// The masks are part bits and don't overlap: parts 0 to 4, 5 to 10 and 11 to 16.
constexpr uWeapon::PartSet kWp60PartSets[3] = {{0x1F, 8, 6}, {0x7E0, 2, 0}, {0x1F800, 5, 3}};
constexpr u8 kStakeType = 28;
constexpr f32 kCaseFrames = 24.974916f;

}  // namespace

// Two groups of three; the first row of each group has 0x401 in its upper word, where the others
// have 0x1.
const cHitParamRecord uWp60::kAttack[6] = {
    wp60ArmAttack(500, 0x401), wp60ArmAttack(300, 0x1), wp60ArmAttack(200, 0x1),
    wp60ArmAttack(600, 0x401), wp60ArmAttack(450, 0x1), wp60ArmAttack(250, 0x1),
};

const cWeaponParam uWp60::kParam[cWeaponParam::RecordNum] = {
    kWp60Standard,
    withChanges(kWp60Standard,
                [](cWeaponParam& r) {
                    r.BulletNum = 5;
                    r.ReloadTime = 110;
                    r.VibTime = 20;
                    r.VibLevel = 1;
                }),
    kWp60Standard,
    kWp60Standard,
    kWp60Standard,
};

uWp60::uWp60() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp60::~uWp60() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(28);
    });
}

void uWp60::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp60", "Wp60 Param", sResMan);
}

bool uWp60::requestResources() {
    // The stake's resources are asked for only after the class's own request has returned true, so
    // a caller that gets false has to call again.
    return requestClassResources(sResMan, kWp60Files) && uShellEffect00::requestResources(28);
}

bool uWp60::bindResources() { return requestResources() && applyClassResources(sResMan, kWp60Files); }

void uWp60::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 2;
    mLoadTime = 0.0f;
    mLoadStep = 0;
}

void uWp60::onNetCreate() { registerParamTable(&uShellEffect00::getRow(kStakeType).mParam); }

void uWp60::onEquip() {
    uWeapon::onEquip();
    applyPartSet(kWp60PartSets);
}

void uWp60::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    // A dropped weapon shows the first part set whatever set it was held with; the rest must be
    // hidden first or both would be drawn.
    showParts(kWp60PartSets[0].mParts);
}

// One stake toward the aim with the shot motion and sound.
void uWp60::fire() {
    ZeVector3 from, to;
    getAimPos(from);
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    // The motion starts before the stake is made, so it plays even if `shootBullet` fails; the
    // sound below needs the stake.
    setMotion(0, 1, 0.0f, 0.0f, mBaseMotSpd, 0);
    // Writes `to`, which `shootBullet` reads on the next line.
    spreadShot(to, from, mTargetPos, getHoldSide());
    if (shootBullet(kStakeType, from, to, true, takeShotIds(1)))
        playClassSe(pickShotSe(0, 21, 17, 16), mMuzzleJntNo);
}

void uWp60::fireMuzzle() {
    ZeVector3 muzzle;
    getMuzzlePos(muzzle);
    const cGameAreas* area = cGameAreas::getInstance();
    // With no area object the muzzle counts as dry, and the dry effect id is used.
    const bool wet = area && area->hasWater() && area->isUnderWater(muzzle);
    requestMuzzleEffect(wet ? 0x2000082 : 0x2000081, isMuzzleRemoteVariant());
}

void uWp60::ejectCartridge() {
    const u32 side = getHoldSide();
    ejectDebris(u8(20 + side), 12);
}

void uWp60::startCartridge() {
    // Zero here keeps the shot from queuing a case; `updateReload` sets the count to 1 later.
    mCartridgeNum = 0;
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
}

void uWp60::playMotion(u32 motion) {
    setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0);
    requestMuzzleSmoke(0x50001B9, 0x50001BA);
}

void uWp60::startReload() {
    uWeapon::startReload();
    // Both values must go back to zero for each reload, or the step would still be 2 from the last
    // one and no case would be queued.
    mLoadTime = 0.0f;
    mLoadStep = 0;
}

// The spent case drops once `kCaseFrames` of the reload have passed.
void uWp60::updateReload() {
    // The time test is a strict "greater than". At a frame step of 1.0 the time reaches 25 on the
    // 25th call, which moves to step 1; the 26th call queues the case and moves to step 2, where
    // nothing more happens until the next `startReload`.
    if (mLoadStep == 0) {
        mLoadTime += frameStep();
        if (mLoadTime > kCaseFrames)
            mLoadStep = 1;
    } else if (mLoadStep == 1) {
        mCartridgeNum = 1;
        mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
        mLoadStep = 2;
    }
    // Tested on every call and apart from the sub-step, so the reload's end doesn't wait for the
    // case.
    if (isReloadDone())
        mRno3 = StepReloadEnd;
}
