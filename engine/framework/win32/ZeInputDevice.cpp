/*
 * Puts the Windows input services behind opaque handles and plain functions: DirectInput
 * keyboards, mice and joysticks, XInput pads, the cursor, the accessibility settings and a hook
 * that can hold back the Windows keys. The handles are the COM interface pointers themselves under
 * another type, so a cast is enough to go back and forth. A device is created from an input
 * object, given a data format and cooperative level, then acquired, polled and read. The pad
 * driver at the end of the anonymous namespace reuses the same poll, read and release functions
 * for its joysticks and is handed out as one shared object.
 */
#include "ZeInputDevice.h"

// Has to come before dinput.h, which picks its interface declarations by this value.
#define DIRECTINPUT_VERSION 0x0800
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <dinput.h>
#include <oleauto.h>
#include <wbemidl.h>
#include <xinput.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

// The header's own types stand in for these Windows records, which are filled or copied as raw
// bytes. A size that differs would overrun a buffer or cut a record short, so it stops the build
// instead.
static_assert(sizeof(DIJOYSTATE2) == kZeJoyStateSize);
static_assert(sizeof(DIMOUSESTATE2) == sizeof(ZeMouseState));
static_assert(sizeof(STICKYKEYS) == sizeof(ZeAccessibility::mStickyKeys));
static_assert(sizeof(TOGGLEKEYS) == sizeof(ZeAccessibility::mToggleKeys));
static_assert(sizeof(FILTERKEYS) == sizeof(ZeAccessibility::mFilterKeys));

namespace {

IDirectInput8A* toInterface(ZeDirectInput* input) { return reinterpret_cast<IDirectInput8A*>(input); }
IDirectInputDevice8A* toDevice(ZeInputDevice* device) {
    return reinterpret_cast<IDirectInputDevice8A*>(device);
}

// Re-acquiring gives up after this many lost-input answers in one frame rather than spin.
constexpr u32 kAcquireTries = 64;

// State of the one keyboard hook. The hook procedure receives no user pointer, so the callback has
// to be reachable from here.
HHOOK sKeyHook = nullptr;
bool (*sShouldLock)() = nullptr;

// Sees keyboard input before it reaches a window. Returning 1 without calling the next hook
// swallows the key; other events travel on down the chain.
LRESULT CALLBACK keyHookProc(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && (message == WM_KEYDOWN || message == WM_KEYUP)) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        // The callback is asked at each press and release, so the lock can be switched on and off
        // while the hook stays installed.
        if ((event->vkCode == VK_LWIN || event->vkCode == VK_RWIN) && sShouldLock && sShouldLock())
            return 1;
    }
    return CallNextHookEx(sKeyHook, code, message, data);
}

// Shared by the keyboard and mouse creators. The caller owns the returned device and gives it back
// through zeInputDeviceRelease(); a null input or a refused creation gives null.
ZeInputDevice* createSystemDevice(ZeDirectInput* input, REFGUID guid) {
    if (!input)
        return nullptr;
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(toInterface(input)->CreateDevice(guid, &device, nullptr)))
        return nullptr;
    return reinterpret_cast<ZeInputDevice*>(device);
}

template <class T>
void readRecord(UINT action, T& record) {
    // The system checks cbSize before it fills the record, so the size must be set first. If the
    // query fails, the record stays zero apart from its size.
    std::memset(&record, 0, sizeof(record));
    record.cbSize = sizeof(record);
    SystemParametersInfoA(action, sizeof(record), &record, 0);
}

template <class T>
void writeRecord(UINT action, const u32* words) {
    T record;
    // Copied into a real T rather than cast, since the words are stored as a plain u32 array.
    // cbSize is set again afterwards, so the stored size word does not matter.
    std::memcpy(&record, words, sizeof(record));
    record.cbSize = sizeof(record);
    SystemParametersInfoA(action, sizeof(record), &record, 0);
}

