// The burrowing creature's actions: hiding, circling underground, surfacing and sinking, its threats, the
// breath, the tail shots, the eat and the swallow, its reactions and its death.
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "sCollision.h"
#include "sInfoManager.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh02.h"

#include <cmath>

namespace {

constexpr u32 kFlag0Under = 1u << 1;
constexpr u32 kMomentAppear = (1u << 1) | (1u << 2);
constexpr u32 kMomentUnder = 1u << 2;
constexpr u32 kSynchroExcursion = 1u << 0;
constexpr f32 kExcursionTrail = -720.0f;  // the trail's offset along the creature's Z
constexpr u32 kGh02SegmentMask = 0x18F400;
constexpr u32 kSeqLunge = 1u << 0;
constexpr f32 kCircle = 3000.0f;
constexpr f32 kAppearAhead = 3000.0f;
constexpr u8 kTargetUnder = 6;  // a target of this id is surfaced under directly
constexpr u8 kAppearGiveUp = 99;

ZeVector3 gh02Facing(f32 yaw) { return ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)); }

}  // namespace

void uGh02::playMotion(u16 motion, f32 blend, f32 from, u32 attr) {
    uModel::setMotion(0, motion, blend, from, mBaseMotSpd, attr);
}

void uGh02::sleepAll() {
    mHit.mSleep = true;
    mObjAdj.mSleep = true;
    mScrAdj.mSleep = true;
    mIsHidden = 1;
}

void uGh02::wakeAll() {
    mHit.mSleep = false;
    mObjAdj.mSleep = false;
    mScrAdj.mSleep = false;
    mIsHidden = 0;
}

void uGh02::groundEffect(u32 id, const ZeVector3& position, const ZeVector3* direction) {
    ZeVector3 ground = position;
    const s32 code = checkGroundWithin(ground, 2000.0f);
    if (code == -1)
        return;
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(id, code, &position, direction, nullptr, 0, 0, 0, 0);
}

void uGh02::attachedGroundEffect(u32 id, const ZeVector3* offset, const ZeVector3* direction, u32 joint,
                                 u32 synchro) {
    ZeVector3 ground = getPos();
    const s32 code = checkGroundWithin(ground, 2000.0f);
    if (sVelderEffect* fx = effects(); fx && code != -1)
        fx->requestEffectKind4(id, code, offset, direction, this, joint, synchro, 0, 0);
}

void uGh02::spawnBlast(const ZeVector3& position, const cShellA3Param& record) {
    auto* blast =
        new uShellEffectA3(position, position, this, this, &record, 9, 0, 0, uShellEffectA3::kOwnRadius);
    if (!blast)
        return;
    gharl_model::addShell(blast, mControlStatus);
}

void uGh02::waitMotion(u16 motion, f32 blend, f32 from) {
    if (mRno3 == 0) {
        playMotion(motion, blend, from, kAttrAction);
        enterBusy(1);
    } else {
        endBusyWithMotion();
    }
}

// Mode 0: 0 hidden, 1, 2 and 9 the threats, 3 the circling underground, 4 and 8 surfacing with the head or
// the tail, 5 and 10 sinking, 6 and 7 the roars.
void uGh02::modeAction() {
    switch (mRno2) {
    case 0:
        actHide();
        break;
    case 1:
        actThreatTurn();
        break;
    case 2:
        actThreat();
        break;
    case 3:
        actExcursion();
        break;
    case 4:
    case 8:
        actAppear();
        break;
    case 5:
    case 10:
        actSubmerge();
        break;
    case 6:
        actRoar();
        break;
    case 7:
        actRoarStay();
        break;
    case 9:
        actThreat2();
        break;
    default:
        break;
    }
}

