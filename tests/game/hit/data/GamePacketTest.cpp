/*
 * Checks the conversion of game packets between the program's byte order and the network's. The
 * lower tests run `convertByLayout` on short descriptors, where letters stand for field widths,
 * and compare with bytes reversed by hand. The upper ones run `convertGamePacket` on packets from
 * `buildGamePacket`, first sending and then receiving, and expect the original back. Records sit
 * inside a `Fenced` buffer wherever a write past the end has to show.
 */
#include "GamePacket.h"
#include "GamePacketBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace L = GamePacketLayout;

constexpr u8 kGuardByte = 0xA5;
// Wider than the widest field of 8 bytes, so a field that starts inside the record and runs over
// its end still lands in the guard.
constexpr u32 kGuard = 16;

// Takes one draw per byte from the caller's generator, so adding or reordering calls in a test
// changes the data that follows.
std::vector<u8> randomBytes(u32 size, ZeRandom& random) {
    std::vector<u8> bytes(size);
    for (u8& byte : bytes)
        byte = u8(random.next());
    return bytes;
}

/// Bytes with guard bytes on both sides, so that a write outside the record shows.
struct Fenced {
    // The whole buffer starts as guard bytes and the record is copied over its middle. An empty
    // record still gets a valid address between the two guards.
    explicit Fenced(const std::vector<u8>& bytes) : mBytes(bytes.size() + 2 * kGuard, kGuardByte) {
        std::copy(bytes.begin(), bytes.end(), mBytes.begin() + kGuard);
    }
    u8* data() { return mBytes.data() + kGuard; }
    u32 size() const { return u32(mBytes.size() - 2 * kGuard); }
    // A copy of the record without its guards, for comparing with an expected vector.
    std::vector<u8> inner() const { return {mBytes.begin() + kGuard, mBytes.end() - kGuard}; }
    bool guardsIntact() const {
        return std::all_of(mBytes.begin(), mBytes.begin() + kGuard, [](u8 b) { return b == kGuardByte; }) &&
               std::all_of(mBytes.end() - kGuard, mBytes.end(), [](u8 b) { return b == kGuardByte; });
    }

    std::vector<u8> mBytes;
};

/// What the walk covers of a record of `size` bytes: the answer's offset, or -1 for null.
s64 covered(const char* descriptor, u32 size, u32 repeat = 1, const char** descriptorEnd = nullptr) {
    // The contents do not matter here, just how far the walk gets. -1 marks a failed walk and
    // stays apart from 0, which is a walk that succeeded without covering a byte.
    std::vector<u8> bytes(size);
    const u8* end = convertByLayout(bytes.data(), bytes.data() + size, descriptor, repeat, descriptorEnd);
    return end ? end - bytes.data() : -1;
}

/// `bytes` with the fields of the given widths at the given offsets reversed.
std::vector<u8> reversedAt(std::vector<u8> bytes, std::initializer_list<std::pair<u32, u32>> fields) {
    for (const auto& [offset, width] : fields)
        std::reverse(bytes.begin() + offset, bytes.begin() + offset + width);
    return bytes;
}

}  // namespace

