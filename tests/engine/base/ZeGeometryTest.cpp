/*
 * Checks the collision shapes from the outside: how the class registry creates them, which heap
 * they come from, the support points they return, how they scale and which properties they
 * publish. Expected support points are worked out by hand, as a core point plus the margin along
 * the normalized direction. Shapes are held in unique_ptrs with one common deleter, and Minkowski
 * shapes point at other shapes that the test keeps alive. The default margin and the "Geom" heap
 * slot are global, so tests that change them put them back. Part of the tests exist only when
 * ZE_DX10 is set.
 */
#include "ZeGeometry.h"
#include "ZeCollisionGjk.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compares each component on its own, so a failure shows which axis is off.
void expectNearVector(const ZeVector3& a, const ZeVector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// Deleting through the ZeObject base lets one deleter type serve concrete shapes and the plain
// objects that create() returns.
struct GeometryDeleter {
    void operator()(ZeObject* object) const { delete object; }
};

template <class T>
std::unique_ptr<T, GeometryDeleter> make() {
    return std::unique_ptr<T, GeometryDeleter>(new T());
}

/// A heap of its own in the "Geom" slot while the test runs.
class GeomHeap {
public:
    // The old allocator is read before the slot is changed. The destructor body puts it back
    // before mHeap is destroyed, so the slot never points at a dead heap. Shapes made in between
    // must be gone by then too.
    GeomHeap() : mpSaved(zeGetSlot(ZeHeapSlot::Geom)) { zeSetSlot(ZeHeapSlot::Geom, &mHeap); }
    ~GeomHeap() { zeSetSlot(ZeHeapSlot::Geom, mpSaved); }
    bool owns(const void* block) const { return mHeap.ownsRegion(block); }

private:
    ZeHeapAllocator mHeap{"Geom", 3, 0x100000};
    ZeAllocator* mpSaved;
};

}  // namespace

TEST(Geometry, everyShapeClassIsRegisteredWithItsKindFromTheGeomHeap) {
    // The two base classes can be created as well and carry kind 0.
    const struct {
        const char* mName;
        const char* mParent;
        u32 mKind;
    } cases[] = {
        {"ZeGeometry", "ZeObject", 0},
        {"ZeGeomConvex", "ZeGeometry", 0},
        {"ZeGeomRay", "ZeGeometry", 3},
        {"ZeGeomPlane", "ZeGeomConvex", 4},
        {"ZeGeomSphere", "ZeGeomConvex", 5},
        {"ZeGeomCapsule", "ZeGeomConvex", 6},
        {"ZeGeomAABB", "ZeGeomConvex", 7},
        {"ZeGeomOBB", "ZeGeomConvex", 8},
        {"ZeGeomTriangle", "ZeGeomConvex", 10},
#if ZE_DX10
        {"ZeGeomCylinder", "ZeGeomConvex", 9},
        {"ZeGeomCone", "ZeGeomConvex", 11},
        {"ZeGeomMinkowskiSum", "ZeGeomConvex", 14},
        {"ZeGeomMinkowskiDiff", "ZeGeomConvex", 15},
#endif
    };
    // Declared outside the loop, so each object is deleted while the heap it came from still
    // exists.
    const GeomHeap heap;
    for (const auto& c : cases) {
        const ZeClassInfo* record = ZeClassInfo::findByName(c.mName);
        ASSERT_NE(record, nullptr) << c.mName;
        EXPECT_STREQ(record->getParent()->getName(), c.mParent) << c.mName;
        std::unique_ptr<ZeObject, GeometryDeleter> object(record->create());
        ASSERT_NE(object, nullptr) << c.mName;
        EXPECT_TRUE(heap.owns(object.get())) << c.mName;
        const ZeGeometry* shape = zeCast<ZeGeometry>(object.get());
        ASSERT_NE(shape, nullptr) << c.mName;
        EXPECT_EQ(shape->mType, c.mKind) << c.mName;
        EXPECT_EQ(shape->getClassInfo(), record) << c.mName;
        // ZeGeometry and ZeGeomRay are not convex and have no margin to check: the cast gives null
        // for them.
        if (const ZeGeomConvex* convex = zeCast<ZeGeomConvex>(object.get())) {
            EXPECT_EQ(convex->mMargin, 0.04f) << c.mName;
        }
    }
    // The temporary shape lives until the end of the full expression, so the raw pointer is valid
    // during the cast.
    EXPECT_EQ(zeCast<ZeGeomConvex>(make<ZeGeomRay>().get()), nullptr);
}

