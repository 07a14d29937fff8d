#pragma once
// The piloted mech: the fighter family of group 2. The base holds what every model shares (the common
// resources, its own parameter block, hover state, the after-glow layers, the death, damage and respawn
// modes) and the per-model operations through which each model states its facts and adds behaviour.
#include "RigantFiles.h"
#include "cCharParam.h"
#include "cPilotedMech.h"
#include "cResMan.h"
#include "uFighter.h"

#include <initializer_list>

class cPhysicsBody;
class rHavokConstraintLayout;
class sVelderEffect;
struct cShellA3Param;

class uRigant : public uFighter, public cPilotedMech {
    ZE_CLASS(uRigant, uFighter)
public:
    static constexpr u32 kRagdollBodyNum = 20;
    static constexpr u32 kSmokeSlotNum = 32;
    static constexpr u32 kRideCheckNum = 8;
    static constexpr u32 kLoopSeNum = 6;
    static constexpr u32 kEngineSeNum = 3;
    static constexpr u32 kAfterGlowNum = 4;
    static constexpr u32 kMechLayerNum = 8;
    static constexpr u32 kCommonSoundSlot = 3;
    static constexpr const char* kCommonBank = cRigantFiles::kCommonBank;
    static constexpr s32 kNoEffect = 99999;
    static constexpr u16 kPilotRestMotion = 2048;

    // The bits of the character's words the mech uses.
    static constexpr u32 kStatusDead = 1u << 0;
    static constexpr u32 kStatusBodyOff = 1u << 1;
    static constexpr u32 kStatusLocked = 1u << 8;      // the action's locked phase
    static constexpr u32 kStatusArmShoot = 1u << 10;   // arm shooting poses
    static constexpr u32 kStatusArmReload = 1u << 12;  // arm reload requested
    static constexpr u32 kStatusPiloted = 1u << 13;
    static constexpr u32 kStatusDamageKeep = 1u << 15;
    static constexpr u32 kStatusCountsDead = 1u << 26;
    static constexpr u32 kStatusReportDefeat = 1u << 28;
    static constexpr u32 kStatusBoardable = 1u << 30;
    static constexpr u32 kFlag0EnergyEmpty = 1u << 6;
    static constexpr u32 kFlag0Lava = 1u << 13;
    static constexpr u32 kFlag0Abyss = 1u << 15;
    static constexpr u32 kFlag0Puppet = 1u << 17;
    static constexpr u32 kFlag0VoiceOff = Flag0AutoDismount;
    static constexpr u32 kFlag0Force = 1u << 24;
    static constexpr u32 kFlag0Falling = 1u << 28;
    static constexpr u32 kFlag0RespawnKeep = 0xFFF10003u;
    static constexpr u32 kMomentChargeHit = 1u << 0;
    static constexpr u32 kMomentReleased = 1u << 13;  // the chain's sets are released
    /// Bits of `mHeldSets`: the sets this unit's request chain filled completely.
    static constexpr u8 kHeldClassSet = 1u << 0;
    static constexpr u8 kHeldCommonSet = 1u << 1;
    static constexpr u8 kHeldExtraSets = 1u << 2;  // a model's piece and weapon sets
    static constexpr u32 kPublicStartUp = 1u << 0;
    static constexpr u32 kPublicStartUp2 = 1u << 1;
    // Synchro bits of the shared effects.
    static constexpr u32 kSynchroPiloted = 0x1Eu;  // bits 1-4
    static constexpr u32 kSynchroDamage = 1u << 18;
    static constexpr u32 kSynchroHoverJets = 1u << 19;  // the hover thrusters
    static constexpr u32 kSynchroEnemyLight = 1u << 21;
    static constexpr u32 kSynchroHoverDash = 1u << 20;
    static constexpr u32 kSynchroChargeThrust = 1u << 24;  // the high jump's charge thrusters
    static constexpr u32 kSynchroJumpThrust03 = 1u << 25;  // the jump thruster of line 03 and model 33
    static constexpr u32 kSynchroRiseThrust = 1u << 26;    // the high rise and stomp thrusters
    static constexpr u32 kSynchroStompThrust = 1u << 27;   // the stomp's dive thrusters
    static constexpr u32 kSynchroJumpThrust = 1u << 29;    // line 00's jump thrusters
    static constexpr u32 kSynchroFallThrust = 1u << 30;    // line 00's fall thruster
    static constexpr u32 kSynchroShock = 1u << 31;

    // The members' shared motion attributes, loop slots, flags and tuning.
    static constexpr u32 kAttrLoop = 0;
    static constexpr u32 kAttrPlay = Motion::AttrNoLoop;  // a motion that plays once
    static constexpr u32 kAttrPlayStop = Motion::AttrNoLoop | Motion::AttrNoRoot;
    static constexpr u32 kAttrFollow = Motion::AttrNoBaseTrans;
    static constexpr u32 kAttrHold = Motion::AttrHold;
    static constexpr f32 kBlend = 5.0f;
    static constexpr u32 kOwnBank = 0;    // the class's sound slot
    static constexpr u32 kLoopHover = 0;  // loop sound slots
    static constexpr u32 kLoopZoom = 1;
    static constexpr s32 kEngineIdle = 400;  // the engine sound's level at rest
    static constexpr f32 kEngineVolume = 1.1f;
    static constexpr s32 kElectricSe = 84;  // of the common bank
    static constexpr s32 kLavaSe = 25;
    static constexpr const char* kWaterBank = "EF\\EF_WATER\\EF_WATER";
    static constexpr const char* kWeaponBank = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";
    static constexpr u8 kEnd = 0xFF;  // the end of a joint or part list
    static constexpr u32 kMomentShellHit = 1u << 11;
    static constexpr u32 kMomentLanded = 1u << 14;
    static constexpr u32 kMomentStartUp = 1u << 16;
    static constexpr u32 kMomentAirborne = 1u << 21;
    static constexpr u32 kStatusShellOwned = 1u << 31;  // of a shot: fired by a controlled unit
    static constexpr u32 kSynchroPilotedBit = 0x1;
    static constexpr f32 kOffTime = 10.0f;
    static constexpr f32 kFollowBand = 0.2f;
    static constexpr f32 kBrokenPartsSpeed = 0.7f;
    static constexpr f32 kSmokeProbe = 200.0f;
    // The beam cannon's shot.
    static constexpr f32 kBeamBeyond = 200.0f;
    static constexpr f32 kBeamOffWall = 150.0f;
    static constexpr u32 kBeamList = 2;
    static constexpr u8 kBeamShellKind = 5;
    static constexpr u32 kBeamBlastRecord = 3;
    static constexpr u32 kBeamSoundJoint = 22;

