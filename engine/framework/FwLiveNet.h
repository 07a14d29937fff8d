#pragma once
// The LIVE layer's network services for one machine: addresses, keys, secure-socket stand-ins, QoS probes,
// sessions, the locator, and the user services the online screens use. The project's own implementation
// over ordinary UDP: nothing of an online service stands behind it. It is not a secure transport either:
// datagrams travel in the clear, and what may reach a game is checked by the game's own layer.
#include "FwLive.h"
#include "FwUdpSocket.h"
#include "ZeStaticAllocator.h"

#include <list>
#include <vector>

/// The layer's containers: it outlives the game's heaps, so its memory comes from the system.
template <class T>
using FwLiveList = std::vector<T, ZeStaticAllocator<T>>;

/// A machine's LIVE address (36 bytes): IPv4 at 0 and the UDP port at 4, both in network order, the
/// machine id drawn at start at 6, zeros after it.
struct FwLiveAddress {
    u8 mBytes[36] = {};
};
struct FwLiveKeyId {
    u8 mBytes[8] = {};
};
struct FwLiveKey {
    u8 mBytes[16] = {};
};
/// What a session is joined by: its id, the host's address and the session key (60 bytes).
struct FwLiveSessionInfo {
    FwLiveKeyId mSessionId;
    FwLiveAddress mHostAddress;
    FwLiveKey mKey;
};
static_assert(sizeof(FwLiveAddress) == 36 && sizeof(FwLiveSessionInfo) == 60);

/// The network start record (13 bytes).
struct FwLiveNetStartup {
    u8 mSize = 13;
    u8 mFlags = 2;
    u8 mDatagramSockets = 4;
    u8 mStreamSockets = 32;
    u8 mReceiveKb = 32;  // receive queue of each socket
    u8 mSendKb = 16;
    u8 mKeys = 16;   // key table
    u8 mLinks = 32;  // remote machines
    u8 mQosData = 0;
    u8 mProbeTimeout = 2;  // seconds
    u8 mProbeRetries = 3;
    u8 mAnswers = 8;
    u8 mPairWait = 2;  // seconds
};
static_assert(sizeof(FwLiveNetStartup) == 13);

/// A socket address: family 2, port and IPv4 in network order.
struct FwLiveSockAddr {
    u16 mFamily = 2;
    u16 mPort = 0;
    u32 mAddress = 0;
};

enum : s32 {
    kFwLiveSocketError = -1,
    // Socket errors of `FwLiveNet::lastError`.
    kFwLiveErrInvalid = 10022,
    kFwLiveErrTooMany = 10024,
    kFwLiveErrWouldBlock = 10035,
    kFwLiveErrNotSocket = 10038,
    kFwLiveErrMessageSize = 10040,
    kFwLiveErrAddressInUse = 10048,
    kFwLiveErrNetDown = 10050,
    kFwLiveErrNoBuffers = 10055,
    kFwLiveErrHostUnreachable = 10065,
    kFwLiveErrVersion = 10092,
    kFwLiveErrNotStarted = 10093,
    // Results of the other calls.
    kFwLiveAlreadyRegistered = 183,
    kFwLiveTableFull = 8,
    kFwLiveNoMoreItems = 18,
    kFwLiveIncomplete = 996,
    kFwLiveFailed = 1627,
};

/// Answers of `FwLiveNet::getTitleAddress`.
enum FwLiveAddressStatus : u32 {
    kFwLiveAddressPending = 0,
    kFwLiveAddressNone = 1,  // the network did not start
    kFwLiveAddressKnown = 2,
};

/// Connection states of an IPv4 association.
enum FwLiveConnectStatus : u32 {
    kFwLiveConnectIdle = 0,
    kFwLiveConnectConnected = 2,
    kFwLiveConnectLost = 3,
};

/// Flags of a LIVE session: a host session with a zero session id draws new information; any other takes
/// the information it is given. A session made with a flag outside host, arbitration and peer network
/// is an online session, whose id starts with the bits 100 (a system-link session's with 000).
enum FwLiveSessionFlag : u32 {
    kFwLiveSessionHost = 0x01,
    kFwLiveSessionPresence = 0x02,
    kFwLiveSessionArbitration = 0x10,
    kFwLiveSessionPeerNetwork = 0x20,
    kFwLiveSessionInvites = 0x400,
};

