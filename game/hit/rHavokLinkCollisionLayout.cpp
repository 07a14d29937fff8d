/*
 * Registers the link-collision layout class as a kind of cResource.
 */
#include "rHavokLinkCollisionLayout.h"

ZE_CLASS_DEFINE(rHavokLinkCollisionLayout, cResource, Resource)
