/*
 * Runs the in-game PDA on a fixture-made player, pad and layout and checks its message log,
 * mission text, map, pad options, key bindings and online player list. ListeningPda replaces the
 * sound and draw calls with recorders, so tests compare numbers and places. PdaFixture ties
 * character, control, player and PDA together, and the derived fixtures go on from there to a
 * stage, a configuration page or an online match. Opening has a fixed order: one frame that leaves
 * the PDA closed, then the open bit, then frames until the animation is over. Game mode, network
 * flags and system flags are shared and are zeroed by the destructor.
 */
#include "uIdPda00.h"
#include "FwLive.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "ZeHsl.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "cSprAnm.h"
#include "cTrans.h"
#include "sAreaManager.h"
#include "sNetRuleMediator.h"
#include "sVelderNetwork.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uFreeCamera.h"
#include "uIdOption00.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// kPadClose never reaches the pad as a word: PdaFixture::frame() masks it out and presses the
// driver's back button instead.
constexpr u32 kPadClose = 0x1, kPadUp = 0x10, kPadDown = 0x40, kPadRight = 0x20;
// This bit of the system flags is set while the PDA is open and cleared once it has closed.
constexpr u32 kPadOff = 0x100000;

/// A PDA that records its sounds and the texts it draws.
class ListeningPda : public uIdPda00 {
public:
    explicit ListeningPda(cPlayer* owner) : uIdPda00(owner) {}
    void playSound(s32 number) override { mSounds.push_back(number); }
    // Keeps set, number, place and colour and drops the other arguments. Nothing is passed on to
    // the base class, so nothing is really drawn.
    void drawText(cTrans*, u32 set, s32 number, f32 x, f32 y, f32, u32, u32 colour) override {
        mTexts.push_back({set, number, x, y, colour});
    }
    void drawListText(cTrans*, const char* text, f32, f32, u32) override { mListTexts.push_back(text); }
    void drawListSprite(cTrans*, u32 sprite, f32, f32) override { mSprites.push_back(sprite); }
    struct Text {
        u32 mSet;
        s32 mNumber;
        f32 x, y;
        u32 mColour;
    };
    // Searches everything recorded since mTexts was last cleared. Clear the list before a draw if
    // only that draw is to count.
    bool drew(u32 set, s32 number) const {
        return std::any_of(mTexts.begin(), mTexts.end(),
                           [&](const Text& t) { return t.mSet == set && t.mNumber == number; });
    }
    std::vector<s32> mSounds;
    std::vector<Text> mTexts;
    std::vector<std::string> mListTexts;
    std::vector<u32> mSprites;
};

/// The PDA's layout: items of one texel scaled to their size in layout units.
std::vector<ItemSpec> pdaItems() {
    // Scales count 256 as one, so a one-texel item with px(128) = 32768 is 128 layout units wide.
    const auto px = [](s32 n) { return 256 * n; };
    // These items have real places and sizes because tests point at them or measure them. The exit
    // item, for example, covers x 1150 to 1214 and y 40 to 72, which is why a mouse at (1170, 50)
    // hits it.
    std::vector<ItemSpec> items = {
        {"002_koushiBG", 0, 0, 0, px(128), px(128), 0, 0xFF1060A0},
        {"006_mission", 0, 100, 60, px(96), px(32), 0, 0xFF112233},
        {"007_message", 0, 390, 60, px(96), px(32), 0, 0xFF112233},
        {"008_config", 0, 680, 60, px(96), px(32), 0, 0xFF112233},
        {"009_exit", 0, 1150, 40, px(64), px(32), 0, 0xFF808080},
        {"014_circle0", 0, 0, 0, px(8), px(8)},
        {"021_meslist_titl", 0, 560, 120, px(528), px(32)},
        {"022_mes_titl", 0, 560, 330, px(528), px(32)},
        {"043_meslist_scrback", 0, 1100, 160, px(16), px(110)},
        {"049_scrbar", 0, 1100, 160, px(16), px(110)},
        {"036_option_sentaku", 0, 576, 160, px(512), px(24)},
        {"017_map_bg", 0, 100, 150, px(432), px(256)},
        {"032_option_bg0", 0, 576, 120, px(600), px(440)},
        {"045_bgmgage_waku", 0, 700, 450, px(200), px(16)},
        {"047_bgmgage", 0, 700, 450, px(200), px(16)},
    };
    // These items mainly have to exist under their names. They start as single texels at (20,
    // 700), away from the places where the tests put the mouse.
    for (const char* name : {"000_bg_left",
                             "001_bg_right",
                             "003_bluelineback",
                             "004_redline_back1",
                             "005_redline_back2",
                             "010_mission_back",
                             "011_message_back",
                             "012_config_back",
                             "015_circle1",
                             "016_circle_back",
                             "017_map_bg",
                             "041_map_player0",
                             "042_map_player1",
                             "018_mission_bg",
                             "050_missiontitl_bg1",
                             "051_missiontitl_bg2",
                             "052_missiontitl_bg3",
                             "053_missionmark1",
                             "054_missionmark2",
                             "055_missionmark3",
                             "019_meslist_bg",
                             "020_mes_bg",
                             "023_meslist_sentaku",
                             "024_scrmark00",
                             "025_scrmark01",
                             "026_scrmark10",
                             "027_scrmark11",
                             "032_option_bg0",
                             "033_option_bg1",
                             "034_optiontitl_bg0",
                             "035_optiontitl_bg1",
                             "044_optiontitl_bg2",
                             "056_P01",
                             "064_error",
                             "057_P02",
                             "058_P03",
                             "059_P04",
                             "060_P05",
                             "061_P06",
                             "062_P07",
                             "063_Pkando",
                             "065_Pkando_right",
                             "039_opcasor_left0",
                             "040_opcasor_left1",
                             "037_opcasor_right0",
                             "038_opcasor_right1"})
        items.push_back({name, 0, 20, 700, 256, 256});
    return items;
}

// Owns the units by value and the PDA by pointer, so that a derived fixture can replace the PDA.
// The links between them are plain pointers and have to be cleared before their targets go.
struct PdaFixture : ScreenSystems {
    PdaFixture() {
        mData.writeLayout("tool\\SprLayout\\pda00", pdaItems());
        mData.writeDefinition("etc\\cockpit\\interf_01", centreDefinition());
        start();
        // Character and control are made alive and linked before the PDA is built on the player.
        mChar.setState(cUnit::StateAlive);
        mControl.setState(cUnit::StateAlive);
        mControl.mpChar = &mChar;
        mPlayer.mpCtrlPl = &mControl;
        mpPda = std::make_unique<ListeningPda>(&mPlayer);
        mPlayer.mpPda = mpPda.get();
        EXPECT_TRUE(mpPda->getSprAnm()->setDefinition("etc\\cockpit\\interf_01", &mTexture));
    }
    // The player's pointer is cleared before the PDA is destroyed, so it never points at a dead
    // object. The shared flags go back to 0, since a mode or an online bit left behind would
    // change how the next PDA opens.
    ~PdaFixture() {
        mPlayer.mpPda = nullptr;
        mpPda.reset();
        mMain.mSystemFlag = 0;
        mMain.mStatusFlag = 0;
        mMain.mGlobalEventFlag[2] = 0;
        sNetwork::spInstance->mNetFlags = 0;
        sAreaManager::getInstance()->mGameMode = 0;
    }
    /// One frame holding the pad buttons of the words in `word` (bit 0x1 through the back button).
    void frame(u32 word = 0) {
        mPad.hold(word & ~kPadClose);
        if (word & kPadClose) {
            // hold() has already made the pad read its state, so the added button needs a second
            // move() of the pad to be noticed.
            mPad.mDriver.mState.mButtons |= 0x20;
            mPad.mpPad->move();
        }
        // A full frame is move() followed by move3(). Tests that want only one of the two passes
        // call it directly.
        mpPda->move();
        mpPda->move3();
        release();
        mPad.hold(0);
    }
    // Reports a mouse at (x, y) that has just moved: a non-zero movement and the mouse-input flag
    // are set for one move() and cleared afterwards, so that the next pad frame does not look like
    // mouse input. move3() is not run.
    void mouse(s32 x, s32 y, u32 buttons) {
        mPad.hold(0);
        press({}, x, y, buttons);
        pad().mMouseMove[0] = 3;
        pad().mIsNowMouseInput = true;
        mpPda->move();
        release();
        pad().mMouseMove[0] = 0;
        pad().mIsNowMouseInput = false;
    }
    /// Opens the PDA and runs it until the mission page has opened.
    void open() {
        frame();  // the first frame closes it
        mpPda->mStatus |= uIdPda00::StatusOpen;
        // Runs until the animation has ended and a menu level is set, but for at most ten frames,
        // so a PDA that never opens fails in the checks below instead of hanging.
        for (u32 i = 0; i < 10 && (mpPda->mStatus & uIdPda00::StatusAnim || mpPda->getMenu() == 0); ++i)
            frame();
        ASSERT_EQ(mpPda->getMenu(), u32(uIdPda00::MenuTabs));
        ASSERT_FALSE(mpPda->mStatus & uIdPda00::StatusAnim);
        // Drops the opening sound, so a test's expected list starts with its own input.
        mpPda->mSounds.clear();
    }
    /// Online or in trial battle, where the PDA opens straight on its configuration page: asks it to open
    /// after the first frame, which closes it.
    void askOpenOnConfig(bool online) {
        // Bit 0x2 of the network flags makes the PDA behave as online; game mode 2 makes it behave
        // as in trial battle.
        if (online)
            sNetwork::spInstance->mNetFlags = 0x2;
        else
            sAreaManager::getInstance()->mGameMode = 2;
        frame();
        mpPda->mStatus |= uIdPda00::StatusOpen;
    }
    /// Runs frames until the page animation is over.
    void settle() {
        // All three bits count as busy: the page animation, the opening and a pending tab switch.
        // Waiting for the animation alone could end between the old page closing and the new one
        // growing.
        constexpr u32 kBusy = uIdPda00::StatusAnim | uIdPda00::StatusOpening | uIdPda00::StatusSwitch;
        for (u32 i = 0; i < 20 && (mpPda->mStatus & kBusy); ++i)
            frame();
    }
    // The result of findItem() is dereferenced at once, so only names from pdaItems() may be asked
    // for.
    uSprMap& item(const char* name) { return *mpPda->findItem(ZeText(name)); }

    TestPad mPad;
    SizedTexture mTexture{32, 32};
    uCharacter mChar;
    uCtrlPlayer mControl;
    cPlayer mPlayer;
    std::unique_ptr<ListeningPda> mpPda;
};

}  // namespace

