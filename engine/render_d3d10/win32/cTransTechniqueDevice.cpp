// The device shaders of a technique and the input layouts of its vertex shaders.
#include "cTransTechnique.h"

#include "ZeMemory.h"

#include <unknwn.h>

#include <initializer_list>

// The shaders of the three stages lie one after another in mpShader, so one loop over the summed
// counts covers them. Pointers and layout counts are cleared on the way, so a second call releases
// nothing twice; mpShader and mShaderNum stay.
void cTrans::Technique::releaseShaders() {
    const u32 num = mShaderNum[StageVertex] + mShaderNum[StagePixel] + mShaderNum[StageGeometry];
    for (u32 i = 0; mpShader && i < num; ++i) {
        Shader& shader = mpShader[i];
        for (void** object : {&shader.mpDevice, &shader.mpStreamOut}) {
            if (*object)
                static_cast<IUnknown*>(*object)->Release();
            *object = nullptr;
        }
        for (u32 k = 0; k < shader.mLayoutNum; ++k)
            static_cast<IUnknown*>(shader.mpLayouts[k].mpLayout)->Release();
        zeFreeAndClear(shader.mpLayouts);
        shader.mLayoutNum = shader.mLayoutMax = 0;
    }
}
