/*
 * Checks the matrix, quaternion, plane, cone and vector helpers for agreement with each other and
 * with independently built results. The helpers in the unnamed namespace form rotations one axis
 * at a time and multiply them, which gives a reference for the direct builders. Random tests use
 * fixed seeds, so the sequence of draws decides which angles are tried. Round trips compare angles
 * only where these are unique, and compare matrices elsewhere.
 */
#include "ZeMatrix.h"
#include "ZeRandom.h"
#include "ZeShapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Axis rotations written out independently of the builders (row-vector convention).
ZeMatrix axisRotation(char axis, f32 t) {
    const f32 c = std::cos(t), s = std::sin(t);
    ZeMatrix m = ZeMatrix::identity();
    // The pair (i, j) follows the cycle X to Y to Z, so a positive angle turns axis i towards axis
    // j. For Z a quarter turn makes row 0 equal (0, 1, 0), which is where the x axis lands.
    const u32 i = axis == 'X' ? 1 : axis == 'Y' ? 2 : 0;
    const u32 j = axis == 'X' ? 2 : axis == 'Y' ? 0 : 1;
    m.m[i][i] = c;
    m.m[i][j] = s;
    m.m[j][i] = -s;
    m.m[j][j] = c;
    return m;
}

f32 angleOf(char axis, const ZeVector3& angles) {
    return axis == 'X' ? angles.x : axis == 'Y' ? angles.y : angles.z;
}

// With row vectors the leftmost matrix acts first, so "XYZ" turns about X, then Y, then Z.
ZeMatrix composed(const char* order, const ZeVector3& angles) {
    return axisRotation(order[0], angleOf(order[0], angles)) *
           axisRotation(order[1], angleOf(order[1], angles)) *
           axisRotation(order[2], angleOf(order[2], angles));
}

void expectNear(const ZeMatrix& a, const ZeMatrix& b, f32 tolerance, const char* what) {
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << what << " m" << i << j;
    }
}

void expectNear(const ZeVector3& a, const ZeVector3& b, f32 tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct OrderCase {
    u32 mOrder;
    const char* mAxes;
    char mMiddle;  // the axis whose angle the inverse reads through an arcsine
};

// The middle letter must match the second letter of the axis string. Otherwise randomAngles would
// limit the wrong angle and the round trips could fail.
constexpr OrderCase kOrders[] = {
    {kZeRotXYZ, "XYZ", 'Y'}, {kZeRotXZY, "XZY", 'Z'}, {kZeRotYXZ, "YXZ", 'X'},
    {kZeRotYZX, "YZX", 'Z'}, {kZeRotZXY, "ZXY", 'X'}, {kZeRotZYX, "ZYX", 'Y'},
};

ZeVector3 randomAngles(ZeRandom& random, f32 middleLimit, char middle) {
    // The limit 3.1 stays just below pi, so an outer angle does not wrap to its equivalent on the
    // other side.
    ZeVector3 a((random.nextFloat() * 2.0f - 1.0f) * 3.1f, (random.nextFloat() * 2.0f - 1.0f) * 3.1f,
                (random.nextFloat() * 2.0f - 1.0f) * 3.1f);
    const u32 m = middle == 'X' ? 0 : middle == 'Y' ? 1 : 2;
    // The middle angle is drawn again under its own limit, so each call takes four numbers from
    // the generator.
    a[m] = (random.nextFloat() * 2.0f - 1.0f) * middleLimit;
    return a;
}

}  // namespace

TEST(Matrix, eachRotationOrderEqualsItsProductOfAxisRotations) {
    ZeRandom random(77);
    for (const OrderCase& order : kOrders) {
        for (u32 n = 0; n < 50; ++n) {
            const ZeVector3 angles = randomAngles(random, 3.1f, order.mMiddle);
            ZeMatrix built;
            built.setRotation(order.mOrder, angles);
            expectNear(built, composed(order.mAxes, angles), 2e-6f, order.mAxes);
        }
    }
}

TEST(Matrix, zeroAnglesAndUnknownOrdersGiveTheIdentity) {
    for (u32 order = 0; order < 8; ++order) {
        ZeMatrix m;
        // Orders 0 to 5 get zero angles. Orders 6 and 7 get nonzero ones, to show that an unknown
        // order ignores them.
        m.setRotation(order, order < 6 ? ZeVector3() : ZeVector3(1, 2, 3));
        expectNear(m, ZeMatrix::identity(), 0.0f, "identity");
    }
}

