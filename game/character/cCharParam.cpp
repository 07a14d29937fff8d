/*
 * Holds a character's tuning values and running gauges and answers range and sense questions from
 * them. `set` copies a parameter record and fills the gauges, so it has to run before the other
 * methods. The gauge and decay methods change state and report through their return value;
 * applying an energy or life change is left to the caller. The sense tests change nothing:
 * `isAware` combines territory, sight and detection, with difficulty scaling taken from
 * `sInfoManager` when one exists.
 */
#include "cCharParam.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "sBattle.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sVelderMain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(cCharParam, ZeObject, Default)

namespace {

constexpr u8 kParamHardest = 3;
// Multiplies the hearing range by noise kind: a range of 200 becomes 60 for kind 1 and 600 for
// kind 5.
constexpr f32 kHearingFactor[] = {1.0f, 0.3f, 0.5f, 1.0f, 2.0f, 3.0f};

const cInfoGame* gameInfo() { return sInfoManager::spInstance ? &sInfoManager::spInstance->mGame : nullptr; }

/// A range as the senses use it: difficulty-scaled when asked (-1 stays -1).
s32 senseRange(s32 range, bool scaled) {
    const cInfoGame* info = gameInfo();
    return scaled && info ? info->scaleByDifficulty(range) : range;
}

/// The hardest difficulty lets a scaled sense answer at once.
bool takesShortcut(bool scaled, bool noShortcut) {
    const cInfoGame* info = gameInfo();
    return scaled && !noShortcut && info && info->mSingleWork.mDifficulty == kParamHardest;
}

// A negative range accepts any distance, a range of 0 accepts none, and a distance equal to the
// range is outside.
bool withinRange(s32 range, const ZeVector3& a, const ZeVector3& b) {
    return range < 0 || length(a - b) < f32(range);
}

/// The gauge rule of the shrink and blown points: the sum must stay above 0.
bool addGauge(s16& point, s16 maximum, s16 amount) {
    const s32 sum = s32(point) + amount;
    if (sum > 0) {
        point = s16(sum);
        return true;
    }
    // A spent gauge starts over at full and drops the excess: 30 with an amount of -45 becomes 100
    // when the maximum is 100, and false tells the caller it ran out.
    point = maximum;
    return false;
}

s16 applyRatio(s16 value, s16 ratio) {
    // `ratio` is a percentage: 40 at 150 gives 60, 25 at 50 gives 12, the fraction dropped. The
    // clamp precedes the cast because converting a float outside the target's range is undefined.
    return s16(std::clamp(f32(value) * f32(ratio) * 0.01f, -32768.0f, 32767.0f));
}

/// The frame step of the energy decay: 1 under turbo, the network step in online play, else the frame's.
f32 decayStep() {
    const sVelderMain* main = sVelderMain::getInstance();
    if (!main || main->mIsUseTurbo)
        return 1.0f;
    const sNetwork* network = sNetwork::spInstance;
    return network && network->mIsInNetPlay ? main->mNetDeltaTime : main->getDeltaTime();
}

}  // namespace

