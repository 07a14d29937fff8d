/*
 * Builds the nodes of a path mesh and finds the node at or near a position. A node owns its link
 * array and the mesh's auto-deleting list owns the nodes, so link pointers last only until the
 * list is cleared. Nodes are numbered as they are made and stay in that order, which the number
 * lookup relies on. Filtered lookups pick a test from a table, and the tests read their comparison
 * value from the mesh, so it has to be stored first.
 */
#include "cPathMesh.h"

#include "ZeDistance.h"
#include "ZeMath.h"
#include "ZeProperty.h"

#include <cstring>

ZE_CLASS_DEFINE(cPathPoint, ZeObject, System)
ZE_CLASS_DEFINE(cPathNode, cPathPoint, System)
ZE_CLASS_DEFINE_ALIGNED(cPathMesh, ZeObject, System, 32)

namespace {

constexpr u16 kPointFlags = ZeProperty::FlagReadOnly | ZeProperty::FlagNoWrite;

// The cast is unchecked, so any caller of the table's tests must pass a `cPathMesh` as `arg`.
const cPathMesh& meshOf(void* arg) { return *static_cast<const cPathMesh*>(arg); }

// Every bit of the value must be set: with value 6, attribute 7 passes and attribute 2 does not.
// Value 0 accepts every non-null node.
bool filterAll(void* arg, const cPathNode* node) {
    const u32 v = meshOf(arg).mFilterValue;
    return node && (node->mAttribute & v) == v;
}

bool filterAny(void* arg, const cPathNode* node) {
    return node && (node->mAttribute & meshOf(arg).mFilterValue) != 0;
}

bool filterNotAll(void* arg, const cPathNode* node) {
    const u32 v = meshOf(arg).mFilterValue;
    return !node || (node->mAttribute & v) != v;
}

bool filterNone(void* arg, const cPathNode* node) {
    return !node || (node->mAttribute & meshOf(arg).mFilterValue) == 0;
}

bool filterEqual(void* arg, const cPathNode* node) {
    return node && node->mAttribute == meshOf(arg).mFilterValue;
}

bool filterDiffer(void* arg, const cPathNode* node) {
    return !node || node->mAttribute != meshOf(arg).mFilterValue;
}

// The bounds are closed, so boxes that merely touch count. Height reaches upwards only: with
// `pos.y` 5 and `height` 2 a region must meet 5 to 7, and one that ends at 4.9 is missed.
bool overlapsQuery(const cPathPoint::Region& region, const ZeVector3& pos, f32 radius, f32 height) {
    return region.minpos.x <= pos.x + radius && region.maxpos.x >= pos.x - radius &&
           region.minpos.y <= pos.y + height && region.maxpos.y >= pos.y &&
           region.minpos.z <= pos.z + radius && region.maxpos.z >= pos.z - radius;
}

}  // namespace

// The order is the filter number callers pass, so rows must keep their places. Rows 0 and 2, 1 and
// 3, and 4 and 5 are opposites.
const cPathNodeFilter pathNodeFilterTable[cPathMesh::kFilterNum] = {filterAll,  filterAny,   filterNotAll,
                                                                    filterNone, filterEqual, filterDiffer};

void cPathPoint::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mId", P::TypeU32, kPointFlags, this, &mId));
    list.add(P("mPos", P::TypeVector3, kPointFlags, this, &mPos));
    list.add(P("mRegion.minpos", P::TypeVector3, kPointFlags, this, &mRegion.minpos));
    list.add(P("mRegion.maxpos", P::TypeVector3, kPointFlags, this, &mRegion.maxpos));
    list.add(P("mCenter", P::TypeVector3, kPointFlags, this, &mCenter));
    list.add(P("mNormal", P::TypeVector3, kPointFlags, this, &mNormal));
    list.add(P("mLength", P::TypeF32, kPointFlags, this, &mLength));
    list.add(P("mCost", P::TypeF32, kPointFlags, this, &mCost));
    list.add(P("mPointAttr", P::TypeU8, kPointFlags, this, &mPointAttr));
}

