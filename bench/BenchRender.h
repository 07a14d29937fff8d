#pragma once
// What the device benchmarks share: a main system whose frame thread count they set, a millisecond
// clock, and the program's data folder the build fills (HV_DATA_FOLDER).
#include "sMain.h"

#include <chrono>
#include <string>

/// Milliseconds since `start`.
inline double benchMilliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class BenchMain : public sMain {
public:
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
};

#ifdef HV_DATA_FOLDER
inline std::string benchDataFolder() {
    std::string path = std::string("Z:") + HV_DATA_FOLDER;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}
#endif
