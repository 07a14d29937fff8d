/*
 * Saves fur tables through the serializer, loads them back and compares entries, name lookup, part
 * bits and behaviour on bad input. The helpers create entries directly in a table, which then owns
 * them, and serialize the table to a byte string under a chosen version. Part flags are 256 bits
 * in eight 32-bit words, and the tests reach them both through the entry's methods and through its
 * indexed properties.
 */
#include "rFurTable.h"
#include "ModelTestSupport.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#if ZE_DX10
namespace {

// The entry must come from new, as the table deletes its entries on unload; the returned pointer
// is valid only until then. A null name leaves the name as constructed, which gives the lookup
// test its unnamed entry.
rFurTable::FurTable* addEntry(rFurTable& table, const char* name) {
    auto* entry = new rFurTable::FurTable;
    if (name)
        entry->mModelName.set(name);
    table.getTables().add(entry);
    return entry;
}

// The version is a parameter so that a test can write a file the loader has to refuse. Only the
// bytes up to the stream's position are taken, as the buffer may be larger than what was written.
std::string saved(rFurTable& table, u16 version = rFurTable::kVersion) {
    ZeMemoryStream out;
    EXPECT_TRUE(ZeSerializer().saveBinary(out, version, &table));
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
}

using FurTable = ResourceHeapTest;

}  // namespace

TEST_F(FurTable, aSavedTableLoadsBackEqual) {
    rFurTable table;
    EXPECT_STREQ(table.getExtension(), "fur");
    EXPECT_EQ(table.getAttr(), 0x10u);
    rFurTable::FurTable* first = addEntry(table, "ch\\ch001");
    first->mLengthMapScale = 3.5f;
    first->mDirShift = -0.25f;
    first->mSpecColor2 = ZeVector3(0.1f, 0.7f, 0.9f);
    first->mSpecExp2 = 4.0f;
    first->mThick = 2.5f;
    first->mDepthScale = 0.5f;
    // Part n is bit n % 32 of word n / 32. These numbers touch both ends of word 0, the second
    // word and the last bit of all: 0 and 31 give 0x80000001 in word 0, and 33 gives 0x2 in word
    // 1.
    for (u32 part : {0u, 31u, 33u, 200u, 255u})
        first->setFurPart(true, part);
    for (u32 part : {1u, 64u, 254u})
        first->setHidePart(true, part);
    addEntry(table, "wp\\wp010")->mLimite = 8.0f;

    const std::string bytes = saved(table);
    rFurTable loaded;
    ASSERT_TRUE(loadBytes(loaded, bytes));
    ASSERT_EQ(loaded.getTables().getLength(), 2u);
    const auto* a = static_cast<const rFurTable::FurTable*>(loaded.getTables().get(0));
    const auto* b = static_cast<const rFurTable::FurTable*>(loaded.getTables().get(1));
    EXPECT_STREQ(a->mModelName.c_str(), "ch\\ch001");
    EXPECT_STREQ(b->mModelName.c_str(), "wp\\wp010");
    // Fields not set above, such as mDirMapScale and mLimite of the first entry, must load as
    // their constructed defaults. The first element spells out std::pair because the braced ones
    // after it give the compiler no type to deduce.
    for (const auto& [x, y] : {std::pair{a->mLengthMapScale, 3.5f},
                               {a->mDirMapScale, 12.0f},
                               {a->mDirShift, -0.25f},
                               {a->mLengthShift, 0.2f},
                               {a->mSpecColor1.y, 0.3f},
                               {a->mSpecColor2.x, 0.1f},
                               {a->mSpecColor2.y, 0.7f},
                               {a->mSpecColor2.z, 0.9f},
                               {a->mSpecExp1, 100.0f},
                               {a->mSpecExp2, 4.0f},
                               {a->mLength, 10.0f},
                               {a->mThick, 2.5f},
                               {a->mLimite, 32.0f},
                               {a->mDepthScale, 0.5f},
                               {b->mLimite, 8.0f}})
        EXPECT_EQ(x, y);
    EXPECT_EQ(std::memcmp(a->mFurParts, first->mFurParts, sizeof(a->mFurParts)), 0);
    EXPECT_EQ(std::memcmp(a->mHideParts, first->mHideParts, sizeof(a->mHideParts)), 0);
    EXPECT_EQ(a->mFurParts[0], 0x80000001u);
    EXPECT_EQ(a->mFurParts[1], 0x2u);
    EXPECT_TRUE(a->isHidePart(64));
    EXPECT_FALSE(b->isFurPart(0));

    // A second load replaces the entries; unload deletes them.
    ASSERT_TRUE(loadBytes(loaded, bytes));
    EXPECT_EQ(loaded.getTables().getLength(), 2u);
    loaded.unload();
    EXPECT_EQ(loaded.getTables().getLength(), 0u);
}

