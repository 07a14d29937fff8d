#pragma once
// The chain unit: swings chains of a model's joints as damped springs under gravity and an external
// force, pushes them out of shapes carried by the joints of a second model, limits their angles and writes
// the joints back. It reads and writes its models' joints and draws from the shared random generator: put
// it on a move line after its models', never moving at the same time as them or other users of the
// generator.
#include "ZeMatrix.h"
#include "cUnit.h"

#if ZE_DX10
class ZeGeomConvex;
class cResource;
class rChain;
class rChainCol;
class uModel;

class uChain : public cUnit {
    ZE_CLASS(uChain, cUnit)
public:
    static constexpr u32 kLinkMax = 7;
    static constexpr u32 kAllChains = 255;
    enum LinkType : u32 { LinkParent = 4, LinkSibling = 8, LinkChild = 16 };
    enum : u32 {
        JointFixed = 0x1,
        JointNoShift = 14,
        JointLinkShift = 26,
        JointAngleLimit = 1u << 29,
        JointCapsuleMode = 1u << 31,
        JointSphereMode = 1u << 30,
        ChainDeferred = 1u << 30,
    };
    enum ShapeKind : u32 { ShapeSphere, ShapeCapsule, ShapeBox, ShapePlane };

    /// A joint record of a chain definition.
    struct JointRecord {
        u32 mWord;  // JointFixed, joint number in bits 14-25, links in 26-28, JointAngleLimit, collision mode
        f32 mMass;
        u8 mLink[kLinkMax];  // joint numbers
        u8 mUnused0;
        f32 mMin[3];  // radians
        f32 mSpring;
        f32 mMax[3];
        f32 mDamping;
        f32 mRadius;
        u8 mUnused1[12];
    };
    static_assert(sizeof(JointRecord) == 64);
    /// A shape record of a collision definition.
    struct ShapeRecord {
        u32 mWord;  // attribute in bits 0-7, joint B in 8-19, joint A in 20-31
        u8 mUnused[8];
        f32 mP0[3];
        u32 mKind;  // kind in bits 0-7
        f32 mP1[3];
        f32 mRadius;
    };
    static_assert(sizeof(ShapeRecord) == 44);

    /// The simulation state of one chain joint.
    class alignas(32) JointWork : public ZeObject {
        ZE_CLASS(JointWork, ZeObject)
    public:
        JointWork() = default;
        ~JointWork() override = default;

        ZeVector3 mVelocity;
        ZeVector3 mPos;
        ZeVector3 mForce;
        ZeVector3 mExforce;
        ZeVector3 mLinkDir[kLinkMax];  // to each linked joint, in this joint's axes at set-up
        f32 mLinkLength[kLinkMax] = {};
        u32 mLinkIndex[kLinkMax] = {};
        u32 mLinkType[kLinkMax] = {};
        bool mIsTip = false;
        u32 mJointNo = 0;
    };

    /// One collision shape and its pose.
    class alignas(32) CollisionWork : public ZeObject {
        ZE_CLASS(CollisionWork, ZeObject)
    public:
        CollisionWork() = default;
        /// Deletes the shape.
        ~CollisionWork() override;

        enum Attr : u32 { AttrFollowsJoint = 0x1 };  // the shape's pose follows its joint every step
        u32 mAttr = 0;
        u32 mType = 0;
        ZeMatrix mMatrix = ZeMatrix::identity();
        ZeMatrix mJointMatrix = ZeMatrix::identity();
        ZeQuaternion mQuat = ZeQuaternion::identity();
        ZeQuaternion mPrevQuat = ZeQuaternion::identity();
        f32 mRate = 0.0f;
        f32 mRateStep = 1.0f;
        ZeVector3 mTrans;
        ZeVector3 mTransMove;
        ZeVector3 mTransStep;
        ZeGeomConvex* mpGeom = nullptr;
    };

    uChain();
    ~uChain() override;

