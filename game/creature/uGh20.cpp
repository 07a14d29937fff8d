/*
 * Aims a two-joint gun at the target, fires scattered shells and keeps a link with the `uGh21`
 * that carries the same pairing word. `update` runs the requested mode, then the pending shot,
 * then the timed partner search. Aiming is split: action 1 turns the yaw joint from `modeAction`,
 * while the pitch joint turns from `beforeJointUpdate`. Both report to `turnSe`, whose flags also
 * tell the pause which loops to end. The partner pointer is weak, so `start` and `updateCollision`
 * drop it once it is no longer live.
 */
#include "uGh20.h"
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "cHitParam.h"
#include "sMain.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uGh21.h"
#include "uShellEffect00.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kLinkId = 0x600005B;
constexpr u32 kGh20MuzzleId = 0x2000052;
constexpr u32 kGh20BurstId = 11;
constexpr u32 kGh20SparkId = 7;
// Must stay the same bit as `kGh21SynchroGlow` in the structure's code, since `updateCollision`
// tests it in the partner's `mSynchroFlag`.
constexpr u32 kSynchroLink = 1u << 1;
constexpr f32 kGh20BurstTime = 10.0f;
constexpr f32 kYawRange = 1500.0f;
constexpr f32 kYawStepMin = 0.5f;  // degrees
constexpr f32 kMuzzleReach = 1000.0f;
// The sound slots and their request numbers.
constexpr u32 kGh20WeaponBank = 1, kGh20MechBank = 3;
constexpr s32 kYawLoopSe = 0, kYawStopSe = 1, kPitchLoopSe = 2, kPitchStopSe = 3, kGh20BurstSe = 4,
              kShotSe = 5;
// The two equal numbers are different sounds: the first is requested from the weapon slot, the
// second from the mech slot.
constexpr s32 kGh20BurstWeaponSe = 25, kGh20HitSe = 25;

// 0xB and 0x7 are `kGh20BurstId` and `kGh20SparkId`; keep the list in step with the ids requested
// below.
constexpr u32 kGh20EffectIds[] = {kLinkId, kGh20MuzzleId, 0xB, 0x7};
constexpr auto kGh20Effects = packEffectIds(kGh20EffectIds);

// Values the turret's record leaves open: a fixed gun that sees its whole circle.
cCharParamData makeGh20Param() {
    cCharParamData r = gharl_model::sightParam(800, 80, 1000, 5000, 200);
    r.mAttackRange[0] = 1500;
    r.mAttackRange[1] = 3000;
    r.mAttackRange[2] = 5000;
    r.mLostTimeLimit = 120;
    return r;
}

/// `p` in the frame of `m`; the identity stands in for a singular frame.
ZeVector3 toLocal(const ZeVector3& p, const ZeMatrix& m) { return transformPoint(p, inverse(m)); }

// A vector with almost no horizontal part gives the default vector, which avoids dividing by a
// length near zero.
ZeVector3 gh20Horizontal(const ZeVector3& v) {
    const ZeVector3 flat(v.x, 0.0f, v.z);
    return length(flat) > kZeEpsilon ? normalize(flat) : ZeVector3();
}

}  // namespace

const cCharParamData uGh20::sParam = makeGh20Param();

uGh20::uGh20() {
    mpResMan = &sResMan;
    setBlendNum(0);
    mUCharFlag1 &= ~kFlag1Fall;
    applyCharParam(&sParam);
    mJump.mRno = cJump::PhaseOff;
}

// Both loops were started with this turret as their owner, so they are stopped while it still
// exists.
uGh20::~uGh20() {
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->stopSe(bankOf(*this, kOwnBank), kPitchLoopSe, this);
        sound->stopSe(bankOf(*this, kOwnBank), kYawLoopSe, this);
    }
    releaseChainOnce(releaseResources);
}

