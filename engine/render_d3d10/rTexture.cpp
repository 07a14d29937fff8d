/*
 * Loads textures from files, and loads and saves descriptions of render targets that carry no
 * pixels. A texture file is checked in full, header first and then the place of every level to be
 * read, before a device texture is created and filled level by level. One set of format and
 * row-size rules serves both the checks and the upload, so the two must change together. Quality
 * and per-path detail decide how many of the largest levels are left out, while the resource keeps
 * the full size for its users. A separate class holds references to a pair of textures.
 */
#include "rTexture.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"

#include <cstring>

ZE_CLASS_DEFINE(rTexture, cResource, Resource)
ZE_CLASS_DEFINE(rRenderTargetTexture, rTexture, Resource)
ZE_CLASS_DEFINE(r2Texture, rTexture, Resource)

namespace {

// The first character lands in the lowest byte, so DXT1 gives 0x31545844, the value a
// little-endian read of those four characters yields.
constexpr u32 fourCC(char a, char b, char c, char d) {
    return u32(u8(a)) | u32(u8(b)) << 8 | u32(u8(c)) << 16 | u32(u8(d)) << 24;
}

/// Levels of a full mip chain of this size: the bits of its largest side.
u32 fullLevelNum(u32 size) {
    // Counts halvings down to zero: 5 gives 3 levels (5, 2, 1), 256 gives 9, and 0 gives none.
    u32 levels = 0;
    for (; size; size >>= 1)
        ++levels;
    return levels;
}

// The row rule's texel size, with 32 for every number not listed. That default is wrong for many
// formats, so mapFormat compares it with the real size before letting a DXGI number through.
u32 bitsPerPixel(u32 format) {
    switch (format) {
    case 2:
        return 128;
    case 10:
    case 12:
    case 13:
    case 16:
        return 64;
    case 51:
    case 54:
    case 55:
    case 56:
    case 85:
    case 86:
        return 16;
    case 65:
    case 74:
    case 77:
    case 83:
        return 8;
    case 71:
    case 80:
        return 4;
    default:
        return 32;
    }
}

/// The bits a DXGI format really stores per texel, outside the block formats; 0 for formats whose texels
/// are not stored one by one (packed pairs, one bit per texel, blocks) and for unknown numbers.
u32 realBitsPerPixel(u32 format) {
    if (format >= 1 && format <= 4)
        return 128;
    if (format >= 5 && format <= 8)
        return 96;
    if (format >= 9 && format <= 22)
        return 64;
    if ((format >= 23 && format <= 47) || format == 67 || (format >= 87 && format <= 93))
        return 32;
    if ((format >= 48 && format <= 59) || format == 85 || format == 86)
        return 16;
    if (format >= 60 && format <= 65)
        return 8;
    return 0;
}

// Block formats have no size per texel in the real-size table, so mapFormat must let them through
// by this test.
bool isBlockFormat(u32 format) {
    return format == 71 || format == 74 || format == 77 || format == 80 || format == 83;
}

/// Reads `size` bytes at the stream's position; false when the stream has fewer.
bool readExact(ZeStream& stream, void* out, u32 size) { return stream.read(out, size) == size; }

}  // namespace

rTexture::rTexture() { mAttr = AttrNative; }

rTexture::~rTexture() { releaseTexture(); }

void rTexture::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mpTexture", ZeProperty::TypeClassRef,
                        ZeProperty::FlagReadOnly | ZeProperty::FlagNoWrite | ZeProperty::FlagSection, this,
                        &mpTexture));
}

// The renderer takes the texture back while it exists; without one the texture is deleted here.
// The cleared pointer makes a repeated call return at once.
void rTexture::releaseTexture() {
    if (!mpTexture)
        return;
    if (sRender::spInstance)
        sRender::spInstance->releaseElement(mpTexture);
    else
        delete mpTexture;
    mpTexture = nullptr;
}

void rTexture::unload() { releaseTexture(); }

// Returns false so that a loader can report and leave in one statement. The offset is counted from
// the start of the texture's data.
bool rTexture::fail(const char* why, u32 offset) const {
    debugPrintf("%s: %s: %s at byte %u\n", getClassInfo()->getName(), mPath, why, offset);
    return false;
}

