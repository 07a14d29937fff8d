/*
 * Runs uGh05 and its variant uGh25, hovering creatures that swell and change transparency as life
 * falls, release children in a ring and can end in a blast. initRoutine records the unscaled hit
 * radius, starts the body effect and arms an optional fuse. After that, update drives each frame:
 * base work, pending child requests, the current mode, contact timers, then fuse and body light.
 * Life sets target values for scale and alpha, and beforeJointUpdate eases the shown values
 * towards them. uGh25 reuses this logic with its own resource set and a pulsing light, while
 * checks on mId pick the effects, sounds, blast records and child type.
 */
#include "uGh05.h"
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "cHitUniqueID.h"
#include "cObjSetSpawner.h"
#include "sBattle.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh14.h"
#include "uGh1A.h"

#include <algorithm>
#include <cmath>
#include <iterator>

ZE_CLASS_DEFINE_EX(uGh05, uGharl, Unit, 0x03050000, 0)
ZE_CLASS_DEFINE_EX(uGh25, uGh05, Unit, 0x03250000, 0)

namespace {

constexpr u32 kFlag0Gh05 = 1u << 30;
constexpr u32 kFlag1CoreHit = 1u << 16;
constexpr u32 kScrAdjCeiling = 1u << 3;
constexpr f32 kCeilingLimit = 60.0f, kWallMoveLimit = 60.0f, kWallWaitLimit = 90.0f;
// Serves both as the clearance kept over the hover height and as the height above the creature
// where the ground probe starts, so changing it changes both.
constexpr f32 kHoverAbove = 100.0f;
constexpr f32 kHoverProbeDown = 2000.0f;
constexpr f32 kHoverSpeedMax = 5.0f;
constexpr u32 kJointScale = 25;
constexpr u32 kJointBlast = 26;
constexpr u32 kJointYoung = 22;
constexpr u32 kMaterialBody = 1;
constexpr u8 kKindSleeping = 2, kKindRising = 3;
constexpr u32 kPulseNode = 2;
constexpr u32 kPulseRecord = 5;
constexpr f32 kPulsePeriod = 30.0f;
constexpr f32 kPulseStep = 0.025f;
constexpr f32 kPulseKeep = 7.0f;

// The ids that startBodyEffect, explode and kGh05Death request for uGh05 are all listed here. The
// array length is fixed by kEffectNum: too many entries fail to compile, and too few are padded
// with zeros, which look the same as the listed id 0x0.
constexpr u32 kGh05EffectIds[uGh05::kEffectNum] = {
    0x500001f, 0x5000020, 0x44,      0x45,      0x0,       0x2,       0x4000080, 0x5000021,
    0x9000003, 0x7000008, 0xa000005, 0x800000f, 0xa000006, 0x8000010, 0x40000fe, 0x4000139};
constexpr auto kGh05Effects = packEffectIds(kGh05EffectIds);
// Unlike the table above, the length follows from the entries. The first id and the last two
// replace the uGh05 body and blast effects, and the death ids are repeated because kGh05Death uses
// them too.
constexpr u32 kEffectIds25[] = {0x50001ae, 0x5000020, 0x44,      0x45,      0x0,       0x2,
                                0x4000080, 0x5000021, 0x9000003, 0x7000008, 0xa000005, 0x800000f,
                                0xa000006, 0x8000010, 0x40000fe, 0x4000139, 0x50001af, 0x50001b0};
constexpr auto kEffects25 = packEffectIds(kEffectIds25);

// Request and release functions are paired by position. GharlModelFiles holds a single count taken
// from the request table, so both tables need the same number of entries. The class loaded here
// has to match the child record that spawnChildren picks: uGh14 for uGh05, uGh24 for uGh25.
bool (*const kGh05SpawnRequest[])() = {uGh14::requestResources};
void (*const kGh05SpawnRelease[])() = {uGh14::releaseResources};
bool (*const kSpawnRequest25[])() = {uGh24::requestResources};
void (*const kSpawnRelease25[])() = {uGh24::releaseResources};

// Designated initialisers must stay in the order the fields are declared, and a field left out
// takes its default.
cCharParamData makeGh05Param() {
    return gharl_model::paramRecord({.mLifeMax = 1000,
                                     .mEnergyMax = 100,
                                     .mWeight = 30,
                                     .mAnchorReaction = 3,
                                     .mDestructionLevel = 95863,
                                     .mShrinkPointMax = 400,
                                     .mShrinkPointRecover = 1,
                                     .mBlownPointMax = 1000,
                                     .mBlownPointRecover = 1,
                                     .mAttackRange = {1500, 2500, 0},
                                     .mViewRange = 5000,
                                     .mViewAngle = 1024,
                                     .mDetectionRange = 3000,
                                     .mLostTimeLimit = 240,
                                     .mCoreHitEnergyValue = 50,
                                     .mDieEnergyValue = 50,
                                     .mFearLimit = 100,
                                     .mTerritory = 8000,
                                     .mHearingRange = 5000,
                                     .mPatrolArea = 2000,
                                     .mCoreRatio = {150, 150, 150},
                                     .mDefeatScore = 100,
                                     .mSecondScore = 100});
}

// Fixes the values that all attacks of this creature share, so the tables list just the damage
// point, the two reaction values and the attribute.
cHitParamRecord gh05AttackRecord(s32 point, s16 shrink, s16 blown, u64 attribute) {
    return uGharl::attackRecord(point, shrink, blown, 3, 5, 3.0f, 10, 0, attribute, 0x10);
}

// Speed is a tenth of the radius and the move timer is 10, so speed times timer gives the radius
// back: 300 gives 30, and 30 * 10 = 300. Change the timer and the factor together to keep that
// relation.
cShellA3Param gh05BlastRecord(s32 point, f32 radius) {
    cShellA3Param r{};
    r.mParam = gh05AttackRecord(point, 500, 1000, 0x2);
    r.mMoveTimer = 10.0f;
    r.mHitRadius = radius;
    r.mSpeed = radius * 0.1f;
    r.mSoundLevel = 3;
    return r;
}

cObjSetRecord childRecord(u8 id) {
    cObjSetRecord r;
    r.mEnabled = 1;
    r.mHasController = 1;
    r.mControlStatus = uCharacter::ControlEnemy;
    r.mGroup = uCharacter::GroupCreature;
    r.mId = id;
    return r;
}

f32 moveUpTo(f32 now, f32 target) {
    if (now >= target)
        return now;
    return std::min(now + 0.1f * (target - now) * frameStep(), target);
}

constexpr uGharl::DieEffects kGh05Death = {.mFrozenStart = 0x9000003,
                                           .mFrozenStartFlags = 0x20000000,
                                           .mStart = 0x7000008,
                                           .mStartFlags = 0,
                                           .mFrozenStartSe = 33,
                                           .mStartSe = 26,
                                           .mFrozenBody = 0xA000005,
                                           .mFrozenBodyAt = 0xA000006,
                                           .mBody = 0x800000F,
                                           .mBodyAt = 0x8000010,
                                           .mFrozenBodySe = 34,
                                           .mBodySe = 27};

}  // namespace

