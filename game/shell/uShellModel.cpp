/*
 * Gives model-based shells their common handling of hits and a set of helpers for launching,
 * timing and spawning. After uCharacter's collision update scanHits picks one contact and passes
 * it to the wall or character hook. The helpers assume that node 0 of mHit is the attack capsule
 * and node 1 the body, so the attack capsule has to be added first. The attack record must be
 * chosen before that capsule is made, since it is put on the node at that moment. Blasts and
 * bursts spawned here inherit the shell's owner and control status and use the shell as hit group.
 */
#include "uShellModel.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cEffectShell.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uModel.h"
#include "uShellEffectA3.h"
#include "uShellEffectAE.h"
#include "uVelderEffectEdit.h"

#include <algorithm>
#include <cmath>
#include <new>

ZE_CLASS_DEFINE_EX(uShellModel, uCharacter, Unit, 0, ZeClassInfo::FlagAbstract)

uShellModel::uShellModel() {
    mpHitParent = nullptr;
    mControlStatus = ControlNone;
    mpAtkParamList = nullptr;
    // Turns one flag on and another off and leaves the other bits as the base constructor set
    // them.
    mUCharFlag0 = (mUCharFlag0 | Flag0NoCull) & ~Flag0Radar;
}

void uShellModel::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uCharacter::registerProperties(list);
    list.addPage(this, "ShellModel");
    list.add(P("mShellType", P::TypeU8, 0, this, &mShellType));
    list.add(P("mSoundLevel", P::TypeU32, 0, this, &mSoundLevel));
    list.add(P("mStartPos", P::TypeVector3, 0, this, &mStartPos));
    list.add(P("mHit", P::TypeClass, 0, this, &mHit));
    list.addPageEnd(this);
}

// The flight values live in the derived classes, so they come in as pointers; the list keeps these
// addresses, and they must belong to this object. The two vectors can be viewed but not edited.
void uShellModel::addFlightProperties(ZePropertyList& list, f32* moveTimer, f32* changeCtrlTimer,
                                      ZeVector3* dir, f32* speed, f32* acceleration,
                                      ZeVector3* explosionVec) {
    using P = ZeProperty;
    list.add(P("mMoveTimer", P::TypeF32, 0, this, moveTimer));
    list.add(P("mChangeCtrlTimer", P::TypeF32, 0, this, changeCtrlTimer));
    list.add(P("mDir", P::TypeVector3, P::FlagReadOnly, this, dir));
    list.add(P("mSpeed", P::TypeF32, 0, this, speed));
    list.add(P("mAcceleration", P::TypeF32, 0, this, acceleration));
    list.add(P("mExplosionVec", P::TypeVector3, P::FlagReadOnly, this, explosionVec));
}

void uShellModel::updateCollision() {
    uCharacter::updateCollision();
    scanHits();
}

// After the hit pass: the first contact node that struck something alerts the owner's enemies at the
// contact and calls the wall or character hook; each contact node passed over without a hit calls
// `onNoContact`.
void uShellModel::scanHits() {
    // Contacts are handled only in the update routine, so a shell that is starting or ending calls
    // no hook.
    if (mRno0 != RoutineUpdate)
        return;
    const cAtckParam* contact = nullptr;
    // Stops at the first usable contact. With nodes that miss, hit and hit, onNoContact runs once,
    // the second node's contact is handled and the third is not looked at.
    for (u32 i = 0; i < mHit.getNum() && !contact; ++i) {
        cHitTree::Node* node = mHit.getNode(i);
        if (!node || node->mType != cHitTree::Node::TypeContact)
            continue;
        if (isNodeHit(node)) {
            contact = node->getAtckParam();
            continue;
        }
        onNoContact();
    }
    if (!contact)
        return;
    // An owner that is absent or not a uCharacter alerts nobody, but the hit is still passed on.
    if (auto* owner = zeCast<uCharacter>(mpHitParent))
        owner->alertEnemies(contact->mPos, mSoundLevel);
    // The stage takes precedence: a contact with this flag goes to the wall hook alone, even if it
    // also names a damage node.
    if (contact->mScrHitFlag) {
        onHitGeometry(contact->mPos, contact->mScrNormal, contact->mScrAttr, u8(contact->mScrMaterial));
        return;
    }
    // May be null when the contact has no damage node, so overrides of onHitCharacter have to
    // accept a null unit.
    cUnit* unit = contact->mpDmgNode ? contact->mpDmgNode->mpUnit : nullptr;
    // The attack vector is reversed, so the hook gets a direction pointing back to where the hit
    // came from.
    onHitCharacter(contact->mPos, ZeVector3(-contact->mVec.x, -contact->mVec.y, -contact->mVec.z), unit,
                   u8(contact->mObjMaterial));
}

