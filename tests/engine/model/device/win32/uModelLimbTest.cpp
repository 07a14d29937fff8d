/*
 * Builds small joint chains in memory, gives one joint a chain type, runs the two matrix passes
 * and compares the solved joints with expected positions and rotations. A list of parents and
 * offsets becomes a model and then a unit through the fixture, and the test writes its inputs
 * straight into the unit's joints: the type on the chain's first joint, the target on a later one.
 * Solving writes its results into those same joints, so an input that is compared afterwards has
 * to be kept in a variable of its own.
 */
#include "ModelUnitTestSupport.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The parent is an index into the same list, 0xFF for a joint without one, and the offset is
// measured from that parent.
struct JointSpec {
    u8 parent;
    ZeVector3 offset;
};

/// Joints numbered by their index with the given parents and offsets, bind poses at the offsets.
ModelDesc limbModel(const std::vector<JointSpec>& joints) {
    ModelDesc d;
    for (u32 j = 0; j < joints.size(); ++j) {
        addPosedJoint(d, u8(j), joints[j].parent, joints[j].offset, 1.0f, 1.0f);
    }
    addPaletteAndPrimitive(d, kTechnique);
    return d;
}

// The tolerance applies to each component by itself, not to the distance. A NaN fails, because no
// comparison with it is true.
testing::AssertionResult closeTo(const ZeVector3& a, const ZeVector3& b, f32 tolerance = 2e-3f) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") instead of (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

ZeVector3 worldPos(const uModel& unit, u32 joint) { return unit.getJoints()[joint].mWorldMat.translation(); }

/// Body (0) at (0, 100, 0), hip (1) on it, knee (2) and ankle (3) 45 below each, toe (4) 15 ahead.
const std::vector<JointSpec> kLeg = {
    {0xFF, {0, 100, 0}}, {0, {0, 0, 0}}, {1, {0, -45, 0}}, {2, {0, -45, 0}}, {3, {0, 0, 15}}};
/// Body (0), a shoulder (1) 10 to the side, the reach root (2) 5 further, two segments of 30 along -x (3, 4),
/// and a fourth joint (5) 30 further for the four-joint chain, with the bend joint (4) offset (3, 3, 3).
const std::vector<JointSpec> kArm = {{0xFF, {0, 100, 0}}, {0, {10, 0, 0}},  {1, {5, 0, 0}},
                                     {2, {-30, 0, 0}},    {3, {-30, 0, 0}}, {4, {-30, 0, 0}}};

class ModelLimbTest : public ModelUnitTest {
protected:
    // The loader's reference is given back once the unit has the model, so the caller has just the
    // unit to look after.
    std::unique_ptr<uModel> attach(const char* name, const std::vector<JointSpec>& joints) {
        rModel* model = loadModel(name, limbModel(joints));
        // ASSERT_NE cannot be used in a function that returns a value, so a failed load is
        // reported here and the null check below guards the release.
        EXPECT_NE(model, nullptr);
        auto unit = std::make_unique<uModel>();
        unit->setModel(model);
        if (model)
            model->release();
        return unit;
    }
    // Joint inputs must be written before this call; world positions read earlier do not reflect
    // them.
    static void solve(uModel& unit) {
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
    }
};

TEST_F(ModelLimbTest, legsReachTheirTargetWithTheTargetsRotation) {
    ZeVector3 knees[2];
    ZeQuaternion hips[2];
    const u8 types[] = {7, 10};
    for (u32 i = 0; i < 2; ++i) {
        auto unit = attach("model\\leg", kLeg);
        uModel::Joint* joints = unit->getJoints();
        joints[1].mType = types[i];
        // On the typed joint this is a direction for the solver, not a position: the hip stays at
        // its offset from the body.
        joints[1].mTrans = {0, 0, 1};
        const ZeQuaternion turn = axisAngle(normalize(ZeVector3(1, 2, 0)), 0.5f);
        // The target is measured from the unit's origin, not from the body at y 100. From the hip
        // it is (10, -70, 20) away, about 73.5, so the two segments of 45 reach it with a bent
        // knee.
        joints[3].mTrans = {10, 30, 20};
        joints[3].mQuat = turn;
        solve(*unit);
        EXPECT_TRUE(closeTo(worldPos(*unit, 3), {10, 30, 20})) << int(types[i]);
        // The target must be met by bending alone, so both segments have to keep their length of
        // 45.
        EXPECT_NEAR(length(worldPos(*unit, 2) - worldPos(*unit, 1)), 45.0f, 2e-3f);
        EXPECT_NEAR(length(worldPos(*unit, 3) - worldPos(*unit, 2)), 45.0f, 2e-3f);
        const ZeMatrix rotation = quatToMatrix(turn);
        for (u32 r = 0; r < 3; ++r)
            EXPECT_TRUE(closeTo(unit->getJoints()[3].mWorldMat.row(r), rotation.row(r))) << r;
        knees[i] = worldPos(*unit, 2);
        hips[i] = joints[1].mQuat;
    }
    EXPECT_TRUE(closeTo(knees[0], knees[1])) << "types 7 and 10 place the knee alike";
    // q and -q are the same rotation, so the absolute dot product is 1 for equal rotations, and
    // its distance from 1 shows that they differ.
    EXPECT_GT(std::fabs(std::fabs(dot(hips[0], hips[1])) - 1.0f), 1e-3f) << "with other rotations";
}

