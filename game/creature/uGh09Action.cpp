// The rolling creature's actions of modes 0 to 2: walks, turns and the drop-in, attacks and shock waves,
// the rolls, roll ends and turns, the rolling entrances and the short motions.
#include "GameMath.h"
#include "GameShared.h"
#include "cPlayer.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uGh09.h"

#include <cmath>

namespace {

constexpr u16 kAttrPause = uModel::Motion::AttrHold;
constexpr u32 kMomentRolling = 1u << 11;
constexpr u32 kSeqFree4 = 0x1000, kSeqFree6 = 0x4000, kSeqFree7 = 0x8000;
constexpr f32 kHomeNear = 22500.0f;  // 150 squared
constexpr f32 kPassAside = 5000.0f;
constexpr f32 kEntranceA = 900.0f, kEntranceB = 600.0f;
constexpr f32 kBlockedA = 30.0f, kBlockedB = 15.0f;
constexpr u32 kOffFacing = 682;  // 60 degrees

}  // namespace

void uGh09::playRollMotion(u16 motion, f32 blend, f32 from, u32 attr) {
    uModel::setMotion(0, motion, blend, from, mBaseMotSpd, attr);
}

void uGh09::levelBody() {
    mJump.mRno = cJump::PhaseFall;
    mJump.mFallContinueTimer = 0.0f;
    ZeQuaternion q = getQuat();
    q.x = q.z = 0.0f;
    const f32 len = std::sqrt(q.y * q.y + q.w * q.w);
    if (len > 0.0f) {
        q.y /= len;
        q.w /= len;
    } else {
        q = ZeQuaternion::identity();
    }
    setQuat(q);
}

bool uGh09::isBlocked() const { return mObjAdj.mAdjNum > 0 || (mScrAdj.mHitFlag & kWallContact); }

void uGh09::modeAction() {
    switch (mRno2) {
    case 144:
        act0();
        break;
    case 145:
        randomWalk();
        break;
    case 146:
    case 147:
        if (mRno3 == 0) {
            playRollMotion(2, 10.0f, 0.0f, 0);
            mRno3 = 1;
        }
        turnToward(mTargetPos, mRno2 == 146 ? 12 : 24, 0);
        break;
    case 148:
        act17();
        break;
    case 149:
        dropIn();
        break;
    default:
        dispatchAction();
        break;
    }
}

// A wander: toward a point 800-1299 ahead and up to 499 to the side, until within about 32 of it, blocked,
// or after 300 frames.
void uGh09::randomWalk() {
    if (mRno3 == 0) {
        const f32 forward = f32(nextRandomOr10() % 500 + 800);
        const f32 side = f32(nextRandomOr10() % 500);
        mTargetPos = getPos() + transformVector(ZeVector3(side, 0.0f, forward), quatToMatrix(getQuat()));
        playRollMotion(2, 10.0f, 0.0f, 0);
        mStatus |= kStatusBusy;
        mFTimer0 = 300.0f;
        mRno3 = 1;
    }
    turnToward(mTargetPos, 8, 0);
    mFTimer0 -= frameStep();
    const f32 dx = mTargetPos.x - mPos.x, dz = mTargetPos.z - mPos.z;
    if (mFTimer0 <= 0.0f || dx * dx + dz * dz < 1000.0f || isBlocked())
        mStatus &= ~kStatusBusy;
}

void uGh09::act17() {
    if (mRno3 == 0) {
        const s32 a = getSignedAngleTo(mTargetPos);
        if (a == 0)
            return;
        const u16 motion = a < -1536 ? 23 : a < 0 ? 21 : a <= 1536 ? 22 : 24;
        playRollMotion(motion, 4.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else {
        endBusyWithMotion();
    }
}

// The drop into the stage (mode 0 action 149): hidden, it faces the local player until the player comes
// inside its territory, then drops in (kinds 1 and 6 by their own motion) with its landing dust and wakes;
// user words 2 and 3, when set, become its territory and patrol area.
void uGh09::dropIn() {
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusBusy;
        if (const uCharacter* player = localChar()) {
            turnTowardRaw(player->getPos(), 4096, 0);
            if (s32(length(player->getPos() - getPos())) >= getTerritory())
                return;
        }
        if (mKind == 1 || mKind == 6)
            playRollMotion(16, 0.0f, 0.0f, kAttrAction);
        else
            setMotion(15, 0.0f, 0.0f, mBaseMotSpd, kAttrAction);
        if (mUserWork[2] != 0)
            setTerritory(s32(mUserWork[2]));
        if (mUserWork[3] != 0)
            setPatrolArea(s32(mUserWork[3]));
        mRno3 = 1;
        break;
    }
    case 1: {
        const s32 material = mScrAdj.mFloorMaterial;
        if (sVelderEffect* fx = sVelderEffect::getInstance()) {
            if (mKind == 1 || mKind == 6) {
                const ZeVector3 dir = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(getQuat()));
                fx->requestEffectKind4(0x4000060, material, &mPos, &dir, nullptr, 0, 0, 0, 0);
            } else {
                fx->requestEffectKind4(0x400005E, material, nullptr, nullptr, this, 0, 0, 0, 0);
                fx->requestEffectKind4(0x400005F, material, &mPos, nullptr, nullptr, 0, 0, 0, 0);
            }
        }
        setTrans(true);
        mScrAdj.mSleep = mObjAdj.mSleep = mHit.mSleep = false;
        mRno3 = 2;
        break;
    }
    default:
        endBusyWithMotion();
        break;
    }
}

