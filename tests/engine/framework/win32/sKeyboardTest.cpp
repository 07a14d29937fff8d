/*
 * Checks sKeyboard from four sides: real key input sent to a foreground window, a keyboard made
 * with no window, the system's accessibility settings, and key states handed straight to update().
 * TestWindow and sendKey serve the first of these: the window handle goes out through
 * sApp::spMainWindow, and each key sent is followed by a round of message pumping before the
 * keyboard is moved. The other tests make no window. Two of the tests touch state shared by the
 * whole desktop, namely held keys and accessibility settings, and put it back before they end.
 */
#include "sKeyboard.h"
#include "ZeProperty.h"
#include "sApp.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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
    // The shared handle is cleared first, so sApp::spMainWindow never names a destroyed window.
    ~TestWindow() {
        sApp::spMainWindow = nullptr;
        DestroyWindow(mWindow);
    }
    // An empty queue does not end the wait: all 20 rounds run with a 5 ms sleep in each, so about
    // 100 ms or more pass for input and focus changes still on their way.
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

// SendInput feeds the system's input stream, not one window, so a key sent down stays down for the
// whole desktop until its up event is sent too.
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

/// What standard output took since its capture began, with line ends as "\n".
std::string printedLines() {
    std::string text = testing::internal::GetCapturedStdout();
    // Windows text output may end lines with "\r\n"; dropping each '\r' lets the expected strings
    // use "\n" alone.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

}  // namespace

TEST(Keyboard, readsSynthesisedKeysThroughDirectInput) {
    // The window comes before the keyboard so that its handle is set when the keyboard is
    // constructed, and so that the keyboard is destroyed first.
    TestWindow window;
    sKeyboard keyboard;
    EXPECT_EQ(sKeyboard::spInstance, &keyboard);
    ASSERT_TRUE(keyboard.hasDevice());
    // This first read sets the state with 'A' up, against which the next move() finds the press.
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
    // The lock is set through the property and read through the method, then cleared through the
    // method and read through the property, so both must share one state and the hook must follow
    // it each way.
    hook->setU8(1);
    EXPECT_TRUE(keyboard.isWindowsKeyLock());
    EXPECT_TRUE(zeInputHasKeyHook());
    keyboard.setWindowsKeyLock(false);
    EXPECT_EQ(hook->getU8(), 0);
    EXPECT_FALSE(zeInputHasKeyHook());
}

TEST(Keyboard, shortcutKeysAreSwitchedOffAndRestoredExactly) {
    // Holds the settings found on the machine. The checks below are EXPECTs, which carry on after
    // a failure, so the last line still writes these back.
    ZeAccessibility original;
    zeInputReadAccessibility(original);
    ZeAccessibility before = original;
    before.mStickyKeys[1] = 0x0C;  // off, with its hot key
    before.mToggleKeys[1] = 0x0D;  // on, with its hot key
    before.mMouseTrails = 3;
    zeInputWriteAccessibility(before);
    // Read back so that the comparison at the end is with what the system really stored, not with
    // what was asked for.
    zeInputReadAccessibility(before);
    {
        // Constructing the keyboard switches the shortcuts off, and leaving this block must
        // restore them.
        sKeyboard keyboard;
        ZeAccessibility off;
        zeInputReadAccessibility(off);
        for (const u32* record : {off.mStickyKeys, off.mToggleKeys, off.mFilterKeys}) {
            // Bit 0x1 marks a feature as on. Sticky keys at 0x0C have it clear, so their 0xC bits
            // must be gone; toggle keys at 0x0D have it set, so a feature in use is passed over.
            if (!(record[1] & 0x1)) {
                EXPECT_EQ(record[1] & 0xCu, 0u) << "hot key of a feature that is off";
            }
        }
        EXPECT_EQ(off.mMouseTrails, 0u);
        // Switching off a second time must change nothing, nor replace the saved settings with the
        // switched-off ones, which the comparison after the block would show.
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

TEST(Keyboard, printsEachKeyChangeOnceInTheFrameThatReadsIt) {
    sKeyboard keyboard;
    // Virtual-key states frame by frame, and the lines each frame prints.
    struct Frame {
        std::vector<u8> mHeld;
        const char* mpPrinted;
    };
    // Each frame is compared with the one before, so a key still held prints nothing. Lines come
    // in rising key order: releasing down and return together prints 0x0D before 0x28. Right shift
    // also reports the generic shift, 0x10.
    const Frame frames[] = {
        {{}, ""},
        {{VK_DOWN}, "sKeyboard: key 0x28 down\n"},
        {{VK_DOWN}, ""},
        {{VK_DOWN, VK_RETURN}, "sKeyboard: key 0x0D down\n"},
        {{}, "sKeyboard: key 0x0D up\nsKeyboard: key 0x28 up\n"},
        {{VK_RSHIFT}, "sKeyboard: key 0x10 down\nsKeyboard: key 0xA1 down\n"},
        {{}, "sKeyboard: key 0x10 up\nsKeyboard: key 0xA1 up\n"},
    };
    u64 now = 1000;
    for (const Frame& frame : frames) {
        u8 state[256] = {};
        for (u8 key : frame.mHeld)
            state[key] = 0x80;
        testing::internal::CaptureStdout();
        keyboard.update(state, true, now += 16);
        EXPECT_EQ(printedLines(), frame.mpPrinted) << "frame at " << now;
    }
    // A failed read lets every held key go.
    u8 state[256] = {};
    state['A'] = 0x80;
    keyboard.update(state, true, now += 16);
    // Capture starts after the press has been read, so only the line of the failed read is
    // compared.
    testing::internal::CaptureStdout();
    keyboard.update(nullptr, true, now += 16);
    EXPECT_EQ(printedLines(), "sKeyboard: key 0x41 up\n");
}
