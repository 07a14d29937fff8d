#pragma once
// Where the movie player's decoded samples come from: created, used and released on the player thread.
#include "uMovie.h"

class uMovie::Reader {
public:
    enum Result : u32 { ResultOk, ResultEnd, ResultFail };
    /// Sample flag: part of the sample was lost.
    static constexpr u32 kFlagDataLoss = 0x4;
    /// One decoded sample; its buffer stays valid until `release`.
    struct Sample {
        u32 mStream = 0;
        u64 mTime = 0;      // 100 ns units
        u64 mDuration = 0;  // 100 ns units
        u32 mFlags = 0;
        const u8* mpData = nullptr;  // null when the sample has no buffer
        u32 mLength = 0;
        void* mpHandle = nullptr;  // the reader's own
    };

    virtual ~Reader() = default;
    /// Opens the clip read through `stream`: the description and the stream numbers of the video and
    /// audio outputs (−1 when none); false when the clip offers no usable video.
    virtual bool open(Stream* stream, ClipDesc& desc, s32& videoStream, s32& audioStream) = 0;
    /// Back to the first sample; false on failure.
    virtual bool rewind() = 0;
    /// The next sample of any stream.
    virtual Result next(Sample& sample) = 0;
    virtual void release(Sample& sample) = 0;
};
