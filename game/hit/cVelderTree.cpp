/*
 * Builds collision volumes, places their shapes from model joints and works out where two of them
 * touch. The factories pair a node from the derived tree's createNode with a newly allocated
 * shape, and deleteNode releases both. For placement, updateShape or updateSweptShape turns local
 * points into world positions and setShape writes them into the geometry. The contact and
 * direction queries read that geometry, not the joints, so a node has to be placed first. Each
 * query picks its rule through shapeOf, which gives null for a shape of another kind, so the tests
 * chain until one matches.
 */
#include "cVelderTree.h"

#include "ZeCollide.h"
#include "ZeDistance.h"
#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "uModel.h"

#include <algorithm>

ZE_CLASS_DEFINE(cVelderTree, ZeObject, Unit)
ZE_CLASS_DEFINE(cVelderTree::Node, sCollision::Node, Unit)

namespace {

using P = ZeProperty;
using TreeNode = cVelderTree::Node;

/// The node's shape as `T` when its kind says so; the kind is a writable property, so the class is
/// checked as well.
template <class T>
const T* shapeOf(const TreeNode* node, u32 kind) {
    const ZeGeometry* geometry = node->mpGeometry;
    return geometry && geometry->mType == kind ? zeCast<T>(geometry) : nullptr;
}

template <class T>
T* shapeOf(TreeNode* node, u32 kind) {
    return const_cast<T*>(shapeOf<T>(static_cast<const TreeNode*>(node), kind));
}

/// The point of the sphere (centre `m`, radius `r`) towards `c`; false when `c` is the centre.
bool surfaceTowards(ZeVector3& out, const ZeVector3& m, f32 r, const ZeVector3& c) {
    // Only the direction of `c` matters, so a `c` inside the sphere is pushed out to the surface
    // as well. With the centre at the origin, r 2 and c (0, 0, 10), the offset is scaled by 2 / 10
    // and the result is (0, 0, 2).
    const ZeVector3 offset = c - m;
    const f32 len = length(offset);
    if (len < kZeEpsilon)
        return false;
    out = m + offset * (r / len);
    return true;
}

/// The box's point towards `c`: from the middle by the length of the diagonal, clamped into the box.
bool boxTowards(ZeVector3& out, const ZeAabb& box, const ZeVector3& c) {
    const ZeVector3 m = (box.min + box.max) * 0.5f;
    const ZeVector3 offset = c - m;
    const f32 len = length(offset);
    if (len < kZeEpsilon)
        return false;
    // No point of the box is farther from the middle than half the diagonal, so a step of the
    // whole diagonal ends outside and the clamp brings it back onto the surface. For a box from -1
    // to 1 on each axis and c (10, 0, 0), t is about (3.46, 0, 0) and the result (1, 0, 0).
    const ZeVector3 t = m + offset * (length(box.max - box.min) / len);
    out = ZeVector3(std::clamp(t.x, box.min.x, box.max.x), std::clamp(t.y, box.min.y, box.max.y),
                    std::clamp(t.z, box.min.z, box.max.z));
    return true;
}

/// Where the ray from `origin` along `dir` enters the box.
bool rayEntry(ZeVector3& out, const ZeObb& box, const ZeVector3& origin, const ZeVector3& dir) {
    ZeContact contact;
    if (!intersectRayOBB(ZeRay(origin, dir), box, nullptr, &contact))
        return false;
    out = contact.point;
    return true;
}

// Hands back the segment parameter through `t` as well when asked; capsuleContact needs it to step
// along the axis from the point found.
ZeVector3 closestOnSegment(const ZeVector3& p0, const ZeVector3& p1, const ZeVector3& p, f32* t = nullptr) {
    f32 param = 0.0f;
    distanceSqPointSegment(ZeLineSegment(p0, p1), p, &param);
    if (t)
        *t = param;
    return lerp(p0, p1, param);
}

/// A point seen by node `a` that meets `b`: the rules of a round or box shape at `c`.
bool pointTowards(ZeVector3& out, const ZeVector3& c, const TreeNode* b, const ZeVector3& fallback) {
    if (const auto* sphere = shapeOf<ZeGeomSphere>(b, kZeGeomSphere))
        return surfaceTowards(out, sphere->mSphere.center(), sphere->mSphere.r, c);
    if (const auto* capsule = shapeOf<ZeGeomCapsule>(b, kZeGeomCapsule)) {
        const ZeCapsule& s = capsule->mCapsule;
        // The axis point nearest `c` acts as the centre of a sphere with the capsule's radius,
        // which covers the side and both caps with one rule.
        return surfaceTowards(out, closestOnSegment(s.p0, s.p1, c), s.r, c);
    }
    if (const auto* aabb = shapeOf<ZeGeomAABB>(b, kZeGeomAabb))
        return boxTowards(out, aabb->mAABB, c);
    if (const auto* obb = shapeOf<ZeGeomOBB>(b, kZeGeomObb)) {
        // The ray starts at `c` and heads for the fallback point. If it misses the box, the box's
        // closest point to the fallback is used instead.
        if (rayEntry(out, obb->mOBB, c, fallback - c))
            return true;
        ZeContact contact;
        if (!closestPointOnObb(obb->mOBB, fallback, &contact))
            return false;
        out = contact.point;
        return true;
    }
    return false;
}

/// The rotation turning the unit vector `u` onto +Y along the shortest arc; a half turn about an axis
/// across `u` when `u` points (nearly) down.
ZeMatrix rotationToUp(const ZeVector3& u) {
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    const f32 cosine = dot(u, up);
    // Near -Y both the cross product and 1 + cosine shrink towards zero, which would leave the
    // quaternion below nothing to normalise. The half turn used here takes `u` to -u, which is
    // within about 2.6 degrees of +Y.
    if (cosine < -0.999f) {
        // `u` is nearly -Y here, so its cross product with X or Z never degenerates.
        const ZeVector3 other =
            zeAbs(u.x) < 0.01f ? ZeVector3(1.0f, 0.0f, 0.0f) : ZeVector3(0.0f, 0.0f, 1.0f);
        const ZeVector3 axis = normalize(cross(u, other));
        return quatToMatrix(ZeQuaternion(axis.x, axis.y, axis.z, 0.0f));
    }
    const ZeVector3 axis = cross(u, up);
    // The cross product has the length of the sine, and with w = 1 + cosine the normalised
    // quaternion holds the half angle. For u = +X the axis is +Z and w is 1, which normalises to
    // (0, 0, 0.707, 0.707), a quarter turn about Z.
    return quatToMatrix(normalize(ZeQuaternion(axis.x, axis.y, axis.z, 1.0f + cosine)));
}

/// Capsule `a` against capsule `b`, worked in b's frame: b0 at the origin, b's axis up to height h. The
/// kept point is the point of a's axis nearest a0 that comes within reach of b's axis or caps, taken onto
/// b's surface.
bool capsuleContact(ZeVector3& out, const ZeCapsule& a, const ZeCapsule& b, const ZeVector3& fallback) {
    const ZeVector3 axisB = b.p1 - b.p0;
    const f32 h = length(axisB);
    if (h < kZeEpsilon)
        return false;
    const ZeMatrix toLocal = rotationToUp(axisB * (1.0f / h));
    const ZeMatrix toWorld = rigidInverse(toLocal);
    // Moves b0 to the origin before rotating, so the way back at the end must rotate first and add
    // b.p0 last.
    const auto local = [&](const ZeVector3& p) { return transformVector(p - b.p0, toLocal); };
    const f32 reach = a.r + b.r;

    const ZeVector3 a0 = local(a.p0);
    const ZeVector3 dir = local(a.p1) - a0;
    f32 tp = 0.0f;
    const ZeVector3 p = local(closestOnSegment(a.p0, a.p1, fallback, &tp));
    const f32 d = zeSqrt(p.x * p.x + p.z * p.z);
    // Besides rejecting a pair too far apart, this keeps the square root for the side step below
    // from getting a negative argument.
    if (d > reach)
        return false;

    // If no candidate is accepted, the fallback itself is what gets taken onto b's surface. The
    // starting distance is a's full axis length, so a candidate has to lie nearer to a0 than a's
    // far end does.
    ZeVector3 kept = local(fallback);
    f32 keptDist = length(dir);
    // `t` runs from 0 at a0 to 1 at a's other end, and candidates beyond either end are dropped.
    // `counts` tells whether the candidate's height belongs to the part of b being tested.
    const auto offer = [&](f32 t, bool counts) {
        const ZeVector3 candidate = a0 + dir * t;
        if (t < 0.0f || t > 1.0f || !counts)
            return;
        const f32 dist = length(candidate - a0);
        if (dist < keptDist) {
            kept = candidate;
            keptDist = dist;
        }
    };
    const auto heightAt = [&](f32 t) { return a0.y + dir.y * t; };

    // Where a's axis reaches b's side, stepping from p both ways; a direction along b's axis never does.
    const f32 horizontal = zeSqrt(dir.x * dir.x + dir.z * dir.z);
    if (horizontal >= kZeEpsilon) {
        // Dividing by the horizontal length turns a distance across b's axis into a step of `t`.
        // With reach 5 and d 3 the root is 4, and a horizontal length of 8 makes the step 0.5.
        const f32 step = zeSqrt(reach * reach - d * d) / horizontal;
        for (const f32 t : {tp - step, tp + step})
            offer(t, heightAt(t) >= 0.0f && heightAt(t) <= h);
    }
    // Where a's axis enters the reach of each cap, below b0 and above b1.
    const f32 lenA = length(dir);
    if (lenA >= kZeEpsilon) {
        for (const f32 capHeight : {0.0f, h}) {
            const ZeVector3 cap(0.0f, capHeight, 0.0f);
            f32 tm = 0.0f;
            const f32 distSq = distanceSqPointSegment(ZeLineSegment(a0, a0 + dir), cap, &tm);
            if (distSq > reach * reach)
                continue;
            const f32 step = zeSqrt(reach * reach - distSq) / lenA;
            // The exact comparison with 0 is sound because capHeight is copied from the literal in
            // the list, and h is at least kZeEpsilon, so the top cap is never taken for the bottom
            // one. Heights between 0 and h are left to the side test above.
            for (const f32 t : {tm - step, tm + step})
                offer(t, capHeight == 0.0f ? heightAt(t) < 0.0f : heightAt(t) > h);
        }
    }

    // Clamping the height gives the point of b's axis nearest to `kept`: the side for heights
    // within 0 to h, otherwise the centre of a cap. If `kept` lies on the axis itself there is no
    // direction to follow and the function gives up.
    const ZeVector3 onAxis(0.0f, std::clamp(kept.y, 0.0f, h), 0.0f);
    ZeVector3 surface;
    if (!surfaceTowards(surface, onAxis, b.r, kept))
        return false;
    out = transformVector(surface, toWorld) + b.p0;
    return true;
}

/// Capsule `a` against node `b`.
bool capsuleTowards(ZeVector3& out, const ZeCapsule& a, const TreeNode* b, const ZeVector3& fallback) {
    if (const auto* sphere = shapeOf<ZeGeomSphere>(b, kZeGeomSphere)) {
        const ZeVector3 m = sphere->mSphere.center();
        const f32 reach = a.r + sphere->mSphere.r;
        ZeVector3 p = closestOnSegment(a.p0, a.p1, m);
        const f32 w = length(p - m);
        // Past this test reach * reach - w * w cannot be negative. With reach 5 and w 3 the step
        // back along the axis is 4.
        if (w > reach)
            return false;
        // Back towards a0 to the first point of a's axis within reach.
        const ZeVector3 back = a.p0 - p;
        const f32 backLen = length(back);
        if (backLen > kZeEpsilon)
            p += back * (zeSqrt(reach * reach - w * w) / backLen);
        return surfaceTowards(out, m, sphere->mSphere.r, p);
    }
    if (const auto* capsule = shapeOf<ZeGeomCapsule>(b, kZeGeomCapsule))
        return capsuleContact(out, a, capsule->mCapsule, fallback);
    // A box has no rule for a whole axis, so the point of a's axis nearest the fallback stands for
    // the capsule.
    if (const auto* aabb = shapeOf<ZeGeomAABB>(b, kZeGeomAabb))
        return boxTowards(out, aabb->mAABB, closestOnSegment(a.p0, a.p1, fallback));
    if (const auto* obb = shapeOf<ZeGeomOBB>(b, kZeGeomObb)) {
        // The ray along a's own axis has priority; the one from a.p0 towards the fallback is tried
        // only when the first misses.
        return rayEntry(out, obb->mOBB, a.p0, a.p1 - a.p0) || rayEntry(out, obb->mOBB, a.p0, fallback - a.p0);
    }
    return false;
}

}  // namespace

