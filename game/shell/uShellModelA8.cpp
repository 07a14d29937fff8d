#include "uShellModelA8.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectA3.h"
#include "uShellModelA1.h"

#include <algorithm>
#include <cmath>
#include <new>

ZE_CLASS_DEFINE(uShellModelA8, uShellModel, Unit)

namespace {

constexpr u8 kModelId = 0xA8;
constexpr f32 kAttackRadius = 80.0f;
constexpr f32 kBodyRadius = 120.0f;
constexpr f32 kBodyRadiusLarge = 200.0f;
constexpr f32 kLaunchSpeed = 60.0f;
constexpr f32 kShA8Arrival = 15.0f;
constexpr f32 kBobHeight = 5.046265f;
constexpr f32 kShA8Spin = -0.61086524f;  // radians a frame about the forward axis
constexpr f32 kSkimLow = 200.0f;
constexpr f32 kSkimHigh = 220.0f;
constexpr f32 kSkimStep = 20.0f;
constexpr u32 kShA8ProbeMask = 0x63000;
constexpr u32 kSmokeBit = 1u << 10;
constexpr u64 kBlastAttr = 0x20;

constexpr cShellA3Param blastRow(s32 point, s16 shrink, s16 blown, u64 attribute, f32 timer, f32 radius,
                                 f32 speed) {
    cShellA3Param r{};
    r.mParam = cHitParamRecord::attack(point, shrink, blown, 2, 6, 5.0f, 8, attribute, 16);
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    return r;
}

constexpr cHitParamRecord makeContactRecord() {
    cHitParamRecord r{};
    r.Point = 1;
    r.DestructionLevel = 16;
    return r;
}

const u32 kShA8Effects[] = {uShellModelA8::kStartEffect, uShellModelA8::kContactEffect};
cResMan sShA8Set[1];
const ShellResDesc kShA8Desc[1] = {
    {"model\\sh\\sha8\\sha8", {"SH\\SH_A808\\SH_A808"}, kShA8Effects, 2, nullptr, 0}};
const ShellResType kShA8Type[1] = {{0}};
const cShellResSets sShA8ResSets(sShA8Set, kShA8Desc, kShA8Type, false);

/// Turns `v` toward `to` by at most `limit` radians; true when the whole turn fitted.
bool bendToward(ZeVector3& v, const ZeVector3& to, f32 limit) {
    const ZeVector3 from = v;
    return rotateVecTowards(v, from, to, limit);
}

}  // namespace

const cHitParamRecord uShellModelA8::kContactRecord = makeContactRecord();
const cShellA3Param uShellModelA8::kBlastRows[2] = {
    blastRow(650, 4000, 5000, 0x23, 2.0f, 150.0f, 30.0f),
    blastRow(1, 1, 1, 0x80000000023ull, 3.0f, 300.0f, 33.3f),
};

uShellModelA8::uShellModelA8() {
    mpResMan = sShA8ResSets.getSet(0);
    setUnitCode(kModelId, 0);
    mShellType = 0;
}

uShellModelA8::uShellModelA8(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group,
                             cUnit* target, const BaseParam* record, s32 type) {
    mpResMan = sShA8ResSets.getSet(0);
    setUnitCode(kModelId, 0);
    if (!record || (type != 1 && type != 2)) {
        kill();
        return;
    }
    mShellType = u8(type);
    mKind = u8(type);
    if (!setup(start, dir, owner, group, target, *record))
        kill();
}

uShellModelA8::~uShellModelA8() {
    sVelderSound* sound = sVelderSound::spInstance;
    const cResMan* set = sShA8ResSets.getSet(0);
    if (rSoundRequest* request = sound && set && set->getItem() ? set->getSound(0) : nullptr)
        sound->stopSe(request, kFlightSound, this);
}

bool uShellModelA8::requestResources() { return sShA8ResSets.request(0); }
void uShellModelA8::releaseResources() { sShA8ResSets.release(0); }

bool uShellModelA8::bindResources() {
    if (!mHold.bind(sShA8ResSets, 0, this))
        return false;
    cResMan* set = sShA8ResSets.getSet(0);
    return set && set->applyModel(this);
}

