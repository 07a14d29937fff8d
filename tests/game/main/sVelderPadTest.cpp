/*
 * Drives sVelderPad with made-up keyboard, mouse and pad input and checks what it hands to the
 * game: sticks, button bits, clicks, repeats and action words. Most tests go through PadFixture,
 * whose frame method advances the clock, feeds the devices and then moves the pad system. Keys
 * stay held from frame to frame until they are cleared, while mouse movement and buttons last for
 * one call. Output 0 is the mix of pad, keyboard and mouse that the players' pad copies read.
 */
#include "sVelderPad.h"
#include "FwTestMain.h"
#include "TestPadDriver.h"
#include "ZeProperty.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sKeyboard.h"
#include "sMouse.h"
#include "sUnit.h"
#include "sVelderNetwork.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

/// The pad system over the test driver, with a keyboard, a mouse and a 1280 x 720 viewport.
struct PadFixture {
    // Declared first, so it is built before the other members and destroyed after them. The
    // destructor deletes the pad system, the mouse and the keyboard before any member goes.
    std::unique_ptr<FwTestMain> mpMain = std::make_unique<FwTestMain>();
    TestPadDriver mDriver;
    sCamera mCamera;
    sKeyboard* mpKeyboard = new sKeyboard;
    sMouse* mpMouse = new sMouse;
    sVelderPad* mpPad;
    u64 mNow = 1000;
    u8 mKeys[256] = {};

    explicit PadFixture(bool hasPad = false) {
        mDriver.mHasPad = hasPad;
        mpPad = new sVelderPad(mDriver);
        setScreen({0, 0, 1280, 720});
    }
    ~PadFixture() {
        delete mpPad;
        delete mpMouse;
        delete mpKeyboard;
    }

    /// The screen, which viewport 0 covers from the camera system's next step.
    void setScreen(const cRenderViewport::Rect& rect) {
        mCamera.setScreenRect(rect);
        mCamera.move();
    }
    void setKey(u32 code, bool held) { mKeys[code] = held ? 0x80 : 0; }
    /// One frame of input: the keys as set, a mouse movement and buttons (bit n = button n).
    void frame(s32 dx = 0, s32 dy = 0, u8 buttons = 0, s32 wheel = 0) {
        // The millisecond clock and the main system's tick counter move by the same 33 ms. The
        // product is formed before the division by 1000 to keep the integer result from being cut
        // short.
        mNow += 33;
        mpMain->advance(33 * FwTestMain::kFrequency / 1000);
        mpMain->move();
        // Keyboard and mouse are updated before the pad system moves, because its move turns their
        // current state into output. In the other order the output would lag one frame behind the
        // input.
        mpKeyboard->update(mKeys, true, mNow);
        mpMouse->mButton.beginFrame();
        ZeMouseState state;
        state.mX = dx;
        state.mY = dy;
        state.mWheel = wheel;
        for (u32 n = 0; n < 8; ++n)
            state.mButtons[n] = (buttons >> n) & 1 ? 0x80 : 0;
        // The base speed is set to 1 for the update alone, so dx and dy reach the pad system
        // unscaled and the tests can compute exact amounts.
        const f32 speed = mpMouse->getBaseSpeed();
        mpMouse->setBaseSpeed(1.0f);
        mpMouse->update(&state, mNow);
        mpMouse->setBaseSpeed(speed);
        mpPad->move();
    }
};

}  // namespace

