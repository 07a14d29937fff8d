#include "cRenderCamera.h"

cRenderCamera* cRenderCamera::spInstance = nullptr;