TEST(Matrix, eulerAnglesRoundTripForEveryOrder) {
    ZeRandom random(5);
    for (const OrderCase& order : kOrders) {
        for (u32 n = 0; n < 200; ++n) {
            // The middle angle stays at or below 1.5, inside the quarter turn (about 1.5708) that
            // an arcsine can return. A larger one would come back as a different but equivalent
            // set of angles.
            const ZeVector3 angles = randomAngles(random, 1.5f, order.mMiddle);
            ZeMatrix m;
            m.setRotation(order.mOrder, angles);
            expectNear(m.getEuler(order.mOrder), angles, 2e-4f, order.mAxes);
        }
    }
}

TEST(Matrix, middleAngleAtAQuarterTurnGivesTheGimbalAnswer) {
    for (const OrderCase& order : kOrders) {
        for (const f32 middle : {kZeHalfPi, -kZeHalfPi}) {
            ZeVector3 angles(0.3f, -0.7f, 1.1f);
            const u32 m = order.mMiddle == 'X' ? 0 : order.mMiddle == 'Y' ? 1 : 2;
            angles[m] = middle;
            ZeMatrix built;
            built.setRotation(order.mOrder, angles);
            const ZeVector3 euler = built.getEuler(order.mOrder);
            // At a quarter turn the first and last axes line up and only their combined turn is
            // defined. The last angle is set to 0 and the first takes up the whole turn.
            const u32 last = order.mAxes[2] == 'X' ? 0 : order.mAxes[2] == 'Y' ? 1 : 2;
            EXPECT_EQ(euler[m], middle) << order.mAxes;
            EXPECT_EQ(euler[last], 0.0f) << order.mAxes;
            ZeMatrix rebuilt;
            rebuilt.setRotation(order.mOrder, euler);
            // The outer angles differ from the input here, so only the rebuilt matrix can be
            // compared.
            expectNear(rebuilt, built, 2e-6f, order.mAxes);
        }
    }
}

TEST(Matrix, aNanElementTakesThePlusGimbalBranch) {
    ZeMatrix m = ZeMatrix::identity();
    // In XYZ order this element is -sin(y), so +1 means y = -pi/2. NaN makes every ordered
    // comparison false, which ends in that same case.
    m.m[0][2] = std::nanf("");
    EXPECT_EQ(m.getEulerXYZ().y, -kZeHalfPi);
}

TEST(Matrix, quaternionMatrixAndEulerRoundTrip) {
    ZeRandom random(9);
    for (u32 n = 0; n < 200; ++n) {
        const ZeVector3 angles = randomAngles(random, 1.5f, 'Y');
        ZeMatrix m;
        m.setRotationZYX(angles);
        const ZeQuaternion q = matrixToQuat(m);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        // A quaternion and its negation describe the same rotation, so the test compares matrices
        // rather than components.
        const ZeMatrix back = quatToMatrix(q);
        expectNear(back, m, 1e-5f, "matrix");
        expectNear(back.getEulerZYX(), angles, 2e-4f, "euler");
    }
}

TEST(Matrix, quaternionOfAnAxisRotationMatchesTheAxisMatrix) {
    // Each branch of the trace method: a small angle (positive trace) and half turns about each axis.
    const struct {
        char mAxis;
        // The trace is 1 + 2cos(angle): about 2.84 at 0.4, close to -1 at the half turns and about
        // -0.6 at -2.5. Near a half turn w is almost 0, so the result must come from the largest
        // diagonal element instead.
        f32 mAngle;
    } cases[] = {{'X', 0.4f}, {'X', 3.14159f}, {'Y', 3.14159f}, {'Z', 3.14159f}, {'Z', -2.5f}};
    for (const auto& c : cases) {
        const ZeMatrix m = axisRotation(c.mAxis, c.mAngle);
        expectNear(quatToMatrix(matrixToQuat(m)), m, 1e-5f, "axis");
        // Builds the quaternion straight from the half angle, which tests quatToMatrix without
        // relying on matrixToQuat. The comparisons in the axis vector turn into 1 or 0.
        const f32 half = c.mAngle * 0.5f;
        const ZeVector3 axis(c.mAxis == 'X', c.mAxis == 'Y', c.mAxis == 'Z');
        const ZeQuaternion q(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half),
                             std::cos(half));
        expectNear(quatToMatrix(q), m, 1e-6f, "built");
    }
}

TEST(Matrix, quaternionProductAppliesTheRightFactorFirst) {
    const ZeQuaternion a = matrixToQuat(axisRotation('X', 0.5f));
    const ZeQuaternion b = matrixToQuat(axisRotation('Z', 1.2f));
    // The matrix order is reversed: b stands on the left because row vectors meet the left matrix
    // first.
    expectNear(quatToMatrix(a * b), quatToMatrix(b) * quatToMatrix(a), 1e-6f, "product");
}

