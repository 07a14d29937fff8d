#pragma once
// The vertex and index buffers of the program being built: Direct3D 10 (cTransBufferDx10.h) or Direct3D 9
// (cTransBufferDx9.h).
#if ZE_DX10
#include "cTransBufferDx10.h"
#else
#include "cTransBufferDx9.h"
#endif
