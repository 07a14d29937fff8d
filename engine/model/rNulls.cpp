/*
 * Moves a counted block of records between a stream and one heap allocation without looking inside
 * them. Loading checks the header and the remaining length first, and only then gives up the old
 * records; saving rebuilds the header from the members.
 */
#include "rNulls.h"

#if ZE_DX10
#include "ModelStream.h"
#include "ZeError.h"
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

ZE_CLASS_DEFINE(rNulls, cResource, Resource)

rNulls::rNulls() { mAttr = 0x12; }

rNulls::~rNulls() { unload(); }

void rNulls::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("NullsCount", P::TypeU32, 0, this, &mCount));
    list.add(P("mType", P::TypeU32, 0, this, &mType));
}

// The count goes to 0 with the pointer, since `getRecord` tests only the count. The type word
// stays.
void rNulls::unload() {
    zeFreeAndClear(mpRecords);
    mCount = 0;
}

// A header and `count` fixed-size records, kept as one block. A short header, a wrong magic or version, or
// too many records leaves the records loaded before; records that cannot be read leave none.
bool rNulls::load(ZeStream& stream) {
    // Sizes count from the current position; a position past the end gives 0 instead of wrapping.
    const u32 size = stream.getSize(), at = stream.tell();
    const u32 available = size > at ? size - at : 0;
    ZeStreamReader reader(stream);
    if (available < kHeaderSize)
        return false;
    const u32 magic = reader.readU32();
    const u16 version = reader.readU16();
    const u32 count = reader.readU16();
    const u32 type = reader.readU32();
    if (magic != kMagic || version != kVersion)
        return false;
    // The count has 16 bits, so the product is at most 65535 * 240 = 15728400 and cannot overflow.
    // Three records need 720 bytes after the header.
    if (count * kRecordSize > available - kHeaderSize) {
        debugPrintf("rNulls: %s: %u records at byte %u, the file holds %u bytes\n", mPath, count, kHeaderSize,
                    available);
        return false;
    }
    unload();
    if (count != 0) {
        mpRecords = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, count * kRecordSize, 16));
        if (!mpRecords || !readExact(reader, mpRecords, count * kRecordSize)) {
            debugPrintf("rNulls: %s: the records at byte %u cannot be read\n", mPath, kHeaderSize);
            unload();
            return false;
        }
    }
    // Set only after a full read, so a failed one leaves the count at 0.
    mCount = count;
    mType = type;
    return true;
}

bool rNulls::save(ZeStream& stream) {
    ZeStreamWriter writer(stream);
    writer.writeU32(kMagic);
    writer.writeU16(kVersion);
    writer.writeU16(u16(mCount));
    writer.writeU32(mType);
    writeTable(writer, mpRecords, mCount * kRecordSize);
    writer.flush();
    return true;
}
#endif
