#pragma once
// A weapon: a character that another character holds, with its parameter records, bullets, shot timers,
// charge costs and zoom steps; lying free as a pick-up while nobody holds it.
#include "cCharParam.h"
#include "cWeaponState.h"
#include "uCharacter.h"

class cResMan;
class uCtrlCamera;
class uShellEffect00;
class uShellEffect04;
struct cHitParamRecord;

class uWeapon : public uCharacter, public cWeaponState {
    ZE_CLASS(uWeapon, uCharacter)
public:
    static constexpr f32 kAimStep = 0.024543693f;  // 16 angle units a frame
    static constexpr u32 kChargeSynchro = 1u << 1;
    static constexpr u32 kStatusCharging = 1u << 11;  // a charge shot charges
    static constexpr u32 kFlag0RunReload = 1u << 29;
    static constexpr u32 kFlag1Held = 1u << 5;
    static constexpr u32 kFlag1DropPending = 1u << 10;
    static constexpr u32 kFlag1ResetBullets = 1u << 11;
    static constexpr u32 kMarkerJoint = 100;
    static constexpr u32 kNoJoint = 255;
    /// Actions of mode 0.
    enum Action : u8 { ActionFree = 0, ActionHeld = 1, ActionReset = 2 };
    /// Held steps.
    enum HeldStep : u8 {
        StepEquip = 0,
        StepIdle = 1,
        StepSustainBegin = 5,
        StepSustain = 6,
        StepSustainEnd = 7,
        StepReloadBegin = 10,
        StepReload = 11,
        StepReloadEnd = 12,
        StepMeleeBegin = 15,
        StepMelee = 16,
        StepMeleeEnd = 17,
    };
    static constexpr u32 kNoHeldEffect = 99999;
    static constexpr u32 kCommonEffect = 0x00000012;
    static constexpr f32 kDisposableLieTime = 18000.0f;  // frames
    static constexpr u32 kSpareSlot = 7;
    static constexpr u32 kShotLine = 17;       // the move line of the projectiles
    static constexpr u8 kAreaFlagHeld = 0x0C;  // `mAreaFlag` bits 2 and 3
    static constexpr u32 kReloadMotion = 2;
    /// One zoom step: the magnification and the camera's two flags.
    struct ZoomStep {
        f32 mMagnification;
        u32 mFlagA;
        u32 mFlagB;
    };
    /// The zoom steps of one `ZoomType`.
    struct ZoomList {
        const ZoomStep* mpStep;
        u32 mNum;
    };
    static constexpr u32 kZoomTypeNum = 5;
    /// A lock-on score table entry: the score of values below `mLimit`.
    struct ScorePair {
        f32 mLimit;
        f32 mScore;
    };
    static constexpr ScorePair kAngleScores[4] = {{3.0f, 14.0f}, {5.0f, 9.0f}, {7.0f, 4.0f}, {10.0f, 1.0f}};
    static constexpr ScorePair kDistanceScores[4] = {
        {500.0f, 7.0f}, {1500.0f, 5.0f}, {3000.0f, 3.0f}, {5000.0f, 1.0f}};

    uWeapon();
    ~uWeapon() override;

    u8 getClassGroup() const override { return GroupWeapon; }
    bool hasOwnerKind() const override { return mOwnerKind != OwnerNone; }
    bool isLargeWeapon() const override { return isParamFlag2(); }
    bool isHitDirectionHidden() const override { return mSuppress != 0; }
    s16 getBulletTotal() const override { return mBulletMax; }
    s16 getMagazine() const override { return mBulletNum; }
    u8 getChargeLevel() const override { return mChargeLevel; }
    void setFoxMark(bool on) override { mIsFoxMark = on; }
    f32 getReloadTimer() const override { return mReloadTimer; }

