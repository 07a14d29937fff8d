/*
 * Runs the hit nodes of one unit: attack and damage shapes are built from a resource or one by
 * one, readied each frame, tested against the stage and against other units' damage nodes, and
 * turned into blows. update comes first; it measures each attack against the stage and then asks
 * the collision system for pairs. The pair callbacks filter the candidates and store accepted
 * targets in the attack node's cAtckParam, which carries the frame's results from step to step.
 * updateActive must follow those callbacks: it writes contact blows into the struck nodes'
 * cDmgParam and tells both units. Ray attacks end with a reported target and deal no damage here.
 */
#include "cHit.h"
#include "GameShared.h"

#include "ZeCollide.h"
#include "ZeGeometry.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cEffectShell.h"
#include "cHitCharacter.h"
#include "cHitParam.h"
#include "cModelShell.h"
#include "cPlayer.h"
#include "rHit.h"
#include "sHavok.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderCollision.h"
#include "uCoord.h"

ZE_CLASS_DEFINE(cHit, ZeObject, Default)

void cHit::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    ZeObject::registerProperties(list);
    list.add(P("mInitCalc", P::TypeBool, 0, this, &mInitCalc));
    list.add(P("mSleep", P::TypeBool, 0, this, &mSleep));
    list.addResource(this, "mpRes", &mpRes, P::FlagReadOnly);
    list.add(P("mpUnit", P::TypeClassRef, P::FlagReference, this, &mpUnit));
    list.add(P("mUseNum", P::TypeU32, P::FlagReadOnly, this, &mUseNum));
    // These entries point straight into the damage block, so they appear only while the block
    // exists, and a list built here must not be used after freeDmgInfo.
    if (DmgInfo* info = mpDmgInfo) {
        constexpr u16 kRead = P::FlagReadOnly;
        list.addGroup(this, "DmgInfo", 0);
        list.add(P("DmgVec", P::TypeVector3, kRead, this, &info->DmgVec));
        list.add(P("DmgPos", P::TypeVector3, kRead, this, &info->DmgPos));
        list.add(P("DmgPoint", P::TypeS32, kRead, this, &info->DmgPoint));
        list.add(P("ShrinkPoint", P::TypeS16, kRead, this, &info->ShrinkPoint));
        list.add(P("BlownPoint", P::TypeS16, kRead, this, &info->BlownPoint));
        list.add(P("DrPoint", P::TypeS32, kRead, this, &info->DrPoint));
        list.add(P("HitBackSpeed", P::TypeF32, kRead, this, &info->HitBackSpeed));
        list.add(P("HitBackTimer", P::TypeS16, kRead, this, &info->HitBackTimer));
        list.add(P("HitStopTimer", P::TypeS16, kRead, this, &info->HitStopTimer));
        list.add(P("MutekiTimer", P::TypeS16, kRead, this, &info->MutekiTimer));
        list.add(P("CriticalRatio", P::TypeS16, kRead, this, &info->CriticalRatio));
        list.add(P("AtckDestructionLevel", P::TypeU32, kRead, this, &info->AtckDestructionLevel));
        list.add(P("Attribute", P::TypeU64, kRead, this, &info->Attribute));
        list.add(P("Flag", P::TypeBool, kRead, this, &info->Flag));
        list.add(P("NodeNo", P::TypeU8, kRead, this, &info->NodeNo));
        list.addGroupEnd(this, 0);
    }
    list.add(
        P("mNum", P::TypeU32, 0, this, zePropertyGetter<&cHit::getNum>, zePropertySetter<&cHit::setNum>));
    list.addGroup(this, "Node", 0);
    list.add(P("mppNode", P::TypeClassRef, P::FlagArray | P::FlagAccessor, this,
               zePropertyGetter<&cHit::getNode>, zePropertySetter<&cHit::setNodeAt>,
               zePropertyCountGetter<&cHit::getNum>, zePropertyCountSetter<&cHit::setNum>));
    list.addGroupEnd(this, 0);
}

// Builds an empty node table, replacing the present one. It is all or nothing: when the damage
// block cannot be allocated, the new table is freed again. The resource reference is left alone,
// so setup and release handle it themselves.
bool cHit::init(cUnit* unit, u32 capacity, bool withDamageInfo) {
    if (mppNode)
        clear();
    mpUnit = unit;
    cHitTree::Node** table = cVelderTree::allocNodeTable<cHitTree::Node>(capacity);
    if (!table)
        return false;
    mppNode = table;
    mNum = capacity;
    mUseNum = 0;
    if (withDamageInfo) {
        // With no table at entry clear was not called, so a damage block may still be held; it is
        // freed before its pointer is overwritten.
        freeDmgInfo();
        void* memory = zeAlloc(ZeHeapSlot::Unit, sizeof(DmgInfo), 32);
        if (!memory) {
            clear();
            return false;
        }
        mpDmgInfo = new (memory) DmgInfo;
    }
    return true;
}

