/*
 * Tests a unit that holds a position, a rotation kept as a quaternion, a scale and an optional
 * parent. Setters fill in these inputs, update() runs the local and the world step, and the tests
 * then read the matrices. Expected transforms come from Euler matrices and plain point arithmetic,
 * so a mistake in the quaternion path cannot confirm itself. A parent has to be updated before its
 * child, whose world matrix builds on the parent's current one. The closing tests reach the same
 * fields by name through the property list.
 */
#include "uCoord.h"
#include "ZeProperty.h"
#include "ZeShapes.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// uCoord's own class record is abstract, so the tests need a registered subclass, which adds no
// behaviour.
class TestCoord : public uCoord {
    ZE_CLASS(TestCoord, uCoord)
};

// Stands in for a model unit: joint 2 has its own world matrix, other numbers give the unit's own.
class TestJointed : public uCoord {
    ZE_CLASS(TestJointed, uCoord)
public:
    // The result points into this object or its base, so the parent has to outlive each use of it.
    // Both -1 and 7 take the base path.
    const ZeMatrix* getWorldMatrix(s32 jointNo) const override {
        return jointNo == 2 ? &mJoint : uCoord::getWorldMatrix(jointNo);
    }
    ZeMatrix mJoint = ZeMatrix::identity();
};

// An absolute bound for each component. A float step near 16 is about 2e-6, which leaves room for
// the rounding of several chained rotations.
constexpr f32 kTolerance = 1e-4f;

void expectNear(const ZeVector3& actual, const ZeVector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Local goes first, because the world rows are the local rows with scale and parent applied. The
// parent is not updated here, so a chain has to be walked from its root down.
void update(uCoord& unit) {
    unit.updateLocalMatrix();
    unit.updateWorldMatrix();
}

// The transform a positioned unit stands for, built without quaternions: scale in the unit's own axes,
// rotate by the Euler angles, move by the position.
ZeVector3 place(const ZeVector3& p, const ZeVector3& scale, u32 order, const ZeVector3& angles,
                const ZeVector3& pos) {
    ZeMatrix rotation;
    rotation.setRotation(order, angles);
    // Adding the position last keeps it free of scale and rotation. With zero angles, scale {2, 1,
    // 1} and position {5, 0, 0}, the point {1, 0, 0} becomes {2, 0, 0} and then {7, 0, 0}.
    return transformPoint({p.x * scale.x, p.y * scale.y, p.z * scale.z}, rotation) + pos;
}

}  // namespace

ZE_CLASS_DEFINE(TestCoord, uCoord, Unit)
ZE_CLASS_DEFINE(TestJointed, uCoord, Unit)

TEST(Coord, freshUnitHasNoParentOrderZxyAndIdentityTransform) {
    TestCoord unit;
    EXPECT_EQ(unit.getParent(), nullptr);
    // -1 names no joint; getWorldMatrix(-1) likewise gives the unit's own matrix.
    EXPECT_EQ(unit.getParentNo(), -1);
    EXPECT_EQ(unit.getOrder(), u32(kZeRotZXY));
    EXPECT_EQ(unit.getPos(), ZeVector3(0, 0, 0));
    EXPECT_EQ(unit.getScale(), ZeVector3(1, 1, 1));
    const ZeQuaternion q = unit.getQuat();
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_TRUE(uCoord::sClassRecord.isAbstract());
}

TEST(Coord, anglesRoundTripInEveryOrderWithANonNegativeW) {
    // Every angle inside (-pi/2, pi/2), so that the middle axis of each order stays off its poles.
    const ZeVector3 angles[] = {{0.3f, -0.7f, 1.1f}, {-1.4f, 0.4f, -0.2f}, {1.2f, 1.3f, -1.45f}};
    for (u32 order = 0; order < 6; ++order) {
        for (const ZeVector3& a : angles) {
            SCOPED_TRACE(testing::Message()
                         << "order " << order << " angles " << a.x << " " << a.y << " " << a.z);
            TestCoord unit;
            unit.setOrder(order);
            unit.setAngle(a);
            // q and -q are the same rotation, so a fixed sign of w makes the stored quaternion
            // unique.
            EXPECT_GE(unit.getQuat().w, 0.0f);
            expectNear(unit.getAngle(), a);
            // The round trip alone would also pass if setAngle and getAngle shared the same wrong
            // axis order. Comparing the rotation rows with an Euler matrix rules that out.
            ZeMatrix expected;
            expected.setRotation(order, a);
            const ZeMatrix actual = quatToMatrix(unit.getQuat());
            for (u32 i = 0; i < 3; ++i)
                expectNear(actual.row(i), expected.row(i));
        }
    }
}

