#pragma once
// The on-foot human: the fighter base of every soldier, with its shared resource set, its six modes and
// their action tables, the crouch collision, the primary weapon's attachment and the online spawn
// protection.
#include "cCharParam.h"
#include "uFighter.h"

class cPhysicsBody;
class cResMan;
class uOmC003;

class uHuman : public uFighter {
    ZE_CLASS(uHuman, uFighter)
public:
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

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void afterJointUpdate() override;
    /// Layers 1 to 3 stop; layers 4 to 7 too, unless the change stays in mode 0 while the human fires,
    /// reloads or has its anchor out.
    void onActionChange() override;
    f32 getLavaDamage() const override { return -10000.0f; }
    u32 getCollisionMask() const override { return kCollisionMask; }
    /// While crouching, a contact of kind 3 or 6 above the crouch height is the human's own.
    bool acceptContact(const Contact& contact, const ZeVector3& ground) override;
    void onLightOn() override { mIsLightEfcReq = 1; }
    void onLightOff() override { mIsLightEfcReq = 0; }

    /// The shared set every human loads with its own, in order; false at the first failure.
    static bool loadSharedResources();
    /// Releases the shared set and the companion object's set.
    static void releaseSharedResources();
    static cResMan& getSharedResources();
    /// `releaseSharedResources` once per human (`mMomentFlag` bit 13).
    void releaseSharedResourcesOnce();

    u8 getBlownDown() const { return mIsBlownDown; }
    void setBlownDown(u8 value) { mIsBlownDown = value; }
    void setAppearEffectTimer(f32 frames) { mAppearEffectTimer = frames; }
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

    /// The two queries that keep a model-100 pick-up from being announced.
    virtual bool refusesPickupMessage() const { return false; }
    virtual bool refusesPickupMessage2() const { return false; }
    // The warp target.
    virtual void getUsePos(ZeVector3& out) const { out = mWarpPos; }
    virtual void setUsePos(const ZeVector3& position) { mWarpPos = position; }
    virtual f32 getUseAngle() const { return mWarpAngle; }  // degrees
    virtual void setUseAngle(f32 degrees) { mWarpAngle = degrees; }
    virtual bool canContinueUse() const { return false; }
    /// Asked when a movement message arrives without the word-40 hook bit; true runs `onStateHook`.
    virtual bool wantsStateHook() const { return false; }
    virtual void onStateHook() {}

    // The player's hooks; the families give them effect.
    virtual void onLeaveMech() {}
    virtual void onBoardMech() {}
    virtual void onReborn() {}
    virtual void onRespawn() {}
    virtual void onDeath() {}
    virtual void setTeamColour(u8 colour) { (void)colour; }
    /// 1 while the scope is up.
    virtual u8 getScopeState() const { return 0; }
    /// The scale of the analogue pad's axis `axis` (0, 1) for the scope's offsets, and whether it counts.
    virtual f32 getScopeScale(u32 axis) const {
        (void)axis;
        return 0.0f;
    }
    virtual bool isScopeAxisOn(u32 axis) const {
        (void)axis;
        return false;
    }
    /// The scope's two further camera values.
    virtual f32 getScopeValue(u32 index) const {
        (void)index;
        return 0.0f;
    }
    /// 1 while the aim is up.
    virtual u8 getAimState() const { return 0; }
    virtual void setZoom(bool on) { (void)on; }
    /// The on-foot soldiers' six views: near, far, their first-person pair and the two sniper views.
    const CameraViewParam* getCameraViewTable(u32& count) const override;

    u8 mEventSlot = 0;  // the event controller's table slot of a scripted human
    // The modes.
    void modeAction() override;
    void modeHandler1() override;
    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;
    void modeHandler5() override;
    /// Lets the anchor go and reels it in; false without an anchor weapon.
    virtual bool releaseAnchor();
    // The work after every mode-0 action.
    virtual void updateStanceReload() {}
    virtual void updateAnchorShot() {}
    virtual void updateUpperWeapon() {}