void uShellModelA8::playSound(s32 no, f32 param14) {
    sVelderSound* sound = sVelderSound::spInstance;
    const cResMan* set = sShA8ResSets.getSet(0);
    rSoundRequest* request = sound && set && set->getItem() ? set->getSound(0) : nullptr;
    if (!request)
        return;
    sound->playSeJoint(request, no, this, this, -1, nullptr, 0);
    sound->setSeParam14(request, no, this, param14, 0);
}

// Builds the attack and body nodes (both off until the shot is under way) and sends the shot from `start`
// along `dir` toward its waiting point, the record's offset in the owner's model space.
bool uShellModelA8::setup(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group,
                          cUnit* target, const BaseParam& record) {
    mStartPos = start;
    mpTarget = target;
    mpHitParent = owner;
    setAttackParam(&kContactRecord);
    if (!mHit.init(this, 2, true))
        return false;
    cHitTree::Node* attack = mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
    cHitTree::Node* body =
        attack ? mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeCapsule) : nullptr;
    if (!body)
        return false;
    for (cHitTree::Node* node : {attack, body}) {
        node->setPoint(0, start);
        node->setPoint(1, start);
        node->mRadiusTimeNow = 0;
        node->mGroup = reinterpret_cast<uintptr_t>(group);
        node->mEntry = false;
    }
    attack->mRadius = kAttackRadius;
    attack->mUniqueID = cHitUniqueID::newId();
    applyAttackParam(attack);
    body->mRadius = kBodyRadius;
    mBaseParam = record;
    setPos(start);
    mSpeed = kLaunchSpeed;
    mMoveTimer = record.WaitFrame;
    mHomingInterval = mAnimationTimer = 0.0f;
    mIsBodyRot = mIsHitSmoke = mIsExplodeLarge = false;
    const auto* ownerCoord = zeCast<uCoord>(owner);
    const ZeMatrix ownerWorld = ownerCoord ? ownerCoord->getOwnWorldMatrix() : ZeMatrix::identity();
    mMoveTgt = transformPoint(record.WaitOfs, ownerWorld);
    mMoveVec = dir;
    setQuat(uShellModelShot::arcFromZ(normalisedOrSelf(dir)));
    mWaitVec = normalisedOrSelf(ownerWorld.row(2));
    playSound(kFlightSound, 0.5f);
    return true;
}

void uShellModelA8::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uShellModel::registerProperties(list);
    const auto page = [&](const char* caption, u16 flags) { list.addPage(this, caption, flags); };
    const auto vector = [&](const char* name, ZeVector3* field) {
        list.add(P(name, P::TypeVector3, 0, this, field));
    };
    const auto real = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    const auto flag = [&](const char* name, bool* field) { list.add(P(name, P::TypeBool, 0, this, field)); };
    page("ShellModelA8", P::FlagNoWrite | P::FlagSection);
    page("Basic", P::FlagNoWrite);
    vector("mMoveVec", &mMoveVec);
    vector("mMoveTgt", &mMoveTgt);
    vector("mWaitVec", &mWaitVec);
    vector("mAtckVec", &mAtckVec);
    real("mSpeed", &mSpeed);
    real("mMoveTimer", &mMoveTimer);
    real("mHomingInterval", &mHomingInterval);
    real("mAnimationTimer", &mAnimationTimer);
    flag("mIsBodyRot", &mIsBodyRot);
    flag("mIsHitSmoke", &mIsHitSmoke);
    flag("mIsExplodeLarge", &mIsExplodeLarge);
    list.addPageEnd(this);
    list.add(P("mChain", P::TypeClass, 0, this, &mChain));
    page("BaseParam", P::FlagSection);
    vector("mBaseParam.WaitOfs", &mBaseParam.WaitOfs);
    vector("mBaseParam.AtckVecOfs", &mBaseParam.AtckVecOfs);
    real("mBaseParam.WaitFrame", &mBaseParam.WaitFrame);
    real("mBaseParam.AtckAccel", &mBaseParam.AtckAccel);
    real("mBaseParam.AtckSpeedMax", &mBaseParam.AtckSpeedMax);
    real("mBaseParam.AtckRotAngle", &mBaseParam.AtckRotAngle);
    real("mBaseParam.AtckHomingAngleMax", &mBaseParam.AtckHomingAngleMax);
    real("mBaseParam.IntervalFrame", &mBaseParam.IntervalFrame);
    real("mBaseParam.ErrorDist", &mBaseParam.ErrorDist);
    list.addPageEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, &sShA8Set[0]));
    list.addPageEnd(this);
}