TEST(Pda, theFirstFrameLaysTheGridOutLogsSeenExpositionsAndLeavesThePdaClosed) {
    PdaFixture fixture;
    uIdPda00& pda = *fixture.mpPda;
    // The flag bits run from the top: bit 31 stands for exposition kind 1 and the bit six places
    // lower for kind 7. They are logged as messages 927 and 1022, the higher kind first.
    fixture.mMain.mGlobalEventFlag[2] = 0x80000000u | (0x80000000u >> 6);
    fixture.frame();
    // The grid has nine cells in a row, 128 units apart and starting at x 64. Cell 10 is row 1,
    // column 1, and cell 53 is row 5, column 8, the last of 54.
    EXPECT_EQ(pda.mDataLineBG[10].mPosHDTV.mX, 64 + 128);
    EXPECT_EQ(pda.mDataLineBG[10].mPosHDTV.mY, 128);
    EXPECT_EQ(pda.mDataLineBG[53].mPosHDTV.mX, 64 + 128 * 8);
    EXPECT_EQ(pda.mDataLineBG[53].mPosHDTV.mY, 128 * 5);
    EXPECT_EQ(pda.getMessNum(), 2);
    EXPECT_EQ(pda.getMessData(0).MessId, 1022);
    EXPECT_EQ(pda.getMessData(1).MessId, 927);
    EXPECT_EQ(pda.getMessData(1).ListNo, 2);
    EXPECT_EQ(pda.getMessData(1).FaceType, -1);
    EXPECT_EQ(pda.mBlinkAlpha, 191);
    EXPECT_FALSE(pda.isOpen());
    EXPECT_FALSE(pda.canDraw(nullptr));
    EXPECT_EQ(fixture.item("009_exit").mIsDisp, 0);
    EXPECT_EQ(pda.mCircle[0].mPosHDTV.mX, 78);
    // With 256 as one, 192 is three quarters of the item's size and 1536 is six times.
    EXPECT_EQ(pda.mCircle[0].mScaleHDTV.mW, 192);
    EXPECT_EQ(pda.mPlayerBar.mScaleHDTV.mW, 1536);
}

TEST(Pda, theSystemPadOffBitIsSetExactlyWhileOpenAndTheCloseButtonClosesAfterTenFrames) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.frame();
    EXPECT_FALSE(fixture.mMain.mSystemFlag & kPadOff);
    pda.mStatus |= uIdPda00::StatusOpen;
    fixture.frame();
    EXPECT_EQ(pda.mSounds, std::vector<s32>({3}));
    EXPECT_TRUE(fixture.mMain.mSystemFlag & kPadOff);
    EXPECT_TRUE(fixture.mPlayer.isPdaOpen());
    EXPECT_EQ(fixture.item("009_exit").mIsDisp, 1);
    EXPECT_EQ(fixture.item("006_mission").mColor, 0xFF112233u) << "the current tab keeps its colour";
    EXPECT_EQ(fixture.item("007_message").mColor, 0xFFA4C7D0u);
    EXPECT_EQ(fixture.item("011_message_back").mColor, 0xFF0C273Cu);
    fixture.settle();
    EXPECT_TRUE(pda.mStatus & uIdPda00::StatusMissionText);
    pda.mSounds.clear();
    // The close button only starts the closing. The PDA counts as open for ten more frames, and
    // the system bit must stay set through all of them.
    fixture.frame(kPadClose);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuClosing));
    u32 frames = 0;
    while (pda.isOpen() && frames < 20) {
        EXPECT_TRUE(fixture.mMain.mSystemFlag & kPadOff);
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 10u);
    EXPECT_EQ(pda.mSounds, std::vector<s32>({5}));
    EXPECT_FALSE(fixture.mMain.mSystemFlag & kPadOff);
    EXPECT_EQ(fixture.item("009_exit").mIsDisp, 0);
    EXPECT_EQ(pda.mStatus, 0u);
}

// With turbo on, a timer step is 1 whatever the delta. Without it the delta scales the step: at
// 2.0 the blink goes from 128 to 144, the mouse wait from 10 to 8 and closing takes 5 frames. At
// 0.5 the blink gains 4 and closing takes 20.
TEST(Pda, withoutTurboTheTimersAndTheBlinkRunByTheFrameDelta) {
    const struct {
        bool mTurbo;
        f32 mDelta;
        s32 mBlinkAlpha;     // from 128 by 8
        f32 mMouseWait;      // from 10
        u32 mFramesToClose;  // the 10-frame close wait
    } cases[] = {{true, 2.0f, 136, 9.0f, 10}, {false, 2.0f, 144, 8.0f, 5}, {false, 0.5f, 132, 9.5f, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "turbo " << c.mTurbo << " delta " << c.mDelta);
        PdaFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        fixture.open();
        fixture.mMain.mIsUseTurbo = c.mTurbo;
        fixture.mMain.setDelta(c.mDelta);
        pda.mBlinkAlpha = 128;
        pda.mBlinkVal = 8;
        pda.mMouseWaitTimer = 10.0f;
        fixture.frame();
        EXPECT_EQ(pda.mBlinkAlpha, c.mBlinkAlpha);
        EXPECT_FLOAT_EQ(pda.mMouseWaitTimer, c.mMouseWait);
        fixture.frame(kPadClose);
        ASSERT_EQ(pda.getMenu(), u32(uIdPda00::MenuClosing));
        u32 frames = 0;
        while (pda.isOpen() && frames < 40) {
            fixture.frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.mFramesToClose);
        // Turbo and a delta of 1 are put back at the end of each row, so the next one opens its
        // PDA with ordinary timing.
        fixture.mMain.mIsUseTurbo = true;
        fixture.mMain.setDelta(1.0f);
    }
}

// Follows the stop bits 0x4, 0x8 and 0x10. All three are set while the PDA is open. During a key
// capture only 0x4 remains, so that the keys behind the other two can be bound.
TEST(Pda, thePdaAndPauseKeysAreHeldOffWhileOpenExceptWhileAKeyIsCaptured) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.open();
    fixture.mPad.hold(0);
    pda.move();
    EXPECT_EQ(fixture.pad().mStopPcConv & 0x1C, 0x1C);
    pda.mKeyCapture = 1;
    // The bits are cleared by hand before each move(), so that the value read is what this one
    // move set and not a remainder of the last.
    fixture.pad().mStopPcConv = 0;
    pda.move();
    EXPECT_EQ(fixture.pad().mStopPcConv & 0x1C, 0x4) << "the captured key reaches the assignment";
    EXPECT_EQ(pda.mPauseKeyLatch, 1);
    EXPECT_EQ(pda.mPdaKeyLatch, 1);
    pda.mKeyCapture = 0;
    fixture.pad().mStopPcConv = 0;
    // The first move after the capture only drops the latches and still leaves the two keys free.
    // The move after that holds them off again.
    pda.move();
    EXPECT_EQ(pda.mPdaKeyLatch, 0) << "released once the keys are up";
    EXPECT_EQ(fixture.pad().mStopPcConv & 0x1C, 0x4);
    fixture.pad().mStopPcConv = 0;
    pda.move();
    EXPECT_EQ(fixture.pad().mStopPcConv & 0x1C, 0x1C);
}

TEST(Pda, theExitItemTurnsYellowUnderTheMouseWithASoundAndAClickClosesIt) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.open();
    fixture.mouse(10, 10, 0);
    EXPECT_EQ(fixture.item("009_exit").mColor & 0xFFFFFF, 0xFFFFFFu);
    fixture.mouse(1170, 50, 0);
    EXPECT_EQ(fixture.item("009_exit").mColor, 0xFFFFFF00u);
    EXPECT_EQ(pda.mSounds, std::vector<s32>({3}));
    // The mouse moves by one unit but stays within the item. A second sound here would mean that
    // the hover is signalled on each movement.
    fixture.mouse(1171, 50, 0);
    EXPECT_EQ(pda.mSounds.size(), 1u) << "only on entering";
    fixture.mouse(1171, 50, sVelderPad::MouseLeft);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuClosing));
}

TEST(Pda, switchingTabsClosesTheOldPageThenOpensTheNewWithSounds17And3) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.open();
    // One press starts a chain over several frames: the next tab is noted and the old page's texts
    // vanish at once, while the page number changes only after the old page has closed. Sound 17
    // marks the press and sound 3 the new page.
    fixture.frame(kPadRight);
    EXPECT_EQ(pda.mNextMenuNo, 1);
    EXPECT_TRUE(pda.mStatus & uIdPda00::StatusSwitch);
    EXPECT_FALSE(pda.mStatus & uIdPda00::StatusMissionText) << "the closing page hides its texts";
    EXPECT_EQ(pda.getPage(), u32(uIdPda00::PageMission));
    fixture.frame(kPadRight);  // ignored while the page closes
    EXPECT_EQ(pda.mNextMenuNo, 1);
    fixture.frame();
    EXPECT_EQ(pda.getPage(), u32(uIdPda00::PageMessage));
    EXPECT_EQ(pda.mSounds, std::vector<s32>({17, 3}));
    fixture.settle();
    EXPECT_TRUE(pda.mStatus & uIdPda00::StatusMessageText);
    EXPECT_FLOAT_EQ(pda.mMenuScale, 1.0f);
    // The ring sits 14 right of and 13 below the message tab's corner at (390, 60).
    EXPECT_EQ(fixture.item("014_circle0").mPosHDTV.mX, 404);
    EXPECT_EQ(fixture.item("014_circle0").mPosHDTV.mY, 73);
    EXPECT_EQ(fixture.item("007_message").mColor, 0xFF112233u);
    EXPECT_EQ(fixture.item("006_mission").mColor, 0xFFA4C7D0u);
}

TEST(Pda, statusBit31ClosesAnOpenPdaAndTheDrawChecksHideIt) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.open();
    EXPECT_TRUE(pda.canDraw(nullptr));
    // Either system bit hides the PDA without closing it: once the bit is gone, the next check can
    // draw again.
    for (u32 flag : {0x4000000u, 0x80000u}) {
        fixture.mMain.mSystemFlag |= flag;
        EXPECT_FALSE(pda.canDraw(nullptr)) << flag;
        fixture.mMain.mSystemFlag &= ~flag;
    }
    fixture.mMain.mStatusFlag |= 0x80000000u;
    // Status bit 31 stops the drawing at once, but the PDA is closed only by the next frame.
    EXPECT_FALSE(pda.canDraw(nullptr));
    fixture.frame();
    EXPECT_FALSE(pda.isOpen());
    EXPECT_FALSE(fixture.mMain.mSystemFlag & kPadOff);
}

TEST(Pda, aRightClickLeavingAPageBlocksMouseEntryForTenFrames) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    // Three entries are logged before opening, so that there is a row 0 under the mouse.
    for (s16 id = 0; id < 3; ++id)
        pda.addMessage(id, 2, 0);
    fixture.open();
    fixture.frame(kPadRight);
    fixture.settle();
    fixture.mouse(600, 170, 0);  // on row 0
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuPage));
    fixture.mouse(600, 170, sVelderPad::MouseRight);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuTabs));
    EXPECT_FLOAT_EQ(pda.mMouseWaitTimer, 10.0f);
    u32 frames = 0;
    // The mouse rests on row 0 all the time. Each call takes 1 off the wait of 10, so the page is
    // entered again on the tenth.
    while (pda.getMenu() == uIdPda00::MenuTabs && frames < 20) {
        fixture.mouse(600, 170, 0);
        ++frames;
    }
    EXPECT_EQ(frames, 10u);
}

