#pragma once
// Textures on the Direct3D 10 device: 2D textures and render targets, 2D arrays, cube maps and volumes, each
// with optional staging copies and, for render targets under "SLI", a second copy of every device object.
#include "ZeVector.h"
#include "cTransElement.h"

struct ID3D10Resource;
struct ID3D10ShaderResourceView;
struct ID3D10RenderTargetView;

class cTrans::TextureBase : public cTrans::Element {
    ZE_CLASS(cTrans::TextureBase, cTrans::Element)
public:
    TextureBase() = default;
    ~TextureBase() override;

    /// The "Texture Desc" group.
    void registerProperties(ZePropertyList& list) override;
    /// Screen-sized render targets (0x4000 with 0x04) give up every device object; others keep theirs.
    void releaseDevice() override;
    /// Clears every render-target view of both copies to the colour (0xAARRGGBB).
    virtual void clear(u32 argb);

    u32 getWidth() const { return mWidth; }
    u32 getHeight() const { return mHeight; }
    /// Volume depth; 1 for 2D textures and arrays, 0 for cube maps.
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
    /// The copy in use: the double-buffered bit AND the renderer's SLI index.
    u32 getCopy() const { return (isDoubleBuffered() ? 1u : 0u) & cTrans::getSLIIndex(); }

    ID3D10Resource* getTexture(u32 copy) const { return mpTexture[copy]; }
    /// The shader-resource view of the copy in use.
    ID3D10ShaderResourceView* getView() const { return mpSRView[getCopy()]; }
    ID3D10ShaderResourceView* getView(u32 copy) const { return mpSRView[copy]; }
    ID3D10RenderTargetView* getTargetView(u32 copy, u32 index) const;
    u32 getTargetViewNum() const { return mRTViewNum; }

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
    /// Releases both copies, the staging copies, every view and both view arrays.
    void releaseObjects();
    /// Allocates both view arrays with `count` entries each.
    void allocTargetViews(u32 count);
    enum Kind : u32 { Kind2D, KindArray, KindCube };
    /// The shared creation of 2D textures, arrays and cube maps (six slices).
    void create2D(u32 width, u32 height, u32 mipCount, u32 arrayCount, u32 format, u32 flags, Kind kind);
    /// Re-creates a missing texture at its stored size (screen-sized ones at the back buffer times the
    /// ratios) and clears render targets to their clear colour.
    void restore2D(Kind kind, f32 widthRatio, f32 heightRatio);

    ID3D10Resource* mpTexture[2] = {};  // copy 0 and, when double-buffered, copy 1
    u32 mClearColor = 0;                // 0xAARRGGBB; render targets are cleared to it when re-created
    u16 mWidth = 0;
    u16 mHeight = 0;
    u32 mDesc = 1u << 20 | 1u << 24;  // depth, double buffer, encoding, level count, array count
    u32 mFormat = 0;                  // DXGI format number
    ZeVector4 mRange{1.0f, 1.0f, 1.0f, 1.0f};
    ID3D10Resource* mpManaged[2] = {};
    ID3D10ShaderResourceView* mpSRView[2] = {};
    ID3D10RenderTargetView** mpRTView[2] = {};  // one array per copy, from the "Resource" heap
    u32 mRTViewNum = 0;
};

class cTrans::Texture : public cTrans::TextureBase {
    ZE_CLASS(cTrans::Texture, cTrans::TextureBase)
public:
    Texture() = default;
    /// With 0x4000 the size relative to the back buffer is kept for restores; a render target with mip
    /// count 0 gets floor(log2(min(width, height))) levels.
    Texture(u32 width, u32 height, u32 mipCount, u32 format, u32 flags, u32 clearColor);

    void restoreDevice() override;

    void create(u32 width, u32 height, u32 mipCount, u32 format, u32 flags);
    /// Maps level 0 of the copy in use (its staging copy with 0x40); the row pitch goes to `pitch`.
    void* lock(u32& pitch);
    /// With 0x40 the staging copy is copied whole into the copy in use.
    void unlock();

private:
    f32 mWidthRatio = 1.0f;  // width / back-buffer width at creation with 0x4000
    f32 mHeightRatio = 1.0f;
};

class cTrans::ArrayTexture : public cTrans::TextureBase {
    ZE_CLASS(cTrans::ArrayTexture, cTrans::TextureBase)
public:
    ArrayTexture() = default;

    void restoreDevice() override;

    /// Render-target views cover one level across every slice; with 0x4000 the size relative to the back
    /// buffer is kept for restores.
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

    /// Render targets get 6 x mip count views: view i is mip (i mod mip count) of face (i div mip count).
    void create(u32 size, u32 mipCount, u32 format, u32 flags);
};

class cTrans::VolumeTexture : public cTrans::TextureBase {
    ZE_CLASS(cTrans::VolumeTexture, cTrans::TextureBase)
public:
    VolumeTexture() = default;

    void restoreDevice() override;

    /// Never a render target.
    void create(u32 width, u32 height, u32 depth, u32 mipCount, u32 format, u32 flags);
};
