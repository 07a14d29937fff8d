/*
 * Drives the settings screen one simulated frame at a time and checks the row values, the
 * configuration record, its change bits and the key assignments that result. Each test case starts
 * from a new OptionFixture or none: the fixture writes the screen's data, starts the systems and
 * runs the opening frames before the test sends input. Input goes in through press() or straight
 * into the pad's fields, and frame() then runs the screen once. Tests also write the screen's own
 * fields to reach a state quickly, so the next frame has to act on them. toKeyCell() takes the
 * KeySettings tests to a chosen cell of the key page.
 */
#include "uIdOption00.h"
#include "ScreenTestSupport.h"
#include "ZeRegistry.h"
#include "cSprAnm.h"
#include "sApp.h"
#include "sMouse.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The settings layout: every item on sprite 0, one texel at the texture's centre (so that an item's
/// rectangle starts at its place); the meters 200 wide at x 800.
std::vector<ItemSpec> optionItems() {
    std::vector<ItemSpec> items;
    // The shared x of 40 is the authored column which the cursor test expects to find again after
    // the cursor has been moved away.
    for (const char* name : {"000_koushiBG", "019_mark_right0", "020_mark_right1", "021_mark_left0",
                             "022_mark_left1", "023_sentakuwaku", "024_casor0", "025_casor1", "026_casor2",
                             "029_meter_bgm_1", "031_meter_se_1", "033_meter_meido_1", "046_error"})
        items.push_back({name, 0, 40, 40, 256, 256});
    // Sizes are scales with 256 as one, so on a one-texel sprite 256 * 200 by 256 * 20 gives 200
    // by 20 pixels. The first meter thus covers x 800 to 1000 and y 430 to 450, which the drag
    // test relies on.
    items.push_back({"028_meter_bgm_0", 0, 800, 430, 256 * 200, 256 * 20});
    items.push_back({"030_meter_se_0", 0, 800, 462, 256 * 200, 256 * 20});
    items.push_back({"032_meter_meido_0", 0, 800, 534, 256 * 200, 256 * 20});
    return items;
}

struct OptionFixture : ScreenSystems {
    /// `glyphs`: messages given glyphs, so that their text boxes have a size.
    explicit OptionFixture(const std::map<s32, u32>& glyphs = {}) {
        // Both files are written before start() and before the screen is built, so they exist
        // whichever of the two steps loads them.
        mData.writeLayout("tool\\SprLayout\\option00", optionItems());
        mData.writeDefinition("etc\\cockpit\\interf_01", centreDefinition());
        start(glyphs);
        // This global outlives the fixture. Without the reset, a 1 left by an earlier screen would
        // satisfy the test that expects closing to set it.
        gSettingStepDone = 0;
        mpScreen = std::make_unique<uIdOption00>();
        // EXPECT is used because ASSERT macros contain a return statement and can't be used in a
        // constructor. A failure here therefore doesn't stop the test body from running.
        EXPECT_TRUE(mpScreen->getSprAnm()->setDefinition("etc\\cockpit\\interf_01", &mTexture));
        mpScreen->move();  // the first frame
        frame();           // the opening steps
        frame();
    }
    uIdOption00& screen() { return *mpScreen; }
    cInfoConfig::Options& options() { return info().mConfig.mTmpData; }
    // The order is move(), move3(), then release(), so input from press() is still there for both
    // steps and is let go before the next frame.
    void frame() {
        mpScreen->move();
        mpScreen->move3();
        release();
    }
    /// One frame with `keys` newly down.
    void keys(const std::vector<u32>& codes) {
        press(codes);
        frame();
    }
    // Only the down key is used, so the row has to wrap from the last to the first: the screen
    // opens on row 1 and goToRow(0) goes through row 11. A number that no row has would loop
    // forever.
    void goToRow(s32 row) {
        while (mpScreen->mItemNo != row)
            keys({uIdOption00::KeyDown});
    }

