/*
 * Keeps the local user's side of the online service: sign-in state, privileges, achievements,
 * presence, leaderboard statistics, notifications, invitations and profile values. Nearly
 * everything meets in the single `State` object behind `state()`, where setters only record a
 * request and `userTaskPump` later carries out the achievement and presence ones.
 * `pollNotifications` turns at most one system notification per call into flags and may ask for a
 * sign-in check, which the next pump performs. Statistics calls are polled: the first call starts
 * an operation, and repeated calls return 0 until it has an answer. The platform calls go through
 * the `mLive` of the current `Module` or straight to the `fwLive` functions.
 */
#include "vdNet.h"

#include "vdNetModule.h"

#include "FwLive.h"
#include "ZeMemory.h"
#include "sStorage.h"
#include "sVelderNetwork.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vdNet {

// The object is built on first use, so callers do not depend on the order in which static objects
// of other source files are initialised.
State& state() {
    static State sState;
    return sState;
}

void refreshUser(u32 index) {
    Lock lock;
    Module& m = current();
    // The platform has one local user: every index, "none" included, is user 0.
    m.mUser = index < 1 ? index : 0;
    // The communication result is 0 when talking to anyone is allowed, 1 when only friends are,
    // and 2 when neither privilege is held. The narrower privilege is asked for only after the
    // general one was refused.
    u32 held = 0;
    m.mCommunicationPrivilege = 0;
    m.mLive.checkPrivilege(kFwLiveAnyUser, kFwLivePrivilegeCommunications, held);
    if (!held) {
        m.mCommunicationPrivilege = 2;
        m.mLive.checkPrivilege(kFwLiveAnyUser, kFwLivePrivilegeFriendsOnly, held);
        if (held)
            m.mCommunicationPrivilege = 1;
    }
    // Multiplayer uses its own scale: 1 without the privilege, 2 with it.
    m.mMultiplayerPrivilege = 1;
    m.mLive.checkPrivilege(m.mUser, kFwLivePrivilegeMultiplayer, held);
    if (held)
        m.mMultiplayerPrivilege = 2;
    state().mCurrentUser = s32(m.mUser);
    setVoiceUser(m, s32(m.mUser));
}

