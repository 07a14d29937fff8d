#pragma once
// The screen fade: its type and length; finished once it has run its frames.
#include "cUnit.h"

class uFade : public cUnit {
    ZE_CLASS(uFade, cUnit)
public:
    uFade() = default;
    uFade(u32 type, u32 frames) : mType(type), mFrames(frames) {}
    ~uFade() override = default;

    /// One frame of the fade.
    void move() override;
    bool isFinished() const { return mFrame >= mFrames; }

    u32 mType = 0;
    u32 mFrames = 0;
    u32 mFrame = 0;
};