// Once, when the shot enters: the start effect, the tail chain and, for the attacking types, the flight to
// the waiting point with a short invulnerability; one hit takes its life.
void uShellModelA8::initRoutine() {
    uShellModel::initRoutine();
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(kStartEffect, nullptr, nullptr, this, 0, 0, 0, 0, kEffectLine, -1);
    mChain.setupRange(*this, 4, 0, nullptr, 0, 0);
    mChain.mPull = 0.0f;
    mChain.mSpring = 0.2f;
    mChain.mLoop = 6;
    mRno0 = RoutineUpdate;
    mRno1 = 0;
    mRno3 = 0;
    if (mShellType == 1 || mShellType == 2) {
        requestAction(ModeAction, ActFlyToWait);
        mMutekiTimer = kMutekiTime;
    } else {
        requestAction(ModeAction, ActIdle);
    }
    if (cHitTree::Node* body = mHit.getNode(1))
        body->mEntry = true;
    setLife(1.0f);
}

void uShellModelA8::update() {
    applyActionRequest();
    runMode();
    mChain.mEntry = true;
}

void uShellModelA8::updateWorldMatrix() {
    if (mIsBodyRot) {
        const ZeVector3 axis = normalisedOrSelf(quatToMatrix(getQuat()).row(2));
        const f32 half = kShA8Spin * getDeltaTime() * 0.5f;
        const f32 s = std::sin(half);
        setQuat(normalize(ZeQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(half)) * getQuat()));
    }
    uShellModel::updateWorldMatrix();
    mChain.move(*this);
}

void uShellModelA8::modeAction() {
    switch (mRno2) {
    case ActFlyToWait:
        flyToWaitPoint();
        break;
    case ActHover:
        hover();
        break;
    case ActHoming:
        attackHoming();
        break;
    case ActLowFlight:
        attackLowFlight();
        break;
    case ActExplode:
        explode();
        break;
    default:
        return;
    }
    updateFlipbook();
    updateHitNodes();
}

bool uShellModelA8::isContact() const {
    const cHitTree::Node* node = mHit.getNode(0);
    return isNodeHit(node);
}

// A contact with the scene at a slope gentler than the collision's wall angle.
bool uShellModelA8::isFloorContact() const {
    const cHitTree::Node* node = mHit.getNode(0);
    if (!node || (node->mType != cHitTree::Node::TypeContact && node->mType != cHitTree::Node::TypeRay))
        return false;
    const cAtckParam* record = node->getAtckParam();
    if (!record || !record->mScrHitFlag)
        return false;
    const sCollision* collision = sCollision::spInstance;
    const f32 wall = collision ? collision->mWallDegree : 80.0f;
    return angleBetween(kUp, record->mScrNormal) < wall * kDegree;
}

ZeVector3 uShellModelA8::forward() const { return quatToMatrix(getQuat()).row(2); }

void uShellModelA8::face(const ZeVector3& dir, f32 limit) {
    ZeQuaternion q = getQuat();
    rotateQuatTowards(q, normalisedOrSelf(forward()), normalisedOrSelf(dir), limit);
    setQuat(q);
}

void uShellModelA8::accelerateAndMove() {
    mSpeed = std::min(mSpeed + mBaseParam.AtckAccel, mBaseParam.AtckSpeedMax);
    setPos(getPos() + mMoveVec * (mSpeed * getDeltaTime()));
}

// Flies to the waiting point, slowing and turning harder as it nears it; it hovers once there, or
// attacks straight away if the wait runs out first. Any contact on the way blows it up.
void uShellModelA8::flyToWaitPoint() {
    if (isContact()) {
        requestAction(ModeAction, ActExplode);
        mIsExplodeLarge = true;
        return;
    }
    if (mMoveTimer <= 0.0f) {
        startAttack();
        return;
    }
    const f32 dt = getDeltaTime();
    mMoveTimer -= dt;
    const ZeVector3 pos = getPos();
    const f32 d = length(mMoveTgt - pos);
    mSpeed = d < 200.0f ? d * 0.005f * 60.0f : 60.0f;
    const f32 rate = (d < 270.0f ? 9.5f + 170.5f * d / 270.0f : 9.5f) * kDegree;
    bendToward(mMoveVec, normalisedOrSelf(mMoveTgt - pos), rate);
    face(mMoveVec, kPi);
    setPos(pos + mMoveVec * (mSpeed * dt));
    if (d < kShA8Arrival)
        arriveAtWaitPoint();
}

