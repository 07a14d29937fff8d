#include "CollisionTestSupport.h"
#include "ZeCollide.h"
#include "ZeDistance.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr f32 kRadius = 10.0f;

/// A vertical capsule of radius 10 whose lower end is at `bottom` and upper end 50 above it.
ZeCapsule standing(f32 x, f32 bottom, f32 z) {
    return ZeCapsule({x, bottom, z}, {x, bottom + 50, z}, kRadius);
}

sCollision::MoveParam mode(u32 response) {
    sCollision::MoveParam param;
    param.mMode = response;
    param.mListMask = 1;
    return param;
}

void expectCapsule(const ZeCapsule& actual, const ZeCapsule& expected, const std::string& what) {
    for (const auto& [a, e] : {std::pair{actual.p0, expected.p0}, std::pair{actual.p1, expected.p1}}) {
        EXPECT_NEAR(a.x, e.x, 2e-4f) << what;
        EXPECT_NEAR(a.y, e.y, 2e-4f) << what;
        EXPECT_NEAR(a.z, e.z, 2e-4f) << what;
    }
    EXPECT_EQ(actual.r, expected.r) << what;
}

ZeCapsule lifted(const ZeCapsule& capsule, f32 by) {
    return ZeCapsule(capsule.p0 + ZeVector3(0, by, 0), capsule.p1 + ZeVector3(0, by, 0), capsule.r);
}

/// Distance from a segment to a triangle, from first principles: a crossing inside the face is 0, else
/// the least of the ends' distances to the triangle and the edges' distances to the segment.
f32 segmentTriangleDistance(const ZeLineSegment& s, const ZeVector3 (&c)[3]) {
    const ZeVector3 n = normalize(cross(c[1] - c[0], c[2] - c[0]));
    const f32 d0 = dot(n, s.p0 - c[0]), d1 = dot(n, s.p1 - c[0]);
    auto inside = [&](const ZeVector3& p) {
        for (u32 e = 0; e < 3; ++e) {
            if (dot(n, cross(c[(e + 1) % 3] - c[e], p - c[e])) < 0.0f)
                return false;
        }
        return true;
    };
    if ((d0 <= 0.0f && d1 >= 0.0f) || (d0 >= 0.0f && d1 <= 0.0f)) {
        const f32 t = d0 == d1 ? 0.0f : d0 / (d0 - d1);
        if (inside(s.p0 + (s.p1 - s.p0) * t))
            return 0.0f;
    }
    f32 best = kZeFloatMax;
    for (const ZeVector3& end : {s.p0, s.p1}) {
        const f32 plane = dot(n, end - c[0]);
        if (inside(end - n * plane))
            best = std::min(best, zeAbs(plane));
    }
    for (u32 e = 0; e < 3; ++e)
        best = std::min(
            best, zeSqrt(distanceSqSegmentSegment(ZeLineSegment(c[e], c[(e + 1) % 3]), s, nullptr, nullptr)));
    return best;
}

}  // namespace

TEST(CollisionCapsule, floorsLiftOrPushAndPlanesCrossedLastFrameLetThrough) {
    SbcBuilder floor;
    addFloor(floor, 0, 0, 100, 0);
    MeshRef mesh = loadMesh(floor);
    sCollision system;
    system.addList(mesh.get(), 1, false);
    struct Case {
        const char* mpWhat;
        ZeCapsule mOld;
        ZeCapsule mNew;
        u32 mMode;
        bool mIsApproach;
        u32 mResult;
        ZeCapsule mExpected;
    };
    const ZeCapsule resting = standing(0, 10, -40);
    const ZeCapsule sunk = standing(3, 5, -44);
    const ZeCapsule rising(ZeVector3(0, 20, -40), ZeVector3(30, 4, -40), kRadius);
    const ZeCapsule before(ZeVector3(0, 12, -40), ZeVector3(30, 12, -40), kRadius);
    const Case cases[] = {
        {"mode 0 snaps onto the floor", resting, sunk, 0, true, 1, lifted(sunk, 5.001f)},
        {"mode 1 snaps onto the floor", resting, sunk, 1, true, 1, lifted(sunk, 5.001f)},
        {"mode 2 pushes along the normal", resting, sunk, 2, true, 2, lifted(sunk, 5.001f)},
        {"another mode pushes as a slope", resting, sunk, 7, true, 2, lifted(sunk, 5.001f)},
        {"behind the plane last frame", standing(3, -20, -44), standing(3, -5, -44), 0, true, 0,
         standing(3, -5, -44)},
        {"first end moving away, approach off", before, rising, 0, false, 0, rising},
        {"first end moving away, approach on", before, rising, 0, true, 1, lifted(rising, 6.001f)},
        {"nothing reached", resting, standing(3, 30, -44), 0, true, 0, standing(3, 30, -44)},
    };
    for (const Case& c : cases) {
        ZeCapsule capsule = c.mNew;
        EXPECT_EQ(system.moveCapsule(c.mOld, capsule, 0, mode(c.mMode), rCollision::kTypeMask, c.mIsApproach),
                  c.mResult)
            << c.mpWhat;
        expectCapsule(capsule, c.mExpected, c.mpWhat);
    }
    const sCollision::MoveParam noSlot;  // list mask 0
    ZeCapsule capsule = sunk;
    EXPECT_EQ(system.moveCapsule(resting, capsule, 0, noSlot, rCollision::kTypeMask, true), 0u);
    expectCapsule(capsule, sunk, "list mask 0");
}

