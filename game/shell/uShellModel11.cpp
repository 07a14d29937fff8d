#include "uShellModel11.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cmath>

ZE_CLASS_DEFINE(uShellModel11, uShellModel, Unit)

namespace {

constexpr f32 kSink = 4.2f;
constexpr f32 kAboveAim = 170.0f;
const u32 kSh11Effects[] = {uShellModel11::kBlastEffect, uShellModel11::kImpactEffect};
cResMan sSh11ResMan;

constexpr cShellParam sh11MakeRow(u64 attribute, f32 timer, f32 speed, f32 acceleration) {
    cShellParam r{};
    r.mParam = cHitParamRecord::attack(2500, 3000, 2000, 5, 5, 10.0f, 10, attribute, 64);
    r.mMoveTimer = timer;
    r.mHitRadius = 40.0f;
    r.mSpeed = speed;
    r.mAcceleration = acceleration;
    return r;
}

}  // namespace

const cShellParam uShellModel11::kFlight = sh11MakeRow(0, 90.0f, 20.0f, 2.0f);
const cShellParam uShellModel11::kWander = sh11MakeRow(0, 300.0f, 0.0f, 0.0f);
const cShellParam uShellModel11::kBlast = sh11MakeRow(0x23, 90.0f, 0.0f, 0.0f);

uShellModel11::uShellModel11() : uShellModel11(ZeVector3(), ZeVector3(), ZeVector3(), nullptr, nullptr) {}

uShellModel11::uShellModel11(const ZeVector3& start, const ZeVector3& aim, const ZeVector3& dir, cUnit* owner,
                             cUnit* group) {
    mpResMan = &sSh11ResMan;
    setUnitCode(kModelId, 0);
    if (!setup(start, aim, dir, owner, group))
        kill();
}

uShellModel11::~uShellModel11() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        if (rSoundRequest* request = sSh11ResMan.getSound(0))
            sound->stopSe(request, 0, this);
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModel11::requestResources() {
    return sSh11ResMan.create(0) && sSh11ResMan.setModel("model\\sh\\sh11\\sh11") &&
           sSh11ResMan.setSe("SH\\SH_1142\\SH_1142", 0) &&
           sSh11ResMan.setEffectList(reinterpret_cast<const u8*>(kSh11Effects), u32(sizeof(kSh11Effects)));
}

void uShellModel11::releaseResources() { sSh11ResMan.release(); }

// Launches the bomb along `dir` with its flight row and sound; it flies straight for 800 across before it
// starts to wander, and sinks until it reaches the height of `aim`.
bool uShellModel11::setup(const ZeVector3& start, const ZeVector3& aim, const ZeVector3& dir, cUnit* owner,
                          cUnit* group) {
    mUCharFlag1 &= ~Flag1Alive;
    mJump.mRno = cJump::PhaseOff;
    mStartPos = start;
    setPos(start);
    mAimPos = aim;
    setAttackParam(&kFlight.mParam);
    mpHitParent = owner;
    if (!initAttackCapsule(start, start, kFlight.mHitRadius, group) ||
        !addBodyCapsule(start, start, kFlight.mHitRadius, group, false))
        return false;
    mDir = normalisedOrSelf(dir);
    setQuat(arcRotation(uShellModel::kForward, mDir));
    mRange = 800.0f;
    mMoveTimer = kFlight.mMoveTimer;
    mSpeed = kFlight.mSpeed;
    mAcceleration = kFlight.mAcceleration;
    mChangeCtrlTimer = 15.0f;
    mSpd = mDir * mSpeed;
    mExplosionVec = ZeVector3(0.0f, 1.0f, 0.0f);
    mSoundLevel = kFlight.mSoundLevel;
    mFTimer0 = 10.0f;
    mWanderStep = 0;
    requestAction(ModeAction, ActFly);
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sSh11ResMan.getSound(0); sound && request)
        sound->playSeJoint(request, 0, this, this, -1, this, 0);
    return true;
}

void uShellModel11::registerProperties(ZePropertyList& list) {
    list.addGroup(this, "ShellModel11 Parameter");
    addFlightProperties(list, &mMoveTimer, &mChangeCtrlTimer, &mDir, &mSpeed, &mAcceleration, &mExplosionVec);
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModel11::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    return bindHeldSet(mIsResRequested, &requestResources, sSh11ResMan);
}

void uShellModel11::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    mArmTimer = kArmTime;
}

