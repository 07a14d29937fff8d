/*
 * Defines the shared light system pointer, which starts out null.
 */
#include "cRenderLight.h"

cRenderLight* cRenderLight::spInstance = nullptr;
