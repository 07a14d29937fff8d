#pragma once
// The transforming wheeled mech: a car driven by throttle and steering with jets, back-fire and a ram in
// the vehicle form, a standing mech in the robot form; and its standing-only and online variants.
#include "RigantModel.h"
#include "RigantOnline.h"
#include "cSlopeAdj.h"

class rSoundRrd;
class rSoundWed;

class uRg06 : public uRigant {
    ZE_CLASS(uRg06, uRigant)
public:
    static constexpr u32 kClassId = 0x02060000;
    static constexpr u32 kPartNum = 7;
    static constexpr u32 kCockpitPart = 6;
    static constexpr u32 kEngineNum = 2;
    static cResMan sResMan;

    uRg06();
    ~uRg06() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    void resetModelState() override;
    void update() override;
    void updateOnline() override;
    void requestLightOn() override { mIsHeadLightEfcReq = true; }
    bool requestLightOff() override;

    bool isVehicle() const { return mMode == 0; }
    bool isHeavyDash() const override { return true; }
    bool isPickUpBlocked() const override { return isVehicle(); }
    bool isDismountBlocked() const override { return isVehicle() && mJump.mRno != cJump::PhaseGround; }
    /// Every form setting whose cache byte differs from `mMode` made again; `all` makes them all.
    void applyFormSettings(bool all);

    // Driving: the player's drive think calls these every frame.
    void setThrottleInput(bool accelerator, bool brake);
    void setSteerInput(s32 direction);
    /// The velocity's step toward `mCalcSpeed`, the brake and jet effects and the turn by the steering.
    void updateSpeed();
    void updateEngine();
    /// The engine sounds stopped and sound 0 of the bank.
    void stopEngine();
    void updateBackFire();
    /// The ram node 12 of the car (not while backing) and the charge nodes 6 and 7 of the robot follow
    /// `mIsMoveAtck` while ridden; `mIsUpdateMoveAtck` gives them new hit ids.
    void updateRamNodes();

    // The thinks' and the camera's questions.
    bool canBeKnockedDown() const {
        const bool busy = (mStatus & kStatusLocked) &&
                          (isAction(0, 3) || isAction(0, 96) || isAction(0, 97) || isAction(5, 1));
        return isVehicle() && !busy;
    }
    bool isVehicleAirborne() const { return isVehicle() && mJump.mRno != cJump::PhaseGround; }
    bool isLowForm() const { return isVehicle(); }
    bool usesDriveInput() const { return true; }
    bool canTurnToTarget2() const { return !mIsNotTargetMove && (mStatus & kStatusDamageKeep) == 0; }
    f32 getMoveScale() const { return isVehicle() ? 0.6f : 1.0f; }

    // The grabbing creature's questions.
    bool acceptsGrabHit() const { return true; }
    void onGrabbedByGh02() { mIsVanishReq = true; }

    // Parts.
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    void resetParts() override;
    void setPartDisplay(u32 part, u8 state);
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    void breakParts() override;
    void updateBrokenPartSmoke() override;
    void checkMovePartsBreak() override;
    void checkJumpPartsBreak() override;
    void checkDurabilityPartsBreak() override;
    void onStartUp() override;
    void onPublicReq0() override;
    void keepPilotedEffects() override;

