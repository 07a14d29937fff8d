/*
 * Fires split-shot grenades and keeps the drum motion, reload pieces and smoke matched to the
 * shots left. turnDrum starts the drum motion at a frame worked out from the loaded count;
 * updateSustainedShot watches for the end of that 30-frame stretch and then moves to the closing
 * step. onEquip chooses one of three hold sets by hold side and stores the muzzle joint that
 * fireMuzzle reads, so equipping has to come before firing. The resource set is static and shared
 * by the class; bindResources applies it only once the request has succeeded.
 */
#include "uWp45.h"

#include "cGameAreas.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uOm8201.h"
#include "uShellModel.h"
#include "uShellModel06.h"

ZE_CLASS_DEFINE_EX(uWp45, uWeapon, Unit, 0x04450000, 0)
cResMan uWp45::sResMan;

namespace {

constexpr u8 kWp45Effects[] = {0x18, 0x00, 0x00, 0x02, 0xE2, 0x00, 0x00, 0x05, 0xE3, 0x00, 0x00, 0x05,
                               0xE4, 0x00, 0x00, 0x05, 0x5D, 0x01, 0x00, 0x05, 0x72, 0x00, 0x00, 0x02,
                               0x6E, 0x01, 0x00, 0x05, 0x6F, 0x01, 0x00, 0x05, 0x70, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp45Files = {"wp45",
                                                "model\\wp\\wp45\\wp45",
                                                "motion\\wp\\wp45\\wp45",
                                                "collision\\wp\\wp45\\wp45",
                                                "WP\\WP_4500\\WP_4500",
                                                nullptr,
                                                kWp45Effects,
                                                sizeof(kWp45Effects),
                                                true,
                                                0};
constexpr cWeaponParam kWp45Standard = {5,    0,      7,      2,       "Grenade", 0,     1,  90, 5000.0f,
                                        0.0f, 500000, 500000, 0x17FFF, 10,        5,     20, 75, 0,
                                        0,    0,      0,      3,       65000,     50000, 15, 1,  1};

/// The parts, muzzle and case joints and smoke of one hold.
struct Wp45HoldSet {
    u32 mFirst;
    u32 mLast;
    s16 mMuzzle;
    u32 mCaseJoint;
    u32 mDrySmoke;
    u32 mWetSmoke;
};
// Indexed by getHoldSide(), which must therefore stay within 0 to 2. The part ranges do not
// overlap, so showing one set leaves the parts of the other two hidden. Entry 0 also gives the
// look of a dropped weapon.
constexpr Wp45HoldSet kWp45HoldSets[3] = {{10, 14, 11, 13, 0x50000E2, 0x500016E},
                                          {5, 9, 6, 8, 0x50000E3, 0x500016F},
                                          {0, 4, 1, 3, 0x50000E4, 0x5000170}};
constexpr u8 kMoveDirJoint = 10;
constexpr u8 kFirstPiece = 8;

}  // namespace

// The first four records are identical; only the fifth differs, in its shot interval and bullet
// number.
const cWeaponParam uWp45::kParam[cWeaponParam::RecordNum] = {
    kWp45Standard,
    kWp45Standard,
    kWp45Standard,
    kWp45Standard,
    withChanges(kWp45Standard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 60;
                    r.BulletNum = 20;
                }),
};

uWp45::uWp45() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp45::~uWp45() {
    // Sounds stop first, while the shared resource set is still held.
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellModel06::releaseResources(0);
    });
}

void uWp45::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp45", "Wp45 Param", sResMan);
}

bool uWp45::requestResources() {
    // The shell is requested only after the class files report success, and a false from either
    // makes bindResources return without applying anything.
    return requestClassResources(sResMan, kWp45Files) && uShellModel06::requestResources(0);
}

bool uWp45::bindResources() { return requestResources() && applyClassResources(sResMan, kWp45Files); }

void uWp45::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}

// True for a mech's hand-type-0 launcher when the parent's weapon 0 is a uWp45 too. The drum and
// reload sounds then use numbers 12 and 11 instead of 6 and 5.
bool uWp45::isPairedOtherHand() const {
    const auto* parent = zeCast<uCharacter>(getParent());
    return mOwnerKind == OwnerMech && mHandType == 0 && parent && zeCast<uWp45>(parent->mpWp[0]);
}

void uWp45::onDrop() {
    uWeapon::onDrop();
    // Hiding has to come first, or it would also hide the range shown next.
    hideAllParts();
    setPartsDisp(true, kWp45HoldSets[0].mFirst, kWp45HoldSets[0].mLast);
}

