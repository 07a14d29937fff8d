#pragma once
// The blast: the game's explosion, an invisible attack volume of one sphere or capsule that moves, grows or
// is carried each frame by its type until its timer runs out, with an optional push wave at its end.
#include "uShellEffect.h"

/// A blast row of a creator's table: the shell row's layout.
struct cShellA3Param : cShellParam {};
static_assert(sizeof(cShellA3Param) == 64, "the blast row's sixteen words");

class uShellEffectA3 : public uShellEffect {
    ZE_CLASS(uShellEffectA3, uShellEffect)
public:
    static constexpr f32 kOwnRadius = -1.0f;
    static constexpr u8 kTypeNum = 19;  // types from 19 end at their first step
    /// The push wave's rows: offline, then online.
    static const cShellA3Param kChainRows[2];

    /// One sphere of radius 50, no row, no group.
    uShellEffectA3();
    /// A blast of `type` from `start` toward `target` with the values of `row`; `radius` -1 keeps the row's.
    uShellEffectA3(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                   const cShellA3Param* row, u8 type, u8 synchroMask, u8 isChain, f32 radius);

    void registerProperties(ZePropertyList& list) override;
    /// The timer, then the type's mover; false ends the blast.
    bool moveShell() override;
    /// Type 12 on stage 0x211 requests its scene-contact effect.
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    bool moveStraight();
    bool moveStraightKeepAim();
    bool moveSpread();
    bool moveFollow();
    bool moveStraightStopScene();
    bool hasHitNode() const { return mHit.getNode(0) != nullptr; }

    const cShellA3Param* getRow() const { return static_cast<const cShellA3Param*>(mpHitParam); }
    /// The attack node's radius; 0 without the node.
    f32 getRadius() const { return hasHitNode() ? mHit.getNode(0)->mRadius : 0.0f; }

    ZeVector3 mTarget;
    f32 mSpeed = 0.0f;  // straight types: distance a frame; spreading types: radius growth a frame
    f32 mAcceleration = 0.0f;
    f32 mMoveTimer = 60.0f;  // frames left
    u32 mSynchroMask = 0;
    u8 mIsStopOnContact = 0;
    u8 mIsChain = 0;

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
               const cShellA3Param* row, u8 type, u8 synchroMask, u8 isChain, f32 radius);
    /// The node when it may go on: present, and not stopped by a contact with `mIsStopOnContact`.
    cHitTree::Node* guardedNode(bool needsAttack) const;
    /// One straight step of the node along `mDir`, the attack direction set too when `aimed`; false when the
    /// guarded node cannot go on.
    bool stepStraight(bool aimed);
    void spawnChain();
};
