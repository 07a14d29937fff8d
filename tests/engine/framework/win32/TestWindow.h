#pragma once
// One plain window for a whole test program, as the game has, for the renderers' devices to present to.
#include "ZeTypes.h"

#include <windows.h>

class TestWindow {
public:
    /// Shows the window windowed at a client size, for the swap chain to present to.
    static HWND show(s32 w, s32 h) {
        static const HWND sWindow = create();
        SetWindowLongA(sWindow, GWL_STYLE, kStyle | WS_VISIBLE);
        RECT rect = {0, 0, w, h};
        AdjustWindowRect(&rect, kStyle, FALSE);
        SetWindowPos(sWindow, HWND_NOTOPMOST, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        pump();
        return sWindow;
    }
    static void pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }

private:
    static constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

    static HWND create() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "HVRenderTest";
        RegisterClassA(&windowClass);
        return CreateWindowExA(0, "HVRenderTest", "render test", kStyle | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                               nullptr, windowClass.hInstance, nullptr);
    }
};
