/*
 * Runs hand-built jointed models against a live sHavok world and checks what comes back to them as
 * joint rotations, effect numbers and vehicle inputs. The ragdoll and wheel tests create bodies,
 * step the world, map the results into joint quaternions and rebuild the matrices before comparing
 * them. The driving tests feed scripted button flags to driveVehicle, while steering, throttle and
 * gear live in the test's own variables and carry over between calls. Bodies and vehicles sit in a
 * shared world, so the tests that create them also give them back at their end.
 */
#include "FighterTestSupport.h"
#include "HandJointedModel.h"
#include "LayoutFill.h"
#include "rHavokConstraintLayout.h"
#include "rHavokVehicleData.h"
#include "sHavok.h"

#include <cmath>
#include <vector>

namespace {

using Entry = rHavokConstraintLayout::LayoutInfo;

/// A physics model with joints numbered 0 to n - 1, each with its parent index (0xFF for none) and local
/// translation, and its world matrices built.
class JointedModel : public HandJointedModel<uHavokModel> {
public:
    using JointDesc = HandJoint;
    explicit JointedModel(const std::vector<JointDesc>& joints) : HandJointedModel(joints) { rebuild(); }
    /// The unit's and the joints' world matrices from their poses.
    void rebuild() {
        // The unit's matrix is refreshed before the joints', because the joints' world matrices
        // build on it; the other way round they would follow the unit's previous pose.
        uCoord::updateLocalMatrix();
        updateWorldMatrix();
    }
    // There is no range check, so the index must be below the number of joints given to the
    // constructor. A pose changed through this reference reaches mWorldMat only after rebuild.
    Joint& joint(u32 index) { return mpJoint[index]; }
};

::testing::AssertionResult sameRotation(const ZeMatrix& a, const ZeMatrix& b, f32 tolerance) {
    // Only the upper 3 by 3 part is compared, so a world matrix that also carries a position can
    // be held against a pure rotation. The tolerance is absolute and applies to single elements.
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c) {
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tolerance)
                return ::testing::AssertionFailure()
                       << "row " << r << " column " << c << ": " << a.m[r][c] << " against " << b.m[r][c];
        }
    }
    return ::testing::AssertionSuccess();
}

