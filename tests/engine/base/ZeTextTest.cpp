/*
 * Checks the text handle, which shares a counted record of characters between copies and holds no
 * characters when empty. Record addresses and reference counts show when two texts share and when
 * a change moves one to a record of its own. The last test sends the allocations through its own
 * heap to measure them.
 */
#include "ZeText.h"

#include "ZeHeapAllocator.h"

#include <gtest/gtest.h>

#include <string>

TEST(Text, emptyTextIsANullHandle) {
    ZeText empty("");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_STREQ(empty.c_str(), "");
    ZeText null(nullptr);
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.length(), 0u);
}

TEST(Text, appendKeepsOrReplacesTheRecord) {
    ZeText text("ab");
    const void* record = text.record();
    text.append("");
    EXPECT_EQ(text.record(), record);
    text.append(nullptr);
    EXPECT_EQ(text.record(), record);

    ZeText shared(text);
    EXPECT_EQ(shared.getRefCount(), 2u);
    text.append("c");
    EXPECT_STREQ(text.c_str(), "abc");
    EXPECT_EQ(text.length(), 3u);
    EXPECT_EQ(text.getRefCount(), 1u);
    // `shared` still holds the old record, so its address cannot have been reused for the new one.
    EXPECT_NE(text.record(), record);
    EXPECT_EQ(shared.getRefCount(), 1u);
    EXPECT_STREQ(shared.c_str(), "ab");

    ZeText fresh;
    fresh.append("xy");
    EXPECT_STREQ(fresh.c_str(), "xy");
    EXPECT_EQ(fresh.getRefCount(), 1u);
}

TEST(Text, assignSharesAndReleases) {
    ZeText a("one");
    ZeText b("two");
    b.assign(a);
    EXPECT_EQ(a.record(), b.record());
    EXPECT_EQ(a.getRefCount(), 2u);
    // Assigning a text to itself must neither drop nor add a reference.
    b.assign(b);
    EXPECT_EQ(b.getRefCount(), 2u);
    b.assign("three");
    EXPECT_EQ(a.getRefCount(), 1u);
    EXPECT_STREQ(b.c_str(), "three");
    b.release();
    EXPECT_TRUE(b.isEmpty());
}

TEST(Text, formatCutsAt1023Characters) {
    ZeText text;
    text.format("%s-%d", "id", 42);
    EXPECT_STREQ(text.c_str(), "id-42");
    const std::string longText(2000, 'x');
    text.format("%s", longText.c_str());
    EXPECT_EQ(text.length(), 1023u);
    EXPECT_EQ(std::string(text.c_str()), longText.substr(0, 1023));
}

TEST(Text, concatJoinsTwoTexts) {
    const ZeText joined = ZeText::concat(ZeText("path\\"), ZeText("name"));
    EXPECT_STREQ(joined.c_str(), "path\\name");
    EXPECT_EQ(joined.length(), 9u);
    EXPECT_EQ(joined.getRefCount(), 1u);
}

TEST(Text, recordsComeFromTheTextSlotWithTwelveBytesBesideTheCharacters) {
    ZeHeapAllocator heap("Array", 3, 0x10000);
    ZeAllocator* previous = zeGetSlot(ZeHeapSlot::Text);
    zeSetSlot(ZeHeapSlot::Text, &heap);
    {
        ZeText one("a");
        ZeText five("abcde");
        ZeText joined = ZeText::concat(one, five);
        // Twelve bytes plus the characters: 12 + 1, 12 + 5, and 12 + 6 for the joined text.
        EXPECT_EQ(heap.getSize(const_cast<void*>(one.record())), 13u);
        EXPECT_EQ(heap.getSize(const_cast<void*>(five.record())), 17u);
        EXPECT_EQ(heap.getSize(const_cast<void*>(joined.record())), 18u);
    }
    // The block above ends the texts first, so their records return to this heap before it leaves
    // the slot.
    EXPECT_EQ(heap.getUsedSize(), 0u);
    zeSetSlot(ZeHeapSlot::Text, previous);
}
