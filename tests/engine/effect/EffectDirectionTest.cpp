/*
 * Checks the direction helpers: axis codes, turning one axis onto a direction, Euler rotation,
 * packed blend keys and quaternion conversion. Vectors are rows multiplied from the left, so in a
 * product the left matrix acts first. Several expected values are built with ZeMatrix and
 * transformVector, which ties the helpers to the matrix code's rotation orders.
 */
#include "EffectDirection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Row r is where axis r ends up. The rotation part gets a tolerance; the corner and the
// translation must be exact.
void expectRows(const ZeMatrix& m, const std::array<ZeVector3, 3>& rows, const char* what) {
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m[r][c], rows[r][c], 1e-5f) << what << " row " << r << " column " << c;
    }
    EXPECT_EQ(m.m[3][3], 1.0f) << what;
    EXPECT_EQ(m.translation(), ZeVector3()) << what;
}

}  // namespace

TEST(EffectDirection, turnsAxesOntoDirections) {
    expectRows(effectAlignMatrix(4, {0, 0, 1}), {ZeVector3(1, 0, 0), ZeVector3(0, 1, 0), ZeVector3(0, 0, 1)},
               "same direction");
    // Opposite directions leave the turning axis open; these rows fix it as a half turn about Y.
    expectRows(effectAlignMatrix(4, {0, 0, -1}),
               {ZeVector3(-1, 0, 0), ZeVector3(0, 1, 0), ZeVector3(0, 0, -1)}, "opposite direction");
    // +Y onto +X: a quarter turn about -Z.
    const ZeVector3 turned = effectRotateByAxis(2, {1, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
    // The opposite of +X picks u = (0, 1, 0) and turns about +Z.
    const ZeVector3 back = effectRotateByAxis(0, {-1, 0, 0}, {0, 0, 1});
    // Z stays put only if the half turn is about Z; about Y it would give -1.
    EXPECT_NEAR(back.z, 1.0f, 1e-5f);
    const struct {
        u32 mCode;
        ZeVector3 mAxis;
    } axes[] = {{0, {1, 0, 0}},  {1, {-1, 0, 0}}, {2, {0, 1, 0}}, {3, {0, -1, 0}}, {4, {0, 0, 1}},
                {5, {0, 0, -1}}, {6, {0, 0, 1}},  {7, {}},        {0xFFFFFFFF, {}}};
    for (const auto& a : axes)
        EXPECT_EQ(effectAxisVector(a.mCode), a.mAxis) << a.mCode;
}

TEST(EffectDirection, buildsDirectionsFromEulerAngles) {
    const ZeVector3 angles = {0.3f, 1.1f, -0.4f};
    // Order 7 rotates nothing, and +X already lies on the align direction, so axis code 2 comes
    // back unchanged as +Y.
    EXPECT_EQ(effectEulerDir(angles, {2, 7, 0, 1}, true, {1, 0, 0}, nullptr), ZeVector3(0, 1, 0));
    ZeMatrix r;
    r.setRotation(4, angles);
    const ZeVector3 base = effectEulerDir(angles, {4, 4, 0, 0}, true, {1, 0, 0}, nullptr);
    EXPECT_EQ(base, transformVector({0, 0, 1}, r));
    // The Euler rotation first, then the record's axis turned onto the align direction.
    const ZeVector3 given = {1, 2, 3};
    const ZeVector3 aligned = effectEulerDir(angles, {0, 4, 4, 1}, true, {0, 0, -1}, &given);
    EXPECT_EQ(aligned, transformVector(given, r * effectAlignMatrix(4, {0, 0, -1})));
    EXPECT_EQ(effectEulerDir(angles, {0, 4, 4, 1}, false, {0, 0, -1}, &given), transformVector(given, r));
}

TEST(EffectDirection, packsBlendSettingsAndFlagBits) {
    // The second argument keeps four bits from bit 24 up: 17 & 15 = 1.
    EXPECT_EQ(effectPackKey(0x1F, 17, 0, 0, 0, 0), 0x0100001Fu);
    EXPECT_EQ(effectPackKey(0x1F, 0, 15, 7, 0, 0), 0xF00000FFu);
    EXPECT_EQ(effectPackKey(0xFFFFFFFF, 0, 0, 0, 2 | 4 | 8, 0x1), 0x00E0011Fu);
    // Only the low 16 bits survive the shift by 8: 0x12345 leaves 0x2345.
    EXPECT_EQ(effectPackKey(0, 0, 0, 0, 0, 0x12345), 0x00234500u);
}

TEST(EffectDirection, convertsBetweenEulerAnglesAndQuaternionsInEveryOrder) {
    // Each angle is below a quarter turn in size, so whichever is the middle one, the way back
    // gives the same three angles.
    const ZeVector3 angles = {0.3f, -0.7f, 1.2f};
    for (u32 order = 0; order < 6; ++order) {
        EXPECT_EQ(effectQuatToEuler(ZeQuaternion::identity(), order), ZeVector3())
            << "identity, order " << order;
        const ZeQuaternion q = effectEulerToQuat(angles, order);
        // q and -q are the same rotation; the conversion settles on the one with w not negative.
        EXPECT_GE(q.w, 0.0f) << order;
        const ZeVector3 back = effectQuatToEuler(q, order);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(back[c], angles[c], 1e-4f) << "order " << order << " angle " << c;
        ZeMatrix built;
        built.setRotation(order, angles);
        const ZeMatrix fromQuat = quatToMatrix(q);
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(fromQuat.m[r][c], built.m[r][c], 1e-5f) << "order " << order;
    }
    EXPECT_EQ(effectQuatToEuler(ZeQuaternion(0.5f, 0.5f, 0.5f, 0.5f), 7), ZeVector3()) << "order 7";
    const ZeQuaternion halfTurn = effectEulerToQuat({0.0f, kZePi, 0.0f}, 4);
    EXPECT_GE(halfTurn.w, 0.0f);
    // At a half turn w is about 0, so rounding can decide y's sign; only its size is checked.
    EXPECT_NEAR(std::fabs(halfTurn.y), 1.0f, 1e-5f);
    EXPECT_EQ(effectEulerToQuat(angles, 6).w, 1.0f) << "above order 5: the identity";
}
