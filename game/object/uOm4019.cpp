/*
 * Runs two dropped leftovers that differ in what moves them: the first has its joints driven by
 * physics bodies, the second changes its own speed and tests for bounces. Both hold a shared
 * resource set, start from the pose of the creature in `mpGenerator`, and step through
 * `modeAction` with `mRno3` as the step and `mFTimer0` as the time left. The last step raises
 * `kMomentFinished`; the death itself runs through `modeHandler4`, where `runDeath` goes by
 * `mRno2`.
 */
#include "uOm4019.h"

#include "GameMath.h"
#include "GameShared.h"
#include "OmShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "rHavokConstraintLayout.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <algorithm>

namespace {

constexpr uOmInitParam kOm4019InitParam = {0, 0, 0, 0x4000000, 12, 0};
constexpr const char* kOm4019CommonBank = "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00";
constexpr const char* kModel4019 = "model\\gh\\gh13\\om4019";
constexpr const char* kAdjust4019 = "collision\\om\\om4019\\om4019";
constexpr const char* kLayout4019 = "tool\\Havok\\Constraint\\om4019";
constexpr const char* kBank4019 = "GH\\GH_1300\\GH_1300";
// The death hooks take entries 1 to 3 by index, so the order of this list matters; entry 0 is the
// same effect as `kAttachedEffect`.
constexpr u32 kEffects4019[] = {166, 0x07000016, 0x08000026, 0x08000027};
constexpr const char* kModel401A = "model\\gh\\gh11\\om401A";
constexpr const char* kMotion401A = "motion\\gh\\gh11\\om401A";
// `uOm401A`'s death hooks write their ids out instead of indexing this list, so an id changed here
// has to be changed there too.
constexpr u32 kEffects401A[] = {153,        0x09000008, 0x09000008, 0x09000007, 0x07000015, 0x07000014,
                                0x0A00000F, 0x0A00000C, 0x0A00000E, 0x08000025, 0x08000022, 0x08000024};
constexpr u8 kOm4019ActionDie = 14;
constexpr u8 kOm4019ActionVanish = 15;
constexpr u32 kOm4019EffectAttached = 0x20000000;
constexpr u32 kSynchroLive = 1;
constexpr u32 kOm4019ProbeList = 1;
constexpr u32 kOm4019ProbeMask = 0x18F400;
constexpr u32 kGroundClasses = 0x3;
constexpr f32 kProbeAbove = 100.0f;
constexpr f32 kProbeBelow = 400.0f;

template <u32 N>
bool om4019SetEffects(cResMan& set, const u32 (&ids)[N]) {
    const auto list = packEffectIds(ids);
    return set.setEffectList(list.data(), list.size());
}

/// The standard death of the two: action 0 stops and starts it, 14 dissolves, 15 vanishes.
void runDeath(uCharacter& unit, f32 radius, f32 time, f32 waitA) {
    switch (unit.mRno2) {
    case 0:
        unit.mSpd = ZeVector3();
        unit.setDieState();
        break;
    case kOm4019ActionDie:
        unit.actDie(radius, time, waitA, 2.0f);
        break;
    case kOm4019ActionVanish:
        unit.actVanish();
        break;
    default:
        break;
    }
}

}  // namespace

uOm4019::uOm4019() { mpResMan = &sResMan; }

uOm4019::~uOm4019() {
    // The bodies go first, while the set that holds the layout they were built from is still held.
    OmShared::removeBodies(mpBody);
    mpLayout = nullptr;
    releaseHeldSet(sResMan);
}

bool uOm4019::requestResources() {
    return sResMan.create(1) && sResMan.setModel(kModel4019) && sResMan.setObjAdj(kAdjust4019) &&
           sResMan.setCloth(kModel4019) &&
           sResMan.setOther(0, &rHavokConstraintLayout::sClassRecord, kLayout4019) &&
           om4019SetEffects(sResMan, kEffects4019) && sResMan.setSe(kBank4019, kBankSlot) &&
           sResMan.setSe(kOm4019CommonBank, kCommonSlot);
}

