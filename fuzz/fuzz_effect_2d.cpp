// 2D effect lists: the names of the list head and of every entry's record are resolved through the
// resource manager (whose folder holds no file); every entry's references are read and the save writes
// the data read.
#include "FuzzEffect.h"
#include "FuzzResources.h"
#include "rEffect2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    fuzzResourceManager();
    ZeMemoryStream in = fuzzEffectInput(data, size);
    rEffect2D effect;
    if (!effect.load(in))
        return 0;
    fuzzCheckEffectSave(effect, data, rEffect2D::kHeaderSize, effect.getData().size());
    volatile u32 sink = 0;
    for (u32 i = 0; i <= effect.getListNum(); ++i) {
        if (const rEffect2D::Effect2DRefs* refs = effect.getRefs(i))
            sink = sink + refs->mErrorFlags;
    }
    return 0;
}
