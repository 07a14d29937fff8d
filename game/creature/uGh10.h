#pragma once
// The giant creature of model 10: twenty feet, eight outer parts over a core of four, the breath, the
// icicles of twelve launch joints, stomps, blasts, turns and wall climbs.
#include "GharlModel.h"
#include "cHitParam.h"
#include "cScrAdj.h"
#include "uShellEffectA3.h"

class sVelderHavok;

class uGh10 : public uGharl {
    ZE_CLASS(uGh10, uGharl)
public:
    static constexpr u32 kTintNum = 16;
    static constexpr u32 kAttackNum = 11;
    static constexpr u32 kPartNum = 12;
    static constexpr u32 kOuterPartNum = 8;
    static constexpr u32 kFootNum = 20;
    static constexpr u32 kScrAdjSpNum = 8;
    static constexpr u32 kLookJointNum = 12;
    static constexpr u32 kLookJointFirst = 61;
    static constexpr u32 kLaunchJointA = 73;  // kinds 12, 14 and 16
    static constexpr u32 kLaunchJointB = 79;  // kinds 11, 13 and 15
    static constexpr u32 kBreathJoint = 50;
    static constexpr u32 kStage223 = 0x223;
    static constexpr u32 kStage224 = 0x224;
    static constexpr u32 kShellLine = 17;
    static constexpr u32 kSeqAction = 1u << 0;
    static constexpr u32 kSeqAttack = 1u << 2;  // "ATCK_SP"
    static constexpr u32 kSeqAttackParam = 2;   // the sequence parameter holding the set number
    static constexpr u32 kMomentNoPartBreak = 1u << 10;
    static constexpr u32 kMomentNoHitStop = 1u << 11;
    static constexpr u32 kMomentHidden = 1u << 18;
    static constexpr u32 kMomentNewAttackId = 1u << 24;
    static constexpr u32 kMomentIcicle = 1u << 25;  // icicles drop; the look-at joints aim
    static constexpr u32 kMomentHeavyStep = 1u << 26;
    static constexpr u32 kMomentAction = 1u << 27;  // an action of modes 1 and 3 runs
    static constexpr u32 kSynchroBreath = 1u << 0;
    static constexpr u32 kSynchroCoreDestroyed = 0x1000000;
    static constexpr u32 kSynchroAlways = 0x804002;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];

    /// The projectile and blast records.
    enum ShotRecord : u32 {
        ShotBodyBlast,
        ShotTailBlast,
        ShotIcicleA,
        ShotIcicleB,
        ShotBeam,
        ShotBeamEnd,
        kShotNum
    };
    static const cShellA3Param sShot[kShotNum];

    /// Row of the part table: the part's node, its delayed switch of display parts and its effects.
    struct PartRow {
        u32 mControl;
        u32 mNode;
        u32 mDelay;     // frames
        u32 mOffPart;   // display part of the intact piece
        u32 mOnPart;    // display part of the broken piece
        u32 mSynchro;   // synchro mask of the broken piece
        u32 mBreakEfc;  // 0: none
        u32 mSwitchEfc;
    };
    static_assert(sizeof(PartRow) == 32);
    static const PartRow sPartTable[kPartNum];

    /// A pending display switch of a broken part.
    class DmgPartsBreakControl : public ZeObject {
        ZE_CLASS(DmgPartsBreakControl, ZeObject)
    public:
        DmgPartsBreakControl() = default;
        ~DmgPartsBreakControl() override = default;

        void registerProperties(ZePropertyList& list) override;
        /// The wait down by the frame step, then the switch with its effect.
        void update(uGh10& owner);

        bool mIsMove = false;
        u32 mEfcType = 0;
        f32 mWaitTimer = 0.0f;  // frames
        u32 mOffPartsNo = 0;
        u32 mOnPartsNo = 0;
        u32 mSynchroFlag = 0;
    };

    /// One foot's landing watch against the floor plane.
    class FootEffectControl : public ZeObject {
        ZE_CLASS(FootEffectControl, ZeObject)
    public:
        static constexpr u32 kSeRowNum = 10;

        FootEffectControl() = default;
        ~FootEffectControl() override = default;

        void registerProperties(ZePropertyList& list) override;
        /// The foot point followed; a landing requests the dust and the footstep.
        void update(uGh10& owner);
        /// The footstep of row `mSeIndex`, heavy while the owner's heavy-step bit is set.
        void playFootstepSe(uGh10& owner, const ZeVector3& position);
        /// The sound request of row `row` (row 0 past the table).
        static s32 getFootstepSe(u32 row, bool isHeavy);

        ZeVector3 mOldPos;  // world
        ZeVector3 mOfs;     // in the foot joint's frame
        u32 mJntNo = 0;
        u32 mSeIndex = 0;
        f32 mSetOffTimer = 0.0f;  // frames
        bool mIsMove = false;
        bool mIsGround = false;
        static ZeVector4 mCheckPlane;  // the floor, shared by every instance; set by the last `init`
        static f32 mCheckHeight;
    };

    /// A table of breath target points.
    struct BreathPoint {
        f32 x, y, z, w;
    };
    static const BreathPoint sBreathTableA[9];
    static const BreathPoint sBreathTableB[8];

    /// The records, the adjusters, two layers, the tints and the look-at rest orientations.
    uGh10();
    /// The extra bodies removed; the sets given back once.
    ~uGh10() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    void registerProperties(ZePropertyList& list) override;
    const ZeVector3* getBreathTarget() const override { return &mBreathTgtPos; }
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;

    void initRoutine() override;
    void update() override;
    void afterJointUpdate() override;
    void afterTransform() override;

    // Parts and core.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    s32 limitPartDamage(u32 node, s32 damage) const override;
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    void breakParts() override;
    void onHit(cHitTree::Node* node) override;
    /// 0 once the core is open, else the outer parts not broken.
    u32 countIntactOuterParts() const;
    void breakPart(const PartRow& row);
    void spawnPartPickups(u32 node);
    /// One opening step of the core shell; true once fully open.
    bool updateCoreOpen();
    void updateCoreStatus();
    void updateSynchroFlags();
    void updatePartTints();

    bool isCoreHit(u32 node) const override { return isCoreNode(node); }
    static bool isCoreNode(u32 node) { return node >= 48 && node <= 61; }
    bool countsBossDefeat() const override { return true; }
    /// Hits never push it back.
    bool acceptsHitBack() const override { return false; }
    bool isCockpitChar() const override;
    bool isPaused() const override;
    f32 getDieFadeValueCarbon() const override { return 5.6f; }
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    void onDieStart() override;
    /// The ice corpse; `position` set for the vanish's call.
    void onDieBody(const ZeVector3* position) override;
    /// The vanish leaves no corpse.
    void onVanish(bool withDirection) override;

    // Mode 0.
    void act0() override;
    void act1() override { walkInPlace(1, false); }
    void act2() override { walkInPlace(8, true); }
    void act17() override;
    void modeAction() override;
    void modeHandler1() override;
    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;

    // Attacks.
    void setHitNode(u32 node, bool entry, bool bind, u32 id, u32 record);
    void setAttackSet(bool entry, bool newId, u32 set);
    void clearAttackNodes();
    void checkAttackWindow();
    /// The re-hit countdown: bit 24 and the timer restarted at `period` once it runs out.
    void countAttackReset(f32 period);
    void updateContactNodes();
    void calcBreathTarget();
    void aimBreath();
    void fireBreathShell(u8 type);

    // Icicles and look-at joints.
    bool dropIcicle(u32 kind, u32 i);
    void pointLaunchJoint(u32 joint, const ZeVector3& direction, const ZeVector3* position);
    void aimLookJoints(const ZeVector3& point, f32 limit, f32 step);
    void relaxLookJoints(f32 step);
    void updateAngerIcicles();

    // Movement.
    void handOverTurn(s32 angle);
    /// The turn by `angle` handed over, then the idle motion blended over `blend` frames; the turn is done.
    void endTurn(s32 angle, f32 blend);

    ZeQuaternion mLookRest[kLookJointNum];
    ZeQuaternion mLookNow[kLookJointNum];
    ZeVector4 mRootTarget;  // the point the movements walk and turn toward; written by the think
    u32 mCoreStatus = 0;    // 0 armoured, 1 core open, 2 core destroyed
    cScrAdj mScrAdjS223;
    cScrAdj mScrAdjSp[kScrAdjSpNum];
    ZeVector3 mScrOldPos[kScrAdjSpNum];
    bool mScrAdjInit = false;
    bool mScrAdjActive = false;  // written by the think
    ZeVector3 mClimbWallAdjustPos;
    f32 mClimbWallAdjustDir = 0.0f;
    ZeVector3 mClimbWallPos;
    f32 mClimbWallDir = 0.0f;  // 4096 a turn; written by the think
    f32 mAtckUniqueIdResetTimer = 0.0f;
    ZeVector3 mBreathTgtPos;
    const BreathPoint* mpBreathTbl = nullptr;  // static data
    u32 mBreathTblNum = 0;
    f32 mBreathMoveSpd = 0.0f;
    f32 mBreathMoveLenNow = 0.0f;
    f32 mBreathMoveLenNext = 0.0f;
    u32 mBreathMoveNo = 0;
    u32 mCoreOpenLevel = 0;
    f32 mCoreOpenTimer = 0.0f;
    u16 mSeqWorkOld = 0;
    bool mIsS223 = false;
    bool mIsAngerIcicle = false;  // written by the think
    f32 mAngerIcicleInterval = 7.0f;
    f32 mIcicleWait = 120.0f;
    f32 mAngerIcicleWaitTimer = 120.0f;
    u32 mAngerIcicleIndex = 0;
    f32 mAliveTimer = 0.0f;
    f32 mContactResetTimer = 0.0f;  // stage 0x223
    ZeVector3 mWalkBackOldPos;
    DmgPartsBreakControl mDmgPartsBreakControl[kPartNum];
    FootEffectControl mFootEffectControl[kFootNum];
    GhTint mGhTint[kTintNum];

