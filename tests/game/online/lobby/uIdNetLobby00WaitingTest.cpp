// The waiting room, the team countdown before a match and the way back to the top menu.
#include "LobbyTestSupport.h"
#include "MenuInput.h"
#include "sVelderMain.h"
#include "uFade.h"

#include <algorithm>
#include <iterator>

namespace {

// Drives the lobby through its waiting-room steps and checks the state, flags and session rule
// that each one leaves. Countdown tests go through reachCounting() and then call startCountdown()
// by hand; most of the others enter the member list, set the network state or input, and run whole
// frames or move(). Each test, or each case where the setup differs, builds its own LobbyFixture.
// Values reached outside the lobby, such as the network state, the mouse flag and system flag
// 0x40000, are put back by hand where a test changes them.
constexpr u32 kStartAsked = 0x400, kStartFailed = 0x20000, kSessionLost = 0x200;

/// The countdown run to its counting step (S2 4) with the fade ended at once.
void reachCounting(LobbyFixture& fixture) {
    ListeningLobby& lobby = fixture.lobby();
    // Entering the state and calling startCountdown() once brings the fade into play. Only after
    // that call can mpFade be marked as ended.
    lobby.enterState(uIdNetLobby00::StateMatchStart);
    lobby.startCountdown();
    if (lobby.mpFade)
        lobby.mpFade->mIsEnd = true;
    // Two more calls end at step 4, but the counting itself has not run yet. A test can still set
    // the timer or input here, and its own next startCountdown() is the first one that counts.
    lobby.startCountdown();
    lobby.startCountdown();
    // A failed ASSERT_EQ returns from this helper only, so the calling test records the failure
    // and runs on.
    ASSERT_EQ(lobby.getSubState(), 4u);
}

s8 writtenCount(LobbyFixture& fixture) { return fixture.rules().mSessionRule.gameStartTimer; }

// Changes one field in a copy and hands the whole rule back through setSessionRule(), so fields
// set earlier, such as groupMethod, keep their values.
void setCount(LobbyFixture& fixture, s8 count) {
    cSessionRule rule = fixture.rules().mSessionRule;
    rule.gameStartTimer = count;
    fixture.rules().setSessionRule(rule);
}

}  // namespace

TEST(NetLobbyWaiting, theHostsCountdownStartsByTheGroupMethodAndWritesTheSecondsLeft) {
    struct Case {
        s32 groupMethod;
        f32 start;
        s8 written;
    };
    // The timer runs at 30 units a second and the written count is whole seconds, rounded down.
    // 600 is 20 s, and just under it after the first counting call gives 19; 300 is 10 s and gives
    // 9.
    for (const Case& c : {Case{0, 600.0f, 19}, Case{1, 300.0f, 9}}) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        fixture.rules().mSessionRule.groupMethod = c.groupMethod;
        // 20 differs from both expected results, so a count that was never written would show up.
        setCount(fixture, 20);
        reachCounting(fixture);
        EXPECT_EQ(lobby.mFTimer0, c.start) << c.groupMethod;
        lobby.startCountdown();
        EXPECT_EQ(writtenCount(fixture), c.written) << c.groupMethod;
        EXPECT_EQ(lobby.mpFade, nullptr) << "the ended fade is let go";
    }
}

// Rows are filled without gaps in slot order: slots 0, 2, 5 and 7 take rows 0 to 3. Slot 5 has no
// team, so its row shows the frame without the coloured mark.
TEST(NetLobbyWaiting, theCountingStepShowsAPlayerIconForEachValidPlayerInItsTeamsColour) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    fixture.addPlayers({0}, 1);
    fixture.addPlayers({2, 7}, 0);
    fixture.addPlayers({5}, -1);  // no team
    setCount(fixture, 20);
    reachCounting(fixture);
    // Every icon is switched on first, so the zeros expected below can only come from the counting
    // step hiding them.
    for (u32 row = 0; row < uIdNetLobby00::kMemberNum; ++row) {
        lobby.mPlayerIcon0[row].mIsDisp = 1;
        lobby.mPlayerIcon1[row].mIsDisp = 1;
    }
    lobby.startCountdown();
    const struct {
        u8 mMark, mFrame;
        u32 mRgb;  // the mark's colour
    } rows[] = {{1, 1, 0x2068A8}, {1, 1, 0xA03018}, {0, 1, 0}, {1, 1, 0xA03018}};
    for (u32 row = 0; row < uIdNetLobby00::kMemberNum; ++row) {
        SCOPED_TRACE(row);
        if (row < std::size(rows)) {
            EXPECT_EQ(lobby.mPlayerIcon0[row].mIsDisp, rows[row].mMark);
            EXPECT_EQ(lobby.mPlayerIcon1[row].mIsDisp, rows[row].mFrame);
            if (rows[row].mMark) {
                // The mask drops the top byte, so only the low 24 bits are compared.
                EXPECT_EQ(lobby.mPlayerIcon0[row].mColor & 0x00FFFFFF, rows[row].mRgb);
            }
        } else {
            EXPECT_EQ(lobby.mPlayerIcon0[row].mIsDisp, 0);
            EXPECT_EQ(lobby.mPlayerIcon1[row].mIsDisp, 0);
        }
    }
}