    // Declared before the screen, so it is destroyed after it: the screen's sprite data was given
    // this texture's address.
    SizedTexture mTexture{32, 32};
    std::unique_ptr<uIdOption00> mpScreen;
};

/// Runs `frames` frames with the key held down as the pad system sees it.
void holdKey(OptionFixture& fixture, u32 code, u32 frames) {
    sVelderPad& pad = fixture.pad();
    for (u32 i = 0; i < frames; ++i) {
        // Written again before each frame, because frame() ends with release().
        pad.mKeyBoardInput[code] = true;
        pad.mIsNowKeyBoardInput = true;
        fixture.frame();
    }
    // No frame runs after this clearing, so two calls in a row give an unbroken run of held
    // frames: 14 and then 3 count as 17.
    pad.mKeyBoardInput[code] = false;
    pad.mIsNowKeyBoardInput = false;
}

// The draw hook is a plain function pointer and can't capture anything, so the list it fills is
// reached through this global. It must point to a live vector before the hook is set.
std::vector<std::string>* spOptionTexts = nullptr;
void optionRecordText(const char* text, const sMessage::Box&, const sMessage::TextStyle&) {
    spOptionTexts->push_back(text);
}

}  // namespace

TEST(GameSettings, opensWithTheRecordsValuesAndTheSaveMarkCleared) {
    OptionFixture fixture;
    uIdOption00& screen = fixture.screen();
    EXPECT_EQ(screen.mItemNo, 1);
    // The second byte of getRno() is the screen's state, 1 while it runs and 2 while it closes.
    EXPECT_EQ((screen.getRno() >> 8) & 0xFF, 1u) << "running";
    // Indexed by row. Nothing has been edited yet, so the current value and the origin, which
    // leaving compares against, must agree in each row.
    const s32 expected[12] = {0, 0, 19, 0, 1, 0, 1, 75, 50, 50, 1, 0};
    for (u32 row = 0; row < 12; ++row) {
        EXPECT_EQ(screen.mItemValue[row], expected[row]) << row;
        EXPECT_EQ(screen.mItemValueOrigin[row], expected[row]) << row;
    }
    // Bit 0 of mConfigChange is the save mark. The bits above it belong to single settings, with
    // row n using bit n in the cases of the next test.
    EXPECT_EQ(fixture.info().mConfigChange & 0x1, 0u);
    EXPECT_EQ(screen.getValueMessage(1), 666);
    EXPECT_EQ(screen.getValueMessage(4), 590);
    EXPECT_EQ(screen.getHelpMessage(), 659);
}

TEST(GameSettings, wrappingRowsStepPastTheirEndsAndWriteTheRecordAtOnce) {
    struct Case {
        s32 row, from;
        u32 key;
        s32 to, message;
        u32 bit;
    };
    // Each case starts at one end of a row's range and steps over it, so row 2 shows a range of 0
    // to 23 and row 1 one of 0 to 3. The expected bit is 1 << row, for example 1 << 10 = 0x400. In
    // rows 4 and 10 value 0 reads as message 591.
    const Case cases[] = {
        {1, 3, uIdOption00::KeyRight, 0, 666, 0x2},    {2, 0, uIdOption00::KeyLeft, 23, 715, 0x4},
        {3, 2, uIdOption00::KeyRight, 0, 592, 0x8},    {4, 1, uIdOption00::KeyRight, 0, 591, 0x10},
        {5, 0, uIdOption00::KeyLeft, 2, 597, 0x20},    {6, 0, uIdOption00::KeyLeft, 1, 590, 0x40},
        {10, 1, uIdOption00::KeyRight, 0, 591, 0x400},
    };
    for (const Case& c : cases) {
        OptionFixture fixture;
        uIdOption00& screen = fixture.screen();
        fixture.goToRow(c.row);
        // Set once the cursor is on the row, so that a single key press crosses the end. The
        // change bits are cleared after the walk, so the exact comparison below sees only what
        // this one step writes.
        screen.mItemValue[c.row] = c.from;
        fixture.info().mConfigChange = 0;
        fixture.keys({c.key});
        EXPECT_EQ(screen.mItemValue[c.row], c.to) << c.row;
        EXPECT_EQ(screen.getValueMessage(u32(c.row)), c.message) << c.row;
        EXPECT_EQ(fixture.info().mConfigChange, c.bit) << c.row;
    }
    OptionFixture fixture;
    fixture.goToRow(2);
    fixture.keys({uIdOption00::KeyLeft});
    // The row opened at 19, so one step left gives 18. The screen hasn't been left, which shows
    // that the record is written at the step itself.
    EXPECT_EQ(fixture.options().mCamSpeed, 18u) << "the record follows the row";
}

