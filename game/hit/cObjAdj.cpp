/*
 * Keeps a unit's table of push-apart nodes and turns their contacts into one displacement. update
 * places the nodes and queues their queries, the callbacks then record contacts on the nodes or
 * offer a segment push, resolve merges the records into mAdjVec, and applyPush adds that to a
 * position. The steps must run in this order, since update wipes the contacts and mAdjNum that the
 * later ones rely on. Table entries may be null, so the loops over them test each one.
 */
#include "cObjAdj.h"

#include "GameMath.h"
#include "ZeCollide.h"
#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "cCharacterState.h"
#include "rObjAdj.h"
#include "sVelderCollision.h"
#include "uModel.h"

ZE_CLASS_DEFINE(cObjAdj, ZeObject, Default)

namespace {

using Node = cObjAdjTree::Node;

// Bits of the low word of a push-apart node's attribute word.
enum ObjAdjBit : u32 {
    AdjObbList = 0x1,
    AdjDetached = 0x4,
    AdjSegmentList = 0x8,
    AdjHumansOnly = 0x10,
    AdjNoSegmentList = 0x20,
    AdjOwnerPlaced = 0x40,
    AdjPaired = 0x80,
    AdjNotPushed = 0x100,
    AdjNoEnemies = 0x200,
    AdjFromAbove = 0x400,
    AdjNoQuery = 0x2000,
    AdjSwept = 0x8000,
};
// The lists that update enters nodes into; addContact takes one of them as the list a query runs
// against.
constexpr u32 kObbList = 1;
constexpr u32 kSoftList = 2;
constexpr u32 kAdjSegmentList = 4;
constexpr f32 kStandAbove = 21.0f;
constexpr f32 kHumanHeight = 100.0f;
constexpr f32 kFighterHeight = 50.0f;

/// Whether a node with bit 0x10 lets `owner` meet it: humans, and no owner at all.
bool passesHumansOnly(u32 bits, cUnit* owner) {
    return !(bits & AdjHumansOnly) || !owner ||
           cCharacterState::isOfClassGroup(owner, cCharacterState::GroupHuman);
}

bool isEnemy(cUnit* unit) {
    const cCharacterState* character = cCharacterState::of(unit);
    return character && character->mControlStatus == cCharacterState::ControlEnemy;
}

}  // namespace

void cObjAdj::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    ZeObject::registerProperties(list);
    list.add(P("mInitCalc", P::TypeBool, 0, this, &mInitCalc));
    list.add(P("mSleep", P::TypeBool, 0, this, &mSleep));
    // Goes through setNum, so that writing a count allocates a table instead of only changing the
    // number.
    list.add(P("mNum", P::TypeU32, 0, this, zePropertyGetter<&cObjAdj::getNum>,
               zePropertySetter<&cObjAdj::setNum>));
    list.add(P("mUseNum", P::TypeU32, P::FlagReadOnly, this, &mUseNum));
    list.addGroup(this, "Node", 0);
    list.add(P("mppNode", P::TypeClassRef, P::FlagArray | P::FlagAccessor, this,
               zePropertyGetter<&cObjAdj::getNode>, zePropertySetter<&cObjAdj::setNodeAt>,
               zePropertyCountGetter<&cObjAdj::getNum>, zePropertyCountSetter<&cObjAdj::setNum>));
    list.addGroupEnd(this, 0);
    list.add(P("mAdjVec", P::TypeVector3, P::FlagReadOnly, this, &mAdjVec));
    list.add(P("mAdjVecOld", P::TypeVector3, P::FlagReadOnly, this, &mAdjVecOld));
    list.add(P("mScrAdjVecOld", P::TypeVector3, P::FlagReadOnly, this, &mScrAdjVecOld));
    list.add(P("mAdjNum", P::TypeU32, P::FlagReadOnly, this, &mAdjNum));
    list.add(P("mpOnTarget", P::TypeClassRef, 0, this, &mpOnTarget));
    list.add(P("mpUnit", P::TypeClassRef, P::FlagReference, this, &mpUnit));
    list.addResource(this, "mpRes", &mpRes, P::FlagReadOnly);
}

