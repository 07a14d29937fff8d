/*
 * Wraps Bullet's rigid-body dynamics in reference-counted shapes, bodies, constraints and
 * vehicles, which a world holds while they are in it. Startup routes Bullet's allocations through
 * the kit and must come before any of these is created; shutdown puts the defaults back once they
 * are gone. Engine bodies carry a pointer to their wrapper, which is how the pair filter, ray
 * casts and contact reports get from Bullet back to the kit. A world step runs equal sub-steps, in
 * which vehicles drive as actions, then freezes bodies that left the world if so set, then reports
 * contacts.
 */
#include "cPhysicsKit.h"

#include "ZeAllocator.h"
#include "ZeMatrix.h"
#include "ZeMemory.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

btVector3 toBt(const ZeVector3& v) { return btVector3(v.x, v.y, v.z); }
ZeVector3 fromBt(const btVector3& v) { return ZeVector3(v.x(), v.y(), v.z()); }
btQuaternion toBt(const ZeQuaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
ZeQuaternion fromBt(const btQuaternion& q) { return ZeQuaternion(q.x(), q.y(), q.z(), q.w()); }

// The solver cannot take a failed allocation: past the system heap it takes the C library's heap, which packs
// small blocks together. (A block of the process's default allocator is a mapping of its own, and the pair
// caches of a few hundred touching bodies hold more blocks than a process may have mappings.)
constexpr uintptr_t kProcessBlock = 0x6B697462;

void* kitAlloc(size_t size, int alignment) {
    const size_t align = alignment < 16 ? 16 : size_t(alignment);
    // The heap takes a 32-bit size, so a larger request goes straight to malloc instead of being
    // cut down by the cast.
    if (ZeAllocator* heap = zeGetSlot(ZeHeapSlot::System); heap && size <= 0xFFFFFFFFu) {
        if (void* block = heap->alloc(u32(size), u32(align)))
            return block;
    }
    // In front of the aligned block: the C library's block and the mark of one.
    void* raw = std::malloc(size + align + 2 * sizeof(void*));
    if (!raw)
        return nullptr;
    // Rounds up so that two pointers always fit in front of the block. With 8-byte pointers and an
    // alignment of 16, a raw block at 0x1008 gives (0x1008 + 0x10 + 0xF) rounded down to 0x1020,
    // with the two words at 0x1010 and 0x1018.
    const uintptr_t at =
        (reinterpret_cast<uintptr_t>(raw) + 2 * sizeof(void*) + align - 1) & ~uintptr_t(align - 1);
    // kitFree reads the mark one word before the block and the malloc pointer two words before it,
    // so these offsets must change in both functions together.
    reinterpret_cast<uintptr_t*>(at)[-1] = kProcessBlock;
    reinterpret_cast<void**>(at)[-2] = raw;
    return reinterpret_cast<void*>(at);
}
void kitFree(void* block) {
    if (!block)
        return;
    // Bullet hands back only the address, so the owner is looked up from it: the system heap
    // first, then whichever allocator's region holds it. The malloc mark is read only when no
    // allocator claims the block, because the word in front of a heap's block belongs to that
    // heap.
    ZeAllocator* owner = zeGetSlot(ZeHeapSlot::System);
    if (!owner || !owner->ownsRegion(block))
        owner = ZeAllocator::findRegionOwner(block);
    if (owner)
        owner->free(block);
    else if (static_cast<uintptr_t*>(block)[-1] == kProcessBlock)
        std::free(static_cast<void**>(block)[-2]);
}
void* kitAllocPlain(size_t size) { return kitAlloc(size, 16); }

constexpr int kJointIterations = 40;
constexpr f32 kSubStep = 1.0f / 120.0f;
// Caps the work of a long step, not its length: 16 sub-steps of 1/120 s cover about 0.133 s, and a
// longer step is still simulated in full with longer sub-steps.
constexpr u32 kSubStepMax = 16;

// Null comes back for a null object and for one without a wrapper, as Bullet's user pointer starts
// out null; callers test for it.
cPhysicsBody* bodyOf(const btCollisionObject* object) {
    return object ? static_cast<cPhysicsBody*>(object->getUserPointer()) : nullptr;
}

/// A transform whose Y axis runs from `a` to `b`, centred between them.
btTransform segmentTransform(const btVector3& a, const btVector3& b) {
    const btVector3 axis = b - a;
    btQuaternion rotation = btQuaternion::getIdentity();
    const btScalar length = axis.length();
    // Two ends at the same place give no direction, so the rotation stays the identity. Otherwise
    // a = (0, 0, 0) and b = (2, 0, 0) give a quarter turn taking Y onto X, centred at (1, 0, 0).
    if (length > SIMD_EPSILON) {
        btVector3 up(0, 1, 0);
        btVector3 direction = axis / length;
        // This Bullet function normalises its arguments in place, hence the two local vectors that
        // are not const.
        rotation = shortestArcQuatNormalize2(up, direction);
    }
    return btTransform(rotation, (a + b) * btScalar(0.5));
}

}  // namespace

// The engine's pieces of one world.
struct cPhysicsWorld::Parts : public btOverlapFilterCallback {
    // The dispatcher is built from the configuration, so mConfiguration must stay declared before
    // mDispatcher: members are initialised in the order of their declaration.
    explicit Parts(const cPhysicsWorld& owner) : mOwner(owner), mDispatcher(&mConfiguration) {}

    // With this callback installed Bullet skips its own group and mask test, which leaves the
    // filter's answer as the veto on a pair. Without a filter, or with an object that has no
    // wrapper, the pair is kept.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const cPhysicsBody* a = bodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const cPhysicsBody* b = bodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        const Filter* filter = mOwner.mpFilter;
        return !filter || !a || !b || filter->isCollisionEnabled(*a, *b);
    }

    const cPhysicsWorld& mOwner;
    btDefaultCollisionConfiguration mConfiguration;
    btCollisionDispatcher mDispatcher;
    btAxisSweep3* mpBroadphase = nullptr;
    btSequentialImpulseConstraintSolver mSolver;
};

void cPhysicsKit::startup() {
    // Bullet has separate hooks for aligned and plain allocations, and both free through kitFree.
    // They must be set before the kit's first engine object, since a block from Bullet's default
    // allocator would reach kitFree without the mark it looks for.
    btAlignedAllocSetCustomAligned(kitAlloc, kitFree);
    btAlignedAllocSetCustom(kitAllocPlain, kitFree);
}

namespace {

/// The fixed body of constraints to the world; the engine's own lives until the program ends, and its
/// constraint list would outlive the kit's allocator.
btRigidBody* gFixedBody = nullptr;

// Made on first use with no shape and mass 0, then shared by the constraints that have a null
// body. It is not added to a world and stays at the origin.
btRigidBody& fixedBody() {
    if (!gFixedBody) {
        gFixedBody = new btRigidBody(0.0f, nullptr, nullptr);
        gFixedBody->setMassProps(0.0f, btVector3(0, 0, 0));
    }
    return *gFixedBody;
}

}  // namespace

void cPhysicsKit::shutdown() {
    // The body's memory came from kitAlloc, so it is deleted while the kit's hooks are still set.
    // Clearing the pointer lets a later startup make a new one.
    delete gFixedBody;
    gFixedBody = nullptr;
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    btAlignedAllocSetCustom(nullptr, nullptr);
}

// Shapes.

cPhysicsShape::cPhysicsShape(u32 type, btCollisionShape* shape, f32 radius)
    : mType(type), mpShape(shape), mRadius(radius) {}

cPhysicsShape::~cPhysicsShape() {
    // The engine shape goes first because it points into the rest: a mesh shape into mpMesh, a
    // compound into its children's shapes. Bullet's compound does not delete its children, so they
    // are released through their own wrappers.
    delete mpShape;
    delete mpMesh;
    for (cPhysicsShape* child : mChildren)
        child->removeReference();
}

void cPhysicsShape::getBounds(ZeVector3& low, ZeVector3& high) const {
    btVector3 a;
    btVector3 b;
    // The box is taken in the shape's own space and includes the engine's collision margin.
    mpShape->getAabb(btTransform::getIdentity(), a, b);
    low = fromBt(a);
    high = fromBt(b);
}

void cPhysicsShape::removeReference() {
    // Dropping the last reference deletes the shape, so a caller must not use the pointer
    // afterwards unless it holds another reference.
    if (--mReferences == 0)
        delete this;
}

cPhysicsShape* cPhysicsShape::createSphere(f32 radius) {
    return new cPhysicsShape(cPhysicsKit::HK_SHAPE_SPHERE, new btSphereShape(radius), radius);
}

