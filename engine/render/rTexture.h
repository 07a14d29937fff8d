#pragma once
// Texture resources: texture image files ("tex"), render-target descriptions ("rtex") and the "tex2"
// resource that holds two further textures. Each holds one device texture. The file checks are shared by
// both renderers; format codes, their layouts and the device work are each renderer's own.
#include "cResource.h"
#include "cTrans.h"

class rTexture : public cResource {
    ZE_CLASS(rTexture, cResource)
public:
    static constexpr u32 kMagic = 0x00584554;  // "TEX" + 0
    static constexpr u16 kVersion = 112;
    static constexpr u32 kLightingNum = 27;  // nine spherical-harmonic coefficients per colour channel
    static constexpr u32 kMinKeptLevels = 8;
    // Four-character format codes of the block-compressed formats.
    static constexpr u32 kDXT1 = 0x31545844;
    static constexpr u32 kDXT3 = 0x33545844;
    static constexpr u32 kDXT5 = 0x35545844;

    enum Kind : u32 { Kind1D = 1, Kind2D = 2, KindCube = 3, KindVolume = 4 };

    /// The 40-byte header shared by texture and render-target files.
    struct Header {
        u32 mMagic = 0;
        u16 mVersion = 0;
        u8 mKindEncode = 0;  // bits 0-3 kind, 4-7 encoding
        u8 mFlags = 0;       // render-target files: bit 0 relative size, bit 1 render target
        u8 mLevelNum = 0;
        u8 mImageNum = 0;  // texture files: 6 for a cube map, else 1; render-target files: array count
        u16 mReserved0 = 0;
        u16 mWidth = 0;
        u16 mHeight = 0;
        u16 mDepth = 0;
        u16 mReserved1 = 0;
        u32 mFormat = 0;  // Direct3D 9 codes (the Direct3D 10 renderer also takes DXGI numbers)
        f32 mRange[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    };
    static_assert(sizeof(Header) == 40);

    /// A texture file's header, cube lighting block and level offsets, checked against the stream.
    struct FileLayout {
        FileLayout() = default;
        FileLayout(const FileLayout&) = delete;
        FileLayout& operator=(const FileLayout&) = delete;
        ~FileLayout();

        u32 offset(u32 image, u32 level) const { return mpTable[image * mLevelNum + level]; }
        u32 keptNum() const { return mLevelNum - mSkipped; }

        Header mHeader;
        f32 mLighting[kLightingNum] = {};
        u32 mStart = 0;   // stream position of the file's first byte
        u32 mKind = 0;    // `Kind`
        u32 mEncode = 0;  // 2 with the range's first and last 1.0 reads as 0
        u32 mFormat = 0;  // `mapFormat` of the file's code
        u32 mWidth = 0;   // as stored; depth 1 outside volumes
        u32 mHeight = 0;
        u32 mDepth = 0;
        u32 mLevelNum = 0;            // as stored
        u32 mImageNum = 0;            // images read: 6 for a cube map, else 1
        u32 mSkipped = 0;             // top levels dropped by the mip reduction
        u32* mpTable = nullptr;       // the stored offsets, image-major; the only allocation
        const char* mpWhy = nullptr;  // why the file was refused, and at which byte
        u32 mFailedAt = 0;
    };

    rTexture();
    ~rTexture() override;

    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "tex"; }
    /// Reads a texture file, checking every size and offset against the file before anything is made;
    /// false with the path and byte offset in a debug line.
    bool load(ZeStream& stream) override;
    void unload() override;

