#pragma once
// The physics kit: a rigid-body engine reached through worlds, bodies and shapes of the project's own, in
// metres, seconds and radians. Only cPhysicsKit.cpp sees the engine underneath.
#include "ZeVector.h"

#include <vector>

struct ZeMatrix;
class cPhysicsBody;
class cPhysicsConstraint;
class cPhysicsShape;
class cPhysicsVehicle;
class cPhysicsWorld;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btStridingMeshInterface;
class btTypedConstraint;

class cPhysicsKit {
public:
    /// Motion types of a body.
    enum Motion : u32 {
        MOTION_DYNAMIC = 1,
        MOTION_SPHERE_INERTIA = 2,
        MOTION_BOX_INERTIA = 4,
        MOTION_KEYFRAMED = 6,
        MOTION_FIXED = 7,
    };
    /// Shape types.
    enum ShapeType : u32 {
        HK_SHAPE_CONVEX_VERTICES = 2,
        HK_SHAPE_CAPSULE = 3,
        HK_SHAPE_SPHERE = 4,
        HK_SHAPE_CYLINDER = 5,
        HK_SHAPE_BOX = 7,
        HK_SHAPE_LIST = 13,
        HK_SHAPE_CONVEX_TRANSLATE = 17,
        HK_SHAPE_CONVEX_TRANSFORM = 18,
        HK_SHAPE_MOPP = 24,  // a triangle mesh; the shape key is the triangle index
    };
    /// Constraint types.
    enum ConstraintType : u32 {
        HK_CONSTRAINT_TYPE_BALLANDSOCKET = 0,
        HK_CONSTRAINT_TYPE_LIMITEDHINGE = 2,
        HK_CONSTRAINT_TYPE_RAGDOLL = 7,
        HK_CONSTRAINT_TYPE_GENERIC = 10,
    };
    enum : u32 {
        SOLVER_TYPE_4ITERS_MEDIUM = 5,
        BROADPHASE_BORDER_FIX_ENTITY = 1,
        DEACTIVATOR_NEVER = 1,
        COLLIDABLE_QUALITY_CRITICAL = 5,
    };

    /// Routes every allocation of the engine to the "System" heap; `shutdown` gives them back to the C
    /// library.
    static void startup();
    static void shutdown();
};

/// A collision shape, shared by reference count.
class cPhysicsShape {
public:
    static cPhysicsShape* createSphere(f32 radius);
    static cPhysicsShape* createBox(const ZeVector3& halfExtents, f32 convexRadius);
    /// Two spheres of `radius` at `a` and `b` and the hull around them.
    static cPhysicsShape* createCapsule(const ZeVector3& a, const ZeVector3& b, f32 radius);
    static cPhysicsShape* createCylinder(const ZeVector3& a, const ZeVector3& b, f32 radius,
                                         f32 convexRadius);
    /// The hull of `count` points `stride` bytes apart; null for fewer than 3 or a flat set.
    static cPhysicsShape* createConvexVertices(const f32* points, u32 count, u32 stride, f32 convexRadius);
    static cPhysicsShape* createTranslate(cPhysicsShape* child, const ZeVector3& translation);
    static cPhysicsShape* createTransform(cPhysicsShape* child, const ZeVector3& translation,
                                          const ZeQuaternion& rotation);
    static cPhysicsShape* createList(cPhysicsShape* const* children, u32 count);
    /// A fixed triangle mesh; `indices` holds three vertex numbers per triangle.
    static cPhysicsShape* createMesh(const f32* vertices, u32 vertexNum, const u32* indices, u32 triangleNum);

    u32 getType() const { return mType; }
    s32 getUserData() const { return mUserData; }
    void setUserData(s32 data) { mUserData = data; }
    /// The radius word: a sphere's radius, else the convex radius.
    f32 getRadius() const { return mRadius; }
    /// The shape's bounding box in its own space.
    void getBounds(ZeVector3& low, ZeVector3& high) const;
    void addReference() { ++mReferences; }
    void removeReference();

