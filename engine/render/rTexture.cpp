/*
 * Manages the device texture behind a texture resource, and reads, creates and writes
 * render-target descriptions. For image files, open drops the old texture and checks the file, and
 * attach then takes over the new texture with its sizes and lighting. For render targets, load
 * works out the final size and format and createTarget makes the texture; save turns the held
 * texture back into a header that load understands. r2Texture instead keeps counted references to
 * two other resources.
 */
#include "rTexture.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"

#include <cstring>

ZE_CLASS_DEFINE(rTexture, cResource, Resource)
ZE_CLASS_DEFINE(rRenderTargetTexture, rTexture, Resource)
ZE_CLASS_DEFINE(r2Texture, rTexture, Resource)

rTexture::rTexture() { mAttr = AttrNative; }

rTexture::~rTexture() { releaseTexture(); }

void rTexture::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mpTexture", ZeProperty::TypeClassRef,
                        ZeProperty::FlagReadOnly | ZeProperty::FlagNoWrite | ZeProperty::FlagSection, this,
                        &mpTexture));
}

void rTexture::releaseTexture() { releaseElement(mpTexture); }

void rTexture::unload() { releaseTexture(); }

// Returns false in every case, so callers can report and give up in one return statement.
bool rTexture::fail(const char* why, u32 offset) const {
    debugPrintf("%s: %s: %s at byte %u\n", getClassInfo()->getName(), mPath, why, offset);
    return false;
}

u32 rTexture::textureDetail(const char* path) {
    return sShader::spInstance ? sShader::spInstance->getTextureDetail(path) : 0;
}

bool rTexture::open(ZeStream& stream, FileLayout& layout) {
    unload();
    // readLayout has filled in the reason and the byte whenever it returns false. The format check
    // below names byte 20, where the header stores its format code.
    if (!readLayout(stream, textureDetail(mPath), getQuality(), layout))
        return fail(layout.mpWhy, layout.mFailedAt);
    return isFormatUsable(layout.mFormat, layout.mKind) || fail("a format the device cannot use", 20);
}

void rTexture::attach(cTrans::TextureBase* texture, const FileLayout& layout, u32 surfaceWidth,
                      u32 surfaceHeight) {
    const Header& header = layout.mHeader;
    texture->setRange({header.mRange[0], header.mRange[1], header.mRange[2], header.mRange[3]});
    texture->setEncode(layout.mEncode);
    // The pointer is overwritten without a release, so the previous texture must be gone by now;
    // open sees to that.
    mpTexture = texture;
    std::memcpy(mLighting, layout.mLighting, sizeof(mLighting));
    mWidth = s32(layout.mWidth);
    mHeight = s32(layout.mHeight);
    mDepth = s32(header.mDepth);
    // Shifting by the skipped levels restores the full size: a 256-wide surface with one level
    // skipped gives 1/512.
    mInvWidth = 1.0f / f32(surfaceWidth << layout.mSkipped);
    mInvHeight = 1.0f / f32(surfaceHeight << layout.mSkipped);
}

// A render target's file holds only its description. A relative size is in 4096ths of the back buffer;
// a fixed size is halved once for each level the texture detail skips, then again (with one level fewer
// each time) until it fits the back buffer. `mWidth` and `mHeight` keep the size before halving.
bool rRenderTargetTexture::load(ZeStream& stream) {
    unload();
    Header header;
    if (stream.read(&header, sizeof(Header)) != sizeof(Header))
        return fail("the header is cut short", 0);
    // kMagic is this class's own constant, which hides the one in rTexture, so an image file is
    // refused here.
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
    if (relative) {
        // A stored 2048 on a 1920-wide back buffer gives 2048 / 4096 * 1920 = 960.
        width = u32(f32(header.mWidth) / 4096.0f * f32(screen.w));
        height = u32(f32(header.mHeight) / 4096.0f * f32(screen.h));
        mWidth = s32(width);
        mHeight = s32(height);
    } else {
        mWidth = s32(width);
        mHeight = s32(height);
        // The longer side decides for both. With detail 0 and quality 0, a 1024 x 512 target has
        // 11 levels, of which 9 are kept, so two halvings give 256 x 128.
        const u32 halvings =
            skippedLevels(fullLevelNum(width > height ? width : height), textureDetail(mPath), getQuality());
        width = (width >> halvings) ? (width >> halvings) : 1;
        height = (height >> halvings) ? (height >> halvings) : 1;
        // A screen width of 0 skips the fitting. At 1920 x 1080, a 2048 x 2048 target is halved
        // once to 1024 x 1024.
        while (u32(screen.w) > 0 && (width > u32(screen.w) || height > u32(screen.h))) {
            width = (width >> 1) ? (width >> 1) : 1;
            height = (height >> 1) ? (height >> 1) : 1;
            if (levelNum > 1)
                --levelNum;
        }
    }
    // Any kind but a cube is checked as 2D; createTarget is what refuses an unknown kind.
    if (width == 0 || height == 0 || format == 0 ||
        !isFormatUsable(format, kind == KindCube ? KindCube : Kind2D))
        return fail("a size or format the device cannot make", 12);
    mDepth = 0;
    // Uses the size before halving, in step with mWidth and mHeight, not the size of the surface
    // created below.
    mInvWidth = 1.0f / f32(mWidth ? mWidth : 1);
    mInvHeight = 1.0f / f32(mHeight ? mHeight : 1);
    return createTarget(levelNum ? levelNum : 1, kind, format, width, height, relative) ||
           fail("an unknown kind", 6);
}

bool rRenderTargetTexture::createTarget(u32 levelNum, u32 kind, u32 format, u32 width, u32 height,
                                        bool relative) {
    // The null test further down recognises an unknown kind only if this release has left
    // mpTexture null.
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
    // A new target starts with a range of ones and encoding 0, whatever the description held.
    mpTexture->setRange({1.0f, 1.0f, 1.0f, 1.0f});
    mpTexture->setEncode(0);
    return true;
}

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
    if ((flags & E::FlagScreenSize) && sRender::spInstance) {
        const sRender::Size screen = sRender::spInstance->getBackBufferSize();
        // The reverse of the scaling in load: 960 on a 1920-wide back buffer is written as 2048.
        width = u32(f32(width) / f32(screen.w) * 4096.0f);
        height = u32(f32(height) / f32(screen.h) * 4096.0f);
    }
    header.mWidth = u16(width);
    header.mHeight = u16(height);
    // The format as a code that reads back as it: a DXGI number that is itself a mapped code (28 is A8)
    // is written as the code of the format; a format without such a code cannot be written.
    u32 code = mpTexture->getFormat();
    // A format that maps to itself can be stored as it is. Otherwise the table is searched for a
    // code that maps to it, the last match winning.
    if (mapFormat(code) != code) {
        static constexpr u32 kCodes[] = {21, 23, 28, 113, 116, kDXT1, kDXT3, kDXT5};
        const u32 format = code;
        code = 0;
        for (u32 candidate : kCodes) {
            if (mapFormat(candidate) == format)
                code = candidate;
        }
        // Gives up before the writer exists, so a failed save puts nothing in the stream.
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

// Passing two nulls takes no new references and releases the held ones.
r2Texture::~r2Texture() { setTextures(nullptr, nullptr); }

void r2Texture::setTextures(rTexture* first, rTexture* second) {
    // New references are taken before old ones are released. If the same texture is set again,
    // releasing first could drop its last reference while it is still needed. One texture in both
    // places is counted twice, matching the two releases later.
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
