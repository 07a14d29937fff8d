#pragma once
// Static collision mesh ("SBC1", version 6): polygons grouped into parts, a quantised box tree over the
// parts and one over each part's polygons.
#include "ZeShapes.h"
#include "cResource.h"

class rCollision : public cResource {
    ZE_CLASS(rCollision, cResource)
public:
    static constexpr u16 kVersion = 6;
    static constexpr u32 kTypeMask = 0x3FFFFF00;  // the attribute bits the type test looks at
    static constexpr u32 kTypeInvert = 0x80000000;
    static constexpr f32 kQuantum = 0.003937008f;  // 1 / 254, one step of a quantised bound
    /// Deepest tree a load accepts, so walkers can keep their pending nodes in a fixed stack.
    static constexpr u32 kTreeDepthMax = 256;

    /// One node of a quantised box tree: six bounds, each given to one of the two children.
    struct Node {
        u8 mMin[3];  // quantised minimum x, y, z
        u8 mMax[3];  // quantised maximum x, y, z
        u8 mFlags;  // bits 0-2 / 3-5: child taking the minimum / maximum on x, y, z; 6 + b: child b is a leaf
        u8 mKept;
        u16 mChild[2];  // leaf: item index; inner: node index, 0 = no child
    };
    static_assert(sizeof(Node) == 12);
    struct Part {
        u32 mKept0;
        u32 mPolygon;  // first polygon
        u32 mNode;     // root of the part's tree
        u32 mVertex;   // first vertex; polygon corners count from here
        u32 mAux;      // first auxiliary record
        u32 mKept1;
    };
    static_assert(sizeof(Part) == 24);
    struct Polygon {
        f32 mKept0[4];
        u16 mVertex[3];  // corners, relative to the part's first vertex
        u16 mKept1[3];
        u32 mAttr;  // bits 8-29 type bits, bit 31 inverts the type test
        u32 mKept2[4];
    };
    static_assert(sizeof(Polygon) == 48);
    struct Aux {
        u16 mValue[4];
    };
    static_assert(sizeof(Aux) == 8);
    struct Vertex {
        f32 x, y, z;
        u32 mKept;
    };
    static_assert(sizeof(Vertex) == 16);

    rCollision();
    ~rCollision() override;

    const char* getExtension() const override { return "sbc"; }
    /// Reads the tables and checks every index the trees and polygons hold, so that walkers need no
    /// checks of their own; false (with a message naming the byte offset) for any fault.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void unload() override;

    /// Walks every tree: false (with a message naming the file offset) when a part's first record, an
    /// inner child, a leaf or a polygon corner lies outside its table, or a tree loops or is too deep.
    /// True tables can be walked without further checks.
    bool check() const;

    /// The box of `child` (0 or 1) of `node` inside its parent's box.
    static ZeAabb getChildBox(const ZeAabb& parent, const Node& node, u32 child);
    static bool isLeaf(const Node& node, u32 child) { return (node.mFlags >> (6 + child) & 1u) != 0; }
    /// Whether a polygon with `attribute` takes part in a query with the type `mask`.
    static bool testType(u32 attribute, u32 mask = kTypeMask) {
        const u32 bits = (attribute & kTypeInvert) ? attribute & ~mask : attribute & mask;
        return (bits & kTypeMask) != 0;
    }

    u16 getPartNum() const { return mPartNum; }
    u32 getNodeNum() const { return mNodeNum; }
    u32 getPolygonNum() const { return mPolygonNum; }
    u32 getAuxNum() const { return mAuxNum; }
    u32 getVertexNum() const { return mVertexNum; }
    /// The mesh's box: the root box of the tree over the parts.
    const ZeAabb& getBox() const { return mBox; }
    const Node* getNodes() const { return mpNodes; }
    const Part* getParts() const { return mpParts; }
    const Polygon* getPolygons() const { return mpPolygons; }
    const Aux* getAuxes() const { return mpAuxes; }
    const Vertex* getVertices() const { return mpVertices; }
    ZeVector3 getPosition(u32 vertex) const {
        return {mpVertices[vertex].x, mpVertices[vertex].y, mpVertices[vertex].z};
    }

    // Header fields the engine carries without reading.
    const char* getMagic() const { return mMagic; }
    u16 getVersion() const { return mVersion; }
    u16 getSecondNum() const { return mSecondNum; }
    u8 getKeptByte(u32 index) const { return mKeptByte[index]; }

private:
    /// Walks the tree rooted at `root` (relative indices from `base`), handing every leaf to `leaf`;
    /// false when an inner child leaves the node table, the tree is too deep or `budget` runs out.
    template <class Leaf>
    bool walk(u32 base, u32 root, u32& budget, u32& faultNode, Leaf leaf) const;

    char mMagic[4] = {'S', 'B', 'C', '1'};
    u16 mVersion = kVersion;
    u16 mPartNum = 0;
    u16 mSecondNum = 0;  // kept
    u8 mKeptByte[2] = {};
    u32 mNodeNum = 0;
    u32 mPolygonNum = 0;
    u32 mAuxNum = 0;
    u32 mVertexNum = 0;
    ZeAabb mBox;
    // Tables from the "Resource" heap, 16-byte aligned; null for a count of 0.
    Node* mpNodes = nullptr;
    Part* mpParts = nullptr;
    Polygon* mpPolygons = nullptr;
    Aux* mpAuxes = nullptr;
    Vertex* mpVertices = nullptr;
};
