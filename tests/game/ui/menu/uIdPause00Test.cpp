/*
 * Exercises the pause menu from the request that opens it to the choice or the closing that ends
 * it, and checks its effect on the game's status flags, the unit lines and the shared information.
 * PauseFixture runs only the menu's first frame, so a test begins in the waiting state and uses
 * open() to bring the menu up. An input delay of ten frames follows, and waitDelay() passes it
 * where a test needs it over. The tests of the hidden sequences enter the menu's own step tables,
 * wait out a second delay and then confirm. The stage number is static, so the fixture clears it
 * when it goes.
 */
#include "uIdPause00.h"
#include "ScreenTestSupport.h"
#include "ZeRegistry.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "cSprAnm.h"
#include "sApp.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"
#include "uIdOption01.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<ItemSpec> pauseItems() {
    std::vector<ItemSpec> items;
    // The colour 0xFF808080 is the loaded colour that an entry must show again once it isn't
    // selected.
    for (const char* name :
         {"000_koushibg",  "001_barbg_top", "002_barbg_bottom", "003_title00",      "004_title01",
          "024_back00",    "025_back01",    "026_PCsettings00", "027_PCsettings01", "007_restart00",
          "008_restart01", "009_quit00",    "010_quit01",       "023_menubar03",    "014_menubar00",
          "015_menubar01", "016_menubar02", "011_casor00",      "012_casor01",      "013_casor02",
          "020_casor10",   "021_casor11",   "022_textarea",     "019_keikoku"})
        items.push_back({name, 0, 40, 40, 256, 256, 0, 0xFF808080});
    // The entries' first labels 256 x 32 one under the other, for the mouse.
    const std::string labels[4] = {"024_back00", "026_PCsettings00", "007_restart00", "009_quit00"};
    for (ItemSpec& item : items) {
        // The entries cover x 512 to 768 and start at y 324, 372, 420 and 468, each 32 high. The
        // point (600, 440) used by the mouse test is therefore on the third one, Restart.
        for (s32 entry = 0; entry < 4; ++entry) {
            if (item.mpName == labels[entry])
                item = {item.mpName, 0, 512, 324 + 48 * entry, 256 * 256, 256 * 32, 0, 0xFF808080};
        }
    }
    return items;
}

struct PauseFixture : ScreenSystems {
    PauseFixture() {
        mData.writeLayout("tool\\SprLayout\\pause00", pauseItems());
        mData.writeDefinition("etc\\gameflow\\gameflow_00", centreDefinition());
        start();
        mpMenu = std::make_unique<uIdPause00>();
        EXPECT_TRUE(mpMenu->getSprAnm()->setDefinition("etc\\gameflow\\gameflow_00", &mTexture));
        mpMenu->move();  // the first frame
    }
    ~PauseFixture() {
        mpMenu.reset();
        // Static and set by several tests. Leaving it would carry a stage over into the next test.
        aVelderGame::mMissionStageNo = 0;
    }
    uIdPause00& menu() { return *mpMenu; }
    void frame() {
        mpMenu->move();
        mpMenu->move3();
        release();
    }
    void keys(const std::vector<u32>& codes) {
        press(codes);
        frame();
    }
    /// Asks for the pause and runs until the menu is up; the input delay left running.
    void open() {
        // Opening takes two frames, and the request is withdrawn afterwards so that it can't open
        // the menu again after it closes. A failed ASSERT leaves only this function and not the
        // test.
        mMain.mIsPauseReq = 1;
        frame();
        frame();
        mMain.mIsPauseReq = 0;
        ASSERT_EQ(mpMenu->mStatus, uIdPause00::StatusMenu);
    }
    void waitDelay() {
        // One frame more than the ten for which the cancel key is ignored.
        for (u32 i = 0; i < 11; ++i)
            frame();
    }

    // Declared before the menu and so destroyed after it, as the menu's sprite data was given its
    // address.
    SizedTexture mTexture{32, 32};
    std::unique_ptr<uIdPause00> mpMenu;
};

constexpr u32 kPauseEnter = 13, kPauseBack = 8, kDown = 40;

}  // namespace