// Builds the quaternion that turns `axis` onto `to`; both must have unit length, because the dot
// product is used as the cosine of the angle.
ZeQuaternion uShellModel::arcRotation(const ZeVector3& axis, const ZeVector3& to) {
    const f32 d = dot(axis, to);
    // Near a half turn s below goes to 0 and the division would break down, so a fixed axis is
    // used. For the z axis that launchStraight passes, this is the y axis.
    if (d < -0.999f) {
        // A half turn about an axis across `axis`.
        const ZeVector3 across = axis.z != 0.0f ? ZeVector3(0.0f, 1.0f, 0.0f) : ZeVector3(0.0f, 0.0f, 1.0f);
        return ZeQuaternion(across.x, across.y, across.z, std::cos(3.1415927f / 2.0f));
    }
    // s is twice the cosine of half the angle, so the cross product over s has the length of the
    // half angle's sine. For 90 degrees d is 0, s is 1.414, and both w and the vector's length are
    // 0.707.
    const f32 s = std::sqrt((d + 1.0f) * 2.0f);
    const ZeVector3 c = cross(axis, to) * (1.0f / s);
    return ZeQuaternion(c.x, c.y, c.z, s / 2.0f);
}

bool uShellModel::hasMetDamage(const cHitTree::Node* node) {
    if (!isAttackNode(node))
        return false;
    const cAtckParam* block = node->getAtckParam();
    // Looks only for a damage node; the stage flag plays no part in the answer.
    return block && block->mpDmgNode;
}

bool uShellModel::isUnderWater(const ZeVector3& point) {
    const cGameAreas* area = cGameAreas::getInstance();
    return area && area->isUnderWater(point);
}

// Without sVelderMain the answer is a constant 10, so callers still get a usable number, though
// not a varying one.
u32 uShellModel::nextRandom() {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() : 10u;
}

// Height is ignored: from (0, 0, 0) to (3, 50, 4) the distance is 5.
f32 uShellModel::horizontalDistance(const ZeVector3& a, const ZeVector3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// Turns the model and sets its speed from the same rounded yaw, so it faces the way it moves. A
// yaw of 0.5 gives 325 steps, or about 0.4985. The aim's height is not used, so the flight starts
// level.
void uShellModel::faceSteppedYaw(const ZeVector3& start, const ZeVector3& aim, f32 speed) {
    const f32 yaw = std::atan2(aim.x - start.x, aim.z - start.z);
    const f32 stepped = f32(s32(yaw * 651.8986f) & 0xFFF) * 0.0015339808f;
    ZeQuaternion q = ZeQuaternion::identity();
    rotateQuatY(q, stepped);
    setQuat(q);
    mSpd = normalisedOrSelf(transformVector(kForward, quatToMatrix(q))) * speed;
}

void uShellModel::playAt(const char* name, s32 no, cUnit* emitter, const ZeVector3& at, cUnit* unit) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(name, no, emitter, at, unit, 1);
}

void uShellModel::applyAttackParam(cHitTree::Node* node) const {
    if (node)
        node->setAtckParam(mpAtkParamList);
}

bool uShellModel::bindHeldSet(bool& held, bool (*request)(), cResMan& set) {
    // Raised before the request is answered, so the caller sees the set as held even when this
    // returns false.
    held = true;
    if (!request())
        return false;
    return set.applyModel(this) && set.applySound(this, 0);
}

