/*
 * Manages the registered collision meshes: the fixed slots, the growing table of per-mesh records
 * with their part transforms, and the properties that publish both. Registering a mesh checks it,
 * gives it to a free slot, and the slot then takes a record from the table and keeps its index.
 * Slot and record each hold their own reference on the mesh, so emptying a slot has to clear the
 * record as well. Record and part tables hold pointers, so resizing them leaves the surviving
 * objects where they are.
 */
#include "sCollision.h"

#include "ZeCollisionTree.h"
#include "ZeError.h"
#include "ZeProperty.h"

#include <cstring>

ZE_CLASS_DEFINE(sCollision, cSystem, System)
ZE_CLASS_DEFINE(sCollision::List, ZeObject, System)
ZE_CLASS_DEFINE(sCollision::Sbc, ZeObject, System)
ZE_CLASS_DEFINE(sCollision::Sbc::Parts, ZeObject, System)
ZE_CLASS_DEFINE(sCollision::Node, ZeObject, System)
ZE_CLASS_DEFINE(sCollision::NodeList, ZeObject, System)
ZE_CLASS_DEFINE(sCollision::Collider, ZeObject, System)

sCollision* sCollision::spInstance = nullptr;

namespace {

using P = ZeProperty;

/// cos(degree), taken as the sine of its complement.
f32 cosineOfDegree(f32 degree) { return std::sin((90.0f - degree) * kZePi / 180.0f); }

}  // namespace

sCollision::sCollision() {
    spInstance = this;
    // The slots need their owner before a mesh is set, since they take their records through it.
    for (List& list : mSbcList)
        list.mpOwner = this;
    for (u32 i = 0; i < kThreadNum; ++i)
        mCollider[i].mIndex = s32(i);
    setNodeListNum(kNodeListMin);
    setNodeListSize(1, 128, 64, 0x10000);
    setSlopeLimits(mSlopeDegree, mWallDegree);
}

// Keeps the degrees and the cosines derived from them in step. The defaults of 45 and 80 degrees
// give about 0.707 and 0.174.
void sCollision::setSlopeLimits(f32 slopeDegree, f32 wallDegree) {
    mSlopeDegree = slopeDegree;
    mWallDegree = wallDegree;
    mSlopeCos = cosineOfDegree(mSlopeDegree);
    mWallCos = cosineOfDegree(mWallDegree);
}

void sCollision::setDefaultMaterial(const char* tag) {
    u32 i = 0;
    // Copies at most four characters and leaves room for the terminator: "STONE" becomes "STON". A
    // null tag gives an empty string.
    for (; tag && tag[i] && i + 1 < sizeof(mDefaultMaterial); ++i)
        mDefaultMaterial[i] = tag[i];
    mDefaultMaterial[i] = 0;
}

sCollision::~sCollision() {
    // The records go first. The slots still carry their indices, but with a table size of 0 the
    // range check in List::setResource skips them, and clearLists then only drops the slots' own
    // references.
    setSbcNum(0);
    clearLists();
    setNodeListNum(0);
    if (spInstance == this)
        spInstance = nullptr;
}

void sCollision::cleanup() {
    for (ZeCollisionTree*& tree : mpCollisionTree)
        tree = nullptr;
    clearLists();
}

void sCollision::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    list.addGroup(this, "Static Collision Detector");
    list.add(P("mDefaultType", P::TypeU32, 0, this, &mDefaultType));
    list.add(P("mSlopeDegree", P::TypeF32, 0, this, &mSlopeDegree));
    list.add(P("mWallDegree", P::TypeF32, 0, this, &mWallDegree));
    list.add(P("Show Model", P::TypeBool, 0, this, &mShowModel));
    list.add(P("Show Root  AABB", P::TypeBool, 0, this, &mShowRootAabb));
    list.add(P("Show Parts AABB", P::TypeBool, 0, this, &mShowPartsAabb));
    list.add(P("Show AABB-Tree", P::TypeBool, 0, this, &mShowAabbTree));
    list.addGroupEnd(this);
    list.addGroup(this, "SBC List");
    list.add(P("mSbcList", P::TypeClass, P::FlagArray, this, &mSbcList[0], kListNum));
    list.addGroupEnd(this);
    list.addGroup(this, "Collision Tree List");
    list.add(P("mpCollisionTree", P::TypeClassRef, P::FlagArray | P::FlagReference, this, &mpCollisionTree[0],
               kTreeNum));
    list.addGroupEnd(this);
    list.add(P("mMultiThreaded", P::TypeBool, P::FlagNoWrite, this, &mMultiThreaded));
    list.addGroup(this, "ResourceInfo");
    // The records are reached through accessors, not a field address, because the table is
    // reallocated when its size changes.
    list.add(P("Sbc", P::TypeClass, P::FlagArray, this, zePropertyGetter<&sCollision::getSbcObject>, nullptr,
               zePropertyCountGetter<&sCollision::getSbcCount>,
               zePropertyCountSetter<&sCollision::setSbcNum>));
    list.addGroupEnd(this);
    list.addGroup(this, "Object NodeList");
    list.add(P("NodeList", P::TypeClass, P::FlagArray, this, zePropertyGetter<&sCollision::getNodeListObject>,
               nullptr, zePropertyCountGetter<&sCollision::getNodeListNum>,
               zePropertyCountSetter<&sCollision::setNodeListNum>));
    list.addGroupEnd(this);
}

