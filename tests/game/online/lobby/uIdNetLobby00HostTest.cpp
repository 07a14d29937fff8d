// The host's rule menus and editor, the rule's completion, the session's creation and the server pages.
#include "FwLiveNet.h"
#include "LobbyTestSupport.h"
#include "sVelderMain.h"
#include "uIdNetLobby01.h"

#include <cstring>

namespace {

/// The lobby in the host flow of the player match at S3 `step`, the session rule at its defaults.
struct HostFixture : LobbyFixture {
    // The lobby is put straight at the wanted step rather than played through its menus. EachMenu
    // 2 and LobbyMenu 1 choose the host flow of the player match, and the default rule is set
    // last, so a test's own changes to the rule start from known values.
    explicit HostFixture(u32 mode = uIdNetLobby00::ModeLive, u32 step = 3) : LobbyFixture(mode) {
        ListeningLobby& l = lobby();
        l.enterState(uIdNetLobby00::StateMenu);
        l.setSubState(2);
        l.setSubSubState(step);
        l.EachMenu = 2;
        l.LobbyMenu = 1;
        l.setDefaultSessionRule();
    }
    // Returns a reference into the fixture's rules, so a test's writes are what the lobby reads on
    // its next frame.
    cSessionRule& rule() { return rules().mSessionRule; }
    /// Selects the row of `item` under the current rule.
    void selectItem(u32 item) {
        // The rows depend on the rule, so gameRule has to be set before this is called. An item
        // that the rule doesn't list leaves mMenuIdx as it was, and an item listed twice would
        // select its last row.
        u32 count = 0;
        const u8* items = uIdNetLobby00::ruleItems(rule().gameRule, count);
        for (u32 i = 0; i < count; ++i) {
            if (items[i] == item)
                lobby().mMenuIdx = s32(i);
        }
    }
};

// Builds one search result. The result keeps a bare pointer into `properties`, so that vector must
// outlive every use of the result and must not grow in the meantime. The slots are 6 public and 2
// private with 3 filled, which the lists show as 3 of 8.
FwLiveServer server(u8 key, std::vector<FwLiveProperty>& properties, u32 type = 0) {
    FwLiveServer result;
    result.mServerType = type;
    result.mKeyId.mBytes[0] = key;
    result.mMaxPublic = 6;
    result.mMaxPrivate = 2;
    result.mFilledPublic = 3;
    result.mPropertyCount = u32(properties.size());
    // An empty list is passed as null with a count of 0, the form of a result that carries no
    // properties.
    result.mpProperties = properties.empty() ? nullptr : properties.data();
    return result;
}

// The type tag and the value member have to agree: Int32 is set together with mInt32.
FwLiveProperty intProperty(u32 id, s32 value) {
    FwLiveProperty property;
    property.mId = id;
    property.mValue.mType = FwLiveData::Int32;
    property.mValue.mInt32 = value;
    return property;
}

/// The server lobby with a locator answer of `servers` waiting in the network layer.
struct ServerFixture : LobbyFixture {
    ServerFixture() : LobbyFixture(uIdNetLobby00::ModeServer) {}
    ~ServerFixture() {
        // The handle set by offer() is a made-up one, so it is withdrawn before the layer is torn
        // down.
        net().mServerEnumerator = kFwLiveNoHandle;
        // Its memory belongs to the fixture's heaps: released, not only emptied.
        std::vector<u8>().swap(net().mServerBuffer);
    }
    /// The answer waiting in the layer, `found` (or the servers' count) as the search's count.
    void offer(const std::vector<FwLiveServer>& servers, s32 found = -1) {
        // Any handle other than kFwLiveNoHandle marks an answer as present; with kFwLiveNoHandle
        // fillServerList() finds nothing.
        net().mServerEnumerator = 1;
        // The buffer holds the raw result structures one after another. Only the structures are
        // copied; their mpProperties still point at the test's own vectors.
        net().mServerBuffer.assign(servers.size() * sizeof(FwLiveServer), 0);
        // The data pointer of an empty vector may be null, which memcpy must not be given even for
        // zero bytes.
        if (!servers.empty())
            std::memcpy(net().mServerBuffer.data(), servers.data(), net().mServerBuffer.size());
        // A negative `found` means the number of servers. A test passes another number to let the
        // reported count disagree with the buffer, such as 40 for 16 results.
        lobby().mSearchData.FoundCnt = found < 0 ? s32(servers.size()) : found;
    }
    // Offers the answer and converts it at once, without running the lobby's own search steps.
    // Each call fills one page of the store and moves mRingPos on.
    void answer(const std::vector<FwLiveServer>& servers, s32 found = -1) {
        offer(servers, found);
        lobby().fillServerList();
    }
};

}  // namespace