    void registerProperties(ZePropertyList& list) override;
    void start() override;
    void updateCollision() override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    bool isHidden() const override;
    u32 getDestructionMask() const override { return getDamageMask(); }
    /// True when `mask` shares a bit with the weapon's damage mask.
    virtual bool isDamagedBy(u32 mask) const { return (mask & mDestructionLevel) != 0; }
    virtual u32 getDamageMask() const { return mDestructionLevel; }
    void receiveItemState(u32 kind, f32 x, f32 y, f32 z, s32 status, u32 packed) override;
    /// Places the lying weapon on the ground; `retry` 1 only until it rests.
    void adjustToGround(u32 retry, u32 flag);
    /// Back at its reset position, the weapon is placed on the ground there.
    void resetToPos(u32 retry, u32 flag) override { adjustToGround(retry, flag); }

    virtual void updateNormalMode();
    virtual void updateDieMode();
    virtual void updateFree();
    void onDrop() override;
    virtual void updateFreeHook() {}
    virtual void updateHeld();
    virtual void onEquip();
    virtual void updateHeldIdle();
    virtual void beginSustainedShot() {}
    virtual void updateSustainedShot() {}
    virtual void finishSustainedShot() {}
    virtual void startReload();
    virtual void updateReload();
    virtual void endReload() { mRno3 = StepIdle; }
    virtual void startMelee() {}
    virtual void updateMelee() {}
    virtual void finishMelee() {}
    virtual void fire() {}
    virtual void fireMuzzle() {}
    virtual void ejectCartridge() {}
    virtual u8 getShellType() const { return mShellType; }
    virtual void setShellType(u8 type) { mShellType = type; }
    virtual void playReloadSound() {}
    virtual void onChargeCancel() {}
    virtual void playSoundHookA() {}
    virtual void playSoundHookB() {}
    virtual void playSoundHookC() {}
    virtual void playSoundHookD() {}
    virtual void onResetStart() {}
    virtual void playReloadEffect() {}
    virtual void updateReset();
    virtual void startMuzzle();
    virtual void startCartridge();
    virtual void hidePart(u32 part);
    virtual void hideAllParts();
    virtual f32 getRange() const { return mpParam ? mpParam->Range : -1.0f; }
    /// The range of the parameter record; -1 without one.
    f32 getShotRange() const override { return mpParam ? mpParam->Range : -1.0f; }
    virtual f32 getLockRange() const { return mpParam ? mpParam->LockRange : 0.0f; }
    virtual void cancelCharge();
    virtual void onChargeEnd() {}
    virtual void playMotion(u32 /*motion*/) {}
    /// The drum weapons turn their drum with `motion`; not called by the base.
    virtual void turnDrum(u32 /*motion*/) {}
    virtual void setHitEnable(bool /*enable*/, u32 /*mode*/) {}
    virtual void getMuzzlePos(ZeVector3& out) const;
    /// The overheat query of the heat-gauge weapons.
    virtual bool isOverHeat() const { return false; }
    /// One step of cooling of the heat-gauge weapons.
    virtual void coolDown() {}
    virtual void consumeChargeEnergy(uCharacter* holder);
    virtual void consumeHoldEnergy(uCharacter* holder);
    /// Moment 0 is asked when a shot is fired, 1 during a reload.
    virtual bool isCartridgeMoment(u32 moment) const { return moment == 2; }
    virtual bool ejectsOnReload() const { return false; }
    virtual void notifyAimTurning(bool turning);
    virtual u32 getHeldEffectId() const { return kNoHeldEffect; }

    void setOwnerLink(cUnit* unit) override { mpHolderLink = unit; }