template <class Shape>
TreeNode* cVelderTree::createShapeNode(cUnit* owner, s32 kind) const {
    // createNode is virtual, so the node has the type of the concrete tree while the setup below
    // is shared by all shape kinds.
    TreeNode* node = createNode();
    if (!node)
        return nullptr;
    auto* shape = new Shape;
    if (!shape) {
        delete node;
        return nullptr;
    }
    shape->setMargin(gZeGeomDefaultMargin);
    node->mpGeometry = shape;
    node->mGroup = reinterpret_cast<uintptr_t>(owner);
    node->mpUnit = owner;
    node->mShape = kind;
    // A new node starts switched off.
    node->mEntry = false;
    node->mData = 0;
    node->mDataPtr = nullptr;
    return node;
}

TreeNode* cVelderTree::createSphereNode(cUnit* owner) const {
    return createShapeNode<ZeGeomSphere>(owner, TreeNode::ShapeSphere);
}

TreeNode* cVelderTree::createCapsuleNode(cUnit* owner) const {
    return createShapeNode<ZeGeomCapsule>(owner, TreeNode::ShapeCapsule);
}

TreeNode* cVelderTree::createAabbNode(cUnit* owner) const {
    return createShapeNode<ZeGeomAABB>(owner, TreeNode::ShapeAabb);
}

