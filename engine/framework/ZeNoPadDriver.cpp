#include "ZeInputDevice.h"

namespace {

/// Every query fails: no XInput, no DirectInput, no controller.
class NoPadDriver final : public ZePadDriver {
public:
    bool isXInputSystem() override { return false; }
    bool xinputCapabilities(u32, u8&, u16&) override { return false; }
    bool xinputState(u32, ZeXInputGamepad&) override { return false; }
    bool xinputVibrate(u32, u16, u16) override { return false; }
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

}  // namespace

ZePadDriver& zeNoPadDriver() {
    static NoPadDriver driver;
    return driver;
}