TEST(Coord, anOrderOutsideZeroToFiveGivesIdentityAndZeroAngles) {
    TestCoord unit;
    unit.setOrder(7);
    unit.setAngle({0.5f, 0.25f, 1.0f});
    const ZeQuaternion q = unit.getQuat();
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    // A real rotation is stored here, so the zero angles below come from the invalid order and not
    // from an identity quaternion.
    unit.setQuat(normalize(ZeQuaternion(0.1f, 0.2f, 0.3f, 0.9f)));
    EXPECT_EQ(unit.getAngle(), ZeVector3(0, 0, 0));
}

TEST(Coord, setAngleYReplacesOnlyTheSecondAngle) {
    TestCoord unit;
    unit.setOrder(kZeRotXYZ);
    unit.setAngle({0.4f, 0.1f, -0.6f});
    // The angles stay inside (-pi/2, pi/2), so reading them back gives this same triple and not an
    // equivalent one.
    unit.setAngleY(-0.9f);
    expectNear(unit.getAngle(), {0.4f, -0.9f, -0.6f});
}

TEST(Coord, worldMatrixScalesOnlyTheRotationRows) {
    TestCoord unit;
    unit.setOrder(kZeRotXYZ);
    unit.setAngle({0.2f, 0.5f, -0.3f});
    unit.setPos({5, 0, 0});
    unit.setScale({2, 1, 1});
    update(unit);
    const ZeMatrix& local = unit.getLocalMatrix();
    const ZeMatrix& world = *unit.getWorldMatrix(-1);
    // An x scale of 2 doubles the whole first row, which means that scale acts along the unit's
    // own axis before the rotation.
    expectNear(world.row(0), local.row(0) * 2.0f);
    expectNear(world.row(1), local.row(1));
    expectNear(world.row(2), local.row(2));
    // The translation stays 5 and does not become 10: the unit's own scale leaves its position
    // alone.
    EXPECT_EQ(world.row(3), ZeVector3(5, 0, 0));
    EXPECT_EQ(world.m[3][3], 1.0f);
    EXPECT_EQ(local.row(3), ZeVector3(5, 0, 0));
}

TEST(Coord, worldMatricesOfAThreeLevelChainComposeChildFirstInEveryOrder) {
    const ZeVector3 probe(0.7f, -1.3f, 2.1f);
    for (u32 order = 0; order < 6; ++order) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        struct Level {
            ZeVector3 angles, pos, scale;
        };
        // The uneven scale of the middle level shears its rotated child. Position, quaternion and
        // scale could not hold that result, so the expected value is worked out by moving a point.
        const Level level[3] = {{{0.3f, -0.6f, 1.2f}, {10, 2, -4}, {1, 1, 1}},
                                {{-1.1f, 0.4f, 0.25f}, {0, 3, 1}, {2, 1, 0.5f}},
                                {{0.8f, 1.0f, -0.5f}, {-1, 0.5f, 2}, {1.5f, 3, 1}}};
        TestCoord unit[3];
        for (u32 i = 0; i < 3; ++i) {
            unit[i].setOrder(order);
            unit[i].setAngle(level[i].angles);
            unit[i].setPos(level[i].pos);
            unit[i].setScale(level[i].scale);
            if (i > 0)
                unit[i].setParent(&unit[i - 1]);
            // Runs inside the loop so that unit i - 1 already has its world matrix when unit i
            // builds on it.
            update(unit[i]);
        }
        ZeVector3 expected = probe;
        // Goes from the innermost unit to the root, as a point in the child's space passes through
        // the child's transform first.
        for (s32 i = 2; i >= 0; --i)
            expected = place(expected, level[i].scale, order, level[i].angles, level[i].pos);
        expectNear(transformPoint(probe, *unit[2].getWorldMatrix(-1)), expected);
        // A unit's own rotation and scale do not move its origin, so its position taken through
        // the parent's world matrix is enough.
        expectNear(unit[2].getWorldPos(), transformPoint(level[2].pos, *unit[1].getWorldMatrix(-1)));
        EXPECT_EQ(unit[2].getParent(), &unit[1]);
    }
}

