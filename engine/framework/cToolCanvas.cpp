/*
 * Defines the shared canvas pointer, null until a canvas exists.
 */
#include "cToolCanvas.h"

cToolCanvas* cToolCanvas::spInstance = nullptr;
