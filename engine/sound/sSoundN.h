#pragma once
// The sound system: its DSP units, equalisers and reverb units.
#include "ZeTypes.h"

/// One channel of samples: 16-byte aligned floats (or decoded integers from an ADPCM reader).
struct SampleBuffer {
    f32* mpData = nullptr;
    u32 mSize = 0;  // bytes

    s32* ints() const { return reinterpret_cast<s32*>(mpData); }
};

/// A unit's output: one buffer per channel, at most six.
struct SampleBufferList {
    static constexpr u32 kChannelMax = 6;

    u32 mNum = 0;
    SampleBuffer mBuffer[kChannelMax];
};

class sSoundN {
public:
    static constexpr u32 kSampleRate = 48000;
    static constexpr u32 kBlockFrames = 240;  // 5 ms
    static constexpr u32 kChannelMax = 6;     // FL, FR, C, LFE, SL, SR
    static constexpr u32 kHistory = 2;        // samples a reader keeps in front of its block

    class DSPUnit;
    class AdpcmReadUnit;
    class StreamReadUnit;
    class PitchUnit;
    class LowPassUnit;
    class MixUnit;
    class DelayUnit;
    class EarlyReflectionUnit;
    class CombBankUnit;
    class AllPassUnit;
    class VoiceChain;
    class AdpcmVoiceChain;
    class StreamVoiceChain;
    class SendBusUnit;
    class ReverbUnit;
    class MultiBandEQUnit;
    struct ReverbParam;

    /// Applies a reverb record to the three reverb units for a quality (0 to 3) and an output of
    /// `channelNum` channels (2 or 6).
    static void applyReverb(ReverbUnit* const* units, const ReverbParam& param, u32 quality, u32 channelNum);
};
