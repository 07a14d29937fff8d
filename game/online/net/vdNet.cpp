/*
 * Brings the network layer up and down, picks the Module that calls work on, and holds the
 * settings, status getters and game-message calls. init has to run first, because it creates the
 * semaphore that Lock later opens by name. Calls that change the module take Lock and then
 * current(), apart from setNetMode; the getters read without it. Helpers that take a Module& do
 * not lock, so they can run inside a call that already holds the semaphore. Game messages leave
 * through queueToPeers and come back out of the module's byte queue in receive.
 */
#include "vdNet.h"

#include "ZeOs.h"
#include "ZeThread.h"
#include "sApp.h"
#include "vdNetModule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vdNet {

namespace {

constexpr u32 kNetGameTypeContext = 0x800A;

// Null stands for the program's own module; a ScopedModule puts another one here for its lifetime.
Module* sCurrent = nullptr;

/// The network start (steps 1-8); false when the socket layer does not start.
bool startNetwork(Module& m) {
    // Both sockets hold the error value before anything can fail, so an early return leaves no
    // stale handle behind.
    m.mSocketA = m.mSocketB = kFwLiveSocketError;
    m.mReplyAddress = kNoAddress;
    m.mSearchFilter = 0;
    for (vdNetLivePeer& live : m.mLivePeer)
        live = vdNetLivePeer{};
    m.mLive.startup(FwLiveNetStartup{});
    m.mSessionHandle = kFwLiveNoHandle;
    m.mSessionInfo = FwLiveSessionInfo{};
    m.mHasJoinInfo = m.mHasInvite = m.mIsKeyRegistered = false;
    m.mRegisteredKeyId = FwLiveKeyId{};
    m.mRegisteredKey = FwLiveKey{};
    m.mUser = 0;
    // A failure here returns before sockets, voice and locator are set up; init then moves the
    // layer to StateOff.
    if (m.mLive.socketLayerStartup(0x0202) != 0)
        return false;
    openSockets(m);
    m.mLive.voice().create(sApp::spMainWindow);
    resetVoice(m);
    // Blocks until the address is no longer pending, and init holds the semaphore meanwhile.
    waitOwnAddress(m);
    u32 seed = 0;
    if (m.mLive.randomBytes(&seed, sizeof(seed)) != 0)
        return false;
    std::srand(seed);
    m.mServerMode = m.mLiveMode = 0;
    m.mLive.qosServiceLookup(0, m.mpServiceQos);
    char name[40];
    // The title id prints as 8 hex digits, so the name takes 10 + 8 + 6 = 24 characters and its
    // terminator, within the 40 bytes.
    std::snprintf(name, sizeof(name), "LocatorV1.%08X.RTP.*", unsigned(HV_LIVE_TITLE_ID));
    m.mLive.locatorStart(HV_LIVE_TITLE_ID, 23, 1000, name);
    for (FwLiveProperty& property : m.mServiceProperties)
        property = FwLiveProperty{};
    return true;
}

}  // namespace

Module::Module() {
    for (vdNetPeer& peer : mPeer)
        peer.reset();
}

Module::~Module() = default;

Module& programModule() {
    // Kept in place and never destroyed: the layer outlives the game's heaps.
    alignas(Module) static unsigned char storage[sizeof(Module)];
    // Built in the static storage on the first call; later calls return the same object.
    static Module* sProgram = new (storage) Module;
    return *sProgram;
}

Module& current() { return sCurrent ? *sCurrent : programModule(); }

// The previous module is saved before the new one is set, so scopes can nest as long as they end
// in reverse order.
ScopedModule::ScopedModule(Module& module) : mpPrevious(sCurrent) { sCurrent = &module; }

ScopedModule::~ScopedModule() { sCurrent = mpPrevious; }

const char* semaphoreName() {
    // Kept in place: a name on a heap would go with the game's heaps, which the layer outlives.
    static const struct Name {
        // The text is 16 characters and a 32-bit process id adds at most 10 digits: 27 bytes with
        // the terminator, within the 32.
        Name() { std::snprintf(mText, sizeof(mText), "vdNet Semaphore %u", zeOsProcessId()); }
        char mText[32];
    } sName;
    return sName.mText;
}

