/*
 * Saves and loads the game and scans for extra stage archives as a step machine driven by move().
 * A request only records the operation and step 0; later frames advance it, with steps below 10 to
 * begin, 10 to 17 to read, 18 to 27 to write and the rest for failures and the offline warning.
 * File work goes to sDvdQueue and questions to sInfoManager, and the steps poll both for the
 * outcome. mSaveBlock is the buffer between them: buildSaveBlock fills it from the live data, and
 * applySaveBlock checks it before handing its contents back. The last functions build the file's
 * header and wrap data with the protected context.
 */
#include "sVelderStorage.h"

#include "FwLive.h"
#include "FwOs.h"
#include "ZeFile.h"
#include "cGameAreas.h"
#include "cVelderStartup.h"
#include "rHkCollision.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sMouse.h"
#include "sRender.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uFade.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(sVelderStorage, sStorage, System)

namespace {

constexpr char kGameName[] = "HALVORN VESTRA";

// Copying with memcpy allows an address that is not aligned for a u32; the bytes keep the
// machine's order.
void putU32(u8* at, u32 value) { std::memcpy(at, &value, sizeof(value)); }
u32 loadU32(const u8* at) {
    u32 value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

/// The build configuration's identifier "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in its binary layout: the
/// first three groups little-endian, the last two as bytes.
void putIdentifier(u8* at) {
    const char* text = HV_GAME_IDENTIFIER;
    u8 digits[16] = {};
    u32 n = 0;
    for (const char* c = text; *c && n < 32; ++c) {
        u32 value = 0;
        if (*c >= '0' && *c <= '9')
            value = u32(*c - '0');
        else if (*c >= 'A' && *c <= 'F')
            value = u32(*c - 'A' + 10);
        else if (*c >= 'a' && *c <= 'f')
            value = u32(*c - 'a' + 10);
        else
            continue;
        // Two hex digits make one byte, the high half first, so "A7" becomes 0xA7. Hyphens are
        // skipped without advancing n.
        digits[n / 2] = u8(digits[n / 2] << 4 | value);
        ++n;
    }
    // Reverses the bytes within each of the first three groups: a text that begins 01020304 is
    // stored as 04 03 02 01.
    static constexpr u8 kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (u32 i = 0; i < 16; ++i)
        at[i] = digits[kOrder[i]];
}

/// ANSI text as UTF-16 units, zero-filled, at most `units` with the terminator.
void putText(u8* at, const char* text, u32 units) {
    // Writes neither the terminator nor the filling, so the field must be zeroed beforehand. With
    // 4 units at most three characters are written; a null text writes none.
    for (u32 i = 0; text && text[i] && i + 1 < units; ++i) {
        // Going through u8 keeps a character above 0x7F from being sign-extended.
        const u16 unit = u8(text[i]);
        std::memcpy(at + 2 * i, &unit, sizeof(unit));
    }
}

// A sign-in record that can't be read counts as offline.
bool isOnlineEnabled() {
    u8 record[kFwLiveSignInRecordSize];
    return fwLiveGetSignInRecord(0, 1, record) >= 0 && (loadU32(record + 8) & 1);
}

/// Whether the queue still works on the save slot's read or write.
bool isSaveSlotBusy(const sDvdQueue* queue) {
    // A missing queue counts as idle, so the waiting steps go on to their result test, which takes
    // it as a failure.
    return queue && (queue->isBusy() || queue->getState() != 0 ||
                     queue->getSlot(sDvdQueue::kSaveSlot).mFlags & sDvdQueue::SlotRequested);
}

}  // namespace

sVelderStorage::sVelderStorage() {
    if (mSignInState != SignedOut) {
        openProtectedContext();
        mIsContextOpen = 1;
    }
}

void sVelderStorage::alert(s32 id) {
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->requestAlert(id, true);
}

// The steps read 0 as no answer yet, 1 as agreement and 2 or more as refusal.
s32 sVelderStorage::answer() { return sInfoManager::spInstance ? sInfoManager::spInstance->mAlertResult : 0; }

void sVelderStorage::requestSaveLoad(u32 kind) {
    // Once saving is declined, loads are dropped as well and only the scan gets through.
    if (mIsSaveDeclined && kind != OpScan)
        return;
    cSystemLock guard(*this);
    mIsBusy = 1;
    mOperation = u8(kind);
    mStep = 0;
}

void sVelderStorage::setSaveDeclined(bool value) {
    cSystemLock guard(*this);
    mIsSaveDeclined = value;
}

void sVelderStorage::setFlowFlag(u8 value) {
    cSystemLock guard(*this);
    mFlowFlag = value;
}

// Sets the committed and the live game data to what the block holds, leaving the options alone. It
// does not repeat applySaveBlock's check, so the block must already have been built or applied.
void sVelderStorage::restoreGameData() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    std::memcpy(info->mGame.mCommittedSaveData, mSaveBlock + kGameOffset, cInfoGame::kSaveDataSize);
    std::memcpy(info->mGame.mSaveData, mSaveBlock + kGameOffset, cInfoGame::kSaveDataSize);
    cSystemLock guard(*info);
    info->mGame.restoreGlobalEvents();
}

