// Motion lists: every entry, sequence table, track array and key block checked at load, every motion's
// tracks evaluated and its sequences read, and the list written again: a complete write loads back with
// the same motions.
#include "FuzzMotion.h"
#include "ZeMemoryStream.h"
#include "rMotionList.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void walk(const rMotionList& list) {
    // Volatile, so the compiler cannot drop the reads whose only purpose is to touch the memory.
    volatile u32 sink = 0;
    for (u32 i = 0; i < list.getMotionNum(); ++i) {
        const rMotionList::Motion* motion = list.getMotion(i);
        // A slot of the list may hold no motion; it still counts in getMotionNum().
        if (!motion)
            continue;
        fuzzEvalTracks(motion->mpTracks, motion->getTrackNum(), motion->getFrameNum());
        for (u32 k = 0; k < rMotionList::kSequenceNum; ++k) {
            for (u32 e = 0; e < motion->mpHeader->mSequence[k].mEntryNum; ++e)
                sink = sink + motion->mpSequence[k][e].mLength;
        }
    }
}

// The counts are compared first because the loop runs to a's track number while indexing b's
// tracks too; likewise mKeySize must match before memcmp reads that many bytes from both key
// blocks.
bool isSameMotion(const rMotionList::Motion& a, const rMotionList::Motion& b) {
    if (a.getTrackNum() != b.getTrackNum() || a.getFrameNum() != b.getFrameNum())
        return false;
    for (u32 t = 0; t < a.getTrackNum(); ++t) {
        const MotionTrack& x = a.mpTracks[t];
        const MotionTrack& y = b.mpTracks[t];
        if (x.mKeySize != y.mKeySize || std::memcmp(x.mpKeys, y.mpKeys, x.mKeySize) != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rMotionList list;
    if (!list.load(in))
        return 0;
    walk(list);
    ZeMemoryStream out;
    // A refused save ends the run quietly; only output that save reports as complete has to load
    // again.
    if (!list.save(out))
        return 0;
    ZeMemoryStream again(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    rMotionList copy;
    if (!copy.load(again) || copy.getMotionNum() != list.getMotionNum())
        __builtin_trap();
    for (u32 i = 0; i < list.getMotionNum(); ++i) {
        const rMotionList::Motion* motion = list.getMotion(i);
        const rMotionList::Motion* loaded = copy.getMotion(i);
        // The two negations differ when just one side is null, which traps. Two nulls match, and
        // the contents are compared only when both pointers are set.
        if (!motion != !loaded || (motion && !isSameMotion(*motion, *loaded)))
            __builtin_trap();
    }
    return 0;
}
