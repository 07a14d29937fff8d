// The action machine: requests, the routine and mode dispatch, the end of life, death and the dissolve.
#include "GameShared.h"
#include "uCharacter.h"

#include "cCharParam.h"
#include "cMissionStage.h"
#include "cModelShell.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sVelderMain.h"

namespace {

constexpr u8 kDieAction = 14;
constexpr f32 kLayerStopFrames = 5.0f;
constexpr u32 kDissolveDestruction = 0x17FFF;
constexpr f32 kCarbonFresnelFactor = 0.012f;
constexpr f32 kCarbonSpecularPow = 10.0f;
constexpr f32 kIceTransparency = 0.3f;
constexpr f32 kDissolveMuteki = 2.0f;
constexpr f32 kBodyHideWait = 5.0f;
constexpr f32 kVanishWait = 5.0f;
constexpr f32 kBossVanishWait = 150.0f;
constexpr f32 kDeleteFadeFrames = 30.0f;
constexpr u32 kStatePickupPieces = 4;

// The stage object that is killed at death even when a controller keeps its unit.
constexpr u8 kObjectKilledId = 0x82;
constexpr u8 kObjectKilledType = 1;

/// The steps of the standard death action.
enum DieStep : u8 { DieStart, DieFade, DieWaitA, DieHide, DieWaitB, DieLavaStart, DieLavaSink, DieDone = 10 };

void countBossDefeat() {
    if (sInfoManager* info = sInfoManager::spInstance)
        info->addBossDefeat();
}

u16 packAction(u8 mode, u8 action) { return u16(mode | action << 8); }

}  // namespace

void uCharacter::requestAction(u8 mode, u8 action) {
    mActReqNoBack = mActReqNo;
    mActReqNo = packAction(mode, action);
}

void uCharacter::requestActionForce(u8 mode, u8 action) {
    requestAction(mode, action);
    mUCharFlag0 |= Flag0ForceRequest;
}

void uCharacter::requestRealTimeDemo(u8 action, const ZeVector3& point) {
    mUCharFlag1 &= ~Flag1DemoDone;
    mActReqNo = packAction(ModeDemo, action);
    mRtdData = point;
}

bool uCharacter::applyActionRequest() {
    mActOldNo = mActNo;
    if (mActNo == mActReqNo && !(mUCharFlag0 & Flag0ForceRequest))
        return false;
    mUCharFlag0 &= ~Flag0ForceRequest;
    mActNo = mActReqNo;
    mRno1 = u8(mActNo);
    mRno2 = u8(mActNo >> 8);
    mRno3 = 0;
    mActionCategory = 1;
    onActionChange();
    return true;
}

void uCharacter::onActionChange() {
    const bool keepUpper = mRno1 == ModeAction && (mStatus & (StatusKeepLayer2 | StatusKeepLayer3));
    for (u32 layer = 1; layer <= 3; ++layer) {
        if (layer >= 2 && keepUpper)
            continue;
        if (getMotion(layer).mMotionNo != kNoMotion)
            setMotion(layer, kNoMotion, kLayerStopFrames, 0.0f, mBaseMotSpd, 0);
    }
}

void uCharacter::setDieState() {
    mRno0 = RoutineUpdate;
    mRno1 = ModeDie;
    mRno2 = kDieAction;
    mRno3 = 0;
}

void uCharacter::resetState() { mRno0 = mRno1 = mRno2 = mRno3 = 0; }

void uCharacter::restartState() {
    mRno0 = RoutineUpdate;
    mRno1 = mRno2 = mRno3 = 0;
}

void uCharacter::resetMode() {
    mStatus &= ~StatusDeathAction;
    mRno1 = ModeAction;
}

// Each frame: the routine byte's step; a character asked to delete fades out first unless it is culled.
void uCharacter::stepState() {
    switch (mRno0) {
    case RoutineInit:
        initRoutine();
        break;
    case RoutineUpdate:
        if (mIsDeleteUnitReq) {
            if (!isCulled() && deleteFade())
                return;
            kill();
            return;
        }
        update();
        break;
    case RoutineDie:
        onDie();
        break;
    default:
        break;
    }
}

