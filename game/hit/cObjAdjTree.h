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

/// A push-apart volume: its type and the weight its pushes are shared by.
class cObjAdjTree::Node : public cVelderTree::Node {
    ZE_CLASS(Node, cVelderTree::Node)
public:
    Node() = default;

    s32 mType = -1;  // 0 soft, 1 hard, 2 segment
    f32 mWeight = 100.0f;
};
