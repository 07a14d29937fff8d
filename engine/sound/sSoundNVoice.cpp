/*
 * The movie player's samples pass through a byte ring here. write() copies interleaved samples in
 * and moves the write position; they leave either through readBlock(), which turns one mix block
 * into floats per channel, or through read(), which copies the raw bytes. Both ways out move the
 * same read position, and none of these methods takes a lock.
 */
#include "sSoundNVoice.h"

#include <cstring>

// Stopped, ownerless and silent, 16-bit until the player opens its audio, with the ring emptied.
void sSoundN::MovieVoice::reset() {
    mpOwner = nullptr;
    mBitsPerSample = 16;
    mChannelNum = 0;
    mVolume = 0;
    mState = StateStopped;
    for (f32& gain : mGain)
        gain = 1.0f;
    if (mpRing)
        std::memset(mpRing, 0, kRingBytes);
    // Equal positions make getWaiting() return 0, so read() gives nothing until the next write().
    mReadPosition = 0;
    mWritePosition = 0;
}

void sSoundN::MovieVoice::readBlock(f32* const* channels) {
    const u32 bytes = mBitsPerSample / 8;
    const bool isKnown = mBitsPerSample == 16 || mBitsPerSample == 24 || mBitsPerSample == 32;
    // All kChannelMax buffers are cleared first, so channels the movie lacks, and the early return
    // below, leave silence.
    for (u32 c = 0; c < kChannelMax; ++c)
        std::memset(channels[c], 0, kBlockFrames * sizeof(f32));
    if (!isKnown || !mpRing)
        return;
    const u32 channelNum = mChannelNum < kChannelMax ? mChannelNum : kChannelMax;
    const f32 volume = f32(mVolume);
    u32 at = mReadPosition;
    for (u32 f = 0; f < kBlockFrames; ++f) {
        for (u32 c = 0; c < mChannelNum; ++c) {
            // 16- and 32-bit samples start again at the ring's start when one no longer fits; 24-bit
            // samples wrap byte by byte.
            if (bytes != 3 && kRingBytes - at < bytes)
                at = 0;
            f32 value = 0.0f;
            if (bytes == 2) {
                s16 sample;
                std::memcpy(&sample, mpRing + at, 2);
                // Volume 127 is full level: sample 16384 at volume 127 gives 0.5.
                value = f32(sample) * volume / 127.0f / 32768.0f;
            } else if (bytes == 3) {
                s32 sample = 0;
                for (u32 b = 0; b < 3; ++b)
                    sample |= s32(mpRing[(at + b) % kRingBytes]) << (8 * b);
                // Shifting up and back down copies bit 23 into the top byte: 0xC00000 becomes
                // -4194304, which scales to -0.5 at volume 127.
                sample = (sample << 8) >> 8;
                value = f32(sample) * volume / 127.0f / 8388608.0f;
            } else {
                std::memcpy(&value, mpRing + at, 4);
            }
            at = (at + bytes) % kRingBytes;
            // Channels past kChannelMax are still stepped over in the ring, which keeps the next
            // frame's samples aligned.
            if (c < channelNum)
                channels[c][f] = value;
        }
    }
    mReadPosition = (mReadPosition + mChannelNum * bytes * kBlockFrames) % kRingBytes;
}

void sSoundN::MovieVoice::write(const void* data, u32 size) {
    const u8* bytes = static_cast<const u8*>(data);
    while (size > 0 && mpRing) {
        // A run ends at the ring's end at the latest, so data that crosses it takes a second pass
        // from position 0.
        const u32 run = kRingBytes - mWritePosition < size ? kRingBytes - mWritePosition : size;
        std::memcpy(mpRing + mWritePosition, bytes, run);
        mWritePosition = (mWritePosition + run) % kRingBytes;
        bytes += run;
        size -= run;
    }
}

// Takes at most the waiting bytes from the ring, wrapping at its end; the bytes read.
u32 sSoundN::MovieVoice::read(void* destination, u32 size) {
    const u32 waiting = getWaiting();
    size = size < waiting ? size : waiting;
    u8* bytes = static_cast<u8*>(destination);
    for (u32 left = size; left > 0 && mpRing;) {
        const u32 run = kRingBytes - mReadPosition < left ? kRingBytes - mReadPosition : left;
        std::memcpy(bytes, mpRing + mReadPosition, run);
        mReadPosition = (mReadPosition + run) % kRingBytes;
        bytes += run;
        left -= run;
    }
    return size;
}