cResMan uGh05::sResMan;
const GharlModelFiles uGh05::sFiles = {0,
                                       "model\\gh\\gh05\\gh05",
                                       "motion\\gh\\gh05\\gh05",
                                       "collision\\gh\\gh05\\gh05",
                                       "GH\\GH_0500\\GH_0500",
                                       kGh05Effects.data(),
                                       u32(kGh05Effects.size()),
                                       kGh05SpawnRequest,
                                       kGh05SpawnRelease,
                                       u32(std::size(kGh05SpawnRequest))};
const cCharParamData uGh05::sParam = makeGh05Param();
const cHitParamRecord uGh05::sAttack[kAttackNum] = {
    gh05AttackRecord(100, 200, 300, 0x4), gh05AttackRecord(150, 300, 500, 0x4),
    gh05AttackRecord(200, 400, 800, 0x4), gh05AttackRecord(100, 200, 300, 0x10),
    gh05AttackRecord(50, 100, 100, 0x4),  gh05AttackRecord(80, 100, 200, 0x80)};
// Two sets of three, each ordered by blast grade 0 to 2. getBlastRecords points at index 0 or 3,
// so entries must be added or reordered with both sets in mind.
const cShellA3Param uGh05::sBlast[kBlastNum] = {gh05BlastRecord(300, 300.0f), gh05BlastRecord(500, 450.0f),
                                                gh05BlastRecord(800, 600.0f), gh05BlastRecord(400, 350.0f),
                                                gh05BlastRecord(650, 500.0f), gh05BlastRecord(1000, 700.0f)};
