#pragma once
// The on-foot human: the fighter base of every soldier, with its shared resource set, its six modes and
// their action tables, the crouch collision, the primary weapon's attachment and the online spawn
// protection.
#include "HumanFiles.h"
#include "cCharParam.h"
#include "cPlayerHuman.h"
#include "uFighter.h"

class cPhysicsBody;
class cResMan;
class uOmC003;
class uWeapon;

class uHuman : public uFighter, public cPlayerHuman {
    ZE_CLASS(uHuman, uFighter)
public:
    static constexpr f32 kBlend = 5.0f;
    static constexpr f32 kTableBlend = 10.0f;
    static constexpr f32 kLayerBlend = 5.0f;  // frames
    static constexpr u32 kPlayOnce = 4;
    static constexpr u32 kHold = 16;
    static constexpr u8 kCategoryWalk = 2;
    static constexpr u8 kCategoryTurn = 4;
    static constexpr u8 kCategoryRun = 9;
    static constexpr u8 kDamageCategory = 7;
    static constexpr const char* kMotion = cHumanFiles::kHm00Motion;
    static constexpr const char* kCollision = cHumanFiles::kHm00Collision;
    static constexpr u32 kEffectGroup = 18;
    static constexpr u32 kSoundSlotCommon = 3;
    static constexpr u32 kFlag0Dying = 1u << 2;
    static constexpr u32 kFlag1SkipThink = 1u << 1;
    static constexpr u32 kSynchroShock = 1u << 31;
    static bool isPistolClass(const uCharacter* weapon) {
        return weapon && weapon->mId >= 12 && weapon->mId <= 14;
    }
    // Bits of `mStatus` a human gives meaning to.
    static constexpr u32 kStatusStanceReload = 1u << 7;
    static constexpr u32 kStatusBusy = 1u << 8;
    static constexpr u32 kStatusCrouch = 1u << 9;
    static constexpr u32 kStatusFiring = 1u << 10;
    static constexpr u32 kStatusReloading = 1u << 12;
    static constexpr u32 kStatusInMech = 1u << 13;
    static constexpr u32 kStatusPose = 1u << 14;
    static constexpr u32 kStatusStagger = 1u << 15;
    static constexpr u32 kStatusExternalPose = 1u << 21;
    static constexpr u32 kStatusAnchorOut = 1u << 22;
    static constexpr u32 kStatusAnchorHooked = 1u << 23;
    // Bits of `mUCharFlag0`.
    static constexpr u32 kFlag0StanceReloadReq = 1u << 25;
    static constexpr u32 kFlag0Airborne = 1u << 28;
    static constexpr u32 kFlag0RopeHang = 1u << 29;
    // Bits of `mUCharFlag1`.
    static constexpr u32 kFlag1StageCollision = 1u << 5;
    // Bits of `mMomentFlag`.
    static constexpr u32 kMomentExternalPose = 1u << 2;
    static constexpr u32 kMomentDown = 1u << 9;
    static constexpr u32 kMomentSetReleased = 1u << 13;
    static constexpr u32 kMomentAirborne = 1u << 21;
    static constexpr u32 kMomentThrow = 1u << 23;
    /// The modes of `mRno1`.
    enum HumanMode : u8 {
        ModeMove = 0,
        ModeWeapon = 1,
        ModeUse = 2,
        ModeDamage = 3,
        ModeDeath = 4,
        ModeRide = 5
    };
    static constexpr u32 kRagdollBodyNum = 11;
    static constexpr u32 kLayerNum = 8;
    static constexpr f32 kCrouchHeight = 50.0f;
    static constexpr f32 kStandHeight = 100.0f;
    static constexpr u32 kAppearEffect = 0x5000007;
    static constexpr f32 kAppearTime = 300.0f;      // frames
    static constexpr f32 kAppearTimeRule = 210.0f;  // frames, under a non-zero game rule
    static constexpr u32 kCompanionJoint = 20;
    static constexpr u32 kCompanionLine = 14;
    static constexpr u32 kCollisionMask = 0x185000;
    static constexpr u8 kAnchorReelIn = 8;

