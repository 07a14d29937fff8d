/*
 * Two launchers wait out demo mode, put one shot on the unit list in their first free update and
 * end in that same update, while the third object is a target that stays until it is destroyed.
 * Both shots take over the launcher's control status before they are added. The target replaces
 * the frame step with its own, which runs timers, state, motion and then collision, and its two
 * mode handlers supply the hit reaction and the burst.
 */
#include "uOmLaunchers.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uShellEffectA3.h"
#include "uShellModelAA.h"
#include "uVelderEffectEdit.h"

#include <algorithm>

namespace {

constexpr uOmInitParam kTargetParam = {300, 0, 3, 0x4017FFF, 5, 5};
constexpr f32 kHitMuteki = 15.0f;
constexpr u32 kFlag0Bit31 = 1u << 31;

}  // namespace

void uOm8307::update() {
    if (mDemoMode)
        return;
    cShellA3Param record = {};
    record.mParam = {0, 0, 100, 0, 0, 0.0f, 1, 0, 0, 0x10010, 16, 0.0f};
    record.mMoveTimer = 60.0f;
    // The radius is taken from this object's user work 0, so a work of 250 gives a radius of
    // 250.0.
    record.mHitRadius = f32(getUserWork(0));
    record.mSpeed = getAngle().y;
    record.mAcceleration = 50.0f;
    record.mSoundLevel = 0;
    // If the allocation fails only the blast is skipped: the stage effect is still requested and
    // the launcher still ends, so there is no second try.
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3))) {
        const ZeVector3 at = getPos();
        auto* blast = new (memory)
            uShellEffectA3(at, at, this, this, &record, kBlastType, 0, 0, uShellEffectA3::kOwnRadius);
        // The record lives for this update only: the blast took its values at set-up.
        blast->mpHitParam = nullptr;
        blast->mControlStatus = mControlStatus;
        sUnit::spInstance->addUnit(kShotLine, blast);
    }
    if (OmShared::stageNumber() == kStage) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind5(kStageEffect, nullptr, nullptr, nullptr, 0, 0, 0, kEffectLine, -1);
    }
    end();
}

void uOm831f::update() {
    if (mDemoMode)
        return;
    // Row 2 of the rotation is the forward axis; an unrotated launcher aims 3000 along +Z.
    const ZeVector3 target = getPos() + quatToMatrix(getQuat()).row(2) * kRange;
    if (auto* shell = new uShellModelAA(getPos(), target, nullptr, 0, 1)) {
        shell->setControlStatus(mControlStatus);
        sUnit::spInstance->addUnit(kShotLine, shell);
    }
    end();
}

uOm830a::uOm830a() {
    mScrAdj.setup(10.0f, 10.0f, ZeVector3(), kScrAdjAttribute, 1);
    mScrAdj.mSleep = true;
}

// The target's own move: the invincibility and hit-stop count down outside demos, the state steps only
// outside a hit-stop, and the push-apart, hits and cloth follow the new place.
void uOm830a::move() {
    if (!OmShared::beginMove(*this))
        return;
    const f32 step = frameStep();
    if (!mDemoMode)
        mMutekiTimer = std::max(mMutekiTimer - step, 0.0f);
    // The timer is tested before it is lowered further down, so a hit-stop of 2 at a step of 1
    // holds the state for two moves and lets it run in the third. The no-freeze flag lifts the
    // hold until it is cleared below.
    if ((mUCharFlag0 & Flag0HitStopNoFreeze) || mHitStopTimer <= 0.0f) {
        mSynchroFlag = 0;
        stepState();
    }
    if (!mDemoMode) {
        mHitStopTimer = std::max(mHitStopTimer - step, 0.0f);
        mUCharFlag0 &= ~Flag0HitStopNoFreeze;
        setPos(getPos() + (mSpd + mAdjVec) * step);
        setAngle(getAngle());
    }
    updateObjAdjMove();
    updateDrawFlags();
    updateTransform();
    mObjAdj.update(true);
    mHit.update();
    moveCloth();
}

void uOm830a::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kTargetParam);
    mUCharFlag0 &= ~kFlag0Bit31;
}

void uOm830a::modeHandler3() {
    // The larger value wins, so a hit never shortens a longer invincibility: 4 left becomes 15, 20
    // left stays 20.
    reactionStep([&] { mMutekiTimer = std::max(mMutekiTimer, kHitMuteki); });
}

void uOm830a::modeHandler4() {
    if (mRno2 == 0) {
        mStatus |= StatusDeathAction;
        mFTimer0 = kBurstFrames;
        const ZeVector3 at = getPos();
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind3(kBurstEffect, &at, &up, nullptr, 0, 0, 0, kEffectLine);
        mRno2 = 1;
    } else if (mRno2 == 1) {
        mFTimer0 -= om86::gameSpeed();
        // Online the target stays in this step after the count has run out, and the test is
        // repeated on each call.
        if (mFTimer0 <= 0.0f && !sNetwork::isOnlinePlay())
            end();
    }
}