TEST_F(ModelLimbTest, aTargetOutOfReachStraightensTheChainTowardIt) {
    auto unit = attach("model\\leg", kLeg);
    uModel::Joint* joints = unit->getJoints();
    joints[1].mType = 7;
    joints[1].mTrans = {0, 0, 1};
    // The target is 200 from the hip while the chain is 90 long, so the knee lands at x 45 and the
    // ankle at x 90 on the straight line.
    joints[3].mTrans = {200, 100, 0};
    solve(*unit);
    EXPECT_TRUE(closeTo(worldPos(*unit, 2), {45, 100, 0}));
    EXPECT_TRUE(closeTo(worldPos(*unit, 3), {90, 100, 0}));
}

TEST_F(ModelLimbTest, theToeVariantPutsTheToeOnTheTargetAndTheAnkleBehindIt) {
    auto unit =
        attach("model\\legtoe", {{0xFF, {0, 100, 0}}, {0, {0, -45, 0}}, {1, {0, -45, 0}}, {2, {0, 0, 15}}});
    uModel::Joint* joints = unit->getJoints();
    joints[0].mType = 3;
    // Here the typed joint is the root itself and its translation is a real position, so it is set
    // to the offset (0, 100, 0).
    joints[0].mTrans = joints[0].mOffset;
    joints[2].mTrans = {0, 20, 10};
    solve(*unit);
    EXPECT_TRUE(closeTo(worldPos(*unit, 3), {0, 20, 10}));
    // The toe sits 15 ahead of the ankle along z, so a toe at z 10 puts the ankle at 10 - 15 = -5.
    EXPECT_TRUE(closeTo(worldPos(*unit, 2), {0, 20, -5}));
}

TEST_F(ModelLimbTest, reachChainsMeasureFromTheRootsParentWhateverItsRotation) {
    for (f32 angle : {0.0f, 0.7f}) {
        auto unit = attach("model\\arm", kArm);
        uModel::Joint* joints = unit->getJoints();
        joints[1].mQuat = axisAngle({0, 1, 0}, angle);
        joints[2].mType = 21;
        joints[2].mTrans = {0, 1, 0};
        joints[4].mTrans = {0, 0, 1};
        // The target is direction times length from the shoulder, the reach root's parent: (10,
        // 100, 0) + 50 * (0, 0, 1). Turning the shoulder moves the reach root around it, but the
        // distance to the target stays at most 50 + 5, within the 60 of the two segments.
        joints[4].mLength = 50.0f;
        solve(*unit);
        EXPECT_TRUE(closeTo(worldPos(*unit, 4), {10, 100, 50})) << angle;
        EXPECT_NEAR(length(worldPos(*unit, 3) - worldPos(*unit, 2)), 30.0f, 2e-3f) << angle;
    }
}

TEST_F(ModelLimbTest, fourJointReachesBendOnTheThirdJointAndAlwaysEndOnTheTarget) {
    auto unit = attach("model\\arm4", kArm);
    uModel::Joint* joints = unit->getJoints();
    // A nonzero offset makes the check below meaningful: the solver has to clear this joint's
    // translation, not leave the offset in it.
    joints[4].mOffset = {3, 3, 3};
    joints[2].mType = 15;
    joints[2].mTrans = {0, 1, 0};
    joints[5].mTrans = {0, 0, 1};
    joints[5].mLength = 100.0f;
    solve(*unit);
    EXPECT_EQ(joints[4].mTrans, ZeVector3(0, 0, 0));
    // Unlike the legs, which stop short, this chain puts its end 100 from the shoulder although
    // its two segments of 30 cannot span that.
    EXPECT_TRUE(closeTo(worldPos(*unit, 5), {10, 100, 100})) << "out of reach, yet on the target";
}