    /// Stores the class's five records and selects one; returns it.
    const cWeaponParam* setParamTable(const cWeaponParam* table);
    /// Selects again; copies only the reaction and the shot interval.
    void selectParamOnly();
    /// The record the selection rule picks from `table`.
    const cWeaponParam* pickParam(const cWeaponParam* table) const;
    void addShootInterval();
    void resetBulletTotal();
    u8 getVibLevel() const { return mpParam ? mpParam->VibLevel : 0; }
    u16 getVibStart() const { return mpParam ? mpParam->VibStart : 0; }
    u16 getVibEnd() const { return mpParam ? mpParam->VibEnd : 0; }
    u16 getVibTime() const { return mpParam ? mpParam->VibTime : 0; }
    void clearHolder();
    void setHitPartEnable(bool enable, u32 part);
    f32 getDistanceScore(f32 distance) const { return scoreOf(mpDistanceScoreTable, distance); }
    f32 getAngleScore(f32 degrees) const { return scoreOf(mpAngleScoreTable, degrees); }
    f32 getLockCountScore(const uCharacter* owner, const cUnit* target) const;
    bool canZoom() const { return mpParam && mpParam->ZoomType != 0; }
    void resetZoom() override { mZoomLevel = 0; }
    bool zoomIn();
    bool zoomOut();
    void applyZoom(uCtrlCamera* camera) const;
    /// The zoom steps of `zoomType` for the player's camera type; empty past the table.
    static ZoomList getZoomList(u32 zoomType);
    /// Counts the reload down; true once it is over and the reload motion (2) has ended.
    bool isReloadDone();
    /// Motion 0 again when the weapon has motions.
    void resetMotion();
    /// Entry `index` of layer 0's joint work: its rotation's x, y, z, its translation and its scale.
    void setJointVectors(u32 index, const ZeVector3& vector);
    f32 getDistanceToPlayer() const;
    void setMarkerPart(s32 part);
    /// The shot's origin for the holder's fire point; also kept in `mAimPos`.
    void getAimPos(ZeVector3& out);
    /// The end point of a shot from `from` toward `to`, spread by the record; `side` 1 and 2 offset it.
    void spreadShot(ZeVector3& out, const ZeVector3& from, const ZeVector3& to, u32 side);
    /// Turns a mounted weapon's pitch toward the holder's target.
    void turnMountedWeapon(uCharacter* holder);
    /// The holder's pad vibration, camera shake and recoil for one shot.
    void playShotFeedback();
    void updateMarker();
    /// A just-dropped weapon: true when it went away or to its reset instead of lying.
    bool checkEmptyDrop();
    /// Online: whether a lying weapon can be taken where it lies.
    void updateTakeablePosition();
    /// The energy a charged shot of `weapon` at `level` costs, before the frame step.
    static f32 getChargeCost(u8 weapon, u8 level);
    /// The energy holding a charge of `weapon` at `level` costs per frame, before the frame step.
    static f32 getHoldCost(u8 weapon, u8 level);

    /// The record's `Status` bit 0; false without a record.
    bool isParamFlag0() const { return mpParam && (mpParam->Status & 1u); }
    /// True without a record or with `Status` bit 4 clear.
    bool isNotParamFlag4() const { return !mpParam || !(mpParam->Status & cWeaponParam::StatusNoRepick); }
    /// The record's `IsShotType`; 0 without one.
    u8 getParamByte23() const { return mpParam ? mpParam->IsShotType : 0; }
    /// True when the record allows more total bullets than `mBulletMax`.
    bool canAddBullets() const { return mpParam && mpParam->BulletMax > mBulletMax; }
    /// Takes -`n` bullets away or adds `n` within the record's limits; false when that cannot be done.
    bool addBullets(s16 n);
    /// Fills the magazine from the total.
    void reload();
    /// The record's timed-reload bit.
    bool isTimedReload() const { return mpParam && (mpParam->Status & cWeaponParam::StatusTimedReload); }
    /// The weapon reloads when asked: the record's timed-reload bit.
    bool isAutoReload() const { return isTimedReload(); }
    /// A magazine to fill: a counted record with `mBulletNum` below the magazine size and the total.
    bool canReload() const {
        return mpParam && mpParam->BulletMax >= 0 && mBulletNum < mpParam->BulletReload &&
               mBulletNum < mBulletMax;
    }
    /// Nothing in the magazine; for an energy weapon, a live holder without energy. False without a record.
    bool isMagazineEmpty() const { return isEmptyOf(mBulletNum); }
    /// As `isMagazineEmpty` for the whole total.
    bool isOutOfAmmo() const { return isEmptyOf(mBulletMax); }
    /// No reload under way, and the reload motion, when it plays, near its end.
    bool isReady() const;
    /// The trigger pulled on an empty weapon, from weapon slot `slot`.
    virtual void onEmptyTrigger(u32 slot) { (void)slot; }
    /// `mBulletMax` = `total` within the record's limit (-1 for unlimited records).
    void setBulletTotal(s32 total);
    /// `mBulletNum` = `count` within the magazine and the total.
    void setMagazine(s32 count);
    /// The holder's weapon slot 0 to 7 holding this weapon; 8 when no live character holds it there.
    u32 getSlotNo() const;
    /// Entry `index` of the weapon's table; -1 without a table or past its end.
    s32 getSubTableEntry(u32 index) const {
        return mpSubTable && index < mSubTableNum ? mpSubTable[index] : -1;
    }

