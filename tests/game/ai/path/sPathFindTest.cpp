/*
 * Checks the path system from outside: it fills route resources by hand, has the system build
 * meshes from them, and compares the resulting nodes, links, lookups and sizes with worked-out
 * numbers. Most tests share a fixture that owns a fresh system, and follow the order the system
 * needs: set the mesh count, build a mesh, then query it; or allocate route tables, copy one in,
 * then look up a hop. Registered searches are a separate strand, with their own slots and a
 * per-frame share of cycles. Refused calls are tested for what they leave behind as well as for
 * their result.
 */
#include "sPathFind.h"
#include "PathTestSupport.h"
#include "cPathFind.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

/// Records every route record its nodes are set up with, and what the node held by then.
class RecordingNode : public cPathNode {
    ZE_CLASS(RecordingNode, cPathNode)
public:
    struct Seen {
        u32 mRecordId;
        u32 mNodeId;
        u32 mLinkNum;
        u32 mAttribute;
        f32 mPosX;
    };
    // Apart from the record's id, the values come from the node itself, so a test can tell whether
    // the node was already filled when the build called this.
    void setup(const nodeData& record) override {
        sSeen.push_back({record.mMyId, mId, mLinkNum, mAttribute, mPos.x});
    }
    // Static because the mesh creates the nodes and the test never holds them while they are set
    // up. It outlives a build, so a test clears it first.
    static inline std::vector<Seen> sSeen;
};

ZE_CLASS_DEFINE(RecordingNode, cPathNode, System)

/// A route of `num` nodes, each a box of 10 around (100 * i, 0, 0), usable and without links.
void lineRoute(rRouteNode& route, u32 num) {
    ASSERT_TRUE(route.resizeNodes(num));
    for (u32 i = 0; i < num; ++i) {
        nodeData& node = *route.getNode(i);
        // Node 1, for example, spans x 95 to 105 and y 0 to 10, which puts its centre at (100, 5,
        // 0).
        node.mMinPos = ZeVector3(100.0f * f32(i) - 5.0f, 0.0f, -5.0f);
        node.mMaxPos = ZeVector3(100.0f * f32(i) + 5.0f, 10.0f, 5.0f);
        node.mMyId = u16(i);
        // Bit 1 set and bit 0 clear is what makes a node usable; with the flag at 0 links to it
        // would come out empty.
        node.mHitFlag = 2;
    }
}

class PathSystem : public testing::Test {
protected:
    // Dereferences the lookup, which gives null for a number at or past the mesh count, so
    // setPathMeshNum must have made mesh `i` first.
    cPathMesh& mesh(u32 i = 0) { return *mPathFind.getPathMesh(i); }
    // GoogleTest builds a new fixture for each test, so no meshes, tables or searches carry over
    // from one to the next.
    sPathFind mPathFind;
};

TEST_F(PathSystem, aNewSystemHasAFullSearchTableAndNothingElse) {
    EXPECT_EQ(sPathFind::spInstance, &mPathFind);
    EXPECT_EQ(mPathFind.getSearchCapacity(), 256u);
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), 0u);
    EXPECT_EQ(mPathFind.getFrameCycleLimit(), 256u);
    EXPECT_EQ(mPathFind.getPathMeshNum(), 0u);
    EXPECT_EQ(mPathFind.getRouteTableNum(), 0u);
    EXPECT_EQ(mPathFind.getPathMesh(0), nullptr);
    EXPECT_EQ(mPathFind.findNode(0, ZeVector3(), 10, 10, 0), nullptr);
    EXPECT_EQ(mPathFind.findNodeFiltered(0, ZeVector3(), 0, 0, 10, 10, 0), nullptr);
    EXPECT_EQ(mPathFind.getMemorySize(), 84u + 256 * 4) << "the record and its search slots";
}

TEST(PathSystemLife, theDestructorClearsTheGlobalPointer) {
    {
        // A local in its own scope rather than the fixture's member, so that it is destroyed
        // before the pointer is checked. The meshes and tables give the destructor something to
        // release.
        sPathFind pathFind;
        ASSERT_TRUE(pathFind.setPathMeshNum(2));
        ASSERT_TRUE(pathFind.allocRouteTables(2));
    }
    EXPECT_EQ(sPathFind::spInstance, nullptr);
}

