/*
 * Checks the bookkeeping around collision meshes: which slot and record a mesh gets, who holds
 * references to it, which parts take part in queries, and which damaged meshes are turned away.
 * Small floor meshes are registered, changed and cleared, and the effect is read from three
 * things: reference counts, slot and record numbers, and the triangles one all-covering query
 * reaches. A mesh starts with the single reference of the test's MeshRef, and each slot it fills
 * adds two, so a count back at 1 shows that the system has let go of it.
 */
#include "CollisionTestSupport.h"
#include "ZeCollisionTree.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"

#include <string>
#include <vector>

namespace {

/// A mesh of `parts` parts, one floor square each.
MeshRef partsMesh(u32 parts) {
    // The floors are 100 apart and give two triangles each, so a mesh of n parts adds 2n to
    // countTriangles while its parts are enabled.
    SbcBuilder builder;
    for (u32 p = 0; p < parts; ++p) {
        builder.addPart();
        addFloor(builder, f32(p) * 100.0f, 0, 10, 0);
    }
    return loadMesh(builder);
}

/// How many triangles a query whose box covers everything reaches.
u32 countTriangles(const sCollision& system) {
    u32 count = 0;
    sCollision::Query query;
    // The defaults go in first, and the fields set below then replace some of them.
    sCollision::initQuery(query);
    query.mpUser = &count;
    // The lambda captures nothing so that it can convert to a plain function pointer, and the
    // counter travels through mpUser instead. Returning 1 lets the walk go on, as the counts of 4
    // and 8 from one query show.
    query.mpTriangleCallback = [](const sCollision::HitInfo&, void* user) {
        ++*static_cast<u32*>(user);
        return 1u;
    };
    system.queryLists(ZeAabb({-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}), query, sCollision::kAllTypes);
    return count;
}

}  // namespace

TEST(CollisionSystem, startsWithItsDefaultsAndPublishesThemInOrder) {
    sCollision system;
    EXPECT_EQ(sCollision::spInstance, &system);
    EXPECT_EQ(system.mDefaultType, 0xFFFFFFFFu);
    EXPECT_EQ(system.mSlopeDegree, 45.0f);
    EXPECT_EQ(system.mWallDegree, 80.0f);
    EXPECT_FLOAT_EQ(system.getSlopeCos(), 0.70710677f);
    EXPECT_FLOAT_EQ(system.getWallCos(), 0.17364818f);
    EXPECT_TRUE(system.mMultiThreaded);
    EXPECT_EQ(system.getListNum(), 0u);
    EXPECT_EQ(system.getSbcNum(), 0u);
    // Slot 31 is the last one. An unused slot already reports itself active and displayed, so the
    // record index of -1, not the active flag, shows that it is empty.
    const sCollision::List& list = system.getList(31);
    EXPECT_TRUE(list.isActive());
    EXPECT_TRUE(list.isDisp());
    EXPECT_EQ(list.mType, 0xFFFFFFFFu);
    EXPECT_EQ(list.getSbcIndex(), -1);

    ZePropertyList entries;
    system.registerProperties(entries);
    std::vector<std::string> names;
    for (ZeProperty* entry = entries.first(); entry; entry = entry->getNewer())
        names.push_back(entry->getName());
    const std::vector<std::string> expected = {"Static Collision Detector",
                                               "mDefaultType",
                                               "mSlopeDegree",
                                               "mWallDegree",
                                               "Show Model",
                                               "Show Root  AABB",
                                               "Show Parts AABB",
                                               "Show AABB-Tree",
                                               "",
                                               "SBC List",
                                               "mSbcList",
                                               "",
                                               "Collision Tree List",
                                               "mpCollisionTree",
                                               "",
                                               "mMultiThreaded",
                                               "ResourceInfo",
                                               "Sbc",
                                               "",
                                               "Object NodeList",
                                               "NodeList",
                                               ""};
    // Only the tail of the list is compared, which leaves room for entries registered ahead of
    // these. The size is asserted first because the subtraction from end() would otherwise step
    // before the beginning.
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - expected.size(), names.end()), expected);
    EXPECT_EQ(entries.find("mMultiThreaded")->getFlags() & ZeProperty::FlagNoWrite, ZeProperty::FlagNoWrite);
    EXPECT_EQ(entries.find("mSbcList")->getCount(), 32u);
    // A degree edited as a property keeps the cosine the constructor derived.
    entries.find("mSlopeDegree")->setF32(30.0f);
    EXPECT_FLOAT_EQ(system.getSlopeCos(), 0.70710677f);
    entries.clear();
}

