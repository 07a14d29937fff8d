/*
 * Checks a collision tree's life cycle, ownership, published properties and the boxes that its
 * update fits around node shapes. A test hangs shapes on nodes, adds the nodes to the tree's list
 * and calls update, which runs the node hook, clears the hit flag and refits the box; boxes are
 * read only after that call. The tree deletes its listed nodes and a node deletes its shape, so a
 * test frees only what stays outside the list. The last test puts the boxes as a filter in front
 * of exact sphere tests and compares the result with the exact tests alone.
 */
#include "ZeCollisionTree.h"
#include "ZeCollide.h"
#include "ZeFullHeap.h"
#include "ZeGeometry.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"
#include "ZeRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Deletes through the base class, so the same deleter serves trees, loose nodes and objects made
// by the class factory.
struct TreeDeleter {
    void operator()(ZeObject* object) const { delete object; }
};
using TreePtr = std::unique_ptr<ZeCollisionTree, TreeDeleter>;

/// Counts deletions of shapes.
struct CountedSphere : ZeGeomSphere {
    ~CountedSphere() override { ++sDeleted; }
    static inline u32 sDeleted = 0;
};

/// Counts calls of the per-node hook and sees the hit flag as the hook runs.
struct HookedNode : ZeCollisionTree::Node {
    void update() override {
        ++mCalls;
        mHitSeen = mHit;
    }
    u32 mCalls = 0;
    u8 mHitSeen = 0;
};

// Hands the shape to a new node and the node to the tree's list, so the caller must delete
// neither. The shape may be null. Nodes are appended, so the n-th call on an empty tree yields the
// node that getNode(n - 1) returns.
ZeCollisionTree::Node* addNode(ZeCollisionTree& tree, ZeGeometry* shape) {
    ZeCollisionTree::Node* node = tree.createNode(&tree);
    node->mpGeometry = shape;
    tree.mNode.add(node);
    return node;
}

ZeGeomSphere* makeSphere(const ZeVector3& c, f32 r) {
    auto* shape = new ZeGeomSphere;
    shape->mSphere.x = c.x;
    shape->mSphere.y = c.y;
    shape->mSphere.z = c.z;
    shape->mSphere.r = r;
    return shape;
}

// The extent holds half sizes: the corners lie at plus and minus extent in the box's own space,
// before the matrix turns and moves them.
ZeGeomOBB* makeObb(const ZeVector3& angles, const ZeVector3& center, const ZeVector3& extent) {
    auto* shape = new ZeGeomOBB;
    ZeMatrix m;
    m.setTransformXYZ(angles, center);
    shape->mOBB = ZeObb(extent, m);
    return shape;
}

// Compares closed intervals on each axis, so boxes that merely touch count as overlapping. A
// filter must lean this way, since a dropped touching pair would lose a hit.
bool boxesOverlap(const ZeVector3& minA, const ZeVector3& maxA, const ZeVector3& minB,
                  const ZeVector3& maxB) {
    return minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y && minA.z <= maxB.z &&
           minB.z <= maxA.z;
}

/// The exact test of a query sphere against one node's shape, by kind.
bool sphereHits(const ZeSphere& query, const ZeGeometry* shape) {
    // The casts are unchecked, so mType must agree with the real class of the shape. Kinds without
    // a case count as never hit; the random scenes below build only the four kinds handled here.
    switch (shape->mType) {
    case kZeGeomSphere:
        return testSphereSphere(query, static_cast<const ZeGeomSphere*>(shape)->mSphere, nullptr, nullptr);
    case kZeGeomCapsule:
        return testCapsuleSphere(nullptr, static_cast<const ZeGeomCapsule*>(shape)->mCapsule, query, nullptr);
    case kZeGeomAabb:
        return testSphereAabb(static_cast<const ZeGeomAABB*>(shape)->mAABB, query, nullptr, nullptr);
    case kZeGeomObb:
        return testSphereObb(query, static_cast<const ZeGeomOBB*>(shape)->mOBB, nullptr, nullptr);
    default:
        return false;
    }
}

}  // namespace