void uWp45::onEquip() {
    uWeapon::onEquip();
    hideAllParts();
    const Wp45HoldSet& set = kWp45HoldSets[getHoldSide()];
    setPartsDisp(true, set.mFirst, set.mLast);
    mMuzzleJntNo = set.mMuzzle;
    mMoveDirJntNo = kMoveDirJoint;
}

void uWp45::beginSustainedShot() {
    turnDrum(1);
    mPostShotFlag = 0;
}

void uWp45::updateSustainedShot() {
    // The frame where the current shot's stretch ends: 30 with four shots loaded, 150 with none.
    // It lies 30 frames after the start frame used by turnDrum.
    const f32 drum = 150.0f - 30.0f * f32(getLoaded());
    const Motion& layer = getMotion(0);
    // The end flag covers a motion that finishes without reaching the computed frame, so the step
    // cannot wait forever.
    if (layer.mFrame >= drum || (layer.mState & Motion::StateEndPassed)) {
        setMotion(0, 1, 0.0f, drum, mBaseMotSpd, 16);
        mRno3 = StepSustainEnd;
    }
}

void uWp45::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    ZeVector3 muzzle, aim;
    getMuzzlePos(muzzle);
    spreadShot(aim, muzzle, holder->mShootTargetPos, getHoldSide());
    // The sound plays before the allocation, so it is heard even if no grenade could be created.
    playClassSeAt(0, muzzle);
    // The split shot's grenade: it splits at a horizontal range of 5000 into five fragments of mode 0.
    if (auto* grenade =
            new uShellModel06(muzzle, aim, 5000.0f, 0, 5, 0.0f, holder, holder, u8(getNetMode()))) {
        grenade->setControlStatus(mControlStatus);
        sUnit::spInstance->addUnit(kShotLine, grenade);
    }
    if (holder->mControlStatus == ControlPlayer)
        holder->requestPadVibIfChar(holder, 0, 30000, 20000, 10, 0);
}

void uWp45::fireMuzzle() {
    // Without a valid muzzle joint or a loaded model the joint is null, and the dry flash is used.
    const Joint* joint = mMuzzleJntNo >= 0 && getJointNum() ? getJoint(u32(mMuzzleJntNo)) : nullptr;
    const cGameAreas* area = cGameAreas::getInstance();
    const bool wet = joint && area && area->isUnderWater(joint->mWorldMat.translation());
    requestMuzzleEffect(wet ? 0x2000072 : 0x2000018, false);
}

void uWp45::ejectCartridge() {
    const Joint* joint = getJointNum() ? getJoint(kWp45HoldSets[getHoldSide()].mCaseJoint) : nullptr;
    // With no joints to read, the pieces start from the weapon's own matrix. The five take numbers
    // 8 to 12.
    const ZeMatrix& at = joint ? joint->mWorldMat : getOwnWorldMatrix();
    for (u32 i = 0; i < kPieceNum; ++i)
        uOm8201::spawn(u8(kFirstPiece + i), at, false, 0.0f);
}

void uWp45::startCartridge() {
    // One cartridge is enough because a single ejectCartridge call spawns all five pieces.
    mCartridgeNum = 1;
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
}

void uWp45::requestSmoke(bool wet, const ZeVector3* position) {
    const Wp45HoldSet& set = kWp45HoldSets[getHoldSide()];
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(wet ? set.mWetSmoke : set.mDrySmoke, position, nullptr, this, 0, 0, 0, 18,
                                    -1);
}

void uWp45::playReloadEffect() { requestSmoke(false, nullptr); }

void uWp45::playMotion(u32 motion) {
    setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 4);
    ZeVector3 muzzle;
    const bool wet = isMuzzleUnderWater(muzzle);
    // The muzzle position is passed on only under water; dry smoke gets no position.
    requestSmoke(wet, wet ? &muzzle : nullptr);
    if (wet)
        playWaterSeAt(muzzle);
}

void uWp45::turnDrum(u32 motion) {
    // Each shot owns 30 frames of the motion: four shots left start at frame 0, three at 30, none
    // at 120. A change here needs the same change in updateSustainedShot.
    setMotion(0, motion, 0.0f, 120.0f - 30.0f * f32(getLoaded()), mBaseMotSpd, 4);
    playClassSe(isPairedOtherHand() ? 12 : 6);
}
