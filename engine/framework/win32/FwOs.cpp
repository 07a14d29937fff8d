// The socket header goes before the system header that would bring an older one.
#include <winsock2.h>

#include "FwOs.h"

#include "sApp.h"

#include <windows.h>

#include <cstring>
#include <string>

#include <iphlpapi.h>
#include <ntsecapi.h>
#include <sddl.h>
#include <wincrypt.h>

// A single value means nothing by itself; the difference of two, divided by fwOsCounterFrequency,
// gives seconds.
u64 fwOsCounter() {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return u64(value.QuadPart);
}

u64 fwOsCounterFrequency() {
    LARGE_INTEGER value;
    // Falls back to 1 so that callers can divide by the result.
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
    // Set first, so that each failure below leaves an empty string.
    buffer[0] = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return;
    char value[256] = {};
    // One byte is held back for the terminator set below, as the registry does not promise that a
    // stored string ends in zero.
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

// Sent rather than posted, so the window's procedure has handled the message when this returns.
// The message by itself does not destroy the window.
void fwOsSendDestroy(void* window) {
    if (window)
        SendMessageW(static_cast<HWND>(window), WM_DESTROY, 0, 0);
}

void fwOsSetNotAllowedCursor() {
    // The system's "no" cursor (IDC_NO).
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32648)));
}

namespace {
// The machine part of the SID that every account has under Wine; a real machine's part is random.
constexpr char kSharedSidDomain[] = "S-1-5-21-0-0-0-";
}  // namespace

// Hashes the text form of the account's SID with 64-bit FNV-1a. Any change to the hash or to the
// text fed into it changes the ids that saves already carry. The result 1 stands for an account
// that could not be read.
u64 fwOsAccountId() {
    HANDLE token = nullptr;
    u64 hash = 14695981039346656037ull;
    // Each call carries on from the current hash, so SID and machine id together hash like one
    // joined text.
    const auto add = [&hash](const char* text) {
        for (const char* c = text; *c; ++c) {
            hash ^= u8(*c);
            hash *= 1099511628211ull;
        }
    };
    bool isRead = false;
    bool isSharedSid = false;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        // Holds a TOKEN_USER, which starts with a pointer and so needs the alignment, followed by
        // the SID it points to.
        alignas(8) unsigned char buffer[256];
        DWORD size = 0;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size)) {
            char* text = nullptr;
            if (ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
                add(text);
                isRead = true;
                // The length leaves out the terminating zero, so only the start of the SID is
                // compared. This has to happen before the text is freed.
                isSharedSid = std::strncmp(text, kSharedSidDomain, sizeof(kSharedSidDomain) - 1) == 0;
                LocalFree(text);
            }
        }
        CloseHandle(token);
    }
    // Under Wine every account has the same SID on every machine: there the installation's machine id tells
    // two machines' accounts apart. A real account's SID already does, and keeps the id its saves were
    // written with.
    char machine[64] = {};
    DWORD machineSize = sizeof(machine);
    if (isSharedSid && RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", "MachineGuid",
                                    RRF_RT_REG_SZ, nullptr, machine, &machineSize) == ERROR_SUCCESS)
        add(machine);
    // A hash of 0 is also turned into 1, so callers never get 0.
    return isRead && hash != 0 ? hash : 1;
}

namespace {

// The data is bound to the current user's account, as no machine-wide flag is given. With UI
// forbidden, a call that would need a prompt fails instead. On failure `out` keeps what it held.
bool runProtection(bool protect, const void* data, u32 size, std::vector<u8>& out) {
    DATA_BLOB in = {size, static_cast<BYTE*>(const_cast<void*>(data))};
    DATA_BLOB result = {};
    const BOOL ok =
        protect
            ? CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &result)
            : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &result);
    if (!ok)
        return false;
    // The system allocated the result, so it is copied out and then released with LocalFree.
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

// Counts the bytes open to the calling user, which a quota can make fewer than the disk has free.
// A failed query gives 0, just like a full disk.
u64 fwOsFreeDiskSpace(const char* folder) {
    ULARGE_INTEGER available = {};
    return folder && GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr) ? available.QuadPart : 0;
}

namespace {

constexpr WORD kFirstButton = 100;
constexpr WORD kSecondButton = 101;

INT_PTR CALLBACK twoButtonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // TRUE lets the system give the focus to the first control that can take it.
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kFirstButton) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        // Escape arrives as IDCANCEL, so every way of closing the dialog other than the first
        // button counts as the second.
        if (LOWORD(wParam) == kSecondButton || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return TRUE;
    default:
        break;
    }
    return FALSE;
}

template <class T>
void appendWords(std::vector<WORD>& words, const T& value) {
    // The template is built from 16-bit words, so a type of odd size would lose its last byte.
    static_assert(sizeof(T) % 2 == 0);
    const size_t at = words.size();
    words.resize(at + sizeof(T) / 2);
    std::memcpy(&words[at], &value, sizeof(T));
}

