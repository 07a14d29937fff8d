#pragma once
// The heavy two-clawed creature with two feelers: its data, resources, set-up, frame, damage hooks and part
// breaks; the base of the variant forms.
#include "GharlModel.h"
#include "cHitParam.h"
#include "cSlopeAdj.h"
#include "uShellEffectA3.h"

class uGh00 : public uGharl {
    ZE_CLASS(uGh00, uGharl)
public:
    static constexpr u32 kEfcDown2 = 0x40;
    static constexpr u32 kEfcFree3 = 0x80;
    static constexpr u32 kEfcFree4 = 0x1000;
    static constexpr u32 kEfcFree5 = 0x2000;
    static constexpr s32 kLavaBody = 19;
    static constexpr u32 kDrawn = cUnit::AttrTrans | cUnit::AttrDrawEnable;
    static constexpr u32 kMomentSlowWalk = 1u << 25;
    static constexpr cHitParamRecord playerAttack(s32 point, s16 critical, u64 attribute, u32 destruction) {
        return uGh00::attackRecord(point, 5000, 2000, 5, 10, 3.0f, 25, critical, attribute, destruction);
    }
    /// The two feelers: two chains of eight points driving model joints 44-59 by springs and length
    /// constraints after the world matrices are made.
    class Antenna : public ZeObject {
        ZE_CLASS(Antenna, ZeObject)
    public:
        static constexpr u32 kJointNum = 16;
        static constexpr u32 kChainLength = 8;
        static constexpr u32 kFirstModelJoint = 44;

        /// One simulated point and the model joint it drives.
        class Joint : public ZeObject {
            ZE_CLASS(Joint, ZeObject)
        public:
            Joint() = default;
            ~Joint() override = default;

            void registerProperties(ZePropertyList& list) override;

            const ZeVector3& getRot() const { return mRot; }
            /// The rest angles (radians, X then Y then Z) and the rest offset they turn the base offset to.
            void setRot(const ZeVector3& angles);
            /// Toward the rest position under the parent by `rate`, then the model joint oriented.
            void springToRest(f32 rate);
            /// The model joint's world frame: looking back at the parent point, upright by the parent's Y.
            void orientModelJoint();
            /// The model joint's parent frame: its parent joint's world matrix, or the model's.
            const ZeMatrix& getModelParentMatrix() const;

            ZeVector3 mOld;
            ZeVector3 mPos;
            ZeVector3 mSpd;
            ZeVector3 mRot;
            ZeVector3 mOfs;         // rest offset from the parent, in the parent's joint frame
            ZeVector3 mJntBaseOfs;  // the model joint's translation times the creature's scale
            f32 mLength = 0.0f;
            uModel::Joint* mpJnt = nullptr;  // not owned
            Joint* mpParent = nullptr;
            Joint* mpChild = nullptr;
            const uModel* mpModel = nullptr;  // the model of `mpJnt`; not owned
        };

        Antenna() = default;
        ~Antenna() override = default;

        void registerProperties(ZePropertyList& list) override;

        /// Binds the sixteen points to the creature's joints 44-59 with their rest angles and the set-up
        /// values; points whose joint the model lacks take no part.
        void setup(uModel& creature);
        /// One step when one was requested: the first snaps onto the model; then roots placed, gravity and
        /// retention, the springs, the length passes, the joints oriented and written back as local poses.
        void update(uModel& creature);
        /// The rest shape at once, every velocity zero; the local poses are not written.
        void settle(uModel& creature);
        /// Hanging and swinging: straight rest angles, gravity -5, spring and retention 0.4.
        void makeLimp();
        /// Feeler 0-7 or 8-15 straight.
        void relaxFirst() { relax(0); }
        void relaxSecond() { relax(kChainLength); }

        Joint mJnt[kJointNum];
        f32 mGravity = 0.0f;
        f32 mSpring = 0.48f;
        f32 mPull = 0.5f;
        f32 mSlowRate = 0.0f;
        u8 mLoop = 10;
        bool mEntry = false;  // a step is requested for this frame
        bool mInit = false;   // placed on the model once

    private:
        bool isBound(const Joint& joint) const { return joint.mpJnt != nullptr; }
        void placeRoot(Joint& joint) const;
        void constrainLengths();
        void orientAll(const ZeVector3& scale);
        void relax(u32 first);
    };

    /// Bits of `mChargeState`: the weapon slot that started charging.
    enum ChargeBit : u8 { ChargeSlot0 = 0x1, ChargeSlot1 = 0x2 };
    /// A slot's charge.
    enum ChargeStep : u8 { ChargeIdle, ChargeCharging, ChargeCharged, ChargeReleased };

