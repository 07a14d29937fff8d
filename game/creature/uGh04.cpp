/*
 * Sets up and drives one large creature: its life and attack records, its swinging chains, its
 * shell volleys, its breakable parts and its staged death. The mode handlers pick an action from
 * mRno2, and each action walks through its steps in mRno3, holding the busy status until its
 * motion or timer is done. Firing runs beside them: a request bit in mShotReq starts a volley in
 * update, and updateShell then paces it and spawns shells from the launch joints of parts that are
 * still whole. Damage goes from hit node to part in damagePartHook, while breakParts changes the
 * display, effects and sounds for parts whose break has been requested. The break state of the
 * parts feeds back into the firing, the body effects and the idle sounds.
 */
#include "uGh04.h"
#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cMissionStage.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOm4013.h"
#include "uShellModelA9.h"

#include <cmath>
#include <iterator>

ZE_CLASS_DEFINE_EX(uGh04, uGharl, Unit, 0x03040000, 0)

namespace {

// Layer 0 carries the full body motions; layer 1 is used by modeHandler1, which lays a second
// motion over them.
constexpr u32 kLayers = 2;
constexpr u32 kFlag0Gh04 = 1u << 30;
constexpr u32 kFlag1Gh04 = 1u << 9;
constexpr u32 kSeqPuppetShot = 1u << 16;
// These three bits come from layer 0's motion sequence and move stagedDeath along: the first takes
// it from step 1 to 2, the second from 2 to 3, the third from 3 to 4.
constexpr u32 kSeqDissolve = 1u << 0;
constexpr u32 kSeqBurst = 1u << 1;
constexpr u32 kSeqHide = 1u << 2;
constexpr f32 kChainGravity = -0.5f;
constexpr f32 kIdleSePeriod = 50.0f;
constexpr f32 kIdleSeParam = 0.3f;
constexpr f32 kVoicePeriod = 30.0f;
constexpr f32 kLaunchDrop = 200.0f;
constexpr f32 kLaunchReach = 5000.0f;
constexpr u16 kMotionIdle = 0;
constexpr u16 kMotionVolleyFast = 147;  // three shells a volley, straight out behind
constexpr u16 kMotionVolleyModel = 149;
constexpr u32 kBodyEffects[] = {0x5000013, 0x5000011, 0x5000014, 0x5000012};
// The row is the number of the part that carries the joints, so a row drops out of the volley once
// mIsPartsBreakEnd is set for that part. Rows must stay in part order.
constexpr u8 kLaunchJoints[uGh04::kLaunchPartNum][uGh04::kJointsPerLaunchPart] = {
    {5, 51, 52}, {54, 55, 56}, {57, 58, 59}};
// Laid out like kLaunchJoints, because fireShell finds a joint there and takes the effect at the
// same row and column. Joint 55 sits at row 1, column 1 and so gets 0x5000017. A joint moved in
// one table must be moved in the other.
constexpr u32 kLaunchEffects[uGh04::kLaunchPartNum][uGh04::kJointsPerLaunchPart] = {
    {0x500001c, 0x500001d, 0x500001e}, {0x5000016, 0x5000017, 0x5000018}, {0x5000019, 0x500001a, 0x500001b}};
constexpr u8 kChain0[] = {27, 28, 29, 73, 74};
constexpr u8 kChain1[] = {17, 18, 19, 20, 21, 69, 70};
constexpr u8 kChain2[] = {22, 23, 24, 25, 26, 71, 72};
constexpr u8 kChain3[] = {30, 31, 32, 75, 76};
struct ChainList {
    const u8* mpJoints;
    u8 mNum;
};
// Entry i sets up mChain[i] in initRoutine. The joint count is taken from the array itself, so a
// chain can be lengthened by editing its list alone.
constexpr ChainList kChains[uGh04::kChainNum] = {
    {kChain0, u8(std::size(kChain0))},
    {kChain1, u8(std::size(kChain1))},
    {kChain2, u8(std::size(kChain2))},
    {kChain3, u8(std::size(kChain3))},
};
// The turn-arounds of actions 1-4: the motion, the turn offset and the final rotation.
struct TurnAround {
    // Angles are in steps of a 4096-step turn. Offset and rotation add up to 4096 in each row, as
    // 1024 + 3072 in the third, so the closing rotation undoes the offset held during the motion.
    u16 mMotion;
    s16 mOffset;
    s16 mRotation;
};
constexpr TurnAround kTurnArounds[] = {{2, 2048, 2048}, {3, 2048, 2048}, {14, 1024, 3072}, {15, 3072, 1024}};
// Indexed by the action less 6: action 6 plays 144 and action 10 plays 149. The first two entries
// are also the motions that stagedDeath waits for before it starts.
constexpr u16 kPlacedMotions[] = {144, 145, 147, 148, 149};

// The code further down requests some of these in decimal: 298 and 299 in stagedDeath are 0x12a
// and 0x12b, and the part effects 59 to 66 are 0x3b to 0x42.
constexpr u32 kGh04EffectIds[uGh04::kEffectNum] = {
    0x5000013, 0x5000011, 0x5000012, 0x5000014, 0x500001c, 0x500001d, 0x500001e,
    0x5000016, 0x5000017, 0x5000018, 0x5000019, 0x500001a, 0x500001b, 0x0,
    0x2,       0x3d,      0x2c,      0x3c,      0x3b,      0x3f,      0x40,
    0x41,      0x42,      0x3e,      0x40000fb, 0x400007e, 0x12a,     0x12b};
constexpr auto kGh04Effects = packEffectIds(kGh04EffectIds);

bool (*const kGh04SpawnRequest[])() = {gharl_model::requestSpawnSet<uOm4013>,
                                       uShellModelA9::requestResources};
// Has to keep the same length as kGh04SpawnRequest, since sFiles passes a single count, taken from
// the request table, for both.
void (*const kGh04SpawnRelease[])() = {uOm4013::releaseResources, uShellModelA9::releaseResources};

// The tints: entry 2 the whole body, 3-7 parts 0-4, 8 part 6, 9 part 5.
constexpr GharlTint kTints[] = {
    {2, GharlTint::kWholeBody}, {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 6}, {9, 5}};

cCharParamData makeGh04Param() {
    constexpr s32 kPartLives[] = {3000, 2000, 2000, 1000, 2000, 1000, 2000, 1000, 1000, 1000, 1000, 1000};
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = 10000,
                                                 .mEnergyMax = 2500,
                                                 .mWeight = 4500,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 13942,
                                                 .mShrinkPointMax = 30000,
                                                 .mShrinkPointRecover = 1,
                                                 .mBlownPointMax = 30000,
                                                 .mBlownPointRecover = 1,
                                                 .mAttackRange = {0, 0, 10000},
                                                 .mViewRange = -1,
                                                 .mViewAngle = 4096,
                                                 .mDetectionRange = -1,
                                                 .mLostTimeLimit = 240,
                                                 .mCoreHitEnergyValue = 300,
                                                 .mDieEnergyValue = 500,
                                                 .mFearLimit = 1000,
                                                 .mTerritory = 100000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 10000,
                                                 .mCoreRatio = {150, 150, 150},
                                                 .mDefeatScore = 3000,
                                                 .mSecondScore = 3000});
    for (u32 i = 0; i < std::size(kPartLives); ++i) {
        r.mPartsLife[i] = kPartLives[i];
        r.mPartsBreakScore[i] = 3000;
    }
    return r;
}

