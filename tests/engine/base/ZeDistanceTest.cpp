/*
 * Checks squared distances between points, lines and segments, together with the parameters of the
 * nearest points. Hand-made tables cover skew, parallel, clamped and zero-length input, and a
 * final random test compares segment pairs with a sampled minimum. Results are squared, so a gap
 * of 2 is expected as 4.
 */
#include "ZeDistance.h"
#include "ZeRandom.h"

#include <gtest/gtest.h>

namespace {

// Parameter 0 is p0 and 1 is p1, the same scale on which the distance functions report their
// nearest points.
ZeVector3 at(const ZeLineSegment& s, f32 t) { return s.p0 + (s.p1 - s.p0) * t; }

}  // namespace

TEST(Distance, pointToLineAndSegment) {
    const struct {
        ZeVector3 mP0, mP1, mPoint;
        f32 mLineSq, mLineT, mSegSq, mSegT;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}, 9, 0.5f, 9, 0.5f},      // beside the middle
        {{0, 0, 0}, {2, 0, 0}, {-2, 1, 0}, 1, -1.0f, 5, 0.0f},    // before the start: the segment clamps
        {{0, 0, 0}, {2, 0, 0}, {5, 0, 4}, 16, 2.5f, 25, 1.0f},    // beyond the end
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 4}, 9, 0.0f, 9, 0.0f},      // zero length: parameter 0
        {{0, 0, 0}, {0.01f, 0, 0}, {1, 0, 0}, 1, 0.0f, 1, 0.0f},  // |d|^2 below 0.001: parameter 0
    };
    for (const auto& c : cases) {
        // Starts at a value no row expects, so a function that left the parameter unwritten would
        // be noticed.
        f32 t = -9.0f;
        // A line takes a point and a direction, not two points. With the unnormalised difference
        // as direction, the line and segment parameters share one scale: for the point (5, 0, 4),
        // t = 10 / 4 = 2.5 on the line and is clamped to 1 on the segment.
        EXPECT_NEAR(distanceSqPointLine(c.mPoint, &t, ZeLine(c.mP0, c.mP1 - c.mP0)), c.mLineSq, 1e-4f);
        EXPECT_NEAR(t, c.mLineT, 1e-6f);
        EXPECT_NEAR(distanceSqPointSegment(ZeLineSegment(c.mP0, c.mP1), c.mPoint, &t), c.mSegSq, 1e-4f);
        EXPECT_NEAR(t, c.mSegT, 1e-6f);
    }
    // The parameter output is optional here and may be null.
    EXPECT_EQ(distanceSqPointLine({0, 1, 0}, nullptr, ZeLine({}, {1, 0, 0})), 1.0f);
}

TEST(Distance, lineToLine) {
    // In the skew row, b reaches y = 0 at -1 + 2 * 0.5, leaving only the gap of 2 in z. For
    // parallel lines, a stays at its own start and b solves 5 + 2t = 0, giving t = -2.5.
    const struct {
        ZeLine mA, mB;
        f32 mDistSq, mTa, mTb;
    } cases[] = {
        {ZeLine({0, 0, 0}, {1, 0, 0}), ZeLine({3, -1, 2}, {0, 2, 0}), 4, 3, 0.5f},  // skew
        {ZeLine({0, 0, 0}, {1, 0, 0}), ZeLine({5, 3, 0}, {2, 0, 0}), 9, 0,
         -2.5f},                                                                // parallel: a's parameter 0
        {ZeLine({1, 2, 3}, {0, 0, 0}), ZeLine({0, 0, 3}, {0, 0, 1}), 5, 0, 0},  // a is a point
        {ZeLine({0, 0, 0}, {1, 0, 0}), ZeLine({4, 1, 0}, {}), 1, 4, 0},         // b is a point
        {ZeLine({0, 0, 0}, {}), ZeLine({0, 3, 4}, {}), 25, 0, 0},               // both points
    };
    for (const auto& c : cases) {
        f32 ta = -9.0f, tb = -9.0f;
        EXPECT_NEAR(distanceSqLineLine(c.mA, c.mB, &ta, &tb), c.mDistSq, 1e-4f);
        EXPECT_NEAR(ta, c.mTa, 1e-5f);
        EXPECT_NEAR(tb, c.mTb, 1e-5f);
    }
}

