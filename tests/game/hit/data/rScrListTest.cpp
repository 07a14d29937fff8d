/*
 * Tests a table that create fills with 64 entries, its XML round trip and the reading of single
 * entries. Entries are edited in place through the table, then read with getEntry, which fills the
 * caller's object and tells by its result whether it could. Text in an entry is reference counted,
 * and the filled object shares it.
 */
#include "rScrList.h"
#include "StageDataTestSupport.h"
#include "rScrEditData.h"

#include <gtest/gtest.h>

namespace {

TEST(rScrList, createMakesSixtyFourEmptyEntries) {
    rScrList list;
    EXPECT_EQ(list.getAttr(), 0x12u);
    rScrList::ScrListTable out;
    EXPECT_FALSE(list.getEntry(0, out));
    ASSERT_TRUE(list.create());
    ASSERT_EQ(list.getEntryNum(), 64u);
    EXPECT_TRUE(list.getEntry(63, out));
    EXPECT_EQ(out.mType, 0u);
    EXPECT_FALSE(list.getEntry(64, out));
    list.unload();
    EXPECT_EQ(list.getEntryNum(), 0u);
}

TEST(rScrList, aSavedListLoadsWithTheSameEntriesAndNames) {
    rScrList list;
    ASSERT_TRUE(list.create());
    // The first slot, the last slot and one between get distinct values: entry 17 holds type 18,
    // mPara1 -17 and mPara4 1700.
    for (u32 index : {0u, 17u, 63u}) {
        auto* entry = static_cast<rScrList::ScrListTable*>(list.mScrListTable.get(index));
        entry->mType = index + 1;
        entry->mListName = ZeText(("scene\\model_" + std::to_string(index)).c_str());
        entry->mPara1 = -s32(index);
        entry->mPara4 = s32(index) * 100;
    }
    const std::string file = stageSaved(list, false);
    ASSERT_NE(file, "");
    rScrList again;
    ASSERT_TRUE(stageLoadFrom(again, file));
    ASSERT_EQ(again.getEntryNum(), 64u);
    for (u32 i = 0; i < 64; ++i) {
        rScrList::ScrListTable a, b;
        ASSERT_TRUE(list.getEntry(i, a));
        ASSERT_TRUE(again.getEntry(i, b)) << i;
        EXPECT_EQ(a.mType, b.mType) << i;
        EXPECT_STREQ(a.mListName.c_str(), b.mListName.c_str()) << i;
        EXPECT_EQ(a.mPara1, b.mPara1) << i;
        EXPECT_EQ(a.mPara4, b.mPara4) << i;
    }
    // Every third length is tried, and no shortened document may load.
    for (size_t length = 0; length < file.size(); length += 3) {
        rScrList cut;
        EXPECT_FALSE(stageLoadFrom(cut, file.substr(0, length))) << length;
    }
}

TEST(rScrList, getEntrySharesTheNameAndRefusesOtherClasses) {
    rScrList list;
    ASSERT_TRUE(list.create());
    auto* entry = static_cast<rScrList::ScrListTable*>(list.mScrListTable.get(2));
    entry->mListName = ZeText("bgm");
    rScrList::ScrListTable out;
    out.mListName = ZeText("old");
    ASSERT_TRUE(list.getEntry(2, out));
    EXPECT_EQ(out.mListName.record(), entry->mListName.record());
    // One reference belongs to the table entry and one to out, whose former text has been
    // replaced.
    EXPECT_EQ(entry->mListName.getRefCount(), 2u);
    // The entry is deleted by hand, so its slot is set to null at once; otherwise the table would
    // be left with a pointer to freed memory. getEntry must report such a hole as a failure.
    delete list.mScrListTable.get(5);
    list.mScrListTable.set(5, nullptr);
    EXPECT_FALSE(list.getEntry(5, out));
    delete list.mScrListTable.get(6);
    // An object of another class must be told apart by its type, since reading it as a table entry
    // would touch fields it does not have.
    list.mScrListTable.set(6, new rScrEditData::LayoutInfo);
    EXPECT_FALSE(list.getEntry(6, out));
}

}  // namespace
