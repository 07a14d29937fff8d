#pragma once
// The mouse system: the cursor in back-buffer pixels, DirectInput 8 movement and buttons as per-frame bit
// sets, the cursor's visibility and its confinement to the window.
#include "ZeInputBits.h"
#include "ZeInputDevice.h"
#include "cSystem.h"

class sMouse : public cSystem {
    ZE_CLASS(sMouse, cSystem)
public:
    /// What the cursor mapping reads of the window and the renderer.
    struct Screen {
        bool mIsFullScreen = false;
        s32 mDisplayWidth = 0;  // display mode
        s32 mDisplayHeight = 0;
        s32 mClientWidth = 0;
        s32 mClientHeight = 0;
        ZeInputRect mPresent;  // present rectangle; empty when there is none
        s32 mBackBufferWidth = 0;
        s32 mBackBufferHeight = 0;
    };

    /// Opens DirectInput (a failure is fatal) and the system mouse; registers "MouseBaseSpeed".
    sMouse();
    ~sMouse() override;

    void registerProperties(ZePropertyList& list) override;
    /// Reads the cursor, movement and buttons: on the first update step of each frame only.
    void move() override;

    /// Client pixels to back-buffer pixels: the display mode in full screen, then the present rectangle.
    static void mapCursor(const Screen& screen, s32 x, s32 y, s32& outX, s32& outY);
    /// Movement and buttons from one read of the eight-button state; null when there was none.
    void update(const ZeMouseState* state, u64 now);

    void setCursorVisible(bool on) { mCursorVisible = on; }
    void setClipToWindow(bool on) { mClipToWindow = on; }
    bool isClipToWindow() const { return mClipToWindow != 0; }
    bool hasDevice() const { return mpDevice != nullptr; }
    f32 getBaseSpeed() const { return mBaseSpeed; }
    void setBaseSpeed(f32 speed) { mBaseSpeed = speed; }

    /// The mouse; set by the constructor, cleared by the destructor.
    static sMouse* spInstance;

    s32 mPos[2] = {};           // back-buffer pixels
    s32 mMove[3] = {};          // x, y and wheel of this frame, scaled by MouseBaseSpeed
    ZeInputBits<1, 8> mButton;  // bit = button 0 to 7
    u64 mRepeatStamp[8] = {};
    u32 mRepeatStartTime = 500;  // ms
    u32 mRepeatTime = 100;       // ms

private:
    /// The cursor position, the clipping and the mapping.
    void readCursor();

    u8 mCursorVisible = 1;  // requested
    u8 mClipToWindow = 0;
    u8 mCursorShown = 1;  // last given to the system
    f32 mBaseSpeed = 2.0f;
    ZeDirectInput* mpInput = nullptr;
    ZeInputDevice* mpDevice = nullptr;
};
