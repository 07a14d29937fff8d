#include "sPad.h"
#include "FwTestMain.h"
#include "ZeProperty.h"
#include "ZeRegistry.h"
#include "ZeText.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sToolBase.h"

#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Controllers that tests plug in and pull out.
class FakePadDriver final : public ZePadDriver {
public:
    struct XPad {
        bool mIsPresent = false;
        u8 mSubType = 1;
        u16 mFlags = 0;
        ZeXInputGamepad mState;
    };
    struct Joystick {
        ZeJoystickInfo mInfo;
        bool mIsAttached = true;
        bool mIsForceFeedback = false;
        bool mIsXInput = false;
        u8 mState[kZeJoyStateSize] = {};
    };
    struct Vibration {
        u32 mUser;
        u16 mLeft;
        u16 mRight;
    };

    bool isXInputSystem() override { return true; }
    bool xinputCapabilities(u32 user, u8& subType, u16& flags) override {
        if (user >= 4 || !mXPad[user].mIsPresent)
            return false;
        subType = mXPad[user].mSubType;
        flags = mXPad[user].mFlags;
        return true;
    }
    bool xinputState(u32 user, ZeXInputGamepad& state) override {
        if (user >= 4 || !mXPad[user].mIsPresent)
            return false;
        state = mXPad[user].mState;
        return true;
    }
    bool xinputVibrate(u32 user, u16 left, u16 right) override {
        mVibrations.push_back({user, left, right});
        return true;
    }
    bool openDirectInput() override { return mHasDirectInput; }
    void closeDirectInput() override {}
    void enumJoysticks(bool forceFeedback, bool (*take)(const ZeJoystickInfo&, void*), void* user) override {
        for (Joystick& joystick : mJoysticks) {
            if (joystick.mIsAttached && (!forceFeedback || joystick.mIsForceFeedback) &&
                take(joystick.mInfo, user))
                return;
        }
    }
    void* createJoystick(const ZeJoystickInfo& info) override {
        for (Joystick& joystick : mJoysticks) {
            if (std::memcmp(joystick.mInfo.mInstance, info.mInstance, 16) == 0) {
                ++mOpen;
                return &joystick;
            }
        }
        return nullptr;
    }
    bool setupJoystick(void*, void*) override { return true; }
    bool joystickName(void* joystick, char* name, u32 size) override {
        std::snprintf(name, size, "%s", static_cast<Joystick*>(joystick)->mInfo.mProductName);
        return true;
    }
    ZeInputPoll pollJoystick(void* joystick) override {
        return static_cast<Joystick*>(joystick)->mIsAttached ? ZeInputPoll::Ok : ZeInputPoll::Unplugged;
    }
    bool readJoystick(void* joystick, u8* state) override {
        std::memcpy(state, static_cast<Joystick*>(joystick)->mState, kZeJoyStateSize);
        return true;
    }
    void releaseJoystick(void*) override { --mOpen; }
    bool isXInputDevice(u32 product) override {
        for (const Joystick& joystick : mJoysticks) {
            if (joystick.mInfo.mProduct == product)
                return joystick.mIsXInput;
        }
        return false;
    }

    Joystick& addJoystick(const char* name, u8 id) {
        Joystick& joystick = mJoysticks.emplace_back();
        joystick.mInfo.mInstance[0] = id;
        joystick.mInfo.mProduct = 0x10000u * id + 0x45E;
        std::snprintf(joystick.mInfo.mProductName, sizeof(joystick.mInfo.mProductName), "%s", name);
        u32 centred = 0xFFFFFFFFu;
        std::memcpy(joystick.mState + kZeJoyHatOffset, &centred, sizeof(centred));
        return joystick;
    }

    XPad mXPad[4];
    bool mHasDirectInput = true;
    std::vector<Joystick> mJoysticks;
    std::vector<Vibration> mVibrations;
    s32 mOpen = 0;  // devices created and not released
};

