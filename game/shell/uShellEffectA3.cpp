#include "uShellEffectA3.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitUniqueID.h"
#include "cMissionStage.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uCharacter.h"

#include <cmath>

ZE_CLASS_DEFINE(uShellEffectA3, uShellEffect, Effect)

namespace {

constexpr u32 kFxA3ContactEffect = 0x400007E;
constexpr u32 kContactStage = 0x211;

// The push wave's row: no damage, a strong push back and 20 invulnerability frames, spreading at `speed`.
constexpr cShellA3Param chainRow(f32 speed) {
    cShellA3Param r{};
    r.mParam.HitStopTimer = 2;
    r.mParam.HitBackTimer = 10;
    r.mParam.HitBackSpeed = 6.0f;
    r.mParam.MutekiTimer = 20;
    r.mParam.Attribute = 0x10011;
    r.mParam.DestructionLevel = 4;
    r.mMoveTimer = 2.0f;
    r.mSpeed = speed;
    return r;
}

bool isSphere(u8 type) { return type == 1 || type == 9 || (type >= 15 && type <= 18); }

}  // namespace

const cShellA3Param uShellEffectA3::kChainRows[2] = {chainRow(50.0f), chainRow(150.0f)};

uShellEffectA3::uShellEffectA3() {
    if (!initDefaultNode(cHitTree::Node::ShapeSphere))
        kill();
}

uShellEffectA3::uShellEffectA3(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               const cShellA3Param* row, u8 type, u8 synchroMask, u8 isChain, f32 radius) {
    if (!setup(start, target, owner, group, row, type, synchroMask, isChain, radius))
        kill();
    mIsStopOnContact = 0;
}

// Places the blast's one node from the row (or `radius`) and sets how its type hits: straight types push
// along the line to `target`, spreading and carried types from their centre.
bool uShellEffectA3::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                           const cShellA3Param* row, u8 type, u8 synchroMask, u8 isChain, f32 radius) {
    setPos(start);
    mTarget = target;
    mStartPos = start;
    const ZeVector3 d = normalisedOrSelf(target - start);
    mDirectionFlag |= DirTracked;
    setDir(d);
    mIsChain = isChain;
    mpHitParam = row;
    mShellType = type;
    if (row) {
        mMoveTimer = row->mMoveTimer;
        mSpeed = row->mSpeed;
        mAcceleration = row->mAcceleration;
    }
    mpOwner = owner;
    mSynchroMask = synchroMask;
    // Types 1, 9 and 15 to 18 are spheres; the rest start as short upright capsules.
    const bool sphere = isSphere(type);
    cHitTree::Node* node =
        initContactNode(start, sphere ? start : start + ZeVector3(0.0f, 1.0f, 0.0f),
                        radius == kOwnRadius ? (row ? row->mHitRadius : 0.0f) : radius, group,
                        sphere ? cHitTree::Node::ShapeSphere : cHitTree::Node::ShapeCapsule);
    if (!node)
        return false;
    if (row)
        node->mAttr |= row->mParam.Attribute;
    switch (type) {
    case 0:
    case 8:
    case 11:
    case 12:
    case 14:
        node->setAtckVec(d);
        break;
    case 1:
    case 2:
    case 9:
    case 10:
    case 15:
    case 16:
    case 17:
    case 18:
        node->mAttr |= cHitAttr::LowCentre;
        break;
    // Type 3 reads its row's speed as a heading in radians and its acceleration as the speed.
    case 3: {
        const f32 a = mSpeed;
        mDir = ZeVector3(std::sin(a), 0.0f, std::cos(a));
        node->setAtckVec(mDir);
        mSpeed = mAcceleration;
        break;
    }
    // Type 13 is a fixed capsule from `start` to `target`.
    case 13:
        node->mAttr |= cHitAttr::LowCentre;
        node->setPoint(0, start);
        node->setPoint(1, target);
        break;
    default:
        break;
    }
    return true;
}

void uShellEffectA3::registerProperties(ZePropertyList& list) {
    addMotionGroup(list, "ShellA3 Parameter", &mMoveTimer, &mSpeed, &mAcceleration);
    uShellEffect::registerProperties(list);
}