TEST(PauseMenu, thePadsStartButtonOpensTheMenu) {
    PauseFixture fixture;
    TestPad pad;
    // A frame with nothing held comes first, so that the button in the next frame is a new press.
    pad.hold(0);
    fixture.frame();
    EXPECT_EQ(fixture.menu().mStatus, uIdPause00::StatusWaiting);
    pad.hold(0x8);
    fixture.frame();
    pad.hold(0);
    fixture.frame();
    EXPECT_EQ(fixture.menu().mStatus, uIdPause00::StatusMenu);
}

TEST(PauseMenu, anAlertRequestShowsNotice1ThenAlert33AndTheMenuAfterItsAnswer) {
    PauseFixture fixture;
    uIdPause00& menu = fixture.menu();
    sInfoManager& info = fixture.info();
    fixture.mMain.mIsPauseAlertReq = true;
    // An open alert mustn't be overwritten, so the notice appears at once while the pause's own
    // alert has to wait until this state returns to 0.
    info.mAlertState = 1;  // another alert still open
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(info.mNoticeKind, 1);
    EXPECT_EQ(info.mNoticeState, 1);
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusWaiting);
    fixture.frame();
    EXPECT_EQ(info.mType, 0) << "waits for the open alert";
    info.mAlertState = 0;
    fixture.frame();
    EXPECT_EQ(info.mType, 33);
    EXPECT_TRUE(info.mAlertData.mIsYes);
    EXPECT_EQ(info.mAlertState, 1);
    fixture.frame();
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusWaiting) << "no answer yet";
    // Plays the player's answer by hand: the alert is closed and its result is 1. The menu acts on
    // the closed state, so the frame before, with the alert still open, had to change nothing.
    info.mAlertState = 0;
    info.mAlertResult = 1;
    fixture.frame();
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusMenu);
    EXPECT_EQ(info.mType, 0);
    EXPECT_EQ(info.mNoticeKind, 0);
}

TEST(PauseMenu, underAnExplanationWindowTheGameIsNotFrozenAndLeavingClearsTheWindow) {
    PauseFixture fixture;
    uIdPause00& menu = fixture.menu();
    VelderTestMain& main = fixture.mMain;
    main.mSystemFlag |= uIdPause00::SystemExposition;
    fixture.info().mExposition.kind = 4;
    fixture.info().mExposition.dispFlag = true;
    fixture.open();
    // The bits 0x600000 mark the frozen game. They stay clear here, and the unit lines aren't
    // paused either.
    EXPECT_EQ(main.mStatusFlag & 0x600000u, 0u) << "the window keeps the game as it is";
    EXPECT_FALSE(sUnit::spInstance->getLine(1).isPause());
    // Three steps down lead from Back over the PC settings and Restart to Quit. The first enter
    // then raises the question and the second answers yes.
    fixture.keys({kDown});
    fixture.keys({kDown});
    fixture.keys({kDown});
    fixture.keys({kPauseEnter});
    fixture.keys({kPauseEnter});
    EXPECT_EQ(menu.mStatus, uIdPause00::kStatusChosen);
    EXPECT_EQ(main.mStatusFlag & 0x80004000u, 0x80004000u);
    // ~0u is the kind for no window. Both it and the display flag must be reset, or the window
    // would outlast the game that was left.
    EXPECT_EQ(fixture.info().mExposition.kind, ~0u) << "cleared";
    EXPECT_FALSE(fixture.info().mExposition.dispFlag);
    EXPECT_EQ(main.mStatusFlag & 0x600000u, 0u);
}

