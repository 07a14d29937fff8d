/*
 * Owns one physics world and puts a locked, unit-converting layer between game code and the
 * engine. Game positions are multiplied by `kToWorld` on the way in and by `kToGame` on the way
 * out. Bodies come from plain parameters, collision layouts, joint layouts or a stage pack, and
 * the ones built by the shape helpers all end in `addBody`, which leaves the world holding the
 * reference. Each frame `move` clears the contact table, steps the world, during which the
 * listeners fill the table, and then hands the records to their units. Destroying the world moves
 * surviving bodies to an orphan list, so pointers held by units stay usable until `removeBody`.
 */
#include "sHavok.h"
#include "GameShared.h"

#include "ZeMemory.h"
#include "cPhysicsModel.h"
#include "cPhysicsPack.h"
#include "cUnit.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVehicleData.h"
#include "rHavokVertexLayout.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

ZE_CLASS_DEFINE(HavokInfo, ZeObject, System)
ZE_CLASS_DEFINE(sHavok, cSystem, System)

sHavok* sHavok::spInstance = nullptr;

namespace {

// Lengths here are in world units (metres), so this is a 5 cm rounding on boxes, cylinders and
// hulls.
constexpr f32 kConvexRadius = 0.05f;
constexpr f32 kSmallRadius = 0.01f;
// Also the size of the stack array in `makeConvexBody`, so the point count has to be clamped to it
// before the copy.
constexpr u32 kHullMax = 64;
// Compared with a squared speed in game units: a side moving at (1, 0.9, 0) gives 1.81 and is
// slow, one at (1, 1.1, 0) gives 2.21 and is not.
constexpr f32 kSlowContact = 2.0f;
// Any one of these bits in the main system's flags is enough to stop the simulation in `move`.
constexpr u32 kFreezeFlags = 0x4000000 | 0x8000 | 0x80000;

ZeVector3 scaled(const ZeVector3& v, const ZeVector3& scale) {
    return {v.x * scale.x, v.y * scale.y, v.z * scale.z};
}

// Takes radians, applied in Z, X, Y order; callers with layout angles multiply by `kDegree` first.
ZeQuaternion quatOfAngles(const ZeVector3& angles) {
    ZeMatrix matrix = ZeMatrix::identity();
    matrix.setRotationZXY(angles);
    return matrixToQuat(matrix);
}

/// Keeps `value` unless it is 0 or less.
void fillIfEmpty(f32& value, f32 replacement) {
    if (value <= 0.0f)
        value = replacement;
}

// The caller's values win and the layout entry only fills the gaps. With a requested mass of 0 and
// an entry weight of 50 the body gets 50; with a requested mass of 10 it stays 10. A deliberate 0
// can therefore not be kept when the entry has a value.
void takeEntryValues(HavokInfo& info, const rHavokLinkCollisionLayout::LayoutInfo& entry) {
    fillIfEmpty(info.mMass, entry.mWeight);
    fillIfEmpty(info.mLinearDamping, entry.mLDamp);
    fillIfEmpty(info.mAngularDamping, entry.mADamp);
    fillIfEmpty(info.mFriction, entry.mFric);
    fillIfEmpty(info.mRestitution, entry.mRest);
}

/// Runs `step` on `body` under `havok`'s lock; nothing without a body.
template <class F>
void lockedBody(sHavok& havok, cPhysicsBody* body, F step) {
    // Because of this early return the getters built on this helper leave their output argument
    // untouched when the body is null, so callers should initialise it.
    if (!body)
        return;
    cSystemLock guard(havok);
    step(*body);
}

}  // namespace

HavokInfo::HavokInfo(const ZeVector3& position, const ZeVector3& scale, f32 mass, s32 userData, u32 flags,
                     f32 linearDamping, f32 angularDamping, f32 friction, f32 restitution, u32 filter)
    : mPosition(position), mScale(scale), mFlags(flags), mUserData(userData), mMass(mass),
      mLinearDamping(linearDamping), mAngularDamping(angularDamping), mFriction(friction),
      mRestitution(restitution), mFilter(filter) {}

// Contacts.

sHavok::ContactListener::ContactListener(cPhysicsBody* body, cUnit* unit, u32 contactKind, u32 userWord)
    : mpUnit(unit), mUserWord(userWord), mContactKind(contactKind) {
    // The listener registers for both kinds of event: collisions to gather contacts, and the
    // entity event to learn of the body's deletion, which is what ends the listener's own life.
    if (body) {
        body->addCollisionListener(this);
        body->addEntityListener(this);
    }
}

// Paired with the `operator delete` below: a block from `zeAlloc` must go back through `zeFree`,
// and `delete this` in `entityDeletedCallback` relies on that pairing.
void* sHavok::ContactListener::operator new(size_t size) { return zeAlloc(ZeHeapSlot::System, size, 16); }

void sHavok::ContactListener::operator delete(void* block) { zeFree(block); }

void sHavok::ContactListener::contactPointAddedCallback(const cPhysicsContactPoint& point) {
    record(point, false);
}

void sHavok::ContactListener::contactProcessCallback(const cPhysicsContactPoint& first) {
    record(first, true);
}

// The body owns the listener's lifetime in effect: nobody else keeps a pointer to it, so it
// unregisters and deletes itself here. Nothing may touch the listener after this call.
void sHavok::ContactListener::entityDeletedCallback(cPhysicsBody* body) {
    sHavok* havok = sHavok::spInstance;
    // The body may outlive the physics system, in which case there is no lock left to take and the
    // listener is only detached and deleted.
    if (havok)
        havok->lock();
    body->removeCollisionListener(this);
    body->removeEntityListener(this);
    // The lock belongs to the system and not to the listener, and it is released before the
    // listener destroys itself.
    if (havok)
        havok->unlock();
    delete this;
}

// One contact of the listened unit's body, gathered into the step's record of the body pair: the first hit
// fills the record, later ones count. A mesh side gives its triangle's material and no motion.
void sHavok::ContactListener::record(const cPhysicsContactPoint& point, bool process) {
    sHavok* havok = sHavok::spInstance;
    // A disabled unit gathers nothing, and its last report step does not advance either, so the
    // gap counted below goes on growing while it is disabled.
    if (!havok || !mpUnit || !mpUnit->isEnable())
        return;
    struct Side {
        u32 mMaterial = 0;
        f32 mMass = 0.0f;
        ZeVector3 mLinear;
        ZeVector3 mAngular;
    } side[2];
    // Steps since this listener last saw any contact, whatever the other body was. A contact at
    // step 10 followed by one at step 14 gives 4; a further callback within step 14 gives 0. The
    // mark is moved even when the contact is later dropped as slow.
    const s32 steps = s32(havok->mStepCounter) - s32(mLastReportStep);
    mLastReportStep = f32(havok->mStepCounter);
    // Tells which side is a mesh: 1 for the first body, 2 for the second, 0 when neither is.
    u32 meshFlags = 0;
    for (u32 i = 0; i < 2; ++i) {
        const cPhysicsBody* body = point.mpBody[i];
        if (!body)
            continue;
        // A mesh side has its material looked up by the triangle's shape key and cut to the low 16
        // bits, while another shape gives its whole user data word. Mass and velocities stay at 0
        // for the mesh.
        if (body->getShape()->getType() == cPhysicsKit::HK_SHAPE_MOPP) {
            side[i].mMaterial = havok->sideMaterial(body, point.mShapeKey[i]) & 0xFFFF;
            meshFlags = i == 0 ? 1 : 2;
        } else {
            side[i].mMaterial = havok->sideMaterial(body, point.mShapeKey[i]);
            side[i].mMass = body->getMass();
            // Linear velocity is turned into game units so that it matches the record's position
            // and the slow-contact limit; angular velocity has no length in it and is copied as it
            // is.
            side[i].mLinear = body->getLinearVelocity() * kToGame;
            side[i].mAngular = body->getAngularVelocity();
        }
    }
    // Slow contacts of the contact-process form are not recorded.
    if (process && lengthSq(side[0].mLinear) < kSlowContact && lengthSq(side[1].mLinear) < kSlowContact)
        return;
    // Looked up only after the slow test, because `findRecord` claims a table entry for a new pair
    // and a dropped contact would otherwise leave an empty record for `move` to hand out.
    ContactRecord* record = havok->findRecord(point.mpBody[0], point.mpBody[1]);
    if (!record)
        return;
    // Process contacts add their mesh bits on every hit, the first included, so a pair that
    // touches a mesh only in a later contact is still marked. Added points set the bits only when
    // they open the record.
    if (process)
        record->mMeshFlags |= meshFlags;
    // Relies on `move` having reset the record, since a count of 0 is what marks it as claimed but
    // not yet filled.
    if (record->mHitCount == 0) {
        // This decides who is told: `move` passes the record to this unit alone. When both bodies
        // have listeners, the one that reports first becomes the receiver and the other only
        // raises the hit count.
        record->mpUnit = mpUnit;
        record->mpBodyA = point.mpBody[0];
        record->mpBodyB = point.mpBody[1];
        record->mUserWord = mUserWord;
        if (!process)
            record->mMeshFlags = meshFlags;
        record->mStepsSinceReport = steps;
        record->mMaterialA = side[0].mMaterial;
        record->mMaterialB = side[1].mMaterial;
        record->mMassA = side[0].mMass;
        record->mMassB = side[1].mMass;
        record->mContactKind = mContactKind;
        record->mLinearVelocityA = side[0].mLinear;
        record->mLinearVelocityB = side[1].mLinear;
        record->mAngularVelocityA = side[0].mAngular;
        record->mAngularVelocityB = side[1].mAngular;
        record->mPosition = point.mPosition * kToGame;
    }
    ++record->mHitCount;
}

