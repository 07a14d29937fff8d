/*
 * Turns triangles grouped into parts into the bytes of a collision mesh and loads them into an
 * rCollision. One box tree is built over the parts and then one over the triangles of each part,
 * all in a single node table with the part tree first. Child boxes are stored as steps within the
 * parent's box, so each part's tree must start from the box that a reader decodes for its leaf,
 * not from the exact one. The tables are then appended behind a 0x50-byte header.
 */
#include "SbcBuilder.h"

#include "ZeMemoryStream.h"
#include "rCollision.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace {

using SbcNode = rCollision::Node;

struct SbcItem {
    ZeAabb mBox;
    u32 mValue;  // the leaf value
};

ZeAabb sbcUnite(const ZeAabb& a, const ZeAabb& b) {
    return ZeAabb(minimum(a.min, b.min), maximum(a.max, b.max));
}

// The range must hold at least one item, since the box starts from the first.
ZeAabb sbcBoundsOf(const std::vector<SbcItem>& items, size_t first, size_t last) {
    ZeAabb box = items[first].mBox;
    for (size_t i = first + 1; i < last; ++i)
        box = sbcUnite(box, items[i].mBox);
    return box;
}

/// Quantises one bound of `child`'s box into `node` and widens the step until the decoded bound holds it.
void sbcQuantise(SbcNode& node, const ZeAabb& parent, const ZeAabb& content, u32 child, u32 axis,
                 bool isMax) {
    const f32 extent = parent.max[axis] - parent.min[axis];
    const f32 wanted = isMax ? content.max[axis] : content.min[axis];
    // Bounds are stored in 254ths of the parent's extent, a minimum rounded down and a maximum up.
    // With a parent from 0 to 100, a bound at 50.1 is 127.25 steps: 127 as a minimum, 128 as a
    // maximum. A parent with no extent gets the outermost steps, which avoids dividing by zero.
    const f32 steps = extent > 0.0f ? (wanted - parent.min[axis]) / extent * 254.0f : (isMax ? 254.0f : 0.0f);
    s32 q = s32(isMax ? std::ceil(steps) : std::floor(steps));
    q = std::clamp(q, 0, 254);
    u8& stored = isMax ? node.mMax[axis] : node.mMin[axis];
    // Float rounding in the decoding can leave the bound just inside the content, so the step
    // moves outwards until it holds. It moves one way only and stops at 0 or 254 at the latest.
    for (;;) {
        stored = u8(q);
        const ZeAabb box = rCollision::getChildBox(parent, node, child);
        const bool holds = isMax ? box.max[axis] >= wanted : box.min[axis] <= wanted;
        if (holds || (isMax ? q == 254 : q == 0))
            return;
        q += isMax ? 1 : -1;
    }
}