namespace {

constexpr u32 kSigninDebounce = 50;  // differing reads before a change is taken over
constexpr u32 kPresenceContext = 0x8001;
constexpr u32 kPresenceInterval = 1000;  // milliseconds between presence writes
constexpr u32 kSystemLinkPort = 3074;

/// The user a call names: user 0 when asked for, else the current user; -1 when that one is not signed in.
s32 chosenUser(u32 user) {
    // Asking for user 0 by number does not get round the sign-in test: without a current user the
    // answer is -1 for it as well. The state is tested separately because `trackSignin` can take
    // over a signed-out state while `mCurrentUser` still names a user.
    const State& s = state();
    const s32 chosen = user == 0 ? 0 : s.mCurrentUser;
    if (chosen < 0 || s.mCurrentUser < 0 || s.mSigninState == kFwLiveSignedOut)
        return -1;
    return chosen;
}

// A sign-in check (asked for, or the first) reads user 0's state and takes user 0 when the storage's user is
// 0; afterwards a change of the user's state counts only once it has lasted `kSigninDebounce` ticks.
void trackSignin(Module& m) {
    State& s = state();
    // Both flags are cleared at once, so one request gives one check however often it was made.
    // The check takes the platform's state over immediately, without the debounce below.
    if (s.mIsSigninCheck || s.mIsFirstCheck) {
        s.mIsSigninCheck = s.mIsFirstCheck = false;
        s.mDebounce = 0;
        const u32 now = m.mLive.getSignInState(0);
        if (now != s.mSigninState) {
            s.mSigninState = now;
            if (now != kFwLiveSignedOut)
                m.mLive.getUserId(0, s.mUserId);
        }
        // Signing out drops the current user here, and without a user the debounce below has
        // nothing to watch.
        if (s.mSigninState == kFwLiveSignedOut) {
            s.mCurrentUser = -1;
            return;
        }
        // A user chosen earlier is kept; user 0 is filled in only when there is none and the
        // storage already works for that index.
        if (s.mCurrentUser < 0 && sStorage::spInstance && sStorage::spInstance->getUserIndex() == 0)
            s.mCurrentUser = 0;
    }
    if (s.mCurrentUser < 0)
        return;
    if (m.mLive.getSignInState(u32(s.mCurrentUser)) == s.mSigninState)
        return;
    // Differing ticks are counted and the 51st takes the new state over, since 51 is the first
    // count above 50. Only `mSigninState` changes here; the user and its id are left to the check
    // above.
    if (++s.mDebounce > kSigninDebounce) {
        s.mSigninState = m.mLive.getSignInState(u32(s.mCurrentUser));
        s.mDebounce = 0;
    }
}

void writeAchievements(Module& m) {
    State& s = state();
    // A nonzero `mWritingCount` marks a write in flight. No second one may start before it
    // completes, because both would use `mWriting` and the same overlapped record.
    if (s.mWritingCount) {
        if (m.mLive.getOverlappedResult(s.mAchievementWrite, nullptr) == kFwLivePending)
            return;
        s.mWritingCount = 0;
    }
    if (!s.mIsAchievementRequested || s.mAchievementCount == 0)
        return;
    // The write reads its entries until it completes: they move out of the queue first.
    std::copy(s.mAchievements, s.mAchievements + s.mAchievementCount, s.mWriting);
    u32 users[kAchievementMax];
    u32 ids[kAchievementMax];
    for (u32 i = 0; i < s.mAchievementCount; ++i) {
        users[i] = s.mWriting[i].mUser;
        ids[i] = s.mWriting[i].mId;
    }
    s.mAchievementWrite = FwLiveOverlapped{};
    // When the write does not start, the queue and the request flag stay as they are, so the next
    // tick tries again with the same entries.
    if (m.mLive.writeAchievements(s.mAchievementCount, users, ids, s.mAchievementWrite) != kFwLivePending)
        return;
    // The queue is emptied only once the write is running; achievements queued from now on form
    // the next batch and need their own `flushAchievements`.
    s.mWritingCount = s.mAchievementCount;
    s.mAchievementCount = 0;
    s.mIsAchievementRequested = false;
}

void writePresence(Module& m) {
    State& s = state();
    if (!s.mIsPresencePending)
        return;
    const u32 now = m.mLive.now();
    // A difference of exactly 1000 still waits. Changes made meanwhile overwrite
    // `mPresenceContext`, so three calls of `setPresence` within the interval end in one write,
    // carrying the last value.
    if (now - s.mPresenceTime <= kPresenceInterval)
        return;
    m.mLive.setContext(0, kPresenceContext, s.mPresenceContext);
    s.mPresenceTime = now;
    s.mIsPresencePending = false;
}

// The cast makes this do nothing when the running network object is of another kind.
void checkInvitation() {
    if (auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance))
        network->checkInvite();
}

