#pragma once
// The game's network system: the unit messages controllers send and receive, and what the game asks of
// the session.
#include "cNetGameMessage.h"
#include "sNetwork.h"

class cThink;
class uCharacter;
class uControl;
class uNetMessage;

class sVelderNetwork : public sNetwork {
    ZE_CLASS(sVelderNetwork, sNetwork)
public:
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kSentKeep = 64;
    /// Application errors of `setAppError`.
    enum AppError : s32 { AppErrorMessage = 5 };
    /// Link ratings.
    enum Link : u32 { LinkGood = 0, LinkFair = 1, LinkPoor = 2 };

    /// A notice of the network layer, kept for the screens.
    struct Notice {
        u32 mNum = 0;  // notices given
        s32 mPlayer = -1;
        u32 mAttacker = 0;
        u32 mValue = 0;
    };

    sVelderNetwork() = default;
    ~sVelderNetwork() override = default;

    /// Whether `player` is this machine's player.
    bool isMyIndex(s32 player) const { return player == getMyIndex(); }

    /// Copies the 552-byte `message`, stamps its header (kind, reliable flag and sub-channel at 24, the
    /// character's key seed at 32, the clock at 36, the group and ride bytes, control status, the think's
    /// player slot and the ride-off reason in the word at 40) and sends it; the copy is kept for
    /// `getSent`. The send's answer, or 1 with fewer than two members or no session.
    s32 sendAction(u32 kind, u32 subChannel, const uControl* controller, const cThink* think,
                   const uCharacter* character, bool reliable, const u8* message);
    /// Life at 92, the requested mode and action at 96 and 97, then `packMove`.
    static void packState(u8* message, const uCharacter* character);
    /// Position at 44, angles at 56, target at 68, the move direction as three s16 x 32767 at 80, the state
    /// bits 26-29 of the word at 40, the weapons' item indices at 88-90 and the extra bits of byte 91.
    static void packMove(u8* message, const uCharacter* character);
    /// The receive pump's routing of one unit message to the player controller of the slot it names:
    /// refused (false) when it is no acceptable unit message, names this machine's own slot or a slot
    /// without a created or alive controller, or the queue is full.
    bool routeUnitMessage(const u8* message, u32 size);

    /// Records an application error.
    void setAppError(s32 code);
    bool isAppError() const { return mIsAppliErrorOccured != 0; }
    /// An application or network error is pending.
    bool isError() const override { return isAppError() || hasError(); }
    /// Both errors forgotten.
    void clearError() override;
    s32 getAppError() const { return mAppNetErrorCode; }
    /// The link rating of `player`: good below 0.08 and for this machine's slot, fair up to 0.45, poor
    /// above; good for a number outside the slots.
    u32 getLinkRating(s32 player) const;
    /// The versus message unit while it exists and shows messages.
    uNetMessage* getShownVersusMessage() const;
    /// A death to the versus messages (player, attacker, attacker's unit code).
    void tellVersusDeath(u32 player, u32 attacker, u32 unitCode);
    /// The kill notice of a give-up (player, attacker, the ridden mech's code).
    void noticeKill(u32 player, u32 attacker, u32 rideCode);

    /// The copies of the messages sent since `clearSent` (the first kSentKeep).
    u32 getSentNum() const { return mSentNum < kSentKeep ? mSentNum : kSentKeep; }
    const u8* getSent(u32 index) const { return mSent[index % kSentKeep]; }
    void clearSent() { mSentNum = 0; }

    /// Stores `value` for `player` (0-15) under the lock.
    void setPlayerValue(s32 player, s32 value);
    /// With a shown versus message unit, its messages start over (under the lock).
    void resetVersusMessages();

    u8 mIsAppliErrorOccured = 0;
    u8 mIsInMissionE0 = 0;         // the online chapter runs its mission
    u8 mIsAllInstanceCreated = 0;  // every player's instance of the match exists
    s32 mPlayerValue[kPlayerNum] = {};
    u8 mIsVersusReset = 0;
    s32 mAppNetErrorCode = 0;
    f32 mLinkValue[kPlayerNum] = {};         // each player's link measure
    uNetMessage* mpVersusMessage = nullptr;  // not owned
    u8 mIsVersusMessageDisp = 0;
    Notice mVersusDeath;
    Notice mKillNotice;

private:
    u8 mSent[kSentKeep][cNetGameMessage::kSize] = {};
    u32 mSentNum = 0;
};
