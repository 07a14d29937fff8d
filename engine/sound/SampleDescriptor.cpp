#include "SampleDescriptor.h"

#include "FwseFormat.h"

#include <cstring>

// Points at a sample's header and data where they lie; nothing is copied. A missing header or data, or a
// header too short for the loop points and decoder values, leaves the descriptor empty. The loop start's byte
// in the data counts two 4-bit samples a byte.
void SampleDescriptor::set(const u8* header, u32 headerSize, const u8* data, u32 dataSize) {
    if (!header || !data || headerSize < sizeof(FwseHeader) + FwseLoopRecord::kHeadSize) {
        mpHeader = mpData = mpLoopRecord = nullptr;
        mHeaderSize = mDataSize = mSampleNum = mChannelNum = mLoopDataOffset = 0;
        return;
    }
    FwseHeader fields;
    std::memcpy(&fields, header, sizeof(fields));
    s32 loopStart;
    std::memcpy(&loopStart, header + sizeof(FwseHeader), sizeof(loopStart));
    mpHeader = header;
    mHeaderSize = headerSize;
    mpData = data;
    mDataSize = dataSize;
    mSampleNum = fields.mSampleNum;
    mChannelNum = fields.mChannelNum;
    mpLoopRecord = header + sizeof(FwseHeader);
    mLoopDataOffset = loopStart >= 0 ? u32(loopStart) * fields.mChannelNum / 2 : 0;
}
