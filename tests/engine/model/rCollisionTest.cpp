/*
 * Lays out collision mesh files from plain tables, loads them and compares header, tables and
 * saved bytes with the source. One sound mesh of two parts is the base for the reload, cut and
 * damage tests, which change its bytes and expect a failed load to leave no tables and no heap in
 * use. The child box, leaf and type mask functions are static and are tested without a file. The
 * damage test relies on the counts and record order of that mesh, so changing its tables means
 * working out those edits again.
 */
#include "rCollision.h"
#include "ModelTestSupport.h"

#include <vector>

namespace {

using Node = rCollision::Node;
using Part = rCollision::Part;
using Polygon = rCollision::Polygon;
using Aux = rCollision::Aux;
using Vertex = rCollision::Vertex;

/// The tables of a mesh, written out in the file layout by `bytes`.
struct SbcImage {
    // The nodes follow the 0x50-byte header directly, so the header has no offset for them. The
    // other tables come after in the order parts, polygons, auxiliary records, vertices, with
    // their offsets at 0x10 to 0x1C.
    std::string bytes() const {
        std::string out(0x50, '\0');
        std::memcpy(out.data(), "SBC1", 4);
        putValue<u16>(out, 0x08, mVersion);
        putValue<u16>(out, 0x0A, u16(mParts.size()));
        putValue<u16>(out, 0x0C, mSecondNum);
        putValue<u8>(out, 0x0E, mKeptByte[0]);
        putValue<u8>(out, 0x0F, mKeptByte[1]);
        putValue<u32>(out, 0x20, u32(mNodes.size()));
        putValue<u32>(out, 0x24, u32(mPolygons.size()));
        putValue<u32>(out, 0x28, u32(mAuxes.size()));
        putValue<u32>(out, 0x2C, u32(mVertices.size()));
        for (u32 i = 0; i < 3; ++i) {
            putValue<f32>(out, 0x30 + 4 * i, mBox.min[i]);
            putValue<f32>(out, 0x3C + 4 * i, mBox.max[i]);
        }
        append(out, mNodes);
        // A braced list is evaluated from left to right, so the four appends run in file order.
        // The same calls as function arguments would have no such guarantee.
        const u32 offsets[4] = {append(out, mParts), append(out, mPolygons), append(out, mAuxes),
                                append(out, mVertices)};
        for (u32 i = 0; i < 4; ++i)
            putValue<u32>(out, 0x10 + 4 * i, offsets[i]);
        // Written last, because the total size is known once the tables are appended.
        putValue<u32>(out, 0x04, u32(out.size()));
        return out;
    }
    /// Pads to 16 (only before the tables after the nodes) and appends the records; their offset.
    template <class T>
    static u32 append(std::string& out, const std::vector<T>& table) {
        // One 12-byte node ends at 0x50 + 12 = 92, and the next table then starts at (92 + 15) &
        // ~15 = 96. An offset that is already a multiple of 16 stays, so a mesh with no records
        // remains 0x50 bytes long.
        if constexpr (!std::is_same_v<T, Node>)
            out.resize((out.size() + 15) & ~size_t(15), '\0');
        const u32 offset = u32(out.size());
        out.append(reinterpret_cast<const char*>(table.data()), table.size() * sizeof(T));
        return offset;
    }

