#pragma once
// The base of every game character: humans, mechs and creatures (through the fighter), weapons, stage
// objects and model projectiles. It keeps the class code, the state bytes of the action machine, the
// per-frame pipeline of virtual steps, life and energy, the hit, push-apart and stage-adjust members,
// weapon slots, targets, timers and the death-dissolve material, and publishes them all.
#include "ZeCubic.h"
#include "cHit.h"
#include "cItemStatus.h"
#include "cJump.h"
#include "cObjAdj.h"
#include "cScrAdj.h"
#include "uHavokModel.h"

#include <atomic>

class cCharParam;
class cResMan;
class cTinyRandom;
class rCloth;
class rTexture;
class uCloth;

class uCharacter : public uHavokModel {
    ZE_CLASS(uCharacter, uHavokModel)
public:
    /// Bits of `mStatus`.
    enum StatusBit : u32 {
        StatusDeathHandled = 1u << 0,
        StatusAbyss = 1u << 1,
        StatusDissolving = 1u << 2,
        StatusDead = 1u << 3,  // the dissolve finished
        StatusBodyHidden = 1u << 4,
        StatusMechDied = 1u << 5,
        StatusCarbon = 1u << 6,
        StatusDeathAction = 1u << 8,
        StatusKeepLayer2 = 1u << 10,  // layers 2 and 3 keep playing at an action change in mode 0
        StatusKeepLayer3 = 1u << 12,
        StatusAboard = 1u << 13,  // a mech with a pilot, a human riding
        StatusShield = 1u << 14,
        StatusAdhesion = 1u << 15,
        StatusAnchorPull = 1u << 23,
        StatusFamily24 = 1u << 24,
        StatusFamily25 = 1u << 25,
        StatusCountsDead = 1u << 26,
        StatusBoss = 1u << 28,
        StatusBoardable = 1u << 30,
        StatusControlled = 1u << 31,  // set with the control status; the unit outlives its death
    };
    /// Bits of `mUCharFlag0`.
    enum Flag0Bit : u32 {
        Flag0Culling = 1u << 0,
        Flag0LifeOut = 1u << 2,
        Flag0Damaged = 1u << 3,
        Flag0ShrinkOut = 1u << 4,
        Flag0BlownOut = 1u << 5,
        Flag0EnergyEmpty = 1u << 6,
        Flag0HitStopNoFreeze = 1u << 7,
        Flag0Fear = 1u << 8,
        Flag0DamageEffect = 1u << 9,
        Flag0Smoke = 1u << 10,
        Flag0Explosion = 1u << 11,
        Flag0Electric = 1u << 12,
        Flag0Lava = 1u << 13,
        Flag0Adhesion = 1u << 14,
        Flag0Abyss = 1u << 15,
        Flag0Puppet = 1u << 17,  // another machine drives the character
        Flag0DamageSent = 1u << 18,
        Flag0ActionDone = 1u << 21,
        Flag0OnAdjustPlane = 1u << 22,
        Flag0WallContact = 1u << 23,
        Flag0ForceRequest = 1u << 24,
        Flag0MotionLoaded = 1u << 26,
        Flag0NearFade = 1u << 27,
        Flag0Falling = 1u << 28,
        Flag0Unscaled = 1u << 29,  // the speed is added without the frame step
        Flag0NoCull = 1u << 30,
        Flag0Radar = 1u << 31,
    };
    /// Bits of `mUCharFlag1`.
    enum Flag1Bit : u32 {
        Flag1NoObstacle = 1u << 0,  // not one of the battle system's sight obstacles
        Flag1DemoDone = 1u << 2,
        Flag1PreStepOnce = 1u << 3,
        Flag1Alive = 1u << 5,
        Flag1ReturnToReset = 1u << 6,
        Flag1NoMotion = 1u << 7,
        Flag1AreaOverForceOff = 1u << 9,
        Flag1OwnJoints = 1u << 13,  // no motion step; the model computes its own joints
        Flag1WaterNoLimit = 1u << 14,
        Flag1NearFriendlyBox = 1u << 15,
        Flag1ScoreB = 1u << 16,
        Flag1Frozen = 1u << 17,  // no update and no collision update; a player's character starts hidden
        Flag1NoDraw = 1u << 18,
    };
    /// Bits of `mMomentFlag`, cleared every frame.
    enum MomentBit : u32 {
        MomentMode1 = 1u << 0,
        MomentRadarHide = 1u << 1,
        MomentNoObjAdjMove = 1u << 2,
        MomentNoScrAdj = 1u << 3,
        MomentDyingScore = 1u << 4,
        MomentMode4 = 1u << 8,
        MomentObjAdjSpecial = 1u << 9,
        MomentKilled = 1u << 12,
        MomentMechNode = 1u << 15,
        MomentNoContact = 1u << 17,
        MomentTransparent = 1u << 18,
    };
    /// Families of `mGroup`.
    enum Group : u8 {
        GroupHuman = 1,
        GroupMech = 2,
        GroupCreature = 3,
        GroupWeapon = 4,
        GroupShell = 5,  // projectile with a model
        GroupObject = 6,
        GroupNone = 255,
    };
    /// Routines of `mRno0`.
    enum Routine : u8 { RoutineInit = 0, RoutineUpdate = 1, RoutineDie = 2 };
    /// Modes of `mRno1` that the base itself knows.
    enum Mode : u8 { ModeAction = 0, ModeDie = 4, ModeDemo = 7, ModeNone = 8, ModeMechIdle = 10 };
    /// `mControlStatus`.
    enum Control : u8 {
        ControlNone = 0,
        ControlPlayer = 1,
        ControlNpc = 2,
        ControlEnemy = 3,
        ControlObject = 5
    };

