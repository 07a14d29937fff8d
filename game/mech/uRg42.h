#pragma once
// The largest mech: a boss that floats over its arena in four body modes, with arm guns, a spread shot,
// missile launchers, mines, homing lasers and the two weapons its creature partner hands it; a guard
// shield and a barrier; ten parts, five of them covers over blades that its cast-off blows away; twelve
// shield plates about it and a death camera. Placement word 11 non-zero makes it an ordinary unit.
#include "RigantModel.h"

class uRg42 : public uRigant {
    ZE_CLASS(uRg42, uRigant)
public:
    static constexpr u32 kSynchroBlade = 0x1000000;
    static constexpr u32 kClassId = 0x02420000;
    static constexpr u32 kPartNum = 10;
    static constexpr u32 kBladeNum = 5;
    static constexpr u32 kModeNum = 4;
    static constexpr u32 kUseWord = 11;
    static constexpr u32 kPlateNum = 12;
    static constexpr f32 kBladeLength = 1500.0f;
    static constexpr const char* kBankName = "RG\\RG42\\RG_4200";
    static cResMan sResMan;
    /// The think's weapon kinds of `isWeaponReady`.
    enum Weapon : u32 {
        WeaponGun0,
        WeaponGun1,
        WeaponMissile,
        WeaponSpread,
        WeaponSlot4,
        WeaponSlot5,
        WeaponHoming,
        WeaponMine
    };

    uRg42();
    ~uRg42() override;

    static RigantModelFiles files();
    /// The class set and the sets of what the mech creates; also the staff-roll screen's preload.
    static bool requestResources();
    static void releaseResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void resetParts() override;
    void init() override;
    void update() override;
    void afterTransform() override;

    /// Placement word 11 is 0: the stage boss.
    bool isBossUse() const { return getUserWork(kUseWord) == 0; }

    // The per-model answers.
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    s32 getBodyHitNode() const override { return 27; }
    bool hasBossGauge() const override { return isBossUse(); }
    bool isGuarding() const override { return mIsGuard; }
    bool clearRiseEnd() {
        mIsRiseEndReq = mIsRiseEnd = false;
        return false;
    }
    bool clearRiseEnd2() { return clearRiseEnd(); }
    bool isRiseEndReq() const override { return mIsRiseEndReq; }
    void requestRiseEnd() override { mIsRiseEndReq = true; }
    bool isRiseEnd() const override { return mIsRiseEnd; }
    void setRiseEnd() override { mIsRiseEnd = true; }
    bool clearDropEnd() {
        mIsDropEndReq = mIsDropEnd = false;
        return false;
    }
    bool clearDropEnd2() { return clearDropEnd(); }
    bool isDropEndReq() const override { return mIsDropEndReq; }
    void requestDropEnd() override { mIsDropEndReq = true; }
    bool isDropEnd() const override { return mIsDropEnd; }
    void setDropEnd() override { mIsDropEnd = true; }
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;

    // Parts, hits, survival and death.
    /// Part `part`'s display group: 0 intact, 1 damaged, 2 removed.
    void setPartDisplay(u32 part, u8 state);
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    void breakParts() override;
    void updateBrokenPartSmoke() override;
    void checkMovePartsBreak() override;
    void checkJumpPartsBreak() override;
    void checkDurabilityPartsBreak() override;
    void onPublicReq0() override;
    void keepPilotedEffects() override;
    /// The sound and spark of a hit on the guard shield node or another.
    void onAttackHitEffect(cHitTree::Node* node);
    void onHit(cHitTree::Node* node) override { onAttackHitEffect(node); }
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    /// The guard shield node or the guard; a projectile against the guard ratio, raising the barrier.
    bool isHitBlocked(u32 node, const cUnit* attacker) const;
    bool ignoreHitNode(u32 node, const cUnit* attacker) const override {
        return isHitBlocked(node, attacker);
    }
    /// Only after the cast-off, and only attack bit 13 or 33, kills; else life 1 and the barrier.
    bool keepsAliveOnLethalHit(u32 flags, u32 flags2);
    bool survivesKill(u32 flags, u32 flags2) override { return keepsAliveOnLethalHit(flags, flags2); }
    bool dieStandard() override;
    void updateDeathCamera();

    // Actions and movement.
    void dispatchAction() override;
    void modeHandler1() override;
    void startHoverMove(u32 kind);
    void accelerateHoverMove(u32 kind);
    /// The move vector turned by the yaw plus a half turn, times `mHoverAcc`, into `mCalcSpeed`.
    void setHoverCommand();
    void updateHoverSpeed();
    bool dmgFlinchLong() override { return hitReaction(false); }
    bool dmgHeavy() override { return hitReaction(true); }
    void aimBody();
    void updateBodyNodes();
    void updateBladeNodes();
    void startHoverDashEffect() override;
    void updateHoverDashEffect() override;
    void updateJets();
    void updateLayer3Pose();
    void updateEngineSe() override;
    bool takeBarrierRequest() override;
    BladeRequests getBladeRequests() override;

