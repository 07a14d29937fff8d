/*
 * Runs a family of soldiers: one class holds the behaviour, and two more supply their own files,
 * record, voices and effects to its helpers. Each update settles the requested action, runs the
 * current mode and then looks at weapon hits and falling. The mode handlers try the soldier's own
 * action numbers first and leave the rest to uHuman. `mRno3` is the step inside an action, 0 on
 * the first call. `kStatusBusy` marks an action that is still going on, and the damage handler
 * uses it to switch the fall check back on. Damage and death share the down flag, the down
 * direction and the side the hit came from.
 */
#include "uHm40.h"

#include "GameShared.h"
#include "HumanFiles.h"
#include "cHit.h"
#include "cHmResources.h"
#include "cResMan.h"
#include "rHavokConstraintLayout.h"
#include "rSoundRequest.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

cResMan uHm40::sResMan;
cResMan uHm42::sResMan;
cResMan uHm43::sResMan;

namespace {

constexpr u32 kShockFlags = 0x80000000;
constexpr u32 kSynchroStart = 1u << 1;
constexpr u32 kStatusExternal = 1u << 21;
constexpr u32 kHm40Flag0Electric = 1u << 12;
constexpr u8 kHm40AnchorKind = 32;
constexpr u32 kHm40MotSeqAim = 1u << 8;
constexpr u32 kMotSeqTurn = 1u << 0;
constexpr u8 kMoveMode = 0;
constexpr u8 kFallAction = 10;
constexpr u8 kFreeAction = 18;
constexpr u8 kDyingHold = 18;

constexpr const char* const (&kMotions)[2] = cHumanFiles::kHm40Motions;
constexpr const char* kNoCollision = cHumanFiles::kHm00Collision;  // the soldiers' push-apart data

// `mVoiceNo` picks the voice resource and also the column of `kHm40VoiceLines`, so the order of
// these names has to agree with the columns of this model's row.
constexpr const char* kVoices42[] = {
    "HM_VOICE\\HM4200_VOICE\\HM4200_VOICE", "HM_VOICE\\HM4201_VOICE\\HM4201_VOICE",
    "HM_VOICE\\HM4202_VOICE\\HM4202_VOICE", "HM_VOICE\\HM4203_VOICE\\HM4203_VOICE"};
constexpr const char* kVoices43[] = {"HM_VOICE\\HM4300_VOICE\\HM4300_VOICE",
                                     "HM_VOICE\\HM4301_VOICE\\HM4301_VOICE",
                                     "HM_VOICE\\HM4302_VOICE\\HM4302_VOICE"};
// 0x0600004E is the start effect of uHm42, 0xFC the 252 of its `onShock`, and 0x19 the 25 of
// `onHitAlt`. The list for uHm43 follows the same pattern.
constexpr u32 kEffects42[] = {0x0600004E, 0x00000019, 0x000000FC};
constexpr u32 kEffects43[] = {0x0500000B, 0x0500000A, 0x00000019, 0x000000FA};

constexpr cHmFiles kFiles40 = {cHumanFiles::kHm40Model,
                               {kMotions[0], kMotions[1]},
                               {cHumanFiles::kHm40MotionSlots[0], cHumanFiles::kHm40MotionSlots[1]},
                               kNoCollision,
                               cHumanFiles::kHm40Collision,
                               cHumanFiles::kHm40Bank,
                               cHumanFiles::kHm40FootBank,
                               5,
                               1,
                               cHumanFiles::kHm40Effects,
                               3,
                               6,
                               nullptr,
                               0,
                               cHumanFiles::kHm40Voices,
                               5,
                               false};
constexpr cHmFiles kFiles42 = {"model\\hm\\hm45\\hm45",
                               {kMotions[0], kMotions[1]},
                               {0, 3},
                               kNoCollision,
                               "collision\\hm\\hm42\\hm42",
                               "HM\\HM_4200\\HM_4200",
                               "MT_FOOT\\MT_FOOT_HM42\\MT_FOOT_HM42",
                               4,
                               3,
                               kEffects42,
                               3,
                               5,
                               nullptr,
                               0,
                               kVoices42,
                               4,
                               false};
constexpr cHmFiles kFiles43 = {"model\\hm\\hm40\\hm40",
                               {kMotions[0], kMotions[1]},
                               {0, 3},
                               kNoCollision,
                               "collision\\hm\\hm40\\hm40",
                               "HM\\HM_4000\\HM_4000",
                               "MT_FOOT\\MT_FOOT_HM40\\MT_FOOT_HM40",
                               3,
                               1,
                               kEffects43,
                               4,
                               4,
                               nullptr,
                               0,
                               kVoices43,
                               3,
                               false};

// Request numbers of voice kinds 5 to 18 by model row (40, 42, 43) and set.
constexpr s8 kHm40VoiceLines[3][14][uHm40::kVoiceSetMax] = {
    {{-1, 50, 50, -1, -1},
     {56, 51, 51, -1, 50},
     {51, -1, -1, 50, 51},
     {52, -1, 52, 53, 53},
     {57, 58, 58, -1, 58},
     {-1, 59, -1, -1, 59},
     {59, 60, 59, 59, -1},
     {63, 62, 63, 64, 62},
     {64, 61, 64, 63, 64},
     {55, 52, 57, 55, 55},
     {56, 55, 55, -1, 56},
     {61, 61, 61, 61, 57},
     {-1, 57, 56, 56, 60},
     {60, 56, 60, 60, 63}},
    {{-1, 50, 51, -1, -1},
     {60, -1, 61, -1, -1},
     {53, 56, 55, 54, -1},
     {56, 60, 56, 59, -1},
     {-1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1},
     {64, 52, 52, 52, -1},
     {66, 68, 69, 66, -1},
     {69, 66, 67, -1, -1},
     {59, 57, 57, 58, -1},
     {58, 52, 53, 52, -1},
     {-1, 64, 60, 61, -1},
     {52, 64, 64, 63, -1},
     {-1, 59, 59, 64, -1}},
    {{-1, 50, 51, -1, -1},
     {57, 51, 50, -1, -1},
     {52, 52, 51, -1, -1},
     {56, 56, 57, -1, -1},
     {63, 65, 62, -1, -1},
     {64, -1, 63, -1, -1},
     {66, 67, 64, -1, -1},
     {70, 72, 68, -1, -1},
     {73, 73, 71, -1, -1},
     {62, 64, 52, -1, -1},
     {59, 60, 58, -1, -1},
     {69, 64, 67, -1, -1},
     {58, 61, 59, -1, -1},
     {67, 68, 61, -1, -1}},
};

/// A mode-2 action of the table: a motion with its play options.
struct Hm40UseEntry {
    u8 mAction;
    u16 mMotion;
    // Without it the motion plays while the soldier stays free, but `playAction` still clears the
    // busy status when the layer ends.
    bool mIsBusy;
    bool mIsFullSpeed;  // speed 1.0 instead of `mBaseMotSpd`
    u8 mFlags;
    bool mIsForce;  // restart when already playing
    s16 mTurnStep;  // toward `mTargetPos` every frame; 0 none
};

// Numbers 165, 166 and 180 to 182 are left out because `modeHandler2` handles them itself. The
// table is searched first, so an entry with one of those numbers would hide that branch.
constexpr Hm40UseEntry kHm40UseTable[] = {
    {128, 784, false, true, 0, true, 0},   {129, 785, false, true, 0, true, 0},
    {130, 786, false, true, 0, true, 0},   {131, 787, true, true, 0, true, 0},
    {132, 788, true, true, 0, true, 0},    {133, 789, false, true, 0, true, 0},
    {134, 790, false, true, 0, true, 0},   {135, 791, false, true, 0, true, 0},
    {136, 792, false, true, 0, true, 0},   {137, 795, false, true, 0, true, 0},
    {138, 126, true, true, 0, true, 0},    {139, 890, true, true, 0, true, 0},
    {140, 897, false, true, 0, true, 0},   {141, 898, true, true, 0, true, 0},
    {142, 793, false, true, 0, true, 0},   {143, 794, false, true, 0, true, 0},
    {144, 796, false, true, 0, true, 0},   {145, 775, true, false, 4, true, 0},
    {146, 771, true, false, 4, true, 0},   {147, 768, false, false, 0, false, 0},
    {148, 769, false, false, 0, false, 0}, {149, 770, false, false, 0, false, 0},
    {150, 779, false, false, 0, false, 0}, {151, 780, false, false, 0, false, 0},
    {152, 781, false, false, 0, false, 0}, {153, 802, true, false, 4, true, 0},
    {154, 803, false, false, 0, false, 0}, {155, 804, true, false, 4, true, 0},
    {156, 805, false, false, 0, true, 0},  {157, 806, true, false, 4, true, 0},
    {158, 807, true, false, 4, true, 0},   {159, 808, true, false, 4, true, 0},
    {160, 809, false, false, 0, false, 0}, {161, 810, true, false, 4, true, 0},
    {162, 811, false, false, 0, true, 0},  {163, 812, true, false, 4, true, 0},
    {164, 813, true, false, 4, true, 0},   {167, 772, true, false, 4, true, 32},
    {168, 773, true, false, 4, true, 32},  {169, 774, true, false, 4, true, 32},
    {170, 821, true, false, 4, true, 0},   {171, 822, true, false, 4, true, 0},
    {172, 823, true, false, 4, true, 0},   {173, 816, true, false, 4, true, 0},
    {174, 817, true, false, 4, true, 0},   {175, 818, true, false, 4, true, 0},
    {176, 776, true, false, 4, true, 32},  {177, 777, true, false, 4, true, 16},
    {178, 778, true, false, 4, true, 8},   {179, 819, true, false, 4, true, 0},
};

// Takes the table by reference so that its length comes from the type. The first match wins, and
// null means the action is not in the table.
template <class Entry, u32 N>
const Entry* findHm40Entry(const Entry (&table)[N], u8 action) {
    for (const Entry& entry : table) {
        if (entry.mAction == action)
            return &entry;
    }
    return nullptr;
}

}  // namespace

