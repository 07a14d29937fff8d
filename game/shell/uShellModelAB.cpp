/*
 * Lobs a lump along a parabola fixed at launch and breaks it into stage debris when it hits the
 * stage or a unit, loses its life or runs out of time. setup validates the type, makes the hit
 * capsules and has fitArc work out the curve; fly then advances horizontally by mSpd and takes the
 * height from getArcHeight. Stage hits, time-out and lost life request a break action that a later
 * update carries out through breakApart, while onAttackContact breaks the lump on the spot. Both
 * ways advance mRno0, which keeps a later contact from breaking it again.
 */
#include "uShellModelAB.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "cStageDebris.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellModelA1.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uShellModelAB, uShellModel, Unit, uShellModelAB::kClassId, 0)

namespace {

constexpr u32 kShABPartNum = 20;  // parts 1-20 are the pieces
constexpr f32 kSurfaceGap = 50.0f;
const u32 kShABEffects[] = {uShellModelAB::kStageHard, uShellModelAB::kStageSoft, uShellModelAB::kPieceEffect,
                            uShellModelAB::kMechHit, uShellModelAB::kUnitHit};
// One set serves the whole class, so its release concerns every shot that uses it.
cResMan sShABResMan;

constexpr cShellA3Param shABMakeRow() {
    cShellA3Param r{};
    r.mParam = cHitParamRecord::attack(500, 3000, 3500, 5, 5, 10.0f, 30, 0x4000004, 16);
    r.mMoveTimer = 120.0f;
    r.mHitRadius = 75.0f;
    r.mSpeed = 100.0f;
    r.mAcceleration = -0.01f;
    return r;
}

}  // namespace

const cShellA3Param uShellModelAB::kParamTable[kTypeNum] = {shABMakeRow()};

uShellModelAB::uShellModelAB() { mpResMan = &sShABResMan; }

uShellModelAB::uShellModelAB(const ZeVector3& start, const ZeVector3& aim, f32 ratioNum, f32 ratioDen,
                             f32 speed, cUnit* owner, cUnit* group, u8 type) {
    mpResMan = &sShABResMan;
    setUnitCode(kModelId, type);
    // A refused set-up, from an unknown type or a capsule that could not be made, ends the shot
    // here.
    if (!setup(start, aim, ratioNum, ratioDen, speed, owner, group, type))
        kill();
}

uShellModelAB::~uShellModelAB() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModelAB::requestResources() {
    // The chain stops at the first step that fails, so a false result can leave the set partly
    // filled.
    return sShABResMan.create(0) && sShABResMan.setModel("model\\sh\\shab\\shab") &&
           cStageDebris::getInstance().requestShellPartResources() &&
           sShABResMan.setEffectList(reinterpret_cast<const u8*>(kShABEffects), u32(sizeof(kShABEffects))) &&
           sShABResMan.setSe("SH\\SH_AB13\\SH_AB13", 0);
}

void uShellModelAB::releaseResources() {
    // Gives back the debris system's shell part resources as well, which requestResources asked
    // for together with this set.
    sShABResMan.release();
    cStageDebris::getInstance().releaseShellPartResources();
}

// Aims the lob: a steady horizontal speed toward `aim` on a curve through a midpoint raised by the given
// share of half the run; an aim right above the start is moved 10 across so the run has a direction.
bool uShellModelAB::setup(const ZeVector3& start, const ZeVector3& aim, f32 ratioNum, f32 ratioDen, f32 speed,
                          cUnit* owner, cUnit* group, u8 type) {
    if (type >= kTypeNum)
        return false;
    const cShellA3Param& row = kParamTable[type];
    ZeVector3 target = aim;
    // A start of (0, 0, 0) and an aim of (0, 50, 0) give a target of (0, 51, 10); without the
    // shift the run would have no horizontal direction to fly or fit along.
    if (uShellModel::horizontalDistance(start, target) < 1.0f)
        target = target + ZeVector3(0.0f, 1.0f, 10.0f);
    // Has to be stored before fitArc, whose arcDistance calls measure from mStartPos.
    mStartPos = start;
    setPos(start);
    mShellType = type;
    setAttackParam(&row.mParam);
    mpHitParent = owner;
    if (!initAttackCapsule(start, start, row.mHitRadius, group) ||
        !addBodyCapsule(start, start, row.mHitRadius, group, true))
        return false;
    mpCharParam = &mCharParam;
    applyCharParam(&uShellModelShot::kCharParamData);
    // A speed of exactly 0 asks for the row's own, here 100.
    if (speed == 0.0f)
        speed = row.mSpeed;
    faceSteppedYaw(start, target, speed);
    fitArc(start, target, ratioNum, ratioDen);
    mTargetPos = target;
    mMoveTimer = row.mMoveTimer;
    mUCharFlag1 &= ~Flag1Alive;
    mSoundLevel = row.mSoundLevel;
    mJump.mRno = cJump::PhaseOff;
    mRno0 = mRno1 = mRno2 = mRno3 = 0;
    requestAction(ModeAction, ActFly);
    return true;
}

