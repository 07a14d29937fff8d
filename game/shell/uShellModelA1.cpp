/*
 * Builds and runs a small shot that moves by the velocity and rate stored in it and dies at the
 * first surface ahead or when its life is used up. setupShot makes node 0 the attacker and node 1
 * the part that can be struck. update runs the current action first and then stretches both nodes
 * along the coming movement. Either cause of death only requests action 1, so die runs from a
 * later update by way of applyActionRequest and modeAction.
 */
#include "uShellModelA1.h"

#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "rModel.h"
#include "sCollision.h"
#include "sResource.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE_EX(uShellModelA1, uShellModel, Unit, 0x05A10000, 0)
ZE_CLASS_DEFINE_EX(uShellModelA2, uShellModel, Unit, 0x05A20000, 0)

namespace {

constexpr const char* kModelPath = "model\\sh\\sha1\\sha1";
constexpr u32 kShA1MoveTimer = 120;
constexpr f32 kSpeedA1 = 70.0f;
constexpr f32 kSpeedA2 = 20.0f;
constexpr f32 kShA1Acceleration = -0.01f;
constexpr f32 kShA1OppositeDot = -0.999f;

}  // namespace

// The cross product and 1 + d, once normalised, form the half-angle quaternion without any
// trigonometry. For +X the axis is (0, 1, 0) and d is 0, giving about (0, 0.707, 0, 0.707), a
// quarter turn about Y. A zero vector gives no rotation.
ZeQuaternion uShellModelShot::arcFromZ(const ZeVector3& to) {
    const ZeVector3 z(0.0f, 0.0f, 1.0f);
    const f32 d = dot(z, to);
    // Near -Z both the axis and 1 + d shrink to 0 and could not be normalised. The limit catches
    // directions within about 2.6 degrees of it.
    if (d < kShA1OppositeDot)
        return ZeQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const ZeVector3 axis = cross(z, to);
    return normalize(ZeQuaternion(axis.x, axis.y, axis.z, 1.0f + d));
}

namespace {

constexpr cCharParamData makeShotRecord() {
    cCharParamData record{};
    record.mLifeMax = 30;
    record.mDestructionLevel = 0x17FFF;
    return record;
}

}  // namespace

const cCharParamData uShellModelShot::kCharParamData = makeShotRecord();

bool uShellModelShot::setupShot(cUnit* group, f32 radius) {
    mUCharFlag1 &= ~Flag1Alive;
    setJumpRno4();
    if (!mHit.init(this, 2, true)) {
        kill();
        return false;
    }
    const ZeVector3 pos = getPos();
    // The contact sphere must be added first, since update fetches the attack as node 0. Both ends
    // start at the shot's position, so each node is a plain sphere until update spans it.
    for (s32 type : {cHitTree::Node::TypeContact, cHitTree::Node::TypeDamage}) {
        cHitTree::Node* node = mHit.addNode(type, cHitTree::Node::ShapeSphere);
        if (!node) {
            kill();
            return false;
        }
        node->setPoint(0, pos);
        node->setPoint(1, pos);
        node->mRadius = radius;
        node->mRadiusTimeNow = 0;
        node->mEntry = true;
        // Only the attack sphere spares its group; the receiving sphere can be struck by anyone.
        if (type == cHitTree::Node::TypeContact) {
            node->mGroup = reinterpret_cast<uintptr_t>(group);
            node->mUniqueID = cHitUniqueID::newId();
            applyAttackParam(node);
        }
    }
    // Each shot points at its own mCharParam, while the record applied to it is one constant
    // shared by all small shots.
    mpCharParam = &mCharParam;
    applyCharParam(&kCharParamData);
    mRno0 = mRno1 = mRno2 = mRno3 = 0;
    requestAction(ModeAction, 0);
    mStartPos = pos;
    return true;
}

void uShellModelShot::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
}

