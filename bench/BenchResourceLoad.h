#pragma once
// Times a resource's load from a memory stream against reading the same bytes from the same stream into
// memory in the same run, and prints both rates and their ratio.
#include "BenchClock.h"
#include "ZeMemoryStream.h"
#include "cResource.h"

#include <chrono>
#include <cstdio>
#include <vector>

/// Loads a new `T` (named `path`) from `bytes` `rounds` times; false when a load fails.
template <class T>
bool benchResourceLoad(const char* name, const char* path, void* bytes, u32 size, u32 rounds = 20) {
    ZeMemoryStream stream(bytes, size, ZeMemoryStream::AccessRead);
    std::vector<u8> copy(size);
    double load = 0.0, read = 0.0;
    for (u32 round = 0; round < rounds; ++round) {
        stream.seek(0, ZeStream::OriginBegin);
        auto start = std::chrono::steady_clock::now();
        stream.read(copy.data(), size);
        read += secondsSince(start);

        T resource;
        resource.setPath(path);
        stream.seek(0, ZeStream::OriginBegin);
        start = std::chrono::steady_clock::now();
        if (!resource.load(stream)) {
            std::printf("%s: the load failed\n", name);
            return false;
        }
        load += secondsSince(start);
    }
    const double megabytes = double(size) * rounds / (1024.0 * 1024.0);
    std::printf("%-28s %8.1f MB  load %8.1f MB/s  read %8.1f MB/s  load/read %.3f\n", name,
                double(size) / (1024.0 * 1024.0), megabytes / load, megabytes / read, read / load);
    return true;
}
