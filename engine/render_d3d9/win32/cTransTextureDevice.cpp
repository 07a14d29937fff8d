// Textures over the Direct3D 9 device.
#include "cTransTexture.h"

#include "sRender.h"
#include "sRenderCom.h"

#include <d3d9.h>

namespace {

using E = cTrans::Element;

// Every volume texture gets these flags, whatever its caller passes to create.
constexpr u32 kVolumeFlags = 0x41;

// Direct3D 9 accepts neither usage in the managed pool, so FlagManaged must not be combined with
// these two flags.
DWORD textureUsage(u32 flags) {
    return ((flags & E::FlagDynamic) ? D3DUSAGE_DYNAMIC : 0) |
           ((flags & E::FlagRenderTarget) ? D3DUSAGE_RENDERTARGET : 0);
}

// FlagManaged wins over FlagStaging when both are set. With neither, the texture lives in the
// default pool, whose resources must be released before a device reset.
D3DPOOL texturePool(u32 flags) {
    if (flags & E::FlagManaged)
        return D3DPOOL_MANAGED;
    return (flags & E::FlagStaging) ? D3DPOOL_SYSTEMMEM : D3DPOOL_DEFAULT;
}

/// Holds the made textures in `held`; the description of the first one's top level, zeroed without one.
template <class T>
D3DSURFACE_DESC holdTextures(T* const (&textures)[2], IDirect3DBaseTexture9* (&held)[2]) {
    // The references move into `held` without an AddRef, so both slots must be empty on entry.
    held[0] = textures[0];
    held[1] = textures[1];
    D3DSURFACE_DESC desc = {};
    if (textures[0])
        textures[0]->GetLevelDesc(0, &desc);
    return desc;
}

/// Makes `surface` render target 0, clears it and releases it.
void clearSurface(IDirect3DSurface9* surface, u32 argb) {
    if (!surface)
        return;
    // SetRenderTarget resets the viewport to the whole surface, so the clear covers all of it.
    // Target 0 stays on this surface afterwards, and drawing elsewhere needs its own target bound
    // again.
    sRender::device()->SetRenderTarget(0, surface);
    sRender::device()->Clear(0, nullptr, D3DCLEAR_TARGET, argb, 1.0f, 0);
    // The device keeps its own reference to the bound target; this one came from the call that
    // fetched the surface.
    surface->Release();
}

}  // namespace

cTrans::TextureBase::~TextureBase() { releaseTextures(); }

void cTrans::TextureBase::releaseTextures() {
    for (IDirect3DBaseTexture9*& texture : mpTexture)
        comRelease(texture);
}

// A texture with a kKeptOnReset flag stays, and its non-null mpTexture[0] then makes restoreDevice
// return early in the plain, cube and volume classes.
void cTrans::TextureBase::releaseDevice() {
    if (!(mFlags & E::kKeptOnReset))
        releaseTextures();
}

void cTrans::TextureBase::clear(u32 argb) {
    if (!(mFlags & FlagRenderTarget))
        return;
    // Both slots are cleared, so a double-buffered target starts with the same colour in each.
    // Volume textures match neither type below and are passed over.
    for (IDirect3DBaseTexture9* texture : mpTexture) {
        if (!texture)
            continue;
        const DWORD levels = texture->GetLevelCount();
        if (texture->GetType() == D3DRTYPE_CUBETEXTURE) {
            auto* cube = static_cast<IDirect3DCubeTexture9*>(texture);
            // Every face has its own mip chain: a cube with 3 levels takes 6 * 3 = 18 clears.
            for (u32 face = 0; face < 6; ++face) {
                for (DWORD level = 0; level < levels; ++level) {
                    IDirect3DSurface9* surface = nullptr;
                    cube->GetCubeMapSurface(D3DCUBEMAP_FACES(face), level, &surface);
                    clearSurface(surface, argb);
                }
            }
        } else if (texture->GetType() == D3DRTYPE_TEXTURE) {
            for (DWORD level = 0; level < levels; ++level) {
                // Starting from null lets clearSurface skip a level whose surface could not be
                // fetched.
                IDirect3DSurface9* surface = nullptr;
                static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(level, &surface);
                clearSurface(surface, argb);
            }
        }
    }
}

