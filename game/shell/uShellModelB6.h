#pragma once
// The wall walker's spit: its files and its launch values; its flight is its own class's later work.
#include "cShellResSets.h"
#include "uShellModel.h"

class uShellModelB6 : public uShellModel {
    ZE_CLASS(uShellModelB6, uShellModel)
public:
    static constexpr u8 kModelId = 0xB6;

    uShellModelB6();
    /// From `start` toward `target`.
    uShellModelB6(const ZeVector3& start, const ZeVector3& target, cUnit* shooter, cUnit* owner, u32 flag);
    /// The same with the lob's three launch values.
    uShellModelB6(const ZeVector3& start, const ZeVector3& target, f32 lift, f32 speed, f32 spin,
                  cUnit* shooter, cUnit* owner, u32 flag);

    static bool requestResources();
    static void releaseResources();
    /// The class set once more and its model.
    bool bindResources() override;

    ZeVector3 mTargetPos;
    f32 mLift = 0.0f;
    f32 mLaunchSpeed = 10.0f;
    f32 mSpin = 0.0f;
    cUnit* mpShooter = nullptr;    // not owned
    cUnit* mpOwnerUnit = nullptr;  // not owned
    u32 mFlag = 0;

private:
    cShellResHold mHold;
};
