/*
 * Checks the lobby unit itself: construction and teardown, cursors and value steppers, state
 * changes, and the sprites and messages its screens show. Input tests set keys or the mouse on the
 * fixture, run the lobby's update where it is needed and then call the helper under test, while
 * state tests set state, sub-state and Status and let whole frames run. Results are read from the
 * lobby's public fields, from its sprites found by name and from mSounds, which records the sounds
 * played. Many tests first write a value that differs from the expected one, so that a passing
 * check proves a change.
 */
#include "LobbyTestSupport.h"
#include "ZeAllocator.h"
#include "ZeProperty.h"
#include "sMessage.h"
#include "sVelderMain.h"
#include "uFade.h"
#include "uIdNetCountry.h"
#include "uIdNetStgSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

TEST(NetLobby, constructionGivesTheDefaultsAndCopiesTheRowSprites) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    EXPECT_EQ(lobby.mMaxJoin, 16);
    EXPECT_EQ(lobby.mBlinkVal, 8);
    EXPECT_EQ(lobby.mDetailFlag, 1u);
    EXPECT_EQ(lobby.mDragIndex, -1);
    EXPECT_FLOAT_EQ(lobby.mRepublishTimer, 1800.0f);
    EXPECT_EQ(lobby.getLobbyState(), 0u);
    // Row copies are placed at a fixed distance from the first: list bars and voice icons 40 apart
    // from 256, player icons 32 apart from 116. List bar 3 is therefore at 376 and player icon 15
    // at 596.
    EXPECT_EQ(lobby.mListBar[3].mPosHDTV.mY, 256 + 3 * 40);
    EXPECT_EQ(lobby.mPlayerIcon1[15].mPosHDTV.mY, 116 + 15 * 32);
    EXPECT_EQ(lobby.mVoiceIcon[7].mPosHDTV.mY, 256 + 7 * 40);
    EXPECT_NE(lobby.mpFade, nullptr) << "the fade on line 30";
}

namespace {

/// The "Unit" slot, for as long as it lives, hands out its first `blocks` blocks and then nothing.
class RunningOutUnitHeap : public ZeAllocator {
public:
    // The current heap is remembered in the initializer list, before the body puts this one in its
    // place; reading the slot afterwards would make the heap forward to itself.
    explicit RunningOutUnitHeap(u32 blocks)
        : ZeAllocator("RunningOut", 0), mpSaved(zeGetSlot(ZeHeapSlot::Unit)), mLeft(blocks) {
        zeSetSlot(ZeHeapSlot::Unit, this);
    }
    // Gives the slot back, so instances have to end in the reverse order of their creation.
    ~RunningOutUnitHeap() override { zeSetSlot(ZeHeapSlot::Unit, mpSaved); }
    void* alloc(u32 size, u32 alignment) override {
        // The budget counts allocations and stays at 0 once used up, so every later request fails
        // too.
        if (mLeft == 0)
            return nullptr;
        --mLeft;
        return mpSaved->alloc(size, alignment);
    }
    // Blocks come from the saved heap and go back there. A freed block does not return to mLeft:
    // the budget limits how many allocations succeed, not how many blocks are in use.
    void free(void* block) override { mpSaved->free(block); }
    u32 getSize(void* block) override { return mpSaved->getSize(block); }

private:
    // The heap that was in the slot before; borrowed, not owned.
    ZeAllocator* mpSaved;
    u32 mLeft;
};

}  // namespace

TEST(NetLobby, aUnitHeapRunningOutPartWayLeavesTheLobbyWithoutItsLaterScreens) {
    LobbyFixture fixture;
    bool isCountryMade = false;
    // Each pass allows one more block, which makes construction fail one allocation later. The
    // loop ends as soon as the country screen exists; the limit of 64 stops an endless search, and
    // the check after the loop reports if it was hit.
    for (u32 blocks = 0; blocks < 64 && !isCountryMade; ++blocks) {
        SCOPED_TRACE(blocks);
        // Declared before the lobby so that it is destroyed after it, and still in the slot while
        // the lobby gives its blocks back.
        RunningOutUnitHeap heap(blocks);
        ListeningLobby lobby;
        const bool isStanding = lobby.findItem(ZeText("020_listbar")) != nullptr;
        EXPECT_EQ(lobby.mpFade != nullptr, isStanding) << "the fade comes from its own heap";
        // Together with the next two checks this pins the order of creation: sprites, backdrop,
        // stage select, country. A later part may exist only if the one before it does.
        EXPECT_TRUE(isStanding || !lobby.mpBackdrop);
        EXPECT_TRUE(lobby.mpBackdrop || !lobby.mpStageSelect) << "the screens are made in turn";
        EXPECT_TRUE(lobby.mpStageSelect || !lobby.mpCountry);
        if (auto* country = zeCast<uIdNetCountry>(lobby.mpCountry)) {
            isCountryMade = true;
            EXPECT_EQ(country->mpOwner, &lobby);
            country->mpOwner = nullptr;  // the lobby goes first
        }
    }
    EXPECT_TRUE(isCountryMade);
}