// The semaphore is created with a count of 1, so it is not recursive: a second Lock in a thread
// that already holds one would wait on itself. The destructor gives the count back only when the
// wait succeeded.
Lock::Lock() {
    if (mSemaphore.open(semaphoreName()))
        mIsHeld = mSemaphore.wait();
}

Lock::~Lock() {
    if (mIsHeld)
        mSemaphore.release();
}

void setState(Module& m, s32 state) {
    // The step goes back to 0 with each change of state. A caller that wants to begin at another
    // step must set mStep after this call, as nextMatch does.
    m.mState = state;
    m.mStep = 0;
}

void setError(Module& m, s32 error) {
    // Later errors are often consequences of the first, so an error already stored is not
    // overwritten.
    if (m.mError == ErrorNone)
        m.mError = error;
}

void clearModuleData(Module& m) {
    setState(m, StateIdle);
    m.mClock = m.mSessionClock = m.mClockOffset = m.mAverageRoundTrip = 0.0f;
    // The next advanceClock starts again from 0 instead of adding the time that passed since the
    // last tick.
    m.mIsClockFresh = true;
    clearSessionData(m);
    for (vdNetPeer& peer : m.mPeer) {
        peer.reset();
        // Both times match the zeroed clock, so no silence from before the reset counts against a
        // peer.
        peer.mLastReceiveTime = peer.mLastSendTime = m.mClock;
    }
    m.mResendLimit = 15;
    m.mIsKeepAlive = true;
    m.mLinkTimeout = 20.0f;
}

void advanceClock(Module& m) {
    const u32 now = m.mLive.now();
    if (m.mIsClockFresh) {
        m.mClock = 0.0f;
        m.mIsClockFresh = false;
    } else {
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x10 it is 32, which adds 0.032 seconds.
        m.mClock += f32(now - m.mTimer) * 0.001f;
    }
    m.mTimer = now;
    m.mSessionClock = m.mClock - m.mClockOffset;
}

// An own index of -1 still counts as a client when the host index differs, while isStarHost needs
// a real index. With both at -1, neither is true.
bool isStarClient(const Module& m) { return m.mNetMode == 0 && m.mMyIndex != m.mHostIndex; }

bool isStarHost(const Module& m) { return m.mNetMode == 0 && m.mMyIndex >= 0 && m.mMyIndex == m.mHostIndex; }

bool isAnyUserOnline(Module& m) { return m.mLive.getSignInState(0) == kFwLiveOnline; }

u64 ownUserId(Module& m) {
    // The call's result is not looked at; an id it does not write stays 0.
    u64 id = 0;
    m.mLive.getUserId(m.mUser, id);
    return id;
}

u64 ownSecondUserId(Module& m) { return m.mLiveMode ? ownUserId(m) : m.mLive.getOfflineId(m.mUser); }

void waitOwnAddress(Module& m) {
    FwLiveAddress address;
    // Any answer other than pending ends the wait, and the address itself is not kept.
    while (m.mLive.getTitleAddress(address) == kFwLiveAddressPending)
        ZeOsThread::sleep(1);
}

// Lifecycle and status.

void init() {
    Module& m = current();
    // Must come before the Lock below, which opens the semaphore by this name.
    m.mSemaphore.create(semaphoreName(), 1, 1);
    Lock lock;
    clearModuleData(m);
    m.mpPeerJoined = nullptr;
    m.mpPeerLeft = nullptr;
    m.mNetMode = 0;
    // clearModuleData has already set StateIdle, so a failed start has to replace it with
    // StateOff.
    if (!startNetwork(m))
        setState(m, StateOff);
}

// Returns to StateIdle with the sockets, the locator and the joined and left handlers kept, unlike
// shutdown. The session is released before its data is cleared.
void reset() {
    Lock lock;
    Module& m = current();
    releaseSession(m);
    clearSessionData(m);
    clearModuleData(m);
}

