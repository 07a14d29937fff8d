#pragma once
// The base of every game character: humans, mechs and creatures (through the fighter), weapons, stage
// objects and model projectiles. It keeps the class code, the state bytes of the action machine, the
// per-frame pipeline of virtual steps, life and energy, the hit, push-apart and stage-adjust members,
// weapon slots, targets, timers and the death-dissolve material, and publishes them all; it also spawns the
// energy pick-ups.
#include "CameraViewParam.h"
#include "ZeCubic.h"
#include "cCharacterState.h"
#include "cHitCharacter.h"
#include "cItemStatus.h"
#include "cJump.h"
#include "uHavokModel.h"

#include <atomic>

class cAtckParam;
class cCharParam;
class cPlayerHuman;
class cTinyRandom;
class rHavokConstraintLayout;
class rHavokLinkCollisionLayout;
class rHavokVertexLayout;
struct cCharParamData;
struct cHitParamRecord;
class rCloth;
class rTexture;
class uCloth;

class uCharacter : public uHavokModel, public cCharacterState, public cHitCharacter {
    ZE_CLASS(uCharacter, uHavokModel)
public:
    /// Bits of `mMomentFlag`, cleared every frame.
    enum MomentBit : u32 {
        MomentMode1 = 1u << 0,
        MomentRadarHide = 1u << 1,
        MomentNoObjAdjMove = 1u << 2,
        MomentNoScrAdj = 1u << 3,
        MomentDyingScore = 1u << 4,
        MomentPartBroken = 1u << 5,    // a part broke this frame
        MomentNoDown = 1u << 6,        // the think holds the down back at life out
        MomentNoReaction = 1u << 7,    // the think skips its damage reaction
        MomentPartBroken2 = 1u << 10,  // a family's part break; no other part breaks this frame
        MomentMode4 = 1u << 8,
        MomentObjAdjSpecial = 1u << 9,
        MomentKilled = 1u << 12,
        MomentMechNode = 1u << 15,
        MomentNoContact = 1u << 17,
        MomentTransparent = 1u << 18,
    };
    /// Modes of `mRno1` that the base itself knows.
    enum Mode : u8 { ModeAction = 0, ModeDie = 4, ModeDemo = 7, ModeNone = 8, ModeMechIdle = 10 };

    /// One hit or push-apart node switched by a motion-sequence bit.
    struct SeqHit {
        u32 mType = 0;  // 0 push-apart node, 1 hit node
        bool mIsOn = false;
        u16 mHitNo = 0;
        u16 mAttackNo = 0;
    };
    /// Free bits of the motion-event word (word 1), "EFC_FREE0" to "EFC_FREE7" of `getMotSeqNames`.
    enum MotEventBit : u32 {
        EventFree0 = 1u << 4,  // "EFC_FREE1" to "EFC_FREE3" follow it
        EventFree4 = 1u << 12,
        EventFree5 = 1u << 13,
        EventFree6 = 1u << 14,
        EventFree7 = 1u << 15,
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
    /// A foot contact of the model's foot adjustment: the foot joint's number as kind, its position and
    /// frame, how deep its heel lies in the ground, and the touch bit.
    struct Contact {
        static constexpr u32 kTouch = 1u << 1;

        s32 mKind = -1;
        ZeVector3 mPos;
        ZeMatrix mFrame = ZeMatrix::identity();
        f32 mPenetration = 0.0f;
        u32 mFlag = 0;
    };
    /// One record of a family's damage-scale table.
    struct DamageScale {
        f32 mDamage = 1.0f;
        f32 mShrink = 1.0f;
        f32 mBlown = 1.0f;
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
    static constexpr u32 kMultiLockNum = 4;
    static constexpr u32 kPartsNum = 32;
    static constexpr u32 kSeqHitNum = 8;
    static constexpr u32 kLayerNum = uModel::kMotionMax;
    static constexpr u32 kMaterialNum = 32;
    static constexpr u32 kContactNum = 6;
    static constexpr u32 kWaterProbeNum = 10;
    static constexpr u32 kMotSeqNameNum = 32;
    static constexpr u32 kCollisionMask = 0x18F400;
    static constexpr u32 kDrawn = cUnit::AttrTrans | cUnit::AttrDrawEnable;  // the attributes of a drawn unit
    static constexpr u32 kUserWorkNoDrop = 11;  // the user word of the no-drop flag
    static constexpr u32 kJointNumberNum = 256;
    static constexpr f32 kAlertTime = 60.0f;
    // Collision bodies of the stage: lava and the two abyss kinds.
    static constexpr s32 kLavaBody = 19;
    static constexpr s32 kAbyssBody = 254;
    static constexpr s32 kAbyssBody2 = 255;
    // Move lines of the items and of the carried weapons.
    static constexpr u32 kItemLine = 13;
    static constexpr u32 kCarriedLine = 14;
    static constexpr u32 kLayerPauseBit = uModel::Motion::AttrHold;
    static constexpr u8 kDrawPassExtra = 0xC;  // the draw-pass bits 2 and 3 of the extra passes
    /// One energy pick-up spawner call as its caller made it (a spread counts once).
    struct SpawnCall {
        ZeVector3 mPosition;
        ZeVector3 mVelocity;
        u32 mAmount = 0;
        u32 mCount = 0;  // pick-ups the amount is split into; 1 for a single one
        u16 mLifetime = 0;
        bool mIsSpecial = false;
    };
    static constexpr u32 kSpawnLogMax = 16;
    static constexpr u16 kPickupLifetime = 600;  // frames
    static constexpr u32 kPickupClassId = 0x06700000;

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
    /// A hit stop of `time` frames, freezing the character when `freeze`; not on a network puppet.
    void setHitStop(f32 time, bool freeze = false);
    bool isHitStop() const { return mHitStopTimer > 0.0f && !(mUCharFlag0 & Flag0HitStopNoFreeze); }
    /// To `mResetPos` (a weapon with an owner only drops the request).
    void returnToResetPos();
    /// The four request records cleared.
    void clearRequests();
    /// Drops every link to a unit that is neither created nor alive.
    void forgetDeadLinks();

    bool isCulled() const { return (mUCharFlag0 & Flag0Culling) != 0; }

    // Existing family queries.
    bool isPartsBreak(u32 part) const override;
    /// `mGroup`, with the creatures that count as mechs (2) or as their own group (6).
    s8 getTargetGroup() const override;
    /// Counts `damage` of any hit toward the creature's next core-energy drop.
    virtual void addCoreDamage(s32 /*damage*/) {}
    /// The moving target of the creature's breath; null for the characters without one.
    virtual const ZeVector3* getBreathTarget() const { return nullptr; }
    /// The command word of the creature's anchor wires (bit 1: cut them); 0 for the others.
    virtual u32 getAnchorCommand() const { return 0; }
    /// The creature that hands a mech its guns: whether it is one, whether it lives, and the request that it
    /// gives gun `kind` (0 spread, 1 fixed); the others answer false and ignore the request.
    virtual bool isGunGiver() const { return false; }
    virtual bool isGunGiverLive() const { return false; }
    virtual void requestGunGive(u32 /*kind*/) {}
    /// The family of the character's class, whoever made the unit: `GroupHuman` for the humans, `GroupMech`
    /// for the mechs, `GroupCreature` for the creatures, `GroupWeapon` for the weapons, `GroupShell` for the
    /// model projectiles, `GroupNone` for the other classes.
    virtual u8 getClassGroup() const { return GroupNone; }
    /// Whether a model projectile shows on the radar.
    virtual bool isRadarShown() const { return false; }
    /// `unit` as a character whose class is of family `group`; null otherwise.
    static uCharacter* asClassGroup(cUnit* unit, u8 group);
    static const uCharacter* asClassGroup(const cUnit* unit, u8 group);

    /// One energy pick-up worth `amount`; true when it was made.
    static bool spawnPickup(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u16 lifetime,
                            bool special);
    /// `amount` shared among `count` pick-ups living 600 frames, all but the last spread about the
    /// velocity; false for an amount or a count of 0.
    static bool spawnPickups(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u32 count);
    /// The spawner calls recorded since the last `clearSpawnLog` (at most kSpawnLogMax are kept).
    static u32 getSpawnLogNum();
    static const SpawnCall& getSpawnCall(u32 index) { return sSpawnLog[index]; }
    static void clearSpawnLog() { sSpawnLogNum = 0; }
    /// What the player's controllers ask of a human; null for the other characters.
    virtual cPlayerHuman* getPlayerHuman() { return nullptr; }
    virtual const cPlayerHuman* getPlayerHuman() const { return nullptr; }
    /// By default, when `victim` is a weapon, its local holder's pad shakes and a spark and clash come at
    /// the attack.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    /// The damage computed and applied, the hit's direction told, the hit hooks run.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    /// Every push-apart node takes the parameter block's weight; nothing without a block.
    void applyObjAdjWeight();

