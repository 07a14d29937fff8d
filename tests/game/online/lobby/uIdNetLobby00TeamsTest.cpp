/*
 * Drives the team, rule and start-of-match side of the lobby through a LobbyFixture and checks
 * what it leaves in the rules. Player data goes round by copy: a test takes a personal rule from
 * the mediator, changes it, writes it back with setPersonalRule, runs a lobby step and reads the
 * rule again. Session-wide values are changed in place in mSessionRule. The main, network and area
 * managers are reached through shared instances, so flags and pointers set there are taken back by
 * hand. Several tests set one system flag around the call under test to make its random draws
 * repeatable.
 */
#include "LobbyTestSupport.h"
#include "NetPlayerLoadout.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "uFade.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// System flag that makes the lobby's random draws repeatable. It lives in the shared sVelderMain
// instance, not in the fixture, so each test that sets it clears it right after the call it needs
// it for.
constexpr u32 kFixedRandom = 0x20;

/// The teams of the valid players 0 to `count` - 1 after the assignment.
std::vector<s32> teamsOf(LobbyFixture& fixture, u32 count) {
    std::vector<s32> teams;
    for (u32 i = 0; i < count; ++i)
        teams.push_back(fixture.rules().getPersonalRule(i).teamKind);
    return teams;
}

}  // namespace

TEST(NetLobbyTeams, theTeamChoiceIgnoresTheTeamsTheSessionDoesNotHave) {
    // An expected value of 5 means that the key was ignored, as 5 is what teamKindTemp starts
    // with. Right, Left, Down and Up stand for teams 0, 1, 2 and 3, and a team counts when it is
    // below teamNum: Down gives 2 with three teams but is ignored with two. 0x59 acts like Up and
    // 0x58 like Left.
    struct Case {
        u8 teamNum;
        u32 key;
        s32 expected;
    };
    const Case cases[] = {
        {2, kKeyRight, 0}, {2, kKeyLeft, 1}, {2, kKeyDown, 5}, {2, kKeyUp, 5}, {3, kKeyDown, 2},
        {3, kKeyUp, 5},    {3, 0x59, 5},     {4, kKeyUp, 3},   {4, 0x59, 3},   {4, 0x58, 1},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        fixture.rules().mSessionRule.teamNum = c.teamNum;
        fixture.rules().mSessionRule.groupMethod = 0;
        fixture.addPlayers({0});
        cPersonalRule own = fixture.rules().getPersonalRule(0);
        own.teamKindTemp = 5;  // marks "no choice"
        fixture.rules().setPersonalRule(own, 0);
        fixture.press({c.key});
        fixture.lobby().selectMyTeam();
        EXPECT_EQ(fixture.rules().getPersonalRule(0).teamKindTemp, c.expected)
            << int(c.teamNum) << " " << c.key;
        // An accepted choice plays one sound; an ignored key stays silent.
        EXPECT_EQ(fixture.lobby().mSounds.size(), c.expected == 5 ? 0u : 1u);
    }
}

TEST(NetLobbyTeams, aRequestThatWouldLeaveEveryOtherTeamEmptyIsRefused) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    fixture.addPlayers({0, 1}, 0);
    fixture.addPlayers({2}, 1);
    cSessionRule& session = fixture.rules().mSessionRule;
    session.teamMemberNum[0] = 2;
    session.teamMemberNum[1] = 1;
    // Matches the three players added above, two on team 0 and one on team 1.
    lobby.mTermsCnt = 3;
    // Player 2 is alone on team 1, so moving to team 0 would turn 2 against 1 into 3 against 0.
    // The refusal also sets teamKindTemp back to the current team, which leaves no request pending
    // for the next call.
    cPersonalRule asking = fixture.rules().getPersonalRule(2);
    asking.teamKindTemp = 0;
    fixture.rules().setPersonalRule(asking, 2);
    lobby.applyTeamRequests();
    EXPECT_EQ(fixture.rules().getPersonalRule(2).teamKind, 1);
    EXPECT_EQ(fixture.rules().getPersonalRule(2).teamKindTemp, 1) << "refused";
    // Player 0 leaves one team mate behind, so the counts go from 2 and 1 to 1 and 2. Neither team
    // ends up empty, and applyTeamRequests updates teamMemberNum in the same call as the move.
    cPersonalRule mover = fixture.rules().getPersonalRule(0);
    mover.teamKindTemp = 1;
    fixture.rules().setPersonalRule(mover, 0);
    lobby.applyTeamRequests();
    EXPECT_EQ(fixture.rules().getPersonalRule(0).teamKind, 1) << "granted, however uneven";
    EXPECT_EQ(session.teamMemberNum[0], 1);
    EXPECT_EQ(session.teamMemberNum[1], 2);
}

