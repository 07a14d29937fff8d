#include "uOm8300.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cObjAdjTree.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sScrEditData.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cmath>

namespace {

constexpr uOmInitParam kOm8300InitParam = {300, 0, 3, 0x17FFF, 13, 5};
constexpr u16 kMotionHold = uModel::Motion::AttrHold;
constexpr u32 kOm8300HitEffect = 195;
constexpr u32 kCloseEffect = 0x05000100;
constexpr u32 kCloseEffectLarge = 0x050001AB;
constexpr u32 kCloseEffectStage113 = 0x050001B6;
constexpr u32 kHitSoundSlot = 3;
constexpr u64 kPushAttr = 0x20;
constexpr s32 kYawFacing = 0x800;
constexpr f32 kOm8300MutekiFloor = 2.0f;

// Stages with their own rules.
constexpr u32 kStageWindow = 0x412;
constexpr u32 kStageEvent = 0x111;
constexpr u32 kStagePush0 = 0x112;
constexpr u32 kStagePush1 = 0x113;
constexpr u32 kOm8300EventWord = 5;
constexpr u32 kOm8300EventBit = 1u << 25;
constexpr u32 kEventEditEntry = 5;

f32 om8300Horizontal(const ZeVector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

uOm8300::uOm8300() {
    mpResMan = &sResMan;
    mScrAdj.setup(30.0f, 50.0f, ZeVector3(0.0f, 0.0f, 236.0f), kScrAdjAttribute, 1);
    mIsBroken = 0;
    mGITK = kClassId;
}

uOm8300::~uOm8300() { releaseHeldSet(sResMan); }

bool uOm8300::requestResources() {
    constexpr u32 kEffects[5] = {kCloseEffect, kCloseEffectLarge, 0x000000C3, 0x000000C2,
                                 kCloseEffectStage113};
    constexpr auto list = packEffectIds(kEffects);
    return sResMan.create(1) && sResMan.setModel("model\\om\\om8300\\om8300") &&
           sResMan.setObjAdj("collision\\om\\om8300\\om8300") &&
           sResMan.setHit("collision\\om\\om8300\\om8300") &&
           sResMan.setMotion("motion\\om\\om8300\\om8300", 0) && sResMan.setSe("OM\\om_8300\\om_8300", 0) &&
           sResMan.setEffectList(list.data(), list.size()) && sResMan.setOtherSe(0, "MT\\MT_NEST\\MT_NEST");
}

void uOm8300::releaseResources() { sResMan.release(); }

bool uOm8300::bindResources() {
    return holdAndApply(sResMan, requestResources, false) && sResMan.applyMotion(this, 0) &&
           sResMan.applySound(this, 0) && sResMan.registerOtherSe(0, this, kNestTable);
}

void uOm8300::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm8300InitParam);
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    // Motion 0 closes the nest: a nest of variant 1 starts closed on its last frame, one of variant 2 open.
    const u32 stage = OmShared::stageNumber();
    if (stage == kStagePush0 || stage == kStagePush1)
        setUserWork(1, VariantPush);
    const u32 variant = getUserWork(1);
    if (variant == VariantNear) {
        uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
        uModel::setMotion(0, 0, 0.0f, getMotion(0).mFrameMax - 1.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
        setContactsAsleep(true);
    } else if (variant == VariantOpen) {
        uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, kMotionHold);
        setContactsAsleep(false);
        mNestState = NestStartedOpen;
    }
    if (getUserWork(2) == 1)
        setScale(1.3f, 1.3f, 1.3f, 1.3f);
    setLife(kLife);
    mDmgHmEfc = mDmgRgEfc = 0x800000C2;
}

void uOm8300::update() {
    OmShared::updateModesOnly(*this);
    mLife = kLife;
}

void uOm8300::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    uCharacter::receiveHit(damage, attack, attacker);
    if (mNestState == NestNormal)
        hitSounds();
}

void uOm8300::hitSounds() {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = sResMan.getSound(kHitSoundSlot);
    if (!sound || !bank)
        return;
    sound->playSeJoint(bank, 4, this, this, -1, this, 1);
    sound->playSeJoint(bank, 19, this, this, -1, this, 1);
}