    uHuman();
    ~uHuman() override;

    u8 getClassGroup() const override { return GroupHuman; }
    cPlayerHuman* getPlayerHuman() override { return this; }
    const cPlayerHuman* getPlayerHuman() const override { return this; }

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// `leanTowardAnchor`.
    void beforeJointUpdate() override;
    void afterJointUpdate() override;
    void forgetCompanion(const cUnit* companion) override;
    /// Layers 1 to 3 stop; layers 4 to 7 too, unless the change stays in mode 0 while the human fires,
    /// reloads or has its anchor out.
    void onActionChange() override;
    f32 getLavaDamage() const override { return -10000.0f; }
    u32 getCollisionMask() const override { return kCollisionMask; }
    /// While crouching, a contact of kind 3 or 6 above the crouch height is the human's own.
    bool acceptContact(const Contact& contact, const ZeVector3& ground) override;
    /// Online the zone of a rolling human; offline the motion's table.
    s32 getDamageTableIndex(u32 node) const override;
    /// The zone's damage: 15 / 10 of it.
    s32 scaleDamage(s32 index, s32 value) const override;
    s16 scaleShrink(s32 /*index*/, s16 value) const override { return value; }
    s16 scaleBlown(s32 /*index*/, s16 value) const override { return value; }
    /// Online or for an enemy, a critical attack on the critical part drains the critical-life part; its
    /// break leaves no life. Always true.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// The first ragdoll body's launch: unit(direction) times the power (at most 1000) times 0.05, and 20
    /// up.
    static ZeVector3 getRagdollLaunch(const ZeVector3& direction, s32 power);
    /// Effect 0xF8 on the human, and synchro bit 31.
    void onShock() override;
    /// Effect 0x1C at the struck node, 0x1D in the pose of mode-0 actions 14 and 15.
    void onHit(cHitTree::Node* node) override;
    void onHitReaction(cHitTree::Node* node, cUnit* attacker) override;
    /// The common bank's contact sound at the point where an active attack with a record met.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    /// The common bank's sound at the active hit record's point.
    void onHitFlag() override;
    /// The base's, then both melee nodes off with record A.
    void clearReservedWeapon() override;
    /// A foot's contact: its footprint mark and effect.
    void onEffectRequested(u32 kind, const ZeVector3& position, const ZeVector3& normal,
                           s32 material) override;
    s32 getEffectId(u32 kind) const override;
    s32 getDownEffectId(u32 param) const override;
    u32 getSplashEnterId0() const override { return 0x40000F6; }
    u32 getSplashEnterId1() const override { return 0x40000F7; }
    u32 getSplashStayId0() const override { return 0x40000F8; }
    u32 getSplashStayId1() const override { return 0x40000F9; }
    u32 getSplashFallId() const override { return 0x40000FA; }
    u32 getSplashRiseId() const override { return 0x400011B; }
    u32 getWadeEffectId() const override { return 0x5000180; }
    virtual u32 getLeftFootJoint() const { return 6; }
    virtual u32 getRightFootJoint() const { return 3; }
    // The common bank's contact sounds: by the attack flags, -1 for none.
    static constexpr s32 kContactSeHeavy = 6;
    static constexpr s32 kContactSeCreature = 5;
    static s32 getContactSeNo(u32 flags, bool creature, u32 flag0);
    static s32 getRecordSeNo(u32 flags, u32 flag0);
    void onLightOn() override { mIsLightEfcReq = 1; }
    void onLightOff() override { mIsLightEfcReq = 0; }

    /// The shared set every human loads with its own, in order; false at the first failure.
    static bool loadSharedResources();
    /// Releases the shared set and the companion object's set.
    static void releaseSharedResources();
    static cResMan& getSharedResources();
    /// `loadSharedResources` for this human: on success it holds the set's loads, on failure none.
    bool requestHeldSharedResources();
    /// `releaseSharedResources` once per human (`mMomentFlag` bit 13), and only when it holds the loads.
    void releaseSharedResourcesOnce();

