/*
 * Copies each viewport's camera and fog out of the camera system and later writes them back. save
 * has to run before setDemoFog, which overwrites the fog; restore only reads the kept values.
 */
#include "cViewportKeep.h"

void cViewportKeep::save() {
    sCamera* cameras = sCamera::spInstance;
    if (!cameras)
        return;
    for (u32 i = 0; i < kViewportNum; ++i) {
        const sCamera::Viewport& viewport = cameras->getViewport(i);
        mpCamera[i] = viewport.mpCamera;
        mFogStart[i] = viewport.mFogStart;
        mFogEnd[i] = viewport.mFogEnd;
        mFogColor[i] = viewport.mFogColor;
    }
}

void cViewportKeep::setDemoFog() {
    if (sCamera* cameras = sCamera::spInstance) {
        for (u32 i = 0; i < kViewportNum; ++i)
            cameras->getViewport(i).setFog({1.0f, 1.0f, 1.0f, 0.0f}, 1000.0f, 30000.0f);
    }
}

void cViewportKeep::restore() const {
    sCamera* cameras = sCamera::spInstance;
    // Needs an earlier save that found the camera system, or the initial null cameras go to the
    // viewports.
    if (!cameras)
        return;
    for (u32 i = 0; i < kViewportNum; ++i) {
        sCamera::Viewport& viewport = cameras->getViewport(i);
        cameras->setCamera(i, mpCamera[i]);
        viewport.setFog(mFogColor[i], mFogStart[i], mFogEnd[i]);
        if (i > 0)
            viewport.setRenderTarget(nullptr);
    }
}
