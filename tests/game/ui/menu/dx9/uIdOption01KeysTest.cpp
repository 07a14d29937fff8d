/*
 * Checks how the settings screen loads, edits, validates and commits key bindings and control
 * settings. Values travel from the options in mConfig.mTmpData into the screen's arrays, are
 * marked in dirty arrays when changed, and go back through the store methods, which also raise
 * bits in mConfigChange. Some tests call these methods directly on a screen without a layout;
 * others run whole frames of move and move3 with keyboard or mouse input. The info and pad systems
 * are reached through global instances, so each test builds its own fixture, and the frame helper
 * clears the pressed keys after both moves.
 */
#include "ScreenTestSupport.h"
#include "cSprAnm.h"
#include "uIdOption00.h"
#include "uIdOption01.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Screen = uIdOption01;

/// The game's main object and a settings screen opened without its layout.
struct KeyPageFixture : ScreenSystems {
    // Gives each binding a value that tells its device, set and index: action 10 of device 2 is
    // 2010, further action 0 of device 1 is 1500. A value that turns up in the wrong place thus
    // shows where it came from.
    KeyPageFixture() {
        cInfoConfig::Options& options = info().mConfig.mTmpData;
        for (u32 d = 0; d < Screen::kDeviceNum; ++d) {
            for (u32 i = 0; i < cInfoConfig::kKeyANum; ++i)
                options.mKeyA[d][i] = 1000 * d + i;
            for (u32 i = 0; i < cInfoConfig::kKeyBNum; ++i)
                options.mKeyB[d][i] = 1000 * d + 500 + i;
        }
        mpScreen = std::make_unique<Screen>(0);
        // The loads read the options, so they have to follow the filling above.
        for (u32 d = 0; d < Screen::kDeviceNum; ++d) {
            mpScreen->loadKeyBindings(d);
            mpScreen->loadControlSettings(d);
        }
        // Starts from no change bits, so the tests can compare mConfigChange for equality with
        // what their own stores raise.
        info().mConfigChange = 0;
    }
    Screen& screen() { return *mpScreen; }
    cInfoConfig::Options& options() { return info().mConfig.mTmpData; }

    // As a member of the derived fixture it is destroyed before the ScreenSystems base, while the
    // game's systems still exist.
    std::unique_ptr<Screen> mpScreen;
};

}  // namespace

