#pragma once
// The screen between the two halves of a half-time match: a fill until the chapter asks for the waiting
// look, then the wait circles and the waiting message.
#include "uSprLayout.h"

class uIdNetHalfEnd : public uSprLayout {
    ZE_CLASS(uIdNetHalfEnd, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 21;
    static constexpr s32 kWaitMessage = 2029;

    uIdNetHalfEnd();
    ~uIdNetHalfEnd() override = default;

    /// Nothing while the info manager covers the screen; the fill, or the waiting look.
    void draw(cTrans* context) override;
    bool setup() override;
    /// Every item hidden; the circles in front.
    void onFirstFrame() override;
    /// The circles shown while waiting.
    void update() override;

    void setWaiting(u32 waiting) { mIsWaiting = waiting; }

    u32 mIsWaiting = 0;
};
