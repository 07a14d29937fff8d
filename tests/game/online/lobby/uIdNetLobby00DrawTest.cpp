// The lobby's pages: the session list, the rows of a rule and the member list with its bandwidth line.
#include "LobbyTestSupport.h"
#include "cTrans.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sStorage.h"
#include "sVelderMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// One text as the hook received it. The string is copied, so the record stays valid after the draw
// call, and the position is that of the text's box, not of its first glyph.
struct LobbyDrawDrawnText {
    std::string mText;
    f32 x, y;
    u32 mColour;
};
// The hook is a plain function without a context argument, so its records pass through this global
// to drawn().
std::vector<LobbyDrawDrawnText> gLobbyDrawDrawn;  // emptied before the test's main object goes
void lobbyDrawRecordText(const char* text, const sMessage::Box& box, const sMessage::TextStyle& style) {
    gLobbyDrawDrawn.push_back({text, box.x, box.y, style.mColour});
}

/// The texts one draw call of the lobby writes.
template <class Draw>
std::vector<LobbyDrawDrawnText> drawn(Draw draw) {
    // The hook is set for the length of the call alone, so texts written while a fixture starts or
    // ends are not recorded. Clearing first drops whatever an earlier call may have left.
    gLobbyDrawDrawn.clear();
    sMessage::spDrawTextHook = lobbyDrawRecordText;
    draw();
    sMessage::spDrawTextHook = nullptr;
    std::vector<LobbyDrawDrawnText> out(gLobbyDrawDrawn.begin(), gLobbyDrawDrawn.end());
    // Swapping with an empty vector also gives the storage back, which clear() would not do; the
    // caller keeps its own copy in `out`.
    std::vector<LobbyDrawDrawnText>().swap(gLobbyDrawDrawn);
    return out;
}

// Picks out the names a test planted by their first letter, such as 'h' for "h0", and keeps the
// order in which they were drawn. The empty check comes first because mText[0] must be a real
// character.
std::vector<std::string> namesStarting(const std::vector<LobbyDrawDrawnText>& texts, char first) {
    std::vector<std::string> names;
    for (const LobbyDrawDrawnText& t : texts) {
        if (!t.mText.empty() && t.mText[0] == first)
            names.push_back(t.mText);
    }
    return names;
}

/// A recording context and the primitive system that the lobby's quads go to, with the first record of the
/// context's batch.
struct LobbyDrawQuads {
    // The context writes into the vectors below, which are declared before `trans` and so are
    // destroyed after it. The index buffer's size is passed halved: 0x8000 bytes become 0x4000.
    LobbyDrawQuads() {
        trans.setCommandMemory(command.data(), u32(command.size()), command.data(), nullptr, vertices.data(),
                               0, u32(vertices.size()), nullptr, indices.data(), 0, u32(indices.size() / 2));
    }
    // The batch stores offsets, so the record's address is the context's frame base plus the first
    // item's offset. An empty batch gives null; callers assert a count of 1 before they use the
    // pointer.
    const sPrim::Record* first() {
        const sPrim::Batch& batch = prim.getBatch(trans.getIndex());
        return batch.getCount() == 0 ? nullptr
                                     : reinterpret_cast<const sPrim::Record*>(trans.getFrameBase() +
                                                                              batch.getItems()[0].mOffset);
    }

    sPrim prim;
    std::vector<u8> command = std::vector<u8>(0x80000), vertices = std::vector<u8>(0x40000),
                    indices = std::vector<u8>(0x8000);
    cTrans trans;
};

// Makes `count` found sessions named h0, h1 and so on, with Cnt as the selected entry. The count
// is not checked against the size of mRecord; the tests here go no higher than 16.
void fillSessions(uIdNetLobby00& lobby, s32 count, s32 selected) {
    lobby.mSearchData.FoundCnt = count;
    lobby.mSearchData.Cnt = selected;
    for (s32 i = 0; i < count; ++i)
        std::snprintf(lobby.mSearchData.mRecord[i].hostName, sizeof(lobby.mSearchData.mRecord[i].hostName),
                      "h%d", i);
}

}  // namespace

TEST(NetLobbyDraw, theSessionListDrawsTheShownEntriesAndNothingButHelpWhileSearching) {
    struct Case {
        s32 count, selected, windowRow;
        bool searching;
        std::vector<std::string> names;
    };
    // The first entry shown is the selected one less its row in the window: 12 - 3 = 9, so h9 to
    // h15 appear, while row 0 starts at h12 itself.
    const Case cases[] = {
        {3, 0, 0, false, {"h0", "h1", "h2"}},
        {16, 12, 0, false, {"h12", "h13", "h14", "h15"}},
        {16, 12, 3, false, {"h9", "h10", "h11", "h12", "h13", "h14", "h15"}},
        {3, 0, 0, true, {}},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        fillSessions(lobby, c.count, c.selected);
        lobby.mSelectDispNo = c.windowRow;
        // Bit 0x20 of the first message word marks a running search; the three sessions are still
        // stored but none of their names may be drawn.
        if (c.searching)
            lobby.mMessageA |= 0x20;
        const auto texts = drawn([&] { lobby.drawSessionList(nullptr); });
        EXPECT_EQ(namesStarting(texts, 'h'), c.names) << c.count << " " << c.selected << " " << c.searching;
    }
}

