// Texture resources on the Direct3D 10 device: format support and uploads.
#include "rTexture.h"

#include "cTransTexture.h"
#include "sRender.h"

#include <d3d10.h>

bool rTexture::isFormatUsable(u32 format, u32 kind) {
    if (!sRender::spInstance)
        return false;
    UINT support = 0;
    if (FAILED(sRender::spInstance->getDevice()->CheckFormatSupport(DXGI_FORMAT(format), &support)))
        return false;
    const UINT needed = kind == KindCube     ? D3D10_FORMAT_SUPPORT_TEXTURECUBE
                        : kind == KindVolume ? D3D10_FORMAT_SUPPORT_TEXTURE3D
                                             : D3D10_FORMAT_SUPPORT_TEXTURE2D;
    return (support & needed) != 0;
}

void rTexture::upload(cTrans::TextureBase& texture, u32 subresource, const void* data, u32 pitch,
                      u32 slicePitch) {
    sRender::spInstance->getDevice()->UpdateSubresource(texture.getTexture(texture.getCopy()), subresource,
                                                        nullptr, data, pitch, slicePitch);
}