    btCollisionShape* getEngineShape() const { return mpShape; }

private:
    cPhysicsShape(u32 type, btCollisionShape* shape, f32 radius);
    ~cPhysicsShape();

    u32 mType;
    btCollisionShape* mpShape;
    f32 mRadius;
    s32 mUserData = 0;
    u32 mReferences = 1;
    std::vector<cPhysicsShape*> mChildren;  // referenced children of wrappers and lists
    std::vector<f32> mVertices;             // mesh data the engine reads in place
    std::vector<s32> mIndices;
    btStridingMeshInterface* mpMesh = nullptr;
};

/// What a body is made from.
struct cPhysicsBodyInfo {
    cPhysicsShape* mpShape = nullptr;
    ZeVector3 mPosition;  // metres
    ZeQuaternion mRotation = ZeQuaternion::identity();
    f32 mMass = 1.0f;
    f32 mLinearDamping = 0.0f;
    f32 mAngularDamping = 0.05f;
    f32 mFriction = 0.5f;
    f32 mRestitution = 0.4f;
    u32 mMotionType = cPhysicsKit::MOTION_DYNAMIC;
    u32 mQuality = 0;
    u32 mSolverDeactivation = 0;
    u32 mDeactivator = 0;
};

/// One new contact point of a body pair.
struct cPhysicsContactPoint {
    cPhysicsBody* mpBody[2] = {};
    s32 mShapeKey[2] = {-1, -1};  // the triangle of a mesh side, the child of a list, else -1
    ZeVector3 mPosition;          // metres
};

/// A rigid body. The world holds a reference while the body is in it.
class cPhysicsBody {
public:
    class CollisionListener {
    public:
        virtual ~CollisionListener() = default;
        virtual void contactPointAddedCallback(const cPhysicsContactPoint& point) = 0;
        virtual void contactPointConfirmedCallback(const cPhysicsContactPoint&) {}
        virtual void contactPointRemovedCallback(const cPhysicsContactPoint&) {}
        /// Once per touching pair and step, with its first point.
        virtual void contactProcessCallback(const cPhysicsContactPoint& first) = 0;
    };
    class EntityListener {
    public:
        virtual ~EntityListener() = default;
        /// The body left its world.
        virtual void entityDeletedCallback(cPhysicsBody* body) = 0;
    };

    /// Null when the info has no shape.
    static cPhysicsBody* create(const cPhysicsBodyInfo& info);

    void addReference() { ++mReferences; }
    void removeReference();

    u32 getFilterWord() const { return mFilterWord; }
    void setFilterWord(u32 word) { mFilterWord = word; }
    cPhysicsShape* getShape() const { return mpShape; }
    u32 getMotionType() const { return mMotionType; }
    f32 getMass() const;
    cPhysicsWorld* getWorld() const { return mpWorld; }

    ZeVector3 getPosition() const;
    ZeQuaternion getRotation() const;
    void setPosition(const ZeVector3& position);
    void setRotation(const ZeQuaternion& rotation);
    void setCenterOfMass(const ZeVector3& point);
    void setDamping(f32 linear, f32 angular);
    f32 getLinearDamping() const;
    f32 getAngularDamping() const;
    /// MOTION_DYNAMIC, MOTION_KEYFRAMED or MOTION_FIXED.
    void setMotionType(u32 type);
    void activate();
    ZeVector3 getLinearVelocity() const;
    ZeVector3 getAngularVelocity() const;
    void setLinearVelocity(const ZeVector3& velocity);
    void setAngularVelocity(const ZeVector3& velocity);
    void applyLinearImpulse(const ZeVector3& impulse);
    void applyForce(f32 deltaTime, const ZeVector3& force, const ZeVector3& point);
    /// Moves a keyframed body to the pose within the next step, through velocities of `1 / invDeltaTime`.
    void applyHardKeyFrame(const ZeVector3& position, const ZeQuaternion& rotation, f32 invDeltaTime);
    /// The diagonal of the local inertia tensor.
    ZeVector3 getLocalInertia() const;

