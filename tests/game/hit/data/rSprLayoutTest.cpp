/*
 * Tests a layout of sprite items in its binary class and its XML source class. Filled layouts are
 * saved in both forms, reloaded and compared field by field, and shortened or altered files are
 * fed to the same load. Other tests pin down the default values, the difference between clearing
 * an item and creating one, and the shared ownership of an item's text.
 */
#include "rSprLayout.h"
#include "LayoutTestSupport.h"
#include "StageDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

/// A source of three items with every field set, unpublished ones included, and two sharing a text.
void fillLayout(rSprLayoutXml& layout) {
    ASSERT_TRUE(layout.resizeItems(3));
    layout.mSprMapHead.mSprListId = 9;
    layout.mSprMapHead.mReserved = 0xA5;
    for (u32 i = 0; i < 3; ++i) {
        sprMap& item = *layout.getItem(i);
        fillEveryField(item, i + 1);
        // These fields are set by hand after fillEveryField, so that each item also carries
        // distinct values in them: mRotNow, for example, runs 300, 301, 302.
        item.mRotNow = u16(300 + i);
        item.mBaseColor = 0x11223300u + i;
        item.mBasePosHDTV = {s32(i + 1), -s32(i)};
        item.mBaseScaleHDTV = {s32(i + 4), 256};
    }
    // Done after the loop, because fillEveryField gives item 2 values of its own first. The two
    // items then share one text, which must come back as equal strings.
    layout.getItem(2)->mSprStr = layout.getItem(1)->mSprStr;
}

// The fields compared are those that fieldDifference looks at, plus the version and list id from
// the header. An empty string from it means no difference.
void expectSameItems(rSprLayout& a, rSprLayout& b) {
    ASSERT_EQ(a.getItemNum(), b.getItemNum());
    EXPECT_EQ(a.mSprMapHead.mVersion, b.mSprMapHead.mVersion);
    EXPECT_EQ(a.mSprMapHead.mSprListId, b.mSprMapHead.mSprListId);
    for (u32 i = 0; i < a.getItemNum(); ++i)
        EXPECT_EQ(fieldDifference(*a.getItem(i), *b.getItem(i)), "") << i;
}

TEST(rSprLayout, aNewLayoutHoldsNoItemsAndTheBinaryClassWritesNothing) {
    rSprLayout layout;
    EXPECT_EQ(layout.getAttr(), 0x12u);
    EXPECT_STREQ(layout.getExtension(), "sprmap");
    EXPECT_EQ(layout.mSprMapHead.mVersion, 4);
    EXPECT_EQ(layout.getItemNum(), 0u);
    EXPECT_EQ(layout.getItem(0), nullptr);
    // Resizing to zero is refused; unload, further down, is what empties a layout.
    EXPECT_FALSE(layout.resizeItems(0));
    ZeMemoryStream out;
    EXPECT_TRUE(layout.save(out));
    EXPECT_EQ(out.tell(), 0u);
    EXPECT_FALSE(layout.saveNative(out));
    ASSERT_TRUE(layout.resizeItems(2));
    EXPECT_EQ(layout.getItemNum(), 2u);
    EXPECT_EQ(layout.getItem(layout.getItemNum()), nullptr);
    layout.unload();
    EXPECT_EQ(layout.getItem(0), nullptr);
}

TEST(rSprLayout, aDefaultItemAndClearGiveTheDefaults) {
    rSprLayoutXml source;
    EXPECT_EQ(source.getAttr(), 0x0Fu);
    EXPECT_STREQ(source.getExtension(), "sprmap.xml");
    // create makes a single item, which serves as the reference for the defaults.
    ASSERT_TRUE(source.create());
    ASSERT_EQ(source.getItemNum(), 1u);
    sprMap& item = *source.getItem(0);
    EXPECT_TRUE(item.mIsDisp);
    EXPECT_EQ(item.mPrio, 64u);
    EXPECT_EQ(item.mSrcAlpha, 4);
    EXPECT_EQ(item.mDstAlpha, 5);
    EXPECT_EQ(item.mOpAlpha, 0);
    EXPECT_EQ(item.mColor, 0x00FFFFFFu);
    EXPECT_EQ(item.mBaseColor, 0x00FFFFFFu);
    EXPECT_TRUE(item.mSprStr.isEmpty());

    // Clearing gives the same fields but opaque white, where a document's omitted colour reads 0x00FFFFFF.
    sprMap changed;
    // The item is moved away from its defaults first, so that clear has something to undo.
    fillEveryField(changed, 1);
    changed.mRotNow = 5;
    changed.mBaseColor = 1;
    changed.mBasePosHDTV = {3, 4};
    changed.clear();
    EXPECT_EQ(changed.mColor, 0xFFFFFFFFu);
    EXPECT_EQ(changed.mBaseColor, 0xFFFFFFFFu);
    // The colour is the known difference, 0xFFFFFFFF against 0x00FFFFFF, so it is evened out
    // before the rest is compared.
    changed.mColor = item.mColor;
    // mBaseColor still differs between the two, 0xFFFFFFFF against 0x00FFFFFF, so an empty result
    // means fieldDifference does not look at that field. mRotNow and mBasePosHDTV get checks of
    // their own below.
    EXPECT_EQ(fieldDifference(changed, item), "");
    EXPECT_EQ(changed.mRotNow, 0);
    EXPECT_EQ(changed.mBasePosHDTV.mX, 0);
}