/// Appends the node for items [first, last) and below it; `box` is the node's box as a walker decodes it.
/// Leaf values are the items' values, inner child words count from `base`.
void sbcBuildNode(std::vector<SbcNode>& nodes, u32 base, std::vector<SbcItem>& items, size_t first,
                  size_t last, const ZeAabb& box, bool isFlat) {
    // The slot is taken before the children are appended, so a parent precedes its subtree. It is
    // kept as an index because the recursion grows the vector and would invalidate a reference.
    const size_t at = nodes.size();
    nodes.push_back(SbcNode{});
    const size_t count = last - first;
    size_t middle = last;
    if (count > 1) {
        ZeVector3 lo = (items[first].mBox.min + items[first].mBox.max) * 0.5f;
        ZeVector3 hi = lo;
        for (size_t i = first; i < last; ++i) {
            const ZeVector3 c = (items[i].mBox.min + items[i].mBox.max) * 0.5f;
            lo = minimum(lo, c);
            hi = maximum(hi, c);
        }
        const ZeVector3 spread = hi - lo;
        const u32 axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
        // Splitting at the median leaves both halves non-empty for two or more items, which ends
        // the recursion; five items go 2 and 3. A single item leaves the second child absent.
        middle = first + count / 2;
        std::nth_element(items.begin() + first, items.begin() + middle, items.begin() + last,
                         [axis](const SbcItem& a, const SbcItem& b) {
                             return a.mBox.min[axis] + a.mBox.max[axis] < b.mBox.min[axis] + b.mBox.max[axis];
                         });
    }
    const size_t range[2][2] = {{first, middle}, {middle, last}};
    ZeAabb content[2];
    bool isPresent[2] = {true, middle < last};
    for (u32 c = 0; c < 2; ++c)
        content[c] = isPresent[c] ? sbcBoundsOf(items, range[c][0], range[c][1]) : box;
    SbcNode node{};
    for (u32 axis = 0; axis < 3; ++axis) {
        // A flat tree keeps its shape, but its stored bounds span the parent's whole extent.
        if (isFlat) {
            node.mMin[axis] = 0;
            node.mMax[axis] = 254;
            continue;
        }
        // A node stores one minimum and one maximum per axis, so each goes to the child that gains
        // more from it. In a box from 0 to 10 with contents 0 to 4 and 5 to 10, child 1 takes the
        // minimum and child 0 the maximum.
        const f32 gainMin[2] = {content[0].min[axis] - box.min[axis], content[1].min[axis] - box.min[axis]};
        const f32 gainMax[2] = {box.max[axis] - content[0].max[axis], box.max[axis] - content[1].max[axis]};
        const u32 takesMin = isPresent[1] && gainMin[1] > gainMin[0] ? 1 : 0;
        const u32 takesMax = isPresent[1] && gainMax[1] > gainMax[0] ? 1 : 0;
        // These bits must be set before the bounds are quantised, because the check there decodes
        // the node.
        node.mFlags |= u8(takesMin << axis | takesMax << (3 + axis));
        sbcQuantise(node, box, content[takesMin], takesMin, axis, false);
        sbcQuantise(node, box, content[takesMax], takesMax, axis, true);
    }
    for (u32 c = 0; c < 2; ++c) {
        if (!isPresent[c])
            continue;
        if (range[c][1] - range[c][0] == 1) {
            node.mFlags |= u8(0x40u << c);
            node.mChild[c] = u16(items[range[c][0]].mValue);
            continue;
        }
        // The child will be appended at the current end of the table, so its index is known before
        // the recursion.
        node.mChild[c] = u16(nodes.size() - base);
        nodes[at] = node;
        sbcBuildNode(nodes, base, items, range[c][0], range[c][1], rCollision::getChildBox(box, node, c),
                     isFlat);
    }
    // Written again because the second child's word and leaf bit may have been set after the copy
    // above.
    nodes[at] = node;
}

template <class T>
void sbcAppend(std::string& out, const std::vector<T>& table, bool isPadded) {
    // Padding rounds the offset up to a multiple of 16: 0x5A becomes 0x60.
    if (isPadded)
        out.resize((out.size() + 15) & ~size_t(15), '\0');
    out.append(reinterpret_cast<const char*>(table.data()), table.size() * sizeof(T));
}

template <class T>
void sbcPut(std::string& out, size_t offset, T value) {
    std::memcpy(out.data() + offset, &value, sizeof(T));
}

ZeAabb sbcTriangleBox(const SbcBuilder::Triangle& t) {
    return ZeAabb(minimum(minimum(t.mCorner[0], t.mCorner[1]), t.mCorner[2]),
                  maximum(maximum(t.mCorner[0], t.mCorner[1]), t.mCorner[2]));
}

}  // namespace

// Later triangles go to the newest part. A part must get at least one before build, which reads
// its first triangle unconditionally.
u32 SbcBuilder::addPart() {
    mParts.emplace_back();
    return u32(mParts.size() - 1);
}

void SbcBuilder::addTriangle(const ZeVector3& a, const ZeVector3& b, const ZeVector3& c, u32 attr) {
    if (mParts.empty())
        addPart();
    mParts.back().push_back({{a, b, c}, attr});
}

void SbcBuilder::addQuad(const ZeVector3& p0, const ZeVector3& p1, const ZeVector3& p2, const ZeVector3& p3,
                         u32 attr) {
    // Both halves keep the quad's winding, so a planar quad faces one way.
    addTriangle(p0, p1, p2, attr);
    addTriangle(p0, p2, p3, attr);
}

u32 SbcBuilder::getTriangleNum() const {
    u32 count = 0;
    for (const auto& part : mParts)
        count += u32(part.size());
    return count;
}