// Settles at the waiting point and starts to spin and bob, at a random phase of a random period.
void uShellModelA8::arriveAtWaitPoint() {
    setPos(mMoveTgt);
    mSpeed = 0.0f;
    requestAction(ModeAction, ActHover);
    mIsBodyRot = true;
    sVelderMain* main = sVelderMain::getInstance();
    const f32 r1 = main ? main->randomUnit() : 1.0f;
    const f32 r2 = main ? main->randomUnit() : 1.0f;
    mFTimer1 = 60.0f + 30.0f * r1;
    mFTimer0 = mFTimer1 * r2;
    mIsExplodeLarge = true;
}

// Hovers at the waiting point facing the target's bearing from the launch, bobbing over a random period
// of 60 to 90 frames, until the wait runs out.
void uShellModelA8::hover() {
    if (isContact()) {
        requestAction(ModeAction, ActExplode);
        mIsExplodeLarge = true;
        return;
    }
    if (mRno3 != 0) {
        startAttack();
        return;
    }
    if (mMoveTimer > 0.0f)
        mMoveTimer -= getDeltaTime();
    else
        mRno3 = 1;
    if (const auto* target = zeCast<uCoord>(mpTarget)) {
        ZeVector3 flat = target->getPos() - mStartPos;
        flat.y = 0.0f;
        if (length(flat) > kTiny)
            mWaitVec = normalize(flat);
    }
    face(mWaitVec, 0.2617994f);
    mFTimer0 += sVelderMain::getStepDelta();
    f32 phase;
    if (mFTimer0 >= mFTimer1) {
        mFTimer0 -= mFTimer1;
        phase = 1.0f;
    } else {
        phase = mFTimer0 / mFTimer1;
    }
    ZeVector3 pos = getPos();
    pos.y += std::cos(2.0f * kPi * phase) * kBobHeight;
    setPos(pos);
}

void uShellModelA8::startAttack() {
    const ZeVector3 f = forward();
    mMoveVec = f;
    mMoveTimer = kAttackTime;
    mSpeed = 0.0f;
    mHomingInterval = 0.0f;
    const auto* target = zeCast<uCoord>(mpTarget);
    mMoveTgt = target ? target->getPos() : getPos() + f * 10000.0f;
    const ZeVector3 unit = normalisedOrSelf(f);
    const f32 tilt = angleBetween(kUp, unit);
    // Pointing nearly straight up or down, the record's attack offset has no facing to turn with.
    if (tilt > 3.089233f || tilt < 0.05235988f) {
        mAtckVec = unit;
    } else {
        const ZeVector3 side = normalisedOrSelf(cross(kUp, unit));
        const ZeVector3 ahead = normalisedOrSelf(cross(side, kUp));
        const ZeVector3& o = mBaseParam.AtckVecOfs;
        mAtckVec = normalisedOrSelf(side * o.x + kUp * o.y + ahead * o.z);
    }
    if (cHitTree::Node* attack = mHit.getNode(0))
        attack->mEntry = true;
    const u8 next = mShellType == 1 ? ActHoming : mShellType == 2 ? ActLowFlight : ActExplode;
    requestAction(ModeAction, next);
    playSound(kAttackSound, 10.0f);
    mIsExplodeLarge = false;
}

// Type 1: first bends toward the attack direction by ten degrees a frame, then homes on the target while
// it speeds up; a contact or the end of the attack time blows it up.
void uShellModelA8::attackHoming() {
    if (isContact() || mMoveTimer <= 0.0f) {
        requestAction(ModeAction, ActExplode);
        mIsExplodeLarge = true;
        return;
    }
    mMoveTimer -= getDeltaTime();
    if (mRno3 == 0) {
        if (bendToward(mMoveVec, mAtckVec, 0.17453294f))
            mRno3 = 1;
        face(mMoveVec, kPi);
    } else {
        updateMoveTarget();
        steerHoming();
    }
    accelerateAndMove();
}

