#pragma once
// The systems the screens run with, for their tests: the game's main object with every system at a fixed
// step of 1.0, a data folder for the screens' files, a message set of a test font, and a pad to press.
#include "../layout/SpriteTestSupport.h"
#include "MessageTestSupport.h"
#include "TestPadDriver.h"
#include "VelderTestMain.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sVelderPad.h"

#include <map>
#include <memory>
#include <vector>

/// Messages 0 to `last` of set 0; message n holds `glyphs[n]` glyphs (the others none).
inline std::vector<u8> testMessages(s32 last, const std::map<s32, u32>& glyphs) {
    cMessageWriter writer = fontWriter();
    for (s32 n = 0; n <= last; ++n) {
        writer.beginMessage();
        const auto found = glyphs.find(n);
        for (u32 i = 0; found != glyphs.end() && i < found->second; ++i)
            writer.glyph(u16(1 + i % 8), 118);
    }
    return writer.bytes();
}

/// A screen whose sounds are recorded.
template <class Screen>
class Listening : public Screen {
public:
    void playSound(s32 number) override { mSounds.push_back(number); }
    std::vector<s32> mSounds;
};

class ScreenSystems {
public:
    ScreenSystems() { mMain.mIsUseTurbo = true; }
    /// Messages 0 to `last` of set 0 (message n of `glyphs` with its glyphs): called once the data folder
    /// holds the screens' files.
    void start(const std::map<s32, u32>& glyphs = {}, s32 last = 2400) {
        EXPECT_TRUE(
            sMessage::spInstance->attachMessageSet(0, messageResource(testMessages(last, glyphs)), &mFont));
    }
    /// One frame's input: keys newly down, the mouse at (x, y) with newly pressed buttons.
    void press(const std::vector<u32>& keys, s32 x = -1, s32 y = -1, u32 buttons = 0) {
        sVelderPad& pad = *sVelderPad::spVelderInstance;
        for (u32 key : keys)
            pad.mKeyBoardInputTri[key] = true;
        if (x >= 0) {
            pad.mMousePos[0] = x;
            pad.mMousePos[1] = y;
        }
        pad.mMouseButtonTri = buttons;
    }
    /// The input of the frame before gone.
    void release() {
        sVelderPad& pad = *sVelderPad::spVelderInstance;
        for (bool& key : pad.mKeyBoardInputTri)
            key = false;
        pad.mMouseButtonTri = 0;
    }
    sInfoManager& info() { return *sInfoManager::spInstance; }
    sVelderPad& pad() { return *sVelderPad::spVelderInstance; }

    SizedTexture mFont{128, 64};  // outlives the message system
    VelderTestMain mMain;
    SpriteData mData;
};

/// A pad system over the test driver in place of the main object's for the fixture's life.
struct TestPad {
    TestPad() : mpPreviousVelder(sVelderPad::spVelderInstance), mpPrevious(sPad::spInstance) {
        mpPad = std::make_unique<sVelderPad>(mDriver);
        mpPad->move();
    }
    ~TestPad() {
        mpPad.reset();
        sVelderPad::spVelderInstance = mpPreviousVelder;
        sPad::spInstance = mpPrevious;
    }
    /// The pad held with the buttons of the pad word `word` for one pad frame.
    void hold(u32 word) {
        static constexpr u32 kButtons[][2] = {{0x8, 0x10},      {0x10, 0x1},      {0x20, 0x8},
                                              {0x40, 0x2},      {0x80, 0x4},      {0x100, 0x100},
                                              {0x200, 0x200},   {0x1000, 0x8000}, {0x2000, 0x2000},
                                              {0x4000, 0x1000}, {0x8000, 0x4000}};
        u16 buttons = 0;
        for (const auto& button : kButtons)
            buttons |= (word & button[0]) ? u16(button[1]) : 0;
        mDriver.mState.mButtons = buttons;
        mpPad->move();
    }

    TestPadDriver mDriver;
    sVelderPad* mpPreviousVelder;
    sPad* mpPrevious;
    std::unique_ptr<sVelderPad> mpPad;
};
