/*
 * Turns a stream of 4-bit codes into samples, each code adding a signed multiple of the channel's
 * current step and then choosing the next step. decode() reads the bytes and hands nibbles to
 * step(), which holds the arithmetic. Channel state and a half-used byte last between calls, so a
 * stream must be decoded in order, with reset() or setChannel() before a jump.
 */
#include "AdpcmDecoder.h"

const s16 AdpcmDecoder::skStep[kStepNum] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Nibbles 0 and 15 make the largest changes and raise the index by 8; the middle ones, 4 to 11,
// lower it by 1.
const s8 AdpcmDecoder::skIndexAdjust[16] = {8, 6, 4, 2, -1, -1, -1, -1, -1, -1, -1, -1, 2, 4, 6, 8};

void AdpcmDecoder::reset() {
    for (Channel& channel : mChannel)
        channel = Channel();
    mPendingByte = 0;
    mIsPending = false;
}

void AdpcmDecoder::setChannel(u32 channel, s32 sample, s32 stepIndex) {
    if (channel >= kChannelMax)
        return;
    mChannel[channel].mSample = sample;
    mChannel[channel].mStepIndex =
        stepIndex < 0 ? 0 : (stepIndex >= s32(kStepNum) ? s32(kStepNum) - 1 : stepIndex);
    // The pending nibble is shared by all channels, so restoring any one of them drops it.
    mIsPending = false;
}

// `nibble` must be 0 to 15. From a fresh channel, 15 adds 15 * 7 = 105 and moves the index to 8; a
// following 0 adds -15 * 16 = -240, leaving -135. The change uses the old index, so the index is
// updated last.
s32 AdpcmDecoder::step(Channel& channel, u32 nibble) {
    // The accumulator wraps around at 32 bits.
    channel.mSample = s32(u32(channel.mSample) + u32((s32(nibble) * 2 - 15) * skStep[channel.mStepIndex]));
    s32 index = channel.mStepIndex + skIndexAdjust[nibble];
    channel.mStepIndex = index < 0 ? 0 : (index >= s32(kStepNum) ? s32(kStepNum) - 1 : index);
    return channel.mSample;
}

u32 AdpcmDecoder::decode(u32 channelNum, const u8* data, u32 size, s32* const* out, u32 frames) {
    if (channelNum == 0 || channelNum > kChannelMax)
        return 0;
    u32 taken = 0;
    if (channelNum == 2 && !mIsPending) {
        // One frame per byte: the high nibble is the first channel.
        for (u32 i = 0; i < frames; ++i) {
            if (taken < size) {
                const u8 byte = data[taken++];
                out[0][i] = step(mChannel[0], byte >> 4);
                out[1][i] = step(mChannel[1], byte & 0xF);
            } else {
                out[0][i] = mChannel[0].mSample;
                out[1][i] = mChannel[1].mSample;
            }
        }
        // No byte is ever left half used on this path.
        return taken;
    }
    // One channel, and three to six: one nibble per sample, channel by channel, a half-used byte carried.
    for (u32 i = 0; i < frames; ++i) {
        for (u32 c = 0; c < channelNum; ++c) {
            u32 nibble;
            // Checked before `size`, so a carried nibble is used even when no new bytes are given.
            // Three channels and one frame take two bytes; the second one's low nibble opens the
            // next call, though its byte is already counted in the return value.
            if (mIsPending) {
                nibble = mPendingByte & 0xF;
                mIsPending = false;
            } else if (taken < size) {
                mPendingByte = data[taken++];
                mIsPending = true;
                nibble = mPendingByte >> 4;
            } else {
                // The step index stays as it was too, so decoding can resume when more data comes.
                out[c][i] = mChannel[c].mSample;
                continue;
            }
            out[c][i] = step(mChannel[c], nibble);
        }
    }
    return taken;
}