    u16 mVersion = 6;
    u16 mSecondNum = 0;
    u8 mKeptByte[2] = {};
    ZeAabb mBox;
    std::vector<Node> mNodes;
    std::vector<Part> mParts;
    std::vector<Polygon> mPolygons;
    std::vector<Aux> mAuxes;
    std::vector<Vertex> mVertices;
};

// `seed` spreads different values over the kept fields, so a polygon loaded into the wrong slot is
// noticed. Seed 2 gives 2 to 5, 20 to 22 and 200 to 203.
Polygon polygon(u16 a, u16 b, u16 c, u32 attr, u32 seed) {
    Polygon p{};
    for (u32 i = 0; i < 4; ++i) {
        p.mKept0[i] = f32(seed + i);
        p.mKept2[i] = seed * 100 + i;
    }
    p.mVertex[0] = a;
    p.mVertex[1] = b;
    p.mVertex[2] = c;
    for (u32 i = 0; i < 3; ++i)
        p.mKept1[i] = u16(seed * 10 + i);
    p.mAttr = attr;
    return p;
}

/// Two parts: part 0 (nodes 1-2, polygons 0-2, vertices 0-3, auxiliary record 0) and part 1 (node 3,
/// polygons 3-4, vertices 4-7, auxiliary record 1); every kept field distinct.
SbcImage twoParts() {
    SbcImage mesh;
    mesh.mSecondNum = 0x1234;
    mesh.mKeptByte[0] = 0xAB;
    mesh.mKeptByte[1] = 0xCD;
    mesh.mBox = ZeAabb({-10, -20, -30}, {10, 20, 30});
    // Flag 0x40 makes child 0 a leaf and 0x80 child 1. Inside a part's tree the child numbers are
    // relative to the part: node 1's child 1 is node 1 + 1, and node 3's leaves 0 and 1 are
    // polygons 3 + 0 and 3 + 1. Node 0 belongs to the tree over the parts, and its leaves name
    // parts directly.
    mesh.mNodes = {
        {{0, 0, 0}, {127, 254, 254}, 0xC0 | 0x38, 0x51, {0, 1}},  // parts 0 and 1
        {{0, 0, 0}, {254, 254, 254}, 0x40, 0x52, {0, 1}},         // polygon 0, node 2
        {{10, 20, 30}, {200, 210, 220}, 0xC0, 0x53, {1, 2}},      // polygons 1 and 2
        {{5, 5, 5}, {250, 250, 250}, 0xC0 | 0x07, 0x54, {0, 1}},  // polygons 3 and 4
    };
    // After the first word come the first polygon, node, vertex and auxiliary record of the part.
    // Polygon corners count from that first vertex, so corners 1, 2, 3 in part 1 mean vertices 5,
    // 6, 7.
    mesh.mParts = {{0x11111111, 0, 1, 0, 0, 0x22222222}, {0x33333333, 3, 3, 4, 1, 0x44444444}};
    mesh.mPolygons = {polygon(0, 1, 2, 0x00000100, 1), polygon(1, 2, 3, 0x80000200, 2),
                      polygon(0, 2, 3, 0x00000400, 3), polygon(0, 1, 2, 0x80000800, 4),
                      polygon(1, 2, 3, 0x00001000, 5)};
    mesh.mAuxes = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}, {{9, 10, 11, 12}}};
    for (u32 i = 0; i < 8; ++i)
        mesh.mVertices.push_back({f32(i), f32(i) * 2, f32(i) * 3, 0xF0000000u + i});
    return mesh;
}

template <class T>
bool sameTable(const T* table, const std::vector<T>& expected) {
    // An empty table must be a null pointer; a pointer to zero records counts as a mismatch.
    if (expected.empty())
        return table == nullptr;
    return table && std::memcmp(table, expected.data(), expected.size() * sizeof(T)) == 0;
}

void expectMesh(const rCollision& mesh, const SbcImage& image) {
    // Exactly four characters are copied, so the magic needs no terminator behind it.
    EXPECT_STREQ(std::string(mesh.getMagic(), 4).c_str(), "SBC1");
    EXPECT_EQ(mesh.getVersion(), 6);
    EXPECT_EQ(mesh.getPartNum(), image.mParts.size());
    EXPECT_EQ(mesh.getSecondNum(), image.mSecondNum);
    EXPECT_EQ(mesh.getKeptByte(0), image.mKeptByte[0]);
    EXPECT_EQ(mesh.getKeptByte(1), image.mKeptByte[1]);
    EXPECT_EQ(mesh.getNodeNum(), image.mNodes.size());
    EXPECT_EQ(mesh.getPolygonNum(), image.mPolygons.size());
    EXPECT_EQ(mesh.getAuxNum(), image.mAuxes.size());
    EXPECT_EQ(mesh.getVertexNum(), image.mVertices.size());
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh.getBox().min[i], image.mBox.min[i]) << "axis " << i;
        EXPECT_EQ(mesh.getBox().max[i], image.mBox.max[i]) << "axis " << i;
    }
    EXPECT_TRUE(sameTable(mesh.getNodes(), image.mNodes));
    EXPECT_TRUE(sameTable(mesh.getParts(), image.mParts));
    EXPECT_TRUE(sameTable(mesh.getPolygons(), image.mPolygons));
    EXPECT_TRUE(sameTable(mesh.getAuxes(), image.mAuxes));
    EXPECT_TRUE(sameTable(mesh.getVertices(), image.mVertices));
}