TEST(NetLobbyTeams, theStoredPersonalRuleFollowsTheLobbyProgressRule) {
    LobbyFixture fixture;
    sNetRuleMediator& rules = fixture.rules();
    cPersonalRule stored;
    stored.lobbyProcess = 2;
    // setPersonalRule puts the starting entry in place; storePersonalRule is the checked way in
    // and returns whether it took the rule. On the host, progress 1 against a stored 2 is turned
    // down and 3 is taken.
    rules.setPersonalRule(stored, 3);
    cPersonalRule lower = stored;
    lower.lobbyProcess = 1;
    lower.modelNo = 4;
    EXPECT_FALSE(rules.storePersonalRule(lower, 3)) << "the host never goes back";
    cPersonalRule higher = stored;
    higher.lobbyProcess = 3;
    EXPECT_TRUE(rules.storePersonalRule(higher, 3));
    // Index 16 is one past the player slots 0 to 15 and is refused, although its progress would be
    // acceptable.
    EXPECT_FALSE(rules.storePersonalRule(higher, 16));
    // From here on this machine plays a client: it is member 1 and the host is member 0. The old
    // host flag is kept because sNetwork::spInstance outlives the test.
    fixture.net().mMemberCount = 2;
    fixture.net().mMyIndex = 1;
    fixture.net().mHostIndex = 0;
    fixture.net().mState = vdNet::StateJoining;
    const bool wasHost = sNetwork::spInstance->mIsHost;
    sNetwork::spInstance->mId = 1;
    sNetwork::spInstance->mIsHost = false;
    // The stored progress is 3 by now, from the accepted host case. A client refuses 4, which the
    // host would have taken, and accepts 3.
    cPersonalRule client = rules.getPersonalRule(3);
    client.lobbyProcess = 4;
    EXPECT_FALSE(rules.storePersonalRule(client, 3)) << "a client only an equal progress";
    client.lobbyProcess = 3;
    EXPECT_TRUE(rules.storePersonalRule(client, 3));
    fixture.net().mMemberCount = 0;
    fixture.net().mMyIndex = -1;
    sNetwork::spInstance->mId = -1;
    sNetwork::spInstance->mIsHost = wasHost;
}

TEST(NetLobbyTeams, theFilterSendsOnlyThePropertiesItsRuleUses) {
    // The property ids are compared as a sequence, so their order counts as well as their
    // presence. The rule context mostly repeats the rule number, but rule 10 goes out as 9.
    struct Case {
        s32 rule;
        std::vector<u32> properties;
        u32 ruleContext;
    };
    const Case cases[] = {
        {7, {0x1000000B, 0x1000000C, 0x10000011, 0x1000001E, 0x1000001F}, 7},
        {0,
         {0x1000000B, 0x1000000C, 0x1000000E, 0x1000000F, 0x10000011, 0x1000001D, 0x1000001E, 0x1000001F},
         0},
        {3, {0x1000000B, 0x1000000C, 0x1000000E, 0x1000001E, 0x1000001F}, 3},
        {10, {0x1000000B, 0x1000000C, 0x1000000E, 0x1000001D, 0x1000001E, 0x1000001F}, 9},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        cSearchCondition& filter = lobby.mSearchCondition;
        // Apart from the rule, each case uses the same filter values, so a difference in the
        // properties sent comes from the rule alone.
        filter = {c.rule, 2, 1, {}, 3, 5, 1, 2, 0, 1, -1, {}};
        lobby.LobbyMenu = 1;
        lobby.setConditionSearch();
        const vdNet::SearchParameters& sent = fixture.net().mSearchParameters;
        std::vector<u32> ids;
        for (u32 i = 0; i < sent.mPropertyCount; ++i)
            ids.push_back(sent.mProperties[i].mId);
        EXPECT_EQ(ids, c.properties) << "rule " << c.rule;
        // An ASSERT, because the lines below read contexts 0 and 2 and would look at unset entries
        // if fewer had been sent.
        ASSERT_EQ(sent.mContextCount, 3u);
        EXPECT_EQ(sent.mContexts[0].mId, 0x800Au);
        EXPECT_EQ(sent.mContexts[0].mValue, 1u);
        EXPECT_EQ(sent.mContexts[2].mId, 3u);
        EXPECT_EQ(sent.mContexts[2].mValue, c.ruleContext) << "rule " << c.rule;
    }
}

