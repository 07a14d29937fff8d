/*
 * Checks ZeStreamReader, which reads typed values, strings and blocks from a ZeStream through a
 * small buffer of its own. Reading past the end gives zeros or a short count instead of an error.
 * The tests choose buffers smaller than their data so that values cross refills, and
 * ZeRecordingStream logs the size of each request to show when the reader goes to the stream.
 */
#include "ZeStreamReader.h"
#include "ZeMemoryStream.h"
#include "ZeStreamTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

// Appends the value's bytes in the order the host stores them, so the expected results hold on a
// little-endian machine.
template <class T>
void put(std::vector<u8>& bytes, T value) {
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

}  // namespace

TEST(StreamReader, valuesAreLittleEndianRawBits) {
    std::vector<u8> bytes;
    put<u8>(bytes, 0x81);
    put<u16>(bytes, 0x0302);
    put<u32>(bytes, 0x07060504);
    put<u64>(bytes, 0x0F0E0D0C0B0A0908ull);
    put<s16>(bytes, -2);
    put<s32>(bytes, -300000);
    put<s64>(bytes, -5000000000ll);
    put<f32>(bytes, 1.5f);
    put<f64>(bytes, -2.25);
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    // The values take 41 bytes. The s16 starts at offset 15, so its two bytes come from two
    // different fills of the 16-byte buffer.
    ZeStreamReader reader(stream, 16);
    EXPECT_EQ(reader.readU8(), 0x81);
    EXPECT_EQ(reader.readU16(), 0x0302);
    EXPECT_EQ(reader.readU32(), 0x07060504u);
    EXPECT_EQ(reader.readU64(), 0x0F0E0D0C0B0A0908ull);
    EXPECT_EQ(reader.readS16(), -2);
    EXPECT_EQ(reader.readS32(), -300000);
    EXPECT_EQ(reader.readS64(), -5000000000ll);
    EXPECT_EQ(reader.readF32(), 1.5f);
    EXPECT_EQ(reader.readF64(), -2.25);
    EXPECT_EQ(reader.readU8(), 0);
    EXPECT_EQ(reader.readU32(), 0u);
}

TEST(StreamReader, aRecordCutAtEveryByteReadsExactlyUpToTheCut) {
    std::vector<u8> record;
    put<u32>(record, 0x54534554);
    put<u16>(record, 3);
    put<u8>(record, 1);
    put<f32>(record, 1.25f);
    put<u64>(record, 0x1122334455667788ull);
    for (u32 cut = 0; cut <= record.size(); ++cut) {
        std::vector<u8> bytes(record.begin(), record.begin() + cut);
        ZeMemoryStream stream(bytes.data(), cut, ZeMemoryStream::AccessRead);
        // The 8-byte buffer is smaller than the 19-byte record, and the f32 at offsets 7 to 10
        // crosses its end.
        ZeStreamReader reader(stream, 8);
        // Each value is whole when it ends before the cut; the first one that does not reads 0.
        EXPECT_EQ(reader.readU32(), cut >= 4 ? 0x54534554u : 0u) << "cut " << cut;
        if (cut < 4)
            continue;
        EXPECT_EQ(reader.readU16(), cut >= 6 ? 3 : 0) << "cut " << cut;
        if (cut < 6)
            continue;
        EXPECT_EQ(reader.readU8(), cut >= 7 ? 1 : 0) << "cut " << cut;
        if (cut < 7)
            continue;
        EXPECT_EQ(reader.readF32(), cut >= 11 ? 1.25f : 0.0f) << "cut " << cut;
        if (cut < 11)
            continue;
        EXPECT_EQ(reader.readU64(), cut >= 19 ? 0x1122334455667788ull : 0ull) << "cut " << cut;
    }
}

TEST(StreamReader, aShortReadShrinksLaterRequests) {
    ZeRecordingStream stream(countingBytes(20));
    ZeStreamReader reader(stream, 16);
    for (u32 i = 0; i < 4; ++i)
        reader.readU32();
    EXPECT_EQ(reader.readU32(), 0x13121110u);
    EXPECT_EQ(reader.readU8(), 0);
    // The second request asks for 16 bytes and gets the last 4. From then on the reader asks for 4
    // at a time, and the third request finds the end.
    EXPECT_EQ(stream.mRequests, (std::vector<u32>{16, 16, 4}));
}

TEST(StreamReader, bulkReadsGoStraightToTheStream) {
    ZeRecordingStream stream(countingBytes(100));
    ZeStreamReader reader(stream, 16);
    EXPECT_EQ(reader.readU8(), 0);
    u8 got[100] = {};
    EXPECT_EQ(reader.read(got, 5), 5u);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(reader.read(got, 50), 50u);
    EXPECT_EQ(got[0], 6);
    EXPECT_EQ(got[49], 55);
    // The 50 bytes are made up of 10 left in the buffer and 40 read directly into `got`. The last
    // 16 is the refill, which happens within the same call, before the next value is asked for.
    EXPECT_EQ(stream.mRequests, (std::vector<u32>{16, 40, 16}));
    EXPECT_EQ(reader.readU8(), 56);
    // 57 bytes are used up by now, so only 43 of the 100 are left.
    EXPECT_EQ(reader.read(got, 100), 43u);
    EXPECT_EQ(got[42], 99);
    EXPECT_EQ(reader.read(got, 10), 0u);
}

TEST(StreamReader, stringsAreCutAtTheLimitAndConsumedWhole) {
    std::vector<u8> bytes(600, 's');
    bytes.push_back(0);
    bytes.push_back('Z');
    for (char c : std::string("end"))
        bytes.push_back(u8(c));
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    ZeStreamReader reader(stream);
    char text[512];
    std::memset(text, 'x', sizeof(text));
    // The text is 600 characters long. The first 511 are stored and a terminator is put at index
    // 511, while the other 89 and the zero byte are dropped, so the next read starts at 'Z'.
    EXPECT_EQ(reader.readString(text, 511), 511u);
    EXPECT_EQ(text[510], 's');
    EXPECT_EQ(text[511], '\0');
    EXPECT_EQ(reader.readU8(), 'Z');
    // The last string has no zero byte. The end of the stream ends it.
    EXPECT_EQ(reader.readString(text, 511), 3u);
    EXPECT_STREQ(text, "end");
    EXPECT_EQ(reader.readString(text, 511), 0u);
    EXPECT_STREQ(text, "");
}

TEST(StreamReader, skipAndAlignFollowTheStreamPosition) {
    ZeRecordingStream stream(countingBytes(100));
    ZeStreamReader reader(stream, 16);
    EXPECT_EQ(reader.tell(), 0u);
    reader.readU8();
    reader.readU16();
    EXPECT_EQ(reader.tell(), 3u);
    reader.align(16);
    EXPECT_EQ(reader.tell(), 16u);
    EXPECT_EQ(reader.readU8(), 16);
    reader.align(16);
    EXPECT_EQ(reader.readU8(), 32);
    reader.skip(30);
    EXPECT_EQ(reader.tell(), 63u);
    EXPECT_EQ(reader.readU8(), 63);
    // The position is 64 here, and an alignment of 1 leaves it there.
    reader.align(1);
    EXPECT_EQ(reader.readU8(), 64);
    u8 bulk[20];
    reader.read(bulk, sizeof(bulk));
    EXPECT_EQ(reader.tell(), 85u);
    reader.skip(1000);
    EXPECT_EQ(reader.tell(), 100u);
    EXPECT_EQ(reader.readU8(), 0);
    // At the end of the stream there is no boundary left to reach, so the call only has to return.
    reader.align(64);
}