    // Drawing.
    /// Nothing without a model, with `Flag1NoDraw`, for a waiting enemy, while culled or fully transparent;
    /// else the model's draw (the dissolve in place of the colour primitives of the model pass while the
    /// sphere is on) and the cloth's.
    void draw(cTrans* ctx) override;
    /// The dissolve sphere is on: a radius, or a band of 0 or more.
    bool isDissolving() const { return mSphereRadius != 0.0f || mSphereBandWidth >= 0.0f; }
    /// The model's transparency: `transparency` times an alive parent character's, times the near fade
    /// within 400 of the local player's camera when `near` (none under a parent that is not opaque).
    void setDrawAlpha(f32 transparency, bool near);
    /// The model's transparency is above 0.
    bool isVisibleAlpha() const { return mRenderInfo.getTransparency() > 0.0f; }
    /// The world matrices of every joint but `excluded` from their local transforms, scales and parents.
    void recalcJoints(s32 excluded);

    // Hit reception and damage.
    /// The damage of attack node `attack` by `attacker` on hit node `node`, life and points changed;
    /// `remote` computes it for another machine's character and leaves life and points alone.
    s32 calcDamage(cHitTree::Node* node, cHitTree::Node* attack, cUnit* attacker, bool remote);
    /// A command's damage `damage` to hit node `node`; 0 without an active hit record or when the part
    /// refuses it.
    s32 applyScriptDamage(s32 damage, u32 node);
    /// An alive, drawn creature's active hit on a core node.
    bool testActiveHit() const;
    /// The character a hit by `unit` counts for: an effect projectile's owner, a model projectile's hit
    /// parent, a weapon's holder, else `unit` itself; null when that is no character.
    static uCharacter* resolveAttacker(cUnit* unit);
    /// The weapon whose record rules an attack by `unit`: the unit itself or the weapon that fired it.
    static const uCharacter* findAttackWeapon(const cUnit* unit);
    /// The network id of an attack by `unit`: an effect projectile's, else a character's `mNetUniqueId`.
    static u32 getAttackNetId(const cUnit* unit);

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
    /// The draw-pass bits, and outside demo mode the transparency.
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
    /// Mode 11: action 0 hides the character and puts its members to sleep; action 2 shows and wakes it.
    virtual void modeHandler11();
    /// After every mode, with or without a handler.
    virtual void afterMode() {}
    /// Takes the pending request over; true when a new pair was applied.
    virtual bool applyActionRequest();
    /// A new pair was applied: the upper motion layers stop.
    virtual void onActionChange();
    virtual void updateMotSeq() {}
    // The motion-sequence queries; the fighter answers them.
    virtual u32 getMotSeq(u32 /*argument*/) const { return 0; }
    virtual u32 getMotSeqOld(u32 /*argument*/) const { return 0; }
    virtual u32 getMotSeqTri(u32 /*argument*/) const { return 0; }
    virtual u32 getMotPrevSeq(u32 /*argument*/) const { return 0; }
    virtual u32 getMotPrevSeqOld(u32 /*argument*/) const { return 0; }
    virtual u32 getMotPrevSeqTri(u32 /*argument*/) const { return 0; }
    /// Hands `cloth` to the cloth unit as its definition when there is one.
    virtual void clothCall(rCloth* cloth);
    virtual void getPos(ZeVector3& out) const { out = getPos(); }
    /// In a fall that has not started yet: with no static collision within `distance` below, the fall
    /// starts (`Flag0Falling`) and the answer is true.
    virtual bool checkFallStart(f32 distance);
    /// How the anchor's grapple treats the character: 1, 2 or 3 pick a reaction, other values none; 0
    /// without a parameter block.
    virtual u8 getAnchorReaction() const;
    /// Called by `start` with user work 7.
    virtual void setupByUserWork(u32 /*work*/) {}
    /// True keeps an in-range character culled.
    virtual bool isCullHeld() const { return false; }
    /// True asks the character's controller to count the character as deleted.
    virtual bool isDeleteHooked() const { return false; }
    /// The eye's orientation, which the sight tests look along; the character's own by default.
    virtual void getQuat(ZeQuaternion& out) const { out = getQuat(); }
    /// Adds `amount` (negative to damage) to the shrink points; false when they ran out (`Flag0ShrinkOut`)
    /// and without a parameter block.
    virtual bool damageShrink(s16 amount, cHitTree::Node* node);
    /// The same for the blow points (`Flag0BlownOut`).
    virtual bool damageBlown(s16 amount, cHitTree::Node* node);
    /// A random wait; the fighter keeps one.
    virtual void setWaitTimer(u32 /*n*/) {}
    /// Whether a wait is still running.
    virtual bool tickWaitTimer() { return false; }
    /// Whether the stage keeps a hard game from making the character aware at once.
    virtual bool isSpecialSightStage() const { return false; }
    /// Whether the senses' hardest-difficulty shortcut is off for this character; the fighter answers.
    virtual bool getEyeParam() const { return false; }
    /// The active hit record from hit node `node`'s block, unless it already holds a hit of the frame at
    /// least as strong; with `remote` also the attacker's player number and network ids.
    virtual void applyDamage(cHitTree::Node* node, cUnit* attacker, s32 damage, bool remote);
    /// The family's part damage of a hit on node `node`; false ends the hit before the body, its points
    /// and its damage mark.
    virtual bool damagePartHook(u32 /*node*/, s32 /*damage*/, u32 /*flags*/, u32 /*flags2*/) { return true; }
    /// The damage the body takes from a hit on `node`, before the part hook sees it.
    virtual s32 limitPartDamage(u32 /*node*/, s32 damage) const { return damage; }
    /// The body's share of `damage` on hit node `node` once `damagePartHook` kept it.
    virtual s32 getBodyDamage(u32 /*node*/, s32 damage) const { return damage; }
    /// The active hit record from entry `index` of the running mission's network objects (an attack
    /// record another machine named); zero values at the character's position without one.
    virtual void applyDamageById(cUnit* attacker, const ZeVector3& position, u32 index, cHitTree::Node* node);
    /// The reaction to a hit another machine reported: the damage of the active hit record
    /// `applyDamageById` filled taken on hit node `node`; nothing without an active record or without that
    /// node. The base keeps no use for the power.
    virtual void applyRemoteHit(cUnit* attacker, s32 /*power*/, u32 node);
    /// Life per frame on lava.
    virtual f32 getLavaDamage() const { return -50.0f; }
    virtual u32 getPartsNum() const { return kPartsNum; }
    /// Whether the controller turns newly broken parts into break requests.
    virtual bool hasBreakableParts() const { return false; }
    /// After the timers.
    virtual void breakParts() {}
    /// Right after the routine step.
    virtual void afterStepHook() {}
    /// The player light's hooks: shown or hidden this frame.
    virtual void onLightOn() {}
    virtual void onLightOff() {}
    virtual void afterTimers() {}
    /// After `afterStepHook`.
    virtual void lateStepHook() {}
    virtual bool isHidden() const { return (mMomentFlag & MomentTransparent) || mIsHidden; }
    /// Whether the character counts as destroyed; stage objects answer it once their destroyed mode ran.
    virtual bool isDestroyed() const { return false; }
    /// Whether the player's camera may be turned by its input while it follows the character.
    virtual bool allowCameraControl() const { return true; }
    /// Marks the dying and dead states in `mSynchroFlag` for the units attached to the character.
    virtual void syncDeathState() {}
    /// The companion unit attached to the character goes away; a human forgets it.
    virtual void forgetCompanion(const cUnit* companion) { (void)companion; }
    /// The laser sight's beam: its start and end points and whether it ends on something it hit.
    virtual ZeVector3 getLaserStartPos() const { return {}; }
    virtual ZeVector3 getLaserEndPos() const { return {}; }
    virtual bool isLaserHit() const { return false; }
    virtual s32 filterMechDamage(s32 damage, f32 /*falloff*/) { return damage; }
    /// Whether damage-table index `value` of the motion applies to hit node `node`.
    virtual bool isTableNode(u32 /*value*/, u32 /*node*/) const { return false; }
    /// The damage-table index the current motion gives hit node `node`; -1 for none.
    virtual s32 getDamageTableIndex(u32 node) const;
    /// `value` times the damage, shrink or blow factor of table record `index`; unchanged without a table
    /// or for an index outside it.
    virtual s32 scaleDamage(s32 index, s32 value) const;
    virtual s16 scaleShrink(s32 index, s16 value) const;
    virtual s16 scaleBlown(s32 index, s16 value) const;
    virtual s32 filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) { return damage; }
    virtual s16 filterShrink(s16 value, u32 /*node*/, const cHitParam& /*record*/) { return value; }
    virtual s16 filterBlown(s16 value, u32 /*node*/, const cHitParam& /*record*/) { return value; }
    /// After `node`, one of the character's own hit nodes, was struck; `onHitAlt` instead after a killing
    /// hit.
    virtual void onHit(cHitTree::Node* /*node*/) {}
    virtual void onHitAlt(cHitTree::Node* node) { onHit(node); }
    virtual void onHitFlag() {}
    virtual void onHitFlagAlt() { onHitFlag(); }
    virtual void onHitReaction(cHitTree::Node* /*node*/, cUnit* /*attacker*/) {}
    /// The status effects of an attack's flags: their upper half as a whole picks one.
    virtual void onDamageEffect(u32 flags, u32 flags2);
    /// The reserved weapon given up: no owner kind, no reservation, `Flag0Damaged` and the keep-layer bits
    /// cleared, the pick-up step 0.
    virtual void clearReservedWeapon();
    /// The same, `mUCharFlag0` untouched.
    virtual void releaseReservedWeapon();
    /// The large enemies: a boss that is no creature counts its defeat when its dissolve ends, and a large
    /// creature always prefers its core nodes in a contact.
    virtual bool countsBossDefeat() const { return false; }
    bool isDeadState() const override;
    /// Every enemy takes the character's fear (`spreadFear`).
    virtual void onKilled();
    /// The allies alerted, then a player's cockpit shows where hit node `node`'s hit came from.
    virtual void notifyHitDirection(cHitTree::Node* node, cUnit* attacker);
    virtual void onShrinkBreak() {}
    virtual void onBlownBreak() {}
    virtual void onBlocked() {}
    virtual void onGuarded() {}
    virtual bool reportInvincibleHit() const { return false; }
    /// A mech without its pilot, or while `mMutekiTimer` is above 0.
    virtual bool isInvincible() const;
    /// Whether a use action on this unit goes on.
    virtual bool canContinueUse() const { return false; }
    /// The aiming range of a character without a weapon in slots 0 and 1.
    virtual f32 getFireRange() const { return 50000.0f; }
    /// The hit hooks of a character that is neither dissolving, dead nor hidden.
    virtual void afterHit(cHitTree::Node* node, cHitTree::Node* attack, cUnit* attacker);
    /// `onHitFlag` or `onHitFlagAlt` for an active hit record whose attack asks for it.
    virtual void onAttackFlag(u32 flag);
    virtual bool isBlocking() const { return false; }
    virtual bool isGuarding() const { return false; }
    virtual void afterBlocked() {}
    virtual void afterGuarded() {}
    virtual void setDownTimer(f32 time) { mDownTimer = time; }
    /// `mDownTimer` lower by the frame step, not below 0.
    void tickDownTimer();
    /// `n` shots fewer in weapon slot `slot`, never below 0: the count before when fewer than `n` were left,
    /// else the new count; 0, and nothing changed, for a slot past the table.
    u8 decShotCount(u8 n, u32 slot) {
        if (slot >= kWeaponSlotNum)
            return 0;
        const u8 before = mShotCnt[slot];
        mShotCnt[slot] = before < n ? u8(0) : u8(before - n);
        return before < n ? before : mShotCnt[slot];
    }
    /// Whether attack kind `kind` damages hit node `node` (-1: the character as a whole).
    virtual bool canDamageKind(u32 kind, s32 node) const;
    /// The parameter block's destruction level; 0 without a block.
    virtual u32 getDestructionMask() const;
    virtual u32 getCollisionMask() const { return kCollisionMask; }
    /// The floor without static collision.
    virtual f32 getFloorHeight() const { return 0.0f; }
    virtual bool isCoreHit(u32 /*node*/) const { return false; }
    virtual bool ignoreHitNode(u32 /*node*/, const cUnit* /*attacker*/) const { return false; }
    virtual bool isMechSpecialNode(u32 /*node*/) const { return false; }
    virtual void getDamageOrigin(ZeVector3& out) const { out = ZeVector3(); }
    /// The hit and push-apart nodes of the motion-sequence bits HIT0-HIT7, switched on while a bit is set
    /// and off when it drops.
    virtual void updateSeqHit();
    virtual bool filterSeqHit(u32 /*code*/) const { return false; }
    virtual void updatePartDisp(u32 /*part*/, u32 /*param*/, bool /*isOn*/, bool /*isNew*/, u32 /*id*/) {}
    virtual u32 getEyeJoint() const { return 0; }
    /// The scale of the foot ground effects.
    virtual f32 getFootEffectScale() const { return 40.0f; }
    virtual void getEyeOffset(ZeVector3& out) const { out = ZeVector3(); }
    /// The knock-back's share of this frame while its timer runs.
    virtual void updateHitBack();
    /// True keeps a foot contact as it is; false puts it on the ground found under it.
    virtual bool acceptContact(const Contact& /*contact*/, const ZeVector3& /*ground*/) { return false; }
    /// The model's light-map scale, whatever the part.
    virtual ZeVector3 getMaterialLightMapScale(u32 /*part*/) const { return getLightMapScale(); }
    virtual bool acceptContactKind(u32 /*kind*/) const { return true; }
    virtual void getFootOffset(ZeVector3& out) const { out = ZeVector3(0.0f, -mHeelHeight, 0.0f); }
    virtual void onEffectRequested(u32 /*kind*/, const ZeVector3& /*position*/, const ZeVector3& /*normal*/,
                                   s32 /*material*/) {}
    virtual void onEffectRequestedNoArea(u32 /*kind*/, const ZeVector3& /*position*/,
                                         const ZeVector3& /*normal*/, s32 /*material*/) {}
    /// A ground effect under the joint of the down effect's id when this frame's motion events say
    /// "EFC_DOWN"; not while `StatusMechDied` is set.
    virtual void downEffect();
    /// After a ground effect of `kind` and id `id` at `point`.
    virtual void onGroundEffect(u32 /*kind*/, s32 /*id*/, const ZeVector3& /*point*/) {}
    /// The new touch of a creature's foot on lava, and of any foot after its sound.
    virtual void onFootLava(u32 /*kind*/) {}
    virtual void onFootContact(u32 /*kind*/) {}
    virtual s32 getEffectId(u32 /*kind*/) const { return -1; }
    virtual bool getEffectOffset(u32 /*kind*/, ZeVector3& /*out*/) const { return false; }
    /// The down effect of motion parameter `param`.
    virtual s32 getDownEffectId(u32 /*param*/) const { return -1; }
    virtual u32 getDownEffectJoint(u32 /*param*/) const { return 0; }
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
    /// The first alive carried weapon whose parameter record begins with 16; null when none.
    virtual uCharacter* getAnchorWeapon() const;
    /// The bullets of a weapon of id 0x08 in slot 1; -1 without one.
    virtual s32 getThrowCount() const;
    /// The player think's fall start: true when the character begins to fall from a ledge.
    virtual bool isFallStart() const { return false; }
    /// An anchor weapon with `StatusAnchorPull`.
    virtual bool isAnchorLocked() const;
    /// The rope: from the anchor weapon to its parent joint while it is out or locked; 0 otherwise.
    virtual f32 getAnchorLength() const;
    /// False only while the rope is shorter than `mAnchorLength`.
    virtual bool isAnchorFree() const;
    /// (`mAnchorLength` - rope) along the rope toward the weapon while the rope is shorter; zero otherwise.
    virtual ZeVector3 getAnchorPull() const;
    /// The position and orientation of an anchor of the anchor class; zero and the identity otherwise.
    virtual void getAnchorPos(ZeVector3& out) const;
    virtual void getAnchorQuat(ZeQuaternion& out) const;
    /// Whether the walk and run gaits set the speed; the families that move by speed answer true.
    virtual bool hasWalkSpeed() const { return false; }
    virtual bool hasRunSpeed() const { return false; }
    /// The speed of the walk and run gaits along `direction`.
    virtual void applyWalkSpeed(const ZeVector3& direction) { mSpd = direction * 5.0f; }
    virtual void applyRunSpeed(const ZeVector3& direction) { mSpd = direction * 10.0f; }
    /// Whether a hit that ends the life of a character that had `oldLife` leaves it blown down instead.
    virtual bool survivesFall(f32 /*oldLife*/, const cHitParam& /*record*/) { return false; }
    /// Each frame for a player-controlled character with a parameter block: the arm device.
    virtual void updateArmDevice() {}
    virtual bool isNotOnGround() const { return mJump.mRno != cJump::PhaseGround; }
    virtual f32 getDieFadeValueIce() const { return 1.0f; }
    virtual f32 getDieFadeValueCarbon() const { return 1.0f; }
    /// Forgets the cloth unit.
    virtual void clearCloth() { mpCloth = nullptr; }
    /// Makes the cloth unit over this model when the character has none.
    virtual void createCloth();
    virtual bool isCockpitChar() const { return false; }
    virtual bool survivesKill(u32 /*flags*/, u32 /*flags2*/) { return false; }
    /// Whether the piece on joint `piece` still stands; a hook holding that joint lets go when not.
    virtual bool isPieceAlive(u32 /*piece*/) const { return true; }
    virtual bool isHumanOrMech() const { return mGroup == GroupHuman || mGroup == GroupMech; }
    /// The camera's view parameter sets of this class and their number; null when it has none.
    virtual const CameraViewParam* getCameraViewTable(u32& count) const {
        count = 0;
        return nullptr;
    }
    virtual bool isHumanOrMech2() const { return mGroup == GroupHuman || mGroup == GroupMech; }
    virtual bool canDamageNodeKind(s32 /*kind*/) const { return false; }
    /// False without a node, else `canDamageNodeKind` of its kind.
    virtual bool onHitNode(const cHitTree::Node* node) const {
        return node && canDamageNodeKind(node->mType);
    }
    virtual bool isOnAdjustPlane() const { return (mUCharFlag0 & Flag0OnAdjustPlane) != 0; }
    /// True skips the whole frame.
    virtual bool isPaused() const { return false; }
    /// The parameter block's defeat score and second score; 0 and nothing without a block.
    virtual u16 getScoreA() const;
    virtual u16 getScoreB() const;
    virtual void setScoreA(u16 score);
    virtual void setScoreB(u16 score);
    /// When a hit on a stage object pays its defeat score to the player who made it.
    enum HitScoreRule : u8 { HitScoreNever = 0, HitScoreAtLifeOut = 1, HitScoreOnDamage = 2 };
    /// `HitScoreAtLifeOut`: a hit once the life ran out pays; `HitScoreOnDamage`: every hit that deals
    /// damage.
    virtual u8 getHitScoreRule() const { return HitScoreNever; }
    /// The character's hits on a player show their direction on the cockpit as a mech's do.
    virtual bool showsHitDirectionAsMech() const { return false; }
    /// Energy pick-ups worth `amount` thrown against `direction`: one below 250, else sixteen spread.
    virtual void dropPickups(const ZeVector3& direction, f32 amount);
    /// An energy pick-up just spawned: its flight, its lifetime in frames and, when `special`, its special
    /// kind; the other characters ignore it.
    virtual void launchPickup(const ZeVector3& velocity, u16 lifetime, bool special) {
        (void)velocity;
        (void)lifetime;
        (void)special;
    }
    /// The world position of the model's first joint.
    virtual void getDropPos(ZeVector3& out) const;
    virtual void afterTransform() {}
    virtual void clearPublicReq() { mPublicReq = 0; }
    /// From `updateDrawFlags` outside demo mode: the near fade for characters not controlled by a player
    /// (and network puppets), the plain transparency for a player's character of no slot.
    virtual void updateTransparency();
    /// `setDrawAlpha` without the near fade; fully transparent marks `MomentTransparent`.
    virtual void applyTransparency();
    /// `setDrawAlpha` with the near fade.
    virtual void applyTransparencyNear();
    virtual void onDieStart() {}
    /// `direction` is null unless asked for.
    virtual void onDieBody(const ZeVector3* /*direction*/) {}
    /// `onDieBody`, with the last hit's direction when `withDirection`.
    virtual void onVanish(bool withDirection);
    virtual void onShock() {}
    /// Drops the weapon action in progress; nothing here, the human family fills it.
    virtual void cancelWeapon() {}
    /// Bit 4 of `mUCharFlag1`.
    virtual bool testFlag1Bit4() const { return (mUCharFlag1 & Flag1Bit4) != 0; }
    /// Mechs answer their hover flag.
    virtual bool isHovering() const { return false; }
    /// The hit-part queries of the enemy mech thinks: whether part `part` of a hit record was hit, and
    /// whether a down may be cancelled and a part break has finished.
    virtual bool isPartHit(u32 /*part*/) const { return true; }
    virtual bool isDownCancel() const { return true; }
    virtual bool isPartsBreakDone() const { return false; }
    /// Whether a hit on node `node` gives the leg reaction (the thinks' damage action 2).
    virtual bool isLegNodeKind(u32 /*node*/) const { return false; }
    /// The reaction queries of the enemy thinks; no class of the base answers them.
    virtual bool hasReactionA() const { return false; }
    virtual bool hasReactionB() const { return false; }
    virtual void clearReactionA() {}
    virtual void clearReactionB() {}
    /// The call-to-player byte; only humans keep it.
    virtual bool getCallFlag() const { return false; }
    virtual void setCallFlag(u8 value) { (void)value; }
    /// Whether the requested (mode, action) moves the character by itself, a puppet by `mPuppetMovement`:
    /// the listed actions.
    virtual bool isSelfMoveAction(u8 mode, u8 action) const { return isListedAction(mode, action); }
    /// Whether the character keeps the hit-back a think's damage reaction would give it.
    virtual bool isHitBackPermitted() const { return false; }
    /// False: a damage reaction sets no hit-stop or hit-back values.
    virtual bool acceptsHitBack() const { return true; }