TEST(NetLobbyHost, theRuleMenusOfferTheirRulesAndDecidingClearsWhatTheRuleCannotUse) {
    struct Case {
        u32 list, row;
        s32 rule;
        u8 halfTime, teamAttack;  // after deciding
    };
    // Each row gives the list, the row in it, the rule expected there and the two flags after
    // deciding. Rule 5 loses team attack, rules 1, 10, 3 and 7 lose half time, and rules 0 and 11
    // end with both set.
    const Case cases[] = {{0, 0, 0, 1, 1},  {0, 1, 5, 1, 0}, {0, 6, 11, 1, 1}, {1, 0, 1, 0, 1},
                          {1, 1, 10, 0, 1}, {2, 0, 3, 0, 1}, {2, 1, 7, 0, 1}};
    for (const Case& c : cases) {
        HostFixture fixture(uIdNetLobby00::ModeLive, 2);
        ListeningLobby& lobby = fixture.lobby();
        lobby.MissionMenu = c.list;
        lobby.MissionMenuSub = c.row;
        // A frame without keys is enough for the highlighted row to write its rule; the flags are
        // checked only after Enter.
        fixture.frame();
        EXPECT_EQ(fixture.rule().gameRule, c.rule) << c.list << "/" << c.row;
        EXPECT_EQ(lobby.mDrawMode, 6u);
        fixture.frame({kKeyEnter});
        EXPECT_EQ(lobby.getSubSubState(), 3u);
        EXPECT_EQ(fixture.rule().isHalfTimeBattle, c.halfTime) << c.rule;
        EXPECT_EQ(fixture.rule().isTeamAtckValid, c.teamAttack) << c.rule;
    }
    for (u32 list = 0; list < 3; ++list) {
        for (u32 row = 0; row < uIdNetLobby00::ruleMenuRows(list); ++row)
            EXPECT_NE(uIdNetLobby00::ruleMenuRule(list, row), 8) << "rule 8 is offered by no list";
    }
    HostFixture fixture(uIdNetLobby00::ModeLive, 2);
    fixture.lobby().MissionMenu = 1;
    // Starting from row 0, the first Down selects row 1 and the second wraps to row 0.
    fixture.frame({kKeyDown});
    fixture.frame({kKeyDown});
    EXPECT_EQ(fixture.lobby().MissionMenuSub, 0u) << "list 1 wraps after its two rows";
    fixture.frame({0x08});
    EXPECT_EQ(fixture.lobby().getSubSubState(), 1u) << "cancel goes back to the host type";
    EXPECT_EQ(fixture.lobby().mDrawMode, 5u);
}

TEST(NetLobbyHost, theEditorRowsFollowTheLobbyModeMenuAndTeamRule) {
    struct Case {
        u32 mode, lobbyMenu;
        s32 rule, rows;
    };
    // The same rule has a different number of rows in each mode: rule 0 gives 12 in live, 13 in
    // server and 10 in link. The last case takes the other LobbyMenu value with rule 8, which no
    // rule menu offers.
    const Case cases[] = {
        {uIdNetLobby00::ModeLive, 1, 0, 12},   {uIdNetLobby00::ModeLive, 1, 1, 8},
        {uIdNetLobby00::ModeServer, 1, 0, 13}, {uIdNetLobby00::ModeServer, 1, 3, 8},
        {uIdNetLobby00::ModeLink, 1, 0, 10},   {uIdNetLobby00::ModeLink, 1, 7, 5},
        {uIdNetLobby00::ModeLive, 0, 8, 11},
    };
    for (const Case& c : cases) {
        HostFixture fixture(c.mode);
        fixture.lobby().LobbyMenu = c.lobbyMenu;
        fixture.rule().gameRule = c.rule;
        EXPECT_EQ(fixture.lobby().editRuleRows(), c.rows) << c.mode << " rule " << c.rule;
    }
}

TEST(NetLobbyHost, lockedItemsKeepTheirValue) {
    struct Case {
        u32 mode, lobbyMenu;
        s32 rule;
        u32 item;
    };
    // Each case locks its item for a different reason: the item's rule in the first and third, the
    // link mode in the second.
    const Case cases[] = {{uIdNetLobby00::ModeLive, 1, 5, 7},
                          {uIdNetLobby00::ModeLink, 1, 0, 21},
                          {uIdNetLobby00::ModeLive, 1, 3, 16}};
    for (const Case& c : cases) {
        HostFixture fixture(c.mode);
        fixture.lobby().LobbyMenu = c.lobbyMenu;
        fixture.rule().gameRule = c.rule;
        fixture.rule().isTeamAtckValid = 0;
        // The whole rule is copied before the key press, so a change to any field shows up, not
        // just one to the locked item's own.
        const cSessionRule before = fixture.rule();
        fixture.selectItem(c.item);
        EXPECT_TRUE(fixture.lobby().isRuleItemLocked(c.item, false));
        fixture.frame({kKeyRight});
        EXPECT_EQ(std::memcmp(&before, &fixture.rule(), sizeof(before)), 0) << "item " << c.item;
        const uSprMap* bar = fixture.lobby().findItem(ZeText("004_sentaku_bar"));
        ASSERT_NE(bar, nullptr);
        // A locked row dims the selection bar: the factor 0xFF808080 keeps the top byte full and
        // brings the other three to about half of the bar's base colour.
        EXPECT_EQ(bar->mColor, modulateColor(bar->mBaseColor, 0xFF808080)) << "item " << c.item << " dimmed";
    }
    HostFixture fixture;
    // The second argument tells whether the host is already waiting. The same item 19 is locked
    // with true and free with false.
    EXPECT_TRUE(fixture.lobby().isRuleItemLocked(19, true)) << "slots are fixed while waiting";
    EXPECT_FALSE(fixture.lobby().isRuleItemLocked(19, false));
}

