#include "uCtrlPlayer.h"

ZE_CLASS_DEFINE(uCtrlPlayer, uControl, Unit)