TEST(Pda, onlineOnlyTheConfigurationPageShowsWithoutTheExitAndAnErrorCloses) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.askOpenOnConfig(true);
    fixture.frame();
    EXPECT_EQ(pda.getPage(), u32(uIdPda00::PageConfig));
    // There is no tab level online: the PDA starts inside the page, with the focus on its header
    // row.
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuPage));
    EXPECT_EQ(fixture.item("009_exit").mIsDisp, 0);
    EXPECT_EQ(fixture.item("006_mission").mIsDisp, 0);
    EXPECT_EQ(fixture.item("008_config").mIsDisp, 1);
    EXPECT_EQ(pda.mIsHeaderFocus, 1);
    pda.move();
    // Stop bit 0x20 is set online only; the trial-battle test below expects it clear.
    EXPECT_EQ(fixture.pad().mStopPcConv & 0x20, 0x20);
    fixture.settle();
    EXPECT_TRUE(pda.mStatus & uIdPda00::StatusConfigText);
    // Clicks where the exit item lies in the layout. As it is hidden online, the click must not
    // close anything.
    fixture.mouse(1170, 50, sVelderPad::MouseLeft);
    EXPECT_TRUE(pda.isOpen()) << "no exit item online";
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    ASSERT_NE(network, nullptr);
    // The error flag belongs to the shared network object, so it is raised for a single frame and
    // lowered again before the check.
    network->mIsAppliErrorOccured = true;
    fixture.frame();
    network->mIsAppliErrorOccured = false;
    EXPECT_FALSE(pda.isOpen());
}

TEST(Pda, inTrialBattleTheConfigurationPageHasTheExitItem) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.askOpenOnConfig(false);
    fixture.frame();
    EXPECT_EQ(pda.getPage(), u32(uIdPda00::PageConfig));
    EXPECT_EQ(fixture.item("009_exit").mIsDisp, 1);
    pda.move();
    EXPECT_EQ(fixture.pad().mStopPcConv & 0x20, 0);
    // With the pause bit set, a cancel must not start the closing, so the menu level stays on the
    // page.
    fixture.mMain.mSystemFlag |= 0x4000000u;
    fixture.frame(menu::kPadCancel);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuPage)) << "held while paused";
}

TEST(Pda, theOnlineAndTrialVariantsCloseOnCancelAfterTenFramesAndOnlyOnlineOnANetworkError) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "trial battle");
        PdaFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
        ASSERT_NE(network, nullptr);
        fixture.askOpenOnConfig(online);
        fixture.frame();
        EXPECT_EQ(pda.mSounds, std::vector<s32>({3}));
        EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuPage));
        EXPECT_TRUE(fixture.mMain.mSystemFlag & kPadOff);
        fixture.settle();
        pda.mSounds.clear();
        fixture.frame(menu::kPadCancel);
        ASSERT_EQ(pda.getMenu(), u32(uIdPda00::MenuClosing));
        u32 frames = 0;
        while (pda.isOpen() && frames < 20) {
            fixture.frame();
            ++frames;
        }
        EXPECT_EQ(frames, 10u);
        EXPECT_EQ(pda.mSounds, std::vector<s32>({5}));
        EXPECT_FALSE(fixture.mMain.mSystemFlag & kPadOff);

        // The PDA is opened a second time without the initial closing frame, which only a fresh
        // one needs.
        pda.mStatus |= uIdPda00::StatusOpen;
        fixture.frame();
        network->mIsAppliErrorOccured = true;
        fixture.frame();
        network->mIsAppliErrorOccured = false;
        // The error closes the online PDA only. The trial one is still open here, and the status
        // bit below is what closes it.
        EXPECT_EQ(pda.isOpen(), !online) << "a network error";
        fixture.mMain.mStatusFlag |= 0x80000000u;
        fixture.frame();
        fixture.mMain.mStatusFlag &= ~0x80000000u;
        EXPECT_FALSE(pda.isOpen()) << "status bit 31";
    }
}

// The input that opens the PDA may still be held on its first frame. It must neither change option
// row 0 nor cost the page its animation.
TEST(Pda, openingOnTheConfigurationPageStartsItsAnimationAndAHeldRightChangesNoOption) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "trial battle");
        PdaFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        fixture.askOpenOnConfig(online);
        const u32 reverse = fixture.info().mConfig.mTmpData.mIsCamReverse;
        // Right on the value bits online, on the arrows otherwise.
        fixture.mPad.mDriver.mState.mThumbRX = online ? 32000 : 0;
        fixture.frame(online ? 0 : kPadRight);
        fixture.mPad.mDriver.mState.mThumbRX = 0;
        fixture.mPad.hold(0);
        EXPECT_EQ(fixture.info().mConfig.mTmpData.mIsCamReverse, reverse);
        // The page's own copy of the option is loaded on this frame and must agree with the option
        // block.
        EXPECT_EQ(pda.mConfigValue[0], s32(reverse));
        EXPECT_TRUE(pda.mStatus & uIdPda00::StatusAnim);
        // 0.15 is the scale after one step of growing, which shows that the animation started on
        // the opening frame itself.
        EXPECT_FLOAT_EQ(pda.mMenuScale, 0.15f);
        EXPECT_EQ(fixture.item("045_bgmgage_waku").mIsDisp, 0) << "the gauges wait for the grown page";
    }
}

TEST(Pda, theGridFlashesGreenOnDamageAndFadesBack) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.open();
    // Reads the hue of cell 0 only. A separate check compares the last cell with it, so that the
    // whole grid is known to flash alike.
    const auto hue = [&] {
        const ZeColorF c = unpackColor(pda.mDataLineBG[0].mColor);
        ZeHsl hsl;
        rgbToHsl(hsl, c.r, c.g, c.b, c.a);
        return hsl.h;
    };
    // Damage sets the hue to 1.8 and the timer to 3. With the flag gone, each move3() takes 1 off
    // the timer and 0.7 off the hue, giving 1.1 and then 0.4. At 0 the hue settles at 0.48.
    fixture.mChar.mUCharFlag0 |= uCharacter::Flag0Damaged;
    pda.move3();
    EXPECT_NEAR(hue(), 1.8f, 0.02f);
    EXPECT_EQ(pda.mDataLineBG[53].mColor, pda.mDataLineBG[0].mColor);
    EXPECT_FLOAT_EQ(pda.mFDmgTimer, 3.0f);
    fixture.mChar.mUCharFlag0 &= ~uCharacter::Flag0Damaged;
    pda.move3();
    EXPECT_NEAR(hue(), 1.1f, 0.02f);
    pda.move3();
    EXPECT_NEAR(hue(), 0.4f, 0.02f);
    pda.move3();  // the timer reaches 0
    EXPECT_NEAR(hue(), 0.48f, 0.02f);
    EXPECT_FLOAT_EQ(pda.mFDmgTimer, 0.0f);
}

TEST(Pda, stepTabWrapsAndTheClampsHoldAtTheEnds) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.frame();
    fixture.mPad.hold(kPadRight);
    // The fourth argument of stepTab() switches the sound. With true the wrap from 2 to 0 plays
    // 17. The two clamped calls change nothing and stay silent.
    EXPECT_EQ(pda.stepTab(2, 2, 0, true), 0);
    EXPECT_EQ(pda.stepValueClamp3(2, 2, 0), 2);
    EXPECT_EQ(pda.stepValueClamp(1, 2, 0), 1) << "the value bits only";
    EXPECT_EQ(pda.mSounds, std::vector<s32>({17}));
    fixture.mPad.hold(0);
    fixture.mPad.hold(0x80);
    // With the sound switched off, the wrap from 0 to 2 adds nothing to the list. The second 17
    // comes from stepValueClamp3() going from 1 to 0.
    EXPECT_EQ(pda.stepTab(0, 2, 0, false), 2);
    EXPECT_EQ(pda.stepValueClamp3(1, 2, 0), 0);
    EXPECT_EQ(pda.mSounds, std::vector<s32>({17, 17}));
}

TEST(PdaLog, theLogKeepsTheNewestFirstAndTheSixtyFifthDropsTheOldest) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    // The log holds 64 entries. Adding ids 0 to 64 puts 64 in front, leaves 1 at the end and
    // pushes 0 out.
    for (s16 id = 0; id < 65; ++id)
        pda.addMessage(id, 2, s8(id % 13));
    EXPECT_EQ(pda.getMessNum(), 64);
    EXPECT_EQ(pda.getMessData(0).MessId, 64);
    EXPECT_EQ(pda.getMessData(63).MessId, 1);
    // A match needs the id, the second value and the face type together, so message 1 with face
    // type 2 is not found although the id is there.
    EXPECT_TRUE(pda.hasMessage(1, 2, 1));
    EXPECT_FALSE(pda.hasMessage(0, 2, 0)) << "dropped";
    EXPECT_FALSE(pda.hasMessage(1, 2, 2)) << "every value counts";
}

TEST(PdaLog, expositionsAreLoggedOnceHighestKindFirstAmongTheMessages) {
    // Valid kinds are 1 to 9; 0, 10 and -1 log nothing. Kinds 7 and 8 share message 1022, so the
    // second adds no entry. Kinds 1, 9 and 3 end up as 9, 3, 1.
    const struct {
        std::vector<s32> mKinds;
        std::vector<s16> mIds;
    } cases[] = {
        {{1, 1}, {927}},       {{7, 8}, {1022}},  {{1, 9, 3}, {1026, 1023, 927}},
        {{9, 1}, {1026, 927}}, {{0, 10, -1}, {}},
    };
    for (const auto& c : cases) {
        PdaFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        for (s32 kind : c.mKinds)
            pda.addExposition(kind);
        SCOPED_TRACE(testing::Message() << c.mKinds.size() << " kinds from " << c.mKinds[0]);
        ASSERT_EQ(pda.getMessNum(), s32(c.mIds.size()));
        for (u32 i = 0; i < c.mIds.size(); ++i)
            EXPECT_EQ(pda.getMessData(i).MessId, c.mIds[i]) << i;
    }
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    // Traces the mixed order. After message 5, kind 2 and message 6 the log reads 6, 5, 928. Kind
    // 5 then skips both messages and goes in front of the lower kind: 6, 5, 1025, 928.
    pda.addMessage(5, 2, 0);
    pda.addExposition(2);
    pda.addMessage(6, 2, 0);
    pda.addExposition(5);
    EXPECT_EQ(pda.getMessData(0).MessId, 6) << "messages are passed over";
    EXPECT_EQ(pda.getMessData(1).MessId, 5);
    EXPECT_EQ(pda.getMessData(2).MessId, 1025) << "before the lower kind";
    EXPECT_EQ(pda.getMessData(3).MessId, 928);
}

TEST(PdaLog, fiveEntriesShowNoThumbAndSixAThumbOfFiveSixths) {
    // Five rows fit on the page, so five entries need no scrolling and six are the first count
    // that does.
    for (s32 count : {5, 6}) {
        SCOPED_TRACE(count);
        PdaFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        for (s16 id = 0; id < count; ++id)
            pda.addMessage(id, 2, 0);
        fixture.open();
        fixture.frame(kPadRight);
        fixture.settle();
        const uSprMap& thumb = fixture.item("049_scrbar");
        EXPECT_EQ(thumb.mIsDisp, count > 5 ? 1 : 0);
        EXPECT_EQ(fixture.item("025_scrmark01").mIsDisp, count > 5 ? 1 : 0);
        // The thumb's height is the share of entries in view. For six entries 28160 × 5 / 6 is
        // 23466.7, which rounds to 23467.
        const s32 height = count > 5 ? s32(256 * 110 * 5 / 6.0f + 0.5f) : 256 * 110;
        EXPECT_EQ(thumb.mScaleHDTV.mH, height);
    }
}