    static constexpr u32 kClassId = 0x03000000;
    static constexpr u32 kTintNum = 5;
    static constexpr u32 kBreakablePartNum = 7;
    static constexpr u32 kAttackNum = 11;
    static constexpr u32 kBlastNum = 6;
    static constexpr f32 kChargeFrames = 30.0f;
    static constexpr u32 kMomentCoreHit = 0x1000000;
    /// The class's effect ids; the player form's and the skins' lists start with them.
    static constexpr const u32 (&kEffectIds)[38] = cGharlFiles::kGh00Effects;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static const cShellA3Param sBlast[kBlastNum];

    /// An attack record of the family's tables (no power decay).
    static constexpr cHitParamRecord attackRecord(s32 point, s16 shrink, s16 blown, s16 stop, s16 back,
                                                  f32 speed, s16 muteki, s16 critical, u64 attribute,
                                                  u32 destruction) {
        return uGharl::attackRecord(point, shrink, blown, stop, back, speed, muteki, critical, attribute,
                                    destruction);
    }
    /// A ground blast: its attack, frames, radius and speed (no acceleration).
    static constexpr cShellA3Param blastRecord(const cHitParamRecord& param, f32 frame, f32 radius,
                                               f32 speed) {
        cShellA3Param r{};
        r.mParam = param;
        r.mMoveTimer = frame;
        r.mHitRadius = radius;
        r.mSpeed = speed;
        return r;
    }
    /// The class's parameter record; the forms change their own fields of it.
    static cCharParamData makeParam();

    /// The feelers, the tints, the parameter record, the attack, damage-scale and blast tables, the water
    /// probes, four layers and the stage adjuster.
    uGh00();
    /// The class's sets released once.
    ~uGh00() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// "Gh00" with "Gh00 Local" and "Gh00 Param", then the class's set.
    void registerProperties(ZePropertyList& list) override;
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;

    /// The creature's start: the idle motion, the size, the feet and waist, the feelers, the hidden starts
    /// of kinds 2-7, the model parts, the feelers' hit nodes off, the slope adjuster; killed without a
    /// resource set.
    void initRoutine() override;
    /// The base's frame, the feeler request, the appearance, the charges, the tints, the alive time and the
    /// slope.
    void update() override;
    /// The world matrices, then the feeler step.
    void updateWorldMatrix() override;

    /// The weapon charges of slots 0 and 1 from the charge and shot requests.
    void updateCharge();
    /// The tint entries from the life and the arms' lives.
    virtual void updateTints();
    /// The appearance: true in the frames the creature is alive, drawn and active.
    bool isShown() const;

    // The armour and the effect ids of the form.
    virtual bool isArmored() const { return false; }
    virtual u32 getAppearEffectId() const { return 0x0500000C; }
    virtual u32 getClawImpactEffectId() const { return 0x04000044; }
    virtual u32 getSlamEffectId() const { return 0x04000046; }
    virtual u32 getSlamEffectIdB() const { return 0x04000047; }
    virtual u32 getStickEffectIdB() const { return 0x04000048; }
    virtual u32 getStickEffectIdA() const { return 0x04000049; }
    virtual u32 getDragEffectId() const { return 0x04000045; }
    virtual u32 getDigEffectIdB() const { return 0x0400003D; }
    virtual u32 getDigEffectIdA() const { return 0x0400003E; }
    virtual u32 getBurrowEffectId() const { return 0x0400003F; }
    virtual u32 getTunnelEffectId() const { return 0x04000041; }
    virtual u32 getEmergeEffectId() const { return 0x04000043; }
    virtual u32 getEntranceEffectId() const { return 0x04000042; }
    virtual u32 getDieEffectIdA() const { return 0x07000000; }
    virtual u32 getDieEffectIdB() const { return 0x07000001; }
    virtual u32 getDieArmEffectIdB() const { return 0x07000002; }
    virtual u32 getDieArmEffectIdA() const { return 0x07000003; }
    /// Burst effect 0-7.
    virtual u32 getBurstEffectId(u32 n) const;
    virtual u32 getUnstickEffectIdA() const { return 0x0400004B; }
    virtual u32 getUnstickEffectIdB() const { return 0x0400004A; }