// Each case names its field by a member pointer, so one loop can set, step and check different
// fields.
TEST(NetLobbyHost, itemEditsStepTheirFieldsWithinTheirRanges) {
    struct Case {
        u32 mode;
        s32 rule;
        u32 item, key;
        s32 cSessionRule::*field;
        s32 before, after;
    };
    // Most cases step over an end of the range: minutes 8 goes round to 4, weapon 0 back to 10,
    // and object set -1 back to 5. Item 13 edits customValue13b under rule 5, where 3 wraps to 0,
    // but customValue13 under rule 9, where 3 goes on to 4.
    const Case cases[] = {
        {uIdNetLobby00::ModeLive, 0, 2, kKeyRight, &cSessionRule::maxMinutes, 8, 4},
        {uIdNetLobby00::ModeLive, 0, 3, kKeyLeft, &cSessionRule::startWeapon, 0, 10},
        {uIdNetLobby00::ModeLive, 5, 13, kKeyRight, &cSessionRule::customValue13b, 3, 0},
        {uIdNetLobby00::ModeLive, 9, 13, kKeyRight, &cSessionRule::customValue13, 3, 4},
        {uIdNetLobby00::ModeLive, 0, 5, kKeyLeft, &cSessionRule::objSetNo, -1, 5},
    };
    for (const Case& c : cases) {
        HostFixture fixture(c.mode);
        fixture.rule().gameRule = c.rule;
        // Stage 2 lies within 2 to 17, the stages that go with object sets 4 and 5, so the step
        // back from -1 can land on 5.
        fixture.rule().playStage = 2;
        fixture.rule().*c.field = c.before;
        // The row is looked up under the rule set above, so this has to follow the gameRule
        // assignment.
        fixture.selectItem(c.item);
        fixture.frame({c.key});
        EXPECT_EQ(fixture.rule().*c.field, c.after) << "item " << c.item;
    }
    // The network topology steps through 1, 0, 2; the server lobby marks the host's mode.
    HostFixture fixture(uIdNetLobby00::ModeServer);
    fixture.rule().netMode = 1;
    fixture.selectItem(21);
    fixture.frame({kKeyRight});
    EXPECT_EQ(fixture.rule().netMode, 0);
    fixture.frame({kKeyRight});
    EXPECT_EQ(fixture.rule().netMode, 2);
    EXPECT_EQ(fixture.rule().hostModeFlag, 1);
    // A stage onto 18-21 that lacks the object set skips them.
    fixture.rule().objSetNo = 5;
    fixture.rule().isRandomStage = 0;
    // Right from 17 passes over 18 to 21 because set 5 is fixed, and lands on the random entry,
    // which is stored as stage 0 with isRandomStage at 1. Left from there passes over the same
    // four and returns to 17.
    fixture.rule().playStage = 17;
    fixture.selectItem(4);
    fixture.frame({kKeyRight});
    EXPECT_EQ(fixture.rule().playStage, 0);
    EXPECT_EQ(fixture.rule().isRandomStage, 1);
    fixture.frame({kKeyLeft});
    EXPECT_EQ(fixture.rule().playStage, 17);
    EXPECT_EQ(fixture.rule().isRandomObjSetNo, 1) << "always random in the server lobby";
}

TEST(NetLobbyHost, slotRulesWhileSettingUp) {
    struct Case {
        u8 open, priv;
        u8 openAfter, privAfter;
    };
    // Left on the open slots: 2 is the lowest and wraps to 16; 4 goes to 3 and pulls the private
    // slots from 3 to 2, as they may be at most open - 1; 8 goes to 7, where 3 private slots still
    // fit.
    const Case cases[] = {{2, 1, 16, 1}, {4, 3, 3, 2}, {8, 3, 7, 3}};
    for (const Case& c : cases) {
        HostFixture fixture;
        fixture.rule().openSlot = c.open;
        fixture.rule().privateSlot = c.priv;
        fixture.selectItem(19);
        fixture.frame({kKeyLeft});
        // The cast makes the message print a number, since a u8 would be streamed as a character.
        EXPECT_EQ(fixture.rule().openSlot, c.openAfter) << int(c.open);
        EXPECT_EQ(fixture.rule().privateSlot, c.privAfter) << int(c.open);
    }
    HostFixture fixture;
    // With 4 open slots the private ones run from 0 to 3, so Right from 3 starts again at 0.
    fixture.rule().openSlot = 4;
    fixture.rule().privateSlot = 3;
    fixture.selectItem(20);
    fixture.frame({kKeyRight});
    EXPECT_EQ(fixture.rule().privateSlot, 0) << "private slots wrap past open - 1";
}

TEST(NetLobbyHost, slotRulesWhileWaitingKeepRoomForTheMembers) {
    HostFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateOpening);
    // The member count is the lower limit for the open slots here, in place of the 2 that holds
    // while setting up.
    lobby.mTermsCnt = 3;
    fixture.rule().openSlot = 5;
    fixture.rule().privateSlot = 2;
    // Private slots are held to open - members: with 3 members, 4 open slots leave 1, and 3 leave
    // 0. The third step changes nothing, as the open slots can't go below the members and don't
    // wrap to 16. Under the setup rule of open - 1, 4 open slots would have kept 2 private ones.
    const u8 expected[][2] = {{4, 1}, {3, 0}, {3, 0}};
    for (const auto& e : expected) {
        // The button is let go before each click so that every pass counts as a new press.
        fixture.release();
        fixture.clickOn("008_casor_left");
        lobby.update();
        // The item's edit is called directly, because isRuleItemLocked() reports item 19 as locked
        // while waiting.
        lobby.editRuleItem(19, true, false);
        EXPECT_EQ(fixture.rule().openSlot, e[0]);
        EXPECT_EQ(fixture.rule().privateSlot, e[1]);
    }
    // The flag stays set although the last of the three steps left both values unchanged.
    EXPECT_EQ(lobby.mIsRuleChanged, 1);
}