/// Controllers of the system: XInput 1.3, DirectInput 8 and WMI.
class SystemPadDriver final : public ZePadDriver {
public:
    // True from Windows version 5.1 on. The minor number counts only when the major ones are
    // equal: 5.0 fails, 5.1 passes, and so does 6.0.
    bool isXInputSystem() override {
        OSVERSIONINFOEXA version = {};
        version.dwOSVersionInfoSize = sizeof(version);
        version.dwMajorVersion = 5;
        version.dwMinorVersion = 1;
        DWORDLONG condition = 0;
        condition = VerSetConditionMask(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
        condition = VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
        return VerifyVersionInfoA(&version, VER_MAJORVERSION | VER_MINORVERSION, condition) != FALSE;
    }

    bool xinputCapabilities(u32 user, u8& subType, u16& flags) override {
        XINPUT_CAPABILITIES caps = {};
        // An empty slot answers with an error, which leaves both outputs as they were.
        if (XInputGetCapabilities(user, XINPUT_FLAG_GAMEPAD, &caps) != ERROR_SUCCESS)
            return false;
        subType = caps.SubType;
        flags = caps.Flags;
        return true;
    }

    bool xinputState(u32 user, ZeXInputGamepad& state) override {
        XINPUT_STATE raw = {};
        // On failure `state` keeps its former contents, so the caller must look at the result
        // before using it.
        if (XInputGetState(user, &raw) != ERROR_SUCCESS)
            return false;
        state.mButtons = raw.Gamepad.wButtons;
        state.mLeftTrigger = raw.Gamepad.bLeftTrigger;
        state.mRightTrigger = raw.Gamepad.bRightTrigger;
        state.mThumbLX = raw.Gamepad.sThumbLX;
        state.mThumbLY = raw.Gamepad.sThumbLY;
        state.mThumbRX = raw.Gamepad.sThumbRX;
        state.mThumbRY = raw.Gamepad.sThumbRY;
        return true;
    }

    bool xinputVibrate(u32 user, u16 left, u16 right) override {
        XINPUT_VIBRATION vibration = {left, right};
        return XInputSetState(user, &vibration) == ERROR_SUCCESS;
    }

    bool openDirectInput() override {
        // The driver holds this reference until closeDirectInput(); enumerating and creating
        // joysticks do nothing useful before it is set.
        mpInput = toInterface(zeDirectInputCreate());
        return mpInput != nullptr;
    }

    void closeDirectInput() override {
        // The release function accepts null, so closing without a successful open, or closing
        // twice, does no harm.
        zeDirectInputRelease(reinterpret_cast<ZeDirectInput*>(mpInput));
        mpInput = nullptr;
    }

    // Calls `take` for each attached game controller, only those with force feedback if asked,
    // until it returns true. The info it receives lives on the stack of the callback and must be
    // copied to be kept.
    void enumJoysticks(bool forceFeedback, bool (*take)(const ZeJoystickInfo&, void*), void* user) override {
        if (!mpInput)
            return;
        struct Context {
            bool (*mpTake)(const ZeJoystickInfo&, void*);
            void* mpUser;
        } context = {take, user};
        // A lambda without captures converts to the plain function pointer DirectInput wants;
        // `take` and `user` therefore travel through the context pointer. EnumDevices() returns
        // only after the last callback, so a local context lives long enough.
        auto callback = [](const DIDEVICEINSTANCEA* instance, void* param) -> BOOL {
            const auto& ctx = *static_cast<Context*>(param);
            ZeJoystickInfo info;
            // The instance GUID is kept as raw bytes, from which createJoystick() rebuilds it.
            std::memcpy(info.mInstance, &instance->guidInstance, sizeof(info.mInstance));
            // For HID controllers the first 32 bits of the product GUID hold the product id above
            // the vendor id, the form isXInputDevice() compares with.
            info.mProduct = instance->guidProduct.Data1;
            std::snprintf(info.mProductName, sizeof(info.mProductName), "%s", instance->tszProductName);
            return ctx.mpTake(info, ctx.mpUser) ? DIENUM_STOP : DIENUM_CONTINUE;
        };
        const DWORD flags = DIEDFL_ATTACHEDONLY | (forceFeedback ? DIEDFL_FORCEFEEDBACK : 0);
        mpInput->EnumDevices(DI8DEVCLASS_GAMECTRL, callback, &context, flags);
    }

    // The caller owns the result and ends it with releaseJoystick(). Null means DirectInput is not
    // open or the device could not be created.
    void* createJoystick(const ZeJoystickInfo& info) override {
        if (!mpInput)
            return nullptr;
        GUID guid;
        std::memcpy(&guid, info.mInstance, sizeof(guid));
        IDirectInputDevice8A* device = nullptr;
        return SUCCEEDED(mpInput->CreateDevice(guid, &device, nullptr)) ? device : nullptr;
    }

    // Takes the joystick for this window alone while it is in front, every axis reading -32,767 to
    // 32,767; fails when any of it is refused.
    bool setupJoystick(void* joystick, void* window) override {
        auto* device = static_cast<IDirectInputDevice8A*>(joystick);
        // The joystick must not be acquired yet, because DirectInput refuses a new data format on
        // an acquired device. This format is also what makes readJoystick() deliver
        // kZeJoyStateSize bytes.
        if (FAILED(device->SetDataFormat(&c_dfDIJoystick2)))
            return false;
        if (FAILED(
                device->SetCooperativeLevel(static_cast<HWND>(window), DISCL_EXCLUSIVE | DISCL_FOREGROUND)))
            return false;
        // Stopping the enumeration early still counts as success for EnumObjects(), so a refused
        // range has to be reported through this flag.
        bool isOk = true;
        struct Context {
            IDirectInputDevice8A* mpDevice;
            bool* mpIsOk;
        } context = {device, &isOk};
        auto callback = [](const DIDEVICEOBJECTINSTANCEA* object, void* param) -> BOOL {
            const auto& ctx = *static_cast<Context*>(param);
            DIPROPRANGE range = {};
            // DirectInput wants both sizes: that of the whole property and that of the header at
            // its start. DIPH_BYID makes dwObj name the single axis being visited.
            range.diph.dwSize = sizeof(range);
            range.diph.dwHeaderSize = sizeof(range.diph);
            range.diph.dwHow = DIPH_BYID;
            range.diph.dwObj = object->dwType;
            range.lMin = -32767;
            range.lMax = 32767;
            if (FAILED(ctx.mpDevice->SetProperty(DIPROP_RANGE, &range.diph))) {
                *ctx.mpIsOk = false;
                return DIENUM_STOP;
            }
            return DIENUM_CONTINUE;
        };
        if (FAILED(device->EnumObjects(callback, &context, DIDFT_AXIS)))
            return false;
        return isOk;
    }

    bool joystickName(void* joystick, char* name, u32 size) override {
        DIDEVICEINSTANCEA instance = {};
        instance.dwSize = sizeof(instance);
        if (FAILED(static_cast<IDirectInputDevice8A*>(joystick)->GetDeviceInfo(&instance)))
            return false;
        // Cuts a long name to fit and still ends it with a null character.
        std::snprintf(name, size, "%s", instance.tszProductName);
        return true;
    }

    ZeInputPoll pollJoystick(void* joystick) override {
        return zeInputPoll(static_cast<ZeInputDevice*>(joystick));
    }

    bool readJoystick(void* joystick, u8* state) override {
        return zeInputRead(static_cast<ZeInputDevice*>(joystick), state, kZeJoyStateSize);
    }

    void releaseJoystick(void* joystick) override {
        // Unacquires the joystick before dropping the reference; null is accepted.
        zeInputDeviceRelease(static_cast<ZeInputDevice*>(joystick));
    }

    // `product` holds a joystick's product id over its vendor id. Asks WMI for every plug-and-play
    // device and looks for one whose id holds "IG_" and the same two ids.
    bool isXInputDevice(u32 product) override {
        // COM must already be initialised on this thread. Otherwise the locator cannot be created
        // and the answer is false, the same as for a device that was not found.
        IWbemLocator* locator = nullptr;
        IWbemServices* services = nullptr;
        IEnumWbemClassObject* devices = nullptr;
        BSTR space = SysAllocString(L"\\\\.\\root\\cimv2");
        BSTR className = SysAllocString(L"Win32_PNPEntity");
        BSTR property = SysAllocString(L"DeviceID");
        bool isXInput = false;
        // Each step needs the one before it, and the chain stops at the first failure. Pointers
        // not reached stay null, which is what the releases below test. The proxy blanket is set
        // before the query so that WMI may act under the caller's identity.
        if (space && className && property &&
            SUCCEEDED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                       reinterpret_cast<void**>(&locator))) &&
            SUCCEEDED(
                locator->ConnectServer(space, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services)) &&
            SUCCEEDED(CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                        RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                                        EOAC_NONE)) &&
            SUCCEEDED(services->CreateInstanceEnum(className, 0, nullptr, &devices))) {
            isXInput = scanDevices(devices, property, product);
        }
        if (devices)
            devices->Release();
        if (services)
            services->Release();
        if (locator)
            locator->Release();
        // SysFreeString() ignores null, so strings that failed to allocate need no test.
        SysFreeString(property);
        SysFreeString(className);
        SysFreeString(space);
        return isXInput;
    }