TEST(NetLobby, theRowSpriteCopiesStartHiddenWithThePlayerMarksInTheFirstTeamsColour) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    for (u32 row = 0; row < uIdNetLobby00::kWindowRows; ++row) {
        EXPECT_EQ(lobby.mListBar[row].mIsDisp, 0) << row;
        EXPECT_EQ(lobby.mVoiceIcon[row].mIsDisp, 0) << row;
    }
    for (u32 row = 0; row < uIdNetLobby00::kMemberNum; ++row) {
        EXPECT_EQ(lobby.mPlayerIcon0[row].mIsDisp, 0) << row;
        EXPECT_EQ(lobby.mPlayerIcon1[row].mIsDisp, 0) << row;
        // The mask drops the top byte, which holds the alpha, so only the colour is compared.
        EXPECT_EQ(lobby.mPlayerIcon0[row].mColor & 0x00FFFFFFu, 0xA03018u) << row;
    }
}

TEST(NetLobby, thePropertyListPublishesTheGroupsAndAPagePerMemberEntry) {
    LobbyFixture fixture;
    ZePropertyList list;
    fixture.lobby().registerProperties(list);
    u32 pages = 0;
    std::vector<std::string> groups;
    bool own = false;
    for (u32 i = 0; i < list.count(); ++i) {
        const ZeProperty& p = *list.at(i);
        if (p.getType() == ZeProperty::TypePageBegin && std::string(p.getName()) == "Disp Data")
            ++pages;
        // Groups are collected only after the class's own group has been met, which leaves out
        // those published ahead of it. The flag is updated last in the loop; done earlier, the
        // group "uIdNetLobby00" would itself end up in the list.
        if (p.getType() == ZeProperty::TypeGroup && own)
            groups.push_back(p.getName());
        own = own || (p.getType() == ZeProperty::TypeGroup && std::string(p.getName()) == "uIdNetLobby00");
    }
    EXPECT_EQ(pages, 16u);
    EXPECT_EQ(groups,
              (std::vector<std::string>{"Menu Status", "Search Status", "Search Data", "Member Disp"}));
}

TEST(NetLobby, theListCursorWrapsBothWays) {
    LobbyFixture fixture;
    fixture.press({kKeyDown});
    // The upper bound is inclusive: with a maximum of 3 the cursor has four places, so Down on 3
    // goes to 0 and Up on 0 goes to 3.
    EXPECT_EQ(uIdNetLobby00::listCursor(3, 3, 0, true), 0);
    fixture.release();
    fixture.press({kKeyUp});
    EXPECT_EQ(uIdNetLobby00::listCursor(0, 3, 0, true), 3);
    fixture.release();
    EXPECT_EQ(uIdNetLobby00::listCursor(2, 3, 0, true), 2) << "no input";
}

TEST(NetLobby, aClickOnTheRightArrowAtMaxGivesMinWithTheCursorSound) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    fixture.clickOn("005_casorback_right");
    lobby.update();
    // The arguments after the value are the maximum and the minimum, so a right step from 5 wraps
    // to 1. The last one, false, says that the value stands outside a list, which is why the click
    // also marks the rule as changed.
    EXPECT_EQ(lobby.stepValue(5, 5, 1, "005_casorback_right", "007_casorbacl_left", false), 1);
    EXPECT_TRUE(lobby.mIsArrowClicked);
    EXPECT_EQ(lobby.mIsRuleChanged, 1) << "a clicked arrow outside a list changes the rule";
    ASSERT_FALSE(lobby.mSounds.empty());
    EXPECT_EQ(lobby.mSounds.back(), uIdNetLobby00::SoundCursor);
    // The same click still counts for a second call without a new update. Away from the maximum
    // the value moves by one.
    EXPECT_EQ(lobby.stepValue(1, 5, 1, "005_casorback_right", "007_casorbacl_left", false), 2);
    fixture.release();
    fixture.clickOn("007_casorbacl_left");
    lobby.update();
    EXPECT_EQ(lobby.stepValue(1, 5, 1, "005_casorback_right", "007_casorbacl_left", false), 5)
        << "left wraps";
    EXPECT_EQ(lobby.toggleValue(1, "005_casorback_right", "007_casorbacl_left", false), 0);
}

