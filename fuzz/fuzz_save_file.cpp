// Save files as the game reads them: the part behind the header as it lies in the file (first byte even),
// or a plain block of any length protected here first (first byte odd; with bit 1 its checksum is made
// right), so that the block's own checks are reached as well. A block is read whole or not at all.
#include "FuzzCheck.h"
#include "FuzzSave.h"
#include "FwLive.h"
#include "cSaveFile.h"
#include "sDvdQueue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr u8 kUntouched = 0xA5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    const u8 mode = data[0];
    const intptr_t handle = fuzzSaveContext();
    std::vector<u8> file(cSaveFile::kHeaderSize);
    std::vector<u8> plain(data + 1, data + size);
    if (mode & 1) {
        if ((mode & 2) && plain.size() >= cSaveFile::kBlockSize) {
            const u32 sum = cSaveFile::checksum(plain.data());
            std::memcpy(plain.data() + cSaveFile::kChecksumOffset, &sum, sizeof(sum));
        }
        u32 protectedSize = 0;
        if (fwLiveProtect(plain.data(), u32(plain.size()), nullptr, protectedSize, handle) < 0)
            return 0;
        file.resize(file.size() + protectedSize);
        if (fwLiveProtect(plain.data(), u32(plain.size()), file.data() + cSaveFile::kHeaderSize,
                          protectedSize, handle) < 0)
            return 0;
    } else {
        file.insert(file.end(), plain.begin(), plain.end());
    }

    static std::vector<u8> work(sDvdQueue::kWorkSize);
    u8 block[cSaveFile::kBlockSize];
    std::memset(block, kUntouched, sizeof(block));
    if (!cSaveFile::decode(file.data(), u32(file.size()), handle, work.data(), u32(work.size()), block)) {
        for (const u8 byte : block)
            check(byte == kUntouched);
        return 0;
    }
    if (mode & 1)
        check(std::memcmp(block, plain.data(), sizeof(block)) == 0);
    static_cast<void>(cSaveFile::isValid(block, kFuzzSaveOwner));
    return 0;
}
