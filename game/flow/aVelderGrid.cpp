/*
 * Sets up a scene of nothing but a clear colour and a free camera, which the unit manager takes
 * over and kills with all other units on exit.
 */
#include "aVelderGrid.h"

#include "sCamera.h"
#include "sShader.h"
#include "sUnit.h"
#include "uFreeCamera.h"

ZE_CLASS_DEFINE(aVelderGrid, cAreaBase, Area)

uFreeCamera* aVelderGrid::createViewCamera() {
    // Without a unit manager nothing would own the camera, so none is made; initPhase then answers
    // false and cAreaBase::move calls it again next frame.
    if (!sUnit::spInstance)
        return nullptr;
    auto* camera = new uFreeCamera;
    if (!camera)
        return nullptr;
    if (sCamera* cameras = sCamera::spInstance) {
        cameras->setViewportMode(0, sCamera::ModeWhole);
        cameras->setCamera(0, camera);
    }
    sUnit::spInstance->addUnit(kCameraLine, camera);
    return camera;
}

bool aVelderGrid::initPhase() {
    if (sShader::spInstance)
        sShader::spInstance->setClearColor(kClearColor);
    mpCamera = createViewCamera();
    return mpCamera != nullptr;
}

bool aVelderGrid::exitPhase() {
    mRno &= ~0xFFu;
    if (sUnit::spInstance) {
        sUnit::spInstance->killAll();
        sUnit::spInstance->killAll();
    }
    if (mpCamera)
        mpCamera->kill();
    mpCamera = nullptr;
    return true;
}