TEST(NetLobby, theStageCursorSkipsStageOneAndTheRulesStages) {
    // Values run from 0 to 21 and 1 is skipped everywhere, so a minimum of 1 wraps from 21 to 2.
    // Rule 4 also skips 14 and 15, and rule 7 skips those as well as 5 and 9 to 12: right from 8
    // lands on 13, and left from 13 is back on 8.
    struct Case {
        s32 value, min, rule;
        u32 key;
        s32 expected;
    };
    const Case cases[] = {
        {0, 0, 0, kKeyRight, 2},   {8, 0, 7, kKeyRight, 13}, {21, 0, 0, kKeyRight, 0},
        {21, 1, 0, kKeyRight, 2},  {4, 0, 7, kKeyRight, 6},  {11, 0, 7, kKeyRight, 13},
        {13, 0, 4, kKeyRight, 16}, {2, 0, 0, kKeyLeft, 0},   {0, 0, 0, kKeyLeft, 21},
        {13, 0, 7, kKeyLeft, 8},   {16, 0, 7, kKeyLeft, 13}, {17, 0, 4, kKeyLeft, 16},
        {16, 0, 4, kKeyLeft, 13},  {6, 0, 7, kKeyLeft, 4},
    };
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    for (const Case& c : cases) {
        fixture.press({c.key});
        lobby.update();
        // With no arrow names given, the step can come from the keys alone.
        EXPECT_EQ(lobby.stepStage(c.value, c.min, c.rule, nullptr, nullptr, true), c.expected)
            << c.value << " rule " << c.rule << " key " << c.key;
        fixture.release();
    }
    for (s32 rule : {0, 4, 7}) {
        // The value carries over from step to step. Thirty steps each way are more than a full
        // lap, as there are at most 21 stops, so both wraps are crossed; 22 would be one past the
        // last stage.
        s32 value = 0;
        for (u32 step = 0; step < 60; ++step) {
            fixture.press({step < 30 ? kKeyRight : kKeyLeft});
            lobby.update();
            value = lobby.stepStage(value, 0, rule, nullptr, nullptr, true);
            fixture.release();
            EXPECT_NE(value, 1) << "rule " << rule;
            EXPECT_NE(value, 22);
        }
    }
}

TEST(NetLobby, aStageStepShowsTheStagePanelForEightFrames) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    auto* panel = zeCast<uIdNetStgSelect>(lobby.mpStageSelect);
    ASSERT_NE(panel, nullptr);
    // Zeroed first, so that the 8 at the end can only come from the step. The call without a key
    // shows that asking for the stage does not start the timer by itself.
    panel->mSwapTimer = 0.0f;
    lobby.update();
    lobby.stepStage(2, 0, 0, nullptr, nullptr, true);
    EXPECT_FLOAT_EQ(panel->mSwapTimer, 0.0f) << "no step, no timer";
    fixture.press({kKeyRight});
    lobby.update();
    EXPECT_EQ(lobby.stepStage(2, 0, 0, nullptr, nullptr, true), 3);
    fixture.release();
    EXPECT_FLOAT_EQ(panel->mSwapTimer, 8.0f);
}

TEST(NetLobby, theBlinkRunsBetween64And255) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // The limits start crossed over, so the first frame sets both. The checks after the loop want
    // 64 and 255 met exactly, not just approached.
    s32 low = 255, high = 0;
    for (u32 frame = 0; frame < 200; ++frame) {
        fixture.frame();
        low = std::min(low, lobby.mBlinkAlpha);
        high = std::max(high, lobby.mBlinkAlpha);
        ASSERT_GE(lobby.mBlinkAlpha, 64);
        ASSERT_LE(lobby.mBlinkAlpha, 255);
    }
    EXPECT_EQ(low, 64);
    EXPECT_EQ(high, 255);
}

