/*
 * Pins the byte format of the 552-byte game message: where fields lie, how the control word packs
 * its bits, which blocks a receiver accepts, how long a type's body is and how it turns into
 * network order. The tests write through an M laid over a Block's zeroed bytes, then read back
 * with M's static getters or look at the raw bytes, which catches a setter and getter that are
 * wrong in the same way. Layout strings are compared through widths(), which expands them into
 * lists of field sizes.
 */
#include "cNetGameMessage.h"

#include "GamePacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using M = cNetGameMessage;

// writer() hands out a view of mBytes, so the Block must outlive it. Pointers taken from
// mBytes.data() see later writes because the tests do not resize the vector.
struct Block {
    Block() : mBytes(M::kSize, 0) {}
    M writer() { return M(mBytes.data()); }
    std::vector<u8> mBytes;
};

TEST(NetGameMessageTest, FieldsAreLittleEndianAtTheirOffsets) {
    Block block;
    M message = block.writer();
    message.setU32(36, 0x11223344);
    message.setS16(80, -2);
    message.setF32(92, 1.5f);
    message.setVector(44, {1.0f, -2.0f, 0.25f});
    // The raw bytes show the order that the getters alone could not: -2 is 0xFFFE and lies as FE
    // FF, 1.5f is 0x3FC00000 and lies as 00 00 C0 3F, and the vector at 44 has its y, -2.0f, four
    // bytes on at 48.
    const u8* bytes = block.mBytes.data();
    EXPECT_EQ(std::vector<u8>(bytes + 36, bytes + 40), (std::vector<u8>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(std::vector<u8>(bytes + 80, bytes + 82), (std::vector<u8>{0xFE, 0xFF}));
    EXPECT_EQ(std::vector<u8>(bytes + 92, bytes + 96), (std::vector<u8>{0x00, 0x00, 0xC0, 0x3F}));
    EXPECT_EQ(std::vector<u8>(bytes + 48, bytes + 52), (std::vector<u8>{0x00, 0x00, 0x00, 0xC0}));
    EXPECT_EQ(M::getClock(bytes), 0x11223344u);
    EXPECT_EQ(M::getS16(bytes, 80), -2);
    EXPECT_EQ(M::getVector(bytes, 44).z, 0.25f);

    // A field reaching past the block reads 0 and writes nothing.
    message.setU32(M::kSize - 2, 0xFFFFFFFF);
    // Four bytes at kSize - 2 would end two past the block, so the whole write is dropped and the
    // two bytes that would fit stay 0 too. The read at kSize - 3 misses by one byte, and kSize is
    // the first offset outside.
    EXPECT_EQ(bytes[M::kSize - 2], 0);
    EXPECT_EQ(M::getU32(bytes, M::kSize - 3), 0u);
    EXPECT_EQ(M::getU8(bytes, M::kSize), 0);
}

TEST(NetGameMessageTest, HeaderWordCarriesKindReliabilitySubChannelAndMarks) {
    Block block;
    M message = block.writer();
    message.setU32(M::OffHeader, 0xFFFF0003);  // bits outside the fields stay
    message.setHeader(35, 3, true);
    // 35 << 2 is 0x8C, the reliable bit is 0x100 and 3 << 9 is 0x600, together 0x78C. With the
    // bits that stay, the word is 0xFFFF078F.
    EXPECT_EQ(message.getU32(M::OffHeader), 0xFFFF0003u | 35u << 2 | 1u << 8 | 3u << 9);
    EXPECT_EQ(M::getKind(block.mBytes.data()), 35u);
    EXPECT_EQ(M::getSubChannel(block.mBytes.data()), 3u);
    EXPECT_TRUE(M::isReliable(block.mBytes.data()));
    message.setTaken();
    EXPECT_EQ(M::getProcess(block.mBytes.data()), u32(M::ProcessTaken));
    message.setDone();
    EXPECT_EQ(M::getProcess(block.mBytes.data()), u32(M::ProcessDone)) << "processed, no longer taken";
    EXPECT_TRUE(M::isDone(block.mBytes.data()));
    message.setHeader(0, 0, false);  // a new header clears the receiver's marks
    EXPECT_EQ(message.getU32(M::OffHeader), 0xFFFF0003u);
    // 0xB5 is 1011 0101 in binary: its low half, 5, lands in bits 19-22 and its high half in bits
    // 23-26, which getSenderSlot must mask off.
    message.setU32(M::OffWord40, 0xB5u << 19);
    EXPECT_EQ(M::getSenderSlot(block.mBytes.data()), 0x5u);  // only bits 19-22
}

// A row picks a kind and changes at most one byte of the block. Most byte rows sit at the edge of
// a range: player 15 passes and 16 fails, slot 7 passes and 8 fails.
TEST(NetGameMessageTest, AcceptsOnlyWholeMessagesOfKnownKindsWithIndicesInRange) {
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
        // The defaults that follow satisfy the checks of the kinds under test, so a refusal comes
        // from the row's own kind or byte.
        message.setHeader(row.mKind, 0, false);
        for (u32 k = 0; k < 8; ++k)
            message.setU8(156 + k, M::kNone);
        message.setU8(44, 1);                          // weapon drop: the weapon table
        message.setU32(128, row.mKind == 17 ? 6 : 0);  // anchor: a player
        message.setU8(132, 3);
        message.setU8(46, 0);
        message.setU8(66, M::kNone);
        // Set last, because offsets 46, 66, 128 and 132 also get defaults above. A value at 128
        // replaces the low byte of a little-endian word, so the anchor's 6 becomes 7 or 0.
        if (row.mOffset)
            message.setU8(row.mOffset, row.mValue);
        EXPECT_EQ(M::isAcceptable(block.mBytes.data(), M::kSize), row.mIsAccepted) << row.mpName;
    }
    // A message cut at any length, or longer than one, is refused.
    Block block;
    // Kind 0 with a zeroed body is acceptable, as the last check confirms, so the refusals below
    // come from the size or the null pointer alone.
    block.writer().setHeader(0, 0, false);
    for (u32 size = 0; size < M::kSize; ++size)
        EXPECT_FALSE(M::isAcceptable(block.mBytes.data(), size)) << size;
    EXPECT_FALSE(M::isAcceptable(block.mBytes.data(), M::kSize + 1));
    EXPECT_FALSE(M::isAcceptable(nullptr, M::kSize));
    EXPECT_TRUE(M::isAcceptable(block.mBytes.data(), M::kSize));
}

/// The field widths a layout string lists, groups and counts expanded (0 for a byte).
std::vector<u32> widths(const char* layout) {
    // Comparing widths makes "3i" equal to "iii", i equal to f and b equal to c. For example
    // "64(4ci)2i" gives 64 times four 0s and a 4, then two 4s: 322 entries.
    std::vector<u32> out;
    std::string text(layout);
    size_t at = 0;
    // Takes itself as a parameter because a lambda cannot name itself. The nesting levels share
    // `at`: an inner call begins just after its "(" and must leave `at` just after the matching
    // ")".
    auto walk = [&](auto& self, u32 repeat) -> void {
        const size_t start = at;
        size_t end = start;
        for (u32 r = 0; r < repeat; ++r) {
            // A repeated group is read again from its first character on each pass; `end` keeps
            // the place behind it until the passes are over.
            at = start;
            while (at < text.size() && text[at] != ')') {
                u32 n = 0;
                bool counted = false;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    n = n * 10 + u32(text[at++] - '0');
                    counted = true;
                }
                const char item = text[at++];
                // An item without digits counts once.
                if (!counted)
                    n = 1;
                if (item == '(') {
                    self(self, n);
                    continue;
                }
                const u32 width = item == 's' ? 2 : item == 'i' || item == 'f' ? 4 : item == 'q' ? 8 : 0;
                out.insert(out.end(), n, width);
            }
            // Steps over the ")". At the top level this lies one past the text, where nothing
            // reads it any more.
            end = at + 1;
        }
        at = end;
    };
    walk(walk, 1);
    return out;
}

