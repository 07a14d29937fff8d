// Device shaders of a technique's byte code.
#include "cTransTechnique.h"

#include "sRender.h"

#include <d3d9.h>

// Makes the Direct3D shader for a technique's byte code on first request, caches it in the shader
// entry and releases it with the technique.
ZE_CLASS_DEFINE(cTrans::Technique, cTrans::Element, Resource)

cTrans::Technique::~Technique() { releaseShaders(); }

void* cTrans::Technique::getDeviceShader(Stage stage, u32 index) {
    Shader* shader = getShaderAt(stage, index);
    if (!shader)
        return nullptr;
    IDirect3DDevice9* device = sRender::spInstance ? sRender::spInstance->getDevice() : nullptr;
    // A shader already made is returned even without a device. A failed creation leaves null here,
    // so the next request tries again.
    if (shader->mpDevice || !device)
        return shader->mpDevice;
    const auto* code = reinterpret_cast<const DWORD*>(shader->mpCode);
    if (stage == StageVertex) {
        IDirect3DVertexShader9* made = nullptr;
        if (device->CreateVertexShader(code, &made) == D3D_OK)
            shader->mpDevice = made;
    } else {
        IDirect3DPixelShader9* made = nullptr;
        if (device->CreatePixelShader(code, &made) == D3D_OK)
            shader->mpDevice = made;
    }
    return shader->mpDevice;
}

void cTrans::Technique::releaseShaders() {
    const u32 num = mHeader.mVertexShaderNum + mHeader.mPixelShaderNum;
    // Vertex and pixel shaders share one array, and both interfaces derive from IUnknown, so one
    // loop can release them.
    for (u32 i = 0; mpShader && i < num; ++i) {
        if (mpShader[i].mpDevice)
            static_cast<IUnknown*>(mpShader[i].mpDevice)->Release();
        mpShader[i].mpDevice = nullptr;
    }
}
