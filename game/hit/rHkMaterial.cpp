/*
 * Registers the material file as a kind of rHkCollision.
 */
#include "rHkMaterial.h"

ZE_CLASS_DEFINE(rHkMaterial, rHkCollision, Resource)