TEST_F(PathSystem, setPathMeshNumReplacesTheMeshesByEmptyOnes) {
    ASSERT_TRUE(mPathFind.setPathMeshNum(3));
    ASSERT_EQ(mPathFind.getPathMeshNum(), 3u);
    rRouteNode route;
    lineRoute(route, 4);
    ASSERT_TRUE(mPathFind.buildPathMesh(1, &route));
    EXPECT_EQ(mesh(1).getNodeNum(), 4u);
    EXPECT_EQ(mesh(0).getNodeNum(), 0u);
    EXPECT_EQ(mPathFind.getPathMesh(3), nullptr);

    // Mesh 1 exists under both counts, so its 4 nodes would survive a mere resize; the 0 below
    // shows that the meshes are made anew.
    ASSERT_TRUE(mPathFind.setPathMeshNum(2));
    ASSERT_EQ(mPathFind.getPathMeshNum(), 2u);
    EXPECT_EQ(mesh(1).getNodeNum(), 0u);
    mPathFind.clearPathMeshes();
    EXPECT_EQ(mPathFind.getPathMeshNum(), 0u);
    // A count of zero is a success, not a refused request.
    EXPECT_TRUE(mPathFind.setPathMeshNum(0));
}

TEST_F(PathSystem, buildPathMeshFillsEveryNodeFromItsRouteRecord) {
    ASSERT_TRUE(mPathFind.setPathMeshNum(1));
    rRouteNode route;
    lineRoute(route, 3);
    route.getNode(1)->mAttribute = 0x30000005;
    route.getNode(1)->mLinkNum = 2;
    route.getNode(1)->mNodeLink[0].mLinkId = 0;
    // The nodes are 100 apart, yet the links cost 40 and 60: a length read back as 100 would have
    // been measured instead of taken from the record.
    route.getNode(1)->mNodeLink[0].mFCost = 40.0f;
    route.getNode(1)->mNodeLink[1].mLinkId = 2;
    route.getNode(1)->mNodeLink[1].mFCost = 60.0f;
    ASSERT_TRUE(mPathFind.buildPathMesh(&route));
    ASSERT_EQ(mesh().getNodeNum(), 3u);
    const cPathNode& node = *mesh().getNode(1);
    EXPECT_EQ(node.mId, 1u);
    EXPECT_EQ(node.mIndex, 1u);
    // The position is the middle of the record's box: (95 + 105) / 2 = 100 and (0 + 10) / 2 = 5.
    EXPECT_FLOAT_EQ(node.mPos.x, 100.0f);
    EXPECT_FLOAT_EQ(node.mPos.y, 5.0f);
    EXPECT_FLOAT_EQ(node.mRegion.minpos.x, 95.0f);
    EXPECT_FLOAT_EQ(node.mRegion.maxpos.y, 10.0f);
    EXPECT_EQ(node.mPointAttr, cPathPoint::PointAttrEnter);
    EXPECT_EQ(node.mAttribute, 0x30000005u);
    ASSERT_EQ(node.mLinkNum, 2u);
    EXPECT_EQ(node.getLink(0), mesh().getNode(0));
    EXPECT_EQ(node.getLinkLength(0), 40.0f);
    EXPECT_EQ(node.getLink(1), mesh().getNode(2));
    EXPECT_EQ(node.getLinkLength(1), 60.0f);
    EXPECT_EQ(mesh().getNode(0)->mLinkNum, 0u);
    EXPECT_EQ(mesh().mDrawEndNode, 2u);

    EXPECT_EQ(mPathFind.findNode(0, ZeVector3(100, 0, 0), 10, 10, 0), &node);
    // Node 2 is nearer to x = 300, but only node 1 has attribute bits, so the filter outranks
    // distance. Its low part, 5, shares a bit with both 1 and 6, yet 6 finds nothing: one common
    // bit is not enough to match.
    EXPECT_EQ(mPathFind.findNodeFiltered(0, ZeVector3(300, 0, 0), 0x30000000, 1, 10, 10, 0), &node);
    EXPECT_EQ(mPathFind.findNodeFiltered(0, ZeVector3(300, 0, 0), 0x30000000, 6, 10, 10, 0), nullptr);
    EXPECT_EQ(mPathFind.findNode(1, ZeVector3(100, 0, 0), 10, 10, 0), nullptr);
}

