#pragma once
// The hovering homing shot: flies out to its waiting point near the creature, hovers there bobbing and
// spinning, then homes on the target in the air (type 1) or skims the ground toward it (type 2); it
// explodes into two blasts.
#include "cChain.h"
#include "cShellResSets.h"
#include "uShellModel.h"

struct cShellA3Param;
struct ZePlane;

class uShellModelA8 : public uShellModel {
    ZE_CLASS(uShellModelA8, uShellModel)
public:
    /// The creator's record of one shot.
    struct BaseParam {
        ZeVector3 WaitOfs;     // the waiting point in the owner's model space
        ZeVector3 AtckVecOfs;  // the attack direction in the frame (side, up, forward) of the facing
        f32 WaitFrame;
        f32 AtckAccel;
        f32 AtckSpeedMax;
        f32 AtckRotAngle;        // degrees a frame
        f32 AtckHomingAngleMax;  // degrees
        f32 IntervalFrame;
        f32 ErrorDist;
    };
    enum Action : u8 { ActIdle, ActFlyToWait, ActHover, ActHoming, ActLowFlight, ActExplode };
    static constexpr u32 kStartEffect = 0x2000051;
    static constexpr u32 kContactEffect = 0x3000020;
    static constexpr s32 kFlightSound = 6;
    static constexpr s32 kAttackSound = 5;
    static constexpr s32 kExplodeSound = 4;
    static constexpr f32 kAttackTime = 18000.0f;
    static constexpr f32 kMutekiTime = 16.0f;
    static constexpr u32 kDestructionMask = 0x17677;
    static const cHitParamRecord kContactRecord;
    static const cShellA3Param kBlastRows[2];

    /// The registry's idle shot: no hit nodes and no parameters.
    uShellModelA8();
    /// A shot of `type` 1 or 2 following `record`; any other type or a null record kills it.
    uShellModelA8(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group, cUnit* target,
                  const BaseParam* record, s32 type);
    /// Stops the flight sound.
    ~uShellModelA8() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    /// The spin about the own forward axis, the character's matrices, the chain.
    void updateWorldMatrix() override;
    bool bindResources() override;
    /// Routine 1 with action 1 and 16 frames of invulnerability for types 1 and 2, action 0 otherwise.
    void initRoutine() override;
    void update() override;
    void runMode() override { runShellMode(); }
    void modeAction() override;
    /// Ignored while invulnerable or for attacks outside the destruction mask; smoke turns it upward.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    cChain mChain;
    BaseParam mBaseParam = {};
    ZeVector3 mMoveVec;
    ZeVector3 mMoveTgt;
    ZeVector3 mWaitVec;
    ZeVector3 mAtckVec;
    f32 mSpeed = 0.0f;
    f32 mMoveTimer = 0.0f;
    f32 mHomingInterval = 0.0f;
    f32 mAnimationTimer = 0.0f;
    bool mIsBodyRot = false;
    bool mIsHitSmoke = false;
    bool mIsExplodeLarge = false;

private:
    bool setup(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group, cUnit* target,
               const BaseParam& record);
    bool isContact() const;
    bool isFloorContact() const;
    ZeVector3 forward() const;
    void face(const ZeVector3& dir, f32 limit);
    void accelerateAndMove();
    void flyToWaitPoint();
    void arriveAtWaitPoint();
    void hover();
    void startAttack();
    void attackHoming();
    void attackLowFlight();
    void updateMoveTarget();
    void steerHoming();
    void steerHorizontal();
    bool probeGroundAhead();
    void followGround();
    void explode();
    void updateFlipbook();
    void updateHitNodes();
    void playSound(s32 no, f32 param14);

    cShellResHold mHold;
};