TEST(CollisionSystem, registeringTakesTheLowestFreeSlotAndTwoReferences) {
    sCollision system;
    MeshRef mesh = partsMesh(2);
    ASSERT_EQ(mesh->getRefCount(), 1);
    sCollision::List* first = system.addList(mesh.get(), 1, false);
    ASSERT_EQ(first, &system.getList(0));
    EXPECT_EQ(first->mType, 1u);
    EXPECT_EQ(mesh->getRefCount(), 3);
    // With false as the last argument a mesh already registered gives back its existing slot. The
    // new type 7 is ignored and no reference is added. True, used below, takes another slot for
    // the same mesh.
    EXPECT_EQ(system.addList(mesh.get(), 7, false), first);
    EXPECT_EQ(first->mType, 1u);
    EXPECT_EQ(mesh->getRefCount(), 3);
    EXPECT_EQ(countTriangles(system), 4u);

    sCollision::List* second = system.addList(mesh.get(), 2, true);
    ASSERT_EQ(second, &system.getList(1));
    EXPECT_EQ(mesh->getRefCount(), 5);
    EXPECT_EQ(system.getSbcNum(), 2u);
    EXPECT_EQ(countTriangles(system), 8u);  // the mesh is visited twice

    for (u32 i = 2; i < sCollision::kListNum; ++i)
        ASSERT_EQ(system.addList(mesh.get(), 1, true), &system.getList(i)) << "slot " << i;
    // With 32 slots filled the next registration yields null, as does a null mesh. Neither failure
    // disturbs the count of 1 + 2 × 32 = 65 references.
    EXPECT_EQ(system.addList(mesh.get(), 1, true), nullptr);
    EXPECT_EQ(system.addList(nullptr, 1, true), nullptr);
    EXPECT_EQ(mesh->getRefCount(), 1 + 2 * 32);
    EXPECT_EQ(system.getListNum(), 32u);

    // Emptying slot 5 makes a hole in the middle, so the next registration shows that the lowest
    // free slot is taken and not the one after the last.
    system.getList(5).setResource(nullptr);
    EXPECT_EQ(system.getListNum(), 31u);
    EXPECT_EQ(system.addList(mesh.get(), 1, true), &system.getList(5));
    // The record the cleared slot freed is reused, not a new one appended.
    EXPECT_EQ(system.getSbcNum(), 32u);

    // The result matches the state before the call: the slot was active, so true, and then
    // inactive, so false. A null list or a slot without a resource also gives false.
    EXPECT_TRUE(system.setListActive(first, false));
    EXPECT_FALSE(system.setListActive(first, true));
    EXPECT_FALSE(system.setListActive(nullptr, true));
    system.clearLists();
    EXPECT_EQ(system.getListNum(), 0u);
    EXPECT_EQ(mesh->getRefCount(), 1);
    EXPECT_FALSE(system.setListActive(first, false));  // holds no resource any more
    EXPECT_EQ(countTriangles(system), 0u);
}

