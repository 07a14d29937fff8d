/*
 * Stores the camera's screen rectangle and passes it on to viewports flagged AttrDrawAlways;
 * others keep their region.
 */
#include "cRenderCamera.h"

cRenderCamera* cRenderCamera::spInstance = nullptr;

void cRenderCamera::setScreenRect(const Rect& rect) {
    mScreenRect = rect;
    for (u32 i = 0; i < kViewportNum; ++i) {
        cRenderViewport& viewport = getViewport(i);
        if (viewport.mAttr & cRenderViewport::AttrDrawAlways)
            viewport.mRegion = rect;
    }
}
