/*
 * Plays the game-over screen from its banner to the player's answer. A red line sweeps in, a wait
 * follows, then a menu offers retry, restart and quit. A choice either ends the screen, leaving
 * mStatus at 1 and the row in mSelect, or first opens a warning to confirm. The area manager's
 * game mode decides which rows are offered and whether the warning comes up. Pad and mouse input
 * is set before a move and cleared after it, so it lasts one frame.
 */
#include "uIdContinue00.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "cSprAnm.h"
#include "sAreaManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr u32 kContinuePadUp = 0x10, kContinuePadDown = 0x40;

using ListeningContinue = Listening<uIdContinue00>;

/// The game-over layout: the rows' texts 256 x 32 at x 512 and y 360 + 48 row (one texel of sprite 0
/// scaled), the red line 1280 wide.
std::vector<ItemSpec> continueItems() {
    // Scales count 256 as 1 and the sprite part is one texel, so px(256), which is 65536,
    // stretches it to 256 pixels.
    const auto px = [](s32 n) { return 256 * n; };
    std::vector<ItemSpec> items = {{"006_retry00", 0, 512, 360, px(256), px(32), 0, 0xFF808080},
                                   {"016_restart00", 0, 512, 408, px(256), px(32), 0, 0xFF808080},
                                   {"008_quit00", 0, 512, 456, px(256), px(32), 0, 0xFF808080},
                                   {"003_redline", 0, 0, 300, px(1280), px(4)},
                                   {"010_casor00", 0, 480, 372, px(16), px(16), 0, 0x80FFFFFF}};
    for (const char* name :
         {"000_koushibg", "001_barbg_top", "002_barbg_bottom", "004_title00", "005_title01", "007_retry01",
          "017_restart01", "009_quit01", "013_menubar00", "014_menubar01", "015_menubar02", "011_casor01",
          "012_casor02", "020_casor10", "021_casor11", "018_textarea", "019_keikoku"})
        items.push_back({name, 0, 40, 40});
    return items;
}

struct ContinueFixture : ScreenSystems {
    explicit ContinueFixture(s32 gameMode) {
        mData.writeLayout("tool\\SprLayout\\gameover00", continueItems());
        mData.writeDefinition("etc\\gameflow\\gameflow_00", centreDefinition());
        start({{752, 2}});
        // The mode has to be set before the screen is built, because the first row is picked
        // during construction: in mode 2 mSelect is 1 before any frame has run.
        sAreaManager::getInstance()->mGameMode = gameMode;
        mpScreen = std::make_unique<ListeningContinue>();
        EXPECT_TRUE(mpScreen->getSprAnm()->setDefinition("etc\\gameflow\\gameflow_00", &mTexture));
    }
    void frame(u32 word = 0) {
        mPad.hold(word);
        mpScreen->move();
        release();
        mPad.hold(0);
    }
    // Buttons and movement are separate inputs. Passing moved puts 3 into the pad's movement,
    // which lets a test tell a mouse that rests on a row from one that has just come to it.
    void mouse(s32 x, s32 y, u32 buttons, bool moved) {
        mPad.hold(0);
        press({}, x, y, buttons);
        pad().mMouseMove[0] = moved ? 3 : 0;
        mpScreen->move();
        release();
        pad().mMouseMove[0] = 0;
    }
    /// Runs the banner and the wait into the menu.
    void toMenu() {
        // The limit of 80 frames leaves room for the banner's 41 steps and the wait, and keeps a
        // stuck screen from hanging the test. Sounds made on the way are dropped afterwards, so
        // later checks see the menu's alone.
        for (u32 i = 0; i < 80 && mpScreen->getPhase() != uIdContinue00::PhaseMenu; ++i)
            frame();
        ASSERT_EQ(mpScreen->getPhase(), u32(uIdContinue00::PhaseMenu));
        mpScreen->mSounds.clear();
    }

