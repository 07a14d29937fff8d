// Times the sound DSP per 240-frame block: a six-channel four-band equaliser, the low-pass unit and a
// pitch-shifted ADPCM voice chain, each next to a plain per-sample scalar loop doing the same recursion.
#include "AdpcmDecoder.h"
#include "BenchClock.h"
#include "SampleDescriptor.h"
#include "SoundBuilder.h"
#include "sSoundNEqualizer.h"
#include "sSoundNReaders.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr u32 kFrames = 240;
constexpr u32 kRounds = 20000;
// 240 frames at 48000 Hz last 240 / 48000 s, which is 5000 microseconds, so a change of kFrames
// needs a change here too.
constexpr f64 kBlockMicroseconds = 5000.0;

// The vectors own the samples; mList holds raw pointers into them with sizes in bytes, 240 samples
// giving 960. The vectors must keep their size and the object must outlive the units given &mList.
// A copy's mList would still point into the original's storage.
struct Channels {
    explicit Channels(u32 count, u32 samples) : mStorage(count, std::vector<f32>(samples)) {
        mList.mNum = count;
        for (u32 c = 0; c < count; ++c)
            mList.mBuffer[c] = {mStorage[c].data(), samples * u32(sizeof(f32))};
    }
    std::vector<std::vector<f32>> mStorage;
    SampleBufferList mList;
};

// The ratio is scalar over unit, so above 1 the unit is the faster. The last column is the unit's
// share of a block's playing time: 50 microseconds give 1%.
void report(const char* what, f64 unit, f64 scalar) {
    std::printf("%-34s %10.2f %12.2f %8.2fx %9.2f%%\n", what, unit, scalar, scalar / unit,
                100.0 * unit / kBlockMicroseconds);
}

// The generator comes in by reference, so a second fill carries on its sequence and gets other
// values.
void fillNoise(Channels& channels, std::mt19937& random) {
    std::uniform_real_distribution<f32> uniform(-0.5f, 0.5f);
    for (auto& channel : channels.mStorage) {
        for (f32& sample : channel)
            sample = uniform(random);
    }
}

}  // namespace

