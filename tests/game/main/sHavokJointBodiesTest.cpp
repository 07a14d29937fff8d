/*
 * Builds physics bodies and constraints from small layouts over invented joint tables, then checks
 * where they sit and how they move. placed() makes the joint matrices for a JointedModel, box()
 * and hinged() make the layout entries, and createJointBodies turns both into bodies, writing each
 * one into the array slot of its entry. Layout lengths are hundredths of the physics unit and
 * layout angles are degrees, while the physics side uses radians. The motion tests record their
 * reference pose after the bodies are built and before the first move(), because later angles and
 * distances are measured against it.
 */
#include "LayoutFill.h"
#include "ZeMemory.h"
#include "rHavokConstraintLayout.h"
#include "sHavok.h"
#include "uHavokModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

// Radians in one degree.
constexpr f32 kDegree = 0.017453292f;

using Entry = rHavokConstraintLayout::LayoutInfo;

/// A physics model whose joints 0 to n - 1 sit at the given world matrices with identity quaternions
/// unless set.
class JointedModel : public uHavokModel {
public:
    explicit JointedModel(const std::vector<ZeMatrix>& worlds) {
        const u32 count = u32(worlds.size());
        mpJoint = static_cast<Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Joint) * count, 32));
        for (u32 j = 0; j < count; ++j) {
            // zeAlloc returns raw memory, so each joint is constructed in place before its fields
            // are set.
            new (&mpJoint[j]) Joint();
            mpJoint[j].mNo = u8(j);
            mpJoint[j].mWorldMat = worlds[j];
        }
        mJointNum = count;
        // All 256 entries are filled, so any joint number of one byte can be looked up; those past
        // the last joint give kNoJoint.
        for (u32 i = 0; i < 256; ++i)
            mMap[i] = i < count ? u8(i) : kNoJoint;
        // Points into this object, so a model has to stay where it was built.
        mpJointMap = mMap;
    }
    Joint& joint(u32 index) { return mpJoint[index]; }

private:
    u8 mMap[256];
};

// The scale lengthens the three axis rows and leaves the position alone. With scale 2 a local
// offset of 10 units lands 20 units from the joint.
ZeMatrix placed(const ZeVector3& position, const ZeQuaternion& rotation = ZeQuaternion::identity(),
                f32 scale = 1.0f) {
    ZeMatrix m = quatToMatrix(rotation);
    for (u32 r = 0; r < 3; ++r)
        m.setRow(r, m.row(r) * scale, 0.0f);
    m.setRow(3, position, 1.0f);
    return m;
}

// The axis must have length 1, or the quaternion will not be a unit one. Half the angle goes in:
// 180 degrees about z gives (0, 0, 1, 0).
ZeQuaternion axisAngle(const ZeVector3& axis, f32 angle) {
    const f32 s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

// With the conjugate of a unit quaternion this undoes the rotation, which the ball-and-socket test
// uses to go from world to body space.
ZeVector3 rotate(const ZeVector3& v, const ZeQuaternion& q) { return transformVector(v, quatToMatrix(q)); }

// `half` holds half extents and `setPos` the offset of the box from its joint. A joint of -1 means
// that there is none.
Entry box(s8 joint, const ZeVector3& half, const ZeVector3& setPos = {}) {
    Entry e;
    e.mShape = rHavokConstraintLayout::ShapeBox;
    e.mReference = joint;
    e.mSize = half;
    e.mSetPos = setPos;
    e.mMass = 1.0f;
    e.mFriction = 0.5f;
    return e;
}

// The box reaches from its joint 20 units along x. With joints 20 units apart, a pivot of (20, 0,
// 0) in the parent's frame is therefore the point where this link begins. The limits are degrees
// about z.
Entry hinged(s8 joint, s8 parent, const ZeVector3& pivot, f32 min, f32 max) {
    Entry e = box(joint, {10.0f, 3.0f, 3.0f}, {10.0f, 0.0f, 0.0f});
    e.mConstraint = rHavokConstraintLayout::ConstraintLimitedHinge;
    e.mParent = parent;
    e.mPivot = pivot;
    e.mAxis = {0.0f, 0.0f, 1.0f};
    e.mAngularMin = min;
    e.mAngularMax = max;
    return e;
}

// The shape is asked without the body's pose, so a turned body still reports the half extents of
// its box.
ZeVector3 jointBodyExtent(const cPhysicsBody* body) {
    ZeVector3 low;
    ZeVector3 high;
    body->getShape()->getBounds(low, high);
    return (high - low) * 0.5f;
}

const cPhysicsConstraint* findConstraint(const sHavok& havok, u32 type) {
    for (u32 i = 0; i < havok.getWorld()->getConstraintNum(); ++i) {
        if (havok.getWorld()->getConstraint(i)->getType() == type)
            return havok.getWorld()->getConstraint(i);
    }
    return nullptr;
}

/// The angle of B about `axis` (A's space) relative to the pose the pair had when `rest` was taken.
f32 hingeAngle(const cPhysicsBody* a, const cPhysicsBody* b, const ZeQuaternion& rest,
               const ZeVector3& axis) {
    const ZeQuaternion relative = conjugate(a->getRotation()) * b->getRotation();
    ZeQuaternion turn = relative * conjugate(rest);
    // q and -q are the same rotation, but the angle below would differ by a full turn. A turn of
    // -10 degrees held with negative w would come out as 350.
    if (turn.w < 0.0f)
        turn = ZeQuaternion(-turn.x, -turn.y, -turn.z, -turn.w);
    return 2.0f * std::atan2(dot(ZeVector3(turn.x, turn.y, turn.z), axis), turn.w);
}

}  // namespace