// Loads known values, overwrites all of them, stores and reloads through a second screen. An entry
// a device does not bind loads as 0 even though the options hold a value for it.
TEST(PcSettingsKeys, onlyBindableEntriesLoadAndStoreAndDevice0NeverMovesAction10) {
    KeyPageFixture fixture;
    Screen& screen = fixture.screen();
    cInfoConfig::Options& options = fixture.options();
    EXPECT_EQ(screen.mPageNo, Screen::kPageOptions) << "opens on the options page";
    EXPECT_EQ(screen.mKeyBind[0][10], 0) << "device 0 does not bind action 10";
    EXPECT_EQ(screen.mKeyBind[2][10], 2010);
    EXPECT_EQ(screen.mKeyBind[1][7], 0);
    EXPECT_EQ(screen.mKeyBind[0][7], 7);
    EXPECT_EQ(screen.mFurtherBind[2][2], 2502);
    EXPECT_EQ(screen.mFurtherBind[2][3], 0);
    // Changed entries of every device go out and come back the same; device 0's action 10 never moves.
    for (u32 d = 0; d < Screen::kDeviceNum; ++d) {
        for (u32 i = 0; i < Screen::kActionNum; ++i) {
            // Steps of 40 keep the devices apart for up to 40 entries each: action 5 of device 2
            // becomes 3085. The values also fit 16 bits, so storing cuts nothing off.
            screen.mKeyBind[d][i] = s32(3000 + 40 * d + i);
            screen.mKeyBindDirty[d][i] = Screen::isActionBindable(d, i) ? 1 : 0;
        }
        for (u32 i = 0; i < Screen::kFurtherNum; ++i) {
            screen.mFurtherBind[d][i] = s32(4000 + 40 * d + i);
            // Unlike the actions above, further entries are marked whether bindable or not, to
            // show that the store skips an unbound one and leaves its mark set.
            screen.mFurtherBindDirty[d][i] = 1;
        }
    }
    // Cleared by hand, whatever isActionBindable answers for it, so no store is requested and the
    // later check finds each action's mark at 0.
    screen.mKeyBindDirty[0][10] = 0;
    for (u32 d = 0; d < Screen::kDeviceNum; ++d) {
        screen.storeKeyBindings(d);
        screen.storeControlSettings(d);
    }
    // Equality, not a bit test: a bit beyond these would fail as well.
    EXPECT_EQ(fixture.info().mConfigChange, sInfoManager::kChangeAll | sInfoManager::kChangeSave);
    EXPECT_EQ(options.mKeyA[0][10], 10u);
    EXPECT_EQ(options.mKeyB[1][0], 1500u) << "a further action device 1 does not bind";
    EXPECT_EQ(screen.mFurtherBindDirty[1][0], 1) << "left for a later store";
    for (u32 d = 0; d < Screen::kDeviceNum; ++d) {
        for (u32 i = 0; i < Screen::kActionNum; ++i)
            EXPECT_EQ(screen.mKeyBindDirty[d][i], 0) << d << " " << i;
    }
    // A fresh screen can get the values only from the options, so a match proves the round trip
    // and not just the first screen's memory.
    Screen copy(0);
    for (u32 d = 0; d < Screen::kDeviceNum; ++d) {
        copy.loadKeyBindings(d);
        copy.loadControlSettings(d);
        for (u32 i = 0; i < Screen::kActionNum; ++i) {
            // Entries the load leaves at 0 are passed over: action 7 of device 1 is 3047 in the
            // first screen but 0 in the copy.
            if (Screen::isActionBindable(d, i) && !(d == 0 && i == 10)) {
                EXPECT_EQ(copy.mKeyBind[d][i], screen.mKeyBind[d][i]) << d << " " << i;
            }
        }
        for (u32 i = 0; i < Screen::kFurtherNum; ++i) {
            if (Screen::isFurtherBindable(d, i)) {
                EXPECT_EQ(copy.mFurtherBind[d][i], screen.mFurtherBind[d][i]) << d << " " << i;
            }
        }
    }
}

TEST(PcSettingsKeys, deviceArgumentsUseTheLowByteAndCodesTheirLow16Bits) {
    struct Case {
        u32 mDevice;
        s32 mCode;
        s32 mStoredDevice;  // -1: nothing stored
        u32 mStored;
    };
    // 0x101 has low byte 1 and so means device 1, and 0xFFFFFF00 means device 0; the low byte 3
    // names no device, so nothing may change. Code 0x12345 keeps 0x2345.
    const Case cases[] = {
        {0x101, 0x7FFF0041, 1, 0x41},
        {0x2, -1, 2, 0xFFFF},
        {0x3, 0x42, -1, 0},
        {0xFFFFFF00, 0x12345, 0, 0x2345},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps one case's store out of the next one's comparison.
        KeyPageFixture fixture;
        Screen& screen = fixture.screen();
        // A copy by value, so it still holds the old bindings after the stores.
        const cInfoConfig::Options before = fixture.options();
        if (c.mStoredDevice >= 0) {
            screen.mKeyBind[c.mStoredDevice][0] = c.mCode;
            screen.mKeyBindDirty[c.mStoredDevice][0] = 1;
        }
        // The raw device argument goes to all four methods, since each has to reduce or reject it
        // by itself.
        screen.storeKeyBindings(c.mDevice);
        screen.loadKeyBindings(c.mDevice);
        screen.storeControlSettings(c.mDevice);
        screen.loadControlSettings(c.mDevice);
        for (u32 d = 0; d < Screen::kDeviceNum; ++d) {
            const u32 expected = s32(d) == c.mStoredDevice ? c.mStored : before.mKeyA[d][0];
            EXPECT_EQ(fixture.options().mKeyA[d][0], expected) << c.mDevice << " " << d;
        }
        if (c.mStoredDevice >= 0) {
            // The reload brings the code back without a sign: -1 was stored as 0xFFFF and returns
            // as 65535.
            EXPECT_EQ(screen.mKeyBind[c.mStoredDevice][0], s32(c.mStored)) << c.mDevice;
        }
    }
}

