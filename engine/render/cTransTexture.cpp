/*
 * Packs a texture's depth, level count, array count and double-buffer state into mDesc, publishes
 * its description as read-only properties and starts the construction of 2D and cube textures. The
 * constructors record the clear colour, and for 2D textures the size relative to the back buffer,
 * then hand over to create. A screen-sized texture needs sRender to exist first.
 */
#include "cTransTexture.h"

#include "ZeProperty.h"
#include "sRender.h"

ZE_CLASS_DEFINE(cTrans::TextureBase, cTrans::Element, Resource)
ZE_CLASS_DEFINE(cTrans::Texture, cTrans::TextureBase, Resource)
ZE_CLASS_DEFINE(cTrans::ArrayTexture, cTrans::TextureBase, Resource)
ZE_CLASS_DEFINE(cTrans::CubeTexture, cTrans::TextureBase, Resource)
ZE_CLASS_DEFINE(cTrans::VolumeTexture, cTrans::TextureBase, Resource)

void cTrans::TextureBase::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kGetter = P::FlagReadOnly;
    list.addGroup(this, "Texture Desc");
    list.add(P("mWidth", P::TypeU32, kGetter, this, zePropertyGetter<&TextureBase::getWidth>, nullptr));
    list.add(P("mHeight", P::TypeU32, kGetter, this, zePropertyGetter<&TextureBase::getHeight>, nullptr));
    list.add(P("mDepth", P::TypeU32, kGetter, this, zePropertyGetter<&TextureBase::getDepth>, nullptr));
    list.add(
        P("mArrayCount", P::TypeU32, kGetter, this, zePropertyGetter<&TextureBase::getArrayCount>, nullptr));
    list.add(
        P("mLevelCount", P::TypeU32, kGetter, this, zePropertyGetter<&TextureBase::getLevelCount>, nullptr));
    list.add(P("mFormat", P::TypeU32, kGetter, this, zePropertyGetter<&TextureBase::getFormat>, nullptr));
    list.add(P("mEncode", P::TypeU32, kGetter, this, zePropertyGetter<&TextureBase::getEncode>, nullptr));
    list.add(P("mRange", P::TypeVector4, P::FlagReadOnly, this, &mRange));
}

// Only a render target with a mip count of 0 gets a computed count, the halvings that bring its
// shorter side to 1: 1024 x 512 gives 9.
u32 cTrans::TextureBase::levelCountFor(u32 mipCount, u32 flags, u32 width, u32 height) {
    if (mipCount != 0 || !(flags & FlagRenderTarget))
        return mipCount;
    u32 side = width < height ? width : height;
    u32 levels = 0;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

void cTrans::TextureBase::setDesc(u32 depth, u32 levelCount, u32 arrayCount) {
    // The double-buffer bit and bits 17 to 19 survive the rewrite. The masks keep each value
    // inside its own field: 16 bits of depth, 4 of level count, 8 of array count.
    mDesc = (mDesc & (kDescDoubleBuffer | 0x7u << 17)) | (depth & 0xFFFF) | (levelCount & 0xF) << 20 |
            (arrayCount & 0xFF) << 24;
}

void cTrans::TextureBase::setDoubleBuffer(u32 flags) {
    // Needs both flags and a renderer running in SLI; otherwise the bit is cleared, not left as it
    // was.
    const bool on = (flags & FlagDoubleBuffer) && (flags & FlagRenderTarget) && sRender::spInstance &&
                    sRender::spInstance->isSLI();
    mDesc = on ? mDesc | kDescDoubleBuffer : mDesc & ~kDescDoubleBuffer;
}

void cTrans::TextureBase::storeScreenRatio(u32 flags, u32 width, u32 height, f32& widthRatio,
                                           f32& heightRatio) {
    // Without the flag both ratios keep their values. With it, 960 x 540 on a 1920 x 1080 back
    // buffer stores 0.5 twice.
    if (!(flags & FlagScreenSize))
        return;
    const sRender::Size& screen = sRender::spInstance->getBackBufferSize();
    widthRatio = f32(width) / f32(screen.w);
    heightRatio = f32(height) / f32(screen.h);
}

cTrans::Texture::Texture(u32 width, u32 height, u32 mipCount, u32 format, u32 flags, u32 clearColor) {
    storeScreenRatio(flags, width, height, mWidthRatio, mHeightRatio);
    mClearColor = clearColor;
    create(width, height, mipCount, format, flags);
}

cTrans::CubeTexture::CubeTexture(u32 size, u32 mipCount, u32 format, u32 flags, u32 clearColor) {
    mClearColor = clearColor;
    create(size, mipCount, format, flags);
}
