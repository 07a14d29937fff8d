/*
 * Registers the hit volume resource as a kind of cResource.
 */
#include "rHit.h"

ZE_CLASS_DEFINE(rHit, cResource, Resource)
