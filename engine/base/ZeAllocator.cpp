/*
 * Keeps a list of live allocators, a table of heap slots and a short memory of regions whose
 * allocators are gone, and routes global new and delete through them. Allocation picks an
 * allocator by slot and falls back to a static default one. Freeing gets only an address, so it
 * looks for the allocator whose region holds it, then for a released region, and last uses the
 * static default. The list and the released regions share one lock; the slot table is read and
 * written without it.
 */
#include "ZeAllocator.h"

#include "ZeDefaultAllocator.h"
#include "ZeProperty.h"

#include <atomic>
#include <new>

ZE_CLASS_DEFINE(ZeAllocator, ZeObject, Static)

namespace {

// The allocator list and the static "Default" allocator are built on first use, so they exist from the
// first static initialiser on, and are never destroyed, so they outlive every static destructor.
struct AllocatorList {
    /// The region of an allocator that is gone.
    struct Released {
        // An empty entry is a null pair, which no block can fall inside, so lookups need no
        // separate test for it.
        const u8* mpBegin = nullptr;
        const u8* mpEnd = nullptr;
    };
    static constexpr u32 kReleasedMax = 32;

    ZeCriticalSection mLock;
    ZeAllocator* mEntry[ZeAllocator::kListMax] = {};
    u32 mCount = 0;
    Released mReleased[kReleasedMax] = {};
    u32 mReleasedNext = 0;  // the oldest entry, overwritten next
};

// Placement into static storage avoids the global operator new, which would come back here through
// the static default allocator's constructor while the list is still being built.
AllocatorList& allocatorList() {
    alignas(AllocatorList) static unsigned char storage[sizeof(AllocatorList)];
    static AllocatorList* list = new (storage) AllocatorList;
    return *list;
}

ZeAllocator& staticDefault() {
    alignas(ZeDefaultAllocator) static unsigned char storage[sizeof(ZeDefaultAllocator)];
    // The constructor enters the allocator in the list, which is therefore built first if need be.
    // The attributes are set inside the initialiser, so no caller gets the allocator without them.
    static ZeAllocator* allocator = [] {
        ZeDefaultAllocator* created = ::new (storage) ZeDefaultAllocator("Default", 0);
        created->setAttr(ZeAllocator::AttrLock | ZeAllocator::AttrSwitchLock);
        return created;
    }();
    return *allocator;
}

// Constant initialisation makes the slots null before any static constructor runs, so a new in
// such a constructor finds an empty slot and takes the static default.
constinit ZeAllocator* sSlot[size_t(ZeHeapSlot::Count)] = {};

}  // namespace

// Once the list is full a further allocator is left out of it, and list walks and findRegionOwner
// do not see it.
ZeAllocator::ZeAllocator(const char* name, u16 type) : mpName(name), mType(type) {
    AllocatorList& list = allocatorList();
    ZeScopedLock lock(list.mLock);
    if (list.mCount < kListMax)
        list.mEntry[list.mCount++] = this;
}

ZeAllocator::~ZeAllocator() {
    unregister();
    if (!mpRegionBegin)
        return;
    // A block of the region freed from now on (an object that outlived its heap) finds no owner.
    AllocatorList& list = allocatorList();
    ZeScopedLock lock(list.mLock);
    list.mReleased[list.mReleasedNext] = {mpRegionBegin, mpRegionEnd};
    // Wraps from 31 to 0, so the 33rd released region replaces the first.
    list.mReleasedNext = (list.mReleasedNext + 1) % AllocatorList::kReleasedMax;
}

