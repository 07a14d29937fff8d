/*
 * Builds small rNulls files in memory and checks loading, saving and rejection against them. Each
 * test reuses one rNulls object across loads, so a good load has to replace the earlier content
 * while a refused one has to leave it in place. The tests exist only when ZE_DX10 is set.
 */
#include "rNulls.h"
#include "ModelTestSupport.h"
#include "ZeProperty.h"

#if ZE_DX10
namespace {

/// A header with that version, count and type, then `records` records of bytes counting from the record
/// number.
std::string nullsFile(u16 version, u16 count, u32 type, u32 records) {
    std::string bytes(rNulls::kHeaderSize, '\0');
    // Copies four bytes, so the literal's terminating zero becomes part of the magic.
    std::memcpy(bytes.data(), "NLS", 4);
    putValue<u16>(bytes, 4, version);
    putValue<u16>(bytes, 6, count);
    putValue<u32>(bytes, 8, type);
    for (u32 r = 0; r < records; ++r) {
        for (u32 i = 0; i < rNulls::kRecordSize; ++i)
            bytes.push_back(char(r * 7 + i));
    }
    return bytes;
}

using NullPoints = ResourceHeapTest;

}  // namespace

TEST_F(NullPoints, recordsLoadAndSaveBackByteForByte) {
    rNulls nulls;
    EXPECT_STREQ(nulls.getExtension(), "nls");
    EXPECT_EQ(nulls.getAttr(), 0x12u);
    EXPECT_EQ(nulls.getType(), 1u);
    for (u32 count : {0u, 1u, 3u}) {
        SCOPED_TRACE(count);
        const std::string file = nullsFile(4, u16(count), 0xA5A50007u, count);
        ASSERT_TRUE(loadBytes(nulls, file));
        EXPECT_EQ(nulls.getCount(), count);
        EXPECT_EQ(nulls.getType(), 0xA5A50007u);
        EXPECT_EQ(saveBytes(nulls), file);
        if (count == 3) {
            // Byte i of record r is r * 7 + i, here 19. Index 3 is one past the last record and
            // yields null.
            EXPECT_EQ(nulls.getRecord(2)[5], u8(2 * 7 + 5));
            EXPECT_EQ(nulls.getRecord(3), nullptr);
        }
    }
    ZePropertyList list;
    nulls.registerProperties(list);
    EXPECT_EQ(list.findTyped("NullsCount", ZeProperty::TypeU32)->getU32(), 3u);
    EXPECT_EQ(list.findTyped("mType", ZeProperty::TypeU32)->getU32(), 0xA5A50007u);

    // Bytes after the records are allowed and not kept.
    ASSERT_TRUE(loadBytes(nulls, nullsFile(4, 1, 2, 1) + "tail"));
    EXPECT_EQ(saveBytes(nulls), nullsFile(4, 1, 2, 1));
}

TEST_F(NullPoints, otherVersionsAndShortFilesFailAndKeepWhatWasLoaded) {
    rNulls nulls;
    ASSERT_TRUE(loadBytes(nulls, nullsFile(4, 2, 9, 2)));
    // Taken with two records loaded, so equality at the end shows that the refused loads neither
    // leaked memory nor dropped those records.
    const u32 used = heapUsed();
    const std::string full = nullsFile(4, 3, 5, 3);
    std::vector<std::string> bad = {nullsFile(3, 1, 5, 1), nullsFile(5, 1, 5, 1), "NLX" + full.substr(3)};
    // Adds every proper prefix of a valid file, from empty to one byte short, so cuts fall in the
    // header and in each record.
    for (size_t cut = 0; cut < full.size(); ++cut)
        bad.push_back(full.substr(0, cut));
    for (const std::string& bytes : bad) {
        EXPECT_FALSE(loadBytes(nulls, bytes)) << bytes.size() << " bytes";
        EXPECT_EQ(nulls.getCount(), 2u);
        EXPECT_EQ(nulls.getType(), 9u);
    }
    EXPECT_EQ(heapUsed(), used);
    nulls.unload();
    nulls.unload();
    EXPECT_EQ(nulls.getCount(), 0u);
}
#endif