bool cObjAdj::init(cUnit* unit, u32 capacity) {
    if (mppNode)
        clear();
    mpUnit = unit;
    Node** table = cVelderTree::allocNodeTable<Node>(capacity);
    if (!table)
        return false;
    // The count is set only together with a table, so after a failed allocation the set stays
    // empty, although mpUnit already names the new owner.
    mppNode = table;
    mNum = capacity;
    mUseNum = 0;
    return true;
}

void cObjAdj::clear() {
    // Runs to mNum rather than mUseNum, because setNodeAt can fill entries without counting them
    // as used.
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        delete mppNode[i];
        mppNode[i] = nullptr;
    }
    zeFreeAndClear(mppNode);
    mNum = 0;
    mUseNum = 0;
}

void cObjAdj::release() {
    clear();
    cResource::replaceRef(mpRes);
}

Node* cObjAdj::createNode(s32 type, s32 shape) {
    // The push-apart tree belongs to the game's own collision class, so a missing or different
    // collision system gives null.
    auto* collision = zeCast<sVelderCollision>(static_cast<ZeObject*>(sCollision::spInstance));
    if (!collision)
        return nullptr;
    cVelderTree::Node* made = collision->getObjAdjTree().createNodeOfShape(shape, mpUnit);
    auto* node = zeCast<Node>(static_cast<ZeObject*>(made));
    if (!node) {
        // A node of another class is deleted here, since the caller gets only null and could not
        // free it.
        cVelderTree::deleteNode(made);
        return nullptr;
    }
    node->mType = type;
    return node;
}

Node* cObjAdj::addNode(s32 type, s32 shape) {
    if (mUseNum >= mNum)
        return nullptr;
    Node* node = createNode(type, shape);
    mppNode[mUseNum++] = node;
    return node;
}

Node* cObjAdj::getNode(u32 index) const { return mppNode && index < mNum ? mppNode[index] : nullptr; }

bool cObjAdj::setup(cUnit* unit, rObjAdj* data) {
    if (!data)
        return false;
    cResource::replaceRef(mpRes);
    clear();
    // Not yet counted: the reference is taken at the very end, so the failure paths just null the
    // pointer and have nothing to give back.
    mpRes = data;
    const u32 count = data->getNodeNum();
    const bool isFighter = cCharacterState::isFighter(unit);
    const auto fail = [this] {
        clear();
        mpRes = nullptr;
        return false;
    };
    // Data with 5 nodes gives a fighter 6 entries, the last for the swept capsule added below.
    if (!init(unit, isFighter ? count + 1 : count)) {
        mpRes = nullptr;
        return false;
    }
    // The extra node takes the type of the last node copied, or 0 (soft) when there was none.
    s32 lastType = 0;
    for (u32 i = 0; i < count; ++i) {
        const auto* source = zeCast<rObjAdj::Node>(static_cast<const ZeObject*>(data->getNode(i)));
        // Skipped data entries use no slot, so the table can end with null entries.
        if (!source)
            continue;
        if (mUseNum >= mNum)
            return fail();
        Node* node = createNode(source->mType, source->mShape);
        mppNode[mUseNum++] = node;
        if (!node)
            return fail();
        // Runs before lastType is read, so that the type kept is the one the node ends up with.
        source->copyTo(node);
        lastType = node->mType;
    }
    // A fighter gets one more node: a capsule of radius 50 swept along the owner's move, 100 up for a human
    // and 50 for the others. It starts switched off.
    if (isFighter) {
        Node* node = mUseNum < mNum ? createNode(lastType, cVelderTree::Node::ShapeCapsule) : nullptr;
        if (!node)
            return fail();
        mppNode[mUseNum++] = node;
        const f32 height = cCharacterState::isOfClassGroup(unit, cCharacterState::GroupHuman)
                               ? kHumanHeight
                               : kFighterHeight;
        // Both ends hang on the owner itself at the same height, so the capsule has no length
        // until updateSweptShape stretches it.
        node->mJnt0 = cVelderTree::Node::kJointOwner;
        node->mJnt1 = cVelderTree::Node::kJointOwner;
        node->setPoint(0, ZeVector3(0, height, 0));
        node->setPoint(1, ZeVector3(0, height, 0));
        node->mAttr = AdjSwept;
        node->mRadius = 50.0f;
        node->mRadiusTimeNow = 0;
        node->mHandle = -1;
        // While this is false, update only resets the node and keeps it out of the collision
        // lists.
        node->mEntry = false;
    }
    data->addRef();
    return true;
}

