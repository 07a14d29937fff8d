#include "uShellModelA4.h"

#include "GameShared.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellModelA4, uShellModel, Unit)

namespace {

constexpr u32 kShotDownLevels = 0x12E77;
constexpr f32 kRollWrap = 180.0f;
const u32 kShA4Effects[] = {uShellModelA4::kHitEffect, uShellModelA4::kLook, uShellModelA4::kEndEffect};
cResMan sShA4ResMan;

struct ShA4PadRow {
    u16 mStart;
    u16 mEnd;
};
constexpr ShA4PadRow kShA4Pad[uShellModelA4::kTypeNum] = {{30000, 20000}, {50000, 30000}};

constexpr cShellA3Param shA4MakeRow(s32 point, s16 shrink, s16 blown, f32 timer, f32 radius, f32 speed,
                                    f32 extra) {
    cShellA3Param r{};
    r.mParam = cHitParamRecord::attack(point, shrink, blown, 5, 3, 3.0f, 0, 0, 4);
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mAcceleration = extra;
    return r;
}

}  // namespace

// Flight rows: time base, radius, speed base, end speed base. Explosion rows: duration, radius, fall time
// base, dive time.
const uShellModelA4::ParamRow uShellModelA4::kParamTable[kTypeNum] = {
    {shA4MakeRow(100, 300, 100, 80.0f, 50.0f, 50.0f, 10.0f),
     shA4MakeRow(200, 500, 500, 10.0f, 500.0f, 120.0f, 30.0f)},
    {shA4MakeRow(100, 300, 100, 180.0f, 50.0f, 90.0f, 0.0f),
     shA4MakeRow(200, 500, 500, 10.0f, 500.0f, 0.0f, 0.0f)},
};

uShellModelA4::uShellModelA4()
    : uShellModelA4(ZeVector3(0.0f, 1.0f, 0.0f), ZeVector3(0.0f, 3.0f, 1.0f), nullptr, nullptr, 0) {}

uShellModelA4::uShellModelA4(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group,
                             u8 type) {
    mpResMan = &sShA4ResMan;
    setUnitCode(kModelId, type);
    if (!setup(start, dir, owner, group, type))
        kill();
}

uShellModelA4::~uShellModelA4() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModelA4::requestResources() {
    return sShA4ResMan.create(0) && sShA4ResMan.setModel("model\\sh\\sha4\\sha4") &&
           sShA4ResMan.setSe("SH\\SH_A40F\\SH_A40F", 0) &&
           sShA4ResMan.setEffectList(reinterpret_cast<const u8*>(kShA4Effects), u32(sizeof(kShA4Effects)));
}

void uShellModelA4::releaseResources() { sShA4ResMan.release(); }

// Sets the shot up along `dir` with a little spread of launch speed and flight time; type 0 also draws its
// end speed and fall time. The explosion row lends type 0 its fall time base and dive time.
bool uShellModelA4::setup(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group, u8 type) {
    if (type >= kTypeNum)
        return false;
    const ParamRow& row = kParamTable[type];
    mStartPos = start;
    mUCharFlag1 &= ~Flag1Alive;
    mShellType = type;
    mJump.mRno = cJump::PhaseOff;
    setAttackParam(&row.mFlight.mParam);
    mpHitParent = owner;
    if (!initAttackCapsule(start, start, row.mFlight.mHitRadius, group) ||
        !addBodyCapsule(getPos(), getPos(), 60.0f, group, true))
        return false;
    setPos(start);
    mFlyDir = normalisedOrSelf(dir);
    setQuat(arcRotation(uShellModel::kForward, mFlyDir));
    mLaunchDir = mFlyDir;
    mLaunchSpeed = f32(uShellModel::nextRandom() % 10u) + row.mFlight.mSpeed - 5.0f;
    mFlyTime = f32(uShellModel::nextRandom() % 30u) + row.mFlight.mMoveTimer - 15.0f;
    if (type == 0) {
        mEndSpeed = f32(uShellModel::nextRandom() % 10u) + row.mFlight.mAcceleration;
        mFallTime = f32(uShellModel::nextRandom() % 30u) + row.mBlast.mSpeed;
        mDiveTime = row.mBlast.mAcceleration;
    } else {
        mEndSpeed = 0.0f;
        mFallTime = 0.0f;
        mDiveTime = 0.0f;
    }
    mSoundLevel = row.mFlight.mSoundLevel;
    mRno2 = ActLaunch;
    mRno3 = 0;
    mFTimer0 = 0.0f;
    mFTimer1 = 0.0f;
    mRollAngle = 0.0f;
    return true;
}

bool uShellModelA4::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    return bindHeldSet(mIsResRequested, &requestResources, sShA4ResMan);
}

void uShellModelA4::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = ActLaunch;
}

// Moves to `to` along `dir` and adds `roll` radians to the roll about the flight.
void uShellModelA4::moveTo(const ZeVector3& to, const ZeVector3& dir, f32 roll) {
    aimAttack(getPos(), to, normalisedOrSelf(dir));
    placeBody(getPos(), to);
    setPos(to);
    mRollAngle += roll;
    if (mRollAngle >= kRollWrap)
        mRollAngle -= 360.0f;
    setAngle(ZeVector3(0.0f, 0.0f, mRollAngle));
    setQuat(normalize(arcRotation(uShellModel::kForward, normalisedOrSelf(dir)) * getQuat()));
}

