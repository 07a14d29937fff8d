// Unit messages as another machine sends them: the acceptance check and every field read stay inside the
// block, and an accepted message keeps the ranges the check promises. The message sits in a block of exactly
// its size, so a byte read past it is caught.
#include "FuzzCheck.h"
#include "cNetGameMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    u8* block = static_cast<u8*>(std::malloc(size ? size : 1));
    check(block != nullptr);
    if (size)
        std::memcpy(block, data, size);
    const bool accepted = cNetGameMessage::isAcceptable(block, u32(size));
    check(!accepted || size == cNetGameMessage::kSize);
    if (accepted) {
        const u32 kind = cNetGameMessage::getKind(block);
        check(kind < cNetGameMessage::kKindNum && kind != 4 && kind != 33);
        check(cNetGameMessage::getSenderSlot(block) < cNetGameMessage::kPlayerNum);
        u32 sum = 0;
        for (u32 offset = 0; offset + 4 <= cNetGameMessage::kSize; ++offset)
            sum += cNetGameMessage::getU32(block, offset) + cNetGameMessage::getU16(block, offset) +
                   cNetGameMessage::getU8(block, offset);
        // Reads past the block answer 0 and writes past it change nothing.
        check(cNetGameMessage::getU32(block, cNetGameMessage::kSize - 2) == 0);
        cNetGameMessage message(block);
        message.setU32(cNetGameMessage::kSize - 3, sum);
        message.setU16(cNetGameMessage::kSize - 1, u16(sum));
        check(std::memcmp(block + cNetGameMessage::kSize - 3, data + cNetGameMessage::kSize - 3, 3) == 0);
        message.setTaken();
        check(cNetGameMessage::getProcess(block) == cNetGameMessage::ProcessTaken);
        message.setDone();
        check(cNetGameMessage::getProcess(block) == cNetGameMessage::ProcessDone &&
              cNetGameMessage::getKind(block) == kind);
    }
    std::free(block);
    return 0;
}
