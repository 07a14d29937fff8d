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
    u32 id = ++next;
    while (id == 0)
        id = ++next;
    return id;
}

void ZeCollisionTree::Node::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mpTree", ZeProperty::TypeClassRef, 0, this, &mpTree));
    list.add(ZeProperty("mpGeometry", ZeProperty::TypeClassRef, 0, this, &mpGeometry));
    list.add(ZeProperty("mId", ZeProperty::TypeU32, 0, this, &mId));
    list.add(ZeProperty("mData", ZeProperty::TypeU32, 0, this, &mData));
    list.add(ZeProperty("mActive", ZeProperty::TypeBool, 0, this, &mActive));
}

void ZeCollisionTree::Node::updateBox() {
    // The kind is a writable property, so the class is checked as well before the value is read.
    const u32 kind = mpGeometry ? mpGeometry->mType : kZeGeomNone;
    if (const ZeGeomSphere* sphere = kind == kZeGeomSphere ? zeCast<ZeGeomSphere>(mpGeometry) : nullptr) {
        const ZeSphere& s = sphere->mSphere;
        const ZeVector3 r(s.r, s.r, s.r);
        mBoxMin = s.center() - r;
        mBoxMax = s.center() + r;
    } else if (const ZeGeomCapsule* capsule =
                   kind == kZeGeomCapsule ? zeCast<ZeGeomCapsule>(mpGeometry) : nullptr) {
        const ZeCapsule& c = capsule->mCapsule;
        const ZeVector3 r(c.r, c.r, c.r);
        mBoxMin = minimum(c.p0, c.p1) - r;
        mBoxMax = maximum(c.p0, c.p1) + r;
    } else if (const ZeGeomAABB* aabb = kind == kZeGeomAabb ? zeCast<ZeGeomAABB>(mpGeometry) : nullptr) {
        mBoxMin = aabb->mAABB.min;
        mBoxMax = aabb->mAABB.max;
    } else if (const ZeGeomOBB* obb = kind == kZeGeomObb ? zeCast<ZeGeomOBB>(mpGeometry) : nullptr) {
        // A cube that holds the box in any orientation.
        const f32 half = length(obb->mOBB.extent);
        const ZeVector3 h(half, half, half);
        mBoxMin = obb->mOBB.matrix.translation() - h;
        mBoxMax = obb->mOBB.matrix.translation() + h;
    } else {
        mBoxMin = ZeVector3(kZeFloatMax, kZeFloatMax, kZeFloatMax);
        mBoxMax = -mBoxMin;
    }
}

ZeCollisionTree::ZeCollisionTree() { mNode.setAutoDelete(true); }

ZeCollisionTree::Node* ZeCollisionTree::createNode(ZeCollisionTree* tree) {
    Node* node = new Node;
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
    const u32 count = mNode.getLength();
    for (u32 i = 0; i < count; ++i) {
        if (Node* node = getNode(i)) {
            node->update();
            node->mHit = 0;
        }
    }
    for (u32 i = 0; i < count; ++i) {
        if (Node* node = getNode(i))
            node->updateBox();
    }
}
