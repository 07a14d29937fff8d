#include "ZeHeapIndex.h"

#include "ZeAllocator.h"
#include "ZeHeapAllocator.h"
#include "ZeOs.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr u32 kSmallEnd = 32;        // tails of fewer units belong to the arrival-ordered classes
constexpr u32 kFirstNodeMax = 1024;  // records of the first reservation

}  // namespace

ZeHeapIndex::~ZeHeapIndex() { turnOff(); }

void ZeHeapIndex::reset(u8* region, u32 size) {
    turnOff();
    mpRegion = region;
    mIsOn = true;
    mNodeLimit = u32(size / 8 / sizeof(Node));
    mQueueMask = 0;
    mSeq = 0;
    for (u32& root : mRoot)
        root = kNil;
}

void ZeHeapIndex::turnOff() {
    mIsOn = false;
    if (mpNode) {
        ZeScopedLock lock(ZeAllocator::listLock());
        zeOsRelease(mpNode);
    }
    mpNode = nullptr;
    mNodeMax = 0;
    mNodeFree = kNil;
}

bool ZeHeapIndex::addNodes() {
    const u32 nodeMax = std::min(std::max(mNodeMax * 2, kFirstNodeMax), mNodeLimit);
    Node* nodes = nullptr;
    if (nodeMax > mNodeMax) {
        ZeScopedLock lock(ZeAllocator::listLock());
        nodes = static_cast<Node*>(zeOsCommit(size_t(nodeMax) * sizeof(Node)));
    }
    if (!nodes) {
        turnOff();
        return false;
    }
    if (mpNode) {
        std::memcpy(nodes, mpNode, size_t(mNodeMax) * sizeof(Node));
        ZeScopedLock lock(ZeAllocator::listLock());
        zeOsRelease(mpNode);
    } else {
        nodes[kNil] = Node{{kNil, kNil}, kNil, 0, kNull, 0, 0, 0, 0};
        mNodeMax = 1;
    }
    for (u32 ref = nodeMax; ref-- > mNodeMax;) {
        nodes[ref].mLink[0] = mNodeFree;
        mNodeFree = ref;
    }
    mpNode = nodes;
    mNodeMax = nodeMax;
    return true;
}

u32 ZeHeapIndex::newNode(u32 tail, u32 block, u32 freeUnits) {
    if (mNodeFree == kNil && !addNodes())
        return kNil;
    const u32 ref = mNodeFree;
    Node& node = mpNode[ref];
    mNodeFree = node.mLink[0];
    node = Node{{kNil, kNil}, kNil, tail, block, freeUnits, freeUnits, 0, 0};
    return ref;
}

void ZeHeapIndex::freeNode(u32 ref) {
    mpNode[ref].mLink[0] = mNodeFree;
    mNodeFree = ref;
}

u32 ZeHeapIndex::add(u32 tail, u32 block, u32 freeUnits) {
    if (freeUnits < kMinTail || !mIsOn)
        return kNull;
    const u32 ref = newNode(tail, block, freeUnits);
    if (ref == kNil)
        return kNull;
    if (freeUnits < kSmallEnd) {
        enqueue(ref, tail, freeUnits);
        return kNull;
    }
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    mpNode[ref].mPriority = mRandom;
    setRecordOf(tail, ref);
    return insert(mRoot[ZeHeapAllocator::sizeClass(freeUnits)], ref);
}

void ZeHeapIndex::remove(u32 tail, u32 freeUnits) {
    if (freeUnits < kMinTail || !mIsOn)
        return;
    if (freeUnits < kSmallEnd)
        dequeue(tail, freeUnits);
    else
        erase(mRoot[ZeHeapAllocator::sizeClass(freeUnits)], tail);
}

void ZeHeapIndex::grow(u32 tail, u32 freeUnits) {
    if (!mIsOn)
        return;
    u32 ref = recordOf(tail);
    mpNode[ref].mFree = freeUnits;
    // Only maxima rise, and none above one that already holds the new size.
    for (; ref != kNil && mpNode[ref].mMaxFree < freeUnits; ref = mpNode[ref].mParent)
        mpNode[ref].mMaxFree = freeUnits;
}

void ZeHeapIndex::move(u32 from, u32 to, u32 block, u32 freeUnits) {
    if (!mIsOn)
        return;
    const u32 ref = recordOf(from);
    setRecordOf(to, ref);
    Node& node = mpNode[ref];
    node.mTail = to;
    node.mBlock = block;
    node.mFree = freeUnits;
    updateUp(ref, ref);
}

u32 ZeHeapIndex::find(u32 units) const {
    if (units < kSmallEnd)
        return findQueued(units);
    return findInTree(mRoot[ZeHeapAllocator::sizeClass(units)], units);
}

u32 ZeHeapIndex::findQueued(u32 units) const {
    // The queues of the request's class that hold tails of at least `units`; the oldest head wins.
    const u32 classEnd = 2u << ZeHeapAllocator::sizeClass(units);
    const u32 fitting = u32((u64(1) << classEnd) - 1) & ~((1u << units) - 1);
    u32 queues = mQueueMask & fitting;
    if (!queues)
        return kNull;
    const Node* best = &mpNode[mQueueHead[std::countr_zero(queues)]];
    for (queues &= queues - 1; queues; queues &= queues - 1) {
        const Node* head = &mpNode[mQueueHead[std::countr_zero(queues)]];
        best = head->mSeq < best->mSeq ? head : best;
    }
    return best->mBlock;
}

