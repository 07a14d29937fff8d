#include "ZeAngle.h"

namespace {

// Folded by the compiler; equal to the run-time sin of every entry (the angle tests check all 4096).
constexpr std::array<f32, kZeAngleNum> makeSinTable() {
    std::array<f32, kZeAngleNum> table{};
    for (u32 i = 0; i < kZeAngleNum; ++i)
        table[i] = f32(std::sin(f64(f32(i) * kZeAngleStep)));
    return table;
}

}  // namespace

constinit const std::array<f32, kZeAngleNum> gZeSinTable = makeSinTable();
