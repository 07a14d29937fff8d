/*
 * Follows the parameters of a rigid body through their life: the defaults a new one lists as
 * properties, an XML round trip, and the memory given back on deletion. The property list ties the
 * first two together, since names and types registered there are how the tests read the defaults.
 * The body owns its geometry and vertex array, so the tests hand these over and do not free them.
 * The tests are compiled only where ZE_DX10 is set.
 */
#include "sPhysicsParam.h"
#include "ZeGeometry.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#if ZE_DX10
namespace {

using Param = sPhysics::RigidBodyParam;

std::vector<std::string> names(ZePropertyList& list) {
    std::vector<std::string> out;
    for (ZeProperty* entry = list.first(); entry; entry = entry->getNewer())
        out.push_back(entry->getName());
    return out;
}

// Compares bit patterns, which is stricter than float equality: 0 and -0 differ here.
bool sameBytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

}  // namespace

TEST(PhysicsParams, aNewRigidBodyListsItsDefaults) {
    Param param;
    ZePropertyList list;
    param.registerProperties(list);
    const std::vector<std::string> expected = {
        "RigidBody Param", "shape",          "userID",          "geomConvexPtr", "position",       "rotation",
        "transform",       "linearVelocity", "angularVelocity", "linearDamping", "angularDamping", "mass",
        "friction",        "restitution",    "collisionGroup",  "vertexNum",     "vertexArray"};
    EXPECT_EQ(names(list), expected);  // the group is left open
    EXPECT_EQ(list.find("RigidBody Param")->getFlags(), 6u);
    EXPECT_EQ(list.find("shape")->getU32(), 0u);
    EXPECT_EQ(list.find("userID")->getU32(), 0xCDCDCDCDu);
    EXPECT_EQ(list.find("geomConvexPtr")->getObject(), nullptr);
    // Starts from values that are not the default, so a getValue that reported success without
    // writing would be noticed.
    ZeQuaternion rotation(9, 9, 9, 9);
    ASSERT_TRUE(list.find("rotation")->getValue(&rotation));
    EXPECT_TRUE(rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1);
    ZeMatrix transform;
    ASSERT_TRUE(list.find("transform")->getValue(&transform));
    const ZeMatrix identity = ZeMatrix::identity();
    EXPECT_TRUE(sameBytes(&transform, &identity, sizeof(ZeMatrix)));
    const struct {
        const char* mpName;
        f32 mValue;
    } floats[] = {
        {"linearDamping", 0}, {"angularDamping", 0}, {"mass", 1}, {"friction", 0.5f}, {"restitution", 0.4f}};
    for (const auto& f : floats)
        EXPECT_EQ(list.find(f.mpName)->getF32(), f.mValue) << f.mpName;
    EXPECT_EQ(list.find("vertexNum")->getU32(), 0u);
    EXPECT_EQ(list.find("vertexArray")->getCount(), 0u);
    EXPECT_EQ(list.find("vertexArray")->getFlags() & ZeProperty::FlagArray, ZeProperty::FlagArray);
    // The same list is used again for the constraint, and the count of 0 below speaks for the
    // constraint only if the body's entries are gone first.
    list.clear();

    sPhysics::ConstraintParam constraint;
    EXPECT_EQ(constraint.mValue, 0u);
    EXPECT_EQ(constraint.mVector.x + constraint.mVector.y + constraint.mVector.z, 0.0f);
    constraint.registerProperties(list);
    EXPECT_EQ(list.count(), 0u);
    EXPECT_STREQ(sPhysics::RigidBodyParam::sClassRecord.getName(), "sPhysics::RigidBodyParam");
    EXPECT_NE(ZeClassInfo::findByName("sPhysics::ConstraintParam"), nullptr);
}