std::string SbcBuilder::build(bool isFlat) const {
    std::vector<SbcNode> nodes;
    std::vector<rCollision::Part> parts;
    std::vector<rCollision::Polygon> polygons;
    std::vector<rCollision::Aux> auxes;
    std::vector<rCollision::Vertex> vertices;
    std::vector<SbcItem> partItems;
    std::vector<ZeAabb> partBoxes;
    for (u32 p = 0; p < mParts.size(); ++p) {
        ZeAabb box = sbcTriangleBox(mParts[p][0]);
        for (const Triangle& t : mParts[p])
            box = sbcUnite(box, sbcTriangleBox(t));
        partItems.push_back({box, p});
        partBoxes.push_back(box);
    }
    ZeAabb meshBox = partItems.empty() ? ZeAabb() : sbcBoundsOf(partItems, 0, partItems.size());
    if (!partItems.empty())
        sbcBuildNode(nodes, 0, partItems, 0, partItems.size(), meshBox, isFlat);
    // Each part's tree starts from the box its leaf decodes to in the tree over the parts.
    std::vector<ZeAabb> leafBoxes(mParts.size());
    struct Pending {
        u32 mNode;
        ZeAabb mBox;
    };
    std::vector<Pending> stack;
    if (!nodes.empty())
        stack.push_back({0, meshBox});
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        const SbcNode& node = nodes[at.mNode];
        // A child word of 0 on a non-leaf means no child, as happens with a single part; node 0 is
        // the root and is never a child.
        for (u32 c = 0; c < 2; ++c) {
            const ZeAabb childBox = rCollision::getChildBox(at.mBox, node, c);
            if (rCollision::isLeaf(node, c))
                leafBoxes[node.mChild[c]] = childBox;
            else if (node.mChild[c] != 0)
                stack.push_back({node.mChild[c], childBox});
        }
    }
    for (u32 p = 0; p < mParts.size(); ++p) {
        rCollision::Part part{};
        // The part records where its own stretch of each table begins; polygon, vertex and child
        // indices below count from there.
        part.mPolygon = u32(polygons.size());
        part.mNode = u32(nodes.size());
        part.mVertex = u32(vertices.size());
        part.mAux = u32(auxes.size());
        parts.push_back(part);
        auxes.push_back({{u16(p), 1, 2, 3}});
        // Corners with equal coordinates share a vertex, but only within a part: the six corners
        // of a quad become four vertices.
        std::map<std::tuple<f32, f32, f32>, u16> shared;
        std::vector<SbcItem> items;
        for (const Triangle& t : mParts[p]) {
            rCollision::Polygon polygon{};
            for (u32 k = 0; k < 3; ++k) {
                const ZeVector3& v = t.mCorner[k];
                auto [it, isNew] =
                    shared.emplace(std::make_tuple(v.x, v.y, v.z), u16(vertices.size() - part.mVertex));
                if (isNew)
                    vertices.push_back({v.x, v.y, v.z, 0});
                polygon.mVertex[k] = it->second;
            }
            polygon.mAttr = t.mAttr;
            items.push_back({sbcTriangleBox(t), u32(polygons.size() - part.mPolygon)});
            polygons.push_back(polygon);
        }
        sbcBuildNode(nodes, part.mNode, items, 0, items.size(), leafBoxes[p], isFlat);
    }

    std::string out(0x50, '\0');
    std::memcpy(out.data(), "SBC1", 4);
    sbcPut<u16>(out, 0x08, rCollision::kVersion);
    sbcPut<u16>(out, 0x0A, u16(parts.size()));
    sbcPut<u32>(out, 0x20, u32(nodes.size()));
    sbcPut<u32>(out, 0x24, u32(polygons.size()));
    sbcPut<u32>(out, 0x28, u32(auxes.size()));
    sbcPut<u32>(out, 0x2C, u32(vertices.size()));
    for (u32 i = 0; i < 3; ++i) {
        sbcPut<f32>(out, 0x30 + 4 * i, meshBox.min[i]);
        sbcPut<f32>(out, 0x3C + 4 * i, meshBox.max[i]);
    }
    sbcAppend(out, nodes, false);
    sbcAppend(out, parts, true);
    sbcAppend(out, polygons, true);
    sbcAppend(out, auxes, true);
    sbcAppend(out, vertices, true);
    // The total size is known only after the last table is appended.
    sbcPut<u32>(out, 0x04, u32(out.size()));
    return out;
}

bool SbcBuilder::load(rCollision& mesh, bool isFlat) const {
    std::string bytes = build(isFlat);
    ZeMemoryStream in(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return mesh.load(in);
}
