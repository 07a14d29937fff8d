#pragma once
// The grenade launcher's bombs: a model that flies on a ballistic path or as a rigid body, sticks to or
// bounces off what it meets, lies on the stage or rides on a unit, and explodes on its fuse or when set off.
#include "uShellEffectA3.h"
#include "uShellModel.h"

class cResMan;
class rHavokLinkCollisionLayout;

class uShellModel01 : public uShellModel {
    ZE_CLASS(uShellModel01, uShellModel)
public:
    /// The action numbers of `mRno2`.
    enum Action : u8 {
        ActFall = 0,
        ActPhysics = 1,
        ActLie = 2,
        ActStick = 3,
        ActExplode = cModelShell::ActExplode,
        ActExplodeStrong = cModelShell::ActExplodeStrong,
        ActDetonated = 6,
        ActSimpleFall = 7,
    };
    /// `mEmHitJntNo` values that name no joint.
    static constexpr u8 kJointWorld = 0xFE;   // `mEmHitJntOfs` is a world position
    static constexpr u8 kJointMatrix = 0xFF;  // `mEmHitJntOfs` is in the unit's world matrix
    static constexpr u32 kTypeNum = kBombTypeNum;
    static constexpr f32 kGravity = -4.2f;
    static constexpr f32 kDiscSpeed = 20.0f;
    static constexpr f32 kStickOffset = 5.5f;
    static constexpr f32 kReceiveDelay = 10.0f;
    static constexpr u32 kWaterMaterial = 19;
    static constexpr u32 kCollisionMask = 0x63000;
    static constexpr u32 kDestructionMask = 0x12E77;
    static constexpr u32 kEffectLine = 18;
    static constexpr u32 kCommonSeSlot = 3;
    static constexpr u32 kLandSeSlot = 1;
    static constexpr u64 kNodeAttrBit40 = 1ull << 40;
    static constexpr u64 kStrikeDetonateBit = 0x200;  // a struck node that sets the bomb off

    /// One row of the parameter table: the bomb's own attack record, then the blasts of kinds 0 and 1.
    struct ParamRow {
        cShellParam mShot;
        cShellA3Param mBlast[2];
    };
    static const ParamRow kParamTable[kTypeNum];

    uShellModel01();
    /// The family's fields with `group` as the group unit; no set-up.
    uShellModel01(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type,
                  bool isCopy);
    ~uShellModel01() override;

    /// The shell of `type`'s class from the "Unit" heap, its control status and move line 17.
    static uShellModel* create(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type, u8 controlStatus, bool isCopy);
    static bool requestCommonResources();
    static void releaseCommonResources();
    /// The launcher's fuse of `type` in frames; 0 past the table.
    static f32 getFuse(u8 type);

    /// The common set-up of a throw; a type past the tables kills the shell and answers false.
    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type,
               bool isCopy);

    void registerProperties(ZePropertyList& list) override;
    /// The shell's pass, then `reportShot` unless exploding.
    void updateCollision() override;
    void onPhysicsContact(const void* record, u32 step) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void runMode() override { runShellMode(); }
    void modeAction() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    /// The attack capsule from the previous position, the own damage node after `mReceiveDelay`.
    void afterTransform() override;

    /// A landing decided elsewhere: on `unit` at joint `joint` (offset `position`), or on the stage; nothing
    /// while exploding.
    void applyBombUpdate(const ZeVector3& position, const ZeQuaternion& rotation, cUnit* unit,
                         u8 joint) override;
    virtual void reportShot();
    bool isExploding() const override;
    virtual f32 getGravity() const { return kGravity; }
    virtual void explode();
    virtual void explodeStrong();
    virtual void spawnExplosionEffects(u8 kind);
    virtual void spawnBlast(u8 kind);

    /// Sets the bomb off at `position`: action 5 for kind 5, 6 for kind 6, else 4; nothing while exploding.
    void detonate(const ZeVector3& position, u8 kind) override;
    /// The ballistic displacement of frame step `step` into `out`.
    void stepBallistic(f32 step, ZeVector3& out);
    /// The material's bounce sound unless too soon or too slow (or `force`); true when it counted.
    bool playBounceSe(const ZeVector3& position, s32 material, bool force);
    /// Pushes an upright capsule of `radius` at local `offset` out of the stage: `mScrHitAttr` takes the
    /// contact flags and, on contact, `mExplosionVec` the direction it was pushed.
    void probeSurface(const ZeVector3& offset, f32 radius);

    ZeVector3 mLaunchSpd;
    ZeVector3 mDir;
    ZeVector3 mFlySpd;
    f32 mMoveTimer = 0.0f;  // the fuse
    f32 mReceiveDelay = 0.0f;
    f32 mChangeCtrlTimer = 0.0f;
    f32 mNoHitSeTimer = 0.0f;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    u32 mScrHitAttr = 0;
    cUnit* mpGroupUnit = nullptr;  // not owned
    u8 mIsBounced = 0;
    u8 mIsLandSePlayed = 0;
    ZeVector3 mExplosionVec{0.0f, 1.0f, 0.0f};
    u8 mEmHitJntNo = 0;
    ZeVector3 mEmHitJntOfs;
    bool mIsForce = false;
    const rHavokLinkCollisionLayout* mpLinkCollision = nullptr;  // not owned
    bool mIsEfcChange = false;
    u32 mIsContactSePlayed = 0;

