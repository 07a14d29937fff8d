#pragma once
// The split shot's fragment: thrown out of the burst on a steep fall, armed after a short delay, it ends in
// a blast on its fuse, at the stage or when hit.
#include "uShellEffectA3.h"
#include "uShellModel.h"

class uShellModel03 : public uShellModel {
    ZE_CLASS(uShellModel03, uShellModel)
public:
    static constexpr u8 kModelId = 3;
    static constexpr u32 kTypeNum = 5;
    static constexpr u8 kBlastType = 16;
    static constexpr u32 kGravitySteps = 20;  // at most a frame

    /// One row: the fragment's own attack, then its blast.
    struct ParamRow {
        cShellParam mShot;
        cShellA3Param mBlast;
    };
    static const ParamRow kParamTable[kTypeNum];
    static const f32 kArmDelay[kTypeNum];

    /// A type-0 fragment at the origin.
    uShellModel03();
    /// A fragment of `type` from `start` toward `target`; a type past the table kills it.
    uShellModel03(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    ~uShellModel03() override;

    /// The steps of a request: the fragment's own set, then the water burst's.
    static constexpr u8 kTakenSet = 1;
    static constexpr u8 kTakenAll = 2;

    /// `taken` counts the steps the request made, also when it fails part way.
    static bool requestResources(u8* taken = nullptr);
    /// Releases the first `taken` steps of a request.
    static void releaseResources(u8 taken = kTakenAll);

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void runMode() override { runShellMode(); }
    void modeAction() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// The gravity steps this frame's update takes.
    u32 pendingSteps() const;

    f32 mMoveTimer = 0.0f;  // the fuse
    f32 mChangeCtrlTimer = 0.0f;
    ZeVector3 mDir;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    ZeVector3 mExplosionVec{0.0f, 1.0f, 0.0f};
    u8 mIsInWater = 0;
    u8 mIsInWaterOld = 0;
    u8 mIsTrailOn = 0;
    f32 mStepTime = 0.0f;  // frame delta summed since the launch
    s32 mStepCount = -1;   // gravity steps done

private:
    u8 mResTaken = 0;  // the steps `bindResources`'s request made

    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    void actExplode();
    void spawnBlast();
    void requestTrail();
    /// The water splash above `point` and its sound.
    void splashAbove(const ZeVector3& point);
};
