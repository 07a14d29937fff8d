/*
 * Drives the trial-battle screen frame by frame and checks what it shows, which sounds it plays
 * and in which status it ends. The fixture writes the layout and definition, fills in the trial's
 * work, then builds the screen and hands it to the unit manager, whose move() advances it. Tests
 * run frames until the screen stops presenting, press a button or key, and run on to an end
 * status. Drawing tests call canDraw() directly and read item flags or hooked texts. Storage,
 * network link and text hook are shared state, so the fixture's destructor resets what was set
 * there.
 */
#include "uIdTrialBattle00.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "cSprAnm.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

using ListeningTrial = Listening<uIdTrialBattle00>;

// Builds the screen's layout. The marks start at y 200, the base from which their rise is
// measured: a shift of -8 leaves 023_mark1 at y 192.
std::vector<ItemSpec> trialItems() {
    std::vector<ItemSpec> items = {{"015_line1", 0, 0, 300}, {"016_line2", 0, 0, 420}};
    for (const char* name :
         {"013_koushi-tate", "014_koushi-yoko", "000_title",           "001_title2",  "054_mission",
          "055_mission2",    "056_last",        "057_last2",           "008_ring0",   "009_ring1",
          "010_ring-back",   "017_waku1",       "019_mission-no-titl", "069_black_d", "058_s01a",
          "059_s01a2",       "022_mark0",       "023_mark1",           "024_mark2",   "025_mark3",
          "026_mark4",       "027_mark5",       "060_mark6",           "061_mark7",   "070_mark8",
          "071_mark9",       "072_mark10",      "073_mark11"})
        items.push_back({name, 0, 40, 200});
    for (const char* name : {"028_root01a", "030_root02b", "029_root02a", "033_root03c", "032_root03b",
                             "031_root03a", "038_root04e", "037_root04d", "036_root04c", "035_root04b",
                             "034_root04a", "039_root05a", "040_root05b"})
        items.push_back({name, 0, 900, 300, 256, 256, 0, 0xC0FFFFFF});
    // The strings are static because the items receive pointers from c_str(). A local array would
    // die on return and leave dangling pointers in whatever keeps them.
    static std::string links[13];
    for (u32 i = 0; i < 13; ++i) {
        // The prefix counts from 41 while the number counts from 01 and is padded to two digits: i
        // = 0 gives 41_line01, i = 8 gives 49_line09, i = 9 gives 50_line10 and i = 12 gives
        // 53_line13.
        links[i] = std::to_string(41 + i) + "_line" + (i < 9 ? "0" : "") + std::to_string(i + 1);
        items.push_back({links[i].c_str(), 0, 900, 300, 256, 256, 0, 0xA0FFFFFF});
    }
    return items;
}

