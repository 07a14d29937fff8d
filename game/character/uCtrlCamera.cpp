#include "uCtrlCamera.h"

ZE_CLASS_DEFINE(uCtrlCamera, uControl, Unit)
