// Morph shapes over the device: the formats key textures can have and the rows of their texels.
#include "rShape.h"

#include "cTransTexture.h"
#include "sRender.h"

#if ZE_DX10
#include <d3d10.h>

bool rShape::isFormatUsable(u32 format) const {
    UINT support = 0;
    constexpr UINT kNeeded = D3D10_FORMAT_SUPPORT_TEXTURE2D | D3D10_FORMAT_SUPPORT_SHADER_LOAD;
    // A zero texel size ends the test before the device is asked. Both bits must be set, since a
    // format with only one still gives a nonzero mask.
    return texelSize(format) != 0 &&
           SUCCEEDED(sRender::spInstance->getDevice()->CheckFormatSupport(DXGI_FORMAT(format), &support)) &&
           (support & kNeeded) == kNeeded;
}

u32 rShape::keyRowBytes(const Key& key, const cTrans::Texture& texture) {
    // Tightly packed, without row padding.
    return texture.getWidth() * texelSize(key.mFormat);
}
#else
#include "rTexture.h"

bool rShape::isFormatUsable(u32 format) const { return rTexture::isFormatUsable(format, rTexture::Kind2D); }

bool rShape::isKeySizeValid(u32 format, u32 width, u32 height, u32 size) const {
    // With no render instance the power-of-two argument is simply false.
    const cTrans::TextureBase::SurfaceSize surface = cTrans::TextureBase::surfaceSize(
        width, height, 1, format, sRender::spInstance && sRender::spInstance->getCaps().mTexturePow2);
    u32 rowBytes = 0, rows = 0;
    rTexture::levelLayout(format, surface.w, surface.h, 0, rowBytes, rows);
    // A size that exactly fills level 0 passes, as does a shorter one. In 32 bits, 65,536 bytes by
    // 65,536 rows would wrap to 0.
    return size != 0 && u64(size) <= u64(rowBytes) * rows;
}

u32 rShape::keyRowBytes(const Key& key, const cTrans::Texture& texture) {
    u32 rowBytes = 0, rows = 0;
    // Measured on the surface, as in `isKeySizeValid`, so both use the same row length.
    rTexture::levelLayout(key.mFormat, texture.getSurfaceSize().w, texture.getSurfaceSize().h, 0, rowBytes,
                          rows);
    return rowBytes;
}
#endif