    static bool requestCommonResources();
    static void releaseCommonResources();
    static cResMan& getCommonResources() { return sResMan; }

    cCharParam mCharParam;
    u32 mAppliedOwnerKind = OwnerNone;
    u32 mAppliedHandType = 1;
    f32 mLieTimer = 0.0f;  // frames
    f32 mBlinkTimer = 0.0f;
    f32 mBlinkPeriod = 0.0f;
    f32 mBlinkStepTimer = 0.0f;
    s16 mReaction = 0;
    s16 mRecvBulletMax = 0;
    s16 mMuzzleJntNo = -1;
    f32 mShootInterval = 0.0f;  // frames
    u32 mDestructionLevel = 0;
    f32 mReloadTimer = 0.0f;  // frames
    s8 mAreaGroupOrg = -1;
    u8 mTakeableStep = 0;
    bool mIsAdjust = false;
    bool mIsDisposable = false;
    bool mIsBlinking = false;
    u8 mLastChargeLevel = 0;
    u8 mZoomLevel = 0;
    bool mIsChange = false;
    u8 mMoveDirJntNo = 0;
    bool mIsHeldEffectOn = false;
    s8 mMuzzleNum = 0;
    f32 mMuzzleInterval = 0.0f;
    f32 mMuzzleIntervalOrg = 0.0f;
    u8 mShellType = 0;
    s8 mCartridgeNum = 0;
    f32 mCartridgeInterval = 0.0f;
    f32 mCartridgeIntervalOrg = 0.0f;
    f32 mTimerOutCounter = 0.0f;
    bool mShotActReq = false;
    bool mShotReadyReq = false;
    bool mMountShotActReq = false;
    bool mIsTriggerHold = false;
    bool mReloadReadyReq = false;
    bool mIsDieReady = false;
    bool mIsDieReq = false;
    bool mIsHolderLocal = false;
    bool mIsAimTurning = false;
    bool mIsReceived = false;
    bool mIsDispMarker = false;
    bool mIsLaunching = false;
    bool mIsInvisible = false;
    bool mSkipShotRecord = false;
    s32 mRecvStatus = 0;
    s8 mMarkerPartsNo = -1;
    u8 mReloadRno = 0;
    u8 mPostShotFlag = 0;
    ZeVector3 mAimPos;
    ZeQuaternion mQuaOrg = ZeQuaternion::identity();
    const cWeaponParam* mpParamTable = nullptr;  // five records; not owned
    u8 mSuppress = 0;  // 1: with the attack's flag 0x2000, a victim's cockpit never shows the direction
    const ScorePair* mpDistanceScoreTable = nullptr;  // four pairs; not owned
    const ScorePair* mpAngleScoreTable = nullptr;     // four pairs; not owned
    const f32* mpLockCountScoreTable = nullptr;       // four scores; not owned
    cUnit* mpHolder = nullptr;                        // not owned
    const s16* mpSubTable = nullptr;                  // not owned
    u32 mSubTableNum = 0;

    /// The parts and joints of one hold side.
    struct PartSet {
        u64 mParts;
        s16 mMuzzle;
        u8 mMoveDir;
    };
    /// A class's files: the archive, model, motion (null: none), collision (null: none), sound banks of
    /// slots 0 and 1 (null: none), its packed effect-id list, whether it drops debris and its other slots.
    struct ClassResources {
        const char* mpArchive;
        const char* mpModel;
        const char* mpMotion;
        const char* mpCollision;
        const char* mpSound0;
        const char* mpSound1;
        const u8* mpEffects;
        u32 mEffectSize;
        bool mIsDebris = true;
        u32 mOtherNum = 0;
    };
    /// Declares a class's files in `set`, then the shared set; false at the first failure.
    static bool requestClassResources(cResMan& set, const ClassResources& files);
    /// Gives the class's model, motion, collision and sounds to this weapon.
    bool applyClassResources(cResMan& set, const ClassResources& files);

protected:
    static constexpr u32 kMomentSetReleased = 1u << 13;

