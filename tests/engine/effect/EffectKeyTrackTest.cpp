/*
 * Runs the key evaluators over tracks assembled in memory in their stored form and compares the
 * results with values worked out by hand. A small wrapper turns the five kinds of key into plain
 * floats, so one table of cases covers the segment rules for them all. The remaining tests call
 * the functions directly: the segment search with its codes, keys whose frames are out of order,
 * random spreads with their wrapping and clamping, and the lookup of a record's extension.
 */
#include "EffectKeyTrack.h"
#include "EffectFileBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_file;

namespace {

/// Evaluates one track of any kind as floats (colour: the four stored bytes; vector and angle: x, y, z).
struct Track {
    enum Kind { Int, Float, Color, Vector, Angle } mKind;
    std::string mKeys;
    u32 mCount;
    bool mIsLoop;
    u32 mInterp;

    std::array<f32, 4> eval(u32 frame) const {
        const void* keys = mKeys.data();
        switch (mKind) {
        case Int:
            // The random input 7 has no effect here, because the track builder gives integer keys
            // a spread of 0.
            return {f32(effectEvalKeyInt(keys, mCount, mIsLoop, mInterp, frame, 7))};
        case Float:
            return {effectEvalKeyFloat(keys, mCount, mIsLoop, mInterp, frame, 0.5f)};
        case Color: {
            u8 out[4];
            effectEvalKeyColor(out, keys, mCount, mIsLoop, mInterp, frame, 0.0f);
            // The bytes come back in stored order, so the first component is the lowest byte of
            // the colour word, the one the builder fills.
            return {f32(out[0]), f32(out[1]), f32(out[2]), f32(out[3])};
        }
        case Vector: {
            ZeVector3 out;
            effectEvalKeyVector3(out, keys, mCount, mIsLoop, mInterp, frame, {0, 0, 0});
            return {out.x, out.y, out.z};
        }
        case Angle: {
            ZeVector3 out;
            effectEvalKeyAngle(out, keys, mCount, mIsLoop, mInterp, frame, {0, 0, 0});
            // Radians are divided back into angle units, so the expected numbers of the other
            // kinds hold for angles too.
            return {out.x / kEffectAngleUnit, out.y / kEffectAngleUnit, out.z / kEffectAngleUnit};
        }
        }
        return {};
    }
};

/// Keys at frames 40, 50, 60, 70 with values 100, 200, 400, 800 in the first component of each kind.
Track track(Track::Kind kind, u32 count, bool loop, u32 interp) {
    const u32 values[] = {100, 200, 400, 800};
    std::string keys;
    for (u32 k = 0; k < count; ++k) {
        // Frames start at 40 and not at 0, which leaves room to ask for frames before the first
        // key.
        const u32 frame = 10 * (k + 4), v = values[k];
        switch (kind) {
        case Track::Int:
            keys += intKey(frame, u16(v), 0);
            break;
        case Track::Float:
            keys += floatKey(frame, f32(v), 0.0f);
            break;
        case Track::Color:
            // A quarter of the value, since a channel is one byte: 800 becomes 200, which fits.
            // The expectations are scaled by the same quarter.
            keys += colorKey(frame, v / 4, 0);
            break;
        case Track::Vector:
            keys += vectorKey(frame, {f32(v), 0, 0});
            break;
        case Track::Angle:
            keys += angleKey(frame, {v, 0, 0});
            break;
        }
    }
    return {kind, keys, count, loop, interp};
}

f32 scaleOf(Track::Kind kind) { return kind == Track::Color ? 0.25f : 1.0f; }

}  // namespace

