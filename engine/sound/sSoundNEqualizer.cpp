/*
 * Runs audio blocks through a cascade of four second-order filters per channel. Setters store a
 * band's values and, while the band is on, redesign it at once: `design` turns them into five
 * coefficients and `buildMatrices` expands those into the block matrix that `process` multiplies
 * with. A band that is off holds identity coefficients, whatever values are stored for it, and
 * `process` relies on this when it skips such bands or runs them. The sample history per channel
 * and band outlives each block, so it is cleared at the switches that would otherwise let old
 * samples ring into new sound.
 */
#include "sSoundNEqualizer.h"

#include "SoundKernels.h"
#include "ZeProperty.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(sSoundN::MultiBandEQUnit, sSoundN::DSPUnit, Default)

namespace {

constexpr f64 kOmegaPerHz = 0.0001308997;  // 2π / 48000
constexpr f64 kShelfAlpha = 0.70710677;    // slope 1, and Q 0.70710677 for the pass filters

}  // namespace

sSoundN::MultiBandEQUnit::MultiBandEQUnit() {
    mIsEnable = 1;
    // Zeroed matrices would output silence, so each band needs a real identity before `process`
    // can run it alongside bands that are on.
    for (u32 band = 0; band < BandNum; ++band)
        setIdentity(band);
}

void sSoundN::MultiBandEQUnit::clearState() { std::memset(mState, 0, sizeof(mState)); }

void sSoundN::MultiBandEQUnit::setIdentity(u32 band) {
    mCoefficient[band][0] = 1.0f;
    for (u32 i = 1; i < 5; ++i)
        mCoefficient[band][i] = 0.0f;
    buildMatrices(band);
}

// Must follow every change of `mCoefficient`, since `process` reads only the matrices. With b0 =
// b1 = 0.5 and the rest 0, column 0 becomes 0.5, 0.5, 0, 0 and column 4 (x1) becomes 0.5, 0, 0, 0.
void sSoundN::MultiBandEQUnit::buildMatrices(u32 band) {
    // Column by column: the four outputs for a unit input sample, and for a unit state value.
    const f64 b0 = mCoefficient[band][0];
    const f64 b1 = mCoefficient[band][1];
    const f64 b2 = mCoefficient[band][2];
    const f64 na1 = mCoefficient[band][3];
    const f64 na2 = mCoefficient[band][4];
    // Runs the plain recursion for four samples. The filter is linear, so the responses to single
    // unit values, scaled by the real values and summed, give the exact block result.
    auto run = [&](const f64* x, f64 x1, f64 x2, f64 y1, f64 y2, f64* out) {
        for (u32 n = 0; n < 4; ++n) {
            const f64 y = b0 * x[n] + b1 * x1 + b2 * x2 + na1 * y1 + na2 * y2;
            x2 = x1;
            x1 = x[n];
            y2 = y1;
            y1 = y;
            out[n] = y;
        }
    };
    for (u32 j = 0; j < 4; ++j) {
        f64 impulse[4] = {};
        impulse[j] = 1.0;
        run(impulse, 0, 0, 0, 0, mMatrix[band][j]);
    }
    // With no input, each run shows what one history value alone contributes; the column order
    // must match `terms` in `process`.
    const f64 silence[4] = {};
    run(silence, 1, 0, 0, 0, mMatrix[band][4]);
    run(silence, 0, 1, 0, 0, mMatrix[band][5]);
    run(silence, 0, 0, 1, 0, mMatrix[band][6]);
    run(silence, 0, 0, 0, 1, mMatrix[band][7]);
}

