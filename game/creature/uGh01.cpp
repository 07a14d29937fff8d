#include "uGh01.h"

ZE_CLASS_DEFINE_EX(uGh01, uGharl, Unit, 0x03010000, 0)
