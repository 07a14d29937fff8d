/*
 * Drives the lobby's session search from its condition menu to the waiting room and checks the
 * state it leaves behind. Each test builds a fixture, puts the lobby at a chosen step and feeds it
 * input, then reads the lobby's fields, sounds and sprites. Whole frames go through the fixture;
 * where a single method is the subject, it is called directly. The stages are the sub-sub-states,
 * with a step inside each, and the found sessions, the cursor and the message bits carry over from
 * one stage to the next. Tables of cases run the same check over modes, keys and boundary values.
 */
#include "FwLiveNet.h"
#include "LobbyTestSupport.h"
#include "sInfoManager.h"
#include "uIdNetLobby01.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr u32 kKeyRightControl = 0xA3;

/// The lobby in the menu state with `EachMenu` `each` at S3 `s3`.
void enterSearchStep(uIdNetLobby00& lobby, u32 each, u32 s3) {
    // The levels are set from the outermost to the innermost. The step within the sub-sub-state is
    // not an argument, so a test that needs a certain step calls setStep after this.
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.setSubState(2);
    // 0 is the quick search and 1 the custom one. The custom flow has the condition menu in front,
    // so its later sub-sub-states lie one higher: searching is 1 or 2, checking the results 2 or
    // 3, the list 3 or 4, joining 4 or 5, and entering the waiting room 6 or 7.
    lobby.EachMenu = each;
    lobby.setSubSubState(s3);
}

/// `count` found sessions, each with one player and a joinable record.
void fillResults(uIdNetLobby00& lobby, s32 count) {
    // Starting from a fresh list drops the entries and the cursor of an earlier fill, so a test
    // that wants the cursor elsewhere sets Cnt after this call.
    lobby.mSearchData = cSessionSearchList();
    lobby.mSearchData.FoundCnt = count;
    for (s32 i = 0; i < count; ++i) {
        // The first id byte is the index plus one, so ids are distinct and not zero. Later checks
        // rely on this: entry 1 has id 2, and an id of 3 found at index 1 proves that entry 2
        // moved down.
        lobby.mSearchData.mEntry[i].mSessionId[0] = u8(i + 1);
        lobby.mSearchData.mEntry[i].mFilled = 1;
        // Seven bytes are six characters and the terminator, the same size as the buffer that
        // formatVersion fills.
        std::memcpy(lobby.mSearchData.mRecord[i].versionText, uIdNetLobby00::kVersionText, 7);
    }
}

}  // namespace

// In the conditions -1 stands for any, and it takes part in the cycle like a value. Two kinds of
// limit are covered: fixed value orders, and object sets whose upper end depends on the stage and
// the rule.
TEST(NetLobbySearch, conditionEditsKeepTheirValueSetsAndTheRulesAny) {
    struct Case {
        const char* what;
        u32 item;
        u32 key;
        cSearchCondition before;
        s32 ruleIndex;
        s32 result;
    };
    // Each condition set here differs from -1, so the last part of the test can see that a change
    // of rule puts them back to any.
    cSearchCondition set;
    set.timeLimit = 5;
    set.warPotential = 2;
    set.teamAttack = 1;
    set.objSet = 2;
    set.halfTime = 1;
    set.startWeapon = 3;
    // The condition is taken by value, so every table row changes its own copy and `set` stays as
    // it is for the rows after it.
    const auto with = [](cSearchCondition c, auto change) {
        change(c);
        return c;
    };
    // The rows fix the cycles. Time runs any, 4 and on to 8, then any again. Topology goes any, 1,
    // 0, 2, any, which is not numeric order. Object set 4 is followed by 5, but under stage 18 or
    // rule 5 it is the last value, so right gives any.
    const Case cases[] = {
        {"rule index 8 right is rule 3", 0, kKeyRight, set, 8, 3},
        {"time 4 left is any", 2, kKeyLeft, with(set, [](auto& c) { c.timeLimit = 4; }), -1, -1},
        {"time any right is 4", 2, kKeyRight, with(set, [](auto& c) { c.timeLimit = -1; }), -1, 4},
        {"time 8 right wraps to any", 2, kKeyRight, with(set, [](auto& c) { c.timeLimit = 8; }), -1, -1},
        {"topology any right is 1", 21, kKeyRight, with(set, [](auto& c) { c.netMode = -1; }), -1, 1},
        {"topology 1 right is 0", 21, kKeyRight, with(set, [](auto& c) { c.netMode = 1; }), -1, 0},
        {"topology 0 right is 2", 21, kKeyRight, with(set, [](auto& c) { c.netMode = 0; }), -1, 2},
        {"topology 2 right is any", 21, kKeyRight, with(set, [](auto& c) { c.netMode = 2; }), -1, -1},
        {"object set 4 up on stage 18 is any", 5, kKeyRight,
         with(set,
              [](auto& c) {
                  c.objSet = 4;
                  c.stage = 18;
              }),
         -1, -1},
        {"object set any down on stage 18 is 4", 5, kKeyLeft,
         with(set,
              [](auto& c) {
                  c.objSet = -1;
                  c.stage = 18;
              }),
         -1, 4},
        {"object set 4 up without a downloaded stage is 5", 5, kKeyRight,
         with(set, [](auto& c) { c.objSet = 4; }), -1, 5},
        {"object sets stop at 4 under rule 5", 5, kKeyRight,
         with(set,
              [](auto& c) {
                  c.objSet = 4;
                  c.rule = 5;
              }),
         -1, -1},
        {"an item without a condition", 9, kKeyRight, set, -1, -1},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        lobby.mSearchCondition = c.before;
        // The rule is chosen by its index in a list, not by its value: from index 8, right leads
        // to index 9, whose rule is 3.
        lobby.mRuleIndex = c.ruleIndex;
        fixture.press({c.key});
        // The key goes down before update() so that the lobby has taken in the input when
        // editConditionItem is called directly, without a menu frame around it.
        lobby.update();
        EXPECT_EQ(lobby.editConditionItem(c.item), c.result) << c.what;
        fixture.release();
    }

    // The same rule edit once more, this time for its side effects: the index and the rule move
    // on, and the conditions chosen for the old rule fall back to any.
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mSearchCondition = set;
    lobby.mRuleIndex = 8;
    fixture.press({kKeyRight});
    lobby.update();
    lobby.editConditionItem(0);
    const cSearchCondition& c = lobby.mSearchCondition;
    EXPECT_EQ(lobby.mRuleIndex, 9);
    EXPECT_EQ(c.rule, 3);
    EXPECT_EQ(c.timeLimit, -1);
    EXPECT_EQ(c.startWeapon, -1);
    for (s8 any : {c.objSet, c.warPotential, c.teamAttack, c.halfTime, c.netMode, c.goldOnly})
        EXPECT_EQ(any, -1);
}

