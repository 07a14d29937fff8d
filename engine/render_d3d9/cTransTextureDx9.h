#pragma once
// Textures on the Direct3D 9 device: 2D textures and render targets, cube maps and volumes, each with a
// second device texture for render targets under "SLI"; 2D arrays exist without a device texture.
#include "ZeVector.h"
#include "cTransElement.h"

struct IDirect3DBaseTexture9;

class cTrans::TextureBase : public cTrans::Element {
    ZE_CLASS(cTrans::TextureBase, cTrans::Element)
public:
    /// The device size of a texture: with `pow2` each side is raised to a power of two, except for
    /// single-level textures in formats other than DXT1, DXT3 and DXT5.
    struct SurfaceSize {
        u32 w = 0, h = 0;
    };
    static SurfaceSize surfaceSize(u32 width, u32 height, u32 mipCount, u32 format, bool pow2);

    TextureBase() = default;
    ~TextureBase() override;

    /// The "Texture Desc" group.
    void registerProperties(ZePropertyList& list) override;
    /// Releases both device textures unless they survive a reset (managed, 0x10 or system memory).
    void releaseDevice() override;
    /// Render targets: every level (and face) of both device textures cleared to the colour (0xAARRGGBB).
    virtual void clear(u32 argb);

    u32 getWidth() const { return mWidth; }
    u32 getHeight() const { return mHeight; }
    /// Volume depth; 0 for 2D textures and cube maps.
    u32 getDepth() const { return mDesc & 0xFFFF; }
    bool isDoubleBuffered() const { return (mDesc & kDescDoubleBuffer) != 0; }
    u32 getEncode() const { return (mDesc >> 17) & 0x7; }
    void setEncode(u32 encode) { mDesc = (mDesc & ~(0x7u << 17)) | (encode & 0x7) << 17; }
    u32 getLevelCount() const { return (mDesc >> 20) & 0xF; }
    u32 getArrayCount() const { return mDesc >> 24; }
    u32 getFormat() const { return mFormat; }
    const ZeVector4& getRange() const { return mRange; }
    void setRange(const ZeVector4& range) { mRange = range; }
    u32 getClearColor() const { return mClearColor; }
    const SurfaceSize& getSurfaceSize() const { return mSurfaceSize; }
    /// The buffer in use: the second only when double-buffered and the double-buffer select is 1.
    u32 getCopy() const { return (isDoubleBuffered() ? 1u : 0u) & cTrans::getSLIIndex(); }

    IDirect3DBaseTexture9* getTexture(u32 copy) const { return mpTexture[copy]; }
    /// The device texture in use.
    IDirect3DBaseTexture9* getView() const { return mpTexture[getCopy()]; }

protected:
    static constexpr u32 kDescDoubleBuffer = 0x10000;

    /// A render target's mip count 0 becomes floor(log2(min(width, height))); other counts stay.
    static u32 levelCountFor(u32 mipCount, u32 flags, u32 width, u32 height);
    /// Stores depth, level count and array count in the packed description.
    void setDesc(u32 depth, u32 levelCount, u32 arrayCount);
    /// The double-buffered bit from the flags and the renderer's "SLI" setting.
    void setDoubleBuffer(u32 flags);
    /// With 0x4000 the size relative to the back buffer, kept for restores; other flags leave the ratios.
    static void storeScreenRatio(u32 flags, u32 width, u32 height, f32& widthRatio, f32& heightRatio);
    void releaseTextures();

    IDirect3DBaseTexture9* mpTexture[2] = {};  // the second only when double-buffered
    u32 mClearColor = 0;                       // 0xAARRGGBB; render targets are cleared to it when re-created
    u16 mWidth = 0;                            // as asked
    u16 mHeight = 0;
    u32 mDesc = 1u << 20 | 1u << 24;  // depth, double buffer, encoding, level count, array count
    u32 mFormat = 0;                  // Direct3D 9 format of level 0
    ZeVector4 mRange{1.0f, 1.0f, 1.0f, 1.0f};
    SurfaceSize mSurfaceSize;  // as created on the device
};

class cTrans::Texture : public cTrans::TextureBase {
    ZE_CLASS(cTrans::Texture, cTrans::TextureBase)
public:
    Texture() = default;
    /// With 0x4000 the size relative to the render size is kept for restores; a render target with mip
    /// count 0 gets floor(log2(min(width, height))) levels.
    Texture(u32 width, u32 height, u32 mipCount, u32 format, u32 flags, u32 clearColor);

    /// Re-creates a missing texture (a screen-relative one at the render size times its ratios) and clears
    /// render targets.
    void restoreDevice() override;

    /// Flags: 2 dynamic, 4 render target, 8 system memory, 0x40 managed (wins over 8), 0x80 with 4 double
    /// buffered under "SLI".
    void create(u32 width, u32 height, u32 mipCount, u32 format, u32 flags);
    /// Locks `level` of the buffer in use; the row pitch goes to `pitch`. Null when the device refuses.
    void* lock(u32& pitch, u32 level = 0);
    void unlock(u32 level = 0);

private:
    f32 mWidthRatio = 1.0f;  // width / render width at creation with 0x4000
    f32 mHeightRatio = 1.0f;
};

/// No device texture in this program: the record keeps its size, flags and ratios.
class cTrans::ArrayTexture : public cTrans::TextureBase {
    ZE_CLASS(cTrans::ArrayTexture, cTrans::TextureBase)
public:
    ArrayTexture() = default;

    void restoreDevice() override;

    void create(u32 width, u32 height, u32 mipCount, u32 arrayCount, u32 format, u32 flags);

private:
    f32 mWidthRatio = 1.0f;
    f32 mHeightRatio = 1.0f;
};

class cTrans::CubeTexture : public cTrans::TextureBase {
    ZE_CLASS(cTrans::CubeTexture, cTrans::TextureBase)
public:
    CubeTexture() = default;
    CubeTexture(u32 size, u32 mipCount, u32 format, u32 flags, u32 clearColor);

    void restoreDevice() override;

    void create(u32 size, u32 mipCount, u32 format, u32 flags);
};

class cTrans::VolumeTexture : public cTrans::TextureBase {
    ZE_CLASS(cTrans::VolumeTexture, cTrans::TextureBase)
public:
    VolumeTexture() = default;

    void restoreDevice() override;

    /// Always managed (flags 0x41), whatever `flags` asks.
    void create(u32 width, u32 height, u32 depth, u32 mipCount, u32 format, u32 flags);
    /// Locks `level` of the buffer in use; row and slice pitches go to `rowPitch` and `slicePitch`.
    void* lock(u32& rowPitch, u32& slicePitch, u32 level = 0);
    void unlock(u32 level = 0);
};
