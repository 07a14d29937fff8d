#pragma once
// The flying boss creature of model 08: its data, resources and pages, its flight and its wing beats.
#include "GharlFiles.h"
#include "GharlModel.h"
#include "cChain.h"
#include "cHitParam.h"
#include "cSlopeAdj.h"

class uGh08 : public uGharl {
    ZE_CLASS(uGh08, uGharl)
public:
    static constexpr s32 kBgmChannel = 2;
    static constexpr f32 kGravity = -1.96f;
    static constexpr u32 kWingLifeNum = 16;  // two wings of seven segments: entries 0-6 and 8-14
    static constexpr u32 kTintNum = 4;
    static constexpr u32 kChainNum = 2;
    static constexpr u32 kAttackNum = 2;
    static constexpr u32 kEffectNum = cGharlFiles::kGh08EffectNum;
    static constexpr u32 kMomentFlapping = 1u << 28;  // flapping flight, set by the actions
    static constexpr u32 kMomentFlight = 1u << 24;    // the flight model runs this frame
    static constexpr u32 kMomentHover = 1u << 30;     // the same, from the hovering actions
    static constexpr u32 kMomentNoDowndraft = 1u << 29;
    static constexpr u32 kMomentNoReaction = 1u << 7;   // the think skips its damage reaction
    static constexpr u32 kMomentNoStaticAdj = 1u << 3;  // no static-collision adjustment this frame
    static constexpr u32 kMomentKeepParts = 1u << 10;   // no body part breaks
    static constexpr u32 kMomentNoHitStop = 1u << 11;
    static constexpr u32 kSynchroAlive = 1u << 0;
    static constexpr u32 kSynchroAppearMove = 1u << 4;
    static constexpr u32 kSynchroAppearHover = 1u << 5;
    static constexpr u32 kPatternNum = 13;
    static constexpr u32 kStageBox = 0x205;  // the stage with the music and the fixed box
    static constexpr u8 kDrawPassWing = 1u << 5;
    static constexpr f32 kFlapSePeriod = 9.0f;

    /// The flight: a destination, a velocity and one of nine states, written onto the creature's position
    /// and orientation each frame the action asks for flight.
    class Fly : public ZeObject {
        ZE_CLASS(Fly, ZeObject)
    public:
        /// Values of `mRno`.
        enum State : u32 {
            StateIdle,
            StateBrake,      // braking into a hover
            StateHoverMove,  // one bob cycle, then the normal flight
            StateHover,
            StateMove,
            StateHomingWait,  // the tackle's wind-up: turning only
            StateHomingDash,
            StateRecoil,
            StateDash,
        };

        Fly() = default;
        ~Fly() override = default;

        void registerProperties(ZePropertyList& list) override;

        /// The normal flight toward `point`; speed and velocity carry over.
        void moveTo(const ZeVector3& point);
        void resumeMove() { mRno = StateHoverMove; }
        bool isMoving() const { return mRno == StateMove; }
        /// The straight high-speed dash; `mHighSpdNow` carries over.
        void dashTo(const ZeVector3& point);
        /// The wind-up of the tackle: speed 0, heading along the orientation's forward axis, the homing
        /// point of `target` (the current destination without one).
        void startHoming(const ZeVector3& position, const ZeQuaternion& orientation,
                         const uCharacter* target);
        void startHomingDash();
        void startRecoil();
        /// One frame of the current state on the creature's position and orientation.
        void move(ZeVector3& position, ZeQuaternion& orientation, const uCharacter* target);

        /// The hover bob's peak vertical speed; 0 for a bob height of 0 or below.
        static f32 getWaitSpeed();
        /// The point the homing heads for: above the ground under the target, or the destination.
        ZeVector3 getHomingPoint(const uCharacter* target) const;

