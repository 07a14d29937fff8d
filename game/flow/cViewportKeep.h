#pragma once
// The viewports' cameras and fogs, kept while a demo's timeline has them and given back after it.
#include "ZeVector.h"
#include "sCamera.h"

class uCamera;

class cViewportKeep {
public:
    static constexpr u32 kViewportNum = sCamera::kViewportNum;

    /// Keeps every viewport's camera and fog; nothing without the camera system.
    void save();
    /// Gives every viewport the demos' fog: white and clear, from 1,000 to 30,000.
    static void setDemoFog();
    /// Gives every viewport its kept camera and fog back, and those past the first the screen again.
    void restore() const;

private:
    uCamera* mpCamera[kViewportNum] = {};
    f32 mFogStart[kViewportNum] = {};
    f32 mFogEnd[kViewportNum] = {};
    ZeVector4 mFogColor[kViewportNum];
};
