/*
 * Drives the network lobby frame by frame and checks how its state, sub-state, sub-sub-state and
 * step, its message and header bits and its menu rows react to input and network answers. A test
 * builds a LobbyFixture for one lobby mode, writes what the outside world would supply (join
 * answers, the session rule, a child screen's result) straight into the singletons or units, runs
 * frames and reads the lobby's fields. The NetLobbyEntry tests cover the ways into the lobby, such
 * as invitation, rematch and opening, and the NetLobbyMenus tests cover the menus behind them.
 * Order matters throughout: a value has to be in place before the frame, constructor or
 * onFirstFrame() call that reads it.
 */
#include "LobbyTestSupport.h"
#include "MenuInput.h"
#include "sInfoManager.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderNetwork.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdNetCountry.h"
#include "uIdNetLobby01.h"
#include "uIdNetLobby02.h"
#include "uIdNetStgSelect.h"
#include "uIdRanking.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Rule left by a finished match with a random stage. Its values differ from what a rebuild
// produces (playStage 9 against 0, objSetNo 3 against -1, isSecondBattle 1 against 0), so the
// rematch test can tell a rebuilt rule from a kept one. groupMethod 1 gives the host a start timer
// of 10, where 0 gives 20.
cSessionRule randomRule() {
    cSessionRule rule;
    rule.teamNum = 2;
    rule.isRandomStage = 1;
    rule.isRandomObjSetNo = 1;
    rule.playStage = 9;
    rule.objSetNo = 3;
    rule.groupMethod = 1;
    rule.isSecondBattle = 1;
    return rule;
}

/// The lobby opened by an accepted invitation, its join started.
void startInvitation(LobbyFixture& fixture) {
    // Set before onFirstFrame(), which reads it to choose the invitation state. The fixture
    // already put the lobby in its entry state without an invitation, so that choice has to be
    // made again by hand.
    sNetwork::spInstance->mPendingInvitation = 1;
    fixture.lobby().onFirstFrame();
    fixture.frame();
}

/// The layer's join answering `joined`, else failing with `error`.
void answerJoin(LobbyFixture& fixture, bool joined, s32 error = vdNet::ErrorNone) {
    // The layer stays in its joining state and the step carries the answer: 3 for joined, 2 for
    // failed. The lobby notices on the next frame, so callers run one after this. A failure with
    // ErrorNone leads to the general failure message.
    fixture.net().mState = vdNet::StateJoining;
    fixture.net().mStep = joined ? 3 : 2;
    fixture.net().mError = error;
}

/// Frames until the sub-state leaves `step` (at most `limit`).
void runWhile(LobbyFixture& fixture, u32 step, u32 limit) {
    // The limit keeps a stuck lobby from hanging the run. Reaching it is not reported here, so
    // callers check the state afterwards.
    for (u32 i = 0; i < limit && fixture.lobby().getSubState() == step; ++i)
        fixture.frame();
}

// A rule that an invited player accepts. Its version text matches, and stage 22 passes where the
// refusal test has 23 turned down. teamNum 2 sets it apart from the 0 that means no rule has come
// from the host.
cSessionRule hostRule() {
    cSessionRule rule;
    // Seven bytes are the six characters and the terminating zero.
    std::memcpy(rule.versionText, " 1.001", 7);
    rule.teamNum = 2;
    rule.playStage = 22;
    return rule;
}

}  // namespace

// Follows the sub-states of an accepted invitation: 1 while joining, 2 while the join's message
// shows, 3 in passing, 4 while waiting for the host's rule, 5 until the member list opens. The
// lobby begins in link mode, so finding live mode afterwards proves the switch. The two passes
// differ in whether the player still holds a private slot when the rule arrives.
TEST(NetLobbyEntry, anInvitationJoinsWaitsForTheHostsRuleAndOpensTheMemberList) {
    for (const bool keepsPrivateSlot : {true, false}) {
        LobbyFixture fixture(uIdNetLobby00::ModeLink);
        ListeningLobby& lobby = fixture.lobby();
        auto& storage = *zeCast<sVelderStorage>(sStorage::spInstance);
        // Raised beforehand so that the pass without a private slot can show the lobby clearing
        // it.
        storage.mInviteFlag = true;
        startInvitation(fixture);
        EXPECT_EQ(lobby.getSubState(), 1u);
        EXPECT_EQ(uIdNetLobby00::getLobbyMode(), u32(uIdNetLobby00::ModeLive)) << "the reset keeps the mode";
        EXPECT_EQ(fixture.rules().mSessionRule.teamNum, 0) << "no rule from the host yet";
        EXPECT_EQ(lobby.mMessageB & 0x8, 0x8u);
        // Both bits are up while the invitation is processed. Of the two, 0x1000000 is checked
        // again below and must be gone once the rule is accepted.
        EXPECT_EQ(fixture.mMain.mSystemFlag & 0x1000040, 0x1000040u);
        answerJoin(fixture, true);
        fixture.frame();
        ASSERT_EQ(lobby.getSubState(), 2u);
        // The frame that entered sub-state 2 already counts as one of the message's 15, so 14
        // remain for this loop.
        u32 frames = 0;
        for (; frames < 30 && lobby.getSubState() == 2; ++frames)
            fixture.frame();
        EXPECT_EQ(frames, 14u) << "the join's message stays 15 frames";
        EXPECT_EQ(sNetwork::spInstance->mPendingInvitation, 0);
        EXPECT_EQ(lobby.mMessageB & 0x8, 0u);
        runWhile(fixture, 3, 5);
        ASSERT_EQ(lobby.getSubState(), 4u);
        // 100 frames stay well below the 300 after which a missing rule is treated as a failure.
        for (u32 i = 0; i < 100; ++i)
            fixture.frame();
        EXPECT_EQ(lobby.getSubState(), 4u) << "waits for the host's rule";
        // Has to be set before the rule, because the very frame that accepts the rule also fills
        // in the player's own entry and its isInvited value.
        fixture.net().mOwnPrivate = keepsPrivateSlot ? 1 : 0;
        fixture.rules().mSessionRule = hostRule();
        fixture.frame();
        EXPECT_EQ(lobby.getSubState(), 5u);
        EXPECT_EQ(lobby.mDrawMode, 8u);
        EXPECT_EQ(fixture.mMain.mSystemFlag & 0x1000000, 0u);
        const cPersonalRule own = fixture.rules().getPersonalRule(0);
        EXPECT_EQ(own.isValid, 1);
        EXPECT_EQ(own.isInvited, keepsPrivateSlot ? 1 : 0);
        EXPECT_EQ(storage.mInviteFlag, keepsPrivateSlot);
        // Sub-state 5 lasts several frames, so the member list is checked only after it has ended.
        runWhile(fixture, 5, 60);
        EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateMemberList));
        EXPECT_FLOAT_EQ(lobby.mFTimer0, 90.0f);
        EXPECT_FALSE(lobby.mIsInvitedProc);
        EXPECT_EQ(uIdNetLobby00::getLobbyMode(), u32(uIdNetLobby00::ModeLive));
        // The pass that keeps the private slot leaves the flag raised on the storage singleton, so
        // it is lowered by hand.
        storage.mInviteFlag = false;
    }
}