// Deletes the nodes, the table and the damage block, and sets both counts to zero. The unit and
// the resource stay, which lets init and setup call this midway. Slots may be null, because a
// failed createNode still takes one.
void cHit::clear() {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        cHitTree::Node* node = mppNode[i];
        // Only nodes of the types that createNode can make are deleted; a node of another type
        // just leaves the table.
        if (node && node->mType >= cHitTree::Node::TypeContact && node->mType <= cHitTree::Node::TypeRay)
            delete node;
        mppNode[i] = nullptr;
    }
    zeFreeAndClear(mppNode);
    freeDmgInfo();
    mNum = 0;
    mUseNum = 0;
}

void cHit::release() {
    clear();
    cResource::replaceRef(mpRes);
}

void cHit::freeDmgInfo() {
    if (mpDmgInfo) {
        // The block was made by placement new on heap memory, so it is destroyed by hand and its
        // memory then goes back to the heap.
        mpDmgInfo->~DmgInfo();
        zeFreeAndClear(mpDmgInfo);
    }
}

// Makes a node from the damage tree for TypeDamage and from the attack tree for the contact and
// ray types, then gives it the parameter block for its type. The node is not entered in the table;
// the caller has to store it, or it has no owner.
cHitTree::Node* cHit::createNode(s32 type, s32 shape) {
    auto* collision = zeCast<sVelderCollision>(static_cast<ZeObject*>(sCollision::spInstance));
    if (!collision || type < cHitTree::Node::TypeContact || type > cHitTree::Node::TypeRay)
        return nullptr;
    const cHitTree& tree =
        type == cHitTree::Node::TypeDamage ? collision->getDamageTree() : collision->getAttackTree();
    cVelderTree::Node* made = tree.createNodeOfShape(shape, mpUnit);
    auto* node = zeCast<cHitTree::Node>(static_cast<ZeObject*>(made));
    if (!node || !node->createParam(type)) {
        // The cast may have failed while the tree did make a node, so the tree's own pointer is
        // the one deleted.
        cVelderTree::deleteNode(made);
        return nullptr;
    }
    node->mType = type;
    return node;
}

cHitTree::Node* cHit::addNode(s32 type, s32 shape) {
    if (mUseNum >= mNum)
        return nullptr;
    cHitTree::Node* node = createNode(type, shape);
    // A failed creation stores null and still uses up the slot, so mUseNum counts slots taken and
    // later indices do not shift.
    mppNode[mUseNum++] = node;
    return node;
}

cHitTree::Node* cHit::getNode(u32 index) const { return mppNode && index < mNum ? mppNode[index] : nullptr; }

// Looks a node up by address. A null node gives -1 and does not match an empty slot, so callers
// can use the result as a membership test.
s32 cHit::indexOf(const cHitTree::Node* node) const {
    for (u32 i = 0; node && mppNode && i < mNum; ++i) {
        if (mppNode[i] == node)
            return s32(i);
    }
    return -1;
}

// Fills the table from a resource, one node for each entry in the same order, so a node's index
// here equals its index in the resource. Null data leaves the present nodes untouched; any later
// failure leaves this object with no nodes and no resource.
bool cHit::setup(cUnit* unit, rHit* data) {
    if (!data)
        return false;
    cResource::replaceRef(mpRes);
    clear();
    // The pointer is held without a reference while the nodes are built. The reference is taken
    // only on success, which is why the failure paths merely null the pointer; releasing it there
    // would drop a reference that was not taken.
    mpRes = data;
    const u32 count = data->getNodeNum();
    if (!init(unit, count, data->mDmgInfo)) {
        mpRes = nullptr;
        return false;
    }
    bool isWhole = true;
    for (u32 i = 0; i < count && isWhole; ++i) {
        rVelderTree::Node* entry = data->getNode(i);
        isWhole = entry != nullptr && mUseNum < mNum;
        if (!isWhole)
            break;
        const auto* source = zeCast<rHit::Node>(static_cast<const ZeObject*>(entry));
        if (!source) {
            clear();
            mpRes = nullptr;
            return false;
        }
        cHitTree::Node* node = createNode(source->mType, source->mShape);
        // The node is stored before it is checked, so the clear on failure covers every node made
        // so far.
        mppNode[mUseNum++] = node;
        isWhole = node != nullptr;
        if (!isWhole)
            break;
        source->copyTo(node);
        // Contact attack nodes start switched off; their owner switches them on while it attacks.
        if (node->mType == cHitTree::Node::TypeContact)
            node->mEntry = false;
    }
    if (isWhole) {
        data->addRef();
        return true;
    }
    clear();
    mpRes = nullptr;
    return false;
}

// Switches on the damage and ray nodes. Contact nodes are passed over, since entering them here
// would make the unit attack from the start.
void cHit::enterDefaultNodes() {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        if (mppNode[i] && mppNode[i]->mType != cHitTree::Node::TypeContact)
            mppNode[i]->mEntry = true;
    }
}