// Whether a row can be edited depends on the rule, so the same key press is tried on a locked row
// and on a free one under rule 3.
TEST(NetLobbySearch, lockedConditionsRefuseWithSoundSixAndDimTheBar) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    enterSearchStep(lobby, 1, 1);
    lobby.mSearchCondition.rule = 3;
    lobby.mSearchCondition.objSet = -1;
    lobby.CustomMenu = 4;  // object set
    fixture.frame({kKeyRight});
    EXPECT_EQ(lobby.mSearchCondition.objSet, -1);
    ASSERT_FALSE(lobby.mSounds.empty());
    EXPECT_EQ(lobby.mSounds.back(), uIdNetLobby00::SoundRefuse);
    const uSprMap* bar = lobby.findItem(ZeText("004_sentaku_bar"));
    ASSERT_NE(bar, nullptr);
    // The rows are 32 high and begin at 112, so the bar for row 4 lies at 112 + 128 = 240.
    EXPECT_EQ(bar->mPosHDTV.mY, 112 + 32 * 4);
    // The dimmed colour is worked out from the base colour, not from the current one, so dimming
    // does not build up from frame to frame and the free row below gets the plain colour back.
    EXPECT_EQ(bar->mColor, modulateColor(bar->mBaseColor, 0xFF808080));
    // A refusal leaves the menu at its step, ready for the next key.
    EXPECT_EQ(lobby.getStep(), 1u);
    EXPECT_NE(lobby.mHeaderBits & 0x200, 0u);

    lobby.CustomMenu = 1;  // time limit, free under rule 3
    lobby.mSearchCondition.timeLimit = -1;
    fixture.frame({kKeyRight});
    EXPECT_EQ(lobby.mSearchCondition.timeLimit, 4);
    EXPECT_EQ(bar->mColor, bar->mBaseColor);

    lobby.mSearchCondition.rule = 5;
    lobby.mSearchCondition.teamAttack = 1;
    // No key is pressed: the frame itself corrects the value. It becomes 0, not -1, because rule 5
    // fixes team attack to off and does not leave it as any.
    fixture.frame();
    EXPECT_EQ(lobby.mSearchCondition.teamAttack, 0) << "rule 5 keeps team attack off";
}

