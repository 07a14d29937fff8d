/*
 * Reads, verifies and writes a collision mesh made of five tables: nodes, parts, polygons,
 * auxiliary records and vertices. Loading takes the counts from the header, works out where each
 * table must lie, allocates and fills the tables in that order, and then has check follow each
 * tree through walk. A mesh that fails after the header test is unloaded again, so the counts and
 * tables agree. Saving writes the same layout and fills in the file size and table offsets once
 * they are known.
 */
#include "rCollision.h"

#include "ModelStream.h"
#include "ZeError.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

#include <cstring>

ZE_CLASS_DEFINE(rCollision, cResource, Resource)

namespace {

// Sum of the header fields: 16 bytes up to the kept bytes, 16 of table offsets, 16 of counts, 24
// for the box and 8 at the end make 80.
constexpr u32 kHeaderSize = 0x50;

// Rounds up to a multiple of 16: 116 becomes 128, and 128 stays. The 64-bit type keeps sums built
// from large 32-bit counts from wrapping.
u64 align16(u64 position) { return (position + 15) & ~u64(15); }

/// Frees what `table` held and allocates `count` records; false when that fails.
template <class T>
bool reallocTable(T*& table, u32 count) {
    zeFree(table);
    // A count of 0 gives a null table and still succeeds; null with a count above 0 is the
    // failure.
    table = count ? static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, size_t(count) * sizeof(T), 16)) : nullptr;
    return table || !count;
}

}  // namespace

rCollision::rCollision() { mAttr = AttrNative | 0x02; }

rCollision::~rCollision() { unload(); }

// Also cleans up after a load that stopped halfway, when some tables may still be null. The counts
// go to 0 with the tables because check and walk use them as bounds.
void rCollision::unload() {
    zeFreeAndClear(mpNodes);
    zeFreeAndClear(mpParts);
    zeFreeAndClear(mpPolygons);
    zeFreeAndClear(mpAuxes);
    zeFreeAndClear(mpVertices);
    mNodeNum = mPolygonNum = mAuxNum = mVertexNum = 0;
    mPartNum = 0;
}

bool rCollision::load(ZeStream& stream) {
    const u32 start = stream.tell();
    const u32 streamSize = stream.getSize();
    ZeStreamReader reader(stream);
    for (char& c : mMagic)
        c = char(reader.readU8());
    reader.skip(4);  // the file size
    mVersion = reader.readU16();
    if (mMagic[0] != 'S' || mMagic[1] != 'B' || mMagic[2] != 'C' || mMagic[3] != '1' || mVersion != kVersion)
        return false;
    // The table counts stay in locals until the tables exist; the members are set further down.
    const u16 partNum = reader.readU16();
    mSecondNum = reader.readU16();
    mKeptByte[0] = reader.readU8();
    mKeptByte[1] = reader.readU8();
    reader.skip(16);  // the table offsets: the tables are read in order
    const u32 nodeNum = reader.readU32();
    const u32 polygonNum = reader.readU32();
    const u32 auxNum = reader.readU32();
    const u32 vertexNum = reader.readU32();
    for (u32 i = 0; i < 3; ++i)
        mBox.min[i] = reader.readF32();
    for (u32 i = 0; i < 3; ++i)
        mBox.max[i] = reader.readF32();
    reader.skip(8);

    // Where each table starts, counted from the start of the stream as the reader aligns.
    u64 offset[5];
    // With the stream starting at 0, 3 nodes take bytes 80 to 115, so the parts begin at 128; one
    // part ends at 152, so the polygons begin at 160.
    offset[0] = u64(start) + kHeaderSize;
    offset[1] = align16(offset[0] + u64(nodeNum) * sizeof(Node));
    offset[2] = align16(offset[1] + u64(partNum) * sizeof(Part));
    offset[3] = align16(offset[2] + u64(polygonNum) * sizeof(Polygon));
    offset[4] = align16(offset[3] + u64(auxNum) * sizeof(Aux));
    const u64 end = offset[4] + u64(vertexNum) * sizeof(Vertex);
    // Tested before allocating, so oversized counts fail here instead of asking for huge blocks.
    // It also bounds each table by a 32-bit stream size, which makes the u32 casts of the sizes
    // below lossless.
    if (end > streamSize) {
        debugPrintf("rCollision: %s: the counts need %llu bytes, the file ends at offset %u\n", mPath,
                    static_cast<unsigned long long>(end - start), streamSize - start);
        unload();
        return false;
    }
    if (!reallocTable(mpNodes, nodeNum) || !reallocTable(mpParts, partNum) ||
        !reallocTable(mpPolygons, polygonNum) || !reallocTable(mpAuxes, auxNum) ||
        !reallocTable(mpVertices, vertexNum)) {
        debugPrintf("rCollision: %s: no memory for the tables of %u bytes at offset %u\n", mPath,
                    u32(end - offset[0]), kHeaderSize);
        unload();
        return false;
    }
    mPartNum = partNum;
    mNodeNum = nodeNum;
    mPolygonNum = polygonNum;
    mAuxNum = auxNum;
    mVertexNum = vertexNum;
    void* tables[5] = {mpNodes, mpParts, mpPolygons, mpAuxes, mpVertices};
    const u64 sizes[5] = {u64(nodeNum) * sizeof(Node), u64(partNum) * sizeof(Part),
                          u64(polygonNum) * sizeof(Polygon), u64(auxNum) * sizeof(Aux),
                          u64(vertexNum) * sizeof(Vertex)};
    for (u32 i = 0; i < 5; ++i) {
        // Repeats the rounding used for the offsets above; both must change together.
        reader.align(16);
        if (!readExact(reader, tables[i], u32(sizes[i]))) {
            debugPrintf("rCollision: %s: the table at offset %u is cut short\n", mPath,
                        u32(offset[i] - start));
            unload();
            return false;
        }
    }
    // Has to come last, since it reads the filled tables and the member counts.
    if (!check()) {
        unload();
        return false;
    }
    return true;
}