    /// The device format of a file's format code; 0 for codes that are not supported. The Direct3D 9
    /// renderer uses codes as they are.
    static u32 mapFormat(u32 code);
    /// Levels of a full mip chain of a side: its bit length.
    static u32 fullLevelNum(u32 size);
    /// Bits per texel of a device format (32 for formats the table does not know).
    static u32 texelBits(u32 format);
    /// Bytes of one 4 x 4 block of a block-compressed device format; 0 for others.
    static u32 blockBytes(u32 format);
    /// Row pitch and row count of level `level` of an image of this format and size: whole blocks, or rows
    /// rounded up to whole 32-bit words.
    static void levelLayout(u32 format, u32 width, u32 height, u32 level, u32& pitch, u32& rows);
    /// Bytes of level `level`: its rows, and for volumes its slices.
    static u64 levelBytes(u32 format, u32 width, u32 height, u32 depth, u32 level);
    /// Levels skipped by the mip reduction: the shader system's texture detail for the path + 2 - the
    /// quality, clamped to 0-2, at least 8 levels kept.
    static u32 skippedLevels(u32 levelNum, u32 detail, u32 quality);
    /// The texture detail of a path: the shader system's, 0 without one.
    static u32 textureDetail(const char* path);
    /// Reads and checks a texture file's header, cube block and offset table: a known kind, a size, a level
    /// count the size allows, the image count of the kind, and every kept level inside the file after the
    /// table. The device format is not checked. False with `mpWhy` and `mFailedAt` set.
    static bool readLayout(ZeStream& stream, u32 detail, u32 quality, FileLayout& layout);

    cTrans::TextureBase* getTexture() const { return mpTexture; }
    s32 getWidth() const { return mWidth; }
    s32 getHeight() const { return mHeight; }
    s32 getDepth() const { return mDepth; }
    f32 getInverseWidth() const { return mInvWidth; }
    f32 getInverseHeight() const { return mInvHeight; }
    const f32* getLighting() const { return mLighting; }
    /// True when the device can make a texture of this kind in this format.
    static bool isFormatUsable(u32 format, u32 kind);

protected:
    /// Gives up the held texture and reads the layout of the file at the stream's position with this
    /// resource's texture detail and quality; false, logged, when the file or its format is refused.
    bool open(ZeStream& stream, FileLayout& layout);
    /// Takes what a loaded file gives the resource: texture, range, encoding, lighting and sizes.
    /// The inverse size is that of the device surface, `surfaceWidth` x `surfaceHeight`, at full size.
    void attach(cTrans::TextureBase* texture, const FileLayout& layout, u32 surfaceWidth, u32 surfaceHeight);
    /// Logs why a load failed, with the byte offset it failed at.
    bool fail(const char* why, u32 offset) const;
    /// Gives up the texture through the renderer's element release.
    void releaseTexture();

    f32 mLighting[kLightingNum] = {};
    cTrans::TextureBase* mpTexture = nullptr;
    f32 mInvWidth = 0.0f;
    f32 mInvHeight = 0.0f;
    s32 mWidth = 0;
    s32 mHeight = 0;
    s32 mDepth = 0;
};

class rRenderTargetTexture : public rTexture {
    ZE_CLASS(rRenderTargetTexture, rTexture)
public:
    static constexpr u32 kMagic = 0x00585452;  // "RTX" + 0
    enum Flag : u8 { FlagRelative = 0x1, FlagRenderTarget = 0x2 };

    rRenderTargetTexture() = default;

    const char* getExtension() const override { return "rtex"; }
    /// Reads the 40-byte description and creates the render target.
    bool load(ZeStream& stream) override;
    /// The description of the held texture, its format as the code that reads back as it; false without a
    /// texture or when no code reads back as its format.
    bool save(ZeStream& stream) override;
    /// Kinds 1 and 2 a 2D render target (0x4000 when relative), kind 3 a double-buffered cube target; cleared
    /// to opaque black. False for another kind.
    bool createTarget(u32 levelNum, u32 kind, u32 format, u32 width, u32 height, bool relative);
};

class r2Texture : public rTexture {
    ZE_CLASS(r2Texture, rTexture)
public:
    r2Texture() = default;
    /// Releases the two textures it holds.
    ~r2Texture() override;

    const char* getExtension() const override { return "tex2"; }
    bool load(ZeStream&) override { return true; }
    bool save(ZeStream&) override { return true; }

    rTexture* getFirst() const { return mpFirst; }
    rTexture* getSecond() const { return mpSecond; }
    /// Holds two textures; it takes a reference to each.
    void setTextures(rTexture* first, rTexture* second);

private:
    rTexture* mpFirst = nullptr;
    rTexture* mpSecond = nullptr;
};
