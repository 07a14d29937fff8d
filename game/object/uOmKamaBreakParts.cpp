/*
 * Turns the arm joints of the creature that generated it into a loose arm, which physics moves
 * until it dies and leaves shards. `initRoutine` copies the pose and builds the bodies,
 * `afterJointUpdate` feeds them back into the joints while `mIsMoveHavok` is set, and `modeAction`
 * times the rest before requesting the death mode. The classes at the end differ in model, effects
 * and ground sound but share `requestArmSet` and `bindArmSet`. Binding must come before
 * `initRoutine`, because it supplies the layout the bodies are built from.
 */
#include "uOmKamaBreakParts.h"

#include "GameShared.h"
#include "OmShared.h"
#include "ZeProperty.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "rHavokConstraintLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlOm.h"
#include "uOmKamaIceBreak.h"

#include <algorithm>

namespace {

constexpr uOmInitParam kOmKamaBreakPartsInitParam = {0, 0, 0, 0x4000000, 12, 0};
constexpr const char* kOmKamaBreakPartsCommonBank = cObjectFiles::kCreatureCommonBank;
constexpr const char* kGroundBank = "GH\\GH_1600\\GH_1600";
constexpr const char* kOmKamaBreakPartsLayout = cObjectFiles::kArmLayout;
constexpr u8 kOmKamaBreakPartsModeDie = 4;
constexpr u8 kOmKamaBreakPartsActionDie = 14;
constexpr u8 kOmKamaBreakPartsActionVanish = 15;
constexpr u8 kActionLie = 1;
constexpr u32 kOmKamaBreakPartsEffectAttached = 0x20000000;
constexpr u32 kOmKamaBreakPartsBreakEffectFrames = 90;
constexpr s32 kDieSound = 24;
constexpr s32 kDieSoundFrozen = 31;
constexpr s32 kEndSound = 25;
constexpr s32 kEndSoundFrozen = 32;
constexpr u32 kKnockJoint = 2;
constexpr f32 kOmKamaBreakPartsKnockRadius = 60.0f;
constexpr u32 kShardMatrixNum = 3;
constexpr u8 kShardType = 0x16;
constexpr u8 kShardTypeFrozen = 0x21;

/// A stage object of group 6, id 0x40 and `type` with a stage-object controller.
cObjSetRecord omKamaBreakPartsObjectRecord(u8 type) {
    cObjSetRecord r;
    r.mState = 3;
    r.mControlStatus = 5;
    r.mHasController = 1;
    // The shift and cast keep only bits 16 to 23 of the class id.
    r.mControllerType = u8(uCtrlOm::kClassId >> 16);
    r.mEnabled = 1;
    r.mGroup = uCharacter::GroupObject;
    r.mId = 0x40;
    r.mType = type;
    return r;
}

}  // namespace

uOmKamaBreakParts::uOmKamaBreakParts() = default;

uOmKamaBreakParts::~uOmKamaBreakParts() {
    OmShared::removeBodies(mpBody);
    // The derived destructor has already let go of the set that supplied the layout, so the
    // pointer is only cleared here, not followed.
    mpLayout = nullptr;
}

void uOmKamaBreakParts::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mPartsLightMapScale", P::TypeVector3, 0, this, &mPartsLightMapScale));
    list.add(P("mIsMoveHavok", P::TypeBool, 0, this, &mIsMoveHavok));
    list.add(P("mIsCallGroundSe", P::TypeBool, 0, this, &mIsCallGroundSe));
}

// The array reference makes the compiler insist on exactly four effect ids. A null `groundBank`
// counts as success and leaves the ground sound slot unfilled.
bool uOmKamaBreakParts::requestArmSet(cResMan& set, const char* model, const u32 (&effects)[4],
                                      const char* groundBank) {
    const auto list = packEffectIds(effects);
    return set.create(1) && set.setModel(model) && set.setSe(kOmKamaBreakPartsCommonBank, kSoundSlot) &&
           set.setOther(0, &rHavokConstraintLayout::sClassRecord, kOmKamaBreakPartsLayout) &&
           set.setEffectList(list.data(), list.size()) &&
           (!groundBank || set.setSe(groundBank, kGroundSoundSlot));
}

bool uOmKamaBreakParts::bindArmSet(cResMan& set, bool (*request)(), bool hasGroundSound) {
    if (!requestHeldSet(set, request) || !set.applyModel(this) || !set.applySound(this, kSoundSlot) ||
        (hasGroundSound && !set.applySound(this, kGroundSoundSlot)))
        return false;
    // `mpLayout` is assigned only once everything else is bound, so a failed bind leaves it as it
    // was.
    cResource* layout = nullptr;
    if (!set.getOtherHavokConstraintLayout(0, &layout) || !layout)
        return false;
    mpLayout = static_cast<rHavokConstraintLayout*>(layout);
    return true;
}

