#pragma once
// The mechs' homing missile: speeds up, turns toward its aim point at a limited rate, re-aims at its target
// while it sees it, and explodes as its own attack node widened to the blast.
#include "uShellEffect.h"
#include "uShellModel.h"

class uShellModel0A : public uShellModel {
    ZE_CLASS(uShellModel0A, uShellModel)
public:
    static constexpr u8 kModelId = 0x0A;
    static constexpr u8 kTypeNum = 4;

    /// One row: the missile's attack and flight, then the explosion's attack and radius.
    struct ParamRow {
        cShellParam mShot;
        cHitParamRecord mBlast;
        f32 mBlastRadius;
    };
    static const ParamRow kParamTable[kTypeNum];
    static const s16 kDurability[kTypeNum];
    static const f32 kTurnRate[kTypeNum];   // degrees a frame unit
    static const f32 kConeLimit[kTypeNum];  // degrees

    uShellModel0A();
    /// A missile of `type` toward `aim`, re-aiming at `target`; a type past the table kills it.
    uShellModel0A(const ZeVector3& start, const ZeVector3& aim, cUnit* target, cUnit* owner, cUnit* group,
                  u8 type);
    ~uShellModel0A() override;

    /// The type's set; false for a type past the table.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);

    void updateCollision() override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// Whether `point` is in free line of sight and ahead.
    bool isVisible(const ZeVector3& point) const;

    s16 mDurability = 0;             // damage it can take
    cUnit* mpTrackTarget = nullptr;  // not owned; null once it is neither created nor alive
    ZeVector3 mAimPos;
    f32 mMoveTimer = 0.0f;  // frames of flight left
    u8 mIsTracking = 0;
    u8 mIsExplosionReq = 0;
    f32 mTrackDelay = 0.0f;  // frames until re-aiming starts
    ZeVector3 mDir;
    f32 mSpeed = 0.0f;  // distance a frame unit
    f32 mAcceleration = 0.0f;

protected:
    void start() override;

private:
    bool mIsResRequested = false;

    bool setup(const ZeVector3& start, const ZeVector3& aim, cUnit* target, cUnit* owner, cUnit* group,
               u8 type);
    void dropLostTarget();
    void fly();
    void playHitEffects(const ZeVector3& pos, const ZeVector3& vec);
    void stopFlightSe();
};
