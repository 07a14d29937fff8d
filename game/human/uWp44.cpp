/*
 * Runs a shotgun whose drum shows its remaining shots as separate model parts. Dropping, equipping
 * and reloading first show a full drum and then hide the spent shots, counted from the magazine,
 * so the two steps must keep that order. A shot sends out several bullets with consecutive network
 * ids. Afterwards the sustained-shot steps turn the drum, eject a single case and hand over to the
 * end step when the drum has reached its frame.
 */
#include "uWp44.h"

#include "cGameAreas.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

#include <algorithm>

ZE_CLASS_DEFINE_EX(uWp44, uWeapon, Unit, 0x04440000, 0)
cResMan uWp44::sResMan;

namespace {

constexpr u8 kWp44Effects[] = {0x17, 0x00, 0x00, 0x02, 0x5C, 0x01, 0x00, 0x05, 0x71, 0x00, 0x00, 0x02,
                               0x6B, 0x01, 0x00, 0x05, 0x6C, 0x01, 0x00, 0x05, 0x6D, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp44Files = {"wp44",
                                                "model\\wp\\wp44\\wp44",
                                                "motion\\wp\\wp44\\wp44",
                                                "collision\\wp\\wp44\\wp44",
                                                "WP\\WP_4400\\WP_4400",
                                                nullptr,
                                                kWp44Effects,
                                                sizeof(kWp44Effects),
                                                true,
                                                0};
constexpr cWeaponParam kWp44Standard = {1,    2,      7,      2,       "Shotgun", 0,     15,  40, 2500.0f,
                                        0.0f, 500000, 500000, 0x17FFF, 25,        8,     100, 40, 20,
                                        0,    0,      10,     2,       55000,     40000, 12,  1,  1};

/// The parts of one hold: the body, the eight shots (first to last, the last hidden first) and the
/// joints, the shot sound, the case kind with its joint and the wet smoke.
struct Wp44HoldSet {
    u32 mBodyFirst;
    u32 mBodyLast;
    u32 mShotFirst;  // the shots shown at a reload
    u32 mShotLast;
    s32 mSpentFirst;  // the first shot part hidden when spent
    // +1 or -1, the direction in which the parts are used up. With three spent, the first row
    // hides 40, 39 and 38 and the last row 11, 12 and 13.
    s32 mSpentStep;
    s16 mMuzzle;
    u8 mMoveDir;
    s32 mShotSe;
    u8 mCase;
    u32 mCaseJoint;
    u32 mWetSmoke;
};
constexpr Wp44HoldSet kWp44HoldSets[3] = {{0, 2, 31, 40, 40, -1, 1, 0, 21, 4, 0, 0x500016B},
                                          {7, 10, 21, 30, 30, -1, 9, 8, 17, 5, 8, 0x500016C},
                                          {3, 6, 11, 20, 11, 1, 5, 4, 16, 6, 4, 0x500016D}};

}  // namespace

const cWeaponParam uWp44::kParam[cWeaponParam::RecordNum] = {
    kWp44Standard,
    kWp44Standard,
    kWp44Standard,
    kWp44Standard,
    withChanges(kWp44Standard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 27;
                    r.BulletNum = 100;
                }),
};

uWp44::uWp44() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp44::~uWp44() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        // The same 13 that requestResources() asks for and that fire() uses as its type base.
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(13);
    });
}

void uWp44::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp44", "Wp44 Param", sResMan);
}

bool uWp44::requestResources() {
    return requestClassResources(sResMan, kWp44Files) && uShellEffect00::requestResources(13);
}

bool uWp44::bindResources() { return requestResources() && applyClassResources(sResMan, kWp44Files); }

void uWp44::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
}

// Row 14 is 13 + getNetMode() for mode 1, the type fire() uses then.
void uWp44::onNetCreate() { registerParamTable(&uShellEffect00::getRow(14).mParam); }

u32 uWp44::getLoaded() const {
    const uCharacter* holder = getHolderChar();
    // An enemy's drum shows full whatever its magazine holds, so none of its shots are hidden.
    if (holder && holder->mControlStatus == ControlEnemy)
        return kDrumNum;
    // Limits the count to 0 through kDrumNum. hideSpent() subtracts it from kDrumNum in unsigned
    // numbers, where a larger count would wrap round to a huge loop.
    return mBulletNum <= 0 ? 0 : std::min<u32>(u32(mBulletNum), kDrumNum);
}

bool uWp44::isPairedOtherHand() const {
    const auto* parent = zeCast<uCharacter>(getParent());
    // True for hand type 0 of a mech that has a shotgun in slot 0; turnDrum() then picks another
    // sound, so the two hands differ.
    return mOwnerKind == OwnerMech && mHandType == 0 && parent && zeCast<uWp44>(parent->mpWp[0]);
}

void uWp44::showSet(u32 side) {
    const Wp44HoldSet& set = kWp44HoldSets[side];
    setPartsDisp(true, set.mBodyFirst, set.mBodyLast);
    // Shows the shots without regard to the magazine; hideSpent() has to follow to take away the
    // used ones.
    setPartsDisp(true, set.mShotFirst, set.mShotLast);
}

void uWp44::hideSpent(u32 side) {
    const Wp44HoldSet& set = kWp44HoldSets[side];
    const u32 spent = kDrumNum - getLoaded();
    // Only hides and does not bring parts back, so it is right only after the shots were shown or
    // while the count goes down.
    for (u32 i = 0; i < spent; ++i)
        setPartsDisp(u32(set.mSpentFirst + set.mSpentStep * s32(i)), false);
}

