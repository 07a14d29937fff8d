#pragma once
// The fixed cannon: a boardable turret on one motion layer that turns its body toward the shoot target
// within an arc around its placement direction, its base joint kept in that direction.
#include "RigantModel.h"

class uRgE0 : public uRigant {
    ZE_CLASS(uRgE0, uRigant)
public:
    static constexpr u32 kClassId = 0x02E00000;
    static constexpr const char* kBank = "RG\\RGE0\\RG_E000";
    static cResMan sResMan;

    uRgE0();
    /// The turning sound stopped, then the sets released once.
    ~uRgE0() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    /// The mech's start, then the empty cannon's ride wait and its push-apart nodes of type 1.
    void init() override;

    u32 getPartsNum() const override { return 1; }
    bool isCoreHit(u32 node) const override { return node == 5; }
    bool hasBreakableParts() const override { return true; }
    bool isCoreBroken() const override { return mIsPartsBreakEnd[0]; }
    bool acceptsHitBack() const override { return false; }
    void getEyeOffset(ZeVector3& out) const override { out = ZeVector3(0.0f, 180.0f, 180.0f); }
    s32 getBodyHitNode() const override { return 8; }
    u32 getShockEffectId() const override { return 24; }
    u8 getCockpitJoint() const override { return 11; }
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override;
    u16 getPilotSeatMotion() const override { return 2139; }
    const f32* getRideCheckTable() const override;
    bool hasDeathMotion7() const override { return false; }
    bool hasFallMotion() const override { return false; }
    bool hasDamageMotion1() const override { return false; }
    bool hasDamageMotion2() const override { return false; }
    bool hasDamageMotion3() const override { return false; }
    void startDeathMotion() override {}
    /// Part 0 repaired.
    void onStartUp() override;

    /// The turret: the turn toward the shoot target, the arc limit and the turning sound; a 10-frame
    /// cycle of the busy bit.
    bool actWait() override;
    /// The arc limit: held at ±(view angle) of the placement direction, except for the local player;
    /// true at the stop.
    bool afterAction0() override;
    /// The base joint back in the placement direction.
    void afterTransform() override;
    void actBoard() override;
    void actAlight() override;
    void actWaitRider() override;
    void actStartUp() override;
    void actKneel() override;
    void syncPilotMotion(uCharacter* pilot) override;
    bool dmgElectric() override;
    /// Hit node 5 damages part 0 while it stands; only attack flags 0 or 1 reach the body through it.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// The break requests cleared, silently.
    void breakParts() override;
    void onPublicReq0() override;
    void keepPilotedEffects() override;
    /// The turning sound is kept while the mounted weapon turns.
    void setMountAimTurning(bool turning) override { mAimBusy = turning ? 1 : 0; }

    f32 mPilotOffsetX = 0.0f;
    f32 mReserved = 0.0f;
    f32 mPilotOffsetZ = 0.0f;
    u8 mIsTurnSe = 0;
    u8 mAimBusy = 0;  // 1 while a mounted weapon still turns toward the target: the turning sound is kept
    u8 mPilotTurnReq = 0;  // set by the thinks when the last hit's attribute held bit 0x04 or 0x40

private:
    /// The turning sound marked off after its stop.
    void stopTurnSe();
};