cPhysicsShape* cPhysicsShape::createBox(const ZeVector3& halfExtents, f32 convexRadius) {
    const btVector3 half(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z));
    auto* box = new btBoxShape(half);
    // The margin may not exceed the thinnest half extent: half extents (0.5, 0.02, 0.5) with a
    // radius of 0.05 get a margin of 0.02. Bullet takes a box's margin from the inside, so the
    // outer size stays as given, and the wrapper still records the 0.05.
    box->setMargin(std::min({convexRadius, half.x(), half.y(), half.z()}));
    return new cPhysicsShape(cPhysicsKit::HK_SHAPE_BOX, box, convexRadius);
}

cPhysicsShape* cPhysicsShape::createCapsule(const ZeVector3& a, const ZeVector3& b, f32 radius) {
    const btVector3 centres[2] = {toBt(a), toBt(b)};
    const btScalar radii[2] = {radius, radius};
    // The hull of two equal spheres is a capsule between any two points, where Bullet's own
    // capsule shape lies along a coordinate axis about its origin.
    return new cPhysicsShape(cPhysicsKit::HK_SHAPE_CAPSULE, new btMultiSphereShape(centres, radii, 2),
                             radius);
}

cPhysicsShape* cPhysicsShape::createCylinder(const ZeVector3& a, const ZeVector3& b, f32 radius,
                                             f32 convexRadius) {
    const btVector3 pa = toBt(a);
    const btVector3 pb = toBt(b);
    const btScalar half = (pb - pa).length() * btScalar(0.5);
    // Bullet's cylinder stands along Y about its origin; the compound's child transform puts it on
    // the segment. For ends (0, 0, 0) and (0, 0, 4) the half height is 2 and the centre (0, 0, 2).
    // The half height is raised to at least convexRadius so that the margin fits inside a very
    // flat cylinder.
    auto* cylinder = new btCylinderShape(btVector3(radius, std::max(half, convexRadius), radius));
    cylinder->setMargin(std::min(convexRadius, radius));
    auto* compound = new btCompoundShape(false, 1);
    compound->addChildShape(segmentTransform(pa, pb), cylinder);
    auto* shape = new cPhysicsShape(cPhysicsKit::HK_SHAPE_CYLINDER, compound, convexRadius);
    // The inner cylinder gets its own wrapper so that the destructor frees it with the rest. Its
    // first reference passes to the outer shape, which is why addReference is not called here,
    // unlike in createTransform, where the caller keeps a reference.
    shape->mChildren.push_back(new cPhysicsShape(cPhysicsKit::HK_SHAPE_CYLINDER, cylinder, convexRadius));
    return shape;
}

cPhysicsShape* cPhysicsShape::createConvexVertices(const f32* points, u32 count, u32 stride,
                                                   f32 convexRadius) {
    if (!points || count < 3)
        return nullptr;
    // The stride counts bytes, so tightly packed x, y, z floats have a stride of 12. Bullet copies
    // the points, and the caller's array is not needed after the call. The margin lies outside the
    // hull, which therefore collides convexRadius beyond its points.
    auto* hull = new btConvexHullShape(points, int(count), int(stride));
    hull->setMargin(convexRadius);
    return new cPhysicsShape(cPhysicsKit::HK_SHAPE_CONVEX_VERTICES, hull, convexRadius);
}

cPhysicsShape* cPhysicsShape::createTranslate(cPhysicsShape* child, const ZeVector3& translation) {
    return createTransform(child, translation, ZeQuaternion::identity());
}

cPhysicsShape* cPhysicsShape::createTransform(cPhysicsShape* child, const ZeVector3& translation,
                                              const ZeQuaternion& rotation) {
    if (!child)
        return nullptr;
    auto* compound = new btCompoundShape(false, 1);
    compound->addChildShape(btTransform(toBt(rotation), toBt(translation)), child->mpShape);
    // w need not be tested: a unit quaternion with x, y and z at zero is the identity or its
    // negative, which is the same rotation.
    const bool isPlain = rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
    auto* shape = new cPhysicsShape(isPlain ? cPhysicsKit::HK_SHAPE_CONVEX_TRANSLATE
                                            : cPhysicsKit::HK_SHAPE_CONVEX_TRANSFORM,
                                    compound, child->mRadius);
    // The compound holds a bare pointer to the child's engine shape; this reference keeps that
    // shape alive as long as the compound.
    child->addReference();
    shape->mChildren.push_back(child);
    return shape;
}

cPhysicsShape* cPhysicsShape::createList(cPhysicsShape* const* children, u32 count) {
    if (!children || count == 0)
        return nullptr;
    // The first argument asks for a bounding-box tree over the children, so that a query need not
    // test each part of a long list; the single-child compounds do without it.
    auto* compound = new btCompoundShape(true, int(count));
    auto* shape = new cPhysicsShape(cPhysicsKit::HK_SHAPE_LIST, compound, 0.0f);
    for (u32 i = 0; i < count; ++i) {
        compound->addChildShape(btTransform::getIdentity(), children[i]->mpShape);
        // Entries must not be null. A shape listed twice takes two references here and gives two
        // back in the destructor.
        children[i]->addReference();
        shape->mChildren.push_back(children[i]);
    }
    return shape;
}

cPhysicsShape* cPhysicsShape::createMesh(const f32* vertices, u32 vertexNum, const u32* indices,
                                         u32 triangleNum) {
    if (!vertices || !indices || vertexNum == 0 || triangleNum == 0)
        return nullptr;
    auto* shape = new cPhysicsShape(cPhysicsKit::HK_SHAPE_MOPP, nullptr, 0.0f);
    // Bullet's mesh array refers to the vertex and index memory without copying it, so the wrapper
    // keeps copies, and these vectors must not be resized while the shape lives.
    shape->mVertices.assign(vertices, vertices + vertexNum * 3);
    shape->mIndices.resize(triangleNum * 3);
    // An index past the last vertex becomes 0, which keeps Bullet from reading outside mVertices:
    // with 4 vertices, an index of 7 turns into 0.
    for (u32 i = 0; i < triangleNum * 3; ++i)
        shape->mIndices[i] = s32(indices[i] < vertexNum ? indices[i] : 0);
    shape->mpMesh = new btTriangleIndexVertexArray(int(triangleNum), shape->mIndices.data(), 3 * sizeof(s32),
                                                   int(vertexNum), shape->mVertices.data(), 3 * sizeof(f32));
    // The constructor builds its bounding-volume tree from the triangles at once, so the copies
    // must be complete by now.
    shape->mpShape = new btBvhTriangleMeshShape(shape->mpMesh, true);
    return shape;
}

// Bodies.

cPhysicsBody* cPhysicsBody::create(const cPhysicsBodyInfo& info) {
    if (!info.mpShape)
        return nullptr;
    auto* body = new cPhysicsBody;
    body->mpShape = info.mpShape;
    info.mpShape->addReference();
    // A mass of zero or less becomes 1. The value is kept for fixed and keyframed bodies too, so
    // that a later switch to a dynamic type has a mass to work with.
    body->mMass = info.mMass > 0.0f ? info.mMass : 1.0f;
    // The engine body starts with mass 0; applyMotionType gives it its real mass, inertia and
    // flags below.
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, info.mpShape->getEngineShape());
    ci.m_startWorldTransform = btTransform(toBt(info.mRotation), toBt(info.mPosition));
    ci.m_linearDamping = info.mLinearDamping;
    ci.m_angularDamping = info.mAngularDamping;
    ci.m_friction = info.mFriction;
    ci.m_restitution = info.mRestitution;
    body->mpBody = new btRigidBody(ci);
    body->mpBody->setUserPointer(body);
    // This must be set before applyMotionType, which reads it to choose the activation state.
    body->mNeverDeactivate = info.mDeactivator == cPhysicsKit::DEACTIVATOR_NEVER;
    body->applyMotionType(info.mMotionType);
    if (info.mQuality == cPhysicsKit::COLLIDABLE_QUALITY_CRITICAL) {
        btVector3 centre;
        btScalar radius = 0;
        info.mpShape->getEngineShape()->getBoundingSphere(centre, radius);
        // Half the bounding sphere's radius is both the travel in one sub-step above which Bullet
        // sweeps the body and the radius of the swept sphere: a radius of 0.4 gives 0.2 for each.
        // It keeps small fast bodies from passing through thin ones.
        body->mpBody->setCcdMotionThreshold(radius * btScalar(0.5));
        body->mpBody->setCcdSweptSphereRadius(radius * btScalar(0.5));
    }
    return body;
}