void expectEmpty(const rCollision& mesh) {
    EXPECT_EQ(mesh.getNodes(), nullptr);
    EXPECT_EQ(mesh.getParts(), nullptr);
    EXPECT_EQ(mesh.getPolygons(), nullptr);
    EXPECT_EQ(mesh.getAuxes(), nullptr);
    EXPECT_EQ(mesh.getVertices(), nullptr);
    EXPECT_EQ(mesh.getPartNum() + mesh.getNodeNum() + mesh.getPolygonNum() + mesh.getAuxNum() +
                  mesh.getVertexNum(),
              0u);
}

using CollisionMesh = ResourceHeapTest;

}  // namespace

TEST_F(CollisionMesh, loadsEveryTableAndHeaderFieldAsBuiltAndSavesTheSameBytes) {
    const SbcImage image = twoParts();
    const std::string bytes = image.bytes();
    rCollision mesh;
    EXPECT_EQ(mesh.getAttr(), 0x12u);
    EXPECT_STREQ(mesh.getExtension(), "sbc");
    ASSERT_TRUE(loadBytes(mesh, bytes));
    expectMesh(mesh, image);
    EXPECT_TRUE(mHeap.ownsRegion(mesh.getPolygons()));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(mesh.getVertices()) % 16, 0u);
    // Vertex i was written as (i, 2i, 3i), so vertex 5 has y = 10.
    EXPECT_EQ(mesh.getPosition(5).y, 10.0f);

    const std::string saved = saveBytes(mesh);
    EXPECT_EQ(saved, bytes);
    EXPECT_EQ(getValue<u32>(saved, 4), saved.size());
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(getValue<u32>(saved, 0x10 + 4 * i) % 16, 0u) << "table " << i;
    rCollision again;
    ASSERT_TRUE(loadBytes(again, saved));
    expectMesh(again, image);
}

TEST_F(CollisionMesh, aFileWithEveryCountZeroLoadsWithNoTables) {
    SbcImage image;
    image.mSecondNum = 7;
    image.mKeptByte[1] = 9;
    image.mBox = ZeAabb({1, 2, 3}, {4, 5, 6});
    const std::string bytes = image.bytes();
    ASSERT_EQ(bytes.size(), 0x50u);
    rCollision mesh;
    ASSERT_TRUE(loadBytes(mesh, bytes));
    expectEmpty(mesh);
    // With no tables, the second number, the kept bytes and the box must still come through.
    expectMesh(mesh, image);
    EXPECT_EQ(saveBytes(mesh), bytes);
}

TEST_F(CollisionMesh, aSecondLoadReplacesTheFirstTablesAndUnloadFreesThem) {
    const u32 before = heapUsed();
    rCollision mesh;
    SbcImage small = twoParts();
    // This image has nine vertices against eight in the other, so the second load needs a larger
    // vertex table. Going back to the first mesh must then bring heap use down to `firstUse`
    // again.
    small.mVertices.push_back({});
    ASSERT_TRUE(loadBytes(mesh, twoParts().bytes()));
    const u32 firstUse = heapUsed();
    ASSERT_TRUE(loadBytes(mesh, small.bytes()));
    expectMesh(mesh, small);
    ASSERT_TRUE(loadBytes(mesh, twoParts().bytes()));
    EXPECT_EQ(heapUsed(), firstUse);
    mesh.unload();
    expectEmpty(mesh);
    EXPECT_EQ(heapUsed(), before);
}

