#pragma once
// The large boss mech of model 41: it glides, drills and stuns at close range, deflects projectiles with a
// chance-based barrier, walks routes with its own loop sounds and commands a squad of fourteen moving
// pillars; its frame, resources, damage and part breaks, and the facts its enemy think reads and writes.
#include "RigantModel.h"

class uOmMovePillar;
class rSoundRequest;

class uRg41 : public uRigant {
    ZE_CLASS(uRg41, uRigant)
public:
    static constexpr const char* kBank = "RG\\RG41\\RG_4100";
    static constexpr u32 kClassId = 0x02410000;
    static constexpr u32 kPartNum = 8;
    static constexpr u32 kPillarNum = 14;
    static constexpr u32 kFormationMax = 7;
    static cResMan sResMan;

    uRg41();
    ~uRg41() override;

    static RigantModelFiles files();
    static bool requestResources();
    /// The summoned sentries' resource set: the creatures' code, which sits above the mechs, gives these.
    static bool (*spRequestSummoned)();
    static void (*spReleaseSummoned)();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    void init() override;
    void update() override;
    /// The loop sounds of the glides, the route, the stun gun and the drill, in place of the base's.
    void updateEngineSe() override;

    // The battle gate.
    /// An enemy starts 5 frames after the trial battle or stage 0x612 allows it, on any other stage at once;
    /// never while the system holds bit 27.
    bool isBattleStarted() const;
    /// The enemy's stage allows the battle: at once in the trial battle or away from stage 0x612, there
    /// once the mission's ready bit is set.
    bool isBattleAllowed() const;

