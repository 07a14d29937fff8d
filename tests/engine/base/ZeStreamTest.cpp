/*
 * Checks the stream classes behind ZeStream: the plain base, file, memory and clipboard streams,
 * and the memory stream that spills to a scratch file. The tests follow the position, the size and
 * the returned counts through writes, seeks and reads, since these classes answer a refused or
 * partial operation with a smaller number. They also pin where the classes differ, such as seeks
 * past the end, growth, and what is left after close(). File tests work in a ZeTestFolder, and
 * expected contents come from countingBytes, where a byte's value follows from its position.
 */
#include "ZeClipboardStream.h"
#include "ZeError.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeFullHeap.h"
#include "ZeMemoryCachedStream.h"
#include "ZeMemoryStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamTestSupport.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>

TEST(Stream, thePlainStreamDoesNothing) {
    // The object is made by name through the class registry, which also shows that the base class
    // can be created by itself.
    ZeObject* object = ZeClassInfo::findByName("ZeStream")->create();
    ZeStream* stream = zeCast<ZeStream>(object);
    ASSERT_NE(stream, nullptr);
    u8 byte = 7;
    EXPECT_FALSE(stream->isReadable() || stream->isWritable() || stream->isSeekable() || stream->isAsync());
    EXPECT_EQ(stream->read(&byte, 1), 0u);
    EXPECT_EQ(stream->write(&byte, 1), 0u);
    EXPECT_EQ(stream->seek(1, ZeStream::OriginBegin), 0u);
    EXPECT_EQ(stream->getSize(), 0u);
    delete stream;
}

TEST(Stream, skipSeeksOrReadsAndDrops) {
    ZeRecordingStream plain(countingBytes(3000));
    skipStream(plain, 2500);
    // This stream is read in pieces of at most 1024 bytes, so 2500 becomes 1024 + 1024 + 452.
    EXPECT_EQ(plain.mRequests, (std::vector<u32>{1024, 1024, 452}));
    EXPECT_EQ(plain.tell(), 2500u);
    // Only 500 bytes are left, so the skip ends at 3000. A negative distance, as in the next call,
    // moves nothing.
    skipStream(plain, 2000);
    EXPECT_EQ(plain.tell(), 3000u);
    skipStream(plain, -5);
    EXPECT_EQ(plain.tell(), 3000u);

    u8 buffer[100] = {};
    ZeMemoryStream memory(buffer, sizeof(buffer));
    skipStream(memory, 60);
    EXPECT_EQ(memory.tell(), 60u);
}

TEST(FileStream, forwardsToItsFileAndCountsOriginsFromZero) {
    ZeTestFolder folder;
    const std::string path = folder.file("stream.bin");
    const std::vector<u8> bytes = countingBytes(100);
    ZeFile file(path.c_str(), ZeFile::ModeWrite);
    ZeFileStream stream(&file);
    EXPECT_TRUE(stream.isWritable());
    EXPECT_FALSE(stream.isReadable());
    EXPECT_TRUE(stream.isSeekable());
    EXPECT_EQ(stream.write(bytes.data(), 100), 100u);
    u8 got[16] = {};
    EXPECT_EQ(stream.read(got, 16), 0u);
    // An offset from the end counts backwards, so 10 from the end of 100 bytes is 90. The next
    // seek adds 4 to that, and an origin that does not exist gives 0.
    EXPECT_EQ(stream.seek(10, ZeStream::OriginEnd), 90u);
    EXPECT_EQ(stream.seek(4, ZeStream::OriginCurrent), 94u);
    EXPECT_EQ(stream.seek(4, 3), 0u);
    // Closing the stream also closes the file and drops the pointer to it. The ZeFile object
    // itself stays with the test, which opens it again below for reading.
    stream.close();
    EXPECT_EQ(stream.getFile(), nullptr);
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(stream.isSeekable());
    EXPECT_EQ(stream.write(bytes.data(), 1), 0u);
    EXPECT_EQ(stream.getSize(), 0u);

    file.open(path.c_str(), ZeFile::ModeRead);
    stream.setFile(&file);
    EXPECT_EQ(stream.getSize(), 100u);
    EXPECT_EQ(stream.write(bytes.data(), 1), 0u);
    stream.seek(20, ZeStream::OriginBegin);
    EXPECT_EQ(stream.read(got, 16), 16u);
    EXPECT_EQ(got[0], 20);
    EXPECT_EQ(stream.tell(), 36u);
    // The contents must be unchanged after the seeks and after the write that the read-only file
    // refused.
    EXPECT_EQ(readTestFile(path), bytes);
}