// Hidden under the ground: unseen, asleep and unhurt, the music started; busy for 60 frames.
void uGh02::actHide() {
    if (mMutekiTimer < 1.0f)
        mMutekiTimer = 1.0f;
    mMomentFlag |= kMomentAppear;
    if (mRno3 == 0) {
        setTrans(false);
        mStatus |= kStatusBusy;
        mUCharFlag0 |= kFlag0Under;
        sleepAll();
        mFTimer0 = 60.0f;
        mIsHiding = true;
        mIsAppearanceEfc = mIsTail = false;
        mIsDamaged = 0;
        mAppearRetryCnt = 0;
        mIsAppearFailed = false;
        startMusic();
        mRno3 = 1;
        return;
    }
    endBusyAfterTimer0();
}

void uGh02::actThreatTurn() {
    actThreat();
    turnToward(mTargetPos, 8, 0);
}

void uGh02::actThreat() {
    if (mRno3 == 0) {
        playMotion(75, 10.0f, 0.0f, 0);
        mRno3 = 1;
    } else {
        endBusyWithMotion();
    }
}

void uGh02::actThreat2() {
    if (mRno3 == 0) {
        playMotion(77, 10.0f, 0.0f, 0);
        mRno3 = 1;
    } else {
        endBusyWithMotion();
    }
    turnToward(mTargetPos, 8, 0);
}