void uShellModelAB::fitArc(const ZeVector3& start, const ZeVector3& aim, f32 ratioNum, f32 ratioDen) {
    const f32 l = uShellModel::horizontalDistance(start, aim);
    ZeVector3 u(aim.x - start.x, 0.0f, aim.z - start.z);
    // A run shorter than kTiny leaves the vector undivided, which avoids a division by zero.
    if (l >= kTiny)
        u = u * (1.0f / l);
    // A zero in either ratio value counts as 1. A run of 1000 with a ratio of 1 to 2 gives 250,
    // and with both at 0 it gives 500.
    const f32 h = (ratioNum != 0.0f ? ratioNum : 1.0f) / (ratioDen != 0.0f ? ratioDen : 1.0f) * l / 2.0f;
    const ZeVector3 mid = start + u * (l / 2.0f) + ZeVector3(0.0f, h, 0.0f);
    // The matrix must be in place before the next line, since arcDistance reads it for both
    // points.
    mArcMtx = flatTurnOntoX(u);
    // The height of the midpoint is measured from the start, not from the line to the aim. For a
    // level run of 1000 and a height of 250, the curve through both points has A = -0.001 and B =
    // 1: 500 along gives 250, 1000 along gives 0.
    fitParabola(arcDistance(mid), h, arcDistance(aim), aim.y - start.y, mArcA, mArcB);
    mArcC = 0.0f;
}

f32 uShellModelAB::arcDistance(const ZeVector3& point) const {
    return distanceAlongX(mArcMtx, mStartPos, point);
}

f32 uShellModelAB::getArcHeight(const ZeVector3& point) const {
    const f32 g = arcDistance(point);
    // The curve goes on past the aim, so a lump that meets nothing keeps sinking: with A = -0.001
    // and B = 1, 1200 along is 240 below the start.
    return mArcA * g * g + mArcB * g + mArcC + mStartPos.y;
}

void uShellModelAB::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "ShellModelAB Parameter");
    list.add(P("mMoveTimer", P::TypeF32, 0, this, &mMoveTimer));
    list.add(P("mSpd", P::TypeVector3, 0, this, &mSpd));
    list.add(P("mAcceleration", P::TypeF32, 0, this, &mAcceleration));
    // This entry points at the shared set, not at a member of the shot.
    list.add(P("mResMan", P::TypeClass, 0, this, &sShABResMan));
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModelAB::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    return bindHeldSet(mIsResRequested, &requestResources, sShABResMan);
}

void uShellModelAB::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    // The pieces stay hidden during the flight and part 0 is left as it is; breakParts later hands
    // pieces to the debris system.
    for (u32 part = 1; part <= kShABPartNum; ++part)
        setPartsDisp(part, false);
}

void uShellModelAB::update() {
    // Requests are taken up here, ahead of runMode, so a break requested inside fly runs on the
    // next update.
    applyActionRequest();
    runMode();
    if (mStatus & StatusDeathHandled)
        return;
    // Stretches both hit shapes over the coming step, replacing the span fly has just set. The end
    // point follows mSpd in a straight line, not the curve.
    const ZeVector3 ahead = getPos() + mSpd * getDeltaTime();
    aimAttack(getPos(), ahead, normalisedOrSelf(mSpd));
    placeBody(getPos(), ahead);
}

void uShellModelAB::modeAction() {
    switch (mRno2) {
    case ActFly:
        fly();
        break;
    case ActBreak:
        breakApart(true);
        break;
    case ActBreakSilent:
        breakApart(false);
        break;
    default:
        break;
    }
}

void uShellModelAB::breakApart(bool withSound) {
    // Leaves RoutineUpdate, the state onAttackContact tests for, before the pieces are thrown.
    ++mRno0;
    breakParts(withSound);
    endShell();
}