bool uShellModelA4::checkContact() {
    cHitTree::Node* attack = mHit.getNode(0);
    if (!isNodeHit(attack))
        return false;
    const cAtckParam* block = isAttackNode(attack) ? attack->getAtckParam() : nullptr;
    burstAt(block ? block->mPos : ZeVector3());
    return true;
}

void uShellModelA4::flyOn(f32 speed) {
    if (mFTimer0 <= 0.0f) {
        onHitCharacter(getPos(), kUp, nullptr, u8(-1));
        burstAt(getPos());
        return;
    }
    moveTo(getPos() + mFlyDir * (speed * getDeltaTime()), mFlyDir, speed * kRollRate);
    mFTimer0 -= sVelderMain::getStepDelta();
}

// Each frame: flies and rolls until a contact bursts it or the flight time runs out; type 0 slows toward
// its end speed, bends down over the dive time and then drops straight until it meets something or its fall
// time ends.
void uShellModelA4::update() {
    const f32 step = sVelderMain::getStepDelta();
    switch (mRno2) {
    case ActLaunch:
        mFTimer0 = mFlyTime;
        mRno2 = ActFly;
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind5(kLook, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
        [[fallthrough]];
    case ActFly:
        if (checkContact())
            break;
        if (mShellType == 0) {
            f32 speed;
            if (mFTimer0 <= 0.0f) {
                mFlyDir = kUp * -1.0f;
                speed = mEndSpeed;
                mFTimer0 = mFallTime;
                mRno2 = ActFall;
            } else {
                if (mDiveTime > 0.0f && mFTimer0 < mDiveTime) {
                    const f32 g = mFTimer0 / mDiveTime;
                    mFlyDir = mLaunchDir * g - kUp * (1.0f - g);
                }
                const f32 left = mFlyTime > 0.0f ? mFTimer0 / mFlyTime : 0.0f;
                speed = (1.0f - left) * mEndSpeed + mLaunchSpeed * left;
                mFTimer0 -= step;
            }
            moveTo(getPos() + mFlyDir * (speed * getDeltaTime()), mFlyDir, speed * kRollRate);
        } else {
            flyOn(mLaunchSpeed);
        }
        break;
    case ActFall:
        if (!checkContact())
            flyOn(mEndSpeed);
        break;
    // After the burst, the shell lingers until its timer runs out.
    case ActBurst:
        if (mFTimer1 <= 0.0f)
            finish(false);
        else
            mFTimer1 -= step;
        break;
    case ActShotDown:
        setTrans(false);
        finish(true);
        break;
    default:
        break;
    }
    if (mRno2 <= ActFall)
        mSynchroFlag |= 1;
}

// The end: the closing effect, with the shot-down sound when it was shot.
void uShellModelA4::finish(bool isShotDown) {
    switchOffHits();
    const ZeVector3 at = getPos();
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kEndEffect, &at, &kUp, nullptr, 0, 0, 0, getMoveLine() + 1);
    if (isShotDown) {
        sVelderSound* sound = sVelderSound::spInstance;
        if (rSoundRequest* request = sShA4ResMan.getSound(0); sound && request)
            sound->playSeAt(request, 3, this, at, this, 0);
    }
    endShell();
}

// Hides the shot and turns its attack node into the explosion sphere at `at`, under a new hit id and in
// a group of its own so that it hurts everyone, with the pad shake and sound; the shot ends when the
// explosion's time has run out.
void uShellModelA4::burstAt(const ZeVector3& at) {
    if (mShellType >= kTypeNum)
        return;
    const cShellA3Param& blast = kParamTable[mShellType].mBlast;
    setTrans(false);
    setAttackParam(&blast.mParam);
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        attack->mRadius = blast.mHitRadius;
        attack->mRadiusTimeNow = 0;
        attack->mGroup = reinterpret_cast<uintptr_t>(this);
        attack->mEntry = true;
        attack->setPoint(0, at);
        attack->setPoint(1, at);
        attack->mUniqueID = cHitUniqueID::newId();
        applyAttackParam(attack);
    }
    requestPadVibAt(1, kShA4Pad[mShellType].mStart, kShA4Pad[mShellType].mEnd, 10, at, 0, 500.0f);
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sShA4ResMan.getSound(0); sound && request)
        sound->playSeAt(request, 2, this, at, this, 0);
    mRno2 = ActBurst;
    mFTimer1 = blast.mMoveTimer;
}

void uShellModelA4::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)unit;
    (void)material;
    if (mRno2 == ActBurst)
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kHitEffect, &pos, &reversed, nullptr, 0, 0, 0, getMoveLine() + 1);
}

void uShellModelA4::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    (void)material;
    onHitCharacter(pos, normal, nullptr, u8(-1));
}

// Only attacks of the shot-down damage levels bring it down, never while it explodes.
void uShellModelA4::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)attack;
    (void)attacker;
    if (mMutekiTimer > 0 || (mUCharFlag0 & Flag0Explosion))
        return;
    if (damage && damage->mType == cHitTree::Node::TypeDamage && damage->mpAtckParam &&
        !(damage->mpAtckParam->mParam.DestructionLevel & kShotDownLevels))
        return;
    mRno2 = ActShotDown;
}