    /// The physics record of a character's body.
    struct PhysicsRecord {
        u8 mReset = 0;  // the body takes the unit's position at the next step
    };
    /// One hit or push-apart node switched by a motion-sequence bit.
    struct SeqHit {
        u32 mType = 0;  // 0 push-apart node, 1 hit node
        bool mIsOn = false;
        u16 mHitNo = 0;
        u16 mAttackNo = 0;
    };
    /// A name of a motion-sequence or motion-event bit.
    struct MotSeqName {
        const char* mpName;
        u32 mBit;  // the mask
    };
    // The frame's vibration and camera-shake requests.
    struct PadRequest {
        u8 mActive = 0;
        u8 mPriority = 0;
        u8 mLevel = 0;
        u16 mStart = 0;
        u16 mEnd = 0;
        u16 mTime = 0;
    };
    struct PadRequestAt : PadRequest {
        ZeVector3 mPosition;
    };
    struct CamRequest {
        u8 mActive = 0;
        u8 mPriority = 0;
        ZeVector3 mVector;
        u16 mTime = 0;
        f32 mScale = 0.0f;
    };
    struct CamRequestAt : CamRequest {
        ZeVector3 mPosition;
    };
    /// One water probe: the segment between two joints, each moved by an offset.
    struct WaterProbe {
        u32 mKind = 0;
        u32 mJointA = 0;
        u32 mJointB = 0;
        ZeVector3 mOffsetA;
        ZeVector3 mOffsetB;
    };

    static constexpr u32 kUnitTableNum = 16;
    static constexpr u32 kMotionSoundNum = 16;
    static constexpr u32 kWeaponSlotNum = 8;
    static constexpr u32 kMultiLockNum = 4;
    static constexpr u32 kUserWorkNum = 16;
    static constexpr u32 kPartsNum = 32;
    static constexpr u32 kSeqHitNum = 8;
    static constexpr u32 kLayerNum = uModel::kMotionMax;
    static constexpr u32 kMaterialNum = 32;
    static constexpr u32 kContactNum = 6;
    static constexpr u32 kWaterProbeNum = 10;
    static constexpr u32 kMotSeqNameNum = 32;
    static constexpr u16 kNoAction = 0xFFFF;
    static constexpr u32 kCollisionMask = 0x18F400;
    static constexpr u32 kLayerPauseBit = uModel::Motion::AttrHold;
    static constexpr u8 kDrawPassExtra = 0xC;  // the draw-pass bits 2 and 3 of the extra passes

    /// The members, the defaults of every field and the dissolve textures.
    uCharacter();
    /// The cloth, the item manager's tables and the textures let go.
    ~uCharacter() override;

    /// The character of class id group << 24 | id << 16 | type << 8 with its four class bytes and a new
    /// unique id, offered to the item manager; null when no character class has that id, the class is
    /// abstract or the item manager refuses it.
    static uCharacter* create(u8 group, u8 id, u8 type, u8 kind);
    /// `create` from a packed unit code.
    static uCharacter* createByClassId(u32 code);
    /// `unit` when its class is `record` or derives from it; null otherwise.
    static uCharacter* dynamicCast(cUnit* unit, const ZeClassInfo* record);

    /// The model unit's pages inside "Model", then the character's.
    void registerProperties(ZePropertyList& list) override;
    /// The unit manager's first call: `start`.
    void init() override { start(); }
    /// The per-frame chain of steps.
    void move() override;
    /// The post-move pass after the physics step: `updateCollision`.
    void move3() override { updateCollision(); }
    /// Unless fixed: kill requested and the weapon slots emptied (their weapons killed offline).
    void kill() override;

    /// Group bits 24-31, id 16-23, type 8-15, kind 0-7.
    u32 getUnitCode() const { return (u32(mGroup) << 24) | (u32(mId) << 16) | (u32(mType) << 8) | mKind; }
    /// Stores the control status; a non-zero status sets `StatusControlled`.
    void setControlStatus(u8 value);
    /// ORs into `mSynchroFlag` unless the death dissolve runs or has run.
    void setSynchroFlag(u32 bits);
    using uCoord::getPos;
    using uCoord::getQuat;

