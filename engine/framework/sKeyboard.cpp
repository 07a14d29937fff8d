#include "sKeyboard.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "cAppRenderer.h"
#include "sApp.h"
#include "sMain.h"

ZE_CLASS_DEFINE(sKeyboard, cSystem, System)

sKeyboard* sKeyboard::spInstance = nullptr;

namespace {

/// The hook holds the Windows keys back only while the game is active in full screen.
bool isWindowsKeyLockWanted() {
    return sApp::spInstance && sApp::spInstance->isActive() && cAppRenderer::spInstance &&
           cAppRenderer::spInstance->isFullScreen();
}

void clearHotKey(u32* record) {
    if (!(record[1] & 0x1))
        record[1] &= ~0xCu;
}

}  // namespace

sKeyboard::sKeyboard() {
    spInstance = this;
    setShortcutKeys(false);
    zeFillKeyMap(mKeyMap);
    mpInput = zeDirectInputCreate();
    if (!mpInput)
        fatalError("ERR01 : Failed to create DirectInput device.");
    mpDevice = zeInputCreateKeyboard(mpInput);
    // A device that cannot take the keyboard format is no better than none: read the system's key states.
    if (mpDevice && !configureDevice(kZeInputNonExclusive | kZeInputForeground)) {
        zeInputDeviceRelease(mpDevice);
        mpDevice = nullptr;
    }
    setWindowsKeyLock(sApp::spInstance && !sApp::spInstance->isFramedStyle());
}

sKeyboard::~sKeyboard() {
    zeInputDeviceRelease(mpDevice);
    mpDevice = nullptr;
    zeDirectInputRelease(mpInput);
    mpInput = nullptr;
    setWindowsKeyLock(false);
    setShortcutKeys(true);
    if (spInstance == this)
        spInstance = nullptr;
}

void sKeyboard::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    zeRegisterRepeatTimes(list, this, &mRepeatStartTime, &mRepeatTime);
    list.addGroup(this, "WindowsKeys");
    list.add(P("Hook", P::TypeBool, 0, this, zePropertyGetter<&sKeyboard::isWindowsKeyLock>,
               zePropertySetter<&sKeyboard::setWindowsKeyLock>));
    list.addGroupEnd(this);
}

void sKeyboard::move() {
    cSystemLock lock(*this);
    const u64 now = sMain::spInstance ? sMain::spInstance->getTimer() : 0;
    u8 state[256];
    if (!mpDevice) {
        update(zeInputVirtualKeys(state) ? state : nullptr, true, now);
        return;
    }
    const ZeInputPoll poll = zeInputPoll(mpDevice);
    if (poll == ZeInputPoll::NoEffect || poll == ZeInputPoll::Unplugged) {
        // The device is away this frame: nothing held, the edges and repeats stay as they were.
        mKey.beginFrame();
        return;
    }
    update(zeInputRead(mpDevice, state, sizeof(state)) ? state : nullptr, false, now);
}

void sKeyboard::update(const u8* state, bool isVirtual, u64 now) {
    mKey.beginFrame();
    if (state) {
        if (isVirtual)
            zeKeysFromVirtualKeys(state, mKey);
        else
            zeKeysFromDevice(mKeyMap, state, mKey);
        zeSetGenericModifiers(mKey);
    }
    mKey.computeEdges();
    // Each change once, in the frame that read it: the debug output tells what the program took and when.
    for (u32 code = 0; code < ZeKeyBits::kBitNum; ++code) {
        if (ZeKeyBits::test(mKey.Chg, code))
            debugPrintf("sKeyboard: key 0x%02X %s\n", code, mKey.isOn(code) ? "down" : "up");
    }
    mKey.applyRepeat(now, mRepeatStamp, mRepeatStartTime, mRepeatTime);
}

void sKeyboard::setWindowsKeyLock(bool on) {
    if (u8(on) == mWindowsKeyLock)
        return;
    mWindowsKeyLock = on;
    if (on) {
        if (mpDevice)
            configureDevice(kZeInputNonExclusive | kZeInputForeground | kZeInputNoWindowsKey);
        else
            zeInputInstallKeyHook(isWindowsKeyLockWanted);
        zeInputHideImeIndicator();
    } else {
        if (mpDevice)
            configureDevice(kZeInputNonExclusive | kZeInputForeground);
        zeInputRemoveKeyHook();
    }
}

void sKeyboard::setShortcutKeys(bool allow) {
    if (mShortcutKeys)
        zeInputReadAccessibility(mSavedAccessibility);
    if (u8(allow) == mShortcutKeys)
        return;
    mShortcutKeys = allow;
    if (allow) {
        zeInputWriteAccessibility(mSavedAccessibility);
        return;
    }
    ZeAccessibility settings = mSavedAccessibility;
    clearHotKey(settings.mStickyKeys);
    clearHotKey(settings.mToggleKeys);
    clearHotKey(settings.mFilterKeys);
    settings.mMouseTrails = 0;
    zeInputWriteAccessibility(settings);
}

bool sKeyboard::configureDevice(u32 level) {
    zeInputUnacquire(mpDevice);
    const bool isOk = zeInputSetCooperativeLevel(mpDevice, sApp::spMainWindow, level) &&
                      zeInputSetDataFormat(mpDevice, ZeInputFormat::Keyboard);
    // Acquiring fails while the window is in the background; the first poll acquires again.
    zeInputAcquire(mpDevice);
    return isOk;
}