// Two bodies collide when their filter words share at least one bit: 0x3 and 0x6 share 0x2 and
// collide, 0x1 and 0x2 do not. A body with word 0 collides with nothing.
bool sHavok::CollisionFilter::isCollisionEnabled(const cPhysicsBody& a, const cPhysicsBody& b) const {
    return (a.getFilterWord() & b.getFilterWord()) != 0;
}

bool sHavok::CollisionFilter::isShapeCollectionEnabled(const cPhysicsBody& a, const cPhysicsBody& b) const {
    return (a.getFilterWord() & b.getFilterWord()) != 0;
}

// There is no body to compare with at this level, so the ray's word is tested against the general
// ray bit alone; the body's own word is tested in `isRayBodyEnabled`.
bool sHavok::CollisionFilter::isRayShapeEnabled(u32 rayFilterWord) const {
    return (rayFilterWord & kRayFilter) != 0;
}

bool sHavok::CollisionFilter::isRayBodyEnabled(u32 rayFilterWord, const cPhysicsBody& body) const {
    return (rayFilterWord & body.getFilterWord()) != 0;
}

// Life cycle.

sHavok::sHavok() {
    // Set before the world is made, because the contact listeners find the system through this
    // pointer.
    spInstance = this;
    mIsMultiThread = 1;
    // `createJointBodies` may read the frame of a parent joint that no entry has written yet;
    // identity makes that a frame without turn or offset.
    for (ZeMatrix& frame : mJointFrame)
        frame = ZeMatrix::identity();
    // The engine has to be started before the first shape or world is created, and the destructor
    // shuts it down only after the last one is gone.
    cPhysicsKit::startup();
    createWorld();
}

// The order matters: bodies first, then the world, then the bodies units never gave back, then the
// filter the world pointed to, and the engine last.
sHavok::~sHavok() {
    removeStageBodies();
    // The resource system may already have been destroyed at shutdown, in which case there is
    // nothing to hand the two resources back to.
    if (sResource* resources = sResource::spInstance) {
        resources->release(mpStageCollision);
        resources->release(mpStageMaterial);
    }
    mpStageCollision = mpStageMaterial = nullptr;
    for (cPhysicsBody*& body : mpBoundary)
        removeBody(&body);
    destroyWorld();
    // `destroyWorld` took one reference for each of these bodies; it is dropped here for the ones
    // that no unit passed to `removeBody`.
    for (cPhysicsBody* body : mOrphanBodies)
        body->removeReference();
    mOrphanBodies.clear();
    delete mpFilter;
    mpFilter = nullptr;
    cPhysicsKit::shutdown();
    // Cleared only if it still names this object, so destroying an older instance does not unhook
    // a newer one.
    if (spInstance == this)
        spInstance = nullptr;
}

// The world once, with six fixed walls that close it about 15 km out on every side.
void sHavok::createWorld() {
    // Set before the early return on purpose of effect: calling this while a `cleanup` countdown
    // is running makes the existing world active again, and `move` then steps it instead of
    // counting down.
    mIsWorldActive = 1;
    if (mpWorld)
        return;
    cPhysicsWorld::Settings settings;
    settings.mSolverType = cPhysicsKit::SOLVER_TYPE_4ITERS_MEDIUM;
    settings.mWorldSize = 15000.0f;
    settings.mGravity = ZeVector3(0.0f, -9.8f, 0.0f);
    // In metres, like the other settings here, so contacts are looked for up to 10 cm apart.
    settings.mCollisionTolerance = 0.1f;
    settings.mEnableDeactivation = false;
    settings.mBorderBehaviour = cPhysicsKit::BROADPHASE_BORDER_FIX_ENTITY;
    if (!startWorld(settings))
        return;

    // Half extents and centres are in game units and are converted by `createBoxBody`. The wall at
    // x = 1499700 with a half thickness of 200 has its inner face at 1499500, that is 14995 m,
    // just inside the world size of 15000 m.
    struct Boundary {
        ZeVector3 mHalf;
        ZeVector3 mCentre;
    };
    static const Boundary kBoundary[6] = {
        {{1499900, 200, 1499900}, {0, 1499700, 0}},  {{1499900, 200, 1499900}, {0, -1499700, 0}},
        {{200, 1499900, 1499900}, {-1499700, 0, 0}}, {{200, 1499900, 1499900}, {1499700, 0, 0}},
        {{1499900, 1499900, 200}, {0, 0, -1499700}}, {{1499900, 1499900, 200}, {0, 0, 1499700}},
    };
    // The flag value 2 selects the fixed motion type in `fillBodyInfo`, so the walls do not move
    // and the mass given here does not make them fall.
    for (u32 i = 0; i < 6; ++i)
        mpBoundary[i] =
            createBoxBody(0, kBoundary[i].mHalf, 100000.0f, kBoundary[i].mCentre, 2, 0.1f, 0.05f, 0.5f, 0.4f);
}

bool sHavok::startWorld(const cPhysicsWorld::Settings& settings) {
    mpWorld = cPhysicsWorld::create(settings);
    if (!mpWorld)
        return false;
    // The filter is made once and reused by every later world; `destroyWorld` leaves it alone and
    // the destructor deletes it.
    if (!mpFilter)
        mpFilter = new CollisionFilter;
    mpWorld->setFilter(mpFilter);
    return true;
}

// Can be called again when the world is already gone: the stored pointers are null by then and
// each step finds nothing to do.
void sHavok::destroyWorld() {
    mIsWorldActive = 0;
    mDestroyCountdown = 0.0f;
    // Walls and stage bodies are removed before the sweep below, so that they do not land in the
    // orphan list.
    for (cPhysicsBody*& body : mpBoundary)
        removeBody(&body);
    removeStageBodies();
    if (mpWorld) {
        // What is left belongs to units.
        for (u32 i = 0; i < mpWorld->getBodyNum(); ++i) {
            cPhysicsBody* body = mpWorld->getBody(i);
            // The extra reference keeps the body alive when the world drops its own. The unit's
            // pointer therefore stays valid, and its later `removeBody` call finds the body in the
            // orphan list and releases it.
            body->addReference();
            mOrphanBodies.push_back(body);
        }
    }
    delete mpWorld;
    mpWorld = nullptr;
}

// Only marks the world for destruction. The delay leaves units some frames in which to remove
// their bodies from the world in the normal way.
void sHavok::cleanup() {
    mIsWorldActive = 0;
    mDestroyCountdown = 2.0f;
}

// An inactive world is destroyed two frames after `cleanup`. The contacts are gathered afresh each step and
// handed to their units after it; nothing moves while the game is frozen.
void sHavok::move() {
    const f32 delta = sVelderMain::getStepDelta();
    if (!mIsWorldActive) {
        if (mDestroyCountdown > 0.0f) {
            // Counted in frame steps and not in calls: with a delta of 0.5 the countdown of 2
            // takes four calls.
            mDestroyCountdown -= delta;
            if (mDestroyCountdown <= 0.0f)
                destroyWorld();
        }
        return;
    }
    const sVelderMain* main = sVelderMain::getInstance();
    // Leaving here keeps the last step's records and the step counter as they are, so a pause does
    // not lengthen the gap that listeners measure between reports.
    if (!mpWorld || (main && (main->mSystemFlag & kFreezeFlags)))
        return;
    // Only the entries used last time need a reset. It brings the hit counts back to their start
    // value, on which `record` depends to recognise the first hit.
    for (u32 i = 0; i < mContactNum; ++i)
        mContact[i] = {};
    mContactNum = 0;
    // Raised before the step, because listeners running inside it stamp their reports with the new
    // number.
    ++mStepCounter;
    // The delta is in frames and the engine wants seconds: a delta of 1 advances the world by 1 /
    // `kFps`.
    mpWorld->step(delta / kFps);
    // The units are told after the step has ended, so a handler can move, create or remove bodies
    // without doing so from within the engine's own callbacks. A unit without a physics model is
    // passed over.
    for (u32 i = 0; i < mContactNum; ++i) {
        if (cPhysicsModel* model = cPhysicsModel::of(mContact[i].mpUnit))
            model->onPhysicsContact(&mContact[i], mStepCounter);
    }
}