cPhysicsBody::~cPhysicsBody() {
    // The engine body goes before the shapes it points to. mpMassShape exists only after
    // setCenterOfMass and holds a reference of its own on mpShape, so both must be released.
    delete mpBody;
    if (mpMassShape)
        mpMassShape->removeReference();
    if (mpShape)
        mpShape->removeReference();
}

void cPhysicsBody::removeReference() {
    if (--mReferences == 0)
        delete this;
}

// Keyframed bodies never sleep and fixed ones stop; dynamic ones take their mass and inertia, the sphere
// inertia being the largest axis of the shape's on all three.
void cPhysicsBody::applyMotionType(u32 type) {
    mMotionType = type;
    btCollisionShape* shape = mpBody->getCollisionShape();
    // Both motion flags are cleared first so that what an earlier type set does not carry over
    // into the new one.
    int flags = mpBody->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    btScalar mass = 0;
    switch (type) {
    case cPhysicsKit::MOTION_KEYFRAMED:
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        mpBody->setActivationState(DISABLE_DEACTIVATION);
        break;
    case cPhysicsKit::MOTION_FIXED:
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        break;
    default:
        mass = mMass;
        shape->calculateLocalInertia(mass, inertia);
        // For example, inertias of (2, 5, 3) become (5, 5, 5), so the body resists turning equally
        // about its three axes.
        if (type == cPhysicsKit::MOTION_SPHERE_INERTIA) {
            const btScalar largest = inertia.x() > inertia.y() ? std::max(inertia.x(), inertia.z())
                                                               : std::max(inertia.y(), inertia.z());
            inertia.setValue(largest, largest, largest);
        }
        break;
    }
    mpBody->setCollisionFlags(flags);
    mpBody->setMassProps(mass, inertia);
    // The world-space inertia depends on the mass properties and the orientation, so it is worked
    // out again after setMassProps.
    mpBody->updateInertiaTensor();
    if (mass > 0) {
        mpBody->setActivationState(mNeverDeactivate ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        mpBody->activate(true);
    } else if (type == cPhysicsKit::MOTION_FIXED) {
        mpBody->setLinearVelocity(btVector3(0, 0, 0));
        mpBody->setAngularVelocity(btVector3(0, 0, 0));
    }
}

f32 cPhysicsBody::getMass() const {
    // This reads the engine's mass, which is 0 for fixed and keyframed bodies, although mMass
    // still holds the mass they would have as dynamic ones.
    const btScalar inverse = mpBody->getInvMass();
    return inverse > 0 ? 1.0f / inverse : 0.0f;
}

ZeVector3 cPhysicsBody::getPosition() const {
    // The engine's origin is the centre of mass; the body's origin lies `mCentre` before it.
    const btTransform& transform = mpBody->getWorldTransform();
    // With mCentre at (0, 1, 0), no rotation and the engine's origin at (0, 5, 0), the body's
    // position is (0, 4, 0). setPosition, setRotation and applyHardKeyFrame make the opposite
    // conversion.
    return fromBt(transform.getOrigin() - transform.getBasis() * toBt(mCentre));
}

ZeQuaternion cPhysicsBody::getRotation() const { return fromBt(mpBody->getWorldTransform().getRotation()); }

void cPhysicsBody::setPosition(const ZeVector3& position) {
    btTransform transform = mpBody->getWorldTransform();
    transform.setOrigin(toBt(position) + transform.getBasis() * toBt(mCentre));
    mpBody->setWorldTransform(transform);
    // Bullet derives a keyframed body's velocity from the difference between these two poses.
    // Setting both makes this a jump without velocity; applyHardKeyFrame sets only the first and
    // so makes the body push what is in its way.
    mpBody->setInterpolationWorldTransform(transform);
    if (mpBody->getMotionState())
        mpBody->getMotionState()->setWorldTransform(transform);
}

void cPhysicsBody::setRotation(const ZeQuaternion& rotation) {
    // The body turns about its own origin, which the centre of mass follows.
    const btVector3 origin = toBt(getPosition());
    btTransform transform = mpBody->getWorldTransform();
    transform.setRotation(toBt(rotation));
    // The origin was read under the old rotation, and the centre is now placed from it under the
    // new one: with mCentre (0, 1, 0) and the origin at zero, a quarter turn about x moves the
    // centre of mass to (0, 0, 1).
    transform.setOrigin(origin + transform.getBasis() * toBt(mCentre));
    mpBody->setWorldTransform(transform);
    mpBody->setInterpolationWorldTransform(transform);
}

void cPhysicsBody::setCenterOfMass(const ZeVector3& point) {
    // The engine keeps the centre of mass at its origin: the shape moves the other way about it, so that
    // the body's origin and its shape stay where they are.
    cPhysicsShape* moved = cPhysicsShape::createTranslate(mpShape, -point);
    if (!moved)
        return;
    // The position must be read before mCentre changes, as getPosition depends on it; setPosition
    // below restores it with the new centre.
    const ZeVector3 origin = getPosition();
    btDiscreteDynamicsWorld* world = mpWorld ? mpWorld->mpWorld : nullptr;
    // The body leaves the world while its shape changes, because the bounds and contact pairs
    // Bullet keeps for it belong to the old shape.
    if (world)
        world->removeRigidBody(mpBody);
    // The engine gets the new shape before the old one is released, so it does not point to a
    // deleted shape in between.
    mpBody->setCollisionShape(moved->getEngineShape());
    if (mpMassShape)
        mpMassShape->removeReference();
    mpMassShape = moved;
    mCentre = point;
    setPosition(origin);
    // The inertia is taken about the engine's origin and so must be worked out again for the moved
    // shape.
    applyMotionType(mMotionType);
    if (world)
        world->addRigidBody(mpBody);
}

void cPhysicsBody::setDamping(f32 linear, f32 angular) { mpBody->setDamping(linear, angular); }

f32 cPhysicsBody::getLinearDamping() const { return f32(mpBody->getLinearDamping()); }

f32 cPhysicsBody::getAngularDamping() const { return f32(mpBody->getAngularDamping()); }

void cPhysicsBody::setMotionType(u32 type) {
    // Types other than these three are ignored, including the two inertia types that a body can be
    // created with.
    if (type != cPhysicsKit::MOTION_DYNAMIC && type != cPhysicsKit::MOTION_KEYFRAMED &&
        type != cPhysicsKit::MOTION_FIXED)
        return;
    btDiscreteDynamicsWorld* world = mpWorld ? mpWorld->mpWorld : nullptr;
    // Bullet sorts a body into its lists and collision groups by its flags when it is added, so a
    // change of type needs a removal and a new addition.
    if (world)
        world->removeRigidBody(mpBody);
    // Dynamic here means the shape's own inertia on each axis. A body created with sphere inertia
    // therefore does not get it back after being fixed and set to dynamic again.
    applyMotionType(type == cPhysicsKit::MOTION_DYNAMIC ? cPhysicsKit::MOTION_BOX_INERTIA : type);
    if (world)
        world->addRigidBody(mpBody);
    activate();
}

void cPhysicsBody::activate() { mpBody->activate(true); }

ZeVector3 cPhysicsBody::getLinearVelocity() const { return fromBt(mpBody->getLinearVelocity()); }

ZeVector3 cPhysicsBody::getAngularVelocity() const { return fromBt(mpBody->getAngularVelocity()); }

void cPhysicsBody::setLinearVelocity(const ZeVector3& velocity) { mpBody->setLinearVelocity(toBt(velocity)); }

void cPhysicsBody::setAngularVelocity(const ZeVector3& velocity) {
    mpBody->setAngularVelocity(toBt(velocity));
}

void cPhysicsBody::applyLinearImpulse(const ZeVector3& impulse) {
    mpBody->applyCentralImpulse(toBt(impulse));
}

void cPhysicsBody::applyForce(f32 deltaTime, const ZeVector3& force, const ZeVector3& point) {
    // The force over the time step, as an impulse at the point.
    const btVector3 relative = toBt(point) - mpBody->getCenterOfMassPosition();
    // The point is in world space, and the impulse turns the body as far as its line misses the
    // centre of mass. A force of 60 along y for 1/30 s is an impulse of 2.
    mpBody->applyImpulse(toBt(force) * deltaTime, relative);
}

void cPhysicsBody::applyHardKeyFrame(const ZeVector3& position, const ZeQuaternion& rotation,
                                     f32 invDeltaTime) {
    const btQuaternion turn = toBt(rotation);
    const btTransform target(turn, toBt(position) + btMatrix3x3(turn) * toBt(mCentre));
    if (mpBody->isKinematicObject()) {
        // The next step takes the body from its last pose to the target through the velocities it derives,
        // so the bodies in the way are pushed.
        mpBody->setWorldTransform(target);
    } else {
        btVector3 linear;
        btVector3 angular;
        // A body that is not keyframed gets the velocities that would cover the gap in one step:
        // 0.1 units at an invDeltaTime of 30 give 3 units per second. invDeltaTime must not be
        // zero here.
        btTransformUtil::calculateVelocity(mpBody->getWorldTransform(), target, 1.0f / invDeltaTime, linear,
                                           angular);
        mpBody->setLinearVelocity(linear);
        mpBody->setAngularVelocity(angular);
    }
    mpBody->activate(true);
}

ZeVector3 cPhysicsBody::getLocalInertia() const {
    const btVector3 inverse = mpBody->getInvInertiaDiagLocal();
    // An inverse of 0 means that the axis cannot be turned; it is reported as 0, the way getMass
    // reports a body without mass.
    auto invert = [](btScalar v) { return v > 0 ? 1.0f / f32(v) : 0.0f; };
    return ZeVector3(invert(inverse.x()), invert(inverse.y()), invert(inverse.z()));
}

void cPhysicsBody::addCollisionListener(CollisionListener* listener) {
    // The body keeps the bare pointer and does not delete it, so a listener must be removed before
    // it goes. One added twice is called twice, and a single removal takes out both entries.
    if (listener)
        mCollisionListeners.push_back(listener);
}

void cPhysicsBody::removeCollisionListener(CollisionListener* listener) {
    std::erase(mCollisionListeners, listener);
}

void cPhysicsBody::addEntityListener(EntityListener* listener) {
    if (listener)
        mEntityListeners.push_back(listener);
}

void cPhysicsBody::removeEntityListener(EntityListener* listener) { std::erase(mEntityListeners, listener); }

// Worlds.

cPhysicsWorld* cPhysicsWorld::create(const Settings& settings) {
    auto* world = new cPhysicsWorld;
    world->mpParts = new Parts(*world);
    world->mHalfSize = settings.mWorldSize * 0.5f;
    const btVector3 half(world->mHalfSize, world->mHalfSize, world->mHalfSize);
    // The broadphase covers a cube about the origin: a world size of 200 reaches from -100 to 100
    // on each axis. fixBodiesOutside tests against the same half size.
    world->mpParts->mpBroadphase = new btAxisSweep3(-half, half);
    world->mpWorld = new btDiscreteDynamicsWorld(&world->mpParts->mDispatcher, world->mpParts->mpBroadphase,
                                                 &world->mpParts->mSolver, &world->mpParts->mConfiguration);
    world->mpWorld->setGravity(toBt(settings.mGravity));
    world->mpWorld->getPairCache()->setOverlapFilterCallback(world->mpParts);
    world->mpWorld->getSolverInfo().m_numIterations = int(settings.mSolverIterations);
    // This is a global variable of Bullet, not a setting of one world: creating another world
    // changes it for the worlds that already exist.
    gContactBreakingThreshold = settings.mCollisionTolerance;
    world->mEnableDeactivation = settings.mEnableDeactivation;
    world->mFixOutside = settings.mBorderBehaviour == cPhysicsKit::BROADPHASE_BORDER_FIX_ENTITY;
    return world;
}

cPhysicsWorld::~cPhysicsWorld() {
    // Vehicles and constraints refer to bodies and so go first. Each removal shortens its list,
    // which ends the loops, and drops the world's reference; an object the caller also holds lives
    // on outside the world.
    while (!mVehicles.empty())
        removeVehicle(mVehicles.back());
    while (!mConstraints.empty())
        removeConstraint(mConstraints.back());
    while (!mBodies.empty())
        removeBody(mBodies.back());
    // The dynamics world points to the broadphase, the dispatcher and the solver, so it must be
    // deleted before them.
    delete mpWorld;
    delete mpParts->mpBroadphase;
    delete mpParts;
}

// The world borrows the filter and does not delete it. Ray casts use the new one at once, while
// pairs Bullet already holds are not asked about again by this call.
void cPhysicsWorld::setFilter(Filter* filter) { mpFilter = filter; }

void cPhysicsWorld::addBody(cPhysicsBody* body) {
    // A body belongs to at most one world at a time; adding it a second time does nothing.
    if (!body || body->mpWorld)
        return;
    body->addReference();
    body->mpWorld = this;
    if (!mEnableDeactivation)
        body->mpBody->setActivationState(DISABLE_DEACTIVATION);
    mBodies.push_back(body);
    mpWorld->addRigidBody(body->mpBody);
    body->activate();
}

void cPhysicsWorld::removeBody(cPhysicsBody* body) {
    if (!body || body->mpWorld != this)
        return;
    // Walking from the end keeps the remaining indices valid while the remove calls erase entries.
    // Vehicles and constraints on this body must leave before it does, as they would go on using
    // it inside the world.
    for (size_t i = mVehicles.size(); i-- > 0;) {
        if (mVehicles[i]->mpChassis == body)
            removeVehicle(mVehicles[i]);
    }
    for (size_t i = mConstraints.size(); i-- > 0;) {
        if (mConstraints[i]->mpBody[0] == body || mConstraints[i]->mpBody[1] == body)
            removeConstraint(mConstraints[i]);
    }
    mpWorld->removeRigidBody(body->mpBody);
    std::erase(mBodies, body);
    // The link is cleared before the callbacks, so a listener that calls removeBody again returns
    // at once. The world's reference is dropped after them, which keeps the body alive while
    // listeners run.
    body->mpWorld = nullptr;
    // A listener may remove itself.
    const std::vector<cPhysicsBody::EntityListener*> listeners = body->mEntityListeners;
    for (cPhysicsBody::EntityListener* listener : listeners)
        listener->entityDeletedCallback(body);
    body->removeReference();
}

void cPhysicsWorld::addConstraint(cPhysicsConstraint* constraint) {
    if (!constraint || constraint->mpWorld)
        return;
    // Joints get more solver passes than contacts, so chains of them hold their limits.
    constraint->mpConstraint->setOverrideNumSolverIterations(kJointIterations);
    // Both bodies must already be in this world. A null body stands for the fixed one and passes
    // the test.
    for (cPhysicsBody* body : constraint->mpBody) {
        if (body && body->mpWorld != this)
            return;
    }
    constraint->addReference();
    constraint->mpWorld = this;
    mConstraints.push_back(constraint);
    // The second argument turns off collisions between the two joined bodies, whose shapes often
    // overlap at the joint.
    mpWorld->addConstraint(constraint->mpConstraint, true);
    // A sleeping body would not respond to the new joint, so both are woken.
    for (cPhysicsBody* body : constraint->mpBody) {
        if (body)
            body->activate();
    }
}

void cPhysicsWorld::removeConstraint(cPhysicsConstraint* constraint) {
    if (!constraint || constraint->mpWorld != this)
        return;
    mpWorld->removeConstraint(constraint->mpConstraint);
    std::erase(mConstraints, constraint);
    constraint->mpWorld = nullptr;
    constraint->removeReference();
}

void cPhysicsWorld::addVehicle(cPhysicsVehicle* vehicle) {
    // The chassis must already be in this world, because the wheels' rays are cast in the
    // vehicle's world against the bodies there.
    if (!vehicle || vehicle->mpWorld || vehicle->mpChassis->mpWorld != this)
        return;
    vehicle->addReference();
    // attach and detach both reach Bullet through mpWorld, so it is set before the one and cleared
    // after the other.
    vehicle->mpWorld = this;
    mVehicles.push_back(vehicle);
    vehicle->attach();
}

void cPhysicsWorld::removeVehicle(cPhysicsVehicle* vehicle) {
    if (!vehicle || vehicle->mpWorld != this)
        return;
    vehicle->detach();
    std::erase(mVehicles, vehicle);
    vehicle->mpWorld = nullptr;
    vehicle->removeReference();
}

void cPhysicsWorld::step(f32 deltaTime) {
    // Equal sub-steps of about kSubStep seconds keep joints near their limits and pivots. A step up to
    // 1 % longer than a whole count of them takes that count: the game's 1/29.97 s step takes 4.
    mSubStepNum = 0;
    if (deltaTime > 0.0f) {
        // The game's step is 120 / 29.97 = 4.004 sub-steps; less 0.01 that is 3.994, which rounds
        // up to 4 instead of 5. A step of 1/50 s is 2.4 of them and takes 3, each 1/150 s long.
        mSubStepNum = u32(std::ceil(deltaTime / kSubStep - 1e-2f));
        // The lower bound matters for a tiny step, which the subtraction would otherwise round to
        // no sub-step at all.
        mSubStepNum = std::clamp(mSubStepNum, 1u, kSubStepMax);
        for (u32 i = 0; i < mSubStepNum; ++i)
            mpWorld->stepSimulation(deltaTime / f32(mSubStepNum), 0);
    }
    // Freezing comes before the reports, so listeners see bodies in their final motion type. The
    // reports run once for a whole step, not for each sub-step, and also after a step of zero
    // length.
    if (mFixOutside)
        fixBodiesOutside();
    dispatchContacts();
}

void cPhysicsWorld::fixBodiesOutside() {
    for (cPhysicsBody* body : mBodies) {
        // Bodies without an inverse mass are fixed or keyframed already and are left alone.
        if (body->mpBody->getInvMass() <= 0)
            continue;
        btVector3 low;
        btVector3 high;
        body->mpBody->getAabb(low, high);
        const btScalar h = mHalfSize;
        // One side of the bounding box past the border is enough: with a half size of 100, a body
        // reaching from 99 to 101 in x is frozen where it is.
        if (low.x() < -h || low.y() < -h || low.z() < -h || high.x() > h || high.y() > h || high.z() > h)
            body->setMotionType(cPhysicsKit::MOTION_FIXED);
    }
}

void cPhysicsWorld::dispatchContacts() {
    btDispatcher* dispatcher = mpWorld->getDispatcher();
    const int manifoldNum = dispatcher->getNumManifolds();
    for (int m = 0; m < manifoldNum; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int pointNum = manifold->getNumContacts();
        // Bullet keeps a manifold for a pair whose bounds overlap even when the shapes do not
        // touch; such a pair has no points and is not reported.
        if (pointNum == 0)
            continue;
        cPhysicsBody* a = bodyOf(manifold->getBody0());
        cPhysicsBody* b = bodyOf(manifold->getBody1());
        if (!a || !b || (a->mCollisionListeners.empty() && b->mCollisionListeners.empty()))
            continue;
        auto point = [&](int i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            cPhysicsContactPoint out;
            out.mpBody[0] = a;
            out.mpBody[1] = b;
            out.mShapeKey[0] = p.m_index0;
            out.mShapeKey[1] = p.m_index1;
            // The position reported is the one on the second body's surface; the two bodies'
            // points differ by the depth or gap between them.
            out.mPosition = fromBt(p.getPositionWorldOnB());
            return out;
        };
        auto notify = [&](auto call) {
            for (cPhysicsBody* body : {a, b}) {
                // The list is copied so that a callback may add or remove listeners. A listener
                // registered on both bodies hears of the same contact twice.
                const std::vector<cPhysicsBody::CollisionListener*> listeners = body->mCollisionListeners;
                for (cPhysicsBody::CollisionListener* listener : listeners)
                    call(*listener);
            }
        };
        // Points found this step have been refreshed by fewer sub-steps than the step took.
        for (int i = 0; i < pointNum; ++i) {
            if (u32(manifold->getContactPoint(i).getLifeTime()) >= std::max(mSubStepNum, 1u))
                continue;
            const cPhysicsContactPoint added = point(i);
            notify([&](cPhysicsBody::CollisionListener& listener) {
                listener.contactPointAddedCallback(added);
            });
        }
        // The process callback comes for each touching pair at each step, new or old, and carries
        // the first point only.
        const cPhysicsContactPoint first = point(0);
        notify([&](cPhysicsBody::CollisionListener& listener) { listener.contactProcessCallback(first); });
    }
}

// The filter decides which bodies a ray of `filterWord` meets and, with `shapeCollectionFiltering`, whether
// it meets the parts of a mesh; the shape key is the triangle hit, -1 for a whole shape.
bool cPhysicsWorld::castRay(const ZeVector3& from, const ZeVector3& to, u32 filterWord,
                            bool shapeCollectionFiltering, cPhysicsRayHit& hit) const {
    struct Callback : public btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, const Filter* filter, u32 word, bool filterShapes)
            : ClosestRayResultCallback(a, b), mpFilter(filter), mWord(word), mFilterShapes(filterShapes) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const cPhysicsBody* body = bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            // This override takes the place of Bullet's group and mask test. An object without a
            // wrapper is always let through.
            return !mpFilter || !body || mpFilter->isRayBodyEnabled(mWord, *body);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const bool isPart = result.m_localShapeInfo != nullptr;
            // Returning the present closest fraction without calling the base class leaves the
            // result as it was, so the ray goes on past the part to whatever lies behind it.
            if (isPart && mFilterShapes && mpFilter && !mpFilter->isRayShapeEnabled(mWord))
                return m_closestHitFraction;
            // Bullet also supplies shape info for the children of a compound, with the child's
            // index in the triangle field, so the key of a list's part is its place in the list.
            // It is stored together with the hit, so both describe the nearest one.
            mShapeKey = isPart ? result.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }

        const Filter* mpFilter;
        u32 mWord;
        bool mFilterShapes;
        s32 mShapeKey = -1;
    };
    Callback callback(toBt(from), toBt(to), mpFilter, filterWord, shapeCollectionFiltering);
    mpWorld->rayTest(toBt(from), toBt(to), callback);
    // On a miss `hit` is left untouched. On a hit the fraction runs from 0 at `from` to 1 at `to`:
    // a ray 10 units long that meets a body after 4 gives 0.4.
    if (!callback.hasHit())
        return false;
    hit.mFraction = callback.m_closestHitFraction;
    hit.mpBody = bodyOf(callback.m_collisionObject);
    hit.mShapeKey = callback.mShapeKey;
    return true;
}