TEST(NetLobbyDraw, theServerListCountsTheLocatorsServersLessItsThirdValueForAUserWithoutTheOnlinePrivilege) {
    struct Case {
        u32 mode, signIn;
        s32 servers, third;
        std::vector<std::tuple<std::string, s32, s32>> numbers;  // text, x, y
    };
    // The first number is the full server count and the second the count open to this user.
    // Sign-in state 3 keeps 40, state 2 gives 40 - 12 = 28, and 40 - 50 stops at 0 instead of
    // going negative. The "3" is the number of sessions found. Live mode writes none of them.
    const Case cases[] = {
        {uIdNetLobby00::ModeServer, 3, 40, 12, {{"40", 1064, 38}, {"40", 1064, 62}, {"3", 584, 180}}},
        {uIdNetLobby00::ModeServer, 2, 40, 12, {{"40", 1064, 38}, {"28", 1064, 62}, {"3", 584, 180}}},
        {uIdNetLobby00::ModeServer, 0, 40, 50, {{"40", 1064, 38}, {"0", 1064, 62}, {"3", 584, 180}}},
        {uIdNetLobby00::ModeLive, 2, 40, 12, {}},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(c.mode);
        ListeningLobby& lobby = fixture.lobby();
        sStorage::spInstance->mSignInState = c.signIn;
        fixture.net().mServiceProperties[0].mValue.mInt32 = c.servers;
        fixture.net().mServiceProperties[2].mValue.mInt32 = c.third;
        fillSessions(lobby, 3, 0);
        lobby.mPage = 2;
        std::vector<std::tuple<std::string, s32, s32>> numbers;
        for (const LobbyDrawDrawnText& t : drawn([&] { lobby.drawSessionList(nullptr); })) {
            // The counts stand at y 180 or above, while the session rows start at 268, so this
            // limit keeps the rows' own texts out of the comparison.
            if (t.y <= 180.0f)
                numbers.emplace_back(t.mText, s32(t.x), s32(t.y));
        }
        EXPECT_EQ(numbers, c.numbers) << c.mode << " " << c.signIn;
        // The network module is shared and outlives the fixture, whose beAlone() resets members
        // and errors but not these properties. Without this, later tests would see the counts.
        fixture.net().mServiceProperties[0].mValue.mInt32 =
            fixture.net().mServiceProperties[2].mValue.mInt32 = 0;
    }
}

TEST(NetLobbyDraw, theServerListsWideFormComparesTheShownSessionsByTheConditionItemsAtItsCompareIndex) {
    struct Case {
        u32 compareIndex;
        bool detail;
        // The two compare columns stand at x 800 and 1040, and the rows are 40 apart from y 268.
        // Compare index 0 puts the time limit in the second column, index 1 moves it to the first
        // and index 2 moves it out. The detail form has no such columns.
        std::vector<std::pair<f32, f32>> times;  // where the time limits show in the compare columns
    } const cases[] = {
        {0, false, {{1040.0f, 268.0f}, {1040.0f, 308.0f}}},
        {1, false, {{800.0f, 268.0f}, {800.0f, 308.0f}}},
        {2, false, {}},
        {0, true, {}},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture(uIdNetLobby00::ModeServer);
        ListeningLobby& lobby = fixture.lobby();
        fillSessions(lobby, 2, 0);
        // The value 4 is an index into the time limits, not minutes: it is drawn as "10", the text
        // looked for below.
        for (s32 i = 0; i < 2; ++i)
            lobby.mSearchData.mRecord[i].maxMinutes = 4;
        lobby.mCompareIndex = c.compareIndex;
        lobby.mDetailFlag = c.detail;
        std::vector<std::pair<f32, f32>> times;
        for (const LobbyDrawDrawnText& t : drawn([&] { lobby.drawSessionList(nullptr); })) {
            // The column positions are part of the test because "10" alone could also come from
            // another item of the same row.
            if (t.mText == "10" && (t.x == 800.0f || t.x == 1040.0f))
                times.emplace_back(t.x, t.y);
        }
        EXPECT_EQ(times, c.times) << c.compareIndex << " " << c.detail;
    }
}

TEST(NetLobbyDraw, ruleRowsNeedAKnownRuleAndTheTopologyRowIsLockedInTheSystemLink) {
    for (u32 mode : {uIdNetLobby00::ModeLink, uIdNetLobby00::ModeLive}) {
        LobbyFixture fixture(mode);
        ListeningLobby& lobby = fixture.lobby();
        const bool link = mode == uIdNetLobby00::ModeLink;
        cSessionRule rule;
        // Known rules run from 0 to 11. A number below, just past or far past that range must give
        // 0 rows rather than read outside the rule tables.
        for (s32 number : {-1, 12, 40}) {
            rule.gameRule = number;
            EXPECT_EQ(lobby.drawRuleRows(nullptr, rule, 0.0f, 0.0f, 100.0f, 32.0f, 0, true), 0) << number;
        }
        // Row 21 is locked by the lobby mode whatever the rule, while row 7 is locked by rule 5
        // alone in either mode.
        for (s32 number = 0; number < 12; ++number) {
            rule.gameRule = number;
            EXPECT_GT(lobby.drawRuleRows(nullptr, rule, 0.0f, 0.0f, 100.0f, 32.0f, 0, false), 0) << number;
            EXPECT_EQ(lobby.isRuleRowLocked(rule, 21), link) << number;
            EXPECT_EQ(lobby.isRuleRowLocked(rule, 7), number == 5) << number;
        }
    }
}

