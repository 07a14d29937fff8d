// Null-point files read and written back: what is written is the header and exactly the records read.
#include "ZeMemoryStream.h"
#include "rNulls.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rNulls nulls;
    if (!nulls.load(in))
        return 0;
    ZeMemoryStream out;
    nulls.save(out);
    const u32 written = rNulls::kHeaderSize + nulls.getCount() * rNulls::kRecordSize;
    if (out.tell() != written || written > size || std::memcmp(out.getBuffer(), data, written) != 0)
        __builtin_trap();
    return 0;
}
