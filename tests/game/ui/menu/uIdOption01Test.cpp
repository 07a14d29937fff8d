/*
 * Runs the PC settings screen against an sApp whose settings items point into a plain TestSettings
 * object, so a test can read there what was really applied. Each row holds its own value and a
 * dirty mark, and stepping it changes only these until the leave's question is answered. Leaving
 * with dirty rows asks first, and applying a new resolution starts a timed test that either keeps
 * the mode or puts the old one back. The fixture has to set the settings path and build the app
 * and its items before the screen, and take them down in the reverse order. Tests select rows by
 * writing the screen's fields and then send keys a frame at a time.
 */
#include "uIdOption01.h"
#include "ScreenTestSupport.h"
#include "ZeRegistry.h"
#include "cSprAnm.h"
#include "sAppItem.h"
#include "sUnit.h"
#include "uIdOption00.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// The fields the test settings items publish.
class TestSettings : public ZeObject {
public:
    // These are stored values and not row values: a choice item stores the number beside its name,
    // while the screen's row holds the position in the list.
    s32 mResolution = 1;
    s32 mRefreshRate = 60;
    u8 mIsFullScreen = 0;
    s32 mMsaa = 0;
    s32 mVoices = 50;
    s32 mReverb = 1;
    s32 mPrefix = 3;
};

// Each list ends with a null name. The number is what gets stored, so in kRates the stored 60 is
// at index 0.
const sApp::Item::Choice kResolutions[] = {{"800x600", 0}, {"1280x720", 1}, {"1920x1080", 2}, {nullptr, 0}};
const sApp::Item::Choice kRates[] = {{"DEFAULT", 60}, {"75", 75}, {nullptr, 0}};
const sApp::Item::Choice kLevels[] = {{"NONE", 0}, {"LOW", 1}, {"HIGH", 2}, {nullptr, 0}};

constexpr u32 kOption01Right = 39, kLeft = 37, kOption01Enter = 13, kOption01Back = 8;

struct PcSettingsFixture : ScreenSystems {
    explicit PcSettingsFixture(u8 openKind = 0) {
        mPreviousPath = gZeRegistry.getPath();
        gZeRegistry.setPath(ZeRegistry::KindPath, mData.mFolder.file("config.ini").c_str());
        // Built once the path points into the temporary folder, so that the app's settings go
        // there and not to the real file.
        mpApp = std::make_unique<sApp>();
        using P = ZeProperty;
        using I = sApp::Item;
        constexpr u16 kDisplay = sApp::SectionDisplay, kGraphics = sApp::SectionGraphics,
                      kSounds = sApp::SectionSounds;
        TestSettings& s = mSettings;
        // A longer name first: only the whole name matches.
        mpApp->addItem(P("ResolutionX", P::TypeS32, 0, &s, &s.mPrefix), I::KindInteger, kDisplay)
            ->setRange(0, 9);
        mpApp
            ->addItem(P("Resolution", P::TypeS32, 0, &s, &s.mResolution), I::KindChoice, kDisplay, nullptr, 1)
            ->setChoices(kResolutions);
        mpApp
            ->addItem(P("RefreshRate", P::TypeS32, 0, &s, &s.mRefreshRate), I::KindChoice, kDisplay, nullptr,
                      1)
            ->setChoices(kRates);
        mpApp->addItem(P("FullScreen", P::TypeBool, 0, &s, &s.mIsFullScreen), I::KindOnOff, kDisplay, nullptr,
                       1);
        mpApp->addItem(P("MSAA", P::TypeS32, 0, &s, &s.mMsaa), I::KindChoice, kGraphics, nullptr, 1)
            ->setChoices(kLevels);
        mpApp->addItem(P("SeVoiceNum", P::TypeS32, 0, &s, &s.mVoices), I::KindInteger, kSounds)
            ->setRange(1, 128);
        mpApp->addItem(P("ReverbQuality", P::TypeS32, 0, &s, &s.mReverb), I::KindChoice, kSounds)
            ->setChoices(kLevels);
        std::vector<ItemSpec> items;
        std::vector<std::string> names;
        // All names are added before any c_str() is taken. Growing the vector later could move the
        // strings and leave the layout entries with dangling pointers.
        for (u32 i = 0; i < 44; ++i)
            names.push_back("item" + std::to_string(i));
        for (const std::string& name : names)
            items.push_back({name.c_str(), 0, 40, 40, 256, 256});
        // The bar covers x 600 to 620 and y 211 to 531, and the arrow y 560 to 580. The mouse
        // positions in the scroll test are chosen to fall inside these areas.
        items[18] = {names[18].c_str(), 0, 600, 211, 256 * 20, 256 * 320};  // the scroll bar
        items[27] = {names[27].c_str(), 0, 600, 560, 256 * 20, 256 * 20};   // its down arrow
        mData.writeLayout("tool\\SprLayout\\PCsettings", items);
        mData.writeDefinition("etc\\cockpit\\interf_03", centreDefinition());
        start();
        gSettingStepDone = 0;
        mpScreen = std::make_unique<uIdOption01>(openKind);
        EXPECT_TRUE(mpScreen->getSprAnm()->setDefinition("etc\\cockpit\\interf_03", &mTexture));
        mpScreen->move();  // the first frame
        frame();           // opening
    }
    ~PcSettingsFixture() {
        // The screen goes first because its rows refer to the app's items. The app writes its
        // settings as it is destroyed, so the path may be restored only after that.
        mpScreen.reset();
        mpApp.reset();
        gZeRegistry.setPath(ZeRegistry::KindPath, mPreviousPath.c_str());
    }
    uIdOption01& screen() { return *mpScreen; }
    void frame() {
        mpScreen->move();
        mpScreen->move3();
        release();
    }
    void keys(const std::vector<u32>& codes) {
        press(codes);
        frame();
    }
    /// The resolution row stepped to the next mode, then applied at the leave's question: the mode test
    /// starts.
    void applyNextResolution() {
        // The row opens at index 1, so one step selects index 2. The leave request that raised the
        // question stays pending, and the screen closes by itself once the mode test is over.
        mpScreen->mRowNo = 13;
        keys({kOption01Right});
        keys({kOption01Back});
        keys({kOption01Enter});
    }
    u32 state() const { return (mpScreen->getRno() >> 8) & 0xFF; }

