// The wall walker's hits and deaths: flinches, the knock-offs, the shock, lava, the knock-back deaths, the
// hang death, the burst that throws out its shell and the blast that ends a swelling.
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "cObjSetSpawner.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh0B.h"
#include "uGh0BVariants.h"
#include "uOm4006.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kGh0BCoreEffect = 40;
constexpr u32 kCoreSe[] = {0, 2};  // common sound kinds
constexpr u32 kBodySe[] = {3, 5};
constexpr u32 kMomentReacted = 1u << 28;
constexpr u32 kSynchroDie = 0x20000000;
constexpr f32 kHangTurn = 0.5235988f;
constexpr f32 kHangDrop = 423.16373f;
constexpr f32 kReadyRadius = 85.0f;
constexpr f32 kReadyHeight = 25.0f;
constexpr f32 kLandingLate = 40.0f;
constexpr u32 kGh0BBurstEffect = 120;
constexpr u32 kBlastEffect = 0x3000031, kBlastAltEffect = 0x3000032;
constexpr s32 kBlastCommonSe = 40;
constexpr s32 kBlastOwnSe = 90;
constexpr u32 kGh0BLavaEffect = 0x400013C;
constexpr f32 kBlastVanish = 4.0f;

constexpr uGharl::DieEffects kGh0BDeath = {.mFrozenStart = 0x9000002,
                                           .mFrozenStartFlags = kSynchroDie,
                                           .mStart = 0x700000F,
                                           .mStartFlags = kSynchroDie,
                                           .mFrozenStartSe = 31,
                                           .mStartSe = 24,
                                           .mFrozenBody = 0xA000003,
                                           .mFrozenBodyAt = 0xA000004,
                                           .mBody = 0x8000019,
                                           .mBodyAt = 0x800001A,
                                           .mFrozenBodySe = 32,
                                           .mBodySe = 25};

}  // namespace

void uGh0B::onHit(cHitTree::Node* node) {
    const s32 n = node ? mHit.indexOf(node) : -1;
    if (n < 0)
        return;
    ZeVector3 at = mPos;
    const bool isCore = isCoreHit(u32(n));
    const bool isShown =
        isCore ? spawnAttackHitEffect(node, kGh0BCoreEffect, &at) : spawnHitEffect(n, 0, &at);
    if (!isShown)
        return;
    for (u32 kind : isCore ? kCoreSe : kBodySe)
        playCommonSe(kind, at);
}

void uGh0B::onDieStart() { playDieStart(kGh0BDeath); }

void uGh0B::onDieBody(const ZeVector3* direction) { playDieBody(kGh0BDeath, direction); }

void uGh0B::readyBody() {
    cObjAdjTree::Node* node = mObjAdj.getNode(0);
    if (!node)
        return;
    node->mShape = cVelderTree::Node::ShapeSphere;
    node->mRadius = kReadyRadius;
    node->mX0 = node->mZ0 = 0.0f;
    node->mY0 = kReadyHeight;
    node->mJnt0 = 0;
}

void uGh0B::knockBackSetUp(f32 z, f32 y) {
    mRate.z = z;
    mRate.y = y;
    mJump.mRno = cJump::PhaseRise;
    mJump.mSpd = y;
    mUCharFlag0 |= Flag0Falling;
    enterAirborne(kLooseTurn, false);
}

void uGh0B::slideBack() { moveForward(-mRate.z); }

bool uGh0B::slideUntilLanded() {
    slideBack();
    if (!isLanded())
        return false;
    turnUpToward(bodyMatrix(), ZeVector3(mScrAdj.mHitPlane.x, mScrAdj.mHitPlane.y, mScrAdj.mHitPlane.z));
    return true;
}

void uGh0B::faceHit(s32 offset) {
    const cHit::DmgInfo* record = mHit.mpDmgInfo;
    if (!record || !record->Flag)
        return;
    ZeVector3 d(record->DmgPos.x - mPos.x, 0.0f, record->DmgPos.z - mPos.z);
    if (length(d) < kTiny)
        return;
    d = normalize(d);
    const ZeMatrix rot = quatToMatrix(mQuat);
    const ZeVector3 up = unitOrSame(rot.row(1));
    const ZeVector3 forward =
        transformVector(rot.row(2), quatToMatrix(aboutAxis(up, f32(offset) * kAngle12)));
    rotateQuatTowards(mQuat, forward, d, 2.0f * kZePi);
}