TEST(FileStream, aTruncatedFileReadsZerosPastItsEnd) {
    ZeTestFolder folder;
    const std::string path = folder.file("truncated.bin");
    {
        std::ofstream out(path, std::ios::binary);
        out.write("\x01\x02\x03\x04\x05\x06", 6);
    }
    // The synchronous and the asynchronous mode have to give the same values at the end of the
    // file.
    for (u32 mode : {u32(ZeFile::ModeRead), u32(ZeFile::ModeRead | ZeFile::ModeAsync)}) {
        ZeFile file(path.c_str(), mode);
        ZeFileStream stream(&file);
        ZeStreamReader reader(stream);
        EXPECT_EQ(reader.readU32(), 0x04030201u) << "mode " << mode;
        // Two of the six bytes are left. The u32 and the u64 do not fit, so they read as 0 and
        // consume nothing, and the u16 after them still gets 0x0605.
        EXPECT_EQ(reader.readU32(), 0u) << "mode " << mode;
        EXPECT_EQ(reader.readU64(), 0u) << "mode " << mode;
        EXPECT_EQ(reader.readU16(), 0x0605u) << "mode " << mode;
        EXPECT_EQ(reader.readU8(), 0u) << "mode " << mode;
        u8 rest[8] = {};
        EXPECT_EQ(reader.read(rest, 8), 0u) << "mode " << mode;
    }
}

TEST(FileStream, asynchronousReadsLandAfterWait) {
    ZeTestFolder folder;
    const std::string path = folder.file("async.bin");
    const std::vector<u8> bytes = countingBytes(3 * ZeFile::kSectorSize);
    {
        // The inner scope ends the writing ZeFile before the same path is opened for reading.
        ZeFile file(path.c_str(), ZeFile::ModeWrite);
        file.write(bytes.data(), u32(bytes.size()));
    }
    ZeFile file(path.c_str(), ZeFile::ModeRead | ZeFile::ModeAsync);
    ZeFileStream stream(&file);
    EXPECT_TRUE(stream.isAsync());
    // The buffer is aligned to a sector and its size is three whole sectors. Both should stay
    // whole sectors if the test's size changes.
    u8* buffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, u32(bytes.size()), ZeFile::kSectorSize));
    EXPECT_EQ(stream.readAsync(buffer, u32(bytes.size())), bytes.size());
    // readAsync returns the requested count at once, before the data is known to be there. The
    // buffer must be neither read nor freed until wait() returns.
    stream.wait();
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), bytes.size()));
    zeFree(buffer);
}

