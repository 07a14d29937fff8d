/*
 * Answers the framework's questions to the operating system: clock, processor, account, disk
 * space, random bytes and network address come from system calls, while dialogs, language and
 * nation get fixed replies. Protected data is framed with a magic word and a hash that begins with
 * the account id, so fwOsUnprotect must run under the user id that fwOsProtect ran under. Failures
 * show as zero, false or an empty result.
 */
#include "FwOs.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Counts nanoseconds, matching the frequency below: 2 s and 5 ns give 2000000005. The monotonic
// clock is not set back when the wall clock is changed, so differences stay usable as durations.
u64 fwOsCounter() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return u64(now.tv_sec) * 1000000000ull + u64(now.tv_nsec);
}

u64 fwOsCounterFrequency() { return 1000000000ull; }

u32 fwOsLogicalProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; falling back to 1 means callers never get zero processors.
    return count > 0 ? u32(count) : 1;
}

void fwOsProcessorName(char* buffer, u32 size) {
    if (size == 0)
        return;
    // Emptied first, so a file that cannot be opened or has no matching line leaves a valid empty
    // string.
    buffer[0] = 0;
    std::FILE* info = std::fopen("/proc/cpuinfo", "r");
    if (!info)
        return;
    char line[512];
    while (std::fgets(line, sizeof(line), info)) {
        if (std::strncmp(line, "model name", 10) != 0)
            continue;
        const char* value = std::strchr(line, ':');
        if (!value)
            break;
        // Steps over the colon and one following space, so ": X" yields "X"; the strcspn below
        // then drops the newline.
        value += value[1] == ' ' ? 2 : 1;
        std::snprintf(buffer, size, "%.*s", int(std::strcspn(value, "\n")), value);
        break;
    }
    std::fclose(info);
}

void fwOsSendDestroy(void*) {}

void fwOsSetNotAllowedCursor() {}

namespace {

constexpr u64 kFnvBasis = 14695981039346656037ull;
constexpr u64 kFnvPrime = 1099511628211ull;

// FNV-1a. The running hash is a parameter so that calls can be chained over separate blocks, as
// protectionCheck does.
u64 fnv(u64 hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const u8*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
    return hash;
}

// Without the desktop's data protection the sanitizer build keeps the bytes as they are behind a check word
// bound to the account: it finds changed or cut data, which is what the callers rely on. Not a cipher.
constexpr u32 kProtectMagic = 0x54525048;  // "HPRT"

u64 protectionCheck(const void* data, size_t size) {
    const u64 account = fwOsAccountId();
    return fnv(fnv(kFnvBasis, &account, sizeof(account)), data, size);
}

}  // namespace

u64 fwOsAccountId() {
    const std::string text = "uid-" + std::to_string(getuid());
    const u64 hash = fnv(kFnvBasis, text.data(), text.size());
    // Moves a hash of 0 to 1, so an account id is never zero.
    return hash != 0 ? hash : 1;
}

bool fwOsProtect(const void* data, u32 size, std::vector<u8>& out) {
    const u64 check = protectionCheck(data, size);
    // Layout: 4 magic bytes, 8 check bytes, then the data, so 10 bytes of data make 22.
    out.resize(sizeof(kProtectMagic) + sizeof(check) + size);
    std::memcpy(out.data(), &kProtectMagic, sizeof(kProtectMagic));
    std::memcpy(out.data() + sizeof(kProtectMagic), &check, sizeof(check));
    // Empty data may come with a null pointer, which memcpy must not be given even for zero bytes.
    if (size != 0)
        std::memcpy(out.data() + sizeof(kProtectMagic) + sizeof(check), data, size);
    return true;
}

bool fwOsUnprotect(const void* data, u32 size, std::vector<u8>& out) {
    constexpr u32 kHeader = sizeof(kProtectMagic) + sizeof(u64);
    if (!data || size < kHeader)
        return false;
    const auto* bytes = static_cast<const u8*>(data);
    u32 magic = 0;
    u64 check = 0;
    // Copied out because the input may have any alignment and the check word starts at offset 4.
    std::memcpy(&magic, bytes, sizeof(magic));
    std::memcpy(&check, bytes + sizeof(magic), sizeof(check));
    // On a mismatch `out` keeps its earlier content; it is written only after both tests pass.
    if (magic != kProtectMagic || check != protectionCheck(bytes + kHeader, size - kHeader))
        return false;
    out.assign(bytes + kHeader, bytes + size);
    return true;
}

u64 fwOsFreeDiskSpace(const char* folder) {
    struct statvfs info;
    if (!folder)
        return 0;
    std::string path = folder;
    // POSIX takes a backslash as an ordinary name character, so Windows-style separators are
    // turned first.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (statvfs(path.c_str(), &info) != 0)
        return 0;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
    return u64(info.f_bavail) * info.f_frsize;
}

// The native build has no windows: a box is closed at once, which counts as the second button.
u32 fwOsTwoButtonDialog(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) { return 1; }

bool fwOsAccountName(char* buffer, u32 size) {
    const char* name = std::getenv("USER");
    if (!buffer || size == 0 || !name) {
        if (buffer && size)
            buffer[0] = '\0';
        return false;
    }
    std::snprintf(buffer, size, "%s", name);
    return true;
}

u16 fwOsUserLanguage() { return 0x0409; }  // English (United States)

s32 fwOsUserNation(char (&iso)[3]) {
    // Copies three bytes: both letters and the terminator.
    std::memcpy(iso, "US", sizeof(iso));
    return 244;  // the United States
}

bool fwOsProgramPath(wchar_t* path, u32 size) {
    if (size == 0)
        return false;
    char name[4096];
    const ssize_t length = readlink("/proc/self/exe", name, sizeof(name) - 1);
    // readlink adds no terminator, and `path` needs room for one: a name of 10 characters requires
    // a size of at least 11.
    if (length <= 0 || u32(length) >= size) {
        path[0] = L'\0';
        return false;
    }
    // The cast to u8 keeps bytes from 0x80 upward from turning into negative values.
    for (ssize_t i = 0; i < length; ++i)
        path[i] = wchar_t(u8(name[i]));
    path[length] = L'\0';
    return true;
}

bool fwOsStartProgram(const wchar_t*, const wchar_t*) { return false; }

bool fwOsRandomBytes(void* out, u32 size) {
    auto* bytes = static_cast<u8*>(out);
    u32 filled = 0;
    while (filled < size) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from `filled`.
        const ssize_t got = getrandom(bytes + filled, size - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Clears the whole buffer, so a failure leaves no partly random content.
            std::memset(out, 0, size);
            return false;
        }
        filled += u32(got);
    }
    return true;
}

u32 fwOsNetworkAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    u32 found = 0;
    // Takes the first IPv4 address of a running interface that is not loopback, in host byte
    // order. An entry may have no address at all, hence the null test before the family is read.
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        const u32 flags = entry->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && entry->ifa_addr &&
            entry->ifa_addr->sa_family == AF_INET)
            found = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    }
    freeifaddrs(list);
    return found;
}