TEST(CollisionTree, aNewTreeIsEmptyActiveAndTargetsItself) {
    ZeHeapAllocator heap("Geom", 3, 0x100000);
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Geom);
    // The heap is put in the slot just for the factory call. The old one goes back before the
    // first assertion, because a failing ASSERT returns at once and would leave the slot pointing
    // at a heap local to this test.
    zeSetSlot(ZeHeapSlot::Geom, &heap);
    TreePtr tree(static_cast<ZeCollisionTree*>(ZeClassInfo::findByName("ZeCollisionTree")->create()));
    zeSetSlot(ZeHeapSlot::Geom, saved);
    ASSERT_NE(tree, nullptr);
    // Shows that the factory draws the tree's memory from the Geom slot.
    EXPECT_TRUE(heap.ownsRegion(tree.get()));
    EXPECT_EQ(tree->mpTargetTree, tree.get());
    EXPECT_TRUE(tree->mActive);
    EXPECT_FALSE(tree->mDisp);
    EXPECT_EQ(tree->mColor, gZeColorRed);
    EXPECT_EQ(tree->mHitColor, gZeColorWhite);
    EXPECT_EQ(tree->mSleepColor, 0xFF141414u);
    EXPECT_EQ(tree->mNode.getLength(), 0u);
    EXPECT_TRUE(tree->mNode.isAutoDelete());
    tree.reset();
}

TEST(CollisionTree, createNodeMakesAnInactiveNodeOutsideAnyList) {
    TreePtr tree(new ZeCollisionTree);
    ZeCollisionTree other;
    // The node belongs to the tree passed as argument, not to the one whose createNode is called.
    // No list holds it, so the test must own it.
    std::unique_ptr<ZeCollisionTree::Node, TreeDeleter> node(tree->createNode(&other));
    EXPECT_EQ(node->mpTree, &other);
    EXPECT_EQ(node->mpGeometry, nullptr);
    EXPECT_NE(node->mId, 0u);
    EXPECT_EQ(node->mData, 0u);
    EXPECT_FALSE(node->mActive);
    EXPECT_EQ(node->mHit, 0);
    EXPECT_EQ(tree->mNode.getLength(), 0u);
    EXPECT_EQ(other.mNode.getLength(), 0u);
    EXPECT_STREQ(node->getClassInfo()->getName(), "ZeCollisionTree::Node");

    std::unique_ptr<ZeObject, TreeDeleter> made(ZeClassInfo::findByName("ZeCollisionTree::Node")->create());
    const auto* fromFactory = zeCast<ZeCollisionTree::Node>(made.get());
    ASSERT_NE(fromFactory, nullptr);
    EXPECT_EQ(fromFactory->mpTree, nullptr);
    EXPECT_NE(fromFactory->mId, 0u);
    EXPECT_NE(fromFactory->mId, node->mId);

    // With the default slot's heap full, createNode reports failure by returning null, so callers
    // have to check its result.
    ZeFullHeap full(ZeHeapSlot::Default);
    EXPECT_EQ(tree->createNode(&other), nullptr) << "no room";
}

TEST(CollisionTree, nodeIdsAreDistinctWhateverTheAddresses) {
    // Nodes made and freed in turn often reuse one address; their ids still differ.
    std::set<u32> ids;
    ZeCollisionTree tree;
    for (int i = 0; i < 1000; ++i) {
        std::unique_ptr<ZeCollisionTree::Node, TreeDeleter> node(tree.createNode(&tree));
        EXPECT_TRUE(ids.insert(node->mId).second) << "node " << i;
    }
}

