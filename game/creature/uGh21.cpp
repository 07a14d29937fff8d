/*
 * Runs the stationary structure that `uGh20` turrets pair with: it stands, glows, hums and bursts.
 * Its modes keep raising the glow bit in `mSynchroFlag`, which a paired turret reads to show its
 * link. `update` runs the mode first and then picks the sound loop from the remaining life,
 * switching once to a second loop. `runStand` works on any `uCharacter`, so the turret uses it for
 * its own stand action.
 */
#include "uGh21.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "cHitParam.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

namespace {

constexpr u32 kGlowId = 0x600005C;
constexpr u32 kGh21BurstId = 11;
constexpr u32 kGh21SparkId = 1;
// Shared with the turret, which tests the same bit as `kSynchroLink`; change both together.
constexpr u32 kGh21SynchroGlow = 1u << 1;
constexpr s32 kHalfLife = 50;
constexpr f32 kGh21BurstTime = 10.0f;
// The sound slots and their request numbers.
constexpr u32 kGh21WeaponBank = 1, kGh21MechBank = 3;
constexpr s32 kLoopSe = 0, kHalfLifeSe = 1, kGh21BurstSe = 3, kGh21BurstWeaponSe = 25, kGh21HitSe = 85;

// 0xB and 0x1 are `kGh21BurstId` and `kGh21SparkId`.
constexpr u32 kGh21EffectIds[] = {kGlowId, 0xB, 0x1};
constexpr auto kGh21Effects = packEffectIds(kGh21EffectIds);

// Values the structure's record leaves open: a heavy target that never moves.
cCharParamData makeGh21Param() { return gharl_model::sightParam(1200, 120, 1000, 3000, 300); }

}  // namespace

const cCharParamData uGh21::sParam = makeGh21Param();

uGh21::uGh21() {
    mpResMan = &sResMan;
    setBlendNum(1);
    mUCharFlag1 &= ~kFlag1Fall;
    applyCharParam(&sParam);
    mJump.mRno = cJump::PhaseOff;
}

uGh21::~uGh21() {
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->stopSe(bankOf(*this, kOwnBank), kLoopSe, this);
        sound->stopSe(bankOf(*this, kOwnBank), kHalfLifeSe, this);
    }
    releaseChainOnce(releaseResources);
}

bool uGh21::requestResources() {
    if (!sResMan.create(0))
        return false;
    // A failure anywhere in the chain releases the whole set, so no partly loaded set remains.
    if (sResMan.setModel("model\\gh\\gh21\\gh21") && sResMan.setObjAdj("collision\\gh\\gh21\\gh21") &&
        sResMan.setHit("collision\\gh\\gh21\\gh21") && sResMan.setSe("GH\\GH_2100\\GH_2100", kOwnBank) &&
        sResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kGh21WeaponBank) &&
        sResMan.setSe("RG_COMMON\\RG_COMMON", kGh21MechBank) &&
        sResMan.setEffectList(kGh21Effects.data(), u32(kGh21Effects.size())))
        return true;
    sResMan.release();
    return false;
}

void uGh21::releaseResources() { sResMan.release(); }

bool uGh21::bindResources() {
    return gharl_model::bindStructure(*this, sResMan, requestResources, kGh21WeaponBank, kGh21MechBank);
}

void uGh21::initRoutine() {
    uGharl::initRoutine();
    ++mRno0;
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
            node->mType = cObjAdjTree::Node::TypeHard;
    }
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind6(kGlowId, nullptr, nullptr, this, 0, kGh21SynchroGlow, 0, 0, -1);
    mSynchroFlag |= kGh21SynchroGlow;
}

// The cast truncates: 499 of 1000 gives 49 and counts as below half, while 500 gives 50 and does
// not. A result of -1 means there is no maximum.
s32 uGh21::getLifePercent() const { return mLifeMax > 0.0f ? s32(mLife / mLifeMax * 100.0f) : -1; }

void uGh21::update() {
    uGharl::update();
    applyActionRequest();
    runMode();
    sVelderSound* sound = sVelderSound::spInstance;
    if (!mIsStartSe) {
        if (sound)
            sound->playSeAt(bankOf(*this, kOwnBank), kLoopSe, this, getPos(), this, 0);
        mIsStartSe = 1;
    }
    // Without a maximum the percentage test fails and the switch comes at once.
    const s32 percent = getLifePercent();
    // The flag latches the switch, so life regained later does not bring the first loop back.
    if (!mIsHalfLifeSe && (percent < 0 || percent < kHalfLife)) {
        if (sound) {
            sound->stopSe(bankOf(*this, kOwnBank), kLoopSe, this);
            sound->playSeAt(bankOf(*this, kOwnBank), kHalfLifeSe, this, getPos(), this, 0);
        }
        mIsHalfLifeSe = 1;
    }
}

// Expects `mRno3` at 0 on entry. The busy status lasts for the first cycle only; later cycles just
// restart the timer, because nothing here raises it again.
void uGh21::runStand(uCharacter& unit) {
    if (unit.mRno3 == 0) {
        unit.mStatus |= kStatusBusy;
        unit.mFTimer0 = kStandCycle;
        unit.mRno3 = 1;
        return;
    }
    unit.mFTimer0 -= frameStep();
    if (unit.mFTimer0 < 0.0f) {
        unit.mStatus &= ~kStatusBusy;
        unit.mFTimer0 = kStandCycle;
    }
}

void uGh21::modeAction() {
    mSynchroFlag |= kGh21SynchroGlow;
    if (mRno2 == 0)
        actStand();
}

void uGh21::modeHandler3() {
    mSynchroFlag |= kGh21SynchroGlow;
    // Actions 1 to 3 have no reaction of their own: they only end the busy status and bypass the
    // base handler.
    if (mRno2 >= 1 && mRno2 <= 3)
        mStatus &= ~kStatusBusy;
    else
        uGharl::modeHandler3();
}

void uGh21::modeHandler4() {
    if (mRno2 == 0)
        burst();
    else
        uGharl::modeHandler4();
}

void uGh21::burst() {
    burstThenEnd(kGh21BurstId, kGh21BurstSe, kGh21WeaponBank, kGh21BurstWeaponSe, kGh21BurstTime);
}

void uGh21::onHit(cHitTree::Node* node) { playAttackHit(node, kGh21MechBank, kGh21HitSe, kGh21SparkId); }