void cCharParam::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mWeight", P::TypeS16, 0, this, &mWeight));
    list.add(P("mAnchorReaction", P::TypeU8, 0, this, &mAnchorReaction));
    list.add(P("mDestructionLevel", P::TypeU32, 0, this, &mDestructionLevel));
    list.add(P("mShrinkPoint", P::TypeS16, 0, this, &mShrinkPoint));
    list.add(P("mShrinkPointMax", P::TypeS16, 0, this, &mShrinkPointMax));
    list.add(P("mShrinkPointRecover", P::TypeS16, 0, this, &mShrinkPointRecover));
    list.add(P("mBlownPoint", P::TypeS16, 0, this, &mBlownPoint));
    list.add(P("mBlownPointMax", P::TypeS16, 0, this, &mBlownPointMax));
    list.add(P("mBlownPointRecover", P::TypeS16, 0, this, &mBlownPointRecover));
    list.add(P("mIsPartsBreak", P::TypeBool, P::FlagArray, this, mIsPartsBreak, kPartsNum));
    list.add(P("mPartsLife", P::TypeS32, P::FlagArray, this, mPartsLife, kPartsNum));
    list.add(P("mPartsLifeMax", P::TypeS32, P::FlagArray, this, mPartsLifeMax, kPartsNum));
    list.add(P("mEnergyDecTimer", P::TypeF32, 0, this, &mEnergyDecTimer));
    list.add(P("mEnergyNmlDec", P::TypeS16, 0, this, &mEnergyNmlDec));
    list.add(P("mEnergyNmlDecTimerMax", P::TypeF32, 0, this, &mEnergyNmlDecTimerMax));
    list.add(P("mEnergyColdDec", P::TypeS16, 0, this, &mEnergyColdDec));
    list.add(P("mEnergyColdDecTimerMax", P::TypeF32, 0, this, &mEnergyColdDecTimerMax));
    list.add(P("mLifeDecTimer", P::TypeF32, 0, this, &mLifeDecTimer));
    list.add(P("mLifeNmlDec", P::TypeS16, 0, this, &mLifeNmlDec));
    list.add(P("mLifeNmlDecTimerMax", P::TypeF32, 0, this, &mLifeNmlDecTimerMax));
    list.add(P("mLifeColdDec", P::TypeS16, 0, this, &mLifeColdDec));
    list.add(P("mLifeColdDecTimerMax", P::TypeF32, 0, this, &mLifeColdDecTimerMax));
    list.add(P("mSpirit", P::TypeS16, 0, this, &mSpirit));
    list.add(P("mAttackRangeNear", P::TypeS32, 0, this, &mAttackRangeNear));
    list.add(P("mAttackRangeMiddle", P::TypeS32, 0, this, &mAttackRangeMiddle));
    list.add(P("mAttackRangeFar", P::TypeS32, 0, this, &mAttackRangeFar));
    list.add(P("mViewRange", P::TypeS32, 0, this, &mViewRange));
    list.add(P("mViewAngle", P::TypeU16, 0, this, &mViewAngle));
    list.add(P("mDetectionRange", P::TypeS32, 0, this, &mDetectionRange));
    list.add(P("mLostTimeLimit", P::TypeS16, 0, this, &mLostTimeLimit));
    list.add(P("mCoreHitEnergyValue", P::TypeS32, 0, this, &mCoreHitEnergyValue));
    list.add(P("mDieEnergyValue", P::TypeS32, 0, this, &mDieEnergyValue));
    list.add(P("mFearValue", P::TypeS16, 0, this, &mFearValue));
    list.add(P("mFearLimit", P::TypeS16, 0, this, &mFearLimit));
    list.add(P("mTerritory", P::TypeS32, 0, this, &mTerritory));
    list.add(P("mAutoGuardRatio", P::TypeS16, 0, this, &mAutoGuardRatio));
    list.add(P("mHearingRange", P::TypeS32, 0, this, &mHearingRange));
    list.add(P("mPatrolArea", P::TypeS32, 0, this, &mPatrolArea));
    list.add(P("mCoreDamageRatio", P::TypeS16, 0, this, &mCoreDamageRatio));
    list.add(P("mCoreShrinkRatio", P::TypeS16, 0, this, &mCoreShrinkRatio));
    list.add(P("mCoreBlownRatio", P::TypeS16, 0, this, &mCoreBlownRatio));
}

// From the character's parameter record when it is made: the shrink and blow gauges and the parts' lives
// start full, the fear at 0, no part broken.
bool cCharParam::set(const cCharParamData* data) {
    if (!data)
        return false;
    const cCharParamData& d = *data;
    mWeight = d.mWeight;
    mAnchorReaction = d.mAnchorReaction;
    mDestructionLevel = d.mDestructionLevel;
    mShrinkPointMax = mShrinkPoint = d.mShrinkPointMax;
    mShrinkPointRecover = d.mShrinkPointRecover;
    mBlownPointMax = mBlownPoint = d.mBlownPointMax;
    mBlownPointRecover = d.mBlownPointRecover;
    // Life and maximum come from the same record array. The sizes are the members', so the
    // record's arrays must match them in length and element type.
    std::memcpy(mPartsLife, d.mPartsLife, sizeof(mPartsLife));
    std::memcpy(mPartsLifeMax, d.mPartsLife, sizeof(mPartsLifeMax));
    mSpirit = d.mSpirit;
    mEnergyNmlDec = d.mEnergyNmlDec;
    // The first countdown runs over the normal period even for a character in the cold; the cold
    // period takes over at the first refill.
    mEnergyNmlDecTimerMax = mEnergyDecTimer = f32(d.mEnergyNmlDecTimerMax);
    mEnergyColdDec = d.mEnergyColdDec;
    mEnergyColdDecTimerMax = f32(d.mEnergyColdDecTimerMax);
    mLifeNmlDec = d.mLifeNmlDec;
    mLifeNmlDecTimerMax = mLifeDecTimer = f32(d.mLifeNmlDecTimerMax);
    mLifeColdDec = d.mLifeColdDec;
    mLifeColdDecTimerMax = f32(d.mLifeColdDecTimerMax);
    mAttackRangeNear = d.mAttackRange[0];
    mAttackRangeMiddle = d.mAttackRange[1];
    mAttackRangeFar = d.mAttackRange[2];
    mViewRange = d.mViewRange;
    mViewAngle = d.mViewAngle;
    mDetectionRange = d.mDetectionRange;
    mLostTimeLimit = d.mLostTimeLimit;
    mCoreHitEnergyValue = d.mCoreHitEnergyValue;
    mDieEnergyValue = d.mDieEnergyValue;
    mFearValue = 0;
    mFearLimit = d.mFearLimit;
    mTerritory = d.mTerritory;
    mAutoGuardRatio = d.mAutoGuardRatio;
    mHearingRange = d.mHearingRange;
    mPatrolArea = d.mPatrolArea;
    mCoreDamageRatio = d.mCoreRatio[0];
    mCoreShrinkRatio = d.mCoreRatio[1];
    mCoreBlownRatio = d.mCoreRatio[2];
    mDefeatScore = d.mDefeatScore;
    mSecondScore = d.mSecondScore;
    std::memcpy(mPartsBreakScore, d.mPartsBreakScore, sizeof(mPartsBreakScore));
    // `addPartsLife` sets these flags but never resets them, so reusing the object depends on the
    // clearing here.
    std::memset(mIsPartsBreak, 0, sizeof(mIsPartsBreak));
    std::memset(mIsPartsBreakReported, 0, sizeof(mIsPartsBreakReported));
    return true;
}