TEST(NetGameMessageTest, TypeTableHoldsEveryTypesDestinationBodyAndLayout) {
    // The body length is listed apart from the layout because it can exceed the sum of the fields:
    // type 7 lists 60 + 4 + 4 + 1 = 69 bytes but has a body of 72, while type 36 has exactly its
    // 9. Type 46 has no fixed layout, since its sub-code chooses one.
    const struct {
        u32 mType;
        u32 mDestination;
        u32 mBody;
        const char* mpLayout;
    } table[] = {
        {0, 0, 60, "3i9f3s2ci"},
        {1, 0, 68, "3i9f3s2cii4c"},
        {2, 0, 68, "3i9f3s2cii4c"},
        {3, 0, 68, "3i9f3s2cii4c"},
        {4, 0, 92, "3i9f3s2cii4c6f"},
        {5, 0, 132, "3i9f3s2cii4c9f2i20c"},
        {6, 0, 132, "3i9f3s2cii4c9f2i20c"},
        {7, 0, 72, "3i9f3s2cii4cc"},
        {8, 0, 72, "3i9f3s2cii4cc"},
        {9, 0, 72, "3i9f3s2cii4cb"},
        {10, 0, 72, "3i9f3s2cii4cb"},
        {11, 0, 80, "3i9f3s2cii4c3s2ci"},
        {12, 0, 68, "3i9f3s2cii4c"},
        {13, 0, 80, "3i9f3s2cii4ci4ci"},
        {14, 0, 72, "3i9f3s2cii4c2s"},
        {15, 0, 80, "3i9f3s2cii4c2ic"},
        {16, 0, 68, "3i9f3s2cii4c"},
        {17, 0, 104, "3i9f3s2cii4c7fi2c"},
        {18, 0, 64, "3i9f3s2cic"},
        {19, 0, 72, "3i9f3s2cii4c2c"},
        {20, 0, 68, "3i9f3s2cii4c"},
        {21, 0, 12, "3i"},
        {22, 0, 12, "3i"},
        {23, 0, 12, "3i"},
        {24, 0, 12, "3i"},
        {25, 0, 12, "3i"},
        {26, 0, 12, "3i"},
        {27, 0, 12, "3i"},
        {28, 0, 16, "3ii"},
        {29, 0, 20, "3i6c"},
        {30, 0, 16, "3i3c"},
        {31, 0, 20, "3i6c"},
        {32, 0, 20, "3i5c"},
        {33, 0, 12, "3i"},
        {34, 0, 84, "3i9f3s2cii4c4f"},
        {35, 0, 36, "3i3f2is2c"},
        {36, 1, 9, "9c"},
        {37, 1, 8, "8c"},
        {38, 1, 10, "9cb"},
        {39, 1, 12, "8ci"},
        {40, 1, 20, "8c3f"},
        {41, 1, 9, "9c"},
        {42, 1, 10, "8cs"},
        {43, 1, 36, "8c6fc"},
        {44, 1, 44, "8c7fi2cb"},
        {45, 1, 28, "8c3fi2c2b"},
        {46, 1, 32, nullptr},
        {47, 1, 520, "64(4ci)2i"},
        {48, 1, 8, "8c"},
        {49, 2, 112, "8cq14i16c4c8c8bb3c"},
        {50, 2, 60, "8i16c6c5b"},
        {51, 2, 288, "fi16f16c16c16c16c16c16i4c16c16c16c16cbbb"},
    };
    // Ties the row count to kTypeNum, so a type added there stops the build until the table has a
    // row for it.
    static_assert(std::size(table) == M::kTypeNum);
    for (const auto& row : table) {
        EXPECT_EQ(M::getBodyLength(row.mType), row.mBody) << row.mType;
        EXPECT_EQ(M::getTypeDestination(row.mType), row.mDestination) << row.mType;
        EXPECT_EQ(M::isCharacterType(row.mType), row.mDestination == 0) << row.mType;
        if (row.mpLayout) {
            EXPECT_EQ(widths(GamePacketLayout::descriptor(row.mType)), widths(row.mpLayout)) << row.mType;
        }
    }
    // The object data's sub-codes 0-5 and 7 choose the 20-byte block's layout; 7 keeps the five words of a
    // movement block's head that fit.
    const char* tails[] = {"c", "ib", "4ib", "4i", "3fisb", "ib", nullptr, "3i2f"};
    // "3i2f" fills the block with 5 times 4 bytes, while a shorter one such as "4ib" describes 17
    // of the 20.
    for (u32 code = 0; code < std::size(tails); ++code) {
        if (tails[code])
            EXPECT_EQ(widths(GamePacketLayout::listTail(code)), widths(tails[code])) << code;
        else
            EXPECT_EQ(GamePacketLayout::listTail(code), nullptr) << code;
    }
    // 8 and 52 are the first codes past the known ones; the lookups answer null, 0 or DestIgnored.
    EXPECT_EQ(GamePacketLayout::listTail(8), nullptr);
    EXPECT_EQ(M::getBodyLength(52), 0u);
    EXPECT_EQ(M::getTypeDestination(52), u32(M::DestIgnored));
}