// Stage data.

bool sHavok::loadPhysicsData(const void* data, u32 size) {
    if (!data)
        return false;
    cPhysicsPack pack;
    if (!pack.open(data, size)) {
        // The reason and the offset in the pack are kept for whoever asks why loading failed; the
        // next pack that opens clears them.
        mpPackError = pack.getError();
        mPackErrorOffset = pack.getErrorOffset();
        return false;
    }
    mpPackError = nullptr;
    mPackErrorOffset = 0;
    // Held to the end. `removeBody` and `createBoxBody` take the same lock again further down, so
    // it has to allow nested locking by one thread.
    cSystemLock guard(*this);
    // The pack's world settings count only when no world exists; an existing world keeps its own
    // gravity and size. A world started from the pack does not get the six walls, which
    // `createWorld` alone adds.
    if (!mpWorld) {
        if (const cPhysicsPack::World* world = pack.getWorld()) {
            cPhysicsWorld::Settings settings;
            settings.mGravity = ZeVector3(world->mGravity.x, world->mGravity.y, world->mGravity.z);
            settings.mWorldSize = world->mWorldSize;
            settings.mCollisionTolerance = world->mCollisionTolerance;
            settings.mSolverIterations = world->mSolverIterations;
            settings.mEnableDeactivation = world->mEnableDeactivation != 0;
            settings.mBorderBehaviour = world->mBorderBehaviour;
            mIsWorldActive = 1;
            startWorld(settings);
        } else {
            createWorld();
        }
    }
    if (!mpWorld)
        return false;
    // Every body is built before any goes in, so a pack that fails adds nothing.
    cPhysicsBody* built[kStageSystemNum][4] = {};
    for (u32 i = 0; i < pack.getSystemNum(); ++i) {
        for (u32 j = 0; j < pack.getBodyNum(i); ++j) {
            built[i][j] = makePackBody(pack, i, j);
            if (built[i][j])
                continue;
            // None of these bodies has entered the world yet, so the reference from their creation
            // is the only one and dropping it destroys them.
            for (auto& row : built) {
                for (cPhysicsBody* body : row) {
                    if (body)
                        body->removeReference();
                }
            }
            mpPackError = "a shape the engine cannot build";
            mPackErrorOffset = pack.getBody(i, j).mShape.raw();
            return false;
        }
    }
    for (u32 i = 0; i < pack.getSystemNum(); ++i) {
        mpStageSystem[i] = &pack.getSystem(i);
        for (u32 j = 0; j < pack.getBodyNum(i); ++j) {
            // Replaces what an earlier pack left in this place. Places the new pack does not fill
            // keep their body until `removeStageBodies`.
            removeBody(&mpStageBody[i][j]);
            mpStageBody[i][j] = built[i][j];
            // Stage bodies carry just the general ray bit, so they meet only bodies and rays whose
            // own word includes it. It is set before the body enters the world so that the first
            // pair tests already see it.
            built[i][j]->setFilterWord(kRayFilter);
            mpWorld->addBody(built[i][j]);
            // From here on the world holds the only reference; `mpStageBody` is a plain pointer
            // through which the body can be removed later.
            built[i][j]->removeReference();
        }
    }
    return true;
}

// Builds a body of a stage pack already checked by `cPhysicsPack::open`; a list whose child cannot be built
// gives no body. Quaternions are normalised as they are read.
cPhysicsBody* sHavok::makePackBody(const cPhysicsPack& pack, u32 system, u32 index) {
    // Turns a shape record into an engine shape and calls itself for the children of a list. Sizes
    // are passed on unconverted, because the pack is already in world units. The caller owns the
    // reference of the shape it gets.
    struct Builder {
        const cPhysicsPack& mPack;
        cPhysicsShape* make(Off32<cPhysicsPack::Shape> offset) const {
            switch (mPack.get<cPhysicsPack::Shape>(offset).mType) {
            case cPhysicsPack::SHAPE_SPHERE:
                return cPhysicsShape::createSphere(mPack.get<cPhysicsPack::Sphere>(offset).mRadius);
            case cPhysicsPack::SHAPE_BOX: {
                const auto& box = mPack.get<cPhysicsPack::Box>(offset);
                return cPhysicsShape::createBox(vector(box.mHalfExtents), box.mConvexRadius);
            }
            case cPhysicsPack::SHAPE_CAPSULE: {
                const auto& capsule = mPack.get<cPhysicsPack::Capsule>(offset);
                return cPhysicsShape::createCapsule(vector(capsule.mA), vector(capsule.mB), capsule.mRadius);
            }
            case cPhysicsPack::SHAPE_CONVEX: {
                const auto& convex = mPack.get<cPhysicsPack::Convex>(offset);
                const ZeFloat4* vertex = mPack.get(convex.mVertex, convex.mVertexNum);
                // The stride steps over the fourth float of each vertex, and the convex radius of
                // 0 keeps the hull exactly at its points.
                return cPhysicsShape::createConvexVertices(&vertex->x, convex.mVertexNum, sizeof(ZeFloat4),
                                                           0.0f);
            }
            case cPhysicsPack::SHAPE_MESH: {
                const auto& mesh = mPack.get<cPhysicsPack::Mesh>(offset);
                return cPhysicsShape::createMesh(
                    &mPack.get(mesh.mVertex, mesh.mVertexNum)->x, mesh.mVertexNum,
                    mPack.get(mesh.mTriangle, mesh.mTriangleNum)->mIndex, mesh.mTriangleNum);
            }
            // Whatever is not one of the types above is read as a list, which is why the pack has
            // to have been checked first.
            default: {
                const auto& list = mPack.get<cPhysicsPack::List>(offset);
                const cPhysicsPack::Child* child = mPack.get(list.mChild, list.mChildNum);
                std::vector<cPhysicsShape*> children;
                for (u32 i = 0; i < list.mChildNum; ++i) {
                    cPhysicsShape* shape = make(child[i].mShape);
                    cPhysicsShape* placed = cPhysicsShape::createTransform(
                        shape, vector(child[i].mTranslation), rotation(child[i].mRotation));
                    // The placed shape holds its own reference to the child, so the one from
                    // `make` is given up here, whether or not the placing worked.
                    if (shape)
                        shape->removeReference();
                    if (!placed)
                        break;
                    children.push_back(placed);
                }
                // A child that failed ended the loop early and left fewer shapes than the list
                // declares, which is how the failure is noticed here.
                cPhysicsShape* result = children.size() == list.mChildNum
                                            ? cPhysicsShape::createList(children.data(), list.mChildNum)
                                            : nullptr;
                // Needed in both outcomes: a finished list keeps its own references, and without a
                // list this frees the children made so far.
                for (cPhysicsShape* shape : children)
                    shape->removeReference();
                return result;
            }
            }
        }
        static ZeVector3 vector(const ZeFloat3& v) { return ZeVector3(v.x, v.y, v.z); }
        static ZeQuaternion rotation(const ZeFloat4& q) {
            // For example (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1). The length is a
            // divisor, so four zeros must not reach this point.
            const f32 scale = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            return ZeQuaternion(q.x * scale, q.y * scale, q.z * scale, q.w * scale);
        }
    };
    const cPhysicsPack::Body& record = pack.getBody(system, index);
    cPhysicsBodyInfo info;
    info.mpShape = Builder{pack}.make(record.mShape);
    if (!info.mpShape)
        return nullptr;
    // The user data goes on the shape and not on the body, because `sideMaterial` reads the
    // material from the shape.
    info.mpShape->setUserData(record.mUserData);
    info.mPosition = Builder::vector(record.mPosition);
    info.mRotation = Builder::rotation(record.mRotation);
    info.mMass = record.mMass;
    info.mLinearDamping = record.mLinearDamping;
    info.mAngularDamping = record.mAngularDamping;
    info.mFriction = record.mFriction;
    info.mRestitution = record.mRestitution;
    info.mMotionType = record.mMotionType;
    cPhysicsBody* body = cPhysicsBody::create(info);
    // Dropped even when no body was made, so the shape cannot be left behind.
    info.mpShape->removeReference();
    return body;
}

void sHavok::removeStageBodies() {
    cSystemLock guard(*this);
    for (auto& row : mpStageBody) {
        for (cPhysicsBody*& body : row)
            removeBody(&body);
    }
    for (const void*& system : mpStageSystem)
        system = nullptr;
}

// Bodies.

