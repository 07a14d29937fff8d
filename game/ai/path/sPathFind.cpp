/*
 * Keeps the path meshes, the pending incremental searches and the route tables, and splits one
 * per-frame budget of expansions among the searches. Meshes and tables are owned here, while
 * searches are held by pointer and never deleted. `move` only hands out budgets, which the
 * searches spend in their own update, so it has to run before them. Meshes must be made before
 * they can be filled from a route, and route tables allocated before they are copied into.
 */
#include "sPathFind.h"

#include "ZeProperty.h"
#include "cPathFind.h"
#include "rLinkData.h"
#include "rRouteNode.h"

#include <cstring>

ZE_CLASS_DEFINE(sPathFind, cSystem, System)

sPathFind* sPathFind::spInstance = nullptr;

namespace {

// The record sizes the memory report counts, whatever the host's layout.
constexpr u64 kSystemSize = 84;
constexpr u64 kSearchSlotSize = 4;
constexpr u64 kMeshSize = 48;
constexpr u64 kNodeSize = 128;
constexpr u64 kLinkSize = 12;

}  // namespace

sPathFind::sPathFind() {
    spInstance = this;
    mAreaPathMeshList.setAutoDelete(true);
    setSearchCapacity(kSearchTableNum);
    cleanup();
}

sPathFind::~sPathFind() {
    // Another instance may have taken the pointer over since, so it is cleared only while it still
    // points here.
    if (spInstance == this)
        spInstance = nullptr;
    freeSearchTable();
    clearPathMeshes();
    releaseRouteTables();
}

void sPathFind::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mAreaPathMeshList", P::TypeClassRef, P::FlagArray, this,
               zePropertyGetter<&sPathFind::getPathMesh>, &ignoreMesh,
               zePropertyCountGetter<&sPathFind::getPathMeshNum>, &setMeshCount));
    list.add(P("mFrameCycleLimit", P::TypeU32, 0, this, &mFrameCycleLimit));
    list.add(P("mShareClassEntryNum", P::TypeU32, P::FlagReadOnly, this, &mShareClassEntryNum));
}

// The search table keeps its size and the meshes keep their numbers but lose their nodes, so node
// pointers taken earlier are invalid afterwards.
void sPathFind::cleanup() {
    if (mppSearchTable)
        std::memset(static_cast<void*>(mppSearchTable), 0, size_t(mSearchTableNum) * sizeof(cPathFind*));
    mShareClassEntryNum = 0;
    for (u32 i = 0; i < getPathMeshNum(); ++i) {
        if (cPathMesh* mesh = getPathMesh(i))
            mesh->clearNodes();
    }
    releaseRouteTables();
}

void sPathFind::move() {
    if (!mppSearchTable || mShareClassEntryNum == 0)
        return;
    // The return above rules out a division by zero. A limit of 100 among 3 searches gives 33
    // each, the remainder being dropped. With a limit of 2 and 5 searches the share is 0, so each
    // gets 1 and still advances, although the total then exceeds the limit.
    const u32 share = mFrameCycleLimit / mShareClassEntryNum;
    const u32 budget = share > 0 ? share : 1;
    for (u32 i = 0; i < mSearchTableNum; ++i) {
        if (mppSearchTable[i])
            mppSearchTable[i]->mCycleBudget = budget;
    }
}

// The bytes the path system accounts for: its own, the search slots, and every mesh with its nodes and links.
u32 sPathFind::getMemorySize() const {
    // Summed in 64 bits and cut to 32 at the end. A mesh of 10 nodes with 4 links each adds 48 +
    // 10 * (128 + 4 * 12) = 1808; empty link slots count too.
    u64 size = kSystemSize + u64(mSearchTableNum) * kSearchSlotSize;
    for (u32 i = 0; i < getPathMeshNum(); ++i) {
        const cPathMesh* mesh = getPathMesh(i);
        if (!mesh)
            continue;
        size += kMeshSize;
        for (u32 j = 0; j < mesh->getNodeNum(); ++j) {
            if (const cPathNode* node = mesh->getNode(j))
                size += kNodeSize + u64(node->mLinkNum) * kLinkSize;
        }
    }
    return u32(size);
}

cPathMesh* sPathFind::getPathMesh(u32 mesh) const {
    return static_cast<cPathMesh*>(mAreaPathMeshList.get(mesh));
}

