#include "uGh1A.h"

ZE_CLASS_DEFINE_EX(uGh1A, uGharl, Unit, 0x031A0000, 0)
ZE_CLASS_DEFINE_EX(uGh1B, uGharl, Unit, 0x031B0000, 0)