TEST(NetLobbyWaiting, aSkipCutsHalfASecondOnlyAboveThreeSecondsAndNotFromInsideThePanel) {
    struct Case {
        const char* what;
        s8 count;
        f32 timer;
        std::vector<u32> keys;
        s32 x, y;
        u32 buttons;
        s8 written;
    };
    // With the timer at 100 a plain step leaves about 3.3 s, written as 3. A skip takes off
    // another 15 units, leaving about 2.8 s, written as 2. The two Escape cases share that timer
    // and differ only in the count, which shows that the count decides whether a skip is taken.
    const Case cases[] = {
        {"Escape at 4", 4, 100.0f, {menu::kKeyEscape}, -1, -1, 0, 2},
        {"Escape at 3", 3, 100.0f, {menu::kKeyEscape}, -1, -1, 0, 3},
        {"a click inside the panel", 4, 100.0f, {}, 800, 300, sVelderPad::MouseLeft, 3},
        {"a click outside the panel", 4, 100.0f, {}, 100, 50, sVelderPad::MouseLeft, 2},
        {"no input", 4, 100.0f, {}, -1, -1, 0, 3},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        setCount(fixture, c.count);
        reachCounting(fixture);
        // Set after reachCounting(), which leaves the timer at its start value and would overwrite
        // anything set earlier.
        lobby.mFTimer0 = c.timer;
        fixture.press(c.keys, c.x, c.y, c.buttons);
        lobby.startCountdown();
        fixture.release();
        EXPECT_EQ(writtenCount(fixture), c.written) << c.what;
    }
}

TEST(NetLobbyWaiting, aClientFollowsTheHostsCountAndTheEndLeadsToTheMatchPreparation) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    fixture.net().mMemberCount = 2;
    // Index 1 with the host at index 0 makes this machine the client.
    fixture.net().mMyIndex = 1;
    fixture.net().mHostIndex = 0;
    setCount(fixture, 12);
    reachCounting(fixture);
    // At a count of 12 a host's Escape would shorten the wait. Here the timer must still read 12 *
    // 30 = 360, taken from the host's count.
    fixture.press({menu::kKeyEscape});
    lobby.startCountdown();
    fixture.release();
    EXPECT_EQ(lobby.mFTimer0, 360.0f);
    EXPECT_EQ(writtenCount(fixture), 12) << "a client never writes the count";
    // Plays the part of the host's last write. The client leaves the countdown on the count alone,
    // whatever its own timer held.
    setCount(fixture, 0);
    lobby.startCountdown();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StatePreMatch);
    EXPECT_EQ(lobby.getSubState(), 0u);
    fixture.net().mMemberCount = 0;
    fixture.net().mMyIndex = -1;
}

TEST(NetLobbyWaiting, theStartedMatchGoesToTheCountdownUnderATeamRuleElseToThePreparation) {
    struct Case {
        s32 rule;
        u32 state;
    };
    for (const Case& c : {Case{0, uIdNetLobby00::StateMatchStart}, Case{1, uIdNetLobby00::StatePreMatch},
                          Case{10, uIdNetLobby00::StatePreMatch}, Case{11, uIdNetLobby00::StateMatchStart}}) {
        LobbyFixture fixture(uIdNetLobby00::ModeLink);
        ListeningLobby& lobby = fixture.lobby();
        fixture.net().mLive.setLink(1);
        fixture.rules().mSessionRule.gameRule = c.rule;
        lobby.enterState(uIdNetLobby00::StateMemberList);
        lobby.mTermsCnt = 2;
        lobby.mMessageA |= kStartAsked;
        // Set after the member list is entered, so that the next frame sees the match start while
        // the lobby is waiting there.
        fixture.net().mState = 6;
        fixture.frame();
        EXPECT_EQ(lobby.getLobbyState(), c.state) << c.rule;
        EXPECT_EQ(lobby.mMessageA & kStartAsked, 0u) << c.rule;
        EXPECT_NE(sVelderMain::getInstance()->mSystemFlag & 0x40000, 0u) << c.rule;
        // Cleared so that the next case's check cannot pass on the flag this one raised.
        sVelderMain::getInstance()->clearSystemFlag(0x40000);
        fixture.net().mState = 0;
    }
}

