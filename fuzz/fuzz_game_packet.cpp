// Game packets as the network system receives them: an accepted packet, converted to the program's byte
// order, converts back to the bytes that arrived when it is sent again; a refused one is left as it came.
// The packet sits in a block of exactly its size, so a byte read or written past it is caught.
#include "GamePacket.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Datagrams are at most 1024 bytes; a few times that covers every layout with room to spare.
    if (size > 4096)
        return 0;
    const std::unique_ptr<u8[]> packet(new u8[size]);
    if (size)
        std::memcpy(packet.get(), data, size);
    if (convertGamePacket(packet.get(), u32(size), PacketReceived))
        check(convertGamePacket(packet.get(), u32(size), PacketSending));
    check(size == 0 || std::memcmp(packet.get(), data, size) == 0);
    return 0;
}
