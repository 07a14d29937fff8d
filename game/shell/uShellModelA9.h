#pragma once
// The dropped spinning shot: a model drawn four times its size falling from a creature toward its
// target's height, sounding once ground comes near below it and bursting into a blast at the first static
// collision.
#include "cShellResSets.h"
#include "uShellModelA1.h"

struct cShellA3Param;

class uShellModelA9 : public uShellModelShot {
    ZE_CLASS(uShellModelA9, uShellModel)
public:
    static constexpr u8 kModelId = 0xA5;
    static constexpr u32 kGroundEffect = 0x400007C;
    static constexpr u32 kBurstEffect = 0x400007D;
    static constexpr u32 kShotDownEffect = 0x3000023;
    static constexpr s32 kGroundSound = 4;
    static constexpr s32 kBurstSound = 5;
    static constexpr s32 kGroundCheckFrames = 30;
    static constexpr f32 kGroundCheckDepth = 1500.0f;
    /// The blast every burst spreads.
    static const cShellA3Param kBurstRow;

    /// The registry's shot: no group unit, radius 75, speed 20, acceleration -0.01, no velocity.
    uShellModelA9();
    /// Leaves `start` toward `target` at `speed`; `flag` is not used.
    uShellModelA9(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                  const cHitParamRecord* record, s32 flag, f32 radius, f32 moveTimer, f32 speed,
                  f32 acceleration);

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    /// The class set once more, its model and sound slot; false kills the shot at start.
    bool bindResources() override;
    /// Routine 1 and the model four times its size.
    void initRoutine() override;
    /// Action 0 falls, action 1 bursts.
    void modeAction() override;
    /// Effect 0x3000023 at once, the burst next frame.
    void onShotDown() override;

    f32 mMoveTimer = 0.0f;  // published, never read
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;  // added to every axis of the velocity each frame
    s32 mGroundCheckTimer = 0;
    bool mIsGroundCheck = false;

private:
    void setupA9(cUnit* group, f32 radius, f32 moveTimer, f32 speed, f32 acceleration);
    void fall();
    void burst();
    void playSound(s32 no, bool attached);

    cShellResHold mHold;
};
