/*
 * Drives a mission select screen with pad, key and mouse input and checks its selection,
 * difficulty, scroll bar, questions and final status. A test sets up the game mode and the table
 * of clear words first, because the screen takes its open missions from them; open() then creates
 * the screen and runs it into the select routine. From there a decision leads through a question
 * or straight to the decide routine, and a cancel to its own routine, and both end in a status
 * that the tests wait for. Tests read the screen's fields and layout items after each single
 * frame.
 */
#include "uIdMissionSelect00.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "cSprAnm.h"
#include "sAreaManager.h"
#include "sStorage.h"
#include "sUnit.h"
#include "uFade.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr u32 kMissionSelectPadDown = 0x40, kMissionSelectPadUp = 0x10, kMissionSelectPadRight = 0x20,
              kMissionSelectPadLeft = 0x80;

/// A mission select whose sounds are recorded.
using ListeningSelect = Listening<uIdMissionSelect00>;

/// The layout: sprite 0 is one texel at the texture's centre, so an item covers (x, y) and its scale in
/// pixels. The rows' frames are 720 x 124 at x 80, the difficulty arrows 24 x 24, the bar 16 x 408.
std::vector<ItemSpec> selectItems() {
    // Scales count in 256ths of the one-texel sprite, so px(720) = 184320 covers 720 pixels.
    const auto px = [](s32 n) { return 256 * n; };
    std::vector<ItemSpec> items = {
        {"000_bg_koushi", 0, 0, 0, px(128), px(128)},
        {"005_bg_bar", 0, 808, 112, px(16), px(408)},
        {"011_contents-waku", 0, 80, 112, px(720), px(124), 0, 0xFF303030},
        {"027_casor_left0", 0, 204, 160, px(24), px(24)},
        {"025_casor_right0", 0, 744, 160, px(24), px(24)},
        {"017_easy", 0, 232, 160, px(90), px(24)},
        {"018_normal", 0, 330, 160, px(132), px(24)},
        {"019_hard", 0, 472, 160, px(90), px(24)},
        {"020_god", 0, 570, 160, px(132), px(24)},
        {"040_scrbar", 0, 808, 142, px(16), px(336)},
        {"049_kakunin_window", 0, 340, 280, px(600), px(200)},
    };
    // The remaining items share one small placeholder size and place, since the tests look at
    // their visibility and sprite rather than their position.
    for (const char* name : {"001_bg_orange_top",  "002_bg_orange_bottom",
                             "003_bg_title",       "004_bg_select",
                             "006_bg_message",     "007_title",
                             "008_maru_1",         "009_maru_2",
                             "010_maru_3",         "012_mission-number",
                             "013_suuji_2keta",    "014_suuji_1keta",
                             "015_maru_s1",        "016_maru_s2",
                             "021_easy_c",         "022_normal_c",
                             "023_hard_c",         "024_god_c",
                             "026_casor_right1",   "028_casor_left1",
                             "029_medal_easy",     "030_medal_normal",
                             "031_medal_hard",     "032_medal_god",
                             "033_medal_complete", "034_casor_up0",
                             "035_casor_up1",      "036_casor_bottom0",
                             "037_casor_bottom1",  "038_scrbarguide0",
                             "039_scrbarguide1",   "041_map_casor_0",
                             "042_map_casor_1",    "043_map_casor_2",
                             "044_stage_illust",   "045_bonusicon",
                             "047_ring1",          "048_ring2",
                             "050_score_back"})
        items.push_back({name, 0, 40, 40, px(8), px(8)});
    return items;
}

/// Clear word `word` for every difficulty below `open` of each of the first `missions` missions.
void openMissions(sInfoManager& info, u32 missions, u32 open, u16 word = 1) {
    // Writes all 11 x 4 words, with 0 for the closed ones, so nothing set earlier survives.
    // Missions count from 1 and difficulties from 0; with `open` 2, difficulties 0 and 1 are open.
    for (u32 m = 1; m <= 11; ++m) {
        for (u32 d = 0; d < 4; ++d)
            info.mGame.setClearFlag(m, d, m <= missions && d < open ? word : 0);
    }
}