    // The first member is destroyed last, which keeps the fields alive for as long as the app's
    // items point to them.
    TestSettings mSettings;
    std::string mPreviousPath;
    std::unique_ptr<sApp> mpApp;
    SizedTexture mTexture{32, 32};
    std::unique_ptr<uIdOption01> mpScreen;
};

}  // namespace

TEST(PcSettings, rowsFindTheirItemsByWholeNameWithinTheirGroup) {
    PcSettingsFixture fixture;
    // findItem() takes either a row number or a name with its section. The name must match in full
    // and the section must be right, so neither "Resolut" nor the graphics section finds the item.
    EXPECT_EQ(uIdOption01::findItem(13u), uIdOption01::findItem("Resolution", sApp::SectionDisplay));
    EXPECT_STREQ(uIdOption01::findItem(13u)->getName(), "Resolution");
    EXPECT_EQ(uIdOption01::findItem("Resolution", sApp::SectionGraphics), nullptr);
    EXPECT_EQ(uIdOption01::findItem("Resolut", sApp::SectionDisplay), nullptr);
    EXPECT_EQ(uIdOption01::findItem(22u), nullptr) << "no \"FurQuality\" here";
    uIdOption01& screen = fixture.screen();
    EXPECT_EQ(screen.mRowValue[13], 1) << "a choice row holds the index";
    // The refresh rate is stored as 60, which is entry 0 of its list. A row without an item, such
    // as 22, reads 0 as well.
    EXPECT_EQ(screen.mRowValue[14], 0);
    EXPECT_EQ(screen.mRowValue[22], 0);
    EXPECT_EQ(screen.mRowValue[23], 1) << "the inverse of limit-break cancel";
    EXPECT_EQ(screen.mRowValue[24], 50);
    EXPECT_EQ(screen.mRowValue[25], 75);
    screen.mRowNo = 22;
    fixture.keys({kOption01Right});
    EXPECT_EQ(screen.mRowValue[22], 0) << "a missing item does not step";
    EXPECT_EQ(screen.mRowDirty[22], 0);
    EXPECT_EQ(uIdOption01::getChoiceMessage("DEFAULT"), 1546);
    // The lookup is case-sensitive, and -1 means that a choice has no message of its own.
    EXPECT_EQ(uIdOption01::getChoiceMessage("default"), -1);
    EXPECT_EQ(uIdOption01::getChoiceMessage("1280x720"), -1);
}