TEST(NetGameMessageTest, SystemMessagesCarryTheirControlBits) {
    // For type 36 the word is 1 for the destination, 36 << 2 = 0x90, 0x100 for reliable and 4 << 9
    // = 0x800, so 0x991. The next type adds 4 because the type starts at bit 2. Type 49 has
    // destination 2 and sub-kind 5: 2 + 0xC4 + 0x100 + 0xA00 = 0xBC6.
    for (u32 type = 36; type <= 48; ++type)
        EXPECT_EQ(M::getSystemControl(type), 0x991u + 4 * (type - 36)) << type;
    EXPECT_EQ(M::getSystemControl(48), 0x9C1u);
    EXPECT_EQ(M::getSystemControl(49), 0xBC6u);
    EXPECT_EQ(M::getSystemControl(50), 0xBCAu);
    EXPECT_EQ(M::getSystemControl(51), 0xBCEu);
    // Type 35 goes to destination 0 and has no system control word, hence 0.
    EXPECT_EQ(M::getSystemControl(35), 0u);

    Block block;
    M message = block.writer();
    // Bits 12 and up start set, so finding ProcessNew below shows that setControl clears an old
    // state.
    message.setU32(M::OffHeader, 0xFFFFF000u);
    message.setControl(M::DestRule, 50, M::kRuleSubKind, true);
    EXPECT_EQ(message.getU32(M::OffHeader) & 0xFFF, 0xBCAu);
    EXPECT_EQ(M::getDestination(block.mBytes.data()), u32(M::DestRule));
    EXPECT_EQ(M::getProcess(block.mBytes.data()), u32(M::ProcessNew)) << "the sender clears the state";
    message.setDone();
    EXPECT_EQ(M::getProcess(block.mBytes.data()), u32(M::ProcessDone));
}