bool cCharParam::addShrinkPoint(s16 amount) { return addGauge(mShrinkPoint, mShrinkPointMax, amount); }

bool cCharParam::addBlownPoint(s16 amount) { return addGauge(mBlownPoint, mBlownPointMax, amount); }

void cCharParam::recoverShrinkPoint() {
    // Also brings a point above the maximum back down, since `addGauge` has no upper cap. With a
    // maximum of 100, 90 plus 20 stops at 100.
    mShrinkPoint = s16(std::min<s32>(mShrinkPointMax, s32(mShrinkPoint) + mShrinkPointRecover));
}

void cCharParam::recoverBlownPoint() {
    mBlownPoint = s16(std::min<s32>(mBlownPointMax, s32(mBlownPoint) + mBlownPointRecover));
}

bool cCharParam::addPartsLife(u8 part, s32 amount) {
    // False here means no such part, so a false result alone does not prove a break;
    // `mIsPartsBreak` does.
    if (part >= kPartsNum)
        return false;
    const s64 sum = s64(mPartsLife[part]) + amount;
    if (sum <= 0) {
        // The flag outlasts the life value: adding life later raises `mPartsLife` again, but the
        // part stays marked broken.
        mIsPartsBreak[part] = true;
        mPartsLife[part] = 0;
        return false;
    }
    mPartsLife[part] = s32(std::min<s64>(sum, mPartsLifeMax[part]));
    return true;
}

s32 cCharParam::stepEnergyDecay(bool cold, f32 elapsed) {
    const cInfoGame* info = gameInfo();
    const f32 period = cold ? mEnergyColdDecTimerMax : mEnergyNmlDecTimerMax;
    const s32 decrement = cold ? mEnergyColdDec : mEnergyNmlDec;
    // Caps what one call can consume at one period, before the frame step multiplies it.
    const f32 rate = std::min(info ? info->scaleParam(elapsed) : elapsed, period);
    mEnergyDecTimer -= rate * decayStep();
    if (mEnergyDecTimer > 0.0f)
        return 0;
    if (period <= 0.0f) {
        // No period to refill the countdown with.
        mEnergyDecTimer = 0.0f;
        // With a period of 0 and a non-negative elapsed time the rate is 0 too, so once the
        // countdown is at 0 each call costs one decrement.
        return -decrement;
    }
    // Every period that fits below zero costs one decrement more, as many as it takes to climb above it.
    const f64 periods = std::floor(f64(-mEnergyDecTimer) / f64(period)) + 1.0;
    // Example: period 30, countdown 25, rate 30 and a frame step of 3 leave -65; floor(65 / 30) +
    // 1 = 3 periods bring it back to 25, and a decrement of 2 returns -6. The added 1 lands the
    // countdown above 0 even for an exact multiple.
    mEnergyDecTimer = f32(f64(mEnergyDecTimer) + periods * f64(period));
    // Clamped as a double, which holds both 32-bit limits exactly, before the narrowing cast.
    return s32(std::clamp(-periods * f64(decrement), -2147483648.0, 2147483647.0));
}

s32 cCharParam::stepLifeDecay(bool cold) {
    mLifeDecTimer -= sVelderMain::getStepDelta();
    if (mLifeDecTimer > 0.0f)
        return 0;
    // Set, not added to, so overshoot is lost and one call costs at most one decrement, unlike the
    // energy decay: a countdown of 2 less a step of 5 restarts at the full period.
    mLifeDecTimer = cold ? mLifeColdDecTimerMax : mLifeNmlDecTimerMax;
    return -(cold ? mLifeColdDec : mLifeNmlDec);
}