// An invitation can fail at the join, by a missing rule or by an unacceptable rule. All of these
// must meet in sub-state 10 with one message bit set, wait for a decide and end in a top menu.
TEST(NetLobbyEntry, aRefusedInvitationShowsItsMessageUntilDecideThenTheTopMenu) {
    // messageA and messageB hold the expected bits of the lobby's two message words. A case sets a
    // bit in one of them and leaves the other at 0.
    struct Case {
        const char* what;
        bool joined;
        s32 error;
        const char* version;  // null: no rule arrives
        s32 stage;
        u8 hostMode;
        u32 messageA, messageB, topMenu;
    };
    // The versions on both sides of the accepted one are refused, and so are the stages 23 and -1.
    // The server-host row differs from a plain version mismatch by hostMode 1, which alone changes
    // the top menu to the server's, although the lobby starts in live mode.
    const Case cases[] = {
        {"session full", false, vdNet::ErrorFull, nullptr, 0, 0, 0x100000, 0, uIdNetLobby00::StateTopMenu},
        {"closed to joins", false, vdNet::ErrorClosed, nullptr, 0, 0, 0x200000, 0,
         uIdNetLobby00::StateTopMenu},
        {"already a member", false, vdNet::ErrorMember, nullptr, 0, 0, 0, 0x20, uIdNetLobby00::StateTopMenu},
        {"another failure", false, vdNet::ErrorNone, nullptr, 0, 0, 0x400000, 0, uIdNetLobby00::StateTopMenu},
        {"no rule in 300 frames", true, 0, nullptr, 0, 0, 0x400000, 0, uIdNetLobby00::StateTopMenu},
        {"another version", true, 0, " 1.000", 2, 0, 0, 0x100, uIdNetLobby00::StateTopMenu},
        {"another version, server host", true, 0, " 1.002", 2, 1, 0, 0x100,
         uIdNetLobby00::StateTopMenuServer},
        {"stage 23", true, 0, " 1.001", 23, 0, 0x1000000, 0, uIdNetLobby00::StateTopMenu},
        {"negative stage", true, 0, " 1.001", -1, 0, 0x1000000, 0, uIdNetLobby00::StateTopMenu},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(uIdNetLobby00::ModeLive);
        ListeningLobby& lobby = fixture.lobby();
        startInvitation(fixture);
        answerJoin(fixture, c.joined, c.error);
        fixture.frame();
        // A refused join is already in sub-state 10 here. An accepted one first has to pass the
        // join's message and reach sub-state 4, where the rule is awaited.
        if (c.joined) {
            for (u32 i = 0; i < 30 && lobby.getSubState() < 4; ++i)
                fixture.frame();
            if (c.version) {
                cSessionRule rule = hostRule();
                std::memcpy(rule.versionText, c.version, 7);
                rule.playStage = c.stage;
                rule.hostModeFlag = c.hostMode;
                fixture.rules().mSessionRule = rule;
            }
            // The limit of 400 lies above the lobby's own 300, so a late timeout shows as a wrong
            // count instead of ending the loop unnoticed. A rule that has arrived is judged on the
            // first frame, hence 1.
            u32 frames = 0;
            for (; frames < 400 && lobby.getSubState() == 4; ++frames)
                fixture.frame();
            EXPECT_EQ(frames, c.version ? 1u : 300u) << c.what;
        }
        EXPECT_EQ(lobby.getSubState(), 10u) << c.what;
        // The masks cover every message bit the table uses: 0x1700000 is 0x1000000, 0x400000,
        // 0x200000 and 0x100000 together, and 0x120 is 0x100 and 0x20. A second message shown by
        // mistake would therefore fail the comparison too.
        EXPECT_EQ(lobby.mMessageA & 0x1700000, c.messageA) << c.what;
        EXPECT_EQ(lobby.mMessageB & 0x120, c.messageB) << c.what;
        EXPECT_EQ(sNetwork::spInstance->mPendingInvitation, 0) << c.what;
        // Lets sub-state 10 run out, then adds five idle frames to show that the message does not
        // close by itself.
        runWhile(fixture, 10, 60);
        for (u32 i = 0; i < 5; ++i)
            fixture.frame();
        EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateInvitation))
            << c.what << ": waits for decide";
        // Drops the sounds of the frames so far, so the comparison below sees only what the decide
        // key played.
        lobby.mSounds.clear();
        fixture.frame({kKeyEnter});
        EXPECT_EQ(lobby.getLobbyState(), c.topMenu) << c.what;
        EXPECT_EQ(lobby.mMessageA & 0x1700000, 0u) << c.what;
        EXPECT_EQ(lobby.mMessageB & 0x120, 0u) << c.what;
        EXPECT_EQ(lobby.mSounds, std::vector<s32>{uIdNetLobby00::SoundCancel}) << c.what;
        EXPECT_EQ(fixture.mMain.mSystemFlag & 0x1000000, 0u) << c.what;
    }
}

