#include "uGh0A.h"

ZE_CLASS_DEFINE_EX(uGh0A, uGharl, Unit, 0x030A0000, 0)