void uWp44::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    showSet(0);
    hideSpent(0);
    setDrum();
}

void uWp44::onEquip() {
    uWeapon::onEquip();
    hideAllParts();
    const u32 side = getHoldSide();
    showSet(side);
    mMuzzleJntNo = kWp44HoldSets[side].mMuzzle;
    mMoveDirJntNo = kWp44HoldSets[side].mMoveDir;
    hideSpent(side);
    setDrum();
}

void uWp44::beginSustainedShot() {
    turnDrum(1);
    // Allows one case for this shot; updateSustainedShot() sets it again once the ejection has
    // started.
    mPostShotFlag = 0;
    hideSpent(getHoldSide());
}

// After a shot the case ejects at its moment, and the drum turns on to its next chamber by its frame.
void uWp44::updateSustainedShot() {
    if (!mPostShotFlag && isCartridgeMoment(2) && ejectsOnReload()) {
        startCartridge();
        mPostShotFlag = 1;
    }
    const Motion& layer = getMotion(0);
    // The end of the motion counts as well, so the step cannot hang if the motion runs out before
    // the drum's frame.
    if (layer.mFrame >= getDrumFrame() || (layer.mState & Motion::StateEndPassed)) {
        setDrum();
        mRno3 = StepSustainEnd;
    }
}

void uWp44::startReload() {
    uWeapon::startReload();
    const Wp44HoldSet& set = kWp44HoldSets[getHoldSide()];
    // Fills the drum for the eye at the start of the reload. If the magazine ends up with fewer
    // shots than the drum holds, endReload() hides the difference.
    setPartsDisp(true, set.mShotFirst, set.mShotLast);
}

void uWp44::endReload() {
    setDrum();
    hideSpent(getHoldSide());
    mRno3 = StepIdle;
}

// One shot of `ShootNum` bullets: the first at the aim, the others scattered up to 400 on each axis by the
// holder's random numbers.
void uWp44::fire() {
    ZeVector3 muzzle;
    getMuzzlePos(muzzle);
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    const u32 side = getHoldSide();
    ZeVector3 aim;
    spreadShot(aim, muzzle, mTargetPos, side);
    // Added to the base 13, the net mode chooses the bullet type; onNetCreate() registers the row
    // that matches mode 1.
    const u8 type = u8(13 + getNetMode());
    // Falls back to one bullet when there are no parameters or ShootNum is not positive, so a shot
    // is not lost.
    const u32 count = mpParam && mpParam->ShootNum > 0 ? u32(mpParam->ShootNum) : 1;
    // Takes the ids for the whole shot at once, and each bullet adds its index: three bullets
    // starting at 100 get 100, 101 and 102.
    const u32 first = takeShotIds(count);
    auto* parent = zeCast<uCharacter>(getParent());
    for (u32 i = 0; i < count; ++i) {
        ZeVector3 target = aim;
        // Bullet 0 keeps the exact aim; without a parent character all bullets do.
        if (i > 0 && parent) {
            // A remainder of 0 gives -400 and 799 gives 399. Each scattered bullet draws three
            // numbers in the order x, y, z, so changing the order or count shifts every later
            // number taken from the same character.
            target.x += f32(s32(parent->getRandom() % 800) - 400);
            target.y += f32(s32(parent->getRandom() % 800) - 400);
            target.z += f32(s32(parent->getRandom() % 800) - 400);
        }
        shootBullet(type, muzzle, target, true, first + i);
    }
    const bool local = isLocalPlayer(holder);
    // Outside the loop: one sound for the shot, not one for each bullet.
    playClassSeAt(local ? kWp44HoldSets[side].mShotSe : 0, muzzle);
}

void uWp44::fireMuzzle() {
    const Joint* joint = mMuzzleJntNo >= 0 && getJointNum() ? getJoint(u32(mMuzzleJntNo)) : nullptr;
    const cGameAreas* area = cGameAreas::getInstance();
    // A missing joint or missing area data counts as dry, and the flash is still requested.
    const bool wet = joint && area && area->isUnderWater(joint->mWorldMat.translation());
    requestMuzzleEffect(wet ? 0x2000071 : 0x2000017, false);
}

void uWp44::ejectCartridge() {
    const Wp44HoldSet& set = kWp44HoldSets[getHoldSide()];
    const Joint* joint = getJointNum() ? getJoint(set.mCaseJoint) : nullptr;
    // Without a joint table the case appears at the gun's own matrix instead of the hold's case
    // joint.
    uOm8201::spawn(set.mCase, joint ? joint->mWorldMat : getOwnWorldMatrix(), false, 0.0f);
}

void uWp44::startCartridge() {
    // One case however many bullets the shot had.
    mCartridgeNum = 1;
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
}

// A motion of the gun, with smoke and a sound at the muzzle under water.
void uWp44::playMotion(u32 motion) {
    setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 4);
    ZeVector3 muzzle;
    // Above water only the motion plays. The call also fills in the muzzle position used below.
    if (!isMuzzleUnderWater(muzzle))
        return;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(kWp44HoldSets[getHoldSide()].mWetSmoke, &muzzle, nullptr, this, 0, 0, 0,
                                    18, -1);
    playWaterSeAt(muzzle);
}

void uWp44::turnDrum(u32 motion) {
    // Starts the motion at the drum's frame and not at 0, so the turn continues from the chamber
    // the drum stands at.
    setMotion(0, motion, 0.0f, getDrumFrame(), mBaseMotSpd, 4);
    playClassSe(isPairedOtherHand() ? 12 : 6);
}
