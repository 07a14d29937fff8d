/*
 * Checks the lobby's member list, team screen, session publishing and session list by driving a
 * ListeningLobby through a LobbyFixture. The usual path is to write player records, the session
 * rule or the network module's fields, call a lobby method directly, then read the lobby's or
 * module's fields back. Player records are edited as local copies, so a change reaches the lobby
 * only after setPersonalRule. Text drawing is observed through a global hook that appends to a
 * global vector, and both must be reset before the test using them ends.
 */
#include "LobbyTestSupport.h"
#include "NetPlayerLoadout.h"
#include "sMessage.h"
#include "sVelderNetwork.h"
#include "uIdNetLobby01.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

namespace {

/// The session property `index` of the network layer's list; -1 when absent.
s32 sessionProperty(LobbyFixture& fixture, u32 index) {
    // Reads what publishSessionProperties left in the module, so call it after publishing.
    const vdNet::Module& m = fixture.net();
    for (u32 i = 0; i < m.mPropertyCount; ++i) {
        // Ids are consecutive from the base: index 0 is 0x10008207, index 9 is 0x10008210 and
        // index 18 is 0x10008219.
        if (m.mProperties[i].mId == 0x10008207 + index)
            return m.mProperties[i].mValue.mInt32;
    }
    // A property holding -1 would look the same as a missing one, so expected values should avoid
    // -1 unless absence is meant.
    return -1;
}

// One recorded draw call: the string as drawn and the corner values of its box, without size or
// style.
struct LobbyMembersDrawnText {
    std::string mText;
    f32 x, y;
};
std::vector<LobbyMembersDrawnText> gLobbyMembersDrawn;  // emptied before the test's main object goes
// Copies the text into a std::string, so the record stays valid after the caller's buffer is
// reused.
void lobbyMembersRecordText(const char* text, const sMessage::Box& box, const sMessage::TextStyle&) {
    gLobbyMembersDrawn.push_back({text, box.x, box.y});
}

}  // namespace

TEST(NetLobbyMembers, aHostAloneInAPlayerMatchListsItsReservedPrivateSlots) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    fixture.addPlayers({0});
    fixture.rules().mSessionRule.privateSlot = 3;
    // Menu 1 is the player match; the search context test uses 0 for the rank match.
    lobby.LobbyMenu = 1;
    lobby.buildMemberDisplay();
    // One real player plus three reserved private slots gives four rows.
    EXPECT_EQ(lobby.mMemberDispNum, 4);
    EXPECT_EQ(lobby.mMemberDisp[0].isValid, 1);
    EXPECT_EQ(lobby.mMemberDisp[0].isLobby, 1);
    EXPECT_EQ(lobby.mMemberDisp[0].ID, 0u);
    // A reserved slot is a placeholder row: ID 255 with isInvited set and isValid clear. Code that
    // uses ID as a player index has to look at isValid first.
    for (u32 i = 1; i < 4; ++i) {
        EXPECT_EQ(lobby.mMemberDisp[i].ID, 255u) << i;
        EXPECT_EQ(lobby.mMemberDisp[i].isInvited, 1) << i;
        EXPECT_EQ(lobby.mMemberDisp[i].isValid, 0) << i;
    }
    // Row 4 is the first one past the list and must not be marked as a further reserved slot.
    EXPECT_EQ(lobby.mMemberDisp[4].isInvited, 0);
    // Only the real player is counted here; the three placeholders raise mMemberDispNum but not
    // this count.
    EXPECT_EQ(lobby.mValidTermsCnt, 1u);
}

TEST(NetLobbyMembers, invitedPlayersComeFirstOutsideTheSystemLink) {
    for (u32 mode : {uIdNetLobby00::ModeLive, uIdNetLobby00::ModeLink}) {
        LobbyFixture fixture(mode);
        ListeningLobby& lobby = fixture.lobby();
        // Player 5 is added last and then marked as invited, so finding it in row 1 shows
        // reordering and not insertion order.
        fixture.addPlayers({0, 2, 5});
        cPersonalRule invited = fixture.rules().getPersonalRule(5);
        invited.isInvited = 1;
        invited.skarrowRank = 40;
        fixture.rules().setPersonalRule(invited, 5);
        lobby.LobbyMenu = 1;
        lobby.buildMemberDisplay();
        const bool link = mode == uIdNetLobby00::ModeLink;
        // In link mode the invited player gets no row at all: players 0 and 2 remain, and row 1 is
        // player 2. In live mode all three are listed and player 5 moves ahead of player 2.
        EXPECT_EQ(lobby.mMemberDispNum, link ? 2 : 3) << mode;
        EXPECT_EQ(lobby.mMemberDisp[1].ID, link ? 2u : 5u) << mode;
        if (!link) {
            // The displayed rank is the stored skarrowRank plus one, so 40 shows as 41.
            EXPECT_EQ(lobby.mMemberDisp[1].rank, 41);
            EXPECT_EQ(lobby.mInvitedJoinNum, 1);
        }
        EXPECT_EQ(lobby.mValidTermsCnt, 2u) << "invited players are not counted";
    }
}