u32 ZeHeapIndex::findInTree(u32 ref, u32 units) const {
    if (maxFree(ref) < units)
        return kNull;
    // The leftmost record that fits: the left subtree first, then the record, then the right subtree.
    for (;;) {
        const Node& node = mpNode[ref];
        if (maxFree(node.mLink[0]) >= units)
            ref = node.mLink[0];
        else if (node.mFree >= units)
            return node.mBlock;
        else
            ref = node.mLink[1];
    }
}

void ZeHeapIndex::enqueue(u32 ref, u32 tail, u32 freeUnits) {
    Node& node = mpNode[ref];
    node.mSeq = mSeq++;
    setRecordOf(tail, ref);
    const u32 bit = 1u << freeUnits;
    if (mQueueMask & bit) {
        node.mLink[0] = mQueueTail[freeUnits];
        mpNode[mQueueTail[freeUnits]].mLink[1] = ref;
    } else {
        mQueueMask |= bit;
        mQueueHead[freeUnits] = ref;
    }
    mQueueTail[freeUnits] = ref;
}

void ZeHeapIndex::dequeue(u32 tail, u32 freeUnits) {
    const u32 ref = recordOf(tail);
    const Node& node = mpNode[ref];
    const u32 previous = node.mLink[0];
    const u32 next = node.mLink[1];
    if (previous != kNil)
        mpNode[previous].mLink[1] = next;
    else
        mQueueHead[freeUnits] = next;
    if (next != kNil)
        mpNode[next].mLink[0] = previous;
    else
        mQueueTail[freeUnits] = previous;
    if (mQueueHead[freeUnits] == kNil)
        mQueueMask &= ~(1u << freeUnits);
    freeNode(ref);
}

u32 ZeHeapIndex::insert(u32& root, u32 ref) {
    Node& added = mpNode[ref];
    u32 below = kNull;
    u32 parent = kNil;
    u32 side = 0;
    for (u32 at = root; at != kNil;) {
        Node& node = mpNode[at];
        node.mMaxFree = std::max(node.mMaxFree, added.mFree);
        side = added.mTail > node.mTail;
        below = side ? node.mBlock : below;
        parent = at;
        at = node.mLink[side];
    }
    added.mParent = parent;
    if (parent == kNil)
        root = ref;
    else
        mpNode[parent].mLink[side] = ref;
    while (added.mParent != kNil && mpNode[added.mParent].mPriority < added.mPriority)
        rotateUp(root, ref);
    return below;
}

void ZeHeapIndex::erase(u32& root, u32 tail) {
    const u32 ref = recordOf(tail);
    Node& node = mpNode[ref];
    const u32 above = node.mParent;
    // Down to at most one child, the child of higher priority lifted each time.
    while (node.mLink[0] != kNil && node.mLink[1] != kNil)
        rotateUp(root, node.mLink[mpNode[node.mLink[0]].mPriority < mpNode[node.mLink[1]].mPriority]);
    const u32 child = node.mLink[node.mLink[0] == kNil];
    const u32 parent = node.mParent;
    if (child != kNil)
        mpNode[child].mParent = parent;
    if (parent == kNil)
        root = child;
    else
        mpNode[parent].mLink[mpNode[parent].mLink[1] == ref] = child;
    freeNode(ref);
    updateUp(parent, above);
}

void ZeHeapIndex::updateUp(u32 ref, u32 above) {
    // The records lifted over the removed or changed one are all recomputed; from `above` on, the walk
    // ends at the first maximum that stays as it was.
    bool reached = above == kNil;
    for (; ref != kNil; ref = mpNode[ref].mParent) {
        const u32 old = mpNode[ref].mMaxFree;
        update(ref);
        reached = reached || ref == above;
        if (reached && mpNode[ref].mMaxFree == old)
            return;
    }
}

u32 ZeHeapIndex::recordOf(u32 tail) const {
    u32 ref;
    std::memcpy(&ref, mpRegion + size_t(tail) * ZeHeapAllocator::kUnit, sizeof(ref));
    return ref;
}

void ZeHeapIndex::setRecordOf(u32 tail, u32 ref) {
    std::memcpy(mpRegion + size_t(tail) * ZeHeapAllocator::kUnit, &ref, sizeof(ref));
}

void ZeHeapIndex::rotateUp(u32& root, u32 ref) {
    Node& node = mpNode[ref];
    const u32 parent = node.mParent;
    Node& above = mpNode[parent];
    const u32 side = above.mLink[1] == ref;
    const u32 moved = node.mLink[!side];
    above.mLink[side] = moved;
    if (moved != kNil)
        mpNode[moved].mParent = parent;
    node.mLink[!side] = parent;
    node.mParent = above.mParent;
    above.mParent = ref;
    if (node.mParent == kNil)
        root = ref;
    else
        mpNode[node.mParent].mLink[mpNode[node.mParent].mLink[1] == parent] = ref;
    update(parent);
    update(ref);
}

void ZeHeapIndex::update(u32 ref) {
    Node& node = mpNode[ref];
    node.mMaxFree = std::max({node.mFree, maxFree(node.mLink[0]), maxFree(node.mLink[1])});
}