    // The per-model answers.
    u32 getCollisionMask() const override { return 0x107000; }
    bool isArmourNodeKind(u32 node) const override { return node >= 14 && node <= 16; }
    bool isCoreHit(u32 node) const override { return node == 11; }
    bool isCoreBroken() const override { return mIsPartsBreakEnd[kCockpitPart]; }
    u32 getFootJointL() const override { return 14; }
    u32 getFootJointR() const override { return 7; }
    u8 getCockpitJoint() const override { return 15; }
    bool canTurnToTarget() const override { return true; }
    bool canMoveToTarget() const override { return !mIsNotTargetTurn && (mStatus & kStatusDamageKeep) == 0; }
    s32 getBodyHitNode() const override { return 17; }
    u32 getSplashEffectId8() const override { return 0x05000186; }
    u32 getSplashEnterId0() const override { return 0x04000132; }
    u32 getSplashEnterId1() const override { return 0x04000133; }
    u32 getSplashEnterId2() const override { return 0x04000134; }
    u32 getSplashStayId0() const override { return 0x04000135; }
    u32 getSplashStayId1() const override { return 0x04000136; }
    u32 getSplashStayId2() const override { return 0x04000137; }
    f32 getSinkDamage() const override { return -10000.0f; }
    s32 getFootEffectId(u32 foot) const override { return isVehicle() ? -1 : uRigant::getFootEffectId(foot); }
    s32 getFootEffectId2() const override { return isVehicle() ? -1 : uRigant::getFootEffectId2(); }
    s32 getEnemyLightEffectId() const override { return 0x05000192; }
    u32 getShockEffectId() const override { return 21; }
    void setupHeelHeight() override { mHeelHeight = 20.0f; }
    bool hasDeathMotion7() const override { return !isVehicle(); }
    bool hasDamageMotion1() const override { return !isVehicle(); }
    bool hasDamageMotion2() const override { return !isVehicle(); }
    bool hasDamageMotion3() const override { return !isVehicle(); }
    bool hasDirectionalFlinchMotion() const override { return !isVehicle(); }
    void startDeathMotion() override;
    bool isAfterGlowExempt(u16 motion) const override {
        return motion == 144 || motion == 145 || (motion >= 168 && motion <= 172) || motion == 31 ||
               motion == 37;
    }
    bool isAfterGlowCut(u16 motion) const override {
        return motion == 144 || motion == 145 || motion == 31 || motion == 37;
    }
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override;
    u16 getPilotSeatMotion() const override { return isVehicle() ? 2099 : 2096; }
    u16 getPilotEnterMotion() const override { return isVehicle() ? 2099 : 2096; }
    u16 getPilotExitMotion() const override { return isVehicle() ? 2101 : 2104; }
    u16 getRideWaitMotion() const override;
    u16 getStandUpMotion() const override { return getRideWaitMotion(); }
    u16 getAlightMotion() const override { return isVehicle() ? 147 : 118; }
    u16 getKneelMotion() const override;
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    void playLandingMotion() override;
    void playLandEffect() override;
    void onZoomStart() override;
    void onZoomEnd() override;
    void stopZoomSe() override;

    // Actions.
    /// Actions 96 and 97 change the form; the others as the base.
    void dispatchAction() override;
    void actChangeFormVehicle();
    /// Upright, the screen adjuster growing from 1 to 170 over 50 frames while the car coasts.
    void actChangeFormStand();
    /// A grabbed mech vanishes with its effect instead of the base's routine.
    void actAbandoned() override;
    bool actWait() override;
    /// The robot's jump, or the car's jet jump at 100 (50 with the stick backward) with its landing.
    void actJump() override;
    void actFall() override;
    bool isChangingForm() const { return mRno0 == RoutineUpdate && (isAction(0, 96) || isAction(0, 97)); }
    void syncPilotMotion(uCharacter* pilot) override;
    void syncPilotMotionVehicle(uCharacter& pilot);
    void syncPilotMotionStand(uCharacter& pilot);
    /// The pilot gets on; a robot in ride-wait pose 149 ends in the vehicle form.
    void actBoard() override;
    void actSpecial0() override;
    void actSpecial1() override;
    void actSpecial2() override;
    /// The robot's one-arm pose 52 on layer 2: blend 0.1 in the air, 0.5 on the ground.
    void startArmShootMotion() override;
    bool endArmShootMotion() override;
    void actWaitRider() override;
    /// No stand-up motion: the start-up effects and, after 10 frames, the form's turn speed.
    void actStartUp() override;
    void actAlight() override;
    void actKneel() override;
    /// 120 frames standing still, no shell.
    bool dmgCaptured() override;
    /// 60 frames; the car slides on.
    bool dmgElectric() override;
    /// 90 frames; the car slides on, the robot stops.
    bool dmgStun() override;
    void actWalk() override;
    void actRun() override;
    void actWalkToTarget() override;
    void actRunToTarget() override;