    /// The mech's hover-limit and pad-vibration classes.
    enum HoverClass : u8 {
        HoverOther,
        HoverCannon,
        HoverDrill,
        HoverEight,
        HoverLight,
        HoverWheel,
        HoverBlade,
        HoverSaw
    };

    /// The parent's construction, then the mech's fields and values.
    uRigant();
    /// The ragdoll bodies removed and the common set released once for the whole chain.
    ~uRigant() override;

    u8 getClassGroup() const override { return GroupMech; }
    cPilotedMech* getPilotedMech() override { return this; }
    const cPilotedMech* getPilotedMech() const override { return this; }

    static cResMan mResMan;
    /// The common mech resources into `mResMan`; false at the first failing step.
    static bool requestCommonResources();
    /// One load of `mResMan` dropped.
    static void releaseCommonResources();

    void registerProperties(ZePropertyList& list) override;
    /// The common set again, then its sound slot 3 to the mech.
    bool bindResources() override;
    /// The common chain for this unit: a complete one is held until the unit's release; a stopped one
    /// that made the set gives its loads back at once (they are all its own), else it holds nothing.
    bool requestHeldCommonResources();
    void init() override;
    void update() override;
    bool isHovering() const override { return mIsHovering; }
    bool isBoardable() const { return (mStatus & kStatusBoardable) != 0; }
    /// Empty and boardable.
    bool isInvincible() const override;
    /// The claw mechs (`mId` 0, 8, 0x50): mode 1 with action 0-3 until motion 0x92 reaches frame 12; the
    /// strike is motion 0x92's frames 7-11 within it.
    bool isClawPhase() const override;
    bool isClawStrike() const override;
    u8 getClawHold() const override { return mClawHold; }
    /// The start-up requests served, then cleared.
    void clearPublicReq() override;

    // Mode handlers.
    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;
    void modeHandler5() override;
    /// Mode 10, the online respawn.
    void modeHandler10() override { modePuppet(); }
    void modePuppet();
    void afterMode() override;
    /// The synchro bit of the damage smoke, before the frame's update.
    void preUpdate() override;
    void updateSynchroHook();
    /// The character's per-frame effect hook, with the damage smoke after the base's.
    void downEffect() override;

    // The action request and the after-glow layers.
    bool applyActionRequest() override;
    void onActionChange() override;
    void storeAfterGlow();
    void updateAfterGlow();
    /// The loop pair `loop` on layers 0 and 1 at `speed`: a layer playing another motion switches to its
    /// own over `blend` frames from its frame, the after-glow stored once before the first switch; true
    /// where a layer switched.
    bool switchLoopPair(const u16 (&loop)[2], f32 blend, f32 speed);

    // Life cycle services.
    void finishDeath();
    void resetForRespawn();
    void enableBody();
    void setupJumpGravity();
    f32 getHoverTimeLimit() const;
    f32 getHoverDashTimeLimit() const;
    /// The model's class in the hover-limit table, and in the pad-vibration table.
    u8 getHoverClass() const;
    u8 getVibrationClass() const;
    s32 scaleArmourDamage(s32 damage, bool flag) const;
    virtual f32 getSinkDamage() const;
    /// The life a mech loses each frame in lava is its sink damage.
    f32 getLavaDamage() const override { return getSinkDamage(); }
    void setEjectSuccess(bool value) { mIsEjectSuccess = value; }
    /// Whether the current action word is (mode, action).
    bool isAction(u8 mode, u8 action) const { return mRno1 == mode && mRno2 == action; }

    // Hover flags: the "Hovering" group is the hover flight, the "Hover" group the hover dash.
    bool isHoveringEndReq() const { return mIsHoveringEndReq; }
    bool isHoveringEnd() const { return mIsHoveringEnd; }
    bool isHoverEndReq() const { return mIsHoverEndReq; }
    bool isHoverEnd() const { return mIsHoverEnd; }
    bool beginHovering();
    bool clearHovering();
    void requestHoveringEnd() { mIsHoveringEndReq = true; }
    void setHoveringEnd() { mIsHoveringEnd = true; }
    bool beginHover();
    bool clearHover();
    void requestHoverEnd() { mIsHoverEndReq = true; }
    void setHoverEnd() { mIsHoverEnd = true; }

    // Seams of the pilot and the network.
    /// The family bytes the others' unit messages carry: bit 29 of the state word for mechs 0, 8 and 80,
    /// the two extra bits for mechs 3, 19, 66, 83, 6 and 86.
    u8 mNetModeByte = 0;
    u8 mNetExtraBits = 0;
    u8 getNetModeByte() const override { return mNetModeByte; }
    u8 getNetExtraBits() const override { return mNetExtraBits; }
    void setNetModeByte(u8 value) override { mNetModeByte = value; }
    void setNetExtraBits(u8 value) override { mNetExtraBits = value; }
    bool isEventRequested(u32 latch) const override;
    bool isEventAnswered(u32 latch) const override;
    void answerEvent(u32 latch) override;
    void setMountAimTurning(bool /*turning*/) override {}
    bool takeBarrierRequest() override { return false; }
    BladeRequests getBladeRequests() override { return {}; }
    bool getTreads(Treads& /*out*/) const override { return false; }
    bool isBoardingFlag() const override { return mIsBoardingFlag; }
    void clearBoardingFlag() override { mIsBoardingFlag = false; }
    bool isDestroyedWithPilot() const override { return mIsDestroyedWithPilot == 1; }
    void clearDestroyedWithPilot() override { mIsDestroyedWithPilot = 0; }
    /// True while the family keeps its pilot aboard with the energy out.
    bool isKeepPilot() const override { return false; }
    /// The player's light switched on or off (off answers false); the team light of the player's side.
    void requestLightOn() override {}
    bool requestLightOff() override { return false; }
    virtual void setTeamLightType(s8 type) { (void)type; }
    /// The player's mech died online.
    void onDeath() override {}
    /// The two steps that bring a mech out of mode 10 before a pilot boards it again.
    void restoreMode10() override {}
    void restoreMode10Parts() override {}
    /// The first motion of a pilot starting inside the mech; 0xFFFF for none.
    u32 getPilotMotion() const override { return 0xFFFF; }

