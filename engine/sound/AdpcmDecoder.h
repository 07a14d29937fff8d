#pragma once
// The 4-bit ADPCM nibble decoder of sound sources: per-channel accumulators and step indexes over a
// stream of nibbles taken channel by channel, frame by frame, high nibble first.
#include "ZeTypes.h"

class AdpcmDecoder {
public:
    static constexpr u32 kChannelMax = 6;
    static constexpr u32 kStepNum = 89;
    /// Decoded samples span ±15 × 32767; dividing by this brings them to ±1.
    static constexpr f32 kScale = 1.0f / 491520.0f;

    /// The state of one channel: the accumulator (never clamped: it wraps at 32 bits) and the step index, 0
    /// to 88.
    struct Channel {
        s32 mSample = 0;
        s32 mStepIndex = 0;
    };

    /// Clears every channel and the pending nibble.
    void reset();
    /// Decodes `frames` frames of `channelNum` (1 to 6) channels into `out[c][0..frames)`, taking bytes from
    /// `data` (the `size` bytes from the current byte offset on). A byte whose high nibble was the last one
    /// used stays pending, and the next call starts with its low nibble. Frames whose bytes are missing
    /// repeat the last value. Returns the bytes taken.
    u32 decode(u32 channelNum, const u8* data, u32 size, s32* const* out, u32 frames);
    /// One nibble applied to one channel's state; the new sample value.
    static s32 step(Channel& channel, u32 nibble);

    /// Starts again from a saved channel state with no pending nibble.
    void setChannel(u32 channel, s32 sample, s32 stepIndex);
    const Channel& getChannel(u32 channel) const { return mChannel[channel]; }
    bool isPending() const { return mIsPending; }

    static const s16 skStep[kStepNum];
    static const s8 skIndexAdjust[16];

private:
    Channel mChannel[kChannelMax];
    u8 mPendingByte = 0;
    bool mIsPending = false;  // the low nibble of mPendingByte is the next one
};
