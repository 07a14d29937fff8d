/*
 * Gives this plain resource class the record it is registered by.
 */
#include "rCharParam.h"

ZE_CLASS_DEFINE(rCharParam, cResource, Resource)