    // What the player's mech think asks of the model.
    /// True where the frame's lock does not hold the pilot's input back.
    virtual bool isLockExempt() const { return false; }
    virtual bool isWeaponHold() const { return false; }
    virtual bool isDismountBlocked() const { return false; }
    virtual bool isPickUpBlocked() const { return false; }
    virtual bool isDashBlocked() const { return mJump.mRno != 1; }
    virtual bool isHeavyDash() const { return false; }
    virtual bool isSideStepBlocked() const { return false; }
    virtual bool isSpecialReady() const { return false; }
    virtual void startSpecial() {}
    virtual bool isVulcanReady() const { return false; }
    virtual void startVulcan() {}
    virtual void requestAttackEnd() {}
    virtual void requestRiseEnd() {}
    virtual void requestDropEnd() {}
    virtual void startGestureAttack() {}
    /// The area under the mech and the player's stage numbers, for a player starting inside it.
    void refreshStageNumbers() override;
    /// The mech's four views: near, far and their first-person pair; the set table, or the default.
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    /// Sets the mech's four views (null: back to the default).
    void setCameraViewTable(const CameraViewParam* table) { mpCamViewTable = table; }
    const CameraViewParam* getSetCameraViewTable() const { return mpCamViewTable; }

    // The mode-0 actions.
    /// The mode-0 handler: the base's routines by action number, `actWeapon` for the numbers without one.
    virtual void dispatchAction();
    void modeAction() override { dispatchAction(); }
    /// The wait and turn of action 0; the answer of `afterAction0`.
    virtual bool actWait();
    virtual void actWalk();
    virtual void actRun();
    virtual void actWalkToTarget();
    virtual void actRunToTarget();
    virtual void actDash();
    virtual void actAirDash();
    virtual void actFireAnchor();
    virtual void actAnchorPull();
    virtual void actWeapon();
    /// The airborne routines of actions 3, 5-10, 24, 25 and 27; false for another number.
    bool dispatchJumpAction();
    virtual void actJump();
    virtual void actHighJumpCharge();
    virtual void actHighJump();
    virtual void actAirJump();
    virtual void actDoubleJump();
    virtual void actFall();
    virtual void actStomp();
    virtual void actJumpStomp();
    virtual void actHover();
    virtual void actHoverDash();
    /// The take-off speed of the jump (or of the double jump's first rise), before broken parts.
    f32 getJumpSpeed(bool doubleJump) const;
    /// The shock-wave shell of blast record `entry` at the mech, without vibration or quake.
    void spawnBlastRecord(u32 entry);
    /// The route step: the look point, strafing, the gait hooks and the turn; true when facing.
    bool moveToward(const ZeVector3& point, bool walk, bool restart) override;
    /// Whether the route step toward `point` walks backward; the base never does.
    virtual bool decideReverseWalk(const ZeVector3& point, bool restart) {
        (void)point;
        (void)restart;
        return false;
    }
    /// The joints of the foot and landing effects.
    virtual u32 getFootJointL() const { return 0; }
    virtual u32 getFootJointR() const { return 0; }

