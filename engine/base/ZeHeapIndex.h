#pragma once
// Search index over a heap's free tails: finds the block that the free list's first-fit walk would choose
// without walking the list. Its records sit packed in memory of their own, so searches stay in cache;
// each indexed tail keeps only its record's number in its first bytes. The records may take at most an
// eighth of the heap's size; an index that would need more, or that the system refuses memory, turns
// itself off for good and the heap walks its lists.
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

    /// Empties the index and turns it on; tail and block references are unit offsets from `region`, a
    /// region of `size` bytes.
    void reset(u8* region, u32 size);
    bool isOn() const { return mIsOn; }

    /// Indexes the tail of `freeUnits` units at unit `tail`, owned by the block at unit `block`. In the
    /// classes above 4 (kept in address order) returns the owner of the indexed tail of the same class just
    /// below it, or kNull when it comes first; in the classes up to 4 (kept in arrival order) kNull. An
    /// index that turns off here returns kNull. The operations of an index that is off do nothing.
    u32 add(u32 tail, u32 block, u32 freeUnits);
    /// Forgets the tail at unit `tail`, indexed with `freeUnits` units.
    void remove(u32 tail, u32 freeUnits);
    /// The tail at `tail` of a class above 4 grew to `freeUnits` units without leaving its class.
    void grow(u32 tail, u32 freeUnits);
    /// The tail at `from` of a class above 4 is replaced, in place, by the tail at `to` of `freeUnits`
    /// units (same class) owned by `block`; no indexed tail of that class lies between the two.
    void move(u32 from, u32 to, u32 block, u32 freeUnits);

    /// The owner of the first tail of the class of `units` (in that class's free-list order) that holds at
    /// least `units` units; kNull when none does. The index must be on.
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

    /// Doubles the records; false, with the index turned off, when it cannot.
    bool addNodes();
    void turnOff();
    /// A fresh record, or kNil when the index turned off.
    u32 newNode(u32 tail, u32 block, u32 freeUnits);
    void freeNode(u32 ref);
    u32 findQueued(u32 units) const;
    u32 findInTree(u32 root, u32 units) const;
    void enqueue(u32 ref, u32 tail, u32 freeUnits);
    void dequeue(u32 tail, u32 freeUnits);
    u32 insert(u32& root, u32 ref);
    void erase(u32& root, u32 tail);
    /// Recomputes the largest tails from `ref` upwards; see erase.
    void updateUp(u32 ref, u32 above);
    /// The record number kept at the start of an indexed tail.
    u32 recordOf(u32 tail) const;
    void setRecordOf(u32 tail, u32 ref);
    /// Lifts `ref` above its parent.
    void rotateUp(u32& root, u32 ref);
    void update(u32 ref);
    u32 maxFree(u32 ref) const { return mpNode[ref].mMaxFree; }

    u8* mpRegion = nullptr;
    bool mIsOn = false;
    Node* mpNode = nullptr;  // from the system, grown by doubling
    u32 mNodeMax = 0;
    u32 mNodeLimit = 0;    // an eighth of the region
    u32 mNodeFree = kNil;  // chain of unused records through mLink[0]
    u32 mQueueMask = 0;    // bit n: the queue of n-unit tails is not empty
    u32 mQueueHead[kQueueNum] = {};
    u32 mQueueTail[kQueueNum] = {};
    u64 mSeq = 0;               // arrival counter of the queued tails
    u32 mRoot[kClassNum] = {};  // tree per class above 4
    u32 mRandom = 0x2545F491u;  // tree priorities
};
