#pragma once
// The caterpillar drill mech: a tracked form that drives, pivots and rams, and a standing form that walks,
// jumps, hovers and drives its drill; a laser vulcan and four launchers; seven parts. Its variants share
// every routine and test the model number where they differ.
#include "RigantModel.h"
#include "RigantOnline.h"
#include "cSlopeAdj.h"

class uRg03 : public uRigant {
    ZE_CLASS(uRg03, uRigant)
public:
    static constexpr u32 kFlag0RouteEnd = 1u << 21;
    // Bits of `mShotReq`: the weapon each shot request fires.
    static constexpr u32 kShotLaserVulcan = 1u << 0;
    static constexpr u32 kShotShell = 1u << 1;
    static constexpr u32 kShotSubAction2 = 1u << 2;
    static constexpr u32 kShotMissile = 1u << 4;
    static constexpr u32 kShotGrenade = 1u << 5;
    static constexpr f32 kTickTime = 5.0f;
    static constexpr u8 kWeaponJoints[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    static constexpr u32 kClassId = 0x02030000;
    static constexpr u32 kPartNum = 7;
    static constexpr u32 kCorePart = 6;
    static constexpr u32 kDrillNodeNum = 3;
    static constexpr u32 kTimerNum = 6;
    static constexpr s16 kBulletNum = 30;
    static constexpr f32 kLaserSightMax = 500.0f;
    static constexpr u8 kModeCaterpillar = 0;
    static constexpr u8 kModeStanding = 1;
    static constexpr f32 kBlend = 5.0f;
    static constexpr const char* kBankName = "RG\\RG03\\RG_0300";
    static constexpr const char* kMagmaBank = "MT\\MT_MAGMA\\MT_MAGMA";
    // The other slots of the class sets.
    static constexpr u32 kSlotEngineWed = 0;
    static constexpr u32 kSlotEngineRrd = 1;
    static constexpr u32 kSlotEngineSe = 2;
    static constexpr u32 kSlotCaterWed = 3;
    static constexpr u32 kSlotCaterRrd = 4;
    static constexpr u32 kSlotCaterSe = 5;
    static constexpr u32 kSlotWeaponSe = 6;
    static constexpr u32 kSlotConstraint = 7;
    static constexpr u32 kOtherSlotNum = 8;
    // The loop flags.
    static constexpr u32 kLoopHover = 0;
    static constexpr u32 kLoopZoom = 1;
    static constexpr u32 kLoopPivot = 2;
    static constexpr u32 kLoopDrill = 3;
    static constexpr u32 kLoopJump = 5;
    /// Weapon kinds of `isShootIntervalReady`.
    enum WeaponKind : u32 {
        WeaponLaser,
        WeaponShell,
        WeaponVulcan,
        WeaponNone3,
        WeaponMissile,
        WeaponGrenade
    };
    static cResMan sResMan;

    uRg03();
    ~uRg03() override;

    static RigantModelFiles files();
    static bool requestResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    bool getTreads(Treads& out) const override {
        out = {mIsCaterStop,
               mIsCaterSlow,
               {mCaterRotDir[0], mCaterRotDir[1]},
               {mCaterRotSpd[0], mCaterRotSpd[1]}};
        return true;
    }
    void setupModelParams() override;
    void init() override;
    void resetModelState() override;
    void update() override;

    /// Live drill mechs (03, 13, 53) of kind 3 on the unit lines, demo units and dying ones left out.
    static u32 countKind3();
    bool isShootIntervalReady(u32 kind) const;
    /// The launcher muzzle: joint 63 in the caterpillar form, 62 standing, 10 along the world Z axis.
    void getMuzzlePos(ZeVector3& out, bool caterpillar) const;
    f32 getAttackRange() const { return mMode == kModeStanding ? 5000.0f : 10000.0f; }
    /// How far its piercing shells fly: shorter in any form but the caterpillar.
    f32 getShellRange() const { return mMode != kModeCaterpillar ? 5000.0f : 10000.0f; }
    /// The range the character answers for its shots: its piercing shells'.
    f32 getShotRange() const override { return getShellRange(); }
    f32 getGaugeMax() const { return 60.0f; }
    bool isStanding() const { return mMode == kModeStanding; }

    // The per-model answers.
    u32 getPartsNum() const override { return kPartNum; }
    /// The drill (the core part) is gone.
    bool isPartsBreakDone() const override { return mIsPartsBreakEnd[kCorePart]; }
    bool hasBreakableParts() const override { return true; }
    u8 getCockpitJoint() const override { return 80; }
    u16 getPilotSeatMotion() const override { return 2192; }
    u16 getPilotExitMotion() const override { return 2194; }
    u16 getPilotEnterMotion() const override { return 2194; }
    u16 getRideWaitMotion() const override;
    u16 getAlightMotion() const override { return isStanding() ? 125 : 120; }
    u16 getStandUpMotion() const override;
    u16 getKneelMotion() const override { return isStanding() ? 118 : 121; }
    bool hasStandUpFrame() const override { return true; }
    f32 getStandUpFrame() const override { return 105.0f; }
    u32 getShockEffectId() const override { return 16; }
    s32 getBodyHitNode() const override { return 34; }
    s32 getEnemyLightEffectId() const override { return 0x5000191; }
    void setupHeelHeight() override { mHeelHeight = 5.0f; }
    s16 getMoveTurnStep() const override;
    bool facesLocalPlayer() const override;
    u32 getSplashEffectId8() const override { return 0x5000183; }
    u32 getSplashEnterId0() const override { return 0x400012C; }
    u32 getSplashEnterId1() const override { return 0x400012D; }
    u32 getSplashEnterId2() const override { return 0x400012E; }
    u32 getSplashStayId0() const override { return 0x400012F; }
    u32 getSplashStayId1() const override { return 0x4000130; }
    u32 getSplashStayId2() const override { return 0x4000131; }
    s32 getFootEffectId(u32 foot) const override {
        return isCaterpillarForm() ? -1 : uRigant::getFootEffectId(foot);
    }
    s32 getFootEffectId2() const override { return isCaterpillarForm() ? -1 : uRigant::getFootEffectId2(); }
    bool isArmourNodeKind(u32 node) const override;
    bool isCoreHit(u32 node) const override { return node == 29; }
    bool isAfterGlowExempt(u16 motion) const override;
    bool isAfterGlowCut(u16 motion) const override { return motion == 144 || motion == 145; }
    f32 getTargetRange() const { return 50000.0f; }
    bool hasBossGauge() const override { return (mStatus & StatusBoss) != 0; }
    s8 getCtrlCommand() const { return mCtrlCommand; }
    void setCtrlCommand(s8 command) { mCtrlCommand = command; }
    bool canBeKnockedDown() const;
    bool isVehicleAirborne() const { return !isStanding() && mJump.mRno != cJump::PhaseGround; }
    bool isVehicleOrAirborne() const { return !isStanding() || mJump.mRno != cJump::PhaseGround; }
    bool hasDeathMotion7() const override { return isStanding(); }
    bool hasDamageMotion1() const override { return isStanding(); }
    bool hasDamageMotion2() const override { return isStanding(); }
    bool hasDirectionalFlinchMotion() const override { return true; }
    bool canTurnToTarget() const override { return true; }
    bool isArmourPartBroken() const override { return mIsPartsBreakEnd[4] || mIsPartsBreakEnd[5]; }
    bool isCoreBroken() const override { return mIsPartsBreakEnd[kCorePart]; }
    /// None for model 0x33; lighter than the base's, and fatal once the armour is gone and the cockpit sunk.
    f32 getSinkDamage() const override;
    bool isCaterpillarForm() const override { return mMode == kModeCaterpillar; }
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override;

    // Movement and the treads.
    void setFormTurnSpeed();
    void dispatchAction() override;
    bool actWait() override;
    void onWaitLoop() override;
    void actWalk() override;
    void actRun() override;
    void actFall() override;
    void actTurn();
    void actChangeFormStand();
    void actChangeFormCater();
    void actRamDrive();
    void actPivot();
    void actStop();
    void updateVelocityFollow();
    virtual void updateCaterpillarRotation();
    virtual void updateCaterpillarDust();
    void aimAtLocalPlayer();
    bool hasWalkSpeed() const override { return !isStanding(); }
    bool hasRunSpeed() const override { return !isStanding(); }
    void applyWalkSpeed(const ZeVector3& direction) override { mSpd = direction * 35.0f; }
    void applyRunSpeed(const ZeVector3& direction) override { mSpd = direction * 50.0f; }
    s32 getStopMotion() const override { return isStanding() ? 0 : 2; }
    s32 getWalkMotion() const override { return isStanding() ? 16 : 4; }
    s32 getRunMotion() const override { return isStanding() ? 20 : 4; }
    s32 getTurnMotion() const override { return isStanding() ? 16 : 2; }
    bool canTurnToTarget2() const { return !mIsNotTargetMove && !(mStatus & kStatusDamageKeep); }
    bool canMoveToTarget() const override { return !mIsNotTargetTurn && !(mStatus & kStatusDamageKeep); }
    f32 getMoveScale() const { return isStanding() ? 1.0f : 0.9f; }
    f32 getMoveThreshold1() const;
    f32 getMoveThreshold2() const;
    void startHoverDashMotion() override;
    void loopHoverDashMotion() override;
    bool updateHoverDashMotion() override;
    void endHoverDashMotion() override;
    void startHoverDashEffect() override;
    void updateHoverDashEffect() override;
    void endHoverDashEffect() override;
    void startHoverMotion() override;
    void endHoverMotion() override;
    void landHoverMotion() override;
    void updateMoveMotion() override { startHoverDashMotion(); }
    void playLandingMotion() override;
    void startDeathMotion() override;

    // The drill and the standing jump.
    void modeHandler1() override;
    bool clearDrillEnd() {
        mIsDrillEndReq = mIsDrillEnd = false;
        return false;
    }
    bool isDrillEndReq() const override { return mIsDrillEndReq; }
    void requestDrillEnd() { mIsDrillEndReq = true; }
    void requestAttackEnd() override { requestDrillEnd(); }
    bool isPickUpBlocked() const override { return true; }
    bool isLockExempt() const override {
        if (mMode != kModeCaterpillar || mRno1 == 5)
            return false;
        const bool locked = (mStatus & kStatusLocked) != 0;
        return !(locked && (isAction(0, 97) || isAction(0, 98) || isAction(1, 0)));
    }
    bool isSideStepBlocked() const override { return isDrillDashing(); }
    bool isDashBlocked() const override { return mJump.mRno != cJump::PhaseGround || mMode == 0; }
    bool isDismountBlocked() const override { return mMode == 0 && mJump.mRno != cJump::PhaseGround; }
    bool isDrillEnd() const override { return mIsDrillEnd; }
    void setDrillEnd() override { mIsDrillEnd = true; }
    bool isDrillAction() const { return mRno1 == 1 && (mRno2 == 0 || mRno2 == 1 || mRno2 == 4); }
    /// The drill's special-state group runs with the drill dash, the drill in place and the route charge.
    bool isExState10() const override { return isDrillAction(); }
    /// The hover flight also runs in the standing form's jump and hover.
    bool isAct9Start() const override { return uRigant::isAct9Start() || (isStanding() && isAction(1, 3)); }
    bool isDrillDashing() const { return isStanding() && getMotion(0).mMotionNo == 31; }
    bool isNoGuardState() const;
    s32 getDrillLoad() const { return s32(mDrillLoad); }
    void actDrillDash();
    void actDrillInPlace();
    void actDrillCharge();
    void actJumpHover();
    void actRouteDrill();
    /// One step of the route to the goal point; `restart` starts it over.
    void routeToGoal(bool restart);
    void steerToGoal13(bool countTimer);
    void updateDrillHits();
    void updateMoveAttackHits();

    // Weapons and the laser sight.
    void setMissileLift(u32 lift) { mMissileLift = lift; }
    void fireLaserVulcan();
    bool fireShell();
    void fireMissile();
    void fireGrenade();
    void runSubAction2() override;
    void updateWeaponTimers();
    void actWeapon() override;
    void startArmShootMotion() override;
    bool endArmShootMotion() override;
    void createLaserSight() override;
    void updateLaserSight() override;
    void getLaserSightStart(ZeVector3& out) const { out = mLaserSightStart; }
    void getLaserSightEnd(ZeVector3& out) const { out = mLaserSightEnd; }
    bool isLaserSightHidden() const { return false; }

    // Parts and damage.
    void setPart0Display(u8 state);
    void setPart1Display(u8 state);
    void setPart2Display(u8 state);
    void setPart3Display(u8 state);
    void setPart4Display(u8 state);
    void setPart5Display(u8 state);
    void resetParts() override;
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    void breakParts() override;
    void updateBrokenPartSmoke() override;
    void checkMovePartsBreak() override;
    void checkJumpPartsBreak() override;
    void checkDurabilityPartsBreak() override;
    void onStartUp() override;
    /// The push share unchanged; a push from another mech is counted (at most 40) and restarts the count's
    /// 40-frame timer.
    f32 filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 value) override;
    /// The game info's total, then the damage taken in the current form.
    void addDamageTotal(s32 amount) override;
    bool dmgHeavy() override;
    bool dmgStun() override;
    bool dmgCaptured() override;
    bool dmgElectric() override;
    bool startDirectionalFlinch(f32 a) override;

