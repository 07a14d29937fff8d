// A stand-in for a game program on a loaded machine, to try the walks' key presses on: a window whose main
// loop answers its messages between frames as the game's does, and whose frames come every 300 ms. Each
// frame reads the keyboard as the game does and prints "SlowKeys: frame N holds 0xNN" for every key it
// finds held. Closing the window ends it with 0.
#include "sApp.h"
#include "sKeyboard.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"SlowKeys";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"SlowKeys", L"SlowKeys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                                  240, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    SetForegroundWindow(window);
    sApp::spMainWindow = window;
    sKeyboard keyboard;
    for (u32 frame = 0;; ++frame) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Closing destroys the window (the default answer to WM_CLOSE).
        if (!IsWindow(window))
            break;
        keyboard.move();
        for (u32 code = 1; code < ZeKeyBits::kBitNum; ++code) {
            if (keyboard.mKey.isOn(code))
                std::printf("SlowKeys: frame %u holds 0x%02X\n", frame, code);
        }
        std::fflush(stdout);
        Sleep(300);
    }
    sApp::spMainWindow = nullptr;
    return 0;
}