TEST(NetLobby, aKilledLobbyKillsItsSubUnitsAndAFixedOneIgnoresTheKill) {
    for (bool fixed : {false, true}) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        // These stand in for the lobby's own sub-units. They are declared after the fixture and so
        // are destroyed before it, which is why the pointers are cleared at the end of the pass:
        // the lobby must not find them when it goes.
        cUnit backdrop, ranking, country;
        lobby.mpBackdrop = &backdrop;
        lobby.mpRanking = &ranking;
        lobby.mpCountry = &country;
        uFade* fade = lobby.mpFade;
        ASSERT_NE(fade, nullptr);
        lobby.setFix(fixed);
        lobby.kill();
        const u32 expected = fixed ? cUnit::StateCreated : cUnit::StateKillRequested;
        EXPECT_EQ(lobby.getState(), fixed ? cUnit::StateCreated : cUnit::StateKillRequested) << fixed;
        EXPECT_EQ(backdrop.getState(), expected) << fixed;
        EXPECT_EQ(ranking.getState(), expected) << fixed;
        EXPECT_EQ(country.getState(), expected) << fixed;
        // An ordinary kill drops the pointers together with the units, while a fixed lobby keeps
        // both as they were.
        EXPECT_EQ(lobby.mpBackdrop == nullptr, !fixed) << "forgotten once killed";
        EXPECT_EQ(lobby.mpFade == nullptr, !fixed);
        lobby.mpBackdrop = lobby.mpRanking = lobby.mpCountry = nullptr;
    }
}

TEST(NetLobby, theDestructorClearsTheLobbyScreenFlag) {
    LobbyFixture fixture;
    sVelderMain* main = sVelderMain::getInstance();
    // Bit 0x40 is the one the destructor has to clear; 0x1 is set beside it to show that other
    // flags are left alone.
    main->setSystemFlag(0x40 | 0x1);
    // Destroys the lobby while the fixture lives on, so the flag can be read afterwards.
    fixture.mpLobby.reset();
    EXPECT_EQ(main->mSystemFlag & 0x41, 0x1u);
}

TEST(NetLobby, aMatchFlowEndingForTheMemberListGoesThroughSubState3) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.setSubState(2);
    lobby.Status = uIdNetLobby00::StatusMemberList;
    // The first frame only uses up the request: Status returns to running and sub-state 3 is
    // entered while the state is still the menu. The second frame opens the member list and lists
    // the own player.
    fixture.frame();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateMenu);
    EXPECT_EQ(lobby.getSubState(), 3u);
    EXPECT_EQ(lobby.Status, uIdNetLobby00::StatusRunning);
    fixture.frame();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateMemberList);
    EXPECT_EQ(lobby.mDrawMode, 8u);
    EXPECT_FLOAT_EQ(lobby.mFTimer0, 90.0f);
    EXPECT_EQ(lobby.mMemberDispNum, 1) << "the own personal rule rebuilt and listed";
    EXPECT_EQ(fixture.rules().getPersonalRule(0).isValid, 1);
}

TEST(NetLobby, inTheServerModeTheMemberListOpensAtOnce) {
    LobbyFixture fixture(uIdNetLobby00::ModeServer);
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateMenu);
    // The same set-up as for the live mode, but here a single frame is enough, with no pass
    // through sub-state 3.
    lobby.setSubState(2);
    lobby.Status = uIdNetLobby00::StatusMemberList;
    fixture.frame();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateMemberList);
}