TEST(JointBodies, scaledEntriesSitOnTheirJointFramesWithOrthonormalRotations) {
    auto havok = std::make_unique<sHavok>();
    const ZeQuaternion turn = normalize(axisAngle(normalize(ZeVector3(1, 2, 3)), 0.7f));
    JointedModel model({placed({0, 1000, 0}, turn, 2.0f), placed({50, 1000, 0}, turn, 2.0f)});
    // The model's scale and the scale in the joint matrix both act on the offset: 5 becomes 10,
    // and the frame carries that to 20 units, 0.2 in physics units. The half extents are scaled
    // once, 10 x 2 x 0.01 = 0.2.
    model.setScale({2.0f, 2.0f, 2.0f});
    model.mCharMaterial = 9;
    rHavokConstraintLayout layout;
    fillLayout(layout, {box(1, {10, 10, 10}, {5, 0, 0})});
    layout.getInfo(0)->mLinearDamping = 0.25f;
    layout.getInfo(0)->mAngularDamping = 0.75f;
    cPhysicsBody* bodies[1] = {};
    ASSERT_TRUE(havok->createJointBodies(&model, &layout, bodies));
    ASSERT_NE(bodies[0], nullptr);
    const ZeVector3 half = jointBodyExtent(bodies[0]);
    EXPECT_NEAR(half.x, 0.2f, 1e-4f);
    EXPECT_NEAR(half.y, 0.2f, 1e-4f);
    EXPECT_NEAR(half.z, 0.2f, 1e-4f);
    const ZeQuaternion rotation = bodies[0]->getRotation();
    // The joint matrix has rows of length 2, so a rotation taken from it without removing the
    // scale would not be a unit quaternion.
    EXPECT_NEAR(dot(rotation, rotation), 1.0f, 1e-5f);
    // The absolute value accepts either sign, since both stand for the same rotation.
    EXPECT_NEAR(std::abs(dot(rotation, turn)), 1.0f, 1e-5f);
    // The offset (5, 0, 0) x 2 through the joint's scaled frame.
    const ZeVector3 expected = transformPoint({10, 0, 0}, model.joint(1).mWorldMat) * 0.01f;
    const ZeVector3 position = bodies[0]->getPosition();
    EXPECT_NEAR(position.x, expected.x, 1e-4f);
    EXPECT_NEAR(position.y, expected.y, 1e-4f);
    EXPECT_NEAR(position.z, expected.z, 1e-4f);
    EXPECT_EQ(bodies[0]->getShape()->getUserData(), 9);
    EXPECT_FLOAT_EQ(bodies[0]->getLinearDamping(), 0.25f);
    EXPECT_FLOAT_EQ(bodies[0]->getAngularDamping(), 0.75f);
    EXPECT_NE(bodies[0]->getMotionType(), u32(cPhysicsKit::MOTION_FIXED));
}

