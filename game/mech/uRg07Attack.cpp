// The blade mech's fighting side: the blade, follow-up and charge attacks, the blades, the effect units
// that follow the mech, the vulcan, the arm guns, the shot mounts and the lock-on search.
#include "GameShared.h"
#include "uRg07.h"

#include "MechQueries.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cThinkState.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCamera.h"
#include "uCtrlCamera.h"
#include "uShellEffect00.h"
#include "uShellEffect0F.h"
#include "uShellEffect15.h"
#include "uVelderEffectBlur.h"
#include "uVelderEffectEdit.h"

#include <algorithm>
#include <limits>

namespace {

constexpr u32 kBlurLine = 18;
constexpr f32 kMuzzleAhead = 50.0f;
constexpr f32 kBladeGrow = 1000.0f;
constexpr f32 kBladeShrink = 400.0f;
constexpr u32 kEventLeft = 0x10;   // EFC_FREE0
constexpr u32 kEventRight = 0x20;  // EFC_FREE1
constexpr u32 kLinkLight = 0x4000000;
constexpr u32 kLinkHeavy = 0x9000000;
constexpr u32 kLinkHeavyStart = 0x1000000;
constexpr u32 kLinkHeavyTrail = 0x8000000;
constexpr u32 kLinkCharge = 0x2000000;
constexpr u32 kLinkArm = 0x800000;
constexpr u32 kLinkArmParticle = 0x2;
constexpr u32 kLinkFlinch = 0x8;
constexpr u32 kLinkHeavyHit = 0x4;
constexpr u32 kValcanJoints[2][2] = {{85, 87}, {86, 88}};
constexpr f32 kValcanTime = 3.0f;
constexpr u8 kRg07ValcanShell = 20;
constexpr u8 kArmShell = 21;
constexpr u32 kValcanSlot = 7;
constexpr f32 kLockRangeNear = 10000.0f;
constexpr f32 kLockRangeFar = 40000.0f;

/// A blade attack: its blade kind, start effects, sound, motion and the frame that frees the controller.
struct BladeAttack {
    u32 mParamType;
    u32 mEffect;
    u32 mEffectLink;
    u32 mTrail;
    u32 mTrailLink;
    s32 mSe;  // -1 none
    u32 mSeJoint;
    u16 mMotion;
    f32 mCancel;
};
constexpr BladeAttack kBladeAttacks[7] = {
    {0, 0x0600000C, 0, 0x06000018, kLinkLight, 82, 17, 64, 5.0f},
    {0, 0x0600000D, 0, 0x06000018, kLinkLight, -1, 0, 68, 17.0f},
    {1, 0x0600000C, 0, 0x06000018, kLinkLight, -1, 0, 65, 22.0f},
    {1, 0x0600000D, 0, 0x06000018, kLinkLight, 81, 13, 69, 21.0f},
    {2, 0x0600000E, kLinkHeavyStart, 0x06000019, kLinkHeavyTrail, -1, 0, 67, 25.0f},
    {2, 0x0600000F, kLinkHeavyStart, 0x06000019, kLinkHeavyTrail, -1, 0, 71, 35.0f},
    {2, 0x06000010, kLinkHeavyStart, 0x06000019, kLinkHeavyTrail, -1, 0, 73, 34.0f}};

/// The thrust effect of each hover direction and its link bit.
constexpr u32 kThrustEffects[4][2] = {
    {0x06000015, 0x100000}, {0x06000016, 0x40}, {0x06000013, 0x800}, {0x06000014, 0x1000}};

bool isLockStage() { return cMissionStage::getStageNo() == uRg07::kLockStage; }

/// The local player's camera controller while it and its camera are alive.
uCtrlCamera* rg07LocalCamera() {
    const cPlayer* local = cPlayer::getLocal();
    uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
    return isAlive(camera) && isAlive(camera->mpCam) ? camera : nullptr;
}

/// A shell of the mech onto the shot line with its control status; false when its set-up killed it.
bool launchRg07(uShellEffect* shell, u8 control) {
    shell->mControlStatus = control;
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kShellLine, shell);
    return shell->getState() != cUnit::StateKillRequested;
}

}  // namespace

void uRg07::modeHandler1() {
    mBaseMotSpd = mRno2 <= 3 ? 2.0f : 1.0f;
    if (mRno2 <= 6)
        bladeAttack();
    else if (mRno2 <= 13)
        followUpAttack();
    else if (mRno2 <= 16)
        chargeAttack();
    else
        return;
    turnToTarget();
}

