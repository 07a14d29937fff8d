/*
 * Tracks the user in use, that user's sign-in state and the place of the save file on disk. A user
 * can come from the pad in use or from the wanted index; both ways check the index and then meet
 * in takeUser, which on a change refreshes the sign-in state, region and online id. The save path
 * joins the start-up folder and name with the offline id, which is read for user 0 whatever user
 * is in use.
 */
#include "sStorage.h"

#include "FwLive.h"
#include "FwOs.h"
#include "ZeFile.h"
#include "cGameNetwork.h"
#include "cVelderStartup.h"
#include "sVelderPad.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(sStorage, cSystem, System)

sStorage* sStorage::spInstance = nullptr;

sStorage::sStorage() {
    spInstance = this;
    // User 0 is asked directly because mUserIndex is still -1, for which updateSignInState returns
    // without reading.
    mSignInState = fwLiveGetSignInState(0);
    clearUserData();
}

sStorage::~sStorage() {
    if (spInstance == this)
        spInstance = nullptr;
}

const char* sStorage::getSaveFolder(u32) const { return gVelderStartup.mSaveFolder; }

bool sStorage::hasFreeSpace(u64 bytes) const {
    char folder[ZeFile::kPathMax + 2];
    std::snprintf(folder, sizeof(folder), "%s\\", getSaveFolder(0));
    return fwOsFreeDiskSpace(folder) > bytes;
}

u64 sStorage::getOfflineId() {
    u8 record[kFwLiveSignInRecordSize];
    fwLiveGetSignInRecord(0, 2, record);
    u64 id = 0;
    std::memcpy(&id, record, sizeof(id));
    return id;
}

void sStorage::makeSavePath(char* path, u32 size) const {
    const u64 id = getOfflineId();
    // The id is printed high word first and zero-padded to 16 digits: 0x12345678 gives the folder
    // 0000000012345678.
    std::snprintf(path, size, "%s\\%08x%08x\\%s", getSaveFolder(0), u32(id >> 32), u32(id),
                  gVelderStartup.mSaveName);
}

bool sStorage::saveExists() const {
    char path[ZeFile::kPathMax * 2];
    makeSavePath(path, sizeof(path));
    return ZeFile::exists(path);
}

void sStorage::updateSignInState() {
    if (mUserIndex < 0)
        return;
    mSignInState = SignedOut;
    const u32 state = fwLiveGetSignInState(u32(mUserIndex));
    if (state != kFwLiveLocalProfile && state != kFwLiveOnline)
        return;
    mSignInState = state;
    mRegion = fwOsUserNation(mGeoIso);
    u32 held = 0;
    // The call must succeed and report the privilege as held; otherwise the state stays at 2.
    if (state == kFwLiveOnline && fwLiveCheckPrivilege(u32(mUserIndex), kPrivilegeOnline, held) >= 0 && held)
        mSignInState = SignInOnlinePrivileged;
}

bool sStorage::takeUser(s32 index) {
    const bool changed = index != mUserIndex;
    if (changed) {
        mUserIndex = index;
        cGameNetwork::refreshUser(u32(index));
        mUserMark = kNoUserMark;
        updateSignInState();
        // Reads the state afresh, since mSignInState may already be 3 and would not match
        // kFwLiveOnline.
        if (fwLiveGetSignInState(u32(index)) == kFwLiveOnline)
            fwLiveGetOnlineUserId(u32(index), mOnlineId);
    }
    // Runs for an unchanged index too, so both states are equal after each call.
    mPrevSignInState = mSignInState;
    return changed;
}

bool sStorage::takePadUser() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    const s32 index = pad ? pad->getPadIndex() : 0;
    if (index < 0 || index >= s32(sPad::kPadNum))
        return false;
    return takeUser(index);
}

bool sStorage::applyWantedUser() {
    if (mWantedUserIndex < 0 || mWantedUserIndex >= s32(kUserNum))
        return false;
    const bool changed = takeUser(mWantedUserIndex);
    if (sVelderPad* pad = sVelderPad::spVelderInstance; pad && mWantedUserIndex < s32(sPad::kPadNum))
        pad->setPadIndex(mWantedUserIndex);
    return changed;
}

bool sStorage::showSignIn(bool onlineOnly) { return fwLiveShowSignInScreen(1, onlineOnly ? 2 : 1) == 0; }

void sStorage::clearUserData() {
    mSaveSize = kSaveSize;
    mScanCounter = 0;
    mUserMark = kNoUserMark;
    std::memset(mUserBytes, 0, sizeof(mUserBytes));
    std::memset(mDisplayName, 0, sizeof(mDisplayName));
    // The cleared name reads as four dashes, ended by the zeros written above.
    for (u32 i = 0; i < 4; ++i)
        mDisplayName[i] = u16('-');
}
