/*
 * Finds the local player's screen region and derives its pixel size and layout scales, looking the
 * region up anew on each call.
 */
#include "uSprLayout.h"

#include "cPlayer.h"
#include "sCamera.h"

cRenderViewport::Rect uSprLayout::viewport() {
    sCamera* camera = sCamera::spInstance;
    if (!camera)
        return {};
    const cPlayer* local = cPlayer::getLocal();
    const u32 number = local ? local->mInfo.mViewportNo : 0;
    // An out-of-range number gets the default rectangle, never an index past the cameras'
    // viewports.
    return number < sCamera::kViewportNum ? camera->getViewport(number).mRegion : cRenderViewport::Rect();
}

s32 uSprLayout::viewportWidth() {
    const cRenderViewport::Rect rect = viewport();
    return rect.right - rect.left;
}

s32 uSprLayout::viewportHeight() {
    const cRenderViewport::Rect rect = viewport();
    return rect.bottom - rect.top;
}

// Each axis scales on its own: a 640 x 720 region gives 0.5 here and 1.0 in scaleY.
f32 uSprLayout::scaleX() { return f32(viewportWidth()) / kLayoutWidth; }

f32 uSprLayout::scaleY() { return f32(viewportHeight()) / kLayoutHeight; }
