#pragma once
// The physics tool units: a character base that shows physics data on a model, and one tool per data
// kind (joint bodies of a constraint layout, the shape body of a link-collision layout, the convex body
// of a vertex layout), each reading its data from fixed names under the "tool" folder.
#include "ZeText.h"
#include "uCharacter.h"

class rHavokConstraintLayout;
class rHavokLinkCollisionLayout;
class rHavokVertexLayout;

class uHavokUnit : public uCharacter {
    ZE_CLASS(uHavokUnit, uCharacter)
public:
    /// The generic data block of a tool's body.
    static constexpr s32 kToolBodyData = 2;
    static constexpr u8 kDrawPass = 13;
    static constexpr u32 kPartsNum = 256;  // the part bits the events switch

    uHavokUnit();
    ~uHavokUnit() override = default;

    /// "mRno", then the pages "HAVOK PARAM" and "HAVOK DEVELOP".
    void registerProperties(ZePropertyList& list) override;
    /// The routine of `mRno0`, then the motion step, the joints and the world matrices.
    void move() override;
    void updateCollision() override {}
    void initRoutine() override {}
    void update() override {}
    /// Removes the body and kills the unit.
    void onDie() override;

    /// Every joint's local translation zeroed.
    void setAllJointPosZero();
    /// The part-display bits 0 to 255.
    void setPartsAllDisp(bool on);

    ZeVector3 mHavokSpeed;  // the body's linear velocity, read back
    ZeVector3 mSetSpeed;    // start velocities of a body; published only
    ZeVector3 mSetAngular;
    ZeVector3 mHavokPos;  // where the body is held
    ZeVector3 mHavokAng;  // the held body's Euler angles, degrees

protected:
    /// Reads the body's velocity back, holds it at `mHavokPos` and `mHavokAng` and takes its pose.
    void holdBody();

private:
    u32 getRnoWordValue() const { return getRnoWord(); }
    void setRnoWord(u32 value);
    bool getPartsDispEntry(u32 part) const { return isPartsDisp(part); }
    void setPartsDispEntry(bool on, u32 part) { setPartsDisp(part, on); }
    u32 getPartsDispNum() const { return kPartsNum; }
    static void jointPosZeroEvent(ZeObject* owner, u32 argument);
    static void partsEvent(ZeObject* owner, u32 on);
};

/// The joint bodies of the layout "tool\Havok\Constraint\dummy" on a model shown in its bind pose.
class uHavokToolConstraint : public uHavokUnit {
    ZE_CLASS(uHavokToolConstraint, uHavokUnit)
public:
    static constexpr u32 kBodyNum = 100;

    uHavokToolConstraint();
    /// The bodies removed, the layout released.
    ~uHavokToolConstraint() override;

    bool bindResources() override;
    /// Motion 0 on layer 0 when a motion list is named; routine 1.
    void initRoutine() override;
    void update() override;
    void onDie() override {}
    /// The bind pose: every joint's rotation the identity, its translation kept.
    void afterJointUpdate() override;

    cPhysicsBody* mpBody[kBodyNum] = {};  // body 0 the root
    rHavokConstraintLayout* mpLayout = nullptr;
    u32 mToolState = 0;
    u32 mReserved = 0;
    ZeText mModelName;
    ZeText mMotionName;

private:
    /// Motion `number` on layer 0 from its start, when a motion list is named.
    void startMotion(u32 number);
    void removeBodies();
};

/// The shape body of the layout "tool\Havok\LinkCollision\dummy", held where the page puts it.
class uHavokToolLinkCollision : public uHavokUnit {
    ZE_CLASS(uHavokToolLinkCollision, uHavokUnit)
public:
    uHavokToolLinkCollision();
    ~uHavokToolLinkCollision() override;

    bool bindResources() override;
    void initRoutine() override { mRno0 = RoutineUpdate; }
    void update() override;
    void onDie() override;

    rHavokLinkCollisionLayout* mpLayout = nullptr;
    ZeText mModelName;
    u32 mDriveMode = 1;  // 1: the body is held
    u32 mDriveModeOld = 0;
};

/// The convex body of the layout "tool\Havok\Vertex\dummy", held where the page puts it.
class uHavokToolVertex : public uHavokUnit {
    ZE_CLASS(uHavokToolVertex, uHavokUnit)
public:
    static constexpr u8 kViewMask = 15;
    static constexpr f32 kMass = 100.0f;

    uHavokToolVertex();
    ~uHavokToolVertex() override;

    bool bindResources() override;
    void initRoutine() override { mRno0 = RoutineUpdate; }
    void update() override;
    void onDie() override;

    rHavokVertexLayout* mpLayout = nullptr;
    ZeText mModelName;
    u32 mDriveMode = 1;  // 1: the body is held
    u32 mDriveModeOld = 0;
};
