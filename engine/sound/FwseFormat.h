#pragma once
// The FWSE sound file: a 32-byte header, the loop record, then 4-bit ADPCM data.
#include "ZeTypes.h"

struct FwseHeader {
    static constexpr u32 kMagic = 0x45535746;  // "FWSE"
    static constexpr u32 kVersion = 2;
    static constexpr u32 kBitsPerSample = 4;

    u32 mMagic = 0;
    u32 mVersion = 0;
    u32 mFileSize = 0;    // header and data
    u32 mHeaderSize = 0;  // offset of the sample data
    u32 mChannelNum = 0;  // 1 to 6
    u32 mSampleNum = 0;   // per channel
    u32 mSampleRate = 0;  // Hz
    u32 mBitsPerSample = 0;
};
static_assert(sizeof(FwseHeader) == 32);

/// Follows the header: the loop points, and the decoder at the loop start with the frames it gives first.
struct FwseLoopRecord {
    static constexpr u32 kFrameNum = 32;  // decoded frames stored from the loop start on
    static constexpr u32 kChannelMax = 6;
    static constexpr u32 kHeadSize = 56;  // loop points, samples and step indexes

    s32 mLoopStart = -1;  // sample; -1 = no loop
    s32 mLoopEnd = -1;
    s32 mSample[kChannelMax] = {};              // decoder values when sample loop start + 32 is decoded
    s32 mStepIndex[kChannelMax] = {};           // decoder step indexes at the same point
    s32 mFrames[kFrameNum * kChannelMax] = {};  // frames loop start to + 31, channels interleaved

    /// Header bytes that hold the loop record of `channelNum` channels: 88 + 128 per channel.
    static constexpr u32 headerSizeFor(u32 channelNum) {
        return u32(sizeof(FwseHeader)) + kHeadSize + kFrameNum * 4 * channelNum;
    }
};
static_assert(sizeof(FwseLoopRecord) == 824);

/// Bytes a stand-alone source reads as its header.
constexpr u32 kFwseStandAloneHeaderSize = sizeof(FwseHeader) + sizeof(FwseLoopRecord);

/// What is wrong with an FWSE header, and at which byte of it; a null error when nothing is.
struct FwseProblem {
    const char* mpError = nullptr;
    u32 mOffset = 0;
};

/// Checks the words of a header whose first `size` bytes (at least 40) are at `header`: channel count,
/// bits, rate, header size against the loop record and the file size, the data against the sample count,
/// and the loop points against the samples and the 32 stored frames. Magic, version and what the sizes
/// reach beyond the header are the caller's.
FwseProblem fwseCheckHeader(const u8* header, u32 size);
