#include "uGh0f.h"

ZE_CLASS_DEFINE_EX(uGh0f, uGharl, Unit, 0x030F0000, 0)