TEST(GameSettings, heldRowsStopAtTheirEndsAndTheMeterFollowsTheDrag) {
    OptionFixture fixture;
    uIdOption00& screen = fixture.screen();
    fixture.goToRow(7);
    // The record and the screen's row hold separate copies of the volume, so both are moved to the
    // upper end.
    fixture.info().setBgmVolume(100);
    screen.mItemValue[7] = 100;
    fixture.info().mConfigChange = 0;
    fixture.keys({uIdOption00::KeyRight});
    EXPECT_EQ(screen.mItemValue[7], 100);
    EXPECT_EQ(fixture.info().mConfigChange, 0u) << "no step, nothing written";
    fixture.keys({uIdOption00::KeyLeft});
    EXPECT_EQ(fixture.options().mBgmVolume, 99u);
    // Dragging with the button held: the meter spans x 800-1000.
    sVelderPad& pad = fixture.pad();
    // Inside the meter the value is (x - 800) / 2, so 900 gives 50 and 850 gives 25. The points
    // 1003 and 797 lie 3 pixels outside and must clamp to 100 and 0 instead of being ignored.
    const struct {
        s32 x;
        s32 value;
    } drags[] = {{900, 50}, {1003, 100}, {797, 0}, {850, 25}};
    for (const auto& drag : drags) {
        fixture.press({}, drag.x, 435);
        // press() is given only the position here. The held button and the mark for mouse input
        // are set by hand.
        pad.mMouseButton = sVelderPad::MouseLeft;
        pad.mIsNowMouseInput = true;
        fixture.frame();
        EXPECT_EQ(screen.mItemValue[7], drag.value) << drag.x;
    }
    EXPECT_EQ(fixture.options().mBgmVolume, 25u);
    pad.mMouseButton = 0;
}

TEST(GameSettings, restoringTheDefaultsKeepsKeysAndTheOriginSoLeavingMarksTheSave) {
    OptionFixture fixture;
    uIdOption00& screen = fixture.screen();
    cInfoConfig::Options& options = fixture.options();
    // Two values that differ on purpose from what the defaults would leave, to show that the
    // defaults row doesn't touch key bindings or this option.
    options.mKeyA[1][3] = 77;
    options.mIsLimitBreakCancel = 1;
    fixture.goToRow(2);
    fixture.keys({uIdOption00::KeyLeft});  // 18
    fixture.goToRow(11);
    fixture.keys({uIdOption00::KeyEnter});
    EXPECT_EQ(screen.mItemValue[2], 19) << "the default again";
    EXPECT_EQ(options.mKeyA[1][3], 77u);
    EXPECT_EQ(options.mIsLimitBreakCancel, 1);
    // 0x1FFE is bits 1 to 12, so restoring marks all the settings as changed but leaves the save
    // mark in bit 0 alone.
    EXPECT_EQ(fixture.info().mConfigChange & 0x1FFE, 0x1FFEu);
    EXPECT_EQ(screen.mItemValueOrigin[2], 19);
    // Unchanged against the opening values: leaving keeps the save mark down.
    fixture.keys({uIdOption00::KeyBack});
    EXPECT_EQ(fixture.info().mConfigChange & 0x1, 0u);
    EXPECT_EQ((screen.getRno() >> 8) & 0xFF, 2u) << "closing";
    // Closing takes two more frames before the screen reports its end and the global step flag is
    // set.
    fixture.frame();
    fixture.frame();
    EXPECT_TRUE(screen.mIsEnd);
    EXPECT_EQ(gSettingStepDone, 1);
}