// Constraints.

namespace {

/// The largest angle the middle axis of the engine's 6-DOF constraint can reach.
constexpr f32 kMiddleAxisLimit = 1.5607963f;

btRigidBody& engineBody(cPhysicsBody* body) { return body ? *body->getEngineBody() : fixedBody(); }

btTransform bodyTransform(cPhysicsBody* body) {
    // The identity matches the fixed body's place at the origin, so a frame for a null body is
    // simply the frame in world space.
    return body ? body->getEngineBody()->getWorldTransform() : btTransform::getIdentity();
}

btTransform toBt(const ZeMatrix& m) {
    // ZeMatrix holds an axis in each of its first three rows and the translation in the fourth,
    // while Bullet's basis holds axes in columns, so the 3x3 part is transposed.
    const btMatrix3x3 basis(m.m[0][0], m.m[1][0], m.m[2][0], m.m[0][1], m.m[1][1], m.m[2][1], m.m[0][2],
                            m.m[1][2], m.m[2][2]);
    return btTransform(basis, btVector3(m.m[3][0], m.m[3][1], m.m[3][2]));
}

/// A frame at `origin` whose x axis is `x` and whose y axis is `y` made perpendicular to it; any
/// perpendicular axes where either is zero or both are parallel.
btTransform axisFrame(const btVector3& x, const btVector3& y, const btVector3& origin) {
    btVector3 ax = x.length2() > SIMD_EPSILON ? x.normalized() : btVector3(1, 0, 0);
    // The cross product vanishes when y is zero or parallel to x, which sends the code to Bullet's
    // choice of perpendicular axes. For x = (1, 0, 0) and y = (1, 1, 0), az is (0, 0, 1) and ay
    // becomes (0, 1, 0).
    btVector3 az = ax.cross(y);
    btVector3 ay;
    if (az.length2() > SIMD_EPSILON) {
        az.normalize();
        ay = az.cross(ax);
    } else {
        btPlaneSpace1(ax, ay, az);
    }
    const btMatrix3x3 basis(ax.x(), ay.x(), az.x(), ax.y(), ay.y(), az.y(), ax.z(), ay.z(), az.z());
    return btTransform(basis, origin);
}

}  // namespace