// The axis must have unit length, or the quaternion does not: it is scaled by the sine of half the
// angle as it stands. A turn of 0.8 about y gives (0, 0.389, 0, 0.921), with w last.
ZeQuaternion axisAngle(const ZeVector3& axis, f32 angle) {
    const f32 s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

// Builds a box entry with no constraint set. The two lists run in parallel: parents[k] says what
// references[k] is relative to, either as a joint number or as a negative code.
Entry body(s8 joint, std::vector<s8> references, std::vector<s8> parents) {
    Entry e;
    e.mShape = rHavokConstraintLayout::ShapeBox;
    e.mReference = joint;
    e.mSize = {8.0f, 4.0f, 4.0f};
    e.mMass = 1.0f;
    e.mFriction = 0.5f;
    e.mLinearDamping = 0.1f;
    e.mAngularDamping = 0.05f;
    for (u32 k = 0; k < 8; ++k) {
        // Both tables have eight slots. Unused reference slots become -1 and unused parent slots
        // 0, and anything past the eighth value passed in is dropped.
        e.mReferenceList[k] = k < references.size() ? references[k] : -1;
        e.mParentList[k] = k < parents.size() ? parents[k] : 0;
    }
    return e;
}

// Extends body() with a ball socket. parentEntry goes to mParent and concerns the constraint,
// while the parents list concerns the mapping of joints; the two are separate settings.
Entry socket(s8 joint, s8 parentEntry, const ZeVector3& pivot, std::vector<s8> references,
             std::vector<s8> parents) {
    Entry e = body(joint, std::move(references), std::move(parents));
    e.mConstraint = rHavokConstraintLayout::ConstraintBallSocket;
    e.mParent = parentEntry;
    e.mPivot = pivot;
    return e;
}

/// Root joint 0 with joint 1 30 along x, joint 2 30 further and joint 3 20 above joint 1.
std::vector<JointedModel::JointDesc> fourJoints() {
    return {{0xFF, {}}, {0, {30.0f, 0.0f, 0.0f}}, {1, {30.0f, 0.0f, 0.0f}}, {1, {0.0f, 20.0f, 0.0f}}};
}

class HavokModelTest : public CharacterTest {
protected:
    // The instance is dereferenced without a check, so it has to exist before a test body runs.
    sHavok& havok() { return *sHavok::spInstance; }
};

// Starts from a turned, raised model, so that neither the unit's rotation nor its position already
// has the expected value. Three entries cover four joints: the second entry maps joint 3 along
// with joint 1.
TEST_F(HavokModelTest, aDroppedRagdollGivesEachMappedJointItsBodysRotation) {
    sHavok& world = havok();
    cPhysicsBody* floor = world.createBoxBody(0, {300.0f, 10.0f, 300.0f}, 0.0f, {0.0f, -10.0f, 0.0f}, 2, 0.1f,
                                              0.05f, 0.5f, 0.1f);
    ASSERT_NE(floor, nullptr);
    JointedModel model(fourJoints());
    model.setPos({0.0f, 120.0f, 0.0f});
    // The axis (1, 1, 0) is normalized first, as axisAngle needs unit length.
    model.setQuat(normalize(axisAngle(normalize(ZeVector3(1, 1, 0)), 0.4f)));
    model.rebuild();
    rHavokConstraintLayout layout;
    fillLayout(layout, {body(0, {0}, {-1}), socket(1, 0, {0.0f, 0.0f, 0.0f}, {1, 3}, {0, -2}),
                        socket(2, 1, {0.0f, 0.0f, 0.0f}, {2}, {1})});
    cPhysicsBody* bodies[3] = {};
    ASSERT_TRUE(world.createJointBodies(&model, &layout, bodies));
    for (cPhysicsBody* b : bodies)
        ASSERT_NE(b, nullptr);
    for (u32 i = 0; i < 60; ++i)
        world.move();

    model.applyBodiesToJoints(&layout, bodies);
    // The mapping changes joint and unit poses; the world matrices compared below are built from
    // them here.
    model.rebuild();
    for (u32 i = 0; i < 3; ++i) {
        ZeQuaternion rotation;
        world.getBodyRotation(rotation, bodies[i]);
        EXPECT_TRUE(sameRotation(model.joint(i).mWorldMat, quatToMatrix(rotation), 1e-4f)) << "joint " << i;
    }
    // Body positions are a hundredth of the model's units, so a body at 1.2 stands for a unit
    // height of 120.
    const ZeVector3 root = bodies[0]->getPosition() * 100.0f;
    EXPECT_TRUE(nearVec(model.getPos(), root, 1e-3f));
    EXPECT_GT(root.y, 0.0f) << "the ragdoll lies on the floor";
    // The model started at 120, so a height under 60 shows that the world really moved it.
    EXPECT_LT(root.y, 60.0f);
    // The unit itself takes over the root body's rotation. Joint 0 must therefore be the identity
    // locally, or the rotation would be applied twice on the way to its world matrix.
    EXPECT_TRUE(sameRotation(quatToMatrix(model.joint(0).mQuat), ZeMatrix::identity(), 1e-5f))
        << "the root against the unit it has just placed";
    EXPECT_TRUE(sameRotation(quatToMatrix(model.joint(3).mQuat), quatToMatrix(model.joint(1).mQuat), 1e-6f))
        << "a -2 parent copies the local matrix before it";
    // The mapping may change rotations but not translations, so the bones keep their length. Exact
    // comparison works because these values should not be written at all.
    EXPECT_EQ(model.joint(0).mTrans, ZeVector3());
    EXPECT_EQ(model.joint(1).mTrans, ZeVector3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(model.joint(2).mTrans, ZeVector3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(model.joint(3).mTrans, ZeVector3(0.0f, 20.0f, 0.0f));
    // The loop variable is a reference to the pointer, so removeBody gets the address of the
    // array's own element and not of a copy.
    for (cPhysicsBody*& b : bodies)
        world.removeBody(&b);
    world.removeBody(&floor);
}

// The first entry has no references, so only the second one could turn a joint. Its body is
// rotated by 0.8 about y, far from the joints' own quaternions, which makes a wrongly accepted
// entry visible.
TEST_F(HavokModelTest, ragdollEntriesNamingNoUsableJointChangeNothing) {
    sHavok& world = havok();
    JointedModel model(fourJoints());
    cPhysicsBody* root = world.createBoxBody(0, {5, 5, 5}, 1.0f, {0.0f, 300.0f, 0.0f}, 1, 0, 0, 0.5f, 0);
    cPhysicsBody* turned = world.createBoxBody(0, {5, 5, 5}, 1.0f, {50.0f, 300.0f, 0.0f}, 1, 0, 0, 0.5f, 0);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(turned, nullptr);
    world.setBodyRotation(axisAngle({0.0f, 1.0f, 0.0f}, 0.8f), turned);
    const ZeQuaternion untouched = axisAngle({1.0f, 0.0f, 0.0f}, 0.3f);
    // The model has joints 0 to 3, so number 9 names none of them, and -4 lies just below the
    // lowest code. A -2 copies the matrix before it, which the first reference of an entry does
    // not have.
    const struct {
        const char* mpName;
        Entry mEntry;
    } cases[] = {
        {"an empty reference list", body(1, {}, {})},      {"joint 70", body(1, {70}, {0})},
        {"an unmapped joint number", body(1, {9}, {0})},   {"a parent past the table", body(1, {2}, {64})},
        {"an unmapped parent", body(1, {2}, {9})},         {"a parent code below -3", body(1, {2}, {-4})},
        {"-2 on the first reference", body(1, {2}, {-2})}, {"-3 on the first reference", body(1, {2}, {-3})},
    };
    for (const auto& c : cases) {
        // The quaternions are set again for each case, so a joint turned by one case cannot make
        // the next one fail.
        for (u32 j = 1; j < 4; ++j)
            model.joint(j).mQuat = untouched;
        rHavokConstraintLayout layout;
        // Entry 0 stays without references, yet its body still places the unit, as the position
        // check below expects.
        fillLayout(layout, {body(0, {}, {}), c.mEntry});
        cPhysicsBody* bodies[2] = {root, turned};
        model.applyBodiesToJoints(&layout, bodies);
        for (u32 j = 1; j < 4; ++j) {
            EXPECT_EQ(model.joint(j).mQuat.w, untouched.w) << c.mpName << ", joint " << j;
            EXPECT_EQ(model.joint(j).mQuat.x, untouched.x) << c.mpName << ", joint " << j;
        }
        // The world is not stepped in this test, so the root body is still at the height of 300
        // where it was created.
        EXPECT_TRUE(nearVec(model.getPos(), {0.0f, 300.0f, 0.0f}, 1e-3f)) << c.mpName;
    }

    // A null root body is no mapping at all.
    model.setPos({1.0f, 2.0f, 3.0f});
    rHavokConstraintLayout layout;
    // These entries are valid, and with a root body the second one would turn joint 1. The missing
    // root alone has to stop both the placing of the unit and the turning of the joint.
    fillLayout(layout, {body(0, {0}, {-1}), body(1, {1}, {0})});
    cPhysicsBody* noRoot[2] = {nullptr, turned};
    model.applyBodiesToJoints(&layout, noRoot);
    EXPECT_EQ(model.getPos(), ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(model.joint(1).mQuat.w, untouched.w);
    world.removeBody(&root);
    world.removeBody(&turned);
}

// The linear and angular speeds count together. A sum of 3 gives -1 for the kinds tried, while 2 +
// 1.5 = 3.5 gives an effect. Kind 2 selects 0x40000B7 and kind 1 0x40000B8; kinds 0 and 7 both end
// at 0x40000B9, so an unlisted kind still gets an effect.
TEST_F(HavokModelTest, impactEffectsGoBySpeedAndMaterialKind) {
    const struct {
        f32 mLinear, mAngular;
        u32 mKind;
        s32 mId;
    } cases[] = {
        {2.0f, 1.0f, 2, -1},        {2.0f, 1.5f, 2, 0x40000B7}, {0.0f, 3.0f, 1, -1},
        {3.5f, 0.0f, 1, 0x40000B8}, {2.0f, 1.5f, 0, 0x40000B9}, {0.0f, 4.0f, 7, 0x40000B9},
    };
    for (const auto& c : cases) {
        sHavok::ContactRecord record;
        // The velocity points down, so the result has to depend on its length and not on its sign.
        record.mLinearVelocityA = {0.0f, -c.mLinear, 0.0f};
        record.mAngularVelocityA = {c.mAngular, 0.0f, 0.0f};
        record.mContactKind = c.mKind;
        EXPECT_EQ(uHavokModel::getImpactEffectId(&record), c.mId) << c.mLinear << " + " << c.mAngular;
    }
    EXPECT_EQ(uHavokModel::getImpactEffectId(nullptr), -1);
}

/// A chassis joint 0 with the four wheel joints 1 to 4 on it at the data's hardpoints, driven by scripted
/// inputs.
class Car : public JointedModel {
public:
    // One bit per control lets a frame hold several at once: ShiftUp | Accel is 9, and both
    // queries then return true.
    enum Input : u32 { ShiftUp = 1, ShiftDown = 2, Brake = 4, Accel = 8, SteerMinus = 16, SteerPlus = 32 };

    Car()
        : JointedModel({{0xFF, {}},
                        {0, {-100, 20, 200}},
                        {0, {100, 20, 200}},
                        {0, {-100, 20, -200}},
                        {0, {100, 20, -200}}}) {}
    bool isShiftUpInput() const override { return mInput & ShiftUp; }
    bool isShiftDownInput() const override { return mInput & ShiftDown; }
    bool isBrakeInput() const override { return mInput & Brake; }
    bool isAccelInput() const override { return mInput & Accel; }
    bool isSteerMinusInput() const override { return mInput & SteerMinus; }
    bool isSteerPlusInput() const override { return mInput & SteerPlus; }

    // Stays as set until the test changes it, so it must be written before each driveVehicle call
    // that needs other buttons.
    u32 mInput = 0;
};

// The caller owns the result and deletes it. Tire record i names joint i + 1 with the chassis
// joint 0 as parent, matching the joint order in Car; fields not set here keep their constructor
// values.
rHavokVehicleData* carData() {
    auto* data = new rHavokVehicleData;
    data->mWeight = 1000.0f;
    for (u32 i = 0; i < 4; ++i) {
        data->mpTireWk[i]->joint_no = u8(i + 1);
        data->mpTireWk[i]->parent_no = 0;
    }
    return data;
}

::testing::AssertionResult isOrthonormal(const ZeMatrix& m) {
    // The diagonal pairs test for unit length and the others for right angles, so a valid frame
    // gives 1 or 0 for each pair.
    for (u32 i = 0; i < 3; ++i) {
        for (u32 j = 0; j < 3; ++j) {
            const f32 d = dot(m.row(i), m.row(j));
            if (std::fabs(d - (i == j ? 1.0f : 0.0f)) > 1e-5f)
                return ::testing::AssertionFailure() << "rows " << i << " and " << j << ": " << d;
        }
    }
    // The dot products above are the same for a mirrored frame. The triple product tells them
    // apart: 1 for a rotation, -1 for a reflection.
    if (dot(cross(m.row(0), m.row(1)), m.row(2)) < 0.0f)
        return ::testing::AssertionFailure() << "a reflection";
    return ::testing::AssertionSuccess();
}

TEST_F(HavokModelTest, eachWheelJointTakesTheVehiclesWheelRotation) {
    sHavok& world = havok();
    cPhysicsBody* floor = world.createBoxBody(0, {2000.0f, 10.0f, 2000.0f}, 0.0f, {0.0f, -10.0f, 0.0f}, 2,
                                              0.1f, 0.05f, 0.5f, 0.1f);
    ASSERT_NE(floor, nullptr);
    rHavokVehicleData* data = carData();
    Car car;
    car.mpHavokBody = world.createBoxBody(0, {100, 30, 200}, 1000.0f, {0, 80, 0}, 0, 0, 0, 0.5f, 0);
    cPhysicsVehicle* vehicle = nullptr;
    ASSERT_NE(world.createVehicle(data, &car.mpHavokBody, &vehicle), nullptr);
    // The inputs are written straight to the vehicle, without driveVehicle, so this test depends
    // on the wheel mapping alone.
    vehicle->getInput().mPositionX = 0.6f;
    vehicle->getInput().mPositionY = 0.5f;
    for (u32 i = 0; i < 30; ++i)
        world.move();

    data->mpTireWk[3]->joint_no = 40;  // no such joint: the record is skipped
    data->mNumWheels = 11;             // more records than the vehicle has wheels
    const ZeQuaternion kept = car.joint(4).mQuat;
    // The chassis pose has to be current first: a wheel joint's quaternion is relative to its
    // parent, while the vehicle gives the wheel's rotation in the world.
    car.readBodyTransform();
    car.rebuild();
    car.applyVehicleWheels(data, vehicle);
    car.rebuild();
    // Stops at three wheels, because the fourth record now names a joint that does not exist.
    for (u32 wheel = 0; wheel < 3; ++wheel) {
        ZeVector3 position;
        ZeQuaternion rotation;
        vehicle->getWheelTransform(wheel, position, rotation);
        EXPECT_TRUE(sameRotation(car.joint(wheel + 1).mWorldMat, quatToMatrix(rotation), 1e-3f)) << wheel;
    }
    EXPECT_EQ(car.joint(4).mQuat.w, kept.w);
    EXPECT_EQ(car.joint(1).mTrans, ZeVector3(-100, 20, 200)) << "translations stay";
    ZeVector3 front;
    ZeQuaternion frontRotation;
    vehicle->getWheelTransform(0, front, frontRotation);
    // Makes sure the steering input had an effect; otherwise the comparison above could pass with
    // wheels that point straight ahead.
    EXPECT_GT(std::fabs(frontRotation.y), 0.05f) << "the steered wheel is turned";

    // Without a vehicle or data nothing is mapped.
    car.joint(1).mQuat = ZeQuaternion::identity();
    car.applyVehicleWheels(data, nullptr);
    car.applyVehicleWheels(nullptr, vehicle);
    EXPECT_EQ(car.joint(1).mQuat.w, 1.0f);

    // The test holds a reference to the vehicle and gives it back before the chassis body goes.
    // The data was allocated by carData and is deleted last.
    vehicle->removeReference();
    world.removeBody(&car.mpHavokBody);
    world.removeBody(&floor);
    delete data;
}

TEST_F(HavokModelTest, drivingShiftsGearsRampsTheThrottleAndCentresTheSteering) {
    sHavok& world = havok();
    rHavokVehicleData* data = carData();
    Car car;
    car.mpHavokBody = world.createBoxBody(0, {100, 30, 200}, 1000.0f, {0, 80, 0}, 0, 0, 0, 0.5f, 0);
    cPhysicsVehicle* vehicle = nullptr;
    ASSERT_NE(world.createVehicle(data, &car.mpHavokBody, &vehicle), nullptr);
    // The length of one frame in seconds, about 0.0334. Steering by 3t adds about 0.1 a frame, and
    // centring by 10t removes about a third of the current value.
    const f32 t = 1.0f / 29.9699f;
    f32 steer = 0.0f;
    f32 throttle = 0.5f;
    s8 gear = 0;
    // Each frame's expected steering from the last one.
    const auto centre = [t](f32 s) { return s - 10.0f * t * s; };
    struct Frame {
        u32 mInput;
        s8 mGear;
        bool mIsHandbrake;
        f32 mThrottle;
    };
    // The gear changes before the throttle is worked out: shifting from 0 to 1 with Accel raises
    // 0.5 to 0.7 in the same frame, and shifting down to 0 holds 0.432. The handbrake is on
    // exactly in the gear 0 rows. Accelerating adds 0.2, and braking in gear takes off 0.1.
    const Frame frames[] = {
        {Car::Accel, 0, true, 0.5f},                   // gear 0 holds the throttle
        {Car::ShiftDown | Car::Brake, 0, true, 0.5f},  // no gear below 0
        {Car::ShiftUp | Car::Accel | Car::SteerPlus, 1, false, 0.7f},
        {Car::ShiftUp | Car::Accel | Car::SteerPlus, 2, false, 0.9f},
        {Car::ShiftUp | Car::Accel, 2, false, 1.0f},  // no gear above 2, the throttle clamped
        {Car::Accel | Car::SteerMinus, 2, false, 1.0f},
        {0, 2, false, 0.8f},  // released: less by a fifth of itself
        {0, 2, false, 0.64f},
        {Car::Brake | Car::SteerMinus, 2, false, 0.54f},
        {Car::ShiftDown | Car::SteerPlus, 1, false, 0.432f},
        {Car::ShiftDown, 0, true, 0.432f},
    };
    f32 expectedSteer = 0.0f;
    for (u32 i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        // Steering against the current side centres and steps in one frame. In frame 5 the value
        // 0.1334 loses 0.0445 by centring and 0.1001 by the step, and so crosses to -0.0112.
        if (f.mInput & Car::SteerMinus)
            expectedSteer += (expectedSteer > 0.0f ? -10.0f * t * expectedSteer : 0.0f) - 3.0f * t;
        else if (f.mInput & Car::SteerPlus)
            expectedSteer += (expectedSteer < 0.0f ? -10.0f * t * expectedSteer : 0.0f) + 3.0f * t;
        else
            expectedSteer = centre(expectedSteer);
        car.mInput = f.mInput;
        car.driveVehicle(vehicle, data, steer, throttle, gear, nullptr, nullptr, 0, 0);
        EXPECT_EQ(gear, f.mGear) << "frame " << i;
        EXPECT_NEAR(throttle, f.mThrottle, 1e-5f) << "frame " << i;
        EXPECT_NEAR(steer, expectedSteer, 1e-6f) << "frame " << i;
        EXPECT_EQ(vehicle->getInput().mHandbrakeButtonPressed, f.mIsHandbrake) << "frame " << i;
        // Exact comparison is right here, as the vehicle input is expected to hold the same value
        // that was returned to the test.
        EXPECT_EQ(vehicle->getInput().mPositionX, steer) << "frame " << i;
        EXPECT_EQ(vehicle->getInput().mPositionY, throttle) << "frame " << i;
    }
    // The last frame leaves about 0.02, which shows that the loop did not merely compare zeros.
    EXPECT_NE(steer, 0.0f);

    // The steering stays within -1 and 1.
    steer = 0.99f;
    car.mInput = Car::SteerPlus;
    car.driveVehicle(vehicle, data, steer, throttle, gear, nullptr, nullptr, 0, 0);
    EXPECT_EQ(steer, 1.0f);

    // At twice the game speed the released throttle still loses a fifth a frame; the steering centres
    // twice as far.
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    // A gear other than 0 is needed, since gear 0 would hold the throttle at 0.5.
    gear = 2;
    steer = 0.6f;
    throttle = 0.5f;
    car.mInput = 0;
    car.driveVehicle(vehicle, data, steer, throttle, gear, nullptr, nullptr, 0, 0);
    EXPECT_NEAR(throttle, 0.4f, 1e-6f);
    // Two thirds of the value go in one frame: 0.6 becomes about 0.2.
    EXPECT_NEAR(steer, 0.6f - 20.0f * t * 0.6f, 1e-6f);
    vehicle->removeReference();
    world.removeBody(&car.mpHavokBody);
    delete data;
}

TEST_F(HavokModelTest, theBalanceSystemWritesOrthonormalUprightAndSteeredFrames) {
    sHavok& world = havok();
    rHavokVehicleData* data = carData();
    // Switched on before the vehicle is created with its locking constraint and its axes.
    data->mBalanceSystem = true;
    Car car;
    car.mpHavokBody = world.createBoxBody(0, {100, 30, 200}, 1000.0f, {0, 80, 0}, 0, 0, 0, 0.5f, 0);
    cPhysicsVehicle* vehicle = nullptr;
    cPhysicsConstraint* lock = nullptr;
    cPhysicsGenericData* axes = nullptr;
    // Keys for the two matrices kept in axes: the first finds the upright frame, the second the
    // steered one.
    u32 basis[2] = {};
    ASSERT_NE(
        world.createPlaneLockedVehicle(data, &car.mpHavokBody, &vehicle, &lock, &axes, &basis[0], &basis[1]),
        nullptr);
    // The last tilt, 1.5 about z, brings the body's up direction within about 0.07 radians of the
    // x axis. A cross product of two such directions is almost zero and gives no usable frame.
    const struct {
        ZeQuaternion mTilt;
        u32 mInput;
    } cases[] = {
        {ZeQuaternion::identity(), Car::SteerPlus},
        {axisAngle(normalize(ZeVector3(0.3f, 0.0f, 1.0f)), 0.5f), Car::SteerMinus},
        {axisAngle({0.0f, 0.0f, 1.0f}, 1.5f), Car::SteerPlus},  // on its side: the other reference axis
    };
    for (const auto& c : cases) {
        // The world is not stepped afterwards, so driveVehicle works with exactly this rotation.
        world.setBodyRotation(c.mTilt, car.mpHavokBody);
        f32 steer = 0.5f;
        f32 throttle = 0.0f;
        s8 gear = 1;
        car.mInput = c.mInput;
        car.driveVehicle(vehicle, data, steer, throttle, gear, lock, axes, basis[0], basis[1]);
        const ZeMatrix upright = axes->getParameter(basis[0]);
        const ZeMatrix steered = axes->getParameter(basis[1]);
        EXPECT_TRUE(isOrthonormal(upright)) << c.mTilt.z;
        EXPECT_TRUE(isOrthonormal(steered)) << c.mTilt.z;
        const ZeVector3 up = transformVector({0.0f, 1.0f, 0.0f}, quatToMatrix(c.mTilt));
        EXPECT_TRUE(nearVec(upright.row(1), up, 1e-5f)) << c.mTilt.z;
        // Picks the untilted case alone: the other two have a w of about 0.97 and 0.73.
        if (c.mTilt.w == 1.0f) {
            // steer is the value after the call. From 0.5 it rises to about 0.6, so the lean is
            // 0.24 radians and the expected cosine about 0.971.
            EXPECT_NEAR(dot(steered.row(1), upright.row(1)), std::cos(steer * 0.4f), 1e-4f)
                << "upright, the steered frame leans by the steering";
        }
    }
    vehicle->removeReference();
    lock->removeReference();
    axes->removeReference();
    world.removeBody(&car.mpHavokBody);
    delete data;
}

}  // namespace