TEST(GameSettings, afterTheDefaultsLeavingMarksTheSaveWhenARowDiffersFromItsOpeningValue) {
    OptionFixture fixture;
    fixture.goToRow(8);
    fixture.keys({uIdOption00::KeyLeft});
    fixture.goToRow(11);
    fixture.keys({uIdOption00::KeyEnter});
    EXPECT_EQ(fixture.screen().mItemValue[8], 50);
    // Row 8 went from 50 to 49 and back to 50, so it can't set the save mark. Row 1 goes from 0 to
    // 1 after the defaults and is the one that differs from its origin.
    fixture.goToRow(1);
    fixture.keys({uIdOption00::KeyRight});
    fixture.keys({uIdOption00::KeyBack});
    EXPECT_EQ(fixture.info().mConfigChange & 0x1, 0x1u);
}

TEST(GameSettings, theCursorReturnsToItsAuthoredColumnAfterTheTabRowAndTheKeyPage) {
    OptionFixture fixture;
    uIdOption00& screen = fixture.screen();
    const auto x = [&](const char* name) { return screen.findItem(ZeText(name))->mPosHDTV.mX; };
    fixture.goToRow(0);
    EXPECT_EQ(x("024_casor0"), 145 - 18) << "on the option page's tab";
    fixture.keys({uIdOption00::KeyDown});
    for (const char* name : {"023_sentakuwaku", "024_casor0", "025_casor1", "026_casor2"})
        EXPECT_EQ(x(name), 40) << name;
    // A cell of the key page's second column, then back to the option page's first row.
    fixture.goToRow(0);
    fixture.keys({uIdOption00::KeyRight});
    ASSERT_EQ(screen.mPageNo, 1);
    // Row 2 of a group is its first action row, since rows 0 and 1 are the page tabs and the group
    // tabs. Set 1 is the second column. The frame is needed before the cursor's place is read.
    screen.mKeyRow[0] = 2;
    screen.mKeySetNo = 1;
    fixture.frame();
    EXPECT_EQ(x("023_sentakuwaku"), 134 + 458 + 204);
    // Left and right turn the page only from row 0. In a cell they would move between the columns.
    screen.mKeyRow[0] = 0;
    fixture.keys({uIdOption00::KeyLeft});
    ASSERT_EQ(screen.mPageNo, 0);
    fixture.keys({uIdOption00::KeyDown});
    for (const char* name : {"023_sentakuwaku", "024_casor0", "025_casor1", "026_casor2"})
        EXPECT_EQ(x(name), 40) << name;
}

TEST(GameSettings, theHelpLineOfTheFirstRowIsTwoLinesOnLanguageOne) {
    for (s32 language : {0, 1}) {
        OptionFixture fixture;
        // Set after the fixture has started the message system, and put back to -1 below so that
        // the choice doesn't reach later tests.
        sMessage::spInstance->mLanguage = language;
        std::vector<std::string> texts;
        spOptionTexts = &texts;
        sMessage::spDrawTextHook = &optionRecordText;
        fixture.screen().canDraw(nullptr);
        // The hook is removed before the vector goes out of scope, because a later draw would
        // otherwise write through a dangling pointer.
        sMessage::spDrawTextHook = nullptr;
        const bool literal =
            std::find(texts.begin(), texts.end(), "Change the inverted control") != texts.end() &&
            std::find(texts.begin(), texts.end(), "setting for the right stick.") != texts.end();
        EXPECT_EQ(literal, language == 1);
        sMessage::spInstance->mLanguage = -1;
    }
}

