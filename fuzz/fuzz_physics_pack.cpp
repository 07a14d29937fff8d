// Stage physics packs as the physics world reads them in place: an accepted pack is walked through every
// record it names, as the world's builder does, so that a record the checks let through outside the block
// is caught by the sanitizers.
#include "FuzzCheck.h"
#include "cPhysicsPack.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Reads every record the shape at `offset` names, through lists of children too, as the world's builder
// would, and sums a value of each so the reads stay; aborts on a null span or a triangle index past its
// mesh's vertices.
f32 walk(const cPhysicsPack& pack, Off32<cPhysicsPack::Shape> offset) {
    switch (pack.get<cPhysicsPack::Shape>(offset).mType) {
    case cPhysicsPack::SHAPE_SPHERE:
        return pack.get<cPhysicsPack::Sphere>(offset).mRadius;
    case cPhysicsPack::SHAPE_BOX:
        return pack.get<cPhysicsPack::Box>(offset).mHalfExtents.x;
    case cPhysicsPack::SHAPE_CAPSULE:
        return pack.get<cPhysicsPack::Capsule>(offset).mRadius;
    case cPhysicsPack::SHAPE_CONVEX: {
        const auto& convex = pack.get<cPhysicsPack::Convex>(offset);
        const ZeFloat4* vertex = pack.get(convex.mVertex, convex.mVertexNum);
        check(vertex != nullptr);
        f32 sum = 0.0f;
        for (u32 i = 0; i < convex.mVertexNum; ++i)
            sum += vertex[i].x + vertex[i].w;
        return sum;
    }
    case cPhysicsPack::SHAPE_MESH: {
        const auto& mesh = pack.get<cPhysicsPack::Mesh>(offset);
        const ZeFloat3* vertex = pack.get(mesh.mVertex, mesh.mVertexNum);
        const cPhysicsPack::Triangle* triangle = pack.get(mesh.mTriangle, mesh.mTriangleNum);
        check(vertex && triangle);
        f32 sum = 0.0f;
        for (u32 i = 0; i < mesh.mTriangleNum; ++i) {
            for (u32 index : triangle[i].mIndex) {
                check(index < mesh.mVertexNum);
                sum += vertex[index].y;
            }
        }
        return sum;
    }
    case cPhysicsPack::SHAPE_LIST: {
        const auto& list = pack.get<cPhysicsPack::List>(offset);
        const cPhysicsPack::Child* child = pack.get(list.mChild, list.mChildNum);
        check(child != nullptr);
        f32 sum = 0.0f;
        for (u32 i = 0; i < list.mChildNum; ++i)
            sum += walk(pack, child[i].mShape);
        return sum;
    }
    default:
        check(false);
        return 0.0f;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    // The resource system hands the reader a 16-byte aligned block of exactly the file's size.
    std::vector<u8> image(data, data + size);
    cPhysicsPack pack;
    if (!pack.open(image.data(), u32(size))) {
        check(pack.getError() != nullptr && pack.getSystemNum() == 0);
        return 0;
    }
    check(pack.getSystemNum() <= cPhysicsPack::kSystemMax);
    volatile f32 sum = 0.0f;
    for (u32 i = 0; i < pack.getSystemNum(); ++i) {
        check(pack.getBodyNum(i) <= cPhysicsPack::kBodyMax);
        for (u32 j = 0; j < pack.getBodyNum(i); ++j) {
            const cPhysicsPack::Body& body = pack.getBody(i, j);
            check(std::isfinite(body.mMass));
            sum = sum + walk(pack, body.mShape);
        }
    }
    return 0;
}