    // Weapons, guard and the think's interface.
    void updateShots();
    /// A shell from `start` to `target` moved by up to 100 on each axis, with its sound.
    void fireScatterShot(const ZeVector3& start, ZeVector3 target);
    void fireArmGun(u32 gun);
    void fireSpread();
    void fireMissiles();
    void updateMissileSeries();
    void fireMines();
    void fireHomingLasers();
    void fireCarried(u32 slot);
    /// The weapons' ready timers.
    void updateReadyTimers();
    void updateGuard();
    /// The first live creature partner not in a demo; null for none.
    uCharacter* findPartner() const;
    bool isPartnerLive() const;
    bool isWeaponReady(u32 kind) const;
    /// More than six of the ten parts broken.
    bool isHalfBroken() const;
    bool isIntMineReady() const { return mIntMineInterval <= 0.0f; }
    /// Another model-42 mech runs or has asked for a special action.
    bool isOtherSpecialActive() const;
    void requestPartnerWeapon(u32 slot);
    void startCastOff();
    void setHomingTargetPos(s32 mode);
    void addIntMineInterval();

    // Fields, in the model's order.
    u8 mMode = 0;
    u8 mHopeMode = 0;
    bool mIsUpdateHit = false;
    bool mIsRiseEndReq = false;
    bool mIsRiseEnd = false;
    bool mIsDropEndReq = false;
    bool mIsDropEnd = false;
    bool mIsCastOff = false;
    bool mIsCastOffBgmReq = false;
    bool mIsCastOffBgm = false;
    bool mIsArmSmoke[2] = {};
    bool mIsJetEfcLegR = false;
    bool mIsJetEfcLegL = false;
    bool mIsJetEfcLegC = false;
    bool mIsJetEfcArmR = false;
    bool mIsJetEfcArmL = false;
    bool mIsGuard = false;
    bool mIsGuardEfc = false;
    bool mIsHitReact = false;
    mutable bool mIsBarrierReq = false;  // raised by the blocks; the barrier object clears it
    u8 mIntMissileNum = 0;
    u8 mIntMissilePod = 0;
    bool mIsBladeAppearReq[kBladeNum] = {};
    bool mIsBladeBlurAppearReq[kBladeNum] = {};
    bool mIsBladeBlurOffReq[kBladeNum] = {};
    f32 mBladeLength = kBladeLength;
    f32 mCastOffBgmTimer = 0.0f;
    f32 mMoveBodyCalcRatio = 0.0f;
    f32 mDieRotY = 0.0f;
    f32 mMissileInterval = 0.0f;
    f32 mMineInterval = 0.0f;
    f32 mHomingLaserInterval = 0.0f;
    f32 mSpreadInterval = 0.0f;
    f32 mShotInterval[2] = {};
    f32 mOffTimer = 0.0f;
    f32 mUpdateHitInterval = 0.0f;
    mutable f32 mBarrierTimer = 0.0f;
    f32 mIntMineInterval = 0.0f;
    f32 mGuardTimer = 0.0f;
    f32 mIntMissileInterval = 0.0f;
    ZeVector3 mCalcSpeed;
    ZeVector3 mHomingTargetPos;
    RigantEngineSe mEngine;  // the published "mAccele" is its level

private:
    /// Sound `se` of bank 0 on the mech, at `joint` (-1: its position).
    void playSe(s32 se, s32 joint = -1);
    void stopSeOfMech(s32 se);
    void requestEffectKind6OnMech(u32 id, u32 synchro);
    void spawnPlates();
    void spawnBarrier();
    /// Motion `motion` on layer 0: 5 interpolation frames from frame 0 at `mBaseMotSpd`.
    void play(u16 motion, u32 attr = 4);
    /// The move actions' 10-frame cycle of the busy bit; `start` begins it. Each time it runs out 10 is
    /// added back, or with `restart` the timer is set back to 10.
    void offCycle(bool start, bool restart = false);
    void turnToTarget42();
    // The mode-0 routines.
    void actWait42(bool plain);
    void actHoverMove();
    void actHoverMoveEnd();
    void actTurn42();
    void actRise(bool rise, bool straight);
    void actRiseEnd(u16 mode0, u16 others);
    void actForwardDash();
    void actDashEnd();
    void actSideMove();
    void actChangeMode(u8 mode);
    void actPose70();
    void actGuardPose(bool second);
    void actPose158();
    void actPoseStill(u16 motion);
    // The mode-1 routines.
    void actMove1(u8 action);
    void actPoseHalf(u16 motion, f32 split, bool second);
    void actSpecialA();
    void actSpecialB();
    void actCharge(bool b);
    void actPoseUntilEnd(u16 motion);
    void actBladeAttack(u16 motion);
    void actHoverPose75();
    bool hitReaction(bool heavy);
    ZeVector3 jointPos(u32 joint) const;
    f32 difficultyValue(f32 d0, f32 d1, f32 d2, f32 d3, f32 other) const;
};