TEST(CollisionTree, boxesFollowTheShapeKind) {
    // An inverted box, with its minimum at the largest float and its maximum at the smallest. This
    // is what update stores for a node whose shape gets no bounds.
    const ZeVector3 empty(kZeFloatMax, kZeFloatMax, kZeFloatMax);
    auto* capsule = new ZeGeomCapsule;
    capsule->mCapsule = ZeCapsule({1, 5, -2}, {-3, 2, 4}, 0.5f);
    auto* aabb = new ZeGeomAABB;
    aabb->mAABB = ZeAabb({-1, -2, -3}, {4, 5, 6});
    auto* plane = new ZeGeomPlane;
    auto* triangle = new ZeGeomTriangle;
    triangle->mTriangle = ZeTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The kind alone must not decide the cast: reading an oriented box out of this object would
    // read the wrong members. The expected result is the empty box.
    auto* misfiled = new ZeGeomAABB;  // claims to be an oriented box
    misfiled->mType = kZeGeomObb;
    // The capsule's box spans both end points, widened by the radius: x runs from -3 - 0.5 to 1 +
    // 0.5. The oriented box gets a cube that ignores its rotation: the half sizes (1, 2, 2) have
    // length 3, so the center (10, 0, 0) gives 7 to 13 in x and -3 to 3 in y and z.
    const struct {
        const char* mName;
        ZeGeometry* mShape;
        ZeVector3 mMin, mMax;
    } cases[] = {
        {"sphere", makeSphere({1, 2, 3}, 2), {-1, 0, 1}, {3, 4, 5}},
        {"capsule", capsule, {-3.5f, 1.5f, -2.5f}, {1.5f, 5.5f, 4.5f}},
        {"aabb", aabb, {-1, -2, -3}, {4, 5, 6}},
        {"obb", makeObb({0.3f, 0.2f, 0.1f}, {10, 0, 0}, {1, 2, 2}), {7, -3, -3}, {13, 3, 3}},
        {"plane", plane, empty, -empty},
        {"triangle", triangle, empty, -empty},
#if ZE_DX10
        {"cylinder", new ZeGeomCylinder, empty, -empty},
        {"cone", new ZeGeomCone, empty, -empty},
        {"minkowski", new ZeGeomMinkowskiSum, empty, -empty},
#endif
        {"ray", new ZeGeomRay, empty, -empty},
        {"no shape", nullptr, empty, -empty},
        {"kind of another class", misfiled, empty, -empty},
    };
    TreePtr tree(new ZeCollisionTree);
    for (const auto& c : cases)
        addNode(*tree, c.mShape);
    // createNode leaves mActive false and nothing here sets it, so this also shows that update
    // fits boxes around inactive nodes.
    tree->update();
    for (u32 i = 0; i < std::size(cases); ++i) {
        const ZeCollisionTree::Node* node = tree->getNode(i);
        EXPECT_EQ(node->mBoxMin, cases[i].mMin) << cases[i].mName;
        EXPECT_EQ(node->mBoxMax, cases[i].mMax) << cases[i].mName;
    }
    // The empty box overlaps nothing, not even itself.
    const ZeCollisionTree::Node* planeNode = tree->getNode(4);
    // Index 4 is the plane's row in the table. Its minimum lies above its maximum, so the first
    // comparison in boxesOverlap already fails.
    EXPECT_FALSE(
        boxesOverlap(planeNode->mBoxMin, planeNode->mBoxMax, planeNode->mBoxMin, planeNode->mBoxMax));
}

TEST(CollisionTree, anObbTurnedAnyWayStaysInsideItsBox) {
    // The fixed seed repeats the same boxes on each run, so the index printed on a failure can be
    // traced.
    ZeRandom random(12);
    TreePtr tree(new ZeCollisionTree);
    for (u32 n = 0; n < 200; ++n) {
        const ZeVector3 angles(random.nextFloat() * 6.3f, random.nextFloat() * 6.3f,
                               random.nextFloat() * 6.3f);
        addNode(*tree,
                makeObb(angles, {random.nextFloat() * 10, 0, -5}, {0.5f + random.nextFloat(), 2, 0.1f}));
    }
    tree->update();
    for (u32 n = 0; n < 200; ++n) {
        const ZeCollisionTree::Node* node = tree->getNode(n);
        const ZeObb& obb = static_cast<const ZeGeomOBB*>(node->mpGeometry)->mOBB;
        // The three low bits of the counter pick the sign on x, y and z. Corner 5, binary 101, is
        // (+x, -y, +z).
        for (u32 corner = 0; corner < 8; ++corner) {
            const ZeVector3 local((corner & 1) ? obb.extent.x : -obb.extent.x,
                                  (corner & 2) ? obb.extent.y : -obb.extent.y,
                                  (corner & 4) ? obb.extent.z : -obb.extent.z);
            const ZeVector3 p = transformPoint(local, obb.matrix);
            for (u32 k = 0; k < 3; ++k) {
                // The small slack absorbs rounding in the corner transform, which takes another
                // path than the box computation.
                EXPECT_GE(p[k], node->mBoxMin[k] - 1e-5f) << n;
                EXPECT_LE(p[k], node->mBoxMax[k] + 1e-5f) << n;
            }
        }
    }
}

