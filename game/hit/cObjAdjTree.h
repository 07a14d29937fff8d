#pragma once
// The factory of push-apart nodes, the volumes that keep units from overlapping.
#include "cVelderTree.h"

class cObjAdjTree : public cVelderTree {
    ZE_CLASS(cObjAdjTree, cVelderTree)
public:
    class Node;

    cObjAdjTree() = default;

    cVelderTree::Node* createNode() const override;
};

/// A push-apart volume: its type, the weight its pushes are shared by and this frame's contacts.
class cObjAdjTree::Node : public cVelderTree::Node {
    ZE_CLASS(Node, cVelderTree::Node)
public:
    enum Type : s32 { TypeNone = -1, TypeSoft = 0, TypeHard = 1, TypeSegment = 2 };
    static constexpr u32 kUnitNum = 8;

    /// One contact of the node with another unit's node.
    class AdjUnit : public ZeObject {
        ZE_CLASS(AdjUnit, ZeObject)
    public:
        AdjUnit() = default;

        void reset() { *this = AdjUnit(); }
        /// Turns the push direction into this contact's push: no lift, the partner's flags, each side's
        /// share by weight and type, and the owners' filters.
        void computePush();

        ZeVector3 mPos;  // contact point
        ZeVector3 mVec;  // the push direction until computePush makes it the push
        cUnit* mpOther = nullptr;
        Node* mpOtherNode = nullptr;
        Node* mpOwnNode = nullptr;
        f32 mDepth = kZeFloatMax;
    };

    Node() = default;
    /// Deletes the shape.
    ~Node() override;

    void registerProperties(ZePropertyList& list) override;

    /// The next free contact while fewer than 8 are used, else the one with the smallest depth (the
    /// first of equal ones).
    AdjUnit* allocUnit();
    /// Contact `index`, or null past this frame's contacts.
    AdjUnit* getContact(u32 index) { return index < mAdjUnitNum ? &mAdjUnit[index] : nullptr; }
    u32 getContactNum() const { return mAdjUnitNum; }
    /// Forgets this frame's contacts.
    void clearContacts();

    AdjUnit mAdjUnit[kUnitNum];
    u32 mAdjUnitNum = 0;
    s32 mType = TypeNone;  // 0 soft, 1 hard, 2 segment
    f32 mWeight = 100.0f;
};