TreeNode* cVelderTree::createObbNode(cUnit* owner) const {
    return createShapeNode<ZeGeomOBB>(owner, TreeNode::ShapeObb);
}

// ShapeNone (-1) falls into the default case and gives null like an unknown number.
TreeNode* cVelderTree::createNodeOfShape(s32 shape, cUnit* owner) const {
    switch (shape) {
    case TreeNode::ShapeSphere:
        return createSphereNode(owner);
    case TreeNode::ShapeCapsule:
        return createCapsuleNode(owner);
    case TreeNode::ShapeAabb:
        return createAabbNode(owner);
    case TreeNode::ShapeObb:
        return createObbNode(owner);
    default:
        return nullptr;
    }
}

void cVelderTree::deleteNode(TreeNode* node) {
    // The node's destructor leaves the shape alone, so the shape has to be deleted here before the
    // node that points to it goes.
    if (node)
        node->deleteGeometry();
    delete node;
}

void TreeNode::registerProperties(ZePropertyList& list) {
    list.add(P("mpUnit", P::TypeClassRef, P::FlagReference, this, &mpUnit));
    list.add(P("mAttr", P::TypeU64, 0, this, &mAttr));
    list.add(P("mHandle", P::TypeS32, 0, this, &mHandle));
    // Read-only because mShape selects the branch in updateShape while the geometry object was
    // created for one kind; writing the number alone would make the two disagree.
    list.add(P("mShape", P::TypeU32, P::FlagReadOnly, this, &mShape));
    list.add(P("mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("mRadiusBase", P::TypeF32, 0, this, &mRadiusBase));
    list.add(P("mRadiusChange", P::TypeF32, 0, this, &mRadiusChange));
    list.add(P("mRadiusTimeMax", P::TypeS16, 0, this, &mRadiusTimeMax));
    list.add(P("mRadiusTimeNow", P::TypeS16, 0, this, &mRadiusTimeNow));
    list.add(P("X0", P::TypeF32, 0, this, &mX0));
    list.add(P("Y0", P::TypeF32, 0, this, &mY0));
    list.add(P("Z0", P::TypeF32, 0, this, &mZ0));
    list.add(P("X1", P::TypeF32, 0, this, &mX1));
    list.add(P("Y1", P::TypeF32, 0, this, &mY1));
    list.add(P("Z1", P::TypeF32, 0, this, &mZ1));
    // The joints are stored as signed bytes but shown as 32-bit numbers, hence the accessors. The
    // setter keeps the low byte, so 255 becomes -1, the owner's own matrix, and 254 becomes -2, no
    // joint.
    list.add(P("Jnt0", P::TypeS32, 0, this, zePropertyGetter<&TreeNode::getJnt<0>>,
               zePropertySetter<&TreeNode::setJnt<0>>));
    list.add(P("Jnt1", P::TypeS32, 0, this, zePropertyGetter<&TreeNode::getJnt<1>>,
               zePropertySetter<&TreeNode::setJnt<1>>));
    list.add(P("mResult", P::TypeBool, P::FlagReadOnly, this, &mResult));
    list.add(P("mActiveOld", P::TypeBool, P::FlagReadOnly, this, &mActiveOld));
    list.add(P("mEntry", P::TypeBool, 0, this, &mEntry));
    sCollision::Node::registerProperties(list);
}

void TreeNode::deleteGeometry() {
    delete mpGeometry;
    // Forgetting the pointer makes a second call harmless, and shapeOf then finds no shape on this
    // node.
    mpGeometry = nullptr;
}

ZeMatrix TreeNode::getJointMatrix(u32 i) const {
    const s8 joint = i == 0 ? mJnt0 : mJnt1;
    const auto* model = zeCast<uModel>(mpUnit);
    // Joint bytes below -1 end here with the identity, which is why a point without a joint is
    // read as a world position.
    if (!model || joint < kJointOwner)
        return ZeMatrix::identity();
    if (joint == kJointOwner) {
        // The qualified name calls uCoord's version directly and skips virtual dispatch.
        const ZeMatrix* own = model->uCoord::getWorldMatrix(-1);
        return own ? *own : ZeMatrix::identity();
    }
    const uModel::Joint* record = model->getJoint(u32(joint));
    return record ? record->mWorldMat : ZeMatrix::identity();
}

ZeVector3 TreeNode::getPoint(u32 i) const {
    return i == 0 ? ZeVector3(mX0, mY0, mZ0) : ZeVector3(mX1, mY1, mZ1);
}

ZeVector3& TreeNode::getJointPos(u32 i, ZeVector3& out) const {
    out = transformPoint(getPoint(i), getJointMatrix(i));
    return out;
}

void TreeNode::setPoint(u32 i, const ZeVector3& point) {
    // The three writes go through one pointer, so x, y and z of a point must stay declared next to
    // each other in that order.
    f32* target = i == 0 ? &mX0 : &mX1;
    target[0] = point.x;
    target[1] = point.y;
    target[2] = point.z;
}

// Each call uses up one step of a running change, so call it once per update. With base 1, change
// 3 and both times at 4, successive calls give 1.5, 2, 2.5 and 3, after which the radius stays at
// 3.
f32 TreeNode::getRadius() {
    if (mRadiusTimeNow != 0) {
        const s16 old = mRadiusTimeNow;
        const s16 now = --mRadiusTimeNow;
        const f32 x = mRadiusTimeMax != 0 ? f32(now) / f32(mRadiusTimeMax) : 0.0f;
        // The last step assigns the end value itself, so no rounding from the blend remains. A
        // maximum of 0 makes x 0, which gives the end value too.
        mRadius = old == 1 ? mRadiusChange : (1.0f - x) * mRadiusChange + x * mRadiusBase;
    }
    return mRadius;
}

// Fits the node's shape to the ends given: a sphere at `p0` (or only its radius), a capsule between them,
// a box between both corners; an oriented box takes joint 0's axes, with its corners in that joint's frame.
void TreeNode::setShape(f32 radius, const ZeVector3* p0, const ZeVector3* p1) {
    if (auto* sphere = shapeOf<ZeGeomSphere>(this, kZeGeomSphere)) {
        ZeSphere& s = sphere->mSphere;
        if (p0)
            s = sphereAt(*p0, radius);
        else
            s.r = radius;
    } else if (auto* capsule = shapeOf<ZeGeomCapsule>(this, kZeGeomCapsule)) {
        ZeCapsule& s = capsule->mCapsule;
        if (p0)
            s.p0 = *p0;
        if (p1)
            s.p1 = *p1;
        s.r = radius;
    } else if (auto* aabb = shapeOf<ZeGeomAABB>(this, kZeGeomAabb)) {
        // Sorting per component lets the two corners come in any order. With either one missing
        // the box keeps its old bounds.
        if (p0 && p1)
            aabb->mAABB = ZeAabb(minimum(*p0, *p1), maximum(*p0, *p1));
    } else if (auto* obb = shapeOf<ZeGeomOBB>(this, kZeGeomObb)) {
        if (!p0 || !p1)
            return;
        const ZeMatrix joint = getJointMatrix(0);
        ZeObb& box = obb->mOBB;
        for (u32 row = 0; row < 3; ++row) {
            const f32* m = joint.m[row];
            // Dividing each row by its length takes the joint's scale out of the box axes; a row
            // of almost no length is kept as it is rather than divided by nearly zero.
            const f32 len = zeSqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2] + m[3] * m[3]);
            const f32 scale = len < kZeEpsilon ? 1.0f : 1.0f / len;
            for (u32 column = 0; column < 4; ++column)
                box.matrix.m[row][column] = m[column] * scale;
        }
        // The extent comes from the local corners, so it does not follow the joint's scale, while
        // the centre goes through the full joint matrix. Local corners (1, 2, 3) and (-1, 0, 1)
        // give extent (1, 1, 1) around local (0, 1, 2).
        const ZeVector3 half = (*p0 - *p1) * 0.5f;
        box.extent = ZeVector3(zeAbs(half.x), zeAbs(half.y), zeAbs(half.z));
        box.matrix.setRow(3, (transformPoint(*p0, joint) + transformPoint(*p1, joint)) * 0.5f, 1.0f);
    }
}

