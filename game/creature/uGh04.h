#pragma once
// The shell-launching creature of model 04: thirteen breakable parts, four swinging appendages, the shell
// bombardment from the launch joints of three parts, its turn-arounds and its staged deaths.
#include "GharlModel.h"
#include "cChain.h"
#include "cHitParam.h"
#include "uShellEffectA3.h"

class uGh04 : public uGharl {
    ZE_CLASS(uGh04, uGharl)
public:
    static constexpr u32 kTintNum = 10;
    static constexpr u32 kChainNum = 4;
    static constexpr u32 kPartNum = 13;
    static constexpr u32 kLaunchPartNum = 3;
    static constexpr u32 kJointsPerLaunchPart = 3;
    static constexpr u32 kLaunchJointMax = kLaunchPartNum * kJointsPerLaunchPart;
    static constexpr u32 kShellRecordNum = 4;
    static constexpr u32 kAttackNum = 2;
    static constexpr u32 kEffectNum = 28;
    static constexpr s16 kVolleyNum = 20;
    static constexpr u32 kStageDrain = 0x211;  // the stage where damage can kill it
    static constexpr u32 kStageNoStop = 0x204;
    static constexpr f32 kDeathHeight = 21000.0f;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static const cShellA3Param sShell[kShellRecordNum];

    /// The record, the tables, two motion layers and the screen adjuster; no jump.
    uGh04();
    /// The class's sets given back once.
    ~uGh04() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// "Gh04" with "Gh04 Param" and the set.
    void registerProperties(ZePropertyList& list) override;

    /// Request `no` of sound slot 0 at the world position of `joint`, with sound parameter 14 unless
    /// `param` is -1; nothing for a joint the model does not have.
    void playSeAtJoint(s32 no, u32 joint, f32 param);

    /// Nothing in demo mode; else the broken-state parts hidden, the chains and the four body effects.
    void initRoutine() override;
    /// The puppet's and the think's shot, the bombardment, the mode, the tints, the chains and the idle
    /// sounds.
    void update() override;
    /// The world matrices, then the four chains.
    void updateWorldMatrix() override;

    /// One frame of the running bombardment: a volley at each interval until the count runs out; none
    /// with all three launch parts broken.
    void updateShell();
    /// The launch joints of the intact launch parts in part order into `out`; their number.
    u32 getLaunchList(u8 (&out)[kLaunchJointMax]) const;
    /// The joint shell `shell` of the next volley leaves from; kNoJoint without a launch part.
    u32 getVolleyJoint(u32 shell) const;

    /// Action 0 faces the target, 1-4 turn around, 5 waits to be removed, 6-10 play placed motions.
    void modeAction() override;
    void act0() override;
    /// The turn-arounds of actions 1-4.
    void act17() override;
    /// Action 0: motion 58 on layer 1 at half weight.
    void modeHandler1() override;
    /// The staged death (0), the generic deaths (14, 15), else the base's.
    void modeHandler4() override;

    /// Stage 0x211: every unbroken part drained and the hit kills; elsewhere life stays at 1.
    bool survivesKill(u32 flags, u32 flags2) override;
    /// The node's body part takes the damage until it breaks, with the moment bit of its group and the
    /// nodes a broken part switches off; the hit always counts.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    bool acceptsHitBack() const override { return false; }
    void breakParts() override;
    void onHit(cHitTree::Node* node) override;
    bool isCoreHit(u32 node) const override { return node == 0; }
    f32 getDieFadeValueCarbon() const override { return 3.0f; }

    bool mIsShell = false;  // a bombardment runs
    s16 mShellCnt = 0;      // volleys left
    f32 mIdleSeTimer = 0.0f;
    f32 mVoiceTimer = 0.0f;
    cChain mChain[kChainNum];
    GhTint mGhTint[kTintNum];

private:
    void playMotion(u16 motion, f32 blend, f32 speed, u32 attr);
    void fireVolley();
    void fireShell(u32 joint);
    void waitRemove();
    void placedMotion();
    void stagedDeath();
    void deactivateNodes(const u8* nodes, u32 count);
    void playBreakSe(u32 joint);
};