TEST_F(PathSystem, aRouteNodeGivesAtMostFifteenLinks) {
    ASSERT_TRUE(mPathFind.setPathMeshNum(1));
    for (u16 linkNum : {15, 16, 20, 200}) {
        SCOPED_TRACE(linkNum);
        rRouteNode route;
        // With 17 nodes, ids 1 to 16 all exist, so a link missing from the result was cut by the
        // limit and not by a bad target.
        lineRoute(route, 17);
        nodeData& hub = *route.getNode(0);
        hub.mLinkNum = linkNum;
        // Only the record's own link slots are filled, while the count claims up to 200; the build
        // has to stop by its limit, not by the count.
        for (u32 j = 0; j < nodeData::kLinkNum; ++j) {
            hub.mNodeLink[j].mLinkId = u16(j + 1);
            hub.mNodeLink[j].mFCost = f32(j);
        }
        ASSERT_TRUE(mPathFind.buildPathMesh(&route));
        const cPathNode& node = *mesh().getNode(0);
        ASSERT_EQ(node.mLinkNum, 15u);
        for (u32 j = 0; j < 15; ++j)
            EXPECT_EQ(node.getLink(j), mesh().getNode(j + 1));
    }
}

TEST_F(PathSystem, onlyNodesWithHitFlagBitOneAloneTakePartInTheGraph) {
    ASSERT_TRUE(mPathFind.setPathMeshNum(1));
    // In these cases a node is usable exactly when (flag & 3) == 2: 6 passes because bit 2 does
    // not matter, 3 fails because bit 0 rules it out, and 0x80 lacks bit 1.
    struct Case {
        u8 hitFlag;
        bool isUnusable;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {6, false}, {0x80, true}};
    rRouteNode route;
    const u32 num = u32(std::size(cases));
    // The extra last node is the hub. It keeps the usable flag from lineRoute and links to every
    // case node, so link i tells how case i was treated.
    lineRoute(route, num + 1);
    nodeData& hub = *route.getNode(num);
    hub.mLinkNum = u16(num);
    for (u32 i = 0; i < num; ++i) {
        route.getNode(i)->mHitFlag = cases[i].hitFlag;
        hub.mNodeLink[i].mLinkId = u16(i);
        hub.mNodeLink[i].mFCost = 1.0f;
    }
    ASSERT_TRUE(mPathFind.buildPathMesh(&route));
    const cPathNode& from = *mesh().getNode(num);
    for (u32 i = 0; i < num; ++i) {
        SCOPED_TRACE(testing::Message() << "hit flag " << u32(cases[i].hitFlag));
        const cPathNode* node = mesh().getNode(i);
        EXPECT_EQ((node->mPointAttr & cPathPoint::PointAttrUnusable) != 0, cases[i].isUnusable);
        // Being unusable adds a bit and leaves the enter bits in place.
        EXPECT_EQ(node->mPointAttr & cPathPoint::PointAttrEnter, cPathPoint::PointAttrEnter);
        EXPECT_EQ(from.getLink(i), cases[i].isUnusable ? nullptr : node);
        EXPECT_EQ(from.mpLink[i].mIsEnable, 1) << "an empty link stays enabled";
    }
}