TEST(CollisionSystem, aNewResourceEnablesEveryPartAndRecordsCarryTransforms) {
    sCollision system;
    MeshRef three = partsMesh(3);
    MeshRef two = partsMesh(2);
    sCollision::List* list = system.addList(three.get(), 1, false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getPartsNum(), 3u);
    // Of the three parts only part 1 stays enabled, so its two triangles are what the query
    // reaches.
    list->setPartEnabled(0, false);
    list->setPartEnabled(2, false);
    EXPECT_EQ(countTriangles(system), 2u);
    const sCollision::Sbc* record = system.getSbc(u32(list->getSbcIndex()));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getResource(), three.get());
    ASSERT_EQ(record->getPartsNum(), 3u);
    const ZeMatrix identity = ZeMatrix::identity();
    for (u32 p = 0; p < 3; ++p) {
        EXPECT_EQ(std::memcmp(&record->getParts(p)->mMatrix, &identity, sizeof(ZeMatrix)), 0);
        EXPECT_EQ(std::memcmp(&record->getParts(p)->mPrevMatrix, &identity, sizeof(ZeMatrix)), 0);
    }

    // Swapping the mesh resets the part flags, so part 0, disabled above, is enabled again. Both
    // references move from the old mesh to the new one, and the table still has one record.
    list->setResource(two.get());
    EXPECT_EQ(list->getPartsNum(), 2u);
    EXPECT_TRUE(list->isPartEnabled(0));
    EXPECT_TRUE(list->isPartEnabled(1));
    EXPECT_EQ(three->getRefCount(), 1);
    EXPECT_EQ(two->getRefCount(), 3);
    EXPECT_EQ(system.getSbcNum(), 1u);
    EXPECT_EQ(system.getSbc(0)->getPartsNum(), 2u);

    // The part count may exceed the two parts of the mesh, and parts gained this way start
    // enabled. At 0 the slot keeps its mesh but adds nothing to a query.
    list->setPartsNum(4);
    EXPECT_TRUE(list->isPartEnabled(3));
    list->setPartsNum(0);
    EXPECT_EQ(countTriangles(system), 0u);
}

TEST(CollisionSystem, recordTablesGrowAndShrinkAsAsked) {
    sCollision system;
    MeshRef mesh = partsMesh(1);
    system.setSbcNum(2);
    EXPECT_EQ(system.getSbc(0), nullptr);
    EXPECT_EQ(system.getSbc(1), nullptr);
    // An entry the table grew by holds no record; the allocation appends exactly one.
    EXPECT_EQ(system.allocSbc(mesh.get()), 2);
    EXPECT_EQ(system.getSbcNum(), 3u);
    EXPECT_EQ(mesh->getRefCount(), 2);
    // Shrinking the table drops the record at index 2 together with the one reference it held.
    system.setSbcNum(2);
    EXPECT_EQ(mesh->getRefCount(), 1);

    sCollision::Sbc record;
    record.setResource(mesh.get());
    record.setPartsNum(3);
    // A value in the middle part marks its matrix: it must survive the shrink from 3 parts to 2,
    // while the index cut off answers null.
    record.getParts(1)->mMatrix.m[3][0] = 5.0f;
    record.setPartsNum(2);
    EXPECT_EQ(record.getParts(1)->mMatrix.m[3][0], 5.0f);
    EXPECT_EQ(record.getParts(2), nullptr);
    record.setPartsNum(0);
    EXPECT_EQ(record.getParts(0), nullptr);
    // One reference is the test's and one the record's: a record with no parts left still holds
    // its resource.
    EXPECT_EQ(mesh->getRefCount(), 2);
}

TEST(CollisionSystem, cleanupForgetsTheTreesWithoutDeletingThem) {
    ZeHeapAllocator geom("Geom", 3, 0x100000);
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Geom);
    // The heap is swapped in before the tree is created, so that the size noted below includes
    // whatever the tree takes from it.
    zeSetSlot(ZeHeapSlot::Geom, &geom);
    auto* tree = static_cast<ZeCollisionTree*>(ZeClassInfo::findByName("ZeCollisionTree")->create());
    const u32 used = geom.getUsedSize();
    {
        // The inner scope ends the system before the size is compared, so its destructor is
        // covered as well as cleanup. The tree stays the caller's to delete, which must happen
        // while its heap still exists.
        sCollision system;
        MeshRef mesh = partsMesh(1);
        system.addList(mesh.get(), 1, false);
        system.mpCollisionTree[3] = tree;
        system.cleanup();
        EXPECT_EQ(system.mpCollisionTree[3], nullptr);
        EXPECT_EQ(system.getListNum(), 0u);
        EXPECT_EQ(mesh->getRefCount(), 1);
    }
    EXPECT_EQ(geom.getUsedSize(), used);
    delete tree;
    zeSetSlot(ZeHeapSlot::Geom, saved);
}