struct SelectFixture : ScreenSystems {
    /// The screen of game mode `mode` over the mission table the caller filled, run past its fade-in.
    explicit SelectFixture(s32 mode, u32 missions = 11, u32 open = 4) {
        mData.writeLayout("tool\\SprLayout\\missionselect", selectItems());
        mData.writeDefinition("etc\\missionselect\\missel_00", centreDefinition());
        // Messages 751 and 752 carry the two answers that follow a decision in the campaign; the
        // click test measures 752 to find where it lies.
        start({{751, 3}, {752, 2}, {67, 2}, {68, 3}});
        sAreaManager::getInstance()->mGameMode = mode;
        openMissions(info(), missions, open);
    }
    // The hook is a global pointer. Clearing it here covers a test that returned early and left it
    // set.
    ~SelectFixture() { sMessage::spDrawTextHook = nullptr; }
    /// Creates the screen on the flow's line and runs it into the select routine.
    ListeningSelect& open() {
        // Clear words must be in place before this call, as the number of open missions is taken
        // from them. The unit manager owns the screen after addUnit, so the fixture does not
        // delete it.
        mpScreen = new ListeningSelect;
        EXPECT_TRUE(mpScreen->getSprAnm()->setDefinition("etc\\missionselect\\missel_00", &mTexture));
        sUnit::spInstance->addUnit(26, mpScreen);
        // Four frames are allowed for leaving the opening routine; the check after the loop fails
        // if that was not enough.
        for (u32 i = 0; i < 4 && mpScreen->getRoutine() != uIdMissionSelect00::RoutineSelect; ++i)
            frame();
        EXPECT_EQ(mpScreen->getRoutine(), u32(uIdMissionSelect00::RoutineSelect));
        frame();  // the first select frame
        // Sounds made while opening are dropped, so tests compare just what their own input
        // caused.
        mpScreen->mSounds.clear();
        return *mpScreen;
    }
    /// One frame with pad word `word` pressed (released the frame after) and the keys newly down.
    void frame(u32 word = 0, const std::vector<u32>& keys = {}) {
        // The word is held for this move alone, which makes repeated calls with one direction
        // separate steps and not a held button.
        mPad.hold(word);
        press(keys);
        sUnit::spInstance->move();
        release();
        mPad.hold(0);
    }
    /// One frame with the mouse at (x, y) and `buttons` newly pressed.
    void mouse(s32 x, s32 y, u32 buttons = 0, u32 held = 0) {
        mPad.hold(0);
        press({}, x, y, buttons);
        // `buttons` are those newly pressed, which make a click, while `held` is the state that a
        // drag needs. The mouse flag and the held buttons are cleared after the move, so the next
        // pad frame is not taken for mouse input.
        pad().mIsNowMouseInput = true;
        pad().mMouseButton = held;
        sUnit::spInstance->move();
        release();
        pad().mIsNowMouseInput = false;
        pad().mMouseButton = 0;
    }
    /// Frames until the screen reports a result; 0 when it did not within `limit`.
    u32 framesToStatus(u32 limit) {
        // Counts from 1, so 0 is free to mean that no result came within the limit.
        for (u32 n = 1; n <= limit; ++n) {
            frame();
            if (mpScreen->mStatus != uIdMissionSelect00::StatusSelecting)
                return n;
        }
        return 0;
    }
    uSprMap* item(const char* name) { return mpScreen->findItem(ZeText(name)); }

    TestPad mPad;
    SizedTexture mTexture{32, 32};
    ListeningSelect* mpScreen = nullptr;  // the unit manager's
};

}  // namespace