TEST(NetLobbyTeams, theFilterKeptBetweenVisitsFindsItsRuleInTheDisplayOrder) {
    LobbyFixture fixture;
    cSearchCondition filter;
    // The position is where the rule stands in the displayed list: rule 5 is second, at 1, and
    // rule 7 is at 10. Rule 8 and -1 have no position and give -1, yet mSearchCondition still
    // receives the stored number. At least one element must spell out std::pair, since bare braces
    // give the loop no type to deduce.
    for (auto [rule, position] : {std::pair{8, -1}, {0, 0}, {5, 1}, {7, 10}, {-1, -1}}) {
        filter.rule = rule;
        fixture.info().setLobbyFilter(filter);
        EXPECT_EQ(fixture.lobby().loadFilter(), position) << rule;
        EXPECT_EQ(fixture.lobby().mSearchCondition.rule, rule);
    }
}

TEST(NetLobbyTeams, theDefaultRuleKeepsTheHostWordsAndTakesTheFixedRandomValue) {
    LobbyFixture fixture;
    sVelderMain::getInstance()->setSystemFlag(kFixedRandom);
    cSessionRule& rule = fixture.rules().mSessionRule;
    // hostXuid and teamMemberNum have to survive the reset. gameRule and hostModeFlag get non-zero
    // values here so that the zeros checked below can only come from setDefaultSessionRule.
    rule.hostXuid = 0x1234;
    rule.teamMemberNum[1] = 3;
    rule.gameRule = 7;
    rule.hostModeFlag = 4;
    fixture.lobby().setDefaultSessionRule();
    sVelderMain::getInstance()->clearSystemFlag(kFixedRandom);
    EXPECT_EQ(rule.hostXuid, 0x1234u);
    EXPECT_EQ(rule.teamMemberNum[1], 3);
    EXPECT_EQ(rule.hostRandom, 10u);
    EXPECT_EQ(rule.gameRule, 0);
    // A setting number, not minutes: the lobby's ruleValue shows 4 as 10.
    EXPECT_EQ(rule.maxMinutes, 4);
    EXPECT_EQ(rule.customValue11, 2);
    EXPECT_EQ(rule.customValue13b, 2);
    EXPECT_EQ(rule.objSetNo, -1);
    // The three sizes belong together: 2 teams of 8 members make the 16 open slots.
    EXPECT_EQ(rule.teamNum, 2);
    EXPECT_EQ(rule.maxMemberInTeam, 8);
    EXPECT_EQ(rule.openSlot, 16);
    EXPECT_EQ(rule.gameStartTimer, 10);
    EXPECT_EQ(rule.netMode, 1);
    EXPECT_EQ(rule.isRandomStage, 1);
    EXPECT_EQ(rule.isHalfTimeBattle, 1);
    EXPECT_EQ(rule.isRandomWeapon, 0);
    EXPECT_EQ(rule.hostModeFlag, 0);
}

