/*
 * Checks the class registry: the id hash, the tree of records, lookup by name and id, sorting,
 * kind tests and creation. A small family of classes is registered at static initialization, child
 * before parent, and a class outside that family serves as the counterexample. Records made inside
 * tests are static because the registry keeps them for the life of the process. Tests that create
 * objects point the unit slot at a local heap and empty it again before that heap goes out of
 * scope.
 */
#include "ZeHeapAllocator.h"
#include "ZeObject.h"
#include "ZeRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A small registered family for the tests.
class TestAnimal : public ZeObject {
    ZE_CLASS(TestAnimal, ZeObject)
public:
    // Pure virtual, which makes the class abstract: its record has nothing to construct and
    // creates null.
    virtual void speak() = 0;
};

class TestDog : public TestAnimal {
    ZE_CLASS(TestDog, TestAnimal)
public:
    void speak() override {}
    // A default other than zero, so that a created object shows its constructor ran.
    u32 mLegs = 4;
};

class TestPuppy : public TestDog {
    ZE_CLASS(TestPuppy, TestDog)
};

// Derives straight from ZeObject, outside the animal branch, and is registered with a fixed id in
// place of the name's hash.
class TestFixedId : public ZeObject {
    ZE_CLASS(TestFixedId, ZeObject)
};

}  // namespace

// The child is defined before its parent, so its record registers first.
ZE_CLASS_DEFINE(TestPuppy, TestDog, Unit)
ZE_CLASS_DEFINE(TestDog, TestAnimal, Default)
ZE_CLASS_DEFINE(TestAnimal, ZeObject, Default)
ZE_CLASS_DEFINE_EX(TestFixedId, ZeObject, Default, 0x03120000, 0)

namespace {

// The class-id hash computed the long way: a full generator per character.
u32 referenceHash(const char* name) {
    u32 hash = 0;
    for (const char* c = name; *c; ++c) {
        // Characters are taken as signed, so bytes from 0x80 up are negative and fill the upper
        // bits of the seed; reading them unsigned would give other ids.
        const s32 current = static_cast<s8>(c[0]);
        const s32 following = static_cast<s8>(c[1]);
        // One seed per pair of neighbours: for "ab", 'a' gives 65 << 6 = 0x1040 and 'b' gives
        // 0x42, together 0x1042. Only the first number of each generator is used.
        ZeRandom random((static_cast<u32>(current - 32) << 6) | static_cast<u32>(following - 32));
        hash ^= random.next();
    }
    // Clears the top bit, so a hashed id is at most 0x7FFFFFFF.
    return hash & 0x7FFFFFFFu;
}

std::vector<std::string> childNames(const ZeClassInfo& record) {
    std::vector<std::string> names;
    // Follows the sibling links, so the names come out in the tree's present order, with an empty
    // string for a record without a name.
    for (const ZeClassInfo* child = record.getFirstChild(); child; child = child->getNextSibling())
        names.push_back(child->getName() ? child->getName() : "");
    return names;
}

}  // namespace

TEST(ClassInfo, nameHashMatchesTheFullGenerator) {
    const char* names[] = {"ZeObject",    "uModel", "sRender", "cResource",          "rArchive",
                           "sVelderMain", "uGharl", "a",       "\x80\xff high bytes"};
    for (const char* name : names)
        EXPECT_EQ(ZeClassInfo::hashName(name), referenceHash(name)) << name;
}

TEST(ClassInfo, nameHashEdgeCases) {
    EXPECT_EQ(ZeClassInfo::hashName(""), 0u);
    // The terminator counts as the character after the last: 0 - 32 is 0xFFFFFFE0, whose set bits
    // cover everything the shifted character adds. Any one-character name therefore has the same
    // seed.
    EXPECT_EQ(ZeClassInfo::hashName("a"), ZeClassInfo::hashName("Z"));
    EXPECT_EQ(ZeClassInfo::hashName("a") & 0x80000000u, 0u);
    // The last character always seeds 0xFFFFFFE0: its own value only enters through the character before.
    EXPECT_NE(ZeClassInfo::hashName("ab"), ZeClassInfo::hashName("aZ"));
}