TEST(NetLobbyDraw, emptyMemberEntriesTakeNoRowAndEveryValidRowShowsTheConnectionMarkOutsideTheStar) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // The gap at entries 2 and 3 is the point: the list packs valid entries together, so entry 4
    // takes the third row, at 268 + 2 * 40 = 348.
    for (s32 i : {0, 1, 4}) {
        memberDisplayEntry& entry = lobby.mMemberDisp[i];
        entry.isValid = entry.isLobby = 1;
        entry.ID = u32(i);
        std::snprintf(entry.name, sizeof(entry.name), "m%d", i);
    }
    // With netMode 1 a "!" mark is expected on each of the three valid rows; the same members are
    // drawn again below with netMode 0 and must show none.
    fixture.rules().mSessionRule.netMode = 1;
    const auto texts = drawn([&] { lobby.drawMemberList(nullptr); });
    std::vector<LobbyDrawDrawnText> marks;
    for (const LobbyDrawDrawnText& t : texts) {
        if (t.mText == "m4") {
            EXPECT_FLOAT_EQ(t.y, 268.0f + 80.0f) << "entry 4 on the third row";
        }
        if (t.mText == "!")
            marks.push_back(t);
    }
    // Stops the test before marks[0] is read from a list that may be empty. The marks come in row
    // order, so the first belongs to entry 0, this machine's own.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].mColour, 0xFFFFFFFFu) << "the own row is white";
    fixture.rules().mSessionRule.netMode = 0;
    EXPECT_TRUE(namesStarting(drawn([&] { lobby.drawMemberList(nullptr); }), '!').empty());
}

TEST(NetLobbyDraw, theBandwidthLineStandsUnderTheAdvisedMember) {
    struct Case {
        s32 upstream, advised;
    };
    // The advice never drops below 4 in these cases, even without bandwidth, and reaches 16 at the
    // top. The steps are uneven: 192000 gives 5 and 256000 gives 6, but it takes 384000 to reach
    // 7. Both 127999 and 128000 give 4.
    for (const Case& c :
         {Case{0, 4}, Case{127999, 4}, Case{128000, 4}, Case{192000, 5}, Case{200000, 5}, Case{256000, 6},
          Case{384000, 7}, Case{512000, 8}, Case{576000, 9}, Case{2000000, 16}})
        EXPECT_EQ(uIdNetLobby00::advisedMemberCount(c.upstream), c.advised) << c.upstream;
    // The row is the advised count less the scroll offset: 200000 advises 5, so offset 3 puts the
    // line at row 2. For 2000000 the count is 16, which does not fit the window and gives -1.
    EXPECT_EQ(uIdNetLobby00::bandwidthLineRow(200000, 0), 5);
    EXPECT_EQ(uIdNetLobby00::bandwidthLineRow(200000, 3), 2);
    EXPECT_EQ(uIdNetLobby00::bandwidthLineRow(2000000, 0), -1) << "past the eight shown rows";
    // The top byte is the pulsing alpha, so it is masked off here. The next check includes it: at
    // frame 0 the alpha is 72, and the colour is an equal mix of red and green.
    EXPECT_EQ(uIdNetLobby00::bandwidthColour(0, 0) & 0x00FFFFFF, 0xFF0000u) << "red at no bandwidth";
    EXPECT_EQ(uIdNetLobby00::bandwidthColour(200000, 0), 72u << 24 | 0x808000u);
}

TEST(NetLobbyDraw, theBandwidthLinePulsesWithTheMainObjectsRunningFrameCount) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    LobbyDrawQuads quads;
    sVelderMain& main = *sVelderMain::getInstance();
    // The timer belongs to the main object, so its value is saved here and put back at the end.
    const f32 saved = main.mSystemTimerVF;
    // The timer is a float but the colour takes whole frames: 50.9 must give the same colour as
    // 50, not that of 51.
    for (const f32 frame : {0.0f, 50.0f, 50.9f}) {
        main.mSystemTimerVF = frame;
        // Starts an empty batch for each frame value, so that the count of 1 and the first record
        // belong to the line just drawn.
        quads.prim.resetFrame();
        lobby.drawBandwidthLine(&quads.trans, 200000, 0);
        ASSERT_EQ(quads.prim.getBatch(quads.trans.getIndex()).getCount(), 1u) << frame;
        const sPrim::Record* record = quads.first();
        EXPECT_EQ(record->getVertices()[0].mColour,
                  sPrim::packColour(uIdNetLobby00::bandwidthColour(200000, u32(frame))))
            << frame;
    }
    // Guards the loop above, which would also pass if the colour did not depend on the frame at
    // all.
    EXPECT_NE(uIdNetLobby00::bandwidthColour(200000, 0), uIdNetLobby00::bandwidthColour(200000, 50));
    main.mSystemTimerVF = saved;
}

