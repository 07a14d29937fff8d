#include "aInit.h"

ZE_CLASS_DEFINE(aInit, cAreaBase, Area)
