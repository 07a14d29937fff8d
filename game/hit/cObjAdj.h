#pragma once
// A unit's push-apart set: a fixed table of push-apart nodes built from its object-adjust data, whose
// contacts with other units' nodes become one push shared out between the two sides.
#include "ZeVector.h"
#include "cObjAdjTree.h"

#include <atomic>

class cUnit;
class rObjAdj;

/// Each frame: `update` during the owner's move (nodes follow their joints, enter the collision lists
/// and queue their queries), the collision move (the pair callbacks record contacts, possibly on job
/// threads), then `resolve` and `applyPush` on the owner's thread. A segment node's push is written into
/// `mAdjVec` by the collision move and lives until `resolve` starts by clearing it: an owner of segment
/// nodes reads it in between.
class cObjAdj : public ZeObject {
    ZE_CLASS(cObjAdj, ZeObject)
public:
    /// Called for nodes the owner positions itself (bit 0x40): (object, node index, node).
    using NodeCallback = void (*)(void* object, u32 index, cObjAdjTree::Node* node);

    cObjAdj() = default;
    ~cObjAdj() override { release(); }
    cObjAdj(const cObjAdj&) = delete;
    cObjAdj& operator=(const cObjAdj&) = delete;

    void registerProperties(ZePropertyList& list) override;

    /// An empty table of `capacity` entries for `unit`; false when out of memory.
    bool init(cUnit* unit, u32 capacity);
    /// Deletes the nodes and the table.
    void clear();
    /// `clear`, then gives back the data reference.
    void release();
    /// A node of `type` (0 soft, 1 hard, 2 segment) and `shape` (0 sphere, 1 capsule, 2 axis-aligned box,
    /// 3 oriented box) from the game collision system's push-apart tree; null otherwise.
    cObjAdjTree::Node* createNode(s32 type, s32 shape);
    /// Creates a node into the next entry, which a failed creation uses up too; null on a full table.
    cObjAdjTree::Node* addNode(s32 type, s32 shape);
    cObjAdjTree::Node* getNode(u32 index) const;
    /// Builds the set from `data`, with one extra swept node for a fighter: false, with an empty set and no
    /// reference, unless every node was made.
    bool setup(cUnit* unit, rObjAdj* data);
    void enterAll();
    void setNodeType(s32 type);
    /// ORs `bits` into (or clears them from) the low word of every node's attribute word.
    void setNodeAttr(u32 bits);
    void clearNodeAttr(u32 bits);

    /// The frame's update: with `join` the nodes take the owner as their group (one owner's nodes never
    /// meet), without it they are detached and grouped with nothing.
    void update(bool join);
    /// Turns this frame's contacts into `mAdjVec`.
    void resolve();
    /// Moves `position` by the push, bounced off a wall of stage normal `stageVector`; false while asleep
    /// or without contacts.
    bool applyPush(ZeVector3& position, const ZeVector3& stageVector);
    /// `v` reflected off the horizontal part of `n` and scaled when it runs into that wall and is long
    /// enough against the set's nodes; false when it is left alone.
    bool bounce(ZeVector3& v, const ZeVector3& n, f32 scale) const;

    /// The collision system's callbacks of soft and segment nodes' queries (`object` the set).
    static void pairCallback(void* object, u32 event, sCollision::Node* node, sCollision::Node* other,
                             ZeContact* contact, u32 value);
    static void segmentCallback(void* object, u32 event, sCollision::Node* node, sCollision::Node* other,
                                ZeContact* contact, u32 value);

    u32 getNum() const { return mNum; }

    ZeVector3 mAdjVec;
    ZeVector3 mAdjVecOld;
    ZeVector3 mScrAdjVecOld;                // the stage vector last given to applyPush
    rObjAdj* mpRes = nullptr;               // one reference held
    cObjAdjTree::Node** mppNode = nullptr;  // mNum entries, owned, "Unit" heap
    cUnit* mpUnit = nullptr;                // owner
    u32 mNum = 0;
    u32 mUseNum = 0;
    u32 mAdjNum = 0;                          // contacts that made this frame's push
    cObjAdjTree::Node* mpOnTarget = nullptr;  // a node whose contacts this frame ignores
    void* mpCallbackObject = nullptr;
    NodeCallback mpCallback = nullptr;
    bool mSleep = false;
    bool mInitCalc = false;

private:
    void setNum(u32 n);
    void setNodeAt(cObjAdjTree::Node* node, u32 index);
    /// Keeps `push` as the set's segment push when it is the shorter one; from any thread.
    void offerSegmentPush(const ZeVector3& push, f32 length, cObjAdjTree::Node* node);

    std::atomic_flag mSegmentLock;  // the segment pushes of two queries on two threads
};