TEST(NetLobbyDraw, theServerListFlipsItsDetailAndStepsItsCompareColumnsWithWrap) {
    constexpr u32 kKeyRightShift = 0xA1;
    LobbyFixture fixture(uIdNetLobby00::ModeServer);
    ListeningLobby& lobby = fixture.lobby();
    // Starting from 1, the first press leads to the wide list, where the arrows work; the second
    // press further down leads back to the detail form.
    lobby.mDetailFlag = 1;
    fixture.press({kKeyRightShift});
    // The page is called directly between press and release instead of through frame(), so nothing
    // but this page's handling acts on the input.
    lobby.pageTypeB();
    fixture.release();
    EXPECT_EQ(lobby.mDetailFlag, 0u);
    EXPECT_EQ(lobby.findItem(ZeText("015_typeB_window_0"))->mIsDisp, 0) << "the wide list has no window";
    // The compare index runs from 0 to 9 and wraps at both ends: right from 9 gives 0 and left
    // from 0 gives 9. The step from 5 to 4 shows the plain case.
    const struct {
        const char* mArrow;
        u32 mFrom, mTo;
    } steps[] = {{"071_listplayright01", 0, 1},
                 {"071_listplayright01", 9, 0},
                 {"073_listplayleft01", 0, 9},
                 {"073_listplayleft01", 5, 4}};
    for (const auto& step : steps) {
        lobby.mCompareIndex = step.mFrom;
        fixture.clickOn(step.mArrow);
        lobby.pageTypeB();
        fixture.release();
        EXPECT_EQ(lobby.mCompareIndex, step.mTo) << step.mArrow << " " << step.mFrom;
    }
    fixture.press({kKeyRightShift});
    lobby.pageTypeB();
    fixture.release();
    EXPECT_EQ(lobby.mDetailFlag, 1u);
    EXPECT_EQ(lobby.findItem(ZeText("015_typeB_window_0"))->mIsDisp, 1);
    // The detail form is back, so the same click that stepped the index above must now leave 3 as
    // it is.
    lobby.mCompareIndex = 3;
    fixture.clickOn("071_listplayright01");
    lobby.pageTypeB();
    fixture.release();
    EXPECT_EQ(lobby.mCompareIndex, 3u) << "the columns step only in the wide list";
}

// Repeats the key press of the server list test in live mode, where the page must leave the flag
// at 1.
TEST(NetLobbyDraw, theDetailFlagIsTheServerModesAlone) {
    constexpr u32 kKeyRightShift = 0xA1;
    LobbyFixture fixture(uIdNetLobby00::ModeLive);
    fixture.lobby().mDetailFlag = 1;
    fixture.press({kKeyRightShift});
    fixture.lobby().pageTypeB();
    fixture.release();
    EXPECT_EQ(fixture.lobby().mDetailFlag, 1u);
}

namespace {

// Turns the first `count` texts into tuples that compare in one check. Entries past the count are
// not read, since the getters do not fill them, and positions are cut to whole numbers.
std::vector<std::tuple<s32, s32, s32>> screenTexts(const uIdNetLobby00::ScreenText* texts, u32 count) {
    std::vector<std::tuple<s32, s32, s32>> out;
    for (u32 i = 0; i < count; ++i)
        out.emplace_back(texts[i].mMessage, s32(texts[i].mX), s32(texts[i].mY));
    return out;
}

}  // namespace

TEST(NetLobbyDraw, theMessageWindowsTextsFollowTheTwoMessageWords) {
    using T = std::vector<std::tuple<s32, s32, s32>>;
    struct Case {
        u32 a, b;
        bool busy;
        T texts;
    };
    // Expected texts of both words stand in one list, in the order they are returned. Bit 0x2
    // alone gives message 67 at the lower right; a question such as 0x400 puts its two answers 80
    // to either side of x 640. The last case shows that the second word works without the first.
    const Case cases[] = {
        {0x2, 0, false, {{67, 1152, 608}}},
        {0x6, 0, true, {}},
        {0x400, 0, false, {{744, 640, 316}, {751, 560, 412}, {752, 720, 412}}},
        {0x200000, 0x20, false, {{1042, 640, 316}, {67, 640, 412}, {1658, 640, 348}}},
        {0x1000000, 0x100, false, {{848, 640, 316}, {67, 640, 412}, {141, 640, 316}}},
        {0x800000, 0x2, false, {{1405, 640, 348}, {1649, 640, 348}}},
        {0, 0x8, false, {{1656, 640, 316}}},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        lobby.mMessageA = c.a;
        lobby.mMessageB = c.b;
        // Bit 0x1000000 of the main object's flags means busy; it must suppress the hints although
        // their message bits are set.
        fixture.mMain.mSystemFlag = c.busy ? 0x1000000 : 0;
        uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
        // The array is filled before screenTexts runs, because the count argument has to be
        // evaluated first; the other argument is just the array's address.
        EXPECT_EQ(screenTexts(texts, lobby.getPromptTexts(texts)), c.texts) << std::hex << c.a << " " << c.b;
        fixture.mMain.mSystemFlag = 0;
    }
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    // Bit 0x4 adds message 1153, which keeps the right edge at 1152. Message 67 moves left by the
    // width of that text plus 32, so its exact x depends on the font and is tested as an upper
    // limit.
    lobby.mMessageA = 0x6;
    uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
    ASSERT_EQ(lobby.getPromptTexts(texts), 2u);
    EXPECT_EQ(texts[0].mMessage, 1153);
    EXPECT_FLOAT_EQ(texts[0].mX, 1152.0f);
    EXPECT_EQ(texts[1].mMessage, 67);
    EXPECT_LT(texts[1].mX, 1152.0f - 32.0f) << "decide ends 32 left of back's start";
    // Setting all bits asks for every text at once; the count must still fit the fixed array the
    // caller passes.
    lobby.mMessageA = lobby.mMessageB = ~0u;
    EXPECT_LE(lobby.getPromptTexts(texts), uIdNetLobby00::kScreenTextMax);
}