TEST(CollisionCapsule, wallsPushSidewaysAndCornersAreAnsweredByTheirEdges) {
    SbcBuilder scene;
    scene.addQuad({-100, 0, -100}, {-100, 100, -100}, {-100, 100, 100}, {-100, 0, 100});  // wall facing +x
    scene.addPart();
    scene.addTriangle({200, 0, 0}, {200, 0, 10}, {210, 0, 0});  // a small floor, its corner at (200, 0, 0)
    MeshRef mesh = loadMesh(scene);
    sCollision system;
    system.addList(mesh.get(), 1, false);

    ZeCapsule capsule = standing(-92, 20, 0);
    EXPECT_EQ(system.moveCapsule(standing(-80, 20, 0), capsule, 0, mode(0), rCollision::kTypeMask, true), 4u);
    expectCapsule(capsule, standing(-89.999f, 20, 0), "wall");

    // The capsule's lower end sinks 5.4 from the corner: the edge from it lifts the capsule until its
    // surface clears the corner by the slack.
    const ZeCapsule old = standing(197, 20, -4);
    capsule = standing(197, 2, -4);
    EXPECT_EQ(system.moveCapsule(old, capsule, 0, mode(0), rCollision::kTypeMask, true), 1u);
    EXPECT_NEAR(length(capsule.p0 - ZeVector3(200, 0, 0)), kRadius + 0.001f, 1e-3f);
    EXPECT_EQ(capsule.p0.x, 197.0f);
    EXPECT_EQ(capsule.p0.z, -4.0f);
}

TEST(CollisionCapsule, theLeastPenetratedContactGoesFirstAndTheNextStartsFromItsAnswer) {
    // A floor at 0 and a 30-degree slope through the origin rising towards -x, both pushed out of (mode
    // 2). The lower end is 1 into the floor and 4.2 into the slope: the floor goes first.
    const ZeVector3 n = normalize(ZeVector3(0.5f, 0.8660254f, 0));
    SbcBuilder stage;
    addFloor(stage, 0, 0, 100, 0);
    stage.addPart();
    stage.addQuad({-100, 57.735027f, -100}, {-100, 57.735027f, 100}, {100, -57.735027f, 100},
                  {100, -57.735027f, -100});
    MeshRef mesh = loadMesh(stage);
    sCollision system;
    system.addList(mesh.get(), 1, false);
    ZeCapsule capsule = standing(-4, 9, -40);
    EXPECT_EQ(system.moveCapsule(standing(-4, 30, -40), capsule, 0, mode(2), rCollision::kTypeMask, true),
              2u);
    // The floor's answer, then the slope's from where the floor left the capsule.
    ZeVector3 expected(-4, 9 + 1.001f, -40);
    expected += n * (0.001f - (dot(n, expected) - kRadius));
    EXPECT_NEAR(capsule.p0.x, expected.x, 1e-3f);
    EXPECT_NEAR(capsule.p0.y, expected.y, 1e-3f);
    // The other order would end elsewhere: the slope's push alone clears the floor.
    const ZeVector3 other = ZeVector3(-4, 9, -40) + n * (0.001f - (dot(n, ZeVector3(-4, 9, -40)) - kRadius));
    EXPECT_GT(zeAbs(other.y - expected.y), 0.1f);
}

