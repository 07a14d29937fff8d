#include "sLight.h"

#include "cTrans.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(sLight, cSystem, System)

sLight* sLight::spInstance = nullptr;

namespace {

/// The ambient term of no light: every coefficient 0, the last vector's w 1.
const ZeVector4 kNoAmbient[7] = {{}, {}, {}, {}, {}, {}, {0.0f, 0.0f, 0.0f, 1.0f}};

}  // namespace

sLight::sLight() { spInstance = this; }

sLight::~sLight() {
    if (spInstance == this)
        spInstance = nullptr;
}

void sLight::uploadEnables(cTrans* context, u32 pixelNum, u32 simpleNum) {
    const u32 pixelEnables[] = {gCvLightEnable0, gCvLightEnable1, gCvLightEnable2, gCvLightEnable3};
    const u32 simpleEnables[] = {gCvSimpleLightEnable0, gCvSimpleLightEnable1, gCvSimpleLightEnable2,
                                 gCvSimpleLightEnable3};
    for (u32 i = 0; i < 4; ++i) {
        context->setBool(pixelEnables[i], pixelNum > i);
        context->setBool(simpleEnables[i], simpleNum > i);
    }
}

void sLight::applyLights(cTrans* context, const ZeVector4&, u32) {
    uploadEnables(context, 0, 0);
    context->setArray(gCvSHc, 7, kNoAmbient);
}

void sLight::applyLightsToBox(cTrans* context, const ZeAabb&, u32) { uploadEnables(context, 0, 0); }
