#include "uGh08.h"

ZE_CLASS_DEFINE_EX(uGh08, uGharl, Unit, 0x03080000, 0)
