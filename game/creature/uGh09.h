#pragma once
// The rolling creature of model 09: a six-legged walker that fires ground shock waves from two feet and
// curls up to roll at its target; its variant 89 and the player's form A2.
#include "CameraViewParam.h"
#include "GharlModel.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "cSlopeAdj.h"
#include "uShellEffectA3.h"

class uGh09 : public uGharl {
    ZE_CLASS(uGh09, uGharl)
public:
    static constexpr u32 kSeqFree5 = 0x2000;
    static constexpr u32 kMomentRollEnd = 1u << 24;
    static constexpr u32 kSynchroRoll = 1u << 1;
    static constexpr u32 kSynchroSlopeOff = 1u << 2;
    /// The local player's live controlled character, or null.
    static uCharacter* localChar() {
        const cPlayer* local = cPlayer::getLocal();
        uCharacter* character = local ? local->getChar() : nullptr;
        return character && character->getState() == cUnit::StateAlive ? character : nullptr;
    }
    /// `localChar` made the target, at its position; null, with the target kept, without one.
    uCharacter* targetLocalChar();
    static uCharacter::WaterProbe waterProbe(u32 kind, const ZeVector3& a, const ZeVector3& b) {
        uCharacter::WaterProbe p;
        p.mKind = kind;
        p.mOffsetA = a;
        p.mOffsetB = b;
        return p;
    }
    static constexpr u32 kTintNum = 5;
    static constexpr u32 kAttackNum = 3;
    static constexpr u32 kWaterProbeNum = 7;
    static constexpr u32 kPartNum = 6;
    static constexpr u32 kBreakablePartNum = 4;
    static constexpr u32 kPartNodeFirst = 21;
    static constexpr u32 kRollNode = 27;
    static constexpr u32 kStageEntrance = 0x223;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static const cShellA3Param sFootWave;
    static const cShellA3Param sRollBody;
    static const WaterProbe sWaterProbes[kWaterProbeNum];

    /// The record, the tables, two motion layers and the screen adjuster.
    uGh09();
    /// The class's sets given back once.
    ~uGh09() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// "uGh09" with its published fields and the set.
    void registerProperties(ZePropertyList& list) override;

    // The operations the derived forms replace.
    /// Mode 1 actions 7-9, or 16 and 17 while the entrance rolls.
    virtual bool isRollAttack() const;
    /// Mode 1 actions 20 and 22.
    virtual bool isRollTurn() const;
    virtual void spawnShockWave0() { spawnShockWave(25, 0x4000067); }
    virtual void spawnShockWave1() { spawnShockWave(29, 0x4000068); }
    /// Two blasts at the sides of the rolling body.
    virtual void spawnRollHitShells();
    virtual void updateRollGroundEffect();
    virtual void updateRollRumble();
    virtual void spawnRollLanding();
    /// A new attack id for the rolling body's node.
    virtual void renewRollAttackId();
    virtual bool isHeavyForm() const { return false; }
    /// The rolling entrances of mode 1 actions 16-18: A stops after 900 frames or 30 blocked frames, B
    /// homes for 600 frames, 15 blocked frames or until the player is 60 degrees off its facing, C drops
    /// in first.
    virtual void actAppearRollA();
    virtual void actAppearRollB();
    virtual void actAppearRollC();
    /// Whether the player-controlled branch of the effects is taken.
    virtual bool isPlayerForm() const { return mControlStatus == ControlPlayer; }

    /// Motion 0; the hidden, rolling and corpse starts of the placement kinds; the slope adjuster; the
    /// entrance sound of stage 0x223; killed without a set.
    void initRoutine() override;
    /// The mode, the shock waves the attacks request, the tint, the body effect and the slope.
    void update() override;
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;
    /// Nothing while rolling.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    /// Halved while rolling.
    s16 filterShrink(s16 value, u32 node, const cHitParam& record) override;
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    void breakParts() override;
    void onHit(cHitTree::Node* node) override;
    bool isCoreHit(u32 node) const override { return node == 0; }
    u32 getCollisionMask() const override;
    u32 getFootJointL() const override { return 29; }
    u32 getFootJointR() const override { return 25; }
    f32 getFootEffectScale() const override { return 200.0f; }
    // The foot effects.
    /// Whether a foot's touch or contact effect counts in the running or requested action.
    bool isFootEffectAllowed(bool isTouch) const;
    /// The "FOOT" vibration when the action allows foot effects.
    void onFootContact(u32 kind) override;
    /// Contacts 7, 11, 15, 19, 25 and 29 when the action allows them: 0x400011C deep under water, else
    /// 0x4000062.
    s32 getEffectId(u32 kind) const override;
    /// 0x4000120 deep under water, else 0x40000FE.
    s32 getDownEffectId(u32 kind) const override;
    /// Joint 0 for kind 0, 23 for 2, 27 for 3, else 21.
    u32 getDownEffectJoint(u32 kind) const override;
    f32 getDownEffectRange() const override { return 800.0f; }
    /// The character's footstep, then the four feet's ground effects of the event bits 0x10-0x80.
    void downEffect() override;
    // The route walk's gaits.
    s32 getStopMotion() const override { return 0; }
    s32 getWalkMotion() const override { return 1; }
    s32 getRunMotion() const override { return 2; }
    s32 getTurnMotion() const override { return 1; }
    f32 getDieFadeValueCarbon() const override { return 2.6f; }
    f32 getDieFadeValueIce() const override { return 1.7f; }
    void onShock() override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;
    void act0() override;
    /// The turn toward the target by motions 21-24 (mode 0 action 148).
    void act17() override;
    u16 getMotionNo(u16 n) const override;
    /// Mode 0: actions 144-149, the others through the fighter's table.
    void modeAction() override;
    void modeHandler1() override;
    void modeHandler2() override;
    /// The light, medium and electric hits, the knock-downs, the fall, the shocked chain and the get-ups.
    void modeHandler3() override;
    /// The light-map scale zero every frame; the death fall and blend, the dissolve, the deaths in motions
    /// and the corpses' held-pose dissolves.
    void modeHandler4() override;
    /// The lava reaction.
    void onAction7A() override;
    void onAction7B() override;
    /// 1 for a hit from behind (angles 1024-3071), else 0.
    static u32 getHitBack(s32 angle);
    /// 1 for a hit angle in the second half-turn.
    static u32 getHitHalf(s32 angle);
    /// The wait after the dissolve: 450, or 15 for the player's creature, and for a light form 15 outside
    /// a chapter.
    f32 getDieWait() const;