TEST(PhysicsParams, anXmlRoundTripKeepsEveryFieldAndTheVertices) {
    Param param;
    // The body takes ownership of the sphere through geomConvexPtr, so there is no delete for it
    // here.
    auto* sphere = new ZeGeomSphere;
    sphere->mSphere.r = 4.5f;
    param.geomConvexPtr = sphere;
    param.shape = 3;
    param.userID = 77;
    param.position = ZeVector3(1, 2, 3);
    // A unit quaternion, as 0.6² + 0.8² = 0.36 + 0.64 = 1.
    param.rotation = ZeQuaternion(0, 0.6f, 0, 0.8f);
    param.transform.setRow(3, {4, 5, 6}, 1);
    param.linearVelocity = ZeVector3(7, 8, 9);
    param.angularVelocity = ZeVector3(-1, -2, -3);
    param.linearDamping = 0.25f;
    param.angularDamping = 0.75f;
    param.mass = 12.5f;
    param.friction = 0.9f;
    param.restitution = 0.1f;
    param.collisionGroup = 5;
    // Sizes the array before the loop writes to it. Vertex i becomes (i, 2i, 3i), so vertex 2 is
    // (2, 4, 6) and a swapped axis or vertex would show.
    param.setVertexNum(3);
    for (u32 i = 0; i < 3; ++i)
        param.vertexArray[i] = ZeVector3(f32(i), f32(i) * 2, f32(i) * 3);
    ZeMemoryStream out;
    ZeSerializer serializer;
    ASSERT_TRUE(serializer.saveXml(out, "Body", &param));
    // Reads straight from the buffer of the first stream, up to the position where writing
    // stopped, so that stream has to outlive this one.
    ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    // Starts from the defaults. The damping, mass, friction and restitution saved above differ
    // from them, so a field left out of the file would fail its check.
    Param loaded;
    ASSERT_NE(serializer.loadXml(in, "Body", &loaded), nullptr) << serializer.getError();
    EXPECT_EQ(loaded.shape, 3u);
    EXPECT_EQ(loaded.userID, 77u);
    const auto* geometry = zeCast<ZeGeomSphere>(loaded.geomConvexPtr);
    ASSERT_NE(geometry, nullptr);
    // The loaded body must have a sphere of its own. If both bodies held the same one, each would
    // free it when destroyed.
    EXPECT_NE(geometry, sphere);
    EXPECT_EQ(geometry->mSphere.r, 4.5f);
    EXPECT_TRUE(loaded.position == param.position);
    EXPECT_TRUE(sameBytes(&loaded.rotation, &param.rotation, sizeof(ZeQuaternion)));
    EXPECT_TRUE(sameBytes(&loaded.transform, &param.transform, sizeof(ZeMatrix)));
    EXPECT_TRUE(loaded.linearVelocity == param.linearVelocity);
    EXPECT_TRUE(loaded.angularVelocity == param.angularVelocity);
    EXPECT_EQ(loaded.linearDamping, 0.25f);
    EXPECT_EQ(loaded.angularDamping, 0.75f);
    EXPECT_EQ(loaded.mass, 12.5f);
    // 0.9 and 0.1 have no exact float form, yet the comparison is exact, so the text in the file
    // must carry enough digits to restore the same float.
    EXPECT_EQ(loaded.friction, 0.9f);
    EXPECT_EQ(loaded.restitution, 0.1f);
    EXPECT_EQ(loaded.collisionGroup, 5u);
    // Stops the test on a wrong count, before the loop indexes the loaded array.
    ASSERT_EQ(loaded.vertexNum, 3u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_TRUE(loaded.vertexArray[i] == param.vertexArray[i]) << "vertex " << i;
}

TEST(PhysicsParams, deletingARigidBodyFreesItsGeometryAndVertices) {
    ZeHeapAllocator system("System", 3, 0x100000);
    ZeHeapAllocator geom("Geom", 3, 0x100000);
    ZeAllocator* savedSystem = zeGetSlot(ZeHeapSlot::System);
    ZeAllocator* savedGeom = zeGetSlot(ZeHeapSlot::Geom);
    zeSetSlot(ZeHeapSlot::System, &system);
    zeSetSlot(ZeHeapSlot::Geom, &geom);
    // The baselines are taken with both heaps in place and before the first body exists, so each
    // round has to return to them.
    const u32 systemBefore = system.getUsedSize();
    const u32 geomBefore = geom.getUsedSize();
    // The second round deletes a body with no geometry and no vertices, so the destructor has to
    // cope with both being absent.
    for (const bool isFilled : {true, false}) {
        auto* param = static_cast<Param*>(Param::sClassRecord.create());
        ASSERT_NE(param, nullptr);
        EXPECT_TRUE(system.ownsRegion(param));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(param) % 16, 0u);
        if (isFilled) {
            param->geomConvexPtr = new ZeGeomCapsule;
            param->setVertexNum(40);
            // Confirms that the filling really used this heap, without which the return to the
            // baseline would prove nothing.
            EXPECT_GT(geom.getUsedSize(), geomBefore);
        }
        delete param;
        EXPECT_EQ(system.getUsedSize(), systemBefore) << isFilled;
        EXPECT_EQ(geom.getUsedSize(), geomBefore) << isFilled;
    }
    // The slots get their former allocators back before the two local heaps go out of scope, as
    // they would otherwise point at destroyed objects.
    zeSetSlot(ZeHeapSlot::System, savedSystem);
    zeSetSlot(ZeHeapSlot::Geom, savedGeom);
}
#endif
