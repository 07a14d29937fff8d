#include "ColQuery.h"
#include "ZeCollisionTree.h"
#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "sMain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

// Node lists are written from every thread at once: each thread only touches its own slot's arrays.

namespace {

using P = ZeProperty;
using Node = sCollision::Node;

/// The calling thread's slot; -1 for a thread the main system does not know. Without a main system
/// there are no job threads and the caller is the main thread.
s32 threadSlot() { return sMain::spInstance ? sMain::spInstance->getJobIndex() : 0; }

/// Frees a slot array of every thread and allocates new ones of `n` entries (none for 0); false when
/// an allocation fails (nothing is left allocated then).
template <class T>
bool reallocate(T* (&arrays)[sCollision::kThreadNum], u32 n) {
    for (T*& array : arrays) {
        zeFreeAndClear(array);
    }
    if (n == 0)
        return true;
    for (T*& array : arrays) {
        array = static_cast<T*>(zeAlloc(ZeHeapSlot::System, size_t(n) * sizeof(T), 16));
        if (!array) {
            reallocate(arrays, 0);
            return false;
        }
        std::memset(static_cast<void*>(array), 0, size_t(n) * sizeof(T));
    }
    return true;
}

/// The kind of a sphere, capsule or box whose class agrees with it (the kind is a writable property);
/// none for every other geometry, which contacts nothing.
u32 shapeKind(const ZeGeometry* geometry) {
    const u32 kind = geometry ? geometry->mType : kZeGeomNone;
    const bool isAgreed = (kind == kZeGeomSphere && zeCast<ZeGeomSphere>(geometry)) ||
                          (kind == kZeGeomCapsule && zeCast<ZeGeomCapsule>(geometry)) ||
                          (kind == kZeGeomAabb && zeCast<ZeGeomAABB>(geometry)) ||
                          (kind == kZeGeomObb && zeCast<ZeGeomOBB>(geometry));
    return isAgreed ? kind : kZeGeomNone;
}

/// `geometry` as `T` when its agreed kind is `kind`.
template <class T>
const T* shapeAs(const ZeGeometry* geometry, u32 agreed, u32 kind) {
    return agreed == kind ? static_cast<const T*>(geometry) : nullptr;
}

/// The exact test of request shape `r` against target shape `n`, of the agreed kinds `rKind` and `nKind`;
/// `contact` describes `r`'s shape and its distance is the signed separation. Boxes never contact boxes;
/// other shapes never contact anything.
bool testShapes(const ZeGeometry* r, u32 rKind, const ZeGeometry* n, u32 nKind, ZeContact& contact) {
    const auto* nSphere = shapeAs<ZeGeomSphere>(n, nKind, kZeGeomSphere);
    const auto* nCapsule = shapeAs<ZeGeomCapsule>(n, nKind, kZeGeomCapsule);
    const auto* nAabb = shapeAs<ZeGeomAABB>(n, nKind, kZeGeomAabb);
    const auto* nObb = shapeAs<ZeGeomOBB>(n, nKind, kZeGeomObb);
    if (const auto* sphere = shapeAs<ZeGeomSphere>(r, rKind, kZeGeomSphere)) {
        const ZeSphere& s = sphere->mSphere;
        if (nSphere)
            return testSphereSphere(s, nSphere->mSphere, nullptr, &contact);
        if (nCapsule)
            return testCapsuleSphere(&contact, nCapsule->mCapsule, s, nullptr);
        if (nAabb)
            return testSphereAabb(nAabb->mAABB, s, &contact, nullptr);
        return nObb && testSphereObb(s, nObb->mOBB, &contact, nullptr);
    }
    if (const auto* capsule = shapeAs<ZeGeomCapsule>(r, rKind, kZeGeomCapsule)) {
        const ZeCapsule& c = capsule->mCapsule;
        if (nSphere)
            return testCapsuleSphere(nullptr, c, nSphere->mSphere, &contact);
        if (nCapsule)
            return testCapsuleCapsule(c, nCapsule->mCapsule, &contact);
        if (nAabb)
            return testCapsuleAabb(c, &contact, nAabb->mAABB, nullptr);
        return nObb && testCapsuleObb(c, &contact, nObb->mOBB, nullptr);
    }
    if (const auto* aabb = shapeAs<ZeGeomAABB>(r, rKind, kZeGeomAabb)) {
        // The box's nearest point to the sphere's centre or the capsule's axis, within the radius.
        if (nSphere) {
            closestPointOnAabb(aabb->mAABB, nSphere->mSphere.center(), &contact);
            contact.dist -= nSphere->mSphere.r;
        } else if (nCapsule) {
            const ZeCapsule& c = nCapsule->mCapsule;
            distanceSegmentAabb(aabb->mAABB, ZeLineSegment(c.p0, c.p1), &contact, nullptr);
            contact.dist -= c.r;
        } else {
            return false;
        }
        return contact.dist < 0.0f;
    }
    if (const auto* obb = shapeAs<ZeGeomOBB>(r, rKind, kZeGeomObb)) {
        if (nSphere)
            return testSphereObb(nSphere->mSphere, obb->mOBB, nullptr, &contact);
        return nCapsule && testCapsuleObb(nCapsule->mCapsule, nullptr, obb->mOBB, &contact);
    }
    return false;
}

constexpr u32 kGridCandidateMax = 256;  // more box overlaps than this and a request scans every target

/// The wider of a box's x and z extents; -1 for a box the grid does not take (not finite or inverted on
/// x or z; the empty box is inverted).
f32 gridBoxWidth(const ZeAabb& box) {
    const f32 x = box.max.x - box.min.x;
    const f32 z = box.max.z - box.min.z;
    if (!std::isfinite(box.min.x) || !std::isfinite(box.min.z) || !std::isfinite(x) || !std::isfinite(z) ||
        x < 0.0f || z < 0.0f)
        return -1.0f;
    return std::max(x, z);
}

}  // namespace

