// Game packets as the network system receives them: an accepted packet, converted to the program's byte
// order, converts back to the bytes that arrived when it is sent again; a refused one is left as it came.
// The packet sits in a block of exactly its size, so a byte read or written past it is caught. The block
// comes from malloc, not from the engine's allocator: tens of millions of runs go through the engine's
// lock and the system's page calls otherwise, and a run stalled there.
#include "FuzzCheck.h"
#include "GamePacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Datagrams are at most 1024 bytes; a few times that covers every layout with room to spare.
    if (size > 4096)
        return 0;
    u8* packet = static_cast<u8*>(std::malloc(size ? size : 1));
    check(packet != nullptr);
    if (size)
        std::memcpy(packet, data, size);
    if (convertGamePacket(packet, u32(size), PacketReceived))
        check(convertGamePacket(packet, u32(size), PacketSending));
    check(size == 0 || std::memcmp(packet, data, size) == 0);
    std::free(packet);
    return 0;
}