private:
    // Walks the enumeration in batches of up to 20, waiting at most ten seconds for each. A short
    // last batch still counts as success and is searched; an error or an empty batch ends the walk
    // with false.
    static bool scanDevices(IEnumWbemClassObject* devices, BSTR property, u32 product) {
        for (;;) {
            IWbemClassObject* batch[20] = {};
            ULONG returned = 0;
            if (FAILED(devices->Next(10000, 20, batch, &returned)) || returned == 0)
                return false;
            bool isXInput = false;
            // The loop goes on after a match, skipping only the comparison, because each object of
            // the batch still has to be released.
            for (ULONG i = 0; i < returned; ++i) {
                VARIANT value;
                VariantInit(&value);
                if (!isXInput && SUCCEEDED(batch[i]->Get(property, 0, &value, nullptr, nullptr)) &&
                    value.vt == VT_BSTR && value.bstrVal && std::wcsstr(value.bstrVal, L"IG_")) {
                    // An id missing from the text or not readable as hexadecimal stays 0.
                    unsigned vendor = 0;
                    unsigned id = 0;
                    if (const wchar_t* text = std::wcsstr(value.bstrVal, L"VID_"))
                        if (std::swscanf(text, L"VID_%4X", &vendor) < 1)
                            vendor = 0;
                    if (const wchar_t* text = std::wcsstr(value.bstrVal, L"PID_"))
                        if (std::swscanf(text, L"PID_%4X", &id) < 1)
                            id = 0;
                    // The ids are joined in the order of `product`: a text with VID_1234 and
                    // PID_5678 gives 0x56781234.
                    isXInput = ((id << 16) | vendor) == product;
                }
                VariantClear(&value);
                batch[i]->Release();
            }
            if (isXInput)
                return true;
        }
    }

    // Null while DirectInput is closed.
    IDirectInput8A* mpInput = nullptr;
};

}  // namespace