// Turns a world position into the space of the node's first joint, so that it can follow the joint
// as it moves. With an unrotated joint at (10, 0, 0), position (12, 5, 0) becomes (2, 5, 0). A
// null node leaves both outputs as they were.
void cHit::toJointLocal(const cHitTree::Node* node, const ZeVector3& position, s8& joint, ZeVector3& local) {
    if (!node)
        return;
    joint = node->mJnt0;
    local = transformPoint(position, inverse(node->getJointMatrix(0)));
}

// Takes effect only while there is no table; an existing one keeps its size and its nodes. A
// damage block is made anew only if one was already held.
void cHit::setNum(u32 n) {
    if (!mppNode)
        init(mpUnit, n, mpDmgInfo != nullptr);
}

void cHit::setNodeAt(cHitTree::Node* node, u32 index) {
    if (node && mppNode && index < mNum)
        mppNode[index] = node;
}

// The frame.

namespace {

constexpr u32 kDamageMask = 0x8;  // the node list the damage nodes enter and the attacks query
constexpr u32 kHitStageList = 2;
constexpr u32 kStageMask = 0x63000;
// kStageMask without bit 0x20000.
constexpr u32 kStageMaskNarrow = 0x43000;
constexpr u32 kHitSightMask = 0x63100;
// Subtracted from a priority node's distance so that it ranks before ordinary ones: a priority
// node at 80 is recorded as -99920 and beats an ordinary node at 10. Between two priority nodes
// the nearer still wins.
constexpr f32 kPriorityBonus = 100000.0f;

using enum cHitAttr::Low;
using enum cHitAttr::High;
enum DestructionBit : u32 { DL1 = 0x1, DL4 = 0x4, DL40 = 0x40, DL100 = 0x100 };
constexpr u32 kLaserStopFree = 0x4000000;  // of the hit-flag word: lasers pass the character

// The 64-bit attribute word is tested in halves: Low constants belong to this one, High constants
// to the next. A constant tested against the wrong half checks an unrelated bit.
u32 low(const cVelderTree::Node* node) { return u32(node->mAttr); }
u32 high(const cVelderTree::Node* node) { return u32(node->mAttr >> 32); }

template <class T>
T* unitAs(cUnit* unit) {
    return zeCast<T>(static_cast<ZeObject*>(unit));
}

/// The group the hit rules give a victim; 255 for one that is no character.
s32 targetGroupOf(cUnit* unit) {
    const cHitCharacter* character = cHitCharacter::of(unit);
    return character ? character->getTargetGroup() : 255;
}

/// The physics world's body index along the ray; -1 for a miss or without a physics world.
s32 castRay(ZeVector3* point, const ZeVector3& from, const ZeVector3& to) {
    sHavok* havok = sHavok::spInstance;
    return havok ? havok->castRay(point, from, to) : -1;
}

/// The node as a hit node of type 0 or 2 with its block, or null.
cHitTree::Node* attackNodeOf(sCollision::Node* node) {
    auto* hit = zeCast<cHitTree::Node>(static_cast<ZeObject*>(node));
    return hit && hit->getAtckParam() ? hit : nullptr;
}

/// The ends of `node`'s shape, which `block` keeps for the frame.
void takeShapeEnds(const cHitTree::Node* node, cAtckParam* block, ZeVector3& start, ZeVector3& end) {
    // The ends are saved before the stage may shorten the shape. Target distances are measured
    // from mStart, so this must run even for shapes that skip the stage test.
    node->getShapeEnds(&start, &end);
    block->mStart = start;
    block->mEnd = end;
}

}  // namespace

// First half of the frame. A node that takes part gets mActiveOld set and is handed on by type;
// the others are reset and have mActiveOld cleared, which is what makes updateActive pass them by.
void cHit::update() {
    if (mNum == 0 || !mppNode)
        return;
    if (mpDmgInfo)
        mpDmgInfo->Flag = false;
    for (u32 i = 0; i < mNum; ++i) {
        cHitTree::Node* node = mppNode[i];
        if (!node)
            continue;
        if (mSleep || !node->mEntry) {
            // LowInactive is lifted while the node is off, so that a mark from an earlier frame
            // does not hold it back once it is entered again.
            node->mAttr &= ~u64(LowInactive);
            node->mActiveOld = false;
            node->reset();
            continue;
        }
        // The callback runs when preUpdate returns false, and before LowInactive is tested, so a
        // node that is marked inactive by then stays out of this frame.
        if (!node->preUpdate() && mpCallback)
            mpCallback(mpCallbackObject, i, node);
        if (node->mAttr & LowInactive) {
            node->mActiveOld = false;
            node->reset();
            continue;
        }
        node->mActiveOld = true;
        switch (node->mType) {
        case cHitTree::Node::TypeContact:
            updateContactNode(node);
            break;
        case cHitTree::Node::TypeDamage:
            sCollision::requestNode(node, kDamageMask);
            break;
        case cHitTree::Node::TypeRay:
            updateRayNode(node);
            break;
        default:
            break;
        }
    }
}

