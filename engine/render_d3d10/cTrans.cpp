#include "cTrans.h"

ZE_CLASS_DEFINE(cTrans, ZeObject, System)

u32 cTrans::sRecordIndex = 0;
u32 cTrans::sSLIIndex = 0;
