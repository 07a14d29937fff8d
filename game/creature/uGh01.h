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
};
