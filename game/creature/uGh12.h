#pragma once
// The hovering sentry: a body with a sweeping sight beam, two shield halves and one of two guns; it
// patrols point lists or keeps station, repositions around its target and fires bursts, and its formation
// kinds follow a drill mech, which carries and releases them.
#include "cCharParam.h"
#include "cHitParam.h"
#include "uGharl.h"

class uRg13;
class uVelderEffectLaserSight;

class uGh12 : public uGharl {
    ZE_CLASS(uGh12, uGharl)
public:
    static constexpr f32 kBlend = 10.0f;
    /// Values of `mPatrolKind` with a meaning of their own.
    enum Patrol : u8 { PatrolNone = 0, PatrolRoute = 0x63 };
    /// Look codes of a patrol point.
    enum Look : s32 { LookNone = 0, LookPlusZ = 1, LookPlusX = 2, LookMinusZ = 3, LookMinusX = 4 };
    /// One point of a patrol list; a look code of -1 ends the list.
    struct PatrolPoint {
        s32 mLook;
        s32 mX, mY, mZ;
    };
    static constexpr u8 kKindMax = 9;
    static constexpr u8 kPatrolListNum = 31;
    static constexpr u8 kPatrolKindMax = 30;
    static constexpr u8 kPassiveMode = 133;
    static constexpr u32 kShieldNodeFirst = 4, kShieldNodeLast = 7;
    static constexpr u32 kSightNode = 8;
    static constexpr u32 kAnchorNum = 4;
    static constexpr f32 kStuckTime = 30.0f;
    static constexpr f32 kDeathFrames = 85.0f;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[1];
    static const PatrolPoint* const sPatrolList[kPatrolListNum];
    /// The stage anchors of formation mode 3 by the carrier's stage index.
    static const ZeVector3 sAnchor[kAnchorNum];
    /// Shared by the sentries' thinks; zeroed by every constructor unless `sIsKeepTable` is set.
    static u8 sThinkTable[4];
    static u8 sThinkByte;
    static u8 sIsKeepTable;

    uGh12();
    /// The travel loop stopped and the class's sets released once.
    ~uGh12() override;

    /// The chain into `sResMan`, the common set and the two shell types; false at the first failure.
    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    /// The creature's pages, then "uGh12" with "Rg41 Param" and the set.
    void registerProperties(ZePropertyList& list) override;

    void start() override;
    void updateCollision() override;
    /// The model's, then the joints numbered 4 and 6 tilted by half of 30 degrees each way.
    void updateWorldMatrix() override;
    void initRoutine() override;
    void update() override;

    // The modes.
    void modeAction() override;
    /// Action 1 the stagger, 27 the counter shot.
    void modeHandler1() override;
    /// Actions 0, 8 and 20, then the low-life smoke once.
    void modeHandler3() override;
    /// Actions 0, 28 and 29 the falling death; the base's otherwise.
    void modeHandler4() override;

    // The hits.
    /// The shields' rule for kinds below 3; full damage otherwise.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    void onHit(cHitTree::Node* node) override;
    /// The base's, then the alert delay for a hit by the local player.
    void notifyHitDirection(cHitTree::Node* node, cUnit* attacker) override;
    /// Outside the death: turn step 50 and, unless passive, the alert turn for a character's hit.
    void onHitReaction(cHitTree::Node* node, cUnit* attacker) override;

    // What the laser sight reads.
    ZeVector3 getLaserStartPos() const override { return mSightPos[0]; }
    ZeVector3 getLaserEndPos() const override { return mSightHitPos; }
    bool isLaserHit() const override { return mIsHitSight; }
    bool hasWalkSpeed() const override { return true; }
    void applyWalkSpeed(const ZeVector3& direction) override { mSpd = direction * 10.0f; }
    s32 getStopMotion() const override { return mIsOpen ? 1 : 0; }
    s32 getTurnMotion() const override { return mIsOpen ? 1 : 0; }
    s32 getWalkMotion() const override { return 4; }
    s32 getRunMotion() const override { return 4; }
    /// The ground 50,000 straight below on the static collision, or the position without one.
    ZeVector3 getRoutePos() const override;
    /// Hit kind 2, the core.
    bool isCoreHit(u32 node) const override { return node == 2; }
    // The creature family's sizes.
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    /// The carrier's command, or 255 without a carrier.
    u8 getCarrierCommand() const;

    // The think's services.
    /// The local player's unit while it and its controller are created or alive; null otherwise.
    static uCharacter* getLocalPlayerUnit();
    /// The sweep offset moved by `step` within ± `width` / 2, turning at the ends; held at 0 for user word
    /// 5 = 1000 without a lock-on.
    void sweepSight(f32 width, f32 step);
    /// The shrink points at five times the record's, the detection range off.
    void raiseShrinkPoint();
    u8 getCarrierState() const { return getCarrierCommand(); }
    static bool isShieldNodeNo(u32 n) { return n >= kShieldNodeFirst && n <= kShieldNodeLast; }
    bool hasPatrol() const { return mHasPatrol; }
    bool isFormationKind() const { return mKind >= 6 && mKind <= 8; }

    // The patrol.
    /// The list of `mPatrolKind` (list 0 is a test list of one point); null past the lists.
    const PatrolPoint* getPatrolList() const;
    void findNearestPatrolPoint();
    void nextPatrolPoint();
    void setPatrolTarget();