// Attack actions 0 to 6 from `kBladeAttacks`: the swing's motion, effect, trail and sound; the mech is free
// from the swing's cancel frame, its light or heavy blade glow kept meanwhile.
void uRg07::bladeAttack() {
    const BladeAttack& attack = kBladeAttacks[mRno2];
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mBladeParamType = attack.mParamType;
        requestOnMech(attack.mEffect, attack.mEffectLink);
        requestOnMech(attack.mTrail, attack.mTrailLink);
        if (attack.mSe >= 0)
            playBankSeAtJoint(mpResMan && mpResMan->getItem() ? mpResMan->getSound(0) : nullptr, attack.mSe,
                              s32(attack.mSeJoint), -1.0f);
        startMotion(attack.mMotion, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mRno3 = 1;
        return;
    }
    if (getMotion(0).mFrame >= attack.mCancel)
        mStatus &= ~kStatusLocked;
    mSynchroFlag |= mRno2 <= 3 ? kLinkLight : kLinkHeavy;
}

// Attack actions 7 to 13: the follow-up swings, cut into their motions at a set frame, with the light
// (7 to 10) or heavy blade glow until the motion ends.
void uRg07::followUpAttack() {
    constexpr struct {
        u16 mMotion;
        f32 mStart;
    } kFollowUps[7] = {{64, 5.0f},  {68, 17.0f}, {65, 22.0f}, {69, 21.0f},
                       {67, 25.0f}, {71, 35.0f}, {73, 34.0f}};
    const u32 link = mRno2 <= 10 ? kLinkLight : kLinkHeavy;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        const auto& followUp = kFollowUps[mRno2 - 7];
        startMotion(followUp.mMotion, 0.0f, followUp.mStart, mBaseMotSpd, kAttrPlay);
        mSynchroFlag |= link;
        mRno3 = 1;
        return;
    }
    if (!unlockAtMotionEnd())
        mSynchroFlag |= link;
}

// Actions 14 to 16: the charge poses, 14 and 15 for one arm each and 16 for both, with their charge
// effects; once the start motion ends, each charging arm's charged effect follows.
void uRg07::chargeAttack() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        switch (mRno2) {
        case 14:
            mFTimer0 = 90.0f;
            startMotion(66, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
            requestOnMech(0x06000007, kLinkCharge);
            break;
        case 15:
            mFTimer0 = 90.0f;
            startMotion(70, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
            requestOnMech(0x06000008, kLinkCharge);
            break;
        default:
            mFTimer0 = 120.0f;
            requestOnMech(0x06000007, kLinkCharge);
            startMotion(72, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
            requestOnMech(0x06000008, kLinkCharge);
            break;
        }
        requestOnMech(0x06000025, kLinkCharge);
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1 && isLayer0Ended()) {
        mRno3 = 2;
        if (mRno2 != 15)
            requestOnMech(0x06000009, kLinkCharge);
        if (mRno2 != 14)
            requestOnMech(0x0600000A, kLinkCharge);
    }
}

// Each frame: a blade comes out on its arm's mark in the attack motion, and the blades grow while either
// mark holds; without one they shrink, and at their shortest both go away.
void uRg07::updateBlades() {
    mSynchroFlag |= kTrailLink;
    const u32 events = getMotion(0).mSequence[1];
    const bool on[kBladeNum] = {(events & kEventLeft) != 0, (events & kEventRight) != 0};
    for (u32 blade = 0; blade < kBladeNum; ++blade) {
        if (on[blade] && !mIsBladeOn[blade])
            mIsBladeOn[blade] = mIsBladeAppearReq[blade] = mIsBladeBlurAppearReq[blade] = true;
    }
    if (on[0] || on[1]) {
        mBladeLength = std::min(mBladeLength + kBladeGrow, kBladeMax);
        return;
    }
    mBladeLength -= kBladeShrink * frameStep();
    if (mBladeLength > kBladeMin)
        return;
    mBladeLength = kBladeMin;
    for (u32 blade = 0; blade < kBladeNum; ++blade) {
        if (!mIsBladeOn[blade])
            continue;
        mIsBladeOn[blade] = false;
        mIsBladeOffReq[blade] = mIsBladeBlurOffReq[blade] = true;
    }
}

void uRg07::createEffectUnits() {
    sUnit* units = sUnit::spInstance;
    // The type-1 trail follows the left blade, the type-0 trail the right one.
    for (u8 type : {u8(1), u8(0)}) {
        void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect15));
        if (!memory)
            continue;
        auto* trail = new (memory) uShellEffect15(this, kTrailLink, type);
        trail->mControlStatus = mControlStatus;
        if (units)
            units->addUnit(kShellLine, trail);
    }
    mSynchroFlag |= kTrailLink;
    for (u32 index = 0; index < uVelderEffectBlur::kTypeNum; ++index) {
        void* memory = uVelderEffectEdit::allocUnit(sizeof(uVelderEffectBlur));
        if (!memory)
            continue;
        auto* blur = new (memory) uVelderEffectBlur(this, kBlurLink, index);
        if (units)
            units->addUnit(kBlurLine, blur);
    }
    mSynchroFlag |= kBlurLink;
}