        // Class-wide tuning, shared by every instance.
        static inline f32 mSpdMax = 200.0f;
        static inline f32 mSpdMin = 80.0f;
        static inline f32 mSpdStop = 30.0f;
        static inline f32 mSpdTimeOver = 10.0f;
        static inline f32 mSpdAdd = 4.0f;
        static inline f32 mSpdSubSlow = 6.0f;
        static inline f32 mSpdSubStop = 6.0f;
        static inline f32 mLenSlowDown = 1000.0f;
        static inline f32 mLenWait = 300.0f;
        static inline f32 mAdjustRadiusMax = 25.0f;
        static inline f32 mAdjustRadiusAdd = 1.0f;
        static inline f32 mWaitTimeMax = 120.0f;
        static inline f32 mWaitMoveHeight = 150.0f;
        static inline f32 mMoveTimerMax = 180.0f;
        static inline f32 mMoveToWaitRotSpd = 0.0872665f;
        static inline f32 mMoveToWaitSubSpd = 1.5f;
        static inline f32 mHighSpdMax = 400.0f;
        static inline f32 mHighSpdMin = 20.0f;
        static inline f32 mHighAccel = 25.0f;
        static inline f32 mHighSlow = 50.0f;
        static inline f32 mHighLenSlow = 1100.0f;
        static inline f32 mHighLenWait = 300.0f;
        static inline f32 mHomingMax = 1.3962634f;
        static inline f32 mHomingRot = 0.0174533f;
        static inline f32 mHomingInterval = 0.0f;
        static inline f32 mHomingDist = 0.0f;
        static inline f32 mHomingAccel = 2.0f;
        static inline f32 mHomingSpdStart = 500.0f;
        static inline f32 mHomingSpdMax = 1000.0f;
        static inline f32 mReturnMoveDir = 0.1745329f;
        static inline f32 mTackleEndSpd = 150.0f;
        static inline f32 mTackleEndTimerMax = 50.0f;

        ZeVector3 mDestination;  // the homing point in the homing states
        ZeVector3 mMoveVec = ZeVector3(0.0f, mSpdTimeOver, 0.0f);
        u32 mRno = StateIdle;
        f32 mSpdNow = mSpdTimeOver;
        f32 mAdjustRadiusNow = 1.0f;  // length of the sideways correction per frame
        f32 mHighSpdNow = mHighSpdMin;
        f32 mWaitTime = 0.0f;
        f32 mIntervalFrame = 0.0f;
        f32 mTackleEndTimer = 0.0f;
        f32 mMoveTimer = 0.0f;    // frames of normal flight since the last `moveTo`
        bool mIsThrough = false;  // came within `mLenSlowDown` of the destination since the last `moveTo`
        bool mInSlow = false;
        bool mInStop = false;

    private:
        /// True when the bob completed its cycle.
        bool bob(ZeVector3& position, f32 dt);
        void updateSpeed(f32 dt);
        void steer(const ZeVector3& position, f32 dt);
        void advance(ZeVector3& position, f32 dt);
        void brake(ZeVector3& position, f32 dt);
        void dash(ZeVector3& position, f32 dt);
        void refreshHoming(const uCharacter* target, f32 dt);
        void turnHoming(const ZeVector3& position);
        void faceVelocity(ZeQuaternion& orientation) const;
        void recoil(ZeVector3& position, f32 dt);
        void settleHover();
        static void correctUpright(ZeQuaternion& orientation);
    };

    /// One procedural wing beat: the first joint of a range turned by a cosine of its phase, the rest of
    /// the range held straight.
    class WingFlap : public ZeObject {
        ZE_CLASS(WingFlap, ZeObject)
    public:
        WingFlap() = default;
        ~WingFlap() override = default;

        /// Angles in degrees; the phases read back as the flap angle of the stored phase.
        void registerProperties(ZePropertyList& list) override;

        /// Entry `flap` of the creature's six flaps, set up and running.
        void setup(u32 flap);
        /// The end joint of entry `flap`; 0 past the six.
        static u32 getEndJoint(u32 flap);
        /// One frame on the owner's joints; nothing until set up.
        void update(uModel& owner);
        /// The flap angle of `phase`, radians.
        f32 getAngle(f32 phase) const;

        // Page accessors, in degrees.
        f32 getRadYDeg() const;
        void setRadYDeg(f32 degrees);
        f32 getRadMinDeg() const;
        void setRadMinDeg(f32 degrees);
        f32 getRadMaxDeg() const;
        void setRadMaxDeg(f32 degrees);
        f32 getRateInitDeg() const;
        void setRateInitDeg(f32 degrees);
        f32 getRateAddDeg() const;
        void setRateAddDeg(f32 degrees);
        f32 getRateNowDeg() const;
        void setRateNowDeg(f32 degrees);