/// A pad system on a simulated clock with a settings file of its own.
class PadTest : public testing::Test {
protected:
    void SetUp() override {
        mPreviousIni = gZeRegistry.getPath();
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        mMain.move();
    }
    void TearDown() override { gZeRegistry.setPath(ZeRegistry::KindPath, mPreviousIni.c_str()); }

    /// Moves the clock on by `ms` and runs one pad frame.
    void frame(sPad& pad, u32 ms = 16) {
        mMain.advance(u64(ms) * FwTestMain::kFrequency / 1000);
        mMain.move();
        pad.move();
    }

    ZeTestFolder mFolder;
    std::string mPreviousIni;
    FwTestMain mMain;
    FakePadDriver mDriver;
};

u32 bit(u32 n) { return 1u << n; }

TEST_F(PadTest, startsWithNoPadAttachedAndReadsIdle) {
    mDriver.mHasDirectInput = false;
    sPad pad(mDriver);
    EXPECT_EQ(sPad::spInstance, &pad);
    for (u32 slot = 0; slot < sPad::kPadNum; ++slot) {
        const sPad::Pad& p = pad.getPad(slot);
        EXPECT_EQ(p.Be_flag, 1) << "still looking";
        EXPECT_EQ(p.Kind, sPad::KindNone);
        EXPECT_EQ(p.Input_attr, u32(sPad::AttrXInput)) << "DirectInput found nothing: XInput only";
        EXPECT_EQ(p.Pad_no, s8(slot));
    }
    for (u32 i = 0; i < 70; ++i)
        frame(pad);
    EXPECT_EQ(pad.getPad(0).mButtons.On, 0u);
    EXPECT_EQ(pad.getPad(0).Lx, 0);
    EXPECT_TRUE(mDriver.mVibrations.empty());
}

TEST_F(PadTest, xinputPadThatDisappearsMidGameReadsIdleAndIsFoundAgain) {
    mDriver.mXPad[0].mIsPresent = true;
    mDriver.mXPad[0].mFlags = 0x4;
    sPad pad(mDriver);
    sPad::Pad& p = pad.getPad(0);
    ASSERT_EQ(p.Kind, sPad::KindGamepad);
    EXPECT_EQ(p.Rno, 1);
    EXPECT_EQ(p.Socket_no, 0u);
    EXPECT_EQ(p.Ability, 0x23u);

    mDriver.mXPad[0].mState.mButtons = 0x1000;  // A
    mDriver.mXPad[0].mState.mThumbLX = -20000;
    frame(pad);
    EXPECT_EQ(p.mButtons.On, bit(14) | bit(19));
    EXPECT_EQ(p.mButtons.Trg, bit(14) | bit(19));
    EXPECT_EQ(p.Lx, -20000);

    mDriver.mXPad[0].mIsPresent = false;
    frame(pad);
    EXPECT_EQ(p.Kind, sPad::KindNone);
    EXPECT_EQ(p.Rno, 0);
    EXPECT_EQ(p.Be_flag, 1);
    EXPECT_EQ(p.mButtons.On, 0u);
    EXPECT_EQ(p.Lx, 0);
    ASSERT_FALSE(mDriver.mVibrations.empty());
    EXPECT_EQ(mDriver.mVibrations.back().mLeft, 0) << "the released gamepad's motors are stopped";

    mDriver.mXPad[0].mIsPresent = true;
    frame(pad);
    EXPECT_EQ(p.Kind, sPad::KindNone) << "looked for at most once a second";
    frame(pad, 1000);
    EXPECT_EQ(p.Kind, sPad::KindGamepad);
    frame(pad);
    EXPECT_EQ(p.mButtons.On, bit(14) | bit(19));
}

