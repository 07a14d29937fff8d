/*
 * Flies a short-lived shot along a straight line and keeps its attack capsule stretched ahead of
 * it. The constructor fixes direction, speed and timers through `setup`; `bindResources` fills the
 * sound and effect set, which is static and so shared by all instances; `initRoutine` starts the
 * visible effect; `update` then drives velocity, capsule and end of life.
 */
#include "uShellModel12.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(uShellModel12, uShellModel, Unit)

namespace {

const u32 kSh12Effects[] = {uShellModel12::kLook};
cResMan sSh12ResMan;

constexpr cShellParam sh12MakeParam() {
    cShellParam r{};
    r.mParam = cHitParamRecord::attack(400, 400, 400, 2, 5, 5.0f, 2, 0x40000000002ull, 64);
    r.mMoveTimer = 2.0f;
    r.mHitRadius = 50.0f;
    r.mSpeed = 15.0f;
    r.mAcceleration = 0.2f;
    return r;
}

bool sh12FillSet() {
    return sSh12ResMan.create(0) && sSh12ResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 3) &&
           sSh12ResMan.setEffectList(reinterpret_cast<const u8*>(kSh12Effects), u32(sizeof(kSh12Effects)));
}

}  // namespace

const cShellParam uShellModel12::kParam = sh12MakeParam();

uShellModel12::uShellModel12() : uShellModel12(ZeVector3(), ZeVector3(), nullptr, nullptr) {}

uShellModel12::uShellModel12(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group) {
    mpResMan = &sSh12ResMan;
    setUnitCode(kModelId, 0);
    if (!setup(start, aim, owner, group))
        kill();
}

uShellModel12::~uShellModel12() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModel12::requestResources() { return sh12FillSet(); }

void uShellModel12::releaseResources() { sSh12ResMan.release(); }

// Aims the shot at `aim` with its one attack capsule; it lives `kLife` frames.
bool uShellModel12::setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group) {
    setPos(start);
    mStartPos = start;
    mDir = aim - start;
    // An aim closer than `kTiny` keeps its unscaled vector, which avoids dividing by zero. With
    // start and aim both at the origin, as in the default constructor, the direction stays zero
    // and so does the velocity.
    if (length(mDir) >= kTiny)
        mDir = mDir * (1.0f / length(mDir));
    setAttackParam(&kParam.mParam);
    mpHitParent = owner;
    // A failure returns before the timers and speed are set, and the constructor then kills the
    // shot.
    if (!initAttackCapsule(start, start, kParam.mHitRadius, group, 1))
        return false;
    mUCharFlag1 &= ~Flag1Alive;
    mJump.mRno = cJump::PhaseOff;
    mMoveTimer = kLife;
    mSpeed = kParam.mSpeed;
    mAcceleration = kParam.mAcceleration;
    mSoundLevel = kParam.mSoundLevel;
    mChangeCtrlTimer = kLife;
    mRno2 = 0;
    return true;
}

void uShellModel12::registerProperties(ZePropertyList& list) {
    list.addPage(this, "uShellModel12 State");
    list.addPageEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModel12::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    mIsResRequested = true;
    if (!sh12FillSet())
        return false;
    // The slot must match the one `sh12FillSet` loads the sound bank into, here 3.
    return sSh12ResMan.applySound(this, 3);
}

void uShellModel12::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(kLook, nullptr, &mDir, this, 0, 1, 0, 0, kEffectLine, 0);
    mSynchroFlag |= 1;
}

// Each frame until its life runs out: the speed builds up along its line and the attack reaches `kReach`
// ahead of it.
void uShellModel12::update() {
    const f32 dt = sVelderMain::getStepDelta();
    // Tested before the countdown, so with a step of 1 the shot gets 30 moving updates and ends on
    // the 31st.
    if (mMoveTimer <= 0.0f) {
        endShell();
        return;
    }
    mMoveTimer -= dt;
    countDownControl(mChangeCtrlTimer, dt);
    // Speed grows before the velocity is derived from it: with a step of 1 the first update moves
    // at 15.2 and the thirtieth at 21.
    mSpeed += mAcceleration * dt;
    mSpd = mDir * mSpeed;
    mSynchroFlag |= 1;
    if (mStatus & StatusDeathHandled)
        return;
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        // The axis runs from the shot to 80 ahead; with the radius of 50 the rounded front reaches
        // 130.
        attack->setPoint(0, getPos() + mDir * kReach);
        attack->setPoint(1, getPos());
        if ((attack->mType == cHitTree::Node::TypeContact || attack->mType == cHitTree::Node::TypeDamage) &&
            attack->mpAtckParam)
            attack->mpAtckParam->mVec = mDir;
    }
}