void uGh0B::modeHandler3() {
    switch (mRno2) {
    case 1:
        flinch();
        break;
    case 2:
        reel();
        break;
    case 3:
        knockedOff();
        break;
    case 8:
        shock();
        break;
    case 128:
        blownOff();
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
    mMomentFlag |= kMomentReacted;
}

void uGh0B::flinch() {
    if (mRno3 == 0) {
        enterBusy(1);
        const cHit::DmgInfo* record = mHit.mpDmgInfo;
        if (!record || !record->Flag) {
            setLayer0Motion(96, 10.0f, 0.0f, 1.0f, kAttrAction);
            return;
        }
        const s32 b = getAngleFromDir(record->DmgVec) & 0xFFF;
        const bool isFront = (((b + 1024) >> 11) & 1) == 0;
        f32 lean = 0.0f;
        if (isFront)
            lean = b <= 2048 ? f32(b) / 1024.0f : f32(4096 - b) / 1024.0f;
        else
            lean = b <= 2048 ? f32(2048 - b) / 1024.0f : f32(b - 2048) / 1024.0f;
        setLayer0Motion(isFront ? 96 : 99, 10.0f, 0.0f, 1.0f, kAttrAction);
        if (getBlendNum() > 1) {
            uModel::setMotion(1, b < 2048 ? 97 : 98, 0.0f, 0.0f, mBaseMotSpd, kAttrAction);
            getMotion(1).mBlend = lean;
        }
        return;
    }
    if (mRno3 != 1)
        return;
    moveForward(-5.0f);
    endWithMotion(2);
}

// The reel (mode 3 action 2): turned to face the hit, or away from it, by the motion of its side.
void uGh0B::reel() {
    if (mRno3 == 0) {
        const bool isFront = ((getHitAngle() - 1024) & 0x800) != 0;
        faceHit(isFront ? 0 : 2048);
        setLayer0Motion(isFront ? 100 : 101, 10.0f, 0.0f, 1.0f, kAttrAction);
        enterBusy(1);
    } else if (mRno3 == 1) {
        endWithMotion(2);
    }
}

// Knocked off its surface (mode 3 action 3): the knock-back death's flight and landing without the death;
// a late landing turns it half about for the get-up motion.
void uGh0B::knockedOff() {
    if (mRno3 < 3) {
        knockBackDeathA();
        return;
    }
    if (mRno3 != 3 || !isMotionEnded())
        return;
    if (getMotion(0).getMotionNo() == 123) {
        setMotion(115, 0.0f, 0.0f, mBaseMotSpd, kAttrAction);
        rotateAboutUp(2048);
    }
    mStatus &= ~kStatusBusy;
    mUCharFlag1 |= Flag1Bit4;
    mRno3 = 4;
}

void uGh0B::onAction7A() {
    if (mRno3 == 0) {
        // One draw picks both the motion and the roll's length.
        const u32 r = nextRandom();
        setLayer0Motion((r & 1) ? 101 : 100, 10.0f, 0.0f, 1.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mFTimer0 = f32(r % 10 + 10);
        mRno3 = 1;
        return;
    }
    if (mRno3 != 1)
        return;
    mFTimer0 -= frameStep();
    endLavaRoll();
}

// The shock (mode 3 action 8): one of three shock motions from a random frame while the shock lasts, then
// up to 40 frames more, and the idle motion for 30-89 frames before it is free.
void uGh0B::shock() {
    if (mRno3 != 3)
        mSynchroFlag |= kSynchroShocked;
    switch (mRno3) {
    case 0: {
        constexpr u16 kShockMotions[] = {124, 127, 128};
        const u16 motion = kShockMotions[nextRandom() % 3];
        setLayer0Motion(motion, 8.0f, f32(nextRandom() % 50), 1.0f, 0);
        enterBusy(1);
        break;
    }
    case 1:
        if (!(mUCharFlag0 & Flag0Electric)) {
            mFTimer0 = drawUnit() * 40.0f;
            mRno3 = 2;
        }
        break;
    case 2:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            setMotion(0, 20.0f, 0.0f, mBaseMotSpd, 0);
            mFTimer0 = drawUnit() * 60.0f + 30.0f;
            mRno3 = 3;
        }
        break;
    default:
        endBusyAfterTimer0();
        break;
    }
}

// Blown off (mode 3 action 128): thrown back from the hit until it lands; after the landing motion a half
// turn kept about joint 1 into motion 115, free with the get-up flag set.
void uGh0B::blownOff() {
    switch (mRno3) {
    case 0:
        setLayer0Motion(120, 0.0f, 0.0f, 1.0f, kAttrAction);
        faceHit(0);
        knockBackSetUp(30.0f, 15.0f);
        enterBusy(1);
        break;
    case 1:
        if (slideUntilLanded()) {
            setLayer0Motion(121, 8.0f, 0.0f, 1.0f, kAttrAction);
            mRno3 = 2;
        }
        break;
    case 2:
        if (isMotionEnded()) {
            if (Joint* joint = getJoint(0))
                joint->mTrans = ZeVector3();
            moveForward(-120.0f);
            rotateBodyKeepJoint(1, 2048);
            setLayer0Motion(115, 8.0f, 0.0f, 1.0f, kAttrAction);
            mStatus &= ~kStatusBusy;
            mUCharFlag1 |= Flag1Bit4;
            mRno3 = 4;
        }
        break;
    default:
        break;
    }
}

// Death; a knock-back death in lava becomes the lava death (7). 0, 131 and 132 the knock-back deaths,
// 10 the fall after a hanging death, 14 the dissolve, 15 the vanish, 128 the burst, 129 the hanging death,
// 130 the blast.
void uGh0B::modeHandler4() {
    const bool isKnockBack = mRno2 == 0 || mRno2 == 131 || mRno2 == 132;
    if (isKnockBack && (mUCharFlag0 & Flag0Lava)) {
        mRno2 = 7;
        mRno3 = 0;
    }
    switch (mRno2) {
    case 0:
        knockBackDeathA();
        break;
    case 10:
        actDie(10.0f, 290.0f, 90.0f, 2.0f);
        if (isLanded() && (mStatus & StatusDead))
            requestAction(ModeDie, 15);
        break;
    case 14:
        mScrAdjRno = SurfaceOff;
        actDie(10.0f, 290.0f, 90.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    case 128:
        burstDeath();
        break;
    case 129:
        hangDeath();
        break;
    case 130:
        blastDeath();
        break;
    case 131:
        knockBackDeath(120, 2.0f, 35.0f, 20.0f, 121, 4.0f);
        break;
    case 132:
        knockBackDeath(125, 1.0f, 40.0f, 20.0f, 126, 8.0f);
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

// The knock-back death of action 0: the flinch (falling off if the feet let go), then thrown up and back
// at 40 and 15 until it lands, a landing by how late it came, and the death state.
void uGh0B::knockBackDeathA() {
    switch (mRno3) {
    case 0:
        readyBody();
        setLayer0Motion(102, 0.0f, 0.0f, 1.0f, kAttrAction);
        faceHit(0);
        mRate.z = 40.0f;
        mRate.y = 15.0f;
        enterBusy(1);
        break;
    case 1:
        if (!isMotionEnded()) {
            fallIfLoose();
            break;
        }
        setMotion(103, 0.0f, 0.0f, mBaseMotSpd, kAttrAction);
        enterAirborne(kLooseTurn, false);
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = mRate.y;
        mUCharFlag0 |= Flag0Falling;
        mRno3 = 2;
        break;
    case 2:
        if (slideUntilLanded()) {
            setMotion(getMotion(0).mFrame < kLandingLate ? 104 : 123, 8.0f, 0.0f, mBaseMotSpd, kAttrAction);
            mRno3 = 3;
        }
        break;
    case 3:
        if (isMotionEnded()) {
            setDieState();
            mMomentFlag |= kMomentGone;
        }
        break;
    default:
        break;
    }
}

// A knock-back death: flung from the hit by `z` and `y` in the flight motion until it lands, then the
// landing motion and the death state.
void uGh0B::knockBackDeath(u16 flight, f32 flightSpeed, f32 z, f32 y, u16 landing, f32 landingBlend) {
    switch (mRno3) {
    case 0:
        readyBody();
        setLayer0Motion(flight, 0.0f, 0.0f, flightSpeed, kAttrAction);
        faceHit(0);
        knockBackSetUp(z, y);
        enterBusy(1);
        break;
    case 1:
        if (slideUntilLanded()) {
            setLayer0Motion(landing, landingBlend, 0.0f, 1.0f, kAttrAction);
            mRno3 = 2;
        }
        break;
    case 2:
        mMomentFlag |= kMomentJointOffset;
        if (isMotionEnded()) {
            setDieState();
            mMomentFlag |= kMomentGone;
            mRno3 = 3;
        }
        break;
    default:
        break;
    }
}

void uGh0B::onAction7B() {
    if (mRno3 == 0) {
        readyBody();
        setLayer0Motion(123, 10.0f, 0.0f, 1.0f, kAttrAction);
        ZeVector3 lava;
        getLavaPos(lava);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(kGh0BLavaEffect, 0, &lava, nullptr, nullptr, 0, 0, 0, 0);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kMagmaBank, 2, this, lava, this, 0);
        enterBusy(1);
    } else if (mRno3 == 1 && isMotionEnded()) {
        setDieState();
        mMomentFlag |= kMomentGone;
        mScrAdjRno = SurfaceOff;
        mScrAdj.mSleep = true;
        mRno3 = 2;
    }
}

// The burst (mode 4 action 128): all its energy thrown from the hit, the burst's object thrown along it
// (none for the blast kinds), the burst's effect; hidden, and gone the next frame.
void uGh0B::burstDeath() {
    if (mRno3 == 0) {
        readyBody();
        enterBusy(1);
        const cHit::DmgInfo* record = mHit.mpDmgInfo;
        ZeVector3 d(0.0f, 0.0f, 1.0f);
        if (record && record->Flag) {
            dropEnergyAt(record, s16(std::clamp(mEnergyMax, 0.0f, 32767.0f)));
            d = record->DmgVec;
        }
        burstSpawn(d);
        ZeVector3 at = mPos;
        getJointWorldPos(at, 0);
        if (sVelderEffect* fx = effects())
            fx->requestEffect(kGh0BBurstEffect, &at, &d, nullptr, 0, 0, 0, 0);
        setTrans(false);
        return;
    }
    if (mRno3 == 1) {
        end();
        mMomentFlag |= kMomentGone;
        mRno3 = 2;
    }
}

void uGh0B::burstSpawn(const ZeVector3& direction) {
    if (isBlastType())
        return;
    const cObjSetRecord record =
        gharl_model::stageObjectRecord(usesAltBurstRecord() ? uOm401C::kClassId : uOm4006::kClassId);
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(record, &unit) || !unit)
        return;
    unit->mpGenerator = this;
    unit->mSpd = unitOrSame(direction) * 18.0f;
    unit->setPos(mPos);
}

// The hanging death (129): its up axis turns toward world down until the flip ends; then it drops off its
// surface upside down and falls (action 10).
void uGh0B::hangDeath() {
    switch (mRno3) {
    case 0:
        readyBody();
        setLayer0Motion(117, 20.0f, 0.0f, 1.0f, kAttrAction);
        faceHit(0);
        mStatus |= kStatusBusy;
        mScrAdjRno = SurfaceFlip;
        mFallRotSpd = kHangTurn;
        mRno3 = 1;
        break;
    case 1:
        if (mScrAdjRno != SurfaceFlip || isMotionEnded())
            mRno3 = 2;
        break;
    case 2: {
        setLayer0Motion(118, 0.0f, 0.0f, 1.0f, kAttrAction);
        rotateQuatTowards(mQuat, kUp, -kUp, kZePi);
        mPos = mPos - unitOrSame(quatToMatrix(mQuat).row(1)) * kHangDrop;
        checkClearance(0);
        mScrAdjRno = SurfaceLeap;
        mFallRotSpd = 0.0f;
        mIsDieHang = true;
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mMomentFlag |= kMomentNoSurface;
        requestAction(ModeDie, 10);
        mRno3 = 3;
        break;
    }
    default:
        break;
    }
}

// The blast (mode 4 action 130): the blast, the swelling's own after a full swelling; hidden after
// `kBlastVanish` frames, then gone.
void uGh0B::blastDeath() {
    switch (mRno3) {
    case 0:
        readyBody();
        blast(mIsSelfDestruct);
        mStatus |= kStatusBusy;
        mFTimer0 = kBlastVanish;
        mRno3 = 1;
        break;
    case 1:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            setTrans(false);
            mRno3 = 2;
        }
        break;
    case 2:
        end();
        mMomentFlag |= kMomentGone;
        mRno3 = 3;
        break;
    default:
        break;
    }
}

void uGh0B::blast(bool isAlt) {
    ZeVector3 centre = mPos;
    getJointWorldPos(centre, kBodyJoint);
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind3(isAlt ? kBlastAltEffect : kBlastEffect, &centre, nullptr, nullptr, 0, 0, 0, 0);
    const cShellA3Param& record = sBlast[isAlt ? 1 : 0];
    auto* shot = new uShellEffectA3(centre, centre, this, this, &record, kBlastKind, 0, 0, record.mHitRadius);
    if (shot)
        gharl_model::addShell(shot, mControlStatus);
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->playSeAt(getCommonSeBank(), kBlastCommonSe, this, mPos, this, 0);
        sound->playSeAt(uGh1C::sResMan.getSound(0), kBlastOwnSe, this, mPos, this, 0);
    }
}