// Control is given up on the call after the timer has run out, not on the one that empties it: a
// timer of 1 at dt 1 goes to 0 first and the next call sets ControlNone.
void uShellModel::countDownControl(f32& timer, f32 dt) {
    if (timer > 0.0f)
        timer -= dt;
    else
        setControlStatus(ControlNone);
}

void uShellModel::runTimedFlight(f32& moveTimer, f32& changeCtrlTimer, bool counting, u8 endAction, f32 dt) {
    // Pauses only the move timer; the control timer below runs on regardless.
    if (counting) {
        if (moveTimer > 0.0f)
            moveTimer -= dt;
        else
            requestAction(ModeAction, endAction);
    }
    countDownControl(changeCtrlTimer, dt);
    // Comes after the timers and before runMode, so an end action requested above can be taken up
    // before this frame's mode runs.
    applyActionRequest();
    runMode();
}

// The common start of a straight shot: aims at `aim` at the row's speed under full gravity, with the
// attack and body capsules.
bool uShellModel::launchStraight(const cShellParam& row, const ZeVector3& start, const ZeVector3& aim,
                                 cUnit* owner, cUnit* group, ZeVector3& dir) {
    setPos(start);
    mStartPos = start;
    // Set before the capsules are added, because the attack capsule receives its record when it is
    // created.
    setAttackParam(&row.mParam);
    // Also handed back to the caller. If aim equals start the vector stays zero, and so does the
    // launch speed.
    dir = normalisedOrSelf(aim - start);
    mSpd = dir * row.mSpeed;
    mRate.y = -0.98f;
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), dir));
    mpHitParent = owner;
    // Attack first, body second: this gives them the indices 0 and 1 that aimAttack, placeBody and
    // rearmAttack rely on. Both begin with no length at the start point.
    if (!initAttackCapsule(start, start, row.mHitRadius, group) ||
        !addBodyCapsule(start, start, row.mHitRadius, group, true))
        return false;
    mUCharFlag1 &= ~Flag1Alive;
    return true;
}

// Meant to be called every frame after beginHiddenWait, which loads the timer; the shell ends on
// the first call that finds it used up.
void uShellModel::endAfterWait() {
    if (mFTimer0 > 0.0f) {
        mFTimer0 -= frameStep();
        return;
    }
    endShell();
}

bool uShellModel::beginHiddenWait(f32 wait) {
    // mRno3 serves as a latch, so the timer is loaded once and only the first call answers true.
    if (mRno3 != 0)
        return false;
    setTrans(false);
    mRno3 = 1;
    mFTimer0 = wait;
    return true;
}

// Puts the attack capsule back to work with another record and radius. It gets a new id, as a
// newly added capsule does, and its group changes from the one given at launch to the shell
// itself.
void uShellModel::rearmAttack(const cHitParamRecord* record, f32 radius) {
    setAttackParam(record);
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        attack->mRadius = radius;
        attack->mRadiusTimeNow = 0;
        attack->mGroup = reinterpret_cast<uintptr_t>(this);
        attack->mEntry = true;
        attack->mUniqueID = cHitUniqueID::newId();
        attack->setAtckParam(record);
    }
}

void uShellModel::aimAttack(const ZeVector3& from, const ZeVector3& to, const ZeVector3& dir) {
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        attack->setPoint(0, from);
        attack->setPoint(1, to);
        // This vector is the one scanHits reverses for the character hook, so it should follow the
        // flight direction.
        if (isAttackNode(attack) && attack->mpAtckParam)
            attack->mpAtckParam->mVec = dir;
    }
}

void uShellModel::placeBody(const ZeVector3& from, const ZeVector3& to) {
    if (cHitTree::Node* body = mHit.getNode(1)) {
        body->setPoint(0, from);
        body->setPoint(1, to);
    }
}

void uShellModel::switchOffHits() {
    // Covers the attack and body nodes only; any further node keeps its state. rearmAttack can
    // switch node 0 on again.
    for (u32 i = 0; i < 2; ++i) {
        if (cHitTree::Node* node = mHit.getNode(i))
            node->mEntry = false;
    }
}

