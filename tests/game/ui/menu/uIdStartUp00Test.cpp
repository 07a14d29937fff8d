/*
 * Puts the start-up menu into a chosen state by writing its selection, enable mask, warning or
 * save data directly, moves it some frames, and reads back the colours, heights, places and sprite
 * numbers of its layout items. StartUpFixture prepares the layout, the sprite definition and the
 * texts, and has already run the menu's first frame when a test begins. TestStartUp answers the
 * privilege question from a field, so no service is asked. Drawn text is caught through the
 * message hook instead of being read from items.
 */
#include "uIdStartUp00.h"
#include "FwLive.h"
#include "ScreenTestSupport.h"
#include "cSprAnm.h"
#include "sStorage.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// A start-up menu whose LIVE privilege answer the test gives.
class TestStartUp : public uIdStartUp00 {
public:
    bool isListPlayAllowed() const override { return mIsAllowed; }
    bool mIsAllowed = false;
};

/// The start-up layout: every item on sprite 0 (one texel at the texture's centre, so that an item's
/// rectangle starts at its place), the backgrounds 384 wide.
std::vector<ItemSpec> startUpItems() {
    std::vector<ItemSpec> items;
    for (const char* name :
         {"002_capmaign_0",      "003_canpaign_1",   "004_online_0",        "005_online_1",
          "006_options_0",       "007_options_1",    "008_records_0",       "009_records_1",
          "010_newgame_0",       "012_continue_0",   "014_missionselect_0", "071_trial",
          "072_score",           "076_G4WL",         "077_Listplay",        "075_systemlink",
          "016_settings_0",      "078_PCsettings",   "080_PERFORMANCETEST", "079_guide",
          "020_campaign_rec_0",  "022_online_rec_0", "073_trial",           "074_score",
          "024_achieve_0",       "031_easy_0",       "033_normal_0",        "035_hard_0",
          "037_ostrel_0",        "028_ring_0",       "029_ring_1",          "030_ring_2",
          "043_casoron_0",       "044_casoron_1",    "045_casoron_2",       "026_player_bg",
          "040_continuedata_bg", "059_c_mission",    "060_difficultylv",    "061_missionno_0",
          "062_missionno_1",     "063_time0",        "064_time1",           "065_time2",
          "066_time3",           "067_time4",        "068_time5",           "039_keikoku_bg"})
        items.push_back({name, 0, 40, 40, 256 * 64, 256 * 16, 0, 0xFFC0C0C0});
    // Scales count in steps of 1/256, so on the one-texel sprite these are 384 by 116. The height
    // of 116 is that of a closed background, from which the selected one grows.
    for (const char* name : {"047_contentsbg_0", "048_contentsbg_1", "049_contentsbg_2", "050_contentsbg_3"})
        items.push_back({name, 0, 40, 104, 256 * 384, 256 * 116, 0, 0xFF202020});
    return items;
}

struct StartUpFixture : ScreenSystems {
    StartUpFixture() {
        mData.writeLayout("tool\\SprLayout\\title01", startUpItems());
        mData.writeDefinition("etc\\titleflow\\titleflow_01", centreDefinition());
        // Each pair is a text number and its count of glyphs; text 752 with two glyphs is the
        // answer that the mouse test clicks on.
        start({{2158, 3}, {80, 4}, {752, 2}, {68, 2}});
        mpMenu = std::make_unique<TestStartUp>();
        EXPECT_TRUE(mpMenu->getSprAnm()->setDefinition("etc\\titleflow\\titleflow_01", &mTexture));
        mpMenu->move();  // the first frame
    }
    // Clears the hook even when a test returns early, so that no later draw writes into a vector
    // that is gone.
    ~StartUpFixture() { sMessage::spDrawTextHook = nullptr; }
    TestStartUp& menu() { return *mpMenu; }
    uSprMap& item(const char* name) { return *mpMenu->findItem(ZeText(name)); }
    // Input is released after the move, so a press lasts for one frame and has to be repeated for
    // the next.
    void frame() {
        mpMenu->move();
        release();
    }
    /// The drawn height of an item of the 1-texel sprite.
    s32 height(const char* name) { return item(name).mScaleHDTV.mH / 256; }

