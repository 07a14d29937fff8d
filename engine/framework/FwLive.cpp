#include "FwLive.h"

#include <cstring>

bool fwLiveFilterMessage(const void*) { return false; }

bool fwLiveWindowMessage(FwLiveWindowMessage&) { return false; }

s32 fwLiveInitialize(const FwLiveInitRecord&) { return 0; }

s32 fwLiveOnResetDevice(const void*) { return 0; }

void fwLiveShutdown() {}

s32 fwLiveStartup() { return 0; }

FwLiveProfileStore& fwLiveProfileStore() {
    static FwLiveProfileStore sStore;
    return sStore;
}

u32 fwLiveReadProfileSettings(u32 user, u32 settingId, u32& size, void* buffer) {
    const FwLiveProfileStore& store = fwLiveProfileStore();
    // The store's setting answers whatever data type its id names.
    if (!store.mHasSetting || ((store.mSetting.mSettingId ^ settingId) & 0x0FFFFFFFu) != 0)
        return kFwLiveNotFound;
    const u32 needed = sizeof(FwLiveProfileResults) + sizeof(FwLiveProfileSetting);
    if (!buffer || size < needed) {
        size = needed;
        return kFwLiveInsufficientBuffer;
    }
    auto* results = static_cast<FwLiveProfileResults*>(buffer);
    auto* setting = reinterpret_cast<FwLiveProfileSetting*>(results + 1);
    std::memcpy(static_cast<void*>(setting), &store.mSetting, sizeof(*setting));
    setting->mUser = user;
    results->mCount = 1;
    results->mpSettings = setting;
    return kFwLiveOk;
}