// The band's biquad at 48 kHz from its frequency, its gain in decibels and its Q: a peaking filter, or on
// the low and high bands a shelf or a pass filter. A type the band cannot have leaves its filter as it was.
void sSoundN::MultiBandEQUnit::design(u32 band) {
    const s32 type = getType(band);
    const f64 omega = f64(mFrequency[band]) * kOmegaPerHz;
    const f64 cosine = std::cos(omega);
    const f64 sine = std::sin(omega);
    // The square root of the linear gain: +12 dB gives about 1.995, and the peaking filter reaches
    // a² ≈ 3.98 at its centre. At 0 dB a is 1, which makes numerator and denominator equal, so the
    // band passes sound unchanged.
    const f64 a = std::pow(10.0, f64(mGain[band]) / 40.0);
    f64 b0, b1, b2, a0, a1, a2;
    if (type == TypePeaking) {
        // Only the peaking filter uses the band's Q, and it divides by it, so Q must not be zero.
        const f64 alpha = sine / (2.0 * f64(mQ[band]));
        b0 = 1 + alpha * a;
        b1 = -2 * cosine;
        b2 = 1 - alpha * a;
        a0 = 1 + alpha / a;
        a1 = -2 * cosine;
        a2 = 1 - alpha / a;
    } else if ((type == TypeLowShelf && band == BandLow) || (type == TypeHighShelf && band == BandHigh)) {
        const f64 root = 2 * std::sqrt(a) * kShelfAlpha * sine;
        // One set of formulas serves both shelves; the sign mirrors the low shelf into the high
        // one.
        const f64 sign = type == TypeLowShelf ? 1.0 : -1.0;
        b0 = a * ((a + 1) - sign * (a - 1) * cosine + root);
        b1 = sign * 2 * a * ((a - 1) - sign * (a + 1) * cosine);
        b2 = a * ((a + 1) - sign * (a - 1) * cosine - root);
        a0 = (a + 1) + sign * (a - 1) * cosine + root;
        a1 = -sign * 2 * ((a - 1) + sign * (a + 1) * cosine);
        a2 = (a + 1) + sign * (a - 1) * cosine - root;
    } else if ((type == TypeHighPass && band == BandLow) || (type == TypeLowPass && band == BandHigh)) {
        const f64 alpha = kShelfAlpha * sine;
        // The pass filters ignore the band's gain. For the high-pass b0 + b1 + b2 is 0, which
        // blocks a constant signal; for the low-pass the sum equals a0 + a1 + a2, which passes it
        // at gain 1.
        const f64 edge = type == TypeHighPass ? 1 + cosine : 1 - cosine;
        b0 = edge / 2;
        b1 = type == TypeHighPass ? -edge : edge;
        b2 = edge / 2;
        a0 = 1 + alpha;
        a1 = -2 * cosine;
        a2 = 1 - alpha;
    } else {
        // A band just turned on with such a type therefore stays an identity, although its mask
        // bit is set.
        return;
    }
    // Dividing by a0 removes it from the recursion, and negating the feedback terms lets
    // `buildMatrices` add all five products.
    const f64 coefficients[5] = {b0 / a0, b1 / a0, b2 / a0, -a1 / a0, -a2 / a0};
    for (u32 i = 0; i < 5; ++i)
        mCoefficient[band][i] = f32(coefficients[i]);
    buildMatrices(band);
}

void sSoundN::MultiBandEQUnit::setBypass(bool bypass) {
    mIsBypass = bypass;
    // `process` returns early while bypassed, so the history dates from before the bypass.
    if (!bypass)
        clearState();
}

void sSoundN::MultiBandEQUnit::setEnable(bool enable) {
    mIsEnable = enable;
    if (!enable || mBandMask == 0)
        clearState();
}

// A band turned on is designed from its current settings; a band turned off becomes an identity filter.
// The filter state clears while the unit is off or has no band on.
void sSoundN::MultiBandEQUnit::setBandEnable(u32 band, bool enable) {
    if (band >= BandNum)
        return;
    const u32 bit = 1u << band;
    if (enable) {
        // Turning on a band that is already on changes nothing; its setters have kept the design
        // current.
        const bool wasOff = (mBandMask & bit) == 0;
        mBandMask |= bit;
        if (wasOff)
            design(band);
    } else {
        mBandMask &= ~bit;
        setIdentity(band);
    }
    if (!mIsEnable || mBandMask == 0)
        clearState();
}

void sSoundN::MultiBandEQUnit::setFrequency(u32 band, f32 hz) {
    if (band >= BandNum)
        return;
    // Stored even while the band is off, to be used when it is turned on.
    mFrequency[band] = hz;
    if (isBandEnable(band))
        design(band);
}

void sSoundN::MultiBandEQUnit::setGain(u32 band, f32 decibels) {
    if (band >= BandNum)
        return;
    mGain[band] = decibels;
    if (isBandEnable(band))
        design(band);
}

void sSoundN::MultiBandEQUnit::setQ(u32 band, f32 q) {
    if (band >= BandNum)
        return;
    mQ[band] = q;
    if (isBandEnable(band))
        design(band);
}

void sSoundN::MultiBandEQUnit::setType(u32 band, s32 type) {
    // The two middle bands have no type, so for them the call does nothing.
    if (band == BandLow)
        mLowType = type;
    else if (band == BandHigh)
        mHighType = type;
    else
        return;
    if (isBandEnable(band))
        design(band);
}

void sSoundN::MultiBandEQUnit::setBand(u32 band, bool enable, f32 hz, f32 decibels, f32 q, s32 type) {
    if (band >= BandNum)
        return;
    // This may design the band from its old values, or skip the design if it was already on; the
    // `design` call at the end applies the new ones either way.
    setBandEnable(band, enable);
    mFrequency[band] = hz;
    mGain[band] = decibels;
    mQ[band] = q;
    if (band == BandLow)
        mLowType = type;
    else if (band == BandHigh)
        mHighType = type;
    if (enable)
        design(band);
}