// Construction order matters here: files, messages and the trial's work come first and the screen
// last, so that it finds all of them in place.
struct TrialFixture : ScreenSystems {
    /// The screen of kind `kind` with the battles `cleared` and the next battle's bit `next`; every message
    /// exists.
    TrialFixture(u16 kind, u16 cleared, u16 next) {
        mData.writeLayout("tool\\SprLayout\\trial00", trialItems());
        mData.writeDefinition("etc\\intermission\\trbtl_00", centreDefinition());
        std::map<s32, u32> glyphs;
        // Each number from 420 to 2047 gets an entry, so no message the screen asks for within
        // that range is absent from the map.
        for (s32 n = 420; n <= 2047; ++n)
            glyphs[n] = 2;
        start(glyphs, 2100);
        cInfoGame::TrialWork& trial = info().mGame.mTrialWork;
        // These three values are the trial as the screen reads it: the kind, one bit per cleared
        // battle, and the bit of the next battle.
        trial.mClass = kind;
        trial.mRoute = cleared;
        trial.mGrade = next;
        // No save operation runs here: the screen only waits for one.
        zeCast<sVelderStorage>(sStorage::spInstance)->setSaveDeclined(true);
        mpScreen = new ListeningTrial;
        // From here the manager advances the screen. The fixture keeps only a plain pointer for
        // looking at it and does not delete it.
        sUnit::spInstance->addUnit(26, mpScreen);
    }
    // Puts back the hook, the link value of -1, the sign-in state and the storage's declining of
    // saves. A value left behind could reach the next test.
    ~TrialFixture() {
        sMessage::spDrawTextHook = nullptr;
        vdNet::programModule().mLive.config().mLink = -1;
        sStorage::spInstance->mSignInState = 0;
        zeCast<sVelderStorage>(sStorage::spInstance)->setSaveDeclined(false);
    }
    // Runs one move with the given pad word and keys and lets both go afterwards, so that no input
    // is carried into the next frame.
    void frame(u32 word = 0, const std::vector<u32>& keys = {}) {
        mPad.hold(word);
        press(keys);
        sUnit::spInstance->move();
        release();
        mPad.hold(0);
    }
    /// Frames until the screen chooses; false when it did not within `limit`.
    bool toChoice(u32 limit = 600) {
        // The loop ends on any status other than presenting, so the result is compared with
        // choosing: a screen that went elsewhere counts as a failure too.
        for (u32 n = 0; n < limit && mpScreen->mStatus == uIdTrialBattle00::StatusPresenting; ++n)
            frame();
        return mpScreen->mStatus == uIdTrialBattle00::StatusChoosing;
    }
    /// Frames until the screen has ended (4 or 6).
    void runToEnd(u32 limit = 100) {
        // Running out of frames is not reported here, so callers compare the status themselves
        // afterwards.
        for (u32 n = 0; n < limit && mpScreen->mStatus != uIdTrialBattle00::StatusFinished &&
                        mpScreen->mStatus != uIdTrialBattle00::StatusOnline;
             ++n)
            frame();
    }
    // Sets the three conditions on which the online path depends. Call it before the screen starts
    // choosing. Here the link is written as 1 or 0, while the destructor puts back -1.
    void online(bool link, u32 signIn, u8 difficulty) {
        vdNet::programModule().mLive.config().mLink = link ? 1 : 0;
        sStorage::spInstance->mSignInState = signIn;
        info().mGame.mSingleWork.mDifficulty = difficulty;
    }

    TestPad mPad;
    ListeningTrial* mpScreen = nullptr;  // the unit manager's
};

// The text hook is a lambda without captures, so the list it fills has to be reached through a
// pointer outside it. The pointer is set only around the draw call.
std::vector<std::string>* spTrialBattleTexts = nullptr;

}  // namespace

TEST(TrialBattle, betweenBattlesTheMarksRiseByKindAndTheNextBattlesListIsChosenByTheNextBattle) {
    // Kind 3 ends with 13 lines and the other kinds with 11. Kind 0 has no next battle and no
    // rise, so its mark stays at y 200 while the others stand at 192.
    const struct {
        u16 mKind, mNextBit;
        u32 mLines;      // record lines and the next battle's list
        s32 mFirstMark;  // pair 0's shift
    } cases[] = {{2, 1u << 1, 11, -8}, {3, 1u << 4, 13, -8}, {5, 1u << 7, 11, -8}, {0, 0, 11, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mKind);
        TrialFixture fixture(c.mKind, 1, c.mNextBit);
        ListeningTrial& screen = *fixture.mpScreen;
        ASSERT_TRUE(fixture.toChoice());
        EXPECT_EQ(screen.mDrawMessIdx, c.mLines);
        const u32 count = screen.getLineNum();
        EXPECT_EQ(count, c.mLines);
        // Index 5 and the last index hold the same messages in all four cases, whether the list
        // has 11 or 13 lines.
        EXPECT_EQ(screen.getLine(5), 1506);
        EXPECT_EQ(screen.getLine(count - 1), 1530);
        const uSprMap* mark = screen.findItem(ZeText("023_mark1"));
        EXPECT_EQ(mark->mIsDisp, 1);
        EXPECT_EQ(mark->mPosHDTV.mY, 200 + c.mFirstMark);
        EXPECT_EQ(screen.findItem(ZeText("069_black_d"))->mIsDisp, 1);
        // Going on fades the screen out to 4.
        fixture.frame(menu::kPadA);
        EXPECT_EQ(screen.mStatus, uIdTrialBattle00::StatusFading);
        EXPECT_EQ(screen.mSounds.back(), 9);
        fixture.runToEnd();
        EXPECT_EQ(screen.mStatus, uIdTrialBattle00::StatusFinished);
    }
}

