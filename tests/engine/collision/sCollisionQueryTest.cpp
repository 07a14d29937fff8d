/*
 * Runs segment, sphere, swept-sphere and capsule queries against small hand-built meshes and
 * compares the returned surface class, contact point, plane and callback calls with worked values.
 * The fixture rebuilds one scene before each of its tests, and the tests depend on its part
 * numbers, slot order and list types. Most tests walk a table of cases, with the row's text
 * attached to the failure message. Callbacks write into a Recorder passed through an untyped
 * pointer, so a test can count the triangles reported. The last test builds its own systems,
 * because there the order of the slots is the thing being tested.
 */
#include "ColQuery.h"
#include "CollisionTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr f32 kSlopeTop = 86.60254f;  // a 60-degree slope over 50 units

/// The scene of the query tables, all in slot 0 (type 1) unless said otherwise:
/// part 0 floor (y 0, x and z within ±100), part 1 slope (x 100 to 150, normal y 0.5), part 2 wall (x -100,
/// facing +x), part 3 ceiling (y 100, within ±50, facing down), part 4 a platform moved to (0, 50, 300) by
/// its part matrix, part 5 a platform at y 20 over the floor that is disabled, part 6 two squares at x 350
/// with attributes 0x200 (z < 0) and 0x80000200 (z > 0), part 7 a unit triangle at (-250, 0, -250).
/// Slot 1 (inactive) holds a square at (550, 30, 550), slot 2 (type 2) one at (850, 30, 850); the default
/// type is 1.
class CollisionQueries : public testing::Test {
protected:
    void SetUp() override {
        SbcBuilder scene;
        // Parts are numbered in the order of these addPart calls, and the geometry added after a
        // call belongs to that part. Setup and tests address parts 4 and 5 by number, so a new
        // part belongs at the end.
        scene.addPart();
        addFloor(scene, 0, 0, 100, 0);
        scene.addPart();
        scene.addQuad({100, 0, -100}, {100, 0, 100}, {150, kSlopeTop, 100}, {150, kSlopeTop, -100});
        scene.addPart();
        scene.addQuad({-100, 0, -100}, {-100, 100, -100}, {-100, 100, 100}, {-100, 0, 100});
        scene.addPart();
        addFloor(scene, 0, 0, 50, 100, true);
        scene.addPart();
        addFloor(scene, 0, 0, 10, 0);
        scene.addPart();
        addFloor(scene, 0, 0, 10, 20);
        scene.addPart();
        addFloor(scene, 350, -25, 25, 0, false, 0x200);
        // The top bit turns the attribute test round. Mask 0x200 covers the remaining bit, so this
        // square is skipped; mask 0x400 leaves that bit outside, so it is hit. The plain square
        // beside it gives the opposite answers for the same two masks.
        addFloor(scene, 350, 25, 25, 0, false, 0x80000200);
        scene.addPart();
        // The legs are one unit long, so an edge function at z -250.005 comes to -0.005, the same
        // number as the distance outside the edge. The tolerance rows rely on this.
        scene.addTriangle({-250, 0, -250}, {-250, 0, -249}, {-249, 0, -250});
        mScene = loadMesh(scene);
        SbcBuilder inactive;
        addFloor(inactive, 550, 550, 50, 30);
        mInactive = loadMesh(inactive);
        SbcBuilder typed;
        addFloor(typed, 850, 850, 50, 30);
        mTyped = loadMesh(typed);

        // A list mask of 0 passed to checkSegment stands for this type. The square of type 2 is
        // therefore missed with mask 0 and found with mask 2.
        mSystem.mDefaultType = 1;
        sCollision::List* list = mSystem.addList(mScene.get(), 1, false);
        ASSERT_NE(list, nullptr);
        list->setPartEnabled(5, false);
        // Only the matrix changes; the stored vertices stay around the origin at y 0. That lets
        // the tests tell queries that apply part matrices from those that work in stored
        // coordinates.
        mSystem.getSbc(u32(list->getSbcIndex()))->getParts(4)->mMatrix.setRow(3, {0, 50, 300}, 1.0f);
        mSystem.setListActive(mSystem.addList(mInactive.get(), 1, false), false);
        ASSERT_NE(mSystem.addList(mTyped.get(), 2, false), nullptr);
    }

