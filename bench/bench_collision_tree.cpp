// Sphere queries against a collision tree of 100,000 shapes: the node-box prefilter followed by the exact
// test, next to the exact test of every shape; also the bounds update per node.
#include "ZeCollide.h"
#include "ZeCollisionTree.h"
#include "ZeGeometry.h"
#include "ZeRandom.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr u32 kShapes = 100000;
constexpr u32 kQueries = 2000;

// The type tag picks the cast, so mType must match the object's real class. The exact tests take
// the query in different argument positions, and a type without a case counts as a miss.
bool sphereHits(const ZeSphere& query, const ZeGeometry* shape) {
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

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    // The fixed seed repeats the same sequence of draws, and shapes and queries share it: changing
    // how many numbers the shapes use also changes the queries.
    ZeRandom random(99);
    auto coord = [&](f32 range) { return (random.nextFloat() * 2.0f - 1.0f) * range; };
    ZeCollisionTree* tree = new ZeCollisionTree;
    for (u32 n = 0; n < kShapes; ++n) {
        const ZeVector3 c(coord(1000), coord(1000), coord(100));
        ZeGeometry* shape = nullptr;
        // Cycling by index gives an even mix, 25,000 shapes of each of the four types.
        switch (n % 4) {
        case 0: {
            auto* sphere = new ZeGeomSphere;
            sphere->mSphere.x = c.x;
            sphere->mSphere.y = c.y;
            sphere->mSphere.z = c.z;
            sphere->mSphere.r = 1 + random.nextFloat() * 4;
            shape = sphere;
            break;
        }
        case 1: {
            auto* capsule = new ZeGeomCapsule;
            capsule->mCapsule =
                ZeCapsule(c, c + ZeVector3(coord(5), coord(5), coord(5)), 1 + random.nextFloat());
            shape = capsule;
            break;
        }
        case 2: {
            auto* aabb = new ZeGeomAABB;
            // The second corner adds at least 1 in x and y and exactly 2 in z, so it lies above
            // the first on each axis and the box is never flat or inverted.
            aabb->mAABB = ZeAabb(c, c + ZeVector3(1 + random.nextFloat() * 6, 1 + random.nextFloat() * 6, 2));
            shape = aabb;
            break;
        }
        default: {
            auto* obb = new ZeGeomOBB;
            ZeMatrix m;
            m.setTransformXYZ({coord(3), coord(3), coord(3)}, c);
            obb->mOBB = ZeObb({1 + random.nextFloat() * 3, 1 + random.nextFloat() * 3, 1}, m);
            shape = obb;
            break;
        }
        }
        ZeCollisionTree::Node* node = tree->createNode(tree);
        node->mpGeometry = shape;
        tree->mNode.add(node);
    }

    auto start = std::chrono::steady_clock::now();
    constexpr u32 kUpdates = 20;
    // The update must come after the nodes have their geometry and before the filtered loop, which
    // reads the node boxes. Twenty passes over 100,000 nodes make 2,000,000 node updates, so 0.02
    // s in total would print as 10 ns per node.
    for (u32 i = 0; i < kUpdates; ++i)
        tree->update();
    const double updateSeconds = seconds(start);

    std::vector<ZeSphere> queries(kQueries);
    for (ZeSphere& q : queries) {
        q.x = coord(1000);
        q.y = coord(1000);
        q.z = coord(100);
        q.r = 5 + random.nextFloat() * 20;
    }
    // Node pointers gathered once, as the collision system walks them.
    std::vector<const ZeCollisionTree::Node*> nodes(kShapes);
    // Done ahead of both timed loops, so neither one's time includes the getNode() calls.
    for (u32 i = 0; i < kShapes; ++i)
        nodes[i] = tree->getNode(i);

    // Each hit adds 1. This loop makes 2,000 x 100,000 = 200 million exact tests and sets the
    // count the filtered loop has to match.
    u64 bruteHits = 0;
    start = std::chrono::steady_clock::now();
    for (const ZeSphere& q : queries) {
        for (const ZeCollisionTree::Node* node : nodes)
            bruteHits += sphereHits(q, node->mpGeometry);
    }
    const double bruteSeconds = seconds(start);

    u64 filteredHits = 0;
    start = std::chrono::steady_clock::now();
    for (const ZeSphere& q : queries) {
        // The query sphere's own bounding box, worked out once per query and reused for all the
        // nodes.
        const ZeVector3 lo(q.x - q.r, q.y - q.r, q.z - q.r), hi(q.x + q.r, q.y + q.r, q.z + q.r);
        for (const ZeCollisionTree::Node* node : nodes) {
            // Boxes overlap when their ranges meet on all three axes, and touching counts. A query
            // at x = 10 with radius 5 spans 5 to 15, so a node box starting at 15 goes on to the
            // exact test and one starting at 15.5 is dropped.
            if (lo.x <= node->mBoxMax.x && node->mBoxMin.x <= hi.x && lo.y <= node->mBoxMax.y &&
                node->mBoxMin.y <= hi.y && lo.z <= node->mBoxMax.z && node->mBoxMin.z <= hi.z)
                filteredHits += sphereHits(q, node->mpGeometry);
        }
    }
    const double filteredSeconds = seconds(start);

    std::printf("shapes: %u, queries: %u, hits: %llu (brute force) / %llu (box prefilter)\n", kShapes,
                kQueries, static_cast<unsigned long long>(bruteHits),
                static_cast<unsigned long long>(filteredHits));
    std::printf("bounds update:            %.2f ns per node\n",
                updateSeconds * 1e9 / (double(kUpdates) * kShapes));
    std::printf("brute force exact tests:  %.0f queries per second\n", kQueries / bruteSeconds);
    std::printf("node boxes, then exact:   %.0f queries per second\n", kQueries / filteredSeconds);
    delete tree;
    // Both loops share sphereHits() and the prefilter can just drop pairs, so a lower filtered
    // total means a node box rejected a real hit, and the program then exits with 1.
    return bruteHits == filteredHits ? 0 : 1;
}