private:
    static u32 getStage();
    static sVelderHavok* getHavok();
    void singleMotion(u16 motion, f32 from, f32 blend, u32 attr, u8 endStep);
    void walkInPlace(u16 motion, bool isHeavy);
    void bodyBlast(u32 joint);
    void fireBodyBlast(u32 joint, u32 effect);
    void tailBlast();
    void stomp(bool isStrong);
    void breathAtTarget(bool withIcicles);
    void breathSweep(const BreathPoint* table, u32 count);
    void breathSide();
    void icicleVolley(u16 motion);
    void aimedIcicles(u16 motion, u32 kind);
    void longAimedIcicles(u16 motion, u32 kind);
    void dropAimed(u32 kind, bool isLong);
    void beamEvent(bool isB);
    void spawnBlast(const ZeVector3& start, const ZeVector3& target, ShotRecord record, u8 kind, u8 mask);
    void walk(u16 motion, f32 blend, f32 speed, s32 turnStep, bool isHeavy);
    void walkBack();
    void action24();
    void trackingTurn(u16 motion, s32 angle);
    void quarterTurn(u16 motion, s32 angle);
    void doubleTurn(u16 motion, s32 angle);
    void turningStrike(u16 motion, s32 angle, f32 factor);
    void wallClimb(u16 motion, s32 angle);
    void directionalFlinch();
    void heavyFlinch(u16 motion);
    void deathRoar();
    void startMotion0(u16 motion, f32 blend, f32 from, f32 speed, u32 attr);
    bool isMotionEnd() const;
    /// A fresh action: the attack nodes cleared, `motion` blended over 20 frames, busy at step 1.
    void beginAction(u16 motion);
    /// The idle motion blended over `blend` frames; the action is no longer busy.
    void standIdle(f32 blend);
    /// The breath's closing motion blended over `blend` frames, the second layer's blend cleared.
    void closeBreath(f32 blend);
    f32 motionFrame() const;
    ZeVector3 jointPos(u32 joint) const;
    ZeVector3 forwardAxis() const;
    void requestOwnEffect(u32 id, u32 synchro);
    void playOwnSe(s32 no, const ZeVector3& position);
};