TEST(CollisionMeshNodes, childBoxesTakeTheBoundsTheirFlagsGiveThem) {
    // With 254 units per axis a stored bound b lands at parent.min + b: 127 on y gives 127 and 254
    // on z gives 354.
    const ZeAabb parent({-10, 0, 100}, {244, 254, 354});  // 254 units on every axis
    const ZeVector3 lo = parent.min;
    const ZeVector3 hi = parent.max;
    const ZeVector3 mid(117, 127, 227);
    struct Case {
        u8 mFlags;
        ZeAabb mChild[2];
    };
    // Bounds: minima 0, 127, 254 and maxima 254, 127, 0 on x, y, z.
    const Case cases[] = {
        {0x00, {ZeAabb({lo.x, mid.y, hi.z}, {hi.x, mid.y, lo.z}), parent}},
        {0x3F, {parent, ZeAabb({lo.x, mid.y, hi.z}, {hi.x, mid.y, lo.z})}},
        {0x05 | 0x10,
         {ZeAabb({lo.x, mid.y, lo.z}, {hi.x, hi.y, lo.z}), ZeAabb({lo.x, lo.y, hi.z}, {hi.x, mid.y, hi.z})}},
    };
    for (const Case& c : cases) {
        const Node node{{0, 127, 254}, {254, 127, 0}, c.mFlags, 0, {0, 0}};
        for (u32 child = 0; child < 2; ++child) {
            const ZeAabb box = rCollision::getChildBox(parent, node, child);
            for (u32 i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(box.min[i], c.mChild[child].min[i])
                    << "flags " << u32(c.mFlags) << " child " << child << " axis " << i;
                EXPECT_FLOAT_EQ(box.max[i], c.mChild[child].max[i])
                    << "flags " << u32(c.mFlags) << " child " << child << " axis " << i;
            }
        }
    }
    const Node leaves{{}, {}, 0x80, 0, {0, 0}};
    EXPECT_FALSE(rCollision::isLeaf(leaves, 0));
    EXPECT_TRUE(rCollision::isLeaf(leaves, 1));
    EXPECT_TRUE(rCollision::isLeaf(Node{{}, {}, 0x40, 0, {0, 0}}, 0));
}

TEST(CollisionMeshTypes, theTypeTestMatchesOrInvertsOnTheTypeBits) {
    struct Case {
        u32 mAttr;
        u32 mMask;
        bool mExpected;
    };
    // The type bits are 0x3FFFFF00. With bit 31 clear the test asks for a type bit shared with the
    // mask. With it set, it asks for a type bit outside the mask: for 0x80000300 and mask 0x100,
    // 0x300 & ~0x100 leaves 0x200, so the result is true.
    const Case cases[] = {
        {0x00000100, 0x3FFFFF00, true},   // a common bit
        {0x00000100, 0x00000200, false},  // none in common
        {0x000000FF, 0x3FFFFFFF, false},  // only bits below the type bits
        {0x40000000, 0x40000000, false},  // bit 30 is not a type bit
        {0x80000100, 0x00000100, false},  // inverted: every bit inside the mask
        {0x80000300, 0x00000100, true},   // inverted: 0x200 lies outside
        {0x80000100, 0x00000200, true},  {0x80000100, 0x3FFFFF00, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rCollision::testType(c.mAttr, c.mMask), c.mExpected)
            << std::hex << c.mAttr << " " << c.mMask;
    // Called without a mask, the test uses a default that contains 0x00200000: the plain attribute
    // matches and the inverted one has no bit outside.
    EXPECT_TRUE(rCollision::testType(0x00200000));
    EXPECT_FALSE(rCollision::testType(0x80200000));
}

TEST_F(CollisionMesh, aFileCutAnywhereFailsAndKeepsNothing) {
    const u32 before = heapUsed();
    const std::string bytes = twoParts().bytes();
    rCollision mesh;
    // The cuts run from an empty file to one byte short of the whole, on a single mesh object that
    // has to stay usable after a failure.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(loadBytes(mesh, bytes.substr(0, cut))) << "cut at " << cut;
        expectEmpty(mesh);
    }
    EXPECT_EQ(heapUsed(), before);
}

