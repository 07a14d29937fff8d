// Collision meshes: the tables read and every tree checked at load, then every tree walked as the queries
// walk it (child boxes, leaves, polygon corners), and the mesh written again: what is written loads back
// and writes the same bytes.
#include "ZeMemoryStream.h"
#include "rCollision.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

volatile f32 gSink = 0.0f;

/// Walks the tree at `root` (relative to `base`): `leaf` gets each leaf's value.
template <class Leaf>
void walkTree(const rCollision& mesh, u32 base, const ZeAabb& box, Leaf leaf) {
    struct Pending {
        u32 mNode;
        ZeAabb mBox;
    };
    Pending stack[rCollision::kTreeDepthMax + 1];
    u32 top = 0;
    stack[top++] = {base, box};
    while (top > 0) {
        const Pending at = stack[--top];
        const rCollision::Node& node = mesh.getNodes()[at.mNode];
        for (u32 child = 0; child < 2; ++child) {
            const ZeAabb childBox = rCollision::getChildBox(at.mBox, node, child);
            gSink = gSink + childBox.max[1];
            if (rCollision::isLeaf(node, child))
                leaf(node.mChild[child]);
            else if (node.mChild[child] != 0)
                stack[top++] = {base + node.mChild[child], childBox};
        }
    }
}

/// The tree over the parts, then each part's tree once.
void walk(const rCollision& mesh) {
    if (mesh.getNodeNum() == 0)
        return;
    walkTree(mesh, 0, mesh.getBox(), [&](u32 part) { gSink = gSink + f32(mesh.getParts()[part].mPolygon); });
    for (u32 p = 0; p < mesh.getPartNum(); ++p) {
        const rCollision::Part& part = mesh.getParts()[p];
        walkTree(mesh, part.mNode, mesh.getBox(), [&](u32 value) {
            const rCollision::Polygon& polygon = mesh.getPolygons()[part.mPolygon + value];
            for (u16 corner : polygon.mVertex)
                gSink = gSink + mesh.getPosition(part.mVertex + corner).x;
            gSink = gSink + f32(rCollision::testType(polygon.mAttr));
        });
        gSink = gSink + mesh.getAuxes()[part.mAux].mValue[0];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rCollision mesh;
    if (!mesh.load(in))
        return 0;
    walk(mesh);
    ZeMemoryStream out;
    mesh.save(out);
    ZeMemoryStream again(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    rCollision copy;
    if (!copy.load(again))
        __builtin_trap();
    ZeMemoryStream second;
    copy.save(second);
    if (second.tell() != out.tell() || std::memcmp(second.getBuffer(), out.getBuffer(), out.tell()) != 0)
        __builtin_trap();
    return 0;
}
