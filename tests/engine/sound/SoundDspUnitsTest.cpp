/*
 * Drives the low-pass, mix, delay, early reflection, comb bank, all-pass and pitch units block by
 * block and compares them with plain loops that compute the same result sample by sample. A
 * TestPort or TestSignalUnit supplies the input, and the unit writes into a TestBuffers. Each
 * block follows one order: step the port if there is one, call beginFrame, pull with getOutput,
 * copy the samples out, call endFrame. Since state must carry over from block to block, the
 * expected signal is computed over the whole input with no block borders.
 */
#include "AdpcmDecoder.h"
#include "SoundDspSupport.h"
#include "SoundKernels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Six blocks of 240 frames make 1,440 samples, longer than the longest delay used below, 999.
constexpr u32 kBlocks = 6;

// The sizes are compared first so that the loop cannot index past the shorter vector. A failed
// ASSERT leaves only this helper, and the calling test goes on. A tolerance of 0 demands equal
// values.
void expectNear(const std::vector<f32>& actual, const std::vector<f32>& expected, f32 tolerance,
                const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], tolerance) << what << " at sample " << i;
}

}  // namespace

TEST(SoundDspUnit, lowPassBlocksFollowTheRecursion) {
    const std::vector<f32> left = testNoise(kFrames * kBlocks, 1);
    const std::vector<f32> right = testNoise(kFrames * kBlocks, 2);
    TestPort port({left, right});
    TestBuffers out(2, kFrames);
    sSoundN::LowPassUnit lowPass;
    lowPass.setInput(port.unit());
    lowPass.setOutput(out.list());
    lowPass.setCoefficient(0.3f);
    lowPass.reset();
    std::vector<f32> actual[2];
    for (u32 b = 0; b < kBlocks; ++b) {
        port.next(kFrames);
        lowPass.beginFrame();
        const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&lowPass, kFrames);
        ASSERT_EQ(list, out.list());
        // The next block reuses the same output buffers, so the samples are copied out before
        // going on.
        for (u32 c = 0; c < 2; ++c)
            actual[c].insert(actual[c].end(), list->mBuffer[c].mpData, list->mBuffer[c].mpData + kFrames);
        lowPass.endFrame();
    }
    const std::vector<f32>* inputs[2] = {&left, &right};
    for (u32 c = 0; c < 2; ++c) {
        std::vector<f32> expected;
        // The filter memory starts at zero, matching the reset above. The first outputs are 0.3 *
        // x0 and then 0.3 * x1 + 0.21 * x0.
        f32 y = 0.0f;
        for (f32 x : *inputs[c]) {
            y = 0.3f * x + (1.0f - 0.3f) * y;
            expected.push_back(y);
        }
        expectNear(actual[c], expected, 1e-6f, c ? "right" : "left");
    }
    // Either bypass flag hands the input on.
    lowPass.setBypass(1, true);
    lowPass.beginFrame();
    // Comparing pointers shows that the input's own list is passed on, not a copy of its samples.
    EXPECT_EQ(sSoundN::DSPUnit::getOutput(&lowPass, kFrames), port.unit()->getOutputList());
}