// Calls updateBackdropFlags() directly after changing one condition at a time. Visibility and
// suspension are separate flags: the leaderboard and an invitation hide the backdrop, the
// character select suspends it.
TEST(NetLobbyEntry, theBackdropIsSuspendedUnderTheCharacterSelectAndHiddenForAnInvitationOrTheLeaderboard) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    auto* backdrop = zeCast<uIdNetLobby01>(lobby.mpBackdrop);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(zeCast<uIdNetCountry>(lobby.mpCountry), nullptr);
    EXPECT_EQ(static_cast<uIdNetCountry*>(lobby.mpCountry)->mpOwner, &lobby);
    lobby.enterState(uIdNetLobby00::StateTopMenu);
    fixture.frame();
    EXPECT_TRUE(backdrop->mIsVisible);
    EXPECT_FALSE(backdrop->mIsSuspend);
    // The leaderboard counts as open only with this whole combination: menu state, sub-state 2,
    // EachMenu 3 and sub-sub-state 5.
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.setSubState(2);
    lobby.EachMenu = 3;
    lobby.setSubSubState(5);
    lobby.updateBackdropFlags();
    EXPECT_FALSE(backdrop->mIsVisible) << "the leaderboard is open";
    // EachMenu goes back to 0 in the same step, so the invitation flag is the only remaining
    // reason to hide the backdrop.
    lobby.mIsInvitedProc = true;
    lobby.EachMenu = 0;
    lobby.updateBackdropFlags();
    EXPECT_FALSE(backdrop->mIsVisible);
    lobby.mIsInvitedProc = false;
    // A bare unit is enough, since the test needs only a non-null mpCharSelect. The pointer is
    // reset before this local goes out of scope.
    cUnit select;
    lobby.mpCharSelect = &select;
    // Neither reason to hide is left, yet the backdrop stays invisible: while the select is open,
    // visibility is not worked out again. It returns with the first update after the pointer is
    // null.
    lobby.updateBackdropFlags();
    EXPECT_TRUE(backdrop->mIsSuspend);
    EXPECT_FALSE(backdrop->mIsVisible) << "left as it was";
    lobby.mpCharSelect = nullptr;
    lobby.updateBackdropFlags();
    EXPECT_FALSE(backdrop->mIsSuspend);
    EXPECT_TRUE(backdrop->mIsVisible);
}

TEST(NetLobbyEntry, anInviteTakenByTheSessionSystemsPumpStartsTheJoinAndTheJoinClearsIt) {
    LobbyFixture fixture(uIdNetLobby00::ModeLive);
    ListeningLobby& lobby = fixture.lobby();
    auto& network = *zeCast<sVelderNetwork>(sNetwork::spInstance);
    // This request flag is a second way in beside mPendingInvitation and must also be up before
    // onFirstFrame().
    network.mIsInviteReq = true;
    lobby.onFirstFrame();
    EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateInvitation));
    fixture.frame();
    // A failed join is used on purpose: the request must be cleared by it as well, or the same
    // invitation would keep the next one out.
    answerJoin(fixture, false, vdNet::ErrorFull);
    fixture.frame();
    EXPECT_FALSE(network.mIsInviteReq) << "the next invite can be taken";
    EXPECT_EQ(lobby.getSubState(), 10u);
}

TEST(NetLobbyEntry, aNewLobbyForgetsTheRemovedPlayerAndTakesTheStoredSearchConditions) {
    LobbyFixture fixture;
    cSearchCondition stored;
    stored.rule = 9;
    stored.timeLimit = 10;
    fixture.info().setLobbyFilter(stored);
    auto& network = *zeCast<sVelderNetwork>(sNetwork::spInstance);
    network.mIsOwnPlayerLeft = true;
    // The fixture's own lobby was built before these values were set, so a second one is
    // constructed now. No frame is run on it, which shows that the constructor itself clears the
    // flag and copies the conditions.
    ListeningLobby lobby;
    EXPECT_FALSE(network.mIsOwnPlayerLeft);
    EXPECT_EQ(lobby.mSearchCondition.rule, 9);
    EXPECT_EQ(lobby.mSearchCondition.timeLimit, 10);
    // mRuleIndex is a position in the displayed list and not a rule number, so the stored rule 9
    // has to be translated to 5.
    EXPECT_EQ(lobby.mRuleIndex, 5) << "rule 9's place in the display order";
    lobby.kill();
}

// An invitation outranks a retry, as the last case shows with both set. It turns link mode into
// live mode but leaves server mode alone.
TEST(NetLobbyEntry, theFirstFramePicksTheStateAndTheModeByRetryAndInvitation) {
    struct Case {
        u32 mode;
        bool retry, invited;
        u32 state, modeAfter;
    };
    const Case cases[] = {
        {uIdNetLobby00::ModeLive, false, false, uIdNetLobby00::StateOpening, uIdNetLobby00::ModeLive},
        {uIdNetLobby00::ModeLink, true, false, uIdNetLobby00::StateRematch, uIdNetLobby00::ModeLink},
        {uIdNetLobby00::ModeLink, false, true, uIdNetLobby00::StateInvitation, uIdNetLobby00::ModeLive},
        {uIdNetLobby00::ModeServer, true, true, uIdNetLobby00::StateInvitation, uIdNetLobby00::ModeServer},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode, c.retry);
        ListeningLobby& lobby = fixture.lobby();
        // The fixture alone covers the cases without an invitation. For the others the first-frame
        // step is repeated once the invitation is pending.
        if (c.invited) {
            sNetwork::spInstance->mPendingInvitation = 1;
            lobby.onFirstFrame();
        }
        EXPECT_EQ(lobby.getLobbyState(), c.state) << c.mode << c.retry << c.invited;
        EXPECT_EQ(uIdNetLobby00::getLobbyMode(), c.modeAfter) << c.mode << c.retry << c.invited;
        EXPECT_FALSE(lobby.mIsRetry);
        // mIsRetry is used up by the first frame, while mIsRetryMem remembers a rematch for the
        // states that follow. An invitation drops that memory too.
        EXPECT_EQ(lobby.mIsRetryMem, c.retry && !c.invited);
        EXPECT_EQ(lobby.mIsInvitedProc, c.invited);
        EXPECT_EQ(lobby.findItem(ZeText("021_kakunin_window"))->mPrio, 6u);
        EXPECT_EQ(lobby.findItem(ZeText("023_circle0"))->mPrio, 4u);
        EXPECT_EQ(lobby.findItem(ZeText("020_listbar"))->mIsDisp, 0) << "every item hidden";
        // No join is run here that would clear the pending invitation, so the test clears it
        // before the next case.
        sNetwork::spInstance->mPendingInvitation = 0;
    }
}

