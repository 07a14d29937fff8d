#include "aVelderDemo.h"

ZE_CLASS_DEFINE(aVelderDemo, cAreaBase, Area)
