// Facial pattern files read, every value touched, and files in table order written back to the same
// bytes.
#include "ZeMemoryStream.h"
#include "rFacialPattern.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rFacialPattern pattern;
    if (!pattern.load(in))
        return 0;
    volatile f32 sink = 0.0f;
    // Running offset at which the next entry's data must start if the blocks follow the table back
    // to back; 64-bit, so adding up the sizes cannot wrap.
    u64 at = sizeof(rFacialPattern::Header) + u64(pattern.getEntryNum()) * sizeof(rFacialPattern::Entry);
    bool isInOrder = true;
    for (u32 i = 0; i < pattern.getEntryNum(); ++i) {
        const rFacialPattern::Entry& entry = *pattern.getEntry(i);
        isInOrder &= entry.mData.raw() == at;
        at += entry.mDataSize;
        // Counts on at least one value per entry: 0 - 1 would wrap to 0xFFFFFFFF.
        const u32 last = pattern.getValueNum(i) - 1;
        sink = sink + pattern.getValue(i, 0)[0] + pattern.getValue(i, last)[2];
    }
    // Gaps, shared data or trailing bytes can load, but they would not come back identical, so
    // such input ends here without a trap.
    if (!isInOrder || at != size)
        return 0;
    ZeMemoryStream out;
    if (!pattern.save(out) || out.tell() != size || std::memcmp(out.getBuffer(), data, size) != 0)
        __builtin_trap();
    return 0;
}