TEST(Distance, segmentToLineClampsTheSegmentOnly) {
    f32 ts = -9.0f, tl = -9.0f;
    // The lines cross at x = 4, beyond the segment's end at x = 2.
    const f32 distSq =
        distanceSqSegmentLine(ZeLineSegment({0, 0, 0}, {2, 0, 0}), ZeLine({4, -3, 1}, {0, 1, 0}), &ts, &tl);
    // The segment stops at (2, 0, 0) and the line is nearest at (4, 0, 1), so the squared distance
    // is 2 * 2 + 1 * 1 = 5.
    EXPECT_NEAR(distSq, 5.0f, 1e-5f);
    EXPECT_EQ(ts, 1.0f);
    EXPECT_NEAR(tl, 3.0f, 1e-5f);
    EXPECT_NEAR(
        distanceSqSegmentLine(ZeLineSegment({1, 1, 1}, {1, 1, 1}), ZeLine({0, 0, 0}, {1, 0, 0}), &ts, &tl),
        2.0f, 1e-5f);
    EXPECT_EQ(ts, 0.0f);
    EXPECT_NEAR(tl, 1.0f, 1e-5f);
}

TEST(Distance, segmentToSegmentCases) {
    const struct {
        ZeLineSegment mA, mB;
        f32 mDistSq, mTa, mTb;
    } cases[] = {
        {{{0, 0, 0}, {2, 0, 0}}, {{1, -1, 1}, {1, 1, 1}}, 1, 0.5f, 0.5f},  // crossing above
        {{{0, 0, 0}, {2, 0, 0}}, {{3, 1, 0}, {3, 5, 0}}, 2, 1, 0},         // both clamped
        {{{0, 0, 0}, {2, 0, 0}}, {{5, 1, 0}, {3, 1, 0}}, 2, 1, 1},         // parallel, no overlap
        {{{0, 0, 0}, {2, 0, 0}}, {{0, 2, 0}, {2, 2, 0}}, 4, 0, 0},         // parallel, overlapping
        {{{1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {0, 4, 0}}, 2, 0, 0.25f},     // a is a point
        {{{0, 0, 0}, {4, 0, 0}}, {{-1, 1, 0}, {-1, 1, 0}}, 2, 0, 0},       // b is a point
        {{{0, 0, 0}, {0, 0, 0}}, {{0, 3, 4}, {0, 3, 4}}, 25, 0, 0},        // both points
    };
    for (const auto& c : cases) {
        f32 ta = -9.0f, tb = -9.0f;
        // The outputs come in reverse order, the second segment's parameter first. Swapping them
        // would still compile and would exchange the results, such as 1 and 0 in the second row.
        EXPECT_NEAR(distanceSqSegmentSegment(c.mA, c.mB, &tb, &ta), c.mDistSq, 1e-4f);
        EXPECT_NEAR(ta, c.mTa, 1e-5f);
        EXPECT_NEAR(tb, c.mTb, 1e-5f);
    }
}

TEST(Distance, segmentToSegmentMatchesASampledMinimum) {
    ZeRandom random(31);
    auto point = [&] {
        return ZeVector3(random.nextFloat() * 10, random.nextFloat() * 10, random.nextFloat() * 10);
    };
    for (u32 n = 0; n < 200; ++n) {
        const ZeLineSegment a(point(), point()), b(point(), point());
        f32 ta = 0.0f, tb = 0.0f;
        const f32 distSq = distanceSqSegmentSegment(a, b, &tb, &ta);
        // Rebuilds both points from the parameters, so distance and parameters must describe the
        // same pair.
        EXPECT_NEAR(distSq, lengthSq(at(a, ta) - at(b, tb)), 1e-3f);
        f32 sampled = kZeFloatMax;
        for (u32 i = 0; i <= 100; ++i) {
            f32 t = 0.0f;
            // Only a is sampled; the nearest point on b is computed for each sample. A sample can
            // thus never lie closer than the true minimum, apart from rounding.
            const f32 d = distanceSqPointSegment(b, at(a, i / 100.0f), &t);
            sampled = d < sampled ? d : sampled;
        }
        EXPECT_LE(distSq, sampled + 1e-3f);
        // Samples 0.17 apart at most: the true minimum is at most that far from the best sample.
        const f32 sampledDist = zeSqrt(sampled);
        // Points in a cube of side 10 are at most about 17.3 apart, so steps are at most 0.173 and
        // the true nearest point is within 0.087 of a sample. The floor at zero matters because
        // squaring a negative bound would turn it into a false positive one.
        const f32 lower = sampledDist > 0.09f ? sampledDist - 0.09f : 0.0f;
        EXPECT_GE(distSq, lower * lower - 1e-3f);
    }
}
