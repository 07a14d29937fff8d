#pragma once
// The armoured boss of model 0A: two sickle arms with regrowing claws and blades, two helmet pieces, an
// opening core, swings, stamps, charges, shock waves and falling icicles.
#include "GharlModel.h"
#include "cHitParam.h"
#include "cObjSetRecord.h"
#include "uShellEffectA3.h"

class uGh0A : public uGharl {
    ZE_CLASS(uGh0A, uGharl)
public:
    static constexpr u32 kSynchroCharge = 1u << 0;
    static constexpr u32 kTintNum = 13;
    static constexpr u32 kPartNum = 27;
    static constexpr u32 kAttackNum = 7;
    static constexpr u32 kBlastNum = 8;
    static constexpr u32 kBladeNum = 4;  // a side
    static constexpr u32 kShellLine = 17;
    static constexpr u32 kIcicleLine = 13;
    static constexpr u32 kCoreNode = 71;
    static constexpr u32 kCoreOpenMax = 6;
    static constexpr s32 kClawRegrowBase = 5000;
    static constexpr s32 kBladeRegrowBase = 500;
    static constexpr u32 kDownPickup = 500;
    static constexpr u32 kClawPickup = 1000;
    static constexpr u32 kBladePickup = 200;
    static constexpr u32 kHitPickup = 800;
    static constexpr u32 kMomentRegrowLeft = 1u << 24;
    static constexpr u32 kMomentRegrowRight = 1u << 25;
    static constexpr u32 kMomentRegrowing = 1u << 26;  // every part takes an eighth
    static constexpr u32 kMomentTurn = 1u << 27;       // the think turns the waist toward the target
    static constexpr u32 kMomentStagger = 1u << 28;    // blown damage x 7
    static constexpr u32 kMomentStuckLeft = 1u << 29;  // the left claw is stuck
    static constexpr u32 kMomentStuckRight = 1u << 30;
    static constexpr u32 kMomentFastHoming = 1u << 31;
    static constexpr u64 kAttrPassing = 1ull << 44;  // an attack that hurts the armour too

    /// One swing: its attack record, motion, shock-wave kind and end frame (negative: none).
    struct SwingParam {
        u32 mRecord;
        u32 mMotion;
        u32 mKind;
        f32 mEndFrame;
    };
    static const SwingParam sSwingA, sSwingB, sSwingC, sSwingD, sSwingE;

    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static const cShellA3Param sBlast[kBlastNum];

    /// The record, the attack table, one motion layer and the tint storage.
    uGh0A();
    /// The class's sets given back once.
    ~uGh0A() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// The creature's pages, then "Gh0A".
    void registerProperties(ZePropertyList& list) override;
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;

    /// The dormant pose of mode 2 action 6, frozen and asleep until the think wakes it.
    void initRoutine() override;
    /// The mode, the core, the claws' counters, the tints, the icicle falls and the regrowth joints.
    void update() override;
    /// The base update, then the regrowing blades' growth by 0.1 a call.
    void updateWorldMatrix() override;
    /// Helmet nodes 89 and 88 stay off once parts 10 and 11 are broken.
    void beforeJointUpdate() override;

    /// The claws' joints 4-13 and the blades' joints 33-48 are present while their parts are intact.
    bool isJointSoundAllowed(u32 jointNo) const override { return isJointPresent(jointNo); }
    bool isJointPresent(u32 jointNo) const;
    /// Feet 7 and 12 while their claws are intact; no other joint is a foot.
    bool acceptContactKind(u32 kind) const override;
    /// 0x400006C on the plain ground contact, else 0xFF.
    s32 getEffectId(u32 kind) const override { return kind == 0 ? 0x400006C : 0xFF; }
    /// The local Z axis of contact joints 7 and 12; false for others.
    bool getEffectOffset(u32 kind, ZeVector3& out) const override;
    bool isCockpitChar() const override { return mKind == 0; }
    bool countsBossDefeat() const override { return true; }
    /// Hits never push it back.
    bool acceptsHitBack() const override { return false; }
    bool isCoreHit(u32 node) const override;
    /// The "COUNTER" window: value 0 the left claw's nodes, value 1 the right's.
    bool isTableNode(u32 value, u32 node) const override;
    /// x 2 while down, x 7 in the stagger window.
    s16 filterBlown(s16 value, u32 node, const cHitParam& record) override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// A third of the damage for the claws' and blades' damage nodes.
    s32 getBodyDamage(u32 node, s32 damage) const override;
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    void breakParts() override;
    void onHit(cHitTree::Node* node) override;
    f32 getDieFadeValueCarbon() const override { return 3.8f; }
    void onDieStart() override;
    /// The death ice with the intact mask and, with an active hit record, its impact.
    void onDieBody(const ZeVector3* position) override;
    /// The base's, then the intact sickles' attack nodes off and the body realigned.
    void clearReservedWeapon() override;

    // The action routines.
    void act0() override;
    /// The turn in place with its hand-over of the turn to the unit.
    void act17() override;
    /// Lying down, then getting up.
    void act18() override;
    void modeHandler1() override;
    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;