    /// Both arm parts broken.
    bool isArmless() const { return isPartsBreak(0) && isPartsBreak(1); }
    /// Not while both arms are broken; else the base's answer.
    bool testFlag1Bit4() const override { return !isArmless() && uGharl::testFlag1Bit4(); }
    /// Ten times the damage while both arms are broken and the creature is down.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    /// Nodes 0, 35, 8 and 12, unless the creature is armoured and, outside online play, the node's plate
    /// (6, 5, 4) still stands.
    bool isCoreHit(u32 node) const override;
    /// The plates of an armoured creature first, then the core hit, the arms and the feelers.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    u32 getPartsNum() const override { return kBreakablePartNum; }
    /// Every requested part from part 4 for a player's creature, else from part 0.
    bool hasBreakableParts() const override { return true; }
    void breakParts() override;
    /// The glancing or wound effect of a hit on `node`, placed by the attack's ray.
    void onHit(cHitTree::Node* node) override { hitEffect(node, false); }
    /// The same placed at the damage record.
    void onHitAlt(cHitTree::Node* node) override { hitEffect(node, true); }
    /// Synchro bit 31 and the shock's four glows, the arms' only while they stand.
    void onShock() override;
    /// The shake of a footstep's ground effect.
    void onGroundEffect(u32 kind, s32 id, const ZeVector3& point) override;
    /// On "EFC_DOWN2" the footstep ground effect of the motion's second ground code, then the base's.
    void downEffect() override;
    /// Contact codes 4, 8, 37 and 41: 0x0400011C deep under water, else the form's contact effect plus bit
    /// 25 of `mMomentFlag`; the form's contact effect for the other codes.
    s32 getEffectId(u32 kind) const override;
    /// 0x04000120 deep under water; otherwise by the armour and code 1.
    s32 getDownEffectId(u32 code) const override;
    u32 getDownEffectJoint(u32 code) const override { return code <= 1 ? 11 : 43; }
    f32 getDownEffectRange() const override { return 200.0f; }
    /// The form's contact effect and whether contact code `code` takes the water and moment rule.
    virtual s32 getContactEffectBase() const { return 0x0400003B; }
    virtual bool isMarkedContact(u32 code) const {
        return code == 4 || code == 8 || code == 37 || code == 41;
    }

    /// A claw's joints (35-37 of arm part 1, 39-41 of arm part 0) sound only while their arm stands.
    bool isJointSoundAllowed(u32 jointNo) const override;
    /// Claw 37 takes part in the foot adjustment only while arm part 1 stands, claw 41 while arm part 0
    /// does; every other joint takes part.
    bool acceptContactKind(u32 kind) const override;

    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDieFadeValueCarbon() const override { return 3.0f; }
    u16 getMotionNo(u16 n) const override;
    // The route walk's gaits.
    s32 getStopMotion() const override { return 0; }
    s32 getWalkMotion() const override { return 1; }
    s32 getRunMotion() const override { return 8; }
    s32 getTurnMotion() const override { return 1; }

    // The mode-0 actions the class gives its own routine.
    /// The stand (motion 0) started once.
    void act0() override;
    /// The slow walk (motion 1) started once, turning toward the target by 8 a frame.
    void act1() override;
    /// The same with motion 8, marking moment bit 25.
    void act2() override;
    void act17() override { turnInPlace(mTargetPos); }
    /// Lying down until the down timer runs out, then getting up (motion 105).
    void act18() override;

    /// A turn of 20 frames: the easing sum 7.175 of (a x 0.05)^2 for a = 0 to 20.
    void startTurnCurve();
    /// One frame of the eased turn of `total` radians about the body's up axis.
    void turnBodyStep(f32 total);
    /// A turn toward `point` by a turning motion (21, 22, 24 or 25), spread over its frames.
    void turnInPlace(const ZeVector3& point);
    /// `mShotRand`: a scatter of `spread` (the key-seeded generator for a player's creature) lifted by
    /// `lift`.
    void setShotScatter(f32 spread, f32 lift);
    /// Model joint 11 applied to (0, 0, 150).
    ZeVector3 getMuzzlePos() const;
    /// The shoot target (a player's creature) or the target, plus the scatter.
    ZeVector3 getShotTarget() const;
    /// The body turned about its own up axis by `radians`.
    void turnBody(f32 radians);
    /// The three aim layers blended toward `target` from the point 180 above the root; the point the aim
    /// faces now, at least 2000 away.
    ZeVector3 aimWeapon(const ZeVector3& muzzle, const ZeVector3& target);
    /// One shot from `muzzle` toward `target` on the shell line: type 0, a player's creature 2 (3 armoured).
    void fireShot(const ZeVector3& muzzle, const ZeVector3& target);
    /// Seven shots in a fan from 30 to -30 degrees about the aim's side axis, each rolled at random about the
    /// aim, at the target's distance with the vertical part scaled by 0.3.
    void fireFan(const ZeVector3& muzzle, const ZeVector3& target);

