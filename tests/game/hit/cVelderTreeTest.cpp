/*
 * Checks the hit tree's nodes against values worked out by hand, from creation and copying to
 * placement, contact points, directions and properties. Nodes come from a `TestTree`, either
 * straight from a create function or through `makeNode`, which also fills the geometry with
 * `setShape`. `setShape` takes its points from the caller, while `updateShape` and
 * `updateSweptShape` read the points, joints and radius stored in the node. Most results are then
 * read from the shape behind `mpGeometry`. Heap slots are global state, so the one test that
 * changes them does so through `SlotScope`.
 */
#include "VelderTreeTestSupport.h"
#include "ZeGeometry.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"
#include "cHitTree.h"
#include "cObjAdjTree.h"
#include "uModel.h"

#include <iterator>
#include <vector>

namespace {

using Node = cVelderTree::Node;

/// Hands out nothing.
class RefusingAllocator : public ZeAllocator {
public:
    RefusingAllocator() : ZeAllocator("Refusing", 0) {}
    // A null answer drives a creation into its failure path at the shape, while the node itself
    // can still come from a working heap.
    void* alloc(u32, u32) override { return nullptr; }
    void free(void*) override {}
    u32 getSize(void*) override { return 0; }
};

/// Points a heap slot at an allocator for one scope.
class SlotScope {
public:
    // The old allocator is read in the initializer list, before the body replaces it. Read after
    // `zeSetSlot`, it would be the new one and the destructor would restore nothing.
    SlotScope(ZeHeapSlot slot, ZeAllocator* allocator) : mSlot(slot), mpSaved(zeGetSlot(slot)) {
        zeSetSlot(slot, allocator);
    }
    // Runs on an early return from a failed ASSERT too. Declare the allocator before its scope, so
    // that the slot is put back before the allocator is destroyed.
    ~SlotScope() { zeSetSlot(mSlot, mpSaved); }

private:
    ZeHeapSlot mSlot;
    ZeAllocator* mpSaved;
};

/// A shape as the tests describe it: the kind, two points and a radius, given to `setShape`.
struct ShapeDesc {
    // One of the `Node::Shape...` values; `makeNode` picks the create function by it.
    s32 mKind;
    ZeVector3 mP0;
    ZeVector3 mP1;
    // The box helpers leave this at 0.
    f32 mRadius = 0.0f;
};

// The centre is passed as both points, though a sphere takes only the first: a second point given
// alone leaves its centre where it was.
ShapeDesc sphere(const ZeVector3& c, f32 r) { return {Node::ShapeSphere, c, c, r}; }
ShapeDesc capsule(const ZeVector3& p0, const ZeVector3& p1, f32 r) { return {Node::ShapeCapsule, p0, p1, r}; }
ShapeDesc aabb(const ZeVector3& lo, const ZeVector3& hi) { return {Node::ShapeAabb, lo, hi}; }
/// Without an owner the box's frame is the world's: corners `lo` and `hi`.
ShapeDesc obb(const ZeVector3& lo, const ZeVector3& hi) { return {Node::ShapeObb, lo, hi}; }

// Writes the geometry directly and leaves the node's own points, joints and `mRadius` as creation
// set them. A later `updateShape` therefore replaces this shape with one made from those members.
NodePtr makeNode(const TestTree& tree, const ShapeDesc& desc, cUnit* owner = nullptr) {
    Node* node = nullptr;
    switch (desc.mKind) {
    case Node::ShapeSphere:
        node = tree.createSphereNode(owner);
        break;
    case Node::ShapeCapsule:
        node = tree.createCapsuleNode(owner);
        break;
    case Node::ShapeAabb:
        node = tree.createAabbNode(owner);
        break;
    // `ShapeObb` comes here, as would a kind not named above.
    default:
        node = tree.createObbNode(owner);
        break;
    }
    // A failed creation passes through as an empty `NodePtr`, with no shape to set.
    if (node)
        node->setShape(desc.mRadius, &desc.mP0, &desc.mP1);
    return NodePtr(node);
}

// Rejects NaN alone and lets infinities pass. NaN is what normalising a zero-length vector by
// plain division gives, which the degenerate contact cases would provoke.
bool isNumber(const ZeVector3& v) { return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z); }

}  // namespace

