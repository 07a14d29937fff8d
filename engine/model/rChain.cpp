#include "rChain.h"

#if ZE_DX10
#include "ModelStream.h"
#include "ZeError.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "sMain.h"

#include <cstring>

ZE_CLASS_DEFINE(rChain, cResource, Resource)
ZE_CLASS_DEFINE(rChainCol, cResource, Resource)

namespace {

/// Bytes of `stream` from its position to its end.
u32 available(ZeStream& stream) {
    const u32 size = stream.getSize();
    const u32 at = stream.tell();
    return size > at ? size - at : 0;
}

}  // namespace

cChainBlock::cChainBlock(u32 magic) {
    mHeader.mMagic = magic;
    mStamp = sMain::spInstance ? u32(sMain::spInstance->getTimer()) : 0;
}

cChainBlock::~cChainBlock() { freeData(); }

void cChainBlock::freeData() { zeFreeAndClear(mpData); }

bool cChainBlock::readHeader(ZeStreamReader& reader) {
    u8 bytes[sizeof(Header)];
    if (!readExact(reader, bytes, sizeof(bytes)))
        return false;
    std::memcpy(&mHeader, bytes, sizeof(bytes));
    return true;
}

// Reads the data block the header sizes, after checking it fits the `available` bytes; an empty block
// reads nothing. Faults are printed with the resource's class and path.
bool cChainBlock::readData(ZeStreamReader& reader, u32 available, const char* path, const char* className) {
    if (mHeader.mSize > available) {
        debugPrintf("%s: %s: a data block of %u bytes at offset %u, the file holds %u\n", className, path,
                    mHeader.mSize, u32(sizeof(Header)), available);
        return false;
    }
    if (mHeader.mSize == 0)
        return true;
    mpData = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, mHeader.mSize, 16));
    if (!mpData || !readExact(reader, mpData, mHeader.mSize)) {
        debugPrintf("%s: %s: the data block at offset %u cannot be read\n", className, path,
                    u32(sizeof(Header)));
        freeData();
        return false;
    }
    return true;
}

rChain::rChain() : cChainBlock(kMagic) { mAttr = AttrNative; }

rChain::~rChain() = default;

bool rChain::load(ZeStream& stream) {
    unload();
    const u32 size = available(stream);
    ZeStreamReader reader(stream);
    if (!readHeader(reader) || mHeader.mMagic != kMagic || u16(mHeader.mVersion) != 0)
        return false;
    return readData(reader, size - u32(sizeof(Header)), mPath, "rChain");
}

rChainCol::rChainCol() : cChainBlock(kMagic) { mAttr = AttrNative; }

rChainCol::~rChainCol() = default;

// Unlike a chain file, the whole version word must be 0 and the block must hold whole records; a file of
// no records reads no block.
bool rChainCol::load(ZeStream& stream) {
    unload();
    const u32 size = available(stream);
    ZeStreamReader reader(stream);
    if (!readHeader(reader) || mHeader.mMagic != kMagic || mHeader.mVersion != 0)
        return false;
    if (mHeader.mCount == 0)
        return true;
    if (u64(mHeader.mCount) * kRecordSize != mHeader.mSize) {
        debugPrintf("rChainCol: %s: a size of %u bytes at offset 12 for %u records\n", mPath, mHeader.mSize,
                    mHeader.mCount);
        return false;
    }
    return readData(reader, size - u32(sizeof(Header)), mPath, "rChainCol");
}
#endif