TEST(NetLobby, statusTwoGoesBackToTheTopMenuOfTheMode) {
    // The mode picks the top menu and its draw mode. The link mode starts on row 1, because its
    // top menu does not show row 0. The last case stays in StateMenu: in the live mode, sub-state
    // 2 goes back one level and not to the top.
    struct Case {
        u32 mode;
        u32 subState;
        u32 state, lobbyMenu, drawMode;
    };
    const Case cases[] = {
        {uIdNetLobby00::ModeLink, 1, uIdNetLobby00::StateTopMenuLink, 1, 11},
        {uIdNetLobby00::ModeLive, 1, uIdNetLobby00::StateTopMenu, 0, 0},
        {uIdNetLobby00::ModeServer, 1, uIdNetLobby00::StateTopMenuServer, 0, 13},
        {uIdNetLobby00::ModeServer, 2, uIdNetLobby00::StateTopMenuServer, 0, 13},
        {uIdNetLobby00::ModeLive, 2, uIdNetLobby00::StateMenu, 1, 0},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        lobby.enterState(uIdNetLobby00::StateMenu);
        lobby.setSubState(c.subState);
        lobby.LobbyMenu = 1;
        lobby.EachMenu = 2;
        lobby.Status = uIdNetLobby00::StatusTopMenu;
        fixture.frame();
        EXPECT_EQ(lobby.getLobbyState(), c.state) << c.mode << " " << c.subState;
        EXPECT_EQ(lobby.LobbyMenu, c.lobbyMenu) << c.mode << " " << c.subState;
        EXPECT_EQ(lobby.mDrawMode, c.drawMode) << c.mode << " " << c.subState;
        EXPECT_EQ(lobby.EachMenu, 0u);
        EXPECT_EQ(lobby.getSubState(), 0u);
        // Both bits of the mask have to be set; other message bits are not looked at.
        EXPECT_EQ(lobby.mMessageA & 0x6, 0x6u);
    }
}

TEST(NetLobby, windowsOpenOnTheSeventhStepAndCloseOnTheFourth) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mWindowScale = 0.005f;
    // Counting starts at 1 because the call that returns true ends the loop without raising the
    // count: six calls that return false and the finishing one make 7. The limit of 20 keeps a
    // window that never finishes from hanging the test.
    u32 steps = 1;
    while (!lobby.openWindow(0) && steps < 20)
        ++steps;
    EXPECT_EQ(steps, 7u);
    EXPECT_EQ(lobby.findItem(ZeText("002_typeA_window_0"))->mScaleHDTV.mW, 512);
    steps = 1;
    while (!lobby.closeWindow(0) && steps < 20)
        ++steps;
    EXPECT_EQ(steps, 4u);
    EXPECT_EQ(lobby.findItem(ZeText("003_typeA_window_1"))->mIsDisp, 0);
}

TEST(NetLobby, theMenuFrameShowsLinesAndBacksUpToN) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // The argument is the last row shown, counted from 0, so 1 shows two lines with their backs.
    // -1 comes before the first row and hides them.
    lobby.showMenuFrame(1);
    const auto shown = [&](const char* name) { return lobby.findItem(ZeText(name))->mIsDisp; };
    EXPECT_EQ(shown("009_L_line0"), 1);
    EXPECT_EQ(shown("010_menuback0"), 1);
    EXPECT_EQ(shown("011_L_line1"), 1);
    EXPECT_EQ(shown("012_menuback1"), 1);
    EXPECT_EQ(shown("013_L_line2"), 0);
    EXPECT_EQ(shown("014_menuback2"), 0);
    lobby.showMenuFrame(-1);
    for (const char* name : {"009_L_line0", "010_menuback0", "011_L_line1", "012_menuback1"})
        EXPECT_EQ(shown(name), 0) << name;
}

TEST(NetLobby, theConfirmWindowIsWiderAndCentredAndHidingItClearsTheAnswer) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.showConfirmWindow(true);
    const uSprMap* window = lobby.findItem(ZeText("021_kakunin_window"));
    EXPECT_TRUE(lobby.mIsOverWindow);
    // The window grows from 512 to 614, which is 102 more, and moves left by half of that, 51, so
    // its centre stays where it was.
    EXPECT_EQ(window->mScaleHDTV.mW, 614);
    EXPECT_EQ(window->mPosHDTV.mX, 400 - 51);
    // Set by hand, so that the false below shows that hiding the window drops an old answer.
    lobby.mIsSelectYes = true;
    lobby.showConfirmWindow(false);
    EXPECT_FALSE(lobby.mIsSelectYes);
    EXPECT_EQ(window->mIsDisp, 0);
}