    /// The post-move pass: links checked, the members' resolves, the battle system and the friendly boxes,
    /// then the frame's vibration and shake requests sent.
    virtual void updateCollision();

    // Turning and measuring. Integer angles and steps are 12-bit units (4096 a turn); a scaled step is also
    // multiplied by the frame step, an offset never. The turns answer true when the goal was reached within
    // the step.
    /// Turns about Y toward `target` seen from the position, the goal turned by `offset`; scaled step.
    bool turnToward(const ZeVector3& target, s32 step, s32 offset);
    bool turnTowardRaw(const ZeVector3& target, s32 step, s32 offset);
    /// The direction seen from `from` instead of the position.
    bool turnTowardFrom(const ZeVector3& from, const ZeVector3& target, s32 step, s32 offset);
    bool turnTowardFromRaw(const ZeVector3& from, const ZeVector3& target, s32 step, s32 offset);
    static bool turnTowardQuat(ZeQuaternion& quat, const ZeVector3& from, const ZeVector3& target, s32 step,
                               s32 offset);
    /// Toward the local player's character; true when there is none.
    bool turnTowardPlayer(s32 step, s32 offset);
    /// Toward where the active hit came from; false, without a turn, when no hit record is active.
    bool turnTowardHit(s32 step);
    /// Toward `mTargetPos` while there is a target (raw step); false without one.
    bool turnTowardTarget(s32 step, s32 offset);
    bool turnTowardTargetScaled(s32 step, s32 offset);
    /// Turns about root axis `rotationAxis` (0 X, 1 Y, 2 Z) so that root axis `referenceAxis`, first turned
    /// by `offset`, points toward `target` across that axis; radians. False for an axis past 2.
    bool rotateTowardPointAboutAxis(u32 rotationAxis, u32 referenceAxis, const ZeVector3& target, f32 step,
                                    f32 offset);
    /// Moves `yaw` (radians) toward `targetYaw` by at most `step` (raw); true, with `yaw` the target yaw,
    /// when it got there.
    static bool stepYawToward(f32& yaw, f32 targetYaw, s32 step);
    /// About the world Y axis; scaled.
    void rotateY(s32 angle);
    void rotateYRaw(s32 angle);
    /// About the root's own X, Y or Z axis; raw. Nothing for an axis past 2.
    void rotateAboutAxis(u32 axis, s32 angle);
    /// `rotateAboutAxis`, with the joint of number 0 turned back in its local frame so that it keeps its
    /// world orientation.
    void rotateBodyKeepJoint(u32 axis, s32 angle);
    /// Along the facing (Z) axis; scaled.
    void moveForward(f32 distance);
    /// `mMoveVec` the unit direction toward `point`; unchanged when the point is at the position.
    void setMoveDirTo(const ZeVector3& point);
    /// Along the side (X) axis; scaled.
    void moveSide(f32 distance);
    /// 0..2048 between the facing and the direction to `point`, across the horizontal plane.
    u32 getAngleTo(const ZeVector3& point) const;
    /// -2047..2047 from the facing to the direction to `point`.
    s32 getSignedAngleTo(const ZeVector3& point) const;
    /// 0..4095: the turn that takes the facing onto the reverse of `direction`.
    s32 getAngleFromDir(const ZeVector3& direction) const;
    /// `getAngleFromDir` of the active hit's vector; 0 without an active hit.
    s32 getHitAngle() const;
    /// The facing yaw, 0..4095.
    u16 getDirAngle() const;
    /// The world yaw (radians, -π..π) of the horizontal direction to `point`; π/2 for the position itself.
    f32 getAngleToPos(const ZeVector3& point) const;
    /// `yaw` minus the current Y Euler angle, wrapped once into -π..π; radians.
    f32 getAngleYDiff(f32 yaw) const;
    /// Radians between root axis `referenceAxis` and the direction to `target` across root axis
    /// `rotationAxis`, negative for a clockwise turn about it; 0 for an axis past 2.
    f32 getSignedAngleAboutAxis(u32 rotationAxis, u32 referenceAxis, const ZeVector3& target) const;
    /// The orientation: a turn of `degrees` about the world Y axis.
    void setYawDegrees(f32 degrees);