namespace {

/// The message system with the lobby's test messages, every glyph recorded instead of drawn.
class LobbyDrawGlyphs : public sMessage {
public:
    // Overriding the last step keeps the real layout of the text, so the recorded positions are
    // those that would be drawn.
    void drawGlyphOutlined(cTrans*, const Glyph& glyph) override { mGlyphs.push_back(glyph); }
    std::vector<Glyph> mGlyphs;
};

}  // namespace

TEST(NetLobbyDraw, theBackAndDecideHintsShowOnEveryMenuOnceWithOrWithoutAWindow) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    lobby.mDrawMode = 2;
    // The recording message system stands in as sMessage::spInstance while it exists, so the
    // fixture's own has to be remembered.
    sMessage* const saved = sMessage::spInstance;
    // The glyphs drawn on the hints' line, y 608.
    const auto hintGlyphs = [&](u32 messageA, bool window) {
        lobby.mMessageA = messageA;
        lobby.mIsOverWindow = window;
        auto text = std::make_unique<LobbyDrawGlyphs>();
        // Message 67 gets two glyphs and message 1153 three, which makes the counts below
        // readable: 2 means decide alone, 5 both hints, and 10 would mean both drawn twice.
        EXPECT_TRUE(
            text->attachMessageSet(0, messageResource(testMessages(2400, {{67, 2}, {1153, 3}})), nullptr));
        LobbyDrawQuads quads;
        EXPECT_TRUE(lobby.canDraw(&quads.trans));
        u32 count = 0;
        // canDraw writes the whole page, so glyphs are counted by place: the band from y 600 to
        // 640 holds the hints' line, and both hints end at x 1152.
        for (const sMessage::Glyph& glyph : text->mGlyphs)
            count +=
                glyph.mScreen.y >= 600.0f && glyph.mScreen.y < 640.0f && glyph.mScreen.x < 1152.0f ? 1 : 0;
        // The recorder goes first and the pointer is restored after it, so the static ends at the
        // fixture's system whatever the destructor does to it.
        text.reset();
        sMessage::spInstance = saved;
        return count;
    };
    const u32 menu = hintGlyphs(0x6, false);
    EXPECT_EQ(menu, 5u) << "back and decide on a menu without a window";
    EXPECT_EQ(hintGlyphs(0x2, false), 2u) << "decide alone";
    EXPECT_EQ(hintGlyphs(0x6, true), menu) << "with the window's texts, not twice";
    EXPECT_EQ(hintGlyphs(0, false), 0u);
    fixture.mMain.mSystemFlag = 0x1000000;
    EXPECT_EQ(hintGlyphs(0x6, false), 0u) << "none while the main object is busy";
    fixture.mMain.mSystemFlag = 0;
    lobby.mIsOverWindow = false;
}

TEST(NetLobbyDraw, theHeadingsFollowTheHeaderBitsOfEachMenu) {
    using T = std::vector<std::tuple<s32, s32, s32>>;
    // Each heading level has a fixed place, 16 further right and 48 lower than the one before. Bit
    // 0x800 alone therefore still draws at (168, 196), although no first heading stands above it.
    const std::pair<u32, T> cases[] = {
        {0x2 | 0x100, {{770, 152, 148}, {790, 168, 196}}},  // rank match, quick search
        {0x90, {{2163, 152, 148}, {2168, 168, 196}}},       // server mode, custom search
        {0x4 | 0x400, {{720, 152, 148}, {798, 168, 196}}},  // player match, hosting
        {0x800, {{771, 168, 196}}},
        {0, {}},
    };
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    for (const auto& [bits, expected] : cases) {
        lobby.mHeaderBits = bits;
        uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
        EXPECT_EQ(screenTexts(texts, lobby.getHeaderTexts(texts)), expected) << std::hex << bits;
    }
}