/// QoS flags: of a listen call, and of a probed host's answer.
enum FwLiveQosFlag : u32 {
    kFwLiveQosListenEnable = 0x01,
    kFwLiveQosListenDisable = 0x02,
    kFwLiveQosListenSetData = 0x04,
    kFwLiveQosListenRelease = 0x10,
    kFwLiveQosComplete = 0x01,
    kFwLiveQosContacted = 0x02,
    kFwLiveQosDataReceived = 0x08,
};

/// Privileges a user may hold.
enum FwLivePrivilege : u32 {
    kFwLivePrivilegeFriendsOnly = 251,
    kFwLivePrivilegeCommunications = 252,
    kFwLivePrivilegeMultiplayer = 254,
    kFwLiveAnyUser = 255,
};

/// A typed value of a LIVE property, context or statistics column.
struct FwLiveData {
    enum Type : u8 {
        Context = 0,
        Int32 = 1,
        Int64 = 2,
        Double = 3,
        Unicode = 4,
        Float = 5,
        Binary = 6,
        Time = 7,
        Null = 0xFF
    };
    u8 mType = Null;
    union {
        s32 mInt32;
        s64 mInt64;
        f64 mDouble;
        f32 mFloat;
        struct {
            u32 mSize;  // bytes
            const void* mpData;
        } mBlock;  // Unicode and Binary
    };
    FwLiveData() : mInt64(0) {}
};
struct FwLiveProperty {
    u32 mId = 0;
    FwLiveData mValue;
};
struct FwLiveContext {
    u32 mId = 0;
    u32 mValue = 0;
};

/// One QoS answer per probed host.
struct FwLiveQosInfo {
    u8 mFlags = 0;
    u8 mProbesSent = 0;
    u8 mProbesReceived = 0;
    u16 mDataSize = 0;
    const u8* mpData = nullptr;
    u32 mRttMin = 0;     // milliseconds
    u32 mRttMedian = 0;  // milliseconds
    u32 mUpstream = 0;   // bits per second
    u32 mDownstream = 0;
};
/// A QoS lookup: `mPending` hosts still probed.
struct FwLiveQos {
    u32 mCount = 0;
    u32 mPending = 0;
    FwLiveQosInfo* mpInfo = nullptr;
};

/// A statistics request: a view and the columns wanted.
struct FwLiveStatsSpec {
    u32 mViewId = 0;
    u32 mColumnCount = 0;
    u16 mColumnIds[64] = {};
};
/// Statistics written for a user: one view with its properties; the rating ranks the rows: a property of
/// column kFwLiveStatsRating, or the property the title configures as the view's rating. The title's won
/// counts add up over the writes; every other property keeps the value written last.
struct FwLiveStatsWrite {
    u32 mViewId = 0;
    u32 mCount = 0;
    const FwLiveProperty* mpProperties = nullptr;
};
constexpr u32 kFwLiveStatsRating = 0xFFFE;
/// The board column a written property fills: the title's configured column of the property when it has
/// one, else the low 16 bits of its id (the high bits carry the value type).
u16 fwLiveStatsColumnOf(u32 propertyId);
/// Statistics results, in the caller's buffer: the views, their rows and the rows' columns follow.
struct FwLiveStatsColumn {
    u16 mId = 0;
    FwLiveData mValue;
};
struct FwLiveStatsRow {
    u64 mXuid = 0;
    u32 mRank = 0;
    s64 mRating = 0;
    char mGamertag[16] = {};
    u32 mColumnCount = 0;
    FwLiveStatsColumn* mpColumns = nullptr;
};
struct FwLiveStatsView {
    u32 mViewId = 0;
    u32 mTotalRows = 0;
    u32 mRowCount = 0;
    FwLiveStatsRow* mpRows = nullptr;
};
struct FwLiveStatsResults {
    u32 mViewCount = 0;
    FwLiveStatsView* mpViews = nullptr;
};

/// A friend record of the friends enumerator (196 bytes).
#pragma pack(push, 4)
struct FwLiveFriend {
    u64 mXuid = 0;
    char mGamertag[16] = {};
    u32 mState = 0;
    u8 mSessionId[8] = {};
    u32 mTitleId = 0;
    u64 mUserTime = 0;
    u8 mInviteSession[8] = {};
    u64 mInviteTime = 0;
    u32 mPresenceLength = 0;
    u16 mPresence[64] = {};
};
#pragma pack(pop)
static_assert(sizeof(FwLiveFriend) == 196);

