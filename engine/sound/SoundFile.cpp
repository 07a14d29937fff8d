/*
 * Loads sound files into memory blocks, checks table headers and text inside them, and passes XML
 * documents and reference counting on to the engine. The readers return a block the caller then
 * owns, or null with nothing left to free. The checks return a message, or null when all is well,
 * and the byte offset beside it suits soundFileError().
 */
#include "SoundFile.h"

#include "ZeError.h"
#include "ZeSerializer.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "cResource.h"

#include <cstddef>
#include <cstring>

bool soundFileError(const cResource& resource, const char* what, u32 offset) {
    debugPrintf("%s: %s: %s at byte %u\n", resource.getClassInfo()->getName(), resource.getPath(), what,
                offset);
    // The constant result lets a loader report and fail in one return statement.
    return false;
}

// The whole stream in a block of its own; null for an empty stream, without memory, or on a short read.
u8* soundReadWhole(ZeStream& stream, u32& size) {
    // Set before anything can fail, so soundReadWholeOf() can report it as the offset.
    size = stream.getSize();
    u8* block = size ? static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16)) : nullptr;
    if (!block)
        return nullptr;
    ZeStreamReader reader(stream);
    if (reader.read(block, size) != size) {
        zeFree(block);
        return nullptr;
    }
    return block;
}

u8* soundReadWholeOf(ZeStream& stream, const cResource& resource, u32& size) {
    u8* block = soundReadWhole(stream, size);
    if (!block)
        soundFileError(resource, "empty, short or out of memory", size);
    return block;
}

// Room is counted after the header: first the first count's records, then the second count's in what is
// left.
const char* soundCheckTableHeader(const ZeByteSpan& image, u32 magic, u32 version, u32 firstSize,
                                  u32 secondSize, SoundTableHeader& header, u32& at) {
    at = 0;
    header = {};
    if (!image.read(0, header)) {
        at = image.size();
        return "shorter than the header";
    }
    if (header.mMagic != magic || header.mVersion != version)
        return "another magic or version";
    const u64 room = image.size() - sizeof(header);
    // Dividing the room avoids a product that could overflow. A 100-byte file leaves 84 bytes: at
    // 8 bytes each, 10 first records fit and 11 are refused. Both record sizes must be above 0.
    if (header.mFirstNum > room / firstSize) {
        at = offsetof(SoundTableHeader, mFirstNum);
        return "record count past the file";
    }
    // The check above keeps this subtraction from going below zero; in that example 4 bytes remain
    // for the second records.
    if (header.mSecondNum > (room - u64(header.mFirstNum) * firstSize) / secondSize) {
        at = offsetof(SoundTableHeader, mSecondNum);
        return "record count past the file";
    }
    return nullptr;
}

const char* soundImageText(const ZeByteSpan& image, u32 offset) {
    if (offset >= image.size())
        return nullptr;
    const char* text = reinterpret_cast<const char*>(image.data() + offset);
    // The search stops at the end of the image. The result points into the image, so it lasts only
    // as long as those bytes do.
    return std::memchr(text, 0, image.size() - offset) ? text : nullptr;
}

bool soundLoadDocument(ZeStream& stream, const char* name, ZeObject* root) {
    ZeSerializer serializer;
    return serializer.loadXml(stream, name, root) != nullptr;
}

bool soundSaveDocument(ZeStream& stream, const char* name, ZeObject* root) {
    ZeSerializer serializer;
    return serializer.saveXml(stream, name, root);
}

void soundHold(cResource*& held, cResource* resource) { cResource::holdRef(held, resource); }
