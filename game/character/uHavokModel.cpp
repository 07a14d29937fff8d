#include "uHavokModel.h"

ZE_CLASS_DEFINE(uHavokModel, uCoord, Unit)
