/*
 * Checks the defaults of freshly made layout records and that their XML document reloads with the
 * same values. The second test puts a heap of its own in the resource slot, so the use before and
 * after shows whether the memory came back.
 */
#include "rScrEditData.h"
#include "StageDataTestSupport.h"
#include "ZeHeapAllocator.h"

#include <gtest/gtest.h>

namespace {

TEST(rScrEditData, aNewRecordHoldsShapeOneAndEveryFlagWordSet) {
    rScrEditData edit;
    EXPECT_EQ(edit.getAttr(), 0x06u);
    EXPECT_STREQ(edit.getExtension(), "rse.xml");
    ASSERT_TRUE(edit.resizeInfo(2));
    const rScrEditData::LayoutInfo& record = *edit.getInfo(1);
    EXPECT_EQ(record.mShape, 1u);
    EXPECT_EQ(record.mSetPos.x, 0.0f);
    EXPECT_EQ(record.mSetPos.z, 0.0f);
    EXPECT_EQ(record.mRadius, 0.0f);
    EXPECT_EQ(record.mCollisionFlag, 0xFFFFFFFFu);
    EXPECT_EQ(record.mTransFlag, 0xFFFFFFFFu);
    for (u32 i = 0; i < rScrEditData::kPartsDispNum; ++i)
        EXPECT_EQ(record.mPartsDisp[i], 0xFFFFFFFFu) << i;
    // Records are present here, so the refusal is not about an empty table: this class writes no
    // native file.
    ZeMemoryStream out;
    EXPECT_FALSE(edit.saveNative(out));
}

TEST(rScrEditData, aDocumentRoundTripsAndUnloadThenDestructionFreesOnce) {
    ZeHeapAllocator heap("Resource", 3, 0x100000);
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Resource);
    zeSetSlot(ZeHeapSlot::Resource, &heap);
    const u32 before = heap.getUsedSize();
    {
        // The inner block destroys both resources while the test's heap still fills the slot.
        rScrEditData edit;
        ASSERT_TRUE(edit.resizeInfo(2));
        edit.getInfo(1)->mPartsDisp[31] = 0x1234;
        edit.getInfo(0)->mRadius = 250.0f;
        rScrEditData again;
        ASSERT_TRUE(stageLoadFrom(again, stageSaved(edit, false)));
        ASSERT_EQ(again.getInfoNum(), 2u);
        EXPECT_EQ(again.getInfo(1)->mPartsDisp[31], 0x1234u);
        EXPECT_EQ(again.getInfo(0)->mRadius, 250.0f);
        // unload drops the records and the count, so the destructor that follows must find nothing
        // to free a second time.
        edit.unload();
        EXPECT_EQ(edit.getInfo(0), nullptr);
        EXPECT_EQ(edit.getInfoNum(), 0u);
    }
    EXPECT_EQ(heap.getUsedSize(), before);
    zeSetSlot(ZeHeapSlot::Resource, saved);
}

}  // namespace
