// The device shaders of a technique.
#include "cTransTechnique.h"

#include <unknwn.h>

void cTrans::Technique::releaseShaders() {
    const u32 num = mShaderNum[StageVertex] + mShaderNum[StagePixel] + mShaderNum[StageGeometry];
    for (u32 i = 0; mpShader && i < num; ++i) {
        if (mpShader[i].mpDevice) {
            static_cast<IUnknown*>(mpShader[i].mpDevice)->Release();
            mpShader[i].mpDevice = nullptr;
        }
    }
}