    /// The attack records of the infantry weapons' hit node 0.
    static const cHitParamRecord kInfantryAttack[6];
    /// The attack records of the mech weapons' hit nodes 3 and 4: the vulcan's, and the laser rifle's and
    /// the missile launcher's.
    static const cHitParamRecord kVulcanAttack[6];
    static const cHitParamRecord kMechAttack[6];

    /// How the weapon is held: 0 by a soldier, 1 in a mech's main hand, 2 in its other hand; the side
    /// of the mech weapons' spread.
    u32 getHoldSide() const { return mOwnerKind == OwnerHuman ? 0 : mHandType == 1 ? 1 : 2; }
    /// Shows the parts of the bits of `mask`; shows nothing else.
    void showParts(u64 mask);
    /// Shows only the set of the hold side (of three) and takes its muzzle and move-direction joints.
    void applyPartSet(const PartSet* sets);
    /// A shot sound: `remote` for a holder that is no local player, else the one of the hold side.
    s32 pickShotSe(s32 remote, s32 human, s32 main, s32 other) const;
    /// Enable 0 switches hit nodes 3 and 4 off; else node 3 (`mode` set) or 4 takes the enable byte and
    /// its record for the play and control status.
    void setMechHitEnable(const cHitParamRecord* records, bool enable, u32 mode);

