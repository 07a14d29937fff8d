/*
 * Checks curve evaluation and curve lookup against byte strings built in place. A CurveDesc goes
 * through curveBytes, which lays a header before the packed keys, and the function under test
 * reads the bytes through a raw pointer, so the string has to outlive that pointer. The expected
 * numbers pin down key search, looping, interpolation, conversion to integers and colours, and how
 * the random argument uses a key's range. The last test puts a curve behind a table of offsets and
 * checks which lookups give null.
 */
#include "EffectCurve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// A curve record: header, then keys of one kind made by `key`.
struct CurveDesc {
    u8 mLoop = 0;
    u8 mInterp = 0;
    u8 mSource = 0;
    std::vector<std::string> mKeys;
};

std::string curveBytes(const CurveDesc& d) {
    std::string out(EffectCurve::kHeaderSize, '\0');
    // The count is the number of strings, so each string must hold exactly one key.
    const u16 count = u16(d.mKeys.size());
    std::memcpy(out.data(), &count, 2);
    out[EffectCurve::kLoop] = char(d.mLoop);
    out[EffectCurve::kInterpolation] = char(d.mInterp);
    out[EffectCurve::kTimeSource] = char(d.mSource);
    for (const std::string& key : d.mKeys)
        out += key;
    return out;
}

// Packs the time, then each value at its own width without padding, so the argument types set the
// layout: key(0, u16(10), u16(4)) is 8 bytes, while plain ints would take 4 bytes each.
template <class... T>
std::string key(u32 time, T... values) {
    std::string out(4, '\0');
    std::memcpy(out.data(), &time, 4);
    (out.append(reinterpret_cast<const char*>(&values), sizeof(values)), ...);
    return out;
}

std::string curveFloatKey(u32 time, f32 value, f32 range = 0.0f) { return key(time, value, range); }

// At the default r of 0.5 a key's range cancels out, so the result is the bare curve value.
f32 readFloat(const CurveDesc& d, u32 time, f32 r = 0.5f) {
    const std::string bytes = curveBytes(d);
    return effectCurveFloat(reinterpret_cast<const u8*>(bytes.data()), time, r);
}

}  // namespace