void sHavok::removeBody(cPhysicsBody** body) {
    // Takes the address of the caller's pointer and always leaves it null, so calling it twice is
    // harmless and a unit need not know whether the world still exists.
    if (!body || !*body)
        return;
    cSystemLock guard(*this);
    // Orphans are looked for first, since their world is gone and the only thing left to do is to
    // drop the reference `destroyWorld` took. A body of the present world is removed from it
    // instead.
    if (const auto orphan = std::find(mOrphanBodies.begin(), mOrphanBodies.end(), *body);
        orphan != mOrphanBodies.end()) {
        mOrphanBodies.erase(orphan);
        (*body)->removeReference();
    } else if (mpWorld && (*body)->getWorld() == mpWorld) {
        mpWorld->removeBody(*body);
    }
    *body = nullptr;
}

void sHavok::setBodyRotation(const ZeQuaternion& rotation, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) { b.setRotation(rotation); });
}

void sHavok::setBodyPositionOnly(const ZeVector3& position, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) { b.setPosition(position * kToWorld); });
}

void sHavok::setBodyPosition(const ZeVector3& position, const ZeQuaternion& rotation, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) {
        b.setPosition(position * kToWorld);
        b.setRotation(rotation);
    });
}

void sHavok::setCenterOfMass(const ZeVector3& point, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) { b.setCenterOfMass(point * kToWorld); });
}

// Uses the same numbering as the motion bits in `fillBodyInfo`: 0 dynamic, 1 keyframed, 2 fixed. A
// larger value is ignored.
void sHavok::setMotionType(u32 kind, cPhysicsBody* body) {
    static constexpr u32 kMotion[3] = {cPhysicsKit::MOTION_DYNAMIC, cPhysicsKit::MOTION_KEYFRAMED,
                                       cPhysicsKit::MOTION_FIXED};
    if (kind <= 2)
        lockedBody(*this, body, [&](cPhysicsBody& b) { b.setMotionType(kMotion[kind]); });
}

void sHavok::setAngularVelocity(const ZeVector3& velocity, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) {
        // A sleeping body is woken first, so that the new velocity takes effect in the next step;
        // the linear velocity, impulse and force calls do the same.
        b.activate();
        b.setAngularVelocity(velocity);
    });
}

// The velocity is passed on in world units, metres per second, without the conversion that
// positions get. `getLinearVelocity` returns it in the same unit.
void sHavok::setLinearVelocity(const ZeVector3& velocity, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) {
        b.activate();
        b.setLinearVelocity(velocity);
    });
}

void sHavok::applyLinearImpulse(const ZeVector3& impulse, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) {
        b.activate();
        b.applyLinearImpulse(impulse);
    });
}

void sHavok::applyForce(const ZeVector3& force, const ZeVector3& point, f32 timeStep, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) {
        b.activate();
        // Only the point of attack is a game position and gets converted; the force itself is in
        // the engine's units.
        b.applyForce(timeStep, force, point * kToWorld);
    });
}

void sHavok::keyframeBody(const ZeVector3& position, const ZeQuaternion& rotation, cPhysicsBody* body) {
    // `kFps` stands for the inverse of the time step: the body is given the velocities that carry
    // it to the pose within one frame, instead of being set there, so it can push other bodies on
    // its way.
    lockedBody(*this, body,
               [&](cPhysicsBody& b) { b.applyHardKeyFrame(position * kToWorld, rotation, kFps); });
}

void sHavok::getBodyRotation(ZeQuaternion& rotation, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) { rotation = b.getRotation(); });
}

void sHavok::getBodyPosition(ZeVector3& position, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) { position = b.getPosition() * kToGame; });
}

void sHavok::getBodyTransform(ZeVector3& position, ZeQuaternion& rotation, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) {
        position = b.getPosition() * kToGame;
        rotation = b.getRotation();
    });
}

void sHavok::getLinearVelocity(ZeVector3& velocity, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) { velocity = b.getLinearVelocity(); });
}

void sHavok::getAngularVelocity(ZeVector3& velocity, cPhysicsBody* body) {
    lockedBody(*this, body, [&](cPhysicsBody& b) { velocity = b.getAngularVelocity(); });
}

bool sHavok::addContactListener(cPhysicsBody* body, cUnit* unit, u32 contactKind, u32 userWord) {
    cSystemLock guard(*this);
    // The pointer is deliberately not kept: the listener hangs on the body and deletes itself with
    // it. Each call adds another listener, so a body registered twice reports each contact twice.
    new ContactListener(body, unit, contactKind, userWord);
    return true;
}

// Finds or claims the step's record for a pair, in either order, so that contacts reported as A-B
// and B-A are counted together. The claimed record is still empty; `record` fills it.
sHavok::ContactRecord* sHavok::findRecord(cPhysicsBody* a, cPhysicsBody* b) {
    cSystemLock guard(*this);
    const u32 count = mContactNum;
    // The last entry is never handed out. Once the table is at this limit callers get null and
    // drop the contact for the rest of the step.
    if (count >= kContactMax - 1)
        return nullptr;
    for (u32 i = 0; i < count; ++i) {
        ContactRecord& record = mContact[i];
        if ((record.mpBodyA == a && record.mpBodyB == b) || (record.mpBodyA == b && record.mpBodyB == a))
            return &record;
    }
    ++mContactNum;
    // A new record takes the pair at once, so a later callback of the same step finds it.
    mContact[count].mpBodyA = a;
    mContact[count].mpBodyB = b;
    return &mContact[count];
}

void sHavok::setStageMaterials(const u32* materials, u32 count) {
    // The table is not copied, so it must stay in memory until it is replaced or set to null.
    mpMaterial = materials;
    mMaterialNum = materials ? count : 0;
}

u32 sHavok::sideMaterial(const cPhysicsBody* body, s32 shapeKey) const {
    if (!body)
        return 0;
    // On a mesh the shape key is the index of the triangle's material. A negative key, one past
    // the table or no table at all gives material 0.
    if (body->getShape()->getType() == cPhysicsKit::HK_SHAPE_MOPP)
        return mpMaterial && shapeKey >= 0 && u32(shapeKey) < mMaterialNum ? mpMaterial[shapeKey] : 0;
    return u32(body->getShape()->getUserData());
}

// Rays.

bool sHavok::isRayBlocked(const ZeVector3& from, const ZeVector3& to) {
    cSystemLock guard(*this);
    cPhysicsRayHit hit;
    return mpWorld && mpWorld->castRay(from * kToWorld, to * kToWorld, kRayFilter, false, hit);
}

// Without a world the point is left untouched, while a miss sets it to the end of the ray; both
// return false.
bool sHavok::castRayPoint(ZeVector3& point, const ZeVector3& from, const ZeVector3& to) {
    cSystemLock guard(*this);
    if (!mpWorld)
        return false;
    cPhysicsRayHit hit;
    if (!mpWorld->castRay(from * kToWorld, to * kToWorld, kRayFilter, false, hit)) {
        point = to;
        return false;
    }
    // The hit lies at a fraction of the ray: from y = 100 to y = -100 with a fraction of 0.25
    // gives 1 + (-2 * 0.25) = 0.5 m, which is 50 in game units.
    point = (from * kToWorld + (to - from) * kToWorld * hit.mFraction) * kToGame;
    return true;
}

// Returns -1 for a miss, otherwise the low 16 bits of the material that was hit. Without a world
// the result is 0, which looks the same as material 0, and the point is not written.
s32 sHavok::castRay(ZeVector3* point, const ZeVector3& from, const ZeVector3& to) {
    cSystemLock guard(*this);
    if (!mpWorld)
        return 0;
    cPhysicsRayHit hit;
    if (!mpWorld->castRay(from * kToWorld, to * kToWorld, kRayFilter, true, hit)) {
        if (point)
            *point = to;
        return -1;
    }
    if (point)
        *point = (from * kToWorld + (to - from) * kToWorld * hit.mFraction) * kToGame;
    return s32(sideMaterial(hit.mpBody, hit.mShapeKey) & 0xFFFF);
}

// Differs from `castRay` in the filter word, which limits what the ray can hit, and in returning
// the whole material word instead of its low 16 bits.
s32 sHavok::castRayFiltered(ZeVector3* point, const ZeVector3& from, const ZeVector3& to) {
    cSystemLock guard(*this);
    if (!mpWorld)
        return 0;
    cPhysicsRayHit hit;
    if (!mpWorld->castRay(from * kToWorld, to * kToWorld, kRayFilterStage, true, hit)) {
        if (point)
            *point = to;
        return -1;
    }
    if (point)
        *point = (from * kToWorld + (to - from) * kToWorld * hit.mFraction) * kToGame;
    return s32(sideMaterial(hit.mpBody, hit.mShapeKey));
}

// Builders.

