#include "uWp4f.h"

#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "uFighter.h"

ZE_CLASS_DEFINE_EX(uWp4f, uWeapon, Unit, 0x044F0000, 0)
cResMan uWp4f::sResMan;

namespace {

constexpr u8 kWp4fEffects[] = {0x17, 0x01, 0x00, 0x05, 0x11, 0x00, 0x00, 0x03, 0x10, 0x00, 0x00, 0x03};
constexpr uWeapon::ClassResources kWp4fFiles = {nullptr,
                                                "model\\wp\\wp4f\\wp4f",
                                                "motion\\wp\\wp4f\\wp4f",
                                                "collision\\wp\\wp4f\\wp4f",
                                                "WP\\WP_4F00\\WP_4F00",
                                                nullptr,
                                                kWp4fEffects,
                                                sizeof(kWp4fEffects),
                                                false,
                                                0};
constexpr cWeaponParam kWp4fStandard = {6,    0,      18,     2, "Craw00", 2,     1,  1,  1000.0f,
                                        0.0f, 500000, 500000, 0, -1,       -1,    -1, 60, 0,
                                        0,    0,      0,      3, 50000,    40000, 10, 0,  0};

}  // namespace

const cHitParamRecord uWp4f::kAttack[2] = {
    {2000, 2000, 200, 6, 5, 6.0f, 30, 0, 0, 0, 0x200, 0.0f},
    {150, 100, 300, 2, 5, 6.0f, 5, 0, 0, 0, 0x200, 0.0f},
};

const cWeaponParam uWp4f::kParam[cWeaponParam::RecordNum] = {
    kWp4fStandard, kWp4fStandard, kWp4fStandard, kWp4fStandard, kWp4fStandard,
};

uWp4f::uWp4f() {
    mpResMan = &sResMan;
    setParamTable(kParam);
    setAttackParams(kAttack, u32(std::size(kAttack)));
}

uWp4f::~uWp4f() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

bool uWp4f::requestResources() { return requestClassResources(sResMan, kWp4fFiles); }

bool uWp4f::bindResources() { return requestResources() && applyClassResources(sResMan, kWp4fFiles); }

void uWp4f::initRoutine() {
    uWeapon::initRoutine();
    mUCharFlag1 &= ~Flag1Alive;
    ++mRno0;
    mObjAdj.mSleep = true;
    mScrAdj.mSleep = true;
    playClawMotion(0);
}

uFighter* uWp4f::getClawMech() const {
    auto* holder = zeCast<uFighter>(mpHolder);
    if (!holder || holder->mGroup != GroupMech)
        return nullptr;
    return holder->mId == 0x00 || holder->mId == 0x08 || holder->mId == 0x50 ? holder : nullptr;
}

// The strike flash (a human's or another's) and sound where the claw hit, unless the record's bit 4 asks
// for none.
void uWp4f::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    uCharacter::onAttackContact(attack, damage, victim);
    const cAtckParam* record = attack ? attack->getAtckParam() : nullptr;
    if (!record || (record->mParam.Attribute & 0x10))
        return;
    if (const auto* target = zeCast<uCharacter>(victim)) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind3(target->mGroup == GroupHuman ? 0x3000011 : 0x3000010, &record->mPos,
                                        nullptr, this, 0, 0, 0, 0);
    }
    playHitSe();
}

// Each held frame: the claw strikes while its motion carries the attack mark (harder in the mech's strike
// window), opens to grab when the mech asks, follows a manned mech's claw hold and closes again once the
// mech lets go; an unmanned mech's claw rests.
void uWp4f::updateHeld() {
    uWeapon::updateHeld();
    uFighter* mech = getClawMech();
    const u8 claw = mech ? mech->getClawHold() : 0;
    const bool attacking = (getMotion(0).mSequence[0] & kAttackBit) != 0;
    if (cHitTree::Node* node = mHit.getNode(0)) {
        node->mEntry = attacking;
        if (attacking) {
            node->setAtckParam(&kAttack[mech && mech->isClawStrike() ? 0 : 1]);
            if (node->mUniqueID == 0)
                node->mUniqueID = cHitUniqueID::newId();
        }
    }
    if (!attacking) {
        mIsStrikeFx = 0;
    } else if (!mIsStrikeFx) {
        mIsStrikeFx = 1;
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind5(0x5000117, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        setSynchroFlag(0x40);
    }
    const bool busy = mRno3 == StepMeleeBegin || mRno3 == StepMelee;
    if (mIsGrabReq) {
        mIsGrabReq = 0;
        if (mech && mech->isClawPhase() && !busy) {
            startMelee();
            mRno3 = StepMelee;
        }
    }
    const auto* holder = getHolderChar();
    if (holder && holder->mControlStatus != ControlNone) {
        setControlStatus(holder->mControlStatus);
        if (claw && mRno3 != StepMeleeBegin && mRno3 != StepMelee) {
            startMelee();
            mRno3 = StepMelee;
        }
    } else {
        if (holder)
            setControlStatus(ControlNone);
        if (getMotion(0).getMotionNo() != 0)
            playClawMotion(0);
        mRno3 = StepIdle;
    }
    if (!(mech && mech->isClawPhase()) && claw == 0 && getMotion(0).getMotionNo() != 0 &&
        mRno3 != StepMeleeEnd) {
        playClawMotion(3);
        playGrabSe();
        mRno3 = StepMeleeEnd;
    }
    if (mRno3 != StepMelee)
        stopOpenSe();
}

void uWp4f::onEquip() {
    uWeapon::onEquip();
    playClawMotion(0);
}

void uWp4f::startMelee() {
    playClawMotion(1, 3.0f);
    playCloseSe();
}

void uWp4f::updateMelee() {
    const Motion& layer = getMotion(0);
    if ((layer.mState & Motion::StateEndPassed) && layer.getMotionNo() != 2) {
        playClawMotion(2);
        playOpenSe();
    }
}

void uWp4f::finishMelee() {
    if (getMotion(0).mState & Motion::StateEndPassed) {
        playClawMotion(0);
        mRno3 = StepIdle;
    }
}
