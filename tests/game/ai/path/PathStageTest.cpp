/*
 * Runs the path system through a stage's life on real files: route and table files are written to
 * a temporary folder, loaded as resources, turned into meshes, walked by a follower and cleared
 * again. writeStage has to come first, because it also creates the resource and path systems that
 * startStage uses. walk records the nodes the follower steers at, and isShortestWay judges that
 * record by grid arithmetic alone, independent of the search under test. Memory sizes and counts
 * are compared with figures worked out from the grid dimensions.
 */
#include "PathTestSupport.h"
#include "ZeMemoryStream.h"
#include "ZeTestFolder.h"
#include "cPathTrace.h"
#include "sPathFind.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr f32 kSpacing = 100.0f;
constexpr f32 kArrival = 100.0f;  // a walk ends this near its goal
constexpr f32 kStep = 20.0f;      // a walker's move per frame

// Width and depth count nodes, not cells. The suffix goes on the end of the stage's file name and
// tells its routes apart.
struct Grid {
    const char* mpSuffix;
    u32 mWidth;
    u32 mDepth;
};

/// Stage data folders with route files and route tables written by the converters, and the stage start
/// and exit as they drive the path system.
class PathStage : public testing::Test {
protected:
    // The resource system goes before the fixture's members are destroyed, so before the path
    // system and the folder its files lie in. The working directory saved at construction is put
    // back while that folder still exists.
    void TearDown() override {
        mpResources.reset();
        std::filesystem::current_path(mStart);
    }

    /// Writes "tool\route\route_%04x<suffix>" as a route file and its route table for each grid.
    void writeStage(u32 stage, const std::vector<Grid>& grids) {
        const std::filesystem::path folder = mFolder.path() / "nativePC" / "tool" / "route";
        std::filesystem::create_directories(folder);
        for (const Grid& grid : grids) {
            rRouteNodeXml route;
            ASSERT_TRUE(route.create());
            ASSERT_TRUE(makeGridRoute(route, grid.mWidth, grid.mDepth, kSpacing));
            ZeMemoryStream routeBytes;
            ASSERT_TRUE(route.saveNative(routeBytes));

            // A builder for this grid alone, gone at the end of the pass. The fixture's own path
            // system is created after the loop, so two never exist at once, which matters because
            // the class keeps a single static instance pointer.
            sPathFind builder;
            ASSERT_TRUE(builder.setPathMeshNum(1));
            ASSERT_TRUE(builder.buildPathMesh(&route));
            rLinkDataXml table;
            // The table is made from a mesh built from the same route, so its node numbers agree
            // with those of the mesh loaded later.
            ASSERT_TRUE(makeRouteTable(*builder.getPathMesh(0), table));
            ZeMemoryStream tableBytes;
            ASSERT_TRUE(table.saveNative(tableBytes));

            // Drops the 11 characters of "tool\route\", since the folder is already part of the
            // path: stage 0x123 leaves "route_0123".
            const std::string name =
                stageName(stage, grid.mpSuffix).substr(std::string("tool\\route\\").size());
            write(folder / (name + ".route"), routeBytes);
            write(folder / (name + ".linkdata"), tableBytes);
        }
        mpResources = std::make_unique<sResource>();
        mpResources->setRootDirectory(mFolder.path().string().c_str());
        mpPathFind = std::make_unique<sPathFind>();
    }