TEST(VelderPad, keyboardSticksFollowTheAssignmentSet) {
    PadFixture fixture;
    sVelderPad& pad = *fixture.mpPad;
    struct Case {
        const char* name;
        std::vector<u32> keys;
        s32 lx, ly;
        u32 buttons;
    };
    // WALK halves the stick from 32000 to 16000 but leaves the direction bit as it was. Of two
    // opposite keys one wins outright, and the loser's button bit is missing too. S alone also
    // pushes the stick 1000 to the side. The last row holds eight keys at once, each adding one
    // bit.
    const Case cases[] = {
        {"S alone", {'S'}, 1000, -32000, 0x40000 | 0x20000},
        {"W", {'W'}, 0, 32000, 0x10000},
        {"W with WALK", {'W', 164}, 0, 16000, 0x10000},
        {"W and S: FRONT wins", {'W', 'S'}, 0, 32000, 0x10000},
        {"A and D: LEFT wins", {'A', 'D'}, -32000, 0, 0x80000},
        {"A and space", {'A', ' '}, -32000, 0, 0x80000 | 0x4000},
        {"D with TURN", {'D', 160}, 32000, 0, 0x20000 | 0x200},
        {"A with TURN", {'A', 160}, -32000, 0, 0x80000 | 0x100},
        {"set 1 keys",
         {'E', 'R', 'G', 'C', 162, 'F', 27, '5'},
         0,
         0,
         0x2000 | 0x4 | 0x400 | 0x8000 | 0x2 | 0x80 | 0x8 | 0x1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held keys carry over from one frame to the next, so the previous row's keys must be
        // dropped first.
        std::memset(fixture.mKeys, 0, sizeof(fixture.mKeys));
        for (u32 key : c.keys)
            fixture.setKey(key, true);
        fixture.frame();
        const sVelderPad::Output& out = pad.getOutput(0);
        EXPECT_EQ(out.mLx, c.lx);
        EXPECT_EQ(out.mLy, c.ly);
        EXPECT_EQ(out.mOn, c.buttons);
        EXPECT_TRUE(pad.mIsNowKeyBoardInput);
    }
}

TEST(VelderPad, cursorKeysHeldTogetherGiveTheRightAndTheUpEntry) {
    PadFixture fixture;
    sVelderPad& pad = *fixture.mpPad;
    // Moves the four cursor entries of set 1 to letter keys, so that the keyboard can work the
    // right stick and opposite directions can be held together.
    ASSERT_TRUE(pad.setKeyAssign(1, sVelderPad::KeyCursorUp, 'I'));
    ASSERT_TRUE(pad.setKeyAssign(1, sVelderPad::KeyCursorDown, 'K'));
    ASSERT_TRUE(pad.setKeyAssign(1, sVelderPad::KeyCursorLeft, 'J'));
    ASSERT_TRUE(pad.setKeyAssign(1, sVelderPad::KeyCursorRight, 'L'));
    for (u32 key : {'I', 'K', 'J', 'L'})
        fixture.setKey(key, true);
    fixture.frame();
    // Right beats left here, whereas on the left stick LEFT beats RIGHT. The two sticks resolve
    // opposite keys by different rules.
    EXPECT_EQ(pad.getOutput(0).mRx, 32000);
    EXPECT_EQ(pad.getOutput(0).mRy, 32000);
}

TEST(VelderPad, altCombinationsNeverReachTheGameAndAltStaysHiddenTenFrames) {
    PadFixture fixture;
    sVelderPad& pad = *fixture.mpPad;
    // 164 is the left Alt key and 9 is Tab. While both are down neither may show as pressed, and
    // 18, the general Alt code, is hidden too.
    fixture.setKey(164, true);
    fixture.setKey(9, true);
    fixture.frame();
    EXPECT_FALSE(pad.isKeyDown(9));
    EXPECT_FALSE(pad.isKeyDown(18));
    EXPECT_TRUE(pad.isSystemKey());
    fixture.setKey(9, false);
    fixture.setKey(164, false);
    // Loop frames 0 to 8 should hide Tab and frames 9 to 11 should show it, which makes 9 hidden
    // out of 12.
    u32 hiddenFrames = 0;
    for (u32 i = 0; i < 12; ++i) {
        fixture.setKey(9, true);  // Tab alone, after the combination
        fixture.frame();
        hiddenFrames += pad.isKeyDown(9) ? 0 : 1;
    }
    // The timer was 10 at the combination's frame and drops by one each frame, that one included.
    EXPECT_EQ(hiddenFrames, 9u);
    EXPECT_TRUE(pad.isKeyDown(9));
    EXPECT_FALSE(pad.isSystemKey());
}

TEST(VelderPad, clicksBecomeSingleOrDoubleAfterTheirWait) {
    PadFixture fixture;
    sVelderPad& pad = *fixture.mpPad;
    struct Button {
        const char* name;
        u8 press;
        u32 single;
        u32 twice;
    };
    const Button buttons[] = {{"left", 0x1, sVelderPad::MouseLeftClick, sVelderPad::MouseLeftDouble},
                              {"right", 0x2, sVelderPad::MouseRightClick, sVelderPad::MouseRightDouble}};
    struct Reading {
        u32 single = 0;
        u32 doubles = 0;
        s32 singleFrame = -1;
    };
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        // Plays 40 frames with presses in the given ones and counts the click events. The latest
        // press comes in frame 17, so the frames left over let a wait run out before the next run
        // starts on the same pad system.
        auto run = [&](std::vector<u32> pressFrames) {
            Reading reading;
            for (u32 frame = 0; frame < 40; ++frame) {
                bool press = false;
                for (u32 at : pressFrames)
                    press = press || at == frame;
                fixture.frame(0, 0, press ? button.press : 0x0);
                if (pad.mMouseButtonTri & button.single) {
                    ++reading.single;
                    reading.singleFrame = s32(frame);
                }
                reading.doubles += (pad.mMouseButtonTri & button.twice) ? 1 : 0;
            }
            return reading;
        };
        // The second press follows the first by 10 frames, inside the wait. It must give one
        // double click and suppress the single one.
        const Reading twice = run({2, 12});
        EXPECT_EQ(twice.doubles, 1u);
        EXPECT_EQ(twice.single, 0u);
        const Reading once = run({2});
        EXPECT_EQ(once.single, 1u);
        // A single click is reported only when no second press can follow any more: pressed in
        // frame 2, it appears 15 frames later, in frame 17.
        EXPECT_EQ(once.singleFrame, 17);
        EXPECT_EQ(once.doubles, 0u);
        // A press on the frame the wait runs out comes too late for a double click.
        const Reading late = run({2, 17});
        // The press in frame 17 must not begin a wait of its own either. If it did, a second
        // single click would appear in frame 32, still within the 40 frames, and the count would
        // be 2.
        EXPECT_EQ(late.single, 1u);
        EXPECT_EQ(late.singleFrame, 17);
        EXPECT_EQ(late.doubles, 0u);
    }
}

