/*
 * Keeps object pointers and flags in arrays indexed by id, with one bit per id marking slots in
 * use. The three arrays share one allocation, so freeing mpUsed frees them together. add() takes
 * ids in rising order from mCount, and find() searches only below that count.
 */
#include "ZeObjectTable.h"

#include "ZeMemory.h"

#include <cstring>

namespace {

constexpr u32 kUsedBytes = ZeObjectTable::kCapacity / 8;

}  // namespace

ZeObjectTable::ZeObjectTable() {
    // One block: the used bits, the object pointers, the flags.
    auto* block = static_cast<u8*>(
        zeAlloc(ZeHeapSlot::Temp, kUsedBytes + kCapacity * sizeof(ZeObject*) + kCapacity, 16));
    if (!block)
        return;
    // Only the bits need clearing, since use() resets a slot's pointer and flag when it first
    // marks it.
    std::memset(block, 0, kUsedBytes);
    mpUsed = reinterpret_cast<u64*>(block);
    mppObject = reinterpret_cast<ZeObject**>(block + kUsedBytes);
    mpFlag = block + kUsedBytes + kCapacity * sizeof(ZeObject*);
}

ZeObjectTable::~ZeObjectTable() { zeFree(mpUsed); }

u32 ZeObjectTable::use(u32 id) {
    id &= kCapacity - 1;
    if (!isUsed(id)) {
        mpUsed[id >> 6] |= u64(1) << (id & 63);
        mppObject[id] = nullptr;
        mpFlag[id] = 0;
    }
    return id;
}

s32 ZeObjectTable::find(const ZeObject* object) const {
    for (u32 id = 0; id < mCount; ++id) {
        if (mppObject[id] == object)
            return s32(id);
    }
    return -1;
}

s32 ZeObjectTable::add(ZeObject* object) {
    if (mCount >= kCapacity)
        return -1;
    const u32 id = use(mCount++);
    mppObject[id] = object;
    // use() leaves an already marked slot untouched, so the flag is reset here too.
    mpFlag[id] = 0;
    return s32(id);
}
