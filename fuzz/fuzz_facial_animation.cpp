// Facial animation files read, every track evaluated around its keys, and files in table order written
// back to the same bytes.
#include "ZeMemoryStream.h"
#include "rFacialAnimation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rFacialAnimation animation;
    if (!animation.load(in))
        return 0;
    volatile f32 sink = 0.0f;
    u64 at =
        sizeof(rFacialAnimation::Header) + u64(animation.getTrackNum()) * sizeof(rFacialAnimation::Track);
    bool isInOrder = true;
    for (u32 t = 0; t < animation.getTrackNum(); ++t) {
        const rFacialAnimation::Track& track = *animation.getTrack(t);
        isInOrder &= track.mKeys.raw() == at;
        at += u64(track.mKeyNum) * sizeof(rFacialAnimation::Key);
        for (u32 k = 0; k < track.mKeyNum && k < 64; ++k) {
            const f32 frame = f32(animation.getKeys(t)[k].mFrame);
            for (f32 offset : {-0.5f, 0.0f, 0.5f})
                sink = sink + animation.evalTrack(t, animation.findKey(t, frame + offset), frame + offset);
        }
    }
    // Tracks that share or skip keys are written out in table order: only a file in that order comes back
    // the same.
    if (!isInOrder || at != size)
        return 0;
    ZeMemoryStream out;
    if (!animation.save(out) || out.tell() != size || std::memcmp(out.getBuffer(), data, size) != 0)
        __builtin_trap();
    return 0;
}