TEST(NetLobbySearch, aClickOnAConditionRowOnlySelectsItAndTheCircleCursorFollowsTheRow) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    enterSearchStep(lobby, 1, 1);
    lobby.setStep(1);
    // The flag lives on the shared pad instance, not in the lobby, so the test sets it back to
    // false once the mouse part is over.
    sVelderPad::spVelderInstance->mIsNowMouseInput = true;
    // The pointer is at y 218. With rows of 32 from 112 on, (218 - 112) / 32 gives 3, the stage
    // row.
    fixture.press({}, 600, 208 + 10, sVelderPad::MouseLeft);
    lobby.move();
    fixture.release();
    EXPECT_EQ(lobby.CustomMenu, 3u) << "the stage row";
    EXPECT_TRUE(lobby.mIsRowHover);
    // The mouse button must not count as a confirmation here; a search would have moved the
    // sub-sub-state on to 2, as Enter does in the next test.
    EXPECT_EQ(lobby.getSubSubState(), 1u) << "no search started";
    auto* backdrop = zeCast<uIdNetLobby01>(lobby.mpBackdrop);
    ASSERT_NE(backdrop, nullptr);
    const uSprMap* circle = backdrop->findItem(ZeText("003_circle0"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->mIsDisp, 1);
    EXPECT_EQ(circle->mPosHDTV.mX, 564);
    // The circle sits 16 below the row's top at 208, which is the middle of a row 32 high.
    EXPECT_EQ(circle->mPosHDTV.mY, 208 + 16);
    // The point (10, 10) lies above the first row. Hovering ends, but the selected row remains, so
    // the circle keeps its place.
    fixture.press({}, 10, 10, 0);
    lobby.move();
    fixture.release();
    sVelderPad::spVelderInstance->mIsNowMouseInput = false;
    EXPECT_FALSE(lobby.mIsRowHover) << "the mouse off the rows";
    EXPECT_EQ(circle->mPosHDTV.mY, 208 + 16);
}

TEST(NetLobbySearch, confirmingStoresTheConditionsAndStartsTheSearch) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    enterSearchStep(lobby, 1, 1);
    lobby.mSearchCondition.stage = 7;
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getSubSubState(), 2u);
    EXPECT_NE(lobby.mMessageA & uIdNetLobby00::MessageSearching, 0u);
    // The conditions have to reach the info manager on confirming, since the refresh below reads
    // them back from there.
    EXPECT_EQ(sInfoManager::spInstance->getLobbyFilter().stage, 7);

    // The custom list's refresh: the lists cleared, the stored conditions confirmed again at once.
    enterSearchStep(lobby, 1, 1);
    // Step 2 with the refresh flag set is the way back in from the custom list; a single frame
    // without a key then has to do the whole refresh.
    lobby.setStep(2);
    lobby.setRefreshFlag(true);
    // Stage 3 differs from the stored 7, so the check below can tell a reload from a value that
    // was merely left alone.
    lobby.mSearchCondition.stage = 3;
    fillResults(lobby, 4);
    fixture.frame();
    EXPECT_EQ(lobby.mSearchData.FoundCnt, 0);
    EXPECT_EQ(lobby.mSearchCondition.stage, 7) << "reloaded from the info manager";
    EXPECT_EQ(lobby.getSubSubState(), 2u);
}

// The window has eight rows. The arguments give the selected entry in the whole list and the row
// it occupies in the window; their difference is the number of entries scrolled past.
TEST(NetLobbySearch, theListWindowsScrollBarFollowsTheCount) {
    struct Case {
        s32 count, selected, row;
        bool bar, backs;
        s32 barLength, barOffset;
    };
    // Seven entries show neither part, eight show the backs alone, and the bar appears above
    // eight. The lengths fit 256 * 8 / count: 2048 / 20 is 102 and 2048 / 16 is 128. The offsets
    // fit 8 + length * (selected - row) / 8: for 20 entries 12 - 3 = 9 are scrolled past, and 102
    // * 9 / 8 = 114 gives 122; for 16 entries 128 gives 136.
    const Case cases[] = {
        {7, 0, 0, false, false, 0, 0},
        {8, 0, 0, false, true, 0, 0},
        {20, 12, 3, true, true, 102, 122},
        {16, 15, 7, true, true, 128, 136},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        lobby.showListWindow(true, c.selected, c.count, c.row);
        const uSprMap* bar = lobby.findItem(ZeText("058_scrbar"));
        const uSprMap* back = lobby.findItem(ZeText("054_casorback_top"));
        const uSprMap* highlight = lobby.findItem(ZeText("050_userselect"));
        ASSERT_TRUE(bar && back && highlight);
        EXPECT_EQ(bar->mIsDisp != 0, c.bar) << c.count;
        EXPECT_EQ(back->mIsDisp != 0, c.backs) << c.count;
        // The highlight follows the row in the window, 40 per row, and not the entry's place in
        // the whole list.
        EXPECT_EQ(highlight->mPosHDTV.mY, highlight->mBasePosHDTV.mY + 40 * c.row);
        if (c.bar) {
            EXPECT_EQ(bar->mScaleHDTV.mH, c.barLength) << c.count;
            EXPECT_EQ(bar->mPosHDTV.mY - bar->mBasePosHDTV.mY, c.barOffset) << c.count;
        }
        // Hiding the window also has to bring the highlight back to its base position, otherwise
        // the next opening would start from the old row.
        lobby.showListWindow(false, 0, 0, 0);
        EXPECT_EQ(highlight->mPosHDTV.mY, highlight->mBasePosHDTV.mY);
        EXPECT_EQ(bar->mIsDisp, 0);
    }
}

