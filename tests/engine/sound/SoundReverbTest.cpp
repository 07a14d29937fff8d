/*
 * Feeds parameter records to the reverb and checks both the settings it derives and the sound it
 * makes. Each test fills a Param, hands it to the three units through apply(), then either reads a
 * unit's settings or runs impulse() on one unit and measures the samples. The units share one send
 * and one output buffer, so they are run one at a time. Settings stay in a unit until a later
 * apply() replaces them, and the quality test relies on that.
 */
#include "SoundDspSupport.h"
#include "SoundTestSupport.h"
#include "sSoundNReverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Reverb = sSoundN::ReverbUnit;
using Param = sSoundN::ReverbParam;

/// Three reverb units as the sound system holds them, reading one mono send and writing one output.
class SoundReverb : public SoundHeapTest {
protected:
    void SetUp() override {
        SoundHeapTest::SetUp();
        for (auto& unit : mUnits) {
            unit = std::make_unique<Reverb>();
            unit->setSourceBuffers(mSend.list());
            unit->setOutput(mOut.list());
        }
    }
    // The units are destroyed before the base fixture takes down what it set up, the reverse order
    // of SetUp().
    void TearDown() override {
        for (auto& unit : mUnits)
            unit.reset();
        SoundHeapTest::TearDown();
    }
    void apply(const Param& param, u32 quality, u32 channels) {
        Reverb* units[3] = {mUnits[0].get(), mUnits[1].get(), mUnits[2].get()};
        sSoundN::applyReverb(units, param, quality, channels);
    }
    /// Unit `index`'s output for an impulse of 1.0 sent at the first sample, over `blocks` blocks.
    std::vector<f32> impulse(u32 index, u32 blocks) {
        Reverb& unit = *mUnits[index];
        // The reset comes first so that echoes of an earlier impulse() in the same test don't leak
        // into this one.
        unit.reset();
        std::vector<f32> out;
        for (u32 b = 0; b < blocks; ++b) {
            // The shared send is cleared for every block, or the 1.0 would sound again at the
            // start of each.
            std::fill(mSend.data(0), mSend.data(0) + kFrames, 0.0f);
            if (b == 0)
                mSend.data(0)[0] = 1.0f;
            unit.beginFrame();
            const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&unit, kFrames);
            // A null list counts as a block of silence, so an index in the result is the delay in
            // samples whatever the unit returns.
            for (u32 i = 0; i < kFrames; ++i)
                out.push_back(list ? list->mBuffer[0].mpData[i] : 0.0f);
            unit.endFrame();
        }
        return out;
    }

    TestBuffers mSend{1, kFrames};
    TestBuffers mOut{1, kFrames};
    std::unique_ptr<Reverb> mUnits[3];
};

// A silent signal gives its length, so silence can't pass for a sound at sample 0.
size_t firstSound(const std::vector<f32>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0.0f)
            return i;
    }
    return samples.size();
}

TEST_F(SoundReverb, theDefaultRecordGivesTheGoldenDelaysAndGains) {
    apply(Param(), 2, 2);
    const Reverb& unit = *mUnits[0];
    EXPECT_EQ(unit.getPreDelay(), 30.0f);
    EXPECT_EQ(unit.getRoomSize(), 30.0f);
    // At 48 samples per millisecond the pre-delay of 30 ms is 1440 samples, and the first tap
    // comes 28 later.
    const s32 taps[4] = {1468, 1814, 2851, 3542};
    const u32 combs[4] = {1454, 1627, 2145, 2491};
    // Each gain makes its line fall by 60 dB in one second: 10^(-3 * 1454 / 48000) is 0.8112 for
    // the shortest line. A longer line goes round less often, so it has to lose more on each pass.
    const f32 gains[4] = {0.8112f, 0.7912f, 0.7344f, 0.6987f};
    for (u32 k = 0; k < 4; ++k) {
        EXPECT_EQ(unit.getEarlyReflections().getTapDelay(k), taps[k]) << k;
        EXPECT_EQ(unit.getCombBank().getDelay(k), combs[k]) << k;
        EXPECT_NEAR(unit.getCombBank().getGain(k), gains[k], 0.0001f) << k;
    }
    EXPECT_EQ(unit.getLatePreDelay().getDelay(), 1920u);
    EXPECT_EQ(unit.getAllPass(0).getDelay(), 208u);
    EXPECT_EQ(unit.getAllPass(1).getDelay(), 240u);
    EXPECT_FLOAT_EQ(unit.getAllPass(0).getGain(), 0.99f);
    EXPECT_FLOAT_EQ(unit.getCombBank().getDamping(), 0.6f);
    // Unit 1 spreads by half the diffusion in milliseconds and a twentieth of it in room size.
    EXPECT_FLOAT_EQ(mUnits[1]->getPreDelay(), 32.5f);
    // The default diffusion is 5, which makes the pre-delay 30 + 2.5 and the room size 30 + 0.25.
    EXPECT_FLOAT_EQ(mUnits[1]->getRoomSize(), 30.25f);
}

