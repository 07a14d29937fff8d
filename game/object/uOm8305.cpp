/*
 * Takes a hanging rock through its fall, its breaking up and its fade. Nothing moves until
 * modeHandler4 runs: there mRno2 picks the fall or the shattering, and mRno3 counts the steps
 * inside either one. The fall ends by requesting action 1 of ModeDie, the action that shatters.
 * Both actions write joint world matrices directly and flag those joints in mIsJointCtrl;
 * updateWorldMatrix then rebuilds the locals of the flagged joints, so a joint moved without its
 * flag would not have its local rebuilt from the new pose.
 */
#include "uOm8305.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cObjAdj.h"
#include "cResMan.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

#include <algorithm>

// Static, so a change made through the property page acts on every spire at once.
f32 uOm8305::mPartsGravity = -1.3f;

namespace {

constexpr uOmInitParam kLargeParam = {500, 0, 3, 0x17FFF, 5, 50};
constexpr uOmInitParam kSmallParam = {100, 0, 3, 0x17FFF, 5, 50};
constexpr cHitParamRecord kLargeAttack = {2000,       5000, 6400, 5, 5, 10.0f, 10, 0, 0, 0x0000100000000006,
                                          0x80000010, 0.0f};
constexpr cHitParamRecord kSmallAttack = {500,  1000, 1000, 3, 3, 6.0f, 10, 0, 0, 0x0000100000000006,
                                          0x10, 0.0f};
constexpr f32 kLargeScale = 1.5f;
constexpr f32 kOm8305SmallScale = 0.25f;
constexpr u32 kDmgEffect = 0x800000DA;
constexpr u32 kControlHanging = 3;
constexpr u32 kControlFalling = 5;
constexpr u8 kAreaFlagBit2 = 0x04;
constexpr u64 kNodeAttrBit44 = 1ull << 44;
constexpr u32 kOm8305SegmentMask = 0x18F400;
constexpr f32 kRayLength = 100.0f;
constexpr s32 kOm8305FallSound = 12;
constexpr s32 kShatterSound = 13;
constexpr u32 kLargeEnergy = 200;
constexpr u32 kSmallEnergy = 100;
constexpr u16 kDropLifetime = 300;
constexpr f32 kStrikeMuteki = 3.0f;

// Nodes 0 and 1 are the falling attack; 2-4 the hanging body.
constexpr u32 kOm8305AttackNodes = 2;
// One past the last body node: loops over the body stop before 5.
constexpr u32 kBodyNodeEnd = 5;

}  // namespace

uOm8305::uOm8305() {
    mpResMan = &sResMan;
    mGITK = sClassRecord.getId();
    mDmgHmEfc = kDmgEffect;
    mDmgRgEfc = kDmgEffect;
    // Joints 2 to 9 stay hidden so that the whole spire alone is seen; shatter shows them one by
    // one as their bodies are made.
    for (u32 part = kFirstPiece; part < kJointNum; ++part)
        setPartsDisp(part, false);
}

uOm8305::~uOm8305() {
    // The bodies go first because they were built from layouts that belong to the class set
    // released next.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

void uOm8305::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uOm8305");
    list.add(P("mPartsGravity", P::TypeF32, 0, this, &mPartsGravity));
    list.add(P("mCheckOldPos", P::TypeVector3, 0, this, &mCheckOldPos));
    list.add(P("mIsJointCtrl", P::TypeBool, P::FlagArray, this, &mIsJointCtrl[0], kJointNum));
    list.addPageEnd(this);
}

bool uOm8305::requestResources() {
    constexpr u32 kEffects[] = {0x05000104, 0x05000105, 0x05000102, 0x05000103, 0x04000078};
    constexpr auto list = packEffectIds(kEffects);
    // The set has nine slots: 0 to 7 take the piece layouts and 8 the rock sounds. The chain stops
    // at the first failure and reports it.
    if (!sResMan.create(kPieceNum + 1) || !sResMan.setModel("model\\om\\om8305\\om8305") ||
        !sResMan.setEffectList(list.data(), list.size()) ||
        !sResMan.setHit("collision\\om\\om8305\\om8305") ||
        !sResMan.setObjAdj("collision\\om\\om8305\\om8305") || !sResMan.setSe("OM\\om_8305\\om_8305", 0) ||
        !OmShared::setLayouts(sResMan, 0, kPieceNum, "tool\\Havok\\LinkCollision\\om8305_%u"))
        return false;
    return sResMan.setOtherSe(kPieceNum, "MT\\MT_ROCK\\MT_ROCK");
}