// Defined here because converting to the base class needs the complete Sbc, which the header
// defines after sCollision.
ZeObject* sCollision::getSbcObject(u32 index) const { return getSbc(index); }

sCollision::List* sCollision::addList(rCollision* resource, u32 type, bool forceNew) {
    if (!resource)
        return nullptr;
    cSystemLock guard(*this);
    if (!forceNew) {
        // All slots are searched for the mesh before a free one is taken: with slot 0 empty and
        // the mesh in slot 3, a single combined pass would register it twice.
        for (List& list : mSbcList) {
            if (list.mpSbc == resource)
                return &list;
        }
    }
    for (List& list : mSbcList) {
        if (list.mpSbc)
            continue;
        // Queries walk the tables without checks of their own.
        if (!resource->check()) {
            debugPrintf("sCollision: %s: the collision mesh is refused\n", resource->getPath());
            return nullptr;
        }
        list.setResource(resource);
        list.mType = type;
        return &list;
    }
    return nullptr;
}

void sCollision::clearLists() {
    cSystemLock guard(*this);
    for (List& list : mSbcList) {
        // Taken while this thread already holds the outer lock, so the lock has to allow nesting.
        cSystemLock slot(*this);
        if (list.mpSbc)
            list.setResource(nullptr);
    }
}

bool sCollision::setListActive(List* list, bool active) {
    // False can mean a null list, an empty slot or a slot that was inactive.
    return list && list->mpSbc ? list->setActive(active) : false;
}

u32 sCollision::getListNum() const {
    u32 count = 0;
    for (const List& list : mSbcList)
        count += list.mpSbc ? 1 : 0;
    return count;
}

// Returns -1 when memory runs out. A null resource yields an empty record.
s32 sCollision::allocSbc(rCollision* resource) {
    u32 index = 0;
    // Stops at a record without a mesh; entries that have no record at all are passed over, not
    // filled.
    while (index < mSbcNum && (!mppSbc[index] || mppSbc[index]->getResource()))
        ++index;
    if (index == mSbcNum) {
        const u32 count = mSbcNum;
        setSbcNum(count + 1);
        // setSbcNum reports failure only by leaving the count as it was.
        if (mSbcNum != count + 1)
            return -1;
        mppSbc[index] = new Sbc;
        if (!mppSbc[index])
            return -1;
    }
    Sbc& record = *mppSbc[index];
    record.setResource(nullptr);
    // Going through 0 discards the old parts. Setting the same count directly would return early
    // and leave the previous mesh's transforms in place.
    record.setPartsNum(0);
    record.setResource(resource);
    record.setPartsNum(resource ? resource->getPartNum() : 0);
    return s32(index);
}

void sCollision::setSbcNum(u32 n) {
    // Records past the new end are deleted before the new table is allocated, so they are gone
    // even if that allocation fails.
    for (u32 i = n; i < mSbcNum; ++i)
        delete mppSbc[i];
    if (n == 0) {
        zeFreeAndClear(mppSbc);
        mSbcNum = 0;
        return;
    }
    auto* table = static_cast<Sbc**>(zeAlloc(ZeHeapSlot::System, size_t(n) * sizeof(Sbc*), 16));
    if (!table) {
        // When shrinking, the old table stays but its tail is already deleted, so the count must
        // still drop; when growing, the old count stands.
        mSbcNum = n < mSbcNum ? n : mSbcNum;
        return;
    }
    std::memset(table, 0, size_t(n) * sizeof(Sbc*));
    const u32 kept = n < mSbcNum ? n : mSbcNum;
    if (kept)
        std::memcpy(table, mppSbc, size_t(kept) * sizeof(Sbc*));
    zeFree(mppSbc);
    mppSbc = table;
    mSbcNum = n;
}