TEST_F(PadTest, theOpenToolMenuTakesItsPadsButtons) {
    mDriver.mXPad[0].mIsPresent = true;
    mDriver.mXPad[0].mFlags = 0x4;
    sPad pad(mDriver);
    sTool tool;
    sPad::Pad& p = pad.getPad(0);
    mDriver.mXPad[0].mState.mButtons = 0x1000;  // A
    mDriver.mXPad[0].mState.mThumbLX = -20000;
    frame(pad);
    EXPECT_EQ(p.mButtons.On, bit(14) | bit(19)) << "a closed menu takes nothing";
    EXPECT_EQ(tool.getPressed(), 0u);

    tool.setOpen(true);
    frame(pad);
    EXPECT_EQ(tool.getPressed(), bit(14) | bit(19));
    EXPECT_EQ(p.mButtons.On, 0u);
    EXPECT_EQ(p.mButtons.Trg, 0u);
    EXPECT_EQ(p.Lx, 0);
}

TEST_F(PadTest, xinputSubtypesGiveKindsAndFlightSticksAreRefused) {
    static constexpr struct {
        u8 mSubType;
        u8 mKind;
        u32 mAbility;
    } kCases[] = {{1, sPad::KindGamepad, 3}, {3, sPad::KindArcadeStick, 0}, {0, sPad::KindUnknown, 0},
                  {2, sPad::KindWheel, 0},   {4, sPad::KindNone, 0},        {19, sPad::KindNone, 0}};
    mDriver.mHasDirectInput = false;
    for (const auto& c : kCases) {
        mDriver.mXPad[0].mIsPresent = true;
        mDriver.mXPad[0].mSubType = c.mSubType;
        sPad pad(mDriver);
        EXPECT_EQ(pad.getPad(0).Kind, c.mKind) << "subtype " << u32(c.mSubType);
        if (c.mKind != sPad::KindNone) {
            EXPECT_EQ(pad.getPad(0).Ability, c.mAbility) << "subtype " << u32(c.mSubType);
        }
    }
}

TEST_F(PadTest, slotsFillInOrder) {
    mDriver.mHasDirectInput = false;
    sPad pad(mDriver);
    mDriver.mXPad[1].mIsPresent = true;  // a controller the first slot's search does not reach
    for (u32 i = 0; i < 3; ++i)
        frame(pad, 1000);
    EXPECT_EQ(pad.getPad(0).Kind, sPad::KindNone);
    EXPECT_EQ(pad.getPad(1).Kind, sPad::KindNone) << "slot 1 waits while slot 0 has no controller";

    mDriver.mXPad[0].mIsPresent = true;
    frame(pad, 1000);
    EXPECT_EQ(pad.getPad(0).Kind, sPad::KindGamepad);
    EXPECT_EQ(pad.getPad(0).Socket_no, 0u);
    EXPECT_EQ(pad.getPad(1).Kind, sPad::KindGamepad);
    EXPECT_EQ(pad.getPad(1).Socket_no, 1u);
}

TEST_F(PadTest, directInputPadReadsThroughItsMapAndRecordsItsProductName) {
    gZeRegistry.writeString("ProductName", "Some Other Pad", "JOYPAD");
    FakePadDriver::Joystick& xbox = mDriver.addJoystick("Controller (XBOX 360 For Windows)", 1);
    xbox.mIsXInput = true;
    FakePadDriver::Joystick& stick = mDriver.addJoystick("USB Gamepad", 2);
    stick.mState[kZeJoyButtonOffset + 2] = 0x80;  // PS2Pad: button 2 is the right-hand down button
    const s32 left = -32767;
    std::memcpy(stick.mState + 0, &left, sizeof(left));

    sPad pad(mDriver);
    const sPad::Pad& p = pad.getPad(0);
    ASSERT_EQ(p.Kind, sPad::KindDirectInput) << "the XInput controller is left to XInput";
    EXPECT_EQ(p.Socket_no, 0u);
    EXPECT_EQ(mDriver.mOpen, 1);
    ZeText name;
    gZeRegistry.readString("ProductName", name, "JOYPAD", "");
    EXPECT_STREQ(name.c_str(), "USB Gamepad");

    frame(pad);
    EXPECT_EQ(p.mButtons.On, bit(14) | bit(19));
    EXPECT_EQ(p.Lx, -32767);
    EXPECT_EQ(p.JoyPadMapping.mState[kZeJoyButtonOffset + 2], 0x80);

    stick.mIsAttached = false;
    frame(pad);
    EXPECT_EQ(p.Kind, sPad::KindNone);
    EXPECT_EQ(p.mButtons.On, 0u);
    EXPECT_EQ(mDriver.mOpen, 0) << "the unplugged device is released";
    frame(pad, 1000);
    EXPECT_EQ(p.Kind, sPad::KindNone);
    EXPECT_EQ(p.mButtons.On, 0u);
}

