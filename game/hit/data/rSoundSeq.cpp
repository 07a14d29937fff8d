/*
 * Loads a sequence file as one block and reads its line count, line offsets and byte code straight
 * from that block on each call.
 */
#include "rSoundSeq.h"

#include "ZeStream.h"

ZE_CLASS_DEFINE(rSoundSeq, cResource, Resource)

bool rSoundSeq::load(ZeStream& stream) {
    static constexpr u32 kBlockAlignment = 64;  // the sound system reads the block in place
    if (!mFile.load(stream, kBlockAlignment))
        return false;
    u32 lineNum = 0;
    // The 64-bit sum keeps a huge count from wrapping: 0x40000000 lines would otherwise seem to
    // need only 12 bytes.
    if (image().read(4, lineNum) && image().contains(0, kHeaderSize + 4 * u64(lineNum)))
        return true;
    mFile.release();
    return false;
}

u32 rSoundSeq::getLineNum() const {
    u32 count = 0;
    return image().read(4, count) ? count : 0;
}

bool rSoundSeq::getLineOffset(u32 index, u32& offset) const {
    if (index >= getLineNum())
        return false;
    return image().read(kHeaderSize + 4 * index, offset);
}

ZeByteSpan rSoundSeq::getCode() const {
    // With 3 lines the code starts at byte 24.
    const u64 start = kHeaderSize + 4 * u64(getLineNum());
    if (!image().contains(0, start))
        return {};
    return image().sub(u32(start), mFile.size() - u32(start));
}
