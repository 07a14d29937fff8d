/*
 * Keeps a list of shape nodes and brings their bounding boxes up to date on request. The list owns
 * the nodes and a node owns its shape, so destroying the tree frees both. Property registration
 * exposes the persistent fields of tree and node by address, after those of the base class.
 */
#include "ZeCollisionTree.h"

#include <atomic>

#include "ZeGeometry.h"
#include "ZeProperty.h"

ZE_CLASS_DEFINE(ZeCollisionTree, ZeObject, Geom)
ZE_CLASS_DEFINE(ZeCollisionTree::Node, ZeObject, Default)

ZeCollisionTree::Node::~Node() { delete mpGeometry; }

u32 ZeCollisionTree::Node::makeId() {
    // Ids come from a counter so that object files do not change from run to run.
    static std::atomic<u32> next{0};
    // The first id is 1. After 0xFFFFFFFF the counter wraps to 0, and the loop then draws again.
    u32 id = ++next;
    while (id == 0)
        id = ++next;
    return id;
}

void ZeCollisionTree::Node::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    // The hit flag and box corners are not registered; update() resets or recomputes them.
    list.add(ZeProperty("mpTree", ZeProperty::TypeClassRef, 0, this, &mpTree));
    list.add(ZeProperty("mpGeometry", ZeProperty::TypeClassRef, 0, this, &mpGeometry));
    list.add(ZeProperty("mId", ZeProperty::TypeU32, 0, this, &mId));
    list.add(ZeProperty("mData", ZeProperty::TypeU32, 0, this, &mData));
    list.add(ZeProperty("mActive", ZeProperty::TypeBool, 0, this, &mActive));
}

void ZeCollisionTree::Node::updateBox() {
    const ZeAabb box = getGeometryBox(mpGeometry);
    mBoxMin = box.min;
    mBoxMax = box.max;
}

ZeCollisionTree::ZeCollisionTree() { mNode.setAutoDelete(true); }

ZeCollisionTree::Node* ZeCollisionTree::createNode(ZeCollisionTree* tree) {
    Node* node = new Node;
    if (node)
        node->mpTree = tree;
    return node;
}

void ZeCollisionTree::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mNode", ZeProperty::TypeClass, 0, this, &mNode));
    list.add(ZeProperty("mpTargetTree", ZeProperty::TypeClassRef, 0, this, &mpTargetTree));
    list.add(ZeProperty("mActive", ZeProperty::TypeBool, 0, this, &mActive));
    list.add(ZeProperty("mDisp", ZeProperty::TypeBool, 0, this, &mDisp));
    list.add(ZeProperty("mColor", ZeProperty::TypeColor, 0, this, &mColor));
    list.add(ZeProperty("mHitColor", ZeProperty::TypeColor, 0, this, &mHitColor));
    list.add(ZeProperty("mSleepColor", ZeProperty::TypeColor, 0, this, &mSleepColor));
}

void ZeCollisionTree::update() {
    // Read once for both passes, so a node appended by a hook waits for the next update.
    const u32 count = mNode.getLength();
    for (u32 i = 0; i < count; ++i) {
        if (Node* node = getNode(i)) {
            node->update();
            node->mHit = 0;
        }
    }
    // A second pass, so that a hook which moves another node's shape still has its change
    // reflected in that node's box.
    for (u32 i = 0; i < count; ++i) {
        if (Node* node = getNode(i))
            node->updateBox();
    }
}