// Also switches on the swept capsule that setup leaves off for a fighter.
void cObjAdj::enterAll() {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        if (mppNode[i])
            mppNode[i]->mEntry = true;
    }
}

void cObjAdj::setNodeType(s32 type) {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        if (mppNode[i])
            mppNode[i]->mType = type;
    }
}

void cObjAdj::setNodeAttr(u32 bits) {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        if (mppNode[i])
            mppNode[i]->mAttr |= bits;
    }
}

void cObjAdj::clearNodeAttr(u32 bits) {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        // Widened before the complement, so the upper half of the mask is all ones; a 32-bit
        // complement would wipe the high word of the attributes.
        if (mppNode[i])
            mppNode[i]->mAttr &= ~u64(bits);
    }
}

// Acts only while there is no table; the size of an existing one does not change.
void cObjAdj::setNum(u32 n) {
    if (!mppNode)
        init(mpUnit, n);
}

void cObjAdj::setNodeAt(Node* node, u32 index) {
    if (mppNode && index < mNum)
        mppNode[index] = node;
}

// The frame.

void cObjAdj::update(bool join) {
    // applyPush compares the new push with this one to notice a reversal.
    mAdjVecOld = mAdjVec;
    mAdjVec = ZeVector3();
    mAdjNum = 0;
    mpOnTarget = nullptr;
    if (mNum == 0 || !mppNode)
        return;
    // The first call with a table only sets the flag, so nodes are placed and entered from the
    // second call on.
    if (!mInitCalc) {
        mInitCalc = true;
        return;
    }
    sCollision* collision = sCollision::spInstance;
    sCollision::Collider* work = collision ? collision->getThreadWork() : nullptr;
    for (u32 i = 0; i < mNum; ++i) {
        Node* node = mppNode[i];
        if (!node)
            continue;
        // Clearing mActiveOld makes resolve and bounce pass over the node this frame.
        if (mSleep || !node->mEntry) {
            node->reset();
            node->mActiveOld = false;
            continue;
        }
        // The swept bit wins over the owner-placed one, so a node with both never reaches the
        // callback.
        if (node->mAttr & AdjSwept)
            node->updateSweptShape();
        else if (node->mAttr & AdjOwnerPlaced) {
            if (mpCallback)
                mpCallback(mpCallbackObject, i, node);
        } else {
            node->updateShape();
        }
        node->mActiveOld = true;
        // Has to come before the bits are read below, because the detached bit decides whether the
        // node enters the segment list.
        if (join) {
            node->mAttr &= ~u64(AdjDetached);
            node->mGroup = reinterpret_cast<uintptr_t>(mpUnit);
        } else {
            node->mAttr |= AdjDetached;
            node->mGroup = 0;
        }
        // Last frame's records go before any query is queued, so resolve sees only contacts of
        // this frame.
        node->clearContacts();
        const u32 bits = u32(node->mAttr);
        if (node->mType == Node::TypeSoft || node->mType == Node::TypeHard) {
            // Bit 0x100 keeps the node out of the list that soft nodes search, yet a soft node
            // with it still queues its own query.
            if (!(bits & AdjNotPushed))
                sCollision::requestNode(node, kSoftList);
            if ((bits & AdjObbList) && node->mShape == cVelderTree::Node::ShapeObb)
                sCollision::requestNode(node, kObbList);
            // A joined node needs bit 0x8 to be found by segments, a detached one does not; bit
            // 0x20 keeps out both.
            if (!(bits & AdjNoSegmentList) && (bits & (AdjDetached | AdjSegmentList)))
                sCollision::requestNode(node, kAdjSegmentList);
            // Only soft nodes ask for partners. A hard node is merely found by them, so it records
            // no contacts and is not pushed itself.
            if (node->mType == Node::TypeSoft && !(bits & AdjNoQuery) && collision)
                collision->addContact(work, node, kSoftList, this, pairCallback, 0);
        } else if (node->mType == Node::TypeSegment && collision) {
            // A segment node enters no list here: it searches for others but is not offered to
            // their queries.
            collision->addContact(work, node, kAdjSegmentList, this, segmentCallback, 0);
        }
    }
}