void uOmKamaBreakParts::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kOmKamaBreakPartsInitParam);
    auto* creature = zeCast<uModel>(static_cast<cUnit*>(mpGenerator));
    // Without a creature there is no pose and no physics, yet the break effect at the end is still
    // requested.
    if (creature) {
        // Arm joint k takes its pose from creature joint base + k; with a base of 10, joint 2
        // would copy joint 12.
        for (u32 k = 0; k < kArmJointNum; ++k) {
            Joint* joint = getJoint(k);
            if (!joint)
                continue;
            // The creature joint's pose, and its local rotation and translation as the joint's own.
            creature->getJointMatrix(joint->mWorldMat, getArmJointBase() + k);
            if (const Joint* source = creature->getJoint(getArmJointBase() + k)) {
                joint->mQuat = source->mQuat;
                joint->mTrans = source->mTrans;
            }
        }
        const Joint* root = getJoint(0);
        setPos(root ? root->mWorldMat.translation() : ZeVector3());
        sHavok* havok = sHavok::spInstance;
        // A layout of more entries than the arm holds bodies would be built past them.
        if (havok && mpLayout && mpLayout->getInfoNum() <= kBodyNum &&
            havok->createJointBodies(this, mpLayout, mpBody)) {
            // The order matters because `mSpd` is rescaled midway. A speed of (1, 2, 0) spins body
            // 0 by (1, 2, 0), pushes body 2 by (-0.5, -1, 0) and then throws body 0 at (4, 16, 0).
            havok->setAngularVelocity(mSpd, mpBody[0]);
            havok->setLinearVelocity(mSpd * -0.5f, mpBody[2]);
            mSpd = ZeVector3(mSpd.x * 4.0f, mSpd.y * 8.0f, mSpd.z * 4.0f);
            havok->setLinearVelocity(mSpd, mpBody[0]);
            // Set only when the bodies exist; otherwise the arm keeps the copied pose and
            // `afterJointUpdate` does nothing.
            mIsMoveHavok = true;
        }
    }
    requestJointEffect(nullptr, getBreakEffectId(), 0, 0, kOmKamaBreakPartsBreakEffectFrames,
                       ZeVector3(0.0f, 1.0f, 0.0f), nullptr);
}

void uOmKamaBreakParts::update() {
    applyActionRequest();
    runMode();
    // Each component falls by 1 per update and stops at zero, so (2.5, 1, 0.3) becomes (1.5, 0,
    // 0). The step does not scale with the frame delta.
    const auto fade = [](const ZeVector3& v) {
        return ZeVector3(std::max(v.x - 1.0f, 0.0f), std::max(v.y - 1.0f, 0.0f), std::max(v.z - 1.0f, 0.0f));
    };
    setLightMapScale(fade(getLightMapScale()));
    mPartsLightMapScale = fade(mPartsLightMapScale);
}

void uOmKamaBreakParts::modeAction() {
    // The first pass only loads the timer and moves `mRno2` on, so the countdown starts with the
    // following pass.
    if (mRno2 == 0) {
        mFTimer0 = kLieFrames;
        mRno2 = kActionLie;
        return;
    }
    mFTimer0 -= sVelderMain::getStepDelta();
    if (mFTimer0 <= 0.0f)
        requestAction(kOmKamaBreakPartsModeDie, 0);
}

// The death: its first frame stops the bodies moving the arm and goes on to the dissolve
// (`kOmKamaBreakPartsActionDie`); a request for `kOmKamaBreakPartsActionVanish` vanishes it instead.
void uOmKamaBreakParts::modeHandler4() {
    switch (mRno2) {
    case 0:
        if (mRno3 == 0) {
            // Clearing the flag stops `afterJointUpdate` from moving the joints during the
            // dissolve. The bodies themselves remain until the destructor removes them.
            mIsMoveHavok = false;
            mSpd = ZeVector3();
            setDieState();
        }
        break;
    case kOmKamaBreakPartsActionDie:
        actDie(15.0f, 1300.0f, 0.0f, 2.0f);
        break;
    case kOmKamaBreakPartsActionVanish:
        actVanish();
        break;
    default:
        break;
    }
}

void uOmKamaBreakParts::afterJointUpdate() {
    if (mIsMoveHavok && mpBody[0])
        applyBodiesToJoints(mpLayout, mpBody);
}

// A missing sound system, resource set or bank just means silence, so callers need no checks of
// their own.
void uOmKamaBreakParts::playSound(u32 slot, s32 no, const ZeVector3& position) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && mpResMan && mpResMan->getSound(slot))
        sound->playSeAt(mpResMan->getSound(slot), no, this, position, this, 0);
}

