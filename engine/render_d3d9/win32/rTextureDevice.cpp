// Texture resources on the Direct3D 9 device: format checks and the load into managed textures, rows
// copied from the stream straight into each locked level.
#include "rTexture.h"

#include "ZeStream.h"
#include "cTransTexture.h"
#include "sRender.h"

#include <d3d9.h>

namespace {

constexpr u32 kLoadFlags = cTrans::Element::FlagManaged | cTrans::Element::FlagWriteOnly;

/// Moves the stream to level `level` of image `image`, relative to where it stands.
bool seekLevel(ZeStream& stream, const rTexture::FileLayout& layout, u32 image, u32 level) {
    const u32 at = layout.mStart + layout.offset(image, level);
    return stream.seek(s32(at - stream.tell()), ZeStream::OriginCurrent) == at;
}

/// Reads the rows of level `level` of the file into locked memory of row pitch `pitch`, `slices` times
/// `slicePitch` apart; false when the level does not fit the pitch or the stream ends.
bool copyLevel(ZeStream& stream, const rTexture::FileLayout& layout, u32 level, void* bits, u32 pitch,
               u32 slices, u32 slicePitch) {
    u32 rowBytes = 0, rows = 0;
    rTexture::levelLayout(layout.mFormat, layout.mWidth, layout.mHeight, level, rowBytes, rows);
    if (!bits || rowBytes > pitch || (slices > 1 && u64(pitch) * rows > slicePitch))
        return false;
    u8* slice = static_cast<u8*>(bits);
    for (u32 s = 0; s < slices; ++s, slice += slicePitch) {
        u8* row = slice;
        for (u32 r = 0; r < rows; ++r, row += pitch) {
            if (stream.read(row, rowBytes) != rowBytes)
                return false;
        }
    }
    return true;
}

bool loadTexture(ZeStream& stream, const rTexture::FileLayout& layout, cTrans::Texture& texture) {
    for (u32 i = 0; i < layout.keptNum(); ++i) {
        const u32 level = layout.mSkipped + i;
        if (!seekLevel(stream, layout, 0, level))
            return false;
        u32 pitch = 0;
        void* bits = texture.lock(pitch, i);
        const bool copied = copyLevel(stream, layout, level, bits, pitch, 1, 0);
        if (bits)
            texture.unlock(i);
        if (!copied)
            return false;
    }
    return true;
}

bool loadCube(ZeStream& stream, const rTexture::FileLayout& layout, cTrans::CubeTexture& texture) {
    auto* cube = static_cast<IDirect3DCubeTexture9*>(texture.getView());
    for (u32 face = 0; face < 6; ++face) {
        for (u32 i = 0; i < layout.keptNum(); ++i) {
            const u32 level = layout.mSkipped + i;
            if (!seekLevel(stream, layout, face, level))
                return false;
            D3DLOCKED_RECT locked = {};
            if (!cube || FAILED(cube->LockRect(D3DCUBEMAP_FACES(face), i, &locked, nullptr, 0)))
                return false;
            const bool copied = copyLevel(stream, layout, level, locked.pBits, u32(locked.Pitch), 1, 0);
            cube->UnlockRect(D3DCUBEMAP_FACES(face), i);
            if (!copied)
                return false;
        }
    }
    return true;
}

bool loadVolume(ZeStream& stream, const rTexture::FileLayout& layout, cTrans::VolumeTexture& texture) {
    for (u32 i = 0; i < layout.keptNum(); ++i) {
        const u32 level = layout.mSkipped + i;
        if (!seekLevel(stream, layout, 0, level))
            return false;
        u32 pitch = 0, slicePitch = 0;
        void* bits = texture.lock(pitch, slicePitch, i);
        const u32 slices = (layout.mDepth >> level) ? (layout.mDepth >> level) : 1;
        const bool copied = copyLevel(stream, layout, level, bits, pitch, slices, slicePitch);
        if (bits)
            texture.unlock(i);
        if (!copied)
            return false;
    }
    return true;
}

}  // namespace

bool rTexture::isFormatUsable(u32 format, u32 kind) {
    IDirect3DDevice9* device = sRender::spInstance ? sRender::spInstance->getDevice() : nullptr;
    if (!device)
        return false;
    D3DDEVICE_CREATION_PARAMETERS parameters = {};
    if (FAILED(device->GetCreationParameters(&parameters)))
        return false;
    const D3DRESOURCETYPE resource = kind == KindCube     ? D3DRTYPE_CUBETEXTURE
                                     : kind == KindVolume ? D3DRTYPE_VOLUMETEXTURE
                                                          : D3DRTYPE_TEXTURE;
    return sRender::spInstance->getD3D()->CheckDeviceFormat(parameters.AdapterOrdinal, parameters.DeviceType,
                                                            D3DFMT_X8R8G8B8, 0, resource,
                                                            D3DFORMAT(format)) == D3D_OK;
}

// The device texture holds only the levels kept at this detail, sized from the first kept level. When a
// level cannot be read the texture is released and the failure points at the first image's first kept
// level.
bool rTexture::load(ZeStream& stream) {
    FileLayout layout;
    if (!open(stream, layout))
        return false;
    const u32 format = layout.mFormat;
    const u32 skipped = layout.mSkipped, keptNum = layout.keptNum();
    const u32 w = (layout.mWidth >> skipped) ? (layout.mWidth >> skipped) : 1;
    const u32 h = (layout.mHeight >> skipped) ? (layout.mHeight >> skipped) : 1;
    const u32 d = (layout.mDepth >> skipped) ? (layout.mDepth >> skipped) : 1;
    cTrans::TextureBase* texture = nullptr;
    bool ok = false;
    if (layout.mKind == KindCube) {
        auto* cube = new cTrans::CubeTexture(w, keptNum, format, kLoadFlags, 0);
        texture = cube;
        ok = loadCube(stream, layout, *cube);
    } else if (layout.mKind == KindVolume) {
        auto* volume = new cTrans::VolumeTexture();
        volume->create(w, h, d, keptNum, format, kLoadFlags);
        texture = volume;
        ok = loadVolume(stream, layout, *volume);
    } else {
        auto* plain = new cTrans::Texture(w, h, keptNum, format, kLoadFlags, 0);
        texture = plain;
        ok = loadTexture(stream, layout, *plain);
    }
    if (!ok) {
        sRender::spInstance->releaseElement(texture);
        return fail("a level cannot be read", layout.offset(0, skipped));
    }
    attach(texture, layout, texture->getSurfaceSize().w, texture->getSurfaceSize().h);
    return true;
}