TEST(PcSettingsKeys, controlSettingsStoreWithTheirOwnBitsAndTheLimitBreakOnlyByItsRow) {
    KeyPageFixture fixture;
    Screen& screen = fixture.screen();
    cInfoConfig::Options& options = fixture.options();
    options.mIsLimitBreakCancel = 1;
    // Device 7 does not exist, yet the control settings load, because they belong to no device.
    screen.loadControlSettings(7);
    EXPECT_EQ(screen.mControl[4], 0) << "the inverse of limit-break cancel, whatever the device";
    struct Case {
        u32 mSetting;
        s32 mValue;
        u32 mBit;
    };
    // Setting 3 takes 5 to show that it is reduced to 0 or 1. Setting 4 has no bit of its own, so
    // its store raises just the save bit.
    const Case cases[] = {{0, 17, sInfoManager::kChangeCamSpeed},
                          {1, 2, sInfoManager::kChangeCamType},
                          {2, 80, sInfoManager::kChangeBrightness},
                          {3, 5, sInfoManager::kChangeSubtitle},
                          {4, 1, 0}};
    for (const Case& c : cases) {
        // Cleared for each case; otherwise the bits of earlier settings would add up and break the
        // equality.
        fixture.info().mConfigChange = 0;
        screen.mControl[c.mSetting] = c.mValue;
        screen.mControlDirty[c.mSetting] = 1;
        screen.storeControlSettings(0);
        EXPECT_EQ(fixture.info().mConfigChange, c.mBit | sInfoManager::kChangeSave) << c.mSetting;
        EXPECT_EQ(screen.mControlDirty[c.mSetting], 0) << c.mSetting;
    }
    EXPECT_EQ(options.mCamSpeed, 17u);
    EXPECT_EQ(options.mCamType, 2u);
    EXPECT_EQ(options.mBrightness, 80u);
    EXPECT_EQ(options.mIsSubtitle, 1) << "stored as 0 or 1";
    // Storing mControl[4] = 1 as its inverse would have made this 0. It is still 1, so
    // storeControlSettings clears that setting's mark without writing the option.
    EXPECT_EQ(options.mIsLimitBreakCancel, 1);
}

TEST(PcSettingsKeys, conflictsAreFoundByTheirScanAndDeviceAndKeysUsedTwiceCounted) {
    {
        KeyPageFixture fixture;
        Screen& screen = fixture.screen();
        // findKeyConflict returns true when there is no conflict; false comes with the key and
        // device recorded in the screen.
        EXPECT_TRUE(screen.findKeyConflict());
        EXPECT_EQ(screen.mIsKeyConflict, 0);
        EXPECT_EQ(screen.mConflictKey, -1);
        // A duplicate that the device does not bind is no conflict.
        screen.mKeyBind[0][10] = screen.mKeyBind[0][0];
        screen.mKeyBind[1][16] = screen.mKeyBind[1][15];
        EXPECT_TRUE(screen.findKeyConflict());
        // The code asked for is 0, which entries left unbound hold too, so this also shows that
        // they are not counted.
        EXPECT_FALSE(screen.isKeyUsedTwice(screen.mKeyBind[0][0], 0));
    }
    {
        KeyPageFixture fixture;
        Screen& screen = fixture.screen();
        // Entry 4 holds 500 + 4 = 504, which becomes the recorded conflict key.
        screen.mFurtherBind[0][6] = screen.mFurtherBind[0][4];
        EXPECT_FALSE(screen.findKeyConflict()) << "two further actions of device 0";
        EXPECT_EQ(screen.mIsKeyConflict, 1);
        EXPECT_EQ(screen.mConflictKey, 504);
        EXPECT_EQ(screen.mConflictDevice, 0);
        EXPECT_TRUE(screen.isKeyUsedTwice(504, 0));
        // The count is kept per device: the same code doubled on device 0 means nothing for device
        // 1.
        EXPECT_FALSE(screen.isKeyUsedTwice(504, 1));
    }
    {
        KeyPageFixture fixture;
        Screen& screen = fixture.screen();
        // A conflict can cross the two sets of one device: 1000 + 500 + 1 = 1501 now serves an
        // action and a further action.
        screen.mKeyBind[1][3] = screen.mFurtherBind[1][1];
        EXPECT_FALSE(screen.findKeyConflict()) << "action 3 and further action 1 of device 1";
        EXPECT_EQ(screen.mConflictKey, 1501);
        EXPECT_EQ(screen.mConflictDevice, 1);
        EXPECT_TRUE(screen.isKeyUsedTwice(1501, 1));
    }
}