    void addCollisionListener(CollisionListener* listener);
    void removeCollisionListener(CollisionListener* listener);
    void addEntityListener(EntityListener* listener);
    void removeEntityListener(EntityListener* listener);
    const std::vector<CollisionListener*>& getCollisionListeners() const { return mCollisionListeners; }

    btRigidBody* getEngineBody() const { return mpBody; }

private:
    friend class cPhysicsWorld;

    cPhysicsBody() = default;
    ~cPhysicsBody();
    void applyMotionType(u32 type);

    btRigidBody* mpBody = nullptr;
    cPhysicsShape* mpShape = nullptr;
    cPhysicsShape* mpMassShape = nullptr;  // the shape about a moved centre of mass; owned reference
    ZeVector3 mCentre;                     // the centre of mass in the body's space, metres
    cPhysicsWorld* mpWorld = nullptr;
    u32 mMotionType = cPhysicsKit::MOTION_DYNAMIC;
    f32 mMass = 1.0f;
    u32 mFilterWord = 0;
    u32 mReferences = 1;
    bool mNeverDeactivate = false;
    std::vector<CollisionListener*> mCollisionListeners;
    std::vector<EntityListener*> mEntityListeners;
};

/// The closest hit of a ray.
struct cPhysicsRayHit {
    f32 mFraction = 1.0f;
    cPhysicsBody* mpBody = nullptr;
    s32 mShapeKey = -1;
};

/// A world of bodies stepped together.
class cPhysicsWorld {
public:
    struct Settings {
        ZeVector3 mGravity{0.0f, -9.8f, 0.0f};
        f32 mWorldSize = 1000.0f;  // a cube of this side around the origin
        f32 mCollisionTolerance = 0.1f;
        bool mEnableDeactivation = true;
        u32 mSolverType = cPhysicsKit::SOLVER_TYPE_4ITERS_MEDIUM;
        u32 mSolverIterations = 4;
        u32 mBorderBehaviour = cPhysicsKit::BROADPHASE_BORDER_FIX_ENTITY;
    };
    /// The world's collision filter.
    class Filter {
    public:
        virtual ~Filter() = default;
        virtual bool isCollisionEnabled(const cPhysicsBody& a, const cPhysicsBody& b) const = 0;
        /// Sub-shapes of shape collections of the two bodies.
        virtual bool isShapeCollectionEnabled(const cPhysicsBody& a, const cPhysicsBody& b) const = 0;
        virtual bool isRayShapeEnabled(u32 rayFilterWord) const = 0;
        virtual bool isRayBodyEnabled(u32 rayFilterWord, const cPhysicsBody& body) const = 0;
    };

    static cPhysicsWorld* create(const Settings& settings);
    /// Removes every body (telling their entity listeners), then frees the world.
    ~cPhysicsWorld();

    void setFilter(Filter* filter);
    /// One step of `deltaTime` seconds in the fewest equal sub-steps of at most 1/120 s (1 % over counts as
    /// within), then the contact callbacks of the bodies' listeners.
    void step(f32 deltaTime);
    u32 getSubStepNum() const { return mSubStepNum; }
    void addBody(cPhysicsBody* body);
    /// Removes the body with the constraints and vehicles that use it.
    void removeBody(cPhysicsBody* body);
    u32 getBodyNum() const { return u32(mBodies.size()); }
    cPhysicsBody* getBody(u32 index) const { return index < mBodies.size() ? mBodies[index] : nullptr; }
    /// A constraint whose bodies are in this world (or the fixed body).
    void addConstraint(cPhysicsConstraint* constraint);
    void removeConstraint(cPhysicsConstraint* constraint);
    u32 getConstraintNum() const { return u32(mConstraints.size()); }
    cPhysicsConstraint* getConstraint(u32 index) const {
        return index < mConstraints.size() ? mConstraints[index] : nullptr;
    }
    /// A vehicle whose chassis is in this world; it is stepped as an action of the world.
    void addVehicle(cPhysicsVehicle* vehicle);
    void removeVehicle(cPhysicsVehicle* vehicle);
    u32 getVehicleNum() const { return u32(mVehicles.size()); }
    /// The closest hit from `from` to `to`; false on a miss.
    bool castRay(const ZeVector3& from, const ZeVector3& to, u32 filterWord, bool shapeCollectionFiltering,
                 cPhysicsRayHit& hit) const;

private:
    friend class cPhysicsBody;
    friend class cPhysicsVehicle;

