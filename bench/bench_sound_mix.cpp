// Times the sound system's mix frame on the calling thread: 16, 64 and 128 looping ADPCM effect voices,
// mono and stereo, pitch shifted, through the category equalisers and the reverb at quality 2, next to the
// same voices mixed by plain scaled accumulation of blocks decoded beforehand.
#include "BenchClock.h"
#include "SoundSystemSupport.h"
#include "sSoundNEqualizer.h"
#include "sSoundNVoice.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr u32 kFrames = sSoundN::kBlockFrames;
constexpr u32 kRounds = 4000;
constexpr f64 kBlockMicroseconds = 5000.0;
constexpr u32 kSampleFrames = 48000;

// One voice of the plain mix: its decoded channels, where it is, and its gains on the two front channels.
struct PlainVoice {
    const Signal* mpSignal;
    u32 mPosition;
    // The first index is the source channel, the second the output. A mono voice uses the first
    // row only, as its signal has one channel.
    f32 mGain[2][2];
};

}  // namespace

int main() {
    // The plain voices keep pointers to these two signals, so both must outlive the timing loops.
    const Signal monoSignal = sineSignal(kSampleFrames, {440.0f}, 0.3f);
    const Signal stereoSignal = sineSignal(kSampleFrames, {440.0f, 660.0f}, 0.3f);
    // The loop covers the whole second of sound, frames 0 to 47999. At normal pitch 4000 blocks of
    // 240 frames play 20 seconds, so without a loop the voices would fall silent during the
    // timing.
    const TestSample mono(buildFwse(monoSignal, {48000, 0, s32(kSampleFrames) - 1}));
    const TestSample stereo(buildFwse(stereoSignal, {48000, 0, s32(kSampleFrames) - 1}));

    SoundTestMain main;
    // Declared after the samples, so it is destroyed before them and its voices cannot outlive
    // what they play.
    auto sound = std::make_unique<sSoundN>(false);
    sound->reconfigure(128, 4, 2, true, true, true);
    holdWorkers(*sound);
    for (u32 category = 0; category < sSoundN::kCategoryNum; ++category) {
        sound->getCategoryEq(category).setBand(sSoundN::MultiBandEQUnit::BandLow, true, 200.0f, 3.0f, 0.7f,
                                               1);
        sound->getCategoryEq(category).setBand(sSoundN::MultiBandEQUnit::BandMidHigh, true, 2500.0f, -4.0f,
                                               1.0f, 0);
    }

    std::printf("%-28s %10s %12s %9s %10s\n", "per 240-frame block", "mix (us)", "plain (us)", "ratio",
                "of 5 ms");
    for (u32 count : {16u, 64u, 128u}) {
        std::vector<PlainVoice> plain;
        // Stops all 128 voices and not just count, so that nothing from the case before is left in
        // the mix.
        for (u32 i = 0; i < 128; ++i)
            sound->getSeVoice(i).stopNow();
        for (u32 i = 0; i < count; ++i) {
            const bool isStereo = i % 2 != 0;
            const f32 gains[6] = {0.3f, 0.2f, 0, 0, 0, 0};
            bindSample(*sound, i, isStereo ? stereo : mono, gains);
            sSoundN::MixRecord& record = sound->getMixRecord(i);
            // The second source channel's gains are set after bindSample and match the second row
            // of the plain voice, so both sides mix a stereo voice with the same front gains.
            record.mGain[1][0] = 0.1f;
            record.mGain[1][1] = 0.4f;
            record.mSend[0] = record.mSend[1] = 0.2f;
            // Spreads the pitches over -600 to 599: voice 0 gets -600 and voice 33 gets 1221 %
            // 1200 - 600 = -579. The cast comes before the subtraction, since an unsigned result
            // would wrap below zero.
            record.mPitch = s32(i * 37 % 1200) - 600;
            sound->getSeVoice(i).mIsMatrix = isStereo;
            sound->getSeVoice(i).mEqNo = s32(i % sSoundN::kCategoryNum);
            sound->getSeVoice(i).mEqReverbNo = s32(i % sSoundN::kCategoryNum);
            plain.push_back({isStereo ? &stereoSignal : &monoSignal,
                             i * 997 % kSampleFrames,
                             {{0.3f, 0.2f}, {0.1f, 0.4f}}});
        }
        const f64 mix = benchMicroseconds(100, kRounds, [&] { sound->mixFrame(); });

        std::vector<f32> bus[2] = {std::vector<f32>(kFrames), std::vector<f32>(kFrames)};
        const f64 plainTime = benchMicroseconds(100, kRounds, [&] {
            // Clearing is part of the timed work; without it each round would add to the sums of
            // the last.
            for (auto& channel : bus)
                std::fill(channel.begin(), channel.end(), 0.0f);
            for (PlainVoice& voice : plain) {
                for (u32 c = 0; c < voice.mpSignal->size(); ++c) {
                    const f32* source = (*voice.mpSignal)[c].data() + voice.mPosition;
                    for (u32 out = 0; out < 2; ++out) {
                        f32* target = bus[out].data();
                        const f32 gain = voice.mGain[c][out];
                        // A mono voice takes two passes over the block and a stereo voice four, so
                        // 16 voices make 8 * 2 + 8 * 4 = 48 passes, or 11520 multiply-adds.
                        for (u32 i = 0; i < kFrames; ++i)
                            target[i] += gain * source[i];
                    }
                }
                // The modulus leaves room for a whole block behind the new position: at most
                // 47759, and 47759 + 240 = 47999.
                voice.mPosition = (voice.mPosition + kFrames) % (kSampleFrames - kFrames);
            }
        });
        char what[64];
        std::snprintf(what, sizeof(what), "%u voices", count);
        // Here the ratio is mix over plain, so above 1 the sound system costs more than the plain
        // loop.
        std::printf("%-28s %10.2f %12.2f %8.2fx %9.2f%%\n", what, mix, plainTime, mix / plainTime,
                    100.0 * mix / kBlockMicroseconds);
    }
    for (u32 i = 0; i < 128; ++i)
        sound->getSeVoice(i).stopNow();
    return 0;
}