TEST(PdaLog, upOnTheFirstEntryLeavesToTheTabsAndDecideReopensOnlyExpositions) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    pda.addMessage(300, 2, 0);
    pda.addExposition(2);  // after the message
    fixture.open();
    fixture.frame(kPadRight);
    fixture.settle();
    // The first decide only goes from the tabs into the page. It takes the second one to act on
    // the selected row.
    fixture.frame(menu::kPadDecide);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuPage));
    pda.mSounds.clear();
    fixture.frame(menu::kPadDecide);
    // A kind of ~0u means that no exposition is requested.
    EXPECT_EQ(fixture.info().mExposition.kind, ~0u) << "a message entry opens nothing";
    fixture.frame(kPadDown);
    EXPECT_EQ(pda.mLogNo, 1);
    EXPECT_EQ(pda.mLogDispNo, 1);
    fixture.frame(menu::kPadDecide);
    EXPECT_EQ(fixture.info().mExposition.kind, 2u);
    EXPECT_TRUE(fixture.info().mExposition.isFromPda);
    // The request would otherwise stay pending and be there during the arrow presses that follow.
    fixture.info().clearExposition();
    fixture.frame(kPadUp);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuPage));
    fixture.frame(kPadUp);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuTabs));
    // The three sounds match the three arrow presses: down, up, and the up that leaves for the
    // tabs. The decides play none of their own.
    EXPECT_EQ(pda.mSounds, std::vector<s32>({17, 17, 17}));
}

TEST(PdaLog, rowsDrawTheirListLinesAndSenderNamesAndBadFaceTypesDrawNone) {
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    // The newest entry comes first, so message 42 is row 0, 41 and 40 follow, and the exposition
    // goes behind them as row 3.
    pda.addMessage(40, 2, 12);
    pda.addMessage(41, 2, 13);
    pda.addMessage(42, 2, -7);
    pda.addExposition(1);  // row 3
    fixture.open();
    fixture.frame(kPadRight);
    fixture.settle();
    fixture.frame(menu::kPadDecide);
    cTrans trans;
    ASSERT_TRUE(pda.canDraw(&trans));
    EXPECT_TRUE(pda.drew(2, 465));
    EXPECT_TRUE(pda.drew(2, 466));
    EXPECT_TRUE(pda.drew(2, 540));
    EXPECT_TRUE(pda.drew(2, 541));
    EXPECT_TRUE(pda.drew(2, 927)) << "an exposition row shows its id";
    EXPECT_TRUE(pda.drew(2, 42)) << "the body of the selected message";
    EXPECT_TRUE(pda.drew(2, 472)) << "face type 12";
    // Names are recognised by their x position alone, the list's left edge at 560 plus 456.
    const auto names = std::count_if(pda.mTexts.begin(), pda.mTexts.end(),
                                     [](const auto& t) { return t.x == 560.0f + 456.0f; });
    EXPECT_EQ(names, 1) << "face types 13 and -7 have no name";
    // Three steps down lead from row 0 to the exposition. Its body is message 931, while its row
    // in the list shows 927.
    for (u32 i = 0; i < 3; ++i)
        fixture.frame(kPadDown);
    pda.mTexts.clear();
    pda.canDraw(&trans);
    EXPECT_TRUE(pda.drew(2, 931)) << "the body of the first exposition";
    // Face types 0 to 12 have names; 13 and -1 lie just outside that range and give -1.
    EXPECT_EQ(uIdPda00::getFaceName(0), 450);
    EXPECT_EQ(uIdPda00::getFaceName(13), -1);
    EXPECT_EQ(uIdPda00::getFaceName(-1), -1);
}

TEST(PdaMission, stagesPickTheirMapAndAStageOutsideTheTableMapZero) {
    // Stage 0x104 legitimately has map 0, so a result of 0 does not tell an unknown stage such as
    // 0x999 from a known one.
    const std::tuple<u32, s32> cases[] = {{0x104, 0}, {0x113, 1}, {0x106, 3},  {0x151, 5},
                                          {0x205, 6}, {0x141, 9}, {0x622, 15}, {0x999, 0}};
    for (const auto& [stage, map] : cases)
        EXPECT_EQ(uIdPda00::findMapNo(stage), map) << std::hex << stage;
}

TEST(PdaMission, theMissionTextFollowsTheChapter) {
    // The stage word holds the chapter above bit 20 and the stage in the twelve bits from bit 8:
    // 0x00713200 is chapter 7, stage 0x132. Chapter 7 shows that the stage matters too, since
    // 0x132 and 0x104 give different texts.
    const struct {
        u32 mWord;
        std::vector<s32> mLines;
        std::vector<s32> mAbsent;
    } cases[] = {
        {0x00110400, {422, 423, 425, 426, 434}, {425 + 10}},
        {0x00B00000, {516, 524}, {}},
        {0x00713200, {480, 488}, {525}},
        {0x00710400, {525, 529}, {480, 481, 482, 483}},
        {0x00010400, {422, 423, 425}, {426}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mWord);
        PdaFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        // The stage word is a static of the game. It is saved here and put back right after the
        // draw, before the checks run.
        const u32 saved = aVelderGame::mMissionStageNo;
        aVelderGame::mMissionStageNo = c.mWord;
        fixture.open();
        cTrans trans;
        pda.canDraw(&trans);
        aVelderGame::mMissionStageNo = saved;
        for (s32 line : c.mLines)
            EXPECT_TRUE(pda.drew(0, line)) << line;
        for (s32 line : c.mAbsent)
            EXPECT_FALSE(pda.drew(0, line)) << line;
    }
}

TEST(PdaMission, theMissionTextSitsUnderItsThreeOrangeHeadersInSilverRows) {
    constexpr u32 kOrange = 0xFFFF8C00, kSilver = 0xFFC0C0C0;
    // Headers stand at x 616 and rows at x 600. The first row comes 40 below its header, further
    // rows follow every 32, and the next header comes 64 below the last row: 132, 172, 204, 236,
    // 268, then 332.
    const ListeningPda::Text expected[] = {
        {0, 422, 616, 132, kOrange}, {0, 426, 600, 172, kSilver}, {0, 427, 600, 204, kSilver},
        {0, 428, 600, 236, kSilver}, {0, 429, 600, 268, kSilver}, {0, 423, 616, 332, kOrange},
        {0, 430, 600, 372, kSilver}, {0, 425, 616, 436, kOrange}, {0, 431, 600, 476, kSilver},
        {0, 432, 600, 508, kSilver}, {0, 433, 600, 540, kSilver}, {0, 434, 600, 572, kSilver},
    };
    PdaFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    const u32 saved = aVelderGame::mMissionStageNo;
    aVelderGame::mMissionStageNo = 0x00110400;
    fixture.open();
    cTrans trans;
    pda.canDraw(&trans);
    aVelderGame::mMissionStageNo = saved;
    for (const ListeningPda::Text& want : expected) {
        SCOPED_TRACE(want.mNumber);
        // The texts are looked up by set and number, so the order in which they are drawn does not
        // matter.
        const auto found =
            std::find_if(pda.mTexts.begin(), pda.mTexts.end(), [&](const ListeningPda::Text& t) {
                return t.mSet == want.mSet && t.mNumber == want.mNumber;
            });
        ASSERT_NE(found, pda.mTexts.end());
        EXPECT_EQ(found->x, want.x);
        EXPECT_EQ(found->y, want.y);
        EXPECT_EQ(found->mColour, want.mColour);
    }
}

namespace {

/// The PDA on a stage word, open on the mission page, its player at `position`.
struct MapFixture : PdaFixture {
    explicit MapFixture(u32 word) : mSaved(aVelderGame::mMissionStageNo) {
        aVelderGame::mMissionStageNo = word;
        // The base fixture has already built a PDA on the old stage word. The map number is picked
        // at construction, so a new PDA is made after the word is set, and the player is detached
        // while the old one goes.
        mPlayer.mpPda = nullptr;
        mpPda = std::make_unique<ListeningPda>(&mPlayer);
        mPlayer.mpPda = mpPda.get();
        EXPECT_TRUE(mpPda->getSprAnm()->setDefinition("etc\\cockpit\\interf_01", &mTexture));
        // The PDA reaches the camera through the player's camera control, so both units have to be
        // alive and linked before the heading can follow it.
        mCamera.setState(cUnit::StateAlive);
        mCameraControl.setState(cUnit::StateAlive);
        mCameraControl.mpCam = &mCamera;
        mPlayer.mpCtrlCam = &mCameraControl;
    }
    ~MapFixture() {
        // The camera units are members of this struct and die before the player in the base, so
        // the player's pointer to them is cleared first.
        mPlayer.mpCtrlCam = nullptr;
        aVelderGame::mMissionStageNo = mSaved;
    }
    // Moves the character, runs a frame and returns the marker relative to the map panel's corner
    // at (100, 150). The panel is 432 by 256, so its centre reads (216, 128).
    sprMap::Point markerAt(const ZeVector3& position) {
        mChar.setPos(position);
        frame();
        const uSprMap& marker = item("042_map_player1");
        return {marker.mPosHDTV.mX - 100, marker.mPosHDTV.mY - 150};
    }

    u32 mSaved;
    uFreeCamera mCamera;
    uCtrlCamera mCameraControl;
};

}  // namespace

TEST(PdaMap, theMapScrollsUnderACentredMarkerUntilAnEdgeThenTheMarkerMovesOut) {
    MapFixture fixture(0x00013100);  // chapter 0, stage 0x131: map 5, 1048 x 1048 from (693, -934)
    ListeningPda& pda = *fixture.mpPda;
    EXPECT_EQ(pda.mMapNo, 5);
    // In chapter 0 the map needs an event flag; without this line there would be no marker to
    // measure.
    fixture.mMain.mGlobalEventFlag[2] = 0x80000000u;
    fixture.open();
    EXPECT_FLOAT_EQ(pda.mMapWidth, 432.0f);
    // One map pixel covers 5/3 panel units, so the panel shows 259.2 by 153.6 of the 1048-pixel
    // map and the view's corner stops at 788.8 and 894.4. Being 36.6 pixels short at the left
    // moves the marker 61 units, from 216 to 155. Being 11.2 over at the right moves it 18.7
    // units, to 234.
    const struct {
        f32 x, z;
        s32 mMarkerX, mMarkerY;
        f32 mFx, mFy;
    } cases[] = {
        {0.0f, 150000.0f, 216, 128, 563.4f, 489.2f},      // in the middle
        {-60000.0f, 150000.0f, 155, 128, 0.0f, 489.2f},   // 36.6 map pixels past the left edge
        {-1.0e6f, 150000.0f, 0, 128, 0.0f, 489.2f},       // at most half the panel
        {23660.0f, 150000.0f, 234, 128, 788.8f, 489.2f},  // 11.2 past the right edge
        {0.0f, 1.0e6f, 216, 256, 563.4f, 894.4f},         // past the bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        const sprMap::Point at = fixture.markerAt({c.x, 0.0f, c.z});
        EXPECT_EQ(at.mX, c.mMarkerX);
        EXPECT_EQ(at.mY, c.mMarkerY);
        EXPECT_NEAR(pda.mMapUVRect.fx, c.mFx, 0.01f);
        EXPECT_NEAR(pda.mMapUVRect.fy, c.mFy, 0.01f);
        EXPECT_EQ(fixture.item("041_map_player0").mIsDisp, 1);
        EXPECT_EQ(fixture.item("017_map_bg").mIsDisp, 0) << "the map texture takes its place";
    }
}