TEST(NetLobbyEntry, theHostsRematchRebuildsTheRuleAndAClientKeepsIt) {
    for (const bool host : {true, false}) {
        LobbyFixture fixture(uIdNetLobby00::ModeLive, true);
        ListeningLobby& lobby = fixture.lobby();
        fixture.rules().mSessionRule = randomRule();
        fixture.addPlayers({0, 1});
        // Without these settings the local player acts as host. The client case makes it member 1
        // of 2 with member 0 as the host.
        if (!host) {
            fixture.net().mMemberCount = 2;
            fixture.net().mMyIndex = 1;
            fixture.net().mHostIndex = 0;
        }
        // One frame does the whole set-up of the rematch. The host draws the stage anew and
        // restarts the rule with a timer of 10, while the client's rule must still hold what
        // randomRule() gave it.
        fixture.frame();
        const cSessionRule& rule = fixture.rules().mSessionRule;
        EXPECT_EQ(lobby.EachMenu, host ? 2u : 0u);
        EXPECT_EQ(lobby.LobbyMenu, 1u);
        EXPECT_EQ(lobby.mDrawMode, 8u);
        EXPECT_EQ(lobby.mIsRuleChanged, 1);
        EXPECT_EQ(rule.isRetry, host ? 1 : 0) << host;
        EXPECT_EQ(rule.isSecondBattle, host ? 0 : 1) << host;
        EXPECT_EQ(rule.playStage, host ? 0 : 9) << "the random stage drawn anew from 0";
        EXPECT_EQ(rule.objSetNo, host ? -1 : 3);
        EXPECT_EQ(rule.gameStartTimer, host ? 10 : 0);
        for (u32 i = 0; i < 60 && lobby.getLobbyState() == uIdNetLobby00::StateRematch; ++i)
            fixture.frame();
        EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateMemberList)) << "the host is there";
        EXPECT_FLOAT_EQ(lobby.mFTimer0, 90.0f);
    }
}

// No players are added to the fixture, so the host is missing when the rematch looks for it.
TEST(NetLobbyEntry, aRematchWithoutTheHostShowsItsMessageAndLeavesOnAnyKey) {
    LobbyFixture fixture(uIdNetLobby00::ModeLive, true);
    ListeningLobby& lobby = fixture.lobby();
    fixture.rules().mSessionRule.groupMethod = 0;
    // Bits left over from earlier messages. The later check compares the whole word with 0x800000,
    // so it also proves that these were dropped.
    lobby.mMessageA = 0x1C00;
    fixture.frame();
    EXPECT_EQ(fixture.rules().mSessionRule.gameStartTimer, 20);
    for (u32 i = 0; i < 60 && lobby.getSubState() < 2; ++i)
        fixture.frame();
    EXPECT_EQ(lobby.mMessageA, 0x800000u);
    EXPECT_FALSE(lobby.mIsRetryMem);
    // A frame without keys shows that the message stays until there is input.
    fixture.frame();
    EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateRematch)) << "waits for a key";
    lobby.mSounds.clear();
    fixture.frame({menu::kKeyBackspace});
    EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateBackToLobby));
    EXPECT_EQ(lobby.mSounds, std::vector<s32>{uIdNetLobby00::SoundCancel});
}

// System link has no row 0, so the cursor runs over 1 to 3 and wraps at both ends. Starting at 1,
// the keys below give 3, 1, 2, 3, 1, 3, and one more Down returns to player match for the decide.
TEST(NetLobbyMenus, theLinkTopMenuNeverReachesRowZero) {
    LobbyFixture fixture(uIdNetLobby00::ModeLink);
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateTopMenuLink);
    fixture.frame();
    EXPECT_EQ(lobby.LobbyMenu, 1u) << "the first row is player match";
    EXPECT_EQ(lobby.mDrawMode, 11u);
    for (const auto& [key, row] : {std::pair{kKeyUp, 3u},
                                   {kKeyDown, 1u},
                                   {kKeyDown, 2u},
                                   {kKeyDown, 3u},
                                   {kKeyDown, 1u},
                                   {kKeyUp, 3u}}) {
        fixture.frame({key});
        EXPECT_EQ(lobby.LobbyMenu, row);
    }
    fixture.frame({kKeyDown});
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateMenu));
    EXPECT_EQ(lobby.LobbyMenu, 1u);
}

// The circle is made of three backdrop sprites that share one position. It must sit at the
// selected row in each kind of top menu and at the bar of the match-type menu.
TEST(NetLobbyMenus, theCircleCursorFollowsTheTopMenuRowAndTheMenuBar) {
    struct Case {
        const char* mWhat;
        u32 mMode, mState, mLobbyMenu, mDowns;
        s32 mX, mY;
    };
    // mDowns counts key presses, not row numbers: system link reaches its main-menu row with two
    // presses, live mode with three, and both end at y 380. In the match-type case one press leads
    // from EachMenu 0 to 2, where the bar stands at y 128 and the circle at 144.
    const Case cases[] = {
        {"top menu, first row", uIdNetLobby00::ModeLive, uIdNetLobby00::StateTopMenu, 0, 0, 568, 164},
        {"top menu, main-menu row", uIdNetLobby00::ModeLive, uIdNetLobby00::StateTopMenu, 0, 3, 568, 380},
        {"system link, player match", uIdNetLobby00::ModeLink, uIdNetLobby00::StateTopMenuLink, 0, 0, 568,
         164},
        {"system link, main-menu row", uIdNetLobby00::ModeLink, uIdNetLobby00::StateTopMenuLink, 0, 2, 568,
         380},
        {"server list, custom match", uIdNetLobby00::ModeServer, uIdNetLobby00::StateTopMenuServer, 0, 2, 568,
         292},
        {"server list, main-menu row", uIdNetLobby00::ModeServer, uIdNetLobby00::StateTopMenuServer, 0, 4,
         568, 444},
        {"match type, second row", uIdNetLobby00::ModeLink, uIdNetLobby00::StateMenu, 1, 1, 564, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        LobbyFixture fixture(c.mMode);
        ListeningLobby& lobby = fixture.lobby();
        auto* backdrop = zeCast<uIdNetLobby01>(lobby.mpBackdrop);
        ASSERT_NE(backdrop, nullptr);
        // Set before the state is entered, since the match-type menu depends on the top-menu row
        // it was opened from.
        lobby.LobbyMenu = c.mLobbyMenu;
        lobby.enterState(c.mState);
        fixture.frame();
        for (u32 i = 0; i < c.mDowns; ++i)
            fixture.frame({kKeyDown});
        // One more frame without a key, so the sprites are read after the cursor has followed the
        // last press.
        fixture.frame();
        for (const char* name : {"003_circle0", "004_circle1", "005_circle_back"}) {
            const uSprMap* item = backdrop->findItem(ZeText(name));
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->mIsDisp, 1) << name;
            EXPECT_EQ(item->mPosHDTV.mX, c.mX) << name;
            EXPECT_EQ(item->mPosHDTV.mY, c.mY) << name;
        }
        lobby.resetCursorItems();
        EXPECT_EQ(backdrop->findItem(ZeText("003_circle0"))->mIsDisp, 0) << "the reset hides it";
    }
}

