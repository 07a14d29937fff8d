// Effect set data: the element block's names are resolved through the resource manager (whose folder holds
// no file), every reference of the element is read, and the save writes the block read.
#include "FuzzEffect.h"
#include "FuzzResources.h"
#include "rEffectSetData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    fuzzResourceManager();
    ZeMemoryStream in = fuzzEffectInput(data, size);
    rEffectSetData set;
    if (!set.load(in))
        return 0;
    ZeMemoryStream out;
    if (!set.save(out) || out.tell() != size ||
        std::memcmp(static_cast<const u8*>(out.getBuffer()) + 32, data + 32, size - 32) != 0)
        __builtin_trap();
    volatile u32 sink = set.getRefs().mErrorFlags;
    for (u32 s = 0; s <= set.getRefs().mTextureSetNum; ++s)
        sink = sink + (set.getRefs().getTexture(s, 2) ? 1 : 0);
    return 0;
}