// Both kinds run through the same trial and differ only in how often sound 27 is heard: 11 times
// for kind 4, but 5 times for kind 5. The 6 silent ones belong to the next battles' list.
TEST(TrialBattle, onKindFiveTheNextBattlesAppearWithoutTheirSound) {
    for (const u16 kind : {4, 5}) {
        TrialFixture fixture(kind, 1, 1u << 2);
        ASSERT_TRUE(fixture.toChoice());
        u32 lineSounds = 0;
        for (const s32 sound : fixture.mpScreen->mSounds)
            lineSounds += sound == 27;
        EXPECT_EQ(lineSounds, kind == 5 ? 5u : 11u) << kind;
    }
}

TEST(TrialBattle, decideRevealsTheRunningBlockAtOnce) {
    TrialFixture fixture(1, 0, 1);
    ListeningTrial& screen = *fixture.mpScreen;
    // Watching the status as well ends the loop if the screen stops presenting before step 7. The
    // assertion after it then reports the wrong step instead of the test hanging.
    while (screen.getStep() < 7 && screen.mStatus == 0)
        fixture.frame();
    ASSERT_EQ(screen.getStep(), 7u);
    EXPECT_EQ(screen.mDrawMessIdx, 4u) << "block 0 is lines 0-3";
    // Waits for the first line of block 1, so that the button falls in the middle of a running
    // block. One press then takes the count from 5 straight to 9 and the step from 7 to 8.
    while (screen.mDrawMessIdx == 4)
        fixture.frame();
    EXPECT_EQ(screen.mDrawMessIdx, 5u);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.mDrawMessIdx, 9u) << "block 1 is lines 4-8";
    EXPECT_EQ(screen.getStep(), 8u);
    ASSERT_TRUE(fixture.toChoice());
    EXPECT_EQ(screen.mDrawMessIdx, 15u);
}

TEST(TrialBattle, theOnlinePathIsOfferedOnlyAfterTheLastBattleOffEasyWithTheLinkUpAndSignedInOnline) {
    // The path needs the link, a sign-in state of 2 or 3 and a difficulty other than 0. Each
    // refused row breaks exactly one of these: difficulty 0, no link, sign-in state 1, sign-in
    // state 0.
    const struct {
        bool mLink;
        u32 mSignIn;
        u8 mDifficulty;
        bool mOffered;
    } cases[] = {{true, 2, 1, true},   {true, 3, 3, true},  {true, 2, 0, false},
                 {false, 2, 1, false}, {true, 1, 1, false}, {true, 0, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mLink << c.mSignIn << int(c.mDifficulty));
        TrialFixture fixture(6, 0x801, 1u << 13);
        fixture.online(c.mLink, c.mSignIn, c.mDifficulty);
        ListeningTrial& screen = *fixture.mpScreen;
        ASSERT_TRUE(fixture.toChoice());
        EXPECT_EQ(uIdTrialBattle00::isOnlineOffered(), c.mOffered);
        fixture.frame(0, {88});  // X
        // Where the path is offered, the single X key above has already made the choice. Otherwise
        // neither the key nor the pad's X may leave the choosing status, and the A button takes
        // the ordinary way on.
        if (!c.mOffered) {
            EXPECT_EQ(screen.mStatus, uIdTrialBattle00::StatusChoosing) << "the X key does nothing";
            fixture.frame(menu::kPadX);
            EXPECT_EQ(screen.mStatus, uIdTrialBattle00::StatusChoosing);
            fixture.frame(menu::kPadA);
        }
        EXPECT_EQ(screen.mStatus, uIdTrialBattle00::StatusSaving);
        // The request has to outlast the save, because it decides the end status: 1 leads to
        // online, 0 to finished.
        EXPECT_EQ(screen.mOnlineRequest, c.mOffered ? 1 : 0);
        fixture.runToEnd();
        EXPECT_EQ(screen.mStatus,
                  c.mOffered ? uIdTrialBattle00::StatusOnline : uIdTrialBattle00::StatusFinished);
    }
}