// Each frame: the flight timer, then the attack node follows the bomb; its body can be shot only once the
// arming time is over.
void uShellModel11::update() {
    const f32 dt = sVelderMain::getStepDelta();
    runTimedFlight(mMoveTimer, mChangeCtrlTimer, mRno2 != ActExplode, ActExplode, dt);
    if (mArmTimer > 0.0f)
        mArmTimer -= dt;
    if (mStatus & StatusDeathHandled)
        return;
    aimAttack(getPos(), getPos(), mDir);
    if (cHitTree::Node* body = mHit.getNode(1)) {
        body->setPoint(0, getPos());
        body->setPoint(1, getPos());
        body->mEntry = mArmTimer <= 0.0f;
    }
}

// Looks one frame ahead: a surface there stops the bomb on it and sets it off.
void uShellModel11::sweep() {
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    ZePlane plane;
    mScrHitResult = collision ? collision->checkSegment(ZeLineSegment(getPos(), getPos() + mSpd), &hit,
                                                        &plane, nullptr, 2, kCollisionMask)
                              : 0;
    if (mScrHitResult & 0xF) {
        requestAction(ModeAction, ActExplode);
        mSpd = ZeVector3();
        setPos(hit);
        mExplosionVec = plane.normal();
    }
    mSynchroFlag |= 1;
}

void uShellModel11::rearm(const cShellParam& row) { rearmAttack(&row.mParam, row.mHitRadius); }

// Every five frames a new heading up to 90 degrees to the side and a random level speed.
void uShellModel11::wanderStep() {
    if (mWanderStep == 0) {
        const u32 r1 = uShellModel::nextRandom();
        const u32 r2 = uShellModel::nextRandom();
        ZeQuaternion q = getQuat();
        rotateQuatY(q, f32(r1 % 90u) * kDegree);
        mDir = normalisedOrSelf(transformVector(uShellModel::kForward, quatToMatrix(q)));
        setQuat(arcRotation(uShellModel::kForward, mDir));
        mSpeed = f32(r2 % 60u);
        mSpd = ZeVector3(mDir.x * mSpeed, 0.0f, mDir.z * mSpeed);
        mWanderStep = 1;
        mFTimer0 = 5.0f;
        return;
    }
    mFTimer0 -= getDeltaTime();
    if (mFTimer0 <= 0.0f)
        mWanderStep = 0;
}

// Flies straight out for its range, then wanders while it sinks, until it drops to just above the aim
// point's height, meets a surface or its time runs out; the blast widens its own node and ends after a wait.
void uShellModel11::modeAction() {
    switch (mRno2) {
    case ActFly: {
        const ZeVector3 travel = getPos() - mStartPos;
        if (std::sqrt(travel.x * travel.x + travel.z * travel.z) >= mRange)
            requestAction(ModeAction, ActWander);
        sweep();
        break;
    }
    case ActWander:
        if (mRno3 == 0) {
            mRno3 = 1;
            mSpd = ZeVector3();
            rearm(kWander);
            mMoveTimer = kWander.mMoveTimer;
        }
        wanderStep();
        // The sinking builds up between two wander steps: each new step starts level again.
        mSpd.y -= kSink;
        if (mAimPos.y + kAboveAim >= getPos().y)
            requestAction(ModeAction, ActExplode);
        sweep();
        break;
    case ActExplode:
        if (mRno3 == 0) {
            mRno3 = 1;
            mFTimer0 = 10.0f;
            rearm(kBlast);
            mMoveTimer = kBlast.mMoveTimer;
            setTrans(false);
            onHitCharacter(getPos(), mDir, nullptr, 0);
            return;
        }
        endAfterWait();
        break;
    default:
        break;
    }
}

// The blast or, for a hit in flight, the impact: the pad shake, the flight sound cut and the burst sound.
void uShellModel11::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)reversed;
    (void)unit;
    (void)material;
    requestPadVibAt(1, 40000, 20000, 8, pos, 0, 500.0f);
    if (sVelderSound* sound = sVelderSound::spInstance) {
        if (rSoundRequest* request = sSh11ResMan.getSound(0)) {
            sound->stopSe(request, 0, this);
            sound->playSeAt(request, 1, this, pos, this, 0);
        }
    }
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(mRno2 == ActExplode ? kBlastEffect : kImpactEffect, &pos, nullptr, nullptr,
                                   0, 0, 0, kEffectLine);
}

void uShellModel11::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    onHitCharacter(pos, normal, nullptr, material);
}

void uShellModel11::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)damage;
    (void)victim;
    if (hasMetDamage(attack) && mRno2 != ActExplode)
        requestAction(ModeAction, ActExplode);
}

void uShellModel11::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)damage;
    (void)attack;
    (void)attacker;
    if (mMutekiTimer <= 0 && mRno2 != ActExplode && mArmTimer <= 0.0f)
        requestAction(ModeAction, ActExplode);
}