TEST(CollisionCapsule, contactsPastTheSixtyFourthAreDropped) {
    // Triangles facing down that the capsule came through from above are collected but never answered.
    for (const u32 inert : {63u, 64u}) {
        SbcBuilder ceilings;
        for (u32 i = 0; i < inert; ++i)
            ceilings.addTriangle({-50, 5, -50}, {50, 5, -50}, {0, 5, 50});
        SbcBuilder floor;
        addFloor(floor, 0, 0, 100, 0);
        MeshRef first = loadMesh(ceilings);
        MeshRef second = loadMesh(floor);
        sCollision system;
        system.addList(first.get(), 1, false);
        system.addList(second.get(), 1, false);
        ZeCapsule capsule = standing(3, 3, -10);
        const u32 result =
            system.moveCapsule(standing(3, 20, -10), capsule, 0, mode(0), rCollision::kTypeMask, true);
        EXPECT_EQ(result, inert == 63 ? 1u : 0u) << inert << " triangles before the floor";
    }
}

TEST(CollisionCapsule, aMovingPartCarriesTheCapsuleOnIt) {
    SbcBuilder platform;
    addFloor(platform, 0, 0, 30, 0);
    MeshRef mesh = loadMesh(platform);
    sCollision system;
    sCollision::List* list = system.addList(mesh.get(), 1, false);
    sCollision::Sbc::Parts& part = *system.getSbc(u32(list->getSbcIndex()))->getParts(0);
    part.mPrevMatrix.setRow(3, {0, 50, 0}, 1.0f);
    part.mMatrix.setRow(3, {0, 70, 0}, 1.0f);
    // Standing 0.5 deep last frame; this frame the part rose 20 and the capsule with it.
    ZeCapsule capsule = standing(4, 79.5f, -16);
    EXPECT_EQ(system.moveCapsule(standing(4, 59.5f, -16), capsule, 0, mode(0), rCollision::kTypeMask, true),
              1u);
    expectCapsule(capsule, standing(4, 80.001f, -16), "carried");
}

TEST(CollisionCapsule, aWalkIntoAWallAndUpARampNeverSinksOrPassesThrough) {
    constexpr f32 kWallZ = 150.0f;
    constexpr f32 kRampStart = 100.0f;
    const f32 rampRise = std::tan(30.0f * kZePi / 180.0f);
    SbcBuilder stage;
    stage.addQuad({-200, 0, -200}, {-200, 0, 200}, {kRampStart, 0, 200}, {kRampStart, 0, -200});
    stage.addPart();
    const f32 top = 1100.0f * rampRise;
    stage.addQuad({kRampStart, 0, -200}, {kRampStart, 0, 200}, {1200, top, 200}, {1200, top, -200});
    stage.addPart();
    stage.addQuad({-200, 0, kWallZ}, {-200, 800, kWallZ}, {1300, 800, kWallZ}, {1300, 0, kWallZ});
    MeshRef mesh = loadMesh(stage);
    sCollision system;
    system.addList(mesh.get(), 1, false);

    constexpr f32 kWalkRadius = 20.0f;
    ZeCapsule capsule({0, 20, 0}, {0, 80, 0}, kWalkRadius);
    const ZeVector3 step(5.0f, -5.0f, 8.660254f);  // 10 units a frame towards the wall and the ramp
    for (u32 frame = 0; frame < 200; ++frame) {
        const ZeCapsule old = capsule;
        capsule.p0 += step;
        capsule.p1 += step;
        system.moveCapsule(old, capsule, 0, mode(0), rCollision::kTypeMask, true);
        f32 nearest = kZeFloatMax;
        for (const auto& part : stage.getParts()) {
            for (const SbcBuilder::Triangle& t : part)
                nearest = std::min(nearest,
                                   segmentTriangleDistance(ZeLineSegment(capsule.p0, capsule.p1), t.mCorner));
        }
        ASSERT_GE(nearest, kWalkRadius - 1.0f) << "frame " << frame;
        ASSERT_LE(capsule.p0.z, kWallZ - kWalkRadius + 1.0f) << "frame " << frame;
    }
    // Pressed against the wall, on the ramp and standing on it: the lower end one radius above its plane.
    EXPECT_NEAR(capsule.p0.z, kWallZ - kWalkRadius, 0.01f);
    ASSERT_GT(capsule.p0.x, kRampStart + 300.0f);
    const f32 rampY = (capsule.p0.x - kRampStart) * rampRise;
    const f32 aboveRamp = (capsule.p0.y - rampY) * std::cos(30.0f * kZePi / 180.0f);
    EXPECT_NEAR(aboveRamp, kWalkRadius, 1.0f);
}