void uOm4019::releaseResources() { sResMan.release(); }

bool uOm4019::bindResources() {
    if (!requestHeldSet(sResMan, requestResources) || !sResMan.applyModel(this) ||
        !sResMan.applyObjAdj(this) || !sResMan.applyCloth(this))
        return false;
    cResource* layout = nullptr;
    // The set keeps ownership of the layout; `mpLayout` merely points to it, which holds as long
    // as the set is held.
    if (!sResMan.getOtherHavokConstraintLayout(0, &layout) || !layout)
        return false;
    mpLayout = static_cast<rHavokConstraintLayout*>(layout);
    return sResMan.applySound(this, kBankSlot) && sResMan.applySound(this, kCommonSlot);
}

void uOm4019::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mResMan", P::TypeClass, P::FlagNoWrite, this, &sResMan));
}

void uOm4019::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kOm4019InitParam);
    const auto* creature = zeCast<uModel>(static_cast<cUnit*>(mpGenerator));
    Joint* first = getJoint(0);
    Joint* second = getJoint(1);
    // Leaving here gives an armour without copied pose, bodies or effect, but the routine is
    // already set, so it still counts its time and reports finished. The check on `mJointBase`
    // also keeps a negative value from wrapping to a huge joint number in the cast below.
    if (!creature || !first || !second || mJointBase < 0)
        return;
    const u32 base = u32(mJointBase);
    // The creature joints' rotations as the local ones; the pieces keep their own offsets.
    for (u32 k = 0; k < kBodyNum; ++k) {
        Joint* joint = k == 0 ? first : second;
        // World matrix and local rotation both come from the creature: with a base of 12, own
        // joint 0 copies its joint 12 and joint 1 its joint 13.
        creature->getJointMatrix(joint->mWorldMat, base + k);
        if (const Joint* source = creature->getJoint(base + k))
            joint->mQuat = source->mQuat;
    }
    // This reads the matrix the loop has just filled, so it has to follow it.
    setPos(first->mWorldMat.translation());
    sHavok* havok = sHavok::spInstance;
    // A layout of more entries than the armour holds bodies would be built past them.
    if (havok && mpLayout && mpLayout->getInfoNum() <= kBodyNum)
        havok->createJointBodies(this, mpLayout, mpBody);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(kAttachedEffect, nullptr, nullptr, this, 0, 1, 0, kEffectLine);
    setSynchroFlag(kSynchroLive);
}

void uOm4019::update() {
    applyActionRequest();
    runMode();
    mMomentFlag |= MomentRadarHide;
    if (mRno1 == 0)
        setSynchroFlag(kSynchroLive);
}

bool uOm4019::isOnGround(u32 jointNo) const {
    const Joint* joint = getJoint(jointNo);
    const sCollision* collision = sCollision::spInstance;
    // Without the joint or the collision system this answers no ground, and the armour lies for
    // its full `kLieFrames`.
    if (!joint || !collision)
        return false;
    const ZeVector3 at = joint->mWorldMat.translation();
    // Starting 100 above the joint still finds the ground when the joint has sunk into it by less
    // than that.
    const ZeLineSegment probe(at + ZeVector3(0.0f, kProbeAbove, 0.0f),
                              at - ZeVector3(0.0f, kProbeBelow, 0.0f));
    ZeVector3 hit;
    return (collision->checkSegment(probe, &hit, nullptr, nullptr, kOm4019ProbeList, kOm4019ProbeMask) &
            kGroundClasses) != 0;
}

void uOm4019::playAtJoint(u32 slot, s32 no, u32 jointNo) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && sResMan.getSound(slot))
        sound->playSeJoint(sResMan.getSound(slot), no, this, this, s32(jointNo), this, 0);
}

