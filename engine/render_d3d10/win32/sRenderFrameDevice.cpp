// The device's part of the frame: Present, the LIVE overlay, the warm-up's black frame and shaders.
#include "FwLive.h"
#include "cTransTexture.h"
#include "sCapture.h"
#include "sRender.h"

#include <d3d10.h>
#include <dxgi.h>

// Closes a frame on the back buffer. While a capture runs, present first copies the back buffer
// into a texture of its own and then shows it. The LIVE overlay and the black frame work directly
// on the back buffer view, set a viewport of the display mode's size, and do nothing when there is
// no device. Shader creation stands apart from this and picks the device call by a stage number.
void sRender::present() {
    // Must come before Present: with a discarding swap effect the back buffer's contents are no
    // longer defined afterwards.
    keepCapturedFrame();
    if (mpSwapChain)
        mpSwapChain->Present(mPresentInterval, 0);
}

void sRender::keepCapturedFrame() {
    // The last copy is dropped even when no capture runs, so mpCapturedFrame is non-null only if
    // this call made one.
    releaseElement(mpCapturedFrame);
    mpCapturedFrame = nullptr;
    const sCapture* capture = sCapture::spInstance;
    if (!capture || !capture->isCapturing() || !mpD3DDevice || !mpBackBufferSurface)
        return;
    ID3D10Resource* resource = nullptr;
    mpBackBufferSurface->GetResource(&resource);
    auto* back = static_cast<ID3D10Texture2D*>(resource);
    D3D10_TEXTURE2D_DESC desc = {};
    back->GetDesc(&desc);
    // CopyResource needs matching size, mip count and a compatible format, so they come from the
    // back buffer's own description.
    mpCapturedFrame = new cTrans::Texture(desc.Width, desc.Height, desc.MipLevels, u32(desc.Format),
                                          cTrans::Element::FlagStaging, 0);
    if (mpCapturedFrame->getTexture(0))
        mpD3DDevice->CopyResource(mpCapturedFrame->getTexture(0), back);
    // Balances the reference that GetResource added.
    back->Release();
}

void sRender::renderLive() {
    if (!mpD3DDevice || !mpBackBufferSurface)
        return;
    mpD3DDevice->OMSetRenderTargets(1, &mpBackBufferSurface, nullptr);
    const D3D10_VIEWPORT viewport = {0, 0, UINT(mDisplayModeSize.w), UINT(mDisplayModeSize.h), 0.0f, 1.0f};
    mpD3DDevice->RSSetViewports(1, &viewport);
    checkResult(fwLiveRender(), "XLiveRender()");
    mpD3DDevice->ClearState();
}

void sRender::showBlackFrame() {
    if (!mpD3DDevice)
        return;
    mpD3DDevice->ClearState();
    const D3D10_VIEWPORT viewport = {0, 0, UINT(mDisplayModeSize.w), UINT(mDisplayModeSize.h), 0.0f, 0.0f};
    mpD3DDevice->RSSetViewports(1, &viewport);
    if (mpBackBufferSurface) {
        const FLOAT black[4] = {};
        // This clear ignores the viewport and covers the whole view.
        mpD3DDevice->ClearRenderTargetView(mpBackBufferSurface, black);
    }
    // Interval 0 shows the frame without waiting for a vertical blank.
    if (mpSwapChain)
        mpSwapChain->Present(0, 0);
}

// Stage 0 is vertex and 1 is pixel; any other value makes a geometry shader.
void sRender::createLoggedShader(void*& device, const u8* code, u32 size, u32 stage) {
    if (stage == 0) {
        checkResult(
            mpD3DDevice->CreateVertexShader(code, size, reinterpret_cast<ID3D10VertexShader**>(&device)),
            "IRender->getDevice()->CreateVertexShader((DWORD*)pvs->pcode,pvs->codesize,&pshader)");
    } else if (stage == 1) {
        checkResult(
            mpD3DDevice->CreatePixelShader(code, size, reinterpret_cast<ID3D10PixelShader**>(&device)),
            "IRender->getDevice()->CreatePixelShader((DWORD*)pps->pcode,pps->codesize,&pshader)");
    } else {
        checkResult(
            mpD3DDevice->CreateGeometryShader(code, size, reinterpret_cast<ID3D10GeometryShader**>(&device)),
            "IRender->getDevice()->CreateGeometryShader((DWORD*)pgs->pcode,pgs->codesize,&pshader)");
    }
}