TEST(PcSettingsKeys, leavingAPageRequestsItsCommitsWhichTheNextMoveCarriesOut) {
    KeyPageFixture fixture;
    Screen& screen = fixture.screen();
    EXPECT_TRUE(screen.checkItemsUnchanged()) << "an unchanged options page can be left at once";
    // Two different refusals: a running mode test keeps the page without raising mIsLeaveBlocked,
    // while a changed row raises it.
    screen.mIsModeTest = 1;
    EXPECT_FALSE(screen.checkItemsUnchanged());
    EXPECT_EQ(screen.mIsLeaveBlocked, 0);
    screen.mIsModeTest = 0;
    screen.mRowDirty[26] = 1;
    EXPECT_FALSE(screen.checkItemsUnchanged());
    EXPECT_EQ(screen.mIsLeaveBlocked, 1);
    screen.mRowDirty[26] = 0;

    screen.mPageNo = 1;
    screen.mKeyBind[2][19] = 77;
    screen.mKeyBindDirty[2][19] = 1;
    screen.mControl[1] = 3;
    screen.mControlDirty[1] = 1;
    // Returns the number of the page being left. A key page requests the key and control commits,
    // the options page its own commit through mCommitReq, and neither touches the other's.
    EXPECT_EQ(screen.leavePage(), 1);
    EXPECT_EQ((screen.getRno() >> 8) & 0xFF, 2u) << "closing";
    EXPECT_EQ(screen.mCommitReq, 0);
    // leavePage only requests; the options change when move3 runs, which also takes the requests
    // back.
    screen.move3();
    EXPECT_EQ(fixture.options().mKeyA[2][19], 77u);
    EXPECT_EQ(fixture.options().mCamType, 3u);
    EXPECT_EQ(screen.mKeyCommitReq, 0);
    EXPECT_EQ(screen.mControlCommitReq, 0);
    screen.mPageNo = Screen::kPageOptions;
    EXPECT_EQ(screen.leavePage(), Screen::kPageOptions);
    EXPECT_EQ(screen.mCommitReq, 1);
    EXPECT_EQ(screen.mKeyCommitReq, 0);
}

TEST(PcSettingsKeys, aKeyPageIsLeftOnlyWithoutAKeyBoundTwice) {
    for (const bool conflict : {true, false}) {
        KeyPageFixture fixture;
        std::vector<ItemSpec> items(44, {"item", 0, 40, 40, 256, 256});
        fixture.mData.writeLayout("tool\\SprLayout\\PCsettings", items);
        fixture.mData.writeDefinition("etc\\cockpit\\interf_03", centreDefinition());
        fixture.start();
        // Declared before the screen, so it is destroyed after the screen that draws with it.
        SizedTexture texture{32, 32};
        Screen screen(0);
        ASSERT_TRUE(screen.getSprAnm()->setDefinition("etc\\cockpit\\interf_03", &texture));
        // Two moves bring the screen to state 1, where it takes input; a key pressed earlier would
        // not test leaving.
        screen.move();  // the first frame
        screen.move();  // opening
        screen.mPageNo = 0;
        if (conflict)
            screen.mKeyBind[1][4] = screen.mKeyBind[1][2];
        // A change apart from the doubled key, so the option shows whether anything was committed:
        // 1000 if the conflict held the page, 66 if not.
        screen.mKeyBind[1][0] = 66;
        screen.mKeyBindDirty[1][0] = 1;
        fixture.press({8});  // Backspace
        screen.move();
        // The key is handled in move and the commit in move3, so both must run before the options
        // are checked.
        screen.move3();
        fixture.release();
        EXPECT_EQ((screen.getRno() >> 8) & 0xFF, conflict ? 1u : 2u) << conflict;
        EXPECT_EQ(screen.mIsKeyConflict, conflict ? 1 : 0);
        EXPECT_EQ(fixture.options().mKeyA[1][0], conflict ? 1000u : 66u) << "the bindings are committed";
    }
}

