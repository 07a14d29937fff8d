/*
 * Registers the constraint layout class as a kind of cResource.
 */
#include "rHavokConstraintLayout.h"

ZE_CLASS_DEFINE(rHavokConstraintLayout, cResource, Resource)
