#pragma once
// The save file: a header of fixed size, then the save block in its protected form. Reading checks every
// size before anything is allocated or copied, and the block's own checks come before it is used.
#include "ZeTypes.h"

#include <cstdint>

class cSaveFile {
public:
    static constexpr u32 kBlockSize = 3776;
    static constexpr u32 kFormat = 0x000C8000;
    static constexpr u32 kNoOnlineAccount = 0x80000000;  // format bit; not part of the validation
    static constexpr u32 kChecksumOffset = 4;
    static constexpr u32 kOwnerOffset = 8;
    static constexpr u32 kNameOffset = 16;
    static constexpr u32 kGameOffset = 32;  // the checksum covers the block from here on
    static constexpr u32 kHeaderSize = 139304;
    static constexpr u32 kProtectedMax = 65536;  // the protected block is a few KB
    static constexpr u32 kFileMax = kHeaderSize + kProtectedMax;

    /// Reads the save at `path` into `block` (kBlockSize bytes) through `work`; false, with `block`
    /// unchanged, for a file that is missing or refused by `decode`. Nothing is allocated for a file
    /// of the wrong size.
    static bool read(const char* path, intptr_t context, u8* work, u32 workSize, u8* block);
    /// The block of a whole file image: false for a file not longer than the header or longer than
    /// `kFileMax`, a protected part that does not unprotect into `work`, and a plain form shorter than a
    /// block. `work` is cleared first; the header is not examined.
    static bool decode(const u8* file, u32 size, intptr_t context, u8* work, u32 workSize, u8* block);
    /// Whether the block is a save of `owner`: the format word without bit 31, the checksum, the owner.
    static bool isValid(const u8* block, u64 owner);
    /// The sum modulo 2^32 of the block's 32-bit words from `kGameOffset` on.
    static u32 checksum(const u8* block);
};