TEST(NetLobbyDraw, theMenuPagesListTheirEntriesEvery32AndDescribeTheSelectedOne) {
    struct Case {
        const char* what;
        u32 drawMode, lobbyMenu, each, mission, missionSub, rank, rankSub;
        std::vector<s32> entries;
        s32 description;
    };
    // The menu value picks the list and the sub value the entry described: MissionMenu 2 with sub
    // 1 describes its second rule. A description of -1 means none is returned: a sub value of 5 in
    // a group of two still lists both entries, while a group of 3 lists nothing.
    const Case cases[] = {
        {"rank match", 2, 0, 3, 0, 0, 0, 0, {790, 791, 798, 771}, 775},
        {"player match with hosting", 2, 1, 1, 0, 0, 0, 0, {790, 791, 798}, 793},
        {"host types", 5, 0, 2, 2, 0, 0, 0, {1894, 1895, 1896}, 1899},
        {"rules of list 0", 6, 0, 2, 0, 1, 0, 0, {840, 1818, 1817, 851, 1819, 1822, 1824}, 1826},
        {"rules of list 2", 6, 0, 2, 2, 1, 0, 0, {852, 1820}, 1828},
        {"leaderboard groups", 14, 0, 3, 0, 0, 2, 0, {880, 881, 1915}, 1916},
        {"rule boards",
         15,
         0,
         3,
         0,
         0,
         1,
         6,
         {840, 1818, 1817, 851, 1819, 1822, 2100, 841, 2099, 852, 1820},
         1892},
        {"a board past the group", 15, 0, 3, 0, 0, 2, 5, {1918, 1922}, -1},
        {"a group past the three", 15, 0, 3, 0, 0, 3, 0, {}, -1},
        {"the session list", 4, 0, 0, 0, 0, 0, 0, {}, -1},
    };
    for (const Case& c : cases) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        lobby.mDrawMode = c.drawMode;
        lobby.LobbyMenu = c.lobbyMenu;
        lobby.EachMenu = c.each;
        lobby.MissionMenu = c.mission;
        lobby.MissionMenuSub = c.missionSub;
        lobby.RankMenu = c.rank;
        lobby.RankMenuSub = c.rankSub;
        uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
        const u32 count = lobby.getMenuTexts(texts);
        const u32 rows = u32(c.entries.size());
        // The description, when there is one, comes after the entries, so the total is one more
        // than the rows. The assertion protects the indexed reads that follow.
        ASSERT_EQ(count, rows + (c.description >= 0 ? 1 : 0)) << c.what;
        for (u32 n = 0; n < rows; ++n) {
            EXPECT_EQ(texts[n].mMessage, c.entries[n]) << c.what << " " << n;
            EXPECT_FLOAT_EQ(texts[n].mX, 584.0f);
            EXPECT_FLOAT_EQ(texts[n].mY, 100.0f + 32.0f * f32(n));
        }
        if (c.description >= 0) {
            EXPECT_EQ(texts[rows].mMessage, c.description) << c.what;
        }
    }
}

TEST(NetLobbyDraw, thePlayerMatchWithoutHostingListsQuickSearchAndHosting) {
    LobbyFixture fixture(uIdNetLobby00::ModeLink);
    ListeningLobby& lobby = fixture.lobby();
    lobby.mDrawMode = 2;
    lobby.LobbyMenu = 1;
    // EachMenu keeps its numbering from the longer menu: 2 selects message 798 even though, with
    // 791 left out, that entry now stands in the second row.
    lobby.EachMenu = 2;
    uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
    ASSERT_EQ(lobby.getMenuTexts(texts), 3u);
    EXPECT_EQ(texts[0].mMessage, 790);
    EXPECT_EQ(texts[1].mMessage, 798);
    EXPECT_EQ(texts[2].mMessage, 799) << "the second row's description";
}

TEST(NetLobbyDraw, theThirdHeadingNamesTheChosenHostTypeOrLeaderboardGroup) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
    // Bit 0x400 supplies the second heading as texts[0], so the third, added by 0x8000, is
    // texts[1]. Its label follows MissionMenu: 1 gives 1895, the second host type.
    lobby.mHeaderBits = 0x400 | 0x8000;
    lobby.MissionMenu = 1;
    ASSERT_EQ(lobby.getHeaderTexts(texts), 2u);
    EXPECT_EQ(texts[1].mMessage, 1895);
    EXPECT_FLOAT_EQ(texts[1].mX, 184.0f);
    EXPECT_FLOAT_EQ(texts[1].mY, 244.0f);
    lobby.mHeaderBits = 0x800 | 0x20000;
    lobby.RankMenu = 2;
    ASSERT_EQ(lobby.getHeaderTexts(texts), 2u);
    EXPECT_EQ(texts[1].mMessage, 1915);
    // The groups are 0 to 2. With 3 the heading is left out and the count falls to 1, rather than
    // a label being read past the list.
    lobby.RankMenu = 3;
    EXPECT_EQ(lobby.getHeaderTexts(texts), 1u) << "a group past the three has no label";
}