TEST_F(PadTest, mapSettingsReadAndWriteTheFirstPadsMap) {
    mDriver.mHasDirectInput = false;
    sPad pad(mDriver);
    EXPECT_EQ(pad.getMapCode(MAP_A), 50u);
    pad.setMapCode(79, MAP_A);
    EXPECT_EQ(pad.getPad(0).JoyPadMapping.mCode[MAP_A], 79);
    pad.setMapCode(1, MAP_NUM);
    EXPECT_EQ(pad.getMapCode(MAP_NUM), 0u);
    EXPECT_EQ(pad.getPad(1).JoyPadMapping.mCode[MAP_A], 50) << "only the first pad's map is a setting";
}

TEST_F(PadTest, vibrationIsSentToXInputGamepadsAndStopsEverywhere) {
    mDriver.mXPad[0].mIsPresent = true;
    mDriver.mHasDirectInput = false;
    sPad pad(mDriver);
    sPad::Pad& p = pad.getPad(0);
    frame(pad);
    mDriver.mVibrations.clear();

    p.vibrateHigh(0xFFFF, 0xFFFF, 60);
    p.mTriggerVibLow = 1;  // the stored 0x7FFF -> 0xFFFF over 60 frames
    frame(pad);
    ASSERT_EQ(mDriver.mVibrations.size(), 1u);
    EXPECT_EQ(mDriver.mVibrations[0].mUser, 0u);
    EXPECT_EQ(mDriver.mVibrations[0].mLeft, 0xFFFF);
    EXPECT_GT(mDriver.mVibrations[0].mRight, 0x7FFF);
    EXPECT_EQ(p.mTriggerVibLow, 0);

    p.Input_attr |= sPad::AttrNoVibration;
    frame(pad);
    EXPECT_EQ(mDriver.mVibrations.size(), 1u) << "vibration switched off for the pad";
    p.Input_attr &= ~u32(sPad::AttrNoVibration);

    pad.stopAllVibration();
    ASSERT_EQ(mDriver.mVibrations.size(), 3u);
    for (u32 i = 1; i < 3; ++i) {
        EXPECT_EQ(mDriver.mVibrations[i].mUser, i - 1);
        EXPECT_EQ(mDriver.mVibrations[i].mLeft, 0);
        EXPECT_EQ(mDriver.mVibrations[i].mRight, 0);
    }
    frame(pad);
    ASSERT_EQ(mDriver.mVibrations.size(), 4u) << "the frame the vibration ends sends zeros";
    EXPECT_EQ(mDriver.mVibrations[3].mLeft, 0);
}

