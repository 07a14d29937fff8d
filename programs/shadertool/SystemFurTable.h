#pragma once
// The fur table the shader system loads at start-up: a table without entries until models need fur.
#include "SystemTextures.h"

/// "nativePC/system/furtable.fur", the same bytes on every run.
DataFile systemFurTable();
