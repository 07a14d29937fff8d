// Texture files: level layouts, the mip reduction and the checks of the header and offset table.
#include "ZeMemory.h"
#include "ZeStream.h"
#include "rTexture.h"

namespace {

bool readExact(ZeStream& stream, void* out, u32 size) { return stream.read(out, size) == size; }

}  // namespace

rTexture::FileLayout::~FileLayout() { zeFree(mpTable); }

u32 rTexture::fullLevelNum(u32 size) {
    u32 levels = 0;
    for (; size; size >>= 1)
        ++levels;
    return levels;
}

void rTexture::levelLayout(u32 format, u32 width, u32 height, u32 level, u32& pitch, u32& rows) {
    const u32 w = (width >> level) ? (width >> level) : 1;
    const u32 h = (height >> level) ? (height >> level) : 1;
    if (const u32 block = blockBytes(format)) {
        // Whole blocks: a level 6 texels wide has two per row.
        pitch = (w + 3) / 4 * block;
        rows = (h + 3) / 4;
    } else {
        pitch = ((w * texelBits(format) / 8) + 3) & ~3u;
        rows = h;
    }
}

u64 rTexture::levelBytes(u32 format, u32 width, u32 height, u32 depth, u32 level) {
    u32 pitch = 0, rows = 0;
    levelLayout(format, width, height, level, pitch, rows);
    const u32 slices = (depth >> level) ? (depth >> level) : 1;
    return u64(pitch) * rows * slices;
}

u32 rTexture::skippedLevels(u32 levelNum, u32 detail, u32 quality) {
    const s32 reduction = s32(detail) + 2 - s32(quality);
    const u32 clamped = reduction < 0 ? 0 : reduction > 2 ? 2 : u32(reduction);
    u32 kept = levelNum > clamped ? levelNum - clamped : 0;
    if (kept < kMinKeptLevels)
        kept = kMinKeptLevels;
    if (kept > levelNum)
        kept = levelNum;
    return levelNum - kept;
}

// Reads a texture file's header, cube lighting block and level offset table from the stream's position and
// checks that every level kept at this `detail` and `quality` lies inside the file. False with `mpWhy` and
// the failing byte in `layout`; the table is in the "Temp" heap.
bool rTexture::readLayout(ZeStream& stream, u32 detail, u32 quality, FileLayout& layout) {
    auto refuse = [&layout](const char* why, u32 at) {
        layout.mpWhy = why;
        layout.mFailedAt = at;
        return false;
    };
    layout.mStart = stream.tell();
    const u32 size = stream.getSize();
    const u32 fileSize = size > layout.mStart ? size - layout.mStart : 0;
    Header& header = layout.mHeader;
    if (fileSize < sizeof(Header) || !readExact(stream, &header, sizeof(Header)))
        return refuse("the header is cut short", 0);
    if (header.mMagic != kMagic || header.mVersion != kVersion)
        return refuse("not a version 112 texture", 0);
    const u32 kind = header.mKindEncode & 0xF;
    if (kind < Kind1D || kind > KindVolume)
        return refuse("an unknown kind", 6);
    layout.mKind = kind;
    // The test reads all four encoding bits; the texture keeps the low three.
    const u32 encode = header.mKindEncode >> 4;
    layout.mEncode = encode == 2 && header.mRange[0] == 1.0f && header.mRange[3] == 1.0f ? 0 : encode & 0x7;
    const u32 width = header.mWidth, height = header.mHeight, depth = kind == KindVolume ? header.mDepth : 1;
    if (width == 0 || height == 0 || depth == 0)
        return refuse("an empty size", 12);
    const u32 largest = width > height ? (width > depth ? width : depth) : (height > depth ? height : depth);
    const u32 levelNum = header.mLevelNum;
    if (levelNum == 0 || levelNum > fullLevelNum(largest))
        return refuse("a level count the size does not allow", 8);
    if (kind == KindCube ? header.mImageNum != 6 : header.mImageNum == 0)
        return refuse("an image count the kind does not allow", 9);
    layout.mWidth = width;
    layout.mHeight = height;
    layout.mDepth = depth;
    layout.mLevelNum = levelNum;
    layout.mImageNum = kind == KindCube ? 6 : 1;
    u32 at = sizeof(Header);
    if (kind == KindCube) {
        if (fileSize - at < sizeof(layout.mLighting) ||
            !readExact(stream, layout.mLighting, sizeof(layout.mLighting)))
            return refuse("the cube lighting block is cut short", at);
        at += sizeof(layout.mLighting);
    }
    const u32 tableBytes = header.mImageNum * levelNum * 4;
    if (fileSize - at < tableBytes)
        return refuse("the offset table runs past the file", at);
    const u32 tableAt = at;
    layout.mpTable = static_cast<u32*>(zeAlloc(ZeHeapSlot::Temp, tableBytes, 16));
    if (!readExact(stream, layout.mpTable, tableBytes))
        return refuse("the offset table is cut short", tableAt);
    at += tableBytes;
    layout.mFormat = mapFormat(header.mFormat);
    // Only the levels kept are checked; skipped ones may lie anywhere.
    layout.mSkipped = skippedLevels(levelNum, detail, quality);
    for (u32 image = 0; image < layout.mImageNum; ++image) {
        for (u32 level = layout.mSkipped; level < levelNum; ++level) {
            const u32 offset = layout.offset(image, level);
            const u64 bytes = levelBytes(layout.mFormat, width, height, depth, level);
            if (offset < at || offset > fileSize || bytes > fileSize - offset)
                return refuse("a level lies outside the file's pixel data",
                              tableAt + 4 * (image * levelNum + level));
        }
    }
    if (layout.mFormat == 0)
        return refuse("an unknown format", 20);
    return true;
}