TEST(NetLobbyHost, fixedRandomDrawsGiveTheirKnownValues) {
    struct Case {
        s32 rule;
        s32 stage, objSet;
    };
    // Every draw is 10: stage 12 by the formula (or the rule's list), index 10 & 3 or 10 & 1.
    const Case cases[] = {{0, 12, 4}, {3, 12, 70}, {4, 12, 52}, {5, 12, 12}, {7, 19, 80}, {10, 12, 42}};
    for (const Case& c : cases) {
        HostFixture fixture;
        // The flag fixes the random draws. It sits in a singleton that outlives the fixture, so it
        // is cleared right after the call; EXPECT_TRUE doesn't leave the test on failure, so the
        // clearing is still reached.
        sVelderMain::getInstance()->setSystemFlag(sVelderMain::SystemBenchmark);
        fixture.rule().gameRule = c.rule;
        fixture.rule().isRandomWeapon = 1;
        fixture.rule().isRandomStage = 1;
        fixture.rule().isRandomObjSetNo = 1;
        // With groups on, the start timer of 10 stays at 10; without them a rematch's timer is
        // doubled.
        fixture.rule().groupMethod = 1;
        fixture.rule().gameStartTimer = 10;
        EXPECT_TRUE(fixture.lobby().completeRule(false));
        sVelderMain::getInstance()->clearSystemFlag(sVelderMain::SystemBenchmark);
        // The weapon is the draw itself, 10.
        EXPECT_EQ(fixture.rule().startWeapon, 10);
        EXPECT_EQ(fixture.rule().playStage, c.stage) << "rule " << c.rule;
        // The set comes from the rule's own range: rule 5 starts at 12, and index 10 & 1 = 0
        // leaves it at 12.
        EXPECT_EQ(fixture.rule().objSetNo, c.objSet) << "rule " << c.rule;
        EXPECT_STREQ(fixture.rule().versionText, " 1.001");
        EXPECT_EQ(fixture.rule().gameStartTimer, 10);
    }
}

TEST(NetLobbyHost, aFixedObjectSetFourOrFiveKeepsTheStageWithinTwoToSeventeen) {
    HostFixture fixture;
    fixture.rule().gameRule = 0;
    fixture.rule().isRandomStage = 1;
    fixture.rule().isRandomObjSetNo = 0;
    // Tracks the largest stage drawn, to show that 17 itself can come up and isn't merely an upper
    // bound.
    s32 highest = 0;
    for (s32 objSet : {4, 5, 14}) {
        fixture.rule().objSetNo = objSet;
        // The draws are really random here, as the benchmark flag isn't set. 200 rounds for each
        // of the three sets make it very unlikely that stage 17 is missed if the draws spread
        // evenly over 16 stages.
        for (s32 i = 0; i < 200; ++i) {
            fixture.lobby().completeRule(true);
            EXPECT_GE(fixture.rule().playStage, 2);
            EXPECT_LE(fixture.rule().playStage, 17);
            highest = std::max(highest, fixture.rule().playStage);
            EXPECT_EQ(fixture.rule().objSetNo, objSet) << "rules 0-2 keep a fixed set";
        }
    }
    EXPECT_EQ(highest, 17);
    // groupMethod 0 turns the rematch's 10 into 10 * 2 = 20.
    fixture.rule().groupMethod = 0;
    fixture.lobby().completeRule(true);
    EXPECT_EQ(fixture.rule().gameStartTimer, 20) << "a rematch starts at 10, doubled without groups";
    fixture.rule().gameRule = 5;
    // Set 2 is fine for rules 0 to 2 but lies below rule 5's first set, 12, so it is raised
    // although it is marked as fixed.
    fixture.rule().objSetNo = 2;
    fixture.lobby().completeRule(true);
    EXPECT_EQ(fixture.rule().objSetNo, 12) << "a fixed set below the base gets the base";
}

// Follows the creation one step per frame: Enter starts it and shows message bit 0x1, the next two
// frames lead to step 3 with the host as the one member, and a wait then leads to the waiting
// room.
TEST(NetLobbyHost, creatingTheSessionReachesTheWaitingRoomAfterFifteenFrames) {
    HostFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    fixture.rule().openSlot = 6;
    fixture.frame({kKeyEnter});
    EXPECT_EQ(lobby.getStep(), 1u);
    EXPECT_EQ(lobby.mMessageB & 0x1, 0x1u);
    fixture.frame();
    EXPECT_EQ(lobby.getStep(), 2u);
    fixture.frame();
    ASSERT_EQ(lobby.getStep(), 3u);
    EXPECT_EQ(lobby.mTermsCnt, 1);
    // The layer's member limit comes from the rule's open slots, set to 6 above.
    EXPECT_EQ(vdNet::getMaxMembers(), 6u);
    EXPECT_EQ(fixture.rule().hostModeFlag, 0);
    // The limit of 30 frames keeps a stuck wait from hanging the test; the checks below fail if
    // the waiting room wasn't reached by then.
    for (s32 i = 0; i < 30 && lobby.getSubSubState() == 3; ++i)
        fixture.frame();
    EXPECT_EQ(lobby.getSubSubState(), 4u);
    EXPECT_EQ(lobby.getStep(), 0u);
    EXPECT_EQ(lobby.mMessageB & 0x1, 0u);
}