    // The per-model operations, with the base's answers.
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override {
        (void)sides;
        motion = 0;
        offset = ZeVector3();
    }
    virtual u16 getPilotSeatMotion() const { return kPilotRestMotion; }
    u16 getPilotExitMotion() const override { return kPilotRestMotion; }
    u16 getPilotEnterMotion() const override { return kPilotRestMotion; }
    void syncPilotMotion(uCharacter* pilot) override { (void)pilot; }
    virtual u8 getCockpitJoint() const { return 0; }
    virtual f32 getCockpitSinkMargin() const { return 30.0f; }
    /// The lava level above the cockpit joint by more than `getCockpitSinkMargin`.
    bool isCockpitSunk() const;
    /// Seats `pilot` at the cockpit joint, drawn unless the model hides it.
    void attachPilot(uCharacter* pilot) override;
    // The thinks' hooks and queries of piloting.
    /// 1 when `record` throws the pilot out.
    virtual u8 checkKnockOff(const cHit::DmgInfo* record) {
        (void)record;
        return 0;
    }
    /// A burrowing creature's hit `attacker` throws the pilot out.
    virtual void onKnockOff(cUnit* attacker) { (void)attacker; }
    /// The pilot is put out at once (1), or has been put out (0).
    virtual void onRideStop(u32 step) { (void)step; }
    virtual bool isAfterGlowExempt(u16 motion) const { return motion == 31 || motion == 37; }
    virtual bool isAfterGlowCut(u16 motion) const {
        (void)motion;
        return false;
    }
    virtual void updateArmShootMotions();
    virtual void reloadArmWeapons();
    virtual void startArmShootMotion();
    virtual bool endArmShootMotion();
    virtual void actSpecial0();
    virtual void actSpecial1();
    virtual void actSpecial2();
    virtual void actAlight();
    virtual void actBoard();
    virtual void actWaitRider();
    virtual void actStartUp();
    virtual void actKneel();
    virtual void actAbandoned();
    /// The empty mech's start: the wait action, boardable, the wait type from `mKind` and its ranges.
    virtual void initRideWait();
    virtual u16 getRideWaitMotion() const { return 0; }
    virtual u16 getAlightMotion() const { return 0; }
    virtual u16 getStandUpMotion() const { return 0; }
    virtual u16 getKneelMotion() const { return 0; }
    virtual u16 getRideMotion5() const { return 0; }
    virtual s16 getTurnDeadZone() const { return 8; }
    /// Whether the wait leaves out its closing turn toward the target.
    virtual bool skipsWaitFacing() const { return false; }
    virtual void requestPadVibration(u32 row);
    virtual void requestCameraQuake(bool playerOnly);
    virtual void setHoverDashThrust(u32 direction) { (void)direction; }
    virtual void updateHoverDashThrust(u32 direction) { (void)direction; }
    virtual void setHoverThrust(u32 direction) { (void)direction; }
    virtual void updateHoverThrust(u32 direction) { (void)direction; }
    virtual s16 getMoveTurnStep() const { return 128; }
    virtual u16 getWalkMotionBase() const { return 16; }
    virtual u16 getRunMotionBase() const { return 20; }
    virtual u16 getMoveMotionFront() const { return 16; }
    virtual u16 getMoveMotionBack() const { return 17; }
    virtual u16 getMoveMotionSideNeg() const { return 18; }
    virtual u16 getMoveMotionSidePos() const { return 19; }
    virtual bool facesLocalPlayer() const { return false; }
    virtual u16 getLandingMotion() const { return 112; }
    virtual void onTurnGait(bool restart) { (void)restart; }
    virtual void onWalkGait(bool restart) { (void)restart; }
    virtual void onRunGait(bool restart) { (void)restart; }
    /// Eight floats into `mRideCheckRange`; null keeps them.
    virtual void setRideCheckRange(const f32* table);
    virtual const f32* getRideCheckTable() const { return nullptr; }
    virtual f32 getRideCheckRange(u32 kind) const;
    virtual f32 getRideCheckAngle(u32 kind) const;
    // The damage and death routines: true when done.
    virtual bool dmgFlinch();
    virtual bool dmgFlinchLong();
    virtual bool dmgHeavy();
    virtual bool dmgLava();
    virtual bool dmgStun();
    /// Held by the capture shell until the adhesion bit clears.
    virtual bool dmgCaptured();
    virtual bool dmgLanding();
    virtual bool dmgBlownAway();
    virtual bool dmgFlinchDirectional();
    virtual bool dmgElectric();
    virtual bool dieStandard();
    virtual bool dieFallDown();
    virtual bool dieAirborne();
    virtual bool dieAbyss();
    /// Death action 17: the bodies flung by the last hit, the explosion, the wait.
    virtual bool actDieBlowUp();
    virtual bool isUnderAnchor() const;
    virtual void onPublicReq0() {}
    virtual void onPublicReq1() {}
    virtual void keepPilotedEffects();
    virtual void startBoostEffect() {}
    virtual void keepBoostEffect() {}
    virtual bool hasStandUpFrame() const { return false; }
    virtual f32 getStandUpFrame() const { return 0.0f; }
    virtual bool afterAction0() { return false; }
    virtual void actRespawn();
    virtual void setupModelParams() {}
    virtual void resetParts() {}
    virtual void setPartGroup(u32 group, bool on) {
        (void)group;
        (void)on;
    }
    virtual void updateModel() {}
    virtual void checkMovePartsBreak() {}
    virtual void checkJumpPartsBreak() {}
    virtual void checkDurabilityPartsBreak() {}
    virtual void setupHeelHeight() { mHeelHeight = 30.0f; }
    virtual void updateArmWeapons();
    /// The models' own timers, counted down by `updateArmWeapons`.
    virtual void updateModelTimer1() {}
    virtual void updateModelTimer2() {}
    virtual void createLaserSight() {}
    virtual void updateLaserSight() {}
    virtual void onFlinchStart(u32 directionClass) { (void)directionClass; }
    virtual void onFlinchUpdate() {}
    virtual void onHeavyStart(bool flag) { (void)flag; }
    virtual void onHeavyUpdate() {}
    virtual void requestBlastEffect(bool skip, u32 kind);
    /// The body's blast at `position`: the wheel line's own, the E0 body's on its root joint, else the
    /// common one.
    void requestBodyBlast(sVelderEffect& effect, const ZeVector3& position);
    virtual void requestDeathExplosion();
    virtual void removeBodies();
    virtual void updateEnemyLight();
    virtual s32 getEnemyLightEffectId() const { return kNoEffect; }
    virtual void spawnLandingShock();
    virtual void onStartUp() {}
    virtual u32 getShockEffectId() const { return 48; }
    virtual void onWaitLoop();
    virtual void resetModelState() {}
    virtual bool hasFacePoint() const { return false; }
    virtual void clearFacePoint() {}
    virtual ZeVector3 getFacePoint(ZeVector3& out) const {
        out = ZeVector3();
        return out;
    }
    virtual bool hasSubAction1() const { return false; }
    virtual void clearSubAction1() {}
    virtual void runSubAction1() {}
    virtual bool hasSubAction2() const { return false; }
    virtual void clearSubAction2() {}
    virtual void runSubAction2() {}
    virtual bool hasSubAction3() const { return false; }
    virtual void clearSubAction3() {}
    virtual void runSubAction3() {}
    virtual void requestSubAction3() {}
    virtual void rotateRing();
    virtual s16 getRingJoint() const { return -1; }
    /// Each special-state group whose action does not run is cleared: the hover flight, the hover dash
    /// and groups 2 to 5.
    virtual void clearSpecialStates();
    /// The clear of special-state group 2 to 5, which the models keep; nothing here.
    virtual void clearSpecialGroup(u32 group) { (void)group; }
    virtual void updateEngineSe();
    /// The model's sounds and effects when the hover ends or the pilot cuts it short.
    virtual void onHoverEnd() {}
    virtual void startHoverDashMotion();
    virtual void loopHoverDashMotion();
    virtual bool updateHoverDashMotion();
    virtual void endHoverDashMotion();
    virtual void startHoverDashEffect();
    virtual void updateHoverDashEffect();
    virtual void endHoverDashEffect();
    virtual void startHoverMotion();
    virtual bool updateHoverMotion() { return false; }
    virtual void endHoverMotion();
    virtual void landHoverMotion();
    virtual void updateMoveMotion();
    virtual bool hasDeathMotion7() const { return true; }
    virtual void startDeathMotion();
    virtual bool hasFallMotion() const { return true; }
    virtual void playLandingMotion();
    virtual void playStandUpMotion() { playMotion(getStandUpMotion(), 0, false); }
    virtual bool hasDamageMotion1() const { return true; }
    virtual bool hasDamageMotion2() const { return true; }
    virtual bool hasDamageMotion3() const { return true; }
    virtual bool hasDirectionalFlinchMotion() const { return false; }
    /// The directional flinch motions 122-127 blended by the hit angle `a` (radians); true when started.
    virtual bool startDirectionalFlinch(f32 a);
    virtual void setEngineSe(u32 channel, bool on) {
        (void)channel;
        (void)on;
    }
    virtual bool canTurnToTarget() const { return false; }
    virtual u16 getTurnMotionMinus() const { return 10; }
    virtual u16 getTurnMotionPlus() const { return 11; }
    virtual f32 getDeathDelay() const { return mDeathDelay; }
    virtual f32 getDeathWait() const { return mDeathWait; }
    virtual void setDeathDelay(f32 value) { mDeathDelay = value; }
    virtual void setDeathWait(f32 value) { mDeathWait = value; }
    virtual void updateBodyHit();
    virtual s32 getBodyHitNode() const { return -1; }
    virtual void requestImpactEffect(const ZeVector3& position, const ZeVector3& direction);
    virtual void playImpactSe(const ZeVector3& position);
    virtual f32 getBodyHitInterval() const { return 10.0f; }
    /// A contact of an armed body attack node: the model's hook when the attack met the stage, and the
    /// impact against a moving pillar or another mech.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    virtual void onAttackContactHook(cHitTree::Node* contact) { (void)contact; }
    virtual bool hasBodyHitTerrainCheck() const { return false; }
    virtual bool isLocalPlayerDead() const;
    virtual void updatePartSmokeEffect(u32 joint, u32 slot, u32 synchroBits);
    virtual void playModelSe(const ZeVector3& position) { (void)position; }
    virtual void playLandEffect();
    virtual void updateOnline() {}
    virtual void updateOnline2() {}
    // The damage filters of the hit path: the player factor, the broken-durability bonus and the
    // enemy rows, each product in single precision and truncated.
    s32 filterLifeDamage(s32 damage, u32 node, const cHitParam& record) const;
    s16 filterShrinkDamage(s16 damage, u32 node, const cHitParam& record) const;
    s16 filterBlownDamage(s16 damage, u32 node, const cHitParam& record) const;
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override {
        return filterLifeDamage(damage, node, record);
    }
    s16 filterShrink(s16 value, u32 node, const cHitParam& record) override {
        return filterShrinkDamage(value, node, record);
    }
    s16 filterBlown(s16 value, u32 node, const cHitParam& record) override {
        return filterBlownDamage(value, node, record);
    }
    /// The spark and sound of a hit on hit node `node`: its record's attribute, destruction level and
    /// position pick them; `onReceivedHitEffect` does the same for the last received hit.
    void onAttackHitEffect(cHitTree::Node* node);
    void onReceivedHitEffect(u32 nodeIndex);
    void onHit(cHitTree::Node* node) override { onAttackHitEffect(node); }
    /// A received hit whose record asks for its effect: the spark on the record's node.
    void onHitFlag() override {
        if (const cHit::DmgInfo* info = mHit.mpDmgInfo)
            onReceivedHitEffect(info->NodeNo);
    }
    enum HitSound : u32 {
        HitSoundNone,
        HitSoundArmour,
        HitSoundWeak,
        HitSoundLarge,
        HitSoundMedium,
        HitSoundSmall
    };
    struct HitLook {
        u32 mEffect = 7;
        HitSound mSound = HitSoundNone;
    };
    /// The spark and the sound of a hit of destruction `level` at `position` on node number `node`; a
    /// core node raises its moment bit.
    HitLook chooseHitLook(u32 node, u32 level, const ZeVector3& position);
    /// Whether hit node `node` is one of the model's armour nodes.
    virtual bool isArmourNodeKind(u32 node) const {
        (void)node;
        return false;
    }
    // Model queries the shared routines ask beyond the table.
    /// Whether an armour part of the model is broken (the sink rule).
    virtual bool isArmourPartBroken() const { return false; }
    /// Stops the model's scope sound.
    virtual void stopZoomSe() {}
    /// The player's zoom view begins or ends.
    virtual void onZoomStart() {}
    virtual void onZoomEnd() {}
    // The chain-saw models' handshake with their controller, and their attack queries.
    virtual bool isChainAtkEndReq() const { return false; }
    virtual bool isChainAtkEnd() const { return false; }
    virtual void requestChainAtkEnd() {}
    virtual void setChainAtkEnd() {}
    virtual bool clearChainAtkEnd() { return false; }
    virtual bool clearChainAtkEnd2() { return false; }
    // The drill models' and the rising models' handshakes with their controller.
    virtual bool isDrillEndReq() const { return false; }
    virtual bool isDrillEnd() const { return false; }
    virtual void setDrillEnd() {}
    virtual bool isRiseEndReq() const { return false; }
    virtual bool isRiseEnd() const { return false; }
    virtual void setRiseEnd() {}
    virtual bool isDropEndReq() const { return false; }
    virtual bool isDropEnd() const { return false; }
    virtual void setDropEnd() {}
    virtual bool isChainSawAttack() const { return false; }
    bool isBladeAttack() const override { return false; }
    virtual bool isChainSawDash() const { return false; }
    virtual bool isChainSawHitFrame() const { return false; }
    virtual f32 getBladeTimeScale(u32 kind) const {
        (void)kind;
        return 0.0f;
    }
    /// Whether the think may move the mech toward its target.
    virtual bool canMoveToTarget() const { return (mStatus & kStatusDamageKeep) == 0; }
    virtual bool isCoreBroken() const { return false; }
    /// The drill mechs' tracked form, which the damage filters read.
    virtual bool isCaterpillarForm() const { return false; }
    /// The yaw difference to the last hit (radians), as the reactions measure it.
    f32 getHitSideAngle() const { return measureHitSide(true).mAngle; }
    /// Whether the cockpit shows the mech's life on the boss gauge.
    virtual bool hasBossGauge() const { return false; }
    /// The character query that the cockpit's boss report and the trial battle's defeat read.
    bool isCockpitChar() const override { return hasBossGauge(); }
    /// The wading splash on the mech.
    virtual u32 getSplashEffectId8() const { return 0; }
    /// The smoke and link bits of the broken parts, before the frame's update unless hit-stopped.
    virtual void updateBrokenPartSmoke() {}
    /// Routine byte 1 and mode 0 action 0; routine byte 1 and the damage mode.
    bool isIdleAction() const { return mRno0 == RoutineUpdate && isAction(0, 0); }
    bool isDamageMode() const { return mRno0 == RoutineUpdate && mRno1 == 3; }
    /// Routine byte 1 and mode 0 actions 1 and 2; mode 0 action 3.
    bool isWalkAction() const { return mRno0 == RoutineUpdate && isAction(0, 1); }
    bool isRunAction() const { return mRno0 == RoutineUpdate && isAction(0, 2); }
    bool isJumpAction() const { return isAction(0, 3); }

