#pragma once
// Allocator base, the list of live allocators and the allocators' lock switch.
#include "ZeCriticalSection.h"
#include "ZeObject.h"

#include <atomic>

class ZeAllocator : public ZeObject {
    ZE_CLASS(ZeAllocator, ZeObject)
public:
    enum : u16 {
        AttrLock = 0x02,        // lock around every operation
        AttrSwitchLock = 0x04,  // lock only while the allocators' lock switch is on
        AttrZeroFill = 0x80,    // new blocks are zero-filled
    };
    static constexpr u32 kListMax = 1024;

    ZeAllocator(const char* name, u16 type);
    ~ZeAllocator() override;

    /// A block of `size` bytes whose address is a multiple of `alignment` (a power of two), or null.
    virtual void* alloc(u32 size, u32 alignment) = 0;
    /// Null is ignored.
    virtual void free(void* block) = 0;
    /// The size that was asked for; 0 for null.
    virtual u32 getSize(void* block) = 0;

    /// Name, kind, attribute bits and sizes, and the computed "Total", "Used", "Avail" and "Map".
    void registerProperties(ZePropertyList& list) override;

    /// Removes the allocator from the allocator list; nothing happens when it is not listed.
    void unregister();
    /// True when `block` lies in memory this allocator carves its blocks from.
    bool ownsRegion(const void* block) const { return block >= mpRegionBegin && block < mpRegionEnd; }

    const char* getName() const { return mpName; }
    u16 getType() const { return mType; }
    u16 getAttr() const { return mAttr; }
    void setAttr(u16 attr) { mAttr = attr; }
    u32 getUsedSize() const { return mUsedSize; }
    u32 getTotalSize() const { return mTotalSize; }
    u32 getAvailSize() const { return mTotalSize - mUsedSize; }

    /// The process-wide switch that the main system turns on during parallel job dispatches.
    static void setLockSwitch(bool on);
    static bool isLockSwitch();
    static u32 getListCount();
    static ZeAllocator* getListEntry(u32 index);
    /// Guards the allocator list and every reservation and release of system memory.
    static ZeCriticalSection& listLock();
    /// The allocator whose region holds `block`, or null.
    static ZeAllocator* findRegionOwner(const void* block);
    /// True when `block` lies in the region of an allocator that is gone, and nothing took that memory since.
    static bool isInReleasedRegion(const void* block);
    /// Memory from the system at `begin`: no released region overlapping it is remembered any longer.
    static void claimMemory(const void* begin, size_t size);

protected:
    /// Whether this call takes the lock: always (0x02) or while the switch is on (0x04).
    bool needsLock() const {
        return (mAttr & AttrLock) ||
               ((mAttr & AttrSwitchLock) && sLockSwitch.load(std::memory_order_relaxed));
    }
    void setRegion(void* begin, size_t size);

    u32 mUsedSize = 0;
    u32 mMaxUsedSize = 0;
    u32 mTotalSize = 0;
    const char* mpName = nullptr;
    u16 mType = 0;
    u16 mAttr = AttrSwitchLock;
    ZeCriticalSection mLock;

private:
    static inline constinit std::atomic<bool> sLockSwitch{false};

    u8* mpRegionBegin = nullptr;
    u8* mpRegionEnd = nullptr;
};
