// The capture's samples read back from the Direct3D 9 device.
#include "sCapture.h"

#include "ZeError.h"
#include "cTransTexture.h"
#include "sRender.h"

#include <d3d9.h>

namespace {

constexpr u32 kTargetScreen = 4;  // the scene texture instead of the back buffer

/// The surface captured, with a reference for the caller: level 0 of the scene texture in use for target
/// 4, else the back buffer; null without it.
IDirect3DSurface9* sourceSurface(u32 target) {
    sRender* render = sRender::spInstance;
    if (!render)
        return nullptr;
    IDirect3DSurface9* surface = nullptr;
    if (target == kTargetScreen) {
        const cTrans::Texture* screen = render->getScreenTexture();
        if (screen && screen->getView())
            static_cast<IDirect3DTexture9*>(screen->getView())->GetSurfaceLevel(0, &surface);
    } else if ((surface = render->getBackBufferSurface())) {
        surface->AddRef();
    }
    return surface;
}

}  // namespace

bool sCapture::getSourceInfo(u32& width, u32& height, u32& format) const {
    IDirect3DSurface9* source = sourceSurface(mTarget);
    if (!source)
        return false;
    D3DSURFACE_DESC desc = {};
    source->GetDesc(&desc);
    source->Release();
    width = desc.Width;
    height = desc.Height;
    format = u32(desc.Format);
    return width > 0 && height > 0;
}

void sCapture::takeSample() {
    IDirect3DSurface9* source = sourceSurface(mTarget);
    if (!source)
        return;
    D3DSURFACE_DESC desc = {};
    source->GetDesc(&desc);
    IDirect3DDevice9* device = sRender::spInstance->getDevice();
    IDirect3DTexture9* copy = nullptr;
    IDirect3DSurface9* level = nullptr;
    D3DLOCKED_RECT locked = {};
    // A copy that cannot be made, filled or read leaves this sample out; the capture goes on.
    if (device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                              nullptr) != D3D_OK ||
        copy->GetSurfaceLevel(0, &level) != D3D_OK || device->GetRenderTargetData(source, level) != D3D_OK ||
        copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) {
        debugPrintf("sCapture: sample %d could not be read back\n", mSampleCounter);
    } else {
        accumulate(static_cast<const u8*>(locked.pBits), u32(locked.Pitch), u32(desc.Format));
        copy->UnlockRect(0);
    }
    if (level)
        level->Release();
    if (copy)
        copy->Release();
    source->Release();
}