TEST(PdaMap, inChapterZeroTheMapShowsOnlyAfterTheEventFlags) {
    MapFixture fixture(0x00010400);
    ListeningPda& pda = *fixture.mpPda;
    EXPECT_EQ(pda.mMapNo, 0);
    fixture.open();
    EXPECT_FALSE(pda.mIsMapDraw);
    EXPECT_EQ(fixture.item("042_map_player1").mIsDisp, 0);
    EXPECT_EQ(fixture.item("017_map_bg").mIsDisp, 1);
    // Either flag is enough by itself. The mission flag is cleared again before the global one is
    // set, so that each is seen to work alone.
    fixture.mMain.mMissionEventFlag[5] = 0x200000u;
    fixture.frame();
    EXPECT_TRUE(pda.mIsMapDraw);
    EXPECT_EQ(fixture.item("042_map_player1").mIsDisp, 1);
    fixture.mMain.mMissionEventFlag[5] = 0;
    fixture.mMain.mGlobalEventFlag[2] = 0x80000000u;
    fixture.frame();
    EXPECT_TRUE(pda.mIsMapDraw);
}

TEST(PdaMap, outsideChapterZeroOnlyAnActiveDataPostNearThePlayerShowsTheMap) {
    MapFixture fixture(0x00110400);
    fixture.mMain.mGlobalEventFlag[2] = 0x80000000u;
    fixture.open();
    // The global flag set above would show the map in chapter 0. Here the stage word names chapter
    // 1, where posts decide instead.
    EXPECT_FALSE(fixture.mpPda->mIsMapDraw) << "the chapter-0 flags do not count";
    uCharacter post;
    post.setState(cUnit::StateAlive);
    post.setPos({9000.0f, 0.0f, 0.0f});
    // The post needs both conditions: it must be captured and near. At 9000 it shows the map once
    // its flag is set, and at 10001 it no longer does.
    fixture.info().mGame.addPost(&post);
    fixture.frame();
    EXPECT_FALSE(fixture.mpPda->mIsMapDraw) << "not captured";
    fixture.mMain.mDataBoxFlag = 0x80000000u;  // post number 0 captured by the player
    fixture.frame();
    EXPECT_TRUE(fixture.mpPda->mIsMapDraw);
    post.setPos({10001.0f, 0.0f, 0.0f});
    fixture.frame();
    EXPECT_FALSE(fixture.mpPda->mIsMapDraw) << "too far";
    // The post is a local of this test, so it is taken off the game's list before it goes out of
    // scope.
    fixture.info().mGame.removePost(&post);
    fixture.mMain.mDataBoxFlag = 0;
}

TEST(PdaMap, theHeadingFollowsTheCameraWithZeroLookingAlongMinusZ) {
    MapFixture fixture(0x00010400);
    fixture.open();
    // A full turn is 4096 units. Looking along -z is 0, along -x is 1024, along +z is 2048 and
    // along +x is 3072. The check allows one unit of rounding.
    const struct {
        ZeVector3 mEye, mTarget;
        u16 mRot;
    } cases[] = {
        {{0, 0, 1000}, {0, 0, 0}, 0},
        {{0, 0, 0}, {0, 0, 1000}, 2048},
        {{0, 0, 0}, {1000, 0, 0}, 3072},
        {{0, 0, 0}, {-1000, 0, 0}, 1024},
    };
    for (const auto& c : cases) {
        fixture.mCamera.mCameraPos = c.mEye;
        fixture.mCamera.mTargetPos = c.mTarget;
        fixture.frame();
        EXPECT_NEAR(fixture.item("041_map_player0").mRot, c.mRot, 1) << c.mTarget.x << ", " << c.mTarget.z;
    }
}

TEST(PdaMap, aMapTextureWithoutASizeKeepsTheTablesAndWithoutTheMapTheNoMapTextShows) {
    MapFixture fixture(0x00010400);
    ListeningPda& pda = *fixture.mpPda;
    fixture.open();
    SizedTexture empty(0, 0), own(512, 600);
    f32 width = 0.0f, height = 0.0f;
    // A texture that reports 0 by 0 leaves the table's 480 by 592 in force, while one with a size
    // of its own overrides it.
    for (const auto& [texture, w, h] : {std::tuple{&empty, 480.0f, 592.0f}, {&own, 512.0f, 600.0f}}) {
        pda.mpMapTex = texture;
        pda.getMapSize(width, height);
        EXPECT_FLOAT_EQ(width, w);
        EXPECT_FLOAT_EQ(height, h);
    }
    pda.mpMapTex = &empty;
    fixture.frame();
    cTrans trans;
    pda.canDraw(&trans);
    EXPECT_TRUE(pda.drew(2, 480)) << "no map yet";
    // Both textures are locals of this test and die before the fixture's PDA, so the pointer is
    // cleared first.
    pda.mpMapTex = nullptr;
}

namespace {

/// The PDA open on the configuration page's pad options, the cursor on row 0.
struct ConfigFixture : PdaFixture {
    explicit ConfigFixture(s32 gameMode = 0) {
        // The game mode is set before the PDA opens, so the pages are built with it already in
        // force.
        sAreaManager::getInstance()->mGameMode = gameMode;
        open();
        // Two steps to the right lead from the mission tab over the messages to the configuration.
        // Each switch has to settle, because input during a switch is ignored.
        for (u32 tab = 0; tab < 2; ++tab) {
            frame(kPadRight);
            settle();
        }
        frame(kPadDown);  // into the page, on the header
        frame(kPadDown);  // into the rows
        mpPda->mSounds.clear();
    }
    // Runs a frame and then a draw, with the texts cleared in between, so that mTexts holds just
    // this draw.
    void drawFrame(u32 word = 0) {
        frame(word);
        mpPda->mTexts.clear();
        cTrans trans;
        mpPda->canDraw(&trans);
    }
};

/// The inputs that move the configuration rows: the right stick always, the pad's arrows and the left
/// stick only outside online matches.
enum StickInput { Arrow, LeftStick, RightStick };
// One row of the table shared by the option rows and the key grid: the mode, the input, and
// whether the cursor is expected to move.
struct StickCase {
    bool mOnline;
    StickInput mInput;
    bool mMoves;
};
constexpr StickCase kStickCases[] = {{true, Arrow, false},     {true, LeftStick, false},
                                     {true, RightStick, true}, {false, Arrow, true},
                                     {false, LeftStick, true}, {false, RightStick, true}};

/// One frame with `input` tilted to `y` (the down arrow for a negative `y`, else the up one), then let go.
void tiltFrame(ConfigFixture& fixture, StickInput input, s16 y) {
    TestPad& pad = fixture.mPad;
    // The stick values go in before hold(), because nothing else makes the pad read its state
    // before the PDA moves.
    pad.mDriver.mState.mThumbLY = input == LeftStick ? y : 0;
    pad.mDriver.mState.mThumbRY = input == RightStick ? y : 0;
    pad.hold(input == Arrow ? (y < 0 ? kPadDown : kPadUp) : 0);
    // Only move() is run, and stick and buttons are let go afterwards, so that one call is one
    // step.
    fixture.mpPda->move();
    pad.mDriver.mState.mThumbLY = pad.mDriver.mState.mThumbRY = 0;
    pad.hold(0);
}

}  // namespace

TEST(PdaConfig, onTheTabsTheMouseOnAPadOptionRowEntersThePageAndTheAutoLockRowOnlyWhereItIsOffered) {
    // The rows are 32 units apart, with a gap below row 3, so y 236 is row 2, 268 is row 3 and 300
    // belongs to no row. An x of 560 lies left of the panel's edge at 576.
    const struct {
        const char* mpName;
        s32 mGameMode, x, y;
        bool mIsEntered;
    } kCases[] = {{"row 2", 0, 600, 236, true},
                  {"the restore row", 0, 1100, 540, true},
                  {"the auto-lock row", 0, 600, 268, true},
                  {"the auto-lock row in score attack", 3, 600, 268, false},
                  {"between rows 3 and 4", 0, 600, 300, false},
                  {"left of the panel", 0, 560, 236, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        PdaFixture fixture;
        sAreaManager::getInstance()->mGameMode = c.mGameMode;
        ListeningPda& pda = *fixture.mpPda;
        fixture.open();
        for (u32 tab = 0; tab < 2; ++tab) {
            fixture.frame(kPadRight);
            fixture.settle();
        }
        // Twelve idle frames pass before the mouse comes in, and the PDA must still be on its tabs
        // after them.
        for (u32 i = 0; i < 12; ++i)
            fixture.frame();
        ASSERT_EQ(pda.getPage(), u32(uIdPda00::PageConfig));
        ASSERT_EQ(pda.getMenu(), u32(uIdPda00::MenuTabs));
        pda.mSounds.clear();
        fixture.mouse(c.x, c.y, 0);
        EXPECT_EQ(pda.getMenu(), u32(c.mIsEntered ? uIdPda00::MenuPage : uIdPda00::MenuTabs));
        // Entering the page plays sound 4 once; a place that does not enter plays none.
        EXPECT_EQ(std::count(pda.mSounds.begin(), pda.mSounds.end(), 4), c.mIsEntered ? 1 : 0);
    }
}

TEST(PdaConfig, inScoreAttackTheAutoLockRowIsSkippedUnselectableAndDrawnDarkWithZero) {
    ConfigFixture fixture(3);
    ListeningPda& pda = *fixture.mpPda;
    ASSERT_EQ(pda.getPage(), u32(uIdPda00::PageConfig));
    ASSERT_EQ(pda.mIsHeaderFocus, 0);
    // The stored value is 1, so a 0 on the screen can only come from the row being switched off.
    pda.mConfigValue[3] = 1;
    // The comma expression presses first and reads the row afterwards. Three downs give 1, 2 and
    // 4, and the up that follows goes from 4 back to 2.
    for (s32 row : {1, 2, 4})
        EXPECT_EQ((fixture.frame(kPadDown), pda.mConfigNo), row);
    EXPECT_EQ((fixture.frame(kPadUp), pda.mConfigNo), 2);
    // The mouse over row 3 leaves the cursor on 2. The same movement over row 4 takes it there,
    // which shows that the mouse does work here.
    fixture.mouse(700, 262, 0);  // on row 3
    EXPECT_EQ(pda.mConfigNo, 2);
    fixture.mouse(700, 342, 0);  // on row 4
    EXPECT_EQ(pda.mConfigNo, 4);
    fixture.drawFrame();
    const auto found = std::find_if(pda.mTexts.begin(), pda.mTexts.end(),
                                    [](const auto& t) { return t.mSet == 0 && t.mNumber == 580 + 42; });
    ASSERT_NE(found, pda.mTexts.end());
    const auto value = std::find_if(pda.mTexts.begin(), pda.mTexts.end(), [](const auto& t) {
        return t.mSet == 0 && t.y == 260.0f && t.x == 576.0f + 436.0f;
    });
    ASSERT_NE(value, pda.mTexts.end());
    // Message 591 is the text for 0, and 590 the text for 1.
    EXPECT_EQ(value->mNumber, 580 + 11) << "the value shown as 0";
}

TEST(PdaConfig, theAutoLockRowDrawsDarkenedSilverInScoreAttackAndOnlineAndSilverOtherwise) {
    enum Where { Campaign, ScoreAttack, Online };
    const struct {
        Where mWhere;
        // Worked out for one channel: 0xC0 is 192, a quarter of it is 48, and 144 is 0x90.
        u32 mColour;  // silver 0xC0 less 64/256 of it when dark; the alpha stays opaque
    } cases[] = {{Campaign, 0xFFC0C0C0}, {ScoreAttack, 0xFF909090}, {Online, 0xFF909090}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhere);
        PdaFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        sAreaManager::getInstance()->mGameMode = c.mWhere == ScoreAttack ? 3 : 0;
        // Online the PDA opens directly on the configuration page, while the other cases have to
        // walk over the tabs.
        if (c.mWhere == Online) {
            sNetwork::spInstance->mNetFlags = 0x2;
            fixture.frame();
            pda.mStatus |= uIdPda00::StatusOpen;
            fixture.frame();
        } else {
            fixture.open();
            for (u32 tab = 0; tab < 2; ++tab) {
                fixture.frame(kPadRight);
                fixture.settle();
            }
        }
        fixture.settle();
        ASSERT_EQ(pda.getPage(), u32(uIdPda00::PageConfig));
        ASSERT_TRUE(pda.mStatus & uIdPda00::StatusConfigText);
        pda.mConfigValue[3] = 1;
        pda.mTexts.clear();
        cTrans trans;
        pda.canDraw(&trans);
        // Looks a text up by its place, because the value's number is among the things to be
        // checked.
        const auto at = [&](f32 x, f32 y) {
            return std::find_if(pda.mTexts.begin(), pda.mTexts.end(),
                                [&](const auto& t) { return t.mSet == 0 && t.x == x && t.y == y; });
        };
        const f32 x = 576.0f;
        // Within the panel, labels start 64 and values 436 from the left edge. Row 3 is drawn at y
        // 260 and row 2 at 228.
        const auto label = at(x + 64.0f, 260.0f), value = at(x + 436.0f, 260.0f);
        ASSERT_NE(label, pda.mTexts.end());
        ASSERT_NE(value, pda.mTexts.end());
        EXPECT_EQ(label->mNumber, 580 + 42);
        EXPECT_EQ(label->mColour, c.mColour);
        EXPECT_EQ(value->mColour, c.mColour);
        EXPECT_EQ(value->mNumber, c.mWhere == Campaign ? 580 + 10 : 580 + 11) << "dark rows show 0";
        const auto above = at(x + 64.0f, 228.0f);
        ASSERT_NE(above, pda.mTexts.end());
        EXPECT_EQ(above->mColour, 0xFFC0C0C0u) << "row 2 keeps its colour";
    }
}