TEST(NetLobby, theHintsReactToTheMouseUnlessTheBusyFlagIsSet) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mMessageA = uIdNetLobby00::MessageBack | uIdNetLobby00::MessageDecide;
    // The back hint (3 glyphs of 24) ends at x 1152; its box starts 6 before it.
    fixture.press({}, 1140, 615, 0);
    EXPECT_TRUE(lobby.hitTestHints());
    EXPECT_EQ(lobby.mHintFlag[uIdNetLobby00::HintBack], 1);
    EXPECT_EQ(lobby.mHoverTimer, 10);
    sVelderMain::getInstance()->setSystemFlag(0x1000000);
    // Cleared by hand, since the 1 from the first test of the mouse would otherwise still be there
    // and hide whether the busy flag blocks the hint.
    lobby.mHintFlag[uIdNetLobby00::HintBack] = 0;
    EXPECT_FALSE(lobby.hitTestHints());
    EXPECT_EQ(lobby.mHintFlag[uIdNetLobby00::HintBack], 0);
    sVelderMain::getInstance()->clearSystemFlag(0x1000000);
    // The busy flag is off again here, so the false result comes from the mouse position alone.
    fixture.press({}, 10, 10, 0);
    EXPECT_FALSE(lobby.hitTestHints());
}

TEST(NetLobby, conditionValuesDrawTheirMessages) {
    // A message of -1 draws nothing, and base is set even then. Numbers map in runs: for type 4
    // the values 2 and 17 give 90 and 105, an offset of 88, while 18 and 21 give 1130 and 1133, an
    // offset of 1112. -1 gives 37, and so does 255 for type 5; just past the end, as with 12 for
    // type 0, there is no message.
    struct Case {
        u32 type;
        s32 value, message, base;
    };
    const Case cases[] = {
        {4, 22, 124, 720},  {4, 0, 124, 720},   {4, 1, 114, 720},   {4, 2, 90, 720},    {4, 17, 105, 720},
        {4, 18, 1130, 720}, {4, 21, 1133, 720}, {3, 10, 1145, 720}, {3, 0, 124, 720},   {5, 4, 1233, 720},
        {7, 1, 46, 720},    {10, 0, 59, 720},   {21, 2, 2028, 0},   {22, 1, 1445, 720}, {4, -1, 37, 720},
        {5, 255, 37, 720},  {3, 40, -1, 720},   {0, 0, 120, 720},   {0, 4, 1097, 720},  {0, 9, 1102, 720},
        {0, 10, 1379, 720}, {0, 11, 1380, 720}, {0, -1, 37, 720},   {0, 12, -1, 720},
    };
    for (const Case& c : cases) {
        // Starts with a value no case expects, so a call that left base untouched would be
        // noticed.
        s32 base = -1;
        EXPECT_EQ(uIdNetLobby00::conditionMessage(c.type, c.value, base), c.message)
            << c.type << " " << c.value;
        EXPECT_EQ(base, c.base) << c.type << " " << c.value;
    }
}

TEST(NetLobby, theTopMenuFollowsTheLobbyMode) {
    struct Case {
        u32 mode, row;
        std::vector<const char*> shown, hidden;
        const char* highlighted;
    };
    const Case cases[] = {
        {uIdNetLobby00::ModeLive,
         1,
         {"046_lobbymain_back0", "052_menu_playermatch", "055_menu_mainmenu"},
         {"050_lobbymain_back4", "053_menu_voiceeffects"},
         "047_lobbymain_back1"},
        {uIdNetLobby00::ModeLink,
         2,
         {"047_lobbymain_back1", "054_menu_selectchar"},
         {"046_lobbymain_back0", "051_menu_rankmatch", "050_lobbymain_back4"},
         "048_lobbymain_back2"},
        {uIdNetLobby00::ModeServer,
         4,
         {"050_lobbymain_back4", "053_menu_voiceeffects", "046_lobbymain_back0"},
         {},
         "050_lobbymain_back4"},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        lobby.showTopMenu(true, c.row);
        const auto item = [&](const char* name) { return lobby.findItem(ZeText(name)); };
        for (const char* name : c.shown)
            EXPECT_EQ(item(name)->mIsDisp, 1) << c.mode << " " << name;
        for (const char* name : c.hidden)
            EXPECT_EQ(item(name)->mIsDisp, 0) << c.mode << " " << name;
        EXPECT_EQ(item(c.highlighted)->mColor, 0x90A04B00u) << c.mode;
        // With two truth values EXPECT_NE means that exactly one holds: the first back is
        // highlighted when row 0 is chosen and at no other time.
        EXPECT_NE(item("046_lobbymain_back0")->mColor == 0x90A04B00u, c.row != 0) << c.mode;
        if (c.mode == uIdNetLobby00::ModeServer) {
            EXPECT_EQ(item("051_menu_rankmatch")->mSprId, 59);
            EXPECT_EQ(item("055_menu_mainmenu")->mSprId, 58);
        }
        if (c.mode == uIdNetLobby00::ModeLink) {
            // The link mode has no first row, so the rows below close the gap: the second back
            // moves up by 64 to 160, and the character label ends at 171.
            EXPECT_EQ(item("047_lobbymain_back1")->mPosHDTV.mY, 224 - 64);
            EXPECT_EQ(item("054_menu_selectchar")->mPosHDTV.mY, 364 - 65 - 128);
            EXPECT_EQ(item("049_lobbymain_back3")->mPosHDTV.mY, 352 + 24);
        }
    }
}

