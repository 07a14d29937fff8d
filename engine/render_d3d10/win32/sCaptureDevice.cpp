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
    // The frame just drawn as the renderer copied it before its present: the back buffer itself holds
    // nothing defined after the present.
    sRender* render = sRender::spInstance;
    cTrans::Texture* frame = render ? render->getCapturedFrame() : nullptr;
    if (!frame || !frame->getTexture(0))
        return;
    u32 pitch = 0;
    if (const void* pixels = frame->lock(pitch)) {
        accumulate(static_cast<const u8*>(pixels), pitch, frame->getFormat());
        frame->unlock();
    }
}