uHm40::uHm40() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordG, cHmResources::kJoints2021,
                            cHmResources::EnergyRecord);
}

uHm40::~uHm40() { cHmResources::release(sResMan, *this); }

bool uHm40::requestResources() { return cHmResources::request(sResMan, kFiles40); }

bool uHm40::bindResources() { return bindClass(sResMan, kFiles40, 5); }

// Shared by the three classes. `setNum` must be the number of voice sets in `files` and may not be
// 0, because it divides the random number.
bool uHm40::bindClass(cResMan& set, const cHmFiles& files, u32 setNum) {
    if (!cHmResources::bind(set, *this, files, nullptr))
        return false;
    // The voice set is drawn at random at binding.
    const u32 number = sVelderMain::drawRandom();
    // A draw of 14 gives set 4 of 5, set 2 of 4 (14 & 3) and set 2 of 3. The mask gives the same
    // result as the remainder for 4.
    mVoiceNo = setNum == 4 ? (number & 3) : number % setNum;
    cResource* voice = nullptr;
    set.getOtherTo(mVoiceNo, &voice);
    mpVoice = zeCast<rSoundRequest>(voice);
    // A resource that is missing or not a sound request makes the binding fail, even though the
    // other files were bound.
    return mpVoice != nullptr;
}

// Once at the start: the foot height, the start effect and, for the anchor kind, a new anchor weapon in
// slot 6 when it holds none.
void uHm40::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
    cHmResources::setFootAdjust(*this, 8.2f);
    requestStartEffect();
    mSynchroFlag |= kSynchroStart;
    // An anchor already held is kept. A new one gets the soldier's control status and side before
    // it is equipped, and slot 6 is written only when the creation worked.
    if (mKind == kHm40AnchorKind && !getAnchorWeapon()) {
        if (uCharacter* anchor = uCharacter::create(GroupWeapon, 0, 0, 0)) {
            anchor->mControlStatus = mControlStatus;
            if (mControlStatus)
                anchor->mStatus |= StatusControlled;
            else
                anchor->mStatus &= ~StatusControlled;
            anchor->mAllyType = mAllyType;
            mpWp[6] = anchor;
            equipWeapon(anchor, 6);
        }
    }
    mUCharFlag0 |= cHmResources::kFlag0NoEnergy;
}