void uGh09::startRolling(u16 motion) {
    playRollMotion(motion, 7.0f, 0.0f, 0);
    spawnRollHitShells();
    mFTimer0 = 0.0f;
    mFTimer1 = 3.0f;
    updateRollRumble();
}

void uGh09::keepRolling() {
    updateRollRumble();
    updateRollGroundEffect();
    mSynchroFlag |= kSynchroRoll;
}

void uGh09::landRollOrHold(Motion& layer) {
    if (mJump.mRno == cJump::PhaseGround) {
        layer.mAttr &= u16(~kAttrPause);
        spawnRollLanding();
        mRno3 = 2;
    } else {
        layer.mAttr |= kAttrPause;
    }
}

void uGh09::roll() {
    mMomentFlag |= kMomentRolling;
    if (mRno3 == 0) {
        startRolling(63);
        mRno3 = 1;
    } else {
        keepRolling();
    }
}

// Mode 1: the attacks and shock waves (0-5, 23-25), the rolls (7-10, 20, 22), the roll's ends, uncurling
// and turns (11-15) and the rolling entrances (16-18).
void uGh09::modeHandler1() {
    const u8 action = mRno2;
    static constexpr u16 kAttackMotions[] = {50, 51, 52, 53, 69, 70};
    if (action <= 5 || (action >= 23 && action <= 25)) {
        attackMotion(action <= 5 ? kAttackMotions[action] : u16(72 + (action - 23)));
        return;
    }
    switch (action) {
    case 6:
        if (mRno3 == 0) {
            playRollMotion(54, 10.0f, 0.0f, kAttrAction);
            enterBusy(1);
        } else if ((mMotSeq[1] & kSeqFree7) || getMotion(0).mFrame >= 70.0f) {
            mStatus &= ~kStatusBusy;
        }
        break;
    case 7:
    case 8:
    case 9:
        rollAttack(action);
        break;
    case 10:
        roll();
        break;
    case 11:
    case 12:
        rollEnd(action == 11);
        break;
    case 13:
        uncurl();
        break;
    case 14:
    case 15:
        rollTurn(action == 14 ? 138 : 139);
        break;
    case 16:
        actAppearRollA();
        break;
    case 17:
        actAppearRollB();
        break;
    case 18:
        actAppearRollC();
        break;
    case 19:
    case 21:
        if (mRno3 == 0) {
            playRollMotion(60, 10.0f, 0.0f, 0);
            enterBusy(1);
        } else {
            endBusyWithMotion();
        }
        turnTowardRaw(mTargetPos, mTurnSpeed, 0);
        break;
    case 20:
    case 22:
        loopingRoll(action == 20 ? 63 : 62, action == 20 ? 8 : 2);
        break;
    default:
        break;
    }
}