void uGh02::actRoar() {
    if (mRno3 == 0) {
        playMotion(14, 10.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind5(0x500000F, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        mRno3 = 1;
    } else {
        endBusyWithMotion();
    }
    turnToward(mTargetPos, 8, 0);
}

// The roar in place with its ground burst and, at frame 30, the roar's effect; a creature of kind 1
// removes itself once the motion ends.
void uGh02::actRoarStay() {
    const ZeMatrix* root = getWorldMatrix(u32(-1));
    const ZeVector3 rootZ = root ? root->row(2) : ZeVector3(0.0f, 0.0f, 1.0f);
    switch (mRno3) {
    case 0:
        playMotion(15, 0.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        groundEffect(0x4000051, getPos(), &rootZ);
        mRno3 = 1;
        break;
    case 1:
        if (getMotion(0).mFrame >= 30.0f) {
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind5(0x500000E, nullptr, nullptr, this, 0, 0, 0, 0, -1);
            mRno3 = 2;
        }
        break;
    case 2:
        if (isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            if (mKind == 1)
                mRno3 = 3;
        }
        break;
    case 3:
        kill();
        break;
    default:
        break;
    }
}

// Circling the target 3000 away under the ground, 16 steps of a 4096-step turn a frame, with a trail and a
// rumble every 8 frames; every 120 frames it breaks the surface for one motion where the spot is valid,
// then may turn the other way. Busy for 360 frames.
void uGh02::actExcursion() {
    if (mMutekiTimer < 1.0f)
        mMutekiTimer = 1.0f;
    mMomentFlag |= kMomentUnder;
    const f32 step = frameStep();
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        mFTimer0 = 360.0f;
        mExcursionY = 0.0f;
        mExcursionDir = 1;
        mRno3 = 1;
        break;
    case 1:
        if (isValidSpot(getPos(), 2000.0f)) {
            // Behind the creature, kept alive by the circling's synchro bit.
            const ZeMatrix* root = getWorldMatrix(u32(-1));
            const ZeVector3 rootZ = root ? root->row(2) : ZeVector3(0.0f, 0.0f, 1.0f);
            const ZeVector3 behind(0.0f, 0.0f, kExcursionTrail);
            attachedGroundEffect(0x4000050, &behind, &rootZ, 0, kSynchroExcursion);
        }
        mRno3 = 2;
        mFTimer1 = 120.0f;
        sExcursionFxTimer = 10.0f;
        break;
    case 2: {
        // Follow the ground on the circle around the target.
        sExcursionFxTimer -= step;
        if (sExcursionFxTimer <= 0.0f) {
            sExcursionFxTimer = 8.0f;
            if (isValidSpot(getPos(), 2000.0f)) {
                const ZeVector3 up(0.0f, 1.0f, 0.0f);
                groundEffect(0x4000050, getPos(), &up);
                requestQuakeAt(mTargetPos, 10, 10.0f, 20000, 10000);
                playOwnSe(178);
                playOwnSeAt(151, getPos());
            }
        }
        mSynchroFlag |= kSynchroExcursion;
        if (!mpTarget)
            return;
        f32 t = std::trunc(mExcursionY);
        if (t > 4096.0f)
            t = 0.0f;
        else if (t < 0.0f)
            t = 4096.0f;
        const auto* target = zeCast<uCharacter>(mpTarget);
        const ZeVector3 around = target ? target->getPos() : mTargetPos;
        const ZeVector3 p = around + gh02Facing(t * kAngle12) * kCircle;
        ZeVector3 hit;
        if (const sCollision* collision = sCollision::spInstance;
            collision && collision->checkSegment(ZeLineSegment(p + ZeVector3(0.0f, 5000.0f, 0.0f),
                                                               p - ZeVector3(0.0f, 5000.0f, 0.0f)),
                                                 &hit, nullptr, nullptr, kStageList, kGh02SegmentMask))
            setPos(hit);
        mExcursionY += f32(mExcursionDir) * 16.0f * step;
        while (mExcursionY >= 4096.0f)
            mExcursionY -= 4096.0f;
        while (mExcursionY < 0.0f)
            mExcursionY += 4096.0f;
        if (mExcursionDir >= 1)
            turnTowardFromRaw(mTargetPos, getPos(), 4096, 0);
        else
            turnTowardRaw(mTargetPos, 4096, 0);
        mFTimer1 -= step;
        if (mFTimer1 <= 0.0f)
            mRno3 = 3;
        break;
    }
    case 3:
        // Break the surface for a look, unless the spot is out of sight or off the ground.
        if (isValidSpot(getPos(), 5000.0f)) {
            setMotion(0, 0.0f, 0.0f, 1.0f, kAttrAction);
            const ZeVector3 ahead = gh02Facing(getAngle().y);
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind4(0x4000059, 0, &mPos, &ahead, nullptr, 0, 0, 0, 0);
            setTrans(true);
            mIsHidden = 0;
            mRno3 = 4;
        } else {
            mRno3 = 5;
        }
        break;
    case 4:
        if (isMotionEnded())
            mRno3 = 5;
        break;
    default:
        // Back under, a coin toss for the direction and a rumble at the target.
        setTrans(false);
        mIsHidden = 1;
        if (sVelderMain* main = sVelderMain::getInstance(); main && (main->rand() & 1))
            mExcursionDir = s16(-mExcursionDir);
        requestQuakeAt(mTargetPos, 20, 40.0f, 40000, 20000);
        playOwnSe(178);
        mRno3 = 1;
        break;
    }
    mFTimer0 -= step;
    if (mFTimer0 <= 0.0f)
        mStatus &= ~kStatusBusy;
}

// Surfacing at the target, with the head (mode 0 action 4) or the tail (8): a warning rumble, blasts under
// the target every 10 frames, then up to six tries for a free spot 3000 ahead of the target (the last try
// behind it; right under a target of id 6); after six failures it gives up and stays under.
void uGh02::actAppear() {
    const bool isTail = mRno2 == 8;
    const f32 step = frameStep();
    if (mRno3 <= 3)
        mMomentFlag |= kMomentAppear;
    const auto rumble = [this] {
        requestQuakeAt(mTargetPos, 10, 60.0f, 50000, 40000);
        playOwnSe(176);
    };
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        mFTimer0 = 30.0f;
        requestQuakeAt(mTargetPos, 30, 20.0f, 20000, 10000);
        playOwnSe(174);
        mAppearRetryCnt = 0;
        mIsAppearFailed = false;
        mRno3 = 1;
        [[fallthrough]];
    case 1:
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            mFTimer0 += 30.0f;
            mFTimer1 = 10.0f;
            mRno3 = 2;
        }
        break;
    case 2:
        // Thirty frames of blasts under the target.
        mFTimer1 -= step;
        if (mFTimer1 <= 0.0f) {
            mFTimer1 += 10.0f;
            spawnBlast(mTargetPos + ZeVector3(0.0f, 10.0f, 0.0f), sBlastA);
            rumble();
        }
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            mFTimer1 = 10.0f;
            mRno3 = 3;
        }
        break;
    case 3: {
        // Keep rumbling until a spot is found: in sight, over ground and clear of the other burrowers.
        mFTimer1 -= step;
        if (mFTimer1 <= 0.0f) {
            mFTimer1 += 10.0f;
            rumble();
        }
        const auto* target = zeCast<uCharacter>(mpTarget);
        if (!target)
            break;
        ZeVector3 p = target->getPos();
        if (target->mId != kTargetUnder) {
            f32 yaw = f32(target->getDirAngle()) * kAngle12;
            if (mAppearRetryCnt == 5)
                yaw += kZePi;
            p = p + gh02Facing(yaw) * kAppearAhead;
        }
        ZeVector3 ground = p;
        s32 attribute = 0;
        if (isValidSpot(p, 2000.0f) && findGroundBelow(ground, attribute, 500.0f) && !isOtherNear(p)) {
            setPos(p);
            mOldPos = p;
            mRno3 = 4;
            mFTimer0 = 10.0f;
        } else if (++mAppearRetryCnt >= kAppearTryMax) {
            mIsAppearFailed = true;
            mRno3 = kAppearGiveUp;
            mStatus &= ~kStatusBusy;
        }
        break;
    }
    case 4: {
        // Break out: the second blast, shown and awake; the live effect starts only once.
        spawnBlast(getPos() + ZeVector3(0.0f, 10.0f, 0.0f), sBlastB);
        setMotion(isTail ? 76 : 71, 0.0f, 0.0f, 1.0f, kAttrAction);
        mIsTail = isTail;
        const ZeMatrix* root = getWorldMatrix(u32(-1));
        const ZeVector3 rootZ = root ? root->row(2) : ZeVector3(0.0f, 0.0f, 1.0f);
        groundEffect(isTail ? 0x4000054 : 0x4000053, getPos(), &rootZ);
        if (!mIsLiveEfc) {
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind5(0x5000010, nullptr, nullptr, this, 0, 8, 0, 0, -1);
            mSynchroFlag |= kSynchroAlive;
            mIsLiveEfc = true;
        }
        setTrans(true);
        mUCharFlag0 &= ~kFlag0Under;
        wakeAll();
        mIsHiding = false;
        mRno3 = 5;
        break;
    }
    case 5:
        // From frame 20 the surfacing's ground effect runs while synchro bit 2 stays up; a rumble every 10
        // frames up to frame 170.
        if (getMotion(0).mFrame < 20.0f)
            break;
        mIsAppearanceEfc = true;
        attachedGroundEffect(isTail ? 0x4000058 : 0x4000057, nullptr, nullptr, kNoJoint, kSynchroAppear);
        mSynchroFlag |= kSynchroAppear;
        mRno3 = 6;
        [[fallthrough]];
    case 6:
        if (getMotion(0).mFrame <= 170.0f) {
            mFTimer0 -= step;
            if (mFTimer0 <= 0.0f) {
                mFTimer0 = 10.0f;
                requestQuakeAt(mTargetPos, 10, 60.0f, 50000, 40000);
                playOwnSe(178);
            }
        }
        endBusyWithMotion();
        break;
    default:
        break;
    }
    turnToward(mTargetPos, 8, 0);
}

