#include "uShellModelAA.h"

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
#include "uCharacter.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uShellModelAA, uShellModel, Unit)

namespace {

constexpr u8 kShAAHiddenPasses = 0x2C;  // draw-pass bits 2, 3 and 5
constexpr u32 kShAALightGroup = 0x8000;
constexpr f32 kStillTime = 15.0f;
constexpr f32 kFadeTime = 60.0f;
constexpr s32 kReceiveFrom = 3;  // the segments next to the root cannot be shot
constexpr f32 kKnock = 500.0f;
constexpr f32 kShAAPush = 1000.0f;
const u32 kShAAEffects[] = {uShellModelAA::kHitEffect};
cResMan sShAAResMan;

constexpr cShellParam shAAMakeParam() {
    cShellParam r{};
    r.mParam = cHitParamRecord::attack(50, 0, 30000, 3, 5, 8.0f, 20, 0x800000, 16);
    r.mHitRadius = 380.0f;
    r.mSpeed = 100.0f;
    return r;
}

f32 distanceSq(const ZeVector3& a, const ZeVector3& b) {
    const ZeVector3 d = a - b;
    return dot(d, d);
}

}  // namespace

const cShellParam uShellModelAA::kParam = shAAMakeParam();

uShellModelAA::uShellModelAA() : uShellModelAA(ZeVector3(), ZeVector3(), nullptr, 0, 0) {}

uShellModelAA::uShellModelAA(const ZeVector3& start, const ZeVector3& target, cUnit* owner, u8 joint,
                             s32 flag) {
    mpResMan = &sShAAResMan;
    setUnitCode(kModelId, 0);
    setup(start, target, owner, joint, flag);
}

uShellModelAA::~uShellModelAA() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModelAA::requestResources() {
    return sShAAResMan.create(0) && sShAAResMan.setModel("model\\sh\\shaa_16\\shaa_16") &&
           sShAAResMan.setSe("SH\\SH_AA13\\SH_AA13", 0) &&
           sShAAResMan.setSe("GH_COMMON\\GH_COMMON_00\\GH_COMMON_00", 3) &&
           sShAAResMan.setEffectList(reinterpret_cast<const u8*>(kShAAEffects), u32(sizeof(kShAAEffects)));
}

void uShellModelAA::releaseResources() { sShAAResMan.release(); }

// Starts the wire at its owner's joint (or at `start` without one), the tip heading for `target`.
void uShellModelAA::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, u8 joint, s32 flag) {
    mJointOfs = start;
    mTargetPos = target;
    mpHitParent = owner;
    mParentJoint = joint;
    if (owner)
        attachToParentJoint();
    else
        setPos(start);
    mTipPos = getPos();
    mSpeed = kParam.mSpeed;
    mSoundLevel = kParam.mSoundLevel;
    mDir = normalisedOrSelf(target - getPos());
    setQuat(arcRotation(uShellModel::kForward, mDir));
    requestAction(ModeAction, ActExtend);
    mTimer = 0.0f;
    mDieTimer = 0.0f;
    mLifeSHMDLAA = kLife;
    mIsCut = false;
    mFlag = flag;
}

void uShellModelAA::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "ShellModelAA Parameter");
    list.add(P("mCloth", P::TypeClass, 0, this, &mCloth));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mParentJoint", P::TypeU8, 0, this, &mParentJoint));
    list.add(P("mJointOfs", P::TypeVector3, 0, this, &mJointOfs));
    list.add(P("mTipPos", P::TypeVector3, 0, this, &mTipPos));
    list.add(P("mDir", P::TypeVector3, 0, this, &mDir));
    list.add(P("mDieTimer", P::TypeF32, 0, this, &mDieTimer));
    list.add(P("mLifeSHMDLAA", P::TypeS32, 0, this, &mLifeSHMDLAA));
    list.add(P("mIsCut", P::TypeBool, 0, this, &mIsCut));
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModelAA::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    mIsResRequested = true;
    if (!requestResources())
        return false;
    return sShAAResMan.applyModel(this) && sShAAResMan.applySound(this, 0) && sShAAResMan.applySound(this, 3);
}

void uShellModelAA::move() {
    mOldPos = getPos();
    mMomentOldFlag = mMomentFlag;
    mMomentFlag = 0;
    mSynchroFlag = 0;
    stepState();
    setPos(getPos() + (mSpd + mAdjVec) * sVelderMain::getStepDelta());
    updateTransparency();
    applyAreaDrawFlags();
    updateLocalMatrix();
    updateWorldMatrix();
    mHit.update();
}