    void setBlownDown(u8 value) { mIsBlownDown = value; }
    bool getCallFlag() const override { return mIsBlownDown != 0; }
    void setCallFlag(u8 value) override { mIsBlownDown = value; }
    /// The light the player controller asks for; the weapons show their held effect by it.
    virtual u8 getLightEfcReq() const { return mIsLightEfcReq; }
    /// The online spawn protection's start for a player-controlled human.
    virtual void startAppearEffect();
    /// The appear hook: the empty hook 560, then the spawn protection.
    virtual void onAppear();
    /// Accepted only while `mStatus` bit 21 is set; true for a puppet or a move shorter than 70 that met
    /// nothing.
    virtual bool setExternalPose(const ZeVector3& position, const ZeQuaternion& turn);
    virtual void periodicHook();
    virtual void removeRagdollBodies();
    // The hit nodes of the melee series and the body; -1 for none.
    virtual s32 getMeleeNodeA() const { return -1; }
    virtual s32 getMeleeNodeB() const { return -1; }
    virtual s32 getBodyNode() const { return -1; }
    // Empty hooks: after the hit-angle death motion starts, from the appear hook, from the periodic hook.
    virtual void onDieHitAngleHook() {}
    virtual void onAppearHook() {}
    virtual void onPeriodicHook() {}
    /// The critical-hit zone's part and the critical-life part.
    virtual u32 getCriticalPart() const { return 1; }
    virtual u32 getCriticalLifePart() const { return 0; }

    // The warp target.
    virtual void getUsePos(ZeVector3& out) const { out = mWarpPos; }
    void setUsePos(const ZeVector3& position) override { mWarpPos = position; }
    f32 getUseAngle() const override { return mWarpAngle; }
    void setUseAngle(f32 degrees) override { mWarpAngle = degrees; }
    bool wantsStateHook() const override { return false; }
    void onStateHook() override {}

    // The player's hooks (`cPlayerHuman`); the families give them effect.
    void onLeaveMech() override {}
    void onBoardMech() override {}
    void onReborn() override {}
    void onRespawn() override {}
    void onDeath() override {}
    void setTeamColour(u8 colour) override { (void)colour; }
    u8 getScopeState() const override { return 0; }
    f32 getScopeScale(u32 axis) const override {
        (void)axis;
        return 0.0f;
    }
    bool isScopeAxisOn(u32 axis) const override {
        (void)axis;
        return false;
    }
    f32 getScopeValue(u32 index) const override {
        (void)index;
        return 0.0f;
    }
    u8 getAimState() const override { return 0; }
    void setZoom(bool on) override { (void)on; }
    /// The melee hit nodes' records: A, the character's default, and B of the second series.
    static const cHitParamRecord kAttackParams[2];
    /// The on-foot soldiers' six views: near, far, their first-person pair and the two sniper views.
    const CameraViewParam* getCameraViewTable(u32& count) const override;

    u8 mEventSlot = 0;  // the event controller's table slot of a scripted human

    /// The aim index 0 to 7 toward `mTargetPos` and the four layer weights; 1, 0, 0, 0 while reloading.
    virtual u32 getAimBlend(f32 (&weights)[4]) const;
    // The aim-blended leg layers 0 to 3 of the gaits, and the upper-body layers 4 to 7; `keepFrame` starts
    // new motions at layer 0's frame.
    virtual void updateStandLayers(bool keepFrame);
    virtual void updateStandUpperLayers(bool keepFrame);
    virtual void updateWalkLayers(bool keepFrame);
    virtual void updateWalkUpperLayers(bool keepFrame);
    virtual void updateRunLayers(bool keepFrame);
    virtual void updateRunUpperLayers(bool keepFrame);
    /// Selector 0, 4 or 8 the stand, walk or run layers, -1 nothing, any other a motion on layer 0 alone.
    virtual void playBasicMotion(s32 selector, f32 blend, bool keepFrame);
    /// The fighter's motion requests go through the selectors.
    void playMotion(s32 motion, u16 attr, bool skipIfSame) override;
    // The selectors of the route moves: the stand, walk and run layers.
    s32 getStopMotion() const override { return 0; }
    s32 getWalkMotion() const override { return 4; }
    s32 getRunMotion() const override { return 8; }
    s32 getTurnMotion() const override { return 4; }
    bool canBlendUpperBody() const;

