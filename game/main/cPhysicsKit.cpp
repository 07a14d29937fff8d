#include "cPhysicsKit.h"

#include "ZeMemory.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

btVector3 toBt(const ZeVector3& v) { return btVector3(v.x, v.y, v.z); }
ZeVector3 fromBt(const btVector3& v) { return ZeVector3(v.x(), v.y(), v.z()); }
btQuaternion toBt(const ZeQuaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
ZeQuaternion fromBt(const btQuaternion& q) { return ZeQuaternion(q.x(), q.y(), q.z(), q.w()); }

void* kitAlloc(size_t size, int alignment) {
    return zeAlloc(ZeHeapSlot::System, size, u32(alignment < 16 ? 16 : alignment));
}
void kitFree(void* block) { zeFree(block); }
void* kitAllocPlain(size_t size) { return kitAlloc(size, 16); }

cPhysicsBody* bodyOf(const btCollisionObject* object) {
    return object ? static_cast<cPhysicsBody*>(object->getUserPointer()) : nullptr;
}

/// A transform whose Y axis runs from `a` to `b`, centred between them.
btTransform segmentTransform(const btVector3& a, const btVector3& b) {
    const btVector3 axis = b - a;
    btQuaternion rotation = btQuaternion::getIdentity();
    const btScalar length = axis.length();
    if (length > SIMD_EPSILON) {
        btVector3 up(0, 1, 0);
        btVector3 direction = axis / length;
        rotation = shortestArcQuatNormalize2(up, direction);
    }
    return btTransform(rotation, (a + b) * btScalar(0.5));
}

}  // namespace

// The engine's pieces of one world.
struct cPhysicsWorld::Parts : public btOverlapFilterCallback {
    explicit Parts(const cPhysicsWorld& owner) : mOwner(owner), mDispatcher(&mConfiguration) {}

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
    btAlignedAllocSetCustomAligned(kitAlloc, kitFree);
    btAlignedAllocSetCustom(kitAllocPlain, kitFree);
}

void cPhysicsKit::shutdown() {
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    btAlignedAllocSetCustom(nullptr, nullptr);
}

// Shapes.

cPhysicsShape::cPhysicsShape(u32 type, btCollisionShape* shape, f32 radius)
    : mType(type), mpShape(shape), mRadius(radius) {}

cPhysicsShape::~cPhysicsShape() {
    delete mpShape;
    delete mpMesh;
    for (cPhysicsShape* child : mChildren)
        child->removeReference();
}

void cPhysicsShape::getBounds(ZeVector3& low, ZeVector3& high) const {
    btVector3 a;
    btVector3 b;
    mpShape->getAabb(btTransform::getIdentity(), a, b);
    low = fromBt(a);
    high = fromBt(b);
}

void cPhysicsShape::removeReference() {
    if (--mReferences == 0)
        delete this;
}

cPhysicsShape* cPhysicsShape::createSphere(f32 radius) {
    return new cPhysicsShape(cPhysicsKit::HK_SHAPE_SPHERE, new btSphereShape(radius), radius);
}

cPhysicsShape* cPhysicsShape::createBox(const ZeVector3& halfExtents, f32 convexRadius) {
    const btVector3 half(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z));
    auto* box = new btBoxShape(half);
    box->setMargin(std::min({convexRadius, half.x(), half.y(), half.z()}));
    return new cPhysicsShape(cPhysicsKit::HK_SHAPE_BOX, box, convexRadius);
}

cPhysicsShape* cPhysicsShape::createCapsule(const ZeVector3& a, const ZeVector3& b, f32 radius) {
    const btVector3 centres[2] = {toBt(a), toBt(b)};
    const btScalar radii[2] = {radius, radius};
    return new cPhysicsShape(cPhysicsKit::HK_SHAPE_CAPSULE, new btMultiSphereShape(centres, radii, 2),
                             radius);
}

