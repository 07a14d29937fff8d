#pragma once
// The game's session system: typed sends of game messages, the dispatch of received ones, each peer's
// round trip and message rate, the conditions that end a session, and peers joining and leaving.
#include "cNetReceivedList.h"
#include "sNetwork.h"

class cNetCharacterControl;
class uCharacter;
class uNetMessage;

class sVelderNetwork : public sNetwork {
    ZE_CLASS(sVelderNetwork, sNetwork)
public:
    static constexpr u32 kPlayerNum = 16;
    static constexpr f32 kStallLimit = 1000.0f;           // frames
    static constexpr f32 kDelayCheckInterval = 299.699f;  // network ticks
    static constexpr f32 kRecvNumGood = 29.9699f;         // character messages per interval
    static constexpr s32 kConditionMax = 6;
    static constexpr s32 kConditionStart = 5;
    static constexpr u32 kInboxNum =
        64;  // character messages of a player between two moves of its controller
    /// Application error codes of `setAppError`.
    enum AppError : s32 {
        AppErrorMessage = 5,
        AppErrorItemListFull = 8,
        AppErrorSendQueueFull = 10,
        AppErrorRuleListFull = 12,
    };
    /// Delay levels of `getDelayLevel`.
    enum Delay : u32 { DelayGood = 0, DelayFair = 1, DelayPoor = 2 };

    /// A notice of the network layer, kept for the screens.
    struct Notice {
        u32 mNum = 0;  // notices given
        s32 mPlayer = -1;
        u32 mAttacker = 0;
        u32 mValue = 0;
    };

    /// Registers the peer handlers with the network layer.
    sVelderNetwork();
    ~sVelderNetwork() override;

    void registerProperties(ZePropertyList& list) override;
    /// The session view, flush and receive; the frame clock, the session's end conditions and the delays.
    void move() override;
    void clearError() override { clearErrors(); }
    bool isErrorOccured() const override { return isError(); }
    /// Converts and dispatches every message the layer received; the last handler's answer, false when
    /// nothing arrived.
    bool receiveAll() override;
    /// Queues `message` in network order with its type's length; false, with application error 10, when
    /// the queue is full.
    virtual bool sendPacket(u8* message, bool reliable);
    /// On the controller's own thread, moves the character messages that arrived for player `player` into
    /// `controller`'s queue: each offered to its score handler, the done ones purged, then queued. True when
    /// any arrived.
    bool takeCharacterMessages(s32 player, cNetCharacterControl& controller);
    /// Forgets the character messages that arrived for player `player` before its controller started.
    void clearCharacterMessages(s32 player);

    /// The network or an application error is recorded.
    bool isError() const { return mErrorOccured || mIsAppliErrorOccured; }
    /// Forgets both errors and the application code, under the lock.
    void clearErrors();
    /// Records application error `code` under the lock; a later one overwrites the code.
    void setAppError(s32 code);
    bool isAppError() const { return mIsAppliErrorOccured; }
    s32 getAppError() const { return mAppNetErrorCode; }
    /// 0 for the own index; else by player `index`'s round trip: below 0.08 s 0, above 0.45 s 2, else 1.
    u32 getDelayLevel(s32 index) const;

    /// Sends character message `type` built on the 552-byte `message` template: the control word, the
    /// key seed, the clock and the state word's low 26 bits written first; `thinkPlNo` is the player number
    /// of the think's messages. True without sending below two members or unsynchronised; else
    /// `sendPacket`'s answer.
    bool sendAction(u32 type, u32 subKind, const cNetCharacterControl* controller, u32 thinkPlNo,
                    const uCharacter* character, bool reliable, const u8* message);
    /// The requested mode and action at 64 and 65 and the life at 60 (body offsets), then `packMove`.
    static void packState(u8* message, const uCharacter* character);
    /// The movement block (body offsets 12-59) and bits 26-29 of the state word.
    static void packMove(u8* message, const uCharacter* character);

    /// A peer joined: the own personal rule is sent, and by the host the session rule.
    static void onPeerJoined(s32 index);
    /// A peer left: its record invalidated, its character stopped once every instance exists, the notice.
    static void onPeerLeft(s32 index, s32 host);
    /// Per player the round trip, and every interval the message rate's condition points.
    void checkPacketDelay();
    /// Unless an invite is pending or being processed, takes an accepted one from the layer: the flags set
    /// and the inviting user's index and flag handed to the storage system; otherwise both flags cleared.
    void checkInvite();

    /// The versus message unit while it exists and shows messages.
    uNetMessage* getShownVersusMessage() const;
    /// The kill notice of a give-up (player, attacker, the ridden mech's code).
    void noticeKill(u32 player, u32 attacker, u32 rideCode);
    /// Stores `value` for `player` (0-15) under the lock.
    void setPlayerValue(s32 player, s32 value);
    /// With a shown versus message unit, raises its re-entry flag under the lock: the unit then counts the
    /// local player's wait down.
    void resetVersusMessages();
    /// Writes a versus message into the message unit's list under the lock; nothing without the unit.
    void pushNetMessage(s32 msgNo, const s32 (&params)[8], s32 weight);
    /// A take to the message unit while it exists and the match runs.
    void postTakeMessage(u32 taker, u32 loser, s32 objectId);

    bool mIsAppliErrorOccured = false;
    s32 mAppNetErrorCode = 0;
    bool mIsInMissionE0 = false;         // received item messages are processed
    bool mIsAllInstanceCreated = false;  // every player's character exists
    f32 mPacketRTT[kPlayerNum] = {};     // seconds
    f32 mPacketDelayCheckIntervalTimer = 0.0f;
    s32 mPacketRecvNum[kPlayerNum] = {};  // character messages of the interval
    s32 mPacketConditionPts[kPlayerNum] = {};
    uNetMessage* mpNetMessage = nullptr;  // not owned
    bool mIsInviteReq = false;
    bool mNowInvite = false;
    bool mInviteFlag = false;
    bool mIsOwnPlayerLeft = false;
    u64 mMainClock = 0;
    f32 mStallTimer = 0.0f;  // frames the main clock stood still

    s32 mPlayerValue[kPlayerNum] = {};
    u8 mIsVersusMessageDisp = 0;  // versus messages are shown
    Notice mKillNotice;

private:
    /// Hands one received message in host order to its destination; false when it was dropped. Character
    /// messages wait in their player's inbox, which the network thread only appends to.
    bool dispatch(u8* message);
    /// The session must end: the main clock `stalled` long enough while the file queue is busy, the
    /// screen-mode toggle or a window interruption.
    bool mustEndSession(bool stalled);

    cNetReceivedList<kInboxNum> mInbox[kPlayerNum];  // under the lock
};