cPhysicsGenericData::cPhysicsGenericData() = default;

u32 cPhysicsGenericData::setBasisA(const ZeMatrix& basis) {
    // Each call appends a matrix and makes it the current basis; earlier entries keep their
    // indices, so indices already handed out stay valid. Constraints built before are not updated
    // here, but by setParameter.
    mParameter.push_back(basis);
    mBasisIndex[0] = u32(mParameter.size() - 1);
    return mBasisIndex[0];
}

u32 cPhysicsGenericData::setBasisB(const ZeMatrix& basis) {
    mParameter.push_back(basis);
    mBasisIndex[1] = u32(mParameter.size() - 1);
    return mBasisIndex[1];
}

void cPhysicsGenericData::setLinearLimit(u32 axis, f32 min, f32 max) {
    if (axis >= 3)
        return;
    mIsLimited[axis] = true;
    mLimit[axis][0] = min;
    mLimit[axis][1] = max;
}

void cPhysicsGenericData::setParameter(u32 index, const ZeMatrix& basis) {
    if (index >= mParameter.size())
        return;
    mParameter[index] = basis;
    // Several constraints may share one data object, so a changed matrix is passed on to each of
    // its users.
    for (cPhysicsConstraint* user : mUsers)
        user->applyBases();
}

const ZeMatrix& cPhysicsGenericData::getParameter(u32 index) const {
    // The fallback is static so that a reference to it stays valid when the index is out of range.
    static const ZeMatrix kIdentity = ZeMatrix::identity();
    return index < mParameter.size() ? mParameter[index] : kIdentity;
}

