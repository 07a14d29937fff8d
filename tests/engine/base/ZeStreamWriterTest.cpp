/*
 * Checks the buffered writer by comparing the bytes it leaves in a memory stream or a file with
 * values worked out by hand. Data collects in the writer's buffer first, so several checks set the
 * writer's position against the stream's, which lags by what is still buffered. Object references
 * go out as four-byte words that are filled in once the object's position is known, in the buffer
 * or, after a flush, in the stream. The bytes are compared after a flush or the writer's
 * destruction, since until then the tail may be missing.
 */
#include "ZeStreamWriter.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeMemoryStream.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Copies the word out because offsets such as 10 and 22 are not multiples of four, where a direct
// u32 read would be misaligned. The caller must make sure that four bytes follow the offset.
u32 wordAt(const u8* bytes, u32 offset) {
    u32 value = 0;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

// A writer over a zeroed caller buffer.
class WriterTest : public testing::Test {
protected:
    u8 mBytes[256] = {};
    ZeMemoryStream mStream{mBytes, sizeof(mBytes)};
};

TEST_F(WriterTest, valuesAreLittleEndianAndFlushedAtTheEnd) {
    {
        ZeStreamWriter writer(mStream, 16, 16);
        writer.writeU8(0x81);
        writer.writeU16(0x0302);
        writer.writeU32(0x07060504);
        writer.writeU64(0x0F0E0D0C0B0A0908ull);
        EXPECT_EQ(writer.tell(), 15u);
        EXPECT_EQ(mStream.tell(), 0u);
        // With 15 of the 16 bytes used, two more do not fit, so the 15 go to the stream first and
        // the value starts a fresh buffer.
        writer.writeS16(-2);
        EXPECT_EQ(mStream.tell(), 15u);
        writer.writeS32(-3);
        writer.writeS64(-4);
        writer.writeF32(1.5f);
        writer.writeF64(-2.25);
        writer.writeString("ab");
        // A null string is written like an empty one, as a lone terminator: "ab" ends at 42, this
        // at 43, and the alignment pads to 48.
        writer.writeString(nullptr);
        writer.align(8);
        EXPECT_EQ(writer.tell(), 48u);
        EXPECT_EQ(writer.getSize(), sizeof(mBytes));
    }
    // Leaving the block destroyed the writer, which flushed the remainder.
    EXPECT_EQ(mStream.tell(), 48u);
    const u8 expected[] = {0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                           0x0D, 0x0E, 0x0F, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF,
                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x00, 0x02, 0xC0, 'a',  'b',  0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(mBytes, expected, sizeof(expected)));
}

TEST_F(WriterTest, smallBlocksAreBufferedAndLargeOnesGoStraightThrough) {
    ZeStreamWriter writer(mStream, 16, 16);
    const std::vector<u8> block(40, 0x5A);
    EXPECT_EQ(writer.write(block.data(), 10), 10u);
    EXPECT_EQ(mStream.tell(), 0u);
    // 10 + 6 would fill the buffer exactly, and that already sends the first 10 bytes out.
    EXPECT_EQ(writer.write(block.data(), 6), 6u);
    EXPECT_EQ(mStream.tell(), 10u);
    // A block larger than the buffer pushes out the 6 waiting bytes and then goes straight to the
    // stream: 10 + 6 + 40 = 56.
    EXPECT_EQ(writer.write(block.data(), 40), 40u);
    EXPECT_EQ(mStream.tell(), 56u);
    EXPECT_EQ(writer.tell(), 56u);
    writer.seek(0, ZeStream::OriginBegin);
    EXPECT_EQ(writer.tell(), 0u);
}

TEST_F(WriterTest, aForwardReferenceIsPatchedInTheBuffer) {
    int a = 0;
    ZeStreamWriter writer(mStream, 64, 16);
    EXPECT_TRUE(writer.writeObjectRef(&a));
    writer.write("123456", 6);
    EXPECT_TRUE(writer.resolveObjectRef(&a));
    // The position from the first call, 10, stands, and the next reference writes it at once.
    EXPECT_FALSE(writer.resolveObjectRef(&a));
    EXPECT_TRUE(writer.writeObjectRef(&a));
    EXPECT_TRUE(writer.writeObjectRef(nullptr));
    EXPECT_FALSE(writer.resolveObjectRef(nullptr));
    writer.flush();
    EXPECT_EQ(wordAt(mBytes, 0), 10u);
    EXPECT_EQ(wordAt(mBytes, 10), 10u);
    EXPECT_EQ(wordAt(mBytes, 14), 0u);
}

TEST_F(WriterTest, aFlushedReferenceIsPatchedBySeekingBackAndForth) {
    int a = 0;
    ZeStreamWriter writer(mStream, 16, 16);
    writer.writeU32(0xAAAAAAAA);
    writer.writeObjectRef(&a);
    const std::vector<u8> block(40, 0x11);
    writer.write(block.data(), 40);
    writer.writeU8(0x22);
    const u32 end = writer.tell();
    // Past 8 means that the reference word at bytes 4 to 7 has left the buffer, so the patch has
    // to go through the stream.
    EXPECT_GT(mStream.tell(), 8u);
    EXPECT_TRUE(writer.resolveObjectRef(&a));
    // The position must return to 49 (4 + 4 + 40 + 1), or the next byte would land beside the
    // patched word.
    EXPECT_EQ(writer.tell(), end);
    writer.writeU8(0x33);
    writer.flush();
    EXPECT_EQ(wordAt(mBytes, 0), 0xAAAAAAAAu);
    EXPECT_EQ(wordAt(mBytes, 4), end);
    EXPECT_EQ(mBytes[8], 0x11);
    EXPECT_EQ(mBytes[end - 1], 0x22);
    EXPECT_EQ(mBytes[end], 0x33);
}

TEST(StreamWriter, aFlushedReferenceInAFileIsPatched) {
    ZeTestFolder folder;
    const std::string path = folder.file("refs.bin");
    int a = 0;
    {
        // Declared in this order so that the writer is destroyed first and can flush while the
        // stream and the file still exist.
        ZeFile file(path.c_str(), ZeFile::ModeWrite);
        ZeFileStream stream(&file);
        ZeStreamWriter writer(stream, 16, 16);
        writer.writeObjectRef(&a);
        const std::vector<u8> block(100, 0x11);
        writer.write(block.data(), 100);
        EXPECT_TRUE(writer.resolveObjectRef(&a));
        writer.writeU32(0xBBBBBBBB);
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 108u);
    EXPECT_EQ(wordAt(bytes.data(), 0), 104u);
    EXPECT_EQ(bytes[4], 0x11);
    EXPECT_EQ(wordAt(bytes.data(), 104), 0xBBBBBBBBu);
}

TEST_F(WriterTest, scopesMeasureBlocksAndHideOuterEntries) {
    int a = 0;
    int block = 0;
    int b = 0;
    ZeStreamWriter writer(mStream, 128, 16);
    writer.writeObjectRef(&a);  // 0
    writer.writeU32(0);         // 4
    EXPECT_TRUE(writer.resolveObjectRef(&a));

    // Pending references in the scope are patched with distances from its base: 22 - 8 = 14 for a,
    // 26 - 8 = 18 for the block.
    EXPECT_TRUE(writer.pushScope());  // base 8
    EXPECT_EQ(writer.getScopeDepth(), 1u);
    writer.writeObjectRef(&block);  // 8: the block's length
    writer.writeObjectRef(&a);      // 12: a is not known in here
    writer.write("abcdef", 6);
    EXPECT_TRUE(writer.resolveObjectRef(&a));  // 22
    // Never referenced: recorded at its absolute position, and written so afterwards.
    EXPECT_TRUE(writer.resolveObjectRef(&b));  // 22
    writer.writeObjectRef(&b);                 // 22
    EXPECT_TRUE(writer.resolveObjectRef(&block));
    writer.popScope();
    EXPECT_EQ(writer.getScopeDepth(), 0u);

    writer.writeObjectRef(&a);  // 26: the outer entry again
    // With b unknown again and not resolved afterwards, its word stays 0.
    writer.writeObjectRef(&b);  // 30: the inner entries are gone
    writer.popScope();
    EXPECT_EQ(writer.getScopeDepth(), 0u);
    writer.flush();
    EXPECT_EQ(wordAt(mBytes, 0), 8u);
    EXPECT_EQ(wordAt(mBytes, 8), 18u);
    EXPECT_EQ(wordAt(mBytes, 12), 14u);
    EXPECT_EQ(wordAt(mBytes, 22), 22u);
    EXPECT_EQ(wordAt(mBytes, 26), 8u);
    EXPECT_EQ(wordAt(mBytes, 30), 0u);
}

TEST_F(WriterTest, everyPendingReferenceOfAnObjectIsPatched) {
    int a = 0;
    ZeStreamWriter writer(mStream, 64, 16);
    writer.writeObjectRef(&a);
    writer.writeObjectRef(&a);
    writer.writeObjectRef(&a);
    EXPECT_TRUE(writer.resolveObjectRef(&a));
    writer.flush();
    EXPECT_EQ(wordAt(mBytes, 0), 12u);
    EXPECT_EQ(wordAt(mBytes, 4), 12u);
    EXPECT_EQ(wordAt(mBytes, 8), 12u);
}

TEST_F(WriterTest, aFullTableAndTooManyScopesAreRefused) {
    int objects[3] = {};
    ZeStreamWriter writer(mStream, 64, 2);
    EXPECT_TRUE(writer.writeObjectRef(&objects[0]));
    EXPECT_TRUE(writer.writeObjectRef(&objects[1]));
    // The refused reference still takes up its word, which is why the position below is 12 and not
    // 8.
    EXPECT_FALSE(writer.writeObjectRef(&objects[2]));
    EXPECT_FALSE(writer.resolveObjectRef(&objects[2]));
    EXPECT_TRUE(writer.resolveObjectRef(&objects[1]));
    EXPECT_EQ(writer.tell(), 12u);

    // The outermost scope counts as one of the kScopeNum, so one push fewer than that fits.
    for (u32 depth = 1; depth < ZeStreamWriter::kScopeNum; ++depth)
        EXPECT_TRUE(writer.pushScope()) << depth;
    EXPECT_FALSE(writer.pushScope());
    EXPECT_EQ(writer.getScopeDepth(), ZeStreamWriter::kScopeNum - 1);
}

}  // namespace