TEST(TrialBattle, theSaveWaitsWhileTheStorageRunsAndClosesItsAlertAfterwards) {
    TrialFixture fixture(6, 0x801, 1u << 13);
    ListeningTrial& screen = *fixture.mpScreen;
    auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
    ASSERT_NE(storage, nullptr);
    // Undoes the fixture's declining of saves, since this test needs a save to be requested for
    // real.
    storage->setSaveDeclined(false);
    ASSERT_TRUE(fixture.toChoice());
    fixture.frame(menu::kPadA);
    ASSERT_EQ(screen.mStatus, uIdTrialBattle00::StatusSaving);
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(storage->mOperation, sVelderStorage::OpSave) << "a save requested";
    // Sets the busy flag by hand to play a running save. As long as it stays set, ten frames must
    // not move the screen out of its saving status.
    storage->mIsBusy = 1;  // a save running
    for (u32 i = 0; i < 10; ++i)
        fixture.frame();
    EXPECT_EQ(screen.mStatus, uIdTrialBattle00::StatusSaving);
    storage->mIsBusy = 0;
    // The alert state is zeroed first, so the 1 read afterwards can only have been written by the
    // screen.
    fixture.info().mAlertState = 0;
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(screen.mStatus, uIdTrialBattle00::StatusFading);
    EXPECT_EQ(fixture.info().mAlertState, 1) << "the alert is asked to close";
    for (u32 i = 0; i < 60 && screen.mStatus == uIdTrialBattle00::StatusFading; ++i)
        fixture.frame();
    EXPECT_EQ(screen.mStatus, uIdTrialBattle00::StatusFinished) << "the fade ends with 4";
}

TEST(TrialBattle, theTrialsWorkGivesTheClearedAndNextBattles) {
    // The mission number is the position of the highest cleared bit: 0x25 has bits 0, 2 and 5 and
    // gives 5, and 0x1801 gives 12. The next number is the position of a single bit, so 1 << 3
    // gives 3. Two bits at once, as in 0x6, give 0, and so does bit 13.
    const struct {
        u16 mCleared, mNext;
        u16 mMissionNo, mNextNo;
    } cases[] = {
        {0, 0, 0, 0}, {1, 2, 0, 1}, {0x25, 1u << 3, 5, 3}, {0x1801, 1u << 13, 12, 0}, {0x3, 0x6, 1, 0}};
    for (const auto& c : cases) {
        TrialFixture fixture(3, c.mCleared, c.mNext);
        fixture.mpScreen->readTrial(fixture.info().mGame);
        EXPECT_EQ(fixture.mpScreen->mMissionNo, c.mMissionNo) << c.mCleared;
        EXPECT_EQ(fixture.mpScreen->mNextMissionNo, c.mNextNo) << c.mNext << " has exactly one bit or none";
        EXPECT_EQ(fixture.mpScreen->mTrialBattleNo, 3);
    }
}

// The rows fit a rate of 5394.582 / 180 = 29.9699 frames a second, with seconds cut off rather
// than rounded: 1798 frames are 59.99 seconds and show 0:59. Long times stop at 999:59, and
// negative or NaN times show 0:00.
TEST(TrialBattle, timesShowMinutesAndSecondsUpTo999Minutes59) {
    const struct {
        f32 mFrames;
        const char* mShown;  // minutes, ":", tens, ones as drawn from the right
    } cases[] = {{0.0f, "0:00"},      {1798.0f, "0:59"}, {5394.582f, "3:00"},    {1.0e9f, "999:59"},
                 {1.0e12f, "999:59"}, {-50.0f, "0:00"},  {std::nanf(""), "0:00"}};
    for (const auto& c : cases) {
        TrialFixture fixture(6, 0, 1u << 13);
        fixture.info().mGame.mTrialWork.mTime = c.mFrames;
        ListeningTrial& screen = *fixture.mpScreen;
        fixture.frame();
        screen.mIsDrawMess[1] = true;
        std::vector<std::string> texts;
        spTrialBattleTexts = &texts;
        sMessage::spDrawTextHook = [](const char* text, const sMessage::Box&, const sMessage::TextStyle&) {
            spTrialBattleTexts->push_back(text);
        };
        screen.canDraw(nullptr);
        sMessage::spDrawTextHook = nullptr;
        spTrialBattleTexts = nullptr;
        ASSERT_EQ(texts.size(), 4u);
        // Drawing runs from right to left, so the texts are joined backwards. For 0:59 they arrive
        // as "9", "5", ":" and "0". The minutes are a single text even with three digits.
        EXPECT_EQ(texts[3] + texts[2] + texts[1] + texts[0], c.mShown) << c.mFrames;
    }
}