TEST(VelderTreeNode, aNewNodeHasNoShapeNoJointsAndIsItsOwnGroup) {
    TestTree tree;
    NodePtr node(tree.createNode());
    ASSERT_NE(node, nullptr);
    // A node's address is a multiple of 32; the creation test asks the same of nodes taken from a
    // heap it supplies.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(node.get()) % 32, 0u);
    const Node& n = *node;
    for (const f32 value : {n.mX0, n.mY0, n.mZ0, n.mX1, n.mY1, n.mZ1, n.mRadiusBase, n.mRadiusChange})
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(n.mAttr, 0u);
    EXPECT_EQ(n.mpUnit, nullptr);
    EXPECT_EQ(n.mShape, -1);
    EXPECT_EQ(n.mHandle, -1);
    EXPECT_EQ(n.mRadius, 1.0f);
    EXPECT_EQ(n.mRadiusTimeMax, 0);
    EXPECT_EQ(n.mRadiusTimeNow, 0);
    EXPECT_EQ(n.mJnt0, -2);
    EXPECT_EQ(n.mJnt1, -2);
    EXPECT_FALSE(n.mResult);
    EXPECT_FALSE(n.mEntry);
    EXPECT_FALSE(n.mActiveOld);
    // Without an owner the node's own address is its group, so two such nodes never share one.
    // With an owner it is the owner's address, which puts the nodes of one owner together.
    EXPECT_EQ(n.mGroup, reinterpret_cast<uintptr_t>(node.get()));
    EXPECT_EQ(n.mpGeometry, nullptr);
    EXPECT_EQ(n.getClassInfo()->getParent(), &sCollision::Node::sClassRecord);

    // Set by hand first, because the flag is already false on a new node and `reset` would
    // otherwise have nothing to clear.
    node->mResult = true;
    node->reset();
    EXPECT_FALSE(node->mResult);
}

// Nodes and shapes get a heap each, so `ownsRegion` can tell which slot an allocation went through
// and the used sizes can be compared separately.
TEST(VelderTree, eachCreationMakesItsShapeGroupedWithTheOwnerAndAFailedShapeFreesTheNode) {
    ZeHeapAllocator unitHeap("Unit", 3, 0x10000);
    ZeHeapAllocator geomHeap("Geom", 3, 0x10000);
    // Stays in force for the whole test, while the Geom slot is switched twice in each pass of the
    // loop.
    SlotScope unitSlot(ZeHeapSlot::Unit, &unitHeap);
    // Taken before a shape exists, as the level the heap must come back to once each node is gone.
    const u32 geomUsed = geomHeap.getUsedSize();
    TestTree tree;
    uCoord owner;
    // Pointers to the four create functions let one loop body check them all, together with the
    // geometry type and shape kind each must give.
    const struct {
        Node* (cVelderTree::*mpCreate)(cUnit*) const;
        u32 mType;
        s32 mShape;
    } cases[] = {{&cVelderTree::createSphereNode, kZeGeomSphere, Node::ShapeSphere},
                 {&cVelderTree::createCapsuleNode, kZeGeomCapsule, Node::ShapeCapsule},
                 {&cVelderTree::createAabbNode, kZeGeomAabb, Node::ShapeAabb},
                 {&cVelderTree::createObbNode, kZeGeomObb, Node::ShapeObb}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mShape);
        {
            // The inner braces matter. `node` is declared after the slot scope, so it is destroyed
            // first, while the Geom slot still points at `geomHeap`. The used size can be compared
            // only after both are gone.
            SlotScope geomSlot(ZeHeapSlot::Geom, &geomHeap);
            NodePtr node((tree.*c.mpCreate)(&owner));
            ASSERT_NE(node, nullptr);
            EXPECT_TRUE(unitHeap.ownsRegion(node.get()));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(node.get()) % 32, 0u);
            const auto* shape = zeCast<ZeGeomConvex>(node->mpGeometry);
            ASSERT_NE(shape, nullptr);
            EXPECT_TRUE(geomHeap.ownsRegion(shape));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(shape) % 16, 0u);
            EXPECT_EQ(shape->mType, c.mType);
            EXPECT_EQ(shape->getMargin(), gZeGeomDefaultMargin);
            EXPECT_EQ(node->mGroup, reinterpret_cast<uintptr_t>(&owner));
            EXPECT_EQ(node->mpUnit, &owner);
            EXPECT_EQ(node->mShape, c.mShape);
            EXPECT_FALSE(node->mEntry);
            EXPECT_EQ(node->mData, 0u);
            EXPECT_EQ(node->mDataPtr, nullptr);
        }
        EXPECT_EQ(geomHeap.getUsedSize(), geomUsed) << "the node deleted its shape";

        RefusingAllocator refusing;
        // Now the shape cannot be allocated although the unit heap still works. The create
        // function must answer null, and the unit heap must stand at its earlier used size: a node
        // left behind would show as a difference.
        SlotScope geomSlot(ZeHeapSlot::Geom, &refusing);
        const u32 unitUsed = unitHeap.getUsedSize();
        EXPECT_EQ((tree.*c.mpCreate)(&owner), nullptr);
        EXPECT_EQ(unitHeap.getUsedSize(), unitUsed);
    }
}

