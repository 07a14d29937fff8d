#pragma once
// The shader system of the program being built: Direct3D 10 (sShaderDx10.h) or Direct3D 9 (sShaderDx9.h).
#if ZE_DX10
#include "sShaderDx10.h"
#else
#include "sShaderDx9.h"
#endif