void sCollision::Node::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    static_assert(sizeof(mGroup) == sizeof(u64));
    list.add(P("mBBox", P::TypeAabb, 0, this, &mBBox));
    list.add(P("mGroup", P::TypeU64, 0, this, &mGroup));
    list.add(P("mpGeometry", P::TypeClassRef, 0, this, &mpGeometry));
    list.add(P("mData", P::TypeU32, 0, this, &mData));
    list.add(P("mDataPtr", P::TypeClassRef, 0, this, &mDataPtr));
}

sCollision::NodeList::~NodeList() {
    reallocate(mppNode, 0);
    reallocate(mpRequest, 0);
    reallocate(mpRequestBox, 0);
    zeFree(mpTarget);
    zeFree(mGrid.mpCellStart);
    zeFree(mGrid.mpIndex);
}

s32 sCollision::NodeList::Grid::cellOf(f32 v, u32 axis) const {
    // Clamped while still a float, so that far coordinates never overflow the conversion.
    const f32 cell = std::floor((v - mMin[axis]) * mInvCell);
    if (!(cell >= 0.0f))
        return -1;
    return cell >= f32(mDim[axis]) ? s32(mDim[axis]) : s32(cell);
}

bool sCollision::NodeList::Grid::build(const Target* targets, u32 targetNum, u32 requestNum) {
    mIsBuilt = false;
    if (!mpCellStart || !mpIndex || targetNum < kTargetMin || requestNum < 2)
        return false;
    f64 widthSum = 0.0;
    u32 widthNum = 0;
    for (u32 i = 0; i < targetNum; ++i) {
        const f32 width = gridBoxWidth(targets[i].mBox);
        if (width >= 0.0f) {
            widthSum += width;
            ++widthNum;
        }
    }
    if (widthNum == 0)
        return false;
    // Cells as wide as the targets on average; a box four times as wide is tested by every request.
    const f32 large = 4.0f * f32(widthSum / widthNum);
    f32 lo[2] = {FLT_MAX, FLT_MAX};
    f32 hi[2] = {-FLT_MAX, -FLT_MAX};
    f32 widest = 0.0f;
    for (u32 i = 0; i < targetNum; ++i) {
        const ZeAabb& box = targets[i].mBox;
        const f32 width = gridBoxWidth(box);
        if (width < 0.0f || width > large)
            continue;
        widest = std::max(widest, width);
        lo[0] = std::min(lo[0], box.min.x);
        lo[1] = std::min(lo[1], box.min.z);
        hi[0] = std::max(hi[0], box.min.x);
        hi[1] = std::max(hi[1], box.min.z);
    }
    const f32 span = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    if (!std::isfinite(span))
        return false;
    // The reach is widened beyond rounding, so that a request's first cell never misses a target whose
    // box starts one cell further back.
    const f32 magnitude = std::max({std::fabs(lo[0]), std::fabs(lo[1]), std::fabs(hi[0]), std::fabs(hi[1])});
    mReach = widest + 1e-5f * (magnitude + widest) + FLT_MIN;
    const u32 cellMax = std::min(kCellMax, 2 * targetNum);
    f32 cell = std::max({large * 0.25f, span / f32(cellMax), 1e-5f * magnitude, FLT_MIN});
    for (;;) {
        mMin[0] = lo[0];
        mMin[1] = lo[1];
        mInvCell = 1.0f / cell;
        mDim[0] = mDim[1] = cellMax;
        const s32 x = cellOf(hi[0], 0);
        const s32 z = cellOf(hi[1], 1);
        mDim[0] = u32(x) + 1;
        mDim[1] = u32(z) + 1;
        if (x < s32(cellMax) && z < s32(cellMax) && mDim[0] * mDim[1] <= cellMax)
            break;
        cell *= 1.5f;
    }
    // A counting sort by cell keeps each cell's targets in list order.
    const u32 cellNum = mDim[0] * mDim[1];
    std::memset(mpCellStart, 0, sizeof(u32) * (cellNum + 1));
    auto cellIndex = [&](const ZeAabb& box) {
        return u32(cellOf(box.min.z, 1)) * mDim[0] + u32(cellOf(box.min.x, 0));
    };
    auto isLarge = [&](const ZeAabb& box) {
        const f32 width = gridBoxWidth(box);
        return width < 0.0f || width > large;
    };
    for (u32 i = 0; i < targetNum; ++i) {
        if (!isLarge(targets[i].mBox))
            ++mpCellStart[cellIndex(targets[i].mBox) + 1];
    }
    for (u32 c = 0; c < cellNum; ++c)
        mpCellStart[c + 1] += mpCellStart[c];
    mCellTargetNum = mpCellStart[cellNum];
    u32 largeNum = 0;
    for (u32 i = 0; i < targetNum; ++i) {
        if (isLarge(targets[i].mBox))
            mpIndex[mCellTargetNum + largeNum++] = i;
        else
            mpIndex[mpCellStart[cellIndex(targets[i].mBox)]++] = i;
    }
    // The placing moved every start to the next cell's.
    for (u32 c = cellNum; c > 0; --c)
        mpCellStart[c] = mpCellStart[c - 1];
    mpCellStart[0] = 0;
    mIsBuilt = true;
    return true;
}