// The device surface is rounded up to powers of two when the caps need it and the texture has mips or is
// block-compressed (`mSurfaceSize`); `mWidth` and `mHeight` keep the size asked for.
void cTrans::Texture::create(u32 width, u32 height, u32 mipCount, u32 format, u32 flags) {
    // The level count is settled first because both the surface size and the device call depend on
    // it.
    mipCount = levelCountFor(mipCount, flags, width, height);
    mFlags = flags;
    setDoubleBuffer(flags);
    const bool pow2 = sRender::spInstance->getCaps().mTexturePow2;
    mSurfaceSize = surfaceSize(width, height, mipCount, format, pow2);
    const DWORD usage = textureUsage(flags);
    const D3DPOOL pool = texturePool(flags);
    IDirect3DTexture9* textures[2] = {};
    sRender::checkResult(
        sRender::device()->CreateTexture(mSurfaceSize.w, mSurfaceSize.h, mipCount, usage, D3DFORMAT(format),
                                         pool, &textures[0], nullptr),
        "IRender->getDevice()->CreateTexture(mSurfaceSize.w,mSurfaceSize.h,level,usage,(CVFORMAT)fmt,"
        "pool,&ptex,NULL)");
    // The second texture takes the same arguments, so the description read from the first one
    // holds for both.
    if (isDoubleBuffered())
        sRender::checkResult(sRender::device()->CreateTexture(mSurfaceSize.w, mSurfaceSize.h, mipCount, usage,
                                                              D3DFORMAT(format), pool, &textures[1], nullptr),
                             "IRender->getDevice()->CreateTexture(mSurfaceSize.w,mSurfaceSize.h,level,usage,("
                             "CVFORMAT)fmt,pool,(ITexture2D**)&mpTexture[1],NULL)");
    const D3DSURFACE_DESC desc = holdTextures(textures, mpTexture);
    // The format, like the level count below, is read back from the device, so a later
    // restoreDevice asks for what was really made.
    mFormat = u32(desc.Format);
    mWidth = u16(width);
    mHeight = u16(height);
    setDesc(0, textures[0] ? textures[0]->GetLevelCount() : 0, 1);
}

void cTrans::Texture::restoreDevice() {
    if (mpTexture[0])
        return;
    // Screen-sized textures follow the current back buffer. The product is truncated: a width of
    // 1366 at ratio 0.25 gives 341.5, kept as 341.
    if (mFlags & FlagScreenSize) {
        const sRender::Size& screen = sRender::spInstance->getBackBufferSize();
        mWidth = u16(s32(f32(screen.w) * mWidthRatio));
        mHeight = u16(s32(f32(screen.h) * mHeightRatio));
    }
    // The size passed is the one asked for, not the rounded one, so create works out mSurfaceSize
    // afresh.
    create(mWidth, mHeight, getLevelCount(), mFormat, mFlags);
    // A newly made render target has undefined contents, so it gets its clear colour before use.
    if (mFlags & FlagRenderTarget)
        clear(mClearColor);
}

// Returns null and leaves `pitch` untouched when there is no texture or the lock fails. Rows lie
// `pitch` bytes apart, which can be more than the bytes of a row.
void* cTrans::Texture::lock(u32& pitch, u32 level) {
    auto* texture = static_cast<IDirect3DTexture9*>(getView());
    D3DLOCKED_RECT locked = {};
    if (!texture || FAILED(texture->LockRect(level, &locked, nullptr, 0)))
        return nullptr;
    pitch = u32(locked.Pitch);
    return locked.pBits;
}

// The texture is fetched through getView again, so the view must not change between lock and
// unlock.
void cTrans::Texture::unlock(u32 level) {
    if (auto* texture = static_cast<IDirect3DTexture9*>(getView()))
        texture->UnlockRect(level);
}

// Only the description is recorded here; no device texture is made. The screen ratio is stored
// first, from the size asked for, so that restoreDevice can scale it to a new back buffer.
void cTrans::ArrayTexture::create(u32 width, u32 height, u32 mipCount, u32 arrayCount, u32 format,
                                  u32 flags) {
    storeScreenRatio(flags, width, height, mWidthRatio, mHeightRatio);
    mFlags = flags;
    setDoubleBuffer(flags);
    mWidth = u16(width);
    mHeight = u16(height);
    mFormat = format;
    mSurfaceSize = {width, height};
    setDesc(0, levelCountFor(mipCount, flags, width, height), arrayCount);
}

void cTrans::ArrayTexture::restoreDevice() {
    if (mFlags & FlagScreenSize) {
        const sRender::Size& screen = sRender::spInstance->getBackBufferSize();
        mWidth = u16(s32(f32(screen.w) * mWidthRatio));
        mHeight = u16(s32(f32(screen.h) * mHeightRatio));
    }
    setDoubleBuffer(mFlags);
    // clear passes over empty slots, so this has an effect only where mpTexture holds something.
    if (mFlags & FlagRenderTarget)
        clear(mClearColor);
}