// Each case runs for the five kinds, so a rule that holds for one kind only shows up with the
// case's name and the kind's number.
TEST(EffectKeyTrack, everyKindFollowsTheSegmentRules) {
    struct Case {
        const char* mName;
        u32 mCount;
        bool mIsLoop;
        u32 mInterp;
        u32 mFrame;
        f32 mExpected;  // first component, before the colour's scale
    };
    // Hermite at t = 0.5 between 100 and 200 towards 400: 0.5 x 100 + 0.125 x 100 + 0.5 x 200 - 0.125 x 200.
    const f32 hermite = 0.5f * 100 + 0.125f * 100 + 0.5f * 200 - 0.125f * 200;
    // The period of the looping track is 70 - 40 = 30, so frame 15 reads as 45. In its last
    // segment frame 65 lies half way from 400 to key 0's 100, giving 250. The Hermite tangents are
    // the differences to the next key, 100 and 200, hence 137.5; the last segment has no further
    // key and stays linear. The cubic weighs its four keys by -1, 9, 9 and -1 sixteenths: (-100 +
    // 1800 + 3600 - 800) / 16 = 281.25.
    const Case cases[] = {
        {"looping at the last frame gives key 0", 4, true, 0, 70, 100},
        {"looping at first - (last - first) gives the last key", 4, true, 0, 10, 800},
        {"looping, a period before a frame reads as that frame", 4, true, 0, 15, 150},
        {"not looping after the last key", 4, false, 0, 99, 800},
        {"not looping before the first key", 4, false, 0, 35, 100},
        {"on a key", 4, false, 1, 50, 200},
        {"linear half way", 4, false, 0, 45, 150},
        {"looping linear blends toward key 0 in its last segment", 4, true, 0, 65, 250},
        {"Hermite half way", 4, false, 1, 45, hermite},
        {"not looping Hermite is linear on its last segment", 4, false, 1, 65, 600},
        {"one key is constant", 1, false, 1, 65, 100},
        {"interpolation 5 gives zero", 4, false, 5, 45, 0},
        {"interpolation 5 gives zero on a key too", 4, false, 5, 50, 0},
        {"cubic through four keys", 4, false, 2, 55, 281.25f},
        {"cubic with three keys is linear", 3, false, 2, 55, 300},
        {"equal first and last frames read as not looping", 2, true, 0, 45, 200},
    };
    for (Track::Kind kind : {Track::Int, Track::Float, Track::Color, Track::Vector, Track::Angle}) {
        for (const Case& c : cases) {
            Track t = track(kind, c.mCount, c.mIsLoop, c.mInterp);
            // Overwrites the frame of the second of two equally long keys with 40, the first key's
            // frame. The period is then 0 and looping has nothing to wrap by. The explicit length
            // 4 keeps the zero bytes of the literal.
            if (std::string(c.mName).find("equal first") != std::string::npos)
                t.mKeys.replace(t.mKeys.size() / 2, 4, std::string("\x28\0\0\0", 4));
            const f32 expected = c.mExpected * scaleOf(kind);
            // Integers, colour bytes and angle units lose their fraction, so they may differ by up
            // to one: 137.5 reads as 137.
            const f32 tolerance = kind == Track::Float || kind == Track::Vector ? 1e-3f : 1.0f;
            EXPECT_NEAR(t.eval(c.mFrame)[0], expected, tolerance) << c.mName << ", kind " << int(kind);
        }
    }
}

TEST(EffectKeyTrack, findsSegmentsWithTheirCodes) {
    const Track t = track(Track::Float, 4, false, 0);
    // Starting values that no result can have show whether the search wrote its outputs.
    u32 index = 9;
    f32 fraction = 9.0f;
    // 12 is the size of a float key in bytes. Frame 55 lies half way between key 1 at 50 and key 2
    // at 60.
    EXPECT_EQ(effectFindKey(t.mKeys.data(), 12, 4, false, 55, index, fraction), u32(EffectKeyBetween));
    EXPECT_EQ(index, 1u);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    EXPECT_EQ(effectFindKey(t.mKeys.data(), 12, 4, false, 60, index, fraction), u32(EffectKeyOn));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(effectFindKey(t.mKeys.data(), 12, 4, false, 71, index, fraction), u32(EffectKeyLast));
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(effectFindKey(t.mKeys.data(), 12, 4, true, 40, index, fraction), u32(EffectKeyFirst));
    // A single key is reported as the first one, even for a frame that does not lie on it.
    EXPECT_EQ(effectFindKey(t.mKeys.data(), 12, 1, false, 25, index, fraction), u32(EffectKeyFirst));
    ZeVector3 out;
    u32 code = 9;
    // With a count of 0 the code still becomes EffectKeyFirst, so a caller that reads it gets a
    // defined value.
    effectEvalKeyVector3(out, t.mKeys.data(), 0, false, 0, 0, {}, &code);
    EXPECT_EQ(code, u32(EffectKeyFirst));
}

TEST(EffectKeyTrack, keysOutOfFrameOrderStayInsideTheirTrack) {
    // Looping keys whose last frame lies below the first, and two keys on one frame: every frame finds a key
    // and a fraction in [0, 1], a linear track a value between its keys, and nothing past the last key is
    // read.
    const std::string keys = intKey(100, 7, 0) + intKey(100, 9, 0) + intKey(0, 3, 0);
    for (u32 interp : {0u, 1u, 2u}) {
        // The list covers both sides of the two frames in use, and a number close to the top of
        // the range, where unsigned frame sums wrap.
        for (u32 frame : {0u, 1u, 50u, 99u, 100u, 101u, 0xFFFFFFF0u}) {
            const s32 v = effectEvalKeyInt(keys.data(), 3, true, interp, frame, 0);
            // Only the linear result is bounded by the keys' values 3 and 9; Hermite and cubic
            // curves may overshoot them.
            if (interp == 0) {
                EXPECT_GE(v, 3) << frame;
                EXPECT_LE(v, 9) << frame;
            }
            u32 index = 9;
            f32 t = 9.0f;
            effectFindKey(keys.data(), 8, 3, true, frame, index, t);
            // The starting values 9 fail these checks, so a search that returned without writing
            // its outputs would be noticed.
            EXPECT_LT(index, 3u) << frame;
            EXPECT_GE(t, 0.0f) << frame;
            EXPECT_LE(t, 1.0f) << frame;
        }
    }
}