void cPathPoint::copyFrom(const cPathPoint& point) {
    mId = point.mId;
    mIndex = point.mIndex;
    mPos = point.mPos;
    mRegion = point.mRegion;
    mCenter = point.mCenter;
    mNormal = point.mNormal;
    mLength = point.mLength;
    mCost = point.mCost;
    mPointAttr = point.mPointAttr;
}

// Corners (0,0,0) and (4,2,6) give the position (2,1,3). The normal and length are reset, so they
// have to be set after this call.
void cPathPoint::setRegion(const ZeVector3& min, const ZeVector3& max) {
    mRegion.minpos = min;
    mRegion.maxpos = max;
    mPos = (min + max) * 0.5f;
    mCenter = mPos;
    mNormal = ZeVector3();
    mLength = 0.0f;
}

cPathNode::~cPathNode() { zeFree(mpLink); }

void cPathNode::registerProperties(ZePropertyList& list) {
    cPathPoint::registerProperties(list);
    list.add(ZeProperty("mLinkNum", ZeProperty::TypeU32, kPointFlags, this, &mLinkNum));
}

void cPathNode::setup(const nodeData&) {}

// Every new link starts enabled.
bool cPathNode::setLinkNum(u32 n) {
    zeFreeAndClear(mpLink);
    // Set before the allocation, so after a failure the count is `n` with no array behind it; this
    // is why the accessors test `mpLink` as well as the index.
    mLinkNum = n;
    if (n == 0)
        return true;
    auto* links = static_cast<Link*>(zeAlloc(ZeHeapSlot::Unit, size_t(n) * sizeof(Link), 16));
    if (!links)
        return false;
    for (u32 i = 0; i < n; ++i) {
        new (links + i) Link;
        links[i].mIsEnable = 1;
    }
    mpLink = links;
    return true;
}

bool cPathNode::setLink(u32 i, cPathNode* node, f32 length) {
    if (!mpLink || i >= mLinkNum)
        return false;
    mpLink[i].mpNode = node;
    mpLink[i].mLength = length;
    return true;
}

cPathNode* cPathNode::getLink(u32 i) const {
    return mpLink && i < mLinkNum && mpLink[i].mIsEnable ? mpLink[i].mpNode : nullptr;
}

f32 cPathNode::getLinkLength(u32 i) const { return mpLink && i < mLinkNum ? mpLink[i].mLength : 0.0f; }

cPathMesh::cPathMesh() { mPathNodeList.setAutoDelete(true); }

void cPathMesh::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mPathNodeList", P::TypeClass, kPointFlags, this, &mPathNodeList));
    list.add(P("mAttr", P::TypeU32, 0, this, &mAttr));
    list.add(P("mDrawStartNode", P::TypeU32, P::FlagNoWrite, this, &mDrawStartNode));
    list.add(P("mDrawEndNode", P::TypeU32, P::FlagNoWrite, this, &mDrawEndNode));
    list.add(P("mDrawSpecialColor", P::TypeU32, P::FlagNoWrite, this, &mDrawSpecialColor));
}

void cPathMesh::clearNodes() { mPathNodeList.clear(); }

bool cPathMesh::createNodes(u32 n) { return makeNodes(n, nullptr); }

// The class is checked before anything is cleared, because `makeNodes` casts whatever the record
// creates straight to `cPathNode`.
bool cPathMesh::createNodesOf(u32 n, const ZeClassInfo* classInfo) {
    if (!classInfo || !classInfo->derivesFrom(&cPathNode::sClassRecord))
        return false;
    return makeNodes(n, classInfo);
}

// The nodes are made of `classInfo`'s class when given; each node's id and index are its number among the
// `n`, a node that cannot be made being left out.
bool cPathMesh::makeNodes(u32 n, const ZeClassInfo* classInfo) {
    clearNodes();
    if (n > 0) {
        mPathNodeList.setCapacity(n);
        if (mPathNodeList.getCapacity() < n)
            return false;
    }
    for (u32 i = 0; i < n; ++i) {
        cPathNode* node = classInfo ? static_cast<cPathNode*>(classInfo->create()) : new cPathNode;
        // The loop number is spent even when no node is made: if number 1 of 4 fails, positions 0,
        // 1, 2 hold the indices 0, 2, 3.
        if (!node)
            continue;
        node->mId = i;
        node->mIndex = i;
        mPathNodeList.add(node);
    }
    mDrawStartNode = 0;
    mDrawEndNode = mPathNodeList.getLength() - 1;
    return true;
}