    cPhysicsWorld() = default;
    void dispatchContacts();
    void fixBodiesOutside();

    struct Parts;
    Parts* mpParts = nullptr;
    btDiscreteDynamicsWorld* mpWorld = nullptr;
    Filter* mpFilter = nullptr;
    f32 mHalfSize = 500.0f;
    bool mFixOutside = true;
    bool mEnableDeactivation = true;
    u32 mSubStepNum = 0;  // of the last step
    std::vector<cPhysicsBody*> mBodies;
    std::vector<cPhysicsConstraint*> mConstraints;
    std::vector<cPhysicsVehicle*> mVehicles;
};

/// Ragdoll limits: pivots and axes in each body's own space, angles in radians.
struct cPhysicsRagdollInfo {
    ZeVector3 mPivotA;
    ZeVector3 mPivotB;
    ZeVector3 mPlaneAxisA;
    ZeVector3 mPlaneAxisB;
    ZeVector3 mTwistAxisA;
    ZeVector3 mTwistAxisB;
    f32 mConeHalfAngle = 0.0f;
    f32 mPlaneMin = 0.0f;
    f32 mPlaneMax = 0.0f;
    f32 mTwistMin = 0.0f;
    f32 mTwistMax = 0.0f;
    f32 mMaxFrictionTorque = 0.0f;
};

/// The commands of a generic constraint, built by its scheme: a basis in each body's space (each a
/// parameter whose index the builder hands out, so it can be changed later) and linear limits on the axes
/// of basis A.
class cPhysicsGenericData {
public:
    cPhysicsGenericData();

    /// The parameter index of the new basis.
    u32 setBasisA(const ZeMatrix& basis);
    u32 setBasisB(const ZeMatrix& basis);
    /// Limits the offset of B's origin from A's along axis 0-2 of basis A.
    void setLinearLimit(u32 axis, f32 min, f32 max);
    /// Replaces a basis parameter; the constraints made from the data follow at once.
    void setParameter(u32 index, const ZeMatrix& basis);
    const ZeMatrix& getParameter(u32 index) const;
    bool getLinearLimit(u32 axis, f32& min, f32& max) const;

    void addReference() { ++mReferences; }
    void removeReference();

private:
    friend class cPhysicsConstraint;

    ~cPhysicsGenericData() = default;

    std::vector<ZeMatrix> mParameter;
    u32 mBasisIndex[2] = {};
    bool mIsLimited[3] = {};
    f32 mLimit[3][2] = {};
    std::vector<cPhysicsConstraint*> mUsers;
    u32 mReferences = 1;
};

/// A constraint between two bodies; a null first body is the world's fixed body. The world holds a
/// reference while the constraint is in it; it leaves the world with either body.
class cPhysicsConstraint {
public:
    /// Pivot and axis in world space; angles in radians. A maximum friction above 0 brakes the hinge with
    /// at most that torque.
    static cPhysicsConstraint* createLimitedHinge(cPhysicsBody* a, cPhysicsBody* b, const ZeVector3& pivot,
                                                  const ZeVector3& axis, f32 minAngle, f32 maxAngle,
                                                  f32 maxFriction);
    /// Pivot in world space.
    static cPhysicsConstraint* createBallAndSocket(cPhysicsBody* a, cPhysicsBody* b, const ZeVector3& pivot);
    static cPhysicsConstraint* createRagdoll(cPhysicsBody* a, cPhysicsBody* b,
                                             const cPhysicsRagdollInfo& info);
    static cPhysicsConstraint* createGeneric(cPhysicsBody* a, cPhysicsBody* b, cPhysicsGenericData* data);

