/*
 * Checks the physics layer sHavok against the world it drives: stepping, memory, contacts, ray
 * casts, body builders and job threads. A test builds bodies through sHavok, calls move() once per
 * game step and then reads positions, records or counters back. Tests that need the system heap or
 * a system flag create a VelderTestMain first; the others own an sHavok directly. Positions and
 * sizes passed to sHavok are in centimetres while shapes, meshes and velocities read from the kit
 * are in metres, so the expected numbers often differ by a factor of 100.
 */
#include "FwTestMain.h"
#include "LayoutFill.h"
#include "VelderTestMain.h"
#include "ZeAllocator.h"
#include "ZeMemory.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVertexLayout.h"
#include "sVelderHavok.h"
#include "uHavokModel.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

/// A unit that keeps a copy of every contact record it receives.
class RecordingModel : public uHavokModel {
public:
    // The record arrives untyped and must be a ContactRecord for the cast to hold. Both vectors
    // grow together, so index i in each belongs to the same report.
    void onPhysicsContact(const void* record, u32 step) override {
        mRecords.push_back(*static_cast<const sHavok::ContactRecord*>(record));
        mSteps.push_back(step);
    }
    std::vector<sHavok::ContactRecord> mRecords;
    std::vector<u32> mSteps;
};

/// Counts the kit's callbacks of one body the way the game's listener accepts them.
class CountingListener : public cPhysicsBody::CollisionListener {
public:
    // A new contact point counts whatever the speed of its bodies; the speed test applies to
    // process callbacks alone.
    void contactPointAddedCallback(const cPhysicsContactPoint&) override { ++mAdded; }
    // Velocities are in metres per second, so the factor 100 makes them centimetres. The callback
    // is dropped when both squared speeds are below 2, about 1.4 cm/s: a body at 0.01 m/s gives 1
    // and is slow, one at 0.02 m/s gives 4 and counts. One fast body is enough.
    void contactProcessCallback(const cPhysicsContactPoint& first) override {
        const f32 a = lengthSq(first.mpBody[0]->getLinearVelocity() * 100.0f);
        const f32 b = lengthSq(first.mpBody[1]->getLinearVelocity() * 100.0f);
        mProcess += (a < 2.0f && b < 2.0f) ? 0 : 1;
    }
    u32 mAdded = 0;
    u32 mProcess = 0;
};

// Flag 2 makes the body fixed, so the weight of 1.0 has no effect on it: a contact record shows
// its mass as 0. half holds half extents, so a box of half height 100 centred at y = -100 has its
// top at y = 0.
cPhysicsBody* fixedBox(sHavok& havok, const ZeVector3& half, const ZeVector3& centre) {
    return havok.createBoxBody(0, half, 1.0f, centre, 2, 0.1f, 0.05f, 0.5f, 0.0f);
}

// With the default flags the sphere is dynamic and falls. The result is null when there is no
// world, which the cleanup test relies on.
cPhysicsBody* sphere(sHavok& havok, f32 radius, const ZeVector3& position, u32 flags = 0, s32 userData = 0) {
    return havok.createSphereBody(userData, radius, 1.0f, position, flags, 0.0f, 0.0f, 0.5f, 0.0f);
}

ZeVector3 positionOf(sHavok& havok, cPhysicsBody* body) {
    ZeVector3 position;
    havok.getBodyPosition(position, body);
    return position;
}

// Half the size of the shape's bounds, in metres and without the body's position: a box built with
// a half extent of 40 gives 0.4.
ZeVector3 extentOf(const cPhysicsBody* body) {
    ZeVector3 low;
    ZeVector3 high;
    body->getShape()->getBounds(low, high);
    return (high - low) * 0.5f;
}

}  // namespace

// One ball falls freely while another lies on a fixed box 3000 away, so neither disturbs the
// other.
TEST(Havok, theWorldStartsWithItsBoundariesAndBodiesFallAndRest) {
    auto havok = std::make_unique<sHavok>();
    ASSERT_NE(havok->getWorld(), nullptr);
    EXPECT_TRUE(havok->isWorldActive());
    EXPECT_EQ(havok->getWorld()->getBodyNum(), 6u);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(havok->getBoundary(i)->getMotionType(), u32(cPhysicsKit::MOTION_FIXED));

    cPhysicsBody* falling = sphere(*havok, 10.0f, {0.0f, 0.0f, 0.0f});
    fixedBox(*havok, {500.0f, 100.0f, 500.0f}, {3000.0f, -100.0f, 0.0f});
    // The box's top is at y = 0, so a ball of radius 10 starts exactly at rest with its centre at
    // y = 10. Its worst drift is taken over all 300 steps, which also catches a jump that later
    // settles.
    cPhysicsBody* resting = sphere(*havok, 10.0f, {3000.0f, 10.0f, 0.0f});
    f32 worst = 0.0f;
    f32 fallen = 0.0f;
    for (u32 step = 0; step < 300; ++step) {
        havok->move();
        // Step 29 is the 30th move, about one second at 1/29.97 s a step. Free fall covers about
        // 490 cm in that time, and the bounds of 480 and 520 leave room for the integration error
        // of the sub-steps.
        if (step == 29)
            fallen = positionOf(*havok, falling).y;
        worst = std::max(worst, std::abs(positionOf(*havok, resting).y - 10.0f));
    }
    EXPECT_GE(fallen, -520.0f);
    EXPECT_LE(fallen, -480.0f);
    EXPECT_LE(worst, 1.0f);
    EXPECT_EQ(havok->getStepCounter(), 300u);
}