// Depth-first walk with its own stack instead of recursion. The caller must make sure that `base +
// root` is inside the node table; children are tested here before they are pushed.
template <class Leaf>
bool rCollision::walk(u32 base, u32 root, u32& budget, u32& faultNode, Leaf leaf) const {
    struct Pending {
        u32 mNode;   // absolute
        u32 mDepth;  // nodes on the path from the root, this one included
    };
    // Handling a node at depth d leaves at most d + 1 entries, and nodes at the depth limit push
    // none, so the stack cannot overflow.
    Pending stack[kTreeDepthMax + 1];
    u32 top = 0;
    stack[top++] = {base + root, 1};
    while (top > 0) {
        const Pending at = stack[--top];
        // Set before the tests, so after a failure it names the node being handled.
        faultNode = at.mNode;
        // Running out means failure only if a node is still pending: a tree that uses exactly the
        // remaining budget passes.
        if (budget == 0)
            return false;
        --budget;
        const Node& node = mpNodes[at.mNode];
        // Counts down so that inner child 0 is pushed last and visited first. Leaves are handed
        // over at once, child 1 before child 0.
        for (u32 child = 2; child-- > 0;) {
            const u32 value = node.mChild[child];
            // The leaf bit is tested before the value, because 0 is a valid item index for a leaf
            // but means no child for an inner one.
            if (isLeaf(node, child)) {
                if (!leaf(value, at.mNode))
                    return false;
            } else if (value != 0) {
                if (u64(base) + value >= mNodeNum || at.mDepth >= kTreeDepthMax)
                    return false;
                stack[top++] = {base + value, at.mDepth + 1};
            }
        }
    }
    return true;
}

bool rCollision::check() const {
    // Messages name offsets in the file layout.
    const u32 nodeOffset = kHeaderSize;
    const u32 partOffset = u32(align16(nodeOffset + u64(mNodeNum) * sizeof(Node)));
    const u32 polygonOffset = u32(align16(partOffset + u64(mPartNum) * sizeof(Part)));
    for (u32 p = 0; p < mPartNum; ++p) {
        const Part& part = mpParts[p];
        // The test is strict even for a part that uses no auxiliary record, so a mesh with parts
        // needs at least one record in each of the other tables.
        if (part.mPolygon >= mPolygonNum || part.mNode >= mNodeNum || part.mVertex >= mVertexNum ||
            part.mAux >= mAuxNum) {
            debugPrintf("rCollision: %s: part %u at offset %u names a first record outside its table\n",
                        mPath, p, partOffset + p * u32(sizeof(Part)));
            return false;
        }
    }
    // Reached without nodes only when there are no parts either, as the loop above rejects a part
    // with no node to point at. The walk below needs node 0.
    if (mNodeNum == 0)
        return true;
    // Every tree together visits no more nodes than the table holds: a loop runs out of them.
    u32 budget = mNodeNum;
    u32 faultNode = 0;
    bool isLeafBad = false;
    // The tree over the parts is rooted at node 0, and its leaves hold part indices.
    const bool isPartTreeGood = walk(0, 0, budget, faultNode, [&](u32 value, u32) {
        isLeafBad = value >= mPartNum;
        return !isLeafBad;
    });
    if (!isPartTreeGood) {
        debugPrintf("rCollision: %s: part tree node %u at offset %u %s\n", mPath, faultNode,
                    nodeOffset + faultNode * u32(sizeof(Node)),
                    isLeafBad ? "names a part outside the part table"
                              : "leaves the node table, loops or is too deep");
        return false;
    }
    for (u32 p = 0; p < mPartNum; ++p) {
        const Part& part = mpParts[p];
        // Marks that no corner was at fault; it cannot be a real polygon, since indices stay below
        // a 32-bit count.
        u32 badPolygon = 0xFFFFFFFFu;
        isLeafBad = false;
        // Child indices in a part's tree count from the part's own root, hence its node as base
        // and 0 as root.
        const bool isGood = walk(part.mNode, 0, budget, faultNode, [&](u32 value, u32) {
            // Leaves count from the part's first polygon: mPolygon 40 and value 2 mean polygon 42.
            // The sum is 64-bit so that it cannot wrap back into range.
            const u64 polygon = u64(part.mPolygon) + value;
            isLeafBad = polygon >= mPolygonNum;
            if (isLeafBad)
                return false;
            for (u16 corner : mpPolygons[polygon].mVertex) {
                if (u64(part.mVertex) + corner >= mVertexNum) {
                    badPolygon = u32(polygon);
                    return false;
                }
            }
            return true;
        });
        if (isGood)
            continue;
        // A bad corner leaves isLeafBad false, so it is told apart first. The 16 added to its
        // offset skips mKept0 and lands on the corners.
        if (badPolygon != 0xFFFFFFFFu)
            debugPrintf("rCollision: %s: polygon %u at offset %u has a corner outside the vertex table\n",
                        mPath, badPolygon, polygonOffset + badPolygon * u32(sizeof(Polygon)) + 16);
        else
            debugPrintf("rCollision: %s: part %u tree node %u at offset %u %s\n", mPath, p, faultNode,
                        nodeOffset + faultNode * u32(sizeof(Node)),
                        isLeafBad ? "names a polygon outside the polygon table"
                                  : "leaves the node table, loops or is too deep");
        return false;
    }
    return true;
}