/// A session found by the matchmaking search.
struct FwLiveSearchResult {
    FwLiveSessionInfo mInfo;
    u32 mOpenPublic = 0;
    u32 mOpenPrivate = 0;
    u32 mFilledPublic = 0;
    u32 mFilledPrivate = 0;
    u32 mPropertyCount = 0;
    FwLiveProperty* mpProperties = nullptr;
    u32 mContextCount = 0;
    FwLiveContext* mpContexts = nullptr;
};
struct FwLiveSearchResults {
    u32 mCount = 0;
    FwLiveSearchResult* mpResults = nullptr;
};

/// A server advertised on the locator service.
struct FwLiveServer {
    u32 mServerType = 0;
    FwLiveAddress mAddress;
    FwLiveKeyId mKeyId;
    FwLiveKey mKey;
    u32 mMaxPublic = 0;
    u32 mMaxPrivate = 0;
    u32 mFilledPublic = 0;
    u32 mFilledPrivate = 0;
    u32 mPropertyCount = 0;
    FwLiveProperty* mpProperties = nullptr;
};
/// A filter of the server enumeration.
struct FwLiveServerFilter {
    FwLiveProperty mProperty;
    u32 mComparison = 0;
};

/// An accepted game invitation.
struct FwLiveInvite {
    u64 mFromXuid = 0;
    FwLiveSessionInfo mInfo;
    u32 mIsPrivate = 0;
};

/// One machine's answers; tests set them, the program uses the defaults.
/// The calls a test configuration can make fail, one bit each.
enum FwLiveNetCall : u32 {
    kFwLiveCallSessionCreate = 0x1,
    kFwLiveCallSessionJoin = 0x2,
    kFwLiveCallSessionStart = 0x4,
    kFwLiveCallWriteStats = 0x8,
    kFwLiveCallSetContext = 0x10,
    kFwLiveCallAchievements = 0x20,
    kFwLiveCallRandom = 0x40,  // the random source
};

struct FwLiveNetConfig {
    struct Endpoint {
        u32 mAddress = 0;  // host order
        u16 mPort = 0;
    };
    static constexpr u32 kDiscoveryMax = 8;

    bool mHasRealSocket = true;          // false: datagrams reach the machine only through `takeReal`
    u32 mBindAddress = 0;                // host order; 0: any address
    bool mIsSystemLinkPortBound = true;  // the real socket binds to the system-link port, else to `mPort`
    u16 mPort = 0;                       // 0: any free port
    /// Machines a broadcast also goes to, beside the limited broadcast a socket bound to any address sends.
    Endpoint mDiscovery[kDiscoveryMax];
    u32 mDiscoveryCount = 0;
    s32 mLink = -1;  // -1: the system's answer; 0 down, 1 up
    /// Datagrams lost on sending: every n-th one, and a seeded share; only those `mpLossSelect` picks when
    /// it is given.
    u32 mLossEvery = 0;
    f32 mLossRate = 0.0f;
    u32 mLossSeed = 1;
    bool (*mpLossSelect)(const void* data, u32 size) = nullptr;
    u32 mUpstream = 0;    // the service probe's upstream bits per second
    u64 mUserId = 0;      // this machine's user 0 id (user id and offline id); 0: the sign-in's own
    u32 mPrivileges = 0;  // bit (privilege - 251) held by this machine's users
    bool mFailArbitration = false;
    u32 mFailCalls = 0;                             // FwLiveNetCall bits: these calls fail
    FwLiveList<FwLiveSearchResult> mSearchResults;  // the matchmaking search's answers
    s32 mServiceProperties[4] = {};                 // 0x10008101-0x10008104
    FwLiveList<FwLiveServer> mServers;              // the server enumeration's answers
    FwLiveList<FwLiveFriend> mFriends;
    FwLiveList<u64> mMuted;
    bool mHasHeadset = false;
};

/// Kept per user and view for the process: writes land here, and tests add rows.
void fwLiveStatsAddRow(u32 viewId, u64 xuid, const char* gamertag, s64 rating, u32 columnCount,
                       const FwLiveProperty* columns);
void fwLiveStatsClear();
/// The kept columns of a user's row of a view; false when the view has no row for the user.
bool fwLiveStatsGetRow(u32 viewId, u64 xuid, FwLiveList<FwLiveProperty>& columns);