    // The action machine.
    /// The request is taken over at the next update; of several in one frame the last wins.
    void requestAction(u8 mode, u8 action);
    /// As `requestAction`, applied even when it equals the running pair.
    void requestActionForce(u8 mode, u8 action);
    /// Mode 7 with `action` and its point.
    void requestRealTimeDemo(u8 action, const ZeVector3& point);
    /// Routine 1, mode 4, action 14, step 0; the action words stay.
    void setDieState();
    /// Starts the death dissolve of radius `radius` over `time` frames.
    void startDieFade(f32 radius, f32 time);
    /// One frame of the dissolve; true when it has finished.
    bool updateDieFade();
    /// The standard death action of a family's death mode: the dissolve, a wait of `waitA`, the drops, a wait
    /// of `waitB`, the body hidden and the end.
    void actDie(f32 radius, f32 time, f32 waitA, f32 waitB);
    /// The short death action: drop, hide, wait, end.
    void actVanish();
    /// The delete request's fade; true while it runs.
    bool deleteFade();

    // Pipeline helpers.
    /// Bits 2 and 3 of the draw-pass byte from the requested and the visible bits.
    void applyAreaDrawFlags();
    /// A hit stop of `time` frames that does not freeze; not on a network puppet.
    void setHitStop(f32 time);
    bool isHitStop() const { return mHitStopTimer > 0.0f && !(mUCharFlag0 & Flag0HitStopNoFreeze); }
    /// To `mResetPos` (a weapon with an owner only drops the request).
    void returnToResetPos();
    /// The four request records cleared.
    void clearRequests();
    /// Drops every link to a unit that is neither created nor alive.
    void forgetDeadLinks();

    bool isCulled() const { return (mUCharFlag0 & Flag0Culling) != 0; }
    bool isPuppet() const { return (mUCharFlag0 & Flag0Puppet) != 0; }
    /// The frame step: 1 with the main object's fixed step, else its frame delta.
    static f32 getFrameStep();

