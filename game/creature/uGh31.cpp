#include "uGh31.h"

ZE_CLASS_DEFINE_EX(uGh31, uGharl, Unit, 0x03310000, 0)