    sCollision mSystem;
    MeshRef mScene;
    MeshRef mInactive;
    MeshRef mTyped;
};

// The tolerance of 0.001 is finer than the 0.01 gap that a swept sphere keeps from a surface, so a
// missing gap would fail. Non-fatal checks let the remaining rows of a table run.
void expectVector(const ZeVector3& actual, const ZeVector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The plane satisfies normal · point + dist = 0. For the wall at x -100 with normal (1, 0, 0),
// dist is 100; for a floor at y 30 it is -30.
void expectPlane(const ZePlane& plane, const ZeVector3& normal, f32 dist, const std::string& what) {
    expectVector(plane.normal(), normal, what + " normal");
    EXPECT_NEAR(plane.dist, dist, 1e-3f) << what;
}

// Queries receive its address as a void pointer, so it has to outlive the call. Entries pile up
// over successive queries unless a test makes a new one.
struct Recorder {
    std::vector<const rCollision::Polygon*> mTriangles;
    std::vector<u32> mValues;
};

// Returning 0 lets the query carry on and keep the hit: the order test expects two triangles and
// both class bits with this callback in place.
u32 recordTriangle(const sCollision::HitInfo& info, void* user) {
    static_cast<Recorder*>(user)->mTriangles.push_back(info.mpTriangle);
    return 0;
}

// The value comes from CheckParam::mValue, so a test picks acceptance or rejection by setting that
// field. The hit is recorded before the decision, which means rejected triangles are in the lists
// too.
bool recordCheck(void* object, const sCollision::HitInfo& info, u32 value) {
    auto* recorder = static_cast<Recorder*>(object);
    recorder->mTriangles.push_back(info.mpTriangle);
    recorder->mValues.push_back(value);
    return value != 0;  // a value of 0 rejects
}

TEST_F(CollisionQueries, segmentsFindTheNearestSurfaceAndItsClass) {
    // Halfway along the 50-unit run the slope has half its height: 25 * 86.60254 / 50 = 43.30127.
    const f32 slopeY = 25.0f * kSlopeTop / 50.0f;
    struct Case {
        const char* mpWhat;
        ZeLineSegment mSegment;
        u32 mListMask;
        u32 mAttrMask;
        // One bit per surface class: 1 floor, 2 slope, 4 wall, 8 ceiling. Hits of different
        // classes can combine, as 1 and 2 do to 3 in the order test.
        u32 mResult;
        ZeVector3 mPoint;
        ZeVector3 mNormal;
        f32 mDist;
        // Taken from mResult, which must be declared earlier to be initialised by then. Only the
        // moved part overrides it: its stored square lies at y 0 near the origin, far from a
        // segment at z 300.
        bool mIsRawHit = mResult != 0;  // the test in stored coordinates, without part matrices
    };
    // Both sides of a triangle count here, and the normal stays that of the face: the floor hit
    // from below still reports (0, 1, 0). The disabled-part row passes y 20 before y 0 and must
    // report y 0. The two edge rows place the accepted overshoot between 0.005 and 0.02.
    const Case cases[] = {
        {"floor from above", segment(0, 10, 5, 0, -10, 5), 0, 0x3FFFFF00, 1, {0, 0, 5}, {0, 1, 0}, 0},
        {"floor from below", segment(0, -10, 5, 0, 10, 5), 0, 0x3FFFFF00, 1, {0, 0, 5}, {0, 1, 0}, 0},
        {"in the floor's plane", segment(-50, 0, 5, 50, 0, 5), 0, 0x3FFFFF00, 0, {}, {}, 0},
        {"wall", segment(-90, 50, 5, -110, 50, 5), 0, 0x3FFFFF00, 4, {-100, 50, 5}, {1, 0, 0}, 100},
        {"ceiling", segment(0, 90, 5, 0, 110, 5), 0, 0x3FFFFF00, 8, {0, 100, 5}, {0, -1, 0}, 100},
        {"slope",
         segment(125, 100, 5, 125, 0, 5),
         0,
         0x3FFFFF00,
         2,
         {125, slopeY, 5},
         {-0.8660254f, 0.5f, 0},
         0.8660254f * 100.0f},
        {"moved part",
         segment(0, 60, 300, 0, 40, 300),
         0,
         0x3FFFFF00,
         1,
         {0, 50, 300},
         {0, 1, 0},
         -50,
         false},
        {"disabled part", segment(5, 30, 5, 5, -10, 5), 0, 0x3FFFFF00, 1, {5, 0, 5}, {0, 1, 0}, 0},
        {"inactive slot", segment(550, 40, 550, 550, 20, 550), 0, 0x3FFFFF00, 0, {}, {}, 0},
        {"type 2 slot, default mask", segment(850, 40, 850, 850, 20, 850), 0, 0x3FFFFF00, 0, {}, {}, 0},
        {"type 2 slot, asked for",
         segment(850, 40, 850, 850, 20, 850),
         2,
         0x3FFFFF00,
         1,
         {850, 30, 850},
         {0, 1, 0},
         -30},
        {"attribute inside the mask",
         segment(350, 10, -25, 350, -10, -25),
         0,
         0x200,
         1,
         {350, 0, -25},
         {0, 1, 0},
         0},
        {"attribute outside the mask", segment(350, 10, -25, 350, -10, -25), 0, 0x400, 0, {}, {}, 0},
        {"inverted, every bit inside", segment(350, 10, 25, 350, -10, 25), 0, 0x200, 0, {}, {}, 0},
        {"inverted, a bit outside",
         segment(350, 10, 25, 350, -10, 25),
         0,
         0x400,
         1,
         {350, 0, 25},
         {0, 1, 0},
         0},
        {"edge value -0.005",
         segment(-249.5f, 1, -250.005f, -249.5f, -1, -250.005f),
         0,
         0x3FFFFF00,
         1,
         {-249.5f, 0, -250.005f},
         {0, 1, 0},
         0},
        {"edge value -0.02",
         segment(-249.5f, 1, -250.02f, -249.5f, -1, -250.02f),
         0,
         0x3FFFFF00,
         0,
         {},
         {},
         0},
    };
    for (const Case& c : cases) {
        // No row expects this point, so a hit that fails to write its output is noticed.
        ZeVector3 point(-1, -1, -1);
        ZePlane plane;
        const u32 result =
            mSystem.checkSegment(c.mSegment, &point, &plane, nullptr, c.mListMask, c.mAttrMask);
        EXPECT_EQ(result, c.mResult) << c.mpWhat;
        EXPECT_EQ(mSystem.isSegmentHit(c.mSegment, nullptr, c.mListMask, c.mAttrMask), c.mIsRawHit)
            << c.mpWhat;
        // A miss has no geometry to compare, and after a wrong class the point and plane would
        // only repeat the same failure.
        if (result == 0 || result != c.mResult)
            continue;
        expectVector(point, c.mPoint, c.mpWhat);
        expectPlane(plane, c.mNormal, c.mDist, c.mpWhat);
    }
    // The point, plane and notification pointers may all be null when only the class is wanted.
    EXPECT_EQ(mSystem.checkSegment(segment(0, 10, 5, 0, -10, 5), nullptr, nullptr, nullptr, 0, 0x3FFFFF00),
              1u);
}

TEST_F(CollisionQueries, segmentInformationTakesFrontFacesAndAsksTheCallback) {
    Recorder recorder;
    sCollision::CheckParam param;
    param.mpObject = &recorder;
    param.mpCallback = recordCheck;
    param.mValue = 9;
    sCollision::SegmentHit hit;
    EXPECT_EQ(sCollision::checkSegmentInfo(param, segment(2, 60, 305, 2, 40, 305), mSystem, &hit), 1u);
    EXPECT_EQ(hit.mpList, &mSystem.getList(0));
    EXPECT_EQ(hit.mPartNo, 4u);
    EXPECT_EQ(hit.mpPart, mScene->getParts() + 4);
    // The segment runs from y 60 to 40 and the platform is at 50, so the parameter is (60 - 50) /
    // 20 = 0.5, exact in floating point.
    EXPECT_EQ(hit.mT, 0.5f);
    expectVector(hit.mPoint, {2, 50, 305}, "point");
    // The hit mixes two spaces. The point and the corners are in world space at y 50, while the
    // plane stays in the part's own space, where the platform is at y 0 and dist is 0.
    // checkSegment gives -50 for the same platform.
    expectPlane(hit.mPlane, {0, 1, 0}, 0, "part-space plane");
    for (const ZeVector3& corner : hit.mVertex)
        EXPECT_EQ(corner.y, 50.0f);
    EXPECT_EQ(recorder.mValues, std::vector<u32>{9});

    struct Case {
        const char* mpWhat;
        ZeLineSegment mSegment;
        u32 mValue;
        u32 mResult;
    };
    // Unlike checkSegment, this query drops back faces, and it accepts a wider overshoot past an
    // edge, ending between 0.09 and 0.11. A rejection by the callback leaves the result at 0.
    const Case cases[] = {
        {"front face", segment(0, 10, 5, 0, -10, 5), 1, 1},
        {"back face", segment(0, -10, 5, 0, 10, 5), 1, 0},
        {"rejected by the callback", segment(0, 10, 5, 0, -10, 5), 0, 0},
        {"0.09 outside an edge", segment(-249.5f, 1, -250.09f, -249.5f, -1, -250.09f), 1, 1},
        {"0.11 outside an edge", segment(-249.5f, 1, -250.11f, -249.5f, -1, -250.11f), 1, 0},
    };
    for (const Case& c : cases) {
        param.mValue = c.mValue;
        EXPECT_EQ(sCollision::checkSegmentInfo(param, c.mSegment, mSystem, nullptr), c.mResult) << c.mpWhat;
    }
}

TEST_F(CollisionQueries, spheresFindTheNearestSurfacePoint) {
    struct Case {
        const char* mpWhat;
        ZeSphere mSphere;
        u32 mResult;
        ZeVector3 mPoint;
    };
    // The nearest point may lie on an edge. For the small triangle the centre is 0.5 above and 0.5
    // outside, about 0.707 from (-249.5, 0, -250), which is within the radius of 1.
    const Case cases[] = {
        {"centre on the face", sphereAt(60, 0, -40, 3), 1, {60, 0, -40}},
        {"above the face", sphereAt(60, 2, -40, 3), 1, {60, 0, -40}},
        {"off the triangle, near its edge", sphereAt(-249.5f, 0.5f, -250.5f, 1), 1, {-249.5f, 0, -250}},
        {"near the wall", sphereAt(-95, 50, 5, 6), 4, {-100, 50, 5}},
        {"touching nothing", sphereAt(60, 50, -40, 3), 0, {}},
    };
    for (const Case& c : cases) {
        ZeVector3 point;
        ZePlane plane;
        const u32 result = mSystem.checkSphere(c.mSphere, &point, &plane, nullptr, 0, rCollision::kTypeMask);
        EXPECT_EQ(result, c.mResult) << c.mpWhat;
        if (result && result == c.mResult)
            expectVector(point, c.mPoint, c.mpWhat);
    }

    Recorder recorder;
    sCollision::CheckParam param;
    param.mpObject = &recorder;
    param.mpCallback = recordCheck;
    param.mValue = 4;
    // The spot (60, -40) is about 14 units from the nearer diagonal of the floor square. However
    // the square is split, a small sphere here meets one triangle, so one callback is expected.
    EXPECT_TRUE(mSystem.overlapSphere(sphereAt(60, 0, -40, 1), param));
    EXPECT_EQ(recorder.mValues, std::vector<u32>{4});  // only the triangle the centre lies on
    // True does not mean that a triangle was reported. This sphere stays 0.5 above the floor, and
    // the recorder still holds just the entry from the call before; callers that need contacts
    // have to look at the callback.
    EXPECT_TRUE(mSystem.overlapSphere(sphereAt(60, 1.5f, -40, 1), param));
    EXPECT_EQ(recorder.mValues.size(), 1u);
    EXPECT_FALSE(mSystem.overlapSphere(sphereAt(60, 60, -40, 1), param));
}

TEST_F(CollisionQueries, sweptSpheresStopAtTheFirstSurface) {
    struct Case {
        const char* mpWhat;
        ZeVector3 mStart;
        ZeVector3 mEnd;
        ZeSphere mSphere;  // centre offset and radius
        u32 mListMask;
        u32 mResult;
        ZeVector3 mPosition;
    };
    // A stopped sphere keeps 0.01 from the surface: floor 0 + radius 10 + 0.01 = 10.01. With a
    // centre offset of 10 the position itself ends at 0.01. The rows with result 0 expect the
    // start position, not the requested end, even when the list mask matched nothing.
    const Case cases[] = {
        {"onto the floor", {60, 50, -40}, {60, -50, -40}, sphereAt(0, 0, 0, 10), 1, 1, {60, 10.01f, -40}},
        {"with a centre offset",
         {60, 40, -40},
         {60, -60, -40},
         sphereAt(0, 10, 0, 10),
         1,
         1,
         {60, 0.01f, -40}},
        {"into the wall", {-50, 50, 5}, {-150, 50, 5}, sphereAt(0, 0, 0, 10), 1, 4, {-89.99f, 50, 5}},
        {"up to the ceiling", {0, 50, 5}, {0, 150, 5}, sphereAt(0, 0, 0, 10), 1, 8, {0, 89.99f, 5}},
        {"no motion", {60, 50, -40}, {60, 50, -40}, sphereAt(0, 0, 0, 10), 1, 0, {60, 50, -40}},
        {"starting across the plane",
         {60, 5, -40},
         {60, -50, -40},
         sphereAt(0, 0, 0, 10),
         1,
         0,
         {60, 5, -40}},
        {"list mask 0 matches nothing",
         {60, 50, -40},
         {60, -50, -40},
         sphereAt(0, 0, 0, 10),
         0,
         0,
         {60, 50, -40}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        sCollision::CheckParam param;
        // Here a mask of 0 is taken literally and selects no list, whereas checkSegment replaces
        // it with the default type.
        param.mListMask = c.mListMask;
        param.mpObject = &recorder;
        param.mpCallback = recordCheck;
        param.mValue = 3;
        // The position is both input and output: it brings in the wanted end and comes back as the
        // place where the sphere stopped.
        ZeVector3 position = c.mEnd;
        EXPECT_EQ(mSystem.sweepSphere(position, c.mStart, c.mSphere, param), c.mResult) << c.mpWhat;
        expectVector(position, c.mPosition, c.mpWhat);
        EXPECT_EQ(recorder.mValues.size(), c.mResult ? 1u : 0u) << c.mpWhat;
    }
}

TEST_F(CollisionQueries, everyQueryOverTheListsCountsOnceHitOrMiss) {
    const ZeLineSegment down({60, 50, -40}, {60, -50, -40});
    const ZeLineSegment miss({60, 500, -40}, {60, 400, -40});
    sCollision::CheckParam param;
    param.mListMask = 1;
    // The lambdas capture by reference, so the segments and param must stay alive until the loop
    // has run. Results are ignored, since only the counter matters here.
    const struct {
        const char* mpWhat;
        std::function<void()> mQuery;
    } cases[] = {
        {"a segment",
         [&] { mSystem.checkSegment(down, nullptr, nullptr, nullptr, 0, rCollision::kTypeMask); }},
        {"a segment that misses",
         [&] { mSystem.checkSegment(miss, nullptr, nullptr, nullptr, 0, rCollision::kTypeMask); }},
        {"a segment test", [&] { mSystem.isSegmentHit(down, nullptr, 0, rCollision::kTypeMask); }},
        {"segment information", [&] { sCollision::checkSegmentInfo(param, down, mSystem, nullptr); }},
        {"a sphere",
         [&] {
             mSystem.checkSphere(sphereAt(60, 5, -40, 10), nullptr, nullptr, nullptr, 0,
                                 rCollision::kTypeMask);
         }},
        {"a sphere overlap", [&] { mSystem.overlapSphere(sphereAt(60, 5, -40, 10), param); }},
        {"a swept sphere",
         [&] {
             ZeVector3 position(60, -50, -40);
             mSystem.sweepSphere(position, {60, 50, -40}, sphereAt(0, 0, 0, 10), param);
         }},
        {"a capsule move",
         [&] {
             const ZeCapsule old({60, 50, -40}, {60, 80, -40}, 10);
             // The move takes the capsule from above the floor to 15 below it at its lowest point,
             // and must still add just one to the counter.
             ZeCapsule capsule({60, -5, -40}, {60, 25, -40}, 10);
             sCollision::MoveParam move;
             move.mListMask = 1;
             mSystem.moveCapsule(old, capsule, 0, move, rCollision::kTypeMask, true);
         }},
    };
    for (const auto& c : cases) {
        // Comparing with a fresh reading for each row keeps queries made earlier in the process
        // out of the count.
        const u32 before = colQueryNum();
        c.mQuery();
        EXPECT_EQ(colQueryNum() - before, 1u) << c.mpWhat;
    }
}

TEST(CollisionQueryOrder, theLaterOfTwoEqualHitsAndEveryNearerClassCount) {
    // A floor through y 0 and a slope (normal y 0.5) through the same point, each in its own slot.
    SbcBuilder floor;
    addFloor(floor, 0, 0, 20, 0);
    SbcBuilder slope;
    // The triangle rises 17.32 over 10 units of x, which gives the normal y of 0.5, and it passes
    // through y 0 at x 0. It meets the test segment at the same parameter as the floor, 0.5.
    slope.addTriangle({-5, -8.660254f, -10}, {-5, -8.660254f, 10}, {5, 8.660254f, 10});
    SbcBuilder raised;
    // The same slope lifted by 20, so the segment from y 40 to -40 meets it at parameter 0.25,
    // ahead of the floor at 0.5.
    raised.addTriangle({-5, 11.339746f, -10}, {-5, 11.339746f, 10}, {5, 28.660254f, 10});
    MeshRef floorMesh = loadMesh(floor);
    MeshRef slopeMesh = loadMesh(slope);
    MeshRef raisedMesh = loadMesh(raised);
    const ZeLineSegment down = segment(0, 40, 5, 0, -40, 5);
    struct Case {
        const char* mpWhat;
        rCollision* mpFirst;
        rCollision* mpSecond;
        u32 mResult;
        f32 mNormalY;
        f32 mPointY;
    };
    // A hit counts when it is no farther than the best one so far; it then adds its class bit and
    // replaces the point and plane. Floor then raised slope gives 1 | 2 = 3, while raised slope
    // then floor gives 2, because the floor at 0.5 is beyond 0.25. The result thus depends on slot
    // order.
    const Case cases[] = {
        {"same parameter: the later slot's triangle", floorMesh.get(), slopeMesh.get(), 3, 0.5f, 0},
        {"same parameter, other order", slopeMesh.get(), floorMesh.get(), 3, 1, 0},
        {"a farther hit found first keeps its class", floorMesh.get(), raisedMesh.get(), 3, 0.5f, 20},
        {"a nearer hit found first", raisedMesh.get(), floorMesh.get(), 2, 0.5f, 20},
    };
    for (const Case& c : cases) {
        // A new system per row puts the two meshes in its first slots in the order under test,
        // while the meshes themselves are shared by the rows.
        sCollision system;
        system.addList(c.mpFirst, 1, false);
        system.addList(c.mpSecond, 1, false);
        Recorder recorder;
        sCollision::Query notify;
        sCollision::initQuery(notify);
        notify.mpTriangleCallback = recordTriangle;
        notify.mpUser = &recorder;
        ZeVector3 point;
        ZePlane plane;
        EXPECT_EQ(system.checkSegment(down, &point, &plane, &notify, 0, rCollision::kTypeMask), c.mResult)
            << c.mpWhat;
        EXPECT_NEAR(plane.ny, c.mNormalY, 1e-5f) << c.mpWhat;
        EXPECT_NEAR(point.y, c.mPointY, 1e-4f) << c.mpWhat;
        // The callback follows the same rule as the class bits: two calls when both surfaces
        // counted, one when the farther floor was passed over.
        EXPECT_EQ(recorder.mTriangles.size(), c.mResult == 3 ? 2u : 1u) << c.mpWhat;
    }
}

}  // namespace