TEST(NetGameMessageTest, ConversionToTheWireAndBackRestoresEveryType) {
    // The fixed seed makes a failure repeat with the same bytes.
    std::mt19937 random(172);
    for (u32 type = 0; type < M::kTypeNum; ++type) {
        for (u32 code = 0; code < (type == 46 ? 8u : 1u); ++code) {
            if (type == 46 && code == 6)
                continue;
            // The random bytes also fill the places no field covers and the space behind the body,
            // so the final comparison shows that these come back unchanged as well.
            Block block;
            for (u8& byte : block.mBytes)
                byte = u8(random());
            M message = block.writer();
            // Written after the random fill, because the conversion depends on the type in the
            // control word and, for type 46, on the sub-code at body + 8.
            message.setControl(M::getTypeDestination(type), type, 0, false);
            if (type == 46)
                message.setU32(M::kBody + 8, code);
            const std::vector<u8> original = block.mBytes;
            // false converts to network order, true back to host order. A conversion that swapped
            // nothing would pass the round trip, so the control word's low byte is also looked for
            // at the other end of the word.
            ASSERT_TRUE(M::convert(block.mBytes.data(), false)) << type;
            // The control word is big-endian on the wire.
            EXPECT_EQ(block.mBytes[M::OffHeader + 3], original[M::OffHeader]) << type;
            ASSERT_TRUE(M::convert(block.mBytes.data(), true)) << type;
            EXPECT_EQ(block.mBytes, original) << type << " sub-code " << code;
        }
    }
    // A character message's key seed is big-endian on the wire; a type past the table converts nothing.
    Block block;
    M message = block.writer();
    message.setControl(0, 21, 0, false);
    // Lies as 04 03 02 01 in the host-order block, from byte 32 where the body starts.
    message.setU32(M::kBody, 0x01020304);
    ASSERT_TRUE(M::convert(block.mBytes.data(), false));
    EXPECT_EQ(std::vector<u8>(block.mBytes.begin() + 32, block.mBytes.begin() + 36),
              (std::vector<u8>{1, 2, 3, 4}));
    Block unknown;
    // 52 is one past the last type. The block stays untouched, control word included, which is why
    // queueReceived swaps that word itself when convert fails.
    unknown.writer().setControl(0, 52, 0, false);
    const std::vector<u8> before = unknown.mBytes;
    EXPECT_FALSE(M::convert(unknown.mBytes.data(), false));
    EXPECT_EQ(unknown.mBytes, before);
    // Sub-code 7's block is five big-endian words; sub-code 6 has no block.
    Block subCode7;
    // The sub-code sits at body + 8 and the block follows at body + 12, so the five words reach
    // exactly to the end of the 32-byte body.
    subCode7.writer().setControl(1, 46, 4, true);
    subCode7.writer().setU32(M::kBody + 8, 7);
    for (u32 i = 0; i < 5; ++i)
        subCode7.writer().setU32(M::kBody + 12 + 4 * i, 0x01020304 + i);
    ASSERT_TRUE(M::convert(subCode7.mBytes.data(), false));
    for (u32 i = 0; i < 5; ++i) {
        const u8* word = subCode7.mBytes.data() + M::kBody + 12 + 4 * i;
        EXPECT_EQ(std::vector<u8>(word, word + 4), (std::vector<u8>{1, 2, 3, u8(4 + i)})) << i;
    }
    Block subCode6;
    subCode6.writer().setControl(1, 46, 4, true);
    subCode6.writer().setU32(M::kBody + 8, 6);
    EXPECT_FALSE(M::convert(subCode6.mBytes.data(), false)) << "sub-code 6 has no block";
}

}  // namespace