// Each frame: the action, the weapon's hits while aiming, and the fall check: in the air for more than
// `kFallFrames` frames the soldier falls.
void uHm40::update() {
    // The request is settled before the mode runs, so the mode works on the new action. The checks
    // below come after it and see the state this step has produced.
    applyActionRequest();
    runMode();
    if (!isDeadState())
        mSynchroFlag |= kSynchroStart;
    // The weapon can hit only while the soldier aims and layer 0 shows the aim mark; in other
    // steps the hit is switched off again. The second argument is 0 when crouching and 1
    // otherwise.
    if (auto* weapon = zeCast<uWeapon>(mpWp[0]); weapon && weapon->isEnable())
        weapon->setHitEnable(isAiming() && (getMotSeq(0) & kHm40MotSeqAim), isCrouching() ? 0 : 1);
    if (mJump.mRno == 3 && mRno1 != ModeDeath && mIsFallCheck) {
        // With a limit of 10, the first 11 steps in the air raise the count to 11 and the twelfth
        // asks for the fall. One step on the ground, in death mode or with the check off sets the
        // count back to 0, so only an unbroken time in the air counts.
        if (mFallCount <= kFallFrames) {
            ++mFallCount;
        } else {
            requestAction(kMoveMode, kFallAction);
            mFallCount = 0;
        }
    } else {
        mFallCount = 0;
    }
}

