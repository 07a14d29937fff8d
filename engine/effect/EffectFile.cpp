/*
 * Loads and saves whole effect files and resolves the resource names inside them. A reader fills
 * an EffectFileImage, takes spans of its bytes, and copies what must outlive the image into a
 * resource heap block. Names are checked in place and then looked up through the resource manager,
 * and each reference gained goes back through effectRelease.
 */
#include "EffectFile.h"

#include "ZeMemory.h"
#include "ZeStream.h"
#include "cResource.h"
#include "sResource.h"

#include <cstring>

EffectFileImage::~EffectFileImage() { zeFree(mpData); }

// The size is set only after a complete read of at least headerSize bytes, so until then span()
// stays empty even though the block is held. With a wrong magic or version the bytes stay readable
// but the result is false.
bool EffectFileImage::read(ZeStream& stream, u32 magic, u32 version, u32 headerSize) {
    zeFreeAndClear(mpData);
    mSize = 0;
    const u32 size = stream.getSize(), start = stream.tell();
    if (size <= start)
        return false;
    const u32 length = size - start;
    mpData = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, length, 16));
    if (!mpData)
        return false;
    if (stream.read(mpData, length) != length || length < headerSize)
        return false;
    mSize = length;
    u32 fileMagic = 0, fileVersion = 0;
    span().read(0, fileMagic);
    span().read(4, fileVersion);
    return fileMagic == magic && fileVersion == version;
}

ZeByteSpan EffectFileImage::sizedData(u32 headerSize) const {
    u32 size = 0;
    const ZeByteSpan rest = body(headerSize);
    // Bytes beyond the stated size are ignored: a 100-byte file with a 16-byte header may state at
    // most 84.
    if (!span().read(8, size) || size == 0 || size > rest.size())
        return ZeByteSpan();
    return ZeByteSpan(rest.data(), size);
}

u8* effectCopyData(const u8* source, u32 size) {
    if (size == 0)
        return nullptr;
    auto* data = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    if (data)
        std::memcpy(data, source, size);
    return data;
}

bool effectKeepData(const ZeByteSpan& data, u8*& out, u32& size) {
    out = effectCopyData(data.data(), data.size());
    if (!out)
        return false;
    size = data.size();
    return true;
}

bool effectWriteFile(ZeStream& stream, const void* header, u32 headerSize, const void* data, u32 size) {
    // The sum is taken in 64 bits, since a wrapped u32 total would allocate too small a block for
    // the copies.
    if (!data || u64(headerSize) + size > 0xFFFFFFFFu)
        return false;
    const u32 total = headerSize + size;
    auto* block = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, total, 16));
    if (!block)
        return false;
    std::memcpy(block, header, headerSize);
    std::memcpy(block + headerSize, data, size);
    const bool isWritten = stream.write(block, total) == total;
    zeFree(block);
    return isWritten;
}

// The full 64 bytes must lie inside the data even for a short name, and one of them must be the
// terminator, which leaves 63 characters. The name points into the data and lives no longer than
// it.
EffectName effectNameAt(const ZeByteSpan& data, u32 offset, const char*& name) {
    name = nullptr;
    constexpr u32 kNameSize = 64;
    if (!data.contains(offset, kNameSize))
        return EffectName::Broken;
    const char* field = reinterpret_cast<const char*>(data.data() + offset);
    if (field[0] == 0)
        return EffectName::Empty;
    if (!std::memchr(field, 0, kNameSize))
        return EffectName::Broken;
    name = field;
    return EffectName::Valid;
}

cResource* effectGetResource(const ZeClassInfo* record, const char* name, bool findOnly) {
    sResource* resources = sResource::spInstance;
    if (!resources || !record || !name)
        return nullptr;
    if (cResource* found = resources->getResource(record, name, sResource::RequestFindOnly))
        return found;
    // A missing file would end the program: only an existing one is loaded.
    if (findOnly || !resources->hasFile(record, name, sResource::RequestLoad))
        return nullptr;
    return resources->getResource(record, name, sResource::RequestLoad);
}

void effectRelease(cResource*& resource) {
    if (resource && sResource::spInstance)
        sResource::spInstance->release(resource);
    // Cleared even without a manager, so a second call does nothing.
    resource = nullptr;
}