bool uOm8300::playerRelation(f32& h, f32& f) const {
    const uCharacter* unit = OmShared::localCharacter();
    if (!unit)
        return false;
    const ZeVector3 to = unit->getPos() - getPos();
    h = om8300Horizontal(to);
    const ZeVector3 forward = normalize(quatToMatrix(getQuat()).row(2));
    const ZeVector3 flat = h > 0.0f ? ZeVector3(to.x / h, 0.0f, to.z / h) : ZeVector3();
    f = dot(forward, flat);
    return true;
}

bool uOm8300::playerYaw(s32& yaw) const {
    const uCharacter* unit = OmShared::localCharacter();
    if (!unit)
        return false;
    yaw = (getYawDiff(getQuat(), getPos(), unit->getPos()) - 1024) & 0xFFF;
    return true;
}

// Opens the nest: the closing motion backwards from its last frame at twice the speed, its contacts awake
// and the open sound.
void uOm8300::open() {
    uCharacter::setMotion(0, 0.0f, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
    uCharacter::setMotion(0, 0.0f, getMotion(0).mFrameMax - 1.0f, -2.0f * mBaseMotSpd,
                          uModel::Motion::AttrNoLoop);
    setContactsAsleep(false);
    OmShared::playSetSound(*this, kOpenSound, getPos(), 1);
}

void uOm8300::close() {
    uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
    setContactsAsleep(true);
    mDmgHmEfc = mDmgRgEfc = 0;
}

void uOm8300::setPushLength(f32 z) {
    if (cVelderTree::Node* node = mObjAdj.getNode(0))
        node->mZ1 = z;
}

void uOm8300::startPush() {
    setPushLength(kPushNear);
    if (cVelderTree::Node* node = mObjAdj.getNode(0))
        node->mAttr |= kPushAttr;
    mFTimer1 = mFTimer0 = kPushFrames;
}

// The push volume grows from `kPushNear` to `kPushFar` over the frames set by `startPush`.
bool uOm8300::stepPush() {
    if (!(mFTimer0 > 0.0f))
        return true;
    mFTimer0 = std::max(mFTimer0 - om86::gameSpeed(), 0.0f);
    const f32 t = mFTimer0 / mFTimer1;
    setPushLength((1.0f - t) * kPushFar + t * kPushNear);
    return false;
}

void uOm8300::modeAction() {
    if (mNestState != NestNormal)
        return;
    const u32 variant = getUserWork(1);
    f32 h = 0.0f, f = 0.0f;
    if (variant == VariantNear)
        stepNear();
    else if (variant == VariantPush && mObjAdj.getNode(0) && playerRelation(h, f))
        stepCycle(h, f);
}

// Variant 1: the nest opens when the local player faces it from within 600 (on the window stage, from 300
// to 1000 away in the plane), and closes once the player is turned away; on the event stage a mission
// bit opens it for good and shows the event's unit.
void uOm8300::stepNear() {
    const u32 stage = OmShared::stageNumber();
    s32 yaw = 0;
    switch (mRno2) {
    case 0: {
        bool opens = false;
        if (stage == kStageEvent) {
            opens = OmShared::missionBit(kOm8300EventWord, kOm8300EventBit);
            const sScrEditData* edit = sScrEditData::spInstance;
            if (opens && edit && edit->mpEditData[kEventEditEntry])
                edit->mpEditData[kEventEditEntry]->setTrans(true);
        } else if (playerYaw(yaw) && yaw < kYawFacing) {
            const uCharacter* unit = cPlayer::getLocal()->getChar();
            const ZeVector3 to = unit->getPos() - getPos();
            if (stage == kStageWindow) {
                const f32 h = om8300Horizontal(to);
                opens = h > 300.0f && h < 1000.0f;
            } else {
                opens = length(to) < 600.0f;
            }
        }
        if (opens) {
            open();
            mRno2 = 1;
        }
        break;
    }
    case 1:
        if (OmShared::motionEnded(*this)) {
            mDmgHmEfc = mDmgRgEfc = kOpenEffect;
            mRno2 = 2;
        }
        break;
    case 2:
        if (stage != kStageEvent && playerYaw(yaw) && yaw > kYawFacing) {
            close();
            mRno2 = 0;
        }
        break;
    default:
        break;
    }
}

// Variant 3 in action, while there is a local player: once the player is ahead and farther than 100, the
// push volume grows; when it is full the nest goes on to the open-and-close cycle of `modeHandler3`.
void uOm8300::stepCycle(f32 h, f32 f) {
    if (mRno3 == 0) {
        if (f > 0.0f && h > 100.0f) {
            startPush();
            mStatus |= StatusDeathAction;
            mRno3 = 1;
        }
    } else if (mRno3 == 1 && stepPush()) {
        mRno1 = 3;
        mRno2 = 2;
        mRno3 = 2;
        mDmgHmEfc = mDmgRgEfc = kOpenEffect;
    }
}

// A hit on a nest that did not start open only gives the hit effect and sounds. A nest that started open
// closes for good: the close effects, the closing motion, no more hits, the score, and when the motion ends
// no more contacts. Step 2, which `stepCycle` jumps to, is variant 3's cycle: the nest opens and pushes
// while the player is ahead, and closes when the player is behind.
void uOm8300::modeHandler3() {
    mMutekiTimer = std::max(mMutekiTimer, kOm8300MutekiFloor);
    f32 h = 0.0f, f = 0.0f;
    switch (mRno2) {
    case 0:
        if (mNestState != NestStartedOpen) {
            const cHit::DmgInfo* info = mHit.mpDmgInfo;
            if (info && info->Flag) {
                if (sVelderEffect* effects = sVelderEffect::getInstance())
                    effects->requestEffect(kOm8300HitEffect, &info->DmgPos, &info->DmgVec, this, 0, 0, 0,
                                           kEffectLine);
                hitSounds();
            }
            mStatus &= ~StatusDeathAction;
            break;
        }
        // A nest that started open closes for good.
        if (sVelderEffect* effects = sVelderEffect::getInstance()) {
            if (getUserWork(2) == 1) {
                effects->requestEffectKind5(kCloseEffectLarge, nullptr, nullptr, this, 0, 0, 0, kEffectLine,
                                            -1);
            } else {
                effects->requestEffectKind5(kCloseEffect, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
                if (OmShared::stageNumber() == kStagePush1)
                    effects->requestEffectKind5(kCloseEffectStage113, nullptr, nullptr, this, 0, 0, 0,
                                                kEffectLine, -1);
            }
        }
        OmShared::playSetSound(*this, kOpenSound, getPos(), 1);
        mStatus |= StatusDeathAction;
        uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
        mHit.mSleep = true;
        mIsBroken = 1;
        mRno2 = 1;
        if (mIsPlayerHitKept)
            addScore(mScoreValue);
        mIsPlayerHitKept = 0;
        break;
    // Closed: contacts end with the motion.
    case 1:
        if (OmShared::motionEnded(*this)) {
            mIsBroken = 0;
            mDmgHmEfc = mDmgRgEfc = kOpenEffect;
            mObjAdj.mSleep = true;
            mRno2 = 2;
        }
        break;
    // Variant 3's cycle of opening with the push and closing.
    case 2:
        if (getUserWork(1) != VariantPush) {
            mStatus &= ~StatusDeathAction;
            break;
        }
        switch (mRno3) {
        case 0:
            if (playerRelation(h, f) && f > 0.0f && h > 150.0f) {
                open();
                startPush();
                mRno3 = 1;
            }
            break;
        case 1:
            stepPush();
            if (OmShared::motionEnded(*this)) {
                mDmgHmEfc = mDmgRgEfc = kOpenEffect;
                mRno3 = 2;
            }
            break;
        case 2:
            if (playerRelation(h, f) && f < 0.0f && h > 50.0f) {
                close();
                mRno3 = 3;
            }
            break;
        case 3:
            if (OmShared::motionEnded(*this))
                mRno3 = 0;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void uOm8300::modeHandler4() { OmShared::endAtOnce(*this); }

// The hit path ends at a refused part hit before it marks the hit, and the player-hit byte is gone with
// the frame before the brain's hit reaction runs: the open nest marks the hit and keeps the byte itself.
bool uOm8300::damagePartHook(u32 /*node*/, s32 /*damage*/, u32 /*flags*/, u32 /*flags2*/) {
    if (mNestState == NestStartedOpen && !mHit.mSleep) {
        mUCharFlag0 |= Flag0Damaged;
        if (mIsPlayerHit)
            mIsPlayerHitKept = 1;
    }
    const u32 variant = getUserWork(1);
    return variant != VariantNear && variant != VariantOpen;
}
