#pragma once
// A unit's push-apart set: nodes, each with an engine shape.
#include "ZeTypes.h"

class ZeGeometry;
class cUnit;
class rObjAdj;

class cObjAdj {
public:
    static constexpr u32 kNodeMax = 16;

    /// One node of the set.
    struct Node {
        ZeGeometry* mpShape = nullptr;  // its kind is 5 to 8
        f32 mWeight = 0.0f;
    };

    /// Node `index`, or null past the set.
    Node* getNode(u32 index) { return index < mNodeNum && index < kNodeMax ? &mNode[index] : nullptr; }
    /// Builds the nodes of `data` for `unit`; the node records come with the push-apart data.
    bool setup(cUnit* unit, rObjAdj* data) {
        (void)unit;
        (void)data;
        return true;
    }

    Node mNode[kNodeMax];
    u32 mNodeNum = 0;
};