TEST(Havok, aStepIsCutIntoTheFewestSubStepsOfAboutA120thOfASecond) {
    auto havok = std::make_unique<sHavok>();
    cPhysicsWorld* world = havok->getWorld();
    ASSERT_NE(world, nullptr);
    havok->move();
    EXPECT_EQ(world->getSubStepNum(), 4u) << "the game's step of 1/29.97 s";
    const struct {
        f32 mDelta;
        // The last two cases are the limits: 0.25 s would need 30 sub-steps and is held to 16, and
        // a step of zero makes none.
        u32 mSubSteps;
    } kCases[] = {{1.0f / 30.0f, 4}, {1.0f / 59.94f, 2}, {1.0f / 120.0f, 1}, {1.0f / 100.0f, 2},
                  {1.0f / 20.0f, 6}, {0.25f, 16},        {0.0f, 0}};
    for (const auto& c : kCases) {
        world->step(c.mDelta);
        EXPECT_EQ(world->getSubStepNum(), c.mSubSteps) << c.mDelta;
    }
}

// Filling the heap before the bodies are made forces both their creation and the contact work of
// the steps to do without it.
TEST(Havok, aWorldWhoseHeapIsFullStillStepsItsBodies) {
    auto main = std::make_unique<VelderTestMain>();
    ASSERT_NE(sHavok::spInstance, nullptr);
    sHavok& havok = *sHavok::spInstance;
    std::vector<void*> taken;
    // Each size is taken until it fails and is then halved, from 1 MiB down to 64 bytes, so the
    // smaller requests fill the gaps that the larger ones leave.
    for (u32 size = 1u << 20; size >= 64; size /= 2) {
        while (void* block = zeAlloc(ZeHeapSlot::System, size))
            taken.push_back(block);
    }
    ASSERT_EQ(zeAlloc(ZeHeapSlot::System, 64), nullptr) << "the system heap is full";
    fixedBox(havok, {500.0f, 100.0f, 500.0f}, {0.0f, -100.0f, 0.0f});
    std::vector<cPhysicsBody*> pile;
    // Eight columns and eight rows, 25 apart for balls 20 wide, so they start 5 clear of each
    // other. The lowest row has its centres at y = 10 and already touches the box.
    for (u32 i = 0; i < 64; ++i)
        pile.push_back(sphere(havok, 10.0f, {f32(i % 8) * 25.0f, 10.0f + f32(i / 8) * 25.0f, 0.0f}));
    for (u32 step = 0; step < 60; ++step)
        havok.move();
    // The box's top is at y = 0, so a centre below -1 means that the ball has sunk through it.
    for (cPhysicsBody* body : pile)
        EXPECT_GE(positionOf(havok, body).y, -1.0f) << "on the box";
    for (void* block : taken)
        zeFree(block);
}

TEST(Havok, theKitsBlocksComeFromTheSystemHeapAndPastItTensOfThousandsStillFit) {
    auto main = std::make_unique<VelderTestMain>();
    ZeAllocator* heap = zeGetSlot(ZeHeapSlot::System);
    ASSERT_NE(heap, nullptr);
    // Measured after VelderTestMain has made its own allocations, so that the later comparisons
    // see just what this test takes and gives back.
    const u32 used = heap->getUsedSize();
    void* first = btAlignedAlloc(256, 16);
    EXPECT_TRUE(heap->ownsRegion(first));
    btAlignedFree(first);
    EXPECT_EQ(heap->getUsedSize(), used) << "given back to the heap";
    std::vector<void*> taken;
    for (u32 size = 1u << 20; size >= 64; size /= 2) {
        while (void* block = zeAlloc(ZeHeapSlot::System, size))
            taken.push_back(block);
    }
    // The pair caches of a few hundred touching bodies make and drop blocks like this: more than a process
    // has mappings when each block is one.
    std::vector<void*> blocks;
    // Room for both calls of take, 120000 and 1000, so the vector does not reallocate between the
    // blocks under test.
    blocks.reserve(121000);
    // An ASSERT returns from the lambda and not from the test. Writing all 96 bytes makes
    // overlapping or unmapped blocks show up as damage or a crash instead of passing unnoticed.
    const auto take = [&blocks](u32 count) {
        for (u32 i = 0; i < count; ++i) {
            void* block = btAlignedAlloc(96, 16);
            ASSERT_NE(block, nullptr) << i;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
            std::memset(block, 0xA5, 96);
            blocks.push_back(block);
        }
    };
    take(120000);
    // Freeing every second block leaves 60000 holes between live neighbours, and the 1000 blocks
    // taken next must cope with that pattern. The freed slots become null so that the last loop
    // does not free them twice; btAlignedFree accepts null.
    for (size_t i = 0; i < blocks.size(); i += 2) {
        btAlignedFree(blocks[i]);
        blocks[i] = nullptr;
    }
    take(1000);
    for (void* block : blocks)
        btAlignedFree(block);
    for (void* block : taken)
        zeFree(block);
    EXPECT_EQ(heap->getUsedSize(), used);
}