// The caller owns the interface and returns it through zeDirectInputRelease(); null means
// DirectInput 8 is not available.
ZeDirectInput* zeDirectInputCreate() {
    IDirectInput8A* input = nullptr;
    if (FAILED(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&input), nullptr)))
        return nullptr;
    return reinterpret_cast<ZeDirectInput*>(input);
}

void zeDirectInputRelease(ZeDirectInput* input) {
    if (input)
        toInterface(input)->Release();
}

ZeInputDevice* zeInputCreateKeyboard(ZeDirectInput* input) {
    return createSystemDevice(input, GUID_SysKeyboard);
}

ZeInputDevice* zeInputCreateMouse(ZeDirectInput* input) { return createSystemDevice(input, GUID_SysMouse); }

// Accepts null. The other device functions call straight through the pointer and need a live
// device.
void zeInputDeviceRelease(ZeInputDevice* device) {
    if (!device)
        return;
    toDevice(device)->Unacquire();
    toDevice(device)->Release();
}

// Also true for a device that was not acquired, since DirectInput reports that as a success code.
bool zeInputUnacquire(ZeInputDevice* device) { return SUCCEEDED(toDevice(device)->Unacquire()); }

bool zeInputSetCooperativeLevel(ZeInputDevice* device, void* window, u32 level) {
    return SUCCEEDED(toDevice(device)->SetCooperativeLevel(static_cast<HWND>(window), level));
}