const cObjSetRecord uGh05::sChildRecord[2] = {childRecord(kId14), childRecord(kId24)};

uGh05::uGh05() {
    mpResMan = &sResMan;
    setBlendNum(1);
    mScrAdj.setup(200.0f, 100.0f, ZeVector3(0.0f, mScrAdjHeight, 0.0f), getCollisionMask(), 1);
    applyParams(&sParam, sAttack, kAttackNum);
    setLightMapScaleTable(mGhTint, kTintNum);
    mUCharFlag0 |= kFlag0Gh05;
    mJump.mRno = cJump::PhaseOff;
}

uGh05::~uGh05() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh05::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

void uGh05::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    gharl_model::beginPages(*this, list, "Gh05", "Gh05 Param");
    list.add(P("mDefaultHitRad", P::TypeF32, 0, this, &mDefaultHitRad));
    list.add(P("mNowScale", P::TypeF32, 0, this, &mNowScale));
    list.add(P("mTargetScale", P::TypeF32, 0, this, &mTargetScale));
    list.add(P("mNowAlpha", P::TypeF32, 0, this, &mNowAlpha));
    list.add(P("mTargetAlpha", P::TypeF32, 0, this, &mTargetAlpha));
    list.add(P("mIsSelfBomb", P::TypeBool, 0, this, &mIsSelfBomb));
    list.add(P("mSelfBombTimer", P::TypeF32, 0, this, &mSelfBombTimer));
    list.add(P("mIsHitCeiling", P::TypeBool, 0, this, &mIsHitCeiling));
    list.add(P("mIsHitWallMv", P::TypeBool, 0, this, &mIsHitWallMv));
    list.add(P("mIsHitWallWt", P::TypeBool, 0, this, &mIsHitWallWt));
    list.add(P("mHitCeilingTimer", P::TypeF32, 0, this, &mHitCeilingTimer));
    list.add(P("mHitWallMvTimer", P::TypeF32, 0, this, &mHitWallMvTimer));
    list.add(P("mHitWallWtTimer", P::TypeF32, 0, this, &mHitWallWtTimer));
    gharl_model::endPages(*this, list, sResMan);
}

// Full life gives scale 1, half life 2 and no life 3. The radius is computed from mDefaultHitRad
// and not from the node's present radius, so repeated calls do not compound. The push-out node and
// the hit node get the same radius at once, while the visible scale follows gradually through
// mNowScale.
void uGh05::updateSizeFromLife() {
    if (mLifeMax <= 0.0f)
        return;
    mTargetScale = (1.0f - mLife / mLifeMax) * 2.0f + 1.0f;
    const f32 radius = mDefaultHitRad * mTargetScale;
    if (cObjAdjTree::Node* node = mObjAdj.getNode(0)) {
        node->mRadius = radius;
        node->mRadiusBase = 0.0f;
    }
    if (cHitTree::Node* node = mHit.getNode(0)) {
        node->mRadius = radius;
        node->mRadiusBase = 0.0f;
    }
}

// Runs opposite to life: full life gives 0 and no life gives 1. A maximum of zero leaves the
// target as it was and avoids the division.
void uGh05::updateAlphaFromLife() {
    if (mLifeMax > 0.0f)
        mTargetAlpha = 1.0f - mLife / mLifeMax;
}

// The cast drops the fraction, so scale 1.0 gives 3 - 3 = 0, 1.2 gives 3 - 2 = 1 and 2.0 gives 3 -
// 1 = 2. Scales above 3 would reach 3 and are clamped to 2. The scale must be above zero because
// it is the divisor.
u32 uGh05::getBlastGrade(f32 scale) {
    const s32 grade = 3 - s32(3.0f / scale);
    return u32(std::clamp(grade, 0, 2));
}