// A click decides a row only if the pointer is on it at that moment. A case whose mState2 equals
// its mState expects nothing to happen.
TEST(NetLobbyMenus, aLeftClickDecidesTheMenuRowUnderTheMouseAndNowhereElse) {
    struct Case {
        const char* mWhat;
        u32 mMode, mState;
        s32 mX, mY;
        u32 mState2;  // the state after the click
        u32 mRow;
    };
    // The same point (600, 210) is row 1 in live mode but row 2 in system link, whose rows start
    // at 1.
    const Case cases[] = {
        {"top menu, row 1", uIdNetLobby00::ModeLive, uIdNetLobby00::StateTopMenu, 600, 210,
         uIdNetLobby00::StateMenu, 1},
        {"top menu, off the rows", uIdNetLobby00::ModeLive, uIdNetLobby00::StateTopMenu, 10, 10,
         uIdNetLobby00::StateTopMenu, 0},
        {"system link, row 2", uIdNetLobby00::ModeLink, uIdNetLobby00::StateTopMenuLink, 600, 210,
         uIdNetLobby00::StateMenu, 2},
        {"server list, off the rows", uIdNetLobby00::ModeServer, uIdNetLobby00::StateTopMenuServer, 10, 10,
         uIdNetLobby00::StateTopMenuServer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        LobbyFixture fixture(c.mMode);
        ListeningLobby& lobby = fixture.lobby();
        lobby.enterState(c.mState);
        fixture.frame();
        // Off the rows the flag is one left over from another list.
        lobby.mIsRowHover = c.mState2 == c.mState;
        // Row hits count for the mouse only while it is the active input device. The flag lives on
        // the pad singleton, so it is put back after the click.
        sVelderPad::spVelderInstance->mIsNowMouseInput = true;
        // press(), move() and release() take the place of frame() here, because the click needs a
        // position and a button as well as keys.
        fixture.press({}, c.mX, c.mY, sVelderPad::MouseLeft);
        lobby.move();
        fixture.release();
        sVelderPad::spVelderInstance->mIsNowMouseInput = false;
        EXPECT_EQ(lobby.getLobbyState(), c.mState2);
        // Server mode keeps its row in mServerMenuRow, since LobbyMenu is given the matching
        // live-mode value when a row is decided.
        EXPECT_EQ(c.mMode == uIdNetLobby00::ModeServer ? lobby.mServerMenuRow : lobby.LobbyMenu, c.mRow);
    }
}

// System link shows two of the player-match rows, and EachMenu keeps their usual numbers 0 and 2,
// so the cursor skips 1. The bar goes by the displayed place instead: y 96 for the first row and
// 128 for the second, 32 apart.
TEST(NetLobbyMenus, playerMatchWithoutHostingAlternatesBetweenQuickSearchAndHosting) {
    LobbyFixture fixture(uIdNetLobby00::ModeLink);
    ListeningLobby& lobby = fixture.lobby();
    lobby.LobbyMenu = 1;
    lobby.enterState(uIdNetLobby00::StateMenu);
    fixture.frame();
    EXPECT_EQ(lobby.getSubState(), 1u);
    EXPECT_EQ(lobby.mHeaderBits & 0x4u, 0x4u);
    const uSprMap* bar = lobby.findItem(ZeText("004_sentaku_bar"));
    for (const auto& [key, each, y] :
         {std::tuple{kKeyDown, 2u, 128}, {kKeyDown, 0u, 96}, {kKeyUp, 2u, 128}}) {
        fixture.frame({key});
        EXPECT_EQ(lobby.EachMenu, each);
        EXPECT_EQ(bar->mPosHDTV.mY, y);
    }
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getSubState(), 2u);
    EXPECT_EQ(lobby.EachMenu, 2u);
}

TEST(NetLobbyMenus, theMatchTypeMenuOffersRowsByModeAndCancelGoesBackToTheTopMenu) {
    struct Case {
        u32 mode, lobbyMenu, lastRow;
    };
    for (const Case& c : {Case{uIdNetLobby00::ModeLive, 0, 3}, Case{uIdNetLobby00::ModeLive, 1, 2}}) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        lobby.LobbyMenu = c.lobbyMenu;
        lobby.enterState(uIdNetLobby00::StateMenu);
        fixture.frame();
        // Up from row 0 wraps to the last row, which reveals how many rows are offered: 3 for
        // LobbyMenu 0 and 2 for LobbyMenu 1.
        fixture.frame({kKeyUp});
        EXPECT_EQ(lobby.EachMenu, c.lastRow) << c.lobbyMenu;
        fixture.frame({menu::kKeyBackspace});
        EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateTopMenu));
        // The mask joins the header bits 0x10, 0x4 and 0x2, all of which must be gone after
        // returning to the top menu.
        EXPECT_EQ(lobby.mHeaderBits & 0x16u, 0u);
    }
}

// A refused row keeps the lobby in its top menu and runs through sub-states there: 2 after the
// refusal, 3 once the alert has been requested, 0 again when it is answered.
TEST(NetLobbyMenus, customMatchWithoutTheOnlinePrivilegeIsRefused) {
    LobbyFixture fixture(uIdNetLobby00::ModeServer);
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateTopMenuServer);
    fixture.frame();
    EXPECT_EQ(lobby.mDrawMode, 13u);
    fixture.frame({kKeyDown});
    fixture.frame({kKeyDown});
    lobby.mSounds.clear();
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.mSounds, std::vector<s32>{uIdNetLobby00::SoundRefuse});
    EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateTopMenuServer));
    EXPECT_EQ(lobby.getSubState(), 2u);
    fixture.frame();
    EXPECT_EQ(lobby.getSubState(), 3u) << "alert 24 asked for";
    sInfoManager& info = *sInfoManager::spInstance;
    EXPECT_EQ(info.mType, 24);
    EXPECT_EQ(info.mNoticeKind, 1);
    // The test answers for the player by writing the alert's state. The next frame sees it, closes
    // the alert and gives the menu back.
    info.mAlertState = 0;  // answered
    fixture.frame();
    EXPECT_EQ(lobby.getSubState(), 0u);
    EXPECT_EQ(info.mType, 0) << "the alert closed";
    EXPECT_EQ(info.mNoticeKind, 0);
}