    // Pilot, ride and sounds.
    void syncPilotMotion(uCharacter* pilot) override;
    void actSpecial0() override;
    void actSpecial1() override;
    void actSpecial2() override;
    void actAlight() override;
    void actStartUp() override;
    void actKneel() override;
    void initRideWait() override;
    void onPublicReq0() override;
    void onPublicReq1() override;
    void keepPilotedEffects() override;
    void updateEngineSe() override;
    void onZoomStart() override;
    void onZoomEnd() override;
    void stopZoomSe() override;
    void stopAllSe();
    void updateEngineLevels();

    // Fields, in the model's order.
    u8 mMode = kModeCaterpillar;
    bool mIsAimReq = false;
    bool mIsNotTargetMove = false;
    bool mIsNotTargetTurn = false;
    bool mIsDrillAtck = false;
    bool mIsUpdateDrillAtck = false;
    bool mIsDrillEndReq = false;
    bool mIsDrillEnd = false;
    f32 mDrillWallTimer = 0.0f;
    s16 mDrillDustTimer = 0;
    s8 mCtrlCommand = 0;
    s8 mCtrlCommandCopy = 0;  // the command of the think's last battle frame
    f32 mSteerHoldTimer = 0.0f;
    bool mIsValcanEfc = false;
    // One entry per drill node; the pages publish the first two.
    bool mIsHitScr[kDrillNodeNum] = {};
    bool mIsHitRg[kDrillNodeNum] = {};
    u8 mCaterRotDir[2] = {};
    bool mIsMoveAtck = false;
    bool mIsUpdateMoveAtck = false;
    u8 mLaserValcanCnt = 0;
    u8 mShellKind = 0;       // set by the enemy think
    f32 mSteerSpeed = 0.0f;  // set by the enemy think
    bool mIsSteerArrived = false;
    bool mIsLaserSight = false;
    bool mIsLaserFired = false;
    bool mIsAimHold = false;
    bool mIsZoomSe = false;
    bool mIsWaitR = false;
    bool mIsWaitL = false;
    bool mIsWaitLRSe = false;
    u16 mMechHitCount = 0;
    f32 mMechHitTimer = 0.0f;
    s16 mBulletNum = 0;
    s16 mCountWord = 0;  // the count of the think's request
    s16 mAimTurnStep = 10;
    f32 mCaterRotSpd[2] = {};
    u8 mIsCaterStop = 0;  // the treads stand still
    u8 mIsCaterSlow = 0;  // 1: the treads play at 70 %
    bool mDrillQuakeOn = false;
    f32 mDrillQuakeTimer = 0.0f;
    f32 mDashAccel = 2.0f;
    f32 mDashSpeedMax = 60.0f;
    f32 mDashTime = 120.0f;
    f32 mDashSpeedInit = 30.0f;
    f32 mDashDecay = 0.9f;
    f32 mJumpSpeed = 30.0f;
    f32 mOffTimer = 0.0f;
    f32 mModeKeepTimer = 0.0f;
    f32 mModeKeepDamage = 0.0f;
    f32 mCaterEfcInterval = 0.0f;
    f32 mShootInterval[kTimerNum] = {};
    f32 mHitScrInterval[kDrillNodeNum] = {};
    f32 mHitRgInterval[kDrillNodeNum] = {};
    f32 mDrillSeInterval = 0.0f;
    f32 mLaserSightLength = 0.0f;
    ZeVector3 mSteerLastPos;
    ZeVector3 mCalcSpeed;
    ZeVector3 mLaserSightStart;
    ZeVector3 mLaserSightEnd;
    cSlopeAdj mSlopeAdj;
    s32 mRouteState = 0;
    u32 mMissileLift = 0;
    bool mDrillDashTurned = false;
    bool mDrillDashPhase = false;
    f32 mDrillDashQuakeTime = 0.0f;
    f32 mDrillDashQuakeCount = 0.0f;
    f32 mDrillLoad = 0.0f;
    RigantEngineSe mEngine;       // engine level: the published "mAccele"
    RigantEngineSe mCaterpillar;  // caterpillar engine level: the published "mCaterAccele"
    s32 mAcceleOld = 0;
    u32 mCaterSeState = 0;
    ZeVector3 mDrillDir;  // the drive direction of the running drill routine
    bool mIsRouteFacing = false;
    bool mIsRoutePhase = false;
    bool mIsHeavyFallKeep = false;
    // Read and written by the enemy think of model 33.
    f32 mCountValue = 0.0f;
    s32 mTargetWord = 0;
    // Shared with the enemy think of models 03 and 13: its requests and the states it waits for.
    u8 mIsScriptFlag = 0;
    u8 mIsCountReq = 0;
    u8 mState1 = 0;  // set by the mech while a command sequence runs
    u8 mIsPulse = 0;
    u8 mState2 = 0;
    u8 mIsState3 = 0;
    u8 mHalf = 0;  // the arena half of the target: 0 and 1 east, 2 and 3 west
    u8 mIsFlag1 = 0;
    s16 mCounterK = 0;  // the think's contact count
    u8 mQuad[4] = {};   // set by the mech as the sequence's four stages come ready
    f32 mFloatG1 = 0.0f;
    f32 mFloatG2 = 0.0f;
    f32 mFloatH = 0.0f;
    u8 mIsFlag4 = 0;

protected:
    /// `set` bound with `files`, then its constraint layout and both engine records.
    bool bindClassSet(cResMan& set, const RigantModelFiles& files);
    /// The ground motion: 4 on the soft materials, else 3.
    u16 getGroundMotion() const;
    /// The form's ride table, water probes and foot adjustment.
    void applyFormTables();
    /// The change to form `mode`: at its start the mode's timers cleared, `motion` played with the other
    /// layers stopped (when `animate`), the foot adjustment set to `footAdjust` and the form's tables; later
    /// the form's turn speed once the motion has ended.
    void changeForm(u8 mode, u16 motion, bool animate, bool footAdjust);
    void rammingTick(bool lavaEffect);
    void drillTick();
    /// The normalised move vector turned by the yaw plus a half turn.
    ZeVector3 getTurnedMoveDir() const;
    /// A world fire point: joint `joint` plus 10 along the world Z axis, (0, 0, 10) without the joint.
    ZeVector3 getFirePoint(u32 joint) const;
    void recordShot(u32 slot, const ZeVector3& fire, const ZeVector3& target);
    rSoundRequest* getBank() const;
    /// Whether the player's shell request takes a shell.
    bool takesShell() const;
    /// Whether the slope follows the ground: always without a game area, else outside its stage zone for
    /// the mech's control status.
    bool usesSlopeGround() const;
    /// Deep under the stage's water at `point`.
    static bool isDeepWater(const ZeVector3& point);
    const char* getDrillBankName() const;
    void playDrillSe(s32 se);
    void startDrillLoop();
    void stopDrillLoop();
    void endDrill();
    /// The drill's start: locked, its opening motion, the timers reset and the loop sound started.
    void startDrillMotion();
    /// The drill's timer run down by `step`, asking for the end when it runs out; true when the drill
    /// ended this frame, with its closing motion started.
    bool countDownDrill(f32 step);
    /// The drill's end: once the motion has ended, stopped and unlocked; until then its speed along the drill
    /// direction decays by `decay`.
    void coastDrill(f32 decay, f32 step);
    void requestMechEffect(u32 id, u32 synchro);
    void requestGroundDust(u32 variant);
    void lavaSplash(u32 id, s32 se);
    void setupPushApart();
    void setPartDisplay(u32 group, u8 state);
    /// The heavy reaction's landing: its pose, effect, foot effects and vibration.
    void landHeavy();
    /// A step of the heavy reaction over: standing, once the motion has ended; else once `mFTimer1` has run
    /// down by `step`.
    bool isHeavyStepOver(f32 step);
    /// The landing effect: the derived body's own, a splash in deep water or lava, else the floor's.
    void requestLandingSplash();
    void requestFootGroundEffects();
    /// The stun, capture and shock: held still for `frames`.
    bool holdStill(f32 frames, bool electric);
    /// The pivot loop stopped, its end sound played on the mech when it was playing.
    void stopPivotLoop();
};