// Fixes the values that the body attacks and the blasts have in common, leaving damage, the two
// reactions and the attribute to the caller. The model shell builds its record directly because
// its fixed values differ.
cHitParamRecord gh04AttackRecord(s32 point, s16 shrink, s16 blown, u64 attribute) {
    return uGharl::attackRecord(point, shrink, blown, 3, 10, 5.0f, 10, 0, attribute, 0x10);
}

// The record is zeroed first, so a field not set here stays zero. The blasts differ in damage,
// timer, radius and speed alone.
cShellA3Param shellRecord(s32 point, f32 timer, f32 radius, f32 speed) {
    cShellA3Param r{};
    r.mParam = gh04AttackRecord(point, 300, 1000, 0x2);
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mSoundLevel = 3;
    return r;
}

// The model shell reads only the hit block.
cShellA3Param modelShellRecord() {
    cShellA3Param r{};
    r.mParam = uGharl::attackRecord(300, 500, 3000, 10, 3, 3.0f, 25, 0, 0, 16);
    return r;
}

}  // namespace

// One resource set shared by every instance; the constructor points mpResMan at it and the sounds
// are looked up through that pointer.
cResMan uGh04::sResMan;
const GharlModelFiles uGh04::sFiles = {0,
                                       "model\\gh\\gh04\\gh04",
                                       "motion\\gh\\gh04\\gh04",
                                       "collision\\gh\\gh04\\gh04",
                                       "GH\\GH_0400\\GH_0400",
                                       kGh04Effects.data(),
                                       u32(kGh04Effects.size()),
                                       kGh04SpawnRequest,
                                       kGh04SpawnRelease,
                                       u32(std::size(kGh04SpawnRequest))};
const cCharParamData uGh04::sParam = makeGh04Param();
const cHitParamRecord uGh04::sAttack[kAttackNum] = {gh04AttackRecord(800, 1000, 1000, 0x4),
                                                    gh04AttackRecord(1200, 3000, 3000, 0x4)};
// Record 1 is not used by this class.
const cShellA3Param uGh04::sShell[kShellRecordNum] = {modelShellRecord(), shellRecord(0, 0.0f, 0.0f, 0.0f),
                                                      shellRecord(400, 10.0f, 300.0f, 0.0f),
                                                      shellRecord(500, 30.0f, 300.0f, 150.0f)};