#if ZE_DX10
TEST(Geometry, solverRecordsDoNotComeFromTheGeomHeap) {
    const GeomHeap heap;
    // The casts give both records one element type, which a braced list in a range-for needs.
    for (const ZeClassInfo* record : {static_cast<const ZeClassInfo*>(&ZeCollisionGjk::sClassRecord),
                                      static_cast<const ZeClassInfo*>(&ZeCollisionEpa::sClassRecord)}) {
        const char* name = record->getName();
        EXPECT_EQ(ZeClassInfo::findByName(name), record);
        EXPECT_STREQ(record->getParent()->getName(), "ZeObject");
        std::unique_ptr<ZeObject, GeometryDeleter> object(record->create());
        ASSERT_NE(object, nullptr) << name;
        EXPECT_FALSE(heap.owns(object.get())) << name;
    }
}
#endif

TEST(Geometry, newShapesTakeTheDefaultMarginOfTheirTime) {
    // A shape takes its margin from this global when it is constructed. The old value must come
    // back, or later tests that expect 0.04 would fail.
    const f32 saved = gZeGeomDefaultMargin;
    gZeGeomDefaultMargin = 0.5f;
    EXPECT_EQ(make<ZeGeomSphere>()->getMargin(), 0.5f);
    gZeGeomDefaultMargin = saved;
    auto sphere = make<ZeGeomSphere>();
    // A margin set on one shape replaces the default for that shape.
    sphere->setMargin(0.25f);
    EXPECT_EQ(sphere->mMargin, 0.25f);
}

TEST(Geometry, supportPointsOfSpheresCapsulesAndTriangles) {
    auto sphere = make<ZeGeomSphere>();
    sphere->mSphere.x = 1;
    sphere->mSphere.r = 2;
    ZeVector3 p;
    // The core of a sphere is its centre plus the radius along the direction: (1, 0, 0) + 2 * (0,
    // 0, 1). The length 5 of the direction plays no part. getSupport then adds the margin of 0.04
    // the same way.
    sphere->getSupportCore(p, {0, 0, 5});
    expectNearVector(p, {1, 0, 2}, "sphere core");
    sphere->getSupport(p, {0, 0, 5});
    expectNearVector(p, {1, 0, 2.04f}, "sphere with margin");
    // A zero direction: (1, 1, 1) for the core, (1, 0, 0) for the margin.
    const f32 k = 2.0f / zeSqrt(3.0f);
    // k is about 1.1547, so x is 1 + 1.1547 + 0.04, about 2.1947. Only x gets the margin, since
    // the two fallback directions differ.
    sphere->getSupport(p, {0, 0, 0});
    expectNearVector(p, {1 + k + 0.04f, k, k}, "sphere zero direction");
    sphere->setMargin(0.0f);
    sphere->getSupport(p, {0, 0, 0.001f});  // short direction, no margin: only the core
    expectNearVector(p, {1, 0, 2}, "no margin");

    auto capsule = make<ZeGeomCapsule>();
    capsule->mCapsule = ZeCapsule({-1, 0, 0}, {1, 0, 0}, 0.5f);
    capsule->setMargin(0.0f);
    // The end with the larger dot product wins: the first end gives 1 and the second -1. The
    // radius of 0.5 is then added along the normalized direction.
    capsule->getSupportCore(p, {-1, 1, 0});
    expectNearVector(p, ZeVector3(-1, 0, 0) + normalize({-1, 1, 0}) * 0.5f, "capsule first end");
    capsule->getSupportCore(p, {0, 1, 0});  // a tie takes the second end
    expectNearVector(p, {1, 0.5f, 0}, "capsule tie");
    // With a zero direction both dot products are 0, so the tie rule picks the second end before
    // the fallback direction is applied.
    capsule->getSupport(p, {0, 0, 0});
    expectNearVector(p, ZeVector3(1, 0, 0) + normalize({1, 1, 1}) * 0.5f, "capsule zero direction");

    auto triangle = make<ZeGeomTriangle>();
    // For triangles the earliest corner wins a tie, unlike the capsule, where the later end does.
    // Contact results depend on that choice, so the cases below pin it down.
    triangle->mTriangle = ZeTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    triangle->getSupportCore(p, {0, 1, 0});
    expectNearVector(p, {0, 2, 0}, "triangle");
    triangle->getSupportCore(p, {0, 0, 1});  // all tie: the first corner
    expectNearVector(p, {0, 0, 0}, "triangle tie");
    triangle->getSupportCore(p, {1, 1, 0});  // second and third tie: the second
    expectNearVector(p, {2, 0, 0}, "triangle later tie");
}

