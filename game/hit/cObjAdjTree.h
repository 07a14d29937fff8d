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

class cObjAdjTree::Node : public cVelderTree::Node {
    ZE_CLASS(Node, cVelderTree::Node)
public:
    Node() = default;
};