// The values differ from those of a new node, so a field the copy missed would show its default
// instead.
TEST(VelderTreeNode, aCopyTakesEveryFieldAndSharesTheShape) {
    TestTree tree;
    uCoord owner;
    NodePtr node(tree.createCapsuleNode(&owner));
    ASSERT_NE(node, nullptr);
    node->setPoint(0, ZeVector3(1, 2, 3));
    node->setPoint(1, ZeVector3(4, 5, 6));
    node->mJnt0 = 7;
    node->mJnt1 = -1;
    // Needs more than 32 bits: cut to a 32-bit word, it would come back as 0x23456789.
    node->mAttr = 0x123456789ull;
    node->mHandle = 12;
    node->mRadius = 2.5f;
    node->mRadiusTimeNow = 3;
    node->mEntry = true;

    const auto& source = static_cast<const TestTreeNode&>(*node);
    auto copy = std::make_unique<TestTreeNode>(source);
    EXPECT_EQ(copy->mX0, 1.0f);
    EXPECT_EQ(copy->mZ0, 3.0f);
    EXPECT_EQ(copy->mX1, 4.0f);
    EXPECT_EQ(copy->mZ1, 6.0f);
    EXPECT_EQ(copy->mJnt0, 7);
    EXPECT_EQ(copy->mJnt1, -1);
    EXPECT_EQ(copy->mAttr, 0x123456789ull);
    EXPECT_EQ(copy->mHandle, 12);
    EXPECT_EQ(copy->mRadius, 2.5f);
    EXPECT_EQ(copy->mRadiusTimeNow, 3);
    EXPECT_TRUE(copy->mEntry);
    EXPECT_EQ(copy->mShape, Node::ShapeCapsule);
    EXPECT_EQ(copy->mpUnit, &owner);
    EXPECT_EQ(copy->mGroup, reinterpret_cast<uintptr_t>(&owner));
    // The copy holds the same pointer, not a shape of its own. A node deletes its shape when it
    // dies, so one of the two has to give up the pointer before both are destroyed.
    EXPECT_EQ(copy->mpGeometry, node->mpGeometry);
    // The copy's owner would re-point the shape; here the original keeps it.
    copy->mpGeometry = nullptr;
}

// The timer counts down once per call and the radius follows the time left. From 10 to 40 in 3
// steps, the first call leaves 2 of 3 and gives 40 - 30 * 2/3 = 20, the second leaves 1 and gives
// 30, the third leaves 0 and gives 40. With a maximum of 0 there is no span to divide by, and the
// first call already gives 40.
TEST(VelderTreeNode, aTimedRadiusMovesFromTheBaseAndLandsExactlyOnTheChange) {
    const struct {
        s16 mTimeMax;
        std::vector<f32> mRadii;
    } cases[] = {{3, {20.0f, 30.0f, 40.0f, 40.0f, 40.0f}}, {0, {40.0f, 40.0f, 40.0f, 40.0f}}};
    TestTree tree;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mTimeMax);
        NodePtr node(tree.createNode());
        node->mRadiusBase = 10.0f;
        node->mRadiusChange = 40.0f;
        node->mRadiusTimeMax = c.mTimeMax;
        // Starts at 3 in both cases, so the second has a running timer with a zero maximum.
        node->mRadiusTimeNow = 3;
        for (size_t i = 0; i < c.mRadii.size(); ++i) {
            const f32 radius = node->getRadius();
            EXPECT_NEAR(radius, c.mRadii[i], 1e-4f) << "call " << i;
            // `getRadius` is more than a read: it stores the result in `mRadius` and moves the
            // timer, so calling it twice in a frame would take two steps.
            EXPECT_EQ(radius, node->mRadius);
            // The steps on the way may carry rounding from the division by 3, hence the tolerance
            // above. The end value must be the change itself, bit for bit, or later frames would
            // keep a radius slightly off.
            if (i >= 2) {
                EXPECT_EQ(radius, 40.0f) << "exactly the change from the third call on";
            }
        }
        // There are more calls than the 3 timer steps, so this also shows that the timer stops at
        // 0 and does not go negative.
        EXPECT_EQ(node->mRadiusTimeNow, 0);
    }
}

TEST(VelderTreeNode, setShapeKeepsWhatANullPointLeavesAndBoxesTakeTheirCorners) {
    TestTree tree;
    NodePtr capsuleNode(tree.createCapsuleNode(nullptr));
    const ZeVector3 p0(1, 2, 3), p1(4, 5, 6), moved(7, 8, 9);
    capsuleNode->setShape(2.0f, &p0, &p1);
    // The null first point leaves `p0` as it was, while the radius goes from 2 to 3 regardless. A
    // null point does not make the call do nothing.
    capsuleNode->setShape(3.0f, nullptr, &moved);
    const ZeCapsule& c = zeCast<ZeGeomCapsule>(capsuleNode->mpGeometry)->mCapsule;
    EXPECT_TRUE(nearVector(c.p0, p0, 0.0f));
    EXPECT_TRUE(nearVector(c.p1, moved, 0.0f));
    EXPECT_EQ(c.r, 3.0f);

    NodePtr sphereNode(tree.createSphereNode(nullptr));
    sphereNode->setShape(2.0f, &p0, nullptr);
    // The radius changes to 5, but the second point means nothing to a sphere, so the centre stays
    // at `p0`.
    sphereNode->setShape(5.0f, nullptr, &p1);
    const ZeSphere& s = zeCast<ZeGeomSphere>(sphereNode->mpGeometry)->mSphere;
    EXPECT_TRUE(nearVector(s.center(), p0, 0.0f));
    EXPECT_EQ(s.r, 5.0f);

    NodePtr boxNode(tree.createAabbNode(nullptr));
    // The corners are mixed on purpose, neither being the lower one on all axes. Taken axis by
    // axis they give min (-2, -1, 2) and max (3, 4, 5).
    const ZeVector3 a(3, -1, 2), b(-2, 4, 5);
    boxNode->setShape(0.0f, &a, &b);
    // Refers into the shape itself, so the checks after the later `setShape` calls see their
    // effect without a new cast.
    const ZeAabb& box = zeCast<ZeGeomAABB>(boxNode->mpGeometry)->mAABB;
    EXPECT_TRUE(nearVector(box.min, ZeVector3(-2, -1, 2), 0.0f));
    EXPECT_TRUE(nearVector(box.max, ZeVector3(3, 4, 5), 0.0f));
    // A box needs both points. (7, 8, 9) lies outside the present corners, so using it in either
    // call would move one of them.
    boxNode->setShape(0.0f, &moved, nullptr);
    boxNode->setShape(0.0f, nullptr, &moved);
    EXPECT_TRUE(nearVector(box.min, ZeVector3(-2, -1, 2), 0.0f)) << "one point keeps the corners";
    EXPECT_TRUE(nearVector(box.max, ZeVector3(3, 4, 5), 0.0f));
}

