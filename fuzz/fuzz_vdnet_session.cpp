// A sequence of datagrams fed to one live session of three machines on loopback (star or mesh, by the
// first byte), between ticks in which the members play: the layer's bounds hold throughout.
#include "FuzzNetSession.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384)
        return 0;
    FuzzNetSession::instance().run(data, u32(size));
    return 0;
}
