#include "uCtrlCamera.h"

ZE_CLASS_DEFINE_EX(uCtrlCamera, uControl, Unit, 0x10100000, 0)