TEST(PdaConfig, upFromRowZeroGoesToTheHeaderAndCancelThereBackToTheTabs) {
    ConfigFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.frame(kPadUp);
    EXPECT_EQ(pda.mIsHeaderFocus, 1);
    EXPECT_FLOAT_EQ(pda.mWaitTimer, 10.0f);
    // The cancel is answered on the very next frame, so the wait of 10 set on reaching the header
    // does not hold it back.
    fixture.frame(menu::kPadCancel);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuTabs));
}

TEST(PdaConfig, theRightStickStepsTheRowsBothWaysAndTheArrowsAndLeftStickOnlyOutsideOnlineMatches) {
    for (const StickCase& c : kStickCases) {
        SCOPED_TRACE(testing::Message() << "online " << c.mOnline << " input " << c.mInput);
        ConfigFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        // The network flag is set only after the page was reached offline, so all six cases start
        // from the same place.
        if (c.mOnline)
            sNetwork::spInstance->mNetFlags = 0x2;
        const auto tilt = [&](s16 y) { tiltFrame(fixture, c.mInput, y); };
        // Row 1 has a neighbour on either side, so neither step can be stopped by the end of the
        // list.
        pda.mConfigNo = 1;
        tilt(-32000);
        EXPECT_EQ(pda.mConfigNo, c.mMoves ? 2 : 1) << "down";
        pda.mConfigNo = 1;
        tilt(32000);
        EXPECT_EQ(pda.mConfigNo, c.mMoves ? 0 : 1) << "up";
        sNetwork::spInstance->mNetFlags = 0;
    }
}

TEST(PdaConfig, choiceRowsWrapAndEachChangeReachesTheOptionBlock) {
    ConfigFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    // The starting value is read instead of assumed. With four choices a 3 would step to 0, which
    // the remainder covers.
    const u32 reverse = fixture.info().mConfig.mTmpData.mIsCamReverse;
    fixture.frame(kPadRight);
    EXPECT_EQ(pda.mConfigValue[0], s32((reverse + 1) % 4));
    EXPECT_EQ(fixture.info().mConfig.mTmpData.mIsCamReverse, (reverse + 1) % 4);
    // The new value is written to the option block on the same frame, and the change bit tells the
    // rest of the game about it.
    EXPECT_TRUE(fixture.info().mConfigChange & sInfoManager::kChangeCamReverse);
    EXPECT_EQ(pda.mSounds, std::vector<s32>({17}));
}

TEST(PdaConfig, aBgmGaugeDragGivesOneHundredAtTheRightEndAndZeroLeftOfTheFrame) {
    ConfigFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    for (u32 i = 0; i < 6; ++i)
        fixture.frame(kPadDown);
    ASSERT_EQ(pda.mConfigNo, 6);
    fixture.mPad.hold(0);
    // The gauge starts at x 700 and is 200 wide, so 900 is its right end and gives 100.
    fixture.press({}, 900, 458, sVelderPad::MouseLeft);
    fixture.pad().mMouseButton = sVelderPad::MouseLeft;
    fixture.pad().mIsNowMouseInput = true;
    pda.move();
    EXPECT_EQ(pda.mConfigValue[6], 100);
    EXPECT_EQ(fixture.info().mConfig.mTmpData.mBgmVolume, 100u);
    // Only the position changes and the button stays down, so this move() continues the drag
    // without a new click.
    fixture.pad().mMousePos[0] = 700;
    pda.move();
    EXPECT_EQ(pda.mConfigValue[6], 0);
    fixture.pad().mMouseButton = 0;
    fixture.pad().mIsNowMouseInput = false;
    fixture.release();
}

TEST(PdaConfig, restoreDefaultsAnswersDecideOrALeftClickOnly) {
    ConfigFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    for (u32 i = 0; i < 8; ++i)
        fixture.frame(kPadDown);
    ASSERT_EQ(pda.mConfigNo, 8);
    // Pending changes from earlier steps are cleared, so the bits read below come from the restore
    // row alone.
    fixture.info().mConfigChange = 0;
    pda.mSounds.clear();
    // Right changes a value on the choice rows, but on this row it must do nothing.
    fixture.frame(kPadRight);
    EXPECT_EQ(fixture.info().mConfigChange, 0u);
    fixture.frame(menu::kPadDecide);
    // Restoring reports twelve options as changed, bits 1 to 12, whether or not their values
    // differed before.
    EXPECT_EQ(fixture.info().mConfigChange & 0x1FFEu, 0x1FFEu);
    EXPECT_EQ(pda.mSounds, std::vector<s32>({4}));
}

TEST(PdaConfig, switchingSubPagesShrinksTheOldGrowsTheNewAndWaitsFiveFrames) {
    ConfigFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.frame(kPadUp);  // the header
    fixture.drawFrame();
    pda.mSounds.clear();
    // The switch goes through several step numbers: 11 while the old page has just shrunk away,
    // then 0 while the new one waits, then idle. drawFrame() runs both the move and the draw for
    // each of them.
    fixture.drawFrame(kPadRight);
    EXPECT_EQ(pda.mSounds, std::vector<s32>({17}));
    EXPECT_EQ(pda.mIsPcConfig, 1) << "the pad options shrank in one step";
    EXPECT_EQ(pda.mConfigSwitchStep, 11);
    EXPECT_EQ(fixture.item("032_option_bg0").mIsDisp, 0);
    fixture.drawFrame();
    EXPECT_EQ(pda.mConfigSwitchStep, 0);
    u32 frames = 0;
    while (pda.mConfigSwitchStep == 0 && frames < 20) {
        fixture.drawFrame();
        ++frames;
    }
    // The loop leaves only after the step has changed, so the frame that turns idle is counted
    // along with the five of waiting.
    EXPECT_EQ(frames, 6u) << "five frames of wait, then idle";
    EXPECT_TRUE(pda.drew(0, 2314));
}

TEST(PdaConfig, afterThePauseScreenTheTabRowShowsTheGaugesAtTheReloadedVolumes) {
    ConfigFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.frame(kPadUp);  // the header
    fixture.frame(kPadUp);  // the tabs
    ASSERT_EQ(pda.getMenu(), u32(uIdPda00::MenuTabs));
    ASSERT_EQ(pda.getPage(), u32(uIdPda00::PageConfig));
    // Setting the pause bit suspends the PDA. The volume is changed behind its back in the
    // meantime, as the pause screen's options would do.
    fixture.mMain.mSystemFlag |= 0x4000000u;
    fixture.frame();
    ASSERT_TRUE(pda.mIsSuspended);
    // Chooses 60 or 40, whichever differs from the current value, so that a page which did not
    // reload would be noticed.
    fixture.info().mConfig.mTmpData.mBgmVolume = pda.mConfigValue[6] == 40 ? 60 : 40;
    const u32 volume = fixture.info().mConfig.mTmpData.mBgmVolume;
    fixture.mMain.mSystemFlag &= ~0x4000000u;
    fixture.frame();
    EXPECT_EQ(pda.mConfigValue[6], s32(volume));
    const uSprMap& fill = fixture.item("047_bgmgage");
    // The fill's width is the volume's share of its base width: at 40, 51200 becomes 20480, which
    // is 80 of the 200 units.
    EXPECT_EQ(fill.mScaleHDTV.mW, s32(f32(volume) / 100.0f * f32(fill.mBaseScaleHDTV.mW)));
}

TEST(PdaConfig, onTheHeaderRowTheCirclesRingItSoTheRowHintsShowOnceInTheRows) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "trial battle");
        PdaFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        fixture.askOpenOnConfig(online);
        fixture.frame();
        fixture.settle();
        ASSERT_EQ(pda.mIsHeaderFocus, 1);
        fixture.frame();
        const uSprMap& circle = fixture.item("014_circle0");
        EXPECT_EQ(circle.mIsDisp, 1);
        EXPECT_EQ(circle.mPosHDTV.mX, 597);
        EXPECT_EQ(circle.mPosHDTV.mY, 111);
        // The value-bit down moves everywhere: into the rows, then to row 1.
        for (u32 i = 0; i < 2; ++i) {
            // Each tilt is followed by a frame with the stick centred, so the two tilts count as
            // two steps: first from the header into row 0, then to row 1.
            fixture.mPad.mDriver.mState.mThumbRY = -32000;
            fixture.frame();
            fixture.mPad.mDriver.mState.mThumbRY = 0;
            fixture.frame();
        }
        ASSERT_EQ(pda.mIsHeaderFocus, 0);
        ASSERT_EQ(pda.mConfigNo, 1);
        pda.mTexts.clear();
        cTrans trans;
        pda.canDraw(&trans);
        EXPECT_TRUE(pda.drew(0, 580 + 80)) << "row 1's hint";
    }
}