TEST(Matrix, transformFromAnglesAndPositionAndItsPostMultiply) {
    const ZeVector3 angles(0.2f, 0.4f, -0.9f), position(3, -4, 5);
    ZeMatrix t;
    t.setTransformXYZ(angles, position);
    ZeMatrix expected = composed("XYZ", angles);
    // Translation sits in row 3 and is applied after the rotation, so the position itself is not
    // rotated.
    expected.setRow(3, position, 1.0f);
    expectNear(t, expected, 2e-6f, "transform");

    ZeMatrix m;
    m.setRotationYXZ(ZeVector3(1, 2, 3));
    // A nonzero position makes the test also cover the old translation being carried through the
    // new rotation.
    m.setRow(3, {7, 8, 9}, 1.0f);
    // The multiply changes m in place, so the expected product needs this copy.
    const ZeMatrix before = m;
    m.mulTransformXYZ(angles, position);
    expectNear(m, before * t, 0.0f, "post-multiply");
}

TEST(Matrix, transformsPointsAsRowVectors) {
    ZeMatrix m;
    m.setTransformXYZ({0, 0, kZeHalfPi}, {10, 0, 0});
    // The turn takes (1, 0, 0) to (0, 1, 0), then the translation adds 10 to x. A vector skips the
    // translation.
    expectNear(transformPoint({1, 0, 0}, m), {10, 1, 0}, 1e-6f, "point");
    expectNear(transformVector({1, 0, 0}, m), {0, 1, 0}, 1e-6f, "vector");
    const ZeMatrix inverse = rigidInverse(m);
    expectNear(inverse * m, ZeMatrix::identity(), 1e-6f, "rigid inverse");
}

TEST(Matrix, theGeneralInverseUndoesScaledProjectiveMatricesAndSingularOnesGiveTheIdentity) {
    ZeMatrix scaled;
    scaled.setTransformXYZ({0.3f, -1.1f, 2.0f}, {40, -7, 12});
    // The stretch makes the matrix non-rigid, so transposing the rotation part would no longer
    // invert it.
    for (u32 i = 0; i < 3; ++i)
        scaled.m[0][i] *= 2.5f;  // a stretched x axis
    ZeMatrix projection;
    projection.setPerspective(0.5f, 1000.0f, 1.0f, 1.5f);
    for (const ZeMatrix& m : {scaled, projection, scaled * projection}) {
        expectNear(inverse(m) * m, ZeMatrix::identity(), 2e-5f, "inverse * m");
        expectNear(m * inverse(m), ZeMatrix::identity(), 2e-5f, "m * inverse");
    }
    ZeMatrix flat = scaled;
    // A zero row makes the determinant 0. The answer is then exactly the identity, so callers
    // cannot tell a singular input from an identity one by the result.
    flat.setRow(2, {0, 0, 0}, 0.0f);
    expectNear(inverse(flat), ZeMatrix::identity(), 0.0f, "singular");
    expectNear(inverse(ZeMatrix()), ZeMatrix::identity(), 0.0f, "zero");
}

TEST(Matrix, lookAtMapsTheEyeToTheOriginAndTheTargetDownMinusZ) {
    const ZeVector3 eye(3, 4, 5), target(-1, 2, 0), up(0, 1, 0);
    ZeMatrix view;
    view.setLookAt(eye, target, up);
    expectNear(transformPoint(eye, view), {0, 0, 0}, 1e-5f, "eye");
    const f32 distance = length(target - eye);
    expectNear(transformPoint(target, view), {0, 0, -distance}, 1e-5f, "target");
    // The up vector is not perpendicular to the view direction, so only the sign is checked. That
    // is enough to rule out an upside-down view.
    EXPECT_GT(transformPoint(eye + up, view).y, 0.0f);
    EXPECT_EQ(view.m[0][3], 0.0f);
    EXPECT_EQ(view.m[3][3], 1.0f);

    ZeMatrix left;
    // The left-handed version takes the target first and the eye second, the reverse of setLookAt,
    // and the target ends up on positive z.
    left.setLookAtLH(target, eye, up);
    expectNear(transformPoint(eye, left), {0, 0, 0}, 1e-5f, "left eye");
    expectNear(transformPoint(target, left), {0, 0, distance}, 1e-5f, "left target");
}

TEST(Matrix, lookAtDegenerateInputsStayFinite) {
    ZeMatrix same;
    same.setLookAt({1, 2, 3}, {1, 2, 3}, {0, 1, 0});
    ZeMatrix parallel;
    // Looking straight along up makes the cross product for the side axis zero, which a plain
    // division by its length would turn into NaN.
    parallel.setLookAt({0, 0, 0}, {0, 5, 0}, {0, 1, 0});
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j) {
            EXPECT_TRUE(std::isfinite(same.m[i][j]));
            EXPECT_TRUE(std::isfinite(parallel.m[i][j]));
        }
    }
    EXPECT_EQ(same.m[0][2], 0.0f);  // f stays zero
    // s is zero, so columns 0 and 1 are empty; column 2 is -f.
    EXPECT_EQ(parallel.row(1), ZeVector3(0, 0, -1));
    EXPECT_EQ(parallel.m[1][0], 0.0f);
}

