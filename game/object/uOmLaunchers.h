#pragma once
// The one-shot stage launchers, a blast and a cloth shell, and the invisible destructible target.
#include "uOmBases.h"

/// Sets off a blast at its place on its first update outside demo mode, then ends.
class uOm8307 : public uOm83XX {
    ZE_CLASS(uOm8307, uOm83XX)
public:
    static constexpr u32 kShotLine = 17;
    static constexpr u8 kBlastType = 3;
    static constexpr u32 kStage = 0x104;
    static constexpr u32 kStageEffect = 0x0500010F;

    uOm8307() = default;
    ~uOm8307() override = default;

    bool bindResources() override { return true; }
    void update() override;
};

/// Fires a cloth shell 3000 ahead on its first update outside demo mode, then ends.
class uOm831f : public uOm83XX {
    ZE_CLASS(uOm831f, uOm83XX)
public:
    static constexpr u32 kShotLine = 17;
    static constexpr f32 kRange = 3000.0f;

    uOm831f() = default;
    ~uOm831f() override = default;

    bool bindResources() override { return true; }
    void update() override;
};

/// An invisible target of 300 life: it flashes invincible when hit and bursts when its life is used up;
/// online the other machines are told, and the target waits for their word.
class uOm830a : public uOm83XX {
    ZE_CLASS(uOm830a, uOm83XX)
public:
    static constexpr u32 kBurstEffect = 0x03000013;
    static constexpr f32 kBurstFrames = 30.0f;

    uOm830a();
    ~uOm830a() override = default;

    bool bindResources() override { return true; }
    /// The character's frame step without motion or stage collision: the state step runs unless the hit
    /// stop holds it, and the target moves by its speed even while held.
    void move() override;
    void initRoutine() override;
    /// The hit reaction: invincible for 15 frames.
    void modeHandler3() override;
    /// The burst; offline the target ends 30 frames later.
    void modeHandler4() override;
};
