#pragma once
// The game's storage system: the save block and its protected form, the save file's header.
#include "sStorage.h"

class sVelderStorage : public sStorage {
    ZE_CLASS(sVelderStorage, sStorage)
public:
    static constexpr u32 kBlockSize = 3776;
    static constexpr u32 kFormat = 0x000C8000;
    static constexpr u32 kNoOnlineAccount = 0x80000000;
    static constexpr u32 kGameOffset = 32;
    static constexpr u32 kOptionOffset = 3360;
    static constexpr u32 kNameSize = 16;
    static constexpr u32 kHeaderSize = 139304;
    static constexpr u32 kHeaderFieldsSize = 8232;
    static constexpr u32 kThumbnailMax = 131072;
    static constexpr u32 kTextUnits = 1024;

    sVelderStorage();
    ~sVelderStorage() override;

    /// Fills the block from the game's save images; true.
    bool buildSaveBlock();
    /// A fresh block for a new user: format word, new game, then built.
    void resetSaveBlock();
    /// Validates the block (format, checksum, owner) and applies it; false changes nothing.
    bool applySaveBlock();
    /// Writes the 139,304-byte header into `buffer`.
    void buildFileHeader(u8* buffer) const;
    /// The size of the block's protected form; 0 on failure.
    u32 getProtectedSize(const void* data, u32 size);
    /// Non-negative on success.
    s32 protect(const void* data, u32 size, void* out, u32 outSize);
    /// `outSize` holds the capacity and receives the plain size; non-negative on success.
    s32 unprotect(const void* data, u32 size, void* out, u32& outSize);
    /// The checksum: the sum of the 32-bit words at offsets 32 to 3775.
    static u32 checksum(const u8* block);

    u8* getSaveBlock() { return mSaveBlock; }
    intptr_t getContext() const { return mContext; }

    bool mIsSaveDeclined = false;

private:
    void openContext();

    alignas(16) u8 mSaveBlock[kBlockSize] = {};
    intptr_t mContext = -1;
};
