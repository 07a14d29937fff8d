#pragma once
// Node factories of the game's collision volumes: each tree makes the nodes of its own kind, from the
// "Unit" heap, while the game's collision system holds it.
#include "sCollision.h"

#include <cstring>

class cUnit;

class cVelderTree : public ZeObject {
    ZE_CLASS(cVelderTree, ZeObject)
public:
    class Node;

    cVelderTree() = default;
    ~cVelderTree() override = default;

    /// A new node of the tree's kind, 32-byte aligned in the "Unit" heap; null when the heap is full.
    virtual Node* createNode() const = 0;

    // A node of the tree's kind owning a new shape of the "Geom" heap, grouped with `owner` so that the
    // collision system never pairs two volumes of one unit; null when either allocation fails.
    Node* createSphereNode(cUnit* owner) const;
    Node* createCapsuleNode(cUnit* owner) const;
    Node* createAabbNode(cUnit* owner) const;
    Node* createObbNode(cUnit* owner) const;
    /// The node of shape kind `shape` (0 sphere, 1 capsule, 2 axis-aligned box, 3 oriented box) through the
    /// four operations above; null for another kind.
    Node* createNodeOfShape(s32 shape, cUnit* owner) const;
    /// Deletes `node`, as the operations above made it, with its shape; null is fine.
    static void deleteNode(Node* node);

    /// A zeroed table of `n` node pointers (room for one at least), 32-byte aligned in the "Unit" heap; null
    /// when the heap is full.
    template <class T>
    static T** allocNodeTable(u32 n) {
        const size_t bytes = size_t(n ? n : 1) * sizeof(T*);
        auto** table = static_cast<T**>(zeAlloc(ZeHeapSlot::Unit, bytes, 32));
        if (table)
            std::memset(static_cast<void*>(table), 0, bytes);
        return table;
    }

protected:
    /// A `T` in 32-byte aligned "Unit" memory, or null.
    template <class T>
    static T* allocNode() {
        void* memory = zeAlloc(ZeHeapSlot::Unit, sizeof(T), 32);
        return memory ? new (memory) T() : nullptr;
    }

private:
    template <class Shape>
    Node* createShapeNode(cUnit* owner, s32 kind) const;
};

/// A collision volume: one convex shape placed each frame from up to two joints of its owner's model.
///
/// Nodes are created, positioned and deleted on the thread that moves their owner. The collision system
/// reads their shapes and boxes while it processes its node lists, possibly on the job threads, so a node
/// is never positioned during that pass; nothing here locks.
class cVelderTree::Node : public sCollision::Node {
    ZE_CLASS(Node, sCollision::Node)
public:
    enum Shape : s32 { ShapeNone = -1, ShapeSphere = 0, ShapeCapsule = 1, ShapeAabb = 2, ShapeObb = 3 };
    /// Joint bytes below 0: -1 the owner's own world matrix, -2 none (the point is a world position).
    static constexpr s8 kJointOwner = -1;
    static constexpr s8 kJointNone = -2;

    Node() = default;
    /// Copies every field; the shape pointer too, which the copy's owner re-points when it needs its own.
    Node(const Node&) = default;
    /// Leaves the shape alone: an embedded node may use an embedded shape.
    ~Node() override = 0;

    void registerProperties(ZePropertyList& list) override;
    /// The start of a frame's work: clears the result flag.
    virtual void reset() { mResult = false; }

    /// Deletes the shape and forgets it.
    void deleteGeometry();

    /// The world matrix of joint byte `i` (0 or 1); the identity without a model owner or such a joint.
    ZeMatrix getJointMatrix(u32 i) const;
    /// Local point `i` placed by its joint's world matrix.
    ZeVector3& getJointPos(u32 i, ZeVector3& out) const;
    void setPoint(u32 i, const ZeVector3& point);
    /// One step of a timed radius change, then the radius.
    f32 getRadius();

    /// Writes the shape by its kind; a null point keeps that point of a sphere or capsule, while a box
    /// needs both. The oriented box takes both as local corners in joint 0's frame.
    void setShape(f32 radius, const ZeVector3* p0, const ZeVector3* p1);
    /// Places the shape from the joints and clears the result flag: 0; any other `mShape` is answered
    /// untouched.
    s32 updateShape();
    /// A capsule spans from last frame's position of joint 0 to this frame's; other nodes run
    /// `updateShape`.
    void updateSweptShape();
    /// The two ends of the shape (centres for the round and box kinds); either output may be null.
    void getShapeEnds(ZeVector3* out0, ZeVector3* out1) const;
    /// The middle of the shape; the zero vector without one.
    ZeVector3& getShapeCenter(ZeVector3& out) const;

    /// Where node `a` meets node `b`; `fallback` when either is null, no rule applies, or an offset the
    /// rule would divide by its length has none.
    static ZeVector3& contactPoint(ZeVector3& out, const Node* a, const Node* b, const ZeVector3& fallback);

    f32 mX0 = 0.0f, mY0 = 0.0f, mZ0 = 0.0f;  // point 0, in joint 0's frame
    f32 mX1 = 0.0f, mY1 = 0.0f, mZ1 = 0.0f;  // point 1, in joint 1's frame
    u64 mAttr = 0;                           // the node sets' bits
    cUnit* mpUnit = nullptr;                 // owner
    s32 mShape = ShapeNone;
    s32 mHandle = -1;  // the number game code finds the node by
    f32 mRadius = 1.0f;
    f32 mRadiusBase = 0.0f;    // start of a timed change
    f32 mRadiusChange = 0.0f;  // end of a timed change
    s16 mRadiusTimeMax = 0;    // updates
    s16 mRadiusTimeNow = 0;    // updates left
    s8 mJnt0 = kJointNone;
    s8 mJnt1 = kJointNone;
    bool mResult = false;     // took part in a hit or a push this frame
    bool mEntry = false;      // switched on
    bool mActiveOld = false;  // processed by this frame's update

private:
    template <u32 I>
    s32 getJnt() const {
        return I == 0 ? mJnt0 : mJnt1;
    }
    template <u32 I>
    void setJnt(s32 joint) {
        (I == 0 ? mJnt0 : mJnt1) = s8(u8(joint));
    }
    ZeVector3 getPoint(u32 i) const;
};

inline cVelderTree::Node::~Node() = default;

/// The unit direction from `node`'s shape towards `point` (left unnormalised when too short); (0, 0, 1)
/// for a null node, a node without a shape and the axis-aligned box.
ZeVector3& getNodeDirTo(ZeVector3& out, const cVelderTree::Node* node, const ZeVector3& point);

/// Whether `node` (possibly null) was processed by this frame's update and took part in a hit or a push.
inline bool isNodeHit(const cVelderTree::Node* node) { return node && node->mActiveOld && node->mResult; }
