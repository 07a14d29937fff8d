// Path finding over a 64 x 64 grid mesh with random link costs: nearest-node queries at random positions,
// synchronous corner-to-corner route searches, and the same routes read from a route table.
#include "PathTestSupport.h"
#include "ZeHeapAllocator.h"
#include "ZeRandom.h"
#include "cPathFind.h"
#include "sPathFind.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr u32 kSide = 64;
constexpr f32 kSpacing = 100.0f;
constexpr u32 kQueries = 20000;
constexpr u32 kSearches = 20;
constexpr u32 kLookups = 2000;

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    // The game's heaps for the path system's objects, lists and tables.
    ZeHeapAllocator resource("Resource", 3, 0x10000000), system("System", 3, 0x3600007),
        unit("Unit", 3, 0x1400000), array("Array", 3, 0x400000);
    // The slots are filled before the route, mesh and searches are made. The heaps are also
    // declared ahead of those objects, so they are destroyed after them.
    zeSetSlot(ZeHeapSlot::Resource, &resource);
    zeSetSlot(ZeHeapSlot::System, &system);
    zeSetSlot(ZeHeapSlot::Unit, &unit);
    zeSetSlot(ZeHeapSlot::Text, &array);
    // A fixed seed gives the same link costs and query points on every run, so timings can be
    // compared between runs.
    ZeRandom random(24680);
    rRouteNode route;
    if (!makeGridRoute(route, kSide, kSide, kSpacing))
        return 1;
    for (u32 i = 0; i < kSide * kSide; ++i) {
        nodeData& node = *route.getNode(i);
        // A draw of 0.25 costs 100 * 1.5 = 150. The costs go in before buildPathMesh() reads the
        // route.
        for (u32 j = 0; j < node.mLinkNum; ++j)
            node.mNodeLink[j].mFCost = kSpacing * (1.0f + 2.0f * random.nextFloat());
    }
    sPathFind pathFind;
    if (!pathFind.setPathMeshNum(1) || !pathFind.buildPathMesh(&route))
        return 1;
    const cPathMesh& mesh = *pathFind.getPathMesh(0);
    cPathNode* start = mesh.getNode(0);
    cPathNode* goal = mesh.getNode(kSide * kSide - 1);

    std::vector<ZeVector3> points;
    // The points are made before the clock starts, so drawing random numbers is not timed. With 64
    // nodes a side the extent is 63 * 100 = 6300, which keeps x and z within the grid.
    for (u32 i = 0; i < kQueries; ++i) {
        const f32 extent = f32(kSide - 1) * kSpacing;
        points.push_back(
            ZeVector3(random.nextFloat() * extent, random.nextFloat() * 100.0f, random.nextFloat() * extent));
    }
    u32 found = 0;
    auto begin = std::chrono::steady_clock::now();
    for (const ZeVector3& point : points)
        found += pathFind.findNode(0, point, 10.0f, 10.0f, 0) ? 1 : 0;
    const double query = seconds(begin) / kQueries;

    cPathFind search;
    search.setNodes(start, goal);
    u32 expanded = 0;
    bool isFound = true;
    begin = std::chrono::steady_clock::now();
    for (u32 i = 0; i < kSearches; ++i) {
        // search() stands first in the && so that it runs on every pass; the other way round, one
        // failure would skip the remaining searches and falsify the mean.
        isFound = search.search(false) && isFound;
        expanded += search.mCloseList.getLength();
    }
    const double searchTime = seconds(begin) / kSearches;
    ZeArray searched;
    // Reads the route left by the last search, outside the timed span; only its length is printed.
    search.getRoute(searched);

    // Building, allocating and copying the table are timed together as a one-off cost, apart from
    // the lookups.
    begin = std::chrono::steady_clock::now();
    rLinkData table;
    if (!makeRouteTable(mesh, table) || !pathFind.allocRouteTables(1) || !pathFind.copyRouteTable(0, &table))
        return 1;
    const double tableBuild = seconds(begin);
    u32 hops = 0;
    begin = std::chrono::steady_clock::now();
    for (u32 i = 0; i < kLookups; ++i) {
        const cPathNode* at = start;
        // The bound of 64 * 64 = 4096 hops ends the walk even if the table led round in a circle.
        // hops is declared outside the loops so that the last walk's count can be printed.
        for (hops = 0; at != goal && hops < kSide * kSide; ++hops) {
            const s16 next = pathFind.getNextNode(0, at, goal);
            // A negative index means there is no further node to step to, and the walk is ended by
            // jumping to the goal.
            at = next >= 0 ? mesh.getNode(u32(next)) : goal;
        }
    }
    const double lookup = seconds(begin) / kLookups;

    std::printf("path mesh: %u x %u nodes, random link costs %.0f to %.0f\n", kSide, kSide, kSpacing,
                3.0f * kSpacing);
    std::printf("findNode at random positions: %.3f us per query (%u of %u found)\n", query * 1e6, found,
                kQueries);
    std::printf(
        "synchronous corner-to-corner search: %.1f us per search, %u nodes expanded, %.0f nodes per ms, "
        "route of %u nodes%s\n",
        searchTime * 1e6, expanded / kSearches, f64(expanded / kSearches) / (searchTime * 1e3),
        searched.getLength(), isFound ? "" : " (not found)");
    std::printf("route table (%u entries, built in %.1f s): %.1f us per corner-to-corner route of %u hops\n",
                table.mLinkDataHead.mDataNum, tableBuild, lookup * 1e6, hops + 1);
    std::printf("search / table: %.0f\n", searchTime / lookup);
    return 0;
}
