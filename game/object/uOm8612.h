#pragma once
// The rock pile: shaken by hits; destroyed, it vanishes in dust and releases eight falling rocks at fixed
// places around and above it, which fall one after another ten frames apart.
#include "uOmBases.h"

class cResMan;

class uOm8612 : public uOm86XX {
    ZE_CLASS(uOm8612, uOm86XX)
public:
    static constexpr u32 kRockNum = 8;
    /// A released rock: its offset in the pile's frame and its own rotation in degrees.
    struct Release {
        f32 mX, mY, mZ;
        f32 mRotX, mRotY, mRotZ;
    };
    static const Release kRelease[kRockNum];
    static constexpr u32 kRockWork =
        0x48000000;  // the rocks' user word 2: whole, falling at once, no loose pieces

    uOm8612();
    ~uOm8612() override;

    bool bindResources() override;
    /// The destruction level, and the life, by user word 1.
    void initRoutine() override;
    /// The pending request, then modes 3 and 4 and the shake; no mission event.
    void update() override;
    static bool requestResources();

    static cResMan sResMan;

private:
    void shakeStep();
    void release();
};