// Once, on the first frame: the body's push-apart and hit nodes join, and the depth pre-pass distance is
// set by the character's kind (a weapon takes its holder's).
void uCharacter::initRoutine() {
    RenderInfo& render = getRenderInfo();
    render.mRenderMode = (render.mRenderMode & ~0x1u) | 0x2000u;
    mObjAdj.enterAll();
    mHit.enterDefaultNodes();
    mEnvironment = mScrAdj.mObjAdjFlag == 1 ? 8 : 0;
    switch (mGroup) {
    case GroupHuman:
    case GroupObject:
        render.mZPrepassDist = 3000;
        break;
    case GroupMech:
    case GroupCreature:
        render.mZPrepassDist = 5000;
        break;
    case GroupWeapon: {
        const auto* parent = zeCast<uModel>(getParent());
        render.mZPrepassDist = parent ? parent->getRenderInfo().mZPrepassDist : 2000;
        break;
    }
    default:
        render.mZPrepassDist = 4000;
        break;
    }
}

void uCharacter::update() {
    applyActionRequest();
    runMode();
    const bool visible = getState() == StateAlive && (getAttr() & AttrTrans) && isDrawEnable() &&
                         getRenderInfo().getTransparency() > 0.0f;
    mIsHidden = visible ? 0 : 1;
}

// Each update, after the action request: the handler of the mode byte, then `afterMode`. A death already
// handled leaves an uncontrolled character's body: a mech waits idle online, anything else dies away.
void uCharacter::runMode() {
    switch (mRno1) {
    case 0:
        if ((mStatus & StatusAdhesion) && !(mUCharFlag0 & Flag0Adhesion))
            mStatus &= ~StatusAdhesion;
        modeAction();
        break;
    case 1:
        mMomentFlag |= MomentMode1;
        modeHandler1();
        break;
    case 2:
        modeHandler2();
        break;
    case 3:
        modeHandler3();
        break;
    case ModeDie:
        if (!(mStatus & StatusDeathHandled)) {
            mMomentFlag |= MomentMode4;
            modeHandler4();
        } else if (mControlStatus == ControlNone) {
            if (sNetwork::isOnlinePlay() && mGroup == GroupMech) {
                mStatus &= ~(StatusDeathHandled | StatusAbyss);
                mRno1 = ModeMechIdle;
                mRno2 = 0;
            } else {
                mRno0 = RoutineDie;
                mRno1 = mRno2 = mRno3 = 0;
            }
        }
        break;
    case 5:
        modeHandler5();
        break;
    case 6:
        modeHandler6();
        break;
    case ModeDemo:
        modeHandler7();
        break;
    case 9:
        modeHandler9();
        break;
    case ModeMechIdle:
        modeHandler10();
        break;
    case 11:
        modeHandler11();
        break;
    default:
        break;
    }
    afterMode();
}

void uCharacter::modeHandler11() {
    switch (mRno2) {
    case 0:
        setTrans(false);
        sleepMembers();
        mRno2 = 1;
        break;
    case 2:
        setTrans(true);
        mHit.mSleep = false;
        if (mGroup != GroupWeapon) {
            mObjAdj.mSleep = false;
            mScrAdj.mSleep = false;
        }
        mRno1 = mRno2 = mRno3 = 0;
        break;
    default:
        break;
    }
}

// The body's death is marked handled (a local mech's too as died); a remote player's puppet is left to
// its own machine. Players and enemies keep their routine (but shells); a mech nobody controls waits
// idle online to be boarded again, and the rest go to the death routine.
void uCharacter::end() {
    const bool puppet = isPuppet();
    if (!(mControlStatus == ControlPlayer && puppet)) {
        mStatus |= StatusDeathHandled;
        if (mGroup == GroupMech && !puppet)
            mStatus |= StatusMechDied;
    }
    mObjAdj.mSleep = true;
    const bool bomb = cModelShell::isBomb(this);
    if ((puppet && !bomb) || mRno0 == RoutineDie)
        return;
    const auto toDeath = [this] {
        mRno0 = RoutineDie;
        mRno1 = mRno2 = mRno3 = 0;
    };
    switch (mControlStatus) {
    case ControlNone:
        if (sNetwork::isOnlinePlay() && mGroup == GroupMech) {
            mStatus &= ~(StatusDeathHandled | StatusAbyss | StatusMechDied);
            mRno2 = 0;
            mRno1 = ModeMechIdle;
            return;
        }
        toDeath();
        break;
    case ControlNpc:
    case ControlObject:
        toDeath();
        break;
    default:
        if (mGroup == GroupShell && !bomb)
            toDeath();
        break;
    }
}

