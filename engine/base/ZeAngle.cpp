#include "ZeAngle.h"

namespace {

// sin in double precision from constant arithmetic only, so every compiler folds it: the argument is
// brought to [-pi/4, pi/4] with pi/2 split in two parts, then the sine or cosine series runs to well
// past double precision. Rounded to f32 it equals the library's sin of every entry (the angle tests
// check all 4096).
constexpr f64 kHalfPi = 1.57079632673412561417e+00;  // pi/2 to 33 bits: k * kHalfPi is exact for small k
constexpr f64 kHalfPiRest = 6.07710050650619224932e-11;

constexpr f64 sinSeries(f64 x) {
    const f64 x2 = x * x;
    f64 sum = 0;
    for (s32 n = 12; n >= 1; --n)  // x (1 - x^2/(2*3) (1 - x^2/(4*5) (...)))
        sum = x2 / f64((2 * n) * (2 * n + 1)) * (1 - sum);
    return x * (1 - sum);
}

constexpr f64 cosSeries(f64 x) {
    const f64 x2 = x * x;
    f64 sum = 0;
    for (s32 n = 12; n >= 1; --n)
        sum = x2 / f64((2 * n - 1) * (2 * n)) * (1 - sum);
    return 1 - sum;
}

constexpr f64 constantSin(f64 x) {
    const s32 quadrant = s32(x / kHalfPi + 0.5);  // x is not negative here
    const f64 r = (x - quadrant * kHalfPi) - quadrant * kHalfPiRest;
    switch (quadrant & 3) {
    case 0:
        return sinSeries(r);
    case 1:
        return cosSeries(r);
    case 2:
        return -sinSeries(r);
    default:
        return -cosSeries(r);
    }
}

constexpr std::array<f32, kZeAngleNum> makeSinTable() {
    std::array<f32, kZeAngleNum> table{};
    for (u32 i = 0; i < kZeAngleNum; ++i)
        table[i] = f32(constantSin(f64(f32(i) * kZeAngleStep)));
    return table;
}

}  // namespace

constinit const std::array<f32, kZeAngleNum> gZeSinTable = makeSinTable();
