// Times matrix multiply, point transform and the sine-table lookup in ns per operation.
#include "ZeAngle.h"
#include "ZeMatrix.h"
#include "ZeRandom.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr u32 kCount = 1024;  // working set that stays in the first-level cache
// With kCount this makes 4,096,000 operations per measurement.
constexpr u32 kRounds = 4000;

// The body must perform exactly kCount operations per call, because the division assumes it. A
// total of 0.01 s comes out as about 2.44 ns.
template <class Body>
double nsPerOp(Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (u32 round = 0; round < kRounds; ++round)
        body();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds * 1e9 / (double(kRounds) * kCount);
}

}  // namespace

int main() {
    // A fixed seed gives every run the same inputs, so timings and checksums can be compared
    // between runs.
    ZeRandom random(2024);
    std::vector<ZeMatrix> matrices(kCount);
    std::vector<ZeVector3> points(kCount);
    std::vector<s32> angles(kCount);
    for (u32 i = 0; i < kCount; ++i) {
        matrices[i].setTransformXYZ({random.nextFloat(), random.nextFloat(), random.nextFloat()},
                                    {random.nextFloat(), random.nextFloat(), random.nextFloat()});
        points[i] = ZeVector3(random.nextFloat(), random.nextFloat(), random.nextFloat());
        angles[i] = s32(random.next());
    }
    // A copy, so the write into matrices below cannot change the multiplier.
    const ZeMatrix step = matrices[7];

    std::vector<ZeMatrix> products(kCount);
    const double multiply = nsPerOp([&] {
        for (u32 i = 0; i < kCount; ++i)
            products[i] = matrices[i] * step;
        // Writing a result back into the input keeps the rounds from looking identical to the
        // optimizer. The last product does not depend on matrices[0], so values do not grow over
        // the rounds.
        matrices[0].m[3][0] = products[kCount - 1].m[3][0];
    });

    std::vector<ZeVector3> moved(kCount);
    const double transform = nsPerOp([&] {
        for (u32 i = 0; i < kCount; ++i)
            moved[i] = transformPoint(points[i], step);
        points[0].x = moved[kCount - 1].x;
    });

    ZeMatrix built;
    // Being volatile, it forces a load and a store for every built matrix, and their cost is part
    // of the rotation figure.
    volatile f32 sink = 0;
    const double rotation = nsPerOp([&] {
        for (u32 i = 0; i < kCount; ++i) {
            built.setRotationZYX(points[i]);
            sink = sink + built.m[1][1];
        }
    });

    f32 sum = 0;
    // One operation here is a sine lookup, a cosine lookup, a multiply and an add.
    const double table = nsPerOp([&] {
        for (u32 i = 0; i < kCount; ++i)
            sum += zeSinAngle(angles[i]) * zeCosAngle(angles[i]);
    });

    std::printf("matrix * matrix:         %.2f ns per op\n", multiply);
    std::printf("transformPoint:          %.2f ns per op\n", transform);
    std::printf("setRotationZYX:          %.2f ns per op\n", rotation);
    std::printf("sin and cos from table:  %.2f ns per op\n", table);
    // Printing these values keeps the results in use, so the timed loops cannot be dropped as dead
    // code.
    std::printf("(checksums %g %g %g)\n", double(products[3].m[2][1] + moved[5].y), double(sink),
                double(sum));
    return 0;
}
