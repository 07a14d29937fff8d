/*
 * Checks the fixed-size unit message at byte level: where fields lie and in which order their
 * bytes go, how the header word is packed, and which blocks a receiver accepts. Writes go through
 * a message laid over a Block's bytes, while reads mostly use static getters on the raw pointer,
 * as for a block that has just arrived.
 */
#include "cUnitMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using M = cUnitMessage;

struct Block {
    // Starts as a whole message of zeros, so a byte that reads nonzero was written by the test.
    Block() : mBytes(M::kSize, 0) {}
    // The message writes straight into mBytes, so the Block must outlive it.
    M writer() { return M(mBytes.data()); }
    std::vector<u8> mBytes;
};

TEST(UnitMessageTest, FieldsAreLittleEndianAtTheirOffsets) {
    Block block;
    M message = block.writer();
    message.setU32(36, 0x11223344);
    message.setS16(80, -2);
    message.setF32(92, 1.5f);
    message.setVector(44, {1.0f, -2.0f, 0.25f});
    const u8* bytes = block.mBytes.data();
    EXPECT_EQ(std::vector<u8>(bytes + 36, bytes + 40), (std::vector<u8>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(std::vector<u8>(bytes + 80, bytes + 82), (std::vector<u8>{0xFE, 0xFF}));
    EXPECT_EQ(std::vector<u8>(bytes + 92, bytes + 96), (std::vector<u8>{0x00, 0x00, 0xC0, 0x3F}));
    // The second component of the vector at 44 lies four bytes on, at 48; -2.0f is 0xC0000000,
    // stored lowest byte first.
    EXPECT_EQ(std::vector<u8>(bytes + 48, bytes + 52), (std::vector<u8>{0x00, 0x00, 0x00, 0xC0}));
    EXPECT_EQ(M::getClock(bytes), 0x11223344u);
    EXPECT_EQ(M::getS16(bytes, 80), -2);
    EXPECT_EQ(M::getVector(bytes, 44).z, 0.25f);

    // A field reaching past the block reads 0 and writes nothing.
    message.setU32(M::kSize - 2, 0xFFFFFFFF);
    // Two of the four bytes would still fit, but the write is dropped as a whole.
    EXPECT_EQ(bytes[M::kSize - 2], 0);
    EXPECT_EQ(M::getU32(bytes, M::kSize - 3), 0u);
    EXPECT_EQ(M::getU8(bytes, M::kSize), 0);
}

TEST(UnitMessageTest, HeaderWordCarriesKindReliabilitySubChannelAndMarks) {
    Block block;
    M message = block.writer();
    message.setU32(M::OffHeader, 0xFFFF0003);  // bits outside the fields stay
    message.setHeader(35, 3, true);
    // Kind starts at bit 2, the reliable mark is bit 8 and the sub-channel starts at bit 9. 35,
    // true and 3 give 0x8C + 0x100 + 0x600, so the low half reads 0x078F with the two kept bits.
    EXPECT_EQ(message.getU32(M::OffHeader), 0xFFFF0003u | 35u << 2 | 1u << 8 | 3u << 9);
    EXPECT_EQ(M::getKind(block.mBytes.data()), 35u);
    EXPECT_EQ(M::getSubChannel(block.mBytes.data()), 3u);
    EXPECT_TRUE(M::isReliable(block.mBytes.data()));
    message.setTaken();
    message.setDone();
    EXPECT_TRUE(M::isTaken(block.mBytes.data()));
    EXPECT_TRUE(M::isDone(block.mBytes.data()));
    message.setHeader(0, 0, false);  // a new header clears the receiver's marks
    EXPECT_EQ(message.getU32(M::OffHeader), 0xFFFF0003u);
    message.setU32(M::OffWord40, 0xB5u << 19);
    // 0xB5 is 1011 0101 in binary; the getter keeps the low four bits, 0101, and drops the rest.
    EXPECT_EQ(M::getSenderSlot(block.mBytes.data()), 0x5u);  // only bits 19-22
}

TEST(UnitMessageTest, AcceptsOnlyWholeMessagesOfKnownKindsWithIndicesInRange) {
    const struct {
        const char* mpName;
        u32 mKind;
        u32 mOffset;  // a byte set before the check; 0 for none
        u8 mValue;
        bool mIsAccepted;
    } cases[] = {
        {"movement", 0, 0, 0, true},
        {"kind 4", 4, 0, 0, false},
        {"kind 33", 33, 0, 0, false},
        {"kind 36", 36, 0, 0, false},
        {"kind 63", 63, 0, 0, false},
        {"damage report", 35, 66, 255, true},
        {"damage report player 15", 35, 66, 15, true},
        {"damage report player 16", 35, 66, 16, false},
        {"weapon drop slot 7", 30, 46, 7, true},
        {"weapon drop slot 8", 30, 46, 8, false},
        {"mech weapon slot 7", 32, 48, 7, true},
        {"mech weapon slot 8", 32, 48, 8, false},
        {"shot lock player 16", 5, 148, 16, false},
        {"shot lock player 15", 6, 151, 15, true},
        {"anchor target kind 7", 17, 128, 7, false},
        {"anchor target kind 0", 17, 128, 0, false},
        {"anchor player 16", 17, 132, 16, false},
    };
    for (const auto& row : cases) {
        Block block;
        M message = block.writer();
        message.setHeader(row.mKind, 0, false);
        // Every row starts from a block that is valid for its kind, so that a refusal can only
        // come from the kind itself or from the one byte the row changes.
        for (u32 k = 0; k < 8; ++k)
            message.setU8(156 + k, M::kNone);
        message.setU8(44, 1);                          // weapon drop: the weapon table
        message.setU32(128, row.mKind == 17 ? 6 : 0);  // anchor: a player
        message.setU8(132, 3);
        message.setU8(46, 0);
        message.setU8(66, M::kNone);
        // Written last, to override the defaults above. For kind 17, offset 128 is the low byte of
        // the target kind, so the 6 becomes 7 or 0.
        if (row.mOffset)
            message.setU8(row.mOffset, row.mValue);
        EXPECT_EQ(M::isAcceptable(block.mBytes.data(), M::kSize), row.mIsAccepted) << row.mpName;
    }
    // A message cut at any length, or longer than one, is refused.
    Block block;
    block.writer().setHeader(0, 0, false);
    // The block itself is valid, as the last check shows at the exact size, so these refusals rest
    // on the size alone.
    for (u32 size = 0; size < M::kSize; ++size)
        EXPECT_FALSE(M::isAcceptable(block.mBytes.data(), size)) << size;
    EXPECT_FALSE(M::isAcceptable(block.mBytes.data(), M::kSize + 1));
    EXPECT_FALSE(M::isAcceptable(nullptr, M::kSize));
    EXPECT_TRUE(M::isAcceptable(block.mBytes.data(), M::kSize));
}

}  // namespace
