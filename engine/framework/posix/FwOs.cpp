#include "FwOs.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

u64 fwOsCounter() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return u64(now.tv_sec) * 1000000000ull + u64(now.tv_nsec);
}

u64 fwOsCounterFrequency() { return 1000000000ull; }

u32 fwOsLogicalProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? u32(count) : 1;
}

void fwOsProcessorName(char* buffer, u32 size) {
    if (size == 0)
        return;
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
        value += value[1] == ' ' ? 2 : 1;
        std::snprintf(buffer, size, "%.*s", int(std::strcspn(value, "\n")), value);
        break;
    }
    std::fclose(info);
}

void fwOsSendDestroy(void*) {}

void fwOsSetNotAllowedCursor() {}
