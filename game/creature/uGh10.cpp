#include "uGh10.h"

ZE_CLASS_DEFINE_EX(uGh10, uGharl, Unit, 0x03100000, 0)
