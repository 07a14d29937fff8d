/*
 * Checks that whole-file resources keep a file's bytes unchanged and that empty or short input
 * makes their load fail. Files are built in memory from a computed byte pattern, pushed through
 * load, and the stored block is compared with the source bytes. The save data class works on a
 * buffer lent by the test, which must outlive the calls, and the sound classes add size rules of
 * their own.
 */
#include "StageDataTestSupport.h"
#include "rHkCollision.h"
#include "rHkMaterial.h"
#include "rMessage.h"
#include "rSaveData.h"
#include "rSoundSeq.h"
#include "rSoundWed.h"
#include "rSprAnm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Byte i is i * 7 + 3 modulo 256, so neighbouring bytes differ and a shifted copy shows up; byte
// 24, for example, is 171.
std::string pattern(u32 size) {
    std::string bytes(size, '\0');
    for (u32 i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

template <class T>
void expectWholeFileLoads() {
    SCOPED_TRACE(T::sClassRecord.getName());
    for (u32 size : {1u, 5000u}) {
        T resource;
        EXPECT_EQ(resource.getAttr(), 0x10u);
        const std::string bytes = pattern(size);
        ASSERT_TRUE(stageLoadFrom(resource, bytes)) << size;
        ASSERT_EQ(resource.getDataSize(), size);
        EXPECT_EQ(std::string(static_cast<const char*>(static_cast<const void*>(resource.getData())), size),
                  bytes);
    }
    // Empty input is a failure, not a resource of zero bytes.
    T empty;
    EXPECT_FALSE(stageLoadFrom(empty, ""));
    std::string bytes = pattern(64);
    CountingStream shortStream(bytes, 1);
    T cut;
    EXPECT_FALSE(cut.load(shortStream));
    EXPECT_EQ(cut.getData(), nullptr) << "a short read keeps nothing";
    // With no data held, both ways of saving must refuse rather than report an empty file as
    // written.
    ZeMemoryStream out;
    EXPECT_FALSE(cut.save(out));
    EXPECT_FALSE(cut.saveNative(out));
}

TEST(RawFiles, aFileOfNBytesLoadsWholeAndAnEmptyOrShortFileFails) {
    expectWholeFileLoads<rHkCollision>();
    expectWholeFileLoads<rHkMaterial>();
    expectWholeFileLoads<rMessage>();
    expectWholeFileLoads<rSprAnm>();
}

TEST(RawFiles, aMaterialFileIsNoCollisionFile) {
    rHkMaterial material;
    EXPECT_EQ(zeCast<rHkCollision>(&material), nullptr);
    EXPECT_STREQ(material.getExtension(), "hkm");
}

TEST(rSaveData, withoutABufferOrCountNothingIsRead) {
    std::string bytes = pattern(32);
    std::vector<u8> buffer(32);
    rSaveData data;
    CountingStream stream(bytes, 0);
    EXPECT_FALSE(data.load(stream));
    // A buffer with a count of zero is refused like no buffer at all, before the stream is
    // touched: the three calls leave mReadNum at 0.
    data.setBuffer(buffer.data(), 0);
    EXPECT_FALSE(data.load(stream));
    EXPECT_FALSE(data.save(stream));
    EXPECT_EQ(stream.mReadNum, 0u);
    data.setBuffer(buffer.data(), 33);
    EXPECT_FALSE(data.load(stream)) << "fewer bytes than the count";
}

TEST(rSaveData, aBufferGoesOutAndBackByteExact) {
    const std::string bytes = pattern(131072);
    std::vector<u8> buffer(bytes.begin(), bytes.end());
    rSaveData data;
    data.setBuffer(buffer.data(), u32(buffer.size()));
    ZeMemoryStream out;
    ASSERT_TRUE(data.save(out));
    ASSERT_EQ(out.tell(), 131072u);
    std::vector<u8> back(131072);
    // The resource now points at a second, zeroed buffer, so the bytes found there can come from
    // the load alone. The stream position of exactly 131072 above shows that no header is written.
    data.setBuffer(back.data(), u32(back.size()));
    ASSERT_TRUE(stageLoadFrom(data, stageBytesOf(out)));
    EXPECT_EQ(back, buffer);
    EXPECT_FALSE(data.saveNative(out));
}

// Lays three header words over the pattern. Below 12 bytes the header is cut to the file size, so
// that the copy stays inside the string.
std::string seqFile(u32 lineNum, u32 fileSize) {
    std::string bytes = pattern(fileSize);
    const u32 header[3] = {0x51455300u, lineNum, 0xCAFEu};
    std::memcpy(bytes.data(), header, fileSize < 12 ? fileSize : 12);
    return bytes;
}

TEST(rSoundSeq, theCodeFollowsATableThatMustFitTheFile) {
    rSoundSeq seq;
    EXPECT_EQ(seq.getAttr(), 0x10u);
    ASSERT_TRUE(stageLoadFrom(seq, seqFile(3, 40)));
    EXPECT_EQ(seq.getLineNum(), 3u);
    const ZeByteSpan code = seq.getCode();
    // The table starts after the 12-byte header and takes 4 bytes a line: 12 + 3 * 4 = 24, which
    // leaves 16 bytes of code.
    ASSERT_EQ(code.size(), 40u - 24u);
    EXPECT_EQ(code.data()[0], u8(24 * 7 + 3));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(seq.getCode().data() - 24) % 64, 0u) << "a 64-byte aligned block";
    struct Case {
        u32 mLineNum;
        u32 mFileSize;
        bool mIsLoaded;
    };
    // Seven lines end at 12 + 7 * 4 = 40 and just fit, while eight would need 44. A bare 12-byte
    // header with no lines is valid, 11 bytes are not.
    const Case cases[] = {{1000, 40, false}, {7, 40, true},  {8, 40, false},
                          {0, 12, true},     {0, 11, false}, {0, 0, false}};
    for (const Case& c : cases) {
        rSoundSeq file;
        EXPECT_EQ(stageLoadFrom(file, seqFile(c.mLineNum, c.mFileSize)), c.mIsLoaded)
            << c.mLineNum << " lines in " << c.mFileSize;
    }
    std::string bytes = seqFile(3, 40);
    CountingStream shortStream(bytes, 1);
    rSoundSeq cut;
    EXPECT_FALSE(cut.load(shortStream));
}

TEST(rSoundWed, emptyFilesFailAndFilesBelowTheirHeaderHoldNoData) {
    rSoundWed wed;
    EXPECT_EQ(wed.getAttr(), 0x10u);
    EXPECT_FALSE(stageLoadFrom(wed, ""));
    // Three bytes load without an error yet give no data, so a successful load does not by itself
    // mean that hasData holds.
    ASSERT_TRUE(stageLoadFrom(wed, "abc"));
    EXPECT_FALSE(wed.hasData());
    rSoundRrd rrd;
    EXPECT_FALSE(stageLoadFrom(rrd, ""));
    ASSERT_TRUE(stageLoadFrom(rrd, pattern(4 + rSoundRrd::kDataSize)));
    EXPECT_TRUE(rrd.hasData());
    std::string bytes = pattern(4 + rSoundRrd::kDataSize);
    CountingStream shortStream(bytes, 2);
    rSoundRrd cut;
    EXPECT_FALSE(cut.load(shortStream));
    EXPECT_FALSE(cut.hasData());
}

}  // namespace