/// The reaction to one notification; its flags.
u32 react(u32 id, uintptr_t param) {
    switch (id) {
    case kFwLiveNotifyGuide:
        checkInvitation();
        return (param & 1) ? NotifyGuideOpened : NotifyGuideClosed;
    case kFwLiveNotifySignIn:
        // The sign-in is not reported yet: `pollNotifications` counts this delay down first and
        // raises the flags at its end.
        state().mSignInCountdown += kSignInDelay;
        checkInvitation();
        return 0;
    case kFwLiveNotifyStorageDevices:
        return NotifyStorageDevices;
    case kFwLiveNotifyInputDevices:
        checkInvitation();
        return NotifyInputDevices;
    case kFwLiveNotifySystemA:
        return NotifySystemA;
    case kFwLiveNotifySystemB:
        return NotifySystemB;
    case kFwLiveNotifyInviteAccepted:
        // The user index is stored plus one so that 0 can mean no invitation: user 0 is kept as 1,
        // and `takeInvite` subtracts the one again.
        state().mPendingInvite = u32(param) + 1;
        // The storage's events ask before the session changes: for this user, from an invitation.
        if (sNetwork* network = sNetwork::spInstance)
            network->mPendingInvitation = 1;
        if (sStorage* storage = sStorage::spInstance) {
            storage->mWantedUserIndex = s32(param);
            storage->mSessionRequestKind = 1;
        }
        return 0;
    case kFwLiveNotifyMuteList:
    case kFwLiveNotifyFriendsA:
    case kFwLiveNotifyFriendsB:
        requestVoiceRefresh();
        return 0;
    case kFwLiveNotifyLinkState:
        checkInvitation();
        if (!(param & 1))
            return NotifyLinkDown;
        {
            Lock lock;
            Module& m = current();
            // The port is written only when it differs from the wanted one, so repeated link-up
            // notifications do not set it again.
            if (m.mLive.getSystemLinkPort() != kSystemLinkPort)
                m.mLive.setSystemLinkPort(kSystemLinkPort);
        }
        return NotifyLinkUp;
    default:
        return 0;
    }
}

}  // namespace

s32 getCurrentUser() { return state().mCurrentUser; }

void setCurrentUser(s32 index) { state().mCurrentUser = index; }

// The parameter is ignored. The answer is the state `trackSignin` last took over, which can lag
// behind the platform's by the debounce.
u32 getSigninState(u32) { return state().mSigninState; }

// The id passes through the shared `mUserId`, so a call also replaces the one `trackSignin` stored
// there.
s32 getUserId(u32 user, u64& id) {
    current().mLive.getUserId(user, state().mUserId);
    id = state().mUserId;
    return 0;
}

// Unlike `getSigninState`, this asks the platform directly and so sees a change before the
// debounce has passed.
bool isAnyUserOnline() {
    return state().mCurrentUser >= 0 && current().mLive.getSignInState(0) == kFwLiveOnline;
}

void requestSigninCheck() { state().mIsSigninCheck = true; }

// Queues one entry without sending it. It returns -1 when nobody suitable is signed in or the
// queue already holds `kAchievementMax` entries; a full queue drops the new entry, not an old one.
s32 queueAchievement(u32 user, u32 achievement) {
    State& s = state();
    const s32 chosen = chosenUser(user);
    if (chosen < 0 || s.mAchievementCount >= kAchievementMax)
        return -1;
    s.mAchievements[s.mAchievementCount++] = {u32(chosen), achievement};
    return 0;
}

// Only raises the request; `writeAchievements` starts the write from the pump. With an empty queue
// nothing is raised, so achievements queued later are not sent by an earlier flush.
void flushAchievements() {
    if (state().mAchievementCount)
        state().mIsAchievementRequested = true;
}

// The user and context are recorded even when the call returns -1, but only an accepted call marks
// them for writing.
s32 setPresence(u32 user, u32 context) {
    State& s = state();
    s.mPresenceUser = s32(user);
    s.mPresenceContext = context;
    if (chosenUser(user) < 0)
        return -1;
    s.mIsPresencePending = true;
    return 0;
}

void setContext(u32 user, u32 id, u32 value) {
    const s32 chosen = chosenUser(user);
    if (chosen >= 0)
        current().mLive.setContext(u32(chosen), id, value);
}

void setProperty(u32 user, u32 id, u32 size, const void* data) {
    const s32 chosen = chosenUser(user);
    if (chosen >= 0)
        current().mLive.setProperty(u32(chosen), id, size, data);
}

// The sign-in debounce counts calls of this function, so its length follows how often the pump
// runs, not the clock.
s32 userTaskPump() {
    Module& m = current();
    trackSignin(m);
    writeAchievements(m);
    writePresence(m);
    return 0;
}

