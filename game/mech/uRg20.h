#pragma once
// The piloted mech on a creature body: the creature's model, motions and bank, a body that glows by its
// life, two swinging chains, a slope adjuster, stomps with a shock wave and one shell.
#include "cChain.h"
#include "cSlopeAdj.h"
#include "uRg05.h"

struct cShellA3Param;

class uRg20 : public uRg05 {
    // The record names the mech base as parent, so a kind test for the light mech fails on it.
    ZE_CLASS(uRg20, uRg05)
public:
    static constexpr u32 kClassId = 0x02200000;
    static constexpr u32 kCoreNode = 6;
    static constexpr u32 kPartColorNum = 5;
    static constexpr u32 kChainNum = 2;
    static constexpr s32 kBackWalkAngle = 1537;
    static constexpr f32 kGlowThreshold = 0.19999999f;
    static cResMan sResMan;

    /// A colour record: factors of the material's light-map scale and their weight.
    struct PartColor {
        f32 r = 255.0f;
        f32 g = 255.0f;
        f32 b = 255.0f;
        f32 w = 1.0f;
    };

    uRg20();
    ~uRg20() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    void update() override;
    void updateWorldMatrix() override;

    /// Record `index` glows by `x`: (255a, 255, 255a, (2 − x) × 3) with a from the threshold; nothing
    /// while dead.
    void updateGlow(u32 index, f32 x);
    /// Record `part`'s colour times its weight / 255 once set, else the model's light-map scale.
    ZeVector3 getMaterialLightMapScale(u32 part) const override;
    /// The shell from 150 along joint 11's z axis toward `mShootTargetPos`; nothing without joint 11.
    void fireShell();
    /// One frame of a stomp: the claw's segment down to the ground, its effect and shock wave.
    void updateStompShock();
    /// Only entry 0's word 11 while bit 2 of `mUCharFlag0` is set, else parts 8 and 9.
    void updateSeqHit() override;
    void updatePartDisp(u32 part, u32 param, bool isOn, bool isNew, u32 id) override;

    // The per-model answers.
    bool isLegNodeKind(u32 node) const override {
        (void)node;
        return false;
    }
    bool isArmourNodeKind(u32 node) const override {
        (void)node;
        return false;
    }
    bool isCoreHit(u32 node) const override { return node == kCoreNode; }
    s32 getWalkMotion() const override { return 1; }
    s32 getRunMotion() const override { return 1; }
    s32 getTurnMotion() const override { return 1; }
    u16 getTurnMotionMinus() const override { return 24; }
    u16 getTurnMotionPlus() const override { return 25; }
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    u8 getCockpitJoint() const override { return 10; }
    s16 getTurnDeadZone() const override { return 8; }
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override;
    u16 getRideWaitMotion() const override { return mRideWaitType == 2 ? 105 : 0; }
    u16 getStandUpMotion() const override { return 105; }
    u16 getAlightMotion() const override { return 0; }
    u16 getKneelMotion() const override { return 0; }
    u16 getRideMotion5() const override { return 0; }
    u16 getLandingMotion() const override { return 104; }
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    void startDeathMotion() override;

    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    void resetParts() override {}
    void onPublicReq0() override {}
    void keepPilotedEffects() override {}
    void setPartGroup(u32 side, bool on) override {
        (void)side;
        (void)on;
    }
    void onHoverEnd() override {}
    void playModelSe(const ZeVector3& position) override { (void)position; }
    void onZoomEnd() override;

    // Actions.
    void actWalk() override;
    void actRun() override;
    /// The crouch 54, the rise at 55 from its frame 16 and the landing 14.
    void actJump() override;
    void actFall() override;
    void modeHandler1() override;
    void actBoard() override;
    void actAlight() override;
    bool dmgFlinch() override;
    bool dmgHeavy() override;
    /// The flinch without a hit vector, with the magma burst and sound above the mech.
    bool dmgLava() override;
    /// The electric shock, its sound from the common mech bank (this body's slot 3 holds the creature's).
    bool dmgElectric() override;
    void actKneel() override;
    void syncPilotMotion(uCharacter* pilot) override;

    // Fields.
    PartColor mPartColor[kPartColorNum];
    const cShellA3Param* mpStompShockParam = nullptr;  // the blast of the stomp's shock wave
    cSlopeAdj mSlopeAdj;
    PartColor* mpPartColor = mPartColor;
    u32 mPartColorNum = kPartColorNum;
    u64 mPartColorSet = 0;  // bit i: record i in use
    f32 mActTimer = 0.0f;   // frames of the kneel and get-out routines
    cChain mChain[kChainNum];
    RigantEngineSe mEngine20;  // this body's engine; its level is the published "mAccele"

protected:
    u32 getEngineBankSlot() const override { return 1; }

private:
    /// The walk (motion 1) or run (motion 8) along the move vector in the frame that faces away from the
    /// target, backing away when it points behind.
    void moveFacing(bool run);
    void startStomp(u16 motion, f32 speed);
    /// Motion 98 for a hit on the left, else 99, until it ends.
    bool flinchCreature(bool useRecord);
};