TEST(PauseMenu, aPadSequenceIsConfirmedByTheChordAndFailsOnAnyOtherButtons) {
    const struct {
        // Half of the chord, 0x100, is tolerated for some frames because two buttons rarely go
        // down together. A button outside the chord fails the sequence, even when held along with
        // the full chord.
        std::vector<u32> mHeld;  // the pad's words after the wait, a frame each
        bool mApplied;
    } cases[] = {
        {{uIdPause00::kCodeChord}, true},
        {{0x100, 0x100, uIdPause00::kCodeChord}, true},  // one shoulder first
        {{0x1000, uIdPause00::kCodeChord}, false},
        {{uIdPause00::kCodeChord | 0x1000, uIdPause00::kCodeChord}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mHeld.front());
        const bool chord = c.mApplied;
        PauseFixture fixture;
        fixture.info().mGame.mSingleWork.mDifficulty = 0;
        // The stage number sits above the low byte, hence the shift by 8.
        aVelderGame::mMissionStageNo = 12 << 8;
        TestPad pad;
        fixture.open();
        // The table is padded with zeros, so the first zero ends the sequence.
        for (u32 word : uIdPause00::kCodePad[0]) {
            if (word == 0)
                break;
            pad.hold(word);
            fixture.frame();
            // Each step is released for a frame, so that a button which occurs twice in a row
            // counts as two presses.
            pad.hold(0);
            fixture.frame();
        }
        uIdPause00& menu = fixture.menu();
        EXPECT_EQ(menu.mIsCodeArmed, 1);
        // The chord is held through the whole wait to show that it isn't accepted early, and also
        // that holding it then doesn't count as a failure.
        for (u32 i = 0; i < 9; ++i) {  // ten frames with the release after the last step
            pad.hold(uIdPause00::kCodeChord);
            fixture.frame();
        }
        EXPECT_EQ(menu.mIsCodeApplied, 0) << "held during the wait";
        for (u32 word : c.mHeld) {
            pad.hold(word);
            fixture.frame();
        }
        EXPECT_EQ(menu.mIsCodeApplied, chord ? 1 : 0);
        EXPECT_EQ(menu.mIsCodeFailed, chord ? 0 : 1);
        EXPECT_EQ((fixture.mMain.mSystemFlag & 0x400) != 0, chord);
        // The full chord once more: after a failure it mustn't apply the effect, and after a
        // success the flag simply stays set.
        pad.hold(uIdPause00::kCodeChord);
        fixture.frame();
        EXPECT_EQ((fixture.mMain.mSystemFlag & 0x400) != 0, chord) << "a failure is final";
    }
}

TEST(PauseMenu, theEnergySequenceOnStages546And548NeedsAnAliveGroup2PlayerWithEnergy) {
    struct Case {
        u32 mStage;
        s32 mGroup;
        u32 mFlag0;
        f32 mEnergy;
        bool mGains;
    };
    // Stage 12 gains whatever the other fields say, even with group 0 and no energy. Stages 546
    // and 548 need group 2, flag 0x40 clear and energy above 0, and each refused case breaks just
    // one of these. Stage 547 gains nothing even when all of them hold.
    const Case cases[] = {
        {12, 0, 0, 0.0f, true},    {546, 2, 0, 10.0f, true},     {548, 2, 0, 10.0f, true},
        {546, 1, 0, 10.0f, false}, {548, 2, 0x40, 10.0f, false}, {546, 2, 0, 0.0f, false},
        {547, 2, 0, 10.0f, false},
    };
    for (const Case& c : cases) {
        PauseFixture fixture;
        fixture.info().mGame.mSingleWork.mDifficulty = 0;
        aVelderGame::mMissionStageNo = c.mStage << 8;
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        cPlayer::resetAll();
        cPlayer* slot = cPlayer::activate(0);
        ASSERT_NE(slot, nullptr);
        slot->createControllers(0);
        auto* player = new uCharacter;
        sUnit::spInstance->addUnit(12, player);
        player->setState(cUnit::StateAlive);
        slot->mpCtrlPl->mpChar = player;
        player->mGroup = u8(c.mGroup);
        player->mUCharFlag0 |= c.mFlag0;
        player->mEnergy = c.mEnergy;
        fixture.open();
        // Zeros are padding, and pressing key 0 would add a step that isn't in the sequence.
        for (u32 key : uIdPause00::kCodeKey[2]) {
            if (key != 0)
                fixture.keys({key});
        }
        for (u32 i = 0; i < 10; ++i)
            fixture.frame();
        fixture.keys({uIdPause00::kCodeConfirmKey});
        // The sequence counts as applied in all cases, also where the player gains nothing. The
        // 500 is found in mAddEnergy, the amount to be added, and not in mEnergy.
        EXPECT_EQ(fixture.menu().mIsCodeApplied, 1) << c.mStage;
        EXPECT_EQ(player->mAddEnergy, c.mGains ? 500.0f : 0.0f) << c.mStage << " " << c.mGroup;
        // The slot's pointer is cleared before the slots are released, so that releasing them
        // can't reach the character, which the unit system still holds.
        slot->mpCtrlPl->mpChar = nullptr;
        cPlayer::releaseAll();
        sUnit::spInstance->cleanup();
    }
}

