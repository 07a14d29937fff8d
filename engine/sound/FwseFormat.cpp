#include "FwseFormat.h"

#include <cstddef>
#include <cstring>

// Names the first fault found, at the offset of its word. Both loop points -1 means no loop; otherwise the
// loop must start at 0 or later, span the 32 stored frames and end within the samples.
FwseProblem fwseCheckHeader(const u8* header, u32 size) {
    constexpr u32 kLoopStart = sizeof(FwseHeader) + offsetof(FwseLoopRecord, mLoopStart);
    constexpr u32 kLoopEnd = sizeof(FwseHeader) + offsetof(FwseLoopRecord, mLoopEnd);
    if (size < kLoopEnd + 4)
        return {"header cut short", size};
    FwseHeader h;
    std::memcpy(&h, header, sizeof(h));
    s32 loopStart;
    s32 loopEnd;
    std::memcpy(&loopStart, header + kLoopStart, 4);
    std::memcpy(&loopEnd, header + kLoopEnd, 4);
    if (h.mChannelNum < 1 || h.mChannelNum > FwseLoopRecord::kChannelMax)
        return {"channel count not 1 to 6", offsetof(FwseHeader, mChannelNum)};
    if (h.mBitsPerSample != FwseHeader::kBitsPerSample)
        return {"bits per sample not 4", offsetof(FwseHeader, mBitsPerSample)};
    if (h.mSampleRate == 0)
        return {"sample rate 0", offsetof(FwseHeader, mSampleRate)};
    if (h.mHeaderSize < FwseLoopRecord::headerSizeFor(h.mChannelNum) || h.mHeaderSize > h.mFileSize)
        return {"header size outside the loop record and the file size", offsetof(FwseHeader, mHeaderSize)};
    // Two 4-bit samples to the byte.
    const u64 needed = (u64(h.mChannelNum) * h.mSampleNum + 1) / 2;
    if (h.mFileSize - h.mHeaderSize < needed)
        return {"data shorter than the sample count", offsetof(FwseHeader, mSampleNum)};
    const bool noLoop = loopStart == -1 && loopEnd == -1;
    const bool goodLoop = loopStart >= 0 && s64(loopStart) + FwseLoopRecord::kFrameNum <= loopEnd &&
                          u32(loopEnd) <= h.mSampleNum;
    if (!noLoop && !goodLoop)
        return {"loop points outside the samples", kLoopStart};
    return {};
}
