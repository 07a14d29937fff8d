#include "rFacialPattern.h"

#include "ModelStream.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

ZE_CLASS_DEFINE(rFacialPattern, cResource, Resource)

rFacialPattern::rFacialPattern() { mAttr = 0x12; }

rFacialPattern::~rFacialPattern() { unload(); }

void rFacialPattern::unload() {
    zeFreeAndClear(mppData);
    zeFreeAndClear(mpImage);
    mpHeader = nullptr;
    mpEntries = nullptr;
}

// Keeps the file as one image with a data pointer per entry; each entry's data must be whole values of
// its channel's size. An empty stream is refused and leaves what was loaded before.
bool rFacialPattern::load(ZeStream& stream) {
    if (stream.getSize() == 0)
        return false;
    unload();
    auto fail = [&](u32 offset, const char* reason) {
        unload();
        return fileRefused("rFacialPattern", mPath, offset, reason);
    };
    ZeByteSpan file;
    const Header* header = readImageHeader<Header>(stream, mpImage, file, kMagic, kVersion);
    if (!header)
        return false;
    const u32 entryNum = header->mEntryNum;
    const Entry* entries = nullptr;
    if (const char* error =
            readHeaderRecords<Header>(file, entryNum, entries, mppData, "more entries than the file holds",
                                      "no room for the entry table"))
        return fail(6, error);
    for (u32 i = 0; i < entryNum; ++i) {
        const Entry& entry = entries[i];
        const u32 at = u32(sizeof(Header)) + i * u32(sizeof(Entry));
        const u32 size = valueSize(entry.mChannel);
        if (entry.mDataSize < size || entry.mDataSize % size != 0)
            return fail(at + 8, "an entry's data are not whole values");
        mppData[i] = entry.mData.get(file, entry.mDataSize / 4);
        if (!mppData[i])
            return fail(at + 12, "an entry's data lie outside the file");
    }
    mpHeader = header;
    mpEntries = entries;
    return true;
}

// Writes the header and the entries as loaded, except that each entry's data offset is laid out anew:
// the data follow the entry table in entry order. False with nothing loaded or a file too large.
bool rFacialPattern::save(ZeStream& stream) {
    if (!mpHeader)
        return false;
    const u32 entryNum = mpHeader->mEntryNum;
    u64 end = sizeof(Header) + u64(entryNum) * sizeof(Entry);
    for (u32 i = 0; i < entryNum; ++i)
        end += mpEntries[i].mDataSize;
    if (!fileSizeFits("rFacialPattern", mPath, end))
        return false;
    ZeStreamWriter writer(stream);
    writer.writeU32(mpHeader->mMagic);
    writer.writeU16(mpHeader->mVersion);
    writer.writeU16(mpHeader->mEntryNum);
    for (u32 kept : mpHeader->mKept)
        writer.writeU32(kept);
    u32 dataAt = u32(sizeof(Header)) + entryNum * u32(sizeof(Entry));
    for (u32 i = 0; i < entryNum; ++i) {
        const Entry& entry = mpEntries[i];
        writer.writeU8(entry.mLayout);
        writer.writeU8(entry.mChannel);
        writer.writeU8(entry.mKept0);
        writer.writeU8(entry.mJointNo);
        writer.writeU32(entry.mKept1);
        writer.writeU32(entry.mDataSize);
        writer.writeU32(dataAt);
        dataAt += entry.mDataSize;
    }
    for (u32 i = 0; i < entryNum; ++i)
        writeTable(writer, mppData[i], mpEntries[i].mDataSize);
    writer.flush();
    return true;
}
