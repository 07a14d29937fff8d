#pragma once
// The gun turret: a model without motions whose yaw and pitch joints aim at the target and whose muzzle
// fires effect-only shells; it pairs with the creature structure of its pairing number.
#include "cCharParam.h"
#include "uGharl.h"

class uGh21;

class uGh20 : public uGharl {
    ZE_CLASS(uGh20, uGharl)
public:
    // Joint numbers.
    static constexpr u32 kYawJoint = 1, kPitchJoint = 2, kMuzzleJoint = 3;
    static constexpr u8 kShellType = 18;
    static constexpr f32 kPitchMax = 1.3089969f;  // radians, 75 degrees
    static constexpr f32 kAimedAngle = 0.2617994f;
    static constexpr u32 kPairWord = 2;  // the user word both partners carry
    static constexpr f32 kSearchPeriod = 60.0f;
    static cResMan sResMan;
    static const cCharParamData sParam;

    uGh20();
    /// The turning loops stopped and the class's sets released once.
    ~uGh20() override;

    /// Model, push-apart and hit, sound slots 0, 1 and 3, four effects and the shell type's set; no motion.
    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;

    /// The base's start, then a partner no longer created or alive forgotten.
    void start() override;
    /// The base's, a dead partner forgotten, and the link effect once while the partner shows.
    void updateCollision() override;
    /// The pitch aim while enabled in action 1.
    void beforeJointUpdate() override;
    void initRoutine() override;
    /// The mode, the shot once aimed, the partner search every 60 frames.
    void update() override;
    /// 0 stand, 1 the yaw aim, 2 the pause.
    void modeAction() override;
    void modeHandler3() override;
    void modeHandler4() override;
    /// Sound and spark for a damage node that an attack reached.
    void onHit(cHitTree::Node* node) override;
    bool acceptsHitBack() const override { return false; }
    /// The pitch joint is the turret's reference point.
    u32 getEyeJoint() const override { return kPitchJoint; }

    /// The pitch joint toward `mTargetPos` by at most a degree, within 0 to 75 degrees.
    void aimPitch();
    /// The yaw joint toward `mTargetPos`: 1.5 degrees a frame at the turret, down to 0.5 from 1500 away.
    void aimYaw();
    /// The yaw step in degrees for a target `distance` away.
    static f32 getYawStep(f32 distance);
    /// The last created or alive structure of line 12 with the turret's pairing number; null when none.
    uGh21* findPartner() const;
    /// The muzzle's horizontal direction within 15 degrees of the target's, seen from the pitch joint.
    bool isAimed() const;
    /// One shell from the muzzle, scattered by up to 2 degrees each way.
    void fire();

    u8 mIsDisabled = 0;
    u8 mIsYawSe = 0;             // the yaw joint's turning loop plays
    u8 mIsPitchSe = 0;           // the pitch joint's turning loop plays
    uGh21* mpPartner = nullptr;  // weak: forgotten once it is no longer alive
    u8 mIsLinkEffect = 0;

private:
    void pause();
    void destroy();
    void requestLinkEffect();
    void stopPitchSe();
    void stopYawSe();
    /// Loop request `loop` started once while turning; once reached, stopped and `stop` played.
    void turnSe(u8& isOn, bool isReached, s32 loop, s32 stop);
};