/// The voice engine: a pass-through of bytes. There is no capture device: the local user has a headset
/// only when the configuration gives one, and speaks only what a test feeds; submitted data counts as
/// played.
class FwLiveVoice {
public:
    static constexpr u32 kTalkerMax = 16;

    explicit FwLiveVoice(const FwLiveNetConfig& config) : mConfig(config) {}

    s32 create(void* focusWindow);
    void release();
    bool isCreated() const { return mIsCreated; }
    s32 startLocalProcessing(u32 user);
    s32 stopLocalProcessing(u32 user);
    s32 startRemoteProcessing(u64 xuid, u32 mode);
    s32 stopRemoteProcessing(u64 xuid);
    s32 registerLocalTalker(u32 user);
    s32 unregisterLocalTalker(u32 user);
    s32 registerRemoteTalker(u64 xuid);
    s32 unregisterRemoteTalker(u64 xuid);
    /// The registered remote talkers into `xuids` (room for `max`); their number.
    u32 getTalkers(u64* xuids, u32 max) const;
    bool isHeadsetPresent(u32 user) const;
    bool isLocalTalking(u32 user) const;
    /// Bytes of the local user's voice waiting to be fetched.
    u32 getDataReady() const { return u32(mCaptured.size()); }
    /// Takes up to `size` bytes of the local user's voice; `size` receives what was taken.
    s32 getLocalChatData(u32 user, void* buffer, u32& size);
    s32 setPlaybackPriority(u64 xuid, u32 user, s32 priority);
    s32 getPlaybackPriority(u64 xuid, u32 user) const;
    s32 submitIncomingChatData(u64 xuid, const void* data, u32 size);
    /// Bytes played of one remote talker.
    u32 getPlayed(u64 xuid) const;
    /// The test configuration's microphone.
    void feed(const void* data, u32 size);

private:
    struct Talker {
        u64 mXuid = 0;
        bool mIsProcessing = false;
        s32 mPriority = 0;
        u32 mPlayed = 0;
    };
    Talker* findTalker(u64 xuid);
    const Talker* findTalker(u64 xuid) const;

    const FwLiveNetConfig& mConfig;
    bool mIsCreated = false;
    bool mIsLocalRegistered = false;
    bool mIsLocalProcessing = false;
    FwLiveList<Talker> mTalkers;
    FwLiveList<u8> mCaptured;
};

class FwLiveNet {
public:
    using Clock = u32 (*)(void* param);  // milliseconds
    static constexpr u32 kMaxPayload = 1024;
    static constexpr u16 kSystemLinkPort = 3074;
    static constexpr u32 kLinkTimeoutMs = 20000;

    FwLiveNet();
    ~FwLiveNet();
    FwLiveNet(const FwLiveNet&) = delete;
    FwLiveNet& operator=(const FwLiveNet&) = delete;

    FwLiveNetConfig& config() { return mConfig; }
    /// The millisecond clock of this machine; the system's counter unless a test gives its own.
    void setClock(Clock clock, void* param);
    u32 now() const;

    // Network.
    /// Starts the network: binds the real socket and draws the machine id. 0, or -1 for a bad record.
    s32 startup(const FwLiveNetStartup& record);
    void cleanup();
    bool isStarted() const { return mIsStarted; }
    s32 socketLayerStartup(u16 version);
    void socketLayerCleanup();
    /// The machine's own address, known once the real socket is bound.
    u32 getTitleAddress(FwLiveAddress& address) const;
    bool isLinkUp();
    u16 getSystemLinkPort() const { return mSystemLinkPort; }
    /// Moves the system-link port; the real socket follows when it is bound to it.
    s32 setSystemLinkPort(u16 port);
    /// `size` bytes from the system's random source; kFwLiveFailed, with zeros, when it has none to give.
    s32 randomBytes(void* out, u32 size);
    /// The test configuration's link bit: a change is announced to the notification listener.
    void setLink(s32 link);
    /// The real socket's port (host order).
    u16 getRealPort() const { return mSocket.getPort(); }
    /// Datagrams the test configuration's loss dropped since the start.
    u32 getLostCount() const { return mLostCount; }
    /// Datagrams dropped since the start because their source sent more than its share.
    u32 getFloodCount() const { return mFloodCount; }

