#pragma once
// What the fighters and mechs ask of the path finder: the current area's path meshes, their nodes near a
// point and the next node of a route table. The path-finding system (sPathFind) implements it.
#include "ZeTypes.h"

class cPathNode;
struct ZeVector3;

class cGamePaths {
public:
    /// The path-finding system, or null.
    static cGamePaths* getInstance();

    // Defined with the path-finding system, without a virtual call.
    /// The current area has path mesh `mesh`.
    bool hasPathMesh(u32 mesh) const;
    /// The point of node `node` of mesh `mesh`, or null without that mesh or node.
    const ZeVector3* getNodePos(u32 mesh, u32 node) const;
    static const ZeVector3& getNodePos(const cPathNode& node);
    /// The way along the route at `node`: 1 to 32 in 32nds of a turn, 0 for none.
    static u8 getNodeDirection(const cPathNode& node);

    /// The node of mesh `mesh` at or nearest to `pos` (`cPathMesh::findNode` without a filter).
    virtual cPathNode* findNode(u32 mesh, const ZeVector3& pos, f32 radius, f32 height, u32 flags) const = 0;
    /// The nearest node of mesh `mesh` whose attribute word passes filter `filterNo` (0-5) against `value`.
    virtual cPathNode* findNodeFiltered(u32 mesh, const ZeVector3& pos, u32 value, u32 filterNo, f32 radius,
                                        f32 height, u32 flags) = 0;
    /// The number of the next node on the way between the nodes' list positions in route table `table`
    /// (table k goes with mesh k); -1 for no route.
    virtual s16 getNextNode(u32 table, const cPathNode* from, const cPathNode* to) const = 0;

protected:
    ~cGamePaths() = default;
};
