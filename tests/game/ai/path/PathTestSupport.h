#pragma once
// Route graphs for the path tests, the benchmark and the fuzz seeds: grid routes, and the route tables of
// next hops that go with a built mesh.
#include "cPathMesh.h"
#include "rLinkData.h"
#include "rRouteNode.h"
#include "sPathFind.h"

#include <functional>
#include <queue>
#include <utility>
#include <vector>

/// The node's number on a grid `width` nodes wide.
constexpr u32 gridNode(u32 width, u32 x, u32 z) { return z * width + x; }

/// Fills `route` with a `width` x `depth` grid: node z * width + x is a box of half-width `half` around
/// (x, 0, z) * `spacing`, 100 high, usable (hit flag 2), linked to its four neighbours with cost `spacing`
/// (in the order -x, +x, -z, +z).
inline bool makeGridRoute(rRouteNode& route, u32 width, u32 depth, f32 spacing = 100.0f, f32 half = 25.0f) {
    if (!route.resizeNodes(width * depth))
        return false;
    for (u32 z = 0; z < depth; ++z) {
        for (u32 x = 0; x < width; ++x) {
            nodeData& node = *route.getNode(gridNode(width, x, z));
            const ZeVector3 centre(f32(x) * spacing, 0.0f, f32(z) * spacing);
            node.mMinPos = ZeVector3(centre.x - half, 0.0f, centre.z - half);
            node.mMaxPos = ZeVector3(centre.x + half, 100.0f, centre.z + half);
            node.mMyId = u16(gridNode(width, x, z));
            node.mHitFlag = 2;
            node.mLinkNum = 0;
            auto link = [&](u32 nx, u32 nz) {
                node.mNodeLink[node.mLinkNum].mLinkId = u16(gridNode(width, nx, nz));
                node.mNodeLink[node.mLinkNum].mFCost = spacing;
                ++node.mLinkNum;
            };
            if (x > 0)
                link(x - 1, z);
            if (x + 1 < width)
                link(x + 1, z);
            if (z > 0)
                link(x, z - 1);
            if (z + 1 < depth)
                link(x, z + 1);
        }
    }
    return true;
}

/// Next hops over the mesh's links under the route search's costs (link length plus the entered node's
/// mCost, only into nodes with bit 0 of mPointAttr): entry n * from + to is the node after `from` on a
/// cheapest way to `to`, `to` itself when they are equal, -1 when `to` cannot be reached.
inline std::vector<s16> nextHopTable(const cPathMesh& mesh) {
    const u32 num = mesh.getNodeNum();
    std::vector<s16> table(size_t(num) * num, -1);
    std::vector<f32> cost(num);
    std::vector<s32> first(num);
    using Entry = std::pair<f32, u32>;
    for (u32 from = 0; from < num; ++from) {
        std::fill(cost.begin(), cost.end(), kZeFloatMax);
        std::fill(first.begin(), first.end(), -1);
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        cost[from] = 0.0f;
        first[from] = s32(from);
        open.push({0.0f, from});
        while (!open.empty()) {
            const auto [reached, at] = open.top();
            open.pop();
            if (reached > cost[at])
                continue;
            const cPathNode* node = mesh.getNode(at);
            for (u32 j = 0; j < node->mLinkNum; ++j) {
                const cPathNode* next = node->getLink(j);
                if (!next || (next->mPointAttr & cPathPoint::PointAttrEnter) == 0)
                    continue;
                const f32 through = reached + node->getLinkLength(j) + next->mCost;
                if (through < cost[next->mIndex]) {
                    cost[next->mIndex] = through;
                    first[next->mIndex] = at == from ? s32(next->mIndex) : first[at];
                    open.push({through, next->mIndex});
                }
            }
        }
        for (u32 to = 0; to < num; ++to)
            table[size_t(from) * num + to] = s16(first[to]);
    }
    return table;
}

/// Stores the mesh's next-hop table in `links`.
inline bool makeRouteTable(const cPathMesh& mesh, rLinkData& links) {
    const std::vector<s16> table = nextHopTable(mesh);
    if (!links.resizeLinks(u32(table.size())))
        return false;
    for (u32 i = 0; i < table.size(); ++i)
        links.setLink(i, table[i]);
    return true;
}

/// Makes the path system hold one mesh, a `width` x `depth` grid route of `makeGridRoute` built by the
/// system from its route resource.
inline bool buildGridMesh(sPathFind& paths, u32 width, u32 depth, f32 spacing = 100.0f) {
    rRouteNodeXml route;
    return route.create() && makeGridRoute(route, width, depth, spacing) && paths.setPathMeshNum(1) &&
           paths.buildPathMesh(0, &route);
}
