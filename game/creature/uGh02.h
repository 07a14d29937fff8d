#pragma once
// The burrowing creature of model 02: it hides under its stage, circles its target underground, surfaces
// with its head or its tail, breathes, fires tail shots, swallows the player and sinks back; twelve
// breakable parts, two chains, a hit flash and its own music.
#include "GharlModel.h"
#include "cChain.h"
#include "cHitParam.h"
#include "uShellEffectA3.h"

class uGh02 : public uGharl {
    ZE_CLASS(uGh02, uGharl)
public:
    static constexpr u32 kSynchroAlive = 1u << 3;
    static constexpr u32 kSynchroAppear = 1u << 2;
    static constexpr u32 kChainNum = 2;
    static constexpr u32 kPartNum = 12;
    static constexpr u32 kAttackNum = 2;
    static constexpr u32 kEffectNum = 53;
    static constexpr u32 kPartNodeFirst = 13;
    static constexpr u32 kCoreNodeLast = 25;
    static constexpr u32 kAppearTryMax = 6;
    static constexpr f32 kOtherNear = 2000.0f;
    /// Materials of this part group draw the flash layer.
    static constexpr u32 kFlashGroup = 1;
    /// The flash layer's depth and raster word: depth test without writes, multisampled (bit 29).
    static constexpr u32 kFlashDrawState = 0x27D042A5;
    static constexpr const char* kFlashTechnique = "tCvMaterialFlash";
    static constexpr s32 kBgmChannel = 2;
    static constexpr s32 kBgm = 0x40;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static const cShellA3Param sBlastA;
    static const cShellA3Param sBlastB;

    /// The record, one motion layer, hidden and asleep; no jump.
    uGh02();
    /// The music given up, the eaten player released, then the class's sets given back once.
    ~uGh02() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// "Gh02" with "Gh02 Param" and the set.
    void registerProperties(ZePropertyList& list) override;

    /// Another alive burrowing creature is eating (mode 1, actions 16-18) or has asked to.
    static bool isOtherEating(const uGh02* self = nullptr);
    /// Another alive burrowing creature lies within 2000 of `point`.
    bool isOtherNear(const ZeVector3& point) const;
    /// Inside the stage rectangle, in sight of the player's character and over ground at the point and at
    /// three points `radius` around it.
    static bool isValidSpot(const ZeVector3& point, f32 radius);
    /// The eaten player's `mIsEatEnd` and the camera handed back after five frames; only after a catch of
    /// the local player's character.
    void releaseEaten();
    /// The local player's camera at the fixed view 1500 ahead of and 1000 above joint 10.
    void holdEatCamera();

    /// The broken-state parts hidden, the chains and the twelve part effects; nothing in demo mode.
    void initRoutine() override;
    /// The shot requests, the tail-shot, breath and flash ticks, the mouth, the mode, the appearance
    /// rumble, the tail, the chains and the camera restore.
    void update() override;
    void updateWorldMatrix() override;
    /// The volley of 20 tail shots every 8 frames; cut outside mode 1 actions 14 and 15.
    void updateTailShot();
    /// The breath from joint 10; cut outside mode 1 actions 12 and 13.
    void updateBreath();
    /// The flash up and down by 0.05 a frame with the flash parts shown while it runs.
    void updateHitFlash();
    /// The local player's camera back to following once the restore timer runs out.
    void updateCamRestore();

    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    void breakParts() override;
    void onHit(cHitTree::Node* node) override;
    /// The eat catch in mode 1 action 16.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    /// The character's set-up; the flash layer's materials then take the flash technique, its draw word and
    /// `mPartsTransparency` as "gCvBlendFactor", blended by alpha.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    /// The character's handling; a flash starts unless one runs.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    bool isCoreHit(u32 node) const override { return node >= kPartNodeFirst && node <= kCoreNodeLast; }
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    bool acceptsHitBack() const override { return false; }

    // The action routines.
    void modeAction() override;
    void act0() override { actThreatTurn(); }
    void modeHandler1() override;
    void modeHandler3() override;
    void modeHandler4() override;
    void actHide();
    void actThreatTurn();
    void actThreat();
    void actThreat2();
    void actRoar();
    void actRoarStay();
    void actExcursion();
    void actAppear();
    void actSubmerge();
    void actBreathReady();
    void actBreath();
    void actBreathLate();
    void actTailShot();
    void actTailShotLong();
    void actEat();
    void actSwallow();
    void actRecover();
    /// True while the death runs.
    bool actDeath();

    static inline u8 sBgmUserNum = 0;
    static inline f32 sLungeDist = 0.0f;
    static inline f32 sExcursionFxTimer = 0.0f;

    u8 mIsBgmOwner = 0;
    bool mIsHiding = true;
    bool mIsTail = false;
    bool mIsHitReq = false;
    bool mIsAppearanceEfc = false;
    bool mIsInitAppear = true;
    bool mIsInitThreat = true;
    bool mIsEatSuccess = false;
    bool mIsEatPlayer = false;
    bool mIsAppearFailed = false;
    u8 mAppearRetryCnt = 0;
    u8 mIsCamRestoreReq = 0;
    u8 mHitRno = 0;
    bool mIsBreath = false;
    u8 mBreathRno = 0;
    bool mIsTailShot = false;
    u8 mTailShotRno = 0;
    s8 mTailShotCnt = 0;
    bool mIsLiveEfc = false;
    u8 mIsDamaged = 0;       // a damage reaction since the creature last hid
    f32 mExcursionY = 0.0f;  // 4096 a turn
    s16 mExcursionDir = 1;
    f32 mPartsTransparency = 0.0f;  // the flash's blend factor
    f32 mTailShotTimer = 0.0f;
    f32 mAppearSeTimer = 0.0f;
    f32 mCamRestoreTimer = 0.0f;
    cChain mChain[kChainNum];

private:
    void playMotion(u16 motion, f32 blend, f32 from, u32 attr);
    void playOwnSe(s32 no);
    void playOwnSeAt(s32 no, const ZeVector3& position);
    void sleepAll();
    void wakeAll();
    void groundEffect(u32 id, const ZeVector3& position, const ZeVector3* direction);
    /// Effect `id` of the ground under the creature, attached to it at `offset` of `joint` and kept while the
    /// creature raises the bits of `synchro`; none without ground.
    void attachedGroundEffect(u32 id, const ZeVector3* offset, const ZeVector3* direction, u32 joint,
                              u32 synchro);
    void spawnBlast(const ZeVector3& position, const cShellA3Param& record);
    void startMusic();
    void stopMusic();
    bool isMode1(u8 first, u8 last) const { return mRno1 == 1 && mRno2 >= first && mRno2 <= last; }
    void waitMotion(u16 motion, f32 blend, f32 from);
};