// Second half of the frame. It reads what the pair callbacks stored, so it has to run after them
// and before the next update resets the blocks. Damage nodes need no step of their own, because
// the attacks write into them.
void cHit::updateActive() {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        cHitTree::Node* node = mppNode[i];
        if (!node || !node->mActiveOld)
            continue;
        if (node->mType == cHitTree::Node::TypeContact)
            resolveContact(node);
        else if (node->mType == cHitTree::Node::TypeRay)
            resolveRay(node);
    }
}

// Contact attacks.

void cHit::updateContactNode(cHitTree::Node* node) {
    cAtckParam* block = node->getAtckParam();
    if (!block)
        return;
    // The attack direction follows the unit: it is taken again each frame from the third row of
    // its world matrix.
    if (low(node) & LowForward) {
        if (const auto* owner = unitAs<uCoord>(node->mpUnit)) {
            if (const ZeMatrix* world = owner->getWorldMatrix(-1))
                node->setAtckVec(world->row(2));
        }
    }
    // The reset comes first, because the stage test and then the pair callbacks write into the
    // block. The stage test comes before the pair request so that pairs are tested with the
    // capsule already cut at the stage.
    block->reset();
    testContactStage(node, block);
    if (sCollision* collision = sCollision::spInstance)
        collision->addContact(collision->getThreadWork(), node, kDamageMask, this, contactPairCallback, 0);
}

// Keeps the type bits of the reported triangle's attribute word in the block. When the word's top
// bit is set the type bits are taken inverted, so a set bit reads as clear and a clear one as set.
// Without a triangle the result is 0.
u32 cHit::stageFaceFilter(const sCollision::HitInfo& info, void* user) {
    const u32 word = info.mpTriangle ? info.mpTriangle->mAttr : 0;
    const u32 bits = s32(word) < 0 ? word ^ rCollision::kTypeMask : word;
    static_cast<cAtckParam*>(user)->mScrFilter = bits & rCollision::kTypeMask;
    return 0;
}

// Cuts a capsule attack where it first meets the stage and records the surface. Other shapes, and
// nodes with LowNoStage, only have their ends saved.
void cHit::testContactStage(cHitTree::Node* node, cAtckParam* block) {
    ZeVector3 start, end;
    takeShapeEnds(node, block, start, end);
    const sCollision* collision = sCollision::spInstance;
    if (node->mShape != cVelderTree::Node::ShapeCapsule || (low(node) & LowNoStage) || !collision)
        return;
    sCollision::Query query;
    sCollision::initQuery(query);
    query.mpTriangleCallback = stageFaceFilter;
    query.mpUser = block;
    const u32 mask = (u32(block->mParam.Attribute >> 32) & HighNarrowStage) ? kStageMaskNarrow : kStageMask;
    ZeVector3 hit;
    ZePlane plane;
    const u32 flags =
        collision->checkSegment(ZeLineSegment(start, end), &hit, &plane, &query, kHitStageList, mask);
    if (!flags)
        return;
    s32 material = castRay(nullptr, start, end);
    if (material == -1) {
        const ZeVector3 dir = normalize(end - start);
        // The sweep may find stage geometry where the physics ray found no body. A second ray runs
        // backwards along the line, from 10 units past the hit to 600 units before it. If that
        // misses too, -1 is recorded and the stage hit still counts.
        material = castRay(nullptr, hit + dir * 10.0f, hit - dir * 600.0f);
    }
    block->setStageHit(hit, hit, plane.normal(), flags, material);
    // The next frame's sweep starts where the joint was, not where the stage cut it.
    node->mMotionEnd = end;
    node->mIsMotionEndCut = true;
    // Only the end moves, to the stage hit, while the block's mEnd keeps the uncut end.
    node->setShape(node->mRadius, nullptr, &hit);
    node->mResult = true;
}

void cHit::contactPairCallback(void*, u32 event, sCollision::Node* node, sCollision::Node* other,
                               ZeContact* contact, u32) {
    if (event != sCollision::EventContact || !contact)
        return;
    cHitTree::Node* attack = attackNodeOf(node);
    auto* damage = zeCast<cHitTree::Node>(static_cast<ZeObject*>(other));
    if (attack && damage)
        testContactPair(attack, damage, contact->point);
}

