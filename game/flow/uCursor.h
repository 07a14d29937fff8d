#pragma once
// A development cursor moved by a pad on the screen of viewport 0, with rectangle dragging.
#include "cUnit.h"

class uCursor : public cUnit {
    ZE_CLASS(uCursor, cUnit)
public:
    /// Pad buttons that move and drag the cursor.
    enum Button : u32 {
        ButtonUp = 0x10,
        ButtonRight = 0x20,
        ButtonDown = 0x40,
        ButtonLeft = 0x80,
        ButtonSlow = 0x200,
        ButtonDrag = 0x1000,
    };
    static constexpr s32 kStep = 10;
    static constexpr s32 kSlowStep = 4;
    static constexpr s32 kCrossSize = 10;
    static constexpr u32 kCrossColour = 0xFFFFFFFF;
    static constexpr u32 kRectColour = 0xFF00FF00;

    /// In the centre of viewport 0, shown.
    uCursor();
    ~uCursor() override = default;

    /// Steps by the held buttons, stays on viewport 0, starts or ends a drag.
    void move() override;
    /// The cross, and the rectangle while dragging.
    void draw(cTrans* context) override;

    s32 mX = 0;  // screen pixels
    s32 mY = 0;
    s32 mDragStartX = 0;
    s32 mDragStartY = 0;
    s32 mDragEndX = 0;
    s32 mDragEndY = 0;
    s32 mPadNo = 0;
    bool mIsDrag = false;
    bool mIsRectEnd = false;  // set in the frame a drag ends
    bool mIsDisp = true;
};
