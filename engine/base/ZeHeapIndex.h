#pragma once
// Search index over a heap's free tails: finds the block that the free list's first-fit walk would choose
// without walking the list. Tails below 32 units wait in one arrival queue per size; larger ones sit in one
// address-ordered B+ tree per size class whose inner entries know their subtree's largest tail. The
// records are packed in memory of their own, so searches stay in cache; a queued tail keeps its record's
// number in its first bytes. The records may take at most an eighth of the heap's size; an index that
// would need more, whose tree would grow too deep, or that the system refuses memory, turns itself off for
// good and the heap walks its lists.
#include "ZeTypes.h"

#include <algorithm>
#include <bit>
#include <cstring>

class ZeHeapIndex {
public:
    static constexpr u32 kNull = 0xFFFFFFFFu;
    /// Tails shorter than the smallest request (3 units) are never chosen and are not indexed.
    static constexpr u32 kMinTail = 3;
    /// Bytes of a heap unit.
    static constexpr u32 kUnit = 16;

    /// Size class of a unit count: floor(log2(n)), and 16 from 65536 units on.
    static u32 sizeClass(u32 units) { return std::min(u32(std::bit_width(units | 1)) - 1, 16u); }

    ZeHeapIndex() = default;
    ~ZeHeapIndex();
    ZeHeapIndex(const ZeHeapIndex&) = delete;
    ZeHeapIndex& operator=(const ZeHeapIndex&) = delete;

    /// Empties the index and turns it on; tail and block references are unit offsets from `region`, a
    /// region of `size` bytes.
    void reset(u8* region, u32 size);
    bool isOn() const { return mIsOn; }

    /// Indexes the tail of `freeUnits` units at unit `tail`, owned by the block at unit `block`. In the
    /// classes above 4 (kept in address order) returns the owner of the indexed tail of the same class just
    /// below it, or kNull when it comes first; in the classes up to 4 (kept in arrival order) kNull. An
    /// index that turns off here returns kNull. The operations of an index that is off do nothing.
    u32 add(u32 tail, u32 block, u32 freeUnits);
    /// Forgets the tail at unit `tail` of the block at unit `block`, indexed with `freeUnits` units.
    void remove(u32 tail, u32 block, u32 freeUnits);
    /// The tail at `tail` of a class above 4 grew to `freeUnits` units without leaving its class.
    void grow(u32 tail, u32 freeUnits);
    /// The tail at `from` of a class above 4 is replaced by the tail at `to` of `freeUnits` units (same
    /// class) owned by `block`; no indexed tail of that class lies between the two.
    void move(u32 from, u32 to, u32 block, u32 freeUnits);

    /// The owner of the first tail of the class of `units` (in that class's free-list order) that holds at
    /// least `units` units; kNull when none does. The index must be on. When the next call removes that
    /// tail, it knows its record already.
    u32 find(u32 units);

private:
    static constexpr u32 kQueueNum = 32;  // one arrival queue per tail size below 32 units
    static constexpr u32 kSmallEnd = 32;  // tails of fewer units belong to the arrival-ordered classes
    static constexpr u32 kClassNum = 17;
    static constexpr u32 kFan = 16;       // entries of a tree page
    static constexpr u32 kDepthMax = 12;  // inner levels a tree may have; a deeper one turns the index off
    static constexpr u32 kNil = 0;        // the record and the page that stand for none
    static constexpr u32 kNoKey = 0x7FFFFFFFu;  // the key of an unused page entry, above every tail

    /// A queued tail.
    struct Node {
        u32 mLink[2];  // previous, next; kNil for none
        u32 mBlock;    // owner of the tail
        u64 mSeq;      // arrival number
    };

    /// A tree page, four cache lines: a leaf holds tails in address order, an inner page the pages below
    /// it. Unused entries have the key kNoKey and the largest tail 0.
    struct alignas(64) Page {
        u32 mKey[kFan];    // leaf: tail; inner: no tail of the child lies below it (none for the first)
        u32 mFree[kFan];   // leaf: units of the tail; inner: largest tail of the child
        u32 mValue[kFan];  // leaf: owner of the tail; inner: the child page
        u32 mCount;
        u32 mIsLeaf;
        u32 mLeafLink[2];  // leaves: the neighbours in address order, kNil at the ends
    };

    /// Records of one kind, from the system, grown by doubling; the first word of an unused record
    /// chains the unused ones.
    template <class T>
    struct Pool {
        T* mpItem = nullptr;
        u32 mMax = 0;
        u32 mFree = kNil;
    };

    /// Where a descent went: the inner page and the entry taken at each level.
    struct Path {
        u32 mPage[kDepthMax];
        u32 mSlot[kDepthMax];
        u32 mDepth = 0;
    };

    void turnOff();
    /// A fresh record, or kNil when the index turned off.
    template <class T>
    u32 take(Pool<T>& pool) {
        if (pool.mFree == kNil && !enlarge(pool))
            return kNil;
        const u32 ref = pool.mFree;
        std::memcpy(&pool.mFree, static_cast<const void*>(&pool.mpItem[ref]), sizeof(u32));
        return ref;
    }
    template <class T>
    void give(Pool<T>& pool, u32 ref) {
        std::memcpy(static_cast<void*>(&pool.mpItem[ref]), &pool.mFree, sizeof(u32));
        pool.mFree = ref;
    }
    /// Doubles a pool's records; false when the index turned off instead.
    template <class T>
    bool enlarge(Pool<T>& pool);
    template <class T>
    void release(Pool<T>& pool);