TEST(SoundDspUnit, mixerSumsItsInputsWithTheirGainsAndTheMaster) {
    const std::vector<f32> a = testNoise(kFrames * 3, 3);
    const std::vector<f32> b = testNoise(kFrames * 3, 4);
    TestPort portA({a});
    TestPort portB({b});
    TestBuffers out(1, kFrames);
    sSoundN::MixUnit mix;
    mix.setOutput(out.list());
    mix.setMixInput(0, portA.unit(), 0.5f);
    // A null input is allowed even with a gain of 1 and adds nothing to the sum.
    mix.setMixInput(1, nullptr, 1.0f);
    mix.setMixInput(2, portB.unit(), -2.0f);
    mix.setMasterGain(0.25f);
    std::vector<f32> actual;
    for (u32 block = 0; block < 3; ++block) {
        portA.next(kFrames);
        portB.next(kFrames);
        mix.beginFrame();
        const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&mix, kFrames);
        ASSERT_NE(list, nullptr);
        actual.insert(actual.end(), list->mBuffer[0].mpData, list->mBuffer[0].mpData + kFrames);
        mix.endFrame();
    }
    std::vector<f32> expected;
    // The master gain multiplies each input's gain, so the effective factors are 0.125 for a and
    // -0.5 for b.
    for (size_t i = 0; i < a.size(); ++i)
        expected.push_back(a[i] * (0.25f * 0.5f) + b[i] * (0.25f * -2.0f));
    expectNear(actual, expected, 1e-6f, "mix");

    // An input that gives nothing makes the mix give nothing; no input with a gain gives silence.
    sSoundN::LowPassUnit empty;
    mix.setMixInput(1, &empty, 1.0f);
    mix.beginFrame();
    EXPECT_EQ(sSoundN::DSPUnit::getOutput(&mix, kFrames), nullptr);
    // With its gain at 0 the empty unit no longer blocks the mix, although it is still connected.
    for (u32 i = 0; i < 3; ++i)
        mix.setGain(i, 0.0f);
    mix.beginFrame();
    const SampleBufferList* silent = sSoundN::DSPUnit::getOutput(&mix, kFrames);
    // A list of zeros is silence, while a null list means no output; callers have to tell the two
    // apart.
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(soundPeak(silent->mBuffer[0].mpData, kFrames), 0.0f);
}

TEST(SoundDspUnit, delayAndEarlyReflectionsReadTheirRing) {
    const std::vector<f32> input = testNoise(kFrames * kBlocks, 5);
    std::vector<f32> ring(2000);
    TestBuffers out(1, kFrames);
    {
        TestPort port({input});
        sSoundN::DelayUnit delay;
        delay.setInput(port.unit());
        delay.setOutput(out.list());
        delay.setRing(ring.data(), u32(ring.size() * sizeof(f32)));
        // 377 is longer than a block and not a multiple of one, so each output block draws on
        // samples stored during earlier blocks, from two different ones.
        delay.setDelay(377);
        delay.reset();
        std::vector<f32> expected(input.size());
        for (size_t i = 377; i < input.size(); ++i)
            expected[i] = input[i - 377];
        // A delay only moves samples, so they must come back unchanged, hence the tolerance of 0.
        expectNear(testRun(delay, &port, kBlocks, kFrames), expected, 0.0f, "delay");
    }
    {
        TestPort port({input});
        sSoundN::EarlyReflectionUnit early;
        early.setInput(port.unit());
        early.setOutput(out.list());
        early.setRing(ring.data(), u32(ring.size() * sizeof(f32)));
        // The delays cover a read within the current block (1), one just longer than a block (241)
        // and one several blocks back (999). The tap with gain 0 must stay silent.
        const s32 delays[4] = {1, 100, 241, 999};
        const f32 gains[4] = {0.5f, 0.0f, -1.0f, 0.25f};
        for (u32 k = 0; k < 4; ++k)
            early.setTap(k, delays[k], gains[k]);
        // The ring has just served the delay unit, yet the expected signal treats everything
        // before the first sample as zero, so nothing of the earlier run may be heard after this
        // reset.
        early.reset();
        std::vector<f32> expected(input.size());
        for (size_t i = 0; i < input.size(); ++i) {
            // At sample 241, for example, the taps give 0.5 * input[240] - input[0]; the last tap
            // joins in only from sample 999 on.
            for (u32 k = 0; k < 4; ++k) {
                if (gains[k] != 0.0f && i >= size_t(delays[k]))
                    expected[i] += gains[k] * input[i - size_t(delays[k])];
            }
        }
        expectNear(testRun(early, &port, kBlocks, kFrames), expected, 1e-6f, "early reflections");
    }
}

