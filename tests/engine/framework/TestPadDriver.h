#pragma once
// Pad drivers for tests: of XInput pads alone, and one XInput pad that tests press with a record of the
// motor speeds sent.
#include "ZeInputDevice.h"
#include "ZePadInput.h"

#include <memory>
#include <vector>

/// A pad driver of XInput pads alone: no DirectInput and no joysticks.
class XInputPadDriver : public ZePadDriver {
public:
    bool openDirectInput() override { return false; }
    void closeDirectInput() override {}
    void enumJoysticks(bool, bool (*)(const ZeJoystickInfo&, void*), void*) override {}
    void* createJoystick(const ZeJoystickInfo&) override { return nullptr; }
    bool setupJoystick(void*, void*) override { return false; }
    bool joystickName(void*, char*, u32) override { return false; }
    ZeInputPoll pollJoystick(void*) override { return ZeInputPoll::Unplugged; }
    bool readJoystick(void*, u8*) override { return false; }
    void releaseJoystick(void*) override {}
    bool isXInputDevice(u32) override { return false; }
};

/// One XInput pad that tests press, and a record of the motor speeds sent.
class TestPadDriver final : public XInputPadDriver {
public:
    struct Vibration {
        u32 mUser;
        u16 mLeft;
        u16 mRight;
    };

    bool isXInputSystem() override { return true; }
    bool xinputCapabilities(u32 user, u8& subType, u16& flags) override {
        subType = 1;
        flags = 0;
        return user == 0 && mHasPad;
    }
    bool xinputState(u32 user, ZeXInputGamepad& state) override {
        state = mState;
        return user == 0 && mHasPad;
    }
    bool xinputVibrate(u32 user, u16 left, u16 right) override {
        mVibrations->push_back({user, left, right});
        return true;
    }

    bool mHasPad = true;
    ZeXInputGamepad mState;
    std::shared_ptr<std::vector<Vibration>> mVibrations = std::make_shared<std::vector<Vibration>>();
};