// A null text is written as an empty one, since the template needs the terminator in either case.
void appendText(std::vector<WORD>& words, const wchar_t* text) {
    for (; text && *text; ++text)
        words.push_back(WORD(*text));
    words.push_back(0);
}

void appendItem(std::vector<WORD>& words, DWORD style, short x, short y, short cx, short cy, WORD id,
                WORD kind, const wchar_t* text) {
    // After 37 words, one zero is added so that the item starts at word 38, which is byte 76.
    if (words.size() % 2)
        words.push_back(0);  // items start on a 32-bit boundary
    const DLGITEMTEMPLATE item = {style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    appendWords(words, item);
    // Says that a class ordinal follows instead of a class name.
    words.push_back(0xFFFF);
    words.push_back(kind);
    appendText(words, text);
    words.push_back(0);  // no creation data
}

}  // namespace

u32 fwOsTwoButtonDialog(const wchar_t* title, const wchar_t* text, const wchar_t* first,
                        const wchar_t* second) {
    std::vector<WORD> words;
    // The 3 is the number of items and has to match the appendItem calls below. The system reads
    // the parts strictly in this order: header, menu, class, title, then the font size and name
    // that DS_SETFONT calls for.
    const DLGTEMPLATE dialog = {
        DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 3, 0, 0, 240, 90};
    appendWords(words, dialog);
    words.push_back(0);  // no menu
    words.push_back(0);  // the standard dialog class
    appendText(words, title);
    words.push_back(9);
    appendText(words, L"MS Shell Dlg");
    appendItem(words, SS_LEFT, 10, 10, 220, 40, WORD(-1), 0x0082, text);
    appendItem(words, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 64, 70, 16, kFirstButton, 0x0080, first);
    appendItem(words, BS_PUSHBUTTON | WS_TABSTOP, 130, 64, 70, 16, kSecondButton, 0x0080, second);
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                static_cast<HWND>(sApp::spMainWindow), twoButtonProc, 0);
    // A dialog that could not be created gives -1 and is reported as the second button.
    return result == 0 ? 0 : 1;
}

bool fwOsAccountName(char* buffer, u32 size) {
    DWORD length = size;
    if (!buffer || size == 0 || !GetUserNameA(buffer, &length)) {
        if (buffer && size)
            buffer[0] = '\0';
        return false;
    }
    return true;
}

u16 fwOsUserLanguage() { return GetUserDefaultLangID(); }

s32 fwOsUserNation(char (&iso)[3]) {
    iso[0] = '\0';
    const GEOID nation = GetUserGeoID(GEOCLASS_NATION);
    if (nation == GEOID_NOT_AVAILABLE)
        return -1;
    // The code is copied only if it has exactly two letters, which with the terminator fill `iso`.
    // Otherwise `iso` stays empty while the nation number is still returned.
    char code[8] = {};
    if (GetGeoInfoA(nation, GEO_ISO2, code, sizeof(code), 0) > 0 && std::strlen(code) == 2)
        std::memcpy(iso, code, sizeof(iso));
    return s32(nation);
}

bool fwOsProgramPath(wchar_t* path, u32 size) {
    if (size == 0)
        return false;
    const DWORD length = GetModuleFileNameW(nullptr, path, size);
    // A path that does not fit is cut and reported with a length equal to `size`, so 9 characters
    // pass with a size of 10 but not of 9.
    if (length == 0 || length >= size) {
        path[0] = L'\0';
        return false;
    }
    return true;
}

bool fwOsStartProgram(const wchar_t* commandLine, const wchar_t* folder) {
    std::wstring line = commandLine;  // the call may write into it
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // With no separate program name, the program is taken from the start of the command line, so a
    // path with spaces needs quotes there.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &process))
        return false;
    // Closing the handles does not end the program; keeping them would hold its process object
    // after it exits.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool fwOsRandomBytes(void* out, u32 size) {
    if (RtlGenRandom(out, size))
        return true;
    // The zeros only give the buffer a defined content; callers have to look at the result before
    // using it as random.
    std::memset(out, 0, size);
    return false;
}

u32 fwOsNetworkAddress() {
    ULONG size = 16384;
    std::string buffer(size, '\0');
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // A call that finds the buffer too small writes the needed size into `size`, which the next
    // round allocates. The adapter list can grow in between, hence more than one retry.
    for (u32 tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR)
        return 0;
    // The list entries and the addresses they point to lie inside `buffer`, which has to outlive
    // the walk.
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
            continue;
        for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            // The first IPv4 address of the first running adapter wins, in host byte order, so the
            // first number of its dotted form is in the top byte.
            if (address && address->sa_family == AF_INET)
                return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        }
    }
    return 0;
}
