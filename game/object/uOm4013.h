#pragma once
// The shell fragments the shell-launching creature bursts into: light objects of one part each that get a
// random push, fall without collision and end after a fixed life. They are made in sets by `spawnSet`.
#include "cResMan.h"
#include "uOmBases.h"

class uCharacter;

class uOm4013 : public uOm40XX {
    ZE_CLASS(uOm4013, uOm40XX)
public:
    static constexpr u32 kClassId = 0x06401300;
    static constexpr u32 kSetTypeNum = 7;
    static constexpr f32 kScale = 4.0f;

    enum Size : u8 { SizeSmall = 0, SizeLarge = 1, SizeMedium = 2 };

    uOm4013();
    ~uOm4013() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    /// `uOm`'s pages, then "Om4013" with its group and the set.
    void registerProperties(ZePropertyList& list) override;

    /// The fragments of set `type` (0-6) at `creature`; true when at least one was made. Nothing for a
    /// null creature or another type.
    static bool spawnSet(uCharacter* creature, u32 type);

    /// One part shown, its trail effect, the push and the life of its size; no parent kills it.
    void initRoutine() override;
    /// Gravity and life.
    void update() override;
    /// The unit move without the fall, the stage collision or the motions.
    void move() override;
    /// Forgets a parent that is gone.
    void updateCollision() override;

    static cResMan sResMan;

    u8 mPartsType = 0;
    u8 mPartsNo = 0;
    u8 mSize = SizeSmall;
    f32 mLife = 0.0f;  // frames
    f32 mResist = 0.0f;
    f32 mGravity = 0.0f;
    uCharacter* mpParent = nullptr;
};
