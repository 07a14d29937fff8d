#pragma once
// The blade mech: a hovering mech with two arm blades that grow with its attack motions, a vulcan, two arm
// guns, four shot mounts and a lock-on search of its own; two rings on its body spin while it is controlled.
#include "RigantModel.h"

class uCtrlCamera;

class uRg07 : public uRigant {
    ZE_CLASS(uRg07, uRigant)
public:
    static constexpr const char* kBank = "RG\\RG07\\RG_0700";
    static constexpr u32 kLockStage = 0x622;
    static constexpr u32 kClassId = 0x02070000;
    static constexpr u32 kBladeNum = 2;  // 0 the left blade, 1 the right
    static constexpr u32 kRingNum = 2;
    static constexpr f32 kBladeMin = 500.0f;
    static constexpr f32 kBladeMax = 4000.0f;
    static constexpr f32 kLockOnTime = 60.0f;
    static constexpr u32 kTrailLink = 0x20000000;
    static constexpr u32 kBlurLink = 0x40000000;
    static cResMan sResMan;

    uRg07();
    ~uRg07() override;

    static RigantModelFiles files();
    /// The class set, the common set and the shells; also called by the staff-roll screen.
    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void resetParts() override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    /// Nothing in a demo; otherwise the start action, the body effect, the blades and their units.
    void init() override;
    void update() override;
    void afterTransform() override;

    // The hover.
    /// `mCalcSpeed` into `mSpd` through the smoothed `mLocalSpeed`.
    void updateHoverMove();
    void updateBoostSe();
    void updateEngine();
    /// The direction class of the move vector: 0 ahead, 1 behind, 2 and 3 the sides.
    u32 getMoveDirClass() const;
    void rotateRing() override;
    /// The body turned 90 % toward the target, the joints recomputed.
    void aimBody();

    // Actions.
    void dispatchAction() override;
    bool actWait() override;
    /// The hover drift of action 1.
    void actWalk() override;
    /// The rise of action 3, held until the controller ends it.
    void actJump() override;
    /// The drop of action 10, held until the controller ends it.
    void actFall() override;
    void actPose131();
    void actMoveEnd();
    bool dieStandard() override;
    /// The blade, follow-up and charge attacks of mode 1.
    void modeHandler1() override;

    // The blades, the effect units and the guns.
    /// The blades by the layer-0 motion's event bits.
    void updateBlades();
    /// The blade trails, blurs, arm effects and arm particles of the start.
    void createEffectUnits();
    void startArmEffects();
    void startArmParticles();
    /// The target position and unit the guns aim at, within `angle` degrees of `mShootTargetPos`.
    cUnit* chooseTarget(f32 angle, ZeVector3& position) const;
    /// Arm gun 0 (joint 17) or 1 (joint 13).
    void fireArmGun(u32 gun);
    /// Shot mount 0-3: 0 and 2 from joint 17, 1 and 3 from joint 13.
    void fireShotMount(u32 mount);
    /// A lock-on search of 60 frames, unless one runs or its cool-down does.
    void requestSearchLockOn();
    void updateSearchLockOn();
    void updateLockOn();

