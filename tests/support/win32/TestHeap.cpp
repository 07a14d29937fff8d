// The heap that a Windows test executable allocates from where no heap of the game's serves the default,
// temporary, text, unit and shape slots: without it every block that a test makes outside a main object (the
// tests' records, a fixture's systems, the test's own strings and vectors, the paths of a test folder's
// removal) is a reservation of its own from the system, which under Wine costs a good share of a test's time.
#include "ZeAllocator.h"
#include "ZeHeapAllocator.h"
#include "ZeMemory.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <new>

namespace {

/// Room for the largest test's blocks; the system hands out pages only as they are used.
constexpr u32 kTestHeapSize = 0x20000000;

/// A heap, locked around every operation, whose blocks come from the static default allocator once its
/// region is full. Its blocks are filled with zeros, as the system's fresh pages are.
class TestHeap : public ZeHeapAllocator {
public:
    TestHeap() : ZeHeapAllocator("Test", 3, kTestHeapSize) { setAttr(getAttr() | AttrLock | AttrZeroFill); }

    void* alloc(u32 size, u32 alignment) override {
        if (void* block = ZeHeapAllocator::alloc(size, alignment))
            return block;
        return zeGetSlot(ZeHeapSlot::Static)->alloc(size, alignment);
    }
    void free(void* block) override {
        if (ownsRegion(block))
            ZeHeapAllocator::free(block);
        else
            zeGetSlot(ZeHeapSlot::Static)->free(block);
    }
    u32 getSize(void* block) override {
        return ownsRegion(block) ? ZeHeapAllocator::getSize(block)
                                 : zeGetSlot(ZeHeapSlot::Static)->getSize(block);
    }
};

/// Points the slots that the static default allocator serves while they are empty at the test heap. A test
/// that empties them, or sets its own, keeps that until the next test starts or a test folder goes.
void serveEmptySlots() {
    // Made once, from the static default allocator as every allocator is; it lives to the end of the
    // process, since the statics' blocks stay in it.
    static TestHeap* heap = new (allocStatic(sizeof(TestHeap))) TestHeap();
    for (ZeHeapSlot slot :
         {ZeHeapSlot::Default, ZeHeapSlot::Temp, ZeHeapSlot::Text, ZeHeapSlot::Unit, ZeHeapSlot::Geom}) {
        if (zeGetSlot(slot) == zeGetSlot(ZeHeapSlot::Static))
            zeSetSlot(slot, heap);
    }
}

class TestHeapListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { serveEmptySlots(); }
};

/// Before the other statics are made (the tests' records among them), so that they come from the heap too.
struct Install {
    Install() {
        serveEmptySlots();
        ZeTestFolder::spBeforeRemoval = serveEmptySlots;
        testing::UnitTest::GetInstance()->listeners().Append(new TestHeapListener);
    }
};
[[gnu::init_priority(101)]] Install sInstall;

}  // namespace