TEST(rSprLayout, copyFromSharesTheTextAndClearReleasesIt) {
    sprMap from;
    from.mSprStr = ZeText("title");
    from.mRotNow = 7;
    from.mBaseScaleHDTV = {2, 3};
    from.mPosHDTV = {640, -20};
    sprMap to;
    to.copyFrom(from);
    // The copy points at the same text record instead of duplicating it, hence the count of 2.
    EXPECT_EQ(to.mSprStr.record(), from.mSprStr.record());
    EXPECT_EQ(from.mSprStr.getRefCount(), 2u);
    EXPECT_EQ(to.mRotNow, 7);
    EXPECT_EQ(to.mBaseScaleHDTV.mH, 3);
    EXPECT_EQ(to.mPosHDTV.mY, -20);
    // Clearing gives up one reference; the source item keeps its text.
    to.clear();
    EXPECT_EQ(from.mSprStr.getRefCount(), 1u);
    EXPECT_TRUE(to.mSprStr.isEmpty());
}

TEST(rSprLayout, aLayoutConvertsAndReloadsEqualInBothForms) {
    rSprLayoutXml source;
    EXPECT_EQ(stageSaved(source, true), "") << "no items, no conversion";
    fillLayout(source);
    const std::string native = stageSaved(source, true);
    ASSERT_EQ(native.compare(0, 4, std::string("CVS\0", 4)), 0);
    // The version in the native header, at offset 6, is the same 4 that a new layout has in
    // mSprMapHead.mVersion.
    EXPECT_EQ(stageValueAt<u16>(native, 6), 4);
    rSprLayout layout;
    ASSERT_TRUE(stageLoadFrom(layout, native));
    expectSameItems(source, layout);
    // Item 2 was given the text of item 1, so the reloaded item 2 is checked against the source's
    // item 1.
    EXPECT_STREQ(layout.getItem(2)->mSprStr.c_str(), source.getItem(1)->mSprStr.c_str());

    const std::string document = stageSaved(source, false);
    EXPECT_NE(document.find("name=\"rSprLayout\""), std::string::npos);
    rSprLayoutXml twin;
    ASSERT_TRUE(stageLoadFrom(twin, document));
    expectSameItems(source, twin);
    // Loading into a filled layout must replace the items: three stay three and do not become six.
    ASSERT_TRUE(stageLoadFrom(twin, document)) << "a second load replaces the first";
    EXPECT_EQ(twin.getItemNum(), 3u);
}

TEST(rSprLayout, badFilesFailCleanly) {
    rSprLayoutXml source;
    fillLayout(source);
    const std::string native = stageSaved(source, true);
    const std::string document = stageSaved(source, false);
    for (size_t length = 0; length < native.size(); ++length) {
        rSprLayout layout;
        EXPECT_FALSE(stageLoadFrom(layout, native.substr(0, length))) << length;
    }
    std::string otherVersion = native;
    // Changes the low byte of the version from 4 to 3; an older number is refused too, not
    // converted.
    otherVersion[6] = 3;
    rSprLayout layout;
    EXPECT_FALSE(stageLoadFrom(layout, otherVersion));
    for (size_t length = 0; length < document.size(); ++length) {
        rSprLayoutXml twin;
        // A cut near the end may leave a readable document, so success is allowed as long as there
        // are no more than three items.
        if (stageLoadFrom(twin, document.substr(0, length))) {
            EXPECT_LE(twin.getItemNum(), 3u) << length;
        }
    }
    const std::string withoutItems = stageWithout(document, "<array name=\"mpSprMap\"", "</array>");
    ASSERT_NE(withoutItems, "");
    // The count in the document still says three. The load must fail and leave no items, so that
    // the count and the table stay in step.
    rSprLayoutXml twin;
    EXPECT_FALSE(stageLoadFrom(twin, withoutItems)) << "a count without its items";
    EXPECT_EQ(twin.getItemNum(), 0u);
}

}  // namespace