namespace {

/// The answer of a running statistics operation; `running` is cleared once it finished.
s32 statsAnswer(Module& m, FwLiveOverlapped& overlapped, bool& running, void* buffer,
                const FwLiveStatsResults*& result) {
    result = nullptr;
    u32 code = 0;
    if (m.mLive.getOverlappedResult(overlapped, &code) == kFwLivePending)
        return 0;
    running = false;
    if (code != 0 || !buffer)
        return -1;
    result = static_cast<const FwLiveStatsResults*>(buffer);
    return 1;
}

}  // namespace

// Starts an enumeration when none runs and otherwise polls the running one; while polling, the
// rank, row, user and spec arguments are not looked at. Once an answer other than 0 came, the next
// call frees the old rows and starts afresh.
s32 enumerateStats(u32 firstRank, u32 rows, u32 userIdLow, u32 userIdHigh, const FwLiveStatsSpec& spec,
                   const FwLiveStatsResults*& result) {
    State& s = state();
    Module& m = current();
    result = nullptr;
    if (!s.mIsEnumerating) {
        freeStatsEnumeration();
        u32 size = 0;
        // The halves are joined into one 64-bit id: high 0x2 and low 0x5 give 0x200000005. It is
        // used only when `firstRank` is 0; any other rank selects the enumeration by rank.
        const u64 xuid = u64(userIdHigh) << 32 | userIdLow;
        const s32 made =
            firstRank != 0
                ? m.mLive.statsCreateEnumeratorByRank(0, firstRank, rows, 1, &spec, size, s.mStatsEnumerator)
                : m.mLive.statsCreateEnumeratorByXuid(0, xuid, rows, 1, &spec, size, s.mStatsEnumerator);
        if (made != 0 || size == 0)
            return -1;
        s.mpStatsRows = zeAlloc(ZeHeapSlot::Default, size, 16);
        u32 count = 0;
        s.mEnumeration = FwLiveOverlapped{};
        if (!s.mpStatsRows || m.mLive.enumerate(s.mStatsEnumerator, s.mpStatsRows, size, count,
                                                &s.mEnumeration) != kFwLivePending) {
            freeStatsEnumeration();
            return -1;
        }
        s.mIsEnumerating = true;
    }
    const s32 answer = statsAnswer(m, s.mEnumeration, s.mIsEnumerating, s.mpStatsRows, result);
    // The enumerator has served its purpose once the rows are in the buffer or the operation
    // failed. Resetting the handle keeps `freeStatsEnumeration` from closing it twice.
    if (answer != 0) {
        m.mLive.closeHandle(s.mStatsEnumerator);
        s.mStatsEnumerator = kFwLiveNoHandle;
    }
    return answer;
}

// The first call sizes the buffer and starts the read; later calls poll it.
s32 readStats(u32 userCount, const u64* userIds, const FwLiveStatsSpec& spec,
              const FwLiveStatsResults*& result) {
    State& s = state();
    Module& m = current();
    result = nullptr;
    if (!s.mIsReading) {
        freeStatsRead();
        u32 size = 0;
        // Called without a buffer, the read is expected to answer that the buffer is insufficient
        // and to give the needed size; any other answer counts as a failure.
        if (m.mLive.statsRead(0, userCount, userIds, 1, &spec, size, nullptr, nullptr) !=
                kFwLiveInsufficientBuffer ||
            size == 0)
            return -1;
        s.mpStatsRead = zeAlloc(ZeHeapSlot::Default, size, 16);
        s.mRead = FwLiveOverlapped{};
        if (!s.mpStatsRead || m.mLive.statsRead(0, userCount, userIds, 1, &spec, size, s.mpStatsRead,
                                                &s.mRead) != kFwLivePending) {
            freeStatsRead();
            return -1;
        }
        s.mIsReading = true;
    }
    return statsAnswer(m, s.mRead, s.mIsReading, s.mpStatsRead, result);
}