void uShellModelAA::updateLocalMatrix() {
    mLocalMatrix = quatToMatrix(getQuat());
    mLocalMatrix.setRow(3, mTipPos, 1.0f);
}

void uShellModelAA::updateWorldMatrix() {
    mWorldMatrix = mLocalMatrix;
    updateBounds();
}

void uShellModelAA::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    if (!initWire())
        kill();
}

// A strip of points pinned at both ends, with the attack capsule a little wider than the body capsule
// along it; false when the strip or the hits cannot be made.
bool uShellModelAA::initWire() {
    mCloth.init(kVertexNum, 2.0f);
    if (!hasVertices())
        return false;
    for (s32 i = 1; i < kVertexNum; ++i) {
        cClothSim::ClothSimVertex& vertex = mCloth.mpVertex[i];
        vertex.mParentIdx = i - 1;
        mCloth.setVertexPos(i, getPos());
        vertex.mWeight = 1.0f;
    }
    mCloth.mpVertex[0].mPin = true;
    mCloth.mpVertex[kTip].mPin = true;
    mCloth.mSpringForce = 0.95f;
    mCloth.mMaxSpeed = 100.0f;
    mCloth.mMode = cClothSim::ModeSimulate;
    setAttackParam(&kParam.mParam);
    if (!initAttackCapsule(vertexPos(0), vertexPos(kTip), kParam.mHitRadius + 20.0f, mpHitParent) ||
        !addBodyCapsule(vertexPos(0), vertexPos(kTip), kParam.mHitRadius, mpHitParent, true))
        return false;
    setTransMode(u8(getTransMode() & ~kShAAHiddenPasses));
    mDrawPassReq &= u8(~kShAAHiddenPasses);
    mUCharFlag0 |= Flag0NoCull;
    mLightGroup = kShAALightGroup;
    mTransparency = 0.99f;
    return true;
}

void uShellModelAA::update() {
    attachToParentJoint();
    applyActionRequest();
    runMode();
    updateWire();
    if (!mIsCut)
        mSynchroFlag |= 2;
    mTimer += sVelderMain::getStepDelta();
}

void uShellModelAA::attachToParentJoint() {
    auto* owner = zeCast<uModel>(mpHitParent);
    if (!owner)
        return;
    ZeMatrix joint;
    owner->getJointMatrix(joint, mParentJoint);
    setPos(transformPoint(mJointOfs, joint));
}

// The tip flies out, then the wire holds until its owner's anchor command cuts it, then it fades.
void uShellModelAA::modeAction() {
    switch (mRno2) {
    case ActExtend:
        extendWire();
        break;
    case ActAnchored: {
        const auto* owner = zeCast<uCharacter>(mpHitParent);
        if (owner && (owner->getAnchorCommand() & kCutCommand)) {
            cutWire(kCommandSegment);
            requestAction(ModeAction, ActFade);
        }
        break;
    }
    case ActFade:
        fadeOut();
        break;
    default:
        break;
    }
}

// The tip flies out until the line from the owner to it meets the stage; it anchors 150 past the hit
// and 50 lower, and the wire starts to hang.
void uShellModelAA::extendWire() {
    mTipPos = mTipPos + mDir * (mSpeed * getDeltaTime());
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    if (!collision ||
        !collision->checkSegment(ZeLineSegment(getPos(), mTipPos), &hit, nullptr, nullptr, 2, kCollisionMask))
        return;
    mTipPos = hit + mDir * 150.0f - ZeVector3(0.0f, 50.0f, 0.0f);
    mCloth.mMode = cClothSim::ModeSimulate;
    requestAction(ModeAction, ActAnchored);
}

// The cut wire hangs still for a while, then fades out and ends.
void uShellModelAA::fadeOut() {
    const f32 step = sVelderMain::getStepDelta();
    switch (mRno3) {
    case 0:
        mDieTimer = kStillTime;
        mRno3 = 1;
        break;
    case 1:
        mDieTimer -= step;
        if (mDieTimer <= 0.0f) {
            mDieTimer = kFadeTime;
            mRno3 = 2;
        }
        break;
    case 2:
        mDieTimer = std::max(mDieTimer - step, 0.0f);
        mTransparency = mDieTimer / kFadeTime;
        if (mDieTimer <= 0.0f)
            kill();
        break;
    default:
        break;
    }
}