// Accepts Direct3D 9 format codes, four-character codes and DXGI numbers in one field; 0 means
// unusable. The listed codes win over equal DXGI numbers, so 28 gives 65. DXGI number 11 is
// refused, as its texels have 64 bits while the row rule would count 32.
u32 rTexture::mapFormat(u32 code) {
    switch (code) {
    case 21:
        return 28;
    case 23:
        return 85;
    case 26:
        return 0;
    case 28:
        return 65;
    case 113:
        return 10;
    case 116:
        return 2;
    case fourCC('D', 'X', 'T', '1'):
        return 71;
    case fourCC('D', 'X', 'T', '3'):
        return 74;
    case fourCC('D', 'X', 'T', '5'):
        return 77;
    default:
        // A DXGI number, when the row rules give its texels the bytes the device reads for them.
        return isBlockFormat(code) ||
                       (realBitsPerPixel(code) != 0 && realBitsPerPixel(code) == bitsPerPixel(code))
                   ? code
                   : 0;
    }
}

// Gives the bytes per row and the number of rows; for block formats a row is a row of 4 x 4
// blocks. A side never drops below one texel.
void rTexture::levelLayout(u32 format, u32 width, u32 height, u32 level, u32& pitch, u32& rows) {
    const u32 w = (width >> level) ? (width >> level) : 1;
    const u32 h = (height >> level) ? (height >> level) : 1;
    // Whole blocks: a level of 6 texels has two per row.
    const u32 blocksWide = (w + 3) / 4, blocksHigh = (h + 3) / 4;
    if (format == 71 || format == 80) {
        pitch = blocksWide * 8;
        rows = blocksHigh;
    } else if (format == 74 || format == 77 || format == 83) {
        pitch = blocksWide * 16;
        rows = blocksHigh;
    } else {
        // Rows are padded to four bytes: 5 texels of format 65 take 5 bytes and are stored as 8.
        pitch = ((w * bitsPerPixel(format) / 8) + 3) & ~3u;
        rows = h;
    }
}

// Depth halves with the level like the other sides. The product is 64-bit because large sizes
// overflow 32 bits: 65535 x 65535 texels of four bytes take about 17 GB.
u64 rTexture::levelBytes(u32 format, u32 width, u32 height, u32 depth, u32 level) {
    u32 pitch = 0, rows = 0;
    levelLayout(format, width, height, level, pitch, rows);
    const u32 slices = (depth >> level) ? (depth >> level) : 1;
    return u64(pitch) * rows * slices;
}

// More detail reduction or lower quality drops more levels, at most two. Detail 0 with quality 1
// asks for one, and quality 2 for none. The minimum can lower that number, and a chain no longer
// than the minimum is kept whole.
u32 rTexture::skippedLevels(u32 levelNum, u32 detail, u32 quality) {
    // Signed, because a quality above detail + 2 makes the difference negative.
    const s32 reduction = s32(detail) + 2 - s32(quality);
    const u32 clamped = reduction < 0 ? 0 : reduction > 2 ? 2 : u32(reduction);
    u32 kept = levelNum > clamped ? levelNum - clamped : 0;
    if (kept < kMinKeptLevels)
        kept = kMinKeptLevels;
    if (kept > levelNum)
        kept = levelNum;
    return levelNum - kept;
}

u32 rTexture::textureDetail(const char* path) {
    return sShader::spInstance ? sShader::spInstance->getTextureDetail(path) : 0;
}

