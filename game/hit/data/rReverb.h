#pragma once
// The reverb presets ("rev_win"): numbered parameter blocks, one applied to the sound system at a time.
// The twin ("rev_win.xml") is the source.
#include "cResource.h"

class rReverb : public cResource {
    ZE_CLASS(rReverb, cResource)
public:
    static constexpr u16 kVersion = 1;

    /// The block the sound system's reverb takes: a first word (not in the files), then the parameters.
    struct Preset {
        u32 mKind = 0;
        f32 mInitialDelayTime = 0.0f;
        f32 mReverbDelayTime = 0.0f;
        f32 mReverbTime = 0.0f;
        f32 mRoomSize = 0.0f;
        f32 mDensity = 0.0f;
        f32 mERFRBalance = 0.0f;
        f32 mHighDamp = 0.0f;
        u32 mDiffusion = 0;
        f32 mDryLevel = 0.0f;
        f32 mWetLevel = 0.0f;
        f32 mOutputLevel = 0.0f;
        u32 mSurroundOutputSwitch = 0;
    };
    static_assert(sizeof(Preset) == 52);

    /// One preset.
    class cReverbData : public ZeObject {
        ZE_CLASS(cReverbData, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        Preset mReverbData;
    };

    rReverb();
    ~rReverb() override;

    const char* getExtension() const override { return "rev_win"; }
    /// Reads a binary object file; false when "mReverbDataNum" differs from the presets read.
    bool load(ZeStream& stream) override;
    /// The binary class writes nothing.
    bool save(ZeStream&) override { return true; }
    void registerProperties(ZePropertyList& list) override;

    /// Frees the presets, then makes `count` all-zero ones and sets the count; false when out of memory.
    bool resizePresets(u32 count);
    /// Preset `index`, or null without an array or at or past the count.
    cReverbData* getPreset(u32 index) const;
    /// "mReverbDataNum", 0 when negative.
    u32 getPresetNum() const { return mReverbDataNum > 0 ? u32(mReverbDataNum) : 0; }
    /// Copies the block of `source` into preset `index`; nothing past the count.
    void setPreset(const cReverbData* source, u32 index);

    s32 mReverbDataNum = 0;

protected:
    /// Checks the count against the presets a load read; frees them and clears the count when they differ.
    bool checkLoaded();

private:
    static void setPresetCount(ZeObject* owner, u32 count);
    void freePresets();

    cReverbData* mpReverbData = nullptr;  // from the "Resource" heap
    u32 mAllocNum = 0;
};

class rReverbXml : public rReverb {
    ZE_CLASS(rReverbXml, rReverb)
public:
    rReverbXml();

    const char* getExtension() const override { return "rev_win.xml"; }
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Writes the binary form; false when the copy cannot be made or the writer fails.
    bool saveNative(ZeStream& stream) override;
};
