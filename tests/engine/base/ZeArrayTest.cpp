/*
 * Checks the pointer array: growth, ownership, bounds, search, sorting, the heap its entries come
 * from and its published properties. A small record class carries two key fields and a tag, and
 * counts its destructions in a static, which shows whether an array deleted its elements or only
 * borrowed them. Elements on the stack may be put only into arrays that do not delete, so
 * auto-delete is switched on for elements made with new.
 */
#include "ZeArray.h"

#include "ZeHeapAllocator.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sort records: the key fields come first, as the sound records lay them out.
class Keyed : public ZeObject {
    ZE_CLASS(Keyed, ZeObject)
public:
    Keyed() = default;
    Keyed(u32 first, u32 second, u32 tag) : mFirst(first), mSecond(second), mTag(tag) {}
    // Counts every destruction, of stack elements too, so a test must reset or compare the total
    // before its own elements leave scope.
    ~Keyed() override { ++sDeleted; }

    u32 mFirst = 0;
    u32 mSecond = 0;
    u32 mTag = 0;
    static inline u32 sDeleted = 0;
};
ZE_CLASS_DEFINE(Keyed, ZeObject, Default)

std::vector<u32> tags(const ZeArray& array) {
    // With tags set to the input positions, the result reads as the permutation that sorting made.
    std::vector<u32> out;
    for (u32 i = 0; i < array.getLength(); ++i)
        out.push_back(static_cast<Keyed*>(array.get(i))->mTag);
    return out;
}

std::vector<u32> seconds(const ZeArray& array) {
    std::vector<u32> out;
    for (u32 i = 0; i < array.getLength(); ++i)
        out.push_back(static_cast<Keyed*>(array.get(i))->mSecond);
    return out;
}

}  // namespace

TEST(Array, growsToTwiceItsCapacityPlusTwo) {
    ZeArray array;
    Keyed element;
    // Each step is twice the old capacity plus two: 0 to 2, 2 to 6, 6 to 14. It happens only when
    // an add finds the array full, at lengths 1, 3 and 7.
    const u32 expected[] = {2, 2, 6, 6, 6, 6, 14, 14};
    for (u32 capacity : expected) {
        array.add(&element);
        EXPECT_EQ(array.getCapacity(), capacity) << "length " << array.getLength();
    }
    EXPECT_EQ(array.getLength(), 8u);
    EXPECT_EQ(array.get(7), &element);
}

TEST(Array, setLengthDeletesOwnedElementsAndKeepsBorrowedOnes) {
    Keyed::sDeleted = 0;
    {
        ZeArray owning;
        owning.setAutoDelete(true);
        for (u32 i = 0; i < 5; ++i)
            owning.add(new Keyed(0, 0, i));
        // On an owning array a new length discards everything: all five elements are deleted, the
        // three that would fit included, and the three entries left are null.
        owning.setLength(3);
        EXPECT_EQ(Keyed::sDeleted, 5u);
        EXPECT_EQ(owning.getLength(), 3u);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(owning.get(i), nullptr);
        // Gives the destructor one element among null entries, which makes the sixth deletion.
        owning.set(1, new Keyed);
    }
    EXPECT_EQ(Keyed::sDeleted, 6u);

    Keyed element[5];
    ZeArray borrowing;
    borrowing.setCapacity(5);
    for (Keyed& e : element)
        borrowing.add(&e);
    // A borrowing array keeps its first three pointers and its capacity, and forgets the rest.
    borrowing.setLength(3);
    EXPECT_EQ(borrowing.getCapacity(), 5u);
    EXPECT_EQ(borrowing.get(2), &element[2]);
    EXPECT_EQ(borrowing.get(3), nullptr);
    // Growing back within the capacity must show null, not the pointers that stood there before.
    borrowing.setLength(5);
    EXPECT_EQ(borrowing.get(3), nullptr);
    EXPECT_EQ(borrowing.get(4), nullptr);
    EXPECT_EQ(Keyed::sDeleted, 6u);
}

TEST(Array, outOfRangeAccessIsIgnored) {
    ZeArray array;
    Keyed element;
    EXPECT_EQ(array.get(0), nullptr);
    array.set(0, &element);
    array.add(&element);
    // Index 1 equals the length. The capacity of 2 has room for it, but set does not extend the
    // array.
    array.set(1, &element);
    EXPECT_EQ(array.get(1), nullptr);
    EXPECT_EQ(array.getLength(), 1u);
    // Capacity bounds the length, so taking it to 0 also empties the array.
    array.setCapacity(0);
    EXPECT_EQ(array.getLength(), 0u);
    EXPECT_EQ(array.get(0), nullptr);
}