namespace {

/// An online PDA with three active player slots (0 the own, 1 a team mate, 2 another team) over a network
/// module of their peers.
struct PlayerListFixture : PdaFixture {
    // The module is created first and then installed through the scope object. The scope is
    // declared last, so it ends before the module is destroyed.
    PlayerListFixture() : mpModule(std::make_unique<vdNet::Module>()), mScope(*mpModule) {
        mpModule->mMyIndex = 0;
        sNetwork::spInstance->mNetFlags = 0x2 | 0x4 | 0x8;
        // The slots have to exist before they can be activated and given rules in the loop below.
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
        for (u32 i = 0; i < 3; ++i) {
            cPlayer::activate(s32(i));
            cPersonalRule rule = rules.getPersonalRule(i);
            rule.teamKind = i == 2 ? 1 : 0;
            rule.id = u8(i);
            rule.isValid = 1;
            rule.isHeadsetPresent = 1;
            // Fills the whole array, so code that reads the name has to stop at a length instead
            // of looking for an end mark.
            std::memcpy(rule.name, "ABCDEFGHIJKLMNOPQRS", sizeof(rule.name));  // no terminating zero
            rules.setPersonalRule(rule, i);
            // The id carries the slot number, so a requested player card tells whose row was
            // selected.
            mpModule->mLivePeer[i].mUserId = 0x1000 + i;
        }
        frame();
        mpPda->mStatus |= uIdPda00::StatusOpen;
        frame();
        settle();
        // Takes the focus off the header, so that the arrows move the cursor in the player list.
        mpPda->mIsHeaderFocus = 0;
    }
    // Players and session rules are shared and would still be there for the next test, so the
    // slots are released and the two rule values go back to 0.
    ~PlayerListFixture() {
        cPlayer::releaseAll();
        sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
        sNetRuleMediator::spInstance->mSessionRule.netMode = 0;
    }
    // Draws without moving the PDA, so anything that counts down between two calls is counted by
    // drawing.
    void drawFrame() {
        mpPda->mTexts.clear();
        mpPda->mListTexts.clear();
        mpPda->mSprites.clear();
        cTrans trans;
        mpPda->canDraw(&trans);
    }

    std::unique_ptr<vdNet::Module> mpModule;
    vdNet::ScopedModule mScope;
};

}  // namespace

TEST(PdaPlayerList, rowsTakeTheTeamColoursWhiteWithoutTeamsAndOrangeForTheOwnRow) {
    PlayerListFixture fixture;
    // Rule 0 has teams: the mate in slot 1 and the opponent in slot 2 get different colours. Rules
    // 1 and 10 have none, so both turn white. Slot 0 is the own row and stays orange under each
    // rule.
    const struct {
        s32 mRule;
        u32 mColours[3];
    } cases[] = {{0, {0xFFFFA500, 0xFFFF7F7F, 0xFF7F7FFF}},
                 {1, {0xFFFFA500, 0xFFFFFFFF, 0xFFFFFFFF}},
                 {10, {0xFFFFA500, 0xFFFFFFFF, 0xFFFFFFFF}}};
    for (const auto& c : cases) {
        sNetRuleMediator::spInstance->mSessionRule.gameRule = c.mRule;
        for (u32 slot = 0; slot < 3; ++slot)
            EXPECT_EQ(uIdPda00::getPlayerColour(slot), c.mColours[slot]) << c.mRule << " " << slot;
    }
    cPersonalRule rule = sNetRuleMediator::spInstance->getPersonalRule(1);
    // A team number outside the known ones must not be used to index a colour; it gives a dark
    // grey instead.
    rule.teamKind = 77;  // from another machine
    sNetRuleMediator::spInstance->setPersonalRule(rule, 1);
    sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
    EXPECT_EQ(uIdPda00::getPlayerColour(1), 0xFF404040u);
    fixture.drawFrame();
    // The size is asserted first, because the next line reads index 1 and would run past a shorter
    // list.
    ASSERT_GE(fixture.mpPda->mListTexts.size(), 6u);
    EXPECT_EQ(fixture.mpPda->mListTexts[1], "ABCDEFGHIJKLMNOP") << "names cut at 16 characters";
}

TEST(PdaPlayerList, theConnectionMarkGoesFromWhiteForTheOwnRowToBlackAtOneSecond) {
    PlayerListFixture fixture;
    fixture.mpModule->mPeer[1].mMedianRoundTrip = 0.5f;
    fixture.mpModule->mPeer[2].mMedianRoundTrip = 1.25f;
    // The grey falls evenly with the round trip: 0.5 s leaves 127 of 255, and 1.25 s is held at 0
    // instead of going negative. The own row has no trip to measure and stays at 255.
    EXPECT_EQ(uIdPda00::getConnectionGrey(0), 255u);
    EXPECT_EQ(uIdPda00::getConnectionGrey(1), 127u);
    EXPECT_EQ(uIdPda00::getConnectionGrey(2), 0u);
    fixture.drawFrame();
    EXPECT_EQ(std::count(fixture.mpPda->mListTexts.begin(), fixture.mpPda->mListTexts.end(), "!"), 0)
        << "only with the session's mark";
    // The session's topology byte: the marks show on the mesh topologies 1 and 2, not through the host (0).
    for (const u8 mode : {1, 2}) {
        sNetRuleMediator::spInstance->mSessionRule.netMode = mode;
        fixture.drawFrame();
        EXPECT_EQ(std::count(fixture.mpPda->mListTexts.begin(), fixture.mpPda->mListTexts.end(), "!"), 3)
            << int(mode);
    }
}

TEST(PdaPlayerList, theStatusIconStaysThreeUpdatesAfterThePeerStopsTalking) {
    PlayerListFixture fixture;
    // Sprite 14 marks a talking player and 15 a silent one. After the peer stops, three more draws
    // still show 14 and the fourth shows 15.
    fixture.mpModule->mLivePeer[1].mIsTalking = 1;
    fixture.drawFrame();
    ASSERT_EQ(fixture.mpPda->mSprites.size(), 3u);
    EXPECT_EQ(fixture.mpPda->mSprites[1], 14u);
    EXPECT_EQ(fixture.mpPda->mSprites[2], 15u);
    fixture.mpModule->mLivePeer[1].mIsTalking = 0;
    std::vector<u32> shown;
    for (u32 i = 0; i < 4; ++i) {
        fixture.drawFrame();
        shown.push_back(fixture.mpPda->mSprites[1]);
    }
    EXPECT_EQ(shown, std::vector<u32>({14, 14, 14, 15}));
    // Slot 2 talks as well, but belongs to the other team, so its icon stays at 15.
    fixture.mpModule->mLivePeer[2].mIsTalking = 1;
    fixture.drawFrame();
    EXPECT_EQ(fixture.mpPda->mSprites[2], 15u) << "another team's voice is not shown";
}

TEST(PdaPlayerList, theYKeyAndPadBit0x1000RequestThePlayerCardAndDecideDoesNot) {
    PlayerListFixture fixture;
    // The card counter runs on from test to test, so only the difference from this starting value
    // is compared.
    const u32 before = fwLiveLastPlayerCard().mCount;
    fixture.frame(kPadDown);
    EXPECT_EQ(fixture.mpPda->mPlayerCursor, 1);
    fixture.frame(menu::kPadDecide);
    EXPECT_EQ(fwLiveLastPlayerCard().mCount, before);
    fixture.frame(0x1000);
    EXPECT_EQ(fwLiveLastPlayerCard().mCount, before + 1);
    // The cursor is on row 1, whose peer was given the id 0x1001.
    EXPECT_EQ(fwLiveLastPlayerCard().mId, 0x1001u);
    fixture.press({89});
    fixture.mpPda->move();
    fixture.release();
    EXPECT_EQ(fwLiveLastPlayerCard().mCount, before + 2);
    // Two steps from row 1 in a list of three would lead to row 3; the cursor stops at 2.
    fixture.frame(kPadDown);
    fixture.frame(kPadDown);
    EXPECT_EQ(fixture.mpPda->mPlayerCursor, 2) << "held at the last row";
}

namespace {

/// The configuration page switched to the PC keys, the cursor on the group row.
struct KeyFixture : ConfigFixture {
    KeyFixture() {
        frame(kPadUp);  // the header
        drawFrame(kPadRight);
        // Draws until the switch step is 1, which is idle. Input sent earlier would still fall
        // into the page change.
        for (u32 i = 0; i < 10 && mpPda->mConfigSwitchStep != 1; ++i)
            drawFrame();
        frame(kPadDown);  // into the body
        mpPda->mSounds.clear();
    }
};

}  // namespace

TEST(PdaKeys, onlineOnlyTheRightStickMovesTheFocusRowsAndTheGrid) {
    u32 group = 2, column = 0, first = 0, second = 0;
    // Collects the first two rows of the group that can be rebound. n counts the finds, so the
    // first goes to one variable and the second to the other.
    for (u32 row = 0, n = 0; row < uIdOption00::getGroupRowNum(group) && n < 2; ++row) {
        if (uIdOption00::isKeyEditable(group, row, column))
            (n++ == 0 ? first : second) = row;
    }
    ASSERT_LT(first, second);
    for (const StickCase& c : kStickCases) {
        SCOPED_TRACE(testing::Message() << "online " << c.mOnline << " input " << c.mInput);
        KeyFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        if (c.mOnline)
            sNetwork::spInstance->mNetFlags = 0x2;
        const auto down = [&] { tiltFrame(fixture, c.mInput, -32000); };
        // Page, column and focus are set by hand. Focus 0 is the group row and 2 the grid.
        // mLastKeyFocus is set to the same value, so the focus does not look as if it had just
        // arrived.
        pda.mKeyPageNo = u8(group);
        pda.mKeySetNo = u8(column);
        pda.mKeyFocus = pda.mLastKeyFocus = 0;
        down();
        EXPECT_EQ(pda.mKeyFocus, c.mMoves ? 1 : 0) << "the group row";
        pda.mKeyFocus = pda.mLastKeyFocus = 2;
        pda.mKeyRow[group] = s32(first);
        down();
        EXPECT_EQ(pda.mKeyFocus, 2);
        // The cursor goes straight to the next row that can be rebound and passes over fixed rows
        // in between.
        EXPECT_EQ(pda.mKeyRow[group], s32(c.mMoves ? second : first)) << "the grid";
        sNetwork::spInstance->mNetFlags = 0;
    }
}

TEST(PdaKeys, onTheHeaderRowTheMouseOnAKeyPanelEntersTheBody) {
    KeyFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    fixture.frame(kPadUp);  // from the group row to the header
    ASSERT_EQ(pda.mIsHeaderFocus, 1);
    ASSERT_EQ(pda.mIsPcConfig, 1);
    uSprMap& panel = fixture.item("060_P05");
    // The panel is given a known place, x 600 to 700 and y 300 to 330, so that the mouse at (650,
    // 310) lies inside it.
    panel.mPosHDTV = {600, 300};
    panel.mScaleHDTV = {256 * 100, 256 * 30};
    pda.mSounds.clear();
    fixture.mouse(650, 310, 0);
    EXPECT_EQ(pda.mIsHeaderFocus, 0);
    EXPECT_EQ(pda.mConfigNo, 0);
    EXPECT_EQ(pda.mSounds, std::vector<s32>({17}));
}

TEST(PdaKeys, theMouseSpeedWrapsFromEightToOne) {
    KeyFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    ASSERT_EQ(pda.mIsPcConfig, 1);
    ASSERT_EQ(pda.mIsHeaderFocus, 0);
    // Focus 3 is the mouse speed, whose values run from 1 to 8 and wrap at both ends.
    pda.mKeyFocus = 3;
    pda.mMouseSpeed = 8;
    fixture.frame(kPadRight);
    EXPECT_EQ(pda.mMouseSpeed, 1);
    fixture.frame(0x80);
    EXPECT_EQ(pda.mMouseSpeed, 8);
}

