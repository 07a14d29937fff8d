/*
 * Gives the stage material resource the record it is registered by.
 */
#include "rHkMaterial.h"

ZE_CLASS_DEFINE(rHkMaterial, cResource, Resource)
