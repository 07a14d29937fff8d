#pragma once
// The game's storage system: the save block and its protected form, the save file's header.
#include "cSaveFile.h"
#include "sStorage.h"

class cUnit;

class sVelderStorage : public sStorage {
    ZE_CLASS(sVelderStorage, sStorage)
public:
    static constexpr u32 kBlockSize = cSaveFile::kBlockSize;
    static constexpr u32 kFormat = cSaveFile::kFormat;
    static constexpr u32 kNoOnlineAccount = cSaveFile::kNoOnlineAccount;
    static constexpr u32 kGameOffset = cSaveFile::kGameOffset;
    static constexpr u32 kOptionOffset = 3360;
    static constexpr u32 kNameSize = 16;
    static constexpr u32 kHeaderSize = cSaveFile::kHeaderSize;
    static constexpr u32 kHeaderFieldsSize = 8232;
    static constexpr u32 kThumbnailMax = 131072;
    static constexpr u32 kTextUnits = 1024;

    /// Operations of the machine.
    enum Operation : u8 { OpNone, OpScan, OpSave, OpSaveAsk, OpLoad };
    static constexpr f32 kDisplayTime = 29.9699f;

    sVelderStorage();
    ~sVelderStorage() override;

    /// The event handling, then one step of the running scan or save and load.
    void move() override;
    /// Starts an operation at step 0; ignored while saving is declined unless it is the scan.
    void requestSaveLoad(u32 kind);
    void setSaveDeclined(bool value);
    void setFlowFlag(u8 value);
    /// The block's game data into the game's save image and live data.
    void restoreGameData();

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

    u8* getSaveBlock() { return mSaveBlock; }
    intptr_t getContext() const { return mContext; }

    bool mIsSaveDeclined = false;
    bool mIsWarned = false;  // alert 46 was shown since the protected-data context opened
    u8 mFlowFlag = 0;
    u8 mOperation = OpNone;
    u8 mStep = 0;
    cUnit* mpFade = nullptr;
    f32 mDisplayTimer = 0.0f;
    s32 mIsBusy = 0;
    s32 mDirection = 0;  // 0 loading, 1 saving
    s32 mQuestionVariant = 1;

private:
    void openContext();
    void scanStep();
    void saveLoadStep();
    /// Opens alert `id`.
    static void alert(s32 id);
    /// The answer of the open alert (0 while open).
    static s32 answer();
    void endOperation();

    alignas(16) u8 mSaveBlock[kBlockSize] = {};
    intptr_t mContext = -1;
};