TEST_F(PathSystem, aNodeClassSeesEveryRouteRecordOnceAfterItsNodeIsFilled) {
    ASSERT_TRUE(mPathFind.setPathMeshNum(1));
    rRouteNode route;
    lineRoute(route, 3);
    route.getNode(2)->mAttribute = 0x77;
    route.getNode(2)->mLinkNum = 1;
    route.getNode(2)->mNodeLink[0].mLinkId = 0;
    // The list is shared by all recording nodes; leftovers from an earlier run in the same process
    // would spoil the count of 3.
    RecordingNode::sSeen.clear();
    ASSERT_TRUE(mPathFind.buildPathMesh(&route, &RecordingNode::sClassRecord));
    ASSERT_EQ(RecordingNode::sSeen.size(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        const RecordingNode::Seen& seen = RecordingNode::sSeen[i];
        EXPECT_EQ(seen.mRecordId, i);
        EXPECT_EQ(seen.mNodeId, i);
        // The record holds only the box corners, so a correct x here means the centre was computed
        // before setup ran.
        EXPECT_FLOAT_EQ(seen.mPosX, 100.0f * f32(i));
    }
    EXPECT_EQ(RecordingNode::sSeen[2].mLinkNum, 1u);
    EXPECT_EQ(RecordingNode::sSeen[2].mAttribute, 0x77u);
    EXPECT_EQ(mesh().getNode(1)->getClassInfo(), &RecordingNode::sClassRecord);

    // cPathPoint is not a cPathNode class, so its record is refused before the existing nodes are
    // touched.
    EXPECT_FALSE(mPathFind.buildPathMesh(&route, &cPathPoint::sClassRecord));
    EXPECT_EQ(mesh().getNodeNum(), 3u) << "another class leaves the mesh as it was";
}

TEST_F(PathSystem, badRouteResourcesBuildNothingOutsideTheRecords) {
    ASSERT_TRUE(mPathFind.setPathMeshNum(1));
    rRouteNode good;
    lineRoute(good, 2);
    // This two-node mesh is the marker for the refused builds below: as long as 2 nodes remain,
    // none of them has altered it.
    ASSERT_TRUE(mPathFind.buildPathMesh(&good));

    EXPECT_FALSE(mPathFind.buildPathMesh(nullptr));
    EXPECT_FALSE(mPathFind.buildPathMesh(1, &good));
    rRouteNode overcounted;
    lineRoute(overcounted, 3);
    // The header now claims 5 nodes while storage exists for 3; the build must notice this instead
    // of reading past the third record.
    overcounted.mRouteHead.mNodeNum = 5;
    EXPECT_FALSE(mPathFind.buildPathMesh(&overcounted));
    EXPECT_EQ(mesh().getNodeNum(), 2u) << "a failed build changes nothing";

    // A route without nodes is valid, unlike the refused ones: the build succeeds and the old two
    // nodes are gone.
    rRouteNode empty;
    EXPECT_TRUE(mPathFind.buildPathMesh(&empty));
    EXPECT_EQ(mesh().getNodeNum(), 0u);
    EXPECT_EQ(mPathFind.findNode(0, ZeVector3(), 10, 10, 1), nullptr);

    // Links beyond the node count stay empty; an inverted region holds nothing.
    rRouteNode odd;
    lineRoute(odd, 2);
    odd.getNode(0)->mLinkNum = 3;
    odd.getNode(0)->mNodeLink[0].mLinkId = 1;
    odd.getNode(0)->mNodeLink[0].mFCost = 100.0f;
    // With 2 nodes the valid ids are 0 and 1, so 2 is the first id out of range and 0xFFFF the
    // largest a u16 holds.
    odd.getNode(0)->mNodeLink[1].mLinkId = 2;
    odd.getNode(0)->mNodeLink[2].mLinkId = 0xFFFF;
    // The x range becomes 105 down to 95, which no point can lie in; that leaves the link from
    // node 0 as the only way to find node 1.
    std::swap(odd.getNode(1)->mMinPos, odd.getNode(1)->mMaxPos);
    ASSERT_TRUE(mPathFind.buildPathMesh(&odd));
    const cPathNode& node = *mesh().getNode(0);
    EXPECT_EQ(node.getLink(0), mesh().getNode(1));
    EXPECT_EQ(node.getLink(1), nullptr);
    EXPECT_EQ(node.getLink(2), nullptr);
    EXPECT_EQ(mPathFind.findNode(0, ZeVector3(100, 0, 0), 1, 1, 0), mesh().getNode(1))
        << "found by the link, not by the region";
    EXPECT_EQ(mPathFind.findNode(0, ZeVector3(100, 0, 200), 1, 1, 0), nullptr);
}

TEST_F(PathSystem, moveSharesTheFrameLimitAmongTheRegisteredSearches) {
    // The budget is limit / searches in whole numbers, but at least 1: 256 / 3 gives 85, 5 / 2
    // gives 2, and a limit of 0 still gives 1. Starting from 77 shows whether move() wrote the
    // value at all.
    struct Case {
        u32 searchNum;
        u32 limit;
        u32 budget;  // 77: untouched
    } cases[] = {{0, 256, 77}, {1, 256, 256}, {3, 256, 85}, {256, 256, 1}, {3, 0, 1}, {2, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.searchNum << " searches, limit " << c.limit);
        // The system is handed raw pointers, so each search sits in its own allocation and keeps
        // its address while the vector grows.
        std::vector<std::unique_ptr<cPathFind>> searches;
        cPathFind bystander;
        bystander.mCycleBudget = 77;
        for (u32 i = 0; i < c.searchNum; ++i) {
            searches.push_back(std::make_unique<cPathFind>());
            searches.back()->mCycleBudget = 77;
            ASSERT_TRUE(mPathFind.addSearch(searches.back().get()));
        }
        mPathFind.setFrameCycleLimit(c.limit);
        mPathFind.move();
        for (const auto& search : searches)
            EXPECT_EQ(search->mCycleBudget, c.budget);
        EXPECT_EQ(bystander.mCycleBudget, 77u) << "an unregistered search gets nothing";
        // Every search is removed before the vector destroys it at the end of the pass; the next
        // case also counts on an empty table.
        for (const auto& search : searches)
            EXPECT_TRUE(mPathFind.removeSearch(search.get()));
        EXPECT_FALSE(mPathFind.removeSearch(&bystander));
        EXPECT_EQ(mPathFind.getShareClassEntryNum(), 0u);
    }
}

TEST_F(PathSystem, theSearchTableTakesAsManySearchesAsItHasSlots) {
    // One more than the 256 slots of a new system.
    std::vector<std::unique_ptr<cPathFind>> searches(257);
    for (auto& search : searches)
        search = std::make_unique<cPathFind>();
    for (u32 i = 0; i < 256; ++i)
        ASSERT_TRUE(mPathFind.addSearch(searches[i].get()));
    EXPECT_FALSE(mPathFind.addSearch(searches[256].get()));
    EXPECT_FALSE(mPathFind.addSearch(nullptr));
    EXPECT_TRUE(mPathFind.removeSearch(searches[10].get()));
    EXPECT_TRUE(mPathFind.addSearch(searches[256].get())) << "into the freed slot";

    // Changing the capacity drops the 256 entries still registered, so searches 0 and 1 can be
    // added afresh.
    ASSERT_TRUE(mPathFind.setSearchCapacity(2));
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), 0u);
    EXPECT_EQ(mPathFind.getMemorySize(), 84u + 2 * 4);
    EXPECT_TRUE(mPathFind.addSearch(searches[0].get()));
    EXPECT_TRUE(mPathFind.addSearch(searches[1].get()));
    EXPECT_FALSE(mPathFind.addSearch(searches[2].get()));
    ASSERT_TRUE(mPathFind.setSearchCapacity(0));
    EXPECT_FALSE(mPathFind.addSearch(searches[0].get()));
    // With no slots and no searches there is nothing to divide the limit by; the frame step still
    // has to pass.
    mPathFind.move();
    EXPECT_FALSE(mPathFind.removeSearch(searches[0].get()));
}

