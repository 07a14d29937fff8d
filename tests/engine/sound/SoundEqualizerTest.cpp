/*
 * Checks the four-band equaliser against reference biquads, by the level it gives to sines, and
 * through its switches and published properties. The unit takes its input from buffers set on it
 * rather than from another unit, so a test fills the source buffers, calls beginFrame and pulls a
 * block with getOutput. filter does this over a whole signal, and gainOf builds on it to turn a
 * sine's change in energy into decibels.
 */
#include "SoundDspSupport.h"
#include "SoundTestSupport.h"
#include "ZeProperty.h"
#include "sSoundNEqualizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using EQ = sSoundN::MultiBandEQUnit;

/// Runs the equaliser in place over one channel of a signal, block by block; the filtered signal.
std::vector<f32> filter(EQ& eq, const std::vector<f32>& signal) {
    // One list is both source and output, so the unit overwrites its input. The buffers live only
    // for this call, so buffers must be set on the unit again before it is next run, as another
    // call of filter does.
    TestBuffers buffers(1, kFrames);
    eq.setSourceBuffers(buffers.list());
    eq.setOutput(buffers.list());
    eq.setChannelNum(1);
    std::vector<f32> out;
    // Only whole blocks are run: a shorter remainder is dropped, and a signal under 240 samples
    // gives an empty result.
    for (size_t at = 0; at + kFrames <= signal.size(); at += kFrames) {
        std::copy(signal.begin() + long(at), signal.begin() + long(at + kFrames), buffers.data(0));
        eq.beginFrame();
        const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&eq, kFrames);
        out.insert(out.end(), list->mBuffer[0].mpData, list->mBuffer[0].mpData + kFrames);
        eq.endFrame();
    }
    return out;
}

/// The level change in dB of a steady sine through the equaliser, measured over its second half.
f64 gainOf(EQ& eq, f32 hz) {
    const std::vector<f32> sine = sineSignal(48000, {hz}, 0.25f)[0];
    const std::vector<f32> out = filter(eq, sine);
    f64 in = 0.0;
    f64 filtered = 0.0;
    // The first half is left out so that the filter's start-up does not count. The sums are
    // energies, hence 10 * log10: a gain of 6 dB is an energy ratio of about 3.98.
    for (size_t i = out.size() / 2; i < out.size(); ++i) {
        in += f64(sine[i]) * sine[i];
        filtered += f64(out[i]) * out[i];
    }
    return 10.0 * std::log10(filtered / in);
}

}  // namespace

