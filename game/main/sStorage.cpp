#include "sStorage.h"

#include "FwLive.h"
#include "FwOs.h"
#include "ZeFile.h"
#include "cVelderStartup.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(sStorage, cSystem, System)

sStorage* sStorage::spInstance = nullptr;

sStorage::sStorage() {
    spInstance = this;
    mSignInState = fwLiveGetSignInState(0);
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
    mPrevSignInState = mSignInState;
    mSignInState = fwLiveGetSignInState(u32(mUserIndex));
}
