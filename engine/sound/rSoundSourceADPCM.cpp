/*
 * Turns the fixed-size front of an FWSE file into the facts a sound source reports. The base
 * class's load stores the bytes or the path and then calls parseHeader, which fetches the header
 * through read, so memory and file sources are handled alike. The base class's facts are filled in
 * only after every check has passed.
 */
#include "rSoundSourceADPCM.h"

#include <cstddef>
#include <cstring>

ZE_CLASS_DEFINE(rSoundSourceADPCM, rSoundSource, Resource)
ZE_CLASS_DEFINE(rSoundSourceSE, rSoundSourceADPCM, Resource)
ZE_CLASS_DEFINE(rSoundSourceSEInterMediate, rSoundSourceSE, Resource)

bool rSoundSourceADPCM::parseHeader() {
    open();
    // load has just called resetReadPosition, which here means the start of the sample data, so
    // the position must go back to the first byte.
    mReadPosition = mWholeSize ? 0 : ~0u;
    u8 bytes[kFwseStandAloneHeaderSize];
    const u32 got = read(nullptr, sizeof(bytes), bytes);
    close();
    if (got < sizeof(bytes))
        return fail("shorter than the 856 header bytes", got);
    std::memcpy(&mHeader, bytes, sizeof(mHeader));
    std::memcpy(&mLoopRecord, bytes + sizeof(mHeader), sizeof(mLoopRecord));
    if (mHeader.mMagic != FwseHeader::kMagic)
        return fail("not an FWSE file", offsetof(FwseHeader, mMagic));
    if (mHeader.mVersion != FwseHeader::kVersion)
        return fail("not version 2", offsetof(FwseHeader, mVersion));
    if (mHeader.mFileSize > mWholeSize)
        return fail("file size past the end", offsetof(FwseHeader, mFileSize));
    if (const FwseProblem problem = fwseCheckHeader(bytes, sizeof(bytes)); problem.mpError)
        return fail(problem.mpError, problem.mOffset);
    mChannelNum = mHeader.mChannelNum;
    mSampleNum = mHeader.mSampleNum;
    mBitsPerSample = mHeader.mBitsPerSample;
    // Two channels of 4 bits at 48,000 samples a second give 384,000 bits a second, and 96,000
    // samples last 2 seconds.
    mBitRate = mHeader.mSampleRate * mHeader.mBitsPerSample * mHeader.mChannelNum;
    mDuration = f32(mHeader.mSampleNum) / f32(mHeader.mSampleRate);
    mDataSize = mHeader.mFileSize - mHeader.mHeaderSize;
    mLoopStart = mLoopRecord.mLoopStart;
    mLoopEnd = mLoopRecord.mLoopEnd;
    return true;
}