    // Keys and addresses.
    s32 createKey(FwLiveKeyId& id, FwLiveKey& key);
    s32 registerKey(const FwLiveKeyId& id, const FwLiveKey& key);
    s32 unregisterKey(const FwLiveKeyId& id);
    bool isKeyRegistered(const FwLiveKeyId& id) const;
    /// The virtual IPv4 (network order) of a remote machine, one per machine, given a registered key id.
    s32 addressToInAddr(const FwLiveAddress& address, const FwLiveKeyId& keyId, u32& inAddr);
    s32 unregisterInAddr(u32 inAddr);
    u32 getConnectStatus(u32 inAddr);

    // Sockets: every socket of the machine travels over its one real socket.
    s32 socketCreate(s32 family, s32 type, s32 protocol);
    s32 socketClose(s32 socket);
    s32 socketBind(s32 socket, const FwLiveSockAddr& address);
    s32 socketNonBlocking(s32 socket, bool on);
    s32 socketBroadcast(s32 socket, bool on);
    s32 sendTo(s32 socket, const void* data, u32 size, const FwLiveSockAddr& to);
    s32 recvFrom(s32 socket, void* buffer, u32 size, FwLiveSockAddr& from);
    s32 lastError() const { return mLastError; }
    static u16 swap16(u16 value) { return u16(value << 8 | value >> 8); }

    // QoS.
    s32 qosListen(const FwLiveKeyId* id, const void* data, u32 size, u32 bitsPerSecond, u32 flags);
    s32 qosLookup(u32 count, const FwLiveAddress* addresses, const FwLiveKeyId* keyIds, const FwLiveKey* keys,
                  u32 probes, u32 bitsPerSecond, FwLiveQos*& result);
    s32 qosServiceLookup(u32 flags, FwLiveQos*& result);
    s32 qosRelease(FwLiveQos* result);
    /// Takes what arrived: datagrams for the sockets, probes to answer, answers to probes.
    void poll();
    /// Takes one datagram as the real socket delivered it: the layer's header is checked and its source's
    /// share of the traffic, then it goes to the socket of its port, or is a probe or an answer. A probe is
    /// answered with no more data than its own size leaves room for.
    void takeReal(const u8* datagram, u32 size, u32 address, u16 port);

    // Sessions.
    s32 sessionCreate(u32 flags, u32 user, u32 publicSlots, u32 privateSlots, u64& nonce,
                      FwLiveSessionInfo& info, intptr_t& handle);
    s32 sessionJoinLocal(intptr_t handle, u32 count, const u32* users, const u32* privateSlots);
    s32 sessionLeaveLocal(intptr_t handle, u32 count, const u32* users);
    /// Slots are counted by kind, not enforced; a member who is in already stays one member.
    s32 sessionJoinRemote(intptr_t handle, u32 count, const u64* xuids, const u32* privateSlots);
    s32 sessionLeaveRemote(intptr_t handle, u32 count, const u64* xuids);
    s32 sessionModify(intptr_t handle, u32 flags, u32 publicSlots, u32 privateSlots);
    s32 sessionStart(intptr_t handle);
    s32 sessionEnd(intptr_t handle);
    s32 sessionDelete(intptr_t handle);
    /// New session information with this machine as host.
    s32 sessionMigrateHost(intptr_t handle, u32 user, FwLiveSessionInfo& info);
    /// Sized call: a too small `size` gives 122 and the size needed; then the registrants record (a count
    /// and that many user ids) is written.
    s32 sessionArbitrationRegister(intptr_t handle, u32 flags, u64 nonce, u32& size, void* results);
    s32 sessionWriteStats(intptr_t handle, u64 xuid, u32 count, const FwLiveStatsWrite* views);
    /// Sized call: the matchmaking search's answers from the configuration.
    s32 sessionSearch(u32 query, u32 user, u32 maxResults, u32 propertyCount, u32 contextCount,
                      const FwLiveProperty* properties, const FwLiveContext* contexts, u32& size,
                      void* results);
    s32 closeHandle(intptr_t handle);

