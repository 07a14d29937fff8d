/*
 * Checks how pad states become one button word and analogue values, and how repeat and vibration
 * run over time. XInput and DirectInput states lead to the same ZePadReading, the latter through
 * the map codes of a preset, and JoyState builds the raw joystick bytes by offset. The button and
 * vibration tests pass in their frame times or rates, so they depend on no clock. Their objects
 * keep state from call to call, so the order of calls matters.
 */
#include "ZePadInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

/// A DirectInput joystick state with axes, hat 0 and buttons set by offset.
struct JoyState {
    // An all-zero state would have the hat pressed up, since angle 0 is up; all ones means
    // centred.
    JoyState() {
        std::memset(mBytes, 0, sizeof(mBytes));
        hat(0xFFFFFFFFu);
    }
    // The offset is in bytes: 0, 4 and 8 are X, Y and Z, and 12, 16 and 20 their rotations.
    JoyState& axis(u32 offset, s32 value) {
        std::memcpy(mBytes + offset, &value, sizeof(value));
        return *this;
    }
    JoyState& hat(u32 value) {
        std::memcpy(mBytes + kZeJoyHatOffset, &value, sizeof(value));
        return *this;
    }
    JoyState& button(u32 n) {
        mBytes[kZeJoyButtonOffset + n] = 0x80;
        return *this;
    }
    u8 mBytes[kZeJoyStateSize];
};

u32 inputBit(u32 n) { return 1u << n; }

}  // namespace

TEST(PadXInput, buttonsTriggersAndSticksMapToTheButtonWord) {
    // The rows sit on both sides of the thresholds: a trigger of 128 sets no bit and 129 does; a
    // stick at 0x3FFF sets none and 0x4000 does. Bits 16 to 19 are the left stick's up, right,
    // down and left, and 20 to 23 the right stick's.
    static constexpr struct {
        u16 mButtons;
        u8 mLT, mRT;
        s16 mLX, mLY, mRX, mRY;
        u32 mWord;
    } kCases[] = {
        {0x0020, 0, 0, 0, 0, 0, 0, 1u << 0},   {0x0040, 0, 0, 0, 0, 0, 0, 1u << 1},
        {0x0080, 0, 0, 0, 0, 0, 0, 1u << 2},   {0x0010, 0, 0, 0, 0, 0, 0, 1u << 3},
        {0x0001, 0, 0, 0, 0, 0, 0, 1u << 4},   {0x0008, 0, 0, 0, 0, 0, 0, 1u << 5},
        {0x0002, 0, 0, 0, 0, 0, 0, 1u << 6},   {0x0004, 0, 0, 0, 0, 0, 0, 1u << 7},
        {0x0100, 0, 0, 0, 0, 0, 0, 1u << 8},   {0x0200, 0, 0, 0, 0, 0, 0, 1u << 9},
        {0, 129, 0, 0, 0, 0, 0, 1u << 10},     {0, 128, 128, 0, 0, 0, 0, 0},
        {0, 0, 255, 0, 0, 0, 0, 1u << 11},     {0x8000, 0, 0, 0, 0, 0, 0, 1u << 12},
        {0x2000, 0, 0, 0, 0, 0, 0, 1u << 13},  {0x1000, 0, 0, 0, 0, 0, 0, 1u << 14},
        {0x4000, 0, 0, 0, 0, 0, 0, 1u << 15},  {0, 0, 0, 0, 0x4000, 0, 0, 1u << 16},
        {0, 0, 0, 0x4000, 0, 0, 0, 1u << 17},  {0, 0, 0, 0, -0x4000, 0, 0, 1u << 18},
        {0, 0, 0, -32768, 0, 0, 0, 1u << 19},  {0, 0, 0, 0, 0, 0, 32767, 1u << 20},
        {0, 0, 0, 0, 0, 0x4000, 0, 1u << 21},  {0, 0, 0, 0, 0, 0, -0x4000, 1u << 22},
        {0, 0, 0, 0, 0, -0x4000, 0, 1u << 23}, {0, 0, 0, 0x3FFF, -0x3FFF, 0x3FFF, -0x3FFF, 0},
    };
    for (const auto& c : kCases) {
        ZeXInputGamepad state;
        state.mButtons = c.mButtons;
        state.mLeftTrigger = c.mLT;
        state.mRightTrigger = c.mRT;
        state.mThumbLX = c.mLX;
        state.mThumbLY = c.mLY;
        state.mThumbRX = c.mRX;
        state.mThumbRY = c.mRY;
        const ZePadReading reading = zePadFromXInput(state, ZePadFree());
        EXPECT_EQ(reading.mButtons, c.mWord) << "buttons " << c.mButtons << " LX " << c.mLX << " LY " << c.mLY
                                             << " RX " << c.mRX << " RY " << c.mRY << " LT " << u32(c.mLT);
        // The sticks and triggers pass through unchanged, also below the thresholds of their
        // button bits.
        EXPECT_EQ(reading.mLx, c.mLX);
        EXPECT_EQ(reading.mLy, c.mLY);
        EXPECT_EQ(reading.mRx, c.mRX);
        EXPECT_EQ(reading.mRy, c.mRY);
        EXPECT_EQ(reading.mLT, c.mLT);
        EXPECT_EQ(reading.mRT, c.mRT);
    }
}

