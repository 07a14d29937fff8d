#pragma once
// The game's tool system: the engine's tool under the game's class record.
#include "sToolBase.h"

class sVelderTool : public sTool {
    ZE_CLASS(sVelderTool, sTool)
};
