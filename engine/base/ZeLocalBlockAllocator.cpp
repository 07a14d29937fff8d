/*
 * Compiled only under ZE_DX10; destroying the object frees its buffer.
 */
#include "ZeLocalBlockAllocator.h"

#if ZE_DX10
ZE_CLASS_DEFINE(ZeLocalBlockAllocator, ZeObject, Default)

ZeLocalBlockAllocator::~ZeLocalBlockAllocator() { zeFree(mpBuffer); }
#endif
