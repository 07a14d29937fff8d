#include "aInit2.h"

ZE_CLASS_DEFINE(aInit2, cAreaBase, Area)
