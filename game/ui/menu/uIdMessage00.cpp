#include "uIdMessage00.h"

ZE_CLASS_DEFINE(uIdMessage00, cUnit, Unit)