const cShellA3Param* uGh05::getBlastRecords() const { return mId == kId25 ? &sBlast[3] : &sBlast[0]; }

// Chooses the centre in order of preference: the shape centre of push-out node 0, then the blast
// joint, then the creature's position. It does not remove the creature; update calls end right
// after it.
void uGh05::explode() {
    const Joint* joint = getJoint(kJointBlast);
    ZeVector3 at = joint ? joint->mWorldMat.row(3) : getPos();
    if (const cObjAdjTree::Node* node = mObjAdj.getNode(0))
        node->getShapeCenter(at);
    at.y += 10.0f;
    if (sVelderEffect* fx = effects()) {
        if (mId == kId05) {
            fx->requestEffectKind5(0x5000021, &at, nullptr, nullptr, 0, 0, 0, 0, -1);
        } else {
            fx->requestEffectKind5(0x50001af, &at, nullptr, nullptr, 0, 0, 0, 0, -1);
            fx->requestEffectKind5(0x50001b0, &at, nullptr, nullptr, 0, 0, 0, 0, -1);
        }
    }
    // An id outside these four gets -1, which skips the sound but not the blast.
    const s32 no = mId == kId05 ? 38 : mId == kId14 ? 39 : mId == kId24 ? 42 : mId == kId25 ? 41 : -1;
    if (sVelderSound* sound = sounds(); sound && no >= 0)
        sound->playSeAt(getCommonSeBank(), no, this, at, this, 0);
    // The grade comes from mNowScale, the size being shown, and not from mTargetScale, so a
    // creature that has just lost life and is still swelling can get a smaller blast than its life
    // alone would give.
    auto* blast = new uShellEffectA3(at, at, this, this, &getBlastRecords()[getBlastGrade(mNowScale)], 9, 0,
                                     0, uShellEffectA3::kOwnRadius);
    if (!blast)
        return;
    gharl_model::addShell(blast, mControlStatus);
}

// Both limits must allow it: this creature's own child count and the battle's. Without a battle
// instance nothing is spawned.
bool uGh05::canSpawnChild() const {
    const sBattle* battle = sBattle::spInstance;
    return mChildNum < kChildMax && battle && battle->canSpawnGh14();
}

// Places up to four children at quarter turns, 100 out from the joint and 50 below it, each facing
// outwards. Quarter 1 has yaw pi/2, so its offset is (100, -50, 0).
void uGh05::spawnChildren() {
    const Joint* joint = getJoint(kJointYoung);
    const ZeVector3 origin = joint ? joint->mWorldMat.row(3) : ZeVector3();
    for (u32 quarter = 0; quarter < 4; ++quarter) {
        // Checked again for each quarter because mChildNum rises inside the loop. With room for
        // two more children, the first two quarters are filled and the others skipped.
        if (!canSpawnChild())
            continue;
        const f32 yaw = f32(quarter) * 0.5f * kZePi;
        // Works on a copy, so the position, area group and kind written below do not reach the
        // shared table.
        cObjSetRecord record = sChildRecord[mId == kId05 ? 0 : 1];
        const ZeVector3 at =
            origin + ZeVector3(0.0f, -50.0f, 0.0f) + ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * 100.0f;
        gharl_model::setRecordPosition(record, at);
        record.mAreaGroup = mAreaGroup;
        record.mKind = mKind;
        ++mChildNum;
        uCharacter* child = nullptr;
        if (spawnControlledFromSetRecord(record, &child) && child)
            child->setAngle(ZeVector3(0.0f, yaw, 0.0f));
    }
}

// The effect is requested here once, while update raises the synchro bit again each frame until
// the creature is in a dead state.
void uGh05::startBodyEffect() {
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind5(mId == kId05 ? 0x500001f : 0x50001ae, nullptr, nullptr, this, 0, 1, 0, 0, -1);
    mSynchroFlag |= kSynchroBody;
}