// Decides whether attack node a may strike damage node d, and if so records d as a target. No
// damage is dealt yet, because a nearer target may still replace this one before updateActive
// runs.
void cHit::testContactPair(cHitTree::Node* a, cHitTree::Node* d, const ZeVector3& q) {
    cAtckParam* block = a->getAtckParam();
    if (!block)
        return;
    cUnit* attacker = a->mpUnit;
    cUnit* victimUnit = d->mpUnit;
    if (attacker == victimUnit)
        return;
    const cHitCharacter* victim = cHitCharacter::of(victimUnit);
    // An attack that has already struck this victim is dropped early, so it cannot take the slot
    // from a fresh target.
    if (victim && victim->isHitIdListed(a->mUniqueID))
        return;

    // The pair rules: owners' control status and sides, destruction levels, players, groups and online
    // teams may each reject the pair.
    const u32 lowA = low(a), highA = high(a), lowD = low(d), highD = high(d);
    const u8 statusA = getControlStatus(a), statusD = getControlStatus(d);
    // Owners of equal status normally do not hit each other. Status 1 rejects only a shared top
    // owner and status 3 only the same side; any other equal status rejects the pair unless one of
    // the units is a crawling mine. LowSameStatus on the attack skips all of this.
    if (!(lowA & LowSameStatus) && statusA == statusD) {
        if (statusA == 1) {
            if (isSameTopOwner(a, d))
                return;
        } else if (statusA == 3) {
            if (isSameSide(a, d))
                return;
        } else if (!cModelShell::isCrawlingMine(attacker) && !cModelShell::isCrawlingMine(victimUnit)) {
            // The owners differ here: a homing shell meets units of its own status.
            return;
        }
    }
    if ((highA & HighNotOwnSide) && isSameTopOwner(a, d))
        return;
    const u32 level = block->mParam.DestructionLevel;
    // The damage node can refuse attacks by destruction level. The two exclusive bits, here and
    // below, reject a pair only when both nodes carry the same one.
    if (((lowD & LowNoDL100) && (level & DL100)) || ((lowD & LowNoDL1) && (level & DL1)) ||
        ((highA & HighExclusive100) && (highD & HighExclusive100)))
        return;
    if (((highA & HighPlayerOnly) && statusD != 1) || ((highD & HighPlayerOnly) && statusA != 1) ||
        ((highA & HighNotPlayer) && statusD == 1))
        return;
    const s32 group = targetGroupOf(victimUnit);
    if (((highA & HighGroup1Only) && group != 1) ||
        ((highA & HighNoPlayerCreature) && statusD == 1 && group == 3) ||
        ((highA & HighExclusive100000) && (highD & HighExclusive100000)))
        return;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (sNetwork::isOnlinePlay() && rules && !rules->isTeamAtckValid() && isSameOnlineTeam(a, d))
        return;
    // A damage node with HighOtherStatus refuses an attack of its own status, and refuses breath
    // whatever its status.
    if ((highD & HighOtherStatus) && (statusA == statusD || cEffectShell::isBreath(attacker)))
        return;

    // A capsule or box attack keeps a target only when it is nearer than the one held and short of the
    // stage; a sphere (or centred) attack may favour a priority node, and leaves out a target the stage
    // hides from its centre at both ends.
    ZeVector3 point;
    cVelderTree::Node::contactPoint(point, a, d, q);
    const f32 dist = length(point - block->mStart);
    // Laser and priority attacks look up an entry by victim, so several units can be struck and
    // each keeps its best node. Other attacks share entry 0, so one target remains for the whole
    // attack.
    cAtckParam::HitUnit* unit =
        (lowA & (LowLaser | LowPriority)) ? block->findUnit(victimUnit) : block->getHitUnit(0);
    f32 recorded = dist;
    if (a->mShape != cVelderTree::Node::ShapeSphere && !(lowA & LowCentre)) {
        if (dist >= unit->mDist)
            return;
        if (!(lowA & LowNoStage) && dist >= block->mScrLen)
            return;
        if (lowA & LowLaser) {
            // The first character without the stop-free flag ends the laser for targets tested
            // after it. Stopped at 300, it refuses one at 450, while one at 200 is kept and
            // shortens it to 200. A unit that is no character also stops it.
            if (dist > block->mLaserCancelLen)
                return;
            if (!(victim ? victim->getHitFlagWord() & kLaserStopFree : 0)) {
                block->mLaserCancelLen = dist;
                block->mLaserCancelHit = true;
            }
        }
        // The single target lies before the stage, so the stage hit no longer counts as what the
        // attack struck. Laser and priority attacks keep the flag.
        if (!(lowA & (LowLaser | LowPriority)))
            block->mScrHitFlag = false;
    } else {
        if (victim && (lowA & LowPriority) && (level & (DL4 | DL40))) {
            const s32 index = victim->mHit.indexOf(d);
            // The bonus needs a victim of group 3 that prefers priority nodes, or a point very
            // close to the attack's start: with a radius of 100, nearer than 33.
            if (index >= 0 && victim->isPriorityNode(u32(index))) {
                if ((victim->prefersPriorityNodes() && group == 3) || a->mRadius * 0.33f > dist)
                    recorded = dist - kPriorityBonus;
            }
        }
        if (recorded >= unit->mDist)
            return;
        if (!(lowA & LowNoStage)) {
            if (const sCollision* collision = sCollision::spInstance) {
                ZeVector3 centre, end0, end1;
                a->getShapeCenter(centre);
                d->getShapeEnds(&end0, &end1);
                if (highD & HighRaisedSight) {
                    end0.y += d->mRadius;
                    end1.y += d->mRadius;
                }
                // One clear line from the attack's centre to either end of the target is enough;
                // the second line is cast only when the first is blocked. HighRaisedSight lifts
                // both ends by the target's radius, so low obstacles hide it less.
                if (collision->isSegmentHit(ZeLineSegment(centre, end0), nullptr, kHitStageList,
                                            kHitSightMask) &&
                    collision->isSegmentHit(ZeLineSegment(centre, end1), nullptr, kHitStageList,
                                            kHitSightMask))
                    return;
            }
        }
    }
    unit->mHitPos = point;
    unit->mpTarget = victimUnit;
    unit->mpDmgNode = d;
    unit->mDist = recorded;
    block->addUnit(unit);
}