    // Body services.
    /// A hit's vibration is the damage row of the mech's class, whatever broke.
    void requestDamageVib(u32 breaks) override;
    void playZoomToggleSe();
    virtual s32 getFootEffectId(u32 foot) const;
    virtual s32 getFootEffectId2() const;
    s32 getEffectId(u32 kind) const override { return getFootEffectId(kind); }
    u32 getSplashStayId1() const override { return 0x04000108; }
    u32 getWadeEffectId() const override { return getSplashEffectId8(); }
    u32 getCollisionMask() const override { return 0x106000; }
    void onShock() override;
    /// The ring turn, before the local matrices.
    void beforeJointUpdate() override;
    /// The ragdoll bodies into the joints, before the world matrices.
    void afterJointUpdate() override;

    // Sounds and effects.
    void playNamedSe(const char* bank, s32 se, s32 joint, f32 param);
    void playBankSeAtJoint(rSoundRequest* bank, s32 se, s32 joint, f32 param);
    void playNamedLoopSe(u32 flag, const char* bank, s32 se, s32 joint, f32 param);
    void playBankLoopSe(u32 flag, rSoundRequest* bank, s32 se, s32 joint, f32 param);
    bool stopNamedLoopSe(u32 flag, const char* bank, s32 se, ZeObject* unit);
    bool stopBankLoopSe(u32 flag, rSoundRequest* bank, s32 se, ZeObject* unit);
    void playHitSeArmour(s32 joint) { playCommonSe(75, joint); }
    void playHitSeWeak(s32 joint) { playCommonSe(85, joint); }
    void playHitSeSmall(s32 joint) { playHitSe(25, joint); }
    void playHitSeMedium(s32 joint) { playHitSe(26, joint); }
    void playHitSeLarge(s32 joint) { playHitSe(27, joint); }
    void playBankSe45(s32 joint) { playCommonSe(45, joint); }
    void playBankSe47(s32 joint) { playCommonSe(47, joint); }
    void playCommonVoice(u32 n);
    void updateWarningVoices();
    void spawnBlastShell();
    void updateDamageSmoke();
    void updateAreaGroup();
    void alignJointPair(u32 kind, u32 jointA, u32 jointB);
    u32 getMoveDirWeights(const ZeVector3& direction, f32& front, f32& side) const;
    /// The landing steps shared by the actions; `variant` names which of them the action takes.
    enum LandingBit : u32 {
        LandingDust = 1,
        LandingLava = 2,
        LandingFeet = 4,
        LandingShallow = 8,
        LandingBig = 16
    };
    void playLandingSequence(u32 variant, u32 padRow);
    /// The blast record table of the shock-wave shells.
    static const cShellA3Param* getBlastRecord(u32 entry);
    /// The body-attack record of the body hit node.
    static const cHitParamRecord& getBodyAttackRecord();