TEST(EffectKeyTrack, appliesRandomInputsClampsColoursAndTruncates) {
    // Integer spread: base + r mod (spread + 1); spread 0 ignores r.
    const std::string spread = intKey(0, 10, 4);
    // 10 + 7 mod 5 = 12.
    EXPECT_EQ(effectEvalKeyInt(spread.data(), 1, false, 0, 0, 7), 12);
    const std::string fixed = intKey(0, 10, 0);
    EXPECT_EQ(effectEvalKeyInt(fixed.data(), 1, false, 0, 0, 7), 10);
    // The sum is kept in 16 bits: 65535 + 1 mod 2 = 65536, which wraps to 0.
    EXPECT_EQ(randomInRangeU16({0xFFFF, 1}, 1), 0);
    // Float and vector ranges scale by the factor.
    const std::string floats = floatKey(0, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(effectEvalKeyFloat(floats.data(), 1, false, 0, 0, 0.25f), 1.5f);
    const std::string vector = vectorKey(0, {1, 2, 3}, {1, 1, 1});
    ZeVector3 v;
    effectEvalKeyVector3(v, vector.data(), 1, false, 0, 0, {1, 0, -1});
    EXPECT_EQ(v, ZeVector3(2, 2, 2));
    // Angles: signed units, spread by r, in radians.
    const std::string angle = angleKey(0, {u32(-1024), 100, 0}, {0, 9, 0});
    effectEvalKeyAngle(v, angle.data(), 1, false, 0, 0, {5, 12, 0});
    EXPECT_FLOAT_EQ(v.x, -1024 * kEffectAngleUnit);
    // 100 + 12 mod 10 = 102, while x has spread 0 and ignores its r of 5.
    EXPECT_FLOAT_EQ(v.y, 102 * kEffectAngleUnit);
    const u32 r[3] = {5, 12, 0};
    EXPECT_FLOAT_EQ(effectAngleKeyValue(angle.data(), r).y, 102 * kEffectAngleUnit);
    // The widest spread passes r through whole.
    const std::string wide = angleKey(0, {10, 0, 0}, {0xFFFFFFFF, 0, 0});
    // Spread + 1 wraps to 0 here and cannot serve as a divisor, so r is added as it is: 10 - 16 =
    // -6.
    effectEvalKeyAngle(v, wide.data(), 1, false, 0, 0, {0xFFFFFFF0u, 0, 0});
    EXPECT_FLOAT_EQ(v.x, -6 * kEffectAngleUnit);
    // A Hermite colour overshoot is clamped per channel; the key blend alone is only truncated.
    const std::string colors = colorKey(0, 0, 0) + colorKey(10, 0, 0) + colorKey(20, 0xFF, 0);
    u8 out[4];
    // Between two keys of 0 the rising tangent of the second pulls the curve down, to about -32 at
    // the middle, which is clamped to 0.
    effectEvalKeyColor(out, colors.data(), 3, false, 1, 5, 0.0f);
    EXPECT_EQ(out[0], 0);
    const std::string over = colorKey(0, 0xC8, 0) + colorKey(10, 0xFF, 0) + colorKey(20, 0, 0);
    // At t = 0.6 the blend of 200 and 255 with tangents 55 and -255 reaches about 278, too much
    // for a byte.
    effectEvalKeyColor(out, over.data(), 3, false, 1, 6, 0.0f);
    EXPECT_EQ(out[0], 255);
    const std::string half = colorKey(0, 0xFF, 0);
    effectEvalKeyColor(out, half.data(), 1, false, 1, 0, 0.5f);
    // Half of 255 is 127.5, cut to 127 and not rounded.
    EXPECT_EQ(out[0], 127);
    // Blends of one record: red, green, blue, alpha order as floats; stored order as bytes.
    const std::string record = colorKey(0, 0x11223344, 0x11223344);
    const ZeVector4 lerped = effectColorKeyLerp(record.data(), 0.5f);
    EXPECT_EQ(lerped.x, f32(0x22));
    EXPECT_EQ(lerped.z, f32(0x44));
    EXPECT_EQ(lerped.w, f32(0x11));
    effectColorKeyLerpBytes(out, record.data(), 0.5f);
    EXPECT_EQ(out[0], 0x44);
}

TEST(EffectKeyTrack, findsRecordExtensionsInsideTheData) {
    DataBlock data;
    // Byte 6 of a record holds the distance to its extension, counted from the record: 16 + 32 =
    // 48.
    data.put<u16>(16 + 6, 32);
    data.reserve(64);
    u32 ext = 0;
    EXPECT_TRUE(effectRecordExt(ZeByteSpan(data.mBytes.data(), 64), 16, ext));
    EXPECT_EQ(ext, 48u);
    // The record at 0 has a distance of 0, which means that it has no extension.
    EXPECT_FALSE(effectRecordExt(ZeByteSpan(data.mBytes.data(), 64), 0, ext));
    data.put<u16>(6, 0xFFFF);
    // A distance of 65535 leads past the 64 bytes of the span and is refused.
    EXPECT_FALSE(effectRecordExt(ZeByteSpan(data.mBytes.data(), 64), 0, ext));
}