uGh04::uGh04() {
    mpResMan = &sResMan;
    setBlendNum(kLayers);
    mScrAdj.setup(300.0f, 0.0f, ZeVector3(0.0f, -300.0f, 0.0f), getCollisionMask(), 1);
    applyParams(&sParam, sAttack, kAttackNum);
    setLightMapScaleTable(mGhTint, kTintNum);
    mUCharFlag0 |= kFlag0Gh04;
    mUCharFlag1 |= kFlag1Gh04;
    mJump.mRno = cJump::PhaseOff;
}

uGh04::~uGh04() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh04::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

void uGh04::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    gharl_model::beginPages(*this, list, "Gh04", "Gh04 Param");
    list.add(P("mIsShell", P::TypeBool, 0, this, &mIsShell));
    list.add(P("mShellCnt", P::TypeS16, 0, this, &mShellCnt));
    gharl_model::endPages(*this, list, sResMan);
}

// Plays sound no at the joint's current world position. A param of exactly -1.0 means that no
// sound parameter is set, as for the burst in stagedDeath. With the joint, the sound system or the
// resources absent, nothing is played.
void uGh04::playSeAtJoint(s32 no, u32 joint, f32 param) {
    const Joint* record = getJoint(joint);
    sVelderSound* sound = sounds();
    if (!record || !sound || !mpResMan)
        return;
    rSoundRequest* bank = mpResMan->getSound(0);
    sound->playSeAt(bank, no, this, record->mWorldMat.row(3), this, 0);
    if (param != -1.0f)
        sound->setSeParam14(bank, no, this, param, 0);
}

// In demo mode nothing here runs, so the chains are not set up, the body effects are not requested
// and the replacement parts are not hidden by this method.
void uGh04::initRoutine() {
    if (mDemoMode)
        return;
    startRoutine();
    // Part 27 and parts 33 to 38 are the replacements that breakParts shows when parts 0 and 7 to
    // 12 break, so they must start hidden or both shapes would be seen together.
    setPartsDisp(27, false);
    setPartsDisp(false, 33, 38);
    for (u32 i = 0; i < kChainNum; ++i) {
        mChain[i].setupList(*this, kChains[i].mNum, kChains[i].mpJoints, nullptr, 0, 0);
        mChain[i].mGravity = kChainGravity;
    }
    if (sVelderEffect* fx = effects()) {
        // Effect i is tied to synchro bit i. In update the same bits 0 to 3 belong to parts 3 to
        // 6, so the order of kBodyEffects decides which part each effect goes with.
        for (u32 i = 0; i < std::size(kBodyEffects); ++i) {
            fx->requestEffectKind5(kBodyEffects[i], nullptr, nullptr, this, 0, 1u << i, 0, 0, -1);
            mSynchroFlag |= 1u << i;
        }
    }
}

// Runs the shared creature update with the firing logic passed in as a callback, then keeps the
// chains, the body effects, the idle sounds and the voice timer going.
void uGh04::update() {
    gharl_model::update(*this, kTints, u32(std::size(kTints)), [this] {
        // A network copy fires from its motion's sequence.
        if (mControlStatus == ControlEnemy && (mMotSeqTri[0] & kSeqPuppetShot)) {
            mShotReq |= 1;
            saveKeySeed();
        }
        // The request bit is cleared even when a volley is already running, so a request made
        // during a volley neither restarts nor extends it. The count is refilled just when a new
        // volley begins.
        if (mShotReq & 1) {
            if (!mIsShell) {
                mIsShell = true;
                mShellCnt = kVolleyNum;
            }
            mShotReq &= u8(~1u);
        }
        updateShell();
    });
    // The chains are entered anew on each update while the creature lives; once StatusDead is set
    // this method no longer enters them.
    if (!(mStatus & StatusDead)) {
        for (cChain& chain : mChain)
            chain.mEntry = true;
    }
    mIdleSeTimer -= frameStep();
    const bool isIdleTick = mIdleSeTimer <= 0.0f;
    // Adding the period instead of assigning it keeps the overshoot, so the sounds do not drift
    // with the frame step. A timer of 0.4 less a step of 1.0 gives -0.6, and the next wait is
    // 49.4.
    if (isIdleTick)
        mIdleSeTimer += kIdleSePeriod;
    for (u32 part = 3; part <= 6; ++part) {
        if (mIsPartsBreakEnd[part])
            continue;
        // Part 3 raises bit 0 and part 6 raises bit 3, the bits given to the body effects in
        // initRoutine. A part whose break has ended is skipped above, so its bit is no longer
        // raised here and its idle sound stops too.
        mSynchroFlag |= 1u << (part - 3);
        if (!isIdleTick || (part != 4 && part != 6))
            continue;
        const s32 no = part == 4 ? 80 : 81;
        if (sVelderSound* sound = sounds(); sound && mpResMan) {
            rSoundRequest* bank = mpResMan->getSound(0);
            sound->playSeJoint(bank, no, this, this, part == 4 ? 70 : 72, this, 0);
            sound->setSeParam14(bank, no, this, kIdleSeParam, 0);
        }
    }
    if (mVoiceTimer > 0.0f)
        mVoiceTimer -= frameStep();
}

