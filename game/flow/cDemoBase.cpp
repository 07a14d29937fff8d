#include "cDemoBase.h"

ZE_CLASS_DEFINE(cDemoBase, ZeObject, Area)