TEST(TrialBattle, theRouteMapShowsTheClearedBattlesAndOnTheLastScreenOnlyWhenOneWasCleared) {
    // 0x5 has bits 0 and 2, so battles 0 and 2 are shown and battle 1 between them stays hidden.
    // With nothing cleared, battles 0 and 2 are hidden as well.
    for (const u16 cleared : {0, 0x5}) {
        TrialFixture fixture(6, cleared, 1u << 13);
        ListeningTrial& screen = *fixture.mpScreen;
        fixture.frame();
        screen.canDraw(nullptr);
        EXPECT_EQ(screen.mDataRoot[0].mIsDisp, cleared ? 1 : 0);
        EXPECT_EQ(screen.mDataRoot[2].mIsDisp, cleared ? 1 : 0);
        EXPECT_EQ(screen.mDataRoot[1].mIsDisp, 0);
    }
    // Between battles bit 2 shows link 0, and bit 4 link 3 once bit 2 is set.
    TrialFixture fixture(3, 0x15, 1u << 5);
    ListeningTrial& screen = *fixture.mpScreen;
    fixture.frame();
    // The links are hidden after the frame, so whatever is visible later was switched on by
    // canDraw() alone.
    for (uSprMap& link : screen.mDataLine)
        link.mIsDisp = 0;
    screen.canDraw(nullptr);
    EXPECT_EQ(screen.mDataLine[0].mIsDisp, 1);
    EXPECT_EQ(screen.mDataLine[3].mIsDisp, 1);
    EXPECT_EQ(screen.mDataLine[4].mIsDisp, 0);
    EXPECT_EQ(screen.mDataRoot[5].mIsDisp, 1) << "the next battle blinks";
}

TEST(TrialBattle, eachClearedBattleShowsItsRouteLinkAndTheForksFollowTheEarlierBattle) {
    // Three battles have two possible links, chosen by an earlier battle. Bit 4 shows link 4, or
    // link 3 once bit 2 is set. Bit 7 shows link 11, or 10 with bit 4. Bit 9 shows link 8, or 7
    // with bit 5.
    const struct {
        u16 mCleared;
        std::vector<u32> mLinks;
    } cases[] = {
        {0x2, {1}},   {0x4, {0}},      {0x8, {5}},   {0x10, {4}},     {0x14, {0, 3}},
        {0x20, {2}},  {0x40, {12}},    {0x80, {11}}, {0x90, {4, 10}}, {0x100, {9}},
        {0x200, {8}}, {0x220, {2, 7}}, {0x400, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mCleared);
        TrialFixture fixture(3, c.mCleared, 1u << 12);
        ListeningTrial& screen = *fixture.mpScreen;
        fixture.frame();
        for (uSprMap& link : screen.mDataLine)
            link.mIsDisp = 0;
        screen.canDraw(nullptr);
        std::vector<u32> shown;
        // Links are collected in index order, so the expected lists above have to be ascending.
        for (u32 i = 0; i < uIdTrialBattle00::kBattleNum; ++i) {
            if (screen.mDataLine[i].mIsDisp)
                shown.push_back(i);
        }
        EXPECT_EQ(shown, c.mLinks);
    }
}

TEST(TrialBattle, killingTakesTheFadeAlong) {
    TrialFixture fixture(2, 1, 2);
    ListeningTrial& screen = *fixture.mpScreen;
    // The pointer is kept first because kill() clears mpFade. The fade itself is only asked to
    // end, so its state can still be read afterwards.
    uFade* fade = screen.mpFade;
    ASSERT_NE(fade, nullptr);
    screen.kill();
    EXPECT_EQ(screen.mpFade, nullptr);
    EXPECT_EQ(fade->getState(), u32(cUnit::StateKillRequested));
}
