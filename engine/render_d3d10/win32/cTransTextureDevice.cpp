// Textures over the Direct3D 10 device.
#include "cTransTexture.h"

#include "ZeMemory.h"
#include "sRender.h"

#include "sRenderCom.h"

#include <d3d10.h>

namespace {

/// Usage, CPU access and binding by the creation flags.
void describeUsage(u32 flags, D3D10_USAGE& usage, UINT& cpuAccess, UINT& bind) {
    using E = cTrans::Element;
    // Staging wins over render target, and render target over dynamic, so a target that also has
    // FlagDynamic still gets default usage without CPU access. The branches that don't touch
    // cpuAccess rely on this 0.
    cpuAccess = 0;
    if (flags & E::FlagStaging) {
        usage = D3D10_USAGE_STAGING;
        cpuAccess = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
        bind = 0;
    } else if (flags & E::FlagRenderTarget) {
        usage = D3D10_USAGE_DEFAULT;
        bind = D3D10_BIND_SHADER_RESOURCE | D3D10_BIND_RENDER_TARGET;
    } else if (flags & E::FlagDynamic) {
        usage = D3D10_USAGE_DYNAMIC;
        cpuAccess = D3D10_CPU_ACCESS_WRITE;
        bind = D3D10_BIND_SHADER_RESOURCE;
    } else {
        usage = D3D10_USAGE_DEFAULT;
        bind = D3D10_BIND_SHADER_RESOURCE;
    }
}

// Turns a packed alpha, red, green, blue colour into the red, green, blue, alpha order
// ClearRenderTargetView takes. 0xFF000000 gives 0, 0, 0, 1, opaque black; 0x80FF0000 gives 1, 0, 0
// and 128 / 255, about 0.502.
void toFloats(u32 argb, FLOAT (&rgba)[4]) {
    rgba[0] = FLOAT((argb >> 16) & 0xFF) / 255.0f;
    rgba[1] = FLOAT((argb >> 8) & 0xFF) / 255.0f;
    rgba[2] = FLOAT(argb & 0xFF) / 255.0f;
    rgba[3] = FLOAT(argb >> 24) / 255.0f;
}

}  // namespace

// Null for a copy without views or an index past the last one. The copy must be 0 or 1. The index
// follows the layout create2D makes, so mip m of cube face f is f * mip count + m.
ID3D10RenderTargetView* cTrans::TextureBase::getTargetView(u32 copy, u32 index) const {
    return (mpRTView[copy] && index < mRTViewNum) ? mpRTView[copy][index] : nullptr;
}

// Both copies get an array even if just one texture exists; the entries start null, so clear and
// releaseObjects can skip the unused ones. Earlier arrays aren't freed, so the object must hold
// none.
void cTrans::TextureBase::allocTargetViews(u32 count) {
    mRTViewNum = count;
    for (auto*& views : mpRTView) {
        views = static_cast<ID3D10RenderTargetView**>(
            zeAlloc(ZeHeapSlot::Resource, count * sizeof(ID3D10RenderTargetView*), 16));
        for (u32 i = 0; i < count; ++i)
            views[i] = nullptr;
    }
}

cTrans::TextureBase::~TextureBase() { releaseObjects(); }

// Can run on a partly built or already released object, as null pointers are skipped and the
// others cleared. Size, format, levels and flags stay, and restore2D rebuilds from them.
void cTrans::TextureBase::releaseObjects() {
    for (u32 copy = 0; copy < 2; ++copy) {
        comRelease(mpTexture[copy]);
        comRelease(mpManaged[copy]);
        comRelease(mpSRView[copy]);
        if (mpRTView[copy]) {
            for (u32 i = 0; i < mRTViewNum; ++i)
                comRelease(mpRTView[copy][i]);
            zeFreeAndClear(mpRTView[copy]);
        }
    }
    // Both arrays share this count, so it may only drop to 0 once the loop has finished with them.
    mRTViewNum = 0;
}

// Only targets sized after the screen are dropped for a reset. Other textures keep their objects,
// and restore2D then returns at once because mpTexture[0] is still set.
void cTrans::TextureBase::releaseDevice() {
    if ((mFlags & FlagScreenSize) && (mFlags & FlagRenderTarget))
        releaseObjects();
}

void cTrans::TextureBase::clear(u32 argb) {
    FLOAT rgba[4];
    toFloats(argb, rgba);
    for (u32 copy = 0; copy < 2; ++copy) {
        if (!mpRTView[copy])
            continue;
        for (u32 i = 0; i < mRTViewNum; ++i) {
            if (mpRTView[copy][i])
                sRender::device()->ClearRenderTargetView(mpRTView[copy][i], rgba);
        }
    }
}

