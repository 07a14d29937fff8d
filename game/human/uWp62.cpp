/*
 * Fires a sustained beam from a mech arm after a charge. `beginSustainedShot` clears the state,
 * `updateSustainedShot` walks `mBeamStep` from 0 to 4 through opening motion, charge and beam, and
 * `finishSustainedShot` plays the closing motion and returns to idle. `fire` produces the hits: it
 * shoots while the step is 4, and each call also sets `mBeamTime` back to zero, which is what
 * keeps the beam alive. `cancelCharge` drops out of the sequence and goes straight to idle.
 */
#include "uWp62.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp62, uWeapon, Unit, 0x04620000, 0)
cResMan uWp62::sResMan;

namespace {

constexpr u8 kWp62Effects[] = {0xF6, 0x00, 0x00, 0x06, 0xF7, 0x00, 0x00, 0x06, 0xF8, 0x00, 0x00, 0x06,
                               0xF9, 0x00, 0x00, 0x06, 0xFA, 0x00, 0x00, 0x06, 0x99, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp62Files = {"Wp62",
                                                "model\\wp\\Wp62\\Wp62",
                                                "motion\\wp\\Wp62\\Wp62",
                                                "collision\\wp\\Wp62\\Wp62",
                                                "WP\\WP_6200\\WP_6200",
                                                nullptr,
                                                kWp62Effects,
                                                sizeof(kWp62Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp62Standard = {
    2, 0, 3, 2, "Laser-Lance", 1,     1,  4, 1500.0f, 0.0f, 500000, 500000, 0x17FFF, -1, -1, -1, 60, 10,
    0, 0, 0, 0, 65000,         30000, 12, 0, 1};

// Parts 0 to 13, 14 to 28 and 29 to 43. The last mask goes past bit 31, so the value must be
// widened to u64 before the shift or its upper bits would be lost.
constexpr uWeapon::PartSet kWp62PartSets[3] = {
    {0x3FFF, 13, 6}, {u64(0x7FFF) << 14, 40, 0}, {u64(0x7FFF) << 29, 67, 3}};
constexpr u8 kWp62BeamType = 29;

}  // namespace

const cWeaponParam uWp62::kParam[cWeaponParam::RecordNum] = {
    kWp62Standard,
    withChanges(kWp62Standard,
                [](cWeaponParam& r) {
                    r.Range = 2000.0f;
                    r.VibStart = 50000;
                    r.VibTime = 7;
                }),
    kWp62Standard,
    kWp62Standard,
    kWp62Standard,
};

uWp62::uWp62() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp62::~uWp62() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellEffect00::releaseResources(29); });
}

void uWp62::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp62", "Wp62 Param", sResMan);
}

bool uWp62::requestResources() {
    return requestClassResources(sResMan, kWp62Files) && uShellEffect00::requestResources(29);
}

bool uWp62::bindResources() { return requestResources() && applyClassResources(sResMan, kWp62Files); }

void uWp62::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 13;
    mIsBeam = 0;
}

void uWp62::onNetCreate() { registerParamTable(&uShellEffect00::getRow(kWp62BeamType).mParam); }

void uWp62::onEquip() {
    uWeapon::onEquip();
    applyPartSet(kWp62PartSets);
}

void uWp62::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    showParts(kWp62PartSets[0].mParts);
}

void uWp62::beginSustainedShot() {
    // Counts as held from the start; the shot's update loop reads this to decide whether the beam
    // goes on.
    mIsTriggerHold = true;
    mBeamStep = 0;
    mSynchroFlag = 0;
    mChargeLevel = 0;
    mBeamTime = 0.0f;
    mIsBeam = 0;
}

namespace {

// Starts one lance effect at the muzzle joint, or at joint 0 if the joint number is negative.
// `synchro` is the bit that the caller also gives to `setSynchroFlag`, so the two must match.
void requestLanceEffect(uWp62& lance, u32 id, u32 synchro) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind6(id, nullptr, nullptr, &lance,
                                    u32(lance.mMuzzleJntNo < 0 ? 0 : lance.mMuzzleJntNo), synchro, 0, 18, -1);
}

}  // namespace

