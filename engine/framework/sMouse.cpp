/*
 * Turns the mouse into a cursor position in back-buffer pixels, scaled movement and button edges,
 * once per move() call. The constructor opens the device, which may stay null; the cursor is still
 * tracked then, without movement or buttons. Under the system lock, move() clears the last
 * movement, has readCursor() confine and map the cursor, and passes the device state to update().
 * Button repeat runs on sMain's timer, or on 0 without a main system.
 */
#include "sMouse.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "cAppRenderer.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sMain.h"

ZE_CLASS_DEFINE(sMouse, cSystem, System)

sMouse* sMouse::spInstance = nullptr;

sMouse::sMouse() {
    spInstance = this;
    mpInput = zeDirectInputCreate();
    if (!mpInput)
        fatalError("ERR01 : Failed to create DirectInput device.");
    mpDevice = zeInputCreateMouse(mpInput);
    if (mpDevice) {
        // DirectInput wants the data format set before the device is acquired. Foreground access
        // means no mouse data while another window is in front.
        zeInputSetCooperativeLevel(mpDevice, sApp::spMainWindow, kZeInputNonExclusive | kZeInputForeground);
        zeInputSetDataFormat(mpDevice, ZeInputFormat::Mouse);
        zeInputAcquire(mpDevice);
    }
    if (sApp::spInstance) {
        const ZeProperty property("MouseBaseSpeed", ZeProperty::TypeF32, 0, this, &mBaseSpeed);
        if (sApp::Item* item =
                sApp::spInstance->addItem(property, sApp::Item::KindFloat, sApp::SectionGame)) {
            item->setRange(0.1f, 8.0f);
        }
    }
}

sMouse::~sMouse() {
    // The device goes before the DirectInput object it was created from.
    zeInputDeviceRelease(mpDevice);
    mpDevice = nullptr;
    zeDirectInputRelease(mpInput);
    mpInput = nullptr;
    if (spInstance == this)
        spInstance = nullptr;
}

void sMouse::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    zeRegisterRepeatTimes(list, this, &mRepeatStartTime, &mRepeatTime);
}

void sMouse::move() {
    cSystemLock lock(*this);
    mButton.beginFrame();
    mMove[0] = mMove[1] = mMove[2] = 0;
    // The system is told on a change alone, so a steady request makes no call per frame.
    if (mCursorVisible != mCursorShown) {
        mCursorShown = mCursorVisible;
        zeInputShowCursor(mCursorVisible != 0);
    }
    readCursor();
    const u64 now = sMain::spInstance ? sMain::spInstance->getTimer() : 0;
    if (!mpDevice) {
        update(nullptr, now);
        return;
    }
    const ZeInputPoll poll = zeInputPoll(mpDevice);
    if (poll == ZeInputPoll::NoEffect || poll == ZeInputPoll::Unplugged)
        return;
    ZeMouseState state;
    update(zeInputRead(mpDevice, &state, sizeof(state)) ? &state : nullptr, now);
}

void sMouse::mapCursor(const Screen& screen, s32 x, s32 y, s32& outX, s32& outY) {
#if ZE_DX10
    // Direct3D 10 full screen: the client area stands for the whole display mode.
    if (screen.mIsFullScreen && screen.mClientWidth > 0 && screen.mClientHeight > 0) {
        x = s32(s64(screen.mDisplayWidth) * x / screen.mClientWidth);
        y = s32(s64(screen.mDisplayHeight) * y / screen.mClientHeight);
    }
#endif
    const ZeInputRect& present = screen.mPresent;
    const s32 width = present.mRight - present.mLeft;
    const s32 height = present.mBottom - present.mTop;
    if (width != 0 && height != 0) {
        // With a present rectangle from 160 to 1120 and a back buffer 1920 wide, x = 640 gives
        // (640 - 160) * 1920 / 960 = 960. Nothing is clamped: a cursor outside the rectangle
        // yields values below 0 or past the buffer.
        x = s32(s64(x - present.mLeft) * screen.mBackBufferWidth / width);
        y = s32(s64(y - present.mTop) * screen.mBackBufferHeight / height);
    }
    outX = x;
    outY = y;
}

void sMouse::update(const ZeMouseState* state, u64 now) {
    if (state) {
        // The cast cuts towards zero and the rest is not carried over: at speed 2.0 three counts
        // give 6, at 0.1 nine counts give 0.
        mMove[0] = s32(f32(state->mX) * mBaseSpeed);
        mMove[1] = s32(f32(state->mY) * mBaseSpeed);
        mMove[2] = s32(f32(state->mWheel) * mBaseSpeed);
        for (u32 n = 0; n < 8; ++n) {
            if (state->mButtons[n])
                mButton.set(n);
        }
    }
    mButton.computeEdges();
    mButton.applyRepeat(now, mRepeatStamp, mRepeatStartTime, mRepeatTime);
}

void sMouse::readCursor() {
    void* window = sApp::spMainWindow;
    s32 x = 0;
    s32 y = 0;
    zeInputCursorPos(window, x, y);
    ZeInputRect client;
    ZeInputRect screenRect;
    const bool hasClient = zeInputClientRect(window, client, screenRect);
    const bool isClipped = sApp::spInstance && sApp::spInstance->isActive() && mClipToWindow && hasClient;
    // Null lifts the confinement, so losing focus or switching the option off frees the cursor at
    // the next call.
    zeInputClipCursor(isClipped ? &screenRect : nullptr);

    Screen screen;
    screen.mClientWidth = client.mRight - client.mLeft;
    screen.mClientHeight = client.mBottom - client.mTop;
    if (const cAppRenderer* renderer = cAppRenderer::spInstance) {
        screen.mIsFullScreen = renderer->isFullScreen();
        screen.mDisplayWidth = renderer->getDisplayWidth();
        screen.mDisplayHeight = renderer->getDisplayHeight();
        screen.mBackBufferWidth = renderer->getBufferWidth();
        screen.mBackBufferHeight = renderer->getBufferHeight();
        ZeInputRect& present = screen.mPresent;
        renderer->getPresentArea(present.mLeft, present.mTop, present.mRight, present.mBottom);
    }
    mapCursor(screen, x, y, mPos[0], mPos[1]);
}