TEST(MissionSelect, theScrollBarAndItsArrowsNeedMoreThanThreeMissions) {
    for (const u32 missions : {3u, 4u}) {
        SCOPED_TRACE(missions);
        SelectFixture fixture(1, missions);
        ListeningSelect& screen = fixture.open();
        EXPECT_EQ(screen.mClearStageMax, missions);
        const bool shown = missions > 3;
        EXPECT_EQ(fixture.item("040_scrbar")->mIsDisp, shown ? 1 : 0);
        EXPECT_EQ(fixture.item("036_casor_bottom0")->mIsDisp, shown ? 1 : 0);
        EXPECT_EQ(fixture.item("034_casor_up0")->mIsDisp, 0) << "the first mission is selected";
        EXPECT_EQ(fixture.item("035_casor_up1")->mIsDisp, 1);
        // Held at the bar's bottom: the track starts 30 below the bar's top and is 0.7 of its height.
        fixture.mouse(816, 142 + 286, 0, sVelderPad::MouseLeft);
        EXPECT_EQ(screen.mSelect, shown ? 2 : 1) << "the last mission the bar reaches from row 0";
    }
}

TEST(MissionSelect, theRowsMarkTheSelectionAndMedalsAndTheMouseOnARowSelectsItAndAClickDecides) {
    SelectFixture fixture(1, 5, 4);
    // 0x1FF is bit 0, which opens the mission, plus the eight letter bits above it. Mission 2 gets
    // it on all four difficulties, mission 3 on difficulty 1 alone, so just mission 2 may show the
    // medal for all of them.
    for (u32 d = 0; d < 4; ++d)
        fixture.info().mGame.setClearFlag(2, d, 0x1FF);  // every letter on every difficulty
    fixture.info().mGame.setClearFlag(3, 1, 0x1FF);
    ListeningSelect& screen = fixture.open();
    // Row items: 0 frame, 14 left arrow, 18-21 medals, 22 the all-difficulties medal.
    const auto& rows = screen.mRow;
    EXPECT_EQ(rows[0].mItem[0].mColor, 0xFFA04B00u) << "the selected row";
    EXPECT_EQ(rows[1].mItem[0].mColor, 0xFF303030u);
    EXPECT_EQ(rows[0].mItem[14].mIsDisp, 1);
    EXPECT_EQ(rows[1].mItem[14].mIsDisp, 0) << "arrows only on the selected row";
    EXPECT_EQ(rows[1].mItem[22].mIsDisp, 1);
    EXPECT_EQ(rows[2].mItem[19].mIsDisp, 1);
    EXPECT_EQ(rows[2].mItem[18].mIsDisp, 0);
    EXPECT_EQ(rows[2].mItem[22].mIsDisp, 0);
    fixture.mouse(120, 350);  // on row 1's frame, left of its labels
    EXPECT_EQ(screen.mSelect, 2);
    EXPECT_EQ(screen.mSelectDisp, 1);
    EXPECT_EQ(screen.mSounds, std::vector<s32>({0, 40}));
    EXPECT_EQ(rows[1].mItem[0].mColor, 0xFFA04B00u);
    EXPECT_EQ(rows[0].mItem[0].mColor, 0xFF303030u);
    screen.mSounds.clear();
    // The row is already selected, so the click makes no selection sounds; it decides, and in this
    // mode that opens the game mode question.
    fixture.mouse(120, 350, sVelderPad::MouseLeft);
    EXPECT_EQ(screen.getRoutine(), u32(uIdMissionSelect00::RoutineModeChoice));
    EXPECT_EQ(screen.mSounds, std::vector<s32>({9}));
}

TEST(MissionSelect, draggingTheBarPicksTheMissionByItsPlaceOnTheTrack) {
    SelectFixture fixture(3);
    ListeningSelect& screen = fixture.open();
    EXPECT_EQ(screen.mClearStageMax, 11);
    // The handle's height is the share of missions visible at once, three rows of eleven: 3 / 11 x
    // 86016 = 23458.9, cut to 23458.
    EXPECT_EQ(fixture.item("040_scrbar")->mScaleHDTV.mH, s32(3.0f / 11.0f * 256 * 336));
    // 143 of 285.6 is just over half, and 0.5007 x 8 = 4.006 is cut to 4. One pixel higher would
    // give 3.98 and so mission 4.
    fixture.mouse(816, 142 + 143, 0, sVelderPad::MouseLeft);  // halfway: 1 + int(0.5 x 8)
    EXPECT_EQ(screen.mSelect, 5);
    EXPECT_EQ(screen.mSounds, std::vector<s32>({0, 40}));
    fixture.mouse(816, 120, 0, sVelderPad::MouseLeft);  // above the track counts as its top
    EXPECT_EQ(screen.mSelect, 1);
}