    // Declared before mpMenu and therefore destroyed after it, since the menu's sprite definition
    // was given this texture.
    SizedTexture mTexture{32, 32};
    std::unique_ptr<TestStartUp> mpMenu;
};

// The texts drawn while the test looks; they live no longer than the test's game heaps.
std::vector<std::string>* spStartUpTexts = nullptr;
void startUpRecordText(const char* text, const sMessage::Box&, const sMessage::TextStyle&) {
    spStartUpTexts->push_back(text);
}

}  // namespace

TEST(StartUpMenu, theSelectedBackgroundGrowsOverFiveFramesOnceTheSelectionMoves) {
    StartUpFixture fixture;
    TestStartUp& menu = fixture.menu();
    // Bit n enables main entry n, so 0xF turns on all four. A selection number of 255 stands for
    // no selection.
    menu.mMenuEnable = 0xF;
    EXPECT_EQ(menu.mMenuNo, 255);
    // Coming from no selection, the background is at its full height of 256 in the same frame,
    // without growing.
    menu.mMenuNo = 0;
    fixture.frame();
    EXPECT_EQ(menu.mMenuTimer, 0) << "from no selection: no timer";
    EXPECT_EQ(fixture.height("047_contentsbg_0"), 256);
    EXPECT_EQ(fixture.item("047_contentsbg_0").mColor, uIdStartUp00::kHighlightA);
    EXPECT_EQ(fixture.item("002_capmaign_0").mColor, uIdStartUp00::kHighlightA);
    EXPECT_EQ(fixture.item("003_canpaign_1").mColor, uIdStartUp00::kHighlightB);
    // Moving from one entry to another does animate. The height gains 28 a frame, from 116 to 256,
    // while the top rises by 14, from 262 to 192, so the middle stays at 320: 262 + 58 at the
    // start and 192 + 128 at the end.
    menu.mMenuNo = 1;
    std::vector<s32> heights, ys;
    for (u32 frame = 0; frame < 6; ++frame) {
        fixture.frame();
        heights.push_back(fixture.height("048_contentsbg_1"));
        ys.push_back(fixture.item("048_contentsbg_1").mPosHDTV.mY);
    }
    EXPECT_EQ(heights, std::vector<s32>({116, 144, 172, 200, 228, 256}));
    EXPECT_EQ(ys, std::vector<s32>({192 + 70, 192 + 56, 192 + 42, 192 + 28, 192 + 14, 192}));
    EXPECT_EQ(fixture.height("047_contentsbg_0"), 116);
    EXPECT_EQ(fixture.item("047_contentsbg_0").mColor, 0xFF202020u);
    EXPECT_EQ(fixture.item("004_online_0").mPosHDTV.mY, 192 + 50) << "the selected pair 50 lower";
    EXPECT_EQ(fixture.item("008_records_0").mPosHDTV.mY, 464);
    EXPECT_EQ(menu.MessGroup, 1u);
}

TEST(StartUpMenu, aDisabledEntryKeepsItsPlaceAtHalfBrightness) {
    StartUpFixture fixture;
    TestStartUp& menu = fixture.menu();
    // Clears bit 2, which disables the very entry that is selected next.
    menu.mMenuEnable = 0xF & ~0x4u;
    menu.mMenuNo = 2;
    fixture.frame();
    // Each colour channel is halved, from C0 to 60, and the highlight is not applied. The place
    // still follows the selection: 280 becomes 330.
    EXPECT_EQ(fixture.item("006_options_0").mColor, 0xFE606060u) << "disabled wins over selected";
    EXPECT_EQ(fixture.item("006_options_0").mPosHDTV.mY, 280 + 50);
    EXPECT_EQ(fixture.item("002_capmaign_0").mColor, 0xFFC0C0C0u);
}