namespace {

// The draw hook is a plain function and can capture nothing, so it finds the list through this
// pointer, which must be set before the hook is installed.
std::vector<std::string>* spTexts = nullptr;
void recordText(const char* text, const sMessage::Box&, const sMessage::TextStyle&) {
    spTexts->push_back(text);
}

/// A running screen over a layout of 44 items, driven by the keyboard.
struct RunningFixture : KeyPageFixture {
    // The files have to be written and the messages attached before the second screen opens. The
    // base's mpScreen was built earlier, without a layout, and takes no part in the frames.
    RunningFixture() {
        std::vector<ItemSpec> items(44, {"item", 0, 40, 40, 256, 256});
        mData.writeLayout("tool\\SprLayout\\PCsettings", items);
        mData.writeDefinition("etc\\cockpit\\interf_03", centreDefinition());
        start();
        mpRunning = std::make_unique<Screen>(0);
        EXPECT_TRUE(mpRunning->getSprAnm()->setDefinition("etc\\cockpit\\interf_03", &mTexture));
        frame();  // the first frame
        frame();  // opening
        // Drops whatever opening the screen raised, so that later checks see only the test's own
        // commits.
        info().mConfigChange = 0;
    }
    Screen& running() { return *mpRunning; }
    // Runs the two moves in order, then clears the new presses; without release a single press
    // would count again in every later frame.
    void frame() {
        mpRunning->move();
        mpRunning->move3();
        release();
    }
    // Each repeat is a separate press with its own frame, so 7 times Down moves seven rows.
    void keys(std::initializer_list<u32> codes, u32 times = 1) {
        for (u32 i = 0; i < times; ++i) {
            press(codes);
            frame();
        }
    }
    /// `frames` frames with the key held down as the pad system sees it.
    void hold(u32 code, u32 frames) {
        // Sets the held state, not the newly pressed one. release does not clear it, so it lasts
        // until the lines after the loop.
        for (u32 i = 0; i < frames; ++i) {
            pad().mKeyBoardInput[code] = true;
            pad().mIsNowKeyBoardInput = true;
            frame();
        }
        pad().mKeyBoardInput[code] = false;
        pad().mIsNowKeyBoardInput = false;
    }
    // The second byte of the routine number: 1 while the screen is open, 2 once it is closing.
    u32 state() { return (mpRunning->getRno() >> 8) & 0xFF; }

    // Declared ahead of mpRunning so that the texture outlives the screen using it.
    SizedTexture mTexture{32, 32};
    std::unique_ptr<Screen> mpRunning;
};

// Windows virtual key codes. Letter keys have the codes of their capitals, which is why the tests
// can write 'K' and 'Q'.
constexpr u32 kUp = 38, kDown = 40, kLeft = 37, kRight = 39, kEnter = 13, kBack = 8;

}  // namespace

TEST(PcSettingsKeys, theKeyPagesAreReachedByTheTabsAndACapturedKeyIsCommittedOnLeaving) {
    RunningFixture fixture;
    Screen& screen = fixture.running();
    ASSERT_EQ(fixture.state(), 1u);
    fixture.keys({kUp});
    EXPECT_EQ(screen.mFocus, 1) << "up from the first option row reaches the page tabs";
    fixture.keys({kLeft});
    EXPECT_EQ(screen.mPageNo, Screen::kPageFurther);
    // The first press reaches the keys page and the second must stay there.
    fixture.keys({kLeft}, 2);
    EXPECT_EQ(screen.mPageNo, Screen::kPageKeys) << "no wrap past the first page";
    fixture.keys({kDown});
    EXPECT_EQ(screen.mFocus, 2);
    EXPECT_EQ(screen.mKeyRow[0], 0);
    fixture.keys({kRight});
    EXPECT_EQ(screen.mKeyDevice, 1);
    // Device 1 does not bind action 7: no capture there.
    fixture.keys({kDown}, 7);
    EXPECT_EQ(screen.mKeyRow[0], 7);
    fixture.keys({kEnter});
    EXPECT_EQ(screen.mKeyCapture, 0);
    fixture.keys({kUp}, 7);
    // The key already bound ends the capture and changes nothing.
    screen.mKeyBind[1][0] = 'K';
    fixture.keys({kEnter});
    EXPECT_EQ(screen.mKeyCapture, 1);
    // 17 frames go past the 15-frame wait, so the capture surely ends, yet the entry stays
    // unmarked because the key is the one it already had.
    fixture.hold('K', 17);
    EXPECT_EQ(screen.mKeyCapture, 0);
    EXPECT_EQ(screen.mKeyBindDirty[1][0], 0);
    fixture.keys({kEnter});
    // One frame short of the wait; the three frames held next make 17 and let the key in.
    fixture.hold('Q', 14);
    EXPECT_EQ(screen.mKeyCapture, 1) << "the capture waits its 15 frames";
    fixture.hold('Q', 3);
    EXPECT_EQ(screen.mKeyCapture, 0);
    EXPECT_EQ(screen.mKeyBind[1][0], 'Q');
    EXPECT_EQ(fixture.options().mKeyA[1][0], 1000u) << "not before leaving";
    // One frame is enough to close and commit, as keys runs move and then move3.
    fixture.keys({kBack});
    EXPECT_EQ(fixture.state(), 2u);
    EXPECT_EQ(fixture.options().mKeyA[1][0], u32('Q'));
    EXPECT_EQ(fixture.info().mConfigChange, sInfoManager::kChangeAll | sInfoManager::kChangeSave);
}

