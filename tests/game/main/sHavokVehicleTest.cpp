/*
 * Builds vehicles from rHavokVehicleData through sHavok and checks the unit conversion, the
 * refusal of bad counts and radii, the driving and the plane lock. Each test makes its own sHavok
 * and box chassis, passes them to createVehicle or createPlaneLockedVehicle, and then reads the
 * kit's data or steps the world with move(). Resource lengths are centimetres and angles degrees,
 * while the kit and the body positions use metres and radians. A vehicle that was built comes with
 * a reference that the test has to drop.
 */
#include "rHavokVehicleData.h"
#include "sHavok.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// A fixed flat mesh 400 m square at y = 0.
cPhysicsBody* flatGround(sHavok& havok) {
    const f32 vertices[] = {-200, 0, -200, 200, 0, -200, 200, 0, 200, -200, 0, 200};
    // Both triangles are wound so that their right-handed normals point up: for 0, 2, 1 the edges
    // (400, 0, 400) and (400, 0, 0) give a cross product along +y.
    const u32 indices[] = {0, 2, 1, 0, 3, 2};
    cPhysicsBodyInfo info;
    info.mpShape = cPhysicsShape::createMesh(vertices, 4, indices, 2);
    info.mMotionType = cPhysicsKit::MOTION_FIXED;
    // addBody runs between lock() and unlock(), so a new early return in this stretch would have
    // to unlock first.
    havok.lock();
    cPhysicsBody* ground = havok.addBody(info, 0x0FFFFF00);
    havok.unlock();
    return ground;
}

/// A 1,000 kg box of 2 x 0.6 x 4 m with its centre `height` cm above the origin.
cPhysicsBody* chassisBox(sHavok& havok, f32 height = 80.0f) {
    // The extents are half sizes in centimetres, so 100, 30, 200 make the 2 x 0.6 x 4 m box, and a
    // height of 80 puts its centre at 0.8 m.
    return havok.createBoxBody(0, {100.0f, 30.0f, 200.0f}, 1000.0f, {0.0f, height, 0.0f}, 0, 0.0f, 0.0f, 0.5f,
                               0.0f);
}

/// The data's driver input is the resource's; the tests start from rest.
void release(cPhysicsVehicle* vehicle) {
    // getInput() hands out a reference, so these writes act on the vehicle itself. Without them
    // the resource's steering of -0.4 and pedal of 0.3 would stay in force.
    cPhysicsDriverInput& input = vehicle->getInput();
    input.mPositionX = 0.0f;
    input.mPositionY = 0.0f;
}

}  // namespace

