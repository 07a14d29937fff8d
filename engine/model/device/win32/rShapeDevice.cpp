// Morph shapes over the device: the formats key textures can have.
#include "rShape.h"

#include "sRender.h"

#if ZE_DX10
#include <d3d10.h>

bool rShape::isFormatUsable(u32 format) const {
    UINT support = 0;
    constexpr UINT kNeeded = D3D10_FORMAT_SUPPORT_TEXTURE2D | D3D10_FORMAT_SUPPORT_SHADER_LOAD;
    return SUCCEEDED(sRender::spInstance->getDevice()->CheckFormatSupport(DXGI_FORMAT(format), &support)) &&
           (support & kNeeded) == kNeeded;
}
#else
#include "rTexture.h"

bool rShape::isFormatUsable(u32 format) const { return rTexture::isFormatUsable(format, rTexture::Kind2D); }
#endif