void sCollision::NodeList::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(P("TotalSize", P::TypeU32, 0, this, zePropertyGetter<&NodeList::getTotalSize>,
               zePropertySetter<&NodeList::setTotalSize>));
    list.add(P("RequestSize", P::TypeU32, 0, this, zePropertyGetter<&NodeList::getRequestSize>,
               zePropertySetter<&NodeList::setRequestSize>));
    list.add(P("mUsed", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mUsed));
    list.add(P("mDisp", P::TypeBool, 0, this, &mDisp));
}

bool sCollision::NodeList::addNode(Node* node) {
    const s32 slot = threadSlot();
    if (slot < 0 || mNodeNum[slot] >= mTotalSize)
        return false;
    mppNode[slot][mNodeNum[slot]++] = node;
    return true;
}

void sCollision::NodeList::setTotalSize(u32 n) {
    // Entries entered before belonged to the freed arrays.
    std::memset(mNodeNum, 0, sizeof(mNodeNum));
    zeFree(mpTarget);
    zeFree(mGrid.mpCellStart);
    zeFree(mGrid.mpIndex);
    mpTarget = nullptr;
    mGrid = Grid();
    mTargetNum = 0;
    mTotalSize = reallocate(mppNode, n) ? n : 0;
    if (mTotalSize) {
        mpTarget =
            static_cast<Target*>(zeAlloc(ZeHeapSlot::System, sizeof(Target) * kThreadNum * size_t(n), 16));
        if (!mpTarget) {
            reallocate(mppNode, 0);
            mTotalSize = 0;
            return;
        }
        // Without room for the grid every request scans the targets.
        mGrid.mpCellStart =
            static_cast<u32*>(zeAlloc(ZeHeapSlot::System, sizeof(u32) * (Grid::kCellMax + 1), 16));
        mGrid.mpIndex =
            static_cast<u32*>(zeAlloc(ZeHeapSlot::System, sizeof(u32) * kThreadNum * size_t(n), 16));
    }
}

