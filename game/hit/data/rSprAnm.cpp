/*
 * Defines only the class record; the header holds the methods.
 */
#include "rSprAnm.h"

ZE_CLASS_DEFINE(rSprAnm, cResource, Resource)