// Both rows skip the match-type menu and go straight to sub-state 2, with EachMenu filled in as if
// quick search (0) or hosting (2) had been picked there. LobbyMenu becomes 1 for both, and the row
// itself survives in mServerMenuRow.
TEST(NetLobbyMenus, theServerTopMenuRowsLeadToTheirFlows) {
    struct Case {
        u32 downs, each, drawMode;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 5}}) {
        LobbyFixture fixture(uIdNetLobby00::ModeServer);
        ListeningLobby& lobby = fixture.lobby();
        lobby.enterState(uIdNetLobby00::StateTopMenuServer);
        fixture.frame();
        for (u32 i = 0; i < c.downs; ++i)
            fixture.frame({kKeyDown});
        fixture.frame({kKeyEnter});
        EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateMenu));
        EXPECT_EQ(lobby.getSubState(), 2u);
        EXPECT_EQ(lobby.EachMenu, c.each);
        EXPECT_EQ(lobby.mDrawMode, c.drawMode);
        EXPECT_EQ(lobby.LobbyMenu, 1u);
        EXPECT_EQ(lobby.mServerMenuRow, c.downs);
        EXPECT_EQ(lobby.mHeaderBits & 0x10u, 0x10u);
    }
}

// Walks the sub-sub-states of the leaderboards: 1 lists the groups, 2 the boards of a group, 3
// starts the change of screen and 5 has the ranking screen open. Closing it returns to 2, and each
// cancel goes one level up.
TEST(NetLobbyMenus, theLeaderboardsGoFromGroupsToBoardsToTheScreenAndBack) {
    LobbyFixture fixture(uIdNetLobby00::ModeLive);
    ListeningLobby& lobby = fixture.lobby();
    lobby.LobbyMenu = 0;
    lobby.EachMenu = 3;
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.setSubState(2);
    fixture.frame();
    EXPECT_EQ(lobby.mHeaderBits & 0x800u, 0x800u);
    fixture.frame({kKeyDown});
    EXPECT_EQ(lobby.RankMenu, 1u);
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getSubSubState(), 2u);
    EXPECT_EQ(lobby.mHeaderBits & 0x20000u, 0x20000u);
    // Up from board 0 wraps to the last one, so 11 boards give row 10.
    fixture.frame({kKeyUp});
    EXPECT_EQ(lobby.RankMenuSub, 10u) << "group 1 has 11 boards";
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getSubSubState(), 3u);
    // The screen change waits for a fade, and the test advances that fade itself before each
    // frame. Without this the lobby would not get past the fade within the limit.
    for (u32 i = 0; i < 200 && lobby.getSubSubState() < 5; ++i) {
        if (lobby.mpFade)
            lobby.mpFade->move();
        fixture.frame();
    }
    ASSERT_NE(lobby.mpRanking, nullptr);
    const auto* ranking = static_cast<uIdRanking*>(lobby.mpRanking);
    EXPECT_EQ(ranking->mType, 1u);
    fixture.frame();
    EXPECT_EQ(lobby.getSubSubState(), 5u) << "waits for the screen to close";
    // Closes the ranking screen on the player's behalf. Until its status says so, the lobby stays
    // in sub-sub-state 5.
    static_cast<uIdRanking*>(lobby.mpRanking)->mStatus = uIdRanking::StatusClosed;
    // The way back ends at a lower number than it starts from, so this loop waits for exactly 2
    // where the one above waited for at least 5.
    for (u32 i = 0; i < 200 && lobby.getSubSubState() != 2; ++i) {
        if (lobby.mpFade)
            lobby.mpFade->move();
        fixture.frame();
    }
    EXPECT_EQ(lobby.getSubSubState(), 2u);
    EXPECT_EQ(lobby.mpRanking, nullptr);
    // The board cursor starts over at 0 instead of staying on 10, and the group cursor does the
    // same after the next cancel.
    EXPECT_EQ(lobby.RankMenuSub, 0u);
    fixture.frame({menu::kKeyBackspace});
    EXPECT_EQ(lobby.getSubSubState(), 1u);
    EXPECT_EQ(lobby.RankMenu, 0u);
    EXPECT_EQ(lobby.mHeaderBits & 0x20000u, 0u);
    fixture.frame({menu::kKeyBackspace});
    EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateMenu));
    EXPECT_EQ(lobby.getSubState(), 0u) << "back to the match-type menu";
    EXPECT_EQ(lobby.mHeaderBits & 0x800u, 0u);
}

// A stored character number of -1 means that none has been chosen, which sends the player to the
// character select first. 0 is a valid character and opens the menu.
TEST(NetLobbyEntry, theOpeningGoesToTheModesTopMenuOrToTheFirstCharacterSelect) {
    struct Case {
        u32 mode;
        s32 character;
        u32 state;
    };
    const Case cases[] = {
        {uIdNetLobby00::ModeLive, 2, uIdNetLobby00::StateTopMenu},
        {uIdNetLobby00::ModeLink, 0, uIdNetLobby00::StateTopMenuLink},
        {uIdNetLobby00::ModeServer, 5, uIdNetLobby00::StateTopMenuServer},
        {uIdNetLobby00::ModeLive, -1, uIdNetLobby00::StateFirstCharSelect},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        // Written after the fixture is built but before the first frame, because the opening
        // decides where to go only when it ends.
        sInfoManager::spInstance->setNetCharNo(c.character);
        for (u32 i = 0; i < 300 && lobby.getLobbyState() == uIdNetLobby00::StateOpening; ++i) {
            if (lobby.mpFade)
                lobby.mpFade->move();
            fixture.frame();
        }
        EXPECT_EQ(lobby.getLobbyState(), c.state) << c.mode << " " << c.character;
        // The select unit exists only in the case that goes to the first character select.
        EXPECT_EQ(lobby.mpCharSelect != nullptr, c.character == -1) << c.mode;
    }
}