TEST(PcSettings, aDisplayModeChangeLocksTheOtherTwoUntilDiscarded) {
    PcSettingsFixture fixture;
    uIdOption01& screen = fixture.screen();
    screen.mRowNo = 13;
    fixture.keys({kOption01Right});
    EXPECT_EQ(screen.mRowValue[13], 2);
    EXPECT_EQ(screen.mRowDirty[13], 1);
    EXPECT_FALSE(screen.isRowEditable(14));
    EXPECT_FALSE(screen.isRowEditable(15));
    // The right key on a locked row must leave its value alone, not just report the row as fixed.
    screen.mRowNo = 15;
    fixture.keys({kOption01Right});
    EXPECT_EQ(screen.mRowValue[15], 0);
    fixture.keys({kOption01Back});
    EXPECT_EQ(screen.mIsApplyAsk, 1);
    // The back key has two meanings: it first asks to leave, and while the question is open it
    // answers no. The row then returns to the stored mode, index 1.
    fixture.keys({kOption01Back});  // discard
    EXPECT_EQ(screen.mRowValue[13], 1);
    EXPECT_TRUE(screen.isRowEditable(14));
    EXPECT_EQ(fixture.mSettings.mResolution, 1) << "nothing applied";
    fixture.frame();  // the leave request again: nothing dirty, so the screen closes
    EXPECT_EQ(fixture.state(), 2u);
}

TEST(PcSettings, anAppliedResolutionWithoutAnAnswerRevertsAfterFifteenSeconds) {
    PcSettingsFixture fixture;
    uIdOption01& screen = fixture.screen();
    fixture.applyNextResolution();
    EXPECT_EQ(fixture.mSettings.mResolution, 2) << "applied";
    EXPECT_EQ(screen.mIsModeTest, 1);
    EXPECT_EQ(screen.mOldResolution, 1);
    // The limit is 450 frames, which is 15 seconds at 30 frames a second. After 449 the test still
    // runs, and the next frame puts the old mode back.
    for (u32 i = 0; i < 449; ++i)
        fixture.frame();
    EXPECT_EQ(screen.mIsModeTest, 1) << "held while the test runs";
    EXPECT_EQ(fixture.state(), 1u);
    fixture.frame();
    EXPECT_EQ(screen.mIsModeTest, 0);
    EXPECT_EQ(fixture.mSettings.mResolution, 1) << "put back";
    fixture.frame();
    EXPECT_EQ(fixture.state(), 2u) << "then the pending leave closes the screen";
}

TEST(PcSettings, theResolutionTestKeepsTheModeOnYesAndPutsItBackAtOnceOnNo) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        PcSettingsFixture fixture;
        uIdOption01& screen = fixture.screen();
        fixture.applyNextResolution();
        ASSERT_EQ(screen.mIsModeTest, 1);
        // The answer takes effect in its own frame without waiting for the time limit. Either way
        // the row is no longer dirty, so the pending leave can go through.
        fixture.keys({keep ? kOption01Enter : kOption01Back});
        EXPECT_EQ(screen.mIsModeTest, 0);
        EXPECT_EQ(fixture.mSettings.mResolution, keep ? 2 : 1);
        EXPECT_EQ(screen.mRowDirty[13], 0);
        fixture.frame();
        EXPECT_EQ(fixture.state(), 2u) << "the pending leave closes the screen";
    }
}

TEST(PcSettings, optionRowsWrapAndTheVoiceCountStaysWithinItsScreenRange) {
    PcSettingsFixture fixture;
    uIdOption01& screen = fixture.screen();
    screen.mRowNo = 24;
    // A volume row wraps from 100 to 0 here, unlike the held rows of the other settings screen,
    // which stop at their ends.
    screen.mRowValue[24] = 100;
    fixture.keys({kOption01Right});
    EXPECT_EQ(screen.mRowValue[24], 0);
    screen.mRowNo = 26;
    // The item itself allows 1 to 128, but the screen steps only within 48 to 64. Right at 64
    // therefore goes to 48, and left at 48 goes back to 64.
    fixture.mSettings.mVoices = 64;
    screen.mRowValue[26] = 64;
    fixture.keys({kOption01Right});
    EXPECT_EQ(screen.mRowValue[26], 48);
    fixture.keys({kLeft});
    EXPECT_EQ(screen.mRowValue[26], 64);
    // Back raises the question and enter accepts it. Only then does the volume of 0 reach the
    // record and set the save mark in bit 0.
    fixture.keys({kOption01Back});
    fixture.keys({kOption01Enter});
    EXPECT_EQ(fixture.info().mConfig.mTmpData.mSeVolume, 0u);
    EXPECT_EQ(fixture.info().mConfigChange & 0x1, 0x1u);
}