TEST(Havok, cleanupKeepsTheWorldForTwoFramesAndCreateWorldMakesANewOne) {
    auto havok = std::make_unique<sHavok>();
    // cleanup only switches the world off. The first move afterwards still leaves it in place and
    // the second one removes it, so code that holds the world across one frame keeps a valid
    // pointer.
    havok->cleanup();
    EXPECT_FALSE(havok->isWorldActive());
    havok->move();
    EXPECT_NE(havok->getWorld(), nullptr);
    havok->move();
    EXPECT_EQ(havok->getWorld(), nullptr);
    // Without a world the builders give null and castRay gives 0, leaving the point as it was.
    // That differs from a miss in a live world, which gives -1 and writes the ray's end.
    EXPECT_EQ(sphere(*havok, 10.0f, {}), nullptr);
    ZeVector3 point(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(havok->castRay(&point, {}, {0.0f, -100.0f, 0.0f}), 0);
    EXPECT_EQ(point, ZeVector3(1.0f, 2.0f, 3.0f));
    havok->createWorld();
    ASSERT_NE(havok->getWorld(), nullptr);
    EXPECT_EQ(havok->getWorld()->getBodyNum(), 6u);
}

TEST(Havok, motionTypesAndKeyframedBodiesPushingDynamicOnes) {
    auto havok = std::make_unique<sHavok>();
    cPhysicsBody* ball = sphere(*havok, 10.0f, {100.0f, 0.0f, 0.0f});
    // The argument is sHavok's own number and not the kit's constant: 3 gives a sphere inertia, 2
    // a fixed body and 0 one that is not fixed.
    havok->setMotionType(3, ball);
    EXPECT_EQ(ball->getMotionType(), u32(cPhysicsKit::MOTION_SPHERE_INERTIA));
    havok->setMotionType(2, ball);
    EXPECT_EQ(ball->getMotionType(), u32(cPhysicsKit::MOTION_FIXED));
    havok->setMotionType(0, ball);
    EXPECT_NE(ball->getMotionType(), u32(cPhysicsKit::MOTION_FIXED));
    // The first sHavok goes before the second is made, so two never exist at once.
    havok.reset();

    auto havok2 = std::make_unique<sHavok>();
    cPhysicsBody* paddle =
        havok2->createBoxBody(0, {20.0f, 20.0f, 20.0f}, 1.0f, {0.0f, 0.0f, 0.0f}, 1, 0.0f, 0.0f, 0.5f, 0.0f);
    // The ball's near side is at x = 45 - 10 = 35 and the paddle's face at x = 20. Moving the
    // paddle by 20 brings its face to 40, 5 into the ball, so the ball must be pushed towards +x.
    cPhysicsBody* target =
        havok2->createSphereBody(0, 10.0f, 1.0f, {45.0f, 0.0f, 0.0f}, 0x10000, 0.0f, 0.0f, 0.5f, 0.0f);
    havok2->setLinearVelocity({0.0f, 0.0f, 0.0f}, target);
    havok2->keyframeBody({20.0f, 0.0f, 0.0f}, ZeQuaternion::identity(), paddle);
    havok2->move();
    // One move carries the keyframed body the whole way to its target, not a part of it.
    const ZeVector3 reached = positionOf(*havok2, paddle);
    EXPECT_NEAR(reached.x, 20.0f, 0.5f);
    havok2->move();
    ZeVector3 velocity;
    havok2->getLinearVelocity(velocity, target);
    EXPECT_GT(velocity.x, 0.0f);
}

// The box and the ground each have a listener, so the same pair is reported from two sides and
// must still end up as a single record.
TEST(Havok, contactsMakeOneRecordPerPairAndStepForTheFirstListener) {
    auto havok = std::make_unique<sHavok>();
    cPhysicsBody* ground = fixedBox(*havok, {500.0f, 100.0f, 500.0f}, {0.0f, -100.0f, 0.0f});
    cPhysicsBody* box =
        havok->createBoxBody(7, {10.0f, 10.0f, 10.0f}, 2.0f, {0.0f, 30.0f, 0.0f}, 0, 0.0f, 0.0f, 0.5f, 0.0f);
    RecordingModel boxUnit;
    RecordingModel groundUnit;
    havok->addContactListener(box, &boxUnit, 3, 0xAB);
    havok->addContactListener(ground, &groundUnit, 4, 0xCD);
    CountingListener counting;
    box->addCollisionListener(&counting);
    u32 acceptedInFirstRecord = 0;
    // The box has 20 cm to fall, so a contact comes well within 60 steps. The counters restart
    // each step and so hold just the callbacks of the step that made the record.
    for (u32 step = 0; step < 60 && boxUnit.mRecords.empty() && groundUnit.mRecords.empty(); ++step) {
        counting.mAdded = counting.mProcess = 0;
        havok->move();
        acceptedInFirstRecord = counting.mAdded + counting.mProcess;
    }
    // The listener is a local declared after havok and is destroyed before it, so it must be
    // detached while both exist.
    box->removeCollisionListener(&counting);
    ASSERT_EQ(havok->getContactNum(), 1u);
    // The listener whose callback came first fills the record; the other only adds its hits.
    ASSERT_EQ(boxUnit.mRecords.size() + groundUnit.mRecords.size(), 1u);
    const bool boxFirst = !boxUnit.mRecords.empty();
    const sHavok::ContactRecord& record = boxFirst ? boxUnit.mRecords[0] : groundUnit.mRecords[0];
    EXPECT_EQ(record.mpUnit, boxFirst ? &boxUnit : &groundUnit);
    EXPECT_EQ(record.mUserWord, boxFirst ? 0xABu : 0xCDu);
    EXPECT_EQ(record.mContactKind, boxFirst ? 3u : 4u);
    EXPECT_EQ(record.mHitCount, 2 * acceptedInFirstRecord);  // both listeners see every callback
    // Which body becomes A is not fixed, so the checks accept either order. The 7 is the user data
    // given to createBoxBody.
    EXPECT_TRUE(record.mMaterialA == 7 || record.mMaterialB == 7);
    EXPECT_FLOAT_EQ(record.mpBodyA == box ? record.mMassA : record.mMassB, 2.0f);
    EXPECT_EQ(record.mpBodyA == ground ? record.mMassA : record.mMassB, 0.0f);
    EXPECT_NEAR(record.mPosition.y, 0.0f, 5.0f);  // on the ground, within the first step's penetration
    EXPECT_EQ((boxFirst ? boxUnit : groundUnit).mSteps[0], havok->getStepCounter());
    // A listener that has not reported before counts from step 0, so its first value is the step
    // counter itself.
    EXPECT_EQ(record.mStepsSinceReport, s32(havok->getStepCounter()));

    // The box comes to rest: slow contact processes are dropped, so no record comes any more.
    for (u32 step = 0; step < 200; ++step)
        havok->move();
    boxUnit.mRecords.clear();
    groundUnit.mRecords.clear();
    havok->move();
    EXPECT_TRUE(boxUnit.mRecords.empty() && groundUnit.mRecords.empty());
}

TEST(Havok, aDroppedSlowContactStillCountsAsTheListenersLastReport) {
    auto havok = std::make_unique<sHavok>();
    cPhysicsBody* a = fixedBox(*havok, {10.0f, 10.0f, 10.0f}, {0.0f, 1000.0f, 0.0f});
    cPhysicsBody* b = fixedBox(*havok, {10.0f, 10.0f, 10.0f}, {0.0f, 1020.0f, 0.0f});
    RecordingModel unit;
    // The listener is called by hand and is not attached to a body, so the test decides in which
    // step each callback comes.
    sHavok::ContactListener listener(nullptr, &unit, 0, 0);
    cPhysicsContactPoint point;
    point.mpBody[0] = a;
    point.mpBody[1] = b;
    for (u32 step = 0; step < 3; ++step)
        havok->move();
    // Both bodies are fixed, so the process callback is dropped as slow.
    listener.contactProcessCallback(point);
    EXPECT_EQ(havok->getContactNum(), 0u);
    // The dropped callback came at step 3 and the next one comes at step 4, so the record must say
    // 1. If the drop had not been noted, it would say 4.
    havok->move();
    listener.contactPointAddedCallback(point);
    ASSERT_EQ(havok->getContactNum(), 1u);
    EXPECT_EQ(havok->findRecord(a, b)->mStepsSinceReport, 1);
}

// findRecord makes a record when the pair has none. No move is called here, so nothing clears the
// table between the calls.
TEST(Havok, theTableKeepsAtMost127PairsAndFindsPairsInEitherOrder) {
    auto havok = std::make_unique<sHavok>();
    std::vector<cPhysicsBody*> bodies;
    for (u32 i = 0; i < 129; ++i)
        bodies.push_back(sphere(*havok, 1.0f, {f32(i) * 10.0f, 1000.0f, 0.0f}));
    sHavok::ContactRecord* first = havok->findRecord(bodies[0], bodies[1]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(havok->findRecord(bodies[1], bodies[0]), first);
    // Body 0 is paired with 128 others. The pair made above counts as 1 and 126 of the 127 tries
    // below succeed, which gives 127.
    u32 made = 1;
    for (u32 i = 2; i < 129; ++i)
        made += havok->findRecord(bodies[0], bodies[i]) ? 1 : 0;
    EXPECT_EQ(made, 127u);
    EXPECT_EQ(havok->getContactNum(), 127u);
    // Once the table is full even a pair that it already holds gets null, so callers must check
    // the result each time.
    EXPECT_EQ(havok->findRecord(bodies[1], bodies[0]), nullptr);
}

TEST(Havok, meshSidesReportTheirStageMaterialAndStepsSinceTheLastReport) {
    auto havok = std::make_unique<sHavok>();
    // Two triangles making a 20 m square at y = 0.
    const f32 vertices[] = {-10, 0, -10, 10, 0, -10, 10, 0, 10, -10, 0, 10};
    // Triangle 0 covers the half where x > z and triangle 1 the half where x < z. Both are wound
    // so that their normals point up, towards the falling balls.
    const u32 indices[] = {0, 2, 1, 0, 3, 2};
    cPhysicsShape* mesh = cPhysicsShape::createMesh(vertices, 4, indices, 2);
    cPhysicsBodyInfo info;
    info.mpShape = mesh;
    info.mMotionType = cPhysicsKit::MOTION_FIXED;
    // addBody is called here directly and not through a builder, so the test holds the lock around
    // it.
    havok->lock();
    cPhysicsBody* ground = havok->addBody(info, 0x0FFFFF00);
    havok->unlock();
    ASSERT_NE(ground, nullptr);
    const u32 materials[] = {0x12345, 0x00042};  // the high bits are not reported
    // The count of 1 leaves the second entry out of the table. Triangle 1 must therefore report 0
    // and not 0x42.
    havok->setStageMaterials(materials, 1);

    RecordingModel unit;
    cPhysicsBody* ball = sphere(*havok, 20.0f, {500.0f, 100.0f, -300.0f});  // above triangle 0 (x > z)
    havok->addContactListener(ball, &unit, 0, 0);
    for (u32 step = 0; step < 60 && unit.mRecords.empty(); ++step)
        havok->move();
    ASSERT_FALSE(unit.mRecords.empty());
    const sHavok::ContactRecord& record = unit.mRecords[0];
    const bool meshIsA = record.mpBodyA == ground;
    // The flag tells which side of the record is the mesh: 1 for A, 2 for B.
    EXPECT_EQ(record.mMeshFlags, meshIsA ? 1u : 2u);
    EXPECT_EQ(meshIsA ? record.mMaterialA : record.mMaterialB, 0x2345u);
    EXPECT_EQ(meshIsA ? record.mMassA : record.mMassB, 0.0f);

    // Triangle 1 lies beyond the table.
    RecordingModel other;
    cPhysicsBody* second = sphere(*havok, 20.0f, {-500.0f, 100.0f, 300.0f});
    havok->addContactListener(second, &other, 0, 0);
    for (u32 step = 0; step < 60 && other.mRecords.empty(); ++step)
        havok->move();
    ASSERT_FALSE(other.mRecords.empty());
    const sHavok::ContactRecord& beyond = other.mRecords[0];
    EXPECT_EQ(beyond.mpBodyA == ground ? beyond.mMaterialA : beyond.mMaterialB, 0u);

    // While the ball bounces and rolls its reports keep coming; the steps between two of them add up.
    unit.mRecords.clear();
    unit.mSteps.clear();
    for (u32 step = 0; step < 10; ++step)
        havok->move();
    // Starts at 1 because the first report counts from one that was cleared above.
    for (size_t i = 1; i < unit.mRecords.size(); ++i)
        EXPECT_EQ(u32(unit.mRecords[i].mStepsSinceReport), unit.mSteps[i] - unit.mSteps[i - 1]);
}

TEST(Havok, rayCastsHitWithTheirFiltersAndMaterials) {
    auto havok = std::make_unique<sHavok>();
    const ZeVector3 from(0.0f, 500.0f, 0.0f);
    const ZeVector3 to(0.0f, -500.0f, 0.0f);
    ZeVector3 point;
    // A miss gives -1 and sets the point to the ray's end, so the point alone does not tell a hit
    // from a miss.
    EXPECT_EQ(havok->castRay(&point, from, to), -1);
    EXPECT_EQ(point, to);
    EXPECT_FALSE(havok->castRayPoint(point, from, to));
    EXPECT_FALSE(havok->isRayBlocked(from, to));

    cPhysicsBody* plain = havok->createBoxBody(0x12345, {100.0f, 50.0f, 100.0f}, 1.0f, {0.0f, 0.0f, 0.0f}, 2,
                                               0.1f, 0.05f, 0.5f, 0.4f);
    ASSERT_NE(plain, nullptr);
    // castRay gives the low 16 bits of the body's user data, 0x2345 from 0x12345, while
    // castRayFiltered below gives the whole value. The hit is the box's top at y = 50.
    EXPECT_EQ(havok->castRay(&point, from, to), 0x2345);
    EXPECT_NEAR(point.y, 50.0f, 0.5f);
    EXPECT_TRUE(havok->castRayPoint(point, from, to));
    EXPECT_NEAR(point.y, 50.0f, 0.5f);
    EXPECT_TRUE(havok->isRayBlocked(from, to));
    // The stage ray only hits bodies whose filter word has bit 10.
    EXPECT_EQ(havok->castRayFiltered(&point, from, to), -1);
    // 0x0FFFFF00 has bits 8 to 27 set, bit 10 among them, so the filtered ray now hits the same
    // box.
    plain->setFilterWord(0x0FFFFF00);
    EXPECT_EQ(havok->castRayFiltered(&point, from, to), 0x12345);
    EXPECT_NEAR(point.y, 50.0f, 0.5f);
    // The point is optional: null still gives the material.
    EXPECT_EQ(havok->castRay(nullptr, from, to), 0x2345);
}

TEST(Havok, buildersFollowTheirLayoutsAndFlags) {
    auto havok = std::make_unique<sHavok>();
    rHavokLinkCollisionLayout one;
    rHavokLinkCollisionLayout::LayoutInfo box;
    box.mShape = rHavokLinkCollisionLayout::ShapeBox;
    box.mSize = ZeVector3(-10.0f, 20.0f, 30.0f);
    box.mWeight = 3.0f;
    fillLayout(one, {box});
    // A negative weight takes the one from the layout's entry, here 3; the 5 passed further down
    // replaces it.
    cPhysicsBody* byEntry = havok->createShapeBody(0, &one, -1.0f, {}, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f);
    ASSERT_NE(byEntry, nullptr);
    EXPECT_FLOAT_EQ(byEntry->getMass(), 3.0f);
    const ZeVector3 half = extentOf(byEntry);
    // The sign of a size is dropped and a layout's box is built at 0.8 of it: -10 cm becomes 0.08
    // m. createBoxBody does not shrink its box, as the flag check below shows with 40 cm and 0.4
    // m.
    EXPECT_NEAR(half.x, 0.08f, 1e-4f);
    EXPECT_NEAR(half.y, 0.16f, 1e-4f);
    EXPECT_NEAR(half.z, 0.24f, 1e-4f);
    cPhysicsBody* byArgument = havok->createShapeBody(0, &one, 5.0f, {}, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f);
    EXPECT_FLOAT_EQ(byArgument->getMass(), 5.0f);
    EXPECT_EQ(byArgument->getMotionType(), u32(cPhysicsKit::MOTION_BOX_INERTIA));

    // A cylinder keeps its unscaled radius alone and takes the scale among others.
    rHavokLinkCollisionLayout::LayoutInfo cylinder;
    cylinder.mShape = rHavokLinkCollisionLayout::ShapeCylinder;
    cylinder.mSize = ZeVector3(0.0f, 0.0f, 0.0f);
    cylinder.mSize2 = ZeVector3(0.0f, 100.0f, 0.0f);
    cylinder.mRadius = 10.0f;
    rHavokLinkCollisionLayout single;
    fillLayout(single, {cylinder});
    rHavokLinkCollisionLayout pair;
    rHavokLinkCollisionLayout::LayoutInfo far = cylinder;
    // The second cylinder is moved along x alone, so the z extent of the pair is still one radius:
    // 0.10 m unscaled, 0.20 m once the scale of 2 applies.
    far.mSetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
    fillLayout(pair, {cylinder, far});
    HavokInfo info;
    info.mScale = ZeVector3(1.0f, 2.0f, 1.0f);
    const ZeVector3 alone = extentOf(havok->createShapeBodyFromInfo(&single, {}, info));
    EXPECT_NEAR(alone.z, 0.10f, 0.01f);
    const ZeVector3 together = extentOf(havok->createShapeBodyFromInfo(&pair, {}, info));
    EXPECT_NEAR(together.z, 0.20f, 0.01f);

    // Flag bit 9: a 1 cm sphere, an unchanged box.
    EXPECT_NEAR(extentOf(sphere(*havok, 50.0f, {}, 0x200)).x, 0.01f, 1e-4f);
    EXPECT_NEAR(
        extentOf(havok->createBoxBody(0, {40.0f, 40.0f, 40.0f}, 1.0f, {}, 0x200, 0.1f, 0.05f, 0.5f, 0.4f)).x,
        0.4f, 1e-4f);

    // Inertia: isotropic for a sphere, the box's for a box or a capsule.
    cPhysicsBody* ball = sphere(*havok, 50.0f, {});
    EXPECT_EQ(ball->getMotionType(), u32(cPhysicsKit::MOTION_SPHERE_INERTIA));
    const ZeVector3 ballInertia = ball->getLocalInertia();
    EXPECT_FLOAT_EQ(ballInertia.x, ballInertia.y);
    EXPECT_FLOAT_EQ(ballInertia.y, ballInertia.z);
    cPhysicsBody* capsule = havok->createCapsuleBody(0, {0.0f, -50.0f, 0.0f}, {0.0f, 50.0f, 0.0f}, 10.0f,
                                                     1.0f, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f);
    EXPECT_EQ(capsule->getMotionType(), u32(cPhysicsKit::MOTION_BOX_INERTIA));
    // The capsule's long axis is y, so it is harder to turn about x than about y.
    EXPECT_GT(capsule->getLocalInertia().x, capsule->getLocalInertia().y);

    // Hulls need three vertices and take at most 64.
    rHavokVertexLayout vertices;
    ASSERT_TRUE(vertices.resizeInfo(2));
    EXPECT_EQ(havok->createConvexBody(0, &vertices, 1.0f, {}, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f), nullptr);
    ASSERT_TRUE(vertices.resizeInfo(100));
    for (u32 i = 0; i < 100; ++i) {
        const f32 a = f32(i) * 0.7f;
        vertices.getInfo(i)->mInfo.mSetPos =
            ZeVector4(std::cos(a) * 100.0f, f32(i % 7) * 10.0f, std::sin(a) * 100.0f, i < 64 ? 0.0f : 1.0f);
    }
    // Were this vertex used, the hull would be about 50 m high with a half extent near 25. The
    // first 64 reach just 60 cm, which gives about 0.3.
    vertices.getInfo(80)->mInfo.mSetPos = ZeVector4(0.0f, 5000.0f, 0.0f, 0.0f);  // beyond the first 64
    cPhysicsBody* hull = havok->createConvexBody(0, &vertices, 1.0f, {}, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f);
    ASSERT_NE(hull, nullptr);
    EXPECT_LT(extentOf(hull).y, 1.0f);
}

TEST(Havok, badLayoutsGiveNoBodyWithoutCrashing) {
    auto havok = std::make_unique<sHavok>();
    struct Case {
        const char* name;
        std::vector<u32> shapes;
        bool built;
    };
    // Kinds 1 to 4 can be built. One unknown kind rejects the whole compound, not just its own
    // entry.
    const Case cases[] = {
        {"empty", {}, false},
        {"unknown kind", {9}, false},
        {"kind 0", {0}, false},
        {"compound with an unknown kind", {1, 5}, false},
        {"compound", {1, 4, 2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rHavokLinkCollisionLayout layout;
        std::vector<rHavokLinkCollisionLayout::LayoutInfo> entries;
        for (u32 shape : c.shapes) {
            rHavokLinkCollisionLayout::LayoutInfo entry;
            entry.mShape = shape;
            // Each entry gets every dimension, whatever its kind, so the kind alone decides
            // whether a body is built.
            entry.mSize = ZeVector3(10.0f, 10.0f, 10.0f);
            entry.mSize2 = ZeVector3(10.0f, 30.0f, 10.0f);
            entry.mRadius = 5.0f;
            entries.push_back(entry);
        }
        fillLayout(layout, entries);
        EXPECT_EQ(havok->createShapeBody(0, &layout, 1.0f, {}, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f) != nullptr,
                  c.built);
    }
    rHavokLinkCollisionLayout odd;
    rHavokLinkCollisionLayout::LayoutInfo entry;
    entry.mShape = rHavokLinkCollisionLayout::ShapeSphere;
    // A radius that is not a number and a box of negative size in one layout. The result is left
    // unchecked; the test asks that the build and one step over it return.
    entry.mRadius = std::nanf("");
    rHavokLinkCollisionLayout::LayoutInfo inverted;
    inverted.mShape = rHavokLinkCollisionLayout::ShapeBox;
    inverted.mSize = ZeVector3(-5.0f, -5.0f, -5.0f);
    fillLayout(odd, {entry, inverted});
    havok->createShapeBody(0, &odd, 1.0f, {}, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f);
    havok->move();
}

TEST(Havok, bodiesBuiltOnFourJobThreadsAllLandInTheWorld) {
    FwTestMain main;
    main.setFrameThreads(4);
    auto havok = std::make_unique<sHavok>();
    struct Job {
        sHavok* mpHavok;
        u32 mIndex;
        u32 mMade = 0;
    } jobs[4];
    // Each job writes just its own mMade, so the counts need no lock; the shared part is sHavok,
    // which all four threads add bodies to. The jobs are passed by address and must stay alive
    // until runJobs returns.
    for (u32 i = 0; i < 4; ++i) {
        jobs[i] = {havok.get(), i};
        main.addJob(&jobs[i], [](void* object, uintptr_t, uintptr_t) {
            auto* job = static_cast<Job*>(object);
            for (u32 n = 0; n < 25; ++n)
                job->mMade +=
                    sphere(*job->mpHavok, 5.0f, {f32(job->mIndex) * 100.0f, f32(n) * 20.0f, 0.0f}) ? 1 : 0;
        });
    }
    main.runJobs(sMain::JobStatic);
    EXPECT_EQ(jobs[0].mMade + jobs[1].mMade + jobs[2].mMade + jobs[3].mMade, 100u);
    // Four jobs of 25 bodies make 100, and the world's 6 boundaries make 106. A body lost in a
    // race would lower this count even if its builder returned a pointer.
    EXPECT_EQ(havok->getWorld()->getBodyNum(), 106u);
}

// The values are gathered while main lives and checked after it is deleted, so a failed check does
// not skip the delete.
TEST(Havok, frozenFramesNeitherStepNorDispatch) {
    struct Reading {
        u32 counter = 0;
        f32 y = 0.0f;
        bool created = false;
    } r;
    {
        auto* main = new VelderTestMain;
        sHavok* havok = sHavok::spInstance;
        // The instance that VelderTestMain provides must be the derived sVelderHavok; its class
        // record tells the two apart.
        r.created = havok != nullptr && havok->getClassInfo() == &sVelderHavok::sClassRecord;
        cPhysicsBody* ball = sphere(*havok, 10.0f, {0.0f, 1000.0f, 0.0f});
        main->setSystemFlag(0x8000);
        const u32 before = havok->getStepCounter();
        for (u32 i = 0; i < 5; ++i)
            havok->move();
        r.counter = havok->getStepCounter() - before;
        r.y = positionOf(*havok, ball).y;
        delete main;
    }
    EXPECT_TRUE(r.created);
    EXPECT_EQ(r.counter, 0u);
    EXPECT_FLOAT_EQ(r.y, 1000.0f);
}

TEST(Havok, aMovedCentreOfMassKeepsTheBodysOriginAndShapeAndMakesATippedBoxRightItself) {
    auto havok = std::make_unique<sHavok>();
    fixedBox(*havok, {1000.0f, 100.0f, 1000.0f}, {0.0f, -100.0f, 0.0f});
    cPhysicsBody* box = havok->createBoxBody(0, {20.0f, 40.0f, 20.0f}, 10.0f, {0.0f, 500.0f, 0.0f}, 0, 0.1f,
                                             0.05f, 0.5f, 0.0f);
    ASSERT_NE(box, nullptr);
    // The centre of mass moves to the middle of the bottom face. The body's origin must stay at y
    // = 500, so positions set and read later still mean the box's middle.
    havok->setCenterOfMass({0.0f, -40.0f, 0.0f}, box);
    EXPECT_LT(length(positionOf(*havok, box) - ZeVector3(0.0f, 500.0f, 0.0f)), 1e-3f);
    ZeVector3 low, high;
    box->getShape()->getBounds(low, high);
    EXPECT_NEAR(high.y - low.y, 0.8f, 0.02f) << "the shape keeps its size";

    // Turned about its origin by 30 degrees on the floor, it stands up again.
    const f32 half = 15.0f * kZePi / 180.0f;
    // Tilted by 30 degrees the lowest corner is 40 * cos 30 + 20 * sin 30 = 44.6 below the origin,
    // so y = 45 puts it just above the floor. With its centre of mass in the middle the box would
    // fall over beyond about 26.6 degrees; with the low one it must come back.
    havok->setBodyPosition({0.0f, 45.0f, 0.0f}, {0.0f, 0.0f, std::sin(half), std::cos(half)}, box);
    EXPECT_LT(length(positionOf(*havok, box) - ZeVector3(0.0f, 45.0f, 0.0f)), 1e-3f);
    for (u32 step = 0; step < 300; ++step)
        havok->move();
    ZeQuaternion rotation;
    havok->getBodyRotation(rotation, box);
    // The y part of the box's turned up axis, which ignores any turn about y. At the start it is 1
    // - 2 * 0.067 = 0.866, the cosine of 30 degrees, and upright it is 1.
    const f32 upY = 1.0f - 2.0f * (rotation.x * rotation.x + rotation.z * rotation.z);
    EXPECT_GT(upY, std::cos(5.0f * kZePi / 180.0f)) << "upright within 5 degrees";
}