// The armour falls and lies, then reports finished. A knock at joint 0 and then at joint 1 (or at joint 1
// alone) as it touches the ground cuts the lying time short; the drop sound plays after `kSoundDelay`.
void uOm4019::modeAction() {
    // The step as it was on entry: the branches below change `mRno3`, and the countdown needs to
    // know whether this was the first frame.
    const u8 stepNow = mRno3;
    if (stepNow == 0) {
        mFTimer0 = kLieFrames;
        mFTimer1 = kSoundDelay;
        mRno3 = 1;
    } else if (stepNow <= 2) {
        const bool isFirstStep = mRno3 == 1;
        if (isOnGround(1)) {
            // Joint 1 on the ground goes straight to step 3, so a later knock of joint 0 is not
            // heard.
            playAtJoint(kBankSlot, kLandSound, 1);
            // `min` can shorten the time but not lengthen it: with 150 frames left a knock cuts it
            // to 90, with 40 left it stays 40.
            mFTimer0 = std::min(mFTimer0, kLandedFrames);
            mRno3 = 3;
        } else if (isFirstStep && isOnGround(0)) {
            playAtJoint(kBankSlot, kLandSound, 0);
            mFTimer0 = std::min(mFTimer0, kLandedFrames);
            mRno3 = 2;
        }
    }
    const f32 step = sVelderMain::getStepDelta();
    // The lying time starts counting the frame after it is set.
    if (stepNow != 0 && mRno3 <= 3) {
        mFTimer0 -= step;
        // Once the time is out, the step goes up by one a frame: an armour that found no ground
        // passes from 1 to 4 in three consecutive frames and reports in the one after.
        if (mFTimer0 <= 0.0f)
            ++mRno3;
    } else if (mRno3 == 4) {
        mMomentFlag |= kMomentFinished;
    }
    // Unlike the lying time, this delay also counts in the frame that sets it; setting it to 0
    // below makes the sound play once.
    if (mFTimer1 > 0.0f) {
        mFTimer1 -= step;
        if (mFTimer1 <= 0.0f) {
            mFTimer1 = 0.0f;
            playAtJoint(kBankSlot, kDropSound, 1);
        }
    }
}

void uOm4019::modeHandler4() { runDeath(*this, 15.0f, 4100.0f, 60.0f); }

void uOm4019::afterJointUpdate() {
    if (mpBody[0] && mpLayout)
        applyBodiesToJoints(mpLayout, mpBody);
}

void uOm4019::onDieStart() {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind7(kEffects4019[1], this, kOm4019EffectAttached, kEffectLine);
    playAtJoint(kCommonSlot, 35, 1);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(kCommonSlot))
        sound->setSeParam14(sResMan.getSound(kCommonSlot), 35, this, 0.0f, 0);
}

void uOm4019::onDieBody(const ZeVector3* direction) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind8(direction ? kEffects4019[3] : kEffects4019[2], this, nullptr,
                                    kEffectLine);
    playAtJoint(kCommonSlot, 36, 1);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(kCommonSlot))
        sound->setSeParam14(sResMan.getSound(kCommonSlot), 36, this, 0.0f, 0);
}

uOm401A::uOm401A() { mpResMan = &sResMan; }

uOm401A::~uOm401A() { releaseHeldSet(sResMan); }

bool uOm401A::requestResources() {
    return sResMan.create(0) && sResMan.setModel(kModel401A) && sResMan.setMotion(kMotion401A, 0) &&
           sResMan.setSe(kOm4019CommonBank, kCommonSlot) && om4019SetEffects(sResMan, kEffects401A);
}

void uOm401A::releaseResources() { sResMan.release(); }

bool uOm401A::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this) &&
           sResMan.applyMotion(this, 0) && sResMan.applySound(this, kCommonSlot);
}

void uOm401A::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mResMan", P::TypeClass, P::FlagNoWrite, this, &sResMan));
}

