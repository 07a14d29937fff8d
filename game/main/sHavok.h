#pragma once
// The physics world of the game: set-up, one world step per game step with the contacts of listened bodies
// collected per step and handed to their units, and the body, ray-cast and builder operations. Game units
// are centimetres, the kit's metres.
#include "ZeMatrix.h"
#include "cPhysicsKit.h"
#include "cSystem.h"

#include <vector>

class cPhysicsModel;
class cPhysicsPack;
class cResource;
class cUnit;
class rHavokConstraintLayout;
class rHavokLinkCollisionLayout;
class rHavokVehicleData;
class rHavokVertexLayout;

/// The parameters a body is built from.
class HavokInfo : public ZeObject {
    ZE_CLASS(HavokInfo, ZeObject)
public:
    enum Flag : u32 {
        MotionMask = 0x3,  // 0 dynamic, 1 keyframed, 2 fixed, 3 the kit's default
        FlagCritical = 0x100,
        FlagSmallRadius = 0x200,
        FlagNeverDeactivate = 0x10000,
    };

    HavokInfo() = default;
    HavokInfo(const ZeVector3& position, const ZeVector3& scale, f32 mass, s32 userData, u32 flags,
              f32 linearDamping, f32 angularDamping, f32 friction, f32 restitution, u32 filter);

    ZeVector3 mPosition;
    ZeVector3 mScale{1.0f, 1.0f, 1.0f};
    u32 mFlags = 0;
    s32 mUserData = 0;
    f32 mMass = 1.0f;
    f32 mLinearDamping = 0.1f;
    f32 mAngularDamping = 0.05f;
    f32 mFriction = 0.5f;
    f32 mRestitution = 0.4f;
    u32 mFilter = 0x100;
};

class sHavok : public cSystem {
    ZE_CLASS(sHavok, cSystem)
public:
    static constexpr u32 kContactMax = 128;
    static constexpr u32 kWorkSize = 0x300000;
    static constexpr u32 kStageSystemNum = 4;
    static constexpr u32 kJointFrameNum = 64;
    static constexpr f32 kFps = 29.9699f;
    static constexpr f32 kToWorld = 0.01f;
    static constexpr f32 kToGame = 100.0f;
    static constexpr u32 kRayFilter = 0x0FFFFF00;
    static constexpr u32 kRayFilterStage = 0x400;

    /// One pair of bodies in one step.
    struct ContactRecord {
        cUnit* mpUnit = nullptr;
        cPhysicsBody* mpBodyA = nullptr;
        cPhysicsBody* mpBodyB = nullptr;
        u32 mUserWord = 0;
        u32 mHitCount = 0;
        u32 mMeshFlags = 0;  // 1: A is a mesh, 2: B is
        s32 mStepsSinceReport = 0;
        u32 mMaterialA = 0;
        u32 mMaterialB = 0;
        f32 mMassA = 0.0f;
        f32 mMassB = 0.0f;
        u32 mContactKind = 0;
        ZeVector3 mLinearVelocityA;  // game units per second
        ZeVector3 mLinearVelocityB;
        ZeVector3 mAngularVelocityA;
        ZeVector3 mAngularVelocityB;
        ZeVector3 mPosition;  // game units
    };

    /// Collects the contacts of one body for its unit; deletes itself with the body.
    class ContactListener : public cPhysicsBody::CollisionListener, public cPhysicsBody::EntityListener {
    public:
        ContactListener(cPhysicsBody* body, cUnit* unit, u32 contactKind, u32 userWord);

        void contactPointAddedCallback(const cPhysicsContactPoint& point) override;
        void contactProcessCallback(const cPhysicsContactPoint& first) override;
        void entityDeletedCallback(cPhysicsBody* body) override;

        static void* operator new(size_t size);
        static void operator delete(void* block);

        cUnit* mpUnit = nullptr;
        u32 mUserWord = 0;
        u32 mContactKind = 0;
        f32 mLastReportStep = 0.0f;

    private:
        /// The record of the pair filled from the point, or null; `process` for the contact-process form.
        void record(const cPhysicsContactPoint& point, bool process);
    };