    // Life, energy, parts and status effects.
    /// Life within 0..`mLifeMax`; true while some is left. Network puppets, the protected player and the
    /// dead (for a heal) keep their life and answer true.
    bool addLife(f32 amount);
    /// Life and its maximum.
    void setLife(f32 value);
    /// Life and energy maxima from the record's first two values, then the record into the parameter
    /// block; false, with nothing changed, without a block or a record.
    bool applyCharParam(const cCharParamData* record);
    /// The character's attribute word; bit 0x4000000 lets piercing shells pass through it.
    virtual u32 getCharAttr() const { return mCharAttr; }
    /// Energy within 0..`mEnergyMax`; true while the sum stays above 0.
    bool addEnergy(f32 amount);
    /// Energy handed over gradually, and counted in the game info's energy total.
    void gainEnergy(f32 amount);
    void setActionCategory(u8 category) { mActionCategory = category; }
    /// The energy-use rate of the action category, online or offline; 1 for a category past 15.
    f32 getActionSpeedRate() const;
    void resetShrinkPoint();
    void resetBlownPoint();
    /// Part operations take parts 0-31; other parts and a missing parameter block change nothing and
    /// answer 0 or false.
    /// Life and maximum of the part, unbroken and not yet counted.
    void setPartsLife(u32 part, s32 value);
    s32 getPartsLife(u32 part) const;
    s32 getPartsLifeMax(u32 part) const;
    void setPartsBreak(u32 part, bool broken);
    /// Adds `amount` to the part's life; false when it broke. Only one part breaks in a frame: a second
    /// one keeps 1 life and answers true.
    bool damagePart(u32 part, s32 amount);
    /// An electric shock of 90 frames; `onShock` only when none was running.
    void startElectric();
    /// Adhesion for 150 frames.
    void startAdhesion();
    /// `mEnvironment` from the warmth of the place and the stage adjust's contact.
    void setEnvironment(bool warm);
    /// Life out, fallen into abyss `kind`; a player's character raises the player-dead flags.
    void fallIntoAbyss(s32 kind);
    /// Whether a controlled character stands in lava; a rising ray may meet an abyss on the way and make
    /// the character fall into it.
    bool isOnLava();

