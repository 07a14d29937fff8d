#pragma once
// Whole-file reads and writes shared by the effect resources, their 64-byte name fields and the resource
// lookups of the names.
#include "ZeMemory.h"
#include "ZeOffset.h"

#include <new>
#include <type_traits>

class ZeClassInfo;
class ZeStream;
class cResource;

/// The offset a record word names (its high 24 bits); false for a word below 256, which names none.
inline bool effectRecordOf(u32 word, u32& offset) {
    offset = word >> 8;
    return word >= 256;
}

/// A file read whole: its bytes in a "Temp" block, freed with the object.
class EffectFileImage {
public:
    EffectFileImage() = default;
    ~EffectFileImage();
    EffectFileImage(const EffectFileImage&) = delete;
    EffectFileImage& operator=(const EffectFileImage&) = delete;

    /// Reads the rest of the stream with one read and checks the magic and version words at its start;
    /// false for an empty stream, no memory, a short read, a file shorter than `headerSize` or another
    /// magic or version.
    bool read(ZeStream& stream, u32 magic, u32 version, u32 headerSize);

    /// `read` with the header records copied into `header`.
    template <class Header>
    bool readHeader(ZeStream& stream, u32 magic, u32 version, Header& header) {
        return read(stream, magic, version, sizeof(Header)) && span().read(0, header);
    }
    /// `readHeader`, then the `sizedData` after that header; empty when either fails.
    template <class Header>
    ZeByteSpan readSized(ZeStream& stream, u32 magic, u32 version, Header& header) {
        return readHeader(stream, magic, version, header) ? sizedData(u32(sizeof(Header))) : ZeByteSpan();
    }
    /// The data after a header of `headerSize` whose u32 at offset 8 sizes it; empty when that size is 0 or
    /// beyond the file.
    ZeByteSpan sizedData(u32 headerSize) const;

    ZeByteSpan span() const { return ZeByteSpan(mpData, mSize); }
    /// The bytes after a header of `headerSize`.
    ZeByteSpan body(u32 headerSize) const { return span().sub(headerSize, mSize - headerSize); }

private:
    u8* mpData = nullptr;
    u32 mSize = 0;
};

/// A copy of `size` bytes of `source` in a "Resource" block, 16-byte aligned; null for size 0 or no memory.
u8* effectCopyData(const u8* source, u32 size);
/// A copy of `data` (`effectCopyData`) into `out` and its size into `size`; false, with `size` as it was,
/// when there is none.
bool effectKeepData(const ZeByteSpan& data, u8*& out, u32& size);
/// `count` fresh records of `T` from the "Resource" heap, 16-byte aligned (room for one at least); null
/// without memory. Freed with `zeFree`; they hold no destructor work.
template <class T>
T* effectNewRecords(u32 count) {
    static_assert(std::is_trivially_destructible_v<T>);
    void* block = zeAlloc(ZeHeapSlot::Resource, sizeof(T) * (count ? count : 1), 16);
    T* records = static_cast<T*>(block);
    for (u32 i = 0; block && i < count; ++i)
        new (records + i) T();
    return records;
}
/// Writes header and data with one write from a "Temp" block; true only when the stream took every byte.
/// False without data.
bool effectWriteFile(ZeStream& stream, const void* header, u32 headerSize, const void* data, u32 size);

/// What a 64-byte name field holds.
enum class EffectName : u8 { Empty, Valid, Broken };  // broken: outside the data or no terminator
/// The name field at `offset` of `data`; `name` is set for a valid name only.
EffectName effectNameAt(const ZeByteSpan& data, u32 offset, const char*& name);

/// The resource of that class and name with a reference for the caller: a loaded one, else loaded when its
/// file exists; null without a resource manager or class. `findOnly` never loads.
cResource* effectGetResource(const ZeClassInfo* record, const char* name, bool findOnly = false);
/// The resource of a name field into `out`: error bit `missing` when the field is broken or nothing is found,
/// `empty` when it is empty. Null record: the class is not part of this program.
template <class T>
void effectTakeResource(const ZeByteSpan& data, u32 offset, const ZeClassInfo* record, T*& out, u32& errors,
                        u32 missing, u32 empty) {
    const char* name = nullptr;
    switch (effectNameAt(data, offset, name)) {
    case EffectName::Empty:
        errors |= empty;
        return;
    case EffectName::Valid:
        out = static_cast<T*>(effectGetResource(record, name));
        break;
    case EffectName::Broken:
        break;
    }
    if (!out)
        errors |= missing;
}
/// Gives the reference back through the resource manager and clears the pointer.
void effectRelease(cResource*& resource);
template <class T>
void effectRelease(T*& resource) {
    cResource* base = resource;
    effectRelease(base);
    resource = nullptr;
}