TEST(NetLobby, theSideArrowsSpreadByTheWidthKind) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // Each tuple holds the width kind and the shifts added to the right arrow's 800 and the left
    // arrow's 400. Kind 6 puts them at 814 and 338; kind 9 leaves both in place.
    for (auto [kind, right, left] : {std::tuple{1u, 54, 54}, {3u, 6, 106}, {6u, 14, -62}, {9u, 0, 0}}) {
        lobby.placeSideArrows(420, true, kind);
        EXPECT_EQ(lobby.findItem(ZeText("006_casor_right"))->mPosHDTV.mX, 800 + right) << kind;
        EXPECT_EQ(lobby.findItem(ZeText("008_casor_left"))->mPosHDTV.mX, 400 + left) << kind;
        EXPECT_EQ(lobby.findItem(ZeText("005_casorback_right"))->mPosHDTV.mY, 420);
        // The top byte of the colour is the alpha, so the arrows pulse with the lobby's blink.
        EXPECT_EQ(lobby.findItem(ZeText("007_casorbacl_left"))->mColor >> 24, u32(lobby.mBlinkAlpha));
    }
}

TEST(NetLobby, theNoticeWaitsForAKeyThenSwapsTheWindowsAndShowsTheList) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mMessageA = uIdNetLobby00::MessageSearching;
    lobby.mWindowScale = 1.0f;
    // The first call replaces the searching message with the notice and returns false, as the
    // window is already open and a key is awaited.
    EXPECT_FALSE(lobby.noticeThenList());
    EXPECT_EQ(lobby.mMessageA, u32(uIdNetLobby00::MessageNotice));
    u32 frames = 0;
    while (!lobby.noticeThenList() && frames < 200) {
        ++frames;
        // Released before the press, so Enter is down for exactly one call: it is set after the
        // third pass, seen by the next call and let go again.
        fixture.release();
        if (frames == 3)
            fixture.press({kKeyEnter});
    }
    EXPECT_LT(frames, 200u);
    EXPECT_EQ(lobby.mSounds, std::vector<s32>({uIdNetLobby00::SoundDecide}));
    EXPECT_EQ(lobby.mDrawMode, 4u);
    EXPECT_EQ(lobby.mMessageA, 0u);
    // Both windows share mWindowScale. It shrinks as the notice closes and grows again with the
    // list window, so a full scale here belongs to the second one.
    EXPECT_FLOAT_EQ(lobby.mWindowScale, 1.0f) << "the list's window is open";
    EXPECT_EQ(lobby.findItem(ZeText("015_typeB_window_0"))->mIsDisp, 1);
    EXPECT_EQ(lobby.findItem(ZeText("002_typeA_window_0"))->mIsDisp, 0);
    EXPECT_EQ(lobby.findItem(ZeText("004_sentaku_bar"))->mIsDisp, 0);
}