// Type 2: bends onto the attack direction, then flies level toward the target until the ground comes up
// ahead, then skims along it; touching the floor does not set it off, anything else does.
void uShellModelA8::attackLowFlight() {
    if ((isContact() && !isFloorContact()) || mMoveTimer <= 0.0f) {
        requestAction(ModeAction, ActExplode);
        mIsExplodeLarge = true;
        return;
    }
    mMoveTimer -= getDeltaTime();
    switch (mRno3) {
    case 0:
        accelerateAndMove();
        if (bendToward(mMoveVec, mAtckVec, 0.17453294f))
            mRno3 = 1;
        face(mMoveVec, kPi);
        break;
    case 1:
        updateMoveTarget();
        steerHorizontal();
        accelerateAndMove();
        if (probeGroundAhead()) {
            mMoveVec.y = 0.0f;
            mMoveVec = normalisedOrSelf(mMoveVec);
            mRno3 = 2;
        }
        face(mMoveVec, 0.08726647f);
        break;
    default:
        updateMoveTarget();
        steerHorizontal();
        accelerateAndMove();
        followGround();
        face(mMoveVec, 0.08726647f);
        break;
    }
}

// Every `IntervalFrame` frames the aim point moves to 100 above the target once it has drifted more than
// `ErrorDist` from it.
void uShellModelA8::updateMoveTarget() {
    const auto* target = zeCast<uCoord>(mpTarget);
    if (!target)
        return;
    mHomingInterval -= getDeltaTime();
    if (mHomingInterval > 0.0f)
        return;
    mHomingInterval += mBaseParam.IntervalFrame;
    if (length(mMoveTgt - target->getPos()) > mBaseParam.ErrorDist)
        mMoveTgt = target->getPos() + ZeVector3(0.0f, 100.0f, 0.0f);
}

// Bends the move toward the aim point while it stays within the homing angle; caught in smoke, the shot
// climbs instead.
void uShellModelA8::steerHoming() {
    const f32 a = mBaseParam.AtckRotAngle * kDegree;
    if (mIsHitSmoke) {
        bendToward(mMoveVec, kUp, 2.0f * a);
    } else {
        const ZeVector3 to = mMoveTgt - getPos();
        if (length(to) > kTiny && angleBetween(to, mMoveVec) < mBaseParam.AtckHomingAngleMax * kDegree)
            bendToward(mMoveVec, normalize(to), a);
    }
    face(mMoveVec, kPi);
}

// Turns the level heading toward the target by the record's rate while it stays within the homing angle;
// a shot caught in smoke climbs out of it instead.
void uShellModelA8::steerHorizontal() {
    if (!mpTarget)
        return;
    const f32 a = mBaseParam.AtckRotAngle * kDegree;
    if (mIsHitSmoke) {
        bendToward(mMoveVec, kUp, 2.0f * a);
        return;
    }
    if (mBaseParam.AtckRotAngle == 0.0f)
        return;
    const ZeVector3 m(mMoveVec.x, 0.0f, mMoveVec.z);
    ZeVector3 t = mMoveTgt - getPos();
    t.y = 0.0f;
    if (length(m) <= kTiny || length(t) <= kTiny)
        return;
    ZeVector3 flat = normalize(m);
    const ZeVector3 toward = normalize(t);
    if (angleBetween(flat, toward) >= mBaseParam.AtckHomingAngleMax * kDegree)
        return;
    bendToward(flat, toward, a);
    mMoveVec = flat;
}

// Looks 200 past this frame's move for the ground: on finding it the shot drops to skim height and its
// attack heads along the slope.
bool uShellModelA8::probeGroundAhead() {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return false;
    const ZeVector3 pos = getPos();
    const ZeVector3 u = normalisedOrSelf(pos - mOldPos);
    ZeVector3 hit;
    ZePlane plane;
    if (!collision->checkSegment(ZeLineSegment(mOldPos, pos + u * 200.0f), &hit, &plane, nullptr, 0,
                                 kShA8ProbeMask))
        return false;
    const ZeVector3 ahead = hit + mMoveVec * (mSpeed * getDeltaTime());
    ZeVector3 slope;
    if (!intersectRayPlane(slope, plane, ahead, kUp))
        return false;
    mAtckVec = normalisedOrSelf(slope - hit);
    setPos(hit + kUp * kSkimLow);
    return true;
}