TEST(NetLobbyMembers, aMemberLeavingKeepsTheWindowRowFilled) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    fixture.addPlayerRange(12);
    lobby.buildMemberDisplay();
    ASSERT_EQ(lobby.mMemberDispNum, 12);
    // Entry 11 on window row 7 means the window starts at entry 4 (11 - 7).
    lobby.mSelectMember = 11;
    lobby.mSelectDispNo = 7;
    cPersonalRule gone = fixture.rules().getPersonalRule(6);
    // Clearing isValid is how a player leaves; the next buildMemberDisplay drops the row and keeps
    // the former count in mMemberDispNumOld.
    gone.isValid = 0;
    fixture.rules().setPersonalRule(gone, 6);
    lobby.buildMemberDisplay();
    EXPECT_EQ(lobby.mMemberDispNum, 11);
    EXPECT_EQ(lobby.mMemberDispNumOld, 12);
    // With 11 entries left the selection must fall to 10. The row stays 7, so the window start
    // moves from 4 to 3 and no empty row appears at the bottom.
    EXPECT_EQ(lobby.mSelectDispNo, 7);
    EXPECT_EQ(lobby.mSelectMember, 10);
}

TEST(NetLobbyMembers, theListCursorTakesTheWheelAndTheArrows) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mSelectMember = 2;
    lobby.mSelectDispNo = 2;
    fixture.press({}, 0, 0, sVelderPad::MouseWheelDown);
    fixture.pad().mMouseButton = sVelderPad::MouseWheelDown;
    // The second argument is the index of the last entry, not the count: 2 describes a list of
    // three.
    EXPECT_EQ(lobby.memberListCursor(2, 2, 0), 2) << "the last entry stays";
    EXPECT_TRUE(lobby.mSounds.empty()) << "silently";
    fixture.pad().mMouseButton = 0;
    fixture.release();
    lobby.mSelectMember = lobby.mSelectDispNo = 0;
    fixture.clickOn("056_casorback_bottom");
    lobby.update();
    // A single click goes from entry 0 straight to entry 2, so in a list this short the arrow
    // jumps to the end instead of moving one row.
    const s32 index = lobby.memberListCursor(0, 2, 0);
    EXPECT_EQ(index, 2) << "a click on the down arrow of a list of 3";
    EXPECT_EQ(lobby.mSelectDispNo, 2);
    ASSERT_FALSE(lobby.mSounds.empty());
    EXPECT_EQ(lobby.mSounds.back(), uIdNetLobby00::SoundCursor);
    fixture.release();
    fixture.pad().mIsNowMouseInput = true;
    // Rows start at y 256 and are 40 high. The pointer is at y 466, and (466 - 256) / 40 gives row
    // 5.
    fixture.press({}, 200, 256 + 40 * 5 + 10, 0);
    lobby.mSelectMember = lobby.mSelectDispNo = 0;
    EXPECT_EQ(lobby.memberListCursor(0, 12, 0), 5) << "the row under the mouse";
    EXPECT_TRUE(lobby.mIsRowHover);
    lobby.mSelectMember = lobby.mSelectDispNo = 0;
    // The last index is now 3 while the pointer is still on row 5, so the result is clamped to 3
    // and the hover flag is cleared because no entry lies under the pointer.
    EXPECT_EQ(lobby.memberListCursor(0, 3, 0), 3) << "a row past the entries selects the last";
    EXPECT_FALSE(lobby.mIsRowHover);
    fixture.pad().mIsNowMouseInput = false;
    fixture.release();
}

