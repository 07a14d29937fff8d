/*
 * Moves shape data between a stream and two in-memory tables, and leaves the key textures to the
 * derived class through virtual hooks. Reading asks the hooks whether a load is possible and
 * whether each key's format and size fit, then hands over the texels key by key; writing asks for
 * them back in the same order. The tables and counts a read sets stay in members that writing
 * depends on. A read that fails after allocating the tables leaves them in place until they are
 * freed.
 */
#include "cShapeData.h"

#include "ModelStream.h"
#include "ZeMemory.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

#include <cstddef>

// The derived part is already gone here, so no hook can be reached; the derived class has to give
// back its key textures itself.
cShapeData::~cShapeData() { freeTables(); }

u32 cShapeData::texelSize(u32 format) {
    // Typeless and depth formats make no texture that shaders read.
    static constexpr u8 kUnread[] = {1,  5,  9,  15, 19, 20, 21, 22, 23, 27, 33, 39,
                                     40, 44, 45, 46, 47, 48, 53, 55, 60, 90, 92};
    // Runs before the ranges because they span these numbers too: 9 would otherwise count as 8
    // bytes.
    for (u8 unread : kUnread) {
        if (format == unread)
            return 0;
    }
    if (format >= 1 && format <= 4)
        return 16;
    if (format >= 5 && format <= 8)
        return 12;
    if (format >= 9 && format <= 22)
        return 8;
    if ((format >= 23 && format <= 47) || format == 67 || (format >= 87 && format <= 93))
        return 4;
    if ((format >= 48 && format <= 59) || format == 85 || format == 86)
        return 2;
    if (format >= 60 && format <= 65)
        return 1;
    return 0;
}

bool cShapeData::isKeySizeValid(u32 format, u32 width, u32 height, u32 size) const {
    const u32 texel = texelSize(format);
    // A texel size of 0 is refused first, or a data size of 0 would match an unsupported format.
    // For example, 256 x 128 texels of format 28 take 4 bytes each, so only 131,072 passes.
    return texel != 0 && u64(width) * height * texel == size;
}

void cShapeData::freeTables() {
    zeFreeAndClear(mpTarget);
    zeFreeAndClear(mpKey);
    // The counts drop with the pointers, so loops bounded by them never index a freed table.
    mTargetNum = mTotalKeyNum = 0;
}

