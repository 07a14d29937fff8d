#pragma once
// The network layer of online play: sessions of up to 16 machines over the LIVE layer's sockets, game
// messages carried reliably or not, and the signed-in user's LIVE data. Operations return -1 for refusal
// or failure, 0 for nothing done or nothing yet, and a positive value for success.
#include "ZeTypes.h"

struct FwLiveSessionInfo;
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
constexpr const char* kSemaphoreName = "vdNet Semaphore";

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
/// A peer is talking; false for an index outside the table.
bool isTalking(s32 peer);

// LIVE user data.
void refreshUser(u32 index);
/// The task step of every network tick.
void stepUserDataTask();
/// Opens the LIVE notification listener for the areas in `areas`.
void createNotifyListener(u32 areas);
void closeNotifyListener();
/// The LIVE notification step of every frame: the guide and controller notifications in the frame they
/// arrive, a sign-in change thirty polls later (each further one adds thirty) after the storage system
/// read the new state.
void pollNotifications();
/// The notification bits of the frame.
u32 getNotifyFlags();
/// 1 when an accepted game invite was pending: it becomes the one the next join by invitation takes, with
/// the accepting user's index and its private-slot flag; else 0.
s32 takeAcceptedInvite(u32& user, u32& flag);
/// Reads the signed-in user's profile settings; 1 when they were read, else 0.
s32 readProfile();
bool hasProfile();
/// The difficulty preference, the auto-aim value and the inversion value; -1 before a profile was read.
s32 getProfileValue();
s32 getProfileValueB();
s32 getProfileValueC();
/// The signed-in user's display name; false when the user is not signed in.
bool getUserName(u32 user, char* buffer, u32 size);
/// The user's rich-presence context; the platform has no presence service, so it is only kept.
void setPresence(u32 user, u32 context);

/// What the notification and profile steps keep.
struct State {
    u32 mNotifyFlags = 0;
    u8 mStartUp = 0;  // 1 from the notification listener's creation until the front end clears it
    u32 mPendingInvite = 0;
    u8 mIsListening = 0;
    intptr_t mListener = 0;
    u32 mSignInCountdown = 0;  // polls until a sign-in change is raised
    u32 mSlot0State = 0;       // user 0's sign-in state when the last change was raised
    bool mHasProfile = false;  // a profile was read
    s32 mProfileDifficulty = -1;
    s32 mProfileAutoAim = -1;
    s32 mProfileInversion = -1;
    s32 mPresenceUser = -1;  // the last presence set
    u32 mPresenceContext = 0;
};
State& state();

/// Bits of the frame's notification word.
enum Notify : u32 {
    NotifyGuideOpened = 0x1,
    NotifyGuideClosed = 0x2,
    NotifySignIn = 0x4,
    NotifyInputDevices = 0x10,
    NotifySignedIn = 0x10000,  // user 0 went from signed out to signed in
};
constexpr u32 kSignInDelay = 30;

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
