#pragma once
// The shader package technique of the program being built: Direct3D 10 (cTransTechniqueDx10.h) or Direct3D 9
// (cTransTechniqueDx9.h).
#if ZE_DX10
#include "cTransTechniqueDx10.h"
#else
#include "cTransTechniqueDx9.h"
#endif