s32 uHm40::getVoiceLine(u8 id, u32 set, u32 kind) {
    if (kind >= kVoiceKindNum || set >= kVoiceSetMax)
        return -1;
    if (kind < 5)
        return s32(kind) + 2;
    const u32 row = id == 0x42 ? 1 : id == 0x43 ? 2 : 0;
    return kHm40VoiceLines[row][kind - 5][set];
}

void uHm40::playVoice(u32 kind) {
    if (kind < kVoiceKindNum)
        playVoiceNo(getVoiceLine(mId, mVoiceNo, kind));
}

void uHm40::playVoiceNo(s32 number) {
    sVelderSound* sound = sVelderSound::spInstance;
    // Tests for -1 here, so callers can pass on the result of `getVoiceLine` unchecked.
    if (number != -1 && sound && mpVoice)
        sound->playSeJoint(mpVoice, number, this, this, -1, this, 1);
}

void uHm40::startEffect(u32 kind, u32 effect) {
    sVelderEffect* effects = sVelderEffect::getInstance();
    if (!effects)
        return;
    if (kind == 5)
        effects->requestEffectKind5(effect, nullptr, nullptr, this, 0, 2, 0, 0, kEffectGroup);
    else
        effects->requestEffectKind6(effect, nullptr, nullptr, this, 0, 2, 0, 0, kEffectGroup);
}

void uHm40::requestStartEffect() { startEffect(5, 0x0600008D); }

// Common part of the three `onShock` versions, which differ only in the effect number. The synchro
// flag is set even when there is no effect system.
void uHm40::shockEffect(u32 effect) {
    uHuman::onShock();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(effect, nullptr, nullptr, this, 0, kShockFlags, 0, 0);
    mSynchroFlag |= kSynchroShock;
}

void uHm40::onShock() { shockEffect(253); }

void uHm40::getQuat(ZeQuaternion& out) const {
    // The joint count is tested first, so no joint is asked for while the model has none; the
    // body's own rotation is used then.
    const Joint* eye = getJointNum() ? getJoint(getEyeJoint()) : nullptr;
    out = eye ? matrixToQuat(eye->mWorldMat) : uCoord::getQuat();
}

void uHm40::actJumpMove() {
    uHuman::actJumpMove();
    // The fall check stays off while the jump is busy, so the time in the air during a jump is not
    // counted as a fall.
    mIsFallCheck = !(mStatus & kStatusBusy);
}

// Reels the rope in and hangs from the motion's turn mark.
void uHm40::actRopeRetract() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        startMotion(848, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        // The fall check in `update` looks for jump state 3, so with state 4 the time on the rope
        // does not count as falling.
        mJump.mRno = 4;
        if (uCharacter* anchor = getAnchorWeapon())
            anchor->requestAction(0, 10);
    }
    if (getMotSeq(0) & kMotSeqTurn) {
        mUCharFlag0 |= kFlag0RopeHang;
        mStatus &= ~kStatusBusy;
    }
}

s32 uHm40::getWalkMotion() const { return mPose == 0 ? 789 : mPose == 2 ? 795 : 8; }

