/*
 * Gives the raw file resource the record it is registered by.
 */
#include "rHkCollision.h"

ZE_CLASS_DEFINE(rHkCollision, cResource, Resource)