void sCollision::NodeList::setRequestSize(u32 n) {
    std::memset(mRequestNum, 0, sizeof(mRequestNum));
    mRequestSize = reallocate(mpRequest, n) && reallocate(mpRequestBox, n) ? n : 0;
    if (mRequestSize == 0) {
        reallocate(mpRequest, 0);
        reallocate(mpRequestBox, 0);
    }
}

u32 sCollision::NodeList::getRequestTotal() const {
    u32 total = 0;
    for (u32 count : mRequestNum)
        total += count;
    return total;
}

ZeObject* sCollision::getNodeListObject(u32 index) const { return getNodeList(index); }

sCollision::Collider* sCollision::getThreadWork() {
    const s32 slot = threadSlot();
    return slot >= 0 ? &mCollider[slot] : nullptr;
}

bool sCollision::requestNode(Node* node, u32 mask) {
    bool isTaken = true;
    for (u32 k = 0; k < kNodeListMin; ++k) {
        NodeList* list = (mask >> k & 1u) && spInstance ? spInstance->getNodeList(k) : nullptr;
        if (list && !list->addNode(node))
            isTaken = false;
    }
    return isTaken;
}

void sCollision::addContact(Collider* work, Node* node, u32 mask, void* object, ContactCallback callback,
                            u32 value) {
    if (!work)
        return;
    const u32 slot = u32(work->mIndex);
    for (u32 k = 0; k < kNodeListMin; ++k) {
        NodeList* list = (mask >> k & 1u) ? getNodeList(k) : nullptr;
        if (!list || list->mRequestNum[slot] >= list->mRequestSize)
            continue;
        list->mpRequest[slot][list->mRequestNum[slot]++] = {node, mask, object, callback, value};
    }
}

void sCollision::resetNodeLists() {
    for (u32 k = 0; k < mNodeListNum; ++k) {
        NodeList& list = *mppNodeList[k];
        std::memset(list.mNodeNum, 0, sizeof(list.mNodeNum));
        std::memset(list.mRequestNum, 0, sizeof(list.mRequestNum));
        list.mUsed = 0;
    }
}

void sCollision::setNodeListNum(u32 n) {
    for (u32 k = 0; k < mNodeListNum; ++k)
        delete mppNodeList[k];
    zeFreeAndClear(mppNodeList);
    mNodeListNum = 0;
    if (n == 0)
        return;
    mppNodeList = static_cast<NodeList**>(zeAlloc(ZeHeapSlot::System, size_t(n) * sizeof(NodeList*), 16));
    if (!mppNodeList)
        return;
    for (u32 k = 0; k < n; ++k) {
        mppNodeList[k] = new NodeList;
        if (!mppNodeList[k])
            break;
        mNodeListNum = k + 1;
    }
}

bool sCollision::setNodeListSize(u32 mask, u32 total, u32 request, u32) {
    for (u32 k = 0; k < kNodeListMin; ++k) {
        if (NodeList* list = (mask >> k & 1u) ? getNodeList(k) : nullptr) {
            list->setTotalSize(total);
            list->setRequestSize(request);
        }
    }
    return true;
}

