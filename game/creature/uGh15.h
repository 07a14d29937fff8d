#pragma once
// The lava creature of model 15: the rolling creature that dives into lava, swims hidden under its
// surface, surfaces by a roll and sheds five armour parts; its model variant 95 and the player's form A3.
#include "cObjSetRecord.h"
#include "uGh09.h"

#include <array>

class uGh15 : public uGh09 {
    ZE_CLASS(uGh15, uGh09)
public:
    static constexpr u32 kMomentHidden = 0x800;
    static constexpr u32 kScrAdjGround = 1u << 0;
    static constexpr u32 kScrAdjWallA = 1u << 1;
    static constexpr u32 kBodyPartNum = 5;
    static constexpr u32 kBodyPartKindFirst = 20;
    static constexpr u32 kLavaMaterial = 19;
    static constexpr u32 kBossMaterial = 13;
    static constexpr u32 kPartBreakEnergy = 250;
    static constexpr u32 kSwimNode = 29;
    static constexpr u32 kStageBoss = 0x111;
    static constexpr u32 kStageSmall = 0x411;
    static constexpr u32 kSynchroLava = 0x40000000;
    static constexpr u32 kFlag0InLava = 1u << 13;
    static constexpr u32 kMomentPartBroken = 0x20;
    static constexpr u32 kStoneWordKind = 0x8E000000;
    static const GharlModelFiles sFiles15;
    static cResMan sResMan15;
    static const cCharParamData sParam15;
    static const cShellA3Param sShot;
    static const cShellA3Param sSideBlast;
    static const ZeVector3 sSlopeProbe[cSlopeAdj::kProbeNum];
    static const WaterProbe sWaterProbes15[kWaterProbeNum];
    static const cObjSetRecord sStoneTemplate;

    uGh15();
    ~uGh15() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan15, sFiles15); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan15, sFiles15); }
    /// The rolling creature's pages, then "uGh15" with the set and the lava flag.
    void registerProperties(ZePropertyList& list) override;

    /// The surface-following movement of the swim.
    virtual void crawlMove();
    /// A falling stone over the boss's arena.
    virtual void dropStone();
    /// The stone timer one frame down; a stone each time it passes 30 frames.
    void tickStones();
    /// A stone's orientation from three draws in [0, 1): w from the rest, 0 when their squares pass 1.
    static ZeQuaternion makeStoneQuat(f32 x, f32 y, f32 z);
    /// The stage's scale: 1.2 on 0x111, 0.875 on 0x411, else the random size.
    void applyStageScale();

    /// Mode 1 actions 7, 8, 9, 65, 66, and 16, 17, 67 while the entrance rolls.
    bool isRollAttack() const override;
    void spawnShockWave0() override { fireFromJoint(25, 0x4000094); }
    void spawnShockWave1() override { fireFromJoint(29, 0x4000095); }
    void spawnRollHitShells() override;
    /// The dust, as effect 0x4000092 while hidden in lava.
    void updateRollGroundEffect() override;
    void updateRollRumble() override;
    void spawnRollLanding() override;
    void renewRollAttackId() override;
    bool isHeavyForm() const override { return true; }
    void actAppearRollA() override;
    void actAppearRollB() override;

    void initRoutine() override;
    void update() override;
    void modeHandler1() override;
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    s16 filterShrink(s16 value, u32 node, const cHitParam& record) override;
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// None while submerged (mode 1 actions 65-67 or 67 requested), else -150.
    f32 getLavaDamage() const override;
    u32 getPartsNum() const override { return 32; }
    bool hasBreakableParts() const override { return true; }
    void breakParts() override;
    void onHit(cHitTree::Node* node) override { reactToHit(node, false); }
    void onHitAlt(cHitTree::Node* node) override { reactToHit(node, true); }
    u32 getCollisionMask() const override { return uGharl::getCollisionMask(); }
    /// The foot effect of feet 7, 11, 15, 19, 25 and 29; none outside the update routine, in the rolls and
    /// the listed requests.
    s32 getEffectId(u32 kind) const override;
    /// The quake and the pad vibration of a foot effect; for a player's creature its "FOOT" pad entry.
    void onEffectRequested(u32 kind, const ZeVector3& position, const ZeVector3& normal,
                           s32 material) override;
    s32 getDownEffectId(u32 param) const override;
    f32 getFootEffectScale() const override { return 400.0f; }
    f32 getDownEffectRange() const override { return 1400.0f; }
    f32 getDieFadeValueCarbon() const override { return 1.9f; }
    f32 getDieFadeValueIce() const override { return 2.8f; }
    /// Joints 2 and 3 lifted onto the stage under them (by at most 100 and 160), unless rolling.
    void afterTransform() override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;
    void onAction7A() override;
    void onAction7B() override;

    bool mIsLavaEfc = false;
    f32 mStoneTimer = 0.0f;
    f32 mContactCounter = 0.0f;
    f32 mNoGroundCounter = 0.0f;