TEST(NetLobbyWaiting, theHostNamesOneLeaderATeamOfTheDealtTeamsWhenTheLeaderRulesMatchStarts) {
    for (const s32 gameRule : {4, 0}) {
        LobbyFixture fixture(uIdNetLobby00::ModeLink);
        ListeningLobby& lobby = fixture.lobby();
        fixture.net().mLive.setLink(1);
        fixture.rules().mSessionRule.gameRule = gameRule;
        fixture.addPlayerRange(6, 0);
        // Slot 5 is already a leader before the start. Under rule 4 each team must still end with
        // exactly one, and under rule 0 the old mark must be gone.
        cPersonalRule old = fixture.rules().getPersonalRule(5);
        old.isLeader = 1;
        fixture.rules().setPersonalRule(old, 5);
        lobby.enterState(uIdNetLobby00::StateMemberList);
        lobby.mTermsCnt = 2;
        fixture.net().mState = 6;
        fixture.frame();
        // Counts leaders by the team each player holds after the frame, not before it, since the
        // start deals the teams. The mask keeps the index within the two entries.
        u32 leaders[2] = {};
        for (u32 slot = 0; slot < 6; ++slot) {
            const cPersonalRule rule = fixture.rules().getPersonalRule(slot);
            if (rule.isLeader)
                ++leaders[rule.teamKind & 1];
        }
        const u32 expected = gameRule == 4 ? 1u : 0u;
        EXPECT_EQ(leaders[0], expected) << gameRule;
        EXPECT_EQ(leaders[1], expected) << gameRule;
        sVelderMain::getInstance()->clearSystemFlag(0x40000);
        fixture.net().mState = 0;
    }
}

TEST(NetLobbyWaiting, aLostSessionShowsOneMessageAndAnyKeyReachesTheTopMenuOfTheMode) {
    LobbyFixture fixture(uIdNetLobby00::ModeLink);
    ListeningLobby& lobby = fixture.lobby();
    fixture.net().mLive.setLink(1);
    lobby.enterState(uIdNetLobby00::StateMemberList);
    fixture.net().mState = 8;
    // Several frames without input show that the message neither closes by itself nor lets the
    // lobby move on.
    for (u32 frame = 0; frame < 3; ++frame)
        fixture.frame();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateMemberList) << "the message waits for a key";
    EXPECT_NE(lobby.mMessageB & kSessionLost, 0u);
    EXPECT_EQ(lobby.mMessageA & kStartFailed, 0u) << "one message only";
    EXPECT_TRUE(lobby.mIsOverWindow);
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateBackToLobby);
    // The way back takes a number of frames. The limit of 60 turns a lobby that never arrives into
    // a failed check instead of an endless loop.
    for (u32 frame = 0; frame < 60 && lobby.getLobbyState() == uIdNetLobby00::StateBackToLobby; ++frame)
        fixture.frame();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateTopMenuLink);
    EXPECT_EQ(lobby.mMessageB & kSessionLost, 0u);
    EXPECT_EQ(lobby.EachMenu, 0u);
}

TEST(NetLobbyWaiting, aStartWithOneMemberLeftFailsAtOnceAndAnyKeyLeaves) {
    LobbyFixture fixture(uIdNetLobby00::ModeLink);
    ListeningLobby& lobby = fixture.lobby();
    fixture.net().mLive.setLink(1);
    lobby.enterState(uIdNetLobby00::StateMemberList);
    // Starts directly at step 3, the one a confirmed start leads to. The loop's limit of 8 frames
    // is far below the full wait, so reaching step 7 within it proves the wait was skipped.
    lobby.setSubState(3);
    lobby.mTermsCnt = 1;
    lobby.mMessageA |= kStartAsked;
    for (u32 frame = 0; frame < 8 && lobby.getSubState() != 7; ++frame)
        fixture.frame();
    EXPECT_EQ(lobby.getSubState(), 7u) << "no 150-frame wait with one member";
    EXPECT_NE(lobby.mMessageA & kStartFailed, 0u);
    EXPECT_EQ(lobby.mMessageA & kStartAsked, 0u);
    fixture.frame({menu::kKeyBackspace});
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateBackToLobby);
}