TEST(SoundEqualizer, blockMatricesEqualDirectFormBiquadsBandByBand) {
    // The mask holds one bit per band. 0xF has all four on; 0x4 leaves only BandMidHigh.
    for (u32 mask : {0xFu, 0x4u}) {
        SCOPED_TRACE(testing::Message() << "bands " << mask);
        EQ eq;
        eq.setBand(EQ::BandLow, true, 150.0f, 4.0f, 0.7f, EQ::TypeLowShelf);
        eq.setBand(EQ::BandMidLow, mask == 0xF, 500.0f, -6.0f, 2.0f, 0);
        eq.setBand(EQ::BandMidHigh, true, 2500.0f, 3.0f, 1.0f, 0);
        eq.setBand(EQ::BandHigh, true, 9000.0f, 0.0f, 0.7f, EQ::TypeLowPass);
        // These two bands were designed while on and are now switched off, so a band's settings
        // alone must not keep it in the mask.
        if (mask == 0x4) {
            eq.setBandEnable(EQ::BandLow, false);
            eq.setBandEnable(EQ::BandHigh, false);
        }
        EXPECT_EQ(eq.getBandMask(), mask);
        const std::vector<f32> input[2] = {testNoise(kFrames * 8, 11), testNoise(kFrames * 8, 12)};
        TestBuffers source(2, kFrames);
        TestBuffers out(2, kFrames);
        eq.setSourceBuffers(source.list());
        eq.setOutput(out.list());
        eq.setChannelNum(2);
        std::vector<f32> actual[2];
        for (u32 b = 0; b < 8; ++b) {
            for (u32 c = 0; c < 2; ++c)
                std::copy(input[c].begin() + b * kFrames, input[c].begin() + (b + 1) * kFrames,
                          source.data(c));
            eq.beginFrame();
            const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&eq, kFrames);
            ASSERT_EQ(list, out.list());
            for (u32 c = 0; c < 2; ++c)
                actual[c].insert(actual[c].end(), out.data(c), out.data(c) + kFrames);
            eq.endFrame();
        }
        for (u32 c = 0; c < 2; ++c) {
            // Direct-form-I biquads band after band, in double so the reference itself does not drift.
            std::vector<f64> signal(input[c].begin(), input[c].end());
            // Bands that are off are not skipped here, so with mask 0x4 the comparison relies on
            // getCoefficients giving them values that leave the signal unchanged.
            for (u32 band = 0; band < EQ::BandNum; ++band) {
                const f32* k = eq.getCoefficients(band);
                f64 x1 = 0, x2 = 0, y1 = 0, y2 = 0;
                for (f64& sample : signal) {
                    // The feedback terms are added, so k[3] and k[4] already carry their negative
                    // sign.
                    const f64 y = k[0] * sample + k[1] * x1 + k[2] * x2 + k[3] * y1 + k[4] * y2;
                    // The older value moves first, and sample is replaced last because x1 needs
                    // the unfiltered input. The replaced signal is then the input of the next
                    // band.
                    x2 = x1;
                    x1 = sample;
                    y2 = y1;
                    y1 = y;
                    sample = y;
                }
            }
            for (size_t i = 0; i < signal.size(); ++i)
                ASSERT_NEAR(actual[c][i], signal[i], 1e-6) << "channel " << c << " sample " << i;
        }
    }
}

TEST(SoundEqualizer, designsChangeRealSinesByTheirGains) {
    EQ peak;
    peak.setBand(EQ::BandMidHigh, true, 1000.0f, 6.0f, 1.0f, 0);
    EXPECT_NEAR(gainOf(peak, 1000.0f), 6.0, 0.1);
    // A fresh unit keeps the first sine's filter state out of the second measurement.
    EQ peakAgain;
    peakAgain.setBand(EQ::BandMidHigh, true, 1000.0f, 6.0f, 1.0f, 0);
    EXPECT_NEAR(gainOf(peakAgain, 100.0f), 0.0, 0.5);

    // A Low band of type 2 is a high-pass at its frequency whatever its gain and Q.
    for (const auto& [gain, q] : {std::pair<f32, f32>{0.0f, 0.7f}, {12.0f, 5.0f}, {-12.0f, 0.2f}}) {
        EQ highPass;
        highPass.setBand(EQ::BandLow, true, 200.0f, gain, q, EQ::TypeHighPass);
        // 50 Hz lies two octaves below the corner, where a second-order high-pass is down by about
        // 24 dB.
        EXPECT_LT(gainOf(highPass, 50.0f), -20.0) << gain << " " << q;
    }
    // A High band of type 3 is a shelf that ignores its Q; an unknown type leaves the band as it was.
    EQ shelf;
    shelf.setBand(EQ::BandHigh, true, 5000.0f, 6.0f, 0.5f, EQ::TypeHighShelf);
    // The five coefficients are copied, because a kept pointer could show the later values and
    // make the comparison meaningless.
    const std::vector<f32> first(shelf.getCoefficients(EQ::BandHigh),
                                 shelf.getCoefficients(EQ::BandHigh) + 5);
    shelf.setQ(EQ::BandHigh, 4.0f);
    EXPECT_EQ(std::vector<f32>(shelf.getCoefficients(EQ::BandHigh), shelf.getCoefficients(EQ::BandHigh) + 5),
              first);
    shelf.setType(EQ::BandHigh, 7);
    EXPECT_EQ(std::vector<f32>(shelf.getCoefficients(EQ::BandHigh), shelf.getCoefficients(EQ::BandHigh) + 5),
              first);
    // 15 kHz is far enough above the 5 kHz corner to show the full shelf gain, and the ignored Q
    // and rejected type must not have disturbed it.
    EXPECT_NEAR(gainOf(shelf, 15000.0f), 6.0, 0.3);
}