    // Binary mode keeps newline bytes from being translated. The stream is a temporary, so the
    // file is flushed and closed when the statement ends, before anything loads it.
    static void write(const std::filesystem::path& path, ZeMemoryStream& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.getBuffer()), std::streamsize(bytes.tell()));
    }

    // The stage number is padded to four hex digits: 0x502 with "_b" gives
    // "tool\route\route_0502_b". Writing and loading both use this function, so the names cannot
    // drift apart.
    static std::string stageName(u32 stage, const char* suffix) {
        char name[64];
        std::snprintf(name, sizeof(name), "tool\\route\\route_%04x%s", stage, suffix);
        return name;
    }

    /// Loads the stage's routes (and, with `useLinkData`, their tables) into the path system.
    void startStage(u32 stage, bool useLinkData) {
        // The position in this list becomes the mesh index, so "_b" is mesh 1 and "_c" mesh 2 of
        // stage 0x502. The grids a test writes for that stage need the same suffixes in the same
        // order.
        const std::vector<const char*> suffixes =
            stage == 0x502 ? std::vector<const char*>{"", "_b", "_c"} : std::vector<const char*>{""};
        const u32 num = u32(suffixes.size());
        // The numbers of meshes and tables are set before the loop fills them by index.
        ASSERT_TRUE(mpPathFind->setPathMeshNum(num));
        if (useLinkData) {
            ASSERT_TRUE(mpPathFind->allocRouteTables(num));
        }
        for (u32 k = 0; k < num; ++k) {
            const std::string name = stageName(stage, suffixes[k]);
            cResource* route =
                mpResources->getResource(&rRouteNode::sClassRecord, name.c_str(), sResource::RequestLoad);
            ASSERT_NE(route, nullptr) << name;
            // Not fatal, so that the resource is still released when the build fails.
            EXPECT_TRUE(mpPathFind->buildPathMesh(k, static_cast<rRouteNode*>(route)));
            // Released as soon as the mesh is built. The walks come later, so the mesh must not
            // depend on the route staying loaded; the same goes for the table below.
            mpResources->release(route);
            if (useLinkData) {
                // Route and table share one name, and the class record passed in decides which of
                // the two files is loaded.
                cResource* table =
                    mpResources->getResource(&rLinkData::sClassRecord, name.c_str(), sResource::RequestLoad);
                ASSERT_NE(table, nullptr) << name;
                EXPECT_TRUE(mpPathFind->copyRouteTable(k, static_cast<rLinkData*>(table)));
                mpResources->release(table);
            }
        }
    }

    // Meshes and tables are dropped by separate calls, so leaving out either would carry its data
    // into the next start on the same path system.
    void exitStage() {
        mpPathFind->clearPathMeshes();
        mpPathFind->releaseRouteTables();
    }

    /// Walks a mover from `from` to `to` over mesh `mesh` by the route follower, `kStep` a frame; returns
    /// the numbers of the nodes it steered at, in order, and leaves the mover in `at`.
    std::vector<u32> walk(u32 mesh, const ZeVector3& from, const ZeVector3& to, ZeVector3& at) {
        std::vector<u32> steered;
        at = from;
        cPathNode* start = mpPathFind->findNode(mesh, from, 10.0f, 10.0f, 0);
        cPathNode* goal = mpPathFind->findNode(mesh, to, 10.0f, 10.0f, 1);
        EXPECT_NE(start, nullptr);
        EXPECT_NE(goal, nullptr);
        // The function returns a value, so a fatal assertion cannot be used in it. This return
        // keeps null nodes from the search, and the empty way then fails the caller's check.
        if (!start || !goal)
            return steered;
        cPathTrace trace;
        trace.reset();
        EXPECT_TRUE(trace.search(start, goal, false));
        // The limit turns an endless walk into a failure: 1000 frames of 20 units allow 20000
        // units, while the longest way here, corner to corner on the 5 by 5 grid, is about 800.
        for (u32 frame = 0; frame < 1000; ++frame) {
            ZeVector3 target;
            const u8 answer = trace.getNextPos(target, at, ZeVector3());
            EXPECT_NE(answer, cPathTrace::ResultFailed);
            // Arrival concerns the route, not the mover, which may still be far from the goal. It
            // then heads straight for the goal point until it is within kArrival.
            const bool isEnded = answer == cPathTrace::ResultArrived;
            if (isEnded)
                target = to;
            if (isEnded && length(to - at) <= kArrival)
                break;
            if (!isEnded) {
                // Turns the steering point back into a node number. The same point is returned
                // over many frames, so only changes are kept: 1, 1, 1, 2 is recorded as 1, 2.
                const u32 number = mpPathFind->findNode(mesh, target, 10.0f, 10.0f, 0)->mIndex;
                if (steered.empty() || steered.back() != number)
                    steered.push_back(number);
            }
            // A full step every frame, as a mover at speed overshoots its steering point.
            const ZeVector3 toward = target - at;
            // Avoids a division by zero when the mover stands exactly on its target. Otherwise the
            // move is always 20 long, so a target 15 away is passed by 5.
            if (length(toward) > 0.0f)
                at = at + toward * (kStep / length(toward));
        }
        return steered;
    }

    std::filesystem::path mStart = std::filesystem::current_path();
    ZeTestFolder mFolder;
    std::unique_ptr<sResource> mpResources;
    std::unique_ptr<sPathFind> mpPathFind;
};

/// True when the numbers form a shortest way over a grid `width` wide from `from` to `to`, `from` left out.
::testing::AssertionResult isShortestWay(const std::vector<u32>& way, u32 width, u32 from, u32 to) {
    // Nodes are numbered row by row, so number % width is the column and number / width the row.
    u32 at = from;
    for (u32 next : way) {
        // Converted to signed before subtracting, as an unsigned difference would wrap. On a grid
        // 5 wide, going from 4 to 5 changes the column by 4 and the row by 1, a step of 5, and is
        // rejected although the numbers are neighbours.
        const u32 step = u32(std::abs(s32(at % width) - s32(next % width)) +
                             std::abs(s32(at / width) - s32(next / width)));
        const u32 before =
            u32(std::abs(s32(at % width) - s32(to % width)) + std::abs(s32(at / width) - s32(to / width)));
        const u32 after = u32(std::abs(s32(next % width) - s32(to % width)) +
                              std::abs(s32(next / width) - s32(to / width)));
        // Each step must reach a direct neighbour and bring the goal one closer, which together
        // make the way shortest. From 0 to 24 on a grid 5 wide the distance is 8; stepping to 1
        // leaves 7.
        if (step != 1 || after + 1 != before)
            return ::testing::AssertionFailure() << "the step from " << at << " to " << next;
        at = next;
    }
    // Catches a way that stops early, including an empty one when the start is not the goal.
    if (at != to)
        return ::testing::AssertionFailure() << "the way ends at " << at;
    return ::testing::AssertionSuccess();
}

