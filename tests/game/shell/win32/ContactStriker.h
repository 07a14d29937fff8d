#pragma once
// A unit with one contact attack node, to strike the shells with.
#include "cHitParam.h"
#include "uCharacter.h"

class ContactStriker : public uCharacter {
public:
    /// The node, made on the first call, carrying `point` damage of destruction bits `level`; null when it
    /// cannot be made.
    cHitTree::Node* arm(s32 point, u32 level = 1) {
        if (!mHit.getNum() && (!mHit.init(this, 1, false) ||
                               !mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere)))
            return nullptr;
        cHitTree::Node* node = mHit.getNode(0);
        cHitParamRecord record;
        record.Point = point;
        record.DestructionLevel = level;
        node->setAtckParam(&record);
        return node;
    }
};