TEST(NetLobbyHost, aRefusedCreationShowsTheFailureUntilAKeyAndResetsTheRule) {
    HostFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // Makes the layer refuse the session creation and nothing else, so the steps before it run as
    // usual.
    fixture.net().mLive.config().mFailCalls = kFwLiveCallSessionCreate;
    // Both values differ from the defaults, 0 and 4, so that the reset after the failure can be
    // seen.
    fixture.rule().gameRule = 4;
    fixture.rule().maxMinutes = 8;
    fixture.frame({kKeyEnter});
    fixture.frame();
    fixture.frame();
    // Step 4 is the failure's branch; a successful creation is at step 3 after the same three
    // frames.
    EXPECT_EQ(lobby.getStep(), 4u);
    // The whole mask is compared, so the creation's bit 0x1 must be gone when the failure's bit
    // 0x4 appears.
    EXPECT_EQ(lobby.mMessageB, 0x4u);
    fixture.frame();
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(lobby.getStep(), 5u) << "the failure waits for a key";
    EXPECT_EQ(lobby.mMessageB, 0x4u);
    EXPECT_EQ(uIdNetLobby00::getLobbyMode(), u32(uIdNetLobby00::ModeLive))
        << "the reset keeps the lobby mode";
    fixture.frame({kKeyEnter});
    fixture.net().mLive.config().mFailCalls = 0;
    EXPECT_EQ(lobby.mMessageB, 0u);
    EXPECT_EQ(lobby.getSubSubState(), 2u);
    EXPECT_EQ(lobby.getStep(), 0u);
    EXPECT_EQ(lobby.mDrawMode, 6u);
    EXPECT_EQ(fixture.rule().maxMinutes, 4) << "the rule back at its defaults";
    EXPECT_EQ(fixture.rule().gameRule, 0);
}

TEST(NetLobbyHost, cancellingTheEditorGoesBackToTheRuleMenu) {
    HostFixture fixture;
    fixture.rule().gameRule = 6;
    fixture.frame({0x08});
    EXPECT_EQ(fixture.lobby().getSubSubState(), 2u);
    EXPECT_EQ(fixture.lobby().mHeaderBits & 0x10000, 0u);
    // Leaving the editor drops the rule chosen there: 6 is replaced by rule 0.
    EXPECT_EQ(fixture.rule().gameRule, 0);
}

TEST(NetLobbyServerList, anAnswerFillsTheListsAndClearsTheRestOfItsPage) {
    ServerFixture fixture;
    // These ids fill gameRule (0x10008207), versionText (0x10008210), hostCountry (0x10008211) and
    // playStage (0x10008208). The version is stored in thousandths: 1001 becomes " 1.001", padded
    // to six characters.
    std::vector<FwLiveProperty> a = {intProperty(0x10008207, 5), intProperty(0x10008210, 1001),
                                     intProperty(0x10008211, 12), intProperty(0x10008208, 7)};
    std::vector<FwLiveProperty> none;
    std::vector<FwLiveProperty> b = {intProperty(0x10008210, 1001), intProperty(0x10008211, 200)};
    std::vector<FwLiveProperty> c = {intProperty(0x10008210, 123456)};
    std::vector<FwLiveProperty> d = {intProperty(0x10008210, 0)};
    ListeningLobby& lobby = fixture.lobby();
    // Fill page 0 with 16 before the smaller answer comes.
    std::vector<FwLiveServer> full(16, server(9, a));
    fixture.answer(full);
    ASSERT_EQ(lobby.mSearchData.FoundCnt, 16);
    // The first answer moved the position to page 1. Going back to 0 makes the smaller answer land
    // on the page that is already full.
    lobby.mRingPos = 0;
    fixture.answer({server(1, a), server(2, none), server(3, b), server(4, c), server(5, d)});
    // Of the keys 1 to 5, key 2 has no properties, so 1, 3, 4 and 5 move up to indexes 0 to 3.
    ASSERT_EQ(lobby.mSearchData.FoundCnt, 4) << "the result without properties is skipped";
    EXPECT_EQ(lobby.mSearchData.Cnt, 4);
    const cSessionSearchList& list = lobby.mSearchData;
    EXPECT_EQ(list.mEntry[0].mSessionId[0], 1);
    EXPECT_EQ(list.mEntry[0].mFilled, 3);
    // 6 public and 2 private slots make 8.
    EXPECT_EQ(list.mEntry[0].mTotal, 8);
    EXPECT_EQ(list.mRecord[0].gameRule, 5);
    EXPECT_EQ(list.mRecord[0].playStage, 7);
    EXPECT_EQ(list.mRecord[0].hostCountry, 12);
    EXPECT_STREQ(list.mRecord[0].versionText, " 1.001");
    EXPECT_EQ(list.mEntry[1].mSessionId[0], 3) << "the later results still converted";
    EXPECT_EQ(list.mRecord[1].hostCountry, 63) << "a country past the set is unknown";
    EXPECT_STREQ(list.mRecord[2].versionText, "99.999") << "a version out of range is unavailable";
    EXPECT_STREQ(list.mRecord[2].hostName, "---------------");
    EXPECT_TRUE(lobby.isUnavailableRecord(list.mRecord[2]));
    EXPECT_STREQ(list.mRecord[3].versionText, "99.999");
    EXPECT_TRUE(lobby.isUnavailableRecord(list.mRecord[3])) << "another version cannot be joined";
    EXPECT_EQ(lobby.mServerRows[1].mSessionId[0], 3);
    const cSessionSearchList& page = lobby.mPageLists[0];
    // Entries 4 to 15 still held key 9 from the full answer; if they weren't cleared, a replay of
    // this page could show servers of the older search.
    for (u32 n = 4; n < 16; ++n) {
        EXPECT_EQ(lobby.mPageRows[0][n].mSessionId[0], 0) << n;
        EXPECT_EQ(page.mEntry[n].mSessionId[0], 0) << n;
        EXPECT_EQ(page.mRecord[n].gameRule, 0) << n;
        EXPECT_EQ(page.mRecord[n].versionText[0], 0) << n;
    }
    EXPECT_EQ(page.mEntry[0].mSessionId[0], 1);
    EXPECT_EQ(lobby.mRingPos, 1);
}

