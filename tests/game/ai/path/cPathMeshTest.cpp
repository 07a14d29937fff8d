/*
 * Checks points, link slots, node creation and the ways a mesh finds a node for a position.
 * `findNode` first matches the position against the node regions and, failing that, looks for a
 * link near it; `findNodeFiltered` instead ranks the nodes accepted by an attribute filter by
 * distance. The link tests use tiny boxes so that the region match comes up empty and the second
 * stage is reached. Filters read their value from the mesh, so a filtered lookup changes state
 * that later lookups and checks see.
 */
#include "cPathMesh.h"
#include "PathTestMesh.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The float comparison allows a few units in the last place, so results of arithmetic need not
// match bit for bit.
void expectPoint(const ZeVector3& v, f32 x, f32 y, f32 z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

/// Gives nodes `first` on flat boxes of 2 x 2 around the (x, z) points, too small for the link tests'
/// queries to meet.
void dots(TestMesh& m, std::initializer_list<std::pair<f32, f32>> points, u32 first = 0) {
    // Numbers run on from `first` in list order, and the mesh must already have that many nodes.
    // Each box is centred on its point, so the node's position is the point itself.
    for (const auto& [x, z] : points)
        m.box(first++, ZeVector3(x - 1.0f, 0.0f, z - 1.0f), ZeVector3(x + 1.0f, 0.0f, z + 1.0f));
}

}  // namespace

