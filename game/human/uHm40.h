#pragma once
// The enemy soldiers: model 40 and its two kin 42 and 43, with their own motion set, the pose their think
// chooses, a voice set drawn at binding, the fall check, their action tables and damage filters.
#include "uHuman.h"

class rSoundRequest;

class uHm40 : public uHuman {
    ZE_CLASS(uHm40, uHuman)
public:
    static constexpr u32 kVoiceKindNum = 19;
    static constexpr u32 kVoiceSetMax = 5;
    static constexpr u32 kFallFrames = 3;  // frames held in the air before the fall

    uHm40();
    ~uHm40() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;

    /// The voice line of `kind` (0 to 18) from the chosen set; other kinds play nothing.
    void playVoice(u32 kind);
    /// Request `number` of the chosen set; -1 plays nothing.
    virtual void playVoiceNo(s32 number);
    /// The class's start effect, from `initRoutine`.
    virtual void requestStartEffect();
    /// The request number of voice `kind` for model row `id` and set `set`; -1 for none.
    static s32 getVoiceLine(u8 id, u32 set, u32 kind);

    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;
    void onShock() override;
    void actJumpMove() override;
    void actRopeRetract() override;
    /// Its own launch strength, six and three times the speed as the spin.
    bool actDieRagdoll() override;
    /// The first body's launch: unit(direction) times (the strength, at most 800, plus 200) times 0.05, and
    /// up by a tenth of a lift of 100 or more, at most 30.
    static ZeVector3 getSoldierLaunch(const ZeVector3& direction, s32 strength, s32 lift);
    /// No turn in place and no slope: the walk or run selector, and a turn of step 128.
    bool moveToward(const ZeVector3& target, bool walk, bool keepFrame) override;
    /// The computer's soldiers use their own aim sets.
    void updateUpperWeapon() override;
    /// A direct attack on the broken head: effect 25 at the attack.
    void onHitAlt(cHitTree::Node* node) override;
    u32 getEyeJoint() const override { return 10; }
    /// The eye joint's world orientation; the character's own without that joint.
    using uHuman::getQuat;
    void getQuat(ZeQuaternion& out) const override;
    void updateSeqHit() override {}
    /// The whole life in pose 2; half while down.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    s16 filterShrink(s16 value, u32 node, const cHitParam& record) override;
    // The route moves' motions by pose.
    s32 getStopMotion() const override { return mPose == 0 ? 784 : 0; }
    s32 getWalkMotion() const override;
    s32 getRunMotion() const override { return mPose == 0 ? 789 : 4; }
    s32 getTurnMotion() const override { return mPose == 2 ? 795 : 8; }

    u8 mIsFallCheck = 1;
    u32 mPose = 0;  // 0 to 2, the think's
    u32 mVoiceNo = 0;
    rSoundRequest* mpVoice = nullptr;
    u32 mFallCount = 0;  // frames

    static cResMan sResMan;

protected:
    /// Busy (when asked) with `motion` on layer 0 from the first step; true, not busy, at its end.
    bool playAction(s32 motion, bool busy, f32 blend, f32 speed, u32 flags, bool force);
    /// Voice-set binding: the number of sets and the class's set.
    bool bindClass(cResMan& set, const struct cHmFiles& files, u32 setNum);
    void shockEffect(u32 effect);
    void startEffect(u32 kind, u32 effect);

private:
    void runTurnMotion(bool busy);
    /// The last shot of action 197: along the weapon's barrel from its aim point.
    void fireDyingShot();
    bool runDeathAction();
    /// The first step's clean-up of the damage and death actions.
    void clearForDamage();
};

class uHm42 : public uHm40 {
    ZE_CLASS(uHm42, uHm40)
public:
    uHm42();
    ~uHm42() override;
    bool bindResources() override;
    static bool requestResources();
    void requestStartEffect() override;
    void onShock() override;

    static cResMan sResMan;
};

class uHm43 : public uHm40 {
    ZE_CLASS(uHm43, uHm40)
public:
    uHm43();
    ~uHm43() override;
    bool bindResources() override;
    static bool requestResources();
    void requestStartEffect() override;
    void onShock() override;

    static cResMan sResMan;
};
