#include "sVelderTool.h"

ZE_CLASS_DEFINE(sVelderTool, sTool, System)
