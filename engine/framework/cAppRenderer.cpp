/*
 * Defines the shared renderer pointer, null until a renderer exists.
 */
#include "cAppRenderer.h"

cAppRenderer* cAppRenderer::spInstance = nullptr;
