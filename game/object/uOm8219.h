#pragma once
// The stage lifts: three scripted lifts of particular stages at fixed positions that move only vertically
// and carry a model unit the stage script registered along, and an empty placeholder that removes itself.
#include "uOmBases.h"

class cResMan;
class cUnit;

/// The lift of stage 0x222: up 1100 while the local player's character is within 4000, back down when it
/// leaves; in stage 0x224 it removes itself.
class uOm8219 : public uOm86XX {
    ZE_CLASS(uOm8219, uOm86XX)
public:
    static constexpr u32 kStage = 0x222;
    static constexpr u32 kEndStage = 0x224;
    static constexpr f32 kRange = 4000.0f;
    static constexpr f32 kTop = 1100.0f;

    uOm8219();
    ~uOm8219() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// In place of `uOm::update`.
    void update() override;

    f32 mLiftOffset = 0.0f;    // above the bottom
    cUnit* mpRider = nullptr;  // the stage edit data's unit riding along; not owned

    static cResMan sResMan;
};

/// Fails its binding: killed on its first frame.
class uOm821a : public uOm86XX {
    ZE_CLASS(uOm821a, uOm86XX)
public:
    bool bindResources() override { return false; }
};

/// The one-way lift of stage 0x603: released by two mission bits, it rises for 200 frames once the
/// character comes within 2000.
class uOm821b : public uOm86XX {
    ZE_CLASS(uOm821b, uOm86XX)
public:
    static constexpr u32 kStage = 0x603;
    static constexpr f32 kRange = 2000.0f;
    static constexpr f32 kRiseFrames = 200.0f;

    uOm821b();
    ~uOm821b() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;

    cUnit* mpRider = nullptr;  // it moves its position directly

    static cResMan sResMan;
};

/// The lift of stage 0x224: up 900 by a fixed 5 a frame while the character is within 2000, parked at the
/// bottom for good with collision entry 2 on once mission word 7 bit 31 and system flag 0x100 are set.
class uOm821c : public uOm86XX {
    ZE_CLASS(uOm821c, uOm86XX)
public:
    static constexpr u32 kStage = 0x224;
    static constexpr f32 kRange = 2000.0f;
    static constexpr f32 kTop = 900.0f;

    uOm821c();
    ~uOm821c() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;

    f32 mLiftOffset = 0.0f;
    cUnit* mpRider = nullptr;
    u8 mLoopSe = 0;

    static cResMan sResMan;
};
