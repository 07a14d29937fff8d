/*
 * Loads a protected save file into a buffer, unprotects its body and copies the first kBlockSize
 * bytes out as the block. read calls decode for this, but neither checks the contents, so the
 * caller has to run isValid with the expected owner before using the block.
 */
#include "cSaveFile.h"

#include "FwLive.h"
#include "ZeFile.h"
#include "ZeMemory.h"

#include <cstring>

namespace {

u32 getU32(const u8* at) {
    u32 value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

}  // namespace

bool cSaveFile::read(const char* path, intptr_t context, u8* work, u32 workSize, u8* block) {
    ZeFile file;
    if (!file.tryOpen(path, ZeFile::ModeRead))
        return false;
    const u32 size = file.getSize();
    if (size <= kHeaderSize || size > kFileMax)
        return false;
    u8* buffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, size, 16));
    const bool isRead =
        buffer && file.read(buffer, size) == size && decode(buffer, size, context, work, workSize, block);
    zeFree(buffer);
    return isRead;
}

bool cSaveFile::decode(const u8* file, u32 size, intptr_t context, u8* work, u32 workSize, u8* block) {
    if (!file || size <= kHeaderSize || size > kFileMax)
        return false;
    std::memset(work, 0, workSize);
    // Goes in as the room in `work` and is tested afterwards as the size produced, so a result
    // shorter than one block is refused.
    u32 plainSize = workSize;
    if (fwLiveUnprotect(file + kHeaderSize, size - kHeaderSize, work, plainSize, context) < 0 ||
        plainSize < kBlockSize)
        return false;
    std::memcpy(block, work, kBlockSize);
    return true;
}

bool cSaveFile::isValid(const u8* block, u64 owner) {
    if ((getU32(block) & ~kNoOnlineAccount) != kFormat || checksum(block) != getU32(block + kChecksumOffset))
        return false;
    u64 stored = 0;
    std::memcpy(&stored, block + kOwnerOffset, sizeof(stored));
    return stored == owner;
}

u32 cSaveFile::checksum(const u8* block) {
    // Adds the 32-bit words from kGameOffset to the end of the block; overflow wraps.
    u32 sum = 0;
    for (u32 at = kGameOffset; at < kBlockSize; at += 4)
        sum += getU32(block + at);
    return sum;
}
