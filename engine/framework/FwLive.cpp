#include "FwLive.h"

#include "FwOs.h"

#include <cstring>
#include <vector>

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

FwLiveConfig& fwLiveConfig() {
    static FwLiveConfig sConfig;
    return sConfig;
}

namespace {

/// The configured user, or the Windows account as user 0.
FwLiveConfig::User liveUser(u32 user) {
    const FwLiveConfig& config = fwLiveConfig();
    if (user >= kFwLiveUserNum)
        return {};
    if (config.mIsSet)
        return config.mUser[user];
    FwLiveConfig::User account;
    if (user == 0) {
        account.mSignInState = kFwLiveLocalProfile;
        account.mOfflineId = fwOsAccountId();
    }
    return account;
}

intptr_t sNextHandle = 1;

/// The check word behind the system's protected form: the system leaves a few of its own bytes unchecked,
/// so every byte is covered here.
u32 sealWord(const u8* data, size_t size) {
    u32 hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

u32 fwLiveGetSignInState(u32 user) { return liveUser(user).mSignInState; }

s32 fwLiveGetOnlineUserId(u32, u64& id) {
    id = 0;
    return kFwLiveFail;
}

s32 fwLiveGetSignInRecord(u32 user, u32 kind, u8 (&record)[kFwLiveSignInRecordSize]) {
    std::memset(record, 0, sizeof(record));
    const FwLiveConfig::User who = liveUser(user);
    if (who.mSignInState == kFwLiveSignedOut)
        return kFwLiveFail;
    if (kind == 1 && !who.mHasOnlineRecord)
        return kFwLiveFail;
    const u64 id = who.mOfflineId;
    std::memcpy(record, &id, sizeof(id));
    const u32 flags = who.mIsOnlineEnabled ? 1u : 0u;
    std::memcpy(record + 8, &flags, sizeof(flags));
    return 0;
}

s32 fwLiveCheckPrivilege(u32, u32, u32& held) {
    held = 0;
    return 0;
}

s32 fwLiveShowSignInScreen(u32, u32) { return kFwLiveFail; }

s32 fwLiveOpenProtectedContext(u32, intptr_t& handle) {
    handle = sNextHandle++;
    return 0;
}

void fwLiveCloseProtectedContext(intptr_t) {}

s32 fwLiveProtect(const void* data, u32 size, void* out, u32& outSize, intptr_t handle) {
    if (handle == kFwLiveNoHandle || !data || fwLiveConfig().mFailProtect)
        return kFwLiveFail;
    std::vector<u8> result;
    if (!fwOsProtect(data, size, result))
        return kFwLiveFail;
    const u32 seal = sealWord(result.data(), result.size());
    result.insert(result.end(), reinterpret_cast<const u8*>(&seal), reinterpret_cast<const u8*>(&seal) + 4);
    if (!out) {
        outSize = u32(result.size());
        return 0;
    }
    if (outSize < result.size())
        return kFwLiveFail;
    std::memcpy(out, result.data(), result.size());
    outSize = u32(result.size());
    return 0;
}

s32 fwLiveUnprotect(const void* data, u32 size, void* out, u32& outSize, intptr_t& handle) {
    if (handle == kFwLiveNoHandle || !data || !out || fwLiveConfig().mFailUnprotect)
        return kFwLiveFail;
    const auto* bytes = static_cast<const u8*>(data);
    u32 seal = 0;
    if (size < sizeof(seal))
        return kFwLiveFail;
    std::memcpy(&seal, bytes + size - sizeof(seal), sizeof(seal));
    std::vector<u8> result;
    if (seal != sealWord(bytes, size - sizeof(seal)) || !fwOsUnprotect(bytes, size - sizeof(seal), result) ||
        result.size() > outSize)
        return kFwLiveFail;
    std::memcpy(out, result.data(), result.size());
    outSize = u32(result.size());
    return 0;
}

s32 fwLiveQueryTitleUpdate(void*) { return kFwLiveFail; }

void fwLiveRestartIntoUpdate(const wchar_t*) {}
