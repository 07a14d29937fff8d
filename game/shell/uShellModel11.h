#pragma once
// The wandering salvo bomb: straight out for its range, then random turns and speeds while it sinks, until
// it explodes with its own hit node.
#include "uShellEffect.h"
#include "uShellModel.h"

class uShellModel11 : public uShellModel {
    ZE_CLASS(uShellModel11, uShellModel)
public:
    static constexpr u8 kModelId = 0x11;
    static constexpr u32 kBlastEffect = 0x03000028;
    static constexpr u32 kImpactEffect = 0x03000029;
    static constexpr f32 kArmTime = 20.0f;
    enum Action : u8 { ActFly = 0, ActWander = 1, ActExplode = 2 };
    static const cShellParam kFlight;
    static const cShellParam kWander;
    static const cShellParam kBlast;

    /// A bomb at the origin without a direction or units.
    uShellModel11();
    uShellModel11(const ZeVector3& start, const ZeVector3& aim, const ZeVector3& dir, cUnit* owner,
                  cUnit* group);
    ~uShellModel11() override;

    static bool requestResources();
    static void releaseResources();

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

    ZeVector3 mAimPos;
    f32 mMoveTimer = 0.0f;
    f32 mChangeCtrlTimer = 0.0f;
    ZeVector3 mDir;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    ZeVector3 mExplosionVec{0.0f, 1.0f, 0.0f};
    u32 mScrHitResult = 0;
    f32 mRange = 0.0f;  // horizontal travel before the wandering
    u16 mWanderStep = 0;
    f32 mArmTimer = 0.0f;  // frames before the bomb can be shot

private:
    bool setup(const ZeVector3& start, const ZeVector3& aim, const ZeVector3& dir, cUnit* owner,
               cUnit* group);
    void sweep();
    void wanderStep();
    void rearm(const cShellParam& row);

    bool mIsResRequested = false;  // `bindResources` requested the set
};