TEST(ClassInfo, registeredRecordsFormTheTreeWhateverTheirOrder) {
    EXPECT_EQ(TestPuppy::sClassRecord.getParent(), &TestDog::sClassRecord);
    EXPECT_EQ(TestDog::sClassRecord.getFirstChild(), &TestPuppy::sClassRecord);
    EXPECT_EQ(TestAnimal::sClassRecord.getFirstChild(), &TestDog::sClassRecord);
    EXPECT_EQ(ZeObject::sClassRecord.getParent(), &ZeClassInfo::top());
    EXPECT_EQ(TestDog::sClassRecord.getId(), ZeClassInfo::hashName("TestDog"));
    // The id given at definition is used as it stands, not the hash of the name.
    EXPECT_EQ(TestFixedId::sClassRecord.getId(), 0x03120000u);
    EXPECT_EQ(TestDog::sClassRecord.getObjectSize(), sizeof(TestDog));
}

TEST(ClassInfo, findsRecordsByNameAndId) {
    EXPECT_EQ(ZeClassInfo::findByName("TestPuppy"), &TestPuppy::sClassRecord);
    // The second argument limits the search to one branch. The branch's own root counts as part of
    // it, and a class registered elsewhere is not found.
    EXPECT_EQ(ZeClassInfo::findByName("TestPuppy", &TestAnimal::sClassRecord), &TestPuppy::sClassRecord);
    EXPECT_EQ(ZeClassInfo::findByName("TestDog", &TestDog::sClassRecord), &TestDog::sClassRecord);
    EXPECT_EQ(ZeClassInfo::findByName("TestFixedId", &TestAnimal::sClassRecord), nullptr);
    EXPECT_EQ(ZeClassInfo::findByName(nullptr), nullptr);
    EXPECT_EQ(ZeClassInfo::findByName("NoSuchClass"), nullptr);
    EXPECT_EQ(ZeClassInfo::findById(0x03120000), &TestFixedId::sClassRecord);
    EXPECT_EQ(ZeClassInfo::findById(ZeClassInfo::hashName("TestDog")), &TestDog::sClassRecord);
    EXPECT_EQ(ZeClassInfo::findById(0x7FFFFFFE), nullptr);
}

// The records of these tests join the process's registry for good: each registers once, however often
// the tests run.
TEST(ClassInfo, theFirstRegisteredRecordWinsAnIdTie) {
    static ZeClassInfo parent("TieParent", nullptr, 8, 0x00ABCDEF, 0);
    static ZeClassInfo first("TieFirst", &parent, 8, 0x12345601, 0);
    static ZeClassInfo second("TieSecond", &parent, 8, 0x12345601, 0);
    static const bool registered = [] {
        parent.registerClass();
        first.registerClass();
        second.registerClass();
        return true;
    }();
    ASSERT_TRUE(registered);
    // Both children carry the same id, and the lookup returns the one registered earlier.
    EXPECT_EQ(ZeClassInfo::findById(0x12345601), &first);
}

TEST(ClassInfo, sortingOrdersChildrenByNameAndKeepsEqualNamesStable) {
    static ZeClassInfo root("SortRoot", nullptr, 8, 0x00ABCDF0, 0);
    static ZeClassInfo c("c", &root, 8, 0x00ABCDF1, 0);
    static ZeClassInfo b1("b", &root, 8, 0x00ABCDF2, 0);
    static ZeClassInfo a("a", &root, 8, 0x00ABCDF3, 0);
    static ZeClassInfo b2("b", &root, 8, 0x00ABCDF4, 0);
    static ZeClassInfo upper("B", &root, 8, 0x00ABCDF5, 0);
    static ZeClassInfo grandZ("z", &c, 8, 0x00ABCDF6, 0);
    static ZeClassInfo grandY("y", &c, 8, 0x00ABCDF7, 0);
    // The order of registration, as the first run saw it before sorting.
    static const std::vector<std::string> registered = [] {
        for (ZeClassInfo* record : {&root, &c, &b1, &a, &b2, &upper, &grandZ, &grandY})
            record->registerClass();
        return childNames(root);
    }();
    EXPECT_EQ(registered, (std::vector<std::string>{"c", "b", "a", "b", "B"}));

    root.sortChildren();
    // Names compare by character code, so the capital "B" comes before "a".
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"B", "a", "b", "b", "c"}));
    // The two records named "b" look alike in the name list; the sibling link shows that the one
    // registered first stayed in front.
    EXPECT_EQ(b1.getNextSibling(), &b2);
    // Sorting the root also reached the grandchildren, registered as z, y.
    EXPECT_EQ(childNames(c), (std::vector<std::string>{"y", "z"}));
}

