#pragma once
// The online lobby screen: the menus before a match, the data they share, the member list and the routines
// that keep the session rule and the players' personal rules in step. Its state S (byte 1 of the routine
// word) tells the chapter the result: 12 start, 13 and 14 leave, 15 a network error.
#include "FwLiveNet.h"
#include "cPersonalRule.h"
#include "cSearchCondition.h"
#include "cSessionRule.h"
#include "cSessionSearchList.h"
#include "uSprLayout.h"

#include <array>
#include <vector>

class cPlayer;
struct FwLiveServer;
class rTexture;
class uFade;

/// One row of the lobby's member display.
struct memberDisplayEntry {
    u8 isValid = 0;
    u8 isInvited = 0;  // an invited player or a reserved private slot
    u32 ID = kNone;    // the personal-rule index
    char name[cPersonalRule::kNameLength] = {};
    s32 rank = 0;  // the personal rule's rank + 1
    u8 isLobby = 0;

    static constexpr u32 kNone = 255;
};

class uIdNetLobby00 : public uSprLayout {
    ZE_CLASS(uIdNetLobby00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 21;
    static constexpr const char* kBackdropTexture = "etc\\online\\online_bg_BM";
    static constexpr u32 kMemberNum = 16;
    static constexpr u32 kWindowRows = 8;
    static constexpr u32 kContentNum = 32;
    static constexpr u32 kPageNum = 16;
    static constexpr u32 kFadeLine = 30;
    static constexpr s32 kStageMax = 21;

    /// The states S the chapter acts on.
    enum Exit : u8 { ExitStart = 12, ExitLeave = 13, ExitTitle = 14, ExitError = 15 };
    /// The lobby states S.
    enum State : u8 {
        StateOpening = 0,
        StateInvitation = 1,
        StateRematch = 2,
        StateFirstCharSelect = 3,
        StateTopMenu = 4,
        StateMenu = 5,
        StateMemberList = 6,
        StateMatchStart = 7,
        StateBackToLobby = 8,
        StatePreMatch = 10,
        StateStartMatch = 12,
        StateLeft = 13,
        StateError = 15,
        StateTopMenuLink = 16,
        StateTopMenuServer = 18,
        StateNum = 19,
    };
    /// The lobby modes: bits of the network system's flag word.
    enum Mode : u32 { ModeLive = 0x4, ModeLink = 0x8, ModeServer = 0x10 };
    /// `Status` of the running menu.
    enum MenuStatus : u32 { StatusRunning, StatusMemberList, StatusTopMenu };
    /// Bits of message word A.
    enum MessageA : u32 {
        MessageDecide = 0x2,
        MessageBack = 0x4,
        MessageSearching = 0x20,
        MessageNotice = 0x40,
        MessageStartAsked = 0x400,
        MessageHostLeave = 0x800,
        MessageClientLeave = 0x1000,
        MessageUnlockCharacter = 0x4000,
        MessageUnlockPattern = 0x8000,
        MessageStartFailed = 0x20000,
        MessageFull = 0x100000,
        MessageClosed = 0x200000,
        MessageJoinFailed = 0x400000,
        MessageHostGone = 0x800000,
        MessageBadStage = 0x1000000,
    };
    /// Bits of message word B.
    enum MessageB : u32 {
        MessageCreating = 0x1,
        MessageCreateFailed = 0x4,
        MessageJoining = 0x8,
        MessageMember = 0x20,
        MessageOtherVersion = 0x100,
        MessageSessionLost = 0x200,
    };
    /// Bits of `mHeaderBits`: the headings shown.
    enum Header : u32 {
        HeaderRank = 0x2,
        HeaderPlayer = 0x4,
        HeaderServer = 0x10,
        HeaderServerSearch = 0x20,
        HeaderServerHost = 0x40,
        HeaderServerCustom = 0x80,
        HeaderSearch = 0x100,
        HeaderCustom = 0x200,
        HeaderHost = 0x400,
        HeaderBoards = 0x800,
        HeaderHostRules = 0x8000,
        HeaderEditing = 0x10000,
        HeaderBoardList = 0x20000,
    };
    /// The system sounds.
    enum Sound : s32 { SoundCursor = 0, SoundDecide = 1, SoundCancel = 2, SoundRefuse = 6 };
    /// The hint flags.
    enum Hint : u32 { HintDecide, HintBack, HintRefresh, HintYes, HintNo, HintReview, HintInvite, HintNum };

    /// Not yet set up; `retry`: rebuild the waiting room of the match before.
    uIdNetLobby00() : uIdNetLobby00(false, 0) {}
    uIdNetLobby00(bool retry, u32 ignored);
    /// The backdrop textures released, system flag 0x40 cleared.
    ~uIdNetLobby00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Drops the sub-units that are no longer alive.
    void move3() override;
    /// Unless fixed, the lobby and each sub-unit it holds are asked to end.
    void kill() override;
    /// Layout 21 and the backdrop texture.
    bool setup() override;
    void update() override;

    virtual void playSound(s32 number);

    // The state bytes.
    u32 getLobbyState() const { return getRnoByte(1); }
    u32 getSubState() const { return getRnoByte(2); }
    u32 getSubSubState() const { return getRnoByte(3); }
    void setLobbyState(u32 state) { setRnoByte(1, state); }
    void setSubState(u32 state) { setRnoByte(2, state); }
    void setSubSubState(u32 state) { setRnoByte(3, state); }
    /// S with S2, S3 and R cleared.
    void enterState(u32 state);
    u32 getStep() const { return mLocalRno & 0xFF; }
    void setStep(u32 step) { mLocalRno = (mLocalRno & ~0xFFu) | (step & 0xFF); }
    /// The running lobby mode bit (0x4, 0x8 or 0x10); 0 when none is set.
    static u32 getLobbyMode();
    static bool isLobbyMode(u32 mode) { return (getLobbyMode() & mode) != 0; }
    /// The lobby screens' colour of team 0-3 (red, blue, green, yellow); white for another team.
    static u32 getTeamColour(s32 team);

    // Inputs of this frame.
    bool isDecideInput() const;
    /// Decide in an editor, where a click on a row only selects it: A, a click on the decide hint or Enter.
    bool isDecideButtonInput() const;
    /// Decide at a notice or a question window: A, a left click anywhere or Enter.
    bool isNoticeDecideInput() const;
    bool isCancelInput() const;
    bool isAnyKeyInput() const;

    // Cursors.
    /// Down (pad directions or the right stick by `padDirections`, or the Down key) past `max` gives
    /// `min`, up below `min` gives `max`; sound 0 on a move.
    static s32 listCursor(s32 value, s32 max, s32 min, bool padDirections);
    /// A value stepped by the pad, the keys (list flag) or a click on the named arrow items.
    s32 stepValue(s32 value, s32 max, s32 min, const char* rightItem, const char* leftItem, bool list);
    s32 toggleValue(s32 value, const char* rightItem, const char* leftItem, bool list);
    /// The stage cursor over 0-21: stage 1 never, and the skips of rules 4 and 7.
    s32 stepStage(s32 value, s32 min, s32 rule, const char* rightItem, const char* leftItem, bool list);
    /// A menu cursor by the pad word, wrapping.
    s32 stepCursor(s32 value, s32 max, s32 min, bool vertical);

    // Session rule and search.
    void setDefaultSessionRule();
    /// The stored filter copied in; its rule's position in the rule display order, -1 when not listed.
    s32 loadFilter();
    /// A fresh search: no session chosen, both lists empty, the custom menu's cursor home, the filter
    /// loaded, the first entry shown and the rules at their defaults.
    void restartSearch();
    /// The query's contexts and properties from the filter, handed to the network layer.
    void setConditionSearch();
    /// The query set, then the search started; the layer's answer.
    s32 searchSessions();
    /// The session's version, country and rule settings as locator properties (lobby mode 0x10 only).
    void describeSession(const cSessionRule& rule);
    /// Moves the visible session list to the asked page: 1, or the layer's answer to a new search.
    s32 updateSessionList();
    /// The found sessions' players.
    s32 sumFoundPlayers();
    bool isTeamRule(s32 rule) const;
    s32 getColumnCount(s32 n) const;
    /// The position of `rule` in the rule display order; -1 when not listed.
    static s32 getRuleOrder(s32 rule);

    // Session mode and searchable values.
    void setSessionMode();
    void setSearchContexts();
    void publishSessionProperties(const cSessionRule& rule);
    /// The rule code of `gameRule` (context 3, session property 0).
    static s32 getRuleCode(s32 gameRule);

    // Players and teams.
    void initMyPersonalRule(bool invited);
    void selectMyTeam();
    void applyTeamRequests();
    void assignTeams();
    void chooseTeamLeaders();
    void countTeamMembers();
    /// The team screen's player icons: one row for each valid player, the mark in its team's colour.
    void buildTeamIcons();
    void onMemberCountChange();
    void onHeadsetChange();
    bool isAllReady() const;
    bool isHostWithPlayers() const;
    bool isSelectedPlayerValid() const;

    // Sequences and checks.
    void runEnterSequence();
    void runLeaveSequence();
    /// The session system reset, its online and lobby-mode bits kept.
    static void resetNetwork();
    /// An accepted invitation waits: the session system's invitation flag, or an invite its pump took.
    static bool hasInvitation();
    /// The session system's invitation flag and the pending invite cleared.
    static void clearInvitation();
    void checkConnection();
    void refreshUser() const;
    void showPlayerCard(s32 row) const;
    /// Characters and patterns the rank opens by the unlock table, marked held and new: 0 none, 1 a
    /// character among them, else 2 (patterns only).
    s32 checkUnlocks();
    u8* convertRecord(u8* data, const char* format, u32 length) const;
    bool isSetupState() const;
    bool hasPromptFlags(u32 a, u32 b) const { return (mMessageA & a) != 0 || (mMessageB & b) != 0; }

    // The member list.
    void buildMemberDisplay();
    s32 memberListCursor(s32 index, s32 max, s32 min);
    void placeListRows(bool shown, s32 index, s32 count, s32 windowRow);
    void enterTeamScreen();
    void drawTeamMembers(cTrans* context);
    /// Where the k-th name of `team` goes on the team screen; false for a team past the four.
    static bool teamNamePos(s32 team, s32 k, f32& x, f32& y);

    // Windows and helpers.
    void showTitle(bool shown);
    /// The top menu's rows by lobby mode, `row` highlighted.
    void showTopMenu(bool shown, u32 row);
    /// The value arrows at `y`, spread by the width kind.
    void placeSideArrows(s32 y, bool shown, u32 widthKind);
    void resetCursorItems();
    /// The result notice, then the list's window opened; true when finished.
    bool noticeThenList();
    void showMenuFrame(s32 n);
    void showConfirmWindow(bool shown);
    void showBusyCircles(bool shown);
    void showListHeader(bool shown);
    bool openWindow(u32 kind);
    bool closeWindow(u32 kind);
    bool hitTestHints();
    /// The message a search condition's value draws (base 720 unless `base` is changed); -1 for a number.
    static s32 conditionMessage(u32 type, s32 value, s32& base);
    /// One value of the search conditions, centred at (x, y).
    void drawConditionValue(cTrans* context, u32 type, f32 x, f32 y, u32 colour);
    /// What one custom item of a session rule shows: a number (or -1), else a message of `base`; whether
    /// it is drawn in the locked colour.
    struct RuleValue {
        s32 mNumber = -1;
        s32 mMessage = -1;
        s32 mBase = 720;
        bool mIsLocked = false;
        f32 mHeightScale = 1.0f;  // of the cell, for the longer names of some languages
        bool mHasUnit = false;    // the number 12 left, then its unit (message 48)
    };
    RuleValue ruleValue(const cSessionRule& rule, u32 item) const;
    /// One custom item of `rule`, centred at (x, y) in cells of `cell`.
    void drawRuleValue(cTrans* context, const cSessionRule& rule, u32 item, f32 x, f32 y, f32 cell);
    /// In lobby mode 0x10 a record of another version that cannot be joined.
    bool isUnavailableRecord(const cSessionRule& record) const;
    bool isWideList() const;

    // Hosting: the rule menus, the custom-setting editor, the rule's completion, the session's creation
    // and the server-list pages.
    struct RuleEntry {
        s32 mRule;
        s32 mName;         // message of base 720
        s32 mDescription;  // message of base 720
        s32 mRows;         // custom items always shown
    };
    static const RuleEntry kRuleTable[kGameRuleNum];
    /// The custom items of `rule` in display order; their count into `count`.
    static const u8* ruleItems(s32 rule, u32& count);
    /// The rule of row `row` of rule menu `list`; -1 past the lists.
    static s32 ruleMenuRule(u32 list, u32 row);
    static u32 ruleMenuRows(u32 list);
    /// The object sets of `stage` under the current rule.
    static s32 getObjectSetCount(s32 stage);
    /// The rows the editor offers under the current rule and lobby mode.
    s32 editRuleRows() const;
    bool isRuleItemLocked(u32 item, bool waiting) const;
    /// 0 nothing decided, 1 decided, 2 cancelled.
    s32 pickRule();
    s32 editRule(bool waiting);
    void editRuleItem(u32 item, bool waiting, bool server);
    bool completeRule(bool rematch);
    /// `EachMenu` 2 by S3: the rule menu (2) and the session's creation (3).
    void runHostFlow();
    /// The host flow's steps of S3 1 (given the host-type menu's answer), 2 and 3.
    void hostTypeStep(s32 answer);
    void ruleMenuStep();
    void hostSession();
    /// The session rule and the personal rules reset, back to the rule menu.
    void backToRuleMenu();
    /// In lobby mode 0x10 marks `record` as not joinable; false then.
    bool markUnavailable(cSessionRule& record) const;
    /// Fills the search lists once per locator answer, or from page P when replaying.
    void fillServerList();
    /// Locator result `result` into entry, record and row `index` of the lists and of page P.
    void convertServerResult(const FwLiveServer& result, u32 index);
    /// Server row `index` and its session removed from the visible rows; the later ones move down.
    void removeServerRow(u32 index);
    std::vector<cSessionSearchList> mPageLists = std::vector<cSessionSearchList>(kPageNum);

    u32 mMessageA = 0;
    u32 mMessageB = 0;
    u32 Status = StatusRunning;
    u32 LobbyMenu = 0;
    u32 EachMenu = 0;
    u32 MissionMenu = 0;
    u32 MissionMenuSub = 0;
    u32 RankMenu = 0;
    u32 RankMenuSub = 0;
    bool mIsRetry = false;
    bool mIsRetryMem = false;
    s32 mMaxJoin = 16;
    s32 mMenuIdx = 0;
    s32 mTermsCnt = 0;
    u64 mSessionId = 0;
    cSessionSearchList mSearchData;
    cSessionSearchList mSearchDataTemp;
    u32 CustomMenu = 0;
    cSearchCondition mSearchCondition;
    s32 mRuleIndex = -1;  // the condition's rule in the rule display order
    memberDisplayEntry mMemberDisp[kMemberNum];
    s32 mMemberDispNum = 0;
    s32 mMemberDispNumOld = 0;
    s32 mInvitedJoinNum = 0;
    u32 mDlContentDataNum = 0;
    u32 mDlContentId[kContentNum] = {};
    rTexture* mpBackdropTexture = nullptr;  // one reference each
    rTexture* mpTeamBackdropTexture = nullptr;
    rTexture* mpTeamBgTexture = nullptr;
    uFade* mpFade = nullptr;  // move line 30
    cUnit* mpBackdrop = nullptr;
    cUnit* mpCharSelect = nullptr;
    cUnit* mpStageSelect = nullptr;
    cUnit* mpCountry = nullptr;
    cUnit* mpRanking = nullptr;
    u32 mLocalRno = 0;  // byte 0 the step R, bytes 1 and 2 the notice flags
    f32 mFTimer0 = 0.0f;
    f32 mFTimer1 = 0.0f;
    f32 mFTimerNameScr = 0.0f;
    s32 mBlinkAlpha = 191;
    s8 mBlinkVal = 8;
    u32 mDrawMode = 0;
    u32 mHeaderBits = 0;
    s32 mSelectMember = 0;
    s32 mSelectDispNo = 0;
    u32 mValidTermsCnt = 0;
    f32 mWindowScale = 0.0f;
    bool mIsOverWindow = false;
    bool mIsInvitedProc = false;
    bool mIsDLDataCheckFinished = false;
    bool mIsSelectYes = false;
    // The frame's inputs.
    bool mIsLeftClick = false;
    bool mIsLeftDoubleClick = false;
    bool mIsRightClick = false;
    bool mIsEnterKey = false;
    bool mIsBackspaceKey = false;
    bool mIsUpKey = false;
    bool mIsDownKey = false;
    bool mIsRightKey = false;
    bool mIsLeftKey = false;
    bool mIsRowHover = false;
    bool mIsArrowClicked = false;
    uSprMap mListBar[kWindowRows];
    uSprMap mVoiceIcon[kWindowRows];
    uSprMap mPlayerIcon0[kMemberNum];
    uSprMap mPlayerIcon1[kMemberNum];
    f32 mHoverRect[4] = {};
    s32 mDragIndex = -1;
    f32 mCountdown = 0.0f;
    s32 mHoverTimer = 0;
    u8 mIsDragging = 0;
    u8 mIsHover = 0;
    u8 mHintFlag[HintNum] = {};
    s32 mTalkHold[kMemberNum] = {};
    s32 mPage = 0;
    s32 mPageShown = 0;
    vdNet::SearchRecord mServerRows[kPageNum];
    vdNet::SearchRecord mPageRows[kPageNum][kPageNum];
    // Each server row's session: what a join of it hands to the layer. The pages' copies live outside the
    // unit, as the other page stores do.
    std::vector<FwLiveSessionInfo> mServerInfo = std::vector<FwLiveSessionInfo>(kPageNum);
    std::vector<std::array<FwLiveSessionInfo, kPageNum>> mPageServerInfo =
        std::vector<std::array<FwLiveSessionInfo, kPageNum>>(kPageNum);
    s32 mPageRowCount = 0;  // rows of the visible list
    s32 mRingPos = 0;       // the page being collected
    s32 mRingFirst = 0;
    s32 mRingLast = 0;
    u8 mIsFromRing = 0;
    u8 mIsPageRefresh = 0;
    u32 mDetailFlag = 1;
    u32 mCompareIndex = 0;
    u8 mPageHintFlag[3] = {};  // page, previous page, next page
    u8 mIsRuleChanged = 0;
    f32 mRepublishTimer = 1800.0f;
    u32 mServerMenuRow = 0;
    f32 mTeamTimer = 0.0f;  // frames; the team request goes out when it meets the own index

    // Session search, result list and joining.
    /// The search steps of the quick (`EachMenu` 0) and custom (1) match by S3.
    void runSearchFlow();
    void editConditions();
    /// One edit of search condition `item`; the new value.
    s32 editConditionItem(u32 item);
    /// Checks one found session a frame; the list once all are checked.
    void checkSearchResults();
    void chooseSession();
    /// The 8-row list window and its scroll bar.
    void showListWindow(bool shown, s32 selected, s32 count, s32 row);
    void enterSession();
    /// The selection bar at (x, y), its colour dimmed or as authored.
    void placeSelectBar(s32 x, s32 y, bool shown, bool dimmed);
    /// The refresh flag: byte 2 of `mLocalRno`.
    bool isRefreshFlag() const;
    void setRefreshFlag(bool on);

    // Session list rows.
    /// One row of the session list as the locator's answer describes it.
    struct SessionRow {
        char versionText[7] = {};
        char hostName[16] = {};
        s32 rule = 0;
        u32 filledSlots = 0;
        u32 openSlots = 0;
        u32 privateSlots = 0;
        u8 hostCountry = 0;
        u8 isIncompatible = 0;  // the first flag byte
        u8 kind = 0;            // set for gold-only servers
        u8 reserved = 0;
        cSessionRule detail;
    };
    /// The program's own version text and the one of a session that cannot be joined.
    static constexpr const char* kVersionText = " 1.001";
    static constexpr const char* kUnavailableVersion = "99.999";
    static constexpr const char* kEmptyName = "---------------";
    /// `version` (0-99999) as " 0.000"; "99.999" outside that range.
    static void formatVersion(s32 version, char (&text)[7]);
    /// Fills row `mRowIndex` from one server of the locator and copies it into the page being collected.
    void setSessionRow(const FwLiveServer& result);
    /// In lobby mode 0x10 the row marked unavailable (false); otherwise nothing changes (true).
    bool markUnavailable(SessionRow& row) const;
    bool isUnavailableRow(const SessionRow& row) const;
    /// The name of `stage` (0-28) centred at (x, y), highlighted then in white; nothing for another stage.
    void drawStageName(cTrans* context, s32 stage, f32 x, f32 y);
    /// `value` without padding, centred at (x, y).
    void drawNumber(cTrans* context, s32 value, f32 x, f32 y, u32 colour);
    /// The 8 voice marks of the visible member rows: shown with a headset, sprite 32 while talking (held 3
    /// updates in lobby mode 0x8), else 33.
    void updateTalkingMarks(bool show);
    SessionRow mSessionRows[kPageNum];
    // The collected pages live outside the unit, which would grow past its heap block otherwise.
    std::vector<std::array<SessionRow, kPageNum>> mPageSessionRows =
        std::vector<std::array<SessionRow, kPageNum>>(kPageNum);
    s32 mRowIndex = 0;

    // The waiting room, the team countdown and the return to the top menu.
    void waitingRoom();
    void startCountdown();
    void returnToLobby();
    /// The lost session's message; on any key the layer reset and S 8.
    void loseSession();
    /// Raises the yes or the no hint flag for the answer of the question window under the mouse, whose box
    /// becomes the cursor.
    void hoverYesNo();
    /// The backdrop's circle cursor at (x, y), shown or hidden.
    void setCircleCursor(s32 x, s32 y, bool shown);
    /// The pad's START, a left click outside the team screen's panel, or Escape.
    bool isSkipInput() const;

    // Drawing.
    /// Nothing drawn over the layout without a render context, for an invitation, the open leaderboard or
    /// the character select; else the page of draw mode D and the row sprite copies.
    bool canDraw(cTrans* context) override;
    /// The rows of `rule` from (x, y); with `selector` only that item's value (or "-----"); the help line of
    /// the item at `mMenuIdx` when asked. The rows drawn.
    s32 drawRuleRows(cTrans* context, const cSessionRule& rule, f32 x, f32 y, f32 valueOffset, f32 pitch,
                     u32 selector, bool help);
    /// One text the lobby draws: a message of set 0 at (x, y) with its alignment flags and character cell.
    struct ScreenText {
        s32 mMessage = -1;
        f32 mX = 0.0f;
        f32 mY = 0.0f;
        u32 mFlags = 0;
        f32 mCellW = 24.0f;
        f32 mCellH = 24.0f;
    };
    static constexpr u32 kScreenTextMax = 48;
    /// The back and decide button hints of message word A, none while the main object is busy.
    u32 getHintTexts(ScreenText (&out)[kScreenTextMax]) const;
    /// The message window's texts by the two message words: the button hints, then the texts of each set
    /// bit.
    u32 getPromptTexts(ScreenText (&out)[kScreenTextMax]) const;
    /// The headings of the header bits, with the chosen host type's and leaderboard group's labels and the
    /// name of the rule being edited.
    u32 getHeaderTexts(ScreenText (&out)[kScreenTextMax]) const;
    /// The entries of the menu page of draw mode D (match type 2, host type 5, rules 6, leaderboard groups 14
    /// and boards 15) from (584, 100) every 32, then the description of the selected entry.
    u32 getMenuTexts(ScreenText (&out)[kScreenTextMax]) const;
    void drawMenuTexts(cTrans* context);
    void drawPrompts(cTrans* context);
    /// The hint highlight over the hovered rectangle in 0x805200, its alpha pulsing with the frame count.
    void drawCursor(cTrans* context);
    static u32 cursorColour(u32 tick);
    void drawHeaders(cTrans* context);
    void drawHints(cTrans* context);
    /// A row of `rule` drawn in the locked colour.
    bool isRuleRowLocked(const cSessionRule& rule, u32 item) const;
    /// The search conditions' rows: the custom item of row `row` (0-9), and whether an item cannot be
    /// edited while `rule` is the rule condition.
    static constexpr u32 kConditionRows = 10;
    static u32 getConditionItem(u32 row);
    static bool isConditionLocked(s32 rule, u32 item);
    /// The search conditions' page: each row's label and value, locked rows dimmed, the row's help.
    void drawConditionLabels(cTrans* context);
    void drawCurrentRule(cTrans* context);
    void drawSessionList(cTrans* context);
    /// The wide list's compare columns for the shown entries from `first` (of `found`).
    void drawCompareColumns(cTrans* context, s32 first, s32 found);
    void drawMemberList(cTrans* context);
    void drawBandwidthLine(cTrans* context, s32 upstream, s32 first);
    /// The member count the host's upstream `upstream` (bits a second) carries, 4-16.
    static s32 advisedMemberCount(s32 upstream);
    /// The list row under which the bandwidth line stands when the list starts at entry `first`; -1 off it.
    static s32 bandwidthLineRow(s32 upstream, s32 first);
    /// The line's pulsing colour at frame `frame`, red toward yellow below 128,000.
    static u32 bandwidthColour(s32 upstream, u32 frame);
    /// Lobby mode 0x10: the list window with the detail flag, else the wide list's rows, heads and arrows.
    void showTypeBRows();
    /// Lobby mode 0x10: the detail flag flipped by the page input, the compare columns stepped while it is
    /// clear, then `showTypeBRows`.
    void pageTypeB();
    /// The editor's row count of `rule` under the lobby mode and `LobbyMenu`.
    s32 ruleRowCount(s32 rule) const;

    // Entry and menus: the first frame, the rematch entry, the top menus and the match-type menu.
    void onFirstFrame() override;
    /// The join of the session an accepted invitation names, by S2: the host's rule awaited and checked,
    /// then the member list; a refusal's message until decide, then the top menu.
    void runInvitationJoin();
    /// The join's start: the network, the user and the rules reset and the join's window shown.
    void startInvitationJoin();
    /// The layer's join awaited; its error's message and the join's failure when it fails.
    void awaitInvitationJoin();
    /// Joined: the member list cleared, the own rule sent without its validity, the join window closed.
    void enterInvitedSession();
    /// The host's rule awaited until the timer runs out, then its version and stage checked.
    void checkInvitationRule();
    /// The join fails: the lobby's title back and the refusal's message shown (S2 10).
    void failInvitationJoin();
    /// The session left with its messages added, then the join's failure.
    void refuseInvitationJoin(u32 messageA, u32 messageB);
    void runRematchEntry();
    void runOpening();
    void runFirstCharSelect();
    void runTopMenu();
    void runLinkTopMenu();
    void runServerTopMenu();
    void runMatchTypeMenu();
    /// Hosting is offered in lobby mode 0x4, or in lobby mode 0x10 with sign-in state 3.
    bool isHostingOffered() const;
    /// The leaderboard groups, their boards and the board screen between two fades.
    void leaderboardMenu();
    /// The leaderboard screen of `EachMenu` 3 is open (S3 4-6).
    bool isRankingOpen() const;
    /// The backdrop suspended while a character select exists, else shown unless an invitation runs, the
    /// leaderboard is open or its unit is left in the error state.
    void updateBackdropFlags();
    /// The character select from the top menu, the screen's units of lines 18-20 ended meanwhile.
    void characterSelect();
    /// The quick search's start: the rule reset, the content check, the least gap between searches and
    /// the layer's search; S3 2 with the results.
    void quickSearch();
    /// The installed downloaded-content ids into `mDlContentId`; false while the storage still lists them.
    bool readContentList();
    /// Until the content list is read once: asked each call with the main object's busy flags raised
    /// while it waits; true once read.
    bool checkInstalledContent();
    /// The search start of the quick (S3 1) or custom (S3 2) search: its parameters, the least gap between
    /// searches and the layer's search or, in lobby mode 0x10, the page store's step.
    void searchStart(bool custom);
    /// The custom search's set-up (S3 0), its search start (S3 2) and the way back from the list (S3 6).
    void customSearch();
    /// The hosting flow's set-up, its host-type menu and the way into the waiting room.
    void hostingSteps();
    /// The three rule lists (`MissionMenu`): 0 running, 1 go on, 2 back.
    s32 hostTypeMenu();
    /// The waiting room may invite: not closed, not system link, the online privilege, player match, the
    /// own entry in the lobby and a free public slot.
    bool canInvite() const;
    /// The LIVE game-invitation screen for the signed-in user, when `canInvite` holds.
    void openInviteScreen() const;

private:
    /// The handler of the current state S.
    void runState();
    void runMenu();
    void runMatchMenus();
    /// The end of an `EachMenu` flow by `Status`.
    void endMatchFlow();
    void enterMemberList();
    void leaveMenu();
    void sampleInputs();
    /// Timer 0 counted down by the frame's step, to 0 at the least.
    void countDownTimer0();
    /// The chosen entry's (`entry`, -1 none) session data asked for and checked; its rule taken to join.
    void querySessionEntry(s32 entry, bool custom);
    /// The layer's join of the found session awaited; its error's message on a failure.
    void joinFoundSession();
    /// The found session's entry fails: the busy circles off, the session cleared, its message shown.
    void failSessionEntry();
    /// Steps of a value cursor: which of the two arrows the mouse is on (+1 right, -1 left, 0 none).
    s32 arrowUnderMouse(const char* rightItem, const char* leftItem);
    /// Outside lists a released direction or a clicked arrow marks the rule changed.
    void noteRuleChange(u32 rightMask, u32 leftMask, bool list);
    /// A value cursor's step this frame from the pad, the arrows and (in lists) the keys: +1, -1 or 0.
    s32 arrowStep(const char* rightItem, const char* leftItem, bool list);
    void showItem(const char* name, bool shown);
    /// A fade in on line 30 as the lobby's fade, the one before asked to end.
    void createFade();
    /// A fade of `type` and `length` on line 30 as the lobby's fade, the one before asked to end.
    void startFade(u8 type, f32 length);
    void killSubUnit(cUnit*& unit);
    cPersonalRule myPersonalRule() const;
    void storeMyPersonalRule(const cPersonalRule& rule) const;
    void releaseTextures();
    void enterTopMenu();
    /// `hovered` as the row, with the cursor sound when it differs from `row`.
    s32 hoverRow(s32 row, s32 hovered);
    /// The top menus' decide, cancel and cursor (rows from `firstRow` to 3) on `LobbyMenu`; true on decide.
    bool topMenuInput(s32 firstRow);
    /// The selection bar on menu row `row`; hidden for -1.
    void placeSelectBar(s32 row);
    /// The backdrop's circle cursor beside top-menu row `row`, 24 lower on the main-menu row.
    void placeTopCircle(s32 row, s32 mainMenuRow);
    /// True when there is no fade or it has ended (then it is killed).
    bool waitFadeEnd();
    /// The top menu's state by lobby mode.
    static u32 topMenuState();
    /// The character select on line 27 as the lobby's, the one before asked to end.
    void makeCharSelect();
    /// The character select's result; cancelled when there is none.
    u8 charSelectResult() const;
    /// The waiting room's steps by S2.
    void waitingRoomStep();
    /// The host's changed rule handed to the layer and published.
    void republishRule();
    void cancelStart();
    /// The start-failed message; the session left.
    void failStart();
    void hideVoiceIcons();
    /// The selection bar, the value arrows and the circle cursor hidden.
    void hideCursors();
};