// The attack ranges have no inner edge: a target inside the near range also passes the middle test
// when that range is larger.
bool cCharParam::isInAttackRangeNear(const ZeVector3& a, const ZeVector3& b) const {
    return withinRange(mAttackRangeNear, a, b);
}

bool cCharParam::isInAttackRangeMiddle(const ZeVector3& a, const ZeVector3& b) const {
    return withinRange(mAttackRangeMiddle, a, b);
}

bool cCharParam::isInAttackRangeFar(const ZeVector3& a, const ZeVector3& b) const {
    return withinRange(mAttackRangeFar, a, b);
}

bool cCharParam::isInTerritory(const ZeVector3& position, const ZeVector3& centre) const {
    return mTerritory < 0 || f32(mTerritory) > length(position - centre);
}

bool cCharParam::isInHalfTerritory(const ZeVector3& position, const ZeVector3& centre) const {
    return mTerritory < 0 || f32(mTerritory) * 0.5f > length(position - centre);
}

bool cCharParam::addFear(s16 amount) {
    const s32 sum = s32(mFearValue) + amount;
    if (sum < mFearLimit) {
        mFearValue = s16(sum);
        return true;
    }
    // Fear sticks at the limit instead of starting over as the gauges do: 40 plus 15 under a limit
    // of 50 gives 50 and false. Reaching the limit exactly also returns false.
    mFearValue = mFearLimit;
    return false;
}

s32 cCharParam::getViewAngle(bool scaled) const {
    const cInfoGame* info = gameInfo();
    return scaled && info ? info->scaleByDifficulty16(mViewAngle) : s32(mViewAngle);
}

s16 cCharParam::applyCoreShrinkRatio(s16 value) const { return applyRatio(value, mCoreShrinkRatio); }

s16 cCharParam::applyCoreBlownRatio(s16 value) const { return applyRatio(value, mCoreBlownRatio); }

bool cCharParam::canSee(const ZeQuaternion& facing, const ZeVector3& eye, const ZeVector3& target,
                        bool scaled, bool ignoreObstacles, bool noShortcut) const {
    if (takesShortcut(scaled, noShortcut))
        return true;
    const s32 angle = getViewAngle(scaled);
    if (angle != kFullCircle) {
        const s32 gap = s32(getYawGap(facing, eye, target));
        // The view is split evenly about the facing with both edges outside: an angle of 90 passes
        // gaps from -44 to 44.
        const s32 half = angle / 2;
        if (gap <= -half || gap >= half)
            return false;
    }
    const s32 range = senseRange(mViewRange, scaled);
    // The negated test also rejects a distance that is not a number, and a range of 0 fails for
    // every target.
    if (range >= 0 && !(length(target - eye) < f32(range)))
        return false;
    // Only a negative range gets here below 1, since 0 failed above, so unlimited sight also skips
    // the obstacle tests.
    if (range < 1 || ignoreObstacles)
        return true;
    // The obstacle tests run only for targets that passed angle and distance. A missing system
    // counts as unobstructed.
    if (sHavok::spInstance && sHavok::spInstance->isRayBlocked(eye, target))
        return false;
    return !(sBattle::spInstance && sBattle::spInstance->isSegmentBlocked(eye, target));
}

bool cCharParam::isInDetectionRange(const ZeVector3& own, const ZeVector3& target, bool scaled,
                                    bool noShortcut) const {
    if (takesShortcut(scaled, noShortcut))
        return true;
    return withinRange(senseRange(mDetectionRange, scaled), own, target);
}

bool cCharParam::isInHearingRange(const ZeVector3& own, const ZeVector3& noise, u8 kind, bool scaled,
                                  bool noShortcut) const {
    if (takesShortcut(scaled, noShortcut))
        return true;
    // Kinds above 5 use the last factor. The factors are positive, so a range of -1 stays negative
    // and keeps meaning no limit.
    const f32 range = f32(senseRange(mHearingRange, scaled)) * kHearingFactor[std::min<u32>(kind, 5)];
    return range < 0.0f || length(own - noise) < range;
}

bool cCharParam::isAware(const ZeQuaternion& facing, const ZeVector3& own, const ZeVector3& target,
                         const ZeVector3& centre, bool scaled, bool ignoreObstacles, bool skipSight,
                         bool skipSight2, bool noShortcut) const {
    // Checked before the senses, so not even the hardest difficulty's shortcut reaches past it.
    // Both the character and the target have to be inside.
    if (mTerritory >= 0) {
        const f32 territory = f32(mTerritory);
        if (!(length(own - centre) < territory && length(target - centre) < territory))
            return false;
    }
    // Either skip flag drops sight; detection, which ignores facing and obstacles, still runs.
    if (!skipSight && !skipSight2 && canSee(facing, own, target, scaled, ignoreObstacles, noShortcut))
        return true;
    return isInDetectionRange(own, target, scaled, noShortcut);
}