void sVelderStorage::endOperation() {
    mOperation = OpNone;
    mIsBusy = 0;
}

void sVelderStorage::move() {
    if (mpFade && !mpFade->isEnable())
        mpFade = nullptr;
    handleEvents();
    if (mOperation == OpScan) {
        mIsBusy = 1;
        scanStep();
    } else if (mOperation >= OpSave && mOperation <= OpLoad) {
        mIsBusy = 1;
        saveLoadStep();
    }
    // Counts down on every frame, with or without an operation, and may run below zero; the steps
    // therefore test for zero or less.
    mDisplayTimer -= sVelderMain::getStepDelta();
}

// Looks for the extra stage archives from 0x900, one every two frames, and lists those found.
void sVelderStorage::scanStep() {
    if (mStep == 0) {
        mScanCounter = 0;
        mStep = 1;
    }
    if (mStep == 1) {
        const sResource* resources = sResource::spInstance;
        const u32 stage = 0x900 + u32(mScanCounter);
        char path[ZeFile::kPathMax * 2];
        std::snprintf(path, sizeof(path), "%s\\ZZPack2\\s%03X.arc",
                      resources ? resources->getNativePath() : "", stage);
        // A found stage is stored at its own index, not packed: index 3 is stage 0x903, and an
        // archive that is not there leaves its entry untouched.
        if (ZeFile::exists(path))
            mStageList[mScanCounter] = u16(stage);
        mStep = 2;
        return;
    }
    if (++mScanCounter < s32(kStageListNum)) {
        mStep = 1;
        return;
    }
    endOperation();
}

void sVelderStorage::saveLoadStep() {
    if (mStep < 10)
        saveLoadBeginStep();
    else if (mStep < 18)
        saveLoadReadStep();
    else if (mStep < 28)
        saveLoadWriteStep();
    else
        saveLoadFailStep();
}

// The notice shows first. A load goes straight to the read; only the asking save (`OpSaveAsk`) puts its
// question, alert 15 or 16 by `mQuestionVariant`.
void sVelderStorage::saveLoadBeginStep() {
    sInfoManager* info = sInfoManager::spInstance;
    switch (mStep) {
    case 0:
        if (info)
            info->requestNotice(mOperation == OpSave ? 3 : 1);
        mDisplayTimer = 0.0f;
        mStep = 1;
        [[fallthrough]];
    case 1:
        // Holds the operation here until the notice request has been cleared.
        if (info && info->mNoticeReq)
            return;
        if (mOperation == OpLoad) {
            // Direction 0 is a read and 1 a write; later steps choose their alerts and branches by
            // it.
            mDirection = 0;
            mStep = 10;
            return;
        }
        mDirection = 1;
        // This also commits the live game data and options, before the asking save has put its
        // question.
        buildSaveBlock();
        if (info)
            info->setGameSaveMark(0);
        mStep = mOperation == OpSave ? 10 : 2;
        return;
    case 2:
        alert(mQuestionVariant == 0 ? 15 : 16);
        mStep = 3;
        return;
    case 3:
        if (answer() == 1) {
            if (mQuestionVariant == 0 && info && sMouse::spInstance)
                info->setKeptMouseSpeed(s32(sMouse::spInstance->getBaseSpeed()));
            mStep = 10;
        } else if (answer() >= 2) {
            mStep = 15;
        }
        return;
    default:
        return;
    }
}