void sCollision::testNodeContacts(const NodeList& list, u32 first, u32 count) const {
    // Without targets no request has a contact to report.
    if (list.mTargetNum == 0)
        return;
    const NodeList::Grid& grid = list.mGrid;
    const bool isGridUsed = mUseTargetGrid && grid.mIsBuilt;
    u32 candidates[kGridCandidateMax];
    u32 number = 0;  // request number across the slots
    for (u32 slot = 0; slot < kThreadNum && count > 0; ++slot) {
        for (u32 i = 0; i < list.mRequestNum[slot] && count > 0; ++i, ++number) {
            if (number < first)
                continue;
            --count;
            const NodeList::Request& request = list.mpRequest[slot][i];
            Node* node = request.mpNode;
            const u32 kind = shapeKind(node->mpGeometry);
            // Without a callback nothing would be reported; a shape of no kind meets nothing.
            if (!request.mpCallback || kind == kZeGeomNone)
                continue;
            const ZeAabb box = list.mpRequestBox[slot][i];
            const uintptr_t group = node->mGroup;
            bool isTouched = false;
            auto test = [&](const NodeList::Target& target) {
                ZeContact contact;
                if (!testShapes(node->mpGeometry, kind, target.mpNode->mpGeometry, target.mShape, contact))
                    return;
                contact.dist = -contact.dist;  // the penetration depth
                request.mpCallback(request.mpObject, EventContact, node, target.mpNode, &contact,
                                   request.mValue);
                isTouched = true;
            };
            auto isMet = [&](const NodeList::Target& target) {
                return target.mGroup != group && colOverlaps(target.mBox, box);
            };
            // The grid's targets that the box meets, in list order; a box that reaches too many (or one
            // the grid cannot place) scans the whole list instead.
            u32 candidateNum = 0;
            bool isScanned = !isGridUsed || !std::isfinite(box.min.x) || !std::isfinite(box.min.z) ||
                             !std::isfinite(box.max.x) || !std::isfinite(box.max.z);
            if (!isScanned) {
                const s32 x0 = std::max(grid.cellOf(box.min.x - grid.mReach, 0), 0);
                const s32 z0 = std::max(grid.cellOf(box.min.z - grid.mReach, 1), 0);
                const s32 x1 = std::min(grid.cellOf(box.max.x, 0), s32(grid.mDim[0]) - 1);
                const s32 z1 = std::min(grid.cellOf(box.max.z, 1), s32(grid.mDim[1]) - 1);
                auto gather = [&](u32 from, u32 to) {
                    for (u32 k = from; k < to; ++k) {
                        const u32 index = grid.mpIndex[k];
                        if (!isMet(list.mpTarget[index]))
                            continue;
                        if (candidateNum == kGridCandidateMax)
                            return false;
                        candidates[candidateNum++] = index;
                    }
                    return true;
                };
                isScanned = !gather(grid.mCellTargetNum, list.mTargetNum);
                for (s32 z = z0; z <= z1 && !isScanned; ++z) {
                    const u32 row = u32(z) * grid.mDim[0];
                    if (x0 <= x1)
                        isScanned =
                            !gather(grid.mpCellStart[row + u32(x0)], grid.mpCellStart[row + u32(x1) + 1]);
                }
            }
            if (isScanned) {
                const NodeList::Target* end = list.mpTarget + list.mTargetNum;
                for (const NodeList::Target* target = list.mpTarget; target < end; ++target) {
                    if (isMet(*target))
                        test(*target);
                }
            } else {
                std::sort(candidates, candidates + candidateNum);
                for (u32 k = 0; k < candidateNum; ++k)
                    test(list.mpTarget[candidates[k]]);
            }
            if (isTouched)
                request.mpCallback(request.mpObject, EventTouched, node, nullptr, nullptr, request.mValue);
        }
    }
}

void sCollision::contactJob(void* object, uintptr_t, uintptr_t range) {
    const sCollision& system = *static_cast<const sCollision*>(object);
    const Range& r = system.mRange[range];
    system.testNodeContacts(*system.mppNodeList[r.mList], r.mFirst, r.mCount);
}

void sCollision::computeBatchBoxes(const BoxBatch& batch) const {
    const NodeList& list = *mppNodeList[batch.mList];
    const u32 end = batch.mFirst + batch.mCount;
    if (batch.mIsRequest) {
        const NodeList::Request* requests = list.mpRequest[batch.mSlot];
        ZeAabb* boxes = list.mpRequestBox[batch.mSlot];
        for (u32 i = batch.mFirst; i < end; ++i)
            boxes[i] = getGeometryBox(requests[i].mpNode->mpGeometry);
        return;
    }
    Node* const* nodes = list.mppNode[batch.mSlot];
    NodeList::Target* targets = list.mpTarget + list.mTargetFirst[batch.mSlot];
    for (u32 i = batch.mFirst; i < end; ++i) {
        Node* node = nodes[i];
        targets[i] = {getGeometryBox(node->mpGeometry), node->mGroup, node, shapeKind(node->mpGeometry)};
    }
}

void sCollision::boxJob(void* object, uintptr_t, uintptr_t batch) {
    const sCollision& system = *static_cast<const sCollision*>(object);
    system.computeBatchBoxes(system.mBoxBatch[batch]);
}