TEST(VelderTreeNode, anOrientedBoxTakesUnitAxesHalfExtentsAndTheCentreThroughTheScaledJoint) {
    TestTree tree;
    uModel owner;
    // A turn of 30 degrees about Y with scale 2, so that rotation, scale and position each leave
    // their own mark on the result.
    placeUnit(owner, ZeVector3(1, 2, 3), 0.5235988f, 2.0f);
    NodePtr node(tree.createObbNode(&owner));
    // Ties the first point to the owner's frame. The owner has to be placed before `setShape`,
    // which reads that frame when it is called.
    node->mJnt0 = Node::kJointOwner;
    const ZeVector3 p0(1, 0, 2), p1(-1, 4, -2);
    node->setShape(0.0f, &p0, &p1);
    const ZeObb& box = zeCast<ZeGeomOBB>(node->mpGeometry)->mOBB;
    // Rows of unit length: cos 30 = 0.866 and sin 30 = 0.5. If the owner's scale stayed in them,
    // they would be twice as long and the box would be scaled through its axes.
    const ZeVector3 rows[] = {{0.8660254f, 0, -0.5f}, {0, 1, 0}, {0.5f, 0, 0.8660254f}};
    for (u32 r = 0; r < 3; ++r) {
        EXPECT_TRUE(nearVector(box.matrix.row(r), rows[r])) << "row " << r;
        EXPECT_EQ(box.matrix.m[r][3], 0.0f);
    }
    // Half the distance between the corners, |(-2, 4, -4)| / 2 = (1, 2, 2). The owner's scale of 2
    // does not reach the extents, though it does reach the centre checked next.
    EXPECT_TRUE(nearVector(box.extent, ZeVector3(1, 2, 2), 0.0f));
    // The middle (0, 2, 0) doubled and moved.
    EXPECT_TRUE(nearVector(box.matrix.translation(), ZeVector3(1, 6, 3)));
    EXPECT_EQ(box.matrix.m[3][3], 1.0f);

    node->setShape(0.0f, &p1, nullptr);
    EXPECT_TRUE(nearVector(box.extent, ZeVector3(1, 2, 2), 0.0f)) << "one corner changes nothing";
}