    // Existing family queries.
    /// Whether the character takes the player's input now.
    virtual bool isInputAllowed() const { return true; }
    /// Whether part `part` of the character is broken.
    virtual bool isPartsBreak(u32 /*part*/) const { return false; }
    /// Frames a charged attack of weapon slot 0-2 needs.
    virtual f32 getChargeTime(u32 /*slot*/) const { return 0.0f; }
    /// Whether joint `jointNo` may sound its motion's joint sounds.
    virtual bool isJointSoundAllowed(u32 /*jointNo*/) const { return true; }
    /// The kinds of attack the character is about to make, one bit each; 0 for none.
    virtual u32 getAttackKind() const { return 0; }
    /// The group the hit rules compare: `mGroup`, with the creatures that count as mechs (2) or as
    /// their own group (6).
    virtual s8 getTargetGroup() const;
    /// The hit-flag word; bit 26: the character does not stop laser-type attacks.
    virtual u32 getHitFlagWord() const { return 0; }
    /// Whether node `index` of `mHit` is one of the character's priority nodes.
    virtual bool isPriorityNode(u32 /*index*/) const { return false; }
    /// Whether the character always prefers its priority nodes.
    virtual bool prefersPriorityNodes() const { return false; }
    /// The attacker's reaction to a resolved hit on `victim`.
    virtual void onAttackContact(cHitTree::Node* /*attack*/, cHitTree::Node* /*damage*/, cUnit* /*victim*/) {}
    /// The victim's reaction to a resolved hit by `attacker`.
    virtual void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) {}
    /// The share `value` of a push between own node `own` and `other`'s node `otherNode` that the
    /// character takes.
    virtual f32 filterDamage(cVelderTree::Node* /*own*/, cVelderTree::Node* /*otherNode*/, cUnit* /*other*/,
                             f32 value) {
        return value;
    }
    /// How far the contact point `position` on carrier node `node` (top face `plane`) moved since the last
    /// frame, for `rider`'s object query `query`.
    virtual ZeVector3 getCarryMove(const cVelderTree::Node* /*node*/, const cVelderTree::Node* /*query*/,
                                   cUnit* /*rider*/, const ZeVector4& /*plane*/,
                                   const ZeVector3& /*position*/) const {
        return {};
    }
    /// Whether attack id `id` is among the ids that hurt the character lately; false without the
    /// damage-information record.
    bool isHitIdListed(u32 id) const;
    /// Remembers attack id `id` in the ring of the last 16; nothing without the record.
    void addHitId(u32 id);
    /// Holds `weapon` in weapon slot `slot` (0-7).
    void equipWeapon(u32 slot, uCharacter* weapon);
    /// Every push-apart node takes the parameter block's weight; nothing without a block.
    void applyObjAdjWeight();

    // The operations the families override, with the base's answers.
    /// Fills the names of the motion-sequence bits and of the motion-event bits.
    virtual void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                                MotSeqName (&event)[kMotSeqNameNum]) const;
    /// Binds the family's resource set; false makes `start` kill the unit.
    virtual bool bindResources() { return true; }
    /// Online, outside the lobby, once the character exists.
    virtual void onNetCreate() {}
    /// The routine dispatch of the frame.
    virtual void stepState();
    /// `StatusDeathAction` cleared, mode 0.
    virtual void resetMode();
    virtual void updateCulling();
    /// In routine 1 with the character, or its parent, culled.
    virtual bool isStopped() const;
    virtual void saveOldState();
    virtual void updateOcclusion();
    virtual void updateTimers();
    virtual void preUpdate();
    virtual void updateHitStop();
    /// The motion layers' step, the motion-sequence step and the joint sounds.
    virtual void updateMotion();
    virtual void integrateMove();
    virtual void updateObjAdjMove();
    virtual void updateScrAdj();
    virtual void updateDrawFlags();
    virtual void updateTransform();
    virtual void updateHitVolumes();
    virtual void moveCloth();
    /// Routine 0: the set-up of the members, the environment and the draw range, every frame until the
    /// controller or the family moves the character on.
    virtual void initRoutine();
    /// Routine 1: the request, the mode and the hidden mark.
    virtual void update();
    /// Routine 2: the death handled once, then the unit killed unless it is kept.
    virtual void onDie();
    /// Routine 0 again.
    virtual void resetState();
    /// Routine 1 from mode 0.
    virtual void restartState();
    /// The end of the character's life, by its control status.
    virtual void end();
    virtual void runMode();
    /// Mode 0; the fighter dispatches its actions here.
    virtual void modeAction() {}
    virtual void modeHandler1() {}
    virtual void modeHandler2() {}
    virtual void modeHandler3() {}
    /// Mode 4: death.
    virtual void modeHandler4() {}
    virtual void modeHandler5() {}
    virtual void modeHandler6() {}
    /// Mode 7: real-time demo.
    virtual void modeHandler7() {}
    virtual void modeHandler9() {}
    virtual void modeHandler10() {}
    virtual void modeHandler11() {}
    /// After every mode, with or without a handler.
    virtual void afterMode() {}
    /// Takes the pending request over; true when a new pair was applied.
    virtual bool applyActionRequest();
    /// A new pair was applied: the upper motion layers stop.
    virtual void onActionChange();
    virtual void updateMotSeq() {}
    // The motion-sequence queries; the fighter answers them.
    virtual u32 getMotSeq0(u32 /*argument*/) const { return 0; }
    virtual u32 getMotSeq1(u32 /*argument*/) const { return 0; }
    virtual u32 getMotSeq2(u32 /*argument*/) const { return 0; }
    virtual u32 getMotSeq3(u32 /*argument*/) const { return 0; }
    virtual u32 getMotSeq4(u32 /*argument*/) const { return 0; }
    virtual u32 getMotSeq5(u32 /*argument*/) const { return 0; }
    /// Element `index` of the user work; an index past it stores nothing and reads 0.
    virtual void setUserWork(u32 index, u32 value) {
        if (index < kUserWorkNum)
            mUserWork[index] = value;
    }
    virtual u32 getUserWork(u32 index) const { return index < kUserWorkNum ? mUserWork[index] : 0; }
    /// Hands `cloth` to the cloth unit as its definition when there is one.
    virtual void clothCall(rCloth* cloth);
    virtual void getPos(ZeVector3& out) const { out = getPos(); }
    /// Sets `Flag0Falling` when nothing lies `distance` below a falling character.
    virtual bool checkFallStart(f32 /*distance*/) { return false; }
    /// The parameter block's anchor reaction; false without a block.
    virtual bool getAnchorReaction() const;
    /// Called by `start` with user work 7.
    virtual void setupByUserWork(u32 /*work*/) {}
    /// True keeps an in-range character culled.
    virtual bool isCullHeld() const { return false; }
    virtual void getQuat(ZeQuaternion& out) const { out = getQuat(); }
    virtual bool damageShrink(s16 /*amount*/, cHitTree::Node* /*node*/) { return false; }
    virtual bool damageBlown(s16 /*amount*/, cHitTree::Node* /*node*/) { return false; }
    /// The eye's position and direction; the fighter answers.
    virtual bool getEyeParam(ZeVector3& /*position*/, ZeVector3& /*direction*/) const { return false; }
    virtual void applyDamage(cHitTree::Node* /*node*/, cUnit* /*attacker*/, s32 /*damage*/, bool /*remote*/) {
    }
    virtual bool damagePartHook(u32 /*part*/) { return true; }
    virtual void applyDamageById(cUnit* /*attacker*/, const ZeVector3& /*position*/, u32 /*index*/,
                                 cHitTree::Node* /*node*/) {}
    /// Life per frame on lava.
    virtual f32 getLavaDamage() const { return -50.0f; }
    virtual u32 getPartsNum() const { return kPartsNum; }
    /// After the timers.
    virtual void breakParts() {}
    /// Right after the routine step.
    virtual void afterStepHook() {}
    virtual void afterTimers() {}
    /// After `afterStepHook`.
    virtual void lateStepHook() {}
    virtual bool isHidden() const { return (mMomentFlag & MomentTransparent) || mIsHidden; }
    virtual s32 filterMechDamage(s32 damage) { return damage; }
    virtual bool isTableNode(const cHitTree::Node* /*node*/) const { return false; }
    virtual u32 getDamageTableIndex(const cHitTree::Node* /*node*/) const { return 0; }
    virtual s32 scaleDamage(u32 /*index*/, s32 value) const { return value; }
    virtual s16 scaleShrink(u32 /*index*/, s16 value) const { return value; }
    virtual s16 scaleBlown(u32 /*index*/, s16 value) const { return value; }
    virtual s32 filterDamageByNode(s32 damage, const cHitTree::Node* /*node*/) { return damage; }
    virtual s16 filterShrink(s16 value) { return value; }
    virtual s16 filterBlown(s16 value) { return value; }
    virtual void onHit() {}
    virtual void onHitAlt() { onHit(); }
    virtual void onHitFlag() {}
    virtual void onHitFlagAlt() { onHitFlag(); }
    virtual void onHitReaction() {}
    virtual void onDamageEffect(u32 /*flags*/, u32 /*flags2*/) {}
    virtual void clearReservedWeapon() {}
    virtual void releaseReservedWeapon() {}
    /// Asked when a boss that is no creature finishes its dissolve.
    virtual bool countsBossDefeat() const { return false; }
    virtual bool isDeadState() const { return false; }
    virtual void onKilled() {}
    virtual void notifyHitDirection() {}
    virtual void onShrinkBreak() {}
    virtual void onBlownBreak() {}
    virtual void onBlocked() {}
    virtual void onGuarded() {}
    virtual bool reportInvincibleHit() const { return false; }
    virtual void afterHit(cHitTree::Node* /*node*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) {}
    virtual void onAttackFlag(u32 /*flag*/) {}
    virtual bool isBlocking() const { return false; }
    virtual bool isGuarding() const { return false; }
    virtual void afterBlocked() {}
    virtual void afterGuarded() {}
    virtual void setDownTimer(f32 time) { mDownTimer = time; }
    virtual bool canDamageKind(u32 /*kind*/, const cHitTree::Node* /*node*/) const { return false; }
    /// The parameter block's destruction level; 0 without a block.
    virtual u32 getDestructionMask() const;
    virtual u32 getCollisionMask() const { return kCollisionMask; }
    /// The floor without static collision.
    virtual f32 getFloorHeight() const { return 0.0f; }
    virtual bool isCoreHit(const cHitTree::Node* /*node*/) const { return false; }
    virtual bool ignoreHitNode(const cHitTree::Node* /*node*/) const { return false; }
    virtual bool isMechSpecialNode(const cHitTree::Node* /*node*/) const { return false; }
    virtual void getDamageOrigin(ZeVector3& out) const { out = ZeVector3(); }
    /// The hit and push-apart nodes of the motion-sequence bits.
    virtual void updateSeqHit() {}
    virtual bool filterSeqHit(u32 /*code*/) const { return false; }
    virtual void updatePartDisp(u32 /*part*/, u32 /*param*/, bool /*isOn*/, bool /*isNew*/, u32 /*id*/) {}
    virtual u32 getEyeJoint() const { return 0; }
    virtual void getEyeOffset(ZeVector3& out) const { out = ZeVector3(); }
    virtual void updateHitBack() {}
    virtual bool acceptContact(const void* /*contact*/, const ZeVector3& /*ground*/) { return false; }
    /// The model's light-map scale, whatever the part.
    virtual ZeVector3 getMaterialLightMapScale(u32 /*part*/) const { return getLightMapScale(); }
    virtual bool acceptContactKind(u32 /*kind*/) const { return true; }
    virtual void getFootOffset(ZeVector3& out) const { out = ZeVector3(0.0f, -mHeelHeight, 0.0f); }
    virtual void onEffectRequested(u32 /*kind*/, const ZeVector3& /*position*/, const ZeVector3& /*normal*/,
                                   s32 /*material*/) {}
    virtual void onEffectRequestedNoArea(u32 /*kind*/, const ZeVector3& /*position*/,
                                         const ZeVector3& /*normal*/, s32 /*material*/) {}
    virtual void downEffect() {}
    virtual void onGroundEffect() {}
    virtual s32 getEffectId(u32 /*kind*/) const { return -1; }
    virtual bool getEffectOffset(u32 /*kind*/, ZeVector3& /*out*/) const { return false; }
    virtual s32 getDownEffectId() const { return -1; }
    virtual u32 getDownEffectJoint() const { return 0; }
    virtual f32 getDownEffectRange() const { return 70.0f; }
    /// Once, at the next update after `Flag1PreStepOnce` was set.
    virtual void preStepOnce() {}
    virtual u32 getSplashEnterId0() const { return 0; }
    virtual u32 getSplashEnterId1() const { return 0; }
    virtual u32 getSplashStayId0() const { return 0; }
    virtual u32 getSplashStayId1() const { return 0; }
    virtual u32 getSplashFallId() const { return 0; }
    virtual u32 getSplashRiseId() const { return 0; }
    virtual u32 getSplashEnterId2() const { return 0; }
    virtual u32 getSplashStayId2() const { return 0; }
    virtual u32 getWadeEffectId() const { return 0; }
    /// A weapon put back at its reset position.
    virtual void resetToPos(u32 /*mode*/, u32 /*flag*/) {}
    virtual uCharacter* getAnchorWeapon() const { return nullptr; }
    virtual bool isAnchorLocked() const { return false; }
    virtual f32 getAnchorLength() const { return 0.0f; }
    virtual bool isAnchorFree() const { return true; }
    virtual ZeVector3 getAnchorPull() const { return {}; }
    virtual void getAnchorPos(ZeVector3& out) const { out = ZeVector3(); }
    virtual void getAnchorQuat(ZeQuaternion& out) const { out = ZeQuaternion::identity(); }
    virtual void setSpdScaled5(const ZeVector3& vector) { mSpd = vector * 5.0f; }
    virtual void setSpdScaled10(const ZeVector3& vector) { mSpd = vector * 10.0f; }
    virtual bool survivesFall() const { return false; }
    virtual bool isNotOnGround() const { return mJump.mRno != cJump::PhaseGround; }
    virtual f32 getDieFadeValueIce() const { return 1.0f; }
    virtual f32 getDieFadeValueCarbon() const { return 1.0f; }
    /// Forgets the cloth unit.
    virtual void clearCloth() { mpCloth = nullptr; }
    /// Makes the cloth unit over this model when the character has none.
    virtual void createCloth();
    virtual bool isCockpitChar() const { return false; }
    virtual bool survivesKill(u32 /*flags*/, u32 /*flags2*/) { return false; }
    virtual bool isHumanOrMech() const { return mGroup == GroupHuman || mGroup == GroupMech; }
    virtual bool isHumanOrMech2() const { return mGroup == GroupHuman || mGroup == GroupMech; }
    virtual bool canDamageNodeKind(s32 /*kind*/) const { return false; }
    /// False without a node, else `canDamageNodeKind` of its kind.
    virtual bool onHitNode(const cHitTree::Node* node) const {
        return node && canDamageNodeKind(node->mType);
    }
    virtual bool isOnAdjustPlane() const { return (mUCharFlag0 & Flag0OnAdjustPlane) != 0; }
    /// True skips the whole frame.
    virtual bool isPaused() const { return false; }
    virtual u16 getScoreA() const { return 0; }
    virtual u16 getScoreB() const { return 0; }
    virtual void setScoreA(u16 /*score*/) {}
    virtual void setScoreB(u16 /*score*/) {}
    virtual void dropPickups(const ZeVector3& /*direction*/, f32 /*amount*/) {}
    /// The world position of the model's first joint.
    virtual void getDropPos(ZeVector3& out) const;
    virtual void afterTransform() {}
    virtual void clearPublicReq() { mPublicReq = 0; }
    virtual void updateTransparency() {}
    virtual void applyTransparency() {}
    virtual void applyTransparencyNear() {}
    virtual void onDieStart() {}
    /// `direction` is null unless asked for.
    virtual void onDieBody(const ZeVector3* /*direction*/) {}
    /// `onDieBody`, with the last hit's direction when `withDirection`.
    virtual void onVanish(bool withDirection);
    virtual void onShock() {}

    /// The post-move pass: links checked, the members' resolves, the battle system and the friendly boxes.
    virtual void updateCollision();