TEST(cPathPoint, aNewPointCanBeEnteredAndSetRegionCentresIt) {
    cPathPoint point;
    EXPECT_EQ(point.mPointAttr, 1);
    // Stale values, set so that the clearing of normal and length by `setRegion` can be seen.
    point.mNormal = ZeVector3(1.0f, 2.0f, 3.0f);
    point.mLength = 7.0f;
    point.setRegion(ZeVector3(-10.0f, 0.0f, 4.0f), ZeVector3(30.0f, 50.0f, 8.0f));
    // The middle of the two corners: (-10 + 30) / 2 = 10, (0 + 50) / 2 = 25, (4 + 8) / 2 = 6.
    expectPoint(point.mPos, 10.0f, 25.0f, 6.0f);
    expectPoint(point.mCenter, 10.0f, 25.0f, 6.0f);
    expectPoint(point.mNormal, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(point.mLength, 0.0f);

    // The fields get distinct values before the copy, so one left out or mixed up by `copyFrom`
    // would show. The normal is set again because `setRegion` has just zeroed it.
    point.mId = 4;
    point.mIndex = 5;
    point.mCost = 2.5f;
    point.mPointAttr = 3;
    point.mNormal = ZeVector3(0.0f, 1.0f, 0.0f);
    cPathPoint copy;
    copy.copyFrom(point);
    EXPECT_EQ(copy.mId, 4u);
    EXPECT_EQ(copy.mIndex, 5u);
    expectPoint(copy.mPos, 10.0f, 25.0f, 6.0f);
    expectPoint(copy.mRegion.minpos, -10.0f, 0.0f, 4.0f);
    expectPoint(copy.mRegion.maxpos, 30.0f, 50.0f, 8.0f);
    expectPoint(copy.mNormal, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(copy.mCost, 2.5f);
    EXPECT_EQ(copy.mPointAttr, 3);
}

TEST(cPathNode, linkSlotsAnswerOnlyInsideTheTable) {
    cPathNode node, other;
    // Slots exist only after `setLinkNum`; before that a write is refused, and reads give null and
    // 0 instead of touching a table.
    EXPECT_FALSE(node.setLink(0, &other, 1.0f)) << "no table yet";
    EXPECT_EQ(node.getLink(0), nullptr);
    EXPECT_EQ(node.getLinkLength(0), 0.0f);

    ASSERT_TRUE(node.setLinkNum(3));
    EXPECT_EQ(node.mLinkNum, 3u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(node.mpLink[i].mIsEnable, 1);
        EXPECT_EQ(node.getLink(i), nullptr) << "enabled and empty";
    }
    EXPECT_TRUE(node.setLink(2, &other, 4.5f));
    EXPECT_FALSE(node.setLink(3, &other, 1.0f));
    EXPECT_EQ(node.getLink(2), &other);
    EXPECT_EQ(node.getLinkLength(2), 4.5f);
    EXPECT_EQ(node.getLink(3), nullptr);
    EXPECT_EQ(node.getLinkLength(3), 0.0f);
    // Disabling a slot hides the neighbour but not the length, so a length other than 0 does not
    // prove that a link can be used.
    node.mpLink[2].mIsEnable = 0;
    EXPECT_EQ(node.getLink(2), nullptr) << "a disabled link";
    EXPECT_EQ(node.getLinkLength(2), 4.5f);

    // Links are not carried over to the new table: slot 2, which held `other`, now lies outside it
    // and reads as length 0.
    ASSERT_TRUE(node.setLinkNum(1));
    EXPECT_EQ(node.getLink(0), nullptr) << "a new table replaces the old one";
    EXPECT_EQ(node.getLinkLength(2), 0.0f);
}

TEST(cPathMesh, createNodesNumbersTheNodesAndSetsTheDrawRange) {
    cPathMesh mesh;
    EXPECT_EQ(mesh.mDrawSpecialColor, 1u);
    EXPECT_EQ(mesh.getNode(0), nullptr) << "an empty mesh";
    ASSERT_TRUE(mesh.createNodes(4));
    ASSERT_EQ(mesh.getNodeNum(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.getNode(i)->mId, i);
        EXPECT_EQ(mesh.getNode(i)->mIndex, i);
        EXPECT_EQ(mesh.getNode(i)->getClassInfo(), &cPathNode::sClassRecord);
    }
    EXPECT_EQ(mesh.getNode(4), nullptr);
    EXPECT_EQ(mesh.mDrawStartNode, 0u);
    // The draw range is inclusive, so four nodes give 3 as its end.
    EXPECT_EQ(mesh.mDrawEndNode, 3u);
    ASSERT_TRUE(mesh.createNodes(2)) << "replaces the nodes";
    EXPECT_EQ(mesh.getNodeNum(), 2u);
    EXPECT_EQ(mesh.mDrawEndNode, 1u);
    mesh.clearNodes();
    EXPECT_EQ(mesh.getNodeNum(), 0u);
    // Clearing also gives up the list's storage, not just its length.
    EXPECT_EQ(mesh.mPathNodeList.getCapacity(), 0u);
}

namespace {

/// Makes plain nodes, except the third one it is asked for.
class ThirdFailsRecord : public ZeClassInfo {
public:
    // Naming the node class as parent is what lets this record pass the class check in
    // `createNodesOf`.
    ThirdFailsRecord() : ZeClassInfo("ThirdFails", &cPathNode::sClassRecord, sizeof(cPathNode), 1, 0) {}
    ZeObject* create() const override { return ++mCalls == 3 ? nullptr : new cPathNode; }
    // Mutable because `create` is const and still has to count its calls.
    mutable u32 mCalls = 0;
};

}  // namespace

TEST(cPathMesh, createNodesOfTakesOnlyNodeClassesAndSkipsNodesItCannotMake) {
    cPathMesh mesh;
    ASSERT_TRUE(mesh.createNodes(2));
    // A point class, the mesh's own class and no class at all. The casts give the three pointers
    // one type, which the braced list needs for its element type to be deduced.
    for (const ZeClassInfo* other : {static_cast<const ZeClassInfo*>(&cPathPoint::sClassRecord),
                                     static_cast<const ZeClassInfo*>(&cPathMesh::sClassRecord),
                                     static_cast<const ZeClassInfo*>(nullptr)}) {
        EXPECT_FALSE(mesh.createNodesOf(3, other));
        // The class is checked before the old nodes are dropped, so a refused call costs the mesh
        // nothing.
        EXPECT_EQ(mesh.getNodeNum(), 2u) << "the mesh is unchanged";
    }

    ThirdFailsRecord record;
    // Numbers are handed out per attempt, not per node made. The third attempt, number 2, yields
    // nothing, which leaves numbers 0, 1 and 3 at list positions 0, 1 and 2.
    ASSERT_TRUE(mesh.createNodesOf(4, &record));
    ASSERT_EQ(mesh.getNodeNum(), 3u);
    const u32 numbers[] = {0, 1, 3};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh.getNode(i)->mId, numbers[i]);
        EXPECT_EQ(mesh.getNode(i)->mIndex, numbers[i]);
    }
    // The draw range counts list positions, so it ends at 2 although the last node's number is 3.
    EXPECT_EQ(mesh.mDrawEndNode, 2u);
    // `getNode` takes a position and `findNumber` a number; after a skipped node the two no longer
    // agree, and `mIndex` must not be used as a position.
    EXPECT_EQ(mesh.findNumber(3), mesh.getNode(2));
    EXPECT_EQ(mesh.findNumber(2), nullptr);
}

