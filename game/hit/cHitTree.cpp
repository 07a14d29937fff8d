/*
 * Allocates hit nodes for the tree and runs their per-frame work. A node's type decides how its
 * one parameter block is read: getAtckParam and getDmgParam cast it and give null for the wrong
 * type, which the other methods use as their type test. Each frame preUpdate clears a damage
 * node's tally, then either derives the shape from motion, leaves it to the owner or refreshes it
 * from the base class.
 */
#include "cHitTree.h"

#include "ZeProperty.h"
#include "cHitParam.h"

ZE_CLASS_DEFINE(cHitTree, cVelderTree, Unit)
ZE_CLASS_DEFINE_ALIGNED(cHitTree::Node, cVelderTree::Node, Unit, 32)

namespace {

bool hasAtckParam(s32 type) { return type == cHitTree::Node::TypeContact || type == cHitTree::Node::TypeRay; }

}  // namespace

cVelderTree::Node* cHitTree::createNode() const { return allocNode<Node>(); }

cHitTree::Node::~Node() {
    if (mType >= TypeContact && mType <= TypeRay)
        delete mpAtckParam;
    deleteGeometry();
}

void cHitTree::Node::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mUniqueID", P::TypeU32, 0, this, &mUniqueID));
    list.add(P("mpAtckParam", P::TypeClassRef, 0, this, &mpAtckParam));
    cVelderTree::Node::registerProperties(list);
}

// Leaves mType alone. The accessors and the destructor go by mType, so the caller has to give the
// node the same type as the block.
bool cHitTree::Node::createParam(s32 type) {
    cHitParam* block = nullptr;
    if (hasAtckParam(type))
        block = new cAtckParam;
    else if (type == TypeDamage)
        block = new cDmgParam;
    if (!block)
        return false;
    mpAtckParam = block;
    return true;
}

void cHitTree::Node::reset() {
    mResult = false;
    if (cAtckParam* attack = getAtckParam()) {
        attack->reset();
    } else if (cDmgParam* damage = getDmgParam()) {
        damage->mNum = 0;
        damage->mpAtckNode = nullptr;
    }
}

void cHitTree::Node::setAtckParam(const cHitParamRecord* record) {
    if (mType != TypeContact || !mpAtckParam || !record)
        return;
    mpAtckParam->setParam(record);
    mAttr = mpAtckParam->mParam.Attribute;
}

cAtckParam* cHitTree::Node::setAtckVec(const ZeVector3& vector) {
    if (mType != TypeContact || !mpAtckParam)
        return nullptr;
    mpAtckParam->mVec = normalize(vector);
    return static_cast<cAtckParam*>(mpAtckParam);
}

bool cHitTree::Node::preUpdate() {
    if (cDmgParam* damage = getDmgParam()) {
        damage->mNum = 0;
        damage->mParam.Point = 0;
    }
    // Tested before the owner-placed bit, so a node with both bits is placed from its motion and
    // reports true.
    if (mAttr & cHitAttr::LowMotionDir) {
        updateMotionDir();
        return true;
    }
    if (mAttr & cHitAttr::LowOwnerPlaced)
        return false;
    updateShape();
    return true;
}

void cHitTree::Node::updateMotionDir() {
    ZeVector3 before, now;
    // A node that was not processed last frame starts from where it is now.
    const bool isFirst = !mActiveOld && !(mAttr & cHitAttr::LowInactive);
    switch (mShape) {
    case ShapeSphere:
        // A sphere is not swept: its old centre only serves to find the direction of travel.
        getShapeEnds(&before, nullptr);
        getJointPos(0, now);
        if (isFirst)
            before = now;
        setShape(getRadius(), &now, &now);
        break;
    case ShapeCapsule:
        // The capsule's second end is last frame's joint place, so the new capsule spans the path
        // travelled since.
        getShapeEnds(nullptr, &before);
        if (mIsMotionEndCut)
            before = mMotionEnd;
        mIsMotionEndCut = false;
        getJointPos(0, now);
        if (isFirst)
            before = now;
        setShape(getRadius(), &before, &now);
        break;
    case ShapeAabb:
        // Both boxes span two points of the same frame, so the difference taken below is their
        // diagonal rather than a movement.
        getJointPos(0, before);
        getJointPos(1, now);
        setShape(0.0f, &before, &now);
        break;
    case ShapeObb:
        before = ZeVector3(mX0, mY0, mZ0);
        now = ZeVector3(mX1, mY1, mZ1);
        setShape(0.0f, &before, &now);
        break;
    default:
        break;
    }
    mResult = false;
    const ZeVector3 motion = now - before;
    // A movement from (0,0,0) to (3,0,4) has length 5 and gives the direction (0.6,0,0.8). Below
    // the epsilon the old direction stays and the node is marked inactive.
    if (length(motion) < kZeEpsilon) {
        mAttr |= cHitAttr::LowInactive;
    } else {
        mAttr &= ~u64(cHitAttr::LowInactive);
        setAtckVec(motion);
    }
}

cAtckParam* cHitTree::Node::getAtckParam() const {
    return hasAtckParam(mType) ? static_cast<cAtckParam*>(mpAtckParam) : nullptr;
}

cDmgParam* cHitTree::Node::getDmgParam() const {
    return mType == TypeDamage ? static_cast<cDmgParam*>(mpAtckParam) : nullptr;
}
