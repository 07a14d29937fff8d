#include "uGh0D.h"

ZE_CLASS_DEFINE_EX(uGh0D, uGharl, Unit, 0x030D0000, 0)