TEST(NetLobbyWaiting, aLeftClickOnAMemberRowSelectsItWithoutAskingToStart) {
    LobbyFixture fixture(uIdNetLobby00::ModeLink);
    ListeningLobby& lobby = fixture.lobby();
    fixture.net().mLive.setLink(1);
    fixture.net().mMemberCount = 2;
    fixture.net().mMyIndex = 0;
    fixture.addPlayers({0, 1});
    lobby.enterState(uIdNetLobby00::StateMemberList);
    lobby.mTermsCnt = 2;
    fixture.pad().mIsNowMouseInput = true;
    const s32 x = 200, y = 256 + 40 + 10;  // over the second row
    // The first move has no button held, so the row is already hovered when the click comes.
    fixture.press({}, x, y, 0);
    lobby.move();
    fixture.release();
    // Both conditions must hold before the click; otherwise the missing start request could simply
    // mean that starting was impossible or that the mouse was over no row.
    ASSERT_TRUE(lobby.isHostWithPlayers());
    ASSERT_TRUE(lobby.mIsRowHover);
    fixture.press({}, x, y, sVelderPad::MouseLeft);
    lobby.move();
    fixture.release();
    EXPECT_EQ(lobby.getSubState(), 0u);
    EXPECT_EQ(lobby.mMessageA & kStartAsked, 0u);
    // Members count from 0, so 1 is the second row.
    EXPECT_EQ(lobby.mSelectMember, 1);
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getSubState(), 1u) << "Enter asks to start";
    EXPECT_NE(lobby.mMessageA & kStartAsked, 0u);
    fixture.pad().mIsNowMouseInput = false;
}

TEST(NetLobbyWaiting, aStartConfirmedWhenTheStartConditionNoLongerHoldsIsTakenBack) {
    LobbyFixture fixture(uIdNetLobby00::ModeLink);
    ListeningLobby& lobby = fixture.lobby();
    fixture.net().mLive.setLink(1);
    fixture.addPlayers({0});  // the other member has gone
    lobby.enterState(uIdNetLobby00::StateMemberList);
    // Puts the lobby where a start request would have left it: step 1, the request bit set and the
    // confirm window open. Enter then says yes, but with one player the request is dropped and the
    // session stays unlocked.
    lobby.setSubState(1);
    lobby.mMessageA |= kStartAsked;
    lobby.showConfirmWindow(true);
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getSubState(), 0u);
    EXPECT_EQ(lobby.mMessageA & kStartAsked, 0u);
    EXPECT_EQ(fixture.net().mIsLocked, 0);
    EXPECT_FALSE(lobby.mIsOverWindow);
}

TEST(NetLobbyWaiting, aLeftClickOnTheNoTextCancelsTheStartAndOneOnTheYesTextConfirms) {
    struct Case {
        s32 message;
        f32 x;
        u32 subState;
        u32 asked;
    };
    for (const Case& c : {Case{752, 720.0f, 0, 0}, Case{751, 560.0f, 3, kStartAsked}}) {
        LobbyFixture fixture(uIdNetLobby00::ModeLink);
        // The answers' clickable areas are measured from their texts, so both messages must be
        // loaded before the click.
        fixture.start({{751, 3}, {752, 3}});
        ListeningLobby& lobby = fixture.lobby();
        fixture.net().mLive.setLink(1);
        // Two members in the lobby: the start condition holds.
        fixture.net().mMemberCount = 2;
        fixture.net().mMyIndex = 0;
        fixture.addPlayers({0, 1});
        lobby.enterState(uIdNetLobby00::StateMemberList);
        lobby.setSubState(1);
        lobby.mMessageA |= kStartAsked;
        sVelderPad::spVelderInstance->mIsNowMouseInput = true;
        // A single move() has to find the answer under the mouse and take the click as well. The
        // height 424 is the middle of the 24-high text cell that begins at 412.
        fixture.press({}, s32(c.x), 424, sVelderPad::MouseLeft);
        lobby.move();
        fixture.release();
        EXPECT_EQ(lobby.getSubState(), c.subState) << c.message;
        EXPECT_EQ(lobby.mMessageA & kStartAsked, c.asked) << c.message;
        sVelderPad::spVelderInstance->mIsNowMouseInput = false;
    }
}