TEST(PcSettings, fromThePauseMenuTheRestartAndSoundItemsAreFixed) {
    // Kind 1 is how the pause menu opens the screen. It fixes rows 1, 13, 26 and 27, while the
    // volume in row 24 can be changed under both kinds.
    for (u8 kind : {0, 1}) {
        PcSettingsFixture fixture(kind);
        uIdOption01& screen = fixture.screen();
        for (u32 row : {1u, 13u, 26u, 27u})
            EXPECT_EQ(screen.isRowEditable(row), kind == 0) << row;
        EXPECT_TRUE(screen.isRowEditable(24));
        screen.mRowNo = 1;
        fixture.keys({kOption01Right});
        EXPECT_EQ(screen.mRowValue[1], kind == 0 ? 1 : 0);
    }
}

TEST(PcSettings, restoringTheDefaultsMarksNothingSoLeavingClosesAtOnce) {
    PcSettingsFixture fixture;
    uIdOption01& screen = fixture.screen();
    // Changes the record behind the screen's back, so that the defaults have something to restore:
    // 10 must become 50 again.
    fixture.info().setSeVolume(10);
    // Puts the focus on the button that restores the defaults without walking there. The first
    // enter raises the question and the second accepts it.
    screen.mFocus = 3;
    screen.mButtonNo = 0;
    fixture.keys({kOption01Enter});
    EXPECT_EQ(screen.mIsResetAsk, 1);
    fixture.keys({kOption01Enter});
    EXPECT_EQ(fixture.info().mConfig.mTmpData.mSeVolume, 50u);
    EXPECT_EQ(screen.mRowValue[24], 50);
    // The defaults are written at once and leave no row dirty, so the back key closes the screen
    // without asking.
    for (u8 dirty : screen.mRowDirty)
        EXPECT_EQ(dirty, 0);
    fixture.keys({kOption01Back});
    EXPECT_EQ(screen.mIsApplyAsk, 0);
    EXPECT_EQ(fixture.state(), 2u);
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(screen.mIsEnd, 1);
    EXPECT_EQ(gSettingStepDone, 1);
}

TEST(PcSettings, whileOpenOnlyLines26And27Draw) {
    sUnit* units = nullptr;
    {
        PcSettingsFixture fixture;
        units = sUnit::spInstance;
        ASSERT_NE(units, nullptr);
        for (u32 line = 0; line < sUnit::kLineNum; ++line)
            EXPECT_EQ(units->getLine(line).isTrans(), line == 26 || line == 27) << line;
        // Only the screen is destroyed here while the systems stay up, since the unit lines can be
        // read only as long as the fixture lives.
        fixture.mpScreen.reset();
        for (u32 line = 0; line < sUnit::kLineNum; ++line)
            EXPECT_TRUE(units->getLine(line).isTrans()) << line;
    }
}

TEST(PcSettings, theScrollBarDragAndTheHeldArrowMoveTheListWithTheCurrentRow) {
    PcSettingsFixture fixture;
    uIdOption01& screen = fixture.screen();
    sVelderPad& pad = fixture.pad();
    pad.mIsNowMouseInput = true;
    pad.mMouseButton = sVelderPad::MouseLeft;
    // Half way down the bar's travel: 211 + 30 + 0.7 x 320 / 2.
    pad.mMousePos[0] = 605;
    pad.mMousePos[1] = 353;
    fixture.frame();
    EXPECT_EQ(screen.mScrollTop, 6);
    EXPECT_EQ(screen.mRowNo, 6);
    // Six rows at 32 pixels each make 192.
    EXPECT_FLOAT_EQ(screen.mScrollY, 192.0f);
    pad.mMousePos[1] = 565;  // on the down arrow, held: one row a frame, at most the last top
    // Ten frames starting at row 6 could reach 16 at one row a frame, so ending exactly at
    // kScrollMax shows that the list stops there. The current row must move along, or it would be
    // left outside the visible part.
    for (u32 i = 0; i < 10; ++i)
        fixture.frame();
    EXPECT_EQ(screen.mScrollTop, uIdOption01::kScrollMax);
    EXPECT_EQ(screen.mRowNo, uIdOption01::kScrollMax);
    pad.mMouseButton = 0;
}