    // Vibration and camera-shake requests: one of each kind a frame is kept, by priority and, at a
    // position, by nearness to the local player's character; `updateCollision` sends them.
    void requestPadVib(u8 level, u16 start, u16 end, u16 time, u8 priority);
    void requestPadVibAt(u8 level, u16 start, u16 end, u16 time, const ZeVector3& position, u8 priority,
                         f32 range);
    void requestCamQuake(const ZeVector3& vector, u16 time, f32 scale, u8 priority);
    void requestCamQuakeAt(const ZeVector3& vector, u16 time, f32 scale, const ZeVector3& position,
                           u8 priority, f32 range);
    /// Only without a local player or for the local player's character.
    void requestPadVibIfPlayer(u8 level, u16 start, u16 end, u16 time, u8 priority);
    void requestCamQuakeIfPlayer(const ZeVector3& vector, u16 time, f32 scale, u8 priority);
    /// Only without a local player or when `unit` is the local player's character.
    void requestPadVibIfChar(const cUnit* unit, u8 level, u16 start, u16 end, u16 time, u8 priority);
    void requestCamQuakeIfChar(const cUnit* unit, const ZeVector3& vector, u16 time, f32 scale, u8 priority);
    /// An upward shake of `strength` and a pad vibration at `position`, priority 0, range 500.
    void requestQuakeAt(const ZeVector3& position, u16 time, f32 strength, u16 start, u16 end);
    /// The same at priority 4.
    void requestQuakeAtHigh(const ZeVector3& position, u16 time, f32 strength, u16 start, u16 end);
    /// The kept requests to the vibration manager, then cleared.
    void flushRequests();

    // Collision members, resources and probes.
    /// Each looks its resource up without ending the program when the file is missing.
    bool loadModel(const char* name);
    /// Motion bank `bank`; sets `Flag0MotionLoaded`, clears it when the list is not found.
    bool loadMotion(const char* name, u32 bank);
    /// Builds the push-apart nodes, each with the parameter block's weight.
    bool loadObjAdj(const char* name);
    bool loadHit(const char* name);
    /// The layout with one reference into `out`; false for a null `out` or a missing file.
    bool loadHavokConstraint(rHavokConstraintLayout** out, const char* name);
    bool loadHavokLinkCollision(rHavokLinkCollisionLayout** out, const char* name);
    bool loadHavokVertex(rHavokVertexLayout** out, const char* name);
    /// Hit node `node` switched; with `bind` it takes `uniqueId` and attack record `attack` of the attack
    /// list (none past it). Null beyond the hit member's capacity.
    cHitTree::Node* setHitNodeState(u32 node, u32 attack, bool active, bool bind, u32 uniqueId);
    /// Null beyond the push-apart member's capacity.
    cObjAdjTree::Node* setObjAdjNodeActive(u32 node, bool active);
    using uModel::setMotion;
    /// The motion on layer 0.
    bool setMotion(u32 number, f32 interFrame, f32 startFrame, f32 speed, u32 flags);
    /// ORs `bits` into the attribute word of motion `motion` of bank `bank` (0-15, below the list's count).
    void setMotionAttr(u32 bank, u32 motion, u32 bits);
    using uCoord::setScale;
    /// The unit's scale, and every volume's radius times `factor`; capsule ends rescaled by the scale.
    void setScale(f32 x, f32 y, f32 z, f32 factor);
    using uModel::setPartsDisp;
    /// Model parts `first` to `last`.
    void setPartsDisp(bool on, u32 first, u32 last);
    /// `updatePartDisp` with the part's sequence parameter and bit, and a new attack id on the bit's rise.
    void updatePartsDisp(u32 part);
    /// Stored while fewer than 6 contacts are.
    void addContact(s32 kind, u32 flags);
    /// The frame's contacts forgotten.
    void clearContacts();
    /// The foot contact of joint `joint`: filtered, stored and, touching, turned onto the ground under it
    /// with its heel over it (see `Contact`); false when rejected.
    bool adjustFoot(Joint& joint, const ZeVector3& point) override;
    /// The joint's touch bit and its landing edge, as the model's own foot adjustment keeps them.
    static void setJointTouch(Joint& joint, bool touch);
    /// Whether ground attribute `attribute` met in a fall drops the character into an abyss.
    bool canFallIntoAbyss(s32 attribute) const;
    /// Physics rays; each answers the body met or -1. `up` and `down` are signed heights.
    /// From `up` to `down` over the position, which moves onto the hit.
    s32 checkGround(ZeVector3& position, f32 up, f32 down) const;
    s32 testGround(const ZeVector3& position, f32 up, f32 down) const;
    /// `checkGround` over -`range` to `range`.
    s32 checkGroundWithin(ZeVector3& position, f32 range) const {
        return checkGround(position, -range, range);
    }
    s32 testLine(const ZeVector3& position, const ZeVector3& offsetA, const ZeVector3& offsetB) const;
    /// -1 without a physics world.
    static s32 castRay(const ZeVector3& from, const ZeVector3& to, ZeVector3* point);
    /// Along the character's up axis; the point moves onto the hit only for body 0, the stage.
    s32 castUpAxisRay(ZeVector3& point, f32 up, f32 down) const;
    /// The static collision along joint `joint`'s up axis, the heel allowed for; the body under the hit
    /// from a physics ray. False for a joint the model does not map.
    bool probeJointGround(u32 joint, ZeVector3& point, ZeVector3& normal, s32& body, f32 up, f32 down) const;
    /// The ground within `halfHeight` over and under `position`, which moves onto it; on an adjust plane
    /// that plane and its attribute. `attribute` is -1 when nothing is found.
    bool findGroundBelow(ZeVector3& position, s32& attribute, f32 halfHeight) const;
    /// The first records of a family's table of `size` bytes; a table of 10 records or more is ignored.
    void setWaterProbes(const WaterProbe* table, u32 size);
    /// An attack record made known to the other machines by the running online mission; the character
    /// keeps its entry among the mission's network objects. True when the record was new to the mission.
    bool registerParamTable(const cHitParamRecord* record);
    /// Whether `entry` of the mission's network objects is one this character's shots carry.
    bool hasNetEntry(u32 entry) const;