TEST(MissionSelect, downOnTheLastMissionKeepsItSilentlyAndRestartsTheChangeTimer) {
    SelectFixture fixture(1, 2);
    ListeningSelect& screen = fixture.open();
    fixture.frame(kMissionSelectPadDown);
    EXPECT_EQ(screen.mSelect, 2);
    // mSelectOld lags behind mSelect until the change timer has run down, while mSelectDisp, the
    // row on the screen, follows at once.
    EXPECT_EQ(screen.mSelectOld, 1);
    EXPECT_EQ(screen.mSelectDisp, 1);
    EXPECT_EQ(screen.mSounds, std::vector<s32>({0, 40}));
    // Ten frames outlast the change timer, which starts at 8 and loses 1 a frame here.
    for (u32 i = 0; i < 10; ++i)
        fixture.frame();
    EXPECT_EQ(screen.mSelectOld, 2) << "follows once the change timer ran out";
    screen.mSounds.clear();
    // There is no mission below, so the selection and its old value both stay. The press still
    // sets the timer back to 8, and the same frame takes 1 off.
    fixture.frame(kMissionSelectPadDown);
    EXPECT_EQ(screen.mSelect, 2);
    EXPECT_EQ(screen.mSelectOld, 2);
    EXPECT_FLOAT_EQ(screen.mChangeTimer, 7.0f) << "8, less the frame's step";
    EXPECT_TRUE(screen.mSounds.empty());
    fixture.frame(kMissionSelectPadUp);
    EXPECT_EQ(screen.mSelect, 1);
    EXPECT_EQ(screen.mSelectDisp, 0);
}

TEST(MissionSelect, theDifficultyWrapsOverTheOpenOnesAndStaysWithOnlyTheFirst) {
    const struct {
        u32 mOpen;
        u32 mWord;
        s8 mStart;
        s8 mExpected;
        bool mSound;
    } cases[] = {
        {3, kMissionSelectPadRight, 2, 0, true}, {3, kMissionSelectPadLeft, 0, 2, true},
        {4, kMissionSelectPadRight, 2, 3, true}, {1, kMissionSelectPadRight, 0, 0, false},
        {1, kMissionSelectPadLeft, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mOpen << " " << c.mWord << " " << int(c.mStart));
        SelectFixture fixture(1, 1, c.mOpen);
        ListeningSelect& screen = fixture.open();
        // Set after opening, since the constructor has already chosen a default difficulty of its
        // own.
        screen.mDifficulty = c.mStart;
        fixture.frame(c.mWord);
        EXPECT_EQ(screen.mDifficulty, c.mExpected);
        EXPECT_EQ(screen.mSounds, c.mSound ? std::vector<s32>({0}) : std::vector<s32>());
    }
}

TEST(MissionSelect, theDefaultDifficultyComesFromTheProfileAndFallsToAnOpenOne) {
    const struct {
        u32 mSignIn;
        s32 mProfile;
        u32 mOpen;
        s8 mExpected;
    } cases[] = {{0, 1, 4, 1}, {2, 1, 4, 0}, {2, 2, 4, 2}, {2, 7, 4, 1}, {2, 2, 2, 1}, {2, 2, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mSignIn << " " << c.mProfile << " " << c.mOpen);
        SelectFixture fixture(1, 1, c.mOpen);
        sStorage::spInstance->mSignInState = c.mSignIn;
        vdNet::state().mHasProfile = true;
        vdNet::state().mProfileDifficulty = c.mProfile;
        // Construction alone settles the difficulty, so the screen is built on the stack and never
        // moved.
        ListeningSelect screen;
        EXPECT_EQ(screen.mDifficulty, c.mExpected);
        // The profile and the sign-in state are global, so they are put back before the next case
        // and the next test.
        vdNet::state().mHasProfile = false;
        vdNet::state().mProfileDifficulty = -1;
        sStorage::spInstance->mSignInState = 0;
    }
}

