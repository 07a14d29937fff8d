// Unit messages as another machine sends them: the acceptance check and every field read stay inside the
// block, and an accepted message keeps the ranges the check promises. The message sits in a block of exactly
// its size, so a byte read past it is caught.
#include "cUnitMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    u8* block = static_cast<u8*>(std::malloc(size ? size : 1));
    check(block != nullptr);
    if (size)
        std::memcpy(block, data, size);
    const bool accepted = cUnitMessage::isAcceptable(block, u32(size));
    check(!accepted || size == cUnitMessage::kSize);
    if (accepted) {
        const u32 kind = cUnitMessage::getKind(block);
        check(kind < cUnitMessage::kKindNum && kind != 4 && kind != 33);
        check(cUnitMessage::getSenderSlot(block) < cUnitMessage::kPlayerNum);
        u32 sum = 0;
        for (u32 offset = 0; offset + 4 <= cUnitMessage::kSize; ++offset)
            sum += cUnitMessage::getU32(block, offset) + cUnitMessage::getU16(block, offset) +
                   cUnitMessage::getU8(block, offset);
        // Reads past the block answer 0 and writes past it change nothing.
        check(cUnitMessage::getU32(block, cUnitMessage::kSize - 2) == 0);
        cUnitMessage message(block);
        message.setU32(cUnitMessage::kSize - 3, sum);
        message.setU16(cUnitMessage::kSize - 1, u16(sum));
        check(std::memcmp(block + cUnitMessage::kSize - 3, data + cUnitMessage::kSize - 3, 3) == 0);
        message.setTaken();
        message.setDone();
        check(cUnitMessage::isTaken(block) && cUnitMessage::isDone(block) &&
              cUnitMessage::getKind(block) == kind);
    }
    std::free(block);
    return 0;
}