TEST(Geometry, shapesWithoutTheirOwnCoreSupportTheOrigin) {
    std::unique_ptr<ZeGeomConvex, GeometryDeleter> shapes[] = {
        std::unique_ptr<ZeGeomConvex, GeometryDeleter>(new ZeGeomAABB()),
        std::unique_ptr<ZeGeomConvex, GeometryDeleter>(new ZeGeomOBB()),
        std::unique_ptr<ZeGeomConvex, GeometryDeleter>(new ZeGeomPlane()),
#if ZE_DX10
        std::unique_ptr<ZeGeomConvex, GeometryDeleter>(new ZeGeomCylinder()),
        std::unique_ptr<ZeGeomConvex, GeometryDeleter>(new ZeGeomCone()),
#endif
    };
    for (const auto& shape : shapes) {
        // Starts from a value that is not the answer, so a call that writes nothing is noticed.
        ZeVector3 p(9, 9, 9);
        shape->getSupportCore(p, {3, 4, 0});
        EXPECT_EQ(p, gZeVectorZero) << shape->getClassInfo()->getName();
        shape->getSupport(p, {3, 4, 0});
        // With a core at the origin only the margin is left: 0.04 * (3/5, 4/5, 0) = (0.024, 0.032,
        // 0).
        expectNearVector(p, {0.024f, 0.032f, 0}, shape->getClassInfo()->getName());
    }
}

TEST(Geometry, scaleAboutTheOrigin) {
    auto sphere = make<ZeGeomSphere>();
    sphere->mSphere.x = 1;
    sphere->mSphere.r = 2;
    // Position and size are both multiplied, so the centre moves from 1 to 3 while the radius
    // grows from 2 to 6.
    sphere->scale(3);
    EXPECT_EQ(sphere->mSphere.x, 3.0f);
    EXPECT_EQ(sphere->mSphere.r, 6.0f);

    auto capsule = make<ZeGeomCapsule>();
    capsule->mCapsule = ZeCapsule({1, 2, 3}, {4, 5, 6}, 1);
    capsule->scale(2);
    EXPECT_EQ(capsule->mCapsule.p1, ZeVector3(8, 10, 12));
    EXPECT_EQ(capsule->mCapsule.r, 2.0f);

    auto box = make<ZeGeomAABB>();
    box->mAABB = ZeAabb({-1, 0, 1}, {2, 3, 4});
    box->scale(0.5f);
    EXPECT_EQ(box->mAABB.min, ZeVector3(-0.5f, 0, 0.5f));
    EXPECT_EQ(box->mAABB.max, ZeVector3(1, 1.5f, 2));

    auto obb = make<ZeGeomOBB>();
    ZeMatrix m;
    m.setTransformXYZ({0.1f, 0.2f, 0.3f}, {5, 6, 7});
    obb->mOBB = ZeObb({1, 2, 3}, m);
    // Only the extent doubles here. The translation in the matrix stays at (5, 6, 7), unlike the
    // sphere's centre above.
    obb->scale(2);
    EXPECT_EQ(obb->mOBB.extent, ZeVector3(2, 4, 6));
    EXPECT_EQ(obb->mOBB.matrix.translation(), ZeVector3(5, 6, 7));

    auto triangle = make<ZeGeomTriangle>();
    triangle->mTriangle = ZeTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // A negative factor mirrors the corners through the origin: the third one goes from (0, 0, 1)
    // to (0, 0, -1).
    triangle->scale(-1);
    EXPECT_EQ(triangle->mTriangle.p2, ZeVector3(0, 0, -1));

#if ZE_DX10
    auto cylinder = make<ZeGeomCylinder>();
    cylinder->mCylinder.x0 = 1;
    cylinder->mCylinder.r = 1;
    cylinder->mCylinder.z1 = 3;
    cylinder->scale(2);
    EXPECT_EQ(cylinder->mCylinder.x0, 2.0f);
    EXPECT_EQ(cylinder->mCylinder.r, 2.0f);
    EXPECT_EQ(cylinder->mCylinder.z1, 6.0f);

    auto cone = make<ZeGeomCone>();
    // The radius follows from the length 4 and half the angle: 4 * tan(45 degrees) = 4. Scaling by
    // 0.5 then gives the 2 checked below, along with half the height.
    cone->mCone = makeConeFromAngle({0, 4, 0}, {0, 0, 0}, kZeHalfPi);
    cone->scale(0.5f);
    EXPECT_EQ(cone->mCone.y1, 2.0f);
    EXPECT_NEAR(cone->mCone.r0, 2.0f, 1e-5f);
#endif

    auto plane = make<ZeGeomPlane>();
    // The plane with normal (0, 1, 0) through (0, 2, 0) has dist = -2, the negated dot product of
    // the two, and scale(4) leaves it at that.
    plane->mPlane = makePlane({0, 1, 0}, {0, 2, 0});
    plane->scale(4);
    EXPECT_EQ(plane->mPlane.dist, -2.0f);
}

