// The shader warm-up on the device: every logged combination drawn once off-screen as a point of the unit
// sphere, behind a progress bar on the back buffer.
#include "cShaderWarmUp.h"
#include "cTransBuffer.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <d3d9.h>

namespace {

using T = cTrans::Technique;

/// "gCvLightEnable0" to 3 within the full-light limit, "gCvSimpleLightEnable0" to 3 within the simple one.
cShaderWarmUp::Groups lightGroups(const sShader& shader) {
    cShaderWarmUp::Groups groups;
    const u32 lights[2][4] = {
        {gCvLightEnable0, gCvLightEnable1, gCvLightEnable2, gCvLightEnable3},
        {gCvSimpleLightEnable0, gCvSimpleLightEnable1, gCvSimpleLightEnable2, gCvSimpleLightEnable3}};
    for (u32 g = 0; g < 2; ++g) {
        for (u32 k = 0; k < 4; ++k)
            groups.mParameter[g][k] = lights[g][k];
        groups.mLimit[g] = shader.getLightCount(g);
    }
    return groups;
}

D3DRECT rect(const cShaderWarmUp::Rect& r) { return {r.mLeft, r.mTop, r.mRight, r.mBottom}; }

/// The points go to the off-screen target when the HDR mode has one.
void drawOffScreen(IDirect3DDevice9* device, IDirect3DSurface9* target) {
    if (target)
        device->SetRenderTarget(0, target);
}

}  // namespace

void sRender::drawWarmUpBar(u32 progress) {
    IDirect3DDevice9* device = mpD3DDevice;
    device->EndScene();
    device->SetRenderTarget(0, mpBackBufferSurface);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    cShaderWarmUp::Rect lines[4], fill;
    // The bar keeps to the corner of the back buffer, which a display mode may make larger than the screen.
    cShaderWarmUp::bar(mBackBufferSize.w, mBackBufferSize.h, progress, lines, fill);
    for (const cShaderWarmUp::Rect& line : lines) {
        const D3DRECT r = rect(line);
        device->Clear(1, &r, D3DCLEAR_TARGET, 0xFFCCCCCC, 1.0f, 0);
    }
    if (fill.mRight > fill.mLeft) {
        const D3DRECT r = rect(fill);
        device->Clear(1, &r, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
    }
    presentBackBuffer();
    device->BeginScene();
    drawOffScreen(device, mpOffScreenTarget);
}

// Each call warms the next shader log entry that names a technique: its shaders are made and a point is
// drawn with each permitted boolean combination of the pixel shader, the bar redrawn as the percentage
// moves. True once every entry is done, or when there is nothing to warm.
bool sRender::warmUpShaders() {
    sShader* shader = sShader::spInstance;
    if (!isWarmUpPending())
        return true;
    IDirect3DDevice9* device = mpD3DDevice;
    cTrans::VertexDecl* decl = shader ? shader->getDecl(13) : nullptr;
    cTrans::VertexBuffer* sphere = shader ? shader->getUnitSphere() : nullptr;
    if (!device || !decl || !sphere) {
        mIsWarmUpDone = 1;
        return true;
    }
    const cShaderWarmUp::Groups groups = lightGroups(*shader);
    const cShaderWarmUp::Lookup lookup = [shader](u32 hash) -> cTechniqueBlocks* {
        const s32 index = shader->lookupTechnique(hash);
        return index >= 0 ? shader->getTechniqueHandle(u32(index)) : nullptr;
    };
    const bool vertexFetch = (mCaps.mVTFetch & cRenderCaps::VTFetchTextures) != 0;
    // While nothing has been drawn yet the total is counted and the walk starts from the first entry.
    if (mWarmUpDrawn == 0) {
        mWarmUpTotal = cShaderWarmUp::total(mpShaderLog, mShaderLogSize, lookup, vertexFetch, groups);
        mWarmUpEntry = 0;
        mWarmUpCombination = 0;
        mWarmUpProgress = -1;
        if (mWarmUpTotal == 0) {
            mIsWarmUpDone = 1;
            return true;
        }
    }
    device->SetRenderTarget(0, mpBackBufferSurface);
    const D3DVIEWPORT9 viewport = {0, 0, DWORD(mScreenSize.w), DWORD(mScreenSize.h), 0.0f, 1.0f};
    device->SetViewport(&viewport);
    device->SetVertexDeclaration(decl->getHandle());
    device->SetStreamSource(0, sphere->getBuffer(), 0, decl->getStride(0));
    device->BeginScene();
    drawOffScreen(device, mpOffScreenTarget);
    const u32 num = cShaderLog::entryNum(mpShaderLog, mShaderLogSize);
    cShaderWarmUp::Target target;
    while (mWarmUpEntry < num &&
           !cShaderWarmUp::find(cShaderLog::entry(mpShaderLog, mWarmUpEntry), lookup, vertexFetch, target))
        ++mWarmUpEntry;
    if (mWarmUpEntry < num) {
        T* technique = static_cast<T*>(target.mpTechnique);
        T::Shader* vertex = technique->getShader(T::StageVertex, target.mWord);
        T::Shader* pixel = technique->getShader(T::StagePixel, target.mWord);
        if (!vertex->mpDevice) {
            IDirect3DVertexShader9* made = nullptr;
            checkResult(device->CreateVertexShader(reinterpret_cast<const DWORD*>(vertex->mpCode), &made),
                        "pd->CreateVertexShader((DWORD*)pfvs->pcode,&pshader)");
            vertex->mpDevice = made;
        }
        if (!pixel->mpDevice) {
            IDirect3DPixelShader9* made = nullptr;
            checkResult(device->CreatePixelShader(reinterpret_cast<const DWORD*>(pixel->mpCode), &made),
                        "pd->CreatePixelShader((DWORD*)pfps->pcode,&pshader)");
            pixel->mpDevice = made;
        }
        device->SetVertexShader(static_cast<IDirect3DVertexShader9*>(vertex->mpDevice));
        device->SetPixelShader(static_cast<IDirect3DPixelShader9*>(pixel->mpDevice));
        rTexture* white = shader->getSysTexture(0);
        IDirect3DBaseTexture9* texture =
            white && white->getTexture() ? white->getTexture()->getView() : nullptr;
        for (u32 s = 0; s < pixel->getSamplerNum(); ++s)
            device->SetTexture(s, texture);
        for (; mWarmUpCombination < (1u << pixel->getBoolNum()); ++mWarmUpCombination) {
            if (!cShaderWarmUp::isPermitted(*pixel, mWarmUpCombination, groups))
                continue;
            BOOL booleans[16];
            s32 values[16];
            cShaderWarmUp::booleans(*pixel, mWarmUpCombination, values);
            for (u32 i = 0; i < 16; ++i)
                booleans[i] = values[i];
            device->SetPixelShaderConstantB(0, booleans, 16);
            device->DrawPrimitive(D3DPT_POINTLIST, 0, 1);
            ++mWarmUpDrawn;
            const s32 progress = s32(cShaderWarmUp::progress(mWarmUpDrawn, mWarmUpTotal));
            if (progress != mWarmUpProgress) {
                mWarmUpProgress = progress;
                drawWarmUpBar(u32(progress));
            }
        }
    }
    device->SetRenderTarget(0, mpBackBufferSurface);
    device->EndScene();
    ++mWarmUpEntry;
    mWarmUpCombination = 0;
    if (mWarmUpDrawn >= mWarmUpTotal || mWarmUpEntry >= num) {
        mIsWarmUpDone = 1;
        return true;
    }
    return false;
}
