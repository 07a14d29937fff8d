#pragma once
// The plain window a device benchmark's renderer presents to.
#include <windows.h>

inline HWND createBenchWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "HVBench";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "HVBench", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                           nullptr, windowClass.hInstance, nullptr);
}
