#pragma once
// The textures of the program being built: Direct3D 10 (cTransTextureDx10.h) or Direct3D 9
// (cTransTextureDx9.h).
#if ZE_DX10
#include "cTransTextureDx10.h"
#else
#include "cTransTextureDx9.h"
#endif
