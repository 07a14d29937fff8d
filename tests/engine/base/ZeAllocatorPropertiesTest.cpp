/*
 * Checks the property lists that allocators publish, first entry by entry and then as views on a
 * live heap. A shared helper builds the expected list from ten common entries plus the class's own
 * and compares it, in order, with what registerProperties adds to an empty list. The second test
 * reads and writes through such a list and compares with the heap's getters, so an entry that held
 * a copy would fail.
 */
#include "ZeBlockAllocator.h"
#include "ZeDefaultAllocator.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Published {
    const char* mpName;
    u16 mType;
    u16 mFlags;
};

constexpr u16 kReadOnly = ZeProperty::FlagReadOnly;
constexpr u16 kComputed = ZeProperty::FlagAccessor | ZeProperty::FlagReadOnly;

// Every allocator publishes these before its own class adds `own`.
void expectPublished(ZeAllocator& allocator, std::initializer_list<Published> own) {
    std::vector<Published> expected = {{"mName", ZeProperty::TypeCString, 0x03},
                                       {"mType", ZeProperty::TypeU16, kReadOnly},
                                       {"mAttr", ZeProperty::TypeU16, 0},
                                       {"mTotalSize", ZeProperty::TypeU32, kReadOnly},
                                       {"mUsedSize", ZeProperty::TypeU32, kReadOnly},
                                       {"mMaxUsedSize", ZeProperty::TypeU32, kReadOnly},
                                       {"Total", ZeProperty::TypeU32, kComputed},
                                       {"Used", ZeProperty::TypeU32, kComputed},
                                       {"Avail", ZeProperty::TypeU32, kComputed},
                                       {"Map", ZeProperty::TypeU32, ZeProperty::FlagAccessor}};
    // The class's own entries come last, so a class that registered them before its base's would
    // fail here.
    expected.insert(expected.end(), own);
    ZePropertyList list;
    allocator.registerProperties(list);
    // Stops before the loop could index past the end of a shorter list. It returns from this
    // helper only; the calling test goes on.
    ASSERT_EQ(list.count(), expected.size());
    u32 i = 0;
    for (const Published& p : expected) {
        const ZeProperty* entry = list.at(i++);
        EXPECT_STREQ(entry->getName(), p.mpName);
        EXPECT_EQ(entry->getType(), p.mType) << p.mpName;
        EXPECT_EQ(entry->getFlags(), p.mFlags) << p.mpName;
    }
}

}  // namespace

TEST(AllocatorProperties, eachClassPublishesItsEntriesInOrder) {
    ZeDefaultAllocator system("System", 0);
    expectPublished(system, {});
    ZeHeapAllocator heap("Props", 3, 0x10000);
    expectPublished(heap, {{"mRealSize", ZeProperty::TypeU32, kReadOnly},
                           {"mBreakNo", ZeProperty::TypeU32, 0},
                           {"CalledNo", ZeProperty::TypeU32, kComputed}});
    ZeBlockAllocator pool;
    expectPublished(pool, {{"mBlockNum", ZeProperty::TypeU32, kReadOnly},
                           {"mBlockSize", ZeProperty::TypeU32, kReadOnly},
                           {"mEmptyPt", ZeProperty::TypeU32, kReadOnly}});
}

TEST(AllocatorProperties, valuesReadTheLiveAllocator) {
    ZeHeapAllocator heap("Props", 3, 0x10000);
    void* block = heap.alloc(100, 16);
    ZePropertyList list;
    heap.registerProperties(list);
    EXPECT_STREQ(list.find("mName")->getText(), "Props");
    EXPECT_EQ(list.find("mType")->getInteger(), 3);
    EXPECT_EQ(list.find("Total")->getU32(), 0x10000u);
    // Compared with the getter and not with 100, because a heap block also costs its header and
    // alignment.
    EXPECT_EQ(list.find("Used")->getU32(), heap.getUsedSize());
    EXPECT_EQ(list.find("Map")->getU32(), heap.getUsedSize());
    EXPECT_EQ(list.find("Avail")->getU32(), 0x10000u - heap.getUsedSize());
    // One allocation has been made by now, and CalledNo still reads 0.
    EXPECT_EQ(list.find("CalledNo")->getU32(), 0u);

    // Avail is computed and read-only: the write of 5 is ignored and the value stays total minus
    // used.
    list.find("Avail")->setU32(5);
    EXPECT_EQ(list.find("Avail")->getU32(), 0x10000u - heap.getUsedSize());
    // mBreakNo and mAttr carry no read-only flag, so writes to them reach the allocator itself.
    list.find("mBreakNo")->setInteger(12);
    EXPECT_EQ(heap.getBreakNo(), 12u);
    list.find("mAttr")->setInteger(ZeAllocator::AttrLock);
    EXPECT_EQ(heap.getAttr(), ZeAllocator::AttrLock);
    heap.free(block);
}
