#pragma once
// The LIVE platform's calls, answered by the project's own layer: no online service stands behind it. User 0
// is the Windows account as a local profile; protected data goes through the system's data protection.
#include "ZeTypes.h"

/// A window message as LIVE's window-message hook takes it.
struct FwLiveWindowMessage {
    u32 mSize = sizeof(FwLiveWindowMessage);
    void* mpWindow = nullptr;
    u32 mMessage = 0;
    uintptr_t mWParam = 0;
    intptr_t mLParam = 0;
    u32 mIsHandled = 0;  // set by the hook when it took the message
    intptr_t mResult = 0;
};

/// Offers a queued message (the system's message record) to LIVE's message filter; true when LIVE took it.
bool fwLiveFilterMessage(const void* message);
/// Offers a window message to LIVE's window-message hook; true when the hook ran.
bool fwLiveWindowMessage(FwLiveWindowMessage& message);

/// What LIVE's initialisation takes from the renderer.
struct FwLiveInitRecord {
    u32 mSize = sizeof(FwLiveInitRecord);
    u32 mFlags = 0;
    void* mpDevice = nullptr;
    const void* mpSwapChainDesc = nullptr;  // the swap chain's description as just read back
    u16 mLanguage = 0;                      // the user's default language id
};

/// LIVE's initialisation, once the device exists; 0 on success.
s32 fwLiveInitialize(const FwLiveInitRecord& record);
/// Tells LIVE about a reset that changed the swap chain, given its new description; 0 on success.
s32 fwLiveOnResetDevice(const void* swapChainDesc);
/// The device LIVE was initialised with; null before and after.
void* fwLiveDevice();
/// LIVE's shutdown, before the device goes.
void fwLiveShutdown();
/// LIVE's overlay, drawn into the current render target; 0 on success.
s32 fwLiveRender();
/// LIVE's start-up, before the network layer starts; 0 on success.
s32 fwLiveStartup();

/// One profile setting as the profile read returns it (40 bytes).
struct FwLiveProfileSetting {
    u32 mSource = 0;  // 0: the setting has no value
    u32 mUser = 0;
    u64 mXuid = 0;
    u32 mSettingId = 0;  // the data type in the top four bits
    u32 mPad0 = 0;
    u64 mPad1 = 0;
    union {
        s32 mInt32;
        s64 mInt64;
        f64 mDouble;
        f32 mFloat;
        u8 mBytes[8];
    };
};
static_assert(sizeof(FwLiveProfileSetting) == 40);

/// The result of the profile read: the settings follow the record in the caller's buffer.
struct FwLiveProfileResults {
    u32 mCount = 0;
    FwLiveProfileSetting* mpSettings = nullptr;
};

enum : u32 {
    kFwLiveOk = 0,
    kFwLiveInsufficientBuffer = 122,
    kFwLiveNotFound = 1168,
};

/// Reads the user's profile settings `settingIds`. With a null buffer or one too small: 122 and the size the
/// read needs in `size`; with a buffer of at least that size: 0 and the results record at the buffer's start,
/// one setting for each id in order (source 0 for a setting without a value). The project's own layer has
/// no profile store: it answers "not found" unless the store below holds one of the settings.
u32 fwLiveReadProfileSettings(u32 user, u32 count, const u32* settingIds, u32& size, void* buffer);

/// The profile store of the layer: empty unless a test fills it. A stored setting answers whatever data
/// type its id names.
struct FwLiveProfileStore {
    static constexpr u32 kSettingMax = 32;
    u32 mCount = 0;
    FwLiveProfileSetting mSettings[kSettingMax] = {};
};
FwLiveProfileStore& fwLiveProfileStore();

/// Sign-in states.
enum FwLiveSignIn : u32 {
    kFwLiveSignedOut = 0,
    kFwLiveLocalProfile = 1,
    kFwLiveOnline = 2,
};
constexpr u32 kFwLiveUserNum = 4;
constexpr u32 kFwLiveSignInRecordSize = 40;
constexpr s32 kFwLiveFail = -1;
constexpr intptr_t kFwLiveNoHandle = -1;

class ZePadDriver;

/// What the layer answers; tests set it, the program uses the defaults.
struct FwLiveConfig {
    struct User {
        u32 mSignInState = kFwLiveSignedOut;
        u64 mOfflineId = 0;
        bool mIsOnlineEnabled = false;
        bool mHasOnlineRecord = false;  // the online id record (kind 1) answers
        u64 mOnlineId = 0;              // the online user id of an online user; 0: the call fails
    };
    bool mIsSet = false;  // false: user 0 is the Windows account as a local profile, the others signed out
    User mUser[kFwLiveUserNum];
    bool mFailProtect = false;
    bool mFailUnprotect = false;
    s32 mBoxAnswer = -1;                      // 0 or 1: the box answers this without a window
    u32 mBoxPendingPolls = 0;                 // polls that still see the box open
    ZePadDriver* mpPadDriver = nullptr;       // the controllers the listener watches; the system's when null
    const wchar_t* mpUpdateFolder = nullptr;  // a title update waits in this folder
    s32 mGuideResult = 0;                     // not 0: the guide and achievements pages answer this
};
FwLiveConfig& fwLiveConfig();