// Each frame until the timer runs out, the type's move; then a chain blast leaves its push wave.
bool uShellEffectA3::moveShell() {
    if (mMoveTimer <= 0.0f) {
        if (hasHitNode() && mIsChain)
            spawnChain();
        return false;
    }
    mMoveTimer -= getDeltaTime();
    switch (mShellType) {
    case 0:
    case 4:
    case 8:
    case 12:
        return moveStraight();
    case 1:
    case 5:
    case 6:
    case 7:
    case 9:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        return moveSpread();
    case 2:
    case 10:
        return moveFollow();
    case 3:
        return moveStraightKeepAim();
    case 11:
        return moveStraightStopScene();
    case 13:
        return hasHitNode();
    default:
        return false;
    }
}

cHitTree::Node* uShellEffectA3::guardedNode(bool needsAttack) const {
    cHitTree::Node* node = mHit.getNode(0);
    if (!node)
        return nullptr;
    if (needsAttack &&
        ((node->mType != cHitTree::Node::TypeContact && node->mType != cHitTree::Node::TypeRay) ||
         !node->mpAtckParam))
        return nullptr;
    if (isNodeHit(node) && mIsStopOnContact == 1)
        return nullptr;
    return node;
}

bool uShellEffectA3::stepStraight(bool aimed) {
    cHitTree::Node* node = guardedNode(aimed);
    if (!node)
        return false;
    const ZeVector3 q = mPos + mDir * (mSpeed * getDeltaTime());
    node->setPoint(0, mPos);
    node->setPoint(1, q);
    if (aimed)
        node->setAtckVec(mDir);
    mPos = q;
    mSpeed += mAcceleration;
    return true;
}

bool uShellEffectA3::moveStraightKeepAim() { return stepStraight(false); }

bool uShellEffectA3::moveStraight() { return stepStraight(true); }

// The sphere grows by its speed each frame, the speed changing by the acceleration.
bool uShellEffectA3::moveSpread() {
    cHitTree::Node* node = guardedNode(true);
    if (!node)
        return false;
    node->mRadius += mSpeed * getDeltaTime();
    node->setPoint(0, mPos);
    node->setPoint(1, mPos);
    node->mRadiusTimeNow = 0;
    node->setAtckVec(mDir);
    mSpeed += mAcceleration;
    return true;
}

// A carried blast: it rides along at `mTarget` from its owner while the owner shares its synchro bits,
// sweeping from its last place and striking again every ten frames.
bool uShellEffectA3::moveFollow() {
    cHitTree::Node* node = guardedNode(true);
    if (!node)
        return false;
    const auto* owner = zeCast<uCharacter>(mpOwner);
    if (owner && !(owner->mSynchroFlag & mSynchroMask))
        return false;
    ZeVector3 q = mPos;
    if (const auto* carrier = zeCast<uCoord>(mpOwner))
        q = carrier->getPos() + mTarget;
    node->setPoint(0, mPos);
    node->setPoint(1, q);
    node->setAtckVec(mDir);
    if (s32(mMoveTimer) % 10 == 0)
        node->mUniqueID = cHitUniqueID::newId();
    mPos = q;
    return true;
}

// Stops at the scene, and, for a blast tied to its owner's synchro bits, at the stage object `uOm8317`.
bool uShellEffectA3::moveStraightStopScene() {
    cHitTree::Node* node = mHit.getNode(0);
    if (!node)
        return false;
    if (node->mType == cHitTree::Node::TypeContact && isNodeHit(node)) {
        const cAtckParam* record = node->getAtckParam();
        if (!record || record->mScrHitFlag)
            return false;
        static const ZeClassInfo* sObject = ZeClassInfo::findByName("uOm8317");
        const cUnit* struck = record->mpDmgNode ? record->mpDmgNode->mpUnit : nullptr;
        if (mSynchroMask && sObject && struck && ZeClassInfo::isKindOf(struck, sObject))
            return false;
    }
    return moveStraight();
}

// The push wave at the blast's end: a spreading sphere of the blast's radius, from the online row online.
void uShellEffectA3::spawnChain() {
    void* memory = allocUnit(sizeof(uShellEffectA3));
    if (!memory)
        return;
    const bool online = sNetwork::isOnlinePlay();
    auto* wave = new (memory)
        uShellEffectA3(mPos, mPos, mpOwner, this, &kChainRows[online ? 1 : 0], 1, 0, 0, getRadius());
    wave->mControlStatus = mControlStatus;
    if (!sUnit::spInstance || !sUnit::spInstance->addUnit(kShellLine, wave))
        delete wave;
}

void uShellEffectA3::onHitGeometry(const ZeVector3& pos, const ZeVector3&, u32, u8) {
    if (mShellType != 12 || ((cMissionStage::mMissionStageNo >> 8) & 0xFFF) != kContactStage)
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kFxA3ContactEffect, 0, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
}