bool zeInputSetDataFormat(ZeInputDevice* device, ZeInputFormat format) {
    // Values other than Keyboard and Mouse select the joystick format. The choice fixes the state
    // size that zeInputRead() must be given later.
    const DIDATAFORMAT* data = format == ZeInputFormat::Keyboard ? &c_dfDIKeyboard
                               : format == ZeInputFormat::Mouse  ? &c_dfDIMouse2
                                                                 : &c_dfDIJoystick2;
    return SUCCEEDED(toDevice(device)->SetDataFormat(data));
}

bool zeInputAcquire(ZeInputDevice* device) { return SUCCEEDED(toDevice(device)->Acquire()); }

// When polling fails, tries to get the device back and reports how that went. Ok after a
// re-acquire means the device can be read again; the poll itself is not repeated.
ZeInputPoll zeInputPoll(ZeInputDevice* device) {
    if (SUCCEEDED(toDevice(device)->Poll()))
        return ZeInputPoll::Ok;
    HRESULT result = toDevice(device)->Acquire();
    // Counting starts at 1 because the call above was the first try, which makes 64 in all.
    // Answers other than a lost input end the loop at once.
    for (u32 i = 1; result == DIERR_INPUTLOST && i < kAcquireTries; ++i)
        result = toDevice(device)->Acquire();
    // S_FALSE says the device was already acquired, so the failed poll had another cause than lost
    // access.
    if (result == S_FALSE)
        return ZeInputPoll::NoEffect;
    // The constant is an unsigned literal; the cast makes it comparable with the signed HRESULT.
    if (result == HRESULT(DIERR_UNPLUGGED))
        return ZeInputPoll::Unplugged;
    return result == DI_OK ? ZeInputPoll::Ok : ZeInputPoll::Failed;
}

bool zeInputRead(ZeInputDevice* device, void* state, u32 size) {
    // Fails if `size` is not the size of the data format in use, or if the device is not acquired.
    return SUCCEEDED(toDevice(device)->GetDeviceState(size, state));
}

// `keyState` must have room for 256 bytes, one for each virtual key. The states follow the
// messages this thread has taken from its queue, not the keys at this instant.
bool zeInputVirtualKeys(u8* keyState) { return GetKeyboardState(keyState) != FALSE; }

bool zeInputInstallKeyHook(bool (*shouldLock)()) {
    // Replaced even when the hook is already in place, so a second call changes the callback
    // without adding a hook. A null callback lets the keys through. Windows runs the hook on the
    // installing thread, which therefore has to keep handling messages.
    sShouldLock = shouldLock;
    if (!sKeyHook)
        sKeyHook = SetWindowsHookExA(WH_KEYBOARD_LL, keyHookProc, GetModuleHandleA(nullptr), 0);
    return sKeyHook != nullptr;
}

void zeInputRemoveKeyHook() {
    if (sKeyHook)
        UnhookWindowsHookEx(sKeyHook);
    // Clearing the handle lets a later install set a new hook.
    sKeyHook = nullptr;
}