/// The sign-in state of a user (0-3).
u32 fwLiveGetSignInState(u32 user);
/// The online user id: fails (nonzero) without an online service, unless the test configuration gives one
/// for an online user.
s32 fwLiveGetOnlineUserId(u32 user, u64& id);
/// Kind 2: the offline id in bytes 0-7, never 0 for a signed-in user; kind 1: the online record, which fails
/// here unless the test configuration gives one. Bit 0 of the word at byte 8 marks an online-enabled account.
/// Negative on failure; the record is zeroed first.
s32 fwLiveGetSignInRecord(u32 user, u32 kind, u8 (&record)[kFwLiveSignInRecordSize]);
/// A privilege is never held here.
s32 fwLiveCheckPrivilege(u32 user, u32 privilege, u32& held);
/// The sign-in screen is never shown here (nonzero).
s32 fwLiveShowSignInScreen(u32 panes, u32 mode);
/// The platform's player card of user id `id` for signed-in user `user`: nothing is shown here (nonzero);
/// the request is recorded.
s32 fwLiveShowPlayerCard(u32 user, u64 id);
/// The last player-card request and the number made so far.
struct FwLivePlayerCardRequest {
    u32 mUser = 0;
    u64 mId = 0;
    u32 mCount = 0;
};
FwLivePlayerCardRequest fwLiveLastPlayerCard();
/// The platform's player-review screen of user id `id` for signed-in user `user`: nothing is shown here
/// (nonzero); the request is recorded like a player card's.
s32 fwLiveShowPlayerReview(u32 user, u64 id);
FwLivePlayerCardRequest fwLiveLastPlayerReview();
/// A handle for the protected-data calls.
s32 fwLiveOpenProtectedContext(u32 flags, intptr_t& handle);
void fwLiveCloseProtectedContext(intptr_t handle);
/// Protects `data`. A null `out` asks for the size into `outSize`; an `outSize` too small fails without
/// writing. Negative on failure.
s32 fwLiveProtect(const void* data, u32 size, void* out, u32& outSize, intptr_t handle);
/// The plain form of protected data; `outSize` holds the capacity and receives the plain size.
s32 fwLiveUnprotect(const void* data, u32 size, void* out, u32& outSize, intptr_t& handle);
/// Never an update here (nonzero), unless the test configuration gives its folder: then 0 and the record
/// (its first word its size, at least 536) holds the folder as UTF-16 at byte 16.
s32 fwLiveQueryTitleUpdate(void* record);
void fwLiveRestartIntoUpdate(const wchar_t* commandLine);

/// Notifications of the listener. The layer raises the guide, sign-in, input-device, link and invitation
/// ones; the others come only from a test's `fwLiveInjectNotification`.
enum FwLiveNotify : u32 {
    kFwLiveNotifyGuide = 0x09,            // parameter 1: the guide opened, 0: it closed
    kFwLiveNotifySignIn = 0x0A,           // parameter: the users whose sign-in changed, one bit each
    kFwLiveNotifyStorageDevices = 0x0B,   // a storage device came or went
    kFwLiveNotifyProfileSettings = 0x0E,  // a user's profile settings changed
    kFwLiveNotifyMuteList = 0x11,         // a user's mute list changed
    kFwLiveNotifyInputDevices = 0x12,     // the set of connected controllers changed
    kFwLiveNotifySystemA = 0x15,
    kFwLiveNotifySystemB = 0x16,
    kFwLiveNotifyInviteAccepted = 0x02000002,  // parameter: the user who accepted a game invitation
    kFwLiveNotifyLinkState = 0x02000003,       // parameter bit 0: the network link is up
    kFwLiveNotifyFriendsA = 0x04000002,        // the friends list changed
    kFwLiveNotifyFriendsB = 0x04000003,
};
constexpr s32 kFwLivePending = 997;
constexpr s32 kFwLiveRetry = 5;

/// The notification listener: one sign-in change of user 0 after start-up, the guide around the message
/// box, and a change of the connected controllers (read at most every 500 ms). One listener at a time.
intptr_t fwLiveCreateListener(u32 areas);
/// The next notification; false when there is none.
bool fwLivePollListener(intptr_t listener, u32& id, uintptr_t& param);
void fwLiveCloseListener(intptr_t listener);
/// Hands a notification to the open listener; nothing when none is open.
void fwLiveInjectNotification(u32 id, uintptr_t param);

/// The platform's guide and its achievements page for user `user`. Nothing is drawn here: each answers
/// shown (0) with the guide's opened and closed notifications around it, and the request is recorded. The
/// achievements page fails (kFwLiveFail) for a user who is not signed in; the test configuration's
/// `mGuideResult` fails both.
s32 fwLiveShowGuideUI(u32 user);
s32 fwLiveShowAchievementsUI(u32 user);
/// The last page shown and the number shown so far.
struct FwLiveGuideRequest {
    enum Page : u32 { PageGuide, PageAchievements };
    u32 mUser = 0;
    u32 mPage = PageGuide;
    u32 mCount = 0;
};
FwLiveGuideRequest fwLiveLastGuide();

/// The state of an operation that runs on.
struct FwLiveOverlapped {
    u32 mStatus = 0;  // kFwLivePending while it runs
    u32 mResult = 0;
    u32 mPendingPolls = 0;
    u32 mReserved[3] = {};
};
/// A small modal box of the layer's own with a title, a text and two buttons, on a thread of its own:
/// kFwLivePending while open, then `button` holds the choice (0 first, 1 second or closed). kFwLiveRetry
/// while another box is open.
s32 fwLiveShowMessageBox(u32 user, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                         const wchar_t* second, u32& button, FwLiveOverlapped& overlapped);
/// The operation's status: kFwLivePending while it runs, 0 once done.
s32 fwLiveGetOverlappedResult(FwLiveOverlapped& overlapped);

/// The display name of a signed-in user: the Windows account's name for the local profile; false (and an
/// empty text) for a user who is not signed in.
bool fwLiveGetUserName(u32 user, char* buffer, u32 size);
