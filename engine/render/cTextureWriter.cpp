/*
 * Collects the levels of a texture in memory and lays them out as one file. The constructor fixes
 * the shape and makes one empty slot per level of each image, setLevel() fills the slots, and
 * write() checks all sizes before it emits the first byte. bytes() runs the same write into a
 * memory stream.
 */
#include "cTextureWriter.h"

#include "ZeMemoryStream.h"
#include "ZeStreamWriter.h"
#include "rTexture.h"

#include <cstring>

cTextureWriter::cTextureWriter(u32 kind, u32 format, u32 width, u32 height, u32 depth, u32 levelNum)
    : mKind(kind), mFormat(format), mWidth(width), mHeight(height), mDepth(depth), mLevelNum(levelNum) {
    mLevels.resize(getImageNum() * levelNum);
}

void cTextureWriter::setRange(f32 x, f32 y, f32 z, f32 w) {
    mRange[0] = x;
    mRange[1] = y;
    mRange[2] = z;
    mRange[3] = w;
}

void cTextureWriter::setLighting(const f32* lighting) { std::memcpy(mLighting, lighting, sizeof(mLighting)); }

void cTextureWriter::setLevel(u32 image, u32 level, const void* data, u32 size) {
    if (image >= getImageNum() || level >= mLevelNum)
        return;
    const u8* bytes = static_cast<const u8*>(data);
    // Levels of one image lie together: image 2, level 1 with 3 levels per image is slot 7.
    mLevels[image * mLevelNum + level].assign(bytes, bytes + size);
}

u32 cTextureWriter::getLevelBytes(u32 level) const {
    return u32(
        rTexture::levelBytes(rTexture::mapFormat(mFormat), mWidth, mHeight, mKind == 4 ? mDepth : 1, level));
}

// Writes the texture file: the header, the lighting block of a cube (kind 3), one offset per level of each
// image, then the levels in that order. False, with nothing written, when a level's size does not match
// its format and dimensions.
bool cTextureWriter::write(ZeStream& stream) const {
    // With no levels the loop does not run, so the modulo never sees a zero divisor.
    for (u32 i = 0; i < mLevels.size(); ++i) {
        if (mLevels[i].size() != getLevelBytes(i % mLevelNum))
            return false;
    }
    rTexture::Header header;
    header.mMagic = rTexture::kMagic;
    header.mVersion = rTexture::kVersion;
    // Kind in the low four bits, encode in the high four: kind 3 with encode 2 gives 0x23.
    header.mKindEncode = u8((mKind & 0xF) | (mEncode & 0xF) << 4);
    header.mLevelNum = u8(mLevelNum);
    header.mImageNum = u8(getImageNum());
    header.mWidth = u16(mWidth);
    header.mHeight = u16(mHeight);
    header.mDepth = u16(mKind == 4 ? mDepth : 0);
    header.mFormat = mFormat;
    std::memcpy(header.mRange, mRange, sizeof(mRange));
    ZeStreamWriter writer(stream);
    writer.write(&header, sizeof(header));
    u32 offset = sizeof(header);
    if (mKind == 3) {
        writer.write(mLighting, sizeof(mLighting));
        offset += sizeof(mLighting);
    }
    // Offsets count from the file's start, so the table's own size goes in before the first is
    // written: a cube with 3 levels has 18 entries, 72 bytes.
    offset += u32(mLevels.size()) * 4;
    for (const std::vector<u8>& level : mLevels) {
        writer.write(&offset, 4);
        offset += u32(level.size());
    }
    for (const std::vector<u8>& level : mLevels)
        writer.write(level.data(), u32(level.size()));
    return true;
}

std::vector<u8> cTextureWriter::bytes() const {
    ZeMemoryStream stream;
    if (!write(stream))
        return {};
    return std::vector<u8>(stream.getBuffer(), stream.getBuffer() + stream.tell());
}