TEST(cPathMesh, findNodeMatchesRegionsOnlyUpwardsFromThePosition) {
    // Node 0 and node 1 overlap on x 50..100; node 2 stands alone.
    TestMesh m(3);
    m.box(0, ZeVector3(0, 0, 0), ZeVector3(100, 100, 100));
    m.box(1, ZeVector3(50, 0, 0), ZeVector3(150, 100, 100));
    m.box(2, ZeVector3(500, 200, 0), ZeVector3(600, 300, 100));
    struct Case {
        ZeVector3 pos;
        s32 node;  // -1: none
    } cases[] = {
        {{75, 50, 50}, 0},        // inside both: the earlier node
        {{120, 50, 50}, 1},       //
        {{110, 50, 50}, 0},       // within the radius beside node 0
        {{111, 50, 50}, 1},       //
        {{550, 191, 50}, 2},      // below the floor by less than the height
        {{550, 190, 50}, 2},      // exactly the height below: touching boxes overlap
        {{550, 189, 50}, -1},     //
        {{550, 300, 50}, 2},      // on the top
        {{550, 300.5f, 50}, -1},  // above the top, whatever the margins
        {{610, 250, 50}, 2},      // the side margin
        {{611, 250, 50}, -1},     //
    };
    // The query is a box reaching 10 to each side and 10 up, but not down. At x 110 its side
    // touches node 0 at 100, and the earlier node wins although the position lies inside node 1;
    // at 111 it starts at 101 and node 1 is left. From y 190 it reaches the floor at 200, from 189
    // just 199. The mesh has no links, so a miss here stays a miss.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.y);
        // A marker value: a match by region leaves the output point unwritten, so a caller can't
        // rely on it after such a hit.
        ZeVector3 out(-1, -1, -1);
        cPathNode* found = m.mesh.findNode(c.pos, 10.0f, 10.0f, nullptr, nullptr, &out, 0);
        EXPECT_EQ(found, c.node < 0 ? nullptr : m.node(u32(c.node)));
        expectPoint(out, -1, -1, -1);
    }
}

TEST(cPathMesh, findNodeFallsBackToTheNearestLinkThatReachesThePosition) {
    // A chain 0 - 1 - 2 along +x, 100 apart; link 0-1 reaches 30 sideways, 1-2 reaches 10.
    TestMesh m(4);
    dots(m, {{0, 0}, {100, 0}, {200, 0}, {1000, 1000}});
    // The last number is the link's stored length, which the lookup uses as the reach to the side.
    // It is unrelated to the 100 between the nodes here.
    m.link(0, 1, 30.0f);
    m.link(1, 0, 30.0f);
    m.link(1, 2, 10.0f);
    m.link(2, 1, 10.0f);
    struct Case {
        ZeVector3 pos;
        u32 flags;
        s32 node;
        ZeVector3 closest;
    } cases[] = {
        {{20, 0, 25}, 0, 0, {20, 0, 0}},    // nearer the lower end
        {{80, 0, 25}, 0, 1, {80, 0, 0}},    //
        {{50, 0, 25}, 0, 1, {50, 0, 0}},    // midway: the neighbour end
        {{150, 0, 5}, 0, 2, {150, 0, 0}},   // midway on the other link
        {{120, 0, 20}, 0, 1, {100, 0, 0}},  // beyond link 1-2's reach: link 0-1's end
        {{50, 0, 40}, 0, -1, {}},           // beyond every link's reach
        {{50, 0, 40}, 1, 1, {50, 0, 0}},    // any link with flag bit 0
        {{300, 0, 0}, 1, 2, {200, 0, 0}},   // past the end of the chain
        {{300, 0, 0}, 0, -1, {}},           //
    };
    // For (120, 0, 20), link 1-2 is 20 away with a reach of 10 and drops out. The nearest point of
    // link 0-1 is its end at x 100, about 28.3 away and within 30, so node 1 is returned. With
    // flag bit 0 the reach is ignored and the nearest link wins: from x 300, link 1-2 is 100 away
    // and link 0-1 is 200.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.z << " flags " << c.flags);
        ZeVector3 out(-1, -1, -1);
        cPathNode* found = m.mesh.findNode(c.pos, 10.0f, 10.0f, nullptr, nullptr, &out, c.flags);
        EXPECT_EQ(found, c.node < 0 ? nullptr : m.node(u32(c.node)));
        if (c.node < 0)
            expectPoint(out, -1, -1, -1);
        else
            expectPoint(out, c.closest.x, c.closest.y, c.closest.z);
    }
}

TEST(cPathMesh, findNodeLooksAtALinkFromItsLowerNumberedEndOnly) {
    // Only the link from node 1 back to node 0 exists: it is never looked at.
    TestMesh m(2);
    dots(m, {{0, 0}, {100, 0}});
    m.link(1, 0, 30.0f);
    // Flag bit 0 lifts the reach limit, so the null result can come only from the link's
    // direction.
    EXPECT_EQ(m.mesh.findNode(ZeVector3(50, 0, 5), 10.0f, 10.0f, nullptr, nullptr, nullptr, 1), nullptr);
    m.link(0, 1, 30.0f);
    EXPECT_EQ(m.mesh.findNode(ZeVector3(50, 0, 5), 10.0f, 10.0f, nullptr, nullptr, nullptr, 1), m.node(1));
    // Slot 0 is node 0's link to node 1, the one link this lookup considers.
    m.node(0)->mpLink[0].mIsEnable = 0;
    EXPECT_EQ(m.mesh.findNode(ZeVector3(50, 0, 5), 10.0f, 10.0f, nullptr, nullptr, nullptr, 1), nullptr)
        << "a disabled link";
}

