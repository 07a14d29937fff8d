// A weapon nobody holds: lying on the ground, blinking out, the online take check, the reset sequence
// and the death burst.
#include "GameMath.h"
#include "GameShared.h"
#include "ZeGeometry.h"
#include "cGameMission.h"
#include "sCollision.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectA3.h"
#include "uVelderEffectEdit.h"
#include "uWeapon.h"
#include "uWp64.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kFlag0Bits2And3 = (1u << 2) | (1u << 3);
constexpr f32 kMarkerTurn = -0.012271847f;  // 2 pi / 512 a frame step
constexpr f32 kVanishDistance = 20000.0f;
constexpr f32 kBlinkTime = 500.0f;
constexpr f32 kBlinkPeriod = 20.0f;
constexpr f32 kBlinkStepTime = 80.0f;
constexpr f32 kBlinkShorten = 4.0f;
constexpr f32 kWeaponFadeStep = 0.1f;
constexpr f32 kGroundAbove = 100.0f;
constexpr f32 kGroundBelow = 150.0f;
constexpr f32 kRestLarge = 80.0f;
constexpr f32 kRestOther = 35.0f;
constexpr f32 kDecisionWait = 149.8495f;
constexpr u32 kWeaponDieEffect = 0x3000012;
constexpr f32 kDieEffectRaise = 10.0f;
constexpr s32 kGroundBodyA = 19;
constexpr s32 kGroundBodyB = 254;
constexpr f32 kProbeRange = 500.0f;
constexpr f32 kEggKeepTime = 3086.8997f;  // frames lying before the egg must stay near its spawn point
constexpr f32 kEggSpawnReach = 200.0f;

constexpr u8 kDieBlastKind = 1;

// The small blast of a destroyed weapon: no damage, a strong blow-away within a radius of 50.
constexpr cShellA3Param dieBlast() {
    cShellA3Param row{};
    row.mParam.BlownPoint = 5000;
    row.mParam.HitStopTimer = 2;
    row.mParam.HitBackTimer = 2;
    row.mParam.HitBackSpeed = 6.0f;
    row.mParam.Attribute = 0x23;
    row.mParam.DestructionLevel = 0x40;
    row.mMoveTimer = 2.0f;
    row.mHitRadius = 50.0f;
    row.mSpeed = 30.0f;
    return row;
}
constexpr cShellA3Param kDieBlast = dieBlast();

bool isTurbo() {
    const sVelderMain* main = sVelderMain::getInstance();
    return !main || main->mIsUseTurbo;
}

/// The spawn-picker kind of the egg's reset point by its user-work value.
u32 eggSpawnKind(u32 work) { return work == 0 ? 2 : work == 1 ? 4 : work == 2 ? 3 : 0; }

}  // namespace

void uWeapon::updateFree() {
    if (mRno3 == 0) {
        onDrop();
        setTrans(!mIsInvisible);
        mIsHidden = mIsInvisible ? 1 : 0;
        mTransparency = 1.0f;
        cancelCharge();
        adjustToGround(0, (mUCharFlag1 & kFlag1DropPending) ? 1 : 0);
        setQuat(mQuaOrg);
        if (checkEmptyDrop()) {
            setTrans(false);
            mIsHidden = 1;
            return;
        }
        mRno3 = 1;
    } else {
        updateFreeHook();
        adjustToGround(1, 0);
    }
    const f32 step = frameStep();
    if (mIsBlinking) {
        mBlinkTimer -= step;
        if (mBlinkTimer <= 0.0f) {
            mBlinkTimer = mBlinkPeriod;
            mIsDispMarker = !mIsDispMarker;
        }
        mBlinkStepTimer -= step;
        if (mBlinkStepTimer <= 0.0f) {
            mBlinkPeriod = std::max(mBlinkPeriod - kBlinkShorten, 1.0f);
            mBlinkStepTimer = kBlinkStepTime;
        }
        if (mLieTimer > 0.0f) {
            mLieTimer -= isTurbo() ? 1.0f : step;
        } else {
            mTransparency -= kWeaponFadeStep * step;
            if (mTransparency <= 0.0f) {
                kill();
                return;
            }
        }
    } else {
        if (mIsDisposable) {
            const uCharacter* player = getLocalChar();
            if (isAlive(player) && length(player->getPos() - getPos()) >= kVanishDistance) {
                kill();
                return;
            }
            mLieTimer -= step;
            if (mLieTimer <= 0.0f) {
                mLieTimer = kBlinkTime;
                mBlinkPeriod = kBlinkPeriod;
                mBlinkTimer = kBlinkPeriod;
                mBlinkStepTimer = kBlinkStepTime;
                mIsBlinking = true;
            }
        }
        mIsDispMarker = !mIsInvisible;
    }
    updateMarker();
}