TEST(KeySettings, keyNamesAndEditableCellsAreRangeChecked) {
    // Digits give code - 48 and letters code - 55, so 57 gives 9 and 90 gives 35. Message 72 is
    // the answer for codes without a name: 178 within the byte range, 256 just past it, and
    // 0xFFFFFFFF, which is -1 read as unsigned.
    const struct {
        u32 code;
        s32 message;
    } names[] = {{8, 1560}, {48, 0},     {57, 9},     {65, 10},  {90, 35},
                 {178, 72}, {182, 1626}, {190, 2325}, {256, 72}, {0xFFFFFFFF, 72}};
    for (const auto& name : names)
        EXPECT_EQ(uIdOption00::getKeyNameMessage(name.code), name.message) << name.code;
    // The arguments are group, 0-based action row and set. Editing is decided per cell, so the
    // same row can be open in one set and fixed in another. A group or set of 3, or a row past the
    // group's end, must give false without reading beyond the table.
    EXPECT_TRUE(uIdOption00::isKeyEditable(0, 10, 2));
    EXPECT_FALSE(uIdOption00::isKeyEditable(0, 10, 0));
    EXPECT_TRUE(uIdOption00::isKeyEditable(1, 2, 1));
    EXPECT_FALSE(uIdOption00::isKeyEditable(1, 2, 0));
    EXPECT_FALSE(uIdOption00::isKeyEditable(2, 8, 0)) << "group 2 has eight rows";
    EXPECT_FALSE(uIdOption00::isKeyEditable(3, 0, 0));
    EXPECT_FALSE(uIdOption00::isKeyEditable(0, 0, 3));
}

namespace {

/// The key page with the cursor on group `group`, action row `row` (0-based) of column `set`.
void toKeyCell(OptionFixture& fixture, u8 group, u8 row, u8 set) {
    // When the key page is already open, the right key only moves within it, and the fields set
    // below replace whatever it changed. A failed ASSERT returns from this helper alone, and the
    // calling test goes on.
    uIdOption00& screen = fixture.screen();
    fixture.goToRow(0);
    fixture.keys({uIdOption00::KeyRight});
    ASSERT_EQ(screen.mPageNo, 1);
    screen.mKeyPageNo = group;
    // Each group remembers its own row, while the column is shared. Action row 0 is screen row 2,
    // hence the added 2: row 10 becomes 12. No frame runs here, so mKeyFocus is still the old one
    // until the next.
    screen.mKeyRow[group] = u8(row + 2);
    screen.mKeySetNo = set;
}

}  // namespace

TEST(KeySettings, capturingTheBoundKeyCancelsAndANewKeyIsStoredAtTheCommit) {
    OptionFixture fixture;
    uIdOption00& screen = fixture.screen();
    toKeyCell(fixture, 0, 0, 0);
    const s32 bound = screen.mKeyWork[0][0][0];
    // The code is used below as an index into the pad's key table, so an unbound cell has to stop
    // the test here.
    ASSERT_GT(bound, 0);
    fixture.keys({uIdOption00::KeyEnter});
    EXPECT_EQ(screen.mKeyCapture, 1);
    // 17 frames outlast the capture's delay. Finding the same key again must end the capture
    // without marking the cell as dirty.
    holdKey(fixture, u32(bound), 17);
    EXPECT_EQ(screen.mKeyCapture, 0) << "the same key ends the capture";
    EXPECT_EQ(screen.mKeyWork[0][0][0], bound);
    EXPECT_EQ(screen.mKeyDirty[0][0][0], 0);
    // A free key: stored and, on leaving, committed into the record and the pad system.
    fixture.keys({uIdOption00::KeyEnter});
    holdKey(fixture, 'Q', 14);
    EXPECT_EQ(screen.mKeyCapture, 1) << "the 15-frame delay";
    holdKey(fixture, 'Q', 3);
    EXPECT_EQ(screen.mKeyWork[0][0][0], 'Q');
    fixture.keys({uIdOption00::KeyBack});
    // mKeyWork is indexed by group, set and action. The record's mKeyA holds group 0 by set and
    // action, and the pad counts its sets from 1, so the same cell is [0][0] here and (1, 0)
    // there.
    EXPECT_EQ(fixture.options().mKeyA[0][0], u32('Q'));
    EXPECT_EQ(fixture.pad().getKeyAssign(1, 0), 'Q');
    EXPECT_EQ(fixture.info().mConfigChange & 0x1, 0x1u);
}