// In pose 2 a hit counts as the full life, whatever its damage, and this comes before the halving.
// While down, a hit of 25 becomes 12, as the division drops the rest.
s32 uHm40::filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) {
    if (mPose == 2)
        return s32(mLifeMax);
    return (mMomentFlag & kMomentDown) ? damage / 2 : damage;
}

s16 uHm40::filterShrink(s16 value, u32 /*node*/, const cHitParam& /*record*/) {
    // While down, 60 percent is kept and the fraction dropped: 7 becomes 4.
    return (mMomentFlag & kMomentDown) ? s16(f32(value) * 0.6f) : value;
}

// Unlike a one-time signal, the true result comes back on each step after the motion has ended,
// because `mRno3` stays at 1. Callers that go on to something else must request it or end there.
bool uHm40::playAction(s32 motion, bool busy, f32 blend, f32 speed, u32 flags, bool force) {
    if (mRno3 == 0) {
        // Without `force`, a soldier already playing this motion keeps its frame. That lets the
        // looping poses, such as action 147 with motion 768, be requested again without a jump
        // back to the start.
        if (force || getMotion(0).mMotionNo != u32(motion)) {
            stopLayers(0, kLayerNum - 1);
            startMotion(motion, blend, 0.0f, speed, flags);
        }
        if (busy)
            mStatus |= kStatusBusy;
        mRno3 = 1;
        return false;
    }
    if (!isLayerEnded(0))
        return false;
    mStatus &= ~kStatusBusy;
    return true;
}