    // Fields.
    cCharParam mCharParam;
    ZeQuaternion mInitQuat = ZeQuaternion::identity();
    ZeVector3 mSavedSpd;
    bool mIsReloaded = false;
    bool mIsHovering = false;
    u8 mIsPartHit = 0;  // set by the enemy think's damage choice
    bool mIsHoveringEndReq = false;
    bool mIsHoveringEnd = false;
    bool mIsHoverEndReq = false;
    bool mIsHoverEnd = false;
    bool mIsNotPuppet = false;
    bool mIsMovePartsBreak = false;
    bool mIsJumpPartsBreak = false;
    bool mIsDurabilityPartsBreak = false;
    bool mIsBreakReq = false;
    bool mIsDamageSynchroEffect = false;
    bool mIsEjectSuccess = false;
    bool mIsEngineSe[kEngineSeNum] = {};
    bool mIsNowHover = false;
    bool mIsBodyHit = false;
    bool mIsEnemyLightOn = false;
    bool mIsPilotReaction = false;
    bool mIsBoardingFlag = false;  // the wheeled models' flag that a boarding pilot reads and clears
    u8 mClawHold = 0;              // the claw mechs' hold byte that their claw reads
    f32 mRingCnt = 0.0f;
    f32 mRingInc = 0.0f;
    f32 mHoverAcc = 0.0f;
    f32 mRideCheckRange[kRideCheckNum] = {150.0f, 90.0f, 150.0f, 90.0f, 150.0f, 90.0f, 150.0f, 90.0f};
    f32 mHoverTime = 0.0f;
    f32 mHoverTimeMax = 0.0f;
    f32 mBodyHitTimer = 0.0f;
    f32 mRespawnTimer = 0.0f;
    cPhysicsBody* mpRagdollBody[kRagdollBodyNum] = {};
    rHavokConstraintLayout* mpRagdollLayout = nullptr;  // not owned
    bool mIsWarned[3] = {};
    bool mIsWarnedOnce = false;
    s8 mAreaGroupOrg = -1;
    u8 mIsLoopSe[kLoopSeNum] = {};
    f32 mWarnTimer[4] = {};
    bool mIsUnderWater = false;
    bool mIsUnderWaterOld = false;
    f32 mBubbleTimer = 0.0f;
    f32 mLavaEffectTimer = 0.0f;
    u8 mPartInWater[kSmokeSlotNum] = {};
    u8 mPartInWaterOld[kSmokeSlotNum] = {};
    f32 mPartBubbleTimer[kSmokeSlotNum] = {};
    f32 mDeathDelay = 45.0f;
    f32 mDeathWait = 30.0f;
    u8 mIsAltExit = 0;  // the pilot of the plain-exit models leaves by the other exit
    f32 mAfterGlowBlendRate[kAfterGlowNum] = {};
    f32 mAfterGlowBlendTimer[kAfterGlowNum] = {};
    u16 mActPrevNo = kNoAction;  // the action word before the last request was taken over
    f32 mDieTimer = 0.0f;        // the blow-up death's clock