TEST(MemoryStream, callerBuffersNeverGrow) {
    u8 buffer[16] = {};
    ZeMemoryStream stream(buffer, sizeof(buffer));
    // The bytes start at 1, so the byte at index i is i + 1. That is why buffer[15] is 16 and a
    // read from position 12 starts with 13.
    const std::vector<u8> bytes = countingBytes(20, 1);
    EXPECT_EQ(stream.write(bytes.data(), 20), 16u);
    EXPECT_EQ(stream.write(bytes.data(), 1), 0u);
    EXPECT_EQ(stream.getSize(), 16u);
    EXPECT_EQ(buffer[15], 16);

    u8 got[32] = {};
    EXPECT_EQ(stream.seek(4, ZeStream::OriginEnd), 12u);
    EXPECT_EQ(stream.read(got, 32), 4u);
    EXPECT_EQ(got[0], 13);
    // Seeks are not clamped; reading or writing past the end moves nothing.
    EXPECT_EQ(stream.seek(40, ZeStream::OriginBegin), 40u);
    EXPECT_EQ(stream.read(got, 4), 0u);
    EXPECT_EQ(stream.write(bytes.data(), 4), 0u);
    EXPECT_EQ(stream.seek(0, 7), 0u);

    ZeMemoryStream readOnly(buffer, sizeof(buffer), ZeMemoryStream::AccessRead);
    EXPECT_TRUE(readOnly.isReadable());
    EXPECT_FALSE(readOnly.isWritable());
    EXPECT_EQ(readOnly.write(bytes.data(), 1), 0u);
    // The buffer belongs to the caller, so close() only ends the access and leaves the bytes
    // alone.
    readOnly.close();
    EXPECT_FALSE(readOnly.isReadable());
    EXPECT_EQ(buffer[0], 1);
}

TEST(MemoryStream, owningStreamsDoubleTheirBlockAndKeepItsBytes) {
    ZeObject* object = ZeClassInfo::findByName("ZeMemoryStream")->create();
    ZeMemoryStream* stream = zeCast<ZeMemoryStream>(object);
    ASSERT_NE(stream, nullptr);
    // For a stream that owns its block, getSize() is the size of the block and not the number of
    // bytes written.
    EXPECT_EQ(stream->getSize(), 4096u);
    EXPECT_TRUE(stream->isWritable());
    const std::vector<u8> bytes = countingBytes(4096);
    stream->write(bytes.data(), 4090);
    EXPECT_EQ(stream->getSize(), 4096u);
    // 4090 + 10 bytes do not fit into 4096, so the block doubles to 8192. The last of the ten
    // lands at index 4099 and has the value 9.
    stream->write(bytes.data(), 10);
    EXPECT_EQ(stream->getSize(), 8192u);
    EXPECT_EQ(0, std::memcmp(stream->getBuffer(), bytes.data(), 4090));
    EXPECT_EQ(stream->getBuffer()[4099], 9);

    // The position is moved back before the resize, so the byte at 4099 shows that the whole old
    // block is copied and not just the part before the position.
    stream->seek(100, ZeStream::OriginBegin);
    stream->resize(20000);
    EXPECT_EQ(stream->getSize(), 20000u);
    EXPECT_EQ(stream->getBuffer()[4099], 9);
    // A smaller size is ignored, as resize() only ever grows this stream.
    stream->resize(10);
    EXPECT_EQ(stream->getSize(), 20000u);
    stream->close();
    EXPECT_EQ(stream->getBuffer(), nullptr);
    EXPECT_FALSE(stream->isWritable());
    EXPECT_EQ(stream->write(bytes.data(), 1), 0u);
    delete stream;
}

