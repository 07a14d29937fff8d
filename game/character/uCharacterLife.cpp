// Life and thermal energy, the shrink and blow points, the body parts, the status effects, knock-back,
// lava and the abyss.
#include "GameShared.h"
#include "uCharacter.h"

#include "cCharParam.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "uFighter.h"

namespace {

constexpr u32 kLifeCategoryNum = 16;
// The first row holds offline rates and the second online ones. getActionSpeedRate picks the
// column by mActionCategory, so category 5 gives 2.0 offline and 10.0 online.
constexpr f32 kSpeedRate[2][kLifeCategoryNum] = {
    {1.0f, 1.0f, 1.0f, 3.0f, 2.0f, 2.0f, 2.0f, 2.0f, 3.0f, 1.0f, 10.0f, 3.0f, 5.0f, 10.0f, 10.0f, 15.0f},
    {1.5f, 1.5f, 1.5f, 4.5f, 3.0f, 10.0f, 10.0f, 3.0f, 4.5f, 1.5f, 15.0f, 6.0f, 7.5f, 20.0f, 20.0f, 30.0f},
};
constexpr f32 kEnergyTransfer = 4.5f;  // per frame step
constexpr u8 kEnergyFreeMech = 0x42;
constexpr u32 kInvincibleStage = 0x223;
constexpr u32 kLavaStage = 0x402;
constexpr u32 kUserWorkGuard = 11;
constexpr f32 kLifeElectricTime = 90.0f;
constexpr f32 kAdhesionTime = 150.0f;
constexpr f32 kAdhesionFighterRate = 1.5f;
constexpr f32 kStatusEffectTime = 300.0f;
constexpr u32 kLifeSynchroElectric = 0x80000000;
constexpr f32 kLavaProbeDown = 100.0f;  // stage 0x402: from this high over the feet to 1 under them
constexpr f32 kLavaProbeReach = 1000.0f;
constexpr f32 kRayRepeatGap = 1.0f;  // the second lava ray starts this far over the point met
// `mEnvironment`: warm or cold, with or without the stage adjust's contact.
constexpr u16 kEnvironmentWarmContact = 8;
constexpr u16 kEnvironmentColdAir = 5;
constexpr u16 kEnvironmentColdContact = 13;
// The upper halves of the attack flags `onDamageEffect` knows.
constexpr u32 kEffectMask = 0xFFFF0000;
constexpr u32 kEffectDamage = 0x20000;
constexpr u32 kEffectSmoke = 0x40000;
constexpr u32 kEffectExplosion = 0x80000;
constexpr u32 kEffectElectric = 0x100000;
constexpr u32 kEffectAdhesion = 0x4000000;

bool hasSystemFlag(u32 flag) {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && (main->mSystemFlag & flag) != 0;
}

bool isMechRuleFree() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    return sNetwork::isOnlinePlay() && rules && rules->mSessionRule.gameRule == kRuleLeaderMech;
}

bool isAbyssBody(s32 body) { return body == uCharacter::kAbyssBody || body == uCharacter::kAbyssBody2; }

}  // namespace

// With checkLava true, a player already flagged as in lava loses this protection. isLifeKept asks
// that way, so lava can still take life, while damagePart passes false and keeps the body parts
// whole even there.
bool uCharacter::isPlayerInvincible(bool checkLava) const {
    const sInfoManager* info = sInfoManager::spInstance;
    return mControlStatus == ControlPlayer && !sNetwork::isOnlinePlay() && info &&
           info->mGame.mSingleWork.mDifficulty == 0 && cMissionStage::getStageNo() != kInvincibleStage &&
           hasSystemFlag(sVelderMain::SystemPlayerInvincible) && cPlayer::getLocal() &&
           !(checkLava && (mUCharFlag0 & Flag0Lava));
}

// True means addLife must leave life alone. Only the first of the three routes gives way to lava;
// the trial battle and the user work guard hold there too.
bool uCharacter::isLifeKept() const {
    if (mControlStatus != ControlPlayer)
        return false;
    if (isPlayerInvincible(true))
        return true;
    if (!sNetwork::isOnlinePlay() && cGameAreas::isTrialBattle() &&
        hasSystemFlag(sVelderMain::SystemKeepLifeEnergy))
        return true;
    return getUserWork(kUserWorkGuard) != 0 && hasSystemFlag(sVelderMain::SystemPlayerInvincible) &&
           cPlayer::getLocal();
}

