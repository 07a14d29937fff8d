#include "sCamera.h"

ZE_CLASS_DEFINE(sCamera, cSystem, System)

sCamera* sCamera::spInstance = nullptr;

sCamera::sCamera() {
    spInstance = this;
    cRenderCamera::spInstance = this;
}

sCamera::~sCamera() {
    if (spInstance == this)
        spInstance = nullptr;
    if (cRenderCamera::spInstance == this)
        cRenderCamera::spInstance = nullptr;
}