TEST(MissionSelect, scoreAttackOpensEverythingAndAsksBeforeEasy) {
    // The table is left fully closed on purpose: all eleven missions and four difficulties must
    // come from game mode 3, not from the clear words.
    SelectFixture fixture(3, 0, 0);
    ListeningSelect& screen = fixture.open();
    EXPECT_EQ(screen.mClearStageMax, 11);
    for (u32 m = 1; m <= 11; ++m) {
        for (u32 d = 0; d < 4; ++d)
            EXPECT_EQ(screen.clearWord(m, d) & 1, 1) << m << " " << d;
    }
    screen.mDifficulty = 0;
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.getRoutine(), u32(uIdMissionSelect00::RoutineEasyConfirm));
    EXPECT_EQ(fixture.item("049_kakunin_window")->mIsDisp, 1);
    // The window item is 600 pixels wide in the layout and is shown at 1.2 times that, 720 pixels.
    EXPECT_EQ(fixture.item("049_kakunin_window")->mScaleHDTV.mW, s32(256 * 600 * 1.2f));
    fixture.frame(menu::kPadB);
    EXPECT_EQ(screen.getRoutine(), u32(uIdMissionSelect00::RoutineSelect)) << "no: back to the list";
    EXPECT_EQ(fixture.item("049_kakunin_window")->mIsDisp, 0);
    screen.mDifficulty = 2;
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.getRoutine(), u32(uIdMissionSelect00::RoutineDecide)) << "no question above easy";
    EXPECT_NE(fixture.framesToStatus(40), 0u);
    EXPECT_EQ(screen.mStatus, uIdMissionSelect00::StatusChosen);
    // The chosen difficulty is handed over in the shared game data and not just kept in the
    // screen.
    EXPECT_EQ(fixture.info().mGame.mSingleWork.mDifficulty, 2);
    // No game mode question came up on this path, so the request stays 0.
    EXPECT_EQ(screen.mModeRequest, 0);
}