// Each frame: the action, then both spheres span the path of one frame's velocity ahead.
void uShellModelShot::update() {
    applyActionRequest();
    runMode();
    // die may have ended the shot within runMode, and its nodes must then not be placed again.
    if (mStatus & StatusDeathHandled)
        return;
    const ZeVector3 from = getPos();
    // A velocity of (0, 0, 70) makes each node a capsule 70 long, so a fast shot does not skip
    // what lies between two frames.
    const ZeVector3 to = from + mSpd;
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        attack->setPoint(0, from);
        attack->setPoint(1, to);
        if (attack->mType == cHitTree::Node::TypeContact || attack->mType == cHitTree::Node::TypeRay)
            attack->setAtckVec(mSpd);
    }
    placeBody(from, to);
}

void uShellModelShot::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    if (mMutekiTimer > 0.0f)
        return;
    // The damage has to be worked out before the life-out flag is read, so that the hit that uses
    // up the life also brings the shot down.
    calcDamage(damage, attack, attacker, false);
    if (mUCharFlag0 & Flag0LifeOut)
        onShotDown();
}

void uShellModelShot::onShotDown() { requestAction(ModeAction, 1); }

// Below the epsilon the direction becomes the tiny velocity itself, not the previous heading. It
// then has no unit length, and arcFromZ turns a shot at rest to face +Z.
void uShellModelShot::updateFlyDir() { mFlyDir = length(mSpd) < kZeEpsilon ? mSpd : normalize(mSpd); }

// Without a collision system the answer is 0, which fly takes as a clear path.
u32 uShellModelShot::lookAhead(ZeVector3& point, ZePlane& plane) const {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return 0;
    const ZeVector3 from = getPos();
    return collision->checkSegment(ZeLineSegment(from, from + mSpd), &point, &plane, nullptr, 0,
                                   kLookAheadMask);
}

uShellModelA1::uShellModelA1() : uShellModelA1(0xA1, kSpeedA1) {}

uShellModelA1::uShellModelA1(u8 id, f32 speed) {
    setUnitCode(id, 0);
    setupA1(speed);
}

uShellModelA2::uShellModelA2() : uShellModelA1(0xA2, kSpeedA2) {}

// The hit nodes come first, so a failure there loads no model. A missing model kills the unit even
// though its nodes are already built.
bool uShellModelA1::setupA1(f32 speed) {
    if (!setupShot(nullptr, kHitRadius))
        return false;
    sResource* resources = sResource::spInstance;
    cResource* model = resources
                           ? resources->getResource(&rModel::sClassRecord, kModelPath, sResource::RequestLoad)
                           : nullptr;
    if (!model) {
        kill();
        return false;
    }
    setModel(static_cast<rModel*>(model));
    // Gives back the reference obtained from getResource, and only after the unit has been handed
    // the model.
    model->release();
    mSpeed = speed;
    mMoveTimer = kShA1MoveTimer;
    mAcceleration = kShA1Acceleration;
    mSoundLevel = 0;
    return true;
}

void uShellModelA1::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, getGroupName());
    list.add(P("mMoveTimer", P::TypeU32, 0, this, &mMoveTimer));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mAcceleration", P::TypeF32, 0, this, &mAcceleration));
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

void uShellModelA1::modeAction() {
    switch (mRno2) {
    case 0:
        fly();
        break;
    case 1:
        die();
        break;
    default:
        break;
    }
}

// The registry shot's flight: the speed changes by `mRate` each frame; the first static surface ahead
// stops it there and it dies.
void uShellModelA1::fly() {
    // The velocity changes before the heading and the look-ahead, so both use this frame's value:
    // 70 with a rate of -1 tests a path of 69.
    mSpd = mSpd + mRate;
    updateFlyDir();
    setQuat(arcFromZ(mFlyDir));
    ZeVector3 point;
    ZePlane plane;
    if (!lookAhead(point, plane))
        return;
    requestAction(ModeAction, 1);
    setPos(point);
    // With no velocity left, update shrinks both nodes to the point of impact and the shot stays
    // there until die runs.
    mSpd = ZeVector3();
}

void uShellModelA1::die() {
    // Moves the routine on from the RoutineUpdate value set by initRoutine.
    ++mRno0;
    const ZeVector3 pos = getPos();
    // The effect points straight up whether the shot met a surface or was shot down.
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kDieEffect, &pos, &up, nullptr, 0, 0, 0, getMoveLine() + 1);
    endShell();
}
