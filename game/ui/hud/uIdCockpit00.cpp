#include "uIdCockpit00.h"

ZE_CLASS_DEFINE(uIdCockpit00, cUnit, Unit)