// Turns on the spot toward the target: past about 157 degrees the wide turn at a fixed step, else the
// short turn at a step that grows with the angle; the body turns only during the motion's turn mark.
void uHm40::runTurnMotion(bool busy) {
    if (mRno3 == 0) {
        const u32 angle = getAngleTo(mTargetPos);
        const bool negative = getSignedAngleTo(mTargetPos) < 0;
        s32 motion;
        // Angles run to 4096 for a full turn, so 1792 is 157.5 degrees. An angle of 1000 gives a
        // step of 100, and 1792 gives 179; beyond that the step is 32. The step is fixed here and
        // does not shrink as the soldier comes round.
        if (angle > 1792) {
            mTimer0 = 32;
            motion = negative ? 798 : 800;
        } else {
            mTimer0 = s16(f32(angle) * 0.1f);
            motion = negative ? 799 : 801;
        }
        stopLayers(0, kLayerNum - 1);
        startMotion(motion, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        if (busy)
            mStatus |= kStatusBusy;
        mRno3 = 1;
        return;
    }
    if (getMotSeq(0) & kMotSeqTurn)
        turnToward(mTargetPos, s32(mTimer0), 0);
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

// The soldier's mode-2 actions: the table's poses and gestures, the turns on the spot, the fall and two
// actions that only set moment bits 24 and 25; the upper-body weapon follows every frame.
void uHm40::modeHandler2() {
    if (const Hm40UseEntry* entry = findHm40Entry(kHm40UseTable, mRno2)) {
        playAction(entry->mMotion, entry->mIsBusy, kTableBlend, entry->mIsFullSpeed ? 1.0f : mBaseMotSpd,
                   entry->mFlags, entry->mIsForce);
        if (entry->mTurnStep)
            turnToward(mTargetPos, entry->mTurnStep, 0);
    } else if (mRno2 == 165 || mRno2 == 166) {
        // Both actions play the same turn, but only 165 holds the busy status.
        runTurnMotion(mRno2 == 165);
    } else if (mRno2 == 180) {
        actFall();
    } else if (mRno2 == 181 || mRno2 == 182) {
        // These two start no motion and never touch the busy status; the bit is set again on each
        // step the action lasts.
        mMomentFlag |= mRno2 == 181 ? (1u << 24) : (1u << 25);
    } else {
        uHuman::modeHandler2();
    }
    updateUpperWeapon();
}

void uHm40::clearForDamage() {
    mStatus &= ~kStatusExternal;
    resetWeaponCharge();
    // `mRno2` is already the number of the new action here, so entering action 13 or 14 keeps the
    // stagger status.
    if (mRno2 != 13 && mRno2 != 14)
        mStatus &= ~kStatusStagger;
}

// The soldier's damage reactions: its own flinches and downs by where the hit came from, and an electric
// hit that keeps it down; the fall check waits until it is free again.
void uHm40::modeHandler3() {
    mUCharFlag1 &= ~kFlag1SkipThink;
    // On the first step; kinds 3 and 4 return to kind 0 when blown off or knocked down.
    if (mRno3 == 0) {
        clearForDamage();
        if ((mKind == 3 || mKind == 4) && (mRno2 == 3 || mRno2 == 185))
            mKind = 0;
        // Being thrown into the air by a hit must not count as a fall. The check comes back at the
        // end of this method, once the busy status is gone.
        mIsFallCheck = 0;
    }
    // Hit from the front half (within 90 degrees of straight ahead).
    const bool front = std::abs(cHmResources::getSignedHitAngle(*this)) <= 1024;
    // Read on each step, so a soldier held down by the shock gets up as soon as the flag goes.
    const bool electric = (mUCharFlag0 & kHm40Flag0Electric) != 0;
    switch (mRno2) {
    case 3:
        uHuman::modeHandler3();
        // Blown off: an electric hit keeps it shocked on the ground once it lands.
        if ((mMomentFlag & kMomentDown) && electric && isLayerEnded(0)) {
            // The down direction chooses the matching ground motion: 892 for action 192 and 891
            // for action 191.
            requestAction(ModeDamage, mDownDir ? 192 : 191);
            mDownTimer = 0.0f;
        }
        break;
    case 183:
        playAction(front ? 866 : 867, true, kBlend, mBaseMotSpd, kPlayOnce, true);
        break;
    case 184:
        playAction(868, true, kBlend, mBaseMotSpd, kPlayOnce, true);
        break;
    case 185:
        // Knocked down, then shocked on the ground or getting up; it counts as down from the motion's turn
        // mark.
        if (playAction(886, true, kBlend, mBaseMotSpd, kPlayOnce, true)) {
            if (electric) {
                requestAction(ModeDamage, 192);
            } else {
                // `playAction` has just cleared the busy status; setting it again keeps the
                // soldier from counting as free, and the fall check from coming back on, before
                // the next action starts.
                mStatus |= kStatusBusy;
                requestAction(kMoveMode, kFreeAction);
            }
        }
        if (getMotSeq(0) & kMotSeqTurn) {
            mMomentFlag |= kMomentDown;
            // This direction is read later: the default death in `runDeathAction` takes motion 896
            // instead of 895 when it is set.
            mDownDir = 1;
        }
        break;
    case 186:
    case 187:
        playAction(mRno2 == 186 ? 887 : 888, true, kBlend, mBaseMotSpd, kPlayOnce, true);
        break;
    case 188:
    case 189:
        // Set before the motion has ended and on each step, so hits taken on the ground are halved
        // by `filterDamageByNode` the whole time.
        mMomentFlag |= kMomentDown;
        if (playAction(mRno2 == 188 ? 891 : 892, true, kBlend, mBaseMotSpd, kPlayOnce, true)) {
            mStatus |= kStatusBusy;
            requestAction(kMoveMode, kFreeAction);
        }
        break;
    case 190:
        playAction(front ? 866 : 867, true, kBlend, mBaseMotSpd, 0, true);
        if (electric)
            mStatus |= kStatusBusy;
        break;
    // Shocked on the ground: it stays down while the electric hit lasts, else gets up.
    case 191:
    case 192:
        mMomentFlag |= kMomentDown;
        playAction(mRno2 == 191 ? 891 : 892, true, kTableBlend, 1.0f, 0, true);
        // Comes after `playAction`, which clears the status whenever the layer has ended; the
        // soldier stays busy until the next action takes over.
        mStatus |= kStatusBusy;
        if (!electric)
            requestAction(kMoveMode, kFreeAction);
        break;
    default:
        uHuman::modeHandler3();
        break;
    }
    // Tested after the switch, so it sees the status the action has left behind in this same step.
    if (!(mStatus & kStatusBusy))
        mIsFallCheck = 1;
}

// The soldier's own deaths by action number; true once the motion has ended.
bool uHm40::runDeathAction() {
    switch (mRno2) {
    case 194:
        return playAction(871, true, kBlend, mBaseMotSpd, kPlayOnce, true);
    case 195: {
        const bool front = std::abs(cHmResources::getSignedHitAngle(*this)) <= 1024;
        return playAction(front ? (mPose ? 108 : 874) : 875, true, kBlend, mBaseMotSpd, kPlayOnce, true);
    }
    case 196: {
        const bool front = std::abs(cHmResources::getSignedHitAngle(*this)) <= 1024;
        return playAction(front ? 872 : 873, true, kBlend, mBaseMotSpd, kPlayOnce, true);
    }
    case 197:
        // On the first step the mark would still belong to the motion before, so the shot waits
        // for step 1.
        if (mRno3 == 1 && (getMotSeq(0) & kMotSeqTurn))
            fireDyingShot();
        return playAction(889, true, kBlend, mBaseMotSpd, kPlayOnce, true);
    default: {
        // The old action number packs the mode in the low byte and the action in the high byte, so
        // this asks whether the soldier was in knock-down 185 just before dying. It covers a death
        // that came before the down direction was set.
        const bool down = mDownDir || mActOldNo == u16(ModeDamage | (185u << 8));
        return playAction(down ? 896 : 895, true, kBlend, mBaseMotSpd, kPlayOnce, true);
    }
    }
}

// The soldier's deaths: its dying replay, its own death motions, else the human's; an enemy then holds
// in its dying pose, others end.
void uHm40::modeHandler4() {
    if (mRno3 == 0) {
        // The speed is cleared once at the start, so the dying soldier does not carry its former
        // movement into the death.
        mSpd = ZeVector3();
        clearForDamage();
    }
    if (mRno2 == 193) {
        replayDying(870, true, 194);
        return;
    }
    // Only 194 to 198 pass; 198 has no case of its own in `runDeathAction` and takes its default
    // branch.
    if (mRno2 < 194 || mRno2 > 198) {
        uHuman::modeHandler4();
        return;
    }
    if (!runDeathAction())
        return;
    if (mControlStatus != ControlEnemy) {
        end();
        return;
    }
    // The finished motion has cleared the busy status, so it is set again for the holding action.
    mStatus |= kStatusBusy;
    requestAction(ModeDeath, kDyingHold);
}

uHm42::uHm42() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordH, cHmResources::kJoints2021,
                            cHmResources::EnergyRecord);
}