void uGh04::updateWorldMatrix() { gharl_model::updateWorldMatrix(*this, mChain); }

// Packs the joints of the unbroken launch parts without gaps and returns how many there are, from
// 0 to 9. With part 0 broken the list is 54 to 59 and the count is 6. Entries of out beyond the
// count are left unwritten.
u32 uGh04::getLaunchList(u8 (&out)[kLaunchJointMax]) const {
    u32 n = 0;
    for (u32 part = 0; part < kLaunchPartNum; ++part) {
        if (mIsPartsBreakEnd[part])
            continue;
        for (u8 joint : kLaunchJoints[part])
            out[n++] = joint;
    }
    return n;
}

// Walks round the launch list as the volley count falls. With nine joints left and a count of 20,
// shells 0, 1 and 2 take indices 2, 3 and 4, which are joints 52, 54 and 55; at count 19 the
// indices start at 1. As the list shrinks, the remainder adapts to the joints that are left. An
// empty list gives kNoJoint, which also avoids a division by zero.
u32 uGh04::getVolleyJoint(u32 shell) const {
    u8 list[kLaunchJointMax];
    const u32 n = getLaunchList(list);
    if (n == 0)
        return kNoJoint;
    const s32 index = (s32(mShellCnt) + s32(shell)) % s32(n);
    // The remainder of a negative number is negative or zero in C++, so a count below zero is
    // brought back into the list by adding n.
    return list[index < 0 ? index + s32(n) : index];
}

// Called on each update from the callback. It ends the volley when the launch parts are gone or
// the count has run out, and otherwise fires at most once a call when the timer expires.
void uGh04::updateShell() {
    if (mIsPartsBreakEnd[0] && mIsPartsBreakEnd[1] && mIsPartsBreakEnd[2]) {
        mShellCnt = 0;
        mIsShell = false;
        return;
    }
    if (!mIsShell)
        return;
    if (mShellCnt <= 0) {
        mIsShell = false;
        return;
    }
    mFTimer1 -= frameStep();
    if (mFTimer1 > 0.0f)
        return;
    const bool isFast = isPlaying(kMotionVolleyFast);
    const bool isModel = isPlaying(kMotionVolleyModel);
    // The interval is added to what is left of the timer, so an overshoot shortens the next wait:
    // at -0.5 an ordinary volley waits 2.5 frames more. The fast motion shortens the interval and
    // the model motion lengthens it.
    mFTimer1 += isFast ? 2.0f : isModel ? 10.0f : 3.0f;
    // Counted down before firing, because getVolleyJoint reads the count. The first shots
    // therefore use kVolleyNum - 1 and the last ones 0, after which the next updateShell call
    // clears mIsShell.
    --mShellCnt;
    fireVolley();
}

void uGh04::fireVolley() {
    // The shells of one volley leave from neighbouring entries of the launch list. When fewer
    // joints are left than shells, the index wraps and a joint fires more than once.
    const u32 shells = isPlaying(kMotionVolleyFast) ? 3 : isPlaying(kMotionVolleyModel) ? 2 : 1;
    for (u32 i = 0; i < shells; ++i) {
        const u32 joint = getVolleyJoint(i);
        if (joint != kNoJoint)
            fireShell(joint);
    }
}