bool rCollision::save(ZeStream& stream) {
    ZeStreamWriter writer(stream, ZeStreamWriter::kDefaultBufferSize, 8);
    // The placeholders' keys: this for the file size, the table fields for their offsets.
    const void* keys[4] = {&mpParts, &mpPolygons, &mpAuxes, &mpVertices};
    writer.write(mMagic, 4);
    writer.writeObjectRef(this);
    writer.writeU16(mVersion);
    writer.writeU16(mPartNum);
    writer.writeU16(mSecondNum);
    writer.writeU8(mKeptByte[0]);
    writer.writeU8(mKeptByte[1]);
    // The keys are addresses of the pointer fields, not the pointers themselves: empty tables are
    // all null and would share one key.
    for (const void* key : keys)
        writer.writeObjectRef(key);
    for (u32 count : {mNodeNum, mPolygonNum, mAuxNum, mVertexNum})
        writer.writeU32(count);
    for (u32 i = 0; i < 3; ++i)
        writer.writeF32(mBox.min[i]);
    for (u32 i = 0; i < 3; ++i)
        writer.writeF32(mBox.max[i]);
    // Fills the header up to 80 bytes, a multiple of 16, so the node table follows without
    // padding. It has no offset field, its place being fixed.
    writer.writeU32(0);
    writer.writeU32(0);
    writeTable(writer, mpNodes, mNodeNum * u32(sizeof(Node)));
    const void* tables[4] = {mpParts, mpPolygons, mpAuxes, mpVertices};
    const u32 sizes[4] = {mPartNum * u32(sizeof(Part)), mPolygonNum * u32(sizeof(Polygon)),
                          mAuxNum * u32(sizeof(Aux)), mVertexNum * u32(sizeof(Vertex))};
    for (u32 i = 0; i < 4; ++i) {
        // Aligns before resolving, so the stored offset is the table's start and not that of the
        // padding.
        writer.align(16);
        writer.resolveObjectRef(keys[i]);
        writeTable(writer, tables[i], sizes[i]);
    }
    // Resolved after the last table, when the full size is known.
    writer.resolveObjectRef(this);
    return true;
}

// Child 0 or 1 of a node: on each axis whose flag bit equals the child, that side of the parent's box moves
// to the node's quantised bound (bits 0-2 for the low sides, 3-5 for the high ones).
ZeAabb rCollision::getChildBox(const ZeAabb& parent, const Node& node, u32 child) {
    ZeAabb box = parent;
    for (u32 i = 0; i < 3; ++i) {
        // Both bounds are measured from the parent's low side and from the untouched parent, so
        // moving one does not shift the other. For a parent from 10 to 20, a quantised 127 gives
        // 10 + 127 × 10 / 254 = 15, and 254 gives about 20.
        const f32 extent = parent.max[i] - parent.min[i];
        // The child that does not match the bit keeps the parent's side: with bit 0 clear, child 0
        // gets the new low x and child 1 keeps the old one.
        if ((node.mFlags >> i & 1u) == child)
            box.min[i] = parent.min[i] + f32(node.mMin[i]) * extent * kQuantum;
        if ((node.mFlags >> (3 + i) & 1u) == child)
            box.max[i] = parent.min[i] + f32(node.mMax[i]) * extent * kQuantum;
    }
    return box;
}