    // Network ids, random numbers, scores and player hooks.
    /// `count` consecutive ids of the rule system for `owner`'s player; the first, also kept in
    /// `mNetUniqueId`. 0, and nothing kept, when `owner` is no player's character.
    u32 allocNetUniqueId(const cUnit* owner, u32 count);
    void setTinyRandom(cTinyRandom* generator) { mpTinyRandom = generator; }
    /// The generator's state into `mKeySeed`; 0 without a generator.
    void saveKeySeed();
    /// The character's generator, else the main object's.
    u32 getRandom();
    /// Chain score under the game info's lock; its answer.
    static u32 addScore(u32 points);
    /// `addScore` for a player-controlled character; else 0.
    static u32 addScoreIfPlayer(const uCharacter* character, u32 points);
    /// The scores of the broken parts not counted yet, to a player attacker; each counted once.
    void awardPartsBreakScore(const uCharacter* attacker);
    /// For a player-controlled character: the five player-dead status flags cleared, or set once with the
    /// cockpit hidden.
    void setPlayerDeadFlags(bool clear);
    /// A cockpit character that lives marks itself on the local cockpit.
    void notifyCockpitChar();
    /// A cockpit character hit by more than 50 shakes its cockpit gauge.
    void cockpitDamageFlash(s32 damage);
    // The game info under its lock.
    virtual void addDamageTotal(s32 amount);
    void resetDamageCounter();
    u32 addGameScore(u32 points);
    bool isNearFriendlyBoxLocked(const ZeVector3& position) const;
    static f32 scaleEnergyUse(f32 value);
    bool isStatusBit24() const { return (mStatus & StatusFamily24) != 0; }
    bool isStatusBit25() const { return (mStatus & StatusFamily25) != 0; }
    void clearStatusBit24() { mStatus &= ~StatusFamily24; }
    void setAlertPos(const ZeVector3& position) { mAlertPos = position; }
    /// A human whose weapon slot 7 has charge bit 1.
    bool hasSpareChargeFlag() const;
    /// Mode 0 with action 3-8, 10, 12, 24, 37, 40 or 243-245, or mode 3 with action 3.
    static bool isListedAction(u8 mode, u8 action);

    // The parameter block's ranges; false, 0 or the value itself without a block, and a negative range or
    // territory is unlimited.
    bool isTargetInNearRange() const;
    bool isTargetInMiddleRange() const;
    bool isTargetInFarRange() const;
    /// Within `mTerritory` of `mInitPos`.
    bool isPosInTerritory(const ZeVector3& point) const;
    bool isInTerritory() const { return isPosInTerritory(getPos()); }
    bool isTargetInTerritory() const { return isPosInTerritory(mTargetPos); }
    /// Within half of `mTerritory` of `mInitPos`.
    bool isInInnerTerritory() const;
    void setTerritory(s32 value);
    s32 getTerritory() const;
    void setPatrolArea(s32 value);
    s32 getPatrolArea() const;
    void setDetectionRange(s32 value);
    s16 getLostTimeLimit() const;
    s16 getSpirit() const;
    s32 getAttackRangeNear() const;
    s32 getAttackRangeMiddle() const;
    s32 getAttackRangeFar() const;
    s16 getFearValue() const;
    f32 getDieEnergyValue() const;
    s16 getWeight() const;
    /// value × the core damage ratio / 100.
    s32 scaleByCoreDamageRatio(s32 value) const;
    s16 scaleByCoreShrinkRatio(s16 value) const;
    s16 scaleByCoreBlownRatio(s16 value) const;

    // Perception. The eye is the eye joint moved by its offset (the position without joints) and looks
    // along the orientation; `sightMode` set skips the line of sight.
    void getEyePos(ZeVector3& out) const;
    /// False for no or a dead character, without a ray; else `seesPoint` of its first joint (its position
    /// without joints).
    bool canSee(const uCharacter* character, bool sightMode, bool flag) const;
    /// The block's awareness test from the eye; `flag` or `getEyeParam` turns the shortcut off. False
    /// without a block.
    bool seesPoint(const ZeVector3& point, bool sightMode, bool flag) const;
    /// The block's view test from the eye to the point raised by 150.
    bool seesPos(const ZeVector3& point, bool sightMode, bool flag) const;
    bool seesTarget(bool sightMode) const { return seesPos(mTargetPos, sightMode, getEyeParam()); }
    /// The block's detection test from the position.
    bool detectsTarget() const { return detectsPos(mTargetPos, false, getEyeParam()); }
    bool detectsPos(const ZeVector3& point, bool mode, bool flag) const;

    // Searches: each writes the distance of its result, the largest float without one; with `sight` the
    // searching character must see the result (`canSee` with the sight mode of `Flag0SightMode`).
    /// Line 7: alive characters but `c`.
    static uCharacter* findNearestChar(const uCharacter* c, f32& out, bool sight, bool flag);
    /// Line 12: characters of control status 2, not in demo mode, alive and drawn.
    static uCharacter* findNearestChar2(const uCharacter* c, f32& out, bool sight, bool flag);
    /// Line 12: humans of control status 3, not in demo mode, alive and drawn.
    static uCharacter* findNearestHuman(const uCharacter* c, f32& out, bool sight, bool flag);
    /// Line 12: creatures not in demo mode, alive and drawn.
    static uCharacter* findNearestGharl(const uCharacter* c, f32& out, bool sight, bool flag);
    /// Line 12: mechs of control status 3, not in demo mode, alive and drawn.
    static uCharacter* findNearestRigant(const uCharacter* c, f32& out, bool sight, bool flag);
    /// For a player-controlled `c`: the first unit of `line` whose class is `record` or derives from it,
    /// within `range` across the ground, higher than `below` and lower than `above` (relative to `c`), that
    /// `accept` takes (any, when null).
    static uCharacter* findFirstObject(const uCharacter* c, u32 line, const ZeClassInfo* record, f32 range,
                                       f32 below, f32 above, bool (*accept)(const uCharacter*));
    /// For a player-controlled `c`: the first object of line 13 that answers its family query, within
    /// `range` across the ground and less than 100 higher or lower. Defined with the post (uOm7100).
    static uCharacter* findNearestOm7100(const uCharacter* c, f32 range);
    /// For a player-controlled `c`: the first object of line 10 within `range` across the ground, between
    /// 20 below and 250 above. Defined with the pillar (uOm8320).
    static uCharacter* findNearestOm8320(const uCharacter* c, f32 range);

    // Alerts.
    /// Every alive enemy of line 12 of a target group the source alerts that hears a noise of level
    /// `noiseLevel` (0-5, larger counts as 5) at `position` takes it as its alert position for 60 more
    /// frames, with this character as the cause.
    void alertEnemies(const ZeVector3& position, u32 noiseLevel);
    /// Every alive enemy of line 12 takes this character's fear value (up to its limit) and is afraid.
    void spreadFear();
    /// `unit` as an alive enemy character other than this one, and not exploding unless `exploding`; null
    /// otherwise.
    uCharacter* otherLiveEnemy(cUnit* unit, bool exploding) const;

    // The radar.
    /// The radar marker kind of the frame (`mAllyType`), then the cockpit's own-character mark.
    void updateAllyType();
    /// The character's entry on the local player's radar.
    void updateRadarEntry();