    /// Bodies and rays collide when their filter words share a bit.
    class CollisionFilter : public cPhysicsWorld::Filter {
    public:
        bool isCollisionEnabled(const cPhysicsBody& a, const cPhysicsBody& b) const override;
        bool isShapeCollectionEnabled(const cPhysicsBody& a, const cPhysicsBody& b) const override;
        bool isRayShapeEnabled(u32 rayFilterWord) const override;
        bool isRayBodyEnabled(u32 rayFilterWord, const cPhysicsBody& body) const override;
    };

    /// The input of the ragdoll builder: world space, metres and radians.
    struct RagdollParam {
        ZeVector4 mPivot;
        ZeVector4 mTwistAxis;
        ZeVector4 mPlaneAxis;
        f32 mConeMin = 0.0f;
        f32 mConeMax = 0.0f;
        f32 mPlaneMin = 0.0f;
        f32 mPlaneMax = 0.0f;
        f32 mTwistMin = 0.0f;
        f32 mTwistMax = 0.0f;
        f32 mMaxFriction = 0.0f;
    };
    /// The input of the limited-hinge builder.
    struct HingeParam {
        ZeVector4 mPivot;
        ZeVector4 mAxis;
        f32 mMinAngle = 0.0f;
        f32 mMaxAngle = 0.0f;
        f32 mMaxFriction = 0.0f;
    };
    /// The input of the ball-and-socket builder.
    struct BallSocketParam {
        ZeVector4 mPivot;
    };

    sHavok();
    ~sHavok() override;

    /// Marks the world inactive; it goes after a countdown of 2.0 frames.
    void cleanup() override;
    /// One world step with its contacts, or the countdown while inactive.
    void move() override;

    void createWorld();
    /// Deletes the world with every body in it; the slots that held them are cleared. The bodies that units
    /// hold handles of stay, out of any world, until `removeBody` gives them back, so that a handle never
    /// names a body of a later world.
    virtual void destroyWorld();

    /// Reads a physics pack in place and adds its systems' bodies to the stage slots, making the world
    /// from the pack's settings when none exists. False, with nothing added, for a pack that cannot be
    /// read or built; `getPackError` then tells where.
    bool loadPhysicsData(const void* data, u32 size);
    const char* getPackError() const { return mpPackError; }
    u32 getPackErrorOffset() const { return mPackErrorOffset; }
    /// Removes every stage body from the world and clears the stage slots.
    void removeStageBodies();
    const void* getStageSystem(u32 index) const { return mpStageSystem[index]; }
    cPhysicsBody* getStageBody(u32 system, u32 body) const { return mpStageBody[system][body]; }

    // Body operations; a null body is ignored.
    void removeBody(cPhysicsBody** body);
    void setBodyRotation(const ZeQuaternion& rotation, cPhysicsBody* body);
    void setBodyPositionOnly(const ZeVector3& position, cPhysicsBody* body);
    void setBodyPosition(const ZeVector3& position, const ZeQuaternion& rotation, cPhysicsBody* body);
    void setCenterOfMass(const ZeVector3& point, cPhysicsBody* body);
    /// 0 dynamic, 1 keyframed, 2 fixed; other kinds change nothing.
    void setMotionType(u32 kind, cPhysicsBody* body);
    void setAngularVelocity(const ZeVector3& velocity, cPhysicsBody* body);
    void setLinearVelocity(const ZeVector3& velocity, cPhysicsBody* body);
    void applyLinearImpulse(const ZeVector3& impulse, cPhysicsBody* body);
    void applyForce(const ZeVector3& force, const ZeVector3& point, f32 timeStep, cPhysicsBody* body);
    void keyframeBody(const ZeVector3& position, const ZeQuaternion& rotation, cPhysicsBody* body);
    void getBodyRotation(ZeQuaternion& rotation, cPhysicsBody* body);
    void getBodyPosition(ZeVector3& position, cPhysicsBody* body);
    void getBodyTransform(ZeVector3& position, ZeQuaternion& rotation, cPhysicsBody* body);
    void getLinearVelocity(ZeVector3& velocity, cPhysicsBody* body);
    void getAngularVelocity(ZeVector3& velocity, cPhysicsBody* body);

    /// Attaches a listener that collects the body's contacts for `unit`; true always.
    bool addContactListener(cPhysicsBody* body, cUnit* unit, u32 contactKind, u32 userWord);
    /// The record of the unordered pair, or a new one; null when the table is full.
    ContactRecord* findRecord(cPhysicsBody* a, cPhysicsBody* b);