TEST(KeySettings, aKeyBoundTwiceInOneSetBlocksLeavingButNotAcrossSets) {
    for (bool sameSet : {true, false}) {
        OptionFixture fixture;
        uIdOption00& screen = fixture.screen();
        toKeyCell(fixture, 0, 0, 0);
        // Screen row 2 of group 0 and screen row 6 of group 1 (actions 0 and 4), set 1; or set 2 for the
        // second.
        screen.mKeyWork[0][0][0] = 'K';
        screen.mKeyWork[1][sameSet ? 0 : 1][4] = 'K';
        // The other set gets a different key, so 'K' is the only duplicate these lines make.
        screen.mKeyWork[1][sameSet ? 1 : 0][4] = 'J';
        fixture.keys({uIdOption00::KeyBack});
        // A conflict keeps the screen running in state 1 and records the key and the set. The
        // search spans the groups, as the two cells lie in groups 0 and 1, but it doesn't cross
        // sets.
        EXPECT_EQ(screen.mIsKeyConflict, sameSet ? 1 : 0);
        EXPECT_EQ((screen.getRno() >> 8) & 0xFF, sameSet ? 1u : 2u);
        if (sameSet) {
            EXPECT_EQ(screen.mConflictCode, 'K');
            EXPECT_EQ(screen.mConflictSet, 0);
            // The error item is switched on in canDraw(), so its display flag can't be checked
            // before this call.
            screen.canDraw(nullptr);
            EXPECT_EQ(screen.findItem(ZeText("046_error"))->mIsDisp, 1);
        }
    }
}

TEST(KeySettings, theMouseOverAGroupTabFromACellSelectsTheGroupAndItsTabFocusAtOnce) {
    // Message 1501 is given glyphs so that its text box has a size. Without one there would be no
    // area for the mouse to hit.
    OptionFixture fixture(std::map<s32, u32>{{1501, 4}});
    uIdOption00& screen = fixture.screen();
    toKeyCell(fixture, 0, 0, 0);
    fixture.frame();
    ASSERT_EQ(screen.mKeyFocus, 2);
    sVelderPad& pad = fixture.pad();
    pad.mIsNowMouseInput = true;
    fixture.press({}, 562, 138);
    fixture.frame();
    pad.mIsNowMouseInput = false;
    EXPECT_EQ(screen.mKeyPageNo, 1);
    // The rows of all groups move to the tab row, not just the row of the group selected.
    for (u8 row : screen.mKeyRow)
        EXPECT_EQ(row, 1);
    EXPECT_EQ(screen.mKeyFocus, 1) << "the focus follows in the same frame";
}