// Keeps the skimming shot between its low and high skim heights over the ground below, sinking where
// there is none, and points the attack along the slope ahead.
void uShellModelA8::followGround() {
    probeGroundAhead();
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 pos = getPos();
    ZeVector3 hit;
    ZePlane plane;
    if (!collision || !collision->checkSegment(ZeLineSegment(pos, pos - ZeVector3(0.0f, 1000.0f, 0.0f)), &hit,
                                               &plane, nullptr, 0, kShA8ProbeMask)) {
        pos.y -= kSkimStep;
        setPos(pos);
        return;
    }
    const ZeVector3 ahead = hit + mMoveVec * (mSpeed * getDeltaTime());
    ZeVector3 slope;
    if (intersectRayPlane(slope, plane, ahead, kUp))
        mAtckVec = normalisedOrSelf(slope - hit);
    const f32 height = pos.y - hit.y;
    if (height < kSkimLow)
        pos.y += kSkimStep;
    else if (height > kSkimHigh)
        pos.y -= kSkimStep;
    setPos(pos);
}

// Two blasts 50 above the shot, the first without the blast attribute, then the flash and sound; the
// shot ends at once.
void uShellModelA8::explode() {
    setTrans(false);
    const ZeVector3 pos = getPos();
    for (u32 i = 0; i < 2; ++i) {
        uShellEffectA3* blast =
            addBlast(pos + ZeVector3(0.0f, 50.0f, 0.0f), pos + mMoveVec, &kBlastRows[i], 9, 0);
        if (cHitTree::Node* node = blast && i == 0 ? blast->getAttackNode() : nullptr)
            node->mAttr &= ~kBlastAttr;
    }
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kContactEffect, 0, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
    sVelderSound* sound = sVelderSound::spInstance;
    const cResMan* set = sShA8ResSets.getSet(0);
    if (rSoundRequest* request = sound && set && set->getItem() ? set->getSound(0) : nullptr) {
        sound->stopSe(request, kFlightSound, this);
        sound->playSeAt(request, kExplodeSound, this, pos, nullptr, 0);
    }
    setControlStatus(ControlNone);
    mHit.mSleep = true;
    kill();
}

void uShellModelA8::updateFlipbook() {
    for (u32 part = 2; part <= 9; ++part)
        setPartsDisp(part, false);
    mAnimationTimer += getDeltaTime();
    setPartsDisp(2 + u32(s32(mAnimationTimer)) % 8, true);
}

void uShellModelA8::updateHitNodes() {
    const ZeVector3 pos = getPos();
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        attack->setPoint(0, mOldPos);
        attack->setPoint(1, pos);
        if (attack->mType == cHitTree::Node::TypeContact || attack->mType == cHitTree::Node::TypeRay)
            attack->setAtckVec(mMoveVec);
    }
    if (cHitTree::Node* body = mHit.getNode(1)) {
        body->setPoint(0, mOldPos);
        body->setPoint(1, pos);
        body->mRadiusTimeNow = 0;
        body->mRadius = mIsExplodeLarge ? kBodyRadiusLarge : kBodyRadius;
    }
}

// Only attacks within the destruction mask hurt it; smoke turns it upward once, and a hit that uses up
// its life blows it up.
void uShellModelA8::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    if (mMutekiTimer > 0.0f || !attack)
        return;
    if (attack->mType != cHitTree::Node::TypeContact && attack->mType != cHitTree::Node::TypeRay)
        return;
    const cAtckParam* record = attack->getAtckParam();
    if (!record || !(record->mParam.DestructionLevel & kDestructionMask))
        return;
    calcDamage(damage, attack, attacker, false);
    if ((mUCharFlag0 & kSmokeBit) && !mIsHitSmoke) {
        mIsHitSmoke = true;
        bendToward(mMoveVec, kUp, 15.0f * kDegree);
    }
    if (mUCharFlag0 & Flag0LifeOut)
        requestAction(ModeAction, ActExplode);
}

void uShellModelA8::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)pos;
    (void)reversed;
    (void)unit;
    (void)material;
    const ZeVector3 at = getPos();
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kContactEffect, 0, &at, nullptr, nullptr, 0, 0, 0, kEffectLine);
}

void uShellModelA8::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    onHitCharacter(pos, normal, nullptr, material);
}