/// The second drill mech: its own model, record and a second shell.
class uRg13 : public uRg03 {
    ZE_CLASS(uRg13, uRg03)
public:
    static constexpr u32 kClassId = 0x02130000;
    static cResMan sResMan;

    uRg13();
    ~uRg13() override;

    static RigantModelFiles files();
    static bool requestResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    /// The command the formation's sentries answer their thinks with.
    u8 getCarrierCommand() const { return mSentryCommand; }

    // What the sentries of its formation read and write.
    static constexpr u32 kSentrySlotNum = 4;
    u8 mIsSentryRelease = 0;  // the sentries become kind 7
    u8 mIsSentryDrop = 0;     // the carried sentries may drop; they clear it
    u8 mIsSentryArrival = 0;  // set by a sentry's second exit path
    u8 mSlotArrival[kSentrySlotNum] = {};
    u8 mIsSentryReset = 0;  // the sentries clear the slot bytes and the frame counter
    u32 mSentryFrame = 0;
    u8 mSentryCommand = 0;
    u8 mStageIndex = 0;  // 0-3: the formation anchor and side
};

/// The online drill mech: the head and team lights.
class uRg53 : public uRg03 {
    ZE_CLASS(uRg53, uRg03)
public:
    static constexpr u32 kClassId = 0x02530000;
    static cResMan sResMan;
    static const RigantOnlineLights kLights;

    uRg53();
    ~uRg53() override;

    static RigantModelFiles files();
    static bool requestResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void requestLightOn() override { mOnline.requestLightOn(); }
    bool requestLightOff() override { return mOnline.requestLightOff(); }
    void setTeamLightType(s8 type) override { mOnline.setTeamLightType(type); }
    void updateOnline() override { mOnline.updateOnline(*this, kLights); }
    void updateOnline2() override { mOnline.updateOnline2(*this, kLights); }

    RigantOnline mOnline;
};