TEST(Coord, childOfAJointedParentHangsOnTheJointMatrix) {
    TestJointed parent;
    parent.setPos({100, 0, 0});
    parent.mJoint.setRow(3, {0, 50, 0}, 1.0f);
    update(parent);
    TestCoord child;
    child.setPos({1, 2, 3});

    child.setParent(&parent, 2);
    update(child);
    // {1, 2, 3} plus the joint's {0, 50, 0}. The parent's 100 is absent because a joint matrix
    // already counts as a world matrix.
    EXPECT_EQ(child.getWorldPos(), ZeVector3(1, 52, 3));

    child.setParent(&parent, 7);  // no such joint: the parent's own matrix
    update(child);
    EXPECT_EQ(child.getWorldPos(), ZeVector3(101, 2, 3));
}

TEST(Coord, aParentThatIsNoLongerLiveIsDroppedAndTheChildMovesInWorldSpace) {
    for (u32 state : {u32(cUnit::StateKillRequested), u32(cUnit::StateDying), u32(cUnit::StateNone)}) {
        SCOPED_TRACE(testing::Message() << "parent state " << state);
        TestCoord parent;
        parent.setPos({100, 0, 0});
        update(parent);
        parent.setState(cUnit::StateAlive);
        TestCoord child;
        child.setPos({1, 2, 3});
        child.setParent(&parent);
        update(child);
        EXPECT_EQ(child.getWorldPos(), ZeVector3(101, 2, 3));

        parent.setState(state);
        // After this update the parent is gone. The position is not converted to world space, so
        // the child jumps from {101, 2, 3} to {1, 2, 3}.
        update(child);
        EXPECT_EQ(child.getParent(), nullptr);
        EXPECT_EQ(child.getWorldPos(), ZeVector3(1, 2, 3));
    }
}

TEST(Coord, aParentWithoutATransformIsDropped) {
    // Derives from cUnit directly, so setParent accepts it although it is no uCoord.
    class TestBare : public cUnit {};
    TestBare bare;
    TestCoord child;
    child.setPos({1, 2, 3});
    child.setParent(&bare);
    update(child);
    EXPECT_EQ(child.getParent(), nullptr);
    EXPECT_EQ(child.getWorldPos(), ZeVector3(1, 2, 3));
}

TEST(Coord, triangleNormalIsUnitLengthUnlessTheTriangleIsDegenerate) {
    expectNear(triangleNormal(ZeTriangle({0, 0, 0}, {2, 0, 0}, {0, 3, 0})), {0, 0, 1});
    // The edges {0, 0, 3} and {0, 4, 0} have the cross product {-12, 0, 0}, so the order of the
    // corners decides the sign.
    expectNear(triangleNormal(ZeTriangle({1, 1, 1}, {1, 1, 4}, {1, 5, 1})), {-1, 0, 0});
    // The cross product is just 1e-8 long and comes back without being normalised. Callers
    // therefore cannot count on unit length for very small triangles.
    const ZeVector3 tiny = triangleNormal(ZeTriangle({0, 0, 0}, {1e-4f, 0, 0}, {0, 1e-4f, 0}));
    EXPECT_NEAR(tiny.z, 1e-8f, 1e-12f);
    EXPECT_EQ(triangleNormal(ZeTriangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2})), ZeVector3(0, 0, 0));
}

