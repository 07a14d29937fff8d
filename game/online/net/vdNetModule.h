#pragma once
// The network layer's module data and the steps its operations and its pump are made of. Everything here
// runs with the semaphore "vdNet Semaphore" held (the public operations take it).
#include "FwLiveNet.h"
#include "ZeSemaphore.h"
#include "vdNet.h"
#include "vdNetMessage.h"
#include "vdNetPeer.h"
#include "vdNetSearchResult.h"

#include <algorithm>
#include <vector>

namespace vdNet {

constexpr u16 kGamePort = 1000;
constexpr u16 kVoicePort = 1001;
constexpr u32 kBroadcastQueueSize = 2048;
constexpr u32 kReceiveBufferSize = 184320;
constexpr u32 kGameQueueSize = 183296;
constexpr u32 kControlQueueSize = 1024;
constexpr u32 kSessionPropertyMax = 19;
constexpr u32 kPropertyMax = 22;  // 19 session properties and the three key properties of server mode
constexpr u32 kFilterMax = 1 + 2 * kSessionPropertyMax;
constexpr u32 kServicePropertyNum = 4;
constexpr f32 kJoinTimeout = 5.0f;
constexpr f32 kFlushWaitLimit = 4.0f;
constexpr u32 kReadsPerTick = 256;      // datagrams the receive tick reads from socket A
constexpr u32 kVoiceReadsPerTick = 64;  // and the voice step from socket B
constexpr u32 kNoAddress = vdNetLivePeer::kNoAddress;

constexpr u32 kLocalTalkerMax = 4;
constexpr u32 kRemoteTalkerMax = 15;
constexpr u32 kCollectionMax = 100;     // bytes of voice collected per local talker
constexpr u32 kVoiceBufferSize = 2520;  // built voice packets waiting

/// A local user's voice: registered with the engine, and what was collected for the next packet.
struct LocalTalker {
    bool mIsRegistered = false;
    u64 mUserId = 0;
    u8 mData[kCollectionMax] = {};
    u32 mCount = 0;
};
/// A remote talker registered with the engine.
struct VoiceTalker {
    u64 mUserId = 0;
    bool mIsMuted = false;
};
/// A peer's voice: registered as a remote talker, and when its last packet arrived.
struct PeerVoice {
    u64 mUserId = 0;
    bool mIsRegistered = false;
    bool mHasPacket = false;
    u32 mLastPacket = 0;  // milliseconds
};

/// What the LIVE matchmaking search asks for.
struct SearchParameters {
    u32 mQuery = 0;
    u32 mPropertyCount = 0;
    u32 mContextCount = 0;
    FwLiveProperty mProperties[kSessionPropertyMax];
    FwLiveContext mContexts[kSessionPropertyMax];
};

/// Everything one machine's layer keeps. The queues and buffers are fixed for the life of the module.
struct Module {
    Module();
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    FwLiveNet mLive;  // this machine's LIVE network and its millisecond clock
    ZeSemaphore mSemaphore;

    // State.
    s32 mState = StateOff;
    s32 mStep = 0;
    s32 mError = ErrorNone;
    s32 mSocketCondition = 0;

    // Modes.
    u8 mNetMode = 0;  // 0 star, 1 and 2 mesh
    s32 mServerMode = 0;
    s32 mLiveMode = 0;
    s32 mMatchType = 0;
    u8 mIsClosed = 0;  // the host refuses joins

    // Session.
    u8 mSessionId[8] = {};
    u8 mMaxMembers = 0;
    s32 mMyIndex = -1;
    s32 mHostIndex = 0;
    s32 mMemberCount = 0;
    s32 mUsedSlots = -1;
    u32 mStartMask = 0;
    u8 mUserData[kPayloadMax] = {};  // the 16-byte prefix, then the creator's data
    u32 mUserDataSize = 0;           // prefix included; 0 without user data
    u8 mNonce[8] = {};

    vdNetPeer mPeer[kPeerMax];
    vdNetLivePeer mLivePeer[kPeerMax];