TEST(NetLobbyDraw, longDescriptionsOfSomeLanguagesAreDrawnSmallerAndHigher) {
    struct Case {
        const char* what;
        s32 language;
        u32 drawMode, mission, missionSub, rank, rankSub;
        bool isSmall;
    };
    // The smaller form depends on language and entry together. Entry 2 of rule list 0 is small in
    // language 6 but not in 3, and in language 12 the rule boards' entries 6 and 8 are small while
    // 7 between them is not.
    const Case cases[] = {
        {"rule list 0, entry 2, language 6", 6, 6, 0, 2, 0, 0, true},
        {"rule list 0, entry 5, language 3", 3, 6, 0, 5, 0, 0, true},
        {"rule list 0, entry 2, language 3", 3, 6, 0, 2, 0, 0, false},
        {"rule list 1, entry 1, language 6", 6, 6, 1, 1, 0, 0, false},
        {"third group, language 11", 11, 14, 0, 0, 2, 0, true},
        {"third group, language 12", 12, 14, 0, 0, 2, 0, true},
        {"second group, language 12", 12, 14, 0, 0, 1, 0, false},
        {"rule boards, entry 6, language 12", 12, 15, 0, 0, 1, 6, true},
        {"rule boards, entry 8, language 12", 12, 15, 0, 0, 1, 8, true},
        {"rule boards, entry 7, language 12", 12, 15, 0, 0, 1, 7, false},
        {"rule boards, entry 0, language 11", 11, 15, 0, 0, 1, 0, false},
        {"first group's boards, entry 0, language 12", 12, 15, 0, 0, 0, 0, false},
    };
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    for (const Case& c : cases) {
        sMessage::spInstance->mLanguage = c.language;
        lobby.mDrawMode = c.drawMode;
        lobby.MissionMenu = c.mission;
        lobby.MissionMenuSub = c.missionSub;
        lobby.RankMenu = c.rank;
        lobby.RankMenuSub = c.rankSub;
        uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
        const u32 count = lobby.getMenuTexts(texts);
        ASSERT_GE(count, 2u) << c.what;
        // The description is the last text. The count of at least 2 ensures that it is not also
        // texts[0], whose cell must stay at 24.
        const uIdNetLobby00::ScreenText& help = texts[count - 1];
        EXPECT_FLOAT_EQ(help.mY, c.isSmall ? 460.0f : 468.0f) << c.what;
        EXPECT_FLOAT_EQ(help.mCellW, c.isSmall ? 20.0f : 24.0f) << c.what;
        EXPECT_FLOAT_EQ(help.mCellH, c.isSmall ? 20.0f : 24.0f) << c.what;
        EXPECT_FLOAT_EQ(texts[0].mCellW, 24.0f) << c.what << ": the entries keep their cell";
    }
    lobby.mHeaderBits = 0x800 | 0x20000;
    // The heading follows a narrower rule than the description: just language 12 with the third
    // group shrinks it, and in width alone. Language 11 shrinks that group's description but not
    // its heading.
    for (const auto& [language, rank, width] :
         {std::tuple{12, 2u, 20.0f}, std::tuple{12, 1u, 24.0f}, std::tuple{11, 2u, 24.0f}}) {
        sMessage::spInstance->mLanguage = language;
        lobby.RankMenu = rank;
        uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
        ASSERT_EQ(lobby.getHeaderTexts(texts), 2u);
        EXPECT_FLOAT_EQ(texts[1].mCellW, width) << language << " " << rank;
        EXPECT_FLOAT_EQ(texts[1].mCellH, 24.0f) << language << " " << rank;
    }
    sMessage::spInstance->mLanguage = -1;
}

TEST(NetLobbyDraw, theFourthHeadingNamesTheSessionsRuleWhileItIsEdited) {
    using T = std::vector<std::tuple<s32, s32, s32>>;
    struct Case {
        s32 rule;
        u32 bits;
        T texts;
    };
    // The label goes by the session's rule number, not by menu position: rule 5 is 1818, the
    // second entry of its menu list. Without bit 0x10000 the rule is not named, and rule 12, past
    // the last known one, gives no text.
    const Case cases[] = {
        {5, 0x10000, {{1818, 200, 292}}},
        {11, 0x400 | 0x10000, {{798, 168, 196}, {1824, 200, 292}}},
        {0, 0x8000 | 0x10000, {{1894, 184, 244}, {840, 200, 292}}},
        {5, 0x400, {{798, 168, 196}}},
        {12, 0x10000, {}},
    };
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    for (const Case& c : cases) {
        fixture.rules().mSessionRule.gameRule = c.rule;
        lobby.mHeaderBits = c.bits;
        lobby.MissionMenu = 0;
        uIdNetLobby00::ScreenText texts[uIdNetLobby00::kScreenTextMax];
        EXPECT_EQ(screenTexts(texts, lobby.getHeaderTexts(texts)), c.texts)
            << c.rule << " " << std::hex << c.bits;
    }
}

