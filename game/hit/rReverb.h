#pragma once
// The reverb presets ("rev_win"): numbered parameter blocks, one applied to the sound system at a time.
#include "cResource.h"

class rReverb : public cResource {
    ZE_CLASS(rReverb, cResource)
public:
    /// One preset: the kind word, then the twelve reverb parameters, as the sound system takes them.
    struct Preset {
        u32 mKind = 0;
        u32 mReverb[12] = {};
    };
    static_assert(sizeof(Preset) == 52);

    rReverb() { mAttr = AttrNative; }
    ~rReverb() override;

    const char* getExtension() const override { return "rev_win"; }

    /// Frees the presets, then makes `count` all-zero ones and sets the count; false when out of memory.
    bool resizePresets(u32 count);
    /// Preset `index`, or null when the array does not hold it or it is not below the count.
    Preset* getPreset(s32 index) const;

    s32 mReverbDataNum = 0;

private:
    void freePresets();

    Preset* mpReverbData = nullptr;  // from the "Resource" heap
    u32 mAllocNum = 0;
};