// The death routine: a mech or object drops its pickups, the body leaves physics, a boss counts as beaten,
// and the unit ends unless a controller still holds it.
void uCharacter::onDie() {
    switch (mRno1) {
    case 0:
        mStatus |= StatusDeathHandled;
        mRno1 = 1;
        if (mGroup == GroupMech)
            dropPickups(ZeVector3(), getDieEnergyValue());
        else if (mGroup == GroupObject)
            dropPickups(ZeVector3(), mEnergy);
        mUCharFlag1 &= ~Flag1Alive;
        sleepMembers();
        if (sHavok* havok = sHavok::spInstance)
            havok->removeBody(&mpHavokBody);
        if (mStatus & StatusBoss)
            countBossDefeat();
        [[fallthrough]];
    case 1:
        if ((mStatus & StatusControlled) && mGroup != GroupShell &&
            !(mGroup == GroupObject && mId == kObjectKilledId && mType == kObjectKilledType))
            return;
        kill();
        break;
    default:
        break;
    }
}

// The dissolve shows carbon on the listed stages or when forced, else ice; the body stops pushing apart.
void uCharacter::startDieFade(f32 radius, f32 time) {
    mStatus |= StatusDissolving;
    mFreezeRadius = radius;
    mSphereRadius = 0.0f;
    mSphereBandWidth = 0.0f;
    mFreezeTimeMax = time;
    mFreezeTimeNow = time;
    mIceTransparency = 0.0f;
    for (u32 layer = 0; layer < kLayerNum; ++layer)
        getMotion(layer).mBlend = 0.0f;
    if (mpCharParam)
        mpCharParam->mDestructionLevel = kDissolveDestruction;
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
            node->mEntry = false;
    }
    if (cMissionStage::isListedStage() || mIsDieForceCarbon) {
        mpFreezeTexBase = mpCarbonBase;
        mpFreezeTexNormal = mpCarbonNormal;
        mpFreezeTexMask = mpCarbonMask;
        mFresnelFactor = kCarbonFresnelFactor;
        mSpecularPow = kCarbonSpecularPow;
        mEnvmapPower = 0.0f;
        mNormalWrap = getDieFadeValueCarbon();
        mStatus |= StatusCarbon;
    } else {
        mpFreezeTexBase = mpIceBase;
        mpFreezeTexNormal = mpIceNormal;
        mpFreezeTexMask = mpIceMask;
        mNormalWrap = getDieFadeValueIce();
    }
}

bool uCharacter::updateDieFade() {
    mFreezeTimeNow -= frameStep();
    const bool carbon = (mStatus & StatusCarbon) != 0;
    if (mFreezeTimeNow <= 0.0f) {
        mStatus = (mStatus & ~StatusDissolving) | StatusDead;
        mIceTransparency = carbon ? 1.0f : kIceTransparency;
        return true;
    }
    const f32 v = 1.0f - mFreezeTimeNow / mFreezeTimeMax;
    mIceTransparency = carbon ? v : kIceTransparency * v;
    return false;
}