TEST(Matrix, perspectiveAndCubeFaceProjections) {
    ZeMatrix p;
    // Arguments are near, far, vertical angle and aspect. Half of the right angle has tangent 1,
    // so the y scale is 1 and the x scale 1 / 2.
    p.setPerspective(1.0f, 101.0f, kZeHalfPi, 2.0f);
    EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[0][0], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(p.m[2][2], -101.0f / 100.0f);
    // Depth runs from 0 to 1: at z = -1 the sum is 1.01 - 1.01 = 0, and at z = -101 it is 101,
    // divided by w = 101.
    EXPECT_FLOAT_EQ(p.m[3][2], -101.0f / 100.0f);
    EXPECT_EQ(p.m[2][3], -1.0f);
    EXPECT_EQ(p.m[3][3], 0.0f);

    ZeMatrix cube;
    // Here far comes before near, and w takes +z, so the view looks along positive z. Depth is 0
    // at z = 1 and 1 at z = 100.
    cube.setPerspective90(100.0f, 1.0f);
    EXPECT_FLOAT_EQ(cube.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(cube.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(cube.m[2][2], 100.0f / 99.0f);
    EXPECT_FLOAT_EQ(cube.m[3][2], -100.0f / 99.0f);
    EXPECT_EQ(cube.m[2][3], 1.0f);
    EXPECT_EQ(cube.m[3][3], 0.0f);
}

TEST(Matrix, reflectionMirrorsPointsThroughThePlane) {
    // The plane y = 2 given with an unnormalised normal: dot((0, 3, 0), p) - 6 = 0.
    ZePlane plane;
    // Only ny and dist are set, so nx and nz must start at zero for the plane to be y = 2.
    plane.ny = 3.0f;
    plane.dist = -6.0f;
    const ZeMatrix m = makeReflectionMatrix(plane);
    // The plane expression gives 3 * 5 - 6 = 9, and dividing by the squared normal length 9 moves
    // y by -2 * 3, from 5 to -1.
    expectNear(transformPoint({1, 5, -2}, m), {1, -1, -2}, 1e-5f, "mirrored");
    expectNear(transformPoint({4, 2, 4}, m), {4, 2, 4}, 1e-5f, "on the plane");
}

TEST(Shapes, planeBuilders) {
    const ZePlane flat = makePlane({0, 0, 2}, {1, 1, 3});
    EXPECT_EQ(flat.normal(), ZeVector3(0, 0, 1));
    // The normal is normalised before dist is taken as minus its dot product with the point, so
    // the input length of 2 has no effect.
    EXPECT_EQ(flat.dist, -3.0f);
    const ZePlane zero = makePlane({}, {4, 5, 6});
    EXPECT_EQ(zero.normal(), ZeVector3());
    EXPECT_EQ(zero.dist, 0.0f);

    ZePlane points;
    // The normal follows (second - first) x (third - first), here (1, 0, 0) x (0, 0, -1) = (0, 1,
    // 0). Swapping the last two points would flip it.
    points.setFromPoints({0, 1, 0}, {1, 1, 0}, {0, 1, -1});
    EXPECT_EQ(points.normal(), ZeVector3(0, 1, 0));
    EXPECT_EQ(points.dist, -1.0f);
    // Collinear points span no area, so both the normal and dist become zero instead of NaN.
    points.setFromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_EQ(points.normal(), ZeVector3());
    EXPECT_EQ(points.dist, 0.0f);
}

TEST(Shapes, coneFromOpeningAngle) {
    // The angle is the full opening, so the base radius is 10 * tan(45 degrees) = 10. The tip is
    // given first but becomes the y1 end with radius 0.
    const ZeCone cone = makeConeFromAngle({0, 10, 0}, {0, 0, 0}, kZeHalfPi);
    EXPECT_EQ(cone.y0, 0.0f);
    EXPECT_NEAR(cone.r0, 10.0f, 1e-5f);
    EXPECT_EQ(cone.y1, 10.0f);
    EXPECT_EQ(cone.r1, 0.0f);
}

TEST(Vector, normalizeLeavesVectorsShorterThanEpsilonAlone) {
    const ZeVector3 tiny(1e-8f, 0, 0);
    // Returned unchanged rather than scaled up or zeroed, so callers cannot assume that the result
    // has unit length.
    EXPECT_EQ(normalize(tiny), tiny);
    EXPECT_EQ(normalize(ZeVector3(0, 3, 4)), ZeVector3(0, 0.6f, 0.8f));
    EXPECT_EQ(gZeVectorZero, ZeVector3());
}
