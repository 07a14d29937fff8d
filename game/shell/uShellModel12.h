#pragma once
// The special character's piercing straight shot: no model, an attached effect, and an attack capsule
// reaching ahead of it that passes through everything for 30 frames.
#include "uShellEffect.h"
#include "uShellModel.h"

class uShellModel12 : public uShellModel {
    ZE_CLASS(uShellModel12, uShellModel)
public:
    static constexpr u8 kModelId = 0x10;
    static constexpr u32 kLook = 0x0600006E;
    static constexpr f32 kLife = 30.0f;
    static constexpr f32 kReach = 80.0f;  // of the capsule ahead of the shot
    static const cShellParam kParam;

    /// A shot at the origin without a direction.
    uShellModel12();
    uShellModel12(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group);
    ~uShellModel12() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;

    ZeVector3 mDir;
    f32 mMoveTimer = 0.0f;  // frames of life left
    f32 mSpeed = 0.0f;      // along `mDir`, a frame step
    f32 mAcceleration = 0.0f;
    f32 mChangeCtrlTimer = 0.0f;

private:
    bool setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group);

    bool mIsResRequested = false;  // `bindResources` requested the set
};
