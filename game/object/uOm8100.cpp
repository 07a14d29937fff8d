#include "uOm8100.h"

ZE_CLASS_DEFINE_EX(uOm8100, uOm, Unit, uOm8100::kClassId, 0)
ZE_CLASS_DEFINE_EX(uOm8101, uOm8100, Unit, uOm8101::kClassId, 0)
