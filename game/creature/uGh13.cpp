#include "uGh13.h"

ZE_CLASS_DEFINE_EX(uGh13, uGharl, Unit, 0x03130000, 0)