void uRg07::startArmEffects() {
    requestOnMech(0x06000026, kLinkArm);
    requestOnMech(0x06000027, kLinkArm);
    mIsArmEfc = true;
}

void uRg07::startArmParticles() {
    requestOnMech(0x06000028, kLinkArmParticle);
    requestOnMech(0x06000029, kLinkArmParticle);
    mIsArmPtclEfc = true;
}

void uRg07::setHoverDashThrust(u32 direction) {
    mHoverEfcDir = u8(direction);
    if (direction < 4)
        requestOnMech(kThrustEffects[direction][0], kThrustEffects[direction][1]);
}

void uRg07::updateHoverDashThrust(u32 direction) {
    if (direction != mHoverEfcDir)
        setHoverDashThrust(direction);
    if (mHoverEfcDir < 4)
        mSynchroFlag |= kThrustEffects[mHoverEfcDir][1];
}

void uRg07::onFlinchStart(u32 directionClass) {
    if (directionClass <= 4) {
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind6(0x0600001A + directionClass, nullptr, nullptr, this, 0, kLinkFlinch, 0,
                                       kEffectLine, -1);
    }
    mSynchroFlag |= kLinkFlinch;
}

void uRg07::onFlinchUpdate() { mSynchroFlag |= kLinkFlinch; }

void uRg07::onHeavyStart(bool flag) { requestOnMech(flag ? 0x06000022 : 0x06000021, kLinkHeavyHit); }

void uRg07::onHeavyUpdate() { mSynchroFlag |= kLinkHeavyHit; }

ZeVector3 uRg07::getMuzzle(u32 joint) const {
    ZeVector3 at;
    getJointWorldPos(at, joint);
    return at + transformVector(ZeVector3(0.0f, 0.0f, kMuzzleAhead), *getWorldMatrix(-1));
}

// The target of a shot and its position: for the player the live enemy the camera aims at, else the nearest
// lock-on target within `angle` of the aim, else the current target at the shot target position.
cUnit* uRg07::chooseTarget(f32 angle, ZeVector3& position) const {
    position = mShootTargetPos;
    cUnit* target = mpTarget;
    const uCtrlCamera* camera = rg07LocalCamera();
    if (mControlStatus == ControlPlayer && camera) {
        auto* aimed = zeCast<uCharacter>(camera->mpFireUnit);
        if (aimed && isLive(aimed) && aimed->mControlStatus == ControlEnemy) {
            position = aimed->getPos();
            return aimed;
        }
    }
    ZeVector3 point;
    f32 best = std::numeric_limits<f32>::max();
    s32 joint = 0;
    uCharacter* found = cThinkState::findLockOnTarget(this, angle, getTargetRange(), point, best, joint);
    if (found && isLive(found)) {
        position = found->getPos();
        target = found;
    }
    return target;
}

// The vulcan: a shot from both muzzles of one side at the chosen target (a wider search on the lock-on
// stage), sides taking turns; an electrified mech does not fire but still takes its turn and interval.
void uRg07::runSubAction2() {
    if (!(mUCharFlag0 & Flag0Electric)) {
        ZeVector3 target;
        chooseTarget(isLockStage() ? 20.0f : 3.0f, target);
        bool fired = false;
        ZeVector3 last;
        for (u32 joint : kValcanJoints[mValcanSide & 1]) {
            const ZeVector3 muzzle = getMuzzle(joint);
            void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect00));
            if (!memory)
                continue;
            auto* shell = new (memory) uShellEffect00(muzzle, target, this, this, kRg07ValcanShell);
            if (!launchRg07(shell, mControlStatus))
                continue;
            if (sVelderEffect* effect = effects())
                effect->requestEffectKind2(0x02000010, nullptr, nullptr, this, 0, 0, u8(joint), 0,
                                           kEffectLine, -1);
            fired = true;
            last = muzzle;
        }
        if (fired) {
            mShotReq2 |= u8(1u << kValcanSlot);
            mShootFirePos[kValcanSlot] = last;
            mShootTargetPos = target;
            if (sVelderSound* sound = sounds())
                sound->playSeByNameAt(kBank, 103, this, last, this, 0);
        }
    }
    mValcanSide ^= 1;
    mValcanInterval += kValcanTime;
}