// Without a save file a load or save becomes a first save, after the offline warning once; with one, a save
// goes straight to the write. A read's alert stays at least `kDisplayTime` frames, and a file that fails its
// check offers to be overwritten (alert 5).
void sVelderStorage::saveLoadReadStep() {
    sInfoManager* info = sInfoManager::spInstance;
    sDvdQueue* queue = sDvdQueue::spInstance;
    const bool timerDone = mDisplayTimer <= 0.0f;
    switch (mStep) {
    case 10: {
        if (!saveExists()) {
            mDirection = 1;
            // openProtectedContext clears mIsWarned, so the warning can come once more after each
            // reopening.
            if (!mIsWarned && !isOnlineEnabled()) {
                mIsWarned = true;
                mStep = 34;
            } else {
                mStep = 18;
            }
            return;
        }
        alert(mDirection == 0 ? 20 : 19);
        mDisplayTimer = kDisplayTime;
        // A write over an existing file skips the question, the directory and the space check of
        // steps 18 to 20, and sends the block built in step 1.
        mStep = mDirection == 0 ? 11 : 21;
        return;
    }
    case 11:
        if (queue)
            queue->requestSaveRead();
        mStep = 12;
        return;
    case 12:
        if (isSaveSlotBusy(queue))
            return;
        // Any result but 0, or no queue at all, goes to the failure steps.
        mStep = queue && queue->getLastResult() == 0 ? 13 : 28;
        return;
    case 13:
        if (!timerDone)
            return;
        if (applySaveBlock()) {
            alert(8);
            if (info)
                info->mConfigChange |= sInfoManager::kChangeAll;
            mStep = 14;
        } else {
            mStep = 16;
        }
        return;
    case 14:
        if (answer() == 1)
            mStep = 15;
        return;
    case 15:
        endOperation();
        return;
    case 16:
        if (!timerDone)
            return;
        alert(5);
        mStep = 17;
        return;
    case 17:
        if (answer() == 1) {
            // The load turns into a write here; step 20 rebuilds the block that failed its check
            // before it is sent.
            mDirection = 1;
            mStep = 18;
        }
        return;
    default:
        return;
    }
}

// Alert 2 asks to write. Without free space alert 13 offers a retry; a refusal declines saving from then on
// (`mIsSaveDeclined`).
void sVelderStorage::saveLoadWriteStep() {
    sDvdQueue* queue = sDvdQueue::spInstance;
    const bool timerDone = mDisplayTimer <= 0.0f;
    switch (mStep) {
    case 18:
        if (!timerDone)
            return;
        alert(2);
        mStep = 19;
        return;
    case 19:
        if (answer() == 1)
            mStep = 20;
        else if (answer() >= 2)
            mStep = 15;
        return;
    case 20: {
        char path[ZeFile::kPathMax * 2];
        makeSavePath(path, sizeof(path));
        ZeFile::createDirectory(path);
        if (hasFreeSpace(sDvdQueue::kWorkSize)) {
            alert(19);
            mDisplayTimer = kDisplayTime;
            // Needed because a load that became a first save has skipped the build in step 1.
            buildSaveBlock();
            mStep = 21;
        } else {
            alert(13);
            mStep = 22;
        }
        return;
    }
    case 21:
        if (queue)
            queue->requestSaveWrite();
        mStep = 23;
        return;
    case 22:
        if (answer() == 1) {
            mStep = 18;
        } else if (answer() >= 2) {
            // Lasts until setSaveDeclined or resetSaveBlock clears it.
            mIsSaveDeclined = true;
            mStep = 15;
        }
        return;
    case 23:
        if (isSaveSlotBusy(queue))
            return;
        mStep = queue && queue->getLastResult() == 0 ? 24 : 28;
        return;
    case 24:
        if (!timerDone)
            return;
        alert(9);
        // An answer that is already there ends the operation directly; otherwise step 25 waits for
        // it.
        mStep = answer() != 0 ? 15 : 25;
        return;
    case 25:
        if (answer() == 1)
            mStep = 15;
        return;
    default:
        return;
    }
}