uHm42::~uHm42() { cHmResources::release(sResMan, *this); }
bool uHm42::requestResources() { return cHmResources::request(sResMan, kFiles42); }
// The 4 has to match the number of names in `kVoices42`, since the voice set is drawn below it.
bool uHm42::bindResources() { return bindClass(sResMan, kFiles42, 4); }
void uHm42::requestStartEffect() { startEffect(6, 0x0600004E); }
void uHm42::onShock() { shockEffect(252); }

uHm43::uHm43() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordI, cHmResources::kJoints2021,
                            cHmResources::EnergyRecord);
}

uHm43::~uHm43() { cHmResources::release(sResMan, *this); }
bool uHm43::requestResources() { return cHmResources::request(sResMan, kFiles43); }
bool uHm43::bindResources() { return bindClass(sResMan, kFiles43, 3); }
void uHm43::requestStartEffect() {
    startEffect(5, 0x0500000B);
    startEffect(5, 0x0500000A);
}
void uHm43::onShock() { shockEffect(250); }

// Direction (0, 0, 2) with strength 300 and lift 150 becomes the unit (0, 0, 1) times (300 + 200)
// * 0.05 = 25, plus 15 upward: (0, 15, 25). Strength counts up to 800, a speed of 50, and the
// added lift stops at 30. A lift under 100 adds nothing.
ZeVector3 uHm40::getSoldierLaunch(const ZeVector3& direction, s32 strength, s32 lift) {
    constexpr f32 kShortest = 1.1920929e-7f;
    const f32 size = length(direction);
    // A direction of almost no length is used as it is, which avoids a division by zero; a zero
    // direction then leaves only the lift.
    const ZeVector3 unit = size < kShortest ? direction : direction * (1.0f / size);
    ZeVector3 velocity = unit * (f32(std::min(strength, 800) + 200) * 0.05f);
    if (lift >= 100)
        velocity.y += std::min(f32(lift) * 0.1f, 30.0f);
    return velocity;
}

