#pragma once
// What the application window and the main system ask of the renderer, which lives above the framework.
#include "ZeTypes.h"

class cAppRenderer {
public:
    cAppRenderer() = default;
    virtual ~cAppRenderer() = default;
    cAppRenderer(const cAppRenderer&) = delete;
    cAppRenderer& operator=(const cAppRenderer&) = delete;

    /// Runs a pending shader warm-up; true when the frame may follow.
    virtual bool warmUpShaders() = 0;
    /// True while a shader warm-up has not finished.
    virtual bool isWarmUpPending() const = 0;
    virtual bool isVSync() const = 0;
    /// The renderer's full-screen mode flag.
    virtual bool isFullScreen() const = 0;
    virtual void clearFullScreenMode() = 0;
    /// The screen-setting rule: `forced` applies the mode even when it seems unchanged.
    virtual void changeDisplayMode(bool fullScreen, s32 width, s32 height, bool forced) = 0;
    virtual s32 getBufferWidth() const = 0;
    virtual s32 getBufferHeight() const = 0;
    virtual s32 getDisplayWidth() const = 0;
    virtual s32 getDisplayHeight() const = 0;
    /// The rectangle of the window's client area that the back buffer is presented into.
    virtual void getPresentArea(s32& left, s32& top, s32& right, s32& bottom) const = 0;
    /// Presents the last frame once when the swap chain exists.
    virtual void presentOnce() = 0;

    /// The renderer; its constructor sets this and its destructor clears it.
    static cAppRenderer* spInstance;
};