// Any one of these marks is enough. addLife refuses healing in this state, and the boss notices of
// the cockpit stop.
bool uCharacter::isDeadState() const {
    return (mUCharFlag0 & Flag0LifeOut) || mRno1 == ModeDie ||
           (mStatus & (StatusAbyss | StatusDeathHandled | StatusCountsDead));
}

// The amount is signed: positive heals, negative hurts. The result tells whether life is left, so
// a blocked call also returns true and callers don't take it for a death. With 30 life, an amount
// of -50 clamps to 0 and returns false; the caller must then raise Flag0LifeOut itself, as
// updateLava does.
bool uCharacter::addLife(f32 amount) {
    if (isPuppet() || isLifeKept())
        return true;
    // Healing must not lift a dead character back over zero, since the death flags would stay set.
    if (amount > 0.0f && isDeadState())
        return true;
    f32 life = mLife + amount;
    life = life < 0.0f ? 0.0f : life > mLifeMax ? mLifeMax : life;
    mLife = life;
    return mLife > 0.0f;
}

void uCharacter::setLife(f32 value) { mLifeMax = mLife = value; }

// Fills life and energy to the record's maximum before handing the record on. Without a parameter
// block or a record nothing changes and the result is false.
bool uCharacter::applyCharParam(const cCharParamData* record) {
    if (!mpCharParam || !record)
        return false;
    mLifeMax = mLife = f32(record->mLifeMax);
    mEnergyMax = mEnergy = f32(record->mEnergyMax);
    return mpCharParam->set(record);
}

// Works like addLife for energy. The exempt cases return true with energy untouched; the last of
// them blocks only losses, so a piloted mech of that id can still be refilled.
bool uCharacter::addEnergy(f32 amount) {
    if ((cPlayer::isLocalChar(this) && hasSystemFlag(sVelderMain::SystemKeepLifeEnergy)) || isPuppet() ||
        (mGroup == GroupMech && isMechRuleFree()) ||
        (mGroup == GroupMech && mId == kEnergyFreeMech && (mStatus & StatusAboard) && amount <= 0.0f))
        return true;
    const f32 sum = mEnergy + amount;
    mEnergy = sum < 0.0f ? 0.0f : sum > mEnergyMax ? mEnergyMax : sum;
    // The test uses the sum before clamping: a use that lands exactly on zero, such as 5 minus 5,
    // already returns false.
    return sum > 0.0f;
}

// Energy gained is queued in mAddEnergy, and updateEnergy pays it out over several frames. The
// game's running total takes the full amount at once, even if part of the queue is later cut for
// lack of room.
void uCharacter::gainEnergy(f32 amount) {
    mAddEnergy += amount;
    // An online puppet is queued here but left out of this machine's total.
    if (sNetwork::isOnlinePlay() && isPuppet())
        return;
    if (sInfoManager* info = sInfoManager::spInstance) {
        cSystemLock guard(*info);
        info->mGame.mSingleWork.mEnergy += amount;
    }
}

f32 uCharacter::getActionSpeedRate() const {
    if (mActionCategory >= kLifeCategoryNum)
        return 1.0f;
    return kSpeedRate[sNetwork::isOnlinePlay() ? 1 : 0][mActionCategory];
}

f32 uCharacter::scaleEnergyUse(f32 value) { return cInfoGame::scaleNone(value); }

