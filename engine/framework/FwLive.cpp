#include "FwLive.h"

#include "FwOs.h"
#include "ZeInputDevice.h"
#include "ZeThread.h"

#include <atomic>
#include <cstring>
#include <vector>

bool fwLiveFilterMessage(const void*) { return false; }

bool fwLiveWindowMessage(FwLiveWindowMessage&) { return false; }

namespace {
std::atomic<void*> sLiveDevice{nullptr};
}

s32 fwLiveInitialize(const FwLiveInitRecord& record) {
    sLiveDevice = record.mpDevice;
    return 0;
}

void* fwLiveDevice() { return sLiveDevice; }

s32 fwLiveOnResetDevice(const void*) { return 0; }

s32 fwLiveRender() { return 0; }

void fwLiveShutdown() { sLiveDevice = nullptr; }

s32 fwLiveStartup() { return 0; }

FwLiveProfileStore& fwLiveProfileStore() {
    static FwLiveProfileStore sStore;
    return sStore;
}

namespace {

const FwLiveProfileSetting* findProfileSetting(u32 settingId) {
    const FwLiveProfileStore& store = fwLiveProfileStore();
    for (u32 i = 0; i < store.mCount && i < FwLiveProfileStore::kSettingMax; ++i) {
        if (((store.mSettings[i].mSettingId ^ settingId) & 0x0FFFFFFFu) == 0)
            return &store.mSettings[i];
    }
    return nullptr;
}

}  // namespace

