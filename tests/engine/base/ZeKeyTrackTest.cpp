/*
 * Checks key track evaluation and the cubic helpers against closed-form values. The track tests
 * build small key arrays, evaluate them at chosen frames and compare with the curve each
 * interpolation kind should trace. The cubic tests check the coefficients first, then evaluate
 * them to confirm that the curve meets its samples. Results that should be exact use EXPECT_EQ,
 * while solved or rounded ones get a tolerance.
 */
#include "ZeKeyTrack.h"
#include "ZeCubic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets both side values to the key's value, so the curve is continuous through the key unless a
// test changes one side. Tangents keep the record's defaults, which the flat-tangent test needs to
// be zero.
ZeKeyRecord key(f32 frame, u32 interpolation, f32 value) {
    ZeKeyRecord k;
    k.frame = frame;
    k.interpolation = interpolation;
    k.value = value;
    k.right = value;
    k.left = value;
    return k;
}

// Differs from every key value used here, so falling back to the default cannot be mistaken for a
// real sample.
constexpr f32 kDefault = -7.0f;

}  // namespace

TEST(KeyTrack, evaluatesAtBetweenAndOutsideTheKeys) {
    // The key at the start of a segment chooses its interpolation. Frame 15 lies halfway along a
    // linear segment, so 1 + (3 - 1) * 0.5 = 2, while 29.99 still holds the 3 of the step key. The
    // unknown kind 9 yields 0 rather than the default. Frames before the first key give the
    // default, and frames past the last hold its value.
    const ZeKeyRecord keys[] = {key(10, kZeKeyLinear, 1.0f), key(20, kZeKeyStep, 3.0f),
                                key(30, kZeKeyDefault, 5.0f), key(40, 9, 2.0f), key(50, kZeKeyLinear, 8.0f)};
    const struct {
        f32 mFrame;
        f32 mValue;
    } cases[] = {
        {9.99f, kDefault}, {10, 1.0f},     {15, 2.0f}, {19.99f, 2.998f}, {20, 3.0f},   {29.99f, 3.0f},
        {30, kDefault},    {35, kDefault}, {45, 0.0f}, {50, 8.0f},       {1e6f, 8.0f}, {-1e6f, kDefault},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(evalKeyTrack(keys, 5, c.mFrame, kDefault), c.mValue, 1e-5f) << c.mFrame;
    EXPECT_EQ(evalKeyTrack(keys, 0, 0.0f, kDefault), kDefault);
}

TEST(KeyTrack, theFourKeyStrideFindsTheSameSegmentAsAPlainScan) {
    std::vector<ZeKeyRecord> keys;
    // Eleven keys leave a remainder of three after two strides of four, so the tail of the search
    // is covered too.
    for (u32 i = 0; i < 11; ++i)
        keys.push_back(key(f32(i * 2), kZeKeyStep, f32(i)));
    for (f32 frame = -1.0f; frame < 23.0f; frame += 0.5f) {
        u32 expected = 0;
        while (expected < keys.size() && keys[expected].frame <= frame)
            ++expected;
        // The result is the number of keys at or before the frame, not the index of the segment's
        // first key: frame 5 gives 3 for keys 0, 2 and 4. It is 0 before the first key and 11 from
        // the last one on.
        EXPECT_EQ(findKeySegment(
                      u32(keys.size()), [&](u32 i) { return keys[i].frame; }, frame),
                  expected)
            << frame;
    }
}

TEST(KeyTrack, bezierWithFlatTangentsIsLinear) {
    // With zero tangents, frame and value follow the same curve 3u^2 - 2u^3, so they stay
    // proportional although neither is linear in u.
    const ZeKeyRecord keys[] = {key(0, kZeKeyBezier, 2.0f), key(8, kZeKeyLinear, 10.0f)};
    for (f32 frame = 0.0f; frame < 8.0f; frame += 0.25f)
        EXPECT_NEAR(evalKeyTrack(keys, 2, frame, kDefault), 2.0f + frame, 1e-4f) << frame;
}

TEST(KeyTrack, bezierSolvesTheFramePolynomial) {
    // Frame control points 0, 5, 5, 10: X(u) = 15u(1 - u) + 10u^3; value control points 0, 0, 1, 1:
    // Y(u) = 3u^2 - 2u^3. Symmetric, so the middle frame gives the middle value.
    ZeKeyRecord k0 = key(0, kZeKeyBezier, 0.0f);
    ZeKeyRecord k1 = key(10, kZeKeyLinear, 1.0f);
    // Tangent x is an offset from the key's own frame, hence the minus sign on the incoming side:
    // 10 - 5 = 5.
    k0.rtanx = 5.0f;
    k1.ltanx = -5.0f;
    const ZeKeyRecord keys[] = {k0, k1};
    EXPECT_NEAR(evalKeyTrack(keys, 2, 5.0f, kDefault), 0.5f, 1e-5f);
    // X(u) = 2.5 at u = 0.2019642, where Y = 0.1058925.
    EXPECT_NEAR(evalKeyTrack(keys, 2, 2.5f, kDefault), 0.1058925f, 1e-5f);
    EXPECT_NEAR(evalKeyTrack(keys, 2, 7.5f, kDefault), 1.0f - 0.1058925f, 1e-5f);
}

TEST(KeyTrack, hermiteUsesTheSideValuesAndSlopesPerFrame) {
    ZeKeyRecord k0 = key(0, kZeKeyHermite, 100.0f);
    ZeKeyRecord k1 = key(4, kZeKeyLinear, 100.0f);
    // The curve leaves from right and arrives at left. The value of 100 on both keys would show up
    // at once if it were read instead.
    k0.right = 1.0f;
    k1.left = 5.0f;
    k0.rtany = 1.0f;  // slope per frame: with a span of 4 the cubic is the straight line 1 + frame
    k1.ltany = 1.0f;
    const ZeKeyRecord keys[] = {k0, k1};
    for (const f32 frame : {0.0f, 1.0f, 2.5f, 3.9f})
        EXPECT_NEAR(evalKeyTrack(keys, 2, frame, kDefault), 1.0f + frame, 1e-5f) << frame;
    k0.rtany = 0.0f;
    k1.ltany = 0.0f;
    const ZeKeyRecord flat[] = {k0, k1};
    EXPECT_NEAR(evalKeyTrack(flat, 2, 2.0f, kDefault), 3.0f, 1e-5f);
    // A quarter of the way along, 3t^2 - 2t^3 = 0.15625, so the result is 1.625.
    EXPECT_NEAR(evalKeyTrack(flat, 2, 1.0f, kDefault), 1.0f + 4.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
}

TEST(Cubic, basesGivePowerCoefficients) {
    const ZeCubic bezier = bezierCoefficients(1, 2, 4, 8);
    EXPECT_EQ(bezier.a, -1 + 6 - 12 + 8.0f);
    EXPECT_EQ(bezier.b, 3 - 12 + 12.0f);
    EXPECT_EQ(bezier.c, -3 + 6.0f);
    EXPECT_EQ(bezier.d, 1.0f);
    // Arguments run start value, start slope, end value, end slope. Here a = 4, b = -3, c = 2, d =
    // 1, which ends at 4 with slope 12 - 6 + 2 = 8.
    const ZeCubic hermite = hermiteCoefficients(1, 2, 4, 8);
    EXPECT_EQ(hermite.a, 2 + 2 - 8 + 8.0f);
    EXPECT_EQ(hermite.b, -3 - 4 + 12 - 8.0f);
    EXPECT_EQ(hermite.c, 2.0f);
    EXPECT_EQ(hermite.d, 1.0f);
}

TEST(Cubic, coefficientsThroughFourSamples) {
    const ZeVector3 line[4] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    ZeCubicCoefs coefs;
    coefs.header[0] = 0xDEADBEEF;
    makeCubicCoefs3(line, coefs);
    EXPECT_EQ(coefs.header[0], 0xDEADBEEF);
    // Row n holds the factor of x^n, with the samples at x = 0, 1, 2, 3.
    for (u32 k = 0; k < 3; ++k) {
        EXPECT_NEAR(coefs.c[0][k], 0.0f, 1e-6f);
        EXPECT_NEAR(coefs.c[1][k], 1.0f, 1e-6f);
        EXPECT_NEAR(coefs.c[2][k], 0.0f, 1e-6f);
        EXPECT_NEAR(coefs.c[3][k], 0.0f, 1e-6f);
    }
    for (u32 j = 0; j < 4; ++j)
        EXPECT_EQ(coefs.c[j].w, 0.0f);
    // Evaluation takes 0 to 1 across all four samples, so 0.5 means x = 1.5.
    EXPECT_NEAR(evalCubicCoefs(coefs, 0.5f).y, 1.5f, 1e-6f);

    // A cubic in x passes through its samples: x^3 at 0, 1, 2, 3; z = 5 - x^2.
    const ZeVector4 samples[4] = {{0, 7, 5, 1}, {1, 7, 4, 2}, {8, 7, 1, 3}, {27, 7, -4, 4}};
    makeCubicCoefs4(samples, coefs);
    EXPECT_NEAR(coefs.c[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(coefs.c[0].y, 7.0f, 1e-5f);
    EXPECT_NEAR(coefs.c[2].z, -1.0f, 1e-5f);
    EXPECT_NEAR(coefs.c[1].w, 1.0f, 1e-5f);
    for (u32 i = 0; i < 4; ++i) {
        const ZeVector3 v = evalCubicCoefs(coefs, f32(i) / 3.0f);
        EXPECT_NEAR(v.x, samples[i].x, 1e-4f);
        EXPECT_NEAR(v.z, samples[i].z, 1e-4f);
    }
    makeCubicCoefs3(line[3], line[2], line[1], line[0], coefs);
    EXPECT_NEAR(coefs.c[1].x, -1.0f, 1e-6f);
}

TEST(Cubic, scalarCoefficientsLiveInTheFirstRow) {
    ZeCubicCoefs coefs;
    // Nonzero beforehand, so the last loop proves that the unused rows are cleared.
    coefs.c[2] = ZeVector4(9, 9, 9, 9);
    makeCubicCoefs(ZeVector4(0, 1, 8, 27), coefs);
    EXPECT_NEAR(coefs.c[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(coefs.c[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(coefs.c[0].z, 0.0f, 1e-5f);
    // The single row holds ascending powers from x to w, so a pure cube leaves 1 in w.
    EXPECT_NEAR(coefs.c[0].w, 1.0f, 1e-5f);
    for (u32 j = 1; j < 4; ++j)
        EXPECT_EQ(coefs.c[j][0] + coefs.c[j][1] + coefs.c[j][2] + coefs.c[j][3], 0.0f);
}

TEST(Cubic, easeCurve) {
    const ZeEaseCurve identity{1.0f / 3.0f, 2.0f / 3.0f};
    for (f32 t = 0.0f; t <= 1.0f; t += 0.125f)
        EXPECT_NEAR(evalEaseCurve(identity, t), t, 1e-6f);
    // Control values may lie outside 0 to 1 or run backwards, yet the ends stay exactly 0 and 1.
    for (const ZeEaseCurve curve : {ZeEaseCurve{0, 0}, ZeEaseCurve{5, -3}, ZeEaseCurve{0.9f, 0.1f}}) {
        EXPECT_EQ(evalEaseCurve(curve, 0.0f), 0.0f);
        EXPECT_EQ(evalEaseCurve(curve, 1.0f), 1.0f);
    }
    // Both inner control values are 1, so the sum is 0.375 + 0.375 + 0.125.
    EXPECT_NEAR(evalEaseCurve({1.0f, 1.0f}, 0.5f), 0.875f, 1e-6f);
}
