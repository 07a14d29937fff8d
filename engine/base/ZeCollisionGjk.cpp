/*
 * Defines the class registration of both solver records, only under ZE_DX10.
 */
#include "ZeCollisionGjk.h"

#if ZE_DX10
ZE_CLASS_DEFINE(ZeCollisionGjk, ZeObject, Default)
ZE_CLASS_DEFINE(ZeCollisionEpa, ZeObject, Default)
#endif
