#pragma once
// A glass prop on move line 10 that glows and, while the sound listener is near, chimes every 30 frames.
#include "uOmBases.h"

class cResMan;

class uOm8320 : public uOm83XX {
    ZE_CLASS(uOm8320, uOm83XX)
public:
    static constexpr u32 kLine = 10;
    static constexpr f32 kChimeRange = 2200.0f;
    static constexpr f32 kChimeFrames = 30.0f;
    static constexpr s32 kChimeSound = 12;

    uOm8320();
    ~uOm8320() override;

    /// Moves itself to line 10, then the character's start.
    void init() override;
    bool bindResources() override;
    void initRoutine() override;
    /// The chime countdown, running only while listener 0 is within range.
    void modeAction() override;
    static bool requestResources();

    static cResMan sResMan;
};
