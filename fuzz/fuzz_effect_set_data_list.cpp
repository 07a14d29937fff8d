// Effect set data lists: every set's block and the root's sections are resolved through the resource
// manager (whose folder holds no file), every entry, block and reference record is read, and the save
// writes the data read.
#include "FuzzEffect.h"
#include "FuzzResources.h"
#include "rEffectSetDataList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    fuzzResourceManager();
    ZeMemoryStream in = fuzzEffectInput(data, size);
    rEffectSetDataList list;
    if (!list.load(in))
        return 0;
    fuzzCheckEffectSave(list, data, rEffectSetDataList::kHeaderSize, list.getParamBuffSize());
    volatile u32 sink = 0;
    for (u32 i = 0; i <= list.getRefsNum(); ++i) {
        ZeByteSpan block;
        ElementParam::Layout layout;
        if (list.getBlock(i, block, layout))
            sink = sink + block.data()[layout.mTotal - 1];
        if (const SetDataRefs* refs = list.getRefs(i))
            sink = sink + refs->mErrorFlags;
    }
    return 0;
}