// Sinking with the head or the tail, whichever surfaced; at the end the creature is hidden and asleep and
// its damage is forgotten.
void uGh02::actSubmerge() {
    const bool isTail = mIsTail;
    if (mRno3 == 0) {
        playMotion(isTail ? 78 : 73, 10.0f, 0.0f, kAttrAction);
        const ZeMatrix* root = getWorldMatrix(u32(-1));
        const ZeVector3 rootZ = root ? root->row(2) : ZeVector3(0.0f, 0.0f, 1.0f);
        groundEffect(isTail ? 0x4000056 : 0x4000055, getPos(), &rootZ);
        mStatus |= kStatusBusy;
        mFTimer0 = 10.0f;
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1 && getMotion(0).mFrame >= 20.0f) {
        mIsAppearanceEfc = false;
        mRno3 = 2;
    }
    if (isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        setTrans(false);
        mUCharFlag0 |= kFlag0Under;
        sleepAll();
        mIsHiding = true;
        mIsTail = false;
        mIsDamaged = 0;
    }
}

// Mode 1: 11-13 the breath, 14 and 15 the tail shots, 16 the eat, 17 the swallow, 18 the recovery.
void uGh02::modeHandler1() {
    switch (mRno2) {
    case 11:
        actBreathReady();
        break;
    case 12:
        actBreath();
        break;
    case 13:
        actBreathLate();
        break;
    case 14:
        actTailShot();
        break;
    case 15:
        actTailShotLong();
        break;
    case 16:
        actEat();
        break;
    case 17:
        actSwallow();
        break;
    case 18:
        actRecover();
        break;
    default:
        break;
    }
}