void ZeAllocator::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    constexpr u16 kReadOnly = ZeProperty::FlagReadOnly;
    list.add(
        ZeProperty("mName", ZeProperty::TypeCString, kReadOnly | ZeProperty::FlagNoWrite, this, &mpName));
    list.add(ZeProperty("mType", ZeProperty::TypeU16, kReadOnly, this, &mType));
    // Unlike the other fields listed here, the attributes carry no read-only flag.
    list.add(ZeProperty("mAttr", ZeProperty::TypeU16, 0, this, &mAttr));
    list.add(ZeProperty("mTotalSize", ZeProperty::TypeU32, kReadOnly, this, &mTotalSize));
    list.add(ZeProperty("mUsedSize", ZeProperty::TypeU32, kReadOnly, this, &mUsedSize));
    list.add(ZeProperty("mMaxUsedSize", ZeProperty::TypeU32, kReadOnly, this, &mMaxUsedSize));
    // Computed values; nothing sets them.
    list.add(ZeProperty("Total", ZeProperty::TypeU32, kReadOnly, this,
                        zePropertyGetter<&ZeAllocator::getTotalSize>, nullptr));
    list.add(ZeProperty("Used", ZeProperty::TypeU32, kReadOnly, this,
                        zePropertyGetter<&ZeAllocator::getUsedSize>, nullptr));
    list.add(ZeProperty("Avail", ZeProperty::TypeU32, kReadOnly, this,
                        zePropertyGetter<&ZeAllocator::getAvailSize>, nullptr));
    list.add(ZeProperty("Map", ZeProperty::TypeU32, 0, this, zePropertyGetter<&ZeAllocator::getUsedSize>,
                        nullptr));
}

void ZeAllocator::unregister() {
    AllocatorList& list = allocatorList();
    ZeScopedLock lock(list.mLock);
    for (u32 i = 0; i < list.mCount; ++i) {
        if (list.mEntry[i] == this) {
            // The last entry fills the gap: removing B from A, B, C, D leaves A, D, C. Indices are
            // therefore not stable across removals. An allocator that is not in the list changes
            // nothing, so the destructor may call this after an earlier call.
            list.mEntry[i] = list.mEntry[--list.mCount];
            list.mEntry[list.mCount] = nullptr;
            return;
        }
    }
}

// The region is half-open, from begin up to but excluding begin + size. A null begin clears it,
// whatever the size, and the destructor then records nothing.
void ZeAllocator::setRegion(void* begin, size_t size) {
    mpRegionBegin = static_cast<u8*>(begin);
    mpRegionEnd = begin ? mpRegionBegin + size : nullptr;
    if (begin)
        claimMemory(begin, size);
}

bool ZeAllocator::isInReleasedRegion(const void* block) {
    AllocatorList& list = allocatorList();
    ZeScopedLock lock(list.mLock);
    for (const AllocatorList::Released& region : list.mReleased) {
        if (block >= region.mpBegin && block < region.mpEnd)
            return true;
    }
    return false;
}

// Call this when memory comes into use again: the system may hand out addresses that a gone heap
// once had, and zeFree would otherwise drop blocks there without freeing them.
void ZeAllocator::claimMemory(const void* begin, size_t size) {
    const u8* first = static_cast<const u8*>(begin);
    const u8* end = first + size;
    AllocatorList& list = allocatorList();
    ZeScopedLock lock(list.mLock);
    for (AllocatorList::Released& region : list.mReleased) {
        // Both ranges are half-open. For a released 0x1000 to 0x2000, a claim from 0x1F00 overlaps
        // and one from 0x2000 does not. Even a partial overlap forgets the whole entry.
        if (region.mpBegin < end && first < region.mpEnd)
            region = {};
    }
}

void ZeAllocator::setLockSwitch(bool on) { sLockSwitch.store(on); }

bool ZeAllocator::isLockSwitch() { return sLockSwitch.load(); }

u32 ZeAllocator::getListCount() {
    AllocatorList& list = allocatorList();
    ZeScopedLock lock(list.mLock);
    return list.mCount;
}

// An index past the end gives null, which covers a list that shrank after getListCount. The lock
// is held only for the call and does not keep the returned allocator alive.
ZeAllocator* ZeAllocator::getListEntry(u32 index) {
    AllocatorList& list = allocatorList();
    ZeScopedLock lock(list.mLock);
    return index < list.mCount ? list.mEntry[index] : nullptr;
}

ZeCriticalSection& ZeAllocator::listLock() { return allocatorList().mLock; }

ZeAllocator* ZeAllocator::findRegionOwner(const void* block) {
    AllocatorList& list = allocatorList();
    ZeScopedLock lock(list.mLock);
    for (u32 i = 0; i < list.mCount; ++i) {
        if (list.mEntry[i]->ownsRegion(block))
            return list.mEntry[i];
    }
    return nullptr;
}