s32 TreeNode::updateShape() {
    ZeVector3 p0, p1;
    switch (mShape) {
    case ShapeSphere:
        getJointPos(0, p0);
        setShape(getRadius(), &p0, &p0);
        break;
    case ShapeCapsule:
        getJointPos(0, p0);
        getJointPos(1, p1);
        setShape(getRadius(), &p0, &p1);
        break;
    case ShapeAabb:
        getJointPos(0, p0);
        getJointPos(1, p1);
        setShape(0.0f, &p0, &p1);
        break;
    case ShapeObb:
        // These stay local because setShape applies joint 0's matrix to an oriented box itself;
        // getJointPos here would apply it twice.
        p0 = getPoint(0);
        p1 = getPoint(1);
        setShape(0.0f, &p0, &p1);
        break;
    default:
        // Leaves before the result flag is cleared, so a node of unknown kind keeps its flag.
        // ShapeNone comes back as -1, distinct from the 0 of a placed shape.
        return mShape;
    }
    mResult = false;
    return 0;
}

void TreeNode::updateSweptShape() {
    auto* capsule = mShape == ShapeCapsule ? shapeOf<ZeGeomCapsule>(this, kZeGeomCapsule) : nullptr;
    if (!capsule) {
        updateShape();
        return;
    }
    ZeCapsule& s = capsule->mCapsule;
    // p1 still holds the position stored by the previous call, so it must be copied before the
    // next line overwrites it. On the first call p0 takes whatever end the capsule already had.
    s.p0 = s.p1;
    getJointPos(0, s.p1);
    s.r = getRadius();
    mResult = false;
}