    // Timing, seconds.
    f32 mClock = 0.0f;
    f32 mSessionClock = 0.0f;
    f32 mClockOffset = 0.0f;
    f32 mSyncStart = 0.0f;
    f32 mSyncWait = 0.0f;
    f32 mLinkTimeout = 20.0f;
    bool mIsKeepAlive = true;
    u32 mResendLimit = 15;
    f32 mAverageRoundTrip = 0.0f;
    u32 mTimer = 0;             // the millisecond clock at the last advance
    bool mIsClockFresh = true;  // the next advance sets the clock to 0

    // Transport.
    s32 mSocketA = kFwLiveSocketError;
    s32 mSocketB = kFwLiveSocketError;
    u8 mBroadcastQueue[kBroadcastQueueSize];
    u32 mBroadcastCount = 0;
    u8 mReceiveBuffer[kReceiveBufferSize];
    u32 mReceiveCount = 0;
    u32 mReceiveWalked = 0;  // bytes at the front already walked, waiting for room in the queues
    u8 mGameQueue[kGameQueueSize];
    u32 mGameCount = 0;
    u8 mControlQueue[kControlQueueSize];
    u32 mControlCount = 0;
    u32 mReplyAddress = kNoAddress;  // where direct messages go (network order)
    s32 mIntroducedSlots = 0;        // a newcomer: the used slots its join accept named
    f32 mJoinedClock = 0.0f;         // a newcomer: when the host accepted it
    bool mIsFlushWaiting = false;

    // LIVE.
    u32 mUser = 0;
    intptr_t mSessionHandle = kFwLiveNoHandle;
    FwLiveSessionInfo mSessionInfo;
    u64 mSessionNonce = 0;
    u32 mSessionFlags = 0;
    u32 mBaseFlags = 0;
    u32 mPublicSlots = 0;
    u32 mPrivateSlots = 0;
    u32 mOpenPublic = 0;
    u32 mOpenPrivate = 0;
    u32 mOwnPrivate = 0;
    u8 mIsLocked = 0;
    FwLiveKeyId mRegisteredKeyId;
    FwLiveKey mRegisteredKey;
    bool mIsKeyRegistered = false;
    s32 mAdvertState = 0;  // 0 none, 1 advertising, 2 advertised, 3 withdrawing
    FwLiveOverlapped mAdvertOverlapped;
    u32 mServerType = 0;
    FwLiveProperty mProperties[kPropertyMax];
    u32 mPropertyCount = 0;
    u32 mOldHostAddress = kNoAddress;
    u8 mIsCountChecked = 0;  // client: this start's member-count check was answered
    u8 mAllCountsEqual = 0;  // host, during a start: every member counted as the host does
    u32 mStatsViews = 0;     // statistics views written since the match started
    u32 mStatsCalls = 0;
    u32 mPrivateSlotsWanted = 16;
    bool mHasJoinInfo = false;
    FwLiveSessionInfo mJoinInfo;
    bool mHasInvite = false;  // an invitation taken for the next join
    FwLiveSessionInfo mInviteInfo;
    u32 mInvitePrivate = 0;
    bool mHasSecondSession = false;  // a client's own host session for a directly given session
    u32 mSearchFilter = 0;
    f32 mSearchTimeout = 0.0f;
    f32 mQueryTimeout = 0.0f;
    FwLiveQos* mpServiceQos = nullptr;
    std::vector<u8> mPropertyBlocks[kPropertyMax];  // the strings and binary data of the properties