TEST(Vehicles, theResourceValuesReachTheVehicleInTheKitsUnits) {
    auto havok = std::make_unique<sHavok>();
    rHavokVehicleData data;
    data.mMaxSteeringAngle = 30.0f;
    rHavokVehicleData::TireData& tire = *data.mpTireWk[1];
    tire.radius = 40.0f;
    tire.hardpointCs = {100.0f, -20.0f, 150.0f};
    tire.strength = 31.0f;
    tire.dampingCompression = 2.5f;
    tire.dampingRelaxation = 3.5f;
    tire.length = 25.0f;
    cPhysicsBody* chassis = chassisBox(*havok);
    cPhysicsVehicle* vehicle = nullptr;
    ASSERT_EQ(havok->createVehicle(&data, &chassis, &vehicle), chassis);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(havok->getWorld()->getVehicleNum(), 1u);
    const cPhysicsVehicleData& kit = vehicle->getData();
    // 30 degrees x pi / 180 = 0.5235988 radians.
    EXPECT_FLOAT_EQ(kit.mMaxSteeringAngle, 0.5235988f);
    ASSERT_EQ(kit.mWheels.size(), 4u);
    const cPhysicsVehicleData::Wheel& wheel = kit.mWheels[1];
    EXPECT_FLOAT_EQ(wheel.mRadius, 0.4f);
    EXPECT_FLOAT_EQ(wheel.mHardpoint.x, 1.0f);
    EXPECT_FLOAT_EQ(wheel.mHardpoint.y, -0.2f);
    EXPECT_FLOAT_EQ(wheel.mHardpoint.z, 1.5f);
    EXPECT_FLOAT_EQ(wheel.mLength, 0.25f);
    // Strength and damping pass through unscaled; only the lengths above are divided by 100.
    EXPECT_FLOAT_EQ(wheel.mStrength, 31.0f);
    EXPECT_FLOAT_EQ(wheel.mDampingCompression, 2.5f);
    EXPECT_FLOAT_EQ(wheel.mDampingRelaxation, 3.5f);
    EXPECT_TRUE(wheel.mDoesWheelSteer);
    EXPECT_FALSE(kit.mWheels[2].mDoesWheelSteer);
    EXPECT_TRUE(kit.mWheels[3].mIsConnectedToHandbrake);
    EXPECT_EQ(kit.mChassisRight, ZeVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(kit.mGearsRatio.size(), 4u);
    EXPECT_EQ(kit.mExtraGravity, ZeVector3(0.0f, -5.0f, 0.0f));
    // The top gear at the maximum RPM drives 0.4 m wheels at the top speed of 100 km/h.
    const f32 wheelRpm = 7500.0f / (kit.mPrimaryTransmissionRatio * 0.7f);
    // Turns per minute / 60 x circumference x 3.6 gives km/h. Worked backwards, 100 km/h on a 0.4
    // m wheel is about 663 RPM, so the primary ratio has to be near 7500 / 663 / 0.7 = 16.16.
    EXPECT_NEAR(wheelRpm * 2.0f * 3.14159265f / 60.0f * 0.4f * 3.6f, 100.0f, 0.01f);
    EXPECT_EQ(chassis->getFilterWord(), 0x100u);
    EXPECT_EQ(kit.mWheelCollisionFilterInfo, 0x100u);
    // This test does not call release(), so the input still holds the resource's own values.
    EXPECT_FLOAT_EQ(vehicle->getInput().mPositionX, -0.4f);
    EXPECT_FLOAT_EQ(vehicle->getInput().mPositionY, 0.3f);

    // Removing the chassis takes the vehicle out of the world; the caller's reference keeps it.
    havok->removeBody(&chassis);
    EXPECT_EQ(havok->getWorld()->getVehicleNum(), 0u);
    EXPECT_EQ(vehicle->getWorld(), nullptr);
    vehicle->removeReference();
}

TEST(Vehicles, wheelAndGearCountsOutOfRangeBuildNothing) {
    auto havok = std::make_unique<sHavok>();
    cPhysicsBody* chassis = chassisBox(*havok);
    struct Case {
        u32 mWheels;
        u32 mGears;
        bool mIsBuilt;
    };
    // The cases sit on both sides of each bound: 10 wheels build and 11 do not, 6 gears build and
    // 7 do not, and zero of either builds nothing.
    const Case cases[] = {{0, 4, false}, {11, 4, false}, {10, 4, true},
                          {4, 0, false}, {4, 7, false},  {1, 6, true}};
    for (const Case& c : cases) {
        rHavokVehicleData data;
        data.mNumWheels = c.mWheels;
        data.mNumGears = c.mGears;
        cPhysicsVehicle* vehicle = nullptr;
        const cPhysicsBody* result = havok->createVehicle(&data, &chassis, &vehicle);
        EXPECT_EQ(result != nullptr, c.mIsBuilt) << c.mWheels << " wheels, " << c.mGears << " gears";
        EXPECT_EQ(vehicle != nullptr, c.mIsBuilt);
        if (vehicle) {
            // The chassis is shared by all cases, so only the vehicle leaves the world here. One
            // left behind would break the count of 0 after the loop.
            havok->getWorld()->removeVehicle(vehicle);
            vehicle->removeReference();
        }
    }
    EXPECT_EQ(havok->getWorld()->getVehicleNum(), 0u);
    rHavokVehicleData data;
    cPhysicsVehicle* vehicle = nullptr;
    EXPECT_EQ(havok->createVehicle(&data, nullptr, &vehicle), nullptr);
    // From here the world is gone, and the next call gets a valid pointer to a null body instead
    // of a null pointer.
    havok->destroyWorld();
    cPhysicsBody* none = nullptr;
    EXPECT_EQ(havok->createVehicle(&data, &none, &vehicle), nullptr);
}

TEST(Vehicles, aTyreWithoutARadiusBuildsNothingAndTheChassisStaysFinite) {
    struct Case {
        u32 mTyre;
        f32 mRadius;
    };
    // The four cases use each tyre once. NaN has its own case because it compares false with
    // everything, so a plain "radius <= 0" test would let it through.
    const Case cases[] = {{0, 0.0f}, {3, 0.0f}, {1, -40.0f}, {2, std::nanf("")}};
    for (const Case& c : cases) {
        auto havok = std::make_unique<sHavok>();
        ASSERT_NE(flatGround(*havok), nullptr);
        rHavokVehicleData data;
        data.mpTireWk[c.mTyre]->radius = c.mRadius;
        // A long travel brings the wheel onto the ground.
        data.mpTireWk[c.mTyre]->length = 60.0f;
        cPhysicsBody* chassis = chassisBox(*havok);
        cPhysicsVehicle* vehicle = nullptr;
        EXPECT_EQ(havok->createVehicle(&data, &chassis, &vehicle), nullptr)
            << "tyre " << c.mTyre << " of radius " << c.mRadius;
        EXPECT_EQ(vehicle, nullptr);
        // The chassis starts at 0.8 m and falls during these steps, so its position is checked
        // after real movement and not just after creation.
        for (u32 step = 0; step < 60; ++step)
            havok->move();
        const ZeVector3 at = chassis->getPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
            << "tyre " << c.mTyre << " of radius " << c.mRadius;
        if (vehicle)
            vehicle->removeReference();
    }
}

TEST(Vehicles, fullThrottleDrivesForwardAndShiftsUpAndTheBrakeStopsIt) {
    auto havok = std::make_unique<sHavok>();
    ASSERT_NE(flatGround(*havok), nullptr);
    rHavokVehicleData data;
    // With auto reverse off, the full negative input further down is meant to brake to rest and
    // not to back up.
    data.mAutoReverse = false;
    cPhysicsBody* chassis = chassisBox(*havok);
    cPhysicsVehicle* vehicle = nullptr;
    ASSERT_NE(havok->createVehicle(&data, &chassis, &vehicle), nullptr);
    release(vehicle);
    // Lets the chassis settle on its wheels, so that the start position is taken at rest.
    for (u32 step = 0; step < 30; ++step)
        havok->move();
    const ZeVector3 start = chassis->getPosition();
    // The box is 0.3 m high from centre to underside, so a centre above 0.3 means that it does not
    // lie on the ground.
    EXPECT_GT(start.y, 0.3f) << "the wheels carry the chassis";
    EXPECT_LT(start.y, 1.0f);
    EXPECT_EQ(vehicle->getCurrentGear(), 0);

    vehicle->getInput().mPositionY = 1.0f;
    s32 topGear = 0;
    for (u32 step = 0; step < 180; ++step) {
        havok->move();
        // The highest gear is kept over the whole run, so a shift back down before the end does
        // not hide the shift up.
        topGear = std::max(topGear, vehicle->getCurrentGear());
    }
    const ZeVector3 moved = chassis->getPosition() - start;
    EXPECT_GT(moved.z, 10.0f);
    EXPECT_LT(std::abs(moved.x), 0.05f * moved.z);
    EXPECT_GE(topGear, 1);
    EXPECT_GT(chassis->getLinearVelocity().z, 5.0f);

    vehicle->getInput().mPositionY = -1.0f;
    for (u32 step = 0; step < 300; ++step)
        havok->move();
    // The wheels' springs push the chassis up after each solve, so only the ground speed is still.
    const ZeVector3 stopped = chassis->getPosition();
    havok->move();
    EXPECT_LT(length(chassis->getPosition() - stopped), 0.001f);
    const ZeVector3 velocity = chassis->getLinearVelocity();
    EXPECT_LT(std::abs(velocity.x) + std::abs(velocity.z), 0.01f);
    EXPECT_EQ(vehicle->getCurrentGear(), 0);
    vehicle->removeReference();
}

TEST(Vehicles, aPlaneLockedVehicleStaysOnItsPlane) {
    auto havok = std::make_unique<sHavok>();
    ASSERT_NE(flatGround(*havok), nullptr);
    rHavokVehicleData data;
    cPhysicsBody* chassis = chassisBox(*havok);
    cPhysicsVehicle* vehicle = nullptr;
    cPhysicsConstraint* lock = nullptr;
    cPhysicsGenericData* lockData = nullptr;
    // Neither 7 is an expected result, so a basis index that the call failed to write would show.
    u32 basis[2] = {7, 7};
    ASSERT_EQ(
        havok->createPlaneLockedVehicle(&data, &chassis, &vehicle, &lock, &lockData, &basis[0], &basis[1]),
        chassis);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getGenericData(), lockData);
    // Body A is null and the chassis is body B: the lock holds against the world, not against a
    // second body.
    EXPECT_EQ(lock->getBodyA(), nullptr);
    EXPECT_EQ(lock->getBodyB(), chassis);
    EXPECT_EQ(basis[0], 0u);
    EXPECT_EQ(basis[1], 1u);
    f32 min = 0.0f;
    f32 max = 0.0f;
    EXPECT_TRUE(lockData->getLinearLimit(0, min, max));
    EXPECT_FLOAT_EQ(min, -0.01f);
    EXPECT_FLOAT_EQ(max, 0.01f);
    EXPECT_FALSE(lockData->getLinearLimit(1, min, max));
    release(vehicle);

    f32 worst = 0.0f;
    for (u32 step = 0; step < 120; ++step) {
        // Pushes the chassis sideways before every step, so the lock has to resist a repeated load
        // and not a single knock.
        havok->applyLinearImpulse({400.0f, 0.0f, 0.0f}, chassis);
        havok->move();
        worst = std::max(worst, std::abs(chassis->getPosition().x));
    }
    // The limit of 0.01 m plus 0.0001 m of solver tolerance.
    EXPECT_LE(worst, 0.0101f);

    // A new basis A moves the plane.
    ZeMatrix moved = ZeMatrix::identity();
    moved.setRow(3, {0.5f, 0.0f, 0.0f}, 1.0f);
    lockData->setParameter(basis[0], moved);
    for (u32 step = 0; step < 120; ++step)
        havok->move();
    EXPECT_NEAR(chassis->getPosition().x, 0.5f, 0.0101f);

    // The plane-locked call returned three objects, and each one's reference is dropped
    // separately.
    vehicle->removeReference();
    lock->removeReference();
    lockData->removeReference();
}