namespace {

// Scale and collision filter are not among the parameters and keep the defaults of `HavokInfo`;
// callers that need others use the functions that take an info directly.
HavokInfo makeInfo(s32 userData, f32 mass, const ZeVector3& position, u32 flags, f32 linearDamping,
                   f32 angularDamping, f32 friction, f32 restitution) {
    HavokInfo info;
    info.mPosition = position;
    info.mMass = mass;
    info.mUserData = userData;
    info.mFlags = flags;
    info.mLinearDamping = linearDamping;
    info.mAngularDamping = angularDamping;
    info.mFriction = friction;
    info.mRestitution = restitution;
    return info;
}

}  // namespace

cPhysicsBody* sHavok::createSphereBody(s32 userData, f32 radius, f32 mass, const ZeVector3& position,
                                       u32 flags, f32 linearDamping, f32 angularDamping, f32 friction,
                                       f32 restitution) {
    cSystemLock guard(*this);
    return makeSphereBody(radius, makeInfo(userData, mass, position, flags, linearDamping, angularDamping,
                                           friction, restitution));
}

cPhysicsBody* sHavok::createSphereBodyFromInfo(f32 radius, const HavokInfo& info) {
    cSystemLock guard(*this);
    return makeSphereBody(radius, info);
}

cPhysicsBody* sHavok::createBoxBody(s32 userData, const ZeVector3& halfExtents, f32 mass,
                                    const ZeVector3& position, u32 flags, f32 linearDamping,
                                    f32 angularDamping, f32 friction, f32 restitution) {
    cSystemLock guard(*this);
    return makeBoxBody(
        halfExtents,
        makeInfo(userData, mass, position, flags, linearDamping, angularDamping, friction, restitution), {});
}

cPhysicsBody* sHavok::createCapsuleBody(s32 userData, const ZeVector3& a, const ZeVector3& b, f32 radius,
                                        f32 mass, const ZeVector3& position, u32 flags, f32 linearDamping,
                                        f32 angularDamping, f32 friction, f32 restitution) {
    cSystemLock guard(*this);
    return makeCapsuleBody(
        a, b, radius,
        makeInfo(userData, mass, position, flags, linearDamping, angularDamping, friction, restitution), {});
}

cPhysicsBody* sHavok::createConvexBody(s32 userData, const rHavokVertexLayout* layout, f32 mass,
                                       const ZeVector3& position, const ZeVector3& rotation, u32 flags,
                                       f32 linearDamping, f32 angularDamping, f32 friction, f32 restitution) {
    cSystemLock guard(*this);
    return makeConvexBody(
        layout, rotation,
        makeInfo(userData, mass, position, flags, linearDamping, angularDamping, friction, restitution));
}

cPhysicsBody* sHavok::createShapeBody(s32 userData, const rHavokLinkCollisionLayout* layout, f32 mass,
                                      const ZeVector3& position, const ZeVector3& rotation, u32 flags,
                                      f32 linearDamping, f32 angularDamping, f32 friction, f32 restitution) {
    cSystemLock guard(*this);
    return makeLayoutBody(
        layout, rotation,
        makeInfo(userData, mass, position, flags, linearDamping, angularDamping, friction, restitution));
}

cPhysicsBody* sHavok::createShapeBodyFromInfo(const rHavokLinkCollisionLayout* layout,
                                              const ZeVector3& rotation, const HavokInfo& info) {
    cSystemLock guard(*this);
    return makeLayoutBody(layout, rotation, info);
}

// The motion type and quality follow the info's motion bits; a critical dynamic body gets the higher quality.
void sHavok::fillBodyInfo(cPhysicsBodyInfo& body, cPhysicsShape* shape, const HavokInfo& info,
                          const ZeVector3& position, const ZeVector3& rotation) {
    // `shape` must not be null, since it is written to and asked for its type below. Position is
    // expected in world units and rotation in radians.
    body.mpShape = shape;
    body.mPosition = position;
    body.mRotation = quatOfAngles(rotation);
    body.mMass = info.mMass;
    body.mLinearDamping = info.mLinearDamping;
    body.mAngularDamping = info.mAngularDamping;
    body.mFriction = info.mFriction;
    body.mRestitution = info.mRestitution;
    shape->setUserData(info.mUserData);
    switch (info.mFlags & HavokInfo::MotionMask) {
    case 0:
        // Only a plain sphere gets the sphere inertia; boxes, capsules, hulls and compounds are
        // all treated as boxes.
        body.mMotionType = shape->getType() == cPhysicsKit::HK_SHAPE_SPHERE
                               ? cPhysicsKit::MOTION_SPHERE_INERTIA
                               : cPhysicsKit::MOTION_BOX_INERTIA;
        body.mQuality = (info.mFlags & HavokInfo::FlagCritical) ? 5 : 4;
        break;
    case 1:
        body.mMotionType = cPhysicsKit::MOTION_KEYFRAMED;
        body.mQuality = 2;
        break;
    case 2:
        body.mMotionType = cPhysicsKit::MOTION_FIXED;
        body.mQuality = 1;
        break;
    // The remaining value of the motion bits leaves motion type and quality as `cPhysicsBodyInfo`
    // sets them.
    default:
        break;
    }
    body.mSolverDeactivation = 1;
    if (info.mFlags & HavokInfo::FlagNeverDeactivate)
        body.mDeactivator = cPhysicsKit::DEACTIVATOR_NEVER;
}

// Takes over the caller's reference to the shape, whatever the outcome. The body returned is held
// by the world alone, so the pointer is good until the body is removed, and it must not be
// released by the caller.
cPhysicsBody* sHavok::addBody(cPhysicsBodyInfo& body, u32 filter) {
    cPhysicsShape* shape = body.mpShape;
    cPhysicsBody* result = mpWorld ? cPhysicsBody::create(body) : nullptr;
    if (result) {
        // Set before the body enters the world, so that it is not paired with bodies its filter
        // excludes.
        result->setFilterWord(filter);
        mpWorld->addBody(result);
        result->removeReference();
    }
    if (shape)
        shape->removeReference();
    return result;
}

cPhysicsBody* sHavok::makeSphereBody(f32 radius, const HavokInfo& info) {
    if (!mpWorld)
        return nullptr;
    // The small-radius flag replaces the requested radius altogether: a radius of 30 becomes 0.01
    // m instead of 0.3 m.
    const f32 r = (info.mFlags & HavokInfo::FlagSmallRadius) ? kSmallRadius : radius * kToWorld;
    cPhysicsBodyInfo body;
    fillBodyInfo(body, cPhysicsShape::createSphere(r), info, info.mPosition * kToWorld, {});
    return addBody(body, info.mFilter);
}

cPhysicsBody* sHavok::makeBoxBody(const ZeVector3& halfExtents, const HavokInfo& info,
                                  const ZeVector3& rotation) {
    if (!mpWorld)
        return nullptr;
    cPhysicsBodyInfo body;
    fillBodyInfo(body, cPhysicsShape::createBox(halfExtents * kToWorld, kConvexRadius), info,
                 info.mPosition * kToWorld, rotation);
    return addBody(body, info.mFilter);
}

cPhysicsBody* sHavok::makeCapsuleBody(const ZeVector3& a, const ZeVector3& b, f32 radius,
                                      const HavokInfo& info, const ZeVector3& rotation) {
    if (!mpWorld)
        return nullptr;
    const f32 r = (info.mFlags & HavokInfo::FlagSmallRadius) ? kSmallRadius : radius * kToWorld;
    cPhysicsBodyInfo body;
    fillBodyInfo(body, cPhysicsShape::createCapsule(a * kToWorld, b * kToWorld, r), info,
                 info.mPosition * kToWorld, rotation);
    return addBody(body, info.mFilter);
}

cPhysicsBody* sHavok::makeCylinderBody(const ZeVector3& a, const ZeVector3& b, f32 radius,
                                       const HavokInfo& info, const ZeVector3& rotation) {
    if (!mpWorld)
        return nullptr;
    // On a cylinder the small-radius flag shrinks only the rounding of the edges; the radius
    // itself stays as requested.
    const f32 convex = (info.mFlags & HavokInfo::FlagSmallRadius) ? kSmallRadius : kConvexRadius;
    cPhysicsBodyInfo body;
    fillBodyInfo(body, cPhysicsShape::createCylinder(a * kToWorld, b * kToWorld, radius * kToWorld, convex),
                 info, info.mPosition * kToWorld, rotation);
    return addBody(body, info.mFilter);
}