int main() {
    std::mt19937 random(1);
    std::printf("%-34s %10s %12s %9s %10s\n", "per 240-frame block", "unit (us)", "scalar (us)", "ratio",
                "of 5 ms");

    // Six channels through four bands, filtered in place.
    {
        Channels buffers(6, kFrames);
        sSoundN::MultiBandEQUnit eq;
        eq.setBand(sSoundN::MultiBandEQUnit::BandLow, true, 150.0f, 4.0f, 0.7f, 1);
        eq.setBand(sSoundN::MultiBandEQUnit::BandMidLow, true, 500.0f, -6.0f, 2.0f, 0);
        eq.setBand(sSoundN::MultiBandEQUnit::BandMidHigh, true, 2500.0f, 3.0f, 1.0f, 0);
        eq.setBand(sSoundN::MultiBandEQUnit::BandHigh, true, 9000.0f, 0.0f, 0.7f, 4);
        eq.setChannelNum(6);
        eq.setSourceBuffers(&buffers.mList);
        eq.setOutput(&buffers.mList);
        fillNoise(buffers, random);
        const f64 unit = benchMicroseconds(200, kRounds, [&] {
            eq.beginFrame();
            sSoundN::DSPUnit::getOutput(&eq, kFrames);
            eq.endFrame();
        });
        // Per channel and band: the last two inputs, then the last two outputs. It lives outside
        // the lambda so that the recursion carries on from one block to the next.
        f32 state[6][4][4] = {};
        const f64 scalar = benchMicroseconds(200, kRounds, [&] {
            for (u32 c = 0; c < 6; ++c) {
                f32* y = buffers.mStorage[c].data();
                for (u32 band = 0; band < 4; ++band) {
                    // Taken from the unit itself so that both sides run the same filter. The
                    // feedback terms k[3] and k[4] are added below, so they already carry their
                    // sign.
                    const f32* k = eq.getCoefficients(band);
                    f32* s = state[c][band];
                    for (u32 i = 0; i < kFrames; ++i) {
                        const f32 out = k[0] * y[i] + k[1] * s[0] + k[2] * s[1] + k[3] * s[2] + k[4] * s[3];
                        // The older value moves first, and the input is saved before y[i] is
                        // overwritten, because the next sample needs the unfiltered one.
                        s[1] = s[0];
                        s[0] = y[i];
                        s[3] = s[2];
                        s[2] = out;
                        y[i] = out;
                    }
                }
            }
        });
        report("equaliser, 6 channels, 4 bands", unit, scalar);
    }

    // The one-pole low-pass over six channels.
    {
        Channels buffers(6, kFrames);
        fillNoise(buffers, random);
        sSoundN::DSPUnit port;
        port.setOutput(&buffers.mList);
        sSoundN::LowPassUnit lowPass;
        lowPass.setInput(&port);
        lowPass.setOutput(&buffers.mList);
        lowPass.setCoefficient(0.3f);
        const f64 unit = benchMicroseconds(200, kRounds, [&] {
            lowPass.beginFrame();
            sSoundN::DSPUnit::getOutput(&lowPass, kFrames);
            lowPass.endFrame();
        });
        f32 state[6] = {};
        const f64 scalar = benchMicroseconds(200, kRounds, [&] {
            for (u32 c = 0; c < 6; ++c) {
                f32* y = buffers.mStorage[c].data();
                // 0.7 is 1 - 0.3 and must follow the coefficient set above. From rest, a constant
                // input of 1 gives 0.3, then 0.3 + 0.7 * 0.3 = 0.51, and so on towards 1.
                for (u32 i = 0; i < kFrames; ++i)
                    y[i] = state[c] = 0.3f * y[i] + 0.7f * state[c];
            }
        });
        report("low-pass, 6 channels", unit, scalar);
    }

    // A looped mono ADPCM voice read and resampled at +350 cents.
    {
        const std::string fwse = buildFwse(sineSignal(48000, {440.0f}, 0.5f), {48000, 1000, 47000});
        const u8* bytes = reinterpret_cast<const u8*>(fwse.data());
        SampleDescriptor descriptor;
        // The first 856 bytes go in as one block and the ADPCM data after them as another. Both
        // point into fwse, which the scalar loop reads too, so it must stay alive and unchanged.
        descriptor.set(bytes, 856, bytes + 856, u32(fwse.size()) - 856);
        Channels readerBuffers(1, 4096);
        Channels chainBuffers(1, kFrames);
        sSoundN::AdpcmVoiceChain chain;
        chain.getReader().setOutput(&readerBuffers.mList);
        chain.getReader().setDescriptor(&descriptor);
        chain.setOutput(&chainBuffers.mList);
        chain.reset();
        chain.getPitch().setPitch(350);
        const f64 unit = benchMicroseconds(200, kRounds, [&] {
            chain.beginFrame();
            sSoundN::DSPUnit::getOutput(&chain, kFrames);
            chain.endFrame();
        });
        // Scalar: decode nibble by nibble and interpolate one sample at a time.
        AdpcmDecoder::Channel decoder;
        // Read after setPitch so that the loop resamples at the chain's rate. It is used as 16.16
        // fixed point: 350 cents are a factor of 2^(350/1200), about 1.224, or roughly 80219.
        const u32 step = chain.getPitch().getStep();
        u32 fraction = 0;
        u32 nibble = 0;
        const u32 nibbles = (u32(fwse.size()) - 856) * 2;
        s32 previous = 0;
        s32 current = 0;
        f32* out = chainBuffers.mStorage[0].data();
        const f64 scalar = benchMicroseconds(200, kRounds, [&] {
            for (u32 i = 0; i < kFrames; ++i) {
                // The whole part of the position says how many samples to decode. With a step of
                // 80219 the first four outputs decode one sample each and leave 58732; the fifth
                // reaches 138951, decodes two and leaves 7879.
                fraction += step;
                while (fraction >= 0x10000) {
                    fraction -= 0x10000;
                    previous = current;
                    const u8 byte = bytes[856 + nibble / 2];
                    // The high half of a byte comes first: 0x5A gives 5, then 0xA. The decoder's
                    // state depends on the samples before, so nibbles are decoded one by one even
                    // when the output skips past them.
                    current = AdpcmDecoder::step(decoder, nibble & 1 ? byte & 0xF : byte >> 4);
                    nibble = nibble + 1 < nibbles ? nibble + 1 : 2000;
                }
                out[i] = (f32(previous) + f32(current - previous) * (f32(fraction) / 65536.0f)) *
                         AdpcmDecoder::kScale;
            }
        });
        report("ADPCM chain, mono, +350 cents", unit, scalar);
    }
    return 0;
}
