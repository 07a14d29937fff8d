#pragma once
// A set of shape nodes that take part in collision queries together; each node keeps a box around its shape.
#include "ZeArray.h"
#include "ZeColor.h"
#include "ZeCriticalSection.h"
#include "ZeVector.h"

class ZeGeometry;

class ZeCollisionTree : public ZeObject {
    ZE_CLASS(ZeCollisionTree, ZeObject)
public:
    /// One member: owns its shape and keeps an axis-aligned box around it.
    class Node : public ZeObject {
        ZE_CLASS(Node, ZeObject)
    public:
        Node() = default;
        /// Deletes the shape; two nodes never share one.
        ~Node() override;

        /// Called for every node before the boxes are recomputed.
        virtual void update() {}
        void registerProperties(ZePropertyList& list) override;

        /// The box from the shape's kind: spheres, capsules and both boxes get one; any other shape
        /// (or none) the empty box, which overlaps nothing.
        void updateBox();

    private:
        static u32 makeId();

    public:
        ZeCollisionTree* mpTree = nullptr;
        ZeGeometry* mpGeometry = nullptr;  // owned
        u32 mId = makeId();                // distinct per node, never 0
        u32 mData = 0;                     // the owner's
        bool mActive = false;
        u8 mHit = 0;  // set by the collision system, cleared by every bounds update
        ZeVector3 mBoxMin;
        ZeVector3 mBoxMax;
    };

    ZeCollisionTree();
    /// Deletes every node (and so every shape).
    ~ZeCollisionTree() override = default;

    /// A new node of this tree's kind for `tree`: inactive, without a shape, not yet in any list; null when
    /// there is no room for it.
    virtual Node* createNode(ZeCollisionTree* tree);
    void registerProperties(ZePropertyList& list) override;

    /// Every node's update hook (clearing its hit flag), then every node's box. Takes no lock.
    void update();
    /// Taken by code that changes the node list from more than one thread.
    ZeCriticalSection& lock() { return mLock; }
    Node* getNode(u32 index) const { return zeCast<Node>(mNode.get(index)); }

    ZeArray mNode;                         // of Node; owns them
    ZeCollisionTree* mpTargetTree = this;  // the tree whose nodes ours are tested against
    bool mActive = true;
    bool mDisp = false;
    ZeColor mColor = gZeColorRed;  // debug display colours
    ZeColor mHitColor = gZeColorWhite;
    ZeColor mSleepColor = 0xFF141414;

private:
    ZeCriticalSection mLock;
};
