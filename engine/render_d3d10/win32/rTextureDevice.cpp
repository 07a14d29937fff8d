// Texture resources on the Direct3D 10 device: format support and the load through uploads.
#include "rTexture.h"

#include "ZeMemory.h"
#include "ZeStream.h"
#include "cTransTexture.h"
#include "sRender.h"

#include <d3d10.h>

// Asks the device about one DXGI format number. Without a renderer, or when the call fails, the
// answer is no; a kind other than cube or volume is tested as a plain 2D texture.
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

bool rTexture::load(ZeStream& stream) {
    FileLayout layout;
    if (!open(stream, layout))
        return false;
    const u32 format = layout.mFormat;
    const u32 width = layout.mWidth, height = layout.mHeight, depth = layout.mDepth;
    const u32 skipped = layout.mSkipped, keptNum = layout.keptNum();
    // Halving can reach 0, so each side is held at 1 or more: 256x16 with 5 levels skipped gives 8
    // by 0, taken as 8 by 1.
    const u32 w = (width >> skipped) ? (width >> skipped) : 1,
              h = (height >> skipped) ? (height >> skipped) : 1;
    const u32 d = (depth >> skipped) ? (depth >> skipped) : 1;
    cTrans::TextureBase* texture = nullptr;
    if (layout.mKind == KindCube) {
        texture = new cTrans::CubeTexture(w, keptNum, format, 0x1, 0xFF000000);
    } else if (layout.mKind == KindVolume) {
        auto* volume = new cTrans::VolumeTexture();
        volume->create(w, h, d, keptNum, format, 0x1);
        texture = volume;
    } else {
        texture = new cTrans::Texture(w, h, keptNum, format, 0x1, 0xFF000000);
    }
    // The largest level comes first.
    u8* pixels = static_cast<u8*>(
        zeAlloc(ZeHeapSlot::Temp, u32(levelBytes(format, width, height, depth, skipped)), 16));
    bool ok = true;
    // One buffer serves each level in turn. It is sized for the first kept level, and later levels
    // are no larger. A failed read ends both loops through ok.
    for (u32 image = 0; ok && image < layout.mImageNum; ++image) {
        for (u32 level = skipped; level < layout.mLevelNum; ++level) {
            const u32 at = layout.mStart + layout.offset(image, level);
            const u32 bytes = u32(levelBytes(format, width, height, depth, level));
            if (stream.seek(s32(at), ZeStream::OriginBegin) != at || stream.read(pixels, bytes) != bytes) {
                ok = false;
                fail("a level cannot be read", layout.offset(image, level));
                break;
            }
            // Swaps the first and third byte of each 4-byte pixel: 10 20 30 40 becomes 30 20 10
            // 40. The bound i + 3 < bytes leaves a short tail untouched.
            if (format == 28) {
                for (u32 i = 0; i + 3 < bytes; i += 4) {
                    const u8 blue = pixels[i];
                    pixels[i] = pixels[i + 2];
                    pixels[i + 2] = blue;
                }
            }
            u32 pitch = 0, rows = 0;
            levelLayout(format, width, height, level, pitch, rows);
            // The subresource index runs through the mips of one image before the next: with 3
            // kept levels and 3 skipped, level 4 of image 2 is 2 * 3 + (4 - 3) = 7.
            sRender::spInstance->getDevice()->UpdateSubresource(texture->getTexture(texture->getCopy()),
                                                                image * keptNum + (level - skipped), nullptr,
                                                                pixels, pitch, pitch * rows);
        }
    }
    // The buffer is freed on both paths; after a failed read the half-filled texture goes back to
    // the renderer and is not attached.
    zeFree(pixels);
    if (!ok) {
        sRender::spInstance->releaseElement(texture);
        return false;
    }
    attach(texture, layout, texture->getWidth(), texture->getHeight());
    return true;
}