TEST(NetLobbyTeams, theFoxTeamOfRule3GrowsWithThePlayers) {
    // Pairs of player count and expected size of team 0. The team grows in steps: 5 players give 1
    // member, 6 give 2, 11 give 3, and 15 and 16 both give 4.
    for (auto [players, fox] : {std::pair{5u, 1}, {6u, 2}, {11u, 3}, {15u, 4}, {16u, 4}}) {
        LobbyFixture fixture;
        fixture.rules().mSessionRule.gameRule = 3;
        fixture.addPlayerRange(players, 1);
        fixture.lobby().assignTeams();
        const std::vector<s32> teams = teamsOf(fixture, players);
        EXPECT_EQ(std::count(teams.begin(), teams.end(), 0), fox) << players;
        EXPECT_EQ(fixture.rules().getPersonalRule(0).lobbyProcess, 1);
    }
}

TEST(NetLobbyTeams, rule7DealsTheRolesOfTheStageFromTheFixedEntry) {
    LobbyFixture fixture;
    sVelderMain::getInstance()->setSystemFlag(kFixedRandom);
    fixture.rules().mSessionRule.gameRule = 7;
    fixture.rules().mSessionRule.playStage = 4;
    fixture.addPlayerRange(16, 1);
    fixture.lobby().assignTeams();
    sVelderMain::getInstance()->clearSystemFlag(kFixedRandom);
    std::vector<s32> roles;
    // Roles are collected in player order, so the comparison below checks both who gets which role
    // and that team 0 has four members. Role 0 is also a role within team 0, so roleNo alone does
    // not tell the teams apart.
    for (u32 i = 0; i < 16; ++i) {
        const cPersonalRule rule = fixture.rules().getPersonalRule(i);
        if (rule.teamKind == 0)
            roles.push_back(rule.roleNo);
        else
            EXPECT_EQ(rule.roleNo, 0);
    }
    EXPECT_EQ(roles, (std::vector<s32>{0, 2, 2, 4}));
}

