#pragma once
// The path graph: points, nodes with weighted links to their neighbours, and meshes of nodes.
#include "ZeArray.h"
#include "ZeVector.h"

class nodeData;
class cPathMesh;

/// One point of a path: a region box and the values a route search reads.
class cPathPoint : public ZeObject {
    ZE_CLASS(cPathPoint, ZeObject)
public:
    enum PointAttr : u8 {
        PointAttrEnter = 0x01,     // the route search may enter the point
        PointAttrUnusable = 0x02,  // the route data marks the node unusable
    };

    struct Region {
        ZeVector3 minpos;
        ZeVector3 maxpos;
    };

    void registerProperties(ZePropertyList& list) override;

    void copyFrom(const cPathPoint& point);
    /// Stores the corners; the position and the centre become the middle of the box.
    void setRegion(const ZeVector3& min, const ZeVector3& max);

    u32 mId = 0;     // node number within its mesh
    u32 mIndex = 0;  // position in the mesh's node list
    ZeVector3 mPos;
    Region mRegion;
    ZeVector3 mCenter;
    ZeVector3 mNormal;
    f32 mLength = 0.0f;
    f32 mCost = 0.0f;  // cost of entering the point
    u8 mPointAttr = PointAttrEnter;
};

/// A point with directed links to the neighbours that can be reached from it.
class cPathNode : public cPathPoint {
    ZE_CLASS(cPathNode, cPathPoint)
public:
    struct Link {
        cPathNode* mpNode = nullptr;
        f32 mLength = 0.0f;  // added to the path cost; also the corridor half-width of `cPathMesh::findNode`
        u8 mIsEnable = 0;
    };

    cPathNode() = default;
    ~cPathNode() override;
    cPathNode(const cPathNode&) = delete;
    cPathNode& operator=(const cPathNode&) = delete;

    void registerProperties(ZePropertyList& list) override;
    /// Called with the node's route record once the mesh build has filled the node.
    virtual void setup(const nodeData& record);

    /// Replaces the links by `n` enabled empty ones; false without memory, `mLinkNum` then stays `n`.
    bool setLinkNum(u32 n);
    bool setLink(u32 i, cPathNode* node, f32 length);
    /// The neighbour of an enabled link `i`, or null.
    cPathNode* getLink(u32 i) const;
    /// 0 for a slot out of range.
    f32 getLinkLength(u32 i) const;

    u32 mLinkNum = 0;
    Link* mpLink = nullptr;  // owned, from the "Unit" heap
    u32 mAttribute = 0;      // tested by the node filters; a route mark keeps its direction in the low byte
};

/// A node test of `cPathMesh::findNode` and the route search; `arg` is the caller's.
using cPathNodeFilter = bool (*)(void* arg, const cPathNode* node);

/// The six node tests of `cPathMesh::findNodeFiltered`, by filter number; `arg` is the mesh, whose
/// `mFilterValue` they compare with the node's attribute word.
extern const cPathNodeFilter pathNodeFilterTable[6];

/// An ordered list of path nodes, numbered by their list position.
class cPathMesh : public ZeObject {
    ZE_CLASS(cPathMesh, ZeObject)
public:
    static constexpr u32 kFilterNum = 6;

    cPathMesh();
    ~cPathMesh() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// Deletes every node and empties the list.
    void clearNodes();
    cPathNode* getNode(u32 i) const { return static_cast<cPathNode*>(mPathNodeList.get(i)); }
    u32 getNodeNum() const { return mPathNodeList.getLength(); }
    /// Makes `n` plain nodes numbered 0..n-1; false when the list cannot hold them (the list is then empty).
    bool createNodes(u32 n);
    /// As `createNodes` through a class record that is or derives from `cPathNode` (else false, nothing
    /// changed). A node the record cannot make is left out; the later ones keep their loop number.
    bool createNodesOf(u32 n, const ZeClassInfo* classInfo);
    /// With a filter argument: the accepted node nearest to `pos`. Without: the first node whose region
    /// meets the box from `pos` (`radius` sideways, `height` upwards only), else the nearer end of the
    /// nearest link whose length reaches `pos` (any link with bit 0 of `flags`); `outPoint` gets the
    /// closest point. Null when nothing qualifies.
    cPathNode* findNode(const ZeVector3& pos, f32 radius, f32 height, void* filterArg, cPathNodeFilter filter,
                        ZeVector3* outPoint, u32 flags);
    /// `findNode` with the mesh and row `filterNo` of `pathNodeFilterTable` as the filter, comparing
    /// with `value`; null for a filter number out of range.
    cPathNode* findNodeFiltered(const ZeVector3& pos, f32 radius, f32 height, u32 value, u32 filterNo,
                                ZeVector3* outPoint, u32 flags);
    /// The node whose loop number is `number`, or null.
    cPathNode* findNumber(u32 number) const;

    ZeArray mPathNodeList;  // owns the nodes
    u32 mAttr = 0;
    u32 mFilterValue = 0;
    u32 mDrawStartNode = 0;
    u32 mDrawEndNode = 0;
    u32 mDrawSpecialColor = 1;

private:
    bool makeNodes(u32 n, const ZeClassInfo* classInfo);
};
