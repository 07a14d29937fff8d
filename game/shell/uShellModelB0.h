#pragma once
// The ballistic lob shell: its launch axis turned toward the target, the launch speed solved for that
// elevation under its gravity, then a free fall; it bursts at its first contact or when shot down and
// ends silently when its time runs out.
#include "cCharParam.h"
#include "uShellEffectA3.h"
#include "uShellModel.h"

class uShellModelB0 : public uShellModel {
    ZE_CLASS(uShellModelB0, uShellModel)
public:
    static constexpr u8 kModelId = 0xB0;
    static constexpr u32 kTrail = 0x0200004C;
    static constexpr u32 kBurst = 0x0300002B;
    enum Phase : u8 { PhaseLaunch = 0, PhaseFly = 1, PhaseContact = 2, PhaseDone = 3 };
    /// The creators' records: attacks 11-14, then 15 and 16.
    static const cShellA3Param kFirstParam;
    static const cShellA3Param kSecondParam;

    /// A shell made by class name: it kills itself.
    uShellModelB0();
    /// From `start` along `axis` toward `target` with the creator's `param` (not owned); no record or a
    /// target straight above or below kills it.
    uShellModelB0(const ZeVector3& start, const ZeVector3& target, const ZeVector3& axis, cUnit* owner,
                  cUnit* group, const cShellA3Param* param);
    ~uShellModelB0() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// The launch speed for elevation `elevation` (radians above the horizon) over the horizontal run `run`
    /// and the rise `rise` under `gravity` a step squared, within the class's bounds.
    static f32 solveSpeed(f32 elevation, f32 run, f32 rise, f32 gravity);

    cCharParam mCharParamShellModelB0;
    ZeVector3 mDir;     // the launch axis
    ZeVector3 mAddVec;  // velocity a frame step
    f32 mMoveTimer = 0.0f;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    f32 mGravity = 0.0f;
    static f32 mSpeedMin;
    static f32 mSpeedMax;

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, const ZeVector3& axis, cUnit* owner,
               const cShellA3Param* param);
    /// Node `index`'s contact this frame: the burst point and direction.
    bool findContact(u32 index, ZeVector3& at, ZeVector3& dir) const;
    void burst(const ZeVector3& at, const ZeVector3& dir);
    void stopFlightSound();
    /// The owner is there and has not died.
    bool isOwnerAlive() const;
    void faceAlong(const ZeVector3& dir);

    bool mIsResRequested = false;  // `bindResources` requested the set
};