TEST(JointBodies, skippedEntriesKeepTheirSlotsAndRebuildsReplaceBodies) {
    auto havok = std::make_unique<sHavok>();
    std::vector<ZeMatrix> joints;
    for (u32 j = 0; j < 48; ++j)
        joints.push_back(placed({f32(j) * 30.0f, 2000.0f, 0.0f}));
    JointedModel model(joints);
    // One bit for each joint: the first word covers joints 0 to 31 and the second 32 to 63, so
    // joint 40 is bit 8 of the second.
    model.mJointOn0 = ~(1u << 3);
    model.mJointOn1 = ~(1u << (40 - 32));
    Entry noShape = box(1, {5, 5, 5});
    noShape.mShape = 5;
    // Entries 4 and 5 are refused because a constraint needs a valid joint. Entry 7 also has joint
    // -1 but no constraint, so it is built.
    Entry badReference = hinged(-1, 0, {}, -10, 10);
    Entry pastTable = hinged(64, 0, {}, -10, 10);
    // Joint 20 exists in the model, but no entry refers to it, so there is no body to hinge to.
    Entry lostParent = hinged(5, 20, {}, -10, 10);
    rHavokConstraintLayout layout;
    fillLayout(layout, {box(0, {5, 5, 5}), box(3, {5, 5, 5}), box(40, {5, 5, 5}), noShape, badReference,
                        pastTable, lostParent, box(-1, {5, 5, 5}, {7, 8, 9})});
    const u32 count = layout.getInfoNum();
    std::vector<cPhysicsBody*> bodies(count, nullptr);
    // A recognisable body for the slots that must be skipped. If one were cleared or rebuilt, its
    // pointer would change.
    cPhysicsBody* old = havok->createSphereBody(0, 5.0f, 1.0f, {0, 3000, 0}, 0, 0.0f, 0.0f, 0.5f, 0.0f);
    for (u32 i : {1u, 2u, 3u, 4u, 5u})
        bodies[i] = old;
    // Counted after the placeholder body is made, so the 3 added later are entries 0, 6 and 7.
    const u32 before = havok->getWorld()->getBodyNum();
    ASSERT_TRUE(havok->createJointBodies(&model, &layout, bodies.data()));
    struct Case {
        u32 mEntry;
        bool mIsBuilt;
        const char* mWhy;
    };
    const Case cases[] = {
        {0, true, "joint 0 on"},
        {1, false, "joint 3 off in JointOn0"},
        {2, false, "joint 40 off in JointOn1"},
        {3, false, "shape 5"},
        {4, false, "constraint without a joint"},
        {5, false, "constraint on joint 64"},
        {6, true, "parent outside the layout: a body without a constraint"},
        {7, true, "no joint: the offset alone"},
    };
    for (const Case& c : cases) {
        if (c.mIsBuilt) {
            EXPECT_NE(bodies[c.mEntry], nullptr) << c.mWhy;
            EXPECT_NE(bodies[c.mEntry], old) << c.mWhy;
        } else {
            EXPECT_EQ(bodies[c.mEntry], old) << c.mWhy;
        }
    }
    EXPECT_EQ(havok->getWorld()->getBodyNum(), before + 3);
    EXPECT_EQ(havok->getWorld()->getConstraintNum(), 0u);
    const ZeVector3 alone = bodies[7]->getPosition();
    EXPECT_NEAR(alone.x, 0.07f, 1e-5f);
    EXPECT_NEAR(alone.z, 0.09f, 1e-5f);

    // A rebuild removes each built entry's body before making its new one.
    ASSERT_TRUE(havok->createJointBodies(&model, &layout, bodies.data()));
    // The same count as before shows that the three old bodies left the world when their
    // replacements came in.
    EXPECT_EQ(havok->getWorld()->getBodyNum(), before + 3);
    EXPECT_EQ(bodies[0]->getWorld(), havok->getWorld());

    EXPECT_FALSE(havok->createJointBodies(&model, nullptr, bodies.data()));
    havok->destroyWorld();
    // The old pointers belonged to the destroyed world. Starting from null also shows that the
    // refused call writes nothing.
    bodies.assign(count, nullptr);
    EXPECT_FALSE(havok->createJointBodies(&model, &layout, bodies.data()));
    EXPECT_EQ(bodies[0], nullptr);
}

