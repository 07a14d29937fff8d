#pragma once
// Development area "Grid Only": a free camera over an empty scene on a grey clear colour.
#include "cAreaBase.h"

class uFreeCamera;

class aVelderGrid : public cAreaBase {
    ZE_CLASS(aVelderGrid, cAreaBase)
public:
    static constexpr u32 kClearColor = 0xFF404040;
    static constexpr u32 kCameraLine = 9;

    aVelderGrid() = default;
    ~aVelderGrid() override = default;

    /// The clear colour and the free camera of viewport 0; false while the camera cannot be made.
    bool initPhase() override;
    /// Every unit goes, the camera with them.
    bool exitPhase() override;

    /// Makes a free camera the camera of viewport 0 in its whole-screen mode; null when none can be made.
    static uFreeCamera* createViewCamera();

    uFreeCamera* mpCamera = nullptr;  // the unit manager's
};