// Jumps straight to the waiting sub-state of each message. The click hits no button or row, yet it
// has to clear the message bit, close the window and move on just as a key would.
TEST(NetLobbyEntry, aLeftClickAnywhereClosesTheUnlockNoticeAndTheRefusedInvitationsMessage) {
    struct Case {
        const char* what;
        u32 state, subState, messageA;
        u32 nextState, nextSubState;
    };
    const Case cases[] = {
        {"unlock notice", uIdNetLobby00::StateOpening, 2, 0x4000, uIdNetLobby00::StateOpening, 3},
        {"refused invitation", uIdNetLobby00::StateInvitation, 11, 0x100000, uIdNetLobby00::StateTopMenu, 0},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(uIdNetLobby00::ModeLive);
        ListeningLobby& lobby = fixture.lobby();
        lobby.enterState(c.state);
        lobby.setSubState(c.subState);
        // Raises the window by hand, since the sub-state that normally opens it was skipped.
        // Without it the final mIsOverWindow check would prove nothing.
        lobby.showConfirmWindow(true);
        lobby.mMessageA |= c.messageA;
        fixture.press({}, 640, 360, sVelderPad::MouseLeft);
        lobby.move();
        fixture.release();
        EXPECT_EQ(lobby.getLobbyState(), c.nextState) << c.what;
        EXPECT_EQ(lobby.getSubState(), c.nextSubState) << c.what;
        EXPECT_EQ(lobby.mMessageA & c.messageA, 0u) << c.what;
        EXPECT_FALSE(lobby.mIsOverWindow) << c.what;
    }
}

TEST(NetLobbyEntry, cancellingTheFirstCharacterSelectLeavesThroughTheMainMenuRow) {
    // System link: no sign-in check in the character select.
    for (const u32 mode : {uIdNetLobby00::ModeLink}) {
        LobbyFixture fixture(mode);
        ListeningLobby& lobby = fixture.lobby();
        sInfoManager::spInstance->setNetCharNo(-1);
        // First waits for the state, then below for its sub-state to leave 0. Only after the
        // second wait is the select unit sure to be there and running.
        for (u32 i = 0; i < 300 && lobby.getLobbyState() != uIdNetLobby00::StateFirstCharSelect; ++i) {
            if (lobby.mpFade)
                lobby.mpFade->move();
            fixture.frame();
        }
        for (u32 i = 0; i < 300 && lobby.getSubState() == 0; ++i) {
            if (lobby.mpFade)
                lobby.mpFade->move();
            fixture.frame();
        }
        ASSERT_NE(lobby.mpCharSelect, nullptr);
        auto* select = static_cast<uIdNetLobby02*>(lobby.mpCharSelect);
        EXPECT_EQ(select->mResult, uIdNetLobby02::ResultActive) << "started";
        // Ends the select as a cancel would. With no character chosen the player cannot go on to
        // the menus, so the lobby takes the main-menu row, LobbyMenu 3, by itself.
        select->mResult = uIdNetLobby02::ResultCancelled;
        fixture.frame();
        EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateMenu));
        EXPECT_EQ(lobby.LobbyMenu, mode == uIdNetLobby00::ModeServer ? 4u : 3u);
    }
}

TEST(NetLobbyMenus, theCharacterSelectFromTheTopMenuEndsTheScreensUnitsAndComesBack) {
    LobbyFixture fixture(uIdNetLobby00::ModeLive);
    ListeningLobby& lobby = fixture.lobby();
    auto* preview = new uFade(uFade::TypeIn, 30.0f);
    ASSERT_TRUE(sUnit::spInstance->addUnit(19, preview));
    lobby.LobbyMenu = 2;
    lobby.mMessageA = uIdNetLobby00::MessageDecide | uIdNetLobby00::MessageBack;
    lobby.enterState(uIdNetLobby00::StateMenu);
    // Runs frames until the step reaches at least the given number, moving the fade along as the
    // lobby waits for it. The callers' checks catch a run that hits the limit.
    const auto run = [&](u32 step) {
        for (u32 i = 0; i < 300 && lobby.getStep() < step; ++i) {
            if (lobby.mpFade)
                lobby.mpFade->move();
            fixture.frame();
        }
    };
    run(3);
    // The two hint bits must vanish while the select is open and come back at the end, where the
    // same mask is expected to be full again.
    EXPECT_EQ(lobby.mMessageA & 0x6u, 0u);
    EXPECT_FALSE(preview->isEnable()) << "line 19 asked to end";
    ASSERT_NE(lobby.mpCharSelect, nullptr);
    fixture.frame();
    EXPECT_EQ(lobby.getStep(), 3u) << "waits for the result";
    // The lobby holds at step 3 until a result is there. After that, step 6 is reached with the
    // select gone, and one more frame opens the top menu.
    static_cast<uIdNetLobby02*>(lobby.mpCharSelect)->mResult = uIdNetLobby02::ResultDecided;
    run(6);
    EXPECT_EQ(lobby.mpCharSelect, nullptr);
    fixture.frame();
    EXPECT_EQ(lobby.getLobbyState(), u32(uIdNetLobby00::StateTopMenu));
    EXPECT_EQ(lobby.mMessageA & 0x6u, 0x6u);
}

// The first case meets every condition and each later one breaks exactly one of them, so a
// condition that is no longer checked makes its own row fail.
TEST(NetLobbyMenus, invitingNeedsThePrivilegePlayerMatchTheOwnEntryAndAFreeSlot) {
    struct Case {
        const char* what;
        u32 mode, signIn, lobbyMenu;
        u8 isLobby;
        s32 members;
        bool allowed;
    };
    const Case cases[] = {
        {"all met", uIdNetLobby00::ModeLive, 3, 1, 1, 3, true},
        {"system link", uIdNetLobby00::ModeLink, 3, 1, 1, 3, false},
        {"no privilege", uIdNetLobby00::ModeLive, 2, 1, 1, 3, false},
        {"rank match", uIdNetLobby00::ModeLive, 3, 0, 1, 3, false},
        {"not in the lobby", uIdNetLobby00::ModeLive, 3, 1, 0, 3, false},
        {"full", uIdNetLobby00::ModeLive, 3, 1, 1, 4, false},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        sStorage::spInstance->mSignInState = c.signIn;
        // With four open slots, 3 members leave room and 4 do not.
        fixture.rules().mSessionRule.openSlot = 4;
        lobby.LobbyMenu = c.lobbyMenu;
        lobby.mMemberDisp[0].isLobby = c.isLobby;
        lobby.mTermsCnt = c.members;
        EXPECT_EQ(lobby.canInvite(), c.allowed) << c.what;
        // The counter is compared with its earlier value, so the test sees whether this one call
        // opened the screen. openInviteScreen() has to check the conditions itself and not rely on
        // its caller.
        const u32 before = fixture.net().mLive.getInviteScreens();
        lobby.openInviteScreen();
        EXPECT_EQ(fixture.net().mLive.getInviteScreens() - before, c.allowed ? 1u : 0u) << c.what;
        // The member list's first hint of its row, at the right edge, is the invite hint.
        lobby.mDrawMode = 8;
        lobby.mMessageA = 0;
        // No button is pressed, only the pointer is placed. The hint must not even react to
        // hovering when inviting is not allowed.
        fixture.press({}, 1150, 620, 0);
        lobby.hitTestHints();
        EXPECT_EQ(lobby.mHintFlag[uIdNetLobby00::HintInvite], c.allowed ? 1 : 0) << c.what;
    }
}