TEST_F(PathSystem, cleanupEmptiesTheSlotsAndTheMeshesAndReleasesTheTables) {
    ASSERT_TRUE(mPathFind.setPathMeshNum(2));
    rRouteNode route;
    lineRoute(route, 3);
    ASSERT_TRUE(mPathFind.buildPathMesh(1, &route));
    ASSERT_TRUE(mPathFind.allocRouteTables(2));
    cPathFind search;
    ASSERT_TRUE(mPathFind.addSearch(&search));
    mPathFind.cleanup();
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), 0u);
    // The slot is already empty, so there is nothing to remove; the search itself belongs to the
    // test and lives on.
    EXPECT_FALSE(mPathFind.removeSearch(&search));
    EXPECT_EQ(mPathFind.getPathMeshNum(), 2u) << "the meshes stay";
    EXPECT_EQ(mesh(1).getNodeNum(), 0u);
    EXPECT_EQ(mPathFind.getRouteTableNum(), 0u);
    EXPECT_EQ(mPathFind.getSearchCapacity(), 256u);
}

TEST_F(PathSystem, theMemorySizeCountsTheFixedSizesOfTheMeshesNodesAndLinks) {
    const u32 base = mPathFind.getMemorySize();
    EXPECT_EQ(base, 84u + 256 * 4);
    ASSERT_TRUE(mPathFind.setPathMeshNum(2));
    EXPECT_EQ(mPathFind.getMemorySize(), base + 2 * 48);
    rRouteNode grid;
    ASSERT_TRUE(makeGridRoute(grid, 5, 5));
    // In numbers: 1108 for the system, 96 for two meshes, 3200 for the nodes and 960 for the
    // links, 5364 in all.
    ASSERT_TRUE(mPathFind.buildPathMesh(1, &grid));
    // 25 nodes with 2 * 2 * 4 * 5 links.
    EXPECT_EQ(mPathFind.getMemorySize(), base + 2 * 48 + 25 * 128 + 80 * 12);
    ASSERT_TRUE(mPathFind.allocRouteTables(1));
    EXPECT_EQ(mPathFind.getMemorySize(), base + 2 * 48 + 25 * 128 + 80 * 12)
        << "route tables are not counted";
}

