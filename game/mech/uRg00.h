#pragma once
// The chain-saw mech and its claw variant: a two-legged mech that fights with its saw, hovers on its
// back-pack jets and breaks apart into fourteen parts.
#include "RigantModel.h"
#include "RigantOnline.h"
#include "cSlopeAdj.h"

class uRg00 : public uRigant {
    ZE_CLASS(uRg00, uRigant)
public:
    static constexpr u32 kClassId = 0x02000000;
    static constexpr u32 kPartNum = 14;
    static constexpr u8 kSawWeapon = 0x5F;
    static constexpr u8 kClawWeapon = 0x4F;
    static constexpr u32 kSawSlot = 6;
    static cResMan sResMan;

    /// A part's display group state: intact, damaged, removed.
    enum PartState : u8 { PartIntact, PartDamaged, PartRemoved };

    uRg00();
    ~uRg00() override;

    static RigantModelFiles files();
    static bool requestResources();
    /// The sets of the dropped pieces and of the saw, given back once.
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    /// The base's frame, then the steps below in their order.
    void update() override;
    void updateBoardingMarker();
    void drainSawEnergy();
    void updateChainDashEffects();
    void updateJetEffects();
    /// The engine level and the engine sound of the locally controlled mech.
    void updateEngineSound();
    /// Level 0, the engine sound and the hover and dash loops stopped.
    void stopEngineSound();
    void updateSlope();

    // The chain-saw handshake with the controller.
    bool isChainAtkEndReq() const override { return mIsChainAtkEndReq; }
    bool isChainAtkEnd() const override { return mIsChainAtkEnd; }
    void requestChainAtkEnd() override { mIsChainAtkEndReq = true; }
    void setChainAtkEnd() override { mIsChainAtkEnd = true; }
    bool clearChainAtkEnd() override;
    bool clearChainAtkEnd2() override { return clearChainAtkEnd(); }
    bool isChainSawAttack() const override;
    bool isChainSawDash() const override { return isAction(ModeChainSaw, 1); }
    bool isChainSawHitFrame() const override;
    bool canMoveToTarget() const override;
    f32 getBladeTimeScale(u32 kind) const override;

    // The per-model answers.
    u32 getPartsNum() const override { return kPartNum; }
    bool isArmourPartBroken() const override { return mIsPartsBreakEnd[0] || mIsPartsBreakEnd[3]; }
    bool hasBreakableParts() const override { return true; }
    bool hasDirectionalFlinchMotion() const override { return true; }
    bool canTurnToTarget() const override { return true; }
    bool isLegNodeKind(u32 node) const override;
    bool isArmourNodeKind(u32 node) const override;
    bool isCoreHit(u32 node) const override { return node == 29; }
    bool isCoreBroken() const override { return mIsPartsBreakEnd[13]; }
    u32 getSplashEffectId8() const override { return 0x05000181; }
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override;
    u16 getPilotSeatMotion() const override { return kPilotSeat; }
    u16 getPilotExitMotion() const override { return kPilotSeat; }
    u16 getPilotEnterMotion() const override { return kPilotSeat; }
    u8 getCockpitJoint() const override { return 27; }
    u16 getRideWaitMotion() const override { return mRideWaitType == 2 ? 119 : 116; }
    u16 getAlightMotion() const override { return 118; }
    u16 getStandUpMotion() const override { return mRideWaitType == 2 ? 119 : 117; }
    u16 getKneelMotion() const override { return 115; }
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    void setupHeelHeight() override { mHeelHeight = 50.0f; }
    s32 getEnemyLightEffectId() const override { return 0x05000190; }
    u32 getShockEffectId() const override { return 12; }
    void resetModelState() override { mIsOpenChainSaw = false; }
    bool hasSubAction3() const override { return (mShotReq & kSawShotBit) != 0; }
    void clearSubAction3() override { mShotReq &= u8(~kSawShotBit); }
    void runSubAction3() override { mIsOpenChainSaw = !mIsOpenChainSaw; }
    void requestSubAction3() override;
    u16 getTurnMotionMinus() const override { return 24; }
    u16 getTurnMotionPlus() const override { return 25; }
    s32 getBodyHitNode() const override { return 30; }