TEST(GamePacket, everyTypesLayoutCoversAtMostItsBodyAndTheKnownTypesTheirExactBytes) {
    for (u32 type = 0; type < L::kTypeNum; ++type) {
        SCOPED_TRACE(type);
        const u32 body = L::bodyLength(type);
        // The list type has a fixed body length but no single descriptor, because the layout of
        // its tail depends on the count in the packet.
        if (type == L::kListType) {
            EXPECT_EQ(L::descriptor(type), nullptr);
            EXPECT_EQ(body, L::kListEnd - L::kBody);
            continue;
        }
        ASSERT_NE(L::descriptor(type), nullptr);
        // The buffer is exactly as long as the body, so a layout that needed more would fail here
        // with -1.
        const s64 bytes = covered(L::descriptor(type), body);
        EXPECT_GE(bytes, 0) << L::descriptor(type);
        EXPECT_LE(bytes, s64(body));
        EXPECT_GT(bytes, s64(body) - 4) << "only the record's alignment is left unread";
    }
    // Type 7 reads 69 of its 72 bytes and leaves 3 for alignment, the most the check above
    // permits; type 47 reads its 520 in full.
    const struct {
        u32 mType;
        s64 mCovered;
        u32 mBody;
    } exact[] = {{7, 69, 72}, {8, 69, 72}, {9, 69, 72}, {10, 69, 72}, {51, 287, 288}, {47, 520, 520}};
    for (const auto& c : exact) {
        EXPECT_EQ(L::bodyLength(c.mType), c.mBody) << c.mType;
        EXPECT_EQ(covered(L::descriptor(c.mType), c.mBody), c.mCovered) << c.mType;
    }
    for (u32 count = 0; count < L::kListCountNum; ++count) {
        if (count == 6)
            continue;
        const s64 bytes = covered(L::listTail(count), L::kListEnd - L::kListTail);
        EXPECT_GE(bytes, 1) << count;
        EXPECT_LE(bytes, s64(L::kListEnd - L::kListTail)) << count;
    }
    // Count 6 has no tail; count 7's five words fill the tail exactly.
    EXPECT_EQ(L::listTail(6), nullptr);
    EXPECT_EQ(covered(L::listTail(7), L::kListEnd - L::kListTail), s64(L::kListEnd - L::kListTail));
    // One past the last count or type must answer null or 0, as the packet's own numbers are
    // looked up here.
    EXPECT_EQ(L::listTail(L::kListCountNum), nullptr);
    EXPECT_EQ(L::descriptor(L::kTypeNum), nullptr);
    EXPECT_EQ(L::bodyLength(L::kTypeNum), 0u);
}

TEST(GamePacket, fieldsReverseOneByOneAndSkippedBytesStay) {
    ZeRandom random(3);
    // Longer than the 18 bytes of the longest case, so the bytes after each layout are seen to
    // stay as well.
    const std::vector<u8> bytes = randomBytes(32, random);
    // Fields follow each other without padding: in "isci" the last word starts at 4 + 2 + 1 = 7.
    // Blanks and unknown letters take no bytes, and a count of 0 drops its field or group. In
    // "2(c2(s)i)" one pass takes 1 + 4 + 4 = 9 bytes, so the second pass has its fields at 10, 12
    // and 14.
    const struct {
        const char* mDescriptor;
        std::vector<std::pair<u32, u32>> mFields;
        s64 mCovered;
    } cases[] = {
        {"3i", {{0, 4}, {4, 4}, {8, 4}}, 12},
        {"f", {{0, 4}}, 4},
        {"s2s", {{0, 2}, {2, 2}, {4, 2}}, 6},
        {"dq", {{0, 8}, {8, 8}}, 16},
        {"bcs", {{2, 2}}, 4},
        {"4c i", {{4, 4}}, 8},
        {"i s  c i", {{0, 4}, {4, 2}, {7, 4}}, 11},
        {"isci", {{0, 4}, {4, 2}, {7, 4}}, 11},
        {"x?i", {{0, 4}}, 4},
        {"0i2c0(s)i", {{2, 4}}, 6},
        {"2(c2(s)i)", {{1, 2}, {3, 2}, {5, 4}, {10, 2}, {12, 2}, {14, 4}}, 18},
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDescriptor);
        std::vector<u8> record = bytes;
        const u8* end =
            convertByLayout(record.data(), record.data() + record.size(), c.mDescriptor, 1, nullptr);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end - record.data(), c.mCovered);
        std::vector<u8> expected = bytes;
        for (const auto& [offset, width] : c.mFields)
            std::reverse(expected.begin() + offset, expected.begin() + offset + width);
        EXPECT_EQ(record, expected);
        // Reversing is its own inverse.
        convertByLayout(record.data(), record.data() + record.size(), c.mDescriptor, 1, nullptr);
        EXPECT_EQ(record, bytes);
    }
}

TEST(GamePacket, theBigListLayoutConverts520BytesGroupByGroup) {
    ZeRandom random(47);
    const std::vector<u8> bytes = randomBytes(L::bodyLength(47), random);
    std::vector<u8> record = bytes;
    const char* descriptorEnd = nullptr;
    const u8* end =
        convertByLayout(record.data(), record.data() + record.size(), L::descriptor(47), 1, &descriptorEnd);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end - record.data(), 520);
    // The walk used up the whole descriptor and did not stop at a stray bracket.
    EXPECT_EQ(*descriptorEnd, '\0');
    std::vector<u8> expected = bytes;
    // In each of the 64 groups the first 4 bytes stay and the word after them is reversed. That
    // makes 512 bytes, and two single words complete the 520.
    for (u32 group = 0; group < 64; ++group)
        std::reverse(expected.begin() + group * 8 + 4, expected.begin() + group * 8 + 8);
    expected = reversedAt(expected, {{512, 4}, {516, 4}});
    EXPECT_EQ(record, expected);
}

