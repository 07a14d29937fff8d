#pragma once
// The systems the screens run with, for their tests: the game's main object with every system at a fixed
// step of 1.0, a data folder for the screens' files, and a message set of a test font.
#include "../layout/SpriteTestSupport.h"
#include "MessageTestSupport.h"
#include "VelderTestMain.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sVelderPad.h"

#include <map>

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

class ScreenSystems {
public:
    ScreenSystems() { mMain.mIsUseTurbo = true; }
    /// Messages 0 to 2400 of set 0 (message n of `glyphs` with its glyphs): called once the data folder
    /// holds the screens' files.
    void start(const std::map<s32, u32>& glyphs = {}) {
        EXPECT_TRUE(
            sMessage::spInstance->attachMessageSet(0, messageResource(testMessages(2400, glyphs)), &mFont));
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