TEST_F(PadTest, padPublishesItsFieldsInOrder) {
    struct Entry {
        const char* mpName;
        u16 mType;
        u16 mFlags;
    };
    using P = ZeProperty;
    static constexpr Entry kExpected[] = {
        {"detect", P::TypeEvent, 0},
        {"Info", P::TypeGroup, 6},
        {"Be_flag", P::TypeU8, 2},
        {"Rno", P::TypeU8, 3},
        {"Pad_no", P::TypeS8, 3},
        {"Kind", P::TypeU8, 3},
        {"Socket_no", P::TypeU32, 3},
        {"Ability", P::TypeU32, 3},
        {"Input_attr", P::TypeU32, 3},
        {"", P::TypeGroupEnd, 2},
        {"Free", P::TypeGroup, 6},
        {"Analog_free", P::TypeS16, 0},
        {"Analog_cross_free", P::TypeS16, 0},
        {"Trigger_free", P::TypeU8, 0},
        {"Press_free", P::TypeS8, 0},
        {"", P::TypeGroupEnd, 2},
        {"State", P::TypeGroup, 6},
        {"On", P::TypeU32, 3},
        {"Rx", P::TypeS32, 3},
        {"Ry", P::TypeS32, 3},
        {"Rz/RT", P::TypeU8, 3},
        {"Lx", P::TypeS32, 3},
        {"Ly", P::TypeS32, 3},
        {"Lz/LT", P::TypeU8, 3},
        {"", P::TypeGroupEnd, 2},
        {"Vibration", P::TypeGroup, 6},
        {"VibLow", P::TypeEvent, 0},
        {"VibHigh", P::TypeEvent, 0},
        {"VibStop", P::TypeEvent, 0},
        {"mVibTime", P::TypeU16, 0},
        {"mVibStartValue", P::TypeU16, 0},
        {"mVibEndValue", P::TypeU16, 0},
        {"mTriggerVibLow", P::TypeBool, 0},
        {"mTriggerVibHigh", P::TypeBool, 0},
        {"", P::TypeGroupEnd, 2},
        {"JoyPadMapping", P::TypeClass, P::FlagKind1},
    };
    mDriver.mHasDirectInput = false;
    sPad pad(mDriver);
    ZePropertyList list;
    pad.getPad(0).registerProperties(list);
    ASSERT_EQ(list.count(), std::size(kExpected));
    for (u32 i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i << " " << kExpected[i].mpName);
        EXPECT_STREQ(list.at(i)->getName(), kExpected[i].mpName);
        EXPECT_EQ(list.at(i)->getType(), kExpected[i].mType);
        EXPECT_EQ(list.at(i)->getFlags(), kExpected[i].mFlags);
    }

    pad.getPad(0).mVibTime = 6;
    pad.getPad(0).mTriggerVibHigh = 1;
    list.find("VibHigh")->callEvent();
    EXPECT_EQ(pad.getPad(0).mTriggerVibHigh, 0);
    EXPECT_EQ(pad.getPad(0).mVibHigh.mSlot[0].mIsActive, 1);
    list.find("VibStop")->callEvent();
    EXPECT_EQ(pad.getPad(0).mVibHigh.mSlot[0].mIsActive, 0);

    ZePropertyList mapList;
    pad.getPad(0).JoyPadMapping.registerProperties(mapList);
    mapList.find("X360Pad")->callEvent();
    EXPECT_EQ(pad.getPad(0).JoyPadMapping.mCode[MAP_RT], 136);
    EXPECT_EQ(pad.getPad(0).JoyPadMapping.TriggerType, 1u);
    EXPECT_EQ(mapList.find("R2/RT")->getU8(), 136);
}

TEST_F(PadTest, vibStopStopsThePadsMotorsAtOnce) {
    // A gamepad, and an arcade stick that no frame sends motor values to.
    for (const auto& [subType, kind] :
         {std::pair<u8, u8>{1, sPad::KindGamepad}, {3, sPad::KindArcadeStick}}) {
        SCOPED_TRACE(testing::Message() << "subtype " << u32(subType));
        mDriver.mXPad[0] = {};
        mDriver.mXPad[0].mIsPresent = true;
        mDriver.mXPad[0].mSubType = subType;
        mDriver.mHasDirectInput = false;
        sPad pad(mDriver);
        frame(pad);
        ASSERT_EQ(pad.getPad(0).Kind, kind);
        pad.getPad(0).vibrateHigh(0xFFFF, 0xFFFF, 60);
        mDriver.mVibrations.clear();

        ZePropertyList list;
        pad.getPad(0).registerProperties(list);
        list.find("VibStop")->callEvent();
        EXPECT_EQ(pad.getPad(0).mVibHigh.mSlot[0].mIsActive, 0);
        ASSERT_EQ(mDriver.mVibrations.size(), 1u);
        EXPECT_EQ(mDriver.mVibrations[0].mUser, 0u);
        EXPECT_EQ(mDriver.mVibrations[0].mLeft, 0);
        EXPECT_EQ(mDriver.mVibrations[0].mRight, 0);
    }
}

