/*
 * Collects entries in memory and writes them out as an archive. `add` compresses each resource at
 * once onto the end of `mPacked` and records an entry whose offset is relative to that buffer.
 * `write` then shifts the offsets past the header and table, whose size is known by then, while
 * `writeKeys` emits just the identifying keys.
 */
#include "rArchiveWriter.h"

#include "sResource.h"

#include <cstring>

namespace {

constexpr u32 kEntryMax = 0xFFFF;
constexpr u32 kQualityMax = 7;

}  // namespace

bool rArchiveWriter::add(const ZeClassInfo* record, const char* name, const void* data, u32 size, u32 quality,
                         s32 level) {
    if (!record || !name || std::strlen(name) >= rArchive::kNameMax || size > rArchive::kUnpackedMask ||
        quality > kQualityMax || mEntry.size() >= kEntryMax)
        return false;
    rArchive::Entry entry;
    std::memcpy(entry.mName, name, std::strlen(name));
    entry.mClassId = record->getId();
    // Size and quality share one word: size 100 with quality 2 gives 0x40000064.
    entry.mSizeQuality = size | quality << rArchive::kQualityShift;
    entry.mOffset = mPackedSize;
    rArchive::CompressStream packer(&mPacked, level);
    packer.write(data, size);
    packer.close();
    const u32 end = mPacked.tell();
    if (packer.isFailed() || end < mPackedSize)
        return false;
    entry.mPackedSize = end - mPackedSize;
    mPackedSize = end;
    mEntry.push_back(entry);
    return true;
}

bool rArchiveWriter::write(ZeStream& target) const {
    const u32 count = getEntryNum();
    const u64 dataStart = sizeof(rArchive::Header) + u64(count) * sizeof(rArchive::Entry);
    // Entry offsets are 32-bit, so a file they could not address is refused before anything is
    // written.
    if (dataStart + mPackedSize > 0xFFFFFFFFu)
        return false;
    const rArchive::Header header = {rArchive::kMagic, rArchive::kVersion, u16(count)};
    if (target.write(&header, sizeof(header)) != sizeof(header))
        return false;
    for (rArchive::Entry entry : mEntry) {
        // Changes the loop's copy, so the stored entry stays relative and `write` can be called
        // again. With two entries the data starts at 168, and an offset of 50 becomes 218.
        entry.mOffset += u32(dataStart);
        if (target.write(&entry, sizeof(entry)) != sizeof(entry))
            return false;
    }
    return mPackedSize == 0 || target.write(mPacked.getBuffer(), mPackedSize) == mPackedSize;
}

bool rArchiveWriter::writeKeys(ZeStream& target) const {
    const rArchive::Header header = {rArchive::kMagicKeys, rArchive::kVersion, u16(getEntryNum())};
    if (target.write(&header, sizeof(header)) != sizeof(header))
        return false;
    for (const rArchive::Entry& entry : mEntry) {
        // Class id in the high half, name hash in the low half: the key that `rArchive::loadKeys`
        // passes to the manager.
        const u64 key = u64(entry.mClassId) << 32 | sResource::hashName(entry.mName);
        if (target.write(&key, sizeof(key)) != sizeof(key))
            return false;
    }
    return true;
}
