#pragma once
// The shape file ("SHP", version 2): targets, each a model part with its texture size, and keys, each a
// texture of one target. The tables are kept as read; the reader checks every count, index, format and
// size against the file before it hands a key's texels to the resource that holds the key textures.
#include "ZeTypes.h"

class ZeStream;

class cShapeData {
public:
    static constexpr u32 kMagic = 0x00504853;  // "SHP" + 0
    static constexpr u16 kVersion = 2;
    static constexpr u32 kHeaderSize = 12;
    static constexpr u32 kSizeMax = 8192;  // texels of a side

    struct Target {
        u16 mUnused0;
        u16 mPart;  // the model part the target morphs
        u16 mKeyNum;
        u16 mFirstKey;  // its keys are consecutive in the key table
        u16 mWidth;
        u16 mHeight;
        u32 mUnused1;
    };
    static_assert(sizeof(Target) == 16);

    struct Key {
        u16 mUnused0;
        u16 mTarget;
        u8 mUnused1[24];
        u32 mFormat;    // DXGI
        u32 mDataSize;  // bytes of texels: rows x width x texel size
    };
    static_assert(sizeof(Key) == 36);

    /// Bytes per texel of the uncompressed DXGI formats shaders can read; 0 for the others (block, packed,
    /// typeless and depth formats).
    static u32 texelSize(u32 format);

    u32 getTargetNum() const { return mTargetNum; }
    u32 getTotalKeyNum() const { return mTotalKeyNum; }
    const Target* getTargets() const { return mpTarget; }
    const Key* getKeys() const { return mpKey; }

protected:
    cShapeData() = default;
    virtual ~cShapeData();
    cShapeData(const cShapeData&) = delete;
    cShapeData& operator=(const cShapeData&) = delete;

    /// Reads a shape file from the stream's position. False without a message for another magic or version;
    /// false with `path` and the byte offset in a debug line for a count, index, size or format the file
    /// or the device cannot hold, or when a hook fails. The caller then gives back what the hooks made and
    /// frees the tables.
    bool readShape(ZeStream& stream, const char* path);
    /// Writes the header, the tables and each key's texels as `readKeyTexels` gives them.
    bool writeShape(ZeStream& stream);
    void freeTables();

    /// Whether a load can make key textures; its reason when not.
    virtual const char* whyNotLoadable() const = 0;
    /// Whether the device makes textures of the format.
    virtual bool isFormatUsable(u32 format) const = 0;
    /// Whether `size` bytes of texels fit a key texture of the format and size: by default exactly rows x
    /// width x the texel size of the format.
    virtual bool isKeySizeValid(u32 format, u32 width, u32 height, u32 size) const;
    /// Makes key `key`'s texture from its texels (`mDataSize` bytes of packed rows); false when it cannot.
    virtual bool makeKeyTexture(u32 key, const void* texels) = 0;
    /// Copies key `key`'s texels out of its texture, in the file's rows.
    virtual void readKeyTexels(u32 key, void* texels) = 0;

    Target* mpTarget = nullptr;  // from the "Resource" heap
    Key* mpKey = nullptr;
    u32 mTargetNum = 0;
    u32 mTotalKeyNum = 0;
    u16 mUnusedWord = 0;  // header bytes 10 and 11, written back as read
};
