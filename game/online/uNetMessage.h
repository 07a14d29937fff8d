#pragma once
// The versus message list of an online match: a two-entry ring of pending messages with their weights,
// the repeat block, the entry animation and the free-for-all ranks.
#include "GameRule.h"
#include "cUnit.h"

class uModel;

#include <atomic>

class uNetMessage : public cUnit {
    ZE_CLASS(uNetMessage, cUnit)
public:
    static constexpr u32 kArgMax = 7;
    static constexpr u32 kPostLogMax = 16;
    static constexpr u32 kParamNum = 8;
    static constexpr u32 kLineNum = 5;
    static constexpr u32 kMsgNum = 96;
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kColourSlotNum = 32;
    static constexpr u32 kMsgColNum = 5;
    static constexpr f32 kRepeatBlock = 105.0f;  // frames
    static constexpr f32 kShowLight = 60.0f;     // frames a weight-0 message shows
    static constexpr f32 kShowHeavy = 105.0f;
    static constexpr f32 kCutTime = 10.0f;
    static constexpr f32 kLineHeight = 30.0f;
    static constexpr f32 kReentryRefresh = 15.0f;  // frames  // style 0 of every language
    static constexpr const char* kCueBank = "SYSTEM\\SYSTEM_01\\SYSTEM_01";
    enum EntryState : u32 { StateNew, StateShown, StateLeaving, StateFading, StateFixed = 255 };
    enum Msg : s32 {
        MsgLowPointsTeam = 22,
        MsgLowPointsOwn = 23,
        MsgLowPointsPlayer = 24,
        MsgOvertime = 49,
        MsgLowLife = 53,
        MsgEggKeepTeam = 55,
        MsgEggKeepTeamShared = 56,
        MsgEggKeepPlayer = 57,
        MsgCarryGoalTeam = 58,
        MsgCarryGoalOwn = 59,
        MsgOtherDone = 25,
        MsgOwnDone = 26,
        MsgSideDone = 27,
        MsgCountdownFirst = 28,
        MsgCountdownLast = 30,
        MsgReentry = 31,
        MsgPersonal = 80,
        MsgItemTaken = 81,
        MsgItemLost = 82,
        MsgSpecialTaken = 83,
        MsgWeapon = 86,
    };

    /// One posted message with its player or value arguments.
    struct Post {
        u32 mNo = 0;
        u32 mArgNum = 0;
        s32 mArg[kArgMax] = {};
    };

    /// One message of the ring; all zero when empty.
    struct Entry {
        s32 mMsgNo = 0;
        u32 mColour = 0;
        u32 mState = StateNew;
        f32 mY = 0.0f;
        f32 mAlpha = 0.0f;
        s32 mParams[kParamNum] = {};
        s32 mLineWidth[kLineNum] = {};
        s32 mWeight = 0;
    };

    uNetMessage();
    ~uNetMessage() override = default;

    /// The page "Taisen Message".
    void registerProperties(ZePropertyList& list) override;
    /// The match end's reset, the repeat block and the display timer of the ring.
    void move() override;
    /// While the battle runs: the entry animation and the ranks.
    void move3() override;
    /// While the battle runs: the list's entries, the name tags of team-mates and of the enemy the local
    /// player aims at (blinking in some actions, with a talking marker), and the own point tag.
    void draw(cTrans* context) override;

    /// Posts message `no` with up to seven arguments (the rest are dropped) to the message list of the
    /// network's message unit, through the filters of `filterPost`.
    static void postMessage(u32 no, const s32* args, u32 argNum);
    static void postMessage(u32 no, s32 arg0) { postMessage(no, &arg0, 1); }
    static void postMessage(u32 no, s32 arg0, s32 arg1) {
        const s32 args[] = {arg0, arg1};
        postMessage(no, args, 2);
    }

    /// The posts since the last `clearPostLog` (at most kPostLogMax are kept).
    static u32 getPostNum();
    static const Post& getPost(u32 index) { return sPostLog[index]; }
    static void clearPostLog() { sPostNum = 0; }

    /// The revive filter, the personal messages and the rewrites of 25-27 and 80-86, then `requestEntry`.
    void filterPost(s32 msgNo, const s32 (&params)[kParamNum]);
    /// The drop rules and the weight test; a survivor goes through `sVelderNetwork::pushNetMessage`.
    void requestEntry(s32 msgNo, const s32 (&params)[kParamNum]);
    /// Writes the message into the ring (the caller holds the network's lock).
    void pushEntry(s32 msgNo, const s32 (&params)[kParamNum], s32 weight);
    /// The ring, the timers, the warning state and the reports cleared; the default colours and last rank.
    void reset();
    /// Stores a death or take report unless one is pending this frame.
    void setDeathReport(u8 victim, u8 killer, s32 cause);
    void setTakeReport(u8 taker, u8 loser, s32 objectId);