    /// The attacks of mode 1: claws, slams, shots and fans, the surfacing attack, the stand-alone attack
    /// motions; then the turn (the player's toward its target, the others' while "HOMING" is on).
    void modeHandler1() override;
    /// An attack action's routine with its motion, blend frames and type (the ground contact's, or the shot
    /// routine).
    struct AttackRow {
        void (uGh00::*mStep)(const AttackRow& row);
        u16 mMotion;
        f32 mBlend;
        u32 mType;
    };
    static constexpr u32 kAttackActionNum = 32;
    static const AttackRow kAttackRows[kAttackActionNum];  // by action
    void clawRow(const AttackRow& row);
    void slamRow(const AttackRow& row);
    void shotRow(const AttackRow& row);
    void surfaceAttack(const AttackRow& row);
    /// Action 13: no routine of its own, only the turn after it.
    void standStill(const AttackRow& row);
    /// A motion that leaves the creature free from frame 80.
    void earlyFreeMotion(const AttackRow& row);
    /// A motion from frame 81, synchronised until frame 140.
    void synchroMotion(const AttackRow& row);
    /// An attack motion with the claw's ground contact.
    void impactMotion(const AttackRow& row);
    /// An attack motion from frame 41 with the claw's ground contact that turns the body after frame 83.
    void turningImpactMotion(const AttackRow& row);
    /// An attack motion whose events shake a player's view.
    void shakingMotion(const AttackRow& row);
    /// An attack motion with the claw's ground contact that turns toward the target in its first steps.
    void aimedImpactMotion(const AttackRow& row);
    /// A thrust along the body's forward axis through attack node 37.
    void forwardThrust(const AttackRow& row);
    /// A motion played to its end.
    void plainMotion(const AttackRow& row);
    /// The attack motion `motion` from `from` with `blend` frames, busy until it ends; true on its first
    /// frame.
    bool motionAttack(u16 motion, f32 blend, f32 from = 0.0f);
    /// Shot routine `routine` (0 shot A, 1 shot B, 2 shot C, 3 aimed fan B, 4 aimed fan C, 5 fan D).
    void shotAttack(u32 routine);
    /// A claw swing of motion `motion` and ground contact `type`.
    void clawAttack(u16 motion, f32 blend, u32 type);
    /// A slam of motion `motion` and ground contact `type`.
    void slamAttack(u16 motion, f32 blend, u32 type);
    /// One frame's ground contact of a claw (0), slam (1) or heavy slam (2): the water crossing, the
    /// impact effect and blast, the shake and the claw sticking; false when the claw meets no ground, else
    /// the contact to `outPoint`.
    bool groundImpact(u32 type, ZeVector3* outPoint = nullptr);
    /// Every attack node off in the damage mode or with `mUCharFlag0` bit 2, else the arms' windows.
    void updateSeqHit() override;
    /// The hit nodes of an arm's attack window with attack record `record`; the arm's push-apart nodes the
    /// other way.
    void updatePartDisp(u32 part, u32 record, bool isOn, bool isNew, u32 id) override;

    /// The moves of mode 2: the plain motions, burrowing, the travel under the ground, surfacing, the hidden
    /// and dropping-in starts, the entrance sequence and the shedding of the plates.
    void modeHandler2() override;
    /// Burrowing into the ground until the motion ends, then hidden and moving under the ground.
    void burrow();
    /// The travel under the ground: unarmoured toward `mGroundPos`, armoured homing on the target.
    void travelUnderGround();
    /// Surfacing as an attack (mode 1 action 20) or as the end of a travel (mode 2 action 5): the ground
    /// breaking open, the surfacing blast after 6 frames and the shakes of the motion's events.
    void surface(bool isAttack);
    /// The ten-step entrance: the sounds, the mission event flags, the drop and its landing blast.
    void entranceSequence();
    /// The entrance's landing: the blast, the landing motion, the battle music, the ground's effect and the
    /// shake.
    void landEntrance();
    /// Motion `motion` started on the action's first step; true then.
    bool playOnce(u16 motion, f32 blend, u32 attr, f32 from);
    /// A hidden start on motion `motion`: shown or not, moving under the ground or out of the jump.
    void hideStart(u16 motion, bool isDrawn, bool isGroundMove);
    /// Motion 23 from frame 30, busy until frame 60, turning toward the target while "HOMING" is on.
    void homingMotion();
    /// Shown again and falling to the ground, with a landing shake.
    void dropIn();
    /// Lying down, the down timer held at 1800.
    void stayDown();
    /// Motion 8 while the body turns toward the starting place.
    void turnHome();
    /// The shedding motion that breaks off plates 6, 4 and 5 in turn from its "ACTION" event.
    void shedPlates();
    /// Where the target stands now; `mTargetPos` when it is no positioned unit.
    ZeVector3 targetPosition() const;
    /// Battle music 5 on channel 2, once.
    void startBattleMusic();
    /// One bit of the main random generator; false without one.
    bool randomBit() const;

