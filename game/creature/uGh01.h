#pragma once
// The small winged creature released by the generators: its wing meshes, target points and generator link.
#include "GharlModel.h"
#include "cHitParam.h"

class uGh01 : public uGharl {
    ZE_CLASS(uGh01, uGharl)
public:
    static constexpr u32 kWingPartFirst = 2;
    static constexpr u32 kWingPartNum = 8;
    static constexpr u32 kMomentGone = 1u << 24;  // a death or crash: the generator's count falls
    static constexpr u32 kAttackNum = 2;
    static constexpr u32 kEffectNum = 23;
    static constexpr u32 kStageFixedKill = 0x104;  // the benchmark stage the creature leaves empty
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];

    /// The per-individual motion speed drawn; the record, the screen adjuster, one motion layer, no jump.
    uGh01();
    /// The class's sets given back once.
    ~uGh01() override;

    /// Called by the generators and the staff-roll screen around the creatures they make.
    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// Killed on the fixed-random benchmark stage; otherwise motion 0 at its own speed, hidden with its
    /// collision asleep until launched, its glow effect and a random size.
    void initRoutine() override;
    /// General effects 57 and 58 on the creature, then synchro bit 31.
    void onShock() override;

    void registerProperties(ZePropertyList& list) override;

    // The points the creature think asks for, into `mTargetPoint`.
    /// Around the generator: a 900-wide box turned by its orientation, 300-899 above it, or within 100 of
    /// its height for `mKind` 1 and 2.
    virtual void setTargetNearGenerator();
    /// 700 ahead of the local player's camera from its character (or `mTargetPos`), 200 up, scattered;
    /// nothing without a live camera controller.
    virtual void setTargetNearPlayer();
    /// A point 1000 from `mTargetPos` in a random direction, about 100 up, scattered.
    virtual void setTargetAroundTarget();
    void getTargetPoint(ZeVector3& out) const { out = mTargetPoint; }

    /// The wing clock on by the speed; exactly one of the wing parts 2-9 shown.
    void updateWingPattern();
    /// The inherited move; then, while alive, synchro bit 1 and the wing pattern.
    void move() override;
    /// The character's collision, then the generator's position and, on the frame the creature is gone,
    /// one released creature less on the generator.
    void updateCollision() override;
    /// One frame on lava takes the whole life.
    f32 getLavaDamage() const override { return -mLifeMax; }
    /// Nothing from an attack whose attribute's top 16 bits are exactly 0x0010.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    bool isCoreHit(u32 /*node*/) const override { return true; }
    u32 getFootJointL() const override { return 5; }

    /// The base's first step, the action request and the mode; no tint.
    void update() override;
    /// The spark effect at the hit, two common and two own sounds there, the attack's hit effect.
    void onHit(cHitTree::Node* node) override;
    void onDieStart() override;
    /// The burst along `direction` or on the ground it lies on, and its sound.
    void onDieBody(const ZeVector3* direction) override;

    // Mode 0: the idle flight, hovers, the flights to `mTargetPoint`, facing, resting and the launch.
    void act0() override;
    void act1() override;
    void act2() override;
    void act3() override { flyTo(mIndividualSpeed * 0.5f, 400.0f, 0.012271847f, false); }
    void act4() override { act3(); }
    void act5() override { flyTo(mIndividualSpeed, 500.0f, 0.012271847f, false); }
    void act6() override { flyTo(mIndividualSpeed, 500.0f, 0.0061359233f, false); }
    void act7() override { flyTo(mIndividualSpeed * 2.0f, 500.0f, 0.012271847f, true); }
    void act8() override { faceToward(mTargetPos, 8); }
    void act9() override { faceToward(mTargetPos, 9); }
    void act10() override;
    void act11() override;
    void act12() override;
    /// The climb, the swoop, the dive and the ambush.
    void modeHandler1() override;
    /// The knock-back (0) and the shot-down fall (8).
    void modeHandler3() override;
    void modeHandler4() override;
    /// The magma death.
    void onAction7B() override;
    /// A new point around the target: a fresh random offset, or the last one.
    void setTargetOffsetPoint(bool fresh);

    f32 mWingPatternTimer = 0.0f;
    f32 mWingPatternSpeed = 1.0f;  // wing steps per frame
    bool mIsElectricDown = false;
    bool mIsReturn = false;  // the last flight ended within its arrival radius
    f32 mBlockedTime = 0.0f;
    f32 mIndividualSpeed = 0.8f;  // motion speed factor
    ZeVector3 mTargetPoint;
    ZeVector3 mTargetOffset;
    ZeVector3 mGeneratorPos;
    ZeQuaternion mGeneratorQuat = ZeQuaternion::identity();

private:
    void playMotion(u16 motion, f32 blend, f32 from, f32 speed, u32 attr);
    void pitchTo(const ZeVector3& point, f32 step);
    bool isBlocked() const;
    void wakeMembers();
    void renewAttackId();
    /// The orientation's X and Z components times `keep`, renormalised.
    void levelOut(f32 keep);
    void flyTo(f32 speed, f32 radius, f32 pitch, bool isWander);
    void faceToward(const ZeVector3& point, u16 motion);
    void climb();
    void swoop();
    void dive();
    void ambush();
    void knockBack();
    void shotDown();
    void dieAtOnce(u8 action);
    void blastDeath();
};