TEST(NetLobbySearch, theCustomMatchLoadsItsConditionsSearchesWithThemAndComesBackWhenNothingIsFound) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    cSearchCondition stored;
    stored.rule = 3;
    stored.stage = 7;
    fixture.info().setLobbyFilter(stored);
    // The bits are cleared first because the check after the frame compares the whole value, not
    // single bits.
    lobby.mHeaderBits = 0;
    enterSearchStep(lobby, 1, 0);
    fixture.frame();
    EXPECT_EQ(lobby.mDrawMode, 3u);
    EXPECT_EQ(lobby.mHeaderBits, 0x202u) << "custom search of a rank match";
    EXPECT_EQ(lobby.mSearchCondition.rule, 3);
    EXPECT_EQ(lobby.mSearchCondition.stage, 7);
    fixture.frame();
    ASSERT_EQ(lobby.getSubSubState(), 1u) << "the condition menu";
    fixture.frame({kKeyEnter});
    ASSERT_EQ(lobby.getSubSubState(), 2u) << "the search start";
    // The limit of five frames makes a search that never starts fail at the assertion below
    // instead of hanging the run.
    for (u32 i = 0; i < 5 && fixture.net().mState != vdNet::StateSearching; ++i)
        fixture.frame();
    ASSERT_EQ(fixture.net().mState, vdNet::StateSearching) << "the layer searches";
    // The countdown to the next search starts at 150 and has already lost one frame when the layer
    // is first seen searching.
    EXPECT_FLOAT_EQ(lobby.mCountdown, 150.0f - 1.0f);
    // The test ends the layer's search by hand, with no session found, so the lobby goes on to
    // check an empty result.
    fixture.net().mStep = -1;
    fixture.frame();
    ASSERT_EQ(lobby.getSubSubState(), 3u) << "the results are checked";
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(lobby.mMessageB & 0x100, 0x100u) << "no session";
    // The message waits for Enter; only then does the custom search return to its conditions,
    // which are still loaded.
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getSubSubState(), 1u) << "back to the conditions";
}

TEST(NetLobbySearch, aNewSearchOnTheServersClearsThePageTurnOfTheSearchBefore) {
    for (const u32 each : {0u, 1u}) {
        LobbyFixture fixture(uIdNetLobby00::ModeServer);
        ListeningLobby& lobby = fixture.lobby();
        lobby.mIsPageRefresh = 1;
        enterSearchStep(lobby, each, 0);
        fixture.frame();
        // The step is checked first, since a cleared flag says something about the set-up only if
        // that set-up has run.
        EXPECT_NE(lobby.getStep(), 0u) << each << ": the search's set-up ran";
        EXPECT_EQ(lobby.mIsPageRefresh, 0) << each;
    }
}

TEST(NetLobbySearch, theCustomSearchWaits150FramesBetweenSearchesInEveryModeAndTheQuickOne3InTheSystemLink) {
    struct Case {
        u32 mode, each;
        f32 gap;
    };
    const Case cases[] = {{uIdNetLobby00::ModeLink, 0, 3.0f},
                          {uIdNetLobby00::ModeLink, 1, 150.0f},
                          {uIdNetLobby00::ModeLive, 0, 150.0f},
                          {uIdNetLobby00::ModeLive, 1, 150.0f}};
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        // Each search is entered at its searching stage, which is one higher for the custom
        // search. Of the four cases only the quick search in link mode has the short gap.
        enterSearchStep(lobby, c.each, c.each == 1 ? 2 : 1);
        fixture.frame();
        fixture.frame();
        EXPECT_EQ(lobby.getStep(), 2u);
        EXPECT_FLOAT_EQ(lobby.mCountdown, c.gap) << c.mode << " " << c.each;
    }
}

TEST(NetLobbySearch, backFromTheCustomListTheWindowsChangeAndTheConditionsOpenAgain) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    enterSearchStep(lobby, 1, 6);
    // The window change takes a number of frames that the test does not fix; 120 is just the limit
    // after which it counts as stuck.
    for (u32 i = 0; i < 120 && lobby.getSubSubState() == 6; ++i)
        fixture.frame();
    ASSERT_EQ(lobby.getSubSubState(), 0u) << "the set-up again";
    EXPECT_EQ(lobby.mMessageA & 0x6, 0x6u);
    // The set-up takes one frame and the opening of the menu the next, as on a first entry.
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(lobby.getSubSubState(), 1u) << "the condition menu";
    EXPECT_EQ(lobby.mDrawMode, 3u);
}