void sCollision::computeBoxes() {
    sMain* main = sMain::spInstance;
    const bool isThreaded = mMultiThreaded && main && main->getJobThreadNumFrame() > 1;
    u32 batchNum = 0;
    for (u32 k = 0; k < mNodeListNum; ++k) {
        NodeList& list = *mppNodeList[k];
        list.mTargetNum = 0;
        for (u32 slot = 0; slot < kThreadNum; ++slot) {
            list.mTargetFirst[slot] = list.mTargetNum;
            list.mTargetNum += list.mNodeNum[slot];
            for (const bool isRequest : {false, true}) {
                const u32 count = isRequest ? list.mRequestNum[slot] : list.mNodeNum[slot];
                for (u32 first = 0; first < count; first += kBoxBatchSize) {
                    const BoxBatch batch{k, slot, first, std::min(count - first, kBoxBatchSize), isRequest};
                    if (!isThreaded || batchNum == kBoxBatchMax) {
                        computeBatchBoxes(batch);
                        continue;
                    }
                    mBoxBatch[batchNum] = batch;
                    main->addJob(this, boxJob, batchNum++);
                }
            }
        }
    }
    if (batchNum > 0)
        main->runJobs(sMain::JobExtra);
    // A node entered in several lists has one box in each of their records: the nodes take theirs here,
    // on one thread, in the order of the records.
    for (u32 k = 0; k < mNodeListNum; ++k) {
        NodeList& list = *mppNodeList[k];
        for (u32 i = 0; i < list.mTargetNum; ++i)
            list.mpTarget[i].mpNode->mBBox = list.mpTarget[i].mBox;
        for (u32 slot = 0; slot < kThreadNum; ++slot) {
            for (u32 i = 0; i < list.mRequestNum[slot]; ++i)
                list.mpRequest[slot][i].mpNode->mBBox = list.mpRequestBox[slot][i];
        }
    }
}

void sCollision::move() {
    // Every box is computed before any contact job reads one.
    computeBoxes();
    if (mUseTargetGrid) {
        for (u32 k = 0; k < mNodeListNum; ++k) {
            NodeList& list = *mppNodeList[k];
            list.mGrid.build(list.mpTarget, list.mTargetNum, list.getRequestTotal());
        }
    }

    mRangeNum = 0;
    sMain* main = sMain::spInstance;
    if (mMultiThreaded && main) {
        const u32 threads = main->getJobThreadNumFrame() > 1 ? main->getJobThreadNumFrame() : 1;
        // One range per thread and list; when they would not fit the table, every chunk grows.
        u32 grow = 1;
        for (;; ++grow) {
            u32 ranges = 0;
            bool isWhole = true;
            for (u32 k = 0; k < mNodeListNum; ++k) {
                const u32 total = mppNodeList[k]->getRequestTotal();
                const u32 chunk = (total / threads > 1 ? total / threads : 1) * grow;
                ranges += (total + chunk - 1) / chunk;
                isWhole = isWhole && chunk >= total;
            }
            if (ranges <= kRangeMax || isWhole)
                break;
        }
        for (u32 k = 0; k < mNodeListNum; ++k) {
            const u32 total = mppNodeList[k]->getRequestTotal();
            const u32 chunk = (total / threads > 1 ? total / threads : 1) * grow;
            for (u32 first = 0; first < total; first += chunk) {
                const u32 count = total - first < chunk ? total - first : chunk;
                if (mRangeNum == kRangeMax) {
                    // More busy lists than the table holds: the rest run here.
                    testNodeContacts(*mppNodeList[k], first, count);
                    continue;
                }
                mRange[mRangeNum] = {k, first, count};
                main->addJob(this, contactJob, mRangeNum);
                ++mRangeNum;
            }
        }
        main->runJobs(sMain::JobExtra);
    } else {
        for (u32 k = 0; k < mNodeListNum; ++k)
            testNodeContacts(*mppNodeList[k], 0, mppNodeList[k]->getRequestTotal());
    }

    for (u32 k = 0; k < mNodeListNum; ++k) {
        const NodeList& list = *mppNodeList[k];
        for (u32 slot = 0; slot < kThreadNum; ++slot) {
            for (u32 i = 0; i < list.mRequestNum[slot]; ++i) {
                const NodeList::Request& request = list.mpRequest[slot][i];
                if (request.mpCallback)
                    request.mpCallback(request.mpObject, EventEnd, request.mpNode, nullptr, nullptr,
                                       request.mValue);
            }
        }
    }
    for (ZeCollisionTree* tree : mpCollisionTree) {
        if (tree)
            tree->update();
    }
}
