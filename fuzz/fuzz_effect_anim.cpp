// Animation data blocks: the save writes the header value and the data read.
#include "FuzzEffect.h"
#include "rEffectAnim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in = fuzzEffectInput(data, size);
    rEffectAnim anim;
    if (anim.load(in))
        fuzzCheckEffectSave(anim, data, rEffectAnim::kHeaderSize, anim.getData().size());
    return 0;
}
