#pragma once
// The four-legged lava creature of model 11: leaps, pounces, a body slam, an aimed stream and lava drips,
// two swaying body chains, a slope adjuster and three breakable parts; and its player's form A4.
#include "CameraViewParam.h"
#include "GharlModel.h"
#include "cChain.h"
#include "cHitParam.h"
#include "cObjSetRecord.h"
#include "cSlopeAdj.h"

class uGh11 : public uGharl {
    ZE_CLASS(uGh11, uGharl)
public:
    static constexpr u32 kPartNum = 3;
    static constexpr u32 kTintNum = 5;
    static constexpr u32 kChainNum = 2;
    static constexpr u32 kChainJointNum = 10;
    static constexpr u32 kWaterProbeNum = 6;
    static constexpr u32 kCommonMotionNum = 30;
    static constexpr u32 kEffectNum = 33;
    static constexpr u32 kLavaMaterial = 19;
    static constexpr u32 kStreamNode = 29;
    static constexpr u8 kLavaShotBit = 1u << 7;  // of `mShotReq2`: the lava stream fired, slot 7
    static constexpr u32 kDownNode = 42;
    static constexpr u32 kMouthJoint = 27;
    static constexpr u16 kNoBlowAngle = 0xFFFF;
    static constexpr f32 kProbeReach = 740.9f;
    static constexpr f32 kZBack = -250.0f, kZNeutral = -50.0f, kZForward = 200.0f;
    static constexpr u32 kGroundMask = 0x18F400;
    static constexpr u32 kStageTerritoryA = 0x402, kStageTerritoryB = 0x601, kStagePounce = 0x401;
    static constexpr u32 kMeshGroupStart = 0xFE403F0F;
    static constexpr u32 kMeshPart2Broken = 0x1000000;
    static constexpr u32 kDropObjectId = 0x06401A00;
    static constexpr u32 kDropBrainId = 0x1B06401A;
    /// A part's break: the hit nodes switched off, the effect, the sound joint.
    struct PartRow {
        u8 mNodes[3];
        u8 mNodeNum;
        u32 mEffect;
        u8 mSoundJoint;
        s32 mSound;
    };

    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[1];
    static const u8 sChainJoints[kChainNum][kChainJointNum];
    static const ZeVector3 sChainOffsets[kChainNum][kChainJointNum];
    static const WaterProbe sWaterProbes[kWaterProbeNum];
    static const ZeVector3 sSlopeProbe[cSlopeAdj::kProbeNum];
    static const u16 sCommonMotion[kCommonMotionNum];
    static const PartRow sParts[kPartNum];
    static const cObjSetRecord sDropRecord;

    uGh11();
    /// The class's sets once, then the slope adjuster and the chains with the members.
    ~uGh11() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// The creature's pages, then the slope adjuster and the set; no page of its own.
    void registerProperties(ZePropertyList& list) override;

    /// The model's, then both chains.
    void updateWorldMatrix() override;
    /// Event entries 4-7 named after the four feet.
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;
    /// Nothing in demo mode.
    void initRoutine() override;
    void update() override;

    // The modes.
    void modeAction() override;
    /// The attack's routine, then the turn toward `mTargetPos` by `mTurnSpeed`.
    void modeHandler1() override;
    void modeHandler3() override;
    void modeHandler4() override;

    // The parts and the hits.
    /// Nodes 30, 33-36 feed parts 2, 1 and 0; a player's creature keeps node 30 on.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    bool hasBreakableParts() const override { return true; }
    u32 getPartsNum() const override { return kPartNum; }
    /// The rows of the requested parts; none for a player's creature.
    void breakParts() override;
    /// Five times (truncated to 16 bits) while leaping, falling or off the ground.
    s16 filterShrink(s16 value, u32 node, const cHitParam& record) override;
    s16 filterBlown(s16 value, u32 node, const cHitParam& record) override;
    void onHit(cHitTree::Node* node) override { hitSparks(node, false); }
    void onHitAlt(cHitTree::Node* node) override { hitSparks(node, true); }
    /// Nodes 30, 31 and 42.
    bool isCoreHit(u32 node) const override { return node == 30 || node == 31 || node == kDownNode; }
    /// Nodes 26 and 27 are gone with part 2.
    bool isPartHit(u32 node) const override;
    /// The body-down effect and the four feet's ground effects on the rising event bits.
    void downEffect() override;
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    /// No contact effect: the feet take theirs from the motion's events.
    s32 getEffectId(u32 /*kind*/) const override { return -1; }
    f32 getDieFadeValueIce() const override { return 2.7f; }
    f32 getDieFadeValueCarbon() const override { return 2.4f; }
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;
    /// The lava contact.
    void onAction7A() override;
    /// Straight to the death state.
    void onAction7B() override;
    u16 getMotionNo(u16 n) const override { return n < kCommonMotionNum ? sCommonMotion[n] : n; }

    // The route walk.
    s32 getStopMotion() const override { return 0; }
    s32 getWalkMotion() const override { return 16; }
    s32 getRunMotion() const override { return 16; }
    s32 getTurnMotion() const override { return 16; }
    ZeVector3 getRoutePos() const override { return getPos() + ZeVector3(0.0f, 30.0f, 0.0f); }