TEST(StartUpMenu, aWarningRaisesNoHoverAndItsAnswersTakeTheMouse) {
    StartUpFixture fixture;
    TestStartUp& menu = fixture.menu();
    menu.mMenuEnable = 0xF;
    menu.mMenuNo = 0;
    fixture.press({}, 50, 150);
    fixture.frame();
    EXPECT_TRUE(menu.mIsMainHover) << "over the first background";
    EXPECT_EQ(menu.mMainHoverNo, 0);
    menu.AlertType = 1;
    // The pointer stays where it raised the hover a moment ago, so the warning alone must be what
    // turns the hover off.
    fixture.press({}, 50, 150, sVelderPad::MouseLeft);
    fixture.frame();
    EXPECT_FALSE(menu.mIsMainHover);
    EXPECT_TRUE(menu.mIsDecide) << "a click off the second answer decides";
    EXPECT_EQ(menu.MessGroup, 7u);
    EXPECT_EQ(fixture.item("039_keikoku_bg").mIsDisp, 1);
    // The second answer of warning 1 is text 752 at x 678 (two glyphs: 48.5 wide).
    fixture.press({}, 690, 390, sVelderPad::MouseLeft);
    // The click at x 690 lies between 678 and 678 + 48.5 = 726.5, inside the second answer, so it
    // cancels where the click before it decided.
    fixture.frame();
    EXPECT_TRUE(menu.mIsNoHover);
    EXPECT_TRUE(menu.mIsCancel);
    EXPECT_FALSE(menu.mIsDecide);
    // The pointer remains on the answer but the button is up, so the cancel flag must fall without
    // a new click.
    fixture.press({}, 690, 390);
    fixture.frame();
    EXPECT_FALSE(menu.mIsCancel) << "the flags last one frame";
}