    // The action routines.
    void actIdle();
    void actDodge();
    void actSpin();
    void actClose();
    /// Travel near the player (2) or around `mTargetPos` (3).
    void actTravel();
    void actPatrolTravel();
    void actReposition();
    void actCarried();
    void actExit();
    /// The route step: turn, run or walk toward `target`, giving up after 30 stuck frames.
    bool moveToward(const ZeVector3& target, bool walk, bool restart) override;
    /// The formation slot's approach of kinds 6-8 with a carrier.
    void formationStep();
    /// The first live drill mech of line 12 outside a demo; null when none.
    static uRg13* findCarrier();
    /// The carrier's stage index, or -1 past the anchor table.
    s32 getCarrierIndex() const;

    // The sight, the shots and the sounds.
    /// A shot request loads the burst (5 for the gunless kinds, else 1); one shell a frame while it lasts.
    void updateShots();
    /// The hit look and the alert delay.
    void updateSentryTimers();
    void updateSight();
    void fireEnergyShell();
    void fireMissile();
    /// The shot vector: toward the local player's unit raised by 100-159, else 1000 ahead.
    ZeVector3 getShotAim(const ZeVector3& from) const;
    /// `getShotAim`, but in mode 0's action 12 a point 150 to 849 ahead and 1000 below `from`.
    ZeVector3 getFireAim(const ZeVector3& from) const;
    void playTravelSe();
    void startTravelLoop();
    void endTravelLoop();
    void playMechSe(s32 no);
    /// Forward or backward on layer 0 and sideways on layer 1, weighted by the direction's share.
    void startDirectionalMotion(const ZeVector3& direction, bool isStop);

    // Published.
    bool mIsShield = true;
    bool mIsOpen = true;
    bool mIsRader = false;
    bool mIsHitSight = false;
    s8 mShellCnt = 0;
    u8 mThinkMode = 0;  // 131 and 132 switch the sight on; 133 is passive
    bool mIsSightEfc = false;
    u8 mPatrolKind = PatrolNone;
    u8 mPatrolDir = 0;  // 0 forward, 1 backward
    s8 mPatrolCnt = 0;
    ZeVector3 mTargetPoint;
    ZeVector3 mSightPos[2];
    uRg13* mpCtrlChar = nullptr;  // the carrier of kinds 6-8; not owned
    // Read and set by the creature think.
    bool mIsAlert = false;
    bool mIsAlarmMark = false;
    // Not published.
    bool mHasPatrol = true;
    bool mIsInPlace = true;
    bool mIsDamageSmoke = false;
    bool mIsLockOn = false;
    bool mIsTurnToPlayer = false;
    bool mIsFacingPlayer = false;
    bool mIsAttackedByPlayer = false;
    bool mIsPathBlocked = false;
    bool mIsActionDone = false;
    bool mIsReleased = false;
    bool mIsSeLoopOn = false;
    bool mHasHomeDir = false;
    bool mIsSightOnPlayer = false;
    f32 mFormationAngle = 45.0f;  // degrees
    u8 mFormationMode = 0;
    bool mIsAtSlot = false;
    bool mIsDodgeEnd = false;
    bool mIsCarryHold = false;
    s16 mMoveFrames = 0;
    f32 mStuckTimer = 0.0f;
    ZeVector3 mLastPos;
    ZeVector3 mHomeDir;
    ZeVector3 mMoveGoal;
    f32 mAlertTimer = -1.0f;
    f32 mHitLookTimer = 0.0f;
    ZeVector3 mHitSourcePos;
    f32 mHitElevation = -7.0f;  // degrees
    f32 mOpenTimer = 0.0f;
    f32 mSweepCenter = 0.0f;  // degrees
    f32 mSweepAngle = -7.0f;  // degrees
    f32 mSweepOffset = 0.0f;  // degrees
    s8 mSweepDir = 1;
    f32 mWorkRatio = 0.0f;
    s16 mTurnStep = 70;  // 12-bit units
    ZeVector3 mSightHitPos;
    f32 mClimbGoalY = 0.0f;  // the travel's goal height
    u8 mRouteKind = 3;       // the route step's last motion kind: 0 turn, 1 run, 2 walk

private:
    void actOpenWatch();
    void actHeightAdjust();
    void actMotionUntilEnd(u16 motion, bool open, bool turnToPlayer);
    void actAim();
    void actFirePose();
    void actPatrolLook();
    void actAlertTurn();
    void actLookAtHit();
    void actLookHome();
    void actRouteWalk();
    void hitReaction();
    void flinch();
    void partFlinch();
    void fallDeath();
    void counterShot();
    void checkDamageSmoke();
    void stopMove() { mSpd = ZeVector3(); }
    /// Not busy, the action done for the think, step `next`.
    void finishAction(u8 next) {
        mStatus &= ~kStatusBusy;
        mIsActionDone = true;
        mRno3 = next;
    }
    void setLayerMotion(u32 layer, u16 motion, f32 blend, f32 weight);
    bool isMotionNearEnd(f32 frames) const;

    uVelderEffectLaserSight* mpSight = nullptr;  // on the effect line; not owned
};