// Shared by the 2D, array and cube textures: one texture per copy (two when double-buffered), a staging
// twin per copy for managed textures, for render targets a view per mip (per face and mip for cubes,
// face-major), and unless staging a shader view of all mips. The size, format and levels kept are the
// ones the device created.
void cTrans::TextureBase::create2D(u32 width, u32 height, u32 mipCount, u32 arrayCount, u32 format, u32 flags,
                                   Kind kind) {
    mFlags = flags;
    setDoubleBuffer(flags);
    mipCount = levelCountFor(mipCount, flags, width, height);
    const u32 copies = isDoubleBuffered() ? 2 : 1;

    D3D10_TEXTURE2D_DESC desc = {};
    desc.Width = width;
    desc.Height = height;
    desc.MipLevels = mipCount;
    desc.ArraySize = arrayCount;
    desc.Format = DXGI_FORMAT(format);
    desc.SampleDesc = {1, 0};
    describeUsage(flags, desc.Usage, desc.CPUAccessFlags, desc.BindFlags);
    desc.MiscFlags = kind == KindCube ? D3D10_RESOURCE_MISC_TEXTURECUBE : 0;
    static const char* const kCreate[2] = {
        "IRender->getDevice()->CreateTexture2D(&desc,NULL,&ptex)",
        "IRender->getDevice()->CreateTexture2D(&desc,NULL,(ITexture2D**)&mpTexture[1])"};
    static const char* const kCreateManaged[2] = {
        "IRender->getDevice()->CreateTexture2D(&desc,NULL,&pmanaged)",
        "IRender->getDevice()->CreateTexture2D(&desc,NULL,(ITexture2D**)&mpManaged[1])"};
    // The twin starts from the same descriptor, as CopyResource needs equal size, format, mips and
    // array count on both sides; only usage, CPU access and binding change.
    D3D10_TEXTURE2D_DESC staging = desc;
    staging.Usage = D3D10_USAGE_STAGING;
    staging.CPUAccessFlags = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
    staging.BindFlags = 0;
    for (u32 copy = 0; copy < copies; ++copy) {
        ID3D10Texture2D* ptex = nullptr;
        sRender::checkResult(sRender::device()->CreateTexture2D(&desc, nullptr, &ptex), kCreate[copy]);
        mpTexture[copy] = ptex;
        if (flags & FlagManaged) {
            ID3D10Texture2D* pmanaged = nullptr;
            sRender::checkResult(sRender::device()->CreateTexture2D(&staging, nullptr, &pmanaged),
                                 kCreateManaged[copy]);
            mpManaged[copy] = pmanaged;
        }
    }

    if (flags & FlagRenderTarget) {
        // A cube with 4 mips gets 6 * 4 = 24 views, a 2D or array texture with 4 mips gets 4.
        const u32 faces = kind == KindCube ? 6 : 1;
        allocTargetViews(faces * mipCount);
        for (u32 copy = 0; copy < copies; ++copy) {
            for (u32 i = 0; i < mRTViewNum; ++i) {
                D3D10_RENDER_TARGET_VIEW_DESC rtvdesc = {};
                rtvdesc.Format = desc.Format;
                if (kind == Kind2D) {
                    rtvdesc.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2D;
                    rtvdesc.Texture2D.MipSlice = i;
                } else {
                    rtvdesc.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2DARRAY;
                    // For a cube with 4 mips, i = 9 is mip 9 % 4 = 1 of face 9 / 4 = 2, and the
                    // view covers that face alone. For an array, i is the mip and the view spans
                    // all slices.
                    rtvdesc.Texture2DArray.MipSlice = kind == KindCube ? i % mipCount : i;
                    rtvdesc.Texture2DArray.FirstArraySlice = kind == KindCube ? i / mipCount : 0;
                    rtvdesc.Texture2DArray.ArraySize = kind == KindCube ? 1 : arrayCount;
                }
                sRender::checkResult(
                    sRender::device()->CreateRenderTargetView(mpTexture[copy], &rtvdesc, &mpRTView[copy][i]),
                    copy == 0 ? "IRender->getDevice()->CreateRenderTargetView(mpTexture[0],&rtvdesc,&"
                                "mpRTView[0][i])"
                              : "IRender->getDevice()->CreateRenderTargetView(mpTexture[1],&rtvdesc,&"
                                "mpRTView[1][i])");
            }
        }
    }

    if (!(flags & FlagStaging)) {
        D3D10_SHADER_RESOURCE_VIEW_DESC srvdesc = {};
        srvdesc.Format = desc.Format;
        if (kind == Kind2D) {
            srvdesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
            srvdesc.Texture2D.MipLevels = UINT(-1);
        } else if (kind == KindArray) {
            srvdesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2DARRAY;
            srvdesc.Texture2DArray.MipLevels = UINT(-1);
            srvdesc.Texture2DArray.ArraySize = arrayCount;
        } else {
            srvdesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURECUBE;
            srvdesc.TextureCube.MipLevels = UINT(-1);
        }
        for (u32 copy = 0; copy < copies; ++copy) {
            sRender::checkResult(
                sRender::device()->CreateShaderResourceView(mpTexture[copy], &srvdesc, &mpSRView[copy]),
                copy == 0
                    ? "IRender->getDevice()->CreateShaderResourceView(mpTexture[0],&srvdesc,&mpSRView[0])"
                    : "IRender->getDevice()->CreateShaderResourceView(mpTexture[1],&srvdesc,&mpSRView[1])");
        }
    }

    // Reading back the first copy is enough, as both were made from one descriptor. These values
    // also feed a later restore2D.
    D3D10_TEXTURE2D_DESC created = {};
    static_cast<ID3D10Texture2D*>(mpTexture[0])->GetDesc(&created);
    mWidth = u16(created.Width);
    mHeight = u16(created.Height);
    mFormat = created.Format;
    // The first value is the one a volume fills with its depth: cubes pass 0 and the other kinds
    // 1.
    setDesc(kind == KindCube ? 0 : 1, created.MipLevels, created.ArraySize);
}