TEST_F(PathSystem, routeLookupsOutsideTheTablesAnswerNoRoute) {
    ASSERT_TRUE(mPathFind.setPathMeshNum(1));
    rRouteNode route;
    lineRoute(route, 3);
    ASSERT_TRUE(mPathFind.buildPathMesh(&route));
    const cPathNode* a = mesh().getNode(0);
    const cPathNode* b = mesh().getNode(2);
    EXPECT_EQ(mPathFind.getNextNode(0, a, b), -1) << "no tables";

    ASSERT_TRUE(mPathFind.allocRouteTables(1));
    // A table that is allocated but not filled answers -1, as if missing; a filled one answers 0
    // for an entry past its end.
    EXPECT_EQ(mPathFind.getNextNodeById(0, 0, 0), -1) << "an empty table";
    rLinkData table;
    // Nine entries would suit 3 x 3 nodes, but the lookup uses rows of 9 / 2 = 4, so from node 2
    // to node 0 it reads entry 8 and not entry 6.
    ASSERT_TRUE(table.resizeLinks(9));
    for (u32 i = 0; i < 9; ++i)
        table.setLink(i, s16(10 + i));
    ASSERT_TRUE(mPathFind.copyRouteTable(0, &table));
    EXPECT_EQ(mPathFind.getNextNode(0, a, b), 12) << "entry 4 x 0 + 2";
    EXPECT_EQ(mPathFind.getNextNode(0, b, a), 18) << "entry 4 x 2 + 0";
    EXPECT_EQ(mPathFind.getNextNode(1, a, b), -1) << "the table number equal to the count";
    EXPECT_EQ(mPathFind.getNextNode(0, nullptr, b), -1);
    EXPECT_EQ(mPathFind.getNextNode(0, a, nullptr), -1);

    // Rows of half the entry count (rounded down): entry (count / 2) x from + to, and 0 past the entries,
    // however large the numbers.
    struct Case {
        u32 dataNum;
        u32 from, to;
        s16 next;
    } cases[] = {
        {9, 0, 3, 13}, {9, 1, 4, 18},         {9, 2, 0, 18},         {9, 2, 1, 0},          {9, 2, 2, 0},
        {9, 3, 0, 0},  {9, 0xFFFFFFFF, 1, 0}, {9, 1, 0xFFFFFFFF, 0}, {9, 0x40000000, 0, 0}, {5, 1, 1, 13},
        {5, 2, 0, 14}, {5, 2, 1, 0},          {3, 0, 0, 10},         {3, 0, 2, 12},         {3, 1, 1, 12},
        {1, 0, 0, 10}, {1, 0, 1, 0},          {1, 5, 0, 10},         {2, 1, 0, 11},         {2, 1, 1, 0},
    };
    // Two cases catch 32-bit wrap-around with rows of 4: from 0x40000000 the product wraps to 0
    // and would give 10, and from 1 to 0xFFFFFFFF the sum wraps to 3 and would give 13. Both must
    // answer 0. With one entry the row length is 0, so every start reads row 0, and 5 to 0 gives
    // 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dataNum << " entries, " << c.from << " to " << c.to);
        rLinkData sized;
        ASSERT_TRUE(sized.resizeLinks(c.dataNum));
        for (u32 i = 0; i < c.dataNum; ++i)
            sized.setLink(i, s16(10 + i));
        ASSERT_TRUE(mPathFind.copyRouteTable(0, &sized));
        EXPECT_EQ(mPathFind.getNextNodeById(0, c.from, c.to), c.next);
    }
    EXPECT_EQ(mPathFind.getNextNodeById(1, 0, 0), -1);
    mPathFind.releaseRouteTables();
    EXPECT_EQ(mPathFind.getRouteTableNum(), 0u);
    EXPECT_EQ(mPathFind.getNextNodeById(0, 0, 0), -1);
}

