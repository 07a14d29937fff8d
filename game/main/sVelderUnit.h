#pragma once
// The game's unit manager: the engine's, with the game's line names.
#include "sUnit.h"

class sVelderUnit : public sUnit {
    ZE_CLASS(sVelderUnit, sUnit)
public:
    sVelderUnit() = default;
    ~sVelderUnit() override = default;

    const char* getLineName(u32 lineNo) const override;

    /// Pauses or releases the game lines 1-25, 30 and 31 together; lines 0 and 26-29 keep moving.
    void setPauseLines(bool pause);
};