// Ray attacks.

void cHit::updateRayNode(cHitTree::Node* node) {
    cAtckParam* block = node->getAtckParam();
    if (!block)
        return;
    // As with contact attacks, the reset precedes the stage test, and the stage test precedes the
    // pair request.
    block->reset();
    testRayStage(node, block);
    if (sCollision* collision = sCollision::spInstance)
        collision->addContact(collision->getThreadWork(), node, kDamageMask, this, rayPairCallback, 0);
}

// Finds the stage in two steps. The physics ray gives a body and a rough point, and a short stage
// query around that point gives the exact surface and its flags. Unless both succeed, no stage hit
// is recorded.
void cHit::testRayStage(cHitTree::Node* node, cAtckParam* block) {
    ZeVector3 start, end;
    takeShapeEnds(node, block, start, end);
    const ZeVector3 dir = normalize(end - start);
    // A physics system without a world answers a hit without a point: it is taken at the end.
    ZeVector3 physics = end;
    const s32 material = castRay(&physics, start, end);
    const sCollision* collision = sCollision::spInstance;
    if (material == -1 || !collision)
        return;
    const f32 reach = length(physics - start);
    ZeVector3 hit;
    ZePlane plane;
    // The search goes back at most 500 units and not behind the ray's start. With a reach of 1200
    // it covers 1201 down to 700; with a reach of 120, 121 down to 0.
    const f32 back = reach < 500.0f ? reach : 500.0f;
    u32 flags = collision->checkSegment(ZeLineSegment(physics + dir, physics - dir * back), &hit, &plane,
                                        nullptr, kHitStageList, kStageMask);
    if (!flags) {
        // The stage surface can also lie behind the physics point, so a failed search is repeated
        // from 1 unit before that point to 500 beyond it.
        flags = collision->checkSegment(ZeLineSegment(physics - dir, physics + dir * 500.0f), &hit, &plane,
                                        nullptr, kHitStageList, kStageMask);
    }
    if (!flags)
        return;
    block->setStageHit(physics, hit, plane.normal(), flags, material);
    node->setPoint(1, hit);
    node->mResult = true;
}

void cHit::rayPairCallback(void*, u32 event, sCollision::Node* node, sCollision::Node* other, ZeContact*,
                           u32) {
    if (event != sCollision::EventContact)
        return;
    cHitTree::Node* attack = attackNodeOf(node);
    auto* damage = zeCast<cHitTree::Node>(static_cast<ZeObject*>(other));
    if (attack && damage)
        testRayPair(attack, damage);
}

// Intersects the ray with the damage node's exact shape and keeps the nearest target in entry 0.
// Nodes with LowNoDL1 are left out whatever the ray's own destruction level.
void cHit::testRayPair(cHitTree::Node* a, cHitTree::Node* d) {
    cAtckParam* block = a->getAtckParam();
    if (!block || (low(d) & LowNoDL1))
        return;
    // A ray never strikes a group-4 unit whose parent is the attack's group unit, nor a group-5 unit in
    // state 0x21 or 0x23 whose target is that unit.
    if (const cHitCharacter* victim = cHitCharacter::of(d->mpUnit); victim && isLive(d->mpUnit)) {
        const s32 group = victim->getTargetGroup();
        const auto isGroupOf = [a](const cUnit* unit) {
            return unit && a->mGroup == reinterpret_cast<uintptr_t>(unit);
        };
        if (group == 4 && isGroupOf(static_cast<const uCoord*>(d->mpUnit)->getParent()))
            return;
        const cCharacterState* state = cCharacterState::of(d->mpUnit);
        if (group == 5 && (state->mId == 0x21 || state->mId == 0x23) && isGroupOf(state->mpTarget))
            return;
    }
    ZeVector3 end0, end1;
    a->getShapeEnds(&end0, &end1);
    // The ray has a start and a direction but no length, so the comparison with mScrLen below is
    // what limits its range.
    const ZeRay ray(end0, normalize(end1 - end0));
    ZeContact contact;
    bool isHit = false;
    const ZeGeometry* shape = d->mpGeometry;
    if (const auto* sphere = shape && shape->mType == kZeGeomSphere ? zeCast<ZeGeomSphere>(shape) : nullptr) {
        ZeSphere target;
        target.x = sphere->mSphere.x;
        target.y = sphere->mSphere.y;
        target.z = sphere->mSphere.z;
        // The centre or axis comes from the geometry but the radius from the node, so a change of
        // the node's radius counts here. A box is used as it stands.
        target.r = d->mRadius;
        isHit = intersectRaySphere(ray, target, nullptr, &contact);
    } else if (const auto* capsule =
                   shape && shape->mType == kZeGeomCapsule ? zeCast<ZeGeomCapsule>(shape) : nullptr) {
        isHit = intersectRayCapsule(ray, ZeCapsule(capsule->mCapsule.p0, capsule->mCapsule.p1, d->mRadius),
                                    nullptr, &contact);
    } else if (const auto* box = shape && shape->mType == kZeGeomObb ? zeCast<ZeGeomOBB>(shape) : nullptr) {
        isHit = intersectRayOBB(ray, box->mOBB, nullptr, &contact);
    }
    if (!isHit)
        return;
    // Only a hit short of the stage hit and nearer than the one held so far replaces it.
    const f32 dist = length(contact.point - block->mStart);
    cAtckParam::HitUnit* unit = block->getHitUnit(0);
    // Written as a negated comparison, the second test also rejects a distance that is not a
    // number. At equal distance the target held first stays.
    if (dist >= block->mScrLen || !(unit->mDist > dist))
        return;
    block->mScrHitFlag = false;
    unit->mHitPos = contact.point;
    unit->mpTarget = d->mpUnit;
    unit->mpDmgNode = d;
    unit->mDist = dist;
    block->addUnit(unit);
}

