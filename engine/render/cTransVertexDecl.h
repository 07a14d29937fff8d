#pragma once
// The vertex declaration and element writer of the program being built: Direct3D 10 (cTransVertexDeclDx10.h)
// or Direct3D 9 (cTransVertexDeclDx9.h).
#if ZE_DX10
#include "cTransVertexDeclDx10.h"
#else
#include "cTransVertexDeclDx9.h"
#endif