// A hull of the layout's first `kHullMax` points; fewer than three give no body.
cPhysicsBody* sHavok::makeConvexBody(const rHavokVertexLayout* layout, const ZeVector3& rotation,
                                     const HavokInfo& info) {
    if (!mpWorld || !layout)
        return nullptr;
    u32 count = layout->getInfoNum();
    if (count < 3)
        return nullptr;
    // With 100 points in the layout only the first 64 are used, which keeps the loop within
    // `points`.
    count = count < kHullMax ? count : kHullMax;
    alignas(16) f32 points[kHullMax][4];
    for (u32 i = 0; i < count; ++i) {
        const ZeVector4& p = layout->getInfo(i)->mInfo.mSetPos;
        points[i][0] = p.x * kToWorld;
        points[i][1] = p.y * kToWorld;
        points[i][2] = p.z * kToWorld;
        points[i][3] = p.w * kToWorld;
    }
    const f32 convex = (info.mFlags & HavokInfo::FlagSmallRadius) ? kSmallRadius : kConvexRadius;
    // The stride of 16 bytes matches the four floats of a row, so the engine steps over the fourth
    // one.
    cPhysicsShape* shape = cPhysicsShape::createConvexVertices(&points[0][0], count, 16, convex);
    // Points from which no hull can be built end here, before `fillBodyInfo` would use the shape.
    if (!shape)
        return nullptr;
    cPhysicsBodyInfo body;
    fillBodyInfo(body, shape, info, info.mPosition * kToWorld, rotation);
    return addBody(body, info.mFilter);
}

cPhysicsBody* sHavok::makeLayoutBody(const rHavokLinkCollisionLayout* layout, const ZeVector3& rotation,
                                     const HavokInfo& source) {
    if (!mpWorld || !layout || layout->getInfoNum() == 0)
        return nullptr;
    const u32 count = layout->getInfoNum();
    const ZeVector3& scale = source.mScale;
    // A copy, because the entry's values are filled into it and the caller's info is constant.
    HavokInfo info = source;
    // One entry is a body of its own shape; a box takes 80 % of its size.
    if (count == 1) {
        const rHavokLinkCollisionLayout::LayoutInfo& entry = *layout->getInfo(0);
        takeEntryValues(info, entry);
        // Radii follow the y scale alone, since a sphere or capsule cannot be stretched
        // differently per axis. These sizes are still in game units; the shape helpers convert
        // them.
        const f32 r = entry.mRadius * scale.y;
        const ZeVector3 p = scaled(entry.mSize, scale);
        const ZeVector3 q = scaled(entry.mSize2, scale);
        switch (entry.mShape) {
        case rHavokLinkCollisionLayout::ShapeSphere:
            return makeSphereBody(r, info);
        case rHavokLinkCollisionLayout::ShapeCapsule:
            return makeCapsuleBody(p, q, r, info, rotation);
        case rHavokLinkCollisionLayout::ShapeCylinder:
            return makeCylinderBody(p, q, entry.mRadius, info, rotation);
        case rHavokLinkCollisionLayout::ShapeBox:
            // With a size of 100 and scale 1 the half extent becomes 80, or 0.8 m. The absolute
            // value allows for sizes or scales that are negative.
            return makeBoxBody({0.8f * std::abs(p.x), 0.8f * std::abs(p.y), 0.8f * std::abs(p.z)}, info,
                               rotation);
        default:
            return nullptr;
        }
    }

    // A compound: every entry a child of one list, entry 0 at the body's origin.
    std::vector<cPhysicsShape*> children;
    children.reserve(count);
    ZeVector3 position = info.mPosition;
    bool isValid = true;
    for (u32 i = 0; i < count && isValid; ++i) {
        const rHavokLinkCollisionLayout::LayoutInfo& entry = *layout->getInfo(i);
        // Unlike the single-entry case the sizes are converted here, because the shapes are
        // created directly and not through the body helpers.
        const f32 r = entry.mRadius * scale.y * kToWorld;
        const ZeVector3 p = scaled(entry.mSize, scale) * kToWorld;
        const ZeVector3 q = scaled(entry.mSize2, scale) * kToWorld;
        cPhysicsShape* child = nullptr;
        switch (entry.mShape) {
        case rHavokLinkCollisionLayout::ShapeSphere:
            child = cPhysicsShape::createSphere(r);
            break;
        case rHavokLinkCollisionLayout::ShapeCapsule:
            child = cPhysicsShape::createCapsule(p, q, r);
            break;
        case rHavokLinkCollisionLayout::ShapeCylinder:
            child = cPhysicsShape::createCylinder(p, q, r, kConvexRadius);
            break;
        case rHavokLinkCollisionLayout::ShapeBox:
            child = cPhysicsShape::createBox(p, kConvexRadius);
            break;
        default:
            // An unknown shape rejects the whole layout: the loop ends, no list is made, and the
            // children built so far are released below.
            isValid = false;
            continue;
        }
        const ZeVector3 offset = scaled(entry.mSetPos, scale);
        if (i == 0) {
            // Entry 0 goes into the list unplaced, so the body itself is moved by that entry's
            // offset: a position of y = 100 and an offset of 20 put the body at 120. The entry
            // also supplies the mass and damping the caller left open.
            position += offset;
            takeEntryValues(info, entry);
            children.push_back(child);
            continue;
        }
        // A set flag of 0 means that the entry has no turn of its own, and the cheaper translation
        // is enough; otherwise its angles are read as degrees.
        cPhysicsShape* wrapper = entry.mSetFlag == 0
                                     ? cPhysicsShape::createTranslate(child, offset * kToWorld)
                                     : cPhysicsShape::createTransform(child, offset * kToWorld,
                                                                      quatOfAngles(entry.mSetAng * kDegree));
        // The wrapper now holds the child. Entry 0 skips this step, so its own reference is the
        // one released with the list below.
        child->removeReference();
        children.push_back(wrapper);
    }
    cPhysicsShape* list =
        isValid ? cPhysicsShape::createList(children.data(), u32(children.size())) : nullptr;
    // The list has its own references by now; if there is no list, this destroys the shapes.
    for (cPhysicsShape* child : children)
        child->removeReference();
    if (!list)
        return nullptr;
    cPhysicsBodyInfo body;
    fillBodyInfo(body, list, info, position * kToWorld, rotation);
    return addBody(body, info.mFilter);
}

// Joint bodies.

namespace {

ZeVector3 xyz(const ZeVector4& v) { return {v.x, v.y, v.z}; }
ZeVector4 xyzw(const ZeVector3& v) { return {v.x, v.y, v.z, 0.0f}; }

/// `v` in the space of a body whose world rotation is `rotation`: v times the transposed rotation.
ZeVector3 intoBody(const ZeVector3& v, const ZeQuaternion& rotation) {
    // Negating the vector part inverts a rotation only when the quaternion has unit length, so
    // body rotations must be normalised.
    const ZeQuaternion inverse(-rotation.x, -rotation.y, -rotation.z, rotation.w);
    return transformVector(v, quatToMatrix(inverse));
}

/// Unit length; a vector shorter than the epsilon stays as it is.
ZeVector3 havokUnit(const ZeVector3& v) {
    const f32 len = length(v);
    return len > kZeEpsilon ? v * (1.0f / len) : v;
}

/// The rotation of `angle` radians about the unit `axis`.
ZeMatrix axisMatrix(const ZeVector3& axis, f32 angle) {
    const f32 s = std::sin(angle * 0.5f);
    return quatToMatrix(ZeQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)));
}

}  // namespace