TEST(ClassInfo, kindTestAndCheckedCast) {
    TestPuppy puppy;
    TestDog dog;
    ZeObject plain;
    EXPECT_TRUE(ZeClassInfo::isKindOf(&puppy, &TestAnimal::sClassRecord));
    EXPECT_TRUE(ZeClassInfo::isKindOf(&puppy, &ZeObject::sClassRecord));
    // The top record is the parent of ZeObject, so even a plain object is of its kind.
    EXPECT_TRUE(ZeClassInfo::isKindOf(&plain, &ZeClassInfo::top()));
    EXPECT_FALSE(ZeClassInfo::isKindOf(&dog, &TestPuppy::sClassRecord));
    EXPECT_FALSE(ZeClassInfo::isKindOf(&dog, &TestFixedId::sClassRecord));
    EXPECT_EQ(zeCast<TestDog>(static_cast<ZeObject*>(&puppy)), &puppy);
    EXPECT_EQ(zeCast<TestFixedId>(static_cast<ZeObject*>(&puppy)), nullptr);
    EXPECT_EQ(zeCast<TestDog>(static_cast<ZeObject*>(nullptr)), nullptr);
}

TEST(ClassInfo, createMakesInstancesFromTheClassHeapAndRefusesAbstractClasses) {
    EXPECT_TRUE(TestAnimal::sClassRecord.isAbstract());
    EXPECT_EQ(TestAnimal::sClassRecord.create(), nullptr);
    EXPECT_TRUE(ZeObject::sClassRecord.isAbstract());

    ZeHeapAllocator unitHeap("UnitTest", 3, 0x10000);
    // TestPuppy is defined for the unit heap, so its instances must come from whatever allocator
    // this slot holds.
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);
    ZeObject* puppy = ZeClassInfo::findByName("TestPuppy")->create();
    ASSERT_NE(puppy, nullptr);
    EXPECT_TRUE(unitHeap.ownsRegion(puppy));
    EXPECT_EQ(puppy->getClassInfo(), &TestPuppy::sClassRecord);
    EXPECT_EQ(static_cast<TestPuppy*>(puppy)->mLegs, 4u);
    // Deletion returns the block to the heap that owns it, which the used size of 0 confirms.
    delete puppy;
    EXPECT_EQ(unitHeap.getUsedSize(), 0u);
    zeSetSlot(ZeHeapSlot::Unit, nullptr);

    // ZeObject's record reports itself abstract and still creates an instance, unlike
    // TestAnimal's: the abstract flag alone does not mean that create returns null.
    ZeObject* bare = ZeObject::sClassRecord.create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->hook(42), 0u);
    EXPECT_TRUE(bare->isEnable());
    delete bare;
}

TEST(ClassInfo, createReturnsNullWhenTheHeapIsFull) {
    // 64 bytes are too few for the object along with what the heap needs for itself, so creation
    // has to report failure by null and construct nothing.
    ZeHeapAllocator tiny("Tiny", 3, 64);
    zeSetSlot(ZeHeapSlot::Unit, &tiny);
    EXPECT_EQ(TestPuppy::sClassRecord.create(), nullptr);
    zeSetSlot(ZeHeapSlot::Unit, nullptr);
}