TEST(cPathMesh, theNodeFiltersTestTheAttributeWord) {
    cPathMesh mesh;
    cPathNode node;
    struct Case {
        u32 value;
        u32 attribute;
        bool accepted[cPathMesh::kFilterNum];
    } cases[] = {
        // all, any, not all, none, equal, differ
        {0x30000000, 0x30000005, {true, true, false, false, false, true}},
        {0x30000000, 0x10000000, {false, true, true, false, false, true}},
        {0x20000, 0x10001, {false, false, true, true, false, true}},
        {0x20000, 0x20000, {true, true, false, false, true, false}},
        {0, 0x12345, {true, false, false, true, false, true}},
        {0, 0, {true, false, false, true, true, false}},
    };
    // The value is stored in the mesh because the filters receive the mesh as their argument. A
    // value of 0 is a corner case: "all" and "none" both accept any node, while "any" and "not
    // all" accept no node.
    for (const Case& c : cases) {
        mesh.mFilterValue = c.value;
        node.mAttribute = c.attribute;
        for (u32 f = 0; f < cPathMesh::kFilterNum; ++f) {
            EXPECT_EQ(pathNodeFilterTable[f](&mesh, &node), c.accepted[f])
                << "filter " << f << " value " << std::hex << c.value << " attribute " << c.attribute;
        }
    }
    // Without a node the three negative filters, not all, none and differ, accept, and the
    // positive ones refuse. Code that runs a filter on a null node can't take acceptance as proof
    // that there is one.
    const bool nullAccepted[cPathMesh::kFilterNum] = {false, false, true, true, false, true};
    for (u32 f = 0; f < cPathMesh::kFilterNum; ++f)
        EXPECT_EQ(pathNodeFilterTable[f](&mesh, nullptr), nullAccepted[f]) << "filter " << f << ", no node";
}

TEST(cPathMesh, findNodeFilteredRanksTheAcceptedNodesByTheirPositions) {
    // Node 0's region holds the position, but it lacks the mark; regions play no part here.
    TestMesh m(4);
    m.box(0, ZeVector3(-50, 0, -50), ZeVector3(50, 100, 50));
    dots(m, {{300, 0}, {200, 0}, {-200, 0}}, 1);
    // Node 3 carries an extra bit to show that filter 0 asks for the mark's bits and not for an
    // equal word.
    m.node(1)->mAttribute = 0x20000;
    m.node(2)->mAttribute = 0x20000;
    m.node(3)->mAttribute = 0x20001;
    ZeVector3 out;
    // Distances from the origin are 300, 200 and 200 for nodes 1, 2 and 3.
    EXPECT_EQ(m.mesh.findNodeFiltered(ZeVector3(0, 0, 0), 10, 10, 0x20000, 0, &out, 0), m.node(2))
        << "nodes 2 and 3 tie: the earlier wins";
    expectPoint(out, 200, 0, 0);
    EXPECT_EQ(m.mesh.mFilterValue, 0x20000u);
    // From x 280, node 1 is 20 away and node 2 is 80.
    EXPECT_EQ(m.mesh.findNodeFiltered(ZeVector3(280, 0, 0), 10, 10, 0x20000, 0, nullptr, 0), m.node(1));
    // Filter 3 accepts nodes with none of the bits, which leaves node 0 alone, however far the
    // others are.
    EXPECT_EQ(m.mesh.findNodeFiltered(ZeVector3(280, 0, 0), 10, 10, 0x20000, 3, nullptr, 0), m.node(0));
    EXPECT_EQ(m.mesh.findNodeFiltered(ZeVector3(0, 0, 0), 10, 10, 0x40000, 1, nullptr, 0), nullptr);

    EXPECT_EQ(m.mesh.findNodeFiltered(ZeVector3(0, 0, 0), 10, 10, 0x80, 6, nullptr, 0), nullptr);
    // 0x40000 comes from the lookup before. The number 6 is refused before the value 0x80 is
    // stored.
    EXPECT_EQ(m.mesh.mFilterValue, 0x40000u) << "a filter number out of range changes nothing";
    EXPECT_EQ(m.mesh.findNode(ZeVector3(0, 0, 0), 10, 10, &m.mesh, nullptr, nullptr, 0), nullptr)
        << "a filter argument without a filter accepts nothing";
}
