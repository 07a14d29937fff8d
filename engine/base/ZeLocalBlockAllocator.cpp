#include "ZeLocalBlockAllocator.h"

#if ZE_DX10
ZE_CLASS_DEFINE(ZeLocalBlockAllocator, ZeObject, Default)

ZeLocalBlockAllocator::~ZeLocalBlockAllocator() {
    if (mpBuffer)
        zeFree(mpBuffer);
    mpBuffer = nullptr;
    mCount[0] = mCount[1] = mCount[2] = 0;
    mWord[0] = mWord[1] = 0;
}
#endif