// Builds one body per layout entry and joins it to its parent's body. `bodies` needs room for
// every entry and is indexed like the layout. Parents have to come before their children, because
// a child reads the frame and the body its parent has just been given. Entries that are passed
// over leave their place in `bodies` as it was.
bool sHavok::createJointBodies(cPhysicsModel* physics, const rHavokConstraintLayout* layout,
                               cPhysicsBody** bodies) {
    if (!mpWorld || !layout || !physics || !bodies)
        return false;
    cSystemLock guard(*this);
    uModel* model = physics->asModelUnit();
    const ZeVector3 scale = model->getScale();
    const u32 count = layout->getInfoNum();
    for (u32 i = 0; i < count; ++i) {
        const rHavokConstraintLayout::LayoutInfo& entry = *layout->getInfo(i);
        const s32 joint = entry.mReference;
        if (entry.mShape < rHavokConstraintLayout::ShapeSphere ||
            entry.mShape > rHavokConstraintLayout::ShapeBox)
            continue;
        // A constrained body hangs on its parent's joint frame, while an unconstrained one takes
        // the model's current joint matrix or, without a joint, stands at its set position.
        const bool isConstrained = entry.mConstraint != rHavokConstraintLayout::ConstraintNone;
        // The frame table has 64 entries: a body on a joint past them has no frame to keep.
        if (joint >= s32(kJointFrameNum) || (isConstrained && joint < 0))
            continue;
        if (joint >= 0 && !physics->isJointOn(joint))
            continue;

        // The entry's frame and the body's position.
        const bool hasParent = entry.mParent >= 0 && u32(entry.mParent) < count;
        ZeMatrix frame = ZeMatrix::identity();
        ZeVector3 position = scaled(entry.mSetPos, scale);
        if (isConstrained) {
            const s32 parentJoint = hasParent ? layout->getInfo(u32(entry.mParent))->mReference : -1;
            // Without a usable parent joint the pivot is taken as it stands, relative to the
            // origin.
            const ZeMatrix parentFrame = parentJoint >= 0 && parentJoint < s32(kJointFrameNum)
                                             ? mJointFrame[parentJoint]
                                             : ZeMatrix::identity();
            ZeMatrix rotation;
            model->getJointRotation(rotation, u32(joint));
            ZeMatrix parentRotation = parentFrame;
            // The parent's translation is cleared so that the product below combines only the
            // turns; the position comes from the pivot, carried through the complete parent frame.
            parentRotation.setRow(3, ZeVector3(), 1.0f);
            frame = rotation * parentRotation;
            frame.setRow(3, transformPoint(scaled(entry.mPivot, scale), parentFrame), 1.0f);
            // Stored for entries further down that name this one as their parent.
            mJointFrame[joint] = frame;
        } else if (joint >= 0) {
            model->getJointMatrix(frame, u32(joint));
            mJointFrame[joint] = frame;
        }
        // Without a joint the frame is still identity, and the scaled set position is used
        // directly.
        if (joint >= 0 || isConstrained)
            position = transformPoint(scaled(entry.mSetPos, scale), frame);

        HavokInfo info;
        info.mPosition = position;
        info.mUserData = s32(physics->mCharMaterial);
        info.mMass = entry.mMass;
        info.mLinearDamping = entry.mLinearDamping;
        info.mAngularDamping = entry.mAngularDamping;
        info.mFriction = entry.mFriction;
        info.mRestitution = entry.mRestitution;
        info.mFlags = 0;
        // Drops the body of an earlier call for this entry, so the function can be run again on
        // the same array. The place is refilled even if the new body cannot be made, and then
        // holds null.
        removeBody(&bodies[i]);
        const ZeVector3 a = scaled(entry.mSize, scale);
        const ZeVector3 b = scaled(entry.mSize2, scale);
        const f32 radius = entry.mRadius * scale.x;
        cPhysicsBody* body = nullptr;
        switch (entry.mShape) {
        case rHavokConstraintLayout::ShapeSphere:
            body = makeSphereBody(radius, info);
            break;
        case rHavokConstraintLayout::ShapeCapsule:
            body = makeCapsuleBody(a, b, radius, info, {});
            break;
        case rHavokConstraintLayout::ShapeCylinder:
            body = makeCylinderBody(a, b, radius, info, {});
            break;
        default:
            body = makeBoxBody(a, info, {});
            break;
        }
        bodies[i] = body;
        if (!body)
            continue;

        // The frame's rotation without the model's scale.
        ZeMatrix rotation = frame;
        // Each axis row is divided by its scale: with a scale of 2, a row of (2, 0, 0) becomes (1,
        // 0, 0). No component of the model's scale may be 0.
        const f32 inverse[3] = {1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z};
        for (u32 r = 0; r < 3; ++r)
            rotation.setRow(r, rotation.row(r) * inverse[r], 0.0f);
        // The body was created without a turn and gets it here. This has to come before the
        // constraint is made, because `makeRagdollInfo` reads the rotations of both bodies.
        body->setRotation(normalize(matrixToQuat(rotation)));
        body->setDamping(entry.mLinearDamping, entry.mAngularDamping);

        // A constrained entry that has no parent still gets its body, but it moves freely.
        if (!isConstrained || !hasParent)
            continue;
        // May be null if the parent entry was passed over or failed; the constraint functions then
        // do nothing.
        cPhysicsBody* parent = bodies[entry.mParent];
        // For a constrained entry the frame's translation is the pivot, here in world units.
        const ZeVector4 pivot = xyzw(frame.translation() * kToWorld);
        switch (entry.mConstraint) {
        case rHavokConstraintLayout::ConstraintRagdoll:
            // The parameter blocks are members used as scratch space: they are overwritten for
            // each entry and read at once by the call that follows. Limits are in degrees in the
            // layout and in radians here.
            mRagdollParam.mPivot = pivot;
            mRagdollParam.mTwistAxis = xyzw(entry.mTwistAxis);
            mRagdollParam.mPlaneAxis = xyzw(entry.mPlaneAxis);
            mRagdollParam.mConeMin = entry.mConeMin * kDegree;
            mRagdollParam.mConeMax = entry.mConeMax * kDegree;
            mRagdollParam.mPlaneMin = entry.mPlaneMin * kDegree;
            mRagdollParam.mPlaneMax = entry.mPlaneMax * kDegree;
            mRagdollParam.mTwistMin = entry.mTwistMin * kDegree;
            mRagdollParam.mTwistMax = entry.mTwistMax * kDegree;
            mRagdollParam.mMaxFriction = entry.mMaxFriction;
            createRagdollConstraint(body, parent, &mRagdollParam);
            break;
        case rHavokConstraintLayout::ConstraintLimitedHinge:
            mHingeParam.mPivot = pivot;
            mHingeParam.mAxis = xyzw(entry.mAxis);
            mHingeParam.mMinAngle = entry.mAngularMin * kDegree;
            mHingeParam.mMaxAngle = entry.mAngularMax * kDegree;
            mHingeParam.mMaxFriction = entry.mMaxFriction;
            createLimitedHingeConstraint(body, parent, &mHingeParam);
            break;
        case rHavokConstraintLayout::ConstraintBallSocket:
            mBallSocketParam.mPivot = pivot;
            createBallSocketConstraint(body, parent, &mBallSocketParam);
            break;
        default:
            break;
        }
    }
    return true;
}

namespace {

/// Adds a new constraint to the world and drops the builder's reference.
void addConstraint(cPhysicsWorld* world, cPhysicsConstraint* constraint) {
    if (!constraint)
        return;
    // Without a world the reference below is the last one, and the constraint is simply destroyed.
    if (world)
        world->addConstraint(constraint);
    constraint->removeReference();
}

}  // namespace

void sHavok::createLimitedHingeConstraint(cPhysicsBody* child, cPhysicsBody* parent,
                                          const HingeParam* param) {
    if (!child || !parent || !param)
        return;
    // The parent is passed as the first body and the child as the second, the same order as in the
    // other two constraints, so limits are measured from the parent.
    addConstraint(mpWorld, cPhysicsConstraint::createLimitedHinge(parent, child, xyz(param->mPivot),
                                                                  xyz(param->mAxis), param->mMinAngle,
                                                                  param->mMaxAngle, param->mMaxFriction));
}

void sHavok::createBallSocketConstraint(cPhysicsBody* child, cPhysicsBody* parent,
                                        const BallSocketParam* param) {
    if (!child || !parent || !param)
        return;
    addConstraint(mpWorld, cPhysicsConstraint::createBallAndSocket(parent, child, xyz(param->mPivot)));
}

void sHavok::createRagdollConstraint(cPhysicsBody* child, cPhysicsBody* parent, const RagdollParam* param) {
    if (!child || !parent || !param)
        return;
    addConstraint(mpWorld,
                  cPhysicsConstraint::createRagdoll(parent, child, makeRagdollInfo(*parent, *child, *param)));
}

// Pivot and axes come in world space and are stored once in the space of each body, which fixes
// the current pose as the rest pose of the joint. Both bodies must therefore already have their
// final position and rotation.
cPhysicsRagdollInfo sHavok::makeRagdollInfo(const cPhysicsBody& parent, const cPhysicsBody& child,
                                            const RagdollParam& param) {
    const ZeQuaternion rotationA = parent.getRotation();
    const ZeQuaternion rotationB = child.getRotation();
    const ZeVector3 pivot = xyz(param.mPivot);
    cPhysicsRagdollInfo info;
    info.mPivotA = intoBody(pivot - parent.getPosition(), rotationA);
    info.mPivotB = intoBody(pivot - child.getPosition(), rotationB);
    // Brought to unit length because layout axes need not be; an axis of zero length is left at
    // zero instead of being divided.
    info.mTwistAxisA = havokUnit(intoBody(xyz(param.mTwistAxis), rotationA));
    info.mTwistAxisB = havokUnit(intoBody(xyz(param.mTwistAxis), rotationB));
    info.mPlaneAxisA = havokUnit(intoBody(xyz(param.mPlaneAxis), rotationA));
    info.mPlaneAxisB = havokUnit(intoBody(xyz(param.mPlaneAxis), rotationB));
    // The cone is symmetric about A's twist axis turned to the centre of the limits.
    info.mConeHalfAngle = (param.mConeMax - param.mConeMin) * 0.5f;
    // With limits of -30 and 60 degrees the half angle is 45 and the centre 15, so A's twist axis
    // is turned by -15 degrees about its plane axis. B's axis is left alone. Limits that are
    // already symmetric need no turn.
    const f32 centre = (param.mConeMin + param.mConeMax) * 0.5f;
    if (std::abs(centre) > kZeEpsilon)
        info.mTwistAxisA = transformVector(info.mTwistAxisA, axisMatrix(info.mPlaneAxisA, -centre));
    info.mPlaneMin = param.mPlaneMin;
    info.mPlaneMax = param.mPlaneMax;
    info.mTwistMin = param.mTwistMin;
    info.mTwistMax = param.mTwistMax;
    info.mMaxFrictionTorque = param.mMaxFriction;
    return info;
}

