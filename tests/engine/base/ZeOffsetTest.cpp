/*
 * Checks that a 32-bit offset stored in a byte image becomes a typed pointer only when the whole
 * run of records fits in the span and the address suits the type. The images are aligned to 8, so
 * a refusal stems from the offset or the count.
 */
#include "ZeOffset.h"

#include <gtest/gtest.h>

namespace {

// A small image: a header with a count and an offset to an array of records.
struct Record {
    u32 mId;
    u32 mValue;
};

struct Header {
    char mMagic[4];
    u32 mCount;
    Off32<Record> mRecords;
};
static_assert(sizeof(Header) == 12);

}  // namespace

TEST(Offset, recordsInsideTheImageResolve) {
    alignas(8) u8 image[12 + 2 * sizeof(Record)] = {'T', 'S', 'T', 0, 2, 0, 0, 0, 16, 0, 0, 0};
    image[16] = 7;
    // The span is 24 bytes long: from 16 on, one 8-byte record ends exactly there, while two would
    // need 32.
    const ZeByteSpan span(image, 12 + 2 * sizeof(Record) - 4);  // the last record is cut short
    Header header;
    ASSERT_TRUE(span.read(0, header));
    EXPECT_EQ(header.mCount, 2u);
    const Record* first = header.mRecords.get(span, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mId, 7u);
    EXPECT_EQ(header.mRecords.get(span, header.mCount), nullptr);
}

TEST(Offset, outOfRangeAndMisalignedOffsetsAreRefused) {
    alignas(8) u8 image[64] = {};
    const ZeByteSpan span(image, sizeof(image));
    struct Case {
        u32 offset;
        u32 count;
        bool resolves;
    };
    // 0xFFFFFFF8 + 8 and 0x20000000 * 8 both wrap to 0 in 32 bits, so a range check done in 32
    // bits would accept them.
    const Case cases[] = {
        {0, 1, true}, {56, 1, true}, {57, 1, false}, {64, 0, true},           {65, 0, false},
        {0, 8, true}, {0, 9, false}, {2, 1, false},  {0xFFFFFFF8u, 1, false}, {0, 0x20000000u, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Off32<Record>(c.offset).get(span, c.count) != nullptr, c.resolves)
            << "offset " << c.offset << " count " << c.count;
    u32 value = 0;
    EXPECT_FALSE(span.read(61, value));
    EXPECT_TRUE(span.sub(60, 8).empty());
    EXPECT_EQ(span.sub(8, 8).data(), image + 8);
}
