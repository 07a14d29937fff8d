#include "cObjAdjTree.h"

ZE_CLASS_DEFINE(cObjAdjTree, cVelderTree, Unit)
ZE_CLASS_DEFINE(cObjAdjTree::Node, cVelderTree::Node, Unit)

cVelderTree::Node* cObjAdjTree::createNode() const { return allocNode<Node>(); }
