#pragma once
// Search index over a heap's free tails: finds the block that the free list's first-fit walk would choose
// without walking the list. Its records sit packed in memory of their own, so searches stay in cache.
#include "ZeTypes.h"

class ZeHeapIndex {
public:
    static constexpr u32 kNull = 0xFFFFFFFFu;
    /// Tails shorter than the smallest request (3 units) are never chosen and are not indexed.
    static constexpr u32 kMinTail = 3;

    ZeHeapIndex() = default;
    ~ZeHeapIndex();
    ZeHeapIndex(const ZeHeapIndex&) = delete;
    ZeHeapIndex& operator=(const ZeHeapIndex&) = delete;

    /// Empties the index; tail and block references are unit offsets from `region`.
    void reset(u8* region);
    /// Makes room for `count` records, so that adding that many never fails; false when the system
    /// refuses the memory.
    bool reserve(u32 count) { return count <= mNodeMax || addNodes(count); }

    /// Indexes the tail of `freeUnits` units at unit `tail`, owned by the block at unit `block`. In the
    /// classes above 4 (kept in address order) returns the owner of the indexed tail of the same class just
    /// below it, or kNull when it comes first; in the classes up to 4 (kept in arrival order) kNull.
    u32 add(u32 tail, u32 block, u32 freeUnits);
    /// Forgets the tail at unit `tail`, indexed with `freeUnits` units.
    void remove(u32 tail, u32 freeUnits);
    /// The tail at `tail` of a class above 4 grew to `freeUnits` units without leaving its class.
    void grow(u32 tail, u32 freeUnits);
    /// The tail at `from` of a class above 4 is replaced, in place, by the tail at `to` of `freeUnits`
    /// units (same class) owned by `block`; no indexed tail of that class lies between the two.
    void move(u32 from, u32 to, u32 block, u32 freeUnits);

    /// The owner of the first tail of the class of `units` (in that class's free-list order) that holds at
    /// least `units` units; kNull when none does.
    u32 find(u32 units) const;

private:
    static constexpr u32 kQueueNum = 32;  // one arrival queue per tail size below 32 units
    static constexpr u32 kClassNum = 17;

    static constexpr u32 kNil = 0;  // the record that stands for no record: empty, its largest tail 0

    /// One indexed tail: a queue entry (classes up to 4) or a tree record keyed by address (above 4).
    struct Node {
        u32 mLink[2];  // queue: previous, next; tree: children; kNil for none
        u32 mParent;   // tree
        u32 mTail;
        u32 mBlock;     // owner of the tail
        u32 mFree;      // units in the tail
        u32 mMaxFree;   // tree: largest tail of the subtree
        u32 mPriority;  // tree: a parent's is never below its children's
        u64 mSeq;       // queue: arrival number
    };

    bool addNodes(u32 count);
    u32 newNode(u32 tail, u32 block, u32 freeUnits);
    void freeNode(u32 ref);
    u32 findQueued(u32 units) const;
    u32 findInTree(u32 root, u32 units) const;
    void enqueue(u32 tail, u32 block, u32 freeUnits);
    void dequeue(u32 tail, u32 freeUnits);
    u32 insert(u32& root, u32 ref);
    void erase(u32& root, u32 tail);
    u32 search(u32 root, u32 tail) const;
    /// Lifts `ref` above its parent.
    void rotateUp(u32& root, u32 ref);
    void update(u32 ref);
    u32 maxFree(u32 ref) const { return mpNode[ref].mMaxFree; }

    u8* mpRegion = nullptr;
    Node* mpNode = nullptr;  // from the system, grown by doubling
    u32 mNodeMax = 0;
    u32 mNodeFree = kNil;  // chain of unused records through mLink[0]
    u32 mQueueMask = 0;    // bit n: the queue of n-unit tails is not empty
    u32 mQueueHead[kQueueNum] = {};
    u32 mQueueTail[kQueueNum] = {};
    u64 mSeq = 0;               // arrival counter of the queued tails
    u32 mRoot[kClassNum] = {};  // tree per class above 4
    u32 mRandom = 0x2545F491u;  // tree priorities
};
