#pragma once
// The renderer system of the program being built: Direct3D 10 (sRenderDx10.h) or Direct3D 9 (sRenderDx9.h).
#if ZE_DX10
#include "sRenderDx10.h"
#else
#include "sRenderDx9.h"
#endif
