#pragma once
// The sticky bomb: it flies under gravity, sticks where it touches the stage, stays armed for ten seconds
// with a warning in the last three, then explodes; a unit's touch or a hit sets it off at once.
#include "uShellEffectA3.h"
#include "uShellModel.h"

class uShellModel0E : public uShellModel {
    ZE_CLASS(uShellModel0E, uShellModel)
public:
    static constexpr u8 kModelId = 0x0E;
    static constexpr u8 kBlastType = 16;
    static constexpr u32 kWarning = 0x0600002B;
    static const cShellParam kFlight;
    static const cShellA3Param kArmed;
    static const cShellA3Param kBlast;

    /// Start and aim at the origin, no owner, no group unit.
    uShellModel0E();
    uShellModel0E(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group = nullptr);
    ~uShellModel0E() override;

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
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;
    /// The explosion at `pos`, then the flight sound stopped and the burst sound played there.
    virtual void explodeAt(const ZeVector3& pos, const ZeVector3& dir, u32 value);

    f32 mMoveTimer = 0.0f;  // frames of flight left
    f32 mChangeCtrlTimer = 0.0f;
    ZeVector3 mDir;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    u8 mIsWarningOn = 0;  // the arming warning has been requested
    ZeVector3 mExplosionVec{0.0f, 1.0f, 0.0f};

private:
    bool setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group);
    void actFlight();
    void actArmed();
    void actExplode();
    /// Node 0 as the attack of `row`, grouped with the bomb itself.
    void rearm(const cShellA3Param& row);
    void spawnExplosion(const ZeVector3& pos);
    void playSound(s32 no, const ZeVector3& pos);
    void stopFlightSound();

    bool mIsResRequested = false;
};