TEST_F(PathStage, aMoverCrossesAStageFromCornerToCornerWithAndWithoutItsTables) {
    writeStage(0x123, {{"", 5, 5}});
    // Both passes use the same path system, so the second also shows that exitStage left it ready
    // for another start.
    for (bool useLinkData : {false, true}) {
        SCOPED_TRACE(useLinkData ? "with tables" : "without tables");
        startStage(0x123, useLinkData);
        ASSERT_EQ(mpPathFind->getPathMeshNum(), 1u);
        ASSERT_EQ(mpPathFind->getPathMesh(0)->getNodeNum(), 25u);
        EXPECT_EQ(mpPathFind->getRouteTableNum(), useLinkData ? 1u : 0u);
        const ZeVector3 goal(4 * kSpacing + 10.0f, 0.0f, 4 * kSpacing + 10.0f);
        ZeVector3 at;
        const std::vector<u32> way = walk(0, ZeVector3(-10.0f, 0.0f, -10.0f), goal, at);
        EXPECT_TRUE(isShortestWay(way, 5, gridNode(5, 0, 0), gridNode(5, 4, 4)));
        EXPECT_LE(length(goal - at), kArrival);

        exitStage();
        EXPECT_EQ(mpPathFind->getPathMeshNum(), 0u);
        EXPECT_EQ(mpPathFind->getRouteTableNum(), 0u);
        // The size without meshes, 1108, must come back exactly, so a mesh that is still counted
        // after the exit fails here.
        EXPECT_EQ(mpPathFind->getMemorySize(), 84u + 256 * 4);
    }
}

TEST_F(PathStage, theStageWithThreeRouteFilesBuildsThreeMeshesWithTheirTables) {
    // The second and third grids both have 12 nodes, so node counts cannot tell them apart. Their
    // shapes can: they have 34 and 32 links, and different row widths.
    const std::vector<Grid> grids = {{"", 5, 5}, {"_b", 3, 4}, {"_c", 6, 2}};
    writeStage(0x502, grids);
    startStage(0x502, true);
    ASSERT_EQ(mpPathFind->getPathMeshNum(), 3u);
    ASSERT_EQ(mpPathFind->getRouteTableNum(), 3u);
    u32 size = 84 + 256 * 4;
    for (u32 k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Grid& grid = grids[k];
        const u32 num = grid.mWidth * grid.mDepth;
        EXPECT_EQ(mpPathFind->getPathMesh(k)->getNodeNum(), num);
        // The table has an entry for every ordered pair of nodes, a node with itself included: 625
        // for the first grid and 144 for each of the others.
        EXPECT_EQ(mpPathFind->getRouteTable(k)->mLinkDataHead.mDataNum, num * num);
        // Neighbours along the width plus neighbours along the depth, doubled because each pair is
        // linked both ways. The 5 by 5 grid has 2 * (20 + 20) = 80 links.
        const u32 links = 2 * ((grid.mWidth - 1) * grid.mDepth + (grid.mDepth - 1) * grid.mWidth);
        // The first mesh adds 48 + 25 * 128 + 80 * 12 = 4208. The route tables are loaded but not
        // added, so the reported size is expected to leave them out.
        size += 48 + num * 128 + links * 12;
        const ZeVector3 goal(f32(grid.mWidth - 1) * kSpacing, 0.0f, f32(grid.mDepth - 1) * kSpacing);
        ZeVector3 at;
        const std::vector<u32> way = walk(k, ZeVector3(), goal, at);
        EXPECT_TRUE(isShortestWay(way, grid.mWidth, 0, num - 1));
        EXPECT_LE(length(goal - at), kArrival);
        // The first row of the mesh's own table: from node 0 a first step of a shortest way.
        const cPathMesh* mesh = mpPathFind->getPathMesh(k);
        const s16 next = mpPathFind->getNextNode(k, mesh->getNode(0), mesh->getNode(num - 1));
        // Node 1 is the neighbour along the row, and node mWidth the one in the next row. The
        // second grid allows 1 or 3, so a 5 or 6 there would point to another mesh's table.
        EXPECT_TRUE(next == 1 || next == s16(grid.mWidth)) << next;
    }
    EXPECT_EQ(mpPathFind->getMemorySize(), size);
    exitStage();
    EXPECT_EQ(mpPathFind->getPathMeshNum(), 0u);
    EXPECT_EQ(mpPathFind->getRouteTableNum(), 0u);
}

}  // namespace