// Filters each channel in place on the output, band after band, four samples at a time through the band's
// matrices; frames past a multiple of four pass unfiltered. With at most one band on, the bands that are off
// (identity filters) are skipped.
SampleBufferList* sSoundN::MultiBandEQUnit::process(u32 frames) {
    // The result is the source list itself here, so callers must read the returned list rather
    // than assume the output was filled.
    if (!isActive())
        return mpSource;
    if (!mpOutput || !mpSource)
        return mpOutput;
    // Clearing the lowest set bit leaves zero only for a single band: 0100 & 0011 = 0, but 0110 &
    // 0101 = 0100.
    const bool isSingle = (mBandMask & (mBandMask - 1)) == 0;
    mpOutput->mNum = mpSource->mNum;
    for (u32 c = 0; c < mpSource->mNum && c < kChannelMax; ++c) {
        f32* y = mpOutput->mBuffer[c].mpData;
        // Source and output may share buffers, in which case the samples are already in place.
        if (y != mpSource->mBuffer[c].mpData)
            soundScaledCopy(y, mpSource->mBuffer[c].mpData, frames, 1.0f);
        for (u32 band = 0; band < BandNum; ++band) {
            if (isSingle && !isBandEnable(band))
                continue;
            const f64(*matrix)[4] = mMatrix[band];
            f64* s = mState[c][band];
            // With 10 frames, blocks start at 0 and 4, and samples 8 and 9 stay as copied.
            for (u32 i = 0; i + 4 <= frames; i += 4) {
                // Taken before the stores below overwrite `y`, because the new history needs the
                // original inputs.
                const f64 terms[8] = {y[i], y[i + 1], y[i + 2], y[i + 3], s[0], s[1], s[2], s[3]};
                __m128d low = _mm_setzero_pd();
                __m128d high = _mm_setzero_pd();
                for (u32 j = 0; j < 8; ++j) {
                    const __m128d term = _mm_set1_pd(terms[j]);
                    // `_mm_load_pd` needs 16-byte alignment, which `alignas(16)` on `mMatrix` and
                    // its 32-byte columns provide.
                    low = _mm_add_pd(low, _mm_mul_pd(_mm_load_pd(&matrix[j][0]), term));
                    high = _mm_add_pd(high, _mm_mul_pd(_mm_load_pd(&matrix[j][2]), term));
                }
                _mm_storel_pi(reinterpret_cast<__m64*>(y + i), _mm_cvtpd_ps(low));
                _mm_storel_pi(reinterpret_cast<__m64*>(y + i + 2), _mm_cvtpd_ps(high));
                // The history runs newest first. The outputs are kept from the double sums, not
                // from the samples rounded to float.
                s[0] = terms[3];
                s[1] = terms[2];
                s[2] = _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
                s[3] = _mm_cvtsd_f64(high);
            }
        }
    }
    return mpOutput;
}

// The band is a template parameter because the accessors are passed as compile-time member
// pointers. `names` holds enable, type, frequency, Q and gain in that order; the type slot is not
// read when `hasType` is false.
template <u32 Band>
void sSoundN::MultiBandEQUnit::registerBand(ZePropertyList& list, const char* group, const char* const* names,
                                            bool hasType) {
    using P = ZeProperty;
    using Self = MultiBandEQUnit;
    list.addGroup(this, group);
    list.add(P(names[0], P::TypeBool, 0, this, zePropertyGetter<&Self::getBandEnableOf<Band>>,
               zePropertySetter<&Self::setBandEnableOf<Band>>));
    if (hasType)
        list.add(P(names[1], P::TypeU32, 0, this, zePropertyGetter<&Self::getTypeOf<Band>>,
                   zePropertySetter<&Self::setTypeOf<Band>>));
    list.add(P(names[2], P::TypeF32, 0, this, zePropertyGetter<&Self::getFrequencyOf<Band>>,
               zePropertySetter<&Self::setFrequencyOf<Band>>));
    list.add(P(names[3], P::TypeF32, 0, this, zePropertyGetter<&Self::getQOf<Band>>,
               zePropertySetter<&Self::setQOf<Band>>));
    list.add(P(names[4], P::TypeF32, 0, this, zePropertyGetter<&Self::getGainOf<Band>>,
               zePropertySetter<&Self::setGainOf<Band>>));
    list.addGroupEnd(this);
}

void sSoundN::MultiBandEQUnit::registerProperties(ZePropertyList& list) {
    DSPUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("Bypass", P::TypeBool, 0, this, zePropertyGetter<&MultiBandEQUnit::isBypass>,
               zePropertySetter<&MultiBandEQUnit::setBypass>));
    list.add(P("Enable", P::TypeBool, 0, this, zePropertyGetter<&MultiBandEQUnit::isEnable>,
               zePropertySetter<&MultiBandEQUnit::setEnable>));
    static constexpr const char* kLow[] = {"LowEnable", "LowType", "LowFreq", "LowQ", "LowGain"};
    static constexpr const char* kMidLow[] = {"MidLowEnable", "", "MidLowFreq", "MidLowQ", "MidLowGain"};
    static constexpr const char* kMidHigh[] = {"MidHighEnable", "", "MidHighFreq", "MidHighQ", "MidHighGain"};
    static constexpr const char* kHigh[] = {"HighEnable", "HighType", "HighFreq", "HighQ", "HighGain"};
    registerBand<BandLow>(list, "Low", kLow, true);
    registerBand<BandMidLow>(list, "MidLow", kMidLow, false);
    registerBand<BandMidHigh>(list, "MidHigh", kMidHigh, false);
    registerBand<BandHigh>(list, "High", kHigh, true);
}