void uOmKamaBreakParts::onDieStart() {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind7(getDieEffectId(), this, kOmKamaBreakPartsEffectAttached, kEffectLine);
    playSound(kSoundSlot, (mStatus & StatusCarbon) ? kDieSoundFrozen : kDieSound, getPos());
}

void uOmKamaBreakParts::onDieBody(const ZeVector3* direction) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind8(direction ? getEndEffectAtId() : getEndEffectId(), this, nullptr,
                                    kEffectLine);
    playSound(kSoundSlot, (mStatus & StatusCarbon) ? kEndSoundFrozen : kEndSound, getPos());
    spawnShards();
}

// The arm's shards (the frozen set after a freezing death) spawn at the arm with the matrices of its three
// shard joints.
void uOmKamaBreakParts::spawnShards() {
    uCharacter* unit = nullptr;
    const cObjSetRecord record =
        omKamaBreakPartsObjectRecord((mStatus & StatusCarbon) ? kShardTypeFrozen : kShardType);
    // Both the call's result and the returned unit are checked, since the lines below work on that
    // unit.
    if (!spawnFromSetRecord(record, &unit) || !unit)
        return;
    auto* shards = zeCast<uOmKamaIceBreak>(unit);
    if (!shards)
        return;
    ZeMatrix matrices[kShardMatrixNum];
    const u32 joints[kShardMatrixNum] = {getShardJointA(), getShardJointB(), getShardJointC()};
    for (u32 i = 0; i < kShardMatrixNum; ++i) {
        const Joint* joint = getJoint(joints[i]);
        // A missing shard joint falls back to identity, so `setup` receives three initialised
        // matrices in every case.
        matrices[i] = joint ? joint->mWorldMat : ZeMatrix::identity();
    }
    shards->setup(getShardCount(), getScale(), ZeVector3(), matrices);
    shards->setPos(getPos());
}

// Plays the ground sound once in the arm's life, when joint 2 first touches. The test radius grows
// with the x scale, 1.5 giving 90. A call without contact leaves the flag clear, so a later call
// can still succeed.
void uOmKamaBreakParts::knockOnGround() {
    const Joint* joint = getJoint(kKnockJoint);
    if (mIsCallGroundSe || !joint)
        return;
    const ZeVector3 at = joint->mWorldMat.translation();
    if (!OmShared::touchesGround(at, getScale().x * kOmKamaBreakPartsKnockRadius))
        return;
    playSound(kGroundSoundSlot, kGroundSound, at);
    mIsCallGroundSe = true;
}

// Each arm class has its own static set. Pointing `mpResMan` at it is what lets the shared
// `playSound` find the right banks.
uOm4007::uOm4007() { mpResMan = &sResMan; }

uOm4007::~uOm4007() { releaseHeldSet(sResMan); }

bool uOm4007::requestResources() {
    return requestArmSet(sResMan, kModel, cObjectFiles::kArmEffects[0], nullptr);
}

bool uOm4007::bindResources() { return bindArmSet(sResMan, requestResources, false); }

uOm4008::uOm4008() { mpResMan = &sResMan; }

uOm4008::~uOm4008() { releaseHeldSet(sResMan); }

bool uOm4008::requestResources() {
    return requestArmSet(sResMan, kModel, cObjectFiles::kArmEffects[1], nullptr);
}

bool uOm4008::bindResources() { return bindArmSet(sResMan, requestResources, false); }

uOm401E::uOm401E() { mpResMan = &sResMan; }

uOm401E::~uOm401E() { releaseHeldSet(sResMan); }

bool uOm401E::requestResources() {
    constexpr u32 kEffects[4] = {0x0700001C, 0x08000032, 0x08000033, 0x77};
    return requestArmSet(sResMan, kModel, kEffects, nullptr);
}

bool uOm401E::bindResources() {
    // This side puts its ground bank into its set only once it binds.
    return bindArmSet(sResMan, requestResources, false) && sResMan.setSe(kGroundBank, kGroundSoundSlot) &&
           sResMan.applySound(this, kGroundSoundSlot);
}

uOm401F::uOm401F() { mpResMan = &sResMan; }

uOm401F::~uOm401F() { releaseHeldSet(sResMan); }

bool uOm401F::requestResources() {
    constexpr u32 kEffects[4] = {0x0700001D, 0x08000034, 0x08000035, 0x77};
    return requestArmSet(sResMan, kModel, kEffects, kGroundBank);
}

// True fits here because this class already names the ground bank in its request, so the slot is
// filled by the time it is applied.
bool uOm401F::bindResources() { return bindArmSet(sResMan, requestResources, true); }
