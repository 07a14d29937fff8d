#pragma once
// The keyboard system: DirectInput 8 keys as per-frame bit sets indexed by virtual-key code, the
// Windows-key lock and the accessibility short-cut keys.
#include "ZeInputDevice.h"
#include "ZeKeyMap.h"
#include "cSystem.h"

class sKeyboard : public cSystem {
    ZE_CLASS(sKeyboard, cSystem)
public:
    /// Switches the short-cut keys off, opens DirectInput (a failure is fatal) and the system keyboard,
    /// and locks the Windows keys when the application starts in full screen.
    sKeyboard();
    /// Releases the device, unlocks the Windows keys and restores the short-cut keys.
    ~sKeyboard() override;

    void registerProperties(ZePropertyList& list) override;
    /// Reads the keys: on the first update step of each frame only.
    void move() override;

    /// One frame's bits from a read: `deviceState` holds the 256 DirectInput key bytes, or with
    /// `isVirtual` the 256 virtual-key state bytes; null when the read failed. Prints a debug line
    /// "sKeyboard: key 0xNN down" (or "up") for each virtual key that changed.
    void update(const u8* state, bool isVirtual, u64 now);
    /// Keeps the Windows keys from the system (full screen) or lets them through.
    void setWindowsKeyLock(bool on);
    bool isWindowsKeyLock() const { return mWindowsKeyLock != 0; }
    /// False switches off the hot keys of the accessibility features that are off, and mouse trails;
    /// true restores the settings read while they were in force.
    void setShortcutKeys(bool allow);
    bool hasDevice() const { return mpDevice != nullptr; }

    /// The keyboard; set by the constructor, cleared by the destructor.
    static sKeyboard* spInstance;

    u8 mKeyMap[256] = {};        // DirectInput key code -> virtual-key code
    ZeKeyBits mKey;              // bit = virtual-key code
    u64 mRepeatStamp[256] = {};  // ms, 0 while the key is not held
    u32 mRepeatStartTime = 500;  // ms
    u32 mRepeatTime = 100;       // ms

private:
    /// Unacquire, cooperative level on the main window, keyboard format, Acquire.
    bool configureDevice(u32 level);

    ZeDirectInput* mpInput = nullptr;
    ZeInputDevice* mpDevice = nullptr;
    u8 mWindowsKeyLock = 0;
    u8 mShortcutKeys = 1;  // 1 = the system's settings are in force
    ZeAccessibility mSavedAccessibility;
};
