#pragma once
// The game's mouse: the engine's, confined to the window while the game asks for it.
#include "sMouse.h"

class sVelderMouse : public sMouse {
    ZE_CLASS(sVelderMouse, sMouse)
public:
    sVelderMouse() = default;

    /// The engine's move, then the confinement switch: on while the window is active and the main object's
    /// `mIsMouseMoveLimitWindow` is set; the next move confines the cursor by it.
    void move() override;
};
