#include "sCamera.h"

ZE_CLASS_DEFINE(sCamera, cSystem, System)

sCamera* sCamera::spInstance = nullptr;

sCamera::sCamera() { spInstance = this; }

sCamera::~sCamera() {
    if (spInstance == this)
        spInstance = nullptr;
}