TEST(VelderPad, mouseMovementAssignedToTheCursorGivesTheScaledAmount) {
    PadFixture fixture;
    sVelderPad& pad = *fixture.mpPad;
    // A 640 x 360 viewport doubles the movement.
    fixture.setScreen({0, 0, 640, 360});
    fixture.frame(3, -2);
    // The factor 2 is 1280 / 640. Horizontally 2 * 700 * 3 is 4200, vertically 2 * 500 * 2 is
    // 2000. The vertical sign flips: the mouse reports -2 for moving up, and up is positive on the
    // stick.
    EXPECT_EQ(pad.mMouseMove[0], 2 * 700 * 3);
    EXPECT_EQ(pad.mMouseMove[1], 2 * 500 * 2);
    EXPECT_EQ(pad.getOutput(0).mRx, 4200);
    EXPECT_EQ(pad.getOutput(0).mRy, 2000);
    EXPECT_TRUE(pad.isMouseActive());
    fixture.frame(-1, 0);
    EXPECT_EQ(pad.getOutput(0).mRx, -1400);
    // Without a viewport the movement is not read and the last one does not linger; the buttons still are.
    fixture.setScreen({});
    fixture.frame(5, 5);
    EXPECT_FALSE(pad.isMouseActive());
    EXPECT_EQ(pad.mMouseMove[0], 0);
    EXPECT_EQ(pad.getOutput(0).mRx, 0);
    // With the viewport still empty, a button alone is enough to make the mouse count as active
    // again.
    fixture.frame(0, 0, 0x1);
    EXPECT_TRUE(pad.isActionOn(0));
    EXPECT_TRUE(pad.isMouseActive());
}