TEST(PauseMenu, aPauseRequestFreezesTheGameAndCancelIsIgnoredForTenFrames) {
    PauseFixture fixture;
    uIdPause00& menu = fixture.menu();
    fixture.frame();
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusWaiting) << "nothing asks";
    EXPECT_FALSE(menu.canDraw(nullptr));
    fixture.open();
    VelderTestMain& main = fixture.mMain;
    EXPECT_EQ(main.mStatusFlag & 0x600000u, 0x600000u);
    EXPECT_NE(main.mSystemFlag & 0x4000000u, 0u);
    sUnit& units = *sUnit::spInstance;
    EXPECT_TRUE(units.getLine(1).isPause());
    EXPECT_TRUE(units.getLine(30).isPause());
    EXPECT_FALSE(units.getLine(31).isPause()) << "the sound line keeps moving";
    EXPECT_FALSE(units.getLine(26).isPause()) << "the interface line keeps moving";
    // The menu opened only just now, so this press falls within the delay and must be dropped
    // rather than remembered.
    fixture.keys({kPauseBack});
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusMenu) << "within the delay";
    fixture.waitDelay();
    fixture.keys({kPauseBack});
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusClosing);
    // Closing lasts 20 frames: after 19 the delta clamp is on, and the next frame ends the closing
    // and releases the game.
    for (u32 i = 0; i < 19; ++i)
        fixture.frame();
    EXPECT_TRUE(main.mIsDeltaClamp);
    fixture.frame();
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusClosed);
    EXPECT_EQ(main.mStatusFlag & 0x600000u, 0u);
    EXPECT_EQ(main.mSystemFlag & 0x4000000u, 0u);
    EXPECT_FALSE(units.getLine(1).isPause());
    EXPECT_EQ(main.mStatusFlag & 0x80000000u, 0u) << "back is no leave";
}

TEST(PauseMenu, focusLossOpensTheMenuAndTurnsBackgroundRunningOff) {
    PauseFixture fixture;
    std::string previous = gZeRegistry.getPath();
    gZeRegistry.setPath(ZeRegistry::KindPath, fixture.mData.mFolder.file("config.ini").c_str());
    {
        sApp app;  // a window that is not active
        // Turned on first, so that finding it off below can only come from the menu.
        app.setBackgroundMove(true);
        fixture.frame();
        fixture.frame();
        EXPECT_EQ(fixture.menu().mStatus, uIdPause00::StatusMenu);
        fixture.frame();
        EXPECT_FALSE(app.isBackgroundMove());
    }
    // Restored only after the app is gone, because the app writes its settings to the current path
    // when it is destroyed.
    gZeRegistry.setPath(ZeRegistry::KindPath, previous.c_str());
}

TEST(PauseMenu, withRestartDeniedRestartIsRefusedAndQuitLeavesWithoutAQuestion) {
    PauseFixture fixture;
    uIdPause00& menu = fixture.menu();
    fixture.open();
    // Set once the menu is up, so the refusal is decided when enter is pressed and not when the
    // menu opens.
    fixture.mMain.mSystemFlag |= 0x8;
    fixture.keys({kDown});
    fixture.keys({kDown});
    EXPECT_EQ(menu.mSelect, uIdPause00::SelectRestart);
    fixture.keys({kPauseEnter});
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusMenu);
    fixture.keys({kDown});
    fixture.keys({kPauseEnter});
    // A single enter is enough, as the confirm state is skipped. The selection stays readable
    // afterwards and tells which entry was chosen.
    EXPECT_EQ(menu.mStatus, uIdPause00::kStatusChosen);
    EXPECT_EQ(menu.mSelect, uIdPause00::SelectQuit);
    EXPECT_EQ(fixture.mMain.mStatusFlag & 0x80004000u, 0x80004000u);
    EXPECT_EQ(fixture.mMain.mStatusFlag & 0x600000u, 0x600000u) << "the game stays frozen";
}

