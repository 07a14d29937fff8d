#pragma once
// Whole-block reads and writes shared by the model resource loaders and writers.
#include "ZeMemory.h"
#include "ZeOffset.h"

class ZeStream;
class ZeStreamReader;
class ZeStreamWriter;

/// Reads exactly `size` bytes, asking the stream again after short reads; false when it ends first.
bool readExact(ZeStreamReader& reader, void* destination, u32 size);
/// The whole stream in a block of its size from the "Resource" heap, 16-byte aligned; null (nothing read)
/// for a stream of size 0, and null when the block cannot be had or the stream ends early.
u8* readImage(ZeStream& stream, u32& size);
/// Reads the whole stream into `image` (`readImage`) and checks the `Header` at its start: its `mMagic`
/// and `mVersion`. The header, or null with the image freed.
template <class Header>
const Header* readImageHeader(ZeStream& stream, u8*& image, ZeByteSpan& file, u32 magic, u16 version) {
    u32 size = 0;
    image = readImage(stream, size);
    file = ZeByteSpan(image, size);
    const Header* header = image ? Off32<Header>(0).get(file) : nullptr;
    if (header && header->mMagic == magic && header->mVersion == version)
        return header;
    zeFreeAndClear(image);
    file = ZeByteSpan();
    return nullptr;
}
/// A table of `num` pointers to `T` from the "Resource" heap, 16-byte aligned; null without memory.
template <class T>
const T** newPointerTable(u32 num) {
    return static_cast<const T**>(zeAlloc(ZeHeapSlot::Resource, sizeof(T*) * size_t(num), 16));
}
/// The `num` records that follow the `Header` at the start of `file` in `records`, and a pointer table for
/// them in `table` (`newPointerTable`; left as it is for none). Null when good; else `pastFile` when the
/// records run past the file, or `noRoom` when the table cannot be had.
template <class Header, class Record, class T>
const char* readHeaderRecords(const ZeByteSpan& file, u32 num, const Record*& records, const T**& table,
                              const char* pastFile, const char* noRoom) {
    records = Off32<Record>(sizeof(Header)).get(file, num);
    if (!records)
        return pastFile;
    if (num > 0 && !(table = newPointerTable<T>(num)))
        return noRoom;
    return nullptr;
}
/// Reports input a loader refuses: the class name, the path, the byte and the reason. False.
bool fileRefused(const char* className, const char* path, u32 offset, const char* reason);
/// Whether a file of `end` bytes can be written; a larger one is reported with the class name and path.
bool fileSizeFits(const char* className, const char* path, u64 end);
/// Writes `size` bytes; nothing for an empty block.
void writeTable(ZeStreamWriter& writer, const void* bytes, u32 size);