#if ZE_DX10
TEST(Geometry, minkowskiSumAndDifferenceSupports) {
    auto a = make<ZeGeomSphere>();
    a->mSphere.r = 1;
    a->setMargin(0.1f);
    auto b = make<ZeGeomTriangle>();
    b->mTriangle = ZeTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    b->setMargin(0.2f);

    auto sum = make<ZeGeomMinkowskiSum>();
    // A new sum starts without members and with 1 in the first diagonal element of its first
    // transform.
    EXPECT_EQ(sum->mTransA.m[0][0], 1.0f);
    EXPECT_EQ(sum->mpConvexA, nullptr);
    // The sum only points at its members. The unique_ptrs a and b stay the owners, and as they are
    // declared earlier, they outlive it.
    sum->mpConvexA = a.get();
    sum->mpConvexB = b.get();
    sum->mTransA.setRow(3, {10, 0, 0}, 1.0f);
    // B turned a quarter turn about z: its local x axis points along world +y.
    sum->mTransB.setTransformXYZ({0, 0, kZeHalfPi}, {0, 0, 5});
    ZeVector3 p;
    // The sphere gives (0, 1, 0), moved to (10, 1, 0). World +y is local +x for the triangle, so
    // its corner (2, 0, 0) wins and lands on (0, 2, 5). Together that is (10, 3, 5).
    sum->getSupportCore(p, {0, 1, 0});
    expectNearVector(p, ZeVector3(10, 1, 0) + ZeVector3(0, 2, 5), "sum");
    EXPECT_NEAR(sum->getMargin(), 0.3f, 1e-6f);
    // The margin of a pair is the sum of its members' margins, 0.1 + 0.2, so a value set on the
    // pair itself does not show.
    sum->setMargin(5.0f);
    EXPECT_NEAR(sum->getMargin(), 0.3f, 1e-6f);
    // The core reaches y = 3 and the margins add 0.3. The direction is normalized first, so its
    // length of 2 does not double them.
    sum->getSupport(p, {0, 2, 0});
    expectNearVector(p, ZeVector3(10, 3.3f, 5), "sum with margins");

    auto diff = make<ZeGeomMinkowskiDiff>();
    diff->mpConvexA = a.get();
    diff->mpConvexB = b.get();
    diff->mTransB = sum->mTransB;
    // A difference takes the support of A along the direction minus the support of B along the
    // opposite one: (0, -1, 0) - (0, 2, 5) = (0, -3, -5).
    diff->getSupportCore(p, {0, -1, 0});
    // B is asked along +y, which is its local +x: its second corner, placed at (0, 2, 5).
    expectNearVector(p, ZeVector3(0, -1, 0) - ZeVector3(0, 2, 5), "difference");

    // Scaling a pair reaches through the pointers and changes the shapes themselves, so diff,
    // which shares a and b, sees the new sizes too. The translations double, 5 to 10 and 10 to 20,
    // and row 0 of mTransB reads (1, 0, 0) afterwards.
    sum->scale(2);
    EXPECT_EQ(a->mSphere.r, 2.0f);
    EXPECT_EQ(b->mTriangle.p1, ZeVector3(4, 0, 0));
    EXPECT_EQ(sum->mTransB.row(0), ZeVector3(1, 0, 0));
    EXPECT_EQ(sum->mTransB.translation(), ZeVector3(0, 0, 10));
    EXPECT_EQ(sum->mTransA.translation(), ZeVector3(20, 0, 0));
}

TEST(Geometry, minkowskiWithAMissingMemberStaysUsable) {
    auto sphere = make<ZeGeomSphere>();
    sphere->mSphere.r = 1;
    auto sum = make<ZeGeomMinkowskiSum>();
    sum->mpConvexB = sphere.get();
    sum->mTransA.setRow(3, {3, 0, 0}, 1.0f);
    ZeVector3 p;
    // An absent member counts as a single point at the origin of its own transform: 3 from the
    // place of A plus the radius 1 of B gives 4. It adds nothing to the margin.
    sum->getSupportCore(p, {1, 0, 0});
    expectNearVector(p, {4, 0, 0}, "only B");
    EXPECT_NEAR(sum->getMargin(), 0.04f, 1e-6f);
    // The translation of the empty side is scaled as well, from 3 to 6.
    sum->scale(2);
    EXPECT_EQ(sum->mTransA.translation(), ZeVector3(6, 0, 0));
}
#else
TEST(Geometry, theDirect3D10OnlyClassesAreNotRegistered) {
    // Without ZE_DX10 these names must be unknown to the registry, which answers null for a name
    // it does not have.
    for (const char* name : {"ZeGeomCylinder", "ZeGeomCone", "ZeGeomMinkowskiSum", "ZeGeomMinkowskiDiff",
                             "ZeCollisionGjk", "ZeCollisionEpa", "ZeLocalBlockAllocator", "ZePropertyObject"})
        EXPECT_EQ(ZeClassInfo::findByName(name), nullptr) << name;
}
#endif

