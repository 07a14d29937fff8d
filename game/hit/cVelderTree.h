#pragma once
// Node factories of the game's collision volumes: each tree makes the nodes of its own kind, from the
// "Unit" heap, while the game's collision system holds it.
#include "sCollision.h"

class cVelderTree : public ZeObject {
    ZE_CLASS(cVelderTree, ZeObject)
public:
    class Node;

    cVelderTree() = default;
    ~cVelderTree() override = default;

    /// A new node of the tree's kind, 32-byte aligned in the "Unit" heap; null when the heap is full.
    virtual Node* createNode() const = 0;

protected:
    /// A `T` in 32-byte aligned "Unit" memory, or null.
    template <class T>
    static T* allocNode() {
        void* memory = zeAlloc(ZeHeapSlot::Unit, sizeof(T), 32);
        return memory ? new (memory) T() : nullptr;
    }
};

/// A collision volume: a node of the collision system's node lists.
class cVelderTree::Node : public sCollision::Node {
    ZE_CLASS(Node, sCollision::Node)
public:
    Node() = default;
    ~Node() override = 0;
};

inline cVelderTree::Node::~Node() = default;