TEST_F(ModelLimbTest, chainsWithMissingJointsAreLeftAlone) {
    auto unit = attach("model\\leg", kLeg);
    uModel::Joint* joints = unit->getJoints();
    joints[4].mType = 7;   // joints 5 and 6 do not exist
    joints[0].mType = 21;  // a reach root without a parent
    joints[4].mQuat = axisAngle({1, 0, 0}, 0.3f);
    const ZeQuaternion before = joints[4].mQuat;
    solve(*unit);
    // Compared bit by bit, so even a renormalized quaternion would fail; a skipped chain must not
    // write to its joint at all.
    EXPECT_EQ(std::memcmp(&joints[4].mQuat, &before, sizeof(before)), 0);
    EXPECT_TRUE(closeTo(worldPos(*unit, 0), {0, 100, 0}));
}

constexpr f32 kDegree = 0.017453292f;

/// The parent (0) at the origin, the typed joint (1) at (10, 90, 0), knee (2) and ankle (3) 40 below each,
/// the foot (4) 30 below.
const std::vector<JointSpec> kPairLeg = {
    {0xFF, {0, 0, 0}}, {0, {10, 90, 0}}, {1, {0, -40, 0}}, {2, {0, -40, 0}}, {3, {0, -30, 0}}};
/// The parent (0) at the origin, the typed joint (1) at (0, 90, 0), segments of 60 and 50 along -x.
const std::vector<JointSpec> kOffsetArm = {
    {0xFF, {0, 0, 0}}, {0, {0, 90, 0}}, {1, {-60, 0, 0}}, {2, {-50, 0, 0}}};

TEST_F(ModelLimbTest, pairLegsShareTheirBendAsTheExampleChainShows) {
    {
        auto unit = attach("model\\pairleg", kPairLeg);
        uModel::Joint* joints = unit->getJoints();
        // Type 13 leaves the typed joint at its offset and meets the target by bending the two
        // joints below it.
        joints[1].mType = 13;
        joints[1].mTrans = {0, 0, 1};
        joints[4].mTrans = {10, 10, 20};
        solve(*unit);
        EXPECT_TRUE(closeTo(worldPos(*unit, 1), {10, 90, 0}));
        EXPECT_TRUE(closeTo(worldPos(*unit, 4), {10, 10, 20}));
        EXPECT_TRUE(sameRotation(joints[2].mQuat, axisAngle({1, 0, 0}, 61.079f * kDegree), 2e-4f));
        EXPECT_TRUE(sameRotation(joints[3].mQuat, axisAngle({1, 0, 0}, 35.083f * kDegree), 2e-4f));
    }
    {
        auto unit = attach("model\\pairleg", kPairLeg);
        uModel::Joint* joints = unit->getJoints();
        joints[1].mType = 11;
        joints[1].mTrans = {0, 0, 1};
        joints[4].mTrans = {10, 10, 20};
        solve(*unit);
        // Type 11 also moves the typed joint, about 30 away from its offset (10, 90, 0). The field
        // held the direction (0, 0, 1) before solving and holds the solved translation now.
        EXPECT_TRUE(closeTo(joints[1].mTrans, {10, 84.996f, -29.592f}));
        EXPECT_TRUE(sameRotation(joints[2].mQuat, axisAngle({1, 0, 0}, 0.35f * 95.979f * kDegree), 2e-4f));
        EXPECT_TRUE(closeTo(joints[3].mTrans, {-2.973f, -41.021f, 23.822f}));
        EXPECT_TRUE(closeTo(worldPos(*unit, 4), {10, 10, 20}));
    }
}

TEST_F(ModelLimbTest, offsetReachesFollowTheExampleChain) {
    struct Case {
        const char* what;
        u8 type;
        ZeVector3 direction, middle, end;
    };
    // The end belongs 50 along the direction from the parent's origin. For (0, 1, 0) that is 40
    // below the typed joint, so the middle lies (3600 - 2500 + 1600) / 80 = 33.75 along that line:
    // y 56.25 for type 17, mirrored to 123.75 for type 18. For (0, -1, 0) it is 140 away, more
    // than 60 + 50, and the chain ends at 90 - 110 = -20.
    const Case cases[] = {
        {"type 17", 17, {0, 1, 0}, {49.608f, 56.25f, 0}, {0, 50, 0}},
        {"type 18", 18, {0, 1, 0}, {49.608f, 123.75f, 0}, {0, 50, 0}},
        {"out of reach", 17, {0, -1, 0}, {0, 30, 0}, {0, -20, 0}},
    };
    for (const Case& c : cases) {
        auto unit = attach("model\\offsetarm", kOffsetArm);
        uModel::Joint* joints = unit->getJoints();
        joints[1].mType = c.type;
        joints[1].mTrans = {0, 0, 1};
        joints[3].mTrans = c.direction;
        // A turn other than identity, so that the reset of this rotation by type 18 is visible.
        joints[3].mQuat = axisAngle({0, 0, 1}, 0.3f);
        solve(*unit);
        EXPECT_TRUE(closeTo(worldPos(*unit, 2), c.middle)) << c.what;
        EXPECT_TRUE(closeTo(worldPos(*unit, 3), c.end)) << c.what;
        if (c.type == 18) {
            EXPECT_TRUE(sameRotation(joints[3].mQuat, ZeQuaternion::identity())) << c.what;
        }
    }
}

