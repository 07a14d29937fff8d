#pragma once
// The four-band equaliser: Low, MidLow, MidHigh and High biquads designed at 48 kHz, four samples per step
// from block matrices.
#include "sSoundNDsp.h"

class sSoundN::MultiBandEQUnit : public DSPUnit {
    ZE_CLASS(MultiBandEQUnit, DSPUnit)
public:
    enum Band : u32 { BandLow, BandMidLow, BandMidHigh, BandHigh, BandNum };
    enum Type : s32 {
        TypePeaking = 0,
        TypeLowShelf = 1,   // Low band
        TypeHighPass = 2,   // Low band
        TypeHighShelf = 3,  // High band
        TypeLowPass = 4,    // High band
    };

    MultiBandEQUnit();

    void registerProperties(ZePropertyList& list) override;
    u32 getChannelNum() const override { return mChannelNum; }
    /// Filters the source buffers into the output; the source buffers unchanged when bypassed, disabled or
    /// with no band on.
    SampleBufferList* process(u32 frames) override;
    void setSourceBuffers(SampleBufferList* source) override { mpSource = source; }

    /// Switching bypass off clears every filter state.
    void setBypass(bool bypass);
    /// Off, or on with no band on, clears every filter state.
    void setEnable(bool enable);
    /// On designs a band that was off; off makes it the identity.
    void setBandEnable(u32 band, bool enable);
    void setFrequency(u32 band, f32 hz);
    void setGain(u32 band, f32 decibels);
    void setQ(u32 band, f32 q);
    /// Low band: 0 peaking, 1 low shelf, 2 high-pass; High band: 0 peaking, 3 high shelf, 4 low-pass.
    void setType(u32 band, s32 type);
    /// The sound system's band command: enable, then every value, then the design.
    void setBand(u32 band, bool enable, f32 hz, f32 decibels, f32 q, s32 type);
    void setChannelNum(u32 count) { mChannelNum = count; }
    /// Clears every filter state.
    void clearState();

    bool isBypass() const { return mIsBypass != 0; }
    bool isEnable() const override { return mIsEnable != 0; }
    u32 getBandMask() const { return mBandMask; }
    bool isBandEnable(u32 band) const { return (mBandMask >> band) & 1; }
    f32 getFrequency(u32 band) const { return mFrequency[band]; }
    f32 getGain(u32 band) const { return mGain[band]; }
    s32 getType(u32 band) const {
        return band == BandLow ? mLowType : (band == BandHigh ? mHighType : TypePeaking);
    }
    /// A unit that filters: not bypassed, enabled, with a band on.
    bool isActive() const { return !mIsBypass && mIsEnable && mBandMask != 0; }
    /// b0, b1, b2, −a1, −a2 of a band.
    const f32* getCoefficients(u32 band) const { return mCoefficient[band]; }

private:
    /// Designs the band from its type, frequency, gain and Q; an unknown type leaves it as it was.
    void design(u32 band);
    /// The identity: b0 = 1, the rest 0.
    void setIdentity(u32 band);
    void buildMatrices(u32 band);

    template <u32 Band>
    bool getBandEnableOf() const {
        return isBandEnable(Band);
    }
    template <u32 Band>
    void setBandEnableOf(bool enable) {
        setBandEnable(Band, enable);
    }
    template <u32 Band>
    u32 getTypeOf() const {
        return u32(getType(Band));
    }
    template <u32 Band>
    void setTypeOf(u32 type) {
        setType(Band, s32(type));
    }
    template <u32 Band>
    f32 getFrequencyOf() const {
        return mFrequency[Band];
    }
    template <u32 Band>
    void setFrequencyOf(f32 hz) {
        setFrequency(Band, hz);
    }
    template <u32 Band>
    f32 getQOf() const {
        return mQ[Band];
    }
    template <u32 Band>
    void setQOf(f32 q) {
        setQ(Band, q);
    }
    template <u32 Band>
    f32 getGainOf() const {
        return mGain[Band];
    }
    template <u32 Band>
    void setGainOf(f32 decibels) {
        setGain(Band, decibels);
    }
    template <u32 Band>
    void registerBand(ZePropertyList& list, const char* group, const char* const* names, bool hasType);

    f32 mCoefficient[BandNum][5] = {};  // b0, b1, b2, -a1, -a2
    // [band][column][output]: columns 0-3 weigh the four new samples, 4-7 the state x1, x2, y1, y2. Kept in
    // double so that the sums keep the precision of the recursion.
    alignas(16) f64 mMatrix[BandNum][8][4] = {};
    f64 mState[kChannelMax][BandNum][4] = {};  // x[n-1], x[n-2], y[n-1], y[n-2]
    f32 mFrequency[BandNum] = {100.0f, 400.0f, 1000.0f, 4000.0f};
    f32 mGain[BandNum] = {};
    f32 mQ[BandNum] = {0.70710677f, 0.70710677f, 0.70710677f, 0.70710677f};
    u32 mChannelNum = 0;
    SampleBufferList* mpSource = nullptr;
    u8 mIsBypass = 0;
    u8 mIsEnable = 0;
    u32 mBandMask = 0;
    s32 mLowType = TypePeaking;
    s32 mHighType = TypePeaking;
};