// The order matters: queued energy comes in first, then the frame's use goes out, and the empty
// flag is set from the final value. The early return leaves both the queue and the flag as they
// were.
void uCharacter::updateEnergy(bool cold) {
    if (isPuppet() || hasSystemFlag(sVelderMain::SystemNoEnergyUse) ||
        (mGroup == GroupMech && isMechRuleFree()) ||
        (cPlayer::isLocalChar(this) && hasSystemFlag(sVelderMain::SystemKeepLifeEnergy)))
        return;
    const bool aboard = (mStatus & StatusAboard) != 0;
    // A mech uses energy only while piloted, and anyone else only while not aboard, so a pilot and
    // the mech don't both pay at once.
    const bool drains = mGroup == GroupMech ? aboard && mId != kEnergyFreeMech : !aboard;
    if (mGroup == GroupMech && !aboard) {
        // A mech without a pilot loses whatever was still queued.
        mAddEnergy = 0.0f;
    } else {
        if (mAddEnergy > 0.0f) {
            // At a frame step of 1, a queue of 10 is paid out as 4.5, 4.5 and 1.
            const f32 most = kEnergyTransfer * frameStep();
            const f32 share = mAddEnergy < most ? mAddEnergy : most;
            addEnergy(share);
            mAddEnergy -= share;
        }
        // The queue never keeps more than still fits. At 98 of 100 energy, a remaining queue of
        // 5.5 is cut to 2, so the surplus can't refill energy used later.
        const f32 room = mEnergyMax - mEnergy;
        if (mAddEnergy > room)
            mAddEnergy = room;
    }
    // Offline the special character of mode 3, on foot or piloting, uses no energy.
    const sVelderMain* main = sVelderMain::getInstance();
    const bool special = !sNetwork::isOnlinePlay() && main && main->isSpChar2(this);
    if (drains && !special && mGroup != GroupCreature && mpCharParam && cPlayer::isLocalChar(this)) {
        // The step result is added, not subtracted, so a drain has to arrive as a negative number.
        const s32 use = mpCharParam->stepEnergyDecay(cold, getActionSpeedRate());
        addEnergy(scaleEnergyUse(f32(use)));
    }
    // The exact comparison works because addEnergy clamps to exactly 0. updateEnergyOutLife reads
    // this flag, so it has to run after this point to see the current frame's energy.
    setBit(mUCharFlag0, Flag0EnergyEmpty, mEnergy == 0.0f);
}

// Once energy is empty, life drains instead. The result of updateEnergy decides this through
// Flag0EnergyEmpty, not a fresh look at mEnergy.
void uCharacter::updateEnergyOutLife(bool cold) {
    if (!(mUCharFlag0 & Flag0EnergyEmpty) || isLifeKept() || hasSystemFlag(sVelderMain::SystemNoEnergyUse) ||
        !mpCharParam)
        return;
    const bool aboard = (mStatus & StatusAboard) != 0;
    // Only the body in use pays: a human aboard and a mech without a pilot are both spared.
    if ((mGroup == GroupHuman && aboard) || (mGroup == GroupMech && !aboard))
        return;
    addLife(f32(mpCharParam->stepLifeDecay(cold)) * frameStep());
}

// Shared path of damageShrink and damageBlown, which differ in the counter they pass as a member
// pointer and the flag to raise. False means the points ran out, or that there is no parameter
// block; only the first case raises the flag.
bool uCharacter::damagePoints(s16 amount, bool (cCharParam::*add)(s16), u32 outFlag) {
    if (!mpCharParam)
        return false;
    if (mControlStatus == ControlEnemy)
        amount = s16(cInfoGame::scaleNone(u16(amount)));
    if ((mpCharParam->*add)(amount))
        return true;
    mUCharFlag0 |= outFlag;
    return false;
}

bool uCharacter::damageShrink(s16 amount, cHitTree::Node* /*node*/) {
    return damagePoints(amount, &cCharParam::addShrinkPoint, Flag0ShrinkOut);
}

bool uCharacter::damageBlown(s16 amount, cHitTree::Node* /*node*/) {
    return damagePoints(amount, &cCharParam::addBlownPoint, Flag0BlownOut);
}

// Refills the points but leaves Flag0ShrinkOut standing; resetBlownPoint treats its own flag the
// same way.
void uCharacter::resetShrinkPoint() {
    if (mpCharParam)
        mpCharParam->mShrinkPoint = mpCharParam->mShrinkPointMax;
}

void uCharacter::resetBlownPoint() {
    if (mpCharParam)
        mpCharParam->mBlownPoint = mpCharParam->mBlownPointMax;
}

// Gives the part a new maximum and fills it. Clearing the reported mark as well lets
// awardPartsBreakScore pay again when the part next breaks.
void uCharacter::setPartsLife(u32 part, s32 value) {
    if (!mpCharParam || part >= kPartsNum)
        return;
    mpCharParam->mPartsLife[part] = mpCharParam->mPartsLifeMax[part] = value;
    mpCharParam->mIsPartsBreak[part] = false;
    mpCharParam->mIsPartsBreakReported[part] = 0;
}

