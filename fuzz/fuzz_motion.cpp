// Motion files: the header and every track record and key block checked at load, each track evaluated,
// and the file written again: what is written loads back with the same tracks.
#include "FuzzMotion.h"
#include "ZeMemoryStream.h"
#include "rMotion.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool isSameTrack(const MotionTrack& a, const MotionTrack& b) {
    return a.mKeySize == b.mKeySize && std::memcmp(a.mpKeys, b.mpKeys, a.mKeySize) == 0 &&
           a.mpRecord->mKind == b.mpRecord->mKind && a.mpRecord->mJointNo == b.mpRecord->mJointNo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rMotion motion;
    if (!motion.load(in))
        return 0;
    fuzzEvalTracks(motion.getTrackNum() ? &motion.getTrack(0) : nullptr, motion.getTrackNum(),
                   motion.getHeader()->mFrameNum);
    ZeMemoryStream out;
    if (!motion.save(out))
        __builtin_trap();
    ZeMemoryStream again(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    rMotion copy;
    if (!copy.load(again) || copy.getTrackNum() != motion.getTrackNum())
        __builtin_trap();
    for (u32 t = 0; t < motion.getTrackNum(); ++t) {
        if (!isSameTrack(motion.getTrack(t), copy.getTrack(t)))
            __builtin_trap();
    }
    return 0;
}