// Cube surfaces are never rounded up; the face size kept is the one the device made.
void cTrans::CubeTexture::create(u32 size, u32 mipCount, u32 format, u32 flags) {
    mFlags = flags;
    setDoubleBuffer(flags);
    mSurfaceSize = {size, size};
    const DWORD usage = textureUsage(flags);
    const D3DPOOL pool = texturePool(flags);
    IDirect3DCubeTexture9* textures[2] = {};
    sRender::checkResult(
        sRender::device()->CreateCubeTexture(size, mipCount, usage, D3DFORMAT(format), pool, &textures[0],
                                             nullptr),
        "IRender->getDevice()->CreateCubeTexture(w,level,usage,(CVFORMAT)fmt,pool,(ITexture2DCube**)&"
        "mpTexture[0],"
        "NULL)");
    // As with plain textures, the second buffer matches the first in size, levels, format and
    // pool.
    if (isDoubleBuffered())
        sRender::checkResult(sRender::device()->CreateCubeTexture(size, mipCount, usage, D3DFORMAT(format),
                                                                  pool, &textures[1], nullptr),
                             "IRender->getDevice()->CreateCubeTexture(w,level,usage,(CVFORMAT)fmt,pool,("
                             "ITexture2DCube**)&mpTexture["
                             "1],NULL)");
    const D3DSURFACE_DESC desc = holdTextures(textures, mpTexture);
    mFormat = u32(desc.Format);
    mWidth = mHeight = u16(desc.Width);
    // The six faces are recorded as the array count. If no texture was made, the face size, format
    // and level count all become 0.
    setDesc(0, textures[0] ? textures[0]->GetLevelCount() : 0, 6);
}

void cTrans::CubeTexture::restoreDevice() {
    if (mpTexture[0])
        return;
    // The face size is reused as stored; cubes are not rescaled to the screen here.
    create(mWidth, getLevelCount(), mFormat, mFlags);
    if (mFlags & FlagRenderTarget)
        clear(mClearColor);
}

// The last parameter is unnamed because it is ignored: kVolumeFlags decides usage and pool, also
// when restoreDevice passes mFlags back in.
void cTrans::VolumeTexture::create(u32 width, u32 height, u32 depth, u32 mipCount, u32 format, u32) {
    mFlags = kVolumeFlags;
    setDoubleBuffer(mFlags);
    mSurfaceSize = {width, height};
    const DWORD usage = textureUsage(mFlags);
    const D3DPOOL pool = texturePool(mFlags);
    IDirect3DVolumeTexture9* texture = nullptr;
    sRender::checkResult(sRender::device()->CreateVolumeTexture(width, height, depth, mipCount, usage,
                                                                D3DFORMAT(format), pool, &texture, nullptr),
                         "IRender->getDevice()->CreateVolumeTexture(w,h,d,level,usage,(CVFORMAT)fmt,pool,("
                         "ITexture3D**)&mpTexture[0],NULL)");
    // Only the first slot is filled; volumes never make a second texture here.
    mpTexture[0] = texture;
    D3DVOLUME_DESC desc = {};
    if (texture)
        texture->GetLevelDesc(0, &desc);
    mFormat = u32(desc.Format);
    mWidth = u16(desc.Width);
    mHeight = u16(desc.Height);
    // Size, depth and level count come from the made texture, and they are what restoreDevice uses
    // to make it again.
    setDesc(desc.Depth, texture ? texture->GetLevelCount() : 0, 1);
}

void cTrans::VolumeTexture::restoreDevice() {
    if (!mpTexture[0])
        create(mWidth, mHeight, getDepth(), getLevelCount(), mFormat, mFlags);
}

// Slices lie `slicePitch` bytes apart and rows `rowPitch` apart, so row 2 of slice 3 starts at 3 *
// slicePitch + 2 * rowPitch. On failure the result is null and neither pitch is written.
void* cTrans::VolumeTexture::lock(u32& rowPitch, u32& slicePitch, u32 level) {
    auto* texture = static_cast<IDirect3DVolumeTexture9*>(getView());
    D3DLOCKED_BOX locked = {};
    if (!texture || FAILED(texture->LockBox(level, &locked, nullptr, 0)))
        return nullptr;
    rowPitch = u32(locked.RowPitch);
    slicePitch = u32(locked.SlicePitch);
    return locked.pBits;
}

// Takes the level that was locked; without a texture it does nothing.
void cTrans::VolumeTexture::unlock(u32 level) {
    if (auto* texture = static_cast<IDirect3DVolumeTexture9*>(getView()))
        texture->UnlockBox(level);
}