void shutdown() {
    Lock lock;
    Module& m = current();
    // The others hear of it as of a leave; nothing of the session reaches the next start.
    leaveSession(m);
    releaseSession(m);
    clearSessionData(m);
    releaseSearch(m);
    m.mLive.locatorStop();
    if (m.mpServiceQos)
        m.mLive.qosRelease(m.mpServiceQos);
    m.mpServiceQos = nullptr;
    shutdownVoice(m);
    // The sockets close after the leave above, which still needs them, and before the socket layer
    // they belong to is cleaned up.
    m.mLive.socketClose(m.mSocketA);
    m.mLive.socketClose(m.mSocketB);
    m.mSocketA = m.mSocketB = kFwLiveSocketError;
    m.mLive.socketLayerCleanup();
    m.mLive.cleanup();
    setState(m, StateOff);
}

s32 getState() { return current().mState; }

s32 getErrorCode() { return current().mError; }

bool isLinkUp() { return current().mLive.isLinkUp(); }

void enterIdle() {
    Lock lock;
    Module& m = current();
    // Any other state is left as it is, so a running session is not disturbed.
    if (m.mState == StateIdle || m.mState == StateClosed)
        setState(m, StateListening);
}

void clearSession() {
    Lock lock;
    Module& m = current();
    releaseSession(m);
    clearSessionData(m);
}

void setPeerJoinedHandler(PeerJoinedHandler handler) {
    Lock lock;
    current().mpPeerJoined = handler;
}

void setPeerLeftHandler(PeerLeftHandler handler) {
    Lock lock;
    current().mpPeerLeft = handler;
}

// Configuration.

void setServerMode(s32 on) {
    Lock lock;
    Module& m = current();
    // Only a switch from off to on moves the advert state, 1 to 0 and 3 to 2; setting the mode
    // again while it is on changes nothing here.
    if (on && !m.mServerMode && (m.mAdvertState == 1 || m.mAdvertState == 3))
        m.mAdvertState = m.mAdvertState == 1 ? 0 : 2;
    if (!on)
        m.mHasJoinInfo = false;
    m.mServerMode = on;
}

void setLiveMode(s32 on) {
    Lock lock;
    Module& m = current();
    m.mLiveMode = on;
    // Exactly 1 selects the interval of 200; any other value, 2 included, gets 100.
    m.mVoiceInterval = on == 1 ? 200 : 100;
}

s32 setNetMode(u8 mode) {
    if (mode > 2)
        return s32(mode) - 2;
    current().mNetMode = mode;
    return 0;
}

void setPrivateSlots(u32 count) {
    Lock lock;
    current().mPrivateSlotsWanted = count < kPeerMax ? count : kPeerMax;
}

void setSessionFlags(u32 flags) {
    Lock lock;
    current().mBaseFlags = flags;
}

void setServerType(u32 type) {
    Lock lock;
    current().mServerType = type;
}

void setMatchType(s32 type) {
    Lock lock;
    Module& m = current();
    m.mMatchType = type;
    // The context value is the reverse of a plain flag: match type 0 writes 1 and any other type
    // writes 0.
    m.mLive.setContext(m.mUser, kNetGameTypeContext, type == 0 ? 1 : 0);
}

s32 getMatchType() { return current().mMatchType; }

void setSearchFilter(u32 filter) {
    Lock lock;
    current().mSearchFilter = filter;
}

void setSearchTimeout(f32 seconds) {
    Lock lock;
    current().mSearchTimeout = seconds;
}

void setQueryTimeout(f32 seconds) {
    Lock lock;
    current().mQueryTimeout = seconds;
}

void setJoinSessionInfo(const FwLiveSessionInfo* info) {
    Lock lock;
    Module& m = current();
    m.mHasJoinInfo = info != nullptr;
    // Null also wipes the stored copy, so no old session information stays behind the cleared
    // flag.
    m.mJoinInfo = info ? *info : FwLiveSessionInfo{};
}

// Getters read single words without the semaphore.

bool isPeerConnected(s32 peer) {
    const Module& m = current();
    // The range tests come first because the table is indexed last; a slot below mUsedSlots may
    // still be empty, hence the state test.
    return peer >= 0 && peer < m.mUsedSlots && peer < s32(kPeerMax) && m.mPeer[peer].mState == 1;
}