TEST(NetLobbyServerList, theSeventeenthAnswerOverwritesTheFirstPageAndPagesReplay) {
    ServerFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    std::vector<FwLiveProperty> a = {intProperty(0x10008210, 1001)};
    // Answer n goes to page n - 1, so the 16 answers fill pages 0 to 15 and the position comes
    // round to 0.
    for (u8 n = 1; n <= 16; ++n)
        fixture.answer({server(n, a)});
    EXPECT_EQ(lobby.mRingFirst, 0) << "the history starts at the first page";
    fixture.answer({server(17, a)});
    EXPECT_EQ(lobby.mRingFirst, 1) << "the overwritten page leaves the history";
    // The 17th answer takes page 0, and page 1 with server 2 becomes the oldest.
    EXPECT_EQ(lobby.mPageRows[0][0].mSessionId[0], 17);
    EXPECT_EQ(lobby.mPageRows[1][0].mSessionId[0], 2);
    EXPECT_EQ(lobby.mRingPos, 1);
    // A replay shows page P from the store without asking the layer.
    lobby.mRingPos = 5;
    // The request holds for one call: fillServerList() clears it, and the next call asks the layer
    // again.
    lobby.mIsFromRing = 1;
    lobby.mSearchData.FoundCnt = 1;
    lobby.fillServerList();
    EXPECT_EQ(lobby.mIsFromRing, 0);
    EXPECT_EQ(lobby.mSearchData.Cnt, 1);
    EXPECT_EQ(lobby.mSearchData.mEntry[0].mSessionId[0], 6);
    EXPECT_EQ(lobby.mServerRows[0].mSessionId[0], 6);
    EXPECT_EQ(lobby.mRingPos, 6);
    // No answer: nothing found.
    fixture.net().mServerEnumerator = kFwLiveNoHandle;
    lobby.fillServerList();
    EXPECT_EQ(lobby.mSearchData.FoundCnt, 0);
}

TEST(NetLobbyServerList, theCustomSearchKeepsOnlyTheAskedGoldKind) {
    struct Case {
        s8 condition;
        u32 menu;
        std::vector<u8> kept;
    };
    // Condition 1 keeps the servers of type 1 and 0 those of type 0, while -1 keeps both. The last
    // case has EachMenu 0, where the condition isn't applied.
    const Case cases[] = {{1, 1, {2, 4}}, {0, 1, {1, 3}}, {-1, 1, {1, 2, 3, 4}}, {1, 0, {1, 2, 3, 4}}};
    std::vector<FwLiveProperty> a = {intProperty(0x10008210, 1001)};
    for (const Case& c : cases) {
        ServerFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        lobby.EachMenu = c.menu;
        lobby.mSearchCondition.goldOnly = c.condition;
        fixture.answer({server(1, a, 0), server(2, a, 1), server(3, a, 0), server(4, a, 1)});
        ASSERT_EQ(lobby.mSearchData.FoundCnt, s32(c.kept.size())) << int(c.condition);
        for (u32 n = 0; n < c.kept.size(); ++n) {
            EXPECT_EQ(lobby.mSearchData.mEntry[n].mSessionId[0], c.kept[n]);
            EXPECT_EQ(lobby.mServerRows[n].mSessionId[0], c.kept[n]);
            // The kept servers close up from index 0 in the list, the rows and the page store
            // alike; a gap in one of them would pair a row with another server's entry.
            EXPECT_EQ(lobby.mPageRows[0][n].mSessionId[0], c.kept[n]);
        }
        for (u32 n = u32(c.kept.size()); n < 16; ++n)
            EXPECT_EQ(lobby.mPageRows[0][n].mSessionId[0], 0);
    }
}

TEST(NetLobbyServerList, theSearchChecksTheServersAnswerAsAWholeInsteadOfQueryingEachSession) {
    ServerFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    std::vector<FwLiveProperty> a = {intProperty(0x10008210, 1001)};
    std::vector<FwLiveProperty> none;
    // The answer is only left in the layer here; the search's own steps have to pick it up.
    fixture.offer({server(1, a), server(2, none), server(3, a)});
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.setSubState(2);
    lobby.EachMenu = 0;
    lobby.setSubSubState(2);
    fixture.frame();
    ASSERT_EQ(lobby.getStep(), 1u);
    fixture.frame();
    // One frame converts the whole answer, so the state for asking about a single session isn't
    // entered.
    EXPECT_NE(fixture.net().mState, vdNet::StateQuerying) << "no session data asked for";
    ASSERT_EQ(lobby.mSearchData.FoundCnt, 2);
    EXPECT_EQ(lobby.mSearchData.Cnt, 2);
    EXPECT_EQ(lobby.mSearchData.mEntry[0].mSessionId[0], 1);
    EXPECT_EQ(lobby.mSearchData.mEntry[1].mSessionId[0], 3);
    EXPECT_EQ(lobby.mServerRows[1].mSessionId[0], 3);
    fixture.frame();
    EXPECT_EQ(lobby.getStep(), 2u) << "the list is shown";
}