TEST(NetLobbySearch, theListsFirstFrameGivesTheBackdropThePlayersFound) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    enterSearchStep(lobby, 0, 2);
    fillResults(lobby, 3);
    // With 1, 2 and 4 players the sum of 7 comes out only if each entry is counted exactly once.
    lobby.mSearchData.mEntry[1].mFilled = 2;
    lobby.mSearchData.mEntry[2].mFilled = 4;
    lobby.setStep(2);
    for (u32 i = 0; i < 200 && lobby.getSubSubState() == 2; ++i)
        fixture.frame();
    ASSERT_EQ(lobby.getSubSubState(), 3u);
    auto* backdrop = zeCast<uIdNetLobby01>(lobby.mpBackdrop);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->mPlayerSum, 7);
}

TEST(NetLobbySearch, theResultListDecidesRefusesAndPages) {
    {
        // Server mode is needed here because a session's version makes it unavailable in that
        // mode.
        LobbyFixture fixture(uIdNetLobby00::ModeServer);
        ListeningLobby& lobby = fixture.lobby();
        enterSearchStep(lobby, 0, 3);
        fillResults(lobby, 2);
        std::memcpy(lobby.mSearchData.mRecord[0].versionText, uIdNetLobby00::kUnavailableVersion, 7);
        fixture.frame({kKeyEnter});
        EXPECT_EQ(lobby.mSounds.back(), uIdNetLobby00::SoundRefuse) << "an unavailable session";
        EXPECT_EQ(lobby.getSubSubState(), 3u);
        // The cursor moves on to entry 1, whose version is fine, so the next refusal can come from
        // the gold-only mark alone.
        lobby.mSearchData.Cnt = 1;
        lobby.mSearchData.mRecord[1].isGoldOnly = 1;
        fixture.frame({kKeyEnter});
        EXPECT_EQ(lobby.mSounds.back(), uIdNetLobby00::SoundRefuse) << "gold only without sign-in state 3";
        lobby.mSearchData.mRecord[1].isGoldOnly = 0;
        fixture.frame({kKeyEnter});
        EXPECT_EQ(lobby.getSubSubState(), 4u);
        // The id's first byte is the low byte of the number, and fillResults gave entry 1 the
        // value 2 there.
        EXPECT_EQ(lobby.mSessionId & 0xFF, 2u);
    }
    // A page holds 16 sessions. A total of 16 leaves nothing for a second page, so paging is
    // refused; 17 leaves one session, and page 1 is searched.
    for (const auto& [servers, page] : {std::pair{16, 0}, std::pair{17, 1}}) {
        LobbyFixture fixture(uIdNetLobby00::ModeServer);
        ListeningLobby& lobby = fixture.lobby();
        enterSearchStep(lobby, 0, 3);
        fillResults(lobby, 16);
        // The page decision rests on the server's total, not on the entries at hand: both cases
        // have 16 of those.
        fixture.net().mServiceProperties[0].mValue.mInt32 = servers;
        fixture.frame({kKeyRightControl});
        EXPECT_EQ(lobby.mPage, page) << servers;
        if (page == 0) {
            EXPECT_EQ(lobby.mSounds.back(), uIdNetLobby00::SoundRefuse);
            EXPECT_EQ(lobby.getSubSubState(), 3u);
        } else {
            EXPECT_EQ(lobby.getSubSubState(), 0u) << "the search starts again for the page";
            EXPECT_EQ(lobby.mIsPageRefresh, 1);
            EXPECT_TRUE(lobby.isRefreshFlag());
        }
    }
    {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        enterSearchStep(lobby, 0, 3);
        fillResults(lobby, 0);
        fixture.frame({kKeyEnter});
        EXPECT_EQ(lobby.mSounds.back(), uIdNetLobby00::SoundRefuse) << "no entries";
        // A count above the list's 16 entries has to be cut before it is used to index them,
        // whichever key is handled in that frame.
        lobby.mSearchData.FoundCnt = 40;  // a hostile count
        fixture.frame({'X'});
        EXPECT_EQ(lobby.mSearchData.FoundCnt, 16);
        EXPECT_EQ(lobby.mSounds.back(), uIdNetLobby00::SoundDecide) << "a quick refresh searches at once";
        EXPECT_EQ(lobby.getSubSubState(), 0u);
        // The set-up is entered at step 1, past its first step, and within the same frame as the
        // key.
        EXPECT_EQ(lobby.getStep(), 1u);
    }
}

