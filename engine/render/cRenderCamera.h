#pragma once
// What the renderer asks of the camera system, which lives above it: the screen rectangle, the viewports
// the frame walks and draws, and the values that capture and the shader system read. The camera system
// derives from these classes.
#include "ZeVector.h"
#include "cTrans.h"

class rTexture;

class cRenderViewport : public ZeObject {
public:
    /// A rectangle in pixels.
    struct Rect {
        s32 left = 0, top = 0, right = 0, bottom = 0;
    };
    enum Attr : u32 {
        AttrDrawAlways =
            0x1,  // drawn without a target of its own; its clear colour follows the shader system's
    };

    cRenderViewport() = default;
    ~cRenderViewport() override = default;

    /// Records the viewport's scene into recording context `context` (0 to 7).
    virtual void drawScene(cTrans* trans, s32 context) = 0;

    u32 mAttr = 0;
    bool mActive = true;  // only active viewports are recorded
    u8 mSceneNo = 0;      // the scene phase of its sort keys
    Rect mRegion;         // pixels; empty when left equals right or top equals bottom
    rTexture* mpRenderTarget = nullptr;
    u32 mClearColor = 0;  // 0xAARRGGBB
    ZeVector4 mFogColor;  // linear fog, read from viewport 0
    f32 mFogStart = 0.0f;
    f32 mFogEnd = 0.0f;
};

class cRenderCamera {
public:
    using Rect = cRenderViewport::Rect;
    static constexpr u32 kViewportNum = 8;

    cRenderCamera() = default;
    virtual ~cRenderCamera() = default;
    cRenderCamera(const cRenderCamera&) = delete;
    cRenderCamera& operator=(const cRenderCamera&) = delete;

    virtual cRenderViewport& getViewport(u32 index) = 0;
    /// Written by the renderer after every device reset: (0, 0, back-buffer width, back-buffer height).
    /// Viewports with attribute bit 0x1 take it as their region.
    void setScreenRect(const Rect& rect);
    const Rect& getScreenRect() const { return mScreenRect; }

    /// The camera system; its constructor sets this and its destructor clears it.
    static cRenderCamera* spInstance;

    Rect mScreenRect;
    // Capture offsets: sub-pixel x and y (0 to 1 per output pixel), view and world blur weights.
    f32 mAAOffsetX = 0.0f;
    f32 mAAOffsetY = 0.0f;
    f32 mViewBlurRate = 0.0f;
    f32 mWorldBlurRate = 0.0f;  // the object table blends toward the previous frame by it when above 0
    bool mPause = false;        // the object table keeps its previous frame
};
