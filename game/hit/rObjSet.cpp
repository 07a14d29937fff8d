/*
 * Loads an object set as one memory block and lays spans over it, so its tables are read in place.
 * In load, placeTables must run before checkGroups and checkRiders, which read the spans it sets;
 * a failure at any step frees the block.
 */
#include "rObjSet.h"

#include "ZeMemory.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

ZE_CLASS_DEFINE(rObjSet, cResource, Resource)

namespace {

constexpr u32 kHeaderSize = sizeof(rObjSet::Header);
constexpr u32 kBlockHead = 3;  // words: number, interval, member count

}  // namespace

bool rObjSet::load(ZeStream& stream) {
    freeImage();
    const u32 size = stream.getSize();
    if (size == 0)
        return false;
    mpImage = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    if (!mpImage)
        return false;
    mImageSize = size;
    if (stream.read(mpImage, size) == size && placeTables() && checkGroups() && checkRiders())
        return true;
    freeImage();
    return false;
}

bool rObjSet::save(ZeStream& stream) {
    // Without an image there is nothing to write, which counts as success.
    if (!mpImage)
        return true;
    ZeStreamWriter writer(stream, ZeStreamWriter::kDefaultBufferSize);
    const u32 start = writer.tell();
    writer.write(mpImage, mImageSize);
    writer.flush();
    return writer.tell() - start == mImageSize;
}

void rObjSet::unload() {
    freeImage();
    mAttr = kAttr;
}

u32 rObjSet::countEntries(u32 kind, s32 group) const {
    if (kind >= kKindNum)
        return 0;
    u32 count = 0;
    for (u32 i = 0; i < getCount(kind); ++i) {
        s32 groupNo = 0;
        // The stride differs by kind, but the group number is read at Record's offset for each.
        mTable[kind].read(i * kRecordSize[kind] + offsetof(Record, mGroupNo), groupNo);
        count += groupNo == group;
    }
    return count;
}

bool rObjSet::placeTables() {
    const ZeByteSpan image(mpImage, mImageSize);
    Header header;
    if (!image.read(0, header) || header.mMagic != kMagic || header.mVersion != kVersion)
        return false;
    if (header.mGroupWordNum < kGroupNum)
        return false;
    u64 offset = kHeaderSize;
    for (u32 kind = 0; kind < kKindNum; ++kind) {
        const u64 bytes = u64(header.mCount[kind]) * kRecordSize[kind];
        // The byte count is 64 bits wide so that a large table cannot wrap around and pass.
        if (!image.contains(u32(offset), bytes))
            return false;
        mTable[kind] = image.sub(u32(offset), u32(bytes));
        offset += bytes;
    }
    const u64 groupBytes = 4 * u64(header.mGroupWordNum);
    const u64 classBytes = 4 * u64(header.mClassIdNum);
    if (!image.contains(u32(offset), groupBytes + classBytes))
        return false;
    mGroupTable = image.sub(u32(offset), u32(groupBytes));
    mClassIdList = image.sub(u32(offset + groupBytes), u32(classBytes));
    return true;
}

bool rObjSet::checkGroups() const {
    const u32 wordNum = mGroupTable.size() / 4;
    for (u32 g = 0; g < kGroupNum; ++g) {
        u32 block = 0;
        u32 memberNum = 0;
        mGroupTable.read(4 * g, block);
        // Positions count words. With 100 words, a block at 96 leaves 4: the 3 head words and at
        // most one member. Testing block > wordNum first keeps the subtractions from wrapping.
        if (block > wordNum || wordNum - block < kBlockHead ||
            !mGroupTable.read(4 * (block + 2), memberNum) || memberNum > wordNum - block - kBlockHead)
            return false;
        for (u32 m = 0; m < memberNum; ++m) {
            u32 member = 0;
            mGroupTable.read(4 * (block + kBlockHead + m), member);
            // A member holds its kind above a 16-bit index: 0x00020005 is entry 5 of kind 2 and
            // needs at least 6 such records. For an unknown kind getCount gives 0, so the member
            // is refused.
            if (member < kMemberEnd && (member & 0xFFFF) >= getCount(member >> 16))
                return false;
        }
    }
    return true;
}

bool rObjSet::checkRiders() const {
    for (u32 i = 0; i < getRgSetNum(); ++i) {
        s32 rider = 0;
        mTable[1].read(i * u32(sizeof(RgRecord)) + offsetof(RgRecord, mRider), rider);
        // -1 passes without a lookup; any other value must index an existing Hm record.
        if (rider != -1 && (rider < 0 || u32(rider) >= getHmSetNum()))
            return false;
    }
    return true;
}

u16 rObjSet::getCount(u32 kind) const {
    u16 count = 0;
    if (mpImage && kind < kKindNum)
        ZeByteSpan(mpImage, mImageSize).read(8 + 2 * kind, count);
    return count;
}

void rObjSet::freeImage() {
    zeFree(mpImage);
    mpImage = nullptr;
    mImageSize = 0;
    // The spans point into the freed block, so they are emptied with it.
    for (ZeByteSpan& table : mTable)
        table = {};
    mGroupTable = {};
    mClassIdList = {};
}
