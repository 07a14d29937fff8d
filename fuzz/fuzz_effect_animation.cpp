// Pattern animations: every pattern, animation start, frame entry and pattern list is read through the
// checked accessors, one past each count too; the save writes the sections read.
#include "FuzzEffect.h"
#include "rEffectAnimation.h"

// Each accessor is asked up to one past its count; only what it hands back is read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in = fuzzEffectInput(data, size);
    rEffectAnimation animation;
    if (!animation.load(in))
        return 0;
    fuzzCheckEffectSave(animation, data, rEffectAnimation::kHeaderSize,
                        u32(size) - rEffectAnimation::kHeaderSize);
    volatile u32 sink = 0;
    for (u32 i = 0; i <= animation.getPatNum(); ++i) {
        if (const rEffectAnimation::Pattern* pattern = animation.getPattern(i))
            sink = sink + pattern->mW + pattern->mTextureSet;
    }
    for (u32 s = 0; s <= animation.getSeqNum(); ++s) {
        u32 first = 0;
        if (animation.getFirstFrame(s, first) && animation.getFrameEntry(first))
            sink = sink + animation.getFrameEntry(first)->mPattern;
    }
    for (u32 i = 0; i <= animation.getSeqDataNum(); ++i) {
        if (const rEffectAnimation::FrameEntry* entry = animation.getFrameEntry(i))
            sink = sink + entry->mFlags;
    }
    for (u32 i = 0; i <= animation.getPatListNum(); ++i) {
        if (const u8* list = animation.getPatternList(i))
            sink = sink + list[15];
    }
    return 0;
}