// The shell starts at its creature's source joint with its turn, falling with its own gravity and a
// probe 50 below its centre, and carries its effect.
void uOm401A::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm4019InitParam);
    // Without a creature the shell still falls from where it is, with the values its members start
    // with.
    if (const auto* creature = zeCast<uCharacter>(static_cast<cUnit*>(mpGenerator))) {
        setQuat(creature->getQuat());
        ZeVector3 at;
        creature->getJointWorldPos(at, kSourceJoint);
        setPos(at);
        mProbeOffset = ZeVector3(0.0f, 50.0f, 0.0f);
        mGravity = -0.98f;
        mBounceLeft = kBounceNum;
        mRno3 = 0;
    }
    requestOwnEffect(kAttachedEffect);
}

void uOm401A::update() {
    applyActionRequest();
    runMode();
    mMomentFlag |= MomentRadarHide;
}

// The shell falls under its gravity and bounces off the stage; it reports finished after its last bounce
// or once its fall time (cut short by a bounce) has run out.
void uOm401A::modeAction() {
    // There is no return after the set-up, so the first frame already falls and counts.
    if (mRno3 == 0) {
        setMotion(0, 0, 5.0f, 0.0f, mBaseMotSpd, 0);
        mFTimer0 = kFallFrames;
        mRno3 = 1;
    }
    if (mRno3 != 1)
        return;
    const f32 step = sVelderMain::getStepDelta();
    // Speed is all that changes here in a frame without a bounce; the position is not written.
    mSpd.y += mGravity * step;
    // The test point is moved instead of the centre: at height 130 it lies at 80, and if the
    // bounce puts it at 82 the shell goes to 132.
    ZeVector3 probe = getPos() - mProbeOffset;
    if (bounceOnCollision(probe, mSpd, kRestitution)) {
        setPos(probe + mProbeOffset);
        --mBounceLeft;
        // A bounce leaves at most 30 frames, so a shell that comes to rest does not wait for three
        // bounces.
        mFTimer0 = std::min(mFTimer0, kAfterBounceFrames);
    }
    mFTimer0 -= step;
    if (mBounceLeft <= 0 || mFTimer0 <= 0.0f) {
        mSpd = ZeVector3();
        mMomentFlag |= kMomentFinished;
        // Step 2 returns at the top, so the report is raised in this one frame.
        mRno3 = 2;
    }
}

void uOm401A::modeHandler4() { runDeath(*this, 10.0f, 750.0f, 30.0f); }

void uOm401A::playSound(s32 no) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && sResMan.getSound(kCommonSlot))
        sound->playSeAt(sResMan.getSound(kCommonSlot), no, this, getPos(), this, 0);
}

void uOm401A::onDieStart() {
    // The status is read again in `onDieBody`, so the frozen and normal sets of effects and sounds
    // are chosen per hook.
    const bool isFrozen = (mStatus & StatusCarbon) != 0;
    if (sVelderEffect* effects = sVelderEffect::getInstance()) {
        if (isFrozen)
            effects->requestEffectKind9(0x09000008, this, kOm4019EffectAttached, kEffectLine);
        else
            effects->requestEffectKind7(0x07000015, this, kOm4019EffectAttached, kEffectLine);
    }
    playSound(isFrozen ? 31 : 24);
}

void uOm401A::onDieBody(const ZeVector3* direction) {
    const bool isFrozen = (mStatus & StatusCarbon) != 0;
    if (sVelderEffect* effects = sVelderEffect::getInstance()) {
        if (isFrozen)
            effects->requestEffectKind10(direction ? 0x0A00000E : 0x0A00000C, this, nullptr, kEffectLine);
        else
            effects->requestEffectKind8(direction ? 0x08000024 : 0x08000022, this, nullptr, kEffectLine);
    }
    playSound(isFrozen ? 32 : 25);
}