    // Weapons, pick-ups and rides. Slots outside 0-7 do nothing.
    /// Holds `weapon` in slot `slot` under the slot's carrying joint.
    void equipWeapon(uCharacter* weapon, u32 slot);
    /// The carrying joint of weapon slot `slot` (a signed 16-bit table entry); -1 for none or without a
    /// table.
    s32 getWeaponJoint(u32 slot) const;
    /// The family's `count` attack-parameter records, which the motions' attack nodes take by index.
    void setAttackParams(const cHitParamRecord* list, u32 count) {
        mpAtkParamList = list;
        mAtkParamNum = count;
    }
    /// Takes `weapon` (or, for null, the spare of slot 7) into slot `slot`; a human keeps the weapon it
    /// held as its spare, and a player's change is announced in net play unless `quiet`.
    void changeWeapon(uCharacter* weapon, u32 slot, bool quiet);
    /// A human's two queries that keep a model-100 pick-up from being announced.
    virtual bool refusesPickupMessage() const { return false; }
    virtual bool refusesPickupMessage2() const { return false; }
    /// Lets the slot's weapon go onto the ground; with `remember` the slot refuses its model next.
    void releaseWeapon(u32 slot, bool remember);
    void setWeaponSlotFlag(u32 flag, const uCharacter* weapon);
    void resetWeaponCharge();
    void clearMultiLock(u32 slot);
    /// Drops each of lock group `group`'s four targets that is gone, not drawn, not lockable for the
    /// group's lock kind or in lock state 5, its joint becoming -1; the group's targets, null for group 8.
    cUnit** refreshMultiLockTargets(u32 group);
    /// A lock target's lockable byte for lock kind `kind`: 1 lockable.
    virtual u8 getLockableByte(u32 kind) const {
        (void)kind;
        return 1;
    }
    /// A lock target's lock state; 5 refuses new locks.
    virtual u8 getLockState() const { return 0; }
    /// Another machine's character picked up `item`.
    virtual void onNetPickUp(cUnit* item) { (void)item; }
    /// Same group, id and type (model 8: also kind) as the slot's weapon.
    bool isSameWeapon(u32 slot, const uCharacter* unit) const;
    bool isWeaponInSlot(u32 slot, const uCharacter* unit) const;
    /// Not the slot's weapon, or the slot's weapon is not full.
    bool canTakeWeapon(u32 slot, const uCharacter* unit) const;
    static bool canPickFromSlot(const uCharacter* character, const uCharacter* weapon, u32 slot);
    /// This unit hangs in slot `slot` of its alive parent.
    bool isHeldWeapon(u32 slot) const;
    /// The fire position of weapon slot `slot` (0 to 7; others are ignored).
    void setShootFirePos(const ZeVector3& position, u32 slot) {
        if (slot < kWeaponSlotNum)
            mShootFirePos[slot] = position;
    }
    /// The weapon in hand `handType` broke; the families react.
    virtual void noteBrokenWeapon(u32 handType, uCharacter* weapon) {
        (void)handType;
        (void)weapon;
    }
    // What the character code asks of a weapon and tells it; the weapon answers, every other character keeps
    // these.
    /// Whether a holder's kind was given to the weapon (`uWeapon::mOwnerKind`).
    virtual bool hasOwnerKind() const { return false; }
    /// The record marks the weapon large.
    virtual bool isLargeWeapon() const { return false; }
    /// The weapon's shots never show a victim's cockpit the direction of a hit whose attack asks it.
    virtual bool isHitDirectionHidden() const { return false; }
    /// The range of the weapon's record; -1 without one. The drill mech answers its piercing shells' range.
    virtual f32 getShotRange() const { return -1.0f; }
    /// Back to the weapon's first zoom step.
    virtual void resetZoom() {}
    /// Marks the weapon as dropped by a fox-team player, hidden from the others.
    virtual void setFoxMark(bool on) { (void)on; }
    /// The frames left of the weapon's reload.
    virtual f32 getReloadTimer() const { return 0.0f; }
    /// A holder given to the weapon explicitly, not through the parent link.
    virtual void setOwnerLink(cUnit* unit) { (void)unit; }
    /// The mounted beam guns that a weapon ring hands over.
    enum BeamGun : u8 { BeamGunNone = 0, BeamGunSpread = 1, BeamGunFixed = 2 };
    virtual u8 getBeamGunKind() const { return BeamGunNone; }
    /// Whether this is the team egg of the egg matches, and the delivery its home post asks of it.
    virtual bool isTeamEgg() const { return false; }
    virtual void requestDelivery() {}
    void reserveWeapon(uCharacter* weapon);
    void setRideReserved(uCharacter* mech);
    /// The nearest pickable weapon of line 13 for `c` (slot 255: any of its slots), across the ground.
    static uCharacter* findNearestWeapon(const uCharacter* c, f32& out, bool needSight, u32 slot,
                                         bool sightFlag, bool ignoreTeam);
    static uCharacter* findWeaponInReach(const uCharacter* c, f32 range, bool ignoreTeam);
    /// The nearest boardable mech of line 13 for `c`, across the ground.
    static uCharacter* findNearestRideRigant(const uCharacter* c, f32& out, bool needSight, bool sightMode);
    static uCharacter* findRigantInReach(const uCharacter* c, f32 range);
    /// The orientation of an anchor weapon; nothing for another unit.
    static void getWp00Quat(const uCharacter* weapon, ZeQuaternion& out);
    /// The eight charge levels.
    u8* getWepChargeLevels() { return mWepChargeLevel; }
    /// The first `count` (at most 8) levels, also into each carried weapon whose charge is the holder's.
    void setWepChargeLevels(const u8* levels, u32 count);

    // Effects at joints, on the ground, at foot contacts and at the water surface.
    /// Effect `id` where the reversed direction of the attack record of damage node `node` leaves the
    /// node, attached to the character and the node's joint; the point into `out`. False when the trace
    /// does not meet the node.
    bool spawnAttackHitEffect(cHitTree::Node* node, u32 id, ZeVector3* out);
    /// The same along the active hit record's position and reversed vector.
    bool spawnHitEffect(cHitTree::Node* node, u32 id, ZeVector3* out);
    /// The effect at joint `joint`: `direction` turned by the joint, at `offset` through the joint (the
    /// joint itself without one); the position into `out` and returned.
    ZeVector3 requestJointEffect(ZeVector3* out, u32 id, u32 joint, u32 synchroFlag, u32 lifeFrame,
                                 const ZeVector3& direction, const ZeVector3* offset);
    /// The kind-4 effect `id` on the ground within `range` (times the y scale) under the joint, with a
    /// footprint for the two foot kinds; nothing for id -1 or an unmapped joint.
    void requestGroundEffect(u32 kind, s32 id, u32 joint, f32 range);
    /// The effect of contact kind `kind` at the point, under water with material 33.
    void requestContactEffect(u32 kind, const ZeVector3& position, const ZeVector3& normal, s32 attribute);
    void requestContactEffectNoWater(u32 kind, const ZeVector3& position, const ZeVector3& normal);
    /// The effect id of contact kind `kind` (-1 for none) and, for one, where it stands: the point moved by
    /// the kind's offset.
    s32 contactEffectAt(u32 kind, const ZeVector3& position, ZeVector3& at) const;
    /// The frame's foot contacts: effects, sounds and the family hooks; the contacts are then forgotten.
    void updateFootContacts();
    /// The frame's splashes of the water probes, of falling or rising through the surface, and wading.
    void updateWaterEffects();

    // Small services of the thinks.
    /// A fall that began without a stage adjust's carrier: with no static collision within `depth` below
    /// (model 0x20: from `depth` above to `depth` below) the fall is marked (`Flag0Falling`) and the answer
    /// is true, once per fall.
    bool checkDeepFall(f32 depth);
    /// True, with the timer 0, once it runs out.
    bool tickMashTimer(f32 step);
    /// True, with the count 20, once it passes 20.
    bool addMashCount(f32 amount);
    void setJumpRno4() { mJump.mRno = cJump::PhaseOff; }
    void getSubTargetPos(ZeVector3& out) const { out = mSubTargetPos; }
    void setSubTargetPos(const ZeVector3& position) { mSubTargetPos = position; }
    void getShootTargetPos(ZeVector3& out) const { out = mShootTargetPos; }
    /// The point the weapon code aims the character's shot at.
    void setShootAimPoint(const ZeVector3& point) { mShootTargetDir = point; }
    void getGoalPos(ZeVector3& out) const { out = mGoalPos; }
    void getInitPos(ZeVector3& out) const { out = mInitPos; }
    void setInitPos(const ZeVector3& position) { mInitPos = position; }
    void setSpd(const ZeVector3& speed) { mSpd = speed; }
    void setTargetDir(const ZeVector3& direction) { mTargetDir = direction; }
    /// Asks weapon slot `slot` (0-7) to fire this frame and saves the key seed with it.
    void requestShot(u32 slot) {
        if (slot >= kWeaponSlotNum)
            return;
        mShotReq |= u8(1u << slot);
        saveKeySeed();
    }
    void setGoalPos(const ZeVector3& position) { mGoalPos = position; }

protected:
    /// The unit manager's init: links checked, resources bound, cloth and user work, the spawn position
    /// and an enemy's scaled life.
    virtual void start();
    // The sub-steps of the frame's chain.
    /// A player's energy: the gradual gain and the drain of its action, for a cold place or not.
    void updateEnergy(bool cold);
    /// A player without energy loses life.
    void updateEnergyOutLife(bool cold);
    void tickElectric();
    void tickAdhesion();
    /// The up-axis ground ray after the stage adjust: the abyss under a falling character.
    void checkAbyssFall(const ZeVector3& moved);
    /// The frame's lava damage.
    void updateLava();
    /// The offline invincibility switch on the easy difficulty for the player; with `checkLava` not while
    /// hurt on lava.
    bool isPlayerInvincible(bool checkLava) const;
    /// The player protections of `addLife`: invincibility, kept life and energy, and user work 11.
    bool isLifeKept() const;
    /// The local player's character, or null.
    static const uCharacter* getLocalChar();
    /// How much of a request at `position` with `range` reaches the local player's character: at most 1.
    static f32 getDistanceFactor(const ZeVector3& position, f32 range);
    /// Whether a request at `position` replaces one kept at `stored` of priority `storedPriority`.
    static bool replacesRequestAt(u8 priority, const ZeVector3& position, u8 storedPriority,
                                  const ZeVector3& stored);
    /// Parameter `index` (0-31) of the layer-0 motion's first sequence table; 0 without a motion.
    u32 getMotSeqParam(u32 index) const;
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
    /// The material's own apply, then its blend factor times the character's opacity of the material's
    /// number (255 from number 32 on); a standard material takes the character's light-map scale first.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;

    u32 getRnoWord() const { return u32(mRno0) | u32(mRno1) << 8 | u32(mRno2) << 16 | u32(mRno3) << 24; }

public:
    cJump mJump;
    cCharParam* mpCharParam = nullptr;  // not owned
    u32 mCharAttr = 0;
    uCloth* mpCloth = nullptr;            // made by createCloth, driven by the character; owned
    cTinyRandom* mpTinyRandom = nullptr;  // the controller's; not owned

