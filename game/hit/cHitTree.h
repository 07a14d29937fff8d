#pragma once
// The factory of hit nodes, the volumes of attacks and damage.
#include "cVelderTree.h"

class cAtckParam;
class cDmgParam;
class cHitParam;
struct cHitParamRecord;

class cHitTree : public cVelderTree {
    ZE_CLASS(cHitTree, cVelderTree)
public:
    class Node;

    cHitTree() = default;

    cVelderTree::Node* createNode() const override;
};

/// A hit volume: a contact attack (type 0), a damage node (1) or a ray attack (2) with its parameter block.
class cHitTree::Node : public cVelderTree::Node {
    ZE_CLASS(Node, cVelderTree::Node)
public:
    enum Type : s32 { TypeNone = -1, TypeContact = 0, TypeDamage = 1, TypeRay = 2 };

    Node() = default;
    /// Deletes the parameter block of types 0 to 2 and the shape.
    ~Node() override;

    void registerProperties(ZePropertyList& list) override;
    /// Clears the result and the block's per-frame part.
    void reset() override;

    /// Makes the block of `type` (attack parameters for 0 and 2, damage parameters for 1) in the "Unit"
    /// heap; false for another type or when out of memory.
    bool createParam(s32 type);
    /// A contact attack takes the hit values of `record` and their attribute bits.
    void setAtckParam(const cHitParamRecord* record);
    /// A contact attack's direction, normalised unless too short; the block, or null for other nodes.
    cAtckParam* setAtckVec(const ZeVector3& vector);
    /// The start of the frame: false when the owner positions the node itself (bit 0x40).
    bool preUpdate();
    /// Places the node from its motion since the last frame; bit 0x8 when it did not move.
    void updateMotionDir();

    cAtckParam* getAtckParam() const;
    cDmgParam* getDmgParam() const;

    cHitParam* mpAtckParam = nullptr;  // owned, "Unit" heap
    s32 mType = TypeNone;
    u32 mUniqueID = 0;  // attack id of the current swing
    // A scripted object's node: what an aim that meets it reports instead of its owner. Not published.
    u8 mIsScript = 0;
    u32 mScriptNo = 0;
    ZeVector3 mScriptTgt;
    // A swept capsule's end before the stage test cut it back to a face: the joint's place last frame,
    // where the next sweep starts (from the cut point it would meet the face again at once). Not published.
    ZeVector3 mMotionEnd;
    bool mIsMotionEndCut = false;
};
