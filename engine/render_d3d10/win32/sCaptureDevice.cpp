// The capture's samples from the Direct3D 10 back buffer.
#include "sCapture.h"

#include "cTransTexture.h"
#include "sRender.h"

#include <d3d10.h>

namespace {

ID3D10Texture2D* backBuffer() {
    sRender* render = sRender::spInstance;
    if (!render || !render->getBackBufferView())
        return nullptr;
    ID3D10Resource* resource = nullptr;
    render->getBackBufferView()->GetResource(&resource);
    return static_cast<ID3D10Texture2D*>(resource);
}

}  // namespace

bool sCapture::getSourceInfo(u32& width, u32& height, u32& format) const {
    ID3D10Texture2D* back = backBuffer();
    if (!back)
        return false;
    D3D10_TEXTURE2D_DESC desc = {};
    back->GetDesc(&desc);
    back->Release();
    width = desc.Width;
    height = desc.Height;
    format = u32(desc.Format);
    return width > 0 && height > 0;
}

void sCapture::takeSample() {
    sRender* render = sRender::spInstance;
    ID3D10Texture2D* back = backBuffer();
    if (!back)
        return;
    D3D10_TEXTURE2D_DESC desc = {};
    back->GetDesc(&desc);
    auto* staging = new cTrans::Texture(desc.Width, desc.Height, desc.MipLevels, u32(desc.Format),
                                        cTrans::Element::FlagStaging, 0);
    if (staging->getTexture(0)) {
        render->getDevice()->CopyResource(staging->getTexture(0), back);
        u32 pitch = 0;
        if (const void* pixels = staging->lock(pitch)) {
            accumulate(static_cast<const u8*>(pixels), pitch, u32(desc.Format));
            staging->unlock();
        }
    }
    back->Release();
    render->releaseElement(staging);
}