// An attack motion; shock-wave motions 72-74 fire one foot's wave or both at the motion's mark. A player's
// creature turns toward its target meanwhile.
void uGh09::attackMotion(u16 motion) {
    if (mRno3 == 0) {
        playRollMotion(motion, 12.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else {
        endBusyWithMotion();
        if (mMotPrevSeqTri[1] & kSeqFree6) {
            if (motion == 72 || motion == 74)
                requestShot(1);
            if (motion == 73 || motion == 74)
                requestShot(0);
        }
    }
    if (mControlStatus == ControlPlayer)
        turnTowardRaw(mTargetPos, mTurnSpeed, 0);
}

// A roll at the target: action 7 homes in until within 150 of it; 8 and 9 head for a point 5000 to one
// side or the other of it, to roll past.
void uGh09::rollAttack(u8 action) {
    mMomentFlag |= kMomentRolling;
    if (mRno3 == 0) {
        startRolling(63);
        if (action != 7) {
            ZeVector3 d = mTargetPos - mPos;
            const f32 len = length(d);
            d = len > 0.0f ? d * (1.0f / len) : ZeVector3(0.0f, 0.0f, 1.0f);
            // The aside offset, carried by the shortest arc that takes (0, 0, 1) onto the way to the target.
            ZeVector3 aside(action == 8 ? -kPassAside : kPassAside, 0.0f, 0.0f);
            rotateVecTowards(aside, ZeVector3(0.0f, 0.0f, 1.0f), d, kZePi * 2.0f);
            mTgtPoint = mTargetPos + aside;
        }
        mRno3 = 1;
        return;
    }
    keepRolling();
    if (action == 7) {
        const ZeVector3 d = mTargetPos - mPos;
        if (dot(d, d) > kHomeNear)
            turnToward(mTargetPos, 4, 0);
    } else {
        turnToward(mTgtPoint, 16, 0);
    }
}

// The roll's end: without the landing check (action 12) the action is free at frame 38; with it (11) the
// motion waits paused in the air from frame 40 until the creature lands, and is free at its end.
void uGh09::rollEnd(bool isLandingChecked) {
    mMomentFlag |= kMomentRolling;
    Motion& layer = getMotion(0);
    switch (mRno3) {
    case 0:
        levelBody();
        mFTimer0 = mFTimer1 = 0.0f;
        keepRolling();
        playRollMotion(61, 8.0f, 0.0f, kAttrAction);
        enterBusy(1);
        break;
    case 1:
        if (mMotSeq[1] & kSeqFree5) {
            updateRollGroundEffect();
            mSynchroFlag |= kSynchroRoll;
        }
        updateRollRumble();
        if (!isLandingChecked) {
            if (layer.mFrame >= 38.0f) {
                mStatus &= ~kStatusBusy;
                mMomentFlag |= kMomentRollEnd;
            }
            break;
        }
        if ((mMotSeq[1] & kSeqFree4) || layer.mFrame >= 40.0f)
            landRollOrHold(layer);
        break;
    default:
        if (isLandingChecked && isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            mMomentFlag |= kMomentRollEnd;
        }
        break;
    }
}

// Uncurling from the roll (mode 1 action 13): levelled, the roll's end marked, the uncurl motion.
void uGh09::uncurl() {
    if (mRno3 == 0) {
        levelBody();
        mMomentFlag |= kMomentRollEnd;
        mFTimer0 = 0.0f;
        updateRollRumble();
        playRollMotion(104, 8.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else {
        endBusyWithMotion();
    }
}

// A turn while rolling: the roll levelled, its dust while the motion's mark is on and the landing's dust
// at its landing mark.
void uGh09::rollTurn(u16 motion) {
    mMomentFlag |= kMomentRolling;
    if (mRno3 == 0) {
        levelBody();
        mMomentFlag |= kMomentRollEnd;
        mFTimer0 = mFTimer1 = 0.0f;
        keepRolling();
        playRollMotion(motion, 8.0f, 0.0f, kAttrAction);
        enterBusy(1);
        return;
    }
    if (mMotSeq[1] & kSeqFree5) {
        updateRollGroundEffect();
        mSynchroFlag |= kSynchroRoll;
    }
    if (mMotSeqTri[1] & kSeqFree4)
        spawnRollLanding();
    endBusyWithMotion();
}

// A roll of `loops` cycles of its motion toward the target, then free.
void uGh09::loopingRoll(u16 motion, u8 loops) {
    mMomentFlag |= kMomentRolling;
    if (mRno3 == 0) {
        playRollMotion(motion, 7.0f, 0.0f, 0);
        spawnRollHitShells();
        mStatus |= kStatusBusy;
        mFTimer0 = 0.0f;
        mFTimer1 = 3.0f;
        updateRollRumble();
        mRollLoopNum = 0;
        mRno3 = 1;
    } else {
        if (getMotion(0).mState & Motion::StateEndPassed)
            ++mRollLoopNum;
        if (mRollLoopNum < loops)
            keepRolling();
        else
            mStatus &= ~kStatusBusy;
    }
    turnTowardRaw(mTargetPos, mTurnSpeed, 0);
}

void uGh09::restartAppear(u8 step) {
    mAppearRno = step;
    mIsAppearRolling = false;
    mRno3 = 0;
}

bool uGh09::advanceAppear(u8 step) {
    if (mStatus & kStatusBusy)
        return false;
    mAppearRno = step;
    enterBusy(0);
    return true;
}

void uGh09::rollEntrance(f32 frames, f32 blockedLimit, bool isHoming, const uCharacter* player) {
    if (mAppearRno == 0) {
        mStatus |= kStatusBusy;
        mFTimerGh09 = frames;
        mIsAppearRolling = true;
        mFTimer0 = 0.0f;
        mAppearRno = 1;
    }
    switch (mAppearRno) {
    case 1: {
        // Roll on; a homing roll turns once the player is 60 degrees off its facing, and any roll blocked
        // for too long uncurls.
        if (isHoming) {
            rollAttack(7);
            if (player && getAngleTo(player->getPos()) > kOffFacing) {
                const u16 turn = getSignedAngleTo(player->getPos()) > 0 ? 139 : 138;
                restartAppear(2);
                rollTurn(turn);
                break;
            }
        } else {
            roll();
        }
        if (isBlocked()) {
            mFTimer0 += frameStep();
            if (mFTimer0 >= blockedLimit) {
                restartAppear(3);
                break;
            }
        } else {
            mFTimer0 = 0.0f;
        }
        mFTimerGh09 -= frameStep();
        if (mFTimerGh09 <= 0.0f)
            restartAppear(2);
        break;
    }
    case 2:
        // Time is up: a homing roll turns toward the player, the others end their roll.
        if (isHoming)
            rollTurn(player && getSignedAngleTo(player->getPos()) > 0 ? 139 : 138);
        else
            rollEnd(true);
        break;
    case 3:
        uncurl();
        advanceAppear(4);
        break;
    default:
        // Last, a turn toward the target.
        if (isHoming && player)
            mTargetPos = player->getPos();
        act17();
        break;
    }
}

uCharacter* uGh09::targetLocalChar() {
    uCharacter* player = localChar();
    if (player) {
        mpTarget = player;
        mTargetPos = player->getPos();
    }
    return player;
}

void uGh09::actAppearRollA() {
    uCharacter* player = targetLocalChar();
    rollEntrance(kEntranceA, kBlockedA, false, player);
}

void uGh09::actAppearRollB() {
    uCharacter* player = localChar();
    if (player)
        mpTarget = player;
    rollEntrance(kEntranceB, kBlockedB, true, player);
}

// The rolling entrance C (mode 1 action 18): the drop-in first, then the rolling entrance of A.
void uGh09::actAppearRollC() {
    uCharacter* player = targetLocalChar();
    if (mAppearRno == 0) {
        dropIn();
        if (mStatus & kStatusBusy)
            return;
        mStatus |= kStatusBusy;
        mFTimerGh09 = kEntranceA;
        mIsAppearRolling = true;
        mFTimer0 = 0.0f;
        mAppearRno = 1;
        mRno3 = 0;
        return;
    }
    rollEntrance(kEntranceA, kBlockedA, false, player);
}

// Mode 2's short motions: 0 keeps busy until five frames after status bit 24 clears or its motion ends;
// 1 clears that bit; 2 lands as a roll does.
void uGh09::modeHandler2() {
    Motion& layer = getMotion(0);
    switch (mRno2) {
    case 0:
        if (mRno3 == 0) {
            playRollMotion(64, 10.0f, 0.0f, kAttrAction);
            mStatus |= kStatusBusy;
            mTimer0 = 0;
            mRno3 = 1;
        }
        if (!(mStatus & StatusFamily24) || isMotionEnded()) {
            if (mTimer0++ > 5)
                mStatus &= ~kStatusBusy;
        }
        break;
    case 1:
        if (mRno3 == 0) {
            playRollMotion(65, 10.0f, 0.0f, kAttrAction);
            mStatus |= kStatusBusy;
            mStatus &= ~StatusFamily24;
            mRno3 = 1;
        } else {
            endBusyWithMotion();
        }
        break;
    case 2:
        if (mRno3 == 0) {
            mJump.mFallContinueTimer = 0.0f;
            levelBody();
            playRollMotion(66, 2.0f, 3.0f, kAttrAction);
            enterBusy(1);
        } else if (mRno3 == 1) {
            landRollOrHold(layer);
        } else {
            endBusyWithMotion();
        }
        break;
    case 3:
        if (mRno3 == 0) {
            playRollMotion(67, 4.0f, 0.0f, kAttrAction);
            enterBusy(1);
        } else {
            endBusyWithMotion();
        }
        break;
    default:
        break;
    }
}