    // Fields.
    RigantEngineSe mEngine[kEngineNum];  // the engine sound and the second one
    s32 mAccele = 0;                     // engine level 0-1023
    s32 mAcceleOld = 0;
    u32 mEngineRevHandle = 0;  // the rev sound's counter
    u8 mMode = 0;              // 0 the vehicle form, otherwise the robot form
    bool mIsNotTargetMove = false;
    bool mIsNotTargetTurn = false;
    bool mIsMoveAtck = false;
    bool mIsUpdateMoveAtck = false;
    bool mIsBrakeEfc = false;
    bool mIsJetEfc = false;
    bool mIsFrontRoboEfc = false;
    bool mIsCantChange = false;
    bool mIsAccel = false;
    bool mIsBrake = false;
    bool mIsHeadLightEfcReq = false;
    bool mIsHeadLightEfc = false;
    bool mIsVanishReq = false;  // grabbed: the abandoned mech vanishes
    bool mIsMoveAtckSe = false;
    bool mIsBackFireReq = false;
    u8 mTurnSpeedMode = 0;  // the form each setting was last made for
    u8 mObjAdjMode = 0;
    u8 mScrAdjMode = 0;
    u8 mHitMode = 0;
    u8 mCameraMode = 0;
    u8 mWaterProbeMode = 0;
    u8 mFootAdjustMode = 0;
    f32 mOffTimer = 0.0f;  // frames
    f32 mRunEfcTimer = 0.0f;
    f32 mBackFireInterval = 0.0f;
    f32 mSinkDepth = 0.0f;   // 0-30, how far the screen adjuster is lowered
    ZeVector3 mDestination;  // where the enemy think drives it
    f32 mComBrake = 0.0f;    // speed taken off a frame
    f32 mTraceTimer = 0.0f;
    ZeVector3 mCalcSpeed;  // the velocity `mSpd` follows
    f32 mSteer = 0.0f;     // published as "Steer"
    cSlopeAdj mSlopeAdj;

protected:
    bool bindClassSet(cResMan& set, const RigantModelFiles& files);
    bool isStandingOnly() const { return mId == 0x16 || mId == 0x66; }
    bool isOnlineModel() const { return mId == 0x56 || mId == 0x66; }

private:
    /// The form from user word 1, the standing-only models' rule and every setting.
    void applyStartForm();
    void updateSinkDepth();
    /// The drive of actions 1 and 2: the robot's walk or run, or the car's motions, dust and ram tick.
    void drive(bool run);
    void startDriveMotion();
    void updateDriveMotion(bool drift);
    /// Motion 2 on the smooth ground kinds, else 3.
    u16 straightMotion() const;
    /// The enemy's drive direction: the move vector turned by the yaw and a half turn.
    ZeVector3 enemyDriveDir() const;
    void startEnemyDrive();
    void stepEnemyDrive();
    void driveToDestination(bool run);
    void requestDriveDust();
    /// The specials' start: locked, category 5, standing still, motion 0 with `attr`.
    void startSpecialPose(u32 attr);
    /// Counts `mOffTimer` down; true once it has run out.
    bool tickOffTimer();
    /// The stun's frames: both bits held, motion 0 standing or `carMotion` in the car.
    bool holdDamage(f32 frames, u16 carMotion, bool slides, bool electric);
    /// Pilot layer 0 plays `motion` over 5 frames with `attr`, layer 1 cleared.
    void playPilot(uCharacter& pilot, u16 motion, u32 attr) const;
    /// Each of the mech's layers 0 and 1 mapped through `poseOf` onto the pilot's; `idle` when neither maps.
    void mapPilotLayers(uCharacter& pilot, u16 (*poseOf)(u16 motion), bool movement, u16 idle,
                        u32 idleAttr) const;
    /// The car's landing: motion 172, its dust, sound 66, the vibration, shock and quake; with `deepStir`
    /// the dust is the deep water's stir deep under water.
    void landCar(bool deepStir);
    /// The ram tick of the car in the air and on the road: new hit ids every 5 frames.
    void tickRam();
    /// The form change's effect with the ground kind, or `deepId` deep under water.
    void requestFormEffect(u32 id, u32 deepId);
};

/// The standing-only model on its own mesh.
class uRg16 : public uRg06 {
    ZE_CLASS(uRg16, uRg06)
public:
    static constexpr u32 kClassId = 0x02160000;
    static cResMan sResMan;

    uRg16();
    ~uRg16() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
};

/// The online wheeled mechs: the team light over the head lights of the base.
class uRg56 : public uRg06 {
    ZE_CLASS(uRg56, uRg06)
public:
    static constexpr u32 kClassId = 0x02560000;
    static cResMan sResMan;
    static const RigantOnlineLights kLights;

    uRg56();
    ~uRg56() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setTeamLightType(s8 type) override { mOnline.setTeamLightType(type); }
    void updateOnline2() override { mOnline.updateOnline2(*this, kLights); }

    RigantOnline mOnline;  // only its team-light fields are published

    /// An online model's pages with the four team-light fields of `online` on "Online", and its set.
    static void registerOnlinePages(ZeObject* owner, RigantOnline& online, ZePropertyList& list,
                                    const char* page, const char* paramPage, cResMan& set);
};

/// The online standing-only model.
class uRg66 : public uRg06 {
    ZE_CLASS(uRg66, uRg06)
public:
    static constexpr u32 kClassId = 0x02660000;
    static cResMan sResMan;

    uRg66();
    ~uRg66() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setTeamLightType(s8 type) override { mOnline.setTeamLightType(type); }
    void updateOnline2() override { mOnline.updateOnline2(*this, uRg56::kLights); }

    RigantOnline mOnline;  // only its team-light fields are published
};