    bool isRayBlocked(const ZeVector3& from, const ZeVector3& to);
    bool castRayPoint(ZeVector3& point, const ZeVector3& from, const ZeVector3& to);
    /// -1 on a miss, else the 16-bit material; 0 without a world.
    s32 castRay(ZeVector3* point, const ZeVector3& from, const ZeVector3& to);
    /// As castRay for the stage bodies only (filter 0x400), the material unmasked.
    s32 castRayFiltered(ZeVector3* point, const ZeVector3& from, const ZeVector3& to);

    cPhysicsBody* createSphereBody(s32 userData, f32 radius, f32 mass, const ZeVector3& position, u32 flags,
                                   f32 linearDamping, f32 angularDamping, f32 friction, f32 restitution);
    cPhysicsBody* createSphereBodyFromInfo(f32 radius, const HavokInfo& info);
    cPhysicsBody* createBoxBody(s32 userData, const ZeVector3& halfExtents, f32 mass,
                                const ZeVector3& position, u32 flags, f32 linearDamping, f32 angularDamping,
                                f32 friction, f32 restitution);
    cPhysicsBody* createCapsuleBody(s32 userData, const ZeVector3& a, const ZeVector3& b, f32 radius,
                                    f32 mass, const ZeVector3& position, u32 flags, f32 linearDamping,
                                    f32 angularDamping, f32 friction, f32 restitution);
    cPhysicsBody* createConvexBody(s32 userData, const rHavokVertexLayout* layout, f32 mass,
                                   const ZeVector3& position, const ZeVector3& rotation, u32 flags,
                                   f32 linearDamping, f32 angularDamping, f32 friction, f32 restitution);
    cPhysicsBody* createShapeBody(s32 userData, const rHavokLinkCollisionLayout* layout, f32 mass,
                                  const ZeVector3& position, const ZeVector3& rotation, u32 flags,
                                  f32 linearDamping, f32 angularDamping, f32 friction, f32 restitution);
    cPhysicsBody* createShapeBodyFromInfo(const rHavokLinkCollisionLayout* layout, const ZeVector3& rotation,
                                          const HavokInfo& info);

    /// One body per layout entry on the model's joints, each tied to its parent entry's body; `bodies` holds
    /// one slot per entry, an entry's old body removed before it is rebuilt. False without a world, a
    /// layout or a model. Entries that name no shape, or a constraint without a joint 0-63, are skipped.
    bool createJointBodies(cPhysicsModel* physics, const rHavokConstraintLayout* layout,
                           cPhysicsBody** bodies);
    // The constraint builders, for a caller that holds the lock; nothing without both bodies and the block.
    void createRagdollConstraint(cPhysicsBody* child, cPhysicsBody* parent, const RagdollParam* param);
    void createLimitedHingeConstraint(cPhysicsBody* child, cPhysicsBody* parent, const HingeParam* param);
    void createBallSocketConstraint(cPhysicsBody* child, cPhysicsBody* parent, const BallSocketParam* param);
    /// The ragdoll data of the builder: pivots and axes in each body's space, A's twist axis turned back
    /// by the cone's centre about its plane axis.
    static cPhysicsRagdollInfo makeRagdollInfo(const cPhysicsBody& parent, const cPhysicsBody& child,
                                               const RagdollParam& param);

    /// A ray-cast vehicle on the chassis from the data, in the world; the caller holds one reference of the
    /// vehicle. Null without a world, a chassis or data, and for 0 or more than 10 wheels or 0 or more than
    /// 6 gears (nothing built).
    cPhysicsBody* createVehicle(const rHavokVehicleData* data, cPhysicsBody** chassis,
                                cPhysicsVehicle** vehicle);
    /// As createVehicle, with the chassis held within 0.01 m of the world's origin along x by a generic
    /// constraint to the fixed body (bases A and B the identity, their parameter indices written out). The
    /// caller holds one reference of the vehicle, the constraint and its data.
    cPhysicsBody* createPlaneLockedVehicle(const rHavokVehicleData* data, cPhysicsBody** chassis,
                                           cPhysicsVehicle** vehicle, cPhysicsConstraint** constraint,
                                           cPhysicsGenericData** constraintData, u32* basisA, u32* basisB);
    /// The kit's vehicle data of a resource whose wheel and gear counts are in range; the wheels' rays take
    /// `filterWord`.
    static cPhysicsVehicleData makeVehicleData(const rHavokVehicleData& data, u32 filterWord);

