#pragma once
// The grappling anchor: a hook on a rope of 16 points that flies from its holder's hand, sticks to walls,
// ceilings and surfaces the rope crosses or hooks a character's joint, and is reeled back in.
#include "ZeShapes.h"
#include "cAnchorState.h"
#include "cClothSim.h"
#include "uWeapon.h"

class cAtckParam;

class uWp00 : public uWeapon, public cAnchorState {
    ZE_CLASS(uWp00, uWeapon)
public:
    static constexpr u32 kClassId = 0x04000000;
    static constexpr u32 kRopePointNum = 16;
    static constexpr f32 kRopeSegment = 75.0f;
    static constexpr f32 kFlightSpeed = 120.0f;  // per frame
    static constexpr f32 kRangeLimit = 1200.0f;
    static constexpr f32 kCeilingAngle = 2.0071287f;  // 115 degrees from up
    /// `mStatus` bits.
    static constexpr u32 kStatusAimed = 1u << 16;
    static constexpr u32 kStatusFlying = 1u << 22;
    static constexpr u32 kStatusStuck = 1u << 23;
    static constexpr u32 kStatusHooked = 1u << 24;  // on the hooked character
    /// The actions of mode 0.
    enum AnchorAction : u8 {
        ActionIdle = 0,
        ActionThrow = 1,
        ActionAimedShot = 2,
        ActionWall = 3,
        ActionCeiling = 4,
        ActionClose = 5,
        ActionFollow = 6,
        ActionReelIn = 8,
        ActionFinish = 10,
    };
    enum StickType : u32 {
        StickNone = 0,
        StickWall = 1,
        StickCeiling = 2,
        StickRope = 3,
        StickCharacter = 4
    };
    enum ClawState : u32 { ClawReset = 0, ClawHold = 1, ClawOpen = 2, ClawOpenWide = 3, ClawClose = 4 };
    // Sounds of bank 0.
    static constexpr s32 kSoundLaunch = 0;
    static constexpr s32 kSoundStuck = 10;
    static constexpr s32 kSoundMiss = 11;

    uWp00();
    ~uWp00() override;

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    /// Replaces the weapon's update.
    void update() override;
    void onDie() override {}
    /// Hooks a character the hook touched, or reels in.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    f32 getRange() const override { return mRange; }
    bool isItem() const override { return false; }
    /// Orientation from the quaternion, at the holder's hand joint.
    void updateLocalMatrix() override;
    /// The local matrix without a parent; the rope joints on the rope's points, the hook's joints on joint
    /// 15.
    void updateWorldMatrix() override;
    /// The hit line.
    void afterTransform() override;
    /// `setDrawAlpha`, the material at full opacity unless stuck on a rope-crossed surface, and the first-
    /// person part (10) instead of part 1 while the holder's player camera shows a close view.
    void applyTransparency() override;
    /// Hit part 0 from `mHitOld` to the point 20 ahead of joint 15, along `mHitVec`.
    void updateHitShape();
    /// The material the physics world meets between the points; 0 for none.
    static s32 probeMaterial(const ZeVector3& from, const ZeVector3& to);

    static bool requestResources();
    static void releaseResources();

    /// The stick type of a surface by the angle of its normal from up: a ceiling from 115 degrees, a wall
    /// from `wallDegree` degrees, none (a floor) below.
    static u32 classifySurface(const ZeVector3& normal, f32 wallDegree);
    /// Stuck at `point` (21 back along the flight) on the plane; the rope straight and pinned there.
    virtual void stickToSurface(u8 action, u32 stickType, const ZeVector3& point, const ZePlane& plane);
    /// Hooked on `joint` of `target`: the offset `contact` less 21 along the flight, turned by the joint.
    virtual void stickToCharacter(u8 action, cUnit* target, u8 joint, const ZeVector3& contact,
                                  const ZeQuaternion& orientation);
    void placeAnchor(u8 action, const ZeVector3& position, const ZeQuaternion& turn) override;
    void hookAnchor(cUnit* unit, u8 joint, const ZeVector3& position, const ZeQuaternion& turn) override;
    /// Reels the rope in from the next frame.
    void reelIn();
    /// The holder's hand: the world position of `getOyaJoint`, the position itself without one.
    ZeVector3 getHandPos() const;
    /// The holder's joint `mOyaJointNo`, looked up at each use (the holder's joints may be made anew);
    /// null without a holder or such a joint.
    const Joint* getOyaJoint() const;
    /// The holder as a character; null for none or another kind of unit.
    uCharacter* getOyaChar() const;
    /// The holder follows another machine.
    bool isOyaPuppet() const;

    cUnit* mpOya = nullptr;  // the holder; not owned, forgotten once it is neither created nor alive
    s32 mOyaJointNo = -1;    // the holder's joint number of the hand (`mParentNo` at the start), -1 none
    ZeVector3 mFirePos;
    ZeVector3 mFireTgt;
    ZeVector3 mHitPos;
    ZeVector3 mHitOld;
    ZeVector3 mHitVec{0.0f, 0.0f, 1.0f};
    ZePlane mStickPlane{0.0f, 0.0f, 0.0f, 1.0f};
    u32 mStickType = StickNone;
    f32 mLength = 0.0f;
    f32 mRange = kRangeLimit;
    s32 mTargetHitPart = -1;
    cClothSim mRope;
    u32 mClawState = ClawReset;
    f32 mClawAngle = 0.0f;  // radians
    f32 mReelTime = 0.0f;
    f32 mReelElapsed = 0.0f;
    u8 mShowDelay = 1;
    bool mShotActReq = false;
    ZeQuaternion mRopeTurn[kRopePointNum];  // the rope joints' turns of this frame

    static const cWeaponParam kParam[cWeaponParam::RecordNum];
    static const cHitParamRecord kHitParam;

protected:
    void startFlight(bool aimed);
    /// A throw's direction turned toward the holder's player camera view, within 45 degrees of it.
    void clampToCamera(ZeVector3& direction) const;
    void updateFlight(bool aimed);
    void updateFollow();
    void updateReelIn();
    void updateFinish();
    void updateClaws();
    void updateRope();
    void onStuck();
    /// Lets the hooked character go.
    void releaseTarget();
    /// Joints 0 to 15 on the rope points with their turns; every later joint follows joint 15.
    void placeJoints();
    /// The prongs' turns by `mClawAngle`.
    void turnClaws();
    /// Effect 0x040000CC for `material`, the miss sound and the material's hit sound at `point`.
    void playHitEffect(const ZeVector3& point, s32 material);
    void playSound(s32 number, const ZeVector3* at);

private:
    static cResMan sResMan;
};

/// `vector` normalised (unchanged below a length of 1.1920929e-7) as the attack direction of `block`
/// (none for null); the vector stored.
ZeVector3 setShapeDirection(cAtckParam* block, const ZeVector3& vector);