TEST(NetLobbyServerList, joiningAServerHandsItsSessionToTheLayerAndAFailedOneLeavesTheRows) {
    ServerFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    std::vector<FwLiveProperty> a = {intProperty(0x10008210, 1001)};
    std::vector<FwLiveServer> servers = {server(1, a), server(2, a), server(3, a)};
    // Address and key get values of their own for each server, so a mix-up between servers shows:
    // server n has 100 + n and 200 + n.
    for (u8 n = 0; n < 3; ++n) {
        servers[n].mAddress.mBytes[0] = u8(101 + n);
        servers[n].mKey.mBytes[15] = u8(201 + n);
    }
    fixture.answer(servers);
    ASSERT_EQ(lobby.mSearchData.FoundCnt, 3);
    EXPECT_EQ(lobby.mPageServerInfo[0][2].mHostAddress.mBytes[0], 103);
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.setSubState(2);
    lobby.EachMenu = 1;
    lobby.setSubSubState(5);
    // While joining, Cnt is the index of the chosen entry, so 1 stands for server 2 with address
    // 102 and key 202.
    lobby.mSearchData.Cnt = 1;
    fixture.frame();
    ASSERT_TRUE(fixture.net().mHasJoinInfo);
    EXPECT_EQ(fixture.net().mJoinInfo.mSessionId.mBytes[0], 2);
    EXPECT_EQ(fixture.net().mJoinInfo.mHostAddress.mBytes[0], 102);
    EXPECT_EQ(fixture.net().mJoinInfo.mKey.mBytes[15], 202);
    // The failure's step is set by hand; Enter then confirms it and removes the chosen entry.
    lobby.setStep(5);
    fixture.frame({kKeyEnter});
    ASSERT_EQ(lobby.mSearchData.FoundCnt, 2);
    EXPECT_EQ(lobby.mServerRows[1].mSessionId[0], 3) << "the failed server's row is gone with its entry";
    // The session data has to move up along with the rows; otherwise joining server 3 from row 1
    // would use the address of server 2.
    EXPECT_EQ(lobby.mServerInfo[1].mHostAddress.mBytes[0], 103);
    EXPECT_EQ(lobby.mServerRows[2].mSessionId[0], 0);
    // A replayed page brings its sessions back with its rows.
    lobby.mRingPos = 0;
    lobby.mIsFromRing = 1;
    // The removal left the page store untouched, so with the count back at 3 the replay returns
    // all three servers, the removed one at index 1.
    lobby.mSearchData.FoundCnt = 3;
    lobby.fillServerList();
    EXPECT_EQ(lobby.mServerInfo[1].mHostAddress.mBytes[0], 102);
    EXPECT_EQ(lobby.mServerInfo[2].mKey.mBytes[15], 203);
}

TEST(NetLobbyServerList, aPageStepOfTheSearchIsAnsweredFromThePageStore) {
    ServerFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    for (u8 n = 0; n < 2; ++n) {
        // Page 1 is written straight into the store, so ids 40 and 41 can't have come from the
        // network layer.
        lobby.mPageRows[1][n].mSessionId[0] = u8(40 + n);
        lobby.mPageLists[1].mEntry[n].mSessionId[0] = u8(40 + n);
    }
    // Page 1 is asked for while page 0 is shown, and it lies before the last stored page, 5, so
    // the store can answer.
    lobby.mPage = 1;
    lobby.mPageShown = 0;
    lobby.mRingPos = 1;
    lobby.mRingLast = 5;
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.setSubState(2);
    lobby.EachMenu = 0;
    lobby.setSubSubState(1);
    lobby.setStep(2);
    fixture.frame();
    ASSERT_EQ(lobby.getSubSubState(), 2u) << "answered at once";
    EXPECT_NE(fixture.net().mState, vdNet::StateSearching) << "no new search";
    // The count is taken from the stored page, as the test sets none itself.
    EXPECT_EQ(lobby.mSearchData.FoundCnt, 2);
    EXPECT_EQ(lobby.mPageShown, 1);
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(lobby.mSearchData.mEntry[1].mSessionId[0], 41) << "the stored page replayed";
    EXPECT_EQ(lobby.mServerRows[0].mSessionId[0], 40);
    EXPECT_EQ(lobby.mRingPos, 2);
}

TEST(NetLobbyServerList, aJoinedServerTurnsTheListBackToItsDetailForm) {
    ServerFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.setSubState(2);
    lobby.EachMenu = 0;
    lobby.setSubSubState(4);
    lobby.setStep(3);
    lobby.mDetailFlag = 0;
    // With the timer already at zero, a single frame completes the step.
    lobby.mFTimer0 = 0.0f;
    fixture.frame();
    EXPECT_EQ(lobby.getSubSubState(), 6u);
    EXPECT_EQ(lobby.mDetailFlag, 1u);
    EXPECT_EQ(lobby.findItem(ZeText("015_typeB_window_0"))->mIsDisp, 1);
    EXPECT_EQ(lobby.findItem(ZeText("073_listplayleft01"))->mIsDisp, 0) << "the wide list's arrows hidden";
}