bool cPhysicsGenericData::getLinearLimit(u32 axis, f32& min, f32& max) const {
    if (axis >= 3 || !mIsLimited[axis])
        return false;
    min = mLimit[axis][0];
    max = mLimit[axis][1];
    return true;
}

void cPhysicsGenericData::removeReference() {
    if (--mReferences == 0)
        delete this;
}

cPhysicsConstraint::cPhysicsConstraint(u32 type, cPhysicsBody* a, cPhysicsBody* b) : mType(type) {
    mpBody[0] = a;
    mpBody[1] = b;
    // A constraint keeps its bodies alive by itself, whether or not it is in a world.
    for (cPhysicsBody* body : mpBody) {
        if (body)
            body->addReference();
    }
}

cPhysicsConstraint::~cPhysicsConstraint() {
    delete mpConstraint;
    if (mpData) {
        // The entry must go while the data is still referenced; left in the list, it would make a
        // later setParameter call applyBases on a deleted constraint.
        std::erase(mpData->mUsers, this);
        mpData->removeReference();
    }
    for (cPhysicsBody* body : mpBody) {
        if (body)
            body->removeReference();
    }
}

void cPhysicsConstraint::removeReference() {
    if (--mReferences == 0)
        delete this;
}

cPhysicsConstraint* cPhysicsConstraint::createLimitedHinge(cPhysicsBody* a, cPhysicsBody* b,
                                                           const ZeVector3& pivot, const ZeVector3& axis,
                                                           f32 minAngle, f32 maxAngle, f32 maxFriction) {
    // Body `a` may be null, which joins `b` to the world; `b` is required. The other kinds of
    // constraint follow the same rule.
    if (!b)
        return nullptr;
    // A 6-DOF constraint turning about the frames' x axis only; both frames coincide now, so the angle
    // starts at 0. The engine's angles turn clockwise: x runs against the axis.
    const btTransform frame = axisFrame(-toBt(axis), btVector3(0, 1, 0), toBt(pivot));
    auto* constraint = new cPhysicsConstraint(cPhysicsKit::HK_CONSTRAINT_TYPE_LIMITEDHINGE, a, b);
    auto* hinge =
        new btGeneric6DofSpring2Constraint(engineBody(a), engineBody(b), bodyTransform(a).inverse() * frame,
                                           bodyTransform(b).inverse() * frame, RO_XYZ);
    hinge->setLinearLowerLimit(btVector3(0, 0, 0));
    hinge->setLinearUpperLimit(btVector3(0, 0, 0));
    hinge->setAngularLowerLimit(btVector3(minAngle, 0, 0));
    hinge->setAngularUpperLimit(btVector3(maxAngle, 0, 0));
    if (maxFriction > 0.0f) {
        // A motor with a target speed of 0 acts as friction, resisting the turn with at most
        // maxFriction. Indices 0 to 2 are the linear axes and 3 is the first angular one, the
        // hinge's x axis.
        hinge->enableMotor(3, true);
        hinge->setTargetVelocity(3, 0.0f);
        hinge->setMaxMotorForce(3, maxFriction);
    }
    constraint->mpConstraint = hinge;
    return constraint;
}

cPhysicsConstraint* cPhysicsConstraint::createBallAndSocket(cPhysicsBody* a, cPhysicsBody* b,
                                                            const ZeVector3& pivot) {
    if (!b)
        return nullptr;
    const btVector3 p = toBt(pivot);
    auto* constraint = new cPhysicsConstraint(cPhysicsKit::HK_CONSTRAINT_TYPE_BALLANDSOCKET, a, b);
    // One world point is expressed in both bodies' spaces; Bullet then holds the two local points
    // together and leaves the rotation free.
    constraint->mpConstraint = new btPoint2PointConstraint(
        engineBody(a), engineBody(b), bodyTransform(a).inverse() * p, bodyTransform(b).inverse() * p);
    return constraint;
}

cPhysicsConstraint* cPhysicsConstraint::createRagdoll(cPhysicsBody* a, cPhysicsBody* b,
                                                      const cPhysicsRagdollInfo& info) {
    if (!b)
        return nullptr;
    // Frames with x against the twist axis and y against the plane axis (the engine's angles turn
    // clockwise); the limits go per axis, the third axis taking the cone's half angle both ways.
    const btTransform frameA =
        axisFrame(-toBt(info.mTwistAxisA), -toBt(info.mPlaneAxisA), toBt(info.mPivotA));
    const btTransform frameB =
        axisFrame(-toBt(info.mTwistAxisB), -toBt(info.mPlaneAxisB), toBt(info.mPivotB));
    auto* constraint = new cPhysicsConstraint(cPhysicsKit::HK_CONSTRAINT_TYPE_RAGDOLL, a, b);
    constraint->mRagdoll = info;
    auto* dof = new btGeneric6DofSpring2Constraint(engineBody(a), engineBody(b), frameA, frameB, RO_XYZ);
    dof->setLinearLowerLimit(btVector3(0, 0, 0));
    dof->setLinearUpperLimit(btVector3(0, 0, 0));
    const f32 cone = std::max(info.mConeHalfAngle, 0.0f);
    // With the RO_XYZ order y is the middle axis, whose angle is ambiguous at a quarter turn. The
    // limit stops 0.01 short of that: a plane limit of 2.0 becomes 1.5607963.
    const f32 planeMin = std::clamp(info.mPlaneMin, -kMiddleAxisLimit, kMiddleAxisLimit);
    const f32 planeMax = std::clamp(info.mPlaneMax, -kMiddleAxisLimit, kMiddleAxisLimit);
    // A cone half angle of 0.5 lets the z axis turn from -0.5 to 0.5; a negative one was raised to
    // 0, which locks that axis.
    dof->setAngularLowerLimit(btVector3(info.mTwistMin, planeMin, -cone));
    dof->setAngularUpperLimit(btVector3(info.mTwistMax, planeMax, cone));
    if (info.mMaxFrictionTorque > 0.0f) {
        for (int axis = 3; axis < 6; ++axis) {
            dof->enableMotor(axis, true);
            dof->setTargetVelocity(axis, 0.0f);
            dof->setMaxMotorForce(axis, info.mMaxFrictionTorque);
        }
    }
    constraint->mpConstraint = dof;
    return constraint;
}

// A six-axis joint between the data's two basis frames: the linear axes held within the data's limits, free
// where it sets none (a low limit above the high one), and the angular axes free.
cPhysicsConstraint* cPhysicsConstraint::createGeneric(cPhysicsBody* a, cPhysicsBody* b,
                                                      cPhysicsGenericData* data) {
    if (!b || !data)
        return nullptr;
    auto* constraint = new cPhysicsConstraint(cPhysicsKit::HK_CONSTRAINT_TYPE_GENERIC, a, b);
    data->addReference();
    // Registering here lets setParameter reach this constraint; the destructor takes the entry out
    // again.
    data->mUsers.push_back(constraint);
    constraint->mpData = data;
    const btTransform frameA = toBt(data->getParameter(data->mBasisIndex[0]));
    const btTransform frameB = toBt(data->getParameter(data->mBasisIndex[1]));
    auto* dof = new btGeneric6DofSpring2Constraint(engineBody(a), engineBody(b), frameA, frameB, RO_XYZ);
    // An axis starts out free and is narrowed only where the data has a limit: a limit of -0.1 to
    // 0.2 on axis 1 gives low (1, -0.1, 1) and high (-1, 0.2, -1).
    btVector3 low(1, 1, 1);
    btVector3 high(-1, -1, -1);
    for (u32 axis = 0; axis < 3; ++axis) {
        f32 min = 0.0f;
        f32 max = 0.0f;
        if (data->getLinearLimit(axis, min, max)) {
            low[int(axis)] = min;
            high[int(axis)] = max;
        }
    }
    dof->setLinearLowerLimit(low);
    dof->setLinearUpperLimit(high);
    dof->setAngularLowerLimit(btVector3(1, 1, 1));
    dof->setAngularUpperLimit(btVector3(-1, -1, -1));
    constraint->mpConstraint = dof;
    return constraint;
}