// Once after a drop: a weapon that fell into the abyss goes to its reset, and one left empty, or let go by
// another machine, goes to its reset online or away offline.
bool uWeapon::checkEmptyDrop() {
    if (!(mUCharFlag1 & kFlag1DropPending))
        return false;
    mUCharFlag1 &= ~kFlag1DropPending;
    const auto toReset = [this] {
        mRno2 = ActionReset;
        mRno3 = 0;
        mResetRno = 0;
    };
    if (!mIsPuppetLastReleaser && (mUCharFlag0 & Flag0Abyss)) {
        toReset();
        return true;
    }
    if (!mIsPuppetLastReleaser && (mBulletMax == -1 || mBulletMax > 0))
        return false;
    if (sNetwork::isOnlinePlay())
        toReset();
    else
        kill();
    return true;
}

void uWeapon::updateMarker() {
    if (mMarkerPartsNo >= 0)
        setPartsDisp(u32(mMarkerPartsNo), mIsDispMarker);
    if (Joint* joint = getJointNum() ? getJoint(kMarkerJoint) : nullptr) {
        const f32 half = 0.5f * kMarkerTurn * frameStep();
        joint->mQuat = joint->mQuat * ZeQuaternion(0.0f, std::sin(half), 0.0f, std::cos(half));
    }
}

// Sets the lying weapon on the ground below it; `retry` 1 tries again on thinned-out frames until it
// rests, and without ground a drop of `flag` 1 is lifted by its resting height.
void uWeapon::adjustToGround(u32 retry, u32 flag) {
    if (retry == 0) {
        mIsAdjust = false;
    } else if (mIsAdjust || skipThisFrame(30, mUniqueID, 30)) {
        return;
    }
    const f32 rest = isParamFlag2() ? kRestLarge : kRestOther;
    ZeVector3 position = getPos();
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 point;
    const ZeLineSegment segment(position + ZeVector3(0.0f, kGroundAbove, 0.0f),
                                position - ZeVector3(0.0f, kGroundBelow, 0.0f));
    if (collision && collision->checkSegment(segment, &point, nullptr, nullptr, 0, kScrAdjAttribute)) {
        position.y = point.y + rest;
        setPos(position);
        mOldPos.y = position.y;
        mIsAdjust = true;
        return;
    }
    if (retry != 0)
        return;
    if (flag == 1 && !mIsPuppetLastReleaser) {
        position.y += rest;
        setPos(position);
    }
    mOldPos = getPos();
}