// The wait applies between searches and not before the first one, which gets only 20 frames to
// start, even in live mode with its gap of 150.
TEST(NetLobbyMenus, twoQuickSearchesStartAtLeastTheLeastGapApart) {
    for (const auto& [mode, gap] :
         {std::pair{uIdNetLobby00::ModeLive, 150u}, {uIdNetLobby00::ModeLink, 3u}}) {
        LobbyFixture fixture(mode);
        ListeningLobby& lobby = fixture.lobby();
        // Any value other than 0 will do: it shows that starting a search resets the rule.
        fixture.rules().mSessionRule.gameRule = 5;
        lobby.LobbyMenu = 1;
        lobby.EachMenu = 0;
        lobby.enterState(uIdNetLobby00::StateMenu);
        lobby.setSubState(2);
        for (u32 i = 0; i < 20 && !(lobby.getSubSubState() == 1 && lobby.getStep() == 2); ++i)
            fixture.frame();
        ASSERT_EQ(lobby.getSubSubState(), 1u);
        EXPECT_EQ(lobby.mMessageA & uIdNetLobby00::MessageSearching, u32(uIdNetLobby00::MessageSearching));
        EXPECT_EQ(fixture.rules().mSessionRule.gameRule, 0) << "the rule reset";
        EXPECT_EQ(lobby.mHeaderBits & 0x100u, 0x100u);
        // Sends the lobby back to the step before a search. The frames until it leaves that step
        // are the gap: 150 to 152 in live mode, 3 to 5 in system link.
        lobby.setStep(1);  // the next search
        u32 frames = 0;
        while (lobby.getStep() == 1 && frames < 400) {
            fixture.frame();
            ++frames;
        }
        EXPECT_GE(frames, gap) << mode;
        EXPECT_LE(frames, gap + 2) << mode;
    }
}

// Rows 0 to 2 wrap at both ends, so Up, Down, Down give 2, 0, 1. Row 1 puts the bar at y 128. The
// two passes share this walk and part at the last key.
TEST(NetLobbyMenus, theHostTypeMenuWrapsOverThreeListsAndDecidesOrGoesBack) {
    for (const bool decide : {true, false}) {
        LobbyFixture fixture(uIdNetLobby00::ModeLive);
        ListeningLobby& lobby = fixture.lobby();
        lobby.LobbyMenu = 1;
        lobby.EachMenu = 2;
        lobby.enterState(uIdNetLobby00::StateMenu);
        lobby.setSubState(2);
        fixture.frame();
        EXPECT_EQ(lobby.getSubSubState(), 1u);
        EXPECT_EQ(lobby.mHeaderBits & 0x400u, 0x400u);
        EXPECT_EQ(lobby.mDrawMode, 5u);
        for (const auto& [key, row] : {std::pair{kKeyUp, 2u}, {kKeyDown, 0u}, {kKeyDown, 1u}}) {
            fixture.frame({key});
            EXPECT_EQ(lobby.MissionMenu, row);
        }
        EXPECT_EQ(lobby.findItem(ZeText("004_sentaku_bar"))->mPosHDTV.mY, 128);
        fixture.frame({decide ? kKeyEnter : menu::kKeyBackspace});
        if (decide) {
            EXPECT_EQ(lobby.getSubSubState(), 2u) << "on to the rule menu";
            EXPECT_EQ(lobby.mMenuIdx, 0);
        } else {
            EXPECT_EQ(lobby.getSubState(), 0u) << "back to the match-type menu";
        }
    }
}

// With EachMenu 2, depth 3 sends the globe to position 2, depths 2, 0 and -1 send it to -1, and
// depth 1 leaves it alone. When the target changes, the old one becomes the previous position:
// next -1 at depth 3 gives previous -1 and next 2. When it is already set, the previous position
// stays 0, though a move is still requested.
TEST(NetLobbyMenus, whileHostingTheMenuFrameMovesTheBackdropsGlobeByTheMenuDepth) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    auto* backdrop = zeCast<uIdNetLobby01>(lobby.mpBackdrop);
    ASSERT_NE(backdrop, nullptr);
    struct Case {
        u32 each;
        s32 frame, next;  // the globe's positions before
        bool moves;
        s32 prevAfter, nextAfter;
    } const cases[] = {
        {2, 3, -1, true, -1, 2}, {2, 3, 2, true, 0, 2},   {2, 2, 2, true, 2, -1},   {2, 1, -1, false, 0, -1},
        {2, 0, -1, true, 0, -1}, {2, -1, 2, true, 2, -1}, {0, 3, -1, false, 0, -1}, {3, 3, -1, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.each << " " << c.frame << " " << c.next);
        lobby.EachMenu = c.each;
        // The cases share one backdrop, so all three fields are reset, or the result of one case
        // would leak into the next.
        backdrop->mGlobePosPrev = 0;
        backdrop->mGlobePosNext = c.next;
        backdrop->mIsGlobeMoveReq = false;
        lobby.showMenuFrame(c.frame);
        EXPECT_EQ(backdrop->mIsGlobeMoveReq, c.moves);
        EXPECT_EQ(backdrop->mGlobePosPrev, c.prevAfter);
        EXPECT_EQ(backdrop->mGlobePosNext, c.nextAfter);
    }
}

TEST(NetLobbyEntry, theLobbyMakesItsBackdropAndStagePanelOnTheirLines) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    ASSERT_NE(lobby.mpBackdrop, nullptr);
    ASSERT_NE(lobby.mpStageSelect, nullptr);
    // Walks the unit list of a line and compares addresses, so it finds this very unit and not
    // just another of the same type.
    const auto onLine = [](u32 line, const cUnit* wanted) {
        for (const cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext())
            if (unit == wanted)
                return true;
        return false;
    };
    EXPECT_TRUE(onLine(27, lobby.mpBackdrop));
    EXPECT_TRUE(onLine(28, lobby.mpStageSelect));
    // The panel must hold the lobby's own backdrop and not a second one. The two pointers are
    // declared with different types, so they are compared as plain addresses.
    EXPECT_EQ(static_cast<const void*>(static_cast<uIdNetStgSelect*>(lobby.mpStageSelect)->mpBackdrop),
              static_cast<const void*>(lobby.mpBackdrop));
}