// The hints' places depend on which hints the selected entry has, so a cursor move shifts them.
// The mouse has to be tested against the layout of the new entry, not the old one.
TEST(NetLobbySearch, theListsHintsAnswerTheMouseAsDrawnForTheEntryTheCursorJustReached) {
    LobbyFixture fixture(uIdNetLobby00::ModeServer);
    // Review (2 glyphs) ends at x 1152, back (3 glyphs) 32 left of it; without review back ends at 1152.
    fixture.start({{67, 2}, {1153, 3}, {880 + 63, 2}, {1638, 2}});
    ListeningLobby& lobby = fixture.lobby();
    enterSearchStep(lobby, 0, 3);
    fillResults(lobby, 2);
    std::memcpy(lobby.mSearchData.mRecord[0].versionText, uIdNetLobby00::kUnavailableVersion, 7);
    // The two entries differ on purpose: entry 0 is unavailable and entry 1 names a host, so the
    // review hint appears when the cursor moves down.
    lobby.mSearchData.mRecord[1].hostXuid = 7;
    lobby.mDrawMode = 4;
    fixture.frame({kKeyDown});
    ASSERT_EQ(lobby.mSearchData.Cnt, 1);
    // At x 1130 the pointer is on whichever hint ends at 1152. That is review for entry 1, but it
    // would be back in the layout without review, so the two flags show which layout was used.
    fixture.press({}, 1130, 625, 0);
    fixture.frame();
    EXPECT_EQ(lobby.mHintFlag[uIdNetLobby00::HintReview], 1) << "the review hint drawn for entry 1";
    EXPECT_EQ(lobby.mHintFlag[uIdNetLobby00::HintBack], 0);
}

TEST(NetLobbySearch, aSearchWithoutResultsShowsItsMessageAndGoesBack) {
    // `status` chooses what is compared at the end: for the top menu it is the sub-state, which
    // must be 0, otherwise the sub-sub-state, which must equal `s3`.
    struct Case {
        u32 each;
        bool refresh;
        u32 s3, status;
    };
    const Case cases[] = {{0, false, 2, uIdNetLobby00::StatusTopMenu},
                          {1, false, 1, uIdNetLobby00::StatusRunning},
                          {0, true, 5, uIdNetLobby00::StatusRunning}};
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        enterSearchStep(lobby, c.each, c.each == 0 ? 2 : 3);
        // No results are filled in, so the checking stage finds an empty list and puts up its
        // message in the next frame.
        lobby.setStep(1);
        lobby.setRefreshFlag(c.refresh);
        fixture.frame();
        EXPECT_NE(lobby.mMessageB & 0x100, 0u);
        fixture.frame({kKeyEnter});
        EXPECT_EQ(lobby.mMessageB & 0x100, 0u);
        if (c.status == uIdNetLobby00::StatusTopMenu)
            EXPECT_EQ(lobby.getSubState(), 0u) << "back to the match-type menu";
        else
            EXPECT_EQ(lobby.getSubSubState(), c.s3);
    }
}

TEST(NetLobbySearch, aFailedJoinRemovesTheSessionAndReturnsToTheList) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    enterSearchStep(lobby, 1, 5);
    fillResults(lobby, 3);
    // The copy is made after the fill so that both lists contain the session that fails; it has to
    // disappear from both, or the two would no longer match.
    lobby.mSearchDataTemp = lobby.mSearchData;
    lobby.mSearchData.Cnt = 1;
    lobby.mSearchDataTemp.Cnt = 1;
    // 2 is the id of entry 1, where both cursors stand, so this is the session being joined.
    lobby.mSessionId = 2;
    // Several message bits are set at once because the key has to clear the whole group and not
    // just one of them.
    lobby.mMessageA = 0x1700000;
    lobby.setStep(5);
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getSubSubState(), 4u);
    EXPECT_EQ(lobby.mSessionId, 0u);
    EXPECT_EQ(lobby.mMessageA & 0x1700000, 0u);
    ASSERT_EQ(lobby.mSearchData.FoundCnt, 2);
    EXPECT_EQ(lobby.mSearchData.mEntry[1].mSessionId[0], 3) << "the later entry moved down";
    EXPECT_EQ(lobby.mSearchDataTemp.FoundCnt, 2);
    EXPECT_EQ(lobby.mSearchData.Cnt, 0);
}

TEST(NetLobbySearch, aJoinAnsweredBeforeItsMessagesWaitEntersTheWaitingRoomOnceTheWaitHasPassed) {
    for (const u32 each : {0u, 1u}) {
        LobbyFixture fixture(uIdNetLobby00::ModeLink);
        ListeningLobby& lobby = fixture.lobby();
        enterSearchStep(lobby, each, each == 0 ? 4 : 5);
        fillResults(lobby, 1);
        lobby.setStep(3);
        // The timer counts frames: after 14 of the 15 the lobby still has to wait, and at most two
        // more may pass before it moves on. An early answer therefore does not cut the message
        // short.
        lobby.mFTimer0 = 15.0f;
        for (u32 frame = 0; frame < 14; ++frame)
            fixture.frame();
        EXPECT_EQ(lobby.getStep(), 3u) << each;
        for (u32 frame = 0; frame < 2 && lobby.getStep() == 3; ++frame)
            fixture.frame();
        EXPECT_EQ(lobby.getSubSubState(), each == 0 ? 6u : 7u) << each;
        EXPECT_EQ(lobby.getStep(), 0u) << each;
        EXPECT_EQ(lobby.mMessageB & 0x8, 0u) << each;
        // The waiting room is reached through a stage of its own, so a few frames may pass before
        // the lobby's state changes.
        for (u32 frame = 0; frame < 4 && lobby.getLobbyState() == uIdNetLobby00::StateMenu; ++frame)
            fixture.frame();
        EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateMemberList) << each;
        EXPECT_EQ(lobby.getSubState(), 0u) << each;
    }
}