void TreeNode::getShapeEnds(ZeVector3* out0, ZeVector3* out1) const {
    ZeVector3 end0, end1;
    if (const auto* sphere = shapeOf<ZeGeomSphere>(this, kZeGeomSphere)) {
        end0 = end1 = sphere->mSphere.center();
    } else if (const auto* capsule = shapeOf<ZeGeomCapsule>(this, kZeGeomCapsule)) {
        end0 = capsule->mCapsule.p0;
        end1 = capsule->mCapsule.p1;
    } else if (const auto* aabb = shapeOf<ZeGeomAABB>(this, kZeGeomAabb)) {
        end0 = end1 = (aabb->mAABB.min + aabb->mAABB.max) * 0.5f;
    } else if (const auto* obb = shapeOf<ZeGeomOBB>(this, kZeGeomObb)) {
        end0 = end1 = obb->mOBB.matrix.translation();
    } else {
        // Without a known shape both outputs stay as the caller set them.
        return;
    }
    if (out0)
        *out0 = end0;
    if (out1)
        *out1 = end1;
}

ZeVector3& TreeNode::getShapeCenter(ZeVector3& out) const {
    ZeVector3 end0, end1;
    getShapeEnds(&end0, &end1);
    out = (end0 + end1) * 0.5f;
    return out;
}

