#include "FwOs.h"

#include <windows.h>

u64 fwOsCounter() {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return u64(value.QuadPart);
}

u64 fwOsCounterFrequency() {
    LARGE_INTEGER value;
    if (!QueryPerformanceFrequency(&value) || value.QuadPart <= 0)
        return 1;
    return u64(value.QuadPart);
}

u32 fwOsLogicalProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

void fwOsProcessorName(char* buffer, u32 size) {
    if (size == 0)
        return;
    buffer[0] = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return;
    char value[256] = {};
    DWORD bytes = sizeof(value) - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, "ProcessorNameString", nullptr, &type, reinterpret_cast<BYTE*>(value),
                         &bytes) == ERROR_SUCCESS &&
        type == REG_SZ) {
        value[bytes < sizeof(value) ? bytes : sizeof(value) - 1] = 0;
        lstrcpynA(buffer, value, int(size));
    }
    RegCloseKey(key);
}

void fwOsSendDestroy(void* window) {
    if (window)
        SendMessageW(static_cast<HWND>(window), WM_DESTROY, 0, 0);
}

void fwOsSetNotAllowedCursor() {
    // The system's "no" cursor (IDC_NO).
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32648)));
}