    TestPad mPad;
    SizedTexture mTexture{32, 32};
    // As the last member it is destroyed first, before the texture given to its definition and the
    // systems in the base.
    std::unique_ptr<ListeningContinue> mpScreen;
};

}  // namespace

TEST(ContinuePrompt, theBannerLineSweepsInAndShowsTheGaugesAgain) {
    ContinueFixture fixture(0);
    ListeningContinue& screen = *fixture.mpScreen;
    // The bit is raised by hand so that the second frame can be seen to clear it.
    fixture.mMain.mStatusFlag = 0x400000;
    fixture.frame();  // the first frame
    EXPECT_EQ(screen.mSounds, std::vector<s32>({30}));
    EXPECT_EQ(screen.findItem(ZeText("003_redline"))->mPosHDTV.mX, -1280);
    fixture.frame();
    EXPECT_EQ(fixture.mMain.mStatusFlag & 0x400000u, 0u);
    EXPECT_EQ(screen.findItem(ZeText("003_redline"))->mPosHDTV.mX, -1248);
    // The frame above was already one step, so the count starts at 1. From -1280 in steps of 32
    // the line reaches 0 after 40; the phase ends on step 41, when it would go past, and the
    // position is held at 0.
    u32 frames = 1;
    while (screen.getPhase() == uIdContinue00::PhaseBanner && frames < 100) {
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 41u) << "past 0 after 41 steps of 32";
    EXPECT_EQ(screen.findItem(ZeText("003_redline"))->mPosHDTV.mX, 0);
    EXPECT_EQ(screen.findItem(ZeText("004_title00"))->mIsDisp, 1);
}

TEST(ContinuePrompt, inTrialBattleTheMenuOffersRestartAndQuitAndEndsAtOnce) {
    ContinueFixture fixture(2);
    ListeningContinue& screen = *fixture.mpScreen;
    EXPECT_EQ(screen.mSelect, 1);
    fixture.toMenu();
    EXPECT_EQ(screen.findItem(ZeText("006_retry00"))->mIsDisp, 0);
    EXPECT_EQ(screen.findItem(ZeText("016_restart00"))->mPosHDTV.mY, 360) << "in Retry's place";
    // The cursor follows the shifted row: 368 is 8 below the top of Restart at 360.
    EXPECT_EQ(screen.findItem(ZeText("010_casor00"))->mPosHDTV.mY, 320 + 48);
    // Rows 1 and 2 are left, so up from 1 wraps to 2 and down from 2 goes back to 1, with row 0
    // skipped both ways.
    fixture.frame(kContinuePadUp);
    EXPECT_EQ(screen.mSelect, 2);
    fixture.frame(kContinuePadDown);
    EXPECT_EQ(screen.mSelect, 1);
    fixture.frame(kContinuePadUp);
    // Quit is taken here without the warning it brings up in mode 0, so one press leads straight
    // to PhaseDone.
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.mStatus, 1);
    EXPECT_EQ(screen.mSelect, 2);
    EXPECT_FALSE(screen.mIsWarningDisp);
    EXPECT_EQ(fixture.mMain.mStatusFlag & 0x4000u, 0x4000u) << "the game's sound muted";
    EXPECT_EQ(screen.getPhase(), u32(uIdContinue00::PhaseDone));
}