TEST(Array, indexOfFindsTheFirstPlaceOfAnElementElseTheLength) {
    Keyed element[3];
    ZeArray array;
    // Not found is reported as the length, which is 0 for an empty array; callers must compare
    // with the length before using the index.
    EXPECT_EQ(array.indexOf(&element[0]), 0u);
    for (Keyed* e : {&element[0], &element[1], &element[0]})
        array.add(e);
    EXPECT_EQ(array.indexOf(&element[0]), 0u);
    EXPECT_EQ(array.indexOf(&element[1]), 1u);
    EXPECT_EQ(array.indexOf(&element[2]), 3u);
    EXPECT_EQ(array.indexOf(nullptr), 3u);
}

TEST(Array, sortByKeyOrdersByFirstThenSecondField) {
    struct Case {
        std::vector<std::pair<u32, u32>> mKeys;
        std::vector<u32> mOrder;  // tags (input positions) after sorting
    };
    // The two fields act as one 32-bit key, first * 65536 + second. In the first case the keys are
    // 65536, 70000 and 65535, so a second field above 65535 sorts after a record with a larger
    // first field, giving the order 2, 0, 1.
    const Case cases[] = {
        {{{1, 0}, {0, 70000}, {0, 65535}}, {2, 0, 1}},
        {{{0x10000, 3}, {0, 4}}, {0, 1}},  // 0x10000 * 65536 wraps to 0
        {{{9, 9}, {8, 8}, {7, 7}, {6, 6}, {5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}},
         {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ZeArray array;
        array.setAutoDelete(true);
        for (u32 i = 0; i < c.mKeys.size(); ++i)
            array.add(new Keyed(c.mKeys[i].first, c.mKeys[i].second, i));
        array.sortByKey();
        EXPECT_EQ(tags(array), c.mOrder) << "case with " << c.mKeys.size() << " keys";
    }
    // Equal keys may trade places.
    ZeArray array;
    array.setAutoDelete(true);
    for (u32 key : {5, 1, 5, 0})
        array.add(new Keyed(0, key, 0));
    array.sortByKey();
    // Compares the key values and not the tags, because the order of the two fives is not
    // promised.
    EXPECT_EQ(seconds(array), (std::vector<u32>{0, 1, 5, 5}));
}

TEST(Array, entriesComeFromTheTextSlot) {
    ZeHeapAllocator heap("Array", 3, 0x10000);
    ZeAllocator* previous = zeGetSlot(ZeHeapSlot::Text);
    zeSetSlot(ZeHeapSlot::Text, &heap);
    {
        ZeArray array;
        array.add(nullptr);
        EXPECT_EQ(heap.getUsedSize(), 64u);  // 2 entries, the block header and alignment
        array.clear();
        EXPECT_EQ(heap.getUsedSize(), 0u);
        // Leaves an allocation behind for the destructor, whose release is checked after the
        // scope.
        array.add(nullptr);
    }
    EXPECT_EQ(heap.getUsedSize(), 0u);
    // Put back only after the array is gone, and before the local heap is destroyed.
    zeSetSlot(ZeHeapSlot::Text, previous);
}

TEST(Array, publishesItsElementsAsAClassReferenceArray) {
    ZeArray array;
    ZePropertyList list;
    array.registerProperties(list);
    ASSERT_EQ(list.count(), 3u);
    EXPECT_EQ(list.find("mAutoDelete")->getType(), ZeProperty::TypeBool);
    EXPECT_EQ(list.find("mLength")->getFlags(), 3);

    ZeProperty& elements = *list.find("mpArray");
    EXPECT_EQ(elements.getType(), ZeProperty::TypeClassRef);
    EXPECT_EQ(elements.getFlags(), 0xA0);
    Keyed element;
    // Setting the count through the property resizes the array itself.
    elements.setCount(2);
    EXPECT_EQ(array.getLength(), 2u);
    // The index selects the entry that the next setObject and getObject work on.
    elements.setIndex(1);
    elements.setObject(&element);
    EXPECT_EQ(array.get(1), &element);
    EXPECT_EQ(elements.getObject(), &element);
    EXPECT_EQ(elements.getCount(), 2u);
    list.find("mAutoDelete")->setInteger(1);
    EXPECT_TRUE(array.isAutoDelete());
    // The array still holds a pointer to the stack element, so it must stop owning before its
    // destructor runs, or it would delete that element.
    array.setAutoDelete(false);
}

TEST(Array, bothClassesAreCreatedByName) {
    for (const char* name : {"ZeArray", "ZeHeapArray"}) {
        ZeClassInfo* record = ZeClassInfo::findByName(name);
        ASSERT_NE(record, nullptr) << name;
        ZeObject* object = record->create();
        EXPECT_TRUE(ZeClassInfo::isKindOf(object, &ZeArray::sClassRecord)) << name;
        // A new array holds no memory; the first add allocates.
        EXPECT_EQ(static_cast<ZeArray*>(object)->getCapacity(), 0u);
        delete object;
    }
}