protected:
    /// The unit manager's init: links checked, resources bound, cloth and user work, the spawn position
    /// and an enemy's scaled life.
    virtual void start();
    /// Whether the static collision has lists to test.
    static bool hasStaticCollision();
    /// The area number the area layer of the physics world gives under the character; 255 for none.
    s8 probeArea() const;
    /// Whether the character lies within its cull distance.
    bool isInCullRange() const;
    /// An online item out of the area sent back to a spawn position.
    void sendBackItem();
    /// The current area number of the mission-stage word.
    static s8 getCurrentArea();
    /// Marks the hit, stage-adjust and push-apart members asleep.
    void sleepMembers();

    u32 getRnoWord() const { return u32(mRno0) | u32(mRno1) << 8 | u32(mRno2) << 16 | u32(mRno3) << 24; }

public:
    u8 mRno0 = RoutineInit;  // routine
    u8 mRno1 = 0;            // mode; the death routine's step
    u8 mRno2 = 0;            // action
    u8 mRno3 = 0;            // step of the action
    u8 mIsHiddenStart = 0;
    PhysicsRecord* mpPhysics = nullptr;
    cObjAdj mObjAdj;
    cScrAdj mScrAdj;
    cHit mHit;
    cJump mJump;
    cItemStatus mItemStatus;
    cCharParam* mpCharParam = nullptr;    // not owned
    uCloth* mpCloth = nullptr;            // made by createCloth, driven by the character; owned
    cTinyRandom* mpTinyRandom = nullptr;  // the controller's; not owned

    // "Basic"
    bool mDemoMode = false;
    u32 mUniqueID = 0;
    u8 mGroup = GroupNone;
    u8 mId = 255;
    u8 mType = 255;
    u8 mKind = 255;
    s16 mTimer0 = 0;
    s16 mTimer1 = 0;
    f32 mFTimer0 = 0.0f;  // also the delete fade's clock
    f32 mFTimer1 = 0.0f;
    u16 mActNo = kNoAction;  // mode in the low byte, action in the high byte
    u16 mActReqNo = kNoAction;
    u16 mActReqNoBack = kNoAction;
    u16 mActOldNo = 0;
    u32 mUserWork[kUserWorkNum] = {};
    u8 mControlStatus = ControlNone;
    u8 mActionCategory = 1;
    u16 mEnvironment = 0;
    u32 mSynchroFlag = 0;
    u32 mSynchroOldFlag = 0;
    u8 mAllyType = 0;
    f32 mTransparency = 1.0f;
    f32 mDrawWaitTimer = 0.0f;
    // "Status", "MomentFlag", "UCharFlag", "Bit Flag"
    u32 mStatus = 0;
    u32 mMomentFlag = 0;
    u32 mMomentOldFlag = 0;
    u32 mUCharFlag0 = Flag0Radar | Flag0NearFade;
    u32 mUCharFlag1 = Flag1NoObstacle | Flag1Alive;
    // "Shot"
    u8 mShotReq = 0;
    u8 mShotCnt[kWeaponSlotNum] = {};
    u8 mReloadReq = 0;
    u8 mChargeReq = 0;
    u8 mWepChargeLevel[kWeaponSlotNum] = {};
    cUnit* mpLockTarget = nullptr;  // not owned
    s32 mLockTargetJntNo = 0;
    cUnit* mpMultiLockTarget[kWeaponSlotNum][kMultiLockNum] = {};  // not owned
    s16 mMultiLockJntNo[kWeaponSlotNum][kMultiLockNum];
    // "Life & Energy"
    f32 mLifeMax = 0.0f;
    f32 mLife = 0.0f;
    f32 mOldLife = 0.0f;
    f32 mEnergyMax = 0.0f;
    f32 mEnergy = 0.0f;
    f32 mAddEnergy = 0.0f;  // still to be added gradually
    // "Damage"
    u8 mDownDir = 0;
    f32 mDownTimer = 0.0f;
    f32 mMutekiTimer = 0.0f;
    f32 mHitStopTimer = 0.0f;
    f32 mHitBackSetTime = 0.0f;
    f32 mHitBackTimer = 0.0f;
    f32 mHitBackSpeed = 0.0f;
    ZeVector3 mHitBackVec;
    s32 mAbyssType = 0;
    f32 mSmokeTimer = 0.0f;
    f32 mExplosionTimer = 0.0f;
    f32 mElectricTimer = 0.0f;
    f32 mAdhesionTimer = 0.0f;
    f32 mDamageRemain = 0.0f;
    f32 mAttackRemain = 0.0f;
    f32 mHitInfoRemain = 0.0f;
    cUnit* mpHitInfoChar = nullptr;  // not owned
    bool mIsPartsBreakReq[kPartsNum] = {};
    bool mIsPartsBreakEnd[kPartsNum] = {};
    s32 mPartsBreakNo = -1;
    // "Move"
    ZeVector3 mOldPos;  // last frame's position
    ZeVector3 mSpd;     // per frame step
    ZeVector3 mRate;
    ZeVector3 mMoveVec;
    ZeVector3 mAdjVec;
    f32 mBaseMotSpd = 1.0f;
    s16 mTurnSpeed = 256;  // 12-bit angle units per frame
    // "Target"
    cUnit* mpTarget = nullptr;  // not owned
    ZeVector3 mTargetPos;
    ZeVector3 mTargetDir;
    ZeVector3 mShootFirePos[kWeaponSlotNum];
    ZeVector3 mShootTargetPos;
    ZeVector3 mShootTargetDir;
    f32 mElevationAngle = 0.0f;
    // "Area"
    ZeVector3 mInitPos;  // the spawn position
    s8 mAreaGroup = -1;
    s8 mAreaStageNo = -1;             // the area found under the character
    s8 mPlayerStageNo[2] = {-1, -1};  // the current area number, the previous one
    f32 mCullingRangeY = 2500.0f;     // how far below the area probe reaches
    // "Weapon"
    uCharacter* mpWp[kWeaponSlotNum] = {};   // held weapons; not owned
    uCharacter* mpGetReservedWep = nullptr;  // not owned
    u8 mPickupStep = 0;
    const u8* mpWepJointTable = nullptr;  // two bytes per weapon slot, the first the carrying joint
    u8 mWeaponLastId[kWeaponSlotNum];
    u8 mWeaponSlotFlag[kWeaponSlotNum] = {};
    // "RIDE"
    u16 mRideWaitType = 0;
    uCharacter* mpRideReservedRg = nullptr;  // not owned
    // "OTHER"
    s16 mItemDigCnt = 0;
    u32 mHitFlag = 0;
    cUnit* mpHitParent = nullptr;  // the unit this one's hits count for; not owned
    cUnit* mpGenerator = nullptr;  // the unit that spawned this one; not owned
    u32 mPublicReq = 0;
    s8 mGetItemId = -1;
    f32 mAnchorLength = 0.0f;
    ZeVector3 mRtdData;  // the point of a real-time-demo request
    u32 mNetUniqueId = 0;
    u32 mNetDmgUniqueId = 0;
    // "Delete Unit", "Reset"
    bool mIsDeleteUnitReq = false;
    u8 mDeleteUnitRno = 0;
    u8 mResetRno = 0;
    ZeVector3 mResetPos;
    f32 mResetTimer = 0.0f;
    // "SeqHit"
    bool mSeqHitIsUse[kSeqHitNum] = {};
    SeqHit mSeqHit[kSeqHitNum];
    u8 mSeqHitSeen = 0;  // slots met by this frame's sequence bits
    // "Random"
    u32 mKeySeed = 0;
    // "Freeze die"
    ZeVector3 mSphereCenter;
    f32 mSphereRadius = 0.0f;
    f32 mSphereBandWidth = -1.0f;
    f32 mFresnelBias = 0.0f;
    f32 mFresnelFactor = 0.0f;
    f32 mSpecularPow = 70.0f;
    f32 mEnvmapPower = 2.5f;
    f32 mNormalBias = 0.0f;
    f32 mNormalWrap = 1.0f;
    bool mFogEnable = false;
    f32 mIceTransparency = 0.3f;
    ZeVector3 mTransmit{0.8f, 0.9f, 1.0f};
    rTexture* mpFreezeTexBase = nullptr;  // the set in use: one of the two below; no reference of its own
    rTexture* mpFreezeTexNormal = nullptr;
    rTexture* mpFreezeTexMask = nullptr;
    rTexture* mpIceBase = nullptr;  // one reference each; null when the file is missing
    rTexture* mpIceNormal = nullptr;
    rTexture* mpIceMask = nullptr;
    rTexture* mpCarbonBase = nullptr;
    rTexture* mpCarbonNormal = nullptr;
    rTexture* mpCarbonMask = nullptr;
    f32 mFreezeRadius = 1000.0f;
    f32 mFreezeTimeMax = 90.0f;
    f32 mFreezeTimeNow = 90.0f;
    bool mIsDieForceCarbon = false;
    // "Thermo"
    ZeEaseCurve mThermoCurve = kZeDefaultEaseCurve;
    f32 mThermoScale = 0.85f;
    f32 mThermoOffset = -0.3f;
    f32 mThermoCoreScale = 1.0f;
    // "Material Transparency"
    u8 mMaterialTransparency[kMaterialNum];

    // Unpublished.
    u8 mDrawPassReq = 0;                   // requested draw-pass bits 2 and 3
    u8 mDrawPassVisible = 0;               // bits 2 and 3 the occlusion test allows
    const void* mpAtkParamList = nullptr;  // the family's attack-parameter records
    u32 mDamageEntry = 0;
    const void* mpDamageScale = nullptr;  // per-node damage scale table
    ZeVector3 mAlertPos;
    u32 mLayerPauseSave[kLayerNum] = {};  // the layers' pause bits over a hit stop
    u32 mContactNum = 0;
    s32 mContactKind[kContactNum];
    u32 mContactFlag[kContactNum] = {};
    u32 mWaterProbeNum = 0;
    WaterProbe mWaterProbe[kWaterProbeNum];
    f32 mWadeTimer = 0.0f;
    u8 mIsHidden = 0;  // not visible this frame
    PadRequest mPadRequest;
    PadRequestAt mPadRequestAt;
    CamRequest mCamRequest;
    CamRequestAt mCamRequestAt;

    cUnit* mpUnitTable[kUnitTableNum] = {};
    cResMan* mpResMan = nullptr;           // the class's resource set
    u32 mMotSeqBits = 0;                   // this frame's motion-sequence bits; 16-31 sound
    u32 mMotSeqBitsOld = 0;                // the previous frame's
    const u16* mpMotionSoundId = nullptr;  // the motion's sound ids by bit 16-31; null: all 0
    u8 mIsDataBoxActive = 0;               // a data box that may be opened
    u8 mIsDataBoxOpened = 0;

