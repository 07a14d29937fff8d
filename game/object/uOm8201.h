#pragma once
// Debris thrown out by weapons and other units: casings, shells, caps and fragments that fly without a
// physics body, bounce on the stage collision or on a flat floor, spin, and vanish after their last bounce
// or their lifetime.
#include "ZeMatrix.h"
#include "cResMan.h"
#include "uOmBases.h"

class uOm8201 : public uOm82XX {
    ZE_CLASS(uOm8201, uOm82XX)
public:
    static constexpr u32 kClassId = 0x06820100;
    static constexpr u8 kTypeNum = 25;
    static constexpr u8 kTypeLifeOnly = 13;  // ends by its lifetime alone

    /// One row of the type table.
    struct TypeRow {
        ZeVector3 mOffset;  // start offset in the launch matrix
        ZeVector3 mSpeed;   // along the matrix rows
        u8 mBoundNum;
        s16 mLife;  // frames
        f32 mResist;
        f32 mGravity;
        f32 mSpinBase;
        f32 mRestitution;
    };

    uOm8201();
    ~uOm8201() override;

    /// A piece of type `type` thrown from `matrix`; false when none was made.
    static bool spawn(u8 type, const ZeMatrix& matrix, bool virtualHit, f32 floorHeight);
    /// `spawn` with the matrix of a turn by `yaw` radians about Y at `position`.
    static bool spawnAtYaw(u8 type, const ZeVector3& position, f32 yaw, bool virtualHit, f32 floorHeight);
    /// The class set: four other models, a fifth online, and the glow effect.
    static bool requestResources();
    static void releaseResources();

    /// The `uOm` pages, then "Om8201" with "Om8201 Param".
    void registerProperties(ZePropertyList& list) override;
    /// The model of the type; false for a type past the table or an empty slot.
    bool bindResources() override;
    void initRoutine() override;
    /// The area stop, the state step, the flight outside demo mode, the draw flags and the transform.
    void move() override;
    /// Gravity, the bounce, the lifetime and the spin.
    void update() override;

    /// Placement, speed, bounces and spin of the type from `matrix`.
    void launch(const ZeMatrix& matrix);
    /// The bounce on the stage collision along the speed; true on a hit.
    bool bounceStage();
    /// The bounce on the plane at `mFloorHeight`: the whole speed reversed; true when it bounced.
    bool bounceFloor();

    // Shared with the mech parts, which fly the same way.
    /// The piece's move: the area stop (which kills it), the state step, the flight outside demo mode, the
    /// draw flags and the transform.
    static void moveDebris(uCharacter& piece);
    /// The orientation turned about its own X axis by `xDegrees`, then about its own Z axis by `zDegrees`.
    static void spinLocal(uCharacter& piece, f32 xDegrees, f32 zDegrees);
    /// The main object's next random number; 10 while its random values are fixed.
    static u32 nextDraw();

    static cResMan sResMan;

    u8 mDebrisType = 0;  // the type table's row
    u8 mBoundNum = 0;    // bounces left
    bool mIsVirtualHit = false;
    f32 mDebrisLife = 0.0f;  // frames left
    f32 mResist = 0.0f;
    f32 mGravity = 0.0f;
    f32 mFloorHeight = 0.0f;
    ZeVector3 mRot;  // degrees per update about the local X (x) and Z (z) axes

private:
    void drawSpin(f32 spinBase);
};