// Depends on the order of the enumerators: an empty slot before Resource yields the static
// default, while one from Resource on yields null, which the caller must handle as zeAlloc does.
ZeAllocator* zeGetSlot(ZeHeapSlot slot) {
    if (slot == ZeHeapSlot::Static)
        return &staticDefault();
    ZeAllocator* allocator = sSlot[size_t(slot)];
    if (!allocator && slot < ZeHeapSlot::Resource)
        return &staticDefault();
    return allocator;
}

// Stores the pointer without taking ownership; null empties the slot and brings its fallback back.
// A request for Static or for a value past the table is ignored.
void zeSetSlot(ZeHeapSlot slot, ZeAllocator* allocator) {
    if (slot != ZeHeapSlot::Static && slot < ZeHeapSlot::Count)
        sSlot[size_t(slot)] = allocator;
}

void* zeAlloc(ZeHeapSlot slot, size_t size, u32 alignment) {
    // Checked before the narrowing below, where a size of 0x100000010 would turn into 16 and
    // return a block far too small.
    if (size > 0xFFFFFFFFu)
        return nullptr;
    ZeAllocator* allocator = zeGetSlot(slot);
    if (!allocator)
        allocator = &staticDefault();
    return allocator->alloc(u32(size), alignment);
}

void zeFree(void* block) {
    if (!block)
        return;
    // Tries the default heap before the search through the whole list. The table is read directly
    // because zeGetSlot would put the static default in place of an empty slot.
    ZeAllocator* preferred = sSlot[size_t(ZeHeapSlot::Default)];
    if (preferred && preferred->ownsRegion(block)) {
        preferred->free(block);
        return;
    }
    // Blocks outside every heap region come from the system through a default allocator, unless their
    // region went with its allocator: that memory is no longer there to give back.
    ZeAllocator* owner = ZeAllocator::findRegionOwner(block);
    // A live owner wins over a released region, so the released ones are consulted only when no
    // listed allocator claims the block.
    if (!owner && ZeAllocator::isInReleasedRegion(block))
        return;
    (owner ? owner : &staticDefault())->free(block);
}

void* allocDefault(u32 size) { return zeGetSlot(ZeHeapSlot::Default)->alloc(size, 16); }

void* allocStatic(u32 size) { return staticDefault().alloc(size, 16); }

// Global object allocation and release go through the default slot.
namespace {

void* globalAlloc(size_t size, size_t alignment) noexcept {
    // A request for zero bytes becomes one byte, as C++ wants a non-null pointer from new even
    // then. Alignments below 16 are raised to it; 64 stays 64.
    return zeAlloc(ZeHeapSlot::Default, size ? size : 1, u32(alignment < 16 ? 16 : alignment));
}

void* globalAllocOrThrow(size_t size, size_t alignment) {
    void* block = globalAlloc(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace

// The array, nothrow and aligned forms all end in globalAlloc, so a block from any of them can go
// back through zeFree.
void* operator new(size_t size) { return globalAllocOrThrow(size, 16); }
void* operator new[](size_t size) { return globalAllocOrThrow(size, 16); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return globalAlloc(size, 16); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return globalAlloc(size, 16); }
void* operator new(size_t size, std::align_val_t alignment) {
    return globalAllocOrThrow(size, size_t(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return globalAllocOrThrow(size, size_t(alignment));
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return globalAlloc(size, size_t(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return globalAlloc(size, size_t(alignment));
}
// The size and alignment passed to the delete forms are unused, because zeFree finds the owner
// from the address alone.
void operator delete(void* block) noexcept { zeFree(block); }
void operator delete[](void* block) noexcept { zeFree(block); }
void operator delete(void* block, size_t) noexcept { zeFree(block); }
void operator delete[](void* block, size_t) noexcept { zeFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { zeFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { zeFree(block); }
void operator delete(void* block, std::align_val_t) noexcept { zeFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { zeFree(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { zeFree(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { zeFree(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { zeFree(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { zeFree(block); }