// A three-phase cycle kept in rno: 0 rises to the peak of the current type, 1 holds for keep, and
// any other value falls back to zero. The caller owns the state, passed by reference. At rate
// 0.025 and a step of 1, the ratio changes by 0.5 in 20 frames.
void uGh05::pulseBodyLight(u8& rno, u8& type, f32& ratio, f32& keepTimer, f32 step, f32 rate, f32 keep) {
    switch (rno) {
    case 0:
        ratio += rate * step;
        if (ratio > getNeonPulsePeak(type)) {
            ratio = getNeonPulsePeak(type);
            keepTimer = keep;
            rno = 1;
        }
        break;
    case 1:
        keepTimer -= step;
        if (keepTimer <= 0.0f)
            rno = 2;
        break;
    default:
        ratio -= rate * step;
        if (ratio <= 0.0f) {
            ratio = 0.0f;
            rno = 0;
            // A new type is drawn only at zero, so the peak cannot change in the middle of a
            // pulse.
            type = u8(nextRandomOr10() % 3);
        }
        break;
    }
    const GhTint grey = calcGrayTint(ratio);
    for (u32 entry = 1; entry <= 3; ++entry)
        setLightMapScale(entry, grey.mRed, grey.mGreen, grey.mBlue, grey.mFactor);
}

// Copies the green channel into all three colours, which keeps the brightness curve of calcTint
// but drops its hue. The factor passes through unchanged.
uGharl::GhTint uGh05::calcGrayTint(f32 ratio) {
    const GhTint tint = calcTint(ratio);
    return {tint.mGreen, tint.mGreen, tint.mGreen, tint.mFactor};
}

// Sets vertical speed only. Kind 3 climbs at a set speed, kind 0 steers towards 100 above the
// hover height, and other kinds keep the speed they have. With hover height 0 and the creature at
// 80, the speed is (0 + 100 - 80) * 0.1 = 2; gaps above 50 hit the limit of 5.
void uGh05::adjustHover() {
    if (mKind == kKindRising) {
        // The cast through s32 keeps the sign of a negative setting, and zero selects the default
        // of 5. The clamp used for kind 0 does not apply here.
        mSpd.y = mUserWork[3] != 0 ? f32(s32(mUserWork[3])) : kHoverSpeedMax;
        return;
    }
    if (mKind != 0)
        return;
    if (mpTarget) {
        mHoverHeight = mTargetPos.y;
    } else if (!skipThisFrame(30, mUniqueID, 30)) {
        // Down from above the creature: the ground it hovers over, or its own height when none is found.
        ZeVector3 ground = mPos;
        const s32 body = checkGround(ground, kHoverAbove, -kHoverProbeDown);
        // With no ground found, the height is set 100 below the creature, which makes the gap
        // zero, so it holds its level until the next probe.
        mHoverHeight = body == -1 ? mPos.y - kHoverAbove : ground.y;
    }
    mSpd.y = std::clamp((mHoverHeight + kHoverAbove - mPos.y) * 0.1f, -kHoverSpeedMax, kHoverSpeedMax);
}

void uGh05::initRoutine() {
    if (mDemoMode)
        return;
    startRoutine();
    mSpd = ZeVector3();
    mHoverHeight = mPos.y - kHoverAbove;
    uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, 0);
    // Must be read before updateSizeFromLife writes a scaled radius into this node; otherwise the
    // scaled value would become the base for all later sizes.
    if (const cHitTree::Node* node = mHit.getNode(0))
        mDefaultHitRad = node->mRadius;
    setRandomSize();
    startBodyEffect();
    // A nonzero work value is the fuse length, counted down by frameStep in update. Combined with
    // kind 3, the same value also turns off damage in filterDamageByNode.
    if (mUserWork[2] != 0) {
        mIsSelfBomb = true;
        mSelfBombTimer = f32(mUserWork[2]);
    }
    if (!mpResMan || !mpResMan->getItem()) {
        kill();
        return;
    }
    if (mKind == kKindSleeping) {
        mObjAdj.mSleep = true;
        mScrAdj.mSleep = true;
    }
}

