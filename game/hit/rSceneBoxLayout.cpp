/*
 * Registers the scene-box layout class as a kind of cResource.
 */
#include "rSceneBoxLayout.h"

ZE_CLASS_DEFINE(rSceneBoxLayout, cResource, Resource)