    // The mode-0 handlers.
    virtual void actStand() {}
    virtual void actHeavyStand() {}
    virtual void actWalk() {}
    virtual void actHeavyWalk() {}
    virtual void actRun() {}
    virtual void actHeavyRun() {}
    virtual void actJump() {}
    virtual void actHeavyJump() {}
    virtual void actJumpMove() {}
    virtual void actHeavyJumpMove() {}
    virtual void actFall() {}
    virtual void actRoll() {}
    virtual void actPoseEnterA() {}
    virtual void actPoseEnterB() {}
    virtual void actPoseLeave() {}
    virtual void actTurn() {}
    virtual void actGetUp() {}
    virtual void actWalkTo() {}
    virtual void actRunTo() {}
    virtual void actRunStop() {}
    virtual void actFaceAnchor() {}
    virtual void actAnchorStrafe() {}
    virtual void actAnchorStrafeFast() {}
    virtual void actAnchorShoot() {}
    virtual void actAnchorRecall() {}
    virtual void actAnchorFly() {}
    virtual void actAnchorArrive() {}
    virtual void actAnchorLand() {}
    virtual void actAnchorLeap() {}
    virtual void actAnchorDrop() {}
    virtual void actRopeLeap() {}
    virtual void actAnchorArriveAlt() {}
    virtual void actRopeGrab() {}
    virtual void actLand() {}
    virtual void actRopeReelIn() {}
    virtual void actRopeLand() {}
    virtual void actRopeHang() {}
    virtual void actRopeClimbUp() {}
    virtual void actRopeClimbDown() {}
    virtual void actRopeRetract() {}
    virtual void actAnchorFire() {}
    virtual void actRopeAttach() {}
    virtual void actLandSoft() {}
    virtual void actRopeClimbOnto() {}
    virtual void actAirThrowStart() {}
    virtual void actAirThrow() {}
    virtual void actOneShotA() {}
    virtual void actOneShotB() {}
    // The mode-1 handlers.
    virtual void actThrowAim() {}
    virtual void actThrowQuick() {}
    virtual void actShootStance() {}
    virtual void actShootStanceQuick() {}
    virtual void actShootEnd() {}
    virtual void actShootAlt() {}
    virtual void actShootTurn() {}
    virtual void actShootHold() {}
    virtual void actShootEndAlt() {}
    virtual void actFireReady() {}
    virtual void actFireReadyAnchor() {}
    virtual void actAnchorFireStance() {}
    virtual void actHookJump() {}
    virtual void actHookBrace() {}
    virtual void actHookThrow() {}
    virtual void actAimEnter() {}
    virtual void actAimHold() {}
    virtual void actAimEnterAlt() {}
    virtual void actAimHoldAlt() {}
    // The mode-2 handlers.
    virtual void actTake() {}
    virtual void actTakeWeaponHold() {}
    virtual void actTakeWeapon() {}
    virtual void actUseA() {}
    virtual void actUseB() {}
    virtual void actTakeLowHold() {}
    virtual void actTakeLow() {}
    virtual void actTakeHighHold() {}
    virtual void actUseC() {}
    virtual void actTakeHigh() {}
    virtual void actSwapWeapon() {}
    virtual void actSwapWeaponFull() {}
    virtual void actMountedGrip() {}
    virtual void actApproachRide() {}
    virtual void actBoard() {}
    virtual void actGetOff() {}
    virtual void actJumpOff() {}
    virtual void actMeleeA() {}
    virtual void actMeleeARepeat() {}
    virtual void actMeleeAEnd() {}
    virtual void actMeleeB() {}
    virtual void actMeleeBRepeat() {}
    virtual void actMeleeBEnd() {}
    virtual void actWarp() {}
    // The damage and death handlers; true once finished.
    virtual bool actDamageLight() { return false; }
    virtual bool actDamageMedium() { return false; }
    virtual bool actBlowOff() { return false; }
    virtual bool actFallDown() { return false; }
    virtual bool actDown() { return false; }
    virtual bool actFlinchRandom() { return false; }
    virtual bool actLavaHit() { return false; }
    virtual bool actElectric() { return false; }
    virtual bool actPushBackA() { return false; }
    virtual bool actPushBackB() { return false; }
    virtual bool actKnockBack() { return false; }
    virtual bool actHardBlow() { return false; }
    virtual bool actStagger() { return false; }
    virtual bool actAcidHit() { return false; }
    virtual bool actDieDown() { return false; }
    virtual bool actDieHitAngle() { return false; }
    virtual bool actDieCollapse() { return false; }
    virtual bool actDieBlown() { return false; }
    virtual bool actDieWater() { return false; }
    virtual bool actDieEaten() { return false; }
    virtual bool actDieDissolve() { return false; }
    virtual bool actDieDissolveBlown() { return false; }
    virtual bool actDieRagdoll() { return false; }
    virtual bool actDieFadeOut() { return false; }
    // The mode-5 handlers.
    virtual void actRideMech() {}
    virtual void actRidePose() {}
    virtual void actRideBoardPose() {}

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
    /// Entering a vehicle: the families hide the human.
    virtual void hideInVehicle() {}

    bool isCrouching() const { return (mStatus & kStatusCrouch) != 0; }
    bool isInMech() const { return (mStatus & kStatusInMech) != 0; }
    /// The weapon of slot 0 when it is a live weapon.
    uCharacter* getPrimaryWeapon() const;

    f32 mRappelClimbStartTimer = 0.0f;  // frames at the top of the rope
    ZeQuaternion mAnchorPullQuat = ZeQuaternion::identity();
    f32 mRunTurnTimer = 0.0f;       // frames
    f32 mAppearEffectTimer = 0.0f;  // frames of spawn protection left
    u8 mAnchorFlyKind = 0;
    ZeVector3 mWarpPos;
    f32 mWarpAngle = 0.0f;  // degrees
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

protected:
    /// The work of every damage and death frame, and of their first step.
    void beginDamageStep();
    /// The hand on the rope falls with gravity and stays on the sphere of the rope's length.
    void swingOnRope();
    bool hasHeavyWeapon() const;
    // The frame's steps after the mode.
    void updateCrouchCollision();
    void updatePrimaryWeapon();
    void updateBodyNode();
    void updateUpperJointFlag();
    void updateAppearEffect();
    void updateRideOff();

private:
    static const WaterProbe kWaterProbes[3];
};