void uWp62::updateSustainedShot() {
    ZeVector3 muzzle;
    getMuzzlePos(muzzle);
    const cGameAreas* area = cGameAreas::getInstance();
    const bool wet = area && area->hasWater() && area->isUnderWater(muzzle);
    // Steps 0 to 2 return early, so letting go of the trigger can't end the shot before step 3.
    // Steps 3 and 4 break out to the test below, which decides between going on and ending.
    switch (mBeamStep) {
    case 0:
        setMotion(0, 1, 0.0f, 0.0f, mBaseMotSpd, 0);
        playClassSe(20, mMuzzleJntNo);
        // The charge effect waits for the next call, one step after the motion and sound have
        // started.
        mBeamStep = 1;
        return;
    case 1:
        requestLanceEffect(*this, wet ? 0x60000F9 : 0x60000F6, 0x2);
        setSynchroFlag(0x2);
        mBeamStep = 2;
        return;
    case 2:
        setSynchroFlag(0x2);
        if (getMotion(0).mState & Motion::StateEndPassed) {
            setMotion(3, 0.0f, 0.0f, mBaseMotSpd, 0);
            mBeamStep = 3;
            // The charge is timed from the end of the opening motion, not from the trigger pull.
            mChargeTime = 0.0f;
        }
        return;
    case 3:
        mChargeTime += frameStep();
        // At a frame step of 1.0 this holds on the 15th call of step 3, when the time reaches 15
        // against 14.98495.
        if (mChargeTime >= kChargeFrames) {
            requestLanceEffect(*this, wet ? 0x60000FA : 0x60000F7, 0x8);
            playClassSe(0, mMuzzleJntNo);
            setSynchroFlag(0x8);
            mBeamStep = 4;
            mIsBeam = 1;
        } else {
            setSynchroFlag(0x2);
        }
        break;
    case 4:
        break;
    default:
        return;
    }
    uCharacter* holder = getHolderChar();
    bool goesOn = false;
    if (holder) {
        // Energy is drained while the beam is out, not during the charge.
        if (mBeamStep == 4)
            consumeChargeEnergy(holder);
        // Runs during step 3 too and is set back only by `fire` and `beginSustainedShot`. Without
        // a `fire` during the charge it would reach 15 on the very call that opens the beam, and
        // the beam would end at once.
        mBeamTime += frameStep();
        // For a puppet holder time alone decides, so its beam lasts as long as `fire` keeps being
        // called. Otherwise the trigger must also be held and energy must be left. Without a
        // holder the beam ends.
        goesOn = holder->isPuppet() ? mBeamTime < kBeamFrames
                                    : mIsTriggerHold && holder->mEnergy != 0.0f && mBeamTime < kBeamFrames;
    }
    if (goesOn) {
        setSynchroFlag(0x8);
        return;
    }
    requestLanceEffect(*this, 0x60000F8, 0x10);
    setSynchroFlag(0x10);
    mRno3 = StepSustainEnd;
    // `finishSustainedShot` uses the same counter and expects to start at 0.
    mBeamStep = 0;
}

// The beam ends: the closing motion and sound with a 30-frame wait before the next shot, then idle once
// the motion has played.
void uWp62::finishSustainedShot() {
    // Repeated on each call while the weapon closes, so the beam counts as gone before the closing
    // motion is over.
    mIsBeam = 0;
    if (mBeamStep == 0) {
        setMotion(0, 2, 0.0f, 0.0f, mBaseMotSpd, 0);
        playClassSe(22, mMuzzleJntNo);
        mBeamStep = 1;
        mShootInterval = 30.0f;
        mSynchroFlag = 0;
    } else if (mBeamStep == 1 && (getMotion(0).mState & Motion::StateEndPassed)) {
        setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, 0);
        mRno3 = StepIdle;
        mIsTriggerHold = false;
        mBeamStep = 0;
    }
}

void uWp62::fire() {
    // Reset before the test, so a call during the charge shoots nothing but still keeps the shot
    // from timing out.
    mBeamTime = 0.0f;
    if (!getHolderChar() || mBeamStep != 4)
        return;
    ZeVector3 from, to;
    getAimPos(from);
    spreadShot(to, from, mTargetPos, getHoldSide());
    shootBullet(kWp62BeamType, from, to, true, takeShotIds(1));
}

// Clears what `beginSustainedShot` and the update set, since a leftover step or trigger flag would
// leak into the next shot. No closing motion is played.
void uWp62::cancelCharge() {
    mStatus &= ~kStatusCharging;
    setMotion(0, 0, 10.0f, 0.0f, mBaseMotSpd, 0);
    stopClassSounds();
    mBeamStep = 0;
    mSynchroFlag = 0;
    mIsTriggerHold = false;
    mIsBeam = 0;
    mRno3 = StepIdle;
}
