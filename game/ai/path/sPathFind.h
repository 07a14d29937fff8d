#pragma once
// The path-finding system: the path meshes of the current area, their route tables and the per-frame
// budget of the route searches that run over several frames.
#include "ZeArray.h"
#include "cSystem.h"

class cPathFind;
class cPathMesh;
class cPathNode;
class rLinkData;
class rRouteNode;
struct ZeVector3;

class sPathFind : public cSystem {
    ZE_CLASS(sPathFind, cSystem)
public:
    static constexpr u32 kSearchTableNum = 256;
    static constexpr u32 kFrameCycleLimit = 256;
    static constexpr u32 kRouteTableMax = 3;

    sPathFind();
    ~sPathFind() override;
    sPathFind(const sPathFind&) = delete;
    sPathFind& operator=(const sPathFind&) = delete;

    void registerProperties(ZePropertyList& list) override;
    /// Empties the search table and every mesh (the meshes stay) and releases the route tables.
    void cleanup() override;
    /// Shares `mFrameCycleLimit` expansions among the registered searches; runs none of them.
    void move() override;
    /// Bytes held by the system, its search table, meshes, nodes and links, counted at the fixed sizes of
    /// the system's record: 84, 4 a search slot, 48 a mesh, 128 a node and 12 a link.
    virtual u32 getMemorySize() const;

    u32 getPathMeshNum() const { return mAreaPathMeshList.getLength(); }
    /// Null when `mesh` is not below the mesh count.
    cPathMesh* getPathMesh(u32 mesh) const;
    /// Replaces the meshes by `n` new empty ones; false when one cannot be made (the list stays short).
    bool setPathMeshNum(u32 n);
    /// Deletes every mesh and frees the list.
    void clearPathMeshes();
    /// Builds mesh `mesh` from a route resource, its nodes made through `nodeClass` (a record of
    /// `cPathNode` or below) when given. False, the mesh unchanged, for a null resource, a missing mesh,
    /// another node class or a resource whose records do not cover its node count.
    bool buildPathMesh(u32 mesh, const rRouteNode* route, const ZeClassInfo* nodeClass = nullptr);
    bool buildPathMesh(const rRouteNode* route, const ZeClassInfo* nodeClass = nullptr);
    /// The node of mesh `mesh` at or nearest to `pos` (`cPathMesh::findNode` without a filter).
    virtual cPathNode* findNode(u32 mesh, const ZeVector3& pos, f32 radius, f32 height, u32 flags) const;
    /// The nearest node of mesh `mesh` whose attribute word passes filter `filterNo` (0-5) against `value`.
    virtual cPathNode* findNodeFiltered(u32 mesh, const ZeVector3& pos, u32 value, u32 filterNo, f32 radius,
                                        f32 height, u32 flags);
    /// The number of the next node on the way between the nodes' list positions in route table `table`;
    /// -1 for no route.
    virtual s16 getNextNode(u32 table, const cPathNode* from, const cPathNode* to) const;
    /// Entry (entry count / 2) * from + to of route table `table`: the rows are half the entry count long.
    /// -1 for a missing or empty table, 0 for an entry past the table's entries.
    s16 getNextNodeById(u32 table, u32 from, u32 to) const;
    /// Makes `n` (at most 3) empty route tables in place of the held ones.
    bool allocRouteTables(u32 n);
    /// Copies the header and the entries of a loaded table into route table `table`.
    bool copyRouteTable(u32 table, const rLinkData* source);
    void releaseRouteTables();
    u32 getRouteTableNum() const { return mRouteTableNum; }
    /// Route table `table`, or null.
    const rLinkData* getRouteTable(u32 table) const;
    /// Registers a search in the first empty slot; false when every slot is taken.
    bool addSearch(cPathFind* search);
    /// False when the search is not registered.
    bool removeSearch(cPathFind* search);
    /// Frees the search table and makes `n` empty slots; false when they cannot be allocated (then none).
    bool setSearchCapacity(u32 n);
    u32 getSearchCapacity() const { return mSearchTableNum; }
    u32 getShareClassEntryNum() const { return mShareClassEntryNum; }
    u32 getFrameCycleLimit() const { return mFrameCycleLimit; }
    void setFrameCycleLimit(u32 limit) { mFrameCycleLimit = limit; }

    /// The path system; set by the constructor, cleared by the destructor.
    static sPathFind* spInstance;

private:
    static void ignoreMesh(ZeObject*, const void*, u32) {}
    static void setMeshCount(ZeObject* owner, u32 n);
    void freeSearchTable();

    u32 mSearchTableNum = 0;                  // slots of the search table
    u32 mShareClassEntryNum = 0;              // occupied slots
    cPathFind** mppSearchTable = nullptr;     // owned, from the "Resource" heap; empty slots are null
    u32 mFrameCycleLimit = kFrameCycleLimit;  // expansions shared out per frame
    ZeArray mAreaPathMeshList;                // owns the meshes, by mesh number
    u32 mRouteTableNum = 0;
    rLinkData* mpRouteTable[kRouteTableMax] = {};  // owned; table k goes with mesh k
};
