/*
 * Registers the push-apart volume resource as a kind of cResource.
 */
#include "rObjAdj.h"

ZE_CLASS_DEFINE(rObjAdj, cResource, Resource)
