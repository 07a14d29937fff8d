#pragma once
// The option-part mech of model 40: an enemy carrying a separate option part on joint 11, fighting with
// twin launchers, a launcher burst, a muzzle laser and a long beam, with scripted arrivals to fixed points
// of its stage; every motion runs at double speed.
#include "RigantModel.h"

class rSoundRequest;

class uRg40 : public uRigant {
    ZE_CLASS(uRg40, uRigant)
public:
    static constexpr u32 kClassId = 0x02400000;
    static constexpr f32 kTimedMoveTime = 90.0f;
    static cResMan sResMan;

    uRg40();
    ~uRg40() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    /// The double speed; for an enemy its option part, the mission bit and stage 0x131's music.
    void init() override;
    void update() override;

    // Weapons.
    /// Twin launcher `side` (0 or 1) from the joint of its counter, which runs 0, 1, 2.
    void fireTwinLauncher(u32 side);
    /// One shot of a loaded burst when its timer allows.
    void updateBurst();
    /// The muzzle laser of a request: made once, kept while mode 1 actions 4-10 run.
    void updateLaser();
    bool hasSubAction1() const override { return (mShotReq & kBeamShotBit) != 0; }
    void clearSubAction1() override { mShotReq &= u8(~kBeamShotBit); }
    /// The beam toward the target, 1600 at most, stopped 150 before a wall, with its blast at the end.
    void runSubAction1() override;
    /// `to` within 60 degrees of the horizontal facing seen from `from`.
    bool isInFront(const ZeVector3& from, const ZeVector3& to) const;

    // Actions and hits.
    /// Actions 22 and 23, the walk and the run held for 90 frames; the rest as the base.
    void dispatchAction() override;
    void actWalkTimed() { rigant_model::moveTimed(*this, kTimedMoveTime, false); }
    void actRunTimed() { rigant_model::moveTimed(*this, kTimedMoveTime, true); }
    /// The timed poses 0-3, the laser poses 4 and 5 and the scripted arrivals 6-10.
    void modeHandler1() override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;

    // The per-model answers.
    /// A hit on the leg parts 7 to 10 gives the leg reaction.
    bool isLegNodeKind(u32 node) const override { return node >= 7 && node <= 10; }
    bool isArmourNodeKind(u32 node) const override { return node == 3 || node == 7 || node == 8; }
    bool isBossModel() const { return rigant_model::returnTrue(); }
    bool hasBossGauge() const override { return rigant_model::returnTrue(); }
    bool canTurnToTarget() const override { return rigant_model::returnTrue(); }
    u32 getFootJointL() const override { return 10; }
    u32 getFootJointR() const override { return 5; }
    f32 getFootEffectScale() const override { return 100.0f; }
    u8 getCockpitJoint() const override { return 62; }
    u32 getShockEffectId() const override { return 19; }
    s32 getBodyHitNode() const override { return 15; }
    bool isAfterGlowExempt(u16 motion) const override {
        return (motion >= 224 && motion <= 228) || uRigant::isAfterGlowExempt(motion);
    }
    bool isAfterGlowCut(u16 motion) const override { return motion >= 224 && motion <= 228; }
    const f32* getRideCheckTable() const override;
    bool hasFacePoint() const override { return mIsFaceReq != 0; }
    void clearFacePoint() override { mIsFaceReq = 0; }
    ZeVector3 getFacePoint(ZeVector3& out) const override;
    void startDeathMotion() override;
    void onPublicReq0() override;
    void keepPilotedEffects() override;
    void startBoostEffect() override;
    void keepBoostEffect() override;
    void onHoverEnd() override;
    void updateEngineSe() override;
    /// Arm `side`'s display bits shown or hidden, then the effect on its two joints.
    void setPartGroup(u32 side, bool on) override;

    // Fields; none is published.
    u8 mIsLaserReq = 0;
    u8 mLaserStep = 0;   // 0 fires on this frame, 1 fired
    s16 mLaserType = 0;  // 0 straight, 1 tilted down
    f32 mBurstTimer = 0.0f;
    u8 mIsLowLife = 0;  // the think flag: the latch of its think's low-life test
    u8 mIsFlag2 = 0;    // 1 once a scripted arrival ended, 0 while one runs
    s8 mBurstNum = 0;
    u8 mBurstIndex = 0;                   // 0-5
    u8 mTwinCount[2] = {};                // per twin launcher, 0-2
    u8 mIsFaceReq = 0;                    // after arrival 8: the idle action faces the fixed point
    rSoundRequest* mpWeaponSe = nullptr;  // further slot 0 of the class set

private:
    static constexpr u8 kBeamShotBit = 1u << 7;  // the beam's shot request, slot 7
    bool isArriving() const { return mRno1 == 1 && mRno2 >= 6 && mRno2 <= 10; }
    /// One launcher shot from joint `joint` with the lateral term `lateral`.
    void fireLauncher(u32 joint, f32 lateral);
    void timedPose(f32 time, bool turn, s32 startSe, bool waitsAgain);
    void laserPose();
    void beamPose();
    void arrive();
    void turnToFace();
    void playSlotSeAt(u32 slot, s32 se, const ZeVector3& position);
    void requestLight(u32 id, u32 joint, u32 link);
};
