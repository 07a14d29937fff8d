#pragma once
// What the effect file targets share: the input as a stream, and the check that a save writes a header and
// exactly the data bytes the input held after its header.
#include "ZeMemoryStream.h"
#include "cResource.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline ZeMemoryStream fuzzEffectInput(const uint8_t* data, size_t size) {
    return ZeMemoryStream(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
}

/// Traps unless `resource` saves `headerSize` + `dataSize` bytes whose data part is the input's.
inline void fuzzCheckEffectSave(cResource& resource, const uint8_t* input, u32 headerSize, u32 dataSize) {
    ZeMemoryStream out;
    if (!resource.save(out) || out.tell() != headerSize + dataSize ||
        std::memcmp(out.getBuffer(), input, 8) != 0 ||
        std::memcmp(static_cast<const u8*>(out.getBuffer()) + headerSize, input + headerSize, dataSize) != 0)
        __builtin_trap();
}