    // The modes.
    void modeAction() override;
    void modeHandler1() override;
    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;
    void modeHandler5() override;
    /// Lets the anchor go and reels it in; false without an anchor weapon.
    virtual bool releaseAnchor();
    /// While layer 0 pulls with motion 157, the joint of joint-map entry 0 leans about x toward the hook
    /// (the lean kept within 200 of it).
    virtual void leanTowardAnchor();
    // The work after every mode-0 action.
    virtual void updateStanceReload();
    virtual void updateAnchorShot();
    virtual void updateUpperWeapon();
    /// Hands the reload, charge and shot requests to the primary weapon.
    void afterMode() override;
    // The grenade weapon of slot 1 (class 8): its count (0xFFFF without one), its reload and added rounds.
    virtual u16 getGrenadeCount() const;
    virtual u16 reloadGrenades();
    virtual bool addGrenades(s16 count);

    /// The kinds of surface the flight reached, for the think.
    enum AnchorFlyKind : u8 { kFlyWall = 0, kFlyCeiling = 1, kFlyTarget = 2, kFlyObject = 3, kFlyNone = 4 };
    /// The take-off or landing effect by the water: the water's fully under water, none in shallow water
    /// unless `deepOnly`, the ground's otherwise; 0 for none.
    static u32 selectJumpEffect(bool landing, bool deepOnly, bool underWater, bool deep);
    /// A pad vibration of the local player's pad.
    struct PadVibration {
        u16 mStart;
        u16 mEnd;
        u16 mTime;  // frames; 0 for none
    };

    // The mode-0 handlers.
    virtual void actStand();
    virtual void actHeavyStand() { runHeavyStance(231, 480); }
    virtual void actWalk();
    virtual void actHeavyWalk() { runHeavyStance(226, 482); }
    virtual void actRun();
    virtual void actHeavyRun() { runHeavyStance(233, 489); }
    virtual void actJump();
    virtual void actHeavyJump();
    virtual void actJumpMove();
    virtual void actHeavyJumpMove();
    virtual void actFall();
    virtual void actRoll();
    virtual void actPoseEnterA();
    virtual void actPoseEnterB();
    virtual void actPoseLeave();
    virtual void actTurn();
    virtual void actGetUp();
    virtual void actWalkTo();
    virtual void actRunTo();
    virtual void actRunStop();
    virtual void actFaceAnchor();
    virtual void actAnchorStrafe();
    virtual void actAnchorStrafeFast();
    virtual void actAnchorShoot();
    virtual void actAnchorRecall();
    virtual void actAnchorFly();
    virtual void actAnchorArrive();
    virtual void actAnchorLand();
    virtual void actAnchorLeap();
    virtual void actAnchorDrop();
    virtual void actRopeLeap();
    virtual void actAnchorArriveAlt();
    virtual void actRopeGrab();
    virtual void actLand();
    virtual void actRopeReelIn();
    virtual void actRopeLand();
    virtual void actRopeHang();
    virtual void actRopeClimbUp();
    virtual void actRopeClimbDown();
    virtual void actRopeRetract();
    virtual void actAnchorFire();
    virtual void actRopeAttach();
    virtual void actLandSoft();
    virtual void actRopeClimbOnto();
    virtual void actAirThrowStart();
    virtual void actAirThrow();
    virtual void actOneShotA();
    virtual void actOneShotB();
    // The mode-1 handlers.
    virtual void actThrowAim();
    virtual void actThrowQuick();
    virtual void actShootStance();
    virtual void actShootStanceQuick();
    virtual void actShootEnd();
    virtual void actShootAlt();
    virtual void actShootTurn();
    virtual void actShootHold();
    virtual void actShootEndAlt();
    virtual void actFireReady();
    virtual void actFireReadyAnchor();
    virtual void actAnchorFireStance();
    virtual void actHookJump();
    virtual void actHookBrace();
    virtual void actHookThrow();
    virtual void actAimEnter();
    virtual void actAimHold();
    virtual void actAimEnterAlt();
    virtual void actAimHoldAlt();
    // The mode-2 handlers.
    virtual void actTake();
    virtual void actTakeWeaponHold();
    virtual void actTakeWeapon();
    virtual void actUseA();
    virtual void actUseB();
    virtual void actTakeLowHold();
    virtual void actTakeLow();
    virtual void actTakeHighHold();
    virtual void actUseC();
    virtual void actTakeHigh();
    virtual void actSwapWeapon();
    virtual void actSwapWeaponFull();
    virtual void actMountedGrip();
    virtual void actApproachRide();
    virtual void actBoard();
    virtual void actGetOff();
    virtual void actJumpOff();
    virtual void actMeleeA();
    virtual void actMeleeARepeat();
    virtual void actMeleeAEnd();
    virtual void actMeleeB();
    virtual void actMeleeBRepeat();
    virtual void actMeleeBEnd();
    virtual void actWarp();
    // The damage and death handlers; true once finished.
    virtual bool actDamageLight();
    virtual bool actDamageMedium();
    virtual bool actBlowOff();
    virtual bool actFallDown();
    virtual bool actDown();
    virtual bool actFlinchRandom();
    virtual bool actLavaHit();
    virtual bool actElectric();
    virtual bool actPushBackA() { return actPushBack(212); }
    virtual bool actPushBackB() { return actPushBack(214); }
    virtual bool actKnockBack();
    virtual bool actHardBlow();
    virtual bool actStagger();
    virtual bool actAcidHit();
    virtual bool actDieDown();
    virtual bool actDieHitAngle();
    virtual bool actDieCollapse();
    virtual bool actDieBlown();
    virtual bool actDieWater();
    virtual bool actDieEaten();
    virtual bool actDieDissolve();
    virtual bool actDieDissolveBlown();
    virtual bool actDieRagdoll();
    virtual bool actDieFadeOut();
    // The mode-5 handlers.
    virtual void actRideMech();
    virtual void actRidePose();
    virtual void actRideBoardPose();