TEST(JointBodies, aRagdollCentresItsConeByTurningTheParentsTwistAxis) {
    auto havok = std::make_unique<sHavok>();
    JointedModel model({placed({0, 1000, 0}), placed({0, 1000, 0})});
    Entry root = box(0, {5, 5, 5});
    Entry limb = box(1, {10, 3, 3}, {10, 0, 0});
    limb.mConstraint = rHavokConstraintLayout::ConstraintRagdoll;
    limb.mParent = 0;
    limb.mPivot = {20, 0, 0};
    // Length 2 on purpose: the finished constraint must hold a unit axis.
    limb.mTwistAxis = {2, 0, 0};
    limb.mPlaneAxis = {0, 0, 1};
    // The range from -30 to 50 degrees is 80 wide, so the cone's half angle is 40, and its middle
    // lies at 10. A cone is symmetric about its axis, so the parent's axis is turned by those 10
    // degrees to cover the uneven range.
    limb.mConeMin = -30.0f;
    limb.mConeMax = 50.0f;
    limb.mPlaneMin = -20.0f;
    limb.mPlaneMax = 25.0f;
    limb.mTwistMin = -15.0f;
    limb.mTwistMax = 35.0f;
    limb.mMaxFriction = 2.0f;
    rHavokConstraintLayout layout;
    fillLayout(layout, {root, limb});
    cPhysicsBody* bodies[2] = {};
    ASSERT_TRUE(havok->createJointBodies(&model, &layout, bodies));
    const cPhysicsConstraint* ragdoll = findConstraint(*havok, cPhysicsKit::HK_CONSTRAINT_TYPE_RAGDOLL);
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->getBodyA(), bodies[0]);
    EXPECT_EQ(ragdoll->getBodyB(), bodies[1]);
    const cPhysicsRagdollInfo& info = ragdoll->getRagdollInfo();
    EXPECT_NEAR(info.mConeHalfAngle, 40.0f * kDegree, 1e-6f);
    EXPECT_NEAR(length(info.mTwistAxisB), 1.0f, 1e-6f);
    // The signed angle from B's twist axis to A's about the plane axis. The two sets of axes can
    // be compared directly because both joints have the identity rotation.
    const f32 tilt = std::atan2(dot(cross(info.mTwistAxisB, info.mTwistAxisA), info.mPlaneAxisA),
                                dot(info.mTwistAxisA, info.mTwistAxisB));
    EXPECT_NEAR(tilt, -10.0f * kDegree, 1e-5f);
    EXPECT_NEAR(info.mTwistMin, -15.0f * kDegree, 1e-6f);
    EXPECT_NEAR(info.mPlaneMax, 25.0f * kDegree, 1e-6f);
    EXPECT_FLOAT_EQ(info.mMaxFrictionTorque, 2.0f);
    // The pivot (20, 0, 0) from joint 0 lies 0.2 m from the root and 0.1 m behind the limb's centre.
    EXPECT_NEAR(info.mPivotA.x, 0.2f, 1e-5f);
    EXPECT_NEAR(info.mPivotB.x, -0.1f, 1e-5f);

    // A symmetric cone leaves the axes alone; a zero axis stays zero.
    sHavok::RagdollParam param;
    param.mTwistAxis = {0, 1, 0, 0};
    // The middle of -0.5 and 0.5 is 0, so there is no turn to apply.
    param.mConeMin = -0.5f;
    param.mConeMax = 0.5f;
    const cPhysicsRagdollInfo plain = sHavok::makeRagdollInfo(*bodies[0], *bodies[1], param);
    EXPECT_NEAR(plain.mTwistAxisA.y, 1.0f, 1e-6f);
    EXPECT_EQ(plain.mPlaneAxisA, ZeVector3());
}

