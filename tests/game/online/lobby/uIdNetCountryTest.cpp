/*
 * Counts the country marks that one unit draws beside the lobby's lists and checks when the
 * half-time screen shows its circle. The mark unit reads its rows from the lobby through mpOwner:
 * canDraw leaves the number of marks in mDrawnMarks, and move3 lets go of a dying owner. The
 * half-time screen takes a new waiting state at its next move, so the tests step a frame before
 * they look.
 */
#include "uIdNetCountry.h"
#include "LobbyTestSupport.h"
#include "cTrans.h"
#include "uIdNetHalfEnd.h"

#include <gtest/gtest.h>

namespace {

/// The lobby with a country-mark layout beside it, owned by the lobby.
struct CountryFixture : LobbyFixture {
    CountryFixture() {
        // 114 cells give the definition sprites 0 to 113, and 113 is the highest number that
        // markSprite returns in these tests.
        std::vector<SpriteCell> cells(114, SpriteCell{0, 0, 8, 8});
        mData.writeLayout("tool\\SprLayout\\ranking00", {{"013_countrymark_sentaku", 0, 476, 264}});
        mData.writeDefinition("etc\\ranking\\rank_00", cellDefinition(cells));
        mpCountry = std::make_unique<uIdNetCountry>();
        mpCountry->mpOwner = &lobby();
    }
    // Destroyed before the base fixture's lobby, so mpOwner does not outlive its target.
    std::unique_ptr<uIdNetCountry> mpCountry;
};

}  // namespace

TEST(NetLobbyCountry, marksFollowTheDrawModeAndItsRows) {
    struct Case {
        const char* what;
        u32 drawMode;
        s32 found, cnt, selectMember, selectDispNo;
        u32 marks;
    };
    // The rows run from Cnt to the found count, at most 8. A count of 99 with Cnt 14 gives 2, as a
    // limit of 16 records would. Members start at selectMember - selectDispNo: 18 - 2 = 16 lies
    // past the two filled entries.
    const Case cases[] = {
        {"a session list of 3", 4, 3, 0, 0, 0, 3},
        {"a session list of 12 shows 8 rows", 4, 12, 0, 0, 0, 8},
        {"a hostile found count", 4, 99, 14, 0, 0, 2},
        {"members from the first", 8, 0, 0, 0, 0, 2},
        {"members scrolled to entry 16", 8, 0, 0, 18, 2, 0},
        {"the team screen", 9, 0, 0, 0, 0, 2},
        {"another draw mode", 0, 3, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CountryFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        fixture.addPlayers({0, 3});
        lobby.mMemberDisp[0] = {1, 0, 0, {}, 0, 0};
        lobby.mMemberDisp[1] = {1, 0, 3, {}, 0, 0};
        lobby.mDrawMode = c.drawMode;
        lobby.mSearchData.FoundCnt = c.found;
        lobby.mSearchData.Cnt = c.cnt;
        for (cSessionRule& record : lobby.mSearchData.mRecord)
            record.hostCountry = 200;  // past the country set
        lobby.mSelectMember = c.selectMember;
        lobby.mSelectDispNo = c.selectDispNo;
        cTrans trans;
        EXPECT_TRUE(fixture.mpCountry->canDraw(&trans));
        EXPECT_EQ(fixture.mpCountry->mDrawnMarks, c.marks) << c.what;
    }
    EXPECT_EQ(uIdNetCountry::markSprite(200), 113) << "the unknown mark";
    EXPECT_EQ(uIdNetCountry::markSprite(12), 62);
}

TEST(NetLobbyCountry, aKilledOwnerIsDroppedAndNothingIsDrawn) {
    CountryFixture fixture;
    fixture.lobby().mDrawMode = 4;
    fixture.lobby().mSearchData.FoundCnt = 3;
    fixture.mpCountry->move3();
    EXPECT_NE(fixture.mpCountry->mpOwner, nullptr);
    // The lobby object itself lives on in the fixture; its state alone makes move3 clear the
    // pointer. The session list set above would otherwise give 3 marks.
    fixture.lobby().setState(cUnit::StateDying);
    fixture.mpCountry->move3();
    EXPECT_EQ(fixture.mpCountry->mpOwner, nullptr);
    cTrans trans;
    fixture.mpCountry->canDraw(&trans);
    EXPECT_EQ(fixture.mpCountry->mDrawnMarks, 0u);
}

TEST(NetLobbyCountry, theHalfTimeScreenShowsTheCirclesOnlyWhileWaiting) {
    LobbyFixture fixture;
    uIdNetHalfEnd screen;
    ASSERT_GT(screen.getDataNum(), 0u);
    screen.move();
    const uSprMap* circle = screen.findItem(ZeText("023_circle0"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->mPrio, 4u);
    EXPECT_EQ(screen.findItem(ZeText("020_listbar"))->mIsDisp, 0) << "every item hidden";
    screen.move();
    EXPECT_EQ(circle->mIsDisp, 0);
    screen.setWaiting(1);
    screen.move();
    EXPECT_EQ(circle->mIsDisp, 1);
}