cPathNode* cPathMesh::findNode(const ZeVector3& pos, f32 radius, f32 height, void* filterArg,
                               cPathNodeFilter filter, ZeVector3* outPoint, u32 flags) {
    const u32 num = mPathNodeList.getLength();
    f32 best = kZeFloatMax;
    // With a filter argument distance alone decides; `radius`, `height` and `flags` are not read.
    // The strict comparison keeps the earlier of two equally near nodes.
    if (filterArg) {
        cPathNode* found = nullptr;
        for (u32 i = 0; i < num; ++i) {
            cPathNode* node = getNode(i);
            if (!node || !filter || !filter(filterArg, node))
                continue;
            const f32 d = lengthSq(node->mPos - pos);
            if (d < best) {
                best = d;
                found = node;
            }
        }
        if (found && outPoint)
            *outPoint = found->mPos;
        return found;
    }
    cPathNode* bestNode = nullptr;
    cPathNode* bestNeighbour = nullptr;
    ZeVector3 closest;
    for (u32 i = 0; i < num; ++i) {
        cPathNode* node = getNode(i);
        if (!node)
            continue;
        // A region hit ends the search at once, ahead of any link found so far, and leaves
        // `outPoint` unwritten.
        if (overlapsQuery(node->mRegion, pos, radius, height))
            return node;
        for (u32 j = 0; j < node->mLinkNum && node->mpLink; ++j) {
            cPathNode* neighbour = node->getLink(j);
            // Each two-way link is looked at once, from its lower-numbered end.
            if (!neighbour || neighbour->mIndex < i)
                continue;
            f32 t = 0.0f;
            const f32 d = distanceSqPointSegment(ZeLineSegment(node->mPos, neighbour->mPos), pos, &t);
            // Distances are squared, so a link of length 3 reaches `pos` while `d` is at most 9.
            // Bit 0 of `flags` lifts that limit, but the link must still beat the best one.
            const f32 reach = node->mpLink[j].mLength;
            if ((reach * reach >= d || (flags & 1) != 0) && d < best) {
                best = d;
                bestNode = node;
                bestNeighbour = neighbour;
                closest = node->mPos + (neighbour->mPos - node->mPos) * t;
            }
        }
    }
    if (!bestNode)
        return nullptr;
    if (outPoint)
        *outPoint = closest;
    // Equal distances go to the neighbour. `outPoint` is the spot on the link, not the position of
    // the node returned.
    return lengthSq(bestNeighbour->mPos - pos) <= lengthSq(bestNode->mPos - pos) ? bestNeighbour : bestNode;
}

cPathNode* cPathMesh::findNodeFiltered(const ZeVector3& pos, f32 radius, f32 height, u32 value, u32 filterNo,
                                       ZeVector3* outPoint, u32 flags) {
    if (filterNo >= kFilterNum)
        return nullptr;
    // The value stays in the mesh after the call until the next filtered lookup overwrites it.
    // Passing `this` as the argument is what selects the filtered branch of `findNode`.
    mFilterValue = value;
    return findNode(pos, radius, height, this, pathNodeFilterTable[filterNo], outPoint, flags);
}

cPathNode* cPathMesh::findNumber(u32 number) const {
    // The list is in loop-number order; a node left out by `createNodesOf` shifts the later ones down.
    cPathNode* node = getNode(number);
    if (node && node->mIndex == number)
        return node;
    // Missing nodes only move later ones down, so a node's position never exceeds its index and
    // the search can stop at `number`. With indices 0, 2, 3, looking for 2 first meets 3 at
    // position 2, then halves the range 0 to 2 and hits position 1.
    u32 low = 0, high = number < getNodeNum() ? number : getNodeNum();
    while (low < high) {
        const u32 mid = low + (high - low) / 2;
        cPathNode* probe = getNode(mid);
        if (probe->mIndex == number)
            return probe;
        if (probe->mIndex < number)
            low = mid + 1;
        else
            high = mid;
    }
    return nullptr;
}
