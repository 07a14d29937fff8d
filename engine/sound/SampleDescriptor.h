#pragma once
// One ADPCM sample as the voices' readers see it: the source's header and loop record, its data and counts.
#include "ZeObject.h"

class SampleDescriptor : public ZeObject {
public:
    /// Fills the descriptor from an FWSE header of `headerSize` bytes (checked by the caller) and its
    /// ADPCM data; every field zero when either is missing.
    void set(const u8* header, u32 headerSize, const u8* data, u32 dataSize);
    void clear() { set(nullptr, 0, nullptr, 0); }
    bool isEmpty() const { return mpHeader == nullptr || mpData == nullptr; }

    const u8* mpHeader = nullptr;
    u32 mHeaderSize = 0;
    const u8* mpData = nullptr;
    u32 mDataSize = 0;
    u32 mSampleNum = 0;  // per channel
    u32 mChannelNum = 0;
    const u8* mpLoopRecord = nullptr;  // header + 32
    u32 mLoopDataOffset = 0;           // bytes to the loop start's sample in the data
};
