#pragma once
// What the menu, lobby and ranking screens share: the first pad's buttons, the keys and mouse actions they
// read, the system sounds they play, and the text layouts and colours they draw with.
#include "sMessage.h"
#include "sVelderPad.h"
#include "uSprLayout.h"

namespace menu {

/// Pad buttons: their bits in an output's words.
constexpr u32 kPadStart = 0x0008;
constexpr u32 kPadLB = 0x100;
constexpr u32 kPadRB = 0x200;
constexpr u32 kPadY = 0x1000;
constexpr u32 kPadB = 0x2000;
constexpr u32 kPadA = 0x4000;
constexpr u32 kPadX = 0x8000;
constexpr u32 kPadDecide = kPadA;
constexpr u32 kPadCancel = kPadB;
/// The directions: the pad's cross and its left stick.
constexpr u32 kPadUp = 0x10010;
constexpr u32 kPadRight = 0x20020;
constexpr u32 kPadDown = 0x40040;
constexpr u32 kPadLeft = 0x80080;
/// The left stick's directions alone.
constexpr u32 kStickUp = 0x100000;
constexpr u32 kStickRight = 0x200000;
constexpr u32 kStickDown = 0x400000;
constexpr u32 kStickLeft = 0x800000;

/// Key codes.
constexpr u32 kKeyBackspace = 8;
constexpr u32 kKeyEnter = 13;
constexpr u32 kKeyEscape = 27;
constexpr u32 kKeyLeft = 37;
constexpr u32 kKeyUp = 38;
constexpr u32 kKeyRight = 39;
constexpr u32 kKeyDown = 40;
constexpr u32 kKeyA = 65;
constexpr u32 kKeyB = 66;
constexpr u32 kKeyX = 88;
constexpr u32 kKeyY = 89;

/// Mouse actions.
constexpr u32 kActionWheelUp = 12;
constexpr u32 kActionWheelDown = 13;
constexpr u32 kActionLeftClick = 14;
constexpr u32 kActionRightClick = 15;

/// The system sound bank and its cursor, decide and cancel sounds.
constexpr const char* kSystemSound = "SYSTEM\\SYSTEM_00\\SYSTEM_00";
constexpr s32 kSoundCursor = 0;
constexpr s32 kSoundDecide = 1;
constexpr s32 kSoundCancel = 2;

/// Text layouts: left-aligned, centred and right-aligned.
constexpr u32 kPlain = 0x4000;
constexpr u32 kCentred = 0x5000;
constexpr u32 kRight = 0x4800;

/// Colours, alpha in the top byte.
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kSilver = 0xFFC0C0C0;
constexpr u32 kGrey = 0xFF808080;
constexpr u32 kDarkGrey = 0xFF404040;
constexpr u32 kRed = 0xFFFF0000;
constexpr u32 kOrange = 0xFFFFA500;
/// Colours without alpha.
constexpr u32 kWhiteRgb = 0x00FFFFFF;
constexpr u32 kYellowRgb = 0x00FFFF00;

/// The first pad's buttons pressed this frame, and those repeating while held; 0 without the pad system.
inline u32 padTrigger() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad ? pad->getOutput(0).mTrg : 0;
}
inline u32 padRepeat() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad ? pad->getOutput(0).mRep : 0;
}
inline bool keyTriggered(u32 code) {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad && pad->isKeyTriggered(code);
}
inline bool action(u32 number) {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad && pad->isActionOn(number);
}
inline bool mouseActive() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad && pad->isMouseActive();
}
inline bool mouseIn(f32 x, f32 y, f32 w, f32 h) {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad && pad->isMouseInRect(x, y, w, h);
}

/// Shows or hides a layout item; nothing for a missing one.
inline void show(sprMap* item, bool shown) {
    if (item)
        item->mIsDisp = shown ? 1 : 0;
}

/// The message system's language; 1 without it.
inline u32 language() { return sMessage::spInstance ? sMessage::spInstance->getLanguage() : 1; }

}  // namespace menu
