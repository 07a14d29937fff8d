/*
 * Turns a control value into a sound layer's volume and pitch. One function reads an integer curve
 * point by point, the other finds the segment of a four-point envelope around the value and
 * interpolates along it. Both work on their arguments alone, so calls are independent.
 */
#include "SoundLayer.h"

namespace {

/// A float truncated towards zero into 32 bits; out of range gives the nearest end, NaN 0.
s32 truncateToInt(f32 value) {
    if (value != value)
        return 0;
    // Clamping comes before the cast because converting an out-of-range float to an integer is
    // undefined.
    if (value <= -2147483648.0f)
        return s32(-2147483647 - 1);
    if (value >= 2147483648.0f)
        return 2147483647;
    return s32(value);
}

}  // namespace

s32 SoundLayer::evaluateCurve(const rSoundRrd& curve, s32 input) {
    rSoundRrd::Point previous = {0, 0};
    for (u32 i = 0; i < rSoundRrd::kPointNum; ++i) {
        const rSoundRrd::Point point = curve.getPoint(i);
        if (input <= point.mInput) {
            // This also keeps the division below from dividing by zero.
            if (point.mInput == previous.mInput)
                return 0;
            // 64 bits hold the product before the division brings it back into range.
            const s64 rise = s64(point.mOutput - previous.mOutput) * (s64(input) - previous.mInput);
            return s32(previous.mOutput + rise / (point.mInput - previous.mInput));
        }
        previous = point;
    }
    return 0;
}

SoundLayer SoundLayer::evaluate(const rSoundWed::Layer& layer, s32 value) {
    const s32* x = layer.mX;
    const s64 inputSum = s64(x[0]) + x[1] + x[2] + x[3];
    if (inputSum == 0 || value < x[0])
        return {};
    u32 k = 0;
    if (value <= x[1])
        k = 1;
    else if (value <= x[2])
        k = 2;
    else if (value <= x[3])
        k = 3;
    else
        return {};
    // Slopes in floating point truncated to integers; the sums wrap at 32 and 16 bits.
    auto slope = [&](f32 from, f32 to) {
        return x[k] == x[k - 1] ? 0 : truncateToInt((from - to) / (f32(x[k - 1]) - f32(x[k])));
    };
    // With x 0 to 40 and volume 0 to 100 the slope 2.5 becomes 2, so value 10 gives 20.
    const s64 offset = s64(value) - x[k - 1];
    SoundLayer result;
    result.mIsAudible = true;
    result.mVolume = s32(u32(offset * slope(f32(layer.mVol[k - 1]), f32(layer.mVol[k])) + layer.mVol[k - 1]));
    const s16 p0 = s16(s16(layer.mSemitone[k - 1]) * 100 + s16(layer.mCent[k - 1]));
    const s16 p1 = s16(s16(layer.mSemitone[k]) * 100 + s16(layer.mCent[k]));
    const s16 pitch = s16(p0 + s16(offset * slope(f32(p0), f32(p1))));
    // Both parts keep the sign: -250 splits into -2 semitones and -50 cents.
    result.mSemitones = pitch / 100;
    result.mCents = pitch % 100;
    return result;
}