cPhysicsShape* cPhysicsShape::createCylinder(const ZeVector3& a, const ZeVector3& b, f32 radius,
                                             f32 convexRadius) {
    const btVector3 pa = toBt(a);
    const btVector3 pb = toBt(b);
    const btScalar half = (pb - pa).length() * btScalar(0.5);
    auto* cylinder = new btCylinderShape(btVector3(radius, std::max(half, convexRadius), radius));
    cylinder->setMargin(std::min(convexRadius, radius));
    auto* compound = new btCompoundShape(false, 1);
    compound->addChildShape(segmentTransform(pa, pb), cylinder);
    auto* shape = new cPhysicsShape(cPhysicsKit::HK_SHAPE_CYLINDER, compound, convexRadius);
    shape->mChildren.push_back(new cPhysicsShape(cPhysicsKit::HK_SHAPE_CYLINDER, cylinder, convexRadius));
    return shape;
}

cPhysicsShape* cPhysicsShape::createConvexVertices(const f32* points, u32 count, u32 stride,
                                                   f32 convexRadius) {
    if (!points || count < 3)
        return nullptr;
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
    const bool isPlain = rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
    auto* shape = new cPhysicsShape(isPlain ? cPhysicsKit::HK_SHAPE_CONVEX_TRANSLATE
                                            : cPhysicsKit::HK_SHAPE_CONVEX_TRANSFORM,
                                    compound, child->mRadius);
    child->addReference();
    shape->mChildren.push_back(child);
    return shape;
}

cPhysicsShape* cPhysicsShape::createList(cPhysicsShape* const* children, u32 count) {
    if (!children || count == 0)
        return nullptr;
    auto* compound = new btCompoundShape(true, int(count));
    auto* shape = new cPhysicsShape(cPhysicsKit::HK_SHAPE_LIST, compound, 0.0f);
    for (u32 i = 0; i < count; ++i) {
        compound->addChildShape(btTransform::getIdentity(), children[i]->mpShape);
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
    shape->mVertices.assign(vertices, vertices + vertexNum * 3);
    shape->mIndices.resize(triangleNum * 3);
    for (u32 i = 0; i < triangleNum * 3; ++i)
        shape->mIndices[i] = s32(indices[i] < vertexNum ? indices[i] : 0);
    shape->mpMesh = new btTriangleIndexVertexArray(int(triangleNum), shape->mIndices.data(), 3 * sizeof(s32),
                                                   int(vertexNum), shape->mVertices.data(), 3 * sizeof(f32));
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
    body->mMass = info.mMass > 0.0f ? info.mMass : 1.0f;
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, info.mpShape->getEngineShape());
    ci.m_startWorldTransform = btTransform(toBt(info.mRotation), toBt(info.mPosition));
    ci.m_linearDamping = info.mLinearDamping;
    ci.m_angularDamping = info.mAngularDamping;
    ci.m_friction = info.mFriction;
    ci.m_restitution = info.mRestitution;
    body->mpBody = new btRigidBody(ci);
    body->mpBody->setUserPointer(body);
    body->mNeverDeactivate = info.mDeactivator == cPhysicsKit::DEACTIVATOR_NEVER;
    body->applyMotionType(info.mMotionType);
    if (info.mQuality == cPhysicsKit::COLLIDABLE_QUALITY_CRITICAL) {
        btVector3 centre;
        btScalar radius = 0;
        info.mpShape->getEngineShape()->getBoundingSphere(centre, radius);
        body->mpBody->setCcdMotionThreshold(radius * btScalar(0.5));
        body->mpBody->setCcdSweptSphereRadius(radius * btScalar(0.5));
    }
    return body;
}

cPhysicsBody::~cPhysicsBody() {
    delete mpBody;
    if (mpShape)
        mpShape->removeReference();
}

void cPhysicsBody::removeReference() {
    if (--mReferences == 0)
        delete this;
}