// One shell from `kLaunchDrop` below launch joint `joint`, aimed straight down to the target's height (in
// the fast volley level, `kLaunchReach` behind). The model volley's shell has the launch effect and sound;
// the others are blasts that stop on contact (not on stage `kStageNoStop`) and shake players within 500.
void uGh04::fireShell(u32 joint) {
    const ZeMatrix* world = getWorldMatrix(joint);
    if (!world)
        return;
    const ZeVector3 start = world->row(3) - ZeVector3(0.0f, kLaunchDrop, 0.0f);
    const bool isFast = isPlaying(kMotionVolleyFast);
    ZeVector3 target(start.x, mTargetPos.y, start.z);
    if (isFast) {
        // Half a turn added to the yaw reverses the facing: at yaw 0 the shell heads along -Z, to
        // a point 5000 behind its start and at the same height.
        const f32 a = getAngle().y + kZePi;
        target = start + ZeVector3(std::sin(a), 0.0f, std::cos(a)) * kLaunchReach;
    }
    sUnit* units = sUnit::spInstance;
    if (isPlaying(kMotionVolleyModel)) {
        auto* shell =
            new uShellModelA9(start, target, this, this, &sShell[0].mParam, 0, 75.0f, 120.0f, 20.0f, -0.01f);
        if (!shell)
            return;
        shell->setControlStatus(mControlStatus);
        // Once addUnit accepts the shell, the unit list holds it. If there is no list or it
        // refuses, this method still owns the shell and must delete it, and the launch effect and
        // sound are skipped with it.
        if (!units || !units->addUnit(kShellLine, shell)) {
            delete shell;
            return;
        }
        // Only the joint number is passed in, so its row and column are searched for here to pick
        // the effect that belongs to it.
        for (u32 part = 0; part < kLaunchPartNum; ++part) {
            for (u32 k = 0; k < kJointsPerLaunchPart; ++k) {
                if (kLaunchJoints[part][k] != joint)
                    continue;
                if (sVelderEffect* fx = effects())
                    fx->requestEffectKind5(kLaunchEffects[part][k], nullptr, nullptr, this, 0, 0, 0, 0, -1);
            }
        }
        if (sVelderSound* sound = sounds(); sound && mpResMan) {
            rSoundRequest* bank = mpResMan->getSound(0);
            sound->playSeJoint(bank, 65, this, this, s32(joint), this, 0);
            sound->setSeParam14(bank, 65, this, 0.0f, 0);
        }
        return;
    }
    const u32 stage = cMissionStage::getStageNo();
    // Record 3 is the moving blast of the fast volley, with speed 150 and timer 30; record 2 has
    // speed 0 and timer 10.
    auto* blast = new uShellEffectA3(start, target, this, this, &sShell[isFast ? 3 : 2], 12, 0, 0,
                                     uShellEffectA3::kOwnRadius);
    if (!blast)
        return;
    blast->mControlStatus = mControlStatus;
    if (stage != kStageNoStop)
        blast->mIsStopOnContact = 1;
    // The same ownership rule as for the model shell: a blast that was not added is deleted here
    // and causes no shake.
    if (!units || !units->addUnit(kShellLine, blast)) {
        delete blast;
        return;
    }
    if (stage == kStageDrain) {
        if (sVelderSound* sound = sounds(); sound && mpResMan)
            sound->playSeAt(mpResMan->getSound(0), 66, this, target, this, 0);
    }
    requestCamQuakeAt(ZeVector3(0.0f, 1.0f, 0.0f), 10, 35.0f, start, 4, 500.0f);
    requestPadVibAt(1, 30000, 20000, 10, start, 0, 500.0f);
}

// Starts a motion on layer 0 from its first frame. The speed is given outright and not scaled by
// mBaseMotSpd, so callers that want the creature's own pace pass that value themselves.
void uGh04::playMotion(u16 motion, f32 blend, f32 speed, u32 attr) {
    uModel::setMotion(0, motion, blend, 0.0f, speed, attr);
}

// Mode 0: 0 the idle turn, 1-4 the turn-arounds, 5 the wait before removal, 6-10 the placed motions.
void uGh04::modeAction() {
    const u8 action = mRno2;
    if (action == 0)
        act0();
    else if (action <= 4)
        act17();
    else if (action == 5)
        waitRemove();
    else if (action <= 10)
        placedMotion();
}

// Starts no motion of its own: it stays busy until the motion already playing ends, turning toward
// the target all the while.
void uGh04::act0() {
    if (mRno3 == 0) {
        enterBusy(1);
    } else {
        endBusyWithMotion();
    }
    turnToward(mTargetPos, 8, 0);
}

// Plays a turning motion and then moves the turn from the pose into the creature's real heading.
// Step 1 steers with the row's offset until the motion ends, step 2 makes the rotation, and step 3
// frees the creature one call later. An action outside 1 to 4 would use the first row.
void uGh04::act17() {
    const u32 n = mRno2 >= 1 && mRno2 <= 4 ? u32(mRno2 - 1) : 0;
    const TurnAround& turn = kTurnArounds[n];
    switch (mRno3) {
    case 0:
        setMotion(turn.mMotion, 10.0f, 0.0f, mBaseMotSpd, kAttrAction);
        // mTimer0 and mTimer1 hold angles here, not times; they carry the row's offset and
        // rotation to the later steps.
        mTimer0 = turn.mOffset;
        mTimer1 = turn.mRotation;
        enterBusy(1);
        break;
    case 1:
        turnToward(mTargetPos, 16, mTimer0);
        if (isMotionEnded())
            mRno3 = 2;
        break;
    case 2:
        playMotion(kMotionIdle, 10.0f, mBaseMotSpd, 0);
        // The idle motion, the rotation of the body and the opposite turn of the root joint have
        // to happen in the same call. For a row with rotation 3072 the body turns by 3072 steps
        // and the root by -3072.
        rotateYRaw(mTimer1);
        // The root joint takes the opposite turn so that the pose does not jump.
        if (Joint* root = getJoint(0)) {
            ZeQuaternion back = ZeQuaternion::identity();
            rotateQuatY(back, -f32(mTimer1) * kAngle12);
            ZeMatrix local;
            root->getMatrix(local);
            root->setMatrix(local * quatToMatrix(back));
        }
        mRno3 = 3;
        break;
    case 3:
        mStatus &= ~kStatusBusy;
        mRno3 = 4;
        break;
    default:
        break;
    }
}