TEST_F(PadTest, systemControllersStartWithNoPadAttached) {
    sPad pad;
    for (u32 ms : {16u, 16u, 1000u, 16u, 1000u}) {
        frame(pad, ms);
        for (u32 slot = 0; slot < sPad::kPadNum; ++slot) {
            EXPECT_EQ(pad.getPad(slot).Kind, sPad::KindNone);
            EXPECT_EQ(pad.getPad(slot).mButtons.On, 0u);
        }
    }
    pad.stopAllVibration();
}

TEST_F(PadTest, joypadSettingsTakeMapTextsAndAnUnknownProductIsReplaced) {
    for (const auto& [key, value] : {std::pair{"ProductName", "No Such Pad"},
                                     {"A", "31"},
                                     {"B", "Bogus"},
                                     {"RT", "-Z"},
                                     {"LEFT", "POV"}})
        gZeRegistry.writeString(key, value, "JOYPAD");
    FakePadDriver::Joystick& stick = mDriver.addJoystick("USB Gamepad", 2);
    stick.mState[kZeJoyButtonOffset + 31] = 0x80;
    auto app = std::make_unique<sApp>();
    sPad pad(mDriver);
    static constexpr const char* kNames[] = {
        "A",           "B",           "X",           "Y",           "LEFT",        "RIGHT",       "UP",
        "DOWN",        "START",       "BACK",        "LT",          "LB",          "RT",          "RB",
        "LSTICK_PUSH", "LSTICK_VERT", "LSTICK_HORZ", "RSTICK_PUSH", "RSTICK_VERT", "RSTICK_HORZ",
    };
    ASSERT_EQ(app->getItemNum(), std::size(kNames));
    for (u32 i = 0; i < app->getItemNum(); ++i) {
        const sApp::Item& item = *app->getItem(i);
        EXPECT_STREQ(item.getName(), kNames[i]);
        EXPECT_EQ(item.getSection(), sApp::SectionJoypad);
        EXPECT_EQ(item.getKind(), sApp::Item::KindChoice);
        EXPECT_EQ(item.getChoiceCount(), 46u);
    }
    EXPECT_STREQ(app->getSectionVariant(sApp::SectionJoypad), "USB Gamepad");

    app->readItems();
    const sPad::Map& map = pad.getPad(0).JoyPadMapping;
    EXPECT_EQ(map.mCode[MAP_A], 79) << "\"31\" is a choice";
    EXPECT_EQ(map.mCode[MAP_B], 49) << "an unknown text keeps the value";
    EXPECT_EQ(map.mCode[MAP_RT], 136);
    EXPECT_EQ(map.mCode[MAP_LEFT], 32);

    frame(pad);
    EXPECT_EQ(pad.getPad(0).Kind, sPad::KindDirectInput);
    EXPECT_EQ(pad.getPad(0).mButtons.On, 0u) << "button 31 never reads as pressed";
    app.reset();
    for (const auto& [key, value] : {std::pair{"ProductName", "USB Gamepad"},
                                     {"A", "31"},
                                     {"B", "1"},
                                     {"RT", "-Z"},
                                     {"LEFT", "POV"},
                                     {"RSTICK_HORZ", "RZ"}}) {
        ZeText written;
        gZeRegistry.readString(key, written, "JOYPAD", "");
        EXPECT_STREQ(written.c_str(), value) << key;
    }
}

}  // namespace
