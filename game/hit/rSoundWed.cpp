/*
 * Registers both raw sound-data resources as separate kinds of cResource.
 */
#include "rSoundWed.h"

ZE_CLASS_DEFINE(rSoundWed, cResource, Resource)
ZE_CLASS_DEFINE(rSoundRrd, cResource, Resource)
