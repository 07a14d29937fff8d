#include "uGh12.h"

ZE_CLASS_DEFINE_EX(uGh12, uGharl, Unit, 0x03120000, 0)
