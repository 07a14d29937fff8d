#include "cVelderTree.h"

ZE_CLASS_DEFINE(cVelderTree, ZeObject, Unit)
ZE_CLASS_DEFINE(cVelderTree::Node, sCollision::Node, Unit)