void uRg07::fireArmGun(u32 gun) {
    ZeVector3 target;
    chooseTarget(isLockStage() ? 30.0f : 4.0f, target);
    const ZeVector3 muzzle = getMuzzle(gun == 0 ? 17 : 13);
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect00)))
        launchRg07(new (memory) uShellEffect00(muzzle, target, this, this, kArmShell), mControlStatus);
    const u32 slot = gun == 0 ? 1 : 0;
    mShotReq2 |= u8(1u << slot);
    mShootFirePos[slot] = muzzle;
    mShootTargetPos = target;
}

// One homing missile from shot mount `mount` (the arms' muzzles in turn), fired straight ahead and turning
// onto the chosen target (a wider search on the lock-on stage).
void uRg07::fireShotMount(u32 mount) {
    ZeVector3 target;
    cUnit* unit = chooseTarget(isLockStage() ? 40.0f : 5.0f, target);
    const ZeVector3 start = getMuzzle(mount % 2 == 0 ? 17 : 13);
    const ZeVector3 direction = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), *getWorldMatrix(-1));
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect0F)))
        launchRg07(new (memory) uShellEffect0F(start, direction, target, unit, 0, this, this, u8(mount)),
                   mControlStatus);
    if (sVelderSound* sound = sounds())
        sound->playSeByNameAt(kBank, 104, this, start, this, 0);
    const u32 slot = 5 - mount;
    mShotReq2 |= u8(1u << slot);
    mShootFirePos[slot] = start;
    mShootTargetPos = target;
}

void uRg07::requestSearchLockOn() {
    if (mIsSearchLockOnReq || mSearchLockOnInterval > 0.0f)
        return;
    mIsSearchLockOnReq = true;
    mSearchLockOnTimer += kLockOnTime;
}

void uRg07::updateSearchLockOn() {
    const f32 step = frameStep();
    if (mIsSearchLockOnReq) {
        mSearchLockOnTimer -= step;
        if (mSearchLockOnTimer <= 0.0f) {
            mIsSearchLockOnReq = false;
            mSearchLockOnInterval += kLockOnTime;
        }
    } else if (mSearchLockOnInterval > 0.0f) {
        mSearchLockOnInterval -= step;
    }
}

uCharacter* uRg07::findNearestEnemyMech() const {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return nullptr;
    uCharacter* nearest = nullptr;
    f32 best = std::numeric_limits<f32>::max();
    for (cUnit* unit = units->getLine(kCharLine).getTop(); unit; unit = unit->getNext()) {
        auto* character = zeCast<uCharacter>(unit);
        if (!character || character == this || !isLive(character) || character->mDemoMode ||
            character->mControlStatus != ControlEnemy || character->getTargetGroup() != GroupMech)
            continue;
        const f32 d = length(character->getPos() - getPos());
        if (d < best) {
            best = d;
            nearest = character;
        }
    }
    return nearest;
}

// Each frame: the local camera locks onto the nearest enemy mech within range while the search asks for
// it, or on the lock-on stage onto the largest mech (nearer range while attacking); otherwise it lets go.
void uRg07::updateLockOn() {
    const bool lockStage = isLockStage();
    uCharacter* partner = nullptr;
    if (lockStage) {
        partner = findLiveRg42();
        if (!partner || partner->isDeadState())
            return;
    }
    uCtrlCamera* camera = rg07LocalCamera();
    f32 range = 0.0f;
    if (camera) {
        if (lockStage && mRno1 == 1 && mRno2 <= 13)
            range = kLockRangeNear;
        else if (mIsSearchLockOnReq)
            range = lockStage ? kLockRangeFar : kLockRangeNear;
    }
    if (range > 0.0f) {
        const uCharacter* candidate = lockStage ? partner : findNearestEnemyMech();
        if (candidate && length(candidate->getPos() - getPos()) < range) {
            camera->setFixedTarget(candidate->getPos());
            mIsLockOn = true;
            return;
        }
    }
    releaseLock(camera);
}

void uRg07::releaseLock(uCtrlCamera* camera) {
    if (!mIsLockOn)
        return;
    mIsLockOn = false;
    if (camera)
        camera->mMode = uCtrlCamera::ModeFollow;
}