// The wait before removal (mode 0 action 5): motion 25 and a 180-frame timer; the kill is step 2, which
// nothing in the class moves it to.
void uGh04::waitRemove() {
    switch (mRno3) {
    case 0:
        playMotion(25, 10.0f, 1.2f, 0);
        mStatus |= kStatusBusy;
        mFTimer0 = 180.0f;
        mRno3 = 1;
        break;
    case 1:
        mFTimer0 -= frameStep();
        break;
    case 2:
        kill();
        break;
    default:
        break;
    }
}

// A placed motion (mode 0 actions 6-10): set at the origin unturned, the motion of its row plays once;
// action 8 plays at 1.5 speed, then hides and ends 90 frames later.
void uGh04::placedMotion() {
    const u8 action = mRno2;
    switch (mRno3) {
    case 0: {
        enterBusy(1);
        // The old position is moved along with the current one, so the jump to the origin does not
        // remain as a distance between the two.
        mOldPos = ZeVector3();
        setPos(ZeVector3());
        setQuat(ZeQuaternion::identity());
        const f32 speed = action == 8 ? 1.5f * mBaseMotSpd : mBaseMotSpd;
        playMotion(kPlacedMotions[action - 6], 0.0f, speed, kAttrAction);
        break;
    }
    case 1:
        if (!isMotionEnded())
            break;
        // The other actions are finished as soon as the motion ends and stay visible. Action 8
        // goes on: it hides the creature and keeps it busy until the 90-frame timer is over.
        if (action != 8) {
            mStatus &= ~kStatusBusy;
            break;
        }
        setTrans(false);
        mIsHidden = 1;
        mFTimer0 = 90.0f;
        mRno3 = 2;
        break;
    case 2:
        endAfterTimer0();
        break;
    default:
        break;
    }
}

// Plays motion 58 on layer 1 at half weight while layer 0 is left as it is. The busy status ends
// when that layer reports that its end is near, which is not the same test as the isMotionEnded
// used by the full body actions.
void uGh04::modeHandler1() {
    if (mRno2 != 0)
        return;
    if (mRno3 == 0) {
        uModel::setMotion(1, 58, 10.0f, 0.0f, mBaseMotSpd, kAttrAction);
        getMotion(1).mBlend = 0.5f;
        enterBusy(1);
    } else if (getMotion(1).mState & Motion::StateEndNear) {
        mStatus &= ~kStatusBusy;
    }
}