    // Search and query.
    vdNetSearchResult mResults[kSearchResultMax];
    u32 mResultCount = 0;
    f32 mSearchStart = 0.0f;
    FwLiveQos* mpSearchQos = nullptr;  // the QoS lookup of the matchmaking search's results
    std::vector<u8> mSearchBuffer;     // the matchmaking search's results as the LIVE platform wrote them
    u32 mSearchSize = 0;
    SearchParameters mSearchParameters;
    FwLiveServerFilter mFilters[kFilterMax];  // the server enumeration's filter list
    u32 mFilterCount = 0;
    FwLiveProperty mServiceProperties[kServicePropertyNum];  // read at the start of a server search
    FwLiveOverlapped mSearchOverlapped;
    intptr_t mServerEnumerator = kFwLiveNoHandle;
    std::vector<u8> mServerBuffer;  // the server enumeration's results as the LIVE platform wrote them
    u32 mServerCount = 0;
    u8 mQuerySessionId[8] = {};
    u8* mpQueryBuffer = nullptr;
    u32 mQuerySize = 0;  // bytes asked for; 0 once a query finished without data
    f32 mQueryStart = 0.0f;
    s32 mQueryResult = -1;  // the queried search result; -1 for the join information
    FwLiveKeyId mQueryKeyId;
    bool mIsQueryKeyRegistered = false;
    u32 mQueryAddress = kNoAddress;
    bool mWasOnline = false;
    u32 mVoiceInterval = 100;       // milliseconds between voice packets
    u32 mMultiplayerPrivilege = 0;  // 1 not granted, 2 granted
    u32 mCommunicationPrivilege = 0;

    // Voice.
    s32 mVoiceUser = -1;  // the local user whose voice is sent
    LocalTalker mLocalTalker[kLocalTalkerMax];
    VoiceTalker mRemoteTalker[kRemoteTalkerMax];
    u32 mRemoteCount = 0;
    u32 mVoicePrivilege = 0;  // the communication privilege: 0 allowed, 1 friends only, 2 blocked
    u32 mLastVoiceSend = 0;   // milliseconds
    bool mIsMuteRefreshRequested = false;
    bool mIsMuteRefreshed = false;
    u8 mVoiceBuffer[kVoiceBufferSize] = {};
    u32 mVoiceCount = 0;
    PeerVoice mPeerVoice[kPeerMax];

    // Handlers.
    PeerJoinedHandler mpPeerJoined = nullptr;
    PeerLeftHandler mpPeerLeft = nullptr;
};

/// Holds the semaphore "vdNet Semaphore" for its scope, opened by name; works unlocked before it exists.
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    ZeSemaphore mSemaphore;
    bool mIsHeld = false;
};

// Module steps (vdNet.cpp).
void setState(Module& m, s32 state);
/// Keeps the first error.
void setError(Module& m, s32 error);
void clearModuleData(Module& m);
void advanceClock(Module& m);
bool isStarClient(const Module& m);
bool isStarHost(const Module& m);
bool isAnyUserOnline(Module& m);
u64 ownUserId(Module& m);
u64 ownSecondUserId(Module& m);
void waitOwnAddress(Module& m);

// Transport (vdNetTransport.cpp).
/// Queues a message for the peers as the mode says; the length, or -1 on a reliable overflow.
s32 queueToPeers(Module& m, u8 type, const void* payload, u32 length);
s32 queueControl(Module& m, u8 kind, const void* payload, u32 length, bool broadcast);
s32 queueReliableControl(Module& m, u8 kind, const void* payload, u32 length);
s32 queueReliableTo(Module& m, s32 peer, u8 kind, const void* payload, u32 length);
/// Sends one message straight to the reply address: bytes sent, 0 when the socket would block, -1.
s32 sendDirect(Module& m, u8 kind, const void* payload, u32 length);
/// Sends one unreliable message at once to each peer the mode sends to, ahead of what their queues hold.
void sendToPeers(Module& m, u8 kind, const void* payload, u32 length);
s32 flush(Module& m);
/// Reads this tick's datagrams and sorts their messages into the game and control queues; -1 on failure.
s32 receiveTick(Module& m);
/// Takes one datagram as the receive tick does, after the LIVE layer's own check (portable: no socket).
void takeDatagram(Module& m, const u8* data, u32 size, u32 source, u16 sourcePort);
/// Sorts the receive buffer's messages into the queues.
void walkReceived(Module& m);
/// The next control message into `message` (at least 1,024 bytes); false when none waits.
bool nextControl(Module& m, u8* message);
/// Drops a peer; -1 when that ended the session.
s32 dropPeer(Module& m, s32 peer);
void takeAck(Module& m, s32 peer, u32 length, u32 sequence);
u32 pendingBytes(const Module& m, bool reliable);
s32 flushAndWait(Module& m, bool reliable, bool emptyGame);
void connectPeer(Module& m, s32 peer, bool callHandler);
void resetPeers(Module& m);

