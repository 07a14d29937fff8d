// Effect lists: the names of every entry's and the list's records are resolved through the resource
// manager (whose folder holds no file), every entry and reference record is read, and the save writes the
// data read.
#include "FuzzEffect.h"
#include "FuzzResources.h"
#include "rEffectList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    fuzzResourceManager();
    ZeMemoryStream in = fuzzEffectInput(data, size);
    rEffectList list;
    if (!list.load(in))
        return 0;
    fuzzCheckEffectSave(list, data, rEffectList::kHeaderSize, list.getData().size());
    volatile u32 sink = 0;
    for (u32 i = 0; i <= list.getRefsNum(); ++i) {
        rEffectList::Entry entry;
        if (list.getEntry(i, entry))
            sink = sink + entry.mUnit;
        if (const rEffectList::EffectListRefs* refs = list.getRefs(i))
            sink = sink + refs->mErrorFlags;
    }
    return 0;
}