bool uOm8305::bindResources() {
    // The layouts and the rock sounds come out of the set, so they are bound only once it is held
    // and applied.
    if (!holdAndApply(sResMan, requestResources))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 0, kPieceNum) &&
           sResMan.registerOtherSe(kPieceNum, this, kRockTable);
}

// The spire hangs with its attack nodes off; its size word picks the small or the large spire's life and
// scale.
void uOm8305::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(isSmall() ? &kSmallParam : &kLargeParam);
    for (u32 n = 0; n < kOm8305AttackNodes; ++n) {
        if (cHitTree::Node* node = mHit.getNode(n))
            node->mEntry = false;
    }
    setJumpRno4();
    const f32 scale = isSmall() ? kOm8305SmallScale : kLargeScale;
    setScale(scale, scale, scale, scale);
    mAreaFlag &= u8(~kAreaFlagBit2);
    // Only damage nodes get the attribute, whatever their index, so this loop runs over the whole
    // tree and not over the fixed node ranges.
    for (u32 n = 0; n < mHit.getNum(); ++n) {
        if (cHitTree::Node* node = mHit.getNode(n); node && node->mType == cHitTree::Node::TypeDamage)
            node->mAttr |= kNodeAttrBit44;
    }
    setControlStatus(kControlHanging);
}

void uOm8305::update() {
    OmShared::updateModesOnly(*this);
    mMomentFlag |= MomentRadarHide;
}

// Row 1 is normalized first, so a scale already in the joint's matrix is not counted twice; the
// length is then scaled once. A large spire's tip lies 1125 * 1.5 = 1687.5 below joint 1, a small
// one's 1125 * 0.25 = 281.25. Without joint 1 the object's own position stands in.
ZeVector3 uOm8305::getTip() const {
    const Joint* joint = getJoint(1);
    if (!joint)
        return getPos();
    const ZeVector3 down = -normalize(joint->mWorldMat.row(1));
    return joint->mWorldMat.translation() + down * (kTipLength * getScale().y);
}

// Joints that physics or the fall moves keep their world matrices: their locals are rebuilt from them
// before the model's own update.
void uOm8305::updateWorldMatrix() {
    for (u32 i = 0; i < kJointNum && i < getJointNum(); ++i) {
        if (!mIsJointCtrl[i])
            continue;
        Joint& joint = getJoints()[i];
        // A parent index outside the joint range marks a root joint, whose parent space is the
        // object's own world matrix.
        const ZeMatrix& parent =
            joint.mParent < getJointNum() ? getJoints()[joint.mParent].mWorldMat : getOwnWorldMatrix();
        om86::setPieceLocal(joint, inverse(parent));
    }
    uOm83XX::updateWorldMatrix();
}

void uOm8305::modeHandler4() {
    // Other values of mRno2 do nothing.
    if (mRno2 == 0)
        fall();
    else if (mRno2 == 1)
        shatter();
}

