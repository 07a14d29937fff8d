// The regions of the cube-map lights and the grid environment light unit, over coefficient blocks set by
// hand (the coefficients a cube texture brings are tested on the device).
#include "uCubeMapLight.h"
#include "GridEnvBuilder.h"
#include "ModelTestSupport.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "uGridEnvLight.h"

#include <cmath>

namespace {

/// Float k of every block: 1 + k, red block × 1, green × 2, blue × 3.
uLight::SHCoef ramp() {
    // Every entry is non-zero and the three blocks differ, so a wrong tint or a swapped block
    // shows up. Entry 13 is 2 × 2 = 4 and entry 35 is 12 × 3 = 36. Entry 0 is 1, which weightAt()
    // relies on.
    uLight::SHCoef c;
    for (u32 i = 0; i < 36; ++i)
        c.v[i] = f32(1 + i % 12) * f32(1 + i / 12);
    return c;
}

/// The weight a light applies at `p`: its record over the ramp; -1 when it answers false.
f32 weightAt(const uCubeMapLight& light, const ZeVector3& p) {
    // Entry 0 of the ramp is 1, so the value read back is the bare weight as long as the red tint
    // is 1 too. The -1 keeps "answered false" apart from "answered true with weight 0".
    uLight::SHCoef out;
    if (!light.getInfluence(p, out))
        return -1.0f;
    return out.v[0];
}

class CubeMapLightTest : public testing::Test {
protected:
    template <class T>
    void prepare(T& light) {
        // The texture goes in first and the blocks are written last, so the ramp is what the light
        // holds whatever attaching a texture does to them.
        light.setCubeMap(&mTexture);
        light.mFactor = ramp();
    }
    // The fixture's own reference makes the count 1. Lights local to a test body are destroyed
    // before this member, so they let go of it while it still exists.
    rTexture mTexture;  // no image: the blocks keep what the tests write
};

TEST_F(CubeMapLightTest, everyKindTintsItsBlocksAndNeedsACubeMap) {
    uCubeMapLight light;
    EXPECT_EQ(light.getAttr(), uLight::ATTR_SH);
    EXPECT_EQ(light.getKind(), uLight::KindOther);
    uLight::SHCoef out;
    // A marker value: a light without a cube map must answer false and leave the caller's record
    // alone.
    out.v[5] = 7.0f;
    EXPECT_FALSE(light.getInfluence(ZeVector3(), out));
    EXPECT_EQ(out.v[5], 7.0f);
    prepare(light);
    // One reference belongs to the fixture and one to the light.
    EXPECT_EQ(mTexture.getRefCount(), 2);
    light.setCubeMap(&mTexture);
    EXPECT_EQ(mTexture.getRefCount(), 2) << "the same texture twice holds one reference";
    // The fourth component is 0, so if it entered the product every result would be 0. Expected
    // values are for example 0.5 × 1 at entry 0, 1 × 4 at entry 13 and 2 × 6 at entry 25.
    light.setColor(ZeVector4(0.5f, 1.0f, 2.0f, 0.0f));
    ASSERT_TRUE(light.getInfluence(ZeVector3(), out));
    const uLight::SHCoef c = ramp();
    const f32 tint[3] = {0.5f, 1.0f, 2.0f};
    for (u32 i = 0; i < 36; ++i)
        EXPECT_EQ(out.v[i], c.v[i] * tint[i / 12])
            << "all twelve floats of each block, diffuse factor unused";

    light.setCubeMap(nullptr);
    EXPECT_EQ(mTexture.getRefCount(), 1);
    EXPECT_EQ(light.mFactor.v[3], c.v[3]) << "null keeps the coefficients";
    // The coefficients are still there, so the answer hangs on the texture being set and not on
    // the blocks being filled.
    EXPECT_FALSE(light.getInfluence(ZeVector3(), out));
    uPointCubeMapLight point;
    uCapsuleCubeMapLight capsule;
    uCuboidCubeMapLight cuboid;
    // The casts give the braced list one element type, which the range loop needs to deduce it.
    for (const uCubeMapLight* kind :
         {static_cast<uCubeMapLight*>(&point), static_cast<uCubeMapLight*>(&capsule),
          static_cast<uCubeMapLight*>(&cuboid)})
        EXPECT_EQ(weightAt(*kind, ZeVector3()), -1.0f) << kind->getClassInfo()->getName();
    {
        // The inner scope ends this light's life before the next count is read.
        uCubeMapLight held;
        held.setCubeMap(&mTexture);
        EXPECT_EQ(mTexture.getRefCount(), 2);
    }
    EXPECT_EQ(mTexture.getRefCount(), 1) << "the destructor releases the cube map";
}

TEST_F(CubeMapLightTest, pointAndCapsuleFallOffWithDistance) {
    uPointCubeMapLight point;
    prepare(point);
    // The radii stay at their defaults. With a linear fall, weight 0 at 3000 and 0.5 at 1550 put
    // the inner distance at 100: (3000 - 1550) / 2900 = 0.5.
    point.mPos = ZeVector3(10.0f, 0.0f, 0.0f);
    uCapsuleCubeMapLight capsule;
    prepare(capsule);
    capsule.mPosA = ZeVector3(0.0f, 0.0f, 0.0f);
    capsule.mPosB = ZeVector3(0.0f, 1000.0f, 0.0f);
    uCapsuleCubeMapLight dot;
    prepare(dot);
    // A segment of no length has no direction to project onto, so a division by its squared length
    // would not give a usable distance.
    dot.mPosA = dot.mPosB = ZeVector3(0.0f, 0.0f, 50.0f);
    struct Case {
        const uCubeMapLight* mpLight;
        ZeVector3 mAt;
        f32 mWeight;
    };
    // The capsule measures from the nearest point of its segment. For (0, 500, 1550) that is (0,
    // 500, 0), 1550 away; for (0, 4001, 0) it is end B, 3001 away and so out of reach.
    const Case cases[] = {
        {&point, {60.0f, 0.0f, 0.0f}, 1.0f},        // inside mStart
        {&point, {10.0f, 1550.0f, 0.0f}, 0.5f},     // halfway
        {&point, {10.0f, 0.0f, 3000.0f}, 0.0f},     // exactly at mEnd: true with weight 0
        {&point, {10.0f, 0.0f, 3001.0f}, -1.0f},    // beyond
        {&capsule, {0.0f, 500.0f, 1550.0f}, 0.5f},  // beside the segment
        {&capsule, {0.0f, -1550.0f, 0.0f}, 0.5f},   // past end A
        {&capsule, {0.0f, 4001.0f, 0.0f}, -1.0f},   // past end B
        {&dot, {0.0f, 0.0f, 0.0f}, 1.0f},           // equal ends: distance to mPosA
        {&dot, {0.0f, 1550.0f, 50.0f}, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(weightAt(*c.mpLight, c.mAt), c.mWeight, 1e-6f)
            << c.mAt.x << " " << c.mAt.y << " " << c.mAt.z;

    // The centre is the middle of the segment, and the radius is half its length plus the reach:
    // 500 + 3000.
    ZeSphere bound;
    ASSERT_TRUE(capsule.getBoundingSphere(bound));
    EXPECT_EQ(bound.center().y, 500.0f);
    EXPECT_EQ(bound.r, 3500.0f);
    EXPECT_TRUE(capsule.overlapsSphere(sphereAt(ZeVector3(0.0f, 4000.0f, 0.0f), 1.0f)));
    // The distance to end B is 3001, exactly the reach plus the sphere's radius, and for the
    // capsule mere touching is no overlap.
    EXPECT_FALSE(capsule.overlapsSphere(sphereAt(ZeVector3(0.0f, 4001.0f, 0.0f), 1.0f)));
    ZeAabb box;
    // The cube around x = 10 ends at 3010, so a box starting at 3005 cuts into it and one starting
    // at 3011 does not.
    box.min = ZeVector3(3005.0f, -1.0f, -1.0f);
    box.max = ZeVector3(3100.0f, 1.0f, 1.0f);
    EXPECT_TRUE(point.overlapsBox(box)) << "the cube of half size mEnd";
    box.min.x = 3011.0f;
    EXPECT_FALSE(point.overlapsBox(box));
    // Here touching does count, unlike for the capsule: the distance is 3010 = 3000 + 10. One unit
    // further is a miss.
    EXPECT_TRUE(point.overlapsSphere(sphereAt(ZeVector3(3020.0f, 0.0f, 0.0f), 10.0f)));
    EXPECT_FALSE(point.overlapsSphere(sphereAt(ZeVector3(3021.0f, 0.0f, 0.0f), 10.0f)));
}

TEST_F(CubeMapLightTest, cuboidWeighsItsBoxAndAdjustsItsCenter) {
    uCuboidCubeMapLight cuboid;
    prepare(cuboid);
    cuboid.mCenter = ZeVector3(100.0f, 0.0f, 0.0f);
    // move() rebuilds mInvBoxMatrix from the box's fields, so it has to run after they change.
    cuboid.move();
    const ZeVector3 c = cuboid.mCenter;
    struct Case {
        ZeVector3 mOffset;
        f32 mWeight;
    };
    // The weight falls from 1 at 400 to 0 at 500 on each axis, and the axes multiply: 450 on one
    // axis gives 0.5, on two 0.5 × 0.5 = 0.25.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, 1.0f},    {{400.0f, -400.0f, 400.0f}, 1.0f},
        {{450.0f, 0.0f, 0.0f}, 0.5f},  {{0.0f, -450.0f, 450.0f}, 0.25f},
        {{0.0f, 0.0f, -500.0f}, 0.0f}, {{0.0f, 900.0f, 0.0f}, 0.0f},  // beyond a face: still true
    };
    for (const Case& k : cases)
        EXPECT_NEAR(weightAt(cuboid, c + k.mOffset), k.mWeight, 1e-5f) << k.mOffset.x << " " << k.mOffset.y;
    ZeSphere bound;
    ASSERT_TRUE(cuboid.getBoundingSphere(bound));
    EXPECT_EQ(bound.center().x, 100.0f);
    // The sphere reaches the corners of a box with half size 500, about 866.
    EXPECT_NEAR(bound.r, 500.0f * std::sqrt(3.0f), 1e-2f);

    // Rotated a quarter turn about Z.
    cuboid.setAngle(ZeVector3(0.0f, 0.0f, 1.5707964f));
    // A quaternion and its negative are the same rotation; the light keeps the one with w not
    // below zero.
    EXPECT_GE(cuboid.mQuat.w, 0.0f);
    // The middle of the box now lies (300 - 100) / 2 = 100 above mCenter along its own Y axis. The
    // adjustment moves the centre there and makes both faces 200, so the box covers the same space
    // as before.
    cuboid.mTopFace = 300.0f;
    cuboid.mBottomFace = 100.0f;
    ZePropertyList list;
    cuboid.registerProperties(list);
    ZeProperty* adjust = list.find("Adjust center");
    ASSERT_NE(adjust, nullptr);
    // Row 1 is where the box's own Y axis ends up. After the quarter turn it lies along world X,
    // and the absolute value accepts either sign.
    const ZeVector3 up = quatToMatrix(cuboid.mQuat).row(1);
    EXPECT_NEAR(std::fabs(up.x), 1.0f, 1e-5f);
    adjust->callEvent();
    EXPECT_NEAR(cuboid.mCenter.x, c.x + 100.0f * up.x, 1e-3f) << "moved 100 along the rotated +Y";
    EXPECT_NEAR(cuboid.mCenter.y, c.y + 100.0f * up.y, 1e-3f);
    EXPECT_EQ(cuboid.mTopFace, 200.0f);
    EXPECT_EQ(cuboid.mBottomFace, 200.0f);
    ZeProperty* angle = list.find("mAngle");
    ASSERT_NE(angle, nullptr);
    EXPECT_NEAR(angle->getVector4().z, 1.5707964f, 1e-5f);

    // With no width the box matrix cannot be inverted.
    cuboid.mLeftFace = cuboid.mRightFace = 0.0f;
    cuboid.move();
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            EXPECT_EQ(cuboid.mInvBoxMatrix.m[i][j], i == j ? 1.0f : 0.0f)
                << "a flat box inverts to the identity";
    }
}

using GridEnvLightUnit = ResourceHeapTest;

/// One volume of constant samples over the cube [-1, 1]³ (a one-cell grid).
std::string constantGrid(f32 scale) {
    GridEnvDesc d;
    d.addVolume({0, 0, 0}, 1, 1, 1, [scale](u32 m, const ZeVector3&) { return scale * (1.0f + m); });
    d.mVolumes[0].mExtent[0] = d.mVolumes[0].mExtent[1] = d.mVolumes[0].mExtent[2] = 4.0f;
    // The list names volume 0 and is closed by kNone; the one cell refers to entry 0 of that list.
    d.mList = {0, rGridEnvLight::kNone};
    d.mCells = {0};
    return buildGridEnv(d);
}

TEST_F(GridEnvLightUnit, tintsTheResourcesRecordAndHoldsOneReference) {
    rGridEnvLight first, second;
    ASSERT_TRUE(loadBytes(first, constantGrid(1.0f)));
    // Twice the scale, so that a record shows which of the two resources it came from.
    ASSERT_TRUE(loadBytes(second, constantGrid(2.0f)));
    uGridEnvLight light;
    EXPECT_EQ(light.getAttr(), uLight::ATTR_SH);
    EXPECT_EQ(light.getKind(), uLight::KindOther);
    EXPECT_FALSE(light.overlapsSphere(sphereAt(ZeVector3(), 1.0f)));
    uLight::SHCoef out, record;
    EXPECT_FALSE(light.getInfluence(ZeVector3(), out));

    ZePropertyList list;
    light.registerProperties(list);
    ZeProperty* resource = list.find("mpGridEnvLight");
    ASSERT_NE(resource, nullptr);
    resource->setPointer(static_cast<cResource*>(&first));
    resource->setPointer(static_cast<cResource*>(&first));
    EXPECT_EQ(first.getRefCount(), 2) << "the same resource twice keeps one reference";
    EXPECT_EQ(resource->getPointer(), static_cast<cResource*>(&first));

    ASSERT_TRUE(first.getSH(record, ZeVector3()));
    ASSERT_TRUE(light.getInfluence(ZeVector3(), out));
    for (u32 i = 0; i < 36; ++i)
        EXPECT_EQ(out.v[i], record.v[i]) << "colour (1, 1, 1) gives the record exactly";
    // The fourth component and mAffectiveRadius are given values that must leave no trace in the
    // result.
    light.setColor(ZeVector4(0.5f, 1.0f, 2.0f, 7.0f));
    list.find("mAffectiveRadius")->setF32(1.0f);
    ASSERT_TRUE(light.getInfluence(ZeVector3(), out));
    for (u32 i = 0; i < 36; ++i)
        EXPECT_EQ(out.v[i], record.v[i] * (i < 12 ? 0.5f : i < 24 ? 1.0f : 2.0f)) << i;
    out.v[0] = 99.0f;
    EXPECT_FALSE(light.getInfluence(ZeVector3(3.0f, 0.0f, 0.0f), out)) << "outside the grid";
    EXPECT_EQ(out.v[0], 99.0f) << "out is left as it was";

    resource->setPointer(static_cast<cResource*>(&second));
    // Replacing the resource releases the old one and takes a reference on the new one.
    EXPECT_EQ(first.getRefCount(), 1);
    EXPECT_EQ(second.getRefCount(), 2);
    ASSERT_TRUE(light.getInfluence(ZeVector3(), out));
    // Entry 12 is the first green float, whose tint is 1, so the factor 2 comes from the second
    // resource alone.
    EXPECT_EQ(out.v[12], 2.0f * record.v[12]);
    light.setGridEnvLight(nullptr);
    EXPECT_EQ(second.getRefCount(), 1);
    EXPECT_FALSE(light.getInfluence(ZeVector3(), out));
}

}  // namespace