TEST(NetLobbyTeams, theBalancedFillEvensOutTheCounts) {
    // One or two high ranks stand among low ones, which separates even counts from even rank sums.
    // With 150 and six players of 10 on three teams, balancing the sums would give 1, 3 and 3
    // members; the fill has to reach 3, 2 and 2.
    struct Case {
        u8 teamNum;
        std::vector<s32> ranks;
    };
    const Case cases[] = {
        {3, {150, 10, 10, 10, 10, 10, 10}},
        {2, {190, 10, 10, 10, 10, 10}},
        {4, {199, 180, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {3, {50, 50, 50}},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        sVelderMain::getInstance()->setSystemFlag(kFixedRandom);
        fixture.rules().mSessionRule.gameRule = 0;
        fixture.rules().mSessionRule.customValue16 = 1;
        fixture.rules().mSessionRule.teamNum = c.teamNum;
        // Everyone starts on team 3 with the rank of the case. Player 0 has the highest rank, or
        // shares it, so finding that player on team 0 afterwards shows the work of assignTeams.
        for (u32 i = 0; i < c.ranks.size(); ++i)
            fixture.addPlayers({i}, 3, c.ranks[i]);
        fixture.lobby().assignTeams();
        sVelderMain::getInstance()->clearSystemFlag(kFixedRandom);
        const std::vector<s32> teams = teamsOf(fixture, u32(c.ranks.size()));
        std::vector<s32> counts;
        for (s32 t = 0; t < c.teamNum; ++t)
            counts.push_back(s32(std::count(teams.begin(), teams.end(), t)));
        EXPECT_LE(*std::max_element(counts.begin(), counts.end()) -
                      *std::min_element(counts.begin(), counts.end()),
                  1)
            << int(c.teamNum) << " teams of " << c.ranks.size();
        EXPECT_EQ(teams[0], 0) << "the strongest fills team 0 first";
    }
}

TEST(NetLobbyTeams, eachTeamGetsOneLeader) {
    LobbyFixture fixture;
    fixture.rules().mSessionRule.customValue16 = 1;
    // Players 0 and 2 tie at rank 100, so the draw decides between them and either may lead.
    // Player 1 reaches 23 at best against at least 96, and is marked as leader beforehand to show
    // that an old mark is removed.
    fixture.addPlayers({0, 2}, 0, 100);
    fixture.addPlayers({1}, 0, 20);
    fixture.addPlayers({3, 4}, 1, 50);
    fixture.addPlayers({5}, 7, 199);  // a team past the four takes no part
    cPersonalRule old = fixture.rules().getPersonalRule(1);
    old.isLeader = 1;
    fixture.rules().setPersonalRule(old, 1);
    fixture.lobby().chooseTeamLeaders();
    u32 leaders[2] = {};
    for (u32 i = 0; i < 6; ++i) {
        const cPersonalRule rule = fixture.rules().getPersonalRule(i);
        // The mask keeps the index inside the two counters even for player 5, whose team is 7.
        if (rule.isLeader)
            ++leaders[rule.teamKind & 1];
        EXPECT_TRUE(!rule.isLeader || i != 1) << "rank 20 never beats rank 100 by a draw of -4 to +3";
        EXPECT_TRUE(!rule.isLeader || i != 5);
    }
    EXPECT_EQ(leaders[0], 1u);
    EXPECT_EQ(leaders[1], 1u);
}

TEST(NetLobbyTeams, membersAreCountedPerTeam) {
    LobbyFixture fixture;
    fixture.addPlayers({0, 1, 2}, 1);
    fixture.addPlayers({3}, 3);
    // A player on team -1 is counted nowhere, so the four counts add up to 4 for five players.
    fixture.addPlayers({4}, -1);
    fixture.lobby().countTeamMembers();
    const u8* counts = fixture.rules().mSessionRule.teamMemberNum;
    EXPECT_EQ(std::vector<u8>(counts, counts + 4), (std::vector<u8>{0, 3, 0, 1}));
}

TEST(NetLobbyTeams, theLoadoutFollowsTheRuleTheTeamAndTheCharacter) {
    // The low half of classWord carries the pattern, except for team 0 under rule 7, where the
    // role picks the whole word and the listed weapons are 0. Values out of range fall back: start
    // weapon 99 gives the same first weapon as 1, and model 40 gives the class of model 0. Under
    // rule 3, team 0 gets its own weapons whatever startWeapon says.
    struct Case {
        const char* name;
        s32 rule, team, role;
        u8 model, pattern;
        s32 startWeapon;
        u32 classWord, weapon0, weapon1, weapon6;
    };
    const Case cases[] = {
        {"rule 0", 0, 1, 0, 2, 3, 7, 0x01640003, 0x040C0000, 0x04080002, 0x04000000},
        {"rule 0, weapon 3", 0, 0, 0, 10, 0, 3, 0x01730000, 0x04030000, 0x04080002, 0x04000000},
        {"rule 0, weapon 99", 0, 0, 0, 0, 1, 99, 0x01600001, 0x04010000, 0x04080002, 0x04000000},
        {"rule 3 fox", 3, 0, 0, 6, 2, 1, 0x01710002, 0x040C0000, 0x04080001, 0x04000000},
        {"rule 3 other", 3, 1, 0, 6, 2, 1, 0x01710002, 0x04010000, 0x04080002, 0x04000000},
        {"rule 7 fox role 2", 7, 0, 2, 6, 2, 1, 0x03A20000, 0, 0, 0},
        {"rule 7 fox role 9", 7, 0, 9, 6, 2, 1, 0x03A40000, 0, 0, 0},
        {"rule 7 other", 7, 1, 2, 8, 0, 1, 0x01700000, 0x04010000, 0x04080002, 0x04000000},
        {"model past the table", 0, 0, 0, 40, 0, 1, 0x01600000, 0x04010000, 0x04080002, 0x04000000},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        cSessionRule& session = fixture.rules().mSessionRule;
        session.gameRule = c.rule;
        session.foxTeam = 0;
        session.startWeapon = c.startWeapon;
        // Player index 4 ties the set-up together: the bomb kind, the personal rule, the area
        // manager's slot and the loadout call must all use it.
        fixture.rules().mBombKind[4] = 2;
        cPersonalRule rule;
        rule.isValid = 1;
        rule.teamKind = c.team;
        rule.roleNo = c.role;
        rule.modelNo = c.model;
        rule.patternNo = c.pattern;
        fixture.rules().setPersonalRule(rule, 4);
        cPlayer slot;
        sAreaManager* areas = sAreaManager::getInstance();
        ASSERT_NE(areas, nullptr);
        areas->mpPlayer[4] = &slot;
        cPlayer* player = cPlayer::getSlot(4);
        // A leftover weapon in a slot that no case fills; the loadout has to wipe it to 0.
        player->mInfo.mEquip[3] = 77;
        setNetPlayerLoadout(4);
        const cPlayer::PlInfo& info = player->mInfo;
        EXPECT_EQ(info.mClassWord, c.classWord) << c.name;
        EXPECT_EQ(info.mEquip[0], c.weapon0) << c.name;
        EXPECT_EQ(info.mEquip[1], c.weapon1) << c.name;
        EXPECT_EQ(info.mEquip[6], c.weapon6) << c.name;
        EXPECT_EQ(info.mEquip[3], 0u) << c.name;
        EXPECT_EQ(info.mColour, c.team) << c.name;
        // The slot is a local object, so the area manager must drop its pointer before this pass
        // ends.
        areas->mpPlayer[4] = nullptr;
    }
}

TEST(NetLobbyTeams, theWatchdogRaisesTheSignInAndLinkErrorsAndEntersTheErrorState) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    ASSERT_NE(network, nullptr);
    network->clearErrors();
    lobby.enterState(uIdNetLobby00::StateTopMenu);
    lobby.checkConnection();
    EXPECT_FALSE(network->isError()) << "the top menu is not watched";
    lobby.enterState(uIdNetLobby00::StateMemberList);
    // Sub-state, step and the invite flag get non-zero values first, so that their zeros
    // afterwards show that entering the error state resets them.
    lobby.setSubState(4);
    lobby.setStep(3);
    network->mNowInvite = true;
    network->setAppError(2);
    lobby.checkConnection();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateError);
    EXPECT_EQ(lobby.getSubState(), 0u);
    EXPECT_EQ(lobby.getStep(), 0u);
    EXPECT_EQ(lobby.mpFade, nullptr);
    EXPECT_FALSE(network->mNowInvite);
    network->clearErrors();
}