// Resolves.

void cHit::pickNearest(cHitTree::Node*, cAtckParam* block) {
    const cAtckParam::HitUnit* nearest = block->getHitUnit(0);
    for (u32 i = 1; i < block->mHitUnitIndex && i < cAtckParam::kHitUnitNum; ++i) {
        if (block->mHitUnit[i].mDist < nearest->mDist)
            nearest = &block->mHitUnit[i];
    }
    block->mPos = nearest->mHitPos;
    block->mpDmgNode = nearest->mpDmgNode;
    if (const cHitCharacter* target = cHitCharacter::of(nearest->mpTarget))
        block->mObjMaterial = s32(target->getCharMaterial());
}

// The nearest target only fills the block's summary; the blow then goes to every recorded target.
// Units are notified only of blows that applyDamage accepts.
void cHit::resolveContact(cHitTree::Node* node) {
    cAtckParam* block = node->getAtckParam();
    if (!block || block->mHitUnitIndex == 0)
        return;
    pickNearest(node, block);
    for (u32 i = 0; i < block->mHitUnitIndex && i < cAtckParam::kHitUnitNum; ++i) {
        const cAtckParam::HitUnit& unit = block->mHitUnit[i];
        if (unit.mpDmgNode && applyDamage(node, unit.mpDmgNode, block, unit.mHitPos))
            notifyHit(node, unit.mpDmgNode);
    }
}

// Reports the struck point and damage node in the block. It neither fills a cDmgParam nor notifies
// the units, so whoever reads the result has to act on it.
void cHit::resolveRay(cHitTree::Node* node) {
    cAtckParam* block = node->getAtckParam();
    if (!block || block->mHitUnitIndex == 0)
        return;
    node->mResult = true;
    block->mPos = block->mHitUnit[0].mHitPos;
    block->mpDmgNode = block->mHitUnit[0].mpDmgNode;
}

// Writes the blow into the damage node's block. False means nothing was dealt: the node has no
// block, or the victim has already been struck by this attack id.
bool cHit::applyDamage(cHitTree::Node* a, cHitTree::Node* d, cAtckParam* block, const ZeVector3& point) {
    cDmgParam* damage = d->getDmgParam();
    if (!damage)
        return false;
    cHitCharacter* victim = cHitCharacter::of(d->mpUnit);
    // Checked again because the victim may have been struck by the same id since the pair was
    // accepted, for example through another node resolved earlier in the frame.
    if (victim && victim->isHitIdListed(a->mUniqueID))
        return false;
    a->mResult = true;
    // A node already struck this frame keeps the stronger blow and only counts this one.
    if (damage->mNum > 0 && damage->mParam.Point >= block->mParam.Point) {
        ++damage->mNum;
        return true;
    }
    // The push direction: the attack's own, or out of the attack's centre, along the line through the
    // attacker's parent, or to the side of the attack's line that the point lies on.
    ZeVector3 dir = block->mVec;
    const cHitCharacter* attacker = cHitCharacter::of(a->mpUnit);
    const auto* parent = attacker ? unitAs<uCoord>(attacker->mpHitParent) : nullptr;
    const auto* victimPlace = unitAs<uCoord>(d->mpUnit);
    if (low(a) & LowCentre) {
        ZeVector3 centre;
        dir = point - a->getShapeCenter(centre);
    } else if ((low(a) & LowFromParent) && parent && victimPlace) {
        const ZeVector3 from = parent->getPos();
        // Near-side hits push away from the parent, far-side hits back towards it. With the parent
        // at 0 and the victim at 100, a point at 80 pushes outwards, and one at 120 pushes towards
        // 0.
        dir = lengthSq(from - point) >= lengthSq(from - victimPlace->getPos()) ? from - point : point - from;
    } else if (high(a) & HighSideways) {
        ZeVector3 end0, end1;
        a->getShapeEnds(&end0, &end1);
        const ZeVector3 axis = normalize(end1 - end0);
        const ZeVector3 flat(axis.x, 0.0f, axis.z);
        // A vertical attack line has no sides, so the attack's own direction is kept. For a line
        // along +z the side vector is -x, so a point at x = 5 gives a negative product and the
        // push goes to +x, away from the line.
        if (length(flat) > kZeEpsilon) {
            const ZeVector3 side = normalize(cross(normalize(flat), ZeVector3(0.0f, 1.0f, 0.0f)));
            dir = dot(point - end0, side) > 0.0f ? side : -side;
        }
    }
    damage->mVec = normalize(normalize(dir));
    damage->mPos = point;
    damage->mpAtckNode = a;
    const cHitParam::Param& from = block->mParam;
    cHitParam::Param& to = damage->mParam;
    to.Point = from.Point;
    to.ShrinkPoint = from.ShrinkPoint;
    to.BlownPoint = from.BlownPoint;
    to.HitStopTimer = from.HitStopTimer;
    to.HitBackSpeed = from.HitBackSpeed;
    to.HitBackTimer = from.HitBackTimer;
    to.MutekiTimer = from.MutekiTimer;
    to.CriticalRatio = from.CriticalRatio;
    to.Attribute = from.Attribute;
    to.DestructionLevel = from.DestructionLevel;
    d->mResult = true;
    // The victim remembers the attack's id, so that the same attack strikes it only once.
    if (victim)
        victim->addHitId(a->mUniqueID);
    ++damage->mNum;
    return true;
}