sCollision::List::~List() {
    // Releases directly without touching the record table: the slots are members of the system, so
    // they are destroyed after its destructor body has freed that table.
    if (mpSbc)
        mpSbc->release();
    zeFree(mpPartFlags);
}

void sCollision::List::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(P("mDisp", P::TypeBool, 0, this, &mDisp));
    list.add(P("mActive", P::TypeBool, 0, this, &mActive));
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    // Assigned through setResource, so a change of mesh also swaps the record and resets the part
    // flags.
    list.addResource(this, "mpSbc", zePropertyGetter<&List::getResource>,
                     zePropertySetter<&List::setResource>);
    list.add(P("PartsNum", P::TypeU32, 0, this, zePropertyGetter<&List::getPartsNum>,
               zePropertySetter<&List::setPartsNum>));
}

bool sCollision::List::setActive(bool active) {
    const bool previous = mActive;
    mActive = active;
    return previous;
}

bool sCollision::List::setDisp(bool disp) {
    const bool previous = mDisp;
    mDisp = disp;
    return previous;
}

void sCollision::List::setResource(rCollision* resource) {
    // The explicit test for -1 is needed because its low 16 bits would read as index 65535. The
    // old record is freed before a new one is requested, so the search in allocSbc can reuse it.
    if (mSbcIndex != -1 && mpOwner && u32(mSbcIndex & 0xFFFF) < mpOwner->getSbcNum()) {
        if (Sbc* record = mpOwner->getSbc(u32(mSbcIndex & 0xFFFF))) {
            record->setResource(nullptr);
            record->setPartsNum(0);
        }
    }
    mSbcIndex = -1;
    cResource::holdRef(mpSbc, resource);
    if (resource) {
        setPartsNum(resource->getPartNum());
        if (mpOwner)
            mSbcIndex = mpOwner->allocSbc(resource);
    } else {
        setPartsNum(0);
    }
    // setPartsNum carries old flags over, and returns early for an equal count, so parts disabled
    // for the previous mesh are enabled again here.
    if (mpPartFlags)
        std::memset(mpPartFlags, 1, mPartsNum);
}

void sCollision::List::setPartsNum(u32 n) {
    if (n == mPartsNum)
        return;
    u8* flags = nullptr;
    if (n) {
        flags = static_cast<u8*>(zeAlloc(ZeHeapSlot::System, n, 16));
        // On failure the old array and its count both stay, so they still match.
        if (!flags)
            return;
        // Growing from flags 1, 0, 1 to five parts gives 1, 0, 1, 1, 1.
        std::memset(flags, 1, n);
        if (mpPartFlags)
            std::memcpy(flags, mpPartFlags, n < mPartsNum ? n : mPartsNum);
    }
    zeFree(mpPartFlags);
    mpPartFlags = flags;
    mPartsNum = n;
}

sCollision::Sbc::~Sbc() {
    // Setting null and 0 releases the mesh reference and deletes every part.
    setResource(nullptr);
    setPartsNum(0);
}

void sCollision::Sbc::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(P("Parts", P::TypeClass, P::FlagArray, this, zePropertyGetter<&Sbc::getPartsObject>, nullptr,
               zePropertyCountGetter<&Sbc::getPartsNum>, zePropertyCountSetter<&Sbc::setPartsNum>));
}

ZeObject* sCollision::Sbc::getPartsObject(u32 index) const { return getParts(index); }

void sCollision::Sbc::setResource(rCollision* resource) { cResource::holdRef(mpResource, resource); }

void sCollision::Sbc::setPartsNum(u32 n) {
    if (n == mPartsNum)
        return;
    Parts** parts = nullptr;
    if (n) {
        parts = static_cast<Parts**>(zeAlloc(ZeHeapSlot::System, size_t(n) * sizeof(Parts*), 16));
        if (!parts)
            return;
        std::memset(parts, 0, size_t(n) * sizeof(Parts*));
    }
    // Surviving parts move over by pointer and keep their matrices. Going from 4 to 6 keeps four
    // and makes two; going from 4 to 2 deletes parts 2 and 3. For 0 the new table stays null and
    // neither loop that writes to it runs.
    const u32 kept = n < mPartsNum ? n : mPartsNum;
    for (u32 i = 0; i < kept; ++i)
        parts[i] = mppParts[i];
    for (u32 i = kept; i < n; ++i)
        parts[i] = new Parts;
    for (u32 i = n; i < mPartsNum; ++i)
        delete mppParts[i];
    zeFree(mppParts);
    mppParts = parts;
    mPartsNum = n;
}