TEST(NetLobbyTeams, theEnterSequenceWaitsForItsFadeAndStartsTheMatch) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateMemberList);
    fixture.addPlayers({0});
    // The sequence advances one stage per call. The first call sets the system flag and marks the
    // player as joined, the next ones hold at sub-state 1 until the fade ends, then one kills the
    // backdrop and the last enters StateStartMatch.
    lobby.runEnterSequence();
    EXPECT_NE(sVelderMain::getInstance()->mSystemFlag & 0x10000, 0u);
    EXPECT_EQ(fixture.rules().getPersonalRule(0).lobbyProcess, 2);
    EXPECT_EQ(fixture.rules().getPersonalRule(0).isJoinedAtStart, 1);
    ASSERT_NE(lobby.mpFade, nullptr);
    lobby.mpFade->mIsEnd = false;  // a fade without its timeline ends at once
    lobby.runEnterSequence();
    EXPECT_EQ(lobby.getSubState(), 1u) << "waits for the fade";
    lobby.mpFade->mIsEnd = true;
    // Killing a unit marks it as kill requested and does not destroy it at once, so its state can
    // still be read after the lobby has dropped the pointer.
    cUnit backdrop;
    lobby.mpBackdrop = &backdrop;
    lobby.runEnterSequence();
    EXPECT_EQ(backdrop.getState(), cUnit::StateKillRequested);
    EXPECT_EQ(lobby.mpBackdrop, nullptr);
    lobby.runEnterSequence();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateStartMatch);
    sVelderMain::getInstance()->clearSystemFlag(0x10000);
}

