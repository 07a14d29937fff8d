#pragma once
// The impact grenade: made only by class name, it falls under gravity, sweeps each step against the static
// scene and ends in a blast on the stage, on a unit, when hit or out of time.
#include "cResMan.h"
#include "uShellEffectA3.h"
#include "uShellModel.h"

class uShellModel0D : public uShellModel {
    ZE_CLASS(uShellModel0D, uShellModel)
public:
    static constexpr u8 kModelId = 0x0D;
    static constexpr u8 kBlastType = 16;
    static const cShellParam kFlight;
    static const cShellA3Param kBlast;

    /// Start and aim at the origin, no owner, no group unit.
    uShellModel0D();
    ~uShellModel0D() override;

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

    f32 mMoveTimer = 0.0f;  // frames of flight left
    f32 mChangeCtrlTimer = 0.0f;
    ZeVector3 mDir;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    ZeVector3 mExplosionVec{0.0f, 1.0f, 0.0f};
    u32 mScrHitResult = 0;  // flags of the last flight sweep

private:
    bool setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group);
    void actFlight();
    void actExplode();
    void spawnExplosion(u32 flag);

    cResMan mResMan;  // filled by each shell's binding
    bool mIsResRequested = false;
};