TEST(PcSettingsKeys, aPageChangeWaitsForUnchangedOptionsAndNoKeyBoundTwice) {
    RunningFixture fixture;
    Screen& screen = fixture.running();
    fixture.keys({kUp});
    screen.mRowDirty[3] = 1;
    fixture.keys({kLeft});
    EXPECT_EQ(screen.mPageNo, Screen::kPageOptions) << "a changed option keeps the page";
    EXPECT_EQ(screen.mIsApplyAsk, 0);
    screen.mRowDirty[3] = 0;
    fixture.keys({kLeft});
    ASSERT_EQ(screen.mPageNo, Screen::kPageFurther);
    // The options page refused because of a changed row; this page refuses because of a doubled
    // key, 504.
    screen.mFurtherBind[0][6] = screen.mFurtherBind[0][4];
    fixture.keys({kLeft});
    EXPECT_EQ(screen.mPageNo, Screen::kPageFurther);
    EXPECT_EQ(screen.mIsKeyConflict, 1);
    EXPECT_EQ(screen.mConflictKey, 504);
    // Pressed again to show that the warning swallows the key; Enter then dismisses it but leaves
    // the doubled binding in place.
    fixture.keys({kLeft});
    EXPECT_EQ(screen.mPageNo, Screen::kPageFurther) << "the warning takes the input until answered";
    fixture.keys({kEnter});
    EXPECT_EQ(screen.mIsKeyConflict, 0);
    // A code no other entry uses ends the conflict, so the same Left now succeeds.
    screen.mFurtherBind[0][6] = 77;
    screen.mFurtherBindDirty[0][6] = 1;
    fixture.keys({kLeft});
    EXPECT_EQ(screen.mPageNo, Screen::kPageKeys);
    EXPECT_EQ(fixture.options().mKeyB[0][6], 77u) << "leaving a key page commits it";
    EXPECT_EQ(fixture.state(), 1u) << "the screen stays open";
}

TEST(PcSettingsKeys, theFurtherPageStepsTheControlSettingsAndRestoresTheDefaultBindings) {
    RunningFixture fixture;
    Screen& screen = fixture.running();
    fixture.keys({kUp});
    fixture.keys({kLeft});
    // The first Down leaves the tabs for row 0 and the other eight reach row 8, the first control
    // row.
    fixture.keys({kDown}, 9);
    ASSERT_EQ(screen.mKeyRow[1], 8) << "camera speed";
    screen.mFurtherBind[0][0] = 999;
    screen.mKeyRow[1] = 12;
    fixture.keys({kEnter});
    // The expected key is asked of the pad system, so the test holds whatever the default is.
    const u32 restored = fixture.pad().getKeyAssign(1, uIdOption00::getKeyEntry(2, 0));
    EXPECT_EQ(screen.mFurtherBind[0][0], s32(restored)) << "the restore-defaults row";
    EXPECT_EQ(fixture.options().mKeyB[0][0], restored);
    // The restore writes the options at once and still leaves the entry marked.
    EXPECT_EQ(screen.mFurtherBindDirty[0][0], 1);
    EXPECT_EQ(screen.mFurtherBindDirty[1][0], 0) << "device 1 does not bind further action 0";
    struct Case {
        u8 mRow;
        s32 mFrom;
        u32 mKey;
        s32 mTo;
    };
    // Row minus 8 is the setting. Camera speed wraps from 23 to 0 and camera type from 0 to 2,
    // brightness stops at 100 and stays unmarked, and subtitles flip from 1 to 0.
    const Case cases[] = {
        {8, 23, kRight, 0}, {8, 4, kLeft, 3}, {9, 0, kLeft, 2}, {10, 100, kRight, 100}, {11, 1, kRight, 0}};
    for (const Case& c : cases) {
        screen.mKeyRow[1] = c.mRow;
        screen.mControl[c.mRow - 8] = c.mFrom;
        screen.mControlDirty[c.mRow - 8] = 0;
        fixture.keys({c.mKey});
        EXPECT_EQ(screen.mControl[c.mRow - 8], c.mTo) << int(c.mRow);
        EXPECT_EQ(screen.mControlDirty[c.mRow - 8], c.mFrom != c.mTo ? 1 : 0) << int(c.mRow);
        EXPECT_EQ(screen.mKeyDevice, 0) << "control rows do not move the column";
    }
    fixture.keys({kBack});
    EXPECT_EQ(fixture.state(), 2u);
    // Left by the second case, 4 stepped to 3; the later cases touch other settings.
    EXPECT_EQ(fixture.options().mCamSpeed, 3u);
    EXPECT_EQ(fixture.options().mCamType, 2u);
    EXPECT_EQ(fixture.options().mIsSubtitle, 0);
}