TEST(SoundDspUnit, combBankAndAllPassFollowTheirRecursions) {
    const std::vector<f32> input = testNoise(kFrames * kBlocks, 6);
    TestBuffers out(1, kFrames);
    {
        TestPort port({input});
        std::vector<f32> ring(4 * 1024);
        sSoundN::CombBankUnit comb;
        comb.setInput(port.unit());
        comb.setOutput(out.list());
        comb.setRing(ring.data(), u32(ring.size() * sizeof(f32)));
        const u32 delays[4] = {101, 257, 300, 733};
        const f32 gains[4] = {0.9f, 0.7f, -0.5f, 0.3f};
        for (u32 k = 0; k < 4; ++k)
            comb.setLine(k, delays[k], gains[k]);
        comb.setDamping(0.6f);
        comb.reset();
        std::vector<f32> line[4];
        f32 state[4] = {};
        std::vector<f32> expected;
        // The four reads are taken before the lines are extended, when each line holds exactly n
        // entries. The output is their average without the direct input, so it is zero for the
        // first 101 samples, and sample 101 is input[0] / 4.
        for (size_t n = 0; n < input.size(); ++n) {
            f32 m[4];
            for (u32 k = 0; k < 4; ++k)
                m[k] = n >= delays[k] ? line[k][n - delays[k]] : 0.0f;
            expected.push_back((m[0] + m[1] + m[2] + m[3]) * 0.25f);
            // Damping smooths what is fed back, not what is output. In the first line, input[0]
            // returns at sample 101, sets the state to 0.6 * input[0], and is stored again as 0.54
            // * input[0] on top of the new input.
            for (u32 k = 0; k < 4; ++k) {
                state[k] += 0.6f * (m[k] - state[k]);
                line[k].push_back(gains[k] * state[k] + input[n]);
            }
        }
        expectNear(testRun(comb, &port, kBlocks, kFrames), expected, 1e-6f, "comb bank");
    }
    {
        TestPort port({input});
        std::vector<f32> ring(512);
        sSoundN::AllPassUnit allPass;
        allPass.setInput(port.unit());
        allPass.setOutput(out.list());
        allPass.setRing(ring.data(), u32(ring.size() * sizeof(f32)));
        // At 208 the delay is shorter than a block, so the last 32 samples of each block depend on
        // values the same block has stored.
        allPass.setDelay(208);
        allPass.setGain(0.7f);
        allPass.reset();
        std::vector<f32> line;
        std::vector<f32> expected;
        // An impulse of 1 gives -0.7 at sample 0, 0.51 at 208 and 0.357 at 416, each later echo
        // being 0.7 times the one before.
        for (size_t n = 0; n < input.size(); ++n) {
            const f32 e = n >= 208 ? line[n - 208] : 0.0f;
            line.push_back(input[n] + 0.7f * e);
            expected.push_back((1.0f - 0.7f * 0.7f) * e - 0.7f * input[n]);
        }
        expectNear(testRun(allPass, &port, kBlocks, kFrames), expected, 1e-6f, "all-pass");
    }
}

TEST(SoundDspUnit, pitchStepsFollowTheCents) {
    // Steps are 16.16 fixed point: 65536 is one source sample per output sample, and 1,200 cents
    // double it. Requests beyond 2,400 cents either way are clamped, so 5000 is stored as 2400.
    // The downward octaves are expected one below the exact power of two, which shows in use: 240
    // outputs at 16383 advance 59 whole source samples, at 16384 they advance 60.
    const struct {
        s32 mCents;
        s32 mStored;
        u32 mStep;
    } cases[] = {{2400, 2400, 262144}, {-2400, -2400, 16383}, {-1200, -1200, 32767}, {0, 0, 65536},
                 {1200, 1200, 131072}, {5000, 2400, 262144},  {-9999, -2400, 16383}};
    for (const auto& c : cases) {
        sSoundN::PitchUnit pitch;
        pitch.setPitch(c.mCents);
        EXPECT_EQ(pitch.getPitch(), c.mStored) << c.mCents;
        EXPECT_EQ(pitch.getStep(), c.mStep) << c.mCents;
    }
}