TEST(NetLobbySearch, aFailedJoinKeepsTheLobbyModeThroughTheSessionSystemsReset) {
    for (const u32 mode : {uIdNetLobby00::ModeLive, uIdNetLobby00::ModeLink, uIdNetLobby00::ModeServer}) {
        LobbyFixture fixture(mode);
        ListeningLobby& lobby = fixture.lobby();
        enterSearchStep(lobby, 1, 5);
        fillResults(lobby, 2);
        lobby.setStep(4);
        fixture.frame();
        EXPECT_EQ(lobby.getStep(), 5u);
        // The whole value is compared: after the reset the flags are the online bit and the lobby
        // mode and nothing else. Without the mode bit the lobby would go on in a different mode.
        EXPECT_EQ(sNetwork::spInstance->mNetFlags, sNetwork::NetFlagOnline | mode) << mode;
    }
}

// The number counts thousandths, so 12345 reads 12.345. A missing tens digit becomes a blank,
// which keeps the text at six characters. Values below 0 or above 99999 do not fit and give
// 99.999, the same text as 99999 itself.
TEST(NetLobbySearch, versionsFormatDigitByDigit) {
    const std::pair<s32, const char*> cases[] = {{0, " 0.000"},      {7, " 0.007"},     {10, " 0.010"},
                                                 {1001, " 1.001"},   {12345, "12.345"}, {99999, "99.999"},
                                                 {100000, "99.999"}, {-1, "99.999"}};
    for (const auto& [version, text] : cases) {
        char out[7];
        uIdNetLobby00::formatVersion(version, out);
        EXPECT_STREQ(out, text) << version;
    }
}

TEST(NetLobbySearch, sessionRowsFromServerAnswersCutNamesAndMarkOtherVersions) {
    struct Case {
        const char* what;
        u32 mode;
        std::u16string name;
        u32 nameBytes;  // 0: the name's own size
        s32 version;
        const char* versionText;
        const char* hostName;
        bool unavailable;
    };
    const std::u16string fifteen(15, u'a'), sixteen(16, u'a'), long40(40, u'b');
    // Version 1001 is the lobby's own. Another version keeps its text outside mode 0x10, but in
    // that mode it becomes 99.999 and the row is unavailable. Names hold at most 15 characters;
    // one of 16 is dropped whole, not cut. The size is in bytes, so 2 bytes of "ab" give just "a".
    const Case cases[] = {
        {"a name of 15", uIdNetLobby00::ModeLive, fifteen, 0, 1001, " 1.001", "aaaaaaaaaaaaaaa", false},
        {"a name of 16 is left empty", uIdNetLobby00::ModeLive, sixteen, 0, 1001, " 1.001", "", false},
        {"an empty name", uIdNetLobby00::ModeLive, u"", 2, 1001, " 1.001", "---------------", false},
        {"a size shorter than the text", uIdNetLobby00::ModeLive, u"ab", 2, 1001, " 1.001", "a", false},
        {"another version outside 0x10", uIdNetLobby00::ModeLive, u"h", 0, 1002, " 1.002", "h", false},
        {"another version in 0x10", uIdNetLobby00::ModeServer, u"h", 0, 1002, "99.999", "h", true},
        {"no name in 0x10", uIdNetLobby00::ModeServer, long40, 0, 0, "99.999", "---------------", true},
        {"a version past the range", uIdNetLobby00::ModeServer, u"h", 0, 123456, "99.999", "h", true},
        {"the own version in 0x10", uIdNetLobby00::ModeServer, u"h", 0, 1001, " 1.001", "h", false},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        FwLiveProperty properties[3];
        properties[0].mId = 0x10008210;
        properties[0].mValue.mType = FwLiveData::Int32;
        properties[0].mValue.mInt32 = c.version;
        properties[1].mId = 0x10008211;
        properties[1].mValue.mType = FwLiveData::Int32;
        properties[1].mValue.mInt32 = 500;
        properties[2].mId = 0x10008214;
        properties[2].mValue.mType = FwLiveData::Unicode;
        // The property points into the case's own string without a copy; the string outlives the
        // call because the table lasts for the whole test.
        properties[2].mValue.mBlock.mpData = c.name.data();
        properties[2].mValue.mBlock.mSize = c.nameBytes ? c.nameBytes : u32(c.name.size() * 2);
        FwLiveServer server;
        // Both counts lie far above 16, so the row must show 16 filled slots and none open, not a
        // difference taken from the raw numbers.
        server.mMaxPublic = 1000;
        server.mFilledPublic = 2000;
        server.mPropertyCount = 3;
        server.mpProperties = properties;
        // The row is written at index 2 and also into page slot 5 at the same index; two different
        // numbers reveal an exchange of the two indices.
        lobby.mRowIndex = 2;
        lobby.mRingPos = 5;
        lobby.setSessionRow(server);
        const uIdNetLobby00::SessionRow& row = lobby.mSessionRows[2];
        EXPECT_STREQ(row.versionText, c.versionText) << c.what;
        EXPECT_STREQ(row.hostName, c.hostName) << c.what;
        EXPECT_EQ(lobby.isUnavailableRow(row), c.unavailable) << c.what;
        EXPECT_EQ(lobby.isUnavailableRecord(row.detail), c.unavailable) << c.what;
        EXPECT_EQ(row.filledSlots, 16u) << "counts capped at the members";
        EXPECT_EQ(row.openSlots, 0u);
        EXPECT_EQ(row.hostCountry, 255);
        EXPECT_STREQ(lobby.mPageSessionRows[5][2].versionText, c.versionText) << "copied into the page";
    }

    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    FwLiveServer server;  // no properties at all
    // With index 16 the call just has to return; row 0, filled afterwards, is the one that is
    // checked. With no properties it gets the version text for an unusable version and an empty
    // name.
    lobby.mRowIndex = 16;
    lobby.setSessionRow(server);
    lobby.mRowIndex = 0;
    lobby.setSessionRow(server);
    EXPECT_STREQ(lobby.mSessionRows[0].versionText, "99.999");
    EXPECT_STREQ(lobby.mSessionRows[0].hostName, "");
    EXPECT_TRUE(lobby.markUnavailable(lobby.mSessionRows[0])) << "nothing marked outside lobby mode 0x10";
}

