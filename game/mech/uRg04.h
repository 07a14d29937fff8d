#pragma once
// The eight-part mech: a close attack of its own, hovering jets, an engine sound that follows its action,
// and eight breakable parts with their looks, lights and boost effects; and its online variant.
#include "RigantModel.h"
#include "RigantOnline.h"

#include <array>

struct cHitParamRecord;

class uRg04 : public uRigant {
    ZE_CLASS(uRg04, uRigant)
public:
    static constexpr u32 kClassId = 0x02040000;
    static constexpr u32 kPartNum = 8;
    static constexpr u32 kCorePart = 7;
    static constexpr f32 kHoverThrustTime = 20.0f;
    static constexpr f32 kWalkTime = 120.0f;
    static constexpr u32 kCloseAttackRecord = 2;
    static constexpr u32 kSeqSwing = 1u << 0;  // "FREE0" of the motion sequence: the close attack swings
    // Synchro bits of the boost effects: the boost, and the lights of parts 1 and 2 while they are whole.
    static constexpr u32 kSynchroBoost = 1u << 7;
    static constexpr u32 kSynchroBoostPart1 = 1u << 8;
    static constexpr u32 kSynchroBoostPart2 = 1u << 9;
    static cResMan sResMan;

    uRg04();
    ~uRg04() override;

    static RigantModelFiles files();
    // The eight-part body's tables, which the light mechs share.
    static const CameraViewParam* getBodyViews(u32& count);
    static const WaterProbe* getBodyWaterProbes(u32& bytes);
    static void getBodyBoarding(u8 rideWaitType, u32 sides, u16& motion, ZeVector3& offset);
    static u16 getBodyRideWaitMotion(u8 rideWaitType) { return rideWaitType == 2 ? 1 : 117; }
    /// The pilot's pose for a damage motion of the body; 0 for any other motion.
    static u16 getBodyPilotPose(u16 motion);
    /// The attack records: each strikes for 1000 (shrink and blown 500, a hit stop of 4), the close
    /// attack's for 5000 with a blown point of 2000.
    static std::array<cHitParamRecord, 3> getBodyAttackRecords();
    static bool requestResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    /// The base's frame, then the engine sound.
    void update() override;
    void updateEngineSound();
    /// The engine sound stopped and the zoom and hover loops.
    void stopAllSe();

    /// Routine 1, mode 1, action 0.
    virtual bool isCloseAttack() const { return mRno0 == RoutineUpdate && isAction(1, 0); }
    virtual void setPart0Display(u8 state);
    virtual void setPart2Display(u8 state);
    virtual void setPart1Display(u8 state);
    virtual void setPart3Display(u8 state);
    virtual void setPart4Display(u8 state);
    virtual void setPart6Display(u8 state);
    virtual void setPart5Display(u8 state);

    // The per-model answers.
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    bool hasDirectionalFlinchMotion() const override { return true; }
    bool canTurnToTarget() const override { return true; }
    bool isArmourPartBroken() const override { return mIsPartsBreakEnd[0]; }
    bool isLegNodeKind(u32 node) const override { return node >= 7 && node <= 10; }
    bool isArmourNodeKind(u32 node) const override { return node == 3 || node == 18 || node == 19; }
    bool isCoreHit(u32 node) const override { return node == 17; }
    bool isCoreBroken() const override { return mIsPartsBreakEnd[kCorePart]; }
    u32 getSplashEffectId8() const override { return 0x05000184; }
    s32 getEnemyLightEffectId() const override { return 0x05000195; }
    u32 getShockEffectId() const override { return 17; }
    s32 getBodyHitNode() const override { return 20; }
    u32 getFootJointL() const override { return 10; }
    u32 getFootJointR() const override { return 5; }
    f32 getFootEffectScale() const override { return 100.0f; }
    s16 getRingJoint() const override { return 55; }
    u8 getCockpitJoint() const override { return 62; }
    s16 getTurnDeadZone() const override { return mKind == 3 ? 8 : 16; }
    /// An enemy of kind 3 holding its arm-shoot pose keeps its heading while it waits.
    bool skipsWaitFacing() const override {
        return mControlStatus == ControlEnemy && mKind == 3 && (mStatus & kStatusArmShoot) != 0;
    }
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override {
        getBodyBoarding(mRideWaitType, sides, motion, offset);
    }
    u16 getRideWaitMotion() const override { return getBodyRideWaitMotion(mRideWaitType); }
    u16 getAlightMotion() const override { return 115; }
    u16 getStandUpMotion() const override { return mRideWaitType == 2 ? 119 : 116; }
    u16 getKneelMotion() const override { return 115; }
    u16 getRideMotion5() const override { return 114; }
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;

    // Parts.
    void resetParts() override;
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
    void startBoostEffect() override;
    void keepBoostEffect() override;

    // Actions, motions and sounds.
    void dispatchAction() override;
    /// Action 22: the walk for 120 frames.
    void actWalkTimed();
    /// The close attack and the stand of mode 1.
    void modeHandler1() override;
    /// The attack nodes follow the close attack's swing frames.
    void updateModel() override;
    void setHoverThrust(u32 direction) override;
    void updateHoverThrust(u32 direction) override;
    void startHoverMotion() override;
    bool updateHoverMotion() override;
    void endHoverMotion() override;
    void landHoverMotion() override;
    void playLandingMotion() override;
    void onZoomStart() override;
    void onZoomEnd() override;
    void stopZoomSe() override;
    void onHoverEnd() override;
    void updateEngineSe() override;
    void playModelSe(const ZeVector3& position) override;
    void afterTransform() override;
    void initRideWait() override;
    void actBoard() override;
    void actKneel() override;
    void syncPilotMotion(uCharacter* pilot) override;

    // Fields.
    RigantEngineSe mEngine;                          // its level is the published "mAccele"
    const cHitParamRecord* mpAttackTable = nullptr;  // the model's attack records; the close attack's is 2
    bool mIsHoverThrustEfc = false;
    f32 mHoverThrustTimer = 0.0f;

protected:
    /// `set` bound with `files`, then its constraint layout and its engine sound.
    bool bindClassSet(cResMan& set, const RigantModelFiles& files);
    /// The models whose break shows the removed look and whose core hides behind part 0.
    bool isLightBody() const { return mId == 0x32 || mId == 0x82; }

private:
    /// The display bits `bits` (ending at 0xFF) shown or hidden.
    void showBits(const u8* bits, bool on);
    void applyKindTurnSpeed();
};

/// The online eight-part mech: the head and team lights.
class uRg54 : public uRg04 {
    ZE_CLASS(uRg54, uRg04)
public:
    static constexpr u32 kClassId = 0x02540000;
    static cResMan sResMan;
    static const RigantOnlineLights kLights;

    uRg54();
    ~uRg54() override;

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