// A soft node met another push-apart node: the pair rules (humans only, paired bits, enemies, standing on
// top) may reject it; otherwise the contact is kept for `resolve`.
void cObjAdj::pairCallback(void*, u32 event, sCollision::Node* node, sCollision::Node* other,
                           ZeContact* contact, u32) {
    if (event != sCollision::EventContact || !contact)
        return;
    Node* a = zeCast<Node>(static_cast<ZeObject*>(node));
    Node* b = zeCast<Node>(static_cast<ZeObject*>(other));
    if (!a || !b)
        return;
    const u32 bitsA = u32(a->mAttr), bitsB = u32(b->mAttr);
    cUnit* ownerA = a->mpUnit;
    cUnit* ownerB = b->mpUnit;
    // The exclusive or rejects a pair in which just one side has bit 0x80; both or neither may
    // meet.
    if (!passesHumansOnly(bitsA, ownerB) || !passesHumansOnly(bitsB, ownerA) || ((bitsA ^ bitsB) & AdjPaired))
        return;
    if (((bitsA & AdjNoEnemies) && isEnemy(ownerB)) || ((bitsB & AdjNoEnemies) && isEnemy(ownerA)))
        return;
    // A partner that pushes only from above leaves alone an owner that stands on it.
    if (bitsB & AdjFromAbove) {
        const cCharacterState* below = cCharacterState::of(ownerA);
        const cCharacterState* above = cCharacterState::of(ownerB);
        // With the partner at height 100 the limit is 79: an owner at 80 is left alone, one at 78
        // is still pushed.
        if (below && above && below->asModel()->getPos().y >= above->asModel()->getPos().y - kStandAbove)
            return;
    }
    if (!ownerB)
        return;
    // A full node hands back its shallowest record, so every field is written below to leave
    // nothing of the old contact.
    Node::AdjUnit* unit = a->allocUnit();
    unit->mPos = contact->point;
    // For now this is only a direction, away from the contact normal; computePush later replaces
    // it with the finished push.
    unit->mVec = -contact->normal;
    unit->mpOther = ownerB;
    unit->mpOtherNode = b;
    unit->mpOwnNode = a;
    unit->mDepth = contact->dist;
}

