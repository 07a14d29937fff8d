#pragma once
// The plain window a device benchmark's renderer presents to, windowed.
#include "ZeRegistry.h"
#include "sApp.h"

#include <windows.h>

/// Opens the window and makes it the main window; the renderer made next starts windowed in it.
inline void openBenchWindow() {
    gZeRegistry.writeString("FullScreen", "OFF", "DISPLAY");
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "HVBench";
    RegisterClassA(&windowClass);
    sApp::spMainWindow = CreateWindowExA(0, "HVBench", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                         480, nullptr, nullptr, windowClass.hInstance, nullptr);
}
