#pragma once
// The voices' records: what the mix frame takes from each voice, and the voices that own the chains.
#include "sSoundNReaders.h"

/// What the mix frame reads of a voice, written by the voice under the channel lock.
struct sSoundN::MixRecord {
    s32 mState = 0;                            // 0 stopped, 1 playing, 2 paused, 3 preparing
    f32 mGain[kChannelMax][kChannelMax] = {};  // per source channel, one gain per bus channel
    f32 mSend[kChannelMax] = {};               // reverb send per source channel
    s32 mPitch = 0;                            // cents
};

/// What every voice kind shares for mixing.
class sSoundN::Voice {
public:
    virtual ~Voice() = default;

    s32 mEqNo = -1;            // the category equaliser of the dry signal, -1 none
    s32 mEqReverbNo = -1;      // the category equaliser of the reverb send, -1 none
    bool mIsMatrix = false;    // per source channel gains (a speaker set)
    f32 mLinearVolume = 0.0f;  // two- and six-channel voices without a matrix
};

class sSoundN::SeVoice : public Voice {
public:
    /// Back to idle: no sample bound.
    void stopNow();
    bool hasSource() const { return mChain.getReader().getDescriptor() != nullptr; }

    AdpcmVoiceChain mChain;
};

class sSoundN::StreamVoice : public Voice {
public:
    void stopNow();
    /// Configured rings.
    bool hasSource() const { return mChain.getReader().getChannelNum() != 0; }

    StreamVoiceChain mChain;
    u8* mpRingBlock = nullptr;  // six channel rings, from the "System" heap while the voice is in use
};

/// The movie player's audio: a ring of decoded samples the mix frame reads.
class sSoundN::MovieVoice {
public:
    enum State : u32 { StateStopped, StatePlaying, StatePaused };

    /// Idle values: no owner, 16-bit samples, gains 1.0, the ring cleared.
    void reset();
    /// Reads one block of the ring into the channel buffers (silence for an unknown sample size).
    void readBlock(f32* const* channels);

    void* mpOwner = nullptr;
    u32 mBitsPerSample = 16;
    u32 mChannelNum = 0;
    u32 mVolume = 0;
    u32 mState = StateStopped;
    f32 mGain[kChannelMax] = {};
    u8* mpRing = nullptr;  // kRingBytes, from the "System" heap
    u32 mReadPosition = 0;
    u32 mWritePosition = 0;
};
