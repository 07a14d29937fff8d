/*
 * Loops over short reads until a block is complete, so that callers see either the whole block or
 * a failure. The remaining functions skip empty writes and print one line for refused input or an
 * oversized file.
 */
#include "ModelStream.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

bool readExact(ZeStreamReader& reader, void* destination, u32 size) {
    u8* at = static_cast<u8*>(destination);
    while (size > 0) {
        const u32 got = reader.read(at, size);
        if (got == 0)
            return false;
        at += got;
        size -= got;
    }
    return true;
}

u8* readImage(ZeStream& stream, u32& size) {
    size = stream.getSize();
    if (size == 0)
        return nullptr;
    u8* image = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    for (u32 at = 0; image && at < size;) {
        const u32 got = stream.read(image + at, size - at);
        if (got == 0) {
            // Clearing image both ends the loop and becomes the null result; got is 0 here, so at
            // stays put.
            zeFreeAndClear(image);
        }
        at += got;
    }
    return image;
}

void writeTable(ZeStreamWriter& writer, const void* bytes, u32 size) {
    if (size > 0)
        writer.write(bytes, size);
}

bool fileRefused(const char* className, const char* path, u32 offset, const char* reason) {
    debugPrintf("%s: %s: byte %u: %s\n", className, path, offset, reason);
    return false;
}

bool fileSizeFits(const char* className, const char* path, u64 end) {
    // The end is taken as 64 bits so that 0x100000000 is refused, not wrapped to 0.
    if (end <= 0xFFFFFFFFu)
        return true;
    debugPrintf("%s: %s: %llu bytes do not fit a file\n", className, path,
                static_cast<unsigned long long>(end));
    return false;
}