TEST(SoundDspUnit, pitchInterpolatesARampAndKeepsChannelsInPhase) {
    // Source samples 1, 2, 3, ... after two zero history samples: position p of the stream holds p - 1.
    std::vector<f32> ramp(20000);
    std::vector<f32> doubled(20000);
    for (u32 i = 0; i < ramp.size(); ++i) {
        ramp[i] = f32(i + 1);
        doubled[i] = 2.0f * ramp[i];
    }
    TestSignalUnit source({ramp, doubled});
    TestBuffers out(2, kFrames);
    sSoundN::PitchUnit pitch;
    pitch.setInput(&source);
    pitch.setOutput(out.list());
    pitch.setPitch(700);
    const u32 step = pitch.getStep();
    u64 phase = 0;  // source position × 65536 of the next output
    for (u32 b = 0; b < 8; ++b) {
        if (b == 5) {
            pitch.setPitch(-350);  // a change keeps the channels together
        }
        // The step is read after any change of pitch, so the phase advances by the step in force
        // for this block.
        const u32 blockStep = pitch.getStep();
        pitch.beginFrame();
        const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&pitch, kFrames);
        ASSERT_NE(list, nullptr);
        for (u32 k = 0; k < kFrames; ++k) {
            // The phase moves before the sample is taken, so the first output lies one step into
            // the stream. At 700 cents that is about position 1.498, past the zero history, where
            // the ramp formula holds.
            phase += blockStep;
            const f64 expected = f64(phase) / 65536.0 - 1.0;
            ASSERT_NEAR(list->mBuffer[0].mpData[k], expected, 2e-3) << "block " << b << " sample " << k;
            // Doubling a float is exact, so this equality holds only when both channels use the
            // same position and fraction.
            ASSERT_EQ(list->mBuffer[1].mpData[k], 2.0f * list->mBuffer[0].mpData[k]) << "block " << b;
        }
        pitch.endFrame();
    }
    // At a step of about 1.498 the first block pulls 359 source samples for 240 outputs, the
    // fraction being carried on to the next block.
    EXPECT_EQ(source.mPulled[0], u32((u64(kFrames) * step) >> 16));
    EXPECT_EQ(pitch.getFraction(), u32(phase & 0xFFFF));

    // 0 cents copies the block from the start of the source's buffers, history included, and resets the
    // fraction.
    pitch.setPitch(0);
    pitch.beginFrame();
    const SampleBufferList* copied = sSoundN::DSPUnit::getOutput(&pitch, kFrames);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(pitch.getFraction(), 0u);
    const f32* history = source.getOutputList()->mBuffer[0].mpData;
    for (u32 k = 0; k < kFrames; ++k)
        ASSERT_EQ(copied->mBuffer[0].mpData[k], history[k]) << k;
}

TEST(SoundDspUnit, pitchInterpolatesIntegersInIntegers) {
    std::vector<f32> values(4000);
    // The remainder is cast to signed before 10000 is taken off, since the subtraction would wrap
    // in unsigned arithmetic. The values run from -10000 to 10010 and are exact as floats.
    for (u32 i = 0; i < values.size(); ++i)
        values[i] = f32(s32(i * 7919 % 20011) - 10000);
    TestSignalUnit source({values}, true);
    TestBuffers out(1, kFrames);
    sSoundN::PitchUnit pitch;
    pitch.setInput(&source);
    pitch.setOutput(out.list());
    pitch.setPitch(333);
    const u32 step = pitch.getStep();
    pitch.beginFrame();
    const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&pitch, kFrames);
    ASSERT_NE(list, nullptr);
    // The stream seen by the unit: two zero history samples, then the values.
    std::vector<s32> stream = {0, 0};
    for (f32 v : values)
        stream.push_back(s32(v));
    u32 fraction = 0;
    u32 index = 0;
    for (u32 k = 0; k < kFrames; ++k) {
        const u32 t = fraction + step;
        index += t >> 16;
        fraction = t & 0xFFFF;
        // The high and low bytes of the fraction are multiplied and shifted separately, and each
        // shift rounds down. With d = -1 and fraction 0x8080 both terms are -1, total -2, where a
        // single product shifted by 16 would give -1.
        const s32 d = stream[index + 1] - stream[index];
        const s32 value =
            stream[index] + ((d * s32(fraction >> 8)) >> 8) + ((d * s32(fraction & 0xFF)) >> 16);
        // The source is integer but the unit's output is float, so the scale is applied after the
        // interpolation.
        ASSERT_EQ(list->mBuffer[0].mpData[k], f32(value) * (1.0f / 491520.0f)) << k;
    }
}
