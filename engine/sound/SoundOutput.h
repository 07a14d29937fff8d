#pragma once
// The sound output device behind one small interface: a device and its one looping buffer of interleaved
// 16-bit PCM at 48 kHz, and the millisecond clock that paces the mixer without a device.
#include "ZeTypes.h"

class SoundOutput {
public:
    enum Status : u32 { StatusPlaying = 0x1, StatusBufferLost = 0x2, StatusLooping = 0x4 };

    /// The device's capabilities, in the 96-byte layout of the system's record.
    struct Caps {
        u32 mSize;
        u32 mFlags;
        u32 mMinSecondarySampleRate;
        u32 mMaxSecondarySampleRate;
        u32 mPrimaryBuffers;
        u32 mMaxHwMixingAllBuffers;
        u32 mMaxHwMixingStaticBuffers;
        u32 mMaxHwMixingStreamingBuffers;
        u32 mFreeHwMixingAllBuffers;
        u32 mFreeHwMixingStaticBuffers;
        u32 mFreeHwMixingStreamingBuffers;
        u32 mMaxHw3DAllBuffers;
        u32 mMaxHw3DStaticBuffers;
        u32 mMaxHw3DStreamingBuffers;
        u32 mFreeHw3DAllBuffers;
        u32 mFreeHw3DStaticBuffers;
        u32 mFreeHw3DStreamingBuffers;
        u32 mTotalHwMemBytes;
        u32 mFreeHwMemBytes;
        u32 mMaxContigFreeHwMemBytes;
        u32 mUnlockTransferRateHwBuffers;
        u32 mPlayCpuOverheadSwBuffers;
        u32 mReserved1;
        u32 mReserved2;
    };
    static_assert(sizeof(Caps) == 96);

    virtual ~SoundOutput() = default;

    /// Creates the default device with priority cooperation for the application's main window (the
    /// desktop window while there is none); false when either step fails (nothing is then held).
    virtual bool createDevice() = 0;
    /// Fills `caps` (its size word set by the caller).
    virtual bool getCaps(Caps& caps) = 0;
    virtual bool getSpeakerConfig(u32& config) = 0;
    /// Gives the primary buffer the format of `channelNum` channels (plain PCM for 1 or 2, the extensible
    /// format with mask 0x3F for 6) and lets it go again.
    virtual bool setPrimaryFormat(u32 channelNum) = 0;
    /// The looping output buffer of `size` bytes; with `isGlobalFocus` it plays while the window is
    /// inactive.
    virtual bool createBuffer(u32 channelNum, u32 size, bool isGlobalFocus) = 0;
    virtual bool getStatus(u32& status) = 0;
    virtual bool getCurrentPosition(u32& play, u32& write) = 0;
    /// Locks `size` bytes at `offset`; with `secondRegion` null only the first region is asked for.
    virtual bool lock(u32 offset, u32 size, void** firstRegion, u32* firstSize, void** secondRegion,
                      u32* secondSize) = 0;
    virtual void unlock(void* firstRegion, u32 firstSize, void* secondRegion, u32 secondSize) = 0;
    /// Starts the buffer looping.
    virtual bool play() = 0;
    virtual bool stop() = 0;
    virtual bool restore() = 0;
    virtual void releaseBuffer() = 0;
    /// Lets go of the buffer and the device.
    virtual void releaseDevice() = 0;
    virtual bool hasDevice() const = 0;
    virtual bool hasBuffer() const = 0;

    /// The program's output: DirectSound (none in the native build).
    static SoundOutput* createDefault();
};

/// Milliseconds of the system's multimedia clock.
u32 soundMilliseconds();
