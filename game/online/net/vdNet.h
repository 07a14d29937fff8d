#pragma once
// The network layer of online play: sessions of up to 16 machines over the LIVE layer's sockets, game
// messages carried reliably or not, and the signed-in user's LIVE data. Operations return -1 for refusal
// or failure, 0 for nothing done or nothing yet, and a positive value for success.
#include "FwLive.h"
#include "ZeTypes.h"
#include "cGameNetwork.h"

struct FwLiveSessionInfo;
struct FwLiveProperty;
struct FwLiveContext;
struct FwLiveStatsWrite;
struct FwLiveStatsSpec;
struct FwLiveStatsResults;
struct vdNetHeader;

namespace vdNet {

struct Module;

/// States of the layer.
enum : s32 {
    StateOff = 0,
    StateIdle = 1,
    StateSearching = 2,
    StateHosting = 3,
    StateJoining = 4,
    StateSynchronising = 5,
    StatePlaying = 6,
    StateFailed = 7,
    StateClosed = 8,
    StateListening = 9,
    StateQuerying = 10,
    StateStarting = 11,
    StateBetweenMatches = 12,
};

/// The first error kept.
enum : s32 {
    ErrorNone = 0,
    ErrorSend = 1,
    ErrorReceive = 2,
    ErrorAnnouncedGone = 3,
    ErrorLinkDown = 4,
    ErrorLiveJoin = 5,
    ErrorOverflow = 6,
    ErrorFull = 8,
    ErrorMatchStart = 10,
    ErrorNotOnline = 11,
    ErrorClosed = 12,
    ErrorRefused = 13,
    ErrorNoAnswer = 14,
    ErrorHostLeft = 16,
    ErrorMember = 17,
    ErrorAdvertise = 18,
};
constexpr s32 kErrorHostLeft = ErrorHostLeft;
constexpr u32 kPeerMax = 16;
constexpr u32 kSearchResultMax = 16;
/// The name of this process's semaphore: "vdNet Semaphore" and the process id. It serialises one program's
/// network thread and its main thread; shared by the programs of a machine, it made each wait on the others,
/// and for good once one ended while it held the count.
const char* semaphoreName();

using PeerJoinedHandler = void (*)(s32 peer);
using PeerLeftHandler = void (*)(s32 peer, s32 host);

// Lifecycle and status.
void init();
void reset();
void shutdown();
/// One tick of the network thread; -1 when the layer was failed when the tick began or the link is down.
s32 pump();
s32 getState();
s32 getErrorCode();
bool isLinkUp();
/// States 1 and 8 become 9, where control messages are still handled.
void enterIdle();
void clearSession();
void setPeerJoinedHandler(PeerJoinedHandler handler);
void setPeerLeftHandler(PeerLeftHandler handler);

// Configuration.
void setServerMode(s32 on);
void setLiveMode(s32 on);
/// Modes 0 (star), 1 and 2 (mesh) are kept and answer 0; any other answers mode - 2 and is not kept.
s32 setNetMode(u8 mode);
/// Private slots of the next session, at most 16.
void setPrivateSlots(u32 count);
void setSessionFlags(u32 flags);
void setServerType(u32 type);
void setMatchType(s32 type);
s32 getMatchType();
void setSearchFilter(u32 filter);
void setSearchTimeout(f32 seconds);
void setQueryTimeout(f32 seconds);
/// A session to join directly; null forgets it.
void setJoinSessionInfo(const FwLiveSessionInfo* info);

// Sessions.
/// Hosts a new session of at most 16 members with `size` bytes of user data (at most 984 are kept).
s32 createSession(u8* sessionId, u32 maxMembers, const void* userData, u32 size);
/// Starts joining (0), or polls a join already started: 0 waiting, 1 joined, -1 failed.
s32 joinSession(const u8* sessionId, u32 viaInvitation);
/// Replaces the session's user data when its size is unchanged.
s32 setSessionData(u32, u32, const void* data, u32 size);
void leave();
void closeSession();
void kickPeer(s32 peer);
void getOpenSlots(u32& openPublic, u32& openPrivate, u32& ownPrivate);

/// A found session as a search hands it over (10 bytes).
struct SearchRecord {
    u8 mSessionId[8] = {};
    u8 mFilled = 0;  // filled public and private slots
    u8 mTotal = 0;   // open and filled slots of both kinds
};
static_assert(sizeof(SearchRecord) == 10);

// Searching.
/// -1 while a session id is set; starts a search (0); 0 while it runs; once it ended, up to `maximum`
/// records and their count, state 9 and 1.
s32 search(SearchRecord* records, u32 maximum, u32& count);
void cancelSearch();
/// The user data of a found session (or of the join information's): 0 started or running; once it ended,
/// 1 when `size` bytes arrived in `buffer`, -1 when not. -1 while a session id is set.
s32 querySessionData(const u8* sessionId, void* buffer, u32 size);
/// Server mode: the next page of the server enumeration as results and records; nothing without one.
void readServerResults(SearchRecord* records, u32 maximum, u32& count);
/// The server results as the LIVE platform wrote them; -1 and null when there are none.
s32 getServerResults(const void*& results);
/// Service properties 0x10008101 and 0x10008103 of the last server search.
s32 getServiceProperty8101();
s32 getServiceProperty8103();
void clearSessionProperties();
/// Appends a session property of index 0-18 (id 0x10008207 + index) and LIVE data type 1-7; strings and
/// binary data are copied. Nothing once 19 exist.
void addSessionProperty(u32 index, u8 type, u32 size, const void* data);
/// The matchmaking search's query, properties and contexts; in server mode the enumeration's filters.
void setSearchParameters(u32 query, u32 propertyCount, u32 contextCount, const FwLiveProperty* properties,
                         const FwLiveContext* contexts, const u32* propertyIndices,
                         const u32* contextIndices);
/// Starts a new measurement of the LIVE service.
void probeService();
/// Upstream bits per second of the finished measurement; 0 while none or pending.
u32 getUpstreamBandwidth();

// Matches.
/// Host only, with a session: starts a match (state 11); -1 when it cannot.
s32 startMatch();
/// Ends the match (state 12), closing the LIVE session to its filled slots; 1, or -1 without a session.
s32 endMatch();
/// From state 12 back to hosting or joined with the same members.
void nextMatch();
/// The host refuses new joiners, or takes them again.
void lockSession();
void unlockSession();
/// Writes a peer's statistics views: at most 100 views a match. 1 written, -1 refused or failed.
s32 writeStats(s32 peer, u32 viewCount, const FwLiveStatsWrite* views);

// Messages and peers.
/// Queues a game message for the peers; the length queued, 0 while no session runs, -1 when refused.
s32 sendUnreliable(const void* payload, u32 length);
s32 sendReliable(const void* payload, u32 length);
/// The next game message, header and payload, into `buffer` (at least 1,024 bytes); its size, 0 when none.
u32 receive(void* buffer);
/// Announces flag bit `n` to the others (unreliably when asked); n >= 32 clears every peer's flags.
void setFlag(u32 n, u32 value, u32 unreliable);
/// Connected peers whose flag bit n is set.
u32 countFlag(u32 n);
bool hasFlag(s32 peer, u32 n);
u32 getPeerReadyValue(s32 peer);
bool isStartMember(s32 peer);
s32 getMyIndex();
s32 getHostIndex();
bool isHost();
bool isPeerConnected(s32 peer);
u32 getMemberCount();
s32 getUsedSlots();
u32 getMaxMembers();
/// The median round trip of a peer, seconds.
f32 getPeerRoundTrip(s32 peer);
/// A peer's user id; -1 or the own index: the own user's.
void getPeerUserId(s32 peer, u64& id);
/// This tick's talking answer of a peer; false for an index outside the table.
bool isTalking(s32 peer);
/// Whether the game lets a peer 0-15 hear this machine's voice.
void setVoiceEnabled(s32 peer, u32 value);
/// Accepted and ignored.
void setPeerVoiceLevel(s32 peer, u8 level, f32 volume);
/// 1 when the voice engine finds a headset for the local user.
s32 isHeadsetPresent(u32 user);
/// The mute states are refreshed before the next capture.
void requestVoiceRefresh();

// LIVE user data.
/// The layer's user and the current user: `index` (0 for -1 and any index above 0); re-reads the privileges.
void refreshUser(u32 index);
/// The current user; -1 when nobody is signed in.
s32 getCurrentUser();
void setCurrentUser(s32 index);
/// The stored sign-in state of user 0: 0 signed out, 1 offline, 2 online.
u32 getSigninState(u32 user);
/// Reads the user's id from the LIVE platform into the stored id and `id`.
s32 getUserId(u32 user, u64& id);
/// A current user exists and user 0 is signed in online.
bool isAnyUserOnline();
/// The next task pump rereads the sign-in state at once.
void requestSigninCheck();
/// Queues an achievement for user 0 when `user` is 0, else for the current user; -1 without a signed-in
/// user or with 64 waiting.
s32 queueAchievement(u32 user, u32 achievement);
/// The task pump writes the queue when it is not empty.
void flushAchievements();
/// The task step of every network tick: sign-in tracking, achievement writes and presence; 0.
s32 userTaskPump();
/// Leaderboard rows of one view from `firstRank` (1-based), or around the user id when it is 0: 0 pending,
/// 1 done with `result` set, -1 failed with `result` null. The rows stay until the next enumeration or
/// `freeStatsEnumeration`.
s32 enumerateStats(u32 firstRank, u32 rows, u32 userIdLow, u32 userIdHigh, const FwLiveStatsSpec& spec,
                   const FwLiveStatsResults*& result);
/// The statistics of the given users, as `enumerateStats` answers.
s32 readStats(u32 userCount, const u64* userIds, const FwLiveStatsSpec& spec,
              const FwLiveStatsResults*& result);
void freeStatsEnumeration();
void freeStatsRead();
/// Opens the LIVE notification listener for the layer's notification areas; false when it did not open.
bool createNotifyListener();
void closeNotifyListener();
/// The LIVE notification step of every frame: one notification a frame with its reaction, or the end of
/// the sign-in countdown (a recheck, flag 0x4, and 0x10000 when user 0 just signed in).
void pollNotifications();
/// The notification bits of the frame.
u32 getNotifyFlags();
void setNotifyDisplay(u8 display);
u8 getNotifyDisplay();
/// True when an accepted game invite was pending: it becomes the one the next join by invitation takes,
/// with the accepting user's index, its private-slot flag and (when asked) its session id.
bool takeInvite(u8* sessionId, u32& user, u32& flag);
/// Forgets a pending invitation.
void dropInvite();
/// Reads the signed-in user's profile settings; 1 when they were read, else 0.
s32 readProfile();
bool hasProfile();
/// The difficulty preference, the auto-aim value and the inversion value; -1 before a profile was read.
s32 getProfileValue();
s32 getProfileValueB();
s32 getProfileValueC();
/// The signed-in user's display name; false when the user is not signed in.
bool getUserName(u32 user, char* buffer, u32 size);
/// The rich-presence context of the chosen user (as for achievements); -1 when not signed in. The task pump
/// writes the last value at most once a second.
s32 setPresence(u32 user, u32 context);
/// A LIVE context or user property of the chosen user, set at once when signed in.
void setContext(u32 user, u32 id, u32 value);
void setProperty(u32 user, u32 id, u32 size, const void* data);

constexpr u32 kAchievementMax = 64;

/// What the user-data and notification steps keep.
struct State {
    struct Achievement {
        u32 mUser = 0;
        u32 mId = 0;
    };