    /// The offset of a projectile's shot type: 1 online, 2 enemy-held, else 0.
    u8 getNetMode() const;
    bool isHolderPuppet() const;
    /// `unit` is played on this machine: a player's character that is no puppet; false for null.
    static bool isLocalPlayer(const uCharacter* unit) {
        return unit && unit->mControlStatus == ControlPlayer && !unit->isPuppet();
    }
    /// The first network id of a shot of `count` projectiles (the weapon's own for a puppet's shot).
    u32 takeShotIds(u32 count);
    /// A bullet of `type` on the shot line; null when the effect heap has no room.
    uShellEffect00* shootBullet(u8 type, const ZeVector3& from, const ZeVector3& to, bool withId, u32 netId);
    /// A held weapon's aimed bullet of `type` with a new id, then class sound `localSe` (`remoteSe` for a
    /// holder not played here) at the muzzle joint; nothing without a holder.
    void fireAimedBullet(u8 type, s32 localSe, s32 remoteSe);
    /// A debris piece of `kind` at the joint that `entry` names in the weapon model's joint table; none
    /// when the model has no such joint (or the entry is 255).
    void ejectDebris(u8 kind, u32 entry = 0);
    void playClassSe(s32 no, s32 joint = 0);
    void stopClassSe(s32 no);
    /// No energy shot for `holder`: its energy is spent, it is no enemy and the play is online or not
    /// the addictive mode.
    static bool isRefusedForEnergy(const uCharacter& holder);
    /// The holder charged for an energy shot; null without a holder or when `isRefusedForEnergy` (online,
    /// the shot is then left out of the record).
    uCharacter* takeEnergyHolder();
    /// While the trigger is held `mFTimer1` counts on to past `limit`, else the sustain ends; true once
    /// it reaches `full`.
    bool holdCharge(f32 limit, f32 full);
    /// The shot's origin in `from` and its spread end point toward the target in `to`.
    void aimAtTarget(ZeVector3& from, ZeVector3& to);
    /// Online, the muzzle under the water of an area that has water.
    bool isMuzzleInOnlineWater() const;
    /// The muzzle's position in `muzzle`; true when it is under water.
    bool isMuzzleUnderWater(ZeVector3& muzzle) const;
    /// A kind-5 smoke effect at the muzzle: `wet` under water, else `dry`.
    void requestMuzzleSmoke(u32 dry, u32 wet);
    /// The splash sound of the water bank at `at`.
    void playWaterSeAt(const ZeVector3& at);
    /// Class sound `no` on the muzzle joint with its parameter 14, then sound `no` + 1 there.
    void playChargeSePair(s32 no);
    /// The first multi-lock entry of this weapon's slot, refreshed from an active, non-puppet holder's
    /// lock; no target outside a slot.
    void takeSlotLock(uCharacter& holder, cUnit*& target, s32& joint) const;
    /// An energy bolt of `type` on the shot line with its network id, drawn without fog; null when the
    /// effect heap has no room.
    uShellEffect04* shootBolt(u8 type, const ZeVector3& from, const ZeVector3& to, cUnit* target, s32 joint);
    void playClassSeAt(s32 no, const ZeVector3& position);
    /// A kind-2 effect on the muzzle joint; `synchro` ties its life to bits of `mSynchroFlag`.
    void requestMuzzleEffect(u32 id, bool remoteVariant, u32 synchro = 0);
    bool isMuzzleRemoteVariant() const;
    /// Hit node 0 with the record for the play and control status: online 1, player 0, else 2.
    void setHitEnableFrom(const cHitParamRecord* records, bool enable);
    /// The weapon pages, then the class's page with its empty parameter page and its resource set.
    void registerClassPage(ZePropertyList& list, const char* page, const char* paramPage, cResMan& set);
    /// `registerClassPage` in two halves, the parameter page's fields between them.
    void beginClassPage(ZePropertyList& list, const char* page, const char* paramPage);
    void endClassPage(ZePropertyList& list, cResMan& set);
    /// `registerClassPage` with the heat gauge's `mIsOverHeat` and `mOverHeatGage` on the parameter page.
    void registerHeatClassPage(ZePropertyList& list, const char* page, const char* paramPage, cResMan& set,
                               bool& overHeat, f32& gauge);
    /// A held charge called off: the charge status and shot request cleared, the charge ended, no recovery
    /// left, the sustain's end with a 10-frame shot interval and the charge sounds stopped.
    void cancelHeldCharge(f32& recoverTimer);
    /// The enabled holder's charge level of this weapon's slot back to 0; nothing outside a weapon slot.
    void clearHolderChargeLevel();
    /// The heat gauge's rule: `heat` added, above `kOverHeatLimit` overheated.
    static void addHeat(f32& gauge, bool& overHeat, f32 heat);
    /// A positive gauge cools by 1; at 0 or below it reads 0 and the overheat ends.
    static void coolGauge(f32& gauge, bool& overHeat);
    static constexpr f32 kOverHeatLimit = 200.0f;
    static constexpr f32 kNormalHeat = 10.0f;
    static constexpr f32 kChargedHeat = 150.0f;
    void stopClassSounds();
    /// Releases the class set and the shared set once per unit (`mMomentFlag` bit 13).
    void releaseResourcesOnce(cResMan* classSet);
    /// The same, with `shells` (the member's shell and object sets) let go first.
    template <class F>
    void releaseResourcesOnce(cResMan* classSet, F&& shells) {
        if (!(mMomentFlag & kMomentSetReleased))
            shells();
        releaseResourcesOnce(classSet);
    }
    /// The holder as a character; null when there is none or it is another kind of unit.
    uCharacter* getHolderChar() const;

private:
    /// `count` run out: below 1 for a counted record, the holder's energy for an energy weapon.
    bool isEmptyOf(s16 count) const;
    static f32 scoreOf(const ScorePair* table, f32 value);
    void recordShot();
    void tickMuzzleAndCartridge();
    void switchLargeHitParts();
    /// Another player's soldier mirrored here shows its lit weapon's held effect once.
    void updateHeldEffect(const uCharacter& holder);
    void pickResetPos();
    /// The egg lying long enough and farther than its reach from its team's spawn point.
    bool isEggAwayFromSpawn() const;
    /// False for the lance unless its beam is out on its beam motion.
    bool isShotVibrating() const;
    /// The fire point 2 origin: the local player's character's joint 10.
    void aimFromEye(ZeVector3& out) const;
    /// The fire point 1 origin: the sight line's point nearest the camera.
    static void aimFromSight(ZeVector3& out, const uCtrlCamera& camera);
    void updateResetDecision(f32 step);

    static cResMan sResMan;
};