void cPhysicsBody::applyMotionType(u32 type) {
    mMotionType = type;
    btCollisionShape* shape = mpShape->getEngineShape();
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
        if (type == cPhysicsKit::MOTION_SPHERE_INERTIA) {
            const btScalar largest = inertia.x() > inertia.y() ? std::max(inertia.x(), inertia.z())
                                                               : std::max(inertia.y(), inertia.z());
            inertia.setValue(largest, largest, largest);
        }
        break;
    }
    mpBody->setCollisionFlags(flags);
    mpBody->setMassProps(mass, inertia);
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
    const btScalar inverse = mpBody->getInvMass();
    return inverse > 0 ? 1.0f / inverse : 0.0f;
}

ZeVector3 cPhysicsBody::getPosition() const { return fromBt(mpBody->getWorldTransform().getOrigin()); }

ZeQuaternion cPhysicsBody::getRotation() const { return fromBt(mpBody->getWorldTransform().getRotation()); }

void cPhysicsBody::setPosition(const ZeVector3& position) {
    btTransform transform = mpBody->getWorldTransform();
    transform.setOrigin(toBt(position));
    mpBody->setWorldTransform(transform);
    mpBody->setInterpolationWorldTransform(transform);
    if (mpBody->getMotionState())
        mpBody->getMotionState()->setWorldTransform(transform);
}

void cPhysicsBody::setRotation(const ZeQuaternion& rotation) {
    btTransform transform = mpBody->getWorldTransform();
    transform.setRotation(toBt(rotation));
    mpBody->setWorldTransform(transform);
    mpBody->setInterpolationWorldTransform(transform);
}

void cPhysicsBody::setCenterOfMass(const ZeVector3& point) {
    // The engine keeps the centre of mass at the body's origin: the body moves so that its shape stays.
    btTransform transform = mpBody->getWorldTransform();
    transform.setOrigin(transform * toBt(point));
    mpBody->setCenterOfMassTransform(transform);
}

void cPhysicsBody::setMotionType(u32 type) {
    if (type != cPhysicsKit::MOTION_DYNAMIC && type != cPhysicsKit::MOTION_KEYFRAMED &&
        type != cPhysicsKit::MOTION_FIXED)
        return;
    btDiscreteDynamicsWorld* world = mpWorld ? mpWorld->mpWorld : nullptr;
    if (world)
        world->removeRigidBody(mpBody);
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
    mpBody->applyImpulse(toBt(force) * deltaTime, relative);
}

void cPhysicsBody::applyHardKeyFrame(const ZeVector3& position, const ZeQuaternion& rotation,
                                     f32 invDeltaTime) {
    const btTransform target(toBt(rotation), toBt(position));
    if (mpBody->isKinematicObject()) {
        // The next step takes the body from its last pose to the target through the velocities it derives,
        // so the bodies in the way are pushed.
        mpBody->setWorldTransform(target);
    } else {
        btVector3 linear;
        btVector3 angular;
        btTransformUtil::calculateVelocity(mpBody->getWorldTransform(), target, 1.0f / invDeltaTime, linear,
                                           angular);
        mpBody->setLinearVelocity(linear);
        mpBody->setAngularVelocity(angular);
    }
    mpBody->activate(true);
}

ZeVector3 cPhysicsBody::getLocalInertia() const {
    const btVector3 inverse = mpBody->getInvInertiaDiagLocal();
    auto invert = [](btScalar v) { return v > 0 ? 1.0f / f32(v) : 0.0f; };
    return ZeVector3(invert(inverse.x()), invert(inverse.y()), invert(inverse.z()));
}