TEST(SoundEqualizer, inactiveUnitsHandBackTheirSourceAndBypassStartsClean) {
    TestBuffers source(1, kFrames);
    TestBuffers out(1, kFrames);
    const std::vector<f32> noise = testNoise(kFrames, 13);
    std::copy(noise.begin(), noise.end(), source.data(0));
    EQ eq;
    eq.setSourceBuffers(source.list());
    eq.setOutput(out.list());
    eq.setChannelNum(1);
    eq.beginFrame();
    EXPECT_EQ(sSoundN::DSPUnit::getOutput(&eq, kFrames), source.list());  // no band on
    eq.setBand(EQ::BandMidLow, true, 800.0f, 9.0f, 1.5f, 0);
    eq.setBypass(true);
    eq.beginFrame();
    EXPECT_EQ(sSoundN::DSPUnit::getOutput(&eq, kFrames), source.list());
    // Handing back the source also means leaving its samples untouched.
    EXPECT_EQ(std::vector<f32>(source.data(0), source.data(0) + kFrames), noise);
    eq.setBypass(false);
    eq.setEnable(false);
    eq.beginFrame();
    EXPECT_EQ(sSoundN::DSPUnit::getOutput(&eq, kFrames), source.list());
    eq.setEnable(true);

    // Bypass switched off starts from cleared filter state: the unit then filters as a fresh one does.
    const std::vector<f32> signal = testNoise(kFrames * 4, 14);
    // This run leaves filter memory behind in eq. If it survived the bypass toggle, the first
    // samples of the next run would differ from those of the fresh unit.
    filter(eq, signal);
    eq.setBypass(true);
    eq.setBypass(false);
    EQ fresh;
    fresh.setBand(EQ::BandMidLow, true, 800.0f, 9.0f, 1.5f, 0);
    // Equal coefficients and equal starting state lead to the same arithmetic, so the results are
    // compared without a tolerance.
    EXPECT_EQ(filter(eq, signal), filter(fresh, signal));
}

TEST(SoundEqualizer, publishesItsSwitchesAndBandsThroughAccessors) {
    EQ eq;
    ZePropertyList list;
    // The entries read and write eq itself, so values set through the list must show up in the
    // unit's getters. eq is declared first and therefore outlives the list.
    eq.registerProperties(list);
    const struct {
        const char* mName;
        f32 mValue;
    } floats[] = {{"LowFreq", 120.0f}, {"MidLowQ", 1.5f}, {"MidHighGain", -3.0f}, {"HighFreq", 6000.0f}};
    for (const auto& f : floats) {
        ZeProperty* entry = list.find(f.mName);
        ASSERT_NE(entry, nullptr) << f.mName;
        // Names are the band's prefix followed by the setting, and the value must read back
        // unchanged.
        entry->setF32(f.mValue);
        EXPECT_EQ(entry->getF32(), f.mValue) << f.mName;
    }
    EXPECT_EQ(eq.getFrequency(EQ::BandLow), 120.0f);
    EXPECT_EQ(eq.getGain(EQ::BandMidHigh), -3.0f);
    list.find("HighEnable")->setU8(1);
    EXPECT_TRUE(eq.isBandEnable(EQ::BandHigh));
    list.find("LowType")->setU32(2);
    EXPECT_EQ(eq.getType(EQ::BandLow), 2);
    list.find("Bypass")->setU8(1);
    EXPECT_TRUE(eq.isBypass());
    // Only the outer bands offer a choice of type, so the middle ones must not publish one.
    EXPECT_EQ(list.find("MidLowType"), nullptr);
    for (const char* group : {"Low", "MidLow", "MidHigh", "High"})
        EXPECT_EQ(list.findTyped(group, ZeProperty::TypeGroup) != nullptr, true) << group;
    EXPECT_TRUE(ZeClassInfo::findByName("sSoundN::MultiBandEQUnit"));
    EXPECT_TRUE(ZeClassInfo::findByName("sSoundN::DSPUnit"));
}