TEST(NetLobbyMembers, anIdlePointerOverARowLeavesThePadsSelectionAlone) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // With this flag off the pointer position must not choose a row; the previous test turns it on
    // for the same kind of position.
    fixture.pad().mIsNowMouseInput = false;
    fixture.press({}, 200, 256 + 10, 0);  // over row 0
    lobby.mSelectMember = lobby.mSelectDispNo = 0;
    fixture.press({kKeyDown});
    // The call updates mSelectDispNo itself and returns the new entry index, which is stored in
    // mSelectMember here.
    lobby.mSelectMember = lobby.memberListCursor(0, 5, 0);
    fixture.release();
    ASSERT_EQ(lobby.mSelectMember, 1);
    ASSERT_EQ(lobby.mSelectDispNo, 1);
    // Repeated calls without a key must be stable. Following a pointer on row 0 would pull the
    // selection from 1 back to 0.
    for (u32 frame = 0; frame < 2; ++frame) {
        lobby.mSelectMember = lobby.memberListCursor(lobby.mSelectMember, 5, 0);
        EXPECT_EQ(lobby.mSelectMember, 1) << frame;
        EXPECT_EQ(lobby.mSelectDispNo, 1) << frame;
        EXPECT_FALSE(lobby.mIsRowHover) << frame;
    }
}

TEST(NetLobbyMembers, theScrollThumbIsSizedByTheEntries) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // The pointer is fetched once and read again after later calls, so placeListRows has to change
    // the item in place.
    const uSprMap* thumb = lobby.findItem(ZeText("064_listplaybar02"));
    // The arguments after the flag are the selected entry, the number of entries and the window
    // row. Entry 15 on row 7 puts the window start at 8, the furthest it can go with 16 entries
    // and 8 rows.
    lobby.placeListRows(true, 15, 16, 7);
    EXPECT_EQ(thumb->mScaleHDTV.mH, 256);
    EXPECT_EQ(thumb->mPosHDTV.mY, 286 + 136) << "at the track's end";
    // The item follows the window row: 256 + 7 * 40 = 536.
    EXPECT_EQ(lobby.findItem(ZeText("075_listplay03"))->mPosHDTV.mY, 256 + 280);
    lobby.placeListRows(true, 3, 6, 3);
    EXPECT_EQ(thumb->mIsDisp, 0) << "hidden for 8 entries or fewer";
    lobby.placeListRows(false, 3, 16, 3);
    // With the flag false the item goes back to the first row's y of 256, although row 3 was
    // passed.
    EXPECT_EQ(lobby.findItem(ZeText("075_listplay03"))->mPosHDTV.mY, 256);
}

TEST(NetLobbyMembers, teamNamesGoUnderTheirTeams) {
    struct Case {
        s32 team, k;
        f32 x, y;
    };
    // For team 2, indices 6, 13 and 14 share y 576 and stand 166 apart in x: 648, 814 and 980.
    const Case cases[] = {{0, 3, 1024, 274}, {1, 0, 450, 220}, {2, 13, 814, 576},
                          {2, 14, 980, 576}, {2, 6, 648, 576}, {3, 8, 814, 138}};
    for (const Case& c : cases) {
        f32 x = 0, y = 0;
        ASSERT_TRUE(uIdNetLobby00::teamNamePos(c.team, c.k, x, y));
        EXPECT_FLOAT_EQ(x, c.x) << c.team << " " << c.k;
        EXPECT_FLOAT_EQ(y, c.y) << c.team << " " << c.k;
    }
    f32 x = 0, y = 0;
    // Teams run from 0 to 3; a number on either side is refused through the return value, so
    // callers must check it before using x and y.
    EXPECT_FALSE(uIdNetLobby00::teamNamePos(4, 0, x, y));
    EXPECT_FALSE(uIdNetLobby00::teamNamePos(-1, 0, x, y));
}

