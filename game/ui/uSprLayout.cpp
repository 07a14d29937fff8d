#include "uSprLayout.h"

#include "sCamera.h"

// The camera system's screen rectangle stands for viewport 0 of the local player.

s32 uSprLayout::viewportWidth() {
    const sCamera* camera = sCamera::spInstance;
    return camera ? camera->getScreenRect().right - camera->getScreenRect().left : 0;
}

s32 uSprLayout::viewportHeight() {
    const sCamera* camera = sCamera::spInstance;
    return camera ? camera->getScreenRect().bottom - camera->getScreenRect().top : 0;
}

f32 uSprLayout::scaleX() { return f32(viewportWidth()) / kLayoutWidth; }

f32 uSprLayout::scaleY() { return f32(viewportHeight()) / kLayoutHeight; }