    void registerProperties(ZePropertyList& list) override;
    /// The pre-move check, the rest lengths of scaling motions, the model's movement and each chain's
    /// step.
    void move() override;
    void draw(cTrans*) override {}

    /// Releases the held definition and takes `chain` (adding a reference); sets the joints up at once when
    /// a model is set.
    void setChain(rChain* chain);
    /// Releases the held shapes and takes `collision`, building its shapes.
    void setCollision(rChainCol* collision);
    /// Puts every joint back on its animated position with zero velocity.
    void restart();
    void setupJoints();
    /// Drops killed models and sets the joints up for a new chain model; true when a model and a
    /// definition are set.
    bool checkModel();

    // The solver.
    void stepChain(u32 chain);
    void calcForce(u32 chain);
    void limitAngle(u32 chain);
    /// One chain, or every chain for kAllChains.
    void applyToJoints(u32 chain);

    // The collision side.
    void setupCollision();
    void updateCollisionPose(f32 step);
    void advanceCollisionPose();
    void collide(u32 chain);

    /// The joints of a chain; 0 for a chain its definition or the model cannot carry.
    u32 getJointNum(u32 chain) const;
    JointWork* getJointWork(u32 chain) const { return chain < mChainInfoNum ? mpJointWork[chain] : nullptr; }
    CollisionWork* getCollisionWork(u32 index) const {
        return index < mColInfoNum ? &mpCollisionWork[index] : nullptr;
    }
    rChain* getChain() const { return mpChain; }
    rChainCol* getCollision() const { return mpCollision; }
    u32 getChainInfoNum() const { return mChainInfoNum; }
    bool isCollisionEnable() const { return mCollisionEnable; }

    uModel* mpChainModel = nullptr;  // not owned
    uModel* mpPrevModel = nullptr;
    f32 mGravity = 0.98f;
    f32 mSpeedDump = 0.1f;
    u32 mSolve = 4;
    bool mTransApplyWorld = true;
    bool mExforceFlag = false;
    bool mExforceApplyWorld = false;
    bool mRandomDumpingFlag = true;
    bool mForceRevise = true;
    f32 mMotionBlendRatio = 0.0f;
    ZeVector3 mRandomExforce;
    ZeVector3 mConstantExforce;
    f32 mTimeScale = 1.0f;
    f32 mLooseRange = 0.2f;
    ZeVector3 mPrevModelPos;
    ZeVector3 mModelMove;
    ZeMatrix mModelRot = ZeMatrix::identity();
    uModel* mpColModel = nullptr;  // not owned

private:
    /// A chain as the definition gives it, with the joint records copied out of the block.
    struct ChainState {
        u32 mHeader = 0;
        u32 mNum = 0;                     // 0: the definition's records do not fit its block
        JointRecord* mpRecord = nullptr;  // "Unit" heap
        bool mIsValid = false;            // the model has every joint and every link names a chain joint
    };

    void releaseChain();
    void releaseCollision();
    /// Checks a chain against the model and fills its joint records; false when it cannot run.
    bool setupChain(u32 chain, const u8* depth);
    const JointRecord& record(u32 chain, u32 joint) const { return mpChainState[chain].mpRecord[joint]; }
    /// Pushes joint `j` out of the shapes, or corrects its forces.
    void collideJoint(u32 chain, u32 j);

    static void restartEvent(ZeObject* owner, u32);
    cResource* getChainResource() const;
    void setChainResource(cResource* resource);
    cResource* getCollisionResource() const;
    void setCollisionResource(cResource* resource);

    rChain* mpChain = nullptr;  // one reference
    u32 mChainInfoNum = 0;
    JointWork** mpJointWork = nullptr;
    ChainState* mpChainState = nullptr;
    rChainCol* mpCollision = nullptr;  // one reference
    u32 mColInfoNum = 0;
    CollisionWork* mpCollisionWork = nullptr;
    bool mCollisionEnable = false;
};
#endif
