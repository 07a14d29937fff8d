#pragma once
// The game's unit manager: the engine's, with the game's line names.
#include "sUnit.h"

class sVelderUnit : public sUnit {
    ZE_CLASS(sVelderUnit, sUnit)
public:
    sVelderUnit() = default;
    ~sVelderUnit() override = default;

    const char* getLineName(u32 lineNo) const override;

    /// Pauses or releases the game lines 0-24, 29 and 30 together; lines 25-28 and 31 keep moving.
    void setPauseLines(bool pause);
};