// Rebuilds a released texture from its stored description. No pixels come back: a render target is
// cleared to mClearColor, while others hold undefined contents until written.
void cTrans::TextureBase::restore2D(Kind kind, f32 widthRatio, f32 heightRatio) {
    if (mpTexture[0])
        return;
    u32 width = mWidth, height = mHeight;
    // A screen-sized texture follows the new back buffer: at 1366x768 with ratios of 0.25 it
    // becomes 341x192, as the casts cut 341.5 down. Cubes keep their size, since their faces must
    // be square.
    if ((mFlags & FlagScreenSize) && kind != KindCube) {
        const sRender::Size& screen = sRender::spInstance->getBackBufferSize();
        width = u32(f32(screen.w) * widthRatio);
        height = u32(f32(screen.h) * heightRatio);
    }
    create2D(width, height, getLevelCount(), getArrayCount(), mFormat, mFlags, kind);
    if (mFlags & FlagRenderTarget)
        clear(mClearColor);
}

void cTrans::Texture::create(u32 width, u32 height, u32 mipCount, u32 format, u32 flags) {
    create2D(width, height, mipCount, 1, format, flags, Kind2D);
}

void cTrans::Texture::restoreDevice() { restore2D(Kind2D, mWidthRatio, mHeightRatio); }

// Maps mip 0 of the current copy and returns its pixels. The pitch is the byte distance between
// rows, which can exceed the bytes of one row's pixels, so rows must be stepped by it. Managed
// textures go through their staging twin, which can also be read.
void* cTrans::Texture::lock(u32& pitch) {
    D3D10_MAPPED_TEXTURE2D map = {};
    const u32 copy = getCopy();
    if (mFlags & FlagManaged) {
        sRender::checkResult(
            static_cast<ID3D10Texture2D*>(mpManaged[copy])->Map(0, D3D10_MAP_READ_WRITE, 0, &map),
            "static_cast<ITexture2D*>(mpManaged[getSLIFlag()])->Map(level,D3D10_MAP_READ_WRITE,0,&map)");
    } else {
        auto* ptex = static_cast<ID3D10Texture2D*>(mpTexture[copy]);
        if (mFlags & FlagDynamic)
            sRender::checkResult(ptex->Map(0, D3D10_MAP_WRITE_NO_OVERWRITE, 0, &map),
                                 "ptex->Map(level,D3D10_MAP_WRITE_NO_OVERWRITE,0,&map)");
        else if (mFlags & FlagStaging)
            sRender::checkResult(ptex->Map(0, D3D10_MAP_READ_WRITE, 0, &map),
                                 "ptex->Map(level,D3D10_MAP_READ_WRITE,0,&map)");
        else
            sRender::checkResult(ptex->Map(0, D3D10_MAP_WRITE, 0, &map),
                                 "ptex->Map(level,D3D10_MAP_WRITE,0,&map)");
    }
    pitch = map.RowPitch;
    return map.pData;
}