    u32 mNotifyFlags = 0;
    u8 mNotifyDisplay = 0;
    u8 mStartUp = 0;         // 1 from the notification listener's creation until the front end clears it
    u32 mPendingInvite = 0;  // the accepting user's index + 1
    u8 mIsListening = 0;
    intptr_t mListener = 0;
    u32 mSignInCountdown = 0;  // frames until a sign-in change is raised
    bool mHasProfile = false;  // a profile was read
    s32 mProfileDifficulty = -1;
    s32 mProfileAutoAim = -1;
    s32 mProfileInversion = -1;
    s32 mPresenceUser = -1;  // the last presence asked for
    u32 mPresenceContext = 0;
    bool mIsPresencePending = false;
    u32 mPresenceTime = 0;  // milliseconds of the LIVE clock at the last write
    // Sign-in tracking.
    s32 mCurrentUser = -1;
    u32 mSigninState = 0;  // user 0's, as stored
    u64 mUserId = 0;
    bool mIsSigninCheck = false;
    bool mIsFirstCheck = true;
    u32 mDebounce = 0;
    // Achievements: the queue, and the entries a running write was handed.
    Achievement mAchievements[kAchievementMax];
    u32 mAchievementCount = 0;
    bool mIsAchievementRequested = false;
    Achievement mWriting[kAchievementMax];
    u32 mWritingCount = 0;
    FwLiveOverlapped mAchievementWrite;
    // Statistics: the running enumeration and the running read.
    void* mpStatsRows = nullptr;
    intptr_t mStatsEnumerator = kFwLiveNoHandle;
    bool mIsEnumerating = false;
    FwLiveOverlapped mEnumeration;
    void* mpStatsRead = nullptr;
    bool mIsReading = false;
    FwLiveOverlapped mRead;
};
State& state();

/// Bits of the frame's notification word.
using enum cGameNetwork::Notify;
constexpr u32 kSignInDelay = 30;
constexpr u32 kNotifyAreas = 0x2F;

// The module data. The program has one; tests make several and pick the one the calls work on.
/// The module the calls work on.
Module& current();
/// The program's module.
Module& programModule();

/// Makes `module` the current one for its scope. Not for use while another thread calls the layer.
class ScopedModule {
public:
    explicit ScopedModule(Module& module);
    ~ScopedModule();
    ScopedModule(const ScopedModule&) = delete;
    ScopedModule& operator=(const ScopedModule&) = delete;

private:
    Module* mpPrevious;
};

}  // namespace vdNet