TEST_F(CollisionMesh, badHeadersAndIndicesOutsideTheirTablesFailTheLoad) {
    const std::string good = twoParts().bytes();
    // Part and polygon offsets are read from the header, while the nodes start right behind it.
    // The edits step by 12 bytes per node, 24 per part and 48 per polygon.
    const u32 parts = getValue<u32>(good, 0x10);
    const u32 polygons = getValue<u32>(good, 0x14);
    const u32 nodes = 0x50;
    struct Edit {
        u32 mOffset;
        u32 mValue;
        u32 mSize;
    };
    struct Case {
        const char* mpWhat;
        std::vector<Edit> mEdits;
    };
    // Most index edits hit the first value outside: polygon 5 of 5, node 4 of 4, vertex 8 of 8.
    // Relative ones are added first: the inner child gives 1 + 3 = node 4, the polygon leaf 3 + 2
    // = polygon 5, the corner 4 + 4 = vertex 8. The polygon count 0x10000000 times 48 is
    // 0x300000000, which is 0 in 32 bits, so a size check must be wider than that.
    const Case cases[] = {
        {"magic 0", {{0, 'X', 1}}},
        {"magic 1", {{1, 'X', 1}}},
        {"magic 2", {{2, 'X', 1}}},
        {"magic 3", {{3, '2', 1}}},
        {"version 5", {{8, 5, 2}}},
        {"version 7", {{8, 7, 2}}},
        {"node count in the billions", {{0x20, 0xF0000000u, 4}}},
        {"polygon count in the billions", {{0x24, 0x10000000u, 4}}},
        {"vertex count in the billions", {{0x2C, 0xFFFFFFFFu, 4}}},
        {"part 0 first polygon", {{parts + 4, 5, 4}}},
        {"part 1 first node", {{parts + 24 + 8, 4, 4}}},
        {"part 0 first vertex", {{parts + 12, 8, 4}}},
        {"part 1 first auxiliary record", {{parts + 24 + 16, 3, 4}}},
        {"part leaf", {{nodes + 10, 2, 2}}},
        {"inner child", {{nodes + 12 + 10, 3, 2}}},
        {"polygon leaf", {{nodes + 36 + 10, 2, 2}}},
        {"polygon corner", {{polygons + 4 * 48 + 18, 4, 2}}},
        {"loop", {{nodes + 24 + 6, 0x40, 1}, {nodes + 24 + 10, 1, 2}}},  // node 2's child 1 is node 2
    };
    const u32 before = heapUsed();
    for (const Case& c : cases) {
        std::string bytes = good;
        for (const Edit& edit : c.mEdits)
            std::memcpy(bytes.data() + edit.mOffset, &edit.mValue, edit.mSize);
        rCollision mesh;
        EXPECT_FALSE(loadBytes(mesh, bytes)) << c.mpWhat;
        expectEmpty(mesh);
    }
    EXPECT_EQ(heapUsed(), before);
}

TEST_F(CollisionMesh, treesUpToTheDepthLimitLoad) {
    // A part tree that is a chain of `depth` nodes, its last one naming part 0, whose tree is one node.
    auto chain = [](u32 depth) {
        SbcImage image;
        // For a depth of 3, nodes 0 and 1 lead on through child 0, node 2 names part 0 and node 3
        // is the part's own tree. Child 1 is 0 with no leaf flag, and this has to count as no
        // child: followed, it would lead back to the root and never end.
        for (u32 i = 0; i + 1 < depth; ++i)
            image.mNodes.push_back({{}, {}, 0x00, 0, {u16(i + 1), 0}});
        image.mNodes.push_back({{}, {}, 0x40, 0, {0, 0}});
        image.mNodes.push_back({{}, {}, 0x40, 0, {0, 0}});
        image.mParts = {{0, 0, depth, 0, 0, 0}};
        // The part starts at index 0 in each table, so one polygon, one auxiliary record and one
        // vertex are needed for those indices to be in range.
        image.mPolygons = {polygon(0, 0, 0, 0x100, 0)};
        image.mAuxes = {{}};
        image.mVertices = {{}};
        return image.bytes();
    };
    rCollision mesh;
    // The limit itself is allowed and one node more fails, which pins the comparison at both
    // sides.
    EXPECT_TRUE(loadBytes(mesh, chain(rCollision::kTreeDepthMax)));
    EXPECT_FALSE(loadBytes(mesh, chain(rCollision::kTreeDepthMax + 1)));
}
