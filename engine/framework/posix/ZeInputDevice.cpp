/*
 * Satisfies the input interface without touching hardware. Creation hands out addresses of static
 * placeholders, acquiring and polling report success, and reads fill the caller's buffer with
 * zeros. The handles are only compared with null, never read through, so releasing them has
 * nothing to free.
 */
#include "ZeInputDevice.h"

#include <cstring>

// A system whose keyboard and mouse never move: the devices exist, every read gives a state at rest, and
// there are no game controllers.
namespace {

// Kept only so that zeInputHasKeyHook can tell whether a hook is installed; the callback is not
// called here.
bool (*sShouldLock)() = nullptr;

// Exists to give each handle its own non-null address; the byte is not used.
struct NullDevice {
    u8 mUnused;
};
NullDevice sNullInput;
NullDevice sNullKeyboard;
NullDevice sNullMouse;

}  // namespace

ZeDirectInput* zeDirectInputCreate() { return reinterpret_cast<ZeDirectInput*>(&sNullInput); }

void zeDirectInputRelease(ZeDirectInput*) {}

// A null input yields a null device, so a failed creation carries through.
ZeInputDevice* zeInputCreateKeyboard(ZeDirectInput* input) {
    return input ? reinterpret_cast<ZeInputDevice*>(&sNullKeyboard) : nullptr;
}

ZeInputDevice* zeInputCreateMouse(ZeDirectInput* input) {
    return input ? reinterpret_cast<ZeInputDevice*>(&sNullMouse) : nullptr;
}

void zeInputDeviceRelease(ZeInputDevice*) {}

bool zeInputUnacquire(ZeInputDevice*) { return true; }

bool zeInputSetCooperativeLevel(ZeInputDevice*, void*, u32) { return true; }

bool zeInputSetDataFormat(ZeInputDevice*, ZeInputFormat) { return true; }

bool zeInputAcquire(ZeInputDevice*) { return true; }

ZeInputPoll zeInputPoll(ZeInputDevice*) { return ZeInputPoll::Ok; }

bool zeInputRead(ZeInputDevice* device, void* state, u32 size) {
    if (!device)
        return false;
    // `state` must have room for `size` bytes, whatever the device's data format.
    std::memset(state, 0, size);
    return true;
}

bool zeInputVirtualKeys(u8* keyState) {
    // The caller's array must hold 256 bytes.
    std::memset(keyState, 0, 256);
    return true;
}

bool zeInputInstallKeyHook(bool (*shouldLock)()) {
    sShouldLock = shouldLock;
    return true;
}

void zeInputRemoveKeyHook() { sShouldLock = nullptr; }

bool zeInputHasKeyHook() { return sShouldLock != nullptr; }

void zeInputHideImeIndicator() {}

void zeInputReadAccessibility(ZeAccessibility& settings) { settings = ZeAccessibility{}; }

void zeInputWriteAccessibility(const ZeAccessibility&) {}

void zeInputShowCursor(bool) {}

void zeInputCursorPos(void*, s32& x, s32& y) {
    x = 0;
    y = 0;
}

// Returning false leaves both rectangles unwritten.
bool zeInputClientRect(void*, ZeInputRect&, ZeInputRect&) { return false; }

void zeInputClipCursor(const ZeInputRect*) {}

ZePadDriver& zeSystemPadDriver() { return zeNoPadDriver(); }
