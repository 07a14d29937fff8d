#include "uGh02.h"

ZE_CLASS_DEFINE_EX(uGh02, uGharl, Unit, 0x03020000, 0)