// Online, a lying weapon checks over a few frames whether it can be taken where it lies: not on the two
// excluded ground bodies, not an egg kept far from its spawn, and resting on a plane or, against a wall, with
// ground below. Its stage adjuster wakes only for the check.
void uWeapon::updateTakeablePosition() {
    const auto close = [this] {
        mUCharFlag1 &= ~kFlag1Held;
        mTakeableStep = 0;
        mScrAdj.mSleep = true;
    };
    if (!sNetwork::isOnlinePlay() || (mRno1 == ModeAction && mRno2 == ActionHeld)) {
        close();
        return;
    }
    switch (mTakeableStep) {
    case 0:
        // The check starts on a thinned-out frame so that lying weapons spread it over time.
        if (skipThisFrame(30, mUniqueID, 30))
            close();
        else
            mTakeableStep = 1;
        break;
    case 1: {
        ZeVector3 probe = getPos();
        const s32 body = checkGround(probe, kProbeRange, -kProbeRange);
        const bool takeable = body != kGroundBodyA && body != kGroundBodyB && !isEggAwayFromSpawn();
        mIsInTakeablePosition = takeable;
        if (!takeable) {
            close();
        } else {
            mTakeableStep = 2;
        }
        break;
    }
    case 2:
        mUCharFlag1 |= kFlag1Held;
        mScrAdj.mSleep = false;
        mTakeableStep = 3;
        break;
    case 3:
    case 4:
        ++mTakeableStep;
        break;
    case 5:
        if (mUCharFlag0 & Flag0OnAdjustPlane) {
            mIsInTakeablePosition = true;
            close();
        } else if (mUCharFlag0 & Flag0WallContact) {
            mIsInTakeablePosition = true;
            mTakeableStep = 6;
        } else {
            mIsInTakeablePosition = false;
            close();
        }
        break;
    default: {
        const sCollision* collision = sCollision::spInstance;
        const ZeLineSegment segment(getPos() + ZeVector3(0.0f, kGroundAbove, 0.0f),
                                    getPos() - ZeVector3(0.0f, kGroundAbove, 0.0f));
        mIsInTakeablePosition =
            collision && collision->checkSegment(segment, nullptr, nullptr, nullptr, 0, kScrAdjAttribute);
        close();
        break;
    }
    }
}

// Let go by its holder: the weapon's hand state, motion, hits and held light are cleared and it counts as
// takeable until the check says otherwise.
void uWeapon::onDrop() {
    mUCharFlag1 |= kFlag1Held;
    mZoomLevel = 0;
    mIsChange = true;
    mQuaOrg = ZeQuaternion::identity();
    resetMotion();
    mReloadTimer = 0.0f;
    setHitEnable(false, 1);
    if (isParamFlag2()) {
        for (u32 part = 0; part < 3; ++part)
            setHitPartEnable(false, part);
        mAppliedOwnerKind = mOwnerKind;
        mAppliedHandType = mHandType;
    }
    mAreaFlag &= u8(~kAreaFlagHeld);
    mIsHeldEffectOn = false;
    mIsInTakeablePosition = true;
}

// Sends the weapon back to its reset point: it hides and sleeps, the reset position and load are decided
// (by the machine that let go of it, when that was another one), and it reappears there after the timer.
void uWeapon::updateReset() {
    const f32 step = frameStep();
    switch (mResetRno) {
    case 0:
        mIsResetWait = true;
        if (!mIsPuppetLastReleaser) {
            mUCharFlag1 |= kFlag1ResetBullets;
            selectParam();
        }
        setTrans(false);
        mIsHidden = 1;
        mHit.mSleep = true;
        mScrAdj.mSleep = true;
        mObjAdj.mSleep = true;
        setHitEnable(false, 1);
        clearHolder();
        onResetStart();
        mUCharFlag0 &= ~(kFlag0Bits2And3 | Flag0Abyss);
        mIsDieReady = false;
        mIsDieReq = false;
        if (sVelderSound::spInstance)
            sVelderSound::spInstance->stopFlaggedSeOfUnit(this);
        mResetTimer = 1.0f;
        [[fallthrough]];
    case 1:
        if (mIsPuppetLastReleaser) {
            mIsReceived = false;
            mTimerOutCounter = kDecisionWait;
            if (sItemManager::spInstance)
                sItemManager::spInstance->requestStateBroadcast(this);
        }
        mRecvStatus = 0;
        mResetRno = 2;
        break;
    case 2:
        mResetTimer -= step;
        if (mResetTimer < 0.0f)
            mResetRno = 3;
        break;
    case 3:
        updateResetDecision(step);
        break;
    default:
        mResetTimer -= step;
        if (mResetTimer > 0.0f)
            break;
        mIsResetWait = false;
        mRno1 = mRno2 = mRno3 = 0;
        mResetRno = 0;
        mOldPos = mResetPos;
        setPos(mResetPos);
        mResetPos = ZeVector3();
        setTrans(!mIsInvisible);
        mIsHidden = mIsInvisible ? 1 : 0;
        mHit.mSleep = false;
        mIsHolderLocal = false;
        break;
    }
}