TEST(ClipboardStream, textRoundTripsThroughTheClipboard) {
    const std::string text = "Halvorn clipboard line\r\nsecond line";
    {
        ZeClipboardStream out;
        ASSERT_TRUE(out.openWrite(ZeClipboardStream::kFormatText));
        EXPECT_TRUE(out.isWritable());
        EXPECT_FALSE(out.isReadable());
        // These 5000 bytes make the stream grow beyond its first block. The short text then
        // overwrites their start, and the remaining x characters must not show up in what is read
        // back.
        const std::string big(5000, 'x');
        EXPECT_EQ(out.write(big.data(), u32(big.size())), big.size());
        EXPECT_EQ(out.getSize(), 8192u);
        out.seek(0, ZeStream::OriginBegin);
        EXPECT_EQ(out.write(text.data(), u32(text.size())), text.size());
        out.close();
        EXPECT_EQ(out.getMode(), u32(ZeClipboardStream::ModeClosed));
        EXPECT_FALSE(out.isWritable());
    }
    ZeClipboardStream in;
    ASSERT_TRUE(in.openRead(ZeClipboardStream::kFormatText));
    EXPECT_TRUE(in.isReadable());
    EXPECT_FALSE(in.isWritable());
    EXPECT_EQ(in.write("y", 1), 0u);
    const u32 size = in.getSize();
    // The size includes at least the terminator and may be larger than that, so the contents are
    // compared as a C string.
    ASSERT_GT(size, text.size());
    std::vector<char> got(size);
    EXPECT_EQ(in.read(got.data(), size), size);
    EXPECT_STREQ(got.data(), text.c_str());
    in.close();
    EXPECT_FALSE(in.isReadable());

    // Closing without a write still puts an empty text on the clipboard. The reader gets a single
    // terminator and not the text stored before.
    ZeClipboardStream empty;
    ASSERT_TRUE(empty.openWrite(ZeClipboardStream::kFormatText));
    empty.close();
    ASSERT_TRUE(in.openRead(ZeClipboardStream::kFormatText));
    char first = 'z';
    EXPECT_EQ(in.read(&first, 1), 1u);
    EXPECT_EQ(first, '\0');
}

TEST(ClipboardStream, aFormatTheClipboardDoesNotHoldCannotBeRead) {
    ZeClipboardStream out;
    // With text on the clipboard, the refusal below is due to the format and not to an empty
    // clipboard.
    ASSERT_TRUE(out.openWrite(ZeClipboardStream::kFormatText));
    out.write("abc", 3);
    out.close();
    ZeClipboardStream in;
    EXPECT_FALSE(in.openRead(0xC123));
    EXPECT_EQ(in.getMode(), u32(ZeClipboardStream::ModeClosed));
    u8 byte = 0;
    EXPECT_EQ(in.read(&byte, 1), 0u);
}

TEST(MemoryCachedStream, spillsToItsScratchFileAndReadsBack) {
    ZeTestFolder folder;
    const std::string path = folder.file("scratch.bin");
    // The window is 64 bytes. The first 10 bytes stay in memory, and the write that brings the
    // total to 300 creates the backing file.
    ZeMemoryCachedStream stream(path.c_str(), 64);
    const std::vector<u8> bytes = countingBytes(300);

    EXPECT_EQ(stream.write(bytes.data(), 10), 10u);
    EXPECT_EQ(stream.getBackingFile(), nullptr);
    EXPECT_EQ(stream.write(bytes.data() + 10, 290), 290u);
    ASSERT_NE(stream.getBackingFile(), nullptr);
    EXPECT_EQ(stream.getSize(), 300u);
    EXPECT_EQ(stream.tell(), 300u);

    std::vector<u8> got(400, 0xEE);
    EXPECT_EQ(stream.seek(0, ZeStream::OriginBegin), 0u);
    EXPECT_EQ(stream.read(got.data(), 400), 300u);
    EXPECT_EQ(0, std::memcmp(got.data(), bytes.data(), 300));

    // Targets past the length are refused.
    EXPECT_EQ(stream.seek(301, ZeStream::OriginBegin), 300u);
    EXPECT_EQ(stream.seek(10, ZeStream::OriginEnd), 290u);
    EXPECT_EQ(stream.read(got.data(), 50), 10u);
    // The value 290 does not fit into a byte and wraps to 34.
    EXPECT_EQ(got[0], u8(290));

    // Overwrite across a window boundary, then read everything again.
    const std::vector<u8> patch(40, 0xAB);
    // The patch covers bytes 100 to 139 and so passes offset 128, a multiple of the window size.
    // The three comparisons below check the bytes before, inside and behind it.
    stream.seek(100, ZeStream::OriginBegin);
    stream.write(patch.data(), 40);
    stream.seek(0, ZeStream::OriginBegin);
    stream.read(got.data(), 300);
    EXPECT_EQ(0, std::memcmp(got.data(), bytes.data(), 100));
    EXPECT_EQ(0, std::memcmp(got.data() + 100, patch.data(), 40));
    EXPECT_EQ(0, std::memcmp(got.data() + 140, bytes.data() + 140, 160));

    // resize() can only shorten this stream. After the cut to 120 the request for 500 is ignored,
    // and a read from 100 finds 20 bytes.
    stream.resize(120);
    EXPECT_EQ(stream.getSize(), 120u);
    stream.resize(500);
    EXPECT_EQ(stream.getSize(), 120u);
    stream.seek(100, ZeStream::OriginBegin);
    EXPECT_EQ(stream.read(got.data(), 50), 20u);

    stream.close();
    EXPECT_EQ(stream.getBackingFile(), nullptr);
    EXPECT_EQ(stream.getSize(), 0u);
    EXPECT_EQ(stream.read(got.data(), 1), 0u);
    // The file stays on disk after close(). It still holds the bytes from 140 on, so the resize to
    // 120 shortened the stream but not the file.
    const std::vector<u8> file = readTestFile(path);
    ASSERT_GE(file.size(), 300u);
    EXPECT_EQ(0, std::memcmp(file.data() + 140, bytes.data() + 140, 160));
}

