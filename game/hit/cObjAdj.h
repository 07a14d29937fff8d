#pragma once
// A unit's push-apart set: nodes, each with an engine shape.
#include "ZeTypes.h"

class ZeGeometry;

class cObjAdj {
public:
    static constexpr u32 kNodeMax = 16;

    /// One node of the set.
    struct Node {
        ZeGeometry* mpShape = nullptr;  // its kind is 5 to 8
    };

    /// Node `index`, or null past the set.
    Node* getNode(u32 index) { return index < mNodeNum ? &mNode[index] : nullptr; }

    Node mNode[kNodeMax];
    u32 mNodeNum = 0;
};