    /// The damage reactions: flinch (2), knock-back (3), electric (8), 128-131; others the base's.
    void modeHandler3() override;
    /// The flinch by the node hit (`info` null: none): the core's, the arms', else one by the hit's quadrant.
    void flinch(const cHit::DmgInfo* info);
    /// The knock-back by the hit's quadrant, moved back or sideways as its timer runs down, then down.
    void knockBack();
    /// The electric reaction until the electric flag clears.
    void electricReaction();
    /// The reactions 128 to 131: one motion, then down after 129.
    void heavyReaction();
    /// The lava touch: a random flinch for 10 to 24 frames, then out of the lava.
    void onAction7A() override;
    /// The deaths: standing (0), lying down (128), the plain end (129), the dissolve (14), the vanish (15);
    /// others the base's.
    void modeHandler4() override;
    /// The lava death: a random death motion, the feelers limp, then the generic death.
    void onAction7B() override;
    /// The dissolve's effects and sounds of the body and each arm left, frozen or not.
    void onDieStart() override;
    /// The burst of the body and each arm left.
    void onDieBody(const ZeVector3* position) override;
    /// The dissolve's effects of the body and each arm left; whether an arm is left.
    bool dissolveEffects();
    /// The burst effects of the body and each arm left (the second of each pair with a position); whether
    /// an arm is left.
    bool burstEffects(const ZeVector3* position);
    /// Request `no` of the common bank at the position.
    void playCommonAt(s32 no);
    /// The arms' shards at the death: kind 1 both arms (joints 34, 35, 36, 38, 40, 40), 2 the first three,
    /// 3 the last three; frozen ones after a frozen death. Other kinds make none.
    void spawnDeathArms(u32 kind);
    /// The kind of `spawnDeathArms` the arms left give: 1 both, 2 only part 1, 3 only part 0, else 0.
    u32 getDeathArmsKind() const;
    /// Layer-0 motion `motion` from frame `from` with `blend` frames.
    void playMotion(u16 motion, f32 blend, u32 attr = Motion::AttrNoLoop, f32 from = 0.0f);

    /// An upward shake and a pad vibration: the player's own (doubled when armoured) or from `position`.
    void requestShake(const ZeVector3& position, u16 frames, f32 amplitude, u16 padStart, u16 padEnd);
    bool hasUserWork2() const { return mUserWork[2] != 0; }
    /// The ground probe 100 over and under the position meets no body or ground body 0 or 1.
    bool isOnGround() const;

    GhTint mGh00LightMapScale[kTintNum];
    ZeVector3 mGroundPos;
    ZeVector3 mShotRand;
    Antenna mAntenna;
    cSlopeAdj mSlopeAdj;
    const cShellA3Param* mpBlast = sBlast;
    f32 mAliveTimer = 0.0f;
    bool mIsDieDown = false;
    bool mCheckTateStick = false;
    bool mIsTateStick = false;
    bool mIsBgmSet = false;
    bool mIsGroundMove = false;
    u8 mChargeState = 0;  // ChargeBit: the slots that started charging
    u8 mChargeStep[2] = {};
    f32 mChargeTimer[2] = {};
    f32 mWork[3] = {};  // the timers of mode 2's action 4

protected:
    /// The wound or glancing effect; `isTraced` places the effect at the damage record.
    void hitEffect(cHitTree::Node* node, bool isTraced);
    /// Arm part `part` (0 or 1) broken off.
    void breakArm(u32 part);
    /// The broken arm of `part` (0 or 1) thrown off along `direction` from the creature's place, its
    /// armoured form when armoured.
    void spawnBrokenArm(u32 part, const ZeVector3& direction);
    /// Armour part `part` (4-6) broken off.
    void breakPlate(u32 part);

private:
    ZeVector3 mSlopeProbe[cSlopeAdj::kProbeNum];
};
