#pragma once
// A character's vertical motion: speed under gravity, the jump and fall phases, the landing moment, the
// last peak and the fall-too-long flag.
#include "ZeObject.h"
#include "ZeVector.h"

struct ZePlane;

class cJump : public ZeObject {
    ZE_CLASS(cJump, ZeObject)
public:
    /// Phases of `mRno`.
    enum Phase : u32 {
        PhaseStand = 0,  // standing, not probed
        PhaseGround = 1,
        PhaseRise = 2,
        PhaseFall = 3,
        PhaseOff = 4,  // no vertical motion
        PhaseRise2 = 5,
    };
    static constexpr f32 kTerminalSpeed = -200.0f;
    static constexpr f32 kAbyssTime = 300.0f;  // frame steps at terminal speed
    static constexpr f32 kMaxGroundTilt = 1.0471976f;

    cJump() = default;
    ~cJump() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// Advances the speed and `height` by one frame step. With `riseHold` a speed that gravity would turn
    /// negative becomes 0.5 instead.
    void move(f32& height, bool riseHold);
    /// Casts the vertical ground probe below `position` (and, for kind 161 of type 3, below `second`); the
    /// OR of the hit flags, with the hit plane in `plane`.
    u32 probeGround(ZePlane& plane, const ZeVector3& position, const ZeVector3& second, u8 type, u8 kind,
                    u32 mask);
    /// Lands on a ground contact of the character's own movement (`contact` bits 0-1), or, standing on the
    /// ground, probes for the floor under it; without floor the fall begins. True when the probe found
    /// floor; `plane` (may be null) then gets the ground plane through `position`, its normal leaning at
    /// most 60 degrees.
    bool checkGround(u8 type, u8 kind, s32 contact, const ZeVector3& position, const ZeVector3& second,
                     const ZeVector3& velocity, ZePlane* plane, u32 mask);

    u32 mRno = PhaseGround;
    f32 mSpd = 0.0f;  // up, per frame step
    f32 mSpdOld = 0.0f;
    f32 mGravity = 0.0f;  // per frame step
    f32 mDefaultGravity = 0.0f;
    f32 mJumpPeakHeight = 0.0f;
    f32 mFallContinueTimer = 0.0f;  // frame steps at terminal speed
    f32 mOldHeight = 0.0f;          // before the last move
    bool mMomentLand = false;       // the frame a fall ended on the ground
    bool mLandAddGravity = false;   // on the ground, gravity still applies
    bool mInsuranceAbyss = false;
    u8 mFallFlag = 0;
    u8 mAirShot = 0;  // the player's one shot of this jump was fired
};