// A closing bracket without an opening one ends the walk, and the reported position is just after
// it. In "i2(s))b" the first bracket closes the inner group and the second ends the walk, leaving
// "b". A group left open, as in "2(i", ends with the string and still repeats: 2 * 4 = 8 bytes.
// With a repeat of 0 no byte is covered, but the position must still be found.
TEST(GamePacket, theWalkReportsWhereTheGroupThatEndedItCloses) {
    const struct {
        const char* mDescriptor;
        u32 mRepeat;
        s64 mCovered;
        const char* mRest;  // the descriptor after the reported position
    } cases[] = {
        {"ii)c", 1, 8, "c"}, {"ii)c", 3, 24, "c"},       {"i2(s))b", 1, 8, "b"},
        {"(i)", 0, 0, ""},   {"i)s", 0, 0, "s"},         {"3i", 2, 24, ""},
        {"c", 32, 32, ""},   {"()", 4000000000u, 0, ""}, {"2(i", 1, 8, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mDescriptor << " x" << c.mRepeat);
        const char* rest = nullptr;
        EXPECT_EQ(covered(c.mDescriptor, 32, c.mRepeat, &rest), c.mCovered);
        ASSERT_NE(rest, nullptr);
        EXPECT_STREQ(rest, c.mRest);
    }
    // Repeating a layout is the same as a counted group of it.
    ZeRandom random(9);
    // Five passes of 4 + 2 + 1 bytes use 35 of the 40.
    const std::vector<u8> bytes = randomBytes(40, random);
    std::vector<u8> repeated = bytes, grouped = bytes;
    convertByLayout(repeated.data(), repeated.data() + 40, "isc", 5, nullptr);
    convertByLayout(grouped.data(), grouped.data() + 40, "5(isc)", 1, nullptr);
    EXPECT_EQ(repeated, grouped);
}

// A failed walk does not undo itself: the fields before the one that crosses stay reversed. With
// "3i" and 10 bytes, the words at 0 and 4 are converted and the one at 8 would need 12. Skipped
// bytes count too: "ii9c" needs 17 of 16.
TEST(GamePacket, aFieldThatWouldCrossTheEndIsLeftAndTheWalkFails) {
    ZeRandom random(5);
    const struct {
        const char* mDescriptor;
        u32 mEnd;
        std::vector<std::pair<u32, u32>> mConverted;
    } cases[] = {
        {"3i", 10, {{0, 4}, {4, 4}}},
        {"i2s", 7, {{0, 4}, {4, 2}}},
        {"c q", 8, {}},
        {"2(si)i", 14, {{0, 2}, {2, 4}, {6, 2}, {8, 4}}},
        {"ii9c", 16, {{0, 4}, {4, 4}}},
        {"d", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDescriptor);
        // Exactly as long as the given end, so the guard begins right where the walk must stop.
        const std::vector<u8> bytes = randomBytes(c.mEnd, random);
        Fenced record(bytes);
        EXPECT_EQ(convertByLayout(record.data(), record.data() + c.mEnd, c.mDescriptor, 1, nullptr), nullptr);
        std::vector<u8> expected = bytes;
        for (const auto& [offset, width] : c.mConverted)
            std::reverse(expected.begin() + offset, expected.begin() + offset + width);
        EXPECT_EQ(record.inner(), expected);
        EXPECT_TRUE(record.guardsIntact());
    }
}

TEST(GamePacket, eightByteFieldsSwapLikeTheirDescriptor) {
    ZeRandom random(64);
    const std::vector<u8> bytes = randomBytes(24, random);
    std::vector<u8> swapped = bytes, described = bytes;
    // The count is in fields, not bytes, and the answer is the position after the last one: 3 * 8
    // = 24.
    EXPECT_EQ(swapBytes64(swapped.data(), 3), swapped.data() + 24);
    EXPECT_EQ(convertByLayout(described.data(), described.data() + 24, "dqd", 1, nullptr),
              described.data() + 24);
    EXPECT_EQ(swapped, described);
    // Compared with a plain reversal too, since the two functions could agree and both be wrong.
    EXPECT_EQ(swapped, reversedAt(bytes, {{0, 8}, {8, 8}, {16, 8}}));
    EXPECT_EQ(swapBytes64(swapped.data(), 0), swapped.data());
}

