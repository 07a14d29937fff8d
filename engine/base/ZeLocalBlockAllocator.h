#pragma once
// Local block pool record; the class exists in the Direct3D 10 program only.
#include "ZeObject.h"

#if ZE_DX10
class ZeLocalBlockAllocator : public ZeObject {
    ZE_CLASS(ZeLocalBlockAllocator, ZeObject)
public:
    ZeLocalBlockAllocator() = default;
    ~ZeLocalBlockAllocator() override;

    u32 getCount(u32 index) const { return mCount[index]; }
    void* getBuffer() const { return mpBuffer; }

private:
    u32 mCount[3] = {};
    void* mpBuffer = nullptr;  // freed through the default slot
    [[maybe_unused]] u32 mWord[2] = {};
};
#endif