TEST(NetLobbyServerList, aFoundCountAboveSixteenIsTakenAsSixteen) {
    ServerFixture fixture;
    std::vector<FwLiveProperty> a = {intProperty(0x10008210, 1001)};
    // 16 results are in the buffer while the search claims 40; the count is held to the 16 entries
    // a list has.
    fixture.answer(std::vector<FwLiveServer>(16, server(1, a)), 40);
    EXPECT_EQ(fixture.lobby().mSearchData.FoundCnt, 16);
    FwLiveServer outOfRange = server(7, a);
    // Valid indexes are 0 to 15, so 16 is the first one past the end.
    fixture.lobby().convertServerResult(outOfRange, 16);
    // The last valid entry still holds server 1 and not server 7.
    EXPECT_EQ(fixture.lobby().mSearchData.mEntry[15].mSessionId[0], 1)
        << "an index past the lists writes nothing";
}

TEST(NetLobbyHost, theHostTypeAnswerOpensTheRuleMenuOrEndsTheFlow) {
    HostFixture fixture(uIdNetLobby00::ModeLive, 1);
    ListeningLobby& lobby = fixture.lobby();
    // Both bits are set beforehand so that the end of the flow can be seen to clear them.
    lobby.mHeaderBits = 0x440;
    // Answer 0 means nothing is chosen yet, so the step stays; 1 opens the rule menu and 2 leaves
    // for the top menu.
    lobby.hostTypeStep(0);
    EXPECT_EQ(lobby.getSubSubState(), 1u);
    lobby.hostTypeStep(1);
    EXPECT_EQ(lobby.getSubSubState(), 2u);
    EXPECT_EQ(lobby.mHeaderBits & 0x8000, 0x8000u);
    lobby.hostTypeStep(2);
    EXPECT_EQ(lobby.Status, uIdNetLobby00::StatusTopMenu);
    EXPECT_EQ(lobby.mHeaderBits & 0x440, 0u);
}

TEST(NetLobbyHost, theRuleMenuAndTheEditorPutTheCircleCursorBesideTheSelectedRow) {
    HostFixture fixture(uIdNetLobby00::ModeLive, 2);
    ListeningLobby& lobby = fixture.lobby();
    // The circle belongs to the backdrop's layout, not to the lobby's, so it is looked up there.
    auto* backdrop = zeCast<uIdNetLobby01>(lobby.mpBackdrop);
    ASSERT_NE(backdrop, nullptr);
    const uSprMap* circle = backdrop->findItem(ZeText("003_circle0"));
    ASSERT_NE(circle, nullptr);
    lobby.MissionMenuSub = 2;
    // The cursor is placed even when no key is pressed and the menu answers 0.
    EXPECT_EQ(lobby.pickRule(), 0);
    EXPECT_EQ(circle->mIsDisp, 1);
    EXPECT_EQ(circle->mPosHDTV.mX, 564);
    // Rows are 32 apart from a top of 112, so row 2 is at 176.
    EXPECT_EQ(circle->mPosHDTV.mY, 2 * 32 + 112);
    lobby.mMenuIdx = 3;
    EXPECT_EQ(lobby.editRule(false), 0);
    EXPECT_EQ(circle->mPosHDTV.mX, 564);
    EXPECT_EQ(circle->mPosHDTV.mY, 3 * 32 + 112);
    lobby.mMenuIdx = 4;
    EXPECT_EQ(lobby.editRule(true), 1);
    EXPECT_EQ(circle->mIsDisp, 1);
    EXPECT_EQ(circle->mPosHDTV.mX, 720);
    // While waiting, the top is 208, three rows lower, which puts row 4 at 336.
    EXPECT_EQ(circle->mPosHDTV.mY, 4 * 32 + 208);
}

TEST(NetLobbyHost, whileWaitingTheEditorPlacesTheBarSixRowsDownAndAlwaysAnswersOne) {
    HostFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateOpening);
    fixture.rule().gameRule = 0;
    fixture.selectItem(3);
    fixture.frame();
    EXPECT_EQ(lobby.editRule(true), 1);
    const uSprMap* bar = lobby.findItem(ZeText("004_sentaku_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->mIsDisp, 1);
    EXPECT_EQ(bar->mPosHDTV.mX, 706);
    // The bar is offset by 6 rows of 32, so row 0 would be at 192.
    EXPECT_EQ(bar->mPosHDTV.mY, (lobby.mMenuIdx + 6) * 32);
    EXPECT_EQ(lobby.findItem(ZeText("006_casor_right"))->mIsDisp, 1);
    fixture.selectItem(19);
    EXPECT_EQ(lobby.editRule(true), 1);
    EXPECT_EQ(lobby.findItem(ZeText("006_casor_right"))->mIsDisp, 0) << "slots are locked while waiting";
    const s32 row = lobby.mMenuIdx;
    fixture.press({kKeyDown});
    // Sounds from the earlier calls are dropped, so the check below covers just the call made with
    // Down held.
    lobby.mSounds.clear();
    EXPECT_EQ(lobby.editRule(true), 1);
    fixture.release();
    EXPECT_EQ(lobby.mMenuIdx, row) << "the Down key is the member list's";
    EXPECT_TRUE(lobby.mSounds.empty());
}
