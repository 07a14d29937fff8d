// Model montage files: a loaded file's tables are read whole, every rule against every entry.
#include "ZeMemoryStream.h"
#include "cModelMontageData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    cModelMontageData montage;
    if (!montage.load(in))
        return 0;
    volatile u32 shownNum = 0;
    for (u32 e = 0; e < montage.getEntryNum(); ++e) {
        for (u32 r = 0; r < montage.getRuleNum(); ++r) {
            bool shown = false;
            if (cModelMontageData::partBit(*montage.getRule(r), *montage.getEntry(e), shown) && shown)
                shownNum = shownNum + 1;
        }
    }
    return 0;
}