    // The action routines the table reaches.
    void actWait();
    void actWalkTurn();
    void actShortLeap() { leap(false); }
    void actLongLeap() { leap(true); }
    void actTurnInPlace();
    void actDown();
    virtual void actElectric();

    // The attacks.
    /// The look-ahead probe of the leaps; `isPounce` for the pounce's timers and stage rule.
    void wallProbe(bool isPounce);
    /// `mAimBlend` toward `target` from 770 behind the creature.
    void updateAimBlend(const ZeVector3& target);
    bool isPlayer() const { return mControlStatus == ControlPlayer; }
    /// The target is a character of group 1.
    bool isTargetHuman() const;
    bool isPart2Broken() const { return isPartsBreak(2); }
    /// The mesh-group word of the model.
    u32& meshGroupWord() { return mPartsDisp[0]; }
    u32 meshGroupWord() const { return mPartsDisp[0]; }

    GhTint mLightMapScaleTable[kTintNum];
    ZeVector3 mProbeHitPos;
    ZeVector3 mPrevFramePos;
    cChain mChain[kChainNum];
    f32 mAimBlend = 0.0f;
    cSlopeAdj mSlopeAdj;
    f32 mScrOfsZTarget = -30.0f;
    f32 mProbeTimer = 0.0f;  // frames
    u16 mBlowAngle = 0;
    u8 mIsWallHit = 0;
    u8 mIsLavaDieEfc = 0;
    u8 mIsShortDie = 0;

protected:
    /// The resource set of the player's form.
    explicit uGh11(cResMan& set);
    void play(u16 motion, f32 blend, u32 attr, f32 speed = 1.0f);
    void playLayer(u32 layer, u16 motion, f32 blend, u32 attr, f32 weight, f32 start = 0.0f);
    void stand();
    /// A reaction's start: busy, the screen offset back to neutral, still, step 1.
    void holdStill();
    void forward(f32 speed);
    void turnBy(s32 step) { turnTowardTargetScaled(step, 0); }
    /// The ground body under the creature, ±100.
    s32 groundBody() const;
    /// A kind-4 effect at the creature with `body`.
    void groundEffect(u32 id, s32 body);
    /// Stops on landing with `motion` and the dust of the ground under the creature.
    void landWith(u16 motion);
    /// The steps from `riseStep` on, after a landing: the rise (motion 34) once the landing ends, then the
    /// action's end once the rise ends.
    void riseAfterLanding(u8 riseStep);
    /// A half turn with the root joint turned back so that the pose does not jump.
    void halfTurn();
    void playOwnSeAt(s32 no, const ZeVector3& position);
    void playMagmaSe(s32 no, const ZeVector3& position);
    void updateMeshGroups();
    void hitSparks(cHitTree::Node* node, bool isAlt);
    void breakPart(u32 part);
    void spawnDropObject();

private:
    void leap(bool isLong);
    void actFallDown();
    void actBackLeap();
    void actCreep();
    void actRouteWalk();
    void actLightHit();
    void actBlowAway();
    void actStun();
    void actStagger(u16 motion);
    void actFlipDeath();
    void actMainDeath();
    // The attacks of mode 1 and the three of mode 0.
    void actDropStance();
    void actHop();
    void actStream(bool isLava);
    void actPounce();
    void actLeapDive();
    void actLunge(bool isBack, bool turn);
    void actLavaDrip(u16 motion);
    void actBodySlam();
    void actLedgeDrop();
    void streamContact(bool isLava);
    void dripStep();
    void landingEffect();
    /// The crouch before a leap: standing still and busy, motion 28 with `gravity`, a ground puff, step 1.
    void crouchForLeap(f32 gravity);
    /// The take-off of a leap: motion 29 with `attr`, rising at `speed`.
    void springUp(u32 attr, f32 speed);
    /// Turning by 16 while crouched; once the crouch ends, `springUp(attr, speed)` and step 2.
    void springFromCrouch(u32 attr, f32 speed);
    /// The dive: motion 49, the jump in its rise phase at speed -150 and the fall's continue timer reset.
    void diveDown();
};

class uGhA4 : public uGh11 {
    ZE_CLASS(uGhA4, uGh11)
public:
    static constexpr u32 kEffectNumA4 = 43;
    static constexpr u32 kCameraParamNum = 12;
    static constexpr u32 kCameraViewNum = 2;
    static const GharlModelFiles sFilesA4;
    static cResMan sResManA4;
    static const cCharParamData sParamA4;
    static const f32 sCameraParam[kCameraParamNum];
    static const CameraViewParam sCameraViews[kCameraViewNum];

    uGhA4();
    ~uGhA4() override;

    static bool requestResources() { return gharl_model::requestResources(sResManA4, sFilesA4); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResManA4, sFilesA4); }
    bool hasBreakableParts() const override { return false; }
    u32 getPartsNum() const override { return 0; }
    /// Effects 154 and 155 attached, then synchro bit 31.
    void onShock() override;
    /// The lava step: effect 0x4000191 and the magma sound at the lava.
    void onStepTick() override;
    /// The shock's motion, then the electric shock itself.
    void actElectric() override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
};
