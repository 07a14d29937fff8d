/*
 * Owns the reverb presets as one array that resizePresets replaces whole, so pointers from
 * getPreset do not outlive a resize.
 */
#include "rReverb.h"

#include "ZeMemory.h"

#include <new>

ZE_CLASS_DEFINE(rReverb, cResource, Resource)

rReverb::~rReverb() { freePresets(); }

bool rReverb::resizePresets(u32 count) {
    freePresets();
    mReverbDataNum = 0;
    if (count == 0)
        return true;
    auto* presets = static_cast<Preset*>(zeAlloc(ZeHeapSlot::Resource, count * sizeof(Preset), 16));
    if (!presets)
        return false;
    for (u32 i = 0; i < count; ++i)
        new (&presets[i]) Preset;
    mpReverbData = presets;
    mAllocNum = count;
    mReverbDataNum = s32(count);
    return true;
}

rReverb::Preset* rReverb::getPreset(s32 index) const {
    // mReverbDataNum is public and can be set apart from the array, so the index is also held
    // below mAllocNum.
    if (!mpReverbData || index < 0 || index >= mReverbDataNum || u32(index) >= mAllocNum)
        return nullptr;
    return &mpReverbData[index];
}

void rReverb::freePresets() {
    zeFree(mpReverbData);
    mpReverbData = nullptr;
    mAllocNum = 0;
}