uShellEffectA3* uShellModel::addBlast(const ZeVector3& start, const ZeVector3& target,
                                      const cShellA3Param* row, u8 type, u8 isChain) {
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3));
    if (!memory)
        return nullptr;
    auto* blast = new (memory)
        uShellEffectA3(start, target, mpHitParent, this, row, type, 0, isChain, uShellEffectA3::kOwnRadius);
    blast->mControlStatus = mControlStatus;
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kMoveLine, blast);
    return blast;
}

// A returned pointer does not prove that the burst was set up: for a kind past the table the burst
// kills itself in its constructor and is still returned. Null means that no memory was given.
uShellEffectAE* uShellModel::addBurst(const ZeVector3& origin, const ZeVector3& dir, u8 kind) {
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectAE));
    if (!memory)
        return nullptr;
    auto* burst = new (memory) uShellEffectAE(origin, dir, mpHitParent, this, kind);
    burst->mControlStatus = mControlStatus;
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kMoveLine, burst);
    return burst;
}

void uShellModel::lightTrail(u32 effect, u8& trailOn) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind2(effect, nullptr, nullptr, this, 0, kSynchroTrail, 0, 0, kEffectLine, 0);
    // The flag and trailOn are set even if no effect manager was there to show the trail, so a
    // caller testing trailOn does not ask again.
    mSynchroFlag |= kSynchroTrail;
    trailOn = 1;
}

// Returns how many whole steps are still to be made, at most `most`: time 7.9 with 5 done leaves
// 2. The sign is tested before the cast, as a negative count would turn into a huge unsigned one.
u32 uShellModel::dueSteps(f32 stepTime, s32 stepCount, u32 most) {
    const s32 due = s32(stepTime) - stepCount;
    return due > 0 ? std::min(u32(due), most) : 0;
}

// Takes x and z from the owner's root joint but keeps the start's height. An owner that is no
// uModel or has no joint 0 gives the start back.
ZeVector3 uShellModel::rootTail(const cUnit* owner, const ZeVector3& start) {
    const auto* model = zeCast<uModel>(owner);
    if (!model || !model->getJoint(0))
        return start;
    ZeVector3 root;
    model->getJointWorldPos(root, 0);
    return ZeVector3(root.x, start.y, root.z);
}

// `nodes` has to leave room for the capsules added later, such as the body one.
cHitTree::Node* uShellModel::initAttackCapsule(const ZeVector3& from, const ZeVector3& to, f32 radius,
                                               cUnit* group, u32 nodes, bool withDamageInfo) {
    if (!mHit.init(this, nodes, withDamageInfo))
        return nullptr;
    return addAttackCapsule(from, to, radius, group);
}

cHitTree::Node* uShellModel::addAttackCapsule(const ZeVector3& from, const ZeVector3& to, f32 radius,
                                              cUnit* group) {
    cHitTree::Node* attack = mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
    if (!attack)
        return nullptr;
    attack->setPoint(0, from);
    attack->setPoint(1, to);
    attack->mGroup = reinterpret_cast<uintptr_t>(group);
    attack->mRadius = radius;
    attack->mRadiusTimeNow = 0;
    attack->mEntry = true;
    attack->mUniqueID = cHitUniqueID::newId();
    // Uses the record held at this moment; one chosen later has to be put on the node again, as
    // rearmAttack does.
    applyAttackParam(attack);
    return attack;
}

// Adds a node that takes damage, so it gets neither an attack record nor an id. It needs mHit
// initialised, and `entry` lets a shell create it switched off.
cHitTree::Node* uShellModel::addBodyCapsule(const ZeVector3& from, const ZeVector3& to, f32 radius,
                                            cUnit* group, bool entry) {
    cHitTree::Node* body = mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeCapsule);
    if (!body)
        return nullptr;
    body->setPoint(0, from);
    body->setPoint(1, to);
    body->mRadius = radius;
    body->mRadiusTimeNow = 0;
    body->mGroup = reinterpret_cast<uintptr_t>(group);
    body->mEntry = entry;
    return body;
}