// The file: a header, the targets, the keys, then each key's texels in key order. Everything is checked
// before any texel is read; each key's texels then pass through one scratch block of the largest size into
// its texture. A wrong magic or version is refused without a report.
bool cShapeData::readShape(ZeStream& stream, const char* path) {
    const u32 start = stream.tell(), size = stream.getSize();
    const u32 fileSize = size > start ? size - start : 0;
    ZeStreamReader reader(stream);
    auto fail = [path](u32 offset, const char* reason) {
        return fileRefused("rShape", path, offset, reason);
    };
    const u32 magic = reader.readU32();
    const u16 version = reader.readU16();
    if (magic != kMagic || version != kVersion)
        return false;
    const u32 targetNum = reader.readU16(), keyNum = reader.readU16();
    const u16 unusedWord = reader.readU16();
    // Tested after the magic, so a short file of another kind is still refused silently.
    if (fileSize < kHeaderSize)
        return fail(fileSize, "the header is cut short");
    if (const char* why = whyNotLoadable())
        return fail(0, why);
    const u32 keyAt = kHeaderSize + targetNum * u32(sizeof(Target));
    // With 2 targets and 3 keys, the keys start at 12 + 32 = 44 and end at 152. Offset 6 in the
    // report is where the target count lies.
    if (u64(keyAt) + u64(keyNum) * sizeof(Key) > fileSize)
        return fail(6, "more targets and keys than the file holds");
    // The extra element keeps the request above zero bytes for an empty table. Both pointers are
    // overwritten, so earlier tables must be freed before a read.
    mpTarget = static_cast<Target*>(zeAlloc(ZeHeapSlot::Resource, (targetNum + 1) * sizeof(Target), 16));
    mpKey = static_cast<Key*>(zeAlloc(ZeHeapSlot::Resource, (keyNum + 1) * sizeof(Key), 16));
    if (!mpTarget || !mpKey)
        return fail(kHeaderSize, "no room for the tables");
    mTargetNum = targetNum;
    mTotalKeyNum = keyNum;
    mUnusedWord = unusedWord;
    if (!readExact(reader, mpTarget, targetNum * u32(sizeof(Target))) ||
        !readExact(reader, mpKey, keyNum * u32(sizeof(Key))))
        return fail(kHeaderSize, "the file is cut short");
    // Every target's texture size, then every key's target, format and data size.
    for (u32 t = 0; t < targetNum; ++t) {
        const Target& target = mpTarget[t];
        if (target.mWidth == 0 || target.mHeight == 0 || target.mWidth > kSizeMax ||
            target.mHeight > kSizeMax)
            return fail(kHeaderSize + t * u32(sizeof(Target)) + offsetof(Target, mWidth),
                        "a texture size of 0 or above 8,192");
    }
    // Summed in 64 bits: four keys of 8192 x 8192 texels at 16 bytes already reach 4 GB, which
    // would wrap to 0 in 32.
    u64 dataEnd = keyAt + u64(keyNum) * sizeof(Key);
    u32 largest = 0;
    for (u32 k = 0; k < keyNum; ++k) {
        const Key& key = mpKey[k];
        const u32 at = keyAt + k * u32(sizeof(Key));
        // Must precede the lookup below, which indexes the target table with this value.
        if (key.mTarget >= targetNum)
            return fail(at + offsetof(Key, mTarget), "a key of a target past the targets");
        if (!isFormatUsable(key.mFormat))
            return fail(at + offsetof(Key, mFormat), "a texel format the key textures cannot have");
        const Target& target = mpTarget[key.mTarget];
        if (!isKeySizeValid(key.mFormat, target.mWidth, target.mHeight, key.mDataSize))
            return fail(at + offsetof(Key, mDataSize), "a data size the key's texture cannot hold");
        dataEnd += key.mDataSize;
        largest = key.mDataSize > largest ? key.mDataSize : largest;
    }
    // Bytes left over after the last key's texels are accepted.
    if (dataEnd > fileSize)
        return fail(fileSize, "the keys' texels run past the end of the file");

    void* texels = zeAlloc(ZeHeapSlot::Temp, largest ? largest : 1, 16);
    if (!texels)
        return fail(u32(keyAt), "no room for a key's texels");
    bool isRead = true;
    // A failure ends the loop instead of returning, so the scratch block is still freed.
    for (u32 k = 0; k < keyNum && isRead; ++k) {
        const u32 at = reader.tell() - start;
        if (!readExact(reader, texels, mpKey[k].mDataSize))
            isRead = fail(at, "the file is cut short");
        else if (!makeKeyTexture(k, texels))
            isRead = fail(at, "a key texture cannot be made");
    }
    zeFree(texels);
    return isRead;
}

// Writes the layout `readShape` reads; each key's texels are read back from its texture through a
// scratch block. False, with the file cut short, when a block cannot be had.
bool cShapeData::writeShape(ZeStream& stream) {
    ZeStreamWriter writer(stream);
    writer.writeU32(kMagic);
    writer.writeU16(kVersion);
    // The narrowing loses nothing, as a read takes both counts from 16-bit fields.
    writer.writeU16(u16(mTargetNum));
    writer.writeU16(u16(mTotalKeyNum));
    writer.writeU16(mUnusedWord);
    writeTable(writer, mpTarget, mTargetNum * u32(sizeof(Target)));
    writeTable(writer, mpKey, mTotalKeyNum * u32(sizeof(Key)));
    for (u32 k = 0; k < mTotalKeyNum; ++k) {
        const u32 bytes = mpKey[k].mDataSize;
        void* texels = zeAlloc(ZeHeapSlot::Temp, bytes ? bytes : 1, 16);
        if (!texels)
            return false;
        readKeyTexels(k, texels);
        writeTable(writer, texels, bytes);
        zeFree(texels);
    }
    writer.flush();
    return true;
}