s32 uCharacter::getPartsLife(u32 part) const {
    return mpCharParam && part < kPartsNum ? mpCharParam->mPartsLife[part] : 0;
}

s32 uCharacter::getPartsLifeMax(u32 part) const {
    return mpCharParam && part < kPartsNum ? mpCharParam->mPartsLifeMax[part] : 0;
}

bool uCharacter::isPartsBreak(u32 part) const {
    return mpCharParam && part < kPartsNum && mpCharParam->mIsPartsBreak[part];
}

// Changes the broken mark alone; the part's life and its reported mark stay as they are.
void uCharacter::setPartsBreak(u32 part, bool broken) {
    if (mpCharParam && part < kPartsNum)
        mpCharParam->mIsPartsBreak[part] = broken;
}

// Returns false when the part breaks and is accepted as the break of this frame, and also for a
// bad index or a missing parameter block. True means the part holds.
bool uCharacter::damagePart(u32 part, s32 amount) {
    if (!mpCharParam || part >= kPartsNum)
        return false;
    if (isPlayerInvincible(false))
        return true;
    if (mpCharParam->addPartsLife(u8(part), amount))
        return true;
    // One part may break at a time. If part 2 has broken and part 5 follows in the same frame,
    // part 5 goes back to 1 life; a repeated break of part 2 passes.
    if (!(mMomentFlag & (MomentPartBroken | MomentPartBroken2)) || s32(part) == mPartsBreakNo) {
        mMomentFlag |= MomentPartBroken;
        mPartsBreakNo = s32(part);
        return false;
    }
    // Another part broke this frame: this one waits for the next.
    mpCharParam->mPartsLife[part] = 1;
    // The mark must go too, or awardPartsBreakScore would already pay for the postponed break.
    mpCharParam->mIsPartsBreak[part] = false;
    return true;
}

void uCharacter::startElectric() {
    // The shock reaction plays only when the effect begins, while each further hit sets the timer
    // back to full.
    if (!(mUCharFlag0 & Flag0Electric))
        onShock();
    mUCharFlag0 |= Flag0Electric;
    mElectricTimer = kLifeElectricTime;
}

void uCharacter::tickElectric() {
    if (!(mUCharFlag0 & Flag0Electric))
        return;
    // The timer is tested before it is lowered. At a frame step of 1, the synchro bit is raised on
    // 90 calls and the 91st ends the effect.
    if (mElectricTimer <= 0.0f) {
        mUCharFlag0 &= ~Flag0Electric;
        return;
    }
    mSynchroFlag |= kLifeSynchroElectric;
    mElectricTimer -= frameStep();
}

// The flag and the status bit go up together here and come down together in tickAdhesion; keep
// them paired.
void uCharacter::startAdhesion() {
    mUCharFlag0 |= Flag0Adhesion;
    mStatus |= StatusAdhesion;
    mAdhesionTimer = kAdhesionTime;
}

void uCharacter::tickAdhesion() {
    if (!(mUCharFlag0 & Flag0Adhesion))
        return;
    if (mAdhesionTimer <= 0.0f) {
        mStatus &= ~StatusAdhesion;
        mUCharFlag0 &= ~Flag0Adhesion;
        return;
    }
    // A fighter in any action category but 0 shakes it off sooner: 150 runs down in 100 steps of 1
    // instead of 150.
    const bool fast = zeCast<uFighter>(this) && mActionCategory != 0;
    mAdhesionTimer -= frameStep() * (fast ? kAdhesionFighterRate : 1.0f);
}

void uCharacter::onDamageEffect(u32 flags, u32 /*flags2*/) {
    // The whole upper half is compared, so two effects combined, such as 0x60000, match no case.
    // Smoke, explosion and adhesion don't restart while active, but electric does.
    switch (flags & kEffectMask) {
    case kEffectDamage:
        mUCharFlag0 |= Flag0DamageEffect;
        break;
    case kEffectSmoke:
        if (!(mUCharFlag0 & Flag0Smoke))
            mSmokeTimer = kStatusEffectTime;
        mUCharFlag0 |= Flag0Smoke;
        break;
    case kEffectExplosion:
        if (!(mUCharFlag0 & Flag0Explosion))
            mExplosionTimer = kStatusEffectTime;
        mUCharFlag0 |= Flag0Explosion;
        break;
    case kEffectElectric:
        startElectric();
        break;
    case kEffectAdhesion:
        if (!(mUCharFlag0 & Flag0Adhesion))
            startAdhesion();
        break;
    default:
        break;
    }
}