    u32 getType() const { return mType; }
    cPhysicsBody* getBodyA() const { return mpBody[0]; }
    cPhysicsBody* getBodyB() const { return mpBody[1]; }
    cPhysicsWorld* getWorld() const { return mpWorld; }
    cPhysicsGenericData* getGenericData() const { return mpData; }
    /// What a ragdoll was made from.
    const cPhysicsRagdollInfo& getRagdollInfo() const { return mRagdoll; }
    void addReference() { ++mReferences; }
    void removeReference();

private:
    friend class cPhysicsGenericData;
    friend class cPhysicsWorld;

    cPhysicsConstraint(u32 type, cPhysicsBody* a, cPhysicsBody* b);
    ~cPhysicsConstraint();
    /// Sets the engine's frames from the generic data's bases.
    void applyBases();

    u32 mType;
    btTypedConstraint* mpConstraint = nullptr;
    cPhysicsBody* mpBody[2] = {};  // referenced
    cPhysicsGenericData* mpData = nullptr;
    cPhysicsRagdollInfo mRagdoll;
    cPhysicsWorld* mpWorld = nullptr;
    u32 mReferences = 1;
};

/// What a vehicle is made from: the chassis axes, the wheels and the tuning of the driver input, steering,
/// engine, transmission, brakes, aerodynamics and velocity damper. Metres, seconds, radians; rotation
/// speeds of the engine in RPM; vehicle speeds of the steering and the transmission in km/h.
struct cPhysicsVehicleData {
    struct Wheel {
        // Chassis values.
        f32 mRadius = 0.4f;
        f32 mMass = 5.0f;
        f32 mWidth = 0.2f;
        f32 mFriction = 1.2f;
        f32 mViscosityFriction = 0.05f;
        f32 mMaxFriction = 2.4f;
        f32 mForceFeedbackMultiplier = 0.1f;
        f32 mMaxContactBodyAcceleration = 19.6f;
        s8 mAxle = 0;
        // Steering, transmission and brakes.
        bool mDoesWheelSteer = false;
        f32 mTorqueRatio = 0.0f;
        f32 mMaxBreakingTorque = 0.0f;
        f32 mMinPedalInputToBlock = 0.0f;
        bool mIsConnectedToHandbrake = false;
        // Suspension: the hardpoint and direction in chassis space; strength and dampings per unit of
        // chassis mass.
        ZeVector3 mHardpoint;
        ZeVector3 mDirection{0.0f, -1.0f, 0.0f};
        f32 mLength = 0.3f;
        f32 mStrength = 25.0f;
        f32 mDampingCompression = 3.0f;
        f32 mDampingRelaxation = 3.0f;
    };