TEST(PcSettingsKeys, theKeyPagesDrawTheirOwnRowsInPlaceOfTheOptions) {
    RunningFixture fixture;
    Screen& screen = fixture.running();
    std::vector<std::string> texts;
    spTexts = &texts;
    sMessage::spDrawTextHook = &recordText;
    screen.canDraw(nullptr);
    EXPECT_FALSE(texts.empty()) << "the option rows' numbers";
    fixture.keys({kUp});
    fixture.keys({kLeft});
    fixture.keys({kDown});
    screen.mControl[0] = 17;
    screen.mControl[1] = 2;
    screen.mControl[2] = 55;
    // Drops the option page's numbers so that the next comparison sees a single draw, in order.
    texts.clear();
    screen.canDraw(nullptr);
    EXPECT_EQ(texts, (std::vector<std::string>{"17", "2", "55"})) << "the control values only";
    EXPECT_EQ(screen.getItem(16)->mIsDisp, 0) << "no option row highlight";
    EXPECT_EQ(screen.getItem(18)->mIsDisp, 0) << "no scroll bar";
    EXPECT_EQ(screen.getItem(38)->mPosHDTV.mY, 198) << "the cursor on the first row";
    fixture.keys({kUp});
    fixture.keys({kLeft});
    ASSERT_EQ(screen.mPageNo, Screen::kPageKeys);
    texts.clear();
    screen.canDraw(nullptr);
    EXPECT_TRUE(texts.empty()) << "key names only";
    // The list is a local of this test, so a later draw through the hook would write to a vector
    // that is gone.
    sMessage::spDrawTextHook = nullptr;
}

TEST(PcSettingsKeys, theMouseOverACellSelectsItsRowAndDeviceAndOverATabItsPage) {
    RunningFixture fixture;
    Screen& screen = fixture.running();
    // The keyboard leaves the cursor on row 0 of device 0, so row 3 and device 2 can only come
    // from the mouse.
    fixture.keys({kUp});
    fixture.keys({kLeft}, 2);
    fixture.keys({kDown});
    sVelderPad& pad = fixture.pad();
    // No button is pressed: position and movement alone make the selection.
    const auto moveTo = [&](s32 x, s32 y) {
        pad.mIsNowMouseInput = true;
        pad.mMouseMove[0] = pad.mMouseMove[1] = 1;
        pad.mMousePos[0] = x;
        pad.mMousePos[1] = y;
        fixture.frame();
    };
    moveTo(1010, 259);  // device 2's cell of action 3
    EXPECT_EQ(screen.mKeyRow[0], 3);
    EXPECT_EQ(screen.mKeyDevice, 2);
    EXPECT_EQ(screen.mPageNo, Screen::kPageKeys);
    moveTo(985, 140);  // the options tab
    EXPECT_EQ(screen.mPageNo, Screen::kPageOptions);
    EXPECT_EQ(screen.mFocus, 1);
    // release does not touch the mouse's movement, so the test ends it by hand.
    pad.mIsNowMouseInput = false;
    pad.mMouseMove[0] = pad.mMouseMove[1] = 0;
}
