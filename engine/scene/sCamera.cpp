#include "sCamera.h"

ZE_CLASS_DEFINE(sCamera, cSystem, System)
ZE_CLASS_DEFINE(sCamera::Viewport, ZeObject, System)

sCamera* sCamera::spInstance = nullptr;

sCamera::sCamera() {
    spInstance = this;
    cRenderCamera::spInstance = this;
    for (u32 i = 0; i < kViewportNum; ++i) {
        Viewport& viewport = mViewport[i];
        viewport.mAttr = i == 0 ? 0x497 : 0;
        viewport.mNo = u8(i);
        viewport.mSceneNo = u8(7 - i);
        viewport.mClearColor = 0xFF404040;
        viewport.mFogColor = {1.0f, 1.0f, 1.0f, 0.0f};
        viewport.mFogStart = 1000.0f;
        viewport.mFogEnd = 30000.0f;
    }
}

sCamera::~sCamera() {
    if (spInstance == this)
        spInstance = nullptr;
    if (cRenderCamera::spInstance == this)
        cRenderCamera::spInstance = nullptr;
}
