#pragma once
// The factory of hit nodes, the volumes of attacks and damage.
#include "cVelderTree.h"

class cHitTree : public cVelderTree {
    ZE_CLASS(cHitTree, cVelderTree)
public:
    class Node;

    cHitTree() = default;

    cVelderTree::Node* createNode() const override;
};

class cHitTree::Node : public cVelderTree::Node {
    ZE_CLASS(Node, cVelderTree::Node)
public:
    Node() = default;
};