TEST(GamePacket, sendingThenReceivingGivesEveryTypeBack) {
    ZeRandom random(2006);
    for (u32 type = 0; type < L::kTypeNum; ++type) {
        // Just the list type has a count, so the other types get a single pass.
        const u32 counts = type == L::kListType ? L::kListCountNum : 1;
        for (u32 count = 0; count < counts; ++count) {
            // A count without a tail is refused by the conversion and has no round trip to check.
            if (type == L::kListType && !L::listTail(count))
                continue;
            SCOPED_TRACE(testing::Message() << "type " << type << " count " << count);
            const std::vector<u8> packet = buildGamePacket(type, random, count);
            Fenced record(packet);
            ASSERT_TRUE(convertGamePacket(record.data(), record.size(), PacketSending));
            // The header is the network layer's own; the type word travels most significant byte first.
            EXPECT_TRUE(std::equal(packet.begin(), packet.begin() + 24, record.data()));
            // In the program's order the type sits in bits 2 to 7 of byte 24, the lowest of the
            // word. Reversing the word moves that byte to 27.
            EXPECT_EQ(L::typeOf(u32(record.data()[27])), type);
            ASSERT_TRUE(convertGamePacket(record.data(), record.size(), PacketReceived));
            EXPECT_EQ(record.inner(), packet);
            EXPECT_TRUE(record.guardsIntact());
        }
    }
}

TEST(GamePacket, aSentPacketHasItsHeadAndBodyConvertedByItsTypesLayout) {
    ZeRandom random(12);
    for (const u32 type : {0u, 21u, 47u, 51u}) {
        SCOPED_TRACE(type);
        const std::vector<u8> packet = buildGamePacket(type, random);
        std::vector<u8> expected = reversedAt(packet, {{24, 4}});
        // Built with `convertByLayout`, which the tests above check by hand. What is tested here
        // is that the packet function reverses the type word, then picks this type's layout and
        // applies it to the body.
        convertByLayout(expected.data() + L::kBody, expected.data() + expected.size(), L::descriptor(type), 1,
                        nullptr);
        std::vector<u8> sent = packet;
        ASSERT_TRUE(convertGamePacket(sent.data(), u32(sent.size()), PacketSending));
        EXPECT_EQ(sent, expected);
    }
}

TEST(GamePacket, theListTypesTailFollowsItsCountInBothDirections) {
    ZeRandom random(46);
    for (u32 count = 0; count < L::kListCountNum; ++count) {
        if (!L::listTail(count))
            continue;
        SCOPED_TRACE(count);
        const std::vector<u8> packet = buildGamePacket(L::kListType, random, count);
        // The type word and the count are reversed and the tail from 44 to 64 follows its own
        // layout. The bytes from 28 to 39 are expected to stay as they are.
        std::vector<u8> expected = reversedAt(packet, {{24, 4}, {40, 4}});
        convertByLayout(expected.data() + 44, expected.data() + 64, L::listTail(count), 1, nullptr);
        // Sending reads the count before converting it.
        std::vector<u8> sent = packet;
        ASSERT_TRUE(convertGamePacket(sent.data(), u32(sent.size()), PacketSending));
        EXPECT_EQ(sent, expected);
        // The count's lowest byte ends up last, as the word travels most significant byte first.
        EXPECT_EQ(sent[43], count);
        // Receiving reads it after: the same tail layout takes the packet back.
        ASSERT_TRUE(convertGamePacket(sent.data(), u32(sent.size()), PacketReceived));
        EXPECT_EQ(sent, packet);
    }
}