// On a failed allocation the list keeps only the meshes made so far.
bool sPathFind::setPathMeshNum(u32 n) {
    clearPathMeshes();
    mAreaPathMeshList.setLength(n);
    if (mAreaPathMeshList.getLength() != n)
        return false;
    for (u32 i = 0; i < n; ++i) {
        auto* mesh = new cPathMesh;
        if (!mesh) {
            // The slots from `i` on never got a mesh, so auto-delete is off while they are cut
            // away; it goes back on because the list still owns the meshes before them.
            mAreaPathMeshList.setAutoDelete(false);
            mAreaPathMeshList.setLength(i);
            mAreaPathMeshList.setAutoDelete(true);
            return false;
        }
        mAreaPathMeshList.set(i, mesh);
    }
    return true;
}

void sPathFind::clearPathMeshes() { mAreaPathMeshList.clear(); }

bool sPathFind::buildPathMesh(u32 meshNo, const rRouteNode* route, const ZeClassInfo* nodeClass) {
    cPathMesh* mesh = getPathMesh(meshNo);
    if (!route || !mesh)
        return false;
    // The argument checks come before the node creation, which deletes the old nodes, so a route
    // refused by them leaves the mesh as it was.
    if (nodeClass && !nodeClass->derivesFrom(&cPathNode::sClassRecord))
        return false;
    const u32 num = route->getNodeNum();
    // A resource made in memory may count more nodes than it holds.
    if (num > 0 && !route->getNode(num - 1))
        return false;
    if (!(nodeClass ? mesh->createNodesOf(num, nodeClass) : mesh->createNodes(num)))
        return false;
    for (u32 at = 0; at < mesh->getNodeNum(); ++at) {
        cPathNode* node = mesh->getNode(at);
        // List position and record number differ once a node was left out, so the record is chosen
        // by `mIndex`, not by `at`.
        const u32 i = node->mIndex;
        const nodeData& record = *route->getNode(i);
        node->mId = i;
        node->setRegion(record.mMinPos, record.mMaxPos);
        // Usable means bit 0 clear and bit 1 set: of the values 0 to 3 only 2 qualifies. An
        // unusable node stays in the mesh, so the numbering holds.
        if ((record.mHitFlag & 1) != 0 || (record.mHitFlag & 2) == 0)
            node->mPointAttr |= cPathPoint::PointAttrUnusable;
        const u32 linkNum =
            record.mLinkNum < nodeData::kUsedLinkMax ? record.mLinkNum : nodeData::kUsedLinkMax;
        node->setLinkNum(linkNum);
        for (u32 j = 0; j < linkNum; ++j) {
            const nodeLink& link = record.mNodeLink[j];
            // Links into nodes outside the resource, or into unusable ones, stay empty.
            if (link.mLinkId >= num)
                continue;
            // The target's record is tested instead of its node, since a higher-numbered node has
            // not got its attributes yet. The slot number `j` is kept, so links match the record's
            // order even with empty ones between.
            const u8 hitFlag = route->getNode(link.mLinkId)->mHitFlag;
            if ((hitFlag & 1) == 0 && (hitFlag & 2) != 0)
                node->setLink(j, mesh->findNumber(link.mLinkId), link.mFCost);
        }
        node->mAttribute = record.mAttribute;
        // Called last so that an override sees this node filled; nodes later in the list are still
        // unfilled.
        node->setup(record);
    }
    return true;
}

bool sPathFind::buildPathMesh(const rRouteNode* route, const ZeClassInfo* nodeClass) {
    return buildPathMesh(0, route, nodeClass);
}

cPathNode* sPathFind::findNode(u32 mesh, const ZeVector3& pos, f32 radius, f32 height, u32 flags) const {
    cPathMesh* found = getPathMesh(mesh);
    return found ? found->findNode(pos, radius, height, nullptr, nullptr, nullptr, flags) : nullptr;
}

cPathNode* sPathFind::findNodeFiltered(u32 mesh, const ZeVector3& pos, u32 value, u32 filterNo, f32 radius,
                                       f32 height, u32 flags) {
    cPathMesh* found = getPathMesh(mesh);
    return found ? found->findNodeFiltered(pos, radius, height, value, filterNo, nullptr, flags) : nullptr;
}

s16 sPathFind::getNextNode(u32 table, const cPathNode* from, const cPathNode* to) const {
    if (table >= mRouteTableNum || !from || !to)
        return -1;
    return getNextNodeById(table, from->mIndex, to->mIndex);
}