        u32 mStartJntNo = 0;
        u32 mEndJntNo = 0;  // the joints after the first up to this one are held straight
        f32 mRadY = 0.0f;
        f32 mRadMin = 0.0f;
        f32 mRadMax = 0.0f;
        f32 mRateInit = 0.0f;  // phase, radians
        f32 mRateAdd = 0.0f;   // phase step per frame; negative beats the other way
        f32 mRateNow = 0.0f;   // kept in [-pi, pi] by the update
        bool mIsInit = false;

    private:
        /// The phase whose flap angle is `degrees`; 0 for a range of 0.
        f32 phaseOf(f32 degrees) const;
    };

    static constexpr u32 kWingFlapNum = 6;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];

    /// The record, the attack table, the tint table, three motion layers and the screen adjuster; no jump.
    uGh08();
    /// The class's sets given back once.
    ~uGh08() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// "Gh08" with "Base", the flight, "WingFlap", "Wing life", the slope adjuster and the set.
    void registerProperties(ZePropertyList& list) override;

    /// The flaps whose end joint the model of `jointNum` joints has.
    void setupWingFlaps(u32 jointNum);
    /// The extra draw pass; while flapping (moment bit 28) the wing beats, the ground noise every 9 frames
    /// over ground within 4500 below, and the flight sounds started and stopped on the bit's edges.
    void afterJointUpdate() override;
    /// The flight motions: forward (16) or backward (17) on layer 0, the lean (19 or 18) on layer 1 by the
    /// angle between facing and the smoothed flight direction, the hover (0) on layer 2 by the speed.
    void setFlightMotion(bool immediate);
    /// The flight's speed ratio for the hover layer: 0 to 1, full from 70 % of the speed range.
    f32 getFlightSpeedRatio() const;

    /// Motion 0, the chains, the body glow, the flaps, the music of its stage, the slope adjuster; hidden
    /// until it appears unless scripted.
    void initRoutine() override;
    /// The members' steps, the flight, the think's shot, the chains, the tint, the wind points and the
    /// box of its stage.
    void update() override;
    /// The world matrices, then the two chains.
    void updateWorldMatrix() override;
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;
    /// The wing tips' joints sound no joint sounds while flapping.
    bool isJointSoundAllowed(u32 jointNo) const override;
    bool hasBreakableParts() const override { return true; }
    /// The boss, unless it is the scripted individual.
    bool isCockpitChar() const override { return !isScripted(); }
    u32 getPartsNum() const override { return kWingLifeNum; }
    /// Nodes 0-2 are the core.
    bool isCoreHit(u32 node) const override { return node <= 2; }
    bool countsBossDefeat() const override { return true; }
    /// On "EFC_DOWN2" the footstep ground effect of the motion's second ground code, then the
    /// character's own on "EFC_DOWN".
    void downEffect() override;
    /// 0x40000FF for kind 1, else 0x4000100.
    s32 getDownEffectId(u32 kind) const override { return kind == 1 ? 0x40000FF : 0x4000100; }
    /// Joint 2 for kind 0, else joint 0.
    u32 getDownEffectJoint(u32 kind) const override { return kind == 0 ? 2 : 0; }
    /// Ten times the shrink points while down.
    s16 filterShrink(s16 value, u32 node, const cHitParam& record) override;
    f32 getDieFadeValueCarbon() const override { return 3.0f; }
    f32 getCoreDropSpeed() const override { return 15.0f; }
    /// Set from the object-set data: turns faster, spares its wings, drops nothing and leaves no body.
    bool isScripted() const { return mUserWork[11] != 0; }

    /// Toward the flight destination while adjusting, else toward the target (three times `step` when
    /// scripted); false without an aim point or while not facing it.
    bool turnTowardAim(s32 step, s32 offset);
    /// The same without the game-speed scaling.
    bool turnTowardAimRaw(s32 step, s32 offset);
    /// The destination adjustment; on, the creature faces its destination at once.
    bool setAdjustDest(bool on);
    /// Projectile pattern 0-12 from its muzzle; nothing for other numbers.
    void firePattern(u32 pattern);
    /// Muzzle 0 on joint 13, muzzle 1 on joint 2; zero for any other.
    ZeVector3 getMuzzlePos(u32 muzzle) const;
    /// The ground under `point` (a probe from 500 above to 4500 below), or `point` without one.
    static ZeVector3 getGroundBelow(const ZeVector3& point);
    void act0() override;
    void modeHandler1() override;
    void modeHandler2() override;

    /// The scripted individual's body takes a twentieth.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    /// The core takes the hit and a wing node breaks at most one piece; other nodes, the wings while they
    /// grow back and the scripted individual's wings refuse it.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// The wings spare the body.
    s32 getBodyDamage(u32 node, s32 damage) const override;
    /// Energy pick-ups where wing piece `piece` (0-41) hung; nothing for the scripted individual.
    void breakPieceDrop(u32 piece);
    void onHit(cHitTree::Node* node) override;
    /// Hit reactions 1 and 2, the reaction while down (5) and the fall (128).
    void modeHandler3() override;
    /// The fall death (0), the roar death (5), the generic deaths (14, 15).
    void modeHandler4() override;
    /// Lying down until the down timer runs out, then back up to the flying height.
    void act18() override { actDown(); }
    void actDown();
    void onDieStart() override;
    /// The death effect and sound, then the broken body.
    void onDieBody(const ZeVector3* position) override;
    /// The broken body with the creature as its generator, its impact and the pieces still on the wings.
    void spawnBody();

    /// The ground under `point` within 4500 below (from 500 above) into `ground`.
    static bool probeGround(const ZeVector3& point, ZeVector3& ground);
    /// The dust and wind requests of the frame, the dust every third frame and the band every frame.
    void updateDowndraft();
    /// The band's first frame: two points behind the creature.
    void initWindLine();
    /// Node 39 along the ground under the band's two points with a new hit id; off unless both lie over
    /// ground.
    void updateWindAttack();

    ZeMatrix mBulletTgtMat = ZeMatrix::identity();  // the volley's aim frame
    GhTint mGhLightTint[kTintNum];
    ZeVector3 mTacklePos;
    ZeVector3 mBlendVec = ZeVector3(0.0f, 0.0f, 1.0f);  // smoothed horizontal flight direction
    ZeVector3 mGroundWindOld;
    ZeVector3 mGroundWindPos;
    cChain mChain[kChainNum];
    s32 mWingLife[kWingLifeNum] = {1, 2, 4, 1, 2, 4, 3, 4, 1, 2, 4, 1, 2, 4, 3, 4};  // pieces left
    bool mWingBreak[kWingLifeNum] = {};
    cSlopeAdj mSlopeAdj;
    Fly mFly;
    WingFlap mWingFlap[kWingFlapNum];
    u32 mBulletNo = 0;    // shots of the current volley
    u32 mBulletType = 0;  // the pattern of the next volley, from the think
    f32 mBulletTgtLen = 0.0f;
    bool mIsAdjustDest = false;
    bool mWingRecoverReq = false;
    bool mIsTackle = false;
    bool mIsFallDie = false;
    f32 mGroundWindTimer = 0.0f;
    f32 mGroundWindSeTimer = 0.0f;
    f32 mFlapSeTimer = 0.0f;

private:
    void playMotion(u16 motion, f32 blend, f32 from, u32 attr);
    bool isFrameAtLeast(f32 frame) const;
    void volley();
    void tackle();
    void flight();
    void appear();
    void fireModelBC(u32 pattern);
    void fireEffectA8();
    void fireModelA8(u32 pattern);
    /// The control status and the move line every projectile gets.
    void launch(uCharacter* shot) const;
    void keepInStageBox();
    void regrow();
    void setFlightAdjuster();
    void setFallAdjuster();
    void hitReaction(u16 front, u16 side, f32 end);
    void fall();
    void fallDeath();
    void fadeMusic() const;
    void spawnDust();
};