TEST_F(SoundReverb, recordValuesAreClampedAndRoomSizesSetTheCombs) {
    // Room size is held between 10 and 60, so 5 gives the lines of 10 and 90 those of 60. In
    // between, lengths grow in proportion: 30 gives 1454 for the first line and 60 gives 2908.
    const struct {
        f32 mRoom;
        u32 mCombs[4];
    } rooms[] = {{10.0f, {484, 542, 715, 830}},
                 {60.0f, {2908, 3254, 4291, 4982}},
                 {5.0f, {484, 542, 715, 830}},
                 {90.0f, {2908, 3254, 4291, 4982}}};
    for (const auto& r : rooms) {
        Param param;
        param.mRoomSize = r.mRoom;
        param.mDiffusion = 0;
        apply(param, 1, 2);
        for (u32 k = 0; k < 4; ++k)
            EXPECT_EQ(mUnits[0]->getCombBank().getDelay(k), r.mCombs[k]) << r.mRoom << " line " << k;
    }
    Param param;
    // Apart from the diffusion, these values lie outside their ranges, so the getters show the
    // limits: a reverb time of 10 seconds stops at 4000 ms.
    param.mInitialDelayTime = 0.0f;
    param.mDiffusion = 0;
    param.mReverbTime = 10.0f;
    param.mReverbDelayTime = 0.5f;
    param.mDensity = 2.0f;
    param.mERFRBalance = -1.0f;
    param.mHighDamp = 3.0f;
    apply(param, 1, 2);
    EXPECT_EQ(mUnits[0]->getPreDelay(), 5.0f);
    EXPECT_EQ(mUnits[0]->getReverbTime(), 4000.0f);
    EXPECT_EQ(mUnits[0]->getReverbDelay(), 100.0f);
    EXPECT_FLOAT_EQ(mUnits[0]->getDensity(), 0.99f);
    EXPECT_EQ(mUnits[0]->getERFRBalance(), 0.0f);
    EXPECT_EQ(mUnits[0]->getHighDamp(), 1.0f);
}