    uCharacter* mpPilot = nullptr;  // the seated pilot; not owned
    u8 mIsDestroyedWithPilot = 0;
    bool mIsHeavyFall = false;  // the heavy reaction's fall decision, kept until it ends
    u8 mShotMotionStep = 0;     // the step of the arm-shot motions
    u8 mHeldSets = 0;           // the sets this unit releases: only those its chain completed
    const CameraViewParam* mpCamViewTable = nullptr;  // four views, not owned; null the default

protected:
    /// The parent's start on a yaw-only orientation, then the companion of the dig count.
    void start() override;
    /// The base's init, then for a live mech the update routine, with action 5 requested when it is not
    /// controlled; false for a mech that is not live.
    bool initUpdateRoutine();
    /// A standing start: no longer falling, step 1 of the action, the jump standing, action category 11.
    void beginJumpStand();
    /// A rest on the idle motion: step 0 stops the mech in action category 0 and starts motion 0; later
    /// steps unlock it once the motion ends.
    void restOnIdle();
    /// The release of the chain's sets, once: a model's destructor passes its own set and the release of
    /// its further sets.
    void releaseResourcesOnce(cResMan* classSet, void (*releaseExtra)() = nullptr);
    /// A layer plays `motion` from `start` over `blend` frames at `speed` with `attr`.
    void playLayer(u32 layer, u16 motion, f32 blend, f32 start, f32 speed, u32 attr);
    void stopLayer(u32 layer, f32 blend);
    bool isLayerPlaying(u32 layer) const;
    bool isLayer0Ended() const;
    /// Once layer 0's motion has ended: the locked phase over, and true.
    bool unlockAtMotionEnd();
    /// Locked unless computer controlled.
    void lockUnlessComputer();
    /// The lock's off cycle: `timer` counted down; each time it runs out, unlocked and `period` added back.
    void cycleUnlock(f32& timer, f32 period);
    /// A special action's start: locked, category 5, standing, `motion` from `start` over `blend` frames.
    void startSpecialMotion(u16 motion, f32 blend, f32 start, u32 attr);
    /// The end of an alight or kneel: wait type 0, the model's ride ranges again, unlocked and unpiloted.
    void settleEmpty();
    /// The alight's voice 2 unless `kFlag0VoiceOff` is set; the kneel's voice 6 of a piloted mech where it
    /// is.
    void playAlightVoice();
    void playKneelVoice();
    /// Whether part `part`'s break was requested; the request is taken.
    bool takePartBreakReq(u32 part);
    /// Part `part` whole again: unbroken, no break requested or ended, its life full.
    void restorePart(u32 part);
    /// How many of parts `first` to `last`, or of `parts`, have broken.
    u32 countBrokenParts(u32 first, u32 last) const;
    u32 countBrokenParts(std::initializer_list<u32> parts) const;
    /// Hit node `node` switched off, where the model has it.
    void switchOffHitNode(u32 node);
    /// Where a hit came from: the yaw difference `a` to it, whether from behind, the side weight and the
    /// direction class; measured to the last hit's vector, or with a zero offset without `useRecord` or
    /// a record.
    struct HitSide {
        f32 mAngle = 0.0f;
        bool mIsBehind = false;
        f32 mWeight = 0.0f;
        u32 mClass = 0;
    };
    HitSide measureHitSide(bool useRecord) const;
    /// Starts `motion` on `layer` unless it plays already.
    void playLayerIfNew(u32 layer, u16 motion, f32 blend, u32 attr);
    /// The turn toward the target at the turn speed, unless a network puppet drives the mech.
    void turnToTarget();
    /// Rising at `speed` (× 0.7 with broken jump parts), airborne by the action.
    void takeOff(f32 speed);
    /// The dust at the foot joints: `groundId` above water, `waterId` deep under it.
    void requestTakeOffDust(u32 groundId, u32 waterId);
    /// The landing sequence of `variant`, then `motion`.
    void landFromJump(u16 motion, u32 variant, u32 padRow);
    /// The beam cannon's shot from `start` to `end`, or to `kBeamOffWall` off the first wall between them.
    static ZeVector3 stopBeamAtWall(const ZeVector3& start, const ZeVector3& end);
    /// The end of a held damage reaction: `mFTimer1` counted down; once it has run out, the mech unlocked and
    /// out of the damage keep, and true.
    bool endHeldDamage();
    /// The electric shock's first step without its sound: held and still, the shock's look, 60 frames on
    /// `mFTimer1` and the idle motion.
    void startElectricShock();
    /// `mBaseMotSpd`, times 0.7 with broken move parts.
    f32 getMoveMotionSpeed() const;
    /// The directional pair on layers 0 and 1, weighted by the move vector; on step 0 blended from frame
    /// 0, later at the layer's frame so that a switch keeps the stride.
    void playMovePair(u16 layer0, u16 layer1, f32 speed, u32 attr);
    /// The stages of the hover-dash pair.
    enum DashStage : u32 { DashStart, DashLoop, DashEnd };
    /// Stage `stage` of the hover-dash pair on layers 0 and 1 from frame 0 over kBlend at `speed` with
    /// `attr`, each layer's motion by the sign of the move vector's x or z.
    void playDashPair(DashStage stage, f32 speed, u32 attr);
    /// Counts `mFTimer1` down; true once it has run out.
    bool tickTimer1();
    /// Whether the world position of `joint` (the origin where the model has no such joint) is under water.
    bool isJointUnderWater(u32 joint) const;
    /// A broken part's burst on `joint`: under water the bubble pair, else the fire pair on `link`, whose
    /// bits then join the synchro flag.
    void requestPartBurst(sVelderEffect* effect, u32 joint, u32 link, bool wet);
    /// The end of a part's break: effect `id` on `joint`, then the pad's shake at the joint (the origin
    /// where the model has no such joint) with `priority`.
    void endPartBreak(sVelderEffect* effect, u32 id, u32 joint, u8 priority);

private:
    /// Computer controlled: control status 2 or 3.
    bool isComputerControlled() const;
    void walkOrRun(bool run);
    void moveToTarget(bool run);
    /// The magma effect `id` and sound `se` at the lava point.
    void requestMagmaSplash(u32 id, s32 se);
    /// The dash effects at joints 5 and 10: `waterId` deep under water, else `groundId` on the floor.
    void requestDashJointEffects(u32 waterId, u32 groundId, u32 synchro);
    /// The turn toward the target while rising or falling, except for the models that keep their heading.
    void turnInAir(bool stomp);
    /// A thruster effect of kind 5 or 6 on the mech.
    void requestThruster(u32 kind, u32 id, u32 synchro);
    /// The kind-5 thruster `id01` of line 01 or `id34` of line 34, and above water the next id with it.
    void requestThrusterPair(u32 id01, u32 id34, u32 synchro);
    /// The jump's take-off once its crouch has ended: step 2, the kept speed back, motion 29, the rise of the
    /// jump (or double jump) and its dust.
    void leaveGround(bool doubleJump);
    /// The x and z of the velocity 10 % of the way to `goal` where they differ by more than 0.1.
    void followPushApart(const ZeVector3& goal);
    /// The charge's crouch: once motion 32 ends, step 2 and motion 33 held for 36 frames (3 when `quick`);
    /// the charge's link bit meanwhile.
    void crouchForCharge(bool quick);
    /// The charge's hold counted down: once it has run out, step 3, motion 34 and true; until then the link
    /// bit.
    bool releaseCharge();
    void startHighRiseThrusters();
    /// The top of a high rise: once the jump falls, step `next` and the fall motion over `blend` frames (a
    /// cannon model's rise loop ending in its top sound); until then the rise's link bit.
    void passHighJumpTop(u8 next, f32 blend);
    /// A high rise grounded: step `next`, a cannon model's rise loop stopped, the landing of `variant`.
    void landHighJump(u8 next, u32 variant, u32 padRow);
    void stompLanding(bool enemyCannon);
    void stopHoverLoops(bool landing);
    /// The normalised move vector times `speed`, turned by the yaw plus a half turn.
    ZeVector3 getHoverDashVelocity(f32 speed) const;
    /// Layer 0 marked finished and the locked phase over.
    void endLockedEarly();
    /// The special actions' start: locked, category 5, standing, motion 94.
    void startSpecial(f32 blend, f32 start, u32 attr);
    /// The flinch of `dmgFlinch`, `dmgFlinchLong` and `dmgLava`: motions 96-99 when `motions`, else
    /// `frames` still frames.
    bool flinch(bool motions, f32 frames, bool useRecord);
    /// The falling end of the heavy and blown-away reactions: grounded, the landing pose and sequence.
    void landFromReaction();
    /// The effect (and sound) of a hit on node number `node`; `received` places it on the last hit.
    void presentHit(u32 node, u64 attribute, u32 level, const ZeVector3& position, bool received);
    /// A boss death: the defeat-report bit on models 0x40 and 0x41.
    bool isBossDeath() const;
    /// The respawn's fade of the mech and its carried weapons, never below 0.
    void setRespawnFade(f32 transparency);
    /// The death routines' end of the music.
    void stopDeathMusic();
    /// The death motion ended (or, without one, the still timer run out): the delay before the explosion
    /// starts and the routine steps to 2; false until then.
    bool endDeathMotion(bool motion);
    /// The delay run out: the explosion, then the wait before the report, and the routine steps to 3;
    /// false until then.
    bool explodeAfterDelay();
    /// The defeat report to the info manager.
    void reportDefeat();
    /// An effect that follows the mech.
    void requestEffectOnMech(u32 id);
    void playCommonSe(s32 se, s32 joint);
    /// Sound `se` of the common bank at `position`.
    void playCommonSeAt(s32 se, const ZeVector3& position);
    void playHitSe(s32 se, s32 joint);
    /// The charge hit nodes of the cannon models.
    void updateChargeNodes();
    void updatePiloted();
    void updateUnpiloted();
    /// One warning: `ok` re-arms it, else it sounds once `timer` has run out.
    void updateWarning(u32 index, bool ok, u32 voice);
};