void cPhysicsBody::addCollisionListener(CollisionListener* listener) {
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
    world->mpParts->mpBroadphase = new btAxisSweep3(-half, half);
    world->mpWorld = new btDiscreteDynamicsWorld(&world->mpParts->mDispatcher, world->mpParts->mpBroadphase,
                                                 &world->mpParts->mSolver, &world->mpParts->mConfiguration);
    world->mpWorld->setGravity(toBt(settings.mGravity));
    world->mpWorld->getPairCache()->setOverlapFilterCallback(world->mpParts);
    world->mpWorld->getSolverInfo().m_numIterations = int(settings.mSolverIterations);
    gContactBreakingThreshold = settings.mCollisionTolerance;
    world->mEnableDeactivation = settings.mEnableDeactivation;
    world->mFixOutside = settings.mBorderBehaviour == cPhysicsKit::BROADPHASE_BORDER_FIX_ENTITY;
    return world;
}

cPhysicsWorld::~cPhysicsWorld() {
    while (!mBodies.empty())
        removeBody(mBodies.back());
    delete mpWorld;
    delete mpParts->mpBroadphase;
    delete mpParts;
}

void cPhysicsWorld::setFilter(Filter* filter) { mpFilter = filter; }

void cPhysicsWorld::addBody(cPhysicsBody* body) {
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
    mpWorld->removeRigidBody(body->mpBody);
    std::erase(mBodies, body);
    body->mpWorld = nullptr;
    // A listener may remove itself.
    const std::vector<cPhysicsBody::EntityListener*> listeners = body->mEntityListeners;
    for (cPhysicsBody::EntityListener* listener : listeners)
        listener->entityDeletedCallback(body);
    body->removeReference();
}

void cPhysicsWorld::step(f32 deltaTime) {
    if (deltaTime > 0.0f)
        mpWorld->stepSimulation(deltaTime, 0);
    if (mFixOutside)
        fixBodiesOutside();
    dispatchContacts();
}

void cPhysicsWorld::fixBodiesOutside() {
    for (cPhysicsBody* body : mBodies) {
        if (body->mpBody->getInvMass() <= 0)
            continue;
        btVector3 low;
        btVector3 high;
        body->mpBody->getAabb(low, high);
        const btScalar h = mHalfSize;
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
            out.mPosition = fromBt(p.getPositionWorldOnB());
            return out;
        };
        auto notify = [&](auto call) {
            for (cPhysicsBody* body : {a, b}) {
                const std::vector<cPhysicsBody::CollisionListener*> listeners = body->mCollisionListeners;
                for (cPhysicsBody::CollisionListener* listener : listeners)
                    call(*listener);
            }
        };
        // Points found this step have not yet been refreshed.
        for (int i = 0; i < pointNum; ++i) {
            if (manifold->getContactPoint(i).getLifeTime() != 0)
                continue;
            const cPhysicsContactPoint added = point(i);
            notify([&](cPhysicsBody::CollisionListener& listener) {
                listener.contactPointAddedCallback(added);
            });
        }
        const cPhysicsContactPoint first = point(0);
        notify([&](cPhysicsBody::CollisionListener& listener) { listener.contactProcessCallback(first); });
    }
}

bool cPhysicsWorld::castRay(const ZeVector3& from, const ZeVector3& to, u32 filterWord,
                            bool shapeCollectionFiltering, cPhysicsRayHit& hit) const {
    struct Callback : public btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, const Filter* filter, u32 word, bool filterShapes)
            : ClosestRayResultCallback(a, b), mpFilter(filter), mWord(word), mFilterShapes(filterShapes) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const cPhysicsBody* body = bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return !mpFilter || !body || mpFilter->isRayBodyEnabled(mWord, *body);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const bool isPart = result.m_localShapeInfo != nullptr;
            if (isPart && mFilterShapes && mpFilter && !mpFilter->isRayShapeEnabled(mWord))
                return m_closestHitFraction;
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
    if (!callback.hasHit())
        return false;
    hit.mFraction = callback.m_closestHitFraction;
    hit.mpBody = bodyOf(callback.m_collisionObject);
    hit.mShapeKey = callback.mShapeKey;
    return true;
}