    /// A local session record, as tests read it.
    struct Session {
        struct Member {
            u64 mXuid = 0;
            u32 mUser = 0;
            bool mIsLocal = false;
            bool mIsPrivate = false;
        };
        bool mIsUsed = false;
        u32 mFlags = 0;
        u32 mUser = 0;
        u32 mPublicSlots = 0;
        u32 mPrivateSlots = 0;
        u64 mNonce = 0;
        FwLiveSessionInfo mInfo;
        FwLiveList<Member> mMembers;
        u32 mStarts = 0;
        u32 mEnds = 0;
        bool mIsStarted = false;
        u32 mViewsWritten = 0;
    };
    static constexpr u32 kSessionMax = 8;
    static constexpr u32 kSessionViewMax = 100;  // statistics views one session accepts
    const Session* getSession(intptr_t handle) const;
    u32 getSessionCount() const;

    // Locator service.
    s32 locatorStart(u32 titleId, u32 a, u32 b, const char* name);
    void locatorStop();
    bool isLocatorStarted() const { return mIsLocatorStarted; }
    const char* getLocatorName() const { return mLocatorName; }
    s32 locatorAdvertise(u32 user, u32 serverType, const FwLiveKeyId& keyId, const FwLiveKey& key,
                         u32 publicTotal, u32 privateTotal, u32 publicFilled, u32 privateFilled,
                         u32 propertyCount, const FwLiveProperty* properties, FwLiveOverlapped& overlapped);
    s32 locatorWithdraw(FwLiveOverlapped& overlapped);
    /// The advertisement the locator holds, as tests read it.
    struct Advertisement {
        bool mIsAdvertised = false;
        u32 mServerType = 0;
        FwLiveKeyId mKeyId;
        u32 mSlots[4] = {};  // public total, private total, public filled, private filled
        FwLiveList<u32> mPropertyIds;
    };
    const Advertisement& getAdvertisement() const { return mAdvertisement; }
    s32 locatorServiceProperties(u32 user, u32 count, FwLiveProperty* properties,
                                 FwLiveOverlapped& overlapped);
    /// An enumerator over the configured servers: the size one call of `enumerate` needs in `size`.
    s32 locatorCreateServerEnumerator(u32 user, u32 maxResults, u32 idCount, const u32* ids, u32 filterCount,
                                      const FwLiveServerFilter* filters, u32& size, intptr_t& handle);
    /// Up to `size` bytes of the enumerator's next records; kFwLiveNoMoreItems once none is left.
    s32 enumerate(intptr_t handle, void* buffer, u32 size, u32& count, FwLiveOverlapped* overlapped);
    /// Completes an operation that was left pending: kFwLivePending once, then its result.
    s32 getOverlappedResult(FwLiveOverlapped& overlapped, u32* result);

    // Users: this machine's view of the process's sign-in.
    u32 getSignInState(u32 user) const;
    /// The user's id: the online id of an online user, else the offline id.
    s32 getUserId(u32 user, u64& id) const;
    u64 getOfflineId(u32 user) const;
    s32 checkPrivilege(u32 user, u32 privilege, u32& held) const;
    bool getUserName(u32 user, char* buffer, u32 size) const;

    // Statistics, achievements and presence.
    s32 statsCreateEnumeratorByRank(u32 titleId, u32 firstRank, u32 rows, u32 specCount,
                                    const FwLiveStatsSpec* specs, u32& size, intptr_t& handle);
    s32 statsCreateEnumeratorByXuid(u32 titleId, u64 xuid, u32 rows, u32 specCount,
                                    const FwLiveStatsSpec* specs, u32& size, intptr_t& handle);
    /// Sized call: the statistics of the given users.
    s32 statsRead(u32 titleId, u32 xuidCount, const u64* xuids, u32 specCount, const FwLiveStatsSpec* specs,
                  u32& size, void* results, FwLiveOverlapped* overlapped);
    s32 writeAchievements(u32 count, const u32* users, const u32* ids, FwLiveOverlapped& overlapped);
    const FwLiveList<u32>& getAchievements() const { return mAchievements; }
    s32 setContext(u32 user, u32 id, u32 value);
    s32 setProperty(u32 user, u32 id, u32 size, const void* data);
    /// The last value set; false when none was.
    bool getContext(u32 user, u32 id, u32& value) const;
    bool getProperty(u32 user, u32 id, FwLiveList<u8>& data) const;

    // Friends, mute list and screens.
    s32 friendsCreateEnumerator(u32 user, u32 start, u32 count, u32& size, intptr_t& handle);
    bool areFriends(u32 user, u64 xuid) const;
    bool isMuted(u32 user, u64 xuid) const;
    s32 showGameInvite(u32 user, u32 count, const u64* xuids);
    s32 showPlayerReview(u32 user, u64 xuid);
    u32 getInviteScreens() const { return mInviteScreens; }
    u32 getReviewScreens() const { return mReviewScreens; }

