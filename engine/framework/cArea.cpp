/*
 * Registers the area class and takes its default name from the class record.
 */
#include "cArea.h"

ZE_CLASS_DEFINE(cArea, ZeObject, Area)

const char* cArea::getAreaName() const { return getClassInfo()->getName(); }