// The order of the nodes matters: `a` supplies the viewpoint and the rules look for a point on
// `b`. An axis-aligned box as `a` has no rule and gets the fallback.
ZeVector3& TreeNode::contactPoint(ZeVector3& out, const TreeNode* a, const TreeNode* b,
                                  const ZeVector3& fallback) {
    bool found = false;
    if (a && b) {
        if (shapeOf<ZeGeomSphere>(a, kZeGeomSphere) || shapeOf<ZeGeomOBB>(a, kZeGeomObb)) {
            ZeVector3 c;
            a->getShapeEnds(&c, nullptr);
            found = pointTowards(out, c, b, fallback);
        } else if (const auto* capsule = shapeOf<ZeGeomCapsule>(a, kZeGeomCapsule)) {
            found = capsuleTowards(out, capsule->mCapsule, b, fallback);
        }
    }
    if (!found)
        out = fallback;
    return out;
}

ZeVector3& getNodeDirTo(ZeVector3& out, const TreeNode* node, const ZeVector3& point) {
    out = ZeVector3(0.0f, 0.0f, 1.0f);
    if (!node)
        return out;
    if (const auto* sphere = shapeOf<ZeGeomSphere>(node, kZeGeomSphere)) {
        out = point - sphere->mSphere.center();
    } else if (const auto* capsule = shapeOf<ZeGeomCapsule>(node, kZeGeomCapsule)) {
        const ZeCapsule& s = capsule->mCapsule;
        const ZeVector3 axis = s.p1 - s.p0;
        const f32 lenSq = lengthSq(axis);
        const f32 t = lenSq < kZeEpsilon * kZeEpsilon ? 0.0f : dot(point - s.p0, axis) / lenSq;
        // `t` is not clamped, so values outside 0 to 1 select the nearer end and those between
        // select the foot on the axis. An axis of almost no length uses t = 0 and so measures from
        // p0.
        out = t < 0.0f ? point - s.p0 : t > 1.0f ? point - s.p1 : point - (s.p0 + axis * t);
    } else if (const auto* obb = shapeOf<ZeGeomOBB>(node, kZeGeomObb)) {
        const ZeObb& box = obb->mOBB;
        // In the box's own frame each face is a plane at plus or minus one extent, so one
        // subtraction gives the distance to it.
        const ZeVector3 p = transformPoint(point, rigidInverse(box.matrix));
        // Faces +X, +Y, +Z, -X, -Y, -Z: the plane nearest along its axis, the first of equals.
        u32 nearest = 0;
        f32 nearestDist = kZeFloatMax;
        for (u32 face = 0; face < 6; ++face) {
            const u32 axis = face % 3;
            const f32 plane = face < 3 ? box.extent[axis] : -box.extent[axis];
            const f32 dist = zeAbs(plane - p[axis]);
            // The strict comparison keeps the earlier face on a tie. With extent (1, 2, 3) and p
            // (0.9, 0, 0), +X is 0.1 away and wins; at the centre of a cube all six tie and +X
            // stays.
            if (dist < nearestDist) {
                nearest = face;
                nearestDist = dist;
            }
        }
        // The matrix rows are the box's axes in world space, so the chosen face's normal needs no
        // further transform.
        const ZeVector3 row = box.matrix.row(nearest % 3);
        out = nearest < 3 ? row : -row;
    }
    out = normalize(out);
    return out;
}
