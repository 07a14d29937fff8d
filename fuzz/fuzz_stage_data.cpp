// Stage data files: the first byte picks a class (FuzzStageData.h), the rest is the file. A file that
// loads is written again in each form its class writes; a route is built into a path mesh and walked, a
// route table is looked up from every node to every node.
#include "FuzzStageData.h"
#include "ZeMemoryStream.h"
#include "cPathTrace.h"
#include "sPathFind.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr u32 kWalkFrames = 200;
constexpr f32 kWalkStep = 20.0f;

/// Node queries at three points, a search from the first node to the last and a follower's walk.
void walkRoute(const rRouteNode& route) {
    sPathFind pathFind;
    if (!pathFind.setPathMeshNum(1) || !pathFind.buildPathMesh(&route))
        return;
    const cPathMesh& mesh = *pathFind.getPathMesh(0);
    const u32 num = mesh.getNodeNum();
    const cPathNode* first = mesh.getNode(0);
    const cPathNode* last = num > 0 ? mesh.getNode(num - 1) : nullptr;
    const ZeVector3 points[3] = {ZeVector3(), first ? first->mPos : ZeVector3(1, 2, 3),
                                 last ? last->mRegion.maxpos + ZeVector3(5, 5, 5) : ZeVector3(-4, 5, -6)};
    for (const ZeVector3& point : points) {
        pathFind.findNode(0, point, 10.0f, 10.0f, 0);
        pathFind.findNode(0, point, 10.0f, 10.0f, 1);
        pathFind.findNodeFiltered(0, point, 0x30000000, 1, 10.0f, 10.0f, 1);
    }
    if (num == 0)
        return;
    cPathTrace trace;
    trace.reset();
    trace.search(mesh.getNode(0), mesh.getNode(num - 1), false);
    ZeVector3 at = first->mPos;
    for (u32 frame = 0; frame < kWalkFrames; ++frame) {
        ZeVector3 target;
        if (trace.getNextPos(target, at, ZeVector3()) == cPathTrace::ResultFailed)
            break;
        const ZeVector3 toward = target - at;
        const f32 left = length(toward);
        if (left > 0.0f && std::isfinite(left))
            at = at + toward * (kWalkStep / left);
    }
}

/// Every lookup of a copied table, and the walks it gives from node 0.
void walkTable(const rLinkData& links) {
    sPathFind pathFind;
    if (!pathFind.allocRouteTables(1) || !pathFind.copyRouteTable(0, &links))
        return;
    const u32 num = u32(std::sqrt(f64(links.mLinkDataHead.mDataNum))) + 1;
    for (u32 from = 0; from < num; ++from) {
        for (u32 to = 0; to < num; ++to)
            pathFind.getNextNodeById(0, from, to);
    }
    for (u32 to = 0; to < num; ++to) {
        u32 at = 0;
        for (u32 step = 0; step < num && at != to; ++step) {
            const s16 next = pathFind.getNextNodeById(0, at, to);
            if (next < 0)
                break;
            at = u32(next);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    const FuzzStageDataForm& form = kFuzzStageDataForms[data[0] % kFuzzStageDataFormNum];
    cResource* resource = form.mpMake();
    if (resource->load(stream)) {
        ZeMemoryStream document;
        if (form.mIsDocumentWritten)
            resource->save(document);
        ZeMemoryStream native;
        resource->saveNative(native);
        if (const auto* route = zeCast<rRouteNode>(resource))
            walkRoute(*route);
        if (const auto* links = zeCast<rLinkData>(resource))
            walkTable(*links);
    }
    delete resource;
    return 0;
}