// A segment node met a partner: a ray along the segment, against the partner grown by the segment's
// radius, finds the touch; the push runs from the segment's start toward it, a radius short (at least 1
// long). Of a frame's pushes the shortest wins.
void cObjAdj::segmentCallback(void* object, u32 event, sCollision::Node* node, sCollision::Node* other,
                              ZeContact*, u32) {
    if (event != sCollision::EventContact)
        return;
    Node* a = zeCast<Node>(static_cast<ZeObject*>(node));
    const auto* b = zeCast<cVelderTree::Node>(static_cast<ZeObject*>(other));
    if (!a || !b || !b->mpGeometry)
        return;
    ZeVector3 a0, a1;
    a->getShapeEnds(&a0, &a1);
    const f32 r = a->mRadius;
    const ZeVector3 dir = normalize(a1 - a0);
    // Starting two radii before the segment lets the ray reach a partner that already overlaps the
    // start from outside. Growing the partner by the radius lets a thin ray stand in for the thick
    // segment.
    const ZeRay ray(a0 - dir * (2.0f * r), dir);
    ZeContact hit;
    bool isHit = false;
    const ZeGeometry* shape = b->mpGeometry;
    if (shape->mType == kZeGeomSphere) {
        ZeSphere grown = zeCast<ZeGeomSphere>(shape)->mSphere;
        grown.r += r;
        isHit = intersectRaySphere(ray, grown, nullptr, &hit);
    } else if (shape->mType == kZeGeomCapsule) {
        ZeCapsule grown = zeCast<ZeGeomCapsule>(shape)->mCapsule;
        grown.r += r;
        isHit = intersectRayCapsule(ray, grown, nullptr, &hit);
    } else if (shape->mType == kZeGeomObb) {
        ZeObb grown = zeCast<ZeGeomOBB>(shape)->mOBB;
        grown.extent = grown.extent + ZeVector3(r, r, r);
        isHit = intersectRayOBB(ray, grown, nullptr, &hit);
    }
    if (!isHit)
        return;
    ZeVector3 facing;
    if (dot(getNodeDirTo(facing, b, hit.point), dir) > 0.0f)
        return;
    ZeVector3 nearest;
    // The ray begins before a0, so a hit can lie off the segment; this brings it back between the
    // two ends.
    closestPointOnSegment(nearest, hit.point, a0, a1);
    const ZeVector3 v = nearest - a0;
    const f32 len = length(v);
    // With radius 30, a touch 80 along the segment gives a push of 50, while one at 20 would give
    // -10 and is raised to 1.
    const f32 w = len - r > 1.0f ? len - r : 1.0f;
    // Scaling by w / len gives the push exactly the length w. A touch right at the start has no
    // usable direction, and the other branch avoids dividing by almost zero.
    static_cast<cObjAdj*>(object)->offerSegmentPush(len < kZeEpsilon ? v * w : v * (w / len), w, a);
}

void cObjAdj::offerSegmentPush(const ZeVector3& push, f32 pushLength, Node* node) {
    // Queries may call back on several threads at once, so the test of mAdjNum and the write of
    // mAdjVec must be one step. The acquire and release pair makes one thread's push visible to
    // the next.
    while (mSegmentLock.test_and_set(std::memory_order_acquire)) {
    }
    // update zeroes mAdjNum, so zero here means no push yet this frame. Offers of 50, 30 and 40
    // leave the one of 30.
    if (mAdjNum != 0) {
        if (pushLength < length(mAdjVec))
            mAdjVec = push;
    } else {
        mAdjVec = push;
        mAdjNum = 1;
        node->mResult = true;
    }
    mSegmentLock.clear(std::memory_order_release);
}