TEST(Geometry, publishedProperties) {
    const struct {
        // Unused places are null, and the loop below stops at the first one. Each list starts with
        // the inherited entries, so mType and mMargin stand before the shape's own field.
        const char* mClass;
        const char* mNames[5];
        u16 mTypes[5];
    } cases[] = {
        {"ZeGeomRay", {"mType"}, {ZeProperty::TypeU32}},
        {"ZeGeomConvex", {"mType", "mMargin"}, {ZeProperty::TypeU32, ZeProperty::TypeF32}},
        {"ZeGeomPlane",
         {"mType", "mMargin", "mPlane"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypePlane}},
        {"ZeGeomSphere",
         {"mType", "mMargin", "mSphere"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypeSphere}},
        {"ZeGeomCapsule",
         {"mType", "mMargin", "mCapsule"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypeCapsule}},
        {"ZeGeomAABB",
         {"mType", "mMargin", "mAABB"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypeAabb}},
        {"ZeGeomOBB",
         {"mType", "mMargin", "mOBB"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypeObb}},
        {"ZeGeomTriangle",
         {"mType", "mMargin", "mTriangle"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypeTriangle}},
#if ZE_DX10
        {"ZeGeomCylinder",
         {"mType", "mMargin", "mCylinder"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypeCylinder}},
        {"ZeGeomCone",
         {"mType", "mMargin", "mCone"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypeCone}},
        {"ZeGeomMinkowskiSum",
         {"mType", "mMargin", "mpConvexA", "mpConvexB", "mTransA"},
         {ZeProperty::TypeU32, ZeProperty::TypeF32, ZeProperty::TypeClassRef, ZeProperty::TypeClassRef,
          ZeProperty::TypeMatrix44}},
#endif
    };
    for (const auto& c : cases) {
        std::unique_ptr<ZeObject, GeometryDeleter> object(ZeClassInfo::findByName(c.mClass)->create());
        ZePropertyList list;
        object->registerProperties(list);
        // Looks at five entries at the most and does not check the length of the list, so a class
        // may publish more than the table shows.
        for (u32 i = 0; i < 5 && c.mNames[i]; ++i) {
            const ZeProperty* entry = list.at(i);
            ASSERT_NE(entry, nullptr) << c.mClass << " " << i;
            EXPECT_STREQ(entry->getName(), c.mNames[i]) << c.mClass;
            EXPECT_EQ(entry->getType(), c.mTypes[i]) << c.mClass << " " << c.mNames[i];
        }
    }

    // The value property reads and writes the embedded record.
    auto sphere = make<ZeGeomSphere>();
    ZePropertyList list;
    sphere->registerProperties(list);
    ZeSphere value;
    value.x = 1;
    value.y = 2;
    value.z = 3;
    value.r = 4;
    // The list stays tied to the object it was filled from: setValue writes all four numbers
    // straight into the sphere's own record.
    list.find("mSphere")->setValue(&value);
    EXPECT_EQ(sphere->mSphere.center(), ZeVector3(1, 2, 3));
    EXPECT_EQ(sphere->mSphere.r, 4.0f);
    // The kind is an ordinary writable field. Changing it does not change the C++ class of the
    // object, which is still a ZeGeomSphere.
    list.find("mType")->setU32(kZeGeomAabb);
    EXPECT_EQ(sphere->mType, u32(kZeGeomAabb));
#if ZE_DX10
    auto minkowski = make<ZeGeomMinkowskiDiff>();
    ZePropertyList pair;
    minkowski->registerProperties(pair);
    ASSERT_EQ(pair.count(), 6u);
    EXPECT_STREQ(pair.at(5)->getName(), "mTransB");
    // Stores the bare pointer. The sphere still belongs to its unique_ptr, which is declared
    // before the pair and outlives it.
    pair.find("mpConvexB")->setObject(sphere.get());
    EXPECT_EQ(minkowski->mpConvexB, sphere.get());
#endif
}
