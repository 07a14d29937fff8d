#pragma once
// The benchmarks' clock: seconds and milliseconds since a start, the time per call of a piece of work, and
// the median of timed rounds.
#include "ZeTypes.h"

#include <algorithm>
#include <chrono>
#include <vector>

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Milliseconds since `start`.
inline double benchMilliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Microseconds per call of `work` over `rounds` calls, after `warmUps` calls untimed.
template <class Work>
double benchMicroseconds(u32 warmUps, u32 rounds, Work work) {
    for (u32 i = 0; i < warmUps; ++i)
        work();
    const auto start = std::chrono::steady_clock::now();
    for (u32 i = 0; i < rounds; ++i)
        work();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / rounds;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