TEST(ContinuePrompt, retryEndsAtOnceAndRestartAndQuitAskFirst) {
    const struct {
        u8 mSelect;
        bool mWarns;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mSelect));
        ContinueFixture fixture(0);
        ListeningContinue& screen = *fixture.mpScreen;
        fixture.toMenu();
        // Mode 0 starts on row 0, so the number of presses equals the row wanted.
        for (u8 i = 0; i < c.mSelect; ++i)
            fixture.frame(kContinuePadDown);
        fixture.frame(menu::kPadA);
        EXPECT_EQ(screen.mIsWarningDisp, c.mWarns);
        EXPECT_EQ(screen.mStatus, c.mWarns ? 0 : 1);
        if (!c.mWarns)
            continue;
        EXPECT_EQ(screen.findItem(ZeText("019_keikoku"))->mIsDisp, 1);
        // A click on No goes back to the menu; a click anywhere else confirms.
        sMessage::Box no;
        // Message 752 is measured from the point where No stands, so the click below lands in the
        // middle of its width and 8 below its top.
        sMessage::spInstance->getMessageLengthOffset(752, 0, no, {708, 388, 24, 24}, 0x4000);
        fixture.mouse(s32(708 + no.w / 2), 396, sVelderPad::MouseLeft, false);
        EXPECT_EQ(screen.getPhase(), u32(uIdContinue00::PhaseMenu));
        EXPECT_FALSE(screen.mIsWarningDisp);
        EXPECT_EQ(screen.mSounds.back(), 2);
        // Going back kept the row, so A alone brings the warning up again.
        fixture.frame(menu::kPadA);
        fixture.mouse(100, 100, sVelderPad::MouseLeft, false);
        EXPECT_EQ(screen.mStatus, 1);
        EXPECT_EQ(screen.mSelect, c.mSelect);
    }
}

TEST(ContinuePrompt, aRestingMouseDoesNotSelectButAClickSelectsAndDecides) {
    ContinueFixture fixture(0);
    ListeningContinue& screen = *fixture.mpScreen;
    fixture.toMenu();
    // Quit's row covers x 512 to 768 and y 456 to 488, so the pointer is on it. Without movement
    // it must leave the selection alone, or a resting mouse would override the pad.
    fixture.mouse(600, 470, 0, false);  // on Quit
    EXPECT_EQ(screen.mSelect, 0);
    fixture.mouse(600, 420, 0, true);  // moved onto Restart
    EXPECT_EQ(screen.mSelect, 1);
    EXPECT_EQ(screen.mSounds, std::vector<s32>({0}));
    // A click needs no movement: y 370 is in Retry's row, 360 to 392, and the one frame both
    // selects and decides.
    fixture.mouse(600, 370, sVelderPad::MouseLeft, false);  // a click on Retry
    EXPECT_EQ(screen.mSelect, 0);
    EXPECT_EQ(screen.mStatus, 1);
}

TEST(ContinuePrompt, inTrialBattleAClickInRetrysPlaceTakesRestartThatSitsThere) {
    ContinueFixture fixture(2);
    ListeningContinue& screen = *fixture.mpScreen;
    fixture.toMenu();
    // Both rows cover y 360 to 392 in this mode, so the hit test has to pass over the hidden one.
    fixture.mouse(600, 370, sVelderPad::MouseLeft, false);  // the hidden Retry lies under Restart
    EXPECT_EQ(screen.mSelect, 1);
    EXPECT_EQ(screen.mStatus, 1);
    EXPECT_FALSE(screen.mIsWarningDisp);
}

TEST(ContinuePrompt, theWarningTextFollowsTheChoiceTheGameModeAndTheNoSaveMark) {
    const struct {
        u32 mSelect;
        s32 mMode;
        bool mNoSave;
        s32 mText;
        f32 mY;
    } cases[] = {{1, 0, false, 537, 298}, {2, 0, false, 538, 298}, {2, 0, true, 534, 308},
                 {2, 1, false, 539, 308}, {2, 3, true, 539, 308},  {2, 4, false, 539, 308}};
    // Restart has text 537. Quit's text depends on the mode first: in mode 0 the no-save mark
    // swaps 538 for 534, while modes 1, 3 and 4 give 539, in mode 3 even with the mark set. The
    // height comes back through y: 298 for 537 and 538, 308 for the others.
    for (const auto& c : cases) {
        f32 y = 0.0f;
        EXPECT_EQ(uIdContinue00::warningMessage(c.mSelect, c.mMode, c.mNoSave, y), c.mText)
            << c.mSelect << c.mMode;
        EXPECT_FLOAT_EQ(y, c.mY) << c.mSelect << c.mMode;
    }
}
