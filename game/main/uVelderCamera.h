#pragma once
// The game's camera: a look-at view and a perspective projection with a 50-degree field of view.
#include "uCamera.h"

class uVelderCamera : public uCamera {
    ZE_CLASS(uVelderCamera, uCamera)
public:
    uVelderCamera() { mFov = 50.0f; }
    ~uVelderCamera() override = default;

    ZeMatrix* getViewMatrix(ZeMatrix* out) const override;
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override;
};
