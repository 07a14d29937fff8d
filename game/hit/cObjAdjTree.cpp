#include "cObjAdjTree.h"

#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "cHitCharacter.h"
#include "uCoord.h"

ZE_CLASS_DEFINE(cObjAdjTree, cVelderTree, Unit)
ZE_CLASS_DEFINE_ALIGNED(cObjAdjTree::Node, cVelderTree::Node, Unit, 32)
ZE_CLASS_DEFINE(cObjAdjTree::Node::AdjUnit, ZeObject, Default)

namespace {

using Node = cObjAdjTree::Node;

enum AdjTreeBit : u32 {
    AdjImmovable = 0x2,
    AdjNoDownPush = 0x800,
    AdjAwayFromOwner = 0x1000,
};

/// The way out of oriented box `b` for node `a` that met it at `point`: through the nearest of the four
/// side faces (those along the box's up axis), in world space and normalised.
ZeVector3 sideFaceDirection(const ZeObb& box, const Node* a, const Node* b, const ZeVector3& point) {
    ZeVector3 contact;
    cVelderTree::Node::contactPoint(contact, a, b, point);
    const ZeVector3 centre = box.matrix.row(3);
    ZeVector3 axis[3], local;
    u32 up = 0;
    for (u32 k = 0; k < 3; ++k) {
        axis[k] = box.matrix.row(k);
        local[k] = dot(contact - centre, axis[k]);
        if (zeAbs(axis[k].y) > zeAbs(axis[up].y))
            up = k;
    }
    ZeVector3 best;
    f32 bestDist = kZeFloatMax;
    for (u32 k = 0; k < 3; ++k) {
        if (k == up)
            continue;
        for (const f32 side : {box.extent[k], -box.extent[k]}) {
            const f32 dist = zeAbs(side - local[k]);
            if (dist < bestDist) {
                bestDist = dist;
                best = ZeVector3();
                best[k] = side - local[k];
            }
        }
    }
    return normalize(axis[0] * best.x + axis[1] * best.y + axis[2] * best.z);
}

}  // namespace

cVelderTree::Node* cObjAdjTree::createNode() const { return allocNode<Node>(); }

cObjAdjTree::Node::~Node() { deleteGeometry(); }

void cObjAdjTree::Node::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mWeight", P::TypeF32, 0, this, &mWeight));
    cVelderTree::Node::registerProperties(list);
}

cObjAdjTree::Node::AdjUnit* cObjAdjTree::Node::allocUnit() {
    if (mAdjUnitNum < kUnitNum)
        return &mAdjUnit[mAdjUnitNum++];
    AdjUnit* shallowest = &mAdjUnit[0];
    for (AdjUnit& unit : mAdjUnit) {
        if (unit.mDepth < shallowest->mDepth)
            shallowest = &unit;
    }
    return shallowest;
}

void cObjAdjTree::Node::clearContacts() {
    for (AdjUnit& unit : mAdjUnit)
        unit.reset();
    mAdjUnitNum = 0;
}

void cObjAdjTree::Node::AdjUnit::computePush() {
    ZeVector3 dir = mVec;
    mVec = ZeVector3();
    Node* a = mpOwnNode;
    Node* b = mpOtherNode;
    if (!a || !b)
        return;
    const u32 lowA = u32(a->mAttr), lowB = u32(b->mAttr);
    // A push never lifts; a partner that forbids it never presses down either.
    if (dir.y > 0.0f || ((lowB & AdjNoDownPush) && dir.y < 0.0f))
        dir.y = 0.0f;
    // With no direction left, a box partner pushes out through its nearest side face by this node's
    // radius; any other pushes along +z.
    if (length(dir) < kZeEpsilon) {
        const ZeGeometry* shape = b->mpGeometry;
        if (shape && shape->mType == kZeGeomObb) {
            dir = sideFaceDirection(zeCast<ZeGeomOBB>(shape)->mOBB, a, b, mPos);
            mDepth = a->mRadius;
        } else {
            dir.z += 1.0f;
        }
    }
    // A partner marked to push away from its owner turns around a push toward that owner, twice as deep.
    cHitCharacter* ownerA = cHitCharacter::of(a->mpUnit);
    cHitCharacter* ownerB = cHitCharacter::of(mpOther);
    if ((lowB & AdjAwayFromOwner) && ownerA && ownerB) {
        const ZeVector3 away = normalize(static_cast<const uCoord*>(a->mpUnit)->getPos() -
                                         static_cast<const uCoord*>(mpOther)->getPos());
        if (dot(normalize(dir), away) < 0.0f) {
            dir = -dir;
            mDepth *= 2.0f;
        }
    }
    // This side's share of the push: all of it against a hard or an immovable partner, none when this side
    // is immovable (no push when both are), else by weight for a soft node (a clear difference takes all or
    // nothing).
    f32 share = 0.5f;
    if (b->mType == TypeHard) {
        share = 1.0f;
    } else if (lowA & AdjImmovable) {
        if (lowB & AdjImmovable)
            return;
        share = 0.0f;
    } else if (lowB & AdjImmovable) {
        share = 1.0f;
    } else if (a->mType == TypeSoft) {
        const f32 sum = a->mWeight + b->mWeight;
        if (sum >= kZeEpsilon) {
            const f32 x = 1.0f - a->mWeight / sum;
            share = x > 0.75f ? 1.0f : x < 0.25f ? 0.0f : (x - 0.25f) * 2.0f;
        }
    }
    // Each owner may change its own share.
    if (ownerA) {
        a->mResult = true;
        share = ownerA->filterDamage(a, b, mpOther, share);
    }
    if (ownerB) {
        b->mResult = true;
        share = 1.0f - ownerB->filterDamage(b, a, a->mpUnit, 1.0f - share);
    }
    if (length(dir) > kZeEpsilon)
        mVec = dir * mDepth * share;
}