    ZeVector3 mChassisUp{0.0f, 1.0f, 0.0f};
    ZeVector3 mChassisForward{0.0f, 0.0f, 1.0f};
    ZeVector3 mChassisRight{-1.0f, 0.0f, 0.0f};
    ZeVector3 mGravity{0.0f, -9.8f, 0.0f};
    f32 mTorqueRollFactor = 0.0f;
    f32 mTorquePitchFactor = 0.0f;
    f32 mTorqueYawFactor = 0.0f;
    f32 mExtraTorqueFactor = 0.0f;
    f32 mMaxVelocityForPositionalFriction = 0.0f;
    f32 mChassisUnitInertiaYaw = 1.0f;
    f32 mChassisUnitInertiaRoll = 1.0f;
    f32 mChassisUnitInertiaPitch = 1.0f;
    f32 mFrictionEqualizer = 0.0f;
    std::vector<Wheel> mWheels;
    // Driver input.
    f32 mSlopeChangePointX = 0.7f;
    f32 mInitialSlope = 0.5f;
    f32 mDeadZone = 0.0f;
    bool mAutoReverse = true;
    // Steering.
    f32 mMaxSteeringAngle = 0.0f;
    f32 mMaxSpeedFullSteeringAngle = 0.0f;
    // Engine.
    f32 mMinRPM = 1000.0f;
    f32 mOptRPM = 5500.0f;
    f32 mMaxRPM = 7500.0f;
    f32 mMaxTorque = 500.0f;
    f32 mTorqueFactorAtMinRPM = 0.8f;
    f32 mTorqueFactorAtMaxRPM = 0.8f;
    f32 mResistanceFactorAtMinRPM = 0.05f;
    f32 mResistanceFactorAtOptRPM = 0.1f;
    f32 mResistanceFactorAtMaxRPM = 0.3f;
    // Transmission.
    f32 mDownshiftRPM = 3500.0f;
    f32 mUpshiftRPM = 6500.0f;
    f32 mPrimaryTransmissionRatio = 1.0f;
    f32 mClutchDelayTime = 0.0f;
    f32 mReverseGearRatio = 1.0f;
    std::vector<f32> mGearsRatio;
    // Brakes.
    f32 mWheelsMinTimeToBlock = 1000.0f;
    // Aerodynamics.
    f32 mAirDensity = 1.3f;
    f32 mFrontalArea = 1.0f;
    f32 mDragCoefficient = 0.7f;
    f32 mLiftCoefficient = -0.3f;
    ZeVector3 mExtraGravity;
    // Velocity damper.
    f32 mNormalSpinDamping = 1.0f;
    f32 mCollisionSpinDamping = 0.0f;
    f32 mCollisionThreshold = 4.0f;
    /// The filter word of the wheels' rays.
    u32 mWheelCollisionFilterInfo = 0;
};

/// The driver's analog input: x steers (-1 to 1), y accelerates (above 0) or brakes (below 0).
struct cPhysicsDriverInput {
    f32 mPositionX = 0.0f;
    f32 mPositionY = 0.0f;
    bool mHandbrakeButtonPressed = false;
    bool mReverseButtonPressed = false;
};

/// A ray-cast vehicle on a chassis body. Each step of its world it turns the driver input into steering,
/// engine, gearbox, brake, aerodynamic and damping terms, then moves the wheels over their rays.
class cPhysicsVehicle {
public:
    /// The ratio that makes `maxRPM` in the top gear drive the wheels at `topSpeed` km/h.
    static f32 calcPrimaryTransmissionRatio(f32 topSpeed, f32 wheelRadius, f32 maxRPM, f32 topGearRatio);
    /// Null without a chassis, without wheels or without gears.
    static cPhysicsVehicle* create(cPhysicsBody* chassis, const cPhysicsVehicleData& data);

    const cPhysicsVehicleData& getData() const { return mData; }
    cPhysicsDriverInput& getInput() { return mInput; }
    cPhysicsWorld* getWorld() const { return mpWorld; }
    /// 0 to the gear count - 1; -1 while reversing.
    s32 getCurrentGear() const { return mGear; }
    /// The wheel's world pose in metres.
    void getWheelTransform(u32 wheel, ZeVector3& position, ZeQuaternion& rotation) const;
    void addReference() { ++mReferences; }
    void removeReference();

private:
    friend class cPhysicsWorld;
    struct Parts;

    cPhysicsVehicle() = default;
    ~cPhysicsVehicle();
    /// Puts the engine's vehicle into its world as an action; `detach` takes it out.
    void attach();
    void detach();
    /// The driver input, steering, engine, gearbox, brakes, aerodynamics and damper for a step of `dt`.
    void drive(f32 dt);

    cPhysicsVehicleData mData;
    cPhysicsDriverInput mInput;
    cPhysicsBody* mpChassis = nullptr;  // referenced
    cPhysicsWorld* mpWorld = nullptr;
    Parts* mpParts = nullptr;
    s32 mGear = 0;
    f32 mRPM = 0.0f;
    f32 mSteeringAngle = 0.0f;
    f32 mClutchTime = 0.0f;
    std::vector<f32> mBlockTime;  // per wheel, how long the pedal has been at its blocking input
    u32 mReferences = 1;
};