// Also ends the validity of any result `enumerateStats` returned, since that points into the rows
// freed here.
void freeStatsEnumeration() {
    State& s = state();
    if (s.mStatsEnumerator != kFwLiveNoHandle)
        current().mLive.closeHandle(s.mStatsEnumerator);
    s.mStatsEnumerator = kFwLiveNoHandle;
    zeFreeAndClear(s.mpStatsRows);
    s.mIsEnumerating = false;
}

void freeStatsRead() {
    State& s = state();
    zeFreeAndClear(s.mpStatsRead);
    s.mIsReading = false;
}

// Resets the notification state before opening, so no flags or countdown of an earlier listener
// survive. Returns false when the platform gave no handle, and `pollNotifications` then does
// nothing but clear its flags.
bool createNotifyListener() {
    State& s = state();
    s.mNotifyFlags = 0;
    s.mSignInCountdown = 0;
    s.mNotifyDisplay = 1;
    s.mStartUp = 1;
    s.mListener = fwLiveCreateListener(kNotifyAreas);
    s.mIsListening = s.mListener != 0;
    return s.mIsListening != 0;
}

void closeNotifyListener() {
    state().mIsListening = 0;
    fwLiveCloseListener(state().mListener);
    state().mListener = 0;
}

void pollNotifications() {
    State& s = state();
    // Flags last for one poll only; a caller has to read them through `getNotifyFlags` before the
    // next one.
    s.mNotifyFlags = 0;
    if (!s.mIsListening)
        return;
    if (s.mSignInCountdown > 0) {
        // While the countdown runs, the listener is not polled. A countdown of 3 returns twice
        // without flags and reports the sign-in on the third call.
        if (--s.mSignInCountdown > 0)
            return;
        s.mIsSigninCheck = true;
        u32 flags = NotifySignIn;
        // The check requested above has not run yet, so `mSigninState` still holds the state from
        // before it; a user the platform now has signed in against a stored signed-out state is a
        // new sign-in.
        if (fwLiveGetSignInState(0) != kFwLiveSignedOut && s.mSigninState == kFwLiveSignedOut)
            flags |= NotifySignedIn;
        s.mNotifyFlags = flags;
        if (sStorage::spInstance)
            sStorage::spInstance->updateSignInState();
        return;
    }
    u32 id = 0;
    uintptr_t param = 0;
    if (!fwLivePollListener(s.mListener, id, param)) {
        checkInvitation();
        return;
    }
    s.mNotifyFlags = react(id, param);
}

u32 getNotifyFlags() { return state().mNotifyFlags; }

void setNotifyDisplay(u8 display) { state().mNotifyDisplay = display; }

u8 getNotifyDisplay() { return state().mNotifyDisplay; }

// Returns true once per accepted invitation and keeps its details in the module for the join.
// `user` and `flag` are written only on success; `sessionId` may be null, otherwise it needs room
// for 8 bytes.
bool takeInvite(u8* sessionId, u32& user, u32& flag) {
    State& s = state();
    if (s.mPendingInvite == 0)
        return false;
    const u32 index = s.mPendingInvite - 1;
    Lock lock;
    Module& m = current();
    FwLiveInvite invite;
    // The pending mark is still set here, so when the details cannot be had a later call asks
    // again. An invitation to the own session, in contrast, is dropped for good, as the mark is
    // cleared before that test.
    if (m.mLive.getAcceptedInvite(index, invite) != 0)
        return false;
    s.mPendingInvite = 0;
    // An invitation to the session this user is in already is no invitation.
    if (std::memcmp(invite.mInfo.mSessionId.mBytes, m.mSessionId, 8) == 0 && index == m.mUser)
        return false;
    m.mInviteInfo = invite.mInfo;
    m.mInvitePrivate = invite.mIsPrivate;
    m.mHasInvite = true;
    user = index;
    flag = invite.mIsPrivate;
    if (sessionId)
        std::memcpy(sessionId, invite.mInfo.mSessionId.mBytes, 8);
    return true;
}

void dropInvite() { state().mPendingInvite = 0; }

