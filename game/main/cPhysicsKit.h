#pragma once
// The physics kit: a rigid-body engine reached through worlds, bodies and shapes of the project's own, in
// metres, seconds and radians. Only cPhysicsKit.cpp sees the engine underneath.
#include "ZeVector.h"

#include <vector>

class cPhysicsBody;
class cPhysicsShape;
class cPhysicsWorld;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btStridingMeshInterface;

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
    Filter* getFilter() const { return mpFilter; }
    /// One step of `deltaTime` seconds, then the contact callbacks of the bodies' listeners.
    void step(f32 deltaTime);
    void addBody(cPhysicsBody* body);
    void removeBody(cPhysicsBody* body);
    u32 getBodyNum() const { return u32(mBodies.size()); }
    /// The closest hit from `from` to `to`; false on a miss.
    bool castRay(const ZeVector3& from, const ZeVector3& to, u32 filterWord, bool shapeCollectionFiltering,
                 cPhysicsRayHit& hit) const;

private:
    friend class cPhysicsBody;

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
    std::vector<cPhysicsBody*> mBodies;
};