    // The action predicates; each true only while the human acts normally (`mRno0` 1).
    /// Mode 1, action 1 or 2.
    virtual bool isThrowing() const;
    /// Mode 0, action 13.
    virtual bool isRolling() const;
    /// Mode 2, actions 17 to 20.
    virtual bool isInSpecialIdle() const;
    /// Mode 2, action 22.
    virtual bool isMeleeRushA() const;
    /// Mode 2, action 25.
    virtual bool isMeleeRushB() const;
    /// Mode 0, actions 69 to 71.
    virtual bool isRopeRetracting() const;
    /// Mode 0, action 71 or 37, in step 0.
    virtual bool isStartingAnchorAction() const;
    /// Mode 0, action 73.
    virtual bool isClimbingOnto() const;
    /// Mode 1, action 17 or 19.
    virtual bool isAiming() const;
    /// Into a vehicle: inside, no stage collision, no pushing or hits, no foot adjustment, the base plane
    /// reset; true.
    virtual bool hideInVehicle();
    /// Out of it: the stage collision and collision back, foot adjustment on; false.
    virtual bool showFromVehicle();

    // The arm device that turns energy into life; its variants wire it to the character's hooks.
    bool calibrexNeedsHeal() const;
    void calibrexStart();
    /// One healing frame; false once the device stops.
    bool calibrexTick();
    void updateCalibrex();
    /// Whether the device saves a player whose life `oldLife` a hit of `attack` has emptied.
    bool calibrexRescue(f32 oldLife, const cHitParam& attack);

    bool isCrouching() const { return (mStatus & kStatusCrouch) != 0; }
    bool isInMech() const { return (mStatus & kStatusInMech) != 0; }
    /// The weapon of slot 0 when it is a live weapon.
    uCharacter* getPrimaryWeapon() const;