// The push fades in a straight line with the time left. With a set time of 10 and a speed of 6,
// the factor on mHitBackVec is 6 at a timer of 10 and 3 at a timer of 5.
void uCharacter::updateHitBack() {
    if (mHitBackTimer <= 0.0f)
        return;
    // A set time of zero would divide by zero; the ratio of 0 means no movement while the timer
    // still runs out.
    const f32 ratio = mHitBackSetTime != 0.0f ? mHitBackTimer / mHitBackSetTime : 0.0f;
    const f32 speed = mpCharParam && mpCharParam->mWeight != 0 ? mHitBackSpeed : 1.0f;
    setPos(getPos() + mHitBackVec * (speed * ratio));
    mHitBackTimer -= frameStep();
}

void uCharacter::setEnvironment(bool warm) {
    const bool contact = mScrAdj.mObjAdjFlag == 1;
    if (warm)
        mEnvironment = contact ? kEnvironmentWarmContact : 0;
    else
        mEnvironment = contact ? kEnvironmentColdContact : kEnvironmentColdAir;
}

// Writes life directly instead of through addLife, so neither invincibility nor being a puppet
// prevents this death.
void uCharacter::fallIntoAbyss(s32 kind) {
    mUCharFlag0 |= Flag0LifeOut | Flag0Abyss;
    mStatus |= StatusAbyss;
    mAbyssType = kind;
    mLife = 0.0f;
    if (mControlStatus == ControlPlayer)
        setPlayerDeadFlags(false);
}

// Not a pure query: it can drop the character into the abyss and it stores the lava point on a
// fighter. A fall alone still returns false, since only lava counts for the result.
bool uCharacter::isOnLava() {
    if (mControlStatus < ControlPlayer || mControlStatus > ControlEnemy)
        return false;
    const ZeVector3 feet = getPos();
    const bool lavaStage = cMissionStage::getStageNo() == kLavaStage;
    ZeVector3 point;
    if (lavaStage && castRay(feet + ZeVector3(0.0f, kLavaProbeDown, 0.0f), feet - ZeVector3(0.0f, 1.0f, 0.0f),
                             &point) == kLavaBody) {
        if (auto* fighter = zeCast<uFighter>(this))
            fighter->mLavaPos = point;
        return true;
    }
    // Lava is met from inside, on the way up through its surface.
    const ZeVector3 top = feet + ZeVector3(0.0f, kLavaProbeReach, 0.0f);
    s32 body = castRay(feet + ZeVector3(0.0f, lavaStage ? 9.0f : 1.0f, 0.0f), top, &point);
    if (isAbyssBody(body)) {
        if (!(mUCharFlag0 & Flag0Abyss) && canFallIntoAbyss(body))
            fallIntoAbyss(body);
        // An abyss body may lie in front of lava, so the search goes on above it. Starting 1 over
        // the point met keeps the ray from hitting the same surface again.
        body = castRay(point + ZeVector3(0.0f, kRayRepeatGap, 0.0f), top, &point);
    }
    if (body != kLavaBody)
        return false;
    if (auto* fighter = zeCast<uFighter>(this))
        fighter->mLavaPos = point;
    return true;
}

void uCharacter::updateLava() {
    if (!isOnLava()) {
        // A character that died keeps its lava mark even after leaving the lava.
        if (!(mUCharFlag0 & Flag0LifeOut))
            mUCharFlag0 &= ~Flag0Lava;
        return;
    }
    if (mGroup == GroupHuman && (mStatus & StatusAboard))
        return;
    // Read before the flag is raised below, so Flag0Damaged is set only on entering the lava and
    // not on each frame in it.
    const bool first = !(mUCharFlag0 & Flag0Lava);
    if (addLife(getLavaDamage() * frameStep())) {
        if (first)
            mUCharFlag0 |= Flag0Damaged;
    } else {
        mUCharFlag0 |= Flag0LifeOut;
        if (cPlayer::isLocalChar(this))
            setPlayerDeadFlags(false);
    }
    // Raised after addLife on purpose of order: isPlayerInvincible(true) still protects on the
    // frame of entry and stops doing so from the next one.
    mUCharFlag0 |= Flag0Lava;
}