    // Parts.
    void resetParts() override;
    /// Part `part`'s display group to `state`; nothing for a part without a group.
    void setPartState(u32 part, u8 state);
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    void breakParts() override;
    void updateBrokenPartSmoke() override;
    void checkMovePartsBreak() override;
    void checkJumpPartsBreak() override;
    void checkDurabilityPartsBreak() override;
    void onStartUp() override;
    void onPublicReq0() override;
    void keepPilotedEffects() override;
    void setPartGroup(u32 side, bool on) override;

    // Sounds, thrust and hover.
    void onZoomStart() override;
    void onZoomEnd() override;
    void stopZoomSe() override;
    void onHoverEnd() override;
    void updateEngineSe() override;
    void actBoard() override;
    void actKneel() override;
    void setHoverDashThrust(u32 direction) override;
    void updateHoverDashThrust(u32 direction) override;
    void setHoverThrust(u32 direction) override;
    void updateHoverThrust(u32 direction) override;
    void startHoverMotion() override;
    bool updateHoverMotion() override;
    void endHoverMotion() override;
    void landHoverMotion() override;

    // Actions.
    void syncPilotMotion(uCharacter* pilot) override;
    void actAirDash() override;
    /// The four chain-saw actions of mode 1.
    void modeHandler1() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;

    /// The engine level of the engine sound.
    s32 getEngineLevel() const { return mEngine.mLevel; }

    // Fields.
    bool mIsChainAtkEndReq = false;
    bool mIsChainAtkEnd = false;
    bool mIsCanRideEfc = false;
    bool mIsBackPackEfc = false;
    bool mIsSubJetEfc = false;
    bool mIsChainBladeEfc = false;
    bool mIsChainDashEfc = false;
    bool mIsOpenChainSaw = false;
    u8 mHoverEfcDir = 0;
    u8 mHoveringEfcDir = 0;
    f32 mChainAtckHitInterval = 0.0f;
    cSlopeAdjSp mSlopeAdjSp;
    RigantEngineSe mEngine;

    static constexpr u8 ModeChainSaw = 1;

protected:
    static constexpr u16 kPilotSeat = 2160;
    static constexpr u8 kSawShotBit = 1u << 7;

    /// The saw weapon of the model number; 0 for none.
    u8 getSawWeaponId() const;
    /// `set` bound with `files`, then its constraint layout and its engine sound.
    bool bindClassSet(cResMan& set, const RigantModelFiles& files);
    /// The class's own part damage; `uRg08` takes none while computer controlled (status 2).
    bool damageOwnParts(u32 node, s32 damage, u32 flags);

private:
    bool isLayerEnded(u32 layer) const { return (getMotion(layer).mState & 1u) != 0; }
    /// The request byte of the saw weapon set, when the mech carries one.
    void openSaw();
    /// The saw attack begun: locked and still, the hit interval reset, the swing motion and the saw open.
    void startSawSwing();
    /// The magma splash at the lava point with sound `se` there (at `mPos` with `atMech`).
    void lavaSplash(bool atMech = false);
    /// The landing of the air dash and the jumping attack: pose, effect, feet and hooks.
    void landChainSaw();
    void actSawStance();
    void actSawDash();
    void actSawThrust();
    void actSawJump();
};

/// The claw variant: its own files and record, no part damage under computer control, no broken-leg
/// slowdown.
class uRg08 : public uRg00 {
    ZE_CLASS(uRg08, uRg00)
public:
    static constexpr u32 kClassId = 0x02080000;
    static cResMan sResMan;

    uRg08();
    ~uRg08() override;

    static RigantModelFiles files();
    static bool requestResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;

    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    void actHoverDash() override;
    /// Action 132, the end of a move: the hover dash wound down.
    void actMoveEnd();
    void dispatchAction() override;
    s32 getEnemyLightEffectId() const override { return 0x0500018F; }
    u32 getShockEffectId() const override { return 13; }
};

/// The online chain-saw mech: its own files, no engine sound, the head and team lights.
class uRg50 : public uRg00 {
    ZE_CLASS(uRg50, uRg00)
public:
    static constexpr u32 kClassId = 0x02500000;
    static cResMan sResMan;
    static const RigantOnlineLights kLights;

    uRg50();
    ~uRg50() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void requestLightOn() override { mOnline.requestLightOn(); }
    bool requestLightOff() override { return mOnline.requestLightOff(); }
    void setTeamLightType(s8 type) override { mOnline.setTeamLightType(type); }
    void updateOnline() override { mOnline.updateOnline(*this, kLights); }
    void updateOnline2() override { mOnline.updateOnline2(*this, kLights); }

    RigantOnline mOnline;
};
