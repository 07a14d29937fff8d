#pragma once
// The giant drill mech: the caterpillar drill mech at 2.7 times its size, driving its route legs backward
// when the player is behind it, at a rate its enemy think sets; its body joint laid on the ground, treads
// turned by its real movement, a twin-shell vulcan, its appearance and a drill load from body contact.
#include "uRg03.h"

class uRg33 : public uRg03 {
    ZE_CLASS(uRg33, uRg03)
public:
    static constexpr u32 kClassId = 0x02330000;
    static constexpr u32 kJointCopyNum = 74;
    static constexpr u32 kOtherSlotNum = 6;
    static constexpr const char* kBankName = "RG\\RG33\\RG_3300";
    static cResMan sResMan;

    uRg33();
    ~uRg33() override;

    static RigantModelFiles files();
    static bool requestResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    void update() override;

    // The accessors the route step and the enemy think use.
    virtual void setReverseWalkReq(s32 value) { mReverseWalkReq = value; }
    virtual s32 getReverseWalkReq() const { return mReverseWalkReq; }
    virtual void setMoveSpeedRate(f32 rate) { mMoveSpeedRate = rate; }
    virtual f32 getMoveSpeedRate() const { return mMoveSpeedRate; }
    virtual void setMoveSpeedDecay(f32 decay) { mMoveSpeedDecay = decay; }
    virtual f32 getMoveSpeedDecay() const { return mMoveSpeedDecay; }
    virtual ZeVector3* getRoutePoint() { return &mRoutePoint; }
    virtual void setRoutePoint(const ZeVector3& point) { mRoutePoint = point; }
    virtual ZeVector3* getRoutePointOld() { return &mRoutePointOld; }
    virtual void setRoutePointOld(const ZeVector3& point) { mRoutePointOld = point; }
    virtual void setReverseWalk(bool reverse) { mIsReverseWalk = reverse; }
    virtual bool isReverseWalk() const { return mIsReverseWalk; }

    // Movement.
    void dispatchAction() override;
    void actAppear();
    void actRouteMove() override;
    /// Along the facing at 50 standing, 40 in the caterpillar form, times `mMoveSpeedRate`.
    void applyWalkSpeed(const ZeVector3& direction) override;
    /// A new route point decides its leg's direction; the same point keeps it.
    bool decideReverseWalk(const ZeVector3& point, bool restart) override;
    void afterTransform() override;
    bool adjustFoot(Joint& joint, const ZeVector3& point) override;
    void updateCaterpillarRotation() override;
    void updateCaterpillarDust() override;

    // Weapons, load and death.
    void runSubAction2() override;
    void updateCollision() override;
    /// One more for a first contact with a live enemy or object character, else 0.
    void updateDrillLoad();
    void requestDeathExplosion() override;

    // The per-model answers.
    s32 getFootEffectId(u32 foot) const override;
    s32 getFootEffectId2() const override { return isCaterpillarForm() ? -1 : uRg03::getFootEffectId2(); }
    s16 getMoveTurnStep() const override { return isStanding() ? 20 : 40; }
    s32 scaleArmourDamage(s32 damage, bool flag) const { return s32(f32(damage) * (flag ? 0.7f : 1.2f)); }
    void setupHeelHeight() override {
        uRg03::setupHeelHeight();
        mHeelHeight = 0.0f;
    }
    u8 getCockpitJoint() const override { return 25; }
    u32 getShockEffectId() const override { return 22; }
    u32 getPartsNum() const override { return 6; }
    bool hasBossGauge() const override { return true; }
    bool canTurnToTarget() const override { return false; }
    bool hasBodyHitTerrainCheck() const override { return true; }
    const CameraViewParam* getCameraViewTable(u32& count) const override;

    // Fields, in the model's order.
    bool mIsCaterEfc = false;
    bool mIsAppearRise = false;
    bool mIsMoveAtckSe = false;
    bool mIsReverseWalk = false;
    s32 mReverseWalkReq = 0;
    f32 mMoveSpeedRate = 1.0f;
    f32 mMoveSpeedDecay = 1.0f;
    ZeVector3 mRoutePointOld;
    ZeVector3 mRoutePoint;
    ZeMatrix mJointMatrixCopy[kJointCopyNum];
    ZeMatrix mPrevWorldMatrix = ZeMatrix::identity();

    /// The ground under joint 21, 3000 down; joint 21 itself when nothing is met.
    ZeVector3 probeUnderJoint21() const;

private:
    void appearEffects();
    void playRamSe(s32 se);
};