TEST_F(SoundReverb, qualityChoosesTheUnitsAndTheirChannels) {
    // A mask has one bit per output channel: 55 is channels 0, 1, 2, 4 and 5, 17 is 0 and 4, 34 is
    // 1 and 5. Masks are compared only for units that are on, so the others mean nothing in their
    // row.
    const struct {
        u32 mQuality;
        u32 mChannels;
        bool mOn[3];
        u32 mMask[2];
    } cases[] = {
        {0, 2, {false, false, false}, {55, 55}}, {1, 2, {true, false, false}, {55, 55}},
        {2, 2, {true, true, false}, {17, 34}},   {2, 6, {true, true, true}, {1, 2}},
        {1, 6, {true, false, false}, {55, 2}},
    };
    // The same units go through all rows, so the last row, which follows one with all three on,
    // also proves that units are switched off again.
    for (const auto& c : cases) {
        apply(Param(), c.mQuality, c.mChannels);
        SCOPED_TRACE(testing::Message() << "quality " << c.mQuality << " on " << c.mChannels << " channels");
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(mUnits[i]->isOn(), c.mOn[i]) << "unit " << i;
        if (c.mOn[0]) {
            EXPECT_EQ(mUnits[0]->getMask(), c.mMask[0]);
        }
        if (c.mOn[1]) {
            EXPECT_EQ(mUnits[1]->getMask(), c.mMask[1]);
        }
        if (c.mOn[2]) {
            EXPECT_EQ(mUnits[2]->getMask(), 48u);
        }
    }
    // Quality 3 leaves units 1 and 2 as they were.
    apply(Param(), 2, 6);
    Param quiet;
    quiet.mOutputLevel = 0.5f;
    apply(quiet, 3, 6);
    EXPECT_TRUE(mUnits[2]->isOn());
    EXPECT_EQ(mUnits[2]->getMask(), 48u);
    EXPECT_EQ(mUnits[2]->getLevel(), 1.0f);
    // Output gains are spread over the mask at reset.
    mUnits[1]->reset();
    // Mask 2 has a single bit, so channel 1 gets the whole gain. Mask 55 below has five, which
    // leaves 1/5 for each, and channel 3 is not among them.
    EXPECT_EQ(mUnits[1]->getOutputGain(1), 1.0f);
    EXPECT_EQ(mUnits[1]->getOutputGain(0), 0.0f);
    apply(Param(), 1, 2);
    mUnits[0]->reset();
    EXPECT_FLOAT_EQ(mUnits[0]->getOutputGain(4), 0.2f);
    EXPECT_EQ(mUnits[0]->getOutputGain(3), 0.0f);
}

TEST_F(SoundReverb, anImpulseComesOutAtTheFirstTapThenTheTail) {
    Param param;
    param.mOutputLevel = 0.8f;
    apply(param, 1, 2);
    const std::vector<f32> both = impulse(0, 40);
    EXPECT_EQ(firstSound(both), 1468u);
    // The factors are the early share at the default balance, the gain of one tap out of four, and
    // the output level.
    EXPECT_FLOAT_EQ(both[1468], 0.5f * 0.25f * 0.8f);

    param.mERFRBalance = 1.0f;
    apply(param, 1, 2);
    const std::vector<f32> early = impulse(0, 40);
    for (size_t i = 0; i < early.size(); ++i) {
        const bool isTap = i == 1468 || i == 1814 || i == 2851 || i == 3542;
        ASSERT_EQ(early[i] != 0.0f, isTap) << i;
    }
    EXPECT_FLOAT_EQ(early[3542], 0.25f * 0.8f);

    // A comb line is silent until its first pass is complete. The all-pass sections let part of
    // the signal straight through, so their 208 and 240 samples don't delay the first sound.
    param.mERFRBalance = 0.0f;
    apply(param, 1, 2);
    const std::vector<f32> late = impulse(0, 40);
    // The tail starts after the late pre-delay and the shortest comb line.
    EXPECT_EQ(firstSound(late), 1920u + 1454u);
}

TEST_F(SoundReverb, theUndampedTailFallsSixtyDecibelsOverTheReverbTime) {
    // The all-pass sections are made plain delays (density 0), so only the combs shape the decay.
    Param param;
    param.mERFRBalance = 0.0f;
    param.mHighDamp = 1.0f;
    param.mDensity = 0.0f;
    apply(param, 1, 2);
    const std::vector<f32> tail = impulse(0, 400);  // two seconds
    // By 200 ms every comb line is sounding: the longest first answers after 1920 + 208 + 240 +
    // 2491 samples, about 101 ms. The last window ends at 1,400 ms, well inside the tail.
    auto windowEnergy = [&tail](u32 startMs) {
        f64 energy = 0.0;
        for (u32 i = startMs * 48; i < (startMs + 50) * 48; ++i)
            energy += f64(tail[i]) * tail[i];
        return energy;
    };
    // Averaged over a few windows against the same windows one reverb time (1,000 ms) later.
    f64 early = 0.0;
    f64 late = 0.0;
    for (u32 start = 200; start < 400; start += 50) {
        early += windowEnergy(start);
        late += windowEnergy(start + 1000);
    }
    // These are energies, so the factor is 10 and -60 dB means a millionth. The 3 dB leave room
    // for echoes that fall differently into the two groups of windows.
    EXPECT_NEAR(10.0 * std::log10(late / early), -60.0, 3.0);
}

}  // namespace
