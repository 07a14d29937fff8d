#include "cHitTree.h"

ZE_CLASS_DEFINE(cHitTree, cVelderTree, Unit)
ZE_CLASS_DEFINE(cHitTree::Node, cVelderTree::Node, Unit)

cVelderTree::Node* cHitTree::createNode() const { return allocNode<Node>(); }