void uGh05::update() {
    uGharl::update();
    applyActionRequest();
    // Bit 0 is a one-shot request. Clearing it here makes one request produce one ring of
    // children, and the other bits stay untouched.
    if (mShotReq & 1) {
        spawnChildren();
        mShotReq &= u8(~1u);
    }
    runMode();
    updateContacts();
    if (!isDyingOrDead())
        setPartTint(4, mLifeMax != 0.0f ? mLife / mLifeMax : 0.0f);
    if (!isDeadState()) {
        mSynchroFlag |= kSynchroBody;
        if (mIsSelfBomb) {
            mSelfBombTimer -= frameStep();
            if (mSelfBombTimer <= 0.0f) {
                explode();
                end();
            }
        }
        updateBodyLight();
    }
    // In these three states the push-out and screen adjusters keep whatever sleep setting they
    // have, including the one initRoutine gives to kind 2. In other states both are woken every
    // frame. Hit detection is woken regardless.
    const bool isLatched = (mRno1 == 0 && mRno2 == 16) || (mRno1 == 1 && (mRno2 == 13 || mRno2 == 14));
    if (!isLatched) {
        mObjAdj.mSleep = false;
        mScrAdj.mSleep = false;
    }
    mHit.mSleep = false;
}

// Measures unbroken contact per movement state. The wall counts as waiting in state 0 and as
// moving in states 1 to 3, so changing between them restarts the wall timers, while ceiling
// contact carries over. Any other state clears all three.
void uGh05::updateContacts() {
    bool isCeiling = false, isWallMove = false, isWallWait = false;
    if (mRno1 == 0) {
        const u32 flags = mScrAdj.mHitFlag;
        if (mRno2 == 0) {
            isCeiling = (flags & kScrAdjCeiling) != 0;
            isWallWait = (flags & kWallContact) != 0;
        } else if (mRno2 >= 1 && mRno2 <= 3) {
            isCeiling = (flags & kScrAdjCeiling) != 0;
            isWallMove = (flags & kWallContact) != 0;
        }
    }
    const auto tick = [](bool holds, f32& timer, bool& flag, f32 limit) {
        if (!holds) {
            timer = 0.0f;
            flag = false;
            return;
        }
        // The limit must be exceeded, not just reached: at a frame step of 1, a limit of 60 raises
        // the flag on the 61st frame in a row. One frame without contact resets both timer and
        // flag.
        timer += frameStep();
        if (timer > limit)
            flag = true;
    };
    tick(isCeiling, mHitCeilingTimer, mIsHitCeiling, kCeilingLimit);
    tick(isWallMove, mHitWallMvTimer, mIsHitWallMv, kWallMoveLimit);
    tick(isWallWait, mHitWallWtTimer, mIsHitWallWt, kWallWaitLimit);
}

void uGh05::beforeJointUpdate() {
    uGharl::beforeJointUpdate();
    if (mStatus & StatusDead)
        return;
    // At a frame step of 1 this multiplies the joint's scale by mNowScale. Scale and alpha are
    // applied before they are eased, so each new value shows on the next update.
    if (Joint* joint = getJoint(kJointScale))
        joint->mScale += (joint->mScale * mNowScale - joint->mScale) * frameStep();
    mNowScale = moveUpTo(mNowScale, mTargetScale);
    // The clamp keeps the product within 0 to 255 before it is narrowed to u8: 0.75 gives 191.
    mMaterialTransparency[kMaterialBody] = u8(std::clamp(mNowAlpha, 0.0f, 1.0f) * 255.0f);
    mNowAlpha = moveUpTo(mNowAlpha, mTargetAlpha);
}

// Lowers the generator's count when the end bit set by end is seen. Creatures whose generator is
// not a uGh1A have no count to lower.
void uGh05::updateCollision() {
    uGharl::updateCollision();
    if (!(mMomentFlag & kMomentEnd))
        return;
    if (auto* generator = zeCast<uGh1A>(mpGenerator))
        --generator->mGenerationGh05Num;
}

void uGh05::end() {
    uGharl::end();
    mMomentFlag |= kMomentEnd;
}

