// The object-set control's view of an object-set image: the image is placed as a loaded one would be but
// without the load's group and rider checks, so that every record, set and member word is read through
// the view's own bounds; ids are looked up in every family.
#include "cObjSetRecord.h"
#include "rObjSet.h"

#include "ZeMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

/// An object set whose image is the input, its tables placed by the header alone.
class UncheckedObjSet : public rObjSet {
public:
    bool place(const uint8_t* data, size_t size) {
        if (size == 0 || size > 0x1000000)
            return false;
        mpImage = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, u32(size), 16));
        if (!mpImage)
            return false;
        std::memcpy(mpImage, data, size);
        mImageSize = u32(size);
        return placeTables();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UncheckedObjSet objSet;
    if (!objSet.place(data, size))
        return 0;
    const cObjSetView view(&objSet);
    cObjSetRecord record;
    u32 ids = 0;
    for (u32 family = 0; family <= cObjSetRecord::FamilyNum; ++family) {
        for (u32 i = 0; i < view.getCount(family); ++i) {
            if (view.getRecord(family, i, record))
                ids ^= u32(record.mRecordId) + u32(record.mPilot);
        }
        view.findById(family, s32(ids));
    }
    for (u32 set = 0; set <= cObjSetView::kSetNum; ++set) {
        cObjSetView::Set entry;
        if (!view.getSet(set, entry))
            continue;
        u32 word = 0;
        for (u32 m = 0; view.getMember(entry, m, word); ++m)
            view.getRecord(word >> 16, word & 0xFFFF, record);
    }
    return 0;
}