    f32 mRappelClimbStartTimer = 0.0f;  // frames at the top of the rope
    ZeQuaternion mAnchorPullQuat = ZeQuaternion::identity();
    f32 mRunTurnTimer = 0.0f;       // frames
    f32 mAppearEffectTimer = 0.0f;  // frames of spawn protection left
    u8 mAnchorFlyKind = 0;
    f32 mAnchorYaw = 0.0f;  // radians: the swing's heading from the player think
    ZeVector3 mWarpPos;
    f32 mWarpAngle = 0.0f;   // degrees
    ZeVector3 mBoardOffset;  // the boarding place in the mech's space
    u32 mCalibrexRno = 0;
    f32 mCalibrexDecTimer = -1.0f;
    f32 mCalibrexIdleTimer = -1.0f;
    f32 mCalibrexBootTimer = -1.0f;
    f32 mCalibrexLifeOdd = 0.0f;
    f32 mCalibrexEnergyOdd = 0.0f;
    cPhysicsBody* mpRagdollBody[kRagdollBodyNum] = {};
    const rHavokConstraintLayout* mpRagdollLayout = nullptr;  // the shared set's
    cCharParam mCharParam;
    bool mIsEatEnd = false;
    s16 mGrenadeStockCnt = 0;
    u8 mIsLightEfcReq = 0;
    u8 mIsBlownDown = 0;
    bool mIsRideOffSpAct = false;
    f32 mIdleHookTimer = 0.0f;       // frames
    f32 mRideOffSpTimer = 0.0f;      // frames
    uOmC003* mpCompanion = nullptr;  // the player's; owned by the unit manager
    u8 mUpperRno = 0;                // the upper-body animation's step
    bool mIsSharedHeld = false;      // this human's request took the shared set's loads
    bool mIsClassHeld = false;       // this human's binding took its class set's loads
    f32 mMeleeSpeedUp = 0.0f;        // the melee speed-up value: each point adds 0.05 to the rush's speed

protected:
    enum HumanGait : u8 { GaitStand = 0, GaitWalking = 1, GaitRunning = 2 };
    /// A gait's turn in place: the layer-0 motions it starts from on each side of the target, its two turn
    /// motions, and whether a turn from the other turn starts at the mirrored frame.
    struct TurnRule {
        u16 mFromPositive[3];
        u16 mFromNegative[3];
        s32 mTurnPositive;
        s32 mTurnNegative;
        bool mIsMirrored;
    };
    /// Companions and enemies never mark their stand, walk and run busy.
    bool isBusyExempt() const;
    bool startTurnMotion(s32 motion, bool mirrored);
    /// A player-controlled, standing human that is no puppet turns when its target crossed to the other
    /// side; true when a turn started.
    bool updateTurnInPlace(const TurnRule& rule);
    bool isTurnPlaying(const TurnRule& rule) const;
    void runGaitAction(const TurnRule& rule, u8 category, HumanGait gait);
    void runHeavyStance(s32 motion, s32 crouchMotion);
    /// The run's turn-around toward the positive side or the other; false when none started.
    bool startQuickTurn(bool positive);
    void stopLayers(u32 first, u32 last);
    /// Busy with `motion` on layer 0 from the first step (and `category` unless -1); true, not busy, at
    /// its end.
    bool runMotionAction(s32 motion, f32 blend, u32 flags, s32 category);
    void runMoveTo(s32 motion, u8 category);
    // Weapon use.
    uWeapon* getUpperWeapon() const;
    uWeapon* getGrenadeWeapon() const;
    /// Ended, or standing at its last frame.
    bool isLayerDone(u32 layer) const;
    /// `motion` on `layer` when it plays another one or `restart` is set; 0xFFFF stops the layer.
    void playLayer(u32 layer, u16 motion, f32 blend, f32 start, u32 flags, bool restart);
    void stopUpperLayers();
    /// The firing table of `kind` on layers 4 to 7; a kind without one stops them.
    void setFireLayers(u32 kind, bool restart, u32 flags);
    /// False while the shot goes on; true, with firing cleared and the layers stopped, at its end.
    bool finishUpperFire();
    void updateFireLayers();
    void updateHookFireLayers();
    void updateRopeFireLayers();
    /// The reload motion of the primary weapon's class for the current action.
    u16 getReloadMotion() const;
    void runReloadLayer(u16 motion);
    void updateReloadLayers();
    void updateHookReloadLayers();
    void updateRopeReloadLayers();
    bool updateStanceReloadLayers();
    /// Turns toward `target`; true when facing it (always for a puppet).
    bool faceTarget(const ZeVector3& target);
    bool isShootReady() const;
    s16 getUpperReaction() const;
    /// Stops, busy, step 1 and `motion` (none for -1) on layer 0.
    void startStance(s32 motion, f32 start, u32 flags);
    void runShootStance(bool quick);
    void runShootEnd(bool lastFrame);
    u16 getShootAltElevation(s16 reaction) const;
    void runAimEnter(s32 motion, s32 crouchMotion, f32 standStart);
    void runAimHold(s32 motion, s32 crouchMotion, f32 start);
    s32 getThrowMotion() const;
    /// The grenade of slot 1 leaves with throw style `style` toward the shot target.
    void releaseGrenade(u8 style);
    /// Number 14 of the wire bank, for the human.
    void stopWireSound();
    /// A wire sound of the human, at the anchor when asked.
    void playWireSound(s32 number, bool onAnchor);
    // Mode 2 and 5.
    /// Stopped, and from the first step busy with `motion` (none for -1) and the category; false later.
    bool startUse(s32 motion, u32 flags, u8 category);
    void endUseAtMotionEnd();
    /// Layer 0 frozen and not busy from `frame` on.
    void freezeFromFrame(f32 frame);
    s32 getTakeWeaponMotion() const;
    void runUse(s32 crouch, s32 pistol, s32 other);
    /// Both collision off flags: no pushing, no hits.
    void setCollisionOff(bool off);
    void runJumpOff(const PadVibration& soft, const PadVibration& hard);
    /// A melee node on or off with `record`; a puppet's only off.
    void setMeleeNode(s32 index, bool on, const cHitParamRecord& record);
    void runMeleeStart(s32 motion, const cHitParamRecord& record, bool freeze);
    void runMeleeRepeat(s32 motion, const cHitParamRecord& record, bool effects);
    void runMeleeEnd(const cHitParamRecord& record);
    // The anchor and the rope.
    /// Toward `mTargetPos` with step 64; not for enemies or puppets.
    void faceRope();
    bool isRopeBusyExempt() const;
    /// The orientation without its tilt.
    void uprightYaw();
    /// Arriving with `motion`, frozen and not busy from `freezeFrame`; `outside` marks the position
    /// driven from outside.
    void runArrive(s32 motion, f32 freezeFrame, bool outside);
    /// The rope shortens by 1, and by 5 more while the ground below the hook is within the rope and 180.
    void reelRope();
    /// From joint 19 to the hook.
    f32 getHandToHook() const;
    void hangOnRope();
    /// Busy (unless exempt) from the first step; `motion` on layer 0 when it plays another one.
    void startRopeMotion(s32 motion);
    /// Step 3 of the flight: the contacts, the time and the direction.
    void updateAnchorFlight(const ZeVector3& hook);
    /// The placement by the flight's end kind.
    void endAnchorFlight(u8 kind, const ZeVector3& hook);
    /// Whether the segment to `target` meets the stage; the point in `hit`.
    bool placeOnSegment(const ZeVector3& target, ZeVector3& hit) const;
    /// 200 under the hook unless a physics ray there is blocked (kind 4 then).
    void placeBelowHook(const ZeVector3& hook);
    /// Step 4: under a ceiling hook, a kind-1 placement when the human is pressed against it.
    void settleAnchorFlight(const ZeVector3& hook);
    /// Upright, motion 166 and not busy.
    void finishAnchorFlight();
    /// Facing the hook, `motions` on layers 0 and 1 (negative and positive side) weighted by the move.
    void runAnchorStrafe(const u16 (&motions)[4]);
    /// Off the rope into the air: jump state 2 at `upSpeed` with `motion`, or 228 from `heavyStart` with a
    /// heavy weapon.
    void leaveRope(f32 upSpeed, s32 motion, f32 heavyStart);
    /// The landing after `leaveRope`; true, not busy, at its end.
    bool updateRopeLanding();
    /// Actions 13 and 15 of mode 1: off the hook at motion 158's end and into a fall.
    void runHookJump(bool throwing);
    void updateGaitLayers(HumanGait gait, bool keepFrame);
    void updateUpperLayers(HumanGait gait, bool keepFrame);
    /// Layer `layer` has ended its motion or plays none that its lists hold.
    bool isLayerEnded(u32 layer) const;
    /// A damage reaction's result: once `ended`, the busy bit clears, so the next action may be asked for.
    bool endReactionWhen(bool ended);
    /// Once layer 0 has ended: no longer busy, and a puppet goes back to moving; true then.
    bool endBusyAction();
    /// The first step of a handler: busy, step 1, damage category, no speed and `motion` on layer 0; false
    /// in the later steps.
    bool beginHandler(s32 motion, f32 blend, u32 flags);
    /// The horizontal speed of a blow by the active hit: its direction times its power (at most 2000) plus
    /// 500, times 1/65 for the player and 0.02 for the others; none without an active hit.
    void applyBlowOffSpeed();
    // The active hit's direction and power; zero without one.
    ZeVector3 getHitDirection() const;
    s32 getHitPower() const;
    /// The yaw difference toward the position plus the hit direction.
    f32 getHitYaw() const;
    /// Layer 0 the body motion (front or back of the hit), layer 1 the side one, `crouch` for both while
    /// crouching (unless it is `kNoMotion`); true when layer 0 ends.
    bool runFlinch(u16 front, u16 back, u16 sideNeg, u16 sidePos, u16 crouch);
    /// Into the air by the hit: `motion`, upward speed 20, facing the hit (turned half round on request).
    void launchByHit(u16 motion, f32 start, bool halfTurn);
    /// On landing: stopped, the pad vibration and `motion`; false in the air.
    bool landBlown(u16 motion);
    /// Lying after a fall: protected, then the down timer; true once it is out (with the get-up requested
    /// unless `checkDying` finds the human dying).
    bool runLying(bool enemyProtected, bool checkDying);
    /// The magma effect and sound at the lava surface while in lava.
    void requestLavaEffect();
    bool runDissolve();
    /// Pushed back by the hit with `motion`; true at its end.
    bool actPushBack(s32 motion);
    /// The dying replay: busy, `motion` on layer 0 again each time it ends, for 8 frames or 3 replays
    /// (counted in `mTimer1`, from 0 whenever the motion starts or, with `alwaysCount`, at the first step),
    /// the muteki timer at least 0 and the dying flag off; then the timer at most -1, the flag on and
    /// death action `next`.
    void replayDying(u16 motion, bool alwaysCount, u16 next);
    /// The work of every damage and death frame, and of their first step.
    void beginDamageStep();
    /// The hand on the rope falls with gravity and stays on the sphere of the rope's length.
    void swingOnRope();
    bool hasHeavyWeapon() const;
    struct JumpRule;
    /// Take-off, air and landing by the rule's steps 0 to 3.
    void runJump(const JumpRule& rule);
    /// A landing that starts on the ground.
    void runLanding(s32 soft, s32 hard);
    /// The soft or hard landing by the jump's last vertical speed, its vibration and effect.
    void landWith(s32 soft, const PadVibration& softVib, s32 hard, const PadVibration& hardVib,
                  bool deepOnly);
    /// The take-off or landing effect at the position.
    void requestJumpEffect(bool landing, bool deepOnly);
    // The frame's steps after the mode.
    void updateCrouchCollision();
    void updatePrimaryWeapon();
    void updateBodyNode();
    void updateUpperJointFlag();
    void updateAppearEffect();
    void updateRideOff();
    u32 getHitEffect() const;
    void playCommonSeAt(s32 number, const ZeVector3& position);

private:
    /// Hit node `index` (none below 0) for the human to switch; null without one, and for a puppet, whose
    /// node goes off instead.
    cHitTree::Node* ownHitNode(s32 index);

    static const WaterProbe kWaterProbes[3];
};
