#include "ModelStream.h"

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

void writeTable(ZeStreamWriter& writer, const void* bytes, u32 size) {
    if (size > 0)
        writer.write(bytes, size);
}