protected:
    /// The resource set of a variant.
    explicit uGh15(cResMan& set);
    /// A shot from `joint` toward the target.
    virtual void fireFromJoint(u32 joint, u32 effect);
    /// A shot at the target from 10 above joint `joint` (the body's position without the joint); that
    /// position.
    ZeVector3 shootFromJoint(u32 joint);
    /// A ground material, or 13 for a boss.
    s32 effectMaterial(s32 material) const { return isCockpitChar() ? s32(kBossMaterial) : material; }
    void reactToHit(cHitTree::Node* node, bool isAlt);
    /// The quake of the lava actions every 10 frames, for every unit.
    void lavaQuake();
    /// A player's creature its pad vibration from `start` to `end` for `time` frames; another the camera
    /// quake of `scale` and the same vibration at the position.
    void rumble(u16 start, u16 end, u16 time, f32 scale);
    void actDive();
    void actHidden();
    void actSwim();
    void actSurface();
    /// The tilt of the probe direction toward a surface normal: onto 16 d + n.
    void tiltToward(const ZeVector3& direction, const ZeVector3& normal);
    /// The probe segment of the crawl; true with the hit's plane when it meets the stage.
    bool probeCrawl(f32 scale, u32 listMask, ZePlane* plane, ZeVector3& direction) const;
    void dampTilt(f32 x, f32 z);
    /// The material under a landing roll: the floor's on the ground, the stage's within 500 while the jump
    /// phase is off, else -1.
    s32 getRollMaterial() const;
    /// On the ground or against a wall: the tilt eases and the creature turns toward the player, hard and
    /// into a fall when its jump phase is off; false elsewhere.
    bool touchGroundOrWall(f32 step);
    /// The joint moved up by the way from `reach` below it to the stage met within `reach` of it.
    void liftJoint(Joint& joint, f32 reach);
    void walkForward(f32 speed);
};

class uGh95 : public uGh15 {
    ZE_CLASS(uGh95, uGh15)
public:
    static const GharlModelFiles sFiles95;
    static cResMan sResMan95;

    uGh95() : uGh15(sResMan95) {}
    ~uGh95() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan95, sFiles95); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan95, sFiles95); }
};

class uGhA3 : public uGh15 {
    ZE_CLASS(uGhA3, uGh15)
public:
    static constexpr u32 kCameraViewNum = 4;
    static const GharlModelFiles sFilesA3;
    static cResMan sResManA3;
    static const cCharParamData sParamA3;
    static const CameraViewParam sCameraViews[kCameraViewNum];

    uGhA3();
    ~uGhA3() override;

    static bool requestResources() { return gharl_model::requestResources(sResManA3, sFilesA3); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResManA3, sFilesA3); }
    bool isPlayerForm() const override { return true; }
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    bool hasBreakableParts() const override { return false; }
    u32 getPartsNum() const override { return 0; }
    void breakParts() override {}
    u32 getLavaEffectId() const override { return 0x4000196; }
    /// A gait's step in lava.
    void onStepTick() override { spawnLavaStepEffect(0x4000197); }
    void updateRollGroundEffect() override;
    void spawnRollLanding() override;

protected:
    void fireFromJoint(u32 joint, u32 effect) override;
};
