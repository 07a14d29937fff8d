#pragma once
// Debris thrown out by the weapons: casings, shells and magazines.
#include "ZeMatrix.h"
#include "uOm.h"

class uOm8201 : public uOm {
    ZE_CLASS(uOm8201, uOm)
public:
    static constexpr u32 kClassId = 0x06820100;

    uOm8201() = default;

    /// A piece of debris of kind `type` thrown from `matrix`; false when none was made.
    static bool spawn(u8 type, const ZeMatrix& matrix, bool virtualHit, f32 floorHeight);
    static bool requestResources();
    static void releaseResources();

    /// Places the piece at the matrix.
    void launch(const ZeMatrix& matrix);

    u8 mDebrisType = 0;
    bool mIsVirtualHit = false;
    f32 mFloorHeight = 0.0f;
};