    // Invitations.
    /// The test configuration's accepted invitation: kept for the user and announced to the listener.
    void acceptInvite(u32 user, const FwLiveInvite& invite);
    s32 getAcceptedInvite(u32 user, FwLiveInvite& invite) const;

    FwLiveVoice& voice() { return mVoice; }

private:
    /// A share of the traffic: tokens of bytes that refill at a rate up to a burst.
    struct Budget {
        f32 mTokens = 0.0f;
        u32 mTime = 0;  // milliseconds of the last take
        bool mIsFilled = false;
        /// Takes `cost` bytes at `time`; false, taking nothing, when the share has less.
        bool take(f32 cost, u32 time, f32 rate, f32 burst);
    };
    struct Link;
    struct SocketState;
    struct Lookup;
    struct Enumerator;

    bool openRealSocket();
    s32 fail(s32 error);
    Link* findLink(u32 inAddr);
    Link* linkFor(u32 address, u16 port, const u8* machineId, bool isTitle);
    SocketState* socketOf(s32 socket);
    bool isLost(const Link& link) const;
    bool dropOnSend(const void* data, u32 size);
    /// Whether a real datagram of `size` bytes from `link` is within its share (and, from a machine the
    /// title never asked for, within the share of all such machines).
    bool takeBudget(Link& link, u32 size);
    s32 sendReal(u8 protocol, u16 sourcePort, u16 destinationPort, const void* data, u32 size, u32 address,
                 u16 port);
    void answerProbe(const u8* payload, u32 size, u32 address, u16 port);
    void takeAnswer(const u8* payload, u32 size);
    void expireLookups();
    Session* sessionOf(intptr_t handle);
    /// Whether a member who asks for a private slot gets one.
    bool grantsPrivate(const Session& session, bool wantsPrivate) const;
    intptr_t addEnumerator(FwLiveList<u8> records, u32 recordSize, u32 perCall);
    s32 enumerateStats(Enumerator& enumerator, void* buffer, u32 size, u32& count);

    FwLiveNetConfig mConfig;
    Clock mpClock = nullptr;
    void* mpClockParam = nullptr;
    FwLiveNetStartup mStartup;
    bool mIsStarted = false;
    bool mIsSocketLayerStarted = false;
    FwUdpSocket mSocket;
    u8 mMachineId[8] = {};
    u16 mSystemLinkPort = kSystemLinkPort;
    s32 mLastError = 0;
    u32 mSendCount = 0;
    u32 mLostCount = 0;
    u32 mFloodCount = 0;
    Budget mStrangers;  // the share of every machine the title never asked for
    u32 mLossState = 1;
    s32 mLinkSeen = -1;     // the system's last answer
    u32 mLinkReadTime = 0;  // when it was read
    bool mIsLinkRead = false;

    struct KeyEntry {
        FwLiveKeyId mId;
        FwLiveKey mKey;
    };
    FwLiveList<KeyEntry> mKeys;
    std::list<Link, ZeStaticAllocator<Link>> mLinks;
    u32 mNextVirtual = 1;
    std::list<SocketState, ZeStaticAllocator<SocketState>> mSockets;

    struct Listen {
        bool mIsOn = false;
        FwLiveKeyId mId;
        FwLiveList<u8> mData;
    };
    Listen mListen;
    std::list<Lookup, ZeStaticAllocator<Lookup>> mLookups;
    u32 mNextLookup = 1;

    Session mSessions[kSessionMax];
    bool mIsLocatorStarted = false;
    char mLocatorName[64] = {};
    Advertisement mAdvertisement;
    std::list<Enumerator, ZeStaticAllocator<Enumerator>> mEnumerators;
    intptr_t mNextHandle = 0x100;

    FwLiveList<u32> mAchievements;
    struct Setting {
        u32 mUser = 0;
        u32 mId = 0;
        FwLiveList<u8> mData;
    };
    FwLiveList<Setting> mContexts;
    FwLiveList<Setting> mProperties;
    u32 mInviteScreens = 0;
    u32 mReviewScreens = 0;
    bool mHasInvite = false;
    u32 mInviteUser = 0;
    FwLiveInvite mInvite;
    FwLiveVoice mVoice{mConfig};
};