TEST(Coord, publishesTheUnitThenTheCoordEntriesInOrder) {
    struct Entry {
        const char* name;
        u16 type;
        u16 flags;
    };
    using P = ZeProperty;
    const Entry expected[] = {
        {"Unit", P::TypeGroup, P::FlagNoWrite | P::FlagSection},
        {"Name", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor},
        {"mMoveLine", P::TypeU32, P::FlagReadOnly | P::FlagAccessor},
        {"mRno", P::TypeU32, P::FlagReadOnly},
        {"Move", P::TypeBool, P::FlagAccessor},
        {"Trans", P::TypeBool, P::FlagAccessor},
        {"Fix", P::TypeBool, P::FlagAccessor},
        {"mTransView", P::TypeU32, P::FlagAccessor},
        {"mTransMode", P::TypeU32, P::FlagAccessor},
        {"mDeltaTime", P::TypeF32, P::FlagReadOnly},
        {"", P::TypeGroupEnd, P::FlagNoWrite},
        {"Coord", P::TypeGroup, P::FlagNoWrite | P::FlagSection},
        {"mPos", P::TypeVector3, P::FlagKind0 | P::FlagKind2},
        {"mAngle", P::TypeVector3, P::FlagNoWrite | P::FlagAccessor},
        {"mScale", P::TypeVector3, P::FlagKind0 | P::FlagKind2},
        {"mQuat", P::TypeQuaternion, P::FlagKind0 | P::FlagKind2},
        {"mOrder", P::TypeU32, 0},
        {"mParentNo", P::TypeS32, 0},
        {"mpParent", P::TypeClassRef, P::FlagReference},
        {"", P::TypeGroupEnd, P::FlagNoWrite},
    };
    TestCoord unit;
    ZePropertyList list;
    unit.registerProperties(list);
    // Has to stop the test on a mismatch, since the loop below indexes expected by the list's
    // count.
    ASSERT_EQ(list.count(), std::size(expected));
    for (u32 i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i << " " << expected[i].name);
        const ZeProperty* entry = list.at(i);
        EXPECT_STREQ(entry->getName(), expected[i].name);
        EXPECT_EQ(entry->getType(), expected[i].type);
        EXPECT_EQ(entry->getFlags(), expected[i].flags);
    }
}

TEST(Coord, propertyEntriesReadAndWriteTheUnit) {
    TestCoord parent;
    TestCoord unit;
    unit.setState(cUnit::StateAlive);
    unit.setOrder(kZeRotYXZ);
    ZePropertyList list;
    unit.registerProperties(list);

    EXPECT_STREQ(list.find("Name")->getText(), "TestCoord");
    EXPECT_EQ(list.find("mMoveLine")->getU32(), cUnit::kNoLine);
    EXPECT_EQ(list.find("Trans")->getInteger(), 1);
    list.find("Move")->setInteger(0);
    EXPECT_EQ(unit.getAttr() & cUnit::AttrMove, 0u);
    EXPECT_EQ(list.find("Move")->getInteger(), 0);
    list.find("Fix")->setInteger(1);
    EXPECT_TRUE(unit.isFix());
    // 0x81 has the top bit of a byte set, so a getter that returned a signed byte would give a
    // negative number here.
    list.find("mTransView")->setU32(0x81);
    list.find("mTransMode")->setU32(0x03);
    EXPECT_EQ(unit.getTransView(), 0x81);
    EXPECT_EQ(unit.getTransMode(), 0x03);
    EXPECT_EQ(list.find("mTransView")->getU32(), 0x81u);
    EXPECT_EQ(list.find("mTransMode")->getU32(), 0x03u);

    // The property takes four components; the three angles travel in x, y and z.
    list.find("mAngle")->setVector4({0.25f, -0.5f, 1.0f, 0.0f});
    expectNear(unit.getAngle(), {0.25f, -0.5f, 1.0f});
    const ZeVector4 angle = list.find("mAngle")->getVector4();
    expectNear({angle.x, angle.y, angle.z}, {0.25f, -0.5f, 1.0f});
    list.find("mPos")->setVector4({1, 2, 3, 0});
    EXPECT_EQ(unit.getPos(), ZeVector3(1, 2, 3));
    list.find("mpParent")->setObject(&parent);
    EXPECT_EQ(unit.getParent(), &parent);
}