s16 sPathFind::getNextNodeById(u32 table, u32 from, u32 to) const {
    const rLinkData* links = getRouteTable(table);
    if (!links || links->mLinkDataHead.mDataNum == 0)
        return -1;
    // Counted in 64 bits so that a large number never wraps onto an entry of the table.
    const u64 entry = u64(links->mLinkDataHead.mDataNum / 2) * from + to;
    return entry < links->mLinkDataHead.mDataNum ? links->getLink(u32(entry)) : 0;
}

// Every table is tried even after one fails; the answer says whether all were made.
bool sPathFind::allocRouteTables(u32 n) {
    if (n > kRouteTableMax)
        return false;
    releaseRouteTables();
    mRouteTableNum = n;
    bool isMade = true;
    for (u32 i = 0; i < n; ++i) {
        mpRouteTable[i] = new rLinkData;
        isMade = isMade && mpRouteTable[i];
    }
    return isMade;
}

// The table is emptied before the copy, so a failed resize leaves it empty.
bool sPathFind::copyRouteTable(u32 table, const rLinkData* source) {
    if (table >= mRouteTableNum || !source || !mpRouteTable[table])
        return false;
    rLinkData& target = *mpRouteTable[table];
    const linkDataHead& head = source->mLinkDataHead;
    target.unload();
    target.mLinkDataHead.mDataNum = 0;
    if (head.mDataNum > 0 && !target.resizeLinks(head.mDataNum))
        return false;
    target.mLinkDataHead.mVersion = head.mVersion;
    target.mLinkDataHead.mReserved[0] = head.mReserved[0];
    target.mLinkDataHead.mReserved[1] = head.mReserved[1];
    for (u32 i = 0; i < head.mDataNum; ++i)
        target.setLink(i, source->getLink(i));
    return true;
}

void sPathFind::releaseRouteTables() {
    // Goes over every slot whatever the count and nulls each one, so a second call finds nothing
    // to delete.
    for (rLinkData*& table : mpRouteTable) {
        delete table;
        table = nullptr;
    }
    mRouteTableNum = 0;
}

const rLinkData* sPathFind::getRouteTable(u32 table) const {
    return table < mRouteTableNum ? mpRouteTable[table] : nullptr;
}

// Takes the first free slot. The search must not be in the table already: a second entry would
// count as another share, and `removeSearch` clears one slot per call.
bool sPathFind::addSearch(cPathFind* search) {
    if (!search || !mppSearchTable)
        return false;
    for (u32 i = 0; i < mSearchTableNum; ++i) {
        if (!mppSearchTable[i]) {
            mppSearchTable[i] = search;
            ++mShareClassEntryNum;
            return true;
        }
    }
    return false;
}

bool sPathFind::removeSearch(cPathFind* search) {
    if (!search || !mppSearchTable)
        return false;
    for (u32 i = 0; i < mSearchTableNum; ++i) {
        if (mppSearchTable[i] == search) {
            // The slot becomes a hole for a later `addSearch`; nothing moves. The count drops only
            // for a search that was found, so removing one twice does not lower it twice.
            mppSearchTable[i] = nullptr;
            --mShareClassEntryNum;
            return true;
        }
    }
    return false;
}

// Room for `n` pending incremental searches, all empty; the old table is freed first.
bool sPathFind::setSearchCapacity(u32 n) {
    freeSearchTable();
    if (n == 0)
        return true;
    const size_t bytes = size_t(n) * sizeof(cPathFind*);
    auto** table = static_cast<cPathFind**>(zeAlloc(ZeHeapSlot::Resource, bytes, 16));
    if (!table)
        return false;
    std::memset(static_cast<void*>(table), 0, bytes);
    mppSearchTable = table;
    mSearchTableNum = n;
    return true;
}

// Writing the count property replaces all meshes: the present ones are deleted even when the
// number stays the same.
void sPathFind::setMeshCount(ZeObject* owner, u32 n) { static_cast<sPathFind*>(owner)->setPathMeshNum(n); }

// Frees the table, not the searches in it. The count is reset too, so that later shares are not
// reckoned with entries that are gone.
void sPathFind::freeSearchTable() {
    zeFreeAndClear(mppSearchTable);
    mSearchTableNum = 0;
    mShareClassEntryNum = 0;
}