TEST(StartUpMenu, entriesThatCannotBeTakenAreGreyed) {
    // The first three fields are the situation, the last four say which entries must be grey.
    struct Case {
        bool link;
        u32 signIn;
        bool allowed;
        bool live, listPlay, systemLink, achieve;
    };
    // In these rows LIVE needs the link and sign-in state 3; the list play needs the link, a
    // sign-in state above 0 and the privilege; the system link needs the link and a state above 0;
    // the achievements need only the state. With no link and state 3, for example, only the
    // achievements stay open.
    const Case cases[] = {
        {false, 0, true, true, true, true, true},   {true, 0, true, true, true, true, true},
        {true, 1, true, true, true, false, false},  {true, 2, false, true, true, false, false},
        {true, 2, true, true, false, false, false}, {true, 3, true, false, false, false, false},
        {false, 3, true, true, true, true, false},  {true, 3, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        StartUpFixture fixture;
        TestStartUp& menu = fixture.menu();
        vdNet::programModule().mLive.config().mLink = c.link ? 1 : 0;
        sStorage::spInstance->mSignInState = c.signIn;
        menu.mIsAllowed = c.allowed;
        menu.mMenuEnable = 0xF;
        menu.mMenuNo = 1;
        fixture.frame();
        // This is the colour of a disabled item: the layout's C0 channels halved, with alpha FE.
        const auto grey = [&](const char* name) { return fixture.item(name).mColor == 0xFE606060u; };
        EXPECT_EQ(grey("076_G4WL"), c.live) << c.link << c.signIn << c.allowed;
        EXPECT_EQ(grey("077_Listplay"), c.listPlay) << c.link << c.signIn << c.allowed;
        EXPECT_EQ(grey("075_systemlink"), c.systemLink) << c.link << c.signIn << c.allowed;
        // The records' list fades in over five frames when the selection moves to it.
        menu.mMenuNo = 3;
        // One frame notices the new selection and five more open the list, hence six.
        for (u32 frame = 0; frame < 6; ++frame)
            fixture.frame();
        EXPECT_EQ(grey("024_achieve_0"), c.achieve) << c.link << c.signIn;
        EXPECT_EQ(grey("020_campaign_rec_0"), false);
        // The link setting lives in the program's module and not in the fixture, so it is set back
        // by hand before the next case.
        vdNet::programModule().mLive.config().mLink = -1;
    }
}

TEST(StartUpMenu, theContinuePanelShowsTheSavedMissionDifficultyAndPlayTime) {
    StartUpFixture fixture;
    TestStartUp& menu = fixture.menu();
    sInfoManager& info = fixture.info();
    info.setSaveExists(1);
    u8* save = info.mGame.mCommittedSaveData;
    save[cInfoGame::kCheckpointDifficulty] = 2;
    // The two parts combine to 0x30700000, whose first and third hex digits are 3 and 7. The digit
    // sprites start at 40 for 0, so the 7 is expected as sprite 47 and the 3 as 43.
    const u32 word = 0x30100000 | 0x0700000;  // mission digits 3 and 7
    std::memcpy(save + cInfoGame::kCheckpointStageNo, &word, 4);
    // 1 h 23 min 45 s = 5025 s = 150600 frames at 29.97 frames a second; half in each counter.
    const f32 timer = 75300.0f;
    // Together the counters hold 150601 frames, just over 5025 seconds. One is a float and the
    // other an integer, so each is copied into the save bytes in its own format.
    const s32 total = 75301;
    std::memcpy(save + cInfoGame::kCheckpointTimer, &timer, 4);
    std::memcpy(save + cInfoGame::kTotalPlayTime, &total, 4);
    menu.mMenuEnable = 0xF;
    menu.mMenuNo = 0;
    menu.mSubMenuNo = 1;
    fixture.frame();
    EXPECT_EQ(fixture.item("060_difficultylv").mSprId, 19);
    EXPECT_EQ(fixture.item("061_missionno_0").mSprId, 47);
    EXPECT_EQ(fixture.item("062_missionno_1").mSprId, 43);
    // The digits run from the seconds upwards: 01:23:45 read backwards is 5, 4, 3, 2, 1, 0, which
    // gives sprites 45 down to 40.
    const std::pair<const char*, u16> digits[] = {{"063_time0", 45}, {"064_time1", 44}, {"065_time2", 43},
                                                  {"066_time3", 42}, {"067_time4", 41}, {"068_time5", 40}};
    for (const auto& [name, sprite] : digits)
        EXPECT_EQ(fixture.item(name).mSprId, sprite) << name;
    EXPECT_EQ(fixture.item("040_continuedata_bg").mIsDisp, 1);
    EXPECT_EQ(fixture.item("040_continuedata_bg").mPrio, 65u);
    EXPECT_EQ(menu.MessGroup, 2u);
    // Without continue data the panel stays away.
    info.setSaveExists(0);
    fixture.frame();
    EXPECT_EQ(fixture.item("063_time0").mIsDisp, 0);
    EXPECT_EQ(fixture.item("012_continue_0").mColor, 0xFE787878u) << "the selected entry, greyed";
}

TEST(StartUpMenu, thePlayerLineShowsDashesWhenTheNameIsNotThere) {
    for (bool signedIn : {true, false}) {
        StartUpFixture fixture;
        // A set configuration is the case in which the name cannot be had, and the line then shows
        // four dashes.
        fwLiveConfig().mIsSet = !signedIn;
        std::vector<std::string> texts;
        spStartUpTexts = &texts;
        sMessage::spDrawTextHook = &startUpRecordText;
        fixture.menu().canDraw(nullptr);
        sMessage::spDrawTextHook = nullptr;
        // Put back before the assertion that may leave the test early, because the configuration
        // is not part of the fixture.
        fwLiveConfig() = FwLiveConfig();
        ASSERT_GE(texts.size(), 2u);
        // The colon is drawn first and the name or its dashes second; a name takes at most 16
        // characters.
        EXPECT_EQ(texts[0], ":");
        EXPECT_EQ(texts[1] == "----", !signedIn) << texts[1];
        EXPECT_LE(texts[1].size(), 16u);
    }
}
