#pragma once
// The compiled shader package of the program being built: Direct3D 10 (rShaderDx10.h) or Direct3D 9
// (rShaderDx9.h).
#if ZE_DX10
#include "rShaderDx10.h"
#else
#include "rShaderDx9.h"
#endif
