#include "uGh0B.h"

ZE_CLASS_DEFINE_EX(uGh0B, uGharl, Unit, 0x030B0000, 0)