TEST(PauseMenu, noOnTheRestartQuestionKeepsTheSelectionAndYesEndsInStateThree) {
    PauseFixture fixture;
    uIdPause00& menu = fixture.menu();
    fixture.open();
    fixture.keys({kDown});
    fixture.keys({kDown});
    fixture.keys({kPauseEnter});
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusConfirm);
    EXPECT_EQ(menu.findItem(ZeText("019_keikoku"))->mIsDisp, 1);
    EXPECT_EQ(menu.getQuestionMessage(), 537);
    // Back answers no. The menu must return with Restart still selected and coloured as such, not
    // with its first entry.
    fixture.keys({kPauseBack});
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusMenu);
    EXPECT_EQ(menu.mSelect, uIdPause00::SelectRestart);
    EXPECT_EQ(menu.findItem(ZeText("007_restart00"))->mColor, 0xDCC86400u);
    EXPECT_EQ(menu.findItem(ZeText("015_menubar01"))->mColor, 0x90C02010u);
    EXPECT_EQ(menu.findItem(ZeText("009_quit00"))->mColor, 0xFF808080u) << "the loaded colour";
    fixture.keys({kPauseEnter});
    fixture.keys({kPauseEnter});
    EXPECT_EQ(menu.mStatus, uIdPause00::kStatusChosen);
    EXPECT_EQ(menu.mSelect, uIdPause00::SelectRestart);
}

TEST(PauseMenu, aRestingMouseSelectsNothingAndAClickConfirmsTheEntryUnderIt) {
    PauseFixture fixture;
    uIdPause00& menu = fixture.menu();
    fixture.open();
    fixture.waitDelay();
    fixture.pad().mIsNowMouseInput = true;
    fixture.press({}, 600, 440);  // on Restart, the mouse at rest
    fixture.frame();
    EXPECT_EQ(menu.mSelect, uIdPause00::SelectBack);
    // The same point with the button newly down. Selecting and confirming happen in one frame, so
    // the question is already open after it.
    fixture.press({}, 600, 440, sVelderPad::MouseLeft);
    fixture.frame();
    EXPECT_EQ(menu.mSelect, uIdPause00::SelectRestart);
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusConfirm);
    fixture.pad().mIsNowMouseInput = false;
}

TEST(PauseMenu, thePcSettingsOpenWithTheFlatCurveAndLeavingThemRestoresIt) {
    PauseFixture fixture;
    uIdPause00& menu = fixture.menu();
    fixture.open();
    fixture.keys({kDown});
    fixture.keys({kPauseEnter});
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusSettings);
    ASSERT_NE(menu.mpOption01, nullptr);
    // Kind 1 makes the settings screen fix the rows that can't be changed during a game.
    EXPECT_EQ(menu.mpOption01->mOpenKind, 1);
    EXPECT_EQ(fixture.info().mCurveSelect, 0);
    EXPECT_EQ(menu.findItem(ZeText("024_back00"))->mIsDisp, 0);
    // Ends the settings by hand instead of playing their closing. The menu must then drop the
    // screen, restore curve 1 and show its entries again.
    menu.mpOption01->mIsEnd = 1;
    fixture.frame();
    EXPECT_EQ(menu.mStatus, uIdPause00::StatusMenu);
    EXPECT_EQ(fixture.info().mCurveSelect, 1);
    EXPECT_EQ(menu.mpOption01, nullptr);
    EXPECT_EQ(menu.findItem(ZeText("024_back00"))->mIsDisp, 1);
}

TEST(PauseMenu, theHiddenSequenceChangesNothingOnStage547) {
    for (u32 stage : {547u, 12u}) {
        PauseFixture fixture;
        fixture.info().mGame.mSingleWork.mDifficulty = 0;
        aVelderGame::mMissionStageNo = stage << 8;
        fixture.open();
        for (u32 key : uIdPause00::kCodeKey[0]) {
            if (key != 0)
                fixture.keys({key});
        }
        EXPECT_EQ(fixture.menu().mIsCodeArmed, 1);
        // The confirm key counts only after this wait of ten frames.
        for (u32 i = 0; i < 10; ++i)
            fixture.frame();
        fixture.keys({uIdPause00::kCodeConfirmKey});
        // On stage 547 the sequence is accepted like elsewhere and only its effect is left out, so
        // the applied mark alone doesn't prove a change. Stage 12 is the counterpart that sets the
        // flag.
        EXPECT_EQ(fixture.menu().mIsCodeApplied, 1);
        EXPECT_EQ((fixture.mMain.mSystemFlag & 0x400) != 0, stage != 547) << stage;
    }
}