// A null node, or one that is not in this hit tree, gives a negative index and is ignored. Node 1
// is the core, as in isCoreHit, and gets its own sound and effect.
void uGh05::onHit(cHitTree::Node* node) {
    const s32 index = node ? mHit.indexOf(node) : -1;
    if (index < 0)
        return;
    if (index == 1) {
        playCommonSeA();
        spawnHitEffect(index, 2);
    } else {
        playCommonSeO();
        spawnHitEffect(index, 0);
    }
}

bool uGh05::isCoreHit(u32 node) const {
    // The base asks this as a query; the flag still records the last node asked about.
    auto& flag1 = const_cast<u32&>(mUCharFlag1);
    if (node == 1)
        flag1 |= kFlag1CoreHit;
    else
        flag1 &= ~kFlag1CoreHit;
    return node == 1;
}

// Goes together with filterDamageByNode: a kind 3 creature with a fuse takes no damage and
// survives a kill, so hits do not cut the fuse short. Keep the two conditions the same.
bool uGh05::survivesKill(u32 /*flags*/, u32 /*flags2*/) { return mKind == kKindRising && mUserWork[2] != 0; }

s32 uGh05::filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) {
    return mKind == kKindRising && mUserWork[2] != 0 ? 0 : damage;
}

void uGh05::onDieStart() { playDieStart(kGh05Death); }

void uGh05::onDieBody(const ZeVector3* position) { playDieBody(kGh05Death, position); }

cResMan uGh25::sResMan25;
// Model, motion and collision are separate from uGh05, but the fourth path is the same one, so a
// change to that set reaches both creatures.
const GharlModelFiles uGh25::sFiles25 = {0,
                                         "model\\gh\\gh25\\gh25",
                                         "motion\\gh\\gh25\\gh25",
                                         "collision\\gh\\gh25\\gh25",
                                         "GH\\GH_0500\\GH_0500",
                                         kEffects25.data(),
                                         u32(kEffects25.size()),
                                         kSpawnRequest25,
                                         kSpawnRelease25,
                                         u32(std::size(kSpawnRequest25))};

// The base constructor has already pointed mpResMan at uGh05's manager, so this assignment has to
// come after it.
uGh25::uGh25() { mpResMan = &sResMan25; }

uGh25::~uGh25() { gharl_model::releaseResourcesOnce(*this, sResMan25, sFiles25); }

void uGh25::releaseResources() { gharl_model::releaseResources(sResMan25, sFiles25); }

void uGh25::registerProperties(ZePropertyList& list) {
    uGh05::registerProperties(list);
    using P = ZeProperty;
    gharl_model::beginPages(*this, list, "uGh25", "uGh25 Param");
    list.add(P("mNeonRno", P::TypeU8, 0, this, &mNeonRno));
    list.add(P("mNeonType", P::TypeU8, 0, this, &mNeonType));
    list.add(P("mNeonTimer", P::TypeF32, 0, this, &mNeonTimer));
    list.add(P("mNeonRatio", P::TypeF32, 0, this, &mNeonRatio));
    list.add(P("mNeonKeepTimer", P::TypeF32, 0, this, &mNeonKeepTimer));
    gharl_model::endPages(*this, list, sResMan25);
}

// Two independent clocks: a 30-step timer renews the hit id of the contact node, and
// pulseBodyLight runs the light from its own state.
void uGh25::updateBodyLight() {
    const f32 step = frameStep();
    mNeonTimer -= step;
    const bool isPulse = mNeonTimer <= 0.0f;
    // Adding the period keeps the remainder: 0.5 left minus a step of 1 gives -0.5, then 29.5, so
    // uneven frame steps do not make the pulses drift.
    if (isPulse)
        mNeonTimer += kPulsePeriod;
    // The state is set again every frame while the node is of contact type. Between pulses it is
    // given its own id back, and only a pulse frame supplies a new one.
    if (cHitTree::Node* node = mHit.getNode(kPulseNode); node && node->mType == cHitTree::Node::TypeContact)
        setHitNodeState(kPulseNode, kPulseRecord, true, true,
                        isPulse ? cHitUniqueID::newId() : node->mUniqueID);
    pulseBodyLight(mNeonRno, mNeonType, mNeonRatio, mNeonKeepTimer, step, kPulseStep, kPulseKeep);
}
