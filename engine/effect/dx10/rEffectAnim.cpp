#include "rEffectAnim.h"

#include "EffectFile.h"
#include "ZeMemory.h"

ZE_CLASS_DEFINE(rEffectAnim, cResource, Resource)

rEffectAnim::rEffectAnim() { mAttr = 0x16; }

rEffectAnim::~rEffectAnim() { unload(); }

void rEffectAnim::unload() {
    zeFree(mpData);
    mpData = nullptr;
    mDataSize = mValue = 0;
    mAttr = 0x16;
}

bool rEffectAnim::load(ZeStream& stream) {
    unload();
    EffectFileImage image;
    if (!image.read(stream, kMagic, kVersion, kHeaderSize))
        return false;
    Header header;
    image.span().read(0, header);
    const ZeByteSpan body = image.body(kHeaderSize);
    if (header.mDataSize == 0 || header.mDataSize > body.size())
        return false;
    mpData = effectCopyData(body.data(), header.mDataSize);
    if (!mpData)
        return false;
    mDataSize = header.mDataSize;
    mValue = header.mValue;
    return true;
}

bool rEffectAnim::save(ZeStream& stream) {
    const Header header = {kMagic, kVersion, mDataSize, mValue};
    return effectWriteFile(stream, &header, kHeaderSize, mpData, mDataSize);
}