// The first frame arms the falling attack with one fresh hit id and drops the hanging body's nodes; then
// joint 1 falls faster each frame, and a probe from the tip's last place finds the ground (where the tip is
// set on it and the dust rises) or an attack node strikes a unit; either way the spire shatters next.
void uOm8305::fall() {
    sVelderEffect* effects = sVelderEffect::getInstance();
    Joint* joint = getJoint(1);
    if (mRno3 == 0) {
        const u32 id = cHitUniqueID::newId();
        // The whole tree is woken before its nodes are sorted out, as the attack nodes are part of
        // it.
        mHit.mSleep = false;
        for (u32 n = 0; n < mHit.getNum(); ++n) {
            cHitTree::Node* node = mHit.getNode(n);
            if (!node)
                continue;
            if (n < kOm8305AttackNodes) {
                node->setAtckParam(isSmall() ? &kSmallAttack : &kLargeAttack);
                node->mEntry = true;
                node->mUniqueID = id;
            } else if (n < kBodyNodeEnd) {
                node->mEntry = false;
            }
        }
        if (cObjAdjTree::Node* node = mObjAdj.getNode(0))
            node->mEntry = false;
        setControlStatus(kControlFalling);
        if (effects)
            effects->requestEffectKind5(isSmall() ? 0x05000104 : 0x05000105, nullptr, nullptr, this, 0, 0, 0,
                                        kEffectLine, -1);
        OmShared::playSetSound(*this, kOm8305FallSound, getPos(), 0);
        // From here fall owns joint 1's world matrix, and updateWorldMatrix must rebuild the local
        // from it.
        mIsJointCtrl[1] = true;
        mFTimer0 = 0.0f;
        // The probe needs a starting point, so this step only records the tip and returns; the
        // first movement comes on the next frame.
        mCheckOldPos = getTip();
        mRno3 = 1;
        return;
    }
    if (mRno3 != 1 || !joint)
        return;
    // `mFTimer0` is the fall speed here.
    mFTimer0 += mPartsGravity * om86::gameSpeed();
    ZeVector3 at = joint->mWorldMat.translation();
    at.y += mFTimer0;
    // Replaces the translation row alone. It must come before getTip, which reads the tip from
    // this matrix.
    joint->mWorldMat.setRow(3, at, 1.0f);
    const ZeVector3 tip = getTip();
    ZeVector3 hit;
    const sCollision* collision = sCollision::spInstance;
    // The segment spans all the tip passed through since the last frame, so a fast fall cannot
    // step over thin ground.
    if (collision && collision->checkSegment(ZeLineSegment(mCheckOldPos, tip), &hit, nullptr, nullptr, 0,
                                             kOm8305SegmentMask)) {
        // Lifts the joint by the scaled tip length along world y, which puts the tip on the hit
        // point when the joint stands upright.
        joint->mWorldMat.setRow(3, hit + ZeVector3(0.0f, kTipLength * getScale().y, 0.0f), 1.0f);
        const ZeVector3 rest = getTip();
        // Starts at the resting tip, so the dust has a place, with body -1, even when there is no
        // sHavok to cast the ray.
        ZeVector3 ground = rest;
        const s32 body =
            sHavok::spInstance
                ? sHavok::spInstance->castRay(&ground, rest, rest - ZeVector3(0.0f, kRayLength, 0.0f))
                : -1;
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        if (effects)
            effects->requestEffectKind4(isSmall() ? 0x04000078 : 0x04000077, body, &ground, &up, nullptr, 0,
                                        0, 0, kEffectLine);
    } else {
        // The next segment begins where this one ended, leaving no gap between the probes.
        mCheckOldPos = tip;
        cHitTree::Node* striking = nullptr;
        for (u32 n = 0; n < kOm8305AttackNodes && !striking; ++n) {
            cHitTree::Node* node = mHit.getNode(n);
            if (isNodeHit(node))
                striking = node;
        }
        // Neither ground nor target: the fall goes on next frame. The lines after this branch are
        // reached only on an impact.
        if (!striking)
            return;
        const cAtckParam* block = striking->getAtckParam();
        if (block && block->mpDmgNode && effects) {
            s8 local = 0;
            ZeVector3 position;
            cHit::toJointLocal(block->mpDmgNode, block->mPos, local, position);
            const ZeVector3 up(0.0f, 1.0f, 0.0f);
            // A joint number with its high bit set, such as -1 (0xFF), gets no effect.
            if (!(u8(local) & 0x80))
                effects->requestEffectForMaterial(isSmall() ? 216 : 217, mCharMaterial, &position, &up,
                                                  block->mpDmgNode->mpUnit, u32(local), 0, 0, kEffectLine);
        }
    }
    // Keeps the longer of the two times: 1 left becomes 3, while 5 left stays 5.
    mMutekiTimer = std::max(mMutekiTimer, kStrikeMuteki);
    requestAction(ModeDie, 1);
}

