#pragma once
// The large walker of model 13: four armoured legs with wounds that breed wall walkers, two tail chains,
// a foot reach for its stomps, strands thrown between its legs and a carcass left behind.
#include "GharlModel.h"
#include "cChain.h"
#include "cHitParam.h"
#include "cObjSetRecord.h"
#include "uShellEffectA3.h"

#include <array>

class uGh13 : public uGharl {
    ZE_CLASS(uGh13, uGharl)
public:
    static constexpr u32 kLegNum = 4;
    static constexpr u32 kPartNum = 8;
    static constexpr u32 kTintNum = 19;    // light-map entries
    static constexpr u32 kTintedNum = 17;  // entries that follow a life ratio
    static constexpr u32 kChainNum = 2;
    static constexpr u32 kChainJointNum = 7;
    static constexpr u32 kCrippledMax = 2;
    static constexpr u32 kSpitJoint = 20;  // the mouth
    static constexpr u32 kTemplateNum = 2;
    static constexpr u32 kEffectNum = 48;
    static constexpr s32 kWoundLife = 1000;
    static constexpr s32 kRepairedArmourLife = 3200;
    static constexpr f32 kWoundClosedTime = 1800.0f;
    static constexpr f32 kWoundWarningTime = 205.0f;
    static constexpr f32 kLegPainTime = 900.0f;
    static constexpr u32 kAnchorCut = 1u << 1;  // the strands let go
    static constexpr u32 kCameraAttrLargeEnemy = 0x4000;
    static constexpr u32 kFlag0Bit30 = 1u << 30;
    /// One leg: its wound joint, part bits, hit node, wound part and effects.
    struct Leg {
        u8 mWoundJoint;
        u8 mWoundBits[2];
        u8 mClosedBit;
        u8 mWoundNode;
        u8 mWoundPart;
        u32 mOpenEffect, mOpenBit;
        u32 mCloseEffect, mCloseBit;
        u32 mWarningEffect;
        u32 mBreakEffect;
    };
    /// One armour part: what breaking it removes.
    struct Armour {
        u8 mPushNodes[2];
        u8 mHiddenBit, mShownBit;
        u8 mHitNodes[2];
        u8 mDebrisJoint;
        u8 mSynchroBit;
    };
    struct CrippledLeg {
        s32 mLeg = 0;
        s32 mState = 0;
        f32 mTimer = 0.0f;
    };
    /// `mIKFlag`.
    enum IKState : u32 { IKOff, IKReaching, IKPlanted, IKReturning, IKPending };

    static const Leg sLegs[kLegNum];
    static const Armour sArmour[kLegNum];
    static const GharlTint sTints[kTintedNum];
    static const GharlModelFiles sFiles;
    static const std::array<u32, kEffectNum> sEffectIds;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[1];
    static const cShellA3Param sFootBlast;
    static const cObjSetRecord sTemplate[kTemplateNum];
    static const cObjSetRecord sCarcassTemplate;
    static const cObjSetRecord sDebrisTemplate;
    static cResMan sResMan;

    /// Carbon death, three layers, the wide screen adjuster, the record and both chains.
    uGh13();
    /// The class's sets once, the camera system's large-enemy bit cleared.
    ~uGh13() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// "Gh13" with its published fields and the set.
    void registerProperties(ZePropertyList& list) override;
    u32 getAnchorCommand() const override { return mAnchorCmd; }

    /// The base, then both chains, then the bounds.
    void updateWorldMatrix() override;
    /// The foot reach moves X and Z of the reaching foot's contact; false.
    bool acceptContact(const Contact& contact, const ZeVector3& ground) override;
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;
    void initRoutine() override;
    void update() override;
    void modeAction() override;
    void modeHandler1() override;
    /// Only lets the strands go.
    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;
    /// Armour kinds 19-22 and wound kinds 23-26 to their parts; kinds 12-15 are refused.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// A fifth through the armour, nothing through a wound.
    s32 getBodyDamage(u32 node, s32 damage) const override;
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    bool isCockpitChar() const override { return true; }
    bool countsBossDefeat() const override { return true; }
    void breakParts() override;
    /// A fifth of kinds 27, 42 and 43 while standing.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    /// Whether the part a hit kind names is still whole.
    bool isPartHit(u32 kind) const override;
    void onHit(cHitTree::Node* node) override;
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    f32 getDieFadeValueCarbon() const override { return 3.6f; }
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;