TEST(MemoryCachedStream, withoutRoomForItsScratchFileItKeepsToItsWindowUntilThereIsRoom) {
    ZeTestFolder folder;
    const std::string path = folder.file("scratch.bin");
    ZeMemoryCachedStream stream(path.c_str(), 64);
    const std::vector<u8> bytes = countingBytes(300);
    std::vector<u8> got(300, 0xEE);
    {
        // While this object lives, the heap has no room for the backing file. The stream then has
        // to take what its window holds and report a short count, with its position and size still
        // correct.
        ZeFullHeap full(ZeHeapSlot::Default);
        EXPECT_EQ(stream.write(bytes.data(), 100), 64u) << "what the window holds";
        EXPECT_EQ(stream.getBackingFile(), nullptr);
        EXPECT_EQ(stream.getSize(), 64u);
        EXPECT_EQ(stream.tell(), 64u);
        EXPECT_EQ(stream.write(bytes.data() + 64, 1), 0u);
        EXPECT_EQ(stream.seek(10, ZeStream::OriginBegin), 10u);
        EXPECT_EQ(stream.read(got.data(), 100), 54u);
        EXPECT_EQ(0, std::memcmp(got.data(), bytes.data() + 10, 54));
        // The position goes back to the end, so that the next write continues at byte 64 and does
        // not overwrite the window.
        EXPECT_EQ(stream.seek(0, ZeStream::OriginEnd), 64u);
    }
    // With room again the window moves on where it stopped.
    EXPECT_EQ(stream.write(bytes.data() + 64, 236), 236u);
    ASSERT_NE(stream.getBackingFile(), nullptr);
    EXPECT_EQ(stream.seek(0, ZeStream::OriginBegin), 0u);
    EXPECT_EQ(stream.read(got.data(), 300), 300u);
    EXPECT_EQ(got, bytes);
}

TEST(MemoryCachedStreamDeathTest, spillingWithoutAScratchPathEndsTheProgram) {
    // A stream made through the registry is given no scratch path. One byte more than the default
    // window forces it to spill, which must end the program with exit code 1. The message handler
    // is set inside the statement, which gtest runs in a child process, so the other tests keep
    // theirs.
    EXPECT_EXIT(
        {
            zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
            ZeObject* object = ZeClassInfo::findByName("ZeMemoryCachedStream")->create();
            ZeMemoryCachedStream* stream = zeCast<ZeMemoryCachedStream>(object);
            const std::vector<u8> bytes(ZeMemoryCachedStream::kDefaultWindowSize + 1);
            stream->write(bytes.data(), u32(bytes.size()));
        },
        testing::ExitedWithCode(1), "ERR0A : Failed to open file");
}