void uGh04::modeHandler4() {
    switch (mRno2) {
    case 0:
        stagedDeath();
        break;
    case 14:
        actDie(60.0f, 5000.0f, 450.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

// Steps through the death on cues from the motion itself. Nothing starts until placed motion 144
// or 145 has ended; the target's height against kDeathHeight then selects motion 146 with effect
// 298, or motion 150 with effect 299.
void uGh04::stagedDeath() {
    const bool isLow = mTargetPos.y < kDeathHeight;
    switch (mRno3) {
    case 0:
        if ((isPlaying(144) || isPlaying(145)) && isMotionEnded()) {
            mRno3 = 1;
            playMotion(isLow ? 146 : 150, 0.0f, mBaseMotSpd, kAttrAction);
            if (sVelderEffect* fx = effects())
                fx->requestEffect(isLow ? 298 : 299, nullptr, nullptr, this, 0, 0, 0, 0);
            mStatus |= kStatusBusy;
            mScrAdj.mSleep = true;
            mObjAdj.mSleep = true;
        }
        break;
    case 1:
        if (mMotSeq[0] & kSeqDissolve) {
            startDieFade(60.0f, 5000.0f);
            // Sets each blend layer to normal speed, whatever speed it was started with, as the
            // dissolve begins.
            for (u32 layer = 0; layer < getBlendNum(); ++layer)
                getMotion(layer).mSpeed = 1.0f;
            mRno3 = 2;
        }
        break;
    case 2:
        if (mMotSeq[0] & kSeqBurst) {
            mRno3 = 3;
            // The spot follows the motion that is playing, not isLow, which is worked out again on
            // each call and may have changed since the motion was chosen.
            const ZeVector3 at = isPlaying(146) ? ZeVector3(-47383.0f, 21273.0f, -41726.0f)
                                                : ZeVector3(-46418.0f, 23517.0f, -40124.0f);
            const ZeVector3 dir(-0.728105f, 0.501146f, -0.46767f);
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind4(0x40000fb, 0, &at, &dir, nullptr, 0, 0, 0, 0);
            playSeAtJoint(86, 0, -1.0f);
        }
        break;
    case 3:
        if (mMotSeq[0] & kSeqHide) {
            setTrans(false);
            mRno3 = 4;
        }
        break;
    default:
        return;
    }
    // The dissolve advances once it has started: before that its clock would mark the body dead at once.
    if (mRno3 >= 2 && !(mStatus & StatusDead))
        updateDieFade();
    if (isMotionEnded()) {
        mRno3 = 4;
        if (sInfoManager* info = sInfoManager::spInstance)
            info->setGh04Defeated();
        end();
        setTrans(false);
    }
}

// On stages other than kStageDrain the answer is true and nothing is touched. On kStageDrain each
// part whose break has not ended loses its full life, and the answer is false.
bool uGh04::survivesKill(u32 /*flags*/, u32 /*flags2*/) {
    if (cMissionStage::getStageNo() != kStageDrain)
        return true;
    for (u32 part = 0; part < kPartNum; ++part) {
        if (!mIsPartsBreakEnd[part])
            mCharParam.addPartsLife(u8(part), -getPartsLifeMax(part));
    }
    return false;
}

void uGh04::deactivateNodes(const u8* nodes, u32 count) {
    for (u32 i = 0; i < count; ++i)
        setHitNodeState(nodes[i], 0, false, false, 0);
}

// Finds the group that holds the node and damages its part. Node 25 is in kNodes4, so part 4 takes
// the damage. In a per-node group the position counts: node 5 is second in {6, 5, 4}, so it
// damages part 10 + 1 = 11. A node in no group damages no part; the result is true in each case.
bool uGh04::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    static constexpr u8 kNodes3[] = {8, 9, 28, 29};
    static constexpr u8 kNodes4[] = {12, 13, 14, 15, 24, 25};
    static constexpr u8 kNodes5[] = {10, 11, 26, 27};
    static constexpr u8 kNodes6[] = {16, 17, 18, 19, 22, 23};
    struct Group {
        const u8* mpNodes;
        u32 mNum;
        u32 mPart;
        u32 mMoment;
        bool mIsOff;      // the nodes go with the part
        bool mIsPerNode;  // each node has its own part, counted from `mPart`
    };
    static constexpr u8 kNode7[] = {7}, kNode31[] = {31}, kNode30[] = {30};
    static constexpr u8 kNodes7[] = {1, 2, 3}, kNodes10[] = {6, 5, 4};
    static constexpr Group kGroups[] = {
        {kNode7, 1, 0, 24, false, false},   {kNode31, 1, 1, 25, false, false},
        {kNode30, 1, 2, 26, false, false},  {kNodes3, 4, 3, 27, true, false},
        {kNodes4, 6, 4, 27, true, false},   {kNodes5, 4, 5, 28, true, false},
        {kNodes6, 6, 6, 28, true, false},   {kNodes7, 3, 7, 29, false, true},
        {kNodes10, 3, 10, 30, false, true},
    };
    for (const Group& group : kGroups) {
        for (u32 i = 0; i < group.mNum; ++i) {
            if (group.mpNodes[i] != node)
                continue;
            const u32 part = group.mPart + (group.mIsPerNode ? i : 0);
            // A hit on a part that is already broken ends here, so the break below is not
            // signalled a second time.
            if (isPartsBreak(part))
                return true;
            if (!damagePart(part, -damage)) {
                // A false result from damagePart is treated as the part giving way. Groups can
                // share a moment bit: parts 3 and 4 both raise bit 27, so the bit alone does not
                // tell which of them broke.
                mMomentFlag |= 1u << group.mMoment;
                if (group.mIsOff)
                    deactivateNodes(group.mpNodes, group.mNum);
            }
            return true;
        }
    }
    return true;
}

// Picks one of two break sounds at random; without a main object to draw from it is 83.
void uGh04::playBreakSe(u32 joint) {
    sVelderMain* main = sVelderMain::getInstance();
    const s32 no = main && (main->rand() & 1) ? 84 : 83;
    if (sVelderSound* sound = sounds(); sound && mpResMan)
        sound->playSeJoint(mpResMan->getSound(0), no, this, this, s32(joint), this, 0);
}

// Handles each part's break request through its row in kBreaks, where -1 or a null list skips that
// piece of work. Part 3, for example, hides display parts 11 and 23, turns off four hit nodes,
// requests effect 63, throws shards at joint 11, sounds at joint 28 and spawns fragment set 3.
void uGh04::breakParts() {
    // Per part: the display parts hidden and shown, the shell effect with its joint and direction or the
    // shards and bursts, the sound joint and the fragment set.
    struct Break {
        s8 mHide[2];
        s8 mShow;
        s16 mEffect;  // general effect on the creature; -1 none
        s8 mMainJoint;
        s8 mShards[3];
        s8 mBursts[3];
        s8 mSoundJoint;
        s8 mPiece;
        const u8* mpNodes;
        u8 mNodeNum;
    };
    // These lists repeat those in damagePartHook and must be kept equal to them. Turning the nodes
    // off here as well covers a part that lost its life without passing through that method, as
    // survivesKill can cause.
    static constexpr u8 kNodes3[] = {8, 9, 28, 29};
    static constexpr u8 kNodes4[] = {12, 13, 14, 15, 24, 25};
    static constexpr u8 kNodes5[] = {10, 11, 26, 27};
    static constexpr u8 kNodes6[] = {16, 17, 18, 19, 22, 23};
    // The row number is the part number. Parts 0 to 2 use the main joint, which is one of their
    // launch joints, and parts 7 to 12 swap one display part for another.
    static constexpr Break kBreaks[kPartNum] = {
        {{5, -1}, 27, 61, 5, {-1, -1, -1}, {-1, -1, -1}, -1, 0, nullptr, 0},
        {{8, -1}, -1, 60, 55, {-1, -1, -1}, {-1, -1, -1}, -1, 1, nullptr, 0},
        {{7, -1}, -1, 59, 58, {-1, -1, -1}, {-1, -1, -1}, -1, 2, nullptr, 0},
        {{11, 23}, -1, 63, -1, {11, -1, -1}, {-1, -1, -1}, 28, 3, kNodes3, 4},
        {{9, 24}, -1, 64, -1, {9, -1, -1}, {-1, -1, -1}, 19, 4, kNodes4, 6},
        {{12, 26}, -1, 65, -1, {12, -1, -1}, {-1, -1, -1}, 31, 5, kNodes5, 4},
        {{10, 25}, -1, 66, -1, {10, -1, -1}, {-1, -1, -1}, 24, 6, kNodes6, 6},
        {{32, -1}, 38, -1, -1, {84, 85, 86}, {-1, -1, -1}, 12, -1, nullptr, 0},
        {{30, -1}, 36, -1, -1, {-1, -1, -1}, {11, 82, 83}, 11, -1, nullptr, 0},
        {{28, -1}, 34, -1, -1, {-1, -1, -1}, {10, 17, -1}, 10, -1, nullptr, 0},
        {{31, -1}, 37, -1, -1, {-1, -1, -1}, {79, 80, 81}, 16, -1, nullptr, 0},
        {{29, -1}, 35, -1, -1, {-1, -1, -1}, {15, 77, 78}, 15, -1, nullptr, 0},
        {{3, -1}, 33, -1, -1, {-1, -1, -1}, {13, 22, -1}, 14, -1, nullptr, 0},
    };
    sVelderEffect* fx = effects();
    for (u32 part = 0; part < kPartNum; ++part) {
        if (!takePartsBreakRequest(part))
            continue;
        const Break& b = kBreaks[part];
        for (s8 hidden : b.mHide) {
            if (hidden >= 0)
                setPartsDisp(u32(hidden), false);
        }
        if (b.mShow >= 0)
            setPartsDisp(u32(b.mShow), true);
        if (b.mpNodes)
            deactivateNodes(b.mpNodes, b.mNodeNum);
        if (b.mEffect >= 0 && fx)
            fx->requestEffect(u32(b.mEffect), nullptr, nullptr, this, 0, 0, 0, 0);
        if (b.mMainJoint >= 0) {
            const u32 joint = u32(b.mMainJoint);
            if (getJoint(joint))
                requestJointEffect(nullptr, 44, joint, 0, 0, ZeVector3(0.0f, -1.0f, 0.0f), nullptr);
            if (sVelderSound* sound = sounds(); sound && mpResMan)
                sound->playSeJoint(mpResMan->getSound(0), 85, this, this, s32(joint), this, 0);
        }
        for (s8 shard : b.mShards) {
            if (shard >= 0 && getJoint(u32(shard)))
                requestJointEffect(nullptr, 44, u32(shard), 0, 90, ZeVector3(0.0f, 0.0f, -1.0f), nullptr);
        }
        for (s8 burst : b.mBursts) {
            if (burst >= 0 && fx && getJoint(u32(burst)))
                fx->requestEffect(62, nullptr, nullptr, this, u32(burst), 0, 0, 0);
        }
        if (b.mSoundJoint >= 0)
            playBreakSe(u32(b.mSoundJoint));
        if (b.mPiece >= 0)
            uOm4013::spawnSet(this, u32(b.mPiece));
    }
}

void uGh04::onHit(cHitTree::Node* node) {
    // A null node becomes index -1, and the test of the index comes first in the next condition,
    // so the node is not read in that case.
    const s32 index = node ? mHit.indexOf(node) : -1;
    if (index < 0 || node->mType != cHitTree::Node::TypeDamage || !node->getDmgParam())
        return;
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    const ZeVector3 at = info ? info->DmgPos : getPos();
    sVelderSound* sound = sounds();
    // Node 0 has its own sound and hit effect; the other nodes share a second pair.
    if (index == 0) {
        playCommonSeA();
        if (sound)
            sound->playSeAt(getCommonSeBank(), 0, this, at, this, 0);
        spawnHitEffect(index, 2);
    } else {
        playCommonSeM();
        if (sound)
            sound->playSeAt(getCommonSeBank(), 16, this, at, this, 0);
        spawnHitEffect(index, 0);
    }
    // The hit sound and effect above play on each accepted hit, but the voice is held to about one
    // in 30 frames, so quick hits do not pile voices up.
    if (mVoiceTimer > 0.0f)
        return;
    mVoiceTimer += kVoicePeriod;
    // Nodes 1 to 6, which damagePartHook assigns to parts 7 to 12, draw voice 64; a hit elsewhere
    // draws 82.
    if (sound && mpResMan)
        sound->playSeAt(mpResMan->getSound(0), index >= 1 && index <= 6 ? 64 : 82, this, at, this, 0);
}
