#include "uIdCockpit01.h"

ZE_CLASS_DEFINE(uIdCockpit01, cUnit, Unit)