u32 fwLiveReadProfileSettings(u32 user, u32 count, const u32* settingIds, u32& size, void* buffer) {
    bool any = false;
    for (u32 i = 0; settingIds && i < count; ++i)
        any = any || findProfileSetting(settingIds[i]);
    if (!any)
        return kFwLiveNotFound;
    const u32 needed = u32(sizeof(FwLiveProfileResults) + count * sizeof(FwLiveProfileSetting));
    if (!buffer || size < needed) {
        size = needed;
        return kFwLiveInsufficientBuffer;
    }
    auto* results = static_cast<FwLiveProfileResults*>(buffer);
    auto* settings = reinterpret_cast<FwLiveProfileSetting*>(results + 1);
    for (u32 i = 0; i < count; ++i) {
        FwLiveProfileSetting setting;
        setting.mSettingId = settingIds[i];
        setting.mInt64 = 0;
        if (const FwLiveProfileSetting* stored = findProfileSetting(settingIds[i]))
            std::memcpy(static_cast<void*>(&setting), stored, sizeof(setting));
        setting.mUser = user;
        std::memcpy(static_cast<void*>(&settings[i]), &setting, sizeof(setting));
    }
    results->mCount = count;
    results->mpSettings = settings;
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

s32 fwLiveGetOnlineUserId(u32 user, u64& id) {
    const FwLiveConfig::User who = liveUser(user);
    id = who.mSignInState == kFwLiveOnline ? who.mOnlineId : 0;
    return id ? 0 : kFwLiveFail;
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

namespace {
FwLivePlayerCardRequest sPlayerCard;
FwLivePlayerCardRequest sPlayerReview;

s32 recordCardRequest(FwLivePlayerCardRequest& request, u32 user, u64 id) {
    request.mUser = user;
    request.mId = id;
    ++request.mCount;
    return kFwLiveFail;
}
}  // namespace

s32 fwLiveShowPlayerCard(u32 user, u64 id) { return recordCardRequest(sPlayerCard, user, id); }

FwLivePlayerCardRequest fwLiveLastPlayerCard() { return sPlayerCard; }

s32 fwLiveShowPlayerReview(u32 user, u64 id) { return recordCardRequest(sPlayerReview, user, id); }

FwLivePlayerCardRequest fwLiveLastPlayerReview() { return sPlayerReview; }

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

s32 fwLiveQueryTitleUpdate(void* record) {
    constexpr u32 kRecordSize = 536, kFolderOffset = 16, kFolderUnits = 260;
    const wchar_t* folder = fwLiveConfig().mpUpdateFolder;
    u32 size = 0;
    if (!folder || !record)
        return kFwLiveFail;
    std::memcpy(&size, record, sizeof(size));
    if (size < kRecordSize)
        return kFwLiveFail;
    u8* bytes = static_cast<u8*>(record);
    for (u32 i = 0; i < kFolderUnits; ++i) {
        const u16 unit = u16(folder[i]);
        std::memcpy(bytes + kFolderOffset + 2 * i, &unit, sizeof(unit));
        if (!unit)
            break;
    }
    return 0;
}

void fwLiveRestartIntoUpdate(const wchar_t*) {}

namespace {

struct Notification {
    u32 mId;
    uintptr_t mParam;
};

/// The one listener and the box that tells it of the guide. Fixed storage: the layer outlives the heaps
/// of the main object.
struct ListenerState {
    static constexpr u32 kQueueMax = 64;

    void push(u32 id, uintptr_t param) {
        if (mCount < kQueueMax)
            mQueue[(mFirst + mCount++) % kQueueMax] = {id, param};
    }

    ZeCriticalSection mLock;
    bool mIsOpen = false;
    Notification mQueue[kQueueMax] = {};
    u32 mFirst = 0;
    u32 mCount = 0;
    u32 mControllers = 0;
    u64 mLastRead = 0;  // counter ticks
};

ListenerState& listener() {
    static ListenerState sState;
    return sState;
}

void notify(u32 id, uintptr_t param) {
    ListenerState& state = listener();
    ZeScopedLock lock(state.mLock);
    if (state.mIsOpen)
        state.push(id, param);
}

u32 connectedControllers() {
    ZePadDriver& driver = fwLiveConfig().mpPadDriver ? *fwLiveConfig().mpPadDriver : zeSystemPadDriver();
    u32 mask = 0;
    for (u32 user = 0; user < kFwLiveUserNum; ++user) {
        u8 subType = 0;
        u16 flags = 0;
        if (driver.xinputCapabilities(user, subType, flags))
            mask |= 1u << user;
    }
    return mask;
}

/// The box on its thread.
struct Box {
    static constexpr u32 kTextMax = 512;

    wchar_t mTitle[kTextMax] = {};
    wchar_t mText[kTextMax] = {};
    wchar_t mButton[2][kTextMax] = {};
    u32* mpButton = nullptr;
    FwLiveOverlapped* mpOverlapped = nullptr;
    ZeOsThread mThread;
};

std::atomic<bool> sIsBoxOpen = false;

u32 runBox(void* param) {
    auto* box = static_cast<Box*>(param);
    const u32 choice = fwOsTwoButtonDialog(box->mTitle, box->mText, box->mButton[0], box->mButton[1]);
    *box->mpButton = choice;
    box->mpOverlapped->mResult = 0;
    notify(kFwLiveNotifyGuide, 0);
    sIsBoxOpen = false;
    std::atomic_thread_fence(std::memory_order_release);
    box->mpOverlapped->mStatus = 0;
    return 0;
}

}  // namespace

intptr_t fwLiveCreateListener(u32) {
    ListenerState& state = listener();
    ZeScopedLock lock(state.mLock);
    state.mIsOpen = true;
    state.mFirst = state.mCount = 0;
    state.push(kFwLiveNotifySignIn, 1);
    state.mControllers = connectedControllers();
    state.mLastRead = fwOsCounter();
    return 1;
}

bool fwLivePollListener(intptr_t handle, u32& id, uintptr_t& param) {
    ListenerState& state = listener();
    ZeScopedLock lock(state.mLock);
    if (handle != 1 || !state.mIsOpen)
        return false;
    const u64 now = fwOsCounter();
    if ((now - state.mLastRead) * 1000 >= 500 * fwOsCounterFrequency()) {
        state.mLastRead = now;
        const u32 controllers = connectedControllers();
        if (controllers != state.mControllers) {
            state.mControllers = controllers;
            state.push(kFwLiveNotifyInputDevices, controllers);
        }
    }
    if (state.mCount == 0)
        return false;
    id = state.mQueue[state.mFirst].mId;
    param = state.mQueue[state.mFirst].mParam;
    state.mFirst = (state.mFirst + 1) % ListenerState::kQueueMax;
    --state.mCount;
    return true;
}

void fwLiveCloseListener(intptr_t) {
    ListenerState& state = listener();
    ZeScopedLock lock(state.mLock);
    state.mIsOpen = false;
    state.mFirst = state.mCount = 0;
}

void fwLiveInjectNotification(u32 id, uintptr_t param) { notify(id, param); }

namespace {

FwLiveGuideRequest sGuide;

s32 showPage(u32 user, u32 page) {
    if (const s32 forced = fwLiveConfig().mGuideResult)
        return forced;
    notify(kFwLiveNotifyGuide, 1);
    sGuide.mUser = user;
    sGuide.mPage = page;
    ++sGuide.mCount;
    notify(kFwLiveNotifyGuide, 0);
    return 0;
}

}  // namespace

s32 fwLiveShowGuideUI(u32 user) { return showPage(user, FwLiveGuideRequest::PageGuide); }

s32 fwLiveShowAchievementsUI(u32 user) {
    if (liveUser(user).mSignInState == kFwLiveSignedOut)
        return kFwLiveFail;
    return showPage(user, FwLiveGuideRequest::PageAchievements);
}

FwLiveGuideRequest fwLiveLastGuide() { return sGuide; }

s32 fwLiveShowMessageBox(u32, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                         const wchar_t* second, u32& button, FwLiveOverlapped& overlapped) {
    const FwLiveConfig& config = fwLiveConfig();
    if (sIsBoxOpen.exchange(true))
        return kFwLiveRetry;
    notify(kFwLiveNotifyGuide, 1);
    overlapped = FwLiveOverlapped{};
    overlapped.mStatus = u32(kFwLivePending);
    if (config.mBoxAnswer >= 0) {
        // The test box answers after its polls.
        button = u32(config.mBoxAnswer);
        overlapped.mPendingPolls = config.mBoxPendingPolls;
        return kFwLivePending;
    }
    static Box sBox;
    sBox.mThread.close();
    auto copy = [](wchar_t* to, const wchar_t* from) {
        u32 i = 0;
        for (; from && from[i] && i + 1 < Box::kTextMax; ++i)
            to[i] = from[i];
        to[i] = L'\0';
    };
    copy(sBox.mTitle, title);
    copy(sBox.mText, text);
    copy(sBox.mButton[0], first);
    copy(sBox.mButton[1], second);
    sBox.mpButton = &button;
    sBox.mpOverlapped = &overlapped;
    if (!sBox.mThread.createSuspended(runBox, &sBox, 0)) {
        sIsBoxOpen = false;
        overlapped.mStatus = 0;
        return kFwLiveFail;
    }
    sBox.mThread.resume();
    return kFwLivePending;
}

s32 fwLiveGetOverlappedResult(FwLiveOverlapped& overlapped) {
    if (overlapped.mStatus != u32(kFwLivePending))
        return 0;
    if (fwLiveConfig().mBoxAnswer < 0)
        return kFwLivePending;
    if (overlapped.mPendingPolls > 0) {
        --overlapped.mPendingPolls;
        return kFwLivePending;
    }
    overlapped.mStatus = 0;
    notify(kFwLiveNotifyGuide, 0);
    sIsBoxOpen = false;
    return 0;
}

bool fwLiveGetUserName(u32 user, char* buffer, u32 size) {
    if (buffer && size)
        buffer[0] = '\0';
    if (!buffer || size == 0 || liveUser(user).mSignInState == kFwLiveSignedOut)
        return false;
    return fwOsAccountName(buffer, size);
}