u32 countFlag(u32 n) {
    const Module& m = current();
    u32 count = 0;
    // A shift by 32 or more is undefined, so such an n ends the loop at once and the count is 0.
    // With connected peers holding flags 5 and 4, n = 2 counts 2 and n = 0 counts 1.
    for (s32 i = 0; n < 32 && i < m.mUsedSlots && i < s32(kPeerMax); ++i) {
        if (m.mPeer[i].mState == 1 && (m.mPeer[i].mFlags >> n & 1))
            ++count;
    }
    return count;
}

bool hasFlag(s32 peer, u32 n) {
    return n < 32 && isPeerConnected(peer) && (current().mPeer[peer].mFlags >> n & 1);
}

u32 getPeerReadyValue(s32 peer) { return isPeerConnected(peer) ? current().mPeer[peer].mReadyValue : 0; }

bool isStartMember(s32 peer) { return peer >= 0 && peer < 32 && (current().mStartMask >> peer & 1); }

s32 getMyIndex() { return current().mMyIndex; }

s32 getHostIndex() { return current().mHostIndex; }

bool isHost() { return current().mMyIndex >= 0 && current().mMyIndex == current().mHostIndex; }

u32 getMemberCount() { return current().mMemberCount > 0 ? u32(current().mMemberCount) : 0; }

s32 getUsedSlots() { return current().mUsedSlots; }

u32 getMaxMembers() { return current().mMaxMembers; }

f32 getPeerRoundTrip(s32 peer) {
    // Only the index is checked, so a slot that is not connected still answers its stored value.
    return peer >= 0 && peer < s32(kPeerMax) ? current().mPeer[peer].mMedianRoundTrip : 0.0f;
}

void getPeerUserId(s32 peer, u64& id) {
    Module& m = current();
    if (peer == -1 || peer == m.mMyIndex)
        id = m.mLiveMode ? ownUserId(m) : m.mLive.getOfflineId(m.mUser);
    else
        id = peer >= 0 && peer < s32(kPeerMax) ? m.mLivePeer[peer].mUserId : 0;
}

// Messages.

namespace {

s32 sendGame(u8 type, const void* payload, u32 length) {
    Lock lock;
    Module& m = current();
    // The session test comes before the argument tests: without a live session even a bad payload
    // answers 0, not -1.
    if (!isSessionLive(m))
        return 0;
    // The length must stay below kPayloadMax, not reach it. An empty message may have a null
    // payload.
    if (length >= kPayloadMax || (length && !payload))
        return -1;
    return queueToPeers(m, type, payload, length);
}

}  // namespace

s32 sendUnreliable(const void* payload, u32 length) { return sendGame(KindGameData, payload, length); }

s32 sendReliable(const void* payload, u32 length) {
    return sendGame(KindGameData | kTypeReliable, payload, length);
}

u32 receive(void* buffer) {
    Lock lock;
    Module& m = current();
    if (!buffer || m.mGameCount < kHeaderSize)
        return 0;
    // Messages lie back to back in the queue, each with its payload length in the first two bytes
    // of its header. A message with 10 bytes of payload takes kHeaderSize + 10, and the next one
    // starts right after it.
    const u32 size = kHeaderSize + readAt<u16>(m.mGameQueue);
    std::memcpy(buffer, m.mGameQueue, size);
    // The ranges can overlap, so this must be memmove. Closing the gap puts the next message at
    // the front, where the following call expects it.
    std::memmove(m.mGameQueue, m.mGameQueue + size, m.mGameCount - size);
    m.mGameCount -= size;
    return size;
}

void setFlag(u32 n, u32 value, u32 unreliable) {
    Lock lock;
    Module& m = current();
    if (n >= 32) {
        // This clearing is local: nothing is sent to the other machines.
        for (vdNetPeer& peer : m.mPeer)
            peer.mFlags = 0;
        return;
    }
    if (m.mMyIndex >= 0)
        m.mPeer[m.mMyIndex].mFlags |= 1u << n;
    u8 payload[kPeerFlagSize];
    // The bit number goes in bytes 0-3 and the value in bytes 4-7.
    writeAt<u32>(payload, n);
    writeAt<u32>(payload + 4, value);
    if (unreliable)
        queueControl(m, KindPeerFlag, payload, sizeof(payload), false);
    else
        queueReliableControl(m, KindPeerFlag, payload, sizeof(payload));
}

}  // namespace vdNet