void cPhysicsConstraint::applyBases() {
    // The cast below holds for generic constraints, so the type is tested first; a ball-and-socket
    // joint is another engine class.
    if (mType != cPhysicsKit::HK_CONSTRAINT_TYPE_GENERIC || !mpData)
        return;
    auto* dof = static_cast<btGeneric6DofSpring2Constraint*>(mpConstraint);
    dof->setFrames(toBt(mpData->getParameter(mpData->mBasisIndex[0])),
                   toBt(mpData->getParameter(mpData->mBasisIndex[1])));
    for (cPhysicsBody* body : mpBody) {
        if (body)
            body->activate();
    }
}

// Vehicles.

namespace {

// One turn per second is 2 pi rad/s and 60 RPM, so the factor is about 9.55.
constexpr f32 kRadiansToRPM = 60.0f / (2.0f * 3.14159265f);
constexpr f32 kKmh = 3.6f;

using Wheel = cPhysicsVehicleData::Wheel;

f32 chassisMass(const btRigidBody* body) {
    return body->getInvMass() > 0 ? 1.0f / f32(body->getInvMass()) : 0.0f;
}

f32 lerpClamped(f32 a, f32 b, f32 t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

/// The driver's input through the dead zone and the two slopes, its sign kept.
f32 shapeInput(f32 value, f32 deadZone, f32 changePoint, f32 initialSlope) {
    // With a dead zone of 0.2, a change point of 0.5 and an initial slope of 0.5, an input of 0.8
    // gives a = 0.75, past the knee at 0.25, and so 0.25 + 0.25 * 0.75 / 0.5 = 0.625. Full input
    // reaches 1 whenever the change point is below 1.
    const f32 magnitude = std::min(std::abs(value), 1.0f);
    if (magnitude <= deadZone || deadZone >= 1.0f)
        return 0.0f;
    const f32 a = (magnitude - deadZone) / (1.0f - deadZone);
    f32 out = a * initialSlope;
    if (a > changePoint && changePoint < 1.0f) {
        const f32 knee = changePoint * initialSlope;
        out = knee + (a - changePoint) * (1.0f - knee) / (1.0f - changePoint);
    }
    out = std::clamp(out, 0.0f, 1.0f);
    return value < 0.0f ? -out : out;
}

}  // namespace

// The engine's vehicle and the rays of its wheels, stepped as an action of the world.
struct cPhysicsVehicle::Parts : public btActionInterface, public btVehicleRaycaster {
    explicit Parts(cPhysicsVehicle& owner) : mOwner(owner) {}

    void updateAction(btCollisionWorld*, btScalar deltaTime) override {
        // The forces must be set before updateVehicle, which applies them in the same call. Being
        // an action, this runs once in each sub-step, so deltaTime is the sub-step's length.
        mOwner.drive(f32(deltaTime));
        mpVehicle->updateVehicle(deltaTime);
    }
    void debugDraw(btIDebugDraw*) override {}

    // A wheel's ray passes its own chassis and the bodies the filter keeps from the wheels' filter word; a
    // nearest hit on a body without contact response gives the wheel no ground.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : public btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const cPhysicsVehicle& vehicle)
                : ClosestRayResultCallback(a, b), mVehicle(vehicle) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const cPhysicsBody* body =
                    bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                if (!body || body == mVehicle.mpChassis)
                    return false;
                const cPhysicsWorld::Filter* filter = mVehicle.mpWorld->mpFilter;
                return !filter || filter->isRayBodyEnabled(mVehicle.mData.mWheelCollisionFilterInfo, *body);
            }
            const cPhysicsVehicle& mVehicle;
        };
        Callback callback(from, to, mOwner);
        mOwner.mpWorld->mpWorld->rayTest(from, to, callback);
        if (!callback.hasHit())
            return nullptr;
        const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
        // upcast gives null for an object that is not a rigid body, which offers the wheel no
        // ground either.
        if (!body || !body->hasContactResponse())
            return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

    cPhysicsVehicle& mOwner;
    btRaycastVehicle* mpVehicle = nullptr;
};

f32 cPhysicsVehicle::calcPrimaryTransmissionRatio(f32 topSpeed, f32 wheelRadius, f32 maxRPM,
                                                  f32 topGearRatio) {
    // The top speed is in km/h. At 126 km/h a wheel of radius 0.35 turns at 35 / 0.35 = 100 rad/s,
    // about 955 RPM; with a maximum of 6000 RPM and a top gear ratio of 1, the primary ratio is
    // about 6.28.
    const f32 wheelSpeed = topSpeed / kKmh / wheelRadius * kRadiansToRPM;  // wheel RPM at the top speed
    if (!(wheelSpeed > 0.0f) || !(topGearRatio > 0.0f))
        return 1.0f;
    return maxRPM / (wheelSpeed * topGearRatio);
}

// The chassis takes the data's unit inertia times its mass and never sleeps; each wheel's suspension comes
// from the data, its travel in centimetres and its force limit 100 times the mass. The drive, the brakes and
// the wheels' spin divide by the wheel radius, so a wheel without one builds nothing.
cPhysicsVehicle* cPhysicsVehicle::create(cPhysicsBody* chassis, const cPhysicsVehicleData& data) {
    if (!chassis || data.mWheels.empty() || data.mGearsRatio.empty())
        return nullptr;
    for (const Wheel& wheel : data.mWheels) {
        // The negated comparison also refuses a radius that is not a number.
        if (!(wheel.mRadius > 0.0f))
            return nullptr;
    }
    auto* vehicle = new cPhysicsVehicle;
    vehicle->mData = data;
    vehicle->mpChassis = chassis;
    chassis->addReference();
    vehicle->mBlockTime.assign(data.mWheels.size(), 0.0f);
    // Parts is handed to Bullet's vehicle as its raycaster, so it must exist before the vehicle is
    // built and outlive it; the destructor deletes them in that order.
    vehicle->mpParts = new Parts(*vehicle);

    btRigidBody* body = chassis->getEngineBody();
    if (body->getInvMass() > 0) {
        const btScalar mass = 1.0f / body->getInvMass();
        body->setMassProps(mass, btVector3(data.mChassisUnitInertiaPitch, data.mChassisUnitInertiaYaw,
                                           data.mChassisUnitInertiaRoll) *
                                     mass);
        body->updateInertiaTensor();
    }
    body->setActivationState(DISABLE_DEACTIVATION);

    btRaycastVehicle::btVehicleTuning tuning;
    auto* engine = new btRaycastVehicle(tuning, body, vehicle->mpParts);
    // The arguments are the indices of the right, up and forward axes: x, y and z.
    engine->setCoordinateSystem(0, 1, 2);
    const f32 mass = chassis->getMass();
    for (const Wheel& wheel : data.mWheels) {
        // One tuning object is refilled for each wheel; addWheel copies its values into the new
        // wheel.
        tuning.m_suspensionStiffness = wheel.mStrength;
        tuning.m_suspensionCompression = wheel.mDampingCompression;
        tuning.m_suspensionDamping = wheel.mDampingRelaxation;
        tuning.m_maxSuspensionTravelCm = wheel.mLength * 100.0f;
        tuning.m_frictionSlip = wheel.mFriction;
        tuning.m_maxSuspensionForce = std::max(mass, 1.0f) * 100.0f;
        // The reference points into the vehicle's wheel array, which may move when the next wheel
        // is added, so it is used at once and not kept.
        btWheelInfo& info =
            engine->addWheel(toBt(wheel.mHardpoint), toBt(wheel.mDirection), toBt(data.mChassisRight),
                             wheel.mLength, wheel.mRadius, tuning, wheel.mDoesWheelSteer);
        info.m_rollInfluence = data.mTorqueRollFactor;
    }
    vehicle->mpParts->mpVehicle = engine;
    return vehicle;
}

cPhysicsVehicle::~cPhysicsVehicle() {
    if (mpParts)
        delete mpParts->mpVehicle;
    delete mpParts;
    if (mpChassis)
        mpChassis->removeReference();
}

void cPhysicsVehicle::removeReference() {
    if (--mReferences == 0)
        delete this;
}

void cPhysicsVehicle::attach() { mpWorld->mpWorld->addAction(mpParts); }

void cPhysicsVehicle::detach() { mpWorld->mpWorld->removeAction(mpParts); }

void cPhysicsVehicle::getWheelTransform(u32 wheel, ZeVector3& position, ZeQuaternion& rotation) const {
    btRaycastVehicle* engine = mpParts->mpVehicle;
    if (wheel >= u32(engine->getNumWheels()))
        return;
    // Passing false takes the chassis' current pose instead of the interpolated one, so the wheel
    // fits the pose that the body itself reports. An index past the last wheel leaves the outputs
    // as they were.
    engine->updateWheelTransform(int(wheel), false);
    const btTransform& transform = engine->getWheelTransformWS(int(wheel));
    position = fromBt(transform.getOrigin());
    rotation = fromBt(transform.getRotation());
}