namespace {

// The title's profile settings, read together.
constexpr u32 kProfileSetting[] = {0x10040013, 0x10040006, 0x402C0011, 0x10040005, 0x5004000B, 0x10040012,
                                   0x10040004, 0x1004000C, 0x1004000D, 0x1004000E, 0x10040015, 0x1004001D,
                                   0x1004001E, 0x10040018, 0x10040022, 0x10040023, 0x10040024, 0x10040002,
                                   0x10040026, 0x10040027, 0x10040028, 0x10040029, 0x10040039, 0x10040038,
                                   0x10040003, 0x4064000F, 0x63E83FFF, 0x63E83FFE, 0x63E83FFD};
constexpr u32 kDifficultySetting = 0x10040015;
constexpr u32 kAutoAimSetting = 0x10040022;
constexpr u32 kInversionSetting = 0x10040002;

/// A 32-bit value of types 1 and 5, a 64-bit one of types 2 and 3 taken to 32 bits; 0 otherwise.
s32 netUserSettingValue(const FwLiveProfileSetting& setting) {
    // The top four bits of the id give the value's type: 0x10040015 gives 1 and 0x5004000B gives
    // 5, both read as 32 bits, while 0x402C0011 gives 4 and yields 0.
    switch (setting.mSettingId >> 28) {
    case 1:
    case 5:
        return setting.mInt32;
    case 2:
    case 3:
        return s32(setting.mInt64);
    default:
        return 0;
    }
}

}  // namespace

// Reads the settings in two steps, first the size and then the data, and returns 1 on success or 0
// on any failure. The values go to `State`, and the buffer is released on every path after its
// allocation.
s32 readProfile() {
    const s32 index = sStorage::spInstance ? sStorage::spInstance->getUserIndex() : 0;
    // A negative storage index, meaning no user there, reads user 0's profile but does not make
    // user 0 current below.
    const u32 user = index < 0 ? 0 : u32(index);
    const u32 count = u32(std::size(kProfileSetting));
    u32 size = 0;
    if (fwLiveReadProfileSettings(user, count, kProfileSetting, size, nullptr) != kFwLiveInsufficientBuffer ||
        size == 0)
        return 0;
    void* buffer = zeAlloc(ZeHeapSlot::Default, size, 16);
    if (!buffer)
        return 0;
    if (state().mCurrentUser < 0 && index == 0)
        state().mCurrentUser = 0;
    if (fwLiveReadProfileSettings(user, count, kProfileSetting, size, buffer) != kFwLiveOk) {
        zeFree(buffer);
        return 0;
    }
    const auto* results = static_cast<const FwLiveProfileResults*>(buffer);
    State& s = state();
    // Settings are matched by id, not by position, so the order of the results does not matter.
    // One that is absent leaves its earlier value in place.
    for (u32 i = 0; i < results->mCount && i < count; ++i) {
        const FwLiveProfileSetting& setting = results->mpSettings[i];
        if (setting.mSettingId == kDifficultySetting)
            s.mProfileDifficulty = netUserSettingValue(setting);
        else if (setting.mSettingId == kAutoAimSetting)
            s.mProfileAutoAim = netUserSettingValue(setting);
        else if (setting.mSettingId == kInversionSetting)
            s.mProfileInversion = netUserSettingValue(setting);
    }
    s.mHasProfile = true;
    zeFree(buffer);
    return 1;
}

bool hasProfile() { return state().mHasProfile; }

// This and the two getters below answer -1 until `readProfile` has succeeded once; a later failed
// read keeps the old values available.
s32 getProfileValue() { return state().mHasProfile ? state().mProfileDifficulty : -1; }

s32 getProfileValueB() { return state().mHasProfile ? state().mProfileAutoAim : -1; }

s32 getProfileValueC() { return state().mHasProfile ? state().mProfileInversion : -1; }

bool getUserName(u32 user, char* buffer, u32 size) { return current().mLive.getUserName(user, buffer, size); }

}  // namespace vdNet