bool uGh20::requestResources() {
    // A request that stops partway leaves every set as it found it, the shell's too.
    const cResLoadMark mark;
    // The chain stops at the first failure and falls through to the restore. The shell's set is
    // requested last, and `releaseResources` has to give back both sets.
    if (sResMan.create(0) && sResMan.setModel("model\\gh\\gh20\\gh20") &&
        sResMan.setObjAdj("collision\\gh\\gh20\\gh20") && sResMan.setHit("collision\\gh\\gh20\\gh20") &&
        sResMan.setSe("GH\\GH_2000\\GH_2000", kOwnBank) &&
        sResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kGh20WeaponBank) &&
        sResMan.setSe("RG_COMMON\\RG_COMMON", kGh20MechBank) &&
        sResMan.setEffectList(kGh20Effects.data(), u32(kGh20Effects.size())) &&
        uShellEffect00::requestResources(kShellType))
        return true;
    mark.restore();
    return false;
}

void uGh20::releaseResources() {
    sResMan.release();
    uShellEffect00::releaseResources(kShellType);
}

bool uGh20::bindResources() {
    return gharl_model::bindStructure(*this, sResMan, requestResources, kGh20WeaponBank, kGh20MechBank);
}

void uGh20::start() {
    uGharl::start();
    if (mpPartner && !isLive(mpPartner))
        mpPartner = nullptr;
}

void uGh20::updateCollision() {
    uGharl::updateCollision();
    if (mpPartner && !isLive(mpPartner))
        mpPartner = nullptr;
    // The turret copies the partner's bit into its own flags, so its link effect follows the
    // structure's state even when the turret's current action doesn't raise the bit.
    if (mpPartner && (mpPartner->mSynchroFlag & kSynchroLink)) {
        if (!mIsLinkEffect) {
            requestLinkEffect();
            mIsLinkEffect = 1;
        }
        mSynchroFlag |= kSynchroLink;
    }
}

void uGh20::requestLinkEffect() {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind6(kLinkId, nullptr, nullptr, this, 0, kSynchroLink, 0, 0, -1);
}

void uGh20::beforeJointUpdate() {
    uGharl::beforeJointUpdate();
    if (!mIsDisabled && mRno1 == 0 && mRno2 == 1)
        aimPitch();
}

void uGh20::initRoutine() {
    startRoutine();
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
            node->mEntry = false;
    }
    if (getPos().y <= 0.0f)
        setPos(getPos() + ZeVector3(0.0f, 0.01f, 0.0f));
    mIsDisabled = 0;
    mFTimer1 = kSearchPeriod;
    mpPartner = findPartner();
    mIsLinkEffect = 0;
}

void uGh20::update() {
    uGharl::update();
    applyActionRequest();
    runMode();
    // The request bit waits until the muzzle lines up. It is cleared after `fire` whatever the
    // outcome, so a shell that could not be created is dropped and not tried again.
    if ((mShotReq & 1) && isAimed()) {
        fire();
        mShotReq &= u8(~1u);
    }
    mFTimer1 -= frameStep();
    if (mFTimer1 <= 0.0f) {
        // The timer restarts with or without a partner, but the line is scanned only while none is
        // held. Finding one also undoes the pause: the disabled flag is cleared and action 0
        // requested.
        if (!mpPartner) {
            mpPartner = findPartner();
            if (mpPartner) {
                mIsDisabled = 0;
                requestAction(0, 0);
                requestLinkEffect();
            }
        }
        mFTimer1 = kSearchPeriod;
    }
}

void uGh20::modeAction() {
    switch (mRno2) {
    case 0:
        mSynchroFlag |= kSynchroLink;
        uGh21::runStand(*this);
        break;
    case 1:
        mSynchroFlag |= kSynchroLink;
        aimYaw();
        break;
    case 2:
        pause();
        break;
    default:
        break;
    }
}

void uGh20::modeHandler3() {
    mSynchroFlag |= kSynchroLink;
    uGharl::modeHandler3();
}

void uGh20::modeHandler4() {
    if (mRno2 == 0)
        destroy();
    else
        uGharl::modeHandler4();
}