void uCharacter::actDie(f32 radius, f32 time, f32 waitA, f32 waitB) {
    if (!(mStatus & StatusDead))
        mMutekiTimer = kDissolveMuteki;
    // A wait runs while the timer is above 0, counting it down by the frame step after each call.
    const auto waiting = [this] {
        if (mFTimer0 <= 0.0f)
            return false;
        mFTimer0 -= frameStep();
        return true;
    };
    switch (mRno3) {
    case DieStart:
        mUCharFlag1 |= Flag1OwnJoints;
        startDieFade(radius, time);
        mStatus |= StatusDeathAction;
        onDieStart();
        mRno3 = DieFade;
        break;
    case DieFade:
        if (!updateDieFade())
            break;
        if ((mStatus & StatusBoss) && mGroup != GroupCreature) {
            if (countsBossDefeat())
                countBossDefeat();
            mRno3 = DieDone;
            break;
        }
        mUCharFlag0 &= ~Flag0Radar;
        mFTimer0 = waitA;
        mRno3 = (mUCharFlag0 & Flag0Lava) ? DieLavaStart : DieWaitA;
        break;
    case DieWaitA:
        if (waiting())
            break;
        if (mGroup == GroupCreature && !getUserWork(kUserWorkNoDrop))
            spawnPickups(getPos(), mpCharParam ? u32(mpCharParam->mDieEnergyValue) : 0, ZeVector3(),
                         kStatePickupPieces);
        onDieBody(nullptr);
        mStatus |= StatusBodyHidden;
        mFTimer0 = waitB;
        mRno3 = DieHide;
        break;
    case DieHide:
        if (waiting())
            break;
        setTrans(false);
        mStatus |= StatusBodyHidden;
        mFTimer0 = kBodyHideWait;
        mRno3 = DieWaitB;
        break;
    case DieWaitB:
        mStatus |= StatusBodyHidden;
        if (!waiting())
            end();
        break;
    case DieLavaStart: {
        mJump.mRno = cJump::PhaseOff;
        mScrAdj.mSleep = true;
        mSpd = ZeVector3();
        const bool fast = mGroup == GroupCreature && (isPuppet() || mControlStatus == ControlPlayer);
        mFTimer0 = fast ? 150.0f : 600.0f;
        mRate = ZeVector3(0.0f, fast ? -0.05f : -0.02f, 0.0f);
        mFTimer1 = fast ? -6.0f : -2.0f;
        mRno3 = DieLavaSink;
        [[fallthrough]];
    }
    case DieLavaSink:
        // The position follows the speed in the frame's move integration, so it sinks once per frame.
        mSpd.y += mRate.y;
        if (mSpd.y < mFTimer1) {
            mSpd.y = mFTimer1;
            mRate = ZeVector3();
        }
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            end();
        break;
    default:
        break;
    }
}

// A creature drops its energy pickup (unless told not to), the body hides, and after `kVanishWait`
// frames (longer for a boss) the character ends.
void uCharacter::actVanish() {
    switch (mRno3) {
    case 0:
        if (mGroup == GroupCreature && !getUserWork(kUserWorkNoDrop))
            spawnPickup(getPos(), mpCharParam ? u32(mpCharParam->mDieEnergyValue) : 0, ZeVector3(),
                        kPickupLifetime, false);
        onVanish(true);
        mStatus |= StatusBodyHidden;
        mSphereRadius = 0.0f;
        mSphereBandWidth = 0.0f;
        mRno3 = 1;
        break;
    case 1: {
        f32 wait = kVanishWait;
        if (mGroup == GroupCreature && (mStatus & StatusBoss)) {
            wait = kBossVanishWait;
            sleepMembers();
        }
        setTrans(false);
        mStatus |= StatusBodyHidden;
        mFTimer0 = wait;
        mRno3 = 2;
        break;
    }
    case 2:
        mStatus |= StatusBodyHidden;
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= frameStep();
            break;
        }
        end();
        break;
    default:
        break;
    }
}

bool uCharacter::deleteFade() {
    uCharacter* weapon = mpWp[0] && mpWp[0]->isEnable() ? mpWp[0] : nullptr;
    switch (mDeleteUnitRno) {
    case 0:
        mDrawPassReq &= u8(~kDrawPassExtra);
        if (weapon)
            weapon->mDrawPassReq &= u8(~kDrawPassExtra);
        mFTimer0 = kDeleteFadeFrames;
        mDeleteUnitRno = 1;
        return true;
    case 1:
        // The clock runs first, so the last frame of the fade shows nothing.
        mFTimer0 -= frameStep();
        if (mFTimer0 < 0.0f)
            mFTimer0 = 0.0f;
        mTransparency = mFTimer0 / kDeleteFadeFrames;
        if (weapon)
            weapon->mTransparency = mTransparency;
        if (mFTimer0 <= 0.0f)
            mDeleteUnitRno = 2;
        return true;
    default:
        return false;
    }
}