TEST(NetLobbyMembers, theTeamScreenDrawsEachPlayerUnderItsTeam) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // All 15 players go into team 2, which makes player 14 the member with index 14 there.
    for (u32 i = 0; i < 15; ++i) {
        fixture.addPlayers({i}, 2);
        cPersonalRule rule = fixture.rules().getPersonalRule(i);
        std::snprintf(rule.name, sizeof(rule.name), "p%u", i);
        fixture.rules().setPersonalRule(rule, i);
    }
    fixture.rules().mSessionRule.teamNum = 3;
    auto* backdrop = zeCast<uIdNetLobby01>(lobby.mpBackdrop);
    ASSERT_NE(backdrop, nullptr);
    // The lattice has to be visible beforehand, otherwise the later check for it being hidden
    // would prove nothing.
    ASSERT_TRUE(backdrop->mIsLatticeDisp);
    lobby.enterTeamScreen();
    EXPECT_EQ(lobby.mDrawMode, 9u);
    EXPECT_FALSE(backdrop->mIsLatticeDisp) << "the team backdrop shows without the lattice";
    gLobbyMembersDrawn.clear();
    sMessage::spDrawTextHook = lobbyMembersRecordText;
    lobby.drawTeamMembers(nullptr);
    // The hook is static, so leaving it set would make later text drawing append to the global
    // vector.
    sMessage::spDrawTextHook = nullptr;
    bool found = false;
    for (const LobbyMembersDrawnText& t : gLobbyMembersDrawn) {
        // Matching on x as well as on the name skips any other text. The expected point (980, 576)
        // is the one teamNamePos gives for team 2, index 14.
        if (t.mText == "p14" && t.x == 980.0f) {
            EXPECT_FLOAT_EQ(t.y, 576.0f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // Swapping with an empty temporary frees the buffer now; clear() would keep the capacity until
    // static destruction, after the fixture is gone.
    std::vector<LobbyMembersDrawnText>().swap(
        gLobbyMembersDrawn);  // its memory belongs to the fixture's heaps
}

TEST(NetLobbySession, theSearchableValuesFollowTheRule) {
    struct Case {
        const char* name;
        s32 rule;
        u8 randomWeapon, randomObjSet;
        s32 objSetNo;
        // Expected values of properties 0, 3, 4, 5, 6 and 7, in that order. The published code can
        // differ from the rule number: rule 8 publishes 0 and rule 10 publishes 9.
        s32 code, weapon, warPotential, teamAttack, objSet, halfTime;
    };
    const Case cases[] = {
        {"rule 7, random weapon", 7, 1, 0, 3, 7, 11, 4, 1, 82, 2},
        {"rule 0, object set 23", 0, 0, 0, 23, 0, 5, 3, 1, 4, 0},
        {"rule 0, random set", 0, 1, 1, 23, 0, 0, 3, 1, 0, 0},
        {"rule 8", 8, 0, 0, 0, 0, 5, 3, 1, 1, 0},
        {"rule 10", 10, 0, 0, 0, 9, 5, 4, 2, 1, 2},
        {"rule 3", 3, 0, 0, 0, 3, 5, 4, 2, 82, 2},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that the lookup does not depend on what an earlier case
        // published.
        LobbyFixture fixture;
        cSessionRule rule;
        rule.gameRule = c.rule;
        rule.startWeapon = 5;
        rule.isRandomWeapon = c.randomWeapon;
        rule.isRandomObjSetNo = c.randomObjSet;
        rule.objSetNo = c.objSetNo;
        // The gauge is 3 in all cases, yet rules 3, 7 and 10 are expected to publish 4, so the
        // rule overrides the stored value.
        rule.warPotentialGauge = 3;
        rule.isTeamAtckValid = 1;
        rule.playStage = 6;
        rule.netMode = 2;
        fixture.lobby().publishSessionProperties(rule);
        EXPECT_EQ(sessionProperty(fixture, 0), c.code) << c.name;
        EXPECT_EQ(sessionProperty(fixture, 1), 6) << c.name;
        EXPECT_EQ(sessionProperty(fixture, 3), c.weapon) << c.name;
        EXPECT_EQ(sessionProperty(fixture, 4), c.warPotential) << c.name;
        EXPECT_EQ(sessionProperty(fixture, 5), c.teamAttack) << c.name;
        EXPECT_EQ(sessionProperty(fixture, 6), c.objSet) << c.name;
        EXPECT_EQ(sessionProperty(fixture, 7), c.halfTime) << c.name;
        EXPECT_EQ(sessionProperty(fixture, 8), 2) << c.name;
        EXPECT_EQ(sessionProperty(fixture, 9), -1) << "no session description outside the server mode";
    }
}

TEST(NetLobbySession, theServerModeDescribesTheSessionToo) {
    LobbyFixture fixture(uIdNetLobby00::ModeServer);
    cSessionRule rule;
    // Seven bytes cover the six characters and the terminator. The text is published as a number
    // without its dot, so " 1.001" becomes 1001.
    std::memcpy(rule.versionText, " 1.001", 7);
    rule.gameRule = 11;
    rule.customValue11 = 3;
    rule.customValue16 = 2;
    fixture.lobby().publishSessionProperties(rule);
    EXPECT_EQ(sessionProperty(fixture, 9), 1001);
    EXPECT_EQ(sessionProperty(fixture, 14), 3);
    EXPECT_EQ(sessionProperty(fixture, 18), 2);
}

TEST(NetLobbySession, theSearchContextsDependOnTheMode) {
    for (u32 mode : {uIdNetLobby00::ModeLive, uIdNetLobby00::ModeLink}) {
        LobbyFixture fixture(mode);
        vdNet::SearchParameters& sent = fixture.net().mSearchParameters;
        // 9 is a marker: link mode must leave it untouched, while live mode must replace it with
        // 2.
        sent.mContextCount = 9;
        fixture.lobby().LobbyMenu = 0;
        fixture.lobby().setSearchContexts();
        if (mode == uIdNetLobby00::ModeLink) {
            EXPECT_EQ(sent.mContextCount, 9u) << "nothing set";
            continue;
        }
        ASSERT_EQ(sent.mContextCount, 2u);
        EXPECT_EQ(sent.mContexts[0].mId, 0x800Au);
        EXPECT_EQ(sent.mContexts[0].mValue, 0u) << "rank match";
        EXPECT_EQ(sent.mContexts[1].mId, 0x800Bu);
    }
}

TEST(NetLobbySession, theSessionModeSetsTheMatchTypeAndFlags) {
    LobbyFixture fixture;
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    // Set beforehand so that the check below shows setSessionMode clearing it.
    network->mIsOwnPlayerLeft = true;
    fixture.lobby().LobbyMenu = 0;
    fixture.lobby().setSessionMode();
    EXPECT_FALSE(network->mIsOwnPlayerLeft);
    // The match type runs opposite to the menu: menu 0 gives 1 and menu 1 gives 0.
    EXPECT_EQ(fixture.net().mMatchType, 1);
    EXPECT_EQ(fixture.net().mBaseFlags, 0x42Eu);
    fixture.lobby().LobbyMenu = 1;
    fixture.lobby().setSessionMode();
    EXPECT_EQ(fixture.net().mMatchType, 0);
}

// Feeds each lobby step with records whose ids, teams, counts and rules lie outside the tables.
// Many calls have no check of their own; returning normally is the result wanted from them.
TEST(NetLobbyBadInput, recordsFromAnotherMachineOutOfRangeIndexNoTable) {
    struct Case {
        const char* name;
        u8 id, modelNo;
        s32 teamKind, teamKindTemp;
        u8 teamNum;
        s32 playStage, objSetNo, gameRule;
        u32 members;
    };
    const Case cases[] = {
        {"ids past the records", 200, 0, 0, 1, 2, 0, 0, 0, 2},
        {"teams past the four", 15, 3, 9, 77, 2, 4, 0, 0, 3},
        {"negative teams", 3, 3, -4, -9, 4, 4, 0, 0, 16},
        {"team count 0", 1, 250, 1, 0, 0, 99, -70, 7, 200},
        {"team count 255", 255, 11, 3, 2, 255, -5, 1000, 3, 0},
        {"unknown rule", 16, 9, 0, 3, 3, 22, 23, 99, 1},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        cSessionRule& session = fixture.rules().mSessionRule;
        session.teamNum = c.teamNum;
        session.playStage = c.playStage;
        session.objSetNo = c.objSetNo;
        session.gameRule = c.gameRule;
        // Far more reserved slots than the list has rows; the member list must still stop at 16.
        session.privateSlot = 200;
        session.groupMethod = 0;
        for (u32 i = 0; i < 16; ++i) {
            cPersonalRule rule;
            rule.isValid = 1;
            // The cast wraps at 256: starting from 255, the sixteen ids are 255, 0, 1 and so on up
            // to 14.
            rule.id = u8(c.id + i);
            rule.modelNo = c.modelNo;
            rule.teamKind = c.teamKind;
            rule.teamKindTemp = c.teamKindTemp;
            rule.roleNo = -8;
            rule.skarrowRank = 1000;
            rule.isInvited = i % 2;
            // Fills the whole array and leaves no terminator, so code that reads the name has to
            // stop at the array's size.
            std::memset(rule.name, 'x', sizeof(rule.name));
            fixture.rules().setPersonalRule(rule, i);
        }
        fixture.net().mMemberCount = s32(c.members);
        fixture.net().mMyIndex = fixture.net().mHostIndex = 0;
        lobby.mTermsCnt = s32(c.members);
        lobby.LobbyMenu = 1;
        lobby.buildMemberDisplay();
        EXPECT_LE(lobby.mMemberDispNum, 16) << c.name;
        // Runs over all 16 rows, whatever mMemberDispNum says, so rows without a player are
        // selected and shown too.
        for (s32 i = 0; i < 16; ++i) {
            lobby.mSelectMember = i;
            lobby.isSelectedPlayerValid();
            lobby.showPlayerCard(i);
        }
        lobby.applyTeamRequests();
        for (u32 i = 0; i < 16; ++i) {
            const cPersonalRule rule = fixture.rules().getPersonalRule(i);
            // A request may be ignored or may yield a team from 0 to 3, but an out-of-range
            // request must not be stored. With teamKind -4 and a request of -9, the result may be
            // -4 but not -9.
            EXPECT_TRUE(rule.teamKind == c.teamKind || (rule.teamKind >= 0 && rule.teamKind < 4)) << c.name;
        }
        lobby.countTeamMembers();
        lobby.chooseTeamLeaders();
        lobby.selectMyTeam();
        lobby.enterTeamScreen();
        lobby.drawTeamMembers(nullptr);
        lobby.publishSessionProperties(session);
        for (s32 slot = 0; slot < 16; ++slot)
            setNetPlayerLoadout(slot);
        // Stricter than the step above: after assignTeams even a record that still held -4 or 9
        // must have a team from 0 to 3.
        lobby.assignTeams();
        for (u32 i = 0; i < 16; ++i) {
            const s32 team = fixture.rules().getPersonalRule(i).teamKind;
            EXPECT_TRUE(team >= 0 && team < 4) << c.name << " " << i;
        }
        lobby.enterState(uIdNetLobby00::StateMenu);
        for (u32 frame = 0; frame < 5; ++frame)
            fixture.frame();
        EXPECT_EQ(lobby.getState(), cUnit::StateCreated) << "the lobby keeps running";
        // Restores the empty session before the fixture is destroyed at the end of this pass.
        fixture.net().mMemberCount = 0;
        fixture.net().mMyIndex = -1;
    }
}

TEST(NetLobbySession, theSessionListPagesThroughItsRing) {
    LobbyFixture fixture(uIdNetLobby00::ModeServer);
    ListeningLobby& lobby = fixture.lobby();
    // A nonzero first id byte marks a row as filled; three such rows make a partly filled page.
    for (u32 row = 0; row < 3; ++row)
        lobby.mPageRows[2][row].mSessionId[0] = u8(row + 1);
    // Asking for page 2 while page 1 is shown is a step forward. Ring place 2 lies before the last
    // place 5, so the page comes from the ring.
    lobby.mPage = 2;
    lobby.mPageShown = 1;
    lobby.mRingPos = 2;
    lobby.mRingLast = 5;
    EXPECT_TRUE(lobby.updateSessionList());
    EXPECT_EQ(lobby.mIsFromRing, 1);
    EXPECT_EQ(lobby.mPageRowCount, 3) << "the filled rows of the ring's page";
    EXPECT_EQ(lobby.mPageShown, 2);
    lobby.mPage = 1;
    // The ring position names the place after the page on show, so a step back subtracts two: 3 -
    // 2 = 1.
    lobby.mRingPos = 3;
    lobby.mRingFirst = 0;
    EXPECT_TRUE(lobby.updateSessionList());
    EXPECT_EQ(lobby.mIsFromRing, 1);
    // No ring page was given 16 rows here, so a step back reports a full page instead of counting
    // the filled rows.
    EXPECT_EQ(lobby.mPageRowCount, 16);
    EXPECT_EQ(lobby.mRingPos, 1) << "back by two places";
    lobby.mPage = 0;
    // Going back from place 1 would give -1, before the first ring place 0, so the ring cannot
    // serve the page and the position becomes 0.
    lobby.mRingPos = 1;
    lobby.updateSessionList();
    EXPECT_EQ(lobby.mIsFromRing, 0) << "a step back past the ring searches again";
    EXPECT_EQ(lobby.mPageShown, 0);
    EXPECT_EQ(lobby.mRingPos, 0);
}

TEST(NetLobbySession, theFoundPlayersAndTheRuleTablesAnswer) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mSearchData.FoundCnt = 3;
    lobby.mSearchData.mEntry[0].mFilled = 2;
    lobby.mSearchData.mEntry[1].mFilled = 5;
    lobby.mSearchData.mEntry[2].mFilled = 1;
    EXPECT_EQ(lobby.sumFoundPlayers(), 8);
    lobby.mSearchData.FoundCnt = 900;
    // The sum stays 2 + 5 + 1 = 8, so the entries that were not filled add nothing.
    EXPECT_EQ(lobby.sumFoundPlayers(), 8) << "a count past the list reads only the list";
    for (auto [rule, team, columns] : {std::tuple{0, true, 6},
                                       {1, false, 6},
                                       {3, true, 2},
                                       {7, true, 2},
                                       {8, true, 2},
                                       {9, true, 4},
                                       {10, false, 4},
                                       {11, true, 4}}) {
        fixture.rules().mSessionRule.gameRule = rule;
        EXPECT_EQ(lobby.isTeamRule(rule), team) << rule;
        // -1 means the session's current rule, which was set just above, so both calls must agree.
        EXPECT_EQ(lobby.isTeamRule(-1), team) << rule;
        // The argument stays 10 while the answer changes between 6, 2 and 4, so the column count
        // depends on the session rule.
        EXPECT_EQ(lobby.getColumnCount(10), columns) << rule;
    }
    fixture.rules().mSessionRule.gameRule = 2;
    EXPECT_EQ(lobby.getColumnCount(18), 4);
}

TEST(NetLobbyMembers, aMemberWithAReadyValueWhileTheSessionStartsIsAwayWithoutARank) {
    struct Case {
        s32 state;
        u32 ready;
        u8 isLobby;
        s32 rank;
    };
    // In states 3 and 11 a nonzero ready value marks the member as away, with rank 0. A ready
    // value of 0, or state 6, leaves it present with rank 7 + 1 = 8.
    for (const Case& c : {Case{3, 1, 0, 0}, Case{11, 2, 0, 0}, Case{3, 0, 1, 8}, Case{6, 1, 1, 8}}) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        fixture.addPlayers({0}, 0, 4);
        fixture.addPlayers({1}, 0, 7);
        vdNet::Module& net = fixture.net();
        net.mMemberCount = 2;
        net.mMyIndex = net.mHostIndex = 0;
        net.mUsedSlots = 2;
        net.mPeer[1].mState = 1;
        net.mPeer[1].mReadyValue = c.ready;
        net.mState = c.state;
        lobby.buildMemberDisplay();
        EXPECT_EQ(lobby.mMemberDisp[1].isLobby, c.isLobby) << c.state << " " << c.ready;
        EXPECT_EQ(lobby.mMemberDisp[1].rank, c.rank) << c.state << " " << c.ready;
        EXPECT_EQ(lobby.mMemberDisp[0].rank, 5) << "the host is present";
        // Puts the peer, the slots and the state back before the fixture is destroyed.
        net.mPeer[1] = {};
        net.mUsedSlots = -1;
        net.mState = 0;
    }
}