    u32 findQueued(u32 units);
    u32 findInTree(u32 cls, u32 units) const;
    void enqueue(u32 tail, u32 block, u32 freeUnits);
    void dequeue(u32 ref, u32 freeUnits);
    u32 insert(u32 cls, u32 tail, u32 block, u32 freeUnits);
    void erase(u32 cls, u32 tail);
    /// The leaf of class `cls`'s tree where `tail` belongs, and the inner pages on the way to it.
    u32 descend(u32 cls, u32 tail, Path& path) const;
    /// Puts an entry at `at` of a page; a full page is split first. The new right page of a split, or
    /// kNil.
    u32 put(u32 page, u32 at, u32 key, u32 free, u32 value);
    u32 newPage(bool isLeaf);
    static void cut(Page& page, u32 at);
    static u32 largest(const Page& page);
    /// Entries whose key is below `key`.
    static u32 below(const Page& page, u32 key);
    /// Bit i set for the entries whose tail or largest tail holds `units`.
    static u32 fitting(const Page& page, u32 units);

    u8* mpRegion = nullptr;
    bool mIsOn = false;
    u64 mByteLimit = 0;  // an eighth of the region, for both pools
    u64 mBytes = 0;
    Pool<Node> mNodes;
    Pool<Page> mPages;
    u32 mQueueMask = 0;  // bit n: the queue of n-unit tails is not empty
    u32 mQueueHead[kQueueNum] = {};
    u32 mQueueTail[kQueueNum] = {};
    u64 mQueueHeadSeq[kQueueNum] = {};  // arrival number of each queue's head
    u64 mSeq = 0;                       // arrival counter of the queued tails
    u32 mFound = kNil;                  // the queued record the last call found, until the next call
    u32 mRoot[kClassNum] = {};          // tree per class above 4
    u32 mDepth[kClassNum] = {};         // inner levels of each tree
};

// The queue paths, inline: they run on nearly every heap call.

inline u32 ZeHeapIndex::add(u32 tail, u32 block, u32 freeUnits) {
    mFound = kNil;
    if (freeUnits < kMinTail || !mIsOn)
        return kNull;
    if (freeUnits < kSmallEnd) {
        enqueue(tail, block, freeUnits);
        return kNull;
    }
    return insert(sizeClass(freeUnits), tail, block, freeUnits);
}

inline void ZeHeapIndex::remove(u32 tail, u32 block, u32 freeUnits) {
    const u32 found = mFound;
    mFound = kNil;
    if (freeUnits < kMinTail || !mIsOn)
        return;
    if (freeUnits >= kSmallEnd) {
        erase(sizeClass(freeUnits), tail);
        return;
    }
    // A tail just found needs no look at the heap's memory for its record.
    u32 ref = found;
    if (ref == kNil || mNodes.mpItem[ref].mBlock != block)
        std::memcpy(&ref, mpRegion + size_t(tail) * kUnit, sizeof(ref));
    dequeue(ref, freeUnits);
}

inline u32 ZeHeapIndex::find(u32 units) {
    mFound = kNil;
    if (units < kSmallEnd)
        return findQueued(units);
    return findInTree(sizeClass(units), units);
}

inline u32 ZeHeapIndex::findQueued(u32 units) {
    // The queues of the request's class that hold tails of at least `units`; the oldest head wins.
    const u32 classEnd = 2u << sizeClass(units);
    const u32 fitting = u32((u64(1) << classEnd) - 1) & ~((1u << units) - 1);
    u32 queues = mQueueMask & fitting;
    if (!queues)
        return kNull;
    u32 best = u32(std::countr_zero(queues));
    for (queues &= queues - 1; queues; queues &= queues - 1) {
        const u32 size = u32(std::countr_zero(queues));
        best = mQueueHeadSeq[size] < mQueueHeadSeq[best] ? size : best;
    }
    mFound = mQueueHead[best];
    return mNodes.mpItem[mFound].mBlock;
}

inline void ZeHeapIndex::enqueue(u32 tail, u32 block, u32 freeUnits) {
    const u32 ref = take(mNodes);
    if (ref == kNil)
        return;
    Node& node = mNodes.mpItem[ref];
    node = Node{{mQueueTail[freeUnits], kNil}, block, mSeq++};
    // The tail keeps its record's number, so that it can leave its queue from any place.
    std::memcpy(mpRegion + size_t(tail) * kUnit, &ref, sizeof(ref));
    const u32 bit = 1u << freeUnits;
    if (mQueueMask & bit) {
        mNodes.mpItem[mQueueTail[freeUnits]].mLink[1] = ref;
    } else {
        mQueueMask |= bit;
        node.mLink[0] = kNil;
        mQueueHead[freeUnits] = ref;
        mQueueHeadSeq[freeUnits] = node.mSeq;
    }
    mQueueTail[freeUnits] = ref;
}

inline void ZeHeapIndex::dequeue(u32 ref, u32 freeUnits) {
    const Node& node = mNodes.mpItem[ref];
    const u32 previous = node.mLink[0];
    const u32 next = node.mLink[1];
    if (previous != kNil) {
        mNodes.mpItem[previous].mLink[1] = next;
    } else {
        mQueueHead[freeUnits] = next;
        mQueueHeadSeq[freeUnits] = mNodes.mpItem[next].mSeq;
    }
    if (next != kNil)
        mNodes.mpItem[next].mLink[0] = previous;
    else
        mQueueTail[freeUnits] = previous;
    if (mQueueHead[freeUnits] == kNil)
        mQueueMask &= ~(1u << freeUnits);
    give(mNodes, ref);
}
