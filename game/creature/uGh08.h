#pragma once
// The flying boss creature of model 08: its data, resources and pages, its flight and its wing beats.
#include "GharlModel.h"
#include "cChain.h"
#include "cHitParam.h"
#include "cSlopeAdj.h"

class uGh08 : public uGharl {
    ZE_CLASS(uGh08, uGharl)
public:
    static constexpr u32 kWingLifeNum = 16;  // two wings of seven segments: entries 0-6 and 8-14
    static constexpr u32 kTintNum = 4;
    static constexpr u32 kChainNum = 2;
    static constexpr u32 kAttackNum = 2;
    static constexpr u32 kEffectNum = 99;
    static constexpr u32 kMomentFlapping = 1u << 28;  // flapping flight, set by the actions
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

        /// The hover bob's peak vertical speed.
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

    /// The destination adjustment; on, the unit aims at its target at once.
    void setAdjustDest(bool on) { mIsAdjustDest = on; }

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
};