// Tells the attacker first and the victim second. Each unit is tried as a character and then as an
// effect shell; one that is neither is skipped, and without both units nobody is told.
void cHit::notifyHit(cHitTree::Node* a, cHitTree::Node* d) {
    cUnit* attacker = a->mpUnit;
    cUnit* victim = d->mpUnit;
    if (!attacker || !victim)
        return;
    if (cHitCharacter* character = cHitCharacter::of(attacker))
        character->onAttackContact(a, d, victim);
    else if (auto* shell = cEffectShell::of(attacker))
        shell->onAttackContact(a, d, victim);
    if (cHitCharacter* character = cHitCharacter::of(victim))
        character->receiveHit(d, a, attacker);
    else if (auto* shell = cEffectShell::of(victim))
        shell->receiveHit(d, a, attacker);
}

// Owner terms.

u8 cHit::getControlStatus(const cVelderTree::Node* node) {
    if (const cCharacterState* character = cCharacterState::of(node->mpUnit))
        return character->mControlStatus;
    if (const auto* shell = cEffectShell::of(node->mpUnit))
        return shell->mControlStatus;
    return 0;
}

// Follows an attack back to the unit behind it. An effect shell answers with its shooter at once,
// which may be null. Otherwise the shell step precedes the weapon step, so that a shell whose hit
// parent is a weapon still leads to the weapon's parent.
cUnit* cHit::getTopOwner(const cVelderTree::Node* node) {
    cUnit* owner = node->mpUnit;
    if (const auto* shell = cEffectShell::of(owner))
        return shell->mpOwner;
    cUnit* top = owner;
    if (cCharacterState::isOfClassGroup(top, cCharacterState::GroupShell))
        top = cHitCharacter::of(top)->mpHitParent;
    if (cCharacterState::isOfClassGroup(top, cCharacterState::GroupWeapon))
        top = static_cast<const uCoord*>(top)->getParent();
    return top;
}

bool cHit::isSameTopOwner(const cVelderTree::Node* a, const cVelderTree::Node* b) {
    const cUnit* top = getTopOwner(a);
    // Two unknown owners do not count as the same one.
    return top && top == getTopOwner(b);
}

// Equal target groups are one side, and groups 1 and 2 count as one side together: 1 against 2 is
// the same side, 1 against 3 is not. If either top owner is no character the answer is false, so
// the pair is not rejected on this ground.
bool cHit::isSameSide(const cVelderTree::Node* a, const cVelderTree::Node* b) {
    const cHitCharacter* first = cHitCharacter::of(getTopOwner(a));
    const cHitCharacter* second = cHitCharacter::of(getTopOwner(b));
    if (!first || !second)
        return false;
    const s32 groupA = first->getTargetGroup(), groupB = second->getTargetGroup();
    return groupA == groupB || (groupA == 1 && groupB == 2) || (groupA == 2 && groupB == 1);
}

// Both nodes must lead to a player slot; a negative slot on either side means no shared team.
// LowNoTeam on either node takes the pair out of the team rule.
bool cHit::isSameOnlineTeam(const cVelderTree::Node* a, const cVelderTree::Node* b) {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules || (low(a) & LowNoTeam) || (low(b) & LowNoTeam))
        return false;
    const s32 slotA = cPlayer::findNoByChar(cHitCharacter::getFighterOf(a->mpUnit));
    const s32 slotB = cPlayer::findNoByChar(cHitCharacter::getFighterOf(b->mpUnit));
    return slotA >= 0 && slotB >= 0 && rules->isSameTeam(u32(slotA), u32(slotB), false);
}
