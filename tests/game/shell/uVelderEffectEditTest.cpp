#include "uVelderEffectEdit.h"

#include "ZeHeapAllocator.h"
#include "uVelderEffectGenerator.h"
#include "uVelderEffectUnits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A small "Effect" heap in the slot while the test runs.
class SmallEffectHeap {
public:
    static constexpr u32 kSize = 0x1000;

    SmallEffectHeap() : mHeap("Effect", 3, kSize), mpSaved(zeGetSlot(ZeHeapSlot::Effect)) {
        zeSetSlot(ZeHeapSlot::Effect, &mHeap);
    }
    ~SmallEffectHeap() {
        for (void* block : mBlocks)
            zeFree(block);
        zeSetSlot(ZeHeapSlot::Effect, mpSaved);
    }
    bool contains(const void* block) const {
        const u8* base = reinterpret_cast<const u8*>(mHeap.first());
        return block >= base && block < base + kSize;
    }
    /// Takes every block the heap still gives.
    void exhaust() {
        while (void* block = zeAlloc(ZeHeapSlot::Effect, 16, 16))
            mBlocks.push_back(block);
    }
    ZeHeapAllocator mHeap;

private:
    ZeAllocator* mpSaved;
    std::vector<void*> mBlocks;
};

}  // namespace

TEST(VelderEffectAlloc, unitsComeFromTheEffectHeapAlignedAndNullWhenItIsExhausted) {
    SmallEffectHeap heap;
    void* block = uVelderEffectEdit::allocUnit(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_TRUE(heap.contains(block));
    uVelderEffectEdit::freeUnit(block);
    uVelderEffectEdit::freeUnit(nullptr);

    auto* unit = new uVelderEffectEdit();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(heap.contains(unit));
    delete unit;

    heap.exhaust();
    EXPECT_EQ(uVelderEffectEdit::allocUnit(sizeof(uVelderEffectEdit)), nullptr);
    EXPECT_EQ(new uVelderEffectEdit(), nullptr) << "no unit is made";
    EXPECT_EQ(uVelderEffectEdit::sClassRecord.create(), nullptr);
    EXPECT_EQ(uVelderEffectGenerator::sClassRecord.create(), nullptr);
}

TEST(VelderEffectAlloc, everyClassOfTheFamilyAllocatesFromTheEffectHeap) {
    const ZeClassRecord<uVelderEffectEdit>* edit = &uVelderEffectEdit::sClassRecord;
    EXPECT_EQ(edit->getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(edit->getAlignment(), 16u);
    EXPECT_EQ(uVelderEffectGenerator::sClassRecord.getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(uVelderEffectFieldGenerator::sClassRecord.getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(uVelderEffectFreeze::sClassRecord.getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(uVelderEffectField::sClassRecord.getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(uVelderEffectWeather::sClassRecord.getSlot(), ZeHeapSlot::Effect);
}