// A failed read or write is told and offers a retry from step 10. Steps 34 and 35 are the warning (alert 46)
// before the first save while offline.
void sVelderStorage::saveLoadFailStep() {
    const bool timerDone = mDisplayTimer <= 0.0f;
    switch (mStep) {
    case 28:
        if (!timerDone)
            return;
        alert(mDirection == 0 ? 28 : 29);
        mStep = 29;
        return;
    case 29:
        if (answer() == 1)
            mStep = 30;
        return;
    case 30:
        alert(mDirection == 0 ? 4 : 6);
        mStep = 31;
        return;
    case 31:
        // A retry looks for the file again, so a read or write goes back to its transfer if the
        // file is there and to the first-save question if it is not.
        if (answer() == 1)
            mStep = 10;
        else if (answer() >= 2)
            mStep = 15;
        return;
    case 34:
        if (!timerDone)
            return;
        alert(46);
        mDirection = 1;
        // As in step 24, an answer that is already there skips the wait, here going on to the
        // question of step 18.
        mStep = answer() != 0 ? 18 : 35;
        return;
    case 35:
        if (answer() == 1) {
            mDirection = 1;
            mStep = 18;
        }
        return;
    default:
        return;
    }
}

sVelderStorage::~sVelderStorage() { fwLiveCloseProtectedContext(mContext); }

// Closes the context it holds before opening another, so it can be called repeatedly. The kind
// follows the online state at this moment; a later change takes effect only with another call.
void sVelderStorage::openProtectedContext() {
    mIsWarned = false;
    fwLiveCloseProtectedContext(mContext);
    fwLiveOpenProtectedContext(isOnlineEnabled() ? 0 : 1, mContext);
}

bool sVelderStorage::buildSaveBlock() {
    // Starts from the block's own format word because a sign-in state other than 0 or 1 keeps the
    // account bit as it was. State 0 sets the bit, and state 1 sets it offline and clears it
    // online.
    u32 format = loadU32(mSaveBlock);
    if (mSignInState == 0 || (mSignInState == 1 && !isOnlineEnabled()))
        format |= kNoOnlineAccount;
    else if (mSignInState == 1)
        format &= ~kNoOnlineAccount;
    // Drops every bit but these two, so whatever else the old word held does not reach the file.
    putU32(mSaveBlock, (format & (kNoOnlineAccount | kFormat)) | kFormat);
    if (sInfoManager* info = sInfoManager::spInstance) {
        {
            cSystemLock guard(*info);
            // Data moves from live to committed to block, so after a build the committed copy and
            // the block hold the same game data.
            std::memcpy(info->mGame.mCommittedSaveData, info->mGame.mSaveData, cInfoGame::kSaveDataSize);
            info->mConfig.mSaveData = info->mConfig.mTmpData;
        }
        std::memcpy(mSaveBlock + kGameOffset, info->mGame.mCommittedSaveData, cInfoGame::kSaveDataSize);
        std::memcpy(mSaveBlock + kOptionOffset, &info->mConfig.mSaveData, sizeof(cInfoConfig::Options));
    }
    // Must follow the copies above, or the sum would describe the block's former contents.
    putU32(mSaveBlock + cSaveFile::kChecksumOffset, cSaveFile::checksum(mSaveBlock));
    const u64 owner = getOfflineId();
    std::memcpy(mSaveBlock + cSaveFile::kOwnerOffset, &owner, sizeof(owner));
    // Zeroed because the whole field is copied, however short the name is.
    char name[kNameSize] = {};
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->getUserName(name, sizeof(name));
    std::memcpy(mSaveBlock + cSaveFile::kNameOffset, name, kNameSize);
    return true;
}