protected:
    /// How a member shows its model parts.
    enum PartsRule : u8 { PartsHideTwo, PartsOnlyFirst, PartsAll };
    /// What a plain member binds: its set, the sound slots it applies (bit n: slot n), the sound table
    /// that takes other slot 0 while other slot 1 is its body's shape (-1 none), how it shows its parts
    /// (the two it hides), its attack node's radius, and whether a failed hit set kills the shell.
    struct MemberBinding {
        cResMan* mpSet;
        u32 mSoundMask;
        s32 mSeTable;
        PartsRule mParts;
        u32 mHiddenPart[2];
        f32 mNodeRadius;
        bool mIsKilledOnFail;
    };
    /// The member's binding after its `requestResources` answered `requested`.
    bool bindMember(const MemberBinding& binding, bool requested);
    /// The member's page after the family's: group `group`, page `page`, the set `set`.
    void registerMemberPage(ZePropertyList& list, const char* group, const char* page, cResMan* set);
    /// The two hit nodes: the attack capsule of `radius` from the owner's joint 0 and the damage sphere.
    bool bindNodes(f32 radius);
    /// Whether `type` flies with a body created by `init`.
    static bool hasFamilyBody(u8 type);
    /// A copy is a puppet; an online original registers with the item manager and asks it for the move
    /// from `start` to `target`.
    void registerThrow(const ZeVector3& start, const ZeVector3& target, bool isCopy);
    /// The thrown members' start: a body of kind 27 from `mpLinkCollision` thrown with the set-up's
    /// velocity, the fuse, and the glow `glow`; false (and killed) without a body.
    bool throwBody(u32 glow);
    /// The thrown members' frame: fuse, control, body, actions and the warning glow `warning` in the last
    /// 60 frames.
    void updateThrown(u32 warning);
    /// The thrown members' explosion of `kind`: the effects, the blast, the lingering field `field` for 90
    /// frames, then the end.
    void actField(u8 kind, u32 field);
    /// A blast of `kind` 20 along the bomb's own y axis and 10 above it, of blast type `blastType`.
    void spawnTurnedBlast(u8 kind, u8 blastType, u8 isChain);
    /// The damage node takes the family's destruction mask.
    void maskDamageNode();

    /// The splash and sounds where the segment from `from` to `to` crosses the water surface.
    void crossWater(const ZeVector3& from, const ZeVector3& to);

    bool mIsResRequested = false;  // `bindResources` requested the sets

private:
    /// The fuse (until the explosion), the control and the bounce-sound timers, by `step`.
    void countDownTimers(f32 step);
    const ParamRow* row() const { return mShellType < kTypeNum ? &kParamTable[mShellType] : nullptr; }
    void requestFuseEffect(u32 id, u32 mask, u32 line);
    void land(const cAtckParam& block, bool toWater);
    void actFall(bool simple);
    void actPhysics();
    void actLie();
    void actStick();
    void actExplode(u8 kind);
    void stick(cHitTree::Node* damage, const ZeVector3& point, s32 material, cUnit* unit);
    void bounce(cHitTree::Node* damage, const ZeVector3& point, f32 offset, const char* sound, s32 material);
    void sendStickUpdate(cUnit* unit, u8 joint);
};
