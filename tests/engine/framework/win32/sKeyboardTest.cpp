#include "sKeyboard.h"
#include "ZeProperty.h"
#include "sApp.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// A visible, foreground window standing in for the main window.
class TestWindow {
public:
    TestWindow() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "HvKeyboardTest";
        RegisterClassA(&windowClass);
        mWindow = CreateWindowExA(0, "HvKeyboardTest", "keyboard", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  320, 240, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(mWindow);
        SetFocus(mWindow);
        pump();
        sApp::spMainWindow = mWindow;
    }
    ~TestWindow() {
        sApp::spMainWindow = nullptr;
        DestroyWindow(mWindow);
    }
    static void pump() {
        MSG message;
        for (u32 i = 0; i < 20; ++i) {
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            Sleep(5);
        }
    }

    HWND mWindow = nullptr;
};

void sendKey(WORD key, bool isDown) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = isDown ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
    TestWindow::pump();
}

bool isOn(const sKeyboard& keyboard, u32 key) { return ZeKeyBits::test(keyboard.mKey.On, key); }

}  // namespace

TEST(Keyboard, readsSynthesisedKeysThroughDirectInput) {
    TestWindow window;
    sKeyboard keyboard;
    EXPECT_EQ(sKeyboard::spInstance, &keyboard);
    ASSERT_TRUE(keyboard.hasDevice());
    keyboard.move();
    EXPECT_FALSE(isOn(keyboard, 'A'));

    sendKey('A', true);
    sendKey(VK_RSHIFT, true);
    keyboard.move();
    EXPECT_TRUE(isOn(keyboard, 'A'));
    EXPECT_TRUE(ZeKeyBits::test(keyboard.mKey.Trg, 'A'));
    EXPECT_TRUE(isOn(keyboard, VK_SHIFT)) << "either shift key holds the generic shift";

    sendKey('A', false);
    sendKey(VK_RSHIFT, false);
    keyboard.move();
    EXPECT_FALSE(isOn(keyboard, 'A'));
    EXPECT_TRUE(ZeKeyBits::test(keyboard.mKey.Rel, 'A'));
    EXPECT_TRUE(ZeKeyBits::test(keyboard.mKey.Rel, VK_SHIFT));
}

TEST(Keyboard, withoutAWindowReadsTheSystemKeyStatesAndLocksWindowsKeysByTheHook) {
    sKeyboard keyboard;
    EXPECT_FALSE(keyboard.hasDevice());
    keyboard.move();
    EXPECT_FALSE(zeInputHasKeyHook());

    ZePropertyList list;
    keyboard.registerProperties(list);
    ZeProperty* hook = list.find("Hook");
    ASSERT_NE(hook, nullptr);
    hook->setU8(1);
    EXPECT_TRUE(keyboard.isWindowsKeyLock());
    EXPECT_TRUE(zeInputHasKeyHook());
    keyboard.setWindowsKeyLock(false);
    EXPECT_EQ(hook->getU8(), 0);
    EXPECT_FALSE(zeInputHasKeyHook());
}

TEST(Keyboard, shortcutKeysAreSwitchedOffAndRestoredExactly) {
    ZeAccessibility original;
    zeInputReadAccessibility(original);
    ZeAccessibility before = original;
    before.mStickyKeys[1] = 0x0C;  // off, with its hot key
    before.mToggleKeys[1] = 0x0D;  // on, with its hot key
    before.mMouseTrails = 3;
    zeInputWriteAccessibility(before);
    zeInputReadAccessibility(before);
    {
        sKeyboard keyboard;
        ZeAccessibility off;
        zeInputReadAccessibility(off);
        for (const u32* record : {off.mStickyKeys, off.mToggleKeys, off.mFilterKeys}) {
            if (!(record[1] & 0x1)) {
                EXPECT_EQ(record[1] & 0xCu, 0u) << "hot key of a feature that is off";
            }
        }
        EXPECT_EQ(off.mMouseTrails, 0u);
        keyboard.setShortcutKeys(false);
        ZeAccessibility again;
        zeInputReadAccessibility(again);
        EXPECT_EQ(std::memcmp(&off, &again, sizeof(off)), 0);
    }
    ZeAccessibility after;
    zeInputReadAccessibility(after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
    zeInputWriteAccessibility(original);
}