// One frame of the lob along the curve: out of time it breaks apart silently; a stage hit shows the
// surface's effect and breaks it just off the surface.
void uShellModelAB::fly() {
    ZeVector3 next = getPos() + mSpd * getDeltaTime();
    // The curve decides the height, so any vertical part of mSpd has no effect on where the lump
    // goes.
    next.y = getArcHeight(next);
    mFlyDir = normalisedOrSelf(mSpd);
    cHitTree::Node* attack = mHit.getNode(0);
    if (attack) {
        attack->setPoint(0, getPos());
        attack->setPoint(1, next);
        if (isAttackNode(attack) && attack->mpAtckParam)
            attack->mpAtckParam->mVec = normalisedOrSelf(mFlyDir);
    }
    placeBody(getPos(), next);
    setPos(next);
    setQuat(arcRotation(uShellModel::kForward, mFlyDir));
    mMoveTimer -= sVelderMain::getStepDelta();
    // At a step of 1 the row's 120 runs out on the 120th call. Returning here lets the time-out
    // win over a stage hit in the same frame.
    if (mMoveTimer <= 0.0f) {
        requestAction(ModeAction, ActBreakSilent);
        return;
    }
    if (!isNodeHit(attack) || !isAttackNode(attack))
        return;
    const cAtckParam* block = attack->getAtckParam();
    if (!block || !block->mScrHitFlag)
        return;
    const ZeVector3 hit = block->mScrHitPos;
    const ZeVector3 normal = block->mScrNormal;
    const u32 attr = block->mScrAttr;
    // Bit 0x4 is tested first, so 0x5 counts as hard. With none of the three bits set there is no
    // effect, but the lump still breaks.
    const u32 id = (attr & 0x4) ? kStageHard : (attr & 0x3) ? kStageSoft : 0;
    if (sVelderEffect* effect = sVelderEffect::getInstance(); effect && id)
        effect->requestEffectKind3(id, &hit, &normal, nullptr, 0, 0, 0, kEffectLine);
    requestAction(ModeAction, ActBreak);
    const f32 l = length(normal);
    // Dividing by the length makes the gap 50 whatever the normal's scale: a normal of length 2 is
    // multiplied by 25. A near-zero normal leaves the lump at the hit point.
    setPos(l >= kTiny ? hit + normal * (kSurfaceGap / l) : hit);
    // Keeps the hit shapes that update places next from reaching beyond the new position.
    mSpd = ZeVector3();
}

// Throws the lump's pieces off as stage debris, with the break sound when `withSound`.
void uShellModelAB::breakParts(bool withSound) {
    // Without joint 0 there is no matrix to place the pieces by, so both the debris and the sound
    // are skipped.
    if (!getJoint(0))
        return;
    ZeMatrix joint;
    getJointMatrix(joint, 0);
    // Takes the even parts from 2 to 20, ten pieces, each starting from the same joint matrix.
    for (u32 part = 2; part <= kShABPartNum; part += 2)
        cStageDebris::getInstance().spawnPart(this, u8(part), 0, joint);
    if (!withSound)
        return;
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sShABResMan.getSound(0); sound && request)
        sound->playSeAt(request, 2, this, joint.translation(), this, 0);
}

// A unit struck by the lump: the hit effect (a mech's own), then the lump breaks into its pieces and ends.
void uShellModelAB::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    uShellModel::onAttackContact(attack, damage, victim);
    // The base class has handled the contact by now; this test stops a second victim from throwing
    // the pieces again.
    if (mRno0 != RoutineUpdate)
        return;
    const cHitParam* block = isAttackNode(attack) ? attack->mpAtckParam : nullptr;
    const ZeVector3 at = block ? block->mPos : ZeVector3();
    const ZeVector3 v = block ? block->mVec : ZeVector3();
    // Turns the blow's direction round and flattens it without rescaling: (0.6, -0.8, 0) becomes
    // -0.6 along x with no height.
    const ZeVector3 facing(-v.x, 0.0f, -v.z);
    const bool isMech = isOfClassGroup(victim, GroupMech);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(isMech ? kMechHit : kUnitHit, &at, &facing, nullptr, 0, 0, 0, kEffectLine);
    breakParts(true);
    ++mRno0;
    endShell();
}

void uShellModelAB::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    if (mMutekiTimer > 0)
        return;
    calcDamage(damage, attack, attacker, false);
    // A lump that is shot down breaks without the break sound, as on a time-out, and does so
    // through the action request, not inside this call.
    if (mUCharFlag0 & Flag0LifeOut)
        requestAction(ModeAction, ActBreakSilent);
}
