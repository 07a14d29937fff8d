#pragma once
// What the device benchmarks share: a main system whose frame thread count they set, the clock, frames
// timed, and the program's data folder the build fills (HV_DATA_FOLDER).
#include "BenchClock.h"
#include "BenchMain.h"

#include <chrono>
#include <string>

/// Milliseconds per frame of `frames` frames, each making its calls through `calls` and then waiting for the
/// device through `finish`; `callMs` gets the milliseconds per frame of the calls alone.
template <class Calls, class Finish>
double benchFrames(u32 frames, Calls calls, Finish finish, double& callMs) {
    const auto start = std::chrono::steady_clock::now();
    callMs = 0.0;
    for (u32 frame = 0; frame < frames; ++frame) {
        const auto callStart = std::chrono::steady_clock::now();
        calls();
        callMs += benchMilliseconds(callStart);
        finish();
    }
    callMs /= frames;
    return benchMilliseconds(start) / frames;
}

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