TEST(CollisionTree, updateRunsEveryHookFirstAndClearsTheHitFlags) {
    // Hit flags are set by hand here, to tell apart what the hook sees and what remains after
    // update.
    TreePtr tree(new ZeCollisionTree);
    auto* a = new HookedNode;
    auto* b = new HookedNode;
    a->mHit = 1;
    b->mHit = 1;
    b->mpGeometry = makeSphere({}, 1);
    tree->mNode.add(a);
    tree->mNode.add(b);
    // The list accepts other objects, so update has to check an entry's class before treating it
    // as a node. The tree's list deletes this one too.
    tree->mNode.add(new ZeObject);  // not a node: skipped
    tree->update();
    EXPECT_EQ(a->mCalls, 1u);
    EXPECT_EQ(b->mCalls, 1u);
    EXPECT_EQ(a->mHitSeen, 1);  // the hook runs before the flag is cleared
    EXPECT_EQ(a->mHit, 0);
    EXPECT_EQ(b->mHit, 0);
    // The unit sphere at the origin reaches 1 on each axis, so the box was fitted in the same
    // update that ran the hook.
    EXPECT_EQ(b->mBoxMax, ZeVector3(1, 1, 1));
}

TEST(CollisionTree, nodesOwnTheirShapesAndTreesTheirNodes) {
    // The counter is static and outlives a test, so it has to start from zero here.
    CountedSphere::sDeleted = 0;
    {
        TreePtr tree(new ZeCollisionTree);
        addNode(*tree, new CountedSphere);
        addNode(*tree, new CountedSphere);
        ZeCollisionTree::Node* loose = tree->createNode(tree.get());
        loose->mpGeometry = new CountedSphere;
        // This node was never listed, so deleting it by hand does not clash with the tree. Its
        // shape goes with it, which makes the count 1; the closing scope then deletes the two
        // listed nodes and brings it to 3.
        delete loose;
        EXPECT_EQ(CountedSphere::sDeleted, 1u);
    }
    EXPECT_EQ(CountedSphere::sDeleted, 3u);
}

TEST(CollisionTree, publishedProperties) {
    TreePtr tree(new ZeCollisionTree);
    ZePropertyList list;
    tree->registerProperties(list);
    const struct {
        const char* mName;
        u16 mType;
    } treeEntries[] = {{"mNode", ZeProperty::TypeClass},      {"mpTargetTree", ZeProperty::TypeClassRef},
                       {"mActive", ZeProperty::TypeBool},     {"mDisp", ZeProperty::TypeBool},
                       {"mColor", ZeProperty::TypeColor},     {"mHitColor", ZeProperty::TypeColor},
                       {"mSleepColor", ZeProperty::TypeColor}};
    // Assert the count first, since the loop below indexes the list by position. The order of
    // registration is part of what is checked.
    ASSERT_EQ(list.count(), std::size(treeEntries));
    for (u32 i = 0; i < std::size(treeEntries); ++i) {
        EXPECT_STREQ(list.at(i)->getName(), treeEntries[i].mName);
        EXPECT_EQ(list.at(i)->getType(), treeEntries[i].mType) << treeEntries[i].mName;
    }
    // For the embedded list the property gives the address of the member itself, while for
    // mpTargetTree it gives the object the pointer refers to, which in a new tree is the tree.
    EXPECT_EQ(list.find("mNode")->getObject(), &tree->mNode);
    EXPECT_EQ(list.find("mpTargetTree")->getObject(), tree.get());

    ZeCollisionTree::Node* node = addNode(*tree, nullptr);
    ZePropertyList nodeList;
    node->registerProperties(nodeList);
    const char* nodeNames[] = {"mpTree", "mpGeometry", "mId", "mData", "mActive"};
    const u16 nodeTypes[] = {ZeProperty::TypeClassRef, ZeProperty::TypeClassRef, ZeProperty::TypeU32,
                             ZeProperty::TypeU32, ZeProperty::TypeBool};
    ASSERT_EQ(nodeList.count(), 5u);
    for (u32 i = 0; i < 5; ++i) {
        EXPECT_STREQ(nodeList.at(i)->getName(), nodeNames[i]);
        EXPECT_EQ(nodeList.at(i)->getType(), nodeTypes[i]) << nodeNames[i];
    }
    // The write goes through the property into the node, so the property refers to the live field
    // and is not a snapshot.
    nodeList.find("mData")->setU32(77);
    EXPECT_EQ(node->mData, 77u);
}