/// The parent (0) at the origin, the typed joint (1) at (10, 90, 0), the middle (2) 40 below it, the next
/// joint (3) 35 below that, and a foot (4) 10 ahead for the leg types.
const std::vector<JointSpec> kAxisLeg = {
    {0xFF, {0, 0, 0}}, {0, {10, 90, 0}}, {1, {0, -40, 0}}, {2, {0, -35, 0}}, {3, {0, 0, 10}}};

TEST_F(ModelLimbTest, axisChainsBendTowardTheirTypesAxis) {
    const ZeQuaternion turn = axisAngle(normalize(ZeVector3(0, 1, 1)), 0.4f);
    std::vector<ZeVector3> middles;
    // The checks after the loop index the middles by position in this list, so its order matters.
    const u8 types[] = {23, 35, 24, 27, 28};
    for (u8 type : types) {
        auto unit = attach("model\\axisleg", kAxisLeg);
        uModel::Joint* joints = unit->getJoints();
        joints[1].mType = type;
        joints[3].mTrans = {10, 30, 40};
        joints[3].mQuat = turn;
        solve(*unit);
        EXPECT_TRUE(closeTo(worldPos(*unit, 3), {10, 30, 40})) << int(type);
        const ZeMatrix rotation = quatToMatrix(turn);
        for (u32 r = 0; r < 3; ++r)
            EXPECT_TRUE(closeTo(joints[3].mWorldMat.row(r), rotation.row(r))) << int(type) << " row " << r;
        middles.push_back(worldPos(*unit, 2));
        if (type == 23) {
            // The target is 60 down and 40 ahead, 72.11 away: atan(40 / 60) = 33.69 degrees. The
            // law of cosines with sides 40, 35 and 72.11 adds 14.90 degrees at the upper joint and
            // leaves a bend of 31.98 at the middle.
            EXPECT_TRUE(
                sameRotation(joints[1].mQuat, axisAngle({1, 0, 0}, -(33.69f + 14.90f) * kDegree), 2e-4f));
            EXPECT_TRUE(sameRotation(joints[2].mQuat, axisAngle({1, 0, 0}, 31.98f * kDegree), 2e-4f));
        }
    }
    EXPECT_TRUE(closeTo(middles[0], middles[1])) << "types 23 and 35 alike";
    EXPECT_GT(middles[0].z, middles[2].z) << "23 toward +z, 24 toward -z";
    // Typed joint and target both have x 10, so any departure of the middle from 10 comes from the
    // bend direction.
    EXPECT_GT(middles[3].x, 10.0f) << "27 toward +x";
    EXPECT_LT(middles[4].x, 10.0f) << "28 toward -x";

    // Out of reach the end stops short, straight toward the target, with the target's rotation.
    auto distant = attach("model\\axisleg", kAxisLeg);
    distant->getJoints()[1].mType = 23;
    distant->getJoints()[3].mTrans = {10, -200, 0};
    solve(*distant);
    // The typed joint is at y 90 and the segments add up to 75, which leaves the end at y 15.
    EXPECT_TRUE(closeTo(worldPos(*distant, 3), {10, 15, 0}));
}

TEST_F(ModelLimbTest, axisLegsCarryTheFootOnTheLowerJoint) {
    auto unit = attach("model\\axisleg", kAxisLeg);
    uModel::Joint* joints = unit->getJoints();
    const ZeQuaternion lowerTurn = axisAngle({0, 1, 0}, 0.3f), footTurn = axisAngle({1, 0, 0}, -0.2f);
    joints[1].mType = 29;
    joints[3].mQuat = lowerTurn;
    joints[4].mTrans = {10, 20, 30};
    joints[4].mQuat = footTurn;
    solve(*unit);
    EXPECT_TRUE(closeTo(worldPos(*unit, 4), {10, 20, 30}));
    // Matrices apply from left to right, so the lower joint's own turn comes first and the foot's
    // turn after it.
    const ZeMatrix lowerRotation = quatToMatrix(lowerTurn) * quatToMatrix(footTurn);
    for (u32 r = 0; r < 3; ++r)
        EXPECT_TRUE(closeTo(joints[3].mWorldMat.row(r), lowerRotation.row(r))) << r;
    // The inverse of the lower turn cancels the one in the parent's matrix, which leaves the foot
    // with exactly its own turn in the world.
    EXPECT_TRUE(
        sameRotation(joints[4].mQuat, ZeQuaternion(-lowerTurn.x, -lowerTurn.y, -lowerTurn.z, lowerTurn.w)));
}

}  // namespace