TEST(MissionSelect, theCampaignAlwaysAsksTheGameModeAndOnlyTheFirstAnswerRequestsIt) {
    const struct {
        const char* mName;
        u32 mWord;
        bool mClickSecond;
        u8 mRequest;
    } cases[] = {
        {"A", menu::kPadA, false, 1}, {"B", menu::kPadB, false, 0}, {"click on the second", 0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        SelectFixture fixture(1, 2, 1);
        ListeningSelect& screen = fixture.open();
        // Moves to mission 2 first, so the result below shows that the chosen mission survives the
        // question.
        fixture.frame(kMissionSelectPadDown);
        fixture.frame(menu::kPadA);
        ASSERT_EQ(screen.getRoutine(), u32(uIdMissionSelect00::RoutineModeChoice));
        EXPECT_EQ(fixture.item("049_kakunin_window")->mIsDisp, 1);
        if (c.mClickSecond) {
            // The box of the second answer is measured rather than assumed. The text ends at x 800
            // and runs leftwards, so 800 less half its width is its middle, and y 420 lies within
            // the 24 pixel line that starts at 416.
            sMessage::Box second;
            sMessage::spInstance->getMessageLengthOffset(752, 0, second, {800, 416, 24, 24}, 0x4000);
            // An empty box would put the click on the text's edge, where a hit proves nothing.
            ASSERT_GT(second.w, 0.0f);
            fixture.mouse(s32(800 - second.w / 2), 420, sVelderPad::MouseLeft);
        } else {
            fixture.frame(c.mWord);
        }
        EXPECT_EQ(screen.getRoutine(), u32(uIdMissionSelect00::RoutineDecide));
        EXPECT_NE(fixture.framesToStatus(40), 0u);
        EXPECT_EQ(screen.mStatus, uIdMissionSelect00::StatusChosen);
        EXPECT_EQ(screen.mModeRequest, c.mRequest);
        EXPECT_EQ(screen.mSelect, 2);
        EXPECT_EQ(fixture.info().mGame.mSingleWork.mDifficulty, 0);
    }
}

TEST(MissionSelect, cancellingFadesOutAndReportsIt) {
    for (const u32 missions : {0u, 2u}) {
        SCOPED_TRACE(missions);
        SelectFixture fixture(1, missions);
        ListeningSelect& screen = fixture.open();
        // With two missions this moves the selection before the cancel; with none it must be
        // ignored, leaving the selection at 1, while the cancel after it is still accepted.
        fixture.frame(kMissionSelectPadDown);
        fixture.frame(menu::kPadB);
        EXPECT_EQ(screen.getRoutine(), u32(uIdMissionSelect00::RoutineCancel));
        EXPECT_EQ(screen.mSounds.back(), 2);
        EXPECT_NE(fixture.framesToStatus(40), 0u);
        EXPECT_EQ(screen.mStatus, uIdMissionSelect00::StatusCancelled);
        if (missions == 0) {
            EXPECT_EQ(screen.mSelect, 1) << "without missions only cancel is taken";
        }
    }
}

TEST(MissionSelect, theBonusIconsShowTheWordsLettersUpToItsLength) {
    for (const u32 mission : {10u, 1u}) {
        SCOPED_TRACE(mission);
        SelectFixture fixture(3);
        // Letters 1 and 3 of the word collected.
        fixture.info().mGame.setClearFlag(mission, 1, 1 | 0x2 | 0x8);
        ListeningSelect& screen = fixture.open();
        for (u32 i = 1; i < mission; ++i)
            fixture.frame(kMissionSelectPadDown);
        ASSERT_EQ(screen.mSelect, s8(mission));
        const std::string word = uIdMissionSelect00::bonusWord(mission);
        const u32 row = u32(screen.mSelectDisp);
        for (u32 i = 0; i < uIdMissionSelect00::kBonusIconNum; ++i) {
            // A row's items from 23 on are its bonus icons. Those past the word's length stay
            // hidden.
            const uSprMap& icon = *screen.rowItem(row, 23 + i);
            EXPECT_EQ(icon.mIsDisp, i < word.size() ? 1 : 0) << i;
            if (i >= word.size())
                continue;
            // Icons run from the word's end: in a word of eight letters icon 0 shows letter 8 and
            // icon 7 letter 1. A collected letter's sprite is its character code less 5, so 'S'
            // (83) gives 78; an uncollected one shows 86.
            const u32 letter = u32(word.size()) - i;
            const u16 expected = letter == 1 || letter == 3 ? u16(word[letter - 1] - 5) : 86;
            EXPECT_EQ(icon.mSprId, expected) << i;
        }
    }
}

TEST(MissionSelect, theInfoLineOfLanguage2PutsTheNameBesideTheNumber) {
    // The hook is a plain function pointer, so its lambda cannot capture. It reaches the vector of
    // the current pass through this static pointer, which is reset once the pass has read it.
    static std::vector<sMessage::Box>* spNumbers = nullptr;
    for (const u32 language : {1u, 2u}) {
        SCOPED_TRACE(language);
        SelectFixture fixture(1, 2);
        ListeningSelect& screen = fixture.open();
        std::vector<sMessage::Box> numbers;  // no longer than the fixture's heaps
        spNumbers = &numbers;
        sMessage::spDrawTextHook = [](const char* text, const sMessage::Box& box,
                                      const sMessage::TextStyle&) {
            // Just texts holding a 1 are kept, which singles out the number of the selected
            // mission 1; exactly one such text is expected.
            if (std::string(text).find('1') != std::string::npos)
                spNumbers->push_back(box);
        };
        screen.drawInfoLine(nullptr, language);
        // Unhooked before the first assertion, so a failing one cannot leave the hook writing to a
        // vector that is gone.
        sMessage::spDrawTextHook = nullptr;
        ASSERT_EQ(numbers.size(), 1u);
        sMessage::Box label;
        sMessage::spInstance->getMessageLengthOffset(350, 0, label, {96, 560, 24, 24}, 0x4000);
        // Language 2 puts the number at a fixed x of 222; language 1 puts it right after the
        // label, at 96 plus the label's measured width.
        EXPECT_FLOAT_EQ(numbers[0].x, language == 2 ? 222.0f : 96.0f + label.w);
        EXPECT_FLOAT_EQ(numbers[0].y, 560.0f);
        spNumbers = nullptr;
    }
}

TEST(MissionSelect, killingTakesTheFadeAlong) {
    SelectFixture fixture(1, 1);
    ListeningSelect screen;
    ASSERT_NE(screen.mpFade, nullptr);
    // Copied first because kill() clears the screen's own pointer. The fade can still be read
    // afterwards, since at that point its removal is merely requested.
    uFade* fade = screen.mpFade;
    screen.kill();
    EXPECT_EQ(fade->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(screen.mpFade, nullptr);
}

TEST(MissionSelect, withoutItsLayoutTheScreenStaysInert) {
    // Uses the bare systems without the fixture, so no layout file is written. The screen then
    // makes no fade, never leaves its selecting status and refuses to draw.
    ScreenSystems systems;
    systems.start();
    uIdMissionSelect00 screen;
    EXPECT_EQ(screen.mpFade, nullptr);
    screen.move();
    screen.move();
    EXPECT_EQ(screen.mStatus, uIdMissionSelect00::StatusSelecting);
    EXPECT_FALSE(screen.canDraw(nullptr));
}

TEST(MissionSelect, clearWordsFromASaveWithEveryBitSetOpenAndCompleteTheElevenMissionsAndNoMore) {
    // Every letter bit of the longest word and the bits past it: the letters past a word's length are
    // never looked at, and the selection and the difficulty stay within the tables.
    SelectFixture fixture(1, 11, 4);
    // Overwrites the fixture's table before the screen is made, so that the screen reads the full
    // words.
    openMissions(fixture.info(), 11, 4, 0xFFFF);
    ListeningSelect& screen = fixture.open();
    EXPECT_EQ(screen.mClearStageMax, 11);
    // Ten presses reach mission 11; the other four must leave the selection there.
    for (u32 i = 0; i < 14; ++i)
        fixture.frame(kMissionSelectPadDown);
    EXPECT_EQ(screen.mSelect, 11);
    // With four difficulties open five presses go round the end at least once, whatever the start.
    for (u32 i = 0; i < 5; ++i)
        fixture.frame(kMissionSelectPadRight);
    EXPECT_GE(screen.mDifficulty, 0);
    EXPECT_LE(screen.mDifficulty, 3);
    const std::string word = uIdMissionSelect00::bonusWord(11);
    // Eight letters take up bits 1 to 8 of the clear word, so the seven bits above them belong to
    // no letter.
    EXPECT_EQ(word, "STARDUST");
    const u32 row = u32(screen.mSelectDisp);
    for (u32 i = 0; i < uIdMissionSelect00::kBonusIconNum; ++i) {
        const uSprMap& icon = *screen.rowItem(row, 23 + i);
        EXPECT_EQ(icon.mIsDisp, 1) << i;
        EXPECT_EQ(icon.mSprId, u16(word[word.size() - i - 1] - 5)) << i;
    }
    // Words shorter than eight letters have still more bits set past their end, and these must not
    // keep a mission from counting as complete.
    for (u32 m = 1; m <= uIdMissionSelect00::kMissionNum; ++m) {
        for (u32 d = 0; d < 4; ++d)
            EXPECT_EQ(screen.mComplete[m][d], 1) << m << " " << d;
    }
}
