// The Direct3D 9 shader system's own parts: construction with the package "system\shader" and the
// object-table buffers, the light limits, the object-table frames, the time accumulator and the property
// pages.
#include "sShader.h"

#include "ZeProperty.h"
#include "rShader.h"
#include "sApp.h"
#include "sMain.h"
#include "sPad.h"
#include "sRender.h"
#include "sResource.h"

sShader::sShader() {
    mIsMultiThread = 1;
    spInstance = this;
    if (sRender::spInstance)
        applyVideoMemory(sRender::spInstance->getCaps().mVideoMemory);
    registerPredefined();
    setSamplerBias(0.0f);
    if (sResource::spInstance)
        mpBasePackage = static_cast<rShader*>(sResource::spInstance->getResource(
            &rShader::sClassRecord, "system\\shader", sResource::RequestLoad));
    createResources();
    if (sApp::spInstance)
        registerItems();
}

sShader::~sShader() {
    if (mpBasePackage)
        mpBasePackage->release();
    mpBasePackage = nullptr;
    releaseResources();
    if (spInstance == this)
        spInstance = nullptr;
}

void sShader::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    registerRecordPages(list);
    registerTexturePages(list);
    registerTestPage(list);
}

void sShader::move() {
    if (sMain::spInstance)
        mTime += 0.5f * sMain::spInstance->getDeltaTime();
}

void sShader::beginObjectFrame() {
    if (!mpObjectWrite)
        openObjectFrame(isObjectTablePaused());
}

void sShader::endObjectFrame() {
    if (!mpObjectWrite)
        return;
    blendObjectRows();
    closeObjectFrame();
}

void sShader::setLighting(u32 level) {
    static constexpr u32 kCounts[3] = {1, 2, 4};
    if (level <= 2) {
        mLightCount[0] = kCounts[level];
        mLightCount[1] = kCounts[level];
    }
    if (sPad::spInstance)
        sPad::spInstance->stopAllVibration();
    if (sRender::spInstance)
        sRender::spInstance->setWarmUpDone(false);
}