TEST(GamePacket, packetsWithoutALayoutOrTooShortAreRefusedUnchanged) {
    ZeRandom random(52);
    const std::vector<u8> good = buildGamePacket(12, random);
    // Replaces the six type bits and keeps the two below them and the length. Six bits reach 63,
    // so 52 and 63 are the first and last types without a layout.
    auto withType = [&](u32 type) {
        std::vector<u8> packet = good;
        packet[24] = u8((packet[24] & 0x3) | type << 2);
        return packet;
    };
    std::vector<u8> badCount = buildGamePacket(L::kListType, random, 6);
    std::vector<u8> pastCounts = buildGamePacket(L::kListType, random, 8);
    // Its bytes are 0, 0, 0, 1. Read in the wrong order that is a count of 1, which has a tail, so
    // this case fails if the count is read before or after its conversion in the wrong direction.
    std::vector<u8> hugeCount = buildGamePacket(L::kListType, random, 0x01000000);
    // The builder makes packets exactly as long as needed, so dropping one byte is the smallest
    // shortage there is.
    std::vector<u8> oneShort = good;
    oneShort.pop_back();
    std::vector<u8> listShort = buildGamePacket(L::kListType, random, 3);
    listShort.pop_back();
    const struct {
        const char* mWhat;
        std::vector<u8> mPacket;
        u32 mDirection;
    } cases[] = {
        {"type 52", withType(52), PacketSending},
        {"type 63", withType(63), PacketSending},
        {"list count 6", badCount, PacketSending},
        {"list count 8", pastCounts, PacketSending},
        {"list count 2^24", hugeCount, PacketSending},
        {"one byte short", oneShort, PacketSending},
        {"a list packet one byte short", listShort, PacketSending},
        {"only the header", std::vector<u8>(good.begin(), good.begin() + 24), PacketSending},
        {"an unknown direction", good, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // Each packet is tried as sent and as received. The case with the unknown direction keeps
        // its 2 in both passes.
        for (const u32 received : {0u, 1u}) {
            std::vector<u8> packet = c.mPacket;
            u32 direction = c.mDirection;
            if (received && direction == PacketSending) {
                // The same packet as it arrives: its type word and count in network order.
                if (packet.size() >= 28)
                    std::reverse(packet.begin() + 24, packet.begin() + 28);
                if (packet.size() >= 44)
                    std::reverse(packet.begin() + 40, packet.begin() + 44);
                direction = PacketReceived;
            }
            // Taken after the words were turned to network order, as this is the packet the
            // function gets to see. A refusal must come before the first write, unlike the walk,
            // which leaves its earlier fields converted.
            const std::vector<u8> before = packet;
            Fenced record(packet);
            EXPECT_FALSE(convertGamePacket(record.data(), record.size(), direction)) << received;
            EXPECT_EQ(record.inner(), before) << received;
            EXPECT_TRUE(record.guardsIntact());
        }
    }
    EXPECT_FALSE(convertGamePacket(nullptr, 100, PacketReceived));
    // The accepted counterpart of the packet that is one byte short, which fixes the limit from
    // both sides.
    std::vector<u8> exact = good;
    EXPECT_TRUE(convertGamePacket(exact.data(), u32(exact.size()), PacketSending)) << "exactly its length";
}

TEST(GamePacket, receivedPacketsOfAnyLengthAndContentStayInsideAndRoundTrip) {
    ZeRandom random(400);
    u32 accepted = 0;
    // 401 sizes with 4 trials make 1604 packets. Type 47, with its body of 520 bytes, never fits
    // into these.
    for (u32 size = 0; size <= 400; ++size) {
        for (u32 trial = 0; trial < 4; ++trial) {
            SCOPED_TRACE(testing::Message() << size << " bytes, trial " << trial);
            std::vector<u8> packet = randomBytes(size, random);
            // Half the trials carry a type with a layout, and list packets a count with a tail.
            if (trial & 1 && size > 27)
                packet[27] = u8((packet[27] & 0x3) | (random.next() % L::kTypeNum) << 2);
            // The packet is in network order, so the three high bytes come first and the small
            // count goes into byte 43. It runs from 0 to 7 and so includes 6, which has no tail.
            if (trial & 2 && size > 43) {
                std::memset(packet.data() + 40, 0, 3);
                packet[43] = u8(random.next() % 8);
            }
            Fenced record(packet);
            // An accepted packet is sent back at once and a refused one must not have changed, so
            // the same comparison with `packet` holds for both.
            if (convertGamePacket(record.data(), record.size(), PacketReceived)) {
                ++accepted;
                EXPECT_TRUE(convertGamePacket(record.data(), record.size(), PacketSending));
            }
            EXPECT_EQ(record.inner(), packet);
            EXPECT_TRUE(record.guardsIntact());
        }
    }
    // Without this the test would also pass if the function refused whatever it was given.
    EXPECT_GT(accepted, 400u) << "the table reaches accepted packets too";
}