bool uHm40::actDieRagdoll() {
    constexpr f32 kRagdollTime = 150.0f;  // frames
    mFootAdjust = false;
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        for (u32 layer = 0; layer < kLayerNum; ++layer)
            getMotion(layer).mAttr |= Motion::AttrHold;
        sHavok* havok = sHavok::spInstance;
        // The layout must fit the body array before the bodies are made into it. If one of these
        // conditions fails, the soldier simply holds its pose for the same time, and the method
        // still ends.
        if (havok && mpRagdollLayout && mpRagdollLayout->getInfoNum() <= kRagdollBodyNum &&
            havok->createJointBodies(this, mpRagdollLayout, mpRagdollBody) && mpRagdollBody[0]) {
            const cHit::DmgInfo* info = mHit.mpDmgInfo;
            const ZeVector3 velocity =
                info ? getSoldierLaunch(info->DmgVec, info->DmgPoint, info->BlownPoint) : ZeVector3();
            // Only the first body is given the launch. For a velocity of (0, 15, 25) its spin is
            // (0, 45, 150). Without damage data both are zero.
            havok->setLinearVelocity(velocity, mpRagdollBody[0]);
            havok->setAngularVelocity(ZeVector3(velocity.x * 6.0f, velocity.y * 3.0f, velocity.z * 6.0f),
                                      mpRagdollBody[0]);
        }
        mFTimer0 = kRagdollTime;
        mRno3 = 1;
        return false;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 > 0.0f)
        return false;
    mStatus &= ~kStatusBusy;
    return true;
}

// The route's walk or run with the soldier's own motions and a turn step of 128; the motion's frame
// carries over only while the same gait goes on.
bool uHm40::moveToward(const ZeVector3& target, bool walk, bool keepFrame) {
    constexpr f32 kRouteBlend = 5.0f;
    const u32 playing = getMotion(0).mMotionNo;
    const auto in = [playing](u32 first, u32 last) { return playing >= first && playing <= last; };
    if (walk) {
        // The gait is compared before it is updated below, as the test needs the one from the
        // previous call. While motion 5 is playing, for example, the frame is not kept even if the
        // soldier was already walking.
        const bool keep = keepFrame && mMoveGait == GaitWalk && !in(4, 6) && !in(26, 28) && !in(260, 262);
        playBasicMotion(getWalkMotion(), kRouteBlend, keep);
        mMoveGait = GaitWalk;
    } else {
        const bool keep = keepFrame && mMoveGait == GaitRun && !in(8, 10) && !in(29, 31) && !in(264, 266);
        playBasicMotion(getRunMotion(), kRouteBlend, keep);
        mMoveGait = GaitRun;
    }
    return turnToward(target, 128, 0);
}

void uHm40::updateUpperWeapon() {
    // A player's soldier uses the human's aim layers; the others use the soldier's own motions,
    // five for standing and five for running.
    if (mControlStatus == ControlPlayer) {
        uHuman::updateUpperWeapon();
        return;
    }
    static constexpr u16 kStandSet[5] = {54, 55, 56, 57, 58};
    static constexpr u16 kRunSet[5] = {48, 49, 50, 51, 52};
    cHmResources::updateAimLayers(*this, kStandSet, kRunSet);
}

void uHm40::onHitAlt(cHitTree::Node* node) {
    // The normal hit runs first, so the broken part and the damage data are looked at after it has
    // done its work. The extra effect then needs part 0 broken and a flagged hit with an attacker.
    onHit(node);
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!isPartsBreak(0) || !info || !info->Flag || !info->mpAttacker)
        return;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(25, &info->DmgPos, nullptr, nullptr, 0, 0, 0, kEffectGroup);
}

// The last shot aims along the weapon's barrel, from its joint 0 toward its joint 1, past the muzzle.
void uHm40::fireDyingShot() {
    auto* weapon = zeCast<uWeapon>(mpWp[0]);
    if (!weapon)
        return;
    ZeVector3 muzzle, from, to;
    weapon->getMuzzlePos(muzzle);
    weapon->getJointWorldPos(from, 0);
    weapon->getJointWorldPos(to, 1);
    // The target lies one barrel length beyond the muzzle: with joints at z 0 and 10 and the
    // muzzle at 12, it is at 22. It has to be in place when the shot request below is carried out.
    mShootTargetPos = muzzle + (to - from);
    mShotReq |= 1;
    saveKeySeed();
}