    // The per-model answers.
    bool suppressesCtrlFlag19() const { return true; }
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
    bool skipsSeqHit(u32 code) const { return code == 19 || code == 20; }
    f32 getTargetRange() const { return 50000.0f; }
    f32 getBladeTimeScale(u32 kind) const override;
    /// A lethal hit leaves the mech alive: on stage 0x622 while no live model 42 fights, elsewhere while
    /// user word 11 is set.
    bool keepsAliveOnLethalHit() const;
    bool isAttackWithLock() const;
    bool isAttack14() const { return isAction(1, 14); }
    bool isAttack15() const { return isAction(1, 15); }
    /// A blade swing or an arm pose runs.
    bool isExState15() const override { return isAttackWithLock(); }
    /// The arm poses of (1, 14) and (1, 15).
    bool isExState16() const override { return isAttack14(); }
    bool isExState17() const override { return isAttack15(); }
    void onPublicReq0() override;
    void keepPilotedEffects() override;
    s32 getBodyHitNode() const override { return 21; }
    bool hasSubAction2() const override { return (mShotReq & kShotValcan) != 0; }
    void clearSubAction2() override { mShotReq &= u8(~kShotValcan); }
    /// The vulcan: two shells from the muzzle pair of `mValcanSide`, then the side toggles.
    void runSubAction2() override;
    void updateModelTimer2() override;
    bool canFireValcan() const { return mValcanInterval <= 0.0f; }
    void requestValcan();
    bool isVulcanReady() const override { return canFireValcan(); }
    /// In the battle mode with a blade action running.
    bool isBladeAttack() const override {
        return mRno1 == 1 && ((mRno2 >= 7 && mRno2 <= 12) || mRno2 == 14 || mRno2 == 15);
    }
    void startVulcan() override { requestValcan(); }
    BladeRequests getBladeRequests() override;
    void setHoverDashThrust(u32 direction) override;
    void updateHoverDashThrust(u32 direction) override;
    void onFlinchStart(u32 directionClass) override;
    void onFlinchUpdate() override;
    void onHeavyStart(bool flag) override;
    void onHeavyUpdate() override;

    // Fields.
    bool mIsRiseEndReq = false;
    bool mIsRiseEnd = false;
    bool mIsDropEndReq = false;
    bool mIsDropEnd = false;
    bool mIsBlurAppearReq = false;  // read and cleared by its blurs
    bool mIsBlurOffReq = false;
    bool mIsArmEfc = false;
    bool mIsArmPtclEfc = false;
    u8 mHoverEfcDir = 0;  // 0-3
    bool mIsHoverSe = false;
    u8 mValcanSide = 0;  // the muzzle pair that fires next
    bool mIsBladeOn[kBladeNum] = {};
    bool mIsLockOn = false;
    bool mIsSearchLockOnReq = false;
    bool mIsBladeAppearReq[kBladeNum] = {};  // read and cleared by the blade trails
    bool mIsBladeOffReq[kBladeNum] = {};
    bool mIsBladeBlurAppearReq[kBladeNum] = {};
    bool mIsBladeBlurOffReq[kBladeNum] = {};
    f32 mRingCnt[kRingNum] = {};  // this frame's turn, 12-bit units
    f32 mRingInc[kRingNum] = {};  // 0-16
    u32 mBladeParamType = 0;      // 0-2, of the running attack
    f32 mBladeLength = kBladeMin;
    f32 mSearchLockOnTimer = 0.0f;
    f32 mSearchLockOnInterval = 0.0f;
    f32 mOffTimer = 0.0f;
    f32 mValcanInterval = 0.0f;
    f32 mHitScrEfcInterval = 0.0f;
    ZeVector3 mCalcSpeed;    // target hover velocity in the mech's frame
    ZeVector3 mLocalSpeed;   // smoothed velocity in the mech's frame, y vertical
    RigantEngineSe mEngine;  // its level is the published "mAccele"
    s32 mAccele = 0;         // 0-1023

private:
    static constexpr u8 kShotValcan = 0x80;
    /// The rise and the drop: `motions` of their three steps, `effect` on `link`, `ended` the handshake.
    void riseOrDrop(const u16 (&motions)[3], u32 effect, u32 link, bool rising);
    /// The drift's target velocity from the move vector at `mHoverAcc`.
    void applyDriftSpeed();
    void bladeAttack();
    void followUpAttack();
    void chargeAttack();
    /// The muzzle at `joint`: its world position plus 50 along the mech's facing.
    ZeVector3 getMuzzle(u32 joint) const;
    void requestOnMech(u32 id, u32 link);
    /// The nearest live enemy mech of line 12; null when none.
    uCharacter* findNearestEnemyMech() const;
    void explode();
    void releaseLock(uCtrlCamera* camera);
};