TEST(NetLobbySearch, talkingMarksHoldOnlyInLobbyModeEight) {
    struct Case {
        u32 mode;
        std::vector<u16> sprites;  // mark 0 after a talking update and then three silent ones
    };
    // Sprite 32 is the talking mark and 33 the silent one. There are five updates, and the player
    // talks in the first. In link mode the mark holds through three silent updates and falls in
    // the fourth; in live mode it falls at once.
    const Case cases[] = {{uIdNetLobby00::ModeLink, {32, 32, 32, 32, 33}},
                          {uIdNetLobby00::ModeLive, {32, 33, 33, 33, 33}}};
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        fixture.addPlayers({0, 2});
        // The rule is read, changed and written back so that the headset flag is all that differs
        // for player 2.
        cPersonalRule rule = fixture.rules().getPersonalRule(2);
        rule.isHeadsetPresent = 1;
        fixture.rules().setPersonalRule(rule, 2);
        // The third value is the player's index, which links the entry to the personal rule and
        // the live peer. Display slot and player differ here: slot 0 shows player 2, slot 2 shows
        // player 0.
        lobby.mMemberDisp[0] = {1, 0, 2, {}, 0, 0};
        lobby.mMemberDisp[1] = {0, 1, memberDisplayEntry::kNone, {}, 0, 0};  // a reserved slot
        lobby.mMemberDisp[2] = {1, 0, 0, {}, 0, 0};
        lobby.mMemberDisp[3] = {1, 0, 7, {}, 0, 0};  // no valid personal rule
        std::vector<u16> sprites;
        for (u32 update = 0; update < 5; ++update) {
            fixture.net().mLivePeer[2].mIsTalking = update == 0;
            lobby.updateTalkingMarks(true);
            sprites.push_back(lobby.mVoiceIcon[0].mSprId);
        }
        EXPECT_EQ(sprites, c.sprites) << c.mode;
        EXPECT_EQ(lobby.mVoiceIcon[0].mIsDisp, 1) << "a headset";
        // The reserved entry still takes up a mark, although a hidden one, so the entry after it
        // is found at mark 2 and not at mark 1.
        EXPECT_EQ(lobby.mVoiceIcon[1].mIsDisp, 0) << "the reserved slot's hidden mark";
        EXPECT_EQ(lobby.mVoiceIcon[2].mIsDisp, 0) << "no headset";
        EXPECT_EQ(lobby.mVoiceIcon[3].mIsDisp, 0) << "marks left over";
        lobby.updateTalkingMarks(false);
        EXPECT_EQ(lobby.mVoiceIcon[0].mIsDisp, 0);
    }
}