    /// A take between two players with live characters that concerns the local player or his team.
    void postTakeMessage(u32 taker, u32 loser, s32 objectId);
    /// The message of a death by who killed whom and by what; the kill cues of the local player. A killer
    /// outside 0-15 counts as none.
    void postDeathMessage(u32 victim, u32 killer, s32 cause);

    /// The entries slid and faded by `step` frames in display order.
    void animateEntries(f32 step);
    /// Competition ranks of the active players' scores in rules 1 and 10.
    void computeRanks();

    enum ScriptMode : u32 { ModeAtEntry, ModeCentred, ModeMeasure };
    /// Runs the entry's script: drawn at the entry's own position (tags), centred in the list, or only
    /// measured into the entry's line widths (the point-tag flag follows its SCORE and SIGNED codes).
    void drawScript(Entry& entry, u32 mode, cTrans* context);
    /// The name tag of `player` centred at (x, y) in 1280 x 720 units; the width drawn.
    s32 drawNameTag(cTrans* context, s32 player, f32 x, f32 y, u32 colour);
    /// The point tag of `points` at (x, y).
    void drawPointTag(cTrans* context, s32 points, f32 x, f32 y);
    /// Character cell (width and height) of font style `style`; style 0's for other values.
    static void getFontCell(u32 style, f32& width, f32& height);

    /// The weight of `msgNo` under `gameRule`; 0 outside the tables.
    static s32 getWeight(s32 msgNo, u32 gameRule);
    /// Colour slot `slot` (0x00RRGGBB); white outside the table.
    static u32 getColourSlot(u32 slot);
    /// The light team colour of `teamKind` 0-3 (0xAARRGGBB); white for other teams.
    static u32 getTeamColour(s32 teamKind);
    static s32 getWeaponMessage(s32 id);
    static s32 getItemKindMessage(s32 kind);
    static bool isSpecialItemKind(s32 kind) { return kind == 224 || kind == 226; }
    static s32 getObjectCauseMessage(s32 cause);
    static bool isFreeForAll();
    /// True when exactly one data post is not owned by `player`'s team.
    static bool isLastDataPost(s32 player);
    static bool isBattleRunning();

    const Entry& getEntry(u32 index) const { return mEntry[index & 1]; }
    /// Player `player`'s rank; 0 outside 0-15.
    s32 getRank(s32 player) const { return player >= 0 && u32(player) < kPlayerNum ? mRank[player] : 0; }

    u32 mListNo = 0;
    f32 mTimer = 0.0f;
    f32 mReqTimer = 0.0f;
    u32 mSaveMsgNo = 0;
    u32 mDispTop = 0;
    u32 mSetIndex = 0;
    u32 mSetNum = 0;
    Entry mEntry[2];
    u32 mTimeCount = 0;
    enum WarningStep : u32 { WarnWaiting, WarnChecking, WarnDone };
    u32 mWPGRno = WarnWaiting;
    u32 mWPGFlag = 0;
    u32 mReviveFlag = 0;
    f32 mReviveTimer = 0.0f;
    u32 mMsgCol[kMsgColNum] = {};
    s32 mRank[kPlayerNum] = {};
    s32 mLastRank = 1;
    s32 mDeathCause = 0;
    u8 mDeathVictim = 0;
    u8 mDeathKiller = 0;
    u8 mIsDeathPending = 0;
    s32 mTakeObjectId = 0;
    u8 mTaker = 0;
    u8 mLoser = 0;
    u8 mIsTakePending = 0;
    u8 mIsActive = 0;
    u8 mIsPointTagOn = 0;
    u16 mTagBlink[kPlayerNum] = {};
    s32 mVoiceHold[kPlayerNum] = {};

private:
    friend class NetScriptPainter;
    /// The screen point over `unit` where its tag goes (1280 x 720 units), at joint 10 or (`byKind`) the
    /// joint of the unit's kind; false when it is not in view.
    bool placeTag(cTrans* context, const uModel& unit, f32 height, bool byKind, f32& x, f32& y) const;
    /// Every 15 frames while the local player waits to re-enter: message 31 with the seconds left.
    void countReentry(f32 step);
    /// Once per player, team or match and battle half: low points, short egg keep time; own ones cued.
    void checkWarnings();
    static bool hasLiveCharacter(u32 player);
    void playCue(s32 number);
    static f32 showTime(s32 weight);

    static Post sPostLog[kPostLogMax];
    static std::atomic<u32> sPostNum;
};