TEST_F(FurTable, entriesAreFoundByWholeNameRegardlessOfCase) {
    rFurTable table;
    EXPECT_EQ(table.findTable("ch\\ch001"), nullptr);
    // The order of these calls matters: the lookup returns the first match in table order. The
    // longer name comes after the shorter ones, so a comparison that stopped at the shorter length
    // would return the wrong entry.
    rFurTable::FurTable* unnamed = addEntry(table, nullptr);
    rFurTable::FurTable* first = addEntry(table, "ch\\CH001");
    addEntry(table, "ch\\ch001");
    rFurTable::FurTable* longer = addEntry(table, "ch\\ch0012");
    EXPECT_EQ(table.findTable("CH\\ch001"), first);  // the first of two equal names
    EXPECT_EQ(table.findTable("ch\\ch0012"), longer);
    EXPECT_EQ(table.findTable("ch\\ch00"), nullptr);  // not a prefix
    EXPECT_EQ(table.findTable(""), unnamed);
    EXPECT_EQ(table.findTable(nullptr), unnamed);
}

TEST_F(FurTable, partBitsAreSetAndClearedOneAtATimeThroughTheirProperties) {
    rFurTable::FurTable entry;
    for (u32 word = 0; word < 8; ++word)
        EXPECT_EQ(entry.mFurParts[word] | entry.mHideParts[word], 0u) << "a new entry has no fur";
    // Two neighbouring bits are set beforehand, so that setting and clearing part 33 shows whether
    // the rest of the word is kept: 0x10000001 becomes 0x10000003 and then returns.
    entry.mFurParts[1] = 0x10000001u;
    ZePropertyList list;
    entry.registerProperties(list);
    ZeProperty* fur = list.findTyped("FurParts", ZeProperty::TypeBool);
    ZeProperty* hide = list.findTyped("HideParts", ZeProperty::TypeBool);
    ASSERT_TRUE(fur && hide);
    EXPECT_EQ(fur->getCount(), 256u);
    // The index must be chosen before the value is read or written, since the accessors work on
    // the element selected last.
    fur->setIndex(33);
    fur->setU8(1);
    EXPECT_EQ(entry.mFurParts[1], 0x10000003u);
    EXPECT_EQ(fur->getU8(), 1u);
    fur->setU8(0);
    EXPECT_EQ(entry.mFurParts[1], 0x10000001u);
    hide->setIndex(255);
    hide->setU8(1);
    EXPECT_EQ(entry.mHideParts[7], 0x80000000u);
    EXPECT_EQ(entry.mFurParts[7], 0u);
    EXPECT_FALSE(entry.isFurPart(256));
    // Part 256 would fall in a ninth word, past the array. Reading it gives false and writing it
    // changes nothing; the loop also catches a number that wraps round to part 0.
    entry.setFurPart(true, 256);
    for (u32 word = 0; word < 8; ++word)
        EXPECT_EQ(entry.mFurParts[word], word == 1 ? 0x10000001u : 0u) << word;
}

TEST_F(FurTable, otherVersionsAndCutFilesFailAndLeakNothing) {
    rFurTable table;
    addEntry(table, "ch\\ch001")->setFurPart(true, 3);
    const std::string good = saved(table);
    const std::string other = saved(table, 3);
    // The baseline is taken while the source table is alive, so its entry counts on both sides of
    // the final comparison.
    const u32 used = heapUsed();
    rFurTable loaded;
    EXPECT_FALSE(loadBytes(loaded, other));
    for (size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(loadBytes(loaded, good.substr(0, cut))) << "cut at " << cut;
        // A cut file can end after some entries were read; unloading clears whatever the failed
        // load left before the next, longer cut is tried.
        loaded.unload();
    }
    EXPECT_EQ(heapUsed(), used);
}
#endif
