#pragma once
// One of the generator boss's two arms: it rises, waits with a danger blend, slams and sweeps with timed
// attack nodes, loses its armour in a burst of debris and finally breaks off its core.
#include "GharlModel.h"
#include "cHitParam.h"

#include <array>

class uGh1A;

class uGh1B : public uGharl {
    ZE_CLASS(uGh1B, uGharl)
public:
    static constexpr u32 kArmNum = 2;
    static constexpr u32 kTintNum = 8;
    static constexpr u32 kEffectNum = 9;
    static constexpr u32 kAttackNum = 4;
    static constexpr u32 kPartNum = 1;
    static constexpr u32 kSeqAttackHit = 1u << 0;  // "ATK HIT" of the motion sequence
    static constexpr u32 kDebrisNum = 14;
    static constexpr u8 kCoreKind = 19;  // the hit part kind of the arm's body
    static constexpr u32 kCoreNode = 19, kSlamNode = 20, kFirstAttackNode = 21, kLastAttackNode = 32;
    static constexpr u32 kFirstArmourNode = 11, kLastArmourNode = 18;
    static constexpr u32 kDebrisJoint[kDebrisNum] = {13, 13, 13, 12, 12, 15, 16, 16, 17, 12, 12, 14, 14, 14};
    static constexpr f32 kArmPos[kArmNum][3] = {{17695.0f, -11030.0f, 16332.0f},
                                                {14717.0f, -11030.0f, 16332.0f}};
    static constexpr u32 kMissionBankArmour = 8;
    static constexpr u32 kArmourBrokenBit = 1u << 29;

    static const GharlModelFiles sFiles;
    static const std::array<u32, kEffectNum> sEffectIds;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static cResMan sResMan;

    uGh1B();
    ~uGh1B() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    void registerProperties(ZePropertyList& list) override;
    /// "ATK HIT" in place of the first free name.
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;

    void initRoutine() override;
    void update() override;
    /// Then the core's fade request.
    void updateCollision() override;
    void modeAction() override;
    void modeHandler1() override;
    void modeHandler3() override;
    void modeHandler4() override;

    /// Kinds 11-18 to the armour; kind 19 from the life, never below 1, while the armour shows.
    bool damagePartHook(u32 kind, s32 damage, u32 flags, u32 flags2) override;
    /// Only kind 19 without the armour reaches the body.
    s32 getBodyDamage(u32 kind, s32 damage) const override;
    /// 0.3 times for the body during the guard.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    bool isPartHit(u32 kind) const override;
    bool isCoreHit(u32 node) const override { return node == kCoreKind; }
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    bool acceptsHitBack() const override { return false; }
    f32 getDieFadeValueCarbon() const override { return 2.8f; }
    /// The armour bursts into debris; the first arm to lose it raises the story bits.
    void breakParts() override;
    void onHit(cHitTree::Node* node) override;
    void onDieStart() override;

    /// The danger blend one step up; true on the step that passes the danger point.
    bool raiseDangerBlend();
    /// The core's live arms; 0 without a core.
    u32 countCoreArms() const;
    /// Below half life when the guard began above 0.9; never otherwise.
    bool isGuardBroken() const;
    /// Toward the facing direction by 512 / `n`.
    void turnToFace(f32 n);
    /// 1 or 2 by the target's side from the arm (mirrored for arm 1), 3 when the core is missing or the
    /// target stands on the other arm's side, 0 straight ahead.
    u32 sideOfPlayer() const;
    /// The armour whole again.
    void restoreArmour();
    /// Motion `first` for arm 0, `second` for arm 1.
    u16 pairedMotion(u16 first, u16 second) const { return mKind == 0 ? first : second; }

    f32 mWaitBlendAdd = 0.01f;
    f32 mWaitBlendDanger = 0.5f;
    f32 mDownTime = 90.0f;
    uGh1A* mpGh1A = nullptr;  // the arm's owner; not owned
    bool mIsCore = false;     // only the body node is active
    bool mIsRecoverOK = true;

    f32 mWaitBlend = 0.0f;
    f32 mGuardLifeRatio = 0.0f;
    ZeVector3 mFaceDir;
    u32 mFramePair[2] = {};
    u32 mFramePairOld[2] = {};
    u8 mIsNotifyCore = 0;
    GhTint mGhTint[kTintNum];

private:
    void placeAtTable();
    void updateAttackWindow(u32 entry);
    void actWait();
    void actRide();
    void actRise();
    void actGuard();
    void actRecover();
    void actSlam();
    void actSweep();
    void actStamp();
    void actGroundStrike();
    void actFlinch();
    void actDanger();
    void actDown();
    void actBreakOff();
    void actDissolve();
    void halfTurn();
    void playOwnSeJoint(s32 no, u32 joint);
};
