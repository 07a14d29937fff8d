/*
 * Checks the keyboard path from a raw device state to per-frame key words: code mapping, generic
 * modifiers, press and release edges, and auto-repeat. KeyboardFixture runs these steps in one
 * call to frame(), with the time passed in, so the repeat tests need no real clock. Its bits and
 * stamps carry over between calls, so a test must feed frames in order of time.
 */
#include "ZeKeyMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

/// A keyboard fed DirectInput key states frame by frame, as the keyboard system reads them.
struct KeyboardFixture {
    KeyboardFixture() { zeFillKeyMap(mMap); }

    // The list holds device codes, not virtual keys; an empty one is a frame with nothing held.
    // The generic modifiers are set before the edges are computed, as otherwise a Shift press
    // would light 0x10 in On without its Trg.
    void frame(u64 now, std::initializer_list<u8> held) {
        u8 state[256] = {};
        for (u8 code : held)
            state[code] = 0x80;
        mBits.beginFrame();
        zeKeysFromDevice(mMap, state, mBits);
        zeSetGenericModifiers(mBits);
        mBits.computeEdges();
        mBits.applyRepeat(now, mStamps, 500, 100);
    }
    bool on(u32 key) const { return ZeKeyBits::test(mBits.On, key); }
    bool trg(u32 key) const { return ZeKeyBits::test(mBits.Trg, key); }
    bool rel(u32 key) const { return ZeKeyBits::test(mBits.Rel, key); }
    bool chg(u32 key) const { return ZeKeyBits::test(mBits.Chg, key); }
    bool rep(u32 key) const { return ZeKeyBits::test(mBits.Rep, key); }

    u8 mMap[256];
    ZeKeyBits mBits;
    u64 mStamps[256] = {};
};

}  // namespace

TEST(KeyMap, mapsDirectInputCodesToVirtualKeys) {
    static constexpr struct {
        u8 mCode;
        u8 mKey;
    } kCases[] = {
        {0x01, 0x1B}, {0x1E, 0x41}, {0x27, 0xBB}, {0x2A, 0xA0}, {0x36, 0xA1}, {0x9D, 0xA3}, {0xC8, 0x26},
        {0xDB, 0x5B}, {0xDF, 0x5F}, {0x0D, 0x00}, {0x28, 0x00}, {0x29, 0x00}, {0xFF, 0x00}, {0x00, 0x00},
    };
    u8 map[256];
    // Filled with a non-zero value, so the entries expected to be 0 prove that zeFillKeyMap writes
    // unmapped codes too.
    std::memset(map, 0xCC, sizeof(map));
    zeFillKeyMap(map);
    for (const auto& c : kCases)
        EXPECT_EQ(map[c.mCode], c.mKey) << "code " << u32(c.mCode);
    // The total catches a stray or missing mapping outside the sampled codes above.
    u32 mapped = 0;
    for (u8 key : map)
        mapped += key != 0;
    EXPECT_EQ(mapped, 113u);
}

TEST(KeyMap, unmappedCodesAndVirtualKeyStatesSetOnlyTheirOwnBits) {
    u8 map[256];
    zeFillKeyMap(map);
    u8 state[256] = {};
    state[0x0D] = 0x80;  // no key
    ZeKeyBits bits;
    zeKeysFromDevice(map, state, bits);
    for (u32 word : bits.On)
        EXPECT_EQ(word, 0u);

    u8 keyState[256] = {};
    // The high bit means held and the low bit toggled, so 0x81 counts as on.
    keyState[0x41] = 0x81;
    keyState[0x42] = 0x01;  // toggled, not held
    zeKeysFromVirtualKeys(keyState, bits);
    EXPECT_TRUE(bits.isOn(0x41));
    EXPECT_FALSE(bits.isOn(0x42));
}

// The press at 32 ms is also the first repeat. The next is due 500 ms later: the frame at 528 is
// 496 ms in and gives none, 532 gives one, and 632 follows 100 ms after that. The release at 640
// ends the series, so the new press at 672 repeats at once.
TEST(KeyboardBits, scriptedKeySequenceGivesTheFrameWords) {
    // Key A (code 0x1E, virtual key 0x41) at 16 ms frames: press, hold, release, press again.
    static constexpr struct {
        u64 mNow;
        bool mHeld;
        bool mOn, mTrg, mRel, mChg, mRep;
    } kFrames[] = {
        {16, false, false, false, false, false, false}, {32, true, true, true, false, true, true},
        {48, true, true, false, false, false, false},   {512, true, true, false, false, false, false},
        {528, true, true, false, false, false, false},  {532, true, true, false, false, false, true},
        {548, true, true, false, false, false, false},  {632, true, true, false, false, false, true},
        {640, false, false, false, true, true, false},  {656, false, false, false, false, false, false},
        {672, true, true, true, false, true, true},     {688, true, true, false, false, false, false},
    };
    KeyboardFixture keyboard;
    for (const auto& f : kFrames) {
        if (f.mHeld)
            keyboard.frame(f.mNow, {0x1E});
        else
            keyboard.frame(f.mNow, {});
        SCOPED_TRACE(testing::Message() << "frame at " << f.mNow);
        EXPECT_EQ(keyboard.on(0x41), f.mOn);
        EXPECT_EQ(keyboard.trg(0x41), f.mTrg);
        EXPECT_EQ(keyboard.rel(0x41), f.mRel);
        EXPECT_EQ(keyboard.chg(0x41), f.mChg);
        EXPECT_EQ(keyboard.rep(0x41), f.mRep);
    }
}

TEST(KeyboardBits, heldKeyRepeatsOnPressAfterHalfASecondThenEveryTenthOfASecond) {
    KeyboardFixture keyboard;
    std::vector<u64> pulses;
    for (u64 now = 16; now <= 1016; now += 16) {
        keyboard.frame(now, {0x39});
        if (keyboard.rep(0x20))
            pulses.push_back(now - 16);
    }
    // The press is at offset 0. 500 ms falls between frames, so the pulse comes at 512; the next
    // interval counts from that frame, so 612 rounds up to 624, rather than 600 to 608.
    EXPECT_EQ(pulses, (std::vector<u64>{0, 512, 624, 736, 848, 960}));
}

TEST(KeyboardBits, eitherSideSetsTheGenericModifier) {
    static constexpr struct {
        u8 mCode;
        u32 mSided;
        u32 mGeneric;
    } kCases[] = {{0x2A, 0xA0, 0x10}, {0x36, 0xA1, 0x10}, {0x1D, 0xA2, 0x11},
                  {0x9D, 0xA3, 0x11}, {0x38, 0xA4, 0x12}, {0xB8, 0xA5, 0x12}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "code " << u32(c.mCode));
        KeyboardFixture keyboard;
        keyboard.frame(16, {c.mCode});
        EXPECT_TRUE(keyboard.on(c.mSided));
        EXPECT_TRUE(keyboard.on(c.mGeneric));
        EXPECT_TRUE(keyboard.trg(c.mGeneric));
        keyboard.frame(32, {});
        EXPECT_TRUE(keyboard.rel(c.mSided));
        EXPECT_TRUE(keyboard.rel(c.mGeneric));
    }
}