// getCopy is asked again here, so it must give the same copy as it gave lock. The twin is unmapped
// before the copy, since Direct3D can't copy a mapped resource, and CopyResource then updates all
// mips.
void cTrans::Texture::unlock() {
    const u32 copy = getCopy();
    if (mFlags & FlagManaged) {
        static_cast<ID3D10Texture2D*>(mpManaged[copy])->Unmap(0);
        sRender::device()->CopyResource(mpTexture[copy], mpManaged[copy]);
    } else {
        static_cast<ID3D10Texture2D*>(mpTexture[copy])->Unmap(0);
    }
}

void cTrans::ArrayTexture::create(u32 width, u32 height, u32 mipCount, u32 arrayCount, u32 format,
                                  u32 flags) {
    // The ratios are stored from the first size, for restoreDevice. That rebuilds through create2D
    // and not through here, so repeated resets don't round the ratios further.
    storeScreenRatio(flags, width, height, mWidthRatio, mHeightRatio);
    create2D(width, height, mipCount, arrayCount, format, flags, KindArray);
}

void cTrans::ArrayTexture::restoreDevice() { restore2D(KindArray, mWidthRatio, mHeightRatio); }

void cTrans::CubeTexture::create(u32 size, u32 mipCount, u32 format, u32 flags) {
    // A Direct3D 10 cube is an array of exactly 6 square slices, so one size serves both sides.
    create2D(size, size, mipCount, 6, format, flags, KindCube);
}

void cTrans::CubeTexture::restoreDevice() { restore2D(KindCube, 1.0f, 1.0f); }

// Volume textures are never targets nor double-buffered: those flags are dropped, one copy is made.
void cTrans::VolumeTexture::create(u32 width, u32 height, u32 depth, u32 mipCount, u32 format, u32 flags) {
    // The reduced flags are the ones stored, so describeUsage, the tests below and a rebuild by
    // restoreDevice all see the same set.
    mFlags = flags & ~u32(FlagRenderTarget | FlagDoubleBuffer);
    setDoubleBuffer(mFlags);
    D3D10_TEXTURE3D_DESC desc = {};
    desc.Width = width;
    desc.Height = height;
    desc.Depth = depth;
    desc.MipLevels = mipCount;
    desc.Format = DXGI_FORMAT(format);
    describeUsage(mFlags, desc.Usage, desc.CPUAccessFlags, desc.BindFlags);
    ID3D10Texture3D* ptex = nullptr;
    sRender::checkResult(sRender::device()->CreateTexture3D(&desc, nullptr, &ptex),
                         "IRender->getDevice()->CreateTexture3D(&desc,NULL,&ptex)");
    mpTexture[0] = ptex;
    if (mFlags & FlagManaged) {
        D3D10_TEXTURE3D_DESC staging = desc;
        staging.Usage = D3D10_USAGE_STAGING;
        staging.CPUAccessFlags = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
        staging.BindFlags = 0;
        ID3D10Texture3D* pmanaged = nullptr;
        sRender::checkResult(sRender::device()->CreateTexture3D(&staging, nullptr, &pmanaged),
                             "IRender->getDevice()->CreateTexture3D(&desc,NULL,&pmanaged)");
        mpManaged[0] = pmanaged;
    }
    if (!(mFlags & FlagStaging)) {
        D3D10_SHADER_RESOURCE_VIEW_DESC srvdesc = {};
        srvdesc.Format = desc.Format;
        srvdesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE3D;
        srvdesc.Texture3D.MipLevels = UINT(-1);
        sRender::checkResult(
            sRender::device()->CreateShaderResourceView(ptex, &srvdesc, &mpSRView[0]),
            "IRender->getDevice()->CreateShaderResourceView(mpTexture[0],&srvdesc,&mpSRView[0])");
    }
    D3D10_TEXTURE3D_DESC created = {};
    ptex->GetDesc(&created);
    mWidth = u16(created.Width);
    mHeight = u16(created.Height);
    mFormat = created.Format;
    setDesc(created.Depth, created.MipLevels, 1);
}

void cTrans::VolumeTexture::restoreDevice() {
    if (!mpTexture[0])
        create(mWidth, mHeight, getDepth(), getLevelCount(), mFormat, mFlags);
}