TEST(VelderPad, theMenuMappingUsesFixedKeys) {
    PadFixture fixture;
    sVelderPad& pad = *fixture.mpPad;
    struct Case {
        const char* name;
        u8 stop;
        std::vector<u32> keys;
        u32 buttons;
        s32 lx, ly, rx, ry;
    };
    const u8 menu = sVelderPad::StopPcMenu;
    // While the menu bit is set, the keys have fixed meanings and the assignment sets play no part
    // for the letters. Pause, pda, numeric pad and page keys each need a further stop bit: the
    // same key 27 gives nothing without the pause bit and 0x8 with it.
    const Case cases[] = {
        {"up arrow", menu, {38}, 0x10 | 0x10000, 0, 32000, 0, 0},
        {"left arrow", menu, {37}, 0x80 | 0x80000, -32000, 0, 0, 0},
        {"enter", menu, {13}, 0x4000, 0, 0, 0, 0},
        {"backspace", menu, {8}, 0x2000, 0, 0, 0, 0},
        {"letters", menu, {'A', 'B'}, 0x6000, 0, 0, 0, 0},
        {"pause without its bit", menu, {27}, 0, 0, 0, 0, 0},
        {"pause", u8(menu | sVelderPad::StopPcMenuPause), {27}, 0x8, 0, 0, 0, 0},
        {"pda", u8(menu | sVelderPad::StopPcMenuPda), {'5'}, 0x1, 0, 0, 0, 0},
        {"numeric pad",
         u8(menu | sVelderPad::StopPcMenuNumPad),
         {104, 100},
         0x100000 | 0x800000,
         0,
         0,
         -32000,
         32000},
        {"page keys", u8(menu | sVelderPad::StopPcMenuPage), {33, 34}, 0x100 | 0x200, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(fixture.mKeys, 0, sizeof(fixture.mKeys));
        // Without this frame a key held by two rows in a row would not count as newly pressed, and
        // mTrg would differ from mOn.
        fixture.frame();  // every case starts from released keys
        for (u32 key : c.keys)
            fixture.setKey(key, true);
        // Set after the idle frame and directly before the one being tested, because a move resets
        // the word to 0, as the last check of the loop shows.
        pad.mStopPcConv = c.stop;
        fixture.frame();
        const sVelderPad::Output& out = pad.getOutput(0);
        EXPECT_EQ(out.mOn, c.buttons);
        EXPECT_EQ(out.mTrg, c.buttons);
        EXPECT_EQ(out.mLx, c.lx);
        EXPECT_EQ(out.mLy, c.ly);
        EXPECT_EQ(out.mRx, c.rx);
        EXPECT_EQ(out.mRy, c.ry);
        EXPECT_EQ(pad.mStopPcConv, 0u);
    }
}

TEST(VelderPad, theMenuMappingsPauseAndPdaKeysComeFromTheLocalCharactersKeySet) {
    TestPadDriver driver;
    sUnit units;
    sVelderNetwork network;
    sAreaManager areas;
    sVelderPad pad(driver);
    uCharacter character;
    areas.move();  // the first move makes the player slots
    cPlayer::resetAll();
    cPlayer* slot = cPlayer::activate(0);
    slot->createControllers(0);
    // Makes the character the one controlled by player 0, so the pad system can read its kind and
    // choose the key set from it.
    slot->mpCtrlPl->mpChar = &character;
    struct Case {
        const char* name;
        u8 kind;
        u32 entry;
        u8 stop;
        u32 bit;
    };
    const Case cases[] = {
        {"a mech's pause", 2, sVelderPad::KeyPause, sVelderPad::StopPcMenuPause, 0x8},
        {"a creature's pda", 3, sVelderPad::KeyPda, sVelderPad::StopPcMenuPda, 0x1},
        {"another kind's pause", 7, sVelderPad::KeyPause, sVelderPad::StopPcMenuPause, 0x8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(pad.mKeyBoardInput, 0, sizeof(pad.mKeyBoardInput));
        character.mKind = c.kind;
        // Kinds 2 and 3 use the set of their own number, and a kind without a set falls back to
        // set 1: kind 7 is looked up there.
        const u32 set = c.kind <= 3 ? c.kind : 1;
        // Puts the entry back to its default in the sets first, so that 'P' ends up in the
        // expected set alone.
        for (u32 other = 1; other <= sVelderPad::kKeySetNum; ++other)
            pad.resetKeyAssign(other, c.entry);
        ASSERT_TRUE(pad.setKeyAssign(set, c.entry, 'P'));
        pad.mKeyBoardInput[u32('P')] = true;
        pad.mStopPcConv = u8(sVelderPad::StopPcMenu | c.stop);
        sPad::Pad record;
        // Converts directly from the key table filled above, with no frame and no keyboard system
        // involved.
        pad.convertPcInput(&record);
        EXPECT_EQ(record.mButtons.On, c.bit);
        // The key of the same entry in the other sets does nothing.
        pad.mKeyBoardInput[u32('P')] = false;
        // Takes the next set in the circle: 1 goes to 2, 2 to 3 and 3 back to 1. Its key for the
        // same entry is pressed instead of 'P' and must have no effect.
        pad.mKeyBoardInput[pad.getKeyAssign(set % sVelderPad::kKeySetNum + 1, c.entry)] = true;
        pad.convertPcInput(&record);
        EXPECT_EQ(record.mButtons.On, 0u);
        pad.resetKeyAssign(set, c.entry);
    }
    // Unhooks the character before the locals are destroyed. It was declared last and so goes
    // first, while the player slot would still point to it.
    slot->mpCtrlPl->mpChar = nullptr;
}

TEST(VelderPad, aHeldKeyRepeatsAfterTheDelayAndThenEveryInterval) {
    PadFixture fixture;
    sVelderPad::Pad& record = fixture.mpPad->getPcRecord();
    // The main system's clock starts, then the pad system's.
    fixture.frame();
    fixture.frame();
    fixture.setKey(' ', true);
    std::vector<u32> pulses;
    for (u32 i = 0; i < 20; ++i) {
        fixture.frame();
        if (record.mButtons.Rep & 0x4000)
            pulses.push_back(i);
    }
    // 33 ms frames: the press, then the delay of 240 ms (frame 8), then every 24 ms past it.
    ASSERT_GE(pulses.size(), 3u);
    // The press itself counts as the first pulse. Seven frames make 231 ms, short of the 240 ms
    // delay, and eight make 264 ms, so the second pulse falls in frame 8. Frame 9 must give none.
    EXPECT_EQ(pulses[0], 0u);
    EXPECT_EQ(pulses[1], 8u);
    EXPECT_EQ(pulses[2], 10u);
}

TEST(VelderPad, actionWordsFollowTheControlType) {
    struct Case {
        u32 input;
        u32 type0;
        u32 type1;
        u32 type2;
    };
    // The columns are the results for control types 0, 1 and 2. Input 0x1000 alone loses bit
    // 0x2000 under type 2, because that bit belongs to the later rule for 0x100. With 0x100 held
    // as well, the result 0x2850 contains it again.
    const Case cases[] = {
        {0x0020, 0x09000000, 0x09000000, 0x09000000},
        {0x0080, 0x08800000, 0x08800000, 0x08800000},
        {0x0010, 0x02100000, 0x02000000, 0x02000000},
        {0x0040, 0x00600000, 0x00400000, 0x00400000},
        {0x0008, 0x40000080, 0x40000080, 0x40000080},
        {0x1000, 0x00002010, 0x00002010, 0x00000010},
        {0x4000, 0x10000002, 0x10000002, 0x10000002},
        {0x8000, 0x00001004, 0x00001004, 0x00001004},
        {0x2000, 0x20000001, 0x20000001, 0x20000001},
        {0x0400, 0x00000200, 0x00000200, 0x00000200},
        {0x0800, 0x00000100, 0x00000100, 0x00000100},
        {0x0100, 0x00020040, 0x00100840, 0x00002840},
        {0x0200, 0x00010000, 0x00000400, 0x00000400},
        {0x0002, 0x00000020, 0x00000020, 0x00000020},
        {0x0004, 0x00000C00, 0x00080000, 0x00100000},
        {0x0001, 0x80000000, 0x80000000, 0x80000000},
        // A later rule clears what an earlier one set when its own input bit is off.
        {0x0100 | 0x0004, 0x00020C40, 0x00180840, 0x00102840},
        {0x0010 | 0x0004, 0x02100C00, 0x02080000, 0x02100000},
        {0x1000 | 0x0100, 0x00022050, 0x00102850, 0x00002850},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.input);
        EXPECT_EQ(sVelderPad::convertAction(c.input, 0), c.type0);
        EXPECT_EQ(sVelderPad::convertAction(c.input, 1), c.type1);
        EXPECT_EQ(sVelderPad::convertAction(c.input, 2), c.type2);
    }
}

TEST(VelderPad, thePlayersPadCopyOfThePadInUseHoldsItsActionWordsAndSticks) {
    PadFixture fixture;
    struct Case {
        const char* name;
        std::vector<u32> keys;
        u8 buttons;
        u32 on;
        s32 ly;
    };
    // The left button is the right weapon (0x800), which fires weapon slot 0 (0x100); E acts (0x2000 to 0x1).
    const Case cases[] = {
        {"the left button", {}, 0x1, 0x100, 0},
        {"W", {'W'}, 0, 0, 32000},
        {"E", {'E'}, 0, 0x20000001, 0},
        {"nothing", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(fixture.mKeys, 0, sizeof(fixture.mKeys));
        for (u32 key : c.keys)
            fixture.setKey(key, true);
        fixture.frame(0, 0, c.buttons);
        cPlayer::PlPad copy;
        copy.mPadNo = 0;
        copy.update();
        // The copy must hold action words, not raw buttons. E gives button 0x2000, and the
        // conversion turns that into 0x20000001 whatever the control type.
        EXPECT_EQ(copy.mOn, c.on);
        EXPECT_EQ(copy.mOn, fixture.mpPad->getOutput(0).mActionOn);
        EXPECT_EQ(copy.mStick[0][1], c.ly);
        // With only the vertical axis pushed, the stick's magnitude equals its vertical value:
        // 32000 for W and 0 in the other rows.
        EXPECT_EQ(copy.mMagnitude[0], c.ly);
    }
    // Another pad's copy reads that pad's own record.
    fixture.setKey('E', true);
    fixture.frame();
    cPlayer::PlPad other;
    other.mPadNo = 1;
    other.update();
    EXPECT_EQ(other.mOn, fixture.mpPad->getPad(1).mButtons.On);
}

TEST(VelderPad, aKeyDrivesTheOutputOnlyWhileThePadIsIdle) {
    PadFixture fixture(true);
    sVelderPad& pad = *fixture.mpPad;
    fixture.frame();
    fixture.setKey('W', true);
    fixture.frame();
    EXPECT_EQ(pad.getOutput(0).mLy, 32000);
    EXPECT_FALSE(pad.mIsNowPadInput);
    // A pad button in the same frame keeps the pad's state.
    fixture.mDriver.mState.mButtons = 0x1000;
    fixture.frame();
    EXPECT_TRUE(pad.mIsNowPadInput);
    EXPECT_EQ(pad.getOutput(0).mLy, 0);
    EXPECT_NE(pad.getOutput(0).mOn, 0u);
    EXPECT_EQ(pad.getOutput(0).mOn, pad.getOutput(1).mOn);
    // A stop bit holds for its frame only.
    fixture.mDriver.mState.mButtons = 0;
    // Blocks the keyboard for the coming frame. The frame after that must follow W again although
    // the key was never released.
    pad.mStopPcConv = sVelderPad::StopPcAll;
    fixture.frame();
    EXPECT_EQ(pad.getOutput(0).mLy, 0);
    fixture.frame();
    EXPECT_EQ(pad.getOutput(0).mLy, 32000);
}

TEST(VelderPad, keyAssignmentsAreRefusedOutsideTheirSetsAndEntries) {
    PadFixture fixture;
    sVelderPad& pad = *fixture.mpPad;
    // Sets run from 1 to 3 and entries from 0 to 39. Outside that range a read gives 0 and a write
    // returns false, so callers need not check first.
    EXPECT_EQ(pad.getKeyAssign(3, sVelderPad::KeyGhSpecial), 'Q');
    EXPECT_EQ(pad.getKeyAssign(1, sVelderPad::KeyWeaponRight), 182);
    EXPECT_EQ(pad.getKeyAssign(2, sVelderPad::KeyAtkR), 181);
    EXPECT_EQ(pad.getKeyAssign(0, 0), 0);
    EXPECT_EQ(pad.getKeyAssign(4, 0), 0);
    EXPECT_EQ(pad.getKeyAssign(1, 40), 0);
    EXPECT_FALSE(pad.setKeyAssign(0, 0, 5));
    EXPECT_FALSE(pad.setKeyAssign(1, 40, 5));
    EXPECT_TRUE(pad.setKeyAssign(1, 0, 'I'));
    EXPECT_EQ(pad.getKeyAssign(1, 0), 'I');
    pad.resetKeyAssign(1, 0);
    EXPECT_EQ(pad.getKeyAssign(1, 0), 'W');

    ZePropertyList list;
    pad.registerProperties(list);
    EXPECT_NE(list.find("HM_FRONT"), nullptr);
    EXPECT_NE(list.find("GH_GH_ATK3"), nullptr);
    // No property may be registered under the bare prefix with nothing after it.
    EXPECT_EQ(list.find("GH_"), nullptr);

    struct Case {
        std::vector<u32> keys;
        u32 first;
    };
    // The answer is the lowest accepted key code, not the key pressed first: 'B' and 'A' together
    // give 'A'. Codes such as 16, 33, 187 and 200 are passed over, and 0 means that no accepted
    // key is down.
    const Case cases[] = {
        {{}, 0},    {{16, 17, 18, 'K'}, 'K'}, {{33, 44, 91, 144, 187, 'M'}, 'M'}, {{200, 'Z'}, 'Z'},
        {{200}, 0}, {{'B', 'A'}, 'A'}};
    for (const Case& c : cases) {
        std::memset(fixture.mKeys, 0, sizeof(fixture.mKeys));
        for (u32 key : c.keys)
            fixture.setKey(key, true);
        fixture.frame();
        EXPECT_EQ(pad.getFirstKeyDown(), c.first);
    }
}

TEST(VelderPad, mouseRectanglesPolygonsAndActions) {
    PadFixture fixture;
    sVelderPad& pad = *fixture.mpPad;
    fixture.setScreen({0, 0, 640, 360});  // half the layout
    // The screen is half the layout's size, so the position doubles before it is compared: (50,
    // 23) is the layout point (100, 46).
    pad.mMousePos[0] = 50;
    pad.mMousePos[1] = 23;
    EXPECT_TRUE(pad.isMouseInRect(100.0f, 46.0f, 10.0f, 10.0f));  // the top left edge
    // Edges count as inside on both sides: 90 + 10 is exactly 100, and 36 + 10 is exactly 46.
    // Moving the left edge to 101 puts the mouse outside.
    EXPECT_TRUE(pad.isMouseInRect(90.0f, 36.0f, 10.0f, 10.0f));   // the bottom right edge
    EXPECT_FALSE(pad.isMouseInRect(101.0f, 46.0f, 10.0f, 10.0f));

    const f32 square[4][2] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    const f32 squareBack[4][2] = {{0, 0}, {0, 200}, {200, 200}, {200, 0}};
    // A "C" shape, open to the right: the mouse at (100, 46) of the layout lies in its gap.
    const f32 cShape[8][2] = {{0, 0},   {200, 0},  {200, 20},  {20, 20},
                              {20, 80}, {200, 80}, {200, 100}, {0, 100}};
    // The same outline walked the other way round. The answer must not depend on the direction of
    // the corners, nor may the shape be assumed to be convex.
    f32 cBack[8][2];
    for (u32 i = 0; i < 8; ++i) {
        cBack[i][0] = cShape[7 - i][0];
        cBack[i][1] = cShape[7 - i][1];
    }
    EXPECT_TRUE(pad.isMouseInPolygon(square, 4));
    EXPECT_TRUE(pad.isMouseInPolygon(squareBack, 4));
    EXPECT_FALSE(pad.isMouseInPolygon(cShape, 8));
    EXPECT_FALSE(pad.isMouseInPolygon(cBack, 8));
    pad.mMousePos[0] = 5;  // (10, 46): inside the C's back
    EXPECT_TRUE(pad.isMouseInPolygon(cShape, 8));
    EXPECT_TRUE(pad.isMouseInPolygon(cBack, 8));

    pad.mMouseButton = sVelderPad::MouseLeft | 0x2000;
    pad.mMouseButtonTri = sVelderPad::MouseLeft | sVelderPad::MouseLeftDouble | 0x8000;
    // One entry per action number, judged from the held word and the newly pressed word set just
    // above, with no frame run in between. The table ends at 37, and action 38 must be refused
    // rather than read past the end.
    const bool expected[38] = {true,  false, false, true,  false, false, false, true,  true,  true,   // 0-9
                               false, false, false, false, true,  false, true,  false, false, true,   // 10-19
                               false, false, false, false, false, true,  false, true,  false, false,  // 20-29
                               true,  false, true,  true,  false, false, false, true};                // 30-37
    for (u32 action = 0; action < 38; ++action)
        EXPECT_EQ(pad.isActionOn(action), expected[action]) << action;
    EXPECT_FALSE(pad.isActionOn(38));
    pad.mMousePos[1] = -2;  // above the window, which is windowed without a renderer
    EXPECT_FALSE(pad.isActionOn(0));
}

TEST(VelderPad, theDestructorStopsTheMotors) {
    TestPadDriver driver;
    auto vibrations = driver.mVibrations;
    // Nothing runs between construction and deletion, and the first vibration the driver recorded
    // must already have both motors at 0.
    delete new sVelderPad(driver);
    ASSERT_FALSE(vibrations->empty());
    EXPECT_EQ(vibrations->front().mLeft, 0u);
    EXPECT_EQ(vibrations->front().mRight, 0u);
}