void cPhysicsVehicle::drive(f32 dt) {
    btRaycastVehicle* engine = mpParts->mpVehicle;
    btRigidBody* body = mpChassis->getEngineBody();
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    const btVector3 forward = basis * toBt(mData.mChassisForward);
    const btVector3 up = basis * toBt(mData.mChassisUp);
    const btVector3 velocity = body->getLinearVelocity();
    const f32 speed = f32(velocity.dot(forward));  // m/s along the chassis' forward axis

    // Driver input.
    const f32 steer =
        shapeInput(mInput.mPositionX, mData.mDeadZone, mData.mSlopeChangePointX, mData.mInitialSlope);
    const f32 pedal = std::clamp(mInput.mPositionY, -1.0f, 1.0f);
    // With automatic reverse the same pedal brakes or backs up depending on speed: a pedal of -1
    // at 10 m/s gives brake 1 and throttle 0, while below 0.5 m/s it gives throttle 1 and brake 0.
    const bool isReversing =
        mInput.mReverseButtonPressed || (mData.mAutoReverse && pedal < 0.0f && speed < 0.5f);
    const f32 throttle = isReversing ? std::max(-pedal, 0.0f) : std::max(pedal, 0.0f);
    const f32 brake = isReversing ? std::max(pedal, 0.0f) : std::max(-pedal, 0.0f);

    // Steering, narrowed above the speed of full steering.
    const f32 speedKmh = std::abs(speed) * kKmh;
    f32 reach = 1.0f;
    // If full steering ends at 60 km/h, the reach at 120 km/h is one half. A setting of 0 turns
    // the narrowing off.
    if (mData.mMaxSpeedFullSteeringAngle > 0.0f && speedKmh > mData.mMaxSpeedFullSteeringAngle)
        reach = mData.mMaxSpeedFullSteeringAngle / speedKmh;
    mSteeringAngle = steer * mData.mMaxSteeringAngle * reach;

    // Transmission: the engine's speed from the driven wheels' speed, then the shifts.
    const f32 radius = mData.mWheels[0].mRadius;
    const u32 gearNum = u32(mData.mGearsRatio.size());
    if (isReversing) {
        // Reverse is gear -1 and the forward gears count from 0; leaving reverse always starts in
        // the lowest one.
        mGear = -1;
    } else if (mGear < 0) {
        mGear = 0;
    }
    const f32 gearRatio = mGear < 0 ? mData.mReverseGearRatio : mData.mGearsRatio[u32(mGear)];
    const f32 ratio = gearRatio * mData.mPrimaryTransmissionRatio;
    // The first wheel's radius stands for all of them. At 10 m/s with a radius of 0.5 and a ratio
    // of 10, the wheel turns at about 191 RPM and the engine at 1910; the minimum RPM keeps it
    // idling at rest.
    mRPM = std::max(std::abs(speed) / radius * kRadiansToRPM * ratio, mData.mMinRPM);
    // No shift is decided while the clutch delay runs, which keeps gears from being changed at
    // each sub-step. The tests below keep mGear inside the gear table. A shift takes effect on the
    // ratio in the next sub-step, as `ratio` is already computed.
    if (mClutchTime > 0.0f) {
        mClutchTime -= dt;
    } else if (mGear >= 0) {
        if (mRPM > mData.mUpshiftRPM && u32(mGear) + 1 < gearNum) {
            ++mGear;
            mClutchTime = mData.mClutchDelayTime;
        } else if (mRPM < mData.mDownshiftRPM && mGear > 0) {
            --mGear;
            mClutchTime = mData.mClutchDelayTime;
        }
    }

    // Engine: torque by RPM from the minimum through the optimum to the maximum, less the resistance of a
    // closed throttle; none while the clutch is open or past the maximum RPM.
    f32 torqueFactor = 0.0f;
    f32 resistance = 0.0f;
    if (mRPM <= mData.mOptRPM) {
        // The floor of 1 avoids a division by zero when both speeds are equal. With a minimum of
        // 1000, an optimum of 4000 and 0.6 at the minimum, 2500 RPM gives t = 0.5 and a factor of
        // 0.8.
        const f32 t = (mRPM - mData.mMinRPM) / std::max(mData.mOptRPM - mData.mMinRPM, 1.0f);
        torqueFactor = lerpClamped(mData.mTorqueFactorAtMinRPM, 1.0f, t);
        resistance = lerpClamped(mData.mResistanceFactorAtMinRPM, mData.mResistanceFactorAtOptRPM, t);
    } else if (mRPM <= mData.mMaxRPM) {
        const f32 t = (mRPM - mData.mOptRPM) / std::max(mData.mMaxRPM - mData.mOptRPM, 1.0f);
        torqueFactor = lerpClamped(1.0f, mData.mTorqueFactorAtMaxRPM, t);
        resistance = lerpClamped(mData.mResistanceFactorAtOptRPM, mData.mResistanceFactorAtMaxRPM, t);
    } else {
        resistance = mData.mResistanceFactorAtMaxRPM;
    }
    const f32 direction = mGear < 0 ? -1.0f : 1.0f;
    f32 torque = mData.mMaxTorque * torqueFactor * throttle;
    // Engine resistance applies only while the vehicle moves the way the gear drives, so it cannot
    // push a standing vehicle backwards. A throttle of 0.25 leaves three quarters of it.
    if (speed * direction > 0.1f)
        torque -= mData.mMaxTorque * resistance * (1.0f - throttle);
    if (mClutchTime > 0.0f)
        torque = 0.0f;

    // Wheels: steering, drive force and the brakes (a pedal held at the blocking input for the blocking
    // time, or the handbrake, locks a wheel).
    for (u32 w = 0; w < mData.mWheels.size(); ++w) {
        const Wheel& wheel = mData.mWheels[w];
        engine->setSteeringValue(wheel.mDoesWheelSteer ? mSteeringAngle : 0.0f, int(w));
        // Any braking cuts the drive. Otherwise a torque of 200, a ratio of 10, a wheel share of
        // 0.5 and a radius of 0.4 give a force of 2500.
        const f32 force =
            brake > 0.0f ? 0.0f : torque * ratio * wheel.mTorqueRatio / wheel.mRadius * direction;
        engine->applyEngineForce(force, int(w));
        // The timer falls back to 0 as soon as the pedal eases below the threshold. The test for a
        // brake above 0 keeps a threshold of 0 from counting time with the pedal released.
        mBlockTime[w] = brake >= wheel.mMinPedalInputToBlock && brake > 0.0f ? mBlockTime[w] + dt : 0.0f;
        f32 brakeTorque = wheel.mMaxBreakingTorque * brake;
        if ((mInput.mHandbrakeButtonPressed && wheel.mIsConnectedToHandbrake) ||
            mBlockTime[w] >= mData.mWheelsMinTimeToBlock)
            brakeTorque = wheel.mMaxBreakingTorque;
        // Bullet takes the brake as an impulse per step but the engine force as a force, so only
        // the brake is multiplied by dt.
        engine->setBrake(brakeTorque / wheel.mRadius * dt, int(w));
    }

    // Aerodynamics: drag against the motion, lift along the chassis' up axis, the extra gravity.
    const f32 airSpeedSq = f32(velocity.length2());
    // At 20 m/s with an air density of 1.2 and a frontal area of 2 this is 0.5 * 1.2 * 2 * 400 =
    // 480, which the two coefficients scale.
    const f32 pressure = 0.5f * mData.mAirDensity * mData.mFrontalArea * airSpeedSq;
    btVector3 force =
        toBt(mData.mExtraGravity) * chassisMass(body) + up * (pressure * mData.mLiftCoefficient);
    // A body at rest has no direction of motion to normalise, so drag is left out.
    if (airSpeedSq > SIMD_EPSILON)
        force -= velocity.normalized() * (pressure * mData.mDragCoefficient);
    body->applyCentralImpulse(force * dt);

    // Spin damping, stronger past the collision threshold.
    const btVector3 spin = body->getAngularVelocity();
    const f32 damping = f32(spin.length()) > mData.mCollisionThreshold ? mData.mCollisionSpinDamping
                                                                       : mData.mNormalSpinDamping;
    // The lower bound of 0 stops the spin at most and never reverses it: a damping of 3 over 1/120
    // s keeps 0.975 of it, while a product above 1 would otherwise flip its sign.
    body->setAngularVelocity(spin * std::max(0.0f, 1.0f - damping * dt));
}