    // Damage.
    /// Hits from another mech counted up to 30; forgotten 40 frames after the last.
    f32 filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 value) override;
    /// The barrier: a projectile's hit on the living mech is cancelled when the guard ratio beats the roll.
    bool isHitBlocked(u32 node, const cUnit* attacker) const;
    bool ignoreHitNode(u32 node, const cUnit* attacker) const override {
        return isHitBlocked(node, attacker);
    }
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    /// The part of the hit node takes the damage unless broken; always true.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    void breakParts() override;
    void updateBrokenPartSmoke() override;
    void checkMovePartsBreak() override;
    void checkJumpPartsBreak() override;
    void checkDurabilityPartsBreak() override;
    void requestDeathExplosion() override;
    /// Motion 123; every part still whole loses its life so that it breaks off.
    void startDeathMotion() override;
    void resetParts() override;
    /// Part `part`'s display group: state 0 shows it, any other state hides it.
    void setPartDisplay(u32 part, u8 state);

    // The per-model answers.
    s32 getWalkMotion() const override { return 37; }
    s32 getRunMotion() const override { return 37; }
    s32 getTurnMotion() const override { return 0; }
    u16 getWalkMotionBase() const override { return 37; }
    u16 getRunMotionBase() const override { return 37; }
    u16 getMoveMotionFront() const override { return 37; }
    u16 getMoveMotionBack() const override { return 40; }
    u16 getMoveMotionSideNeg() const override { return 43; }
    u16 getMoveMotionSidePos() const override { return 46; }
    bool hasWalkSpeed() const override { return rigant_model::returnTrue(); }
    bool hasRunSpeed() const override { return rigant_model::returnTrue(); }
    void applyWalkSpeed(const ZeVector3& direction) override { mSpd = direction * 50.0f; }
    void applyRunSpeed(const ZeVector3& direction) override { mSpd = direction * 100.0f; }
    u32 getShockEffectId() const override { return 23; }
    s32 getBodyHitNode() const override { return 18; }
    f32 getBodyHitInterval() const override { return 15.0f; }
    bool hasBreakableParts() const override { return rigant_model::returnTrue(); }
    u32 getPartsNum() const override { return kPartNum; }
    bool isArmourNodeKind(u32 node) const override { return node == 0 || node == 1; }
    s32 scaleArmourDamage(s32 damage, bool flag) const { return flag ? damage : s32(f32(damage) * 1.5f); }
    bool hasBossGauge() const override { return rigant_model::returnTrue(); }
    bool isBossModel() const { return rigant_model::returnTrue(); }
    bool canTurnToTarget2() const { return !mIsNotTargetMove && (mStatus & kStatusDamageKeep) == 0; }
    bool canMoveToTarget() const override { return !mIsNotTargetTurn && (mStatus & kStatusDamageKeep) == 0; }
    bool isDrillAction() const { return mRno1 == 1 && mRno2 >= 2 && mRno2 <= 4; }
    /// The drill's special-state group runs with attacks 2 to 4.
    bool isExState10() const override { return isDrillAction(); }
    bool clearDrillEnd() {
        mIsDrillEndReq = mIsDrillEnd = false;
        return false;
    }
    bool clearDrillEnd2() { return clearDrillEnd(); }
    bool isDrillEndReq() const override { return mIsDrillEndReq; }
    void requestDrillEnd() { mIsDrillEndReq = true; }
    bool isDrillEnd() const override { return mIsDrillEnd; }
    void setDrillEnd() override { mIsDrillEnd = true; }
    bool isGuardBreakReq() const { return mIsGuardBreakArm || mIsGuardBreakBody; }
    bool clearGuardBreakReq() {
        mIsGuardBreakArm = mIsGuardBreakBody = 0;
        return false;
    }
    /// A guard break is the reaction the enemy think starts, and lowers, at its next step.
    bool hasReactionB() const override { return isGuardBreakReq(); }
    void clearReactionB() override { clearGuardBreakReq(); }
    void onTurnGait(bool restart) override {
        (void)restart;
        mIsRouteTurnSeReq = true;
    }
    void onWalkGait(bool restart) override {
        (void)restart;
        mIsRouteMoveSeReq = true;
    }
    void onRunGait(bool restart) override {
        (void)restart;
        mIsRouteMoveSeReq = true;
    }
    void requestImpactEffect(const ZeVector3& position, const ZeVector3& direction) override;

    // The weapons' readiness and the pillar squad, as the think asks them.
    void updateWeaponTimers();
    /// Type 2 the grenades, 3 the missiles, 4 the mine, 5 the vulcan; false for any other type.
    bool isWeaponReady(s32 type) const;
    bool isStangunReady() const { return mStangunInterval <= 0.0f; }
    bool isMissileDanceReady() const { return mMissileDanceActInterval <= 0.0f; }
    u8 isPart2Broken() const { return mIsPartsBreakEnd[2]; }
    /// The slots of pillars that are no longer alive emptied.
    void forgetDeadPillars();
    /// Formation `no` (7 at most) for every live pillar, and the sound lock reset.
    void setPillarFormation(u32 no);
    void retreatPillars();
    /// Every live pillar stands in its place (true without live pillars).
    bool arePillarsArrived() const;
    /// Every live pillar is home (true without live pillars).
    bool arePillarsRetreated() const;

    // Moves and close attacks.
    /// Actions 144-147 the fixed-direction glides, 148-151 their ends, 152 the standing turn; 17, 128-130
    /// and 132-134 the mech's own; the rest as the base.
    void dispatchAction() override;
    /// The glide on two layers weighted by the move vector.
    void actWalk() override;
    /// The turn on the spot: the class yaw steps 16 a frame toward the goal, the mech takes it on arrival.
    void actTurn();
    void actRouteMove() override;
    /// Actions 144-147 and the fast glide 133.
    void actFixedGlide();
    /// Actions 132, 134 and 148-151: the end motion while the speed decays.
    void actGlideEnd();
    void actStandingTurn();
    /// Poses 80, 112 and 113.
    void actOneShot(u32 pose);
    void modeHandler1() override;
    /// The guard-break reactions 16 and 17; the rest as the base.
    void modeHandler3() override;
    /// New hit ids for the drill nodes every 10 frames and the stun node every 3 while they run.
    void rearmHitNodes();

    // The launchers, from the shot-request bits.
    /// The shot requests taken, the vulcan and missile-dance steps and the hit re-arming.
    void updateShots();
    /// Two volleys of three grenades from joints 40 and 41.
    void fireGrenades();
    /// Two missiles from the front joints, or the back ones for a target behind.
    void fireMissiles();
    /// The mine from joint 60, 200 behind it toward 400 behind.
    void layMine();
    /// One missile of a running dance every 5 frames.
    void updateMissileDance();
    /// One vulcan shell of a running burst when due, alternating sides.
    void runSubAction2() override;
    bool takeBarrierRequest() override;
    /// The unit direction from `from` to `to` within `minimumCos` of the horizontal facing.
    bool isInCone(const ZeVector3& from, const ZeVector3& to, f32 minimumCos) const;
    /// `aim` lifted by 100 for a target unit, by 200 for a tall mech; unchanged without one.
    static ZeVector3 liftAim(const ZeVector3& aim, const cUnit* target);

    // The squad, the barrier and the summons.
    /// The fourteen pillars of the squad from their record; a failed spawn leaves its slot empty.
    void createPillars();
    bool createBarrierObject();
    /// One summoned creature, controlled, of kind 9; false when none was made.
    bool summonCreature();
    /// The live summoned creatures outside demos.
    static s32 countSummons();

    // Fields.
    u8 mIsGuardBreakArm = 0;  // 1 when an arm part broke; the think reads other values as no break
    u8 mIsGuardBreakBody = 0;
    bool mIsDrillEndReq = false;
    bool mIsDrillEnd = false;
    u8 mIsDamageNotice = 0;  // the think byte: set by the enemy think on a flinch, a blow or a heavy hit
    mutable u8 mIsBarrierReq = 0;  // raised by the barrier's block; the barrier object clears it
    bool mIsRouteTurnSeReq = false;
    bool mIsRouteMoveSeReq = false;
    bool mIsRouteTurnSe = false;
    bool mIsRouteMoveSe = false;
    u8 mValcanSide = 0;  // 0 the right muzzle, 1 the left
    s8 mSetValcanNum = 0;
    bool mIsRouteMove = false;
    bool mIsRouteMoveEfc = false;
    bool mIsNotTargetMove = false;
    bool mIsNotTargetTurn = false;
    u8 mOMPCtrl = 0;
    u8 mFormationNo = 0;     // written and compared only by the think
    u8 mFormationNoNow = 0;  // written and compared only by the think
    s8 mSetMissileNum = 0;
    s16 mObjHitCnt = 0;     // recent hits from other mechs, at most 30
    s16 mObjNotHitCnt = 0;  // frames until they are forgotten
    u8 mIsBgmStarted = 0;
    f32 mStartDelay = 0.0f;  // frames waited since the battle was allowed, up to 5
    f32 mOffTimer = 0.0f;
    f32 mMineInterval = 0.0f;
    f32 mGranadeInterval = 0.0f;
    f32 mMissileInterval = 0.0f;
    f32 mValcanInterval = 0.0f;
    f32 mStangunInterval = 0.0f;
    f32 mWaitTimer = 0.0f;  // the think's
    f32 mDrillHitInterval = 0.0f;
    f32 mStangunHitInterval = 0.0f;
    f32 mMissileDanceInterval = 0.0f;
    f32 mMissileDanceActInterval = 0.0f;
    f32 mValcanRestTimer = 0.0f;
    u32 mOMPFormationNo = 0;  // 0-7
    f32 mOMPInterval = 0.0f;
    uOmMovePillar* mpOMP[kPillarNum] = {};  // not owned; null when dead or never made
    rSoundRequest* mpWeaponSe = nullptr;    // further slot 0 of the class set
    f32 mTurnYaw = 0.0f;                    // radians; the turn on the spot's stored yaw