// Each frame: the strip follows its two ends and each joint sits on its point, turned along the wire and
// three times as wide; the attack takes a new hit id every 30 frames so what stays on it is hurt again.
void uShellModelAA::updateWire() {
    if (!hasVertices())
        return;
    mCloth.setVertexPos(0, getPos());
    mCloth.setVertexPos(kTip, mTipPos);
    mCloth.move();
    for (s32 i = 0; i < kVertexNum; ++i) {
        if (i > 0)
            setQuat(arcRotation(uShellModel::kForward, normalisedOrSelf(vertexPos(i) - vertexPos(i - 1))));
        Joint* joint = getJoint(u32(i));
        if (!joint)
            continue;
        ZeMatrix world = quatToMatrix(getQuat());
        for (u32 row = 0; row < 2; ++row)
            world.setRow(row, world.row(row) * 3.0f, 0.0f);
        world.setRow(3, vertexPos(i), 1.0f);
        joint->mWorldMat = world;
    }
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        attack->setPoint(0, vertexPos(0));
        attack->setPoint(1, vertexPos(kTip));
        if (s32(mTimer) % 30 == 0)
            attack->mUniqueID = cHitUniqueID::newId();
    }
    placeBody(vertexPos(kReceiveFrom), vertexPos(kTip));
}

// The segment of the wire nearest `point`, named by its first point.
s32 uShellModelAA::findNearestSegment(const ZeVector3& point) const {
    if (!hasVertices())
        return 0;
    s32 nearest = 0;
    f32 best = distanceSq(point, vertexPos(0));
    for (s32 i = 1; i < kVertexNum; ++i) {
        const f32 d = distanceSq(point, vertexPos(i));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (nearest == 0)
        return 0;
    if (nearest == kTip)
        return kTip - 1;
    return distanceSq(point, vertexPos(nearest - 1)) < distanceSq(point, vertexPos(nearest + 1)) ? nearest - 1
                                                                                                 : nearest;
}

// Snaps the wire at `segment`: that link and its part go, the wire turns slack and heavy, stops hurting,
// and its points collide with the stage.
void uShellModelAA::cutWire(s32 segment) {
    mCloth.setLink(segment, segment + 1, false);
    setPartsDisp(u32(segment), false);
    mCloth.mSpringForce = 0.1f;
    mCloth.setRestLength(100.0f);
    mCloth.mDamping = 0.96f;
    mCloth.mGravity = -0.3f;
    mCloth.mMaxSpeed = 100.0f;
    switchOffHits();
    mCloth.mIsScrAdj = true;
    mCloth.mScrRadius = 20.0f;
    mIsCut = true;
}

// The hit effect and a heavy or light hit sound by the blow's power.
void uShellModelAA::onHit(cHitTree::Node* node) {
    if (!node || node->mType != cHitTree::Node::TypeDamage || !node->mpAtckParam)
        return;
    const cHitParam& block = *node->mpAtckParam;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kHitEffect, &block.mPos, &block.mVec, nullptr, 0, 0, 0, kEffectLine);
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sShAAResMan.getSound(3); sound && request)
        sound->playSeAt(request, u32(block.mParam.Point) >= 1000u ? 17 : 19, this, block.mPos, this, 0);
}

// A hit costs the wire life and knocks its nearest point aside; once the life is gone it snaps at the
// nearest segment and fades.
void uShellModelAA::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)attack;
    (void)attacker;
    if (mMutekiTimer > 0)
        return;
    const cHitParam* block = damage ? damage->mpAtckParam : nullptr;
    if (damage && damage->mType == cHitTree::Node::TypeDamage && block) {
        mLifeSHMDLAA -= block->mParam.Point;
        onHit(damage);
    }
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* request = sShAAResMan.getSound(0);
    if (mLifeSHMDLAA > 0) {
        if (!block || !hasVertices())
            return;
        const s32 s = findNearestSegment(block->mPos);
        mCloth.setVertexPos(s, vertexPos(s) + block->mVec * kKnock);
        if (sound && request)
            sound->playSeAt(request, 0, this, block->mPos, this, 0);
        return;
    }
    if (sound && request)
        sound->playSeAt(request, 1, this, getPos(), this, 0);
    cutWire(findNearestSegment(block ? block->mPos : ZeVector3()));
    requestAction(ModeAction, ActFade);
}

void uShellModelAA::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)damage;
    (void)victim;
    if (!isAttackNode(attack) || !attack->mpAtckParam || !hasVertices())
        return;
    const cHitParam& block = *attack->mpAtckParam;
    const s32 s = findNearestSegment(block.mPos);
    mCloth.setVertexPos(s, vertexPos(s) - block.mVec * kShAAPush);
}