TEST(PdaKeys, enteringTheGridLandsOnTheFirstRowTheColumnCanRebind) {
    // A group and column whose first row is fixed.
    u32 group = 0, column = 0;
    bool found = false;
    // Searches the groups and columns for one whose row 0 is fixed, as only such a column can show
    // that the cursor skips it.
    for (u32 g = 0; g < 3 && !found; ++g) {
        for (u32 c = 0; c < 3 && !found; ++c) {
            if (!uIdOption00::isKeyEditable(g, 0, c)) {
                group = g;
                column = c;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    u32 first = 0;
    // Stops at the group's row count if the column has no editable row at all, which the check at
    // the end treats as a case of its own.
    while (first < uIdOption00::getGroupRowNum(group) && !uIdOption00::isKeyEditable(group, first, column))
        ++first;
    KeyFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    pda.mKeyPageNo = u8(group);
    pda.mKeySetNo = u8(column);
    pda.mKeyFocus = 1;
    fixture.frame();
    fixture.frame(kPadDown);
    // Such a column has nothing to select in the grid, so the focus passes over it to the mouse
    // speed.
    if (first == uIdOption00::getGroupRowNum(group)) {
        EXPECT_EQ(pda.mKeyFocus, 3) << "no editable row: on to the mouse speed";
    } else {
        EXPECT_EQ(pda.mKeyFocus, 2);
        EXPECT_EQ(pda.mKeyRow[group], s32(first));
    }
}

TEST(PdaKeys, restoreDefaultsResetsEveryColumnAndTheMouseSpeedUntilTheCommit) {
    KeyFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    // Focus 4 is the restore row. The speed of 6 and the key code 999 are planted as values that
    // the restore has to replace.
    pda.mKeyFocus = 4;
    pda.mMouseSpeed = 6;
    pda.mKeyWork[0][1][0] = 999;
    fixture.frame(menu::kPadDecide);
    EXPECT_EQ(pda.mMouseSpeed, 2);
    EXPECT_EQ(pda.mSounds, std::vector<s32>({4}));
    for (u32 column = 0; column < 3; ++column) {
        for (u32 row = 0; row < uIdOption00::getGroupRowNum(0); ++row) {
            // Only cells that can be rebound are marked as changed; fixed ones must stay unmarked,
            // in each of the three columns.
            const u8 dirty = uIdOption00::isKeyEditable(0, row, column) ? 1 : 0;
            EXPECT_EQ(pda.mKeyDirty[0][column][row], dirty) << column << " " << row;
        }
    }
    // For an editable cell the planted 999 must be gone. For a fixed cell the check asks only that
    // the code is not 0.
    EXPECT_NE(pda.mKeyWork[0][1][0], uIdOption00::isKeyEditable(0, 0, 1) ? 999 : 0);
    EXPECT_EQ(pda.mIsKeyConflict, 0);
}

TEST(PdaKeys, aKeyBoundTwiceKeepsThePdaOpenWithTheWarning) {
    KeyFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    u32 a = 0, b = 0;
    for (u32 row = 0, n = 0; row < uIdOption00::getGroupRowNum(0) && n < 2; ++row) {
        // Two different editable rows are needed, since the conflict is made by copying the code
        // of one into the other.
        if (uIdOption00::isKeyEditable(0, row, 0))
            (n++ == 0 ? a : b) = row;
    }
    pda.mKeyWork[0][0][b] = pda.mKeyWork[0][0][a];
    // Cancel would normally commit the keys and leave. With a code bound twice the commit fails,
    // so the page stays and remembers the code at fault.
    fixture.frame(menu::kPadCancel);
    EXPECT_EQ(pda.getMenu(), u32(uIdPda00::MenuPage)) << "the commit is refused";
    EXPECT_EQ(pda.mIsKeyConflict, 1);
    EXPECT_EQ(pda.mConflictCode, pda.mKeyWork[0][0][a]);
    // The warning item is shown by the next frame, not by the one that refused the commit.
    fixture.frame();
    EXPECT_EQ(fixture.item("064_error").mIsDisp, 1);
}

TEST(PdaKeys, rebindingAKeyBoundTwiceClearsTheConflictOnlyWhenItsCodeIsLeftOnce) {
    std::vector<u32> rows;
    for (u32 row = 0; row < uIdOption00::getGroupRowNum(0); ++row) {
        if (uIdOption00::isKeyEditable(0, row, 0))
            rows.push_back(row);
    }
    ASSERT_GE(rows.size(), 3u);
    // Rebinding takes the shared code from one cell. Of two cells one is left, so the conflict is
    // over and the code becomes -1. Of three cells two are left, and the conflict remains.
    const struct {
        u32 mBoundTo;  // cells holding the shared code
        bool mCleared;
    } cases[] = {{2, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mBoundTo);
        KeyFixture fixture;
        ListeningPda& pda = *fixture.mpPda;
        const s32 shared = pda.mKeyWork[0][0][rows[0]];
        for (u32 i = 1; i < c.mBoundTo; ++i)
            pda.mKeyWork[0][0][rows[i]] = shared;
        // A result of false means that a code is bound twice. The call also stores that code in
        // mConflictCode.
        ASSERT_FALSE(pda.checkKeyConflict());
        ASSERT_EQ(pda.mConflictCode, shared);
        pda.mIsKeyConflict = 0;
        u32 fresh = 'A';
        // Looks through all three groups of column 0. The new key must be unused there, or
        // rebinding would create a second conflict.
        const auto bound = [&](u32 code) {
            for (u32 g = 0; g < 3; ++g) {
                for (u32 r = 0; r < uIdOption00::getGroupRowNum(g); ++r) {
                    if (pda.mKeyWork[g][0][r] == s32(code))
                        return true;
                }
            }
            return false;
        };
        while (bound(fresh))
            ++fresh;
        ASSERT_LE(fresh, u32('Z'));
        pda.mKeyFocus = pda.mLastKeyFocus = 2;
        pda.mKeyRow[0] = s32(rows[c.mBoundTo - 1]);
        // The capture is switched on by hand and its wait set to 0, so the key is accepted on this
        // very move.
        pda.mKeyCapture = 1;
        pda.mWaitTimer = 0.0f;
        fixture.pad().mKeyBoardInput[fresh] = true;
        fixture.pad().mIsNowKeyBoardInput = true;
        pda.move();
        fixture.pad().mKeyBoardInput[fresh] = false;
        fixture.pad().mIsNowKeyBoardInput = false;
        EXPECT_EQ(pda.mKeyCapture, 0);
        EXPECT_EQ(pda.mKeyWork[0][0][rows[c.mBoundTo - 1]], s32(fresh));
        EXPECT_EQ(pda.mConflictCode, c.mCleared ? -1 : shared);
    }
}

TEST(PdaKeys, aCaptureStartsOnlyOnTheRowTheCursorAlreadyRestsOn) {
    std::vector<u32> rows;
    for (u32 row = 0; row < uIdOption00::getGroupRowNum(0); ++row) {
        if (uIdOption00::isKeyEditable(0, row, 0))
            rows.push_back(row);
    }
    ASSERT_GE(rows.size(), 2u);
    KeyFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    pda.mKeyFocus = pda.mLastKeyFocus = 2;
    pda.mKeyRow[0] = s32(rows[0]);
    fixture.frame();
    // Enter pressed as the pad moves the cursor to the next row.
    const auto enterFrame = [&](u32 word) {
        fixture.mPad.hold(word);
        fixture.press({13});
        pda.move();
        fixture.release();
        fixture.mPad.hold(0);
    };
    // 100 differs from the blink's starting value, so finding 191 afterwards proves a restart.
    pda.mCaptureAlpha = 100;
    enterFrame(kPadDown);
    EXPECT_EQ(pda.mKeyRow[0], s32(rows[1]));
    EXPECT_EQ(pda.mKeyCapture, 0) << "the row was only reached";
    EXPECT_EQ(pda.mCaptureAlpha, 191) << "the new row's mark starts its blink afresh";
    // The cursor now rests on the row from the start of the frame, so the same key begins the
    // capture, with a wait of 15.
    enterFrame(0);
    EXPECT_EQ(pda.mKeyCapture, 1);
    EXPECT_EQ(pda.mWaitTimer, 15.0f);
    pda.mKeyCapture = 0;
}

namespace {

struct DrawnString {
    std::string mText;
    sMessage::Box mBox;
    u32 mFlags;
};
// The hook is a plain function that carries no data, so it finds the list through this pointer.
// The pointer must be set before the hook is installed.
std::vector<DrawnString>* spDrawnStrings = nullptr;
void recordString(const char* text, const sMessage::Box& box, const sMessage::TextStyle& style) {
    spDrawnStrings->push_back({text, box, style.mFlags});
}

}  // namespace

TEST(PdaKeys, theMouseSpeedIsDrawnCentredUnderTheColumnNameAtTheTextSize) {
    KeyFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    pda.mMouseSpeed = 7;
    std::vector<DrawnString> strings;
    spDrawnStrings = &strings;
    // The hook is installed for one draw and removed before the list goes out of scope, as it
    // would otherwise write to a dead object.
    sMessage::spDrawTextHook = &recordString;
    fixture.drawFrame();
    sMessage::spDrawTextHook = nullptr;
    spDrawnStrings = nullptr;
    // The speed is drawn as a plain string and not by message number, so it appears in the hook's
    // list and is found there by its place.
    const auto speed = std::find_if(strings.begin(), strings.end(), [](const DrawnString& d) {
        return d.mBox.x == 1086.0f && d.mBox.y == 580.0f;
    });
    ASSERT_NE(speed, strings.end());
    EXPECT_EQ(speed->mText, "7");
    EXPECT_EQ(speed->mBox.w, 24.0f);
    EXPECT_EQ(speed->mBox.h, 24.0f);
    EXPECT_EQ(speed->mFlags, 0x5000u);
}

TEST(PdaKeys, theGridDrawsItsLabelsAndKeyNamesAndTheCaptureMarkOnTheCapturedRow) {
    KeyFixture fixture;
    ListeningPda& pda = *fixture.mpPda;
    pda.mKeyPageNo = 2;
    fixture.drawFrame();
    for (u32 row = 0; row < uIdOption00::getGroupRowNum(2); ++row)
        EXPECT_TRUE(pda.drew(0, uIdOption00::getKeyLabel(2, row))) << row;
    EXPECT_TRUE(pda.drew(0, 1502)) << "the group's title";
    const auto marks = [&] {
        // Counts the texts with number 72, the capture mark.
        return std::count_if(pda.mTexts.begin(), pda.mTexts.end(),
                             [](const auto& t) { return t.mNumber == 72; });
    };
    const auto before = marks();
    pda.mKeyRow[2] = 0;
    // The selected cell gets a key that has a name, and the marks are counted again before the
    // capture starts. That count is the basis, so the one extra mark can come only from the
    // capture.
    pda.mKeyWork[2][0][0] = 65;  // a named key
    fixture.drawFrame();
    const auto named = marks();
    pda.mKeyCapture = 1;
    fixture.drawFrame();
    EXPECT_EQ(marks(), named + 1) << "the captured row shows the mark; before: " << before;
    // Groups run from 0 to 2; asking for group 3 gives -1 instead of a label.
    EXPECT_EQ(uIdOption00::getKeyLabel(3, 0), -1);
    pda.mKeyCapture = 0;
}