void uGh20::onHit(cHitTree::Node* node) { playAttackHit(node, kGh20MechBank, kGh20HitSe, kGh20SparkId); }

// Acts only on changes, with `isOn` holding the state between calls: thirty turning steps start
// the loop once, and the first reached step ends it and plays the stop sound once. The flag
// changes even without a sound system.
void uGh20::turnSe(u8& isOn, bool isReached, s32 loop, s32 stop) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!isReached) {
        if (!isOn && sound)
            sound->playSe(bankOf(*this, kOwnBank), loop, this, this, 0);
        isOn = 1;
    } else if (isOn) {
        if (sound) {
            sound->stopSe(bankOf(*this, kOwnBank), loop, this);
            sound->playSeAt(bankOf(*this, kOwnBank), stop, this, getPos(), this, 0);
        }
        isOn = 0;
    }
}

void uGh20::stopPitchSe() {
    if (mIsPitchSe)
        turnSe(mIsPitchSe, true, kPitchLoopSe, kPitchStopSe);
}

void uGh20::stopYawSe() {
    if (mIsYawSe)
        turnSe(mIsYawSe, true, kYawLoopSe, kYawStopSe);
}

void uGh20::aimPitch() {
    Joint* pitch = getJoint(kPitchJoint);
    if (!mpTarget || !pitch)
        return;
    // The frame takes the parent's axes but the pitch joint's own position as origin, so the angle
    // found below is independent of the joint's present pitch. Without a valid parent the model's
    // matrix serves.
    ZeMatrix frame = ZeMatrix::identity();
    if (pitch->mParent < getJointNum())
        frame = getJoints()[pitch->mParent].mWorldMat;
    else if (const ZeMatrix* own = getWorldMatrix(-1))
        frame = *own;
    frame.setRow(3, pitch->mWorldMat.row(3), 1.0f);
    ZeVector3 local = toLocal(mTargetPos, frame);
    local.x = 0.0f;
    // `angleBetween` has no sign, so the height supplies it. A target below the joint gives a
    // negative angle, which the clamp turns into 0.
    f32 wanted = angleBetween(ZeVector3(0.0f, 0.0f, 1.0f), local);
    if (local.y < 0.0f)
        wanted = -wanted;
    wanted = std::clamp(wanted, 0.0f, kPitchMax);
    const f32 now = angleBetween(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(pitch->mQuat).row(2));
    const f32 gap = wanted - now;
    // The last part of a degree is snapped, which prevents swinging around the goal: from 28.5
    // toward 30 degrees the joint goes to 29.5, then exactly to 30.
    const bool isReached = std::fabs(gap) < kDegree;
    const f32 next = isReached ? wanted : now + (gap > 0.0f ? kDegree : -kDegree);
    pitch->mQuat = ZeQuaternion(-std::sin(next * 0.5f), 0.0f, 0.0f, std::cos(next * 0.5f));
    turnSe(mIsPitchSe, isReached, kPitchLoopSe, kPitchStopSe);
}

// The factor is 1/1500, so the step falls linearly: 1.5 degrees at distance 0 and 0.75 at 750. At
// 1000 it reaches 0.5, and the minimum holds from there outward.
f32 uGh20::getYawStep(f32 distance) {
    const f32 step = (kYawRange - std::min(distance, kYawRange)) * 0.00066666666f * 1.5f;
    return std::max(step, kYawStepMin);
}

void uGh20::aimYaw() {
    Joint* yaw = getJoint(kYawJoint);
    if (!mpTarget || !yaw)
        return;
    const f32 step = getYawStep(length(mTargetPos - getPos())) * kDegree;
    const ZeVector3 local = toLocal(mTargetPos, yaw->mWorldMat);
    const bool isReached = rotateQuatAboutAxisTowards(yaw->mQuat, ZeVector3(0.0f, 1.0f, 0.0f),
                                                      ZeVector3(0.0f, 0.0f, 1.0f), local, step);
    turnSe(mIsYawSe, isReached, kYawLoopSe, kYawStopSe);
}

