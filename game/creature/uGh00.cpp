#include "uGh00.h"

ZE_CLASS_DEFINE_EX(uGh00, uGharl, Unit, 0x03000000, 0)
