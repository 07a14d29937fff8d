#include "uIdPause00.h"

ZE_CLASS_DEFINE(uIdPause00, cUnit, Unit)
