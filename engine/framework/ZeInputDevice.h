#pragma once
// The operating system's input services: DirectInput 8 devices, the keyboard's virtual-key states and
// hook, the accessibility short-cut settings, the cursor, and XInput 1.3 with WMI for game controllers.
#include "ZePadInput.h"

struct ZeDirectInput;  // a DirectInput 8 interface
struct ZeInputDevice;  // a DirectInput 8 device

/// What a poll found.
enum class ZeInputPoll : u8 {
    Ok,         // the state may be read
    NoEffect,   // re-acquiring had no effect
    Unplugged,  // the device is gone
    Failed,     // any other failure; reading is still tried
};

/// Data formats of DirectInput devices.
enum class ZeInputFormat : u8 { Keyboard, Mouse, Joystick };

/// Cooperative levels (the DirectInput flag words).
constexpr u32 kZeInputExclusive = 0x01;
constexpr u32 kZeInputNonExclusive = 0x02;
constexpr u32 kZeInputForeground = 0x04;
constexpr u32 kZeInputNoWindowsKey = 0x10;

/// DirectInput8Create; null when DirectInput is unavailable.
ZeDirectInput* zeDirectInputCreate();
void zeDirectInputRelease(ZeDirectInput* input);
/// The system keyboard or mouse; null when it cannot be created.
ZeInputDevice* zeInputCreateKeyboard(ZeDirectInput* input);
ZeInputDevice* zeInputCreateMouse(ZeDirectInput* input);
void zeInputDeviceRelease(ZeInputDevice* device);
bool zeInputUnacquire(ZeInputDevice* device);
bool zeInputSetCooperativeLevel(ZeInputDevice* device, void* window, u32 level);
bool zeInputSetDataFormat(ZeInputDevice* device, ZeInputFormat format);
bool zeInputAcquire(ZeInputDevice* device);
/// Poll; when that fails, Acquire, repeated while the input is lost.
ZeInputPoll zeInputPoll(ZeInputDevice* device);
/// GetDeviceState of `size` bytes.
bool zeInputRead(ZeInputDevice* device, void* state, u32 size);

/// The 20-byte state of the eight-button mouse format.
struct ZeMouseState {
    s32 mX = 0;
    s32 mY = 0;
    s32 mWheel = 0;
    u8 mButtons[8] = {};
};
static_assert(sizeof(ZeMouseState) == 20);

/// GetKeyboardState into 256 bytes.
bool zeInputVirtualKeys(u8* keyState);
/// Installs the low-level keyboard hook, which swallows the Windows keys' key-down and key-up while
/// `shouldLock` answers true; false when the hook cannot be installed.
bool zeInputInstallKeyHook(bool (*shouldLock)());
void zeInputRemoveKeyHook();
bool zeInputHasKeyHook();
/// Switches the IME indicator off.
void zeInputHideImeIndicator();

/// The accessibility records: size and flags words first; flag 0x1 = on, 0x4 and 0x8 = the hot key.
struct ZeAccessibility {
    u32 mStickyKeys[2] = {};
    u32 mToggleKeys[2] = {};
    u32 mFilterKeys[6] = {};
    u32 mMouseTrails = 0;
};
static_assert(sizeof(ZeAccessibility) == 44);
void zeInputReadAccessibility(ZeAccessibility& settings);
void zeInputWriteAccessibility(const ZeAccessibility& settings);

/// Client rectangle of a window in client and in screen coordinates.
struct ZeInputRect {
    s32 mLeft = 0;
    s32 mTop = 0;
    s32 mRight = 0;
    s32 mBottom = 0;
};
void zeInputShowCursor(bool show);
/// The cursor in client pixels of `window` (screen pixels without a window).
void zeInputCursorPos(void* window, s32& x, s32& y);
/// False without a window.
bool zeInputClientRect(void* window, ZeInputRect& client, ZeInputRect& screen);
/// Confines the cursor to `rect` in screen pixels; null frees it.
void zeInputClipCursor(const ZeInputRect* rect);

/// A DirectInput game controller found by enumeration.
struct ZeJoystickInfo {
    u8 mInstance[16] = {};  // instance identifier
    u32 mProduct = 0;       // first word of the product identifier (product << 16 | vendor)
    char mProductName[260] = {};
};

/// The game-controller services behind the pad system; tests stand in their own.
class ZePadDriver {
public:
    virtual ~ZePadDriver() = default;

    /// Windows 5.1 or later: XInput may be used.
    virtual bool isXInputSystem() = 0;
    /// XInputGetCapabilities with the gamepad flag: the subtype and the capability flags.
    virtual bool xinputCapabilities(u32 user, u8& subType, u16& flags) = 0;
    virtual bool xinputState(u32 user, ZeXInputGamepad& state) = 0;
    virtual bool xinputVibrate(u32 user, u16 left, u16 right) = 0;

    /// DirectInput8Create; false leaves only XInput.
    virtual bool openDirectInput() = 0;
    virtual void closeDirectInput() = 0;
    /// Attached game controllers (only the force-feedback ones when `forceFeedback`), in order, until
    /// `take` answers true.
    virtual void enumJoysticks(bool forceFeedback, bool (*take)(const ZeJoystickInfo&, void*),
                               void* user) = 0;
    /// CreateDevice; null on failure.
    virtual void* createJoystick(const ZeJoystickInfo& info) = 0;
    /// Extended joystick format, exclusive foreground level on `window`, axis ranges −32,767 … 32,767.
    virtual bool setupJoystick(void* joystick, void* window) = 0;
    /// The product name from the device information; false when it cannot be read.
    virtual bool joystickName(void* joystick, char* name, u32 size) = 0;
    virtual ZeInputPoll pollJoystick(void* joystick) = 0;
    /// The 272-byte extended joystick state.
    virtual bool readJoystick(void* joystick, u8* state) = 0;
    virtual void releaseJoystick(void* joystick) = 0;
    /// WMI: whether the product word belongs to an XInput device; false on any failure.
    virtual bool isXInputDevice(u32 product) = 0;
};

/// The system's controller services.
ZePadDriver& zeSystemPadDriver();
/// Services that find no controller and answer every query with a failure.
ZePadDriver& zeNoPadDriver();