TEST(NetLobby, ruleValuesShowTheirSettingAndLockWhatCannotChange) {
    // A row shows either a number or a message, with -1 for the one not used; an item with both at
    // -1 shows nothing.
    struct Case {
        const char* name;
        u32 item;
        s32 number, message;
        bool locked;
    };
    // One rule serves all cases. Several fields hold a setting number that is turned into the
    // value shown: maxMinutes 4 becomes 10, warPotentialGauge 2 becomes 15000 and customValue11 3
    // becomes 5.
    cSessionRule rule;
    rule.teamNum = 3;
    rule.maxMinutes = 4;
    rule.isRandomWeapon = 0;
    rule.startWeapon = 7;
    rule.isRandomStage = 1;
    rule.objSetNo = 22;
    rule.warPotentialGauge = 2;
    rule.gameRule = 5;
    rule.openSlot = 8;
    rule.customValue11 = 3;
    rule.customValue13b = 1;
    rule.customValue16 = 2;
    rule.isRetry = 1;
    rule.netMode = 1;
    const Case cases[] = {
        {"teams", 1, 3, -1, false},          {"minutes", 2, 10, -1, false},
        {"weapon", 3, -1, 1142, false},      {"random stage", 4, -1, 124, false},
        {"object set", 5, -1, 1235, false},  {"war potential", 6, 15000, -1, false},
        {"team attack", 7, -1, 45, true},    {"slots", 9, 7, -1, false},
        {"rule value 11", 11, 5, -1, false}, {"rule 5's value 13", 13, 20, -1, false},
        {"choice", 16, -1, 1186, true},      {"open slots", 19, 8, -1, true},
        {"topology", 21, -1, 2026, true},    {"nothing", 14, -1, -1, false},
    };
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.LobbyMenu = 1;
    for (const Case& c : cases) {
        const uIdNetLobby00::RuleValue v = lobby.ruleValue(rule, c.item);
        EXPECT_EQ(v.mNumber, c.number) << c.name;
        EXPECT_EQ(v.mMessage, c.message) << c.name;
        EXPECT_EQ(v.mIsLocked, c.locked) << c.name;
    }
    // The number can come in from another machine, so ruleValue has to check it against the table
    // before it looks up a message.
    rule.objSetNo = 57;  // another machine's: past the table draws nothing
    EXPECT_EQ(lobby.ruleValue(rule, 5).mMessage, -1);
}

TEST(NetLobby, ruleValuesOfSomeLanguagesTakeSmallerCellsOrTheMinutesUnit) {
    // Language 2 gets a unit for items 2, 11 and 15. Other languages get lower cells for certain
    // items: item 4 is drawn at 0.8 in languages 3 and 12 and at 0.9 in 4 and 11. Item 22 shrinks
    // in language 5 only while isGoldOnly is 0.
    struct Case {
        s32 language;
        u32 item;
        u8 goldOnly;
        f32 heightScale;
        bool hasUnit;
    } const cases[] = {
        {2, 2, 0, 1.0f, true},   {2, 11, 0, 1.0f, true},  {2, 15, 0, 1.0f, true}, {0, 2, 0, 1.0f, false},
        {12, 3, 0, 0.8f, false}, {3, 3, 0, 1.0f, false},  {3, 4, 0, 0.8f, false}, {12, 4, 0, 0.8f, false},
        {4, 4, 0, 0.9f, false},  {11, 4, 0, 0.9f, false}, {2, 4, 0, 1.0f, false}, {5, 22, 0, 0.8f, false},
        {5, 22, 1, 1.0f, false}, {4, 22, 0, 1.0f, false}, {2, 9, 0, 1.0f, false},
    };
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    cSessionRule rule;
    rule.maxMinutes = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.item);
        sMessage::spInstance->mLanguage = c.language;
        rule.isGoldOnly = c.goldOnly;
        const uIdNetLobby00::RuleValue v = lobby.ruleValue(rule, c.item);
        EXPECT_FLOAT_EQ(v.mHeightScale, c.heightScale);
        EXPECT_EQ(v.mHasUnit, c.hasUnit);
    }
    // The message object is shared, so the language is put back for the tests that follow.
    sMessage::spInstance->mLanguage = -1;
}

TEST(NetLobby, aHintComingUnderTheMousePlaysTheCursorSoundOnce) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mMessageA = uIdNetLobby00::MessageBack;
    fixture.press({}, 1140, 615, 0);
    // The sound belongs to the moment the mouse comes onto the hint. The second move finds
    // mIsHover already set and adds none; moving away clears it again.
    lobby.move();
    lobby.move();
    EXPECT_EQ(lobby.mSounds, std::vector<s32>({uIdNetLobby00::SoundCursor}));
    EXPECT_EQ(lobby.mIsHover, 1);
    fixture.press({}, 10, 10, 0);
    lobby.move();
    EXPECT_EQ(lobby.mIsHover, 0);
}
