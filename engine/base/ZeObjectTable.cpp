#include "ZeObjectTable.h"

#include "ZeMemory.h"

#include <cstring>

ZeObjectTable::ZeObjectTable() {
    mppObject = static_cast<ZeObject**>(zeAlloc(ZeHeapSlot::Temp, kCapacity * sizeof(ZeObject*), 16));
    mpFlag = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kCapacity, 16));
    if (mppObject)
        std::memset(mppObject, 0, kCapacity * sizeof(ZeObject*));
    if (mpFlag)
        std::memset(mpFlag, 0, kCapacity);
}

ZeObjectTable::~ZeObjectTable() {
    zeFree(mppObject);
    zeFree(mpFlag);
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
    mppObject[mCount] = object;
    mpFlag[mCount] = 0;
    return s32(mCount++);
}
