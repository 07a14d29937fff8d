#pragma once
// The swelling creature of model 05: it swells and turns opaque as it loses life, latches onto a host and
// drains it, spawns its young and ends in a blast that grows with it; its variant 25 pulses a body light.
#include "GharlModel.h"
#include "cHitParam.h"
#include "cObjSetRecord.h"
#include "uShellEffectA3.h"

class uGh05 : public uGharl {
    ZE_CLASS(uGh05, uGharl)
public:
    static constexpr u32 kSynchroBody = 1u << 0;
    static constexpr u8 kId05 = 0x05;
    static constexpr u8 kId14 = 0x14;
    static constexpr u8 kId24 = 0x24;
    static constexpr u8 kId25 = 0x25;
    static constexpr u32 kSeqAttackEnd = 1u << 16;
    static constexpr u32 kSynchroBurn = 1u << 1;
    static constexpr u32 kTintNum = 5;
    static constexpr u32 kAttackNum = 6;
    static constexpr u32 kBlastNum = 6;  // three a class
    static constexpr u32 kEffectNum = 16;
    static constexpr u32 kChildMax = 10;
    static constexpr u32 kMomentEnd = 1u << 24;  // the generator's count falls
    static constexpr s32 kDrainStep = 5;
    static constexpr s32 kDrainMax = 100;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static const cShellA3Param sBlast[kBlastNum];
    static const cObjSetRecord sChildRecord[2];  // creature 0x14 for model 05, 0x24 for the others

    /// The record, the tables, one motion layer and the screen adjuster; no jump.
    uGh05();
    /// The class's sets given back once.
    ~uGh05() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// "Gh05" with "Gh05 Param" and the set.
    void registerProperties(ZePropertyList& list) override;

    /// The swelling to reach, 1 at full life to 3 at none, and node 0's radii with it.
    virtual void updateSizeFromLife();
    /// The opacity to reach, 0 at full life to 1 at none.
    virtual void updateAlphaFromLife();
    /// The blast of the creature's grade at joint 26 or its push-apart centre, with its effects and
    /// sound.
    virtual void explode();
    /// Up to four young around joint 22, each attempt counted.
    virtual void spawnChildren();
    virtual void startBodyEffect();
    virtual void updateBodyLight() {}

    /// The grey tint of a life ratio: (c, c, c) at the tint rule's factor.
    static GhTint calcGrayTint(f32 ratio);
    /// The blast grade of a swelling: 3 - int(3 / scale) within 0..2.
    static u32 getBlastGrade(f32 scale);
    /// Fewer than ten young and the battle allows more.
    bool canSpawnChild() const;
    /// The vertical speed toward the hover height of the creature's kind.
    void adjustHover();

    /// Motion 0, the radius of node 0, the body effect and the self-destruction of user word 2; killed
    /// without a set.
    void initRoutine() override;
    /// The young of the think's shot, the mode, the contacts, the tint, the self-destruction and the
    /// members woken outside the latch.
    void update() override;
    /// Joint 25's scale and material part 1's opacity move toward their targets, only growing.
    void beforeJointUpdate() override;
    void updateCollision() override;
    void end() override;
    void onHit(cHitTree::Node* node) override;
    /// Node 1 only; `mUCharFlag1` bit 16 marks it.
    bool isCoreHit(u32 node) const override;
    /// Kind 3 with user word 2 set neither dies nor takes damage.
    bool survivesKill(u32 flags, u32 flags2) override;
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    // The route walk's gaits.
    s32 getStopMotion() const override { return 0; }
    s32 getWalkMotion() const override { return 1; }
    s32 getRunMotion() const override { return 8; }
    s32 getTurnMotion() const override { return 1; }
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;

    /// The contact timers of mode 0 and their flags.
    void updateContacts();

    // The action routines.
    void modeAction() override;
    void act0() override;
    void modeHandler1() override;
    void modeHandler3() override;
    void modeHandler4() override;
    void onAction7A() override;
    void onAction7B() override;

    GhTint mGhTint[kTintNum];
    f32 mDefaultHitRad = 0.0f;
    f32 mNowScale = 1.0f;
    f32 mTargetScale = 1.0f;
    f32 mNowAlpha = 0.0f;
    f32 mTargetAlpha = 0.0f;
    f32 mHitCeilingTimer = 0.0f;
    f32 mHitWallMvTimer = 0.0f;
    f32 mHitWallWtTimer = 0.0f;
    f32 mSelfBombTimer = 0.0f;  // frames
    u8 mIsContact = 0;          // a young's attack touched its host; ends the dash
    bool mIsHitCeiling = false;
    bool mIsHitWallMv = false;
    bool mIsHitWallWt = false;
    u8 mChildNum = 0;
    u8 mHostJoint = 0;
    bool mIsSelfBomb = false;
    f32 mScrAdjHeight = 90.0f;
    s32 mDrainEnergy = 0;
    ZeVector3 mLatchOfs;           // in the host joint's frame
    uCharacter* mpHost = nullptr;  // not owned
    f32 mHoverHeight = 0.0f;       // the ground the hover of kind 0 keeps 100 above

protected:
    /// The blast records of the class: the first three, or the second three for creature 0x25.
    const cShellA3Param* getBlastRecords() const;
    /// The peak of a body light's pulse of `type`: 0.7 for 1, 0.5 for 2, else 1.
    static f32 getNeonPulsePeak(u8 type) { return type == 1 ? 0.7f : type == 2 ? 0.5f : 1.0f; }
    /// One frame of a body light's pulse, then its grey on light-map entries 1 to 3: `ratio` rises by
    /// `rate` a frame to its type's peak, is held `keep` frames and falls to 0, where a random type follows.
    void pulseBodyLight(u8& rno, u8& type, f32& ratio, f32& keepTimer, f32 step, f32 rate, f32 keep);

private:
    void playMotion(u16 motion, f32 blend, u32 attr, f32 from = 0.0f);
    void detach();
    void turnAndHover(const ZeVector3& point);
    void timedWait();
    void playAndWait(u16 motion, const ZeVector3& point);
    void dash();
    /// Drops a host that is no longer alive; true while one is held.
    bool keepLiveHost();
    void latch();
    void drain();
    void hitReaction();
    void burnOut();
    void fallDeath();
};

class uGh25 : public uGh05 {
    ZE_CLASS(uGh25, uGh05)
public:
    static const GharlModelFiles sFiles25;
    static cResMan sResMan25;

    uGh25();
    ~uGh25() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan25, sFiles25); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan25, sFiles25); }
    /// The swelling creature's pages, then "uGh25" with "uGh25 Param" and its set.
    void registerProperties(ZePropertyList& list) override;
    void onShock() override {}
    /// Hit node 2 re-armed every 30 frames, the pulse through its three phases and the grey tint of
    /// entries 1-3.
    void updateBodyLight() override;

    u8 mNeonRno = 0;
    u8 mNeonType = 0;
    f32 mNeonTimer = 0.0f;
    f32 mNeonRatio = 0.0f;
    f32 mNeonKeepTimer = 0.0f;
};