TEST(EffectCurve, floatCurvesFollowTheKeySearchAndInterpolationRules) {
    struct Case {
        const char* mName;
        CurveDesc mCurve;
        u32 mTime;
        f32 mExpected;
    };
    const std::vector<std::string> three = {curveFloatKey(0, 0.0f), curveFloatKey(10, 10.0f),
                                            curveFloatKey(20, 40.0f)};
    // The same curve with a key after 20: the segment from 10 to 20 then has a following key,
    // which Hermite needs for its end tangent, and the cubic has its four points.
    const std::vector<std::string> four = {curveFloatKey(0, 0.0f), curveFloatKey(10, 10.0f),
                                           curveFloatKey(20, 40.0f), curveFloatKey(30, 0.0f)};
    // Hermite at f = 0.5 from 10 to 40 with tangents 30 and -40.
    const f32 hermite = 0.5f * 10.0f + 0.125f * 30.0f + 0.5f * 40.0f - 0.125f * -40.0f;
    // In the looping cases the period is the last time minus the first, 20 for `three`, and the
    // last key only closes the loop. Time 25 becomes 5, time 20 is key 0, and 15 lies half way
    // from key 1's 10 to key 0's 0, giving 5 where the curve without looping gives 25. Two looping
    // keys leave one distinct key, hence the constant 3. Equal end times make the period 0, and
    // the last value is held.
    const Case cases[] = {
        {"one key at any time", {1, 1, 0, {curveFloatKey(5, 7.0f)}}, 1000, 7.0f},
        {"key value with its range at r = 0.5", {0, 0, 0, {curveFloatKey(5, 7.0f, 2.0f)}}, 5, 7.0f},
        {"on a key in Hermite", {0, 1, 0, three}, 10, 10.0f},
        {"on a key in cubic", {0, 2, 0, four}, 20, 40.0f},
        {"linear half way", {0, 0, 0, three}, 15, 25.0f},
        {"hold before the first key", {0, 0, 0, three}, 0, 0.0f},
        {"hold after the last key", {0, 0, 0, three}, 99, 40.0f},
        {"loop: 25 reads as 5", {1, 0, 0, three}, 25, 5.0f},
        {"loop: the last time is key 0", {1, 0, 0, three}, 20, 0.0f},
        {"loop: toward key 0 after key 1", {1, 0, 0, three}, 15, 5.0f},
        {"loop: two keys are constant",
         {1, 1, 0, {curveFloatKey(0, 3.0f), curveFloatKey(10, 9.0f)}},
         4,
         3.0f},
        {"loop: whole periods before the first key",
         {1, 0, 0, {curveFloatKey(20, 1.0f), curveFloatKey(30, 2.0f), curveFloatKey(40, 3.0f)}},
         0,
         3.0f},
        {"Hermite inside", {0, 1, 0, four}, 15, hermite},
        {"Hermite on the last segment is linear", {0, 1, 0, three}, 15, 25.0f},
        {"cubic through four keys", {0, 2, 0, four}, 10, 10.0f},
        {"cubic of three keys is linear", {0, 2, 0, three}, 5, 5.0f},
        {"unknown interpolation between keys", {0, 3, 0, three}, 15, 0.0f},
        {"unknown interpolation on a key", {0, 3, 0, three}, 10, 10.0f},
        {"looping with equal end times reads as not looping",
         {1, 0, 0, {curveFloatKey(5, 1.0f), curveFloatKey(5, 2.0f)}},
         9,
         2.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(readFloat(c.mCurve, c.mTime), c.mExpected, 1e-4f) << c.mName;
    // At r = 1 the whole range is added: 7 + 2 = 9.
    EXPECT_FLOAT_EQ(readFloat({0, 0, 0, {curveFloatKey(5, 7.0f, 2.0f)}}, 5, 1.0f), 9.0f);

    // The cubic's first third through (0, 0), (10, 10), (20, 40), (30, 0), against the Lagrange form.
    const f32 s = 0.5f;
    // The keys are 10 apart, so x is time / 10: time 5 is x = 0.5 and gives -3.125, time 25 is x =
    // 2.5 and gives 34.375.
    auto lagrange = [](f32 x) {
        const f32 y[4] = {0.0f, 10.0f, 40.0f, 0.0f};
        f32 sum = 0.0f;
        for (int i = 0; i < 4; ++i) {
            f32 term = y[i];
            for (int j = 0; j < 4; ++j)
                if (j != i)
                    term *= (x - f32(j)) / f32(i - j);
            sum += term;
        }
        return sum;
    };
    EXPECT_NEAR(readFloat({0, 2, 0, four}, 5), lagrange(s), 1e-3f);
    EXPECT_NEAR(readFloat({0, 2, 0, four}, 25), lagrange(2.5f), 1e-3f);
}

TEST(EffectCurve, integerAndColourKindsConvertTheirResults) {
    auto bytes = [](const CurveDesc& d) { return curveBytes(d); };
    const std::string u16Curve =
        bytes({0, 1, 0, {key(0, u16(0), u16(0)), key(10, u16(0), u16(0)), key(20, u16(100), u16(0))}});
    const u8* u = reinterpret_cast<const u8*>(u16Curve.data());
    // The tangents are the differences to the next key, 0 and 100, so half way the curve is at
    // -0.125 * 100 = -12.5. Unsigned results stop at 0; the signed curve below drops the fraction
    // and gives -12.
    EXPECT_EQ(effectCurveU16(u, 5, 0), 0u) << "Hermite undershoot";
    EXPECT_EQ(effectCurveU16(u, 20, 0), 100u);
    const std::string s16Hermite =
        bytes({0, 1, 0, {key(0, s16(0), s16(0)), key(10, s16(0), s16(0)), key(20, s16(100), s16(0))}});
    EXPECT_EQ(effectCurveS16(reinterpret_cast<const u8*>(s16Hermite.data()), 5, 0), -12);
    const std::string ranged = bytes({0, 0, 0, {key(0, u16(10), u16(4))}});
    // The integer random picks a step within the range, both ends included: 10 + 7 % (4 + 1) = 12.
    EXPECT_EQ(effectCurveU16(reinterpret_cast<const u8*>(ranged.data()), 0, 7), 12u);

    const std::string s16Curve = bytes({0, 0, 0, {key(0, s16(-10), s16(0)), key(10, s16(10), s16(0))}});
    EXPECT_EQ(effectCurveS16(reinterpret_cast<const u8*>(s16Curve.data()), 2, 0), -6);
    const std::string s16Range = bytes({0, 0, 0, {key(0, s16(0), s16(3))}});
    // A signed range spreads to both sides, so random 0 gives the lowest value, 0 - 3.
    EXPECT_EQ(effectCurveS16(reinterpret_cast<const u8*>(s16Range.data()), 0, 0), -3);

    const std::string shortVector =
        bytes({0, 0, 0, {key(0, s16(1024), s16(0), s16(-2048), s16(0), s16(5), s16(2))}});
    // One random per component. Angles count 4096 to a full turn, so 1024 is a quarter turn; z is
    // 5 - 2 + 4 % 5 = 7 units.
    const u32 n[3] = {0, 0, 4};
    const ZeVector3 angles = effectCurveAngles(reinterpret_cast<const u8*>(shortVector.data()), 0, n);
    EXPECT_NEAR(angles.x, 1.5707964f, 1e-5f);
    EXPECT_NEAR(angles.y, -3.1415927f, 1e-5f);
    EXPECT_NEAR(angles.z, 7.0f * 0.0015339808f, 1e-6f);

    // Colours are stored blue, green, red, alpha; a Hermite overshoot is clamped per channel.
    const u32 low = 0x80000000, mid = 0x80FF00F0, high = 0x80000000;
    const std::string color = bytes({0, 1, 0, {key(0, low, low), key(10, mid, mid), key(20, high, high)}});
    u32 out = 0;
    effectCurveColor(reinterpret_cast<const u8*>(color.data()), 10, 0.0f, out);
    EXPECT_EQ(out, mid);
    effectCurveColor(reinterpret_cast<const u8*>(color.data()), 8, 0.0f, out);
    // At f = 0.8 with tangents 255 and -255 red reaches about 269, which without the clamp would
    // spill into the alpha bits.
    EXPECT_EQ(out >> 16 & 0xFF, 255u) << "red clamped";
    // The particle's random picks each channel between the key's two colours.
    const std::string pair = bytes({0, 0, 0, {key(0, 0x40000000u, 0xC0FF8020u)}});
    effectCurveColor(reinterpret_cast<const u8*>(pair.data()), 0, 0.5f, out);
    // Alpha goes half way from 0x40 to 0xC0, and red's 127.5 is cut to 0x7F, not rounded up.
    EXPECT_EQ(out, 0x807F4010u);
    u32 packed = 0;
    EXPECT_EQ(effectPackColor(300.0f, -5.0f, 12.7f, 128.0f, packed), 0x80FF000Cu);

    // Value and range alternate per component, and each component has its own r: 1 + 1, 2 + 0 and
    // 3 - 2.
    const std::string vector = bytes({0, 0, 0, {key(0, 1.0f, 1.0f, 2.0f, 0.0f, 3.0f, 2.0f)}});
    const ZeVector3 v = effectCurveVector3(reinterpret_cast<const u8*>(vector.data()), 0, 1.0f, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
}

TEST(EffectCurve, keyTablesAreCheckedAgainstTheirSection) {
    const std::string curve = curveBytes({0, 0, 0, {curveFloatKey(0, 1.0f), curveFloatKey(10, 2.0f)}});
    std::string table(8, '\0');
    const u32 offset = 8;
    // Offsets count from the start of the table, so 8 is the first byte after the two entries.
    std::memcpy(table.data() + 4, &offset, 4);  // curve 1; curve 0 absent
    table += curve;
    uEffectEdit::Element element{};
    element.mpKeyTable = reinterpret_cast<const u8*>(table.data());
    element.mKeyTableSize = u32(table.size());
    EXPECT_EQ(effectGetCurve(element, 0, EffectCurve::kFloatKeySize), nullptr) << "entry 0";
    EXPECT_EQ(effectGetCurve(element, 1, EffectCurve::kFloatKeySize), element.mpKeyTable + 8);
    // Two vector keys need 56 bytes where the two float keys stored here take 24.
    EXPECT_EQ(effectGetCurve(element, 1, EffectCurve::kVectorKeySize), nullptr) << "keys past the section";
    // Entry 2 would lie at bytes 8 to 11, where curve 1 begins, not in the offset table.
    EXPECT_EQ(effectGetCurve(element, 2, EffectCurve::kFloatKeySize), nullptr) << "entry past the section";
    element.mKeyTableSize = 12;
    EXPECT_EQ(effectGetCurve(element, 1, EffectCurve::kFloatKeySize), nullptr) << "header past the section";
    std::string empty = table;
    // Bytes 8 and 9 are the curve's key count. `empty` has its own buffer, so the element must be
    // pointed at it again.
    empty[8] = empty[9] = 0;
    element.mpKeyTable = reinterpret_cast<const u8*>(empty.data());
    element.mKeyTableSize = u32(empty.size());
    EXPECT_EQ(effectGetCurve(element, 1, EffectCurve::kFloatKeySize), nullptr) << "no keys";
}