TEST(NetLobbyDraw, theHintHighlightPulsesOverNinetyFrames) {
    // The pulse repeats after 90 ticks: 90 gives the same 40 as 0, and 140 falls on tick 50 of the
    // second round. Only the alpha moves; the colour below it stays 0x805200.
    const std::pair<u32, u32> cases[] = {{0, 40}, {20, 114}, {47, 158}, {90, 40}, {140, 158}};
    for (const auto& [tick, alpha] : cases) {
        EXPECT_EQ(uIdNetLobby00::cursorColour(tick) >> 24, alpha) << tick;
        EXPECT_EQ(uIdNetLobby00::cursorColour(tick) & 0xFFFFFF, 0x805200u);
    }
}

TEST(NetLobbyDraw, theHintHighlightIsOneFlatQuadDrawnWithoutTheDepthTest) {
    LobbyFixture fixture;
    ListeningLobby& lobby = fixture.lobby();
    LobbyDrawQuads quads;
    quads.prim.resetFrame();
    const f32 rect[4] = {100.0f, 200.0f, 80.0f, 30.0f};
    // The rectangle is set by hand, so the quad does not depend on a mouse position or on an
    // earlier move.
    std::copy(std::begin(rect), std::end(rect), lobby.mHoverRect);
    lobby.drawCursor(&quads.trans);
    ASSERT_EQ(quads.prim.getBatch(quads.trans.getIndex()).getCount(), 1u);
    const sPrim::Record* record = quads.first();
    EXPECT_EQ(record->mFlags & sPrim::FlagNoDepthTest, u32(sPrim::FlagNoDepthTest));
    EXPECT_EQ(record->mFlags >> 24, 0x54u) << "the menu quads' blend";
}

TEST(NetLobbyDraw, theSearchConditionsPageDrawsEachRowsValueAndDimsTheRowsTheRuleLocks) {
    struct Case {
        s32 rule;
        bool warLocked;
    } const cases[] = {{0, false}, {3, true}, {2, true}, {1, false}};
    // Rules 2 and 3 lock the war potential row, 0 and 1 do not. A locked row is recognised by any
    // colour other than the normal 0xFFC0C0C0, so the exact dimmed shade is left open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        lobby.mSearchCondition.rule = c.rule;
        lobby.mSearchCondition.timeLimit = 4;
        lobby.mSearchCondition.warPotential = 0;
        const auto texts = drawn([&] { lobby.drawConditionLabels(nullptr); });
        // The expected text comes from the same lookup that turns the index into points, so a
        // change of the table does not break this test.
        const std::string war = std::to_string(sNetRuleMediator::getWarPotential(0));
        bool minutes = false, points = false;
        for (const LobbyDrawDrawnText& t : texts) {
            if (t.mText == "10") {
                minutes = true;
                EXPECT_FLOAT_EQ(t.x, 584.0f + 384.0f);
                EXPECT_FLOAT_EQ(t.y, 148.0f) << "row 1";
                EXPECT_EQ(t.mColour, 0xFFC0C0C0u);
            } else if (t.mText == war) {
                points = true;
                EXPECT_FLOAT_EQ(t.y, 148.0f + 4.0f * 32.0f) << "row 5";
                EXPECT_EQ(t.mColour != 0xFFC0C0C0u, c.warLocked);
            }
        }
        // Both rows must have been met; otherwise the checks inside the loop would pass without
        // having run.
        EXPECT_TRUE(minutes);
        EXPECT_TRUE(points);
    }
    // The rule and the menu position are both out of range here. The drawn texts are ignored: what
    // matters is that the page gets through the call and that such a rule locks no row.
    for (s32 rule : {-5, 12, 1000}) {
        LobbyFixture fixture;
        fixture.lobby().mSearchCondition.rule = rule;
        fixture.lobby().CustomMenu = 40;
        drawn([&] { fixture.lobby().drawConditionLabels(nullptr); });
        EXPECT_FALSE(uIdNetLobby00::isConditionLocked(rule, 6)) << "no rule locks nothing";
    }
    // The condition rows are 0 to 9; index 10 is the first past the end and gives 0.
    EXPECT_EQ(uIdNetLobby00::getConditionItem(9), 22u);
    EXPECT_EQ(uIdNetLobby00::getConditionItem(10), 0u);
}

TEST(NetLobbyDraw, inLanguageTwoTheTimeLimitStandsTwelveLeftOfItsPlace) {
    // Language 2 starts from 592 instead of 584 and then goes 12 back, so the text lands at 964, 4
    // left of the 968 used for language 0.
    for (const auto& [language, x] : {std::pair{2, 592.0f + 384.0f - 12.0f}, std::pair{0, 584.0f + 384.0f}}) {
        LobbyFixture fixture;
        ListeningLobby& lobby = fixture.lobby();
        sMessage::spInstance->mLanguage = language;
        lobby.mSearchCondition.timeLimit = 4;
        const auto texts = drawn([&] { lobby.drawConditionLabels(nullptr); });
        // Reset right after drawing, because the assertion below can leave the test early and
        // would skip a reset placed after it.
        sMessage::spInstance->mLanguage = -1;
        const auto minutes = std::find_if(texts.begin(), texts.end(),
                                          [](const LobbyDrawDrawnText& t) { return t.mText == "10"; });
        ASSERT_NE(minutes, texts.end()) << language;
        EXPECT_FLOAT_EQ(minutes->x, x) << language;
    }
}