bool rTexture::load(ZeStream& stream) {
    unload();
    // Offsets in the file count from this position, so the texture may sit inside a larger stream.
    const u32 start = stream.tell(), size = stream.getSize();
    const u32 fileSize = size > start ? size - start : 0;
    Header header;
    if (fileSize < sizeof(Header) || !readExact(stream, &header, sizeof(Header)))
        return fail("the header is cut short", 0);
    if (header.mMagic != kMagic || header.mVersion != kVersion)
        return fail("not a version 112 texture", 0);
    // The low four bits are the kind and the next three the encoding: 0x23 is kind 3 with encoding
    // 2.
    const u32 kind = header.mKindEncode & 0xF;
    u32 encode = (header.mKindEncode >> 4) & 0x7;
    if (kind < Kind1D || kind > KindVolume)
        return fail("an unknown kind", 6);
    const u32 width = header.mWidth, height = header.mHeight, depth = kind == KindVolume ? header.mDepth : 1;
    if (width == 0 || height == 0 || depth == 0)
        return fail("an empty size", 12);
    const u32 largest = width > height ? (width > depth ? width : depth) : (height > depth ? height : depth);
    const u32 levelNum = header.mLevelNum;
    // The largest side bounds the chain, so a 256 x 64 image may have up to 9 levels.
    if (levelNum == 0 || levelNum > fullLevelNum(largest))
        return fail("a level count the size does not allow", 8);
    const u32 imageNum = header.mImageNum;
    if (kind == KindCube ? imageNum != 6 : imageNum == 0)
        return fail("an image count the kind does not allow", 9);
    if (encode == 2 && header.mRange[0] == 1.0f && header.mRange[3] == 1.0f)
        encode = 0;
    u32 at = sizeof(Header);
    // Kept local until the load succeeds; other kinds then store zeros over the lighting of an
    // earlier cube.
    f32 lighting[kLightingNum] = {};
    if (kind == KindCube) {
        if (fileSize - at < sizeof(lighting) || !readExact(stream, lighting, sizeof(lighting)))
            return fail("the cube lighting block is cut short", at);
        at += sizeof(lighting);
    }
    const u32 tableBytes = imageNum * levelNum * 4;
    // Subtracting from the file size can't wrap, since the reads so far have kept the position
    // within it.
    if (fileSize - at < tableBytes)
        return fail("the offset table runs past the file", at);
    const u32 tableAt = at;
    auto* table = static_cast<u32*>(zeAlloc(ZeHeapSlot::Temp, tableBytes, 16));
    const bool readTable = readExact(stream, table, tableBytes);
    at += tableBytes;
    const u32 format = mapFormat(header.mFormat);
    const u32 skipped = skippedLevels(levelNum, textureDetail(mPath), getQuality());
    // Kinds other than the cube may list several images, but the first alone is checked and read.
    const u32 readImages = kind == KindCube ? 6 : 1;
    u64 largestLevel = 0;
    bool ok = readTable;
    u32 failedAt = tableAt;
    const char* why = "the offset table is cut short";
    for (u32 image = 0; ok && image < readImages; ++image) {
        // Skipped levels are left unchecked because they are never read.
        for (u32 level = skipped; level < levelNum; ++level) {
            const u32 offset = table[image * levelNum + level];
            const u64 bytes = levelBytes(format, width, height, depth, level);
            // The order matters: once the offset is known to lie within the file, the subtraction
            // can't go below zero. Offsets before the end of the table are refused too.
            if (offset < at || offset > fileSize || bytes > fileSize - offset) {
                ok = false;
                failedAt = tableAt + 4 * (image * levelNum + level);
                why = "a level lies outside the file's pixel data";
                break;
            }
            // A passing level fits in the file, so this maximum fits 32 bits when the pixel buffer
            // is allocated.
            largestLevel = bytes > largestLevel ? bytes : largestLevel;
        }
    }
    // Tested after the levels, so a file with a bad offset and a bad format reports the offset.
    if (ok && (format == 0 || !isFormatUsable(format, kind))) {
        ok = false;
        failedAt = 20;
        why = "a format the device cannot use";
    }
    if (!ok) {
        zeFree(table);
        return fail(why, failedAt);
    }

    // The device texture starts at the first kept level: with two skipped, a 256-texel side
    // becomes 64.
    const u32 keptNum = levelNum - skipped;
    const u32 w = (width >> skipped) ? (width >> skipped) : 1,
              h = (height >> skipped) ? (height >> skipped) : 1;
    const u32 d = (depth >> skipped) ? (depth >> skipped) : 1;
    cTrans::TextureBase* texture = nullptr;
    if (kind == KindCube) {
        texture = new cTrans::CubeTexture(w, keptNum, format, 0x1, 0xFF000000);
    } else if (kind == KindVolume) {
        auto* volume = new cTrans::VolumeTexture();
        volume->create(w, h, d, keptNum, format, 0x1);
        texture = volume;
    } else {
        texture = new cTrans::Texture(w, h, keptNum, format, 0x1, 0xFF000000);
    }
    // One buffer, sized for the largest level, is reused for all of them.
    u8* pixels = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, u32(largestLevel), 16));
    for (u32 image = 0; ok && image < readImages; ++image) {
        for (u32 level = skipped; level < levelNum; ++level) {
            const u32 offset = table[image * levelNum + level];
            const u32 bytes = u32(levelBytes(format, width, height, depth, level));
            if (stream.seek(s32(start + offset), ZeStream::OriginBegin) != start + offset ||
                !readExact(stream, pixels, bytes)) {
                ok = false;
                fail("a level cannot be read", offset);
                break;
            }
            // Format 28 comes from code 21 alone, whose texels are stored blue first; the device
            // reads red first, so bytes 0 and 2 trade places.
            if (format == 28) {
                for (u32 i = 0; i + 3 < bytes; i += 4) {
                    const u8 blue = pixels[i];
                    pixels[i] = pixels[i + 2];
                    pixels[i + 2] = blue;
                }
            }
            u32 pitch = 0, rows = 0;
            levelLayout(format, width, height, level, pitch, rows);
            // The device numbers its levels without the skipped ones. With 9 levels and 2 skipped,
            // level 4 of image 1 is table entry 13 but subresource 7 + 2 = 9.
            upload(*texture, image * keptNum + (level - skipped), pixels, pitch, pitch * rows);
        }
    }
    zeFree(pixels);
    zeFree(table);
    if (!ok) {
        // The partly filled texture was never stored in the resource, so it is given back here.
        sRender::spInstance->releaseElement(texture);
        return false;
    }
    texture->setRange({header.mRange[0], header.mRange[1], header.mRange[2], header.mRange[3]});
    texture->setEncode(encode);
    mpTexture = texture;
    std::memcpy(mLighting, lighting, sizeof(mLighting));
    // The size in the file, before any level is skipped.
    mWidth = s32(width);
    mHeight = s32(height);
    mDepth = s32(header.mDepth);
    // Scales the created size back up, so odd sides lose their remainder: 255 with one level
    // skipped gives 127, and the inverse is that of 254.
    mInvWidth = 1.0f / f32(texture->getWidth() << skipped);
    mInvHeight = 1.0f / f32(texture->getHeight() << skipped);
    return true;
}