// Vehicles.

// The chassis faces +z with +y up and its right along -x; lengths go from centimetres to metres and the
// steering angle from degrees.
cPhysicsVehicleData sHavok::makeVehicleData(const rHavokVehicleData& data, u32 filterWord) {
    // At least one wheel and one gear are required, since the first wheel's radius and the last
    // gear's ratio are read below; `createVehicle` checks both counts beforehand.
    cPhysicsVehicleData out;
    out.mChassisUp = ZeVector3(0.0f, 1.0f, 0.0f);
    out.mChassisForward = ZeVector3(0.0f, 0.0f, 1.0f);
    out.mChassisRight = ZeVector3(-1.0f, 0.0f, 0.0f);
    out.mGravity = data.mGravity;
    out.mTorqueRollFactor = data.mTorqueRollFactor;
    out.mTorquePitchFactor = data.mTorquePitchFactor;
    out.mTorqueYawFactor = data.mTorqueYawFactor;
    out.mExtraTorqueFactor = data.mExtraTorqueFactor;
    out.mMaxVelocityForPositionalFriction = data.mMaxVelocityForPositionalFriction;
    out.mChassisUnitInertiaYaw = data.mChassisUnitInertiaYaw;
    out.mChassisUnitInertiaRoll = data.mChassisUnitInertiaRoll;
    out.mChassisUnitInertiaPitch = data.mChassisUnitInertiaPitch;
    out.mFrictionEqualizer = data.mFrictionEqualizer;
    out.mWheels.resize(data.mNumWheels);
    for (u32 w = 0; w < data.mNumWheels; ++w) {
        const rHavokVehicleData::TireData& tire = *data.mpTireWk[w];
        cPhysicsVehicleData::Wheel& wheel = out.mWheels[w];
        // A tyre radius of 35 becomes 0.35 m. Width, hardpoint and suspension length are converted
        // in the same way, while the suspension direction is only a direction and is copied.
        wheel.mRadius = tire.radius * kToWorld;
        wheel.mMass = tire.mass;
        wheel.mWidth = tire.width * kToWorld;
        wheel.mFriction = tire.friction;
        wheel.mViscosityFriction = tire.viscosityFriction;
        wheel.mMaxFriction = tire.maxFriction;
        wheel.mForceFeedbackMultiplier = tire.forceFeedbackMultiplier;
        wheel.mMaxContactBodyAcceleration = tire.maxContactBodyAcceleration;
        wheel.mAxle = s8(tire.axle);
        wheel.mDoesWheelSteer = tire.doesWheelSteer;
        wheel.mTorqueRatio = tire.torqueRatio;
        wheel.mMaxBreakingTorque = tire.maxBreakingTorque;
        wheel.mMinPedalInputToBlock = tire.minPedalInputToBlock;
        wheel.mIsConnectedToHandbrake = tire.isConnectedToHandbrake;
        wheel.mHardpoint = tire.hardpointCs * kToWorld;
        wheel.mDirection = tire.directionCs;
        wheel.mLength = tire.length * kToWorld;
        wheel.mStrength = tire.strength;
        wheel.mDampingCompression = tire.dampingCompression;
        wheel.mDampingRelaxation = tire.dampingRelaxation;
    }
    out.mSlopeChangePointX = data.mSlopeChangePointX;
    out.mInitialSlope = data.mInitialSlope;
    out.mDeadZone = data.mDeadZone;
    out.mAutoReverse = data.mAutoReverse;
    out.mMaxSteeringAngle = data.mMaxSteeringAngle * kDegree;
    out.mMaxSpeedFullSteeringAngle = data.mMaxSpeedFullSteeringAngle;
    out.mMinRPM = data.mMinRPM;
    out.mOptRPM = data.mOptRPM;
    out.mMaxRPM = data.mMaxRPM;
    out.mMaxTorque = data.mMaxTorque;
    out.mTorqueFactorAtMinRPM = data.mTorqueFactorAtMinRPM;
    out.mTorqueFactorAtMaxRPM = data.mTorqueFactorAtMaxRPM;
    out.mResistanceFactorAtMinRPM = data.mResistanceFactorAtMinRPM;
    out.mResistanceFactorAtOptRPM = data.mResistanceFactorAtOptRPM;
    out.mResistanceFactorAtMaxRPM = data.mResistanceFactorAtMaxRPM;
    out.mDownshiftRPM = data.mDownshiftRPM;
    out.mUpshiftRPM = data.mUpshiftRPM;
    out.mGearsRatio.assign(data.mGearsRatio, data.mGearsRatio + data.mNumGears);
    // The primary ratio lets the top gear reach the top speed at the maximum RPM.
    out.mPrimaryTransmissionRatio = cPhysicsVehicle::calcPrimaryTransmissionRatio(
        data.mTopSpeed, out.mWheels[0].mRadius, data.mMaxRPM, out.mGearsRatio.back());
    out.mClutchDelayTime = data.mClutchDelayTime;
    out.mReverseGearRatio = data.mReverseGearRatio;
    out.mWheelsMinTimeToBlock = data.mWheelsMinTimeToBlock;
    out.mAirDensity = data.mAirDensity;
    out.mFrontalArea = data.mFrontalArea;
    out.mDragCoefficient = data.mDragCoefficient;
    out.mLiftCoefficient = data.mLiftCoefficient;
    out.mExtraGravity = data.mExtraGravityws;
    out.mNormalSpinDamping = data.mNormalSpinDamping;
    out.mCollisionSpinDamping = data.mCollisionSpinDamping;
    out.mCollisionThreshold = data.mCollisionThreshold;
    // The wheels take the chassis body's filter word, so they find the same ground that the
    // chassis collides with.
    out.mWheelCollisionFilterInfo = filterWord;
    return out;
}

// Makes no new body: on success the chassis itself is returned, as a sign that `vehicle` was
// filled. On any failure null is returned and `vehicle` is not written.
cPhysicsBody* sHavok::createVehicle(const rHavokVehicleData* data, cPhysicsBody** chassis,
                                    cPhysicsVehicle** vehicle) {
    if (!mpWorld || !data || !chassis || !*chassis || !vehicle)
        return nullptr;
    // These bounds protect the tyre and gear arrays that `makeVehicleData` walks by these counts.
    if (data->mNumWheels == 0 || data->mNumWheels > rHavokVehicleData::kTireNum || data->mNumGears == 0 ||
        data->mNumGears > 6)
        return nullptr;
    cSystemLock guard(*this);
    cPhysicsBody* body = *chassis;
    cPhysicsVehicle* made = cPhysicsVehicle::create(body, makeVehicleData(*data, body->getFilterWord()));
    if (!made)
        return nullptr;
    // The driver's input starts from the values in the data, so the first step already has a
    // defined state.
    cPhysicsDriverInput& input = made->getInput();
    input.mPositionX = data->mPositionX;
    input.mPositionY = data->mPositionY;
    input.mHandbrakeButtonPressed = data->mHandbrakeButtonPressed;
    input.mReverseButtonPressed = data->mReverseButtonPressed;
    mpWorld->addVehicle(made);
    *vehicle = made;
    return body;
}

cPhysicsBody* sHavok::createPlaneLockedVehicle(const rHavokVehicleData* data, cPhysicsBody** chassis,
                                               cPhysicsVehicle** vehicle, cPhysicsConstraint** constraint,
                                               cPhysicsGenericData** constraintData, u32* basisA,
                                               u32* basisB) {
    // The outputs for the constraint are checked before the vehicle is made, so a bad call does
    // not leave a vehicle without its lock. `createVehicle` checks the remaining arguments.
    if (!mpWorld || !constraint || !constraintData || !basisA || !basisB)
        return nullptr;
    cPhysicsBody* body = createVehicle(data, chassis, vehicle);
    if (!body)
        return nullptr;
    cSystemLock guard(*this);
    auto* lock = new cPhysicsGenericData;
    *basisA = lock->setBasisA(ZeMatrix::identity());
    *basisB = lock->setBasisB(ZeMatrix::identity());
    // Axis 0 is x: the chassis may stray 0.01 m to either side, and the other axes get no limit
    // here.
    lock->setLinearLimit(0, -0.01f, 0.01f);
    // A null first body ties the chassis to the world itself instead of to another body.
    cPhysicsConstraint* made = cPhysicsConstraint::createGeneric(nullptr, body, lock);
    mpWorld->addConstraint(made);
    *constraint = made;
    *constraintData = lock;
    return body;
}