uGh21* uGh20::findPartner() const {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return nullptr;
    uGh21* found = nullptr;
    // The scan does not stop at the first match, so with several structures on one pairing word
    // the last in the line wins.
    for (cUnit* unit = units->getLine(kCharLine).getTop(); unit; unit = unit->getNext()) {
        auto* character = zeCast<uCharacter>(unit);
        if (!character || !isLive(unit) || character->mGroup != GroupCreature || character->mId != uGh21::kId)
            continue;
        if (auto* structure = zeCast<uGh21>(character);
            structure && structure->getUserWork(kPairWord) == getUserWork(kPairWord))
            found = structure;
    }
    return found;
}

bool uGh20::isAimed() const {
    const Joint* pitch = getJoint(kPitchJoint);
    const Joint* muzzle = getJoint(kMuzzleJoint);
    const ZeMatrix* own = getWorldMatrix(-1);
    const ZeMatrix frame = own ? inverse(*own) : ZeMatrix::identity();
    ZeVector3 toMuzzle, toTarget;
    // Both directions are flattened in the turret's own frame, so only the yaw error can hold back
    // a shot; a pitch still on its way does not.
    if (pitch && muzzle)
        toMuzzle = gh20Horizontal(transformVector(muzzle->mWorldMat.row(3) - pitch->mWorldMat.row(3), frame));
    if (pitch)
        toTarget = gh20Horizontal(transformVector(mTargetPos - pitch->mWorldMat.row(3), frame));
    return angleBetween(toMuzzle, toTarget) <= kAimedAngle;
}

void uGh20::fire() {
    const Joint* pitch = getJoint(kPitchJoint);
    const Joint* muzzle = getJoint(kMuzzleJoint);
    const ZeVector3 start = muzzle ? muzzle->mWorldMat.row(3) : ZeVector3();
    ZeVector3 target;
    if (pitch && muzzle) {
        ZeQuaternion aim = matrixToQuat(pitch->mWorldMat);
        // The remainder 0 to 8 becomes -2 to 2 degrees in half-degree steps: 0 gives -2, 4 gives 0
        // and 7 gives 1.5. Yaw and pitch draw separately.
        rotateQuatY(aim, (f32(getRandom() % 9) * 0.5f - 2.0f) * kDegree);
        rotateQuatX(aim, (f32(getRandom() % 9) * 0.5f - 2.0f) * kDegree);
        target = start + quatToMatrix(aim).row(2) * kMuzzleReach;
    }
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect00));
    if (!memory)
        return;
    auto* shell = new (memory) uShellEffect00(start, target, this, this, kShellType);
    shell->mControlStatus = mControlStatus;
    // A shell the line does not accept still belongs to this function and is deleted here.
    // Returning early also keeps the muzzle effect and shot sound from playing without a shell.
    if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kShellLine, shell)) {
        delete shell;
        return;
    }
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind2(kGh20MuzzleId, nullptr, nullptr, this, 0, 0, 0, 0, 0, -1);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSe(bankOf(*this, kOwnBank), kShotSe, this, this, 0);
}

// The pause (mode 0 action 2): disabled, with the link's synchro bit; after two seconds the aiming sounds
// stop.
void uGh20::pause() {
    mSynchroFlag |= kSynchroLink;
    // `mRno3` must be 0 on entry, or the timer is not set. At 60 frames a second it starts at 120.
    if (mRno3 == 0) {
        mIsDisabled = 1;
        mFTimer0 = 2.0f * (sMain::spInstance ? sMain::spInstance->getFps() : 60.0f);
        mRno3 = 1;
        return;
    }
    if (mFTimer0 > 0.0f) {
        mFTimer0 -= frameStep();
        return;
    }
    // Reached again on each later step of the pause, but the sound flags make the repeats do
    // nothing.
    stopPitchSe();
    stopYawSe();
}

void uGh20::destroy() {
    burstThenEnd(kGh20BurstId, kGh20BurstSe, kGh20WeaponBank, kGh20BurstWeaponSe, kGh20BurstTime);
}