TEST(NetLobbyTeams, theMainMenuRowLeavesThroughTheLeaveSequence) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.enterState(uIdNetLobby00::StateMenu);
    lobby.LobbyMenu = 3;
    // Two frames bring the leave sequence to its fade. Holding mIsEnd at false then keeps it at
    // step 2, and once the fade has ended two more frames reach StateLeft.
    for (u32 frame = 0; frame < 2; ++frame)
        fixture.frame();
    ASSERT_NE(lobby.mpFade, nullptr);
    lobby.mpFade->mIsEnd = false;
    fixture.frame();
    EXPECT_EQ(lobby.getStep(), 2u) << "waits for the fade";
    lobby.mpFade->mIsEnd = true;
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(lobby.getLobbyState(), uIdNetLobby00::StateLeft);
    EXPECT_EQ(lobby.getStep(), 3u);
}

TEST(NetLobbyTeams, anEmptyUnlockTableOpensNothingWhateverTheRank) {
    LobbyFixture fixture;
    cInfoGame& game = fixture.info().mGame;
    game.writeSave<u32>(cInfoGame::kSkarrowRankOffset, 199);
    EXPECT_EQ(fixture.lobby().checkUnlocks(), 0);
    for (u32 i = 0; i < cInfoGame::kNetCharBytes; ++i)
        EXPECT_EQ(game.readSave<u8>(cInfoGame::kNetNewChar + i), 0) << i;
}

TEST(NetLobbyTeams, theOwnPersonalRuleTakesTheGameInfo) {
    LobbyFixture fixture;
    cInfoGame& game = fixture.info().mGame;
    game.writeSave<s32>(cInfoGame::kSkarrowRankOffset, 42);
    game.writeSave<s32>(cInfoGame::kSkarrowRankPointOffset, 9000);
    game.writeSave<u32>(cInfoGame::kNetCharNoOffset, 255);
    game.writeSave<u32>(cInfoGame::kNetCharPtnNoOffset, 3);
    cPersonalRule old = fixture.rules().getPersonalRule(0);
    // Team 2 is written first so that the zeros at the end prove that initMyPersonalRule resets
    // both the team and the pending request.
    old.teamKind = old.teamKindTemp = 2;
    fixture.rules().setPersonalRule(old, 0);
    fixture.lobby().initMyPersonalRule(true);
    const cPersonalRule own = fixture.rules().getPersonalRule(0);
    EXPECT_EQ(own.isValid, 1);
    EXPECT_EQ(own.isInvited, 1);
    EXPECT_EQ(own.skarrowRank, 42);
    EXPECT_EQ(own.skarrowRankPoint, 9000);
    EXPECT_EQ(own.modelNo, 0) << "255 is read as 0";
    EXPECT_EQ(own.patternNo, 3);
    EXPECT_EQ(own.teamKind, 0);
    EXPECT_EQ(own.teamKindTemp, 0);
}

TEST(NetLobbyTeams, aTeamRequestGoesOutOnTheFrameOfTheOwnIndex) {
    LobbyFixture fixture;
    fixture.net().mMemberCount = 2;
    fixture.net().mMyIndex = 1;
    fixture.net().mHostIndex = 0;
    fixture.rules().mSessionRule.groupMethod = 0;
    fixture.addPlayers({0, 1}, 0);
    cPersonalRule own = fixture.rules().getPersonalRule(1);
    // Asking for team 1 while on team 0 leaves a request open on every frame of the loop.
    own.teamKindTemp = 1;
    fixture.rules().setPersonalRule(own, 1);
    std::vector<bool> sent;
    // The sending frame comes round every 16 frames: own index 1 meets frame 1 and then 1 + 16 =
    // 17. Eighteen frames are the fewest that show the repeat.
    for (u32 frame = 0; frame < 18; ++frame) {  // timer frames 0-17
        // Cleared on each pass, so that an entry tells whether this very frame asked for a send
        // and not an earlier one.
        fixture.rules().mRequestSendPersonalRule[1] = false;
        fixture.lobby().selectMyTeam();
        sent.push_back(fixture.rules().mRequestSendPersonalRule[1]);
    }
    EXPECT_EQ(std::count(sent.begin(), sent.end(), true), 2);
    EXPECT_TRUE(sent[1]) << "timer frames 1 and 17 meet the own index";
    EXPECT_TRUE(sent[17]);
    fixture.net().mMemberCount = 0;
    fixture.net().mMyIndex = -1;
}
