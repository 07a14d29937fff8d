/*
 * Keeps one managed texture per morph key, filled from the file on load and read back on save. The
 * inherited reader and writer do the parsing and call makeKeyTexture and readKeyTexels for the
 * texels. The pointer array appears with the first key and is indexed like the key table, so
 * unload must walk it before the tables go.
 */
#include "rShape.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sRender.h"

#include <cstring>

ZE_CLASS_DEFINE(rShape, cResource, Resource)

namespace {

/// Copies `size` bytes of rows of `rowBytes` (the last one may be short) between rows `fromPitch` and
/// `toPitch` apart.
void copyRows(u8* to, u32 toPitch, const u8* from, u32 fromPitch, u32 rowBytes, u32 size) {
    // With 100 bytes in rows of 40 this copies 40, 40 and 20. rowBytes must not be zero while size
    // is not, or the loop never advances.
    for (u32 at = 0, y = 0; at < size; at += rowBytes, ++y)
        std::memcpy(to + size_t(y) * toPitch, from + size_t(y) * fromPitch,
                    size - at < rowBytes ? size - at : rowBytes);
}

}  // namespace

rShape::rShape() { mAttr = 0x12; }

rShape::~rShape() { unload(); }

void rShape::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mTargetNum", P::TypeU32, P::FlagReadOnly, this, &mTargetNum));
    list.add(P("mTotalKeyNum", P::TypeU32, P::FlagReadOnly, this, &mTotalKeyNum));
}

bool rShape::load(ZeStream& stream) {
    unload();
    if (readShape(stream, mPath))
        return true;
    unload();
    return false;
}

bool rShape::save(ZeStream& stream) { return writeShape(stream); }

void rShape::unload() {
    sRender* render = sRender::spInstance;
    if (!render)
        return;
    // Runs before freeTables because the loop needs mTotalKeyNum. The array is still null if no
    // key was reached.
    for (u32 k = 0; mppKeyTexture && k < mTotalKeyNum; ++k)
        render->releaseElement(mppKeyTexture[k]);
    zeFreeAndClear(mppKeyTexture);
    freeTables();
}

const char* rShape::whyNotLoadable() const {
    return sRender::spInstance ? nullptr : "no renderer to hold the key textures";
}

bool rShape::makeKeyTexture(u32 key, const void* texels) {
    if (!mppKeyTexture) {
        mppKeyTexture = static_cast<cTrans::Texture**>(
            zeAlloc(ZeHeapSlot::Resource, (mTotalKeyNum + 1) * sizeof(cTrans::Texture*), 16));
        if (!mppKeyTexture)
            return false;
        // Zeroed so that after a load that stops midway unload finds null, not garbage, in the
        // slots of keys not yet made.
        std::memset(mppKeyTexture, 0, (mTotalKeyNum + 1) * sizeof(cTrans::Texture*));
    }
    const Key& record = mpKey[key];
    const Target& target = mpTarget[record.mTarget];
    auto* texture = new cTrans::Texture(target.mWidth, target.mHeight, 1, record.mFormat,
                                        cTrans::Element::FlagManaged, rShape::kClearColour);
    // Stored before the lock is tried, so the failure returns below leave the texture where unload
    // releases it.
    mppKeyTexture[key] = texture;
    u32 pitch = 0;
    auto* locked = static_cast<u8*>(texture->lock(pitch));
    if (!locked)
        return false;
    // Row by row at the texture's pitch; the size was checked against the level's rows.
    const u32 rowBytes = keyRowBytes(record, *texture);
    // Rows wider than the pitch would overwrite each other and run past the last one, so the key
    // is refused.
    if (rowBytes > pitch) {
        texture->unlock();
        return false;
    }
    copyRows(locked, pitch, static_cast<const u8*>(texels), rowBytes, rowBytes, record.mDataSize);
    texture->unlock();
    return true;
}

// Copies a key texture's texels back out row by row, for saving; zeros when it cannot be locked.
void rShape::readKeyTexels(u32 key, void* texels) {
    const Key& record = mpKey[key];
    u32 pitch = 0;
    const auto* locked = static_cast<const u8*>(mppKeyTexture[key]->lock(pitch));
    if (!locked) {
        std::memset(texels, 0, record.mDataSize);
        return;
    }
    // The reverse of the copy in makeKeyTexture: the pitch is now on the source side and the rows
    // are written tightly packed, filling exactly mDataSize bytes.
    const u32 rowBytes = keyRowBytes(record, *mppKeyTexture[key]);
    copyRows(static_cast<u8*>(texels), rowBytes, locked, pitch, rowBytes, record.mDataSize);
    mppKeyTexture[key]->unlock();
}