// The hard partners' pushes and the soft ones' are summed apart, each no longer than its longest; when
// both push, a soft push against the hard one is mirrored off it, and the sum is as long as the longer of the
// two.
void cObjAdj::resolve() {
    if (mNum == 0 || !mppNode)
        return;
    // A segment push ends here, so its owner must have read it by now.
    mAdjVec = ZeVector3();
    ZeVector3 hard, soft;  // the pushes of hard partners and of the others
    f32 hardMax = 0.0f, softMax = 0.0f;
    for (u32 i = 0; i < mNum; ++i) {
        Node* node = mppNode[i];
        if (!node || !node->mActiveOld)
            continue;
        for (u32 k = 0; k < node->mAdjUnitNum; ++k) {
            Node::AdjUnit& unit = node->mAdjUnit[k];
            // update sets mpOnTarget to null, so it has an effect only when assigned between
            // update and this call.
            if (mpOnTarget && mpOnTarget == unit.mpOtherNode)
                continue;
            if (node->mType == Node::TypeSegment)
                return;
            // Counted before the push is known, so a contact whose share comes out as zero still
            // lets applyPush go ahead.
            ++mAdjNum;
            // Turns the recorded direction into a push in place, so it must run just once for each
            // record.
            unit.computePush();
            if (!unit.mpOtherNode)
                continue;
            const f32 size = length(unit.mVec);
            if (unit.mpOtherNode->mType == Node::TypeHard) {
                hard += unit.mVec;
                hardMax = size > hardMax ? size : hardMax;
            } else {
                soft += unit.mVec;
                softMax = size > softMax ? size : softMax;
            }
        }
    }
    // Stops several contacts from adding up: two pushes of 10 the same way give 10, not 20, while
    // opposite ones still cancel out.
    if (length(hard) > hardMax && hardMax > kZeEpsilon)
        hard = normalize(hard) * hardMax;
    if (length(soft) > softMax && softMax > kZeEpsilon)
        soft = normalize(soft) * softMax;
    const f32 hardLen = length(hard), softLen = length(soft);
    if (softLen > 0.0f && hardLen > 0.0f) {
        f32 reach = softLen;
        if (dot(soft, hard) < 0.0f) {
            reflectVector(soft, soft, hard, 2.0f);
            // An opposed soft push counts double when the final length is chosen. Hard (10,0,0)
            // with soft (-6,0,0) mirrors to (6,0,0); the sum of 16 is cut to 12, the larger of 10
            // and twice 6.
            reach = 2.0f * softLen;
        }
        const ZeVector3 sum = hard + soft;
        const f32 sumLen = length(sum);
        const f32 target = hardLen > reach ? hardLen : reach;
        // A sum of almost no length has no direction to stretch, so it stays as it is.
        mAdjVec = sumLen < kZeEpsilon ? sum : sum * (target / sumLen);
    } else {
        // At least one of the two is zero here, so the sum is simply the other.
        mAdjVec = hard + soft;
    }
}

bool cObjAdj::bounce(ZeVector3& v, const ZeVector3& n, f32 scale) const {
    const ZeVector3 wall(n.x, 0.0f, n.z);
    // Leaves out ceilings, floors with no horizontal part, and pushes that already lead away from
    // the wall or along it.
    if (n.y < -0.9f || length(wall) < kZeEpsilon || dot(v, wall) >= 0.0f)
        return false;
    // The largest radius among the spheres and capsules active this frame stands for the size of
    // the unit; boxes do not count.
    f32 radius = 0.0f;
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        const Node* node = mppNode[i];
        if (node && node->mActiveOld &&
            (node->mShape == cVelderTree::Node::ShapeSphere ||
             node->mShape == cVelderTree::Node::ShapeCapsule) &&
            node->mRadius > radius)
            radius = node->mRadius;
    }
    // With a radius of 50 the horizontal push has to be at least 20 long. Without an active round
    // node the limit is 0 and length no longer matters.
    if (length(ZeVector3(v.x, 0.0f, v.z)) < 0.4f * radius)
        return false;
    reflectVector(v, v, wall, scale);
    return true;
}

bool cObjAdj::applyPush(ZeVector3& position, const ZeVector3& stageVector) {
    if (mSleep || mAdjNum == 0)
        return false;
    // A copy, so mAdjVec keeps the push as resolved and the next frame compares against that
    // rather than the bounced or halved one.
    ZeVector3 v = mAdjVec;
    // A push that turns against last frame's is halved, which damps swinging between two partners:
    // (10,0,0) followed by (-8,0,0) moves only (-4,0,0). A bounced push is meant to turn round and
    // keeps its length.
    if (!bounce(v, stageVector, 2.0f) && dot(v, mAdjVecOld) < 0.0f)
        v = v * 0.5f;
    position = position + v;
    // Stored only when a push was applied; a sleeping or untouched set keeps the earlier vector.
    mScrAdjVecOld = stageVector;
    return true;
}