TEST(CollisionSystem, meshesWithIndicesOutsideTheirTablesAreRefused) {
    // Three parts with two floors each give 12 triangles and 24 vertices, 4 and 8 to a part. Most
    // patched numbers below are the first value past one of these ranges: 3 for parts, 12 for
    // triangles, 24 for vertices.
    SbcBuilder builder;
    for (u32 p = 0; p < 3; ++p) {
        builder.addPart();
        addFloor(builder, f32(p) * 100.0f, 0, 10, 0);
        addFloor(builder, f32(p) * 100.0f, 0, 10, 20);
    }
    MeshRef good = loadMesh(builder);
    const u32 nodeNum = good->getNodeNum();
    const u32 partNode = good->getParts()[1].mNode;
    struct Case {
        const char* mpWhat;
        // A plain function pointer cannot capture, so the node count and the first node of part 1
        // are handed in. They are read from the good mesh and hold for each bad one, which is
        // loaded from the same builder.
        void (*mpPatch)(rCollision& mesh, u32 nodeNum, u32 partNode);
    };
    const Case cases[] = {
        {"inner child past the node table",
         [](rCollision& m, u32 n, u32) {
             const_cast<rCollision::Node*>(m.getNodes())[0].mChild[1] = u16(n);
         }},
        {"loop back to the root of a part",
         [](rCollision& m, u32, u32 part) {
             auto* node = const_cast<rCollision::Node*>(m.getNodes()) + part;
             // With this bit cleared, child 1 is read as a link to another node instead of a leaf.
             // As it then points at its own node, a walk following it would not end.
             node[1].mFlags &= ~0x80;
             node[1].mChild[1] = 1;  // relative 1 is the node itself
         }},
        {"part leaf past the part count",
         [](rCollision& m, u32, u32) {
             auto* nodes = const_cast<rCollision::Node*>(m.getNodes());
             // Looks for the first leaf among the leading nodes and patches just that one. Parts
             // are numbered 0 to 2, so 3 is one too many.
             for (u32 i = 0; i < 3; ++i) {
                 for (u32 c = 0; c < 2; ++c) {
                     if (rCollision::isLeaf(nodes[i], c)) {
                         nodes[i].mChild[c] = 3;
                         return;
                     }
                 }
             }
         }},
        {"node base",
         [](rCollision& m, u32 n, u32) { const_cast<rCollision::Part*>(m.getParts())[2].mNode = n; }},
        {"triangle base",
         [](rCollision& m, u32, u32) { const_cast<rCollision::Part*>(m.getParts())[1].mPolygon = 12; }},
        {"vertex base",
         [](rCollision& m, u32, u32) { const_cast<rCollision::Part*>(m.getParts())[0].mVertex = 24; }},
        {"extra base",
         [](rCollision& m, u32, u32) { const_cast<rCollision::Part*>(m.getParts())[2].mAux = 3; }},
        {"triangle leaf past the table",
         [](rCollision& m, u32, u32) { const_cast<rCollision::Part*>(m.getParts())[2].mPolygon = 9; }},
        {"corner past the vertex table",
         [](rCollision& m, u32, u32) {
             // Corners count from the first vertex of the part, so 8 is one past the 0 to 7 that a
             // part owns. Triangle 11 is in the last part, where this also passes the end of the
             // whole table: 16 + 8 = 24.
             const_cast<rCollision::Polygon*>(m.getPolygons())[11].mVertex[2] = 8;
         }},
    };
    sCollision system;
    MeshRef other = partsMesh(1);
    ASSERT_NE(system.addList(other.get(), 1, false), nullptr);
    for (const Case& c : cases) {
        // Each case patches a freshly loaded mesh, so damage from one case does not reach the
        // next.
        MeshRef bad = loadMesh(builder);
        ASSERT_EQ(bad->getNodeNum(), nodeNum);
        c.mpPatch(*bad.get(), nodeNum, partNode);
        EXPECT_EQ(system.addList(bad.get(), 1, false), nullptr) << c.mpWhat;
        EXPECT_EQ(bad->getRefCount(), 1) << c.mpWhat;
        // A refusal must leave the system as it was: the mesh registered earlier still answers
        // with its floor.
        EXPECT_EQ(system.checkSegment(segment(0, 10, 0, 0, -10, 0), nullptr, nullptr, nullptr, 0,
                                      rCollision::kTypeMask),
                  sCollision::HitFloor)
            << c.mpWhat;
    }
    EXPECT_EQ(system.getListNum(), 1u);
    // The unpatched mesh is accepted, which shows that the refusals came from the patches and not
    // from the shape of the mesh.
    EXPECT_NE(system.addList(good.get(), 1, false), nullptr);
}