// Pump (vdNetPump.cpp).
/// 1 consumed, 0 for the state's own step, -1 when the message ended the session.
s32 controlHandler(Module& m, const u8* message);
void checkKeepAlive(Module& m);
/// Drops silent peers; -1 when that ended the session.
s32 checkTimeouts(Module& m);
s32 nextHost(const Module& m, s32 leaving);
/// Marks a peer gone after it left.
void markGone(Module& m, s32 peer);
/// Ends the session with a state and keeps the error it had, else takes `error`.
void endSession(Module& m, s32 state, s32 error);
/// Hands every waiting control message to the control handler; false when one ended the session.
bool handleControls(Module& m);
void leaveSession(Module& m);
void closeSessionNow(Module& m);
void clockSyncStep(Module& m);

// Sessions (vdNetSession.cpp).
void openSockets(Module& m);
void releasePeer(Module& m, s32 peer);
void releaseSession(Module& m);
void clearSessionData(Module& m);
void deleteLiveSession(Module& m);
void liveHostMigration(Module& m);
void completeAdvertisement(Module& m);
void hostStep(Module& m);
void joinStep(Module& m);
void memberStep(Module& m);
void takeSlot(Module& m, bool isPrivate);
void freeSlot(Module& m, bool isPrivate);
/// Builds the `MemberInfo` payload about a peer.
void describeMember(const Module& m, s32 peer, u8* payload);
/// Advertises the server on the locator; -1 when it cannot now.
s32 advertise(Module& m);
void modifyToTotals(Module& m);
void modifyToFilled(Module& m);
/// Releases joiners that took too long and gives the slots of gone peers back.
void tidySlots(Module& m);

// Searches (vdNetSearch.cpp).
/// The search step of state 2 and the session-data query of state 10.
void searchingStep(Module& m);
/// Releases the QoS results of the found sessions and a session-data query's key.
void releaseQueryResources(Module& m);
/// Forgets the found sessions and frees their buffers; releases their QoS results, the server enumeration
/// and a session-data query's key.
void releaseSearch(Module& m);

// Voice (vdNetVoice.cpp).
/// The voice data of a new engine.
void resetVoice(Module& m);
/// The local user whose voice is sent, with the privilege copy and the mute states.
void setVoiceUser(Module& m, s32 user);
/// The local talkers registered or released as the sign-in says; first in every tick.
void voiceUpkeep(Module& m);
/// The voice step of a tick: talking answers, receiving, capture, building and sending.
void voiceStep(Module& m);
/// One datagram of socket B from `source` (network order).
void takeVoicePacket(Module& m, const u8* packet, u32 size, u32 source);
void registerTalker(Module& m, s32 peer);
void unregisterTalker(Module& m, s32 peer);
void unregisterTalkers(Module& m);
void shutdownVoice(Module& m);

// Matches (vdNetMatch.cpp).
/// The match start of state 11.
void startStep(Module& m);
/// A client's `StartMatch`: the start mask, tidied slots, state 11.
void takeStartMatch(Module& m, const u8* payload);
/// A client's answer to the first `MemberCountCheck` of a start.
void answerCountCheck(Module& m, s32 sender);

// Peer slots.
/// Whether `index` names a peer slot.
inline bool isPeer(s32 index) { return index >= 0 && index < s32(kPeerMax); }
/// Whether slot `index` holds a connected peer.
inline bool isConnected(const Module& m, s32 index) { return isPeer(index) && m.mPeer[index].mState == 1; }
/// The slots in use, 0 to kPeerMax.
inline s32 usedPeers(const Module& m) { return std::clamp(m.mUsedSlots, 0, s32(kPeerMax)); }
/// Whether the module holds a session id.
inline bool hasSessionId(const Module& m) {
    return std::any_of(m.mSessionId, m.mSessionId + 8, [](u8 b) { return b != 0; });
}
/// Whether the layer is in a session's life: neither off, idle, failed nor closed.
inline bool isSessionLive(const Module& m) {
    switch (m.mState) {
    case StateOff:
    case StateIdle:
    case StateFailed:
    case StateClosed:
        return false;
    default:
        return true;
    }
}

}  // namespace vdNet