TEST(CollisionTree, boxPrefilterFindsExactlyWhatTheBruteForceTestFinds) {
    ZeRandom random(2718);
    // Maps a random fraction to the range around zero: 0.25 with range 50 gives (0.5 - 1) * 50 =
    // -25.
    auto coord = [&](f32 range) { return (random.nextFloat() * 2.0f - 1.0f) * range; };
    for (u32 scene = 0; scene < 5; ++scene) {
        TreePtr tree(new ZeCollisionTree);
        for (u32 n = 0; n < 400; ++n) {
            const ZeVector3 c(coord(50), coord(50), coord(50));
            ZeGeometry* shape = nullptr;
            switch (random.next() % 4) {
            case 0:
                shape = makeSphere(c, 0.5f + random.nextFloat() * 3);
                break;
            case 1: {
                auto* capsule = new ZeGeomCapsule;
                capsule->mCapsule =
                    ZeCapsule(c, c + ZeVector3(coord(4), coord(4), coord(4)), random.nextFloat() * 2);
                shape = capsule;
                break;
            }
            case 2: {
                auto* aabb = new ZeGeomAABB;
                // The offsets added to c are not negative, which keeps the minimum corner at or
                // below the maximum one.
                aabb->mAABB = ZeAabb(
                    c, c + ZeVector3(random.nextFloat() * 5, random.nextFloat() * 5, random.nextFloat() * 5));
                shape = aabb;
                break;
            }
            default:
                shape = makeObb({coord(3), coord(3), coord(3)}, c,
                                {random.nextFloat() * 3, random.nextFloat() * 3, 0.2f});
                break;
            }
            addNode(*tree, shape);
        }
        // Runs after the last node is added, because the queries below read the boxes it fits.
        tree->update();
        u32 found = 0;
        for (u32 q = 0; q < 100; ++q) {
            ZeSphere query;
            query.x = coord(50);
            query.y = coord(50);
            query.z = coord(50);
            query.r = 1 + random.nextFloat() * 8;
            const ZeVector3 r(query.r, query.r, query.r);
            std::vector<u32> filtered, brute;
            for (u32 i = 0; i < tree->mNode.getLength(); ++i) {
                const ZeCollisionTree::Node* node = tree->getNode(i);
                if (sphereHits(query, node->mpGeometry))
                    brute.push_back(i);
                // Both lists use the same exact test, so they can differ only if a box fails to
                // cover a shape that the query really hits. Indices are pushed in ascending order,
                // which lets the vectors be compared directly.
                if (boxesOverlap(query.center() - r, query.center() + r, node->mBoxMin, node->mBoxMax) &&
                    sphereHits(query, node->mpGeometry))
                    filtered.push_back(i);
            }
            EXPECT_EQ(filtered, brute) << "scene " << scene << " query " << q;
            found += u32(brute.size());
        }
        // Guards against an empty success: if the queries hit nothing, the two lists would match
        // whatever the boxes were.
        EXPECT_GT(found, 50u) << "scene " << scene;
    }
}