TEST_F(PathSystem, copyRouteTableFillsItsOwnTableWithTheWholeHeaderAndEveryEntry) {
    ASSERT_TRUE(mPathFind.allocRouteTables(3));
    // Refused without releasing the 3 tables already there.
    EXPECT_FALSE(mPathFind.allocRouteTables(4));
    EXPECT_EQ(mPathFind.getRouteTableNum(), 3u) << "too many tables change nothing";
    // Header and entries differ for each table, so a copy that lands in the wrong table, or tables
    // sharing storage, would show below.
    for (u32 k = 0; k < 3; ++k) {
        rLinkData source;
        ASSERT_TRUE(source.resizeLinks(4));
        source.mLinkDataHead.mVersion = u16(7 + k);
        source.mLinkDataHead.mReserved[0] = u8(0xA0 + k);
        source.mLinkDataHead.mReserved[1] = u8(0xB0 + k);
        for (u32 i = 0; i < 4; ++i)
            source.setLink(i, s16(100 * k + i));
        ASSERT_TRUE(mPathFind.copyRouteTable(k, &source));
    }
    EXPECT_FALSE(mPathFind.copyRouteTable(3, mPathFind.getRouteTable(0)));
    EXPECT_FALSE(mPathFind.copyRouteTable(0, nullptr));
    for (u32 k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const rLinkData* table = mPathFind.getRouteTable(k);
        ASSERT_NE(table, nullptr);
        for (u32 other = 0; other < k; ++other)
            EXPECT_NE(table, mPathFind.getRouteTable(other));
        EXPECT_EQ(table->mLinkDataHead.mVersion, 7 + k);
        EXPECT_EQ(table->mLinkDataHead.mReserved[0], 0xA0 + k);
        EXPECT_EQ(table->mLinkDataHead.mReserved[1], 0xB0 + k);
        EXPECT_EQ(table->mLinkDataHead.mDataNum, 4u);
        // Four entries make rows of 2, so 1 to 1 reads entry 3, which holds 100 * k + 3.
        EXPECT_EQ(mPathFind.getNextNodeById(k, 1, 1), s16(100 * k + 3));
    }
    // Copying an empty resource succeeds and replaces the 4 entries, after which the table answers
    // like one that was not filled.
    rLinkData empty;
    ASSERT_TRUE(mPathFind.copyRouteTable(1, &empty));
    EXPECT_EQ(mPathFind.getRouteTable(1)->mLinkDataHead.mDataNum, 0u);
    EXPECT_EQ(mPathFind.getNextNodeById(1, 0, 0), -1);
    rLinkData huge;
    // Only the count is raised; no entries back it, so the copy has to refuse.
    huge.mLinkDataHead.mDataNum = 0xFFFFFFFF;
    EXPECT_FALSE(mPathFind.copyRouteTable(2, &huge));
    // Table 2 answered 200 here before. A refused copy therefore leaves the table empty, whereas a
    // refused mesh build keeps the old mesh.
    EXPECT_EQ(mPathFind.getNextNodeById(2, 0, 0), -1);
}

TEST_F(PathSystem, theFirstRowOfANextHopTableLeadsFromTheFirstNodeOfAGridToEveryOther) {
    // Row 0 lies at the same entries whatever the row length, so from node 0 a table of next hops laid
    // out row by row gives a shortest first hop toward every node.
    constexpr u32 kSide = 5;
    ASSERT_TRUE(mPathFind.setPathMeshNum(1));
    rRouteNode grid;
    ASSERT_TRUE(makeGridRoute(grid, kSide, kSide));
    ASSERT_TRUE(mPathFind.buildPathMesh(&grid));
    rLinkData table;
    ASSERT_TRUE(makeRouteTable(mesh(), table));
    ASSERT_TRUE(mPathFind.allocRouteTables(1));
    ASSERT_TRUE(mPathFind.copyRouteTable(0, &table));
    const cPathNode* start = mesh().getNode(0);
    // Starts at 1 because node 0 is the start itself and has no first hop to check.
    for (u32 to = 1; to < kSide * kSide; ++to) {
        SCOPED_TRACE(to);
        const s16 next = mPathFind.getNextNode(0, start, mesh().getNode(to));
        // Must hold before the cast below, which would turn -1 into a huge node number.
        ASSERT_GE(next, 0);
        const u32 hop = u32(next);
        EXPECT_TRUE(hop == 1 || hop == kSide) << "a neighbour: " << hop;
        // Hop 1 steps along x and helps only if the goal's column is above 0; hop 5 steps a row on
        // and needs a row above 0. Goal 3 allows only hop 1, goal 10 only hop 5, and goal 7
        // (column 2, row 1) either.
        EXPECT_EQ(hop == 1 ? to % kSide > 0 : to / kSide > 0, true) << "toward the goal: " << hop;
    }
}

}  // namespace
