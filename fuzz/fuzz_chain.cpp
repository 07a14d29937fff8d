// Chain definitions ("CHN", first byte even) and chain collision shapes ("CCL", first byte odd): the
// header and the data block it sizes, read whole.
#include "ZeMemoryStream.h"
#include "rChain.h"

#include <cstddef>
#include <cstdint>

namespace {

void touch(const cChainBlock& block) {
    volatile u32 sink = 0;
    const u8* bytes = block.getData();
    for (u32 i = 0; bytes && i < block.getHeader().mSize; ++i)
        sink = sink + bytes[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    if ((data[0] & 1) == 0) {
        rChain chain;
        if (chain.load(in))
            touch(chain);
        return 0;
    }
    rChainCol collision;
    if (collision.load(in)) {
        if (collision.getCount() && !collision.getData())
            __builtin_trap();
        touch(collision);
    }
    return 0;
}