bool rRenderTargetTexture::load(ZeStream& stream) {
    unload();
    Header header;
    if (stream.read(&header, sizeof(Header)) != sizeof(Header))
        return fail("the header is cut short", 0);
    if (header.mMagic != kMagic || header.mVersion != kVersion)
        return fail("not a version 112 render-target description", 0);
    if (!(header.mFlags & FlagRenderTarget))
        return fail("not a render target", 7);
    if (header.mWidth == 0 || header.mHeight == 0)
        return fail("an empty size", 12);
    const u32 format = mapFormat(header.mFormat);
    const u32 kind = header.mKindEncode & 0xF;
    const sRender::Size screen =
        sRender::spInstance ? sRender::spInstance->getBackBufferSize() : sRender::Size();
    const bool relative = (header.mFlags & FlagRelative) != 0;
    u32 width = header.mWidth, height = header.mHeight, levelNum = header.mLevelNum;
    // A relative size counts in 4096ths of the back buffer: 2048 on a screen 1920 wide gives 960.
    if (relative) {
        width = u32(f32(header.mWidth) / 4096.0f * f32(screen.w));
        height = u32(f32(header.mHeight) / 4096.0f * f32(screen.h));
        mWidth = s32(width);
        mHeight = s32(height);
    } else {
        mWidth = s32(width);
        mHeight = s32(height);
        // A fixed size shrinks by as many halvings as a texture of that size would lose levels.
        // The stored width and height keep the stated size.
        const u32 halvings =
            skippedLevels(fullLevelNum(width > height ? width : height), textureDetail(mPath), getQuality());
        width = (width >> halvings) ? (width >> halvings) : 1;
        height = (height >> halvings) ? (height >> halvings) : 1;
        // Halves both sides until they fit the back buffer: 2048 x 2048 on 1280 x 720 ends at 512
        // x 512 with two levels fewer, though at least one stays. Without a renderer the screen
        // width is expected to be 0, which skips the loop.
        while (u32(screen.w) > 0 && (width > u32(screen.w) || height > u32(screen.h))) {
            width = (width >> 1) ? (width >> 1) : 1;
            height = (height >> 1) ? (height >> 1) : 1;
            if (levelNum > 1)
                --levelNum;
        }
    }
    // A small relative size can truncate to zero, so the result is tested again.
    if (width == 0 || height == 0 || format == 0 ||
        !isFormatUsable(format, kind == KindCube ? KindCube : Kind2D))
        return fail("a size or format the device cannot make", 12);
    mDepth = 0;
    mInvWidth = 1.0f / f32(mWidth ? mWidth : 1);
    mInvHeight = 1.0f / f32(mHeight ? mHeight : 1);
    // A count of 0 becomes 1 here; passed on as 0 it would ask the render target for a chain
    // derived from its size.
    return createTarget(levelNum ? levelNum : 1, kind, format, width, height, relative) ||
           fail("an unknown kind", 6);
}

