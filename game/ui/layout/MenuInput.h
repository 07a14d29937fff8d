#pragma once
// What the menu, lobby and ranking screens share: the first pad's buttons, the keys and mouse actions they
// read, the system sounds they play, the text layouts and colours they draw with, and the main object's
// flags and the saved settings they touch.
#include "cTrans.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sRender.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uSprLayout.h"

#include <algorithm>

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
/// The right stick's directions (the number pad's 8, 6, 2 and 4 where a screen asks for them).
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
constexpr u32 kActionDecide = 0;  // also a press of mouse button 1
constexpr u32 kActionButton1Held = 3;
constexpr u32 kActionButton2Held = 4;
constexpr u32 kActionWheelUp = 12;
constexpr u32 kActionWheelDown = 13;
constexpr u32 kActionLeftClick = 14;
constexpr u32 kActionRightClick = 15;

/// The system sound bank and its cursor, decide and cancel sounds.
constexpr const char* kSystemSound = "SYSTEM\\SYSTEM_00\\SYSTEM_00";
constexpr s32 kSoundCursor = 0;
constexpr s32 kSoundDecide = 1;
constexpr s32 kSoundCancel = 2;

/// The music channel the screens start their music on: the current one.
constexpr s32 kMusicChannel = -1;

/// Text layouts: left-aligned, centred and right-aligned.
constexpr u32 kPlain = 0x4000;
constexpr u32 kCentred = 0x5000;
constexpr u32 kRight = 0x4800;
/// The centring bit alone, added to kPlain.
constexpr u32 kCentreFlag = 0x1000;
/// The messages of a setting's "on" and "off".
constexpr s32 kOnText = 590;
constexpr s32 kOffText = 591;
/// The message characters of the character marks, by character.
constexpr s32 kCharacterMarks[11] = {38, 40, 42, 41, 39, 43, 180, 181, 179, 225, 182};
/// The teams' colours.
constexpr u32 kTeamColours[4] = {0xFFFF7F7F, 0xFF7F7FFF, 0xFF7FFF7F, 0xFFFFFF7F};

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
/// The state word of the untextured menu quads (highlights, dimming): drawn without the depth test.
constexpr u32 kFlatQuadState = 0x54000800;

/// Holds the pad's PC-key conversion off while a menu reads it, this step.
inline void stopPcConversion() {
    if (sVelderPad* p = sVelderPad::spVelderInstance)
        p->mStopPcConv |= sVelderPad::StopPcMenu;
}
/// A menu screen's update starts here: the conversion held off, then the layout's own update; false
/// without a layout, when the screen has nothing more to run.
inline bool beginUpdate(uSprLayout& screen) {
    stopPcConversion();
    screen.uSprLayout::update();
    return screen.getResource() != nullptr;
}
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
/// The decide button pressed this frame, or a left click.
inline bool decidePressed() { return (padTrigger() & kPadDecide) || action(kActionLeftClick); }
inline bool mouseActive() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad && pad->isMouseActive();
}
inline bool mouseMoved() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad && pad->isMouseMoved();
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

/// `colour` with the alpha `alpha`, clamped to 0-255.
inline u32 withAlpha(u32 colour, s32 alpha) {
    return (colour & 0x00FFFFFF) | u32(std::clamp(alpha, 0, 255)) << 24;
}
/// Sets the alpha of a layout item's colour.
inline void setAlpha(uSprMap* item, u32 alpha) {
    item->mColor = (item->mColor & 0x00FFFFFF) | (alpha & 0xFF) << 24;
}
/// Holds a blinking `value` within `low` to `high`; its `rate` turns round where it was held.
inline void bounce(s32& value, s8& rate, s32 low, s32 high) {
    if (value < low) {
        value = low;
        rate = s8(-rate);
    } else if (value > high) {
        value = high;
        rate = s8(-rate);
    }
}
/// One step of a layout item's blink: its alpha moves by `rate` a frame over `frames`, turning round at 64
/// and at the item's own alpha.
inline void blinkItem(uSprMap& item, s8& rate, f32 frames) {
    s32 alpha = s32(item.mColor >> 24) + s32(f32(rate) * frames);
    bounce(alpha, rate, 64, s32(item.mBaseColor >> 24));
    setAlpha(&item, u32(alpha));
}
/// The screen filled with 0x00FFFFFF under the cover's blend: the continue and result screens draw it.
inline void fillScreen(cTrans* context) {
    sRender* render = sRender::spInstance;
    if (!context || !render)
        return;
    u32& state = context->getBlock().mDrawState;
    state = (((state | 0x900000u) & ~0x600000u) & ~1u) | 0xFFFFEu;
    render->fillScreen(*context, 0x00FFFFFF, 0x1220122);
}
/// A text style of `colour` and layout `flags`.
inline sMessage::TextStyle style(u32 colour, u32 flags) {
    sMessage::TextStyle made;
    made.mColour = colour;
    made.mFlags = flags;
    return made;
}

/// Plays a sound of the system bank.
inline void playSound(s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName(kSystemSound, number, nullptr, nullptr, 0);
}
/// Starts music `number` on the current channel at full volume.
inline void startMusic(s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance) {
        if (sound->prepareBgm(kMusicChannel, number))
            sound->startBgm(kMusicChannel, nullptr);
        sound->setBgmVolume(kMusicChannel, 127, 0, 0);
    }
}

inline sVelderMain* mainObject() { return sVelderMain::getInstance(); }
/// The main object's system flags; 0 without it.
inline u32 systemFlag() { return mainObject() ? mainObject()->mSystemFlag : 0; }
/// Marks the mouse as taken by a screen this step.
inline void claimMenuInput() {
    if (sVelderMain* main = mainObject())
        main->mIsCursorUsed = true;
}
/// Runs `write` on the saved settings under their lock; nothing without them.
template <class F>
void locked(F write) {
    if (sInfoManager* info = sInfoManager::spInstance) {
        cSystemLock guard(*info);
        write(*info);
    }
}

/// Sets saved option `option` to `value`: camera reverse, speed and type, auto lock, control type,
/// vibration, music and sound volume, brightness and subtitles, in that order; nothing for another number.
inline void setOption(sInfoManager& info, u32 option, s32 value) {
    const u32 v = u32(value);
    switch (option) {
    case 0:
        info.setCamReverse(v);
        break;
    case 1:
        info.setCamSpeed(v);
        break;
    case 2:
        info.setCamType(v);
        break;
    case 3:
        info.setAutoLock(v != 0);
        break;
    case 4:
        info.setCtrlType(v);
        break;
    case 5:
        info.setVib(v != 0);
        break;
    case 6:
        info.setBgmVolume(v);
        break;
    case 7:
        info.setSeVolume(v);
        break;
    case 8:
        info.setBrightness(v);
        break;
    case 9:
        info.setSubtitle(v != 0);
        break;
    default:
        break;
    }
}

/// The message system's language; 1 without it.
inline u32 language() { return sMessage::spInstance ? sMessage::spInstance->getLanguage() : 1; }

}  // namespace menu