protected:
    void start() override;
    void updateCollision() override;

private:
    /// `mBaseMotSpd`, times 0.7 with a broken move part.
    f32 getMoveSpeed() const;
    /// `mSpd` along the move vector turned by the yaw and a half turn, at `mHoverAcc`.
    void travel();
    /// The speed falls by a tenth a frame step, then a travel step.
    void decay();
    void beginGlideCycle();
    void endGlideCycle();
    void playGlideLoopSe();
    void swing(bool second);
    void drillCharge();
    void drillEnd();
    void aimedDrillCharge();
    void stunGun();
    void startDrillLoop();
    void startDrillDash();
    void startDrillStop();
    /// A local offset in the mech's frame.
    ZeVector3 toWorld(const ZeVector3& local) const;
    ZeVector3 jointPos(u32 joint) const;
    /// The target unit of a shot: on stage 0x612 the local player's character, for an enemy or with
    /// `anyControl`; else `mpTarget`.
    cUnit* getShotTarget(bool anyControl) const;
    /// The shot record of slot `slot` and request `bit` for the others' copies.
    void recordShot(u32 slot, u8 bit, const ZeVector3& fire, const ZeVector3& aim);
    /// The start delay counted once a frame while the battle is allowed and not started.
    void updateBattleGate(bool started);
    void updateBattleMusic(bool started);
    /// The route move's thrusters and its turning and moving loops.
    void updateRouteMove();
    /// Sound `loop` of the bank stopped; when `playing` was set the end sound plays once and it clears.
    void stopLoop(s32 loop, s32 end, bool& playing);
};