TEST(NetLobbyMembers, memberCountAndReadiness) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mTermsCnt = 5;
    lobby.onMemberCountChange();
    EXPECT_EQ(lobby.mTermsCnt, 1) << "alone the kept count is 1";
    EXPECT_FALSE(lobby.isAllReady());
    fixture.net().mMemberCount = 3;
    // Equal indices make this machine the host, which is needed for the session rule request
    // checked below.
    fixture.net().mMyIndex = fixture.net().mHostIndex = 0;
    lobby.onMemberCountChange();
    EXPECT_EQ(lobby.mTermsCnt, 3);
    EXPECT_TRUE(fixture.rules().mRequestSendSessionRule) << "the host sends the session rule";
    // Readiness is reached when the valid count equals the kept member count, both 3 here.
    lobby.mValidTermsCnt = 3;
    EXPECT_TRUE(lobby.isAllReady());
    lobby.mMemberDisp[0].isLobby = lobby.mMemberDisp[1].isLobby = 1;
    EXPECT_TRUE(lobby.isHostWithPlayers());
    // With only the host's own row still in the lobby, being host is not enough.
    lobby.mMemberDisp[1].isLobby = 0;
    EXPECT_FALSE(lobby.isHostWithPlayers());
    fixture.net().mMemberCount = 0;
    fixture.net().mMyIndex = -1;
}