// Kinds other than 1D, 2D and cube create nothing and return false. A cube takes the width for its
// faces and ignores the relative flag.
bool rRenderTargetTexture::createTarget(u32 levelNum, u32 kind, u32 format, u32 width, u32 height,
                                        bool relative) {
    releaseTexture();
    using E = cTrans::Element;
    if (kind == Kind1D || kind == Kind2D)
        mpTexture =
            new cTrans::Texture(width, height, levelNum, format,
                                E::FlagRenderTarget | (relative ? u32(E::FlagScreenSize) : 0u), 0xFF000000);
    else if (kind == KindCube)
        mpTexture = new cTrans::CubeTexture(width, levelNum, format,
                                            E::FlagRenderTarget | E::FlagDoubleBuffer, 0xFF000000);
    if (!mpTexture)
        return false;
    mpTexture->setRange({1.0f, 1.0f, 1.0f, 1.0f});
    mpTexture->setEncode(0);
    return true;
}

// Describes the texture as created, so a fixed size that was reduced on loading is saved reduced.
bool rRenderTargetTexture::save(ZeStream& stream) {
    if (!mpTexture)
        return false;
    using E = cTrans::Element;
    const u32 flags = mpTexture->getFlags();
    Header header;
    header.mMagic = kMagic;
    header.mVersion = kVersion;
    u32 kind = KindVolume;
    if (zeCast<cTrans::Texture>(mpTexture))
        kind = mpTexture->getHeight() == 1 ? Kind1D : Kind2D;
    else if (zeCast<cTrans::CubeTexture>(mpTexture))
        kind = KindCube;
    header.mKindEncode = u8(kind | mpTexture->getEncode() << 4);
    header.mFlags = u8(((flags & E::FlagScreenSize) ? FlagRelative : 0) |
                       ((flags & E::FlagRenderTarget) ? FlagRenderTarget : 0));
    header.mLevelNum = u8(mpTexture->getLevelCount());
    header.mImageNum = u8(mpTexture->getArrayCount());
    u32 width = mpTexture->getWidth(), height = mpTexture->getHeight();
    // The inverse of the relative load: 960 of 1920 is written as 2048.
    if ((flags & E::FlagScreenSize) && sRender::spInstance) {
        const sRender::Size screen = sRender::spInstance->getBackBufferSize();
        width = u32(f32(width) / f32(screen.w) * 4096.0f);
        height = u32(f32(height) / f32(screen.h) * 4096.0f);
    }
    header.mWidth = u16(width);
    header.mHeight = u16(height);
    // The format as a code that reads back as it: a DXGI number that is itself a mapped code (28 is A8)
    // is written as the code of the format; a format without such a code cannot be written.
    u32 code = mpTexture->getFormat();
    // Format 28 reads back as 65, so the search settles on code 21. Format 26 has no code that
    // yields it, and the save returns false before anything is written.
    if (mapFormat(code) != code) {
        static constexpr u32 kCodes[] = {21,
                                         23,
                                         28,
                                         113,
                                         116,
                                         fourCC('D', 'X', 'T', '1'),
                                         fourCC('D', 'X', 'T', '3'),
                                         fourCC('D', 'X', 'T', '5')};
        const u32 format = code;
        code = 0;
        for (u32 candidate : kCodes) {
            if (mapFormat(candidate) == format)
                code = candidate;
        }
        if (code == 0)
            return false;
    }
    header.mFormat = code;
    const ZeVector4& range = mpTexture->getRange();
    for (u32 i = 0; i < 4; ++i)
        header.mRange[i] = range[i];
    ZeStreamWriter writer(stream);
    writer.write(&header, sizeof(header));
    return true;
}

r2Texture::~r2Texture() { setTextures(nullptr, nullptr); }

// New references are taken before the old ones are dropped, so a texture that is already held
// survives being set again. The same texture in both places counts twice.
void r2Texture::setTextures(rTexture* first, rTexture* second) {
    for (rTexture* texture : {first, second}) {
        if (texture)
            texture->addRef();
    }
    for (rTexture* held : {mpFirst, mpSecond}) {
        if (held)
            held->release();
    }
    mpFirst = first;
    mpSecond = second;
}