// Angles are in hundredths of a degree, clockwise from up, so 4500 is up and right and sets bits 4
// and 5. 0xFFFF counts as centred, as all ones do.
TEST(PadMapCodes, hatDirectionsFollowTheAngle) {
    static constexpr struct {
        u32 mHat;
        u32 mWord;  // D-pad bits with the D-pad mapped to "POV"
    } kCases[] = {
        {0, 1u << 4},
        {4500, (1u << 4) | (1u << 5)},
        {9000, 1u << 5},
        {13500, (1u << 5) | (1u << 6)},
        {18000, 1u << 6},
        {27000, 1u << 7},
        {31500, (1u << 4) | (1u << 7)},
        {0xFFFFFFFFu, 0},
        {0xFFFF, 0},
    };
    const ZePadPresetData& preset = zePadPreset(PAD_PRESET_PS2_2);
    for (const auto& c : kCases) {
        JoyState state;
        state.hat(c.mHat);
        const ZePadReading reading = zePadFromJoystick(state.mBytes, preset.mCode, 0, ZePadFree());
        EXPECT_EQ(reading.mButtons & 0xF0u, c.mWord) << "hat " << c.mHat;
    }
}

// In these cases a code below 32 is an axis offset, 32 the hat and 48 + n button n; adding 128
// negates, so 148 reads axis 20 as -7. The hat acts as an axis along mDir: pointing right, it
// gives 32767 for direction 1, -32767 for the opposite 3 and 0 for 0. Codes 2 and 24 give 0, and
// so does a button, which has no axis value.
TEST(PadMapCodes, valuesOfAxesHatAndButtons) {
    JoyState state;
    state.axis(0, 100).axis(8, -32767).axis(20, 7).hat(9000).button(3).button(31);
    static constexpr struct {
        u8 mCode;
        u32 mDir;
        s32 mValue;
    } kCases[] = {
        {0, 0, 100},  {128, 0, -100}, {8, 3, -32767}, {136, 1, 32767},  {20, 0, 7},
        {148, 0, -7}, {32, 1, 32767}, {32, 0, 0},     {160, 1, -32767}, {32, 3, -32767},
        {51, 0, 0},   {24, 0, 0},     {2, 0, 0},      {152, 0, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(zePadMapValue(state.mBytes, c.mCode, c.mDir), c.mValue) << "code " << u32(c.mCode);
    EXPECT_TRUE(zePadMapButton(state.mBytes, 51));
    EXPECT_FALSE(zePadMapButton(state.mBytes, 52));
    EXPECT_FALSE(zePadMapButton(state.mBytes, 79)) << "button 31 never reads as pressed";
    EXPECT_TRUE(zePadMapHat(state.mBytes, 32, PAD_DIR_RIGHT));
    EXPECT_TRUE(zePadMapHat(state.mBytes, 160, PAD_DIR_LEFT));
    EXPECT_FALSE(zePadMapHat(state.mBytes, 51, PAD_DIR_RIGHT));
}

TEST(PadJoystick, presetsMapButtonsSticksAndTriggers) {
    const ZePadFree free;
    {
        SCOPED_TRACE("PS2Pad: buttons as face buttons and triggers");
        const ZePadPresetData& preset = zePadPreset(PAD_PRESET_PS2);
        JoyState state;
        state.button(2).button(4).button(12).button(8).axis(0, -20000).axis(4, -20000).axis(20, 20000);
        const ZePadReading reading = zePadFromJoystick(state.mBytes, preset.mCode, preset.mTriggerType, free);
        EXPECT_EQ(reading.mButtons, inputBit(14) | inputBit(10) | inputBit(4) | inputBit(0) | inputBit(19) |
                                        inputBit(16) | inputBit(21));
        // A trigger mapped to a button has no travel, so a press reads as the full 255.
        EXPECT_EQ(reading.mLT, 255);
        EXPECT_EQ(reading.mRT, 0);
        EXPECT_EQ(reading.mLx, -20000);
        EXPECT_EQ(reading.mLy, 20000) << "up is positive";
        EXPECT_EQ(reading.mRx, 20000);
    }
    {
        SCOPED_TRACE("X360Pad: right trigger through the inverted Z axis");
        const ZePadPresetData& preset = zePadPreset(PAD_PRESET_X360);
        JoyState state;
        state.axis(8, -32767).axis(16, 32767).axis(12, -100);
        const ZePadReading reading = zePadFromJoystick(state.mBytes, preset.mCode, preset.mTriggerType, free);
        EXPECT_EQ(reading.mRT, 255);
        EXPECT_EQ(reading.mLT, 0);
        EXPECT_EQ(reading.mRy, 32767) << "code 144 negates RY, the reading negates again";
        // Code 140 is 128 + 12, so the axis value -100 reads as 100; that is far below the button
        // threshold and leaves bit 21 clear.
        EXPECT_EQ(reading.mRx, 100);
        EXPECT_EQ(reading.mButtons, inputBit(11) | inputBit(20));
    }
    {
        SCOPED_TRACE("XboxPad: centred analog triggers stand at half travel, below Trigger_free");
        const ZePadPresetData& preset = zePadPreset(PAD_PRESET_XBOX);
        JoyState state;
        const ZePadReading reading = zePadFromJoystick(state.mBytes, preset.mCode, preset.mTriggerType, free);
        EXPECT_EQ(reading.mLT, 127);
        EXPECT_EQ(reading.mRT, 127);
        EXPECT_EQ(reading.mButtons, 0u);
    }
}

TEST(PadJoystick, presetTableHoldsTheFiveMaps) {
    static constexpr const char* kNames[] = {"PS2Pad", "PS2Pad2", "XboxPad", "X360Pad", "Elecom"};
    for (u32 i = 0; i < PAD_PRESET_NUM; ++i)
        EXPECT_STREQ(zePadPreset(i).mpName, kNames[i]);
    EXPECT_EQ(zePadPreset(PAD_PRESET_ELECOM).mCode[MAP_X], 48);
    EXPECT_EQ(zePadPreset(PAD_PRESET_X360).mCode[MAP_RSTICK_HORZ], 140);
}

TEST(PadButtons, heldButtonRepeatsOnPressAt240msThenEveryThirdFrame) {
    ZePadButtons buttons;
    std::vector<u32> repeatFrames;
    for (u32 frame = 1; frame <= 30; ++frame) {
        buttons.update(inputBit(14), 16);
        if (buttons.Rep & inputBit(14))
            repeatFrames.push_back(frame);
    }
    // At 16 ms a frame, frame 16 is 15 frames or 240 ms after the press; each later pulse comes 48
    // ms on. The next would be frame 31, past the loop.
    EXPECT_EQ(repeatFrames, (std::vector<u32>{1, 16, 19, 22, 25, 28}));
    buttons.update(0, 16);
    EXPECT_EQ(buttons.Rel, inputBit(14));
    EXPECT_EQ(buttons.Chg, inputBit(14));
    EXPECT_EQ(buttons.On, 0u);
    EXPECT_EQ(buttons.Old, inputBit(14));
    buttons.update(inputBit(14) | inputBit(3), 16);
    EXPECT_EQ(buttons.Trg, inputBit(14) | inputBit(3));
    EXPECT_EQ(buttons.Rep, inputBit(14) | inputBit(3));
}

TEST(VibrationChannel, envelopesRampAndTheLargestWins) {
    ZeVibChannel channel;
    channel.add(60, 0, 0xFFFF, 60.0f);  // one second up, 16,776 per ms x 256
    // 65535 * 256 / 1000 is cut to 16776 a ms, and 16776 * 500 / 256 gives 32765, a little under
    // the exact half.
    EXPECT_EQ(channel.step(500), 32765);
    channel.add(6, 0xF000, 0xF000, 60.0f);  // 100 ms flat
    EXPECT_EQ(channel.step(50), 0xF000);
    EXPECT_EQ(channel.step(50), 0xF000);
    // The flat envelope held through its 100th ms and is gone here, leaving the ramp at 650 ms,
    // about 42,600.
    EXPECT_LT(channel.step(50), 0xF000) << "the flat envelope ended";
    // The ramp's time runs out in this step, which still gives its end value; the next step gives
    // 0.
    EXPECT_EQ(channel.step(5000), 0xFFFF) << "a long frame stops at the motor's range";
    EXPECT_EQ(channel.step(16), 0);
    channel.add(0, 0xFFFF, 0xFFFF, 60.0f);
    EXPECT_EQ(channel.step(16), 0) << "no time, no envelope";
}

TEST(VibrationChannel, ninthEnvelopeReplacesTheShortestOnlyWhenItOutlastsIt) {
    ZeVibChannel channel;
    for (u32 i = 0; i < ZeVibChannel::kSlotNum; ++i)
        channel.add(30 + i * 6, 0x1000, 0x1000, 60.0f);
    // The running envelopes last 500 ms and up in steps of 100, so these 100 ms displace none. The
    // 2000 ms one below takes slot 0, the shortest.
    channel.add(6, 0xFFFF, 0xFFFF, 60.0f);
    EXPECT_EQ(channel.step(16), 0x1000) << "shorter than every running one: ignored";
    channel.add(120, 0xFFFF, 0xFFFF, 60.0f);
    EXPECT_EQ(channel.step(16), 0xFFFF);
    EXPECT_EQ(channel.mSlot[0].mRemaining, 2000 - 16);
}

TEST(VibrationSender, sendsOnChangeEvery121stIdleFrameAndRetriesAfterTwoFrames) {
    ZeVibSender sender;
    std::vector<u32> sendFrames;
    for (u32 frame = 1; frame <= 250; ++frame) {
        // A true answer is followed by sent(), which starts the idle count again: after the send
        // at 121 come 120 quiet frames, then the one at 242.
        if (sender.frame(0, 0)) {
            sendFrames.push_back(frame);
            sender.sent(0, 0, true);
        }
    }
    EXPECT_EQ(sendFrames, (std::vector<u32>{121, 242}));

    EXPECT_TRUE(sender.frame(100, 0));
    sender.sent(100, 0, true);
    EXPECT_TRUE(sender.frame(0, 0)) << "the frame the vibration ends sends the zeros";
    sender.sent(0, 0, true);
    EXPECT_FALSE(sender.frame(0, 0));

    EXPECT_TRUE(sender.frame(5, 5));
    sender.sent(5, 5, false);
    // The failed send holds back the next two frames, even though their zeros differ from the 5, 5
    // just tried.
    EXPECT_FALSE(sender.frame(0, 0));
    EXPECT_FALSE(sender.frame(0, 0));
    EXPECT_TRUE(sender.frame(0, 0)) << "resent once the retry delay ran out";
}