    // Services of the attacks and the think.
    void setIKTarget(u32 node, const ZeVector3& position, f32 frames);
    const ZeVector3& getIKTargetPos() const { return mIKTargetPos; }
    /// The target relative to the foot in the yaw frame (X mirrored for foot 12) into `offset`; whether it
    /// lies within X -2000..1800 and Z -2000..3000.
    bool isInReach(u32 footJoint, const ZeVector3& foot, const ZeVector3& target, ZeVector3& offset) const;
    void roar(u32 kind);
    bool canTakeHit() const { return !(mDownTimer > 0.0f) && !mIsHeavyReaction; }
    /// Kind-4 effect `id` at the body (joint -1) or under the joint, offset in its frame.
    void requestGroundEffect(u32 id, s32 joint, const ZeVector3* offset);
    /// 16 pick-ups sharing the truncated amount, fanned out in X and Y.
    void dropEnergy(const ZeVector3& position, f32 amount);
    /// Request `request` of the class bank on the creature, its parameter 14 set to 0; at a position or
    /// attached to a joint.
    void playSe(s32 request);
    void playSeAt(s32 request, const ZeVector3& position);
    void playSeJoint(s32 request, u32 joint);
    /// The armour's debris object at the creature, copying `joint` and the next one.
    void spawnLegDebris(u32 joint);

    // The legs.
    bool isWoundOpen(u32 leg) const;
    void openWound(u32 leg);
    void closeWound(u32 leg);
    /// Row `row`'s leg gets its armour back.
    void repairRow(u32 row);
    /// Intact armour and wounds as the carcass's mask.
    u32 getIntactMask() const;

    // The attacks and the creatures it breeds.
    /// Template `n` at the wound joint; false beyond the cap or when nothing was made.
    bool generateCreature(u32 n, u32 woundJoint);
    bool tryGenerateFromOpenLeg();
    bool isGenerationAllowed() const;
    void fireStrands(u32 pair);
    void fireSpit();
    void spawnCarcass();
    /// The jump's horizontal vector: the way to the target clamped to 3000-8000, or 80 degrees off the
    /// facing toward its side when the target lies 80 degrees or more off.
    ZeVector3 getJumpVector() const;

    cChain mChain[kChainNum];
    ZeVector3 mTargetPoint;  // goal of the point turn; the think writes it
    u32 mAnchorCmd = 0;
    u32 mIKFlag = IKOff;
    u32 mIKJntNo = 0;
    f32 mIKTimer = 0.0f;
    ZeVector3 mIKTargetPos;
    s32 mGenerationNum = 0;  // wall walkers released and still alive
    s32 mGenerationMaxNum = 60;
    u32 mActiveGeneratorNum = 4;
    bool mIsWire = false;
    f32 mWalkBlendRate = 0.0f;
    f32 mWalkMotFrameRate = 0.0f;
    s16 mWalkLR = 0;

    // Reset by the work reset at init.
    f32 mIKRate = 1.0f;
    ZeVector3 mStompPos;
    ZeVector3 mStompFootPos;
    f32 mLegTimer[kLegNum] = {};
    CrippledLeg mCrippledLeg[kCrippledMax];
    u32 mCrippledNum = 0;
    f32 mThinkTimer = 0.0f;
    f32 mAttackNodeCooldown = 0.0f;
    s32 mDownLife = 0;
    s32 mAttackNodeNo = 0;
    s32 mAttackParamNo = 0;
    bool mIsLegPain = false;
    bool mIsHeavyReaction = false;
    bool mIsPartDamageOff = false;
    bool mIsTurning = false;
    bool mIsAttackNodeOn = false;

    GhTint mGhTint[kTintNum];

private:
    void resetWork();
    void updateFootstep();
    /// While a turn motion plays, the attack node of the first foot without its armour is off.
    void updateBrokenFootNode();
    void updateCrippledRows();
    void updateWoundTimers();
    void updateSynchroBits();
    void setFootAttackNode(s32 node);
    void crippleLeg(u32 leg);
    void addQuake(const ZeVector3& position, u16 time, f32 strength, u16 start, u16 end);
    void playMotion(u16 motion, f32 blend, f32 from = 0.0f, u32 attr = 0);
    void stop();
    f32 frame() const { return getMotion(0).mFrame; }
    /// True on the first frame at or after `f`.
    bool passed(f32 f) const;
    void endAction();
    void cutStrands();
    void actIdle();
    void actWalk13();
    void actStand(bool turnToPlayer);
    void actTurnTo(const ZeVector3& goal);
    void actPose5();
    void actGetUp();
    void actEmerge();
    void actLegPain();
    void actRandomStand(bool isFixed);
    void actJumpAttack();
    void actSpit();
    void actBreedingRoar(u8 next);
    void actReachStomp();
    void actDoubleStomp();
    void actStrandThrow();
    void actSlams();
    void actCharge();
    /// The node number of the active hit record; 12 without a record.
    u32 hitDirectionCode() const;
    void reactLight();
    void reactHeavy();
    void reactDown();
    void reactCloseWound(u32 leg);
    void generationWindow(f32 from, f32 to);
    f32 mPrevFrame = -1.0f;
};
