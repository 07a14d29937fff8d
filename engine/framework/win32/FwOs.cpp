#include "FwOs.h"

#include <windows.h>

#include <sddl.h>
#include <wincrypt.h>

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

u64 fwOsAccountId() {
    HANDLE token = nullptr;
    u64 hash = 14695981039346656037ull;
    bool isRead = false;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        alignas(8) unsigned char buffer[256];
        DWORD size = 0;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size)) {
            char* text = nullptr;
            if (ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
                for (const char* c = text; *c; ++c) {
                    hash ^= u8(*c);
                    hash *= 1099511628211ull;
                }
                isRead = true;
                LocalFree(text);
            }
        }
        CloseHandle(token);
    }
    return isRead && hash != 0 ? hash : 1;
}

namespace {

bool runProtection(bool protect, const void* data, u32 size, std::vector<u8>& out) {
    DATA_BLOB in = {size, static_cast<BYTE*>(const_cast<void*>(data))};
    DATA_BLOB result = {};
    const BOOL ok =
        protect
            ? CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &result)
            : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &result);
    if (!ok)
        return false;
    out.assign(result.pbData, result.pbData + result.cbData);
    LocalFree(result.pbData);
    return true;
}

}  // namespace

bool fwOsProtect(const void* data, u32 size, std::vector<u8>& out) {
    return runProtection(true, data, size, out);
}

bool fwOsUnprotect(const void* data, u32 size, std::vector<u8>& out) {
    return runProtection(false, data, size, out);
}

u64 fwOsFreeDiskSpace(const char* folder) {
    ULARGE_INTEGER available = {};
    return folder && GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr) ? available.QuadPart : 0;
}
