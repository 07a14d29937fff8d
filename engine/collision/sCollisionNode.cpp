#include "ColQuery.h"
#include "ZeCollisionTree.h"
#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "sMain.h"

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
        zeFree(array);
        array = nullptr;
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

template <class T>
const T* shapeOf(const ZeGeometry* geometry, u32 kind) {
    // The kind is a writable property, so the class is checked as well.
    return geometry && geometry->mType == kind ? zeCast<T>(geometry) : nullptr;
}

/// The exact test of request shape `r` against target shape `n`; `contact` describes `r`'s shape and its
/// distance is the signed separation. Boxes never contact boxes; other shapes never contact anything.
bool testShapes(const ZeGeometry* r, const ZeGeometry* n, ZeContact& contact) {
    const auto* nSphere = shapeOf<ZeGeomSphere>(n, kZeGeomSphere);
    const auto* nCapsule = shapeOf<ZeGeomCapsule>(n, kZeGeomCapsule);
    const auto* nAabb = shapeOf<ZeGeomAABB>(n, kZeGeomAabb);
    const auto* nObb = shapeOf<ZeGeomOBB>(n, kZeGeomObb);
    if (const auto* sphere = shapeOf<ZeGeomSphere>(r, kZeGeomSphere)) {
        const ZeSphere& s = sphere->mSphere;
        if (nSphere)
            return testSphereSphere(s, nSphere->mSphere, nullptr, &contact);
        if (nCapsule)
            return testCapsuleSphere(&contact, nCapsule->mCapsule, s, nullptr);
        if (nAabb)
            return testSphereAabb(nAabb->mAABB, s, &contact, nullptr);
        return nObb && testSphereObb(s, nObb->mOBB, &contact, nullptr);
    }
    if (const auto* capsule = shapeOf<ZeGeomCapsule>(r, kZeGeomCapsule)) {
        const ZeCapsule& c = capsule->mCapsule;
        if (nSphere)
            return testCapsuleSphere(nullptr, c, nSphere->mSphere, &contact);
        if (nCapsule)
            return testCapsuleCapsule(c, nCapsule->mCapsule, &contact);
        if (nAabb)
            return testCapsuleAabb(c, &contact, nAabb->mAABB, nullptr);
        return nObb && testCapsuleObb(c, &contact, nObb->mOBB, nullptr);
    }
    if (const auto* aabb = shapeOf<ZeGeomAABB>(r, kZeGeomAabb)) {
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
    if (const auto* obb = shapeOf<ZeGeomOBB>(r, kZeGeomObb)) {
        if (nSphere)
            return testSphereObb(nSphere->mSphere, obb->mOBB, nullptr, &contact);
        return nCapsule && testCapsuleObb(nCapsule->mCapsule, nullptr, obb->mOBB, &contact);
    }
    return false;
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
    zeFree(mpTarget);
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
    mpTarget = nullptr;
    mTargetNum = 0;
    mTotalSize = reallocate(mppNode, n) ? n : 0;
    if (mTotalSize) {
        mpTarget =
            static_cast<Target*>(zeAlloc(ZeHeapSlot::System, sizeof(Target) * kThreadNum * size_t(n), 16));
        if (!mpTarget) {
            reallocate(mppNode, 0);
            mTotalSize = 0;
        }
    }
}

void sCollision::NodeList::setRequestSize(u32 n) {
    std::memset(mRequestNum, 0, sizeof(mRequestNum));
    mRequestSize = reallocate(mpRequest, n) ? n : 0;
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
    zeFree(mppNodeList);
    mppNodeList = nullptr;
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
    u32 number = 0;  // request number across the slots
    for (u32 slot = 0; slot < kThreadNum && count > 0; ++slot) {
        for (u32 i = 0; i < list.mRequestNum[slot] && count > 0; ++i, ++number) {
            if (number < first)
                continue;
            --count;
            const NodeList::Request& request = list.mpRequest[slot][i];
            // Without a callback nothing would be reported.
            if (!request.mpCallback)
                continue;
            Node* node = request.mpNode;
            const ZeAabb box = node->mBBox;
            const uintptr_t group = node->mGroup;
            bool isTouched = false;
            const NodeList::Target* end = list.mpTarget + list.mTargetNum;
            for (const NodeList::Target* target = list.mpTarget; target < end; ++target) {
                if (target->mGroup == group || !colOverlaps(target->mBox, box))
                    continue;
                ZeContact contact;
                if (!testShapes(node->mpGeometry, target->mpNode->mpGeometry, contact))
                    continue;
                contact.dist = -contact.dist;  // the penetration depth
                request.mpCallback(request.mpObject, EventContact, node, target->mpNode, &contact,
                                   request.mValue);
                isTouched = true;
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

void sCollision::move() {
    // Every box is computed before any job reads one.
    for (u32 k = 0; k < mNodeListNum; ++k) {
        NodeList& list = *mppNodeList[k];
        list.mTargetNum = 0;
        for (u32 slot = 0; slot < kThreadNum; ++slot) {
            for (u32 i = 0; i < list.mNodeNum[slot]; ++i) {
                Node* node = list.mppNode[slot][i];
                node->mBBox = getGeometryBox(node->mpGeometry);
                list.mpTarget[list.mTargetNum++] = {node->mBBox, node->mGroup, node};
            }
            for (u32 i = 0; i < list.mRequestNum[slot]; ++i) {
                Node* node = list.mpRequest[slot][i].mpNode;
                node->mBBox = getGeometryBox(node->mpGeometry);
            }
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