private:
    // Property accessors.
    u32 getRno0() const { return mRno0; }
    void setRno0(u32 value) { mRno0 = u8(value); }
    u32 getRno1() const { return mRno1; }
    void setRno1(u32 value) { mRno1 = u8(value); }
    u32 getRno2() const { return mRno2; }
    void setRno2(u32 value) { mRno2 = u8(value); }
    u32 getRno3() const { return mRno3; }
    void setRno3(u32 value) { mRno3 = u8(value); }
    bool isCullingFlag() const { return (mUCharFlag0 & Flag0Culling) != 0; }
    void setCullingFlag(bool on) { setBit(mUCharFlag0, Flag0Culling, on); }
    bool isCullingForceOff() const { return (mUCharFlag0 & Flag0NoCull) != 0; }
    void setCullingForceOff(bool on) { setBit(mUCharFlag0, Flag0NoCull, on); }
    bool isAreaOverForceOff() const { return (mUCharFlag1 & Flag1AreaOverForceOff) != 0; }
    void setAreaOverForceOff(bool on) { setBit(mUCharFlag1, Flag1AreaOverForceOff, on); }
    static void setBit(u32& word, u32 bit, bool on) { word = on ? word | bit : word & ~bit; }
    /// One of the dissolve textures by name, or null when its file is missing.
    static rTexture* loadTexture(const char* name);
    void registerFreezePage(ZePropertyList& list);

    /// Counts every character made, from any thread.
    static std::atomic<u32> sUniqueIdCounter;
};