// The shapes start out with zero points and radius, so a correct position can only come from the
// node's own points. Box kinds report their middle as both ends, here halfway between `p0` and
// `p1`: ((1 - 3) / 2, (2 + 6) / 2, (3 + 5) / 2) = (-1, 4, 4).
TEST(VelderTreeNode, updateShapePlacesEachKindFromItsPointsAndAnswersOtherKindsUntouched) {
    TestTree tree;
    const ZeVector3 p0(1, 2, 3), p1(-3, 6, 5);
    const struct {
        ShapeDesc mShape;
        ZeVector3 mEnd0, mEnd1;
    } cases[] = {{sphere({}, 0), p0, p0},
                 {capsule({}, {}, 0), p0, p1},
                 {aabb({}, {}), {-1, 4, 4}, {-1, 4, 4}},
                 {obb({}, {}), {-1, 4, 4}, {-1, 4, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mShape.mKind);
        NodePtr node = makeNode(tree, c.mShape);
        node->setPoint(0, p0);
        node->setPoint(1, p1);
        node->mRadius = 1.5f;
        // Placing a shape starts a new round of hits, so the old result must be cleared by the
        // update.
        node->mResult = true;
        EXPECT_EQ(node->updateShape(), 0);
        EXPECT_FALSE(node->mResult);
        ZeVector3 end0, end1;
        node->getShapeEnds(&end0, &end1);
        EXPECT_TRUE(nearVector(end0, c.mEnd0));
        EXPECT_TRUE(nearVector(end1, c.mEnd1));
    }
    NodePtr box = makeNode(tree, aabb({}, {}));
    box->setPoint(0, p0);
    box->setPoint(1, p1);
    box->updateShape();
    // The ends above show just the middle of a box; a box of the wrong size would pass there, so
    // the corners are checked on their own.
    const ZeAabb& corners = zeCast<ZeGeomAABB>(box->mpGeometry)->mAABB;
    EXPECT_TRUE(nearVector(corners.min, ZeVector3(-3, 2, 3), 0.0f));
    EXPECT_TRUE(nearVector(corners.max, ZeVector3(1, 6, 5), 0.0f));
    NodePtr round = makeNode(tree, capsule({}, {}, 0));
    // The capsule was made with radius 0. No timed change is running on a new node, so `mRadius`
    // goes into the shape as it is.
    round->mRadius = 1.5f;
    round->updateShape();
    EXPECT_EQ(zeCast<ZeGeomCapsule>(round->mpGeometry)->mCapsule.r, 1.5f);

    // Kinds without a shape to place: -1 is what a new node has, and 4 is no kind `updateShape`
    // handles. The kind itself is the answer instead of 0, and `mResult` is left set.
    for (const s32 kind : {-1, 4}) {
        NodePtr node(tree.createNode());
        node->mShape = kind;
        node->mResult = true;
        EXPECT_EQ(node->updateShape(), kind);
        EXPECT_TRUE(node->mResult);
    }
}

// Both ends of a swept capsule come from the first point. The node remembers where it was at the
// previous update, so a fast joint cannot skip over something between two frames.
TEST(VelderTreeNode, aSweptCapsuleSpansLastFramesJointPositionToThisFrames) {
    TestTree tree;
    uModel owner;
    NodePtr node(tree.createCapsuleNode(&owner));
    node->mJnt0 = Node::kJointOwner;
    node->setPoint(0, ZeVector3(0, 1, 0));
    node->mRadius = 0.5f;
    placeUnit(owner, ZeVector3(0, 0, 0), 0.0f, 1.0f);
    // Needed to record (0, 1, 0) as the last position. The owner then moves 5 along X, and the
    // next update spans from there to (5, 1, 0).
    node->updateSweptShape();
    placeUnit(owner, ZeVector3(5, 0, 0), 0.0f, 1.0f);
    node->mResult = true;
    node->updateSweptShape();
    const ZeCapsule& c = zeCast<ZeGeomCapsule>(node->mpGeometry)->mCapsule;
    EXPECT_TRUE(nearVector(c.p0, ZeVector3(0, 1, 0)));
    EXPECT_TRUE(nearVector(c.p1, ZeVector3(5, 1, 0)));
    EXPECT_EQ(c.r, 0.5f);
    EXPECT_FALSE(node->mResult);

    // Other kinds are placed as every frame.
    NodePtr ball(tree.createSphereNode(&owner));
    // The owner still stands at (5, 0, 0). One update is enough here, since a sphere has no
    // earlier position to span from.
    ball->mJnt0 = Node::kJointOwner;
    ball->setPoint(0, ZeVector3(0, 1, 0));
    ball->updateSweptShape();
    EXPECT_TRUE(nearVector(zeCast<ZeGeomSphere>(ball->mpGeometry)->mSphere.center(), ZeVector3(5, 1, 0)));
}

TEST(VelderTreeNode, shapeEndsAndCentreOfEachKindWithEitherOutputNull) {
    TestTree tree;
    const struct {
        ShapeDesc mShape;
        ZeVector3 mEnd0, mEnd1;
    } cases[] = {{sphere({1, 2, 3}, 1), {1, 2, 3}, {1, 2, 3}},
                 {capsule({0, 0, 0}, {2, 4, 6}, 1), {0, 0, 0}, {2, 4, 6}},
                 {aabb({-1, 0, 2}, {3, 4, 4}), {1, 2, 3}, {1, 2, 3}},
                 {obb({0, 0, 0}, {2, 4, 6}), {1, 2, 3}, {1, 2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mShape.mKind);
        NodePtr node = makeNode(tree, c.mShape);
        ZeVector3 end0, end1;
        // Each output is asked for alone, which shows that a null pointer skips that end without
        // losing the other.
        node->getShapeEnds(&end0, nullptr);
        node->getShapeEnds(nullptr, &end1);
        EXPECT_TRUE(nearVector(end0, c.mEnd0, 0.0f));
        EXPECT_TRUE(nearVector(end1, c.mEnd1, 0.0f));
        ZeVector3 centre;
        EXPECT_TRUE(nearVector(node->getShapeCenter(centre), ZeVector3(1, 2, 3), 0.0f));
    }
    NodePtr bare(tree.createNode());
    ZeVector3 end0(9, 9, 9), end1(9, 9, 9);
    bare->getShapeEnds(&end0, &end1);
    EXPECT_TRUE(nearVector(end0, ZeVector3(9, 9, 9), 0.0f)) << "nothing written without a shape";
    EXPECT_TRUE(nearVector(end1, ZeVector3(9, 9, 9), 0.0f));
    // Unlike the ends, the centre is always written: `end0` held (9, 9, 9) and is replaced by a
    // default vector.
    EXPECT_TRUE(nearVector(bare->getShapeCenter(end0), ZeVector3(), 0.0f));
}

// The answer is a point on b's surface, or the fallback where the rule finds none. Which rule
// applies depends on the kinds in order: a sphere against a capsule is worked out differently from
// a capsule against a sphere.
TEST(VelderTreeNode, contactPointsOfEveryRuleAgainstHandComputedPoints) {
    // Sphere against sphere goes from b's centre towards a by b's radius: (3, 4, 0) - 2 * (0.6,
    // 0.8, 0) = (1.8, 2.4, 0). Against an oriented box a ray runs from the sphere's centre to the
    // fallback: from (0, 0, 5) to (0.5, 0, 0) it meets z = 1 after 0.8 of the way, at x = 0.4.
    const ZeVector3 unitLo(-1, -1, -1), unitHi(1, 1, 1);
    // Capsule against sphere: the axis enters a sphere of the summed radii, 2, at x = 5 - sqrt(4 -
    // 1) = 3.268. From the centre (5, 1, 0) the direction there is (-0.866, -0.5, 0), and b's
    // radius of 1 along it gives (4.134, 0.5, 0). With the sphere at y = 3 the axis passes 3 away,
    // more than 2, and the fallback stands.
    const struct {
        const char* mName;
        // Capsule against oriented box first follows a's axis, also past its second end: from z =
        // 5 through z = 3 on to the face at z = 1. If that misses, the ray goes from a's first end
        // to the fallback: from (5, 0, 5) to (0, 0, -1) it reaches x = 1 after 0.8 of the way, at
        // z = 5 - 4.8 = 0.2.
        ShapeDesc mA, mB;
        // (9, 9, 9) lies far from the shapes, so it appears in a result only if the rule handed
        // the fallback back.
        ZeVector3 mFallback, mExpected;
    } cases[] = {
        {"sphere, sphere", sphere({0, 0, 0}, 1), sphere({3, 4, 0}, 2), {9, 9, 9}, {1.8f, 2.4f, 0}},
        {"sphere, capsule's clamped end",
         sphere({0, 13, 4}, 1),
         capsule({0, 0, 0}, {0, 10, 0}, 1),
         {9, 9, 9},
         {0, 10.6f, 0.8f}},
        {"sphere, axis-aligned box", sphere({3, 4, 0}, 1), aabb(unitLo, unitHi), {9, 9, 9}, {1, 1, 0}},
        {"sphere, oriented box: ray entry",
         sphere({0, 0, 5}, 1),
         obb(unitLo, unitHi),
         {0.5f, 0, 0},
         {0.4f, 0, 1}},
        {"sphere, oriented box: the ray misses, the fallback inside",
         sphere({0, 0, 0.5f}, 1),
         obb({-2, -2, -2}, {2, 2, 2}),
         {0, 0, 1.5f},
         {0, 0, 2}},
        {"sphere, oriented box: the ray misses, the fallback outside",
         sphere({0, 0, 5}, 1),
         obb(unitLo, unitHi),
         {5, 0, 5},
         {5, 0, 5}},
        {"capsule, sphere within reach",
         capsule({0, 0, 0}, {10, 0, 0}, 1),
         sphere({5, 1, 0}, 1),
         {9, 9, 9},
         {4.1339746f, 0.5f, 0}},
        {"capsule, sphere out of reach",
         capsule({0, 0, 0}, {10, 0, 0}, 1),
         sphere({5, 3, 0}, 1),
         {9, 9, 9},
         {9, 9, 9}},
        {"capsule, capsule crossing at right angles",
         capsule({-5, 5, 0}, {5, 5, 0}, 1),
         capsule({0, 0, 0}, {0, 10, 0}, 1),
         {0, 5, 0},
         {-1, 5, 0}},
        {"capsule, capsule end to end past b1",
         capsule({0, 14, 0}, {0, 11, 0}, 1),
         capsule({0, 0, 0}, {0, 10, 0}, 1),
         {0, 10.5f, 0},
         {0, 11, 0}},
        {"capsule, capsule end to end below b0",
         capsule({0, -4, 0}, {0, -1, 0}, 1),
         capsule({0, 0, 0}, {0, 10, 0}, 1),
         {0, -0.5f, 0},
         {0, -1, 0}},
        {"capsule, capsule whose axis points down",
         capsule({-5, 5, 0}, {5, 5, 0}, 1),
         capsule({0, 10, 0}, {0, 0, 0}, 1),
         {0, 5, 0},
         {-1, 5, 0}},
        {"capsule, parallel capsule out of reach",
         capsule({5, 0, 0}, {5, 10, 0}, 1),
         capsule({0, 0, 0}, {0, 10, 0}, 1),
         {2.5f, 5, 0},
         {2.5f, 5, 0}},
        {"capsule, axis-aligned box",
         capsule({-5, 3, 0}, {5, 3, 0}, 1),
         aabb(unitLo, unitHi),
         {2, 0, 0},
         {1, 1, 0}},
        {"capsule, oriented box along its axis",
         capsule({0, 0, 5}, {0, 0, 3}, 1),
         obb(unitLo, unitHi),
         {9, 9, 9},
         {0, 0, 1}},
        {"capsule, oriented box towards the fallback",
         capsule({5, 0, 5}, {5, 0, 3}, 1),
         obb(unitLo, unitHi),
         {0, 0, -1},
         {1, 0, 0.2f}},
        {"capsule, oriented box missed both ways",
         capsule({5, 0, 5}, {5, 0, 3}, 1),
         obb(unitLo, unitHi),
         {5, 0, -5},
         {5, 0, -5}},
        {"axis-aligned box as a", aabb(unitLo, unitHi), sphere({3, 0, 0}, 1), {9, 9, 9}, {9, 9, 9}},
        {"coinciding sphere centres", sphere({1, 1, 1}, 1), sphere({1, 1, 1}, 2), {9, 9, 9}, {9, 9, 9}},
        {"a sphere on b's axis",
         sphere({0, 5, 0}, 1),
         capsule({0, 0, 0}, {0, 10, 0}, 1),
         {9, 9, 9},
         {9, 9, 9}},
        {"a sphere at the box's middle", sphere({0, 0, 0}, 1), aabb(unitLo, unitHi), {9, 9, 9}, {9, 9, 9}},
        {"a capsule starting at the sphere's centre",
         capsule({0, 0, 0}, {10, 0, 0}, 1),
         sphere({0, 0, 0}, 1),
         {9, 9, 9},
         {9, 9, 9}},
        {"a capsule along b's axis",
         capsule({0, 2, 0}, {0, 8, 0}, 1),
         capsule({0, 0, 0}, {0, 10, 0}, 1),
         {0, 5, 0},
         {0, 5, 0}},
        {"a point-like b",
         capsule({-5, 5, 0}, {5, 5, 0}, 1),
         capsule({0, 5, 0}, {0, 5, 0}, 1),
         {0, 5, 0},
         {0, 5, 0}},
    };
    // The last cases have no direction to work with, such as equal centres or an axis along b's
    // own. There a length of zero must lead to the fallback and not to a division.
    TestTree tree;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        NodePtr a = makeNode(tree, c.mA);
        NodePtr b = makeNode(tree, c.mB);
        // Differs from the expected points, so a call that wrote nothing would fail.
        ZeVector3 out(7, 7, 7);
        // The function returns its output argument, which lets a call stand inside another
        // expression, as in the null checks below.
        EXPECT_EQ(&Node::contactPoint(out, a.get(), b.get(), c.mFallback), &out);
        EXPECT_TRUE(isNumber(out));
        EXPECT_TRUE(nearVector(out, c.mExpected));
    }

    NodePtr node = makeNode(tree, sphere({0, 0, 0}, 1));
    const ZeVector3 fallback(3, 2, 1);
    ZeVector3 out;
    // Either node may be null; the fallback then comes back unchanged, hence the tolerance of 0.
    EXPECT_TRUE(nearVector(Node::contactPoint(out, node.get(), nullptr, fallback), fallback, 0.0f));
    EXPECT_TRUE(nearVector(Node::contactPoint(out, nullptr, node.get(), fallback), fallback, 0.0f));
}

TEST(VelderTreeNode, directionsToAPointFromEachKind) {
    TestTree tree;
    // An oriented box turned a quarter about Y: its +X points along world -Z, its +Z along world +X.
    NodePtr box(tree.createObbNode(nullptr));
    // The matrix is written straight into the shape, because a box made without an owner has the
    // world's axes. Rows 0 to 2 are the axes and row 3 is the position.
    ZeObb& turned = zeCast<ZeGeomOBB>(box->mpGeometry)->mOBB;
    turned.matrix.setRow(0, ZeVector3(0, 0, -1), 0.0f);
    turned.matrix.setRow(1, ZeVector3(0, 1, 0), 0.0f);
    turned.matrix.setRow(2, ZeVector3(1, 0, 0), 0.0f);
    turned.matrix.setRow(3, ZeVector3(10, 0, 0), 1.0f);
    // Three different extents, so that mixing up two axes changes which face is nearest.
    turned.extent = ZeVector3(1, 2, 3);
    // Gives points in the box's own frame, which keeps the table readable: (1.5, 0, 0) becomes
    // (10, 0, -1.5) in the world. It reads `turned` by reference, so the rows must be set before
    // it is called.
    const auto boxPoint = [&](const ZeVector3& local) { return transformPoint(local, turned.matrix); };

    // The round kinds give the unit vector from their nearest axis point or centre. For the ball,
    // (1, 4, 5) - (1, 1, 1) = (0, 3, 4), of length 5, gives (0, 0.6, 0.8). At the centre itself
    // the answer is zero, not NaN.
    NodePtr ball = makeNode(tree, sphere({1, 1, 1}, 1));
    // The point's foot is clamped to the segment: (0, 13, 4) is measured from the end (0, 10, 0),
    // and (3, 5, 4) from (0, 5, 0).
    NodePtr stick = makeNode(tree, capsule({0, 0, 0}, {0, 10, 0}, 1));
    NodePtr dot = makeNode(tree, capsule({2, 2, 2}, {2, 2, 2}, 1));
    NodePtr square = makeNode(tree, aabb({-1, -1, -1}, {1, 1, 1}));
    NodePtr bare(tree.createNode());
    // An oriented box answers the normal of the face whose plane is nearest to the point. (1.5, 0,
    // 3.5) is 0.5 from both +X and +Z, and X wins the tie. An axis-aligned box, a node without a
    // shape and a null node answer (0, 0, 1) wherever the point is.
    const struct {
        const char* mName;
        const Node* mpNode;
        ZeVector3 mPoint, mExpected;
    } cases[] = {
        {"sphere", ball.get(), {1, 4, 5}, {0, 0.6f, 0.8f}},
        {"sphere, the centre itself", ball.get(), {1, 1, 1}, {0, 0, 0}},
        {"capsule, before its segment", stick.get(), {0, -3, 4}, {0, -0.6f, 0.8f}},
        {"capsule, beside it", stick.get(), {3, 5, 4}, {0.6f, 0, 0.8f}},
        {"capsule, after it", stick.get(), {0, 13, 4}, {0, 0.6f, 0.8f}},
        {"capsule, degenerate segment", dot.get(), {2, 5, 6}, {0, 0.6f, 0.8f}},
        {"oriented box, +X face", box.get(), boxPoint({1.5f, 0, 0}), {0, 0, -1}},
        {"oriented box, +Y face", box.get(), boxPoint({0, 2.5f, 0}), {0, 1, 0}},
        {"oriented box, +Z face", box.get(), boxPoint({0, 0, 3.4f}), {1, 0, 0}},
        {"oriented box, -X face", box.get(), boxPoint({-1.3f, 0, 0}), {0, 0, 1}},
        {"oriented box, -Y face", box.get(), boxPoint({0, -2.2f, 0}), {0, -1, 0}},
        {"oriented box, -Z face", box.get(), boxPoint({0, 0, -3.1f}), {-1, 0, 0}},
        {"oriented box, +X and +Z equally near", box.get(), boxPoint({1.5f, 0, 3.5f}), {0, 0, -1}},
        {"axis-aligned box", square.get(), {5, 0, 0}, {0, 0, 1}},
        {"no shape", bare.get(), {5, 0, 0}, {0, 0, 1}},
        {"no node", nullptr, {5, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        ZeVector3 out;
        EXPECT_TRUE(nearVector(getNodeDirTo(out, c.mpNode, c.mPoint), c.mExpected));
    }
}

// The list is compared by position, so moving a registration breaks this test even if the names
// and types stay the same.
TEST(VelderTreeNode, propertiesInOrderWithTheJointBytesThroughAccessors) {
    TestTree tree;
    NodePtr node(tree.createNode());
    ZePropertyList list;
    node->registerProperties(list);
    using P = ZeProperty;
    const struct {
        const char* mName;
        u16 mType;
        u16 mFlags;
    } expected[] = {{"mpUnit", P::TypeClassRef, P::FlagReference},
                    {"mAttr", P::TypeU64, 0},
                    {"mHandle", P::TypeS32, 0},
                    {"mShape", P::TypeU32, P::FlagReadOnly},
                    {"mRadius", P::TypeF32, 0},
                    {"mRadiusBase", P::TypeF32, 0},
                    {"mRadiusChange", P::TypeF32, 0},
                    {"mRadiusTimeMax", P::TypeS16, 0},
                    {"mRadiusTimeNow", P::TypeS16, 0},
                    {"X0", P::TypeF32, 0},
                    {"Y0", P::TypeF32, 0},
                    {"Z0", P::TypeF32, 0},
                    {"X1", P::TypeF32, 0},
                    {"Y1", P::TypeF32, 0},
                    {"Z1", P::TypeF32, 0},
                    {"Jnt0", P::TypeS32, P::FlagAccessor},
                    {"Jnt1", P::TypeS32, P::FlagAccessor},
                    {"mResult", P::TypeBool, P::FlagReadOnly},
                    {"mActiveOld", P::TypeBool, P::FlagReadOnly},
                    {"mEntry", P::TypeBool, 0},
                    {"mBBox", P::TypeAabb, 0},
                    {"mGroup", P::TypeU64, 0},
                    {"mpGeometry", P::TypeClassRef, 0},
                    {"mData", P::TypeU32, 0},
                    {"mDataPtr", P::TypeClassRef, 0}};
    // An ASSERT, since the loop below indexes `expected` by the list's count and would run past
    // the table if the list were longer.
    ASSERT_EQ(list.count(), std::size(expected));
    for (u32 i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(expected[i].mName);
        EXPECT_STREQ(list.at(i)->getName(), expected[i].mName);
        EXPECT_EQ(list.at(i)->getType(), expected[i].mType);
        EXPECT_EQ(list.at(i)->getFlags(), expected[i].mFlags);
    }

    // The joints are shown as 32-bit integers but kept as signed bytes, so they go through
    // accessors. 255 is 0xFF, which reads back as -1.
    list.find("Jnt0")->setInteger(255);
    EXPECT_EQ(node->mJnt0, -1);
    EXPECT_EQ(list.find("Jnt0")->getInteger(), -1);
    // 0x107 keeps its low byte, 7. The other joint is checked again to show that the write touched
    // one byte alone.
    list.find("Jnt1")->setInteger(0x107);
    EXPECT_EQ(node->mJnt1, 7) << "the low byte";
    EXPECT_EQ(node->mJnt0, -1);
    // Reading extends the sign: a plain byte copy would give 254 here.
    node->mJnt1 = -2;
    EXPECT_EQ(list.find("Jnt1")->getInteger(), -2);
    list.find("Y1")->setF32(4.5f);
    EXPECT_EQ(node->mY1, 4.5f);
}