TEST(JointBodies, aHingedChainSwingsWithinItsLimits) {
    auto havok = std::make_unique<sHavok>();
    JointedModel model(
        {placed({0, 500, 0}), placed({20, 500, 0}), placed({40, 500, 0}), placed({60, 500, 0})});
    rHavokConstraintLayout layout;
    fillLayout(layout, {box(0, {5, 5, 5}), hinged(1, 0, {20, 0, 0}, -30, 45),
                        hinged(2, 1, {20, 0, 0}, -20, 20), hinged(3, 2, {20, 0, 0}, -45, 10)});
    cPhysicsBody* bodies[4] = {};
    ASSERT_TRUE(havok->createJointBodies(&model, &layout, bodies));
    havok->setMotionType(2, bodies[0]);
    EXPECT_EQ(havok->getWorld()->getConstraintNum(), 3u);
    // The relative rotation of each pair before the first step, so that every hinge starts at
    // angle 0.
    ZeQuaternion rest[4];
    for (u32 i = 1; i < 4; ++i)
        rest[i] = conjugate(bodies[i - 1]->getRotation()) * bodies[i]->getRotation();
    // Hanging from the horizontal, each link turns down (negative about +z) until a limit holds it.
    const f32 limit[4][2] = {{}, {-30, 45}, {-20, 20}, {-45, 10}};
    // The largest amount, in degrees, by which any hinge passed a limit. Values below zero mean
    // that it stayed inside: with limits -30 and 45, an angle of -31 gives 1 and an angle of 0
    // gives -30.
    f32 worst = -90.0f;
    f32 lowest[4] = {};
    const f32 start = bodies[3]->getPosition().y;
    for (u32 step = 0; step < 300; ++step) {
        havok->move();
        for (u32 i = 1; i < 4; ++i) {
            const f32 angle = hingeAngle(bodies[i - 1], bodies[i], rest[i], {0, 0, 1}) / kDegree;
            worst = std::max({worst, limit[i][0] - angle, angle - limit[i][1]});
            lowest[i] = std::min(lowest[i], angle);
        }
    }
    // Two degrees of slack, since the solver does not hold limits exactly. The checks after this
    // one make sure that the links really moved, because a chain at rest would pass here too.
    EXPECT_LE(worst, 2.0f);
    EXPECT_LT(lowest[1], limit[1][0] + 2.0f) << "the first link swings down to its limit";
    EXPECT_LT(lowest[2], limit[2][0] + 2.0f);
    EXPECT_LT(bodies[3]->getPosition().y, start - 0.1f);
}

TEST(JointBodies, aBallAndSocketPairKeepsItsPivotTogether) {
    auto havok = std::make_unique<sHavok>();
    JointedModel model({placed({0, 500, 0}), placed({0, 500, 0})});
    Entry limb = box(1, {3, 15, 3}, {0, -15, 0});
    limb.mConstraint = rHavokConstraintLayout::ConstraintBallSocket;
    limb.mParent = 0;
    rHavokConstraintLayout layout;
    fillLayout(layout, {box(0, {5, 5, 5}), limb});
    cPhysicsBody* bodies[2] = {};
    ASSERT_TRUE(havok->createJointBodies(&model, &layout, bodies));
    havok->setMotionType(2, bodies[0]);
    // The shared joint at (0, 500, 0) in physics units.
    const ZeVector3 pivot(0.0f, 5.0f, 0.0f);
    ZeVector3 local[2];
    // Stores the pivot in each body's own space. Carried back to the world after a step, the two
    // points coincide as long as the constraint holds, and their distance is its error.
    for (u32 i = 0; i < 2; ++i)
        local[i] = rotate(pivot - bodies[i]->getPosition(), conjugate(bodies[i]->getRotation()));
    // A sideways push along x and z, so that the limb swings instead of hanging still below the
    // pivot, where the constraint would hardly be tested.
    havok->setLinearVelocity({3.0f, 0.0f, 2.0f}, bodies[1]);
    f32 worst = 0.0f;
    for (u32 step = 0; step < 300; ++step) {
        havok->move();
        ZeVector3 at[2];
        for (u32 i = 0; i < 2; ++i)
            at[i] = bodies[i]->getPosition() + rotate(local[i], bodies[i]->getRotation());
        // Keeps the worst step of the run, so a gap that opens and closes again still counts.
        worst = std::max(worst, length(at[1] - at[0]));
    }
    EXPECT_LE(worst, 0.01f);
    EXPECT_GT(std::abs(bodies[1]->getPosition().x), 0.01f) << "the limb swung";
}