    /// The turn step of a homing motion: `toward` (one more in the fast-homing window) when the target lies
    /// on `side`, else `away`.
    s32 pickHomingStep(u32 side, s32 away, s32 toward) const;
    /// Set 1 the left sickle, 2 the right, 0 both: hit nodes on, push nodes off (or the reverse).
    void setSickleAttack(u32 set, bool on, bool newId, u32 id, u32 record);
    void updateSickleAttack(u32 record);
    void updateSwingEffect(u32 kind);
    /// The ground point under `offset` in joint `joint`'s frame, the direction by kind and the ground body.
    ZeVector3 findSwingGround(u32 kind, u32 joint, const ZeVector3& offset, ZeVector3& dir, s32& body) const;
    /// The blast of `kind` at ground point `at`; false for a kind without a record or a refused blast.
    bool spawnBlast(u32 kind, const ZeVector3& at);
    void spawnChargeShells(u32 motion);
    /// One icicle fall toward the target.
    void dropIcicleSet();
    /// The large icicle at `drop`, then the two rings around `centre`; false without the large icicle.
    bool dropIcicles(const ZeVector3& drop, const ZeVector3& centre);
    /// One icicle of kind 8 or 9 under a downward-facing ceiling over `point`.
    bool spawnIcicle(const ZeVector3& point, const ZeQuaternion& orientation, u32 kind);
    /// The live standing icicle of line 13 nearest in angle within `arc` / 2 into `out`.
    bool findIcicle(ZeVector3& out, u32 arc) const;
    bool regrowBlade(u32 part, u32 bit, u32 nodeA, u32 nodeB, u32 joint, u32 effect);
    void adjustTurnWaist();

    // Published state; the think reads and sets some of it.
    GhTint mLightMapScaleTable[kTintNum];
    ZeVector3 mIciclePos;
    bool mBeHelmet = true;
    bool mPowerUpReq = false;
    u32 mCoreOpenLevel = 0;
    f32 mCoreOpenTimer = 0.0f;
    u32 mCoreRno = 0;
    f32 mCoreTimerBase = 30.0f;
    f32 mCoreTimerMax = 30.0f;
    f32 mCoreTimerNow = 30.0f;
    f32 mWaitEfcTimer = 0.0f;   // frames before the next swing shock wave
    f32 mWaitWindTimer = 0.0f;  // frames before the next wind blast
    u32 mDamageRno = 0;
    bool mIsRecoverClawLeft[kBladeNum] = {};  // blade i of the left arm (part 6 + i) grows back
    bool mIsRecoverClawRight[kBladeNum] = {};
    f32 mClawScaleLeft = 1.0f;
    f32 mClawScaleRight = 1.0f;
    f32 mBreakFrameL = 0.0f;  // frames since the left claw broke
    f32 mBreakFrameR = 0.0f;
    f32 mBreakFrameClaw = 0.0f;  // frames since all eight blades broke
    u32 mSetRockNum = 0;         // icicle falls to come
    f32 mSetRockTimer = 70.0f;
    f32 mStaggerTimerMax = 120.0f;
    f32 mDownTimerMax = 150.0f;
    bool mNeedAdjustTurnWaist = false;

private:
    static void chainNodeCallback(void* object, u32 index, cHitTree::Node* node);
    void motion(u32 number, f32 inter, f32 start, u32 attr, f32 speedFactor = 1.0f);
    f32 frame() const { return getMotion(0).mFrame; }
    bool isLeftClawIntact() const { return !isPartsBreak(0); }
    bool isRightClawIntact() const { return !isPartsBreak(1); }
    const cHit::DmgInfo* activeHit() const;
    ZeVector3 jointPos(u32 joint) const;
    void switchHitNodes(u32 first, u32 last, bool on);
    void switchPushNodes(u32 first, u32 last, bool on);
    void updateCore();
    void updateTints();
    void updateRegrowJoints();
    void spawnBrokenPiece(u32 kind, u32 joint);
    void dropPickupsAt(const ZeVector3& at, u32 amount);
    void quake(const ZeVector3& at, u16 time, f32 strength, u16 start, u16 end);
    void requestGroundEffect(u32 id, const ZeVector3& at, const ZeVector3* dir, s32 body);

    void actSwing(const SwingParam& param);
    void actSwingSlow(const SwingParam& param);
    /// Motion `number` from frame `from`, busy until it ends.
    void actMotionOnce(u32 number, f32 from = 0.0f);
    void actCharge(u32 number);
    void actTripleStrike(u32 number);
    void actTripleSwing(u32 number);
    void actSweep(u8 action);
    void actClawStuck(u8 action);
    void actStamp(u32 number);
    void actSlam();
    void actStaggerEnd();
    void actRegrowClaw(bool isLeft);
    void actFaceIcicle();
    void actRegrowBlades();
    void actAwaken();
    void actFlinch();
    bool playFlinch();
    void actStagger();
    void actStaggerHold();
    /// The stagger's loop motion with the shrink and blown points reset.
    void startStaggerLoop();
    /// The stagger's wait on `mFTimer0`; at its end the creature is free, at step `doneStep`.
    void countStagger(u8 doneStep);
    void actKnockDown();
    void actDown();
    void actDieStart();
    void actVanishPush();
};
