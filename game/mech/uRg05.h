#pragma once
// The light mech: one breakable part (its core), no attack of its own and the eight-part body's engine,
// banks and ride routines; and its online variant.
#include "RigantModel.h"
#include "RigantOnline.h"

class uRg05 : public uRigant {
    ZE_CLASS(uRg05, uRigant)
public:
    static constexpr s32 kEngineJoint = 55;
    static constexpr u32 kClassId = 0x02050000;
    static constexpr u32 kCoreNode = 13;
    static constexpr f32 kWalkTime = 120.0f;
    static cResMan sResMan;

    uRg05();
    ~uRg05() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    /// The base's frame, then the engine sound.
    void update() override;

    // The per-model answers.
    u32 getPartsNum() const override { return 1; }
    bool hasBreakableParts() const override { return true; }
    bool hasDirectionalFlinchMotion() const override { return true; }
    bool canTurnToTarget() const override { return true; }
    bool isLegNodeKind(u32 node) const override { return (node >= 1 && node <= 7) && node != 3; }
    bool isArmourNodeKind(u32 node) const override { return node == 3 || node == 14 || node == 15; }
    bool isCoreHit(u32 node) const override { return node == kCoreNode; }
    bool isCoreBroken() const override { return mIsPartsBreakEnd[0]; }
    u32 getSplashEffectId8() const override { return 0x05000185; }
    s32 getEnemyLightEffectId() const override { return 0x05000196; }
    u32 getShockEffectId() const override { return 20; }
    s32 getBodyHitNode() const override { return 16; }
    s32 getRunMotion() const override { return 16; }
    u32 getFootJointL() const override { return 10; }
    u32 getFootJointR() const override { return 5; }
    f32 getFootEffectScale() const override { return 100.0f; }
    u8 getCockpitJoint() const override { return 62; }
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override;
    u16 getRideWaitMotion() const override;
    u16 getAlightMotion() const override { return 115; }
    u16 getKneelMotion() const override { return 115; }
    u16 getStandUpMotion() const override { return mRideWaitType == 2 ? 119 : 116; }
    u16 getRideMotion5() const override { return 114; }
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    /// An enemy holding its arm-shoot pose keeps its heading.
    bool skipsWaitFacing() const override {
        return mControlStatus == ControlEnemy && (mStatus & kStatusArmShoot) != 0;
    }

    // The core.
    void resetParts() override;
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// Every break request dropped; nothing is shown.
    void breakParts() override;
    void onStartUp() override;
    void onPublicReq0() override;
    void keepPilotedEffects() override;
    void setPartGroup(u32 side, bool on) override;

    // Actions, motions and sounds.
    void dispatchAction() override;
    /// Action 22: the walk for 120 frames.
    void actWalkTimed() { rigant_model::moveTimed(*this, kWalkTime, false); }
    /// Action 0 of mode 1 stands; the others do nothing.
    void modeHandler1() override;
    void afterTransform() override;
    void onZoomStart() override;
    void onZoomEnd() override;
    void stopZoomSe() override;
    void playModelSe(const ZeVector3& position) override;
    void initRideWait() override;
    void actBoard() override;
    void actKneel() override;
    void syncPilotMotion(uCharacter* pilot) override;

    // Fields.
    RigantEngineSe mEngine;  // its level is the published "mAccele"

protected:
    /// The kneel begun: locked, the kneel on layer 2 over ride motion 5, the weapon charge reset and the
    /// kneel voice for a piloted mech.
    void startKneel();
    /// The sound slot of the eight-part body's bank, which the zoom and engine loops play from.
    virtual u32 getEngineBankSlot() const { return 0; }
    rSoundRequest* getEngineBank() const;
    /// The light mech's start without the stage rule: the routine, the idle request or the turn speed.
    void startLight();
    /// `mTurnSpeed` by who controls the mech.
    void applyControlTurnSpeed() { mTurnSpeed = mControlStatus == ControlPlayer ? 128 : 16; }
    /// The engine level and feed of `engine`; an empty mech stops the zoom loop as well.
    void updateEngine(RigantEngineSe& engine);
    /// The engine of `engine` and the zoom loop stopped.
    void stopEngine(RigantEngineSe& engine);
    /// The pilot's poses: the damage mode maps the mech's motions through `poseOf`; the pilot sits at
    /// `seat`.
    void syncPilot(uCharacter* pilot, u16 (*poseOf)(u16 motion), const ZeVector3& seat);
    /// Kind `kind` on part 0 while it is whole: damage, answering true with attack flag bit 0 or 1.
    bool damageCore(u32 node, u32 kind, s32 damage, u32 flags);
    void restoreCore();
};

/// The online light mech: the head and team lights.
class uRg55 : public uRg05 {
    ZE_CLASS(uRg55, uRg05)
public:
    static constexpr u32 kClassId = 0x02550000;
    static cResMan sResMan;
    static const RigantOnlineLights kLights;

    uRg55();
    ~uRg55() override;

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