    cSlopeAdj mSlopeAdj;
    f32 mFTimerGh09 = 0.0f;
    f32 mRollEffectTimer = 0.0f;
    f32 mRollRumbleTimer = 0.0f;
    s16 mDmgDir = 0;  // 0: the last heavy hit came in the first half-turn
    u8 mAppearRno = 0;
    bool mIsAppearRolling = false;
    GhTint mGhTint[kTintNum];
    u32 mGh09Status = 0;  // the state the creature think tests
    ZeVector3 mTgtPoint;
    u8 mRollLoopNum = 0;

protected:
    bool isDeepUnderWater() const;
    void spawnShockWave(u32 joint, u32 effect);
    /// Under water at `at`: effect `deep` of material `deepMaterial` there when deep under water, and
    /// effect `surface` of material 9 where the segment from `from` to `to` crosses the water, both along
    /// `dir`; false above the water.
    bool spawnWaterEffects(const ZeVector3& at, u32 deep, s32 deepMaterial, u32 surface,
                           const ZeVector3& from, const ZeVector3& to, const ZeVector3& dir);
    void playRollMotion(u16 motion, f32 blend, f32 from, u32 attr);
    /// A fall without delay and the orientation reduced to its yaw.
    void levelBody();
    bool isBlocked() const;
    void startRolling(u16 motion);
    void keepRolling();
    /// On the ground `layer` plays on and the roll lands (step 2); in the air `layer` waits paused.
    void landRollOrHold(Motion& layer);
    /// A frame of rolling (moment bit 11): the roll starts with motion 63 at step 0 and goes on after.
    void roll();
    void rollAttack(u8 action);
    void rollEnd(bool isLandingChecked);
    void uncurl();
    /// Appear step `step` from its start: not rolling, step 0.
    void restartAppear(u8 step);
    /// Once the action is no longer busy: appear step `step`, busy again from step 0; true then.
    bool advanceAppear(u8 step);
    void rollTurn(u16 motion);

private:
    void randomWalk();
    void dropIn();
    void attackMotion(u16 motion);
    void loopingRoll(u16 motion, u8 loops);
    void rollEntrance(f32 frames, f32 blockedLimit, bool isHoming, const uCharacter* player);
    void twoLayerReaction(u16 front, u16 back, u16 firstHalf, u16 secondHalf, f32 weight0, f32 weight1);
    void waitMotionEnd();
    void knockDown(u16 motion, bool isEarlyEnd);
};

class uGh89 : public uGh09 {
    ZE_CLASS(uGh89, uGh09)
public:
    static const GharlModelFiles sFiles89;
    static cResMan sResMan89;

    uGh89();
    ~uGh89() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan89, sFiles89); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan89, sFiles89); }
};

class uGhA2 : public uGh09 {
    ZE_CLASS(uGhA2, uGh09)
public:
    static constexpr u32 kAttackNumA2 = 6;
    static constexpr u32 kCameraViewNum = 4;
    static const GharlModelFiles sFilesA2;
    static cResMan sResManA2;
    static const cCharParamData sParamA2;
    static const cHitParamRecord sAttackA2[kAttackNumA2];
    static const CameraViewParam sCameraViews[kCameraViewNum];

    uGhA2();
    ~uGhA2() override;

    static bool requestResources() { return gharl_model::requestResources(sResManA2, sFilesA2); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResManA2, sFilesA2); }
    bool isPlayerForm() const override { return true; }
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    /// The player's form keeps every part.
    u32 getPartsNum() const override { return 0; }
    bool hasBreakableParts() const override { return false; }
    void breakParts() override {}
    /// A gait's step in lava.
    void onStepTick() override { spawnLavaStepEffect(0x400018E); }
};