TEST(KeySettings, rowsOfTheShortGroupAndTheMouseSpeedWrap) {
    OptionFixture fixture;
    uIdOption00& screen = fixture.screen();
    // Group 2 has eight actions on screen rows 2 to 9, so the next step down leads to the mouse
    // speed, whose row number is shared by the groups.
    toKeyCell(fixture, 2, 7, 0);  // row 9, the group's last
    fixture.keys({uIdOption00::KeyDown});
    EXPECT_EQ(screen.mKeyRow[2], uIdOption00::kMouseSpeedRow);
    EXPECT_EQ(screen.mKeyFocus, 3);
    // The speed runs from 1 to 8, so a step right at 8 goes to 1 and not to 0.
    screen.mMouseSpeed = 8;
    fixture.keys({uIdOption00::KeyRight});
    EXPECT_EQ(screen.mMouseSpeed, 1);
    fixture.keys({uIdOption00::KeyUp});
    // Going up must return to this group's own last row, 9, and not to row 12, where the longer
    // groups end.
    EXPECT_EQ(screen.mKeyRow[2], 9);
    toKeyCell(fixture, 0, 10, 2);
    fixture.keys({uIdOption00::KeyDown});
    EXPECT_EQ(screen.mKeyRow[0], uIdOption00::kMouseSpeedRow) << "groups 0 and 1 end at row 12";
}

TEST(KeySettings, theDefaultsRowResetsEveryEditableBindingAndTheMouseSpeed) {
    OptionFixture fixture;
    uIdOption00& screen = fixture.screen();
    sVelderPad& pad = fixture.pad();
    // Read before it is overwritten, so the test compares with the pad's own starting value and
    // needs no copy of the default table.
    const u16 original = pad.getKeyAssign(3, 36);
    pad.setKeyAssign(3, 36, 'Z');
    pad.setKeyAssign(2, 8, 'Z');
    fixture.info().mConfig.setDefaults(0);  // the record takes the changed assignments
    toKeyCell(fixture, 0, 0, 0);
    screen.mMouseSpeed = 6;
    screen.mKeyRow[0] = uIdOption00::kKeyDefaultRow;
    fixture.keys({uIdOption00::KeyEnter});
    EXPECT_EQ(screen.mMouseSpeed, 2);
    EXPECT_EQ(pad.getKeyAssign(3, 36), original) << "group 0 row 10 of set 3";
    EXPECT_EQ(screen.mKeyWork[0][2][10], s32(original));
    EXPECT_EQ(screen.mKeyDirty[0][2][10], 1);
    EXPECT_EQ(fixture.options().mKeyA[2][10], u32(original));
    // The defaults pass over cells that can't be edited, so an assignment changed from elsewhere
    // stays as it is.
    EXPECT_EQ(pad.getKeyAssign(2, 8), 'Z') << "group 0 row 7 is editable in set 1 only";
}

TEST(KeySettings, theCommitGivesTheMouseItsSpeedAndTheSettingsFileHoldsIt) {
    OptionFixture fixture;
    uIdOption00& screen = fixture.screen();
    const std::string config = fixture.mData.mFolder.file("config.ini");
    // Kept as a std::string, so the old path survives the setPath() call below.
    const std::string previousPath = gZeRegistry.getPath();
    gZeRegistry.setPath(ZeRegistry::KindPath, config.c_str());
    // The mouse made below is gone before the test ends, so the earlier instance pointer is saved
    // here and put back.
    sMouse* previousMouse = sMouse::spInstance;
    f32 speed = 0.0f;
    {
        sApp app;                                 // writes its settings items when it goes, as at exit
        auto mouse = std::make_unique<sMouse>();  // registers "MouseBaseSpeed"
        screen.mMouseSpeed = 5;
        fixture.keys({uIdOption00::KeyBack});
        // Read while the mouse still exists. Leaving the screen has already handed over the speed,
        // although the key page was never opened.
        speed = mouse->getBaseSpeed();
        mouse.reset();
    }
    sMouse::spInstance = previousMouse;
    gZeRegistry.setPath(ZeRegistry::KindPath, previousPath.c_str());
    EXPECT_EQ((screen.getRno() >> 8) & 0xFF, 2u) << "closing";
    EXPECT_EQ(speed, 5.0f);
    // The file is read only after the block above has ended, because the app writes its settings
    // when it is destroyed.
    std::ifstream file(config, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("MouseBaseSpeed=5.000000"), std::string::npos) << written;
}
