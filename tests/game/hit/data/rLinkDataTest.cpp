/*
 * Checks a table of signed 16-bit links in both forms: the Xml source is filled and saved, and its
 * native bytes load into rLinkData while its document loads into another source. The head's
 * mDataNum has to agree with the links stored, or the load fails.
 */
#include "rLinkData.h"
#include "StageDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(rLinkData, aNewTableHoldsVersionOneAndNoLinks) {
    rLinkData table;
    EXPECT_EQ(table.getAttr(), 0x12u);
    EXPECT_EQ(table.mLinkDataHead.mVersion, 1);
    EXPECT_EQ(table.mLinkDataHead.mDataNum, 0u);
    EXPECT_EQ(table.getLink(0), 0);
    // A size of zero is refused, not taken as a request to empty the table.
    EXPECT_FALSE(table.resizeLinks(0));
    ZeMemoryStream out;
    EXPECT_TRUE(table.save(out));
    EXPECT_EQ(out.tell(), 0u);
}

TEST(rLinkData, linksOutsideTheTableReadZeroAndUnloadKeepsTheCount) {
    rLinkData table;
    ASSERT_TRUE(table.resizeLinks(3));
    table.setLink(2, -7);
    table.setLink(3, 5);
    EXPECT_EQ(table.getLink(2), -7);
    EXPECT_EQ(table.getLink(3), 0);
    ASSERT_TRUE(table.resizeLinks(2));
    EXPECT_EQ(table.getLink(1), 0) << "a new table starts at zero";
    table.setLink(1, 4);
    table.unload();
    // The count outlives the links: it still says 2 when they are gone, so it can't serve as a
    // sign that data is loaded.
    EXPECT_EQ(table.mLinkDataHead.mDataNum, 2u);
    EXPECT_EQ(table.getLink(1), 0);
}

TEST(rLinkData, aSourceOfNineLinksConvertsAndReloadsEqual) {
    rLinkDataXml source;
    EXPECT_EQ(source.getAttr(), 0x0Fu);
    ASSERT_TRUE(source.create());
    EXPECT_EQ(source.mLinkDataHead.mDataNum, 1u);
    EXPECT_EQ(source.getLink(0), 0);
    ASSERT_TRUE(source.resizeLinks(9));
    // The index is unsigned, so for i = 0 the difference wraps to 0xFFFFF060, and the cast to s16
    // turns that into -4000.
    for (u32 i = 0; i < 9; ++i)
        source.setLink(i, s16(i * 1000 - 4000));
    source.mLinkDataHead.mVersion = 3;

    rLinkData table;
    ASSERT_TRUE(stageLoadFrom(table, stageSaved(source, true)));
    EXPECT_EQ(table.mLinkDataHead.mVersion, 3);
    ASSERT_EQ(table.mLinkDataHead.mDataNum, 9u);
    rLinkDataXml twin;
    ASSERT_TRUE(stageLoadFrom(twin, stageSaved(source, false)));
    for (u32 i = 0; i < 9; ++i) {
        EXPECT_EQ(table.getLink(i), source.getLink(i)) << i;
        EXPECT_EQ(twin.getLink(i), source.getLink(i)) << i;
    }
}

TEST(rLinkData, anEmptyTableDoesNotConvert) {
    rLinkDataXml source;
    ZeMemoryStream out;
    EXPECT_FALSE(source.saveNative(out));
    EXPECT_EQ(out.tell(), 0u);
}

TEST(rLinkData, aCountThatDiffersFromTheLinksOrACutFileFails) {
    rLinkDataXml source;
    ASSERT_TRUE(source.resizeLinks(4));
    source.setLink(3, 12);
    const std::string native = stageSaved(source, true);
    for (size_t length = 0; length < native.size(); ++length) {
        rLinkData table;
        EXPECT_FALSE(stageLoadFrom(table, native.substr(0, length))) << length;
    }
    const std::string document = stageSaved(source, false);
    rLinkDataXml twin;
    ASSERT_TRUE(stageLoadFrom(twin, document));
    for (const char* count : {"3", "5", "0"}) {
        const std::string spoilt = stageReplaced(document, "name=\"mDataNum\" value=\"4\"",
                                                 std::string("name=\"mDataNum\" value=\"") + count + "\"");
        // An empty string would fail to load too, so without this check a replacement that found
        // nothing to replace could pass as a refused count.
        ASSERT_NE(spoilt, "");
        rLinkDataXml table;
        EXPECT_FALSE(stageLoadFrom(table, spoilt)) << count;
        EXPECT_EQ(table.getLink(0), 0);
    }
}

}  // namespace