bool uWeapon::isEggAwayFromSpawn() const {
    const auto* egg = mId == 0x64 ? zeCast<uWp64>(this) : nullptr;
    if (!egg || egg->mKeepTime <= kEggKeepTime)
        return false;
    const u32 team = getUserWork(0);
    ZeVector3 spawn = getPos();
    const u32 marker = team == 1 ? 4 : team == 2 ? 3 : 2;
    const cGameMission* mission = cGameMission::getRunning();
    if (!mission || !mission->pickNetSpawnPos(cGameMission::NetSpawnWeapon, spawn, marker))
        return false;
    return length(spawn - getPos()) > kEggSpawnReach;
}

void uWeapon::pickResetPos() {
    mResetPos = getPos();
    if (const cGameMission* mission = cGameMission::getRunning())
        mission->pickNetSpawnPos(cGameMission::NetSpawnWeapon, mResetPos,
                                 mId == 0x64 ? eggSpawnKind(getUserWork(0)) : 0);
}

// This machine decides the reset point itself, unless another machine let go of the weapon: then it takes
// that machine's answer (asking again after a wait on answers 1 and 2), or after `kDecisionWait` frames
// without one keeps the weapon where it is with a full load (the egg goes to its spawn).
void uWeapon::updateResetDecision(f32 step) {
    if (!mIsPuppetLastReleaser) {
        pickResetPos();
        mResetRno = 4;
        return;
    }
    if (mIsReceived) {
        if (mRecvStatus == 0) {
            setBulletTotal(mRecvBulletMax);
            if (!isTimedReload())
                setMagazine(mBulletMax);
            mResetRno = 4;
            mResetTimer = 1.0f;
        } else if (mRecvStatus == 1 || mRecvStatus == 2) {
            mResetRno = 1;
            mResetTimer = kDecisionWait;
        }
        if (mUCharFlag1 & kFlag1ResetBullets)
            selectParam();
        else
            reload();
        return;
    }
    mTimerOutCounter -= step;
    if (mTimerOutCounter >= 0.0f)
        return;
    if (mId == 0x64) {
        pickResetPos();
    } else {
        mResetPos = getPos();
        resetBulletTotal();
        if (!isTimedReload())
            setMagazine(mBulletMax);
    }
    mResetRno = 4;
    mResetTimer = 1.0f;
}

// The weapon's destruction: the effect and a small blast where it is, then the reset.
void uWeapon::updateDieMode() {
    if (mRno2 == 0) {
        const Joint* joint = getJointNum() ? getJoint(0) : nullptr;
        ZeVector3 point = joint ? joint->mWorldMat.translation() : getPos();
        point.y += kDieEffectRaise;
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind3(kWeaponDieEffect, &point, &up, this, 0, 0, 0, 18);
        if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3))) {
            auto* blast = new (memory) uShellEffectA3(point, point, this, this, &kDieBlast, kDieBlastKind, 0,
                                                      0, kDieBlast.mHitRadius);
            blast->mControlStatus = mControlStatus;
            sUnit::spInstance->addUnit(kShotLine, blast);
        }
        mRno2 = 1;
        mResetRno = 0;
        return;
    }
    updateReset();
}