// Each fragment joint takes its body's pose, with the spire's scale put back on the rotation.
void uOm8305::followPieces() {
    sHavok* havok = sHavok::spInstance;
    const ZeVector3 scale = getScale();
    // A piece without a body is skipped and its joint keeps the last matrix it had.
    for (u32 p = 0; p < kPieceNum && havok; ++p) {
        Joint* joint = mpPieceBody[p] ? getJoint(kFirstPiece + p) : nullptr;
        if (!joint)
            continue;
        ZeVector3 position;
        ZeQuaternion rotation;
        havok->getBodyTransform(position, rotation, mpPieceBody[p]);
        // The matrix built from the quaternion has unit rows, so each is lengthened by its own
        // scale factor; without this the pieces of a large spire would shrink from 1.5 to 1.
        ZeMatrix world = quatToMatrix(rotation);
        world.setRow(0, world.row(0) * scale.x, 0.0f);
        world.setRow(1, world.row(1) * scale.y, 0.0f);
        world.setRow(2, world.row(2) * scale.z, 0.0f);
        world.setRow(3, position, 1.0f);
        joint->mWorldMat = world;
    }
}

// The first frame turns joints 2 to 9 into tumbling bodies, plays the burst, hides the spire, drops the
// energy and ends the hits; the fragments tumble for `kShatterFrames`, then fade over `kFadeFrames`.
void uOm8305::shatter() {
    const f32 step = om86::gameSpeed();
    switch (mRno3) {
    case 0: {
        sHavok* havok = sHavok::spInstance;
        const ZeVector3 angles = getAngle();
        for (u32 p = 0; p < kPieceNum && havok; ++p) {
            // Piece p sits on joint p + 2: piece 0 on joint 2, piece 7 on joint 9.
            const u32 j = kFirstPiece + p;
            const Joint* joint = getJoint(j);
            if (!joint)
                continue;
            HavokInfo info(joint->mWorldMat.translation(), getScale(), -1.0f, s32(mCharMaterial), 0, -1.0f,
                           -1.0f, -1.0f, -1.0f, 256);
            mpPieceBody[p] = havok->createShapeBodyFromInfo(mpPieceLayout[p], angles, info);
            // Flagged so that the pose followPieces writes survives the model's update.
            mIsJointCtrl[j] = true;
            setPartsDisp(j, true);
        }
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind5(isSmall() ? 0x05000102 : 0x05000103, nullptr, nullptr, this, 0, 0, 0,
                                        kEffectLine, -1);
        OmShared::playSetSound(*this, kShatterSound, getTip(), 0);
        setPartsDisp(1, false);
        ZeVector3 drop = getPos();
        getJointWorldPos(drop, kFirstPiece);
        spawnPickup(drop, isSmall() ? kSmallEnergy : kLargeEnergy, ZeVector3(0.0f, -1.0f, 0.0f),
                    kDropLifetime, false);
        // Both the attack nodes and the body nodes are turned off, 0 to 4, so the rubble neither
        // strikes nor is struck through them.
        for (u32 n = 0; n < kBodyNodeEnd; ++n) {
            if (cHitTree::Node* node = mHit.getNode(n))
                node->mEntry = false;
        }
        mFTimer0 = kShatterFrames;
        mRno3 = 1;
        break;
    }
    case 1:
        followPieces();
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            mFTimer0 = kFadeFrames;
            mFTimer1 = kFadeFrames;
            mRno3 = 2;
        }
        break;
    case 2:
        followPieces();
        mFTimer0 = std::max(mFTimer0 - step, 0.0f);
        // Runs from 1 down to 0: nine frames into the fade at full speed it is 36 / 45 = 0.8.
        mOmTransparency = mFTimer0 / kFadeFrames;
        if (mFTimer0 <= 0.0f) {
            // Step 3 has no case, so the hidden object idles from here; the piece bodies last
            // until the destructor removes them.
            setTrans(false);
            mOmTransparency = 0.0f;
            mRno3 = 3;
        }
        break;
    default:
        break;
    }
}