void uGh02::actBreathReady() { waitMotion(72, 10.0f, 0.0f); }

void uGh02::actBreath() {
    if (mRno3 == 0) {
        playMotion(74, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else if (getMotion(0).mFrame >= 40.0f) {
        mStatus &= ~kStatusBusy;
    }
}

void uGh02::actBreathLate() { waitMotion(74, 0.0f, 40.0f); }

void uGh02::actTailShot() { waitMotion(79, 10.0f, 0.0f); }

// The long tail shot (mode 1 action 15): the shooting pose held for 190 frames, then the closing motion.
void uGh02::actTailShotLong() {
    if (mRno3 == 0) {
        playMotion(80, 10.0f, 0.0f, 0);
        mStatus |= kStatusBusy;
        mFTimer0 = 190.0f;
        mRno3 = 1;
    } else if (mRno3 == 1) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            playMotion(81, 10.0f, 0.0f, kAttrAction);
            mRno3 = 2;
        }
    } else {
        endBusyWithMotion();
    }
}

void uGh02::actRecover() { waitMotion(84, 10.0f, 0.0f); }

// The lunge and bite: while the motion's lunge bit is set the creature slides ahead over the ground,
// faster each frame up to 100 a frame; at frame 53 the bite's effect lands on the ground under the mouth.
// While a player is caught the creature is unhurt and the eat camera holds.
void uGh02::actEat() {
    const ZeVector3 down(0.0f, 500.0f, 0.0f);
    if (mRno3 == 0) {
        playMotion(82, 10.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mIsEatSuccess = mIsEatPlayer = false;
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind5(0x500014E, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        sLungeDist = 0.0f;
        mSpd = ZeVector3();
        mRno3 = 1;
    } else {
        if (mRno3 == 1 && getMotion(0).mFrame >= 53.0f) {
            const ZeMatrix* mouth = getWorldMatrix(10);
            const ZeVector3 from = mouth ? mouth->row(3) : getPos();
            ZeVector3 hit;
            if (const sCollision* collision = sCollision::spInstance;
                collision && collision->checkSegment(ZeLineSegment(from, from - down), &hit, nullptr, nullptr,
                                                     kStageList, kGh02SegmentMask)) {
                if (sVelderEffect* fx = effects())
                    fx->requestEffectKind4(0x400013D, 0, &hit, nullptr, nullptr, 0, 0, 0, 0);
            }
            mRno3 = 2;
        }
        endBusyWithMotion();
    }
    if (mMotSeq[0] & kSeqLunge) {
        const ZeVector3 c = getPos() + gh02Facing(getAngle().y) * sLungeDist;
        ZeVector3 hit;
        const sCollision* collision = sCollision::spInstance;
        if (isValidSpot(c, 1500.0f) && collision &&
            collision->checkSegment(
                ZeLineSegment(c + ZeVector3(0.0f, 700.0f, 0.0f), c - ZeVector3(0.0f, 700.0f, 0.0f)), &hit,
                nullptr, nullptr, kStageList, kGh02SegmentMask)) {
            setPos(hit);
            if (sLungeDist < 100.0f)
                sLungeDist += 5.0f * frameStep();
        }
    }
    if (mIsEatSuccess && mIsEatPlayer) {
        holdEatCamera();
        mMutekiTimer = 1.0f;
    }
}

void uGh02::actSwallow() {
    mMutekiTimer = 1.0f;
    if (mRno3 == 0) {
        playMotion(83, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else if (mRno3 == 1 && isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        releaseEaten();
        mRno3 = 2;
    }
    if (mIsEatSuccess && mIsEatPlayer)
        holdEatCamera();
}

void uGh02::modeHandler3() {
    switch (mRno2) {
    case 1:
    case 2:
        waitMotion(mRno2 == 1 ? 115 : 114, 10.0f, 0.0f);
        mIsDamaged = 1;
        break;
    case 3:
        actSubmerge();
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

// Death: the sinking and the last roar (actions 0 and 2), after which the defeat is noted and the creature
// vanishes (15); 14 the dissolve.
void uGh02::modeHandler4() {
    switch (mRno2) {
    case 0:
    case 2:
        if (!actDeath()) {
            mRno2 = 15;
            mRno3 = 0;
            if (sInfoManager* info = sInfoManager::spInstance)
                info->setGh02Defeated();
        }
        break;
    case 14:
        actDie(90.0f, 1900.0f, 450.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

// The death's sinking and last roar: under for 30 frames, then it waits until its spot, or the spot 3000
// ahead of the target, is valid before it rises with the roar of `actRoarStay`; parts 16 and 17 hide at
// the end. False once the roar's motion has ended.
bool uGh02::actDeath() {
    const ZeMatrix* root = getWorldMatrix(u32(-1));
    const ZeVector3 rootZ = root ? root->row(2) : ZeVector3(0.0f, 0.0f, 1.0f);
    switch (mRno3) {
    case 0:
        // The sinking, head or tail first.
        playMotion(mIsTail ? 78 : 111, 10.0f, 0.0f, kAttrAction);
        groundEffect(mIsTail ? 0x4000056 : 0x4000055, getPos(), &rootZ);
        mStatus |= kStatusBusy;
        mFTimer0 = 10.0f;
        mRno3 = 1;
        break;
    case 1:
    case 2:
        if (mRno3 == 1 && getMotion(0).mFrame >= 20.0f) {
            mIsAppearanceEfc = false;
            mRno3 = 2;
        }
        if (isMotionEnded()) {
            mFTimer0 = 30.0f;
            mIsHiding = true;
            mRno3 = 3;
        }
        break;
    case 3: {
        // Under for 30 frames, then waiting for a spot in sight before the last roar.
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            break;
        if (!isValidSpot(getPos(), 7000.0f)) {
            const auto* target = zeCast<uCharacter>(mpTarget);
            if (!target)
                break;
            const ZeVector3 ahead =
                target->getPos() + gh02Facing(f32(target->getDirAngle()) * kAngle12) * kAppearAhead;
            if (!isValidSpot(ahead, 5000.0f))
                break;
        }
        setMotion(15, 0.0f, 0.0f, 1.0f, kAttrAction);
        groundEffect(0x4000051, getPos(), &rootZ);
        mRno3 = 4;
        break;
    }
    case 4:
        if (getMotion(0).mFrame >= 30.0f) {
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind5(0x500000E, nullptr, nullptr, this, 0, 0, 0, 0, -1);
            mRno3 = 5;
        }
        break;
    default:
        if (isMotionEnded()) {
            setPartsDisp(16, false);
            setPartsDisp(17, false);
            return false;
        }
        break;
    }
    return true;
}