TEST(NetLobbyWaiting, theAnswerBoxesAreTheirTextsCentredAndGrownAndTheOneUnderTheMouseIsTheCursor) {
    LobbyFixture fixture(uIdNetLobby00::ModeLink);
    fixture.start({{751, 3}, {752, 3}});
    ListeningLobby& lobby = fixture.lobby();
    sMessage::Box text;
    sMessage::spInstance->getMessageLengthOffset(0, 751, text, {560.0f, 412.0f, 24.0f, 24.0f}, 0x5000);
    // The edge cases lie half a text width from the centre, so they mean little unless the text
    // has a real width.
    ASSERT_GT(text.w, 30.0f);
    // Measured from message 751 but used for both answers, which are loaded with the same value
    // and so are expected to be equally wide.
    const f32 half = text.w / 2;
    struct Case {
        const char* what;
        f32 x, y;
        bool yes, no;
    };
    // Each box reaches 6 past its text on the left and right and 3 above and below its cell, so it
    // spans 409 to 439 in height. An offset of 5 is therefore inside and 8 outside; 410 and 438
    // hit, 441 misses. The cast to s32 drops less than one pixel, which the offset of 5 leaves
    // room for.
    const Case cases[] = {
        {"yes, its centre", 560.0f, 424.0f, true, false},
        {"yes, left of its text's start", 560.0f - half - 5.0f, 424.0f, true, false},
        {"yes, right of its text's end", 560.0f + half + 5.0f, 424.0f, true, false},
        {"yes, above its cell", 560.0f, 410.0f, true, false},
        {"yes, below its cell", 560.0f, 438.0f, true, false},
        {"past the yes box's left", 560.0f - half - 8.0f, 424.0f, false, false},
        {"below the boxes", 560.0f, 441.0f, false, false},
        {"no, left of its text's start", 720.0f - half - 5.0f, 424.0f, false, true},
        {"between the answers", 640.0f, 424.0f, false, false},
    };
    sVelderPad::spVelderInstance->mIsNowMouseInput = true;
    for (const Case& c : cases) {
        // One lobby serves all the cases, so the last case's rectangle and hover flag are wiped
        // before each call.
        std::fill(std::begin(lobby.mHoverRect), std::end(lobby.mHoverRect), 0.0f);
        lobby.mIsHover = 0;
        fixture.press({}, s32(c.x), s32(c.y), 0);
        lobby.hoverYesNo();
        EXPECT_EQ(lobby.mHintFlag[uIdNetLobby00::HintYes], c.yes ? 1 : 0) << c.what;
        EXPECT_EQ(lobby.mHintFlag[uIdNetLobby00::HintNo], c.no ? 1 : 0) << c.what;
        EXPECT_EQ(lobby.mIsHover, c.yes || c.no ? 1 : 0) << c.what;
        // The rectangle is checked only when an answer is hovered.
        if (!c.yes && !c.no)
            continue;
        const f32 centre = c.yes ? 560.0f : 720.0f;
        EXPECT_FLOAT_EQ(lobby.mHoverRect[0], centre - half - 6.0f) << c.what;
        EXPECT_FLOAT_EQ(lobby.mHoverRect[1], 409.0f) << c.what;
        EXPECT_FLOAT_EQ(lobby.mHoverRect[2], text.w + 12.0f) << c.what;
        EXPECT_FLOAT_EQ(lobby.mHoverRect[3], 30.0f) << c.what;
    }
    sVelderPad::spVelderInstance->mIsNowMouseInput = false;
}

TEST(NetLobbyWaiting, theServerModesHostRepublishesItsRuleWhenTheTimerRunsOut) {
    LobbyFixture fixture(uIdNetLobby00::ModeServer);
    // A named local lives until the test ends; an unnamed temporary would be destroyed at the end
    // of this statement.
    const SignedInOnline signedIn;
    ListeningLobby& lobby = fixture.lobby();
    fixture.net().mLive.setLink(1);
    lobby.enterState(uIdNetLobby00::StateMemberList);
    lobby.mIsRetryMem = true;
    fixture.rules().mSessionRule.openSlot = 7;
    // The published data carries 16 bytes ahead of the rule, so the rule is read back from offset
    // 16 below.
    fixture.net().mUserDataSize = 16 + sizeof(cSessionRule);
    // One unit is left, so a single frame runs the timer out, publishes the rule and winds the
    // timer back to 1800.
    lobby.mRepublishTimer = 1.0f;
    fixture.frame();
    EXPECT_EQ(lobby.mRepublishTimer, 1800.0f);
    EXPECT_EQ(lobby.mIsRuleChanged, 0);
    cSessionRule sent;
    std::memcpy(&sent, fixture.net().mUserData + 16, sizeof(sent));
    EXPECT_EQ(sent.openSlot, 7);
    // The test never sets hostCountry; it must match the index that info() gives, cut to 8 bits.
    EXPECT_EQ(sent.hostCountry, u8(fixture.info().getCountryIndex()));
    fixture.net().mUserDataSize = 0;
}