bool zeInputHasKeyHook() { return sKeyHook != nullptr; }

void zeInputHideImeIndicator() { SystemParametersInfoA(SPI_SETSHOWIMEUI, FALSE, nullptr, 0); }

// Takes a snapshot that zeInputWriteAccessibility() can put back, so it has to be read before the
// settings are changed.
void zeInputReadAccessibility(ZeAccessibility& settings) {
    STICKYKEYS sticky;
    TOGGLEKEYS toggle;
    FILTERKEYS filter;
    readRecord(SPI_GETSTICKYKEYS, sticky);
    readRecord(SPI_GETTOGGLEKEYS, toggle);
    readRecord(SPI_GETFILTERKEYS, filter);
    std::memcpy(settings.mStickyKeys, &sticky, sizeof(sticky));
    std::memcpy(settings.mToggleKeys, &toggle, sizeof(toggle));
    std::memcpy(settings.mFilterKeys, &filter, sizeof(filter));
    // Stays 0 if the query fails.
    UINT trails = 0;
    SystemParametersInfoA(SPI_GETMOUSETRAILS, 0, &trails, 0);
    settings.mMouseTrails = trails;
}

void zeInputWriteAccessibility(const ZeAccessibility& settings) {
    writeRecord<STICKYKEYS>(SPI_SETSTICKYKEYS, settings.mStickyKeys);
    writeRecord<TOGGLEKEYS>(SPI_SETTOGGLEKEYS, settings.mToggleKeys);
    writeRecord<FILTERKEYS>(SPI_SETFILTERKEYS, settings.mFilterKeys);
    // This setting passes its number in the second argument, whereas the query delivers it through
    // the third.
    SystemParametersInfoA(SPI_SETMOUSETRAILS, settings.mMouseTrails, nullptr, 0);
}

// Windows keeps a counter, not a flag: after two hides it takes two shows to bring the cursor
// back.
void zeInputShowCursor(bool show) { ShowCursor(show ? TRUE : FALSE); }

void zeInputCursorPos(void* window, s32& x, s32& y) {
    POINT point = {};
    GetCursorPos(&point);
    // Without a window the result stays in screen coordinates.
    if (window)
        ScreenToClient(static_cast<HWND>(window), &point);
    x = point.x;
    y = point.y;
}

// Gives the client area twice, in its own coordinates and in those of the screen. Without a usable
// window it returns false and writes neither.
bool zeInputClientRect(void* window, ZeInputRect& client, ZeInputRect& screen) {
    RECT rect = {};
    if (!window || !GetClientRect(static_cast<HWND>(window), &rect))
        return false;
    client = {rect.left, rect.top, rect.right, rect.bottom};
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ClientToScreen(static_cast<HWND>(window), &corners[0]);
    ClientToScreen(static_cast<HWND>(window), &corners[1]);
    screen = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return true;
}

void zeInputClipCursor(const ZeInputRect* rect) {
    if (!rect) {
        // Freeing a cursor that nothing confines would make the system redo its clipping every frame.
        RECT current;
        // The bounds of all monitors together. The left edge can be negative: with a second
        // 1920-wide monitor left of the primary one, it is -1920, the width 3840 and the right
        // edge 1920.
        const RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                             GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        if (!GetClipCursor(&current) || !EqualRect(&current, &screen))
            ClipCursor(nullptr);
        return;
    }
    // ClipCursor() works in screen coordinates, so the `screen` result of zeInputClientRect() fits
    // here and `client` does not.
    const RECT clip = {rect->mLeft, rect->mTop, rect->mRight, rect->mBottom};
    ClipCursor(&clip);
}

ZePadDriver& zeSystemPadDriver() {
    // Built on the first call and shared by the callers, who therefore also share its DirectInput
    // interface.
    static SystemPadDriver driver;
    return driver;
}
