#pragma once
// The targets' checks: a broken promise stops the run at once, so the fuzzer keeps the input.

inline void check(bool condition) {
    if (!condition)
        __builtin_trap();
}