void sVelderStorage::resetSaveBlock() {
    std::memset(mSaveBlock, 0, sizeof(mSaveBlock));
    putU32(mSaveBlock, kFormat | (mSignInState == 1 && !isOnlineEnabled() ? kNoOnlineAccount : 0));
    if (sDvdQueue::spInstance)
        sDvdQueue::spInstance->clearSaveSlot();
    // Must come before buildSaveBlock below, which takes the game data and options from
    // sInfoManager.
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->storeNewGame();
    mIsSaveDeclined = false;
    mFlowFlag = 0;
    mIsSaveLoaded = 0;
    buildSaveBlock();
}

bool sVelderStorage::applySaveBlock() {
    // Checked before anything is copied, so a rejected block leaves the running game and options
    // as they were.
    if (!cSaveFile::isValid(mSaveBlock, getOfflineId()))
        return false;
    sInfoManager* info = sInfoManager::spInstance;
    // Without sInfoManager a valid block still counts as loaded, although nothing receives it.
    if (!info)
        return true;
    std::memcpy(info->mGame.mCommittedSaveData, mSaveBlock + kGameOffset, cInfoGame::kSaveDataSize);
    std::memcpy(&info->mConfig.mSaveData, mSaveBlock + kOptionOffset, sizeof(cInfoConfig::Options));
    // The live copies must follow the committed ones, or the next buildSaveBlock would commit the
    // old live data over what was just loaded.
    std::memcpy(info->mGame.mSaveData, info->mGame.mCommittedSaveData, cInfoGame::kSaveDataSize);
    info->mConfig.mTmpData = info->mConfig.mSaveData;
    {
        cSystemLock guard(*info);
        info->mGame.restoreGlobalEvents();
    }
    info->mConfig.applyKeyConfig();
    info->mConfig.applyLimitBreakCancel();
    // The start-up menu offers the campaign's continue only over a loaded save.
    info->setSaveExists(1);
    return true;
}

void sVelderStorage::buildFileHeader(u8* buffer) const {
    // Provides the zeros that putText relies on, and leaves the thumbnail size at offset 20 as 0
    // if no thumbnail is stored.
    std::memset(buffer, 0, kHeaderSize);
    std::memcpy(buffer, "RGMH", 4);
    putU32(buffer + 4, 1);
    putU32(buffer + 8, kHeaderFieldsSize);
    putIdentifier(buffer + 24);
    // This field ends where the next begins: 2088 - 40 = 2048 bytes, so kTextUnits must not exceed
    // 1024 or the texts would overlap.
    putText(buffer + 40, kGameName, kTextUnits);
    putText(buffer + 2088, gVelderStartup.mSaveName, kTextUnits);
    // The class serves here only as a holder of raw bytes; the header stays complete without the
    // thumbnail.
    cResource* thumbnail =
        velderLoadOptional(&rHkCollision::sClassRecord, "rich_thumbnail", sResource::RequestLoad);
    if (!thumbnail)
        return;
    const auto* raw = zeCast<rHkCollision>(thumbnail);
    // A thumbnail over the limit is left out whole instead of being cut.
    if (raw && raw->getData() && raw->getDataSize() <= kThumbnailMax) {
        std::memcpy(buffer + kHeaderFieldsSize, raw->getData(), raw->getDataSize());
        putU32(buffer + 20, raw->getDataSize());
    }
    // Reached even if the thumbnail was not used, so its reference is given back either way.
    if (sResource::spInstance)
        sResource::spInstance->release(thumbnail);
}

// Passing no output buffer yields only the size that protect needs for the same data. A failure
// gives 0.
u32 sVelderStorage::getProtectedSize(const void* data, u32 size) {
    u32 protectedSize = 0;
    return fwLiveProtect(data, size, nullptr, protectedSize, mContext) >= 0 ? protectedSize : 0;
}

// The size is taken by value, so a change made by the call does not reach the caller, who has to
// go by getProtectedSize. A negative result is a failure.
s32 sVelderStorage::protect(const void* data, u32 size, void* out, u32 outSize) {
    return fwLiveProtect(data, size, out, outSize, mContext);
}

// Here the size is a reference, so the caller sees what the call stores in it.
s32 sVelderStorage::unprotect(const void* data, u32 size, void* out, u32& outSize) {
    return fwLiveUnprotect(data, size, out, outSize, mContext);
}
