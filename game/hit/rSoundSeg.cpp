/*
 * Registers the sound segment resource as a kind of cResource.
 */
#include "rSoundSeg.h"

ZE_CLASS_DEFINE(rSoundSeg, cResource, Resource)