    // "Basic"
    u32 mUniqueID = 0;
    u8 mEventSetNo = 0;  // the stage's event setup numbers the scripted allies it places
    s16 mTimer0 = 0;
    s16 mTimer1 = 0;
    f32 mFTimer0 = 0.0f;  // also the delete fade's clock
    f32 mFTimer1 = 0.0f;
    u16 mActReqNoBack = kNoAction;
    u16 mActOldNo = 0;
    u8 mActionCategory = 1;
    u16 mEnvironment = 0;
    u32 mSynchroFlag = 0;
    u32 mSynchroOldFlag = 0;
    u8 mAllyType = 0;
    f32 mTransparency = 1.0f;
    f32 mDrawWaitTimer = 0.0f;
    // "MomentFlag"
    u32 mMomentFlag = 0;
    u32 mMomentOldFlag = 0;
    u8 mIsPlayerHit = 0;  // a stage object hit by a player this frame
    /// Bits of `mModelFlag`, the model's flags.
    enum ModelBit : u8 { ModelContactCheck = 1u << 0 };  // a soldier may check its contacts
    u8 mModelFlag = 0;
    // "Shot"
    u8 mShotReq = 0;
    u8 mShotReqNo = 0;  // the shot number of the request
    u8 mShotHold = 0;   // cleared by each shot request of a think
    u8 mShotReq2 = 0;   // one bit per slot fired this frame; bit 6 marks a human's shot reliable
    u8 mShotCnt[kWeaponSlotNum] = {};
    u8 mReloadReq = 0;
    u8 mChargeReq = 0;
    u8 mChargeVariant = 0;  // the variant of the charge request
    u8 mWepChargeLevel[kWeaponSlotNum] = {};
    cUnit* mpLockTarget = nullptr;  // not owned
    s32 mLockTargetJntNo = 0;
    cUnit* mpMultiLockTarget[kWeaponSlotNum][kMultiLockNum] = {};  // not owned
    s16 mMultiLockJntNo[kWeaponSlotNum][kMultiLockNum];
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
    ZeVector3 mSpd;  // per frame step
    ZeVector3 mRate;
    ZeVector3 mAdjVec;
    f32 mBaseMotSpd = 1.0f;
    s16 mTurnSpeed = 256;  // 12-bit angle units per frame
    // "Target"
    ZeVector3 mTargetDir;
    ZeVector3 mShootFirePos[kWeaponSlotNum];
    ZeVector3 mShootTargetPos;
    ZeVector3 mShootTargetDir;
    ZeVector3 mSubTargetPos;  // the second target position (a rappel's wall point); not published
    ZeVector3 mGoalPos;       // where the route walk goes; not published
    s32 mPathMeshNo = 0;      // the path mesh of the route walk; not published
    f32 mElevationAngle = 0.0f;
    // "Area"
    ZeVector3 mInitPos;  // the spawn position
    s8 mAreaGroup = -1;
    u8 mAreaFlag = 0;                 // bits 2 and 3: a held weapon; bit 5: a rope hooked; not published
    s8 mAreaStageNo = -1;             // the area found under the character
    s8 mPlayerStageNo[2] = {-1, -1};  // the current area number, the previous one
    f32 mCullingRangeY = 2500.0f;     // how far below the area probe reaches
    // "Weapon"
    uCharacter* mpGetReservedWep = nullptr;  // not owned
    u8 mPickupStep = 0;
    const u8* mpWepJointTable = nullptr;  // a signed 16-bit carrying joint per weapon slot, low byte first
    u8 mWeaponLastId[kWeaponSlotNum];
    u8 mWeaponSlotFlag[kWeaponSlotNum] = {};
    // "RIDE"
    u16 mRideWaitType = 0;
    uCharacter* mpRideReservedRg = nullptr;  // not owned
    cUnit* mpActHint[3] = {};  // the player think's action object to board, to pick up and to use; not owned
    // "OTHER"
    u32 mHitFlag = 0;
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
    f32 mResetTimer = 0.0f;
    // "SeqHit"
    bool mSeqHitIsUse[kSeqHitNum] = {};
    SeqHit mSeqHit[kSeqHitNum];
    u8 mSeqHitSeen = 0;  // slots met by this frame's sequence bits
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
    u8 mDrawPassReq = 0;                              // requested draw-pass bits 2 and 3
    u8 mDrawPassVisible = 0;                          // bits 2 and 3 the occlusion test allows
    const cHitParamRecord* mpAtkParamList = nullptr;  // the family's attack-parameter records
    u32 mAtkParamNum = 0;                             // records in the list (setAttackParams)
    s32 mDamageEntry = -1;  // the active hit's attack record among the mission's network objects
    static constexpr u32 kNetEntryMax = 4;
    s16 mNetEntry[kNetEntryMax] = {};  // the entries `registerParamTable` gave this character's records
    u8 mNetEntryNum = 0;
    const DamageScale* mpDamageScale = nullptr;  // the family's table; not owned
    u32 mDamageScaleNum = 0;
    ZeVector3 mDmgStartPos;          // where the active hit's attack started
    cUnit* mpDmgAttacker = nullptr;  // the active hit's attacker; not owned
    s8 mDmgPlayerNo = -1;            // its player, for a hit computed for another machine
    u8 mRemoteDamageBlock = 0;       // while set, damage requests from other machines are ignored
    ZeVector3 mAlertPos;
    f32 mMashTimer = 0.0f;  // of the dig and use actions
    f32 mMashCount = 0.0f;
    u32 mLayerPauseSave[kLayerNum] = {};  // the layers' pause bits over a hit stop
    u32 mContactNum = 0;
    s32 mContactKind[kContactNum];
    u32 mContactFlag[kContactNum] = {};
    u32 mWaterProbeNum = 0;
    WaterProbe mWaterProbe[kWaterProbeNum];
    ZeVector3 mWaterProbeCross[kWaterProbeNum];  // the last crossing of each probe
    u8 mIsWaterProbeIn[kWaterProbeNum] = {};
    f32 mWaterProbeTimer[kWaterProbeNum] = {};
    f32 mWadeTimer = 0.0f;
    u8 mIsHidden = 0;        // not visible this frame
    u8 mEndDisplay[2] = {};  // set when a player's character ends; a received state clears them
    PadRequest mPadRequest;
    PadRequestAt mPadRequestAt;
    CamRequest mCamRequest;
    CamRequestAt mCamRequestAt;

    cUnit* mpUnitTable[kUnitTableNum] = {};
    u8 mIsDataBoxActive = 0;  // a data box that may be opened
    u8 mIsDataBoxOpened = 0;
    u8 mWepDropReq[kWeaponSlotNum] = {};  // 1: the slot's weapon is dropped and the others told

protected:
    /// The local player's pad and camera shake for a hit that broke `breaks` points.
    virtual void requestDamageVib(u32 breaks);

private:
    struct GlassPass;

    /// `damageShrink` and `damageBlown`: `amount` (scaled for an enemy) through `add`; `outFlag` raised when
    /// the points ran out.
    bool damagePoints(s16 amount, bool (cCharParam::*add)(s16), u32 outFlag);

    /// The model pass with the dissolve: the depth pre-pass, then every primitive with the glass look.
    void drawDissolve(cTrans* ctx);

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
    // The property pages in list order: model, basic, status and flag words, culling; shot, life, damage;
    // move, target, area, weapon, ride and other; anchor, demo, collision, network ids, deletion and reset;
    // the sequence hits; random, cloth, freeze, thermo, transparency and foot.
    void registerStatePages(ZePropertyList& list);
    void registerCombatPages(ZePropertyList& list);
    void registerPlacePages(ZePropertyList& list);
    void registerWorkPages(ZePropertyList& list);
    void registerSeqHitPage(ZePropertyList& list);
    void registerLookPages(ZePropertyList& list);
    void registerFreezePage(ZePropertyList& list);
    /// How a hit's damage left a character that is no stage object.
    enum class LifeHit { Hurt, Killed, Refused };
    /// The damage's steps for the characters but stage objects: spirit, table, shield, guard, part and
    /// life.
    LifeHit applyLifeDamage(s32& damage, u32 index, const cAtckParam& record, const uCharacter* source,
                            s32 table, bool remote);
    /// `damagePartHook` on `damage` as the body takes it: `limitPartDamage` first, the body's share once
    /// the hook kept the hit; false and 0 when it refused.
    bool passPartHook(u32 node, s32& damage, u32 flags, u32 flags2);
    /// The damage's last steps for everyone: the damage mark, the kill, the totals, the status effects,
    /// the shrink and blow points, the energy loss and the vibration; the damage.
    s32 finishDamage(s32 damage, cHitTree::Node* node, const cAtckParam& record, const uCharacter* source,
                     bool core, s32 table, f32 falloff, bool killed, bool remote);
    /// The allies of a character that is not player-controlled hear of the attack by `attacker`.
    void alertOnAttack(cUnit* attacker);
    /// A stage object's core hit of `damage` throws energy pick-ups out of hit node `node`'s hit.
    void drainEnergy(s32 damage, const cHitTree::Node* node);

    static bool spawnPickupOne(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u16 lifetime,
                               bool special);
    static void recordSpawn(const SpawnCall& call);

    /// Counts every character made, from any thread.
    static std::atomic<u32> sUniqueIdCounter;
    static SpawnCall sSpawnLog[kSpawnLogMax];
    static std::atomic<u32> sSpawnLogNum;  // spawners run on the job threads of parallel lines
};