    const ZeMatrix& getJointFrame(u32 joint) const { return mJointFrame[joint & (kJointFrameNum - 1)]; }

    // Builders for a caller that holds the lock.
    cPhysicsBody* makeSphereBody(f32 radius, const HavokInfo& info);
    cPhysicsBody* makeBoxBody(const ZeVector3& halfExtents, const HavokInfo& info, const ZeVector3& rotation);
    cPhysicsBody* makeCapsuleBody(const ZeVector3& a, const ZeVector3& b, f32 radius, const HavokInfo& info,
                                  const ZeVector3& rotation);
    cPhysicsBody* makeCylinderBody(const ZeVector3& a, const ZeVector3& b, f32 radius, const HavokInfo& info,
                                   const ZeVector3& rotation);
    cPhysicsBody* makeConvexBody(const rHavokVertexLayout* layout, const ZeVector3& rotation,
                                 const HavokInfo& info);
    cPhysicsBody* makeLayoutBody(const rHavokLinkCollisionLayout* layout, const ZeVector3& rotation,
                                 const HavokInfo& info);
    /// Shape, pose and material of a body from the info; the motion from its flags.
    static void fillBodyInfo(cPhysicsBodyInfo& body, cPhysicsShape* shape, const HavokInfo& info,
                             const ZeVector3& position, const ZeVector3& rotation);
    /// Builds the body, adds it to the world and drops the builder's references; null without a world.
    cPhysicsBody* addBody(cPhysicsBodyInfo& body, u32 filter);

    cPhysicsWorld* getWorld() const { return mpWorld; }
    bool isWorldActive() const { return mIsWorldActive != 0; }
    u32 getStepCounter() const { return mStepCounter; }
    u32 getContactNum() const { return mContactNum; }
    const ContactRecord& getContact(u32 index) const { return mContact[index]; }
    cPhysicsBody* getBoundary(u32 index) const { return mpBoundary[index]; }
    /// The stage materials: entries of 32 bits; the contacts and rays of mesh sides read them by shape key.
    void setStageMaterials(const u32* materials, u32 count);

    /// The physics world; set by the constructor, cleared by the destructor.
    static sHavok* spInstance;

protected:
    /// A world of these settings with the game's filter; false when none could be made.
    bool startWorld(const cPhysicsWorld::Settings& settings);
    /// A pack body's body, not yet in the world; null when its shape cannot be built.
    static cPhysicsBody* makePackBody(const cPhysicsPack& pack, u32 system, u32 index);
    /// The material of a body's side: the stage material of a mesh's shape key, else the shape's user data.
    u32 sideMaterial(const cPhysicsBody* body, s32 shapeKey) const;

    cPhysicsWorld* mpWorld = nullptr;
    CollisionFilter* mpFilter = nullptr;
    u32 mStepCounter = 0;
    cPhysicsBody* mpBoundary[6] = {};
    f32 mDestroyCountdown = 0.0f;
    u16 mIsWorldActive = 0;
    const void* mpStageSystem[kStageSystemNum] = {};  // the pack's system records
    cPhysicsBody* mpStageBody[kStageSystemNum][4] = {};
    std::vector<cPhysicsBody*> mOrphanBodies;  // out of the world that went, each with a reference of ours
    cResource* mpStageCollision = nullptr;
    cResource* mpStageMaterial = nullptr;
    const u32* mpMaterial = nullptr;  // the stage material table
    u32 mMaterialNum = 0;
    const char* mpPackError = nullptr;
    u32 mPackErrorOffset = 0;
    ContactRecord mContact[kContactMax];
    u32 mContactNum = 0;
    RagdollParam mRagdollParam;
    HingeParam mHingeParam;
    BallSocketParam mBallSocketParam;
    ZeMatrix mJointFrame[kJointFrameNum];
    alignas(16) u8 mWork[kWorkSize] = {};  // the kit's working block
};
